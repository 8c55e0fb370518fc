// Visits as a player makes them in the real game: a saved game of the finds-and-favours test
// map, loaded from the main menu's load window. The hero gathers a gold pile (its message in
// the status panel), picks up an artifact, opens a chest and keeps its gold (the resource bar
// shows it), visits an attack shrine and steps on a map event that gives gold.
#include <memory>

#include "DemoGame.h"
#include "GameMaps.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::SkipFirstRun;
using e2e::WriteScript;
namespace vm = datagen::visitsmap;

constexpr int CHEST_GOLD = 1500;

// The visits map started as a new game, its chest holding 1500 gold, saved in the run's GAMES
// as `name`.
void WriteVisitsGame(const TempDir& dir, const std::string& name) {
  MapTestFolder::Get();
  auto g = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*g, "t-visits.y7m", 11, &error)) << error;
  MapCell& chest = g->map.Cell(vm::CHEST_X, vm::HERO_Y, 0);
  ASSERT_EQ(chest.objectClass, 101);
  chest.data = (CHEST_GOLD / 500) << 9;
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(g->SaveGame(name, false, true, true, false));
  MapTestFolder::Get();
  game = nullptr;
}

constexpr const char* STEP = "wait 1500\n";

TEST(VisitRun, TheHeroGathersPicksUpOpensAChestVisitsAShrineAndStepsOnAnEvent) {
  TempDir dir;
  GameRun game(dir);
  SkipFirstRun(dir);
  WriteVisitsGame(dir, "visits.GM1");
  const std::string d = dir.path() + "/";
  std::string script = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\npick visits.GM1\nwait 300\nkey Return\nwait 3000\n";
  script += "shot " + d + "start.bmp\n";
  script += std::string("key Right\n") + "wait 600\nshot " + d + "pile.bmp\n";  // the panel's 5 s
  script += std::string("key Right\n") + STEP;
  script += std::string("key Right\n") + STEP + "shot " + d + "artifact.bmp\nkey Return\nwait 1000\n";
  script += std::string("key Right\n") + STEP;
  script += std::string("key Right\n") + STEP + "shot " + d + "chest.bmp\n";
  // The choice box: the gold's picture left, the experience's right, OK below them.
  script += "click 337 316\nwait 300\nshot " + d + "chest-chosen.bmp\nclick 400 413\nwait 1000\n";
  script += "shot " + d + "after-chest.bmp\n";
  script += std::string("key Right\n") + STEP;
  script += std::string("key Right\n") + STEP + "shot " + d + "shrine.bmp\nkey Return\nwait 1000\n";
  script += std::string("key Down\n") + STEP + "shot " + d + "event.bmp\nkey Return\nwait 1000\n";
  script += "shot " + d + "end.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const Shot start(d + "start.bmp"), pile(d + "pile.bmp"), artifact(d + "artifact.bmp"), chest(d + "chest.bmp"),
      chosen(d + "chest-chosen.bmp"), afterChest(d + "after-chest.bmp"), shrine(d + "shrine.bmp"),
      event(d + "event.bmp"), end(d + "end.bmp");
  for (const Shot* s : {&start, &pile, &artifact, &chest, &chosen, &afterChest, &shrine, &event, &end})
    ASSERT_TRUE(s->Valid());
  // The pile's message takes the status panel; the artifact, chest, shrine and event boxes
  // stand over the map.
  EXPECT_GT(pile.Differences(start, 610, 395, 185, 185), 1000);
  for (const Shot* box : {&artifact, &chest, &shrine, &event}) EXPECT_GT(box->Differences(start, 250, 180, 300, 240), 1000);
  // Choosing the gold marks its picture; the resource bar's gold grows with the chest and again
  // with the event.
  EXPECT_GT(chosen.Differences(chest, 290, 270, 95, 90), 50);
  const int goldX = 512, goldY = 578, goldW = 90, goldH = 20;
  EXPECT_GT(afterChest.Differences(chest, goldX, goldY, goldW, goldH), 10);
  EXPECT_GT(end.Differences(event, goldX, goldY, goldW, goldH), 10);
}

}  // namespace
