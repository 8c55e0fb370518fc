// RunMain: the main control routine. RunProgram calls it once everything is initialised; it
// never returns: the program ends through ShutdownAndExit. It starts the executive, loads the
// shared palettes and fonts, opens the sound manager, runs the first-run speed test and the
// logo clips, then loops over the main menu, starting, playing and ending games until the
// player quits; the closing clip plays last. Main thread only.
//
// What the loop needs of screens and rules built elsewhere (the main menu window, the load
// window, the high scores, the message box, the new game from a map, the adventure screen)
// goes through `frontEndHooks`; each hook is its subsystem's operation, or the least that a
// started game needs until that subsystem is built.
#pragma once

#include <cstddef>
#include <cstdint>

class Font;
class Manager;
class Palette;
struct VideoSummary;

[[noreturn]] void RunMain();

// Choices of the menu loop: the main menu's results and the game-end requests.
enum : int32_t {
  CHOICE_NONE = -1,
  CHOICE_NEW_GAME = 101,
  CHOICE_LOAD_GAME = 102,
  CHOICE_HIGH_SCORES = 103,
  CHOICE_CREDITS = 104,
  CHOICE_QUIT = 105,
  CHOICE_RESTART = 107,    // restart the scenario (from the adventure screen)
  CHOICE_MAIN_MENU = 108,  // back to the main menu
};
// Results of the selection windows.
constexpr int32_t SELECTION_CANCELLED = 30721;
constexpr int32_t SELECTION_OK = 30722;

// Set by the adventure screen when the player ends a game from it: a MENU_* choice for the
// next pass of the menu loop; CHOICE_NONE when none.
extern int32_t pendingGameEndRequest;
extern bool lobbyLaunched;     // a lobby launched the program to play one network game
extern bool lobbyGamePending;  // a lobby-launched game is being set up
extern int32_t memoryBudget;   // 5 until RunMain starts, then 8000

// The shared palettes and fonts, held from RunMain's start to the exit path.
extern Palette* gamePalette;  // "game.pal"
extern Font* tinyFont;        // "tiny.fnt"
extern Font* smallFont;       // "smalfont.fnt"
extern Font* mediumFont;      // "medfont.fnt"
extern Font* bigFont;         // "bigfont.fnt"
extern Font* scriptFont;      // "Calli10R.fnt"
// Gives back what the exit path releases: the three fonts it holds and the 24-bit players'
// palette.
void ReleaseSharedFonts();

// Sets the current map name (world/Game.h) to general text 101; always true.
bool ResetNewGameState();

// The menu choice for a pass of the loop: a pending game-end request other than 108 is taken
// (and cleared) without showing the menu; otherwise the main menu runs.
int32_t TakeMenuChoice(int32_t (*runMainMenu)());

// The demo map's whole-file test.
extern const char* const DEMO_MAP_MISSING_TEXT;
extern const char* const DEMO_MAP_MODIFIED_TEXT;
enum class DemoMapState { Playable, Missing, Modified };
// Reads MAPS/y7demo.y7m whole and compares its CRC-32 with the shipped map's.
DemoMapState CheckDemoMap(uint32_t expectedCrc);

// The operations of other subsystems that the menu loop runs.
struct FrontEndHooks {
  int32_t (*runMainMenu)();            // the main menu: CHOICE_NEW_GAME .. CHOICE_QUIT
  int32_t (*runLoadSelection)();       // the load window: SELECTION_CANCELLED, or the game is loaded
  void (*showHighScores)();
  void (*showMessage)(const char* text);  // an OK box
  bool (*askOkCancel)(const char* text);  // an OK and Cancel box: true for OK
  void (*showPopup)(const char* text);    // a box that closes when the mouse button comes up
  // Chooses the first player and starts the game from the map in the setup; with the chosen
  // heroes on a restart. False (after telling the player) when the map cannot be read.
  bool (*startGame)(bool withChosenHeroes);
  Manager* (*gameScreen)();            // the manager that plays a started game
};
extern FrontEndHooks frontEndHooks;

// What the first-run speed test concludes from the test clip's playback: how long decoding,
// drawing and reading took as percentages of the playing time, and whether this machine is
// fast enough for the alternative clips.
struct SpeedTestOutcome {
  int32_t decompPercent = 0;
  int32_t blitPercent = 0;
  int32_t readPercent = 0;
  bool binkVideo = false;
};
SpeedTestOutcome ChooseSpeedTestOutcome(const VideoSummary& summary);

// Plays the speed-test clip and stores its outcome in the settings ("Bink Video" and the
// three percentages); the caller saves them.
void RunSpeedTest();
// Plays the publisher's logo and, when it was not skipped, the studio's.
void PlayLogos();
