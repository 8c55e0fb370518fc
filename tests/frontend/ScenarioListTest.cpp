// The scenario and saved-game lists built from a folder of generated maps and saved games:
// sorting on every column both ways, the size filter, names matched without case, damaged and
// foreign files, preselection of the last name, the save-mode copy of the running game, the
// save-name check and deleting saved games.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameMaps.h"
#include "MapWriter.h"
#include "SampleGame.h"
#include "TempDir.h"
#include "WorldTablesFixture.h"
#include "engine/core/BinaryReader.h"
#include "engine/res/StartupTexts.h"
#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioList.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/MapFile.h"

namespace {

using datagen::MapFileDef;

struct MapSpec {
  const char* file;
  const char* name;
  int size;
  int humans;       // human-capable colours
  int computers;    // computer-only colours
  int victory;      // -1 none
  int loss;         // -1 none
};

// Every column's key differs between the maps, in different orders.
const MapSpec kMaps[] = {
    {"t-small.y7m", "Bravo", 36, 1, 1, 2, -1},
    {"Medium.Y7M", "alpha", 72, 2, 2, -1, 2},
    {"large.y7m", "Delta", 108, 3, 0, 0, 1},
    {"huge.y7m", "charlie", 144, 2, 0, 5, 0},
};

// The human colours come first, then the computer-only ones. All of them are marked as playable by
// a computer, so a "human" colour here is one that either may take.
std::vector<uint8_t> MapBytes(const MapSpec& s, int version = 14) {
  MapFileDef m;
  m.version = version;
  m.flag = 1;
  m.size = s.size;
  m.name = s.name;
  m.description = std::string("About ") + s.name;
  m.FillTiles(2, 20);
  for (int i = 0; i < s.humans + s.computers; ++i) {
    m.players[i].human = i < s.humans ? 1 : 0;
    m.players[i].computer = 1;
    m.players[i].townTypes = 1;
  }
  // The condition is borrowed from the generator's test map for that type; -1 leaves the map's
  // default in place.
  if (s.victory >= 0) m.victory = datagen::MakeVictoryTestMap(s.victory).victory;
  if (s.loss >= 0) m.loss = datagen::MakeLossTestMap(s.loss).loss;
  return datagen::WriteMapFile(m);
}

// Answers the list's questions and records what the window would show.
class RecordingView : public ScenarioListView {
 public:
  void SetMainButtonEnabled(bool enabled) override { mainButton = enabled ? 1 : 0; }
  void SetSaveNameText(const std::string& text) override { saveName = text; }
  void SetSizeIcon(int frame) override { sizeIcon = frame; }
  bool AskYesNo(const std::string&) override {
    ++questions;
    return answer;
  }
  void ShowMessage(const std::string&) override { ++messages; }
  // -1 means that the list has not reported a state yet, which keeps silence apart from an
  // explicit disable.
  int mainButton = -1;
  int sizeIcon = -1;
  std::string saveName;
  bool answer = true;
  int questions = 0;
  int messages = 0;
};

class ScenarioListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    // The game directory is a new temporary folder for each test, so the lists see only the files
    // the test writes.
    platform::SetGameDirectory(dir.path());
    platform::MakeDirectories(dir.path() + "/MAPS");
    platform::MakeDirectories(dir.path() + "/GAMES");
    running = std::make_unique<Game>();
    previousGame = game;
    game = running.get();
    // Selecting an entry overwrites these globals. Fixed values give each test the same start
    // whatever ran before it, and the map name matches none of the generated files, so the first
    // position gets selected.
    lastMapName = "Zev udo Daz.y7m";
    lastSaveName = "NEWGAME.gm1";
    saveExtension = ".GM1";
  }
  // The fixture's members are destroyed after TearDown, so the global pointer must leave `running`
  // here or it would point at a freed game.
  void TearDown() override { game = previousGame; }

  void WriteFile(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically(dir.path() + "/" + folder + "/" + name, bytes.data(), bytes.size()));
  }
  void WriteMaps() {
    for (const MapSpec& s : kMaps) WriteFile("MAPS", s.file, MapBytes(s));
  }
  // A saved game of the sample game under `file`, with the given colours defeated.
  void WriteSave(const std::string& file, const std::string& scenario, std::vector<int> defeated = {}) {
    // The save is made from a separate Game, so the running game is not changed by writing it.
    Game g;
    BuildSampleGame(g);
    g.scenarioHeader.name = scenario;
    for (int c : defeated) g.playerDefeated[c] = 1;
    ASSERT_TRUE(g.SaveGame(file, false, false, true, false));
  }
  std::vector<std::string> Column(const ScenarioList& list, bool files) {
    std::vector<std::string> out;
    // EntryAt goes by position in the sorted and filtered list, which is the order the player
    // sees, and entryCount bounds it.
    for (int p = 0; p < list.entryCount; ++p) out.push_back(files ? list.EntryAt(p)->FileName() : list.EntryAt(p)->name);
    return out;
  }

  TempDir dir;
  std::unique_ptr<Game> running;
  Game* previousGame = nullptr;
  RecordingView view;
};

