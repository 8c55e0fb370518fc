// Captures as a player makes them in the real game: a saved game of the battles test map,
// loaded from the main menu's load window; the hero steps onto a free mine (its message box
// shows) and into the gate of a town without defenders, and both take the player's flag; the
// town's screen opens on the capture and again when the hero steps out and back into its gate
// (the player never selected the town: the loaded game has no town selected); in a second run
// the hero meets the monster south of him and beats it with auto combat.
#include <memory>

#include "DemoGame.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "SavedGames.h"
#include "platform/Paths.h"
#include "world/ActionLog.h"
#include "world/Game.h"

namespace {

using e2e::GameRun;
using e2e::LoadSaved;
using e2e::SaveAs;
using e2e::Shot;
using e2e::SkipFirstRun;
using e2e::WriteScript;

// The battles map started as a new game, saved in the run's GAMES as `name`.
void WriteBattlesGame(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();
  auto g = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*g, "t-battles.y7m", 11, &error)) << error;
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(g->SaveGame(name, false, true, true, false));
  MapTestFolder::Get();
  game = nullptr;
}

// The screen rectangle of map cells (x, y) to (x + w - 1, y + h - 1) while the view centres on
// the hero at (hx, hy): the hero's cell is view column 9, row 8.
struct Area {
  int x, y, w, h;
};
Area Cells(int x, int y, int w, int h, int hx, int hy) {
  return {32 * (x - hx + 9), 8 + 32 * (y - hy + 8), 32 * w, 32 * h};
}

constexpr const char* STEP = "wait 1500\n";
// From the main menu, the saved game "battles.GM1" chosen by name in the load window.
constexpr const char* LOAD_BATTLES =
    "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\npick battles.GM1\nwait 300\nkey Return\nwait 3000\n";

TEST(CaptureRun, TheHeroFlagsAFreeMineAndTakesATownWithoutDefenders) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteBattlesGame(dir, "battles.GM1");
  const std::string d = dir.path() + "/";
  // The hero stands at (12, 13); the mine's gate is (10, 13), the town's (17, 12) with a tree
  // at (18, 13) ending the row below it.
  std::string script = LOAD_BATTLES;
  script += std::string("key Left\n") + STEP + "shot " + d + "mine-before.bmp\n";
  script += std::string("key Left\n") + STEP + "shot " + d + "mine-box.bmp\nkey Return\nwait 1000\n";
  script += std::string("key Right\n") + STEP + "shot " + d + "mine-after.bmp\n";
  for (int i = 0; i < 7; ++i) script += std::string("key Right\n") + STEP;
  script += "shot " + d + "town-before.bmp\n";
  // Into the gate: the town's screen, left by its exit button; out of the gate and in again.
  const std::string townScreen = "await screen town 20000\nwait 1000\nclick 768 560\nwait 3000\n";
  script += std::string("key Up\n") + townScreen + "move 700 500\nwait 300\nshot " + d + "town-in.bmp\n";
  script += std::string("key Down\n") + STEP + "key Up\n" + townScreen;
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_EQ(e2e::Count(err, "script: screen town\n"), 2u) << err;
  EXPECT_EQ(err.find("gave up"), std::string::npos) << err;

  const Shot mineBefore(d + "mine-before.bmp"), mineBox(d + "mine-box.bmp"), mineAfter(d + "mine-after.bmp"),
      townBefore(d + "town-before.bmp"), townIn(d + "town-in.bmp");
  for (const Shot* s : {&mineBefore, &mineBox, &mineAfter, &townBefore, &townIn}) ASSERT_TRUE(s->Valid());
  // The mine's box stands over the map; back beside the mine, only its flag has changed.
  EXPECT_GT(mineBox.Differences(mineBefore, 250, 200, 300, 150), 1000);
  const Area mine = Cells(9, 12, 2, 2, 11, 13);
  EXPECT_GT(mineAfter.Differences(mineBefore, mine.x, mine.y, mine.w, mine.h), 10);
  const Area beside = Cells(13, 14, 3, 2, 11, 13);
  EXPECT_EQ(mineAfter.Differences(mineBefore, beside.x, beside.y, beside.w, beside.h), 0);
  // The town: the hero stepped from below its gate into it (the view one row higher); the
  // flag on its hall, west of where the hero stands, changed colour.
  const Area before = Cells(15, 11, 2, 1, 17, 13), in = Cells(15, 11, 2, 1, 17, 12);
  int changed = 0;
  for (int j = 0; j < before.h; ++j)
    for (int i = 0; i < before.w; ++i)
      changed += townBefore.At(before.x + i, before.y + j) != townIn.At(in.x + i, in.y + j);
  EXPECT_GT(changed, 10);
}

