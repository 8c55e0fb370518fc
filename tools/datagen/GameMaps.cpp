// The maps and the map-object sprites. Objects are placed by a small builder that looks for
// free land near a wished-for cell (spiralling outward), so each map keeps its objects apart
// and off water and rock; everything is fixed, so the maps are the same bytes on every run.
#include "GameMaps.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "DataSet.h"
#include "MapObjectArt.h"
#include "SpriteWriter.h"
#include "world/tables/MapSpriteNames.h"

namespace datagen {

namespace {

using namespace mapdata;

// Terrain types.
enum : uint8_t { DIRT = 0, SAND = 1, GRASS = 2, SNOW = 3, SWAMP = 4, ROUGH = 5, CAVE = 6, LAVA = 7, WATER = 8, ROCK = 9 };

struct Shape {
  int width = 1;
  int height = 1;
  uint64_t passability = 0;  // passable cells
  uint64_t action = MaskCell(0, 0);
};

Shape ShapeOf(int cls) {
  Shape s;
  switch (cls) {
    case 77: case 98:  // towns: 4 x 3, the top row open, the gate one left of the anchor
      s.width = 4;
      s.height = 3;
      s.passability = MaskCell(0, 2) | MaskCell(1, 2) | MaskCell(2, 2) | MaskCell(3, 2);
      s.action = MaskCell(1, 0);
      break;
    case 16: case 17: case 20: case 24: case 25: case 84: case 85: case 53: case 42:
      s.width = 2;
      s.height = 2;
      s.passability = MaskCell(0, 1) | MaskCell(1, 1);
      break;
    case 111: case 33:
      s.width = 2;
      break;
    case 26:  // an event: an open cell that acts
      s.passability = MaskCell(0, 0);
      break;
    case 118:  // a tree
      s.action = 0;
      break;
    case 119:  // a mountain
      s.width = 3;
      s.height = 2;
      s.action = 0;
      break;
    case 124:  // a hole: open
      s.passability = MaskCell(0, 0);
      s.action = 0;
      break;
    default:
      break;
  }
  return s;
}

std::string SpriteFor(int cls, int sub) {
  if (cls == 5) return ArtifactMapSprite(sub);
  if (cls == 54) return creatureMapSprites[sub];
  if (cls == 79) return resourceMapSprites[sub];
  if (cls == 77 || cls == 98) return townMapSprites[2][sub & 7];
  char name[16];
  std::snprintf(name, sizeof name, "avo%03d%c.def", cls, 'a' + sub % 26);
  return name;
}

struct Point {
  int x = -1, y = -1, level = 0;
};

class MapBuilder {
 public:
  MapBuilder(int size, bool underground) {
    map.size = size;
    map.underground = underground ? 1 : 0;
    map.FillTiles(GRASS, 20);  // frames from 20 are open ground; below 20, edge pieces
    used.assign(map.tiles.size(), 0);
  }

  void SetTerrain(int x, int y, int level, uint8_t terrain, uint8_t sprite = 0) {
    MapTile& t = map.Tile(x, y, level);
    t.terrain = terrain;
    t.terrainSprite = sprite;
    if (terrain == WATER || terrain == ROCK) Use(x, y, level);
  }

  // Keeps objects off a cell.
  void Reserve(int x, int y, int level) { Use(x, y, level); }

  // Puts the object with its anchor exactly here.
  Point Put(int cls, int sub, int x, int y, int level, MapBytes data) {
    Shape s = ShapeOf(cls);
    MapTemplateDef t;
    t.sprite = SpriteFor(cls, sub);
    t.passability = s.passability;
    t.action = s.action;
    t.objectClass = cls;
    t.subclass = sub;
    MapObjectDef o;
    o.x = static_cast<uint8_t>(x);
    o.y = static_cast<uint8_t>(y);
    o.level = static_cast<uint8_t>(level);
    o.templateIndex = map.AddTemplate(t);
    o.classData = std::move(data);
    map.objects.push_back(std::move(o));
    for (int i = -1; i <= s.width; ++i)
      for (int j = -1; j <= s.height; ++j) Use(x - i, y - j, level);
    // The entrance cell of a town is one left of the anchor.
    return Point{cls == 77 || cls == 98 ? x - 1 : x, y, level};
  }

  // Puts the object at the free place nearest (x, y).
  Point Place(int cls, int sub, int x, int y, int level, MapBytes data) {
    Shape s = ShapeOf(cls);
    for (int r = 0; r < map.size; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          int ax = x + dx, ay = y + dy;
          if (Fits(ax, ay, level, s)) return Put(cls, sub, ax, ay, level, std::move(data));
        }
    std::fprintf(stderr, "datagen: no room for object class %d near %d,%d\n", cls, x, y);
    return Point{};
  }

