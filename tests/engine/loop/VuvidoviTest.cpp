#include "engine/loop/Vuvidovi.h"

#include <gtest/gtest.h>

#include <array>

#include <fstream>
#include <iterator>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "RecordingDisplay.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/ui/TWindow.h"
#include "platform/Clock.h"
#include "platform/ScriptDriver.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace {

// A 4x4 cursor of one colour at a fixed place.
class SquareCursor : public CursorLayer {
 public:
  bool DrawnRect(ScreenRect& rect) override {
    rect = where;
    return drawn;
  }
  void DrawClipped(Bitmap16& frame, const ScreenRect& clip) override {
    frame.FillRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, 0xF81F);
  }
  ScreenRect where{10, 10, 14, 14};
  bool drawn = true;
};

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingDisplay>();
    display = recording.get();
    settings.mainGameFullScreen = 0;
    InitGraphics(std::move(recording));
    InstallDisplayHooks();
  }
  void TearDown() override {
    SetCursorLayer(nullptr);
    ShutdownGraphics();
    settings.mainGameFullScreen = 0;
  }
  RecordingDisplay* display = nullptr;
};

TEST_F(GraphicsTest, TheCursorIsDrawnIntoTheShownPictureOnly) {
  SquareCursor cursor;
  SetCursorLayer(&cursor);
  backBufferBitmap.FillRect(0, 0, 800, 600, 0x1111);
  UpdateScreenRect({12, 0, 100, 12});  // overlaps the cursor's top-right part
  ASSERT_EQ(display->frames.size(), 1u);
  const RecordingDisplay::Frame& f = display->frames[0];
  EXPECT_EQ(f.At(12, 10), 0xF81F);
  EXPECT_EQ(f.At(13, 11), 0xF81F);
  EXPECT_EQ(f.At(11, 10), 0);       // the cursor's part outside the rectangle stays unshown
  EXPECT_EQ(f.At(12, 12), 0);
  EXPECT_EQ(f.At(14, 10), 0x1111);
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) ASSERT_EQ(backBufferBitmap.Pixel(x, y), 0x1111) << x << "," << y;

  cursor.drawn = false;
  UpdateScreenRect({0, 0, 800, 600});
  EXPECT_EQ(display->frames.back().At(12, 10), 0x1111);
  UpdateScreenRect({50, 50, 50, 80});  // empty
  EXPECT_EQ(display->frames.size(), 2u);
}

// An update presents only the part of its rectangle that differs from what the player sees,
// and nothing when nothing does; the first update of a display and the paint handler present
// the whole screen.
TEST_F(GraphicsTest, OnlyWhatChangedIsPresented) {
  SquareCursor cursor;
  SetCursorLayer(&cursor);
  UpdateScreenRect({0, 0, 10, 10});  // nothing drawn yet, but the display has shown nothing
  ASSERT_EQ(display->frames.size(), 1u);
  EXPECT_EQ((std::vector<int>{display->frames[0].x, display->frames[0].y, display->frames[0].width,
                              display->frames[0].height}),
            (std::vector<int>{0, 0, 800, 600}));

  struct Case {
    std::vector<int> drawn;      // x, y, w, h filled with a new colour (w 0: nothing)
    std::vector<int> presented;  // the rectangle presented (empty: no present)
  };
  const Case cases[] = {
      {{100, 200, 10, 5}, {100, 200, 10, 5}},
      {{0, 0, 0, 0}, {}},                        // nothing changed
      {{300, 10, 1, 1}, {300, 10, 1, 1}},
      {{8, 8, 4, 4}, {8, 8, 4, 4}},              // under the cursor: the cursor is drawn again over it
      {{700, 500, 200, 200}, {700, 500, 100, 100}},
  };
  uint16_t colour = 0x0100;
  for (const Case& c : cases) {
    display->frames.clear();
    if (c.drawn[2] > 0) backBufferBitmap.FillRect(c.drawn[0], c.drawn[1], c.drawn[2], c.drawn[3], ++colour);
    UpdateScreenRect({0, 0, 800, 600});
    if (c.presented.empty()) {
      EXPECT_TRUE(display->frames.empty()) << c.drawn[0];
      continue;
    }
    ASSERT_EQ(display->frames.size(), 1u) << c.drawn[0];
    const RecordingDisplay::Frame& f = display->frames[0];
    EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height}), c.presented);
    EXPECT_EQ(f.At(c.presented[0], c.presented[1]), colour);
  }
  EXPECT_EQ(display->frames.back().At(10, 10), 0xF81F);  // the cursor stays over what changed under it

  display->frames.clear();
  PaintWindow();
  ASSERT_EQ(display->frames.size(), 1u);
  EXPECT_EQ(display->frames[0].width * display->frames[0].height, 800 * 600);
}

