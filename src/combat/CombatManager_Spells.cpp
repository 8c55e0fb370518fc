// Spells in battle: the damage a spell deals to a stack after every modifier, and the chance
// that a spell takes hold on a stack, which is also the one test of whether a stack is a target
// for it at all (a chance above 0). The combat AI values its spells with the same two rules.
//
// The chance is a chain of rules; the first one that refuses ends it: spells of level 3 and up
// against a hero with the orb that forbids them, dispel by the caster's school level, the
// creatures' dispel, then for every other spell the stack's anti-magic, the dead, the side
// rules and each spell's own conditions, and at last the creature's own resistance, lowered
// beside a stack with an aura.
#include <algorithm>
#include <cstdint>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr int ARTIFACT_HIGH_SPELL_BAN = 83;   // either side's wearer: spells of level 3 and up fail
constexpr int ARTIFACT_DISPEL_WARD = 92;      // its wearer's stacks cannot be dispelled
constexpr int HIGH_SPELL_LEVEL = 3;
constexpr int SPELL_ANTI_MAGIC = 34;
constexpr int SPELL_HYPNOTISE = 60;
constexpr int FIRST_EFFECT_SPELL = 10, LAST_EFFECT_SPELL = 79;
constexpr int32_t SPELL_FLAG_CREATURE_ABILITY = 0x8;  // also: anti-magic does not stop it
constexpr int32_t STACK_NOT_SACRIFICED = STACK_UNDEAD;
constexpr double AURA_FACTOR = 0.8;

// Damage log lines: taken less, taken more (one creature, several).
constexpr int TEXT_LESS_ONE = 545;
constexpr int TEXT_LESS_MANY = 546;
constexpr int TEXT_MORE_ONE = 547;
constexpr int TEXT_MORE_MANY = 548;

// The school bits in the order protection is looked for, with the effect that protects.
struct SchoolWard {
  int32_t school;
  int effect;
};
constexpr SchoolWard SCHOOL_WARDS[] = {
    {SCHOOL_EARTH, 33}, {SCHOOL_AIR, 30}, {SCHOOL_FIRE, 31}, {SCHOOL_WATER, 32}};

bool ValidSpell(int spell) { return spell >= 0 && spell < NUM_SPELLS; }

bool Wears(const Hero* hero, int artifact) { return hero && hero->HasArtifact(artifact); }

// Whether the stack carries an effect of the spells 10-79; with `beneficialOnly` one of a
// beneficial spell.
bool HasSpellEffect(const CombatStack& s, bool beneficialOnly) {
  for (int id = FIRST_EFFECT_SPELL; id <= LAST_EFFECT_SPELL; ++id)
    if (s.HasEffect(id) && (!beneficialOnly || spellTraits[static_cast<size_t>(id)].kind > 0)) return true;
  return false;
}

}  // namespace

// --- Damage -----------------------------------------------------------------------------------

int CombatManager::GetSpellDamage(int spell, int power, int level, const Hero* caster, const Hero* targetHero,
                                  const CombatStack* target, bool log) {
  if (!ValidSpell(spell)) return 0;
  const SpellTraits& t = spellTraits[static_cast<size_t>(spell)];
  const int base = t.power * power + t.effect[static_cast<size_t>(std::clamp(level, 0, 3))];
  return GetModifiedSpellDamage(base, spell, caster, targetHero, target, log);
}

int CombatManager::GetModifiedSpellDamage(int base, int spell, const Hero* caster, const Hero*,
                                          const CombatStack* target, bool log) {
  if (!ValidSpell(spell)) return base;
  int damage = base;
  if (caster) damage = caster->ApplySpellDamageBonuses(spell, damage, target ? target->traits.level : -1);
  if (!target) return damage;
  damage = AdjustSpellDamageForCreature(damage, spell, target->creatureId);
  damage = ApplySchoolProtection(damage, spell, target);
  if (log && !IsHidden() && damage != base) {
    const bool one = target->count == 1;
    const int line = damage < base ? (one ? TEXT_LESS_ONE : TEXT_LESS_MANY) : (one ? TEXT_MORE_ONE : TEXT_MORE_MANY);
    const int64_t difference = damage < base ? static_cast<int64_t>(base) - damage : static_cast<int64_t>(damage) - base;
    AddLogText(FormatText(GeneralText(line), GetCreatureName(target->creatureId, target->count),
                          static_cast<int>(std::min<int64_t>(difference, INT32_MAX))));
  }
  return damage;
}