  MapFileDef map;

 private:
  void Use(int x, int y, int level) {
    if (x >= 0 && y >= 0 && x < map.size && y < map.size) used[static_cast<size_t>(x + map.size * (y + level * map.size))] = 1;
  }
  bool Free(int x, int y, int level) const {
    return x >= 1 && y >= 1 && x < map.size - 1 && y < map.size - 1 &&
           !used[static_cast<size_t>(x + map.size * (y + level * map.size))];
  }
  bool Fits(int x, int y, int level, const Shape& s) const {
    for (int i = 0; i < s.width; ++i)
      for (int j = -1; j < s.height; ++j)
        if (!Free(x - i, y - j, level)) return false;
    return true;
  }

  std::vector<uint8_t> used;
};

std::array<uint8_t, 6> Buildings(std::initializer_list<int> ids) {
  std::array<uint8_t, 6> b{};
  for (int id : ids) b[id / 8] |= static_cast<uint8_t>(1 << (id % 8));
  return b;
}

MapBytes Position(int x, int y, int level) {
  return MapBytes{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(level)};
}

// A reward of resources with a message, used by the treasure objects.
RewardDef GoldReward(int gold, const std::string& text) {
  RewardDef r;
  r.message = GuardDef{text, std::nullopt};
  r.resources[6] = gold;
  return r;
}

// --- The demo map ----------------------------------------------------------------------------

void DrawDemoTerrain(MapBuilder& b) {
  const int n = b.map.size;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      uint8_t t = x < n / 2 ? (y < n / 2 ? GRASS : SWAMP) : (y < n / 2 ? SNOW : ROUGH);
      MapTile& tile = b.map.Tile(x, y, 0);
      tile.terrain = t;
      tile.terrainSprite = static_cast<uint8_t>(20 + (x * 7 + y * 3) % 60);
      tile.flags = static_cast<uint8_t>((x + y) & 3);
      // Underground: caves inside a rock ring, a lava field in the south-east.
      MapTile& under = b.map.Tile(x, y, 1);
      under.terrain = CAVE;
      under.terrainSprite = static_cast<uint8_t>(20 + (x * 5 + y) % 60);
    }
  for (int i = 0; i < n; ++i) {
    b.SetTerrain(i, 0, 1, ROCK, 20);
    b.SetTerrain(i, n - 1, 1, ROCK, 20);
    b.SetTerrain(0, i, 1, ROCK, 20);
    b.SetTerrain(n - 1, i, 1, ROCK, 20);
  }
  for (int y = 28; y < 34; ++y)
    for (int x = 28; x < 34; ++x) b.SetTerrain(x, y, 1, LAVA, 23);
  // A lake east of the centre: shore water all round, open water inside.
  for (int y = 16; y <= 23; ++y)
    for (int x = 24; x <= 31; ++x) {
      bool shore = y == 16 || y == 23 || x == 24 || x == 31;
      b.SetTerrain(x, y, 0, WATER, shore ? 5 : 21);
    }
  // Roads crossing the land.
  for (int i = 2; i < n - 2; ++i) {
    if (b.map.Tile(i, 12, 0).terrain != WATER) b.map.Tile(i, 12, 0).road = 1;
    if (b.map.Tile(12, i, 0).terrain != WATER) b.map.Tile(12, i, 0).road = 1;
  }
  // A river down the west.
  for (int y = 22; y < 30; ++y) b.map.Tile(3, y, 0).river = 2;
  // A short stretch that the map itself blocks.
  for (int x = 2; x < 6; ++x) {
    b.map.Tile(x, 18, 0).flags |= 0x40;
    b.Reserve(x, 18, 0);
  }
}

}  // namespace

