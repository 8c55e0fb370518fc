// TPicture: an 8-bit picture from the bitmap archive, drawn with index 0 transparent, and
// recolourable with a palette or a player colour. The picture is a shared cache object: a
// palette or player colour set on one control changes it for every user of the same name. The
// control draws no more than the picture holds, whatever its own size.
#pragma once

#include "engine/ui/TClickArea.h"

class Bitmap8;

class TPicture : public TClickArea {
 public:
  // A null name gives a control without a picture, which draws nothing.
  TPicture(int x, int y, int width, int height, int id, const char* pictureName, int type);
  ~TPicture() override;

  int HandleEvent(InputEvent& event) override;
  // Every pixel whose index is not 0 gets the colour in an 800x600 buffer of pitch 1600.
  void DrawTo(uint16_t* pixels, uint16_t colour) override;
  void Draw() override;
  // The picture's size; 0 without a picture.
  int GetHeight() override;
  int GetWidth() override;

  // Releases the old picture and takes the named one (null: none).
  void SetBitmap(const char* pictureName);
  void SetPlayerColour(int playerColour);

  Bitmap8* picture = nullptr;  // one reference from the resource cache

 private:
  // The drawn size: the control's size cut to the picture's.
  int DrawnWidth() const;
  int DrawnHeight() const;
};
