// The scenario selection window on the generated art and a folder of saved games: what each
// mode builds and shows, its keys, the save-name field and its rules, Back and Esc, the double
// click, and the start of a loaded game (the colour of the player alone at the table, the
// event state kept, a damaged game refused without changing the running one). Also the busy
// cursor's states, the front end's click area and the teams pop-up's layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CampaignData.h"
#include "MapWriter.h"
#include "SampleGame.h"
#include "WorldTablesFixture.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/GzipBuffer.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "frontend/BusyCursor.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/InfoPopups.h"
#include "frontend/PlayerSetup.h"
#include "frontend/THotSeatNamesDialog.h"
#include "frontend/TInfoClickArea.h"
#include "frontend/TSingleSelectionWindow.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/NewDay.h"
#include "world/SavedGame.h"
#include "world/ScenarioSetup.h"

namespace {

constexpr int SCAN_ENTER = 28;
constexpr int SCAN_FULL_STOP = 52;
constexpr int SCAN_SLASH = 53;
constexpr int SCAN_BACKSLASH = 43;
constexpr int SCAN_UP = 72;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PAGE_DOWN = 81;
constexpr int SCAN_C = 46;

std::vector<std::string> shownMessages;
std::vector<std::string> askedQuestions;
bool questionAnswer = false;

InputEvent Key(int scanCode) {
  InputEvent e;
  e.type = EVENT_KEY_DOWN;
  e.subtype = scanCode;
  return e;
}

bool Disabled(TWindow& w, int id) {
  TWidget* widget = w.FindWidget(id);
  return widget && (widget->flags & WIDGET_DISABLED);
}

bool Shown(TWindow& w, int id) {
  TWidget* widget = w.FindWidget(id);
  return widget && widget->HasFlags(WIDGET_ACTIVE | WIDGET_VISIBLE);
}

// The toolkit's game folder with the window's backdrops.
const std::string& SelectionFolder() {
  static const toolkit_test::GameFolder folder([](DataSet& data) { datagen::AddSelectionBackdrops(data); });
  return folder.Path();
}

class SelectionWindowTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override { return SelectionFolder(); }
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    ASSERT_TRUE(LoadArrayTexts());
    games_ = SelectionFolder() + "/GAMES";
    std::filesystem::remove_all(games_);
    std::filesystem::create_directories(games_);
    hooks_ = frontEndHooks;
    shownMessages.clear();
    askedQuestions.clear();
    questionAnswer = false;
    frontEndHooks.showMessage = [](const char* text) { shownMessages.push_back(text); };
    frontEndHooks.askOkCancel = [](const char* text) {
      askedQuestions.push_back(text);
      return questionAnswer;
    };
    previous_ = game;
    running_ = std::make_unique<Game>();
    game = running_.get();
    lastSaveName = "NEWGAME.gm1";
    saveExtension = ".GM1";
    saveBaseName.clear();
    gameType = 0;
  }

  void TearDown() override {
    game = previous_;
    running_.reset();  // gives its map sprites back before the toolkit releases the cache
    HideLoadingBar();  // a successful start leaves it to the game screen
    frontEndHooks = hooks_;
    ToolkitTest::TearDown();
  }

  // The sample game saved under each name (in the order given).
  void WriteSaves(const std::vector<std::string>& names) {
    auto saved = std::make_unique<Game>();
    BuildSampleGame(*saved);
    for (const std::string& name : names) ASSERT_TRUE(saved->SaveGame(name, false, true, true, false)) << name;
  }

  std::string games_;
  FrontEndHooks hooks_{};
  Game* previous_ = nullptr;
  std::unique_ptr<Game> running_;
};

