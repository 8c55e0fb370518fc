// The selection window as the set-up room of a network game: the chat panel and its controls,
// the room's view onto the window, the hooks by which the list and the option rows tell the
// other machines, the message handling on every event, and a guest's reception of the game.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextButton.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/SetupRoom.h"
#include "frontend/TSingleSelectionWindow.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/GameTransfer.h"
#include "net/NetMessages.h"
#include "net/NetWaitDialogs.h"
#include "net/TChatInput.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "engine/loop/ExitPath.h"
#include "world/Game.h"
#include "world/NewDay.h"
#include "world/TurnSequence.h"
#include "world/TurnNetwork.h"

namespace {

// Joins the selection window to a network set-up room. OpenSetupRoom makes the view and the
// SetupRoom, adds the chat widgets hidden, and starts a host with its own list or a guest waiting
// for headers. From then on RunSetupRoom takes at most one message per call and hands it to the
// room, which acts on the window through WindowRoomView. In the other direction the Send hooks and
// MirrorPress pass local changes to the room, some of them on the host only, and do nothing while
// room is null. ReceiveGame loads the transferred game and sets up the local player's view of it.
constexpr int CHAT_VIEW = 176;
constexpr int CHAT_ENTRY = 177;
constexpr int PLAYER_FRAME = 178;
constexpr int NAMES_LEFT = 330;
constexpr int NAMES_RIGHT = 331;
constexpr int CHAT_SLIDER = 275;
constexpr int CHAT_ENTRY_LENGTH = 126;
// Used both when the log fills the view and when the slider is built, so the two stay in step.
constexpr int CHAT_SHOWN_LINES = 9;
constexpr int TEXT_PING_COMMAND = 73;
constexpr const char* SMALL_FONT = "smalfont.fnt";

// The room's chat line: a line equal to the ping command asks every machine for its answer.
class TSetupChatLine : public TChatInput {
 public:
  // The line keeps a reference, so it must not outlive the window.
  TSetupChatLine(TSingleSelectionWindow& window)
      : TChatInput(416, 257, 331, 18, CHAT_ENTRY_LENGTH, "", SMALL_FONT, 1, TEXT_ALIGN_LEFT, "ircentry.pcx",
                   CHAT_ENTRY, 0, 0, 4, 2),
        window_(window) {}

  // The ping command goes out as its own message and is not logged as chat. Other text enters the
  // local log behind the player's name, while the message to the other machines carries the text
  // alone.
  void SendText(const std::string& text, int) override {
    // The whole line must match, letter case aside; an extra word makes it ordinary chat.
    if (strcasecmp(text.c_str(), GeneralText(TEXT_PING_COMMAND)) == 0) {
      const uint32_t stamp = platform::TimeGetTime();
      // Noted before the message leaves, so that an answer finds the stamp already recorded.
      NotePingSent(stamp);
      // The clock value travels as a signed number: a stamp above 2147483647 goes out negative
      // with the same bits, and a cast back to uint32_t restores it.
      NetMsg ping = EncodeNetMsg(Int32NetMsg<MSG_SETUP_PING>{static_cast<int32_t>(stamp)});
      SendNetMsgToId(ping, DPID_ALLPLAYERS, false, false);
      return;
    }
    // The typed text is an argument and not the format, so a percent sign in it is shown as typed.
    chatLog.Add("%s: %s", localNetworkName, text.c_str());
    NetMsg msg = EncodeNetMsg(ChatMsg{text});
    SendNetMsgToId(msg, DPID_ALLPLAYERS, false, false);
    if (window_.roomView) window_.roomView->RefreshChat();
  }

 private:
  TSingleSelectionWindow& window_;
};

// SetupRoom's way back into the window: the room calls these overrides to change widgets, panels
// and the game loaded. The window owns the view through roomView, and the view holds only a
// reference to the window.
class WindowRoomView : public SetupRoomView {
 public:
  explicit WindowRoomView(TSingleSelectionWindow& w) : w_(w) {}

