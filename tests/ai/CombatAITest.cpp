// The combat AI on small fixture battlefields: the estimates, the predicted order, shot targets,
// attack hexes, stacks that cannot move, the siege walk, idle stacks, shooter placement, the
// wish to leave, the hopeless siege, spell worth, the guards against empty armies, and whole
// battles fought by the computer alike twice and on two machines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "../combat/BattleHarness.h"
#include "ai/CombatAI.h"
#include "ai/CombatAI_Spells.h"
#include "WorldTablesFixture.h"
#include "ai/HeroValue.h"
#include "combat/BattlefieldPaths.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/TurnNetwork.h"

namespace {

constexpr int FOOT = 0;
constexpr int ARCHER = 2;
constexpr int BIG = 7;      // a two-hex walker
constexpr int GUARD = 22;   // slow and sturdy

class CombatAITest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedGame = game;
    ownGame = std::make_unique<Game>();
    game = ownGame.get();
    game->setup.difficulty = 2;
    savedSettings = settings;
    settings.quickCombat = 1;
    combatSideController = &combatAIController;
    battlefieldPaths = nullptr;
    SetCreature(FOOT, {.hitPoints = 10, .attack = 5, .defence = 5, .damageMin = 2, .damageMax = 3, .speed = 5},
                STACK_LIVING);
    SetCreature(ARCHER, {.hitPoints = 10, .attack = 5, .defence = 3, .damageMin = 2, .damageMax = 3, .speed = 4, .shots = 10},
                STACK_LIVING | STACK_SHOOTER);
    SetCreature(BIG, {.hitPoints = 40, .attack = 9, .defence = 9, .damageMin = 6, .damageMax = 9, .speed = 6},
                STACK_LIVING | STACK_TWO_HEX);
    SetCreature(GUARD, {.hitPoints = 60, .attack = 7, .defence = 12, .damageMin = 4, .damageMax = 6, .speed = 3},
                STACK_LIVING);
    for (int id : {FOOT, ARCHER, BIG, GUARD}) creatureTraits[id].fightValue = 100;
    creatureTraits[BIG].fightValue = 400;
    creatureTraits[GUARD].fightValue = 500;
    manager->sideIsHuman = {0, 0};
  }
  void TearDown() override {
    combatSideController = nullptr;
    aiSpellServices = nullptr;
    settings = savedSettings;
    game = savedGame;
    BattleTest::TearDown();
  }

  const CombatAction& Choose(const CombatStack& s) {
    Acting(s);
    AiChooseStackAction(*manager);
    return manager->currentAction;
  }

  // Whether the battle could run the action for the acting stack as it stands now.
  ::testing::AssertionResult Legal(const CombatStack& s, const CombatAction& a) {
    const CombatStack* t = manager->GetStackOnHex(a.param2);
    switch (a.kind) {
      case ACTION_ATTACK:
        if (t && s.IsEnemyOf(t) && (s.CanShoot(t) || s.creatureId == 119)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a shot the stack cannot take";
      case ACTION_MOVE_AND_ATTACK: {
        const int from = a.param1 == -1 ? s.hex : a.param1;
        if (!t || !s.IsEnemyOf(t)) return ::testing::AssertionFailure() << "no enemy on " << a.param2;
        if (s.DirectionToStack(from, t, t->hex) < 0) return ::testing::AssertionFailure() << from << " is not beside it";
        if (from != s.hex) {
          std::vector<int> steps;
          if (!s.CanStandAt(from, false, nullptr) || !s.FindPathTo(from, steps))
            return ::testing::AssertionFailure() << from << " is out of reach";
        }
        return ::testing::AssertionSuccess();
      }
      case ACTION_MOVE: {
        std::vector<int> steps;
        if (a.param2 != s.hex && s.FindPathTo(a.param2, steps)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a move to " << a.param2 << " out of reach";
      }
      case ACTION_WALL_SHOT:
        return manager->siegeLevel > 0 ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure() << "a wall shot outside a siege";
      default:
        return ::testing::AssertionSuccess();
    }
  }

  Game* savedGame = nullptr;
  std::unique_ptr<Game> ownGame;
  Settings savedSettings;
};

TEST(CombatAIEstimate, ExpectedRoundsFollowTheStrengthRatio) {
  struct Case {
    int own, enemy, rounds;
  } cases[] = {{500, 190, 1}, {500, 400, 5}, {300, 300, 7}, {500, 0, 1}, {0, 0, 1}, {100, 500, 1}, {190, 100, 2}};
  for (const Case& c : cases) EXPECT_EQ(ExpectedRounds(c.own, c.enemy), c.rounds) << c.own << " v " << c.enemy;
}

TEST_F(CombatAITest, TheLowestDifficultyIgnoresRetaliationAndDoesNotScaleThreats) {
  CombatStack& a = Put(0, 0, FOOT, 10, 50);
  CombatStack& d = Put(1, 0, FOOT, 10, 51);
  for (int difficulty : {0, 2}) {
    game->setup.difficulty = static_cast<uint8_t>(difficulty);
    const ForceEstimate force(*manager, 0);
    int hpA = a.GetTotalHitPoints(false), hpD = d.GetTotalHitPoints(false);
    force.SimulateStrike(a, hpA, d, hpD, false, 0);
    EXPECT_LT(hpD, 100);
    if (difficulty == 0) {
      EXPECT_EQ(hpA, 100) << "no retaliation counted";
      EXPECT_EQ(force.ThreatValue(a, d), force.ExchangeValueFull(a, d, true, 0));
    } else {
      EXPECT_LT(hpA, 100) << "the retaliation is counted";
      EXPECT_EQ(force.ThreatValue(a, d), force.ExchangeValueFull(a, d, true, 0) / 5) << "no preferred target: / 5";
    }
  }
  // A human side counts the retaliation whatever the difficulty.
  game->setup.difficulty = 0;
  manager->sideIsHuman = {1, 0};
  const ForceEstimate human(*manager, 0);
  int hpA = a.GetTotalHitPoints(false), hpD = d.GetTotalHitPoints(false);
  human.SimulateStrike(a, hpA, d, hpD, false, 0);
  EXPECT_LT(hpA, 100);
}

TEST_F(CombatAITest, EqualSpeedsArePredictedToAlternateFromTheActingSide) {
  Put(0, 0, FOOT, 5, 35);
  Put(0, 1, FOOT, 5, 69);
  Put(1, 0, FOOT, 5, 49);
  Put(1, 1, FOOT, 5, 83);
  Acting(At(1, 0));
  std::vector<CombatStack*> order;
  AiPredictTurnOrder(*manager, &order);
  ASSERT_EQ(order.size(), 4u);
  const int sides[] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(order[i]->side, sides[i]) << i;
    EXPECT_EQ(order[i]->aiTurnKey, 4 - i);
  }
}

TEST_F(CombatAITest, AShooterPrefersActiveEnemiesAndTheLaterOfEqualTargets) {
  CombatStack& archer = Put(0, 0, ARCHER, 10, 35);
  Put(1, 0, FOOT, 5, 49);
  Put(1, 1, FOOT, 5, 83);
  const CombatAction first = Choose(archer);
  EXPECT_EQ(first.kind, ACTION_ATTACK);
  EXPECT_EQ(first.param2, 83) << "equal threats: the later slot";
  At(1, 1).ApplySpellEffect(EFFECT_BLIND, 3, 0, nullptr);
  EXPECT_EQ(Choose(archer).param2, 49) << "a blinded enemy comes last";
  At(1, 0).ApplySpellEffect(EFFECT_BLIND, 3, 0, nullptr);
  const CombatAction all = Choose(archer);
  EXPECT_EQ(all.kind, ACTION_ATTACK) << "only disabled enemies left: it still shoots";
  EXPECT_TRUE(Legal(archer, all));
}

TEST_F(CombatAITest, AttackHexesOfOneAndTwoHexStacksAreBesideTheTargetAndReachable) {
  struct Case {
    int attacker, attackerHex, target, targetHex;
  } cases[] = {
      {FOOT, 52, FOOT, 56},  {FOOT, 52, BIG, 57},  {BIG, 52, FOOT, 58},
      {BIG, 52, BIG, 59},    {BIG, 86, FOOT, 37},  {FOOT, 120, BIG, 89},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    CombatStack& s = Put(0, 0, c.attacker, 10, c.attackerHex);
    Put(1, 0, c.target, 3, c.targetHex);
    const CombatAction a = Choose(s);
    EXPECT_EQ(a.kind, ACTION_MOVE_AND_ATTACK) << c.attacker << " on " << c.targetHex;
    EXPECT_TRUE(Legal(s, a)) << c.attacker << " on " << c.targetHex;
  }
}