// The hero walks south to the pack of hound riders at (12, 18), whose record speaks first; the
// battle opens, and once the hero's bowmen have the turn (keys pressed while the other side
// acts are let go when a stack of the player's begins) auto combat fights it to the results
// window. Back on the map the boxes are closed (the warning that the player holds no town, the
// artifact and the gold of the record): the monster is gone and the gold shows in the resource
// bar. The game saved then keeps it all: the monster's removal in the log, the hero's greater
// experience, the artifact and the gold.
TEST(CaptureRun, TheHeroBeatsAMonsterWithAutoCombatAndTakesItsReward) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteBattlesGame(dir, "battles.GM1");
  const std::string d = dir.path() + "/";
  const std::string away = "move 700 500\nwait 300\n";
  std::string script = LOAD_BATTLES;
  for (int i = 0; i < 3; ++i) script += std::string("key Down\n") + STEP;
  script += away + "shot " + d + "near.bmp\n";
  script += std::string("key Down\n") + STEP + "shot " + d + "met.bmp\nkey Return\n";
  script += "wait 30000\nshot " + d + "battle.bmp\nkey a\nwait 60000\nshot " + d + "results.bmp\n";
  for (int i = 0; i < 4; ++i) script += "key Return\nwait 2000\n";
  script += away + "shot " + d + "after.bmp\n" + SaveAs("Fought");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: message: The pack bares its teeth.\n"), std::string::npos) << err;

  const Shot near(d + "near.bmp"), met(d + "met.bmp"), battle(d + "battle.bmp"), results(d + "results.bmp"),
      after(d + "after.bmp");
  for (const Shot* s : {&near, &met, &battle, &results, &after}) ASSERT_TRUE(s->Valid());
  // The battle took the whole screen; the results window stands over it.
  EXPECT_GT(battle.Differences(met, 0, 0, 800, 600), 200000);
  EXPECT_GT(results.Differences(battle, 165, 19, 470, 561), 100000);
  // Beside the window the battlefield has been darkened to half.
  auto brightness = [](const Shot& shot) {
    long sum = 0;
    for (int y = 100; y < 500; ++y)
      for (int x = 640; x < 800; ++x) {
        const uint32_t c = shot.At(x, y);
        sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
      }
    return sum;
  };
  EXPECT_LT(brightness(results) * 10, brightness(battle) * 6);
  EXPECT_GT(brightness(results) * 10, brightness(battle) * 4);
  // The view follows the hero one row down: the monster's cell has changed, the cell west of
  // it is as it was.
  const Area monsterNear = Cells(12, 18, 1, 1, 12, 16), monsterAfter = Cells(12, 18, 1, 1, 12, 17);
  const Area westNear = Cells(10, 18, 1, 1, 12, 16), westAfter = Cells(10, 18, 1, 1, 12, 17);
  int monsterChanged = 0, westChanged = 0;
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) {
      monsterChanged += near.At(monsterNear.x + i, monsterNear.y + j) != after.At(monsterAfter.x + i, monsterAfter.y + j);
      westChanged += near.At(westNear.x + i, westNear.y + j) != after.At(westAfter.x + i, westAfter.y + j);
    }
  EXPECT_GT(monsterChanged, 100);
  EXPECT_EQ(westChanged, 0);
  // The gold in the resource bar.
  EXPECT_GT(after.Differences(near, 510, 578, 90, 20), 10);

  const auto before = LoadSaved(dir, "battles.GM1");
  const auto fought = LoadSaved(dir, "Fought.GM1");
  ASSERT_TRUE(before && fought);
  EXPECT_EQ(before->map.Cell(12, 18, 0).objectClass, 54);
  EXPECT_NE(fought->map.Cell(12, 18, 0).objectClass, 54);
  bool removed = false;
  for (const auto& e : fought->actionLog.Entries()) removed = removed || e->GetType() == ActionKind::ObjectRemoved;
  EXPECT_TRUE(removed);
  const Hero& was = before->heroes[3];
  const Hero& is = fought->heroes[3];
  EXPECT_EQ(is.owner, 0);
  EXPECT_EQ(is.placement.y, 17);
  EXPECT_GT(is.experience, was.experience);
  EXPECT_TRUE(is.OwnsArtifact(12));
  EXPECT_EQ(fought->players[0].resources[6], before->players[0].resources[6] + 400);
}

}  // namespace

namespace {

// A map dwelling's recruitment as a player meets it on the demo map: the knight walks to the
// Lizard Hollow, says yes to its offer, takes the most he can (5 for 1,750 gold) and buys them.
// Back on the map the resource bar shows the gold that is left and the hero panel the new
// stack, without waiting for anything else to redraw them; the save agrees.
TEST(CaptureRun, AMapDwellingsRecruitsShowInTheResourceBarAndTheHeroPanelAtOnce) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string d = dir.path() + "/";
  constexpr const char* DWELLING = "432 216";  // the Lizard Hollow, north-east of the knight
  std::string script = std::string(e2e::NEW_DEMO_GAME) + "move 700 500\nwait 4000\nshot " + d + "before.bmp\n";
  script += std::string("click ") + DWELLING + "\nwait 800\nclick " + DWELLING + "\nwait 6000\nkey Return\nwait 1500\n";
  script += "click 308 344\nwait 500\nclick 386 344\nwait 1500\nshot " + d + "bought.bmp\n";
  script += "click 465 344\nwait 1500\nmove 700 500\nwait 500\nshot " + d + "after.bmp\n" + SaveAs("Recruited");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_NE(err.find("Would you like to recruit some of them?"), std::string::npos) << err;

  const Shot before(d + "before.bmp"), after(d + "after.bmp");
  ASSERT_TRUE(before.Valid() && after.Valid());
  // The gold in the resource bar, and the hero panel's third army slot (empty before).
  EXPECT_GT(after.Differences(before, 510, 578, 90, 20), 10);
  EXPECT_GT(after.Differences(before, 732, 470, 30, 34), 100);
  const auto saved = LoadSaved(dir, "Recruited.GM1");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->players[0].resources[6], 30000 - 1750);
}

}  // namespace
