// The game object's queries and rules: local player, puzzle, boats, daily income, the building
// requirement tables, the random picks and the map cells.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "WorldTablesFixture.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// Gives each test a fresh game reset for a scenario. The game type and the two player indexes are
// globals that outlive the game object, so SetUp puts them back to 0 before every test.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadGeneratedWorldTables());
    g = std::make_unique<Game>();
    g->ResetForScenario();
    gameType = 0;
    currentPlayerIndex = 0;
    localPlayerIndex = 0;
  }
  void TearDown() override { gameType = 0; }
  std::unique_ptr<Game> g;
};

TEST_F(GameTest, PlayerQueriesAndLocalPlayer) {
  g->players[0].isHuman = 1;
  // Only player 0 is human here, so index 9, beyond the last player, is answered with player 0's
  // entry.
  EXPECT_TRUE(g->IsHumanPlayer(9));
  EXPECT_FALSE(g->IsLocalHumanPlayer(9));
  g->players[0].isHuman = 0;

  gameType = GAME_TYPE_HOT_SEAT;
  EXPECT_EQ(g->GetLocalPlayerIndex(), 0);  // no human at all
  g->players[2].isHuman = g->players[5].isHuman = 1;
  currentPlayerIndex = 3;                  // a computer plays
  // Computer 3 is at play between humans 2 and 5, and the answer is the later human, not the one
  // who has just played.
  EXPECT_EQ(g->GetLocalPlayerIndex(), 5);
  currentPlayerIndex = 2;
  EXPECT_EQ(g->GetLocalPlayerIndex(), 2);
  gameType = 0;
  localPlayerIndex = 6;
  // Outside a hot seat game localPlayerIndex is returned as it is, although player 6 is not human.
  EXPECT_EQ(g->GetLocalPlayerIndex(), 6);
  // The question excludes the index given: human 5 comes after 4, but nobody human comes after 5.
  EXPECT_FALSE(g->NoHumanPlayerAfter(4));
  EXPECT_TRUE(g->NoHumanPlayerAfter(5));

  // Players 2 and 3 form team 1 and human 2 makes it a human team; players 0 and 1 of team 0 are
  // both computers. Team -1 matches nobody.
  g->scenarioHeader.team = {0, 0, 1, 1, 2, 2, 3, 3};
  EXPECT_TRUE(g->TeamHasHumanPlayer(1));
  EXPECT_FALSE(g->TeamHasHumanPlayer(0));
  EXPECT_FALSE(g->TeamHasHumanPlayer(-1));

  Player& p = g->players[1];
  p.townCount = 1;
  p.townIds[0] = 4;
  // 255 is not a town the player owns, so the search starts with the first town. With a single
  // town the next one wraps round to itself.
  p.selectedTown = 255;
  EXPECT_EQ(p.GetNextTown(), 4);
  p.selectedTown = 4;
  EXPECT_EQ(p.GetNextTown(), 4);
  // Heroes 0 to 7 fill slots 0 to 7. Removing hero 2 closes the gap: hero 3 moves from slot 3 to
  // slot 2, and the last slot becomes -1.
  for (int i = 0; i < MAX_PLAYER_HEROES; ++i) EXPECT_TRUE(p.AddHero(i));
  EXPECT_FALSE(p.AddHero(8));  // a ninth hero is refused
  p.RemoveHero(2);
  EXPECT_EQ(p.heroIds[2], 3);
  EXPECT_EQ(p.heroIds[7], -1);
}

TEST_F(GameTest, DisplayNames) {
  // The colour names are shared by the whole program. The old pointers are put back at the end,
  // and the checks between are EXPECTs, which do not leave the test early.
  const char* saved[2] = {playerColorNames[3], playerColorNames[4]};
  playerColorNames[3] = "Teal";
  playerColorNames[4] = "Tan";
  g->players[3].isHuman = 0;  // keeps the default name of a reset
  EXPECT_STREQ(g->GetPlayerName(3), "Teal");
  g->players[4].isHuman = 1;
  // The plain name "player" counts as no name of one's own, so the colour is shown. A real name is
  // kept and gets a capital first letter.
  std::strcpy(g->players[4].name, "player");
  EXPECT_STREQ(g->GetPlayerName(4), "Tan");
  std::strcpy(g->players[4].name, "bertha");
  EXPECT_STREQ(g->GetPlayerName(4), "Bertha");
  std::strcpy(g->players[0].name, "zed");
  EXPECT_STREQ(g->GetPlayerName(12), "Zed");
  playerColorNames[3] = saved[0];
  playerColorNames[4] = saved[1];
}

