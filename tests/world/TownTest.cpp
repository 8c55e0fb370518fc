// Town rules: set-up from the map's definition, buying with requirements, costs and one
// building a day, hordes, dwelling upgrades and weekly growth, the mage guild and the special
// buildings' bonuses, and the ownership changes of towns and map objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "WorldRulesFixture.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/MapDefinitions.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr uint64_t Bits(std::initializer_list<int> buildings) {
  uint64_t mask = 0;
  for (int b : buildings) mask |= BuildingBit(b);
  return mask;
}

class TownRules : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    g->towns.reserve(32);  // the tests hold references to their towns
  }
  // A town record at (x, y) on level 0 set up from `d`, with the cell holding its entrance.
  Town& AddTown(int x, int y, MapTownDefinition d) {
    int id = static_cast<int>(g->towns.size());
    g->towns.emplace_back();
    Town& t = g->towns.back();
    t.townId = static_cast<uint8_t>(id);
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    MapCell& c = g->map.Cell(x, y, 0);
    c.objectClass = 98;
    c.flags |= CELL_ENTRANCE;
    c.data = id;
    t.InitFromMap(d);
    return t;
  }
  static MapTownDefinition Definition(int type, int owner, bool fort) {
    MapTownDefinition d;
    d.townType = static_cast<uint8_t>(type);
    d.owner = static_cast<uint8_t>(owner < 0 ? 255 : owner);
    d.hasFort = fort;
    return d;
  }
};

TEST_F(TownRules, SetUpFromTheMapDefinition) {
  // An owned castle with a fort and water only at the second boat candidate (x + 1, y + 2).
  SetCell(11, 12, 8);
  MapTownDefinition d = Definition(0, 1, true);
  d.hasGarrison = 1;
  d.garrison.types = {3, 5, -1, -1, -1, -1, -1};
  d.garrison.counts = {0, 12, 0, 0, 0, 0, 0};
  d.spells = {0xFFFFFFFFu, 0, 0};  // spells 0-31 kept out of the guild
  Town& keep = AddTown(10, 10, d);
  EXPECT_EQ(keep.townOwner, 1);
  EXPECT_EQ(g->players[1].FindTown(0), 0);
  EXPECT_EQ(keep.boatX, 11);
  EXPECT_EQ(keep.boatY, 12);
  EXPECT_TRUE(keep.IsAllowed(6));
  EXPECT_EQ(keep.built & Bits({5, 7, 10, 30}), Bits({5, 7, 10, 30}));
  EXPECT_EQ(keep.builtOrImplied, keep.WithIncluded(keep.built));
  EXPECT_EQ(keep.garrison.types[0], -1);  // a stack of 0 is no stack
  EXPECT_EQ(keep.garrison.CountOfType(5), 12);
  EXPECT_EQ(keep.available[0], creatureTraits[GetTownSlotCreature(0, 0)].growth);
  EXPECT_EQ(townOwnerLog, (std::vector<std::pair<int, int>>{{0, 1}}));
  std::set<int> chosen;
  for (int level = 0; level < 5; ++level)
    for (int s : keep.guildSpells[level]) {
      if (s < 0) continue;
      EXPECT_EQ(spellTraits[s].level, level + 1);
      EXPECT_GE(s, 32) << "a banned spell";
      EXPECT_TRUE(chosen.insert(s).second) << "spell " << s << " twice";
    }

  // An unowned castle without water: no shipyard, the two first dwellings, a few neutral stacks
  // of the first four levels.
  for (int seed = 0; seed < 8; ++seed) {
    SeedRandom(seed);
    Town& camp = AddTown(4, 4 + 2 * seed, Definition(0, -1, false));
    EXPECT_FALSE(camp.IsAllowed(6));
    EXPECT_EQ(camp.boatX, 255);
    EXPECT_EQ(camp.built, Bits({10, 30, 31}));
    static constexpr int RANGE[4][2] = {{8, 15}, {5, 7}, {3, 5}, {1, 3}};
    for (int i = 0; i < ARMY_SLOTS; ++i) {
      if (camp.garrison.types[i] < 0) continue;
      int level = -1;
      for (int l = 0; l < 4; ++l)
        if (GetTownSlotCreature(0, l) == camp.garrison.types[i]) level = l;
      ASSERT_GE(level, 0) << "creature " << camp.garrison.types[i];
      EXPECT_GE(camp.garrison.counts[i], RANGE[level][0]);
      EXPECT_LE(camp.garrison.counts[i], RANGE[level][1]);
    }
  }

  // A type without a shipyard never allows one; the map's own building set counts in map numbers.
  SetCell(21, 12, 8);
  MapTownDefinition custom = Definition(1, 2, false);
  custom.hasCustomBuildings = 1;
  custom.builtBuildings[0] = 0x01 | 0x08;  // map 0 (hall 11) and 3 (fort 7)
  custom.disabledBuildings[1] = 0x02;      // map 9 (silo 15)
  Town& grove = AddTown(20, 10, custom);
  EXPECT_FALSE(grove.IsAllowed(6));
  EXPECT_FALSE(grove.IsAllowed(15));
  EXPECT_EQ(grove.built & Bits({7, 11}), Bits({7, 11}));
  EXPECT_FALSE(grove.TestBuildingBit(10, false));  // included by 11
  EXPECT_TRUE(grove.TestBuildingBit(10, true));

  // The record set up by the rules travels in its saved form at its size.
  BinaryWriter w;
  keep.Write(w);
  std::vector<uint8_t> bytes = w.Take();
  ASSERT_EQ(bytes.size(), TOWN_SAVED_SIZE);
  Town back;
  BinaryReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  BinaryWriter again;
  back.Write(again);
  EXPECT_EQ(again.Take(), bytes);
}

