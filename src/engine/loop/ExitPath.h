// The single exit path. ShutdownAndExit serves normal exit and every fatal error alike: it
// runs the exit steps in the order they were added (app/Startup.cpp lists them beside the
// creation order), then ends the process with `exitStatus` (1 with a fatal message). One of the steps shows the fatal
// message, if any (ShowExitMessage); a message that no step showed is shown last, so an exit
// before start-up added its steps still says what happened. Main thread only.
#pragma once

#include <atomic>
#include <functional>

extern bool programInitialized;   // InitializeProgram has finished
extern bool exitInProgress;       // ShutdownAndExit runs; a second call returns at once
extern std::atomic<bool> windowClosing;        // the window is going away: its position is no longer kept
extern std::atomic<bool> executiveStopping;    // the executive is being stopped: closing no longer exits
extern std::atomic<bool> appActive;            // the program is the active application
extern bool outOfMemoryReported;  // FatalOutOfMemory has formatted its banner
// The process's exit status: 0 unless a start failed (set before the exit path runs). An exit
// path that shows a fatal message ends with 1 at least.
extern int exitStatus;

// windowClosing, executiveStopping and appActive are atomic: the sound workers read them from
// their own threads.

// Adds a step at the end of the exit path (at start-up; a step adds no further steps).
void AddExitStep(std::function<void()> step);
// Forgets every step (for tests that list their own).
void ClearExitSteps();

// The exit path. `message` (or null) is shown as a fatal error on the way. Never returns,
// except when it is already running: then it returns at once.
void ShutdownAndExit(const char* message);
// Shows the out-of-memory banner through ShutdownAndExit.
void FatalOutOfMemory();

// The exit step that shows the fatal message the exit path runs with, if any, in a system
// message box (after leaving full screen, which would hide it).
void ShowExitMessage();
