// Sending and receiving under the session. Every send goes through SendWithRetry, the one place
// that calls the transport. The incoming queue takes blocks in two steps: the header and the
// catalogue's size rules when a block arrives (so the queue never holds a block it cannot
// inflate safely), and the inflation and the body's own checks when a screen takes it. A block
// refused at either step changes nothing; its refusal is logged once per sender and type, so a
// peer that keeps sending junk cannot flood the log.
#include "net/CDPlaySession.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/FormatString.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Settings.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/SessionLink.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "net/NetMsgHook.h"
#include "net/PlayerDrop.h"
#include "net/SessionHooks.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/MapFile.h"

bool lobbyLaunched = false;
bool lobbyGamePending = false;
uint32_t localNetworkId = 0;
char localNetworkName[24] = {};
// Zero means the keep-alive clock is stopped; PumpNetwork starts it when a local human's turn
// comes and stops it otherwise.
uint32_t lastKeepAliveTime = 0;
bool localTurnBegun = false;
int32_t turnOwner = -1;
int32_t ConnectionType = CONNECTION_NONE;
CDPlaySession* networkSession = nullptr;

namespace {

constexpr int TEXT_SEND_FAILED = 82;
constexpr int TEXT_PING_ANSWERED = 67;
constexpr int TEXT_CONNECTION_GONE = 329;

// The session CreateNetworkSession made; a session a test installs is not deleted by leaving.
std::unique_ptr<CDPlaySession> ownedSession;
// Set by the first ConnectErrorBox call; later calls then return without a second box.
bool connectErrorShown = false;

class NetSessionLink : public SessionLink {
 public:
  bool NetworkGame() override { return networkGameFlag; }
  // Polls the hook first, so a message still waiting can become the held one. True needs both a
  // successful poll and a message that is held afterwards.
  bool PollHeldMessage() override {
    NetMsgHook* head = networkSession ? networkSession->GetMessageHook() : nullptr;
    if (!head) return false;
    bool got = false;
    head->Poll(true, got);
    return got && head->GetHeldMsg() != nullptr;
  }
};

void NetLog(const std::string& text) { std::fprintf(stderr, "Network: %s\n", text.c_str()); }

// Fills in the sender: this machine's player and network id.
void Stamp(NetMsg& msg) {
  msg.SetField(NET_MSG_SENDER_INDEX, localPlayerIndex);
  msg.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(localNetworkId));
}

// The plain block of a compressed one, or null when its body does not inflate to exactly the
// announced size.
NetMsgPtr Inflate(const NetMsg& packed, std::string& why) {
  std::vector<uint8_t> body;
  // The announced size counts the header, which travels uncompressed, so only the remainder is
  // expected from the inflater. The subtraction relies on CheckWireHeader having passed the block
  // first.
  const size_t bodySize = static_cast<size_t>(packed.UncompressedSize() - NET_MSG_HEADER_SIZE);
  if (!ZlibInflateExact(packed.Body(), bodySize, body)) {
    why = "the body does not inflate to " + std::to_string(bodySize) + " bytes";
    return nullptr;
  }
  auto plain = std::make_unique<NetMsg>();
  plain->block.assign(packed.block.begin(), packed.block.begin() + NET_MSG_HEADER_SIZE);
  plain->block.insert(plain->block.end(), body.begin(), body.end());
  // The copied header still carries the packed size; from here on it gives the size of the
  // inflated block, header included.
  plain->SetField(NET_MSG_SIZE, static_cast<int32_t>(plain->block.size()));
  return plain;
}

}  // namespace

SessionLink& NetworkSessionLink() {
  static NetSessionLink link;
  return link;
}

// Looks at the held message without polling for one, unlike PollHeldMessage, so it changes
// nothing.
bool ListenerHoldsMessage() {
  const NetMsgHook* head = networkSession ? networkSession->GetMessageHook() : nullptr;
  return head && head->GetHeldMsg() != nullptr;
}

CDPlaySession::~CDPlaySession() { messageHook_ = nullptr; }

