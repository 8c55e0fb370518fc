// The system screens: the system options dialog (which control sets which setting, its help
// rows, the confirmation of the commands that end the game, what a tutorial and a network
// game change, and the write-once rule with the quick-combat announcement), the scenario
// information dialog (its rows, condition icons and right-click pop-ups) and the high scores
// (the creature of a score, the defaults, the bounded file reader and the reset).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AdventureWindowArt.h"
#include "StatusPanelArt.h"
#include "SystemScreensArt.h"
#include "TempDir.h"
#include "WorldTablesFixture.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSpriteWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/HighScoreManager.h"
#include "frontend/InfoPopups.h"
#include "frontend/PlayerSetup.h"
#include "frontend/SystemOptionsDialog.h"
#include "frontend/THighScoreWindow.h"
#include "frontend/TScenarioInfoDialog.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/TurnNetwork.h"

namespace {

// What the replaced hooks record during a test. They stand at namespace scope so that the hook
// lambdas reach them without captures, and SetUp empties them because they outlive each test.
std::vector<std::string> messages;
std::vector<std::string> questions;
std::vector<std::string> popups;
// Kept to be counted; the tests do not follow these pointers, as a pop-up may be gone once its
// caller returns.
std::vector<const TPopupWindow*> shownPopups;
// The reply that the replaced question hook gives; a test sets it before the action that asks.
bool answer = false;

InputEvent Command(int subtype, int id, int modifiers = 0) {
  return InputEvent{EVENT_COMMAND, subtype, id, modifiers, 0, 0, 0, nullptr};
}

// Runs the screens without a player. Messages, questions and pop-ups go to the recorders above,
// while the settings, the game and the high scores are replaced for each test and put back
// afterwards.
class SystemScreensTest : public ToolkitTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  const std::string& FolderPath() override {
    // Static, so the art is written once, at the first call, and the folder then serves all tests.
    // A file that a test leaves in it would be seen by the next one.
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      AddSystemScreensArt(data);
      AddAdventureWindowArt(data);
      AddStatusPanelArt(data);
    });
    return folder.Path();
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    ASSERT_TRUE(LoadArrayTexts());
    ASSERT_TRUE(LoadHighScoreDefaultTexts());
    ASSERT_TRUE(LoadPlayerColorNames());
    // Copied before the path and the values change, so that TearDown can restore both at once.
    savedSettings_ = settings;
    // The path leads into the test's own folder, so closing a dialog that saves does not touch any
    // other settings file.
    settings.SetFilePath(dir_.path() + "/tarnholt.ini");
    settings.SetDefaults();
    hooks_ = frontEndHooks;
    messages.clear();
    questions.clear();
    popups.clear();
    shownPopups.clear();
    answer = false;
    frontEndHooks.showMessage = [](const char* text) { messages.push_back(text); };
    frontEndHooks.showPopup = [](const char* text) { popups.push_back(text); };
    frontEndHooks.askOkCancel = [](const char* text) {
      questions.push_back(text);
      return answer;
    };
    // A real run would be modal and wait for input; this one notes the pop-up and returns at once.
    infoPopupRunner = [](TPopupWindow& popup) { shownPopups.push_back(&popup); };
    previousGame_ = game;
    game_ = std::make_unique<Game>();
    // The globals are pointed at fresh objects before any dialog is built, since the dialogs read
    // them.
    game = game_.get();
    previousHighScores_ = highScoreManager;
    highScores_ = std::make_unique<HighScoreManager>();
    highScoreManager = highScores_.get();
  }

  void TearDown() override {
    // Several tests set this flag, and a failed ASSERT can end a test before it clears the flag
    // itself.
    networkGameFlag = false;
    // Each global goes back to its previous object before the replacement is destroyed, so it
    // never points at a dead one.
    highScoreManager = previousHighScores_;
    highScores_.reset();
    game = previousGame_;
    game_.reset();
    // Written anew and not from a saved copy: outside these tests a pop-up runs modally.
    infoPopupRunner = [](TPopupWindow& popup) { popup.RunModal(false); };
    frontEndHooks = hooks_;
    settings = savedSettings_;
    ToolkitTest::TearDown();
  }

  std::string SettingsPath() const { return dir_.path() + "/tarnholt.ini"; }
  // Resolved in the game folder, which all tests share, so a test that writes this file removes it
  // again.
  std::string HighScorePath() const { return platform::ResolveGamePath(HIGH_SCORE_FILE); }

  TempDir dir_;
  Settings savedSettings_;
  FrontEndHooks hooks_{};
  Game* previousGame_ = nullptr;
  std::unique_ptr<Game> game_;
  HighScoreManager* previousHighScores_ = nullptr;
  std::unique_ptr<HighScoreManager> highScores_;
};

