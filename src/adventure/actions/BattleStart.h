// The battle start: every battle begun on the adventure map goes through StartBattle, which
// decides how it is resolved and applies the outcome to the map.
//
// Built so far: a battle in which no human takes part is fought out by the computer players'
// simulation (reached through ComputerPlayer), which writes the losses and every consequence
// back itself (experience, artifacts, a captured town, beaten heroes taken off the map); the
// victory condition of a defeated hero is tested afterwards. No screen opens. A battle with a
// human side needs the battle screen from the map, which is not reached from here yet: such a
// call fights nothing and reports no winner.
//
// Main thread only.
#pragma once

#include <cstdint>

struct Army;
struct Hero;
struct Town;

// The battle at the packed map `position` of `attacker` (with his army) against
// `defenderArmy`, led by `defender` when not null, of player `defenderOwner` (-1 neutral),
// besieging `town` when not null. `seed` -1 draws a new one (1-1000). The winner: 0 the
// attacker, 1 the defender, -1 nobody. `applyToMap` is false only for a battle fought on
// behalf of another machine; `surrounded` for a creature bank's raid.
int StartBattle(uint32_t position, Hero* attacker, Army* attackerArmy, int defenderOwner, Town* town, Hero* defender,
                Army* defenderArmy, int seed, bool applyToMap, bool surrounded);
