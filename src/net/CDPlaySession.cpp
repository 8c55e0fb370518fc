#include "net/CDPlaySession.h"

#include <zlib.h>

#include "engine/loop/SessionLink.h"
#include "net/ChatLog.h"

bool networkGameFlag = false;
bool lobbyLaunched = false;
bool lobbyGamePending = false;

namespace {
ChatSender* chatSender = nullptr;

// Until the session's listener is built, nothing is ever held for the screen.
class NetSessionLink : public SessionLink {
 public:
  bool NetworkGame() override { return networkGameFlag; }
};
}  // namespace

SessionLink& NetworkSessionLink() {
  static NetSessionLink link;
  return link;
}

void LeaveNetworkSession() {
  networkGameFlag = false;
  chatLog.Clear();
}

void SetChatSender(ChatSender* sender) { chatSender = sender; }

void SendChatMessage(int playerIndex, const std::string& text) {
  if (networkGameFlag && chatSender) chatSender->SendChat(playerIndex, text);
}

void SendPingMessage(int playerIndex, uint32_t clockMs) {
  if (networkGameFlag && chatSender) chatSender->SendPing(playerIndex, clockMs);
}

void PumpNetwork() {}

bool RegisterWithLobby() { return false; }

uint32_t Crc32OfBuffer(const void* data, size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const Bytef* p = static_cast<const Bytef*>(data);
  while (length > 0) {
    uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = crc32(crc, p, chunk);
    p += chunk;
    length -= chunk;
  }
  return static_cast<uint32_t>(crc);
}
