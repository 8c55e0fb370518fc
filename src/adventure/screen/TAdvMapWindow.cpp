// The adventure window: its controls, the hero and town lists, the command buttons' looks, the
// status line and the right-click help.
//
// The lists show the local player's heroes and towns five rows at a time. An empty row (and
// every row while the hot-seat hand-over hides the map) is inactive, so that the pointer and
// presses pass through it; the selected hero's portrait and the selected town's picture carry
// a frame drawn over them.
#include "adventure/screen/TAdvMapWindow.h"

#include <algorithm>
#include <cstdio>

#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/RolloverText.h"
#include "adventure/screen/TAdvChatLine.h"
#include "adventure/screen/TResourceBar.h"
#include "adventure/screen/TStatusPanel.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextOnBitmap.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int HELP_SECTION_ADVENTURE = 4;
constexpr int HELP_ENTRY_COUNT = 27;
constexpr int PICTURE_TYPE = 0x800;
constexpr int SPRITE_TYPE = SPRITE_PLACE_CORNER;
constexpr int TEXT_COLOUR_STATUS = 1;
constexpr int TEXT_COLOUR_CHAT = 13;
constexpr int ALIGN_CENTRED = 1;
constexpr int ALIGN_BOTTOM = 8;
constexpr int ROW_HEIGHT = 32;
constexpr int ROWS_TOP = 212;
constexpr int HERO_ROW_LEFT = 609;
constexpr int TOWN_ROW_LEFT = 747;
constexpr int QUICK_VIEW_X = 508;
// Frames 0 and 1 of the town sprite are the empty row and the selection frame, so town pictures
// start at 2.
constexpr int TOWN_FRAME_EMPTY = 0;
constexpr int TOWN_FRAME_SELECTED = 1;
constexpr int TOWN_FRAME_FIRST = 2;
// Marks an unused town slot and, in a player's selectedHero, that no hero is selected.
constexpr uint8_t NONE = 255;
const char* const EMPTY_HERO_ROW = "hpsxxx.pcx";
const char* const HERO_SELECTION_FRAME = "hpsyyy.pcx";


struct ButtonSpec {
  int id;
  int x, y, width, height;
  const char* sprite;
  int hotKey;  // 0 for none
};

constexpr ButtonSpec COMMAND_BUTTONS[] = {
    {ADV_KINGDOM, 679, 196, 32, 32, "iam002.def", SCAN_K},
    {ADV_LEVEL, 711, 196, 32, 32, "iam010.def", SCAN_U},
    {ADV_QUEST_LOG, 679, 228, 32, 32, "iam004.def", SCAN_Q},
    {ADV_SLEEP, 711, 228, 32, 32, "iam005.def", SCAN_Z},
    {ADV_MOVE, 679, 260, 32, 32, "iam006.def", SCAN_M},
    {ADV_SPELL, 711, 260, 32, 32, "iam007.def", SCAN_C},
    {ADV_ADVENTURE_OPTIONS, 679, 292, 32, 32, "iam008.def", SCAN_A},
    {ADV_SYSTEM_OPTIONS, 711, 292, 32, 32, "iam009.def", SCAN_O},
    {ADV_NEXT_HERO, 679, 324, 64, 32, "iam000.def", SCAN_H},
    {ADV_END_TURN, 679, 356, 64, 32, "iam001.def", SCAN_E},
    {ADV_HERO_UP, 609, 196, 64, 16, "iam012.def", 0},
    {ADV_HERO_DOWN, 609, 372, 64, 16, "iam013.def", 0},
};
constexpr ButtonSpec TOWN_SCROLL_BUTTONS[] = {
    {ADV_TOWN_UP, 747, 196, 48, 16, "iam014.def", 0},
    {ADV_TOWN_DOWN, 747, 372, 48, 16, "iam015.def", 0},
};

TButton* MakeButton(const ButtonSpec& b) {
  // Entry 0 of every button's hot-key list matches no key; the command buttons add theirs.
  auto* button = new TButton(b.x, b.y, b.width, b.height, b.id, b.sprite, 0, 1, false, 0, 0);
  if (b.hotKey) button->AddHotKey(b.hotKey);
  return button;
}