// ---- System options ----

TEST_F(SystemScreensTest, EachOptionControlSetsItsSetting) {
  // Each row names a control, the setting it writes and the value expected. Within a group the
  // value follows the id: 224 gives walk speed 1 and 227 gives 4, 232 gives scroll speed 0 and 234
  // gives 2.
  struct Case {
    int id;
    int32_t Settings::*setting;
    int32_t value;
    int32_t blackout;  // -1: not looked at
  } cases[] = {
      {224, &Settings::walkSpeed, 1, -1},         {227, &Settings::walkSpeed, 4, -1},
      {228, &Settings::computerWalkSpeed, 2, 0},  {230, &Settings::computerWalkSpeed, 4, 0},
      {231, &Settings::computerWalkSpeed, 5, 1},  {232, &Settings::windowScrollSpeed, 0, -1},
      {234, &Settings::windowScrollSpeed, 2, -1}, {239, &Settings::binkVideo, 0, -1},
      {240, &Settings::binkVideo, 1, -1},         {213, &Settings::soundVolume, 2, -1},
      {209, &Settings::musicVolume, 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    settings.SetDefaults();
    // Starts from the opposite of the expected value, so that a control which leaves the switch
    // alone fails. Control 231 expects 1 and starts from 0; control 228 expects 0 and starts from
    // 1.
    settings.blackoutComputer = c.blackout == 1 ? 0 : 1;
    // A new dialog for each case, so that optionsChanged and the selected look come from this one
    // press.
    TSystemOptionsDialog dialog;
    EXPECT_TRUE(dialog.ApplySetting(c.id));
    EXPECT_EQ(settings.*c.setting, c.value);
    EXPECT_TRUE(dialog.optionsChanged);
    if (c.blackout >= 0) {
      EXPECT_EQ(settings.blackoutComputer, c.blackout);
    }
    if (c.id >= 224) {  // the group's selected look moves to the pressed button
      EXPECT_TRUE(dialog.FindWidget(c.id)->flags & WIDGET_DIMMED);
    }
  }
  settings.SetDefaults();
  TSystemOptionsDialog dialog;
  settings.soundVolume = 4;
  // Control 216 sets the volume to 5, and the remembered volume must be that new value and not the
  // 4 from before.
  EXPECT_TRUE(dialog.ApplySetting(216));
  EXPECT_EQ(settings.lastSoundVolume, 5);
  // A switch toggles and its box shows the new value; an id of no control changes nothing.
  const int32_t route = settings.showRoute;
  EXPECT_TRUE(dialog.ApplySetting(SYSTEM_OPTIONS_SHOW_ROUTE));
  EXPECT_EQ(settings.showRoute, route ? 0 : 1);
  // The box has one frame for each state, so the frame number equals the setting.
  EXPECT_EQ(dynamic_cast<TSpriteWidget*>(dialog.FindWidget(SYSTEM_OPTIONS_SHOW_ROUTE))->frame, settings.showRoute);
  // Cleared because the presses above have set it; otherwise the last check could not tell whether
  // id 222 did.
  dialog.optionsChanged = false;
  EXPECT_FALSE(dialog.ApplySetting(222));
  EXPECT_FALSE(dialog.optionsChanged);
}

TEST_F(SystemScreensTest, RightClicksShowTheirHelpRows) {
  // A help row is a number in the whole text, or -1 for a control that has none, such as the
  // background.
  EXPECT_EQ(TSystemOptionsDialog::HelpRow(SYSTEM_OPTIONS_RETURN), 263);
  EXPECT_EQ(TSystemOptionsDialog::HelpRow(214), 277);
  EXPECT_EQ(TSystemOptionsDialog::HelpRow(SYSTEM_OPTIONS_MAIN_MENU), 258);
  EXPECT_EQ(TSystemOptionsDialog::HelpRow(242), 305);
  EXPECT_EQ(TSystemOptionsDialog::HelpRow(SYSTEM_OPTIONS_BACKGROUND), -1);
  TSystemOptionsDialog dialog;
  InputEvent right = Command(CMD_RIGHT_CLICK, SYSTEM_OPTIONS_RETURN, MOD_RIGHT_BUTTON);
  EXPECT_EQ(dialog.HandleEvent(right), EVENT_USED);
  ASSERT_EQ(popups.size(), 1u);
  // The table of this dialog starts at row 258, so row 263 is its entry 5, and row 277 below is
  // entry 19.
  EXPECT_EQ(popups[0], helpTexts[5][263 - 258].help);
  InputEvent bar = Command(CMD_RIGHT_CLICK, 214, MOD_RIGHT_BUTTON);
  dialog.HandleEvent(bar);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[1], helpTexts[5][277 - 258].help);
  // A right press changes nothing.
  EXPECT_FALSE(dialog.optionsChanged);
}

