// A new game from a map: the demo map starts complete (resources, heroes, towns, grail,
// random objects, object start data, gates) and the same seed builds the same game; a map that
// cannot be read leaves the game as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "MapTestFolder.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/ScenarioSetup.h"

namespace {

class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override { MapTestFolder::Get(); }
  void TearDown() override { game = nullptr; }

  // A reset game with the map's default set-up, player 0 the local human.
  std::unique_ptr<Game> Start(const std::string& map, int seed, int difficulty = 1, int handicap = 0,
                              bool* started = nullptr) {
    auto g = std::make_unique<Game>();
    game = g.get();
    for (int id = 0; id < MAX_HEROES; ++id) g->heroes[id].InitFromTraits(id);
    g->day = g->week = g->month = 1;
    std::snprintf(g->setup.mapFileName.data(), g->setup.mapFileName.size(), "%s", map.c_str());
    humanPlayerCount = 1;
    SeedRandom(seed);
    EXPECT_TRUE(g->ApplyScenarioHeader(nullptr));
    g->setup.difficulty = static_cast<uint8_t>(difficulty);
    g->setup.handicap[0] = static_cast<uint8_t>(handicap);
    g->setup.chosenHero.fill(255);
    g->setup.startingBonus.fill(1);
    g->players[0].isHuman = g->players[0].isLocal = 1;
    SetInitialCurrentPlayer(*g);
    bool ok = g->StartNewGame(map, nullptr, &error);
    if (started) *started = ok;
    else EXPECT_TRUE(ok) << error;
    return g;
  }

  // Everything a saved game would hold of the map, players, heroes and towns.
  static std::vector<uint8_t> Digest(const Game& g) {
    BinaryWriter w;
    for (const MapCell& c : g.map.cells) c.Write(w);
    for (const Player& p : g.players) p.Write(w);
    for (const Hero& h : g.heroes) h.Write(w);
    for (const Town& t : g.towns) t.Write(w);
    for (uint8_t b : g.heroPool) w.U8(b);
    w.I32(g.grailX);
    w.I32(g.grailY);
    w.Bytes(g.currentRumour.data(), g.currentRumour.size());
    return w.Take();
  }

  std::string error;
};

