// The radar: one block of pixels per map cell of a level in the 144 x 144 square at the top
// right of the screen, painted straight into the screen bitmap, with the frame that marks the
// part of the map the view shows.
#include <cmath>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/ResourceManager.h"
#include "net/CDPlaySession.h"
#include "world/Game.h"

namespace {

// Paints the map cells as blocks of colour and lays the view frame over them. DrawRadar passes the
// current view to DrawRadarAt, which first settles whether a computer's turn hides the radar
// behind a cover, then asks RadarColour for the colour of each cell. RadarColour tests fog,
// heroes, owners, obstacles and plain ground in that order; RadarOwner and IsRadarObstacleClass
// sort the object classes for it. The computerCoverDrawn flag, shared with the screen redraw,
// keeps the cover from being drawn again or painted over until it is cleared.
bool IsRadarObstacleClass(int c) {
  switch (c) {
    case 116: case 118: case 119: case 121: case 123: case 126: case 128: case 131: case 133: case 134:
    case 135: case 137: case 148: case 149: case 152: case 153: case 154: case 155: case 158: case 159:
    case 160: return true;
    default: return false;
  }
}

// The owner shown for an owned object's cell, from the record of its entrance; `owned` tells
// whether the class is one that shows an owner at all.
int RadarOwner(const Game& game, int objectClass, int x, int y, int level, bool& owned) {
  owned = true;
  const MapCell* entrance = game.map.GetEntranceCell(x, y, level);
  // An index outside the list gives -1 while `owned` stays true, so the cell still gets its colour
  // from OwnerColour and not from the terrain.
  auto owner = [&](auto& list, int32_t data) -> int {
    return data >= 0 && static_cast<size_t>(data) < list.size() ? list[data].owner : -1;
  };
  switch (objectClass) {
    case 17:
    case 20: {
      if (!entrance) break;
      int32_t data = GetBaseObjectData(game, *entrance);
      if (data < 0 || static_cast<size_t>(data) >= game.dwellings.size()) break;
      int first = game.dwellings[data].creatures[0];
      // A dwelling whose first creature is 112 to 115 shows no owner: the break leads to `owned =
      // false`, and RadarColour goes on to the obstacle or ground colour.
      if (first >= 112 && first <= 115) break;
      return game.dwellings[data].owner;
    }
    case 33:
      if (entrance) return owner(game.garrisons, GetBaseObjectData(game, *entrance));
      break;
    case 42:
    case 53:
      if (entrance) return owner(game.mines, GetBaseObjectData(game, *entrance));
      break;
    case 87:
      // The owner is the low byte of the data itself, read as signed: 0x02 gives 2, 0xFF gives -1.
      if (entrance) return static_cast<int8_t>(GetBaseObjectData(game, *entrance) & 0xFF);
      break;
    case 98:
      if (entrance) {
        int32_t data = GetBaseObjectData(game, *entrance);
        if (data >= 0 && static_cast<size_t>(data) < game.towns.size()) return game.towns[data].townOwner;
      }
      break;
    default: break;
  }
  owned = false;
  return -1;
}

}  // namespace

