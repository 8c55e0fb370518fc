/*
 * Checks the way from SDL input to the game: keys and typed characters map to scan codes, SDL
 * events become window messages, the pump's rest is worked out from wake-up times and a
 * permission, and window coordinates turn into picture coordinates. Mapping and translation are
 * called directly on hand-built values, so their table rows do not depend on each other. The rest
 * and picture tests change state kept by the platform layer, so they set it before they read it
 * and put the clock source and the picture rectangle back at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PumpRests.h"
#include "platform/KeyCodes.h"
#include "platform/internal/SdlEvents.h"
#include "platform/internal/SdlWindow.h"

namespace {

using platform::MessageKind;
using platform::WindowMessage;

TEST(KeyCodesTest, SdlKeysMapToSetOneScanCodes) {
  struct Case {
    SDL_Scancode sdl;
    int set1;
  };
  // Keys that differ for SDL can share a code: both Enter keys give 28, and Up and keypad 8 give
  // 72. A key with no code gives 0, which the event translation below treats as nothing to
  // deliver.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_0, 11},      {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_Q, 16},     {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_KP_ENTER, 28},
      {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F1, 59},     {SDL_SCANCODE_F4, 62},     {SDL_SCANCODE_F10, 68},
      {SDL_SCANCODE_F11, 87},   {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_KP_8, 72},
      {SDL_SCANCODE_LEFT, 75},  {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_DOWN, 80},   {SDL_SCANCODE_DELETE, 83},
      {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_APPLICATION, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ScanCodeFromSdl(c.sdl), c.set1) << SDL_GetScancodeName(c.sdl);
  // The values just outside SDL's range on either side must give 0 as well, not read past a table.
  EXPECT_EQ(platform::ScanCodeFromSdl(-1), 0);
  EXPECT_EQ(platform::ScanCodeFromSdl(SDL_NUM_SCANCODES), 0);

  EXPECT_EQ(platform::ScanCodeFromKeyName("Return"), 28);
  EXPECT_EQ(platform::ScanCodeFromKeyName("F4"), 62);
  // A letter's name is accepted in lower case too, and an unknown name gives 0 like a key without
  // a code.
  EXPECT_EQ(platform::ScanCodeFromKeyName("a"), 30);
  EXPECT_EQ(platform::ScanCodeFromKeyName("Escape"), 1);
  EXPECT_EQ(platform::ScanCodeFromKeyName("NoSuchKey"), 0);
}

TEST(KeyCodesTest, CharactersAreTypedWithTheirKeyAndShift) {
  struct Case {
    char c;
    int set1;
    bool shift;
  };
  // One key serves two characters, told apart by shift alone: '2' and '@' are both code 3.
  const Case cases[] = {{'a', 30, false}, {'A', 30, true}, {'2', 3, false}, {'@', 3, true},
                        {'[', 26, false}, {' ', 57, false}, {'?', 53, true}, {'"', 40, true}};
  for (const Case& c : cases) {
    int code = 0;
    bool shift = false;
    ASSERT_TRUE(platform::ScanCodeForCharacter(c.c, code, shift)) << c.c;
    EXPECT_EQ(code, c.set1) << c.c;
    EXPECT_EQ(shift, c.shift) << c.c;
  }
  // Characters the game's keys cannot type.
  for (char c : {'{', '~', '`', '\t', '\xe9'}) {
    // Left unset on purpose, since after a refusal only the return value counts.
    int code;
    bool shift;
    EXPECT_FALSE(platform::ScanCodeForCharacter(c, code, shift)) << int(c);
  }
}

// Builds a key event with everything else zero, so the result depends only on the type, key and
// modifiers given.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The two numbers carry the new position for a move; the other window events here leave them zero.
SDL_Event Window(SDL_WindowEventID id, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

TEST(EventPumpTest, SdlEventsBecomeWindowMessages) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool delivered;
    MessageKind kind;
  };
  // In rows that are not delivered the kind is only a filler and is not compared. The click count
  // matters for presses alone: 2 makes a double click, 3 is a plain press again, and a release
  // with count 2 is still a release.
  const Case cases[] = {
      {"key down", Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT), true, MessageKind::KeyDown},
      {"key up", Key(SDL_KEYUP, SDL_SCANCODE_F4, KMOD_NONE), true, MessageKind::KeyUp},
      {"Alt combination is the system's", Key(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT), false, MessageKind::KeyDown},
      {"Alt itself", Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_NONE), false, MessageKind::KeyDown},
      {"key without a code", Key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION, KMOD_NONE), false, MessageKind::KeyDown},
      {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 6), true, MessageKind::LeftDown},
      {"left double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6), true, MessageKind::LeftDoubleClick},
      {"third click presses again", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 5, 6), true, MessageKind::LeftDown},
      {"left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 5, 6), true, MessageKind::LeftUp},
      {"right double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6), true,
       MessageKind::RightDoubleClick},
      {"middle button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 5, 6), false, MessageKind::LeftDown},
      {"moved", Window(SDL_WINDOWEVENT_MOVED, 30, 40), true, MessageKind::Moved},
      {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), true, MessageKind::ActivateApp},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), true, MessageKind::Paint},
      {"close button", Window(SDL_WINDOWEVENT_CLOSE), true, MessageKind::Close},
      {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), true, MessageKind::Minimized},
  };
  for (const Case& c : cases) {
    WindowMessage m;
    EXPECT_EQ(platform::TranslateSdlEvent(c.event, m), c.delivered) << c.what;
    if (c.delivered) {
      EXPECT_EQ(m.kind, c.kind) << c.what;
    }
  }

  WindowMessage m;
  // Left Shift with right Ctrl shows that a modifier counts from either side of the keyboard,
  // while Alt stays false.
  platform::TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RCTRL), m);
  EXPECT_EQ(m.scanCode, 30);
  EXPECT_TRUE(m.shift);
  EXPECT_TRUE(m.ctrl);
  EXPECT_FALSE(m.alt);
  platform::TranslateSdlEvent(Window(SDL_WINDOWEVENT_MOVED, 30, 40), m);
  EXPECT_EQ(m.x, 30);
  EXPECT_EQ(m.y, 40);
  // Losing and gaining focus differ in this flag, which the table above does not look at.
  platform::TranslateSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), m);
  EXPECT_TRUE(m.active);
}

// The rest is the short one unless the pass allowed the long one; the earliest wake-up asked
// ends it sooner, never under a millisecond; the permission lasts one look at the messages.
TEST(EventPumpTest, RestIsShortUnlessAllowedLongAndEndsByTheEarliestWakeUp) {
  platform::ManualClock clock;
  struct Case {
    const char* what;
    uint32_t now;
    bool longAllowed;
    // Signed, so that a row can ask for a time already past: -30 cast to unsigned and added to
    // 5000 wraps round to 4970.
    std::vector<int> wakesFromNow;  // WakeBy(now + each)
    uint32_t rest;
  };
  // In the last row the wake-up lands at 14, since 0xFFFFFFF0 + 30 passes the 32-bit end. The rest
  // is still 30 because the distance is taken by wrapping subtraction, not by comparing the two
  // times.
  const Case cases[] = {
      {"nothing asked", 5000, false, {}, platform::IDLE_WAIT_MS},
      {"long allowed", 5000, true, {}, platform::LONG_IDLE_WAIT_MS},
      {"a wake-up past the short rest", 5000, false, {40}, platform::IDLE_WAIT_MS},
      {"a wake-up within the long rest", 5000, true, {40}, 40},
      {"the earliest of several", 5000, true, {70, 25, 60}, 25},
      {"a wake-up within the short rest", 5000, false, {4}, 4},
      {"a wake-up past the long rest", 5000, true, {400}, platform::LONG_IDLE_WAIT_MS},
      {"a time already past", 5000, true, {-30}, 1},
      {"across the clock's wrap", 0xFFFFFFF0u, true, {30}, 30},
  };
  for (const Case& c : cases) {
    // The clock is assigned in place, so its address stays the same for every row. Earlier
    // wake-ups are forgotten next, before new ones are asked; otherwise the earliest of a previous
    // row could shorten this rest.
    clock = platform::ManualClock{c.now};
    ForgetPumpWakeUps(&clock);
    for (int w : c.wakesFromNow) platform::WakeBy(c.now + static_cast<uint32_t>(w));
    if (c.longAllowed) platform::AllowLongRest();
    EXPECT_EQ(platform::NextRestMs(), c.rest) << c.what;
  }
  ForgetPumpWakeUps(&clock);
  platform::AllowLongRest();
  // On a virtual clock the pump does not rest; it takes the permission back all the same.
  platform::DispatchPendingMessages();
  // Had the permission outlived the dispatch, this would be the long rest.
  EXPECT_EQ(platform::NextRestMs(), platform::IDLE_WAIT_MS);
  // The clock is a local of this test, so the platform layer must let go of it before it is
  // destroyed.
  platform::SetClockSource(nullptr);
}

// The picture fills whatever the window really is, whole and 4:3, and the mouse is read back
// through the same rectangle.
TEST(PictureRectTest, PictureIsLetterboxedAndTheMouseMapsBack) {
  // The tighter side sets the scale and the bars share what is left: 1280x1024 gives a height of
  // 1280 x 3 / 4 = 960 and bars of (1024 - 960) / 2 = 32. One spare column, as in 801x600, is too
  // little to shift the picture. An empty window falls back to 800x600 instead of an empty
  // rectangle.
  struct Case {
    int w, h;
    platform::PictureRect r;
  } cases[] = {{800, 600, {0, 0, 800, 600}},      {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
               {1600, 1200, {0, 0, 1600, 1200}},  {801, 600, {0, 0, 800, 600}},      {0, 0, {0, 0, 800, 600}}};
  for (const Case& c : cases) {
    platform::PictureRect r = platform::LetterboxedPicture(c.w, c.h);
    EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.width, r.height}),
              (std::array<int, 4>{c.r.x, c.r.y, c.r.width, c.r.height}))
        << c.w << "x" << c.h;
  }
  platform::SetPictureRect(platform::LetterboxedPicture(1920, 1080));
  // The picture is 1440 wide and starts at 240, a scale of 1.8, so 720 / 1.8 = 400 and 540 / 1.8 =
  // 300.
  int x = 240 + 720, y = 540;  // the middle of the picture
  platform::WindowToGame(x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  // The result is held to 0..799 and 0..599, so the game gets a point on its own screen even when
  // the mouse is outside the picture.
  x = 10, y = 2000;  // on a bar and below the window: the nearest edge of the picture
  platform::WindowToGame(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 599);
  // The rectangle is shared by the whole process; this one maps window points to themselves for
  // later tests.
  platform::SetPictureRect(platform::LetterboxedPicture(800, 600));
}

}  // namespace
