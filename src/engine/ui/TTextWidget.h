// TTextWidget: a text in a font, colour and alignment inside the control's rectangle, on an
// optional fill; clickable like a click area (it reports press, release and right click while
// visible). Dialogs use one as their status bar. The font comes from the resource cache and is
// released with the control.
#pragma once

#include <string>

#include "engine/ui/TWidget.h"

class Font;

class TTextWidget : public TWidget {
 public:
  static constexpr int TYPE = 8;

  // fillColour: an entry of "game.pal", 0 for no fill.
  TTextWidget(int x, int y, int width, int height, const char* text, const char* fontName, int colour, int id,
              int alignment, int fillColour);
  ~TTextWidget() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  void DrawShade() override;
  // The text becomes a copy of text (null: empty).
  virtual void SetText(const char* text);

  const std::string& Text() const { return text_; }

  Font* font = nullptr;
  int32_t colour;
  int32_t fillColour;
  int32_t alignment;

 protected:
  std::string text_;
};
