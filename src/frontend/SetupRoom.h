// SetupRoom: the network side of the scenario selection window, which is the set-up room of a
// network game. The host is authoritative: it sends every joining guest its list of games
// (HeaderSender, at most 5 entries a pass and a pass every 75 ms or more per guest; scenarios
// as file references that the guest resolves in its own MAPS folder when the file time agrees,
// saved games and unresolved scenarios as whole entries), asks for confirmation, resends what
// was missed and then sends the state of the room: size filter, list position, set-up block,
// the shown panel and the difficulty as replayed presses, and the player table. Guests take
// the host's choices and ask the host for the ones only the host decides.
//
// The room keeps no window of its own: the selection window owns one room, hands it every
// message (DispatchSetupMsg) and runs its header pump on every event; what must be shown goes
// through SetupRoomView. Tests run several rooms in one process, each with its own list, table
// and session. Every message has passed the session's catalogue (sizes, senders of host-only
// types); the room checks each index, count, colour and string it uses. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioListEntry.h"
#include "net/NetMsg.h"
#include "net/PtrArray.h"

class Game;
class ScenarioList;

constexpr int HEADER_PUMP_INTERVAL_MS = 75;
constexpr int HEADERS_PER_PASS = 5;
// A guest takes at most this many entries from a host (the host's scan lists no more).
constexpr int MAX_SETUP_LIST_ENTRIES = 5000;
constexpr size_t SETUP_VERSION_SIZE = 20;
constexpr size_t SETUP_FORMAT_SIZE = 80;
constexpr size_t GAME_FILE_NAME_SIZE = 64;
constexpr size_t GAME_FILE_NAME_MAX = 60;

// General text lines of the room.
constexpr int TEXT_SETUP_NO_COLOUR = 525;
constexpr int TEXT_SETUP_JOINED = 526;      // "%s" the name
constexpr int TEXT_SETUP_LEFT = 527;        // "%s" the name
constexpr int TEXT_SETUP_NEW_HOST = 529;    // "%s" the name
constexpr int TEXT_SETUP_CHAT = 532;        // the chat button's caption while the chat is shown
constexpr int TEXT_SETUP_INFO = 533;        // ... while the game information is shown
constexpr int TEXT_SETUP_START_WAIT = 534;
constexpr int TEXT_SETUP_PING = 67;         // "%d" milliseconds
constexpr int TEXT_SETUP_VERSION = 666;     // two "%s": the joiner's and the host's version
constexpr int TEXT_BECAME_HOST = 471;
constexpr int TEXT_SESSION_LOST = 329;

// One guest that is receiving the host's list.
struct HeaderSender {
  uint32_t id = 0;             // the guest's network id
  uint32_t next = 0;           // next list index to send
  PtrArray<int32_t> requested; // indexes the guest asked for again
  uint32_t lastSend = 0;       // clock of the last pass (0 at creation)
  bool done = false;           // confirmed; deleted at the next pass
};

// What the room needs of the window. Every call does nothing by default.
class SetupRoomView {
 public:
  virtual ~SetupRoomView() = default;
  // The window drawn again, then the list.
  virtual void RedrawRoom() {}
  // The chat view shows the log's last lines; the name columns are rebuilt.
  virtual void RefreshChat() {}
  virtual void RebuildNameColumns() {}
  virtual void ShowChatView(bool /*show*/) {}
  // A guest's window after a change of host: list and options hidden, the chat shown.
  virtual void ShowGuestWaiting() {}
  // This machine hosts now: its own list read and shown, the host's controls enabled.
  virtual void ShowHostControls() {}
  // A press of the host replayed here.
  virtual void ReplayPress(int /*id*/) {}
  virtual void ShowMessage(const std::string& /*text*/) {}
  // The option row of a colour drawn again.
  virtual void RedrawRow(int /*colour*/) {}
  virtual void SetHandicapText(int /*colour*/, int /*handicap*/) {}
  virtual void SetTurnDuration(int /*index*/) {}
  virtual bool OptionsShown() const { return false; }
  virtual bool ListShown() const { return false; }
  // The guests' wait at the start, until the host's next message (null when it never came).
  virtual NetMsgPtr RunStartWait(uint32_t /*hostId*/) { return nullptr; }
  // The game as the host sends it, loaded here; false when it could not be.
  virtual bool ReceiveGame(const NetMsg& /*announcement*/) { return false; }
  // Leaves the session (a refused joiner, a guest without a colour).
  virtual void LeaveSession() {}
  // Ends the program after showing the general text line.
  virtual void EndProgram(int /*line*/) {}
};

