// TButton: the push button of every screen, drawn from a sprite whose first group holds the
// normal, pressed and disabled (frame 2) looks, and frame 3 for a highlighted button. It answers
// the mouse and its hot keys (scan codes), plays the click when pressed, and reports itself with
// the pressed, released (or, with the close flag, close) and right-click commands. While the left
// button is held over it, the button runs its own event loop until the mouse button comes up:
// nothing else receives events meanwhile. A button of type 4096 releases itself on the first
// event more than 60 ms after a press.
//
// TTextButton (TTextButton.h) draws a caption over the sprite; TCallbackButton (TCallbackButton.h)
// hands its commands to a routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TWidget.h"

class Sprite;

// A button type with a meaning of its own: it releases itself after the press time.
constexpr int BUTTON_AUTO_RELEASE = 4096;

// The time a press shows before an automatic release (buttons and sliders share it).
constexpr uint32_t PRESS_SHOW_MS = 60;
extern uint32_t buttonPressDeadline;   // clock time of the last press plus PRESS_SHOW_MS
extern int32_t buttonPressModifiers;   // MOD_PRESS_BITS of the last press, for its release

// Plays the click sample ("button.wav") in sound group 3 at volume 64, also during a muted
// turn; nothing when the sample is missing.
void PlayButtonClick();
// What a press runs to click: PlayButtonClick, or a test's own.
using ButtonClickHook = void (*)();
extern ButtonClickHook buttonClickHook;

class TButton : public TWidget {
 public:
  static constexpr int DISABLED_FRAME = 2;
  static constexpr int HIGHLIGHTED_FRAME = 3;

  TButton(int x, int y, int width, int height, int id, const char* spriteName, int normalFrame, int pressedFrame,
          bool closeFlag, int hotKey, int type);
  ~TButton() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;
  void DrawShade() override;

  void AddHotKey(int scanCode) { hotKeys.push_back(scanCode); }
  void SetPlayerColour(int playerColour);
  // Sets WIDGET_PRESSED, clicks, shows the pressed frame and rewrites the event into
  // CMD_PRESSED. Returns 2.
  int Press(InputEvent& event);
  // Clears WIDGET_PRESSED, shows the button and rewrites the event into CMD_RELEASED (CMD_CLOSE
  // with the close flag) carrying the press's button bits. Returns 2.
  int Release(InputEvent& event);
  // The frame Draw shows now.
  int CurrentFrame() const;

  Sprite* sprite = nullptr;
  int32_t normalFrame;
  int32_t pressedFrame;
  int32_t disabledFrame = DISABLED_FRAME;
  bool closeFlag;
  std::vector<int32_t> hotKeys;
  std::string caption;  // set by CMD_SET_TEXT; drawn by TTextButton

 protected:
  // Redraws the button and copies it to the display.
  void Show();

 private:
  bool IsHotKey(int scanCode) const;
  // The loop that follows a left press while the mouse button is held.
  int Track(InputEvent& event);
};
