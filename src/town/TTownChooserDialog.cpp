/*
 * Shows a scrolling list of towns and returns the id of the one picked. The caller constructs it,
 * adds towns with AddTown and then calls Run, which sizes the slider from the list, so the towns
 * must be in place by then. Scrolling and row presses change firstVisible_ and chosen_ and refill
 * the rows through RefreshRows. The result travels through the window manager's resultId and is
 * checked again by Answer.
 */
#include "town/TTownChooserDialog.h"

#include <algorithm>

#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TownDialogCommon.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/tables/SpellTraits.h"

TTownChooserDialog* townChooserDialog = nullptr;

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int TOWN_PORTAL_SPELL = 9;
constexpr int TEXT_PORTAL_SUBTITLE = 687;
constexpr int GATE_BUILDING = 22;
constexpr int ROW_Y = 155, ROW_STEP = 25, HIGHLIGHT_Y = 151;
// A row needs both flags to be seen and pressed; UpdateRow sets or clears them together for rows
// inside or past the list.
constexpr uint16_t SHOWN = WIDGET_ACTIVE | WIDGET_VISIBLE;

// A negative id is rejected before the cast to size_t, and a missing game or an id past the end
// also gives null.
const Town* TownById(int id) {
  return game && id >= 0 && static_cast<size_t>(id) < game->towns.size() ? &game->towns[static_cast<size_t>(id)]
                                                                           : nullptr;
}

}  // namespace

