/*
 * Paints a borrowed picture and then lets TTextWidget paint the text, so the text ends up on top.
 */
#include "engine/ui/TTextOnBitmap.h"

#include <algorithm>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/res/ResourceManager.h"

TTextOnBitmap::TTextOnBitmap(int left, int top, int w, int h, const char* text, const char* fontName,
                             const char* pictureName, int newColour, int newId, int newAlignment)
    : TTextWidget(left, top, w, h, text, fontName, newColour, newId, newAlignment, 0) {
  if (pictureName) picture = ResourceManager::GetBitmap8(pictureName);
}

TTextOnBitmap::~TTextOnBitmap() { ResourceManager::Release(picture); }

void TTextOnBitmap::Draw() {
  Bitmap16* screen = Screen();
  // Each axis is cut separately, from the picture's top left corner: a 100x20 control with an
  // 80x30 picture shows 80x20 of it.
  if (picture && screen)
    picture->BlitTo(0, 0, std::min<int>(width, picture->width), std::min<int>(height, picture->height), *screen,
                    ScreenX(), ScreenY(), false);
  TTextWidget::Draw();
}
