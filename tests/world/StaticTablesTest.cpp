// The static tables: the generated data loads through every loader; a short table or a field
// out of range is refused without touching a record; the built-in parts and the row layouts.
#include <gtest/gtest.h>

#include <functional>

#include "LodWriter.h"
#include "TempDir.h"
#include "WorldTablesFixture.h"
#include "engine/core/Random.h"
#include "engine/res/ResourceManager.h"
#include "platform/Paths.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureAnimTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TableRows.h"
#include "world/tables/TavernRumours.h"

namespace {

// Checks the world's static tables, which live in global arrays such as creatureTraits and
// spellTraits that all the tests here share. SetUp fills them from generated text before each
// test, and a failed load there keeps the test body from running. Rows splits one generated table
// into cells, which a test can damage and hand to a Parse function; the Load functions instead
// fetch their text through a table source or the resource archives. Tests that overwrite a record
// by hand either put a saved copy back or load the table again.
class StaticTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadGeneratedWorldTables()); }
  static TableRows Rows(const std::string& name) { return table::Split(GeneratedTables().at(name)); }
};

TEST_F(StaticTablesTest, GeneratedDataIsPlayable) {
  for (int id = 0; id < NUM_CREATURES; ++id) {
    EXPECT_GE(creatureTraits[id].aiValue, 1) << id;
    EXPECT_LE(creatureTraits[id].speed, MAX_CREATURE_SPEED) << id;
    EXPECT_FALSE(creatureTraits[id].nameSingular.empty()) << id;
  }
  for (int c = 0; c < NUM_HERO_CLASSES; ++c) {
    // The chances act as weights across the towns, so single zeros are fine and only a sum of zero
    // fails.
    int sum = 0;
    for (int tavern : heroClassTraits[c].tavernChance) sum += tavern;
    EXPECT_GT(sum, 0) << "class " << c << " never appears in a tavern";
  }
  // Every artifact class the random picks ask for has several artifacts; every spell level
  // has castable spells with a school.
  for (int cls : {ARTIFACT_TREASURE, ARTIFACT_MINOR, ARTIFACT_MAJOR, ARTIFACT_RELIC}) {
    int n = 0;
    // Classes are tested as bits, so an artifact counts when its class shares a bit with the one
    // asked for.
    for (const ArtifactTraits& a : artifactTraits) n += (a.artifactClass & cls) ? 1 : 0;
    EXPECT_GE(n, 5) << "class " << cls;
  }
  for (int level = 1; level <= 5; ++level) {
    int n = 0;
    // The && binds tighter than the ?:, so a spell adds 1 only when its level matches and its
    // school mask is not zero.
    for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) n += spellTraits[s].level == level && spellTraits[s].schools ? 1 : 0;
    EXPECT_GE(n, 3) << "level " << level;
  }
  EXPECT_FALSE(tavernRumours[255].empty());
  EXPECT_GT(movementTable.landBySpeed[20], 0);
}

// Each loader with its table one row short, and with one field out of range: false, and
// the records keep what they held.
struct BadTableCase {
  const char* table;
  // A std::function, so that a lambda can stand beside the plain parsers: the artifact parser also
  // needs the slot table as a second argument.
  std::function<bool(const TableRows&)> parse;
  // Zero-based position in the split text with the heading rows counted, not a record id: row 2 of
  // crtraits.txt is creature 0.
  size_t row;
  size_t column;
  const char* value;
};

