// ArmyManagement: how a computer player orders, merges and splits the stacks of an army, and
// which stack of a full army gives way to a newcomer. Pure rules over `Army` and the creature
// table; the exchange engine that moves and buys stacks stands on them.
#pragma once

#include "world/Army.h"

struct Hero;

// Every later slot holding the same creature as an earlier one adds its count there and empties.
void AiMergeEqualStacks(Army& army);

// Orders the stacks for a battle line: shooters first, fastest first, into slots 0, 2, 4, 6, 1,
// 3, 5; then the others, slowest first, each into the first empty slot at or after the previous
// one's (wrapping round, so no stack is ever dropped).
void AiArrangeArmy(Army& army);

// Splits the stack of `slot` into up to `freeSlots` + 1 pieces, as many as its worth holds
// units of `unitWorth`; answers the number of new pieces. A unit worth of 0 or less splits nothing.
int AiSplitStack(Army& army, int slot, int unitWorth, int freeSlots);

// The arrangement before a battle against `enemy`: `strengthRatio` is the enemy hero's combat
// strength factor over our hero's (1 / ours without an enemy hero). Shooters are split against
// the strongest enemy stack; other stacks are split to draw the fire of a stronger enemy shooter
// line; then the army is arranged.
void AiArrangeArmyAgainst(Army& army, float strengthRatio, const Army& enemy);
// The same for a computer hero before its battle; `enemyHero` may be null.
void AiArrangeArmyForBattle(Hero& hero, const Hero* enemyHero, const Army& enemy);

// The stack of `target` that a newcomer replaces: the smallest worth (value x count, the first on
// ties) among the occupied slots, skipping, with `singleFactionOnly`, stacks whose town has more
// than one stack in the army; with more than 3 shooters a new shooter only replaces a shooter,
// and a sole shooter is never replaced by a non-shooter. -1 when no slot qualifies.
int AiWeakestSlot(const Army& target, bool addingShooter, bool singleFactionOnly);
