#include "adventure/screen/TerrainPaletteCycle.h"

#include "adventure/screen/AdvManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/IdleTick.h"
#include "world/GameMap.h"

namespace {

// The adventure screen's animated terrain sprites, null while not loaded.
constexpr int ANIMATED_TERRAIN_COUNT = 5;
constexpr int WATER = 8, LAVA = 7;                             // terrain types
constexpr int CLEAR_RIVER = 1, MUD_RIVER = 3, LAVA_RIVER = 4;  // river types
Sprite* AnimatedTerrainSprite(int which) {
  const MapSprites& s = advManager->sprites;
  switch (which) {
    case 0: return s.terrain[WATER];       // "watrtl.def"
    case 1: return s.terrain[LAVA];        // "lavatl.def"
    case 2: return s.rivers[CLEAR_RIVER];  // "clrrvr.def"
    case 3: return s.rivers[MUD_RIVER];    // "mudrvr.def"
    default: return s.rivers[LAVA_RIVER];  // "lavrvr.def"
  }
}

// Whether a cell shows one of the animated terrain sprites.
bool ShowsCyclingColours(const MapCell& cell) {
  return cell.terrain == WATER || cell.terrain == LAVA || cell.river == CLEAR_RIVER || cell.river == MUD_RIVER ||
         cell.river == LAVA_RIVER;
}

// The colour ranges of each animated terrain sprite, in the order they are rotated.
struct ColourRange {
  int first;
  int last;
};
struct TerrainCycle {
  ColourRange ranges[3];
  int count;
};
constexpr TerrainCycle kTerrainCycles[ANIMATED_TERRAIN_COUNT] = {
    {{{229, 240}, {242, 253}}, 2},              // water tiles
    {{{246, 254}}, 1},                          // lava tiles
    {{{183, 194}, {195, 200}}, 2},              // clear river
    {{{228, 239}, {183, 188}, {240, 245}}, 3},  // mud river
    {{{240, 248}}, 1},                          // lava river
};

}  // namespace

uint32_t TerrainPaletteCyclePeriod() {
  return screenKind == SCREEN_KIND_BATTLE ? PALETTE_CYCLE_BATTLE_MS : PALETTE_CYCLE_MS;
}

void CycleTerrainPalettes() {
  if (!paletteCyclingEnabled || !advManager) return;
  bool any = false;
  for (int s = 0; s < ANIMATED_TERRAIN_COUNT; ++s) {
    Sprite* sprite = AnimatedTerrainSprite(s);
    if (!sprite) continue;
    any = true;
    for (int r = 0; r < kTerrainCycles[s].count; ++r)
      sprite->RotatePaletteRange(kTerrainCycles[s].ranges[r].first, kTerrainCycles[s].ranges[r].last, -1);
  }
  // Only the cells that show the rotated colours are drawn again; when the view cannot be
  // drawn in part now, the colours show with its next drawing.
  if (any) advManager->RedrawMapViewCells(ShowsCyclingColours);
}