// Recomputes the sort key independently of the list. For players the playable count decides and
// the human count breaks ties: the 36 and 144 maps both have 2 playable colours and give 21 and
// 22. A column not handled here yields 0 throughout and fails the strict comparison.
int Key(const ScenarioListEntry& e, int column) {
  switch (column) {
    case SORT_BY_SIZE: return e.header.size;
    case SORT_BY_PLAYERS: return e.header.playableCount * 10 + e.header.humanCapableCount;
    case SORT_BY_VICTORY: return e.victory.type;
    case SORT_BY_LOSS: return e.loss.type;
    default: return 0;
  }
}

TEST_F(ScenarioListTest, MapsSortOnEveryColumnBothWays) {
  WriteMaps();
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.BuildList();
  ASSERT_EQ(list.entryCount, 4);
  // Case does not matter in the name order; comparing plain bytes would put "Bravo" and "Delta"
  // before "alpha".
  EXPECT_EQ(Column(list, false), (std::vector<std::string>{"alpha", "Bravo", "charlie", "Delta"}));
  for (int column : {SORT_BY_SIZE, SORT_BY_PLAYERS, SORT_BY_VICTORY, SORT_BY_LOSS}) {
    for (int descending : {0, 1}) {
      // SortList reads the direction from this field, so it has to be set first.
      list.sortDescending = descending;
      list.SortList(column, false, false);
      for (int p = 1; p < list.entryCount; ++p) {
        int before = Key(*list.EntryAt(p - 1), column), after = Key(*list.EntryAt(p), column);
        // The comparison is strict because no two maps share a key; it also catches an entry
        // listed twice.
        EXPECT_TRUE(descending ? before > after : before < after) << "column " << column << " position " << p;
      }
    }
  }
  list.sortDescending = 1;
  list.SortList(SORT_BY_NAME, false, false);
  EXPECT_EQ(Column(list, false), (std::vector<std::string>{"Delta", "charlie", "Bravo", "alpha"}));
}

TEST_F(ScenarioListTest, SortButtonsMapToColumnsAndTheSameButtonTurnsTheOrderRound) {
  WriteMaps();
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.BuildList();
  // The button number is not the column constant: button 0 sorts by players and button 1 by size.
  list.SortByButton(1);  // size
  EXPECT_EQ(list.sortColumn, SORT_BY_SIZE);
  EXPECT_EQ(list.sortDescending, 0);
  EXPECT_EQ(list.EntryAt(0)->header.size, 36);
  list.SortByButton(1);
  EXPECT_EQ(list.sortDescending, 1);
  EXPECT_EQ(list.EntryAt(0)->header.size, 144);
  // Sorting by button selects the first position of the new order, and so the remembered map name
  // changes as well.
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(lastMapName, "huge.y7m");
  list.SortByButton(0);  // players: a new column starts ascending
  EXPECT_EQ(list.sortColumn, SORT_BY_PLAYERS);
  EXPECT_EQ(list.sortDescending, 0);
}

