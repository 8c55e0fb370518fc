// Map files: every generated map loads; the demo map matches its checksum and is written the
// same every time; cells, templates, masks and the class data of every object class come out
// as the map says; damaged maps are refused and leave the game as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GameMaps.h"
#include "MapTestFolder.h"
#include "engine/core/Checksum.h"
#include "engine/core/Random.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/MapFile.h"

using namespace datagen;
using namespace datagen::mapdata;

namespace {

// Loads maps into a new Game for each fixture test and compares the cells, records and header that
// result with what the map definitions say. A map comes in by two routes: by name through the map
// folder, or from a definition in memory that a test has first altered and then turned into bytes.
// Both leave the loader's reason in one error string. Most checks then look up an object by class
// number and read its data word, either as an index into a record table or as packed bit fields.
// Refused loads are also checked for having changed nothing.
class MapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapTestFolder::Get();
    g = std::make_unique<Game>();
    // The global only borrows the Game; the fixture owns it through g.
    game = g.get();
  }
  // Runs before the fixture's members are destroyed, so the global never points at a Game that is
  // gone.
  void TearDown() override { game = nullptr; }

  // Returns the loader's own result, 0 for a loaded map and -1 for a refused one. The error is
  // emptied first so that text from an earlier load can't be taken for this one's.
  int Load(const std::string& name) {
    error.clear();
    return g->LoadMapFile(name, &error);
  }
  // Skips the map folder: the definition becomes plain bytes that go straight to the loader, with
  // the definition's name passed beside them.
  int LoadDef(const MapFileDef& def) {
    error.clear();
    MapBytes bytes = WriteMapBytes(def);
    return g->LoadMapFromBytes(bytes, def.name, &error);
  }
  // The first object of a class and its entrance cell.
  const MapObject* Find(int cls, int nth = 0) {
    // The decrement sits behind the class test, so nth counts only objects of that class. With
    // Find(53, 1) the first match turns 1 into 0 and the second is returned.
    for (const MapObject& o : g->map.objects)
      if (g->map.templates[o.templateIndex].objectClass == cls && nth-- == 0) return &o;
    // Many callers use the result without a test, so the map they load must hold enough objects of
    // the class.
    return nullptr;
  }
  const MapCell& Entrance(const MapObject& o) {
    int x, y;
    g->map.GetEntrance(o, x, y);
    return g->map.Cell(x, y, o.level);
  }

  std::unique_ptr<Game> g;
  std::string error;
};

// The shift is done unsigned so that a set bit 31 doesn't spread: Bits of a negative word at 31, 1
// gives 1, not -1. The count must stay below 32, since shifting 1u by 32 is undefined.
int32_t Bits(int32_t word, int first, int count) {
  return static_cast<int32_t>((static_cast<uint32_t>(word) >> first) & ((1u << count) - 1));
}

TEST_F(MapFileTest, DemoMapIsWrittenTheSameEveryTimeAndMatchesItsChecksum) {
  auto first = MakeGameMaps();
  auto second = MakeGameMaps();
  EXPECT_EQ(first, second);
  const MapBytes& demo = first.at(DEMO_MAP_NAME);
  // Ties the generated bytes to a constant, so any deliberate change to the demo map needs a new
  // DEMO_MAP_CRC32 as well.
  EXPECT_EQ(Crc32OfBuffer(demo.data(), demo.size()), DEMO_MAP_CRC32);
  // The gzip header carries no time stamp.
  ASSERT_GT(demo.size(), 10u);
  // Bytes 4 to 7 hold gzip's modification time, and their OR is 0 only when all four are 0. A real
  // time there would change the checksum from run to run.
  EXPECT_EQ(demo[4] | demo[5] | demo[6] | demo[7], 0);
}

