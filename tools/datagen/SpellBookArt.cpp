// The spell book: two parchment pages on a leather cover of the owner's colour, bookmarks for
// the schools on the right, the kind buttons, the spell points' flask and the close ribbon at
// the foot of the pages, and the level frames the spells' pictures sit on: a plate of the
// school's colour whose gems count the caster's training. The spells' own pictures are drawn
// with the other spell pictures (IconArt_Skills.cpp).
#include "SpellBookArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "MapArtKit.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;
using namespace datagen::mapart;

// Entries of the book's own palette.
enum : uint8_t {
  kClear = 0,      // drawn as transparent
  kPaper = 2,      // 2-17: parchment, dark to light
  kBrown = 18,     // 18-33: ink and leather browns, dark to light
  kGilt = 34,      // 34-41: gold, dark to light
  kInk = 42,
  kSchool = 48,    // 48 + 8 x index: a ramp per school (air, fire, water, earth, all)
  kLeather = 224,  // 224-255: the owner's colour
};

// The schools in the order of their bits' indices, then all schools.
struct School {
  int hue;             // interface hue of the plates and discs
  Rgb dark, light;     // the book's ramp of the school
  const char* name;
  char emblem;
};
constexpr School SCHOOLS[5] = {
    {8, {20, 70, 90}, {170, 235, 250}, "Air", 'W'},
    {0, {90, 20, 10}, {255, 190, 90}, "Fire", 'F'},
    {11, {10, 30, 100}, {130, 180, 255}, "Water", 'V'},
    {3, {60, 40, 15}, {200, 170, 100}, "Earth", 'R'},
    {13, {50, 30, 70}, {220, 190, 240}, "All", 'A'},
};

Rgb Blend(Rgb a, Rgb b, double t) {
  auto c = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {c(a.red, b.red), c(a.green, b.green), c(a.blue, b.blue)};
}

PaletteColours BookPalette() {
  PaletteColours p = WindowPalette();  // keeps the player ramp at 224-255
  p[kInk] = {24, 16, 10};
  p[1] = {250, 246, 230};
  for (int i = 0; i < 16; ++i) p[kPaper + i] = Blend({150, 120, 80}, {246, 234, 200}, i / 15.0);
  for (int i = 0; i < 16; ++i) p[kBrown + i] = Blend({40, 22, 10}, {170, 120, 70}, i / 15.0);
  for (int i = 0; i < 8; ++i) p[kGilt + i] = Blend({120, 85, 20}, {255, 232, 130}, i / 7.0);
  for (int s = 0; s < 5; ++s)
    for (int i = 0; i < 8; ++i) p[kSchool + 8 * s + i] = Blend(SCHOOLS[s].dark, SCHOOLS[s].light, i / 7.0);
  return p;
}

// --- Drawing on the book's indexed pictures ---

void Disc(IndexedCanvas& c, double cx, double cy, double rx, double ry, uint8_t v) {
  for (int y = std::max(0, static_cast<int>(cy - ry)); y < std::min(c.height, static_cast<int>(cy + ry) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - rx)); x < std::min(c.width, static_cast<int>(cx + rx) + 1); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) c.Put(x, y, v);
    }
}

void Line(IndexedCanvas& c, double x0, double y0, double x1, double y1, double width, uint8_t v) {
  const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Disc(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, v);
  }
}

void CentredText(IndexedCanvas& c, int cx, int y, int size, const std::string& text, uint8_t v) {
  c.Text(cx - TextWidth(size, text, true) / 2, y, size, text, v, true);
}

// A page of parchment, darker toward the spine (`spineRight`: the spine is on its right).
void Page(IndexedCanvas& c, int left, int top, int width, int height, bool spineRight) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const double fromSpine = spineRight ? left + width - 1 - x : x - left;
      const double shade = std::min(1.0, fromSpine / 40.0) * 0.7 + 0.3;
      const double grain = Noise(x / 3, y / 3, 7) * 0.15;
      c.Put(x, y, static_cast<uint8_t>(kPaper + std::clamp(static_cast<int>((shade - grain) * 15), 0, 15)));
    }
  // The edges of the leaves under the page.
  for (int i = 1; i <= 3; ++i) {
    c.FillRect(left, top + height + i * 2 - 2, width, 1, static_cast<uint8_t>(kPaper + 4 + i));
    c.FillRect(spineRight ? left - i * 2 : left + width - 1 + i * 2, top + 4, 1, height - 4,
               static_cast<uint8_t>(kPaper + 4 + i));
  }
  c.FrameRect(left, top, width, height, static_cast<uint8_t>(kBrown + 3));
}

