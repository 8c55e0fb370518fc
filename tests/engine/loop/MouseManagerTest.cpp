// The software cursor: drawn only into what the player sees, its save-under puts back exactly
// what was there (also at the screen's edges and after a screen update under it), hides nest,
// and the poll redraws and animates on its deadlines.
#include "engine/loop/MouseManager.h"

#include "PumpRests.h"
#include "ToolkitFixture.h"
#include "engine/gfx/Sprite.h"
#include "platform/Window.h"

namespace {

class MouseManagerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // A pattern on the screen, so that any pixel the cursor fails to give back shows.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) wm.screen->PixelAddress(x, y)[0] = uint16_t(x * 7 + y * 131);
    wm.UpdateScreenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  }
  // Moves the mouse and lets the poll redraw.
  void MoveTo(int x, int y) {
    platform::SetMousePosition(x, y);
    clock.Advance(MouseManager::REDRAW_MS);
    mouse.Poll();
  }
  // Every pixel outside the cursor's rectangle shows the back buffer; inside, some differ.
  void ExpectOnlyCursorDiffers() {
    ScreenRect r{};
    ASSERT_TRUE(mouse.DrawnRect(r));
    int inside = 0, outside = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (Front(x, y) == Back(x, y)) continue;
        (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? inside : outside)++;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0);
  }
  bool ScreenMatchesBackBuffer() const {
    return std::equal(FrontBufferPixels(), FrontBufferPixels() + SCREEN_WIDTH * SCREEN_HEIGHT, BackBufferPixels());
  }
};

TEST_F(MouseManagerTest, SaveUnderGivesBackExactlyWhatTheCursorCovered) {
  // The window manager's start chose the arrow and showed it.
  EXPECT_EQ(mouse.cursorSet, CURSOR_SET_DEFAULT);
  EXPECT_EQ(mouse.cursorFrame, 0);
  EXPECT_EQ(mouse.hiddenCount, 0);
  // Apart, overlapping, clipped at the right and bottom edges and at the top-left corner.
  const std::pair<int, int> path[] = {{100, 100}, {108, 104}, {400, 300}, {795, 300}, {790, 598},
                                      {799, 599}, {0, 0},     {3, 2},     {500, 500}};
  for (auto [x, y] : path) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    MoveTo(x, y);
    EXPECT_EQ(mouse.drawnX, x);  // the arrow's hot spot is its tip
    ExpectOnlyCursorDiffers();
  }
  mouse.Hide();
  EXPECT_TRUE(ScreenMatchesBackBuffer());
}

// A move is one present: the old place and the new (apart or overlapping) go together, and
// the new place shows the cursor while the old shows the screen again.
TEST_F(MouseManagerTest, EachMoveIsPresentedOnce) {
  MoveTo(100, 100);
  const std::pair<int, int> path[] = {{400, 300}, {410, 305}, {20, 560}};
  for (auto [x, y] : path) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    ScreenRect before{};
    ASSERT_TRUE(mouse.DrawnRect(before));
    display->frames.clear();
    MoveTo(x, y);
    ASSERT_EQ(display->frames.size(), 1u);
    ScreenRect after{};
    ASSERT_TRUE(mouse.DrawnRect(after));
    auto covered = [&](const ScreenRect& r) {
      for (const platform::DisplayRect& p : display->frames[0].parts)
        if (p.x <= r.left && p.y <= r.top && p.x + p.width >= r.right && p.y + p.height >= r.bottom) return true;
      return false;
    };
    EXPECT_TRUE(covered(before));
    EXPECT_TRUE(covered(after));
    ExpectOnlyCursorDiffers();
  }
}

TEST_F(MouseManagerTest, ScreenUpdateUnderTheCursorRenewsItsSaveUnder) {
  MoveTo(200, 200);
  wm.screen->FillRect(190, 190, 40, 40, 0x1234);  // the screen changes under the cursor
  wm.UpdateScreenRect(190, 190, 40, 40);
  ExpectOnlyCursorDiffers();
  MoveTo(600, 100);
  EXPECT_EQ(Front(205, 205), 0x1234);  // not the stale picture
  ExpectOnlyCursorDiffers();
}

TEST_F(MouseManagerTest, HidesNestAndAForcedShowWinsAtOnce) {
  MoveTo(300, 300);
  mouse.Hide();
  mouse.Hide();
  EXPECT_TRUE(ScreenMatchesBackBuffer());
  mouse.Show(false);
  MoveTo(310, 300);  // still hidden: moving draws nothing
  EXPECT_TRUE(ScreenMatchesBackBuffer());
  mouse.Show(false);
  ExpectOnlyCursorDiffers();
  mouse.Hide();
  mouse.Hide();
  mouse.Show(true);
  EXPECT_EQ(mouse.hiddenCount, 0);
  ExpectOnlyCursorDiffers();
}

