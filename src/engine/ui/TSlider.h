// TSlider: the scroll bar and value slider: an arrow at each end, a bar between them and a
// thumb that shows a position in 0 .. count - 1. Horizontal when wider than high, vertical
// otherwise. The position changes by a click on an arrow (one step, on release), a click on the
// bar (a page, or straight to the point with page step 0), dragging, and, with the keyboard
// flag, the arrow and page keys; each change is reported to the routine. While the left button
// is held the slider runs its own event loop. A slider too short for its thumb to travel keeps
// position 0 for every click on its bar.
#pragma once

#include <functional>

#include "engine/ui/TWidget.h"

class Bitmap8;
class Sprite;

class TSlider : public TWidget {
 public:
  static constexpr int TYPE = 1;
  static constexpr int DRAG_BAND = 40;  // how far off the slider a drag still moves the thumb
  using Routine = std::function<void(int position, TWindow* owner)>;

  // artFlag picks the sprites "SlideBuH.def" / "SlideBuV.def" (set) or "iGPCrDiv.def" /
  // "OvButn2.def" (clear); a page step of 0 or less makes every bar click jump to the point.
  TSlider(int x, int y, int width, int height, int id, int count, Routine routine, bool artFlag, int pageStep,
          bool keyboard);
  ~TSlider() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;
  void SetEnabled(bool enable) override;
  void OnFocus() override { hasFocus = true; }
  void OnUnfocus() override { hasFocus = false; }

  // Position, thumb and count back to their start with a new count (at least 1).
  virtual void Reset(int newCount);
  // Clamps and stores the position; neither draws nor reports.
  virtual void SetPosition(int newPosition);
  // Keeps the position when it still fits.
  virtual void SetCount(int newCount);

  void SetArt(const char* spriteName);
  // The position nearest the point (the mouse's coordinate along the slider, relative to the
  // owner window).
  void PositionFromPoint(int coordinate);
  int ThumbOffsetFor(int p) const;
  bool Horizontal() const { return width > height; }

  Sprite* sprite = nullptr;
  Bitmap8* bar = nullptr;
  int32_t reportedPosition = 0;
  int32_t position = 0;
  int32_t thumbOffset = 0;
  int32_t travel = 0;
  int32_t count;
  int32_t trackLength = 0;
  int32_t pageStep;
  int32_t buttonSize = 0;
  int16_t mouseX = 0;  // the last mouse position seen, relative to the owner window
  int16_t mouseY = 0;
  bool keyboard;
  bool hasFocus = false;
  Routine routine;

 private:
  int Start() const { return Horizontal() ? x : y; }
  int MouseAlong() const { return Horizontal() ? mouseX : mouseY; }
  void StoreMouse(const InputEvent& event);
  int OnTrackPress(InputEvent& event, bool dragging);
  int Release(InputEvent& event);
  void KeyStep(int key);
  void Report();
  void Show();
  // Draws with the given arrow pressed (0 the first, 1 the second), or as the mouse says (-1).
  void DrawWithArrow(int pressedArrow);

  int32_t pressModifiers_ = 0;
};