std::vector<uint8_t> BookBackground() {
  constexpr int W = 620, H = 595;
  IndexedCanvas c(W, H, kLeather + 10);
  c.palette = BookPalette();
  // Leather with a grain, darker toward the edges, and a gilt line round the cover.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double edge = std::min({x, y, W - 1 - x, H - 1 - y}) / 30.0;
      const double v = 6 + std::min(1.0, edge) * 10 + Noise(x / 2, y / 2, 3) * 5;
      c.Put(x, y, static_cast<uint8_t>(kLeather + std::clamp(static_cast<int>(v), 0, 31)));
    }
  c.FrameRect(4, 4, W - 8, H - 8, kGilt + 5);
  c.FrameRect(10, 10, W - 20, H - 20, kGilt + 3);
  // The two pages and the spine between them.
  Page(c, 86, 62, 218, 412, true);
  Page(c, 306, 62, 218, 412, false);
  c.FillRect(303, 58, 4, 420, kBrown + 2);
  // Page headings: a gilt rule under the top of each page.
  c.FillRect(140, 80, 150, 1, kGilt + 2);
  c.FillRect(320, 80, 150, 1, kGilt + 2);

  // The combat spells' button: crossed swords on a round seal.
  Disc(c, 237.5, 427.5, 18, 22, kBrown + 4);
  Disc(c, 237.5, 427.5, 15, 19, kSchool + 8 + 5);
  Line(c, 226, 413, 249, 442, 3, kPaper + 15);
  Line(c, 249, 413, 226, 442, 3, kPaper + 15);
  Line(c, 228, 436, 234, 431, 4, kBrown + 1);
  Line(c, 247, 436, 241, 431, 4, kBrown + 1);
  // The adventure spells' button: a compass on a round seal.
  Disc(c, 370.5, 425.5, 17, 20, kBrown + 4);
  Disc(c, 370.5, 425.5, 14, 17, kSchool + 16 + 5);
  Line(c, 370.5, 410, 370.5, 441, 2, kPaper + 15);
  Line(c, 357, 425.5, 384, 425.5, 2, kPaper + 15);
  Disc(c, 370.5, 425.5, 4, 4, kGilt + 6);
  c.Text(366, 407, 9, "N", kInk, true);
  // The spell points' flask: the number is written on it.
  Disc(c, 435, 433, 17, 16, kSchool + 16 + 2);
  Disc(c, 435, 433, 15, 14, kSchool + 16 + 4);
  c.FillRect(429, 405, 12, 14, kSchool + 16 + 3);
  c.FillRect(427, 403, 16, 4, kBrown + 4);
  // The close ribbon: a bookmark with a cross.
  c.FillRect(481, 407, 29, 34, kSchool + 32 + 2);
  for (int i = 0; i < 8; ++i) c.FillRect(481 + i, 441 + i, 29 - 2 * i, 1, kSchool + 32 + 2);
  Line(c, 487, 414, 503, 432, 3, kPaper + 15);
  Line(c, 503, 414, 487, 432, 3, kPaper + 15);
  // Where the status bar lies.
  c.FillRect(8, 569, 605, 19, kBrown);
  return WritePicture8(c);
}

// A page corner folded over, with an arrow toward where it turns.
std::vector<uint8_t> Corner(int w, int h, bool left) {
  IndexedCanvas c(w, h, kClear);
  c.palette = BookPalette();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int fx = left ? x : w - 1 - x;
      // The fold: a triangle from the corner, its back darker than the page.
      if (fx * h + y * w < w * h) c.Put(x, y, static_cast<uint8_t>(kPaper + 6 + (fx + y) * 6 / (w + h)));
      if (fx * h + y * w >= w * h - w - h && fx * h + y * w < w * h) c.Put(x, y, kBrown + 3);
    }
  const int tip = left ? 5 : w - 6, back = left ? 14 : w - 15;
  Line(c, tip, 9, back, 4, 2, kInk);
  Line(c, tip, 9, back, 14, 2, kInk);
  Line(c, tip, 9, left ? 20 : w - 21, 9, 2, kInk);
  return WritePicture8(c);
}

