#include "ToolkitPictures.h"

#include "DisplayPictures.h"
#include "PictureWriter.h"

namespace {

// A groove: dark edges, a lighter middle line, and a notch every 32 pixels.
IndexedCanvas Groove(int width, int height, bool horizontal) {
  IndexedCanvas c(width, height, 250);
  c.palette = GeneralPalette();
  c.FrameRect(0, 0, width, height, 248, 1);
  if (horizontal) {
    c.FillRect(0, height / 2 - 1, width, 2, 253);
    for (int x = 0; x < width; x += 32) c.FillRect(x, 2, 1, height - 4, 249);
  } else {
    c.FillRect(width / 2 - 1, 0, 2, height, 253);
    for (int y = 0; y < height; y += 32) c.FillRect(2, y, width - 4, 1, 249);
  }
  return c;
}

// The strip behind the adventure screen's status line and chat entry line: dark with a bevel.
IndexedCanvas LineStrip(int width, int height) {
  IndexedCanvas c(width, height, 250);
  c.palette = GeneralPalette();
  c.FillRect(0, 0, width, 1, 252);
  c.FillRect(0, 0, 1, height, 252);
  c.FillRect(0, height - 1, width, 1, 4);
  c.FillRect(width - 1, 0, 1, height, 4);
  return c;
}

}  // namespace

void AddToolkitPictures(DataSet& data) {
  data.AddBitmapEntry("slider.pcx", WritePicture8(Groove(800, 16, true)));
  data.AddBitmapEntry("sliderV.pcx", WritePicture8(Groove(16, 600, false)));
  data.AddBitmapEntry("AdRollvr.pcx", WritePicture8(LineStrip(592, 18)));
}