void AdvManager::DrawRadarAt(int originX, int originY, int level, bool updateScreen, bool showMines,
                             bool showHeroes, bool showTowns) {
  if (!game || !heroWindowManager || !heroWindowManager->screen) return;
  Bitmap16& screen = *heroWindowManager->screen;
  const int left = RADAR_LEFT, top = RADAR_TOP, size = RADAR_SIZE;
  bool currentHuman = currentPlayer && currentPlayer->IsHuman();
  bool currentLocalHuman = currentPlayer && currentPlayer->IsLocalHuman();
  if (networkGameFlag && !currentLocalHuman && NetworkListenerHolds() && !replayingActionLog) updateScreen = false;
  if (!currentHuman && !computerCoverDrawn && (!networkGameFlag || soloPlay)) DrawComputerTurnCover();
  if (!networkGameFlag && !currentHuman && !soloPlay) return;
  // With the cover up, a computer's turn leaves the radar alone; once a human is to move, the flag
  // is cleared below and painting starts again.
  if (computerCoverDrawn && !currentHuman) return;
  computerCoverDrawn = false;

  GameMap& map = game->map;
  int heroX = -1, heroY = -1;
  Player& local = game->GetLocalPlayer();
  // The position stays at -1, which no cell matches, when no hero is selected or the hero is on
  // another level.
  if (local.selectedHero < MAX_HEROES) {
    const Hero& h = game->heroes[local.selectedHero];
    if (h.placement.level == level) {
      heroX = h.placement.x;
      heroY = h.placement.y;
    }
  }
  int n = map.size;
  // A map wider than the radar is not painted, as some of its cells would get no pixel.
  bool painted = n > 0 && n <= size && level >= 0 && level < map.Levels();
  if (painted) {
    // The four standard sizes have fixed block layouts; a map of another size (up to 144)
    // spreads its cells evenly over the radar.
    bool standard = n == 36 || n == 72 || n == 108 || n == 144;
    // The differences add up to exactly `size`, so no gap is left at the edge. With 100 cells on
    // 144 pixels the first three blocks are 1, 1 and 2 wide.
    auto spread = [n, size](int i) { return (i + 1) * size / n - i * size / n; };
    auto blockWidth = [n, standard, spread](int i) {
      // At 108 cells, three columns share four pixels as 2, 1, 1; the rows below use 1, 1, 2. Both
      // come to 36 * 4 = 144.
      return !standard ? spread(i) : n == 36 ? 4 : n == 72 ? 2 : n == 108 ? (i % 3 == 0 ? 2 : 1) : 1;
    };
    auto blockHeight = [n, standard, spread](int j) {
      return !standard ? spread(j) : n == 36 ? 4 : n == 72 ? 2 : n == 108 ? (j % 3 == 2 ? 2 : 1) : 1;
    };
    int py = top;
    for (int y = 0; y < n; ++y) {
      int h = blockHeight(y);
      int px = left;
      for (int x = 0; x < n; ++x) {
        int w = blockWidth(x);
        uint16_t colour = RadarColour(x, y, level, heroX, heroY, showMines, showHeroes, showTowns);
        for (int r = 0; r < h; ++r) {
          uint16_t* row = screen.PixelAddress(px, py + r);
          for (int c = 0; c < w; ++c) row[c] = colour;
        }
        px += w;
      }
      py += h;
    }
  }

  // The frame that marks the view's area.
  int frame = -1;
  double scale = 0;
  switch (n) {
    case 144: scale = 1; frame = !worldViewOpen ? 1 : worldViewZoom == 16 ? 5 : worldViewZoom == 11 ? 6 : 7; break;
    case 108:
      scale = 4.0 / 3.0;
      frame = !worldViewOpen ? 2 : worldViewZoom == 16 ? 8 : worldViewZoom == 11 ? 9 : 10;
      break;
    case 72: scale = 2; frame = !worldViewOpen ? 3 : worldViewZoom == 16 ? 11 : worldViewZoom == 11 ? 12 : -1; break;
    case 36: scale = 4; frame = !worldViewOpen ? 4 : worldViewZoom == 16 ? 13 : -1; break;
    default:
      // Another size: the map view's frame of the nearest standard scale, placed at this one.
      if (n > 0 && !worldViewOpen) {
        scale = static_cast<double>(size) / n;
        // The limits lie halfway between the standard sizes: a map of 100 takes the frame picture
        // for 108, placed at 1.44 pixels per cell.
        frame = n < 54 ? 4 : n < 90 ? 3 : n < 126 ? 2 : 1;
      }
      break;
  }
  if (frame >= 0 && sprites.radar) {
    const SpriteFrame* f = sprites.radar->Frame(0, frame);
    if (f) {
      int x = left, y = top, srcX = 0, srcY = 0;
      // A view that begins off the map cuts the frame picture instead of moving it left of the
      // radar: at scale 2, an origin of 10 shifts it 20 pixels right, an origin of -9 skips its
      // first 18 columns.
      if (originX >= 0) x += static_cast<int>(std::trunc(originX * scale));
      else srcX = static_cast<int>(std::trunc(-originX * scale));
      if (originY >= 0) y += static_cast<int>(std::trunc(originY * scale));
      else srcY = static_cast<int>(std::trunc(-originY * scale));
      int w = std::max(0, std::min(f->FullWidth() - srcX, left + size - x));
      int h = std::max(0, std::min(f->FullHeight() - srcY, top + size - y));
      if (w > 0 && h > 0) sprites.radar->DrawFrameTransparent(frame, srcX, srcY, w, h, Target(), x, y, false, true);
    }
  }
  if (updateScreen) heroWindowManager->UpdateScreenRect(left, top, size, size);
}

