// Click areas, rectangles, pictures and sprite controls: hit tests at the edges, what presses
// and releases report, pictures that never draw past what they hold, shared recolouring, sprite
// commands and placements, and the idle animation's choices.
#include "ToolkitFixture.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TRectWidget.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TWindow.h"

namespace {

using Window = ControlWindow;

struct Answer {
  int result, type, subtype, item, modifiers;
  bool operator==(const Answer&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Answer& a) {
  return o << a.result << " {" << a.type << "," << a.subtype << "," << a.item << "," << a.modifiers << "}";
}

Answer Offer(TWidget& w, int type, int x, int y) {
  InputEvent e{type, x, y, 0, x, y, 0, nullptr};
  int r = w.HandleEvent(e);
  return {r, e.type, e.subtype, e.item, e.modifiers};
}

using ControlsTest = ToolkitTest;

TEST_F(ControlsTest, ClickAreaHitsItsRectangleAndReportsPressesAndReleases) {
  Window window;
  TClickArea* area = window.Add(new TClickArea(10, 20, 30, 40, 7, 0));
  const int left = 110, top = 70;  // the window's origin plus the area's position
  EXPECT_EQ(Offer(*area, EVENT_LEFT_PRESS, left + 30, top).result, 0);  // x + width: outside
  EXPECT_EQ(Offer(*area, EVENT_LEFT_PRESS, left + 29, top + 39), (Answer{2, 512, CMD_PRESSED, 7, 0}));
  // Releases are not hit-tested: a press held while the mouse left still reports.
  EXPECT_EQ(Offer(*area, EVENT_LEFT_RELEASE, 700, 500), (Answer{2, 512, CMD_RELEASED, 7, 0}));
  EXPECT_EQ(Offer(*area, EVENT_LEFT_RELEASE, left, top).result, 0);  // nothing held
  // A right press and release give one right-click command.
  EXPECT_EQ(Offer(*area, EVENT_RIGHT_PRESS, left, top), (Answer{2, 512, CMD_RIGHT_CLICK, 7, 512}));
  EXPECT_EQ(Offer(*area, EVENT_RIGHT_RELEASE, left, top).result, 0);
  // Disabled: left presses are ignored, right presses still report.
  area->flags |= WIDGET_DISABLED;
  EXPECT_EQ(Offer(*area, EVENT_LEFT_PRESS, left, top).result, 0);
  EXPECT_EQ(Offer(*area, EVENT_RIGHT_PRESS, left, top), (Answer{2, 512, CMD_RIGHT_CLICK, 7, 512}));
  // Inactive: nothing.
  area->flags = WIDGET_VISIBLE;
  EXPECT_EQ(Offer(*area, EVENT_RIGHT_PRESS, left, top).result, 0);
}

TEST_F(ControlsTest, PictureDrawsNoMoreThanItHoldsAndRecoloursEveryUser) {
  Window window;
  wm.screen->FillRect(0, 0, 800, 600, 0x0841);
  // A 66x32 picture in a control far larger than it.
  TPicture* big = window.Add(new TPicture(0, 0, 380, 380, 1, "Box64x30.pcx", 0));
  EXPECT_EQ(big->GetWidth(), 66);
  EXPECT_EQ(big->GetHeight(), 32);
  window.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  EXPECT_NE(wm.screen->Pixel(100 + 65, 50 + 31), 0x0841);
  EXPECT_EQ(wm.screen->Pixel(100 + 66, 50), 0x0841);
  EXPECT_EQ(wm.screen->Pixel(100, 50 + 32), 0x0841);
  std::vector<uint16_t> mask(800 * 600, 0);
  big->DrawTo(mask.data(), 0xFFFF);
  EXPECT_EQ(mask[50 * 800 + 100 + 66], 0);
  EXPECT_EQ(mask[50 * 800 + 100 + 65], 0xFFFF);

  // A control smaller than its picture shows only its own part.
  TPicture16* part = window.Add(new TPicture16(0, 100, 20, 10, 2, "loadbar.pcx", 0));
  EXPECT_EQ(part->GetWidth(), 800);
  wm.screen->FillRect(0, 0, 800, 600, 0x0841);
  window.Redraw(false, 2, 2);
  EXPECT_NE(wm.screen->Pixel(100 + 19, 150 + 9), 0x0841);
  EXPECT_EQ(wm.screen->Pixel(100 + 20, 150), 0x0841);
  EXPECT_EQ(wm.screen->Pixel(100, 150 + 10), 0x0841);

  // Without a picture: no size, nothing drawn, commands still answered.
  TPicture* none = window.Add(new TPicture(0, 0, 50, 50, 3, nullptr, 0));
  EXPECT_EQ(none->GetWidth(), 0);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_PALETTE, 3, reinterpret_cast<intptr_t>("game.pal")), 1);