TEST_F(GameTest, PuzzlePieces) {
  // Player 1's bit is 0x2. Two of the four obelisks carry it, which gives 18 of the 48 pieces,
  // fewer than the 24 of an even share.
  g->obeliskCount = 4;
  g->obeliskVisitedBy[0] = g->obeliskVisitedBy[3] = 0x2;
  EXPECT_EQ(g->UpdatePuzzle(1, true), 18);
  int n = g->UpdatePuzzle(1, false);
  uint64_t first = g->puzzleRevealed;
  EXPECT_EQ(__builtin_popcountll(first), n);
  // The shared generator is moved to another state before the pieces are chosen again, so an equal
  // mask shows that the choice does not depend on that state.
  SeedRandom(99);
  g->UpdatePuzzle(1, false);
  EXPECT_EQ(g->puzzleRevealed, first);  // the same pieces on every machine
  // 18 pieces from the obelisks and 40 as a bonus would make 58; the total stops at 48.
  g->players[1].bonusPuzzlePieces = 40;
  EXPECT_EQ(g->UpdatePuzzle(1, true), 48);
  g->obeliskVisitedBy[1] = g->obeliskVisitedBy[2] = 0x2;
  g->players[1].bonusPuzzlePieces = 0;
  EXPECT_EQ(g->UpdatePuzzle(1, false), 48);
  // All 48 low bits are set. The 1 must be 64 bits wide, because shifting a 32-bit int by 48 is
  // undefined.
  EXPECT_EQ(g->puzzleRevealed, (uint64_t{1} << 48) - 1);
  // Without obelisks on the map there is no puzzle, so even a bonus of 5 pieces counts for
  // nothing.
  g->obeliskCount = 0;
  g->players[1].bonusPuzzlePieces = 5;
  EXPECT_EQ(g->UpdatePuzzle(1, true), 0);
}

TEST_F(GameTest, PuzzleOriginIsRepeatable) {
  g->grailX = 3;
  g->grailY = 30;
  g->grailLevel = 0;
  uint32_t a = g->GetPuzzleMapOrigin();
  uint32_t b = g->GetPuzzleMapOrigin();
  EXPECT_EQ(a, b);
  // The grail is in column 3, so the origin lies left of the map and its column wraps: 1018 is
  // 1024 - 6. The random step moves it by at most 2 either way.
  int x = mappoint::X(a);
  EXPECT_TRUE(x >= 1016 && x <= 1020) << x;  // 1018 before the random step
}

TEST_F(GameTest, BoatPool) {
  ASSERT_TRUE(g->map.Allocate(36, false));
  // Each boat gets its own cell, row by row, until the pool is full; the next request gets -1. The
  // cell's data holds the boat's index, so boat 3 is found from cell (3, 0).
  for (int i = 0; i < MAX_BOATS; ++i) ASSERT_EQ(g->AddBoat(i % 36, i / 36, 0, -1, true, 0), i);
  EXPECT_EQ(g->AddBoat(5, 5, 0, 1, true, 0), -1);
  EXPECT_EQ(g->map.Cell(3, 0, 0).objectClass, 8);
  EXPECT_EQ(g->map.Cell(3, 0, 0).data, 3);
  // Clearing `present` frees a slot, and the next boat takes over that index with its fields set
  // anew.
  g->boats[10].present = 0;
  EXPECT_EQ(g->AddBoat(6, 6, 0, 1, true, 0), 10);
  EXPECT_EQ(g->boats[10].heroAboard, -1);
  EXPECT_EQ(g->boats[10].direction, 2);
  // A boat is found when it is present, carries the hero asked for and has the same `occupied`
  // value as the second argument. The next checks break the last condition, then the first.
  g->boats[11].heroAboard = 7;
  g->boats[11].occupied = 1;
  EXPECT_EQ(g->FindBoat(7, 1), &g->boats[11]);
  EXPECT_EQ(g->FindBoat(7, 0), nullptr);
  g->boats[11].present = 0;
  EXPECT_EQ(g->FindBoat(7, 1), nullptr);
}