TEST_F(CombatAITest, StacksThatCannotMoveStrikeOnlyTheirNeighbours) {
  SetCreature(FOOT, {.hitPoints = 10, .damageMin = 2, .damageMax = 3, .speed = 0}, STACK_LIVING);
  for (bool bound : {false, true}) {
    if (bound) SetCreature(FOOT, {.hitPoints = 10, .damageMin = 2, .damageMax = 3, .speed = 5}, STACK_LIVING);
    manager->ClearBattleState();
    CombatStack& s = Put(0, 0, FOOT, 10, 52);
    if (bound) s.ApplySpellEffect(EFFECT_BOUND, 3, 0, nullptr);
    Put(1, 0, FOOT, 10, 54);
    const CombatAction far = Choose(s);
    EXPECT_TRUE(far.kind == ACTION_DEFEND || far.kind == ACTION_WAIT) << "bound " << bound << ": " << far.kind;
    Put(1, 1, FOOT, 10, 53);
    const CombatAction near = Choose(s);
    EXPECT_EQ(near.kind, ACTION_MOVE_AND_ATTACK) << "bound " << bound;
    EXPECT_EQ(near.param2, 53);
    EXPECT_EQ(near.param1, 52) << "from where it stands";
  }
}

TEST_F(CombatAITest, TheSiegeAttackerWithNothingToStrikeWalksUpToTheWall) {
  manager->siegeLevel = 1;
  for (int row = 0; row < COMBAT_ROWS; ++row) manager->hexes[CombatManager::WALL_LINE[row]].flags |= HEX_BLOCKED;
  manager->gateState = 3;
  Put(1, 0, GUARD, 5, 48);  // behind the wall, out of every attacker's reach
  CombatStack& s = Put(0, 0, FOOT, 10, 69);  // row 4, column 1; the wall at 78
  const CombatAction a = Choose(s);
  ASSERT_EQ(a.kind, ACTION_MOVE);
  EXPECT_EQ(a.param2 / COMBAT_COLUMNS, 4) << "along its own row";
  EXPECT_GT(a.param2, 69);
  EXPECT_LT(a.param2, 78);
  EXPECT_TRUE(Legal(s, a));
  // At the wall already: it holds.
  manager->ClearStackFromHexes(s);
  s.hex = 77;
  manager->PutStackOnHexes(s, 77);
  EXPECT_EQ(Choose(s).kind, ACTION_DEFEND);
}

TEST_F(CombatAITest, AnIdleStackDefendsOnLowDifficultiesAndWaitsOnHigherOnes) {
  // The enemy sits in a ring of rocks: nobody can get next to it.
  Put(1, 0, FOOT, 5, 93);
  for (int d = 0; d < HEX_DIRECTIONS; ++d) manager->hexes[manager->neighbours[93][d]].flags |= HEX_BLOCKED;
  CombatStack& s = Put(0, 0, FOOT, 10, 52);
  for (int difficulty : {0, 1, 2, 4}) {
    game->setup.difficulty = static_cast<uint8_t>(difficulty);
    EXPECT_EQ(Choose(s).kind, difficulty < 2 ? ACTION_DEFEND : ACTION_WAIT) << difficulty;
  }
  manager->waitingPass = 1;
  EXPECT_EQ(Choose(s).kind, ACTION_DEFEND) << "nothing left to wait for";
}

TEST_F(CombatAITest, AShooterIsPlacedAwayFromCrowdsAndOtherShooters) {
  manager->tacticsPhase = 1;
  manager->tacticsDifference = 2;  // side 0 places in columns 0-5
  CombatStack& s = Put(0, 0, ARCHER, 10, 54);
  Put(0, 1, ARCHER, 10, 86);
  Put(1, 0, FOOT, 5, 100);
  const CombatAction a = Choose(s);
  ASSERT_EQ(a.kind, ACTION_MOVE);
  EXPECT_FALSE(manager->IsOutsideTacticsZone(0, a.param2));
  EXPECT_FALSE(manager->AreNeighbours(a.param2, 86)) << "never beside the other shooter";
  int empty = 0;
  for (int d = 0; d < HEX_DIRECTIONS; ++d) empty += IsFieldHex(s.GetAdjacentHex(a.param2, d));
  EXPECT_LE(empty, 3) << "a hex by the edge, " << a.param2;
  EXPECT_TRUE(Legal(s, a));
  game->setup.difficulty = 0;
  EXPECT_EQ(Choose(s).kind, ACTION_WAIT) << "the lowest difficulty leaves it where it stands";
}

TEST_F(CombatAITest, WhenAComputerSideLeavesTheBattle) {
  Hero& hero = GiveHero(0);
  GiveHero(1);
  hero.owner = 0;
  manager->owners = {0, 1};
  manager->actingSide = 0;
  game->players[0].townCount = 2;
  game->players[0].resources[6] = 100000;
  struct Case {
    const char* what;
    int difficulty, experience, ownCount, enemyCount;
    bool retreats;
  } cases[] = {
      {"the lowest difficulty never leaves", 0, 50000, 1, 200, false},
      {"worthless items and little experience", 3, 1000, 1, 200, false},
      {"hopelessly outmatched", 3, 50000, 1, 200, true},
      {"equal strength", 3, 50000, 50, 50, false},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->actingSide = 0;
    game->setup.difficulty = static_cast<uint8_t>(c.difficulty);
    hero.experience = c.experience;
    Put(0, 0, GUARD, c.ownCount, 35);
    Put(1, 0, GUARD, c.enemyCount, 49);
    Acting(At(0, 0));
    EXPECT_EQ(AiShouldRetreat(*manager), c.retreats) << c.what;
  }
  // Every own stack about to die to the planned strikes: it leaves before the gold is counted.
  manager->ClearBattleState();
  game->setup.difficulty = 3;
  hero.experience = 50000;
  game->players[0].resources[6] = 0;
  Put(0, 0, FOOT, 1, 52);
  Put(1, 0, GUARD, 50, 53);
  Acting(At(0, 0));
  EXPECT_TRUE(AiShouldRetreat(*manager));
  // Without a hero, or a player with a single town under siege, never.
  manager->actingSide = 1;
  manager->siegeLevel = 1;
  EXPECT_FALSE(AiShouldRetreat(*manager));
}

TEST_F(CombatAITest, ASiegeWithoutFlyersShootersOrBreachIsHopeless) {
  manager->siegeLevel = 1;
  manager->gateState = 3;
  for (int part : {6, 8, 10, 12}) manager->wallHitPoints[part] = 100;
  Put(0, 0, FOOT, 10, 35);
  Put(1, 0, GUARD, 5, 48);
  Acting(At(0, 0));
  EXPECT_TRUE(AiSiegeIsHopeless(*manager));
  manager->wallHitPoints[8] = 0;
  EXPECT_FALSE(AiSiegeIsHopeless(*manager)) << "a breach";
  manager->wallHitPoints[8] = 100;
  Put(0, 1, ARCHER, 10, 69);
  EXPECT_FALSE(AiSiegeIsHopeless(*manager)) << "a shooter";
}

TEST_F(CombatAITest, ASiegeTowerShootsTheStackItHurtsMost) {
  EXPECT_EQ(ChooseTowerTarget(*manager, 0, 10, 30), -1) << "nobody to shoot";
  creatureTraits[BIG].fightValue = 1600;  // four times a walker's worth per hit point
  Put(0, 0, FOOT, 10, 35);
  Put(0, 1, BIG, 4, 69);
  CombatStack& defenders = Put(1, 0, GUARD, 20, 48);
  EXPECT_EQ(ChooseTowerTarget(*manager, 0, 10, 30), 1) << "30 hit points cost the big creatures most";
  // Outmatched, the towers count the creatures they kill: three walkers against no big one.
  defenders.count = 5;
  EXPECT_EQ(ChooseTowerTarget(*manager, 0, 10, 30), 0);
}

TEST_F(CombatAITest, ASpellIsWorthMoreTheMoreOftenTheHeroCanAffordIt) {
  EXPECT_EQ(ScaleSpellWorth(100, 70, 10), 250) << "seven casts: x 2.5";
  EXPECT_EQ(ScaleSpellWorth(100, 20, 10), 141) << "two casts: x sqrt 2";
  EXPECT_EQ(ScaleSpellWorth(100, 9, 10), 0) << "not one whole cast";
  EXPECT_EQ(ScaleSpellWorth(100, 7, 0), 250) << "a free spell never divides by 0";
}

// The battle's spell services as the tests want them: the bolt can be cast, every chance is
// certain and damage is as given.
struct BoltServices : AiSpellServices {
  bool IsCastable(int spell) const override { return spell == 15 || spell == 38; }
};