MapFileDef MakeDemoMap() {
  MapBuilder b(40, true);
  MapFileDef& m = b.map;
  m.name = "The Four Marches";
  m.description =
      "Four lords share a land of meadows, snow, fen and badlands above a great cavern. Take the "
      "fortress of the southern hills, or outlast every rival.";
  m.difficulty = 1;
  DrawDemoTerrain(b);

  // Players: two that a human or the computer may play, two for the computer.
  struct Start {
    int townType, x, y;
  };
  const Start starts[4] = {{0, 7, 6}, {2, 34, 6}, {4, 7, 34}, {5, 34, 34}};
  for (int p = 0; p < 4; ++p) {
    MapPlayerDef& pl = m.players[p];
    pl.human = p < 2;
    pl.computer = 1;
    pl.aiBehaviour = static_cast<int8_t>(p);
    pl.townTypes = static_cast<uint8_t>(p == 3 ? 0xFF : 1 << starts[p].townType);
    pl.randomTown = p == 3;
    pl.hasMainTown = 1;
    pl.townX = static_cast<uint8_t>(starts[p].x - 1);
    pl.townY = static_cast<uint8_t>(starts[p].y);
    pl.heroAtMainTown = 1;
  }
  m.teamCount = 0;

  // The main towns; the fourth is a random town of its owner's chosen type.
  TownDef home;
  home.owner = 0;
  home.name = "Highmoor";
  home.hasFort = 1;
  TownEventDef fair;
  fair.event.name = "fair";
  fair.event.message = "Traders gather at the town's fair.";
  fair.event.resources[6] = 500;
  fair.event.playerMask = 0x01;
  fair.event.firstDay = 2;
  fair.event.repeatInterval = 7;
  fair.creatures[0] = 4;
  home.events.push_back(fair);
  b.Put(98, 0, starts[0].x, starts[0].y, 0, Town(home));
  TownDef second;
  second.owner = 1;
  b.Put(98, 2, starts[1].x, starts[1].y, 0, Town(second));
  TownDef third;
  third.owner = 2;
  third.customBuildings = {Buildings({10, 7, 30, 31, 32}), Buildings({6})};
  third.spells = {0, 1, 12};
  b.Put(98, 4, starts[2].x, starts[2].y, 0, Town(third));
  TownDef fourth;
  fourth.owner = 3;
  b.Put(77, 0, starts[3].x, starts[3].y, 0, Town(fourth));
  // Neutral towns: one with a garrison and a fort (the town to capture), one with custom
  // buildings, one in the cavern.
  TownDef fortress;
  fortress.name = "Greyhold";
  fortress.hasFort = 1;
  fortress.garrison = ArmyDef{{110, 2}, {108, 6}};
  Point target = b.Put(98, 7, 22, 32, 0, Town(fortress));
  TownDef marsh;
  marsh.customBuildings = {Buildings({10, 30, 31}), Buildings({5, 6})};
  b.Place(98, 1, 16, 20, 0, Town(marsh));
  TownDef deep;
  deep.garrison = ArmyDef{{70, 12}};
  b.Put(98, 5, 21, 21, 1, Town(deep));

  // Heroes: two placed, one random, one held in a prison.
  HeroDef knight;
  knight.owner = 0;
  knight.heroId = 1;
  knight.name = "Sir Aldric";
  knight.experience = 600;
  knight.skills = std::vector<std::pair<int, int>>{{6, 2}, {19, 1}};
  knight.army = ArmyDef{{0, 20}, {2, 8}};
  std::array<uint8_t, 18> worn;
  worn.fill(255);
  worn[0] = 7;
  knight.worn = worn;
  knight.backpack = {12};
  b.Place(34, 0, 10, 8, 0, Hero(knight));
  HeroDef ranger;
  ranger.owner = 1;
  b.Place(70, 0, 30, 9, 0, Hero(ranger));
  HeroDef warlock;
  warlock.owner = 2;
  warlock.heroId = 66;
  warlock.patrolRadius = 2;
  b.Place(34, 1, 10, 31, 0, Hero(warlock));
  HeroDef captive;
  captive.heroId = 100;
  captive.experience = 3000;
  b.Place(62, 0, 20, 4, 0, Hero(captive));

  // Mines near each start, an abandoned mine and a lighthouse by the lake.
  b.Place(53, 0, 4, 10, 0, Owned(0));
  b.Place(53, 2, 10, 3, 0, Owned(255));
  b.Place(53, 1, 36, 10, 0, Owned(255));
  b.Place(53, 3, 30, 3, 0, Owned(255));
  b.Place(53, 4, 4, 29, 0, Owned(255));
  b.Place(53, 5, 10, 37, 0, Owned(255));
  b.Place(53, 6, 36, 29, 0, Owned(255));
  b.Place(53, 7, 16, 16, 1, AbandonedMine(0x05));
  b.Put(42, 0, 34, 18, 0, Owned(255));
  // A shipyard on the lake's west shore and a boat on the water.
  b.Put(87, 0, 22, 20, 0, Owned(0));
  b.Put(8, 0, 27, 19, 0, {});

  // Dwellings and a garrison between the north and the south.
  b.Place(17, 0, 14, 6, 0, Owned(255));
  b.Place(17, 1, 26, 6, 0, Owned(1));
  b.Place(17, 2, 14, 36, 0, Owned(255));
  b.Place(17, 3, 28, 37, 0, Owned(255));
  b.Place(17, 5, 8, 22, 1, Owned(255));
  b.Place(20, 0, 18, 10, 0, Owned(255));
  b.Place(33, 0, 20, 26, 0, Garrison(2, ArmyDef{{84, 30}, {86, 10}}));

  // Wandering monsters: some placed, some random.
  b.Place(54, 56, 16, 8, 0, Monster(12, 2));
  b.Place(54, 84, 24, 12, 0, Monster(25, 1, std::string("Goblins bar the pass!"), {0, 0, 0, 0, 0, 0, 300}, 255));
  b.Place(54, 90, 16, 28, 0, Monster(0, 3));
  b.Place(54, 108, 28, 26, 0, Monster(6, 4));
  b.Place(71, 0, 8, 14, 0, Monster(0, 2));
  b.Place(72, 0, 32, 14, 0, Monster(0, 2));
  b.Place(73, 0, 6, 26, 0, Monster(0, 2));
  b.Place(74, 0, 34, 26, 0, Monster(0, 2));
  b.Place(75, 0, 20, 14, 1, Monster(0, 2));
  b.Place(162, 0, 12, 26, 1, Monster(0, 3));
  b.Place(163, 0, 28, 12, 1, Monster(0, 3));
  b.Place(164, 0, 30, 30, 0, Monster(0, 4));

  // Treasure: artifacts, random artifacts, resources.
  b.Place(5, 20, 12, 16, 0, Guarded());
  b.Place(5, 45, 36, 22, 0, Guarded(GuardDef{"A knight's ghost guards its blade.", ArmyDef{{60, 8}}}));
  b.Place(65, 0, 6, 20, 0, Guarded());
  b.Place(66, 0, 20, 8, 0, Guarded());
  b.Place(67, 0, 30, 22, 1, Guarded());
  b.Place(68, 0, 10, 10, 1, Guarded());
  b.Place(69, 0, 32, 8, 1, Guarded());
  for (int r = 0; r < 7; ++r) b.Place(79, r, 5 + 5 * r, r % 2 ? 15 : 25, 0, Resource(std::nullopt, r == 6 ? 750 : 0));
  b.Place(76, 0, 18, 30, 1, Resource(std::nullopt, 0));
  b.Place(76, 0, 8, 16, 0, Resource(GuardDef{"Someone left this here.", std::nullopt}, 0));
  b.Place(101, 0, 14, 14, 0, {});
  b.Place(93, 0, 26, 34, 0, Scholar(std::nullopt, 0));

  // Visitable objects, spread over both levels.
  struct Visit {
    int cls, sub, x, y, level;
  };
  const Visit visits[] = {
      {4, 0, 18, 2, 0},    {7, 0, 22, 10, 0},  {12, 0, 6, 3, 0},    {16, 0, 26, 28, 0}, {16, 2, 12, 30, 1},
      {22, 0, 30, 36, 0},  {23, 0, 2, 34, 0},  {24, 0, 14, 22, 1},  {25, 0, 26, 22, 1}, {29, 0, 36, 2, 0},
      {30, 0, 2, 2, 0},    {32, 0, 30, 13, 0}, {39, 0, 16, 38, 0},  {41, 0, 2, 14, 0},  {47, 0, 38, 14, 0},
      {51, 0, 22, 36, 0},  {55, 0, 8, 38, 0},  {57, 0, 6, 16, 0},   {57, 0, 34, 12, 0}, {57, 0, 24, 6, 1},
      {61, 0, 18, 24, 0},  {63, 0, 36, 36, 0}, {78, 0, 22, 28, 1},  {82, 0, 14, 4, 1},  {84, 0, 34, 20, 1},
      {85, 0, 6, 32, 1},   {86, 0, 2, 22, 0},  {100, 0, 30, 32, 1}, {102, 0, 38, 33, 0}, {104, 0, 10, 20, 0},
      {105, 0, 20, 36, 1}, {107, 0, 26, 2, 0}, {108, 0, 37, 38, 0}, {109, 0, 2, 38, 0}, {112, 0, 36, 5, 1},
      {113, 0, 4, 5, 1},
  };
  for (const Visit& v : visits) b.Place(v.cls, v.sub, v.x, v.y, v.level, {});
  b.Place(6, 0, 30, 18, 1, Reward(GoldReward(2000, "A chest of old coins.")));
  b.Place(26, 0, 12, 12, 0,
          Event(GoldReward(1000, "A merchant's lost purse lies in the road."), 0x03, false, true));
  b.Place(59, 0, 13, 11, 0, Sign("Highmoor: two days' ride north-west."));
  b.Place(91, 0, 22, 15, 0, Sign("The grail lies beneath the fen, they say."));
  b.Place(81, 0, 8, 28, 1, MysteryShrine(255, 0));
  b.Place(83, 0, 24, 30, 1, SeerHut(45, 2, 5000));
  b.Place(88, 0, 4, 24, 0, SpellShrine(255));
  b.Place(89, 0, 36, 24, 0, SpellShrine(21));
  b.Place(90, 0, 26, 8, 1, SpellShrine(255));
  b.Place(36, 0, 10, 26, 0, Grail(6));
  // Teleporters and the gates between the levels.
  b.Place(45, 0, 4, 36, 0, {});
  b.Place(45, 0, 36, 4, 1, {});
  b.Place(44, 1, 18, 18, 0, {});
  b.Place(44, 1, 30, 6, 0, {});
  b.Place(111, 0, 6, 8, 1, {});
  b.Place(111, 0, 34, 36, 1, {});
  b.Place(103, 0, 16, 12, 0, {});
  b.Place(103, 0, 16, 12, 1, {});
  b.Place(103, 0, 32, 28, 0, {});
  b.Place(103, 0, 32, 26, 1, {});
  // Woods and hills.
  for (int k = 0; k < 24; ++k) b.Place(118, k % 3, (k * 13) % 36 + 2, (k * 7) % 36 + 2, k % 4 == 3 ? 1 : 0, {});
  for (int k = 0; k < 6; ++k) b.Place(119, k % 2, (k * 11) % 30 + 5, (k * 17) % 30 + 5, k % 2, {});

  m.victory = Victory(6, true, false, Position(target.x, target.y, 0));
  m.loss = Loss(0, Position(starts[0].x - 1, starts[0].y, 0));
  m.rumours = {{"fen", "They say the fen hides more than mud."},
               {"ships", "A shipwright by the lake builds boats for anyone with gold."},
               {"cavern", "Gates in the hills lead down to the great cavern."}};
  MapEventDef harvest;
  harvest.name = "harvest";
  harvest.message = "A good harvest fills your stores.";
  harvest.resources = {5, 0, 5, 0, 0, 0, 1000};
  harvest.firstDay = 6;
  harvest.repeatInterval = 14;
  harvest.appliesToComputer = 1;
  MapEventDef storm;
  storm.name = "storm";
  storm.message = "A storm wrecks a wagon of ore.";
  storm.resources = {0, 0, -3, 0, 0, 0, 0};
  storm.playerMask = 0x02;
  storm.firstDay = 10;
  m.events = {harvest, storm};
  return m;
}