TEST_F(GameTest, DailyIncome) {
  // A computer player at difficulty 3 with two sawmills: wood 2 before the spread.
  g->setup.difficulty = 3;
  g->mines.resize(4);
  g->mines[0].owner = 1, g->mines[0].kind = 0;
  g->mines[1].owner = 1, g->mines[1].kind = 6;  // gold: counted with the gold
  g->mines[2].owner = 1, g->mines[2].kind = LIGHTHOUSE_KIND;
  g->mines[3].owner = 2, g->mines[3].kind = 2;
  g->playerDefeated[3] = 1;
  // 77 is a marker: it must survive all seven updates below, since a defeated player is skipped.
  g->players[3].income[0] = 77;
  for (int d = 1; d <= 7; ++d) {
    g->day = static_cast<int16_t>(d);
    g->UpdatePlayerIncome();
    // Spread 2 -> 3 on days 1-3, 2 on days 4-7; then the per-resource step (b = v, +v/7 ...).
    int w = d <= 3 ? 3 : 2;
    // On days 1 to 3 the spread gives 3, and (d + 6) % 7 runs 0, 1, 2, all below 3, so the income
    // is 4. On days 4 to 7 the spread gives 2 and the remainder is 3 or more, so it stays 2.
    int b = w;
    int expected = w + b / 7 + ((((d + 6) % 7) < b % 7) ? 1 : 0);
    EXPECT_EQ(g->players[1].income[0], expected) << "day " << d;
  }
  EXPECT_EQ(g->players[3].income[0], 77);  // eliminated: left as it was
  // Gold: 1000 from the mine, x 1.25 for a computer at difficulty 3.
  EXPECT_EQ(g->players[1].income[6], 1250);

  // A human with a town and handicap 2: ore 5 becomes 3, gold 0.7.
  g->setup.difficulty = 1;
  g->players[2].isHuman = 1;
  g->setup.handicap[2] = 2;
  // Two copies of the ore mine give player 2 three of them, at 2 ore each. The single gem mine
  // gives 1, which the handicap turns into 0.7 and the rounding down into 0.
  g->mines.push_back(g->mines[3]);
  g->mines.push_back(g->mines[3]);
  Mine gems;
  gems.owner = 2;
  gems.kind = 4;
  g->mines.push_back(gems);
  Town town;
  town.townOwner = 2;
  town.townType = 0;
  // Hall 12 brings 2000 gold and building 26 another 5000, while 15 is the silo with its 1 wood
  // and 1 ore. 26 is set only in builtOrImplied, so the income has to be read from that set.
  town.built = BuildingBit(12) | BuildingBit(15);
  town.builtOrImplied = town.built | BuildingBit(26);
  g->towns.push_back(town);
  g->UpdatePlayerIncome();
  EXPECT_EQ(g->players[2].income[2], 4);  // 6 ore from three mines + 1 from the silo = 7, x 0.7 = 4.9
  EXPECT_EQ(g->players[2].income[0], 0);  // silo wood 1, x 0.7 = 0.7
  EXPECT_EQ(g->players[2].income[4], 0);
  EXPECT_EQ(g->players[2].income[6], 4900);  // (2000 + 5000) x 0.7
}

TEST_F(GameTest, BuildingRequirementClosure) {
  const auto& t = buildingTables;
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    for (int b = 0; b < NUM_BUILDINGS; ++b) {
      // Each entry is a bit set that must already be complete: when b needs r, whatever r needs
      // must be in b's set as well. One look at a set then answers whether b may be built, without
      // following the chain.
      uint64_t req = t.requirements[type][b];
      EXPECT_FALSE(req & BuildingBit(b)) << b << " requires itself";
      EXPECT_EQ(req & ~t.typeBuildings[type], 0u) << b << " requires a building its type lacks";
      for (int r = 0; r < NUM_BUILDINGS; ++r) {
        if (req & BuildingBit(r)) {
          EXPECT_EQ(t.requirements[type][r] & ~req, 0u) << b << " via " << r;
        }
      }
    }
    // The capitol needs the whole hall chain, the fort chain and what hall 12 needs.
    uint64_t capitol = BuildingBit(12) | BuildingBit(11) | BuildingBit(5) | BuildingBit(16) | BuildingBit(0) |
                       BuildingBit(14) | BuildingBit(9) | BuildingBit(8) | BuildingBit(7);
    EXPECT_EQ(t.requirements[type][13], capitol);
    EXPECT_TRUE(t.typeBuildings[type] & BuildingBit(26));
    // Hall 10 is among the buildings 13 includes but not among those it requires, so neither table
    // can be derived from the other.
    EXPECT_EQ(t.included[type][13], BuildingBit(12) | BuildingBit(11) | BuildingBit(10));
    EXPECT_EQ(t.included[type][37], BuildingBit(30));
  }
  // Guild levels: Castle stops at 4, Stronghold and Fortress at 3.
  EXPECT_FALSE(t.typeBuildings[0] & BuildingBit(4));
  // The guild levels are buildings 0 to 4. A type without 4 ends at level 4 and one without 3 ends
  // at level 3; type 1 has them up to the fifth.
  EXPECT_TRUE(t.typeBuildings[1] & BuildingBit(4));
  EXPECT_FALSE(t.typeBuildings[6] & BuildingBit(3));
  EXPECT_FALSE(t.typeBuildings[7] & BuildingBit(3));
  // Deep chains that differ by type.
  EXPECT_EQ(t.requirements[0][43], BuildingBit(36) | BuildingBit(34) | BuildingBit(33) | BuildingBit(0) |
                                       BuildingBit(30) | BuildingBit(16) | BuildingBit(7));
  // Compared with type 0, the same building 43 also needs 35, 32, 2 and 1 here, but not 16.
  EXPECT_EQ(t.requirements[1][43], BuildingBit(36) | BuildingBit(35) | BuildingBit(33) | BuildingBit(34) |
                                       BuildingBit(32) | BuildingBit(30) | BuildingBit(7) | BuildingBit(2) |
                                       BuildingBit(1) | BuildingBit(0));
  EXPECT_EQ(t.requirements[7][41], BuildingBit(34) | BuildingBit(32) | BuildingBit(31) | BuildingBit(30) |
                                       BuildingBit(7) | BuildingBit(15) | BuildingBit(14));
  EXPECT_EQ(t.requirements[4][19], BuildingBit(37) | BuildingBit(22) | BuildingBit(30) | BuildingBit(7));
  EXPECT_EQ(t.included[1][25], BuildingBit(41) | BuildingBit(34) | BuildingBit(24));
  // An upgraded horde building covers its plain form 18 and both forms of the dwelling, 32 and 39,
  // which lie seven apart like 33 and 40 in the upgrade check of the next test.
  EXPECT_EQ(t.included[0][19], BuildingBit(39) | BuildingBit(32) | BuildingBit(18));
}