void AdvManager::DrawRadar(bool updateScreen, bool showMines, bool showHeroes, bool showTowns) {
  DrawRadarAt(viewX, viewY, viewLevel, updateScreen, showMines, showHeroes, showTowns);
}

uint16_t AdvManager::RadarColour(int x, int y, int level, int heroX, int heroY, bool showMines, bool showHeroes,
                                 bool showTowns) {
  const GameMap& map = game->map;
  const MapCell& cell = map.Cell(x, y, level);
  bool visible = !mapHidden && (map.visibility[map.CellIndex(x, y, level)] & viewerMask);
  // These two flags lift the fog from single cells, whatever the visibility mask says.
  if ((showMines && cell.objectClass == 53) || (showHeroes && cell.objectClass == 34)) visible = true;
  if (!visible && !(showTowns && cell.objectClass == 98)) return 0;
  Sprite* tiles = cell.terrain < sprites.terrain.size() ? sprites.terrain[cell.terrain] : nullptr;
  const uint16_t* palette = tiles ? tiles->GetPaletteColours() : nullptr;
  uint16_t ground = palette ? palette[8] : 0;
  // This comes before the object tests because the selected hero may be lifted off the map, and
  // its cell then holds no hero object.
  if (x == heroX && y == heroY) {
    const Player& local = game->GetLocalPlayer();
    return OwnerColour(game->heroes[local.selectedHero].owner);
  }
  if (cell.objectClass == 34 && (cell.flags & CELL_ENTRANCE)) {
    // For a hero's cell, data is the index into heroPool, which gives the owner; 255 and other
    // values from 8 up become -1.
    int owner = cell.data >= 0 && cell.data < MAX_HEROES ? game->heroPool[cell.data] : 255;
    return OwnerColour(owner < 8 ? owner : -1);
  }
  int base = GetBaseObjectClass(*game, cell);
  bool blocked = !(cell.flags & CELL_PASSABLE);
  // Passable cells that are not an entrance keep the ground colour even when they belong to an
  // owned object's picture.
  if (blocked || (cell.flags & CELL_ENTRANCE)) {
    bool owned = false;
    int owner = RadarOwner(*game, base, x, y, level, owned);
    if (owned) return OwnerColour(owner);
  }
  if (blocked && IsRadarObstacleClass(base)) return palette ? palette[9] : 0;
  return ground;
}

void AdvManager::DrawComputerTurnCover() {
  if (NetworkListenerHolds() || !heroWindowManager || !heroWindowManager->screen) return;
  if (Bitmap8* cover = ResourceManager::GetBitmap8("aishield.pcx")) {
    cover->BlitTo(0, 0, RADAR_SIZE, RADAR_SIZE, *heroWindowManager->screen, RADAR_LEFT, RADAR_TOP, false);
    ResourceManager::Release(cover);
  }
  // The flag is set even when the picture could not be loaded, so the cover is not tried again on
  // the next radar redraw.
  heroWindowManager->UpdateScreenRect(RADAR_LEFT, RADAR_TOP, RADAR_SIZE, RADAR_SIZE);
  computerCoverDrawn = true;
}
