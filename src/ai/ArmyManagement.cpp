/*
 * Reshapes one army in place: equal stacks are merged to free slots, big stacks are split into
 * those slots by the enemy's strength, and the result is laid out by shooting and speed. The
 * battle entry point reduces both heroes' strength factors to one ratio and passes it on to the
 * arrangement against an enemy army, which ends in the plain ordering on every path. Choosing the
 * slot a newcomer may take stands apart and changes nothing.
 */
#include "ai/ArmyManagement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"

namespace {

bool ValidType(int type) { return type >= 0 && type < NUM_CREATURES; }

bool IsShooter(int type) { return CreatureHasFlag(type, CREATURE_RANGED); }

int64_t StackWorth(const Army& army, int slot) {
  const int type = army.types[slot];
  if (!ValidType(type)) return 0;
  return static_cast<int64_t>(creatureTraits[type].aiValue) * army.counts[slot];
}

bool Occupied(const Army& army, int slot) { return army.types[slot] >= 0 && army.counts[slot] > 0; }

// Worths are 64-bit while AiSplitStack takes an int. Saturating keeps a huge worth positive; a
// wrapped negative one would make that function refuse to split.
int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void AiMergeEqualStacks(Army& army) {
  for (int i = 0; i < ARMY_SLOTS - 1; ++i) {
    if (army.types[i] < 0) continue;
    for (int j = i + 1; j < ARMY_SLOTS; ++j) {
      if (army.types[j] != army.types[i]) continue;
      army.AddCreatures(army.types[i], army.counts[j], i);
      army.ClearSlot(j);
    }
  }
}

void AiArrangeArmy(Army& army) {
  struct Stack {
    int type, speed, count;
  };
  std::vector<Stack> shooters, others;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (!Occupied(army, s)) continue;
    const int type = army.types[s];
    const Stack stack{type, ValidType(type) ? creatureTraits[type].speed : 0, army.counts[s]};
    (IsShooter(type) ? shooters : others).push_back(stack);
    army.ClearSlot(s);
  }
  std::stable_sort(shooters.begin(), shooters.end(), [](const Stack& a, const Stack& b) { return a.speed > b.speed; });
  std::stable_sort(others.begin(), others.end(), [](const Stack& a, const Stack& b) { return a.speed < b.speed; });

  static constexpr int kShooterSlots[ARMY_SLOTS] = {0, 2, 4, 6, 1, 3, 5};
  int previous = 0;
  for (size_t i = 0; i < shooters.size(); ++i) {
    previous = kShooterSlots[i];
    army.types[previous] = shooters[i].type;
    army.counts[previous] = shooters[i].count;
  }
  // The search wraps round: with shooters in the last slots the other stacks fill the first.
  for (const Stack& stack : others) {
    // With two shooters in slots 0 and 2, the search starts at 2, finds it taken and puts the
    // first of the others in 3; the next ones go to 4, 5, 6 and then 1.
    for (int k = 0; k < ARMY_SLOTS; ++k) {
      const int slot = (previous + k) % ARMY_SLOTS;
      if (army.types[slot] >= 0) continue;
      army.types[slot] = stack.type;
      army.counts[slot] = stack.count;
      previous = slot;
      break;
    }
  }
}

int AiSplitStack(Army& army, int slot, int unitWorth, int freeSlots) {
  if (slot < 0 || slot >= ARMY_SLOTS || !Occupied(army, slot) || unitWorth <= 0) return 0;
  const int64_t count = army.counts[slot];
  const int64_t byWorth = StackWorth(army, slot) / unitWorth;
  // Ten creatures worth 100 each against a unit of 300 allow three pieces by worth, and four free
  // slots do not lower that. The count is a limit too, so no piece ends up empty.
  const int pieces = static_cast<int>(std::min({byWorth, static_cast<int64_t>(freeSlots) + 1, count}));
  if (pieces <= 1) return 0;
  int n = pieces;
  int made = 0;
  for (int s = 0; s < ARMY_SLOTS && n > 1; ++s) {
    if (army.types[s] >= 0) continue;
    // Dividing what is left by the pieces still to come spreads the remainder: 10 in three pieces
    // gives 3, then 3 of the remaining 7, and leaves 4.
    const int take = army.counts[slot] / n;
    army.types[s] = army.types[slot];
    army.counts[s] = take;
    army.counts[slot] -= take;
    ++made;
    --n;
  }
  return made;
}

