// The main window: one 800x600 window titled "Tarnholt" for the whole run. The engine creates
// it once at start-up, after the settings are read, and destroys it on the exit path. Only the
// main thread calls these.
#pragma once

namespace platform {

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Creates the window with an 800x600 client area at (x, y), windowed or covering the desktop.
// On failure returns false and puts the reason in `error`.
bool CreateMainWindow(int x, int y, bool fullScreen, const char** error);
void DestroyMainWindow();
bool MainWindowExists();

// What the window procedure asks before it records a move.
bool IsMainWindowMinimized();
bool IsMainWindowMaximized();
bool IsMainWindowFullScreen();
// Restores the window when it is minimised and brings it to the front (another player's
// battle begins against this machine's player).
void RestoreAndRaiseMainWindow();
// Top-left corner of the window, in the same terms CreateMainWindow takes it.
void GetMainWindowPosition(int& x, int& y);

// Keeps mouse messages coming to the window while a button is held outside it.
void CaptureMouse(bool capture);
// The last mouse position the window saw, in the 800x600 game screen.
void GetMousePosition(int& x, int& y);
void SetMousePosition(int x, int y);  // recorded by the event pump and the script driver
// Whether the left button is held now, as the delivered messages tell it.
bool IsLeftButtonHeld();
void SetLeftButtonHeld(bool held);
// Shows or hides the system's own mouse pointer over the window (the game draws its own).
void ShowSystemCursor(bool show);
// The modifier keys held now.
void GetModifierKeys(bool& shift, bool& ctrl, bool& alt);

}  // namespace platform
