/*
 * Keeps the per-pixel building ids that turn a screen point into a building, and works out which
 * frames a building sprite draws.
 */
#include "town/TownBuildingMap.h"

#include <algorithm>

#include "world/tables/BuildingTables.h"

void TownBuildingMap::Clear() { std::fill(entries_.begin(), entries_.end(), 0); }

void TownBuildingMap::Paint(const uint8_t* mask, int width, int height, int x, int y, int building) {
  if (!mask || building < 0 || building >= NUM_BUILDINGS) return;
  const uint16_t value = static_cast<uint16_t>(building + 1);
  // Clipping happens in the loop bounds: at y = -3 the first row read is 3, landing on screen row
  // 0.
  for (int row = std::max(0, -y); row < height && y + row < HEIGHT; ++row)
    for (int column = std::max(0, -x); column < width && x + column < WIDTH; ++column)
      if (mask[static_cast<size_t>(row) * width + column] != 0)
        entries_[static_cast<size_t>(y + row) * WIDTH + x + column] = value;
}

int TownBuildingMap::BuildingAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return -1;
  int value = Entry(x, y);
  return value >= 1 && value <= NUM_BUILDINGS ? value - 1 : -1;
}

TownSpriteStep TownSpriteFrames(int townType, int building, int frameCount, int animationFrame, uint64_t built,
                                uint64_t builtOrImplied, bool advance) {
  TownSpriteStep step;
  if (townType == 5 && building == 21) {
    // The loop covers base to base + 9: with bit 4 set, frame 19 wraps to 10.
    int base = (built & BuildingBit(4)) ? 10 : 0;
    step.baseFrame = base;
    if (animationFrame != base) step.overFrame = animationFrame;
    step.nextFrame = animationFrame;
    if (advance) {
      step.nextFrame = animationFrame + 1;
      if (step.nextFrame > base + 9) step.nextFrame = base;
    }
    return step;
  }
  // Overrides the caller's frame, so these two follow the citadel and not the animation.
  if (townType == 0 && (building == 6 || building == 20)) animationFrame = (builtOrImplied & BuildingBit(8)) ? 1 : 0;
  step.nextFrame = animationFrame;
  if (frameCount > 2) {
    step.baseFrame = 0;
    if (animationFrame != 0) step.overFrame = animationFrame;
    // Frame 0 is part of the cycle: with 8 frames, 7 is followed by 0, which is drawn without an
    // overlay.
    if (advance) step.nextFrame = (animationFrame + 1) % frameCount;
  } else if (frameCount > 0) {
    step.baseFrame = animationFrame;
  }
  return step;
}
