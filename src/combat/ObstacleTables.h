// The battlefield's obstacles as static tables: the 61 kinds of single obstacles that the
// placement scatters by terrain, the 29 fixed layouts (large pictures that block many hexes at
// once), the kind the moat mines use, and the hexes that two ships' rails block. The tables
// depend on nothing but the hex numbering (column + 17 x row), so the data generator draws the
// obstacles' pictures from the same cells the battle blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Battlefield masks: one bit per terrain type 0-7, and the special grounds.
constexpr uint32_t OBSTACLE_MASK_BEACH = 0x1000;
constexpr uint32_t OBSTACLE_MASK_MAGIC = 0x2000;
constexpr uint32_t OBSTACLE_MASK_CURSED = 0x4000;

constexpr int NUM_OBSTACLE_KINDS = 61;
constexpr int NUM_OBSTACLE_LAYOUTS = 29;
constexpr int OBSTACLE_MAX_CELLS = 8;
constexpr int LAYOUT_MAX_HEXES = 25;

// Where an obstacle's picture lies: the frame's top-left corner is this far left of and above
// the reference point of the obstacle's anchor hex.
constexpr int OBSTACLE_ORIGIN_X = 80;
constexpr int OBSTACLE_ORIGIN_Y = 270;
constexpr int OBSTACLE_FRAME_WIDTH = 500;
constexpr int OBSTACLE_FRAME_HEIGHT = 300;

// How an obstacle is drawn: standing ones in the order of the rows, so that nearer stacks cover
// them; flat ones (pools, craters, cracks) into the ground under everything.
constexpr uint8_t OBSTACLE_DRAW_STANDING = 0;
constexpr uint8_t OBSTACLE_DRAW_FLAT = 1;

struct ObstacleKind {
  uint32_t terrainMask;   // battlefields on which the kind may appear
  uint8_t minimumRow;     // the anchor's row is at least this
  uint8_t width;          // columns reached to the right of the anchor
  uint8_t cellCount;
  uint8_t drawing;        // OBSTACLE_DRAW_*
  std::array<int8_t, OBSTACLE_MAX_CELLS> offsets;  // from an anchor in an even row
  const char* sprite;
};

struct ObstacleLayout {
  uint16_t terrainMask;
  int32_t x;              // the picture's top-left corner on the battlefield
  int32_t y;
  std::array<int16_t, LAYOUT_MAX_HEXES + 1> hexes;  // blocked hexes; -1 ends the list early
  const char* picture;
};

extern const std::array<ObstacleKind, NUM_OBSTACLE_KINDS> OBSTACLE_KINDS;
extern const std::array<ObstacleLayout, NUM_OBSTACLE_LAYOUTS> OBSTACLE_LAYOUTS;
// The one-cell kind of a mine laid in a moat (the land-mine spell lays the same).
extern const ObstacleKind MOAT_MINE_KIND;
// The kinds spells lay: quicksand, the force field below and from school level 2 (its hexes
// leaning up toward the enemy) and one hex of a fire wall.
extern const ObstacleKind QUICKSAND_KIND;
extern const std::array<ObstacleKind, 2> FORCE_FIELD_KINDS;
extern const ObstacleKind FIRE_WALL_KIND;
// Hexes a battle between two ships blocks: the rails and the water between the decks.
extern const std::array<int16_t, 32> SHIP_TO_SHIP_HEXES;

// The hex an obstacle's cell covers: anchor + offset, one further left when the anchor lies in
// an odd row and the cell in an even one (the offsets are counted from an even row).
int ObstacleCellHex(int anchor, int offset);
// The blocked hexes of a layout (at most 25).
std::span<const int16_t> LayoutHexes(const ObstacleLayout& layout);
