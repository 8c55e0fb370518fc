// MouseManager: the software cursor. It knows which cursor set and frame show, where the cursor
// was drawn, and whether it is hidden (a nesting count that starts at 1, so the cursor stays
// hidden until the first show). The cursor is drawn straight into the picture the player sees
// (the graphics layer's front buffer), never into the back buffer, with the pixels under it kept
// in a save-under so that moving or hiding it puts them back; a screen update that copies the
// back buffer over the cursor refreshes the save-under and draws the cursor again (through the
// CursorLayer hook). The idle tick polls it every pass: it redraws every 33 ms when the mouse
// moved and steps the spell cursor every 100 ms.
//
// The first manager of the executive's chain; answers every event with 0. Created once at
// start-up and reached through `mouseManager`. One re-entrant lock guards every operation. Only
// the main thread draws: a poll from another thread (the busy cursor around long blocking work)
// only advances the cursor frame, and the main thread shows it on its next poll.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Manager.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/loop/Vuvidovi.h"

class Sprite;

// Cursor sets.
enum : int32_t {
  CURSOR_SET_DEFAULT = 0,   // "crdeflt.def": frame 0 the arrow, 1 over a control
  CURSOR_SET_ADVENTURE = 1, // "cradvntr.def"
  CURSOR_SET_COMBAT = 2,    // "crcombat.def"
  CURSOR_SET_SPELL = 3,     // "crspell.def": always from frame 0, animated by the poll
  CURSOR_SET_ARTIFACT = 4,  // "artifact.def": an artifact carried by the mouse
};

struct CursorHotSpot {
  int32_t x;  // the pixel of the frame that lies on the mouse position
  int32_t y;
};

class MouseManager : public Manager, public CursorLayer {
 public:
  static constexpr int CURSOR_SETS = 5;
  static constexpr int HOT_SPOTS_PER_SET = 129;
  static constexpr int CURSOR_SIZE = 64;        // the cursor image and save-under are 64x64
  static constexpr uint32_t REDRAW_MS = 33;
  static constexpr uint32_t ANIMATION_MS = 100;
  static constexpr uint16_t COLOUR_KEY = 0x07FF;  // green and blue masks: transparent in the image

  MouseManager();
  ~MouseManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;  // 0 to every event

  // Chooses the cursor; -1 for either keeps the current one. Nothing while cursorLocked.
  void SetCursor(int frame, int set);
  // Draws the cursor at the mouse position. Unforced: only when visible and moved. Forced while
  // hidden: erases it.
  void DrawCursor(bool force);
  void GetPosition(int& x, int& y) const;
  // Nesting hide and show; a forced show makes the cursor visible whatever the count.
  void Hide();
  void Show(bool force);
  // The periodic work of the idle tick.
  void Poll();
  // Renders a frame of the current set into the cursor image.
  void RenderCursorFrame(int frame);
  // True shows the system cursor instead of the drawn one; false the reverse.
  void UseSystemCursor(bool useSystem);
  // Forgets where the cursor was drawn without erasing anything (the screen was redrawn).
  void ResetCursorState();

  static const char* CursorSpriteName(int set);
  static CursorHotSpot HotSpot(int set, int frame);

  // CursorLayer: what a screen update needs of the cursor.
  bool DrawnRect(ScreenRect& rect) override;
  void DrawClipped(Bitmap16& frame, const ScreenRect& clip) override;

  int32_t cursorLocked = 0;      // while non-zero SetCursor does nothing (a screen builds itself)
  ScreenRect drawnRect{0, 0, 0, 0};  // where the cursor was last drawn, clipped to the screen
  int32_t cursorSet = -1;        // -1 when none
  int32_t cursorFrame = -1;      // the frame rendered into the cursor image; -1 when none
  Sprite* cursorSprite = nullptr;  // the set's sprite from the resource cache
  int32_t drawnX = 0;            // top-left corner of the last draw (mouse minus hot spot)
  int32_t drawnY = 0;
  bool systemCursorShown = false;  // the mouse is outside the game area: the system's shows
  int32_t hiddenCount = 1;       // visible only at 0
  int32_t mouseX = 0;            // the last mouse position read
  int32_t mouseY = 0;
  int32_t busy = 0;              // raised while a drawing operation runs

 private:
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // True while the mouse stands elsewhere than where the cursor was last drawn.
  bool CursorMoved() const;
  // Puts the save-under back on the display at drawnRect.
  void RestoreSaveUnder(Bitmap16& display);
  // Copies the cursor image, without its colour key, onto the display at (drawnX, drawnY),
  // inside the clip rectangle.
  void DrawImage(Bitmap16& display, const ScreenRect& clip) const;

  mutable std::recursive_mutex lock_;
  std::thread::id mainThread_;
  Bitmap16 cursorImage_{CURSOR_SIZE, CURSOR_SIZE};
  Bitmap16 saveUnder_{CURSOR_SIZE, CURSOR_SIZE};
  bool settingCursor_ = false;  // re-entry guard of SetCursor
  bool drawing_ = false;        // re-entry guard of DrawCursor
  bool pollStarted_ = false;
  bool frameChangedOffThread_ = false;  // another thread rendered a frame the display lacks
  uint32_t redrawDeadline_ = 0;
  uint32_t animationDeadline_ = 0;
};

extern MouseManager* mouseManager;
