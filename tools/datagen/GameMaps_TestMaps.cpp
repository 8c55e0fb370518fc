// The test maps, each showing one thing: every object class once, the underground and its
// two-level gates, each victory condition and each loss condition, the ground that routes
// cross, and an open plain for the route search's speed.
#include "GameMaps.h"

#include "GameMapsKit.h"

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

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

namespace {

// A human (or computer) player 0 with a hero at (x, y) and a computer player 1: the set-up of
// the route maps.
void AddRouteMapPlayers(MapBuilder& b, int x, int y) {
  MapFileDef& m = b.map;
  m.players[0].human = m.players[0].computer = 1;
  m.players[0].townTypes = 1;
  m.players[1].computer = 1;
  m.players[1].townTypes = 1 << 2;
  HeroDef hero;
  hero.owner = 0;
  hero.heroId = 3;
  hero.army = ArmyDef{{3, 10}};
  b.Put(34, 0, x, y, 0, Hero(hero));
}

}  // namespace

MapFileDef MakeRoutesTestMap() {
  using namespace routesmap;
  MapBuilder b(SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Crossings";
  m.description = "Every ground a hero crosses: each terrain, roads, a lake with a boat and landing places, "
                  "a guarded pass and entrances closed on their north side.";
  AddRouteMapPlayers(b, HERO_X, HERO_Y);
  // Terrains 0-7 in stripes two columns wide, a block of rock beside them.
  for (int t = 0; t < 8; ++t)
    for (int y = TERRAIN_TOP; y < TERRAIN_TOP + 4; ++y)
      for (int x = TERRAIN_LEFT + 2 * t; x < TERRAIN_LEFT + 2 * t + 2; ++x) b.SetTerrain(x, y, 0, static_cast<uint8_t>(t), 20);
  for (int y = TERRAIN_TOP; y < TERRAIN_TOP + 4; ++y)
    for (int x = 19; x <= 21; ++x) b.SetTerrain(x, y, 0, ROCK, 20);
  // Roads of the three kinds along one row.
  for (int x = ROAD_LEFT; x < ROAD_LEFT + 18; ++x) {
    b.map.Tile(x, ROAD_ROW, 0).road = static_cast<uint8_t>(1 + (x - ROAD_LEFT) / 6);
    b.Reserve(x, ROAD_ROW, 0);
  }
  // A lake with shore pieces round it, a boat inside and two landing places on its shores.
  for (int y = LAKE_TOP; y <= LAKE_BOTTOM; ++y)
    for (int x = LAKE_LEFT; x <= LAKE_RIGHT; ++x) {
      bool shore = y == LAKE_TOP || y == LAKE_BOTTOM || x == LAKE_LEFT || x == LAKE_RIGHT;
      b.SetTerrain(x, y, 0, WATER, shore ? 5 : 21);
    }
  for (const auto& [x, y] : LANDINGS) {
    b.map.Tile(x, y, 0).flags |= 0x40;
    b.Reserve(x, y, 0);
  }
  b.Put(8, 0, BOAT_X, BOAT_Y, 0, {});
  // A monster guarding the cells round it.
  b.Put(54, 10, MONSTER_X, MONSTER_Y, 0, Monster(6, 4));
  // Entrances that are not entered from the row above: a town and a mine.
  TownDef town;
  town.name = "Fordham";
  b.Put(98, 0, TOWN_ENTRANCE_X + 1, TOWN_ENTRANCE_Y, 0, Town(town));
  b.Put(53, 0, MINE_X, MINE_Y, 0, Owned(255));
  return m;
}

MapFileDef MakeOpenTestMap() {
  MapBuilder b(OPEN_MAP_SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Open plain";
  m.description = "A plain without end, for heroes who like to wander.";
  AddRouteMapPlayers(b, OPEN_MAP_SIZE / 2, OPEN_MAP_SIZE / 2);
  return m;
}

MapFileDef MakeBattlesTestMap() {
  MapBuilder b(24, false);
  MapFileDef& m = b.map;
  m.name = "Battles and captures";
  m.description = "Monsters, guarded mines and dwellings, neutral towns of every fort, a garrison and a prisoner.";
  // The hero's row: a free mine two steps west, an undefended town's gate east (reached from
  // the cell below it; a tree ends the row there).
  AddRouteMapPlayers(b, 12, 13);
  b.Put(53, 2, 10, 13, 0, Owned(255));
  TownDef open;
  open.name = "Openfield";
  open.garrison = ArmyDef{};
  b.Put(98, 0, 18, 12, 0, Town(open));
  b.Put(118, 0, 18, 13, 0, {});
  // The second player's town keeps him in the game.
  TownDef rival;
  rival.owner = 1;
  b.Put(98, 2, 5, 9, 0, Town(rival));
  // South of the hero a monster with a record (a message, gold and an artifact): a small pack
  // that always fights, which the hero's bowmen beat; a plain one further off.
  b.Put(54, 86, 12, 18, 0, Monster(4, 4, std::string("The pack bares its teeth."), {0, 0, 0, 0, 0, 0, 400}, 12));
  b.Place(54, 10, 4, 20, 0, Monster(15, 2));
  // An abandoned mine with guards, a lighthouse on the lake's shore.
  b.Place(53, 7, 21, 9, 0, AbandonedMine(0x40));
  for (int y = 18; y < 23; ++y)
    for (int x = 16; x < 23; ++x) b.SetTerrain(x, y, 0, WATER, 21);
  b.Place(42, 0, 15, 20, 0, Owned(255));
  // Neutral towns with a fort, a citadel and a castle (the map's building numbers 3-5; 22 the
  // first dwelling).
  for (int k = 0; k < 3; ++k) {
    TownDef walled;
    walled.garrison = ArmyDef{{2 + 2 * k, 10 + 5 * k}};
    walled.customBuildings = {Buildings({3 + k, 22}), Buildings({})};
    b.Put(98, 2 * k, 8 + 6 * k, 5, 0, Town(walled));
  }
  // Dwellings whose creatures stand guard, one of a first-level creature, a garrison of the
  // second player, and a prisoner.
  b.Place(17, 5, 3, 9, 0, Owned(255));
  b.Place(17, 13, 3, 16, 0, Owned(255));
  b.Place(17, 0, 7, 20, 0, Owned(255));
  b.Place(20, 0, 20, 16, 0, Owned(255));
  b.Place(33, 0, 5, 13, 0, Garrison(1, ArmyDef{{20, 8}}));
  HeroDef captive;
  captive.heroId = 50;
  captive.experience = 2000;
  b.Place(62, 0, 14, 16, 0, Hero(captive));
  return m;
}

}  // namespace datagen