TEST_F(StaticTablesTest, BadTablesChangeNothing) {
  const BadTableCase cases[] = {
      {"crtraits.txt", ParseCreatureTraits, 2, 14, "21"},  // speed beyond the movement table
      {"crtraits.txt", ParseCreatureTraits, 150, 10, "0"}, // an AI value that divides
      {"cranim.txt", ParseCreatureAnimTraits, 2, 4, "40000"},
      {"crbanks.txt", ParseCreatureBanks, 45, 2, "101"},
      {"crbanks.txt", ParseCreatureBanks, 2, 6, "5"},       // a count for a slot without a creature
      {"artraits.txt", [](const TableRows& r) { return ParseArtifactTraits(r, table::Split(GeneratedTables().at("artslots.txt"))); }, 128, 1, "-5"},
      {"sptraits.txt", ParseSpellTraits, 90, 2, "6"},
      {"hotraits.txt", ParseHeroTraits, 129, 1, "99"},       // low above high
      {"hctraits.txt", ParseHeroClassTraits, 17, 6, "36"},  // chances summing to 101
      {"hctraits.txt", ParseHeroClassTraits, 2, 45, "300"},
      {"movement.txt", ParseMovementTable, 22, 1, "-1"},
      {"ballist.txt", ParseBallistaTable, 5, 6, "256"},
      {"building.txt", ParseBuildingCosts, 239, 6, "-100"},
  };
  for (const BadTableCase& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row));
    auto creaturesBefore = creatureTraits;
    auto spellsBefore = spellTraits;
    auto classesBefore = heroClassTraits;
    auto movementBefore = movementTable.landBySpeed;
    TableRows rows = Rows(c.table);
    // Drops only the last row, so a parser has to notice the missing end even though every row
    // before it is good.
    TableRows shortRows(rows.begin(), rows.end() - 1);
    // Every table but the rumours must hold the rows up to the last one read.
    EXPECT_FALSE(c.parse(shortRows));
    TableRows bad = rows;
    // Widens a row that is too short for the column, since writing past its end would be
    // undefined; column 45 needs 46 cells. The max keeps a longer row from being cut.
    bad[c.row].resize(std::max(bad[c.row].size(), c.column + 1));
    bad[c.row][c.column] = c.value;
    EXPECT_FALSE(c.parse(bad));
    EXPECT_EQ(creatureTraits[0].nameSingular, creaturesBefore[0].nameSingular);
    // Row 150 of crtraits.txt is creature 121 and row 90 of sptraits.txt is spell 79, so this
    // check and the next look at records that the damaged rows describe.
    EXPECT_EQ(creatureTraits[121].aiValue, creaturesBefore[121].aiValue);
    EXPECT_EQ(spellTraits[79].level, spellsBefore[79].level);
    EXPECT_EQ(heroClassTraits[15].primaryChanceLow, classesBefore[15].primaryChanceLow);
    EXPECT_EQ(movementTable.landBySpeed, movementBefore);
    // The untouched rows must still parse, which ties both refusals to the damage, and the next
    // case starts from good records.
    EXPECT_TRUE(c.parse(rows));
  }
  // One line short: the last rumour read above has index 255, so a full list needs at least 256
  // lines.
  std::vector<std::string> lines(255, "rumour");
  EXPECT_FALSE(ParseTavernRumours(lines));
}

TEST_F(StaticTablesTest, LoadersReadTheGeneratedArchive) {
  TempDir dir;
  std::vector<LodWriterEntry> entries;
  for (const auto& [name, text] : GeneratedTables())
    entries.push_back({name, std::vector<uint8_t>(text.begin(), text.end()), LodEntryTypeFor(name), true});
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildLodArchive(entries, archive, error)) << error;
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path() + "/y7bitmap.lod", archive.data(), archive.size()));
  ResourceManager::SetDataPath(dir.path());
  ASSERT_TRUE(ResourceManager::OpenArchives(false, true));
  // SetUp has already filled this name, so without clearing it the comparison below would pass
  // even if the loaders wrote nothing.
  creatureTraits[40].nameSingular.clear();
  EXPECT_TRUE(RunWorldLoaders());
  // Creature 40 follows two full blocks of 14, so its row is 2 + 40 + 2 * 3 = 48; the singular
  // name is in column 0.
  EXPECT_EQ(creatureTraits[40].nameSingular, Rows("crtraits.txt")[CreatureTableRow(40)][0]);
  // Releases the resources while the temporary directory is still in scope.
  ResourceManager::ReleaseAll();
}

