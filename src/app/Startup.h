// Program start-up and the single exit path. RunProgram is the entry: it makes sure only one
// copy runs, initialises everything once, creates the main window and hands control to the
// main control routine, which never returns. ShutdownAndExit serves normal exit and every
// fatal error alike: it shows the fatal message, if any, releases everything in a fixed order
// and ends the process with code 0. Main thread only.
//
// The twelve singletons are created in this order and deleted in the reverse one: executive,
// inputManager, mouseManager, heroWindowManager, soundManager, highScoreManager, game,
// advManager, combatManager, townManager, pathFinder, adventureAI. With the environment
// variable TARNHOLT_TRACE set, each creation and deletion is reported on standard error.
#pragma once

#include <atomic>

extern bool programInitialized;   // InitializeProgram has finished
extern bool exitInProgress;       // ShutdownAndExit runs; a second call returns at once
extern std::atomic<bool> windowClosing;        // the window is going away: its position is no longer kept
extern std::atomic<bool> executiveStopping;    // the executive is being stopped: closing no longer exits
extern std::atomic<bool> appActive;            // the program is the active application
extern bool outOfMemoryReported;  // FatalOutOfMemory has formatted its banner

// windowClosing, executiveStopping and appActive are atomic: the sound workers read them from
// their own threads.

// The entry. Command line: [--game-dir DIR] [--script FILE] [--test-dialog NAME] (a developer's
// test dialog shown before the start-up clips, TTestDialog.h). Returns the process exit code:
// 0 (also when another copy runs), 2 for a bad command line or a bad script.
int RunProgram(int argc, char** argv);

// The once-only initialisation; false only when called a second time. Every failure inside
// it ends the program.
bool InitializeProgram();
// Constructs the twelve singletons in order (not opened) and stores their pointers.
void CreateManagers();
// Deletes every singleton that exists, in the reverse order, and clears its pointer.
void DeleteManagers();

// The exit path. `message` (or null) is shown as a fatal error first. Never returns, except
// when it is already running: then it returns at once.
void ShutdownAndExit(const char* message);
// Shows the out-of-memory banner through ShutdownAndExit.
void FatalOutOfMemory();

// Tells the player a file could not be read or written (general text 11 with the file's name)
// in an OK box; returns when the player closes it.
void ShowFileError(const char* fileName);

// True while the adventure, battle or town screen is open.
bool IsGameScreenActive();
