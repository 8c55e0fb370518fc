// TClickArea: an invisible rectangle that turns mouse presses into commands: a left press inside
// reports CMD_PRESSED and holds the area pressed, a release (anywhere) of a pressed area reports
// CMD_RELEASED, and a right press inside reports CMD_RIGHT_CLICK. It is the base of the
// rectangle, picture and sprite controls; a derived control answers true from OnPress to take
// a press or release itself.
#pragma once

#include "engine/ui/TWidget.h"

class TClickArea : public TWidget {
 public:
  TClickArea(int x, int y, int width, int height, int id, int type);

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  // A derived control's chance to take a press (down) or release itself; false in the base.
  virtual bool OnPress(bool down, bool right);
};
