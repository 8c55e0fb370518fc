// The computer side's wish to leave a battle, the hopeless siege, and the siege towers' target.
#include <algorithm>

#include "ai/ArtifactValue.h"
#include "ai/CombatAI.h"
#include "combat/CombatManager.h"
#include "engine/core/Random.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int ARMAGEDDON_BLADE_WARD = 125;  // neither side may leave while it is worn
constexpr int VICTORY_DEFEAT_HERO = 5;
constexpr int TOWN_TYPE_FORTRESS = 6;
constexpr int ESCAPE_TUNNEL = 17;
// Gold that must remain after the surrender cost: at a cost of 3000 the player needs at least
// 5500.
constexpr int GOLD_MARGIN = 2500;
constexpr int GATE_CLOSED = 3;
constexpr int FLAG_SHOOTS_WALLS = 0x20;
constexpr int WALL_SECTION_PARTS[] = {6, 8, 10, 12};
// Both the longest approach that still counts and the divisor for a stack that cannot arrive, is
// disabled or has no target.
constexpr int NO_TURNS = 5;

bool EitherHeroWears(const CombatManager& cm, int artifact) {
  for (const Hero* h : cm.heroes)
    if (h && h->HasArtifact(artifact)) return true;
  return false;
}

// The worth of the hero's items to its owner: per artifact the larger of its worth and half its
// price.
int64_t ItemWorth(const Hero& hero, int player) {
  int64_t worth = 0;
  auto add = [&](const Artifact& a) {
    // The id indexes artifactTraits below, so ids outside the table are skipped and add nothing.
    if (a.id < 0 || a.id >= NUM_ARTIFACTS) return;
    worth += std::max<int64_t>(ValueOfArtifactForPlayer(a, player), artifactTraits[a.id].cost / 2);
  };
  for (const Artifact& a : hero.worn) add(a);
  for (const Artifact& a : hero.backpack) add(a);
  return worth;
}

// The side's strength for the retreat test: count x fight value per stack, more for stacks that
// have yet to act.
int64_t RetreatStrength(const CombatManager& cm, int side) {
  int64_t sum = 0;
  for (const CombatStack& s : cm.stacks[side]) {
    if (s.creatureId < 0 || s.creatureId >= NUM_CREATURES || s.count <= 0 || s.IsDead()) continue;
    int64_t term = static_cast<int64_t>(s.count) * creatureTraits[s.creatureId].fightValue;
    // Ten creatures of fight value 100 weigh 1000 once they have acted and 1200 before.
    if (!s.HasFlag(STACK_HAS_ACTED)) term = static_cast<int64_t>(term * 1.2);
    sum += term;
  }
  return sum;
}

}  // namespace

