// CombatAI: how the computer fights a battle on the battlefield. For the side whose stack acts
// it measures both armies (ForceEstimate), predicts who acts when, lets every stack pick the
// enemy it would most like to hit, plans the damage the side's next stacks are about to deal
// and tabulates the threats against each own stack. On that analysis rest the stack's action
// (CombatAI_Actions.cpp, with the danger map of CombatAI_Danger.cpp), the hero's spell
// (CombatAI_Spells.cpp) and the side's wish to leave the battle (CombatAI_Retreat.cpp).
//
// Every decision is written into the combat manager's current action, exactly as a player's
// orders would write it, and the battle runs it the same way. Every chance drawn comes from the
// shared generator, so both machines of a network battle choose the same actions.
//
// The battle reaches all of this through its side-controller seam (CombatAIController below),
// which app/ installs. Only the main thread calls it, during a battle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/SpellCastCandidate.h"
#include "combat/CombatSideController.h"
#include "combat/stacks/CombatStack.h"

class BattlefieldPaths;
class CombatManager;
struct Hero;

// Slots of a side the analysis looks at: every slot a stack can stand in.
constexpr int AI_STACK_SLOTS = MAX_STACKS_PER_SIDE;

// --- Stack states the decisions share ---
// Blinded, petrified or paralysed: it takes no turns.
bool AiIsDisabled(const CombatStack& s);
// The first aid tent and the arrow tower's stand-in (creatures 120 and 121): never fight.
bool AiIsNonCombatant(const CombatStack& s);
// The game's difficulty 0-4 (0 the lowest; 0 without a game).
int AiDifficulty();
// A human owns the side (the computer then plays for him under automatic control).
bool AiIsHumanSide(const CombatManager& cm, int side);
// Difficulty above 0, or a human side: the estimates count what a lowest-level computer ignores.
bool AiCareful(const CombatManager& cm, int side);

// A worth truncated toward 0 and kept within int32 (a worth beyond it stands at the bound).
inline int AiTrunc(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int>(value);
}
// Hit points of one creature of the stack (at least 1).
inline int AiHitPointsPerCreature(const CombatStack& s) { return s.traits.hitPoints > 0 ? s.traits.hitPoints : 1; }
// Creatures that `hitPoints` stand for: rounded up, 0 for none.
inline int AiCreaturesFor(const CombatStack& s, int hitPoints) {
  if (hitPoints <= 0) return 0;
  const int hp = AiHitPointsPerCreature(s);
  return hitPoints / hp + (hitPoints % hp != 0);
}
// The side's hero may cast: the battlefield lets spells be cast, and (when a book is needed) the
// hero has a spell book; neither hero wears the orb that forbids casting in battle.
bool CanSideCastSpells(const CombatManager& cm, int side, bool needsSpellBook);

// The damage the stack deals with as many creatures as `hitPoints` stand for, capped at the
// target's remaining hit points.
int EstimateDamageForHitPoints(const CombatStack& s, int hitPoints, const CombatStack* target, bool ranged,
                               int hexesMoved);

// Both armies measured for one side's decision.
struct ForceEstimate {
  int32_t minAttackBonus = 0;
  int32_t minDefenceBonus = 0;
  bool outmatched = false;
  bool countPending = false;
  int32_t ownTotal = 0;
  int32_t enemyTotal = 0;
  int32_t ownActive = 0;
  int32_t enemyActive = 0;
  int32_t expectedRounds = 1;
  int32_t side = 0;
  int32_t enemySide = 1;

  ForceEstimate() = default;
  ForceEstimate(const CombatManager& cm, int side);

  // Hit points a stack has for an estimate: its total, less its pending damage when counted.
  int HitPoints(const CombatStack& s) const;
  // The stack's fight value of losing `damage` hit points (ranged as given; the flag values a
  // creature at 1000 when outmatched counts).
  int LossValue(const CombatStack& s, bool ranged, int damage, bool outmatchedFlag) const;
  // One attack of `a` on `d` on hit-point counters: the strike (a shot when shootIfAble and `a`
  // can shoot), the reflected damage, d's retaliation and a's second strike.
  void SimulateStrike(const CombatStack& a, int& hpA, const CombatStack& d, int& hpD, bool shootIfAble,
                      int hexesMoved) const;
  int ExchangeValue(const CombatStack& a, int hpA, const CombatStack& d, int hpD, bool shootIfAble,
                    int hexesMoved) const;
  int ExchangeValueFull(const CombatStack& a, const CombatStack& d, bool shootIfAble, int hexesMoved) const;
  int ThreatValue(const CombatStack& a, const CombatStack& d) const;
  int MutualExchangeValue(const CombatStack& a, const CombatStack& d, int hexesMoved) const;

  const CombatManager* cm = nullptr;
};

// The rounds a battle of these active fight values is expected to last, 1-7.
int ExpectedRounds(int ownActive, int enemyActive);

// Threats against one own stack.
struct ThreatEntry {
  const CombatStack* attacker = nullptr;
  int32_t worstDamage = 0;
  int32_t attackerCount = 0;
  int32_t totalDamage = 0;