TEST_F(CombatAITest, TheHeroCastsABoltUnlessTheEnemyIsAlreadyDoomed) {
  BoltServices services;
  aiSpellServices = &services;
  Hero& hero = GiveHero(0);
  hero.worn[17].id = 0;  // the spell book
  hero.inBook[15] = 1;
  hero.spellPoints = 100;
  spellTraits[15].flags = 0x1 | 0x10 | 0x200;
  spellTraits[15].power = 10;
  spellTraits[15].effect = {20, 20, 20, 20};
  spellTraits[15].cost = {5, 5, 5, 5};
  manager->heroSpellPower[0] = 5;
  CombatStack& s = Put(0, 0, FOOT, 10, 35);
  Put(1, 0, GUARD, 3, 100);
  Acting(s);
  ASSERT_TRUE(AiTryHeroSpell(*manager));
  EXPECT_EQ(manager->currentAction.kind, ACTION_CAST_SPELL);
  EXPECT_EQ(manager->currentAction.param1, 15);
  EXPECT_EQ(manager->currentAction.param2, 100);

  // A last stand: the planned strikes finish the enemy and no own stack is about to lose a
  // creature, so only raising spells are weighed.
  manager->ClearBattleState();
  CombatStack& strong = Put(0, 0, GUARD, 40, 52);
  Put(1, 0, FOOT, 1, 53).traits.flags |= STACK_HAS_ACTED;
  Acting(strong);
  EXPECT_FALSE(AiTryHeroSpell(*manager));
  EXPECT_EQ(manager->currentAction.kind, 0);
  // The battle's own services weigh the bolt too: the battle casts every hero spell.
  aiSpellServices = nullptr;
  manager->ClearBattleState();
  Put(0, 0, FOOT, 10, 35);
  Put(1, 0, GUARD, 3, 100);
  Acting(At(0, 0));
  ASSERT_TRUE(AiTryHeroSpell(*manager));
  EXPECT_EQ(manager->currentAction.param1, 15);
}

TEST_F(CombatAITest, SpellsAgainstAThreatWorkOnlyWhileItThreatens) {
  // The own stack shoots: the enemy it means to strike first does not count among its threats.
  CombatStack& own = Put(0, 0, ARCHER, 10, 52);
  CombatStack& near = Put(1, 0, GUARD, 1, 55);  // walks up to the own stack this turn
  CombatStack& far = Put(1, 1, GUARD, 1, 185);  // too slow to threaten anyone yet
  spellTraits[62].effect = {50, 25, 0, 0};
  spellTraits[50].effect = {1, 2, 2, 3};
  CombatAI ai(*manager, 0);
  for (int spell : {62, 74, 50}) {
    SpellCastCandidate c(spell, 0, 3, 3);
    EXPECT_GT(EvaluateSpellOn(ai, near, c), 0) << spell;
    EXPECT_EQ(EvaluateSpellOn(ai, far, c), 0) << spell;
    EXPECT_EQ(EvaluateSpellOn(ai, own, c), 0) << spell;
  }
  // Good morale is worth nothing to a creature that has none.
  SpellCastCandidate cheer(49, 0, 3, 3);
  spellTraits[49].effect = {1, 2, 2, 3};
  EXPECT_GT(EvaluateSpellOn(ai, own, cheer), 0);
  own.traits.flags |= STACK_NO_MORALE;
  EXPECT_EQ(EvaluateSpellOn(ai, own, cheer), 0);
  // An effect of one round on a stack that has already acted covers nothing of the battle.
  own.traits.flags |= STACK_HAS_ACTED;
  EXPECT_EQ(DurationShare(ai, own, 1), 0.0);
}

TEST_F(CombatAITest, EmptyArmiesNeverDivideByZero) {
  // Every own stack disabled: the spell model's army is worth 0 and so is every spell.
  Hero& hero = GiveHero(0);
  hero.worn[17].id = 0;
  hero.inBook[15] = 1;
  hero.spellPoints = 50;
  CombatStack& s = Put(0, 0, FOOT, 10, 35);
  s.ApplySpellEffect(EFFECT_BLIND, 3, 0, nullptr);
  Put(1, 0, FOOT, 10, 49);
  const ForceEstimate force(*manager, 0);
  EXPECT_FALSE(AiHasRangedSuperiority(*manager, force));
  HeroSpellModel model(hero);
  model.armyValue = 0;
  EXPECT_EQ(model.DamageSpellValue(15, 0, 1, 0), 0);

  // No army on either side: no net gain, no wall shot, no retreat.
  manager->ClearBattleState();
  CombatAI ai(*manager, 0);
  EXPECT_EQ(ai.force.ownTotal, 0);
  EXPECT_EQ(NetGain(ai, 100, 0), 0);
  manager->siegeLevel = 1;
  manager->wallHitPoints[6] = 50;
  EXPECT_FALSE(AiTryWallShot(*manager, 10, 0, ai.force));
}

// The cheapest reached hex from which the stack, standing there, touches the target: every
// reached hex tried one by one, as the battle's own adjacency test sees it.
int AttackDistanceByScan(const AiReach& reach, const CombatStack& s, const CombatStack& t) {
  int best = -1;
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    if (reach.cost[h] >= 0 && s.DirectionToStack(h, &t, t.hex) >= 0 && (best < 0 || reach.cost[h] < best))
      best = reach.cost[h];
  return best;
}

TEST_F(CombatAITest, AttackDistancesAgreeWithTheHexByHexScan) {
  // One- and two-hex stacks of both sides (so both facings), by the edge columns, where a pair's
  // second hex runs into the next row, behind rocks and with little speed; the reach searched,
  // limited and teleported. One reach object serves every case, as it does in the searches.
  struct Case {
    int side, attacker, hex, target, targetHex, maxCost;
    bool rocks, teleport;
  } cases[] = {
      {0, FOOT, 52, FOOT, 56, -1, false, false},   {0, BIG, 52, BIG, 59, -1, false, false},
      {1, BIG, 15, FOOT, 18, -1, false, false},    {1, BIG, 101, BIG, 86, -1, false, false},
      {0, BIG, 33, BIG, 35, -1, false, false},     {1, FOOT, 169, BIG, 154, 2, false, false},
      {0, BIG, 120, FOOT, 93, 127, true, false},   {1, BIG, 49, FOOT, 35, 127, true, false},
      {0, FOOT, 1, BIG, 185, -1, false, true},     {1, BIG, 151, BIG, 18, -1, true, true},
  };
  AiReach reach;
  for (const Case& c : cases) {
    manager->ClearBattleState();
    for (auto& hex : manager->hexes) hex.flags &= ~HEX_BLOCKED;
    if (c.rocks)
      for (int d = 0; d < HEX_DIRECTIONS; ++d)
        if (const int n = manager->neighbours[c.targetHex][d]; IsFieldHex(n) && n != c.hex) manager->hexes[n].flags |= HEX_BLOCKED;
    CombatStack& s = Put(c.side, 0, c.attacker, 10, c.hex);
    CombatStack& t = Put(1 - c.side, 0, c.target, 3, c.targetHex);
    Acting(s);
    if (c.teleport)
      reach.MarkTeleport(s);
    else
      reach.Mark(*manager, s, c.side, c.maxCost, false, -1);
    EXPECT_EQ(reach.AttackDistance(s, t), AttackDistanceByScan(reach, s, t))
        << c.attacker << " on " << c.hex << " at " << c.target << " on " << c.targetHex;
    // The target's own side measured from the same reach, the way the danger map asks.
    EXPECT_EQ(reach.AttackDistance(s, s), AttackDistanceByScan(reach, s, s)) << c.hex;
  }
}

TEST_F(CombatAITest, AReachKeptForADecisionIsTheSearchUntilTheDecisionEnds) {
  CombatStack& walker = Put(0, 0, BIG, 10, 52);
  CombatStack& other = Put(0, 1, FOOT, 10, 86);
  CombatStack& enemy = Put(1, 0, FOOT, 5, 57);
  Acting(walker);
  AiReach fresh, kept;
  {
    AiDecisionScope decision;
    for (const CombatStack* s : {&walker, &other, &enemy})
      for (int maxCost : {-1, 2, 127}) {
        fresh.Search(*manager, *s, s->side, maxCost, false, -1);
        for (int again = 0; again < 2; ++again) {
          AiDecisionScope nested;  // the spell choice asks while the stack's choice is open
          kept.Mark(*manager, *s, s->side, maxCost, false, -1);
          EXPECT_EQ(kept.cost, fresh.cost) << s->slot << " limit " << maxCost;
          EXPECT_EQ(kept.stops, fresh.stops) << s->slot << " limit " << maxCost;
          EXPECT_EQ(kept.AttackDistance(*s, enemy), fresh.AttackDistance(*s, enemy));
        }
      }
    // A copy standing elsewhere (as the valuations make them) is searched for itself.
    CombatStack copy = other;
    copy.hex = 120;
    kept.Mark(*manager, copy, 0, -1, false, -1);
    fresh.Search(*manager, copy, 0, -1, false, -1);
    EXPECT_EQ(kept.cost, fresh.cost);
  }
  // The battle goes on: the stack moved, and the next decision sees where it stands now.
  manager->ClearBattleState();
  Put(0, 0, BIG, 10, 103);
  Put(1, 0, FOOT, 5, 57);
  AiDecisionScope next;
  kept.Mark(*manager, walker, 0, -1, false, -1);
  fresh.Search(*manager, walker, 0, -1, false, -1);
  EXPECT_EQ(kept.cost, fresh.cost);
  EXPECT_EQ(kept.cost[103], 0);
}