void CDPlaySession::SetMessageHook(NetMsgHook* hook) {
  // The new hook takes over from the old one while messageHook_ still points to the old one.
  // Setting the same hook again, or null, skips this step.
  if (hook && messageHook_ && hook != messageHook_) hook->TakeOver(messageHook_);
  messageHook_ = hook;
}

uint32_t CDPlaySession::CurrentHostId() const {
  // A nonzero hostId wins. Otherwise the session service's own host id counts only when this
  // object is its own transport; with a separate transport the host is unknown and the answer is
  // 0.
  if (hostId != 0) return hostId;
  return &transport_ == static_cast<const Transport*>(this) ? HostId() : 0;
}

bool CDPlaySession::SendToPlayer(NetMsg& msg, int playerIndex, bool compress, bool guaranteed) {
  uint32_t id = DPID_ALLPLAYERS;
  if (playerIndex != NET_ALL_PLAYERS) {
    if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) {
      NetLog("no player " + std::to_string(playerIndex) + " to send to");
      return false;
    }
    id = game ? static_cast<uint32_t>(game->players[static_cast<size_t>(playerIndex)].networkId) : 0;
    // A slot without a network id counts as sent, so a caller can address any player slot without
    // first asking whether it is remote. Without a game the id is 0 as well.
    if (id == 0) return true;  // nobody at another machine plays there
  }
  return SendToId(msg, id, compress, guaranteed);
}

bool CDPlaySession::SendToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed) {
  // The stamp goes into the caller's own message, and before compression, because Compress copies
  // the header as it stands.
  Stamp(msg);
  NetMsgPtr packed = compress ? Compress(msg) : nullptr;
  // Compress gives null when packing fails or saves nothing; the plain block then goes out
  // instead, so asking for compression cannot make a send fail.
  return SendWithRetry(packed ? *packed : msg, id, guaranteed);
}

NetMsgPtr CDPlaySession::Compress(const NetMsg& msg) {
  const size_t size = msg.block.size();
  // Room for data that grows when packed: a block of 100 bytes gets 100 * 1.2 + 12 = 132, less the
  // header, which is not compressed.
  const size_t capacity = static_cast<size_t>(static_cast<double>(size) * 1.2) + 12;
  std::vector<uint8_t> body;
  if (!compressor_.CompressBounded(msg.Body(), capacity - NET_MSG_HEADER_SIZE, body)) return nullptr;
  // Packing must save at least one byte overall: for a block of 100 bytes, a packed total of 99 is
  // kept and one of 100 is dropped.
  if (body.size() + NET_MSG_HEADER_SIZE >= size) return nullptr;
  auto packed = std::make_unique<NetMsg>();
  packed->block.assign(msg.block.begin(), msg.block.begin() + NET_MSG_HEADER_SIZE);
  packed->block.insert(packed->block.end(), body.begin(), body.end());
  packed->SetField(NET_MSG_SIZE, static_cast<int32_t>(packed->block.size()));
  // The full plain size, header included; Inflate takes the header off again to learn how long the
  // body must be.
  packed->SetField(NET_MSG_UNCOMPRESSED_SIZE, static_cast<int32_t>(size));
  return packed;
}

