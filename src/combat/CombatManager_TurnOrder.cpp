// Who acts next, morale around a turn, and whether the battle is over.
//
// A round gives every stack one turn. Good morale may give a stack a second turn, which it takes
// before anyone else; side 0's siege machine (creature 118) acts before the speed order. Then
// the fastest go first: speed 20 down to 0, and at each speed the side that did not act last
// before the side that did, so that equal speeds alternate between the sides. A stack that chose
// to wait has its turn once nobody else is left, the slowest first, and cannot lose that turn
// to bad morale. Creature 121 never acts. While the tactics phase runs only the side with the
// better tactics places its stacks (war machines stay put) and morale does not come into it.
#include "combat/CombatManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/media/SoundManager.h"
#include "world/Hero.h"

namespace {

constexpr int MAX_TURN_SPEED = 20;  // speed passes run from here down to 0 (or up from 0)
constexpr int MORALE_LIMIT = 3;
constexpr int GOOD_MORALE_DICE = 24;
constexpr int BAD_MORALE_DICE = 12;
constexpr int COMPUTER_ESCAPE_DICE = 4;  // a computer side keeps its turn on a 1

constexpr int CREATURE_SIEGE_MACHINE = 118;  // acts first in every round
constexpr int CREATURE_NEVER_ACTS = 121;
constexpr int CREATURE_MANA_DRAINER = 61;
constexpr int MANA_DRAIN = 2;
constexpr int MANA_DRAIN_SOUND_WAIT_MS = 3000;

// Effects under which a stack gets no turn at all.
bool IsHeldFromActing(const CombatStack& s) {
  return s.HasEffect(EFFECT_BLIND) || s.HasEffect(EFFECT_STONE) || s.HasEffect(EFFECT_PARALYSIS);
}

bool IsReadyToAct(const CombatStack& s) {
  return s.IsAlive() && !s.HasFlag(STACK_HAS_ACTED | STACK_WAITING) && !IsHeldFromActing(s);
}

int ClampedMorale(const CombatStack& s) { return std::clamp(s.morale, -MORALE_LIMIT, MORALE_LIMIT); }

// The side has a live stack that is not a war machine; counting for victory, not one that a
// spell created. Every slot counts, the last one included.
bool HasFighter(const std::array<CombatStack, MAX_STACKS_PER_SIDE>& side, bool countingForVictory) {
  for (const CombatStack& s : side) {
    if (!s.IsAlive() || s.IsWarMachine()) continue;
    if (countingForVictory && s.HasFlag(STACK_TEMPORARY)) continue;
    return true;
  }
  return false;
}

}  // namespace

double ReturnOneReal(int, int) { return 1.0; }

bool CombatManager::SelectNextStack(bool moraleAllowed) {
  if (!tacticsPhase) {
    for (int side = 0; side < COMBAT_SIDES; ++side)
      for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
        const CombatStack& s = stacks[side][slot];
        if (s.HasFlag(STACK_BONUS_TURN) && IsReadyToAct(s)) {
          StartStackTurn(side, slot);
          return true;
        }
      }
    for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
      const CombatStack& s = stacks[0][slot];
      if (s.creatureId == CREATURE_SIEGE_MACHINE && IsReadyToAct(s)) {
        StartStackTurn(0, slot);
        return true;
      }
    }
  }

  // The sides in the order they are tried at each speed.
  int sideOrder[COMBAT_SIDES] = {1 - (actingStackSide & 1), actingStackSide & 1};
  int sidesTried = COMBAT_SIDES;
  if (tacticsPhase) {
    if (tacticsDifference == 0) return false;
    sideOrder[0] = tacticsDifference > 0 ? 0 : 1;
    sidesTried = 1;
  }

  for (int pass = waitingPass ? 2 : 1; pass <= 2; ++pass) {
    if (pass == 2) {
      if (tacticsPhase) return false;
      if (!waitingPass) {
        // Everyone who did not wait has acted: the waiting stacks now take their turns.
        waitingPass = 1;
        moraleAllowed = false;
        for (auto& side : stacks)
          for (CombatStack& s : side) s.traits.flags &= ~STACK_WAITING;
      }
    }
    for (int step = 0; step <= MAX_TURN_SPEED; ++step) {
      const int speed = pass == 1 ? MAX_TURN_SPEED - step : step;
      if (tacticsPhase && speed == 0) continue;
      for (int i = 0; i < sidesTried; ++i) {
        const int side = sideOrder[i];
        for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
          CombatStack& s = stacks[side][slot];
          if (s.creatureId == CREATURE_NEVER_ACTS || !s.IsAlive() || s.HasFlag(STACK_HAS_ACTED | STACK_WAITING))
            continue;
          if (pass == 1 ? s.GetSpeed() < speed : s.GetSpeed() > speed) continue;
          if (tacticsPhase && s.IsWarMachine()) continue;
          if (pass == 1) s.StartTurn();
          if (IsHeldFromActing(s)) continue;
          if (moraleAllowed && !tacticsPhase && !waitingPass && RollBadMorale(side, slot)) continue;
          StartStackTurn(side, slot);
          return true;
        }
      }
    }
  }

  // The round is over. What follows it (the siege towers' shots, the next round) is the
  // caller's: it starts a new round and asks again.
  if (!tacticsPhase) actingSide = 1;
  return false;
}