// Changes far apart go to the display as the 32x32 cells that hold them, cut at the changed
// rectangle, all in one present: runs of cells side by side are one part, and a run that
// continues the run above with the same columns joins it.
TEST_F(GraphicsTest, ScatteredChangesArePresentedAsTheirCellsInOnePresent) {
  UpdateScreenRect({0, 0, 800, 600});  // the display's first, whole present
  using Rect = std::array<int, 4>;     // x, y, width, height
  struct Case {
    std::vector<Rect> drawn;
    std::vector<Rect> parts;
  };
  const Case cases[] = {
      {{{40, 40, 4, 4}, {500, 300, 4, 4}}, {{40, 40, 24, 24}, {480, 288, 24, 16}}},  // two corners of cells
      {{{100, 100, 60, 4}}, {{100, 100, 60, 4}}},                                     // across two cells
      {{{200, 40, 8, 60}}, {{200, 40, 8, 60}}},                                       // down three rows of cells
      {{{300, 300, 40, 4}, {300, 300, 4, 40}}, {{300, 300, 40, 20}, {300, 320, 20, 20}}},  // an L
  };
  uint16_t colour = 0x0200;
  for (const Case& c : cases) {
    display->frames.clear();
    ++colour;
    for (const Rect& d : c.drawn) backBufferBitmap.FillRect(d[0], d[1], d[2], d[3], colour);
    UpdateScreenRect({0, 0, 800, 600});
    ASSERT_EQ(display->frames.size(), 1u);
    std::vector<Rect> parts;
    for (const platform::DisplayRect& p : display->frames[0].parts) parts.push_back({p.x, p.y, p.width, p.height});
    EXPECT_EQ(parts, c.parts) << c.drawn[0][0];
    for (const Rect& d : c.drawn) EXPECT_EQ(display->frames[0].At(d[0], d[1]), colour);
  }
}