TEST_F(SystemScreensTest, LoadMainMenuAndQuitAskRestartAndReturnDoNot) {
  for (int id : {SYSTEM_OPTIONS_LOAD, SYSTEM_OPTIONS_MAIN_MENU, SYSTEM_OPTIONS_QUIT, SYSTEM_OPTIONS_RESTART,
                 SYSTEM_OPTIONS_SAVE, SYSTEM_OPTIONS_RETURN}) {
    SCOPED_TRACE(id);
    // These three leave the running game and are confirmed first. The others pass at the first
    // release.
    const bool asks = id == SYSTEM_OPTIONS_LOAD || id == SYSTEM_OPTIONS_MAIN_MENU || id == SYSTEM_OPTIONS_QUIT;
    TSystemOptionsDialog dialog;
    questions.clear();
    answer = false;
    InputEvent release = Command(CMD_RELEASED, id);
    // A refused question uses the event up, and the dialog stays open. A command that does not ask
    // is rewritten at once.
    EXPECT_EQ(dialog.HandleEvent(release), asks ? EVENT_USED : EVENT_REWRITTEN);
    EXPECT_EQ(questions.size(), asks ? 1u : 0u);
    if (!asks) continue;
    EXPECT_EQ(questions[0], GeneralText(TEXT_SYSTEM_OPTIONS_CONFIRM));
    answer = true;
    // A second event is made because HandleEvent changes the one it is given.
    InputEvent again = Command(CMD_RELEASED, id);
    EXPECT_EQ(dialog.HandleEvent(again), EVENT_REWRITTEN);
    // The release has been turned into a close command, and the id of the pressed button becomes
    // the result that the dialog's caller reads.
    EXPECT_EQ(again.subtype, CMD_CLOSE);
    EXPECT_EQ(heroWindowManager->resultId, id);
  }
}

TEST_F(SystemScreensTest, WithoutASoundDeviceAVolumeStaysAtZero) {
  // Zero is the state that matters: with no device, a press on a bar is refused with a message,
  // whereas the test above moves the volume from 4 to 5 without one.
  settings.musicVolume = 0;
  settings.soundVolume = 0;
  TSystemOptionsDialog dialog;
  EXPECT_FALSE(dialog.ApplySetting(SYSTEM_OPTIONS_MUSIC_BAR + 4));
  EXPECT_FALSE(dialog.ApplySetting(SYSTEM_OPTIONS_SOUND_BAR + 2));
  EXPECT_EQ(settings.musicVolume, 0);
  EXPECT_EQ(settings.soundVolume, 0);
  // Two refused presses, so the same text is expected twice.
  EXPECT_EQ(messages, std::vector<std::string>(2, GeneralText(TEXT_SYSTEM_OPTIONS_NO_SOUND)));
  EXPECT_FALSE(dialog.optionsChanged);
  // Only the bar at the volume shows, at the volume's frame.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ((dialog.FindWidget(SYSTEM_OPTIONS_MUSIC_BAR + i)->flags & WIDGET_VISIBLE) != 0, i == 0) << i;
}