void AiArrangeArmyAgainst(Army& army, float strengthRatio, const Army& enemy) {
  AiMergeEqualStacks(army);
  int freeSlots = ARMY_SLOTS - army.CountStacks();
  if (freeSlots <= 0) {
    AiArrangeArmy(army);
    return;
  }

  int64_t strongest = 0, enemyShooterWorth = 0;
  int enemyShooters = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (!Occupied(enemy, s)) continue;
    // The ratio restates enemy worth relative to our hero's strength: at 1.5 an enemy stack of
    // 2000 counts as 3000.
    const int64_t worth = static_cast<int64_t>(strengthRatio * static_cast<float>(StackWorth(enemy, s)));
    strongest = std::max(strongest, worth);
    if (IsShooter(enemy.types[s])) {
      ++enemyShooters;
      enemyShooterWorth += worth;
    }
  }
  const int unitWorth = ClampToInt(strongest);

  // The slots are listed before splitting so that the new pieces are not split again.
  std::vector<int> ownShooters, ownOthers;
  int64_t ownShooterWorth = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (!Occupied(army, s)) continue;
    if (IsShooter(army.types[s])) {
      ownShooters.push_back(s);
      ownShooterWorth += StackWorth(army, s);
    } else {
      ownOthers.push_back(s);
    }
  }

  for (int s : ownShooters) {
    // Shooters get the free slots before the other stacks do, but only for pieces worth at least
    // five times the strongest enemy stack. An enemy without worth gives a unit of 0, which splits
    // nothing.
    freeSlots -= AiSplitStack(army, s, ClampToInt(5 * strongest), freeSlots);
    if (freeSlots <= 0) {
      AiArrangeArmy(army);
      return;
    }
  }

  // Against a stronger shooter line, spread the other stacks to give it more targets.
  if (enemyShooters > 0 && ownShooterWorth < enemyShooterWorth) {
    const int64_t i = enemyShooters;
    // Half the shortfall in shooters, rounded up, less the other stacks already there. With 4
    // enemy shooters worth 4000 against own ones worth 1000, the matched share is 1, (4 - 1 + 1) /
    // 2 is 2, and one existing stack leaves 1 to add.
    const int64_t g = (i - i * ownShooterWorth / enemyShooterWorth + 1) / 2 - static_cast<int64_t>(ownOthers.size());
    if (g > 0) {
      int wanted = static_cast<int>(std::min<int64_t>(g, freeSlots));
      for (int s : ownOthers) {
        const int made = AiSplitStack(army, s, unitWorth, wanted);
        if (made == wanted) break;
        wanted -= made;
      }
    }
  }
  AiArrangeArmy(army);
}

void AiArrangeArmyForBattle(Hero& hero, const Hero* enemyHero, const Army& enemy) {
  const float own = hero.GetCombatStrengthFactor();
  const float theirs = enemyHero ? enemyHero->GetCombatStrengthFactor() : 1.0f;
  AiArrangeArmyAgainst(hero.army, own != 0.0f ? theirs / own : 1.0f, enemy);
}

int AiWeakestSlot(const Army& target, bool addingShooter, bool singleFactionOnly) {
  uint8_t perTown[9] = {};
  target.CountFactions(perTown);
  int shooters = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (Occupied(target, s) && IsShooter(target.types[s])) ++shooters;
  const bool onlyShooters = addingShooter && shooters > 3;
  const bool keepShooter = !addingShooter && shooters == 1;

  int best = -1;
  int64_t bestWorth = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    if (!Occupied(target, s)) continue;
    const int type = target.types[s];
    const bool shooter = IsShooter(type);
    // A town with several stacks is passed over because removing one of them would not lower the
    // number of factions.
    if (singleFactionOnly && ValidType(type) && perTown[creatureTraits[type].town + 1] != 1) continue;
    if (onlyShooters && !shooter) continue;
    if (keepShooter && shooter) continue;
    const int64_t worth = StackWorth(target, s);
    if (best < 0 || worth < bestWorth) {
      best = s;
      bestWorth = worth;
    }
  }
  return best;
}
