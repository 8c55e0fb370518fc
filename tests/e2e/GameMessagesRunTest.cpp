// What the world and the toolkit tell the player, seen in the real game: a box shows the
// caption of its artifact and, on a right-click, the artifact's description; a hero in a town
// whose building gives a bonus hears of it when the town opens; a standard dialog (the
// recruitment) closes when the turn timer runs out, and the town screen under it with it.
#include <filesystem>
#include <memory>

#include "DemoGame.h"
#include "GameMaps.h"
#include "GameRun.h"
#include "MapTestFolder.h"
#include "SavedGames.h"
#include "TownRunKit.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"

namespace {

using e2e::BuildingPoint;
using e2e::Count;
using e2e::GameRun;
using e2e::Shot;
using e2e::SkipFirstRun;
using e2e::WriteScript;
namespace vm = datagen::visitsmap;

// The only saved game of the run's load window, so that the window's Return loads it.
constexpr const char* LOAD_ONLY_GAME = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\nkey Return\nwait 3000\n";

TEST(GameMessagesRun, AnArtifactInABoxHasItsCaptionAndItsDescriptionOnARightClick) {
  TempDir dir;
  GameRun run(dir);
  SkipFirstRun(dir);
  MapTestFolder::Get();
  auto g = std::make_unique<Game>();
  std::string error;
  ASSERT_TRUE(StartMapGame(*g, "t-visits.y7m", 11, &error)) << error;
  const MapCell& cell = g->map.Cell(vm::ARTIFACT_X, vm::HERO_Y, 0);
  ASSERT_EQ(cell.objectClass, 5);
  ASSERT_GE(cell.subtype, 0);
  ASSERT_LT(cell.subtype, NUM_ARTIFACTS);
  const ArtifactTraits& artifact = artifactTraits[static_cast<size_t>(cell.subtype)];
  ASSERT_FALSE(artifact.name.empty());
  ASSERT_FALSE(artifact.description.empty());
  platform::SetGameDirectory(dir.path());
  ASSERT_TRUE(g->SaveGame("pack.GM1", false, true, true, false));
  MapTestFolder::Get();
  game = nullptr;

  // Three steps east bring the hero onto the pack; its box stands in the middle of the screen
  // with the artifact's picture in the column of its centre. Right-clicks down that column
  // find the picture; the box's OK closes it.
  std::string script = std::string(LOAD_ONLY_GAME) + "key Right\nwait 600\nkey Right\nwait 1500\nkey Right\nwait 1500\n";
  for (int y = 200; y <= 400; y += 8) script += "rclick 400 " + std::to_string(y) + "\nwait 200\n";
  script += "key Return\nwait 1000\n";
  ASSERT_EQ(run.Run({"--script", WriteScript(dir, script)}), 0) << run.Stderr();
  const std::string err = run.Stderr();
  const size_t box = err.find("tarnholt: message: A traveller's pack lies open by the road.\n");
  ASSERT_NE(box, std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: caption: " + artifact.name + "\n", box), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: message: " + artifact.description + "\n", box), std::string::npos) << err;
}

// The castle with its stables and the visiting hero, and a turn of one minute.
void WriteStablesGame(const TempDir& dir, const std::string& name) {
  ASSERT_TRUE(e2e::AddTownsSavedGame(dir));
  std::unique_ptr<Game> g = e2e::LoadSaved(dir, "t-towns.GM1");
  ASSERT_TRUE(g);
  std::filesystem::remove(dir.path() + "/GAMES/t-towns.GM1");
  Town* castle = nullptr;
  for (Town& t : g->towns)
    if (t.townOwner == 0 && t.townType == 0 && t.visitingHero >= 0) castle = &t;
  ASSERT_TRUE(castle);
  constexpr int STABLES = 21;
  castle->built |= uint64_t{1} << STABLES;
  castle->builtOrImplied |= uint64_t{1} << STABLES;
  g->setup.frontEndSetting = 0;  // one minute
  MapTestFolder::Get();
  Game* shared = game;
  game = g.get();
  platform::SetGameDirectory(dir.path());
  const bool saved = g->SaveGame(name, false, true, true, false);
  MapTestFolder::Get();
  game = shared;
  ASSERT_TRUE(saved);
}

TEST(GameMessagesRun, ATownBonusIsToldAndTheTurnTimerClosesTheRecruitmentAndTheTown) {
  TempDir dir;
  GameRun run(dir);
  SkipFirstRun(dir);
  WriteStablesGame(dir, "stables.GM1");
  const std::string shot = dir.path() + "/";
  const std::string dwelling = BuildingPoint(0, 30, {11, 7, 5, 16, 14, 0, 6, 30, 31, 23, 21});
  // The town opens with the stables' box, which OK closes; the first dwelling's recruitment
  // opens and stays open past the end of the minute.
  const std::string script = std::string(LOAD_ONLY_GAME) + e2e::ENTER_FIRST_TOWN + "shot " + shot +
                             "bonus.bmp\nkey Return\nwait 1000\nawait screen town 10000\nshot " + shot +
                             "town.bmp\nmove " + dwelling + "\nwait 300\nclick " + dwelling + "\nwait 1500\nshot " +
                             shot + "recruit.bmp\nwait 70000\nawait screen adventure 20000\nwait 1000\nshot " + shot +
                             "after.bmp\n";
  ASSERT_EQ(run.Run({"--script", WriteScript(dir, script)}), 0) << run.Stderr();
  const std::string err = run.Stderr();
  EXPECT_EQ(Count(err, "tarnholt: message: The stables rest the horses: the hero travels further until the end of "
                       "the week.\n"),
            1u)
      << err;
  EXPECT_NE(err.find("script: screen town"), std::string::npos) << err;
  EXPECT_NE(err.find("script: screen adventure"), std::string::npos) << err;
  EXPECT_EQ(err.find("gave up"), std::string::npos) << err;

  const Shot town(shot + "town.bmp"), recruit(shot + "recruit.bmp"), after(shot + "after.bmp");
  ASSERT_TRUE(town.Valid() && recruit.Valid() && after.Valid());
  // The recruitment stood over the town; afterwards neither is left.
  EXPECT_GT(recruit.Differences(town, 160, 20, 460, 380), 460 * 380 / 2);
  EXPECT_GT(after.Differences(recruit, 160, 20, 460, 380), 460 * 380 / 2);
  EXPECT_GT(after.Differences(town, 0, 0, 800, 600), 800 * 600 / 2);
}

}  // namespace