TEST_F(SystemScreensTest, TutorialAndNetworkGamesLockTheirControls) {
  // Both are on, so the 0 in the boxes below can come only from the lock and not from the
  // settings.
  settings.moveReminder = 1;
  settings.quickCombat = 1;
  {
    // This marks the tutorial. Its two locked boxes show off and take no input, while the route
    // box and the commands stay usable.
    game->alternativeFiles = 1;
    TSystemOptionsDialog dialog;
    for (int id : {SYSTEM_OPTIONS_MOVE_REMINDER, SYSTEM_OPTIONS_QUICK_COMBAT}) {
      auto* box = dynamic_cast<TSpriteWidget*>(dialog.FindWidget(id));
      EXPECT_EQ(box->frame, 0);
      EXPECT_FALSE(box->flags & WIDGET_ACTIVE);
    }
    EXPECT_TRUE(dialog.FindWidget(SYSTEM_OPTIONS_SHOW_ROUTE)->flags & WIDGET_ACTIVE);
    EXPECT_TRUE(dialog.FindWidget(SYSTEM_OPTIONS_LOAD)->flags & WIDGET_ACTIVE);
    EXPECT_FALSE(dialog.FindWidget(SYSTEM_OPTIONS_RESTART)->flags & WIDGET_DIMMED);
    // Taken back before the network half, so that the two kinds of lock do not mix.
    game->alternativeFiles = 0;
  }
  networkGameFlag = true;
  TSystemOptionsDialog dialog;
  // A network game leaves this box at its setting. It locks loading and restarting instead, and
  // saving stays possible.
  EXPECT_EQ(dynamic_cast<TSpriteWidget*>(dialog.FindWidget(SYSTEM_OPTIONS_QUICK_COMBAT))->frame, 1);
  EXPECT_FALSE(dialog.FindWidget(SYSTEM_OPTIONS_LOAD)->flags & WIDGET_ACTIVE);
  EXPECT_TRUE(dialog.FindWidget(SYSTEM_OPTIONS_RESTART)->flags & WIDGET_DIMMED);
  EXPECT_TRUE(dialog.FindWidget(SYSTEM_OPTIONS_SAVE)->flags & WIDGET_ACTIVE);
}

// The settings file is written once, at closing, and only after a change; a network game hears
// of "Quick Combat" only when it differs from its value at opening.
TEST_F(SystemScreensTest, SettingsAreWrittenOnceAndQuickCombatAnnouncedOnlyWhenChanged) {
  networkGameFlag = true;
  settings.quickCombat = 0;
  std::vector<int32_t> sent;
  // Each call is one visit to the dialog: open it, release the given controls in turn, and close
  // it with Finish, which does the saving and the announcing.
  auto run = [&](const std::vector<int>& releases) {
    TSystemOptionsDialog dialog;
    dialog.sendQuickCombat = [&](int32_t value) { sent.push_back(value); };
    for (int id : releases) {
      InputEvent release = Command(CMD_RELEASED, id);
      dialog.HandleEvent(release);
    }
    dialog.Finish();
  };
  std::filesystem::remove(SettingsPath());
  run({});
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));  // opened and closed unchanged
  // Two toggles bring the value back to 0, so there is nothing to announce, but optionsChanged
  // stays set and the file is written.
  run({SYSTEM_OPTIONS_QUICK_COMBAT, SYSTEM_OPTIONS_QUICK_COMBAT});
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(std::filesystem::exists(SettingsPath()));  // a change, even one undone, is saved
  // From 0 to 1: the value at closing differs from the one at opening, so it is sent once and also
  // stored in the local player.
  run({SYSTEM_OPTIONS_QUICK_COMBAT});
  EXPECT_EQ(sent, std::vector<int32_t>{1});
  EXPECT_EQ(game->GetLocalPlayer().quickCombat, 1);
  // A second object reads the file back, so the check concerns what is on disk and not the global
  // in memory.
  Settings stored;
  stored.SetFilePath(SettingsPath());
  stored.ReadRegistry();
  EXPECT_EQ(stored.quickCombat, 1);
  // Outside a network game nothing is sent.
  networkGameFlag = false;
  // This changes the value again, from 1 to 0, and the count of sent values stays at 1.
  run({SYSTEM_OPTIONS_QUICK_COMBAT});
  EXPECT_EQ(sent.size(), 1u);
}