class SetupRoom {
 public:
  SetupRoom(Game& game, ScenarioList& list, PlayerSetup& setup, SetupRoomView* view);
  ~SetupRoom();
  SetupRoom(const SetupRoom&) = delete;
  SetupRoom& operator=(const SetupRoom&) = delete;

  // True when no network game runs, else whether this machine hosts the session.
  static bool IsHost();
  // The host closes its session to newcomers while it starts the game, and opens it again
  // when the start failed.
  static void CloseToNewcomers(bool closed);
  // One message: handled and freed. True when the window must end (with Cancel when `close`
  // was set, else the game starts).
  bool DispatchSetupMsg(NetMsgPtr msg, bool& close);
  // The host's side of the list transfer, run on every event.
  void PumpHeaders(uint32_t now);

  // The guest's first message: its id, name and version, to all.
  void AnnounceJoin(const std::string& name);

  // Host side.
  void AddHeaderSender(uint32_t id);
  void QueueHeaderRequest(uint32_t id, int32_t index);
  void CompleteHeaderSender(uint32_t id);
  void RemoveHeaderSender(uint32_t id);
  void TakeOverAsHost();
  void SendHeroChoices();
  void SendPlayerTable(uint32_t to);
  // The host's messages when its own choices change.
  void SendGameSetup();
  void SendControl(int id);
  void SendListSort(int column, int descending);
  void SendListFilter(int size);
  void SendListSelect(int selected, int scrollTop);
  void SendStartOption(int colour, int town);
  void SendSlot(int colour, int heroChoice);
  void SendSlotRequest(int step);
  void SendOption(int colour, int bonus);

  // Guest side.
  void OnHeaderCount(const NetMsg& msg);
  void OnGameFileMsg(const NetMsg& msg);
  bool RequestMissingHeaders(uint32_t hostId);
  void OnSetupNewHost(const NetMsg& msg);

  // Both.
  void OnNewPlayerMsg(const NetMsg& msg);
  void OnPlayerTable(const NetMsg& msg);
  void ShowPingReply(uint32_t id, const std::string& text);

  // The name a record of the table has, or "" when no record holds the id.
  std::string NameOf(uint32_t id) const;
  // The two name columns of the chat panel: records 1-4 and 5-8, each "%s\n".
  void NameColumns(std::string& left, std::string& right) const;

  Game& game;
  ScenarioList& list;
  PlayerSetup& setup;
  std::array<std::unique_ptr<HeaderSender>, MAX_SETUP_PLAYERS> headerSenders;
  bool headersPending = false;  // a guest is receiving the list
  bool chatPanelShown = false;
  std::string productVersion;

 private:
  void SendHeaderEntry(HeaderSender& sender, int32_t index, bool whole);
  void ResendRequestedHeaders(HeaderSender& sender);
  void RequestConfirmation(HeaderSender& sender);
  void OnHeadersComplete();
  void OnGameHeader(const NetMsg& msg);
  void OnGameSetup(const NetMsg& msg);
  void OnListSelect(const NetMsg& msg);
  void OnPlayerDropped(const NetMsg& msg);
  bool OnGameTransmitStart(const NetMsg& msg, bool& close);
  bool OnIncompatibleVersion(const NetMsg& msg, bool& close);
  void OnSlotRequest(const NetMsg& msg);
  void SetHeroChoice(int colour, int choice);
  // The colour's record: the person holding it, else its colour record; null outside 0-7.
  SetupPlayerSlot* ColourRecord(int colour);
  // A free colour for a joiner: one that nobody holds, a human may play and (load mode) was not
  // defeated; -1 when none.
  int FreeColourForJoiner() const;

  SetupRoomView defaultView_;
  SetupRoomView* view_;
};

// The list entry a guest holds until the host's entry arrives.
ScenarioListEntry BlankScenarioListEntry();
// The set-up block of a blank entry.
GameSetup BlankGameSetup();
// Compares two dotted version texts number by number ("1.10" is above "1.9"); a part that is
// not a number compares as text without regard to case. <0, 0 or >0.
int CompareVersions(const std::string& a, const std::string& b);
// The host's test of a joiner's version.
bool VersionRejected(const std::string& own, const std::string& joiner);
// The refused joiner's text: the host's format when it holds exactly two plain "%s" and no other
// conversion, else the local line 666; both filled with the joiner's and the host's version.
std::string IncompatibleVersionText(const std::string& format, const std::string& localFormat,
                                    const std::string& ownVersion, const std::string& hostVersion);

// Builds PlayerTableMsg (1039): both record arrays.
NetMsg BuildPlayerTableMsg(const std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS>& people,
                           const std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS>& colours);