TEST_F(ScenarioListTest, SizeFilterKeepsOnlyThatSizeAndAnEmptyFilterSelectsNothing) {
  WriteMaps();
  WriteFile("MAPS", "second-medium.y7m", MapBytes({"", "echo", 72, 1, 0, -1, -1}));
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.SetView(&view);
  list.BuildList();
  list.FilterBySize(72);
  ASSERT_EQ(list.entryCount, 2);
  for (int p = 0; p < list.entryCount; ++p) EXPECT_EQ(list.EntryAt(p)->header.size, 72);
  EXPECT_EQ(view.sizeIcon, 1);
  // Filtering also selects an entry, and that copies its header into the running game.
  EXPECT_EQ(running->scenarioHeader.size, 72);

  // No map of this size: the list is empty and the main button keeps its state.
  ASSERT_TRUE(std::filesystem::remove(dir.path() + "/MAPS/t-small.y7m"));
  list.BuildList();
  // Set to 1 by hand so that any report from the filter call would show; an empty result must send
  // none.
  view.mainButton = 1;
  list.FilterBySize(36);
  EXPECT_EQ(list.entryCount, 0);
  EXPECT_EQ(list.SelectedEntry(), nullptr);
  EXPECT_EQ(view.mainButton, 1);
  EXPECT_EQ(view.sizeIcon, 0);
  list.FilterBySize(0);
  // Size 0 lifts the filter: four original maps, less the removed one, plus the second 72 map.
  EXPECT_EQ(list.entryCount, 4);
}

TEST_F(ScenarioListTest, DamagedFilesAreSkippedAndForeignVersionsListedButNotStartable) {
  WriteMaps();
  std::vector<uint8_t> good = MapBytes(kMaps[0]);
  WriteFile("MAPS", "cut.y7m", std::vector<uint8_t>(good.begin(), good.begin() + 30));
  WriteFile("MAPS", "noise.y7m", std::vector<uint8_t>(300, 0x5A));
  WriteFile("MAPS", "empty.y7m", {});
  // The content is a good map, so only the extension can keep this file out of the list.
  WriteFile("MAPS", "notes.txt", good);
  WriteFile("MAPS", "old.y7m", MapBytes({"", "Old", 36, 1, 0, -1, -1}, 13));
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.SetView(&view);
  list.BuildList();
  // The cut, empty, unrelated and not compressed files are left out (a map is one gzip
  // stream, as a saved game is); the old version is listed but cannot be started.
  ASSERT_EQ(list.entryCount, 5);
  int unusable = 0;
  for (int p = 0; p < list.entryCount; ++p) {
    const ScenarioListEntry& e = *list.EntryAt(p);
    EXPECT_NE(e.FileName(), "cut.y7m");
    EXPECT_NE(e.FileName(), "empty.y7m");
    EXPECT_NE(e.FileName(), "noise.y7m");
    // Each selection reports the state of the main button, which is how the view learns whether
    // this entry can be started.
    list.SelectEntry(p, false);
    if (e.header.version == 14) {
      EXPECT_EQ(view.mainButton, 1) << e.FileName();
      continue;
    }
    ++unusable;
    EXPECT_EQ(e.victory.type, -1);
    EXPECT_EQ(e.loss.type, -1);
    EXPECT_EQ(view.mainButton, 0) << e.FileName();
  }
  EXPECT_EQ(unusable, 1);
}

TEST_F(ScenarioListTest, TheLastNameIsPreselectedWithoutRegardToCase) {
  WriteMaps();
  lastMapName = "LARGE.Y7M";
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.BuildList();
  ASSERT_NE(list.SelectedEntry(), nullptr);
  EXPECT_EQ(list.SelectedEntry()->FileName(), "large.y7m");
  EXPECT_EQ(running->scenarioHeader.name, "Delta");
  // The running game takes the name as the file spells it, not the upper-case form that was
  // remembered.
  EXPECT_EQ(std::string(running->setup.mapFileName.data()), "large.y7m");

  // An unknown name selects the first position.
  lastMapName = "gone.y7m";
  list.BuildList();
  EXPECT_EQ(list.selected, 0);
  // First position means first in name order: "alpha" leads, and its file is Medium.Y7M. The
  // unknown name is replaced by it.
  EXPECT_EQ(lastMapName, "Medium.Y7M");
}

