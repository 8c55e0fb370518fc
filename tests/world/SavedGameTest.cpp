// Saved games: the same game saves to the same bytes after a load, a damaged or cut file is
// refused without touching the running game, the load list reads only the header, names
// stay in their folder, and a failed save keeps the previous file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "SampleGame.h"
#include "SampleGameFixture.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/SavedGame.h"
#include "world/TurnScreen.h"

namespace {

std::vector<uint8_t> Saved(Game& g) {
  BinaryWriter w;
  EXPECT_EQ(g.WriteSavedGame(w), 0);
  return w.Take();
}

// "same", or where two byte strings first differ (shorter than gtest's dump of both).
std::string Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + ": " + std::to_string(a[i]) + " " + std::to_string(b[i]);
  return a.size() == b.size() ? "same" : "sizes " + std::to_string(a.size()) + ", " + std::to_string(b.size());
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

// A game ready to load into: who plays each colour comes from the front end, not the file.
std::unique_ptr<Game> LoadingGame() {
  auto g = std::make_unique<Game>();
  g->players[0].isHuman = g->players[0].isLocal = 1;
  return g;
}

// Counts the computer players' studies of a new map.
struct CountingComputer : ComputerPlayer {
  void AnalyseMap() override { ++analyses; }
  int analyses = 0;
};

std::unique_ptr<LoggedAction> LoggedStep(int hero, uint32_t to) {
  auto e = std::make_unique<HeroStepAction>();
  e->hero = hero;
  e->from = mappoint::Pack(1, 1, 0);
  e->to = to;
  return e;
}

class SavedGameTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    computerPlayer = &computer;
  }
  void TearDown() override {
    computerPlayer = nullptr;
    SampleGameTest::TearDown();
  }
  CountingComputer computer;
  std::string GamesPath(const std::string& name) { return dir.path() + "/GAMES/" + name; }
};

TEST_F(SavedGameTest, SaveLoadSaveGivesTheSameBytes) {
  std::vector<uint8_t> first = Saved(*g);
  ASSERT_GT(first.size(), SAVE_HEADER_SIZE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.data())), "Y7SVG");

  auto loaded = LoadingGame();
  std::string error;
  ASSERT_TRUE(loaded->LoadGameFromBytes(first, &error)) << error;
  EXPECT_EQ(Compare(Saved(*loaded), first), "same");

  // What the file does not hold is rebuilt: player 2's shipyard is in its list again, the
  // cells around the wandering monster are marked guarded, and the computer players have
  // studied the map.
  EXPECT_EQ(computer.analyses, 1);
  ASSERT_EQ(loaded->players[2].flaggedObjects.size(), 1u);
  EXPECT_EQ(loaded->players[2].flaggedObjects[0], mappoint::Pack(SAMPLE_SHIPYARD_X, SAMPLE_SHIPYARD_Y, 0));
  EXPECT_TRUE(loaded->map.Visibility(SAMPLE_MONSTER_X + 1, SAMPLE_MONSTER_Y - 1, 0) & 0x100);
  EXPECT_FALSE(loaded->map.Visibility(SAMPLE_MONSTER_X + 2, SAMPLE_MONSTER_Y, 0) & 0x100);
  // The objects' data words are not saved; the cells keep theirs.
  EXPECT_EQ(loaded->map.objects[0].data, -1);
  EXPECT_EQ(loaded->map.Cell(8, 8, 0).data, 1);
  EXPECT_EQ(currentPlayer, &loaded->players[0]);

  // The visibility words are written low byte first, as the map file's words are: a word
  // changed from 0 to 0x0601 changes two adjacent bytes, 0x01 then 0x06, and reads back whole.
  ASSERT_EQ(g->map.Visibility(10, 10, 1), 0);
  g->map.Visibility(10, 10, 1) = 0x0601;
  std::vector<uint8_t> changed = Saved(*g);
  ASSERT_EQ(changed.size(), first.size());
  std::vector<size_t> at;
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] != changed[i]) at.push_back(i);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[1], at[0] + 1);
  EXPECT_EQ(changed[at[0]], 0x01);
  EXPECT_EQ(changed[at[1]], 0x06);
  auto visible = LoadingGame();
  ASSERT_TRUE(visible->LoadGameFromBytes(changed, &error)) << error;
  EXPECT_EQ(visible->map.Visibility(10, 10, 1), 0x0601);

  // Through files: compressed and stored saves both come back to the same bytes.
  for (bool compress : {true, false}) {
    SCOPED_TRACE(compress);
    ASSERT_TRUE(g->SaveGame("Day 2", true, true, compress, false));  // one human: ".GM1"
    std::vector<uint8_t> file1 = FileBytes(GamesPath("Day 2.GM1"));
    auto again = LoadingGame();
    ASSERT_TRUE(again->LoadGame("day 2.gm1", false, &error)) << error;  // found without regard to case
    // The player set-up gives the loaded game its humans back from the saved flags.
    for (int i = 0; i < MAX_PLAYERS; ++i) again->players[i].isHuman = savedGameHumanFlags[i] != 0;
    ASSERT_TRUE(again->SaveGame("Day 2", true, true, compress, false));
    EXPECT_EQ(Compare(FileBytes(GamesPath("Day 2.GM1")), file1), "same");
  }
  EXPECT_TRUE(screen.shown.empty());
}