// Returns true when the block went out or its receiver is gone, false for a bad argument or when
// the program is ending. A plain failure is tried SEND_ATTEMPTS times, then the user is asked, and
// a yes starts a new round. The call can therefore block for as long as the user keeps answering
// yes.
bool CDPlaySession::SendWithRetry(const NetMsg& msg, uint32_t id, bool guaranteed) {
  for (;;) {
    for (int attempt = 1; attempt <= SEND_ATTEMPTS; ++attempt) {
      const Transport::SendResult result = transport_.Send(localNetworkId, id, guaranteed, msg.block);
      switch (result) {
        case Transport::SEND_OK:
          return true;
        case Transport::SEND_PLAYER_GONE:
          // DestroyPlayer drops the link without a player-left message, so the drop has to be
          // queued here or the game would not learn of it. The send then counts as done, as there
          // is nobody left to retry for.
          transport_.DestroyPlayer(id);
          QueueDropped(id);
          return true;
        case Transport::SEND_BAD_ARGUMENT:
          NetLog("message " + std::to_string(msg.Type()) + " to " + std::to_string(id) + " not sent: " +
                 SendResultText(result));
          return false;
        // Leaves the switch, not the loop: control goes on to the log line and the delay before
        // the next attempt.
        case Transport::SEND_FAILED:
          break;
      }
      NetLog("message " + std::to_string(msg.Type()) + " to " + std::to_string(id) + ": " + SendResultText(result) +
             " (attempt " + std::to_string(attempt) + ")");
      // No delay after the last attempt, since the message box follows at once.
      if (attempt < SEND_ATTEMPTS) WaitFor(RETRY_DELAY_MS);
    }
    ShowTimedMessageBox(GeneralText(TEXT_SEND_FAILED), MESSAGE_BOX_STYLE_YES_NO, RETRY_BOX_TIME_OUT_MS, -1, -1,
                        COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, COMPONENT_NONE, 0);
    // Anything but a yes ends the program, including a missing window manager.
    if (!heroWindowManager || heroWindowManager->resultId != MESSAGE_BOX_YES) {
      ShutdownAndExit(nullptr);
      return false;  // only when the exit path is already running
    }
  }
}

bool CDPlaySession::QueueReceived(std::span<const uint8_t> block) {
  NetMsg header;  // sender and type for the log; zeros for a block shorter than a header
  if (block.size() >= static_cast<size_t>(NET_MSG_HEADER_SIZE))
    header.block.assign(block.begin(), block.begin() + NET_MSG_HEADER_SIZE);
  std::string why;
  // This check must come before the copy below, which takes header.Size() bytes from the block and
  // trusts that number to lie within it.
  if (!CheckWireHeader(block, CurrentHostId(), why)) {
    LogRefusal(header.SenderId(), header.Type(), why);
    return false;
  }
  auto msg = std::make_unique<NetMsg>();
  msg->block.assign(block.begin(), block.begin() + header.Size());
  // The true marks the block as coming from the wire, which makes GetNextMsg inflate it and check
  // its body.
  incoming_.push_back({std::move(msg), true});
  return true;
}

// Messages made on this machine share the queue with received ones, so they keep their place in
// the order, but GetNextMsg hands them out without inflating or checking them.
void CDPlaySession::QueueLocal(NetMsg msg) {
  incoming_.push_back({std::make_unique<NetMsg>(std::move(msg)), false});
}

void CDPlaySession::QueueDropped(uint32_t id) {
  NetMsg dropped = EncodeNetMsg(PlayerDroppedMsg{static_cast<int32_t>(id)});
  // The sender id becomes the lost player's, not this machine's. The message joins the end of the
  // queue, so blocks that player sent earlier are taken first.
  dropped.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(id));
  QueueLocal(std::move(dropped));
}

// Null means either that nothing waits or that the front block was refused. A refused block has
// already left the queue, so the next call goes on with the one behind it.
NetMsgPtr CDPlaySession::GetNextMsg() {
  if (!networkGameFlag || incoming_.empty()) return nullptr;
  Queued next = std::move(incoming_.front());
  incoming_.pop_front();
  if (!next.fromWire) return std::move(next.msg);
  NetMsgPtr msg = std::move(next.msg);
  std::string why;
  if (msg->IsCompressed()) {
    NetMsgPtr plain = Inflate(*msg, why);
    if (!plain) {
      LogRefusal(msg->SenderId(), msg->Type(), why);
      return nullptr;
    }
    msg = std::move(plain);
  }
  // The body is checked in its plain form, so this has to follow the inflation.
  if (!CheckWireBody(*msg, why)) {
    LogRefusal(msg->SenderId(), msg->Type(), why);
    return nullptr;
  }
  return msg;
}

void CDPlaySession::LogRefusal(int32_t senderId, int32_t type, const std::string& why) {
  // A peer forging sender ids could otherwise make the set grow without end.
  if (refusalsLogged_.size() >= MAX_LOGGED_REFUSALS) return;
  // The insert fails when this sender and type were logged before. Once the set is full, new pairs
  // go unlogged too, but their blocks are still refused.
  if (!refusalsLogged_.insert({senderId, type}).second) return;
  NetLog("refused a message of type " + std::to_string(type) + " from " + std::to_string(static_cast<uint32_t>(senderId)) +
         ": " + why);
}