TEST_F(ScenarioListTest, TheGeneratedMapsAreAllListedAsStartable) {
  auto maps = datagen::MakeGameMaps();
  for (const auto& [name, bytes] : maps) WriteFile("MAPS", name, bytes);
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.SetView(&view);
  list.BuildList();
  // Equal counts mean that no generated map was rejected while its header was read.
  ASSERT_EQ(list.entryCount, static_cast<int>(maps.size()));
  for (int p = 0; p < list.entryCount; ++p) {
    list.SelectEntry(p, false);
    EXPECT_EQ(view.mainButton, 1) << list.EntryAt(p)->FileName();
  }
}

// The generator's maps have descriptions and their header flag says so: the new-game list shows
// each map's own text, and the load list shows it for a game saved from one (a clear flag would
// put "no description" in its place in both).
TEST_F(ScenarioListTest, TheGeneratedMapsAndGamesSavedFromThemShowTheirDescriptions) {
  auto maps = datagen::MakeGameMaps();
  for (const auto& [name, bytes] : maps) WriteFile("MAPS", name, bytes);
  const char* noDescription = GeneralText(TEXT_NO_DESCRIPTION);
  // A std::string must not be built from a null pointer, so a text that is not available becomes
  // an empty string.
  const std::string none = noDescription ? noDescription : "";
  ScenarioList maplist(*running, SELECT_NEW_GAME, false, false);
  maplist.BuildList();
  ASSERT_GT(maplist.entryCount, 0);
  for (int p = 0; p < maplist.entryCount; ++p) {
    const ScenarioListEntry& e = *maplist.EntryAt(p);
    EXPECT_FALSE(e.description.empty()) << e.FileName();
    EXPECT_NE(e.description, none) << e.FileName();
  }

  MapHeaderInfo demo;
  // A return of 0 means success; the file is named without its folder.
  ASSERT_EQ(ReadMapHeaderFromFile("y7demo.y7m", demo), 0);
  ASSERT_FALSE(demo.header.description.empty());
  Game g;
  BuildSampleGame(g);
  // The saved game keeps the header the map gave it: its flag and its description.
  g.scenarioHeader.flag = demo.header.flag;
  g.scenarioHeader.description = demo.header.description;
  ASSERT_TRUE(g.SaveGame("demo.gm1", false, false, true, false));
  ScenarioList saves(*running, SELECT_LOAD_GAME, false, false);
  saves.BuildList();
  ASSERT_EQ(saves.entryCount, 1);
  saves.SelectEntry(0, false);
  EXPECT_EQ(saves.EntryAt(0)->description, demo.header.description);
  // Selecting the save has also copied the header, description included, into the running game.
  EXPECT_EQ(running->scenarioHeader.description, demo.header.description);
}

TEST_F(ScenarioListTest, ASelectionGivesThePlayerTableItsColoursAndCandidates) {
  WriteMaps();
  lastMapName = "large.y7m";  // three human-capable colours
  PlayerSetup table(*running, TABLE_HOT_SEAT, false);
  table.FillHotSeat({"Ann", "Bob"});
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  // The table has to be attached before BuildList, because building preselects a map and that
  // selection already hands out the colours.
  list.SetPlayerSetup(&table);
  list.BuildList();
  EXPECT_EQ(table.FindSlotById(1)->colour, 0);
  EXPECT_EQ(table.FindSlotById(2)->colour, 1);
  EXPECT_GT(table.FindSlotById(1)->candidateCount, 0);
  list.FindEntryByName("t-small.y7m");
  list.SelectEntry(list.selected, false);  // one human colour
  EXPECT_EQ(table.FindSlotById(1)->colour, 0);
  // Ann keeps colour 0, and Bob is left without one because the new map has a single human colour;
  // the assignment from the larger map does not linger.
  EXPECT_EQ(table.FindSlotById(2)->colour, -1);
}

TEST_F(ScenarioListTest, MultiplayerListsOnlyMapsForTwoOrMoreHumans) {
  WriteMaps();
  ScenarioList list(*running, SELECT_NEW_GAME, true, false);
  list.BuildList();
  // "Bravo" has one human-capable colour and is left out; the other three have 2, 3 and 2.
  EXPECT_EQ(list.entryCount, 3);
  for (int p = 0; p < list.entryCount; ++p) EXPECT_GE(list.EntryAt(p)->header.humanCapableCount, 2);
}

