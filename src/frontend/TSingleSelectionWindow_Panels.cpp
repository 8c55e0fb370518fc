// The selection window's panels and redraws: the list panel shown and hidden (the list is read
// the first time it shows), the options panel toggled, the difficulty and the allies and
// enemies strip, and what the list and the player table ask of the window as their view.
#include "frontend/SetupRoom.h"
#include "frontend/TSingleSelectionWindow.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TSlider.h"
#include "frontend/BusyCursor.h"
#include "frontend/FrontEndHooks.h"
#include "world/TurnNetwork.h"

namespace {

// The strip of allies and enemies flags on the right panel.
constexpr int TEAM_STRIP_X = 456;
// The strip's rectangle serves the saved background, its return to the screen and the screen
// update, so all three cover the same area.
constexpr int TEAM_STRIP_Y = 402;
constexpr int TEAM_STRIP_WIDTH = 310;
constexpr int TEAM_STRIP_HEIGHT = 25;

constexpr const char* SMALL_FONT = "smalfont.fnt";
constexpr int HIGHLIGHT_FRAME_FLAG = WIDGET_HIGHLIGHTED;

}  // namespace

// Paints straight onto the screen bitmap and does nothing while there is none. The option rows
// wait for listLoaded, which OpenSetupRoom clears on a guest.
void TSingleSelectionWindow::DrawList() {
  Bitmap16* screen = heroWindowManager && heroWindowManager->screen ? heroWindowManager->screen.get() : nullptr;
  if (!screen) return;
  const bool chatShown = room && room->chatPanelShown;
  if (optionsShown && list->listLoaded) DrawOptionsPanel(*screen);
  DrawScenarioList(*list, *screen, listArt_, listShown, networkGameFlag && !IsHost(), chatShown);
}

