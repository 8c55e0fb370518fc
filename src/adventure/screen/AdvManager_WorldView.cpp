// The world view's reduced map. Every cell is composed at full size, pass by pass, in a small
// scratch picture by the map view's own cell passes, then reduced into the screen by table
// lookup: each reduced pixel takes one pixel of the cell picture (no filtering), so the
// picture keeps the map view's colours and a cell costs no division per pixel. Black pixels
// of the scratch are not copied, so each pass lies over the ones before it.
#include <algorithm>
#include <cmath>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TWorldViewWindow.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/res/ResourceManager.h"
#include "world/Game.h"

namespace {

constexpr int CELL = 32;
constexpr int SCRATCH_SIZE = 64;
// The reduced map's area on the screen (inclusive right and bottom edges are 599 and 551).
constexpr int AREA_LEFT = AdvManager::VIEW_LEFT;
constexpr int AREA_TOP = AdvManager::VIEW_TOP;
constexpr int AREA_RIGHT = AdvManager::VIEW_LEFT + AdvManager::VIEW_WIDTH;
constexpr int AREA_BOTTOM = AdvManager::VIEW_TOP + AdvManager::VIEW_HEIGHT;
// The picture is centred in 608 x 544 pixels from the screen's left edge and the view's top.
constexpr int LAYOUT_WIDTH = 608;
constexpr int LAYOUT_HEIGHT = 544;

// The object classes that carry a symbol.
enum : int {
  CLASS_ARTIFACT = 5,
  CLASS_HERO = 34,
  CLASS_MINE = 53,
  CLASS_RANDOM_ARTIFACT_FIRST = 65,
  CLASS_RANDOM_ARTIFACT_LAST = 69,
  CLASS_RANDOM_HERO = 70,
  CLASS_RESOURCE = 76,
  CLASS_RANDOM_TOWN = 77,
  CLASS_RANDOM_RESOURCE = 79,
  CLASS_TOWN = 98,
};

bool IsArtifactClass(int c) {
  return c == CLASS_ARTIFACT || (c >= CLASS_RANDOM_ARTIFACT_FIRST && c <= CLASS_RANDOM_ARTIFACT_LAST);
}

}  // namespace

// Works out the whole geometry once, so drawing a cell needs only table reads and additions. With
// 16-pixel cells and a zoom of 16 on a 36-cell map, 608 / 16 allows 38 columns but the map gives
// 36, leaving a margin of (608 - 576) / 2 = 16; 544 / 16 gives 34 rows and no margin.
WorldViewLayout WorldViewLayout::For(WorldViewZoom zoom, int mapSize) {
  WorldViewLayout l;
  l.zoom = zoom.zoom;
  // The lower bound keeps the divisions below from dividing by zero, the upper one keeps the loop
  // inside the offset table.
  l.cellPixels = std::clamp(zoom.cellPixels, 1, static_cast<int>(l.sampleOffsets.size()));
  // The step between samples is 32 / zoom as a 32-bit float; each offset rounds half to even.
  const float step = 32.0f / l.zoom;
  // With a step of 2.5, sample 1 lies at 2.5 and rounds to 2, while sample 3 lies at 7.5 and
  // rounds to 8. The clamp to 31 keeps the last samples inside the cell picture when the step is
  // too large for the pixel count.
  for (int i = 0; i < l.cellPixels; ++i)
    l.sampleOffsets[static_cast<size_t>(i)] =
        std::clamp(static_cast<int>(std::nearbyint(static_cast<double>(i) * static_cast<double>(step))), 0, CELL - 1);
  // A negative map size counts as 0 and gives an empty layout instead of negative counts.
  l.columns = std::min(LAYOUT_WIDTH / l.cellPixels, std::max(mapSize, 0));
  l.rows = std::min(LAYOUT_HEIGHT / l.cellPixels, std::max(mapSize, 0));
  l.halfColumns = l.columns / 2;
  l.halfRows = l.rows / 2;
  l.marginX = (LAYOUT_WIDTH - l.columns * l.cellPixels) / 2;
  l.marginY = (LAYOUT_HEIGHT - l.rows * l.cellPixels) / 2;
  return l;
}

