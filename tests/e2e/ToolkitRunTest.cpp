// The toolkit in the real game: the developer's test dialogs shown with --test-dialog, driven by
// scripts that move the mouse, press buttons by click and by hot key and take screenshots.
#include "GameRun.h"

#include <algorithm>

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The line is built whole, closing newline included, so a search for answer 3 cannot be satisfied
// by "answered 30722".
std::string Answer(const std::string& dialog, int id) {
  return "tarnholt: test dialog " + dialog + " answered " + std::to_string(id) + "\n";
}

// Two ways lead to each button: a click at 330 345 or Return must answer 3, a click at 500 345 or
// Escape must answer 4.
TEST(ToolkitRun, ControlsDialogEndsWithTheButtonPressedByClickOrHotKey) {
  const std::pair<const char*, int> cases[] = {
      {"move 330 345\nwait 50\nclick 330 345\n", 3}, {"click 500 345\n", 4}, {"key Return\n", 3},
      {"key Escape\n", 4}};
  for (auto [input, id] : cases) {
    SCOPED_TRACE(input);
    TempDir dir;
    GameRun game(dir);
    std::string script = WriteScript(dir, std::string("wait 200\n") + input + "wait 100\n");
    EXPECT_EQ(game.Run({"--test-dialog", "controls", "--script", script}), 0) << game.Stderr();
    EXPECT_NE(game.Stderr().find(Answer("controls", id)), std::string::npos) << game.Stderr();
  }
}

TEST(ToolkitRun, ShotsShowTheCursorThePressedButtonAndTheStatusText) {
  TempDir dir;
  GameRun game(dir);
  const std::string d = dir.path() + "/";
  // Return also ends the dialog, so the shot follows it with no wait, to catch the button while it
  // is still drawn pressed.
  std::string script = WriteScript(dir, "wait 200\nmove 100 100\nwait 100\nshot " + d + "idle.bmp\n"
                                        "move 330 345\nwait 100\nshot " + d + "hover.bmp\n"
                                        "key Return\nshot " + d + "pressed.bmp\nwait 100\n");
  EXPECT_EQ(game.Run({"--test-dialog", "controls", "--script", script}), 0) << game.Stderr();
  EXPECT_NE(game.Stderr().find(Answer("controls", 3)), std::string::npos) << game.Stderr();
  Shot idle(d + "idle.bmp"), hover(d + "hover.bmp"), pressed(d + "pressed.bmp");
  ASSERT_TRUE(idle.Valid() && hover.Valid() && pressed.Valid());
  EXPECT_GT(idle.Differences(hover, 100, 100, 16, 16), 20);    // the cursor left (100, 100)
  EXPECT_GT(hover.Differences(idle, 250, 386, 300, 22), 50);   // the OK button's status text
  EXPECT_GT(pressed.Differences(hover, 291, 331, 62, 28), 50);  // its pressed frame
  // Zero can be demanded because the mouse rests at 330 345 in both shots and the compared area
  // stops at row 320, above the button.
  EXPECT_EQ(pressed.Differences(hover, 0, 0, 800, 320), 0);    // nothing else changed above it
}

TEST(ToolkitRun, MessageBoxesOfEachStyleAnswerByClickKeyAndTimeOut) {
  // The 9999 case sends no input, so the box must end by itself during the wait. For box7 Return
  // comes both before and after the click: the first must not end the box with another answer. The
  // click at 470 gives 30730 there, the one at 350 in box10 gives 30729.
  struct Case {
    const char* dialog;
    const char* input;
    int answer;
  } cases[] = {
      {"box1", "click 400 414\n", 30722},        {"box2", "click 440 414\n", 30726},
      {"box2", "key Return\n", 30725},           {"box3", "key Escape\n", 30721},
      {"box4", "wait 100\nclick 10 10\n", -1},  {"box5", "key Return\n", 30721},
      {"box6", "key Escape\n", 30721},           {"box7", "key Return\nclick 470 316\nkey Return\n", 30730},
      {"box10", "click 350 346\nkey Return\n", 30729},
      {"timeout", "wait 2500\n", 9999},          {"list", "key Return\nwait 100\nkey Return\n", 30722},
      {"fileerror", "key Return\n", 30722},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + ": " + c.input);
    TempDir dir;
    GameRun game(dir);
    const std::string shot = dir.path() + "/box.bmp";
    // The shot comes before the case's input, which closes the box. The mouse is parked at 5 5
    // first, or its cursor could be measured as part of the box.
    std::string script = WriteScript(dir, "wait 200\nmove 5 5\nwait 100\nshot " + shot + "\n" + c.input + "wait 100\n");
    EXPECT_EQ(game.Run({"--test-dialog", c.dialog, "--script", script}), 0) << game.Stderr();
    EXPECT_NE(game.Stderr().find(Answer(c.dialog, c.answer)), std::string::npos) << game.Stderr();
    // The box lies centred on the screen.
    Shot box(shot);
    // A failure here leaves the whole test, so the remaining cases do not run.
    ASSERT_TRUE(box.Valid());
    std::vector<int> bounds = box.NonBlackBounds(40);  // below the cursor
    // Left and right edge are both inclusive columns of 0 to 799, so a centred box has them add up
    // to 799, as 240 and 559 do. The tolerance of 1 admits an odd width, such as 240 to 560.
    EXPECT_LE(std::abs(bounds[0] + bounds[2] - 799), 1) << bounds[0] << " " << bounds[2];
    EXPECT_GT(bounds[2] - bounds[0], 120);
    EXPECT_LT(bounds[3], 600);
  }
}

TEST(ToolkitRun, EditBoxTakesAtMostItsLimitAndTheSliderSteps) {
  TempDir dir;
  GameRun game(dir);
  std::string script = WriteScript(dir, "wait 200\nclick 300 306\ntext Hello world!\nclick 532 306\nwait 100\n"
                                        "key Return\nwait 100\n");
  EXPECT_EQ(game.Run({"--test-dialog", "controls", "--script", script}), 0) << game.Stderr();
  // Of the 12 characters typed the first 9 remain, and the single click at 532 306 leaves the
  // slider at 1.
  EXPECT_NE(game.Stderr().find("tarnholt: test dialog controls edit \"Hello wor\" slider 1\n"), std::string::npos)
      << game.Stderr();
  EXPECT_NE(game.Stderr().find(Answer("controls", 3)), std::string::npos) << game.Stderr();
}

TEST(ToolkitRun, UnknownTestDialogIsACommandLineError) {
  TempDir dir;
  GameRun game(dir);
  // No script is passed, so the game has to end by itself, with 2 instead of the 0 of a normal
  // run.
  EXPECT_EQ(game.Run({"--test-dialog", "no-such-dialog"}), 2);
  EXPECT_NE(game.Stderr().find("--test-dialog NAME"), std::string::npos) << game.Stderr();
}

}  // namespace