TEST_F(GameTest, TownCreatureHordeAndMapNumberTables) {
  // Slots 0 to 6 are the basic creatures and 7 to 13 their upgrades, so slot 9 belongs to slot 2.
  // Type 7 shows that ids do not follow the slots: slot 2 holds 104 while slot 11 holds 103.
  EXPECT_EQ(GetTownSlotCreature(7, 2), 104);
  EXPECT_EQ(GetTownSlotCreature(7, 11), 103);
  EXPECT_EQ(GetTownSlotCreature(3, 9), 47);
  const HordeInfo& wolves = buildingTables.hordes[6][0];
  EXPECT_EQ(wolves.level, 0);
  EXPECT_EQ(wolves.upgradedCreature, 85);
  const HordeInfo& second = buildingTables.hordes[1][1];
  EXPECT_EQ(second.creature, 22);
  EXPECT_EQ(second.level, 4);
  // -1 marks a horde entry that the type does not have.
  EXPECT_EQ(buildingTables.hordes[0][1].creature, -1);
  // Each case is a town type, the building's number in the map file and the expected id. The type
  // matters: number 10 is 17 for type 2 but 44 for type 0.
  const int mapCases[][3] = {{0, 0, 11}, {3, 2, 13}, {2, 10, 17}, {0, 10, 44}, {0, 30, 18},
                             {3, 36, 44}, {1, 36, 24}, {6, 21, 23}, {5, 40, 43}, {5, 41, 44}};
  for (auto& c : mapCases) EXPECT_EQ(MapBuildingToId(c[0], c[1]), c[2]) << c[0] << " " << c[1];
  EXPECT_EQ(GetUpgradedBuildingId(18), 19);
  EXPECT_EQ(GetUpgradedBuildingId(33), 40);
  EXPECT_EQ(buildingTables.costs[2][40][6], 2000);
  EXPECT_EQ(buildingTables.costs[0][13][6], 10000);
  Town t;
  EXPECT_EQ(t.GetGoldIncome(true), 500);
  t.built |= BuildingBit(13);
  t.builtOrImplied |= BuildingBit(26);
  // 5000 of this comes from building 26, as in the daily income test, and the remaining 4000 from
  // hall 13.
  EXPECT_EQ(t.GetGoldIncome(false), 9000);
}

