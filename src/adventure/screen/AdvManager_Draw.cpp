// The map view: one whole picture of the 592 x 544 view composed in the screen bitmap, cell by
// cell in fixed passes (terrain, rivers, roads, flat objects, shadows, arrow shadows, objects
// with heroes and boats, arrows, shroud). Objects and figures are drawn as 32 x 32 pieces on
// the cells they cover; the order comes from the cell order, the layers and the passes.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "net/CDPlaySession.h"
#include "world/Game.h"
#include "world/MoveCost.h"

// A 32 x 32 piece after clipping: the part of the frame to take and where it lands.
struct AdvManager::Piece {
  int srcX = 0;  // clipped away at the left and top of the piece
  int srcY = 0;
  int x = 0;     // screen position
  int y = 0;
  int width = 0;
  int height = 0;
};

namespace {

constexpr int CELL = 32;
// With no shift, columns 0-18 and rows 0-16 fill the view: column 18 spans x 576-607 and is cut at
// 600. The extra cells on each side fill the gap while the view slides by part of a cell, and row
// -1 also supplies the lower half of roads that reach into row 0.
constexpr int FIRST_ROW = -1, LAST_ROW = 17;
constexpr int FIRST_COLUMN = -1, LAST_COLUMN = 19;
// The lifted selected hero's sprite: its top-left corner at view cell (8, 7).
constexpr int LIFTED_LEFT = 8 * CELL;
constexpr int LIFTED_TOP = 7 * CELL;

// The frame of "edg.def" for a cell outside a map of this size.
int BorderFrame(int x, int y, int size) {
  // The four cells touching the map's corners are tested first, since the edge tests below cover
  // only positions between them.
  if (x == -1 && y == -1) return 16;
  if (x == size && y == -1) return 17;
  if (x == size && y == size) return 18;
  if (x == -1 && y == size) return 19;
  // Each edge repeats four frames along its length: the cell at x = 6 above the map takes 20 + 6 %
  // 4 = 22.
  if (y == -1 && x >= 0 && x < size) return 20 + x % 4;
  if (x == size && y >= 0 && y < size) return 24 + y % 4;
  if (y == size && x >= 0 && x < size) return 28 + x % 4;
  if (x == -1 && y >= 0 && y < size) return 32 + y % 4;
  // In C++ the remainder of a negative number is negative; the second step brings it back to 0-3,
  // so -5 gives 3.
  auto mod4 = [](int v) { return ((v % 4) + 4) % 4; };
  // Farther out, frames 0-15 repeat as a 4 x 4 pattern: (-2, -3) gives 2 + 4 * 1 = 6.
  return mod4(x + 16) + 4 * mod4(y + 16);
}

}  // namespace

// A cell target, when set, takes the place of the screen for all drawing here. Without either, the
// result is an empty target with no pixels.
PixelTarget AdvManager::Target() const {
  if (cellTarget_.pixels) return cellTarget_;
  if (!heroWindowManager || !heroWindowManager->screen) return {};
  return PixelTarget::Of(*heroWindowManager->screen);
}

// Places a piece whose corner is at (x0, y0) counted from the view's top-left (x from the
// screen's left edge), cut to the part of the view being drawn (all of it, x 8-599 and y 0-543,
// unless only some cells are drawn again).
static bool ClipToView(int x0, int y0, int left, int top, int right, int bottom, int& srcX, int& srcY, int& x,
                       int& y, int& w, int& h) {
  // Example with the whole view: a cell at x0 = 0 loses the 8 pixels left of the view, so srcX =
  // 8, x = 8 and w = 32 - 8 = 24.
  srcX = std::max(0, left - x0);
  srcY = std::max(0, top - y0);
  x = x0 + srcX;
  y = y0 + srcY;
  w = std::min(x0 + CELL, right) - x;
  h = std::min(y0 + CELL, bottom) - y;
  // The clip's top and bottom are counted from the view's top, so the move to screen rows has to
  // come after the height is worked out.
  y += AdvManager::VIEW_TOP;
  // False means that nothing of the cell is inside the clip; the sizes may then be zero or
  // negative and must not be drawn with.
  return w > 0 && h > 0;
}

// Works out where the cell at this view position lands and how much of it viewClip_ lets through.
// The walk's sliding offsets enter here, so the passes that place their cells through this method
// slide together. Callers draw only when it returns true.
bool AdvManager::ClipPiece(int column, int row, int yOffset, Piece& p) const {
  if (cellTarget_.pixels) {
    // One cell whole at the target's corner (a road not lowered).
    p = Piece{0, 0, 0, 0, CELL, CELL};
    return true;
  }
  const ViewClip& c = viewClip_;
  return ClipToView(viewShiftX + CELL * column, viewShiftY + CELL * row + yOffset, c.left, c.top, c.right, c.bottom,
                    p.srcX, p.srcY, p.x, p.y, p.width, p.height);
}

// Picks the frame from the shared animation counter, moved on by phase: with 8 frames, phase 5 and
// counter 9 give 14 % 8 = 6. The sum is unsigned, so the index cannot come out negative. Callers
// must treat -1 as nothing to draw.
int AdvManager::AnimatedFrame(const Sprite* sprite, int phase) const {
  int n = sprite ? sprite->FrameCount(0) : 0;
  if (n <= 0) return -1;  // nothing to animate: draw nothing
  uint32_t v = static_cast<uint32_t>(phase) + static_cast<uint32_t>(animationFrame);
  return static_cast<int>(v % static_cast<uint32_t>(n));
}

