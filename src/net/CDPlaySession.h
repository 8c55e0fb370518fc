// CDPlaySession: the network game's session. It is the session service (CDPlayLobby, CDPlay)
// with what the game adds: it sends the game's messages (stamping the sender, compressing the
// body when that makes it smaller, retrying a failed send), drains the service into an incoming
// queue from which the screens take the next message, inflated and checked against the message
// catalogue, answers the session's own messages (ping, removal), turns the service's system
// messages into local messages on the queue (a player dropped, this machine became the host,
// the session was lost), and keeps the head of the listener chain (NetMsgHook.h).
//
// While a network game runs there is one session, `networkSession`; the game sends through
// SendNetMsg and SendNetMsgToId and receives through its hooks or ReceiveNetMsg, which do
// nothing outside a network game. Whether a network game runs is the world's networkGameFlag.
// Tests may run a session over another transport. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "engine/core/GzipBuffer.h"
#include "net/CDPlayLobby.h"
#include "net/NetMsg.h"
#include "net/Transport.h"
#include "world/TurnNetwork.h"  // networkGameFlag, NET_ALL_PLAYERS

extern bool lobbyLaunched;     // a lobby launched the program to play one network game
extern bool lobbyGamePending;  // a lobby-launched game is being set up
extern uint32_t localNetworkId;  // network id of this machine's player; 0 when none
// localTurnFlag (world/TurnNetwork.h): the adventure map's news are broadcast only while it is set.
extern char localNetworkName[24];  // its name, at most 20 characters
extern uint32_t lastKeepAliveTime;  // when the keep-alive was last sent or armed; 0 outside local turns
extern bool localTurnBegun;         // this machine has begun its turn
extern int32_t turnOwner;           // the human player whose turn the network game is in, -1 none
extern int32_t ConnectionType;      // the kind of the current game; CONNECTION_NONE after leaving

enum : int32_t {
  CONNECTION_NONE = 0,
  CONNECTION_IPX = 1,
  CONNECTION_TCPIP = 2,
  CONNECTION_HOTSEAT = 3,
  CONNECTION_SERIAL = 4,
  CONNECTION_MODEM = 5,
};

class NetMsgHook;

class CDPlaySession : public CDPlayLobby {
 public:
  static constexpr int SEND_ATTEMPTS = 6;           // attempts in a series before the player is asked
  static constexpr int RETRY_DELAY_MS = 200;        // between attempts
  static constexpr int RETRY_BOX_TIME_OUT_MS = 15000;
  static constexpr int COMPRESSION_LEVEL = 6;
  static constexpr uint32_t KEEP_ALIVE_MS = 600000;  // a long local turn says it is alive this often

  // A session over its own service.
  CDPlaySession() : transport_(*this) {}
  // A session whose sends go through another transport (tests).
  explicit CDPlaySession(Transport& transport) : transport_(transport) {}
  ~CDPlaySession() override;
  CDPlaySession(const CDPlaySession&) = delete;
  CDPlaySession& operator=(const CDPlaySession&) = delete;

