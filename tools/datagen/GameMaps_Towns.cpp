// "t-towns.y7m": one town of every type for the first player, each with the buildings its
// screens need: the castle by a lake with its hall, guild, tavern, blacksmith, market and
// shipyard and a visiting hero without a spell book; the rampart's tavern with no hero in the
// town; the tower's library; two infernos joined by their gates, the first with a visiting
// hero; the dungeon's portal beside a dwelling the player owns. A second player holds one town.
#include "GameMaps.h"
#include "GameMapsKit.h"

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

namespace townsmap {

// Map building numbers: 0 town hall, 3 fort, 4 citadel, 6 tavern, 7 blacksmith, 8 marketplace,
// 11-12 mage guild levels 1-2, 16 shipyard, 18-20 the type's own buildings, 22/25/28 the first
// three dwellings.
TownDef OwnTown(const char* name, std::initializer_list<int> built) {
  TownDef t;
  t.owner = 0;
  t.name = name;
  t.customBuildings = {Buildings(built), Buildings({})};
  return t;
}

}  // namespace townsmap

MapFileDef MakeTownsTestMap() {
  using namespace townsmap;
  MapBuilder b(TOWNS_MAP_SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Every town";
  m.description = "A town of every kind under one banner, each with the buildings its screens show.";
  m.difficulty = 0;
  m.players[0].human = m.players[0].computer = 1;
  m.players[0].townTypes = 0xFF;
  m.players[1].computer = 1;
  m.players[1].townTypes = 1 << 1;
  // A lake below the castle, where its shipyard launches boats.
  for (int y = 7; y <= 10; ++y)
    for (int x = 1; x <= 9; ++x) b.SetTerrain(x, y, 0, WATER, y == 7 || y == 10 || x == 1 || x == 9 ? 5 : 21);

  // The player's towns; the town list takes them row by row: castle, rampart, tower, inferno,
  // necropolis, dungeon, stronghold, fortress, the second inferno.
  b.Put(98, 0, 8, 5, 0, Town(OwnTown("Harbourgate", {0, 3, 6, 7, 8, 11, 16, 22, 25})));
  b.Put(98, 1, 16, 5, 0, Town(OwnTown("Thornvale", {0, 3, 6, 22})));
  b.Put(98, 2, 24, 5, 0, Town(OwnTown("Skyreach", {0, 3, 11, 12, 18, 22, 25})));
  b.Put(98, 3, 32, 5, 0, Town(OwnTown("Emberfall", {0, 3, 4, 19, 22})));
  b.Put(98, 4, 8, 15, 0, Town(OwnTown("Gravemoor", {0, 3, 22, 25})));
  b.Put(98, 5, 16, 15, 0, Town(OwnTown("Deepwell", {0, 3, 19, 22, 25, 28})));
  b.Put(98, 6, 24, 15, 0, Town(OwnTown("Stonefist", {0, 3, 6, 22})));
  b.Put(98, 7, 32, 15, 0, Town(OwnTown("Reedmarsh", {0, 3, 22})));
  b.Put(98, 3, 8, 25, 0, Town(OwnTown("Ashgate", {0, 3, 4, 19, 22})));
  TownDef rival;
  rival.owner = 1;
  rival.name = "Farwatch";
  b.Put(98, 1, 24, 25, 0, Town(rival));

  // Visiting heroes: one in the castle, one in the first inferno (the cell right of a town's
  // gate puts the hero in the town).
  HeroDef warden;
  warden.owner = 0;
  warden.heroId = 1;
  warden.army = ArmyDef{{0, 20}, {2, 8}};
  std::array<uint8_t, 18> nothing;
  nothing.fill(255);
  warden.worn = nothing;
  b.Put(34, 0, 8, 5, 0, Hero(warden));
  HeroDef reaver;
  reaver.owner = 0;
  reaver.heroId = 49;
  reaver.army = ArmyDef{{42, 10}};
  reaver.worn = nothing;
  b.Put(34, 0, 32, 5, 0, Hero(reaver));

  // A dwelling of the player's, whose creature the dungeon's portal offers.
  b.Place(17, 0, 20, 20, 0, Owned(0));
  return m;
}

}  // namespace datagen
