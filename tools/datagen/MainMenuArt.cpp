#include "MainMenuArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "IconArtKit.h"
#include "MapArtKit.h"
#include "PictureWriter.h"

namespace {

using datagen::FramePicture;
using namespace datagen::combatart;
using datagen::mapart::Colour;
using datagen::mapart::Mix;

// The sprites are 250 x 140, but the buttons stand 110 pixels apart and the lower ones are
// drawn over the upper: each plaque fills the top 104 rows and the rest stays clear.
constexpr int W = 250, H = 140, PLAQUE = 104;

// An arched door of planks in a stone frame, bound in iron, its ring at the side: the way out.
LargeDrawing DrawDoor() {
  enum { STONE, WOOD, IRON, DARK };
  return DrawCentred({{150, 144, 134}, {128, 82, 44}, {84, 84, 92}, {34, 26, 20}}, 3, [](Painter& p) {
    auto arch = [](double halfWidth, double bottom, double springs) {
      std::vector<Point> points = {{-halfWidth, bottom}, {halfWidth, bottom}};
      for (int k = 0; k <= 16; ++k) {
        const double a = PI * k / 16;
        points.push_back({halfWidth * std::cos(a), springs - halfWidth * std::sin(a)});
      }
      return points;
    };
    p.Shape(arch(34, 44, -14), STONE, 0.55);
    p.Shape(arch(26, 44, -14), WOOD, 0.5);
    for (double x : {-13.0, 0.0, 13.0}) p.Limb(x, 43, x, -38 + std::abs(x) * 0.6, 0.6, 0.6, DARK);
    for (double y : {-18.0, 22.0}) p.Limb(-25, y, 25, y, 2, 2, IRON);
    p.Ball(15, 4, 4, 4, IRON);
    p.Ball(15, 4, 2, 2, DARK);
  });
}

// The plaque behind a button's picture and name: stone of the button's colour, lit from above,
// worn in places.
Backdrop Plaque(Colour tint) {
  return [tint](double x, double y) {
    const double light = 1.15 - 0.45 * y / PLAQUE + 0.12 * (datagen::mapart::Noise(static_cast<int>(x) / 3, static_cast<int>(y) / 3, 7) - 0.5);
    return Colour{tint.r * light, tint.g * light, tint.b * light};
  };
}

// The four frames of a menu button: normal, pressed (sunk a pixel, its bevel turned in),
// disabled (grey) and highlighted (a gold line inside the rim, the name lit).
std::vector<FramePicture> MenuButton(const LargeDrawing& picture, Colour tint, const std::string& label) {
  const FramePicture plaque = Shrink(nullptr, {W, PLAQUE, W, 0}, Plaque(tint));
  FramePicture face(W, H);
  for (int y = 0; y < PLAQUE; ++y)
    for (int x = 0; x < W; ++x) face.At(x, y) = plaque.At(x, y);
  FramePicture emblem = Shrink(&picture, {92, 92, 92, 3}, nullptr);
  OutlinePicture(emblem);
  // The name, engraved: light letters over a dark shadow, as large as fits beside the picture.
  IndexedCanvas letters(W, H, 0);
  int size = 24;
  while (size > 12 && TextWidth(size, label, true) > 128) --size;
  letters.Text(106 + (W - 112 - TextWidth(size, label, true)) / 2, PLAQUE / 2 - size * 3 / 4, size, label, 1, true);

  auto compose = [&](int shift, bool lit, bool grey) {
    FramePicture f = face;
    for (int y = 0; y < emblem.height; ++y)
      for (int x = 0; x < emblem.width; ++x)
        if (emblem.At(x, y) != FramePicture::kTransparent) f.Set(10 + x + shift, 6 + y + shift, emblem.At(x, y));
    const uint16_t ink = datagen::mapart::Cube(lit ? Colour{255, 240, 160} : Colour{240, 205, 110});
    const uint16_t shadow = datagen::mapart::Cube({20, 15, 10});
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (letters.indices[static_cast<size_t>(y) * W + x]) {
          f.Set(x + shift + 2, y + shift + 2, shadow);
          f.Set(x + shift, y + shift, ink);
        }
    for (int y = 0; y < PLAQUE && grey; ++y)
      for (int x = 0; x < W; ++x) {
        const uint16_t v = f.At(x, y);
        const auto& pal = IconPalette();
        const double g = (pal[3 * v] * 0.3 + pal[3 * v + 1] * 0.55 + pal[3 * v + 2] * 0.15) * 0.8 + 20;
        f.At(x, y) = Dither({g, g, g}, x, y);
      }
    // The rim: a dark edge and a bevel of three pixels, light above and dark below (turned in
    // when pressed).
    const uint16_t light = Dither(Mix(tint, {255, 250, 235}, 0.55), 0, 0), dark = Dither(Mix(tint, {0, 0, 0}, 0.6), 0, 0);
    const uint16_t top = shift ? dark : light, bottom = shift ? light : dark;
    f.FrameRect(0, 0, W, PLAQUE, datagen::mapart::Cube({15, 12, 10}));
    for (int i = 1; i <= 3; ++i) {
      f.FillRect(i, i, W - 2 * i, 1, top);
      f.FillRect(i, i, 1, PLAQUE - 2 * i, top);
      f.FillRect(i, PLAQUE - 1 - i, W - 2 * i, 1, bottom);
      f.FillRect(W - 1 - i, i, 1, PLAQUE - 2 * i, bottom);
    }
    if (lit) {
      f.FrameRect(5, 5, W - 10, PLAQUE - 10, datagen::mapart::Cube({250, 210, 80}));
      f.FrameRect(6, 6, W - 12, PLAQUE - 12, datagen::mapart::Cube({250, 210, 80}));
    }
    KeepOffPlayerEntries(f);
    return f;
  };
  return {compose(0, false, false), compose(1, false, false), compose(0, false, true), compose(0, true, false)};
}

// The backdrop: the night sky, its hills and the title, with a walled town on the hill
// between the title and the buttons.
void AddBackdrop(DataSet& data) {
  RgbCanvas c = MenuNightSky();
  const LargeDrawing town = DrawTownLarge(0, true);
  // The town stands on the rise, the strip of ground it is drawn on hidden in the hill; it is
  // night, so its colours are darker and bluer.
  const int left = 90, top = 190, w = 360, h = 250, ground = 16;
  ShrinkColours(&town, {w, h, w, 0, true, 1}, nullptr, [&](int x, int y, Colour colour) {
    if (y >= h - ground) return;
    c.Put(left + x, top + y,
          {datagen::mapart::Byte(colour.r * 0.72), datagen::mapart::Byte(colour.g * 0.74), datagen::mapart::Byte(colour.b * 0.9)});
  });
  data.AddBitmapEntry("credits.pcx", WritePicture24(c));
}

}  // namespace

void AddMainMenuArt(DataSet& data) {
  AddBackdrop(data);
  // Green for a new game (crossed swords), blue for loading one (the chronicle), red for
  // quitting (the door out).
  AddPlainSprite(data, "mmenung.def", ButtonPalette(), MenuButton(DrawCrossedSwords(), {70, 120, 70}, "New Game"), 71, 1);
  AddPlainSprite(data, "mmenulg.def", ButtonPalette(), MenuButton(DrawMotifLarge(BOOK), {70, 90, 140}, "Load Game"), 71, 1);
  AddPlainSprite(data, "mmenuqt.def", ButtonPalette(), MenuButton(DrawDoor(), {140, 64, 56}, "Quit"), 71, 1);
}
