// The spells and the ability that bring creatures onto the battlefield: raising the fallen of a
// stack (by spell, by sacrifice or by a reviving creature), turning a corpse into a new stack of
// creature 48, copying a stack beside itself, and summoning creatures from the caster's edge.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr int CREATURE_RAISED = 48;
constexpr int TEXT_RAISED_MANY = 117;
constexpr int TEXT_RAISED_ONE = 118;
constexpr int TEXT_NO_ROOM_FOR_CLONE = 189;
constexpr int TEXT_SUMMONED = 676;
constexpr int ANIM_SACRIFICE = 51;
// Set on the victim of a sacrifice, in CastSacrifice, before the reactions are played.
constexpr int32_t STACK_DRAWN_SACRIFICED = 0x10000000;
// Farthest a copy may stand from its original, in steps along one direction.
constexpr int CLONE_REACH = 10;
constexpr int CLONE_SLIDE_REDRAWS = 16;
constexpr int SUMMON_ROWS = COMBAT_ROWS;
constexpr int SOUND_WAIT_MS = 3000;

// Takes the stack's corpse off the hexes it lay on.
void RemoveCorpse(CombatManager& cm, const CombatStack& dead) {
  // The whole field is scanned because a two-hex body is recorded on both of its hexes. The
  // corpses that stay are moved down over the gap in their old order: from A, B, C with B removed,
  // C moves to index 1 and the count becomes 2. FindStackToRaise depends on that order, since it
  // searches from the last corpse down.
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    CombatHex& cell = cm.hexes[static_cast<size_t>(h)];
    int kept = 0;
    for (int i = 0; i < std::min(cell.corpseCount, MAX_CORPSES_PER_HEX); ++i) {
      const CombatCorpse c = cell.corpses[static_cast<size_t>(i)];
      if (c.side == dead.side && c.slot == dead.slot) continue;
      cell.corpses[static_cast<size_t>(kept++)] = c;
    }
    cell.corpseCount = kept;
  }
}

// Whether a new stack of the creature, facing `facing`, fits at the hex: its hexes on the field,
// off the edge columns, not blocked and not taken by any stack.
bool NewStackFits(CombatManager& cm, int creature, int facing, int hex) {
  auto free = [&](int h) {
    return IsFieldHex(h) && !CombatManager::IsInEdgeColumn(h) && !cm.IsHexBlocked(h) && !cm.GetStackOnHex(h);
  };
  if (!free(hex)) return false;
  if (!(creatureTraits[static_cast<size_t>(creature)].flags & STACK_TWO_HEX)) return true;
  // The second half lies at hex + 1 when facing is 1 and at hex - 1 otherwise. The column test
  // keeps that half in the same row, and it must pass the same tests as the first.
  return hex % COMBAT_COLUMNS != (facing == 1 ? COMBAT_COLUMNS - 1 : 0) && free(hex + (facing == 1 ? 1 : -1));
}

}  // namespace

// --- Raising ---------------------------------------------------------------------------------------------

