// The hero screen as a player meets it: a new game on the demo map from the main menu; a press
// on the selected hero's row of the hero list opens its hero screen; its artifact is picked up
// (the slots that take it are marked, the cursor carries it) and put into the backpack; the
// backpack's arrows stay dimmed with two artifacts; the first stack is split with the split
// button onto an empty slot; a right press shows a stack's information; the screen is closed
// and the game saved: the save holds the changed hero. Then the hero is dismissed, and a
// second save no longer gives it to the player.
#include "GameRun.h"
#include "SavedGames.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The hero screen stands at (64, 7); places on it in screen coordinates.
constexpr int SCREEN_X = 64, SCREEN_Y = 7;
// The knight wears artifact 19 in worn slot 9 (at 318, 135 of the screen).
constexpr int WORN_X = SCREEN_X + 318 + 22, WORN_Y = SCREEN_Y + 135 + 22;
constexpr int BACKPACK_Y = SCREEN_Y + 357 + 22;
constexpr int ARMY_Y = SCREEN_Y + 485 + 32;
int BackpackX(int place) { return SCREEN_X + 338 + 46 * place + 22; }
int ArmyX(int slot) { return SCREEN_X + 15 + 66 * slot + 29; }
constexpr int SPLIT_X = SCREEN_X + 539 + 27, SPLIT_Y = SCREEN_Y + 519 + 16;
constexpr int RIGHT_ARROW_X = SCREEN_X + 567 + 11, ARROW_Y = SCREEN_Y + 356 + 23;
// The first row of the adventure screen's hero list.
constexpr const char* HERO_ROW = "641 228";
constexpr int KNIGHT = 1;
constexpr int CARRIED = 19;

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

TEST(HeroScreenRun, ArtifactsMoveToTheBackpackAStackIsSplitAndTheSaveKeepsItThenTheHeroIsDismissed) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string shot = dir.path() + "/";
  const std::string script =
      std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 300\nshot " + shot + "map.bmp\nclick " + HERO_ROW + "\nwait 1500\nmove 30 300\nwait 300\nshot " + shot + "hero.bmp\n" +
      // The artifact onto the cursor; the mouse over the screen shows it carried.
      "click " + At(WORN_X, WORN_Y) + "\nwait 500\nmove " + At(400, 250) + "\nwait 300\nshot " + shot +
      "carry.bmp\nclick " + At(BackpackX(1), BACKPACK_Y) + "\nwait 500\nclick " + At(RIGHT_ARROW_X, ARROW_Y) +
      "\nwait 300\nmove 30 300\nwait 300\nshot " + shot + "stowed.bmp\n" +
      // The first stack split onto the last slot: select, split button, target, two typed.
      "click " + At(ArmyX(0), ARMY_Y) + "\nwait 300\nclick " + At(SPLIT_X, SPLIT_Y) + "\nwait 300\nclick " +
      At(ArmyX(6), ARMY_Y) + "\nwait 1500\ntext 2\nwait 300\nshot " + shot + "split.bmp\nkey Return\nwait 1000\n" +
      "rdown " + At(ArmyX(6), ARMY_Y) + "\nwait 800\nshot " + shot + "info.bmp\nrup " + At(ArmyX(6), ARMY_Y) +
      "\nwait 500\nmove 30 300\nwait 300\nshot " + shot + "after.bmp\nkey Return\nwait 1000\n" + e2e::SaveAs("Stowed") +
      // Again, and dismissed: D, then Yes.
      "click " + HERO_ROW + "\nwait 1500\nkey d\nwait 800\nshot " + shot + "dismiss.bmp\nkey Return\nwait 2000\n" +
      "move 700 500\nwait 300\nshot " + shot + "gone.bmp\n" + e2e::SaveAs("Gone");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot map(shot + "map.bmp"), hero(shot + "hero.bmp"), carry(shot + "carry.bmp"), stowed(shot + "stowed.bmp"),
      split(shot + "split.bmp"), info(shot + "info.bmp"), after(shot + "after.bmp"), dismiss(shot + "dismiss.bmp"),
      gone(shot + "gone.bmp");
  for (const Shot* s : {&map, &hero, &carry, &stowed, &split, &info, &after, &dismiss, &gone}) ASSERT_TRUE(s->Valid());
  // The hero screen covers the map but for its edges.
  EXPECT_GT(hero.Differences(map, SCREEN_X, SCREEN_Y, 672, 586), 672 * 586 / 2);
  EXPECT_LT(hero.Differences(map, 0, 0, 60, 600), 60 * 600 / 20);
  // Carrying: the slot shows the mark over nothing, and the cursor the artifact.
  EXPECT_GT(carry.Differences(hero, WORN_X - 22, WORN_Y - 22, 44, 44), 100);
  EXPECT_GT(carry.Differences(hero, 400, 250, 40, 40), 100);
  // Stowed: the second backpack place holds it, the head slot is empty, the cursor normal.
  EXPECT_GT(stowed.Differences(hero, BackpackX(1) - 22, BACKPACK_Y - 22, 44, 44), 100);
  EXPECT_GT(stowed.Differences(hero, WORN_X - 22, WORN_Y - 22, 44, 44), 100);
  // The split dialog and the creature information stood over the screen; afterwards the last
  // slot holds a stack.
  EXPECT_GT(split.Differences(after, 190, 30, 270, 310), 270 * 310 / 3);
  EXPECT_GT(info.Differences(after, 130, 30, 270, 280), 270 * 280 / 3);
  EXPECT_GT(after.Differences(stowed, ArmyX(6) - 29, ARMY_Y - 32, 58, 64), 200);
  // The question, then the map without the hero.
  EXPECT_GT(dismiss.Differences(after, 250, 200, 300, 200), 300 * 200 / 3);
  EXPECT_GT(gone.Differences(map, 607, 212, 70, 32), 100);

  const auto stowedGame = e2e::LoadSaved(dir, "Stowed.GM1");
  const auto goneGame = e2e::LoadSaved(dir, "Gone.GM1");
  ASSERT_TRUE(stowedGame && goneGame);
  const Hero& saved = stowedGame->heroes[KNIGHT];
  EXPECT_EQ(saved.worn[9].id, -1);
  EXPECT_EQ(saved.backpack[1].id, CARRIED);
  EXPECT_EQ(saved.backpackCount, 2);
  EXPECT_EQ(saved.army.counts[6], 2);
  EXPECT_EQ(saved.army.types[6], saved.army.types[0]);
  EXPECT_EQ(goneGame->heroes[KNIGHT].owner, -1);
  EXPECT_EQ(goneGame->players[0].FindHero(KNIGHT), -1);
}

}  // namespace
