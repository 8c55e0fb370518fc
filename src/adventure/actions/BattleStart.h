// The battle start: every battle begun on the adventure map goes through StartBattle, which
// decides how it is resolved and applies the outcome to the map.
//
// A battle in which no human takes part is fought out by the computer players' simulation
// (reached through ComputerPlayer), which writes the losses and every consequence back itself;
// no screen opens. A battle with a human side is fought on this machine by the battle screen
// (reached through BattleScreen, which the combat layer installs), or, when the defender is a
// human playing on another machine, the set-up travels there (BattleSetupMsg): two humans
// fight it together, a computer attacker's battle is fought there alone and its outcome comes
// back. Afterwards the heroes level up, the victory conditions are tested, raised undead are
// announced and the beaten heroes leave the map.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "net/MapMessages.h"  // TurnHolder
#include "net/NetMsg.h"

struct Army;
struct BattleSetup;
struct Hero;
struct Town;

// The battle on this machine, as StartBattle hands it over.
struct BattleRequest {
  uint32_t position = 0;       // packed map point
  Hero* attacker = nullptr;
  Army* attackerArmy = nullptr;
  int defenderOwner = -1;      // -1 neutral
  Town* town = nullptr;        // the besieged town, or null
  Hero* defender = nullptr;
  Army* defenderArmy = nullptr;
  int seed = 0;
  bool surrounded = false;     // a creature bank's raid
};

// How the battle ended.
struct BattleOutcome {
  bool fought = false;         // false: no battle ran (no screen to fight it on)
  int winner = -1;             // 0 the attacker, 1 the defender, -1 nobody
  int raisedCount = 0;         // undead the winner raised after the battle
  int raisedCreature = -1;
  bool retreated = false;      // a side retreated
  bool surrendered = false;    // a side surrendered
};

// The battle screen, above the map's actions: the combat layer installs it through app.
class BattleScreen {
 public:
  virtual ~BattleScreen() = default;
  // Fights the battle on this machine (shown, or hidden by the settings) and writes the armies
  // and heroes back. The silent default fights nothing.
  virtual BattleOutcome Fight(const BattleRequest& request);
};

// The installed battle screen, or null for the silent one.
extern BattleScreen* battleScreen;
BattleScreen& TheBattleScreen();

// The last battle's end (a side retreated, a side surrendered) is kept in heroRetreated and
// heroSurrendered (world/Hero.h): set when a battle ends, sent back in a reply, cleared once
// the outcome has been applied.
// The network battle that runs: entry 0 the attacking machine's player, entry 1 the defender.
extern std::array<int32_t, 2> battlePlayers;

// The battle at the packed map `position` of `attacker` (with his army) against
// `defenderArmy`, led by `defender` when not null, of player `defenderOwner` (-1 neutral),
// besieging `town` when not null. `seed` -1 draws a new one (1-1000). The winner: 0 the
// attacker, 1 the defender, -1 nobody. `applyToMap` is false only for a battle fought on
// behalf of another machine; `surrounded` for a creature bank's raid.
int StartBattle(uint32_t position, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* town, Hero* defender,
                Army* defenderArmy, int seed, bool applyToMap, bool surrounded);

// Sends the set-up (or, with a result, the reply) to `destination`, guaranteed. A send that
// fails shows a message and counts as that player having left: false.
bool SendBattleSetup(uint32_t position, const Hero* attacker, const Army& attackerArmy, int defenderOwner,
                     const Town* town, const Hero* defender, const Army& defenderArmy, int seed, int destination,
                     int result, bool retreated, bool surrendered);
// Reads a received set-up or reply from `sender` (refused unless it is `expected.machine`): on
// success the gold of the battle's two owners (only those among the sender, the player it plays
// for and this machine's players) and battlePlayers are set (sender, this machine's player).
bool UnpackBattleSetup(const NetMsg& msg, int sender, const TurnHolder& expected, BattleSetup& out);
// Another machine's set-up for a battle against this machine's player: fought here with the
// copies, and the outcome sent back when the attacker is a computer player. Answers 1 (handled)
// whether the message was good or refused.
int OnRemoteBattleStart(const NetMsg& msg, int sender);

// The waits of a network battle for another player's message of `type`: the message, or null
// when the player left (or no network game runs).
NetMsgPtr WaitForPlayerMessage(int type, int player);