// Finds the first cell to show so that the centre cell sits in the middle, without running past
// either map edge. With 34 of 36 cells shown, centre 35 and half 17 give 18, which is cut to 2.
// The early return also keeps the clamp's upper bound from going negative.
int WorldViewLayout::OriginFor(int centre, int half, int count, int mapSize) {
  if (count >= mapSize) return 0;
  return std::clamp(centre - half, 0, mapSize - count);
}

// Levels add up: spell 5 at level 3 shows artifacts, heroes and towns. For other spells the flags
// keep their defaults.
WorldViewReveal WorldViewReveal::For(int spell, int level) {
  WorldViewReveal r;
  if (spell == 5) {
    r.artifacts = true;
    r.heroes = level >= 2;
    r.towns = level >= 3;
  } else if (spell == 3) {
    r.resources = true;
    r.mines = level >= 2;
    r.wholeTerrain = level >= 3;
  }
  return r;
}

// Frames lie in blocks, one per owner, with the kind as the place inside the block. Owner 2
// therefore adds twice SYMBOLS_PER_OWNER, and an owner outside the player range takes the
// ownerless block.
int WorldViewSymbolFrame(int kind, int owner) {
  return owner >= 0 && owner < MAX_PLAYERS ? kind + SYMBOLS_PER_OWNER * owner : kind + SYMBOL_NO_OWNER;
}

// Returns -1 for a class without a symbol. A subtype outside 0 to 6 falls back to resource 0, so a
// bad subtype can't reach a frame of another kind.
int WorldViewSymbolKind(int objectClass, int subtype) {
  const int resource = subtype >= 0 && subtype <= 6 ? subtype : 0;
  if (objectClass == CLASS_TOWN || objectClass == CLASS_RANDOM_TOWN) return SYMBOL_TOWN;
  if (objectClass == CLASS_HERO || objectClass == CLASS_RANDOM_HERO) return SYMBOL_HERO;
  if (IsArtifactClass(objectClass)) return SYMBOL_ARTIFACT;
  if (objectClass == CLASS_MINE) return SYMBOL_MINE + resource;
  if (objectClass == CLASS_RESOURCE || objectClass == CLASS_RANDOM_RESOURCE) return SYMBOL_RESOURCE + resource;
  return -1;
}

// Groups the classes as WorldViewSymbolKind does, and the two must stay in step: a class with a
// symbol but no case here would show only on explored cells.
bool WorldViewRevealed(const WorldViewReveal& r, int objectClass) {
  if (objectClass == CLASS_TOWN || objectClass == CLASS_RANDOM_TOWN) return r.towns;
  if (objectClass == CLASS_HERO || objectClass == CLASS_RANDOM_HERO) return r.heroes;
  if (IsArtifactClass(objectClass)) return r.artifacts;
  if (objectClass == CLASS_MINE) return r.mines;
  if (objectClass == CLASS_RESOURCE || objectClass == CLASS_RANDOM_RESOURCE) return r.resources;
  return false;
}

void AdvManager::ShowWorldView(int spell, int schoolLevel) {
  // Leaves before any state changes, so there is nothing to undo.
  if (!game || game->map.cells.empty() || !heroWindowManager || !heroWindowManager->screen) return;
  worldViewOpen = true;
  worldView.reveal = WorldViewReveal::For(spell, schoolLevel);
  worldView.layout = WorldViewLayout::For(WORLD_VIEW_ZOOMS[1], game->map.size);
  worldView.symbols = ResourceManager::GetSprite("VWsymbol.def");
  // Only the top left 32 x 32 pixels are cleared and sampled; whatever a pass draws beyond them is
  // never read.
  worldView.cellScratch = std::make_unique<Bitmap16>(SCRATCH_SIZE, SCRATCH_SIZE);
  PutSelectedHeroOnMap(false, false);
  // Cross fades are off while the first picture is composed and again for the closing redraw, but
  // keep the caller's setting while the window runs.
  const bool crossFades = crossFadesAllowed;
  crossFadesAllowed = false;
  screenKind = SCREEN_KIND_WORLD_VIEW;
  {
    // The block ends the window's life before the symbols and the scratch picture it is drawn with
    // are released.
    TWorldViewWindow window(*this);
    window.SetLayout(viewX + CENTRE_COLUMN, viewY + CENTRE_ROW, viewLevel, false);
    DrawWorldViewAt(worldView.originX, worldView.originY, worldView.level, worldView.layout.columns,
                    worldView.layout.rows);
    crossFadesAllowed = crossFades;
    window.RunModal(false);
  }
  worldView.cellScratch.reset();
  if (worldView.symbols) ResourceManager::ReleaseSprite(worldView.symbols);
  // A null sprite makes DrawWorldViewSymbol return early instead of using the released one.
  worldView.symbols = nullptr;
  worldViewOpen = false;
  crossFadesAllowed = false;
  DrawScreen(true);
  crossFadesAllowed = crossFades;
  screenKind = SCREEN_KIND_MAP;
}

