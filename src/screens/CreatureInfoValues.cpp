/*
 * Works out the numbers and texts shown for a creature type or an army stack, and carries out an
 * upgrade or dismissal. ArmyInfoValues starts from TypeInfoValues, so the base halves of the
 * paired values stay as the table has them and a hero changes only the current halves.
 * FindUpgradeTarget names what a town can offer; ApplyCreatureInfoResult takes the payment before
 * it changes the stack. Nothing is remembered between calls.
 */
#include "screens/CreatureInfoValues.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/FormatString.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/TurnScreen.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int SKILL_LIMIT = 99;
constexpr int BALLISTA = 119;           // the war machine whose damage grows with the hero's attack
constexpr int FIRST_DWELLING = 30;      // buildings 30-36: the seven basic dwellings
constexpr double SPECIALTY_STEP = 0.05;

bool ValidCreature(int creature) { return creature >= 0 && creature < NUM_CREATURES; }

}  // namespace

int ClampToRange(int low, int value, int high) { return std::min(std::max(value, low), high); }

std::string FormatBaseAndCurrent(int base, int current) {
  return base == current ? FormatString("%d", base) : FormatString("%d(%d)", base, current);
}

std::string FormatDamageRange(int minimum, int maximum) {
  return minimum == maximum ? FormatString("%d", minimum) : FormatString("%d - %d", minimum, maximum);
}

std::string FormatSpeed(int base, int current) {
  // Clamping comes before the comparison, so a speed raised from 20 to 21 prints as 20, not as
  // 20(21).
  return FormatBaseAndCurrent(ClampToRange(0, base, MAX_CREATURE_SPEED), ClampToRange(0, current, MAX_CREATURE_SPEED));
}

std::pair<int, int> CreatureDamageRange(int creature, int minimum, int maximum, const Hero* hero) {
  if (creature != BALLISTA || !hero) return {minimum, maximum};
  // The added 1 keeps the record's own damage at attack 0. With attack 5 the factor is 6, so a
  // record of 2 to 3 becomes 12 to 18.
  const int factor = ClampToRange(0, hero->primary[0], SKILL_LIMIT) + 1;
  return {minimum * factor, maximum * factor};
}

bool CreatureSpecialtyApplies(const Hero& hero, int creature) {
  if (hero.id < 0 || hero.id >= NUM_HEROES || !ValidCreature(creature)) return false;
  const HeroSpecialty& s = heroSpecialties[static_cast<size_t>(hero.id)];
  if (s.kind != SPECIALTY_CREATURE) return false;
  return s.subject == creature || (s.subject != BALLISTA && GetUpgradedCreature(s.subject) == creature);
}

double CreatureSpecialtyFactor(int heroLevel, int creatureLevel) {
  // The division drops the remainder: hero level 10 and creature level 2 give 10 / 3 = 3 steps, a
  // factor of 0.15. A hero level below the divisor gives 0.
  const int steps = heroLevel / (creatureLevel + 1);
  return steps * SPECIALTY_STEP;
}

CreatureInfoValues TypeInfoValues(int creature) {
  CreatureInfoValues v;
  v.creature = creature;
  // An invalid id is still stored in the result, but its values keep their zero defaults.
  if (!ValidCreature(creature)) return v;
  const CreatureTraits& t = creatureTraits[static_cast<size_t>(creature)];
  v.attack = {t.attack, t.attack};
  v.defence = {t.defence, t.defence};
  v.shots = {t.shots, t.shots};
  v.hitPoints = {t.hitPoints, t.hitPoints};
  v.speed = {t.speed, t.speed};
  v.damageMin = t.damageMin;
  v.damageMax = t.damageMax;
  return v;
}

