// Program start-up and the order of the exit path. RunProgram is the entry: it makes sure only
// one copy runs, initialises everything once, creates the main window and hands control to the
// main control routine, which never returns. The exit path (engine/loop/ExitPath.h) runs the
// steps CreateManagers adds: it shows the fatal message, if any, releases everything in a fixed
// order and ends the process with code 0. Main thread only.
//
// The twelve singletons are created in this order and deleted in the reverse one: executive,
// inputManager, mouseManager, heroWindowManager, soundManager, highScoreManager, game,
// advManager, combatManager, townManager, pathFinder, adventureAI. With the environment
// variable TARNHOLT_TRACE set, each creation and deletion is reported on standard error.
#pragma once

#include "engine/loop/ExitPath.h"

// The entry. Command line: [--game-dir DIR] [--script FILE] [--test-dialog NAME] [--test-battle
// NAME] [--high-scores] [--campaign N] [--multiplayer] (a developer's test dialog or fixture
// battle shown before the start-up clips, TTestDialog.h, TestBattle.h; the high-score screen
// before the first main menu; the campaign window of campaign N, 0-6, in place of the first main
// menu; the multiplayer menu behind the load choice).
// Returns the process exit code:
// 0 (also when another copy runs), 2 for a bad command line or a bad script.
int RunProgram(int argc, char** argv);
// The campaign of --campaign, -1 for none.
extern int requestedCampaign;
// --multiplayer: the main menu's load choice runs the multiplayer menu first (hot seat, or a
// network game hosted, joined or found by address), and its load window becomes the hot-seat
// table or the network set-up room.
extern bool multiplayerMenuRequested;

// The once-only initialisation; false only when called a second time. Every failure inside
// it ends the program.
bool InitializeProgram();
// Constructs the twelve singletons in order (not opened) and stores their pointers; the first
// call also adds the exit path's steps.
void CreateManagers();
// Deletes every singleton that exists, in the reverse order, and clears its pointer.
void DeleteManagers();