void CombatManager::StartStackTurn(int side, int slot) {
  CombatStack* s = GetStack(side, slot);
  if (!s) return;
  actingStackSide = side;
  actingStackSlot = slot;
  actingSide = s->GetControllingSide();

  if (!tacticsPhase && !waitingPass && s->creatureId == CREATURE_MANA_DRAINER) {
    Hero* victim = heroes[1 - actingSide];
    if (victim && victim->spellPoints > 0) {
      victim->spellPoints = static_cast<int16_t>(std::max(0, victim->spellPoints - MANA_DRAIN));
      if (!IsHidden()) {
        const SoundPlay drain = PlaySound("ManaDrai.wav");
        AddLogLine(s->count == 1 ? 374 : 375, GetCreatureName(s->creatureId, s->count), victim->name);
        PlayEffectAnimation(77, s);
        if (drain.sample) WaitForSoundAndRelease(MANA_DRAIN_SOUND_WAIT_MS, drain.sample, drain.handle);
      }
    }
  }
  BeginStackInput();
}

void CombatManager::RollGoodMorale(int side, int slot) {
  CombatStack* s = GetStack(side, slot);
  if (!s || tacticsPhase || s->count <= 0 || s->HasFlag(STACK_DEFENDING | STACK_BONUS_TURN)) return;
  const int morale = ClampedMorale(*s);
  // Drawn whatever the morale, so every machine's generator moves on alike.
  if (RandomInRange(1, GOOD_MORALE_DICE) > morale) return;
  s->traits.flags = (s->traits.flags & ~STACK_HAS_ACTED) | STACK_BONUS_TURN;
  if (!IsHidden()) {
    PlayCombatSound("GoodMrle.wav");
    PlayEffectAnimation(20, s);
    AddLogLine(34, GetCreatureName(s->creatureId, s->count));
  }
}

bool CombatManager::RollBadMorale(int side, int slot) {
  CombatStack* s = GetStack(side, slot);
  if (!s) return false;
  const int morale = ClampedMorale(*s);
  if (RandomInRange(1, BAD_MORALE_DICE) > -morale) return false;
  if (!sideIsHuman[side] && RandomInRange(1, COMPUTER_ESCAPE_DICE) == 1) return false;
  s->traits.flags |= STACK_HAS_ACTED;
  if (!IsHidden()) {
    PlayCombatSound("BadMrle.wav");
    AddLogLine(35, GetCreatureName(s->creatureId, s->count));
    PlayEffectAnimation(30, s);
  }
  return true;
}

bool CombatManager::IsBattleOver() const {
  for (int side = 0; side < COMBAT_SIDES; ++side)
    if (retreated[side] || surrendered[side] || !HasFighter(stacks[side], false)) return true;
  return false;
}

bool CombatManager::HasSideWon(int side) const {
  if (side < 0 || side >= COMBAT_SIDES || !HasFighter(stacks[side], true)) return false;
  const int other = 1 - side;
  return retreated[other] || surrendered[other] || !HasFighter(stacks[other], false);
}

void CombatManager::ClearStackMarkers() {
  for (auto& side : stacks)
    for (CombatStack& s : side) s.hitMarker = 0;
}
