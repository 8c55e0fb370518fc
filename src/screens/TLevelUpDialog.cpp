/*
 * Turns secondary-skill offers, given as sprite frame numbers, into a modal choice whose answer
 * travels in the window manager's resultId. The constructor lays out one of three bodies (two
 * offers, one, none) and sets a deadline. HandleEvent then either lets the base dialog act first
 * or, while an automatic answer is pending, works on the raw event itself. Keys and clicks meet in
 * Choose, which stores the pick in chosen_. OK copies that into resultId and rewrites the event
 * into a close command, and RunLevelUpDialog reads the result once the modal loop ends.
 */
#include "screens/TLevelUpDialog.h"

#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TRectWidget.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/TurnNetwork.h"
#include "world/tables/HeroTraits.h"

TLevelUpDialog* currentLevelUpDialog = nullptr;

namespace {

constexpr int X = 205, Y = 65;
constexpr int PICTURE_TYPE = 0x800;
constexpr int OUTLINE_TYPE = 1024;
constexpr int BUTTON_TYPE = 2;
constexpr int ALIGN_CENTRE = 1, ALIGN_MIDDLE = 5;
// "pskil42.def" is shared with the hero screen, which shows spell points in frame 3 and
// knowledge in frame 5: the frames of attack, defense, power and knowledge.
constexpr int PRIMARY_SKILL_FRAMES[4] = {0, 1, 2, 5};

// General text lines of the dialog.
enum : int {
  TEXT_OR = 5,
  TEXT_ONE_OFFER = 204,
  TEXT_TWO_OFFERS = 205,
  TEXT_HEADING = 445,
  TEXT_LEVEL = 446,
};

int lastHoveredId = -1;  // the control last under the mouse, kept from dialog to dialog

// A frame that holds no offer gives skill -1 and so an empty name, which keeps the traits table
// from being read out of range.
std::string SkillName(int frame) {
  const int skill = OfferSkill(frame);
  return skill >= 0 && skill < NUM_SECONDARY_SKILLS ? secondarySkillTraits[static_cast<size_t>(skill)].name : "";
}

std::string LevelName(int frame) { return SkillLevelName(OfferLevel(frame)); }

// Levels count from 1 but levelText counts from 0: frame 8 is skill 1 at level 3 and reads
// levelText[2]. The empty string for a bad frame is what tells the right-click handler to show no
// popup.
std::string OfferDescription(int frame) {
  const int skill = OfferSkill(frame), level = OfferLevel(frame);
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS || level < 1 || level > 3) return "";
  return secondarySkillTraits[static_cast<size_t>(skill)].levelText[static_cast<size_t>(level - 1)];
}

// With no current player this is false, so a network game then counts as somebody else's turn.
bool LocalHumanTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

}  // namespace

// Three frames belong to each skill and the first three to none, so division gives the skill and
// the remainder the level. Frame 3 is skill 0 at level 1, frame 7 is 7 / 3 - 1 = skill 1 at 7 % 3
// + 1 = level 2. Below 3, including -1, there is no offer.
int OfferSkill(int frame) { return frame < 3 ? -1 : frame / 3 - 1; }
int OfferLevel(int frame) { return frame < 3 ? 0 : frame % 3 + 1; }

// Adds up the steps between calls. The unsigned 32-bit subtraction stays right across a wrap of
// the platform clock: from 0xFFFFFFF0 to 0x10 it gives 32. The first call adds the whole clock
// value, since last starts at 0. Calls must come less than one full wrap (about 49.7 days) apart,
// or that wrap is lost.
uint64_t MonotonicMs() {
  static uint32_t last = 0;
  static uint64_t total = 0;
  const uint32_t now = platform::TimeGetTime();
  total += static_cast<uint32_t>(now - last);
  last = now;
  return total;
}