bool SendNetMsg(NetMsg& msg, int playerIndex, bool compress, bool guaranteed) {
  if (!networkGameFlag || !networkSession) return false;
  return networkSession->SendToPlayer(msg, playerIndex, compress, guaranteed);
}

bool SendNetMsgToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed) {
  if (!networkGameFlag || !networkSession) return false;
  return networkSession->SendToId(msg, id, compress, guaranteed);
}

bool BroadcastNetMsg(NetMsg& msg) {
  // Outside the local turn nothing is sent and the answer is false; a broadcast goes out
  // uncompressed and guaranteed.
  if (!localTurnFlag) return false;
  return SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
}

NetMsgPtr ReceiveNetMsg() { return networkSession ? networkSession->GetNextMsg() : nullptr; }

NetMsgPtr CDPlaySession::TakeKeptForBattle() {
  if (keptForBattle_.empty()) return nullptr;
  NetMsgPtr msg = std::move(keptForBattle_.front());
  keptForBattle_.pop_front();
  return msg;
}

NetMsgPtr ReceiveBattleMsg() {
  if (!networkSession) return nullptr;
  // Messages set aside earlier come before anything still in the queue, so they are handled ahead
  // of later arrivals.
  if (NetMsgPtr kept = networkSession->TakeKeptForBattle()) return kept;
  return networkSession->GetNextMsg();
}

void KeepBattleMsg(NetMsgPtr msg) {
  if (networkSession && msg) networkSession->KeepForBattle(std::move(msg));
}

void ForgetKeptBattleMsgs() {
  if (networkSession) networkSession->ForgetKeptForBattle();
}

// Accepts blocks until none waits or this machine is removed from the session. Returns false only
// when receiving itself failed, which is logged.
bool CDPlaySession::PumpReceive() {
  uint32_t from = 0;
  uint32_t to = 0;
  while (!removed_ && ReceiveOne(from, to, receiveBuffer_)) {
    // System messages, with sender 0, were already handed to their slots inside ReceiveOne, and
    // this machine's own blocks need no handling.
    if (from == 0 || from == localNetworkId) continue;
    Accept(from, receiveBuffer_);
  }
  // ReceiveOne also returns false when it has simply run dry, so the result code separates that
  // normal end from a failure.
  if (removed_ || lastResult == DPERR_NOMESSAGES) return true;
  NetLog("receiving failed: " + GetErrorText(lastResult));
  return false;
}

void CDPlaySession::Accept(uint32_t from, std::span<const uint8_t> block) {
  NetMsg header;
  if (block.size() >= static_cast<size_t>(NET_MSG_HEADER_SIZE)) {
    header.block.assign(block.begin(), block.begin() + NET_MSG_HEADER_SIZE);
    // The id of the link the block came by is the one that counts: a block from player 7 whose
    // header names player 5 is refused and logged under 7. A block too short for a header skips
    // this test and falls to the header check.
    if (static_cast<uint32_t>(header.SenderId()) != from) {
      LogRefusal(static_cast<int32_t>(from), header.Type(),
                 "it names player " + std::to_string(static_cast<uint32_t>(header.SenderId())) + " as its sender");
      return;
    }
  }
  const NetMsgTypeInfo* info = FindNetMsgType(header.Type());
  // Game messages and unknown types go to the queue, which makes its own header check.
  // Session-internal ones are checked in full and handled at once, without waiting for a screen to
  // take them.
  if (!info || !info->sessionInternal) {
    QueueReceived(block);
    return;
  }
  std::string why;
  if (!CheckWireHeader(block, CurrentHostId(), why)) {
    LogRefusal(static_cast<int32_t>(from), header.Type(), why);
    return;
  }
  auto msg = std::make_unique<NetMsg>();
  msg->block.assign(block.begin(), block.begin() + header.Size());
  if (msg->IsCompressed()) msg = Inflate(*msg, why);
  // Inflate returns null on failure with the reason in why, so the null test must come before the
  // body check.
  if (!msg || !CheckWireBody(*msg, why)) {
    LogRefusal(static_cast<int32_t>(from), header.Type(), why);
    return;
  }
  HandleInternalMsg(*msg);
}