std::vector<uint8_t> StatusRoll() {
  IndexedCanvas c(605, 19, kBrown + 1);
  c.palette = BookPalette();
  for (int x = 0; x < 605; ++x)
    for (int y = 0; y < 19; ++y)
      if (Noise(x, y, 11) > 0.85) c.Put(x, y, kBrown + 2);
  c.FrameRect(0, 0, 605, 19, kGilt + 3);
  return WritePicture8(c);
}

// --- Sprites in the interface palette ---

void Emblem(FramePicture& p, char kind, double cx, double cy, double r, uint16_t ink, uint16_t shade) {
  auto at = [&](double x, double y) { return std::pair<double, double>{cx + x * r, cy + y * r}; };
  switch (kind) {
    case 'B':  // a ship
      FillPolygon(p, {at(-0.8, 0.2), at(0.8, 0.2), at(0.5, 0.6), at(-0.5, 0.6)}, ink);
      DrawLine(p, cx, cy - 0.7 * r, cx, cy + 0.2 * r, 2, ink);
      FillPolygon(p, {at(0.05, -0.65), at(0.6, 0.1), at(0.05, 0.1)}, shade);
      break;
    case 'E':  // an eye
      FillEllipse(p, cx, cy, 0.8 * r, 0.42 * r, ink);
      FillEllipse(p, cx, cy, 0.3 * r, 0.3 * r, shade);
      FillEllipse(p, cx, cy, 0.13 * r, 0.13 * r, INK_BLACK);
      break;
    case 'W':  // a wing
      for (int i = 0; i < 4; ++i)
        DrawLine(p, cx - 0.6 * r, cy + 0.4 * r, cx + (0.7 - 0.15 * i) * r, cy - (0.6 - 0.3 * i) * r, 3, ink);
      break;
    case 'V':  // waves
      for (int row = -1; row <= 1; ++row)
        for (int i = 0; i < 12; ++i) {
          const double x0 = -0.8 + i * 0.135, x1 = x0 + 0.135;
          DrawLine(p, cx + x0 * r, cy + (row * 0.4 + 0.12 * std::sin(x0 * 7)) * r, cx + x1 * r,
                   cy + (row * 0.4 + 0.12 * std::sin(x1 * 7)) * r, 2.5, ink);
        }
      break;
    case 'D':  // a doorway
      p.FillRect(static_cast<int>(cx - 0.45 * r), static_cast<int>(cy - 0.3 * r), static_cast<int>(0.9 * r),
                 static_cast<int>(0.95 * r), ink);
      FillEllipse(p, cx, cy - 0.3 * r, 0.45 * r, 0.45 * r, ink);
      p.FillRect(static_cast<int>(cx - 0.25 * r), static_cast<int>(cy - 0.2 * r), static_cast<int>(0.5 * r),
                 static_cast<int>(0.85 * r), shade);
      break;
    case 'T':  // spikes of a trap
      for (int i = -2; i <= 2; ++i)
        FillPolygon(p, {at(i * 0.3 - 0.13, 0.5), at(i * 0.3 + 0.13, 0.5), at(i * 0.3, -0.4)}, ink);
      break;
    case 'L':  // a wall of blocks
      for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i)
          p.FillRect(static_cast<int>(cx + (-0.75 + i * 0.5 + (row % 2) * 0.2) * r), static_cast<int>(cy + (-0.5 + row * 0.35) * r),
                     static_cast<int>(0.42 * r), static_cast<int>(0.28 * r), ink);
      break;
    case 'R':  // a boulder
      FillPolygon(p, {at(-0.7, 0.4), at(-0.5, -0.3), at(0, -0.6), at(0.6, -0.3), at(0.75, 0.4)}, ink);
      DrawLine(p, cx - 0.2 * r, cy - 0.3 * r, cx + 0.1 * r, cy + 0.2 * r, 1.5, shade);
      break;
    case 'Z':  // a bolt
      FillPolygon(p, {at(0.1, -0.8), at(-0.45, 0.1), at(-0.05, 0.1), at(-0.2, 0.8), at(0.45, -0.15), at(0.05, -0.15)},
                  ink);
      break;
    case 'S':  // a frost star
      for (int i = 0; i < 3; ++i) {
        const double a = i * PI / 3;
        DrawLine(p, cx - std::cos(a) * 0.75 * r, cy - std::sin(a) * 0.75 * r, cx + std::cos(a) * 0.75 * r,
                 cy + std::sin(a) * 0.75 * r, 2.5, ink);
      }
      break;
    case 'F':  // a flame
      FillPolygon(p, {at(0, -0.85), at(0.45, 0), at(0.35, 0.55), at(-0.35, 0.55), at(-0.45, 0)}, ink);
      FillPolygon(p, {at(0, -0.3), at(0.2, 0.2), at(0, 0.5), at(-0.2, 0.2)}, shade);
      break;
    case 'K':  // a skull
      FillEllipse(p, cx, cy - 0.15 * r, 0.55 * r, 0.5 * r, ink);
      p.FillRect(static_cast<int>(cx - 0.3 * r), static_cast<int>(cy + 0.2 * r), static_cast<int>(0.6 * r),
                 static_cast<int>(0.35 * r), ink);
      FillEllipse(p, cx - 0.22 * r, cy - 0.15 * r, 0.13 * r, 0.15 * r, INK_BLACK);
      FillEllipse(p, cx + 0.22 * r, cy - 0.15 * r, 0.13 * r, 0.15 * r, INK_BLACK);
      break;
    case 'H':  // a shield
      FillPolygon(p, {at(-0.6, -0.6), at(0.6, -0.6), at(0.55, 0.1), at(0, 0.75), at(-0.55, 0.1)}, ink);
      DrawLine(p, cx, cy - 0.5 * r, cx, cy + 0.55 * r, 2, shade);
      DrawLine(p, cx - 0.45 * r, cy - 0.15 * r, cx + 0.45 * r, cy - 0.15 * r, 2, shade);
      break;
    case 'P':  // a spiral
      for (int i = 0; i < 40; ++i) {
        const double a0 = i * 0.4, a1 = (i + 1) * 0.4, r0 = 0.05 + i * 0.018, r1 = 0.05 + (i + 1) * 0.018;
        DrawLine(p, cx + std::cos(a0) * r0 * r, cy + std::sin(a0) * r0 * r, cx + std::cos(a1) * r1 * r,
                 cy + std::sin(a1) * r1 * r, 2.5, ink);
      }
      break;
    case 'C':  // a heart
      FillEllipse(p, cx - 0.27 * r, cy - 0.2 * r, 0.32 * r, 0.3 * r, ink);
      FillEllipse(p, cx + 0.27 * r, cy - 0.2 * r, 0.32 * r, 0.3 * r, ink);
      FillPolygon(p, {at(-0.58, -0.12), at(0.58, -0.12), at(0, 0.65)}, ink);
      break;
    case 'A':  // a star
      {
        std::vector<std::pair<double, double>> star;
        for (int i = 0; i < 10; ++i) {
          const double a = -PI / 2 + i * PI / 5, rr = (i % 2 ? 0.32 : 0.78);
          star.push_back(at(std::cos(a) * rr, std::sin(a) * rr));
        }
        FillPolygon(p, star, ink);
      }
      break;
    case 'X':  // a sword
      DrawLine(p, cx - 0.55 * r, cy + 0.55 * r, cx + 0.6 * r, cy - 0.6 * r, 3.5, ink);
      DrawLine(p, cx - 0.5 * r, cy + 0.1 * r, cx - 0.1 * r, cy + 0.5 * r, 3, shade);
      break;
    case 'Q':  // an arrow
      DrawLine(p, cx - 0.7 * r, cy + 0.6 * r, cx + 0.5 * r, cy - 0.5 * r, 2.5, ink);
      FillPolygon(p, {at(0.7, -0.7), at(0.2, -0.55), at(0.55, -0.2)}, ink);
      break;
    default:  // a figure
      FillEllipse(p, cx, cy - 0.5 * r, 0.2 * r, 0.2 * r, ink);
      FillPolygon(p, {at(-0.35, -0.25), at(0.35, -0.25), at(0.45, 0.7), at(-0.45, 0.7)}, ink);
      break;
  }
}

