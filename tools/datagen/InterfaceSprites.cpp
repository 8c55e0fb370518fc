// Interface sprites drawn by code: cursors, the dialog frame pieces, buttons, slider buttons,
// the loading-bar steps and the icons message boxes show. All share one palette whose entries
// 224-255 are the player-coloured ramp. The frame formats are spread over the sprites so that
// the generated data uses every encoding: raw (loading bar, default sprite), byte runs (most
// interface pieces), packed runs (slider buttons, spell cursor) and 32-pixel segments (the
// adventure and combat cursors, some icon sets).
//
// Frame names are cached across the whole data set, so each is the sprite's base name (cut to
// 8 characters) and the frame number.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "FontWriter.h"
#include "SpriteWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;
using datagen::SpriteDef;
using datagen::SpriteFrameDef;

// Palette entries.
enum Ink : uint16_t {
  kBlack = 10,
  kDark = 11,
  kGrey = 12,
  kLight = 13,
  kWhite = 14,
  kGold = 15,
  kDarkGold = 16,
  kBrown = 17,
  kDarkBrown = 18,
  kStone = 19,
  kRed = 20,
  kGreen = 21,
  kBlue = 22,
  kHueBase = 32,  // 16 hues x 4 shades (dark to light) at 32..95
  kPlayer = 224   // 32 player-coloured shades, dark to light
};

std::array<uint8_t, 768> Palette() {
  std::array<uint8_t, 768> p{};
  auto set = [&](int i, int r, int g, int b) {
    p[3 * i] = static_cast<uint8_t>(r);
    p[3 * i + 1] = static_cast<uint8_t>(g);
    p[3 * i + 2] = static_cast<uint8_t>(b);
  };
  for (int i = 0; i < 10; ++i) set(i, 0, 0, 0);
  set(kBlack, 8, 8, 8);
  set(kDark, 64, 64, 64);
  set(kGrey, 128, 128, 128);
  set(kLight, 192, 192, 192);
  set(kWhite, 248, 248, 248);
  set(kGold, 240, 200, 72);
  set(kDarkGold, 150, 110, 30);
  set(kBrown, 128, 84, 44);
  set(kDarkBrown, 72, 44, 20);
  set(kStone, 96, 104, 112);
  set(kRed, 216, 40, 32);
  set(kGreen, 40, 176, 64);
  set(kBlue, 48, 96, 216);
  for (int h = 0; h < 16; ++h) {
    for (int s = 0; s < 4; ++s) {
      Rgb c = InterfaceHueColour(h, s);
      set(kHueBase + 4 * h + s, c.red, c.green, c.blue);
    }
  }
  for (int i = 96; i < 224; ++i) set(i, i, i, i);
  for (int i = 0; i < 32; ++i) set(kPlayer + i, 60 + i * 6, 8 + i * 2, 8 + i * 2);
  return p;
}

uint16_t Hue(int h, int shade) { return static_cast<uint16_t>(kHueBase + 4 * (h % 16) + shade); }

const datagen::FontDef& LabelFont() {
  static const datagen::FontDef font =
      datagen::RenderFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 10, false);
  return font;
}

int LabelWidth(const std::string& text) {
  int w = 0;
  for (unsigned char c : text) {
    const auto& g = LabelFont().glyphs[c];
    w += g.a + g.b + g.c;
  }
  return w;
}

void DrawLabel(FramePicture& p, int x, int y, const std::string& text, uint16_t ink) {
  const auto& font = LabelFont();
  for (unsigned char c : text) {
    const auto& g = font.glyphs[c];
    for (int j = 0; j < font.lineHeight; ++j) {
      for (int i = 0; i < g.b; ++i) {
        if (g.pixels[static_cast<size_t>(j) * g.b + i] == 255) p.Set(x + g.a + i, y + j, ink);
      }
    }
    x += g.a + g.b + g.c;
  }
}

void DrawCentredLabel(FramePicture& p, int cx, int cy, const std::string& text, uint16_t ink) {
  DrawLabel(p, cx - LabelWidth(text) / 2, cy - LabelFont().lineHeight / 2, text, ink);
}