// True means the type belongs here, even when the message was malformed or refused; false is left
// for types this method does not handle.
bool CDPlaySession::HandleInternalMsg(const NetMsg& msg) {
  switch (msg.Type()) {
    case MSG_PING: {
      PingMsg ping;
      if (!DecodeNetMsg(msg, ping)) return true;
      NetMsg reply = EncodeNetMsg(PingReplyMsg{ping.value});
      Stamp(reply);
      // The answer goes back unguaranteed, straight to the sender whose id Accept compared with
      // the link.
      SendWithRetry(reply, static_cast<uint32_t>(msg.SenderId()), false);
      return true;
    }
    case MSG_PING_REPLY: {
      PingReplyMsg reply;
      const int index = msg.SenderIndex();
      // The index comes out of the message, so it must be checked before it selects a player's
      // name below.
      if (!DecodeNetMsg(msg, reply) || index < 0 || index >= MAX_PLAYERS) return true;
      int32_t roundTrip = 0;
      if (!PingAnswerTime(static_cast<uint32_t>(reply.value), platform::TimeGetTime(), roundTrip)) {
        LogRefusal(msg.SenderId(), msg.Type(), "an answer to a ping this machine did not send");
        return true;
      }
      const std::string text = FormatText(GeneralText(TEXT_PING_ANSWERED), roundTrip);
      // The text is passed as an argument, not as the format, so a percent sign in it stays
      // literal.
      chatLog.Add("%s: %s", game ? game->players[static_cast<size_t>(index)].name : "", text.c_str());
      return true;
    }
    case MSG_REMOVE_PLAYER: {
      RemovePlayerMsg removal;
      if (!DecodeNetMsg(msg, removal)) return true;
      // Only the host, or the machine whose saved game is being received, may remove a player.
      const uint32_t sender = static_cast<uint32_t>(msg.SenderId());
      // With host 5 and no transfer running (transferSenderId 0), a removal from 7 is refused;
      // while 7 is sending the saved game, it is accepted. The test against 0 keeps an unset id
      // from matching.
      if (sender != CurrentHostId() && (transferSenderId == 0 || sender != transferSenderId)) {
        LogRefusal(msg.SenderId(), msg.Type(), "only the host may remove a player");
        return true;
      }
      if (static_cast<uint32_t>(removal.value) == localNetworkId) {
        removed_ = true;  // PumpNetwork leaves the session and ends the program
      } else {
        QueueDropped(static_cast<uint32_t>(removal.value));
      }
      return true;
    }
    default:
      return false;
  }
}

// Builds a message that is a header and nothing else, and queues it as a local one, so the screens
// learn of session changes in order with the received blocks.
void CDPlaySession::QueueEvent(int32_t type) {
  NetMsg event;
  event.InitHeader(type, NET_MSG_HEADER_SIZE);
  QueueLocal(std::move(event));
}

bool CDPlaySession::OnHost() {
  // Read before the base class sets isHost, so that MSG_NEW_HOST is queued only when this machine
  // becomes the host, not when it already was.
  const bool wasHost = isHost;
  CDPlay::OnHost();
  if (!wasHost) QueueEvent(MSG_NEW_HOST);
  return true;
}

bool CDPlaySession::OnSessionLost() {
  QueueEvent(MSG_SESSION_LOST);
  return true;
}

bool CDPlaySession::OnDestroyPlayer(uint32_t id, int playerType) {
  // Covers players the session service reports as gone. A drop found while sending brings no such
  // report, which is why SendWithRetry queues its own.
  if (playerType == 1) QueueDropped(id);
  return true;
}

