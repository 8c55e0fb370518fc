// RunMain: the main control routine. RunProgram calls it once everything is initialised; it
// never returns: the program ends through ShutdownAndExit. It starts the executive, loads the
// shared palettes and fonts (engine/gfx/Palette.h, Font.h), opens the sound manager, runs the first-run speed test and the
// logo clips, then loops over the main menu, starting, playing and ending games until the
// player quits; the closing clip plays last. Main thread only.
//
// What the loop needs of screens and rules built elsewhere (the main menu window, the load
// window, the high scores, the message box, the new game from a map, the adventure screen)
// goes through `frontEndHooks` (frontend/FrontEndHooks.h), which app/Seams.cpp installs; each
// hook is its subsystem's operation, or the least that a started game needs until that
// subsystem is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "frontend/FrontEndHooks.h"

struct VideoSummary;

[[noreturn]] void RunMain();

// A milestone of the menu loop on standard error, with TARNHOLT_TRACE set (for scripted runs).
void TraceMenuLoop(const char* what, const char* detail = "");

// Gives back what the exit path releases: the three fonts it holds and the 24-bit players'
// palette.
void ReleaseSharedFonts();

// Chooses the first player and starts the new game from the map named in the set-up; with the
// chosen heroes on a restart (frontEndHooks.startGame).
bool StartGameFromSetup(bool withChosenHeroes);

// Sets the current map name (world/Game.h) to general text 101; always true.
bool ResetNewGameState();

// The menu choice for a pass of the loop: a pending game-end request other than 108 is taken
// (and cleared) without showing the menu; otherwise the main menu runs.
int32_t TakeMenuChoice(const std::function<int32_t()>& runMainMenu);

// The demo map's whole-file test.
extern const char* const DEMO_MAP_MISSING_TEXT;
extern const char* const DEMO_MAP_MODIFIED_TEXT;
enum class DemoMapState { Playable, Missing, Modified };
// Reads MAPS/y7demo.y7m whole and compares its CRC-32 with the shipped map's.
DemoMapState CheckDemoMap(uint32_t expectedCrc);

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
