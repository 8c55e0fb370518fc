// The town screen as a player meets it: a new game on the demo map from the main menu; the
// first town of the town list is selected and entered; the town shows its buildings over its
// view with the panel, the creature panel, both army strips and the town list; the mouse over
// the fort outlines it and names it on the status bar; the right button held on it shows its
// description; Down switches to the player's second town; the exit button returns to the map.
#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The outline colour of the generated buildings as the 16-bit screen shows it.
constexpr uint32_t OUTLINE = 0xFFF35A;
// Places on the town screen: the fort of the first town type, the status bar, the town's name,
// the town view, the panel.
constexpr int FORT_X = 300, FORT_Y = 100, FORT_W = 200, FORT_H = 70;
constexpr int BAR_X = 7, BAR_Y = 555, BAR_W = 734, BAR_H = 19;
constexpr int NAME_X = 85, NAME_Y = 387, NAME_W = 147, NAME_H = 20;

TEST(TownRun, EnterATownFromTheListOutlineAndDescribeABuildingSwitchTownsAndLeave) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 200\nshot " + shot +
                             "map.bmp\n"
                             // The first row of the town list: selected, then entered.
                             "click 770 228\nwait 500\nclick 770 228\nwait 3000\nmove 20 20\nwait 400\nshot " +
                             shot + "town.bmp\nmove 400 140\nwait 400\nshot " + shot + "hover.bmp\nrdown 400 140\nwait 400\nshot " +
                             shot + "description.bmp\nrup 400 140\nwait 400\nmove 20 20\nwait 300\nshot " + shot +
                             "after.bmp\nkey Down\nwait 3000\nshot " + shot +
                             "second.bmp\nclick 768 560\nwait 3000\nmove 700 500\nwait 400\nshot " + shot + "back.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot map(shot + "map.bmp"), town(shot + "town.bmp"), hover(shot + "hover.bmp"),
      description(shot + "description.bmp"), after(shot + "after.bmp"), second(shot + "second.bmp"),
      back(shot + "back.bmp");
  for (const Shot* s : {&map, &town, &hover, &description, &after, &second, &back}) ASSERT_TRUE(s->Valid());

  // The town screen replaced the map: its view and its panel differ nearly everywhere.
  EXPECT_GT(town.Differences(map, 0, 0, 800, 374), 800 * 374 / 2);
  EXPECT_GT(town.Differences(map, 0, 374, 800, 226), 800 * 226 / 3);
  // Buildings stand on the view: it is not one flat picture row to row, and the panel's
  // creature panel, strips and list are drawn (not the panel picture's bare slots).
  EXPECT_GT(town.Differences(second, 0, 0, 800, 374), 800 * 374 / 4);

  // The mouse over the fort: its outline, and a text on the status bar that the sky has not.
  EXPECT_LT(town.Count(OUTLINE, FORT_X, FORT_Y, FORT_W, FORT_H), 20);
  EXPECT_GT(hover.Count(OUTLINE, FORT_X, FORT_Y, FORT_W, FORT_H), 300);
  EXPECT_GT(hover.Differences(town, BAR_X, BAR_Y, BAR_W, BAR_H), 100);
  // While the right button is held, the description box stands over the middle of the screen;
  // afterwards the town is back and, with the mouse on the sky, neither outline nor text.
  EXPECT_GT(description.Differences(hover, 250, 180, 300, 230), 300 * 230 / 2);
  EXPECT_LT(after.Count(OUTLINE, FORT_X, FORT_Y, FORT_W, FORT_H), 20);
  EXPECT_LT(after.Differences(town, BAR_X, BAR_Y, BAR_W, BAR_H), 10);

  // Down: the second town, with its own name.
  EXPECT_GT(second.Differences(town, NAME_X, NAME_Y, NAME_W, NAME_H), 30);
  // The exit button: the map again, its command buttons as they were (the kingdom and level row
  // and the options row: those in between are dimmed while the town rather than the hero is
  // selected).
  EXPECT_LT(back.Differences(map, 680, 198, 60, 28) + back.Differences(map, 680, 294, 60, 28), 2 * 60 * 28 / 20);
  EXPECT_GT(back.Differences(second, 0, 0, 800, 600), 800 * 600 / 2);
}

