/*
 * Shows a hero the four skills on offer and sells them for gold, in one window whose widgets are
 * divided between two pages. Pressing an icon tests whether the hero can learn the skill, and
 * leads either to a refusal box or to the purchase page. Five rows tie skills to widgets, the last
 * one being the open purchase, and its skill is what Buy acts on. Outcomes are not stored: each
 * return to the main page works them out again from the hero. Run has to be the way in, because it
 * sets up the pages before the modal loop starts.
 */
#include "screens/TUniversityDialog.h"

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int HELP_SECTION = 22;  // the university's "Help.txt" rows
constexpr int SECTION_FIRST_ROW = 562;
constexpr int ALIGN_CENTRE = 1;
// Serves both as the index into a player's resources and as the frame of the resource icon.
constexpr int GOLD = 6;
constexpr int SKILL_ICON_FRAMES = 87;
constexpr int NO_SKILL_FRAME = 0;  // a plain plate: the frames of skills start at 3
constexpr int BAR_X[4] = {26, 130, 234, 338};
// Each 44-pixel icon sits about the middle of its 100-pixel bar: 26 + (100 - 44) / 2 = 54 for the
// first offer.
constexpr int ICON_X[4] = {54, 158, 261, 365};
// Leaves 4 pixels between icon and bars: 212 + 18 + 4 = 234, and 234 + 44 + 4 = 282.
constexpr int ICON_Y = 234, UPPER_BAR_Y = 212, LOWER_BAR_Y = 282;

// General text lines.
enum : int {
  TEXT_TITLE = 603,
  TEXT_INTRODUCTION = 604,
  TEXT_KNOWN = 605,
  TEXT_FORBIDDEN = 606,
  TEXT_NO_ROOM = 607,
  TEXT_AVAILABLE = 608,
  TEXT_DESCRIPTION = 609,
  TEXT_BUY = 610,
  TEXT_GOLD_HELP = 243,
  TEXT_GOLD = 626,
};

bool IsSkill(int skill) { return skill >= 0 && skill < NUM_SECONDARY_SKILLS; }

const char* SkillName(int skill) { return IsSkill(skill) ? secondarySkillTraits[static_cast<size_t>(skill)].name.c_str() : ""; }

const char* BasicLevelName() { return SkillLevelName(1); }

// The frame of a skill at the basic level, 3 x skill + 3.
int BasicFrame(int skill) { return IsSkill(skill) ? 3 * skill + 3 : NO_SKILL_FRAME; }

// A hero without an owner counts as having no gold, which keeps Buy disabled.
int32_t OwnerGold(const Hero& hero) {
  const Player* owner = hero.GetOwner();
  return owner ? owner->resources[GOLD] : 0;
}

// Gives -1 for outcomes that are not refusals. Callers must sort out Available and NoSkill first,
// because the result goes straight to the text lookup.
int RefusalText(UniversityLearning outcome) {
  switch (outcome) {
    case UniversityLearning::Known: return TEXT_KNOWN;
    case UniversityLearning::Forbidden: return TEXT_FORBIDDEN;
    case UniversityLearning::NoRoom: return TEXT_NO_ROOM;
    default: return -1;
  }
}

// Shows a popup, with a picture when a kind and value are given; used for the right-click help and
// the skill descriptions.
void ShowPopup(const std::string& text, int kind = COMPONENT_NONE, int value = 0) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, -1, -1, kind, value, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE,
                 0);
}


}  // namespace

// The first test that applies decides. A hero with eight skills who already has this one therefore
// gets Known, not NoRoom. The skill id is checked before anything else because it indexes the
// tables below.
UniversityLearning TestUniversityLearning(const Hero& hero, int skill) {
  if (!IsSkill(skill)) return UniversityLearning::NoSkill;
  const size_t s = static_cast<size_t>(skill);
  if (hero.skillLevel[s] >= 1) return UniversityLearning::Known;
  // A class outside the table is treated as class 0, so the lookup below stays within bounds.
  const int heroClass = hero.heroClass >= 0 && hero.heroClass < NUM_HERO_CLASSES ? hero.heroClass : 0;
  // A chance of zero is what marks a skill as closed to the class.
  if (heroClassTraits[static_cast<size_t>(heroClass)].skillChance[s] == 0) return UniversityLearning::Forbidden;
  if (hero.skillCount >= 8) return UniversityLearning::NoRoom;
  return UniversityLearning::Available;
}

