// The art follows the tables cell by cell: each kind is painted over the hexes it covers,
// counted from its anchor, and each layout over its blocked hexes, so what a player sees is
// what the battle blocks.
#include "ObstacleArt.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CombatArtKit.h"
#include "PictureWriter.h"
#include "combat/ObstacleTables.h"

namespace datagen::combatart {

namespace {

// Hexes are numbered row by row with this many to a row, so HexPoint's division and remainder and
// the anchor in PaintObstacle must use the same number.
constexpr int COLUMNS = 17;
constexpr int HEX_RISE = 16;  // from a hex's reference point up to its middle

// A hex's reference point on the battlefield.
Point HexPoint(int hex) {
  // Odd rows sit half a hex, 22 pixels, further left. Hex 108 is row 6, column 6, which gives
  // (322, 380); hex 91 is row 5, column 6, which gives (300, 338).
  const int row = hex / COLUMNS, column = hex % COLUMNS;
  return {44.0 * column + 58 - 22 * (row % 2), 42.0 * row + 128};
}

// The tables name these values and the painter switches on them. Nothing indexes by them, so their
// order is free, but a new look needs a case in Thing or a place among the flat ones in Paint.
enum Look {
  ROCKS, SPIRES, TREE, DEAD_TREE, FIR, PALM, BUSHES, REEDS, BONES, SKULL, RIBS, LOG, STUMP, CACTUS, CRYSTALS,
  TOADSTOOLS, POOL, CRATER, CRACK, MESA, WRECK, BARRELS, MINE
};

// Materials: 0 main, 1 second, 2 detail.
struct Art {
  Look look;
  Colour main, second, detail;
};

// Both tables below copy these colours, so they have to stay defined above them.
const Colour STONE{128, 118, 104}, DARK_STONE{88, 82, 78}, SAND_STONE{196, 160, 108}, BONE{226, 214, 180},
    BARK{104, 74, 48}, GREY_BARK{120, 112, 100}, LEAF{70, 130, 50}, DARK_LEAF{40, 92, 52}, MOSS{96, 128, 64},
    SNOW_WHITE{236, 242, 250}, ICE{168, 206, 236}, WATER{52, 96, 120}, BOG{70, 84, 52}, LAVA_GLOW{250, 120, 30},
    BASALT{60, 52, 56}, CRYSTAL{170, 120, 230}, CAP{190, 60, 50}, SAND_GOLD{214, 188, 130}, WOOD{140, 100, 60},
    EARTH{110, 84, 60}, GREEN_CACTUS{80, 140, 80}, IRON{70, 70, 78};

// The look of each kind, in table order.
const Art KIND_ART[NUM_OBSTACLE_KINDS] = {
    {BONES, BONE, BONE, DARK_STONE},        {SKULL, BONE, DARK_STONE, BONE},      {RIBS, BONE, BONE, DARK_STONE},
    {BONES, BONE, BONE, DARK_STONE},        {BONES, BONE, GREY_BARK, DARK_STONE}, {DEAD_TREE, GREY_BARK, BARK, BARK},
    {ROCKS, STONE, DARK_STONE, MOSS},       {ROCKS, STONE, DARK_STONE, MOSS},     {ROCKS, DARK_STONE, STONE, MOSS},
    {ROCKS, STONE, SAND_STONE, MOSS},       {BUSHES, LEAF, DARK_LEAF, BARK},      {LOG, BARK, GREY_BARK, MOSS},
    {SPIRES, DARK_STONE, STONE, MOSS},      {SPIRES, STONE, DARK_STONE, MOSS},    {DEAD_TREE, BARK, GREY_BARK, BARK},
    {BUSHES, DARK_LEAF, BARK, BARK},        {MESA, SAND_STONE, EARTH, SAND_GOLD}, {CACTUS, GREEN_CACTUS, LEAF, CAP},
    {ROCKS, SAND_STONE, EARTH, SAND_GOLD},  {LOG, BARK, GREY_BARK, MOSS},         {ROCKS, STONE, MOSS, MOSS},
    {STUMP, BARK, GREY_BARK, MOSS},         {BUSHES, LEAF, DARK_LEAF, BARK},      {BUSHES, LEAF, MOSS, CAP},
    {FIR, DARK_LEAF, SNOW_WHITE, BARK},     {ROCKS, ICE, STONE, SNOW_WHITE},      {FIR, DARK_LEAF, SNOW_WHITE, BARK},
    {ROCKS, SNOW_WHITE, ICE, SNOW_WHITE},   {CRYSTALS, ICE, SNOW_WHITE, ICE},     {ROCKS, DARK_STONE, SNOW_WHITE, ICE},
    {FIR, DARK_LEAF, SNOW_WHITE, BARK},     {ROCKS, STONE, SNOW_WHITE, ICE},      {CRACK, ICE, SNOW_WHITE, WATER},
    {SPIRES, ICE, SNOW_WHITE, STONE},       {REEDS, MOSS, BARK, LEAF},            {POOL, WATER, BOG, MOSS},
    {TREE, DARK_LEAF, BARK, MOSS},          {DEAD_TREE, GREY_BARK, BARK, MOSS},   {POOL, BOG, WATER, MOSS},
    {LOG, BARK, MOSS, MOSS},                {ROCKS, STONE, EARTH, MOSS},          {ROCKS, EARTH, STONE, MOSS},
    {CRATER, EARTH, DARK_STONE, STONE},     {ROCKS, DARK_STONE, EARTH, STONE},    {SPIRES, EARTH, DARK_STONE, STONE},
    {SPIRES, DARK_STONE, STONE, STONE},     {CRYSTALS, CRYSTAL, DARK_STONE, ICE}, {TOADSTOOLS, CAP, BONE, EARTH},
    {SPIRES, BASALT, LAVA_GLOW, BASALT},    {ROCKS, BASALT, LAVA_GLOW, BASALT},   {POOL, LAVA_GLOW, BASALT, BASALT},
    {SPIRES, BASALT, DARK_STONE, BASALT},   {CRACK, LAVA_GLOW, BASALT, BASALT},   {MESA, BASALT, LAVA_GLOW, BASALT},
    {POOL, LAVA_GLOW, BASALT, BASALT},      {BARRELS, WOOD, IRON, IRON},          {PALM, BARK, LEAF, SAND_GOLD},
    {ROCKS, SAND_STONE, BONE, STONE},       {LOG, GREY_BARK, BONE, GREY_BARK},    {WRECK, WOOD, BARK, BONE},
    {POOL, WATER, SAND_STONE, MOSS},
};

// The look of each layout, in table order.
const Art LAYOUT_ART[NUM_OBSTACLE_LAYOUTS] = {
    {CRACK, EARTH, DARK_STONE, STONE},      {ROCKS, STONE, DARK_STONE, MOSS},     {CRACK, EARTH, DARK_STONE, STONE},
    {ROCKS, STONE, DARK_STONE, MOSS},       {ROCKS, DARK_STONE, STONE, MOSS},     {TREE, LEAF, BARK, DARK_LEAF},
    {BUSHES, LEAF, DARK_LEAF, BARK},        {POOL, ICE, SNOW_WHITE, WATER},       {SPIRES, ICE, SNOW_WHITE, STONE},
    {POOL, BOG, WATER, MOSS},               {POOL, WATER, BOG, MOSS},             {REEDS, MOSS, BARK, LEAF},
    {POOL, LAVA_GLOW, BASALT, BASALT},      {CRACK, LAVA_GLOW, BASALT, BASALT},   {ROCKS, STONE, EARTH, MOSS},
    {CRACK, EARTH, DARK_STONE, STONE},      {MESA, EARTH, DARK_STONE, STONE},     {CRATER, EARTH, DARK_STONE, STONE},
    {ROCKS, DARK_STONE, EARTH, STONE},      {ROCKS, EARTH, DARK_STONE, STONE},    {CRACK, DARK_STONE, EARTH, STONE},
    {ROCKS, DARK_STONE, EARTH, STONE},      {SPIRES, EARTH, DARK_STONE, STONE},   {WRECK, WOOD, BARK, BONE},
    {ROCKS, SAND_STONE, STONE, BONE},       {POOL, WATER, SAND_STONE, MOSS},      {MESA, SAND_GOLD, SAND_STONE, LEAF},
    {POOL, WATER, SAND_GOLD, MOSS},         {ROCKS, SAND_STONE, STONE, MOSS},
};

// Callers pass a cell's index and a small number for the feature, or the two swapped for a second
// value. With equal arguments the swap changes nothing, which is why some calls also shift the
// seed.
double Rand(int a, int b, int seed) { return Noise(a, b, seed); }

// Paints one look over the cells (hex middles in the picture), lit and shaded.
class ObstaclePainter {
 public:
  // The picture is held by reference, so it has to outlive the painter.
  ObstaclePainter(FramePicture& picture, const Inks& inks, int seed) : pic_(picture), paint_(picture, inks), seed_(seed) {}