// The shadow pass, the object pass and DrawViewPasses all ask this one question, so the opaque
// pieces, the shadow and the see-through figure of the lifted hero appear or stay away together.
bool AdvManager::LiftedHeroDrawnApart() const {
  if (!selectedHeroLifted || !stepVisible || terrainOnlyView) return false;
  const Hero* hero = SelectedHero();
  return hero && !hero->placement.placed;
}

// Entry 0 is the colour for no owner, so player 0 uses entry 1 and player 7 entry 8. Any owner
// outside 0-7 falls back to entry 0.
uint16_t AdvManager::OwnerColour(int owner) const {
  return ownerColours[owner >= 0 && owner < 8 ? owner + 1 : 0];
}

// One bit shared by the cell's visibility and viewerMask is enough, so a mask of several bits
// joins what they have seen. The position is not checked: callers must pass one that is on the
// map.
bool AdvManager::IsExplored(int x, int y, int level) const {
  const GameMap& map = game->map;
  return (map.visibility[map.CellIndex(x, y, level)] & viewerMask) != 0;
}

// Null comes back only when the map has no cells. A position off the map yields the map's first
// cell, so a non-null result does not prove that the position is valid.
MapCell* AdvManager::GetMapCell(int x, int y, int level) {
  GameMap& map = game->map;
  if (map.cells.empty()) return nullptr;
  if (!map.IsOnMap(x, y, level)) return &map.cells[0];
  return &map.Cell(x, y, level);
}

// Composes the whole view with map cell (x, y) at view column 0, row 0, and returns 1, or 0 when
// the picture is refused. The position asked for may differ from viewX and viewY, which stay as
// they are.
int AdvManager::DrawMapViewAt(int x, int y, int level, bool force, bool updatePanel) {
  IdleTick();
  if (!game || game->map.cells.empty()) return 0;
  // The two modes have separate gates. In a network game a holding listener stops the picture,
  // except during a replay or in the terrain-only view, and force has no say; otherwise force or
  // showMoves is needed.
  if (networkGameFlag) {
    if (NetworkListenerHolds() && !replayingActionLog && !terrainOnlyView) return 0;
  } else if (!force && !showMoves) {
    return 0;
  }
  // The shroud pattern depends on the map position, so a fixed origin makes the hidden map look
  // the same wherever the view stands.
  if (mapHidden) x = y = 0;
  viewClip_ = WHOLE_VIEW;
  // While this is set RedrawMapViewCells refuses to run; it would otherwise change viewClip_ in
  // the middle of the passes.
  drawingView_ = true;
  DrawViewPasses(x, y, level, FIRST_COLUMN, LAST_COLUMN, FIRST_ROW, LAST_ROW);
  drawingView_ = false;
  // RedrawMapViewCells compares these with the current view to learn whether the screen bitmap
  // still holds a picture it can patch. They record the position really drawn, which is 0, 0 for a
  // hidden map.
  drawnX_ = x;
  drawnY_ = y;
  drawnLevel_ = level;
  drawnShiftX_ = viewShiftX;
  drawnShiftY_ = viewShiftY;
  IdleTick();
  if (!terrainOnlyView) RedrawChatHistory();
  if (updatePanel) UpdateStatusPanel(false, true, true);
  return 1;
}

int AdvManager::DrawMapView(bool force) { return DrawMapViewAt(viewX, viewY, viewLevel, force, true); }

// Runs each pass over the whole block of cells before the next one starts. Merging them per cell
// would break pieces that leave their cell: a road reaches 16 pixels into the row below, whose
// terrain would then be painted over it.
void AdvManager::DrawViewPasses(int x, int y, int level, int firstColumn, int lastColumn, int firstRow,
                                int lastRow) {
  using Pass = void (AdvManager::*)(int, int, int, int, int);
  auto pass = [&](Pass draw) {
    for (int row = firstRow; row <= lastRow; ++row)
      for (int column = firstColumn; column <= lastColumn; ++column)
        (this->*draw)(x + column, y + row, level, column, row);
  };
  pass(&AdvManager::DrawCellTerrain);
  if (!terrainOnlyView) {
    pass(&AdvManager::DrawCellRiver);
    pass(&AdvManager::DrawCellRoad);
    pass(&AdvManager::DrawCellFlatObjects);
  }
  pass(&AdvManager::DrawCellShadows);
  bool arrows = routeShown && !terrainOnlyView && !routeMarks.empty();
  if (arrows) pass(&AdvManager::DrawCellRouteShadow);
  pass(&AdvManager::DrawCellObjects);
  if (arrows) pass(&AdvManager::DrawCellRoute);
  // Without a selected hero there is nothing to lift, so the flag is dropped here and cannot carry
  // over to a hero selected later.
  if (!SelectedHero()) selectedHeroLifted = false;
  // Comes after the objects and arrows so that the figure shows through them, and before the
  // shroud so that unexplored cells still cover it.
  if (LiftedHeroDrawnApart()) DrawWalkingHero();
  if (!terrainOnlyView) pass(&AdvManager::DrawCellShroud);
  // The corner pieces lie over everything else, so they are drawn again after each block of cells,
  // small ones included.
  DrawMapViewCorners();
}

