// The spell book's page-turn clips: the open book seen from above while one leaf lifts from a
// page, stands up at the spine and settles on the other page. They play over the book with
// their corner at the book's (13, 14), so the pages lie where the book's own pages lie.
#include <algorithm>
#include <cmath>

#include "MediaData.h"

namespace {

constexpr int WIDTH = 512, HEIGHT = 464;
// The pages in the clip: the book's pages less the clip's offset.
constexpr int LEFT_PAGE = 73, SPINE = 291, RIGHT_END = 511, TOP = 48, BOTTOM = 460;
constexpr int FRAMES = 8;

// Palette: 0 the leather, 1-16 parchment dark to light, 17 the page edge, 18 the spine.
void SetPalette(SmackerClip& clip) {
  clip.palette[0][0] = 30, clip.palette[0][1] = 12, clip.palette[0][2] = 8;
  for (int i = 0; i < 16; ++i) {
    clip.palette[1 + i][0] = static_cast<uint8_t>(37 + i * 24 / 15);
    clip.palette[1 + i][1] = static_cast<uint8_t>(30 + i * 28 / 15);
    clip.palette[1 + i][2] = static_cast<uint8_t>(20 + i * 30 / 15);
  }
  clip.palette[17][0] = 26, clip.palette[17][1] = 18, clip.palette[17][2] = 10;
  clip.palette[18][0] = 12, clip.palette[18][1] = 6, clip.palette[18][2] = 3;
}

}  // namespace

SmackerClip DrawPageTurnClip(bool toRight) {
  SmackerClip clip;
  clip.width = WIDTH;
  clip.height = HEIGHT;
  clip.frameMs = 50;
  SetPalette(clip);
  for (int f = 0; f < FRAMES; ++f) {
    std::vector<uint8_t> px(static_cast<size_t>(WIDTH) * HEIGHT, 0);
    auto put = [&px](int x, int y, uint8_t v) {
      if (x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) px[static_cast<size_t>(y) * WIDTH + x] = v;
    };
    // The two pages, lighter away from the spine.
    for (int y = TOP; y < BOTTOM; ++y)
      for (int x = LEFT_PAGE; x < RIGHT_END; ++x) {
        const int fromSpine = std::abs(x - SPINE);
        put(x, y, static_cast<uint8_t>(1 + std::min(15, 6 + fromSpine / 6)));
      }
    for (int y = TOP - 4; y < BOTTOM + 4; ++y)
      for (int x = SPINE - 2; x < SPINE + 2; ++x) put(x, y, 18);
    // The turning leaf: its free edge swings from one page over the spine to the other; seen
    // from above it narrows as it stands up and widens as it falls. Its lifted end is drawn
    // higher, as a leaf held by its corner.
    const double angle = 3.14159265 * (f + 0.5) / FRAMES;       // 0 flat at the start, pi at the end
    const double reach = std::cos(angle) * (SPINE - LEFT_PAGE);  // > 0: over the start page
    const int edge = SPINE + static_cast<int>(std::lround(toRight ? -reach : reach));
    const int lift = static_cast<int>(std::lround(std::sin(angle) * 24));
    const int from = std::min(edge, SPINE), to = std::max(edge, SPINE);
    for (int x = from; x <= to; ++x) {
      const double t = to == from ? 0 : static_cast<double>(std::abs(x - SPINE)) / (to - from);
      const int rise = static_cast<int>(std::lround(t * lift));
      const uint8_t shade = static_cast<uint8_t>(1 + std::clamp(static_cast<int>(15 - t * 6 - std::sin(angle) * 5), 1, 15));
      for (int y = TOP - rise; y < BOTTOM - rise; ++y) put(x, y, shade);
      put(x, TOP - rise, 17);
      put(x, BOTTOM - rise - 1, 17);
    }
    for (int y = TOP - lift; y < BOTTOM - lift; ++y) put(edge, y, 17);
    clip.frames.push_back(std::move(px));
  }
  return clip;
}
