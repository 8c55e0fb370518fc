// Vuvidovi: the graphics layer. It owns the 800x600 back buffer in the display's 16-bit format
// that every drawing routine writes into (through the window manager's screen bitmap and
// `backBufferBitmap`, which borrow it), and the front buffer that holds what the player sees.
// A screen update copies what changed in a rectangle of the back buffer to the front buffer (a
// third buffer remembers what was last copied), composites the software cursor into the copy
// (never into the back buffer) and presents that part. The back buffer is our own memory and
// never moves, so the bitmaps that borrow it stay valid for the
// whole run. It is module state, not a class; main thread only.
//
// Every desktop suits the game (the display converts when it presents), so IsDesktop16Bit
// answers true; the pixel format is 5-6-5.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/Bitmap16.h"
#include "platform/Display.h"

// A rectangle of the screen, right and bottom exclusive.
struct ScreenRect {
  int left;
  int top;
  int right;
  int bottom;
};

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int SCREEN_PITCH = SCREEN_WIDTH * 2;  // bytes per row of the back and front buffers

// Borrows the back buffer from program start; drawing code that is not a window uses it.
extern Bitmap16 backBufferBitmap;

// The software cursor as the screen update sees it. The mouse manager installs one; without
// it no cursor is drawn.
class CursorLayer {
 public:
  virtual ~CursorLayer() = default;
  // The rectangle the cursor covers on the display now; false when no cursor is drawn.
  virtual bool DrawnRect(ScreenRect& rect) = 0;
  // Draws the part of the cursor that lies inside `clip` into `frame` (the front buffer).
  virtual void DrawClipped(Bitmap16& frame, const ScreenRect& clip) = 0;
};
void SetCursorLayer(CursorLayer* layer);

// Always true: we convert when presenting. Also records the desktop size.
bool IsDesktop16Bit();
int GetDesktopWidth();
int GetDesktopHeight();

// Opens the layer on the given display (the main window's when null) in the mode of the
// "Main Game Full Screen" setting, clears both buffers, tells the resource side the pixel
// format, and installs the screenshot source.
void InitGraphics(std::unique_ptr<platform::Display> display = nullptr);
// The layer's answers to the window procedure (displayHooks, MainWindow.h): the full-screen
// toggle, leaving full screen before a fatal box, the paint handler and the last release.
// app/Seams.cpp installs them; they act once InitGraphics has run.
void InstallDisplayHooks();
// Leaves full screen and lets the display go. The buffers stay.
void ShutdownGraphics();
bool GraphicsOpen();

uint16_t* BackBufferPixels();
// What the player sees: 800x600 pixels, pitch SCREEN_PITCH.
const uint16_t* FrontBufferPixels();

// The front buffer as a bitmap, for the mouse manager, which draws the cursor straight into
// what the player sees (with its save-under) and never into the back buffer.
Bitmap16& FrontBufferBitmap();
// Presents a rectangle of the front buffer as it stands (the cursor's own moves). Nothing when
// the layer is closed, the window is minimised, or the rectangle is empty.
void PresentFrontRect(const ScreenRect& rect);
// Presents several rectangles of the front buffer in one present (a cursor's old and new
// places); empty ones are left out, and nothing is presented when all are empty.
void PresentFrontRects(const ScreenRect* rects, int count);

// Shows a rectangle of the back buffer with the cursor. Only the part that differs from what
// the player already sees is copied and presented, as the 32x32 cells that hold a change (one
// present, whatever their number), and nothing is presented when nothing in it changed (the first update of a new display presents the whole screen). Nothing when the
// layer is closed, the window is minimised, or the rectangle is empty; the rectangle is cut at
// the screen's edges. While presents are held (HeldPresents) the present waits for the next
// idle point; so do the two above.
void UpdateScreenRect(const ScreenRect& rect);
// The paint handler: shows what changed and presents the whole screen again. Answers 1.
int PaintWindow();

// Presents held back to the next idle point. While a holder lives (the game's main loop keeps
// one), screen updates and cursor moves reach the front buffer at once, so screenshots and
// later updates see them, but the display shows them only at the next idle point, in one
// present of every part drawn since: draws made in a row without a wait reach the player
// together, and what is drawn over before any wait is never shown on its own. Holders nest;
// the last one to end presents what is held.
class HeldPresents {
 public:
  HeldPresents();
  ~HeldPresents();
  HeldPresents(const HeldPresents&) = delete;
  HeldPresents& operator=(const HeldPresents&) = delete;
};
// How long, on the game's clock, a held part may wait while the game is busy without waiting
// (a computer player's turn, a long save): past it the next update or busy pump shows it.
constexpr uint32_t HELD_PRESENT_MOST_MS = 50;
// The idle point: presents every held part in one present; nothing when none is held.
void PresentHeld();
// The busy game's pump: presents what is held only once it has waited HELD_PRESENT_MOST_MS.
void PresentHeldIfOverdue();

// The full-screen toggle (F4): true when the requested mode is (or already was) in force.
// A switch shows the whole screen again and saves the setting.
bool SetFullScreen(bool fullScreen);
// The switch itself; false while another switch runs.
bool SwitchDisplayMode(bool fullScreen);

// The fatal error of the display: "DirectDraw Error (%d):..." with the error's name, the source
// file and line, through the program's exit path. Returns only when an error box is already
// being prepared.
void ReportDirectDrawError(int32_t code, const char* file, int line);
std::string FormatDirectDrawError(int32_t code, const char* file, int line);
// The code of a display error by name ("DDERR_SURFACELOST"), or 0 for an unknown name.
int32_t DirectDrawErrorCode(const char* name);