// Draws again only the cells that the predicate picks, inside the picture already on the screen.
// This works because each cell is built from all pieces that fall on it, including those of
// neighbouring figures. False means the request was refused and nothing was drawn; true is also
// returned when no cell matched.
bool AdvManager::RedrawMapViewCells(const std::function<bool(const MapCell&)>& which) {
  if (!game || game->map.cells.empty() || !heroWindowManager || !heroWindowManager->screen) return false;
  // Drawn over another window, the cells would show through it.
  if (heroWindowManager->top != static_cast<TWindow*>(window) || state != MANAGER_OPEN || screenKind != SCREEN_KIND_MAP) return false;
  // A lifted or walking hero needs the whole picture: DrawWalkingHero moves the walk on by one
  // frame per call, and here the passes may run many times for one update.
  if (selectedHeroLifted || walking || mapHidden || terrainOnlyView || drawingView_) return false;
  // The same gates as in DrawMapViewAt, without the force that could override showMoves.
  if (networkGameFlag ? NetworkListenerHolds() && !replayingActionLog : !showMoves) return false;
  // Cells are drawn into the picture the screen holds: the view's last whole drawing.
  if (drawnLevel_ != viewLevel || drawnX_ != viewX || drawnY_ != viewY || drawnShiftX_ != viewShiftX ||
      drawnShiftY_ != viewShiftY)
    return false;
  const GameMap& map = game->map;
  const int x = viewX, y = viewY, level = viewLevel;
  // Cells that show nothing of themselves (inside the unexplored shroud) need no drawing.
  auto wanted = [&](int column, int row) {
    const int cx = x + column, cy = y + row;
    // The map test has to come first, as the predicate is handed the cell itself.
    if (!map.IsOnMap(cx, cy, level) || !which(map.Cell(cx, cy, level))) return false;
    return IsExplored(cx, cy, level) || GetShroudEdgeCode(cx, cy, level) != 0;
  };
  // Starts inside out, left at the view's right edge and top at its bottom, so that the first run
  // replaces all four sides. If no run is drawn, left stays greater than right and the update
  // below is skipped.
  ViewClip changed{VIEW_LEFT + VIEW_WIDTH, VIEW_HEIGHT, VIEW_LEFT, 0};
  for (int row = FIRST_ROW; row <= LAST_ROW; ++row) {
    for (int column = FIRST_COLUMN; column <= LAST_COLUMN; ++column) {
      if (!wanted(column, row)) continue;
      // Neighbouring wanted cells in a row are joined into one run, so the passes are set up once
      // for all of them.
      int last = column;
      while (last < LAST_COLUMN && wanted(last + 1, row)) ++last;
      // Example without shift: columns 3-5 of row 2 give x 96-192 and y 64-96, right and bottom
      // not included. Cutting to the whole view can leave nothing of a cell in the outer ring,
      // hence the test that follows.
      const ViewClip run{std::max(WHOLE_VIEW.left, viewShiftX + CELL * column),
                         std::max(WHOLE_VIEW.top, viewShiftY + CELL * row),
                         std::min(WHOLE_VIEW.right, viewShiftX + CELL * (last + 1)),
                         std::min(WHOLE_VIEW.bottom, viewShiftY + CELL * (row + 1))};
      if (run.left < run.right && run.top < run.bottom) {
        // The clip holds the drawing to the run itself. The row above is passed along too, but
        // only what reaches down into the run gets through.
        viewClip_ = run;
        // A road lies half a cell lower than its cell: the row above reaches into this one.
        DrawViewPasses(x, y, level, column, last, row - 1, row);
        changed = {std::min(changed.left, run.left), std::min(changed.top, run.top),
                   std::max(changed.right, run.right), std::max(changed.bottom, run.bottom)};
      }
      // The run is finished; the loop goes on with the cell after it.
      column = last;
    }
  }
  // The clip is shared by the other drawing methods, which expect the whole view unless a run is
  // being drawn.
  viewClip_ = WHOLE_VIEW;
  if (changed.left < changed.right)
    heroWindowManager->UpdateScreenRect(changed.left, VIEW_TOP + changed.top, changed.right - changed.left,
                                        changed.bottom - changed.top);
  return true;
}

// Lays the ground that later passes draw on. Each cell keeps three pairs of flag bits for its
// tiles, 1 and 2 for terrain, 4 and 8 for rivers, 16 and 32 for roads, handed to DrawTile as its
// last two arguments.
void AdvManager::DrawCellTerrain(int x, int y, int level, int column, int row) {
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  const GameMap& map = game->map;
  PixelTarget t = Target();
  if (map.IsOnMap(x, y, level)) {
    const MapCell& cell = map.Cell(x, y, level);
    if (cell.terrain < sprites.terrain.size() && sprites.terrain[cell.terrain])
      sprites.terrain[cell.terrain]->DrawTile(cell.terrainSprite, p.srcX, p.srcY, p.width, p.height, t, p.x, p.y,
                                              cell.flags & 1, cell.flags & 2);
  } else if (sprites.edge) {
    // Border frames are drawn in this pass alone; the river, road, object and shroud passes leave
    // at once for cells off the map.
    sprites.edge->DrawTile(BorderFrame(x, y, map.size), p.srcX, p.srcY, p.width, p.height, t, p.x, p.y, false,
                           false);
  }
}

void AdvManager::DrawCellRiver(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  const MapCell& cell = map.Cell(x, y, level);
  // River 0 means that the cell has none. Other values index the sprite list directly, so entry 0
  // of the list is not drawn from.
  if (cell.river == 0 || cell.river >= sprites.rivers.size() || !sprites.rivers[cell.river]) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  sprites.rivers[cell.river]->DrawTile(cell.riverSprite, p.srcX, p.srcY, p.width, p.height, Target(), p.x, p.y,
                                       cell.flags & 4, cell.flags & 8);
}