TEST_F(SelectionWindowTest, EachModeBuildsItsOwnControls) {
  WriteSaves({"one.GM1", "two.GM1"});
  {
    TSingleSelectionWindow load(SELECT_LOAD_GAME);
    EXPECT_EQ(selectionWindow, &load);
    // Alone at the table the list shows at once; there is no options panel to switch to and
    // the difficulty is the saved game's.
    EXPECT_TRUE(load.listShown);
    EXPECT_FALSE(load.optionsShown);
    EXPECT_EQ(load.FindWidget(SEL_SHOW_OPTIONS), nullptr);
    EXPECT_EQ(load.FindWidget(SEL_OPTIONS_PANEL), nullptr);
    for (int id = SEL_DIFFICULTY_FIRST; id < SEL_DIFFICULTY_FIRST + 5; ++id) EXPECT_TRUE(Disabled(load, id)) << id;
    EXPECT_TRUE(Shown(load, SEL_ROW_FIRST + LIST_ROWS - 1));
    EXPECT_EQ(load.saveNameField, nullptr);
    EXPECT_EQ(load.list->entryCount, 2);
    EXPECT_FALSE(Disabled(load, SEL_MAIN_BUTTON));
    EXPECT_TRUE(TSingleSelectionWindow::IsHost());
  }
  EXPECT_EQ(selectionWindow, nullptr);

  TSingleSelectionWindow save(SELECT_SAVE_GAME);
  EXPECT_TRUE(save.listShown);
  EXPECT_NE(save.saveNameField, nullptr);
  EXPECT_EQ(save.focusedId, SEL_SAVE_NAME);
  // Sixteen rows: the name field takes the bottom of the panel.
  EXPECT_TRUE(Shown(save, SEL_ROW_FIRST + LIST_ROWS_SAVE - 1));
  EXPECT_EQ(save.FindWidget(SEL_ROW_FIRST + LIST_ROWS_SAVE), nullptr);
  // The load window's choice is proposed, without its extension.
  EXPECT_EQ(save.saveNameField->Text(), "one");
  for (int id = SEL_DIFFICULTY_FIRST; id < SEL_DIFFICULTY_FIRST + 5; ++id) EXPECT_TRUE(Disabled(save, id)) << id;
}

// Saving a won campaign scenario has no Back: that save carries its heroes into the next one.
TEST_F(SelectionWindowTest, AWonCampaignScenarioIsSavedWithoutBack) {
  campaignGameFlag = true;
  campaign::SetCurrent(*running_, 3, 1);
  {
    TSingleSelectionWindow save(SELECT_SAVE_GAME);
    EXPECT_NE(save.FindWidget(SEL_BACK), nullptr);
  }
  campaign::MarkCurrentCompleted(*running_);
  {
    TSingleSelectionWindow save(SELECT_SAVE_GAME);
    EXPECT_EQ(save.FindWidget(SEL_BACK), nullptr);
    EXPECT_NE(save.FindWidget(SEL_MAIN_BUTTON), nullptr);
  }
  campaignGameFlag = false;
}

// The only map of the folder: two colours that humans and the computer can play.
void WriteTwoRiversMap() {
  const std::string maps = SelectionFolder() + "/MAPS";
  std::filesystem::remove_all(maps);
  std::filesystem::create_directories(maps);
  datagen::MapFileDef map;
  map.flag = 1;
  map.size = 36;
  map.name = "Two Rivers";
  map.FillTiles(2, 20);
  for (int i = 0; i < 2; ++i) {
    map.players[static_cast<size_t>(i)].human = 1;
    map.players[static_cast<size_t>(i)].computer = 1;
    map.players[static_cast<size_t>(i)].townTypes = 3;
  }
  const std::vector<uint8_t> bytes = datagen::WriteMapFile(map);
  ASSERT_TRUE(platform::WriteFileAtomically(maps + "/rivers.y7m", bytes.data(), bytes.size()));
}

