/*
 * Turns clicks, drags and keys into a position, draws the arrows, bar and thumb for it and tells
 * the routine. The offsets come from one layout, which SetArt computes from the widget's size and
 * its sprite. HandleEvent is the entry: a press goes to OnTrackPress, then a nested loop pumps
 * events until a button is released and Release finishes the gesture, while keys go to KeyStep.
 * Moves leave position and reportedPosition apart; Report compares the two, calls the routine when
 * they differ and makes them equal again.
 */
#include "engine/ui/TSlider.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "platform/Clock.h"

namespace {

// Scan codes the keyboard slider answers.
enum : int {
  KEY_UP = 72,
  KEY_PAGE_UP = 73,
  KEY_LEFT = 75,
  KEY_RIGHT = 77,
  KEY_DOWN = 80,
  KEY_PAGE_DOWN = 81,
};

// Frames of the slider's sprite.
enum : int {
  FRAME_FIRST_ARROW = 0,   // 1 pressed
  FRAME_SECOND_ARROW = 2,  // 3 pressed
  FRAME_THUMB = 4,
};

constexpr int THUMB_HIT_WIDTH = 16;  // a horizontal thumb takes clicks this far from its start

}  // namespace

// The count is raised to at least 1 because SetPosition clamps to 0 .. count - 1, and std::clamp
// needs an upper bound no lower than the first.
TSlider::TSlider(int left, int top, int w, int h, int newId, int newCount, Routine newRoutine, bool artFlag,
                 int newPageStep, bool withKeyboard)
    : TWidget(left, top, w, h, newId, TYPE),
      count(std::max(newCount, 1)),
      pageStep(newPageStep),
      keyboard(withKeyboard),
      routine(std::move(newRoutine)) {
  const bool horizontal = w > h;
  SetArt(horizontal ? (artFlag ? "SlideBuH.def" : "iGPCrDiv.def") : (artFlag ? "SlideBuV.def" : "OvButn2.def"));
}

