// The battlefield's obstacles: the tables keep their own placement rules, the placement uses only
// the battlefield's kinds and layouts and keeps both sides' starting columns free, sieges get
// their wall line and mines, ships their rails, and a removed obstacle frees its hexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BattleHarness.h"
#include "TestSprites.h"
#include "combat/ObstacleTables.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"
#include "world/Town.h"

namespace {

// Hexes are numbered row by row, so hex / COLUMNS is the row and hex % COLUMNS the column
// throughout these tests.
constexpr int COLUMNS = COMBAT_COLUMNS;
// An index into OBSTACLE_KINDS, compared with what KindIndex gives for each placed obstacle.
constexpr int KIND_NEVER_PLACED = 55;
// The bit of terrain 0, 1 << 0; terrain 9 is expected to use it as well.
constexpr uint32_t DIRT = 1;

// Each test lays out a field with Field, runs a placement on the shared battle manager, then reads
// the result from two places: the flags and obstacle index of the hexes, and the obstacle records.
class ObstaclesTest : public BattleTest {
 protected:
  // A fresh field for the battlefield given by terrain and special ground.
  void Field(int terrain, bool beach = false, bool magic = false, bool cursed = false) {
    // Siege level and town are put back too, so a siege test has to set them after this call, not
    // before.
    manager->LayOutHexes();
    manager->ReleaseObstacles();
    manager->terrain = terrain;
    manager->onBeach = beach;
    manager->magicGround = magic;
    manager->cursedGround = cursed;
    manager->siegeLevel = 0;
    manager->town = nullptr;
    manager->surrounded = 0;
    manager->openField = 0;
  }
  int BlockedCount() const {
    // Counts blocked hexes from any source: obstacle cells, a layout's hexes, walls or rails. A
    // mine adds nothing, as it does not block.
    return static_cast<int>(std::count_if(manager->hexes.begin(), manager->hexes.end(),
                                          [](const CombatHex& h) { return (h.flags & HEX_BLOCKED) != 0; }));
  }
  // The hexes the placed obstacle covers.
  static std::vector<int> Cells(const CombatManager::Obstacle& o) {
    // Needs a record whose kind is set. The offsets are relative to the anchor, and
    // ObstacleCellHex turns each into a hex number.
    std::vector<int> cells;
    for (int i = 0; i < o.kind->cellCount; ++i) cells.push_back(ObstacleCellHex(o.anchor, o.kind->offsets[i]));
    return cells;
  }
  // The subtraction is valid only while kind points into OBSTACLE_KINDS; the drawing test uses
  // local copies, for which it would mean nothing.
  static int KindIndex(const CombatManager::Obstacle& o) { return static_cast<int>(o.kind - OBSTACLE_KINDS.data()); }
};

TEST_F(ObstaclesTest, EveryKindAndLayoutKeepsThePlacementRules) {
  for (int k = 0; k < NUM_OBSTACLE_KINDS; ++k) {
    const ObstacleKind& kind = OBSTACLE_KINDS[k];
    // Both bounds are asserted, not just expected, because the loop over offsets below reads
    // cellCount entries.
    ASSERT_GE(kind.cellCount, 1) << k;
    ASSERT_LE(kind.cellCount, OBSTACLE_MAX_CELLS) << k;
    // Somewhere on an empty field the kind fits, in an even and in an odd row alike.
    bool even = false, odd = false;
    Field(0);
    // From row 1, column 1 to row 9, column 15. Anchor 35 lies in row 2 and counts as even, 52
    // lies in row 3 and counts as odd; one fit of each sort is enough.
    for (int anchor = 18; anchor <= 168; ++anchor)
      if (manager->ObstacleFits(kind, anchor)) ((anchor / COLUMNS) % 2 ? odd : even) = true;
    EXPECT_TRUE(even && odd) << "kind " << k;
    // A set drops repeats, so an offset listed twice makes it smaller than cellCount.
    std::set<int> cells;
    for (int i = 0; i < kind.cellCount; ++i) cells.insert(kind.offsets[i]);
    EXPECT_EQ(static_cast<int>(cells.size()), kind.cellCount) << "kind " << k << " covers a hex twice";
  }
  for (int l = 0; l < NUM_OBSTACLE_LAYOUTS; ++l) {
    const auto hexes = LayoutHexes(OBSTACLE_LAYOUTS[l]);
    ASSERT_FALSE(hexes.empty()) << l;
    // Columns 3 to 13 leave three columns free on either side. A negative hex fails as well, since
    // its remainder is never above 0.
    for (int h : hexes) EXPECT_TRUE(h % COLUMNS >= 3 && h % COLUMNS <= 13 && h < NUM_COMBAT_HEXES) << l << ": " << h;
  }
  // The amount test below relies on this size when it waits for layout 28.
  EXPECT_EQ(LayoutHexes(OBSTACLE_LAYOUTS[28]).size(), 22u);
  // Layouts 21 and 18 are separate entries that share one picture and the same hexes in the same
  // order.
  EXPECT_STREQ(OBSTACLE_LAYOUTS[21].picture, OBSTACLE_LAYOUTS[18].picture);
  EXPECT_TRUE(std::ranges::equal(LayoutHexes(OBSTACLE_LAYOUTS[21]), LayoutHexes(OBSTACLE_LAYOUTS[18])));
}

TEST_F(ObstaclesTest, PlacementUsesTheFieldsKindsAndKeepsTheEdgesFree) {
  struct Ground {
    int terrain;
    bool beach, magic, cursed;
    uint32_t mask;
  };
  // Terrains 0 to 7 each have their own bit, so terrain 5 gives 32. Beach, magic and cursed ground
  // replace the terrain's bit instead of adding to it.
  const Ground grounds[] = {
      {0, false, false, false, 1u << 0}, {1, false, false, false, 1u << 1}, {2, false, false, false, 1u << 2},
      {3, false, false, false, 1u << 3}, {4, false, false, false, 1u << 4}, {5, false, false, false, 1u << 5},
      {6, false, false, false, 1u << 6}, {7, false, false, false, 1u << 7}, {9, false, false, false, DIRT},
      {1, true, false, false, OBSTACLE_MASK_BEACH},  // the beach's sand is not the desert's
      {2, false, true, false, OBSTACLE_MASK_MAGIC},  {5, false, false, true, OBSTACLE_MASK_CURSED},
  };
  // Twelve grounds with 40 seeds each make 480 fields, enough for more than ten different layouts
  // to turn up.
  std::set<int> layoutsSeen;
  for (const Ground& g : grounds)
    for (int seed = 1; seed <= 40; ++seed) {
      // A new field for each seed, so that obstacles of the previous round are not checked again.
      Field(g.terrain, g.beach, g.magic, g.cursed);
      EXPECT_EQ(manager->BattlefieldMask(), g.mask);
      SeedRandom(seed);
      manager->PlaceObstacles();
      for (const auto& o : manager->obstacles) {
        const int k = KindIndex(o);
        EXPECT_NE(k, KIND_NEVER_PLACED);
        EXPECT_TRUE(o.kind->terrainMask & g.mask) << "kind " << k << " on terrain " << g.terrain;
        // No owner and no spell mark an ordinary obstacle; a siege's mine carries both.
        EXPECT_EQ(o.owner, HEX_NONE);
        EXPECT_EQ(o.spell, -1);
        // A hex stores the index of its obstacle in the list, which the pointer difference yields
        // here.
        for (int h : Cells(o)) EXPECT_EQ(manager->hexes[h].obstacle, &o - manager->obstacles.data());
      }
      // A negative number means that no layout was chosen this time.
      if (manager->obstacleLayout >= 0) {
        layoutsSeen.insert(manager->obstacleLayout);
        EXPECT_TRUE(OBSTACLE_LAYOUTS[manager->obstacleLayout].terrainMask & g.mask);
      }
      // An anchor may lie in column 1 or 2; the cells never do.
      for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
        if (h % COLUMNS >= 3 && h % COLUMNS <= 13) continue;
        ASSERT_EQ(manager->hexes[h].flags & HEX_BLOCKED, 0) << h;
        // The wider mask is tested only in column 0 and from column 14 on, because an anchor in
        // column 1 or 2 may leave its mark there without blocking the hex.
        if (h % COLUMNS == 0 || h % COLUMNS >= 14) { ASSERT_EQ(manager->hexes[h].flags & HEX_TAKEN_MASK, 0) << h; }
      }
    }
  EXPECT_GT(layoutsSeen.size(), 10u) << "layouts come 40 times in 100";
}