CreatureInfoValues ArmyInfoValues(const Army& army, int slot, const Hero* hero, const Town* town) {
  // A slot out of range becomes creature -1, which the check below turns away before the slot is
  // used as an index again.
  const int creature = slot >= 0 && slot < ARMY_SLOTS ? army.types[static_cast<size_t>(slot)] : -1;
  CreatureInfoValues v = TypeInfoValues(creature);
  if (!ValidCreature(creature)) return v;
  v.count = army.counts[static_cast<size_t>(slot)];
  v.showMoraleAndLuck = true;
  const CreatureTraits& t = creatureTraits[static_cast<size_t>(creature)];
  if (hero) {
    v.attack.current = t.attack + ClampToRange(0, hero->primary[0], SKILL_LIMIT);
    v.defence.current = t.defence + ClampToRange(0, hero->primary[1], SKILL_LIMIT);
    if (CreatureSpecialtyApplies(*hero, creature)) {
      const double f = CreatureSpecialtyFactor(hero->heroLevel, t.level);
      // The factor applies to the table value alone and its share is rounded up before the skill
      // is added. Table attack 10, skill 4 and factor 0.15 give ceil(1.5) + 14 = 16.
      v.attack.current = static_cast<int>(std::ceil(t.attack * f) + v.attack.current);
      v.defence.current = static_cast<int>(std::ceil(t.defence * f) + v.defence.current);
      // The speed gain is a flat 1 that does not depend on the factor, so it holds even when the
      // factor is 0.
      v.speed.current = t.speed + 1;
    }
    v.hitPoints.current = t.hitPoints + hero->GetHealthBonus();
  }
  std::tie(v.damageMin, v.damageMax) = CreatureDamageRange(creature, t.damageMin, t.damageMax, hero);
  // Morale and luck are computed before their texts, because each describing call takes the
  // finished value.
  v.morale = army.GetStackMorale(slot, hero, town, false, false);
  v.moraleText = army.DescribeMorale(creature, v.morale, hero, town, nullptr, false);
  v.luck = ComputeStackLuck(slot, hero, town, false, true);
  v.luckText = army.DescribeLuck(v.luck, hero, town, nullptr, nullptr, false);
  return v;
}

void ShowLastThreeEffects(const std::vector<std::pair<int, int>>& effects, CreatureInfoValues& values) {
  values.spells.fill(-1);
  values.rounds.fill(0);
  // With five effects this starts at index 2, so effects 2, 3 and 4 fill icons 0, 1 and 2. With
  // fewer than three, the remaining icons keep the -1 set above.
  const size_t first = effects.size() > 3 ? effects.size() - 3 : 0;
  for (size_t i = first, k = 0; i < effects.size(); ++i, ++k) {
    values.spells[k] = effects[i].first;
    values.rounds[k] = effects[i].second;
  }
}

int FindUpgradeTarget(const Town* town, int creature) {
  if (!town || !ValidCreature(creature)) return -1;
  for (int level = 0; level < 7; ++level) {
    const int dwelling = FIRST_DWELLING + level;
    // The first level that houses the creature decides: if its upgrade is not built the answer is
    // -1 and later levels are not tried.
    if (GetTownSlotCreature(town->townType, level) != creature) continue;
    // The upgraded dwelling may stand only inside the upgraded horde that replaced it.
    if (town->TestBuildingBit(GetUpgradedBuildingId(dwelling), true)) return GetUpgradedCreature(creature);
    return -1;
  }
  return -1;
}

bool CanAfford(const Player& player, const std::array<int32_t, 7>& price) {
  for (size_t r = 0; r < price.size(); ++r)
    if (player.resources[r] < price[r]) return false;
  return true;
}

bool ApplyCreatureInfoResult(int result, Army& army, int slot, int upgradeTarget, Player* payer) {
  if (slot < 0 || slot >= ARMY_SLOTS) return false;
  const size_t s = static_cast<size_t>(slot);
  // Dismissal needs neither a payer nor a target, so it is settled before those are checked.
  if (result == CREATURE_INFO_DISMISS) return army.ClearSlot(slot), true;
  if (result != CREATURE_INFO_UPGRADE || !payer || !ValidCreature(upgradeTarget) || army.types[s] < 0)
    return false;
  std::array<int32_t, 7> price{};
  // The cost depends on the stack's present type and count, so it must be worked out before the
  // type is overwritten.
  GetCreatureUpgradeCost(army.types[s], army.counts[s], price);
  // The price is checked again when it is paid: the button's state was decided when it was built.
  if (!CanAfford(*payer, price)) return false;
  // Payment starts only after every resource has passed the check, so a refusal leaves the
  // player's stock whole.
  for (size_t r = 0; r < price.size(); ++r) payer->resources[r] -= price[r];
  // The count stays as it was: the whole stack changes type.
  army.types[s] = upgradeTarget;
  Screen().ResourcesChanged();
  return true;
}
