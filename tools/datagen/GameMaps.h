// GameMaps: the maps of the MAPS folder and the map-object sprites and masks they need. The
// demo map "y7demo.y7m" is a two-level map for four players with towns of several types,
// heroes, mines, dwellings, monsters, treasure and the visitable objects; the small test maps
// each show one thing: every object class once ("t-objects.y7m"), the underground and its
// two-level gates ("t-under.y7m"), each victory condition ("t-vc00.y7m" to "t-vc10.y7m") and
// each loss condition ("t-lc00.y7m" to "t-lc02.y7m"). "test.y7m" is the map the start-up
// names by default.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
// The sprites (".def") and masks (".msk", with "default.msk") of every map object the maps
// and the game's object rules name, by entry name.
std::map<std::string, MapBytes> MakeMapObjectEntries();

// Adds the maps to MAPS/ and the sprites and masks to the sprite archive.
void AddGameMaps(DataSet& data);

}  // namespace datagen
