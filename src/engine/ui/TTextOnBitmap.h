// TTextOnBitmap: a text control drawn over an 8-bit picture, cut to the smaller of the control
// and the picture.
#pragma once

#include "engine/ui/TTextWidget.h"

class Bitmap8;

class TTextOnBitmap : public TTextWidget {
 public:
  TTextOnBitmap(int x, int y, int width, int height, const char* text, const char* fontName,
                const char* pictureName, int colour, int id, int alignment);
  ~TTextOnBitmap() override;

  void Draw() override;

  Bitmap8* picture = nullptr;
};
