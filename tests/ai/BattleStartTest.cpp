// Battles begun on the map between computer sides: the battle start hands them to the battle
// simulation, which writes every consequence back; a hidden battle past round 30 is finished by
// the same simulation from the counts its stacks have left.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../combat/BattleHarness.h"
#include "WorldRulesFixture.h"
#include "adventure/actions/BattleStart.h"
#include "ai/AdventureAI.h"
#include "ai/BattleSim.h"
#include "combat/HiddenBattleFinisher.h"
#include "engine/core/InputEvent.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

class BattleStartTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    ai = std::make_unique<AdventureAI>();
    computerPlayer = ai.get();
    for (int k = 0; k < NUM_CREATURES && walker < 0; ++k) {
      const CreatureTraits& c = creatureTraits[k];
      if (!(c.flags & (CREATURE_WAR_MACHINE | CREATURE_RANGED | 0x2)) && c.speed > 0) walker = k;
    }
    ASSERT_GE(walker, 0);
    for (Player& p : g->players) p.isHuman = 0;
  }
  void TearDown() override {
    computerPlayer = nullptr;
    ai.reset();
    WorldRulesTest::TearDown();
  }
  Hero& PlaceHero(int id, int player, int x, int count) {
    Hero& h = g->heroes[id];
    EXPECT_TRUE(h.GiveToPlayer(player, mappoint::Pack(x, 5, 0), true));
    h.army.Clear();
    h.army.AddCreatures(walker, count, 0);
    return h;
  }
  std::unique_ptr<AdventureAI> ai;
  int walker = -1;
};

TEST_F(BattleStartTest, TwoComputerHeroesAtATownAreResolvedByTheSimulation) {
  Hero& attacker = PlaceHero(0, 0, 3, 400);
  Hero& defender = PlaceHero(1, 1, 6, 3);
  Town town;
  town.townId = 0;
  town.townOwner = 1;
  town.townX = 6;
  town.townY = 5;
  g->towns.push_back(town);
  g->players[1].townIds[0] = 0;
  g->players[1].townCount = 1;
  const int before = attacker.army.counts[0];
  const int result = StartBattle(mappoint::Pack(6, 5, 0), &attacker, &attacker.army, 1, &g->towns[0], &defender,
                                 &defender.army, -1, true, false);
  EXPECT_EQ(result, 0);
  EXPECT_GT(attacker.army.counts[0], 0);
  EXPECT_LE(attacker.army.counts[0], before) << "the attacker's losses are written back";
  EXPECT_EQ(defender.owner, -1) << "the beaten hero leaves the game";
  EXPECT_EQ(removedLog, std::vector<int>{1});
  EXPECT_EQ(g->players[1].heroCount, 0);
  EXPECT_EQ(g->towns[0].townOwner, 0) << "the town is taken";
}

TEST_F(BattleStartTest, AHeroBeatenByMonstersLeavesTheMapAndAHumanSideIsNotSimulated) {
  Hero& attacker = PlaceHero(0, 0, 3, 2);
  Army monsters;
  monsters.AddCreatures(walker, 300, 0);
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &attacker, &attacker.army, -1, nullptr, nullptr, &monsters, 7, true,
                        false),
            1);
  EXPECT_EQ(attacker.owner, -1);
  EXPECT_GT(monsters.counts[0], 0);
  EXPECT_LE(monsters.counts[0], 300);

  // With a human side the simulation has no say: nothing is fought here.
  Hero& human = PlaceHero(2, 1, 5, 2);
  g->players[1].isHuman = 1;
  Army more = monsters;
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &human, &human.army, -1, nullptr, nullptr, &more, 7, true, false),
            -1);
  EXPECT_EQ(human.army.counts[0], 2);
  EXPECT_EQ(more, monsters);
}

constexpr int FOOT = 0;

class HiddenBattleFinishTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(FOOT, {.hitPoints = 10, .speed = 5}, STACK_LIVING);
    creatureTraits[FOOT].fightValue = 100;
    hiddenBattleFinisher = &simulatedBattleFinisher;
  }
  void TearDown() override {
    hiddenBattleFinisher = nullptr;
    BattleTest::TearDown();
  }
};

// The armies still hold what the sides came with (the defender twice as strong); the stacks
// have fought down to 40 against 6, and the simulation goes on from there.
TEST_F(HiddenBattleFinishTest, ALongHiddenBattleEndsByTheSimulationFromItsCurrentCounts) {
  Hero& hero = GiveHero(0);
  hero.spellPoints = 12;
  SetArmySlot(0, 0, FOOT, 100);
  SetArmySlot(1, 0, FOOT, 100);
  SetArmySlot(1, 1, FOOT, 100);
  CombatStack& a = Put(0, 0, FOOT, 40, 35);
  a.armySlot = 0;
  CombatStack& b = Put(1, 0, FOOT, 2, 49);
  b.armySlot = 0;
  CombatStack& c = Put(1, 1, FOOT, 4, 83);
  c.armySlot = 1;
  manager->round = 31;
  InputEvent event;
  EXPECT_EQ(manager->CheckBattleEnd(event), 1);
  EXPECT_TRUE(manager->finishedBySimulation);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_GT(a.count, 0);
  EXPECT_LE(a.count, 40) << "never more than it had";
  EXPECT_EQ(armies[0].counts[0], a.count);
  EXPECT_EQ(armies[1].GetTotalCount(), 0);
  EXPECT_EQ(hero.spellPoints, 12) << "a hero without a spell book keeps his points";
}

}  // namespace
