#include "engine/loop/HeroWindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDisplay.h"
#include "ScreenFixture.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/ui/TWindow.h"
#include "platform/ScriptDriver.h"
#include "platform/WindowMessages.h"

namespace {

constexpr uint16_t WHITE = 0xFFFF, HALF = 0x7BEF, QUARTER = 0x39E7;

// A window that fills its rectangle with one colour, notes every event offered to it and
// answers as told; a left press inside it can close it with its id, as a control would.
class TestWindow : public TWindow {
 public:
  TestWindow(std::string name, int x, int y, int w, int h, uint16_t colour, int32_t flags = 0)
      : TWindow(x, y, w, h, flags), name_(std::move(name)), colour_(colour) {}
  ~TestWindow() override {
    if (shown && heroWindowManager) heroWindowManager->RemoveWindow(this);
  }

  void Redraw(bool update, int firstId, int lastId) override {
    heroWindowManager->screen->FillRect(x, y, width, height, colour_);
    TWindow::Redraw(update, firstId, lastId);
  }
  int DispatchEvent(InputEvent& event) override {
    if (log) log->push_back(name_);
    if (closeId >= 0 && event.type == EVENT_LEFT_PRESS && Contains(event.x, event.y)) {
      event = InputEvent{EVENT_COMMAND, CMD_CLOSE, closeId, 0, 0, 0, 0, this};
      return EVENT_REWRITTEN;
    }
    if (event.type == EVENT_MOUSE_MOVE) ++movesSeen;
    return answer;
  }

  std::vector<std::string>* log = nullptr;
  int answer = EVENT_UNUSED;
  int closeId = -1;  // id with which a left press closes the window; -1: never
  int movesSeen = 0;

 private:
  std::string name_;
  uint16_t colour_;
};

class HeroWindowManagerTest : public ScreenTest {
 protected:
  void SetUp() override { OpenScreen(false); }
  void TearDown() override { CloseScreen(); }
  std::vector<TWindow*> StackBottomUp() {
    std::vector<TWindow*> order;
    for (TWindow* w = wm.bottom; w; w = w->up) {
      if (w->up) {
        EXPECT_EQ(w->up->down, w);
      }
      order.push_back(w);
    }
    if (!order.empty()) {
      EXPECT_EQ(order.back(), wm.top);
    }
    return order;
  }
};

TEST_F(HeroWindowManagerTest, OpensABlackScreenOverTheBackBuffer) {
  EXPECT_EQ(wm.screen->pixels, BackBufferPixels());
  EXPECT_EQ(wm.screen->width, 800);
  EXPECT_EQ(wm.screen->pitch, 1600);
  EXPECT_EQ(wm.kind, MANAGER_WINDOW);
  EXPECT_STREQ(wm.name, "heroWindowManager");
}

TEST_F(HeroWindowManagerTest, StacksWindowsByOrder) {
  TestWindow a("a", 0, 0, 10, 10, 1), b("b", 0, 0, 10, 10, 2), c("c", 0, 0, 10, 10, 3);
  TestWindow base("base", 0, 0, 800, 600, 4, WINDOW_BASE), late("late", 0, 0, 10, 10, 5);

  TestWindow first("first", 0, 0, 10, 10, 6);
  wm.AddWindow(&first, 5, false);  // the first window of a stack must have order 0
  EXPECT_EQ(wm.top, nullptr);
  EXPECT_EQ(first.shown, 0);

  wm.AddWindow(&a, -1, false);
  wm.AddWindow(&b, -1, false);
  wm.AddWindow(&c, -1, false);
  EXPECT_EQ(a.order, 0);
  EXPECT_EQ(b.order, 1);
  EXPECT_EQ(c.order, 2);
  EXPECT_EQ(StackBottomUp(), (std::vector<TWindow*>{&a, &b, &c}));

  wm.AddWindow(&base, 7, false);  // a base window goes to order 0, above the older order 0
  EXPECT_EQ(base.order, 0);
  wm.AddWindow(&late, 1, false);  // equal orders: the newest above
  EXPECT_EQ(StackBottomUp(), (std::vector<TWindow*>{&a, &base, &b, &late, &c}));
  wm.AddWindow(&b, -1, false);  // already shown: not stacked again
  EXPECT_EQ(StackBottomUp().size(), 5u);

  EXPECT_EQ(wm.current, &late);
  EXPECT_EQ(wm.previous, &base);
  wm.RemoveWindow(&late);  // the previous window becomes current
  EXPECT_EQ(wm.current, &base);
  wm.RemoveWindow(&base);  // it was also previous: with none, the top becomes current
  EXPECT_EQ(wm.previous, nullptr);
  EXPECT_EQ(wm.current, &c);
  wm.RemoveWindow(&a);
  EXPECT_EQ(StackBottomUp(), (std::vector<TWindow*>{&b, &c}));
  EXPECT_EQ(a.shown, 0);

  // With only higher orders left, a base window goes to the bottom.
  wm.AddWindow(&base, -1, false);
  EXPECT_EQ(StackBottomUp(), (std::vector<TWindow*>{&base, &b, &c}));
  wm.Close();
  EXPECT_EQ(wm.top, nullptr);
  EXPECT_EQ(c.shown, 0);
}

TEST_F(HeroWindowManagerTest, OffersEventsFromTheTopUntilOneIsUsed) {
  std::vector<std::string> log;
  TestWindow a("a", 0, 0, 10, 10, 1), b("b", 0, 0, 10, 10, 2), c("c", 0, 0, 10, 10, 3);
  for (TestWindow* w : {&a, &b, &c}) {
    w->log = &log;
    wm.AddWindow(w, -1, false);
  }
  InputEvent event{EVENT_KEY_DOWN, 30};
  EXPECT_EQ(wm.Main(event), EVENT_UNUSED);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));

  struct Case {
    int answer;
    std::vector<std::string> asked;
  };
  for (const Case& k : {Case{EVENT_USED, {"c", "b"}}, Case{EVENT_REWRITTEN, {"c", "b"}}}) {
    log.clear();
    b.answer = k.answer;
    EXPECT_EQ(wm.SendEvent(EVENT_COMMAND, 2, 5, 0), k.answer);
    EXPECT_EQ(log, k.asked);
  }
}