TEST_F(SelectionWindowTest, NewGameSwitchesBetweenTheListAndThePlayerOptions) {
  ResourceManager::SetStrict(false);  // the hero portraits come with the adventure screen's art
  WriteTwoRiversMap();

  TSingleSelectionWindow window(SELECT_NEW_GAME);
  EXPECT_FALSE(window.listShown);
  EXPECT_FALSE(window.optionsShown);
  // The list's title, size filters and sort buttons show only with its panel.
  const int listControls[] = {SEL_LIST_PANEL, SEL_TITLE, SEL_SIZE_FILTER_FIRST, SEL_SIZE_FILTER_FIRST + 4,
                              SEL_SORT_FIRST, SEL_SORT_FIRST + 4};
  for (int id : listControls) EXPECT_FALSE(Shown(window, id)) << id;
  EXPECT_EQ(window.turnDurationIndex, 10);
  for (int id = SEL_DIFFICULTY_FIRST; id < SEL_DIFFICULTY_FIRST + 5; ++id) EXPECT_FALSE(Disabled(window, id)) << id;
  bool close = false;
  window.OnControlReleased(SEL_DIFFICULTY_FIRST + 3, &close);
  EXPECT_EQ(game->setup.difficulty, 3);
  EXPECT_TRUE(window.FindWidget(SEL_DIFFICULTY_FIRST + 3)->flags & WIDGET_HIGHLIGHTED);
  // A map without teams sets each colour apart: the player's own colour is the one ally, the
  // other colour the one enemy, each flag showing its colour.
  auto flagShows = [&window](int id, int colour) {
    TWidget* flag = window.FindWidget(id);
    return Shown(window, id) && flag && dynamic_cast<TSpriteWidget*>(flag)->frame == colour;
  };
  EXPECT_TRUE(flagShows(SEL_ALLY_FLAG_FIRST, 0));
  EXPECT_TRUE(flagShows(SEL_ENEMY_FLAG_FIRST, 1));
  EXPECT_FALSE(Shown(window, SEL_ALLY_FLAG_FIRST + 1));
  EXPECT_FALSE(Shown(window, SEL_ENEMY_FLAG_FIRST + 1));

  window.OnControlReleased(SEL_SHOW_OPTIONS, &close);
  EXPECT_TRUE(window.optionsShown);
  EXPECT_FALSE(window.listShown);
  // One row per colour that takes part, in colour order from the panel's top.
  EXPECT_TRUE(Shown(window, ID_COLOUR_FLAG + 0));
  EXPECT_TRUE(Shown(window, ID_COLOUR_FLAG + 1));
  EXPECT_FALSE(Shown(window, ID_COLOUR_FLAG + 2));
  EXPECT_EQ(window.FindWidget(ID_COLOUR_FLAG + 1)->y, 133 + 50 - 3);
  EXPECT_TRUE(Shown(window, SEL_TURN_SLIDER));
  // Alone at the table the player has no handicap to choose: its button says nothing.
  EXPECT_EQ(dynamic_cast<TButton*>(window.FindWidget(ID_HANDICAP + 0))->caption, "");

  window.OnControlReleased(SEL_SHOW_LIST, &close);
  EXPECT_TRUE(window.listShown);
  EXPECT_FALSE(window.optionsShown);
  for (int id : listControls) EXPECT_TRUE(Shown(window, id)) << id;
  EXPECT_FALSE(Shown(window, ID_COLOUR_FLAG + 0));
  EXPECT_EQ(window.list->entryCount, 1);
  window.OnControlReleased(SEL_SHOW_LIST, &close);  // a toggle
  EXPECT_FALSE(window.listShown);
  EXPECT_FALSE(close);

  // Begin starts the new game from the map, the player alone at the table on its colour.
  window.OnControlReleased(SEL_MAIN_BUTTON, &close);
  EXPECT_TRUE(close) << (shownMessages.empty() ? "" : shownMessages[0]);
  EXPECT_EQ(lastMapPath, "rivers.y7m");
  EXPECT_EQ(currentMapName, "rivers.y7m");
  ASSERT_GE(localPlayerIndex, 0);
  EXPECT_TRUE(game->players[static_cast<size_t>(localPlayerIndex)].IsLocalHuman());
  EXPECT_EQ(game->day, 1);
}

TEST_F(SelectionWindowTest, AHotSeatTableWritesEachHandicapOnItsButton) {
  ResourceManager::SetStrict(false);  // the hero portraits come with the adventure screen's art
  WriteTwoRiversMap();
  gameType = GAME_TYPE_HOT_SEAT;
  hotSeatNames = std::make_unique<HotSeatNames>();
  hotSeatNames->Add("Ayla");
  hotSeatNames->Add("Bren");
  TSingleSelectionWindow window(SELECT_NEW_GAME);
  bool close = false;
  window.OnControlReleased(SEL_SHOW_OPTIONS, &close);
  ASSERT_TRUE(window.optionsShown);
  auto caption = [&window](int colour) { return dynamic_cast<TButton*>(window.FindWidget(ID_HANDICAP + colour))->caption; };
  EXPECT_EQ(caption(0), ArrayTextLine(ARRAY_TEXT_HANDICAP));
  EXPECT_EQ(caption(1), ArrayTextLine(ARRAY_TEXT_HANDICAP));
  // A press steps the colour's handicap on, round to none again, and its button says so.
  for (int handicap : {1, 2, 0}) {
    window.OnControlReleased(ID_HANDICAP + 1, &close);
    EXPECT_EQ(caption(1), ArrayTextLine(ARRAY_TEXT_HANDICAP + handicap));
  }
  EXPECT_EQ(caption(0), ArrayTextLine(ARRAY_TEXT_HANDICAP));
  EXPECT_NE(ArrayTextLine(ARRAY_TEXT_HANDICAP), ArrayTextLine(ARRAY_TEXT_HANDICAP + 1));
}