// Runs the vetoes first, then two early reasons to leave, then compares strengths. AiTryHeroSpell
// passes the result on as mustCast, which restricts the hero to damage spells and casts the best
// one even when castNow is false.
bool AiShouldRetreat(CombatManager& cm) {
  const int side = cm.actingSide & 1;
  const Hero* hero = cm.heroes[side];
  if (!hero || !game) return false;
  const int difficulty = AiDifficulty();
  // Only a computer side is held back by difficulty: at 0 it stays, at 1 about half the calls end
  // here.
  if (!AiIsHumanSide(cm, side)) {
    if (difficulty == 0) return false;
    if (difficulty == 1 && RandomInRange(1, 100) <= 50) return false;
  }
  if (EitherHeroWears(cm, ARMAGEDDON_BLADE_WARD)) return false;
  const VictoryCondition& victory = game->victoryCondition;
  if (victory.type == VICTORY_DEFEAT_HERO && victory.heroIndex >= 0 && victory.heroIndex == hero->id) return false;
  const int owner = cm.owners[side];
  if (owner < 0 || owner >= MAX_PLAYERS) return false;
  const Player& player = game->players[owner];
  if (player.townCount <= 0) return false;
  const bool besieged = cm.siegeLevel > 0 && side == 1;
  // A besieged defender needs a second town and the tunnel building in a town of the one type
  // accepted here.
  if (besieged) {
    if (player.townCount == 1) return false;
    if (!cm.town || cm.town->townType != TOWN_TYPE_FORTRESS || !cm.town->TestBuildingBit(ESCAPE_TUNNEL, true))
      return false;
  }
  // Comes before the worth and gold tests, so neither can keep an attacker at walls it cannot
  // pass.
  if (AiSiegeIsHopeless(cm)) return true;
  const int64_t worth = ItemWorth(*hero, owner);
  if (worth < 1000 && hero->experience < 2000) return false;
  const int cost = cm.GetSurrenderCost(side);
  AiPlanSideDamage(cm, side, true);
  bool survives = false;
  for (const CombatStack& s : cm.stacks[side])
    if (s.IsAlive() && s.GetTotalHitPoints(true) > 0) survives = true;
  // With no stack left standing after the damage plan, the gold test below is skipped.
  if (!survives) return true;
  if (player.resources[RESOURCE_GOLD] < static_cast<int64_t>(cost) + GOLD_MARGIN) return false;

  int64_t own = RetreatStrength(cm, side);
  int64_t enemy = RetreatStrength(cm, 1 - side);
  // Walls favour the defender by a tenth, and the enemy then gets another tenth. For an attacker
  // at 1000 against 1000, the enemy becomes 1100, then 1210, and the own share is about 0.45.
  if (cm.siegeLevel > 0) {
    if (side == 1)
      own = static_cast<int64_t>(own * 1.1);
    else
      enemy = static_cast<int64_t>(enemy * 1.1);
  }
  enemy = static_cast<int64_t>(enemy * 1.1);
  // Nothing left on either side to weigh: no reason to leave.
  if (own + enemy <= 0) return false;

  // The own share of total strength below which the side leaves. Items worth 6000 at difficulty 4
  // give 0.21; for side 0 that drops to 0.15.
  float threshold = worth > 10000 ? 0.22f : worth > 5000 ? 0.21f : worth > 0 ? 0.20f : 0.16f;
  threshold -= static_cast<float>(4 - difficulty) * 0.015f;
  if (hero->experience >= 200000) threshold += 0.03f;
  if (side == 0) threshold -= 0.06f;
  threshold = std::min(threshold, 0.16f);
  return static_cast<double>(own) / static_cast<double>(own + enemy) < threshold;
}

// True only for the attacker, and only while every condition holds: one living flyer or shooter,
// one fallen wall section or one living defender outside the wall line makes it false.
bool AiSiegeIsHopeless(const CombatManager& cm) {
  if (cm.siegeLevel == 0 || cm.gateState != GATE_CLOSED || (cm.actingSide & 1) != 0) return false;
  for (const CombatStack& s : cm.stacks[0]) {
    if (!s.IsAlive()) continue;
    if (s.HasFlag(STACK_FLIES) || s.HasFlag(FLAG_SHOOTS_WALLS) || s.CanShoot(nullptr)) return false;
  }
  for (int part : WALL_SECTION_PARTS)
    if (cm.wallHitPoints[part] <= 0) return false;
  for (const CombatStack& s : cm.stacks[1])
    if (s.IsAlive() && !cm.IsAtOrBeyondWallLine(s.hex)) return false;
  return true;
}

int ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage) {
  targetSide &= 1;
  ForceEstimate force(cm, 1 - targetSide);
  // Must run before the scan, which reads the aiBestTarget chosen here to judge how soon each
  // stack arrives.
  AiFindStackTargets(cm, targetSide, nullptr, false, force);
  int bestSlot = -1, bestValue = 0;
  auto scan = [&] {
    for (const CombatStack& r : cm.stacks[targetSide]) {
      if (!r.IsAlive()) continue;
      const int hitPoints =
          AiTrunc(ReturnOneReal(attack, r.GetDefence(nullptr, false)) * damage * ReturnOneRealWithArgument(0));
      int v = force.LossValue(r, true, hitPoints, force.outmatched);
      int turns = NO_TURNS;
      if (!AiIsDisabled(r) && !AiIsNonCombatant(r) && r.aiBestTarget) {
        const int t = r.GetTurnsToReach(r.GetSpeed());
        if (t <= NO_TURNS) turns = std::max(1, t);
      }
      // Nearer threats weigh more: a loss worth 600 counts 300 at two turns and 120 at five.
      v /= turns;
      // Negative values are never chosen, and on a tie the later stack wins.
      if (v >= 0 && (bestSlot < 0 || v >= bestValue)) {
        bestSlot = r.slot;
        bestValue = v;
      }
    }
  };
  scan();
  // If being outmatched leaves no target of positive value, the stacks are scored again without
  // that flag. The lambda captures by reference, so it sees the change and keeps the best so far.
  if (force.outmatched && (bestSlot < 0 || bestValue <= 0)) {
    force.outmatched = false;
    scan();
  }
  // Stays -1 when no living stack scored zero or more.
  return bestSlot;
}
