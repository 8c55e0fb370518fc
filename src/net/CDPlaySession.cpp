// Sending and receiving under the session. Every send goes through SendWithRetry, the one place
// that calls the transport. The incoming queue takes blocks in two steps: the header and the
// catalogue's size rules when a block arrives (so the queue never holds a block it cannot
// inflate safely), and the inflation and the body's own checks when a screen takes it. A block
// refused at either step changes nothing; its refusal is logged once per sender and type, so a
// peer that keeps sending junk cannot flood the log.
#include "net/CDPlaySession.h"

#include <cstdio>

#include "engine/core/GzipBuffer.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/SessionLink.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "world/Game.h"

bool lobbyLaunched = false;
bool lobbyGamePending = false;
bool localTurnFlag = false;
uint32_t localNetworkId = 0;
CDPlaySession* networkSession = nullptr;

namespace {

constexpr int TEXT_SEND_FAILED = 82;

// Until the session's listener is built, nothing is ever held for the screen.
class NetSessionLink : public SessionLink {
 public:
  bool NetworkGame() override { return networkGameFlag; }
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
  const size_t bodySize = static_cast<size_t>(packed.UncompressedSize() - NET_MSG_HEADER_SIZE);
  if (!ZlibInflateExact(packed.Body(), bodySize, body)) {
    why = "the body does not inflate to " + std::to_string(bodySize) + " bytes";
    return nullptr;
  }
  auto plain = std::make_unique<NetMsg>();
  plain->block.assign(packed.block.begin(), packed.block.begin() + NET_MSG_HEADER_SIZE);
  plain->block.insert(plain->block.end(), body.begin(), body.end());
  plain->SetField(NET_MSG_SIZE, static_cast<int32_t>(plain->block.size()));
  return plain;
}

}  // namespace

SessionLink& NetworkSessionLink() {
  static NetSessionLink link;
  return link;
}

bool ListenerHoldsMessage() { return false; }

bool CDPlaySession::SendToPlayer(NetMsg& msg, int playerIndex, bool compress, bool guaranteed) {
  uint32_t id = DPID_ALLPLAYERS;
  if (playerIndex != NET_ALL_PLAYERS) {
    if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) {
      NetLog("no player " + std::to_string(playerIndex) + " to send to");
      return false;
    }
    id = game ? static_cast<uint32_t>(game->players[static_cast<size_t>(playerIndex)].networkId) : 0;
    if (id == 0) return true;  // nobody at another machine plays there
  }
  return SendToId(msg, id, compress, guaranteed);
}

bool CDPlaySession::SendToId(NetMsg& msg, uint32_t id, bool compress, bool guaranteed) {
  Stamp(msg);
  NetMsgPtr packed = compress ? Compress(msg) : nullptr;
  return SendWithRetry(packed ? *packed : msg, id, guaranteed);
}

NetMsgPtr CDPlaySession::Compress(const NetMsg& msg) {
  const size_t size = msg.block.size();
  const size_t capacity = static_cast<size_t>(static_cast<double>(size) * 1.2) + 12;
  std::vector<uint8_t> body;
  if (!ZlibCompressBounded(msg.Body(), COMPRESSION_LEVEL, capacity - NET_MSG_HEADER_SIZE, body)) return nullptr;
  if (body.size() + NET_MSG_HEADER_SIZE >= size) return nullptr;
  auto packed = std::make_unique<NetMsg>();
  packed->block.assign(msg.block.begin(), msg.block.begin() + NET_MSG_HEADER_SIZE);
  packed->block.insert(packed->block.end(), body.begin(), body.end());
  packed->SetField(NET_MSG_SIZE, static_cast<int32_t>(packed->block.size()));
  packed->SetField(NET_MSG_UNCOMPRESSED_SIZE, static_cast<int32_t>(size));
  return packed;
}

bool CDPlaySession::SendWithRetry(const NetMsg& msg, uint32_t id, bool guaranteed) {
  for (;;) {
    for (int attempt = 1; attempt <= SEND_ATTEMPTS; ++attempt) {
      const Transport::SendResult result = transport_.Send(localNetworkId, id, guaranteed, msg.block);
      switch (result) {
        case Transport::SEND_OK:
          return true;
        case Transport::SEND_PLAYER_GONE:
          transport_.DestroyPlayer(id);
          QueueDropped(id);
          return true;
        case Transport::SEND_BAD_ARGUMENT:
          NetLog("message " + std::to_string(msg.Type()) + " to " + std::to_string(id) + " not sent: " +
                 SendResultText(result));
          return false;
        case Transport::SEND_FAILED:
          break;
      }
      NetLog("message " + std::to_string(msg.Type()) + " to " + std::to_string(id) + ": " + SendResultText(result) +
             " (attempt " + std::to_string(attempt) + ")");
      if (attempt < SEND_ATTEMPTS) WaitFor(RETRY_DELAY_MS);
    }
    ShowTimedMessageBox(GeneralText(TEXT_SEND_FAILED), MESSAGE_BOX_STYLE_YES_NO, RETRY_BOX_TIME_OUT_MS, -1, -1,
                        COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, COMPONENT_NONE, 0);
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
  if (!CheckWireHeader(block, hostId, why)) {
    LogRefusal(header.SenderId(), header.Type(), why);
    return false;
  }
  auto msg = std::make_unique<NetMsg>();
  msg->block.assign(block.begin(), block.begin() + header.Size());
  incoming_.push_back({std::move(msg), true});
  return true;
}

void CDPlaySession::QueueLocal(NetMsg msg) {
  incoming_.push_back({std::make_unique<NetMsg>(std::move(msg)), false});
}

void CDPlaySession::QueueDropped(uint32_t id) {
  NetMsg dropped = EncodeNetMsg(PlayerDroppedMsg{static_cast<int32_t>(id)});
  dropped.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(id));
  QueueLocal(std::move(dropped));
}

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
  if (!CheckWireBody(*msg, why)) {
    LogRefusal(msg->SenderId(), msg->Type(), why);
    return nullptr;
  }
  return msg;
}

void CDPlaySession::LogRefusal(int32_t senderId, int32_t type, const std::string& why) {
  // A peer forging sender ids could otherwise make the set grow without end.
  if (refusalsLogged_.size() >= MAX_LOGGED_REFUSALS) return;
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
  if (!localTurnFlag) return false;
  return SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
}

NetMsgPtr ReceiveNetMsg() { return networkSession ? networkSession->GetNextMsg() : nullptr; }

void LeaveNetworkSession() {
  networkGameFlag = false;
  chatLog.Clear();
}

void PumpNetwork() {}

bool RegisterWithLobby() { return false; }
