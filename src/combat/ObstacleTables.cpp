// The obstacle tables. Each kind's cells are counted from its anchor as if the anchor lay in an
// even row: +1 is the hex to the right, -17 and -16 the hexes up-left and up-right, -34 two rows
// up. A kind reaches at most its width - 1 columns right of the anchor, and its minimum row
// keeps its top row on the field with a row to spare.
#include "combat/ObstacleTables.h"

namespace {

constexpr uint32_t DIRT = 1 << 0, SAND = 1 << 1, GRASS = 1 << 2, SNOW = 1 << 3, SWAMP = 1 << 4, ROUGH = 1 << 5,
                   SUBTERRANEAN = 1 << 6, LAVA = 1 << 7;
constexpr uint32_t BEACH = OBSTACLE_MASK_BEACH, MAGIC = OBSTACLE_MASK_MAGIC, CURSED = OBSTACLE_MASK_CURSED;
// A terrain bit that no battlefield has: kinds with it are never placed.
constexpr uint32_t NO_FIELD = 0x100;

constexpr uint8_t S = OBSTACLE_DRAW_STANDING, F = OBSTACLE_DRAW_FLAT;

}  // namespace

// clang-format off
const std::array<ObstacleKind, NUM_OBSTACLE_KINDS> OBSTACLE_KINDS = {{
    {DIRT, 1, 2, 2, S, {0, 1}, "ObDino1.def"},                                    // 0 long bones
    {DIRT | SAND | ROUGH | SUBTERRANEAN | BEACH, 2, 2, 3, S, {0, 1, -16}, "ObDino2.def"},  // 1 great skull
    {DIRT, 2, 4, 5, S, {0, 1, -14, -15, -16}, "ObDino3.def"},                     // 2 rib cage
    {DIRT | ROUGH | CURSED, 1, 1, 1, S, {0}, "ObSkel1.def"},                      // 3 skeleton
    {DIRT | ROUGH | SUBTERRANEAN | BEACH | CURSED, 1, 2, 2, S, {0, 1}, "ObSkel2.def"},  // 4 skeletons
    {DIRT, 1, 1, 1, S, {0}, "ObBDT01.def"},                                       // 5 dead tree
    {DIRT, 1, 1, 1, S, {0}, "ObDRk01.def"},                                       // 6 rock
    {DIRT, 1, 2, 2, S, {0, 1}, "ObDRk02.def"},                                    // 7 two rocks
    {DIRT, 2, 2, 3, S, {0, 1, -16}, "ObDRk03.def"},                               // 8 rock pile
    {DIRT, 2, 3, 5, S, {0, 1, 2, -16, -15}, "ObDRk04.def"},                       // 9 boulders
    {DIRT, 1, 1, 1, S, {0}, "ObDSh01.def"},                                       // 10 shrub
    {DIRT, 1, 3, 3, S, {0, 1, 2}, "ObDTF03.def"},                                 // 11 fallen trunk
    {DIRT | ROUGH | CURSED, 2, 1, 2, S, {0, -17}, "ObDtS03.def"},                 // 12 standing stones
    {DIRT | ROUGH | CURSED, 2, 2, 4, S, {0, 1, -16, -17}, "ObDtS04.def"},         // 13 stone ring
    {DIRT | ROUGH | CURSED, 2, 2, 2, S, {0, -16}, "ObDtS14.def"},                 // 14 dead trees
    {DIRT | ROUGH | CURSED, 2, 3, 5, S, {0, 1, 2, -15, -16}, "ObDtS15.def"},      // 15 thorn thicket
    {SAND, 4, 4, 6, S, {-15, -16, -32, -33, -48, -49}, "ObDsM01.def"},            // 16 mesa
    {SAND, 1, 1, 1, S, {0}, "ObDsS02.def"},                                       // 17 cactus
    {SAND, 2, 3, 4, S, {0, 1, -16, -15}, "ObDsS17.def"},                          // 18 sandstone
    {GRASS | SWAMP, 1, 2, 2, S, {0, 1}, "ObGLg01.def"},                           // 19 log
    {GRASS | SWAMP | MAGIC, 2, 2, 2, S, {0, -16}, "ObGRk01.def"},                 // 20 mossy rock
    {GRASS | SWAMP, 1, 1, 1, S, {0}, "ObGSt01.def"},                              // 21 stump
    {GRASS | MAGIC, 2, 6, 8, S, {1, 2, 3, 4, -13, -14, -15, -16}, "ObGrS01.def"}, // 22 hedge
    {GRASS, 1, 3, 3, S, {0, 1, 2}, "OBGrS02.def"},                                // 23 bushes
    {SNOW, 1, 1, 1, S, {0}, "ObSnS01.def"},                                       // 24 fir
    {SNOW, 1, 2, 2, S, {0, 1}, "ObSnS02.def"},                                    // 25 icy rocks
    {SNOW, 2, 2, 2, S, {0, -16}, "ObSnS03.def"},                                  // 26 two firs
    {SNOW, 2, 2, 3, S, {0, 1, -16}, "ObSnS04.def"},                               // 27 snow drift
    {SNOW, 1, 3, 3, S, {0, 1, 2}, "ObSnS05.def"},                                 // 28 ice blocks
    {SNOW, 2, 2, 3, S, {0, -17, -16}, "ObSnS06.def"},                             // 29 frozen rocks
    {SNOW, 3, 3, 5, S, {0, 1, -15, -16, -33}, "ObSnS07.def"},                     // 30 fir copse
    {SNOW, 1, 1, 1, S, {0}, "ObSnS08.def"},                                       // 31 frozen boulder
    {SNOW, 1, 4, 4, F, {0, 1, 2, 3}, "ObSnS09.def"},                              // 32 crevasse
    {SNOW, 5, 5, 7, S, {3, -13, -14, -15, -33, -49, -66}, "ObSnS10.def"},         // 33 ice ridge
    {SWAMP, 1, 1, 1, S, {0}, "ObSwS01.def"},                                      // 34 reeds
    {SWAMP, 3, 8, 7, F, {-10, -11, -12, -13, -14, -15, -16}, "ObSwS02.def"},      // 35 long pool
    {SWAMP, 1, 2, 2, S, {0, 1}, "ObSwS03.def"},                                   // 36 mangrove
    {SWAMP, 2, 2, 2, S, {0, -16}, "ObSwS04.def"},                                 // 37 drowned trees
    {SWAMP, 2, 3, 4, F, {0, 1, -16, -15}, "ObSwS11b.def"},                        // 38 bog pool
    {SWAMP, 1, 3, 3, S, {0, 1, 2}, "ObSwS13a.def"},                               // 39 rotten log
    {ROUGH | CURSED, 1, 1, 1, S, {0}, "ObRgS01.def"},                             // 40 boulder
    {ROUGH | CURSED, 1, 2, 2, S, {0, 1}, "ObRgS02.def"},                          // 41 rocks
    {ROUGH | CURSED, 2, 2, 3, F, {0, 1, -16}, "ObRgS03.def"},                     // 42 crater
    {ROUGH | CURSED, 2, 3, 5, S, {0, 1, 2, -15, -16}, "ObRgS04.def"},             // 43 rock ridge
    {ROUGH | CURSED, 3, 2, 3, S, {0, -16, -33}, "ObRgS05.def"},                   // 44 rock spire
    {SUBTERRANEAN, 1, 1, 1, S, {0}, "ObSuS01.def"},                               // 45 stalagmite
    {SUBTERRANEAN, 2, 2, 3, S, {0, 1, -16}, "ObSuS02.def"},                       // 46 crystals
    {SUBTERRANEAN, 2, 4, 6, S, {0, 1, 2, -16, -15, -14}, "ObSuS11b.def"},         // 47 toadstools
    {LAVA, 1, 1, 1, S, {0}, "ObLvS01.def"},                                       // 48 vent
    {LAVA, 1, 2, 2, S, {0, 1}, "ObLvS02.def"},                                    // 49 lava rocks
    {LAVA, 2, 2, 3, F, {0, 1, -16}, "ObLvS03.def"},                               // 50 lava pool
    {LAVA, 2, 2, 2, S, {0, -16}, "ObLvS04.def"},                                  // 51 obsidian spire
    {LAVA, 1, 3, 3, F, {0, 1, 2}, "ObLvS09.def"},                                 // 52 glowing crack
    {LAVA, 3, 3, 5, S, {0, 1, -16, -15, -32}, "ObLvS17.def"},                     // 53 cinder cone
    {LAVA, 2, 4, 6, F, {0, 1, 2, 3, -15, -14}, "ObLvS22.def"},                    // 54 lava stream
    {NO_FIELD, 1, 2, 2, S, {0, 1}, "ObBtS04.def"},                                // 55 barrels
    {BEACH, 1, 1, 1, S, {0}, "ObBhS02.def"},                                      // 56 palm
    {BEACH, 1, 2, 2, S, {0, 1}, "ObBhS03.def"},                                   // 57 shell rocks
    {BEACH, 1, 3, 3, S, {0, 1, 2}, "ObBhS11a.def"},                               // 58 driftwood
    {BEACH, 2, 3, 4, S, {0, 1, -16, -15}, "ObBhS12b.def"},                        // 59 wrecked boat
    {BEACH, 2, 2, 2, F, {0, -16}, "ObBhS14b.def"},                                // 60 tide pool
}};

