// TMultiplayerDialog: the multiplayer menu, between the front-end loop's multiplayer choice and
// the scenario selection window. The player types the name under which they will appear and
// picks how the machines meet: hot seat (several players at this machine, THotSeatNamesDialog)
// or TCP/IP, which opens a network connection at once and shows the games found on the local
// network, found again every interval (1000 ms). From the list the player hosts a new game (a
// game name and an optional password, TTwoFieldDialog), joins the selected one (asking for its
// password when it needs one), or searches a host by its address. IPX, modem, direct cable and
// the online service cannot be had on this platform: their buttons are drawn and stay disabled.
//
// The dialog ends with a hosted or joined session (ConnectionType 2, the network game flag set,
// this machine's player created), with the hot-seat choice (ConnectionType 3, the names in
// `hotSeatNames`), or with Cancel (result 30721, any session left). Main thread only; while it
// exists `currentMultiplayerDialog` points to it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/ui/TDialog.h"
#include "net/CDPlay.h"

class Sprite;
class TEditBox;
class TSlider;
class TTextWidget;

enum : int32_t {
  MULTIPLAYER_BACKGROUND = 100,
  MULTIPLAYER_ONLINE = 101,
  MULTIPLAYER_HOT_SEAT = 102,
  MULTIPLAYER_IPX = 103,
  MULTIPLAYER_TCPIP = 104,
  MULTIPLAYER_MODEM = 105,
  MULTIPLAYER_DIRECT = 106,
  MULTIPLAYER_HOST = 107,
  MULTIPLAYER_JOIN = 108,
  MULTIPLAYER_SEARCH = 109,
  MULTIPLAYER_ROW_FIRST = 110,  // 110..121: the click areas of the visible rows
  MULTIPLAYER_SLIDER = 122,
  MULTIPLAYER_STATUS = 123,
  MULTIPLAYER_CANCEL = 124,
  MULTIPLAYER_NAME = 125,
  MULTIPLAYER_ADDRESS = 126,       // created when this machine's address is known
  MULTIPLAYER_GAME_CAPTION = 127,
  MULTIPLAYER_HOST_CAPTION = 128,
  MULTIPLAYER_MAP = 129,
};

constexpr int MULTIPLAYER_VISIBLE_ROWS = 12;
constexpr uint32_t MULTIPLAYER_MAX_SESSIONS = 64;  // the list keeps no more
constexpr int MULTIPLAYER_NAME_LENGTH = 21;  // 20 characters
constexpr uint32_t MULTIPLAYER_TCPIP_INTERVAL_MS = 1000;
// The byte between the game name and the host's name in a session name.
constexpr char SESSION_NAME_SEPARATOR = '\xFA';

// The state of a session's row, and its frame in "muGstat.def".
enum SessionRowState : int { SESSION_ROW_CLOSED = 0, SESSION_ROW_OPEN = 1, SESSION_ROW_PASSWORD = 2 };

// General texts of the menu.
constexpr int TEXT_GAME_NAME_CAPTION = 41;
constexpr int TEXT_HOST_NAME_CAPTION = 42;
constexpr int TEXT_JOIN_FAILED = 456;
constexpr int TEXT_WRONG_PASSWORD = 458;
constexpr int TEXT_TCPIP_FAILED = 459;
constexpr int TEXT_OWN_ADDRESS = 460;
constexpr int TEXT_NOTHING_FOUND = 463;

// Closed (new players or joining disabled, or full), open, or open to a password.
SessionRowState RowStateOf(const SessionEntry& entry);
// The game name and the host's name of a session name (no separator: all game name).
std::pair<std::string, std::string> SplitSessionName(const std::string& name);
// The slider's positions for that many sessions: one per possible first row, at least one.
int SessionSliderPositions(int sessionCount);
// The flags of a session hosted over the connection type.
uint32_t HostSessionFlags(int connectionType);
// The address the list's search asks ("Network Search Address" in the settings file); empty for
// the whole local network.
std::string SearchAddressSetting();

class TMultiplayerDialog : public TDialog {
 public:
  TMultiplayerDialog();
  ~TMultiplayerDialog() override;

  int HandleEvent(InputEvent& event) override;
  int OnButtonClick(int id, bool* close) override;
  TTextWidget* GetStatusBar() override { return status_; }

  // The two views.
  void ShowConnectionTypes();
  void ShowSessionList();
  // Enables the buttons by the name and the list, and redraws (the rows are drawn here).
  void Refresh();
  void SessionListScrolled(int position);

  bool ChooseHotSeat();
  bool StartTcpIp();
  bool HostGame();
  bool JoinGame();
  bool SearchByAddress();

  // The name field holds at least one character.
  bool NameTestHolds() const;
  std::string PlayerName() const;
  const SessionEntry* SelectedSession() const;
  bool ListShown() const { return listView_; }

  // What the dialog asks of the network and of nested dialogs; tests replace them.
  // Begins a network game as the typed name and readies the connection (an address, or none);
  // reads the enumeration interval.
  virtual bool OpenConnection(int type, const std::string& address);
  // Fills the session list.
  virtual bool EnumerateSessions(uint32_t timeoutMs, uint32_t flags);
  // Hosts "game name, separator, network name" with the password (empty: none) and creates this
  // machine's player.
  virtual bool HostSession(const std::string& gameName, const std::string& password);
  // Joins the session and creates this machine's player; stops the periodic enumeration.
  virtual bool JoinSessionEntry(const SessionEntry& entry, const std::string& password);
  virtual void LeaveSession();
  virtual DpResult LastResult() const;
  // Runs a nested dialog modally; its result.
  virtual int RunDialog(TWindow& dialog);

  PtrArray<SessionEntry> sessions;
  int firstVisible = 0;
  int selected = 0;
  uint32_t enumerationTime = 0;  // the clock of the last periodic enumeration; 0: none runs
  uint32_t interval = MULTIPLAYER_TCPIP_INTERVAL_MS;
  bool lineChosen = false;       // a modem or cable line (never on this platform)

 private:
  void ShowControl(int id, bool show);
  void EnableControl(int id, bool enable);
  void StartListEnumeration();
  // Only sessions of this game stay in the list, and no more than it keeps.
  void KeepListedSessions();
  void SetSliderRange();
  // Back from a failed attempt: a modem or cable line returns to the connection types.
  void Back();
  void CloseWithCancel(bool* close);
  void CloseWithSuccess(bool* close);
  void DrawRows();
  void ShowMessage(int line);
  void CopyNameToSettings();

  TEditBox* name_ = nullptr;
  TSlider* slider_ = nullptr;
  TTextWidget* status_ = nullptr;
  Sprite* rowStates_ = nullptr;  // "muGstat.def"
  bool listView_ = false;
  bool typesView_ = false;
};

extern TMultiplayerDialog* currentMultiplayerDialog;

// Builds the menu, runs it and destroys it; false when it ended with Cancel.
bool RunMultiplayerMenu();
