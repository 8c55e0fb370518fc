/*
 * Builds a message window from its text: LayoutText borrows a font to measure, builds the frame to
 * that size and places one text control inside, which SetText later changes without measuring
 * again.
 */
#include "engine/ui/TTextFrameWindow.h"

#include "engine/gfx/Font.h"
#include "engine/res/ResourceManager.h"
#include "engine/ui/TTextWidget.h"

TTextFrameWindow::TTextFrameWindow(int32_t windowFlags) : TFrameWindow(windowFlags) {}

void TTextFrameWindow::MeasureText(const char* text, const Font& font, int& outX, int& outY, int& outWidth,
                                   int& outHeight) {
  int h = font.CountLines(text, WRAP_WIDTH) * font.LineHeight();
  int w = font.GetLongestLineWidth(text);
  if (w > WRAP_WIDTH) w = font.GetWrappedWidth(text, WRAP_WIDTH);
  // Rounds the text width up to whole PIECE units before the margin is added; an exact multiple is
  // not enlarged.
  outWidth = (w + PIECE - 1) / PIECE * PIECE + MARGIN;
  outHeight = h + MARGIN;
  outX = (800 - outWidth) / 2;
  outY = (600 - outHeight) / 2;
}

bool TTextFrameWindow::LayoutText(const char* text, const char* fontName) {
  Font* font = ResourceManager::GetFont(fontName);
  int mx = 0, my = 0, mw = 0, mh = 0;
  if (font) MeasureText(text, *font, mx, my, mw, mh);
  ResourceManager::Release(font);
  BuildFrame(mx, my, mw, mh);
  // The control leaves 20 pixels free at each side, while the full 40 of vertical margin lie above
  // it.
  textWidget = Own(new TTextWidget(MARGIN / 2, MARGIN, mw - MARGIN, mh - MARGIN, text, fontName, 1, -1,
                                   TEXT_ALIGN_CENTRE, 0));
  AddWidget(textWidget, -1);
  return true;
}

void TTextFrameWindow::SetText(const char* text) {
  if (textWidget) textWidget->SetText(text);
}
