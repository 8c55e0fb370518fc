// The walk on the screen: the guard search around a cell, which steps are shown, the slide of
// the map under the hero at each walk speed, and the lifted hero cut at the map's edge and
// drawn with its boat's wake only away from the coast.
#include <vector>

#include "MapViewFixture.h"
#include "engine/core/Settings.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/loop/IdleTick.h"
#include "platform/Clock.h"
#include "world/MapPoint.h"

namespace advtest {
namespace {

using WalkScreen = MapViewFixture;

void Monster(int x, int y, bool entrance = true) {
  MapCell& c = game->map.Cell(x, y, 0);
  c.objectClass = 54;
  if (entrance) c.flags |= CELL_ENTRANCE;
}

TEST_F(WalkScreen, TheGuardIsTheFirstMonsterEntranceColumnByColumnAroundTheCell) {
  Monster(10, 11);
  Monster(10, 9, false);  // a monster's other cell guards nothing
  Monster(12, 9);
  Monster(1, 1);
  const uint32_t none = mappoint::INVALID;
  struct Case {
    int x, y;
    uint32_t excluded;
    bool found;
    int gx, gy;
  } cases[] = {
      {11, 10, none, true, 10, 11},                     // column 10 comes before column 12
      {11, 10, mappoint::Pack(10, 11, 0), true, 12, 9},  // the step's own target is no guard
      {11, 12, none, true, 10, 11},
      {11, 13, none, false, 0, 0},
      {0, 0, none, true, 1, 1},                          // cut at the map's corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    uint32_t out = mappoint::Pack(0, 0, 0);
    EXPECT_EQ(AdvManager::FindGuardingMonster(mappoint::Pack(c.x, c.y, 0), out, c.excluded), c.found);
    if (c.found) {
      EXPECT_EQ(out, mappoint::Pack(c.gx, c.gy, 0));
    }
  }
}

TEST_F(WalkScreen, AStepIsShownWhereTheViewerSeesEitherEndUnlessAComputersMovesAreBlackedOut) {
  Hero& hero = AddHero(1, 0, 10, 10);
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 0);
  const int saved = settings.blackoutComputer;
  struct Case {
    bool computer, blackout;
    int seenX, seenY;  // the one explored cell, -1 none
    bool shown;
  } cases[] = {
      {false, true, 12, 10, true},   // a neighbour of the target (11, 10)
      {false, false, 13, 10, false}, // two cells beyond the target
      {false, false, 9, 9, true},    // a neighbour of the hero
      {true, false, 9, 9, true},
      {true, true, 10, 10, false},
      {false, false, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seenX << "," << c.seenY << (c.computer ? " computer" : ""));
    std::fill(game->map.visibility.begin(), game->map.visibility.end(), 0);
    if (c.seenX >= 0) game->map.Visibility(c.seenX, c.seenY, 0) = 1;
    game->players[0].isHuman = game->players[0].isLocal = c.computer ? 0 : 1;
    settings.blackoutComputer = c.blackout;
    EXPECT_EQ(adv.IsStepVisible(hero, 2), c.shown);
  }
  settings.blackoutComputer = saved;
}

TEST_F(WalkScreen, TheMapSlidesUnderTheHeroByTheWalkSpeedsFrames) {
  platform::ManualClock clock(1000);
  platform::SetClockSource(&clock);
  const int saved = settings.walkSpeed;
  // Every picture drawn shows the offset of its frame: the idle tick runs as each begins.
  struct Seen {
    int shift;
    uint32_t at;
  };
  std::vector<Seen> seen;
  AddIdleTask(SHARED_DEADLINE_COUNT - 1, 0u, [&] {
    if (adv.walking && (seen.empty() || seen.back().shift != adv.viewShiftX)) seen.push_back({adv.viewShiftX, platform::TimeGetTime()});
  });
  struct Case {
    int speed;
    std::vector<int> shifts;  // from 32 at the start
  } cases[] = {{1, {24, 16, 8, 0}}, {2, {22, 10, 0}}, {3, {16, 0}}, {4, {0}}, {5, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    settings.walkSpeed = c.speed;
    MapPlacement p;
    p.x = 10;
    p.y = 10;
    p.level = 0;
    seen.clear();
    const uint32_t start = platform::TimeGetTime();
    adv.StartStepAnimation(p, 2, 1, 0);
    std::vector<int> shifts;
    for (size_t i = 0; i < seen.size(); ++i) {
      shifts.push_back(seen[i].shift);
      if (c.speed <= 3) {
        EXPECT_EQ(seen[i].at - start, 50 * i);  // 50 ms a frame
      }
    }
    EXPECT_EQ(shifts, c.shifts);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(adv.viewX, 11 - AdvManager::CENTRE_COLUMN);  // the view follows the hero
    EXPECT_FALSE(adv.walking);
  }
  ClearIdleTasks();
  settings.walkSpeed = saved;
  platform::SetClockSource(nullptr);
}

TEST_F(WalkScreen, TheLiftedHeroIsCutAtTheMapsEdgeAndHiddenWhileItsStepIsNotShown) {
  struct Case {
    int x, y;
    int offX, offY;  // a screen point of the lifted sprite off the map
  } cases[] = {{0, 10, 272, 280}, {35, 10, 336, 280}, {10, 0, 304, 248}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    for (auto& p : game->players) p.Reset();
    game->players[0].isHuman = game->players[0].isLocal = 1;
    AddHero(1, 0, c.x, c.y);
    adv.SelectHero(1, false, false, false);
    adv.selectedHeroLifted = false;
    Draw();
    const uint16_t border = Pixel(c.offX, c.offY), ground = Pixel(304, 280);
    adv.selectedHeroLifted = true;
    Draw();
    EXPECT_EQ(Pixel(c.offX, c.offY), border);
    EXPECT_NE(Pixel(304, 280), ground);  // the hero's own cell
    adv.stepVisible = false;
    Draw();
    EXPECT_EQ(Pixel(304, 280), ground);
    adv.stepVisible = true;
  }
}

TEST_F(WalkScreen, ABoatsWakeShowsOnOpenWaterButNotOnTheCoast) {
  enum : int { WAKE = 190, HULL = 195 };
  // The hull covers the sprite's left half; the wake shows in the right half.
  adv.sprites.boats[0] = art.Make(SPRITE_TYPE_HERO, 96, 64, 5, 1, [](int, int, int x, int) {
    return x < 48 ? uint16_t(HULL) : datagen::FramePicture::kTransparent;
  }, 3);
  adv.sprites.wakes[0] = art.Make(SPRITE_TYPE_HERO, 96, 64, 5, 1, [](int, int, int, int) { return uint16_t(WAKE); }, 3);
  for (MapCell& c : game->map.cells) c.terrain = 8;
  Hero& hero = AddHero(1, 0, 10, 10);
  hero.heroFlags |= HERO_ABOARD;
  Boat& boat = game->boats.emplace_back();
  boat.present = 1;
  boat.heroAboard = 1;
  boat.occupied = 1;
  boat.owner = 0;
  adv.SelectHero(1, false, false, false);
  const uint16_t wake = Colour(adv.sprites.wakes[0], WAKE);
  Draw();
  EXPECT_EQ(Pixel(312, 280), wake);
  game->map.Cell(10, 10, 0).flags |= CELL_MAP_BLOCKED;  // coastal water
  Draw();
  EXPECT_EQ(Pixel(312, 280), TileColour(GRASS + 4 * 8 + game->map.Cell(10, 10, 0).terrainSprite));
  EXPECT_EQ(Pixel(290, 280), Blend(Colour(adv.sprites.boats[0], HULL), Colour(adv.sprites.boats[0], HULL)));
}

}  // namespace
}  // namespace advtest