  // Flat looks keep the caller's order of cells, which decides how a crack is joined up. Upright
  // looks work on a sorted copy, so the caller's list stays as it was.
  void Paint(Look look, const std::vector<Point>& cells) {
    switch (look) {
      case POOL: case CRATER: case CRACK: Flat(look, cells); break;
      default: Standing(look, cells); break;
    }
  }
  void Finish() { paint_.Finish(true, false); }

 private:
  // Upright things, back rows first so that the front ones cover them.
  void Standing(Look look, std::vector<Point> cells) {
    // A smaller y is further back. Only y is compared, so the order of cells within one row is not
    // promised by the sort.
    std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.second < b.second; });
    // The spine goes down before the single cells, so that ribs, skulls and moss are painted over
    // it.
    if (look == BONES || look == LOG) Spine(look, cells);
    // The index follows the sorted order: it varies each thing's shape, and index 0, a cell of the
    // rearmost row, gets the parts that appear once, such as the big skull or the wreck's mast.
    int i = 0;
    for (auto [x, y] : cells) Thing(look, x, y, i++);
  }

  // A lying skeleton's backbone or a log from the first cell to the last.
  void Spine(Look look, const std::vector<Point>& cells) {
    // A single cell has no second end to reach. The check also keeps front() and back() from being
    // called on an empty list, which would be undefined.
    if (cells.size() < 2) return;
    auto [x0, y0] = cells.front();
    auto [x1, y1] = cells.back();
    if (look == LOG) {
      // The trunk runs 14 pixels past the outer cells' middles. For cells at (100, 50) and (144,
      // 50) it goes from (86, 56) to (158, 54), and the ball in the second material then forms the
      // cut end there.
      paint_.Limb(x0 - 14, y0 + 6, x1 + 14, y1 + 4, 10, 9, 0);
      paint_.Ball(x1 + 14, y1 + 4, 5, 9, 1);
    } else {
      paint_.Limb(x0 - 12, y0 + 4, x1 + 12, y1 + 2, 3, 3, 0);
    }
  }

