// TPicture16: a 16-bit picture from the bitmap archive (a shared cache object), drawn opaque.
// The control draws no more than the picture holds, whatever its own size.
#pragma once

#include "engine/ui/TClickArea.h"

class Bitmap16;

class TPicture16 : public TClickArea {
 public:
  // A null name gives a control without a picture, which draws nothing.
  TPicture16(int x, int y, int width, int height, int id, const char* pictureName, int type);
  ~TPicture16() override;

  int HandleEvent(InputEvent& event) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;
  // Draws at the control's own x, y on the screen, without the owner's origin.
  void DrawAbsolute();

  Bitmap16* picture = nullptr;  // one reference from the resource cache

 private:
  void DrawAt(int screenX, int screenY);
};