// The skill starts as -1 and is filled in by the dialog after construction; until then a right
// press shows nothing.
TUniversitySkillButton::TUniversitySkillButton(int left, int top, int newId, int newFrame, TUniversityDialog& dialog)
    : TSpriteWidget(left, top, 44, 44, newId, "SecSkill.def", newFrame, 0, false, 0, SPRITE_PLACE_CORNER),
      dialog_(dialog) {}

bool TUniversitySkillButton::OnPress(bool down, bool right) {
  if (!down) return false;
  if (right) {
    // Entry 0 is the basic-level description, the level sold here.
    if (IsSkill(skill)) ShowPopup(secondarySkillTraits[static_cast<size_t>(skill)].levelText[0]);
  } else if (!purchasePage) {
    // Reached from main-page icons only, so a left press on the purchase page's icon does nothing.
    dialog_.OfferSkill(skill);
  }
  // The press never becomes a command.
  return true;
}

// Builds both pages at once and records the widgets of each in its list, so that a page can be
// shown or hidden as a whole. The hero is held by reference and must outlive the dialog, while the
// offers are copied into the rows.
TUniversityDialog::TUniversityDialog(Hero& hero, const std::array<int32_t, 4>& skills)
    : TStatusLineDialog(135, 206, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), hero_(hero) {
  const char* font = "smalfont.fnt";
  // The main page.
  RecolourForLocalPlayer(
      Add(mainPage_, new TPicture(0, 0, WIDTH, HEIGHT, MAIN_BACKGROUND, "univers1.pcx", PICTURE_TYPE)));
  Add(mainPage_, new TTextWidget(21, 16, 422, 20, GeneralText(TEXT_TITLE), "medfont.fnt", 7, TITLE, ALIGN_CENTRE, 0));
  Add(mainPage_, new TPicture(175, 36, 114, 80, BUILDING, "univbldg.pcx", PICTURE_TYPE));
  Add(mainPage_, new TTextWidget(27, 129, 410, 70, GeneralText(TEXT_INTRODUCTION), font, 1, INTRODUCTION, ALIGN_CENTRE, 0));
  for (int i = 0; i < OFFERS; ++i) {
    Row& row = rows_[static_cast<size_t>(i)];
    // An id outside the skill range becomes -1, so later code has one value to expect for an offer
    // without a skill.
    row.skill = IsSkill(skills[static_cast<size_t>(i)]) ? skills[static_cast<size_t>(i)] : -1;
    // This frame is provisional: ShowMainPage refreshes the offer before the window runs. Skill 5
    // is built with frame 15 and then shown with frame 18.
    row.icon = Add(mainPage_, new TUniversitySkillButton(ICON_X[i], ICON_Y, FIRST_ICON + 3 * i,
                                                          IsSkill(row.skill) ? 3 * row.skill : NO_SKILL_FRAME, *this));
    row.icon->skill = row.skill;
    row.upperBar = Add(mainPage_, new TSpriteWidget(BAR_X[i], UPPER_BAR_Y, 100, 18, FIRST_ICON + 3 * i + 1,
                                                    "Univcolr.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    row.lowerBar = Add(mainPage_, new TSpriteWidget(BAR_X[i], LOWER_BAR_Y, 100, 18, FIRST_ICON + 3 * i + 2,
                                                    "Univcolr.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    row.name = Add(mainPage_, new TTextWidget(BAR_X[i], UPPER_BAR_Y, 100, 18, SkillName(row.skill), font, 1, -1,
                                              ALIGN_CENTRE, 0));
    Add(mainPage_, new TTextWidget(BAR_X[i], LOWER_BAR_Y, 100, 18, IsSkill(row.skill) ? BasicLevelName() : "", font,
                                   1, -1, ALIGN_CENTRE, 0));
  }
  // The box is one pixel larger than the button on each side, 66 by 32 around 64 by 30, and so
  // frames it.
  Add(mainPage_, new TPicture(199, 312, 66, 32, -1, "box64x30.pcx", PICTURE_TYPE));
  auto* ok = Add(mainPage_, new TCallbackButton(200, 313, 64, 30, OK, "iOkay.def",
                                                [this](InputEvent& e) { return OnOk(e); }, 0, 1));
  ok->AddHotKey(SCAN_ESCAPE);
  ok->AddHotKey(SCAN_ENTER);
  ok->SetTexts(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_OK).caption, nullptr, true);

  // The purchase page.
  Add(purchasePage_, new TPicture(0, 0, WIDTH, HEIGHT, PURCHASE_BACKGROUND, "univers2.pcx", PICTURE_TYPE));
  Row& purchase = rows_[PURCHASE_ROW];
  purchase.name = Add(purchasePage_, new TTextWidget(179, 27, 100, 16, "", font, 1, PURCHASE_NAME, ALIGN_CENTRE, 0));
  // The icon's real frame is set when a purchase opens.
  purchase.icon = Add(purchasePage_, new TUniversitySkillButton(210, 50, PURCHASE_ICON, 84, *this));
  purchase.icon->skill = NUM_SECONDARY_SKILLS;  // none until a purchase opens
  purchase.icon->purchasePage = 1;
  Add(purchasePage_, new TTextWidget(179, 97, 100, 16, BasicLevelName(), font, 1, PURCHASE_LEVEL, ALIGN_CENTRE, 0));
  description_ = Add(purchasePage_, new TTextWidget(28, 133, 409, 67, "", font, 1, DESCRIPTION, ALIGN_CENTRE, 0));
  auto* gold = Add(purchasePage_, new TSpriteWidget(216, 208, 32, 32, GOLD_ICON, "resource.def", GOLD, 0, false, 0,
                                                    SPRITE_PLACE_CORNER));
  gold->SetTexts(GeneralText(TEXT_GOLD), GeneralText(TEXT_GOLD_HELP), true);
  // The braces make a plain int of the enum constant before it reaches the formatting call.
  Add(purchasePage_, new TTextWidget(196, 259, 69, 17, FormatString("%d", int{PRICE_GOLD}).c_str(), font, 1, PRICE,
                                     ALIGN_CENTRE, 0));
  Add(purchasePage_, new TPicture(147, 299, 66, 34, -1, "box64x32.pcx", PICTURE_TYPE));
  // Has no status text yet, because that text names the skill and is set when an offer is opened.
  buy_ = Add(purchasePage_, new TCallbackButton(148, 300, 64, 32, BUY, "iBuy30.def",
                                                [this](InputEvent& e) { return OnBuy(e); }, 0, 1));
  Add(purchasePage_, new TPicture(251, 299, 66, 34, -1, "box64x32.pcx", PICTURE_TYPE));
  auto* cancel = Add(purchasePage_, new TCallbackButton(252, 300, 64, 32, CANCEL, "iCancel.def",
                                                        [this](InputEvent& e) { return OnCancel(e); }, 0, 1));
  cancel->AddHotKey(SCAN_ESCAPE);
  cancel->SetTexts(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_CANCEL).caption, nullptr, true);

  // Belongs to neither page list, so switching pages leaves it in place.
  statusLine = Own(new TTextWidget(8, 362, 448, 18, "", font, 1, STATUS_LINE, ALIGN_CENTRE, 0));
  AttachAllWidgets();
}