TEST_F(MapFileTest, EveryGeneratedMapLoads) {
  for (const auto& [name, bytes] : MakeGameMaps()) {
    EXPECT_EQ(Load(name), 0) << name << ": " << error;
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(MapTestFolder::Boxes().empty()) << name << ": " << MapTestFolder::Boxes().front();
  }
  // The loop leaves whichever map came last in g, so the demo map is loaded again before its
  // numbers are checked.
  ASSERT_EQ(Load(DEMO_MAP_NAME), 0) << error;
  EXPECT_EQ(g->scenarioHeader.size, 40);
  // Two levels of 40 by 40 cells lie in one array, 3200 in all.
  EXPECT_EQ(g->map.cells.size(), 40u * 40u * 2u);
  EXPECT_EQ(g->scenarioHeader.playableCount, 4);
  EXPECT_EQ(g->scenarioHeader.humanCapableCount, 2);
  EXPECT_EQ(g->mapTownDefinitions.size(), 7u);
  EXPECT_EQ(g->rumours.size(), 3u);
  EXPECT_EQ(g->map.timedEvents.size(), 2u);
  EXPECT_EQ(g->map.townEvents.size(), 1u);
  EXPECT_EQ(mapWidth, 40);
}

// Works on the definitions alone, without a Game. A water tile counts as coast when any neighbour,
// diagonals included, isn't water; sprites below 20 are the coast pieces. Comparing the two truth
// values catches both a missing coast piece and one placed in open water.
TEST(GeneratedMaps, WaterUsesCoastPiecesExactlyWhereItMeetsLand) {
  std::vector<datagen::MapFileDef> maps = {datagen::MakeDemoMap(), datagen::MakeObjectsTestMap(),
                                           datagen::MakeUndergroundTestMap()};
  for (datagen::MapFileDef& m : maps)
    for (int level = 0; level < (m.underground ? 2 : 1); ++level)
      for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x) {
          const datagen::MapTile& t = m.Tile(x, y, level);
          if (t.terrain != 8) continue;
          bool coast = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              int nx = x + dx, ny = y + dy;
              // Neighbours off the map are skipped before Tile is called, so the map's edge alone
              // doesn't make a coast. The tile itself is visited too, but being water it adds
              // nothing.
              if (nx >= 0 && ny >= 0 && nx < m.size && ny < m.size) coast |= m.Tile(nx, ny, level).terrain != 8;
            }
          EXPECT_EQ(t.terrainSprite < 20, coast) << m.name << " " << x << "," << y << "," << level;
        }
}

TEST_F(MapFileTest, TilesSetTheCellFlagsByTerrain) {
  ASSERT_EQ(Load("t-objects.y7m"), 0) << error;
  const MapCell& shore = g->map.Cell(24, 13, 0);  // water, terrain sprite 5
  // Comparing with the full mask demands all three flags; a plain truth test would pass with just
  // one. Blocked by the map and passable can therefore be set on the same cell.
  EXPECT_EQ(shore.flags & (CELL_MAP_BLOCKED | CELL_ANIMATED | CELL_PASSABLE),
            CELL_MAP_BLOCKED | CELL_ANIMATED | CELL_PASSABLE);
  const MapCell& open = g->map.Cell(26, 14, 0);  // water, sprite 21
  EXPECT_FALSE(open.flags & CELL_MAP_BLOCKED);
  const MapCell& rock = g->map.Cell(28, 2, 0);
  EXPECT_TRUE(rock.flags & CELL_BLOCKED);
  EXPECT_FALSE(rock.flags & CELL_PASSABLE);
  // Level 1 follows level 0 directly.
  EXPECT_EQ(g->map.Cell(5, 5, 1).terrain, 2);
  // This load replaces the map, so the cell references taken above must not be read after it.
  ASSERT_EQ(Load(DEMO_MAP_NAME), 0) << error;
  const MapCell& blocked = g->map.Cell(3, 18, 0);  // tile flag bit 6
  EXPECT_EQ(blocked.objectClass, 3);
  EXPECT_TRUE(blocked.flags & CELL_MAP_BLOCKED);
  EXPECT_EQ(g->map.Cell(3, 25, 0).flags & CELL_ANIMATED, CELL_ANIMATED);  // a river
}