// While presents are held (the game's main loop holds them), updates and cursor presents reach
// the front buffer at once but the display only at the idle point, one present of all their
// parts: what is drawn over meanwhile is shown as it ends. A busy pump presents only what has
// waited too long, and so does the pump after ContinueBusy; holders nest, and the paint
// handler's whole present takes what is held with it.
TEST_F(GraphicsTest, HeldUpdatesArePresentedTogetherAtTheIdlePoint) {
  platform::ManualClock clock{1000};
  platform::SetClockSource(&clock);
  UpdateScreenRect({0, 0, 800, 600});  // the display's first, whole present
  using Rect = std::array<int, 4>;     // x, y, width, height
  auto presentedParts = [&] {
    std::vector<Rect> parts;
    for (const RecordingDisplay::Frame& f : display->frames)
      for (const platform::DisplayRect& p : f.parts) parts.push_back({p.x, p.y, p.width, p.height});
    return parts;
  };
  auto draw = [](const Rect& r, uint16_t colour) {
    backBufferBitmap.FillRect(r[0], r[1], r[2], r[3], colour);
    UpdateScreenRect({r[0], r[1], r[0] + r[2], r[1] + r[3]});
  };
  {
    HeldPresents held;
    display->frames.clear();
    draw({40, 40, 4, 4}, 0x0301);
    draw({500, 300, 4, 4}, 0x0302);
    draw({40, 40, 4, 4}, 0x0303);  // drawn over before the idle point
    PresentFrontRect({600, 10, 632, 42});  // a cursor move
    EXPECT_TRUE(display->frames.empty());
    EXPECT_EQ(FrontBufferPixels()[40 * 800 + 40], 0x0303);  // what a screenshot takes is there already
    PumpMessages(false);  // busy and not yet overdue
    EXPECT_TRUE(display->frames.empty());
    PumpMessages();
    ASSERT_EQ(display->frames.size(), 1u);
    EXPECT_EQ(presentedParts(),
              (std::vector<Rect>{{40, 40, 4, 4}, {500, 300, 4, 4}, {40, 40, 4, 4}, {600, 10, 32, 32}}));
    EXPECT_EQ(display->frames[0].At(40, 40), 0x0303);
    PumpMessages();  // nothing more is held
    EXPECT_EQ(display->frames.size(), 1u);

    struct Busy {
      const char* what;
      uint32_t waited;      // clock time between the update and the busy pump
      bool continueBusy;    // ContinueBusy before a pump that may rest
      bool presented;       // at that pump
    };
    const Busy cases[] = {
        {"busy, not yet overdue", HELD_PRESENT_MOST_MS - 1, false, false},
        {"busy and overdue", HELD_PRESENT_MOST_MS, false, true},
        {"the pump after ContinueBusy", 0, true, false},
        {"the pump after ContinueBusy, overdue", HELD_PRESENT_MOST_MS, true, true},
    };
    uint16_t colour = 0x0310;
    for (const Busy& c : cases) {
      display->frames.clear();
      draw({200, 200, 8, 8}, ++colour);
      clock.Advance(c.waited);
      if (c.continueBusy) {
        ContinueBusy();
        PumpMessages();
      } else {
        PumpMessages(false);
      }
      EXPECT_EQ(display->frames.size(), c.presented ? 1u : 0u) << c.what;
      PumpMessages();  // the next pump that may rest shows it in any case
      ASSERT_EQ(display->frames.size(), 1u) << c.what;
      EXPECT_EQ(display->frames[0].At(200, 200), colour) << c.what;
    }

    display->frames.clear();
    {
      HeldPresents inner;
      draw({300, 300, 4, 4}, 0x0320);
    }
    EXPECT_TRUE(display->frames.empty());  // the outer holder still holds it
    draw({310, 300, 4, 4}, 0x0321);
    PaintWindow();
    ASSERT_EQ(display->frames.size(), 1u);
    EXPECT_EQ(presentedParts(), (std::vector<Rect>{{0, 0, 800, 600}}));
  }
  EXPECT_EQ(display->frames.size(), 1u);  // the paint took what was held
  {
    HeldPresents held;
    draw({400, 400, 4, 4}, 0x0330);
  }
  ASSERT_EQ(display->frames.size(), 2u);  // the last holder presents at its end
  EXPECT_EQ(presentedParts().back(), (Rect{400, 400, 4, 4}));
  draw({410, 400, 4, 4}, 0x0331);  // held no more: at once
  EXPECT_EQ(display->frames.size(), 3u);
  platform::SetClockSource(nullptr);
}

TEST_F(GraphicsTest, FullScreenToggleSwitchesOnceAndKeepsTheSetting) {
  EXPECT_TRUE(SetFullScreen(false));  // already so: nothing to do
  EXPECT_TRUE(display->fullScreenRequests.empty());
  EXPECT_TRUE(displayHooks.toggleFullScreen());  // F4
  EXPECT_EQ(display->fullScreenRequests, std::vector<bool>{true});
  EXPECT_EQ(settings.mainGameFullScreen, 1);
  EXPECT_TRUE(SetFullScreen(false));
  EXPECT_EQ(display->fullScreenRequests, (std::vector<bool>{true, false}));
  EXPECT_EQ(settings.mainGameFullScreen, 0);
}