TEST_F(HeroWindowManagerTest, WindowsSaveWhatIsUnderThemAndCastAShadow) {
  wm.screen->FillRect(0, 0, 800, 600, WHITE);
  TestWindow w("w", 100, 50, 40, 30, 0x1234, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW);
  wm.AddWindow(&w, -1, true);
  const Bitmap16& s = *wm.screen;
  EXPECT_EQ(s.Pixel(100, 50), 0x1234);
  EXPECT_EQ(s.Pixel(140, 60), QUARTER);  // inside the shadow
  EXPECT_EQ(s.Pixel(147, 60), HALF);     // its outer column
  EXPECT_EQ(s.Pixel(140, 58), HALF);     // its top row on the right
  EXPECT_EQ(s.Pixel(140, 57), WHITE);
  EXPECT_EQ(s.Pixel(148, 60), WHITE);
  ASSERT_EQ(display->frames.size(), 1u);
  EXPECT_EQ(display->frames[0].width, 48);  // the window with its shadow
  EXPECT_EQ(display->frames[0].At(147, 60), HALF);

  wm.RemoveWindow(&w);
  for (int y = 40; y < 100; ++y)
    for (int x = 90; x < 160; ++x) ASSERT_EQ(s.Pixel(x, y), WHITE) << x << "," << y;
  ASSERT_EQ(display->frames.size(), 2u);
  EXPECT_EQ(display->frames[1].At(120, 60), WHITE);
}

TEST_F(HeroWindowManagerTest, ScreenUpdatesAreCutAtTheEdges) {
  struct Case {
    int x, y, w, h;
    int ex, ey, ew, eh;  // the rectangle presented; ew 0: nothing
  };
  const Case cases[] = {
      {10, 20, 30, 40, 10, 20, 30, 40},  {790, 590, 50, 50, 790, 590, 10, 10},
      {-5, 0, 20, 10, 0, 0, 20, 10},     {0, 0, 800, 600, 0, 0, 800, 600},
      {800, 0, 10, 10, 0, 0, 0, 0},      {5, 5, 0, 10, 0, 0, 0, 0},
  };
  uint16_t colour = 0x100;
  for (const Case& c : cases) {
    wm.screen->FillRect(0, 0, 800, 600, ++colour);  // all of it new to the player
    display->frames.clear();
    wm.UpdateScreenRect(c.x, c.y, c.w, c.h);
    if (c.ew == 0) {
      EXPECT_TRUE(display->frames.empty()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_EQ(display->frames.size(), 1u) << c.x << "," << c.y;
    const RecordingDisplay::Frame& f = display->frames[0];
    EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height}), (std::vector<int>{c.ex, c.ey, c.ew, c.eh}));
  }
  // Nothing while held dark, nor while the window is minimised.
  display->frames.clear();
  wm.holdDark = true;
  wm.UpdateScreenRect(0, 0, 100, 100);
  wm.holdDark = false;
  display->minimized = true;
  wm.UpdateScreenRect(0, 0, 100, 100);
  EXPECT_TRUE(display->frames.empty());
}