#define H(...) {__VA_ARGS__, -1}
const std::array<ObstacleLayout, NUM_OBSTACLE_LAYOUTS> OBSTACLE_LAYOUTS = {{
    {DIRT, 124, 254, H(80, 94, 95, 96, 97, 105, 106, 107, 108, 109, 110), "ObDtL04.pcx"},               // 0 ravine
    {DIRT, 270, 168, H(57, 58, 59, 74, 75, 76, 77, 92, 93), "ObDtL06.pcx"},                             // 1 outcrop
    {DIRT, 168, 212, H(60, 61, 62, 63, 64, 72, 73, 74, 75, 76, 140, 141, 142, 143, 144, 145, 146, 147,
                       148, 149), "ObDtL10.pcx"},                                                        // 2 dry ditches
    {DIRT, 182, 126, H(38, 39, 55, 56, 129, 130, 146, 147), "ObDtL02.pcx"},                             // 3 boulder heaps
    {DIRT, 248, 294, H(107, 108, 109, 110, 111, 112, 113), "ObDtL03.pcx"},                              // 4 ridge
    {GRASS, 314, 126, H(42, 43, 44, 58, 59, 60, 61, 76, 77), "ObGrL01.pcx"},                            // 5 grove
    {GRASS, 182, 168, H(55, 56, 57, 58, 128, 129, 130, 131), "ObGrL02.pcx"},                            // 6 hedgerows
    {SNOW, 270, 210, H(74, 75, 76, 77, 91, 92, 93, 94, 95, 108, 109, 110, 111), "ObSnL01.pcx"},         // 7 frozen lake
    {SNOW, 182, 126, H(43, 44, 45, 46, 60, 61, 62, 140, 141, 142, 157, 158), "ObSnL14.pcx"},            // 8 ice ridges
    {SWAMP, 182, 210, H(72, 73, 74, 75, 89, 90, 91, 128, 129, 130, 131), "ObSwL15.pcx"},                // 9 bogs
    {SWAMP, 292, 252, H(92, 93, 94, 95, 108, 109, 110, 111, 112, 126, 127, 128), "ObSwL14.pcx"},        // 10 pond
    {SWAMP, 248, 126, H(39, 40, 41, 42, 43, 44, 142, 143, 144, 145, 146, 147), "ObSwL22.pcx"},          // 11 reed beds
    {LAVA, 270, 210, H(75, 76, 77, 78, 91, 92, 93, 94, 109, 110, 111), "ObLvL01.pcx"},                  // 12 lava lake
    {LAVA, 226, 84, H(26, 43, 59, 76, 92, 109, 125, 142, 158), "OBLvL02.pcx"},                          // 13 lava river
    {ROUGH | CURSED, 204, 168, H(56, 57, 78, 79, 106, 107, 127, 128, 164, 165), "ObRgL01.pcx"},         // 14 boulder field
    {ROUGH | CURSED, 182, 252, H(89, 90, 91, 92, 93, 94, 95, 96, 97), "ObRgL02.pcx"},                   // 15 canyon
    {ROUGH | CURSED, 182, 126, H(38, 39, 40, 55, 56, 146, 147, 148, 164, 165), "ObRgL03.pcx"},         // 16 two mesas
    {ROUGH | CURSED, 270, 210, H(75, 76, 77, 91, 92, 93, 94, 109, 110, 111), "ObRgL04.pcx"},            // 17 great crater
    {ROUGH | CURSED, 226, 168, H(57, 58, 59, 60, 61, 62, 124, 125, 126, 127, 128, 129), "ObRgL05.pcx"}, // 18 two ridges
    {ROUGH | CURSED, 336, 126, H(41, 42, 43, 61, 78, 95, 112, 128, 129), "ObRgL06.pcx"},                // 19 rocky arc
    {ROUGH | CURSED, 278, 128, H(23, 40, 58, 75, 93, 110, 128, 145, 163), "ObRgL15.pcx"},               // 20 chasm
    {ROUGH | CURSED, 226, 168, H(57, 58, 59, 60, 61, 62, 124, 125, 126, 127, 128, 129), "ObRgL05.pcx"}, // 21 as 18
    {ROUGH | CURSED, 226, 84, H(22, 23, 60, 61, 90, 91, 130, 131, 160, 161), "ObRgL22.pcx"},            // 22 spires
    {BEACH, 358, 210, H(76, 77, 78, 79, 93, 94, 95, 96), "ObBhL02.pcx"},                                // 23 wreck
    {BEACH, 204, 126, H(38, 39, 40, 145, 146, 147, 162, 163), "ObBhL03.pcx"},                           // 24 tide rocks
    {BEACH, 226, 168, H(61, 62, 90, 91, 92, 107, 108, 109), "ObBhL05.pcx"},                             // 25 rock pools
    {BEACH, 270, 168, H(57, 58, 59, 60, 61, 75, 76, 77), "ObBhL06.pcx"},                                // 26 dunes
    {BEACH, 358, 294, H(110, 111, 112, 113, 127, 128, 129, 130, 131, 145, 146, 147), "ObBhL14.pcx"},    // 27 lagoon
    {BEACH, 180, 154, H(22, 38, 39, 40, 44, 45, 46, 55, 56, 57, 62, 63, 123, 124, 125, 130, 131, 140, 141,
                        146, 147, 148), "ObBhL16.pcx"},                                                  // 28 reefs
}};
#undef H
// clang-format on