TUniversityDialog::~TUniversityDialog() { DeleteWidgets(); }

int TUniversityDialog::Run(bool fadeIn) {
  // The constructor does not choose a page, so this has to happen before the loop starts.
  ShowMainPage();
  return RunModal(fadeIn);
}

void TUniversityDialog::ShowMainPage() {
  ShowPage(purchasePage_, false);
  ShowPage(mainPage_, true);
  for (int i = 0; i < OFFERS; ++i) RefreshEntry(i);
  // With no purchase open the skill is -1, which the learning test answers with NoSkill, so Buy
  // could not go through.
  rows_[PURCHASE_ROW].skill = -1;
}

int TUniversityDialog::BarFrame(int row, bool lower) const {
  const TSpriteWidget* bar = lower ? rows_[static_cast<size_t>(row)].lowerBar : rows_[static_cast<size_t>(row)].upperBar;
  // The purchase row has no bars and gives -1. The row itself is not checked and must be 0 to 4.
  return bar ? bar->frame : -1;
}

// Works for the four offers and for the purchase row alike, and relies on the row's skill being
// set beforehand.
void TUniversityDialog::RefreshEntry(int index) {
  Row& row = rows_[static_cast<size_t>(index)];
  const UniversityLearning outcome = TestUniversityLearning(hero_, row.skill);
  std::string status;
  // Bar frames are 0 for a known skill, 1 for one that can be learnt and 2 for the rest. An offer
  // without a skill keeps 2 and an empty status text.
  int barFrame = 2;
  switch (outcome) {
    case UniversityLearning::Known:
      status = GeneralText(TEXT_KNOWN);
      barFrame = 0;
      break;
    case UniversityLearning::Forbidden:
    case UniversityLearning::NoRoom:
      status = GeneralText(RefusalText(outcome));
      break;
    case UniversityLearning::Available:
      status = FormatText(GeneralText(TEXT_AVAILABLE), BasicLevelName(), SkillName(row.skill), int{PRICE_GOLD});
      barFrame = 1;
      break;
    case UniversityLearning::NoSkill:
      break;
  }
  for (TSpriteWidget* bar : {row.upperBar, row.lowerBar})
    if (bar) bar->SetFrame(barFrame);
  // Skill 5 gives 3 x 5 + 3 = 18, and no skill gives 0. The remainder keeps the frame below 87.
  row.icon->SetFrame(BasicFrame(row.skill) % SKILL_ICON_FRAMES);
  row.icon->SetTexts(status.c_str(), nullptr, true);
}