TEST_F(ScenarioListTest, SavedGamesListByFileNameWithAutosavesFirst) {
  WriteSave("aaa.gm1", "Sample");
  WriteSave("AUTOSAVE.GM1", "Sample");
  WriteSave("bbb.GM2", "Sample", {1});
  WriteFile("GAMES", "broken.gm1", std::vector<uint8_t>(64, 0x1F));
  lastSaveName = "BBB.gm2";
  ScenarioList list(*running, SELECT_LOAD_GAME, false, false);
  list.BuildList();
  ASSERT_EQ(list.entryCount, 3);
  // Ignoring case, "aaa" would come before "AUTOSAVE", so the autosave leads by a rule of its own.
  // The broken file is not listed, and .GM2 counts as a save like .gm1.
  EXPECT_EQ(Column(list, true), (std::vector<std::string>{"AUTOSAVE.GM1", "aaa.gm1", "bbb.GM2"}));
  // The last saved game is preselected and copied into the game with its defeated flags.
  ASSERT_NE(list.SelectedEntry(), nullptr);
  EXPECT_EQ(list.SelectedEntry()->FileName(), "bbb.GM2");
  // Colour 1 was defeated only in the selected save, so the flag can have come from nowhere else.
  EXPECT_EQ(running->playerDefeated[1], 1);
  EXPECT_EQ(list.SelectedEntry()->humanFlags[0], 1);
  EXPECT_NE(list.SelectedEntry()->fileTime, 0u);
  EXPECT_FALSE(FormatFileTime(list.SelectedEntry()->fileTime).empty());

  list.sortDescending = 1;
  list.SortList(SORT_BY_NAME, false, false);
  // Descending order reverses the whole list, so the autosave goes to the end and is not pinned to
  // the top.
  EXPECT_EQ(Column(list, true), (std::vector<std::string>{"bbb.GM2", "aaa.gm1", "AUTOSAVE.GM1"}));
}

TEST_F(ScenarioListTest, AnEmptySavedGamesFolderLeavesBlankStandIns) {
  ScenarioList list(*running, SELECT_LOAD_GAME, false, false);
  list.SetView(&view);
  list.BuildList();
  EXPECT_TRUE(list.noSavedGames);
  EXPECT_EQ(list.fileCount, 0);
  EXPECT_EQ(list.entryCount, 0);
  EXPECT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.SelectedEntry(), nullptr);
  // Position -1 means no selection and is a valid argument; in load mode it turns the main button
  // off.
  list.SelectEntry(-1, false);
  EXPECT_EQ(view.mainButton, 0);
}

TEST_F(ScenarioListTest, SaveModeKeepsTheRunningGameAndPutsItBack) {
  WriteSave("newgame2.gm1", "Other", {2});
  WriteSave("newgame.gm1", "Other", {2});
  BuildSampleGame(*running);
  running->scenarioHeader.name = "Running";
  // These copies are taken before the list exists, since browsing saves overwrites the running
  // game's setup and defeated flags.
  const GameSetup setupBefore = running->setup;
  const auto defeatedBefore = running->playerDefeated;
  {
    // The list lives in a block of its own so that its destructor, which puts the running game
    // back, runs before the checks that follow.
    lastSaveName = "NEWGAME";
    ScenarioList list(*running, SELECT_SAVE_GAME, false, false);
    list.SetView(&view);
    list.BuildList();
    EXPECT_EQ(listRowCount, LIST_ROWS_SAVE);
    // The name without extension finds "newgame.gm1", not "newgame2.gm1".
    ASSERT_NE(list.SelectedEntry(), nullptr);
    EXPECT_EQ(list.SelectedEntry()->FileName(), "newgame.gm1");
    EXPECT_EQ(view.saveName, "newgame");
    EXPECT_EQ(running->scenarioHeader.name, "Other");
    list.SelectEntry(-1, false);
    // Clearing the selection restores the running game at once, without waiting for the list to go
    // away.
    EXPECT_EQ(running->scenarioHeader.name, "Running");
    // Another save is selected last so that the destructor has something to undo.
    list.SelectEntry(1, false);
  }
  EXPECT_EQ(savedGameCopy, nullptr);
  EXPECT_EQ(running->scenarioHeader.name, "Running");
  EXPECT_TRUE(running->setup == setupBefore);
  EXPECT_EQ(running->playerDefeated, defeatedBefore);
}