TEST_F(ObstaclesTest, TheAmountCountsCellsAndALargeLayoutLeavesNothingMore) {
  Field(0);
  SeedRandom(7);
  const int placed = manager->PlaceRandomObstacles(5, DIRT);
  int cells = 0;
  for (const auto& o : manager->obstacles) cells += o.kind->cellCount;
  EXPECT_EQ(placed, cells);
  EXPECT_GE(placed, 5);
  // Without the last obstacle the sum must still be short of 5. With obstacles of 3 and 4 cells,
  // placed is 7 and 7 - 4 = 3, so the second one was needed.
  EXPECT_LT(placed - manager->obstacles.back().kind->cellCount, 5) << "stops once the amount is reached";

  // A 22-hex layout against an amount of 5 leaves 5 - 11: nothing more is placed.
  Field(0, true);
  SeedRandom(7);
  int blocked = 0;
  // Draws until layout 28 comes up. The seed is set once before the loop; seeding inside it would
  // repeat the same draw forever. The field is renewed each time so that only the last layout's
  // hexes are blocked.
  while (manager->obstacleLayout != 28) {
    Field(0, true);
    blocked = manager->PlaceFixedLayout(OBSTACLE_MASK_BEACH);
  }
  EXPECT_EQ(blocked, 22);
  // 5 - 22 / 2 is -6, and an amount below zero must place nothing.
  EXPECT_EQ(manager->PlaceRandomObstacles(5 - blocked / 2, OBSTACLE_MASK_BEACH), 0);
  // A layout only blocks hexes and adds no record, so the list is empty while 22 hexes are
  // blocked.
  EXPECT_TRUE(manager->obstacles.empty());
  EXPECT_EQ(BlockedCount(), 22);
  EXPECT_EQ(manager->PlaceFixedLayout(0), 0) << "no layout for a ship's deck";
}

