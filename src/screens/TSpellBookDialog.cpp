/*
 * Builds the spell book's window, fills its twelve places from the hero's spells and answers mouse
 * and keys until the book closes. The widgets are created once; after that FillPages rebuilds the
 * entry list from the current kind and tab and rewrites the same widgets, so kind and tab must be
 * set before it is called. Released controls and most keys meet in RunControl. A chosen spell or
 * the close id travels through heroWindowManager->resultId to RunSpellBook, while each change of
 * page is also written to SpellBook::Remembered().
 */
#include "screens/TSpellBookDialog.h"

#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/SpellTraits.h"

TSpellBookDialog* spellBookDialog = nullptr;

namespace {

constexpr int WINDOW_FLAGS = WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW;
constexpr int PICTURE_TYPE = 0x800;
constexpr int TEXT_COLOUR = 1, POINTS_COLOUR = 7;
// The entries' ink on the parchment: dark brown, and a faded tan for a spell the hero cannot pay.
constexpr int ENTRY_COLOUR = 23, UNAFFORDABLE_COLOUR = 3;
constexpr int ALIGN_CENTRE = 1, ALIGN_MIDDLE = 5;
constexpr int TEXT_LEVEL_NAME = 172;  // + level 1-5
constexpr int TEXT_TOO_FEW_POINTS = 207;
constexpr int TEXT_COST_LABEL = 388;
constexpr int HELP_SECTION = 10;

// The places: columns and rows of the icons and of their texts.
constexpr int ICON_X[4] = {117, 203, 333, 419};
constexpr int TEXT_X[4] = {113, 199, 329, 415};
constexpr int ICON_Y[3] = {89, 185, 281};
constexpr int TEXT_Y[3] = {154, 250, 346};
// A text is 8 pixels wider than its icon and starts 4 to its left, which centres it. It begins at
// the icon's lower edge: 89 + 65 = 154 in the first row.
constexpr int ICON_WIDTH = 78, ICON_HEIGHT = 65, TEXT_WIDTH = 86, TEXT_HEIGHT = 36;

// Places 0-5 fill the left page and 6-11 the right, two to a row.
int SlotColumn(int slot) { return slot / 6 * 2 + slot % 2; }
// Place 9, for example, is on the right page: column 9 / 6 * 2 + 9 % 2 = 3 and row 9 % 6 / 2 = 1,
// so its icon stands at 419, 185.
int SlotRow(int slot) { return slot % 6 / 2; }

// The level frame of each school bit 1, 2, 4, 8.
const char* LevelFrameSprite(int school) {
  switch (school) {
    case SCHOOL_FIRE: return "SPLEVF.def";
    case SCHOOL_WATER: return "SPLEVW.def";
    case SCHOOL_EARTH: return "SPLEVE.def";
    default: return "SPLEVA.def";
  }
}

// The tab click areas by school bit, and the help entries of the other controls.
struct HelpEntry {
  int id;
  int entry;
};
// The entry is an index into the help section's text pairs. The spell icons are not listed, since
// FillPages gives them a new text for each spell.
constexpr HelpEntry HELP_ENTRIES[] = {
    {TSpellBookDialog::LEFT_CORNER, 0},      {TSpellBookDialog::RIGHT_CORNER, 1},
    {TSpellBookDialog::ADVENTURE_SPELLS, 2}, {TSpellBookDialog::COMBAT_SPELLS, 3},
    {TSpellBookDialog::TAB_AIR, 4},          {TSpellBookDialog::TAB_FIRE, 5},
    {TSpellBookDialog::TAB_WATER, 6},        {TSpellBookDialog::TAB_EARTH, 7},
    {TSpellBookDialog::TAB_ALL, 8},          {TSpellBookDialog::SPELL_POINTS, 9},
    {TSpellBookDialog::CLOSE, 10},
};

// 0 means that the control is no tab; RunControl relies on this to pass over other ids.
int TabOfControl(int id) {
  switch (id) {
    case TSpellBookDialog::TAB_AIR: return SCHOOL_AIR;
    case TSpellBookDialog::TAB_FIRE: return SCHOOL_FIRE;
    case TSpellBookDialog::TAB_WATER: return SCHOOL_WATER;
    case TSpellBookDialog::TAB_EARTH: return SCHOOL_EARTH;
    case TSpellBookDialog::TAB_ALL: return SPELL_TAB_ALL;
    default: return 0;
  }
}

// Shown and hit, or hidden and passed over by the mouse.
void SetShown(TWidget* w, bool shown) {
  // Null is accepted, so the result of FindWidget can be passed straight in. Showing a widget also
  // makes it hittable, so a widget that is only to be looked at must get WIDGET_NO_HIT again
  // afterwards.
  if (!w) return;
  if (shown)
    w->flags = static_cast<uint16_t>((w->flags | WIDGET_VISIBLE) & ~WIDGET_NO_HIT);
  else
    w->flags = static_cast<uint16_t>((w->flags & ~WIDGET_VISIBLE) | WIDGET_NO_HIT);
}

// A hero without a valid owner gets the local player's colour, and without a game the colour is 0.
int OwnerColour(const Hero& hero) {
  if (!game) return 0;
  if (hero.owner >= 0 && hero.owner < MAX_PLAYERS) return game->players[static_cast<size_t>(hero.owner)].colour;
  return game->GetLocalPlayer().colour;
}

// Stores the result and turns the event in hand into the window's close command. The caller must
// then answer EVENT_REWRITTEN, as the event is no longer the one that came in.
bool CloseWith(InputEvent& event, TWindow* window, int result) {
  if (heroWindowManager) heroWindowManager->resultId = result;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, window};
  return true;
}

}  // namespace

