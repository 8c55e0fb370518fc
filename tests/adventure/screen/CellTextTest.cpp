// The description of a map cell with fixture tables, in the bottom line's form and in the
// right-click information's, the lift of a hero standing on an entrance, ids outside their
// tables, and where the information popup stands.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MapViewFixture.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "adventure/screen/RolloverText.h"
#include "engine/res/StartupTexts.h"
#include "world/CreatureBank.h"
#include "world/TurnSequence.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

// Every name the rows read, as its table and number: "obj53", "kind0", "colour1".
class CellText : public MapViewFixture {
 protected:
  // Swaps the program's text tables for made-up ones, so that an expected string shows which table
  // and entry a description read. Tables replaced as a whole are saved first, because they are
  // globals that outlive the test.
  void SetUp() override {
    MapViewFixture::SetUp();
    savedGeneral_ = generalText;
    savedGeneralCount_ = generalTextCount;
    // Every number not set below reads as an empty string instead of a null pointer.
    general_.assign(700, "");
    general_[16] = "%s the %s";
    general_[44] = "several";
    general_[62] = "Unexplored";
    general_[111] = "Off the map";
    general_[203] = "guarded by";
    general_[331] = "Dig here";
    general_[348] = "Seer %s";
    general_[349] = "wants %s";
    general_[353] = "[yes]";
    general_[354] = "[no]";
    general_[355] = "[knows]";
    general_[356] = "spell %s";
    general_[357] = "skill %s";
    general_[358] = "[has]";
    generalText = general_.data();
    generalTextCount = static_cast<int>(general_.size());
    Names(objectNames, OBJECT_NAME_COUNT, "obj", savedObjects_, objects_);
    Names(playerColorNames, PLAYER_COLOR_NAME_COUNT, "colour", savedColours_, colours_);
    Names(mineNames, MINE_NAME_COUNT, "mine", savedMines_, mines_);
    Names(resourceNames, RESOURCE_NAME_COUNT, "res", savedResources_, resources_);
    Names(terrainNames, TERRAIN_NAME_COUNT, "terrain", savedTerrains_, terrains_);
    savedArrays_[0] = arrayTexts[14];
    savedArrays_[1] = arrayTexts[15];
    // The words go by size, three forms to a size: size 2, form 2 is entry 8. Every other entry
    // says "a few", so a wrong size or form shows up in the expected text.
    sizeWords_.assign(27, "a few");
    sizeWords_[2 * 3 + 2] = "a pack of";  // 10-19
    prices_ = {"free", "2000 gold", "10 gems"};
    arrayTexts[14] = sizeWords_.data();
    arrayTexts[15] = prices_.data();
    savedExtra_ = extraInfoTexts;
    // This table holds strings by value, so the whole array is copied to save it, and no separate
    // store is needed to keep the characters alive.
    for (int k = 0; k < EXTRA_INFO_TEXT_COUNT; ++k) extraInfoTexts[k] = "kind" + std::to_string(k);
    savedCreature_ = creatureTraits[70];
    creatureTraits[70].namePlural = "trolls";
    creatureTraits[5].namePlural = "pikemen";
    creatureTraits[NUM_CREATURES - 1].namePlural = "catapults";
    spellTraits[12].name = "Bless";
    secondarySkillTraits[4].name = "Logistics";
    artifactTraits[9].name = "Sword";
    heroClassTraits[0].name = "Knight";
    seerHutTexts.names[7] = "Ayla";
    creatureBankTraits[1].name = "bank1";
    creatureBankTraits[8].name = "ruin";
    oneCreatureDwellingNames[4] = "camp";
    // 255 stands for no selection. Descriptions then carry no note about a hero until a test
    // selects one.
    game->players[0].selectedHero = game->players[0].selectedTown = 255;
    // Each player is alone in a team, so player 0 has no ally.
    game->scenarioHeader.team = {0, 1, 2, 3, 4, 5, 6, 7};
    viewingPlayerIndex = 0;
  }