  // Here (x, y) is the hex's middle and y grows downwards. Most things stand at about y + 10,
  // which is 6 pixels above the hex's reference point, as the middle lies HEX_RISE above that
  // point.
  void Thing(Look look, double x, double y, int i) {
    const double r1 = Rand(i, 1, seed_), r2 = Rand(i, 2, seed_), r3 = Rand(i, 3, seed_);
    switch (look) {
      case ROCKS:
        // With all three values at 0.5 the main stone is centred at (x - 2, y + 4) with radii 19
        // and 16. The smaller stone and the patch in the detail colour come later, so they lie
        // over it.
        paint_.Ball(x - 6 + 8 * r1, y + 4, 16 + 6 * r2, 12 + 8 * r3, 0);
        paint_.Ball(x + 10 - 6 * r3, y + 9, 9 + 4 * r1, 7 + 3 * r2, 1);
        paint_.Ball(x - 12 + 4 * r2, y - 6 - 8 * r1, 4 + 3 * r3, 2.5, 2);
        break;
      case SPIRES: {
        // A value of 0.5 makes h 64, so the tall spire's left tip is at y - 54 and the lower
        // spire's, at 0.55 of the height, about y - 21. The flat ball at the end covers the feet
        // of both.
        const double h = 44 + 40 * r1;
        paint_.Shape({{x - 15, y + 10}, {x - 4 - 3 * r2, y + 10 - h}, {x + 3, y + 12 - h}, {x + 16, y + 10}}, 0, 0.55);
        paint_.Shape({{x + 2, y + 10}, {x + 7, y + 14 - h * 0.55}, {x + 18, y + 10}}, 1, 0.35);
        paint_.Ball(x, y + 10, 17, 5, 1);
        break;
      }
      case TREE:
        paint_.Limb(x, y + 10, x + 2, y - 36, 5, 3, 1);
        // Five overlapping balls, 7 pixels apart, make the crown's lower part, alternating main
        // and detail colours. The two seeds differ so that sideways shift and height do not take
        // the same value when i equals k.
        for (int k = 0; k < 5; ++k)
          paint_.Ball(x - 14 + 7 * k + 4 * Rand(i, k, seed_ + 9), y - 44 - 10 * Rand(k, i, seed_ + 8), 13, 11, k % 2 ? 2 : 0);
        paint_.Ball(x + 2, y - 58, 14, 12, 0);
        break;
      case DEAD_TREE:
        paint_.Limb(x, y + 10, x + 4 * r1 - 2, y - 58, 5, 2, 0);
        paint_.Limb(x, y - 24, x - 18, y - 44 - 8 * r2, 2.5, 1, 0);
        paint_.Limb(x + 1, y - 36, x + 16, y - 54 - 6 * r3, 2.5, 1, 1);
        // This twig starts on the left branch, not on the trunk: 10/18 of the way along, that
        // branch is at about y - 35 when r2 is 0. Moving the branch means moving the twig.
        paint_.Limb(x - 10, y - 36, x - 20, y - 40, 1.5, 1, 1);
        paint_.Ball(x, y + 10, 10, 4, 2);
        break;
      case FIR:
        paint_.Limb(x, y + 10, x, y - 10, 3, 3, 2);
        // Tiers go from the bottom up, with half-widths 20, 15 and 10. Each is 30 pixels tall but
        // only 18 above the last, so they overlap by 12 and leave no gap. The second triangle puts
        // the second colour, snow in the table, on each tip.
        for (int k = 0; k < 3; ++k) {
          const double top = y - 24 - 18 * k - 6 * r1, w = 20 - 5 * k;
          paint_.Shape({{x - w, top + 22}, {x, top - 8}, {x + w, top + 22}}, 0, 0.45);
          paint_.Shape({{x - w * 0.6, top + 4}, {x, top - 8}, {x + w * 0.4, top + 2}}, 1, 0.8);
        }
        break;
      case PALM:
        paint_.Limb(x, y + 10, x + 14, y - 62, 5, 3, 0);
        for (int k = 0; k < 6; ++k) {
          // Six fronds 60 degrees apart, the whole fan turned by r1 radians. Their ends lie on a
          // flat ellipse centred 4 pixels below the top of the trunk, so the crown droops a
          // little.
          const double a = k * mapart::PI / 3 + r1;
          paint_.Limb(x + 14, y - 62, x + 14 + 26 * std::cos(a), y - 58 + 12 * std::sin(a), 3, 1, 1);
        }
        paint_.Ball(x + 14, y - 60, 4, 4, 2);
        break;
      case BUSHES:
        for (int k = 0; k < 4; ++k)
          paint_.Ball(x - 12 + 8 * k + 3 * Rand(i, k, seed_), y + 2 - 8 * Rand(k, i, seed_ + 4), 10, 9, k % 2);
        paint_.Ball(x + 2, y - 10, 9, 8, 0);
        break;
      case REEDS:
        for (int k = 0; k < 9; ++k) {
          const double bx = x - 16 + 4 * k, lean = 8 * (Rand(i, k, seed_) - 0.5);
          paint_.Limb(bx, y + 10, bx + lean, y - 26 - 16 * Rand(k, i, seed_), 1.5, 1, 0);
          // Stems 0, 3 and 6 carry a head. It reuses the stem's own noise value with 14 in place
          // of 16, so it stays close to the tip whatever the stem's height.
          if (k % 3 == 0) paint_.Ball(bx + lean, y - 26 - 14 * Rand(k, i, seed_), 2, 5, 1);
        }
        break;
      case BONES:
        // Five pairs of ribs, 6 pixels apart, spread up and down from the backbone that Spine has
        // already drawn through the cells.
        for (int k = -2; k <= 2; ++k) {
          paint_.Limb(x + 6 * k, y + 2, x + 6 * k - 2, y - 12, 1.8, 1.2, 0);
          paint_.Limb(x + 6 * k, y + 2, x + 6 * k + 2, y + 12, 1.8, 1.2, 1);
        }
        paint_.Ball(x + 18, y, 7, 5, 0);
        paint_.Ball(x + 20, y - 1, 1.5, 1.5, 2);
        break;
      case SKULL:
        // Only one skull is drawn however many cells the obstacle covers; the remaining cells get
        // a single slanting bone each.
        if (i == 0) {
          paint_.Ball(x + 8, y - 10, 30, 24, 0);
          paint_.Ball(x - 2, y - 14, 6, 7, 1);
          paint_.Ball(x + 20, y - 14, 6, 7, 1);
          paint_.Limb(x - 10, y + 8, x + 26, y + 8, 5, 5, 2);
        } else {
          paint_.Limb(x - 10, y, x + 12, y - 20, 4, 2, 0);
        }
        break;
      case RIBS:
        for (int k = 0; k < 3; ++k) {
          const double bx = x - 12 + 12 * k;
          paint_.Limb(bx, y + 10, bx + 4, y - 26, 2.5, 2, 0);
          paint_.Limb(bx + 4, y - 26, bx + 14, y - 34, 2, 1.5, 1);
        }
        paint_.Limb(x - 16, y - 30, x + 24, y - 36, 3, 3, 0);
        break;
      case LOG:
        // The trunk itself comes from Spine, so a cell adds only a patch in the detail colour.
        paint_.Ball(x + 6 * r1, y - 4, 4, 3, 2);
        break;
      case STUMP:
        paint_.Limb(x, y + 8, x, y - 12, 13, 12, 0);
        paint_.Ball(x, y - 13, 12, 5, 1);
        paint_.Limb(x - 12, y + 8, x - 20, y + 12, 3, 2, 0);
        break;
      case CACTUS:
        // Each arm is two limbs sharing an elbow, at (x - 14, y - 22) and (x + 12, y - 28). Both
        // limbs must change together or the arm comes apart.
        paint_.Limb(x, y + 10, x, y - 46, 7, 6, 0);
        paint_.Limb(x, y - 18, x - 14, y - 22, 4, 4, 0);
        paint_.Limb(x - 14, y - 22, x - 14, y - 36, 4, 3, 0);
        paint_.Limb(x, y - 26, x + 12, y - 28, 4, 4, 0);
        paint_.Limb(x + 12, y - 28, x + 12, y - 42, 4, 3, 0);
        paint_.Ball(x, y - 48, 3, 3, 2);
        break;
      case CRYSTALS:
        for (int k = 0; k < 4; ++k) {
          const double bx = x - 14 + 9 * k, h = 22 + 28 * Rand(i, k, seed_), lean = 10 * (Rand(k, i, seed_) - 0.5);
          paint_.Shape({{bx - 5, y + 8}, {bx + lean, y + 8 - h}, {bx + 5, y + 8}}, k % 2, 0.5 + 0.1 * k);
        }
        break;
      case TOADSTOOLS:
        for (int k = 0; k < 2; ++k) {
          // The cap is centred 2 pixels above the stem's top and painted after it, so it hides the
          // stem's end. The second cap is narrower, 9 against 12.
          const double bx = x - 8 + 16 * k, h = 20 + 22 * Rand(i, k, seed_);
          paint_.Limb(bx, y + 8, bx, y + 8 - h, 3.5, 3, 1);
          paint_.Ball(bx, y + 6 - h, 12 - 3 * k, 7, 0);
        }
        break;
      case MESA:
        // The top face below reuses this face's two upper corners, (x - 18, y - 40) and (x + 18, y
        // - 42), so changing one shape alone opens a seam.
        paint_.Shape({{x - 24, y + 10}, {x - 18, y - 40}, {x + 18, y - 42}, {x + 24, y + 10}}, 0, 0.5);
        paint_.Shape({{x - 18, y - 40}, {x - 10, y - 48}, {x + 24, y - 48}, {x + 18, y - 42}}, 2, 0.8);
        paint_.Shape({{x - 10, y - 10}, {x + 20, y - 12}, {x + 20, y - 6}, {x - 10, y - 4}}, 1, 0.3);
        break;
      case WRECK:
        paint_.Shape({{x - 24, y + 6}, {x + 24, y + 4}, {x + 18, y - 14}, {x - 18, y - 12}}, 0, 0.45);
        for (int k = 0; k < 4; ++k) paint_.Limb(x - 18 + 12 * k, y - 12, x - 20 + 12 * k, y - 28, 2, 1.5, 1);
        if (i == 0) paint_.Limb(x + 4, y - 12, x + 10, y - 70, 3, 2, 1);
        if (i == 0) paint_.Shape({{x + 10, y - 66}, {x + 34, y - 46}, {x + 8, y - 40}}, 2, 0.6);
        break;
      case BARRELS:
        for (int k = 0; k < 2; ++k) {
          // The barrels' middles are 18 pixels apart, twice their radius of 9, so they stand
          // touching.
          const double bx = x - 9 + 18 * k;
          paint_.Limb(bx, y + 6, bx, y - 22, 9, 9, 0);
          paint_.Ball(bx, y - 22, 9, 4, 0);
          paint_.Limb(bx - 9, y - 6, bx + 9, y - 6, 1.2, 1.2, 1);
        }
        break;
      case MINE:
        paint_.Ball(x, y, 10, 6, 0);
        for (int k = 0; k < 5; ++k) paint_.Limb(x, y - 2, x - 10 + 5 * k, y - 10, 1.2, 0.8, 1);
        break;
      // The flat looks do not arrive here, as Paint sends them to Flat.
      default: break;
    }
  }

