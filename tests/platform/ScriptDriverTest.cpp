/*
 * Runs short scripts through the script driver and checks the window messages, clock changes and
 * hook calls that come out. A test loads a text, calls StepScript a counted number of times and
 * compares what the message handler recorded in the fixture's list. Step counts are part of what
 * is tested, since a line, a typed character or a slice of waiting each takes its own step. The
 * handler and hooks are set through free functions and outlast a test unless cleared, so the
 * teardown unloads the script and resets them. The screenshot test uses no script: it draws
 * through the capture hook and reads the written file back.
 */
#include "platform/ScriptDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "TempDir.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"

namespace {

using platform::MessageKind;

class ScriptDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler holds this fixture's pointer, so it must be taken out again before the fixture
    // is destroyed.
    platform::SetMessageHandler([this](const platform::WindowMessage& m) { seen.push_back(m); });
  }
  void TearDown() override {
    // Unloading also returns the clock to system time, so a test that stops halfway through its
    // script does not leave the next one on script time.
    platform::UnloadScript();
    platform::SetMessageHandler(nullptr);
    platform::SetScreenCaptureHook(nullptr);
    platform::SetScriptConditionHook(nullptr);
    platform::SetScriptPickHook(nullptr);
  }
  // Returns the result instead of asserting it, because a fatal assertion needs a void function;
  // callers wrap the call in ASSERT_TRUE so that a refused script ends the test.
  bool Load(const std::string& text) {
    std::string error;
    bool ok = platform::LoadScriptText(text, "s.txt", error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // Messages in the order they arrived. Tests with several phases clear it between them.
  std::vector<platform::WindowMessage> seen;
};

TEST_F(ScriptDriverTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 10\njump 3\n", "s.txt, line 2: unknown command \"jump\""},
      {"# comment\n\nwait\n", "s.txt, line 3: wait takes 1 argument"},
      {"wait -5\n", "s.txt, line 1: wait needs milliseconds"},
      {"wait 10ms\n", "s.txt, line 1: wait needs milliseconds"},
      {"move 800 0\n", "s.txt, line 1: move needs a point"},
      {"click 1\n", "s.txt, line 1: click takes 2 arguments"},
      {"rclick 1 -1\n", "s.txt, line 1: rclick needs a point"},
      {"key NoSuchKey\n", "s.txt, line 1: unknown key \"NoSuchKey\""},
      {"key\n", "s.txt, line 1: key takes 1 argument"},
      {"text {braces}\n", "s.txt, line 1: text cannot type the character '{'"},
      {"text\n", "s.txt, line 1: text needs something to type"},
      {"shot\n", "s.txt, line 1: shot takes 1 argument"},
      {"quit now\n", "s.txt, line 1: quit takes 0 arguments"},
      {"Wait 10\n", "s.txt, line 1: unknown command \"Wait\""},
      {"rdown 5\n", "s.txt, line 1: rdown takes 2 arguments"},
      {"click Meta+5 6\n", "s.txt, line 1: click needs a point"},
      {"up 5 Shift+6\n", "s.txt, line 1: up needs a point"},
      {"await turn\n", "s.txt, line 1: await needs"},
      {"await turn 0\n", "s.txt, line 1: await needs"},
      {"await screen adventure\n", "s.txt, line 1: await needs"},
      {"await screen castle 100\n", "s.txt, line 1: await screen knows no screen \"castle\""},
      {"await dawn 100\n", "s.txt, line 1: await needs"},
      {"await turn 100 fighting\n", "s.txt, line 1: await needs"},
      {"pick\n", "s.txt, line 1: pick takes 1 argument"},
      {"pick two names\n", "s.txt, line 1: pick takes 1 argument"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::LoadScriptText(c.script, "s.txt", error)) << c.script;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The await rows rely on it, as they give just the beginning of the message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    // A bad line refuses the whole text: in the first row the valid "wait 10" before it does not
    // start either.
    EXPECT_FALSE(platform::ScriptRunning());
  }
}

