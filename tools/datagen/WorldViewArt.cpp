// The world view's art: the legend panel "VWorld.pcx", the symbols "VWsymbol.def" (19 kinds in
// each player's colour, then the same 19 for no owner), the zoom buttons (each showing a grid
// of its cell size), the puzzle button (a jigsaw piece), the OK button and the button frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "SpriteWriter.h"
#include "SpritesAndFonts.h"
#include "WorldViewArt.h"

namespace {

using datagen::FramePicture;

// The symbols' palette: 1 black outline, 2 white, 3 dark grey; 8 + 4 o + s for owner o (0-7
// the players, 8 none) in shades 0 dark to 3 light; 60 + 4 r + s for resource r in 4 shades.
constexpr uint16_t kOutline = 1, kWhite = 2, kDarkGrey = 3;
constexpr int kOwnerInk = 8, kResourceInk = 60;
constexpr int kNoOwner = 8;

constexpr Rgb kOwnerBase[9] = {{230, 40, 40},  {50, 80, 230},  {200, 170, 110}, {50, 170, 60}, {240, 140, 30},
                               {150, 60, 200}, {40, 190, 200}, {240, 130, 170}, {150, 150, 150}};
// Wood, mercury, ore, sulfur, crystal, gems, gold.
constexpr Rgb kResourceBase[7] = {{140, 90, 45},  {200, 205, 215}, {120, 115, 110}, {225, 205, 40},
                                  {200, 235, 255}, {60, 200, 120},  {250, 200, 40}};

Rgb ShadeOf(Rgb base, int shade) {
  const double f = 0.5 + 0.2 * shade;
  auto c = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f + (f > 1 ? 30 * (f - 1) : 0), 0.0, 255.0)); };
  return {c(base.red), c(base.green), c(base.blue)};
}

std::array<uint8_t, 768> SymbolPalette() {
  std::array<Rgb, 256> p{};
  p[kOutline] = {12, 10, 8};
  p[kWhite] = {250, 250, 245};
  p[kDarkGrey] = {40, 40, 44};
  for (int o = 0; o < 9; ++o)
    for (int s = 0; s < 4; ++s) p[static_cast<size_t>(kOwnerInk + 4 * o + s)] = ShadeOf(kOwnerBase[o], s);
  for (int r = 0; r < 7; ++r)
    for (int s = 0; s < 4; ++s) p[static_cast<size_t>(kResourceInk + 4 * r + s)] = ShadeOf(kResourceBase[r], s);
  std::array<uint8_t, 768> out{};
  for (int i = 0; i < 256; ++i) {
    out[static_cast<size_t>(3 * i)] = p[static_cast<size_t>(i)].red;
    out[static_cast<size_t>(3 * i + 1)] = p[static_cast<size_t>(i)].green;
    out[static_cast<size_t>(3 * i + 2)] = p[static_cast<size_t>(i)].blue;
  }
  return out;
}

uint16_t OwnerInk(int owner, int shade) { return static_cast<uint16_t>(kOwnerInk + 4 * owner + shade); }
uint16_t ResourceInk(int r, int shade) { return static_cast<uint16_t>(kResourceInk + 4 * r + shade); }

// Shapes on a 32 x 32 symbol: filled with an ink, then outlined in black where they meet the
// transparent ground.
void FillIf(FramePicture& p, uint16_t ink, const std::function<bool(double, double)>& inside) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (inside(x + 0.5, y + 0.5)) p.At(x, y) = ink;
}

void Outline(FramePicture& p) {
  FramePicture copy = p;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (copy.At(x, y) != FramePicture::kTransparent) continue;
      bool next = false;
      for (int dy = -1; dy <= 1 && !next; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && copy.At(nx, ny) != FramePicture::kTransparent &&
              copy.At(nx, ny) != kOutline) {
            next = true;
            break;
          }
        }
      if (next) p.At(x, y) = kOutline;
    }
}

