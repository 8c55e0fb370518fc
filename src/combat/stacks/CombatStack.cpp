#include "combat/stacks/CombatStack.h"

#include "platform/Clock.h"
#include "world/Army.h"
#include "world/Hero.h"

CombatStack::CombatStack() = default;

void CombatStack::Reset() {
  sounds.fill(nullptr);
  activeEffects = 0;
  effectRounds.fill(0);
  effectOrder.clear();
  params = StackEffectParams{};
  resetClock = platform::TimeGetTime();
  pendingEffect = -1;
  masterSlot = -1;
  copySlot = -1;
  armySlot = -1;
  countShown = -1;
  lifetime = -1;
  combatSprite = nullptr;
  missileSprite = nullptr;
  spriteTop = 0;
  effectMarker = 0;
  turnStarted = 0;
  hovered = 0;
  hexesMoved = 0;
  auraCovers.clear();
  auraSources.clear();
}

void CombatStack::ReleaseResources() {}

int CombatStack::GetControllingSide() const { return HasEffect(EFFECT_CONTROL) ? 1 - side : side; }

void CombatStack::SetLuck(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero* enemyHero,
                          const Army* enemyArmy, bool specialBattlefield) {
  luck = 0;
  if (specialBattlefield || (ownHero && ownHero->HasArtifact(85)) || (enemyHero && enemyHero->HasArtifact(85))) return;
  if (ownArmy) luck = ComputeArmyLuck(ownHero, town, enemyHero, enemyArmy, false, false);
  if (HasEffect(EFFECT_LUCK_BONUS)) luck += params.luckBonus;
  if (HasEffect(EFFECT_LUCK_CUT)) luck -= params.luckCut;
}

void CombatStack::SetMorale(const Hero* ownHero, const Army* ownArmy, const Town* town, const Hero*,
                            const Army* enemyArmy, bool specialBattlefield) {
  morale = 0;
  if (specialBattlefield || HasFlag(STACK_NO_MORALE)) return;
  if (ownArmy) morale = ownArmy->GetMorale(ownHero, town, enemyArmy, false, false);
  if (HasEffect(EFFECT_MORALE_BONUS)) morale += params.moraleBonus;
  if (HasEffect(EFFECT_MORALE_CUT)) morale -= params.moraleCut;
  if (morale > 0 && ownHero && ownHero->HasArtifact(84)) morale = 0;
  if ((creatureId == 78 || creatureId == 79) && morale < 1) morale = 1;
}