MapFileDef MakeObjectsTestMap() {
  MapBuilder b(32, true);
  MapFileDef& m = b.map;
  m.name = "Every object";
  m.description = "One object of every class.";
  m.players[0].human = m.players[0].computer = 1;
  m.players[0].townTypes = 1;
  m.players[1].computer = 1;
  m.players[1].townTypes = 4;
  for (int y = 12; y < 18; ++y)
    for (int x = 24; x < 30; ++x) b.SetTerrain(x, y, 0, WATER, (y == 12 || y == 17 || x == 24 || x == 29) ? 5 : 21);
  b.SetTerrain(28, 2, 0, ROCK);
  // The classes with class data of their own, and those the game start gives data to.
  b.Place(5, 3, 2, 2, 0, Guarded(GuardDef{"guarded", ArmyDef{{1, 5}}}));
  for (int c : {65, 66, 67, 68, 69}) b.Place(c, 0, 4, 4, 0, Guarded());
  b.Place(93, 0, 4, 4, 0, Scholar(std::nullopt, 7));
  b.Place(79, 2, 4, 4, 0, Resource(std::nullopt, 9));
  b.Place(76, 0, 4, 4, 0, Resource(GuardDef{"ore", std::nullopt}, 0));
  RewardDef box;
  box.message = GuardDef{"box", ArmyDef{{10, 3}}};
  box.experience = 500;
  box.spellPoints = -5;
  box.morale = 1;
  box.luck = -1;
  box.resources = {1, 2, 3, 4, 5, 6, 7};
  box.primary = {1, 0, 2, 0};
  box.skills = {{3, 2}};
  box.artifacts = {9, 10};
  box.spells = {5};
  box.creatures = {{20, 4}, {22, 2}};
  b.Place(6, 0, 8, 8, 0, Reward(box));
  b.Place(26, 0, 8, 8, 0, Event(GoldReward(100, "event"), 0x05, false, true));
  b.Place(54, 10, 8, 8, 0, Monster(4, 4, std::string("grr"), {0, 0, 0, 0, 0, 0, 50}, 11, 1, 0));
  for (int c : {71, 72, 73, 74, 75, 162, 163, 164}) b.Place(c, 0, 10, 10, 0, Monster(0, 0));
  b.Place(59, 0, 12, 2, 0, Sign("sign"));
  b.Place(91, 0, 12, 2, 0, Sign(""));
  b.Place(17, 7, 14, 4, 0, Owned(1));
  b.Place(20, 1, 14, 4, 0, Owned(255));
  b.Place(33, 1, 14, 4, 0, Garrison(1, ArmyDef{{5, 7}}));
  b.Place(42, 0, 23, 14, 0, Owned(255));
  b.Place(53, 4, 16, 4, 0, Owned(0));
  b.Place(53, 7, 16, 4, 0, AbandonedMine(0x40));
  b.Put(87, 0, 22, 16, 0, Owned(1));
  b.Put(87, 0, 4, 26, 0, Owned(255));  // all land around it
  b.Put(8, 1, 27, 15, 0, {});
  b.Place(81, 0, 20, 20, 0, MysteryShrine(1, 9));
  b.Place(81, 0, 20, 20, 0, MysteryShrine(2, 30));
  b.Place(81, 0, 20, 20, 0, MysteryShrine(0, 2));
  b.Place(83, 1, 20, 20, 0, SeerHut(30, 10, 5, 12));
  b.Place(83, 2, 20, 20, 0, SeerHut(255, 255));
  b.Place(88, 0, 20, 24, 0, SpellShrine(2));
  b.Place(89, 0, 20, 24, 0, SpellShrine(255));
  b.Place(90, 0, 20, 24, 0, SpellShrine(40));
  b.Place(36, 0, 6, 14, 0, Grail(0));
  HeroDef hero;
  hero.owner = 0;
  hero.heroId = 3;
  hero.name = "Longername Twelve";
  hero.experience = 1000;
  hero.portrait = 9;
  hero.skills = std::vector<std::pair<int, int>>{{1, 1}, {2, 3}};
  hero.army = ArmyDef{{3, 10}};
  std::array<uint8_t, 18> worn;
  worn.fill(255);
  worn[2] = 15;
  hero.worn = worn;
  hero.backpack = {16, 17};
  hero.patrolRadius = 3;
  b.Place(34, 0, 6, 20, 0, Hero(hero));
  HeroDef random;
  random.owner = 1;
  random.portrait = 5;
  random.name = "Ignored";
  b.Place(70, 0, 6, 20, 0, Hero(random));
  HeroDef prisoner;
  prisoner.heroId = 120;
  b.Place(62, 0, 6, 20, 0, Hero(prisoner));
  TownDef town;
  town.owner = 0;
  town.name = "A name of more than twelve";
  town.garrison = ArmyDef{{0, 10}};
  town.customBuildings = {Buildings({7, 10, 30}), Buildings({5})};
  town.spells = {0, 69};
  TownEventDef ev;
  ev.event.message = "town event";
  ev.event.firstDay = 3;
  ev.buildings = Buildings({31});
  ev.creatures = {1, 2, 3, 0, 0, 0, 0};
  town.events = {ev};
  b.Place(98, 0, 10, 28, 0, Town(town));
  TownDef randomTown;
  b.Place(77, 3, 18, 28, 0, Town(randomTown));
  for (int c : {4, 7, 12, 16, 18, 19, 22, 23, 24, 25, 29, 30, 32, 39, 41, 47, 51, 55, 57, 61, 63, 78, 82, 84, 85, 86,
                100, 101, 102, 104, 105, 107, 108, 109, 112, 113, 118, 119, 124})
    b.Place(c, 0, 16, 16, 1, {});
  b.Place(44, 0, 2, 2, 1, {});
  b.Place(45, 1, 2, 2, 1, {});
  b.Place(111, 0, 2, 2, 1, {});
  b.Place(103, 0, 28, 28, 1, {});
  // Two entrances of class 48 side by side.
  b.Put(48, 0, 10, 22, 1, {});
  b.Put(48, 0, 11, 22, 1, {});
  m.victory = Victory(8, true, true, {});
  m.loss = Loss(2, MapBytes{30, 0});
  MapEventDef e;
  e.message = "timed";
  e.firstDay = 2;
  e.repeatInterval = 7;
  e.playerMask = 0x05;
  m.events = {e};
  m.rumours = {{"r", "rumour"}};
  return m;
}