// The log travels with the game: a step, a boat taken and a reveal come back the same, and
// the turn start of their player drops them.
TEST_F(SavedGameTest, TheActionLogTravelsWithTheGame) {
  g->actionLog.Append(LoggedStep(SAMPLE_HERO_OF_PLAYER_1, mappoint::Pack(2, 3, 1)));
  auto boat = std::make_unique<BoatRemovedAction>();
  boat->player = 1;
  g->actionLog.Append(std::move(boat));
  currentPlayerIndex = 2;
  g->RevealCircle(5, 5, 0, 2, 3);
  currentPlayerIndex = 0;
  ASSERT_EQ(g->actionLog.Size(), 3u);
  std::vector<uint8_t> first = Saved(*g);

  auto loaded = LoadingGame();
  std::string error;
  ASSERT_TRUE(loaded->LoadGameFromBytes(first, &error)) << error;
  ASSERT_EQ(loaded->actionLog.Size(), 3u);
  EXPECT_EQ(loaded->actionLog.Entries()[1]->player, 1);
  EXPECT_EQ(loaded->actionLog.Entries()[2]->GetType(), ActionKind::FogReveal);
  EXPECT_TRUE(loaded->actionLog.HasOtherPlayers(0));
  EXPECT_EQ(Compare(Saved(*loaded), first), "same");

  // A game whose log is empty reads as it always did: a zero count.
  g->actionLog.Clear();
  std::vector<uint8_t> empty = Saved(*g);
  ASSERT_EQ(std::vector<uint8_t>(empty.end() - 4, empty.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
  ASSERT_TRUE(loaded->LoadGameFromBytes(empty, &error)) << error;
  EXPECT_EQ(loaded->actionLog.Size(), 0u);
}

TEST_F(SavedGameTest, DamagedGamesAreRefusedAndChangeNothing) {
  ASSERT_TRUE(g->SaveGame("Good", false, true, true, false));
  std::vector<uint8_t> good = Saved(*g);
  struct Case {
    const char* what;
    std::function<void(Game&)> change;                 // a game the writer accepts, the reader refuses
    std::function<void(std::vector<uint8_t>&)> damage;  // or damaged bytes
  };
  auto cut = [](size_t keep) { return [keep](std::vector<uint8_t>& b) { b.resize(std::min(keep, b.size())); }; };
  const Case cases[] = {
      {"empty", nullptr, cut(0)},
      {"cut in the header", nullptr, cut(30)},
      {"cut after the header", nullptr, cut(SAVE_HEADER_SIZE)},
      {"cut in the map", nullptr, cut(good.size() / 3)},
      {"cut in the heroes", nullptr, cut(good.size() * 4 / 5)},
      {"cut before the action log", nullptr, cut(good.size() - 4)},
      {"one byte short", nullptr, cut(good.size() - 1)},
      {"bytes after the end", nullptr, [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"version 2", nullptr, [](std::vector<uint8_t>& b) { b[8] = 2; }},
      {"cell names a missing object", [](Game& x) { x.map.Cell(0, 0, 0).objectIndex = 999; }, nullptr},
      {"drawn object missing", [](Game& x) { x.map.Cell(0, 1, 0).drawEntries.push_back({500, 0, 0}); }, nullptr},
      {"object template missing", [](Game& x) { x.map.objects[0].templateIndex = 300; }, nullptr},
      {"hero cell names hero 200", [](Game& x) { x.map.Cell(4, 5, 0).data = 200; }, nullptr},
      {"sign cell past the list", [](Game& x) { x.map.Cell(2, 6, 0).data = 3; }, nullptr},
      {"player town past the list", [](Game& x) { x.players[1].townIds[0] = 9; }, nullptr},
      {"hero pool state 70", [](Game& x) { x.heroPool[3] = 70; }, nullptr},
      {"tavern hero 128", [](Game& x) { x.tavernHeroes[1] = 128; }, nullptr},
      {"day 8", [](Game& x) { x.day = 8; }, nullptr},
      {"town event for town 5", [](Game& x) { x.map.townEvents[0].townIndex = 5; }, nullptr},
      {"teleporter off the map", [](Game& x) { x.teleporterLists[2] = {static_cast<int32_t>(mappoint::Pack(40, 1, 0))}; }, nullptr},
      {"gate linked past the gates", [](Game& x) {
         x.teleporterLists[7] = {static_cast<int32_t>(mappoint::Pack(1, 1, 0))};
         x.teleporterLists[8] = {3};
       }, nullptr},
      // Values the rules index their tables with, or add to, checked against the record's limits.
      {"secondary skill level 4", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_0].skillLevel[8] = 4; }, nullptr},
      {"skill slot 9", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_0].skillSlot[2] = 9; }, nullptr},
      {"flying at level 7", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_1].flyLevel = 7; }, nullptr},
      {"hero level 300", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_1].heroLevel = 300; }, nullptr},
      {"hero army creature 200", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_0].army.types[6] = 200; }, nullptr},
      {"negative stack", [](Game& x) { x.heroes[SAMPLE_HERO_OF_PLAYER_0].army.AddCreatures(3, -9, 6); }, nullptr},
      {"negative gold", [](Game& x) { x.players[1].resources[6] = -1; }, nullptr},
      {"extra growth at the limit", [](Game& x) { x.towns[0].extraGrowth[2] = std::numeric_limits<int32_t>::max(); }, nullptr},
      {"negative creatures on offer", [](Game& x) { x.towns[0].available[1] = -4; }, nullptr},
      {"merchant artifact 127", [](Game& x) { x.merchantStocks[0][3] = 127; }, nullptr},
      {"current player 9", [](Game&) { currentPlayerIndex = 9; }, nullptr},
      {"logged step of hero 200", [](Game& x) { x.actionLog.Append(LoggedStep(200, mappoint::Pack(1, 1, 0))); }, nullptr},
      {"logged step off the map", [](Game& x) { x.actionLog.Append(LoggedStep(3, mappoint::Pack(1, 40, 0))); }, nullptr},
      {"logged boat past the list", [](Game& x) {
         auto e = std::make_unique<BoatRemovedAction>();
         e->boat = static_cast<uint8_t>(x.boats.size());
         x.actionLog.Append(std::move(e));
       }, nullptr},
      {"logged mine past the list", [](Game& x) {
         auto e = std::make_unique<MineOwnerAction>();
         e->index = static_cast<int32_t>(x.mines.size());
         x.actionLog.Append(std::move(e));
       }, nullptr},
      {"logged type 12", nullptr, [](std::vector<uint8_t>& b) {
         b.resize(b.size() - 4);
         for (uint8_t v : {1, 0, 0, 0, 12, 0, 0}) b.push_back(v);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.change) {
      auto bad = std::make_unique<Game>();
      BuildSampleGame(*bad);
      c.change(*bad);
      bytes = Saved(*bad);
      currentPlayerIndex = 0;
    }
    if (c.damage) c.damage(bytes);
    uint32_t randomState = SharedRandomState();
    std::string error;
    EXPECT_FALSE(g->LoadGameFromBytes(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Compare(Saved(*g), good), "same");
    EXPECT_EQ(SharedRandomState(), randomState);
  }
  EXPECT_EQ(computer.analyses, 0) << "a refused game gives the computer players nothing new";

  // Damaged compression and a missing file are refused the same way.
  std::vector<uint8_t> file = FileBytes(GamesPath("Good"));
  file[file.size() / 2] ^= 0x55;
  ASSERT_TRUE(platform::WriteFileAtomically(GamesPath("Bad"), file.data(), file.size()));
  for (const char* name : {"Bad", "Missing", "../Good"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(g->LoadGame(name, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Compare(Saved(*g), good), "same");
  }
}

// A saved game that inflates to more than any game of the largest map can be: its trailer says
// so and it is refused before anything is inflated; a trailer that understates the size stops
// the inflating there. The running game stays as it was.
TEST_F(SavedGameTest, ACompressionBombIsRefusedBeforeItIsInflated) {
  std::vector<uint8_t> good = Saved(*g);
  std::vector<uint8_t> zeros(1 << 20, 0);
  ASSERT_TRUE(platform::MakeDirectories(dir.path() + "/GAMES"));
  const struct {
    const char* what;
    uint64_t stated;
    const char* reason;
  } bombs[] = {
      {"states more than the largest game", MAX_SAVED_GAME_BYTES + 1, "more than the"},
      {"states 4 GB", 0xFFFFFFFFu, "states it inflates to 4294967295 bytes"},
      {"understates its size", 4096, "more than the 4096 bytes it states"},
  };
  for (const auto& b : bombs) {
    SCOPED_TRACE(b.what);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(GzipCompress(zeros, 9, packed));
    for (int i = 0; i < 4; ++i) packed[packed.size() - 4 + i] = static_cast<uint8_t>(b.stated >> (8 * i));
    ASSERT_TRUE(platform::WriteFileAtomically(GamesPath("Bomb"), packed.data(), packed.size()));
    std::string error;
    EXPECT_FALSE(g->LoadGame("Bomb", false, &error));
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    EXPECT_EQ(Compare(Saved(*g), good), "same");
  }
}

// Amounts at the integer limit are accepted, and the sums made of them stop there: a new day's
// income, a stack joined to a full one and the army's total and value.
TEST_F(SavedGameTest, AmountsAtTheLimitSaturate) {
  constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
  g->players[0].resources.fill(MOST - 1);
  Army& army = g->heroes[SAMPLE_HERO_OF_PLAYER_0].army;
  army.Clear();
  army.AddCreatures(3, MOST - 2, 0);
  army.AddCreatures(4, MOST, 1);
  auto loaded = LoadingGame();
  std::string error;
  ASSERT_TRUE(loaded->LoadGameFromBytes(Saved(*g), &error)) << error;
  Army& back = loaded->heroes[SAMPLE_HERO_OF_PLAYER_0].army;
  EXPECT_EQ(back.GetTotalCount(), MOST);
  EXPECT_EQ(back.GetTotalValue(), MOST);
  ASSERT_TRUE(back.AddCreatures(3, 100, -1));
  EXPECT_EQ(back.counts[0], MOST);
  Army other;
  other.AddCreatures(4, MOST, 0);
  ASSERT_TRUE(back.MergeFrom(other));
  EXPECT_EQ(back.counts[1], MOST);
  EXPECT_EQ(loaded->players[0].resources, g->players[0].resources);
  // The running game's own sums.
  for (int k = 0; k < NUM_RESOURCES; ++k) {
    g->heroes[SAMPLE_HERO_OF_PLAYER_0].AddOwnerResource(k, 1000);
    EXPECT_EQ(g->players[0].resources[k], MOST) << k;
  }
  g->players[0].resources[6] = MOST - 1;
  g->UpdatePlayerIncome();
  ASSERT_GT(g->players[0].income[6], 0);
  g->NewDay();
  EXPECT_EQ(g->players[0].resources[6], MOST);
}

TEST_F(SavedGameTest, HeaderOnlyReadLeavesTheGameAlone) {
  g->playerDefeated[2] = 1;
  ASSERT_TRUE(g->SaveGame("Listed", false, true, true, false));
  auto running = std::make_unique<Game>();
  BuildSampleGame(*running);
  running->setup.difficulty = 3;
  std::strcpy(running->setup.mapFileName.data(), "Listed");
  std::vector<uint8_t> before = Saved(*running);

  SavedGameHeader header;
  ASSERT_EQ(running->ReadSaveHeader(header), 0);
  EXPECT_EQ(header.scenarioHeader.name, "Sample");
  EXPECT_EQ(header.setup.difficulty, 1);
  EXPECT_EQ(header.playerDefeated[2], 1);
  EXPECT_EQ(header.humanFlags, (std::array<int32_t, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(header.currentPlayer, 0);
  EXPECT_FALSE(header.campaign);
  EXPECT_EQ(Saved(*running), before);

  std::strcpy(running->setup.mapFileName.data(), "../Listed");
  EXPECT_EQ(running->ReadSaveHeader(header), -1);
}

TEST_F(SavedGameTest, FileNamesAndCampaignMagic) {
  EXPECT_EQ(SavedGameFileName("Day 3.GM4", true, ".GM2"), "Day 3.GM2");
  EXPECT_EQ(SavedGameFileName("Day 3.GM4", true, ".CGM"), "Day 3.CGM");
  EXPECT_EQ(SavedGameFileName("Day 3.GM4", false, ".GM2"), "Day 3.GM4");
  // The extension counts the human players still in the game; a campaign has its own.
  for (Player& p : g->players) p.isHuman = 0;
  g->players[0].isHuman = g->players[1].isHuman = g->players[2].isHuman = 1;
  g->playerDefeated[2] = 1;
  EXPECT_EQ(g->SavedGameExtension(), ".GM2");
  campaignGameFlag = true;
  EXPECT_EQ(g->SavedGameExtension(), ".CGM");
  campaignGameFlag = false;
  EXPECT_EQ(SavedGamePath("a/b", false), "");
  EXPECT_EQ(SavedGamePath("..", false), "");

  // A name that would leave the folder is refused with the save failure message.
  EXPECT_FALSE(g->SaveGame("../escape", false, true, true, false));
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].textId, TEXT_SAVE_FAILED);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/escape"));

  // A campaign game is written with the campaign magic and its progress block; a file with
  // the campaign magic but no campaign flag loads as an ordinary game.
  campaignGameFlag = true;
  g->campaignState[1000] = 42;
  std::vector<uint8_t> bytes = Saved(*g);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Y7SVC");
  campaignGameFlag = false;
  std::vector<uint8_t> plain = Saved(*g);
  auto loaded = LoadingGame();
  ASSERT_TRUE(loaded->LoadGameFromBytes(bytes));
  EXPECT_TRUE(campaignGameFlag);
  EXPECT_EQ(loaded->campaignState[1000], 42);
  std::memcpy(plain.data(), "Y7SVC", 5);
  ASSERT_TRUE(loaded->LoadGameFromBytes(plain));
  EXPECT_FALSE(campaignGameFlag);
}

TEST_F(SavedGameTest, FailedSaveKeepsThePreviousFile) {
  ASSERT_TRUE(g->SaveGame("Keep", false, true, true, false));
  std::vector<uint8_t> previous = FileBytes(GamesPath("Keep"));
  // 300 signs cannot be counted in the sign section's byte: the save fails, nothing is cut.
  g->signs.resize(300);
  EXPECT_FALSE(g->SaveGame("Keep", false, true, true, false));
  EXPECT_EQ(FileBytes(GamesPath("Keep")), previous);
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(screen.shown[0].textId, TEXT_SAVE_FAILED);
  // The last save name follows the player's saves, but not the autosave's.
  EXPECT_STREQ(g->lastSaveName.data(), "Keep");
}

}  // namespace

namespace {

// A saved game that cannot be used is named with why: missing, not a saved game, damaged, too
// large; a save that cannot be written says whether the folder may not be written.
TEST_F(SavedGameTest, APlayerIsToldWhichFileFailedAndWhy) {
  std::vector<std::string> lines(716);
  lines[TEXT_SAVE_FAILED] = "Unable to save the game as %s.";
  lines[11] = "Unable to read or write the file %s.";
  const char* reasons[] = {"DAMAGED", "TOO LARGE", "NOT A GAME", "NO PERMISSION", "DISK FULL", "MISSING"};
  for (int i = 0; i < 6; ++i) lines[static_cast<size_t>(710 + i)] = reasons[i];
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  const char* const* savedTexts = generalText;
  const int savedCount = generalTextCount;
  generalText = texts.data();
  generalTextCount = static_cast<int>(texts.size());

  ASSERT_TRUE(g->SaveGame("Good", false, true, true, false));
  std::vector<uint8_t> damaged = FileBytes(GamesPath("Good"));
  damaged[damaged.size() / 2] ^= 0x55;
  ASSERT_TRUE(platform::WriteFileAtomically(GamesPath("Damaged"), damaged.data(), damaged.size()));
  const std::string text = "not a game at all";
  ASSERT_TRUE(platform::WriteFileAtomically(GamesPath("Text"), text.data(), text.size()));
  const struct {
    const char* name;
    platform::FileProblem problem;
  } loads[] = {
      {"Missing", platform::FileProblem::MISSING},
      {"Text", platform::FileProblem::NOT_OURS},
      {"Damaged", platform::FileProblem::DAMAGED},
  };
  for (const auto& l : loads) {
    platform::FileProblem problem = platform::FileProblem::NONE;
    EXPECT_FALSE(g->LoadGame(l.name, false, nullptr, &problem)) << l.name;
    EXPECT_EQ(problem, l.problem) << l.name;
  }
  EXPECT_EQ(SavedGameProblemText(11, "Damaged", platform::FileProblem::DAMAGED),
            "Unable to read or write the file Damaged.\n\nDAMAGED");

  // A folder that may not be written (skipped when the tests run with the right to write anyway).
  std::filesystem::permissions(dir.path() + "/GAMES", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  if (::access((dir.path() + "/GAMES").c_str(), W_OK) != 0) {
    screen.shown.clear();
    EXPECT_FALSE(g->SaveGame("Blocked", false, true, true, false));
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0].text, "Unable to save the game as Blocked.\n\nNO PERMISSION");
  }
  std::filesystem::permissions(dir.path() + "/GAMES", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  generalText = savedTexts;
  generalTextCount = savedCount;
}

}  // namespace