// Null while there is no game, so callers test the result before use.
Player* LocalPlayer() { return game ? &game->GetLocalPlayer() : nullptr; }

// Keeps the first row within the list so that the last page stays full. With 8 entries and five
// rows, a wish for 6 gives min(6, 3) = 3; with 3 entries the limit is -2 and the result is 0.
int Clamp(int first, int count) { return std::max(0, std::min(first, count - ADV_LIST_ROWS)); }

}  // namespace

// Builds the controls into one list first and then adds them to the window in that same order. The
// rows of each column get consecutive ids, which the list code relies on when it adds a row number
// to a column's first id.
TAdvMapWindow::TAdvMapWindow() : TWindow(0, 0, 800, 600, WINDOW_BASE) {
  controls.reserve(CONTROL_COUNT);
  mapViewArea = Own(new TClickArea(8, 8, 592, 544, ADV_MAP_VIEW, 0));
  radarArea = Own(new TClickArea(630, 26, 144, 144, ADV_RADAR, 0));
  Own(new TClickArea(605, 389, 188, 182, ADV_STATUS_AREA, 0));
  for (const ButtonSpec& b : COMMAND_BUTTONS) Own(MakeButton(b));
  for (int r = 0; r < ADV_LIST_ROWS; ++r)
    Own(new TPicture(617, ROWS_TOP + ROW_HEIGHT * r, 48, 32, ADV_HERO_PORTRAIT + r, nullptr, PICTURE_TYPE));
  for (int r = 0; r < ADV_LIST_ROWS; ++r)
    Own(new TSpriteWidget(610, 213 + ROW_HEIGHT * r, 8, 32, ADV_HERO_MOVEMENT + r, "imobil.def", 0, 0, false, 0,
                          SPRITE_TYPE));
  for (int r = 0; r < ADV_LIST_ROWS; ++r)
    Own(new TSpriteWidget(666, 213 + ROW_HEIGHT * r, 8, 32, ADV_HERO_MANA + r, "imana.def", 0, 0, false, 0,
                          SPRITE_TYPE));
  for (const ButtonSpec& b : TOWN_SCROLL_BUTTONS) Own(MakeButton(b));
  for (int r = 0; r < ADV_LIST_ROWS; ++r)
    Own(new TSpriteWidget(TOWN_ROW_LEFT, ROWS_TOP + ROW_HEIGHT * r, 48, 32, ADV_TOWN_ROW + r, "itpa.def", 0, 0, false,
                          0, SPRITE_TYPE));
  bottomLine = Own(new TTextOnBitmap(8, 556, 592, 18, "", "smalfont.fnt", "AdRollvr.pcx", TEXT_COLOUR_STATUS,
                                     ADV_STATUS_LINE, ALIGN_CENTRED));
  chatHistory =
      Own(new TTextWidget(54, 100, 520, 440, "", "medfont.fnt", TEXT_COLOUR_CHAT, ADV_CHAT_HISTORY, ALIGN_BOTTOM, 0));
  // Stands in the same rectangle as the status line above, which is why UpdateStatusLine does
  // nothing while it is open.
  chatLine = Own(new TAdvChatLine(this));
  for (TWidget* w : controls) AddWidget(w, -1);
  // The rows start empty and inactive; the first list redraw fills them.
  for (int r = 0; r < ADV_LIST_ROWS; ++r) {
    for (int id : {ADV_HERO_PORTRAIT + r, ADV_HERO_MOVEMENT + r, ADV_HERO_MANA + r, ADV_TOWN_ROW + r})
      Control(id)->flags &= static_cast<uint16_t>(~WIDGET_ACTIVE);
    static_cast<TPicture*>(Control(ADV_HERO_PORTRAIT + r))->SetBitmap(EMPTY_HERO_ROW);
  }
  resourceBar_ = std::make_unique<TResourceBar>(this, false);
}