// Fills the pixels a predicate selects, with a one-pixel outline where a neighbour is outside.
template <class Inside>
void Paint(FramePicture& p, Inside inside, uint16_t fill, uint16_t outline) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (!inside(x, y)) continue;
      bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      p.At(x, y) = edge ? outline : fill;
    }
  }
}

bool InPolygon(const std::vector<std::pair<double, double>>& pts, int x, int y) {
  double px = x + 0.5, py = y + 0.5;
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    auto [xi, yi] = pts[i];
    auto [xj, yj] = pts[j];
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

void Bevel(FramePicture& p, int x, int y, int w, int h, uint16_t light, uint16_t dark) {
  p.FillRect(x, y, w, 1, light);
  p.FillRect(x, y, 1, h, light);
  p.FillRect(x, y + h - 1, w, 1, dark);
  p.FillRect(x + w - 1, y, 1, h, dark);
}

std::string FrameName(const std::string& base, int i) {
  std::string stem = base.substr(0, std::min<size_t>(base.find('.'), 8));
  return stem + std::to_string(i);
}

void AddSprite(DataSet& data, const std::string& name, int type, const std::vector<FramePicture>& frames,
               int format) {
  SpriteDef def;
  def.type = type;
  def.palette = Palette();
  for (const auto& f : frames) {
    def.width = std::max(def.width, f.width);
    def.height = std::max(def.height, f.height);
  }
  datagen::SpriteGroupDef group;
  for (size_t i = 0; i < frames.size(); ++i) {
    group.frames.push_back(SpriteFrameDef{FrameName(name, static_cast<int>(i)), frames[i], format});
  }
  def.groups.push_back(std::move(group));
  data.AddSpriteEntry(name, datagen::WriteSprite(def));
}

// ---- Cursors ----

FramePicture Arrow(int size, uint16_t fill, const std::string& label) {
  FramePicture p(size, size);
  std::vector<std::pair<double, double>> arrow = {{0, 0}, {0, 17}, {4.5, 13}, {8, 20}, {10.5, 19}, {7.5, 12}, {13, 12}};
  Paint(p, [&](int x, int y) { return InPolygon(arrow, x, y); }, fill, kBlack);
  if (!label.empty()) DrawLabel(p, 12, size - LabelFont().lineHeight, label, kGold);
  return p;
}

FramePicture Crosshair(int size, int cx, int cy, uint16_t ink, const std::string& label) {
  FramePicture p(size, size);
  Paint(p, [&](int x, int y) {
    int dx = x - cx, dy = y - cy;
    int d2 = dx * dx + dy * dy;
    return (d2 <= 64 && d2 >= 30) || (std::abs(dx) <= 1 && std::abs(dy) <= 11) || (std::abs(dy) <= 1 && std::abs(dx) <= 11);
  }, ink, kBlack);
  if (!label.empty()) DrawLabel(p, 0, size - LabelFont().lineHeight, label, kWhite);
  return p;
}

std::vector<FramePicture> NumberedCursors(int count, int size, int hue) {
  std::vector<FramePicture> frames;
  for (int i = 0; i < count; ++i) frames.push_back(Arrow(size, Hue(hue + i, 3), std::to_string(i)));
  return frames;
}

// The adventure map's cursors: 0 the pointer, 1 the wait cursor, 2 hero, 3 town; 4-27 move,
// attack, board, disembark, meet and visit, each for 1, 2, 3 and 4 or more days (the day count
// written in the corner away from the hot spot); 28-31 visit by boat by days; 32-39 scroll
// arrows for directions 0 (north) to 7, clockwise, each tip at its hot spot. Frames 40-42 as
// before. The hot spots are the mouse manager's table.
std::vector<FramePicture> AdventureCursors() {
  std::vector<FramePicture> frames = NumberedCursors(43, 32, 0);
  frames[0] = Arrow(32, kWhite, "");
  auto polygon = [](FramePicture& p, std::vector<std::pair<double, double>> pts, uint16_t fill) {
    Paint(p, [&](int x, int y) { return InPolygon(pts, x, y); }, fill, kBlack);
  };
  auto disc = [](FramePicture& p, double cx, double cy, double r, uint16_t fill) {
    Paint(p, [&](int x, int y) { return (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r; },
          fill, kBlack);
  };
  auto hull = [&](FramePicture& p, double cx, double cy, uint16_t fill) {
    polygon(p, {{cx - 10, cy - 3}, {cx + 10, cy - 3}, {cx + 6, cy + 4}, {cx - 6, cy + 4}}, fill);
    polygon(p, {{cx - 1, cy - 13}, {cx + 1, cy - 13}, {cx + 1, cy - 3}, {cx - 1, cy - 3}}, kBrown);
    polygon(p, {{cx + 1, cy - 12}, {cx + 8, cy - 5}, {cx + 1, cy - 5}}, kWhite);
  };
  {
    FramePicture wait(32, 32);  // an hourglass
    polygon(wait, {{6, 2}, {22, 2}, {14, 14}}, kGold);
    polygon(wait, {{14, 14}, {22, 26}, {6, 26}}, kGold);
    frames[1] = wait;
  }
  {
    FramePicture hero(32, 32);  // a shield
    polygon(hero, {{4, 2}, {20, 2}, {20, 12}, {12, 22}, {4, 12}}, kBlue);
    polygon(hero, {{11, 4}, {13, 4}, {13, 18}, {11, 18}}, kGold);
    frames[2] = hero;
  }
  {
    FramePicture town(32, 32);  // a keep with battlements
    polygon(town, {{4, 8}, {7, 8}, {7, 5}, {10, 5}, {10, 8}, {14, 8}, {14, 5}, {17, 5}, {17, 8}, {20, 8}, {20, 5},
                   {23, 5}, {23, 24}, {4, 24}},
            kStone);
    polygon(town, {{11, 16}, {16, 16}, {16, 24}, {11, 24}}, kDarkBrown);
    frames[3] = town;
  }
  // The glyph of each action at its hot spot (move, attack, board, disembark, meet, visit).
  const std::pair<int, int> spots[6] = {{15, 13}, {13, 13}, {20, 22}, {13, 16}, {8, 9}, {14, 14}};
  auto glyph = [&](FramePicture& p, int action, double cx, double cy) {
    switch (action) {
      case 0:  // a green arrow onwards
        polygon(p, {{cx - 10, cy - 3}, {cx + 1, cy - 3}, {cx + 1, cy - 8}, {cx + 10, cy}, {cx + 1, cy + 8},
                    {cx + 1, cy + 3}, {cx - 10, cy + 3}},
                kGreen);
        break;
      case 1:  // crossed swords
        polygon(p, {{cx - 10, cy - 8}, {cx - 7, cy - 10}, {cx + 10, cy + 8}, {cx + 7, cy + 10}}, kRed);
        polygon(p, {{cx + 10, cy - 8}, {cx + 7, cy - 10}, {cx - 10, cy + 8}, {cx - 7, cy + 10}}, kLight);
        break;
      case 2: hull(p, cx, cy, kBlue); break;
      case 3:  // a boat and the way ashore
        hull(p, cx - 3, cy - 2, kBrown);
        polygon(p, {{cx + 6, cy + 2}, {cx + 12, cy + 2}, {cx + 9, cy + 8}}, kGreen);
        break;
      case 4:  // two heads: a meeting
        disc(p, cx - 3, cy, 5, kGold);
        disc(p, cx + 5, cy + 1, 5, kDarkGold);
        break;
      default:  // a star: the object is visited
        polygon(p, {{cx, cy - 10}, {cx + 3, cy - 3}, {cx + 10, cy}, {cx + 3, cy + 3}, {cx, cy + 10}, {cx - 3, cy + 3},
                    {cx - 10, cy}, {cx - 3, cy - 3}},
                Hue(11, 3));
        break;
    }
  };
  auto days = [](FramePicture& p, int turns, bool top) {
    std::string label = turns == 3 ? "4+" : std::to_string(turns + 1);
    DrawLabel(p, top ? 0 : 31 - LabelWidth(label), top ? 0 : 32 - LabelFont().lineHeight, label, kWhite);
  };
  for (int turns = 0; turns < 4; ++turns) {
    for (int action = 0; action < 6; ++action) {
      FramePicture p(32, 32);
      glyph(p, action, spots[action].first, spots[action].second);
      days(p, turns, spots[action].second > 15);
      frames[4 + 6 * turns + action] = p;
    }
    FramePicture boatVisit(32, 32);
    hull(boatVisit, 20, 22, kBlue);
    glyph(boatVisit, 5, 8, 10);
    days(boatVisit, turns, false);
    frames[28 + turns] = boatVisit;
  }
  // Scroll arrows: a triangle pointing away from the middle, its tip at the hot spot.
  const std::pair<int, int> tips[8] = {{6, 0}, {17, 1}, {22, 6}, {17, 17}, {6, 22}, {0, 17}, {0, 5}, {0, 1}};
  for (int d = 0; d < 8; ++d) {
    const double angle = d * 3.14159265 / 4;
    const double dx = std::sin(angle), dy = -std::cos(angle);  // direction of the tip
    const double tx = tips[d].first + 0.5, ty = tips[d].second + 0.5;
    const double bx = tx - 14 * dx, by = ty - 14 * dy;         // middle of the base
    FramePicture p(32, 32);
    polygon(p, {{tx, ty}, {bx - 8 * dy, by + 8 * dx}, {bx + 8 * dy, by - 8 * dx}}, kGold);
    frames[32 + d] = p;
  }
  return frames;
}

// The battle's cursors, one frame for each cursor kind, each drawing what a click does, with
// the glyph around the mouse manager's hot spot: 0 nothing to do, 1 walk, 2 fly, 3 shoot, 4 the
// own hero (the spell book), 5 information, 6 the pointer, 7-12 a sword striking toward
// neighbour direction 0-5 (tip at the hot spot), 13 and 14 swords striking straight up and
// down, 15 a broken arrow (a shot at half damage), 16 a stone against the wall, 17 first aid,
// 18 an hourglass (the other side is choosing), 19 a ring (the hex is out of reach), 20 a
// creature's ability, 21 the enemy hero, 22 a tower with its information.
std::vector<FramePicture> CombatCursors() {
  constexpr int kSize = 32;
  std::vector<FramePicture> frames(23, FramePicture(kSize, kSize));
  using Points = std::vector<std::pair<double, double>>;
  auto polygon = [](FramePicture& p, const Points& pts, uint16_t fill) {
    Paint(p, [&](int x, int y) { return InPolygon(pts, x, y); }, fill, kBlack);
  };
  auto disc = [](FramePicture& p, double cx, double cy, double r, double hole, uint16_t fill) {
    Paint(p, [&](int x, int y) {
      const double d2 = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
      return d2 <= r * r && d2 >= hole * hole;
    }, fill, kBlack);
  };
  // A sword whose tip lies at (tx, ty), its blade pointing along (ux, uy).
  auto sword = [&](FramePicture& p, double tx, double ty, double ux, double uy) {
    const double len = std::hypot(ux, uy);
    ux /= len;
    uy /= len;
    const double vx = -uy, vy = ux;
    auto at = [&](double along, double across) { return std::make_pair(tx - along * ux + across * vx, ty - along * uy + across * vy); };
    polygon(p, {at(0, 0), at(4, 2.5), at(16, 2.5), at(16, -2.5), at(4, -2.5)}, kLight);
    polygon(p, {at(16, 7), at(19, 7), at(19, -7), at(16, -7)}, kGold);
    polygon(p, {at(19, 1.5), at(25, 1.5), at(25, -1.5), at(19, -1.5)}, kBrown);
  };
  auto arrow = [&](FramePicture& p, double tx, double ty, double ux, double uy, bool broken) {
    const double len = std::hypot(ux, uy);
    ux /= len;
    uy /= len;
    const double vx = -uy, vy = ux;
    auto at = [&](double along, double across) { return std::make_pair(tx - along * ux + across * vx, ty - along * uy + across * vy); };
    polygon(p, {at(0, 0), at(7, 5), at(7, -5)}, kLight);
    polygon(p, {at(7, 1), at(broken ? 13 : 24, 1), at(broken ? 13 : 24, -1), at(7, -1)}, kBrown);
    if (broken) polygon(p, {at(16, 2), at(24, 2), at(24, -1), at(16, -1)}, kBrown);
    polygon(p, {at(20, 1), at(26, 5), at(26, -5)}, kRed);
  };

  disc(frames[0], 9.5, 9.5, 8, 5.5, kRed);  // a barred ring: nothing to do
  polygon(frames[0], {{3, 14}, {14, 3}, {16, 5}, {5, 16}}, kRed);
  // Walk: two footprints.
  disc(frames[1], 7, 15, 3.5, 0, kGreen);
  disc(frames[1], 14, 8, 3.5, 0, kGreen);
  // Fly: a pair of wings.
  polygon(frames[2], {{13, 10}, {2, 2}, {4, 12}}, kWhite);
  polygon(frames[2], {{13, 10}, {24, 2}, {22, 12}}, kWhite);
  // Shoot: an arrow into a target ring.
  disc(frames[3], 12.5, 12.5, 7, 4.5, kRed);
  arrow(frames[3], 12, 12, -1, -1, false);
  // The own hero: a spell book.
  polygon(frames[4], {{3, 3}, {21, 3}, {21, 17}, {3, 17}}, kBlue);
  polygon(frames[4], {{11, 3}, {13, 3}, {13, 17}, {11, 17}}, kGold);
  // Information: an "i" in a disc.
  disc(frames[5], 7.5, 9.5, 7.5, 0, kBlue);
  DrawCentredLabel(frames[5], 8, 10, "i", kWhite);
  frames[6] = Arrow(kSize, kWhite, "");
  // Strikes toward directions 0-5, then straight up and down.
  const double r3 = std::sqrt(3.0);
  sword(frames[7], 21, 0, 1, -r3);
  sword(frames[8], 31, 6, 1, 0);
  sword(frames[9], 21, 21, 1, r3);
  sword(frames[10], 0, 21, -1, r3);
  sword(frames[11], 0, 6, -1, 0);
  sword(frames[12], 0, 0, -1, -r3);
  sword(frames[13], 6, 0, 0, -1);
  sword(frames[14], 6, 31, 0, 1);
  arrow(frames[15], 14, 0, 0, -1, true);
  // The wall shot: a stone flying at a wall.
  polygon(frames[16], {{14, 4}, {26, 4}, {26, 24}, {14, 24}}, kStone);
  disc(frames[16], 11, 12.5, 5.5, 0, kGrey);
  // First aid: a red cross.
  polygon(frames[17], {{9, 2}, {15, 2}, {15, 7}, {20, 7}, {20, 13}, {15, 13}, {15, 18}, {9, 18}, {9, 13}, {4, 13},
                       {4, 7}, {9, 7}},
          kRed);
  polygon(frames[18], {{4, 2}, {20, 2}, {12, 12}}, kGold);
  polygon(frames[18], {{12, 12}, {20, 22}, {4, 22}}, kGold);
  disc(frames[19], 12.5, 12.5, 8, 5.5, kGrey);
  // A creature's ability: a star.
  polygon(frames[20], {{0, 0}, {10, 6}, {18, 4}, {13, 11}, {16, 19}, {8, 14}, {1, 18}, {4, 10}}, Hue(11, 3));
  // The enemy hero: a red shield.
  polygon(frames[21], {{4, 2}, {20, 2}, {20, 12}, {12, 22}, {4, 12}}, kRed);
  // A tower and its information.
  polygon(frames[22], {{4, 8}, {7, 8}, {7, 5}, {10, 5}, {10, 8}, {14, 8}, {14, 5}, {17, 5}, {17, 24}, {4, 24}}, kStone);
  DrawCentredLabel(frames[22], 10, 16, "i", kWhite);
  return frames;
}

std::vector<FramePicture> SpellCursor() {
  std::vector<FramePicture> frames;
  for (int i = 0; i < 20; ++i) {
    FramePicture p(40, 40);
    double turn = i / 20.0 * 6.2831853;
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k < 10; ++k) {
      double r = k % 2 ? 6 : 15;
      double a = turn + k * 3.14159265 / 5;
      star.push_back({18 + r * std::cos(a), 27 - 8 + r * std::sin(a)});
    }
    Paint(p, [&](int x, int y) { return InPolygon(star, x, y); }, Hue(10 + i / 5, 3), kBlack);
    frames.push_back(p);
  }
  return frames;
}

// ---- Dialog frame: 0 TL, 1 TR, 2 BL, 3 BR, 4 left, 5 right, 6 top, 7 bottom ----

std::vector<FramePicture> DialogFrame() {
  const int band = 12;
  auto shade = [&](int d) {  // distance into the band: dark edge, player-coloured middle, gold inside
    if (d == 0) return uint16_t(kBlack);
    if (d == band - 2) return uint16_t(kGold);
    if (d == band - 1) return uint16_t(kDarkGold);
    return static_cast<uint16_t>(kPlayer + 8 + 2 * std::min(d, band - d));
  };
  std::vector<FramePicture> frames;
  for (int piece = 0; piece < 8; ++piece) {
    FramePicture p(64, 64);
    bool left = piece == 0 || piece == 2 || piece == 4;
    bool right = piece == 1 || piece == 3 || piece == 5;
    bool top = piece == 0 || piece == 1 || piece == 6;
    bool bottom = piece == 2 || piece == 3 || piece == 7;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        int d = 64;
        if (left) d = std::min(d, x);
        if (right) d = std::min(d, 63 - x);
        if (top) d = std::min(d, y);
        if (bottom) d = std::min(d, 63 - y);
        if (d < band) p.At(x, y) = shade(d);
      }
    }
    if (piece < 4) {  // a gem on each corner
      int cx = right ? 63 - band / 2 : band / 2, cy = bottom ? 63 - band / 2 : band / 2;
      Paint(p, [&](int x, int y) { return std::abs(x - cx) + std::abs(y - cy) <= 7; }, kGold, kDarkBrown);
    }
    frames.push_back(p);
  }
  return frames;
}