  void Add(const CombatStack* s, int damage);
};

// One decision's analysis for a side (and, through the mirror, the other side's view).
class CombatAI {
 public:
  CombatAI(CombatManager& cm, int side);
  virtual ~CombatAI();
  CombatAI(const CombatAI&) = delete;
  CombatAI& operator=(const CombatAI&) = delete;

  void FillThreatTables();

  CombatManager& cm;
  const Hero* ownHero = nullptr;
  const Hero* enemyHero = nullptr;
  int32_t side = 0;
  int32_t enemySide = 1;
  uint32_t threateningEnemies = 0;
  uint32_t meleeThreateningEnemies = 0;
  bool enemyDefeated = false;
  ForceEstimate force;
  CombatAI* mirror = nullptr;
  bool ownsMirror = false;
  std::array<ThreatEntry, AI_STACK_SLOTS> meleeThreats{};
  std::array<ThreatEntry, AI_STACK_SLOTS> rangedThreats{};
  std::array<ThreatEntry, AI_STACK_SLOTS> threats{};

 private:
  // The mirror: the other side's view, reading the analysis the owner left on the stacks.
  CombatAI(CombatManager& cm, CombatAI& owner);
};

// --- The analysis on the stacks (CombatAI.cpp) ---
int GetSideFightValue(const CombatManager& cm, int side, int minAttackBonus, int minDefenceBonus,
                      bool includeDisabled);
// Every live stack's turn-order key (its rank from the end of the predicted order); the stacks
// in acting order are appended to `out` when given.
void AiPredictTurnOrder(CombatManager& cm, std::vector<CombatStack*>* out);
// Every stack of `side` picks its preferred enemy target.
void AiFindStackTargets(CombatManager& cm, int side, const CombatStack* excluded, bool onlyLaterActors,
                        const ForceEstimate& force);
// Clears all pending damage and plans the strikes of the side's stacks that act next (and,
// with bothSides, of the other side's that follow them).
void AiPlanSideDamage(CombatManager& cm, int side, bool bothSides);

// The reach of a stack after a path search: the cost of every hex it can stand on (-1 where it
// cannot), and per enemy the cost of the cheapest hex from which it strikes it.
struct AiReach {
  std::array<int16_t, NUM_COMBAT_HEXES> cost{};
  std::array<uint8_t, NUM_COMBAT_HEXES> stops{};  // hexes that end a walk (the search's stop marks)
  // The search of the path finder from the stack's hex, then the hexes it can stand on.
  // Inside a decision scope a battle stack's reach is searched once per side and limits.
  void Mark(CombatManager& cm, const CombatStack& s, int side, int maxCost, bool ignoreLimits, int speed);
  // The search itself, always run.
  void Search(CombatManager& cm, const CombatStack& s, int side, int maxCost, bool ignoreLimits, int speed);
  // Where a teleport could put the stack: every hex it can stand on, at cost 1.
  void MarkTeleport(const CombatStack& s);
  bool Reaches(int hex) const { return IsFieldHex(hex) && cost[hex] >= 0; }
  // The cheapest reached hex from which `s` (standing there) is next to `target`; -1 none.
  int AttackDistance(const CombatStack& s, const CombatStack& target) const;

 private:
  // Per hex, the cost of the cheapest reached hex from which the stack touches it (-1 none):
  // built on the first AttackDistance after a search, for the stack, facing and shape asked.
  void FillBesideCosts(const CombatStack& s) const;
  mutable std::array<int16_t, NUM_COMBAT_HEXES> besideCost{};
  mutable const CombatStack* besideFor = nullptr;
  mutable int besideFacing = 0;
  mutable bool besideTwoHex = false;
};

// While one lives, the reach of each of the battle's own stacks is searched once for the same
// side and limits and answered again from then on: nothing on the battlefield moves while the
// computer decides, yet its measures ask for the same reach many times (every candidate spell,
// every own stack weighed for a teleport, the danger map of every choice). The controller opens
// one for every question the battle asks; they nest. Copies of stacks are always searched.
class AiDecisionScope {
 public:
  AiDecisionScope();
  ~AiDecisionScope();
  AiDecisionScope(const AiDecisionScope&) = delete;
  AiDecisionScope& operator=(const AiDecisionScope&) = delete;
};

// --- The stack's action (CombatAI_Actions.cpp) ---
void AiChooseStackAction(CombatManager& cm);
void AiShoot(CombatManager& cm, CombatStack& s, bool countPending, int side);
int AiChooseShotTarget(CombatManager& cm, CombatStack& s, const ForceEstimate& force, int& best);
int AiAreaShotValue(CombatManager& cm, const CombatStack& s, int hex, int side, const ForceEstimate& force);
bool AiTryWallShot(CombatManager& cm, int best, int side, const ForceEstimate& force);
int AiMeleeOrMove(CombatManager& cm, CombatStack& s, bool evaluationMode, bool countPending, int side);
bool AiChooseMeleeAction(CombatManager& cm, CombatStack& s, bool evaluationMode, int& value,
                         const ForceEstimate& force);