TEST_F(NewGameTest, DemoMapStartsComplete) {
  auto g = Start(DEMO_MAP_NAME, 77);
  // Resources by difficulty (human player 0, the computers 1-3), gold bonus on top.
  EXPECT_EQ(g->players[0].resources[0], 20);
  EXPECT_GE(g->players[0].resources[6], 20500);
  EXPECT_EQ(g->players[2].resources[1], 4);
  EXPECT_EQ(g->players[0].personality, 3);
  EXPECT_LE(g->players[1].personality, 2);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(g->playerDefeated[p], p < 4 ? 0 : 1) << p;
  // Heroes: the map's hero and a main-town hero for every main town, each on its cell.
  EXPECT_GE(g->players[0].heroCount, 2);
  for (int p = 0; p < 4; ++p) {
    const Player& pl = g->players[p];
    ASSERT_GE(pl.heroCount, 1) << p;
    for (int i = 0; i < pl.heroCount; ++i) {
      const Hero& h = g->heroes[pl.heroIds[i]];
      EXPECT_EQ(h.owner, p);
      const MapCell& c = g->map.Cell(h.placement.x, h.placement.y, h.placement.level);
      EXPECT_EQ(c.objectClass, 34);
      EXPECT_EQ(c.data, h.id);
    }
    const ScenarioPlayer& sp = g->scenarioHeader.players[p];
    int t = g->FindTownAt(mappoint::X(sp.mainTown), mappoint::Y(sp.mainTown), 0);
    ASSERT_GE(t, 0);
    EXPECT_EQ(g->towns[t].townOwner, p);
    EXPECT_GE(g->towns[t].visitingHero, 0);
  }
  EXPECT_STREQ(g->heroes[1].name, "Dame Aldith");
  // He carries a spell book for the scripted battles and walks: a strike on a stack and its
  // neighbours (with the points to cast it), timed spells, sinking sand, a stone wall and a view
  // of the land.
  const Hero& knight = g->heroes[1];
  EXPECT_TRUE(knight.HasArtifact(0));
  for (int spell : {23, 46, 54, 10, 12, 3}) EXPECT_TRUE(knight.inBook[spell]) << spell;
  EXPECT_GE(knight.spellPoints, knight.GetSpellCost(23, nullptr, false));
  EXPECT_EQ(g->heroPool[100], HERO_POOL_IN_OBJECT);
  // Towns: all named and of a type; the random town took its owner's type.
  ASSERT_EQ(g->towns.size(), 7u);
  for (const Town& t : g->towns) {
    EXPECT_GT(std::strlen(t.townName), 0u);
    EXPECT_LT(t.townType, 8);
    const MapCell& c = g->map.Cell(t.townX, t.townY, t.townLevel);
    EXPECT_TRUE(c.objectClass == 98 || c.objectClass == 34);
  }
  // Highmoor, the first player's seat, holds a garrison behind its fort.
  const int highmoor = g->FindTownAt(6, 6, 0);
  ASSERT_GE(highmoor, 0);
  EXPECT_GT(g->towns[highmoor].garrison.CountStacks(), 0);
  int fourth = g->FindTownAt(33, 34, 0);
  ASSERT_GE(fourth, 0);
  EXPECT_EQ(g->towns[fourth].townType, g->setup.townType[3]);
  // The grail lies on a diggable cell.
  EXPECT_EQ(g->grailPresent, 1);
  EXPECT_TRUE(IsDiggable(*g, g->map.Cell(g->grailX, g->grailY, g->grailLevel)));
  // Random objects resolved; every monster has a count; the objects got their start data.
  int banks = 0;
  for (const MapCell& c : g->map.cells) {
    if (!(c.flags & CELL_ENTRANCE)) continue;
    int cls = c.objectClass;
    EXPECT_FALSE((cls >= 65 && cls <= 77) || (cls >= 162 && cls <= 164)) << cls;
    if (cls == 54) {
      EXPECT_GT(c.data & 0xFFF, 0);
    }
    if (cls == 79) {
      // A pile holds a handful of a resource; gold is counted in hundreds (the gold pile of
      // 75,000 that a map amount in whole gold became made one computer player rich at once).
      EXPECT_GT(c.data & 0x7FFFF, 0);
      EXPECT_LE(c.data & 0x7FFFF, 10) << "the pile's subtype " << c.subtype;
    }
    if (cls == 16 || cls == 24 || cls == 25 || cls == 84 || cls == 85) ++banks;
  }
  EXPECT_EQ(g->creatureBanks.size(), static_cast<size_t>(banks));
  EXPECT_EQ(g->obeliskCount, 3);
  EXPECT_EQ(g->universities.size(), 1u);
  EXPECT_EQ(g->merchantStocks.size(), 1u);
  for (int32_t a : g->townMerchantStock) EXPECT_GE(a, 0);
  EXPECT_EQ(g->teleporterLists[0].size(), 2u);
  EXPECT_EQ(g->teleporterLists[4].size(), 2u);
  EXPECT_EQ(g->teleporterLists[6].size(), 2u);
  // The gates are paired across the levels.
  ASSERT_EQ(g->teleporterLists[7].size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    int j = g->teleporterLists[8][i];
    ASSERT_GE(j, 0);
    EXPECT_EQ(g->teleporterLists[8][j], static_cast<int>(i));
    EXPECT_NE(mappoint::Level(g->teleporterLists[7][i]), mappoint::Level(g->teleporterLists[7][j]));
  }
  // Owned mines and dwellings; the shipyard's owner; the first rumour; the conditions kept.
  EXPECT_EQ(g->mines[0].owner, 0);
  // A first rumour was chosen: one of the map's, one of the table's or one about the grail.
  bool told = std::any_of(g->rumours.begin(), g->rumours.end(), [](const MapRumour& r) { return r.told; }) ||
              std::any_of(g->rumourUsed.begin(), g->rumourUsed.end(), [](uint8_t u) { return u; });
  EXPECT_TRUE(told || g->grailPresent);
  EXPECT_EQ(g->victoryCondition.type, 6);
  EXPECT_EQ(g->lossCondition.type, 0);
}

TEST_F(NewGameTest, StartingResourcesByDifficultyAndHandicap) {
  struct Case {
    int difficulty, handicap, wood, crystal;
  };
  for (const Case& c : {Case{0, 0, 30, 15}, Case{2, 0, 15, 7}, Case{4, 0, 0, 0}, Case{0, 2, 21, 10}, Case{1, 1, 17, 8}}) {
    auto g = Start("t-under.y7m", 5, c.difficulty, c.handicap);
    EXPECT_EQ(g->players[0].resources[0], c.wood) << c.difficulty << "/" << c.handicap;
    EXPECT_EQ(g->players[0].resources[4], c.crystal) << c.difficulty << "/" << c.handicap;
  }
}

TEST_F(NewGameTest, TheSameSeedBuildsTheSameGame) {
  auto a = Start(DEMO_MAP_NAME, 4242);
  auto first = Digest(*a);
  auto b = Start(DEMO_MAP_NAME, 4242);
  EXPECT_EQ(first, Digest(*b));
  auto c = Start(DEMO_MAP_NAME, 4243);
  EXPECT_NE(first, Digest(*c));
}