void AdvManager::DrawCellRoad(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  const MapCell& cell = map.Cell(x, y, level);
  if (cell.road == 0 || cell.road >= sprites.roads.size() || !sprites.roads[cell.road]) return;
  Piece p;
  // Without shift, a road on row 3 covers view rows 112-143 instead of 96-127.
  if (!ClipPiece(column, row, CELL / 2, p)) return;
  // Roads lie half a cell lower; nothing may reach below the map's last row.
  if (y == map.size - 1 && !cellTarget_.pixels) p.height = std::min(p.height, VIEW_TOP + viewShiftY + CELL * (row + 1) - p.y);
  // The cut above can leave nothing: with the map's last row at view row -1 and no shift, the
  // visible half of the road lies wholly below the map, and the height becomes 0.
  if (p.height <= 0) return;
  sprites.roads[cell.road]->DrawTile(cell.roadSprite, p.srcX, p.srcY, p.width, p.height, Target(), p.x, p.y,
                                     cell.flags & 16, cell.flags & 32);
}

// One piece of a map object: the cell's part of the object's current frame.
void AdvManager::DrawObjectPiece(const MapCell& cell, size_t entryIndex, int level, const Piece& p, bool shadow) {
  // Both indices, entry to object and object to template, are checked before use; an entry that
  // leads nowhere draws nothing.
  const GameMap& map = game->map;
  const DrawEntry& e = cell.drawEntries[entryIndex];
  if (e.objectIndex >= map.objects.size()) return;
  const MapObject& object = map.objects[e.objectIndex];
  if (object.templateIndex >= map.templates.size()) return;
  const ObjectTemplate& tmpl = map.templates[object.templateIndex];
  // The low four bits count columns from the object's right edge, the high four rows from its
  // bottom. For a 3 x 2 template, offsets 0x00 give source (64, 32), the bottom right piece, and
  // 0x12 gives (0, 0), the top left.
  int column = e.offsets & 0xF, row = e.offsets >> 4;
  int srcX = (tmpl.width - 1 - column) * CELL + p.srcX;
  int srcY = (tmpl.height - 1 - row) * CELL + p.srcY;
  PixelTarget t = Target();
  // An object under attack shows the attack sprite in place of its own, with two frames per
  // creature, one for each side: creature 5, side 1 is frame 11. Drawing a single cell to its own
  // target ignores this.
  if (static_cast<int32_t>(e.objectIndex) == attackedObject && sprites.attack && !cellTarget_.pixels) {
    int frame = 2 * attackedCreature + attackedSide;
    if (shadow) sprites.attack->DrawObjectShadow(frame, srcX, srcY, p.width, p.height, t, p.x, p.y, false);
    else sprites.attack->DrawObjectFrame(frame, srcX, srcY, p.width, p.height, t, p.x, p.y, false);
    return;
  }
  const Sprite* sprite = object.templateIndex < templateSprites.size() ? templateSprites[object.templateIndex] : nullptr;
  // The object's own byte shifts its animation, so that equal objects need not move in step. All
  // its pieces use the same byte and counter and therefore show the same frame.
  int frame = AnimatedFrame(sprite, object.randomByte);
  if (frame < 0) return;
  if (shadow) {
    sprite->DrawObjectShadow(frame, srcX, srcY, p.width, p.height, t, p.x, p.y, false);
  } else if (!terrainOnlyView && IsFlaggedObjectClass(tmpl.objectClass)) {
    // The owner is read at the object's entrance and not at the cell being drawn, so all pieces
    // carry one colour. Without an entrance on the map the owner stays -1, which OwnerColour turns
    // into the entry for no owner.
    int ex, ey, owner = -1;
    map.GetEntrance(object, ex, ey);
    if (ex >= 0 && map.IsOnMap(ex, ey, level)) owner = GetCellOwner(*game, map.Cell(ex, ey, level));
    sprite->DrawObjectFrameOutlined(frame, srcX, srcY, p.width, p.height, t, p.x, p.y, OwnerColour(owner), false);
  } else {
    sprite->DrawObjectFrame(frame, srcX, srcY, p.width, p.height, t, p.x, p.y, false);
  }
}

static bool HasMaskBit(uint64_t mask, uint8_t offsets) {
  int column = offsets & 0xF, row = offsets >> 4;
  return (mask >> ObjectTemplate::MaskBit(column, row)) & 1;
}

// Draws only templates marked overlay, which the shadow and object passes skip. Coming before the
// shadows, they lie flat on the ground and take the shadows of other objects. Their layer plays no
// part; the order is that of the cell's entries.
void AdvManager::DrawCellFlatObjects(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  const MapCell& cell = map.Cell(x, y, level);
  if (cell.drawEntries.empty()) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  for (size_t i = 0; i < cell.drawEntries.size(); ++i) {
    const DrawEntry& e = cell.drawEntries[i];
    if (e.objectIndex >= map.objects.size()) continue;
    const MapObject& o = map.objects[e.objectIndex];
    if (o.templateIndex < map.templates.size() && map.templates[o.templateIndex].overlay)
      DrawObjectPiece(cell, i, level, p, false);
  }
}