TEST_F(CombatAITest, ThreatTablesSpanEverySlotAndSpeedZeroNeverDivides) {
  // An enemy in the 21st slot that can walk up to the own stack this turn threatens it.
  CombatStack& own = Put(0, MAX_STACKS_PER_SIDE - 1, FOOT, 10, 52);
  Put(1, MAX_STACKS_PER_SIDE - 1, FOOT, 10, 55);
  SetCreature(GUARD, {.hitPoints = 60, .speed = 0}, STACK_LIVING);
  CombatStack& rooted = Put(1, 0, GUARD, 2, 53);
  Acting(own);
  CombatAI ai(*manager, 0);
  EXPECT_TRUE(ai.threateningEnemies & (1u << (MAX_STACKS_PER_SIDE - 1)));
  EXPECT_GT(ai.threats[MAX_STACKS_PER_SIDE - 1].attackerCount, 0);
  ASSERT_NE(rooted.aiBestTarget, nullptr) << "the rooted stack strikes its neighbour";
  const int threat = ai.force.ThreatValue(own, rooted);
  EXPECT_EQ(threat, ai.force.ExchangeValueFull(own, rooted, true, 0)) << "one turn away";
}

TEST_F(CombatAITest, TheDangerMapStopsAtTheStacksOwnWorthAndCountsAShooterOncePerHex) {
  // Many strong enemies that cannot reach anyone this turn: their reach overlaps everywhere.
  CombatStack& s = Put(0, 0, FOOT, 2, 35);
  for (int slot = 0; slot < 5; ++slot) Put(1, slot, GUARD, 30, 151 + slot * 2 - 17 * (slot % 2));
  const ForceEstimate force(*manager, 0);
  AiHexMap map{};
  uint32_t threats = 0;
  AiMarkMeleeDanger(*manager, s, map, threats, force);
  const int floor = AiMapFloor(s, force);
  ASSERT_LT(floor, 0);
  int lowest = 0;
  for (int v : map) lowest = std::min(lowest, v);
  EXPECT_EQ(lowest, floor) << "the overlap reaches the floor and goes no lower";

  // An enemy shooter: a hex beside two own stacks loses its threat once and 1 for the second.
  manager->ClearBattleState();
  CombatStack& d = Put(0, 0, FOOT, 10, 35);
  Put(0, 1, FOOT, 10, 54);
  Put(0, 2, FOOT, 10, 56);
  SetCreature(ARCHER, {.hitPoints = 10, .damageMin = 2, .damageMax = 3, .speed = 4, .shots = 10},
              STACK_LIVING | STACK_SHOOTER | STACK_AREA_SHOT);
  Put(1, 0, ARCHER, 20, 100);
  const ForceEstimate again(*manager, 0);
  AiHexMap crowd{};
  AiMarkCrowdingDanger(*manager, d, crowd, 1u, again);
  const int r = AiRangedThreatAgainst(*manager, 1, d, 1u, again);
  ASSERT_GT(r, 0);
  EXPECT_EQ(crowd[55], -(r + 1)) << "between both stacks";
  EXPECT_EQ(crowd[53], -r) << "beside one";
}

// A fire wall costs a hex what it would really burn off the stack that steps in, whichever side
// raised it and whatever the enemy hero's power now; mines never cost anything, since a mine
// spares its own side and any stack that sees it.
TEST_F(CombatAITest, TheDangerMapCountsWhatTheFireWallBurnsAndNoMines) {
  constexpr int FIRE_WALL = 13, LAND_MINES = 11;
  constexpr int WALL_HEX = 60, MINE_HEX = 62, SEEN_MINE_HEX = 64;
  spellTraits[FIRE_WALL].power = 10;
  spellTraits[FIRE_WALL].effect = {10, 10, 10, 10};
  struct Case {
    int layer;
    int damage;
  } cases[] = {{0, 25}, {1, 25}, {1, 7}};
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0, h.obstacle = HEX_NONE;
    GiveHero(0);
    GiveHero(1);
    manager->heroSpellPower = {1, 1};
    CombatStack& s = Put(0, 0, FOOT, 20, 35);
    Put(1, 0, FOOT, 5, 151);
    ASSERT_GE(manager->AddSpellObstacle(FIRE_WALL, 0, WALL_HEX, c.layer, c.damage), 0);
    ASSERT_GE(manager->AddSpellObstacle(LAND_MINES, 0, MINE_HEX, 1, 40), 0);
    const int seen = manager->AddSpellObstacle(LAND_MINES, 0, SEEN_MINE_HEX, 1, 40);
    manager->obstacles[static_cast<size_t>(seen)].visible = 1;
    const ForceEstimate force(*manager, 0);
    AiHexMap map{};
    AiMarkHazardHexes(*manager, s, map, force);

    // What the wall does to the stack when it steps in.
    CombatStack probe = s;
    const int before = probe.GetTotalHitPoints(false);
    ASSERT_TRUE(manager->FireWallTriggered(WALL_HEX, probe, false));
    const int burnt = before - probe.GetTotalHitPoints(false);
    ASSERT_GT(burnt, 0);
    EXPECT_EQ(map[WALL_HEX], -force.LossValue(s, false, burnt, force.outmatched)) << c.layer << " " << c.damage;
    EXPECT_EQ(map[MINE_HEX], 0);
    EXPECT_EQ(map[SEEN_MINE_HEX], 0);
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
      if (h != WALL_HEX) { EXPECT_EQ(map[static_cast<size_t>(h)], 0) << h; }
  }
}

// The moat's mines, laid as a siege opens, strike an attacker that walks into the moat and
// spare the defenders who laid them.
TEST_F(CombatAITest, AMoatMineStrikesTheAttackerWhoStepsOnIt) {
  constexpr int MOAT_OF_ROW_2 = 44;
  spellTraits[11].power = 10;
  spellTraits[11].effect = {10, 20, 30, 40};
  struct Case {
    int side;
    bool strikes;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    manager->ClearBattleState();
    manager->obstacles.clear();
    for (CombatHex& h : manager->hexes) h.flags = 0, h.obstacle = HEX_NONE;
    manager->siegeLevel = 1;
    manager->hasMoat = 1;
    manager->heroes = {nullptr, nullptr};
    manager->LayMoatMines();
    ASSERT_TRUE(manager->hexes[MOAT_OF_ROW_2].flags & HEX_SPELL_MARK_8);
    CombatStack& s = Put(c.side, 0, FOOT, 20, c.side == 0 ? 41 : 47);
    const int before = s.GetTotalHitPoints(false);
    std::vector<int> steps;
    ASSERT_TRUE(s.FindPathTo(MOAT_OF_ROW_2, steps)) << c.side;
    s.MoveTo(MOAT_OF_ROW_2, false);
    EXPECT_EQ(s.hex, MOAT_OF_ROW_2) << c.side;
    EXPECT_EQ(s.GetTotalHitPoints(false) < before, c.strikes) << c.side;
    EXPECT_EQ((manager->hexes[MOAT_OF_ROW_2].flags & HEX_SPELL_MARK_8) != 0, !c.strikes) << "a mine strikes once";
  }
}

TEST_F(CombatAITest, OnlyATargetsLastRetaliationIsWorthBreaking) {
  CombatStack& s = Put(0, 0, FOOT, 10, 52);
  CombatStack& helper = Put(0, 1, FOOT, 10, 54);
  CombatStack& t = Put(1, 0, GUARD, 3, 53);
  const ForceEstimate force(*manager, 0);
  helper.aiReachableMask = 1u;
  helper.aiBestTarget = nullptr;
  t.retaliations = 1;
  EXPECT_GT(AiRetaliationBreakValue(*manager, s, t, force), 0);
  t.retaliations = 2;
  EXPECT_EQ(AiRetaliationBreakValue(*manager, s, t, force), 0);
}