// ---- Buttons: 0 normal, 1 pressed, 2 disabled, 3 highlighted ----

std::vector<FramePicture> Button(int width, int height, uint16_t face, const std::string& label) {
  std::vector<FramePicture> frames;
  for (int state = 0; state < 4; ++state) {
    FramePicture p(width, height, face);
    p.FrameRect(0, 0, width, height, kBlack);
    bool pressed = state == 1;
    Bevel(p, 1, 1, width - 2, height - 2, pressed ? kDark : kLight, pressed ? kLight : kDark);
    if (state == 3) p.FrameRect(2, 2, width - 4, height - 4, kGold);
    int shift = pressed ? 1 : 0;
    DrawCentredLabel(p, width / 2 + shift, height / 2 + shift, label, state == 2 ? kGrey : kWhite);
    frames.push_back(p);
  }
  return frames;
}

// ---- Slider buttons: 0/1 first arrow normal/pressed, 2/3 second arrow, 4 thumb ----

std::vector<FramePicture> SliderButtons(int size, bool vertical) {
  std::vector<FramePicture> frames;
  for (int f = 0; f < 5; ++f) {
    bool pressed = f == 1 || f == 3;
    FramePicture p(size, size, kStone);
    p.FrameRect(0, 0, size, size, kBlack);
    Bevel(p, 1, 1, size - 2, size - 2, pressed ? kDark : kLight, pressed ? kLight : kDark);
    if (f < 4) {
      bool second = f >= 2;
      double c = size / 2.0, r = size / 4.0;
      std::vector<std::pair<double, double>> tri;
      if (vertical) tri = second ? decltype(tri){{c - r, c - r / 2}, {c + r, c - r / 2}, {c, c + r}}
                                 : decltype(tri){{c - r, c + r / 2}, {c + r, c + r / 2}, {c, c - r}};
      else tri = second ? decltype(tri){{c - r / 2, c - r}, {c - r / 2, c + r}, {c + r, c}}
                        : decltype(tri){{c + r / 2, c - r}, {c + r / 2, c + r}, {c - r, c}};
      Paint(p, [&](int x, int y) { return InPolygon(tri, x, y); }, kGold, kDarkGold);
    } else {
      p.FillRect(3, 3, size - 6, size - 6, kGold);
    }
    frames.push_back(p);
  }
  return frames;
}