  // Pools, craters and cracks lie on the ground: a rim, the inside, and a glint.
  void Flat(Look look, const std::vector<Point>& cells) {
    // All rims are painted before any inside. Neighbours in a row are 44 pixels apart and a rim
    // reaches about 27, past the halfway line, so a single loop would lay one cell's rim across
    // its neighbour's inside instead of letting the insides join into one surface.
    for (auto [x, y] : cells) paint_.Shape(Blob(x, y, 27, 21, 0), 1, look == CRATER ? 0.7 : 0.45);
    for (auto [x, y] : cells) paint_.Shape(Blob(x, y, 22, 16, 1), 0, look == CRATER ? 0.25 : look == CRACK ? 0.2 : 0.5);
    if (look == CRACK)
      for (size_t i = 0; i + 1 < cells.size(); ++i) {
        const auto [x0, y0] = cells[i];
        const auto [x1, y1] = cells[i + 1];
        // Touching hexes are 44 pixels apart in a row and about 47 across rows (22 by 42), while
        // the next nearest are 78 or more. Cells that follow each other in the list without
        // touching therefore stay unjoined.
        if (std::hypot(x1 - x0, y1 - y0) < 60) paint_.Limb(x0, y0, x1, y1, 6, 6, 2);  // neighbours only
      }
    int i = 0;
    for (auto [x, y] : cells) paint_.Ball(x - 6 + 8 * Rand(i++, 5, seed_), y - 5, 5, 2, 2);
  }

