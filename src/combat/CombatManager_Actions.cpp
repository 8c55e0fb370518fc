// Battle actions: every action, whoever chose it (the player's input, the computer, a war
// machine or the other machine of a network battle), runs through ExecuteAction in the event
// that chose it; nothing is queued.
//
// Lockstep: in a two-human network battle the acting machine draws a seed from its clock,
// reseeds the shared generator and sends the action with the seed; the other machine reseeds
// with the same seed before running the same routine, so both compute the same outcome. Only
// rule draws use the shared generator; what is merely shown (idle animations) draws from this
// machine's own generator, so two machines with different frame timing stay in step.
//
// A defend by a stack that has already acted or is already defending changes nothing, but its
// turn is used all the same: otherwise an automatic chooser that keeps choosing defend would
// never let the battle move on.
#include <algorithm>

#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "combat/CombatManager.h"
#include "engine/core/FormatString.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr int ARTIFACT_NO_ESCAPE = 125;   // neither side may retreat or surrender
constexpr int CREATURE_RETURNS_1 = 72;    // return to where they stood after the attack
constexpr int CREATURE_RETURNS_2 = 73;
constexpr int FIRST_AID_BASE = 25;
constexpr int IDLE_MIN_INTERVAL = 51;
constexpr int FADE_STEP_MS = 75;
constexpr int HEAL_ANIMATION = 79;

// General texts of the log and the boxes.
constexpr int TEXT_DEFEND_ONE = 121;
constexpr int TEXT_DEFEND_MANY = 122;
constexpr int TEXT_WAIT_ONE = 137;
constexpr int TEXT_WAIT_MANY = 138;
constexpr int TEXT_NO_RETREAT = 341;
constexpr int TEXT_NO_SURRENDER = 342;
constexpr int TEXT_NEW_ROUND = 413;
constexpr int TEXT_HEAL = 415;

std::string HeroName(const Hero* hero) { return hero ? hero->name : std::string(); }

}  // namespace

bool CombatManager::IsEscapeBarred() const {
  return std::any_of(heroes.begin(), heroes.end(), [](const Hero* h) { return h && h->HasArtifact(ARTIFACT_NO_ESCAPE); });
}

int CombatManager::DefendBonus(int defence) { return std::max(1, defence * 20 / 100); }

bool CombatManager::IsActingSideLocal() const {
  if (!networkGameFlag || owners[0] < 0 || owners[1] < 0 || !sideIsHuman[1]) return true;
  if (!sideIsHuman[0] && owners[1] == 0) return true;
  const int side = actingSide & 1;
  return !(sideIsHuman[side] && !sideIsLocalHuman[side]);
}

void CombatManager::ResetStackAnimations() {
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      if (!s.IsAlive()) continue;
      s.animGroup = ANIM_GROUP_STANDING;
      s.animFrame = 0;
    }
}

void CombatManager::RandomizeIdleAnimations() {
  const uint32_t now = platform::TimeGetTime();
  animationClock = idleAnimationClock = now;
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      if (s.idleInterval <= IDLE_MIN_INTERVAL) continue;
      s.nextIdleTime = now + 2 * LocalRandomInRange(50, s.idleInterval) - s.idleInterval;
    }
}

void CombatManager::ShowBattleMessage(int line, const std::string& name) {
  if (IsHidden()) return;
  ::ShowBattleMessage(FormatText(GeneralText(line), name.c_str()));
}

bool CombatManager::IsFromActingPeer(int senderPlayer, std::string& error) const {
  const int controlling = actingSide & 1;
  if (senderPlayer >= 0 && senderPlayer == sidePlayers[controlling] && !sideIsLocalHuman[controlling]) return true;
  error = "a battle message from player " + std::to_string(senderPlayer) + ", who does not control the acting stack";
  return false;
}

bool CombatManager::SendToPeer(const std::vector<uint8_t>& message) {
  const int peer = 1 - (actingSide & 1);
  if (BattleLink().Send(sidePlayers[peer], message)) return true;
  unreachableSide = peer;
  return false;
}

bool CombatManager::AcceptActionMessage(int senderPlayer, std::span<const uint8_t> bytes, std::string& error) {
  if (!IsFromActingPeer(senderPlayer, error)) return false;
  CombatActionMsg m;
  if (!DecodeCombatActionMsg(bytes, m, error)) return false;
  currentAction = m.action;
  SeedRandom(m.seed);
  return true;
}

bool CombatManager::AcceptTacticsEndMessage(int senderPlayer, std::span<const uint8_t> bytes, std::string& error) {
  if (!IsFromActingPeer(senderPlayer, error) || !DecodeTacticsPhaseEndMsg(bytes, error)) return false;
  if (!tacticsPhase) return true;
  tacticsPhase = 0;
  ShowControlBar();
  actingSide = 1;
  round = 0;
  StartNewRound();
  SelectNextStack(true);
  return true;
}