TEST_F(TownRules, BuyingWithRequirementsCostsAndOncePerDay) {
  g->players[0].isHuman = 1;
  Town& t = AddTown(6, 6, Definition(0, 0, true));
  auto& stock = g->players[0].resources;
  stock = {50, 50, 50, 50, 50, 50, 100000};
  auto before = stock;
  const auto& cost = t.GetBuildingCost(0);
  ASSERT_TRUE(t.CanBuild(0));
  ASSERT_TRUE(t.BuyBuilding(0));
  for (int r = 0; r < 7; ++r) EXPECT_EQ(stock[r], before[r] - cost[r]);
  EXPECT_EQ(t.guildLevel, 1);
  EXPECT_EQ(t.builtToday, 1);
  EXPECT_FALSE(t.BuyBuilding(14));  // one building a day
  EXPECT_NE(t.GetBuildableMask() & BuildingBit(14), 0u);
  t.builtToday = 0;

  // Requirements: the citadel needs the fort; the capitol needs the city hall and the castle.
  EXPECT_TRUE(t.CanBuild(8));
  EXPECT_FALSE(t.CanBuild(9));
  EXPECT_FALSE(t.CanBuild(13));
  EXPECT_FALSE(t.CanBuild(0));  // already built
  for (int b : {8, 9, 11, 14, 16}) {
    ASSERT_TRUE(t.BuyBuilding(b)) << b;
    t.builtToday = 0;
  }
  ASSERT_TRUE(t.BuyBuilding(12));
  t.builtToday = 0;
  ASSERT_TRUE(t.BuyBuilding(13));
  EXPECT_EQ(t.built & Bits({10, 11, 12, 13}), Bits({13}));
  EXPECT_EQ(t.builtOrImplied & Bits({10, 11, 12, 13}), Bits({10, 11, 12, 13}));
  EXPECT_EQ(t.GetGoldIncome(false), 4000);

  // Too few resources: nothing is paid or built.
  t.builtToday = 0;
  stock = {};
  auto poor = stock;
  EXPECT_FALSE(t.BuyBuilding(15));
  EXPECT_EQ(stock, poor);
  EXPECT_FALSE(t.TestBuildingBit(15, true));

  // One capitol per player; an unowned town buys nothing.
  Town& second = AddTown(14, 6, Definition(0, 0, true));
  second.built |= Bits({9, 12});
  second.builtOrImplied = second.WithIncluded(second.built);
  stock = {50, 50, 50, 50, 50, 50, 100000};
  EXPECT_FALSE(second.CanBuild(13));
  EXPECT_FALSE(second.CanEverBuild(13));
  Town& neutral = AddTown(14, 14, Definition(0, -1, true));
  EXPECT_FALSE(neutral.BuyBuilding(14));

  // Guild limits by type; the mark for a computer team on an easy level lasts two days.
  EXPECT_FALSE(t.CanEverBuild(4));
  Town& warcamp = AddTown(2, 20, Definition(6, 3, true));
  Town& bogwall = AddTown(8, 20, Definition(7, 3, true));
  EXPECT_TRUE(warcamp.CanEverBuild(2));
  EXPECT_FALSE(warcamp.CanEverBuild(3));
  EXPECT_FALSE(bogwall.CanEverBuild(3));
  g->setup.difficulty = 1;
  g->players[3].resources = {50, 50, 50, 50, 50, 50, 100000};
  ASSERT_TRUE(warcamp.BuyBuilding(0));
  EXPECT_EQ(warcamp.builtToday, 2);
}

