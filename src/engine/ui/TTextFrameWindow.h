// TTextFrameWindow: a frame window that sizes itself around one text and shows it, centred on
// the screen (the network wait and transfer messages use it). Texts are measured at a wrap
// width of 344 pixels.
#pragma once

#include "engine/ui/TFrameWindow.h"

class Font;
class TTextWidget;

class TTextFrameWindow : public TFrameWindow {
 public:
  static constexpr int WRAP_WIDTH = 344;
  static constexpr int MARGIN = 40;

  explicit TTextFrameWindow(int32_t flags);

  // Sizes and places the window around the text, builds the frame and adds the text control.
  // True.
  virtual bool LayoutText(const char* text, const char* fontName);
  // Nothing before LayoutText.
  virtual void SetText(const char* text);
  // The window rectangle the text needs.
  static void MeasureText(const char* text, const Font& font, int& x, int& y, int& width, int& height);

  TTextWidget* textWidget = nullptr;
};