TEST_F(MapFileTest, TemplatesTakeTheirFootprintFromTheMaskEntry) {
  ASSERT_EQ(Load("t-objects.y7m"), 0) << error;
  for (const ObjectTemplate& t : g->map.templates) {
    // Expected widths are known for three classes only: 4 for 98 and 77, 3 for 119. A 0 means the
    // width isn't checked.
    int w = t.objectClass == 98 || t.objectClass == 77 ? 4 : t.objectClass == 119 ? 3 : 0;
    if (w) {
      EXPECT_EQ(t.width, w) << t.spriteName;
    }
    // No mask bit may lie outside the template's own width and height.
    EXPECT_EQ(t.masks[0] & ~FootprintMask(t.width, t.height), 0u) << t.spriteName;
    // Sprites run parallel to the templates, and the pointer difference gives the index. This
    // works only because the loop takes t by reference; a copy would have an unrelated address.
    EXPECT_NE(g->map.sprites[&t - g->map.templates.data()], nullptr) << t.spriteName;
  }
  const MapObject* town = Find(98);
  ASSERT_NE(town, nullptr);
  // The town's gate is one left of its anchor; the top row is open.
  const MapCell& gate = g->map.Cell(town->x - 1, town->y, 0);
  EXPECT_EQ(gate.objectClass, 98);
  EXPECT_TRUE(gate.flags & CELL_ENTRANCE);
  EXPECT_TRUE(g->map.Cell(town->x, town->y, 0).flags & CELL_BLOCKED);
  EXPECT_TRUE(g->map.Cell(town->x, town->y - 2, 0).flags & CELL_PASSABLE);
}