  std::vector<Point> Blob(double x, double y, double rx, double ry, int salt) const {
    std::vector<Point> pts;
    for (int k = 0; k < 14; ++k) {
      // Each of the 14 points has its own radius; a noise value of 0.5 gives a factor of exactly
      // 1. The cell's x varies the outline from column to column, and the salt keeps a rim and its
      // inside from having the same shape.
      const double a = k * 2 * mapart::PI / 14, wobble = 0.85 + 0.3 * Rand(static_cast<int>(x) + k, salt, seed_);
      pts.push_back({x + rx * wobble * std::cos(a), y + ry * wobble * std::sin(a)});
    }
    return pts;
  }

  FramePicture& pic_;
  Painter paint_;
  int seed_;
};

// The order of this list fixes the material numbers 0, 1 and 2 that the painter passes with each
// shape.
Inks InksOf(const Art& art) { return Inks({art.main, art.second, art.detail}, 40); }

FramePicture PaintObstacle(const ObstacleKind& kind, const Art& art, const Inks& inks, int seed) {
  FramePicture frame(OBSTACLE_FRAME_WIDTH, OBSTACLE_FRAME_HEIGHT);
  // Cells counted from an anchor in an even row.
  const int anchor = 6 * COLUMNS + 6;
  // The anchor is hex 108, at (322, 380). Subtracting it leaves only distances between cells, so
  // the row and column chosen matter only through the row being even.
  const Point origin = HexPoint(anchor);
  std::vector<Point> cells;
  for (int i = 0; i < kind.cellCount; ++i) {
    const Point p = HexPoint(ObstacleCellHex(anchor, kind.offsets[static_cast<size_t>(i)]));
    // The anchor's own cell lands at the frame's origin, 16 pixels up. A cell on hex 109 is 44
    // further right, and one on hex 91 is 22 further left and 42 higher.
    cells.push_back({OBSTACLE_ORIGIN_X + p.first - origin.first, OBSTACLE_ORIGIN_Y + p.second - origin.second - HEX_RISE});
  }
  ObstaclePainter painter(frame, inks, seed);
  painter.Paint(art.look, cells);
  painter.Finish();
  return frame;
}