TEST_F(ObstaclesTest, SiegesGetTheirWallLineAndMinesButNoMineUnderTheDrawbridge) {
  Town town;
  // Three town types with three outcomes: 0 has only the wall, 2 adds ten mines, and 6 keeps
  // random obstacles in front of the wall.
  for (int type : {0, 2, 6}) {
    town.townType = static_cast<int8_t>(type);
    Field(0);
    manager->town = &town;
    manager->siegeLevel = 2;
    SeedRandom(11);
    manager->PlaceObstacles();
    for (int h : CombatManager::WALL_LINE) EXPECT_TRUE(manager->hexes[h].flags & HEX_BLOCKED) << type;
    int mines = 0;
    for (const auto& o : manager->obstacles)
      if (o.spell == 59) {
        ++mines;
        // The mines belong to side 1 and start hidden; their hex carries a spell mark instead of
        // the blocked flag.
        EXPECT_EQ(o.owner, 1);
        EXPECT_EQ(o.visible, 0);
        EXPECT_TRUE(manager->hexes[o.anchor].flags & HEX_SPELL_MARK_8);
        EXPECT_FALSE(manager->hexes[o.anchor].flags & HEX_BLOCKED) << "a mine does not block";
      }
    EXPECT_EQ(mines, type == 2 ? 10 : 0);
    EXPECT_FALSE(manager->hexes[95].flags & HEX_SPELL_MARK_8) << "the drawbridge's row has none";
    if (type == 6) {
      EXPECT_FALSE(manager->obstacles.empty()) << "its sieges keep the field's obstacles";
      EXPECT_EQ(manager->obstacleLayout, -1) << "but never a layout";
      for (const auto& o : manager->obstacles) {
        const int row = o.anchor / COLUMNS;
        // Row 5 is measured from hex 93 instead of its wall hex. An obstacle of width 2 may then
        // be anchored at 88, as 90 < 91, but not at 89.
        const int wall = row == 5 ? 93 : CombatManager::WALL_LINE[row];
        EXPECT_LT(o.anchor + o.kind->width, wall - 2);
      }
    } else if (type == 0) {
      EXPECT_TRUE(manager->obstacles.empty());
      // One blocked hex per row is the wall line alone, which also rules out a layout.
      EXPECT_EQ(BlockedCount(), COMBAT_ROWS);
    }
  }
  manager->siegeLevel = 1;
  town.townType = 2;
  Field(0);
  manager->town = &town;
  // Field has just set the level to 0, so it is given again here.
  manager->siegeLevel = 1;
  manager->PlaceObstacles();
  EXPECT_TRUE(manager->obstacles.empty()) << "mines come with the moat's stage";
}