TEST_F(CombatAITest, AWardAgainstAWeakBlowNeverDividesByZero) {
  CombatStack& s = Put(0, 0, GUARD, 10, 52);
  CombatStack& weak = Put(1, 0, FOOT, 1, 53);
  CombatAI ai(*manager, 0);
  // The weak blow is below the factor: its cut counts as 1 hit point, and nothing is gained.
  EXPECT_EQ(DamageReductionValue(ai, s, weak, 3, 1000.0), 0);
  // A ward whose value keeps nothing out, against no ranged threat, is worth nothing.
  spellTraits[27].effect = {0, 0, 0, 0};
  spellTraits[27].flags = 0x1 | 0x10;
  SpellCastCandidate ward(27, 0, 3, 3);
  EXPECT_GE(EvaluateSpellOn(ai, s, ward), 0);
}

TEST_F(CombatAITest, AStrongerBlowIsWorthItsRootUpToWhatTheTargetHas) {
  CombatStack& s = Put(0, 0, FOOT, 10, 52);
  CombatStack& t = Put(1, 0, GUARD, 3, 53);
  Acting(s);
  CombatAI ai(*manager, 0);
  const double fv = s.GetFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus);
  EXPECT_EQ(DamageGainOn(ai, s, t, 10, 1.0, 1.0), 0) << "an unchanged blow";
  EXPECT_EQ(DamageGainOn(ai, s, t, 10, 2.0, 0.5), static_cast<int>(0.5 * fv * (std::sqrt(2.0) - 1.0)));
  // A doubled blow of 100 on 180 hit points counts only as 1.8 times as strong.
  EXPECT_EQ(DamageGainOn(ai, s, t, 100, 2.0, 1.0), static_cast<int>(fv * (std::sqrt(1.8) - 1.0)));
  EXPECT_EQ(DamageGainOn(ai, s, t, 180, 2.0, 1.0), 0) << "the blow already takes all";
  EXPECT_EQ(DamageGainOn(ai, s, t, 0, 2.0, 1.0), 0);
}

TEST_F(CombatAITest, SpellsThatStrengthenAStrikeNeedATargetThisTurn) {
  CombatStack& s = Put(0, 0, FOOT, 10, 52);
  CombatStack& far = Put(0, 1, FOOT, 10, 171);  // more than a turn from every enemy
  Put(1, 0, GUARD, 3, 53);
  Put(1, 1, GUARD, 3, 185);
  Acting(s);
  for (int spell : {41, 43, 44, 51, 55, 56, 65}) SetSpellValues(spell, {5, 5, 5, 5});
  SetSpellValues(51, {2, 2, 2, 2});
  CombatAI ai(*manager, 0);
  ASSERT_EQ(AiTargetThisTurn(s), &At(1, 0));
  ASSERT_EQ(AiTargetThisTurn(far), nullptr);
  struct Case {
    int spell;
    bool gains;
  } cases[] = {{41, true}, {51, true}, {56, true}, {65, true},
               // Attack against defence does not change the damage factor: raising attack gains nothing.
               {43, false}, {44, false}, {55, false}};
  for (const Case& c : cases) {
    const SpellCastCandidate candidate(c.spell, 0, 3, 3);
    EXPECT_EQ(EvaluateSpellOn(ai, s, candidate) > 0, c.gains) << c.spell;
    EXPECT_EQ(EvaluateSpellOn(ai, far, candidate), 0) << c.spell << " without a target this turn";
  }
  // Luck at its highest has nothing to gain; another turn is worth nothing once it has acted.
  s.luck = 3;
  EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(51, 0, 3, 3)), 0);
  s.traits.flags |= STACK_HAS_ACTED;
  EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(65, 0, 3, 3)), 0);
}

TEST_F(CombatAITest, HasteIsWorthReachingTheTargetSooner) {
  CombatStack& s = Put(0, 0, FOOT, 10, 35);  // speed 5: two turns from the guard
  Put(1, 0, GUARD, 3, 44);
  Acting(s);
  CombatAI ai(*manager, 0);
  ai.force.expectedRounds = 3;
  ASSERT_NE(s.aiBestTarget, nullptr);
  ASSERT_EQ(s.GetTurnsToReach(s.GetSpeed()), 2);
  EXPECT_GT(SpeedGainValue(ai, s, 5, 3), 0);
  EXPECT_EQ(SpeedGainValue(ai, s, 0, 3), 0) << "no faster";
  s.traits.flags |= STACK_HAS_ACTED;
  EXPECT_EQ(SpeedGainValue(ai, s, 5, 1), 0) << "a round that is already over";
  SetSpellValues(53, {5, 5, 5, 5});
  s.traits.flags &= ~STACK_HAS_ACTED;
  EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(53, 0, 3, 3)), SpeedGainValue(ai, s, 5, 3));
}

TEST_F(CombatAITest, AWardIsWorthTheEnemyHerosWorstSpellOfItsSchool) {
  BoltServices services;
  aiSpellServices = &services;
  Hero& enemy = GiveHero(1);
  enemy.worn[17].id = 0;
  enemy.inBook[15] = 1;
  enemy.spellPoints = 50;
  spellTraits[15].flags = 0x1 | 0x10 | 0x200;
  spellTraits[15].schools = 1;
  spellTraits[15].level = 1;
  spellTraits[15].power = 10;
  spellTraits[15].effect = {20, 20, 20, 20};
  spellTraits[15].cost = {5, 5, 5, 5};
  manager->heroSpellPower[1] = 2;
  CombatStack& s = Put(0, 0, GUARD, 5, 52);
  Put(1, 0, FOOT, 10, 100);
  Acting(s);
  CombatAI ai(*manager, 0);
  // The bolt takes 40 hit points: a ward keeping half of it out saves 20 of them.
  const int half = SpellProtectionValue(ai, s, 1, 5, 99, 50);
  EXPECT_EQ(half, ai.force.LossValue(s, false, 20, false));
  EXPECT_GT(SpellProtectionValue(ai, s, 1, 5, 99, 0), half);
  EXPECT_EQ(SpellProtectionValue(ai, s, 1, 5, 99, 100), 0) << "nothing left to keep out";
  EXPECT_EQ(SpellProtectionValue(ai, s, 2, 5, 99, 0), 0) << "another school";
  SetSpellValues(30, {50, 50, 50, 50});
  SetSpellValues(31, {50, 50, 50, 50});
  EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(30, 0, 99, 99)), half);
  EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(31, 0, 99, 99)), 0);
  enemy.spellPoints = 4;
  EXPECT_EQ(SpellProtectionValue(ai, s, 1, 5, 99, 0), 0) << "a spell the enemy cannot pay for";
}

TEST_F(CombatAITest, AShieldCountsTheBlowsItReturnsAndMadnessTheLossesAmongEnemies) {
  CombatStack& s = Put(0, 0, FOOT, 10, 52);
  CombatStack& a = Put(1, 0, FOOT, 10, 54);  // walks up to the own stack this turn
  Acting(s);
  SetSpellValues(29, {20, 20, 20, 20});
  {
    CombatAI ai(*manager, 0);
    ASSERT_EQ(ai.meleeThreats[0].attacker, &a);
    EXPECT_GT(EvaluateSpellOn(ai, s, SpellCastCandidate(29, 0, 3, 3)), 0);
    a.traits.flags |= 0x4000;  // its blows are never returned
    EXPECT_EQ(EvaluateSpellOn(ai, s, SpellCastCandidate(29, 0, 3, 3)), 0);
  }
  // A maddened enemy strikes its nearest stack: worth its losses and its victim's only when the
  // victim is an enemy too.
  manager->ClearBattleState();
  CombatStack& own = Put(0, 0, FOOT, 10, 35);
  CombatStack& mad = Put(1, 0, FOOT, 10, 100);
  CombatStack& other = Put(1, 1, GUARD, 3, 101);
  Acting(own);
  CombatAI ai(*manager, 0);
  const SpellCastCandidate madness(59, 0, 3, 3);
  EXPECT_EQ(MutualLossValue(ai, mad, own), 0);
  EXPECT_GT(MutualLossValue(ai, mad, other), 0);
  EXPECT_EQ(EvaluateSpellOn(ai, mad, madness), MutualLossValue(ai, mad, other));
}

// The battle's answers about raising and summoning, as a test sets them.
struct RaiseServices : AiSpellServices {
  bool raises = true, summons = true;
  const CombatStack* StackToRaise(CombatManager& cm, int, int side, int hex) const override {
    const CombatStack* s = cm.GetStackOnHex(hex);
    return raises && s && s->side == side && s->count < s->startCount ? s : nullptr;
  }
  bool CanSideSummon(const CombatManager&, int, int) const override { return summons; }
};

