// The spell services that the stack rules call, in their least form: the battle's spell
// casting (chances against resistances, damage modifiers, every spell's own rules, the fire
// walls and land mines that spells lay) comes with the spells of a battle. Until then a
// creature's ability takes hold with its effect on the stack it was cast on, every chance is
// certain but still drawn, so the generator moves as it will with the full rules, and no hex
// holds a hazard.
#include "combat/CombatManager.h"
#include "engine/core/Random.h"

double CombatManager::GetSpellEffectChance(int spell, int, const CombatStack* target) const {
  if (spell < 0 || spell >= NUM_SPELLS || !target || !target->IsAlive()) return 0.0;
  return 1.0;
}

bool CombatManager::RollSpellEffect(int spell, int casterSide, const CombatStack* target) {
  const double chance = GetSpellEffectChance(spell, casterSide, target);
  return RandomInRange(1, 100) <= chance * 100.0;
}

int CombatManager::GetModifiedSpellDamage(int base, int, const Hero*, const Hero*, const CombatStack*) const {
  return base;
}

void CombatManager::CastSpell(int spell, int hex, bool creatureCast, int, int level, int power) {
  CombatStack* target = GetStackOnHex(hex);
  if (!creatureCast || !target || !target->IsAlive() || spell < 0 || spell >= NUM_SPELLS) return;
  target->ApplySpellEffect(spell, power, level, nullptr);
}
