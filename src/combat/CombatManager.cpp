/*
 * Looks up stacks in the battle record, resets that record and works out luck, morale and
 * reflected damage from it. A hex stores just a side and slot number, so lookups by hex end in the
 * bounds-checked GetStack. Construction clears the record through ClearBattleState, which empties
 * both sides with ClearSide. Luck and morale are taken from the heroes, armies, town and ground as
 * they stand at the call, so a later change shows only after another recompute.
 */
#include "combat/CombatManager.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/media/SoundManager.h"

#include "world/Army.h"
#include "world/Hero.h"

CombatManager* combatManager = nullptr;

CombatManager::CombatManager() { ClearBattleState(); }
CombatManager::~CombatManager() = default;

CombatStack* CombatManager::GetStack(int side, int slot) {
  // An empty hex holds 255 (HEX_NONE) as side and slot, which fails this test, so hex lookups need
  // no separate check for emptiness.
  if (side < 0 || side >= COMBAT_SIDES || slot < 0 || slot >= MAX_STACKS_PER_SIDE) return nullptr;
  return &stacks[side][slot];
}

const CombatStack* CombatManager::GetStack(int side, int slot) const {
  return const_cast<CombatManager*>(this)->GetStack(side, slot);
}

CombatStack* CombatManager::GetStackOnHex(int hex) {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES) return nullptr;
  const CombatHex& h = hexes[hex];
  return GetStack(h.occupantSide, h.occupantSlot);
}

CombatStack* CombatHex::GetStack() const {
  return combatManager ? combatManager->GetStack(occupantSide, occupantSlot) : nullptr;
}

void CombatManager::ClearBattleState() {
  for (CombatHex& h : hexes) {
    h.occupantSide = h.occupantSlot = h.occupantPart = HEX_NONE;
    // Old corpse entries stay in the array; the zero count is what retires them.
    h.corpseCount = 0;
  }
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    ClearSide(side);
    retreated[side] = surrendered[side] = 0;
    nativeTerrain[side] = 0;
  }
  for (auto& marks : heroReactionMarks) marks.fill(0);
  anyRemoved = 0;
  targetHighlighted = 0;
  actingSide = actingStackSide = 1;
  actingStackSlot = 0;
  tacticsPhase = 0;
  waitingPass = 0;
  round = 0;
}

void CombatManager::ClearSide(int side) {
  if (side < 0 || side >= COMBAT_SIDES) return;
  // Needed when one side is cleared alone: a hex still naming this side would keep returning its
  // emptied slot as a stack.
  for (CombatHex& h : hexes)
    if (h.occupantSide == side) h.occupantSide = h.occupantSlot = h.occupantPart = HEX_NONE;
  for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
    CombatStack& s = stacks[side][slot];
    s.Reset();
    s.binds.clear();
    s.boundBy.clear();
    s.creatureId = -1;
    s.count = 0;
    s.traits.flags = 0;
    // Side and slot are written back after the reset so that each record matches its place in the
    // array.
    s.side = side;
    s.slot = slot;
    stackMarks[side][slot] = removedMarks[side][slot] = redrawMarks[side][slot] = 0;
  }
  stackCounts[side] = 0;
}

void CombatManager::ReleaseStackImages() {
  for (auto& side : stacks)
    for (CombatStack& s : side) s.ReleaseResources();
}

void CombatManager::ComputeMoraleAndLuck(CombatStack& s) {
  // Empty slots have creature -1 and are skipped, which lets RecomputeStackStats pass every slot.
  if (s.creatureId < 0) return;
  // The controlling side can differ from the side whose array holds the stack; hero, army and town
  // all follow control.
  const int own = s.GetControllingSide();
  const int other = 1 - own;
  // Only side 1, the defender, gets the town.
  const Town* besieged = own == 1 ? town : nullptr;
  s.SetLuck(heroes[own], armies[own], besieged, heroes[other], armies[other], cursedGround != 0);
  s.SetMorale(heroes[own], armies[own], besieged, heroes[other], armies[other], cursedGround != 0);
}

void CombatManager::RecomputeStackStats() {
  for (auto& side : stacks)
    for (CombatStack& s : side) ComputeMoraleAndLuck(s);
}

int CombatManager::GetReflectedDamage(int damage, const CombatStack* attacker, const CombatStack* defender,
                                      int defenderHitPoints) const {
  if (!attacker || !defender || damage <= 0) return 0;
  if (!defender->HasEffect(EFFECT_REFLECT) && defender->creatureId != 53) return 0;
  if (attacker->HasFlag(CREATURE_IMMUNE_SCHOOL2)) return 0;
  // The blow counts only up to the defender's hit points, with negative ones taken as 0, and the
  // fraction is dropped: damage 80 against 50 hit points at factor 0.25 gives 12.5, returned as
  // 12.
  return static_cast<int>(defender->GetReflectFactor() * std::min(std::max(defenderHitPoints, 0), damage));
}

// The combat window draws the animations and keeps the log of a displayed battle; a hidden
// battle has none, and these calls end at the hidden test.
void CombatManager::PlayCombatSound(const char* name) {
  if (IsHidden() || !name) return;
  PlaySoundAndForget(name, -1, 2);
}