TEST_F(TownRules, HordesUpgradesAndWeeklyGrowth) {
  Town& t = AddTown(6, 6, Definition(0, 0, true));
  const int horde = buildingTables.hordes[0][0].level;  // the castle's horde level
  ASSERT_EQ(horde, 2);
  t.SetBuilt(32);
  t.available[2] = 9;
  t.SetBuilt(18);
  EXPECT_FALSE(t.TestBuildingBit(32, false));
  t.builtOrImplied = t.WithIncluded(t.built);
  EXPECT_EQ(t.GetHordeGrowth(2), buildingTables.hordes[0][0].growth);
  EXPECT_EQ(t.GetHordeBuilding(2), 18);
  // Upgrading the dwelling under a horde makes it the upgraded horde and moves the creatures.
  t.SetBuilt(39);
  t.builtOrImplied = t.WithIncluded(t.built);
  EXPECT_EQ(t.built & Bits({18, 19, 32, 39}), Bits({19}));
  EXPECT_EQ(t.available[9], 9);
  EXPECT_EQ(t.available[2], 0);
  EXPECT_EQ(t.GetWeeklyGrowth(2), 0);  // the basic level no longer grows
  EXPECT_EQ(t.GetHordeGrowth(9), buildingTables.hordes[0][0].growth);

  // Level 1 with growth 14, the citadel and the grail: (14 + 7) + 10 = 31.
  ASSERT_EQ(creatureTraits[GetTownSlotCreature(0, 0)].growth, 14);
  t.SetBuilt(8);
  t.SetBuilt(26);
  t.builtOrImplied = t.WithIncluded(t.built);
  EXPECT_EQ(t.GetWeeklyGrowth(0), 31);
  EXPECT_EQ(t.GetFortGrowthBonus(GetTownSlotCreature(0, 0)), 7);

  // A week: the featured creature's bonus, and half the growth in an unowned town.
  int creature = GetTownSlotCreature(0, 0);
  t.available.fill(0);
  t.ApplyWeeklyGrowth(creature, -1, 5);
  EXPECT_EQ(t.available[0], 36);
  t.townOwner = -1;
  t.available.fill(0);
  t.ApplyWeeklyGrowth(-1, -1, 0);
  EXPECT_EQ(t.available[0], 31 / 2);

  // Banners carried by the visiting hero add to their level.
  t.townOwner = 0;
  Hero& h = g->heroes[5];
  ASSERT_TRUE(h.AddToBackpack(Artifact{118, -1}, -1));
  t.visitingHero = 5;
  EXPECT_EQ(t.GetArtifactGrowthBonus(2), 5);
  EXPECT_EQ(t.GetArtifactGrowthBonus(3), 0);
}