TAdvMapWindow::~TAdvMapWindow() {
  // The bar and the panel take their controls out of the window first.
  resourceBar_.reset();
  statusPanel_.reset();
  DeleteWidgets();
}

// Takes ownership of the panel; null leaves the area without one. The old panel is destroyed
// before the new pointer is stored, so the argument must not be the panel already held.
void TAdvMapWindow::SetStatusPanel(TStatusPanel* panel) {
  statusPanel_.reset();
  statusPanel_.reset(panel);
}

void TAdvMapWindow::RedrawStatusPanel(bool update) {
  if (statusPanel_) statusPanel_->Redraw(update, -ALL_IDS, ALL_IDS);
}

// With onlyWhenMarked set, the panel moves on only if panelAnimated is set; otherwise it is asked
// to animate regardless of the mark.
void TAdvMapWindow::AnimateStatusPanel(bool onlyWhenMarked) {
  if (onlyWhenMarked && !panelAnimated) return;
  if (statusPanel_) statusPanel_->Animate();
}

// Without a panel the answer is false and the time is left untouched.
bool TAdvMapWindow::StatusPanelNextFrame(uint32_t& time) const {
  return statusPanel_ && statusPanel_->NextFrameTime(time);
}

void TAdvMapWindow::UpdateResourceBar(bool redraw, bool update) {
  // A screen update is passed on only together with a redraw.
  if (resourceBar_) resourceBar_->Update(redraw, redraw && update);
}

int TAdvMapWindow::OnEvent(InputEvent&) { return EVENT_UNUSED; }

void TAdvMapWindow::SetControlsIgnoreEvents(bool on) {
  for (TWidget* w : controls) w->SendCommand(on ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, WIDGET_INERT);
}

// ---- Lists ----

int TAdvMapWindow::HeroIdAtRow(int row) const {
  const Player* p = LocalPlayer();
  // The row counts from the top visible line: with firstHeroRow at 3, row 2 is list entry 5.
  int index = firstHeroRow + row;
  if (!p || row < 0 || row >= ADV_LIST_ROWS || index < 0 || index >= p->heroCount || index >= MAX_PLAYER_HEROES)
    return -1;
  int id = p->heroIds[index];
  // An id outside the hero table becomes -1, so callers may index game->heroes with whatever is
  // not negative.
  return id >= 0 && id < MAX_HEROES ? id : -1;
}

int TAdvMapWindow::TownIdAtRow(int row) const {
  const Player* p = LocalPlayer();
  int index = firstTownRow + row;
  if (!p || row < 0 || row >= ADV_LIST_ROWS || index < 0 || index >= p->townCount || index >= MAX_PLAYER_TOWNS)
    return -1;
  int id = p->townIds[index];
  // The unused marker and ids past the end of the town table both read as an empty row.
  return id != NONE && static_cast<size_t>(id) < game->towns.size() ? id : -1;
}

void TAdvMapWindow::SetRowActive(int id, bool active) {
  if (TWidget* w = Control(id)) {
    if (active) w->flags |= WIDGET_ACTIVE;
    else w->flags &= static_cast<uint16_t>(~WIDGET_ACTIVE);
  }
}