TEST_F(GameTest, RandomPicksAreReproducibleAndRespectInPlay) {
  auto runPicks = [&](uint32_t seed) {
    // Picks leave marks in the game, so each run needs a new one; with a shared game the second
    // run would start from the artifacts already handed out by the first.
    Game fresh;
    SeedRandom(seed);
    std::vector<int> picks;
    for (int i = 0; i < 20; ++i) picks.push_back(fresh.PickRandomCreature(2, 3));
    for (int i = 0; i < 10; ++i) picks.push_back(fresh.PickRandomArtifact(ARTIFACT_TREASURE | ARTIFACT_MINOR));
    for (int i = 0; i < 10; ++i) picks.push_back(fresh.PickRandomSpell(3));
    return picks;
  };
  EXPECT_EQ(runPicks(12345), runPicks(12345));
  EXPECT_NE(runPicks(12345), runPicks(54321));

  SeedRandom(5);
  for (int i = 0; i < 50; ++i) {
    int c = g->PickRandomCreature(5, 6);
    ASSERT_GE(c, 0);
    EXPECT_LT(c, NUM_MAP_CREATURES);
    EXPECT_GE(creatureTraits[c].level, 5);
  }
  // Artifacts: never a banned one; each handed out once until the class is exhausted, then
  // only that class starts over.
  std::vector<int> relics;
  for (int id = 0; id < NUM_ARTIFACTS; ++id)
    if (artifactTraits[id].artifactClass == ARTIFACT_RELIC) relics.push_back(id);
  // The first relic is both banned and marked as in play. When the class starts over the mark goes
  // but the ban must hold, which the draw after the loop checks.
  g->artifactBanned[relics[0]] = g->artifactInPlay[relics[0]] = 1;
  int treasure = -1;
  for (int id = 0; id < NUM_ARTIFACTS && treasure < 0; ++id)
    if (artifactTraits[id].artifactClass == ARTIFACT_TREASURE) treasure = id;
  g->artifactInPlay[treasure] = 1;
  std::set<int> seen;
  // One draw fewer than there are relics, since the banned one cannot come: each of the others
  // must appear exactly once. The draw after the loop finds the class used up and makes it start
  // over.
  for (size_t i = 0; i + 1 < relics.size(); ++i) {
    int a = g->PickRandomArtifact(ARTIFACT_RELIC);
    EXPECT_NE(a, relics[0]);
    EXPECT_TRUE(seen.insert(a).second) << a << " handed out twice";
  }
  int again = g->PickRandomArtifact(ARTIFACT_RELIC);
  EXPECT_NE(again, relics[0]);
  EXPECT_EQ(g->artifactInPlay[treasure], 1);  // other classes keep their marks
  // An empty class mask matches no artifact, and there is nothing to start over, so the pick gives
  // up with -1.
  EXPECT_EQ(g->PickRandomArtifact(0), -1);

  std::set<int> spells;
  for (int i = 0; i < 60; ++i) {
    int s = g->PickRandomSpell(5);
    ASSERT_GE(s, 0);
    EXPECT_EQ(spellTraits[s].level, 5);
    // A spell that belongs to no school must not be drawn, even when its level fits.
    EXPECT_NE(spellTraits[s].schools, 0);
    spells.insert(s);
  }
  EXPECT_EQ(g->PickRandomSpell(6), -1);
}

TEST_F(GameTest, FreeHeroesForTownsAndTaverns) {
  for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
  SeedRandom(11);
  for (int i = 0; i < 20; ++i) {
    // Type 1 owns heroes 16 to 31. Twenty draws from sixteen heroes must repeat some, so a pick
    // alone does not take the hero out of the pool.
    int h = g->PickHeroForTownType(1, 0, 0);
    ASSERT_GE(h, 16);
    EXPECT_LT(h, 32);
  }
  // Any pool value other than free blocks a hero. With the type's sixteen heroes taken this pick
  // does not turn to other types, while PickRandomFreeHero below still finds someone.
  for (int id = 16; id < 32; ++id) g->heroPool[id] = 3;
  EXPECT_EQ(g->PickHeroForTownType(1, 0, 0), -1);
  for (int i = 0; i < 20; ++i) {
    int h = g->PickRandomFreeHero(1, 16, true);
    ASSERT_LT(h, MAX_HEROES);
    EXPECT_EQ(g->heroPool[h], HERO_POOL_FREE);
  }
  g->heroPool.fill(HERO_POOL_RESERVED);
  EXPECT_EQ(g->PickRandomFreeHero(-1, 16, false), NO_FREE_HERO);
  g->heroPool[70] = HERO_POOL_FREE;
  // The class passed is hero 70's own, and he is returned all the same because no other hero is
  // free.
  EXPECT_EQ(g->PickRandomFreeHero(2, heroTraits[70].heroClass, false), 70);  // the only class left
}