  // Puts the global tables back while the fixture's strings still exist. The tables point into
  // vectors this object owns, so leaving them in place would give later tests dangling pointers.
  void TearDown() override {
    generalText = savedGeneral_;
    generalTextCount = savedGeneralCount_;
    Restore(objectNames, savedObjects_);
    Restore(playerColorNames, savedColours_);
    Restore(mineNames, savedMines_);
    Restore(resourceNames, savedResources_);
    Restore(terrainNames, savedTerrains_);
    arrayTexts[14] = savedArrays_[0];
    arrayTexts[15] = savedArrays_[1];
    extraInfoTexts = savedExtra_;
    creatureTraits[70] = savedCreature_;
    MapViewFixture::TearDown();
  }

  // Saves the table's pointers in saved, then points each entry at a generated name, stem plus
  // index. The store owns the characters and must stay unchanged until Restore has run.
  void Names(const char** table, int count, const std::string& stem, std::vector<const char*>& saved,
             std::vector<std::string>& store) {
    saved.assign(table, table + count);
    store.clear();
    // All strings are made before the first pointer is taken. Growing the vector moves its
    // strings, and a short string keeps its characters inside itself, so a pointer taken during
    // the first loop could dangle.
    for (int i = 0; i < count; ++i) store.push_back(stem + std::to_string(i));
    for (int i = 0; i < count; ++i) table[i] = store[i].c_str();
  }
  // Writes back as many entries as were saved, so it needs the same table that Names was given.
  static void Restore(const char** table, const std::vector<const char*>& saved) {
    std::copy(saved.begin(), saved.end(), table);
  }

  // Writes an object straight into a ground-level cell, without a template or an object list
  // entry. The flags are replaced, not added to, so a cell can be reused by the next case; the
  // terrain stays as it was.
  MapCell& Put(int x, int y, int objectClass, int32_t data, bool entrance = true, int subtype = -1) {
    MapCell& c = game->map.Cell(x, y, 0);
    c.objectClass = objectClass;
    c.data = data;
    c.subtype = static_cast<int16_t>(subtype);
    c.flags = static_cast<uint16_t>(entrance ? CELL_PASSABLE | CELL_ENTRANCE : CELL_PASSABLE);
    return c;
  }
  // Hero 3 belongs to player 0 and stands at (30, 30), away from the cells the tests describe, so
  // the hero affects only the notes and not the cell's own text.
  Hero& SelectedHero() {
    Hero& h = AddHero(3, 0, 30, 30);
    game->players[0].selectedHero = 3;
    return h;
  }
  // Both forms of the description of (x, y).
  std::pair<std::string, std::string> Texts(int x, int y) {
    // The viewer is built at each call, so a hero selected or a mark set since the last call
    // counts. Both forms share it and can differ only by their separators and the rows chosen for
    // them.
    CellViewer v = CurrentCellViewer();
    return {DescribeCell(*game, x, y, 0, v, ROLLOVER_SEPARATORS), DescribeCell(*game, x, y, 0, v, CELL_INFO_SEPARATORS)};
  }

  // generalText points at this vector's data. A test may replace an entry in place, but resizing
  // the vector would leave the global pointer dangling.
  std::vector<const char*> general_;
  std::vector<const char*> sizeWords_, prices_;

 private:
  const char* const* savedGeneral_ = nullptr;
  int savedGeneralCount_ = 0;
  std::vector<const char*> savedObjects_, savedColours_, savedMines_, savedResources_, savedTerrains_;
  // Owners of the generated names; the global tables hold bare pointers into these strings.
  std::vector<std::string> objects_, colours_, mines_, resources_, terrains_;
  const char* const* savedArrays_[2] = {};
  std::array<std::string, EXTRA_INFO_TEXT_COUNT> savedExtra_;
  CreatureTraits savedCreature_;
};

