// Clipping shared by every blitter that copies a rectangle of a picture into a pixel buffer.
// Both rectangles are clipped: the target so that nothing is written outside the buffer, the
// source so that a picture smaller than the area asked for (a fallback picture, a short
// bitmap) is never read past its pixels.
#pragma once

struct BlitRect {
  int sourceX;  // first source column
  int sourceY;  // first source row
  int width;    // columns to copy
  int height;   // rows to copy
  int targetX;  // first target column
  int targetY;  // first target row
};

// Clips r against a source of sourceWidth x sourceHeight and a target of targetWidth x
// targetHeight, moving both corners together. Answers false when nothing is left to draw.
inline bool ClipBlit(BlitRect& r, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  auto clipAxis = [](int& source, int& target, int& length, int sourceSize, int targetSize) {
    if (target < 0) {
      source -= target;
      length += target;
      target = 0;
    }
    if (source < 0) {
      target -= source;
      length += source;
      source = 0;
    }
    if (length > targetSize - target) length = targetSize - target;
    if (length > sourceSize - source) length = sourceSize - source;
    return length > 0;
  };
  return clipAxis(r.sourceX, r.targetX, r.width, sourceWidth, targetWidth) &&
         clipAxis(r.sourceY, r.targetY, r.height, sourceHeight, targetHeight);
}

// Clips a rectangle of a bitmap of width x height to the bitmap. Answers false when empty.
inline bool ClipRect(int& x, int& y, int& width, int& height, int bitmapWidth, int bitmapHeight) {
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  if (width > bitmapWidth - x) width = bitmapWidth - x;
  if (height > bitmapHeight - y) height = bitmapHeight - y;
  return width > 0 && height > 0;
}