// The hero is held by reference and the enemy army by pointer, so both must outlive the book. The
// widgets are attached before the later steps look them up by id and send them commands.
TSpellBookDialog::TSpellBookDialog(Hero& hero, const Army* enemy, int mode, bool expert)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_FLAGS), hero_(hero), enemy_(enemy), mode_(mode), expert_(expert) {
  spellBookDialog = this;
  auto* background = Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "Spelback.pcx", PICTURE_TYPE));
  background->SetPlayerColour(OwnerColour(hero));
  // Every frame starts with the same sprite; FillPages swaps in the one for the entry's school.
  for (int slot = 0; slot < SPELL_BOOK_SLOTS; ++slot) {
    const int column = SlotColumn(slot), row = SlotRow(slot);
    Own(new TSpriteWidget(ICON_X[column], ICON_Y[row], ICON_WIDTH, ICON_HEIGHT, LEVEL_FRAME + slot, "SPLEVA.def", 0, 0,
                          false, 0, SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(ICON_X[column], ICON_Y[row], ICON_WIDTH, ICON_HEIGHT, SPELL_ICON + slot, "spells.def", 0, 0,
                          false, 0, SPRITE_PLACE_CORNER));
  }
  // The texts over every icon: a third line reaches down to the next row's frame.
  for (int slot = 0; slot < SPELL_BOOK_SLOTS; ++slot) {
    const int column = SlotColumn(slot), row = SlotRow(slot);
    Own(new TTextWidget(TEXT_X[column], TEXT_Y[row], TEXT_WIDTH, TEXT_HEIGHT, "", "tiny.fnt", ENTRY_COLOUR,
                        SPELL_TEXT + slot, ALIGN_CENTRE, 0));
  }
  Own(new TSpriteWidget(117, 74, 160, 96, SCHOOL_PICTURE, "schools.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  Own(new TSpriteWidget(524, 88, 83, 294, TAB_STRIP, "SpelTab.def", 4, 0, false, 0, SPRITE_PLACE_CORNER));
  // The strip is a single sprite, and these areas over it take the clicks. From the top they run
  // air, earth, fire, water, all, which is not the order of their ids.
  Own(new TClickArea(523, 87, 83, 43, TAB_AIR, 0));
  Own(new TClickArea(523, 145, 83, 43, TAB_EARTH, 0));
  Own(new TClickArea(523, 205, 83, 43, TAB_FIRE, 0));
  Own(new TClickArea(523, 268, 83, 43, TAB_WATER, 0));
  Own(new TClickArea(523, 329, 83, 43, TAB_ALL, 0));
  Own(new TPicture(97, 77, 33, 39, LEFT_CORNER, "SpelTrnL.pcx", PICTURE_TYPE));
  Own(new TPicture(487, 74, 29, 32, RIGHT_CORNER, "SpelTrnR.pcx", PICTURE_TYPE));
  Own(new TClickArea(219, 404, 37, 47, COMBAT_SPELLS, 0));
  Own(new TClickArea(353, 405, 35, 41, ADVENTURE_SPELLS, 0));
  Own(new TTextWidget(417, 405, 36, 45, "", "smalfont.fnt", POINTS_COLOUR, SPELL_POINTS, ALIGN_MIDDLE, 0));
  Own(new TClickArea(478, 407, 35, 42, CLOSE, 0));
  Own(new TPicture(8, 569, 605, 19, STATUS_BACK, "spelroll.pcx", PICTURE_TYPE));
  Own(new TTextWidget(8, 569, 605, 19, "", "smalfont.fnt", TEXT_COLOUR, STATUS_BAR, ALIGN_CENTRE, 0));
  AttachAllWidgets();
  // Pictures and texts under the controls take no hits: the mouse reads the control above.
  for (int id : {static_cast<int>(BACKGROUND), static_cast<int>(SCHOOL_PICTURE), static_cast<int>(TAB_STRIP),
                 static_cast<int>(STATUS_BACK), static_cast<int>(STATUS_BAR)})
    if (TWidget* w = FindWidget(id)) w->flags |= WIDGET_NO_HIT;
  // The icons are left out on purpose of this loop: a press anywhere on a place has to arrive with
  // a SPELL_ICON id, which HandleEvent turns back into the place.
  for (int slot = 0; slot < SPELL_BOOK_SLOTS; ++slot)
    for (int id : {LEVEL_FRAME + slot, SPELL_TEXT + slot})
      if (TWidget* w = FindWidget(id)) w->flags |= WIDGET_NO_HIT;
  SetHelpTexts();
  ShowSpellPoints();

  // Kind and tab are taken over first because FillPages lists by them. The spread is only a wish,
  // which FillPages lowers if the list has become shorter.
  const SpellBook::Opening opening = SpellBook::OpenFor(hero.id, mode);
  kind_ = opening.kind;
  tab_ = opening.tab;
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TAB_STRIP, TabFrame(tab_));
  FillPages(opening.spread);
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
}

TSpellBookDialog::~TSpellBookDialog() {
  // The widgets are deleted here in the body, while shortTexts_, whose characters were handed to
  // the icons, still exists; members are destroyed only after the body.
  if (spellBookDialog == this) spellBookDialog = nullptr;
  DeleteWidgets();
}

TTextWidget* TSpellBookDialog::GetStatusBar() { return static_cast<TTextWidget*>(FindWidget(STATUS_BAR)); }

void TSpellBookDialog::SetHelpTexts() {
  for (const HelpEntry& h : HELP_ENTRIES) {
    TWidget* w = FindWidget(h.id);
    if (!w) continue;
    const HelpTextPair* pairs = helpTexts[HELP_SECTION];
    if (pairs)
      w->SetTexts(pairs[h.entry].caption, pairs[h.entry].help, true);
  }
}

void TSpellBookDialog::ShowSpellPoints() {
  // The string is local, so the pointer sent with the command is good only for the length of this
  // call.
  const std::string points = FormatString("%d", int{hero_.spellPoints});
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, SPELL_POINTS, reinterpret_cast<intptr_t>(points.c_str()));
}