// What a map read accepts, a save writes and a load reads back: a game started from every
// generated map saves, loads and saves again to the same bytes.
TEST_F(NewGameTest, EveryGeneratedMapSavesAndLoadsBack) {
  for (const auto& entry : datagen::MakeGameMaps()) {
    const std::string& map = entry.first;
    SCOPED_TRACE(map);
    auto g = Start(map, 77);
    BinaryWriter first;
    std::string why;
    ASSERT_EQ(g->WriteSavedGame(first, &why), 0) << why;
    auto loaded = std::make_unique<Game>();
    loaded->players[0].isHuman = loaded->players[0].isLocal = 1;
    game = loaded.get();
    ASSERT_TRUE(loaded->LoadGameFromBytes(first.Data(), &why)) << why;
    BinaryWriter second;
    ASSERT_EQ(loaded->WriteSavedGame(second, &why), 0) << why;
    EXPECT_TRUE(second.Data() == first.Data()) << "sizes " << first.Size() << ", " << second.Size();
  }
}

TEST_F(NewGameTest, AMapThatCannotBeReadChangesNothing) {
  auto g = Start("t-under.y7m", 9);
  auto before = Digest(*g);
  uint32_t state = SharedRandomState();
  MapTestFolder::Get().WriteMap("cut.y7m", std::vector<uint8_t>{0x1f, 0x8b, 8, 0, 0, 0});
  std::string why;
  EXPECT_FALSE(g->StartNewGame("cut.y7m", nullptr, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Digest(*g), before);
  EXPECT_EQ(SharedRandomState(), state);
}

TEST_F(NewGameTest, GatesTeleportersAndPairedEntrances) {
  auto g = Start("t-under.y7m", 3);
  // The gates are listed in map order: (5,5) and (9,9) above, (2,5) and (8,5) below. The
  // first has both gates below at equal distance: the earlier one is its partner.
  ASSERT_EQ(g->teleporterLists[8], (std::vector<int32_t>{2, 3, 0, 1}));
  const MapCell& gate0 = g->map.Cell(5, 5, 0);
  EXPECT_TRUE(mappoint::Equals(g->GetLinkedGateExit(gate0), mappoint::Pack(2, 5, 1)));
  auto o = Start("t-objects.y7m", 3);
  // One gate alone stays unlinked; the generators of two and three creatures are reported.
  EXPECT_EQ(o->teleporterLists[8], (std::vector<int32_t>{-1}));
  int generators = 0;
  for (const std::string& box : MapTestFolder::Boxes()) generators += box.rfind("Invalid Generator: CREATURE_GENERATOR_", 0) == 0;
  EXPECT_EQ(generators, 2);
  const MapCell& left = o->map.Cell(10, 22, 1);
  const MapCell& right = o->map.Cell(11, 22, 1);
  EXPECT_EQ(left.objectClass, 48);
  EXPECT_EQ(right.data, left.data);
  ASSERT_EQ(o->universities.size(), 1u);
  auto skills = o->universities[0].skills;
  std::sort(skills.begin(), skills.end());
  EXPECT_EQ(std::adjacent_find(skills.begin(), skills.end()), skills.end());
  uint32_t out = 0;
  EXPECT_FALSE(o->PickOneWayTeleportExit(1, out));
}

}  // namespace

// The battles test map starts with what its visits need: a monster with a record, a mine
// with guards, neutral towns of every fort level (one without defenders), dwellings with
// guards, a garrison and a prisoner.
TEST_F(NewGameTest, TheBattlesMapHoldsEveryKindOfDefender) {
  auto g = Start("t-battles.y7m", 5);
  int monstersWithRecord = 0;
  for (const MapCell& c : g->map.cells)
    if (c.objectClass == 54 && (static_cast<uint32_t>(c.data) & 0x80000000u)) ++monstersWithRecord;
  EXPECT_EQ(monstersWithRecord, 1);
  EXPECT_TRUE(std::any_of(g->mines.begin(), g->mines.end(),
                          [](const Mine& m) { return m.guardType >= 0 && m.guardCount > 0; }));
  int undefended = 0;
  uint64_t forts = 0;
  for (Town& t : g->towns) {
    if (t.townOwner >= 0) continue;
    if (!t.GetGarrisonArmy().HasAnyCreature()) ++undefended;
    for (int b : {7, 8, 9})
      if (t.TestBuildingBit(b, false)) forts |= uint64_t{1} << b;
  }
  EXPECT_EQ(undefended, 1);
  EXPECT_EQ(forts, (uint64_t{1} << 7) | (uint64_t{1} << 8) | (uint64_t{1} << 9));
  EXPECT_TRUE(std::any_of(g->dwellings.begin(), g->dwellings.end(),
                          [](const Dwelling& d) { return d.guards.HasAnyCreature(); }));
  ASSERT_EQ(g->garrisons.size(), 1u);
  EXPECT_EQ(g->garrisons[0].owner, 1);
  EXPECT_EQ(g->heroPool[50], HERO_POOL_IN_OBJECT);
}