// Anything but Available ends here with the main page still showing; an offer without a skill does
// not even open a box.
void TUniversityDialog::OfferSkill(int skill) {
  const UniversityLearning outcome = TestUniversityLearning(hero_, skill);
  if (outcome == UniversityLearning::NoSkill) return;
  if (outcome != UniversityLearning::Available) {
    ShowMessageBox(GeneralText(RefusalText(outcome)), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0,
                   COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
    return;
  }
  ShowPage(mainPage_, false);
  ShowPage(purchasePage_, true);
  Row& purchase = rows_[PURCHASE_ROW];
  // OnBuy reads the row's skill, while the icon's copy serves its right-press description, so both
  // have to be set.
  purchase.skill = skill;
  purchase.icon->skill = skill;
  purchase.icon->purchasePage = 1;
  purchase.name->SetText(SkillName(skill));
  description_->SetText(
      FormatText(GeneralText(TEXT_DESCRIPTION), BasicLevelName(), SkillName(skill), int{PRICE_GOLD}).c_str());
  buy_->SetTexts(FormatText(GeneralText(TEXT_BUY), SkillName(skill)).c_str(), nullptr, true);
  // Must follow the assignment of the row's skill, from which it takes the icon's frame and status
  // text.
  RefreshEntry(PURCHASE_ROW);
  // Exactly 2000 gold is enough.
  buy_->SetEnabled(OwnerGold(hero_) >= PRICE_GOLD);
  if (TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
}

int TUniversityDialog::OnBuy(InputEvent& event) {
  // Read before the click is examined, since the help text names the skill as well.
  const int skill = rows_[PURCHASE_ROW].skill;
  if (IsHelpClick(event)) {
    // The help row is itself a format string, filled with level, skill and price.
    const std::string text =
        FormatText(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_BUY).help, BasicLevelName(), SkillName(skill), int{PRICE_GOLD});
    ShowPopup(text, COMPONENT_SECONDARY_SKILL, BasicFrame(skill));
    return EVENT_USED;
  }
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  // The gold is counted again when paying: the button's state was decided when the page opened.
  Player* owner = hero_.GetOwner();
  // The skill is tested again along with the gold, so nothing is charged unless the hero can still
  // learn it.
  if (!owner || owner->resources[GOLD] < PRICE_GOLD ||
      TestUniversityLearning(hero_, skill) != UniversityLearning::Available) {
    // The purchase page stays open with Buy disabled, and Cancel leads back.
    buy_->SetEnabled(false);
    return EVENT_USED;
  }
  // Payment and skill are changed together, after every test has passed.
  owner->resources[GOLD] -= PRICE_GOLD;
  hero_.AddSecondarySkill(skill, 1);
  // All four offers are tested again, as one purchase can affect the others: once the hero has
  // eight skills, an offer that was still available shows as having no room.
  ShowMainPage();
  if (TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
  return EVENT_USED;
}

// Goes back to the main page and leaves the window open. Nothing has to be undone, because gold is
// taken only in OnBuy.
int TUniversityDialog::OnCancel(InputEvent& event) {
  if (IsHelpClick(event)) {
    ShowPopup(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_CANCEL).help);
    return EVENT_USED;
  }
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  ShowMainPage();
  if (TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
  return EVENT_USED;
}

int TUniversityDialog::OnOk(InputEvent& event) {
  if (IsHelpClick(event)) {
    ShowPopup(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_OK).help);
    return EVENT_USED;
  }
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  // The only button that ends the dialog.
  return CloseWith(event, 0);
}

// Can close from either page, since an open purchase has not cost anything yet.
int TUniversityDialog::ForceClose(InputEvent& event) { return CloseWith(event, 0); }

void VisitUniversity(Hero& hero, const std::array<int32_t, 4>& skills) {
  if (!heroWindowManager) return;
  // The cursor is optional: without a mouse manager the visit still goes ahead.
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
    mouseManager->Show(true);
  }
  TUniversityDialog dialog(hero, skills);
  // Replaces the position given in the constructor; -1 for both coordinates centres the window.
  dialog.MoveTo(-1, -1);
  dialog.Run(false);
}