TEST_F(MapFileTest, ClassDataOfEveryObjectClass) {
  ASSERT_EQ(Load("t-objects.y7m"), 0) << error;
  const GameMap& m = g->map;
  // Guarded artifact: a guard record with its army.
  const MapObject* art = Find(5);
  // Bit 31 tells that a guard record exists, and bits 19 to 30 are its index. The flag must be
  // checked first, because index 0 is a valid record.
  ASSERT_TRUE(art && Bits(art->data, 31, 1));
  const GuardRecord& guard = m.guardRecords[Bits(art->data, 19, 12)];
  EXPECT_EQ(guard.message, "guarded");
  EXPECT_EQ(guard.guards.types[0], 1);
  EXPECT_EQ(guard.guards.counts[0], 5);
  EXPECT_EQ(Find(65)->data, 0);
  EXPECT_EQ(Bits(Find(93)->data, 0, 8), 7);
  EXPECT_EQ(Bits(Find(79)->data, 0, 19), 9);
  EXPECT_EQ(m.guardRecords[Bits(Find(76)->data, 19, 12)].message, "ore");
  // Pandora's box and the event.
  const RewardRecord& box = m.rewardRecords[Bits(Find(6)->data, 0, 10)];
  EXPECT_EQ(box.experience, 500);
  EXPECT_EQ(box.spellPoints, -5);
  EXPECT_EQ(box.luck, -1);
  EXPECT_EQ(box.resources[6], 7);
  EXPECT_EQ(box.skills.size(), 1u);
  EXPECT_EQ(box.artifacts, (std::vector<int32_t>{9, 10}));
  EXPECT_EQ(box.creatures.types[1], 22);
  EXPECT_EQ(box.guards.counts[0], 3);
  const MapObject* ev = Find(26);
  const MapCell& evCell = m.Cell(ev->x, ev->y, ev->level);
  EXPECT_EQ(evCell.objectClass, 26);
  // An event takes over the cell's class and data but adds nothing to draw.
  EXPECT_TRUE(evCell.drawEntries.empty());
  EXPECT_EQ(Bits(evCell.data, 10, 8), 0x05);
  // The value 2 is binary 10: bit 18, for computers, is clear, and bit 19, for removal, is set.
  EXPECT_EQ(Bits(evCell.data, 18, 2), 2);  // not for computers, removed after the visit
  // Monsters: count, disposition, message, the two flags.
  const MapObject* mon = Find(54);
  // Count, disposition, flags and message index share one word, from the low bits up. Here the
  // first three give 4 + (10 << 12) + (1 << 17) = 172036, and the message index is added from bit
  // 19.
  EXPECT_EQ(Bits(mon->data, 0, 12), 4);
  EXPECT_EQ(Bits(mon->data, 12, 5), 10);
  EXPECT_EQ(Bits(mon->data, 17, 2), 1);
  EXPECT_EQ(m.monsterMessages[Bits(mon->data, 19, 12)].artifact, 11);
  EXPECT_EQ(Bits(Find(71)->data, 12, 5), 28);
  // Signs, dwellings, garrison, mines.
  EXPECT_EQ(g->signs[Find(59)->data].hasMessage, 1);
  EXPECT_EQ(g->signs[Find(91)->data].hasMessage, 0);
  const Dwelling& d17 = g->dwellings[Find(17)->data];
  EXPECT_EQ(d17.owner, 1);
  EXPECT_EQ(d17.objectClass, 17);
  EXPECT_EQ(g->dwellings[Find(20)->data].owner, -1);
  int ex, ey;
  m.GetEntrance(*Find(17), ex, ey);
  // The dwelling record keeps the entrance cell, not the object's anchor.
  EXPECT_EQ(d17.x, ex);
  EXPECT_EQ(d17.y, ey);
  const ::Garrison& gar = g->garrisons[Find(33)->data];
  EXPECT_EQ(gar.owner, 1);
  EXPECT_EQ(gar.army.types[0], 5);
  EXPECT_EQ(gar.army.counts[0], 7);
  EXPECT_EQ(g->mines[Find(42)->data].kind, 100);
  EXPECT_EQ(g->mines[Find(53)->data].owner, 0);
  // An abandoned mine has the same class as an ordinary one, so it is found by its place in the
  // map's object order.
  const Mine& abandoned = g->mines[Find(53, 1)->data];
  EXPECT_EQ(abandoned.kind, 6);
  EXPECT_EQ(abandoned.guarded, 1);
  EXPECT_EQ(abandoned.owner, -1);
  // Shipyards: the boat cell on the water, none when all around is land.
  const MapObject* yard = Find(87);
  // The low byte is followed by the boat cell's two coordinates, one byte each: 1 + (24 << 8) +
  // (16 << 16) = 1054721.
  EXPECT_EQ(Bits(yard->data, 0, 8), 1);
  EXPECT_EQ(Bits(yard->data, 8, 8), 24);
  EXPECT_EQ(Bits(yard->data, 16, 8), 16);
  // Reads both coordinate bytes at once; 255 in each means there is no boat cell.
  EXPECT_EQ(Bits(Find(87, 1)->data, 8, 16), 0xFFFF);
  EXPECT_EQ(Bits(Find(87, 1)->data, 0, 8), 255);
  // A boat stands on its cell.
  const MapObject* boat = Find(8);
  EXPECT_EQ(m.Cell(boat->x, boat->y, 0).objectClass, 8);
  EXPECT_EQ(g->boats.at(boat->data).present, 1);
  // Mystery shrines of the three kinds, seer huts, spell shrines, the grail.
  EXPECT_EQ(Bits(Find(81)->data, 6, 7), 9);
  EXPECT_EQ(Bits(Find(81, 1)->data, 13, 10), 30);
  EXPECT_EQ(Bits(Find(81, 2)->data, 3, 3), 2);
  // All nine bits set is what -1 becomes in a nine-bit field. The 1023 further down is the same
  // for ten bits.
  EXPECT_EQ(Bits(Find(81, 2)->data, 23, 9), 0x1FF);
  // The opened mapdata namespace has a SeerHut of its own, which builds class data, so the leading
  // :: is needed to name the game's record.
  const ::SeerHut& seer = m.seerHuts[Find(83)->data];
  EXPECT_EQ(seer.wantedArtifact, 30);
  EXPECT_EQ(seer.rewardValue2, 12);
  EXPECT_EQ(seer.done, 0);
  // Artifact 30 is the one this hut asks for, and loading the map bans it.
  EXPECT_EQ(g->artifactBanned[30], 1);
  EXPECT_EQ(m.seerHuts[Find(83, 1)->data].done, 1);
  EXPECT_EQ(Bits(Find(88)->data, 13, 10), 2);
  EXPECT_EQ(Bits(Find(89)->data, 13, 10), 1023);
  EXPECT_EQ(g->grailRadius, 0);
  EXPECT_EQ(g->grailX, Find(36)->x);
  // Heroes: names cut to 12, the prisoner held in its object, random heroes without a name.
  const MapHeroSettings& hero = g->mapHeroSettings[3];
  // The string compare reads up to the terminator, so it also shows that a name cut at 12
  // characters is still terminated. The town name below is cut at the same length.
  EXPECT_STREQ(hero.name, "Longername T");
  EXPECT_EQ(hero.portrait, 9);
  EXPECT_EQ(hero.skillCount, 2);
  EXPECT_EQ(hero.armyTypes[0], 3);
  EXPECT_EQ(hero.worn[2], 15);
  EXPECT_EQ(hero.backpackCount, 2);
  EXPECT_EQ(hero.patrolRadius, 3);
  EXPECT_EQ(g->heroPool[3], 0);
  EXPECT_EQ(g->heroPool[120], HERO_POOL_IN_OBJECT);
  int randomId = Find(70)->data;
  // The id is read from the object, not fixed by the test, and it must be checked before it serves
  // as an index.
  ASSERT_GE(randomId, 0);
  EXPECT_EQ(g->mapHeroSettings[randomId].hasName, 0);
  EXPECT_EQ(g->mapHeroSettings[randomId].hasPortrait, 0);
  EXPECT_EQ(g->mapHeroSettings[randomId].owner, 1);
  // Towns and their events.
  const MapTownDefinition& town = g->mapTownDefinitions[Find(98)->data];
  EXPECT_STREQ(town.name, "A name of mo");
  EXPECT_EQ(town.builtBuildings[0], 0x80);
  // Spells are bits in 32-bit words: 69 = 2 * 32 + 5, so word 2, bit 5. The shift binds tighter
  // than the &.
  EXPECT_EQ(town.spells[2] >> 5 & 1, 1u);  // spell 69
  EXPECT_EQ(g->mapTownDefinitions[Find(77)->data].townType, 3);
  ASSERT_EQ(m.townEvents.size(), 1u);
  EXPECT_EQ(m.townEvents[0].townIndex, Find(98)->data);
  EXPECT_EQ(m.townEvents[0].event.firstDay, 4);
  EXPECT_EQ(m.townEvents[0].creatures[2], 3);
  EXPECT_EQ(m.timedEvents.at(0).firstDay, 3);
  // 5 is binary 101, which stands for players 0 and 2.
  EXPECT_EQ(m.timedEvents[0].playerMask, 5);
}