TSlider::~TSlider() {
  ResourceManager::Release(bar);
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

// Swaps the sprite and bar and recomputes the whole layout, so it also puts the position back to 0
// without a report.
void TSlider::SetArt(const char* spriteName) {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  ResourceManager::Release(bar);
  sprite = ResourceManager::GetSprite(spriteName);
  bar = ResourceManager::GetBitmap8(Horizontal() ? "slider.pcx" : "sliderV.pcx");
  trackLength = Horizontal() ? width : height;
  buttonSize = sprite ? (Horizontal() ? sprite->Width() : sprite->Height()) : 0;
  // Three button lengths are not travel: both arrows and the thumb itself. A track of 130 with
  // buttons of 16 leaves 82.
  travel = trackLength - 3 * buttonSize;
  thumbOffset = buttonSize;
  position = reportedPosition = 0;
}

int TSlider::GetHeight() { return sprite ? sprite->Height() : height; }
int TSlider::GetWidth() { return sprite ? sprite->Width() : width; }

int TSlider::ThumbOffsetFor(int p) const {
  // Without room to travel the thumb stays by the first arrow.
  if (count < 2 || travel <= 0) return buttonSize;
  // With 11 positions, buttons of 16 and a travel of 82, position 5 gives 16 + 41 = 57 and
  // position 10 gives 98, where the thumb's end at 114 meets the second arrow of a 130 track.
  return buttonSize + travel * p / (count - 1);
}

// The old position goes into reportedPosition, so the next Report delivers the change, or stays
// silent when clamping left the position where it was.
void TSlider::SetPosition(int newPosition) {
  newPosition = std::clamp(newPosition, 0, count - 1);
  reportedPosition = position;
  position = newPosition;
  thumbOffset = ThumbOffsetFor(position);
}

void TSlider::SetCount(int newCount) {
  if (newCount == count) return;
  count = newCount <= 0 ? 1 : newCount;
  // Clamps the old position against the new count and moves the thumb, whose offset depends on the
  // count even when the position stays.
  SetPosition(position);
}

void TSlider::Reset(int newCount) {
  thumbOffset = buttonSize;
  position = reportedPosition = 0;
  count = newCount <= 0 ? 1 : newCount;
}

// Half a button is taken off so that the thumb centres on the pointer, and half the travel is
// added so that the division rounds to the nearest position. With 11 positions, buttons of 16 and
// a travel of 82, a point 65 from the start gives offset 41 and (410 + 41) / 82 = 5.
void TSlider::PositionFromPoint(int coordinate) {
  int offset = std::max(coordinate - buttonSize / 2 - Start() - buttonSize, 0);
  position = travel > 0 ? (std::min(offset, travel) * (count - 1) + travel / 2) / travel : 0;
  thumbOffset = ThumbOffsetFor(position);
}

void TSlider::SetEnabled(bool enable) {
  SendCommand(enable ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, WIDGET_DISABLED);
  SendCommand(enable ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, WIDGET_NO_HIT);
}

void TSlider::Report() {
  if (position == reportedPosition) return;
  // Stored before the call, so that a Report reached from inside the routine does not announce the
  // same position again.
  reportedPosition = position;
  if (routine) routine(position, owner);
}

void TSlider::Show() {
  Draw();
  UpdateScreen();
}

// Mouse events carry x in subtype and y in item. The cast to 16 bits keeps the sign of coordinates
// left of or above the origin.
void TSlider::StoreMouse(const InputEvent& event) {
  mouseX = static_cast<int16_t>(static_cast<int16_t>(event.subtype) - (owner ? owner->x : 0));
  mouseY = static_cast<int16_t>(static_cast<int16_t>(event.item) - (owner ? owner->y : 0));
}

// Handles the first press and each drag step. A press on an arrow only shows it pressed; its step
// waits for Release. On the bar, a click before the thumb goes a page back and one past it a page
// forward, while a click on the thumb, a drag or a page step of 0 or less goes straight to the
// point.
int TSlider::OnTrackPress(InputEvent& event, bool dragging) {
  flags |= WIDGET_PRESSED;
  const int coordinate = MouseAlong();
  const int d = coordinate - Start();
  if (d >= buttonSize && d < trackLength - buttonSize) {
    const int thumbLength = Horizontal() ? THUMB_HIT_WIDTH : buttonSize;
    if (pageStep <= 0 || dragging)
      PositionFromPoint(coordinate);
    else if (d < thumbOffset)
      SetPosition(position - pageStep);
    else if (d < thumbOffset + thumbLength)
      PositionFromPoint(coordinate);
    else
      SetPosition(position + pageStep);
  }
  Show();
  // Kept because the release command that HandleEvent finally returns carries the modifiers of the
  // press, not those of the release.
  pressModifiers_ = event.modifiers & MOD_PRESS_BITS;
  event = InputEvent{EVENT_COMMAND, CMD_PRESSED, id, event.modifiers, event.x, event.y, 0, event.window};
  buttonPressDeadline = platform::TimeGetTime() + PRESS_SHOW_MS;
  Report();
  return EVENT_REWRITTEN;
}

int TSlider::Release(InputEvent& event) {
  if (!(flags & WIDGET_PRESSED)) return EVENT_UNUSED;
  flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
  // Uses the last stored press or move, not the release event's own coordinates, so a drag that
  // ends over an arrow also steps by one.
  const int d = MouseAlong() - Start();
  if (d < buttonSize && position > 0) {
    --position;
  } else if (d > trackLength - buttonSize && position < count - 1) {
    ++position;
  }
  thumbOffset = ThumbOffsetFor(position);
  Show();
  event = InputEvent{EVENT_COMMAND, CMD_RELEASED, id, pressModifiers_, event.x, event.y, 0, event.window};
  pressModifiers_ = 0;
  Report();
  return EVENT_REWRITTEN;
}

// Performs a whole key press at once: arrow shown down, position changed, arrow shown up. The
// arrow keys step without clamping, so the caller must have checked that there is room; page keys
// are clamped by SetPosition.
void TSlider::KeyStep(int key) {
  const bool back = key == KEY_UP || key == KEY_LEFT || key == KEY_PAGE_UP;
  flags |= WIDGET_PRESSED;
  DrawWithArrow(back ? 0 : 1);
  UpdateScreen();
  buttonPressDeadline = platform::TimeGetTime() + PRESS_SHOW_MS;
  // Delivers a change still pending from an earlier SetPosition; the Report at the end then covers
  // this key's own step.
  Report();
  if (key == KEY_PAGE_UP || key == KEY_PAGE_DOWN) {
    SetPosition(position + (back ? -pageStep : pageStep));
  } else {
    position += back ? -1 : 1;
    thumbOffset = ThumbOffsetFor(position);
  }
  flags &= static_cast<uint16_t>(~WIDGET_PRESSED);
  Draw();
  // The released state is already drawn but reaches the screen only after the wait, which keeps
  // the pressed arrow visible for PRESS_SHOW_MS.
  WaitUntil(buttonPressDeadline + 1);
  UpdateScreen();
  Report();
}

int TSlider::HandleEvent(InputEvent& event) {
  if (!(flags & WIDGET_ACTIVE)) return event.type == EVENT_COMMAND ? HandleBaseEvent(event) : EVENT_UNUSED;
  const bool disabled = (flags & WIDGET_DISABLED) != 0;
  const bool visible = (flags & WIDGET_VISIBLE) != 0;
  const bool dimmed = (flags & WIDGET_DIMMED) != 0;
  switch (event.type) {
    case EVENT_KEY_UP: {
      if (disabled) return EVENT_UNUSED;
      if (!visible || dimmed) return HandleBaseEvent(event);
      if (!keyboard) return EVENT_UNUSED;
      const int key = event.subtype;
      if (((key == KEY_UP || key == KEY_LEFT) && position > 0) || key == KEY_PAGE_UP) KeyStep(key);
      if (((key == KEY_DOWN || key == KEY_RIGHT) && position < count - 1) || key == KEY_PAGE_DOWN) KeyStep(key);
      return EVENT_UNUSED;  // the screen sees the key too
    }
    case EVENT_LEFT_PRESS: {
      if (!visible) return HandleBaseEvent(event);
      if (disabled) return EVENT_UNUSED;
      StoreMouse(event);
      if (dimmed || !HitTest(event)) return EVENT_UNUSED;
      OnTrackPress(event, false);
      // The press command just written into the event is overwritten by GetEvent, so the caller
      // sees only what Release makes of the gesture.
      while (event.type != EVENT_LEFT_RELEASE && event.type != EVENT_RIGHT_RELEASE) {
        IdleTick();
        if (event.type == EVENT_MOUSE_MOVE) {
          StoreMouse(event);
          // A pointer that wanders a little off the slider still drags along it.
          int across = Horizontal() ? mouseY - y : mouseX - x;
          int thickness = Horizontal() ? height : width;
          // Inside the band the distance counts as 0 and passes the test below; outside it the
          // test fails and the thumb stays. A slider 16 thick accepts -39 to 55.
          if (across > -DRAG_BAND && across < thickness + DRAG_BAND) across = 0;
          int d = MouseAlong() - Start();
          if (across >= 0 && across < thickness && d >= buttonSize && d < trackLength - buttonSize)
            OnTrackPress(event, true);
        }
        PumpMessages();
        event = inputManager->GetEvent();
      }
      // Code run from within the loop may have cleared the flag; the release is then swallowed
      // without a step or a command.
      if (!(flags & WIDGET_PRESSED)) return EVENT_USED;
      return Release(event);
    }
    case EVENT_LEFT_RELEASE:
      if (disabled) return EVENT_UNUSED;
      if (visible && (flags & WIDGET_PRESSED)) return Release(event);
      return HandleBaseEvent(event);
    case EVENT_RIGHT_PRESS:
      if (!visible) return HandleBaseEvent(event);
      if (!HitTest(event)) return EVENT_UNUSED;
      event = InputEvent{EVENT_COMMAND, CMD_RIGHT_CLICK, id, MOD_RIGHT_BUTTON, event.x, event.y, 0, event.window};
      return EVENT_REWRITTEN;
    case EVENT_COMMAND:
      if (event.item == id && event.subtype == CMD_SET_POSITION) {
        SetPosition(static_cast<int>(event.value));
        return EVENT_USED;
      }
      // Unlike the SetCount method, this command also returns the position to 0.
      if (event.item == id && event.subtype == CMD_SET_COUNT) {
        Reset(static_cast<int>(event.value));
        return EVENT_USED;
      }
      return HandleBaseEvent(event);
    default:
      return HandleBaseEvent(event);
  }
}

void TSlider::Draw() { DrawWithArrow(-1); }

// A forced arrow ignores the mouse, which may be anywhere during a key press. With -1 an arrow is
// down only while the widget is pressed and the stored mouse lies on it.
void TSlider::DrawWithArrow(int pressedArrow) {
  Bitmap16* screen = Screen();
  if (!screen || !sprite) return;
  const PixelTarget target = PixelTarget::Of(*screen);
  const bool horizontal = Horizontal();
  const bool pressed = (flags & WIDGET_PRESSED) != 0;
  const int sx = ScreenX(), sy = ScreenY();
  const int along = MouseAlong() - Start();
  const bool firstDown = pressedArrow == 0 || (pressedArrow < 0 && pressed && along < buttonSize);
  const bool secondDown = pressedArrow == 1 || (pressedArrow < 0 && pressed && trackLength - buttonSize < along);
  const int w = sprite->Width(), h = sprite->Height();
  auto at = [&](int offset, int frame) {
    sprite->DrawFrameTransparent(frame, 0, 0, w, h, target, horizontal ? sx + offset : sx,
                                 horizontal ? sy : sy + offset, false, true);
  };
  at(0, FRAME_FIRST_ARROW + (firstDown ? 1 : 0));
  at(trackLength - buttonSize, FRAME_SECOND_ARROW + (secondDown ? 1 : 0));
  if (bar) {
    const int barLength = trackLength - 2 * buttonSize;
    const int barWidth = std::min<int>(horizontal ? barLength : width, bar->width);
    const int barHeight = std::min<int>(horizontal ? height : barLength, bar->height);
    if (barWidth > 0 && barHeight > 0)
      bar->BlitTo(0, 0, barWidth, barHeight, *screen, horizontal ? sx + buttonSize : sx,
                  horizontal ? sy : sy + buttonSize, false);
  }
  // Drawn last, since the thumb lies over the bar.
  at(thumbOffset, FRAME_THUMB);
}