MapFileDef MakeUndergroundTestMap() {
  MapBuilder b(12, true);
  MapFileDef& m = b.map;
  m.name = "Two levels";
  m.description = "Gates between the levels.";
  m.players[0].human = 1;
  m.players[0].townTypes = 1;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) b.map.Tile(x, y, 1).terrain = CAVE;
  b.SetTerrain(6, 6, 1, ROCK);
  // Gate 0 on the surface; gates 1 and 3 below at equal distance from it; gate 2 above.
  b.Put(103, 0, 5, 5, 0, {});
  b.Put(103, 0, 2, 5, 1, {});
  b.Put(103, 0, 9, 9, 0, {});
  b.Put(103, 0, 8, 5, 1, {});
  b.Put(57, 0, 2, 9, 0, {});
  TownDef t;
  t.owner = 0;
  b.Put(98, 0, 10, 3, 0, Town(t));
  m.players[0].hasMainTown = 1;
  m.players[0].townX = 9;
  m.players[0].townY = 3;
  return m;
}

MapFileDef MakeVictoryTestMap(int type) {
  MapBuilder b(16, false);
  MapFileDef& m = b.map;
  m.name = "Victory " + std::to_string(type);
  m.description = "Victory condition " + std::to_string(type);
  m.players[0].human = 1;
  m.players[0].townTypes = 1;
  m.players[1].computer = 1;
  m.players[1].townTypes = 1 << 3;
  TownDef own, enemy;
  own.owner = 0;
  enemy.owner = 1;
  Point mine = b.Put(98, 0, 5, 4, 0, Town(own));
  Point theirs = b.Put(98, 3, 12, 12, 0, Town(enemy));
  HeroDef foe;
  foe.owner = 1;
  foe.heroId = 30;
  Point foePoint = b.Put(34, 0, 12, 7, 0, Hero(foe));
  Point monster = b.Put(54, 40, 3, 12, 0, Monster(3, 4));
  b.Put(17, 0, 8, 9, 0, Owned(255));
  b.Put(53, 6, 4, 9, 0, Owned(255));
  MapBytes p;
  switch (type) {
    case 0: p = {44}; break;
    case 1: p = {10, 20, 0, 0, 0}; break;
    case 2: p = {6, 0x50, 0xC3, 0, 0}; break;
    case 3: p = Position(mine.x, mine.y, 0); p.push_back(1); p.push_back(2); break;
    case 4: p = {255, 255, 255}; break;
    case 5: p = Position(foePoint.x, foePoint.y, 0); break;
    case 6: p = Position(theirs.x, theirs.y, 0); break;
    case 7: p = Position(monster.x, monster.y, 0); break;
    case 10: p = {44}; p.push_back(static_cast<uint8_t>(mine.x)); p.push_back(static_cast<uint8_t>(mine.y)); p.push_back(0); break;
    default: break;
  }
  m.victory = Victory(static_cast<uint8_t>(type), false, type % 2 == 1, p);
  return m;
}