TEST(DirectDrawError, KeepsItsFormat) {
  EXPECT_EQ(FormatDirectDrawError(DirectDrawErrorCode("DDERR_SURFACELOST"), "Vuvidovi.cpp", 120),
            "DirectDraw Error (450):\n\n  'DDERR_SURFACELOST'\n\n  File: 'Vuvidovi.cpp'\n  Line: 120");
  EXPECT_EQ(FormatDirectDrawError(DirectDrawErrorCode("DDERR_INVALIDPARAMS"), "Vuvidovi.cpp", 7),
            "DirectDraw Error (87):\n\n  'DDERR_INVALIDPARAMS'\n\n  File: 'Vuvidovi.cpp'\n  Line: 7");
  EXPECT_EQ(FormatDirectDrawError(0x12345, "Vuvidovi.cpp", 1),
            "DirectDraw Error (9029):\n\n  'Error type unknown'\n\n  File: 'Vuvidovi.cpp'\n  Line: 1");
}

// A window showing a generated picture, as the menus will.
class PictureWindow : public TWindow {
 public:
  PictureWindow(const Bitmap16& picture) : TWindow(100, 80, 300, 200, 0), picture_(picture) {}
  void Redraw(bool update, int firstId, int lastId) override {
    picture_.BlitToBitmap(0, 0, width, height, *heroWindowManager->screen, x, y, 0);
    TWindow::Redraw(update, firstId, lastId);
  }

 private:
  const Bitmap16& picture_;
};

// The whole way from a window to the player's screenshot: the script's `shot` writes what the
// window manager showed in the main window (SDL's dummy driver).
TEST(ScreenShot, ShowsAWindowDrawnThroughTheWindowManager) {
  DataSet data;
  AddDisplayPictures(data);
  std::string error;
  std::unique_ptr<Bitmap16> picture = Bitmap16::FromEntry(nullptr, data.bitmapArchive.at("credits.pcx"), error);
  ASSERT_TRUE(picture) << error;

  const char* windowError = nullptr;
  ASSERT_TRUE(platform::CreateMainWindow(0, 0, false, &windowError)) << windowError;
  platform::SetMessageHandler(MainWindowProc);
  InputManager input;
  MouseManager mouse;
  HeroWindowManager wm;
  input.Open(-1);
  inputManager = &input;
  mouseManager = &mouse;
  heroWindowManager = &wm;
  InitGraphics();
  wm.Open(1);

  TempDir dir;
  std::string shot = dir.path() + "/shot.bmp";
  {
    PictureWindow window(*picture);
    wm.AddWindow(&window, -1, true);
    ASSERT_TRUE(platform::LoadScriptText("shot " + shot + "\n", "test", error)) << error;
    PumpMessages();
    wm.RemoveWindow(&window);
  }
  platform::UnloadScript();
  wm.Close();
  ShutdownGraphics();
  heroWindowManager = nullptr;
  mouseManager = nullptr;
  inputManager = nullptr;
  platform::DestroyMainWindow();

  std::ifstream in(shot, std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);
  auto shown = [&](int x, int y) {  // back to 5-6-5 from the file's bottom-up BGR rows
    const uint8_t* p = &bmp[54 + (static_cast<size_t>(599 - y) * 800 + x) * 3];
    return static_cast<uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3));
  };
  for (auto [x, y] : {std::pair{100, 80}, {250, 150}, {399, 279}, {160, 100}})
    EXPECT_EQ(shown(x, y), picture->Pixel(x - 100, y - 80)) << x << "," << y;
  EXPECT_EQ(shown(99, 80), 0);
  EXPECT_EQ(shown(400, 279), 0);
}

}  // namespace