  void RedrawRoom() override {
    // The widgets come first: DrawList paints straight onto the screen, and a later redraw of the
    // widgets would cover it.
    w_.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
    w_.DrawList();
  }
  // The view shows the log up to its view line; the slider has a position for each line held
  // and stands on the view line.
  void RefreshChat() override {
    auto* view = dynamic_cast<TTextWidget*>(w_.FindWidget(CHAT_VIEW));
    if (!view) return;
    chatLog.Show(view, false, CHAT_SHOWN_LINES);
    auto* slider = dynamic_cast<TSlider*>(w_.FindWidget(CHAT_SLIDER));
    if (slider) {
      slider->SetCount(std::max(1, chatLog.Count()));
      // A negative shown index stands for the end of the log: with 12 lines held the slider goes
      // to position 11.
      slider->SetPosition(chatLog.ShownIndex() < 0 ? chatLog.Count() - 1 : chatLog.ShownIndex());
    }
    // Painted at once only while the chat panel is up; otherwise the text would land on whatever
    // the window shows in its place.
    if (w_.room && w_.room->chatPanelShown && heroWindowManager) {
      for (TWidget* shown : {static_cast<TWidget*>(view), static_cast<TWidget*>(slider)}) {
        if (!shown) continue;
        shown->Draw();
        heroWindowManager->UpdateScreenRect(w_.x + shown->x, w_.y + shown->y, shown->width, shown->height);
      }
    }
  }
  void RebuildNameColumns() override {
    // The view is made before the room, so room can still be null here.
    if (!w_.room) return;
    std::string left, right;
    w_.room->NameColumns(left, right);
    w_.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, NAMES_LEFT, reinterpret_cast<intptr_t>(left.c_str()));
    w_.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, NAMES_RIGHT, reinterpret_cast<intptr_t>(right.c_str()));
  }
  void ShowChatView(bool show) override {
    w_.SendEvent(EVENT_COMMAND, show ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, CHAT_VIEW, WIDGET_ACTIVE | WIDGET_VISIBLE);
  }
  // Closes whichever panel is open before the chat comes up. Nothing is redrawn here, so the
  // caller has to do it.
  void ShowGuestWaiting() override {
    if (w_.listShown) w_.HideListPanel();
    if (w_.optionsShown) w_.HideOptionsPanel();
    w_.ShowChatPanel(true, false);
  }
  // Prepares the window for a machine that is now the host. ShowListPanel is a toggle, so
  // listShown is cleared to make it open the panel, and listRequested is cleared so that it reads
  // this machine's own folder. It also enables the list controls by IsHost(), which must therefore
  // already be true.
  void ShowHostControls() override {
    w_.listRequested = false;
    w_.listShown = false;
    w_.noSavedGamesTold = false;
    if (w_.playerSetup) w_.playerSetup->kind = TABLE_NETWORK_HOST;
    w_.ShowListPanel();
    for (int id : std::initializer_list<int>{SEL_SHOW_LIST, SEL_SHOW_OPTIONS, SEL_DIFFICULTY_FIRST, SEL_DIFFICULTY_FIRST + 1,
                   SEL_DIFFICULTY_FIRST + 2, SEL_DIFFICULTY_FIRST + 3, SEL_DIFFICULTY_FIRST + 4, SEL_MAIN_BUTTON}) {
      w_.SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, id, WIDGET_ACTIVE | WIDGET_VISIBLE);
      if (TWidget* widget = w_.FindWidget(id)) widget->SetEnabled(true);
    }
    // Has to follow the loop above, which enables the main button in every case.
    if (w_.loadMode && w_.list->noSavedGames)
      if (TWidget* main = w_.FindWidget(SEL_MAIN_BUTTON)) main->SetEnabled(false);
    // ShowListPanel sizes its slider before it reads the folder, so the range is set again from
    // the new list.
    if (w_.listSlider) w_.listSlider->SetCount(std::max(1, w_.list->entryCount - listRowCount + 1));
  }
  // Runs a mirrored press through the handler of a local click. The close flag is dropped, so a
  // replayed press cannot close the window by it.
  void ReplayPress(int id) override {
    bool close = false;
    w_.OnControlReleased(id, &close);
  }
  void ShowMessage(const std::string& text) override { w_.ShowMessage(text); }
  // The row number is not used: a change in one row redraws the whole room.
  void RedrawRow(int) override { RedrawRoom(); }
  void SetHandicapText(int colour, int handicap) override {
    w_.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, 203 + colour, reinterpret_cast<intptr_t>(ArrayTextLine(205 + handicap).c_str()));
  }
  void SetTurnDuration(int index) override {
    w_.turnDurationIndex = index;
    if (w_.turnSlider) w_.turnSlider->SetPosition(index);
  }
  bool OptionsShown() const override { return w_.optionsShown; }
  bool ListShown() const override { return w_.listShown; }
  NetMsgPtr RunStartWait(uint32_t hostId) override { return RunStartWaitDialog(hostId); }
  bool ReceiveGame(const NetMsg& announcement) override { return w_.ReceiveGame(announcement); }
  void LeaveSession() override { LeaveNetworkSession(); }
  void EndProgram(int line) override {
    // The message has to come before the shutdown, while the window can still show it.
    w_.ShowMessage(GeneralText(line));
    ShutdownAndExit(nullptr);
  }

 private:
  TSingleSelectionWindow& w_;
};

}  // namespace

