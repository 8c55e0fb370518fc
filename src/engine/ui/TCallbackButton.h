// TCallbackButton: a button (type 2, no close flag, no hot key) that hands every command carrying
// its id to a routine: its own pressed, released and right-click commands, and the commands
// addressed to it that the button itself does not answer with 1. The routine's answer is the
// button's.
#pragma once

#include <functional>

#include "engine/ui/TButton.h"

class TCallbackButton : public TButton {
 public:
  static constexpr int TYPE = 2;
  using Routine = std::function<int(InputEvent&)>;

  TCallbackButton(int x, int y, int width, int height, int id, const char* spriteName, Routine routine,
                  int normalFrame, int pressedFrame);

  int HandleEvent(InputEvent& event) override;

  Routine routine;
};
