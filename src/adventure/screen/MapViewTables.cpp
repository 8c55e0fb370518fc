/*
 * Holds the drawing state shared by the adventure map view and the lookups that view is drawn
 * with. FollowViewingPlayer sets the viewer mask from the solo, network and turn state, so it has
 * to be called again when one of these changes. The other functions only read their arguments and
 * fixed tables.
 */
#include "adventure/screen/MapViewTables.h"

#include "world/Game.h"
#include "world/TurnNetwork.h"
#include "world/TurnSequence.h"

bool showMoves = true;
bool mapHidden = false;
bool terrainOnlyView = false;
uint8_t viewerMask = 1;
uint32_t nextMapAnimationTime = 0;
bool soloPlay = false;
int32_t soloPlayer = -1;
bool advStartUpFlag = true;

void FollowViewingPlayer() {
  if (soloPlay) {
    viewerMask = 0xFF;
    return;
  }
  // Local player 2 in a network game gives the mask 1 << 2 = 4. With no game, no network or an
  // index out of range, the game's viewing player is used.
  const int local = game && networkGameFlag ? game->GetLocalPlayerIndex() : -1;
  viewerMask = local >= 0 && local < MAX_PLAYERS ? static_cast<uint8_t>(1u << local) : viewingPlayerBit;
}

// The low four bits of the mask, the side neighbours, pick the column and the high four, the
// corners, the row; 256 entries cover every uint8_t index.
const std::array<uint8_t, 256> kShroudEdgeTable = {
    11, 7, 8, 129, 9, 10, 128, 33,  108, 29, 30, 32,  28, 133, 34,  22,   // 0
    11, 7, 8, 113, 9, 10, 128, 126, 108, 29, 30, 131, 28, 133, 34,  120,  // 16
    11, 7, 8, 129, 9, 10, 112, 127, 108, 29, 30, 32,  28, 133, 125, 121,  // 32
    11, 7, 8, 113, 9, 10, 112, 103, 108, 29, 30, 131, 28, 133, 125, 117,  // 48
    11, 7, 8, 129, 9, 10, 128, 33,  108, 29, 30, 32,  12, 27,  25,  21,   // 64
    11, 7, 8, 113, 9, 10, 128, 126, 108, 29, 30, 131, 12, 27,  25,  118,  // 80
    11, 7, 8, 129, 9, 10, 112, 127, 108, 29, 30, 32,  12, 27,  1,   19,   // 96
    11, 7, 8, 113, 9, 10, 114, 103, 108, 29, 30, 131, 12, 27,  1,   116,  // 112
    11, 7, 8, 129, 9, 10, 128, 33,  108, 13, 30, 31,  28, 26,  34,  20,   // 128
    11, 7, 8, 113, 9, 10, 128, 126, 108, 13, 30, 5,   28, 26,  34,  24,   // 144
    11, 7, 8, 129, 9, 10, 112, 127, 108, 13, 30, 31,  28, 26,  125, 18,   // 160
    11, 7, 8, 115, 9, 10, 112, 103, 108, 13, 30, 5,   28, 26,  125, 123,  // 176
    11, 7, 8, 129, 9, 10, 128, 33,  108, 13, 30, 31,  12, 3,   25,  17,   // 192
    11, 7, 8, 113, 9, 10, 128, 126, 108, 15, 30, 5,   12, 3,   25,  23,   // 208
    11, 7, 8, 129, 9, 10, 112, 127, 108, 13, 30, 31,  14, 3,   1,   16,   // 224
    11, 7, 8, 115, 9, 10, 114, 103, 108, 15, 30, 5,   14, 3,   1,   0,    // 240
};

// For next direction n, going straight on or straight back gives 8 + n; a turn gives n or 16 + n
// by its side. With n = 2, coming from 2 gives 10, from 3 gives 2 and from 1 gives 18. Directions
// are taken modulo 8.
int TurnShape(int thisDirection, int nextDirection) {
  // Rows: the next step's direction; columns: this step's.
  static constexpr uint8_t kShapes[8][8] = {
      {8, 0, 0, 0, 8, 16, 16, 16},     {17, 9, 1, 1, 1, 9, 17, 17},    {18, 18, 10, 2, 2, 2, 10, 18},
      {19, 19, 19, 11, 3, 3, 3, 11},   {12, 20, 20, 20, 12, 4, 4, 4},  {5, 13, 21, 21, 21, 13, 5, 5},
      {6, 6, 14, 22, 22, 22, 14, 6},   {7, 7, 7, 15, 23, 23, 23, 15},
  };
  return kShapes[nextDirection & 7][thisDirection & 7];
}

// What remains of the range is 114-123, 125-138 and 147-161.
bool IsNaturalObstacleClass(int objectClass) {
  return objectClass >= 114 && objectClass <= 161 && objectClass != 124 && !(objectClass >= 139 && objectClass <= 146);
}

// For most classes the cell's data is an index into that class's list, so it is checked against
// the list's size first; a negative or too large index answers -1.
int GetCellOwner(const Game& game, const MapCell& cell) {
  int objectClass = GetBaseObjectClass(game, cell);
  int32_t data = GetBaseObjectData(game, cell);
  auto in = [data](size_t n) { return data >= 0 && static_cast<size_t>(data) < n; };
  switch (objectClass) {
    case 17:
    case 20: return in(game.dwellings.size()) ? game.dwellings[data].owner : -1;
    case 33: return in(game.garrisons.size()) ? game.garrisons[data].owner : -1;
    case 42:
    case 53: return in(game.mines.size()) ? game.mines[data].owner : -1;
    case 77:
    case 98: return in(game.towns.size()) ? game.towns[data].townOwner : -1;
    // This class keeps the owner in the low byte of the data itself; read as signed, 0xFF becomes
    // -1, no owner.
    case 87: return static_cast<int8_t>(data & 0xFF);
    default: return -1;
  }
}
