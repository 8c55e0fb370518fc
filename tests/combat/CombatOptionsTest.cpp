// The combat options dialog: which control sets which setting, the two army information boxes
// as one three-way choice, the defaults, the volumes without a sound device, the right-click
// rows, the click of a check box, and the settings file written at closing only after a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CombatBarArt.h"
#include "CombatPopupArt.h"
#include "SystemScreensArt.h"
#include "TempDir.h"
#include "combat/TCombatOptionsDialog.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSpriteWidget.h"

namespace {

std::vector<std::string> told;
std::vector<std::string> explained;
int clicks = 0;

// Builds a widget command for the dialog. Callers keep it in a named variable because HandleEvent
// may rewrite the event it is given: the closing test sends CMD_RELEASED and reads CMD_CLOSE back
// from the same object.
InputEvent Command(int subtype, int id, int modifiers = 0) {
  return InputEvent{EVENT_COMMAND, subtype, id, modifiers, 0, 0, 0, nullptr};
}

// Each test gets default settings, a settings file in its own temporary folder, and empty records
// of the texts and clicks the dialog produces. Tests change a setting directly or send a command
// through HandleEvent, then compare the setting with the look of the control. The global settings
// and click hook are put back afterwards.
class CombatOptionsTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    // The static folder is generated on the first call and reused by later tests, so the returned
    // reference stays valid between them.
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      AddSystemScreensArt(data);
      AddCombatBarArt(data);
      AddCombatPopupArt(data);
    });
    return folder.Path();
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    // The copy has to come before the new path and the defaults, or TearDown would put the test's
    // own values back.
    savedSettings_ = settings;
    // Closing a changed dialog writes to this path, so it points into the temporary folder and not
    // at a real settings file.
    settings.SetFilePath(dir_.path() + "/tarnholt.ini");
    settings.SetDefaults();
    told.clear();
    explained.clear();
    clicks = 0;
    savedClick_ = buttonClickHook;
    // The lambda captures nothing and counts in a file-level variable, so it does not depend on
    // the fixture object.
    buttonClickHook = [] { ++clicks; };
  }
  void TearDown() override {
    buttonClickHook = savedClick_;
    settings = savedSettings_;
    ToolkitTest::TearDown();
  }

  // A dialog whose boxes go to the lists above.
  std::unique_ptr<TCombatOptionsDialog> Dialog() {
    auto dialog = std::make_unique<TCombatOptionsDialog>(0);
    // Both callbacks are replaced before any event is sent, so a message is recorded as text and
    // can be compared.
    dialog->tell = [](const char* text) { told.push_back(text); };
    dialog->explain = [](const char* text) { explained.push_back(text); };
    return dialog;
  }
  // Controls act when they are let go, so this is the command that changes a setting. The result
  // is dropped; tests that need it call HandleEvent themselves.
  static void Release(TCombatOptionsDialog& dialog, int id) {
    InputEvent release = Command(CMD_RELEASED, id);
    dialog.HandleEvent(release);
  }
  // A missing id and a widget of another kind both give -1, which matches neither the off frame 0
  // nor the on frame 1.
  static int Frame(const TCombatOptionsDialog& dialog, int id) {
    auto* box = dynamic_cast<TSpriteWidget*>(dialog.FindWidget(id));
    return box ? box->frame : -1;
  }
  std::string SettingsPath() const { return dir_.path() + "/tarnholt.ini"; }

  TempDir dir_;
  Settings savedSettings_;
  ButtonClickHook savedClick_ = nullptr;
};

