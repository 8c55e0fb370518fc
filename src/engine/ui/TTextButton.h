// TTextButton: a button that draws a caption in a font over its sprite, centred, shifted one
// pixel right and down while pressed, and in the colour after next while dimmed or disabled.
// The font comes from the resource cache and is released with the button.
#pragma once

#include "engine/ui/TButton.h"

class Font;

class TTextButton : public TButton {
 public:
  TTextButton(int x, int y, int width, int height, int id, const char* spriteName, const char* caption,
              const char* fontName, int normalFrame, int pressedFrame, bool closeFlag, int hotKey, int type,
              int colour);
  ~TTextButton() override;

  void Draw() override;

  Font* font = nullptr;
  int32_t colour;
};