bool InBox(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }
bool InDisc(double x, double y, double cx, double cy, double radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A town: a wall with three crenellated towers.
void DrawTown(FramePicture& p, int owner) {
  FillIf(p, OwnerInk(owner, 2), [](double x, double y) {
    if (InBox(x, y, 9, 15, 23, 23)) return true;                  // the wall
    if (InBox(x, y, 8, 10, 12, 23) || InBox(x, y, 20, 10, 24, 23)) return true;  // side towers
    if (InBox(x, y, 14, 7, 18, 23)) return true;                  // keep
    if (InBox(x, y, 8, 8, 9, 10) || InBox(x, y, 11, 8, 12, 10) || InBox(x, y, 20, 8, 21, 10) ||
        InBox(x, y, 23, 8, 24, 10) || InBox(x, y, 14, 5, 15, 7) || InBox(x, y, 17, 5, 18, 7))
      return true;                                                // battlements
    return false;
  });
  FillIf(p, kDarkGrey, [](double x, double y) { return InBox(x, y, 15, 18, 17, 23); });  // gate
  FillIf(p, OwnerInk(owner, 3), [](double x, double y) { return InBox(x, y, 9, 11, 10, 22) || InBox(x, y, 15, 8, 16, 17); });
  Outline(p);
}

// A hero: a rider's pennant on a lance over a shield.
void DrawHero(FramePicture& p, int owner) {
  FillIf(p, OwnerInk(owner, 2), [](double x, double y) {
    const bool shield = InBox(x, y, 11, 13, 21, 19) || (y >= 19 && y < 25 && std::abs(x - 16) < (25 - y) * 0.85);
    const bool pennant = x >= 17 && x < 25 && y >= 6 && y < 12 && (y - 6) < 3 + (25 - x) * 0.35 && (y - 6) > (x - 17) * 0.35 - 0.5;
    return shield || pennant;
  });
  FillIf(p, kWhite, [](double x, double y) { return InBox(x, y, 15.5, 4, 17, 13); });  // the lance
  FillIf(p, OwnerInk(owner, 3), [](double x, double y) { return InBox(x, y, 15, 14, 17, 22) || InBox(x, y, 12, 15, 20, 17); });
  Outline(p);
}

// An artifact: a cut jewel with a glint.
void DrawArtifact(FramePicture& p, int owner) {
  FillIf(p, OwnerInk(owner, 1), [](double x, double y) {
    const double dx = std::abs(x - 16), dy = y - 9;
    if (dy < 0 || dy > 14) return false;
    if (dy < 4) return dx < 5 + dy;
    return dx < 9 - (dy - 4) * 0.9;
  });
  FillIf(p, OwnerInk(owner, 3), [](double x, double y) {
    const double dx = std::abs(x - 16), dy = y - 9;
    return dy >= 0 && dy < 4 && dx < 3 + dy;
  });
  FillIf(p, kWhite, [](double x, double y) { return InBox(x, y, 13, 10, 14, 12) || InBox(x, y, 12, 11, 15, 11.5); });
  Outline(p);
}

// The legend's two plain squares: land not yet explored, and the player's own colour.
void DrawSquare(FramePicture& p, uint16_t ink) {
  p.FillRect(9, 9, 14, 14, ink);
  Outline(p);
}

// A mine: a timbered entrance in the owner's colour with the resource it yields before it.
void DrawMine(FramePicture& p, int owner, int resource) {
  FillIf(p, OwnerInk(owner, 2), [](double x, double y) {
    return (InBox(x, y, 8, 12, 24, 24) || InDisc(x, y, 16, 12, 8)) && y < 24;
  });
  FillIf(p, kDarkGrey, [](double x, double y) { return (InBox(x, y, 12, 14, 20, 24) || InDisc(x, y, 16, 14, 4)); });
  FillIf(p, ResourceInk(resource, 2), [](double x, double y) { return InDisc(x, y, 16, 21, 3.2); });
  FillIf(p, ResourceInk(resource, 3), [](double x, double y) { return InDisc(x, y, 15, 20, 1.2); });
  Outline(p);
}

// A pile of a resource, on a thin plate of the owner's colour.
void DrawResource(FramePicture& p, int owner, int r) {
  const uint16_t dark = ResourceInk(r, 1), mid = ResourceInk(r, 2), light = ResourceInk(r, 3);
  switch (r) {
    case 0:  // wood: three logs
      FillIf(p, mid, [](double x, double y) { return InBox(x, y, 8, 17, 24, 20) || InBox(x, y, 9, 13, 23, 16) || InBox(x, y, 11, 9, 21, 12); });
      FillIf(p, light, [](double x, double y) { return InDisc(x, y, 23, 18.5, 1.5) || InDisc(x, y, 22, 14.5, 1.5) || InDisc(x, y, 20, 10.5, 1.5); });
      break;
    case 1:  // mercury: a flask
      FillIf(p, mid, [](double x, double y) { return InDisc(x, y, 16, 17, 6) || InBox(x, y, 14, 7, 18, 13); });
      FillIf(p, light, [](double x, double y) { return InDisc(x, y, 14, 15, 2); });
      FillIf(p, dark, [](double x, double y) { return InBox(x, y, 13, 6, 19, 8); });
      break;
    case 2:  // ore: a rough lump
      FillIf(p, mid, [](double x, double y) { return InDisc(x, y, 14, 17, 6) || InDisc(x, y, 19, 16, 5); });
      FillIf(p, dark, [](double x, double y) { return InDisc(x, y, 18, 19, 2) || InDisc(x, y, 12, 19, 1.5); });
      FillIf(p, light, [](double x, double y) { return InDisc(x, y, 13, 14, 1.5); });
      break;
    case 3:  // sulfur: yellow heaps
      FillIf(p, mid, [](double x, double y) { return (InDisc(x, y, 13, 20, 5) || InDisc(x, y, 19, 19, 5)) && y < 21; });
      FillIf(p, light, [](double x, double y) { return InDisc(x, y, 12, 17, 1.5) || InDisc(x, y, 19, 16, 1.5); });
      break;
    case 4:  // crystal: upright shards
      FillIf(p, mid, [](double x, double y) {
        auto shard = [&](double cx, double top, double half) { return y >= top && y < 22 && std::abs(x - cx) < half * (1 - (22 - y) / (22 - top + 4.0)) + 1; };
        return shard(16, 6, 3.5) || shard(11, 11, 2.5) || shard(21, 10, 2.5);
      });
      FillIf(p, light, [](double x, double y) { return InBox(x, y, 15, 9, 16, 19); });
      break;
    case 5:  // gems: three cut stones
      FillIf(p, mid, [](double x, double y) {
        auto gem = [&](double cx, double cy) { return std::abs(x - cx) + std::abs(y - cy) < 4; };
        return gem(12, 18) || gem(20, 18) || gem(16, 12);
      });
      FillIf(p, light, [](double x, double y) { return InDisc(x, y, 15.5, 11, 1) || InDisc(x, y, 11.5, 17, 1); });
      break;
    default:  // gold: a stack of coins
      FillIf(p, mid, [](double x, double y) {
        return InBox(x, y, 9, 18, 23, 21) || InBox(x, y, 10, 15, 22, 18) || InBox(x, y, 11, 12, 21, 15);
      });
      FillIf(p, light, [](double x, double y) { return InBox(x, y, 11, 12, 21, 13) || InBox(x, y, 10, 15, 22, 16) || InBox(x, y, 9, 18, 23, 19); });
      break;
  }
  FillIf(p, OwnerInk(owner, 1), [](double x, double y) { return InBox(x, y, 8, 23, 24, 25); });
  Outline(p);
}

FramePicture Symbol(int kind, int owner) {
  FramePicture p(32, 32);
  if (kind == 0) DrawTown(p, owner);
  else if (kind == 1) DrawHero(p, owner);
  else if (kind == 2) DrawArtifact(p, owner);
  else if (kind == 3) DrawSquare(p, kDarkGrey);
  else if (kind == 4) DrawSquare(p, OwnerInk(owner, 2));
  else if (kind < 12) DrawMine(p, owner, kind - 5);
  else DrawResource(p, owner, kind - 12);
  return p;
}

void AddSymbols(DataSet& data) {
  datagen::SpriteDef def;
  def.type = 71;
  def.width = def.height = 32;
  def.palette = SymbolPalette();
  datagen::SpriteGroupDef group;
  for (int owner = 0; owner <= kNoOwner; ++owner)
    for (int kind = 0; kind < 19; ++kind) {
      char name[16];
      std::snprintf(name, sizeof name, "vwsym%03d", owner * 19 + kind);
      group.frames.push_back({name, Symbol(kind, owner), 1});
    }
  def.groups.push_back(std::move(group));
  data.AddSpriteEntry("VWsymbol.def", datagen::WriteSprite(def));
}

// A zoom button: a grid of map cells of the zoom's size over the button face.
void AddZoomButton(DataSet& data, const char* name, int cell) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(60, 32, 8, "");
  for (size_t f = 0; f < frames.size(); ++f) {
    FramePicture& p = frames[f];
    const int press = f == 1 ? 1 : 0;
    const uint16_t ink = f == 2 ? INK_GREY : INK_WHITE;
    const int w = 44, h = 20, left = (60 - w) / 2 + press, top = (32 - h) / 2 + press;
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        const bool line = (x % cell == 0 && x <= w - w % cell) || (y % cell == 0 && y <= h - h % cell);
        if (line && x <= w - w % cell && y <= h - h % cell) p.Set(left + x, top + y, ink);
      }
  }
  AddInterfaceSprite(data, name, frames, 1);
}