MapFileDef MakeLossTestMap(int type) {
  MapFileDef m = MakeVictoryTestMap(8);
  m.name = "Loss " + std::to_string(type);
  HeroDef own;
  own.owner = 0;
  own.heroId = 2;
  m.objects.push_back(MapObjectDef{8, 2, 0, m.AddTemplate(MapTemplateDef{SpriteFor(34, 0), 0, MaskCell(0, 0), 34, 0, 0}),
                                   Hero(own)});
  if (type == 0) m.loss = Loss(0, Position(4, 4, 0));
  if (type == 1) m.loss = Loss(1, Position(8, 2, 0));
  if (type == 2) m.loss = Loss(2, MapBytes{30, 0});
  return m;
}

std::map<std::string, MapBytes> MakeGameMaps() {
  std::map<std::string, MapBytes> maps;
  maps["y7demo.y7m"] = WriteMapFile(MakeDemoMap());
  maps["t-objects.y7m"] = WriteMapFile(MakeObjectsTestMap());
  maps["t-under.y7m"] = WriteMapFile(MakeUndergroundTestMap());
  maps["test.y7m"] = maps["t-under.y7m"];
  for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    char name[16];
    std::snprintf(name, sizeof name, "t-vc%02d.y7m", t);
    maps[name] = WriteMapFile(MakeVictoryTestMap(t));
  }
  for (int t : {0, 1, 2}) {
    char name[16];
    std::snprintf(name, sizeof name, "t-lc%02d.y7m", t);
    maps[name] = WriteMapFile(MakeLossTestMap(t));
  }
  return maps;
}