TEST_F(GameTest, StartingArmies) {
  for (int id : {0, 6, 8, 123}) {
    SCOPED_TRACE(id);
    g->heroes[id].InitFromTraits(id);
    SeedRandom(77);
    g->InitHeroArmy(id);
    Army first = g->heroes[id].army;
    SeedRandom(77);
    // The second call works on a hero who already has an army. Equal results from an equal seed
    // show that the troops are replaced and not added to.
    g->InitHeroArmy(id);
    EXPECT_EQ(g->heroes[id].army, first);
    const HeroTraits& t = heroTraits[id];
    EXPECT_EQ(first.types[0], t.armyTypes[0]);
    EXPECT_GE(first.counts[0], t.armyMin[0]);
    EXPECT_LE(first.counts[0], t.armyMax[0]);
    // 119 and 120 may stand in a hero's traits but must not remain as troops; 120 becomes artifact
    // 6 instead.
    EXPECT_FALSE(first.HasCreatureType(119));
    EXPECT_FALSE(first.HasCreatureType(120));
  }
  // A second creature of 120 gives the healer's tent and the third troop goes to slot 1.
  bool sawTent = false;
  // Whether a troop turns up depends on the draw, so seeds are tried until the tent and a troop in
  // slot 1 come together. The tent leaves no empty slot behind. The final check on sawTent keeps
  // the test from passing when no seed did this.
  for (uint32_t seed = 1; seed < 400 && !sawTent; ++seed) {
    g->heroes[8].InitFromTraits(8);
    SeedRandom(seed);
    g->InitHeroArmy(8);
    if (g->heroes[8].HasArtifact(6) && g->heroes[8].army.types[1] != -1) {
      sawTent = true;
      EXPECT_EQ(g->heroes[8].army.types[1], 4);
    }
  }
  EXPECT_TRUE(sawTent);
}

TEST_F(GameTest, CellsAndTheirQueries) {
  ASSERT_TRUE(g->map.Allocate(36, false));
  EXPECT_EQ(g->map.cells.size(), 1296u);
  ASSERT_TRUE(g->map.Allocate(36, true));
  EXPECT_EQ(g->map.cells.size(), 2592u);
  EXPECT_EQ(g->map.visibility.size(), 2592u);
  // A level has 36 x 36 = 1296 cells, so the index is 1296 + 4 x 36 + 3 = 1443.
  EXPECT_EQ(g->map.CellIndex(3, 4, 1), 1443);
  EXPECT_EQ(g->GetCell(mappoint::Pack(3, 4, 1)), &g->map.cells[1443]);
  EXPECT_EQ(g->GetCell(mappoint::Pack(36, 4, 0)), nullptr);
  // Sizes 0 and 256 are refused before anything changes, so the map keeps its 36.
  EXPECT_FALSE(g->map.Allocate(0, false));
  EXPECT_FALSE(g->map.Allocate(256, false));
  EXPECT_EQ(g->map.size, 36);
  // Bit 0x8000 is no part of the position and must not affect the comparison; the level is and
  // does.
  EXPECT_TRUE(mappoint::Equals(mappoint::Pack(1, 2, 1) | 0x8000, mappoint::Pack(1, 2, 1)));
  EXPECT_TRUE(mappoint::Differs(mappoint::Pack(1, 2, 1), mappoint::Pack(1, 2, 0)));

  // Diggable: an empty passable cell yes; a blocked cell with a hole among its objects no.
  MapCell& empty = g->map.Cell(1, 1, 0);
  empty.flags = CELL_PASSABLE;
  EXPECT_TRUE(IsDiggable(*g, empty));
  ObjectTemplate hole;
  hole.objectClass = 124;
  g->map.templates.push_back(hole);
  MapObject holeObject;
  g->map.objects.push_back(holeObject);
  MapCell& dug = g->map.Cell(2, 1, 0);
  dug.flags = CELL_PASSABLE;
  dug.objectClass = 3;
  // The entry leads to object 0 and from there to the template of class 124. The cell's own class
  // is 3, so the hole shows only by way of this chain.
  dug.drawEntries.push_back(DrawEntry{0, 0, 0});
  EXPECT_FALSE(IsDiggable(*g, dug));
  // Only the terrain differs from the check that passed above: water cannot be dug.
  empty.terrain = 8;
  EXPECT_FALSE(IsDiggable(*g, empty));

  // A hero over a subtype-1 garrison entrance stands on special ground 33.
  MapCell& gate = g->map.Cell(5, 5, 0);
  gate.objectClass = 33;
  gate.subtype = 1;
  gate.flags = CELL_ENTRANCE;
  Hero& hero = g->heroes[9];
  hero.placement.x = 5;
  hero.placement.y = 5;
  hero.placement.level = 0;
  // The hero's class 34 replaces 33 in the cell, and the covered class is kept in his placement.
  // The queries have to look there to find the ground beneath him, and the removal restores it.
  g->PlaceOnMap(hero.placement, 34, 9);
  EXPECT_EQ(gate.objectClass, 34);
  EXPECT_EQ(GetBaseObjectClass(*g, gate), 33);
  EXPECT_EQ(GetSpecialGroundClass(*g, gate), 33);
  g->RemoveFromMap(hero.placement);
  EXPECT_EQ(gate.objectClass, 33);

  // An event for player 2 without the computer bit fires only for a local human player 2.
  MapCell& event = g->map.Cell(7, 7, 0);
  event.objectClass = 26;
  // Bits 10 to 17 name the players the event is for, so player 2 is bit 12. Bit 18, set further
  // down, admits computer players.
  event.data = 1 << (10 + 2);
  currentPlayerIndex = 2;
  EXPECT_FALSE(IsEventActiveForCurrentPlayer(*g, event));
  g->players[2].isHuman = 1;
  EXPECT_FALSE(IsEventActiveForCurrentPlayer(*g, event));  // a human at another machine
  g->players[2].isLocal = 1;
  EXPECT_TRUE(IsEventActiveForCurrentPlayer(*g, event));
  g->players[2].isHuman = 0;
  event.data |= 1 << 18;
  EXPECT_TRUE(IsEventActiveForCurrentPlayer(*g, event));
}