TEST_F(MouseManagerTest, CursorChangesAndTheSpellCursorAnimation) {
  MoveTo(400, 300);
  size_t presents = display->frames.size();
  mouse.SetCursor(0, CURSOR_SET_DEFAULT);  // the same frame and set: nothing happens
  EXPECT_EQ(display->frames.size(), presents);
  mouse.SetCursor(2, -1);  // only the frame changes: the cross, centred on the mouse
  EXPECT_EQ(mouse.cursorSet, CURSOR_SET_DEFAULT);
  EXPECT_EQ(mouse.drawnX, 400 - 10);
  EXPECT_EQ(mouse.drawnY, 300 - 12);
  ExpectOnlyCursorDiffers();

  mouse.cursorLocked = 1;  // a screen building itself ignores changes
  mouse.SetCursor(0, CURSOR_SET_COMBAT);
  EXPECT_EQ(mouse.cursorSet, CURSOR_SET_DEFAULT);
  mouse.cursorLocked = 0;

  mouse.SetCursor(7, CURSOR_SET_SPELL);  // the spell cursor starts at frame 0 whatever is asked
  EXPECT_EQ(mouse.cursorFrame, 0);
  for (int step = 1; step <= 3; ++step) {
    clock.Advance(MouseManager::ANIMATION_MS);
    mouse.Poll();
    EXPECT_EQ(mouse.cursorFrame, step);
  }
  mouse.SetCursor(-1, CURSOR_SET_ADVENTURE);  // a new set without a frame shows its first frame
  EXPECT_EQ(mouse.cursorFrame, 0);
  ExpectOnlyCursorDiffers();
}

TEST_F(MouseManagerTest, PollRedrawsOnItsDeadlineAndALatePollRedrawsAtOnce) {
  MoveTo(100, 100);
  platform::SetMousePosition(150, 150);
  clock.Advance(MouseManager::REDRAW_MS - 1);
  mouse.Poll();
  EXPECT_EQ(mouse.drawnX, 100);  // not yet
  clock.Advance(1);
  mouse.Poll();
  EXPECT_EQ(mouse.drawnX, 150);
  platform::SetMousePosition(160, 150);
  clock.Advance(500);  // late: redraws now, and the next redraw is due from now
  mouse.Poll();
  EXPECT_EQ(mouse.drawnX, 160);
  platform::SetMousePosition(170, 150);
  mouse.Poll();
  EXPECT_EQ(mouse.drawnX, 170);
}

// A move waits for the next redraw: the pump's rest ends by then, and a cursor drawn where the
// mouse is asks nothing.
TEST_F(MouseManagerTest, AMoveNotYetDrawnEndsThePumpsRestByTheRedraw) {
  MoveTo(100, 100);
  ForgetPumpWakeUps(&clock);
  clock.Advance(5);
  mouse.Poll();
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), platform::LONG_IDLE_WAIT_MS);

  platform::SetMousePosition(150, 150);
  mouse.Poll();
  EXPECT_EQ(mouse.drawnX, 100);
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), MouseManager::REDRAW_MS - 5);
  ForgetPumpWakeUps(&clock);
}

TEST(MouseManagerHotSpots, FramesPointTheirHotSpotAtTheMouse) {
  struct Case {
    int set, frame, x, y;
  } cases[] = {{0, 0, 0, 0},   {0, 2, 10, 12},  {1, 4, 15, 13},  {1, 9, 14, 14},  {1, 10, 15, 13},
               {1, 27, 14, 14}, {1, 31, 20, 22}, {1, 40, 0, 0},   {1, 42, 20, 26}, {2, 6, 0, 0},
               {2, 8, 31, 6},  {2, 19, 12, 12}, {3, 19, 18, 27}, {3, 20, 0, 0},   {4, 128, 22, 22},
               {4, 129, 0, 0}, {5, 0, 0, 0},    {1, -1, 0, 0}};
  for (const Case& c : cases) {
    CursorHotSpot h = MouseManager::HotSpot(c.set, c.frame);
    EXPECT_EQ(h.x, c.x) << c.set << "/" << c.frame;
    EXPECT_EQ(h.y, c.y) << c.set << "/" << c.frame;
  }
}

}  // namespace