TEST_F(CombatAITest, RaisingAndSummoningAreWorthNothingWhenTheBattleSaysNo) {
  RaiseServices services;
  aiSpellServices = &services;
  CombatStack& s = Put(0, 0, FOOT, 10, 35);
  s.startCount = 20;  // ten lost
  Put(1, 0, GUARD, 3, 100);
  Acting(s);
  SetSpellValues(38, {30, 30, 30, 30});
  spellTraits[38].power = 10;
  SetSpellValues(66, {2, 2, 2, 2});
  creatureTraits[CombatManager::SummonedCreatureOfSpell(66)].aiValue = 50;
  CombatAI ai(*manager, 0);
  ASSERT_FALSE(ai.enemyDefeated);

  // 2 x 10 + 30 hit points bring back five of the ten lost.
  SpellCastCandidate raise(38, 2, 2, 2);
  EvaluateResurrect(ai, raise);
  EXPECT_EQ(raise.value, AiTrunc(s.GetUnitFightValue(ai.force.minAttackBonus, ai.force.minDefenceBonus, false) * 5));
  EXPECT_EQ(raise.target, 35);
  EXPECT_TRUE(raise.castNow) << "the acting stack itself";
  SpellCastCandidate summon(66, 0, 3, 3);
  EvaluateSummon(ai, summon);
  EXPECT_EQ(summon.value, 2 * 3 * 50);

  services.raises = services.summons = false;
  for (int spell : {38, 39, 40, 66}) {
    SpellCastCandidate c(spell, 2, 2, 2);
    EvaluateCandidate(ai, c);
    EXPECT_EQ(c.value, 0) << spell;
  }
  // Nothing is raised into a stack that lost nothing.
  services.raises = true;
  s.startCount = s.count;
  SpellCastCandidate none(38, 2, 2, 2);
  EvaluateResurrect(ai, none);
  EXPECT_EQ(none.value, 0);
}

TEST_F(CombatAITest, TakingEffectsOffACopyLeavesTheBattlesStacksAlone) {
  constexpr int AURA = 24;
  SetCreature(AURA, {.hitPoints = 20, .attack = 6, .defence = 6, .damageMin = 2, .damageMax = 4, .speed = 4},
              STACK_LIVING);
  creatureTraits[AURA].fightValue = 200;
  spellTraits[EFFECT_CONTROL].kind = -1;
  spellTraits[EFFECT_AGING].kind = -1;
  CombatStack& own = Put(0, 0, FOOT, 10, 35);
  CombatStack& controlled = Put(1, 0, FOOT, 10, 52);
  CombatStack& aura = Put(1, 1, AURA, 5, 53);
  controlled.LinkAura();
  aura.LinkAura();
  controlled.ApplySpellEffect(EFFECT_CONTROL, 3, 0, nullptr);  // now fights for side 0
  Acting(own);
  CombatAI ai(*manager, 0);
  const auto covers = aura.auraCovers, sources = aura.auraSources, linked = controlled.auraSources;
  const auto effects = controlled.effectRounds;
  DispelValue(ai, controlled, false);
  EXPECT_EQ(aura.auraCovers, covers) << "the copy was linked into a real stack's aura";
  EXPECT_EQ(aura.auraSources, sources);
  EXPECT_EQ(controlled.auraSources, linked);
  EXPECT_EQ(controlled.effectRounds, effects);
  EXPECT_TRUE(controlled.HasEffect(EFFECT_CONTROL));

  // An effect that harms a stack is worth taking off one's own and leaving on the enemy's.
  own.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
  CombatStack& enemy = Put(1, 2, FOOT, 10, 100);
  enemy.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
  CombatAI again(*manager, 0);
  EXPECT_GT(DispelValue(again, own, true), 0);
  EXPECT_LT(DispelValue(again, enemy, false), 0);
}

// Each case: a situation, the spell, and the stack it is better cast on than the other.
TEST_F(CombatAITest, EvaluatorsPreferTheStackTheSpellHelpsMore) {
  spellTraits[EFFECT_AGING].kind = -1;
  spellTraits[SPELL_CURE].kind = 1;
  SetSpellValues(SPELL_CURE, {10, 10, 20, 20});
  SetSpellValues(35, {0, 0, 0, 0});
  SetSpellValues(EFFECT_SLOW, {50, 50, 50, 50});
  struct Case {
    const char* what;
    int spell;
    std::function<std::pair<CombatStack*, CombatStack*>()> build;  // better, worse
  };
  const Case cases[] = {
      {"cure: the wounded and aged stack", SPELL_CURE,
       [&]() -> std::pair<CombatStack*, CombatStack*> {
         CombatStack& hurt = Put(0, 0, FOOT, 10, 35);
         hurt.damageTaken = 6;
         hurt.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
         CombatStack& fresh = Put(0, 1, FOOT, 10, 69);
         Put(1, 0, GUARD, 3, 100);
         return {&hurt, &fresh};
       }},
      {"dispel: the own aged stack, not the aged enemy", 35,
       [&]() -> std::pair<CombatStack*, CombatStack*> {
         CombatStack& aged = Put(0, 0, FOOT, 10, 35);
         aged.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
         CombatStack& enemy = Put(1, 0, FOOT, 10, 100);
         enemy.ApplySpellEffect(EFFECT_AGING, 3, 0, nullptr);
         return {&aged, &enemy};
       }},
      {"slow: the walker on its way, not the shooter", EFFECT_SLOW,
       [&]() -> std::pair<CombatStack*, CombatStack*> {
         Put(0, 0, GUARD, 3, 35);
         CombatStack& walker = Put(1, 0, FOOT, 10, 47);
         CombatStack& shooter = Put(1, 1, ARCHER, 10, 100);
         return {&walker, &shooter};
       }},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    auto [better, worse] = c.build();
    Acting(At(0, 0));
    CombatAI ai(*manager, 0);
    ai.force.expectedRounds = 5;
    const SpellCastCandidate candidate(c.spell, 0, 3, 3);
    const int b = EvaluateSpellOn(ai, *better, candidate), w = EvaluateSpellOn(ai, *worse, candidate);
    EXPECT_GT(b, 0) << c.what;
    EXPECT_GT(b, w) << c.what;
  }
}

TEST_F(CombatAITest, AChainJumpsFurtherAtHigherLevelsWithHalvingDamage) {
  spellTraits[19].power = 10;
  SetSpellValues(19, {40, 40, 40, 40});
  CombatStack& own = Put(0, 0, FOOT, 10, 18);
  for (int i = 0; i < 5; ++i) Put(1, i, GUARD, 3, 104 + 2 * i);
  Acting(own);
  CombatAI ai(*manager, 0);
  const CombatStack& first = At(1, 0);
  const int four = ChainValue(ai, 2, 0, first), five = ChainValue(ai, 2, 2, first);
  EXPECT_GT(four, 0);
  EXPECT_GT(five, four) << "a fifth jump at the higher levels";
  EXPECT_EQ(ChainValue(ai, 2, 1, first), four);
  SpellCastCandidate chain(19, 0, 2, 2);
  EvaluateCandidate(ai, chain);
  EXPECT_GE(chain.value, four);
  EXPECT_TRUE(chain.castNow);
}

