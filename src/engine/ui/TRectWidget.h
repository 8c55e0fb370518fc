// TRectWidget: a rectangle drawn as a one-pixel outline, or (tinted) as an area whose pixels take
// the colour's hue and saturation and keep their brightness. Presses work as on a click area.
// Colour and tint take effect at the next redraw.
#pragma once

#include "engine/ui/TClickArea.h"

class TRectWidget : public TClickArea {
 public:
  TRectWidget(int x, int y, int width, int height, int id, int32_t colour, int type);

  int HandleEvent(InputEvent& event) override;
  void Draw() override;

  int32_t colour;        // a display-format colour in the low 16 bits
  bool tinted = false;   // fill with the colour's hue instead of an outline
};