void AdvManager::DrawWorldViewAt(int x, int y, int level, int columns, int rows) {
  if (!game || !heroWindowManager || !heroWindowManager->screen) return;
  Bitmap16& screen = *heroWindowManager->screen;
  screen.FillRect(AREA_LEFT, AREA_TOP, VIEW_WIDTH, VIEW_HEIGHT, 0);
  if (!worldView.cellScratch) worldView.cellScratch = std::make_unique<Bitmap16>(SCRATCH_SIZE, SCRATCH_SIZE);
  const GameMap& map = game->map;
  const WorldViewLayout& l = worldView.layout;
  const WorldViewReveal& reveal = worldView.reveal;
  const int local = game->GetLocalPlayerIndex();
  // Visibility holds one bit per player, so player 2 is tested with bit 2. Without a valid local
  // player, no cell counts as explored.
  auto localExplored = [&](int cx, int cy) {
    return local >= 0 && local < MAX_PLAYERS && ((map.visibility[map.CellIndex(cx, cy, level)] >> local) & 1);
  };
  // The attacked monster's picture belongs to the map view alone.
  const int32_t attacked = attackedObject;
  attackedObject = -1;
  const bool onlyTerrain = terrainOnlyView;
  auto pass = [&](auto&& drawCell) {
    // One ring of cells around the counted ones is drawn too, so that margins show parts of the
    // neighbours. With 15-pixel cells, 36 rows fill 540 of 544 pixels and leave a margin of 2; row
    // -1 starts 13 pixels above the area and its lowest 2 pixel rows are visible.
    for (int row = -1; row <= rows; ++row)
      for (int column = -1; column <= columns; ++column) {
        const int cx = x + column, cy = y + row;
        if (!map.IsOnMap(cx, cy, level)) continue;
        drawCell(cx, cy, l.marginX + column * l.cellPixels, AREA_TOP + l.marginY + row * l.cellPixels);
      }
  };
  auto seenPass = [&](CellPass draw, bool onlyWith(const MapCell&)) {
    pass([&](int cx, int cy, int sx, int sy) {
      if (!reveal.wholeTerrain && !localExplored(cx, cy)) return;
      if (onlyWith && !onlyWith(map.Cell(cx, cy, level))) return;
      ReduceWorldViewCell(draw, cx, cy, level, sx, sy);
    });
  };
  // The order of the passes is the stacking order from the ground up; moving one changes what
  // covers what.
  seenPass(&AdvManager::DrawCellTerrain, nullptr);
  seenPass(&AdvManager::DrawCellRiver, [](const MapCell& c) { return c.river != 0; });
  seenPass(&AdvManager::DrawCellRoad, [](const MapCell& c) { return c.road != 0; });
  // Flat objects plainly, without their owners' colours.
  terrainOnlyView = true;
  seenPass(&AdvManager::DrawCellFlatObjects, [](const MapCell& c) { return !c.drawEntries.empty(); });
  // Objects, heroes and boats; on cells the local player has not explored (with the whole
  // terrain revealed) only the natural obstacles.
  pass([&](int cx, int cy, int sx, int sy) {
    const bool explored = localExplored(cx, cy);
    if (!explored && !reveal.wholeTerrain) return;
    terrainOnlyView = !explored;
    ReduceWorldViewCell(&AdvManager::DrawCellObjects, cx, cy, level, sx, sy);
  });
  // The object pass changes this flag per cell, so the value found on entry is put back before the
  // shroud is drawn.
  terrainOnlyView = onlyTerrain;
  if (!reveal.wholeTerrain)
    pass([&](int cx, int cy, int sx, int sy) {
      // Cells the local player has not explored need no shroud: earlier passes skipped them and
      // they are still black from the initial fill.
      if (localExplored(cx, cy) && !IsExplored(cx, cy, level))
        ReduceWorldViewCell(&AdvManager::DrawCellShroud, cx, cy, level, sx, sy);
    });
  // Runs over unexplored cells as well, because a revealed symbol may stand on black ground;
  // DrawWorldViewSymbol decides for each cell.
  pass([&](int cx, int cy, int sx, int sy) { DrawWorldViewSymbol(cx, cy, level, sx, sy); });
  attackedObject = attacked;
  DrawMapViewCorners();
}