// ---- Icons: a coloured plate or disc with a short label ----

std::vector<FramePicture> Icons(int count, int width, int height, int hue, const std::function<std::string(int)>& label) {
  std::vector<FramePicture> frames;
  for (int i = 0; i < count; ++i) {
    FramePicture p(width, height);
    int cx = width / 2, cy = height / 2, r = std::min(width, height) / 2 - 2;
    if (i % 2) {
      Paint(p, [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, Hue(hue + i, 2), kBlack);
    } else {
      Paint(p, [&](int x, int y) { return std::abs(x - cx) <= r && std::abs(y - cy) <= r - 3; }, Hue(hue + i, 1), kBlack);
    }
    DrawCentredLabel(p, cx, cy, label(i), kWhite);
    frames.push_back(p);
  }
  return frames;
}

std::vector<FramePicture> Icons(int count, int width, int height, int hue, const std::string& prefix) {
  return Icons(count, width, height, hue, [&](int i) { return prefix + std::to_string(i); });
}

std::vector<FramePicture> NamedIcons(const std::vector<std::string>& names, int width, int height, int hue) {
  return Icons(static_cast<int>(names.size()), width, height, hue, [&](int i) { return names[i]; });
}

std::vector<FramePicture> LoadingSteps() {
  std::vector<FramePicture> frames;
  for (int i = 0; i < 20; ++i) {
    FramePicture p(18, 16, kDarkBrown);
    p.FillRect(1, 2, 16, 12, Hue(i / 3, 2));
    p.FillRect(1, 2, 16, 3, Hue(i / 3, 3));
    frames.push_back(p);
  }
  return frames;
}

FramePicture DefaultPicture() {
  FramePicture p(32, 32, kRed);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (((x / 8) + (y / 8)) % 2) p.At(x, y) = kBlack;
    }
  }
  p.FrameRect(0, 0, 32, 32, kWhite);
  DrawCentredLabel(p, 16, 16, "?", kGold);
  return p;
}

}  // namespace