// ---- Scenario information ----

class ScenarioInfoTest : public SystemScreensTest {
 protected:
  void SetUp() override {
    SystemScreensTest::SetUp();
    ASSERT_TRUE(LoadTurnDurationTexts());
    // A seat of 255 leaves a colour out. Colours 0, 2, 5 and 7 take part, with gaps between them,
    // so that a row number and a colour cannot be confused.
    game->setup.seat.fill(255);
    for (int colour : {0, 2, 5, 7}) {
      game->setup.seat[static_cast<size_t>(colour)] = 10;
      // The scenario's own word on who may play is set for the same colours; the test of blank
      // seats depends on it.
      game->scenarioHeader.players[static_cast<size_t>(colour)].computer = 1;
    }
    game->setup.chosenHero.fill(255);
    game->setup.chosenHero[2] = 17;
    game->setup.townType.fill(-1);
    game->setup.townType[5] = 3;
    game->setup.townType[7] = 42;      // a saved game's town type that no table knows
    game->setup.startingBonus[0] = 1;
    game->setup.startingBonus[5] = 9;  // unknown: random
    // Hero 17 is looked up by index for its name, so the vector must be long enough before the
    // name is written.
    game->heroes.resize(128);
    std::snprintf(game->heroes[17].name, sizeof game->heroes[17].name, "Ayla");
  }
};

TEST_F(ScenarioInfoTest, FourColoursGiveFourRowsWithTheirPictureAreas) {
  TScenarioInfoDialog dialog(*game);
  // ASSERT, because the loop below indexes the rows.
  ASSERT_EQ(dialog.rows.size(), 4u);
  const int colours[4] = {0, 2, 5, 7};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(dialog.rows[static_cast<size_t>(r)].colour, colours[r]);
    // Rows stand 50 pixels apart from 124 on, so the four lie at 124, 174, 224 and 274.
    EXPECT_EQ(dialog.rows[static_cast<size_t>(r)].y, 124 + 50 * r);
    for (int first : {SCENARIO_INFO_HERO_AREA, SCENARIO_INFO_TOWN_AREA, SCENARIO_INFO_BONUS_AREA,
                      SCENARIO_INFO_PLAYER_ROW}) {
      // Widget ids count by colour and positions by row: the hero area of colour 5 has the id base
      // + 5 but lies in the third row, at 224.
      TWidget* area = dialog.FindWidget(first + colours[r]);
      ASSERT_NE(area, nullptr) << first;
      EXPECT_EQ(area->y, 124 + 50 * r);
    }
  }
  for (int colour : {1, 3, 4, 6})
    for (int first : {SCENARIO_INFO_HERO_AREA, SCENARIO_INFO_TOWN_AREA, SCENARIO_INFO_BONUS_AREA})
      EXPECT_EQ(dialog.FindWidget(first + colour), nullptr) << colour;
  // What a saved game gives outside the tables shows as random or none.
  EXPECT_EQ(dialog.rows[1].hero, 17);
  EXPECT_EQ(dialog.rows[1].heroName, "Ayla");
  EXPECT_EQ(dialog.rows[0].hero, -1);
  EXPECT_EQ(dialog.rows[0].portrait, "hpsrand6.pcx");
  EXPECT_EQ(dialog.rows[0].heroName, GeneralText(TEXT_NO_HERO));
  EXPECT_EQ(dialog.rows[2].town, 3);
  // Row 3 is colour 7: its town type 42 lies outside the table and becomes -1, the value for a
  // random town.
  EXPECT_EQ(dialog.rows[3].town, -1);
  EXPECT_EQ(dialog.rows[0].bonus, 1);
  // Row 2 is colour 5: the unknown bonus 9 becomes 3, while the valid 1 of colour 0 is kept.
  EXPECT_EQ(dialog.rows[2].bonus, 3);
  // Nothing can be changed: the difficulties and the turn slider are disabled.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(dialog.FindWidget(SCENARIO_INFO_DIFFICULTY + k)->flags & WIDGET_DISABLED);
  EXPECT_TRUE(dialog.FindWidget(SCENARIO_INFO_DIFFICULTY)->flags & WIDGET_HIGHLIGHTED);
  EXPECT_TRUE(dialog.FindWidget(SCENARIO_INFO_TURN_SLIDER)->flags & WIDGET_DISABLED);
}

