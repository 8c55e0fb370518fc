// Settings: the player's options, the window's place, the first run's speed-test results and
// the machine's identity. Read once at start-up (Load, before the window exists), checked
// value by value and written back; every later change is written at once by Save, which every
// screen that changes a setting calls. The values live in the settings file of
// platform::SettingsStore under the names in quotes below.
//
// One instance, `settings`, used from the main thread. Flags are int32 values reduced to
// their lowest bit when checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int UNIQUE_ID_SIZE = 4;        // 3 characters and the terminating zero
constexpr int NETWORK_NAME_SIZE = 21;    // 20 characters and the terminating zero
constexpr int APP_PATH_SIZE = 350;       // 349 characters and the terminating zero
constexpr int NETWORK_COPY_NAME_SIZE = 13;  // "RMTxxxRC.BIN" and the terminating zero

class Settings {
 public:
  Settings() = default;

  // The start-up load: clears the network block, reads the file, forms the network copy
  // names from the unique id and writes every value back.
  void Load();
  // Reads the file into the values and checks them. A first start (no "Music Volume") takes
  // every default and writes them; a missing or damaged value takes its own default.
  void ReadRegistry();
  // Writes every value except "Show Intro" and "AppPath". False when the file could not be
  // written (reported once on standard error; the game goes on with the values in memory).
  bool WriteRegistry();
  // What every screen that changes a setting calls.
  bool Save() { return WriteRegistry(); }
  // Sets every default, a new unique id, and writes "AppPath".
  void SetDefaults();
  // Brings every value into its valid range (see Settings.cpp for the table).
  void Validate();
  // The combat options dialog's "reset": the six display and computer-control flags on, the
  // grid, hex, shade, army info and speed options off. Volumes stay as they are.
  void ResetCombatOptions();
  // Changes a value for this run only: later writes keep the value the file had, unless the
  // player sets that value again (then the new value is written as usual).
  void SetForThisRun(int32_t Settings::*field, int32_t value);

  // The desktop size that keeps the saved window position on screen; the graphics layer sets
  // it from its probe before Load.
  void SetDesktopSize(int width, int height);
  // Uses this file instead of SettingsStore::DefaultPath() (empty: the default again).
  void SetFilePath(const std::string& path) { filePath_ = path; }
  std::string FilePath() const;

  // The program's folder followed by "/" (what "AppPath" holds).
  static std::string CurrentAppPath();

  int32_t showIntro = 0;            // "Show Intro": kept, written only when missing
  int32_t musicVolume = 0;          // "Music Volume" 0-9
  int32_t soundVolume = 0;          // "Sound Volume" 0-9
  int32_t lastMusicVolume = 0;      // "Last Music Volume": equals musicVolume after a load
  int32_t lastSoundVolume = 0;      // "Last Sound Volume": equals soundVolume after a load
  int32_t walkSpeed = 0;            // "Walk Speed" 1-4: human heroes on the map
  int32_t computerWalkSpeed = 0;    // "Computer Walk Speed" 2-5
  int32_t showRoute = 0;            // "Show Route" flag
  int32_t moveReminder = 0;         // "Move Reminder" flag
  int32_t quickCombat = 0;          // "Quick Combat" flag
  int32_t videoSubtitles = 0;       // "Video Subtitles" flag
  int32_t townOutlines = 0;         // "Town Outlines" flag
  int32_t animateSpellBook = 0;     // "Animate SpellBook" flag
  int32_t windowScrollSpeed = 0;    // "Window Scroll Speed" 0-2
  int32_t blackoutComputer = 0;     // "Blackout Computer" flag: hide computer players' moves
  int32_t firstTime = 0;            // "First Time" flag: speed test and logos still to run
  int32_t testDecomp = 0;           // "Test Decomp": speed test, percent of playing time
  int32_t testRead = 0;             // "Test Read": speed test, percent
  int32_t testBlit = 0;             // "Test Blit": speed test, percent
  int32_t binkVideo = 0;            // "Bink Video": play the alternative clips
  char uniqueSystemId[UNIQUE_ID_SIZE] = {};         // "Unique System ID": 3 of A-Z, 0-9
  char networkDefaultName[NETWORK_NAME_SIZE] = {};  // "Network Default Name"
  int32_t autosave = 0;             // "Autosave" flag
  int32_t showCombatGrid = 0;       // "Show Combat Grid" flag
  int32_t showCombatMouseHex = 0;   // "Show Combat Mouse Hex" flag
  int32_t combatShadeLevel = 0;     // "Combat Shade Level" flag
  int32_t combatArmyInfoLevel = 0;  // "Combat Army Info Level" 0-2
  int32_t combatAutoCreatures = 0;  // "Combat Auto Creatures" flag
  int32_t combatAutoSpells = 0;     // "Combat Auto Spells" flag
  int32_t combatCatapult = 0;       // "Combat Catapult" flag
  int32_t combatBallista = 0;       // "Combat Ballista" flag
  int32_t combatFirstAidTent = 0;   // "Combat First Aid Tent" flag
  int32_t combatSpeed = 0;          // "Combat Speed" 0-2
  int32_t mainGameShowMenu = 0;     // "Main Game Show Menu" flag: kept, nothing depends on it
  int32_t mainGameX = 0;            // "Main Game X": window's left edge when windowed
  int32_t mainGameY = 0;            // "Main Game Y": window's top edge
  int32_t mainGameFullScreen = 0;   // "Main Game Full Screen" flag
  char appPath[APP_PATH_SIZE] = {};  // "AppPath": the program's folder and "/"
  int32_t networkTimeout = 0;       // "Network Timeout" 1000-60000: ms before a silent machine is lost

  // Network copies of the saved game, formed from the unique id at every load (not stored).
  char networkReceivedCopyName[NETWORK_COPY_NAME_SIZE] = {};  // "RMT%sRC.BIN"
  char networkSecondCopyName[NETWORK_COPY_NAME_SIZE] = {};    // "RMT%sRD.BIN"
  char networkSentCopyName[NETWORK_COPY_NAME_SIZE] = {};      // "RMT%sSC.BIN"

 private:
  void ClearNetworkBlock();
  void NewUniqueId();
  void FormNetworkCopyNames();
  void WriteAppPath();
  void ReportWriteFailure(const std::string& why);
  // The value to write for a member: the stored one while a run-only value stands.
  int32_t StoredValue(int32_t Settings::*field);

  int desktopWidth_ = 1920;   // not stored
  int desktopHeight_ = 1080;  // not stored
  std::string filePath_;      // empty: SettingsStore::DefaultPath()
  bool writeFailureReported_ = false;
  // Values changed for this run only (not stored).
  struct RunOverride {
    int32_t Settings::*field;  // the member
    int32_t runValue;          // the value in memory for this run
    int32_t storedValue;       // the value the file keeps
  };
  std::vector<RunOverride> runOverrides_;
};

extern Settings settings;
