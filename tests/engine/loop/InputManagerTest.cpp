/*
 * Checks that key and mouse messages enter the input manager's ring and come out as events in the
 * order they arrived. Messages go in through OnKeyMessage and OnMouseMessage and are read back
 * with GetEvent, while key translation is tested apart on events built by hand. Hot keys also act
 * as soon as the message arrives, so their effects are read from recorded box titles and a toggle
 * count, not from the ring. The fixture installs the global pointers and hooks before each test
 * and clears them afterwards.
 */
#include "engine/loop/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "platform/Clock.h"
#include "platform/SystemMessageBox.h"

namespace {

class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    input.Open(-1);
    inputManager = &input;
    // Records just the title, which is enough to tell the manual's box from a failure box.
    platform::SetSystemMessageBoxHook([this](const std::string& title, const std::string&) { boxes.push_back(title); });
    // Returning true reports a successful switch; the hot key test swaps in a hook that returns
    // false to reach the failure message.
    displayHooks.toggleFullScreen = [this] {
      ++toggles;
      return true;
    };
  }
  // The hooks capture this fixture and the clock source points at its member, so all must be
  // detached before the fixture is destroyed.
  void TearDown() override {
    inputManager = nullptr;
    heroWindowManager = nullptr;
    displayHooks = DisplayHooks{};
    platform::SetSystemMessageBoxHook(nullptr);
    platform::SetClockSource(nullptr);
  }

  platform::ManualClock clock;
  InputManager input;
  std::vector<std::string> boxes;
  int toggles = 0;
};

TEST_F(InputManagerTest, FullRingDropsItsOldestEvent) {
  // Scan codes run from 1 to 64, and a return of 0 means the message was accepted even when the
  // ring had to drop an event.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(input.OnKeyMessage(true, i + 1, 0), 0);
  // 64 writes into 64 slots: the ring holds 63, the first event is gone.
  for (int i = 1; i < 64; ++i) {
    // The first read gives code 2 and the last gives 64, so the survivors keep their order.
    InputEvent e = input.GetEvent();
    EXPECT_EQ(e.type, EVENT_KEY_DOWN);
    EXPECT_EQ(e.subtype, i + 1);
  }
  EXPECT_EQ(input.GetEvent().type, EVENT_NONE);
}

TEST_F(InputManagerTest, EmptyOrClosedRingGivesAnAllZeroEvent) {
  auto isZero = [](const InputEvent& e) {
    return e.type == 0 && e.subtype == 0 && e.item == 0 && e.modifiers == 0 && e.x == 0 && e.y == 0 && e.value == 0 &&
           e.window == nullptr;
  };
  EXPECT_TRUE(isZero(input.GetEvent()));
  EXPECT_TRUE(isZero(input.PeekEvent()));

  input.OnKeyMessage(true, 30, MOD_SHIFT);
  // Peeking must leave the event queued: the read after it gets the same event, and the next one
  // finds the ring empty.
  InputEvent peeked = input.PeekEvent();
  InputEvent got = input.GetEvent();
  EXPECT_EQ(peeked.type, EVENT_KEY_DOWN);
  EXPECT_EQ(peeked.subtype, got.subtype);
  EXPECT_EQ(peeked.modifiers, got.modifiers);
  EXPECT_TRUE(isZero(input.GetEvent()));

  // Closed: the hooks refuse and nothing comes out.
  input.OnKeyMessage(true, 30, 0);
  // One key is still queued here, so the zero event read below shows that closing hides pending
  // input too.
  input.Close();
  // The hooks return 1 when they refuse a message, against 0 when they take it.
  EXPECT_EQ(input.OnKeyMessage(true, 31, 0), 1);
  EXPECT_EQ(input.OnMouseMessage(MouseMessage::Move, 1, 2, 0), 1);
  EXPECT_TRUE(isZero(input.GetEvent()));
}