  // Pictures are shared by name: a player colour on one recolours the other.
  TPicture* other = window.Add(new TPicture(0, 0, 66, 32, 4, "Box64x30.pcx", 0));
  ASSERT_EQ(other->picture, big->picture);
  playersPalette = ResourceManager::GetPalette("Players.pal");
  ASSERT_TRUE(playersPalette);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, 1, 5), 1);
  EXPECT_EQ(other->picture->palette.colours[230], playersPalette->colours[5 * 32 + 6]);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, 4, 2), 1);
  EXPECT_EQ(big->picture->palette.colours[230], playersPalette->colours[2 * 32 + 6]);
  ResourceManager::Release(playersPalette);
  playersPalette = nullptr;
}

TEST_F(ControlsTest, RectangleOutlinesOrTintsInItsColour) {
  Window window;
  wm.screen->FillRect(0, 0, 800, 600, 0x8410);
  TRectWidget* rect = window.Add(new TRectWidget(10, 10, 20, 20, 5, 0xF800, 0));
  window.Redraw(false, 5, 5);
  EXPECT_EQ(wm.screen->Pixel(110, 60), 0xF800);
  EXPECT_EQ(wm.screen->Pixel(115, 65), 0x8410);  // an outline only
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_COLOUR, 5, 0x1F001F), 1);
  EXPECT_EQ(rect->colour, 0x001F);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_TINT, 5, 1), 1);
  window.Redraw(false, 5, 5);
  EXPECT_NE(wm.screen->Pixel(115, 65), 0x8410);  // tinted inside
}

TEST_F(ControlsTest, SpriteControlCommandsAndPlacements) {
  Window window;
  TSpriteWidget* s = window.Add(new TSpriteWidget(0, 0, 60, 100, 9, "testcre.def", 0, 0, false, 0,
                                                  SPRITE_PLACE_CENTRED));
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_GROUP, 9, 3), 1);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, 9, 10), 1);
  EXPECT_EQ(s->group, 3);
  EXPECT_EQ(s->frame, 2);  // 10 modulo the group's 4 frames
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_COLOUR, 9, 77), 1);
  EXPECT_EQ(s->tag, 77);

  // Placement 17: a 20-wide sprite in a 60-wide control starts 20 in; a sprite taller than
  // the control stays at its top. Placement 18: sprite row 274 lands on the bottom row.
  const uint16_t empty = 0x0000;
  struct Case {
    int type, controlHeight, firstColumn, topRowSource;
  } cases[] = {{SPRITE_PLACE_CENTRED, 100, 20, 0}, {SPRITE_PLACE_STANDING, 100, 20, 175},
               {SPRITE_PLACE_CORNER, 100, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    s->type = static_cast<int16_t>(c.type);
    s->height = static_cast<int16_t>(c.controlHeight);
    s->group = 0;
    s->frame = 0;
    wm.screen->FillRect(0, 0, 800, 600, empty);
    window.Redraw(false, 9, 9);
    int first = -1;
    for (int x = 100; x < 200 && first < 0; ++x)
      if (wm.screen->Pixel(x, 60) != empty) first = x - 100;
    EXPECT_EQ(first, c.firstColumn);
    // Rows are told apart by their tens: the control's top row shows source row topRowSource.
    Sprite* sprite = s->sprite;
    uint16_t expected = sprite->GetPaletteColours()[10 + c.topRowSource / 10];
    EXPECT_EQ(wm.screen->Pixel(100 + c.firstColumn, 50), expected);
  }
}

TEST(SpriteAnimation, RollsPickGroupsByTheirWeights) {
  const std::pair<int, int> creature[] = {{1, 0},  {65, 0}, {66, 2}, {80, 2},  {81, 4},  {85, 4},  {86, 1},
                                          {90, 1}, {91, 3}, {94, 3}, {95, 11}, {97, 13}, {100, 16}};
  for (auto [roll, group] : creature) EXPECT_EQ(TSpriteWidget::CreatureGroupForRoll(roll), group) << roll;
  const std::pair<int, int> standing[] = {{1, 2}, {94, 2}, {95, 14}, {97, 15}, {99, 16}, {100, 16}};
  for (auto [roll, group] : standing) EXPECT_EQ(TSpriteWidget::StandingGroupForRoll(roll), group) << roll;
}

TEST_F(ControlsTest, IdleAnimationLeavesTheStandingPoseThroughItsTransitionAndTheSharedSequenceAlone) {
  TSpriteWidget s(0, 0, 60, 100, 1, "testcre.def", 0, 0, false, 0, SPRITE_PLACE_STANDING);
  uint32_t shared = SharedRandomState();
  std::vector<int> seen;
  for (int step = 0; step < 400; ++step) {
    s.AdvanceCreatureAnimation();
    if (seen.empty() || seen.back() != s.group) seen.push_back(s.group);
  }
  EXPECT_EQ(SharedRandomState(), shared);
  // The test sprite has groups 0, 2, 3 and 21: every departure from 0 goes through 21 first.
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i - 1] == 0) {
      EXPECT_EQ(seen[i], 21);
    }
    if (seen[i - 1] == 21) {
      EXPECT_TRUE(seen[i] == 2 || seen[i] == 3) << seen[i];
    }
  }
  EXPECT_GT(seen.size(), 3u);
}

}  // namespace
