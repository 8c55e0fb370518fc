// GameMaps: the maps of the MAPS folder and the map-object sprites and masks they need. The
// demo map "y7demo.y7m" is a two-level map for four players with towns of several types,
// heroes, mines, dwellings, monsters, treasure and the visitable objects; the small test maps
// each show one thing: every object class once ("t-objects.y7m"), the underground and its
// two-level gates ("t-under.y7m"), each victory condition ("t-vc00.y7m" to "t-vc10.y7m") and
// each loss condition ("t-lc00.y7m" to "t-lc02.y7m"), the ground that routes cross
// ("t-routes.y7m"), an open plain of 144 x 144 ("t-open.y7m") and the finds and favours of
// the visits ("t-visits.y7m"), a network game of three humans ("t-net3.y7m"), two camps that
// meet on the first day ("t-meet.y7m"). "test.y7m" is the map the
// start-up names by default.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MapWriter.h"

struct DataSet;

namespace datagen {

// Every map by its file name, as written (gzip).
std::map<std::string, MapBytes> MakeGameMaps();
// The definitions behind them (for tests that change a map before writing it).
MapFileDef MakeDemoMap();
MapFileDef MakeObjectsTestMap();
MapFileDef MakeUndergroundTestMap();
MapFileDef MakeVictoryTestMap(int type);
MapFileDef MakeLossTestMap(int type);
MapFileDef MakeRoutesTestMap();
MapFileDef MakeOpenTestMap();
// Battles and captures: monsters, guarded mines and dwellings, neutral towns of each fort level,
// a garrison and a prisoner around one hero.
MapFileDef MakeBattlesTestMap();
// A town of every type for the first player, each with the buildings its screens need.
constexpr int TOWNS_MAP_SIZE = 36;
MapFileDef MakeTownsTestMap();
// Three lords for a network game of three humans (towns of types 0, 2 and 4, a hero at each).
constexpr int NETWORK_MAP_SIZE = 36;
MapFileDef MakeNetworkTestMap();
// Two camps three cells apart for a network game of two humans, and a computer lord.
MapFileDef MakeMeetingTestMap();
namespace meetmap {
constexpr int RED_X = 16, BLUE_X = 19;  // the columns of each side's two heroes
constexpr int VANGUARD_Y = 12, REARGUARD_Y = 17;
constexpr int WARLORD_X = 8, WARLORD_Y = 20;  // the computer lord's hero
}  // namespace meetmap

// Finds and favours: pickups, reward boxes, events and learning sites around one hero.
MapFileDef MakeVisitsTestMap();

// The places of "t-visits.y7m" (one level): the hero's row, east of the hero, holds a gold
// pile, a message-guarded artifact, a chest (the game's start gives it its contents) and an
// attack shrine (a hero stands on it to visit it); the event lies one row below the shrine.
namespace visitsmap {
constexpr int SIZE = 24;
constexpr int HERO_X = 4, HERO_Y = 12;
constexpr int PILE_X = 5, ARTIFACT_X = 6, CHEST_X = 7, SHRINE_X = 8;
constexpr int EVENT_X = 8, EVENT_Y = 13;
}  // namespace visitsmap

// The places of "t-routes.y7m" (one level) that route tests aim at.
namespace routesmap {
constexpr int SIZE = 24;
constexpr int TERRAIN_LEFT = 2, TERRAIN_TOP = 2;  // terrain t in columns left + 2t and the next, 4 rows
constexpr int ROAD_ROW = 7, ROAD_LEFT = 2;         // road 1, 2, 3 in runs of 6 cells
constexpr int LAKE_LEFT = 10, LAKE_TOP = 11, LAKE_RIGHT = 20, LAKE_BOTTOM = 19;
constexpr std::pair<int, int> LANDINGS[2] = {{9, 13}, {21, 17}};
constexpr int BOAT_X = 10, BOAT_Y = 14;  // on the shore water beside the west landing
constexpr int MONSTER_X = 4, MONSTER_Y = 16;
constexpr int TOWN_ENTRANCE_X = 6, TOWN_ENTRANCE_Y = 22;
constexpr int MINE_X = 18, MINE_Y = 22;
constexpr int HERO_X = 3, HERO_Y = 10;
}  // namespace routesmap
constexpr int OPEN_MAP_SIZE = 144;
// The sprites (".def") and masks (".msk", with "default.msk") of every map object the maps
// and the game's object rules name, by entry name.
std::map<std::string, MapBytes> MakeMapObjectEntries();

// Adds the maps to MAPS/ and the sprites and masks to the sprite archive.
void AddGameMaps(DataSet& data);

}  // namespace datagen
