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

#include "AdventureArtKit.h"
#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "IconArtKit.h"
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
  int motif;           // the emblem of the school's magic skill, -1 for all schools
};
constexpr School SCHOOLS[5] = {
    {8, {20, 70, 90}, {170, 235, 250}, "Air", 15},
    {0, {90, 20, 10}, {255, 190, 90}, "Fire", 14},
    {11, {10, 30, 100}, {130, 180, 255}, "Water", 16},
    {3, {60, 40, 15}, {200, 170, 100}, "Earth", 17},
    {13, {50, 30, 70}, {220, 190, 240}, "All", -1},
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

// The ground of a school's element behind its pictures, at (x, y) of a picture `h` high: a
// sky with streaks of cloud for air, a furnace glow for fire, rolling waves for water, brown
// a mountain's foothills for earth, and a violet dusk with gold motes for all schools.
Colour ElementGround(int school, double x, double y, double h) {
  using datagen::combatart::SmoothNoise;
  const double t = std::clamp(y / h, 0.0, 1.0);
  switch (school) {
    case 0: {
      const Colour sky = Mix({110, 170, 230}, {225, 240, 252}, t);
      return Mix(sky, {255, 255, 255}, std::max(0.0, SmoothNoise(x / 3, y, 6, 1) - 0.55) * 1.8);
    }
    case 1: {
      const Colour glow = Mix({80, 12, 6}, {250, 150, 40}, t);
      return Mix(glow, {255, 220, 90}, std::max(0.0, SmoothNoise(x, y / 2, 5, 2) - 0.6) * 1.5 * t);
    }
    case 2: {
      const Colour sea = Mix({40, 120, 180}, {10, 40, 110}, t);
      const double crest = std::fmod(y + 2.5 * std::sin(x / 4.0) + 64, 9.0);
      return crest < 1.3 ? Mix(sea, {220, 240, 255}, 0.55) : sea;
    }
    case 3: {
      const double horizon = h * 0.72 + 2 * std::sin(x / 5.0);
      if (y < horizon) return Mix({150, 185, 215}, {235, 225, 190}, y / horizon);
      return Mix({120, 140, 60}, {90, 65, 35}, (y - horizon) / (h - horizon));
    }
    default: {
      const Colour dusk = Mix({60, 30, 90}, {150, 90, 170}, t);
      return SmoothNoise(x, y, 3, 4) > 0.88 ? Colour{250, 220, 120} : dusk;
    }
  }
}

// A w x h picture of a school's element: its emblem over its ground; for all schools the four
// emblems, each over its own ground, in the four quarters. `dim` darkens the ground.
FramePicture ElementPicture(int school, int w, int h, int margin, double dim) {
  using datagen::combatart::DrawMotifLarge;
  using datagen::combatart::LargeDrawing;
  using datagen::combatart::Shrink;
  auto ground = [dim](int s, double dx, double dy, double gh) {
    return [=](double x, double y) { return Mix(ElementGround(s, x + dx, y + dy, gh), {0, 0, 0}, dim); };
  };
  if (SCHOOLS[school].motif >= 0) {
    const LargeDrawing emblem = DrawMotifLarge(SCHOOLS[school].motif);
    return Shrink(&emblem, {w, h, w, margin, false, 1}, ground(school, 0, 0, h));
  }
  FramePicture p(w, h, CLEAR);
  const int corner[4] = {0, 1, 3, 2};  // air and fire above, earth and water below
  for (int q = 0; q < 4; ++q) {
    const int qx = q % 2 * (w / 2), qy = q / 2 * (h / 2), qw = q % 2 ? w - w / 2 : w / 2,
              qh = q / 2 ? h - h / 2 : h / 2;
    const LargeDrawing emblem = DrawMotifLarge(SCHOOLS[corner[q]].motif);
    const FramePicture part = Shrink(&emblem, {qw, qh, qw, 1, false, 1}, ground(corner[q], 0, 0, qh));
    for (int y = 0; y < qh; ++y)
      for (int x = 0; x < qw; ++x) p.At(qx + x, qy + y) = part.At(x, y);
  }
  return p;
}

// A label with a dark edge all round, so it reads on any ground.
void EdgedLabel(FramePicture& p, int cx, int cy, const std::string& text, uint16_t ink) {
  for (const auto& d : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    DrawInterfaceLabel(p, cx + d.first, cy + d.second, text, Cube({0, 0, 0}));
  DrawInterfaceLabel(p, cx, cy, text, ink);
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

// The school's picture on the first page of its tab: its element on a round seal with a gilt
// rim, and its name.
FramePicture SchoolPicture(int school) {
  FramePicture p(160, 96, CLEAR);
  const FramePicture element = ElementPicture(school, 58, 58, 6, 0);
  FillEllipse(p, 80, 36, 33, 33, Cube({120, 85, 20}));
  FillEllipse(p, 80, 36, 31, 31, Cube({230, 190, 80}));
  for (int y = 0; y < 58; ++y)
    for (int x = 0; x < 58; ++x) {
      const double dx = x + 0.5 - 29, dy = y + 0.5 - 29;
      if (dx * dx + dy * dy <= 28.5 * 28.5) p.At(51 + x, 7 + y) = element.At(x, y);
    }
  IndexedCanvas words(160, 24, 0);
  const std::string name = std::string(SCHOOLS[school].name) + " Magic";
  CentredText(words, 80, 2, 16, name, 1);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 160; ++x)
      if (words.indices[static_cast<size_t>(y) * 160 + x] == 1) p.At(x, 70 + y) = Cube({0, 0, 0});
  datagen::combatart::KeepOffPlayerEntries(p);
  return p;
}

// The bookmarks; frame f has the tab of school index f (4: all schools) drawn out further. Each
// tab is a picture of its school's element with the school's name beside it.
std::vector<FramePicture> TabStrip() {
  // From the top: air, earth, fire, water, all; their tops in the strip.
  constexpr int ORDER[5] = {0, 3, 1, 2, 4};
  constexpr int TOPS[5] = {0, 57, 117, 180, 241};
  constexpr int HIGH = 43, PICTURE = 27, IN = 66, OUT = 80;
  // Each school's tab, in (false) and drawn out (true).
  std::vector<std::array<FramePicture, 2>> tabs;
  for (int school = 0; school < 5; ++school) {
    std::array<FramePicture, 2> both;
    for (bool on : {false, true}) {
      const int width = on ? OUT : IN;
      const double dim = on ? 0 : 0.3;
      // The emblem keeps the left of the tab; the name stands on the ground to its right.
      const FramePicture emblem = ElementPicture(school, PICTURE, HIGH, 3, dim);
      FramePicture tab(width, HIGH, CLEAR);
      for (int y = 0; y < HIGH; ++y)
        for (int x = 0; x < width; ++x)
          tab.At(x, y) = x < PICTURE ? emblem.At(x, y)
                                     : datagen::combatart::Dither(
                                           Mix(ElementGround(school, x + 0.5, y + 0.5, HIGH), {0, 0, 0}, dim), x, y);
      tab.FrameRect(0, 0, width, HIGH, Cube(on ? Colour{255, 204, 51} : Colour{40, 30, 20}));
      if (on) tab.FrameRect(1, 1, width - 2, HIGH - 2, Cube({153, 102, 0}));
      EdgedLabel(tab, (PICTURE + width) / 2, HIGH / 2, SCHOOLS[school].name,
                 Cube(on ? Colour{255, 255, 255} : Colour{204, 204, 204}));
      datagen::combatart::KeepOffPlayerEntries(tab);
      both[on] = tab;
    }
    tabs.push_back(both);
  }
  std::vector<FramePicture> frames;
  for (int selected = 0; selected < 5; ++selected) {
    FramePicture p(83, 294, CLEAR);
    for (int k = 0; k < 5; ++k) {
      const FramePicture& tab = tabs[ORDER[k]][ORDER[k] == selected];
      for (int y = 0; y < tab.height; ++y)
        for (int x = 0; x < tab.width; ++x) p.At(x, TOPS[k] + y) = tab.At(x, y);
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
  // The element pictures are dithered into the painters' colour cube, which these two carry.
  const auto& cube = datagen::combatart::ButtonPalette();
  datagen::combatart::AddPlainSprite(data, "schools.def", cube, schools, datagen::advart::TYPE_INTERFACE, 1);
  datagen::combatart::AddPlainSprite(data, "SpelTab.def", cube, TabStrip(), datagen::advart::TYPE_INTERFACE, 1);
}