// Scrolls to a list entry if needed, refreshes the five rows and optionally paints them. An index
// already in view, or a negative one, keeps the scroll position; otherwise the entry moves to the
// top as far as Clamp allows. From first row 0 with 8 heroes, index 6 gives first row 3, so that
// hero lands in the fourth line. Returns false, changing nothing, if the local player is missing
// or not human.
bool TAdvMapWindow::RedrawHeroList(int index, bool redraw, bool update) {
  Player* p = LocalPlayer();
  if (!p || !p->IsHuman()) return false;
  if (index >= 0 && (index < firstHeroRow || index > firstHeroRow + ADV_LIST_ROWS - 1))
    firstHeroRow = Clamp(index, p->heroCount);
  // The rows only take their new state here; painting waits for the full window redraw below.
  for (int r = 0; r < ADV_LIST_ROWS; ++r) RedrawHeroRow(r, false, false);
  SetControlDimmed(ADV_HERO_UP, firstHeroRow <= 0);
  // The down arrow is dimmed once the last entry is in view: with 8 heroes and first row 3, 3 + 5
  // reaches 8.
  SetControlDimmed(ADV_HERO_DOWN, firstHeroRow + ADV_LIST_ROWS >= p->heroCount);
  if (redraw) {
    Redraw(false, -ALL_IDS, ALL_IDS);
    if (!mapHidden) {
      for (int r = 0; r < ADV_LIST_ROWS; ++r) {
        // The test for a negative id keeps an empty row from being taken for the selected one.
        if (HeroIdAtRow(r) < 0 || HeroIdAtRow(r) != p->selectedHero) continue;
        auto* portrait = static_cast<TPicture*>(Control(ADV_HERO_PORTRAIT + r));
        // The frame goes over the portrait just painted, through the same control. That control
        // then holds the frame's bitmap until RedrawHeroRow sets the portrait again, so a redraw
        // of the window should come after the rows are refreshed.
        portrait->SetBitmap(HERO_SELECTION_FRAME);
        portrait->Draw();
      }
    }
  }
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  return true;
}

// Sets one row's pictures, bars and active state from the hero in it, and paints it if asked. A
// negative row means the selected hero's row; nothing happens if that hero is scrolled out of view
// or none is selected.
void TAdvMapWindow::RedrawHeroRow(int row, bool redraw, bool update) {
  Player* p = LocalPlayer();
  if (!p) return;
  if (row < 0) {
    row = -1;
    for (int r = 0; r < ADV_LIST_ROWS && p->selectedHero != NONE; ++r)
      if (HeroIdAtRow(r) == p->selectedHero) row = r;
    if (row < 0) return;
  }
  if (row >= ADV_LIST_ROWS) return;
  int id = HeroIdAtRow(row);
  auto* portrait = static_cast<TPicture*>(Control(ADV_HERO_PORTRAIT + row));
  auto* movement = static_cast<TSpriteWidget*>(Control(ADV_HERO_MOVEMENT + row));
  auto* mana = static_cast<TSpriteWidget*>(Control(ADV_HERO_MANA + row));
  if (!portrait || !movement || !mana) return;
  // A hidden map blanks the row even when a hero stands in it, so the hand-over gives nothing
  // away.
  bool empty = id < 0 || mapHidden;
  for (int c : {ADV_HERO_PORTRAIT + row, ADV_HERO_MOVEMENT + row, ADV_HERO_MANA + row}) SetRowActive(c, !empty);
  if (empty) {
    portrait->SetBitmap(EMPTY_HERO_ROW);
    movement->SetFrame(0);
    mana->SetFrame(0);
  } else {
    const Hero& hero = game->heroes[id];
    // A portrait number past the table uses its last entry, and an entry without a file name shows
    // the empty picture.
    const std::string& name = heroTraits[std::min<size_t>(hero.portrait, heroTraits.size() - 1)].smallPortrait;
    portrait->SetBitmap(name.empty() ? EMPTY_HERO_ROW : name.c_str());
    movement->SetFrame(hero.GetMovementBarLevel());
    mana->SetFrame(hero.GetManaBarLevel());
  }
  if (!redraw) return;
  portrait->Draw();
  movement->Draw();
  mana->Draw();
  // The control now holds the portrait, already painted, so swapping in the frame and drawing
  // again lays one over the other.
  if (!empty && id == p->selectedHero) {
    portrait->SetBitmap(HERO_SELECTION_FRAME);
    portrait->Draw();
  }
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(HERO_ROW_LEFT, ROWS_TOP + ROW_HEIGHT * row, 48, 32);
}