// A game started without the selection window (the demo) keeps the set-up's blank seats (0 for
// every colour): only the colours the scenario lets someone play get rows and flags, here the
// local player's own and three enemies on a map of four.
TEST_F(ScenarioInfoTest, BlankSeatsGiveRowsAndFlagsOnlyToTheScenariosColours) {
  // Overwrites the seats from SetUp, so the seats no longer tell which colours take part and the
  // scenario header must decide.
  game->setup.seat.fill(0);
  // Eight different teams, so the local player has no ally but itself, and a colour that does not
  // play would show up as one enemy too many.
  for (size_t c = 0; c < 8; ++c) game->scenarioHeader.team[c] = static_cast<uint8_t>(c);
  TScenarioInfoDialog dialog(*game);
  ASSERT_EQ(dialog.rows.size(), 4u);
  for (int colour : {1, 3, 4, 6}) EXPECT_EQ(dialog.FindWidget(SCENARIO_INFO_PLAYER_ROW + colour), nullptr) << colour;
  int allies = 0, enemies = 0;
  for (int k = 0; k < 8; ++k) {
    // The flag widgets exist for all eight positions, so visibility is what counts them.
    allies += (dialog.FindWidget(SCENARIO_INFO_ALLY_FLAG + k)->flags & WIDGET_VISIBLE) ? 1 : 0;
    enemies += (dialog.FindWidget(SCENARIO_INFO_ENEMY_FLAG + k)->flags & WIDGET_VISIBLE) ? 1 : 0;
  }
  EXPECT_EQ(allies, 1);
  EXPECT_EQ(enemies, 3);
  TTeamsPopup teams(*game);
  teams.ComputeTeams(*game);
  // Four and not eight, although the header names a team for every colour: the teams pop-up leaves
  // out the same colours.
  EXPECT_EQ(teams.teamCount, 4);
}

TEST_F(ScenarioInfoTest, PicturesExplainThemselvesOnlyWhenThereIsSomethingToShow) {
  TScenarioInfoDialog dialog(*game);
  // The call returns true even though nothing opens: the area is recognised, it just has nothing
  // to explain.
  EXPECT_TRUE(dialog.ShowHelpPopup(SCENARIO_INFO_HERO_AREA + 0));  // no hero: no pop-up
  EXPECT_TRUE(dialog.ShowHelpPopup(SCENARIO_INFO_TOWN_AREA + 0));  // random town: none either
  EXPECT_TRUE(shownPopups.empty());
  // Colour 2 has a hero, colour 5 a known town and colour 0 a bonus; with the teams area that
  // makes four pop-ups.
  dialog.ShowHelpPopup(SCENARIO_INFO_HERO_AREA + 2);
  dialog.ShowHelpPopup(SCENARIO_INFO_TOWN_AREA + 5);
  dialog.ShowHelpPopup(SCENARIO_INFO_BONUS_AREA + 0);
  dialog.ShowHelpPopup(SCENARIO_INFO_TEAMS_AREA);
  EXPECT_EQ(shownPopups.size(), 4u);
}