// The offers are normalised here: a lone second offer moves into the first place. With firstOffer
// -1 and secondOffer 40, firstOffer_ becomes 40 and secondOffer_ -1. The rest of the class can
// therefore take secondOffer_ >= 0 to mean that both exist.
TLevelUpDialog::TLevelUpDialog(const Hero& hero, int raisedSkill, int firstOffer, int secondOffer)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW),
      firstOffer_(firstOffer >= 0 ? firstOffer : secondOffer),
      secondOffer_(firstOffer >= 0 ? secondOffer : -1) {
  // The clamp lets skill index both PRIMARY_SKILL_FRAMES and primarySkillNames below without
  // another range check.
  const int skill = std::clamp(raisedSkill, 0, 3);
  auto* background = Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "lvlupbkg.pcx", PICTURE_TYPE));
  // A hero without a valid owner leaves the background in the picture's own colours.
  if (game && hero.owner >= 0 && hero.owner < MAX_PLAYERS)
    background->SetPlayerColour(game->players[static_cast<size_t>(hero.owner)].colour);
  Own(new TPicture(171, 66, 58, 64, PORTRAIT,
                   hero.portrait < NUM_HEROES ? heroTraits[hero.portrait].largePortrait.c_str() : nullptr, PICTURE_TYPE));
  Own(new TTextWidget(23, 22, 339, 23, FormatText(GeneralText(TEXT_HEADING), hero.name).c_str(), "medfont.fnt", 1,
                      HEADING, ALIGN_MIDDLE, 0));
  const char* className = heroClassTraits[static_cast<size_t>(std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1))]
                              .name.c_str();
  Own(new TTextWidget(23, 151, 339, 23, FormatText(GeneralText(TEXT_LEVEL), hero.name, int{hero.heroLevel}, className).c_str(),
                      "medfont.fnt", 1, LEVEL_LINE, ALIGN_MIDDLE, 0));
  Own(new TTextWidget(23, 242, 339, 23, FormatString("%s +1", primarySkillNames[skill] ? primarySkillNames[skill] : "").c_str(),
                      "medfont.fnt", 1, SKILL_LINE, ALIGN_MIDDLE, 0));
  Own(new TSpriteWidget(174, 190, 42, 42, SKILL_PICTURE, "pskil42.def", PRIMARY_SKILL_FRAMES[skill], 0, false, 0,
                        SPRITE_PLACE_CORNER));

  const uint16_t outline = GamePaletteColour(OUTLINE_COLOUR);
  auto nameOf = [](int frame) { return FormatString("%s\n%s", LevelName(frame).c_str(), SkillName(frame).c_str()); };
  // Two offers need a decision, so both outlines start hidden and chosen_ stays 0 until Choose
  // runs.
  if (secondOffer_ >= 0) {
    Own(new TTextWidget(23, 270, 339, 52,
                        FormatText(GeneralText(TEXT_TWO_OFFERS), LevelName(firstOffer_), SkillName(firstOffer_),
                                   LevelName(secondOffer_), SkillName(secondOffer_))
                            .c_str(),
                        "medfont.fnt", 1, OFFER_TEXT, ALIGN_CENTRE, 0));
    Own(new TTextWidget(169, 325, 50, 46, GeneralText(TEXT_OR), "medfont.fnt", 1, OR_WORD, ALIGN_MIDDLE, 0));
    // Each 47 x 46 outline surrounds its 44 x 44 icon: the outline starts at (122, 325), the icon
    // at (124, 326). The visible flag is cleared on the widget itself, before the widgets are
    // attached.
    Own(new TRectWidget(122, 325, 47, 46, FIRST_OUTLINE, outline, OUTLINE_TYPE))->flags &= ~WIDGET_VISIBLE;
    Own(new TRectWidget(220, 325, 47, 46, SECOND_OUTLINE, outline, OUTLINE_TYPE))->flags &= ~WIDGET_VISIBLE;
    Own(new TSpriteWidget(124, 326, 44, 44, FIRST_OFFER, "secskill.def", firstOffer_, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(222, 326, 44, 44, SECOND_OFFER, "secskill.def", secondOffer_, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Own(new TTextWidget(102, 375, 87, 40, nameOf(firstOffer_).c_str(), "smalfont.fnt", 1, FIRST_NAME, ALIGN_MIDDLE, 0));
    Own(new TTextWidget(200, 375, 87, 40, nameOf(secondOffer_).c_str(), "smalfont.fnt", 1, SECOND_NAME, ALIGN_MIDDLE,
                        0));
  } else if (firstOffer_ >= 0) {
    Own(new TTextWidget(23, 270, 339, 52,
                        FormatText(GeneralText(TEXT_ONE_OFFER), LevelName(firstOffer_), SkillName(firstOffer_)).c_str(),
                        "medfont.fnt", 1, OFFER_TEXT, ALIGN_CENTRE, 0));
    // A single offer leaves nothing to pick: its outline keeps its visible flag, and chosen_ is
    // preset below so that OK reports it at once.
    Own(new TRectWidget(169, 325, 47, 46, FIRST_OUTLINE, outline, OUTLINE_TYPE));
    Own(new TSpriteWidget(170, 326, 44, 44, FIRST_OFFER, "secskill.def", firstOffer_, 0, false, 0, SPRITE_PLACE_CORNER));
    Own(new TTextWidget(149, 375, 87, 40, nameOf(firstOffer_).c_str(), "smalfont.fnt", 1, FIRST_NAME, ALIGN_MIDDLE, 0));
    chosen_ = FIRST_OFFER;
  }
  // Escape and Enter are both keys of OK, so there is no cancel key: leaving the dialog means
  // accepting what is chosen.
  auto* ok = Own(new TButton(296, 413, 64, 30, OK, "iokay.def", 0, 1, false, SCAN_ESCAPE, BUTTON_TYPE));
  ok->AddHotKey(SCAN_ENTER);
  AttachAllWidgets();
  // OK stays disabled until Choose enables it; otherwise closing could report 0 although two
  // offers were on the table.
  if (secondOffer_ >= 0) ok->SetEnabled(false);

  currentLevelUpDialog = this;
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
  // The later rule wins.
  uint64_t wait = 0;
  // These three tests overwrite one another on purpose. A network game under auto play first gets
  // 15000 and ends with 2000. If none applies, wait stays 0 and AnswerAfter sets no deadline.
  if (networkGameFlag && !LocalHumanTurn()) wait = NETWORK_WAIT_MS;
  if (messageBoxHooks.turnTimerEnabled() && messageBoxHooks.turnEndsWithin(NETWORK_WAIT_MS)) wait = NETWORK_WAIT_MS;
  if (autoPlayFlag) wait = AUTO_PLAY_WAIT_MS;
  AnswerAfter(wait);
}

TLevelUpDialog::~TLevelUpDialog() {
  // Clears the global only while it still points here, so destroying an older dialog does not
  // unregister a newer one.
  if (currentLevelUpDialog == this) currentLevelUpDialog = nullptr;
  DeleteWidgets();
}

// Stores an absolute time on the MonotonicMs clock. Zero is reserved for "no deadline", which is
// why AnswersByItself can simply test the field against 0.
void TLevelUpDialog::AnswerAfter(uint64_t ms) { answerTime_ = ms ? MonotonicMs() + ms : 0; }

int64_t TLevelUpDialog::AnswerDelay() const {
  if (answerAtOnce_) return 0;
  if (!answerTime_) return -1;
  // Both values become signed before the subtraction, so a deadline that has just passed gives a
  // small negative number and not a huge unsigned one.
  return static_cast<int64_t>(answerTime_) - static_cast<int64_t>(MonotonicMs());
}

void TLevelUpDialog::Choose(int offerId) {
  if (offerId == SECOND_OFFER && secondOffer_ < 0) return;
  if (offerId != FIRST_OFFER && offerId != SECOND_OFFER) return;
  // Both outlines are sent a command on each call, so changing one's mind needs no memory of the
  // earlier pick. Choosing 2011 clears the visible flag of 2012 and sets that of 2013.
  SendEvent(EVENT_COMMAND, offerId == FIRST_OFFER ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, FIRST_OUTLINE, WIDGET_VISIBLE);
  SendEvent(EVENT_COMMAND, offerId == SECOND_OFFER ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, SECOND_OUTLINE, WIDGET_VISIBLE);
  chosen_ = offerId;
  if (TWidget* ok = FindWidget(OK)) ok->SetEnabled(true);
  Redraw(true, -ALL_IDS, ALL_IDS);
}

int TLevelUpDialog::HandleEvent(InputEvent& event) {
  // The base dialog is asked only when no automatic answer is pending. Otherwise its handling is
  // skipped and the event falls straight through to the deadline test and the switch below.
  if (!AnswersByItself()) {
    const int answer = TStandardDialog::HandleEvent(event);
    // The base class has just rewritten the event. If the turn has also run out, the timeout
    // answer replaces whatever result was set.
    if (answer == EVENT_REWRITTEN && heroWindowManager && messageBoxHooks.turnExpired())
      heroWindowManager->resultId = TIMED_OUT;
    if (answer != EVENT_UNUSED) return answer;
  }
  IdleTick();
  // The deadline is looked at only when an event gets this far; no timer fires by itself. Both
  // triggers are reset before closing, so one deadline gives one answer.
  if (answerAtOnce_ || (answerTime_ && MonotonicMs() >= answerTime_)) {
    answerAtOnce_ = false;
    answerTime_ = 0;
    if (heroWindowManager) heroWindowManager->resultId = TIMED_OUT;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  }
  // The icon and its outline count as the same target. Other ids give 0, which callers treat as
  // "not an offer".
  auto offerOf = [](int id) {
    return id == FIRST_OFFER || id == FIRST_OUTLINE ? FIRST_OFFER : id == SECOND_OFFER || id == SECOND_OUTLINE ? SECOND_OFFER : 0;
  };
  switch (event.type) {
    case EVENT_KEY_DOWN:
      // Choose returns nothing, so the comma expression runs it first and then returns EVENT_USED.
      if (event.subtype == SCAN_1 && firstOffer_ >= 0) return Choose(FIRST_OFFER), EVENT_USED;
      if (event.subtype == SCAN_2 && secondOffer_ >= 0) return Choose(SECOND_OFFER), EVENT_USED;
      return EVENT_UNUSED;
    case EVENT_MOUSE_MOVE: {
      const int id = WidgetIdAt(event.x, event.y);
      // The cursor is set only when the mouse enters a different control. Id -1 (no control) is
      // not stored, so leaving a control and coming back to it sets nothing.
      if (id != lastHoveredId && id != -1) {
        lastHoveredId = id;
        if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
      }
      return EVENT_UNUSED;
    }
    case EVENT_COMMAND:
      break;
    default:
      return EVENT_UNUSED;
  }
  if (event.subtype == CMD_RIGHT_CLICK) {
    const int offer = offerOf(event.item);
    // An item that is no offer passes frame -1, for which OfferDescription returns an empty text.
    const std::string text = OfferDescription(offer == FIRST_OFFER ? firstOffer_ : offer == SECOND_OFFER ? secondOffer_ : -1);
    if (offer && !text.empty())
      ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                     COMPONENT_NONE, 0);
    return EVENT_UNUSED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_UNUSED;
  if (const int offer = offerOf(event.item)) {
    Choose(offer);
    return EVENT_UNUSED;
  }
  if (event.item != OK) return EVENT_UNUSED;
  // With two offers this is the last pick, with one the preset first offer, and with none still 0.
  if (heroWindowManager) heroWindowManager->resultId = chosen_;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

int RunLevelUpDialog(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string&) {
  // Without a screen to show it on, the first offer is taken.
  if (!heroWindowManager)
    return frameA >= 0 ? TLevelUpDialog::FIRST_OFFER : frameB >= 0 ? TLevelUpDialog::SECOND_OFFER : 0;
  TLevelUpDialog dialog(hero, primarySkill, frameA, frameB);
  // A turn that already ran out is not held up by the choice.
  if (messageBoxHooks.turnExpired()) dialog.AnswerAtOnce();
  dialog.RunModal(false);
  // The modal loop leaves its answer in the window manager, so it has to be read from there before
  // another dialog overwrites it.
  return heroWindowManager->resultId;
}
