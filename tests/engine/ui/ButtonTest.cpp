// Buttons: the tracking loop while the mouse button is held, hot keys, the automatic release,
// right clicks on disabled buttons, the frame drawn for each state, and callback buttons.
#include "engine/ui/TButton.h"

#include "PumpRests.h"
#include "ToolkitFixture.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TTextButton.h"
#include "engine/ui/TWindow.h"

namespace {

int clicks = 0;

using Window = ControlWindow;

class ButtonTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    clicks = 0;
    buttonClickHook = [] { ++clicks; };
  }
  void TearDown() override {
    buttonClickHook = PlayButtonClick;
    ToolkitTest::TearDown();
  }
  // The button sits at screen (110, 60), 64x30.
  static constexpr int IN_X = 120, IN_Y = 70, OUT_X = 400, OUT_Y = 400;
};

TEST_F(ButtonTest, TrackingFollowsTheMouseUntilAButtonComesUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<MouseMessage, bool>> after;  // what follows the press; true: inside
    bool closeFlag;
    int answer, subtype, clicks;
  } cases[] = {
      {"out and released outside", {{MouseMessage::Move, false}, {MouseMessage::LeftUp, false}}, false, 1, 0, 1},
      {"out and back in", {{MouseMessage::Move, false}, {MouseMessage::Move, true}, {MouseMessage::LeftUp, true}},
       false, 2, CMD_RELEASED, 2},
      {"close button", {{MouseMessage::LeftUp, true}}, true, 2, CMD_CLOSE, 1},
      {"a right release ends it", {{MouseMessage::Move, true}, {MouseMessage::RightUp, true}}, false, 2,
       CMD_RELEASED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    Window window;
    TButton* b = window.Add(new TButton(10, 10, 64, 30, 5, "iOkay.def", 0, 1, c.closeFlag, 0, 0));
    for (auto [message, inside] : c.after) Mouse(message, inside ? IN_X : OUT_X, inside ? IN_Y : OUT_Y);
    InputEvent press{EVENT_LEFT_PRESS, IN_X, IN_Y, 0, IN_X, IN_Y, 0, nullptr};
    EXPECT_EQ(b->HandleEvent(press), c.answer);
    if (c.answer == 2) {
      EXPECT_EQ(press.type, EVENT_COMMAND);
      EXPECT_EQ(press.subtype, c.subtype);
      EXPECT_EQ(press.item, 5);
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(b->flags & WIDGET_PRESSED);
  }
}

TEST_F(ButtonTest, HotKeysRightClicksAndTheAutomaticRelease) {
  Window window;
  TButton* b = window.Add(new TButton(10, 10, 64, 30, 5, "iOkay.def", 0, 1, false, 28, 0));
  b->AddHotKey(57);
  auto key = [&](int type, int code) {
    InputEvent e{type, code, 0, 0, 0, 0, 0, nullptr};
    int r = b->HandleEvent(e);
    return std::make_pair(r, r == 2 ? e.subtype : 0);
  };
  EXPECT_EQ(key(EVENT_KEY_DOWN, 30), std::make_pair(0, 0));
  EXPECT_EQ(key(EVENT_KEY_DOWN, 57), std::make_pair(2, int(CMD_PRESSED)));
  EXPECT_EQ(key(EVENT_KEY_UP, 57), std::make_pair(2, int(CMD_RELEASED)));
  EXPECT_EQ(clicks, 1);
  b->flags |= WIDGET_DIMMED;  // a dimmed button ignores its hot key
  EXPECT_EQ(key(EVENT_KEY_DOWN, 28), std::make_pair(0, 0));
  b->flags = TWidget::INITIAL_FLAGS | WIDGET_DISABLED;  // but shows its help on a right click
  InputEvent right{EVENT_RIGHT_PRESS, IN_X, IN_Y, 0, IN_X, IN_Y, 0, nullptr};
  EXPECT_EQ(b->HandleEvent(right), 2);
  EXPECT_EQ(right.subtype, CMD_RIGHT_CLICK);
  EXPECT_EQ(right.modifiers, 512);

  // Type 4096: the first event after the press time becomes the release, whatever it is.
  b->flags = TWidget::INITIAL_FLAGS;
  b->type = BUTTON_AUTO_RELEASE;
  EXPECT_EQ(key(EVENT_KEY_DOWN, 28), std::make_pair(2, int(CMD_PRESSED)));
  clock.Advance(PRESS_SHOW_MS);
  EXPECT_EQ(key(EVENT_KEY_DOWN, 99), std::make_pair(0, 0));
  clock.Advance(1);
  EXPECT_EQ(key(EVENT_MOUSE_MOVE, 0), std::make_pair(2, int(CMD_RELEASED)));
}

// The pressed look of an automatic release lasts its time even when nothing else wakes the
// loop: the press and every event before the release end the pump's rest by then.
TEST_F(ButtonTest, TheAutomaticReleaseEndsThePumpsRestByItsTime) {
  Window window;
  TButton* b = window.Add(new TButton(10, 10, 64, 30, 5, "iOkay.def", 0, 1, false, 28, 0));
  b->type = BUTTON_AUTO_RELEASE;
  ForgetPumpWakeUps(&clock);
  InputEvent press{EVENT_KEY_DOWN, 28, 0, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(b->HandleEvent(press), EVENT_REWRITTEN);
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), PRESS_SHOW_MS + 1);

  ForgetPumpWakeUps(&clock);
  clock.Advance(20);
  InputEvent idle{};
  EXPECT_EQ(b->HandleEvent(idle), EVENT_UNUSED);
  platform::AllowLongRest();
  EXPECT_EQ(platform::NextRestMs(), PRESS_SHOW_MS + 1 - 20);
  clock.Advance(PRESS_SHOW_MS);
  EXPECT_EQ(b->HandleEvent(idle), EVENT_REWRITTEN);
  EXPECT_EQ(idle.subtype, CMD_RELEASED);
  ForgetPumpWakeUps(&clock);
}

