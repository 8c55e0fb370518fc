// CombatLink: how the battle reaches the other machine of a two-human network battle. The
// battle asks to send its combat action messages to a player index; the network session
// answers once it is installed through `combatLink`. Until then the calls reach a silent link
// that sends nothing and reports no failure. Tests install a loopback.
//
// Only the main thread calls it, during a battle.
#pragma once

#include <cstdint>
#include <vector>

class CombatLink {
 public:
  virtual ~CombatLink() = default;

  // Sends a message to the machine of the player; false when the peer could not be reached.
  virtual bool Send(int playerIndex, const std::vector<uint8_t>& message);
};

// The installed link, or null for the silent one.
extern CombatLink* combatLink;
// The installed link, or the silent one.
CombatLink& BattleLink();