TEST_F(GameTest, BattlefieldOfATerrainFromTheObjectsAround) {
  ASSERT_TRUE(g->map.Allocate(20, true));
  // Objects at (x, y, class) around the battle's cell; the kind that outnumbers both others
  // decides: class 119 gives 0, the second kind 1, anything else (ties too) 2.
  struct Case {
    int x, y, level;
    std::vector<std::array<int, 3>> objects;
    int expected;
  };
  // The block reaches three cells each way: (13, 13) is still inside, while (14, 10) and (6, 10)
  // are not. In that case the lone 136 decides, giving 1.
  const std::vector<Case> cases = {
      {10, 10, 0, {}, 2},
      {10, 10, 0, {{13, 13, 119}}, 0},
      {10, 10, 0, {{7, 7, 133}, {10, 11, 158}}, 1},
      {10, 10, 0, {{10, 9, 119}, {10, 11, 133}}, 2},                  // a tie
      {10, 10, 0, {{10, 9, 119}, {9, 9, 114}, {11, 11, 160}}, 2},     // the first kind outnumbers
      {10, 10, 0, {{14, 10, 119}, {6, 10, 119}, {10, 13, 136}}, 1},   // outside the 7 x 7 block
      {0, 0, 0, {{0, 3, 123}, {3, 0, 119}, {1, 1, 119}}, 0},          // a corner: the block is cut
      {10, 10, 1, {{10, 10, 119}}, 2},                                // another level
  };
  for (const Case& c : cases) {
    // The cases share one map, so the objects of the case before must go or they would be counted
    // again. Objects are placed on level 0 only, which leaves the last case with an empty level 1.
    for (MapCell& cell : g->map.cells) cell.objectClass = 0;
    for (const auto& o : c.objects) g->map.Cell(o[0], o[1], 0).objectClass = o[2];
    EXPECT_EQ(GetBattlefieldTerrain(g->map, mappoint::Pack(c.x, c.y, c.level)), c.expected)
        << c.x << "," << c.y << " with " << c.objects.size();
  }
  // A point off the map has no block to count and gets the default 2.
  EXPECT_EQ(GetBattlefieldTerrain(g->map, mappoint::INVALID), 2);
}

TEST_F(GameTest, ANewMapSizeTellsTheRouteSearch) {
  const int32_t width = mapWidth, height = mapHeight;
  const bool changed = mapSizeChanged;
  int resized = 0;
  // The hook holds a reference to a local counter, so it must be removed before the test returns.
  worldHooks.mapResized = [&resized] { ++resized; };
  mapWidth = mapHeight = 36;
  mapSizeChanged = false;
  SetMapDimensions(36, 36);
  EXPECT_EQ(resized, 0) << "the same size, nothing pending";
  SetMapDimensions(72, 72);
  EXPECT_EQ(resized, 1);
  EXPECT_TRUE(mapWidth == 72 && mapHeight == 72 && mapSizeChanged);
  // The size is the same as before, but mapSizeChanged is still set: SetMapDimensions does not
  // clear it, and the pending flag is enough for another call.
  SetMapDimensions(72, 72);
  EXPECT_EQ(resized, 2) << "a change still pending is told again";
  worldHooks = WorldHooks{};
  mapWidth = width;
  mapHeight = height;
  mapSizeChanged = changed;
}