// The view comes before the room, which receives only a raw pointer to it. The widgets must be
// added before the host and guest branches, because ShowChatPanel finds them by id.
void TSingleSelectionWindow::OpenSetupRoom() {
  roomView = std::make_unique<WindowRoomView>(*this);
  room = std::make_unique<SetupRoom>(*game, *list, *playerSetup, roomView.get());
  room->productVersion = productVersion;
  auto hide = [](TWidget* widget) { widget->flags &= static_cast<uint16_t>(~(WIDGET_ACTIVE | WIDGET_VISIBLE)); };
  TWidget* added[] = {
      Own(new TTextWidget(417, 108, 313, 149, "", SMALL_FONT, 1, CHAT_VIEW, TEXT_ALIGN_LEFT, 0)),
      Own(new TSetupChatLine(*this)),
      Own(new TPicture(412, 282, 340, 114, PLAYER_FRAME, "CHATPLUG.pcx", 0)),
      Own(new TTextWidget(424, 290, 156, 100, "", SMALL_FONT, 1, NAMES_LEFT, TEXT_ALIGN_LEFT, 0)),
      Own(new TTextWidget(588, 290, 156, 100, "", SMALL_FONT, 1, NAMES_RIGHT, TEXT_ALIGN_LEFT, 0)),
      // The chat's scroll bar: one position per line of the log, moving it scrolls the view.
      Own(new TSlider(731, 108, 16, 147, CHAT_SLIDER, 1,
                      [this](int position, TWindow*) {
                        // roomView is used without a check, since it is made before the slider.
                        chatLog.ScrollTo(position);
                        roomView->RefreshChat();
                      },
                      true, CHAT_SHOWN_LINES, false)),
  };
  for (TWidget* widget : added) {
    hide(widget);
    AddWidget(widget, -1);
  }
  // An index outside the player table becomes 0; ReceiveGame later takes the viewing player from
  // it.
  if (localPlayerIndex < 0 || localPlayerIndex >= MAX_PLAYERS) localPlayerIndex = 0;
  playerSetup->localId = static_cast<int32_t>(localNetworkId);
  playerSetup->AddSetupPlayer(static_cast<int32_t>(localNetworkId), localNetworkName);
  if (IsHost()) {
    list->BuildList();
    // The list was read here and not by ShowListPanel, which would otherwise read the folder again
    // when it first opens.
    listRequested = true;
    playerSetup->AssignDefaultColours();
    ShowChatPanel(false, false);
  } else {
    // A guest waits for the host's list; its own folder is not read.
    list->listLoaded = false;
    // Set although nothing was read, which is what keeps ShowListPanel from calling BuildList on a
    // guest. With listLoaded false, DrawList also leaves out the option rows.
    listRequested = true;
    // Set before the announcement, so the room is already waiting when the answers come.
    room->headersPending = true;
    ShowChatPanel(true, false);
    room->AnnounceJoin(localNetworkName);
  }
}

// Swaps the chat group with the info heading, which gets the opposite flags. With redraw false the
// flags change but the room is not redrawn, for callers that draw later.
void TSingleSelectionWindow::ShowChatPanel(bool chat, bool redraw) {
  if (!room) return;
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, SEL_CHAT_TOGGLE, reinterpret_cast<intptr_t>(GeneralText(chat ? TEXT_SETUP_CHAT : TEXT_SETUP_INFO)));
  SetControlFlags(SEL_INFO_HEADING, WIDGET_ACTIVE | WIDGET_VISIBLE, !chat);
  for (int id : {PLAYER_FRAME, CHAT_ENTRY, CHAT_SLIDER, CHAT_VIEW, NAMES_LEFT, NAMES_RIGHT})
    SetControlFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, chat);
  // RefreshChat and DrawList read this flag, so it must be set before the redraw below.
  room->chatPanelShown = chat;
  if (chat) {
    roomView->RebuildNameColumns();
    SetFocus(CHAT_ENTRY);
  } else {
    // Takes the focus off the chat line, so that typing does not go to a hidden control.
    SetFocus(-1);
  }
  if (redraw) roomView->RedrawRoom();
}

// Returns false while the window should go on, leaving result untouched. True ends it:
// SELECTION_CANCELLED if the room raised close, otherwise SEL_MAIN_BUTTON, as if the main button
// had been pressed.
bool TSingleSelectionWindow::RunSetupRoom(int& result) {
  if (!room) return false;
  // Runs on every call, also when no message waits, so that the headers keep moving.
  room->PumpHeaders(platform::TimeGetTime());
  NetMsgPtr msg = ReceiveNetMsg();
  if (!msg) return false;
  bool close = false;
  if (!room->DispatchSetupMsg(std::move(msg), close)) return false;
  result = close ? SELECTION_CANCELLED : SEL_MAIN_BUTTON;
  return true;
}