int CombatManager::ExecuteAction(InputEvent& event) {
  idleGuard = 1;
  auto finish = [&](int result) {
    idleGuard = 0;
    return result;
  };
  CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  if (!acting) {
    currentAction.kind = ACTION_NONE;
    return finish(1);
  }
  if (!IsHidden() && currentAction.kind != ACTION_NONE) {
    movementShade.fill(0);
    backgroundDrawn = 0;
  }

  // The other machine of a two-human network battle runs the same action on the same seed.
  const int controlling = actingSide & 1;
  if (networkGameFlag && IsActingSideLocal() && owners[0] >= 0 && owners[1] >= 0 && sideIsHuman[0] &&
      sideIsHuman[1]) {
    const int32_t seed = static_cast<int32_t>(platform::TimeGetTime());
    SeedRandom(seed);
    // A peer the action cannot reach has left: the battle goes on without it, not the program.
    if (!SendToPeer(EncodeCombatActionMsg(currentAction, seed))) {
      unreachableSide = -1;
      if (LeaveWithSide(1 - controlling, event)) return finish(2);
    }
  }
  if (CheckBattleEnd(event)) return finish(2);

  const CombatAction action = currentAction;
  bool turnUsed = true;
  switch (action.kind) {
    case ACTION_CAST_SPELL:
      actionRan = 1;
      ResetStackAnimations();
      CastSpell(action.param1, action.param2, false, action.param3, 0, 3);
      turnUsed = acting->count <= 0 || !acting->IsAlive();
      RandomizeIdleAnimations();
      break;
    case ACTION_MOVE:
      actionRan = 1;
      ResetStackAnimations();
      acting->MoveTo(action.param2, true);
      acting->hexesMoved = 0;
      acting->traits.flags |= STACK_HAS_ACTED;
      if (CheckBattleEnd(event)) return finish(2);
      RollGoodMorale(acting->side, acting->slot);
      RandomizeIdleAnimations();
      break;
    case ACTION_DEFEND:
      if (!acting->HasFlag(STACK_HAS_ACTED | STACK_DEFENDING)) {
        int bonus = 0;
        if (!tacticsPhase && !acting->IsWarMachine()) {
          acting->traits.flags |= STACK_DEFENDING;
          bonus = DefendBonus(acting->traits.defence);
          AddLogLine(acting->count == 1 ? TEXT_DEFEND_ONE : TEXT_DEFEND_MANY,
                     GetCreatureName(acting->creatureId, acting->count), std::to_string(bonus));
        }
        acting->defendBonus = bonus;
        acting->traits.defence += bonus;
      }
      acting->traits.flags |= STACK_HAS_ACTED;
      acting->CheckHexHazards(false);
      break;
    case ACTION_RETREAT:
    case ACTION_SURRENDER: {
      const bool retreat = action.kind == ACTION_RETREAT;
      if (IsEscapeBarred()) {
        ShowBattleMessage(retreat ? TEXT_NO_RETREAT : TEXT_NO_SURRENDER, HeroName(heroes[controlling]));
        turnUsed = false;
        break;
      }
      actionRan = 1;
      if (retreat) {
        retreated[controlling] = 1;
      } else {
        // The price is worked out here, never taken from the action: a message could name any sum.
        // A player pays what he has at most, so no treasury goes below nothing.
        int cost = GetSurrenderCost(controlling);
        const int payer = owners[controlling];
        const int payee = owners[1 - controlling];
        if (game && payer >= 0 && payer < MAX_PLAYERS) {
          int32_t& gold = game->players[payer].resources[RESOURCE_GOLD];
          cost = std::clamp(cost, 0, std::max(0, gold));
          gold -= cost;
        }
        if (game && payee >= 0 && payee < MAX_PLAYERS) {
          int32_t& gold = game->players[payee].resources[RESOURCE_GOLD];
          gold = AddSaturated(gold, cost);
        }
        surrendered[controlling] = 1;
      }
      RandomizeIdleAnimations();
      break;
    }
    case ACTION_MOVE_AND_ATTACK:
      actionRan = 1;
      if (ExecuteMoveAndAttack(event)) return finish(2);
      break;
    case ACTION_ATTACK:
      actionRan = 1;
      ResetStackAnimations();
      acting->AttackAt(action.param2, true);
      acting->traits.flags |= STACK_HAS_ACTED;
      if (CheckBattleEnd(event)) return finish(2);
      RollGoodMorale(acting->side, acting->slot);
      acting->CheckHexHazards(false);
      RandomizeIdleAnimations();
      break;
    case ACTION_WAIT:
      acting->traits.flags |= STACK_WAITING;
      if (!tacticsPhase)
        AddLogLine(acting->count == 1 ? TEXT_WAIT_ONE : TEXT_WAIT_MANY, GetCreatureName(acting->creatureId, acting->count));
      acting->CheckHexHazards(false);
      break;
    case ACTION_WALL_SHOT:
    case ACTION_CREATURE_ABILITY:
      ResetStackAnimations();
      actionRan = 1;
      if (action.kind == ACTION_WALL_SHOT)
        ShootWall(*acting, action.param2);
      else
        UseCreatureAbility(*acting, action.param2);
      acting->traits.flags |= STACK_HAS_ACTED;
      RollGoodMorale(acting->side, acting->slot);
      RandomizeIdleAnimations();
      break;
    case ACTION_HEAL:
      ExecuteHeal(*acting);
      break;
    case ACTION_SKIP:
      acting->traits.flags |= STACK_HAS_ACTED;
      break;
    default:  // no action, or one of no known kind: nothing runs and the stack keeps its turn
      turnUsed = false;
      break;
  }

  currentAction.kind = ACTION_NONE;
  if (CheckBattleEnd(event)) return finish(2);
  CloseGateIfClear();
  if (turnUsed && !SelectNextStack(true)) {
    StartNewRound();
    SelectNextStack(true);
  }
  if (!IsHidden()) SetActingOutline(true);
  RecomputeStackStats();
  return finish(1);
}