int CombatManager::RaiseStack(CombatStack& stack, int hitPoints, bool temporary) {
  // The result is the number of creatures gained, and 0 also stands for a refusal. The refusals
  // all come before the first change, so a refused stack is left as it was.
  const int each = stack.traits.hitPoints;
  if (hitPoints <= 0 || each <= 0 || stack.creatureId < 0) return 0;
  const bool wasDead = stack.IsDead();
  if (wasDead) {
    // A fallen stack stands up again on its own hexes, when they are free.
    auto taken = [&](int h) {
      const CombatStack* there = GetStackOnHex(h);
      // The fallen stack itself may still be registered on its hexes, and that does not count as
      // taken.
      return !IsFieldHex(h) || (there && there != &stack);
    };
    if (taken(stack.hex) || (stack.IsTwoHex() && taken(stack.GetSecondHex()))) return 0;
  }
  const int before = wasDead ? 0 : stack.count;
  // Hit points the stack has left now; a dead stack starts from nothing, whatever its old count
  // and damage were.
  const int64_t total = before > 0 ? static_cast<int64_t>(before) * each - stack.damageTaken : 0;
  // Rounds up, so a partly healed creature counts as standing and the shortfall becomes its
  // damage. With 10 hit points each, 3 creatures, 4 damage and 15 points of healing, total is 26,
  // count is 50 / 10 = 5 and damage is 50 - 41 = 9.
  int64_t count = (each - 1 + total + hitPoints) / each;
  int64_t damage = count * each - (total + hitPoints);
  // Healing beyond the starting size is lost, and the stack is then whole, so no damage is carried
  // over.
  if (count > stack.startCount) {
    count = stack.startCount;
    damage = 0;
  }
  if (count <= 0) return 0;
  const int gained = static_cast<int>(std::max<int64_t>(0, count - before));
  if (wasDead) {
    // The corpse goes and the dead flag is cleared before the stack is put back, so it is not both
    // a body and a standing stack.
    RemoveCorpse(*this, stack);
    stack.traits.flags &= ~STACK_DEAD;
    stack.died = 0;
    PutStackOnHexes(stack, stack.hex);
  }
  stack.count = static_cast<int32_t>(count);
  stack.damageTaken = static_cast<int32_t>(damage);
  // Only the creatures gained now are added to the number to remove, on top of those from earlier
  // temporary raisings.
  if (temporary) stack.removeAtEnd += gained;
  // Goes by the controlling side, which can differ from the stack's own side.
  const int towardEnemy = stack.GetControllingSide() == 0 ? 1 : 0;
  if (stack.facing != towardEnemy) stack.TurnAround(false);
  if (!IsHidden()) {
    AddLogText(gained == 1 ? FormatTextWith(GeneralText(TEXT_RAISED_ONE), {1, GetCreatureName(stack.creatureId, 1)})
                           : FormatTextWith(GeneralText(TEXT_RAISED_MANY), {gained, GetCreatureName(stack.creatureId, gained)}));
    PlayEffectAnimation(spellTraits[SPELL_REVIVE].animation, &stack);
    DrawBattlefield(true);
  }
  return gained;
}

// The specialty bonus depends on the level of the creature raised, so the stack has to be found
// first. SPELL_REVIVE below level 2 raises only for the battle, while SPELL_RAISE is permanent at
// each level.
void CombatManager::CastRaising(int spell, int hex, int level, int side, int amount) {
  if (spell != SPELL_REVIVE && spell != SPELL_RAISE) return;
  CombatStack* stack = spell == SPELL_RAISE ? FindStackToReanimate(side, hex) : FindStackToResurrect(side, hex);
  if (!stack) return;
  const Hero* caster = side == 0 || side == 1 ? heroes[static_cast<size_t>(side)] : nullptr;
  const int bonus = caster ? caster->GetSpecialtySpellBonus(spell, stack->traits.level, amount) : 0;
  RaiseStack(*stack, amount + bonus, spell == SPELL_REVIVE && level < 2);
}

// Turns the victim's creatures into hit points for the target, which must be a different stack.
// The raising is permanent at each level.
void CombatManager::CastSacrifice(int targetHex, int victimHex, int level, int power, int side) {
  CombatStack* target = FindStackToResurrect(side, targetHex);
  CombatStack* victim = GetStackOnHex(victimHex);
  if (!target || !victim || victim == target || victim->count <= 0 || victim->creatureId < 0) return;
  // Worked out before the damage below, which brings the victim's count down. With 20 hit points
  // per creature, a spell effect of 6, power 5 and 10 creatures, the target gets (20 + 6 + 5) * 10
  // = 310. The product is 64-bit and is capped when handed to RaiseStack.
  const int64_t hitPoints =
      static_cast<int64_t>(creatureTraits[static_cast<size_t>(victim->creatureId)].hitPoints +
                           spellTraits[SPELL_SACRIFICE].effect[static_cast<size_t>(std::clamp(level, 0, 3))] + power) *
      victim->count;
  // Every creature of the victim dies.
  victim->TakeDamage(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(victim->traits.hitPoints) * victim->count, INT32_MAX)));
  victim->traits.flags |= STACK_DRAWN_SACRIFICED;
  victim->wasHit = 1;
  victim->effectMarker = 1;
  LogSpellCast(false, SPELL_SACRIFICE, victim);
  PlayReactions(ANIM_SACRIFICE);
  RaiseStack(*target, static_cast<int>(std::min<int64_t>(hitPoints, INT32_MAX)), false);
}

