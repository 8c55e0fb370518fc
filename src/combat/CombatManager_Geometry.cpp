// The battlefield's geometry: 187 hexes in 11 rows of 17, odd rows shifted half a hex to the
// left. Hex h = column + 17 x row.
//
// The two edge columns (0 and 16) hold only what is placed there on purpose (war machines, the
// siege works), so no hex ever lists an edge-column hex as its neighbour: a stack can step out
// of an edge column onto the field but never back in. The rule is applied the same way from
// every hex, the edge columns included; in odd rows the up-right and down-right candidates of
// a column-0 hex and in even rows the down-left and up-left candidates of a column-16 hex fall
// in the same edge column and are left out with the rest.
#include "combat/CombatManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int HEX_WIDTH = 44;       // pixels from one hex's left edge to the next one's
constexpr int HEX_ROW_HEIGHT = 42;  // pixels from one row's top to the next one's
constexpr int HEX_HEIGHT = 52;      // a hex overlaps the row below it by 10 pixels
constexpr int ODD_ROW_SHIFT = 22;   // odd rows sit half a hex to the left
constexpr int FIELD_LEFT = 14;      // screen x of the odd rows' left edge
constexpr int HEX_TOP = 86;         // screen y of row 0's top
constexpr int HEX_REFERENCE_DX = 22;  // reference point: the hex's middle at the stack's feet
constexpr int HEX_REFERENCE_DY = 42;
// A hex reaches 10 pixels into the row below: in that band the slanting top edges of the lower
// row's hexes decide which row a point belongs to.
constexpr int OVERLAP_BAND = HEX_HEIGHT - HEX_ROW_HEIGHT;
constexpr int FIELD_WIDTH = COMBAT_COLUMNS * HEX_WIDTH;
constexpr int FIELD_HEIGHT = COMBAT_ROWS * HEX_ROW_HEIGHT + OVERLAP_BAND;

struct ScreenZone {
  int number;
  int left, top, right, bottom;  // inclusive
};

// Screen areas that answer before the hexes below them, in the order they are tried.
constexpr ScreenZone SCREEN_ZONES[] = {
    {HEX_ZONE_LEFT_HERO, 0, 16, 57, 127},
    {HEX_ZONE_RIGHT_HERO, 741, 16, 799, 127},
    {HEX_ZONE_KEEP, 742, 160, 799, 337},
    {HEX_ZONE_UPPER_TOWER, 564, 0, 651, 85},
};

bool IsEdgeColumn(int hex) {
  int column = hex % COMBAT_COLUMNS;
  return column == 0 || column == COMBAT_COLUMNS - 1;
}

// The table entry of hex h in direction d (0 up-right, clockwise, to 5 up-left).
int NeighbourOf(int hex, int direction) {
  int row = hex / COMBAT_COLUMNS;
  int column = hex % COMBAT_COLUMNS;
  if (column == 0 && direction > 2) return -1;
  if (column == COMBAT_COLUMNS - 1 && direction < 3) return -1;
  bool odd = row % 2 != 0;
  int candidate = -1;
  switch (direction) {
    case 0: candidate = hex - (odd ? 17 : 16); break;
    case 1: candidate = hex + 1; break;
    case 2: candidate = hex + (odd ? 17 : 18); break;
    case 3: candidate = hex + (odd ? 16 : 17); break;
    case 4: candidate = hex - 1; break;
    case 5: candidate = hex - (odd ? 18 : 17); break;
    default: return -1;
  }
  if (candidate < 0 || candidate >= NUM_COMBAT_HEXES || IsEdgeColumn(candidate)) return -1;
  return candidate;
}

}  // namespace

void CombatManager::LayOutHexes() {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    int row = h / COMBAT_COLUMNS;
    int column = h % COMBAT_COLUMNS;
    int left = FIELD_LEFT + HEX_WIDTH * column + (row % 2 == 0 ? ODD_ROW_SHIFT : 0);
    int top = HEX_ROW_HEIGHT * row + HEX_TOP;
    CombatHex& hex = hexes[h];
    hex = CombatHex{};
    hex.left = static_cast<int16_t>(left);
    hex.top = static_cast<int16_t>(top);
    hex.right = static_cast<int16_t>(left + HEX_WIDTH);
    hex.bottom = static_cast<int16_t>(top + HEX_HEIGHT);
    hex.x = static_cast<int16_t>(left + HEX_REFERENCE_DX);
    hex.y = static_cast<int16_t>(top + HEX_REFERENCE_DY);
    hex.drawY = hex.y;
  }
}