// --- Sprites and masks -----------------------------------------------------------------------

namespace {

struct SpriteSpec {
  int width = 1, height = 1;
  uint64_t passability = 0;
  uint64_t action = 0;
  int frames = 1;
  std::function<FramePicture(int frame)> draw;  // the picture of each frame
};

// A map object sprite: one group of its frames, on the object palette.
MapBytes DrawObjectSprite(const std::string& name, const SpriteSpec& s) {
  SpriteDef def;
  def.type = 67;
  def.width = s.width * 32;
  def.height = s.height * 32;
  def.palette = ObjectPalette();
  SpriteGroupDef group;
  std::string base = name.substr(0, name.find('.'));
  for (int f = 0; f < s.frames; ++f)
    group.frames.push_back(SpriteFrameDef{"m" + base.substr(0, 10) + std::to_string(f), s.draw(f), OBJECT_FRAME_FORMAT});
  def.groups.push_back(group);
  return WriteSprite(def);
}

void AddSprite(std::map<std::string, SpriteSpec>& specs, const std::string& name, const SpriteSpec& s) {
  specs.emplace(name, s);
}

}  // namespace

std::map<std::string, MapBytes> MakeMapObjectEntries() {
  std::map<std::string, SpriteSpec> specs;
  for (int c = 0; c < NUM_CREATURE_MAP_SPRITES; ++c)
    AddSprite(specs, creatureMapSprites[c], SpriteSpec{1, 1, 0, MaskCell(0, 0), 2, [c](int f) { return CreaturePicture(c, f); }});
  for (int a = 0; a < 127; ++a)
    AddSprite(specs, ArtifactMapSprite(a), SpriteSpec{1, 1, 0, MaskCell(0, 0), 1, [a](int) { return ArtifactPicture(a); }});
  for (int r = 0; r < 7; ++r)
    AddSprite(specs, resourceMapSprites[r], SpriteSpec{1, 1, 0, MaskCell(0, 0), 1, [r](int) { return ResourcePicture(r); }});
  Shape hole = ShapeOf(124);
  for (int t = 0; t < 8; ++t)
    AddSprite(specs, holeMapSprites[t], SpriteSpec{1, 1, hole.passability, hole.action, 1,
                                                   [t](int f) { return ObjectPicture(124, t, 1, 1, f); }});
  Shape town = ShapeOf(98);
  for (int k = 0; k < 3; ++k)
    for (int t = 0; t < 8; ++t)
      AddSprite(specs, townMapSprites[k][t],
                SpriteSpec{town.width, town.height, town.passability, town.action, 2,
                           [k, t](int f) { return TownPicture(k, t, f); }});
  std::vector<MapFileDef> maps = {MakeDemoMap(), MakeObjectsTestMap(), MakeUndergroundTestMap()};
  for (int t = 0; t <= 10; ++t) maps.push_back(MakeVictoryTestMap(t));
  for (int t = 0; t <= 2; ++t) maps.push_back(MakeLossTestMap(t));
  for (const MapFileDef& m : maps)
    for (const MapTemplateDef& t : m.templates) {
      Shape s = ShapeOf(t.objectClass);
      AddSprite(specs, t.sprite,
                SpriteSpec{s.width, s.height, t.passability, t.action, 1,
                           [t, s](int f) { return ObjectPicture(t.objectClass, t.subclass, s.width, s.height, f); }});
    }
  std::map<std::string, MapBytes> entries;
  for (const auto& [name, s] : specs) {
    entries[name] = DrawObjectSprite(name, s);
    uint64_t cells = FootprintMask(s.width, s.height);
    entries[name.substr(0, name.size() - 3) + "msk"] = MaskEntry(s.width, s.height, cells, cells & ~s.passability);
  }
  entries["default.msk"] = MaskEntry(1, 1, MaskCell(0, 0), MaskCell(0, 0));
  return entries;
}

void AddGameMaps(DataSet& data) {
  for (auto& [name, bytes] : MakeMapObjectEntries()) data.AddSpriteEntry(name, std::move(bytes));
  for (auto& [name, bytes] : MakeGameMaps()) data.AddFile("MAPS/" + name, std::move(bytes));
}

}  // namespace datagen