// The dead stack is not revived: a new stack is added for the raiser's controlling side on the hex
// where the body lay. Nothing happens if another stack stands there or the raiser's count for this
// body is not positive.
void CombatManager::RaiseCorpseAsCreature(CombatStack& raiser, CombatStack& dead) {
  const int raised = raiser.GetRaiseCount(dead);
  const int hex = dead.hex;
  const CombatStack* there = GetStackOnHex(hex);
  if (raised <= 0 || !IsFieldHex(hex) || (there && there != &dead)) return;
  // The dead stack must give up the hex before AddStack places the new one on it.
  if (there) ClearStackFromHexes(dead);
  RemoveCorpse(*this, dead);
  CombatStack* risen = AddStack(raiser.GetControllingSide(), CREATURE_RAISED, raised, hex, 0, !IsHidden());
  if (!risen) return;
  // The army slot moves over to the risen stack, so the two never hold it together.
  risen->armySlot = dead.armySlot;
  dead.armySlot = -1;
  if (IsHidden()) return;
  const SoundPlay sound = PlaySound("Resurect.wav");
  PlayEffectAnimation(spellTraits[SPELL_REVIVE].animation, risen);
  DrawBattlefield(true);
  if (sound.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, sound.sample, sound.handle);
  AddLogText(raised == 1 ? FormatTextWith(GeneralText(TEXT_RAISED_ONE), {1, GetCreatureName(CREATURE_RAISED, 1)})
                         : FormatTextWith(GeneralText(TEXT_RAISED_MANY), {raised, GetCreatureName(CREATURE_RAISED, raised)}));
}

// --- Clones ----------------------------------------------------------------------------------------------

int CombatManager::FindCloneHex(const CombatStack& stack, int side) const {
  // NewStackFits takes a non-const manager, hence the cast.
  auto& cm = const_cast<CombatManager&>(*this);
  const bool right = stack.facing == 1;
  // The search goes by the original's facing, but the copy stands as its side's stacks do, so
  // that is the facing its room is measured with.
  const int copyFacing = 1 - (side & 1);
  const int passes = stack.IsTwoHex() ? 2 : 1;
  // Rings are tried from the nearest outward, and the first hex with room wins. A two-hex original
  // is searched from both halves at one distance before the next distance is tried.
  for (int reach = 1; reach <= CLONE_REACH; ++reach)
    for (int pass = 0; pass < passes; ++pass) {
      const int start = pass == 0 ? stack.hex : stack.hex + (stack.facing != 0 ? 1 : -1);
      if (!IsFieldHex(start)) continue;
      for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        // The order of directions is mirrored for a stack facing the other way: 0, 1, 2 and so on
        // when facing is 1, otherwise from the last one down.
        const int direction = right ? i : HEX_DIRECTIONS - 1 - i;
        // Close by, two directions are passed over from the stack's own hex and one from its
        // other half (there also two steps out).
        const int skipped = right ? 4 : 1;
        if (pass == 0 && reach == 1 && (direction == 1 || direction == 4)) continue;
        if (pass == 1 && reach <= 2 && direction == skipped) continue;
        int hex = start;
        // Walks in a straight line and stops at a negative neighbour, which would otherwise be
        // used as an index.
        for (int step = 0; step < reach && hex >= 0; ++step) hex = neighbours[static_cast<size_t>(hex)][static_cast<size_t>(direction)];
        if (IsFieldHex(hex) && NewStackFits(cm, stack.creatureId, copyFacing, hex)) return hex;
      }
    }
  return -1;
}

