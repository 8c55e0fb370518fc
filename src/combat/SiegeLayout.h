// Where a besieged town's works stand on the battlefield: the 18 wall pieces of each town type
// with their pictures and screen positions, the eight catapult targets, the three arrow towers
// and the gate's states. Plain tables, shared by the battle and by the data generator that
// draws the pictures to fit them.
//
// Pieces 0-4 and 17 and the upper tower (5) lie behind everything on the field; the lower tower
// (13) and its cover (16) in front of everything; every other piece is drawn with its row, when
// the drawing reaches the hex it names. A piece's picture slot is its hit points (0-4), except
// for the drawbridge, whose slot follows the gate.
#pragma once

#include <array>
#include <cstdint>

namespace siege {

constexpr int TOWN_TYPES = 8;
constexpr int PIECES = 18;
constexpr int SLOTS = 5;
constexpr int TARGETS = 8;
constexpr int TOWERS = 3;

// The gate: closed (drawbridge up), the drawbridge coming down (2) and down (1), destroyed.
enum GateState : int32_t { GATE_DESTROYED = 0, GATE_OPEN = 1, GATE_OPENING = 2, GATE_CLOSED = 3 };

// Pieces with a role of their own.
enum Piece : int {
  PIECE_DRAWBRIDGE = 0,
  PIECE_DRAWBRIDGE_COVER = 1,
  PIECE_MOAT = 2,
  PIECE_MOAT_BANK = 3,
  PIECE_TOP_WALL = 4,
  PIECE_UPPER_TOWER = 5,
  PIECE_GATE = 9,
  PIECE_LOWER_TOWER = 13,
  PIECE_KEEP = 14,
  PIECE_KEEP_COVER = 15,
  PIECE_LOWER_TOWER_COVER = 16,
  PIECE_UPPER_TOWER_COVER = 17,
};

// A piece drawn apart from the rows: behind the field, or in front of it.
constexpr int HEX_BEHIND = -1;
constexpr int HEX_UPPER_TOWER = 255;
constexpr int HEX_LOWER_TOWER = 251;

// The two letters of each town type in the pictures' names.
constexpr const char* TOWN_LETTERS[TOWN_TYPES] = {"Cs", "Rm", "Tw", "In", "Nc", "Dn", "St", "Fr"};

struct PieceLayout {
  int16_t x, y;   // the picture's top left corner on the screen
  int16_t hex;    // the row hex it is drawn with, or HEX_BEHIND / HEX_UPPER_TOWER / HEX_LOWER_TOWER
  const char* slots[SLOTS];  // picture names without "Sg", the town letters and ".pcx"; null: nothing
};

// The castle's pieces; the other types move some of them (PieceAt).
constexpr PieceLayout PIECES_OF_CASTLE[PIECES] = {
    {400, 276, HEX_BEHIND, {"Drw3", "Drw2", "Drw1", nullptr, nullptr}},
    {400, 276, HEX_BEHIND, {nullptr, "DrwC", nullptr, nullptr, nullptr}},
    {410, 90, HEX_BEHIND, {"Moat", nullptr, nullptr, nullptr, nullptr}},
    {403, 80, HEX_BEHIND, {"Mlip", nullptr, nullptr, nullptr, nullptr}},
    {600, 49, HEX_BEHIND, {"TpWl", nullptr, nullptr, nullptr, nullptr}},
    {569, 35, HEX_UPPER_TOWER, {"Tw22", "Tw21", "Tw21", "Tw21", "Tw21"}},
    {524, 32, 45, {nullptr, "Wa62", "Wa61", "Wa61", "Wa61"}},
    {489, 79, 62, {"Wa5", nullptr, nullptr, nullptr, nullptr}},
    {470, 127, 78, {nullptr, "Wa42", "Wa41", "Wa41", "Wa41"}},
    {477, 238, 112, {"Arch", "Arch", "Arch", "Arch", "Arch"}},
    {469, 291, 130, {nullptr, "Wa32", "Wa31", "Wa31", "Wa31"}},
    {512, 347, 165, {"Wa2", nullptr, nullptr, nullptr, nullptr}},
    {528, 350, 182, {nullptr, "Wa12", "Wa11", "Wa11", "Wa11"}},
    {602, 500, HEX_LOWER_TOWER, {"Tw12", "Tw11", "Tw11", "Tw11", "Tw11"}},
    {720, 158, 135, {"Man2", "Man1", "Man1", "Man1", "Man1"}},
    {720, 158, 135, {nullptr, "ManC", nullptr, nullptr, nullptr}},
    {602, 500, HEX_LOWER_TOWER, {nullptr, "Tw1C", nullptr, nullptr, nullptr}},
    {557, 24, HEX_UPPER_TOWER, {nullptr, "Tw2C", nullptr, nullptr, nullptr}},
};

// Each type's drawbridge (pieces 0 and 1) and keep (pieces 14 and 15) corners.
struct TownPlaces {
  int16_t drawbridgeX, drawbridgeY;
  int16_t keepX, keepY;
};
constexpr TownPlaces TOWN_PLACES[TOWN_TYPES] = {
    {400, 276, 720, 158}, {404, 271, 724, 189}, {400, 276, 693, 171}, {400, 276, 705, 150},
    {400, 276, 695, 285}, {400, 276, 725, 137}, {400, 276, 725, 142}, {393, 253, 721, 178},
};

// The arrow towers by town type: the creature that shoots, where it stands (its feet) in the
// keep, the lower tower and the upper tower, and its missile.
struct TownTowers {
  int creature;
  int16_t x[TOWERS], y[TOWERS];  // keep, lower tower, upper tower
  const char* missile;
};
constexpr TownTowers TOWN_TOWERS[TOWN_TYPES] = {
    {2, {780, 648, 596}, {238, 566, 80}, "plcbowx.def"},  {18, {786, 625, 595}, {240, 563, 81}, "pelfx.def"},
    {34, {753, 609, 600}, {251, 578, 92}, "pmagex.def"},  {44, {765, 623, 595}, {230, 565, 80}, "cprgogx.def"},
    {64, {755, 625, 593}, {365, 570, 90}, "PLICH.def"},   {76, {785, 625, 596}, {217, 560, 80}, "pmedusx.def"},
    {88, {785, 615, 596}, {222, 557, 80}, "porchx.def"},  {100, {795, 626, 580}, {230, 575, 85}, "pplizax.def"},
};
// The piece each tower stands on, and the cover drawn over its shooter.
constexpr int TOWER_PIECES[TOWERS] = {PIECE_KEEP, PIECE_LOWER_TOWER, PIECE_UPPER_TOWER};
constexpr int TOWER_COVERS[TOWERS] = {PIECE_KEEP_COVER, PIECE_LOWER_TOWER_COVER, PIECE_UPPER_TOWER_COVER};

// The catapult's targets: the hex (or screen zone) a shot names, the piece it strikes, the
// lowest siege level at which it stands, the hex a breach opens (-1 none) and the point a shot
// aims at.
struct Target {
  int hex;
  int piece;
  int minLevel;
  int breachHex;
  int16_t aimX, aimY;
};
constexpr Target TARGET_TABLE[TARGETS] = {
    {255, PIECE_UPPER_TOWER, 3, -1, 586, 48}, {29, 6, 1, 29, 564, 128},  {62, 8, 1, 78, 520, 212},
    {96, PIECE_GATE, 1, -1, 498, 296},        {130, 10, 1, 130, 520, 380}, {182, 12, 1, 182, 586, 506},
    {183, PIECE_LOWER_TOWER, 3, -1, 630, 506}, {254, PIECE_KEEP, 2, -1, 762, 212},
};
constexpr int TARGET_UPPER_TOWER = 0, TARGET_GATE = 3, TARGET_LOWER_TOWER = 6, TARGET_KEEP = 7;

// The screen area the drawbridge's pictures lie in (inclusive).
constexpr int DRAWBRIDGE_LEFT = 365, DRAWBRIDGE_TOP = 211, DRAWBRIDGE_RIGHT = 542, DRAWBRIDGE_BOTTOM = 380;

// The town type with two ditches, and how much further left its moat's pictures begin.
constexpr int DOUBLE_MOAT_TOWN = 7;
constexpr int DOUBLE_MOAT_SHIFT = 32;

// The wall's foot on the screen: its x at screen row y, through the middle of each row's wall
// hex and straight between them.
inline double WallFootX(double y) {
  constexpr double XS[11] = {586, 564, 542, 520, 498, 520, 498, 520, 542, 564, 586};
  const double r = (y - 112) / 42.0;
  if (r <= 0) return XS[0];
  if (r >= 10) return XS[10];
  const int i = static_cast<int>(r);
  return XS[i] + (XS[i + 1] - XS[i]) * (r - i);
}
// The wall's picture stands this far above its foot, and half as thick as this.
constexpr int WALL_LIFT = 26;
constexpr int WALL_HALF_THICKNESS = 18;

inline int ClampTownType(int type) { return type < 0 ? 0 : type >= TOWN_TYPES ? TOWN_TYPES - 1 : type; }

// The piece's corner for the town type.
inline PieceLayout PieceAt(int townType, int piece) {
  const int t = ClampTownType(townType);
  PieceLayout p = PIECES_OF_CASTLE[piece < 0 ? 0 : piece >= PIECES ? PIECES - 1 : piece];
  if (piece == PIECE_DRAWBRIDGE || piece == PIECE_DRAWBRIDGE_COVER) {
    p.x = TOWN_PLACES[t].drawbridgeX;
    p.y = TOWN_PLACES[t].drawbridgeY;
  } else if (piece == PIECE_KEEP || piece == PIECE_KEEP_COVER) {
    p.x = TOWN_PLACES[t].keepX;
    p.y = TOWN_PLACES[t].keepY;
  } else if (piece == PIECE_LOWER_TOWER || piece == PIECE_LOWER_TOWER_COVER || piece == PIECE_UPPER_TOWER ||
             piece == PIECE_UPPER_TOWER_COVER) {
    // The outer towers move with their shooters.
    const int tower = piece == PIECE_LOWER_TOWER || piece == PIECE_LOWER_TOWER_COVER ? 1 : 2;
    p.x = static_cast<int16_t>(p.x + TOWN_TOWERS[t].x[tower] - TOWN_TOWERS[0].x[tower]);
    p.y = static_cast<int16_t>(p.y + TOWN_TOWERS[t].y[tower] - TOWN_TOWERS[0].y[tower]);
  } else if ((piece == PIECE_MOAT || piece == PIECE_MOAT_BANK) && t == DOUBLE_MOAT_TOWN) {
    p.x = static_cast<int16_t>(p.x - DOUBLE_MOAT_SHIFT);  // room for the second ditch
  }
  return p;
}

// Whether the town type has a picture for the piece at all: the top wall is named with a one
// for some types, type 2 has no moat and no bank, type 6 no moat.
inline bool HasPicture(int townType, int piece) {
  const int t = ClampTownType(townType);
  if (piece == PIECE_MOAT) return t != 2 && t != 6;
  if (piece == PIECE_MOAT_BANK) return t != 2;
  return true;
}

// The picture's name for a slot ("SgCsWa61.pcx"), or an empty name for an empty slot.
inline std::array<char, 16> PictureName(int townType, int piece, int slot) {
  std::array<char, 16> name{};
  const int t = ClampTownType(townType);
  if (piece < 0 || piece >= PIECES || slot < 0 || slot >= SLOTS || !HasPicture(t, piece)) return name;
  const char* stem = PIECES_OF_CASTLE[piece].slots[slot];
  if (!stem) return name;
  const bool digitOne = piece == PIECE_TOP_WALL && (t == 1 || t == 4 || t == 5 || t == 6);
  size_t n = 0;
  auto put = [&](const char* s) {
    for (; *s && n + 1 < name.size(); ++s) name[n++] = *s;
  };
  put("Sg");
  put(TOWN_LETTERS[t]);
  put(digitOne ? "TpW1" : stem);
  put(".pcx");
  return name;
}

}  // namespace siege