TEST_F(HeroWindowManagerTest, ModalLoopEndsWithTheClosingControlsId) {
  TestWindow dialog("dialog", 200, 200, 100, 100, 0x4444);
  dialog.closeId = 42;
  std::vector<int> seen;  // event types the callback saw
  auto callback = [&](InputEvent& e) {
    EXPECT_EQ(e.window, &dialog);
    seen.push_back(e.type);
    return EVENT_UNUSED;
  };
  Play("click 10 10\nclick 250 250");
  wm.RunModal(&dialog, callback, false);
  EXPECT_EQ(wm.resultId, 42);
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_EQ(wm.top, nullptr);
  // The click outside reached the callback; mouse moves never reached the window.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), EVENT_LEFT_PRESS), 1);
  EXPECT_GE(std::count(seen.begin(), seen.end(), EVENT_MOUSE_MOVE), 2);
  EXPECT_EQ(dialog.movesSeen, 0);
  EXPECT_EQ(seen.back(), EVENT_COMMAND);  // the callback still sees the close

  // A callback that ends the loop itself leaves the result at -1.
  platform::UnloadScript();
  Play("key a");
  wm.RunModal(&dialog, [](InputEvent& e) {
    if (e.type != EVENT_KEY_DOWN) return EVENT_UNUSED;
    e.type = EVENT_COMMAND;
    e.subtype = CMD_CLOSE;
    e.item = 7;
    return EVENT_REWRITTEN;
  }, false);
  EXPECT_EQ(wm.resultId, -1);
}

TEST_F(HeroWindowManagerTest, NestedLoopsDisableTheMenuOnce) {
  currentMenuBar = MENU_BAR_MAIN;
  TestWindow outer("outer", 0, 0, 400, 400, 1), inner("inner", 100, 100, 50, 50, 2);
  outer.closeId = 1;
  inner.closeId = 2;
  std::vector<bool> menusWhileInner;
  Play("key a\nwait 20\nclick 120 120\nclick 10 10");  // each loop flushes once as it starts
  wm.RunModal(&outer, [&](InputEvent& e) {
    if (e.type == EVENT_KEY_DOWN) {
      wm.RunModal(&inner, [&](InputEvent&) {
        menusWhileInner.push_back(menusDisabled);
        return EVENT_UNUSED;
      }, false);
      EXPECT_EQ(wm.resultId, 2);
      EXPECT_TRUE(menusDisabled);  // the outer loop still runs
      EXPECT_EQ(wm.modalDepth, 1);
    }
    return EVENT_UNUSED;
  }, false);
  EXPECT_EQ(wm.resultId, 1);
  ASSERT_FALSE(menusWhileInner.empty());
  EXPECT_TRUE(menusWhileInner.front());
  EXPECT_FALSE(menusDisabled);
  EXPECT_EQ(wm.modalDepth, 0);
}

TEST_F(HeroWindowManagerTest, RefreshRunsFirstAndOnRequest) {
  TestWindow dialog("dialog", 0, 0, 100, 100, 1);
  dialog.closeId = 9;
  dialog.answer = EVENT_USED;  // the callback sees events the window used, in this loop
  std::vector<int> refreshed;
  int keys = 0;
  Play("key a\nclick 50 50");
  wm.RunModalWithRefresh(&dialog, [&](InputEvent& e) {
    if (e.type != EVENT_KEY_DOWN) return EVENT_UNUSED;
    ++keys;
    e.type = EVENT_COMMAND;
    e.subtype = CMD_REFRESH;
    return EVENT_REWRITTEN;
  }, [&](InputEvent& e) {
    refreshed.push_back(e.type);
    return EVENT_UNUSED;
  }, false);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(refreshed, (std::vector<int>{EVENT_NONE, EVENT_COMMAND}));
  EXPECT_EQ(wm.resultId, 9);
}