void CombatManager::BuildNeighbourTable() {
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h)
    for (int d = 0; d < HEX_DIRECTIONS; ++d) neighbours[h][d] = static_cast<int16_t>(NeighbourOf(h, d));
}

int CombatManager::HexAtPoint(int x, int y) {
  for (const ScreenZone& zone : SCREEN_ZONES)
    if (x >= zone.left && x <= zone.right && y >= zone.top && y <= zone.bottom) return zone.number;

  int fx = x - FIELD_LEFT;
  int fy = y - HEX_TOP;
  int row = fy / HEX_ROW_HEIGHT;
  if (row % 2 == 0) fx -= ODD_ROW_SHIFT;
  // The bounds are those of the point's own row band, tested before the band rule: the lowest
  // corner of an edge-column hex that juts out beyond the next row counts as off the field.
  if (fx < 0 || fx >= FIELD_WIDTH || fy < 0 || fy >= FIELD_HEIGHT) return -1;
  int column = fx / HEX_WIDTH;

  int inBand = fy % HEX_ROW_HEIGHT;
  if (inBand < OVERLAP_BAND) {
    // Above the slanting top edges of this row's hex the point lies in a hex of the row
    // above, which is shifted half a hex against this one.
    // The edge climbs one pixel for every two towards the top point (halves truncated).
    int rx = fx % HEX_WIDTH;
    if (inBand < std::abs(rx - HEX_WIDTH / 2) / 2) {
      --row;
      bool odd = row % 2 != 0;
      if (rx >= HEX_WIDTH / 2 && odd) ++column;
      if (rx < HEX_WIDTH / 2 && !odd) --column;
    }
  }
  if (row < 0 || row >= COMBAT_ROWS || column < 0 || column >= COMBAT_COLUMNS) return -1;
  return column + COMBAT_COLUMNS * row;
}

bool CombatManager::AreNeighbours(int a, int b) const {
  if (a < 0 || a >= NUM_COMBAT_HEXES || b < 0 || b >= NUM_COMBAT_HEXES) return false;
  for (int16_t n : neighbours[a])
    if (n == b) return true;
  return false;
}

bool CombatManager::IsEnemyNextToHex(const CombatStack& stack, int hex, const CombatStack* excluded) const {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES) return false;
  for (int16_t n : neighbours[hex]) {
    if (n < 0) continue;
    const CombatHex& cell = hexes[n];
    const CombatStack* other = GetStack(cell.occupantSide, cell.occupantSlot);
    if (other && other != excluded && stack.IsEnemyOf(other)) return true;
  }
  return false;
}

namespace {

// The second hex of a two-hex creature standing on `hex`: behind it, on the side it faces
// away from. -1 for a one-hex creature, and where that hex would leave the row.
int SecondHexAt(const CombatStack& stack, int hex) {
  if (!stack.IsTwoHex() || hex < 0) return -1;
  int second = stack.facing == 0 ? hex - 1 : hex + 1;
  if (second < 0 || second / COMBAT_COLUMNS != hex / COMBAT_COLUMNS) return -1;
  return second;
}

void MarkHex(std::array<CombatHex, NUM_COMBAT_HEXES>& hexes, int hex, uint8_t side, uint8_t slot,
             uint8_t part) {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES) return;
  hexes[hex].occupantSide = side;
  hexes[hex].occupantSlot = slot;
  hexes[hex].occupantPart = part;
}

}  // namespace

void CombatManager::PutStackOnHexes(CombatStack& stack, int hex) {
  const auto side = static_cast<uint8_t>(stack.side);
  const auto slot = static_cast<uint8_t>(stack.slot);
  if (!stack.IsTwoHex()) {
    MarkHex(hexes, hex, side, slot, HEX_NONE);
    return;
  }
  // The part byte tells the right-hand hex of the pair (1) from the left-hand one (0); facing
  // left (0) the stack's own hex is the right-hand one.
  const uint8_t ownPart = stack.facing == 0 ? 1 : 0;
  MarkHex(hexes, hex, side, slot, ownPart);
  MarkHex(hexes, SecondHexAt(stack, hex), side, slot, static_cast<uint8_t>(1 - ownPart));
}

void CombatManager::ClearStackFromHexes(const CombatStack& stack) {
  MarkHex(hexes, stack.hex, HEX_NONE, HEX_NONE, HEX_NONE);
  MarkHex(hexes, SecondHexAt(stack, stack.hex), HEX_NONE, HEX_NONE, HEX_NONE);
}