TEST_F(ObstaclesTest, TwoShipsBlockTheirRailsAndASurroundedOrOpenFieldHasNothing) {
  Field(8);
  heroes[0].heroFlags |= HERO_ABOARD;
  heroes[1].heroFlags |= HERO_ABOARD;
  manager->heroes = {&heroes[0], &heroes[1]};
  // The rails are a fixed list, so the shared random state must be the same before and after
  // placement.
  const uint32_t before = SharedRandomState();
  manager->PlaceObstacles();
  EXPECT_EQ(SharedRandomState(), before) << "nothing is drawn";
  // The count together with the loop below shows that the listed hexes are blocked and how many
  // are blocked in total.
  EXPECT_EQ(BlockedCount(), 32);
  for (int h : SHIP_TO_SHIP_HEXES) EXPECT_TRUE(manager->hexes[h].flags & HEX_BLOCKED) << h;

  heroes[1].heroFlags &= ~HERO_ABOARD;  // one ship against the shore's army: a clear deck
  Field(8);
  for (int seed = 1; seed <= 10; ++seed) {
    SeedRandom(seed);
    manager->PlaceObstacles();
    EXPECT_EQ(BlockedCount(), 0);
  }

  Field(0);
  manager->surrounded = 1;
  manager->PlaceObstacles();
  EXPECT_EQ(BlockedCount(), 0);
  EXPECT_EQ(manager->obstacleLayout, -1);
  Field(0);
  manager->openField = 1;  // the developer test battle
  manager->PlaceObstacles();
  EXPECT_EQ(BlockedCount(), 0);
}

TEST_F(ObstaclesTest, ARemovedObstacleFreesItsHexesAndBadIndicesDoNothing) {
  Field(0);
  EXPECT_EQ(manager->RemoveObstacle(0), 0) << "empty list";
  SeedRandom(3);
  ASSERT_TRUE(manager->PlaceObstacle(9));  // five rocks
  ASSERT_TRUE(manager->PlaceObstacle(6));
  // Cells and anchor are copied before the removal, to compare the hexes with afterwards.
  const auto first = Cells(manager->obstacles[0]);
  const int anchor = manager->obstacles[0].anchor;
  for (int h : first) EXPECT_TRUE(manager->hexes[h].flags & HEX_BLOCKED);
  EXPECT_TRUE(manager->hexes[anchor].flags & HEX_OBSTACLE_ANCHOR);
  EXPECT_EQ(manager->RemoveObstacle(-1), 0);
  // With two obstacles in the list, 2 is the first index past its end.
  EXPECT_EQ(manager->RemoveObstacle(2), 0);
  EXPECT_EQ(manager->RemoveObstacle(0), 1);
  for (int h : first) {
    EXPECT_EQ(manager->hexes[h].flags & HEX_TAKEN_MASK, 0) << h;
    EXPECT_EQ(manager->hexes[h].obstacle, HEX_NONE);
  }
  // Hexes refer to obstacles by index, so erasing the record would shift the second obstacle to 0
  // while its hexes still said 1.
  EXPECT_EQ(manager->obstacles.size(), 2u) << "the record stays";
  EXPECT_TRUE(manager->obstacles[0].removed);
  for (int h : Cells(manager->obstacles[1])) EXPECT_TRUE(manager->hexes[h].flags & HEX_BLOCKED) << "the other stays";
}