const ObstacleKind MOAT_MINE_KIND = {0, 0, 1, 1, OBSTACLE_DRAW_FLAT, {0}, "C09spF1.def"};
const ObstacleKind QUICKSAND_KIND = {0, 0, 1, 1, OBSTACLE_DRAW_FLAT, {0}, "C17SPE1.DEF"};
const std::array<ObstacleKind, 2> FORCE_FIELD_KINDS = {{
    {0, 0, 2, 2, OBSTACLE_DRAW_STANDING, {0, -16}, "C15spE1.def"},
    {0, 0, 2, 3, OBSTACLE_DRAW_STANDING, {0, -16, -34}, "C15spE10.def"},
}};
const ObstacleKind FIRE_WALL_KIND = {0, 0, 1, 1, OBSTACLE_DRAW_STANDING, {0}, "C07spF61.def"};

const std::array<int16_t, 32> SHIP_TO_SHIP_HEXES = {6,   7,   8,   9,   24,  25,  26,  58,  59,  60,  75,
                                                    76,  77,  92,  93,  94,  109, 110, 111, 126, 127, 128,
                                                    159, 160, 161, 162, 163, 176, 177, 178, 179, 180};

int ObstacleCellHex(int anchor, int offset) {
  constexpr int COLUMNS = 17;
  int hex = anchor + offset;
  if (hex < 0) return -1;
  if ((anchor / COLUMNS) % 2 == 1 && (hex / COLUMNS) % 2 == 0) --hex;
  return hex;
}

std::span<const int16_t> LayoutHexes(const ObstacleLayout& layout) {
  size_t n = 0;
  while (n < LAYOUT_MAX_HEXES && layout.hexes[n] >= 0) ++n;
  return {layout.hexes.data(), n};
}