int TSpellBookDialog::EntryIndexInSlot(int slot) const {
  return EntryInSlot(spread_, tab_, slot, static_cast<int>(entries_.size()));
}

// Reads the colour back from the text widget, so it tells what FillPages last set and does not
// work out the cost again.
bool TSpellBookDialog::SlotDimmed(int slot) const {
  const auto* text = static_cast<const TTextWidget*>(FindWidget(SPELL_TEXT + slot));
  return text && text->colour == UNAFFORDABLE_COLOUR;
}

// Updates the widgets but does not draw them; ShowSpread, SetKind and SetTab redraw after it.
void TSpellBookDialog::FillPages(int spread) {
  entries_ = ListSpellBookEntries(hero_, tab_, kind_, expert_);
  const int count = static_cast<int>(entries_.size());
  // With 15 entries under a single school, a wished spread 2 would start at entry 22 and falls
  // back to spread 1, which starts at entry 10. An empty list ends at spread 0.
  spread_ = std::max(0, spread);
  // A remembered spread the list no longer reaches (spells lost with an artifact) falls back
  // to the last one that shows entries.
  while (spread_ > 0 && FirstEntryOfSpread(spread_, tab_) >= count) --spread_;
  SpellBook::Remembered().spread = spread_;

  const bool schoolShown = FirstSlotOfSpread(spread_, tab_) > 0;
  SetShown(FindWidget(SCHOOL_PICTURE), schoolShown);
  // SetShown has just made the picture hittable if it is shown, so the flag is set again. The
  // level frames and texts below need the same.
  if (TWidget* w = FindWidget(SCHOOL_PICTURE)) w->flags |= WIDGET_NO_HIT;
  if (schoolShown) SendEvent(EVENT_COMMAND, CMD_SET_FRAME, SCHOOL_PICTURE, TabFrame(tab_));
  // A corner is shown only when there is a page to turn to on its side.
  SetShown(FindWidget(LEFT_CORNER), spread_ > 0);
  SetShown(FindWidget(RIGHT_CORNER), EntriesAfterSpread(spread_, tab_, count));

  // All twelve strings exist before the loop hands out pointers to them. Growing the vector inside
  // the loop could move the strings and leave earlier icons with dead pointers.
  shortTexts_.assign(SPELL_BOOK_SLOTS, std::string());
  for (int slot = 0; slot < SPELL_BOOK_SLOTS; ++slot) {
    auto* frame = static_cast<TSpriteWidget*>(FindWidget(LEVEL_FRAME + slot));
    auto* icon = static_cast<TSpriteWidget*>(FindWidget(SPELL_ICON + slot));
    auto* text = static_cast<TTextWidget*>(FindWidget(SPELL_TEXT + slot));
    const int index = EntryIndexInSlot(slot);
    SetShown(frame, index >= 0);
    SetShown(icon, index >= 0);
    SetShown(text, index >= 0);
    if (frame) frame->flags |= WIDGET_NO_HIT;
    if (text) text->flags |= WIDGET_NO_HIT;
    // The icon of an empty place must drop its text, as the string behind it has just been
    // replaced.
    if (index < 0) {
      if (text) text->SetText("");
      if (icon) icon->SetTexts(nullptr, nullptr, false);
      continue;
    }
    const SpellBookEntry& e = entries_[static_cast<size_t>(index)];
    const SpellTraits& t = spellTraits[static_cast<size_t>(e.spell)];
    if (frame) {
      frame->SetSprite(LevelFrameSprite(e.school));
      frame->SetFrame(e.schoolLevel);
    }
    if (icon) icon->SetFrame(e.spell);
    // PressSpell reckons the cost with the same hero, enemy and expert flag, so a dimmed entry is
    // also one that it refuses.
    const int cost = hero_.GetSpellCost(e.spell, enemy_, expert_);
    const char* levelName = GeneralText(TEXT_LEVEL_NAME + std::clamp(t.level, 1, 5));
    // The name, the spell's level and the cost take a line each. The hero's skill level joins the
    // second line after a slash, unless it is 0.
    const std::string words =
        e.schoolLevel == 0
            ? FormatText("{%s}\n%s\n%s: %d", t.name.c_str(), levelName, GeneralText(TEXT_COST_LABEL), cost)
            : FormatText("{%s}\n%s/%s\n%s: %d", t.name.c_str(), levelName, SkillLevelName(e.schoolLevel),
                         GeneralText(TEXT_COST_LABEL), cost);
    if (text) {
      text->SetText(words.c_str());
      // Points equal to the cost are enough: 10 points pay for a cost of 10.
      text->colour = hero_.spellPoints < cost ? UNAFFORDABLE_COLOUR : ENTRY_COLOUR;
    }
    shortTexts_[static_cast<size_t>(slot)] = GetSpellDescription(e.spell, &hero_, true);
    if (icon) icon->SetTexts(shortTexts_[static_cast<size_t>(slot)].c_str(), nullptr, true);
  }
  hoveredId = -1;  // the next mouse move reads the control under it afresh
}

