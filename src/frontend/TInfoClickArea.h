// TInfoClickArea: an invisible rectangle that explains a small picture of the front end. A left
// press inside reports CMD_PRESSED and holds the area pressed, a release anywhere of a pressed
// area reports CMD_RELEASED, and a right press inside reports CMD_RIGHT_CLICK with the right
// button's modifier, which makes the dialog show its right-click help. A release without a
// preceding left press reports nothing. That is the toolkit's click area as it stands; this
// name gives the front end's help areas their own constructor. Owned by its window.
#pragma once

#include "engine/ui/TClickArea.h"

class TInfoClickArea : public TClickArea {
 public:
  TInfoClickArea(int x, int y, int width, int height, int id) : TClickArea(x, y, width, height, id, 0) {}
};
