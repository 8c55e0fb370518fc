// Victory and loss conditions: preparation at the start of a game and the tests that mark
// them; and the scenario set-up's defaults and bit helpers.
#include <gtest/gtest.h>

#include <memory>

#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/ScenarioSetup.h"

namespace {

class ConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = std::make_unique<Game>();
    game = g.get();
    g->map.Allocate(16, false);
    for (int p = 0; p < MAX_PLAYERS; ++p) g->playerDefeated[p] = 1;
    // Player 0 human, players 1 and 2 computers; all in their own teams.
    g->players[0].isHuman = 1;
    g->playerDefeated[0] = g->playerDefeated[1] = g->playerDefeated[2] = 0;
    currentPlayerIndex = 0;
  }
  void TearDown() override { game = nullptr; }

  Town& AddTown(int owner, int x, int y) {
    Town t;
    t.townId = static_cast<uint8_t>(g->towns.size());
    t.townOwner = static_cast<int8_t>(owner);
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    g->towns.push_back(t);
    if (owner >= 0) {
      Player& p = g->players[owner];
      p.townIds[p.townCount++] = t.townId;
    }
    return g->towns.back();
  }
  Hero& PlaceHero(int id, int owner, int x, int y) {
    Hero& h = g->heroes[id];
    h.id = id;
    h.owner = static_cast<int8_t>(owner);
    h.placement.x = static_cast<int16_t>(x);
    h.placement.y = static_cast<int16_t>(y);
    h.placement.level = 0;
    return h;
  }

  std::unique_ptr<Game> g;
};

TEST_F(ConditionsTest, PreparationSettlesTheStandardEndingAndDropsWhatCannotApply) {
  VictoryCondition& v = g->victoryCondition;
  // Only one player in the game: an artifact victory must not end it at once.
  for (int type : {0, 4, 10}) {
    v = VictoryCondition{};
    v.type = static_cast<int8_t>(type);
    v.standardEndingWins = 1;
    g->playerDefeated[1] = g->playerDefeated[2] = 1;
    g->PrepareVictoryCondition(false);
    EXPECT_EQ(v.standardEndingWins, 0) << type;
    g->playerDefeated[1] = g->playerDefeated[2] = 0;
    g->PrepareVictoryCondition(false);
    EXPECT_EQ(v.standardEndingWins, 1) << type;
  }
  // A monster victory without a monster there is dropped and the standard ending allowed.
  v = VictoryCondition{};
  v.type = 7;
  v.monsterX = v.monsterY = 3;
  v.monsterLevel = 0;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(v.type, -1);
  EXPECT_EQ(v.standardEndingWins, 1);
  // The monster there gives its creature.
  MapCell& cell = g->map.Cell(3, 3, 0);
  cell.objectClass = 54;
  cell.subtype = 40;
  cell.flags |= CELL_ENTRANCE;
  v.type = 7;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(v.type, 7);
  EXPECT_EQ(v.creature, 40);
  // A hero to defeat: kept when a computer owns it, dropped when a human's team does.
  PlaceHero(20, 1, 5, 6);
  PlaceHero(21, 0, 7, 6);
  v = VictoryCondition{};
  v.type = 5;
  v.heroX = 5;
  v.heroY = 6;
  v.heroLevel = 0;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(v.heroIndex, 20);
  v.heroX = 7;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(v.type, -1);
  // Loss conditions stay with one human team and drop with two.
  LossCondition& l = g->lossCondition;
  l = LossCondition{};
  l.type = 1;
  l.heroX = 7;
  l.heroY = 6;
  l.heroLevel = 0;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(l.heroIndex, 21);
  g->players[1].isHuman = 1;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(l.type, -1);
  AddTown(0, 4, 4);
  l = LossCondition{};
  l.type = 0;
  l.townX = l.townY = 4;
  l.townLevel = 0;
  g->PrepareVictoryCondition(true);
  EXPECT_EQ(l.type, -1);
}