// The puzzle button: one jigsaw piece with its knobs.
void AddPuzzleButton(DataSet& data) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(66, 32, 2, "");
  for (size_t f = 0; f < frames.size(); ++f) {
    FramePicture& p = frames[f];
    const int press = f == 1 ? 1 : 0;
    const uint16_t face = f == 2 ? INK_GREY : INK_GOLD, edge = INK_BLACK;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 66; ++x) {
        const double px = x - press + 0.5, py = y - press + 0.5;
        const bool body = InBox(px, py, 25, 9, 41, 25);
        const bool knob = InDisc(px, py, 44, 17, 3.5) || InDisc(px, py, 33, 6, 3.5);
        const bool notch = InDisc(px, py, 25, 17, 3.5) || InDisc(px, py, 33, 25, 3.5);
        if ((body || knob) && !notch) p.At(x, y) = face;
      }
    FramePicture copy = p;
    for (int y = 1; y < 31; ++y)
      for (int x = 1; x < 65; ++x)
        if (copy.At(x, y) == face && (copy.At(x - 1, y) != face || copy.At(x + 1, y) != face ||
                                      copy.At(x, y - 1) != face || copy.At(x, y + 1) != face))
          p.At(x, y) = edge;
  }
  AddInterfaceSprite(data, "VWPuz.def", frames, 1);
}