// A level frame of a school: its plate, and one gem per level of training (a gilt edge at
// expert level).
std::vector<FramePicture> LevelFrames(int school) {
  std::vector<FramePicture> frames;
  const int hue = SCHOOLS[school].hue;
  for (int level = 0; level < 4; ++level) {
    FramePicture p(78, 65, InterfaceHue(hue, 1));
    p.FrameRect(0, 0, 78, 65, level == 3 ? INK_GOLD : INK_DARK);
    p.FrameRect(1, 1, 76, 63, level == 3 ? uint16_t{INK_DARK_GOLD} : InterfaceHue(hue, 0));
    const int corners[3][2] = {{7, 7}, {70, 7}, {7, 57}};
    for (int g = 0; g < level; ++g) {
      FillEllipse(p, corners[g][0] + 0.5, corners[g][1] + 0.5, 4, 4, INK_WHITE);
      FillEllipse(p, corners[g][0] + 0.5, corners[g][1] + 0.5, 3, 3, InterfaceHue(hue, 3));
    }
    frames.push_back(p);
  }
  return frames;
}

// The school's picture on the first page of its tab: its emblem and its name.
FramePicture SchoolPicture(int school) {
  FramePicture p(160, 96, CLEAR);
  const int hue = SCHOOLS[school].hue;
  FillEllipse(p, 80, 36, 30, 30, InterfaceHue(hue, 0));
  FillEllipse(p, 80, 36, 27, 27, InterfaceHue(hue, 2));
  Emblem(p, SCHOOLS[school].emblem, 80, 36, 22, INK_WHITE, InterfaceHue(hue, 1));
  IndexedCanvas words(160, 24, 0);
  const std::string name = std::string(SCHOOLS[school].name) + " Magic";
  CentredText(words, 80, 2, 16, name, 1);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 160; ++x)
      if (words.indices[static_cast<size_t>(y) * 160 + x] == 1) p.At(x, 70 + y) = INK_BLACK;
  return p;
}