TEST_F(ConditionsTest, TestsMarkTheRightWinnerOrLoser) {
  VictoryCondition& v = g->victoryCondition;
  // Type 3: the owner of the upgraded town wins, whoever's turn it is.
  Town& upgraded = AddTown(2, 6, 6);
  upgraded.builtOrImplied = (uint64_t{1} << 12) | (uint64_t{1} << 8);
  v = VictoryCondition{};
  v.type = 3;
  v.townX = v.townY = 6;
  v.townLevel = 0;
  v.hallLevel = 1;
  v.fortLevel = 1;
  EXPECT_TRUE(v.CheckTownUpgrade(*g));
  EXPECT_EQ(v.winner, 2);
  // Type 4 anywhere: an ally's grail town wins for that ally.
  g->scenarioHeader.team[2] = 0;
  upgraded.builtOrImplied |= uint64_t{1} << 26;
  v = VictoryCondition{};
  v.type = 4;
  EXPECT_TRUE(v.CheckGrailBuilt(*g));
  EXPECT_EQ(v.winner, 2);
  // Types 8 and 9 pass without dwellings or mines; a foreign mine stops type 9.
  v = VictoryCondition{};
  v.type = 9;
  Mine foreign;
  foreign.owner = 1;
  g->mines.push_back(foreign);
  EXPECT_FALSE(v.CheckMinesFlagged(*g));
  g->mines.clear();
  EXPECT_TRUE(v.CheckMinesFlagged(*g));
  EXPECT_EQ(v.winner, 0);
  // Type 2 for a computer's turn only when the condition applies to computers.
  v = VictoryCondition{};
  v.type = 2;
  v.resource = 6;
  v.amount = 100;
  g->players[1].resources[6] = 500;
  currentPlayerIndex = 1;
  EXPECT_FALSE(v.CheckResources(*g));
  v.appliesToComputer = 1;
  EXPECT_TRUE(v.CheckResources(*g));
  EXPECT_EQ(v.winner, 1);
  // A defeated current player wins nothing.
  v.achieved = 0;
  g->playerDefeated[1] = 1;
  EXPECT_FALSE(v.CheckResources(*g));
  // The time limit of 30 is lost on day 31, not on day 30.
  LossCondition& l = g->lossCondition;
  l = LossCondition{};
  l.type = 2;
  l.dayLimit = 30;
  g->month = 2;
  g->week = 1;
  g->day = 2;  // day 30
  currentPlayerIndex = 0;
  EXPECT_FALSE(l.CheckTimeExpired(*g));
  g->day = 3;
  EXPECT_TRUE(l.CheckTimeExpired(*g));
  EXPECT_EQ(l.loser, 0);
  // The artifact transported to its town, by the hero's owner.
  Hero& carrier = PlaceHero(9, 0, 1, 1);
  carrier.backpack[0].id = 33;
  carrier.backpackCount = 1;
  v = VictoryCondition{};
  v.type = 10;
  v.artifact = 33;
  v.townX = v.townY = 6;
  v.townLevel = 0;
  EXPECT_FALSE(v.CheckArtifactTransported(*g, carrier, mappoint::Pack(5, 6, 0)));
  EXPECT_TRUE(v.CheckArtifactTransported(*g, carrier, mappoint::Pack(6, 6, 0)));
  EXPECT_EQ(v.winner, 0);
}

TEST(ScenarioSetupTest, BitHelpers) {
  EXPECT_EQ(NextSetBitCyclic(0x81, 7), 0);
  EXPECT_EQ(PrevSetBitCyclic(0x81, 0), 7);
  EXPECT_EQ(NextSetBitCyclic(0x10, 4), 4);
  EXPECT_EQ(NextSetBitCyclic(0, 3), 3);
  EXPECT_EQ(PickRandomSetBit(0, false), 0);
  EXPECT_EQ(PickRandomSetBit(0x0A, true), 1);
  EXPECT_EQ(CountBitsInByte(0x1FF), 8);
}

TEST(ScenarioSetupTest, DefaultsFromTheHeader) {
  auto g = std::make_unique<Game>();
  ScenarioHeader h;
  h.version = 14;
  h.size = 36;
  for (int i = 0; i < 5; ++i) {
    h.players[i].human = h.players[i].computer = 1;
    h.players[i].allowedTownTypes = 0x20;
  }
  h.players[5].computer = 1;        // computer only
  h.players[6].human = 1;           // human only, no town type allowed
  humanPlayerCount = 3;
  ASSERT_TRUE(g->ApplyScenarioHeader(&h));
  // The human-only slot takes the first seat; the next two "both" slots the others.
  EXPECT_EQ(g->setup.seat[6], 0);
  EXPECT_EQ(g->setup.seat[0], 1);
  EXPECT_EQ(g->setup.seat[1], 2);
  EXPECT_EQ(g->setup.seat[2], 10);
  EXPECT_EQ(g->setup.seat[5], 10);
  EXPECT_EQ(g->setup.choosable[0], 1);
  EXPECT_EQ(g->setup.choosable[6], 0);
  EXPECT_EQ(g->setup.handicap[7], 255);
  EXPECT_EQ(g->setup.townType[7], -1);
  EXPECT_EQ(g->setup.townType[0], 5);
  EXPECT_EQ(g->setup.townType[6], 0);
  EXPECT_EQ(g->setup.defaultsPrepared, 1);
  EXPECT_EQ(g->setup.difficulty, 1);
  h.version = 13;
  EXPECT_FALSE(g->ApplyScenarioHeader(&h));
  EXPECT_EQ(g->setup.defaultsPrepared, 0);
  humanPlayerCount = 1;
}

}  // namespace