TEST_F(MapFileTest, HeaderOfEachConditionAndPlayerLayout) {
  for (int type = 0; type <= 10; ++type) {
    char name[16];
    // Two digits with a leading zero give t-vc00 to t-vc10, one file for each victory type.
    std::snprintf(name, sizeof name, "t-vc%02d.y7m", type);
    MapHeaderInfo info;
    ASSERT_EQ(ReadMapHeaderFromFile(name, info, &error), 0) << error;
    EXPECT_EQ(info.victory.type, type);
    // The test maps alternate this setting: odd types apply to the computer, even ones don't.
    EXPECT_EQ(info.victory.appliesToComputer, type % 2);
    EXPECT_EQ(info.header.humanOnlyCount, 1);
    EXPECT_EQ(info.header.team[5], 5);  // no teams: player i in team i
  }
  MapHeaderInfo info;
  ASSERT_EQ(ReadMapHeaderFromFile("t-vc02.y7m", info, &error), 0);
  EXPECT_EQ(info.victory.resource, 6);
  EXPECT_EQ(info.victory.amount, 50000);
  ASSERT_EQ(ReadMapHeaderFromFile("t-lc02.y7m", info, &error), 0);
  EXPECT_EQ(info.loss.dayLimit, 30);
  EXPECT_EQ(info.header.players[0].mainHero, -1);
  EXPECT_EQ(info.header.players[0].mainHeroPortrait, 255);
  // A map where only computers may play still counts one human-only slot.
  MapFileDef def = MakeUndergroundTestMap();
  def.players[0].human = 0;
  def.players[0].computer = 1;
  ASSERT_EQ(LoadDef(def), 0) << error;
  EXPECT_EQ(g->scenarioHeader.humanOnlyCount, 1);
  EXPECT_EQ(g->scenarioHeader.playableCount, 1);
  // An artifact victory bans its artifact; the hero mask reserves the heroes left out.
  def.victory = Victory(0, true, false, {44});
  // 0xFE clears only bit 0 of byte 1, which is hero 1 * 8 + 0 = 8. Hero 9, the next bit, stays
  // free.
  def.heroMask[1] = 0xFE;
  ASSERT_EQ(LoadDef(def), 0) << error;
  EXPECT_EQ(g->artifactBanned[44], 1);
  EXPECT_EQ(g->heroPool[8], HERO_POOL_RESERVED);
  EXPECT_EQ(g->heroPool[9], HERO_POOL_FREE);
}