// The bolt the AI values jumps where the battle's own bolt jumps: from the first guard the
// two candidates are both two hexes away, but the one below is nearer on the screen, so the
// battle strikes it second (the lower slot beside it would win a tie of hex distances). The
// value equals the losses the battle's chain then deals, and the battle's marks are left alone.
TEST_F(CombatAITest, TheChainIsValuedAlongTheBattlesOwnJumps) {
  spellTraits[19].power = 10;
  spellTraits[19].flags |= 0x1;
  SetSpellValues(19, {40, 40, 40, 40});
  CombatStack& own = Put(0, 0, GUARD, 40, 18);
  CombatStack& first = Put(1, 0, GUARD, 3, 40);
  const CombatStack& beside = Put(1, 1, FOOT, 10, 42);  // row 2: 88 pixels away
  const CombatStack& below = Put(1, 2, GUARD, 3, 74);   // row 4: 84 pixels away
  ASSERT_EQ(GetHexDistance(first.hex, beside.hex), GetHexDistance(first.hex, below.hex));
  ASSERT_LT(std::abs(manager->hexes[74].y - manager->hexes[40].y), std::abs(manager->hexes[42].x - manager->hexes[40].x));
  Acting(own);
  manager->stackMarks[1][5] = 1;
  const auto marks = manager->stackMarks;
  CombatAI ai(*manager, 0);
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    const int value = ChainValue(ai, 2, level, first);
    EXPECT_EQ(manager->stackMarks, marks);
    manager->stackMarks[1][0] = 1;
    ASSERT_EQ(manager->FindNearestChainTarget(first, false), below.hex);
    manager->stackMarks = marks;

    // The battle's chain on a copy of the battlefield: the losses it deals, valued as the AI does.
    const auto saved = manager->stacks;
    const auto savedHexes = manager->hexes;
    manager->CastChainDamage(first.hex, level, 2);
    int enemyLoss = 0, ownLoss = 0;
    for (int side = 0; side < COMBAT_SIDES; ++side)
      for (const CombatStack& was : saved[side]) {
        if (was.creatureId < 0) continue;
        const int lost = was.GetTotalHitPoints(false) - At(side, was.slot).GetTotalHitPoints(false);
        if (lost > 0) (side == 0 ? ownLoss : enemyLoss) += ai.force.LossValue(was, false, lost, ai.force.outmatched);
      }
    manager->stacks = saved;
    manager->hexes = savedHexes;
    manager->stackMarks = marks;
    EXPECT_GT(value, 0);
    EXPECT_EQ(value, NetGain(ai, enemyLoss, ownLoss));
  }

  // The battle strikes with the chain now: a hero who knows it casts it.
  Hero& hero = GiveHero(0);
  hero.worn[17].id = 0;  // the spell book
  hero.inBook[19] = 1;
  hero.spellPoints = 100;
  spellTraits[19].cost = {5, 5, 5, 5};
  manager->heroSpellPower[0] = 2;
  ASSERT_TRUE(AiTryHeroSpell(*manager));
  EXPECT_EQ(manager->currentAction.kind, ACTION_CAST_SPELL);
  EXPECT_EQ(manager->currentAction.param1, 19);
}

namespace {
constexpr int REVIVER = 13, RAISED = 48, RAISER = 51, RANDOM_CASTER = 37, CASTER = 91;
}  // namespace

class CreatureAbilityTest : public CombatAITest {
 protected:
  void SetUp() override {
    CombatAITest::SetUp();
    SetCreature(REVIVER, {.hitPoints = 30, .attack = 6, .defence = 6, .damageMin = 2, .damageMax = 4, .speed = 5, .shots = 3},
                STACK_LIVING);
    SetCreature(RAISER, {.hitPoints = 30, .attack = 6, .defence = 6, .damageMin = 2, .damageMax = 4, .speed = 5, .shots = 3},
                STACK_UNDEAD);
    SetCreature(RAISED, {.hitPoints = 10, .attack = 4, .defence = 4, .damageMin = 1, .damageMax = 3, .speed = 4},
                STACK_UNDEAD);
    for (int id : {RANDOM_CASTER, CASTER})
      SetCreature(id, {.hitPoints = 30, .attack = 6, .defence = 6, .damageMin = 2, .damageMax = 4, .speed = 5, .shots = 3},
                  STACK_LIVING);
    for (int id : {REVIVER, RAISER, RAISED, RANDOM_CASTER, CASTER}) creatureTraits[id].fightValue = 100;
  }
  int Unit(const CombatStack& s) const { return AiTrunc(s.GetUnitFightValue(0, 0, false)); }
};

TEST_F(CreatureAbilityTest, ARaiserBringsBackTheLossesWorthMostAndNothingWhereNoneAreLost) {
  CombatStack& reviver = Put(0, 0, REVIVER, 10, 35);
  CombatStack& foot = Put(0, 1, FOOT, 5, 69);
  foot.startCount = 10;  // five lost
  CombatStack& guard = Put(0, 2, GUARD, 1, 103);
  guard.startCount = 3;  // two lost, each worth more
  Put(1, 0, GUARD, 3, 100);
  Acting(reviver);
  ForceEstimate force(*manager, 0);
  ASSERT_GT(Unit(guard) * 2, Unit(foot) * 5);
  ASSERT_TRUE(AiTryRaise(*manager, reviver, 0, force));
  EXPECT_EQ(manager->currentAction.kind, ACTION_CREATURE_ABILITY);
  EXPECT_EQ(manager->currentAction.param2, guard.hex);
  // Not when the turn is already worth more than what comes back.
  EXPECT_FALSE(AiTryRaise(*manager, reviver, Unit(guard) * 2 + 1, force));
  // The battle runs the action the computer chose.
  manager->UseCreatureAbility(reviver, manager->currentAction.param2);
  EXPECT_EQ(guard.count, 3);
  EXPECT_EQ(reviver.traits.shots, 2);
  // Then the foot; once nothing is lost, or no charges are left, there is nothing to do.
  ASSERT_TRUE(AiTryRaise(*manager, reviver, 0, force));
  EXPECT_EQ(manager->currentAction.param2, foot.hex);
  foot.count = foot.startCount;
  manager->currentAction = {};
  EXPECT_FALSE(AiTryRaise(*manager, reviver, 0, force));
  EXPECT_EQ(manager->currentAction.kind, 0);
  foot.count = 5;
  reviver.traits.shots = 0;
  EXPECT_FALSE(AiTryRaise(*manager, reviver, 0, force));

  // On its own turn, with the enemy far off, the reviver raises rather than walk.
  reviver.traits.shots = 3;
  EXPECT_EQ(Choose(reviver).kind, ACTION_CREATURE_ABILITY);
  EXPECT_EQ(manager->currentAction.param2, foot.hex);
}

TEST_F(CreatureAbilityTest, ACorpseRaiserTakesOnlyTheFallenAndValuesWhatRises) {
  CombatStack& raiser = Put(0, 0, RAISER, 10, 35);
  CombatStack& wounded = Put(0, 1, FOOT, 5, 69);
  wounded.startCount = 10;
  CombatStack& fallen = Put(0, 2, FOOT, 4, 103);
  Put(1, 0, GUARD, 3, 100);
  Acting(raiser);
  ForceEstimate force(*manager, 0);
  EXPECT_FALSE(AiTryRaise(*manager, raiser, 0, force)) << "a living stack is not raised as the undead";
  fallen.TakeDamage(fallen.GetTotalHitPoints(false));
  fallen.Kill();
  ASSERT_TRUE(fallen.IsDead());
  const int raised = raiser.GetRaiseCount(fallen);
  ASSERT_GT(raised, 0);
  CombatStack unit;
  unit.Init(RAISED, 1, nullptr, 0, -1, -1);
  const int worth = AiTrunc(unit.GetUnitFightValue(force.minAttackBonus, force.minDefenceBonus, false) * raised);
  EXPECT_FALSE(AiTryRaise(*manager, raiser, worth, force)) << "valued as the creatures that rise";
  ASSERT_TRUE(AiTryRaise(*manager, raiser, worth - 1, force));
  EXPECT_EQ(manager->currentAction.kind, ACTION_CREATURE_ABILITY);
  EXPECT_EQ(manager->currentAction.param2, 103);
}

// Spell 40 gives up one own stack to bring back another's losses: never a stack the battle
// refuses to give up (the undead).
TEST_F(CreatureAbilityTest, TheSacrificeGivesUpOnlyAStackTheBattleLetsGo) {
  SetSpellValues(40, {3, 3, 3, 3});
  CombatStack& x = Put(0, 0, FOOT, 2, 35);
  x.startCount = 10;
  CombatStack& undead = Put(0, 1, RAISED, 4, 69);
  Put(1, 0, GUARD, 3, 100);
  Acting(x);
  CombatAI ai(*manager, 0);
  SpellCastCandidate c(40, 2, 2, 2);
  EvaluateSacrifice(ai, c);
  EXPECT_EQ(c.value, 0);
  undead.traits.flags &= ~STACK_UNDEAD;
  undead.traits.flags |= STACK_LIVING;
  EvaluateSacrifice(ai, c);
  EXPECT_GT(c.value, 0);
  EXPECT_EQ(c.target, x.hex);
  EXPECT_EQ(c.secondTarget, undead.hex);
}