// The layout's picture: as large as its hexes need from its corner.
IndexedCanvas PaintLayout(const ObstacleLayout& layout, const Art& art, int seed) {
  // Only the right and bottom edges are measured. Room to the left and above has to come from the
  // layout's own corner, which is subtracted from each point.
  double right = 0, bottom = 0;
  std::vector<Point> cells;
  for (int h : LayoutHexes(layout)) {
    const Point p = HexPoint(h);
    cells.push_back({p.first - layout.x, p.second - HEX_RISE - layout.y});
    right = std::max(right, p.first + 30 - layout.x);
    // The reference point is 16 below the hex's middle, so this leaves 30 pixels under the middle,
    // the same as the line above leaves to its right.
    bottom = std::max(bottom, p.second + 14 - layout.y);
  }
  const Inks inks = InksOf(art);
  FramePicture frame(static_cast<int>(right) + 4, static_cast<int>(bottom) + 4);
  ObstaclePainter painter(frame, inks, seed);
  painter.Paint(art.look, cells);
  painter.Finish();
  IndexedCanvas canvas(frame.width, frame.height, 0);
  // Frame pixels are wider than a byte, and those with the code bit hold no palette index. They
  // become index 0, as does the canvas's starting fill; the others keep their low byte.
  for (size_t i = 0; i < frame.pixels.size(); ++i)
    canvas.indices[i] = frame.pixels[i] & FramePicture::kCodeBit ? 0 : static_cast<uint8_t>(frame.pixels[i]);
  const auto& rgb = inks.Palette();
  // The source palette is a flat run of bytes, three to an entry: entry 2 is read from bytes 6, 7
  // and 8.
  for (int e = 0; e < 256; ++e) canvas.palette[static_cast<size_t>(e)] = {rgb[3 * e], rgb[3 * e + 1], rgb[3 * e + 2]};
  return canvas;
}

}  // namespace

}  // namespace datagen::combatart