namespace {

// The copies of an earlier network game must not be taken for this one's.
void DeleteNetworkCopies() {
  const char* names[] = {settings.networkReceivedCopyName, settings.networkSecondCopyName, settings.networkSentCopyName,
                         "diff.dat"};
  for (const char* name : names) {
    // An empty name would leave only the directory in the path. A copy that does not exist is no
    // error, as the result of the removal is ignored.
    if (!*name) continue;
    std::remove(platform::ResolveGamePath(std::string(".\\DATA\\") + name).c_str());
  }
}

void SetLocalName(const std::string& name) {
  // At most 20 bytes are kept and the buffer holds 24, so the terminator fits; a name of 25 bytes
  // loses its last five.
  std::snprintf(localNetworkName, sizeof localNetworkName, "%.20s", name.c_str());
  std::snprintf(settings.networkDefaultName, sizeof settings.networkDefaultName, "%.20s", localNetworkName);
}

// The map the front end started last becomes the set-up's map and its header the game's. A
// name too long for the set-up or a header that does not read changes nothing.
void TakeLastMapForSetup() {
  const std::string name = sessionHooks.lastMapPath();
  if (!game || name.empty()) return;
  // A name as long as the array is refused too, since one place must remain for the terminating
  // zero.
  if (name.size() >= game->setup.mapFileName.size()) {
    NetLog("the last map's name is too long for the set-up: " + name);
    return;
  }
  game->setup.mapFileName.fill('\0');
  std::copy(name.begin(), name.end(), game->setup.mapFileName.begin());
  MapHeaderInfo info;
  std::string error;
  if (ReadMapHeaderFromFile(name, info, &error) != 0) {
    NetLog("cannot read the header of " + name + ": " + error);
    return;
  }
  game->scenarioHeader = info.header;
}

// The session error box: the program ends with the service's last error.
bool ConnectErrorBox(int line) {
  if (connectErrorShown) return false;
  // Set before the exit starts, so a connection attempt made during the shutdown cannot open
  // another box. The function returns false in each case, which lets callers return its result
  // directly.
  connectErrorShown = true;
  const std::string error = networkSession ? CDPlay::GetErrorText(networkSession->lastResult) : "Initialization failed!";
  char text[256];
  std::snprintf(text, sizeof text, "DirectPlay Error:\n\n'%s'\n\n  File:'%s'\n Line# %d", error.c_str(), "Remote", line);
  ShutdownAndExit(text);
  return false;
}

}  // namespace

bool CreateNetworkSession() {
  // A session already in place, including one a test installed, is used as it is and Create is not
  // called again.
  if (networkSession) return true;
  ownedSession = std::make_unique<CDPlaySession>();
  networkSession = ownedSession.get();
  // The pointer stays set even when Create fails, which lets ConnectErrorBox read the reason from
  // lastResult.
  return networkSession->Create();
}

bool BeginNetworkSession(int /*role*/, const std::string& playerName) {
  localTurnBegun = false;
  sessionHooks.sessionBegun();
  localNetworkId = 0;
  // The name goes into the settings before they are saved. localNetworkId stays 0 until the caller
  // has created the player.
  SetLocalName(playerName);
  settings.Save();
  DeleteNetworkCopies();
  networkGameFlag = true;
  return true;
}

void LeaveNetworkSession() {
  ConnectionType = CONNECTION_NONE;
  chatLog.Clear();
  // A session this program made is freed here even when its start failed before the game
  // began: it must not outlive the list of live sessions, which goes with the program's end.
  if (ownedSession) {
    // The global pointer is cleared before the session closes, so code that runs during Close
    // finds no session to use. A different session installed in the meantime keeps its place.
    if (networkSession == ownedSession.get()) networkSession = nullptr;
    ownedSession->Close();
    ownedSession.reset();
  }
  if (!networkGameFlag) return;
  // An owned session is already gone by now, so this closes one installed from outside, without
  // freeing it.
  if (networkSession) networkSession->Close();
  localNetworkId = 0;
  localNetworkName[0] = '\0';
  networkGameFlag = false;
}