void AdvManager::DrawCellShadows(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  const MapCell& cell = map.Cell(x, y, level);
  for (size_t i = 0; i < cell.drawEntries.size(); ++i) {
    const DrawEntry& e = cell.drawEntries[i];
    if (e.objectIndex >= map.objects.size()) continue;
    const MapObject& o = map.objects[e.objectIndex];
    if (o.templateIndex >= map.templates.size()) continue;
    const ObjectTemplate& tmpl = map.templates[o.templateIndex];
    // Mask 2 tells which cells the object's shadow falls on; the object pass uses mask 0 for the
    // body. The two can differ, so a cell may get a shadow piece without a body piece.
    if (tmpl.overlay || !HasMaskBit(tmpl.masks[2], e.offsets)) continue;
    // The terrain-only view keeps natural obstacles and drops all other objects; FindNearbyFigures
    // leaves out heroes and boats.
    if (terrainOnlyView && !IsNaturalObstacleClass(tmpl.objectClass)) continue;
    DrawObjectPiece(cell, i, level, p, true);
  }
  // The lifted figure is two cells high from view row 7, so row 7 takes its upper pieces and row 8
  // its lower ones.
  if (LiftedHeroDrawnApart() && row >= 7 && row <= 8) DrawLiftedHeroOnCell(column, row, row - 7, p, true);
  FigureSlots heroes, boats;
  bool anyHero = FindNearbyFigures(x, y, level, 34, heroes);
  bool anyBoat = FindNearbyFigures(x, y, level, 8, boats);
  // Shadows of both rows of figures go down in one call, since no object layers have to come
  // between them here.
  if (anyHero || anyBoat) DrawFigurePieces(heroes, boats, 0, 5, p, true);
}

void AdvManager::DrawCellRouteShadow(int x, int y, int level, int column, int row) {
  uint16_t mark = GetRouteMark(x, y, level);
  // Mark 0 means no arrow on this cell; mark n shows frame n - 1. DrawCellRoute reads the marks
  // the same way, but runs after the objects, so the arrow lies over them while its shadow lies
  // under them.
  if (mark == 0 || !sprites.arrows) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  sprites.arrows->DrawTileShadow(mark - 1, p.srcX, p.srcY, p.width, p.height, Target(), p.x, p.y, false, false);
}

void AdvManager::DrawCellRoute(int x, int y, int level, int column, int row) {
  uint16_t mark = GetRouteMark(x, y, level);
  if (mark == 0 || !sprites.arrows) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  sprites.arrows->DrawTile(mark - 1, p.srcX, p.srcY, p.width, p.height, Target(), p.x, p.y, false, false);
}

void AdvManager::DrawCellObjects(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  const MapCell& cell = map.Cell(x, y, level);
  FigureSlots heroes, boats;
  FindNearbyFigures(x, y, level, 34, heroes);
  FindNearbyFigures(x, y, level, 8, boats);
  const bool lifted = LiftedHeroDrawnApart();
  // With no objects there are no layers to fit between, so the figures are drawn at once.
  if (cell.drawEntries.empty()) {
    DrawFigurePieces(heroes, boats, 0, 5, p, false);
    if (lifted && (row == 7 || row == 8)) DrawLiftedHeroOnCell(column, row, row - 7, p, false);
    return;
  }
  // Layers go from 0 at the bottom to 6 at the top. The entries are scanned again for each layer,
  // which keeps their stored order within a layer.
  for (int layer = 0; layer <= 6; ++layer) {
    for (size_t i = 0; i < cell.drawEntries.size(); ++i) {
      const DrawEntry& e = cell.drawEntries[i];
      if (e.layer != layer || e.objectIndex >= map.objects.size()) continue;
      const MapObject& o = map.objects[e.objectIndex];
      if (o.templateIndex >= map.templates.size()) continue;
      const ObjectTemplate& tmpl = map.templates[o.templateIndex];
      if (tmpl.overlay || !HasMaskBit(tmpl.masks[0], e.offsets)) continue;
      if (terrainOnlyView && !IsNaturalObstacleClass(tmpl.objectClass)) continue;
      DrawObjectPiece(cell, i, level, p, false);
    }
    // Figures standing on this row go over layers 0 and 1; those on the row below over 0-2.
    if (layer == 1) {
      // Slots 0-2 hold the figures on this cell's row and slots 3-5 those on the row below. The
      // lifted hero follows the same rule: view row 8 holds its lower pieces, the row it stands
      // on, and row 7 its upper ones.
      DrawFigurePieces(heroes, boats, 0, 2, p, false);
      if (lifted && row == 8) DrawLiftedHeroOnCell(column, row, 1, p, false);
    } else if (layer == 2) {
      DrawFigurePieces(heroes, boats, 3, 5, p, false);
      if (lifted && row == 7) DrawLiftedHeroOnCell(column, row, 0, p, false);
    }
  }
}

void AdvManager::DrawCellShroud(int x, int y, int level, int column, int row) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  if (!mapHidden && IsExplored(x, y, level)) return;
  // Code 0 stands for full shroud, so a hidden map is covered everywhere without looking at
  // neighbours.
  int code = mapHidden ? 0 : GetShroudEdgeCode(x, y, level);
  Piece p;
  if (!ClipPiece(column, row, 0, p)) return;
  PixelTarget t = Target();
  if (code == 0) {
    // One of four full tiles is picked from the map position, so a cell keeps its tile as the view
    // moves: (3, 1) gives 255 ^ 85 = 170, and 170 >> 6 is 2.
    if (sprites.shroud)
      sprites.shroud->DrawTileWithShadow(((85 * x) ^ (85 * y)) >> 6 & 3, p.srcX, p.srcY, p.width, p.height, t, p.x,
                                         p.y, false, false);
    return;
  }
  // Codes from 100 up mean the same edge mirrored. The hundred has to come off before the variants
  // are chosen.
  bool mirror = code >= 100;
  if (mirror) code -= 100;
  // Codes 1, 3 and 5 each have a second picture, used on odd columns or rows to break up long
  // edges. Code 105 at x = 7 becomes 5, then 6, and shows frame 5 mirrored.
  if ((code == 1 || code == 5) && (x & 1)) code += 1;
  else if (code == 3 && (y & 1)) code = 4;
  if (sprites.shroudEdges)
    sprites.shroudEdges->DrawTileWithShadow(code - 1, p.srcX, p.srcY, p.width, p.height, t, p.x, p.y, mirror, false);
}