// SetKind and SetTab call this before they refill the pages. The clip is placed from the dialog's
// own corner, so it follows the window's position.
void TSpellBookDialog::TurnPage(bool toRight) {
  if (!settings.animateSpellBook) return;
  VideoPlayer::Play(toRight ? CLIP_RIGHT : CLIP_LEFT, x + CLIP_X, y + CLIP_Y, -1, -1);
}

void TSpellBookDialog::ShowSpread(int spread) {
  FillPages(spread);
  Redraw(true, -ALL_IDS, ALL_IDS);
}

void TSpellBookDialog::SetKind(int kind) {
  if (kind == kind_) return;
  TurnPage(kind == SPELL_KIND_ADVENTURE);
  kind_ = kind;
  // The remembered mode follows the kind, so a book opened for viewing next shows this kind. It
  // also means that a map book left on combat spells is remembered as a battle book, and the next
  // map opening starts again at all schools.
  SpellBook::Remembered().mode = kind == SPELL_KIND_ADVENTURE ? SPELL_BOOK_MAP : SPELL_BOOK_BATTLE;
  FillPages(0);
  Redraw(true, -ALL_IDS, ALL_IDS);
}

void TSpellBookDialog::SetTab(int tab) {
  if (tab == tab_ || tab == 0) return;
  // The direction has to be found before tab_ changes. From air, at position 0, to water, at
  // position 3, the page turns right; the way back turns left.
  TurnPage(TabStripPosition(tab) > TabStripPosition(tab_));
  tab_ = tab;
  SpellBook::Remembered().tab = tab;
  // A new tab means a new list, so the old spread number has no meaning in it and the book starts
  // at the first.
  FillPages(0);
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TAB_STRIP, TabFrame(tab_));
  Redraw(true, -ALL_IDS, ALL_IDS);
}

