// "t-net3.y7m": a small map for a network game of three: three lords that a human (or the
// computer) may play, each with a town and a hero at its gate, far enough apart that nobody
// meets anybody in the first days. Two rivers part their lands: one runs from the north edge
// between the two northern lords into the other, which runs across the map above the southern
// lord; each lord's way to the others leads over a ford of his own. Below each gate the land
// stays open for a walk of six cells south.
#include <array>

#include "GameMaps.h"
#include "GameMapsKit.h"
#include "GameMapsLand.h"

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
  LandPlan plan;
  plan.seed = 3;
  plan.guardLevel = 0;
  plan.riches = 3;
  plan.sights = 4;
  plan.woods = 14;
  plan.patches = {{DIRT, 18, 18, 3}, {SWAMP, 4, 20, 3}, {ROUGH, 32, 30, 3}};
  plan.rivers = {River{true, 17, 1, {{11, false}}, false, 0, 16}, River{false, 17, 1, {{8, false}, {27, false}}, false}};
  plan.signs = {"The Three Fords. Each lord keeps his own; the river parts the rest."};
  for (int p = 0; p < 3; ++p) {
    MapPlayerDef& pl = m.players[p];
    pl.human = pl.computer = 1;
    pl.aiBehaviour = static_cast<int8_t>(p);
    pl.townTypes = static_cast<uint8_t>(1 << starts[p].townType);
    pl.hasMainTown = 1;
    pl.townX = static_cast<uint8_t>(starts[p].x - 1);
    pl.townY = static_cast<uint8_t>(starts[p].y);
    pl.heroAtMainTown = 1;
    LandTown town;
    town.owner = p;
    town.type = starts[p].townType;
    town.gate = Point{starts[p].x - 1, starts[p].y, 0};
    town.name = std::string(starts[p].name);
    plan.towns.push_back(town);
    // The walk south from the gate.
    for (int y = starts[p].y + 1; y <= starts[p].y + 7 && y < NETWORK_MAP_SIZE; ++y)
      for (int x = starts[p].x - 2; x <= starts[p].x; ++x) b.Reserve(x, y, 0);
  }
  LayOutLand(b, plan);
  m.teamCount = 0;
  return m;
}

}  // namespace datagen

namespace datagen {

using namespace mapdata;
using namespace gamemaps;

// "t-meet.y7m": two lords whose field camps face each other across an open meadow, and a third
// lord whom only the computer plays, camped to the south-west. Each camp holds two heroes, three
// cells from the other side's two: they meet on the first day. The red vanguard's liches
// outnumber the blue one's single master lich, the blue rearguard's bowmen the red one's few
// longbowmen, who are quicker: in each battle the defender's stack acts first. A lord's first hero (the lowest id: the red vanguard, the blue rearguard) carries
// his starting artifact, should he draw one; the heroes who lose here carry nothing.
MapFileDef MakeMeetingTestMap() {
  using namespace meetmap;
  MapBuilder b(NETWORK_MAP_SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Two Camps";
  m.description = "Two camps on one meadow, three cells apart, and a warlord of the south who waits for the victor.";
  m.difficulty = 0;
  struct Start {
    int townType, x, y;
    const char* name;
    bool human;
  };
  const Start starts[3] = {{0, 8, 5, "Redwater", true}, {2, 30, 5, "Bluecrest", true}, {4, 8, 31, "Greymarch", false}};
  for (int p = 0; p < 3; ++p) {
    MapPlayerDef& pl = m.players[p];
    pl.human = starts[p].human ? 1 : 0;
    pl.computer = 1;
    pl.aiBehaviour = static_cast<int8_t>(p);
    pl.townTypes = static_cast<uint8_t>(1 << starts[p].townType);
    TownDef town;
    town.owner = static_cast<uint8_t>(p);
    town.name = starts[p].name;
    town.hasFort = 1;
    town.garrison = ArmyDef{{starts[p].townType * 14, 30}};
    b.Put(98, starts[p].townType, starts[p].x, starts[p].y, 0, Town(town));
  }
  struct Camp {
    int owner, heroId, x, y;
    const char* name;
    ArmyDef army;
  };
  const Camp camps[] = {
      {0, 1, RED_X, VANGUARD_Y, "Ser Cadwen", ArmyDef{{64, 20}}},
      {0, 2, RED_X, REARGUARD_Y, "Ser Idris", ArmyDef{{3, 3}}},
      {1, 29, BLUE_X, VANGUARD_Y, "Lady Morwen", ArmyDef{{65, 1}}},
      {1, 28, BLUE_X, REARGUARD_Y, "Lady Esk", ArmyDef{{2, 30}}},
      {2, 57, WARLORD_X, WARLORD_Y, "Warlord Grell", ArmyDef{{6, 30}}},
  };
  for (const Camp& c : camps) {
    HeroDef hero;
    hero.owner = static_cast<uint8_t>(c.owner);
    hero.heroId = static_cast<uint8_t>(c.heroId);
    hero.name = c.name;
    hero.skills = std::vector<std::pair<int, int>>{{0, 1}};  // no tactics: both camps fight at once
    hero.army = c.army;
    std::array<uint8_t, 18> worn;
    worn.fill(255);  // nothing worn, nothing carried: a battle's winner finds no spoils
    hero.worn = worn;
    b.Put(34, 0, c.x, c.y, 0, Hero(hero));
  }
  m.teamCount = 0;
  return m;
}

}  // namespace datagen