TEST_F(ScenarioInfoTest, IconsOfTheConditions) {
  // No special condition, -1, and a type past the last icon both give the standard icon: 11 for
  // victory. For loss, -1 gives 3. Types in between are their own frame number.
  EXPECT_EQ(VictoryIconFrame(-1), 11);
  EXPECT_EQ(VictoryIconFrame(4), 4);
  EXPECT_EQ(VictoryIconFrame(12), 11);
  EXPECT_EQ(LossIconFrame(-1), 3);
  EXPECT_EQ(LossIconFrame(2), 2);
  // Set before the dialog is built, because its constructor picks the icons.
  game->victoryCondition.type = -1;
  game->lossCondition.type = -1;
  TScenarioInfoDialog dialog(*game);
  std::vector<int> frames;
  // The two condition icons are the sprites without an id of their own, and victory comes before
  // loss among the controls.
  for (TWidget* w : dialog.controls)
    if (auto* s = dynamic_cast<TSpriteWidget*>(w); s && s->id == -1) frames.push_back(s->frame);
  EXPECT_EQ(frames, (std::vector<int>{11, 3}));
}

// ---- High scores ----

TEST_F(SystemScreensTest, AScorePicksItsCreature) {
  // A threshold belongs to its own creature: 184 still gives 4, and 185 gives the next, 112.
  // Scores below the first threshold or above the last take the first or the last creature.
  // Campaign scores reach the same creatures at five times the value: 20 matches 4, and 1990
  // matches 398.
  struct Case {
    int table;
    int32_t score;
    int creature;
  } cases[] = {{HIGH_SCORE_STANDARD, 4, 42},    {HIGH_SCORE_STANDARD, 5, 28},     {HIGH_SCORE_STANDARD, 398, 13},
               {HIGH_SCORE_CAMPAIGN, 20, 42},   {HIGH_SCORE_CAMPAIGN, 1990, 13},  {HIGH_SCORE_STANDARD, 184, 4},
               {HIGH_SCORE_STANDARD, 185, 112},   {HIGH_SCORE_STANDARD, -7, 42},    {HIGH_SCORE_STANDARD, 100000, 13},
               {HIGH_SCORE_STANDARD, 397, 83}};
  for (const Case& c : cases) EXPECT_EQ(ScoreRankCreature(c.table, c.score), c.creature) << c.score;
  EXPECT_EQ(scoreRankCreatures[45].threshold, 184);
  EXPECT_EQ(scoreRankCreatures[116].threshold, 397);
  // The last threshold is a closing value; a score above it, such as 100000, still gets the last
  // creature.
  EXPECT_EQ(scoreRankCreatures[117].threshold, 32767);
}

TEST_F(SystemScreensTest, DefaultsPutTheCampaignTableFirstInTheFile) {
  highScoreManager->SetDefaults();
  const HighScoreEntry& standard = highScoreManager->tables[HIGH_SCORE_STANDARD][0];
  const HighScoreEntry& campaign = highScoreManager->tables[HIGH_SCORE_CAMPAIGN][0];
  // The default texts are indexed by table, row and field: 0 is the name, 1 the title, 2 the
  // second value and 3 the score. The numbers are stored as text and converted.
  EXPECT_STREQ(standard.name.data(), highScoreDefaultText[0][0][0]);
  EXPECT_EQ(standard.score, std::atoi(highScoreDefaultText[0][0][3]));
  EXPECT_EQ(standard.secondValue, std::atoi(highScoreDefaultText[0][0][2]));
  EXPECT_STREQ(campaign.title.data(), highScoreDefaultText[1][0][1]);
  const std::vector<uint8_t> bytes = highScoreManager->Encode();
  ASSERT_EQ(bytes.size(), HIGH_SCORE_FILE_SIZE);
  // Reading stops at the first zero byte, so this compares the name at the start of the file. The
  // standard table begins at byte 1100, halfway through, although it comes first in the default
  // texts.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), campaign.name.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 1100)), standard.name.data());
  // The rows as the screen writes them.
  const std::array<std::string, 5> row = HighScoreRowTexts(HIGH_SCORE_CAMPAIGN, 2);
  // Rows are counted from 0 in the table and from 1 on the screen.
  EXPECT_EQ(row[0], "3");
  EXPECT_EQ(row[3], std::to_string(highScoreManager->tables[HIGH_SCORE_CAMPAIGN][2].score));
  EXPECT_EQ(row[4], "");
}