TEST_F(CombatOptionsTest, EachCheckBoxTogglesItsSettingAndShowsIt) {
  struct Case {
    int id;
    // A pointer to member lets one loop read and check a different field of the global settings
    // for each box.
    int32_t Settings::*setting;
  };
  const Case cases[] = {{COMBAT_OPTIONS_AUTO_CREATURES, &Settings::combatAutoCreatures},
                        {COMBAT_OPTIONS_AUTO_SPELLS, &Settings::combatAutoSpells},
                        {COMBAT_OPTIONS_CATAPULT, &Settings::combatCatapult},
                        {COMBAT_OPTIONS_BALLISTA, &Settings::combatBallista},
                        {COMBAT_OPTIONS_FIRST_AID_TENT, &Settings::combatFirstAidTent},
                        {COMBAT_OPTIONS_GRID, &Settings::showCombatGrid},
                        {COMBAT_OPTIONS_SHADE, &Settings::combatShadeLevel},
                        {COMBAT_OPTIONS_MOUSE_HEX, &Settings::showCombatMouseHex},
                        {COMBAT_OPTIONS_SPELL_BOOK, &Settings::animateSpellBook}};
  auto dialog = Dialog();
  // The constructor publishes the dialog through this global pointer, and destroying the dialog
  // clears it again, as the end of the test checks.
  EXPECT_EQ(combatOptionsDialog, dialog.get());
  for (const Case& c : cases) {
    const int32_t before = settings.*c.setting;
    EXPECT_EQ(Frame(*dialog, c.id), before) << c.id;
    Release(*dialog, c.id);
    // XOR with 1 swaps 0 and 1, so the check holds whichever value the setting has by default.
    EXPECT_EQ(settings.*c.setting, before ^ 1) << c.id;
    EXPECT_EQ(Frame(*dialog, c.id), before ^ 1) << c.id;
  }
  // The speed: the chosen button is dimmed (it takes no press), the others live.
  Release(*dialog, COMBAT_OPTIONS_SPEED + 2);
  EXPECT_EQ(settings.combatSpeed, 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ((dialog->FindWidget(COMBAT_OPTIONS_SPEED + i)->flags & WIDGET_DIMMED) != 0, i == 2) << i;
  // A press on a check box clicks; a press on a volume marker does not.
  InputEvent press = Command(CMD_PRESSED, COMBAT_OPTIONS_GRID);
  dialog->HandleEvent(press);
  InputEvent marker = Command(CMD_PRESSED, COMBAT_OPTIONS_MUSIC + 3);
  dialog->HandleEvent(marker);
  // The count covers the whole test: the releases above added no click, and neither did the volume
  // marker.
  EXPECT_EQ(clicks, 1);
  dialog.reset();
  EXPECT_EQ(combatOptionsDialog, nullptr);
}

// Level 1 is the statistics box, level 2 the spells box and 0 neither. Pressing the box that is on
// gives 0; pressing the other one moves the choice straight over, so from level 1 the spells box
// gives 2 and the statistics box goes dark.
TEST_F(CombatOptionsTest, TheArmyInformationBoxesAreOneChoiceOfThree) {
  struct Case {
    int level, pressed, after;
  };
  const Case cases[] = {{0, COMBAT_OPTIONS_ARMY_STATISTICS, 1}, {1, COMBAT_OPTIONS_ARMY_STATISTICS, 0},
                        {0, COMBAT_OPTIONS_ARMY_SPELLS, 2},     {2, COMBAT_OPTIONS_ARMY_SPELLS, 0},
                        {1, COMBAT_OPTIONS_ARMY_SPELLS, 2},     {2, COMBAT_OPTIONS_ARMY_STATISTICS, 1}};
  for (const Case& c : cases) {
    // The level is set before the dialog is built, because the first two checks read the frames
    // the constructor chose.
    settings.combatArmyInfoLevel = c.level;
    auto dialog = Dialog();
    EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_ARMY_STATISTICS), c.level == 1 ? 1 : 0);
    EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_ARMY_SPELLS), c.level == 2 ? 1 : 0);
    Release(*dialog, c.pressed);
    EXPECT_EQ(settings.combatArmyInfoLevel, c.after) << c.level << " " << c.pressed;
    EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_ARMY_STATISTICS), c.after == 1 ? 1 : 0) << c.level << " " << c.pressed;
    EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_ARMY_SPELLS), c.after == 2 ? 1 : 0) << c.level << " " << c.pressed;
  }
}

TEST_F(CombatOptionsTest, DefaultsPutTheCombatOptionsBackAndLeaveTheVolumes) {
  // Each combat option starts away from its default, so one that the button left out would show up
  // below.
  settings.combatAutoCreatures = settings.combatAutoSpells = settings.combatCatapult = 0;
  settings.combatBallista = settings.combatFirstAidTent = settings.animateSpellBook = 0;
  settings.showCombatGrid = settings.showCombatMouseHex = settings.combatShadeLevel = 1;
  settings.combatArmyInfoLevel = 2;
  settings.combatSpeed = 1;
  settings.musicVolume = 3;
  settings.soundVolume = 7;
  auto dialog = Dialog();
  Release(*dialog, COMBAT_OPTIONS_DEFAULTS);
  for (int32_t v : {settings.combatAutoCreatures, settings.combatAutoSpells, settings.combatCatapult,
                    settings.combatBallista, settings.combatFirstAidTent, settings.animateSpellBook})
    EXPECT_EQ(v, 1);
  for (int32_t v : {settings.showCombatGrid, settings.showCombatMouseHex, settings.combatShadeLevel,
                    settings.combatArmyInfoLevel, settings.combatSpeed})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(settings.musicVolume, 3);
  EXPECT_EQ(settings.soundVolume, 7);
  // The controls show the defaults.
  EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_CATAPULT), 1);
  EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_GRID), 0);
  EXPECT_EQ(Frame(*dialog, COMBAT_OPTIONS_ARMY_SPELLS), 0);
  // Speed 0 is the default, so the first speed button is the dimmed one and the button for the
  // earlier speed 1 is live again.
  EXPECT_TRUE(dialog->FindWidget(COMBAT_OPTIONS_SPEED)->flags & WIDGET_DIMMED);
  EXPECT_FALSE(dialog->FindWidget(COMBAT_OPTIONS_SPEED + 1)->flags & WIDGET_DIMMED);
  EXPECT_TRUE(dialog->changed);
}