TTownChooserDialog::TTownChooserDialog(bool spellMode)
    : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), spellMode_(spellMode) {
  towns_.reserve(MAX_PLAYER_TOWNS);
  Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "TPGate.pcx", PICTURE_TYPE));
  const char* spellName = spellTraits[TOWN_PORTAL_SPELL].name.c_str();
  Own(new TTextWidget(0, 15, WIDTH, 30, spellMode ? spellName : "", "bigfont.fnt", 7, TITLE, 1, 0));
  Own(new TTextWidget(14, 125, 262, 20, spellMode ? GeneralText(TEXT_PORTAL_SUBTITLE) : "", "smalfont.fnt", 1,
                      SUBTITLE, 1, 0));
  if (spellMode)
    Own(new TSpriteWidget(111, 44, 83, 61, PICTURE, "SpellScr.def", TOWN_PORTAL_SPELL, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  else
    Own(new TSpriteWidget(78, 40, 150, 70, PICTURE, "hallinfr.def", GATE_BUILDING, 0, false, 0, SPRITE_PLACE_CORNER));
  for (int r = 0; r < ROWS; ++r)
    Own(new TTextWidget(14, ROW_Y + ROW_STEP * r, 262, 20, "", "smalfont.fnt", ROW_COLOUR, FIRST_ROW + r, 1, 0));
  auto* highlight = Own(new TPicture(14, HIGHLIGHT_Y, 262, 24, HIGHLIGHT, "TPGateS.pcx", PICTURE_TYPE));
  // A mark over the chosen row, never the target of a press: the row under it takes it.
  highlight->flags = static_cast<uint16_t>(highlight->flags & ~(WIDGET_VISIBLE | WIDGET_ACTIVE));
  slider_ = Own(new TSlider(
      277, 120, 16, 258, SLIDER, 10,
      [](int position, TWindow*) {
        if (townChooserDialog) townChooserDialog->OnScroll(position);
      },
      false, ROWS, false));
  Own(new TButton(15, 402, 64, 30, OK, "iOkay.def", 0, 1, false, SCAN_ENTER, 0));
  Own(new TButton(228, 402, 64, 30, CANCEL, "iCancel.def", 0, 1, false, SCAN_ESCAPE, 0));
  AttachAllWidgets();
  ColourForLocalPlayer(*this);
  // Set last, once the slider and rows exist for OnScroll to work on.
  townChooserDialog = this;
}

TTownChooserDialog::~TTownChooserDialog() {
  // Cleared only if it still points here, so destroying this chooser does not detach another one
  // constructed after it.
  if (townChooserDialog == this) townChooserDialog = nullptr;
  DeleteWidgets();
}

void TTownChooserDialog::AddTown(int townId) { towns_.push_back(townId); }

// Reads the live town each time, so a town that gains a visiting hero while the list is open stops
// being selectable. An entry past the list is simply not selectable.
bool TTownChooserDialog::Selectable(size_t entry) const {
  const Town* town = entry < towns_.size() ? TownById(towns_[entry]) : nullptr;
  return town && (spellMode_ || town->TestBuildingBit(GATE_BUILDING, true)) && town->visitingHero == -1;
}

void TTownChooserDialog::UpdateRow(int row) {
  TWidget* widget = FindWidget(FIRST_ROW + row);
  // The cast of a null widget is null as well, so one test covers both a missing control and one
  // of another type.
  auto* text = dynamic_cast<TTextWidget*>(widget);
  if (!text) return;
  const size_t entry = static_cast<size_t>(firstVisible_ + row);
  if (entry >= towns_.size()) {
    text->flags = static_cast<uint16_t>(text->flags & ~SHOWN);
    return;
  }
  // Restored on each pass, because an earlier scroll position or a greyed town may have cleared a
  // flag on this same widget.
  text->flags |= SHOWN;
  const Town* town = TownById(towns_[entry]);
  text->SetText(town ? town->townName : "");
  if (Selectable(entry)) {
    text->colour = ROW_COLOUR;
    // The highlight is moved only for a chosen entry that is still selectable and in view. On row
    // 3 it lies at 151 + 75 = 226, four pixels above the row's text at 230.
    if (static_cast<int>(entry) == chosen_)
      if (TWidget* highlight = FindWidget(HIGHLIGHT)) {
        highlight->flags |= WIDGET_VISIBLE;
        highlight->y = static_cast<int16_t>(HIGHLIGHT_Y + ROW_STEP * row);
      }
  } else {
    text->colour = GREYED_COLOUR;
    // A greyed row stays visible but inactive, so it takes no press.
    text->flags = static_cast<uint16_t>(text->flags & ~WIDGET_ACTIVE);
  }
}

// Hiding must come first: UpdateRow only ever shows the highlight, so without this it would linger
// at its old place after the chosen row scrolls out of view.
void TTownChooserDialog::RefreshRows() {
  if (TWidget* highlight = FindWidget(HIGHLIGHT))
    // A mark over the chosen row, never the target of a press: the row under it takes it.
  highlight->flags = static_cast<uint16_t>(highlight->flags & ~(WIDGET_VISIBLE | WIDGET_ACTIVE));
  for (int r = 0; r < ROWS; ++r) UpdateRow(r);
}

void TTownChooserDialog::PrepareView() {
  // Twelve towns give 12 - 8 = 4 positions, with first rows 0 to 3, the last showing entries 3 to
  // 11. Nine towns or fewer give one position.
  slider_->Reset(std::max(1, static_cast<int>(towns_.size()) - (ROWS - 1)));
  RefreshRows();
  if (TWidget* ok = FindWidget(OK)) ok->SetEnabled(false);
}

void TTownChooserDialog::OnScroll(int position) {
  firstVisible_ = std::max(0, position);
  RefreshRows();
  Redraw(true, -ALL_IDS, ALL_IDS);
}

int TTownChooserDialog::Run() {
  PrepareView();
  Redraw(false, -ALL_IDS, ALL_IDS);
  RunModal(false);
  return Answer(heroWindowManager ? heroWindowManager->resultId : -1);
}

// Accepts a result only if it equals the chosen town's id. With towns 5, 11, 7 and entry 2 chosen,
// 7 is returned as 7 and any other result becomes -1.
int TTownChooserDialog::Answer(int result) const {
  if (chosen_ < 0 || static_cast<size_t>(chosen_) >= towns_.size()) return -1;
  return result == towns_[static_cast<size_t>(chosen_)] ? result : -1;
}

int TTownChooserDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type != EVENT_COMMAND) return EVENT_UNUSED;
  if (event.subtype == CMD_PRESSED && event.item >= FIRST_ROW && event.item < FIRST_ROW + ROWS) {
    // Turns the widget id into a list index: with the list scrolled by 3, item 6 is row 2 and
    // therefore entry 5.
    const int entry = firstVisible_ + event.item - FIRST_ROW;
    // A row that cannot be chosen takes no press (it is inactive); a stale one changes nothing.
    if (!Selectable(static_cast<size_t>(entry))) return EVENT_USED;
    chosen_ = entry;
    // OK is enabled only when the current player is a local human, although the choice itself is
    // recorded either way.
    if (CurrentPlayerIsLocalHuman())
      if (TWidget* ok = FindWidget(OK)) ok->SetEnabled(true);
    RefreshRows();
    Redraw(true, -ALL_IDS, ALL_IDS);
    return EVENT_USED;
  }
  if (event.subtype == CMD_RELEASED && (event.item == OK || event.item == CANCEL)) {
    // The result must be stored before the event is overwritten below, since it depends on which
    // button event.item names.
    if (heroWindowManager)
      heroWindowManager->resultId =
          event.item == OK && chosen_ >= 0 ? towns_[static_cast<size_t>(chosen_)] : -1;
    // The release is turned into a close command, and EVENT_REWRITTEN tells the caller that the
    // event now differs from the one it passed in.
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  }
  return EVENT_UNUSED;
}