TEST_F(SelectionWindowTest, AnEmptyFolderSaysSoOnceAndDisablesLoad) {
  TSingleSelectionWindow load(SELECT_LOAD_GAME);
  InputEvent idle;
  load.HandleEvent(idle);
  load.HandleEvent(idle);
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0], GeneralText(TEXT_NO_SAVED_GAMES));
  EXPECT_TRUE(Disabled(load, SEL_MAIN_BUTTON));
  EXPECT_FALSE(load.StartGame());
}

TEST_F(SelectionWindowTest, ListKeysInSaveModeScrollButDoNotMoveTheSelection) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("game" + std::to_string(10 + i) + ".GM1");
  WriteSaves(names);
  TSingleSelectionWindow save(SELECT_SAVE_GAME);
  ASSERT_EQ(save.list->entryCount, 20);
  save.list->SelectEntry(2, false);
  for (int key : {SCAN_DOWN, SCAN_UP}) {
    InputEvent e = Key(key);
    save.HandleEvent(e);
    EXPECT_EQ(save.list->selected, 2);
  }
  InputEvent page = Key(SCAN_PAGE_DOWN);
  save.HandleEvent(page);
  EXPECT_EQ(save.list->scrollTop, 20 - LIST_ROWS_SAVE);

  // In load mode the same keys move the selection.
  TSingleSelectionWindow load(SELECT_LOAD_GAME);
  const int before = load.list->selected;
  InputEvent down = Key(SCAN_DOWN);
  load.HandleEvent(down);
  EXPECT_EQ(load.list->selected, before + 1);
}

TEST_F(SelectionWindowTest, SaveNameFieldKeepsNamesInTheirFolder) {
  WriteSaves({"Keep.GM1"});
  lastSaveName = "Keep.GM1";
  TSingleSelectionWindow save(SELECT_SAVE_GAME);
  ASSERT_EQ(save.list->selected, 0);
  TEditBox* field = save.saveNameField;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Text(), "Keep");
  // The full stop, both slashes: not text; they go to the window, which drops them.
  for (int key : {SCAN_FULL_STOP, SCAN_SLASH, SCAN_BACKSLASH}) {
    InputEvent e = Key(key);
    EXPECT_EQ(save.DispatchEvent(e), EVENT_UNUSED) << key;
  }
  EXPECT_EQ(field->Text(), "Keep");
  // A name typed over the proposed one no longer overwrites the selected saved game.
  InputEvent c = Key(SCAN_C);
  save.DispatchEvent(c);
  EXPECT_EQ(field->Text(), "Keepc");
  EXPECT_EQ(save.list->selected, -1);

  // Enter accepts the name: the window closes with the main button's id.
  InputEvent enter = Key(SCAN_ENTER);
  EXPECT_EQ(save.HandleEvent(enter), EVENT_REWRITTEN);
  EXPECT_EQ(enter.subtype, CMD_CLOSE);
  EXPECT_EQ(wm.resultId, SEL_MAIN_BUTTON);
  EXPECT_EQ(saveBaseName, "Keepc");
  EXPECT_EQ(lastSaveName, "Keepc.GM1");
}

TEST_F(SelectionWindowTest, SaveNameRulesAtTheMainButton) {
  WriteSaves({"Keep.GM1"});
  TSingleSelectionWindow save(SELECT_SAVE_GAME);
  struct Case {
    const char* typed;
    bool answer;        // to the overwrite question
    bool accepted;
    const char* base;   // saveBaseName when accepted
    size_t questions;
  };
  const Case cases[] = {
      {"a.b", false, true, "a", 0},          // cut at the first full stop
      {".x.gm1", false, true, ".x", 0},      // leading full stops stay
      {"", false, false, "", 0},             // nothing to save under
      {"../up", false, false, "", 0},        // would leave the folder
      {"sub/dir", false, false, "", 0},
      {"back\\slash", false, false, "", 0},
      {"keep", false, false, "", 1},         // exists (without regard to case): not replaced
      {"Keep", true, true, "Keep", 1},       // replaced when the player says yes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    askedQuestions.clear();
    saveBaseName.clear();
    questionAnswer = c.answer;
    save.saveNameField->SetText(c.typed);
    bool close = false;
    save.OnControlReleased(SEL_MAIN_BUTTON, &close);
    EXPECT_EQ(close, c.accepted);
    EXPECT_EQ(saveBaseName, c.base);
    EXPECT_EQ(askedQuestions.size(), c.questions);
  }
}