// A toggle: a second call hides the panel again. A caller that needs it open must make sure
// listShown is false, as ShowHostControls does.
void TSingleSelectionWindow::ShowListPanel() {
  if (listShown) {
    HideListPanel();
    return;
  }
  if (optionsShown) HideOptionsPanel();
  listShown = true;
  // A guest sees the same panel with its rows, slider, filters and sort buttons disabled, because
  // the host chooses.
  const bool mayChange = !networkGameFlag || IsHost();
  SetControlFlags(SEL_LIST_PANEL, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  SetControlFlags(SEL_TITLE, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  ShowControls(SEL_ROW_FIRST, SEL_ROW_FIRST + listRowCount - 1, true);
  if (listSlider) {
    // One position for each possible top row: if listRowCount were 10, 25 entries would give 16
    // positions, 0 to 15. A list that fits entirely still gets one.
    listSlider->Reset(std::max(1, list->entryCount - listRowCount + 1));
    listSlider->SetPosition(list->scrollTop);
  }
  SetControlFlags(SEL_LIST_SLIDER, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  ShowControls(SEL_SIZE_FILTER_FIRST, SEL_SIZE_FILTER_FIRST + 4, true);
  ShowControls(SEL_SORT_FIRST, SEL_SORT_FIRST + 4, true);
  for (int id = SEL_ROW_FIRST; id < SEL_ROW_FIRST + listRowCount; ++id) EnableControl(id, mayChange);
  for (int id : {SEL_LIST_SLIDER}) EnableControl(id, mayChange);
  for (int i = 0; i < 5; ++i) {
    EnableControl(SEL_SIZE_FILTER_FIRST + i, mayChange);
    EnableControl(SEL_SORT_FIRST + i, mayChange);
  }
  // Only the first showing reads the folder. The opened panel is drawn beforehand, so that the
  // reading text stands on it while BuildList works.
  if (!listRequested) {
    StartBusyCursor();
    Redraw(false, -ALL_IDS, ALL_IDS);
    if (Font* font = ResourceManager::GetFont(SMALL_FONT)) {
      if (heroWindowManager && heroWindowManager->screen)
        font->DrawText(GeneralText(TEXT_SELECTION_READING), *heroWindowManager->screen, 123, 122, 184, 25, 4,
                       TEXT_ALIGN_CENTRE, -1);
      // Each font obtained from GetFont is given back here; if there is none, the text is simply
      // left out.
      ResourceManager::Release(font);
    }
    // The frame has to reach the display now, since BuildList runs before control returns to the
    // window's loop.
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
    list->BuildList();
    listRequested = true;
    StopBusyCursor();
  }
}

// Also usable when the panel is not up, as ShowOptionsPanel does. The scroll position remains in
// the list, so ShowListPanel can restore it.
void TSingleSelectionWindow::HideListPanel() {
  listShown = false;
  SetControlFlags(SEL_LIST_PANEL, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  SetControlFlags(SEL_TITLE, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  ShowControls(SEL_ROW_FIRST, SEL_ROW_FIRST + listRowCount - 1, false);
  SetControlFlags(SEL_LIST_SLIDER, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  ShowControls(SEL_SIZE_FILTER_FIRST, SEL_SIZE_FILTER_FIRST + 4, false);
  ShowControls(SEL_SORT_FIRST, SEL_SORT_FIRST + 4, false);
}

void TSingleSelectionWindow::ToggleOptionsPanel() {
  if (!OptionsPanelExists()) return;
  if (optionsShown) {
    HideOptionsPanel();
  } else {
    ShowOptionsPanel();
  }
}

// ---- What the list and the player table ask of the window ----

void TSingleSelectionWindow::SetSliderRange(int positions) {
  // A range of zero or less becomes one position.
  if (listSlider) listSlider->SetCount(std::max(1, positions));
}

void TSingleSelectionWindow::SetSliderPosition(int position) {
  if (listSlider) listSlider->SetPosition(position);
}

void TSingleSelectionWindow::SetSizeIcon(int frame) { SendEvent(EVENT_COMMAND, CMD_SET_FRAME, SEL_SIZE_ICON, frame); }

void TSingleSelectionWindow::SetMainButtonEnabled(bool enabled) { EnableControl(SEL_MAIN_BUTTON, enabled); }

void TSingleSelectionWindow::SetSaveNameText(const std::string& text) {
  if (!saveNameField) return;
  saveNameField->SetText(text.c_str());
  saveNameField->Draw();
}

// At most one button ends up highlighted; a value outside 0 to 4 clears all five. Only the flags
// change, so a redraw must follow.
void TSingleSelectionWindow::ShowDifficulty(int difficulty) {
  for (int i = 0; i < 5; ++i) {
    TWidget* button = FindWidget(SEL_DIFFICULTY_FIRST + i);
    if (!button) continue;
    if (i == difficulty) {
      button->flags |= HIGHLIGHT_FRAME_FLAG;
    } else {
      button->flags &= static_cast<uint16_t>(~HIGHLIGHT_FRAME_FLAG);
    }
  }
}

// The allies and enemies strip: the background under it is kept the first time and put back
// before every redraw, so flags that went away leave nothing behind.
void TSingleSelectionWindow::RedrawTeamFlags() {
  if (!OptionsPanelExists() || !playerSetup) return;
  Bitmap16* screen = heroWindowManager && heroWindowManager->screen ? heroWindowManager->screen.get() : nullptr;
  if (screen) {
    // The first call with a screen must come before any flag is painted on the strip, because what
    // is copied then is put back on every later call.
    if (!teamStripSave) {
      teamStripSave = std::make_unique<Bitmap16>(TEAM_STRIP_WIDTH, TEAM_STRIP_HEIGHT);
      screen->BlitToBitmap(TEAM_STRIP_X, TEAM_STRIP_Y, TEAM_STRIP_WIDTH, TEAM_STRIP_HEIGHT, *teamStripSave, 0, 0, 0);
    } else {
      teamStripSave->BlitToBitmap(0, 0, TEAM_STRIP_WIDTH, TEAM_STRIP_HEIGHT, *screen, TEAM_STRIP_X, TEAM_STRIP_Y, 0);
    }
  }
  // All sixteen flags are hidden first, so a team that has shrunk leaves no flag on from the last
  // time.
  for (int i = 0; i < 8; ++i) {
    SetControlFlags(SEL_ALLY_FLAG_FIRST + i, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
    SetControlFlags(SEL_ENEMY_FLAG_FIRST + i, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  }
  std::vector<int> allies, enemies;
  playerSetup->ComputeTeamFlags(allies, enemies);
  auto show = [this](int firstId, const std::vector<int>& colours) {
    // Flags fill up from the first id and stop at eight, which keeps the ally flags from running
    // past their own ids.
    for (size_t k = 0; k < colours.size() && k < 8; ++k) {
      int id = firstId + static_cast<int>(k);
      SetControlFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, true);  // commands reach active controls only
      // The frame is the colour number: for allies 2 and 5, the first two ally flags show frames 2
      // and 5.
      SendEvent(EVENT_COMMAND, CMD_SET_FRAME, id, colours[k]);
    }
  };
  show(SEL_ALLY_FLAG_FIRST, allies);
  show(SEL_ENEMY_FLAG_FIRST, enemies);
  // One range covers both groups, which relies on the ally ids coming before the enemy ids.
  Redraw(false, SEL_ALLY_FLAG_FIRST, SEL_ENEMY_FLAG_FIRST + 7);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(TEAM_STRIP_X, TEAM_STRIP_Y, TEAM_STRIP_WIDTH, TEAM_STRIP_HEIGHT);
}

// The short form redraws only the list's own controls, plus the name field when saving. The rows
// are not among them, because DrawList paints their contents afterwards in both forms.
void TSingleSelectionWindow::RedrawList(bool whole) {
  if (whole) {
    Redraw(false, -ALL_IDS, ALL_IDS);
  } else {
    Redraw(false, SEL_LIST_PANEL, SEL_LIST_PANEL);
    Redraw(false, SEL_TITLE, SEL_TITLE);
    Redraw(false, SEL_SIZE_FILTER_FIRST, SEL_SIZE_FILTER_FIRST + 4);
    Redraw(false, SEL_SORT_FIRST, SEL_SORT_FIRST + 4);
    Redraw(false, SEL_LIST_SLIDER, SEL_LIST_SLIDER);
    if (saveMode) {
      Redraw(false, SEL_NAME_STRIP, SEL_NAME_STRIP);
      Redraw(false, SEL_SAVE_NAME, SEL_SAVE_NAME);
    }
  }
  DrawList();
}

// This and ShowMessage call the functions in frontEndHooks without a check, so those must be set
// before the window asks or tells anything.
bool TSingleSelectionWindow::AskYesNo(const std::string& text) { return frontEndHooks.askOkCancel(text.c_str()); }

void TSingleSelectionWindow::ShowMessage(const std::string& text) { frontEndHooks.showMessage(text.c_str()); }