TEST_F(TownRules, TownEvents) {
  g->players[0].isHuman = g->players[0].isLocal = 1;
  Town& t = AddTown(6, 6, Definition(0, 0, true));
  t.builtToday = 1;
  TownEvent event;
  event.buildings[0] = 0x10 | 0x01;  // map 4 (the citadel) and map 0 (hall 11)
  event.buildings[1] = 0x80;         // map 15 (guild 5), which a castle does not have
  event.creatures[0] = 5;            // the first dwelling stands
  event.creatures[6] = 3;            // the seventh does not
  int before = t.available[0];
  t.ApplyEvent(event);
  EXPECT_EQ(t.built & Bits({7, 8, 10, 11}), Bits({8, 11}));  // built past the day's mark
  EXPECT_FALSE(t.TestBuildingBit(4, true));
  EXPECT_EQ(t.available[0], before + 5);
  EXPECT_EQ(t.available[6] + t.available[13], 0);
  EXPECT_EQ(shown.size(), 2u);  // the buildings, then the creatures
}

TEST_F(TownRules, MageGuildAndVisitBonuses) {
  Town& spire = AddTown(6, 6, Definition(2, 0, true));
  spire.SetBuilt(4);
  spire.builtOrImplied = spire.WithIncluded(spire.built);
  spire.BuildMageGuild();
  ASSERT_EQ(spire.guildLevel, 5);
  Hero& scholar = g->heroes[40];
  scholar.learned.fill(0);
  scholar.inBook.fill(0);
  scholar.worn[17] = Artifact{};
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) scholar.SetSecondarySkillLevel(k, 0);
  spire.TeachSpells(&scholar);
  EXPECT_EQ(std::count(scholar.learned.begin(), scholar.learned.end(), 1), 0);  // no spell book
  scholar.worn[17] = Artifact{0, -1};
  scholar.SetSecondarySkillLevel(SKILL_WISDOM, 1);
  spire.TeachSpells(&scholar);
  for (int level = 0; level < 5; ++level)
    for (int k = 0; k < spire.guildSpellCount[level]; ++k)
      EXPECT_EQ(scholar.learned[spire.guildSpells[level][k]] == 1, level < 3) << "guild level " << level + 1;

  // The library adds a counted spell at every level that holds one.
  auto counts = spire.guildSpellCount;
  spire.SetBuilt(22);
  spire.Build(22, false, false);
  for (int level = 0; level < 5; ++level)
    EXPECT_EQ(spire.guildSpellCount[level], counts[level] + (spire.guildSpells[level][counts[level]] >= 0 ? 1 : 0));

  // A one-time bonus per hero and town, also for towns past the 64 of the record's set.
  spire.SetBuilt(23);
  spire.builtOrImplied = spire.WithIncluded(spire.built);
  int knowledge = scholar.primary[3];
  spire.GrantVisitBonuses(scholar);
  spire.GrantVisitBonuses(scholar);
  EXPECT_EQ(scholar.primary[3], knowledge + 1);
  spire.townId = 100;
  spire.GrantVisitBonuses(scholar);
  spire.GrantVisitBonuses(scholar);
  EXPECT_EQ(scholar.primary[3], knowledge + 2);
  EXPECT_TRUE(scholar.HasTownVisitMark(100));
  EXPECT_FALSE(scholar.HasTownVisitMark(101));

  // The weekly spell point well goes to the first hero who needs it.
  Town& cavern = AddTown(12, 6, Definition(5, 0, true));
  cavern.SetBuilt(21);
  cavern.builtOrImplied = cavern.WithIncluded(cavern.built);
  Hero& first = g->heroes[41];
  Hero& second = g->heroes[42];
  first.spellPoints = second.spellPoints = 0;
  cavern.GrantVisitBonuses(first);
  cavern.GrantVisitBonuses(second);
  EXPECT_EQ(first.spellPoints, 2 * first.GetSpellPointMaximum());
  EXPECT_EQ(second.spellPoints, 0);
  EXPECT_EQ(cavern.weeklyBonusReady, 0);

  // Stables once per hero until its flag is cleared.
  Town& keep = AddTown(18, 6, Definition(0, 0, true));
  keep.SetBuilt(21);
  keep.builtOrImplied = keep.WithIncluded(keep.built);
  first.maxMovement = first.movementLeft = 1000;
  keep.GrantVisitBonuses(first);
  keep.GrantVisitBonuses(first);
  EXPECT_EQ(first.movementLeft, 1000 + movementTable.stablesBonus);
  EXPECT_TRUE(first.heroFlags & HERO_STABLES);
}