// Transfer, load and local copy must all succeed. On failure the bar is taken down and the window
// redrawn; on success the bar stays up for the caller.
bool TSingleSelectionWindow::ReceiveGame(const NetMsg& announcement) {
  ShowLoadingBar();
  currentPlayerIndex = announcement.SenderIndex();
  if (currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) currentPlayerIndex = 0;
  ApplyPlayerTable(false);
  bool ok = ReceiveSavedGame(announcement, false);
  if (ok) {
    // The transfer delivered the week's and month's events; the load keeps them.
    const int32_t events[4] = {weekThemeKind, weekThemeArgument, monthThemeKind, monthThemeArgument};
    std::string error;
    ok = game->LoadGame(settings.networkReceivedCopyName, false, &error);
    weekThemeKind = events[0];
    weekThemeArgument = events[1];
    monthThemeKind = events[2];
    monthThemeArgument = events[3];
    if (!ok) std::fprintf(stderr, "Network: the received game does not load: %s\n", error.c_str());
  }
  // Reached only after a good load; a failed save counts as a failed reception too.
  if (ok) ok = game->SaveGame("orig.dat", false, false, false, true);
  if (!ok) {
    HideLoadingBar();
    Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
    DrawList();
    return false;
  }
  viewingPlayerIndex = localPlayerIndex;
  // One bit for each player: index 3 gives 8. The mask keeps the shift within the eight bits.
  viewingPlayerBit = static_cast<uint8_t>(1u << (localPlayerIndex & 7));
  // A setting above TURN_DURATION_NO_LIMIT is held to it before the table lookup. The table gives
  // minutes and the timer is set with 60000 for each: 4 minutes become 240000.
  const int index = std::min<int>(game->setup.frontEndSetting, TURN_DURATION_NO_LIMIT);
  turnTimer.SetLength(static_cast<uint32_t>(turnDurationMinutes[static_cast<size_t>(index)]) * 60000u);
  return true;
}

// ---- The list's and the option rows' messages ----

bool TSingleSelectionWindow::IsNetworkGuest() const { return room && !IsHost(); }
bool TSingleSelectionWindow::IsNetworkHost() const { return room && IsHost(); }
// A filled slot in headerSenders counts as a transfer still running.
bool TSingleSelectionWindow::HeadersBeingSent() const {
  if (!room) return false;
  for (const auto& sender : room->headerSenders)
    if (sender) return true;
  return false;
}
void TSingleSelectionWindow::SendListSort(int column, int descending) {
  // ShowListPanel already disables the sort buttons for a guest; this check also holds when the
  // hook is reached another way.
  if (room && IsHost()) room->SendListSort(column, descending);
}
void TSingleSelectionWindow::SendListFilter(int size) {
  if (room && IsHost()) room->SendListFilter(size);
}
void TSingleSelectionWindow::SendListSelect(int selected, int scrollTop) {
  if (room && IsHost()) room->SendListSelect(selected, scrollTop);
}
void TSingleSelectionWindow::SendPlayerTable() {
  if (room && IsHost()) room->SendPlayerTable(DPID_ALLPLAYERS);
}
// Sent by host and guest alike, unlike the hooks that test IsHost().
void TSingleSelectionWindow::SendPlayerStartOption(int colour, int town) {
  if (room) room->SendStartOption(colour, town);
}
void TSingleSelectionWindow::SendPlayerSlot(int colour, int heroChoice) {
  if (room && IsHost()) room->SendSlot(colour, heroChoice);
}
// The colour is dropped: the request carries only the step.
void TSingleSelectionWindow::SendPlayerSlotRequest(int, int step) {
  if (room) room->SendSlotRequest(step);
}
void TSingleSelectionWindow::SendPlayerOption(int colour, int bonus) {
  if (room) room->SendOption(colour, bonus);
}

// Passes on five difficulty buttons, the two panel buttons and eight handicap buttons; other ids
// are ignored. Sorting, filtering and selecting in the list have hooks of their own.
void TSingleSelectionWindow::MirrorPress(int id) {
  if (!room || !IsHost()) return;
  if ((id >= SEL_DIFFICULTY_FIRST && id < SEL_DIFFICULTY_FIRST + 5) || id == SEL_SHOW_LIST || id == SEL_SHOW_OPTIONS ||
      (id >= ID_HANDICAP && id < ID_HANDICAP + 8))
    room->SendControl(id);
}