void AddObstacleArt(DataSet& data) {
  using namespace datagen::combatart;
  for (int k = 0; k < NUM_OBSTACLE_KINDS; ++k) {
    // KIND_ART is matched to OBSTACLE_KINDS by position alone, so a kind inserted in one table
    // needs its row at the same place in the other. The same inks go to the sprite's palette and
    // to the painter, which keeps the indices and colours in step.
    const Inks inks = InksOf(KIND_ART[k]);
    AddPlainSprite(data, OBSTACLE_KINDS[static_cast<size_t>(k)].sprite, inks.Palette(),
                   {PaintObstacle(OBSTACLE_KINDS[static_cast<size_t>(k)], KIND_ART[k], inks, 100 + k)});
  }
  // The moat's mine is not among the numbered kinds, so its colours are given here and not in
  // KIND_ART.
  const Art mine{MINE, IRON, DARK_STONE, IRON};
  const Inks mineInks = InksOf(mine);
  AddPlainSprite(data, MOAT_MINE_KIND.sprite, mineInks.Palette(), {PaintObstacle(MOAT_MINE_KIND, mine, mineInks, 7)});
  // The spells' obstacles are drawn with the spells' art (SpellEffectArt.cpp).
  // A layout that repeats another shares its picture.
  std::set<std::string> drawn;
  for (int l = 0; l < NUM_OBSTACLE_LAYOUTS; ++l) {
    const ObstacleLayout& layout = OBSTACLE_LAYOUTS[static_cast<size_t>(l)];
    // insert reports false when the name is already there. The first layout with a picture's name
    // decides its size, look and seed; a later one still needs its row in LAYOUT_ART, because rows
    // are found by position.
    if (!drawn.insert(layout.picture).second) continue;
    data.AddBitmapEntry(layout.picture, WritePicture8(PaintLayout(layout, LAYOUT_ART[l], 300 + l)));
  }
}