// The hero's first stack in the town: a press selects it, a second press on it (the mouse
// resting there) opens its information window; then the split button and an empty garrison
// slot open the split dialog, a typed 5 goes into the new stack, and OK leaves 5 creatures in
// the garrison's fourth slot and the rest with the hero.
TEST(TownRun, ASecondPressShowsTheStackAndASplitMovesATypedCountIntoTheGarrison) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script = std::string(e2e::NEW_DEMO_GAME) +
                             "click 770 228\nwait 500\nclick 770 228\nwait 3000\nshot " + shot + "town.bmp\n"
                             "click 337 515\nwait 400\nclick 337 515\nwait 1500\nshot " + shot + "info.bmp\n"
                             "key Escape\nwait 500\nclick 337 515\nwait 300\nmove 768 397\nwait 200\nclick 768 397\n"
                             "wait 300\nmove 520 420\nwait 200\nclick 520 420\nwait 1500\ntext 5\nwait 300\nshot " +
                             shot + "split.bmp\nkey Return\nwait 1000\nmove 20 20\nwait 300\nshot " + shot + "after.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();

  const Shot town(shot + "town.bmp"), info(shot + "info.bmp"), split(shot + "split.bmp"), after(shot + "after.bmp");
  for (const Shot* s : {&town, &info, &split, &after}) ASSERT_TRUE(s->Valid());
  // The information window stands over the town's view at the left; the split dialog in the
  // middle.
  EXPECT_GT(info.Differences(town, 130, 30, 270, 280), 270 * 280 / 2);
  EXPECT_GT(split.Differences(town, 190, 30, 270, 310), 270 * 310 / 2);
  // Afterwards the town is back, with a stack in the garrison's fourth slot where there was
  // none, and the hero's first stack shows a smaller count.
  EXPECT_LT(after.Differences(town, 0, 0, 800, 370), 800 * 370 / 50);
  EXPECT_GT(after.Differences(town, 493, 390, 58, 58), 58 * 58 / 3);
  EXPECT_GT(after.Differences(town, 306, 530, 58, 18), 5);
}

// Recruiting in the town: a press on the first dwelling opens its recruitment; max and buy put
// its 14 creatures in the garrison and take their price from the resource bar; two presses move
// the new stack to the visiting hero; a right press on a stack shows its information.
TEST(TownRun, ADwellingRecruitsIntoTheGarrisonAndTwoPressesMoveTheStackToTheHero) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script = std::string(e2e::NEW_DEMO_GAME) +
                             "click 770 228\nwait 500\nclick 770 228\nwait 3000\nshot " + shot + "town.bmp\n"
                             "move 65 250\nwait 300\nclick 65 250\nwait 1500\nshot " + shot + "recruit.bmp\n"
                             "click 308 346\nwait 300\nclick 387 346\nwait 1500\nmove 20 20\nwait 300\nshot " +
                             shot + "bought.bmp\nclick 337 420\nwait 300\nmove 520 515\nwait 200\nclick 520 515\n"
                             "wait 500\nmove 20 20\nwait 300\nshot " + shot + "moved.bmp\nrdown 520 515\nwait 500\nshot " +
                             shot + "popup.bmp\nrup 520 515\nwait 300\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();

  const Shot town(shot + "town.bmp"), recruit(shot + "recruit.bmp"), bought(shot + "bought.bmp"),
      moved(shot + "moved.bmp"), popup(shot + "popup.bmp");
  for (const Shot* s : {&town, &recruit, &bought, &moved, &popup}) ASSERT_TRUE(s->Valid());
  // The recruitment stands over the town.
  EXPECT_GT(recruit.Differences(town, 160, 20, 460, 380), 460 * 380 / 2);
  // Bought: the garrison's first slot holds the new stack and the gold on the resource bar
  // changed; nothing else of the panel did.
  EXPECT_GT(bought.Differences(town, 307, 390, 58, 58), 58 * 58 / 3);
  EXPECT_GT(bought.Differences(town, 520, 580, 80, 20), 5);
  EXPECT_LT(bought.Differences(town, 0, 0, 800, 370), 800 * 370 / 50);
  // Moved: the garrison's slot is empty again and the hero's fourth slot holds the stack.
  EXPECT_LT(moved.Differences(town, 307, 390, 58, 58), 58 * 58 / 20);
  EXPECT_GT(moved.Differences(town, 493, 485, 58, 58), 58 * 58 / 3);
  // The right press shows the stack's information while it is held.
  EXPECT_GT(popup.Differences(moved, 130, 30, 270, 280), 270 * 280 / 2);
}

}  // namespace
