// The demo map "y7demo.y7m": two levels, four players with towns of several types, heroes,
// mines, dwellings, monsters, treasure, the visitable objects, a lake with boats, a shipyard
// and a landing, teleporters, gates and vortices, and two timed events.
#include "GameMaps.h"

#include "GameMapsKit.h"

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

namespace {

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
  // The first player's seat holds behind its walls: a garrison of the town's own creatures
  // that an early raid of a rival's lone hero does not break. The first and fourth slots stay
  // free for what the player recruits or leaves there.
  home.garrison = ArmyDef{{-1, 0}, {2, 25}, {6, 12}, {-1, 0}, {8, 6}, {10, 3}, {4, 10}};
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
  // Neutral towns: one with a garrison and a fort (the town to capture) and one in the cavern;
  // the first player also holds a second town, with custom buildings, by the lake.
  TownDef fortress;
  fortress.name = "Greyhold";
  fortress.hasFort = 1;
  fortress.garrison = ArmyDef{{110, 2}, {108, 6}};
  Point target = b.Put(98, 7, 22, 32, 0, Town(fortress));
  TownDef marsh;
  marsh.owner = 0;
  marsh.customBuildings = {Buildings({10, 30, 31}), Buildings({5, 6})};
  b.Place(98, 1, 16, 20, 0, Town(marsh));
  TownDef deep;
  deep.garrison = ArmyDef{{70, 12}};
  b.Put(98, 5, 21, 21, 1, Town(deep));

  // Heroes: two placed, one random, one held in a prison.
  HeroDef knight;
  knight.owner = 0;
  knight.heroId = 1;
  knight.name = "Dame Aldith";
  knight.experience = 600;
  knight.skills = std::vector<std::pair<int, int>>{{6, 2}, {19, 1}, {24, 3}};
  knight.army = ArmyDef{{0, 20}, {2, 8}};
  std::array<uint8_t, 18> worn;
  worn.fill(255);
  worn[6] = 7;  // a ring, on the right hand
  // A spell book, and the tome of earth in a pocket: every earth spell, among them a strike on a
  // stack and its neighbours, timed spells on stacks, sinking sand and a stone wall on the field,
  // and a survey of the land on the map; expert intelligence gives the points to cast them.
  worn[17] = 0;
  worn[11] = 89;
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
  // A pile's gold is counted in hundreds: the gold pile holds 700.
  for (int r = 0; r < 7; ++r) b.Place(79, r, 5 + 5 * r, r % 2 ? 15 : 25, 0, Resource(std::nullopt, r == 6 ? 7 : 0));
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
  for (int k = 0; k < 24; ++k) {
    if (k == 15 || k == 19) continue;  // two trees of the cavern give way to the altar and the hill fort
    b.Place(118, k % 3, (k * 13) % 36 + 2, (k * 7) % 36 + 2, k % 4 == 3 ? 1 : 0, {});
  }
  for (int k = 0; k < 6; ++k) b.Place(119, k % 2, (k * 11) % 30 + 5, (k * 17) % 30 + 5, k % 2, {});
  // A day's ride east of the first hero: a one-way teleporter to the lake's west shore, where a
  // boat waits; a landing on the east shore.
  b.Put(43, 2, 14, 10, 0, {});
  b.Put(44, 2, 21, 17, 0, {});
  b.Put(8, 0, 24, 18, 0, {});
  b.map.Tile(32, 20, 0).flags |= 0x40;  // the landing: a hero in a boat may step ashore here
  // A hill fort and an altar of sacrifice on the first hero's way south from Highmoor to the
  // university. Every object the game reads takes a draw from the random sequence, which also
  // decides the players' starting bonuses, so two trees gave way to them above.
  b.Put(35, 0, 11, 11, 0, {});
  b.Put(2, 0, 11, 14, 0, {});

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

}  // namespace datagen