// False for both kinds in viewing mode, which is why a press there falls through to the
// description.
bool TSpellBookDialog::ShowsCastableKind() const {
  return (mode_ == SPELL_BOOK_BATTLE && kind_ == SPELL_KIND_COMBAT) ||
         (mode_ == SPELL_BOOK_MAP && kind_ == SPELL_KIND_ADVENTURE);
}

int TSpellBookDialog::PressSpell(int slot) {
  const int index = EntryIndexInSlot(slot);
  if (index < 0) return -1;
  const int spell = entries_[static_cast<size_t>(index)].spell;
  if (ShowsCastableKind()) {
    const int cost = hero_.GetSpellCost(spell, enemy_, expert_);
    if (hero_.spellPoints >= cost) return spell;
    const std::string text = FormatText(GeneralText(TEXT_TOO_FEW_POINTS), cost, int{hero_.spellPoints});
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                   COMPONENT_NONE, 0);
    return -1;
  }
  const std::string text = GetSpellDescription(spell, &hero_, false);
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_SPELL, spell, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
  return -1;
}

int TSpellBookDialog::HandleEvent(InputEvent& event) {
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  const bool spellIcon = event.item >= SPELL_ICON && event.item < SPELL_ICON + SPELL_BOOK_SLOTS;
  const bool rightPress = event.subtype == CMD_RIGHT_CLICK || (right && event.subtype == CMD_PRESSED);
  // A right press on an icon is handled before the base class sees the event, so it brings up the
  // full description. On an empty place it is used up without a message.
  if (event.type == EVENT_COMMAND && spellIcon && rightPress) {
    const int index = EntryIndexInSlot(event.item - SPELL_ICON);
    if (index >= 0) {
      const int spell = entries_[static_cast<size_t>(index)].spell;
      const std::string text = GetSpellDescription(spell, &hero_, false);
      ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_SPELL, spell, COMPONENT_NONE, 0, -1, 0,
                     COMPONENT_NONE, 0);
    }
    return EVENT_USED;
  }
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;

  // Keys run the same code as the controls they stand for, except up and down, which move one tab
  // along the strip.
  if (event.type == EVENT_KEY_DOWN) {
    switch (event.subtype) {
      case SCAN_ESCAPE:
      case SCAN_ENTER: return RunControl(CLOSE, event);
      case SCAN_A: return RunControl(ADVENTURE_SPELLS, event);
      case SCAN_C: return RunControl(COMBAT_SPELLS, event);
      case SCAN_LEFT: return RunControl(LEFT_CORNER, event);
      case SCAN_RIGHT: return RunControl(RIGHT_CORNER, event);
      case SCAN_UP: SetTab(NeighbourTab(tab_, true)); return EVENT_USED;
      case SCAN_DOWN: SetTab(NeighbourTab(tab_, false)); return EVENT_USED;
      default: return EVENT_UNUSED;
    }
  }
  if (event.type != EVENT_COMMAND || right) return EVENT_UNUSED;
  // Spells answer to the press itself, while the other controls wait for the release.
  if (event.subtype == CMD_PRESSED && spellIcon) {
    const int spell = PressSpell(event.item - SPELL_ICON);
    if (spell >= 0) return CloseWith(event, this, spell), EVENT_REWRITTEN;
    return EVENT_USED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_UNUSED;
  return RunControl(event.item, event);
}