// A standing obstacle is drawn with its row, its frame's origin offset from the anchor's
// reference point; a flat one goes into the ground picture; hidden and removed ones are not drawn.
TEST_F(ObstaclesTest, ObstaclesAreDrawnAtTheirAnchor) {
  constexpr int MARK = 200, ANCHOR = 6 * COLUMNS + 6;
  testart::TestSprites art;
  // The frame is transparent but for a 3 x 3 mark that starts 20 pixels above the origin. Its
  // middle is 1 to the right and 19 up, the pixel read in the checks below.
  Sprite* sprite = art.Make(64, OBSTACLE_FRAME_WIDTH, OBSTACLE_FRAME_HEIGHT, 1, 1, [](int, int, int x, int y) -> uint16_t {
    return x >= OBSTACLE_ORIGIN_X && x < OBSTACLE_ORIGIN_X + 3 && y >= OBSTACLE_ORIGIN_Y - 20 && y < OBSTACLE_ORIGIN_Y - 17
               ? MARK
               : datagen::FramePicture::kTransparent;
  });
  Bitmap16 surface(800, 600);
  const uint16_t white = 0xFFFF;
  surface.FillRect(0, 0, 800, 600, white);
  manager->drawTarget = &surface;
  manager->displayed = 1;
  // Copies, so that the drawing mode can be changed without touching the shared table. The record
  // points at them until the list is cleared.
  ObstacleKind standing = OBSTACLE_KINDS[6], flat = OBSTACLE_KINDS[6];
  flat.drawing = OBSTACLE_DRAW_FLAT;
  CombatManager::Obstacle o;
  o.sprite = sprite;
  o.kind = &standing;
  o.anchor = ANCHOR;
  manager->obstacles.push_back(o);
  const int x = manager->hexes[ANCHOR].x, y = manager->hexes[ANCHOR].y;
  // MARK is a palette index, while the bitmap holds 16-bit colours, so the expected value comes
  // from the sprite's palette.
  const uint16_t mark = sprite->GetPaletteColours()[MARK];

  manager->DrawStandingObstacles(5);
  EXPECT_EQ(surface.Pixel(x + 1, y - 19), white) << "another row";
  manager->DrawStandingObstacles(6);
  EXPECT_EQ(surface.Pixel(x + 1, y - 19), mark);

  Bitmap16 ground(800, 556);
  ground.FillRect(0, 0, 800, 556, white);
  manager->DrawGroundObstacles(ground);
  EXPECT_EQ(ground.Pixel(x + 1, y - 19), white) << "a standing obstacle is not part of the ground";
  manager->obstacles[0].kind = &flat;
  manager->DrawGroundObstacles(ground);
  EXPECT_EQ(ground.Pixel(x + 1, y - 19), mark);

  // The mark from the earlier drawing is still there and would hide whether the next calls draw
  // anything.
  surface.FillRect(0, 0, 800, 600, white);
  manager->obstacles[0].kind = &standing;
  manager->obstacles[0].visible = 0;  // a mine the other side cannot see
  manager->DrawStandingObstacles(6);
  EXPECT_EQ(surface.Pixel(x + 1, y - 19), white);
  manager->obstacles[0].visible = 1;
  manager->obstacles[0].removed = 1;
  manager->DrawStandingObstacles(6);
  EXPECT_EQ(surface.Pixel(x + 1, y - 19), white);
  manager->obstacles.clear();  // the test's sprites are its own to release
  // The surface is local to this test, so the manager must let go of it before it is destroyed.
  manager->drawTarget = nullptr;
  manager->displayed = 0;
}

}  // namespace
