#include "net/CDPlaySession.h"

#include "engine/loop/SessionLink.h"
#include "net/ChatLog.h"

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