TEST_F(SystemScreensTest, TheFileIsReadWithinItsBoundsAndItsTextsAreCut) {
  highScoreManager->SetDefaults();
  std::vector<uint8_t> bytes = highScoreManager->Encode();
  // A name and a title of 41 characters with no end: each is cut to 40.
  std::fill(bytes.begin(), bytes.begin() + 82, 'A');
  // A short file: the first row and the start of the second, which gets a new name only.
  bytes.resize(HIGH_SCORE_ENTRY_SIZE + 10);
  // Four bytes, so that the closing zero is written along with the name.
  std::memcpy(bytes.data() + HIGH_SCORE_ENTRY_SIZE, "Zed", 4);
  // A copy made before loading, to show that a field the file does not reach keeps its old value.
  const HighScoreEntry second = highScoreManager->tables[HIGH_SCORE_CAMPAIGN][1];
  ASSERT_TRUE(platform::WriteFileAtomically(HighScorePath(), bytes.data(), bytes.size()));
  // A short file is no error: the result is 0, and what is there is taken over.
  EXPECT_EQ(highScoreManager->Open(-1), 0);
  EXPECT_EQ(std::string(highScoreManager->tables[HIGH_SCORE_CAMPAIGN][0].name.data()), std::string(40, 'A'));
  EXPECT_EQ(std::string(highScoreManager->tables[HIGH_SCORE_CAMPAIGN][0].title.data()), std::string(40, 'A'));
  EXPECT_EQ(HighScoreRowTexts(HIGH_SCORE_CAMPAIGN, 0)[1].size(), 40u);
  EXPECT_STREQ(highScoreManager->tables[HIGH_SCORE_CAMPAIGN][1].name.data(), "Zed");
  EXPECT_EQ(highScoreManager->tables[HIGH_SCORE_CAMPAIGN][1].score, second.score);
  // A file longer than the tables gives only its first 2200 bytes.
  std::vector<uint8_t> longer(HIGH_SCORE_FILE_SIZE + 500, 'B');
  ASSERT_TRUE(platform::WriteFileAtomically(HighScorePath(), longer.data(), longer.size()));
  highScoreManager->Open(-1);
  EXPECT_EQ(std::string(highScoreManager->tables[HIGH_SCORE_STANDARD][10].title.data()), std::string(40, 'B'));
  std::filesystem::remove(HighScorePath());
  // A missing file leaves the tables as they are.
  const std::vector<uint8_t> before = highScoreManager->Encode();
  highScoreManager->Open(-1);
  EXPECT_EQ(highScoreManager->Encode(), before);
}

TEST_F(SystemScreensTest, ResetAsksFirstThenWritesTheDefaults) {
  highScoreManager->SetDefaults();
  // The odd score marks the tables in memory and the zero bytes mark the file, so a refused reset
  // can be seen to leave both alone.
  highScoreManager->tables[HIGH_SCORE_STANDARD][0].score = 9999;
  std::vector<uint8_t> old(HIGH_SCORE_FILE_SIZE, 0);
  ASSERT_TRUE(platform::WriteFileAtomically(HighScorePath(), old.data(), old.size()));
  answer = false;
  EXPECT_FALSE(ResetHighScores());
  EXPECT_EQ(questions, std::vector<std::string>{GeneralText(TEXT_HIGH_SCORE_RESET_QUESTION)});
  EXPECT_EQ(highScoreManager->tables[HIGH_SCORE_STANDARD][0].score, 9999);
  std::vector<uint8_t> file;
  ASSERT_TRUE(platform::ReadWholeFile(HighScorePath(), file));
  EXPECT_EQ(file, old);
  // With consent, the defaults go to the tables and to the disk, and the two must agree byte for
  // byte.
  answer = true;
  EXPECT_TRUE(ResetHighScores());
  ASSERT_TRUE(platform::ReadWholeFile(HighScorePath(), file));
  EXPECT_EQ(file.size(), HIGH_SCORE_FILE_SIZE);
  EXPECT_EQ(file, highScoreManager->Encode());
  // The campaign table leads the file, so its first default name stands at byte 0, where the old
  // file had a zero.
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), highScoreDefaultText[1][0][0]);
  // Removed because the game folder is shared and a later test would otherwise load this file.
  std::filesystem::remove(HighScorePath());
}

}  // namespace