// Needs the scratch picture and the screen to exist, which DrawWorldViewAt sees to. The drawing
// target points at the scratch only while the one pass runs.
void AdvManager::ReduceWorldViewCell(CellPass draw, int x, int y, int level, int screenX, int screenY) {
  Bitmap16& scratch = *worldView.cellScratch;
  scratch.FillRect(0, 0, CELL, CELL, 0);
  cellTarget_ = PixelTarget::Of(scratch);
  (this->*draw)(x, y, level, 0, 0);
  cellTarget_ = PixelTarget{};
  Bitmap16& screen = *heroWindowManager->screen;
  const WorldViewLayout& l = worldView.layout;
  const int n = l.cellPixels;
  // Tested once per cell, so that only cells crossing the area's edge pay for clipping by row and
  // pixel.
  const bool inside = screenX >= AREA_LEFT && screenY >= AREA_TOP && screenX + n <= AREA_RIGHT && screenY + n <= AREA_BOTTOM;
  for (int i = 0; i < n; ++i) {
    const int sy = screenY + i;
    if (!inside && (sy < AREA_TOP || sy >= AREA_BOTTOM)) continue;
    // With 16-pixel cells at a step of 2, row 3 of the reduced cell reads scratch row 6.
    const uint16_t* source = scratch.PixelAddress(0, l.sampleOffsets[static_cast<size_t>(i)]);
    uint16_t* target = screen.PixelAddress(0, sy);
    for (int j = 0; j < n; ++j) {
      const int sx = screenX + j;
      if (!inside && (sx < AREA_LEFT || sx >= AREA_RIGHT)) continue;
      const uint16_t pixel = source[l.sampleOffsets[static_cast<size_t>(j)]];
      if (pixel != 0) target[sx] = pixel;
    }
  }
}

void AdvManager::DrawWorldViewSymbol(int x, int y, int level, int screenX, int screenY) {
  const MapCell& cell = game->map.Cell(x, y, level);
  // Only the entrance cell carries the symbol, so an object covering several cells does not repeat
  // it.
  if (!(cell.flags & CELL_ENTRANCE) || !worldView.symbols) return;
  const int kind = WorldViewSymbolKind(cell.objectClass, cell.subtype);
  if (kind < 0) return;
  // Either is enough: the cell is explored, or the spell reveals this class.
  if (!IsExplored(x, y, level) && !WorldViewRevealed(worldView.reveal, cell.objectClass)) return;
  int owner = -1;
  // For a hero the cell's data is an index into the hero list, checked before use. Random heroes,
  // artifacts and loose resources keep owner -1 and get the ownerless frame.
  if (cell.objectClass == CLASS_HERO) {
    if (cell.data >= 0 && cell.data < MAX_HEROES) owner = game->heroes[static_cast<size_t>(cell.data)].owner;
  } else if (kind == SYMBOL_TOWN || (kind >= SYMBOL_MINE && kind < SYMBOL_RESOURCE)) {
    owner = GetCellOwner(*game, cell);
  }
  // Symbols are drawn at their full 32 pixels, not reduced, so they are shifted from the cell's
  // corner and can overlap neighbouring cells.
  const int shift = worldView.layout.SymbolShift();
  const int left = screenX - shift, top = screenY - shift;
  // Clips the symbol to the area. If it starts 10 pixels left of the edge, drawing begins at
  // column 10 of the frame and is 22 pixels wide.
  const int x0 = std::max(left, AREA_LEFT), y0 = std::max(top, AREA_TOP);
  const int x1 = std::min(left + CELL, AREA_RIGHT), y1 = std::min(top + CELL, AREA_BOTTOM);
  if (x0 >= x1 || y0 >= y1) return;
  worldView.symbols->DrawFrameTransparent(WorldViewSymbolFrame(kind, owner), x0 - left, y0 - top, x1 - x0, y1 - y0,
                                          Target(), x0, y0, false, true);
}
