// Campaigns as a player meets them. With --campaign 1 the campaign window opens in selection
// mode after the logos; its regions blink, a bonus is chosen and Begin plays the scenario's
// clip and narration, which a key ends; the scenario starts from its map. Saved, the game is a
// campaign save (".CGM") holding the campaign and the bonus; I shows the window again in view
// mode, over the map, and Cancel returns to it. Every campaign's first scenario, begun so, is
// played for a few days: the computer players take their turns on its land and the days pass.
#include <filesystem>
#include <ostream>

#include "GameRun.h"
#include "SavedGames.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "world/CampaignState.h"
#include "world/SavedGame.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

constexpr const char* FIRST_BONUS = "549 487";  // the picture of bonus 0 (panel of three)
constexpr int BONUS_FRAME_X = 519, BONUS_FRAME_Y = 454;

TEST(CampaignRun, TheWindowChoosesABonusAndBeginsTheFirstScenario) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  std::filesystem::create_directories(dir.path() + "/MAPS");
  std::filesystem::create_directories(dir.path() + "/GAMES");
  const std::string shot = dir.path() + "/";
  std::string erase;
  for (int i = 0; i < 12; ++i) erase += "key Backspace\n";
  // The second Escape ends the studio's logo, or falls into the blink when it is already over.
  std::string script = "wait 10\nkey Escape\nwait 300\nkey Escape\nwait 1500\nshot " + shot + "window.bmp\n";
  script += std::string("click ") + FIRST_BONUS + "\nwait 300\nshot " + shot + "bonus.bmp\n";
  script += "key Return\nwait 700\nshot " + shot + "narration.bmp\nkey Escape\nwait 4000\n";
  script += "shot " + shot + "scenario.bmp\n";
  script += "key s\nwait 1000\n" + erase + "text Embers\nkey Return\nwait 1000\nkey Return\nwait 500\n";
  script += "key i\nwait 1500\nshot " + shot + "view.bmp\nkey Escape\nwait 1000\nshot " + shot + "back.bmp\n";
  ASSERT_EQ(game.Run({"--campaign", "1", "--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: game started on campaign.tmp\n"), std::string::npos) << err;

  const Shot window(shot + "window.bmp"), bonus(shot + "bonus.bmp"), narration(shot + "narration.bmp"),
      scenario(shot + "scenario.bmp"), view(shot + "view.bmp"), back(shot + "back.bmp");
  ASSERT_TRUE(window.Valid() && bonus.Valid() && narration.Valid() && scenario.Valid() && view.Valid() && back.Valid());
  // The chosen bonus gets its frame; the briefing's texts stay as they were.
  EXPECT_GT(window.Differences(bonus, BONUS_FRAME_X, BONUS_FRAME_Y, 60, 66), 60);
  EXPECT_EQ(window.Differences(bonus, 456, 0, 344, 400), 0);
  // The narration's screen is black but for the clip and the band; the map replaces it.
  EXPECT_GT(window.Differences(narration, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_GT(narration.Differences(scenario, 0, 0, 800, 600), 800 * 600 / 4);
  // View mode shows the window over the map; Cancel brings the map back.
  EXPECT_GT(scenario.Differences(view, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_LT(scenario.Differences(back, 0, 0, 800, 600), 800 * 600 / 20);

  // The save is a campaign save of campaign 1, scenario 0, with bonus 0, and the file's name.
  const std::string save = dir.path() + "/GAMES/Embers.CGM";
  ASSERT_TRUE(std::filesystem::exists(save)) << err;
  SavedGameHeader header;
  std::string error;
  ASSERT_TRUE(ReadGzipFileHeader(save, MAX_SAVED_GAME_FILE, MAX_SAVED_HEADER_BYTES,
                                 [&header](BinaryReader& r) { return ReadSavedGameHeader(r, header); }, error))
      << error;
  ASSERT_TRUE(header.campaign);
  EXPECT_EQ(campaign::CurrentCampaignOf(header.campaignState), 1);
  EXPECT_EQ(header.campaignState[campaign::SCENARIO_OFFSET], 0);
  const int32_t chosen = static_cast<int32_t>(header.campaignState[campaign::CHOSEN_BONUS_OFFSET] |
                                              header.campaignState[campaign::CHOSEN_BONUS_OFFSET + 1] << 8);
  EXPECT_EQ(chosen, 0);
}

// The generated campaign save from the main menu's load window: I shows the window in view
// mode, V its clip and narration until a key, and Restart (after the question) starts the
// scenario again from the campaign file.
TEST(CampaignRun, ACampaignSaveShowsItsWindowAndRestarts) {
  TempDir dir;
  GameRun game(dir);
  e2e::SkipFirstRun(dir);
  std::filesystem::create_directories(dir.path() + "/MAPS");
  std::filesystem::create_directories(dir.path() + "/GAMES");
  ASSERT_TRUE(e2e::AddGeneratedFile(dir.path(), "GAMES/Highmoor.CGM"));
  const std::string shot = dir.path() + "/";
  std::string script = "wait 10\nkey Escape\nwait 300\nkey l\nwait 1500\npick Highmoor.CGM\nwait 300\nkey Return\nwait 3000\n";
  script += "shot " + shot + "map.bmp\nkey i\nwait 1500\nshot " + shot + "view.bmp\n";
  script += "key v\nwait 700\nshot " + shot + "video.bmp\nkey Escape\nwait 700\nshot " + shot + "after.bmp\n";
  script += "key r\nwait 700\nshot " + shot + "ask.bmp\nkey Return\nwait 4000\nshot " + shot + "restarted.bmp\n";
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  const std::string err = game.Stderr();
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: loaded Highmoor.CGM\n"), std::string::npos) << err;
  // The restart began the scenario again from the campaign's map.
  const size_t restart = err.find("tarnholt: message: Are you sure?");
  ASSERT_NE(restart, std::string::npos) << err;
  EXPECT_NE(err.find("tarnholt: game started on campaign.tmp\n", restart), std::string::npos) << err;
  const Shot map(shot + "map.bmp"), view(shot + "view.bmp"), video(shot + "video.bmp"), after(shot + "after.bmp"),
      ask(shot + "ask.bmp"), restarted(shot + "restarted.bmp");
  ASSERT_TRUE(map.Valid() && view.Valid() && video.Valid() && after.Valid() && ask.Valid() && restarted.Valid());
  EXPECT_GT(map.Differences(view, 0, 0, 800, 600), 800 * 600 / 2);
  EXPECT_GT(view.Differences(video, 0, 0, 800, 600), 800 * 600 / 2);
  // After the narration the window is drawn again as it was.
  EXPECT_LT(view.Differences(after, 0, 0, 800, 600), 800 * 600 / 50);
  EXPECT_GT(after.Differences(ask, 0, 0, 800, 600), 100);
  EXPECT_GT(ask.Differences(restarted, 0, 0, 800, 600), 1000);
}

// Each campaign's first scenario, begun from its window with the first bonus, is played for four
// days: each end of turn hands the computer players their turns, which they play on the
// scenario's land and end by themselves, and the turn comes back. The autosave of the last
// ended turn is the scenario's map (by its name), four days on, with the rival still in play.
struct FirstScenario {
  int campaign;
  const char* mapName;
};

void PrintTo(const FirstScenario& s, std::ostream* os) { *os << "campaign " << s.campaign << " (" << s.mapName << ")"; }

class CampaignDays : public testing::TestWithParam<FirstScenario> {};

// A game folder past the first run with empty MAPS and GAMES; the path to shoot into.
std::string PreparedFolder(const TempDir& dir) {
  e2e::SkipFirstRun(dir);
  std::filesystem::create_directories(dir.path() + "/MAPS");
  std::filesystem::create_directories(dir.path() + "/GAMES");
  return dir.path() + "/";
}

// The saved game in the folder's GAMES whose name (without its extension) is `stem`.
std::string SaveNamed(const TempDir& dir, const std::string& stem) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/GAMES"))
    if (entry.path().stem().string() == stem) return entry.path().filename().string();
  return "";
}

TEST_P(CampaignDays, TheFirstScenarioIsPlayedForDaysWithItsComputerRival) {
  constexpr int kTurns = 4;
  // Ends of turn beyond the days counted: a box at the start of a turn (a week's news, the
  // notice of a town lost to the rival) takes the keys of one end.
  constexpr int kSpareEnds = 2;
  constexpr int kRunLimitMs = 8 * 60 * 1000;  // far more than four turns take under the sanitizers
  const FirstScenario scenario = GetParam();
  TempDir dir;
  GameRun game(dir);
  const std::string shot = PreparedFolder(dir);
  // Past the logos, the first bonus, Begin, and a key that ends the narration.
  std::string script = std::string("wait 10\nkey Escape\nwait 300\nkey Escape\nwait 1500\nclick ") + FIRST_BONUS +
                       "\nwait 300\nkey Return\nwait 700\nkey Escape\n";
  // The rival may hold a colour before the player's, and then plays the first day first.
  script += "await screen adventure 120000\nawait turn 120000 answering\nwait 500\nshot " + shot + "first.bmp\n" +
            e2e::SaveAs("First");
  // A box that waits for the player (a week's news, a visit's report) takes the next keys.
  for (int turn = 0; turn < kTurns + kSpareEnds; ++turn)
    script += "key e\nwait 300\nkey Return\nwait 2000\nawait turn 120000 answering\n";
  script += "wait 500\nshot " + shot + "last.bmp\n";
  const int code = game.RunUnlessStalled({"--campaign", std::to_string(scenario.campaign), "--script", WriteScript(dir, script)},
                                         "script: await turn gave up", kRunLimitMs);
  const std::string err = game.Stderr();
  ASSERT_EQ(code, 0) << err;
  EXPECT_NE(err.find("tarnholt: game started on campaign.tmp\n"), std::string::npos) << err;
  EXPECT_EQ(e2e::Count(err, "script: turn\n"), static_cast<size_t>(kTurns + kSpareEnds + 1)) << err;
  EXPECT_EQ(err.find("ResourceManager"), std::string::npos) << err;
  EXPECT_EQ(err.find("AI player has"), std::string::npos) << err;

  const Shot first(shot + "first.bmp"), last(shot + "last.bmp");
  ASSERT_TRUE(first.Valid() && last.Valid());
  EXPECT_GT(last.Differences(first, 600, 580, 200, 20), 0) << "a later date on the resource bar";

  const std::string firstSave = SaveNamed(dir, "First"), autosave = SaveNamed(dir, "AUTOSAVE");
  ASSERT_FALSE(firstSave.empty() || autosave.empty()) << err;
  const auto before = e2e::LoadSaved(dir, firstSave);
  const auto later = e2e::LoadSaved(dir, autosave);
  ASSERT_TRUE(before && later);
  EXPECT_EQ(later->scenarioHeader.name, scenario.mapName);
  EXPECT_GE(later->DayNumber(), before->DayNumber() + kTurns - 1);
  // The rival's heroes walked its land; the rival still holds a town.
  const int human = campaign::ReadSettings(*later, scenario.campaign, 0).human[0] & 7;
  int walked = 0, rivalTowns = 0;
  for (int id = 0; id < MAX_HEROES; ++id) {
    const Hero& was = before->heroes[static_cast<size_t>(id)];
    const Hero& is = later->heroes[static_cast<size_t>(id)];
    walked += was.owner >= 0 && was.owner != human && is.owner == was.owner &&
              (is.placement.x != was.placement.x || is.placement.y != was.placement.y);
  }
  for (const Town& t : later->towns) rivalTowns += t.townOwner >= 0 && t.townOwner != human;
  EXPECT_GT(walked, 0) << "the computer's heroes walked";
  EXPECT_GT(rivalTowns, 0);
}

INSTANTIATE_TEST_SUITE_P(EachCampaign, CampaignDays,
                         testing::Values(FirstScenario{0, "Riders at the Ford"}, FirstScenario{1, "Smoke on the Hills"},
                                         FirstScenario{2, "Council of Reeds"}, FirstScenario{3, "Frozen Harbour"},
                                         FirstScenario{4, "Debts Called In"}, FirstScenario{5, "The Barrow Fields"},
                                         FirstScenario{6, "The Road Opens"}),
                         [](const testing::TestParamInfo<FirstScenario>& info) {
                           return "Campaign" + std::to_string(info.param.campaign);
                         });

}  // namespace