TEST_F(SelectionWindowTest, EscClosesWithCancelAndSavesNothing) {
  WriteSaves({"one.GM1"});
  saveBaseName = "left over";
  TSingleSelectionWindow save(SELECT_SAVE_GAME);
  EXPECT_EQ(saveBaseName, "");
  saveBaseName = "typed";
  Play("key Escape");
  save.Run();
  EXPECT_EQ(wm.resultId, SELECTION_CANCELLED);
  EXPECT_EQ(saveBaseName, "");
}

TEST_F(SelectionWindowTest, SavingFromTheSaveWindowKeepsTheRunningGame) {
  WriteSaves({"Other.GM1"});
  BuildSampleGame(*game);
  game->scenarioHeader.name = "The running game";
  saveExtension.clear();
  lastSaveName.clear();
  // The window lists another game, whose header it reads into the game object; the running
  // game's own blocks are back when the window is gone, before the save.
  Play("text Mine\nkey Return\nwait 200\n");
  EXPECT_TRUE(RunSaveGameSelection());
  EXPECT_EQ(game->scenarioHeader.name, "The running game");
  EXPECT_TRUE(std::filesystem::exists(games_ + "/Mine.GM1"));
  ASSERT_FALSE(shownMessages.empty());
  EXPECT_NE(shownMessages.back().find("Mine"), std::string::npos);
}

TEST_F(SelectionWindowTest, DoubleClickOnARowLoadsTheGame) {
  ResourceManager::SetStrict(false);  // the sample map's object sprites are not in this data
  WriteSaves({"only.GM1"});
  TSingleSelectionWindow load(SELECT_LOAD_GAME);
  bool close = false;
  // The first click only selects, even right after the window was built.
  load.OnControlReleased(SEL_ROW_FIRST, &close);
  EXPECT_FALSE(close);
  clock.Advance(SELECTION_DOUBLE_CLICK_MS + 1);
  load.OnControlReleased(SEL_ROW_FIRST, &close);
  EXPECT_FALSE(close);
  clock.Advance(SELECTION_DOUBLE_CLICK_MS - 1);
  load.OnControlReleased(SEL_ROW_FIRST, &close);
  EXPECT_TRUE(close);
  EXPECT_TRUE(shownMessages.empty());
  EXPECT_EQ(game->day, 2);  // the sample game's date
}

TEST_F(SelectionWindowTest, LoadedGameGoesToThePlayerAloneAtTheTable) {
  {
    auto saved = std::make_unique<Game>();
    BuildSampleGame(*saved);
    currentPlayerIndex = 1;  // the saved game is at the second player's turn
    ASSERT_TRUE(saved->SaveGame("Second.GM1", false, true, true, false));
    currentPlayerIndex = 0;
  }
  ResourceManager::SetStrict(false);  // the sample map's object sprites are not in this data
  weekThemeKind = 3;
  monthThemeArgument = 17;
  TSingleSelectionWindow load(SELECT_LOAD_GAME);
  ASSERT_TRUE(load.StartGame()) << (shownMessages.empty() ? "" : shownMessages[0]);
  EXPECT_EQ(currentPlayerIndex, 1);
  EXPECT_EQ(localPlayerIndex, 1);
  EXPECT_TRUE(game->players[1].IsLocalHuman());
  EXPECT_FALSE(game->players[0].IsHuman());
  EXPECT_EQ(humanPlayerCount, 1);
  EXPECT_EQ(weekThemeKind, 3);
  EXPECT_EQ(monthThemeArgument, 17);
}

TEST_F(SelectionWindowTest, DamagedGameIsRefusedAndChangesNothing) {
  // A saved game whose header reads but whose body is cut short: listed, but not loadable.
  ResourceManager::SetStrict(false);  // the sample map's object sprites are not in this data
  WriteSaves({"Cut.GM1"});
  {
    std::vector<uint8_t> packed, bytes, cut;
    std::string error;
    ASSERT_TRUE(platform::ReadWholeFile(games_ + "/Cut.GM1", packed));
    ASSERT_TRUE(GzipInflate(packed, MAX_SAVED_GAME_BYTES, bytes, error)) << error;
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(GzipCompress(bytes, 6, cut));
    ASSERT_TRUE(platform::WriteFileAtomically(games_ + "/Cut.GM1", cut.data(), cut.size()));
  }
  BuildSampleGame(*game);
  game->day = 5;
  TSingleSelectionWindow load(SELECT_LOAD_GAME);
  ASSERT_EQ(load.list->entryCount, 1);
  bool close = false;
  load.OnControlReleased(SEL_MAIN_BUTTON, &close);
  EXPECT_FALSE(close);
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_NE(shownMessages[0].find("Cut.GM1"), std::string::npos);
  EXPECT_EQ(game->day, 5);
}