// Works as RedrawHeroList does, for towns: rows are set first, the whole window is painted, and
// the selection frame comes last. The selected row's sprite is left on the selection frame until
// RedrawTownRow restores the town's picture.
bool TAdvMapWindow::RedrawTownList(int index, bool redraw, bool update) {
  Player* p = LocalPlayer();
  if (!p || !p->IsHuman()) return false;
  if (index >= 0 && (index < firstTownRow || index > firstTownRow + ADV_LIST_ROWS - 1))
    firstTownRow = Clamp(index, p->townCount);
  for (int r = 0; r < ADV_LIST_ROWS; ++r) RedrawTownRow(r, false, false);
  SetControlDimmed(ADV_TOWN_UP, firstTownRow <= 0);
  SetControlDimmed(ADV_TOWN_DOWN, firstTownRow + ADV_LIST_ROWS >= p->townCount);
  if (redraw) {
    Redraw(false, -ALL_IDS, ALL_IDS);
    if (!mapHidden) {
      for (int r = 0; r < ADV_LIST_ROWS; ++r) {
        if (TownIdAtRow(r) < 0 || TownIdAtRow(r) != p->selectedTown) continue;
        auto* town = static_cast<TSpriteWidget*>(Control(ADV_TOWN_ROW + r));
        town->SetFrame(TOWN_FRAME_SELECTED);
        town->Draw();
      }
    }
  }
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  return true;
}

// Unlike RedrawHeroRow, this ignores a negative row instead of looking for the selected entry.
void TAdvMapWindow::RedrawTownRow(int row, bool redraw, bool update) {
  Player* p = LocalPlayer();
  if (!p || row < 0 || row >= ADV_LIST_ROWS) return;
  auto* widget = static_cast<TSpriteWidget*>(Control(ADV_TOWN_ROW + row));
  if (!widget) return;
  int id = TownIdAtRow(row);
  bool empty = id < 0 || mapHidden;
  SetRowActive(ADV_TOWN_ROW + row, !empty);
  // The town's portrait frame is moved past the two special frames: portrait 0 is sprite frame 2,
  // portrait 5 is frame 7.
  widget->SetFrame(empty ? TOWN_FRAME_EMPTY : game->towns[id].GetPortraitFrame(false) + TOWN_FRAME_FIRST);
  if (!redraw) return;
  widget->Draw();
  if (!empty && id == p->selectedTown) {
    widget->SetFrame(TOWN_FRAME_SELECTED);
    widget->Draw();
  }
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(TOWN_ROW_LEFT, ROWS_TOP + ROW_HEIGHT * row, 48, 32);
}

// Moves the list by one row and repaints it, even when it is already at its end. With five heroes
// or fewer the lower limit is zero or less, so down leaves the position alone.
void TAdvMapWindow::ScrollHeroList(bool up) {
  const Player* p = LocalPlayer();
  if (!p) return;
  if (up && firstHeroRow > 0) --firstHeroRow;
  if (!up && firstHeroRow < p->heroCount - ADV_LIST_ROWS) ++firstHeroRow;
  // The index -1 keeps the position just set; a hero's index could scroll the list back to that
  // hero.
  RedrawHeroList(-1, true, true);
}

void TAdvMapWindow::ScrollTownList(bool up) {
  const Player* p = LocalPlayer();
  if (!p) return;
  if (up && firstTownRow > 0) --firstTownRow;
  if (!up && firstTownRow < p->townCount - ADV_LIST_ROWS) ++firstTownRow;
  // As for heroes, -1 keeps the list where the step above left it.
  RedrawTownList(-1, true, true);
}

// Adds the frames for the selected town and hero without refreshing the rows, so their pictures
// must already be painted underneath. Like the list redraws, it leaves those two controls holding
// the frame instead of the picture.
void TAdvMapWindow::DrawSelectionFrames(bool update) {
  const Player* p = LocalPlayer();
  if (!p || mapHidden) return;
  for (int r = 0; r < ADV_LIST_ROWS; ++r) {
    if (TownIdAtRow(r) < 0 || TownIdAtRow(r) != p->selectedTown) continue;
    auto* town = static_cast<TSpriteWidget*>(Control(ADV_TOWN_ROW + r));
    town->SetFrame(TOWN_FRAME_SELECTED);
    // The same id as both ends of the range limits the redraw to this one control.
    Redraw(update, town->id, town->id);
    break;
  }
  for (int r = 0; r < ADV_LIST_ROWS; ++r) {
    if (HeroIdAtRow(r) < 0 || HeroIdAtRow(r) != p->selectedHero) continue;
    auto* portrait = static_cast<TPicture*>(Control(ADV_HERO_PORTRAIT + r));
    portrait->SetBitmap(HERO_SELECTION_FRAME);
    Redraw(update, portrait->id, portrait->id);
    break;
  }
  // The rectangle spans both lists: 609 + 186 reaches 795, the right edge of the town pictures,
  // and 160 is five rows of 32.
  if (update && heroWindowManager) heroWindowManager->UpdateScreenRect(HERO_ROW_LEFT, ROWS_TOP, 186, 160);
}