void PumpNetwork() {
  if (gameOver || !networkGameFlag || !networkSession) return;
  if (currentPlayer && currentPlayer->IsLocalHuman()) {
    // The unsigned difference survives the clock's wrap: from 0xFFFFFF00 to 0x00000100 it gives
    // 0x200, or 512 milliseconds.
    const uint32_t now = platform::TimeGetTime();
    if (lastKeepAliveTime == 0) {
      // Starting the clock sends nothing yet. A reading of 0 is stored as 1, because 0 stands for
      // a stopped clock.
      lastKeepAliveTime = now ? now : 1;
    } else if (now - lastKeepAliveTime > CDPlaySession::KEEP_ALIVE_MS) {
      lastKeepAliveTime = now;
      NetMsg keepAlive = EncodeNetMsg(KeepAliveMsg{});
      networkSession->SendToId(keepAlive, DPID_ALLPLAYERS, false, false);
    }
  } else {
    lastKeepAliveTime = 0;
  }
  networkSession->PumpReceive();
  // Tested again because PumpReceive can answer pings, and a send that is given up there starts
  // the program's exit.
  if (networkSession && networkSession->Removed()) {
    // Leaving first clears networkGameFlag, so a PumpNetwork call made while the box is open
    // returns at once.
    LeaveNetworkSession();
    ShowMessageBox(GeneralText(TEXT_CONNECTION_GONE), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0,
                   -1, 0, COMPONENT_NONE, 0);
    ShutdownAndExit(nullptr);
  }
}

bool ConnectByType(const std::string& address) {
  if (!CreateNetworkSession()) return ConnectErrorBox(1841);
  // The caller must have set ConnectionType beforehand; with any other type the program ends
  // through the error box.
  if (ConnectionType != CONNECTION_TCPIP) return ConnectErrorBox(1872);
  return networkSession->InitializeConnection(ConnectionRecord{"TCP/IP Connection", address});
}

bool RegisterWithLobby() {
  if (!CreateNetworkSession() || !networkSession) return false;
  networkSession->RegisterApplication();
  const bool launched = networkSession->IsLobbyLaunched();
  if (!launched && networkSession == ownedSession.get()) {
    // Without a lobby launch the session made for the question is given up again, the global
    // pointer first so that it does not dangle. An installed session stays.
    networkSession = nullptr;
    ownedSession.reset();
  }
  return launched;
}

bool ConnectLobbySession() {
  if (!networkSession) return false;
  TakeLastMapForSetup();
  std::unique_ptr<LobbySettings> lobby = networkSession->GetConnectionSettings();
  if (!lobby) return false;
  // A hosted session outlives its host and finds its dead players.
  if (lobby->createSession) lobby->sessionFlags |= DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE;
  // Connect fetches the settings afresh, so the copy with the added flags must be stored before it
  // runs.
  if (!networkSession->SetConnectionSettings(*lobby)) return false;
  if (!networkSession->Connect()) {
    NetLog("cannot reach the network game: " + CDPlay::GetErrorText(networkSession->lastResult));
    return false;
  }
  networkPlayerCount = 1;
  ConnectionType = CONNECTION_TCPIP;
  BeginNetworkSession(0, lobby->playerName);
  // Must follow BeginNetworkSession, which sets localNetworkId to 0 and fills in the shortened
  // name used here. An id of 0 means no player was made, and the result is false.
  localNetworkId = networkSession->CreatePlayer(localNetworkName);
  return localNetworkId != 0;
}

NetMsgPtr HandleNewHost(NetMsgHook& listener, NetMsgPtr msg) {
  if (!msg) return nullptr;
  if (msg->Type() == MSG_NEW_HOST) {
    // While the listener holds, the message is parked with it and the caller gets null; OnNewHost
    // does not run until the message comes through here again without the hold.
    if (listener.holdFlag) {
      listener.SetHeldMsg(std::move(msg));
      return nullptr;
    }
    OnNewHost();
    // The message is still passed on after OnNewHost, so the calling screen can react to the
    // change as well.
    return msg;
  }
  if (msg->Type() == MSG_SESSION_LOST) {
    // The session is left before the box opens, so nothing more is received or sent while the user
    // reads it.
    LeaveNetworkSession();
    ShowMessageBox(GeneralText(TEXT_CONNECTION_GONE), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0,
                   -1, 0, COMPONENT_NONE, 0);
    ShutdownAndExit(nullptr);
  }
  return msg;
}