bool CombatManager::ExecuteMoveAndAttack(InputEvent& event) {
  CombatStack* s = GetStack(actingStackSide, actingStackSlot);
  if (!s) return false;
  ResetStackAnimations();
  s->hexesMoved = 0;
  const int startHex = s->hex;
  const int startFacing = s->facing;
  const int moveTo = currentAction.param1;
  const int target = currentAction.param2;
  const bool moves = moveTo != -1 && moveTo != s->hex;
  if (moves) {
    if (s->MoveTo(moveTo, false) && s->IsAlive()) s->AttackAt(target, false);
  } else {
    s->CheckHexHazards(false);
    if (s->IsAlive()) s->AttackAt(target, false);
  }
  s->traits.flags |= STACK_HAS_ACTED;
  s->hexesMoved = 0;
  if ((s->creatureId == CREATURE_RETURNS_1 || s->creatureId == CREATURE_RETURNS_2) && moves && s->IsAlive() &&
      !s->HasEffect(EFFECT_STONE) && !s->HasEffect(EFFECT_BOUND) && !s->HasEffect(EFFECT_PARALYSIS) &&
      s->hex != startHex)
    s->MoveTo(startHex, false);
  if (s->facing != startFacing && s->IsAlive()) s->TurnAround(!IsHidden());
  if (CheckBattleEnd(event)) return true;
  RollGoodMorale(s->side, s->slot);
  RandomizeIdleAnimations();
  return false;
}

void CombatManager::ExecuteHeal(CombatStack& tent) {
  CombatStack* target = GetStackOnHex(currentAction.param2);
  if (!target) return;
  const Hero* hero = tent.GetControllingHero();
  const float factor = hero ? hero->GetFirstAidFactor() : 1.0f;
  const int most = std::max(1, static_cast<int>(FIRST_AID_BASE * factor));
  const int heal = std::min(RandomInRange(1, most), target->damageTaken);
  target->damageTaken -= heal;
  tent.traits.flags |= STACK_HAS_ACTED;
  if (IsHidden()) return;
  PlayCombatSound("Regener.wav");
  AddLogText(FormatText(GeneralText(TEXT_HEAL), GetCreatureName(tent.creatureId, tent.count).c_str(),
                          GetCreatureName(target->creatureId, target->count).c_str(), heal));
  PlayEffectAnimation(HEAL_ANIMATION, target);
}

CombatStack* CombatManager::AddStack(int side, int creature, int count, int hex, int32_t flags, bool show) {
  if (side < 0 || side >= COMBAT_SIDES || !IsFieldHex(hex) || creature < 0 || creature >= NUM_CREATURES) return nullptr;
  int slot = -1;
  bool emptySlot = false;
  for (int k = 0; k < MAX_STACKS_PER_SIDE && slot < 0; ++k) {
    const CombatStack& s = stacks[side][k];
    if (s.creatureId == -1) {
      slot = k;
      emptySlot = true;
    } else if (s.count <= 0 && s.HasFlag(STACK_DEAD) && s.HasFlag(STACK_TEMPORARY)) {
      slot = k;
    }
  }
  if (slot < 0 || GetStackOnHex(hex)) return nullptr;
  CombatStack& s = stacks[side][slot];
  s.Place(creature, count, heroes[side], side, slot, hex, -1);
  s.traits.flags |= flags;
  ComputeMoraleAndLuck(s);
  if (emptySlot) stackCounts[side] = std::max(stackCounts[side], slot + 1);
  if (show && !IsHidden()) {
    redrawMarks[side][slot] = 1;
    s.LoadResources();
    DrawBattlefield(true);
    Pause(FADE_STEP_MS);
  }
  return &s;
}

void CombatManager::StartNewRound() {
  ++round;
  if (tacticsPhase && IsAutoControlled() && (!actionRan || round > 2)) {
    tacticsPhase = 0;
    round = 0;
    if (networkGameFlag && sideIsHuman[0] && sideIsHuman[1]) SendToPeer(EncodeTacticsPhaseEndMsg());
  }
  ClearTargetHighlight(false);
  actionRan = 0;
  actingOutline = 0;
  towersFired = 0;
  waitingPass = 0;
  ClearStackMarks();
  heroHasCast.fill(0);
  for (auto& side : stacks)
    for (CombatStack& s : side)
      if (s.IsAlive()) s.StartRound();
  AgeSpellObstacles();
  if (!tacticsPhase) AddLogLine(TEXT_NEW_ROUND, {});
}