// The copy takes the original's current count, and the return value tells whether it was placed.
bool CombatManager::CloneStack(int hex, int level, int side) {
  (void)level;
  CombatStack* original = GetStackOnHex(hex);
  if (!original || !original->IsAlive() || (side != 0 && side != 1)) return false;
  const int place = FindCloneHex(*original, side);
  CombatStack* copy = place >= 0 ? AddStack(side, original->creatureId, original->count, place, STACK_COPY, false) : nullptr;
  if (!copy) {
    if (!IsHidden()) ::ShowBattleMessage(GeneralText(TEXT_NO_ROOM_FOR_CLONE));
    return false;
  }
  copy->traits.flags |= STACK_TEMPORARY;
  const Hero* caster = heroes[static_cast<size_t>(side)];
  // Lifetime is the side's spell power plus the hero's duration bonus: power 7 and bonus 3 give
  // 10.
  copy->lifetime = heroSpellPower[static_cast<size_t>(side)] + (caster ? caster->GetSpellDurationBonus() : 0);
  // The two stacks point at each other by slot, so either can be found from the other.
  original->copySlot = copy->slot;
  copy->masterSlot = original->slot;
  if (!IsHidden()) {
    // The copy slides out of the original onto its own hex.
    copy->LoadResources();
    const CombatHex& from = hexes[static_cast<size_t>(original->hex)];
    const CombatHex& to = hexes[static_cast<size_t>(copy->hex)];
    for (int step = CLONE_SLIDE_REDRAWS - 1; step >= 0; --step) {
      // The offset starts at 15/16 of the way back to the original and ends at 0, so the copy
      // finishes exactly on its hex. For a distance of 32 it runs 30, 28, 26 and so on down to 0.
      copy->drawOffsetX = (from.x - to.x) * step / CLONE_SLIDE_REDRAWS;
      copy->drawOffsetY = (from.y - to.y) * step / CLONE_SLIDE_REDRAWS;
      redrawMarks[copy->side][copy->slot] = 1;
      DrawBattlefield(true);
    }
  }
  return true;
}

// --- Summons ---------------------------------------------------------------------------------------------

int CombatManager::FindSummonHex(int creature, int side) {
  const int facing = side == 0 ? 1 : 0;
  // Columns go from the caster's side inward, leaving out both edge columns. Rows are drawn at
  // random within a column, so the nearest column with room wins and only the row varies.
  for (int i = 1; i < COMBAT_COLUMNS - 1; ++i) {
    const int column = side == 0 ? i : COMBAT_COLUMNS - 1 - i;
    RandomBag rows(0, SUMMON_ROWS - 1);
    for (int row = rows.Draw(); row >= 0; row = rows.Draw()) {
      const int hex = row * COMBAT_COLUMNS + column;
      if (NewStackFits(*this, creature, facing, hex)) return hex;
    }
  }
  return -1;
}

// Returns the new stack, or null when an argument is out of range, the count is not positive or
// the field has no room.
CombatStack* CombatManager::SummonCreatures(int spell, int creature, int power, int level, int side) {
  if ((side != 0 && side != 1) || creature < 0 || creature >= NUM_CREATURES || spell < 0 || spell >= NUM_SPELLS) return nullptr;
  // The table's value for the level times the power: 3 and 8 give 24 creatures.
  const int count = spellTraits[static_cast<size_t>(spell)].effect[static_cast<size_t>(std::clamp(level, 0, 3))] * power;
  if (count <= 0) return nullptr;
  const int hex = FindSummonHex(creature, side);
  if (hex < 0) return nullptr;
  // From here on CanSideSummon lets this side summon only the same creature.
  summonedKind[static_cast<size_t>(side)] = creature;
  if (!IsHidden()) {
    const Hero* hero = heroes[static_cast<size_t>(side)];
    AddLogText(FormatTextWith(GeneralText(TEXT_SUMMONED), {hero ? hero->name : "", count, GetCreatureName(creature, count)}));
  }
  // A defender's stack placed at the closed gate (by either of its hexes) has it opened first.
  const bool twoHex = (creatureTraits[static_cast<size_t>(creature)].flags & STACK_TWO_HEX) != 0;
  // This is the same second hex NewStackFits tested for the side's facing; -1 means there is none.
  const int second = !twoHex ? -1 : side == 0 ? hex + 1 : hex - 1;
  if (IsDefenderAtGate(side, hex, second)) OpenGate();
  return AddStack(side, creature, count, hex, STACK_TEMPORARY, !IsHidden());
}