TEST_F(CreatureAbilityTest, ACasterAimsItsSpellAtTheOwnStackItHelpsMost) {
  // Only the cure is a creature's spell here: the stack it gives back most to is chosen.
  for (int spell = 10; spell < 70; ++spell) spellTraits[spell].flags &= ~0x800;
  spellTraits[SPELL_CURE].flags |= 0x800 | 0x10 | 0x1;
  spellTraits[SPELL_CURE].kind = 1;
  spellTraits[SPELL_CURE].power = 0;
  SetSpellValues(SPELL_CURE, {20, 20, 20, 20});
  CombatStack& caster = Put(0, 0, RANDOM_CASTER, 2, 35);
  CombatStack& foot = Put(0, 1, FOOT, 10, 69);
  foot.damageTaken = 6;
  CombatStack& guard = Put(0, 2, GUARD, 3, 103);
  guard.damageTaken = 20;
  Put(0, 3, FOOT, 10, 137);  // unhurt: nothing to cure
  Put(1, 0, GUARD, 3, 100);
  Acting(caster);
  ForceEstimate force(*manager, 0);
  ASSERT_TRUE(AiTryCreatureSpell(*manager, caster, 0, force));
  EXPECT_EQ(manager->currentAction.kind, ACTION_CREATURE_ABILITY);
  EXPECT_EQ(manager->currentAction.param2, guard.hex);
  CombatAI ai(*manager, 0);
  EXPECT_EQ(AverageCreatureSpellValue(ai, guard), EvaluateSpellOn(ai, guard, SpellCastCandidate(SPELL_CURE, 2, 6, 6)));

  // With something else worth doing, a caster worth more than every wounded stack keeps its turn.
  caster.count = 100;
  EXPECT_FALSE(AiTryCreatureSpell(*manager, caster, 1, force));
  // Nobody wounded: nothing to cast.
  caster.count = 2;
  foot.damageTaken = guard.damageTaken = 0;
  EXPECT_FALSE(AiTryCreatureSpell(*manager, caster, 0, force));
  // The other caster's spell raises attack, which does not change the damage factor here:
  // worth nothing, never cast.
  CombatStack& other = Put(0, 4, CASTER, 2, 171);
  Acting(other);
  foot.damageTaken = 6;
  EXPECT_FALSE(AiTryCreatureSpell(*manager, other, 0, force));
}

// The generated tables keep the estimates sound: every creature has a fight value, a speed and a
// damage to weigh, and the spells the evaluators divide by or take roots of stay in range.
TEST(CombatAIData, GeneratedTablesKeepTheArithmeticSound) {
  const auto savedCreatures = creatureTraits;
  const auto savedSpells = spellTraits;
  ASSERT_TRUE(LoadGeneratedWorldTables());
  for (int id = 0; id < NUM_CREATURES; ++id) {
    const CreatureTraits& c = creatureTraits[id];
    if (id == 118 || id == 120 || id == 121) continue;  // machines that never strike a stack
    EXPECT_GE(c.fightValue, 10) << id;
    EXPECT_GE(c.damageMin, 1) << id;
    if (!(c.flags & STACK_WAR_MACHINE)) {
      EXPECT_GE(c.speed, 1) << id;
    }
  }
  for (int level = 0; level < 4; ++level) {
    EXPECT_LE(spellTraits[45].effect[level], 20);
    EXPECT_LE(spellTraits[47].effect[level], 20);
    EXPECT_LE(spellTraits[62].effect[level], 100);
    EXPECT_GT(spellTraits[27].effect[level], 0);
    EXPECT_GT(spellTraits[28].effect[level], 0);
  }
  for (int spell = 0; spell < NUM_CASTABLE_SPELLS; ++spell)
    for (int level = 0; level < 4; ++level)
      if (spellTraits[spell].flags & 0x1) {
        EXPECT_GE(spellTraits[spell].cost[level], 1) << spell;
      }
  creatureTraits = savedCreatures;
  spellTraits = savedSpells;
}

// --- Whole battles ------------------------------------------------------------------------------

class AiBattleTest : public CombatAITest {
 protected:
  void Muster(std::array<Hero, COMBAT_SIDES>& h, std::array<Army, COMBAT_SIDES>& a) {
    for (int side = 0; side < COMBAT_SIDES; ++side) {
      h[side] = Hero();
      h[side].primary = {static_cast<int8_t>(2 + side), 2, 1, 1};
      h[side].owner = static_cast<int8_t>(side);
      a[side].Clear();
    }
    const int kinds[COMBAT_SIDES][4] = {{FOOT, ARCHER, BIG, GUARD}, {GUARD, FOOT, ARCHER, BIG}};
    const int counts[COMBAT_SIDES][4] = {{30, 12, 4, 3}, {3, 25, 14, 4}};
    for (int side = 0; side < COMBAT_SIDES; ++side)
      for (int k = 0; k < 4; ++k) {
        a[side].types[k * 2] = kinds[side][k];
        a[side].counts[k * 2] = counts[side][k];
      }
  }
  void Begin(CombatManager& cm, std::array<Hero, COMBAT_SIDES>& h, std::array<Army, COMBAT_SIDES>& a) {
    combatManager = &cm;
    cm.Init(mappoint::Pack(6, 4, 0), &h[0], &a[0], 1, nullptr, &h[1], &a[1], 6, 4, false);
    cm.ResetForBattle();
    cm.RecomputeStackStats();
    cm.StartNewRound();
    cm.SelectNextStack(true);
  }
  static std::string State(const CombatManager& cm) {
    std::ostringstream line;
    line << cm.round << ' ' << cm.actingStackSide << '.' << cm.actingStackSlot << ' ' << cm.currentAction.kind << ':';
    for (auto& side : cm.stacks)
      for (const CombatStack& s : side)
        if (s.creatureId >= 0) line << ' ' << s.hex << '/' << s.count << '/' << s.damageTaken;
    return line.str();
  }
  // Fights the battle to its end; every action the computer chooses must be legal.
  std::vector<std::string> Fight() {
    Muster(heroes, armies);
    SeedRandom(321);
    Begin(*manager, heroes, armies);
    std::vector<std::string> log;
    int result = 1;
    for (int actions = 0; result == 1 && actions < 3000; ++actions) {
      combatManager = manager.get();
      manager->AiChooseAction();
      const CombatStack* acting = manager->GetStack(manager->actingStackSide, manager->actingStackSlot);
      if (acting) {
        EXPECT_TRUE(Legal(*acting, manager->currentAction)) << State(*manager);
      }
      log.push_back(State(*manager));
      result = manager->ExecuteAction(event);
    }
    EXPECT_EQ(result, 2) << "the battle ended";
    return log;
  }
  InputEvent event;
};

TEST_F(AiBattleTest, OneSeedGivesOneBattleTwice) {
  const std::vector<std::string> first = Fight();
  int attacks = 0;
  for (const std::string& line : first)
    attacks += line.find(" 6:") != std::string::npos || line.find(" 7:") != std::string::npos;
  EXPECT_GT(attacks, 5) << "the stacks fought";
  EXPECT_EQ(Fight(), first);
}

TEST_F(AiBattleTest, TwoMachinesOnALoopbackLinkChooseTheSameActions) {
  struct Loopback : CombatLink {
    bool Send(int, const std::vector<uint8_t>& message) override {
      sent.push_back(message);
      return true;
    }
    std::vector<std::vector<uint8_t>> sent;
  } link;
  combatLink = &link;
  const bool savedNetwork = networkGameFlag;
  networkGameFlag = true;
  CombatManager other;
  other.LayOutHexes();
  other.BuildNeighbourTable();
  other.terrain = manager->terrain;
  std::array<Hero, COMBAT_SIDES> otherHeroes;
  std::array<Army, COMBAT_SIDES> otherArmies;
  Muster(heroes, armies);
  Muster(otherHeroes, otherArmies);
  other.armies = {&otherArmies[0], &otherArmies[1]};
  for (CombatManager* cm : {manager.get(), &other}) {
    SeedRandom(77);
    Begin(*cm, cm == &other ? otherHeroes : heroes, cm == &other ? otherArmies : armies);
    cm->owners = {0, 1};
    cm->sideIsHuman = {1, 1};
    cm->sidePlayers = {0, 1};
    cm->autoCombat = 1;
  }
  settings.combatAutoCreatures = 1;
  manager->sideIsLocalHuman = {1, 0};
  other.sideIsLocalHuman = {0, 1};
  int result = 1, otherResult = 1;
  for (int actions = 0; result == 1 && otherResult == 1 && actions < 3000; ++actions) {
    CombatManager& chooser = manager->IsActingSideLocal() ? *manager : other;
    CombatManager& follower = &chooser == manager.get() ? other : *manager;
    link.sent.clear();
    combatManager = &chooser;
    chooser.AiChooseAction();
    (&chooser == manager.get() ? result : otherResult) = chooser.ExecuteAction(event);
    ASSERT_EQ(link.sent.size(), 1u);
    combatManager = &follower;
    std::string error;
    ASSERT_TRUE(follower.AcceptActionMessage(&chooser == manager.get() ? 0 : 1, link.sent[0], error)) << error;
    (&follower == manager.get() ? result : otherResult) = follower.ExecuteAction(event);
    ASSERT_EQ(State(*manager), State(other)) << "after action " << actions;
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(otherResult, 2);
  networkGameFlag = savedNetwork;
  combatLink = nullptr;
  combatManager = manager.get();
}

}  // namespace