TEST_F(ScenarioListTest, SaveNamesAreCutAtTheirExtensionAndStayInTheFolder) {
  struct Case {
    const char* typed;
    const char* cut;
  };
  // Leading dots belong to the name and the cut falls at the first dot after them: "a.b.gm1" gives
  // "a", ".x.gm1" gives ".x", and "..." stays whole.
  for (const Case& c : {Case{"a.b.gm1", "a"}, Case{".x.gm1", ".x"}, Case{"plain", "plain"}, Case{"...", "..."}, Case{"", ""}})
    EXPECT_EQ(CutSaveName(c.typed), c.cut) << c.typed;

  ScenarioList list(*running, SELECT_SAVE_GAME, false, false);
  list.SetView(&view);
  EXPECT_FALSE(list.ConfirmSaveName(""));
  EXPECT_FALSE(list.ConfirmSaveName("../up"));
  EXPECT_FALSE(list.ConfirmSaveName("sub/name"));
  // An empty name or one with a path separator is refused before the overwrite question comes up.
  EXPECT_EQ(view.questions, 0);
  EXPECT_TRUE(list.ConfirmSaveName("a.b.gm1"));
  EXPECT_EQ(saveBaseName, "a");
  // The remembered file name is the cut name plus saveExtension, while saveBaseName stays without
  // it.
  EXPECT_EQ(lastSaveName, "a.GM1");

  // An existing file is overwritten only after a Yes.
  WriteSave("keep.GM1", "Sample");
  view.answer = false;
  EXPECT_FALSE(list.ConfirmSaveName("keep"));
  // A No leaves the previously accepted name in force.
  EXPECT_EQ(saveBaseName, "a");
  view.answer = true;
  EXPECT_TRUE(list.ConfirmSaveName("KEEP"));
  // One question for "keep" and one for "KEEP": the existing file is found without regard to case,
  // and "a" needed no question.
  EXPECT_EQ(view.questions, 2);
  EXPECT_EQ(saveBaseName, "KEEP");
}

TEST_F(ScenarioListTest, DeletingASavedGameRemovesFileAndEntryAfterAYes) {
  WriteSave("one.gm1", "Sample");
  WriteSave("two.gm1", "Sample");
  lastSaveName = "two.gm1";
  ScenarioList list(*running, SELECT_LOAD_GAME, false, false);
  list.SetView(&view);
  list.BuildList();
  view.answer = false;
  EXPECT_FALSE(list.DeleteSelectedSave());
  EXPECT_EQ(list.entryCount, 2);
  view.answer = true;
  EXPECT_TRUE(list.DeleteSelectedSave());
  EXPECT_FALSE(platform::FileExists(dir.path() + "/GAMES/two.gm1"));
  ASSERT_EQ(list.entryCount, 1);
  // After a deletion the selection moves to a remaining entry, so a second call deletes that one.
  EXPECT_EQ(list.SelectedEntry()->FileName(), "one.gm1");
  EXPECT_TRUE(list.DeleteSelectedSave());
  EXPECT_EQ(list.entryCount, 0);
  EXPECT_EQ(view.mainButton, 0);

  // A network game deletes nothing outside save mode.
  WriteSave("three.gm1", "Sample");
  ScenarioList networkList(*running, SELECT_LOAD_GAME, true, true);
  networkList.SetView(&view);
  networkList.BuildList();
  // The view still answers Yes, so it is the network mode that refuses here and not the question.
  EXPECT_FALSE(networkList.DeleteSelectedSave());
  EXPECT_TRUE(platform::FileExists(dir.path() + "/GAMES/three.gm1"));
}