// ---- Buttons ----

void TAdvMapWindow::SetControlDimmed(int id, bool dimmed) {
  TWidget* w = Control(id);
  if (!w) return;
  // The screen update bit travels with the dimmed bit in the same command, and the last statement
  // clears it again so that it does not stay set after dimming.
  uint16_t bits = WIDGET_DIMMED | WIDGET_UPDATE_SCREEN;
  if (dimmed) {
    w->SendCommand(CMD_SET_FLAGS, bits);
  } else {
    w->SendCommand(CMD_CLEAR_FLAGS, bits);
  }
  w->flags &= static_cast<uint16_t>(~WIDGET_UPDATE_SCREEN);
}

// Dims or restores several controls and then updates the screen once, over the smallest rectangle
// that holds them all. The kingdom button (679, 196, 32 by 32) and the end turn button (679, 356,
// 64 by 32) together give 64 by 192 from (679, 196). Ids without a control are skipped, and if
// none is found there is no update.
void TAdvMapWindow::SetControlsDimmed(const int* ids, int count, bool dimmed) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < count; ++i) {
    TWidget* w = Control(ids[i]);
    if (!w) continue;
    w->SendCommand(dimmed ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, WIDGET_DIMMED);
    const int x = w->ScreenX(), y = w->ScreenY();
    // An empty rectangle means no control has been counted yet; the first one sets all four edges,
    // so the zeros they start with do not stretch the result to the screen's corner.
    if (right <= left) {
      left = x, top = y, right = x + w->width, bottom = y + w->height;
      continue;
    }
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x + w->width), bottom = std::max(bottom, y + w->height);
  }
  if (right > left && heroWindowManager) heroWindowManager->UpdateScreenRect(left, top, right - left, bottom - top);
}

// A missing control counts as not dimmed.
bool TAdvMapWindow::IsControlDimmed(int id) const {
  TWidget* w = Control(id);
  return w && (w->flags & WIDGET_DIMMED);
}

// Enables the quest log only for a local human who has been given a quest by a seer hut that is
// not yet done. The button is drawn in either case; update decides whether the screen follows.
void TAdvMapWindow::UpdateQuestLogButton(bool update) {
  TWidget* w = Control(ADV_QUEST_LOG);
  if (!w || !game) return;
  const Player& p = game->GetLocalPlayer();
  bool open = false;
  // The huts keep one bit per player: player 2 tests bit value 4 in questGivenTo.
  int bit = 1 << game->GetLocalPlayerIndex();
  for (const SeerHut& hut : game->map.seerHuts) open = open || ((hut.questGivenTo & bit) && !hut.done);
  w->SetEnabled(p.IsLocalHuman() && open);
  w->Draw();
  if (update) w->UpdateScreen();
}

// Passing null dims the button, as does a turn that is not a local human's.
void TAdvMapWindow::UpdateSleepButton(const Hero* hero) {
  SetControlDimmed(ADV_SLEEP, !(hero && currentPlayer && currentPlayer->IsLocalHuman()));
}

void TAdvMapWindow::UpdateSpellButton(const Hero* hero) {
  if (currentPlayer && currentPlayer->IsLocalHuman() && hero) {
    // A hero whose owner is -1 leaves the button as it was, neither lit nor dimmed.
    if (hero->owner != -1) SetControlDimmed(ADV_SPELL, false);
  } else {
    SetControlDimmed(ADV_SPELL, true);
  }
}