bool AiMoveToward(CombatManager& cm, CombatStack& s, int destination, const std::array<int32_t, NUM_COMBAT_HEXES>* map,
                  bool allowWait);
void AiPlaceShooter(CombatManager& cm, CombatStack& s);
void AiMoveToAttack(CombatManager& cm, CombatStack& s, CombatStack& target);
bool AiTryCreatureSpell(CombatManager& cm, CombatStack& s, int best, const ForceEstimate& force);
bool AiTryRaise(CombatManager& cm, CombatStack& s, int best, const ForceEstimate& force);
int AiSweepValue(const CombatManager& cm, int excludedSide, const CombatStack& p, int position, int creatures,
                 const CombatStack& t, int targetHex, const ForceEstimate& force);
int AiBreathValue(const CombatManager& cm, int side, const CombatStack& p, int position, int creatures,
                  const CombatStack& t, int targetHex, const ForceEstimate& force);

using AiHexMap = std::array<int32_t, NUM_COMBAT_HEXES>;
// The map value of the stack standing on `hex`: for a two-hex stack the smaller of its two hexes.
int AiMapValueAt(const CombatStack& s, const AiHexMap& map, int hex);

// The best hex from which the attacker strikes the target, scored by the danger map.
class AttackHexChooser {
 public:
  AttackHexChooser(CombatManager& cm, const CombatStack& attacker, const CombatStack& target, const AiReach& reach,
                   const AiHexMap& map, const ForceEstimate& force);
  bool Choose();
  void ScanNeighbours(int hex, int from, int to);
  int BlockedShooterValue(int hex, uint32_t& counted) const;

  CombatManager& cm;
  const CombatStack& attacker;
  int speed = 0;
  const CombatStack& target;
  const AiReach& reach;
  const AiHexMap& map;
  const ForceEstimate& force;
  int targetCreaturesLeft = 0;
  int attackerCreatures = 0;
  int bestValue = 0;
  int bestHex = -1;
  int bestTurns = 0;
};

// --- The danger map and the tactical measures (CombatAI_Danger.cpp) ---
// The floor of the map: minus the stack's fight value of all its remaining hit points.
int AiMapFloor(const CombatStack& s, const ForceEstimate& force);
void AiMarkHazardHexes(CombatManager& cm, const CombatStack& s, AiHexMap& map, const ForceEstimate& force);
void AiMarkMeleeDanger(CombatManager& cm, const CombatStack& s, AiHexMap& map, uint32_t& threatSet,
                       const ForceEstimate& force);
void AiMarkCrowdingDanger(CombatManager& cm, const CombatStack& s, AiHexMap& map, uint32_t threatSet,
                          const ForceEstimate& force);
void AiMarkSweepDanger(CombatManager& cm, const CombatStack& s, const CombatStack& sweeper, AiHexMap& map, int floor,
                       const AiReach& sweeperReach, const ForceEstimate& force);
void AiCollectAttackPositions(const CombatStack& target, int targetHex, int firstDirection, int endDirection,
                              int speed, const AiReach& reach, std::vector<int>& out);
int AiRetaliationBreakValue(CombatManager& cm, const CombatStack& s, const CombatStack& t, const ForceEstimate& force);
int AiRangedThreatAgainst(CombatManager& cm, int side, const CombatStack& s, uint32_t slots,
                          const ForceEstimate& force);
bool AiHasRangedSuperiority(CombatManager& cm, const ForceEstimate& force);
bool AiHoldBehindWalls(CombatManager& cm, const ForceEstimate& force);
bool AiGuardShooter(CombatManager& cm, CombatStack& s, const ForceEstimate& force);
bool AiFindGuardHex(CombatManager& cm, const CombatStack& s, const CombatStack& shooter, const AiReach& reach,
                    int& hex, int& freeCount);
bool AiRetreatToSafety(CombatManager& cm, CombatStack& s, const AiHexMap& map);

// --- Leaving the battle, towers and spell permission (CombatAI_Retreat.cpp) ---
bool AiShouldRetreat(CombatManager& cm);
bool AiSiegeIsHopeless(const CombatManager& cm);
int ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage);

// --- The hero's spell (CombatAI_Spells.cpp) ---
bool AiTryHeroSpell(CombatManager& cm);

// The combat AI installed into the battle's side-controller seam.
class CombatAIController : public CombatSideController {
 public:
  void PlanMoveToAttack(CombatStack& stack, CombatStack& target, CombatAction& action) override;
  bool ChooseStackAction(CombatManager& cm) override;
  bool ShouldRetreat(CombatManager& cm) override;
  bool TryHeroSpell(CombatManager& cm) override;
  int ChooseTowerTarget(CombatManager& cm, int targetSide, int attack, int damage) override;
  void BeginDecision() override;
  void EndDecision() override;

 private:
  std::unique_ptr<AiDecisionScope> decision;
};

extern CombatAIController combatAIController;
