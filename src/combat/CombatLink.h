// CombatLink: how the battle reaches the other machine of a two-human network battle. The
// battle asks to send its combat action messages to a player index, and takes the messages
// that came in; the network session answers once the game installs its link
// (`sessionCombatLink`) through `combatLink`. Until then the calls reach a link that sends
// nothing, reports no failure and takes the session's incoming queue (empty outside a network
// game), the battle's messages kept while no battle ran first. Tests install a loopback.
//
// Only the main thread calls it, during a battle.
#pragma once

#include <cstdint>
#include <vector>

#include "net/NetMsg.h"

class CombatLink {
 public:
  virtual ~CombatLink() = default;

  // Sends a message to the machine of the player; false when the peer could not be reached.
  virtual bool Send(int playerIndex, const std::vector<uint8_t>& message);
  // The next message for the battle, or null.
  virtual NetMsgPtr Receive();
};

// The network session's link: each message goes to the player's machine plain and guaranteed
// (SendNetMsg, which retries and asks the player before it gives up); false when the session
// could not send it. A machine the network reports gone counts as sent: the session queues that
// player's departure, which the battle then reads.
class SessionCombatLink : public CombatLink {
 public:
  bool Send(int playerIndex, const std::vector<uint8_t>& message) override;
};
extern SessionCombatLink sessionCombatLink;

// The installed link, or null for the silent one.
extern CombatLink* combatLink;
// The installed link, or the silent one.
CombatLink& BattleLink();