TEST_F(StaticTablesTest, MissingTableFailsItsLoader) {
  // Answers every table name with no text, so each loader has to report the failure itself.
  SetTableTextSource([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_FALSE(LoadCreatureTraits());
  EXPECT_FALSE(LoadBuildingCosts());
  EXPECT_FALSE(LoadTavernRumours());
  // The source is set outside the fixture object and would outlast this test, so it is taken out
  // again.
  SetTableTextSource(nullptr);
}

TEST_F(StaticTablesTest, BuiltInPartsAndRowLayout) {
  EXPECT_STREQ(creatureTraits[95].combatSprite, "ccycllor.def");
  EXPECT_STREQ(spellTraits[42].sound, "Curse");
  // A spell without a sound holds a null pointer, not an empty string, so users of the field must
  // test for it.
  EXPECT_EQ(spellTraits[3].sound, nullptr);
  EXPECT_EQ(heroTraits[6].armyTypes, (std::array<int32_t, 3>{0, 119, 4}));
  // The file name carries the hero id padded to three digits: 8 becomes 008.
  EXPECT_EQ(heroTraits[8].smallPortrait, "HPS008Cl.PCX");
  EXPECT_EQ(heroTraits[127].largePortrait, "HPL127Wh.PCX");
  EXPECT_EQ(heroTraits[15].heroClass, 1);
  EXPECT_EQ(heroClassTraits[15].townType, 7);
  // Creature rows: blocks of 14 with three rows skipped after each.
  EXPECT_EQ(CreatureTableRow(0), 2);
  // Id 14 opens the second block: 2 + 14 + 3 = 19. Id 111 closes the eighth: 2 + 111 + 7 * 3 =
  // 134.
  EXPECT_EQ(CreatureTableRow(14), 19);
  EXPECT_EQ(CreatureTableRow(111), 134);
  EXPECT_EQ(CreatureTableRow(112), 138);
  // Eight gaps would give 2 + 121 + 24 = 147; the result is 150 because three more rows are
  // skipped somewhere between ids 112 and 121.
  EXPECT_EQ(CreatureTableRow(121), 150);
  // The distance from id to row grows by three at each gap: 5 for spell 9, 8 for spell 10 and 11
  // for spell 79.
  EXPECT_EQ(SpellTableRow(9), 14);
  EXPECT_EQ(SpellTableRow(10), 18);
  EXPECT_EQ(SpellTableRow(79), 90);
}

TEST_F(StaticTablesTest, ArtifactRowMarksAndClasses) {
  struct Case {
    size_t markColumn;
    const char* markText;
    // The expected bit is 19 minus the mark's column: column 2 gives bit 17 and column 11 gives
    // bit 8. A mark that begins with a space or tab sets no bit, while "N" counts as well as "x".
    uint32_t slots;
    const char* cls;
    int32_t artifactClass;
  } cases[] = {
      {2, "x", 1u << 17, "R", ARTIFACT_RELIC}, {19, "x", 1u << 0, "", ARTIFACT_SPECIAL},
      {5, " x", 0, "J", ARTIFACT_MAJOR},       {10, "\tx", 0, "Treasure", ARTIFACT_TREASURE},
      {11, "N", 1u << 8, "N", ARTIFACT_MINOR},
  };
  ArtifactTraits saved = artifactTraits[10];
  for (const Case& c : cases) {
    // All 22 cells start empty, so only the mark and the class text differ between cases.
    TableRow row(22, "");
    row[0] = "Test";
    row[c.markColumn] = c.markText;
    row[20] = c.cls;
    ASSERT_TRUE(ParseArtifactTraitsRow(10, row));
    EXPECT_EQ(artifactTraits[10].slots, c.slots) << c.markColumn;
    EXPECT_EQ(artifactTraits[10].artifactClass, c.artifactClass) << c.cls;
  }
  artifactTraits[10] = saved;
}

TEST_F(StaticTablesTest, SpellNeedsTarget) {
  SpellTraits saved = spellTraits[50];
  struct Case {
    int32_t flags;
    // Indexed by skill level 0 to 3. Flag 0x10 asks for a target at every level, 0x40 up to level
    // 2, 0x20 up to level 1, and no flag at none.
    std::array<bool, 4> byLevel;
  } cases[] = {{0x10, {true, true, true, true}}, {0x40, {true, true, true, false}},
               {0x20, {true, true, false, false}}, {0x0, {false, false, false, false}}};
  for (const Case& c : cases) {
    spellTraits[50].flags = c.flags;
    for (int level = 0; level < 4; ++level)
      EXPECT_EQ(SpellNeedsTargetAtLevel(50, level), c.byLevel[level]) << c.flags << " at " << level;
  }
  spellTraits[50] = saved;
}

TEST_F(StaticTablesTest, CreatureIdQueries) {
  // Level 7 is past the last level, 6, and gives 0, which is also a real creature id, so callers
  // cannot detect the error from the result. In range, town 7 and level 2 give 7 * 14 + 2 * 2 =
  // 102.
  EXPECT_EQ(GetTownCreatureType(7, 7), 0);
  EXPECT_EQ(GetTownCreatureType(7, 2), 102);
  // Creature 13 is already the upgrade of 12, and -1 stands for no upgrade.
  EXPECT_EQ(GetUpgradedCreature(13), -1);
  EXPECT_EQ(GetUpgradedCreature(12), 13);
  EXPECT_EQ(GetUpgradedCreature(112), -1);
  EXPECT_TRUE(IsWarMachine(118));
  EXPECT_FALSE(IsWarMachine(117));
}

TEST_F(StaticTablesTest, CreatureCostsAndUpgradePrice) {
  const auto savedBase = creatureTraits[12].cost, savedUp = creatureTraits[13].cost;
  creatureTraits[12].cost = {0, 0, 0, 0, 0, 0, 100};
  creatureTraits[13].cost = {0, 0, 0, 0, 2, 0, 130};
  std::array<int32_t, 7> costs{};
  GetCreatureCost(12, costs);
  EXPECT_EQ(costs[6], 100);
  // Charges the difference in cost times the count: (130 - 100) * 10 = 300 and (2 - 0) * 10 = 20.
  GetCreatureUpgradeCost(12, 10, costs);
  EXPECT_EQ(costs, (std::array<int32_t, 7>{0, 0, 0, 0, 20, 0, 300}));
  // Ids outside the table, and the last creature with no type beyond it, cost nothing.
  for (int id : {-1, NUM_CREATURES}) {
    // The array still holds the upgrade price on the first pass, so zeros show that the call
    // clears it for a bad id.
    GetCreatureCost(id, costs);
    EXPECT_EQ(costs, (std::array<int32_t, 7>{})) << id;
  }
  GetCreatureUpgradeCost(NUM_CREATURES - 1, 5, costs);
  EXPECT_EQ(costs, (std::array<int32_t, 7>{}));
  creatureTraits[12].cost = savedBase;
  creatureTraits[13].cost = savedUp;
}

TEST_F(StaticTablesTest, CreatureBankLevelsAndSplits) {
  auto savedBanks = creatureBankTraits;
  Game g;
  // A reference into the global table, so the edits below are what InitFromKind reads; the copy
  // above restores them.
  CreatureBankTraits& kind = creatureBankTraits[0];
  // Level chance 100 at level 0: always level 0.
  kind.levels[0].levelChance = 100;
  kind.levels[0].upgradeChance = 0;
  kind.levels[0].guards.Clear();
  kind.levels[0].guards.AddCreatures(94, 100, 0);
  // Many seeds, because the result must not depend on the rolls: 100 creatures always split into
  // five stacks of 20.
  for (uint32_t seed = 1; seed < 30; ++seed) {
    SeedRandom(seed);
    CreatureBank bank;
    bank.InitFromKind(0, g);
    EXPECT_EQ(bank.guards.CountOfType(94), 100);
    EXPECT_EQ(bank.guards.counts, (std::array<int32_t, 7>{20, 20, 20, 20, 20, 0, 0}));
  }
  // 30 and 40 in two slots: 10, 20, 20, 10, 10; the upgrade goes to slot 3.
  kind.levels[0].guards.Clear();
  // The 30 of type 56 split into three stacks of 10, in slots 0, 3 and 4, and the 40 of type 58
  // into two of 20, in slots 1 and 2. The upgrade turns the 56 in slot 3 into 57 and keeps its
  // count.
  kind.levels[0].guards.AddCreatures(56, 30, 0);
  kind.levels[0].guards.AddCreatures(58, 40, 1);
  kind.levels[0].upgradeChance = 100;
  SeedRandom(7);
  CreatureBank bank;
  bank.InitFromKind(0, g);
  EXPECT_EQ(bank.guards.counts, (std::array<int32_t, 7>{10, 20, 20, 10, 10, 0, 0}));
  EXPECT_EQ(bank.guards.types, (std::array<int32_t, 7>{56, 58, 58, 57, 56, -1, -1}));
  // Chances below 100: high rolls take level 3.
  for (int l = 0; l < 4; ++l) kind.levels[l].levelChance = 0;
  kind.levels[3].guards.Clear();
  kind.levels[3].guards.AddCreatures(94, 5, 0);
  SeedRandom(3);
  // The bank is reused with 70 guards in it, so a total of 5 shows both that level 3 was taken and
  // that the old guards were replaced, not added to.
  bank.InitFromKind(0, g);
  EXPECT_EQ(bank.guards.GetTotalCount(), 5);
  creatureBankTraits = savedBanks;
}

}  // namespace