TEST_F(ScriptDriverTest, EachPumpFeedsOneLineAndWaitsMoveTheClock) {
  // The layout is mixed on purpose: indentation, a CR LF ending, a blank line and a comment after
  // a command. A '#' after spaces starts a comment, but the one joined to "aB" is typed as a
  // character.
  ASSERT_TRUE(Load("  # a comment\r\n\nwait 25   # trailing comment\nclick 10 20\nrclick 5 6\nkey Escape\ntext aB#\nquit\n"));
  ASSERT_TRUE(platform::ScriptRunning());
  EXPECT_FALSE(platform::UsesSystemClock());
  // Taken after loading, when script time has replaced the system clock; that is why the
  // differences below can be compared exactly.
  uint32_t start = platform::TimeGetTime();

  platform::StepScript();  // wait 25 starts
  for (int i = 0; i < 3; ++i) platform::StepScript();  // 10, 10, 5 ms
  EXPECT_EQ(platform::TimeGetTime() - start, 25u);
  EXPECT_TRUE(seen.empty());

  platform::StepScript();  // click: the mouse goes there, then press and release
  platform::StepScript();  // rclick
  platform::StepScript();  // key
  for (int i = 0; i < 3; ++i) platform::StepScript();  // one character per pump
  platform::StepScript();  // quit
  // Of these last two steps just one sends ScriptEnd; a second one would make the list longer than
  // the expected 16 messages.
  platform::StepScript();  // the end, said once
  platform::StepScript();
  // Clicks, keys and the end take steps but no script time: the clock still stands where the wait
  // left it.
  EXPECT_EQ(platform::TimeGetTime() - start, 25u);

  struct Expected {
    MessageKind kind;
    int a;  // x, or the scan code
    int b;  // y, or shift
  };
  // A shifted character comes as its plain key with the shift flag set: 'a' is scan code 30
  // without shift, 'B' is 48 with it, and '#' is 4, the key of the digit 3, with it.
  const Expected expected[] = {
      {MessageKind::MouseMove, 10, 20}, {MessageKind::LeftDown, 10, 20}, {MessageKind::LeftUp, 10, 20},
      {MessageKind::MouseMove, 5, 6},   {MessageKind::RightDown, 5, 6},  {MessageKind::RightUp, 5, 6},
      {MessageKind::KeyDown, 1, 0},     {MessageKind::KeyUp, 1, 0},      {MessageKind::KeyDown, 30, 0},
      {MessageKind::KeyUp, 30, 0},      {MessageKind::KeyDown, 48, 1},   {MessageKind::KeyUp, 48, 1},
      {MessageKind::KeyDown, 4, 1},     {MessageKind::KeyUp, 4, 1},      {MessageKind::Close, 0, 0},
      {MessageKind::ScriptEnd, 0, 0},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    // Key messages are compared by scan code and shift, all others by position, as the two
    // meanings of a and b require.
    bool key = seen[i].kind == MessageKind::KeyDown || seen[i].kind == MessageKind::KeyUp;
    EXPECT_EQ(key ? seen[i].scanCode : seen[i].x, expected[i].a);
    EXPECT_EQ(key ? int(seen[i].shift) : seen[i].y, expected[i].b);
  }

  platform::UnloadScript();
  EXPECT_TRUE(platform::UsesSystemClock());
}

TEST_F(ScriptDriverTest, ButtonsStayHeldUntilTheirUpLineAndModifiersGoWithTheMouse) {
  ASSERT_TRUE(Load("rdown 5 6\nrup 7 8\ndown 9 10\nup 11 12\nclick Shift+1 2\nrclick Ctrl+Alt+3 4\nmove 0 0\n"));
  // One step for each of the seven lines, though they send 15 messages together: two for each
  // single press or release, three for each click and one for the move.
  for (int i = 0; i < 7; ++i) platform::StepScript();
  struct Expected {
    MessageKind kind;
    int x, y;
    // Each button line first moves the mouse to its own point, so "rup 7 8" after "rdown 5 6" is a
    // drag with the button held. Modifiers are set on the move as well as on the press and
    // release, and are gone by the next line, as the final move shows.
    bool shift, ctrl, alt;
  } const expected[] = {
      {MessageKind::MouseMove, 5, 6, false, false, false},  {MessageKind::RightDown, 5, 6, false, false, false},
      {MessageKind::MouseMove, 7, 8, false, false, false},  {MessageKind::RightUp, 7, 8, false, false, false},
      {MessageKind::MouseMove, 9, 10, false, false, false}, {MessageKind::LeftDown, 9, 10, false, false, false},
      {MessageKind::MouseMove, 11, 12, false, false, false}, {MessageKind::LeftUp, 11, 12, false, false, false},
      {MessageKind::MouseMove, 1, 2, true, false, false},   {MessageKind::LeftDown, 1, 2, true, false, false},
      {MessageKind::LeftUp, 1, 2, true, false, false},      {MessageKind::MouseMove, 3, 4, false, true, true},
      {MessageKind::RightDown, 3, 4, false, true, true},    {MessageKind::RightUp, 3, 4, false, true, true},
      {MessageKind::MouseMove, 0, 0, false, false, false},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    EXPECT_EQ(std::make_pair(seen[i].x, seen[i].y), std::make_pair(expected[i].x, expected[i].y));
    EXPECT_EQ(std::make_tuple(seen[i].shift, seen[i].ctrl, seen[i].alt),
              std::make_tuple(expected[i].shift, expected[i].ctrl, expected[i].alt));
  }
}

