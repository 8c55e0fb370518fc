// The town screen's building-id map and the frame rules of its building sprites.
//
// The map holds one entry per screen pixel (800x600, row-major): 0 where no building is drawn,
// b + 1 where building b is. Full redraws clear it and paint each visible building's clickable
// mask over it in drawing order, so where buildings overlap the one drawn later wins; the
// animation step never touches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TownBuildingMap {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;

  TownBuildingMap() : entries_(static_cast<size_t>(WIDTH) * HEIGHT, 0) {}

  void Clear();
  // Writes building + 1 under every non-zero pixel of the mask (width x height indices, rows
  // from the top) placed at (x, y); what falls outside the screen is left out.
  void Paint(const uint8_t* mask, int width, int height, int x, int y, int building);
  // The building drawn at the screen point: 0-43, or -1 off every building, outside the
  // screen, or where the entry holds no building id.
  int BuildingAt(int x, int y) const;
  uint16_t Entry(int x, int y) const { return entries_[static_cast<size_t>(y) * WIDTH + x]; }

 private:
  std::vector<uint16_t> entries_;
};

// One drawing step of a building sprite: the frame drawn first, the frame drawn over it (-1
// none) and the sprite's animation frame afterwards.
struct TownSpriteStep {
  int baseFrame = 0;
  int overFrame = -1;
  int nextFrame = 0;
};

// The frame rules: a still picture (0 frames) shows frame 0; one or two frames show the
// animation frame; more loop over frame 0. The first town type's dock and boat (6 and 20) show
// frame 1 once the citadel (8) stands; the sixth type's building 21 loops over frame 0, or
// over frame 10 through frames 10-19 once the fifth guild level (4) is built.
TownSpriteStep TownSpriteFrames(int townType, int building, int frameCount, int animationFrame, uint64_t built,
                                uint64_t builtOrImplied, bool advance);