TEST_F(InputManagerTest, TranslateKeyUsesTheTableAndShift) {
  struct Case {
    int scanCode;
    int32_t modifiers;
    int expected;
  };
  // Shift changes letters, digits and some punctuation, but 26 stays '['. Function keys give the
  // scan code times 256, as 60 * 256 = 15360, with or without Shift. Codes without a character,
  // and those out of range such as -1 and 200, give 0.
  const Case cases[] = {
      {30, 0, 'a'},         {30, MOD_SHIFT, 'A'},     {30, MOD_SHIFT_ALT, 'A'}, {30, MOD_CTRL, 'a'},
      {3, 0, '2'},          {3, MOD_SHIFT, '@'},      {11, MOD_SHIFT, ')'},     {26, 0, '['},
      {26, MOD_SHIFT, '['}, {40, MOD_SHIFT, '"'},     {43, MOD_SHIFT, '|'},     {53, MOD_SHIFT, '?'},
      {1, 0, 27},           {14, 0, 127},             {28, 0, 10},              {57, MOD_SHIFT, ' '},
      {72, 0, 0},           {42, 0, 0},               {60, 0, 15360},           {68, MOD_SHIFT, 68 * 256},
      {87, 0, 87 * 256},    {88, 0, 88 * 256},        {127, 0, 0},              {200, 0, 0},
      {-1, 0, 0},
  };
  for (const Case& c : cases) {
    InputEvent e;
    e.type = EVENT_KEY_DOWN;
    e.subtype = c.scanCode;
    e.modifiers = c.modifiers;
    // Translation works in place: the scan code in subtype is replaced by the character.
    input.TranslateKey(e);
    EXPECT_EQ(e.subtype, c.expected) << "scan code " << c.scanCode << " modifiers " << c.modifiers;
  }
}

TEST_F(InputManagerTest, MouseMessagesBecomeEvents) {
  input.OnMouseMessage(MouseMessage::LeftDown, 10, 20, MOD_CTRL);
  input.OnMouseMessage(MouseMessage::LeftUp, 10, 20, 0);
  // A double click must arrive as an ordinary press, or the second of two quick clicks would be
  // lost.
  input.OnMouseMessage(MouseMessage::LeftDoubleClick, 11, 21, 0);  // no release in between
  input.OnMouseMessage(MouseMessage::LeftUp, 11, 21, 0);
  // Positions outside the window are passed on unclamped, so x stays -5 and y stays 700.
  input.OnMouseMessage(MouseMessage::RightDown, -5, 700, MOD_SHIFT);  // captured, outside
  input.OnMouseMessage(MouseMessage::RightUp, -5, 700, 0);
  input.OnMouseMessage(MouseMessage::RightDoubleClick, 0, 0, 0);
  input.OnMouseMessage(MouseMessage::Move, 799, 599, 0);
  struct Expected {
    int32_t type, x, y, modifiers;
  };
  const Expected expected[] = {
      {EVENT_LEFT_PRESS, 10, 20, MOD_CTRL}, {EVENT_LEFT_RELEASE, 10, 20, 0}, {EVENT_LEFT_PRESS, 11, 21, 0},
      {EVENT_LEFT_RELEASE, 11, 21, 0},      {EVENT_RIGHT_PRESS, -5, 700, MOD_SHIFT}, {EVENT_RIGHT_RELEASE, -5, 700, 0},
      {EVENT_RIGHT_PRESS, 0, 0, 0},         {EVENT_MOUSE_MOVE, 799, 599, 0},
  };
  for (const Expected& x : expected) {
    InputEvent e = input.GetEvent();
    EXPECT_EQ(e.type, x.type);
    EXPECT_EQ(e.subtype, x.x);  // mouse events carry the position twice
    EXPECT_EQ(e.x, x.x);
    EXPECT_EQ(e.item, x.y);
    EXPECT_EQ(e.y, x.y);
    EXPECT_EQ(e.modifiers, x.modifiers);
    EXPECT_EQ(e.value, 0);
  }
}

TEST_F(InputManagerTest, HotKeysActOnlyWithTheWindowManagerOpen) {
  HeroWindowManager window;
  heroWindowManager = &window;
  // Closed window manager: F1 and F4 are plain keys.
  input.OnKeyMessage(true, SCAN_F1, 0);
  input.OnKeyMessage(true, SCAN_F4, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(toggles, 0);

  // From here the same keys trigger their actions; the presses before it were only queued.
  window.Open(1);
  input.OnKeyMessage(true, SCAN_F1, 0);   // the manual
  input.OnKeyMessage(false, SCAN_F1, 0);  // releases do nothing
  input.OnKeyMessage(true, SCAN_F4, 0);   // full screen
  input.OnKeyMessage(true, 30, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarnholt manual"});
  EXPECT_EQ(toggles, 1);
  // Every key event stays queued all the same.
  const int32_t codes[] = {SCAN_F1, SCAN_F4, SCAN_F1, SCAN_F1, SCAN_F4, 30};
  // The first two codes come from the presses made while the window manager was closed, the other
  // four from those after it opened, with F1 counted for both press and release.
  for (int32_t code : codes) EXPECT_EQ(input.GetEvent().subtype, code);

  // A failed switch says why.
  displayHooks.toggleFullScreen = [] { return false; };
  input.OnKeyMessage(true, SCAN_F4, 0);
  // The manual's box is still the first entry, so the failed switch added exactly one.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Tarnholt");
}

}  // namespace