// Builds a mask of the eight neighbours that are unexplored and looks up the edge picture for it.
// Bits 1, 2, 4 and 8 are above, right, below and left; 16, 32, 64 and 128 are the diagonals from
// upper right clockwise.
int AdvManager::GetShroudEdgeCode(int x, int y, int level) const {
  const GameMap& map = game->map;
  int mask = 0;
  // Neighbours off the map count as unexplored. Setting their bits first also keeps the loop from
  // asking IsExplored about them; at x = 0 the left three give 8 + 64 + 128 = 200.
  if (x < 1) mask |= 8 | 64 | 128;
  if (x >= map.size - 1) mask |= 2 | 16 | 32;
  if (y < 1) mask |= 1 | 16 | 128;
  if (y >= map.size - 1) mask |= 4 | 32 | 64;
  static constexpr struct { int bit, dx, dy; } kNeighbours[8] = {
      {1, 0, -1}, {2, 1, 0}, {4, 0, 1}, {8, -1, 0}, {16, 1, -1}, {32, 1, 1}, {64, -1, 1}, {128, -1, -1}};
  for (const auto& n : kNeighbours) {
    if (mask & n.bit) continue;
    if (!IsExplored(x + n.dx, y + n.dy, level)) mask |= n.bit;
  }
  return kShroudEdgeTable[mask];
}

// A figure is three cells wide and two high and stands on its middle bottom cell. So the figures
// that reach into (x, y) stand on this row or the one below, at most one column away. Slots are
// numbered 3 * dy + dx + 1: one to the lower left is slot 3.
bool AdvManager::FindNearbyFigures(int x, int y, int level, int objectClass, FigureSlots& slots) const {
  slots = FigureSlots{};
  if (terrainOnlyView) return false;
  const GameMap& map = game->map;
  bool any = false;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = x + dx, cy = y + dy;
      if (!map.IsOnMap(cx, cy, level)) continue;
      const MapCell& c = map.Cell(cx, cy, level);
      // Only the entrance cell of the wanted class counts, and data -1 means no figure. The data
      // is an index into the game's heroes for class 34 and into its boats for class 8.
      if (c.objectClass != objectClass || !(c.flags & CELL_ENTRANCE) || c.data == -1) continue;
      slots[3 * dy + dx + 1] = {true, dx, dy, c.data};
      any = true;
    }
  return any;
}

void AdvManager::DrawFigurePieces(const FigureSlots& heroes, const FigureSlots& boats, int first, int last,
                                  const Piece& p, bool shadow) {
  // A cell has one object class, so the same slot cannot hold both a hero and a boat. The order
  // that matters is from slot to slot, with later ones drawn over earlier ones.
  for (int k = first; k <= last; ++k) {
    if (heroes[k].found) DrawHeroPiece(k, heroes[k], p, shadow);
    if (boats[k].found) DrawBoatPiece(k, boats[k], p, shadow);
  }
}

namespace {

// Draws the piece of a 96 x 64 figure sprite at (srcX, srcY) of its frame.
void DrawFigureSprite(const Sprite* sprite, int group, int frame, int srcX, int srcY, int w, int h,
                      const PixelTarget& t, int x, int y, bool mirror, bool shadow) {
  // Takes a missing sprite and the -1 of AnimatedFrame, so callers can pass on what they found
  // without testing it.
  if (!sprite || frame < 0) return;
  if (shadow) sprite->DrawObjectGroupShadow(group, frame, srcX, srcY, w, h, t, x, y, mirror);
  else sprite->DrawObjectGroupFrame(group, frame, srcX, srcY, w, h, t, x, y, mirror);
}

}  // namespace

