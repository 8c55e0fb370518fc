// CDPlaySession: the network game's session. Until network play is built this holds only what
// the rest of the game asks of it: leaving the session, the network poll, the lobby test and its
// flags, the chat's sender and the session's answers to the run loop. Whether a network game
// runs is the world's networkGameFlag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "world/TurnNetwork.h"  // networkGameFlag

extern bool lobbyLaunched;     // a lobby launched the program to play one network game
extern bool lobbyGamePending;  // a lobby-launched game is being set up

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

// What the chat sends over the network: a chat line (at most 127 characters) or a ping carrying
// the sender's clock, to a player index (127 for all). Both are plain and not guaranteed. The
// session installs its sender while a network game runs; with no network game, or no sender,
// nothing is sent.
class ChatSender {
 public:
  virtual ~ChatSender() = default;
  virtual void SendChat(int playerIndex, const std::string& text) = 0;
  virtual void SendPing(int playerIndex, uint32_t clockMs) = 0;
};
// Installs the sender (null: none). The caller keeps ownership.
void SetChatSender(ChatSender* sender);
void SendChatMessage(int playerIndex, const std::string& text);
void SendPingMessage(int playerIndex, uint32_t clockMs);
