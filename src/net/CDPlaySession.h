// CDPlaySession: the network game's session. It sends the game's messages over its transport
// (stamping the sender, compressing the body when that makes it smaller, retrying a failed
// send), and keeps the incoming queue from which the screens take the next message, inflated
// and checked against the message catalogue. While a network game runs there is one session,
// `networkSession`; the game sends through SendNetMsg and SendNetMsgToId and receives through
// ReceiveNetMsg, which do nothing outside a network game.
//
// Also here, until the session's connections are built: leaving the session, the network poll,
// the lobby test and its flags, and the session's answers to the run loop. Whether a network
// game runs is the world's networkGameFlag. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "net/NetMsg.h"
#include "net/Transport.h"
#include "world/TurnNetwork.h"  // networkGameFlag, NET_ALL_PLAYERS

extern bool lobbyLaunched;     // a lobby launched the program to play one network game
extern bool lobbyGamePending;  // a lobby-launched game is being set up
extern uint32_t localNetworkId;  // network id of this machine's player; 0 when none
// Set while this machine performs the current turn's actions and tells the other machines about
// them; the adventure map's news are broadcast only while it is set.
extern bool localTurnFlag;

class CDPlaySession {
 public:
  static constexpr int SEND_ATTEMPTS = 6;           // attempts in a series before the player is asked
  static constexpr int RETRY_DELAY_MS = 200;        // between attempts
  static constexpr int RETRY_BOX_TIME_OUT_MS = 15000;
  static constexpr int COMPRESSION_LEVEL = 6;

  explicit CDPlaySession(Transport& transport) : transport_(transport) {}
  CDPlaySession(const CDPlaySession&) = delete;
  CDPlaySession& operator=(const CDPlaySession&) = delete;

  // SendNetMsg and SendNetMsgToId without the network-game test (the caller holds the session).
  bool SendToPlayer(NetMsg& msg, int playerIndex, bool compress, bool guaranteed);
  bool SendToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed);
  // A copy with the body compressed (zlib level 6 into trunc(size x 1.2) + 12 bytes), or null
  // when zlib fails or the copy would not be smaller.
  static NetMsgPtr Compress(const NetMsg& msg);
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

  // The network id of the session's host, when known: host-only messages from any other id are
  // refused. 0: not checked.
  uint32_t hostId = 0;

 private:
  struct Queued {
    NetMsgPtr msg;
    bool fromWire = false;  // checked against the catalogue before a screen sees it
  };
  // Logs why a block was refused, once per sender id and type, for the first few hundred pairs.
  static constexpr size_t MAX_LOGGED_REFUSALS = 512;
  void LogRefusal(int32_t senderId, int32_t type, const std::string& why);

  Transport& transport_;
  std::deque<Queued> incoming_;
  std::set<std::pair<int32_t, int32_t>> refusalsLogged_;  // sender id, type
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

// Whether the head of the session's listeners holds a message back for the screen below an
// open dialog (never, until the listeners are built).
bool ListenerHoldsMessage();

class SessionLink;
// The session's answers to the run loop and the message box (engine/loop/SessionLink.h).
SessionLink& NetworkSessionLink();

// Clears the chat log and the connection type; in a network game also leaves the session.
void LeaveNetworkSession();
// Drains the session into its queue and sends the keep-alive when due; nothing outside a
// network game.
void PumpNetwork();
// True when a lobby launched the program (never, until network play is built).
bool RegisterWithLobby();
