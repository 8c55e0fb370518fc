/*
 * Drives the settings through real files in a temporary folder: a test writes a file, loads it,
 * and compares both the fields in memory and the text that Load or Save left on disk. Load is more
 * than a read, since it checks the stored values, fills in defaults, makes an id where the stored
 * one is bad and writes the result back. The clock and the shared random generator feed that id,
 * so the fixture fixes both before each test. Files that are damaged, too large or impossible to
 * write must still leave usable settings.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "engine/core/Random.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

namespace {

// The 36 characters allowed in the second and third place of an id. The order matters, because a
// new id is made by indexing into it: 0 is A, 25 is Z and 26 is the digit 0.
const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Gives each test its own folder, a manual clock, a known seed and one Settings object whose file
// does not exist yet. Tests that need several loads make further Settings objects on the same
// path, so that nothing carries over in memory.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock);
    SeedRandom(4242);
    file = dir.path() + "/tarnholt.ini";
    s.SetFilePath(file);
    s.SetDesktopSize(1920, 1080);
  }
  // The clock is a member of the fixture, so the global source must let go of it before the
  // fixture is destroyed.
  void TearDown() override { platform::SetClockSource(nullptr); }

  // Replaces the whole file. Binary mode keeps zero bytes and line ends just as the test gives
  // them.
  void WriteFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The value a name has in the file, as the game would read it back.
  std::string Stored(const std::string& name) {
    platform::SettingsStore store(file);
    EXPECT_TRUE(store.Open());
    // The buffer starts with a marker that no test expects as a value.
    char text[400] = "<missing>";
    store.GetString(name, text, sizeof text);
    return text;
  }

  // The length is checked first for a reason: strchr also finds the terminating zero, so a shorter
  // id could otherwise pass. The first character must be a letter; the other two may be letters or
  // digits.
  static bool ValidId(const char* id) {
    return std::strlen(id) == 3 && std::strchr(ALPHABET, id[1]) && std::strchr(ALPHABET, id[2]) && id[0] >= 'A' &&
           id[0] <= 'Z';
  }

  platform::ManualClock clock{123456};
  TempDir dir;
  std::string file;
  Settings s;
};

// Pairs a name in the file with the member it is loaded into, so that one loop can check the
// memory and another the file.
struct Default {
  const char* name;
  int32_t Settings::*field;
  int32_t value;
};

// Show Intro and the player's network name are not in this table; the tests check them separately.
const Default defaults[] = {
    {"Music Volume", &Settings::musicVolume, 5},
    {"Sound Volume", &Settings::soundVolume, 5},
    {"Last Music Volume", &Settings::lastMusicVolume, 5},
    {"Last Sound Volume", &Settings::lastSoundVolume, 5},
    {"Walk Speed", &Settings::walkSpeed, 2},
    {"Computer Walk Speed", &Settings::computerWalkSpeed, 3},
    {"Show Route", &Settings::showRoute, 1},
    {"Move Reminder", &Settings::moveReminder, 1},
    {"Quick Combat", &Settings::quickCombat, 0},
    {"Video Subtitles", &Settings::videoSubtitles, 1},
    {"Town Outlines", &Settings::townOutlines, 1},
    {"Animate SpellBook", &Settings::animateSpellBook, 1},
    {"Window Scroll Speed", &Settings::windowScrollSpeed, 1},
    {"Blackout Computer", &Settings::blackoutComputer, 0},
    {"First Time", &Settings::firstTime, 1},
    {"Test Decomp", &Settings::testDecomp, 0},
    {"Test Read", &Settings::testRead, 0},
    {"Test Blit", &Settings::testBlit, 0},
    {"Bink Video", &Settings::binkVideo, 0},
    {"Autosave", &Settings::autosave, 1},
    {"Show Combat Grid", &Settings::showCombatGrid, 0},
    {"Show Combat Mouse Hex", &Settings::showCombatMouseHex, 0},
    {"Combat Shade Level", &Settings::combatShadeLevel, 0},
    {"Combat Army Info Level", &Settings::combatArmyInfoLevel, 0},
    {"Combat Auto Creatures", &Settings::combatAutoCreatures, 1},
    {"Combat Auto Spells", &Settings::combatAutoSpells, 1},
    {"Combat Catapult", &Settings::combatCatapult, 1},
    {"Combat Ballista", &Settings::combatBallista, 1},
    {"Combat First Aid Tent", &Settings::combatFirstAidTent, 1},
    {"Combat Speed", &Settings::combatSpeed, 0},
    {"Main Game Show Menu", &Settings::mainGameShowMenu, 1},
    {"Main Game X", &Settings::mainGameX, 10},
    {"Main Game Y", &Settings::mainGameY, 10},
    {"Main Game Full Screen", &Settings::mainGameFullScreen, 1},
};

// The context goes into each failure message, because several tests share this check.
void ExpectDefaults(const Settings& s, const std::string& context) {
  for (const Default& d : defaults) EXPECT_EQ(s.*d.field, d.value) << d.name << " (" << context << ")";
  EXPECT_STREQ(s.networkDefaultName, "Player") << context;
}

}  // namespace

TEST_F(SettingsTest, FirstStartWritesEveryDefault) {
  s.Load();
  ExpectDefaults(s, "first start");
  EXPECT_EQ(s.showIntro, 1);
  EXPECT_TRUE(ValidId(s.uniqueSystemId)) << s.uniqueSystemId;
  EXPECT_EQ(std::string(s.appPath), Settings::CurrentAppPath());
  EXPECT_EQ(s.appPath[std::strlen(s.appPath) - 1], '/');

  for (const Default& d : defaults) EXPECT_EQ(Stored(d.name), std::to_string(d.value)) << d.name;
  EXPECT_EQ(Stored("Show Intro"), "1");
  EXPECT_EQ(Stored("Unique System ID"), s.uniqueSystemId);
  EXPECT_EQ(Stored("Network Default Name"), "Player");
  EXPECT_EQ(Stored("AppPath"), s.appPath);

  std::string id = s.uniqueSystemId;
  // The three file names are derived from the id: with K2P the first is RMTK2PRC.BIN. They have to
  // be rebuilt whenever the id changes.
  EXPECT_EQ(std::string(s.networkReceivedCopyName), "RMT" + id + "RC.BIN");
  EXPECT_EQ(std::string(s.networkSecondCopyName), "RMT" + id + "RD.BIN");
  EXPECT_EQ(std::string(s.networkSentCopyName), "RMT" + id + "SC.BIN");
}

TEST_F(SettingsTest, NewUniqueIdMixesClockAndSharedGenerator) {
  // Three draws, each clock + value + 1; the sums are taken modulo 2^32.
  clock.Advance(0xFFFFFF00u - clock.Now());  // a clock close to wrapping
  uint32_t now = clock.Now();
  // Seeded twice with the same value: once to work out the expected id, and again before Load so
  // that it meets the same three draws.
  SeedRandom(77);
  // The sums build on one another: b includes a, and c includes b. With the clock at 0xFFFFFF00, a
  // draw of 255 or more already wraps a past zero.
  uint32_t a = now + static_cast<uint32_t>(RandomValue()) + 1;
  uint32_t b = a + now + static_cast<uint32_t>(RandomValue()) + 1;
  uint32_t c = now + static_cast<uint32_t>(RandomValue()) + 1 + b;
  // The last sum picks the first character, from the 26 letters only; b and a pick the second and
  // third from all 36.
  char expected[4] = {static_cast<char>('A' + c % 26), ALPHABET[b % 36], ALPHABET[a % 36], 0};

  SeedRandom(77);
  s.Load();
  EXPECT_STREQ(s.uniqueSystemId, expected);
}

TEST_F(SettingsTest, EachStoredValueIsCheckedOnItsOwn) {
  // Numbers out of range fall back to the default and are not moved to the nearest limit: a walk
  // speed of 5 becomes 2, not 4. Window positions are moved to the limit instead, so -50 becomes
  // 0. On/off values keep their lowest bit: 2 and 6 give 0, while 3 and -1 give 1.
  struct Case {
    const char* line;      // what the file holds besides "Music Volume=3"
    const char* name;      // the value to look at afterwards
    const char* expected;  // in memory and written back
  } cases[] = {
      {"Music Volume=12", "Music Volume", "5"},
      {"Music Volume=-1", "Music Volume", "5"},
      {"Sound Volume=10", "Sound Volume", "5"},
      {"Last Music Volume=9", "Last Music Volume", "3"},  // always equals "Music Volume"
      {"Walk Speed=0", "Walk Speed", "2"},
      {"Walk Speed=5", "Walk Speed", "2"},
      {"Walk Speed=4", "Walk Speed", "4"},
      {"Computer Walk Speed=1", "Computer Walk Speed", "3"},
      {"Computer Walk Speed=6", "Computer Walk Speed", "3"},
      {"Window Scroll Speed=3", "Window Scroll Speed", "1"},
      {"Window Scroll Speed=-1", "Window Scroll Speed", "1"},
      {"Combat Army Info Level=3", "Combat Army Info Level", "0"},
      {"Combat Speed=7", "Combat Speed", "0"},
      {"Show Route=2", "Show Route", "0"},
      {"Show Route=3", "Show Route", "1"},
      {"Autosave=-1", "Autosave", "1"},
      {"First Time=6", "First Time", "0"},
      {"Main Game Full Screen=0", "Main Game Full Screen", "0"},
      {"Test Decomp=-7", "Test Decomp", "-7"},  // not checked
      {"Main Game X=5000", "Main Game X", "1120"},
      {"Main Game Y=5000", "Main Game Y", "480"},
      {"Main Game X=-50", "Main Game X", "0"},
      // Missing or damaged values take their own default.
      {"", "Show Route", "1"},
      {"Walk Speed=fast", "Walk Speed", "2"},
      {"Walk Speed=99999999999", "Walk Speed", "2"},
      {"Main Game Full Screen=", "Main Game Full Screen", "1"},
      {"Network Default Name=Bartholomew the Unready", "Network Default Name", "Bartholomew the Unre"},
      {"", "Network Default Name", "Player"},
      {"Show Intro=0", "Show Intro", "0"},
  };
  for (const Case& c : cases) {
    // A case that names Music Volume again makes a duplicate, and the later line counts: with 3
    // and then 12, the 12 is refused and the result is the default 5, not 3.
    WriteFile(std::string("Music Volume=3\n") + c.line + "\n");
    Settings fresh;
    fresh.SetFilePath(file);
    fresh.Load();
    // Reads the file and not the object, which proves that Load wrote the corrected value back.
    EXPECT_EQ(Stored(c.name), c.expected) << c.line;
    EXPECT_EQ(fresh.lastMusicVolume, fresh.musicVolume) << c.line;
  }
}

TEST_F(SettingsTest, BadUniqueIdsAreReplaced) {
  // These fail by length, by lower case or by a slash or dot. The id becomes part of file names,
  // so path characters must not get through.
  for (const char* stored : {"", "AB", "../", "a/b", "ab1", "Z9"}) {
    WriteFile(std::string("Music Volume=5\nUnique System ID=") + stored + "\n");
    Settings fresh;
    fresh.SetFilePath(file);
    fresh.Load();
    EXPECT_TRUE(ValidId(fresh.uniqueSystemId)) << stored << " gave " << fresh.uniqueSystemId;
    EXPECT_EQ(Stored("Unique System ID"), fresh.uniqueSystemId);
    EXPECT_EQ(std::string(fresh.networkSentCopyName), "RMT" + std::string(fresh.uniqueSystemId) + "SC.BIN");
  }
  // A good id is kept; a longer one keeps its first three characters.
  for (const char* stored : {"Q7X", "K2PXYZ"}) {
    WriteFile(std::string("Music Volume=5\nUnique System ID=") + stored + "\n");
    Settings fresh;
    fresh.SetFilePath(file);
    fresh.Load();
    // K2PXYZ is therefore cut to K2P and kept, not replaced by a new id.
    EXPECT_EQ(std::string(fresh.uniqueSystemId), std::string(stored, 3));
  }
}

TEST_F(SettingsTest, WindowStaysOnASmallDesktop) {
  WriteFile("Music Volume=5\nMain Game X=10\nMain Game Y=300\n");
  // The window is 800x600, so on this desktop x can be at most 800 - 800 = 0 and y at most 700 -
  // 600 = 100. The stored 10 and 300 both move to those limits.
  s.SetDesktopSize(800, 700);
  s.Load();
  EXPECT_EQ(s.mainGameX, 0);
  EXPECT_EQ(s.mainGameY, 100);
}

TEST_F(SettingsTest, RoundTripThroughTheFile) {
  s.Load();
  // Each number set here differs from its default, so a value that was not saved or not read back
  // cannot pass unnoticed.
  s.musicVolume = 9;
  s.soundVolume = 0;
  s.walkSpeed = 4;
  s.computerWalkSpeed = 5;
  s.showRoute = 0;
  s.quickCombat = 1;
  s.windowScrollSpeed = 2;
  s.blackoutComputer = 1;
  s.firstTime = 0;
  s.testDecomp = 87;
  s.testRead = 140;
  s.testBlit = 33;
  s.binkVideo = 1;
  s.combatArmyInfoLevel = 2;
  s.combatSpeed = 1;
  s.combatCatapult = 0;
  s.mainGameX = 321;
  s.mainGameY = 123;
  s.mainGameFullScreen = 0;
  std::strcpy(s.uniqueSystemId, "K2P");
  // Backslash, percent, equals sign and tab are characters a name=value text format could easily
  // alter. The name has 17 characters, below the 20 at which names are cut.
  std::strcpy(s.networkDefaultName, "Odo \\ 50% = win\t!");
  ASSERT_TRUE(s.Save());

  Settings back;
  back.SetFilePath(file);
  back.Load();
  EXPECT_EQ(back.musicVolume, 9);
  // The last volumes were not set above; they come back equal to the current ones, 9 and 0.
  EXPECT_EQ(back.lastMusicVolume, 9);
  EXPECT_EQ(back.soundVolume, 0);
  EXPECT_EQ(back.lastSoundVolume, 0);
  EXPECT_EQ(back.walkSpeed, 4);
  EXPECT_EQ(back.computerWalkSpeed, 5);
  EXPECT_EQ(back.showRoute, 0);
  EXPECT_EQ(back.quickCombat, 1);
  EXPECT_EQ(back.windowScrollSpeed, 2);
  EXPECT_EQ(back.blackoutComputer, 1);
  EXPECT_EQ(back.firstTime, 0);
  EXPECT_EQ(back.testDecomp, 87);
  EXPECT_EQ(back.testRead, 140);
  EXPECT_EQ(back.testBlit, 33);
  EXPECT_EQ(back.binkVideo, 1);
  EXPECT_EQ(back.combatArmyInfoLevel, 2);
  EXPECT_EQ(back.combatSpeed, 1);
  EXPECT_EQ(back.combatCatapult, 0);
  EXPECT_EQ(back.mainGameX, 321);
  EXPECT_EQ(back.mainGameY, 123);
  EXPECT_EQ(back.mainGameFullScreen, 0);
  EXPECT_STREQ(back.uniqueSystemId, "K2P");
  EXPECT_STREQ(back.networkDefaultName, "Odo \\ 50% = win\t!");
  EXPECT_STREQ(back.networkReceivedCopyName, "RMTK2PRC.BIN");
}

TEST_F(SettingsTest, SavingKeepsValuesItDoesNotWrite) {
  // Holds one setting that Save leaves alone and one name the game does not know; both must
  // survive the rewrite of the file.
  WriteFile("Show Intro=0\nMusic Volume=4\nAnother Program=keep me\n");
  s.Load();
  s.soundVolume = 2;
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Stored("Show Intro"), "0");
  EXPECT_EQ(Stored("Another Program"), "keep me");
  EXPECT_EQ(Stored("Sound Volume"), "2");
  EXPECT_EQ(Stored("AppPath"), Settings::CurrentAppPath());
  // No temporary file may be left beside the settings after a successful save.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_F(SettingsTest, AppPathIsRewrittenOnlyWhenItDiffers) {
  std::string upper = Settings::CurrentAppPath();
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  WriteFile("Music Volume=5\nAppPath=" + upper + "\n");
  s.Load();
  EXPECT_EQ(Stored("AppPath"), upper);  // the same folder without regard to case

  WriteFile("Music Volume=5\nAppPath=/somewhere/else/\n");
  s.Load();
  EXPECT_EQ(Stored("AppPath"), Settings::CurrentAppPath());
}

TEST_F(SettingsTest, DamagedFileGivesDefaults) {
  using namespace std::string_literals;
  // The s suffix makes a std::string with its full length; as a plain literal the text would end
  // at the first zero byte. Neither the 9 nor the 3 may be picked up from these broken lines.
  WriteFile("\x01\x02\xff\xfe=\n\0\0Music Volume\n=9\n[[[\n\0\0\0Walk Speed==3"s);
  s.Load();
  ExpectDefaults(s, "damaged file");
  EXPECT_TRUE(ValidId(s.uniqueSystemId));
  EXPECT_EQ(Stored("Music Volume"), "5");
}

// A settings file far beyond any the game writes is not read: play goes on with the defaults,
// the player is told, and the file stays as it was.
TEST_F(SettingsTest, AnOversizedFileIsRefusedWithAMessageAndTheDefaultsKept) {
  // Both values are valid and differ from the defaults 5 and 2, so finding the defaults afterwards
  // shows that not even the start of the file was used.
  std::string text = "Music Volume=9\nWalk Speed=3\n";
  while (text.size() <= platform::SettingsStore::MAX_FILE_BYTES) text += "Unknown Value=1234567890\n";
  WriteFile(text);
  ::testing::internal::CaptureStderr();
  s.Load();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ExpectDefaults(s, "oversized file");
  EXPECT_NE(err.find("more than the 1048576 a settings file may have"), std::string::npos) << err;
  // Load normally writes its result back; here it must not, or the player's file would be replaced
  // by defaults.
  EXPECT_EQ(ReadFile(), text);
}

TEST_F(SettingsTest, UnwritableFolderIsReportedOnceAndPlayGoesOn) {
  // The settings folder's place is taken by a plain file, so nothing can be made or written.
  std::ofstream(dir.path() + "/blocker") << "x";
  s.SetFilePath(dir.path() + "/blocker/tarnholt.ini");
  ::testing::internal::CaptureStderr();
  s.Load();
  ExpectDefaults(s, "unwritable folder");
  EXPECT_TRUE(ValidId(s.uniqueSystemId));
  s.musicVolume = 7;
  // The second attempt fails as well but must stay silent. The capture spans Load and both saves,
  // so the message may appear once across all three.
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.Save());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("settings cannot be saved"), std::string::npos) << err;
  // The first and the last occurrence are the same place, so there is exactly one; the check
  // before it rules out that both searches found nothing.
  EXPECT_EQ(err.find("settings cannot be saved"), err.rfind("settings cannot be saved")) << err;
}

TEST_F(SettingsTest, ResetCombatOptions) {
  s.Load();
  // Each option is first moved away from its combat default, so that the reset has something to
  // change in all of them.
  s.animateSpellBook = s.combatAutoCreatures = s.combatAutoSpells = 0;
  s.combatCatapult = s.combatBallista = s.combatFirstAidTent = 0;
  s.showCombatGrid = s.showCombatMouseHex = s.combatShadeLevel = 1;
  s.combatArmyInfoLevel = s.combatSpeed = 2;
  s.musicVolume = s.soundVolume = 8;
  s.ResetCombatOptions();
  for (int32_t v : {s.animateSpellBook, s.combatAutoCreatures, s.combatAutoSpells, s.combatCatapult,
                    s.combatBallista, s.combatFirstAidTent})
    EXPECT_EQ(v, 1);
  for (int32_t v : {s.showCombatGrid, s.showCombatMouseHex, s.combatShadeLevel, s.combatArmyInfoLevel, s.combatSpeed})
    EXPECT_EQ(v, 0);
  // The volumes are not combat options and keep the 8 they were given.
  EXPECT_EQ(s.musicVolume, 8);
  EXPECT_EQ(s.soundVolume, 8);
}