TEST_F(ButtonTest, DrawnFrameFollowsTheState) {
  Window window;
  TButton* four = window.Add(new TButton(0, 0, 64, 30, 1, "iOkay.def", 0, 1, false, 0, 0));
  TButton* three = window.Add(new TButton(0, 0, 32, 32, 2, "crdeflt.def", 0, 1, false, 0, 0));
  struct Case {
    uint16_t flags;
    int four, three;
  } cases[] = {{0, 0, 0},
               {WIDGET_PRESSED, 1, 1},
               {WIDGET_DISABLED, 2, 2},
               {WIDGET_DIMMED | WIDGET_PRESSED, 2, 2},
               {WIDGET_HIGHLIGHTED, 3, 0},  // no frame 3: frame 0
               {WIDGET_HIGHLIGHTED | WIDGET_PRESSED, 1, 1}};
  for (const Case& c : cases) {
    four->flags = three->flags = TWidget::INITIAL_FLAGS | c.flags;
    EXPECT_EQ(four->CurrentFrame(), c.four) << c.flags;
    EXPECT_EQ(three->CurrentFrame(), c.three) << c.flags;
  }
  EXPECT_EQ(four->GetWidth(), 64);
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, 1, reinterpret_cast<intptr_t>("Caption")), 1);
  EXPECT_EQ(four->caption, "Caption");
}

TEST_F(ButtonTest, CallbackButtonHandsItsCommandsToItsRoutine) {
  Window window;
  std::vector<int> seen;
  int answer = 0;
  auto* behind = window.Add(new TButton(0, 0, 64, 30, 1, "iOkay.def", 0, 1, false, 28, 0));
  auto* cb = window.Add(new TCallbackButton(100, 0, 64, 30, 2, "iCancel.def",
                                            [&](InputEvent& e) {
                                              seen.push_back(e.subtype);
                                              EXPECT_EQ(e.window, &window);
                                              return answer;
                                            },
                                            0, 1));
  cb->AddHotKey(28);
  // The routine answers 0 to the press: the event travels on, rewritten, to the button behind.
  InputEvent key{EVENT_KEY_DOWN, 28, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(window.DispatchEvent(key), 0);
  EXPECT_EQ(seen, std::vector<int>{CMD_PRESSED});
  EXPECT_FALSE(behind->flags & WIDGET_PRESSED);  // a command is not its hot key
  // Commands addressed to it that the button does not answer itself reach the routine.
  answer = 1;
  EXPECT_EQ(window.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, 2, 0), 1);
  EXPECT_EQ(seen.back(), CMD_SET_FRAME);
}

TEST_F(ButtonTest, TextButtonDrawsItsCaptionOverTheSprite) {
  Window window;
  wm.screen->FillRect(0, 0, 800, 600, 0);
  TTextButton* plain = window.Add(new TTextButton(0, 0, 64, 30, 1, "iOkay.def", "", "smalfont.fnt", 0, 1, false,
                                                  0, 0, 1));
  window.Redraw(false, 1, 1);
  auto region = [&] {
    std::vector<uint16_t> r;
    for (int y = 0; y < 30; ++y) r.insert(r.end(), wm.screen->PixelAddress(100, 50 + y), wm.screen->PixelAddress(164, 50 + y));
    return r;
  };
  std::vector<uint16_t> before = region();
  plain->caption = "Wide caption";
  window.Redraw(false, 1, 1);
  EXPECT_NE(region(), before);
}

}  // namespace