// A boat with its wake (left out on coastal water, whose cells carry flag 0x200) and, when it
// carries a hero, its flag, as one figure piece. A boat under the lifted hero sails with the
// hero, so its cell is the hero's.
void AdvManager::DrawBoatFigure(const Boat& boat, int facing, bool withFlag, int srcX, int srcY, const Piece& p,
                                bool shadow, int liftedFrame) {
  // The kind indexes the wake, flag and hull sprites, which are used for kinds 0-2 only.
  if (boat.kind >= 3) return;
  int group = liftedFrame >= 0 ? walkGroup : Hero::SpriteGroupOfFacing(facing);
  bool mirror = FacingMirrored(facing);
  PixelTarget t = Target();
  const MapPlacement* at = &boat.placement;
  if (liftedFrame >= 0)
    if (const Hero* hero = SelectedHero()) at = &hero->placement;
  bool coast = false;
  if (game->map.IsOnMap(at->x, at->y, at->level)) {
    const MapCell& cell = game->map.Cell(at->x, at->y, at->level);
    coast = cell.terrain == TERRAIN_WATER && (cell.flags & CELL_MAP_BLOCKED);
  }
  // A liftedFrame of 0 or more means the lifted hero's boat: wake and hull then follow the walk
  // frame, otherwise the shared animation counter. The hull is drawn last and covers the wake and
  // flag.
  auto frameOf = [&](const Sprite* s) { return liftedFrame >= 0 ? liftedFrame : AnimatedFrame(s, 0); };
  const Sprite* wake = sprites.wakes[boat.kind];
  if (!coast) DrawFigureSprite(wake, group, frameOf(wake), srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
  if (withFlag && boat.owner >= 0 && boat.owner < 8) {
    const Sprite* flag = sprites.boatFlags[boat.kind][boat.owner];
    // The flag of a sailing boat keeps waving by the shared counter, with the walk frame added as
    // its phase.
    int frame = liftedFrame >= 0 ? AnimatedFrame(flag, liftedFrame) : AnimatedFrame(flag, 0);
    DrawFigureSprite(flag, group, frame, srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
  }
  const Sprite* hull = sprites.boats[boat.kind];
  DrawFigureSprite(hull, group, frameOf(hull), srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
}

void AdvManager::DrawHeroPiece(int slot, const FigureSlot& found, const Piece& p, bool shadow) {
  if (found.data < 0 || found.data >= static_cast<int32_t>(game->heroes.size())) return;
  const Hero& hero = game->heroes[found.data];
  // The slot tells where the figure stands, and the piece is the opposite part of its frame. Slot
  // 0, a figure one column to the left, shows its lower right piece at (64, 32); slot 4, a figure
  // straight below, shows its upper middle piece at (32, 0).
  int srcX = 64 - CELL * (slot % 3) + p.srcX;
  int srcY = CELL - CELL * (slot / 3) + p.srcY;
  bool ownerValid = hero.owner >= 0 && hero.owner < 8;
  // A hero aboard is shown by the boat found for its id, in the hero's direction and with the
  // flag. If no boat is found, nothing is drawn.
  if (hero.heroFlags & HERO_ABOARD) {
    if (shadow && !ownerValid) return;
    if (const Boat* boat = game->FindBoat(hero.id, 1)) DrawBoatFigure(*boat, hero.direction, true, srcX, srcY, p, shadow, -1);
    return;
  }
  if (!ownerValid) return;
  int group = Hero::SpriteGroupOfFacing(hero.direction);
  bool mirror = FacingMirrored(hero.direction);
  PixelTarget t = Target();
  const Sprite* flag = sprites.heroFlags[hero.owner];
  DrawFigureSprite(flag, group, AnimatedFrame(flag, 0), srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
  const Sprite* body = hero.heroClass >= 0 && hero.heroClass < 16 ? sprites.heroes[hero.heroClass] : nullptr;
  DrawFigureSprite(body, group, AnimatedFrame(body, 0), srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
}

void AdvManager::DrawBoatPiece(int slot, const FigureSlot& found, const Piece& p, bool shadow) {
  if (found.data < 0 || found.data >= static_cast<int32_t>(game->boats.size())) return;
  const Boat& boat = game->boats[found.data];
  int srcX = 64 - CELL * (slot % 3) + p.srcX;
  int srcY = CELL - CELL * (slot / 3) + p.srcY;
  // A boat found on the map by its own class has no hero figure, so it is drawn without a flag.
  DrawBoatFigure(boat, boat.direction, false, srcX, srcY, p, shadow, -1);
}

// The lifted selected hero's piece (column 0-2, row 0-1) on view cell (column, row): drawn at
// the view centre whatever the walk's pixel offsets, as the map slides under it.
void AdvManager::DrawLiftedHeroOnCell(int column, int row, int pieceRow, const Piece&, bool shadow) {
  // The figure fills view columns 8-10, which become its piece columns 0-2.
  if (column < 8 || column > 10) return;
  if (shadow) DrawSelectedHeroShadow(column - 8, pieceRow);
  else DrawSelectedHero(column - 8, pieceRow);
  (void)row;
}

void AdvManager::DrawSelectedHero(int column, int row) { DrawSelectedHeroPiece(column, row, false); }

void AdvManager::DrawSelectedHeroShadow(int column, int row) { DrawSelectedHeroPiece(column, row, true); }

void AdvManager::DrawSelectedHeroPiece(int column, int row, bool shadow) {
  Hero* hero = SelectedHero();
  if (!hero) return;
  Piece p;
  const ViewClip& c = viewClip_;
  // The place comes from the fixed view position and not from ClipPiece, which would add the
  // walk's shift. Piece (1, 0) lands at x 288 and view row 224 throughout the walk.
  if (!ClipToView(LIFTED_LEFT + CELL * column, LIFTED_TOP + CELL * row, c.left, c.top, c.right, c.bottom, p.srcX,
                  p.srcY, p.x, p.y, p.width, p.height))
    return;
  int srcX = CELL * column + p.srcX, srcY = CELL * row + p.srcY;
  bool ownerValid = hero->owner >= 0 && hero->owner < 8;
  // Class 8 is the boat class, so the hero sails. The boat is drawn with the walk's facing and
  // frame, which can differ from the direction stored in the boat.
  if (walkClass == 8) {
    if (shadow && !ownerValid) return;
    if (const Boat* boat = game->FindBoat(hero->id, 1))
      DrawBoatFigure(*boat, walkFacing, true, srcX, srcY, p, shadow, walkFrame);
    return;
  }
  if (!ownerValid) return;
  bool mirror = FacingMirrored(walkFacing);
  PixelTarget t = Target();
  const Sprite* flag = sprites.heroFlags[hero->owner];
  DrawFigureSprite(flag, walkGroup, AnimatedFrame(flag, walkFrame), srcX, srcY, p.width, p.height, t, p.x, p.y,
                   mirror, shadow);
  const Sprite* body = hero->heroClass >= 0 && hero->heroClass < 16 ? sprites.heroes[hero->heroClass] : nullptr;
  DrawFigureSprite(body, walkGroup, walkFrame, srcX, srcY, p.width, p.height, t, p.x, p.y, mirror, shadow);
}

bool AdvManager::LiftedHeroClip(int& srcX, int& srcY, int& x, int& y, int& width, int& height) const {
  // The map's rectangle on the screen as the view (with the walk's sliding offsets) shows it,
  // cut to the view.
  const int size = game->map.size;
  // viewShiftX - CELL * viewX is where the map's left edge falls on the screen. With viewX = -9
  // and no shift it is 288, so the figure starts at x = 288 instead of 256, srcX is 32 and at most
  // 64 of its 96 pixels remain.
  int left = std::max(VIEW_LEFT, viewShiftX - CELL * viewX);
  int right = std::min(VIEW_LEFT + VIEW_WIDTH, viewShiftX + CELL * (size - viewX));
  int top = std::max(VIEW_TOP, VIEW_TOP + viewShiftY - CELL * viewY);
  int bottom = std::min(VIEW_TOP + VIEW_HEIGHT, VIEW_TOP + viewShiftY + CELL * (size - viewY));
  x = std::max(LIFTED_LEFT, left);
  y = std::max(LIFTED_TOP + VIEW_TOP, top);
  width = std::min(LIFTED_LEFT + 3 * CELL, right) - x;
  height = std::min(LIFTED_TOP + VIEW_TOP + 2 * CELL, bottom) - y;
  srcX = x - LIFTED_LEFT;
  srcY = y - LIFTED_TOP - VIEW_TOP;
  return width > 0 && height > 0;
}

// The lifted hero whole and half see-through over everything drawn so far, so that it shows
// through the objects in front of it. The parts off the map (a hero beside the map's edge)
// are cut away. Each picture of a walk shows the next walk frame; a walk sample chosen in the
// middle of the 8 frames starts when they wrap.
void AdvManager::DrawWalkingHero() {
  Hero* hero = SelectedHero();
  if (!hero || hero->owner < 0 || hero->owner >= 8) return;
  bool mirror = FacingMirrored(walkFacing);
  PixelTarget t = Target();
  int srcX, srcY, x, y, w, h;
  // Only the drawing depends on the clip. The walk frame below moves on even when the figure is
  // wholly cut away, so the walk keeps its pace.
  if (LiftedHeroClip(srcX, srcY, x, y, w, h)) {
    auto draw = [&](const Sprite* s, int frame) {
      if (s && frame >= 0) s->DrawObjectGroupFrameTranslucent(walkGroup, frame, srcX, srcY, w, h, t, x, y, mirror);
    };
    if (walkClass == 8) {
      const Boat* boat = game->FindBoat(hero->id, 1);
      if (boat && boat->kind < 3) {
        if (boat->owner >= 0 && boat->owner < 8) {
          const Sprite* flag = sprites.boatFlags[boat->kind][boat->owner];
          draw(flag, AnimatedFrame(flag, walkFrame));
        }
        draw(sprites.boats[boat->kind], walkFrame);
      }
    } else {
      const Sprite* flag = sprites.heroFlags[hero->owner];
      draw(flag, AnimatedFrame(flag, walkFrame));
      draw(hero->heroClass >= 0 && hero->heroClass < 16 ? sprites.heroes[hero->heroClass] : nullptr, walkFrame);
    }
  }
  // A lifted hero that stands still goes back to the first frame, so the next walk begins there.
  if (!walking) {
    walkFrame = 0;
    return;
  }
  // Must follow the shadow and object passes, which draw the same hero with the current walkFrame;
  // moving on earlier would give one picture two different frames.
  walkFrame = (walkFrame + 1) % 8;
  if (walkFrame == 0 && pendingWalkSample >= 0) StartWalkSample(pendingWalkSample);
}

void AdvManager::DrawMapViewCorners() {
  static constexpr int kCorners[4][2] = {{6, 6}, {556, 6}, {6, 508}, {556, 508}};
  PixelTarget t = Target();
  // The local player's index picks the frame of each corner piece; without a game frame 0 is used.
  int colour = game ? game->GetLocalPlayerIndex() : 0;
  const bool whole = viewClip_.left == WHOLE_VIEW.left && viewClip_.top == WHOLE_VIEW.top &&
                     viewClip_.right == WHOLE_VIEW.right && viewClip_.bottom == WHOLE_VIEW.bottom;
  for (int i = 0; i < 4; ++i) {
    const Sprite* corner = sprites.corners[i];
    if (!corner) continue;
    const int cx = kCorners[i][0], cy = kCorners[i][1];
    if (whole) {
      corner->DrawWholeFrame(colour, t, cx, cy, false, true);
      continue;
    }
    // Only the corner's part inside the cells drawn again: the rest is on the screen already.
    const int left = std::max(cx, viewClip_.left), top = std::max(cy, VIEW_TOP + viewClip_.top);
    const SpriteFrame* frame = corner->Frame(0, colour);
    if (!frame) continue;
    const int right = std::min(cx + frame->FullWidth(), viewClip_.right);
    const int bottom = std::min(cy + frame->FullHeight(), VIEW_TOP + viewClip_.bottom);
    if (left < right && top < bottom)
      corner->DrawFrameTransparent(colour, left - cx, top - cy, right - left, bottom - top, t, left, top, false, true);
  }
}