TEST_F(SelectionWindowTest, BusyCursorStartsOnceAndStopsOnce) {
  mouse.SetCursor(0, CURSOR_SET_DEFAULT);
  StopBusyCursor();  // nothing started: nothing changes
  EXPECT_EQ(mouse.cursorSet, CURSOR_SET_DEFAULT);
  EXPECT_FALSE(BusyCursorRunning());
  StartBusyCursor();
  StartBusyCursor();
  EXPECT_TRUE(BusyCursorRunning());
  EXPECT_EQ(mouse.cursorSet, CURSOR_SET_ADVENTURE);
  EXPECT_EQ(mouse.cursorFrame, 1);
  StopBusyCursor();
  EXPECT_FALSE(BusyCursorRunning());
  EXPECT_EQ(mouse.cursorFrame, 0);
  StopBusyCursor();
  EXPECT_FALSE(BusyCursorRunning());
  {
    BusyCursorGuard guard;
    EXPECT_TRUE(BusyCursorRunning());
  }
  EXPECT_FALSE(BusyCursorRunning());
}

// A missing resource under strict resources ends the process while the cursor runs: the cursor
// thread is stopped first, and the process ends with the strict exit code (not an abort for a
// thread left running).
TEST_F(SelectionWindowTest, StrictResourcesEndTheProcessWithTheBusyCursorStopped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartBusyCursor();
        ResourceManager::SetStrictFailureHook(nullptr);
        ResourceManager::SetStrict(true);
        ResourceManager::GetBitmap8("nosuchpicture.pcx");
      },
      ::testing::ExitedWithCode(3), "Missing resource");
}

TEST_F(SelectionWindowTest, InfoClickAreaTurnsPressesIntoHelpCommands) {
  ControlWindow window(100, 50, 300, 200);
  window.Add(new TInfoClickArea(10, 10, 50, 20, 77));
  auto mouseEvent = [](int type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.subtype = x;
    e.item = y;
    return e;
  };
  InputEvent press = mouseEvent(EVENT_LEFT_PRESS, 115, 65);
  EXPECT_EQ(window.DispatchEvent(press), EVENT_REWRITTEN);
  EXPECT_EQ(press.subtype, CMD_PRESSED);
  InputEvent release = mouseEvent(EVENT_LEFT_RELEASE, 390, 240);  // anywhere
  EXPECT_EQ(window.DispatchEvent(release), EVENT_REWRITTEN);
  EXPECT_EQ(release.subtype, CMD_RELEASED);
  EXPECT_EQ(release.item, 77);
  InputEvent right = mouseEvent(EVENT_RIGHT_PRESS, 115, 65);
  EXPECT_EQ(window.DispatchEvent(right), EVENT_REWRITTEN);
  EXPECT_EQ(right.subtype, CMD_RIGHT_CLICK);
  EXPECT_EQ(right.modifiers, MOD_RIGHT_BUTTON);
  InputEvent rightUp = mouseEvent(EVENT_RIGHT_RELEASE, 115, 65);
  EXPECT_EQ(window.DispatchEvent(rightUp), EVENT_UNUSED);
}

TEST_F(SelectionWindowTest, TeamsPopupGroupsTakingPartColoursByTeam) {
  EXPECT_EQ(TTeamsPopup::HeightFor(8), 512);
  EXPECT_EQ(TTeamsPopup::HeightFor(1), 128);
  game->setup.seat.fill(255);
  for (int colour : {0, 2, 3, 5}) {
    game->setup.seat[colour] = static_cast<uint8_t>(colour);
    game->scenarioHeader.players[colour].human = 1;  // the scenario lets the colour be played
  }
  game->scenarioHeader.team = {1, 0, 0, 1, 0, 0, 1, 0};
  TTeamsPopup popup(*game);
  ASSERT_EQ(popup.teamCount, 2);
  EXPECT_EQ(popup.teamMasks[0], 0b1001);   // colours 0 and 3
  EXPECT_EQ(popup.teamMasks[1], 0b100100); // colours 2 and 5
  popup.Setup();
  EXPECT_EQ(popup.height, TTeamsPopup::HeightFor(2));
  EXPECT_EQ(popup.y, (600 - popup.height) / 2);
}

}  // namespace