// The legend panel: dark stone in a gold line, with sunken fields under the legend's rows.
std::vector<uint8_t> LegendPanel() {
  IndexedCanvas c(190, 381, 12);
  c.palette = WindowPalette();
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (((x * 7 + y * 13) ^ (x * y)) % 23 == 0) c.Put(x, y, 13);
  c.FrameRect(0, 0, 190, 381, 33, 2);
  c.FrameRect(3, 3, 184, 375, 30);
  c.FrameRect(3, 55, 184, 107, 31);    // the five legend rows
  c.FrameRect(3, 170, 184, 160, 31);   // the mine and resource columns
  c.FillRect(6, 58, 178, 101, 11);
  c.FillRect(6, 173, 178, 154, 11);
  return WritePicture8(c);
}

// The frame round a 66 x 32 button.
std::vector<uint8_t> ButtonBox() {
  IndexedCanvas c(68, 34, 11);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 68, 34, 36);
  c.FrameRect(1, 1, 66, 32, 10);
  return WritePicture8(c);
}

}  // namespace

void AddWorldViewArt(DataSet& data) {
  data.AddBitmapEntry("VWorld.pcx", LegendPanel());
  data.AddBitmapEntry("box66x32.pcx", ButtonBox());
  AddSymbols(data);
  AddZoomButton(data, "VWMag1.def", 4);
  AddZoomButton(data, "VWMag2.def", 6);
  AddZoomButton(data, "VWMag4.def", 10);
  AddPuzzleButton(data);
  AddButtonSprite(data, "iOkay32.def", 66, 32, 5, "OK");
}
