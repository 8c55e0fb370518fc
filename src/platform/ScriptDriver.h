// The script driver: plays the game from a text file instead of the keyboard and mouse, for
// end-to-end tests and for trying the game without a display (docs/scripting.md). A loaded
// script installs a virtual clock that moves only by the script's waits and the game's own
// waits, so a run is the same every time. Input is fed only when the game pumps its messages,
// one script line per pump; while a `wait` runs, each pump moves the clock by a small step.
// When the script runs out the pump delivers MessageKind::ScriptEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Reads and checks a whole script. On a line it does not understand it returns false with a
// message naming the line number; nothing of the script is kept then.
bool LoadScript(const std::string& path, std::string& error);
// The same from the script's text; `name` is used in messages.
bool LoadScriptText(const std::string& text, const std::string& name, std::string& error);
// Forgets the script and gives the clock back to the system (tests).
void UnloadScript();
bool ScriptRunning();

// Called by the pump: feeds the next line's input, or moves the clock while a wait runs.
void StepScript();

// Fills 800x600 pixels (RGB565, rows top to bottom) with what the player sees. The display
// sets it; until then a screenshot is black.
using ScreenCaptureHook = std::function<void(uint16_t* pixels)>;
void SetScreenCaptureHook(ScreenCaptureHook hook);
// The number of players of the running network session, or -1 when none runs. While a session
// runs, `wait` lets real time pass as well, and `await players N LIMIT_MS` waits (in real time,
// at most LIMIT_MS) until the session has N players, saying on standard error how it ended.
using SessionPlayersHook = std::function<int()>;
void SetSessionPlayersHook(SessionPlayersHook hook);
bool SessionPlayersHookSet();

// What `await turn LIMIT_MS`, `await order LIMIT_MS`, `await box LIMIT_MS` and `await screen
// NAME LIMIT_MS` ask of the game: "turn" (this machine holds the turn on the adventure map),
// "order" (a stack of this machine's player waits for an order in a battle on the screen),
// "box" (a box or window waits over a game screen) or "screen NAME" (the named screen is up;
// the names are ScriptScreenNames()). The awaits wait in real time, at most LIMIT_MS, and say on
// standard error how they ended; without a hook nothing is ever reached.
using ScriptConditionHook = std::function<bool(const std::string& condition)>;
void SetScriptConditionHook(ScriptConditionHook hook);
bool ScriptConditionHookSet();
// What `pick NAME` asks of the game: select the file NAME (a map or saved game, with or without
// its extension) in the list of the selection window that is up, as a press on its row would.
// False when no list is up or it has no such file; the script says on standard error which.
using ScriptPickHook = std::function<bool(const std::string& name)>;
void SetScriptPickHook(ScriptPickHook hook);
// The screens `await screen` knows.
const std::vector<std::string>& ScriptScreenNames();

// Writes the screen the player sees as a 24-bit BMP file. False when it cannot be written.
bool WriteScreenShot(const std::string& path);

}  // namespace platform