int CombatManager::ApplySchoolProtection(int damage, int spell, const CombatStack* target) const {
  if (!target || !ValidSpell(spell)) return damage;
  const int32_t schools = spellTraits[static_cast<size_t>(spell)].schools;
  for (const SchoolWard& w : SCHOOL_WARDS) {
    if (!(schools & w.school) || !target->HasEffect(w.effect)) continue;
    const float factor = target->params.schoolFactor[static_cast<size_t>(w.effect - EFFECT_SCHOOL_WARD_FIRST)];
    return static_cast<int>(damage * factor);
  }
  return damage;
}

// --- Effect chance ----------------------------------------------------------------------------

double CombatManager::GetSpellEffectChance(int spell, int casterSide, const CombatStack* target, bool redirected,
                                           bool strict) const {
  if (!ValidSpell(spell) || !target || target->creatureId < 0) return 0.0;
  const SpellTraits& t = spellTraits[static_cast<size_t>(spell)];
  const int side = casterSide & 1;
  const Hero* caster = heroes[static_cast<size_t>(side)];
  const Hero* controllingHero = target->GetControllingHero();
  const bool forced = magicGround != 0;
  const int schoolLevel = caster ? std::clamp(caster->GetSpellSchoolLevel(spell, forced), 0, 3) : forced ? 3 : 0;

  if (t.level >= HIGH_SPELL_LEVEL && (Wears(heroes[0], ARTIFACT_HIGH_SPELL_BAN) || Wears(heroes[1], ARTIFACT_HIGH_SPELL_BAN)))
    return 0.0;
  if (spell == SPELL_DISPEL) {
    if (Wears(controllingHero, ARTIFACT_DISPEL_WARD)) return 0.0;
    if (schoolLevel < 2 && target->side != side) return 0.0;
    if (schoolLevel < 3 && !HasSpellEffect(*target, false)) return 0.0;
    return 1.0;
  }
  if (spell == SPELL_CREATURE_DISPEL)
    return Wears(controllingHero, ARTIFACT_DISPEL_WARD) || !HasSpellEffect(*target, true) ? 0.0 : 1.0;

  if (target->HasEffect(SPELL_ANTI_MAGIC) && t.level < target->params.dispelLevel &&
      !(t.flags & SPELL_FLAG_CREATURE_ABILITY))
    return 0.0;
  if (target->IsDead() && (spell < SPELL_REVIVE || spell > SPELL_SACRIFICE)) return 0.0;
  if (target->died) return 0.0;
  if (spell == SPELL_SACRIFICE && !strict && target->GetControllingSide() != side) return 0.0;
  if (!redirected) {
    if (t.kind < 0 && target->side == side && spell != SPELL_BERSERK) return 0.0;
    if (t.kind > 0 && target->side != side) return 0.0;
  }

  const int power = heroSpellPower[static_cast<size_t>(side)];
  const int amount = power * t.power + t.effect[static_cast<size_t>(schoolLevel)];
  auto specialty = [&](int value) { return caster ? caster->GetSpecialtySpellBonus(spell, target->traits.level, value) : 0; };
  switch (spell) {
    case SPELL_ANTI_MAGIC:
      if (target->HasFlag(STACK_COPY)) return 0.0;
      break;
    case SPELL_REVIVE:
    case SPELL_RAISE:
      if (target->count >= target->startCount || amount + specialty(amount) < target->traits.hitPoints) return 0.0;
      break;
    case SPELL_SACRIFICE:
      if (strict ? target->count >= target->startCount : target->HasFlag(STACK_NOT_SACRIFICED) || target->count < 1)
        return 0.0;
      break;
    case SPELL_HYPNOTISE: {
      const int64_t limit = static_cast<int64_t>(amount) + specialty(amount);
      if (target->HasEffect(EFFECT_REDIRECT) ||
          static_cast<int64_t>(target->traits.hitPoints) * target->count > limit)
        return 0.0;
      break;
    }
    case SPELL_CLONE:
      if (target->HasFlag(STACK_COPY) || target->copySlot >= 0 ||
          spellTraits[SPELL_CLONE].effect[static_cast<size_t>(schoolLevel)] < target->traits.level + 1)
        return 0.0;
      break;
    default:
      break;
  }

  double chance = SpellEffectivenessOnCreature(spell, target->creatureId, caster, controllingHero);
  if (t.kind < 1 && !target->auraSources.empty()) chance *= AURA_FACTOR;
  return chance;
}

bool CombatManager::RollSpellEffect(int spell, int casterSide, const CombatStack* target, bool redirected) {
  const double chance = GetSpellEffectChance(spell, casterSide, target, redirected, true);
  return RandomInRange(1, 100) <= static_cast<int>(chance * 100.0);
}