TEST_F(CombatOptionsTest, WithoutASoundDeviceTheVolumeMarkersStayAtZero) {
  settings.musicVolume = 0;
  settings.soundVolume = 0;
  auto dialog = Dialog();
  Release(*dialog, COMBAT_OPTIONS_MUSIC + 4);
  Release(*dialog, COMBAT_OPTIONS_SOUND + 2);
  EXPECT_EQ(settings.musicVolume, 0);
  EXPECT_EQ(settings.soundVolume, 0);
  // Each of the two refused releases tells the same text once, and neither marks the settings as
  // changed.
  EXPECT_EQ(told, std::vector<std::string>(2, GeneralText(151)));
  EXPECT_FALSE(dialog->changed);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ((dialog->FindWidget(COMBAT_OPTIONS_MUSIC + i)->flags & WIDGET_VISIBLE) != 0, i == 0) << i;
  // Above 0 the marker moves (the sound manager has nothing to apply it to here).
  settings.soundVolume = 5;
  // The volume goes from 5 to 2 and is also kept as the last volume; the marker shown is the one
  // whose offset equals the volume.
  Release(*dialog, COMBAT_OPTIONS_SOUND + 2);
  EXPECT_EQ(settings.soundVolume, 2);
  EXPECT_EQ(settings.lastSoundVolume, 2);
  EXPECT_TRUE(dialog->FindWidget(COMBAT_OPTIONS_SOUND + 2)->flags & WIDGET_VISIBLE);
  EXPECT_FALSE(dialog->FindWidget(COMBAT_OPTIONS_SOUND + 5)->flags & WIDGET_VISIBLE);
}

TEST_F(CombatOptionsTest, RightClicksShowTheRowOfTheirControl) {
  EXPECT_EQ(TCombatOptionsDialog::HelpRow(COMBAT_OPTIONS_CLOSE), 330);
  EXPECT_EQ(TCombatOptionsDialog::HelpRow(COMBAT_OPTIONS_DEFAULTS), 331);
  EXPECT_EQ(TCombatOptionsDialog::HelpRow(COMBAT_OPTIONS_SPELL_BOOK), 368);
  EXPECT_EQ(TCombatOptionsDialog::HelpRow(COMBAT_OPTIONS_BACKGROUND), -1);
  auto dialog = Dialog();
  const int32_t grid = settings.showCombatGrid;
  // A press that carries the right-button modifier explains the control just as a right-click
  // does. The grid therefore fills entries 0 and 1, and the close button entry 2.
  for (int subtype : {CMD_RIGHT_CLICK, CMD_PRESSED}) {
    InputEvent right = Command(subtype, COMBAT_OPTIONS_GRID, MOD_RIGHT_BUTTON);
    dialog->HandleEvent(right);
  }
  InputEvent close = Command(CMD_RIGHT_CLICK, COMBAT_OPTIONS_CLOSE, MOD_RIGHT_BUTTON);
  EXPECT_EQ(dialog->HandleEvent(close), EVENT_USED);
  ASSERT_EQ(explained.size(), 3u);
  EXPECT_EQ(explained[0], helpTexts[8][35].help);
  EXPECT_EQ(explained[2], helpTexts[8][0].help);
  EXPECT_EQ(settings.showCombatGrid, grid) << "a right-click changes nothing";
  EXPECT_EQ(clicks, 0);
}

// Written once at closing and only after a change: opened and closed, nothing; a box toggled
// twice, written all the same.
TEST_F(CombatOptionsTest, TheSettingsAreWrittenOnlyAfterAChange) {
  // One whole visit to the dialog: open, release the given controls, close. The close command is
  // rewritten for the window manager and leaves the button's id as the result.
  auto run = [&](const std::vector<int>& releases) {
    auto dialog = Dialog();
    // Cleared after construction, so what is written depends on the releases alone.
    dialog->changed = false;
    for (int id : releases) Release(*dialog, id);
    InputEvent close = Command(CMD_RELEASED, COMBAT_OPTIONS_CLOSE);
    EXPECT_EQ(dialog->HandleEvent(close), EVENT_REWRITTEN);
    EXPECT_EQ(close.subtype, CMD_CLOSE);
    EXPECT_EQ(heroWindowManager->resultId, COMBAT_OPTIONS_CLOSE);
    dialog->Finish();
  };
  std::filesystem::remove(SettingsPath());
  run({});
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  // Two toggles bring the grid back to its first value, yet the file appears: the changed mark
  // counts, not a comparison of values.
  run({COMBAT_OPTIONS_GRID, COMBAT_OPTIONS_GRID});
  EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
  std::filesystem::remove(SettingsPath());
  run({COMBAT_OPTIONS_GRID});
  // A separate object reads the file, so the 1 can come from nowhere but the disk. The grid was 0
  // before this run's single toggle.
  Settings stored;
  stored.SetFilePath(SettingsPath());
  stored.ReadRegistry();
  EXPECT_EQ(stored.showCombatGrid, 1);
}

}  // namespace
