// "t-net3.y7m": a small map for a network game of three: three lords that a human (or the
// computer) may play, each with a town and a hero at its gate, far enough apart that nobody
// meets anybody in the first days.
#include "GameMaps.h"
#include "GameMapsKit.h"

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

MapFileDef MakeNetworkTestMap() {
  MapBuilder b(NETWORK_MAP_SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Three Fords";
  m.description = "Three lords on one river plain, each behind a ford of his own. Meet at the fords, or outlast the others.";
  m.difficulty = 0;
  struct Start {
    int townType, x, y;
    const char* name;
  };
  const Start starts[3] = {{0, 8, 7, "Eastford"}, {2, 29, 7, "Westford"}, {4, 18, 29, "Southford"}};
  for (int p = 0; p < 3; ++p) {
    MapPlayerDef& pl = m.players[p];
    pl.human = pl.computer = 1;
    pl.aiBehaviour = static_cast<int8_t>(p);
    pl.townTypes = static_cast<uint8_t>(1 << starts[p].townType);
    pl.hasMainTown = 1;
    pl.townX = static_cast<uint8_t>(starts[p].x - 1);
    pl.townY = static_cast<uint8_t>(starts[p].y);
    pl.heroAtMainTown = 1;
    TownDef town;
    town.owner = static_cast<uint8_t>(p);
    town.name = starts[p].name;
    town.hasFort = 1;
    b.Put(98, starts[p].townType, starts[p].x, starts[p].y, 0, Town(town));
  }
  m.teamCount = 0;
  return m;
}

}  // namespace datagen