TEST_F(TownRules, GarrisonAndVisitingHeroes) {
  Town& t = AddTown(6, 6, Definition(0, 0, true));
  currentPlayerIndex = 0;
  ASSERT_TRUE(t.GiveHeroHere(30, 0, true));
  EXPECT_EQ(t.visitingHero, 30);
  EXPECT_EQ(g->heroes[30].GetTownVisited(), &t);
  t.garrisonHero = 31;
  g->heroes[31].owner = 0;
  t.SwapHeroes();
  EXPECT_EQ(t.garrisonHero, 30);
  EXPECT_EQ(t.visitingHero, 31);
  EXPECT_EQ(g->players[0].FindHero(30), -1);
  EXPECT_GE(g->players[0].FindHero(31), 0);
  EXPECT_EQ(&t.GetGarrisonArmy(), &g->heroes[30].army);
  EXPECT_EQ(messages[messages.size() - 2].kind, WorldMessage::HeroToGarrison);
}

// The growth bonus of every dwelling is present exactly while the dwelling and a town of its
// creature's type have the same owner, whatever the order of changes.
TEST_F(TownRules, OwnershipChangesKeepDwellingBonusesConsistent) {
  for (int i = 0; i < 4; ++i) AddTown(3 + 5 * i, 3, Definition(i % 2, i % 3 == 0 ? -1 : i, true));
  for (int creature : {0, 2, 15, 17, 16}) {
    Dwelling d;
    d.objectClass = 17;
    d.creatures[0] = creature;
    d.x = static_cast<uint8_t>(2 + creature);
    d.y = 20;
    d.level = 0;
    g->dwellings.push_back(d);
  }
  auto expected = [&](const Town& t, int slot) {
    int n = 0;
    for (const Dwelling& d : g->dwellings) {
      int c = d.creatures[0];
      if (d.owner < 0 || d.owner != t.townOwner || creatureTraits[c].town != t.townType) continue;
      if (GetTownSlotCreature(t.townType, slot) == c || (slot >= 7 && GetTownSlotCreature(t.townType, slot - 7) == c)) ++n;
    }
    return n;
  };
  std::mt19937 rng(5);
  bool sawBonus = false;
  for (int step = 0; step < 60; ++step) {
    int owner = static_cast<int>(rng() % 4) - 1;
    if (rng() % 2)
      g->SetTownOwner(static_cast<int>(rng() % g->towns.size()), owner, false, true);
    else
      g->SetDwellingOwner(static_cast<int>(rng() % g->dwellings.size()), owner);
    for (const Town& t : g->towns)
      for (int slot = 0; slot < TOWN_CREATURE_SLOTS; ++slot) {
        ASSERT_EQ(t.extraGrowth[slot], expected(t, slot)) << "step " << step << " town " << int{t.townId};
        sawBonus = sawBonus || t.extraGrowth[slot] > 0;
      }
    for (int p = 0; p < MAX_PLAYERS; ++p)
      for (int i = 0; i < g->players[p].townCount; ++i) ASSERT_EQ(g->towns[g->players[p].townIds[i]].townOwner, p);
  }
  EXPECT_TRUE(sawBonus);  // the sequence did bring dwellings and towns together
}

