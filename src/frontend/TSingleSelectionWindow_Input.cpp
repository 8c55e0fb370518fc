// The selection window's keys and buttons: the modal run, the list keys, the save name's Enter,
// the buttons and the rows, and the right-click help of the window's own areas. A press that
// closes the window is rewritten into the window manager's close command with the result id.
#include "frontend/TSingleSelectionWindow.h"

#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TSlider.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/InfoPopups.h"
#include "frontend/SetupRoom.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "world/Game.h"

namespace {

// Placeholder until a branch that closes the window supplies the real result id.
constexpr int NO_RESULT = -1;

}  // namespace

int TSingleSelectionWindow::Run() {
  // The turn-duration thumb starts at its end; showing the options puts it on the choice.
  if (turnSlider) turnSlider->SetPosition(TURN_DURATION_NO_LIMIT);
  // Events that belong to no window are passed over as unused. The second callback repaints
  // details and rows through DrawList and consumes nothing.
  return heroWindowManager->RunModalWithRefresh(
      this, [this](InputEvent& event) { return event.window ? HandleEvent(event) : EVENT_UNUSED; },
      [this](InputEvent&) {
        DrawList();
        return EVENT_UNUSED;
      },
      false);
}

// The base dialog sees the event first, then the set-up room, then the window's own keys and
// commands. Closing means storing the result id and turning the event into a close command.
int TSingleSelectionWindow::HandleEvent(InputEvent& event) {
  if (loadMode && list->noSavedGames && !noSavedGamesTold) {
    // Set before the message is shown, so entering this function again meanwhile would not show it
    // twice.
    noSavedGamesTold = true;
    ShowMessage(GeneralText(TEXT_NO_SAVED_GAMES));
    EnableControl(SEL_MAIN_BUTTON, false);
    Redraw(false, -ALL_IDS, ALL_IDS);
    DrawList();
  }
  // Only save mode goes through TStandardDialog; the other modes call TDialog directly. An event
  // answered here reaches neither the room nor the switch below.
  const int answer = saveMode ? TStandardDialog::HandleEvent(event) : TDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;

  bool close = false;
  int result = NO_RESULT;
  // The set-up room: the header pump and at most one message, which may end the window.
  if (!saveMode && RunSetupRoom(result)) {
    if (heroWindowManager) heroWindowManager->resultId = result;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, result, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  }
  switch (event.type) {
    case EVENT_MOUSE_MOVE:
      HoverColourFlag(event.x, event.y);
      break;
    case EVENT_KEY_DOWN:
      switch (event.subtype) {
        case SCAN_ENTER:
          // A refused name leaves the window open, and Enter does nothing in the other modes.
          if (saveMode && AcceptSaveName()) {
            close = true;
            result = SEL_MAIN_BUTTON;
          }
          break;
        case SCAN_UP:
          if (!saveMode && listShown) list->SelectPrevious();
          break;
        case SCAN_DOWN:
          if (!saveMode && listShown) list->SelectNext();
          break;
        case SCAN_PAGE_UP:
          if (listShown) list->PageUp();
          break;
        case SCAN_PAGE_DOWN:
          if (listShown) list->PageDown();
          break;
        case SCAN_DELETE:
          // Deleting works in save mode, and in load mode only outside a network game; in new-game
          // mode the key is ignored.
          if ((loadMode || saveMode) && (!networkGameFlag || saveMode)) list->DeleteSelectedSave();
          break;
        default:
          break;
      }
      break;
    case EVENT_COMMAND:
      if (event.subtype == CMD_RELEASED) {
        OnControlReleased(event.item, &close);
        result = closeResult;
      }
      break;
    default:
      break;
  }
  // Without a close, commands count as used whether or not a branch handled them, while keys and
  // mouse moves stay unused.
  if (!close) return event.type == EVENT_COMMAND ? EVENT_USED : EVENT_UNUSED;
  if (heroWindowManager) heroWindowManager->resultId = result;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, result, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

// Shared by Enter and the main button. A missing field counts as an empty name, and
// ConfirmSaveName decides whether the window may close.
bool TSingleSelectionWindow::AcceptSaveName() {
  const std::string typed = saveNameField ? saveNameField->Text() : std::string();
  if (!list->ConfirmSaveName(typed)) return false;
  if (mouseManager) mouseManager->SetCursor(1, CURSOR_SET_ADVENTURE);
  return true;
}

void TSingleSelectionWindow::OnControlReleased(int id, bool* close) {
  // Preset to the pressed control, so a closing main button yields 183 and a double click on row 2
  // yields 141. Back replaces it below.
  closeResult = id;
  MirrorPress(id);
  if (id == SEL_CHAT_TOGGLE) {
    // Asks for the opposite of what the room shows now; without a room the chat counts as hidden.
    ShowChatPanel(!(room && room->chatPanelShown), true);
  } else if (id >= SEL_DIFFICULTY_FIRST && id < SEL_DIFFICULTY_FIRST + 5) {
    // The id's offset is the difficulty, so 107 gives 2. The game set-up and selectedDifficulty
    // are kept equal.
    game->setup.difficulty = static_cast<uint8_t>(id - SEL_DIFFICULTY_FIRST);
    selectedDifficulty = id - SEL_DIFFICULTY_FIRST;
    ShowDifficulty(selectedDifficulty);
    Redraw(false, -ALL_IDS, ALL_IDS);
    DrawList();
  } else if (id == SEL_SHOW_LIST) {
    ShowListPanel();
    Redraw(false, -ALL_IDS, ALL_IDS);
    DrawList();
  } else if (id == SEL_SHOW_OPTIONS) {
    ToggleOptionsPanel();
    Redraw(false, -ALL_IDS, ALL_IDS);
    DrawList();
  } else if (id >= SEL_SIZE_FILTER_FIRST && id < SEL_SIZE_FILTER_FIRST + 5) {
    // Id 136 picks index 2, size 108; id 138 picks 0, which stands for all sizes.
    list->FilterBySize(SELECTION_SIZE_FILTERS[id - SEL_SIZE_FILTER_FIRST]);
  } else if (id >= SEL_ROW_FIRST && id < SEL_ROW_FIRST + listRowCount) {
    OnRowClicked(id - SEL_ROW_FIRST);
    *close = closeRequested_;
    // The request is used up here, so a later single click cannot close the window.
    closeRequested_ = false;
  } else if (id == SEL_MAIN_BUTTON) {
    *close = saveMode ? AcceptSaveName() : StartGame();
  } else if (id == SEL_BACK) {
    closeResult = SELECTION_CANCELLED;
    // Leaving save mode drops the base name. The network session is left only from the other
    // modes, since in save mode the game is still running.
    if (saveMode) saveBaseName.clear();
    if (!saveMode && Multiplayer()) LeaveNetworkSession();
    *close = true;
  } else if (id >= SEL_SORT_FIRST && id < SEL_SORT_FIRST + 5) {
    list->SortByButton(id - SEL_SORT_FIRST);
  } else if (optionsShown && HandleOptionButton(*playerSetup, id)) {
    Redraw(false, -ALL_IDS, ALL_IDS);
    DrawList();
  }
}

// In save mode a click selects at once, with no double-click timing. In the other modes a second
// click within the time limit tries to start or load.
void TSingleSelectionWindow::OnRowClicked(int row) {
  const int position = list->scrollTop + row;
  if (saveMode) {
    list->SelectEntry(position, true);
    return;
  }
  // Rows below the last entry are ignored before the click time is touched, so they never form
  // half of a double click.
  if (position >= list->entryCount) return;
  const uint32_t now = platform::TimeGetTime();
  // The limit is exclusive: 399 ms after the last click counts as double, 400 ms as a new single
  // click.
  if (now - list->lastClickTime < SELECTION_DOUBLE_CLICK_MS) {
    closeRequested_ = StartGame();
    return;
  }
  // Recorded before the guest check below, so a guest's second click still reaches StartGame
  // although a guest cannot change the selection.
  list->lastClickTime = now;
  if (!list->EntryAt(position)) return;
  if (networkGameFlag && !IsHost()) return;
  list->SelectEntry(position, true);
}

bool TSingleSelectionWindow::PickByName(const std::string& name) {
  // A network guest may not choose, except in save mode, where the list holds the player's own
  // file names.
  if (!list || (networkGameFlag && !IsHost() && !saveMode)) return false;
  // The search moves the selection itself; the selection is then made as a press makes it.
  const int before = list->selected;
  if (!list->FindEntryByName(name)) return false;
  const int position = list->selected;
  // Put back so that SelectEntry starts from the old selection instead of finding the new one
  // already in place.
  list->selected = before;
  list->SelectEntry(position, true);
  return true;
}

void TSingleSelectionWindow::ScrollListTo(int position) { list->ScrollTo(position); }

bool TSingleSelectionWindow::ShowHelpPopup(int id) {
  // Reports the list rows as handled without a pop-up, which keeps TDialog's help from running for
  // them.
  if (id >= SEL_ROW_FIRST && id < SEL_ROW_FIRST + listRowCount) return true;
  // Covers 300 to 323 in one test, because the hero, town and bonus ids follow each other in
  // blocks of eight.
  if (id >= SEL_HERO_HELP_FIRST && id < SEL_BONUS_HELP_FIRST + 8) return ShowRowHelp(id);
  if (id == SEL_TEAMS_AREA) {
    TTeamsPopup popup(*game);
    popup.Setup();
    ShowInfoPopup(popup);
    return true;
  }
  return TDialog::ShowHelpPopup(id);
}