TEST_F(ScenarioListTest, KeysScrollTheSelectionWithinTheList) {
  for (int i = 0; i < 20; ++i) {
    char name[16];
    // The two-digit number makes name order equal to number order, so position i holds map i.
    std::snprintf(name, sizeof name, "m%02d.y7m", i);
    WriteFile("MAPS", name, MapBytes({"", name, 36, 1, 0, -1, -1}));
  }
  ScenarioList list(*running, SELECT_NEW_GAME, false, false);
  list.BuildList();
  ASSERT_EQ(list.entryCount, 20);
  for (int i = 0; i < 19; ++i) list.SelectNext();
  EXPECT_EQ(list.selected, 19);
  // Eighteen rows are visible, so showing position 19 on the last row puts position 2 at the top.
  EXPECT_EQ(list.scrollTop, 2);
  list.SelectNext();
  EXPECT_EQ(list.selected, 19);
  list.PageUp();
  EXPECT_EQ(list.scrollTop, 0);
  // The top moves from 2 to its limit 0 and the selection moves by the same 2, from 19 to 17, so
  // it stays on the same row. PageDown does the reverse.
  EXPECT_EQ(list.selected, 17);
  list.PageDown();
  EXPECT_EQ(list.scrollTop, 2);
  EXPECT_EQ(list.selected, 19);
  list.SelectPrevious();
  list.SelectPrevious();
  list.SelectPrevious();
  EXPECT_EQ(list.selected, 16);
  // Position 16 is still inside the visible range 2-19, so moving up three times does not scroll.
  EXPECT_EQ(list.scrollTop, 2);
}

TEST(ScenarioListEntryTest, FixedFormRoundTripsAndRefusesShortOrBadBytes) {
  ScenarioListEntry e;
  e.header.version = 14;
  e.header.size = 72;
  e.header.playableCount = 3;
  e.header.humanCapableCount = 2;
  e.header.players[2].mainHero = 17;
  e.victory.type = 4;
  e.loss.type = 2;
  e.SetFileName("map.y7m");
  e.SetTexts(std::string(80, 'n'), "desc");
  // All eight bytes differ, so the check of the byte at 1292 proves that the low byte is written
  // first.
  e.fileTime = 0x0123456789ABCDEFull;
  e.humanFlags[3] = 1;
  BinaryWriter w;
  e.Write(w);
  const std::vector<uint8_t>& bytes = w.Data();
  ASSERT_EQ(bytes.size(), SCENARIO_LIST_ENTRY_SIZE);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[36], 2);
  EXPECT_EQ(bytes[48], 14);
  EXPECT_EQ(bytes[54], 3);
  EXPECT_EQ(bytes[56], 2);
  EXPECT_EQ(bytes[68], 72);
  // Player records start at 76 and take 32 bytes each, with the main hero 16 bytes in: colour 2 is
  // at 76 + 64 + 16 = 156.
  EXPECT_EQ(bytes[76 + 2 * 32 + 16], 17);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[389])), "map.y7m");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[928])), std::string(60, 'n'));
  EXPECT_EQ(bytes[1292], 0xEF);
  // The human flags take 4 bytes per colour, so colour 3 starts 12 bytes into the block at 1308.
  EXPECT_EQ(bytes[1308 + 12], 1);

  ScenarioListEntry back;
  BinaryReader r(bytes);
  ASSERT_TRUE(back.Read(r)) << r.Error();
  EXPECT_EQ(back.FileName(), "map.y7m");
  EXPECT_EQ(back.header.players[2].mainHero, 17);
  EXPECT_EQ(back.fileTime, e.fileTime);
  // Equal names show that SetTexts had already cut the 80 letters to 60 in memory, before anything
  // was written.
  EXPECT_EQ(back.name, e.name);

  ScenarioListEntry untouched;
  // One missing byte at the end is enough for a refusal.
  BinaryReader shortReader(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(untouched.Read(shortReader));
  std::vector<uint8_t> bad = bytes;
  bad[60] = 9;  // a team number beyond the 8 colours
  BinaryReader badReader(bad);
  EXPECT_FALSE(untouched.Read(badReader));
  // Neither failed read has changed the entry, although the file name itself was present and valid
  // in both inputs.
  EXPECT_EQ(untouched.FileName(), "");
}

}  // namespace