TEST_F(TownRules, OwnershipChangeEdges) {
  Town& t = AddTown(6, 6, Definition(0, 1, true));
  townOwnerLog.clear();
  g->SetTownOwner(0, 1, false, true);  // to its own owner: nothing
  EXPECT_TRUE(townOwnerLog.empty());

  // A capture is logged, reveals around the town, empties the defenders and tests victory.
  t.garrison.AddCreatures(3, 10, 0);
  g->SetTownOwner(0, 2, false, true);
  EXPECT_EQ(townOwnerLog, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_FALSE(t.garrison.HasAnyCreature());
  EXPECT_EQ(g->players[1].townCount, 0);
  EXPECT_EQ(g->players[2].FindTown(0), 0);
  EXPECT_TRUE(g->map.Visibility(10, 6, 0) & (1 << 2));
  EXPECT_FALSE(g->map.Visibility(12, 6, 0) & (1 << 2));
  EXPECT_EQ(victoryTests, std::vector<VictoryTest>{VictoryTest::TownCaptured});

  // A quiet change: the old list loses the town; the new owner's list, the garrison and the
  // explored cells are left to the caller.
  t.garrison.AddCreatures(3, 10, 0);
  g->SetTownOwner(0, 4, true, true);
  EXPECT_EQ(t.townOwner, 4);
  EXPECT_EQ(g->players[2].townCount, 0);
  EXPECT_EQ(g->players[4].townCount, 0);
  EXPECT_TRUE(t.garrison.HasAnyCreature());
  EXPECT_FALSE(g->map.Visibility(6, 6, 0) & (1 << 4));

  // From a team without a human to one with a human: the town may build again today.
  g->players[5].isHuman = 1;
  t.builtToday = 1;
  g->SetTownOwner(0, 5, false, false);
  EXPECT_EQ(t.builtToday, 0);

  // A dwelling of neutral creatures stays unowned and sends nothing.
  Dwelling elements;
  elements.objectClass = 20;
  elements.subtype = 0;
  elements.InitFromObject(255, *g);
  g->dwellings.push_back(elements);
  messages.clear();
  g->SetDwellingOwner(0, 3);
  EXPECT_EQ(g->dwellings[0].owner, -1);
  EXPECT_TRUE(messages.empty());

  // Mines: log mode 0 neither logs nor tests victory.
  Mine mine;
  mine.kind = 2;
  mine.x = mine.y = 15;
  mine.level = 0;
  g->mines.push_back(mine);
  victoryTests.clear();
  g->SetMineOwner(0, 3, 0);
  EXPECT_TRUE(mineOwnerLog.empty());
  EXPECT_TRUE(victoryTests.empty());
  EXPECT_EQ(g->mines[0].owner, 3);
  g->SetMineOwner(0, 6, 1);
  EXPECT_EQ(mineOwnerLog.size(), 1u);
  EXPECT_EQ(victoryTests, std::vector<VictoryTest>{VictoryTest::MinesFlagged});

  // Flagged objects: the owner lives in the cell's data; a hero standing there stays.
  const uint32_t at = mappoint::Pack(18, 18, 0);
  MapCell& cell = g->map.Cell(18, 18, 0);
  cell.objectClass = 53;
  cell.flags |= CELL_ENTRANCE;
  cell.data = 0x1200 | 0xFF;
  ASSERT_TRUE(g->heroes[60].GiveToPlayer(2, at, true));
  messages.clear();
  g->SetFlaggedObjectOwner(at, 2);
  EXPECT_EQ(g->heroes[60].placement.savedData & 0xFF, 2);
  EXPECT_EQ(g->heroes[60].placement.savedData & ~0xFF, 0x1200);
  EXPECT_EQ(cell.objectClass, 34);
  EXPECT_EQ(g->players[2].flaggedObjects, std::vector<uint32_t>{at});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, WorldMessage::FlaggedObjectOwner);
  g->SetFlaggedObjectOwner(at, 2);  // re-flagging to the same owner sends nothing
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(g->players[2].flaggedObjects.size(), 1u);
  g->SetFlaggedObjectOwner(at, -1);
  EXPECT_TRUE(g->players[2].flaggedObjects.empty());
  EXPECT_EQ(g->heroes[60].placement.savedData & 0xFF, 0xFF);
}

}  // namespace