// Swaps a button's sprite and shows it at once. The colour command follows the sprite command so
// that it reaches the new picture, and the screen update bit is raised just for the one update.
void TAdvMapWindow::SetSpriteButton(int id, const char* sprite) {
  TWidget* w = Control(id);
  if (!w) return;
  w->SendCommand(CMD_SET_SPRITE, reinterpret_cast<intptr_t>(sprite));
  if (game) w->SendCommand(CMD_SET_PLAYER_COLOUR, game->GetLocalPlayer().colour);
  w->SendCommand(CMD_REDRAW, 0);
  w->flags |= WIDGET_UPDATE_SCREEN;
  w->UpdateScreen();
  w->flags &= static_cast<uint16_t>(~WIDGET_UPDATE_SCREEN);
}

// Returns whether the look changed. A repeated call with the level already shown does no drawing,
// so it can be called freely; shownLevel must keep matching the sprite for that to hold.
bool TAdvMapWindow::ShowLevelButton(int level) {
  if (level == shownLevel) return false;
  shownLevel = level;
  SetSpriteButton(ADV_LEVEL, level == 0 ? "iam010.def" : "iam003.def");
  return true;
}

// The sleep counterpart of ShowLevelButton, which also changes the key that works the button.
bool TAdvMapWindow::ShowSleepButton(int asleep) {
  if (asleep == shownSleep) return false;
  shownSleep = asleep;
  SetSpriteButton(ADV_SLEEP, asleep ? "iam011.def" : "iam005.def");
  // Assigning the whole list drops the former key: Z works only while the button offers sleep, W
  // only while it offers waking.
  if (auto* button = dynamic_cast<TButton*>(Control(ADV_SLEEP))) button->hotKeys = {asleep ? SCAN_W : SCAN_Z};
  return true;
}

void TAdvMapWindow::ColourCommandButtons(bool redraw, bool update) {
  if (!game) return;
  int colour = game->GetLocalPlayer().colour;
  // The loop covers the id range from kingdom to end turn; the cast skips ids in it that are
  // missing or are not buttons.
  for (int id = ADV_KINGDOM; id <= ADV_END_TURN; ++id)
    if (auto* button = dynamic_cast<TButton*>(Control(id))) button->SetPlayerColour(colour);
  if (redraw) Redraw(update, ADV_KINGDOM, ADV_END_TURN);
}

// ---- Status line, help and chat history ----

int TAdvMapWindow::GetHelpIndex(int id) {
  // Turns a control id into an entry of the adventure help section, with -1 for ids that have
  // none. Whole groups of rows share one entry: 15 to 29 all give 14.
  if (id >= 1 && id <= 14) return id - 1;
  if (id >= 15 && id <= 29) return 14;
  if (id == 30) return 15;
  if (id == 31) return 16;
  if (id >= 32 && id <= 36) return 17;
  if (id == 1007 || id == 1015) return 18;
  // This range and the one from 1009 share six entries: 1003 and 1011 both give 21.
  if (id >= 1001 && id <= 1006) return 19 + (id - 1001);
  if (id >= 1009 && id <= 1014) return 19 + (id - 1009);
  if (id == 1008) return 25;
  if (id == 200) return 26;
  return -1;
}

namespace {

// Null if the control has no entry or the section's texts are not there, so callers can fall
// through to having no text.
const HelpTextPair* HelpEntry(int id) {
  int index = TAdvMapWindow::GetHelpIndex(id);
  if (index < 0 || index >= HELP_ENTRY_COUNT || !helpTexts[HELP_SECTION_ADVENTURE]) return nullptr;
  return &helpTexts[HELP_SECTION_ADVENTURE][index];
}

}  // namespace

bool TAdvMapWindow::ChatLineHasFocus() const { return chatLine && chatLine->active; }

const std::string& TAdvMapWindow::StatusLineText() const { return static_cast<TTextWidget*>(bottomLine)->Text(); }