TEST_F(ScriptDriverTest, ScreenshotIsAnUprightBmpOfTheCapturedScreen) {
  TempDir dir;
  std::string black = dir.path() + "/black.bmp";
  std::string drawn = dir.path() + "/drawn.bmp";
  // No capture hook is set yet, and the picture must still be written, all black.
  ASSERT_TRUE(platform::WriteScreenShot(black));
  platform::SetScreenCaptureHook([](uint16_t* pixels) {
    // The hook gets the screen as 16-bit pixels with 5 bits red, 6 green and 5 blue, row by row
    // from the top, so (x, y) is at y * 800 + x. A full channel must come out as 255, not as the
    // 248 that shifting 31 up by three bits would give.
    pixels[0] = 0xF800;                 // top-left red
    pixels[800 * 600 - 1] = 0x001F;     // bottom-right blue
    pixels[799] = 0x07E0;               // top-right green
  });
  ASSERT_TRUE(platform::WriteScreenShot(drawn));

  std::vector<uint8_t> bmp;
  ASSERT_TRUE(platform::ReadWholeFile(drawn, bmp));
  // The headers take 14 + 40 = 54 bytes. A row of 800 * 3 = 2400 bytes is already a multiple of
  // four, so the format adds no padding and the size is exact.
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // Reads a little-endian number. The top byte is cast first, since shifting it as a signed int
  // could reach the sign bit.
  auto u32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t(bmp[at + 3]) << 24; };
  EXPECT_EQ(u32(2), bmp.size());
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), 800u);
  EXPECT_EQ(u32(22), 600u);
  EXPECT_EQ(bmp[28], 24);
  // Rows are stored bottom first, pixels as blue, green, red.
  auto pixel = [&](int x, int y) {
    // The top row is the last one stored: for (0, 0) this is 54 + 599 * 800 * 3 = 1437654.
    size_t at = 54 + (size_t(599 - y) * 800 + x) * 3;
    return std::vector<int>{bmp[at], bmp[at + 1], bmp[at + 2]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(pixel(799, 0), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(pixel(799, 599), (std::vector<int>{255, 0, 0}));
  // The hook did not touch this pixel, so it shows that the buffer is black before the hook draws.
  EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 0, 0}));

  std::vector<uint8_t> blackBytes;
  ASSERT_TRUE(platform::ReadWholeFile(black, blackBytes));
  EXPECT_EQ(blackBytes.size(), bmp.size());
  EXPECT_EQ(std::count(blackBytes.begin() + 54, blackBytes.end(), 0), 800 * 600 * 3);

  // Missing folders are not created for a screenshot; the call fails instead.
  EXPECT_FALSE(platform::WriteScreenShot(dir.path() + "/no/such/folder/x.bmp"));
}

}  // namespace

TEST_F(ScriptDriverTest, AwaitsHoldTheScriptUntilTheGameReachesTheCondition) {
  std::vector<std::string> asked;
  bool reached = false;
  // The hook refers to locals of this test, so no step may run after the body ends. It is asked
  // with the await line stripped of its command and limit: "screen adventure", not the 600000.
  platform::SetScriptConditionHook([&](const std::string& condition) {
    asked.push_back(condition);
    return reached;
  });
  // The limits are far beyond what these few steps can use up, so that only the hook's answer ends
  // an await.
  ASSERT_TRUE(Load("await screen adventure 600000\nawait turn 600000\nkey Escape\n"));
  platform::StepScript();  // the first await starts
  for (int i = 0; i < 5; ++i) platform::StepScript();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(asked.back(), "screen adventure");
  reached = true;
  platform::StepScript();  // the screen is up
  platform::StepScript();  // await turn starts
  // A condition that already holds does not save a step: the await still takes one to start and
  // one to check.
  platform::StepScript();  // and holds at once
  platform::StepScript();  // the key
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, MessageKind::KeyDown);
  EXPECT_EQ(asked.back(), "turn");
}