// The bookmarks; frame f has the tab of school index f (4: all schools) drawn out further.
std::vector<FramePicture> TabStrip() {
  // From the top: air, earth, fire, water, all; their tops in the strip.
  constexpr int ORDER[5] = {0, 3, 1, 2, 4};
  constexpr int TOPS[5] = {0, 57, 117, 180, 241};
  std::vector<FramePicture> frames;
  for (int selected = 0; selected < 5; ++selected) {
    FramePicture p(83, 294, CLEAR);
    for (int k = 0; k < 5; ++k) {
      const int school = ORDER[k], hue = SCHOOLS[school].hue, top = TOPS[k];
      const bool on = school == selected;
      const int width = on ? 80 : 66;
      p.FillRect(0, top, width, 43, InterfaceHue(hue, on ? 2 : 1));
      p.FrameRect(0, top, width, 43, on ? INK_GOLD : INK_DARK);
      Emblem(p, SCHOOLS[school].emblem, 19, top + 21.5, 13, on ? INK_WHITE : INK_LIGHT, InterfaceHue(hue, 0));
      DrawInterfaceLabel(p, 52, top + 21, SCHOOLS[school].name, on ? INK_WHITE : INK_BLACK);
    }
    frames.push_back(p);
  }
  return frames;
}

}  // namespace

void AddSpellBookArt(DataSet& data) {
  data.AddBitmapEntry("Spelback.pcx", BookBackground());
  data.AddBitmapEntry("SpelTrnL.pcx", Corner(33, 39, true));
  data.AddBitmapEntry("SpelTrnR.pcx", Corner(29, 32, false));
  data.AddBitmapEntry("spelroll.pcx", StatusRoll());
  const char* const levelFrames[4] = {"SPLEVA.def", "SPLEVF.def", "SPLEVW.def", "SPLEVE.def"};
  for (int school = 0; school < 4; ++school) AddInterfaceSprite(data, levelFrames[school], LevelFrames(school), 1);
  std::vector<FramePicture> schools;
  for (int school = 0; school < 4; ++school) schools.push_back(SchoolPicture(school));
  AddInterfaceSprite(data, "schools.def", schools, 1);
  AddInterfaceSprite(data, "SpelTab.def", TabStrip(), 1);
}