TEST_F(HeroWindowManagerTest, PopupStaysUntilTheRightButtonIsReleased) {
  wm.screen->FillRect(0, 0, 800, 600, WHITE);
  TestWindow popup("popup", 300, 300, 20, 20, 0x0F0F, WINDOW_SAVE_BACKGROUND);
  Play("rclick 310 310");
  wm.WaitForClick(&popup);
  EXPECT_EQ(wm.top, nullptr);
  EXPECT_EQ(wm.screen->Pixel(310, 310), WHITE);
  ASSERT_GE(display->frames.size(), 2u);
  EXPECT_EQ(display->frames.front().At(310, 310), 0x0F0F);
  EXPECT_EQ(display->frames.back().At(310, 310), WHITE);
}

TEST_F(HeroWindowManagerTest, FadesStepInFiftyMillisecondSteps) {
  wm.screen->FillRect(0, 0, 800, 600, WHITE);
  uint32_t start = platform::TimeGetTime();
  wm.FadeOut(false);
  ASSERT_EQ(display->frames.size(), 4u);
  const uint16_t expected[] = {WHITE, HALF, QUARTER, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(display->frames[i].At(400, 300), expected[i]) << i;
    EXPECT_EQ(display->frames[i].time, start + 50u * i) << i;
  }
  EXPECT_EQ(wm.screen->Pixel(0, 0), 0);

  // Held dark: the picture drawn meanwhile shows only with the fade in.
  wm.screen->FillRect(0, 0, 800, 600, WHITE);
  wm.Fade(1, true);
  EXPECT_TRUE(wm.holdDark);
  EXPECT_EQ(wm.screen->Pixel(0, 0), WHITE);  // kept in the back buffer
  display->frames.clear();
  wm.screen->FillRect(0, 0, 10, 10, 0x001F);
  wm.UpdateScreenRect(0, 0, 800, 600);
  EXPECT_TRUE(display->frames.empty());
  wm.Fade(0, false);
  EXPECT_FALSE(wm.holdDark);
  ASSERT_EQ(display->frames.size(), 3u);
  EXPECT_EQ(display->frames[0].At(400, 300), QUARTER);
  EXPECT_EQ(display->frames[1].At(400, 300), HALF);
  EXPECT_EQ(display->frames[2].At(400, 300), WHITE);
  EXPECT_EQ(display->frames[2].At(5, 5), 0x001F);
}

TEST_F(HeroWindowManagerTest, ASlowFadeStepEndsTheStepping) {
  wm.screen->FillRect(0, 0, 800, 600, WHITE);
  display->presentTakes = 60;
  wm.FadeOut(false);
  ASSERT_EQ(display->frames.size(), 2u);
  EXPECT_EQ(display->frames[0].At(1, 1), WHITE);
  EXPECT_EQ(display->frames[1].At(1, 1), 0);
}

TEST_F(HeroWindowManagerTest, CrossFadeBlendsInEighths) {
  crossFadesAllowed = true;
  wm.SaveRegion(-10, 0, 30, 20);  // clipped to (0, 0, 20, 20): black
  ASSERT_TRUE(wm.savedRegion);
  EXPECT_EQ(wm.savedRegion->width, 20);
  wm.screen->FillRect(0, 0, 20, 20, WHITE);
  uint32_t start = platform::TimeGetTime();
  wm.CrossFadeRegion(-10, 0, 30, 20, -1);
  // The first eighth is the old picture the player already sees: nothing to present.
  ASSERT_EQ(display->frames.size(), 8u);
  for (int i = 1; i < 8; ++i) {
    uint16_t fivebit = static_cast<uint16_t>(31 * i / 8), sixbit = static_cast<uint16_t>(63 * i / 8);
    EXPECT_EQ(display->frames[i - 1].At(5, 5), (fivebit << 11) | (sixbit << 5) | fivebit) << i;
    EXPECT_EQ(display->frames[i - 1].time, start + 33u * i) << i;
    EXPECT_EQ(display->frames[i - 1].width, 20);
  }
  EXPECT_EQ(display->frames[7].At(5, 5), WHITE);
  EXPECT_FALSE(wm.savedRegion);

  // Without an old picture of the same size the new one is simply shown.
  display->frames.clear();
  wm.SaveRegion(0, 0, 10, 10);
  wm.screen->FillRect(0, 0, 20, 20, 0x1234);
  wm.CrossFadeRegion(0, 0, 20, 20, 10);
  ASSERT_EQ(display->frames.size(), 1u);
  EXPECT_FALSE(wm.savedRegion);
  // Nor anything at all while cross-fades are not allowed.
  crossFadesAllowed = false;
  wm.SaveRegion(0, 0, 10, 10);
  EXPECT_FALSE(wm.savedRegion);
}

}  // namespace
