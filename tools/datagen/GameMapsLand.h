// The land kit: lays out a land to play from a short description, so that a map is a few lines
// of what it holds rather than every object placed by hand. A plan names the ground, patches of
// other terrain, rivers two cells wide with their fords and bridges (or ridges of rock with their
// passes), and the towns; the kit paints the ground (shores drawn where water meets land), joins
// the towns with roads that cross a river only at its crossings, and gives each town mines and
// a dwelling of its own creatures nearby, guarded treasure, wandering monsters, places to visit,
// woods and hills between them. Everything the kit places keeps a free cell round it, so no wall of objects
// closes a way, and the roads stay clear. The same plan always gives the same map.
//
// Callers place what must stand on fixed cells (heroes the game looks for) before laying out
// the land, and name those cells in `keep`: they stay open ground even where a river runs
// (a river is forded there).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameMapsKit.h"

namespace datagen::gamemaps {

// Where the river is crossed: a ford (the stream runs shallow over the ground) or a bridge
// (the road runs over the stream).
struct Crossing {
  int at = 0;  // the row of a river running north-south, the column of one running west-east
  bool bridge = false;
};

// A river, or a ridge of rock across the land whose crossings are passes.
struct River {
  bool northSouth = true;
  int at = 0;         // its western column (northern row); it is two cells wide
  uint8_t kind = 1;   // 1 clear, 2 icy, 3 muddy, 4 lava
  std::vector<Crossing> crossings;
  bool ridge = false;
  int from = 0, to = 255;  // the rows (columns) it runs through, both included
};

// A rough disc of another terrain round (x, y); on level 1 for the underground.
struct Patch {
  uint8_t terrain = GRASS;
  int x = 0, y = 0, radius = 3;
  int level = 0;
};

struct LandTown {
  int owner = 255;    // 255 neutral
  int type = 0;       // town type 0-7
  Point gate;         // the entrance cell
  std::optional<std::string> name;
  std::optional<mapdata::ArmyDef> garrison;
  bool exact = true;  // false: the free place nearest the gate
  bool fort = true;
};

struct LandPlan {
  uint8_t ground = GRASS;
  std::vector<Patch> patches;
  std::vector<River> rivers;
  std::vector<Point> keep;        // open ground whatever the river or patches say
  std::vector<LandTown> towns;
  std::vector<Point> gates;       // gates between the levels (near these cells), joined to the roads
  uint8_t roadKind = 2;           // 1 dirt, 2 gravel, 3 cobbles
  int guardLevel = 1;             // 0-3: how strong the monsters and guards are
  int crossingGuard = -1;         // the creature that keeps the crossings; -1 any
  int riches = 3;                 // guarded treasure sites between the towns
  int sights = 6;                 // places to visit
  int woods = 24;                 // trees and hills, roughly
  uint32_t seed = 1;
  std::vector<std::string> signs;  // messages of signs set by the roads (the first at the first crossing)
};

// What the kit laid: the gates of the towns, in the plan's order, and the cells of the
// crossings.
struct LandLaid {
  std::vector<Point> gates;
  std::vector<Point> crossings;
  std::vector<bool> crossingsNorthSouth;  // the way each crossing's river runs
};

LandLaid LayOutLand(MapBuilder& b, const LandPlan& plan);

// The object classes and subclasses the kit may place (beside towns, heroes, monsters,
// resources and artifacts, whose sprites are made for every kind), for the sprite archive.
std::vector<std::pair<int, int>> LandObjectKinds();

// True when a walker on open land can get from one cell to the other on level 0 (objects that
// are entered, monsters and treasure count as open; water, rock and blocking objects do not).
bool LandPathExists(const MapFileDef& map, Point from, Point to);

}  // namespace datagen::gamemaps