// A pick asks the game for the file by its name, says on standard error whether the list had
// it, and the script goes on either way (also when no list answers at all).
TEST_F(ScriptDriverTest, APickAsksTheGameForTheNamedFileAndGoesOn) {
  std::vector<std::string> asked;
  platform::SetScriptPickHook([&](const std::string& name) {
    asked.push_back(name);
    return name == "battles.GM1";
  });
  // A pick takes one step and sends no message, so after three steps only the press and release of
  // Return are in the list.
  ASSERT_TRUE(Load("pick battles.GM1  # the test's own save\npick Missing\nkey Return\n"));
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) platform::StepScript();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(asked, (std::vector<std::string>{"battles.GM1", "Missing"}));
  EXPECT_NE(said.find("script: picked battles.GM1\n"), std::string::npos) << said;
  EXPECT_NE(said.find("script: pick Missing found nothing\n"), std::string::npos) << said;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, MessageKind::KeyDown);

  platform::UnloadScript();
  // With no hook to ask, a pick counts as not found; it must neither fail nor stop the script.
  platform::SetScriptPickHook(nullptr);
  seen.clear();
  ASSERT_TRUE(Load("pick battles\nkey Return\n"));
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) platform::StepScript();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("script: pick battles found nothing"), std::string::npos);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ScriptDriverTest, AnAwaitGivesUpAfterItsLimitAndTheScriptGoesOn) {
  platform::SetScriptConditionHook([](const std::string&) { return false; });
  ASSERT_TRUE(Load("await turn 1\nkey Escape\n"));
  platform::StepScript();
  // The steps until the limit are not counted here; the ten seconds of real time only keep the
  // loop from running forever if the await never gives up.
  const auto start = std::chrono::steady_clock::now();
  while (seen.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) platform::StepScript();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].kind, MessageKind::KeyDown);
}

// While the turn is elsewhere, an answering await presses auto combat for a battle that waits
// for the player's stack and Enter for a box, one answer per half second of script time, and
// nothing once the turn has come back.
TEST_F(ScriptDriverTest, AnAnsweringAwaitAnswersBattlesAndBoxesUntilTheTurnComes) {
  std::string asks = "none";
  bool turn = false;
  // Stands in for the game. The driver asks for "turn" and, while it is elsewhere, for "answer
  // battle" and "answer box"; asks names the one to confirm, and "none" matches neither.
  platform::SetScriptConditionHook([&](const std::string& condition) {
    if (condition == "turn") return turn;
    return condition == "answer " + asks;
  });
  ASSERT_TRUE(Load("await turn 600000 answering\nkey Escape\n"));
  // Runs the steps and returns just the keys pressed in them. Releases are left out, so one answer
  // is one entry.
  auto keysAfter = [&](int steps) {
    seen.clear();
    for (int i = 0; i < steps; ++i) platform::StepScript();
    std::vector<int> keys;
    for (const platform::WindowMessage& m : seen)
      if (m.kind == MessageKind::KeyDown) keys.push_back(m.scanCode);
    return keys;
  };
  platform::StepScript();  // the await starts
  // Waiting with nothing to answer does not start the half-second pause: the battle that appears
  // next is answered on the very first step.
  EXPECT_TRUE(keysAfter(100).empty());
  const std::vector<int> autoCombat{platform::ScanCodeFromKeyName("a")}, enter{platform::ScanCodeFromKeyName("Return")};
  asks = "battle";
  EXPECT_EQ(keysAfter(1), autoCombat);
  // A step is 10 ms of script time, so 50 steps lie between answers: one with the key, then 49
  // silent ones.
  EXPECT_EQ(keysAfter(49), std::vector<int>{});  // half a second before the next answer
  EXPECT_EQ(keysAfter(1), autoCombat);            // the battle still waits
  asks = "box";
  // The pause belongs to the await and not to the question, so changing from battle to box does
  // not shorten it.
  EXPECT_EQ(keysAfter(49), std::vector<int>{});
  EXPECT_EQ(keysAfter(1), enter);
  turn = true;
  // The box is still asking, yet no further Enter comes: the turn is what counts, and the script
  // moves on to its next line.
  EXPECT_EQ(keysAfter(100), std::vector<int>{platform::ScanCodeFromKeyName("Escape")});  // the script goes on
}
