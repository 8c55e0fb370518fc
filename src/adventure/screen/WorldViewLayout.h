// The world view's geometry and reveal switches: how many map cells the reduced picture shows
// at a zoom, where they land on the screen, which pixels of a 32 x 32 cell picture stand for
// each reduced pixel, and which kinds of objects the view spells reveal. Plain values, so the
// rules can be checked apart from any drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/gfx/Bitmap16.h"

class Sprite;

// The three zooms: a 32-bit factor and the pixels per cell it gives.
struct WorldViewZoom {
  float zoom;
  int cellPixels;
};
constexpr WorldViewZoom WORLD_VIEW_ZOOMS[3] = {{7.68f, 7}, {11.84f, 11}, {16.0f, 16}};

struct WorldViewLayout {
  float zoom = 11.84f;
  int cellPixels = 11;
  std::array<int, 16> sampleOffsets{};  // for each reduced pixel, the cell picture's pixel it takes
  int columns = 0;                      // cells shown across and down (at most the map size)
  int rows = 0;
  int halfColumns = 0;
  int halfRows = 0;
  int marginX = 0;                      // the picture centred in 608 x 544 pixels
  int marginY = 0;

  // The layout of a zoom on a map of a size.
  static WorldViewLayout For(WorldViewZoom zoom, int mapSize);
  // The first column (or row) shown around a centre: the centre in the middle, the shown
  // cells kept inside the map.
  static int OriginFor(int centre, int half, int count, int mapSize);
  // The pixels by which a 32 x 32 symbol is moved up and left to stand centred on a cell.
  int SymbolShift() const { return static_cast<int>((32.0f - zoom) * 0.5f); }
};

// What the view spells reveal on cells the player has not explored.
struct WorldViewReveal {
  bool artifacts = false;
  bool heroes = false;
  bool towns = false;
  bool resources = false;
  bool mines = false;
  bool wholeTerrain = false;  // every cell's ground and natural obstacles, and no shroud

  // Spell 5 shows artifacts (heroes from level 2, towns at level 3); spell 3 resources (mines
  // from level 2, the whole terrain at level 3); anything else nothing.
  static WorldViewReveal For(int spell, int schoolLevel);
};

// The symbol kinds of "VWsymbol.def"; a frame is kind + 19 x owner, or kind + 152 without one.
enum WorldViewSymbol : int {
  SYMBOL_TOWN = 0,
  SYMBOL_HERO = 1,
  SYMBOL_ARTIFACT = 2,
  SYMBOL_MINE = 5,       // + the mine's resource 0-6
  SYMBOL_RESOURCE = 12,  // + the resource 0-6
  SYMBOLS_PER_OWNER = 19,
  SYMBOL_NO_OWNER = 152,
  SYMBOL_FRAMES = 171,
};
int WorldViewSymbolFrame(int kind, int owner);
// The symbol kind of an object class (-1 for a class without one), and whether the reveal
// switches show it on an unexplored cell.
int WorldViewSymbolKind(int objectClass, int subtype);
bool WorldViewRevealed(const WorldViewReveal& reveal, int objectClass);

// The world view's state while its window is open.
struct WorldViewState {
  WorldViewLayout layout;
  WorldViewReveal reveal;
  int originX = 0;  // the top-left cell shown
  int originY = 0;
  int level = 0;
  Sprite* symbols = nullptr;             // "VWsymbol.def"
  std::unique_ptr<Bitmap16> cellScratch; // 64 x 64: one cell composed before it is reduced
};
