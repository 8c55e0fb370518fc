#include "PortraitArt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "DataSet.h"
#include "PictureWriter.h"
#include "world/tables/HeroTraits.h"

namespace datagen::combatart {

namespace {

// What each size shows, in the bust's units: left, top, right, bottom. Each has its picture's
// proportions, so the bust is drawn at one scale across and down.
struct View {
  double left, top, right, bottom;
};
constexpr View SMALL_VIEW{-33.75, -52, 33.75, -7};
constexpr View LARGE_VIEW{-29.9, -58, 29.9, 8};

uint32_t Key(Colour c) {
  return static_cast<uint32_t>(mapart::Byte(c.r)) << 16 | static_cast<uint32_t>(mapart::Byte(c.g)) << 8 |
         mapart::Byte(c.b);
}

int Channel(uint32_t key, int k) { return static_cast<int>((key >> (16 - 8 * k)) & 0xFF); }

// A true-colour picture as an 8-bit one with a palette cut from its own colours (median cut:
// the box of colours with the widest spread is halved at its median until there are 255).
// Entry 0, the see-through index of masked draws, stays black and unused.
IndexedCanvas Palettised(int width, int height, const std::vector<Colour>& pixels) {
  std::map<uint32_t, int> counts;
  for (const Colour& c : pixels) ++counts[Key(c)];
  std::vector<std::pair<uint32_t, int>> colours(counts.begin(), counts.end());
  // Each box keeps the channel its colours spread most along, and by how much.
  struct Box {
    size_t begin, end;
    int spread = 0, channel = 0;
  };
  auto measure = [&colours](size_t begin, size_t end) {
    Box box{begin, end};
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (size_t i = begin; i < end; ++i) {
        lo = std::min(lo, Channel(colours[i].first, k));
        hi = std::max(hi, Channel(colours[i].first, k));
      }
      if (hi - lo > box.spread) {
        box.spread = hi - lo;
        box.channel = k;
      }
    }
    return box;
  };
  std::vector<Box> boxes{measure(0, colours.size())};
  while (boxes.size() < 255) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& z) { return a.spread < z.spread; });
    if (widest->spread == 0) break;  // every box holds one colour
    const Box box = *widest;
    const int channel = box.channel;
    auto first = colours.begin() + static_cast<long>(box.begin), last = colours.begin() + static_cast<long>(box.end);
    std::sort(first, last, [channel](const auto& a, const auto& z) {
      return std::make_pair(Channel(a.first, channel), a.first) < std::make_pair(Channel(z.first, channel), z.first);
    });
    long total = 0, seen = 0;
    for (auto it = first; it != last; ++it) total += it->second;
    size_t split = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      seen += colours[i].second;
      split = i + 1;
      if (2 * seen >= total) break;
    }
    *widest = measure(box.begin, split);
    boxes.push_back(measure(split, box.end));
  }
  IndexedCanvas out(width, height, 0);
  std::map<uint32_t, uint8_t> entryOf;
  for (size_t b = 0; b < boxes.size(); ++b) {
    double r = 0, g = 0, bl = 0, n = 0;
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      const auto [key, count] = colours[i];
      r += Channel(key, 0) * count;
      g += Channel(key, 1) * count;
      bl += Channel(key, 2) * count;
      n += count;
      entryOf[key] = static_cast<uint8_t>(b + 1);
    }
    out.palette[b + 1] = {mapart::Byte(r / n), mapart::Byte(g / n), mapart::Byte(bl / n)};
  }
  for (size_t i = 0; i < pixels.size(); ++i) out.indices[i] = entryOf[Key(pixels[i])];
  return out;
}

// The sky behind a bust in the town's colour, darker at the top, with a glow behind the head.
Backdrop BustBackdrop(int town, int w, int h) {
  return [town, w, h](double x, double y) {
    const Colour tint = TownTint(town);
    const double dx = (x - w / 2.0) / h, dy = (y - h * 0.42) / h;
    const double glow = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) * 1.9);
    const Colour sky = mapart::Mix(tint, {12, 10, 8}, 0.5 - 0.3 * y / h);
    return mapart::Mix(sky, mapart::Mix(tint, {250, 245, 230}, 0.5), 0.7 * glow * glow);
  };
}

}  // namespace

std::vector<uint8_t> HeroPortrait(LargeDrawing bust, int hero, bool large) {
  const View& view = large ? LARGE_VIEW : SMALL_VIEW;
  const int width = large ? LARGE_PORTRAIT_W : SMALL_PORTRAIT_W, height = large ? LARGE_PORTRAIT_H : SMALL_PORTRAIT_H;
  bust.left = static_cast<int>(std::lround(BUST_X + view.left * BUST_SCALE));
  bust.right = static_cast<int>(std::lround(BUST_X + view.right * BUST_SCALE));
  bust.top = static_cast<int>(std::lround(BUST_Y + view.top * BUST_SCALE));
  bust.bottom = static_cast<int>(std::lround(BUST_Y + view.bottom * BUST_SCALE));
  const int town = heroClassTraits[static_cast<size_t>(hero / 8)].townType;
  std::vector<Colour> pixels(static_cast<size_t>(width) * height);
  ShrinkColours(&bust, {width, height, width, 0, false, 1}, BustBackdrop(town, width, height),
                [&](int x, int y, Colour c) { pixels[static_cast<size_t>(y) * width + x] = c; });
  // A dark edge with a light bevel inside its top and left, as the creatures' portraits have.
  const Colour dark{20, 15, 10}, light = mapart::Mix(TownTint(town), {255, 255, 255}, 0.5);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Colour& c = pixels[static_cast<size_t>(y) * width + x];
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) c = dark;
      else if (x == 1 || y == 1) c = light;
    }
  IndexedCanvas canvas = Palettised(width, height, pixels);
  return WritePicture8(canvas);
}

void AddHeroPortraits(DataSet& data) {
  for (int hero = 0; hero < NUM_HEROES; ++hero) {
    if (data.bitmapArchive.count(heroTraits[hero].smallPortrait) && data.bitmapArchive.count(heroTraits[hero].largePortrait))
      continue;
    const LargeDrawing bust = DrawHeroBust(hero);
    data.AddBitmapEntry(heroTraits[hero].smallPortrait, HeroPortrait(bust, hero, false));
    data.AddBitmapEntry(heroTraits[hero].largePortrait, HeroPortrait(bust, hero, true));
  }
}

}  // namespace datagen::combatart
