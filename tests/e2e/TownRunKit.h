// What the scripted runs of the town's dialogs share: the test scenario "t-towns.GM1" opened
// from the load window, its first town entered from the town list, and the screen point of a
// building of the town view.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameRun.h"
#include "TownArt.h"
#include "world/tables/TownBuildingTable.h"

namespace e2e {

// A point of the town view where `building` of town type `type` is the building drawn on top,
// with `shown` the buildings the town shows: the drawn pixel nearest the middle of the
// building's lower half.
inline std::string BuildingPoint(int type, int building, std::initializer_list<int> shown) {
  const TownBuildingEntry& e = GetTownBuildingEntry(type, building);
  const datagen::FramePicture still = DrawTownBuildingStill(type, building);
  auto drawn = [type](int b, int x, int y) {
    const TownBuildingEntry& o = GetTownBuildingEntry(type, b);
    const datagen::FramePicture p = DrawTownBuildingStill(type, b);
    const int px = x - o.x, py = y - o.y;
    return px >= 0 && py >= 0 && px < p.width && py < p.height && p.At(px, py) != datagen::FramePicture::kTransparent;
  };
  // The buildings drawn after this one.
  std::vector<int> later;
  bool after = false;
  for (int8_t b : TownDrawingOrder(type)) {
    if (after && std::find(shown.begin(), shown.end(), b) != shown.end()) later.push_back(b);
    after = after || b == building;
  }
  const int cx = e.x + still.width / 2, cy = e.y + still.height * 3 / 4;
  int best = -1, bestX = 0, bestY = 0;
  for (int y = e.y; y < e.y + still.height && y < 374; ++y)
    for (int x = e.x; x < e.x + still.width; ++x) {
      if (!drawn(building, x, y)) continue;
      bool covered = false;
      for (int b : later) covered = covered || drawn(b, x, y);
      const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (!covered && (best < 0 || d < best)) {
        best = d;
        bestX = x;
        bestY = y;
      }
    }
  return std::to_string(bestX) + " " + std::to_string(bestY);
}

// Gives the game folder the generated saved game.
inline bool AddTownsSavedGame(const TempDir& dir) { return AddGeneratedFile(dir.path(), "GAMES/t-towns.GM1"); }

constexpr const char* LOAD_TOWNS = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1000\npick t-towns.GM1\nwait 600\n"
                                   "click 497 555\nwait 3000\n";
constexpr const char* ENTER_FIRST_TOWN = "click 770 228\nwait 500\nclick 770 228\nwait 3000\n";

}  // namespace e2e