TEST_F(GameTest, HeroOnATownEntrance) {
  ASSERT_TRUE(g->map.Allocate(20, false));
  g->towns.resize(2);
  MapCell& entrance = g->map.Cell(4, 6, 0);
  entrance.objectClass = 98;
  entrance.flags = CELL_ENTRANCE;
  // The data of a town's entrance is the town's number, so two towns are needed for index 1.
  entrance.data = 1;
  Hero& h = g->heroes[3];
  h.placement.x = 4;
  h.placement.y = 6;
  h.placement.level = 0;
  g->PlaceOnMap(h.placement, 34, 3);
  // A second placement must not save the hero's own class 34 over the saved 98, or the removal
  // would leave 34 on the entrance.
  g->PlaceOnMap(h.placement, 34, 3);  // twice: nothing more happens
  EXPECT_EQ(g->towns[1].visitingHero, 3);
  EXPECT_EQ(h.placement.savedClass, 98);
  // The hero's number has replaced the town's, which waits in his placement until the removal
  // writes 1 back.
  EXPECT_EQ(entrance.data, 3);
  g->RemoveFromMap(h.placement);
  EXPECT_EQ(g->towns[1].visitingHero, -1);
  EXPECT_EQ(entrance.objectClass, 98);
  EXPECT_EQ(entrance.data, 1);
  EXPECT_TRUE(entrance.flags & CELL_ENTRANCE);
}

TEST_F(GameTest, DwellingsSetUpAndRefill) {
  Town spire;
  spire.townOwner = 4;
  spire.townType = 2;
  // The vector holds a copy of the town, so the growth that the dwelling adds has to be read from
  // g->towns[0].
  g->towns.push_back(spire);
  Dwelling d;
  d.objectClass = 20;
  d.subtype = 1;
  d.InitFromObject(4, *g);
  EXPECT_EQ(d.creatures, (std::array<int32_t, 4>{32, 33, 116, 117}));
  EXPECT_EQ(d.owner, 4);
  EXPECT_EQ(g->towns[0].extraGrowth[2], 1);  // slot of creature 32 and its upgrade
  EXPECT_EQ(g->towns[0].extraGrowth[9], 1);
  EXPECT_EQ(d.guards.CountOfType(116), 3 * creatureTraits[116].growth);
  EXPECT_EQ(d.guards.CountOfType(117), 3 * creatureTraits[117].growth);

  Dwelling elements;
  elements.objectClass = 20;
  elements.subtype = 0;
  // Owner 255 becomes -1, meaning nobody. This subtype has no guards, and its creatures are not in
  // the order of their ids.
  elements.InitFromObject(255, *g);
  EXPECT_EQ(elements.creatures, (std::array<int32_t, 4>{112, 114, 113, 115}));
  EXPECT_FALSE(elements.guards.HasAnyCreature());
  EXPECT_EQ(elements.owner, -1);

  Dwelling one;
  one.objectClass = 17;
  one.subtype = 7;
  one.InitFromObject(255, *g);
  // Subtype 7 leads to creature 112 through a table, so it is not itself a creature id. Unused
  // places hold -1.
  EXPECT_EQ(one.creatures[0], 112);
  EXPECT_EQ(one.creatures[1], -1);
}

TEST_F(GameTest, ArmyValueAndSlots) {
  Army a;
  a.AddCreatures(0, 10, 0);
  // Adding zero creatures must leave the army's value unchanged.
  a.AddCreatures(2, 0, 1);
  EXPECT_EQ(g->GetArmyValue(a, nullptr), 10 * creatureTraits[0].hitPoints);
  Hero h;
  EXPECT_EQ(g->GetArmyValue(a, &h), 10 * creatureTraits[0].hitPoints + 500);
  // The first seven numbers are the creature types and the last seven their counts, so slot i has
  // its count at i + 7. Type 5 joins its first slot, 1 + 3 = 4; type 9 has no slot yet and takes
  // the first empty one, slot 1, with its count at index 8.
  int32_t slots[14] = {5, -1, 5, -1, -1, -1, -1, 1, 0, 2, 0, 0, 0, 0};
  AddToArmySlots(slots, 5, 3, -1);
  EXPECT_EQ(slots[7], 4);
  AddToArmySlots(slots, 9, 2, -1);
  EXPECT_EQ(slots[1], 9);
  EXPECT_EQ(slots[8], 2);
}

}  // namespace