void TAdvMapWindow::SetStatusLineText(const std::string& text) {
  bottomLine->SendCommand(CMD_SET_TEXT, reinterpret_cast<intptr_t>(text.c_str()));
  bottomLine->Draw();
  bottomLine->UpdateScreen();
}

// Describes the control under the pointer in the status line. The text is rebuilt only when the
// pointer reaches another control, so a text set by SetStatusLineText stays while the pointer
// rests on the same one. While the chat line is open nothing is written.
bool TAdvMapWindow::UpdateStatusLine(int x, int y) {
  if (ChatLineHasFocus()) return true;
  int id = WidgetIdAt(x, y);
  if (id == lastHoverId) return true;
  lastHoverId = id;
  std::string text;
  if (id >= ADV_HERO_PORTRAIT && id < ADV_TOWN_UP) {
    // Portraits, movement bars and mana bars are three runs of five ids, so the remainder gives
    // the row: offsets 2, 7 and 12 from the first portrait all mean row 2.
    int heroId = HeroIdAtRow((id - ADV_HERO_PORTRAIT) % ADV_LIST_ROWS);
    if (heroId >= 0) text = HeroNameAndClass(game->heroes[heroId]);
  } else if (id >= ADV_TOWN_ROW && id < ADV_TOWN_ROW + ADV_LIST_ROWS) {
    int townId = TownIdAtRow(id - ADV_TOWN_ROW);
    if (townId >= 0) text = TownNameAndType(game->towns[townId]);
  } else if (id == -1) {
    // With no control under the pointer the adventure cursor returns to frame 0 and the line is
    // emptied below.
    if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
  } else if (id >= 1001 && id <= 1015) {
    // The resource bar describes its own amounts.
  } else if (const HelpTextPair* entry = HelpEntry(id)) {
    text = entry->caption ? entry->caption : "";
  }
  SetStatusLineText(text);
  return true;
}

// Answers a right click on a control and returns whether there was something to show. Hero
// portraits and town pictures open their quick view, except on an empty row; other controls, the
// movement and mana bars among them, get their help text.
bool TAdvMapWindow::ShowRightClickHelp(const InputEvent& event) {
  int id = event.item;
  TWidget* w = Control(id);
  if (!w) return false;
  if (id >= ADV_HERO_PORTRAIT && id < ADV_HERO_PORTRAIT + ADV_LIST_ROWS) {
    int heroId = HeroIdAtRow(id - ADV_HERO_PORTRAIT);
    if (heroId < 0) return false;
    // The view is placed level with the middle of the row: the third portrait starts at 212 + 64 =
    // 276, so y is 292. The click counts as handled even if no callback is set.
    if (showHeroQuickInfo) showHeroQuickInfo(heroId, QUICK_VIEW_X, w->ScreenY() + w->height / 2);
    return true;
  }
  if (id >= ADV_TOWN_ROW && id < ADV_TOWN_ROW + ADV_LIST_ROWS) {
    int townId = TownIdAtRow(id - ADV_TOWN_ROW);
    if (townId < 0) return false;
    if (showTownQuickInfo) showTownQuickInfo(townId, QUICK_VIEW_X, w->ScreenY() + w->height / 2);
    return true;
  }
  const HelpTextPair* entry = HelpEntry(id);
  if (!entry || !entry->help) return false;
  int width = 0, height = 0;
  // The box is measured first because its place depends on its size: the right edge falls at x 592
  // and it sits 10 above the middle. A box of 300 by 200 goes to (292, 190).
  MeasureMessageBox(entry->help, &width, &height);
  ShowMessageBox(entry->help, MESSAGE_BOX_STYLE_POPUP, 592 - width, (600 - height) / 2 - 10, COMPONENT_NONE, 0,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
  return true;
}

// Repaints the history's text control; the screen itself changes only with update set.
void TAdvMapWindow::RedrawChatHistory(bool update) {
  if (!chatHistory) return;
  chatHistory->Draw();
  if (update) chatHistory->UpdateScreen();
}