// The kind's line depends on the player's mark for that kind, the yes or no on the selected hero's
// flags. The last case shows they are independent: kind 3 is unmarked, yet the hero's flag still
// gives "[yes]".
TEST_F(CellText, KindObjectsUnderBothSeparatorSets) {
  struct Case {
    const char* what;
    int objectClass;
    int kind;
    bool kindVisited, hero;
    uint32_t heroFlags;
    std::string rollover, info;
  } cases[] = {
      {"not visited, no hero", 11, 0, false, false, 0, "obj11", "obj11"},
      {"kind visited, hero without the mark", 11, 0, true, true, 0, "obj11 kind0 [no]", "obj11\nkind0\n\n[no]"},
      {"hero with the mark", 11, 0, true, true, 0x4, "obj11 kind0 [yes]", "obj11\nkind0\n\n[yes]"},
      {"a row without a hero mark", 35, 14, true, true, 0, "obj35 kind14", "obj35\nkind14"},
      {"the altar: the 29th kind", 2, 28, true, false, 0, "obj2 kind28", "obj2\nkind28"},
      {"any of the chance well's flags", 30, 3, false, true, 0x20, "obj30 [yes]", "obj30\n\n[yes]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Marks and selection are cleared for each case, since a hero left selected by an earlier one
    // would add a note to the next.
    game->kindVisitedBy.fill(0);
    game->players[0].selectedHero = 255;
    // The value is a set of player bits; 1 is player 0, the viewer.
    if (c.kindVisited) game->kindVisitedBy[c.kind] = 1;
    if (c.hero) SelectedHero().heroFlags = c.heroFlags;
    Put(5, 5, c.objectClass, 0);
    EXPECT_EQ(Texts(5, 5), std::make_pair(c.rollover, c.info));
  }
}

// Goes through all 256 class numbers and skips those without a kind, which give a negative number.
TEST_F(CellText, EveryKindReadsItsOwnLineAndNoneLiesOutsideTheTable) {
  int kinds = 0;
  for (int cls = 0; cls < 256; ++cls) {
    int kind = VisitedKindOfClass(cls);
    if (kind < 0) continue;
    ++kinds;
    EXPECT_LT(kind, VISITED_KIND_COUNT) << cls;
    // With a single kind marked, a class that looked up another kind's mark would get no line and
    // fail here.
    game->kindVisitedBy.fill(0);
    game->kindVisitedBy[kind] = 1;
    Put(5, 5, cls, cls == 30 ? 0x20 : 0);  // the chance well's note follows its own visitor bits
    EXPECT_NE(DescribeCell(*game, 5, 5, 0, CurrentCellViewer(), ROLLOVER_SEPARATORS).find("kind" + std::to_string(kind)),
              std::string::npos)
        << "class " << cls;
  }
  EXPECT_EQ(kinds, VISITED_KIND_COUNT) << "each of the 29 kinds has its object";
  // The kind is the index into the texts, so both tables must have the same length.
  EXPECT_EQ(VISITED_KIND_COUNT, EXTRA_INFO_TEXT_COUNT);
}

// Each column of row 1 holds one object. For mines, dwellings and seer huts the cell's data is the
// index of a record, so those lists are filled along with the cells.
TEST_F(CellText, MinesBanksDwellingsSeersAndShrines) {
  game->mines.resize(2);
  game->mines[0] = Mine{};
  game->mines[0].kind = 2;
  // The guarded flag replaces the name by kind: this mine has kind 2 but is described as "mine7",
  // and its guards are told in place of an owner.
  game->mines[0].guarded = 1;
  game->mines[0].guardType = 70;
  game->mines[0].guardCount = 12;
  game->mines[1] = Mine{};
  game->mines[1].kind = 5;
  game->mines[1].owner = 0;
  Put(1, 1, 53, 0);
  Put(2, 1, 53, 1);
  // Banks: visited by player 0 (data bit 5), the bank's record in bits 13-24.
  game->creatureBanks.resize(1);
  // Two stacks of one creature count together: 6 + 6 = 12 falls in 10-19 and gives "a pack of",
  // while a single stack of 6 would give "a few". A type of -1 is an empty slot.
  game->creatureBanks[0].guards.types = {5, 5, -1, -1, -1, -1, -1};
  game->creatureBanks[0].guards.counts = {6, 6, 0, 0, 0, 0, 0};
  Put(3, 1, 16, 0x20, true, 1);
  // Bit 25 marks the bank as cleared, so "[yes]" is told and no guards. With the subtype left at
  // -1, class 24 takes its name from bank entry 8.
  Put(4, 1, 24, 0x20 | (1 << 25));
  Put(5, 1, 16, 0, true, 1);
  game->dwellings.resize(1);
  game->dwellings[0].owner = 1;
  // The subtype, 4, picks the dwelling's name, while data 0 picks the record that holds its owner.
  Put(6, 1, 17, 0, true, 4);
  game->map.seerHuts.resize(1);
  game->map.seerHuts[0].seerName = 7;
  game->map.seerHuts[0].visitedBy = 1;
  game->map.seerHuts[0].questGivenTo = 1;
  game->map.seerHuts[0].wantedArtifact = 9;
  Put(7, 1, 83, 0);
  Hero& hero = SelectedHero();
  hero.inBook[12] = 1;
  hero.skillLevel[4] = 1;
  // Bit 5 says player 0 was here, and the spell's number starts at bit 13: 12 << 13 is 98304, and
  // shifting it back gives 12. The hero has spell 12 in the book, hence "[knows]".
  Put(8, 1, 88, 0x20 | (12 << 13));
  game->kindVisitedBy[20] = 1;
  Put(9, 1, 89, 0);
  Put(10, 1, 113, 0x20 | (4 << 13));
  Put(11, 1, 102, 0x20 | (1 << 13));
  struct Case {
    int x;
    std::string rollover, info;
  } cases[] = {
      {1, "mine7 - guarded by a pack of trolls", "mine7\n\nguarded by a pack of trolls"},
      {2, "mine5 - colour0 - (res5)", "mine5\n\ncolour0\n\n(res5)"},
      {3, "bank1 (guarded by a pack of pikemen)", "bank1\n(guarded by a pack of pikemen)"},
      {4, "ruin [yes]", "ruin\n\n[yes]"},  // cleared
      {5, "bank1 [no]", "bank1\n[no]"},    // not seen
      {6, "camp - colour1", "camp\n\ncolour1"},
      {7, "Seer Ayla [no]", "Seer Ayla\n\nwants Sword"},
      {8, "obj88 spell Bless [knows]", "obj88\nspell Bless\n\n[knows]"},
      {9, "obj89 kind20", "obj89\nkind20"},
      {10, "obj113 skill Logistics [has]", "obj113\nskill Logistics\n\n[has]"},
      {11, "obj102 2000 gold [no]", "obj102\n2000 gold\n\n[no]"},
  };
  // The seer's quest follows its name in both forms.
  cases[6].rollover = "Seer Ayla wants Sword";
  for (const Case& c : cases) EXPECT_EQ(Texts(c.x, 1), std::make_pair(c.rollover, c.info)) << c.x;
}

TEST_F(CellText, IdsOutsideTheirTablesGiveEmptyNames) {
  Hero& hero = SelectedHero();
  (void)hero;
  // The first two columns sit on either side of the table's end: 122 gives an empty name after the
  // size word, 121 is the last valid creature.
  Put(1, 2, 54, 15, true, NUM_CREATURES);   // creature 122: past the last creature
  Put(2, 2, 54, 15, true, NUM_CREATURES - 1);
  Put(3, 2, 88, 0x20 | (0x3FF << 13));        // spell -1
  Put(4, 2, 113, 0x20 | (99 << 13));          // skill 99
  Put(5, 2, 83, 40);                          // no such hut
  Put(6, 2, 53, 7);                           // no such mine
  Put(7, 2, 102, 0x20 | (5 << 13));           // no such price
  Put(8, 2, 98, 3);                           // no such town
  // A resource's name is the whole description, so an unknown one leaves an empty text.
  Put(9, 2, 79, 0, true, 40);                 // no such resource
  // The list holds one hut, so index 40 in column 5 lies beyond it, while column 10 reads a real
  // hut whose artifact number is out of range.
  game->map.seerHuts.resize(1);
  game->map.seerHuts[0].questGivenTo = 1;
  game->map.seerHuts[0].wantedArtifact = 300;
  Put(10, 2, 83, 0);
  game->mines.resize(1);
  game->mines[0].guardType = 122;
  game->mines[0].guardCount = 12;
  game->mines[0].kind = 1;
  Put(11, 2, 53, 0);
  const char* expected[] = {"a pack of ", "a pack of catapults", "obj88 spell  [no]", "obj113 skill ",
                            "obj83", "obj53", "obj102  [no]", "obj98", "", "obj83 wants ",
                            "mine1 - guarded by a pack of "};
  // After a spell outside the table the text ends with the empty name; no note on whether the hero
  // knows it follows.
  expected[2] = "obj88 spell ";
  for (int x = 1; x <= 11; ++x)
    EXPECT_EQ(DescribeCell(*game, x, 2, 0, CurrentCellViewer(), ROLLOVER_SEPARATORS), expected[x - 1]) << x;
}

TEST_F(CellText, NamesFromTheMapAreNeverFormats) {
  Hero& hero = AddHero(4, 1, 12, 12);
  // The doubled signs leave the name "%n%s%s%n". Used as a format it would read arguments that
  // were not passed, and %n would write through one.
  std::snprintf(hero.name, sizeof hero.name, "%%n%%s%%s%%n");
  Hero& long_ = AddHero(5, 1, 13, 12);
  // The name fills its array to the last byte, so a reader must stop at HERO_NAME_SIZE instead of
  // looking for a zero.
  std::memset(long_.name, 'x', sizeof long_.name);  // no terminating zero
  game->towns.resize(1);
  std::memset(game->towns[0].townName, 'y', sizeof game->towns[0].townName);
  Put(14, 12, 98, 0);
  // The second placeholder is not a %s, so the text does not fit two strings and comes back
  // unfilled.
  general_[16] = "%s the %d";  // a damaged table: used as it stands
  EXPECT_EQ(Texts(12, 12).first, "%s the %d");
  general_[16] = "%s the %s";
  EXPECT_EQ(Texts(12, 12).first, "%n%s%s%n the Knight");
  EXPECT_EQ(Texts(13, 12).first, std::string(HERO_NAME_SIZE, 'x') + " the Knight");
  // One character more than the name is compared: the comma right after it shows that reading
  // stopped at the array's end.
  EXPECT_EQ(Texts(14, 12).first.substr(0, TOWN_NAME_SIZE + 1), std::string(TOWN_NAME_SIZE, 'y') + ",");
}

TEST_F(CellText, TheCellInformationsOwnRows) {
  game->map.Cell(1, 3, 0).terrain = 3;
  game->map.Cell(2, 3, 0).terrain = 8;
  // Bare ground has no rollover text. The information names the terrain and adds the digging line
  // on terrain 3 but not on terrain 8.
  EXPECT_EQ(Texts(1, 3), std::make_pair(std::string(""), std::string("terrain3\nDig here")));
  EXPECT_EQ(Texts(2, 3).second, "terrain8");
  // A monster, a garrison and a town have quick views: the information names them only.
  Put(3, 3, 54, 15, true, 70);
  EXPECT_EQ(Texts(3, 3), std::make_pair(std::string("a pack of trolls"), std::string("obj54")));
  // A store tells the player who took from it, the shelter after a single space.
  SelectedHero();
  // The cell's data, 2, is the store's number and picks bit 2 of this player's marks for class 39.
  game->players[0].visitedMarks[3] = 1 << 2;
  Put(4, 3, 39, 2);
  EXPECT_EQ(Texts(4, 3), std::make_pair(std::string("obj39 [yes]"), std::string("obj39 [yes]")));
  game->players[0].visitedMarks[0] = 0;
  Put(5, 3, 55, 0);
  EXPECT_EQ(Texts(5, 3), std::make_pair(std::string("obj55 [no]"), std::string("obj55\n\n[no]")));
  // A mill's store is told in the information only to a player who has been there.
  Put(6, 3, 109, 2);
  EXPECT_EQ(Texts(6, 3), std::make_pair(std::string("obj109 [no]"), std::string("obj109")));
  // Sets player 0's visitor bit and leaves the low bits, which held 2 before, at zero; the note
  // turns to "[yes]".
  Put(6, 3, 109, 0x20);
  EXPECT_EQ(Texts(6, 3).second, "obj109\n\n[yes]");
}

TEST_F(CellText, OffMapUnexploredAndTheLiftedHero) {
  EXPECT_EQ(adv.CellInfoText(0, 0, 0), "terrain2\nDig here");
  // The arguments are view columns and rows, not map positions: with the view at -3, column 1 is
  // map column -2.
  adv.viewX = -3;
  EXPECT_EQ(adv.CellInfoText(1, 0, 0), "Off the map");
  adv.viewX = 0;
  // Visibility is a set of player bits, so 2 is player 1. The object on the cell must stay hidden
  // from player 0.
  game->map.Visibility(4, 4, 0) = 2;  // explored by player 1 only
  Put(4, 4, 11, 0);
  EXPECT_EQ(adv.CellInfoText(4, 4, 0), "Unexplored");

  // A hero standing on a mine's entrance: the mine is described, the hero is back after.
  game->mines.resize(1);
  game->mines[0].kind = 3;
  int t = AddTemplate(53, 2, 1);
  AddObject(t, 8, 6, 1, 0);
  Hero& hero = AddHero(6, 1, 8, 6);
  EXPECT_EQ(adv.CellInfoText(8, 6, 0), "mine3");
  // The mine also covers the column left of its entrance, where no hero stands, and has to give
  // the same text there.
  EXPECT_EQ(adv.CellInfoText(7, 6, 0), "mine3");
  // Class 34 is what the hero puts on the cell; finding it again shows that the lift was undone.
  EXPECT_EQ(game->map.Cell(8, 6, 0).objectClass, 34);
  EXPECT_TRUE(hero.placement.placed);
  // A hero on open ground is described as a hero.
  AddHero(7, 1, 12, 6);
  EXPECT_EQ(adv.CellInfoText(12, 6, 0), std::string(game->heroes[7].name) + " the Knight");

  // The lifted selected hero at the view centre is described on its cell, then lifted again.
  Hero& selected = AddHero(3, 0, 9, 8);
  game->players[0].selectedHero = 3;
  adv.SelectHero(3, true, true, false);
  // If the hero were still on the map, the checks below would only repeat the ordinary case, so
  // the test stops here.
  ASSERT_TRUE(adv.selectedHeroLifted);
  // Puts the hero's cell at the view centre: the view's corner plus CENTRE_COLUMN gives the hero's
  // own column, 9.
  adv.viewX = selected.placement.x - AdvManager::CENTRE_COLUMN;
  adv.viewY = selected.placement.y - AdvManager::CENTRE_ROW;
  EXPECT_EQ(adv.CellInfoText(AdvManager::CENTRE_COLUMN, AdvManager::CENTRE_ROW, 0),
            std::string(selected.name) + " the Knight");
  EXPECT_FALSE(selected.placement.placed);
}

// The popup starts at the cell's corner, 32 pixels a cell, and is pushed back inside 8 to 600
// across and 8 to 552 down. Column 18 is 576, but a width of 200 allows at most 400; row 16 is
// 512, but a height of 100 allows at most 452.
TEST_F(CellText, ThePopupStaysOverTheMapView) {
  struct Case {
    int column, row, width, height, x, y;
  } cases[] = {
      {0, 0, 200, 80, 8, 8},       {5, 4, 200, 80, 160, 128},   {18, 4, 200, 80, 400, 128},
      {16, 16, 100, 100, 500, 452}, {9, 8, 256, 120, 288, 256},
  };
  for (const Case& c : cases) {
    // No expected position is 0, so a coordinate that was not written fails the check.
    int x = 0, y = 0;
    AdvManager::PlaceCellInfo(c.column, c.row, c.width, c.height, x, y);
    EXPECT_EQ(x, c.x) << c.column << "," << c.row;
    EXPECT_EQ(y, c.y) << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace advtest
