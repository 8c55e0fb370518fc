#include "net/CDPlaySession.h"

#include "net/ChatLog.h"

namespace {
ChatSender* chatSender = nullptr;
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