  // SendNetMsg and SendNetMsgToId without the network-game test (the caller holds the session).
  bool SendToPlayer(NetMsg& msg, int playerIndex, bool compress, bool guaranteed);
  bool SendToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed);
  // A copy with the body compressed (zlib level 6 into trunc(size x 1.2) + 12 bytes), or null
  // when zlib fails or the copy would not be smaller. The session's compressor serves every
  // message.
  NetMsgPtr Compress(const NetMsg& msg);
  // Sends the block, up to 6 attempts 200 ms apart (the window keeps working meanwhile); after
  // every 6 failures the player chooses between 6 more (OK) and leaving the program (Cancel, or
  // no answer in 15 s). A player the network reports gone is dropped from the session and a
  // PlayerDroppedMsg queued: true, as if delivered. A call the network refuses as a bad argument
  // is logged and answered false.
  bool SendWithRetry(const NetMsg& msg, uint32_t id, bool guaranteed);

  // A block as it arrived from the wire: checked against the catalogue and queued (a copy of its
  // `size` bytes); a block that fails is refused, logged once per sender and type, and not
  // queued. False when refused.
  bool QueueReceived(std::span<const uint8_t> block);
  // A local event message (sender index -1), queued as it is.
  void QueueLocal(NetMsg msg);
  // Queues PlayerDroppedMsg for a player that left: sender index -1, the id in the header's
  // sender id and in the body.
  void QueueDropped(uint32_t id);
  // The next message for the screens, inflated and with its body checked; null outside a
  // network game, when nothing waits, or when the next message was refused (it is dropped and
  // logged once per sender and type).
  NetMsgPtr GetNextMsg();
  size_t QueuedCount() const { return incoming_.size(); }
  // A battle's message (a combat action, the end of the tactics phase) that a screen took off
  // the queue while no battle ran here, such as the defender's notice of the attack before his
  // battle opens: kept, in arrival order, for the battle, which takes the kept ones first.
  void KeepForBattle(NetMsgPtr msg) { keptForBattle_.push_back(std::move(msg)); }
  NetMsgPtr TakeKeptForBattle();
  // What a battle left unread belongs to no later battle.
  void ForgetKeptForBattle() { keptForBattle_.clear(); }

  // Drains the service into the queue: messages from this machine's own id or from id 0 are
  // dropped; the session's own messages are answered here; a block whose header names another
  // sender than the link it came by is refused. True when it ended with nothing more to read.
  bool PumpReceive();
  // Answers the session's own messages (ping, ping reply, removal); true when it did.
  bool HandleInternalMsg(const NetMsg& msg);

  // The head of the listener chain. Setting a head hands it the old head's hold flag and held
  // message; UnlinkMessageHook leaves no head.
  void SetMessageHook(NetMsgHook* hook);
  NetMsgHook* GetMessageHook() const { return messageHook_; }
  void UnlinkMessageHook() { messageHook_ = nullptr; }
  // Forgets another player and drops its link, through the session's transport.
  void DropPlayer(uint32_t id) { transport_.DestroyPlayer(id); }
  // Another player removed this machine from the game: PumpNetwork leaves and ends the program.
  bool Removed() const { return removed_; }

  // The network id of the session's host, when known: host-only messages from any other id are
  // refused. 0: not checked (tests over another transport).
  uint32_t hostId = 0;
  // The network id of the session's host as far as this machine knows; 0 when it cannot say
  // (a session over another transport without `hostId`).
  uint32_t SessionHostId() const { return CurrentHostId(); }

  // The sender of the saved game being received, who may also remove a silent player; 0: none.
  uint32_t transferSenderId = 0;

 protected:
  bool OnSessionLost() override;
  bool OnHost() override;
  bool OnCreatePlayer(uint32_t) override { return true; }
  bool OnDestroyPlayer(uint32_t id, int playerType) override;

 private:
  struct Queued {
    NetMsgPtr msg;
    bool fromWire = false;  // checked against the catalogue before a screen sees it
  };
  // Logs why a block was refused, once per sender id and type, for the first few hundred pairs.
  static constexpr size_t MAX_LOGGED_REFUSALS = 512;
  void LogRefusal(int32_t senderId, int32_t type, const std::string& why);

  // The host's id as the service knows it (0 over another transport).
  uint32_t CurrentHostId() const;
  // A block from a player `from`: refused when its header names another sender; the session's
  // own types are answered here, the rest queued.
  void Accept(uint32_t from, std::span<const uint8_t> block);
  void QueueEvent(int32_t type);

  Transport& transport_;
  NetMsgHook* messageHook_ = nullptr;
  bool removed_ = false;
  std::vector<uint8_t> receiveBuffer_;
  std::deque<Queued> incoming_;
  std::deque<NetMsgPtr> keptForBattle_;
  std::set<std::pair<int32_t, int32_t>> refusalsLogged_;  // sender id, type
  ZlibCompressor compressor_{COMPRESSION_LEVEL};           // every compressed message's
};

// The session while a network game runs; null otherwise.
extern CDPlaySession* networkSession;

// Sends to a player index (NET_ALL_PLAYERS: every other player) with explicit compression and
// delivery. False, sending nothing, outside a network game or for an index that is neither a
// player nor NET_ALL_PLAYERS; true, sending nothing, to a player without a network id (an
// empty, local or computer slot). The message's sender index and id are stamped.
bool SendNetMsg(NetMsg& msg, int playerIndex, bool compress, bool guaranteed);
// The same to a network id (DPID_ALLPLAYERS: every other player).
bool SendNetMsgToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed);
// The adventure map's broadcast: to every other player, plain and guaranteed, only while a
// network game runs and this machine holds the turn (localTurnFlag); false, sending nothing,
// otherwise.
bool BroadcastNetMsg(NetMsg& msg);
// The next incoming message (the caller owns it), or null.
NetMsgPtr ReceiveNetMsg();
// The battle's messages: the next one kept for it (CDPlaySession::KeepForBattle), else the next
// incoming message; null when neither waits.
NetMsgPtr ReceiveBattleMsg();
// Keeps a battle's message for the next battle here; dropped outside a network game.
void KeepBattleMsg(NetMsgPtr msg);
// Forgets what a battle left unread.
void ForgetKeptBattleMsgs();

// The listeners' common default for the kinds a screen does not handle itself: NewHostMsg is
// held while the listener's hold flag is set and otherwise repeats the drop recovery's decision
// here (OnNewHost, PlayerDrop.h); SessionLostMsg shows general text 329 and ends the program. Returns the message for the caller to drop, or null when the listener keeps it.
NetMsgPtr HandleNewHost(NetMsgHook& listener, NetMsgPtr msg);

// Whether the head of the session's listeners holds a message back for the screen below an
// open dialog.
bool ListenerHoldsMessage();

class SessionLink;
// The session's answers to the run loop and the message box (engine/loop/SessionLink.h).
SessionLink& NetworkSessionLink();

// Creates the session object when there is none; false when its service cannot start.
bool CreateNetworkSession();
// Begins a network game as the named player: the local identity is cleared and the name kept
// (and saved as the network name); the network copies of earlier games are deleted; the
// network game flag is set. The caller creates the player.
bool BeginNetworkSession(int role, const std::string& playerName);
// Clears the chat log and the connection type; in a network game also leaves the session.
void LeaveNetworkSession();
// Every 60 ms: the keep-alive of a long local human turn, then the session drained into its
// queue; nothing outside a network game or after the game's end.
void PumpNetwork();
// Readies the session for the current ConnectionType (TCP/IP, at the address); other kinds
// cannot be built here and end the program with the session error box.
bool ConnectByType(const std::string& address);
// True when a lobby (here: the command line) launched the program; otherwise the session
// object is not kept.
bool RegisterWithLobby();
// Hosts or joins the lobby's session and creates this machine's player; false on failure.
bool ConnectLobbySession();