Rgb InterfaceHueColour(int hue, int shade) {
  double angle = hue / 16.0 * 6.2831853;
  double k = 0.4 + 0.2 * shade;
  auto channel = [&](double offset) { return static_cast<uint8_t>(static_cast<int>(127 + 110 * std::cos(angle + offset)) * k); };
  return Rgb{channel(0), channel(-2.0943951), channel(2.0943951)};
}

void AddButtonSprite(DataSet& data, const std::string& name, int width, int height, int hue,
                     const std::string& label) {
  AddSprite(data, name, 71, Button(width, height, Hue(hue, 1), label), 1);
}

std::vector<FramePicture> ButtonSpriteFrames(int width, int height, int hue, const std::string& label) {
  return Button(width, height, Hue(hue, 1), label);
}

void AddIconSprite(DataSet& data, const std::string& name, int count, int width, int height, int hue,
                   const std::function<std::string(int)>& label) {
  AddSprite(data, name, 71, Icons(count, width, height, hue, label), 1);
}

void AddInterfaceSprite(DataSet& data, const std::string& name, const std::vector<FramePicture>& frames, int format) {
  AddSprite(data, name, 71, frames, format);
}

uint16_t InterfaceHue(int hue, int shade) { return Hue(hue, shade); }

void DrawInterfaceLabel(FramePicture& p, int cx, int cy, const std::string& text, uint16_t ink) {
  DrawCentredLabel(p, cx, cy, text, ink);
}