int TSpellBookDialog::RunControl(int id, InputEvent& event) {
  switch (id) {
    case CLOSE: return CloseWith(event, this, CLOSE), EVENT_REWRITTEN;
    case ADVENTURE_SPELLS: SetKind(SPELL_KIND_ADVENTURE); return EVENT_USED;
    case COMBAT_SPELLS: SetKind(SPELL_KIND_COMBAT); return EVENT_USED;
    case LEFT_CORNER:
      // The arrow keys arrive here even when the corner is hidden, so the limit is tested again;
      // the same holds for the right corner.
      if (spread_ > 0) ShowSpread(spread_ - 1);
      return EVENT_USED;
    case RIGHT_CORNER:
      if (EntriesAfterSpread(spread_, tab_, static_cast<int>(entries_.size()))) ShowSpread(spread_ + 1);
      return EVENT_USED;
    default:
      if (const int tab = TabOfControl(id)) SetTab(tab);
      return EVENT_USED;
  }
}

int RunSpellBook(Hero& hero, int mode, const Army* enemy, bool expert) {
  if (!heroWindowManager) return TStandardDialog::DEFAULT_RESULT;
  auto* book = new TSpellBookDialog(hero, enemy, mode, expert);
  // Set after the book is built and just before it runs, so a result left by an earlier window
  // cannot pass for a choice.
  heroWindowManager->resultId = TStandardDialog::DEFAULT_RESULT;
  book->RunModal(false);
  const int result = heroWindowManager->resultId;
  delete book;
  // Only read, the book never hands out a spell.
  return mode == SPELL_BOOK_VIEW ? TStandardDialog::DEFAULT_RESULT : result;
}