TEST_F(MapFileTest, MissingMaskUsesTheDefaultAndReportsEachObject) {
  MapFileDef def = MakeUndergroundTestMap();
  int t = def.AddTemplate(MapTemplateDef{"nomask.def", 0, MaskCell(0, 0), 4, 0, 0});
  def.objects.push_back(MapObjectDef{1, 1, 0, t, {}});
  def.objects.push_back(MapObjectDef{1, 10, 0, t, {}});
  ASSERT_EQ(LoadDef(def), 0) << error;
  auto& boxes = MapTestFolder::Boxes();
  // One box reports the template and one more comes for each of the two objects that use it. The
  // count is asserted because the lines below index the list.
  ASSERT_EQ(boxes.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(boxes[0].rfind("Error!: Could not load mask file for nomask.def!", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[1].find("x: 1 y: 1 z: 0"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("x: 1 y: 10 z: 0"), std::string::npos) << boxes[2];
  EXPECT_EQ(g->map.templates[t].width, 1);
}

// Damaged maps are refused with a reason, and the game keeps the map it had.
TEST_F(MapFileTest, DamagedMapsAreRefusedAndChangeNothing) {
  // Each case spoils a new copy of a good definition in one way. The reason is looked for inside
  // the error text, so rewording a loader message breaks its case here.
  struct Case {
    const char* name;
    std::function<void(MapFileDef&)> damage;
    const char* reason;
  };
  // Starts from a hero meant to be valid, owner 0 and id 7, and lets the change spoil it. The
  // inner function captures the change by value because it is called from the table long after
  // heroWith has returned.
  auto heroWith = [](std::function<void(HeroDef&)> change) {
    return [change](MapFileDef& m) {
      HeroDef h;
      h.owner = 0;
      h.heroId = 7;
      change(h);
      m.objects.push_back(MapObjectDef{2, 10, 0, m.AddTemplate(MapTemplateDef{"avo034a.def", 0, MaskCell(0, 0), 34, 0, 0}), mapdata::Hero(h)});
    };
  };
  // Several cases treat the last object as a town, so the underground test map must keep its town
  // at the end.
  const Case cases[] = {
      {"version", [](MapFileDef& m) { m.version = 13; }, "version 13"},
      {"size 0", [](MapFileDef& m) { m.size = 0; }, "map size 0"},
      {"size 256", [](MapFileDef& m) { m.size = 256; }, "map size 256"},
      {"template index", [](MapFileDef& m) { m.objects[0].templateIndex = 99; }, "template index 99"},
      {"negative template index", [](MapFileDef& m) { m.objects[0].templateIndex = -1; }, "template index -1"},
      {"object off the map", [](MapFileDef& m) { m.objects[0].x = 40; }, "off the map"},
      {"short sprite name", [](MapFileDef& m) { m.templates[0].sprite = "ab"; }, "sprite name"},
      {"terrain", [](MapFileDef& m) { m.tiles[5].terrain = 10; }, "terrain 10"},
      {"town owner", [](MapFileDef& m) { m.objects.back().classData[0] = 9; }, "owner 9"},
      {"town without an entrance", [](MapFileDef& m) {
         // Works on a copy, because other objects may share the template and because adding one
         // may move the list.
         MapTemplateDef t = m.templates[m.objects.back().templateIndex];
         t.action = 0;
         m.objects.back().templateIndex = m.AddTemplate(t);
       }, "has no entrance"},
      {"victory type", [](MapFileDef& m) { m.victory = Victory(11, 0, 0, {}); }, "victory condition type 11"},
      {"victory artifact", [](MapFileDef& m) { m.victory = Victory(0, 0, 0, {200}); }, "victory artifact"},
      {"team", [](MapFileDef& m) { m.teamCount = 2; m.teams[3] = 9; }, "team 9"},
      {"main hero", [](MapFileDef& m) { m.players[2].mainHero = 200; }, "main hero 200"},
      {"hero skills", heroWith([](HeroDef& h) { h.skills = std::vector<std::pair<int, int>>(9, {1, 1}); }), "skill count 9"},
      {"hero backpack", heroWith([](HeroDef& h) { h.worn = std::array<uint8_t, 18>{}; h.backpack.assign(65, 1); }), "backpack count 65"},
      {"hero id", heroWith([](HeroDef& h) { h.heroId = 128; }), "hero 128"},
      {"hero army", heroWith([](HeroDef& h) { h.army = ArmyDef{{130, 1}}; }), "creature 130"},
      {"seer hut text variant", [](MapFileDef& m) {
         m.objects.push_back(MapObjectDef{2, 10, 0, m.AddTemplate(MapTemplateDef{"avx083a.def", 0, MaskCell(0, 0), 83, 3, 0}), mapdata::SeerHut(30, 1, 500)});
       }, "seer text variant 3"},
      {"abandoned mine", [](MapFileDef& m) {
         // A mask of 0 has no bit set, so there is no resource to choose for the mine.
         m.objects.push_back(MapObjectDef{2, 10, 0, m.AddTemplate(MapTemplateDef{"avo053h.def", 0, MaskCell(0, 0), 53, 7, 0}), AbandonedMine(0)});
       }, "resource mask 0"},
  };
  // A good map goes in first, so that the refused loads have something to damage. Its object count
  // and name are kept as copies to compare with.
  ASSERT_EQ(Load("t-objects.y7m"), 0) << error;
  const size_t objects = g->map.objects.size();
  const std::string scenario = g->scenarioHeader.name;
  for (const Case& c : cases) {
    MapFileDef def = MakeUndergroundTestMap();
    c.damage(def);
    // Taken just before the load: a refused map must not use up shared random numbers, or every
    // later draw would differ.
    uint32_t state = SharedRandomState();
    EXPECT_EQ(LoadDef(def), -1) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(g->map.objects.size(), objects) << c.name;
    EXPECT_EQ(g->scenarioHeader.name, scenario) << c.name;
    EXPECT_EQ(SharedRandomState(), state) << c.name;
  }
  // Cut short anywhere: in the header, the tiles, the templates, the objects, the events.
  MapBytes whole = WriteMapBytes(MakeObjectsTestMap());
  // The last cut removes a single byte, so even the final record's end has to be checked against
  // the data.
  for (size_t cut : {size_t{3}, size_t{60}, size_t{400}, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 1}) {
    MapBytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_EQ(g->LoadMapFromBytes(part, "cut", &error), -1) << cut;
    EXPECT_NE(error.find("data ends"), std::string::npos) << cut << ": " << error;
    EXPECT_EQ(g->map.objects.size(), objects);
  }
  // Bytes after the last record, zeros or not.
  for (uint8_t fill : {uint8_t{0}, uint8_t{0x5A}}) {
    // All records read correctly here, so only a check of what is left over can refuse the map,
    // and it must come before the game is changed.
    MapBytes longer = whole;
    longer.insert(longer.end(), 16, fill);
    EXPECT_EQ(g->LoadMapFromBytes(longer, "longer", &error), -1) << int{fill};
    EXPECT_NE(error.find("16 bytes after the last record"), std::string::npos) << error;
    EXPECT_EQ(g->map.objects.size(), objects);
  }
  // A damaged gzip stream, and a name that would leave the MAPS folder.
  MapBytes gz = WriteMapFile(MakeUndergroundTestMap());
  // The XOR flips four bits, so the byte changes whatever its value was.
  gz[gz.size() / 2] ^= 0x55;
  MapTestFolder::Get().WriteMap("broken.y7m", gz);
  EXPECT_EQ(Load("broken.y7m"), -1);
  // The path leaves the folder and comes back into it; it is refused all the same.
  EXPECT_EQ(Load("../MAPS/t-under.y7m"), -1);
  EXPECT_EQ(Load("missing.y7m"), -1);
  EXPECT_EQ(g->map.objects.size(), objects);
}

// Placement: layers and the choice of a cell's main object.
TEST_F(MapFileTest, PlacementOrdersLayersAndChoosesTheMainObject) {
  MapFileDef def = MakeUndergroundTestMap();
  // Objects refer to templates by index, so the two lists are emptied together.
  def.objects.clear();
  def.templates.clear();
  int deco = def.AddTemplate(MapTemplateDef{"avo118a.def", MaskCell(0, 0), 0, 118, 0, 0});    // open decoration
  // With an empty first mask the anchor cell blocks; the decoration above sets that cell's bit and
  // is open.
  int blocker = def.AddTemplate(MapTemplateDef{"avo118b.def", 0, 0, 118, 1, 0});            // blocks
  int flagged = def.AddTemplate(MapTemplateDef{"avo017a.def", 0, 0, 17, 0, 0});             // a dwelling
  int hole = def.AddTemplate(MapTemplateDef{"avo124a.def", MaskCell(0, 0), 0, 124, 0, 0});
  int overlay = def.AddTemplate(MapTemplateDef{"avo119a.def", 0, 0, 119, 0, 1});
  // The expected indices below follow from this order: 0, 1 and 2 share cell 2,2, 3 is the hole, 4
  // and 5 share 6,6, and 6 is the overlay.
  def.objects = {MapObjectDef{2, 2, 0, deco, {}},   MapObjectDef{2, 2, 0, flagged, Owned(255)},
                 MapObjectDef{2, 2, 0, blocker, {}}, MapObjectDef{4, 4, 0, hole, {}},
                 MapObjectDef{6, 6, 0, blocker, {}}, MapObjectDef{6, 6, 0, blocker, {}},
                 MapObjectDef{9, 9, 0, overlay, {}}};
  ASSERT_EQ(LoadDef(def), 0) << error;
  const MapCell& mixed = g->map.Cell(2, 2, 0);
  EXPECT_EQ(mixed.objectIndex, 1);  // the flaggable blocker, though another blocker is on top
  EXPECT_TRUE(mixed.flags & CELL_BLOCKED);
  EXPECT_FALSE(mixed.flags & CELL_PASSABLE);
  const MapCell& holeCell = g->map.Cell(4, 4, 0);
  // An object that doesn't block can still give the cell its class.
  EXPECT_EQ(holeCell.objectClass, 124);
  EXPECT_TRUE(holeCell.flags & CELL_PASSABLE);
  const MapCell& equal = g->map.Cell(6, 6, 0);
  ASSERT_EQ(equal.drawEntries.size(), 2u);
  EXPECT_EQ(equal.drawEntries.back().objectIndex, 5);  // placed later, drawn on top
  // Left uninitialised, and the loop below reads all 48 entries, so ComputeObjectLayers has to
  // write every one of them.
  uint8_t layers[48];
  GameMap::ComputeObjectLayers(g->map.templates[overlay], layers);
  for (uint8_t l : layers) EXPECT_EQ(l, 0);
  GameMap::ComputeObjectLayers(g->map.templates[blocker], layers);
  EXPECT_EQ(layers[0], 1);
}

}  // namespace