void AddInterfaceSprites(DataSet& data) {
  // Fallback for any missing sprite.
  AddSprite(data, "default.def", 71, {DefaultPicture()}, 0);

  // Cursor sets: 0 default (arrow, arrow over a control, aiming cross with its centre at
  // (10, 12)), 1 adventure map, 2 combat, 3 spell (animated), 4 artifacts.
  AddSprite(data, "crdeflt.def", 70,
            {Arrow(32, kWhite, ""), Arrow(32, kGold, ""), Crosshair(32, 10, 12, kWhite, "")}, 1);
  AddSprite(data, "cradvntr.def", 70, AdventureCursors(), 3);
  AddSprite(data, "crcombat.def", 70, CombatCursors(), 3);
  AddSprite(data, "crspell.def", 70, SpellCursor(), 2);
  // Frame n is artifact n (also the cursor that carries it); frame 127 marks a worn slot that
  // can take the carried artifact. These plates, the resources' and the creature portraits'
  // serve data sets made of the interface alone (the screens' tests); the game's data gets the
  // battle art's pictures in their place (IconArt_*.cpp).
  {
    std::vector<FramePicture> artifacts = Icons(129, 44, 44, 3, "A");
    FramePicture mark(44, 44);
    for (int i = 0; i < 3; ++i) mark.FrameRect(i, i, 44 - 2 * i, 44 - 2 * i, i == 1 ? static_cast<uint16_t>(kWhite) : Hue(2, 3));
    artifacts[127] = mark;
    AddSprite(data, "artifact.def", 71, artifacts, 1);
  }

  AddSprite(data, "dialgbox.def", 71, DialogFrame(), 1);
  AddSprite(data, "iOkay.def", 71, Button(64, 30, kGreen, "OK"), 1);
  AddSprite(data, "iCancel.def", 71, Button(64, 30, kRed, "Cancel"), 1);
  AddSprite(data, "loadprog.def", 71, LoadingSteps(), 0);
  AddSprite(data, "SlideBuH.def", 71, SliderButtons(16, false), 2);
  AddSprite(data, "iGPCrDiv.def", 71, SliderButtons(16, false), 1);
  AddSprite(data, "SlideBuV.def", 71, SliderButtons(16, true), 2);
  AddSprite(data, "OvButn2.def", 71, SliderButtons(16, true), 1);

  // Message-box components.
  const std::vector<std::string> resources = {"Wood", "Merc", "Ore", "Sulf", "Crys", "Gems", "Gold"};
  {
    std::vector<FramePicture> r82 = NamedIcons(resources, 82, 93, 2);
    std::vector<FramePicture> more = Icons(13, 82, 93, 9, "R");
    for (int i = 7; i < 20; ++i) r82.push_back(more[i - 7]);
    AddSprite(data, "resour82.def", 71, r82, 1);
  }
  AddSprite(data, "resource.def", 71, NamedIcons(resources, 32, 32, 2), 3);
  // The eight players' flags, and frame 8 for nobody's.
  AddSprite(data, "crest58.def", 71,
            Icons(9, 58, 64, 0, [](int i) { return i < 8 ? "P" + std::to_string(i) : std::string("-"); }), 1);
  // Luck, morale, primary and secondary skills for data sets made of the interface alone; the
  // game's data gets the battle painter's pictures in their place (IconArt_Skills.cpp).
  AddSprite(data, "ilck82.def", 71, Icons(5, 82, 93, 5, "L"), 1);
  AddSprite(data, "imrl82.def", 71, Icons(5, 82, 93, 11, "M"), 1);
  AddSprite(data, "pskill.def", 71, NamedIcons({"Att", "Def", "Pow", "Kno", "Exp", "SP"}, 82, 93, 4), 1);
  AddSprite(data, "secsk82.def", 71, Icons(87, 82, 93, 7, "S"), 1);
  AddSprite(data, "twcrport.def", 71, Icons(124, 64, 64, 1, "C"), 3);
}
