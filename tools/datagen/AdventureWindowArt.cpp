// The adventure window's art: the screen frame "AdvMap.pcx" (its trim in the player-colour
// entries 224-255, which the game recolours for the local player), the empty hero row and the selection frame drawn over a portrait, the small hero
// portraits of the list, the command and scroll buttons, the movement and spell-point bars and
// the town pictures of the town list.
#include "AdventureWindowArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataSet.h"
#include "PictureWriter.h"
#include "PortraitArt.h"
#include "SpriteWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Palette entries of the window's pictures.
enum : uint8_t {
  kBlack = 0,
  kWhite = 1,
  kStone = 10,  // 10-19 stone, dark to light
  kWood = 20,   // 20-29 wood, dark to light
  kGold = 30,   // 30-39 gold, dark to light
  kGreen = 40,  // 40-49 green, dark to light
  kBlue = 50,   // 50-59 blue, dark to light
  kHue = 64,    // 64-127: 16 hues x 4 shades
  kPlayer = 224 // 224-255 player ramp, dark to light
};

Rgb Lerp(Rgb a, Rgb b, double t) {
  auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

std::array<uint8_t, 768> SpritePalette() {
  std::array<uint8_t, 768> out{};
  PaletteColours p = WindowPalette();
  for (int i = 0; i < 256; ++i) {
    out[3 * i] = p[i].red;
    out[3 * i + 1] = p[i].green;
    out[3 * i + 2] = p[i].blue;
  }
  return out;
}

uint32_t Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Wood grain: horizontal streaks with a little noise.
void FillWood(IndexedCanvas& c, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      double grain = 0.5 + 0.35 * std::sin(y * 0.9 + std::sin(x * 0.05 + y * 0.3) * 2.0);
      int shade = std::clamp(static_cast<int>(grain * 6 + (Hash(x, y) & 1)), 1, 7);
      c.Put(x, y, static_cast<uint8_t>(kWood + shade));
    }
}

// A raised frame in the player colour with a gold inner line, around a rectangle.
void PlayerFrame(IndexedCanvas& c, int x, int y, int w, int h, int band) {
  for (int i = 0; i < band; ++i) {
    uint8_t shade = static_cast<uint8_t>(kPlayer + 8 + 20 * std::min(i, band - 1 - i) / std::max(1, band / 2));
    c.FrameRect(x - band + i, y - band + i, w + 2 * (band - i), h + 2 * (band - i), shade);
  }
  c.FrameRect(x - 1, y - 1, w + 2, h + 2, kGold + 6);
}

void Recess(IndexedCanvas& c, int x, int y, int w, int h) {
  c.FillRect(x, y, w, h, kStone + 1);
  c.FrameRect(x, y, w, h, kStone);
}

std::vector<uint8_t> AdventureFrame() {
  IndexedCanvas c(800, 600, kWood + 3);
  c.palette = WindowPalette();
  FillWood(c, 0, 0, 800, 600);
  // The map view and the status line under it.
  c.FillRect(8, 8, 592, 544, kBlack);
  PlayerFrame(c, 8, 8, 592, 566, 5);
  // The radar with the game's name above it.
  c.FillRect(630, 26, 144, 144, kBlack);
  PlayerFrame(c, 630, 26, 144, 144, 4);
  c.Text(664, 4, 14, "TARNHOLT", kGold + 9, true);
  // The lists and the command buttons.
  Recess(c, 607, 194, 70, 196);
  Recess(c, 677, 194, 68, 196);
  Recess(c, 745, 194, 52, 196);
  PlayerFrame(c, 607, 194, 190, 196, 2);
  // The status panel.
  Recess(c, 605, 389, 188, 182);
  PlayerFrame(c, 605, 389, 188, 182, 3);
  // The resource bar along the bottom.
  c.FillRect(0, 578, 800, 22, kStone + 2);
  c.FillRect(0, 577, 800, 1, kGold + 5);
  return WritePicture8(c);
}

std::vector<uint8_t> EmptyHeroRow() {
  IndexedCanvas c(48, 32, kStone + 2);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 48, 32, kStone);
  c.FillRect(14, 15, 20, 2, kStone + 4);
  return WritePicture8(c);
}

// A frame with a see-through middle (index 0), drawn over the selected hero's portrait.
std::vector<uint8_t> HeroSelectionFrame() {
  IndexedCanvas c(48, 32, kBlack);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 48, 32, kGold + 9, 2);
  c.FrameRect(2, 2, 44, 28, kGold + 4);
  return WritePicture8(c);
}

void AddFrames(DataSet& data, const std::string& name, int width, int height, const std::vector<FramePicture>& frames) {
  datagen::SpriteDef def;
  def.type = 71;
  def.width = width;
  def.height = height;
  def.palette = SpritePalette();
  datagen::SpriteGroupDef group;
  std::string stem = name.substr(0, std::min<size_t>(name.find('.'), 8));
  for (size_t i = 0; i < frames.size(); ++i) group.frames.push_back({stem + std::to_string(i), frames[i], 1});
  def.groups.push_back(std::move(group));
  data.AddSpriteEntry(name, datagen::WriteSprite(def));
}

// Bars of 26 levels: a column filling from the bottom.
std::vector<FramePicture> Bars(uint8_t ramp) {
  std::vector<FramePicture> frames;
  for (int level = 0; level <= 25; ++level) {
    FramePicture p(8, 32, kStone);
    p.FillRect(1, 1, 6, 30, kBlack);
    int h = (30 * level + 12) / 25;
    for (int y = 0; y < h; ++y) p.FillRect(1, 30 - y, 6, 1, static_cast<uint8_t>(ramp + 3 + 6 * y / 30));
    frames.push_back(p);
  }
  return frames;
}

// Frame 0 an empty row, 1 the selection frame (see-through middle), then the towns: two
// frames per town type (the second built on today), the first 16 with a fort, the next 16
// without.
std::vector<FramePicture> TownRows() {
  std::vector<FramePicture> frames;
  FramePicture empty(48, 32, kStone + 2);
  empty.FrameRect(0, 0, 48, 32, kStone);
  frames.push_back(empty);
  FramePicture selected(48, 32);
  selected.FrameRect(0, 0, 48, 32, kGold + 9);
  selected.FrameRect(1, 1, 46, 30, kGold + 9);
  selected.FrameRect(2, 2, 44, 28, kGold + 4);
  frames.push_back(selected);
  for (int f = 0; f < 32; ++f) {
    const int type = (f % 16) / 2;
    const bool builtToday = f % 2 == 1, fort = f < 16;
    FramePicture p(48, 32, static_cast<uint8_t>(kHue + 4 * (2 * type) + 1));
    p.FillRect(0, 24, 48, 8, kGreen + 3);
    // Houses, and with a fort a wall with towers around them.
    p.FillRect(16, 12, 16, 12, static_cast<uint8_t>(kHue + 4 * (2 * type) + 3));
    p.FillRect(22, 4, 4, 8, kStone + 6);
    if (fort) {
      p.FillRect(6, 18, 36, 8, kStone + 5);
      p.FillRect(4, 12, 6, 14, kStone + 7);
      p.FillRect(38, 12, 6, 14, kStone + 7);
    }
    if (builtToday) p.FillRect(40, 2, 6, 6, kGold + 9);
    p.FrameRect(0, 0, 48, 32, kBlack);
    frames.push_back(p);
  }
  return frames;
}

// Labelled plates: frame i a plate of one of the hues with the label prefix + i (no label when
// the plate is too small for one, or without a prefix).
std::vector<FramePicture> Plates(int count, int width, int height, int hue, const std::string& prefix) {
  std::vector<FramePicture> frames;
  for (int i = 0; i < count; ++i) {
    IndexedCanvas c(width, height, static_cast<uint8_t>(kHue + 4 * ((hue + i) % 16) + 1));
    c.FrameRect(0, 0, width, height, kBlack);
    if (width >= 16 && height >= 12 && !prefix.empty()) {
      std::string label = prefix + std::to_string(i);
      int size = std::min(12, height - 2);
      c.Text(std::max(1, (width - TextWidth(size, label, true)) / 2), (height - size) / 2 - 1, size, label, kWhite, true);
    }
    FramePicture p(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) p.At(x, y) = c.indices[static_cast<size_t>(y) * width + x];
    frames.push_back(p);
  }
  return frames;
}

std::vector<FramePicture> NamedPlates(const std::vector<std::string>& names, int width, int height, int hue) {
  std::vector<FramePicture> frames = Plates(static_cast<int>(names.size()), width, height, hue, "");
  for (size_t i = 0; i < names.size(); ++i) {
    IndexedCanvas c(width, height, kBlack);
    c.Text(std::max(1, (width - TextWidth(11, names[i], true)) / 2), (height - 11) / 2 - 1, 11, names[i], kWhite, true);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (c.indices[static_cast<size_t>(y) * width + x] == kWhite) frames[i].At(x, y) = kWhite;
  }
  return frames;
}

// A popup background: stone with a player-coloured border.
std::vector<uint8_t> PopupBackground(int width, int height) { return WritePicture8(PopupCanvas(width, height)); }

// A status bar: dark stone in a gold line.
std::vector<uint8_t> StatusBar(int width, int height) {
  IndexedCanvas c(width, height, kStone + 1);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, width, height, kGold + 3);
  return WritePicture8(c);
}

// The cover over the radar while a computer player moves: a heraldic shield, quartered in blue
// and gold, on dark stone.
std::vector<uint8_t> ComputerTurnCover(int size) {
  IndexedCanvas c(size, size, kStone + 1);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, size, size, kGold + 3);
  const int left = size / 4, right = size - size / 4, top = size / 6, body = size * 5 / 12;
  const int mid = size / 2;
  for (int y = top; y < size - size / 8; ++y) {
    // Straight sides down to `body`, then a curve to the point.
    int half = (right - left) / 2;
    if (y > top + body) {
      const double t = static_cast<double>(y - top - body) / (size - size / 8 - top - body);
      half = static_cast<int>(half * std::sqrt(std::max(0.0, 1.0 - t * t)));
    }
    for (int x = mid - half; x < mid + half; ++x) {
      const bool edge = x < mid - half + 3 || x >= mid + half - 3 || y < top + 3;
      const bool quarter = (x < mid) == (y < top + body / 2 + 8);
      c.Put(x, y, static_cast<uint8_t>(edge ? kGold + 8 : quarter ? kBlue + 4 : kGold + 5));
    }
  }
  return WritePicture8(c);
}

// The creature screens: the information window, the split dialog and the level-up dialog (the
// creature backgrounds and the split dialog's status bar are the recruitment's).
void AddCreatureScreenArt(DataSet& data) {
  data.AddBitmapEntry("CrStkPu.pcx", PopupBackground(298, 311));
  data.AddBitmapEntry("VARBack.pcx", StatusBar(284, 19));
  data.AddBitmapEntry("GPuCrDiv.pcx", PopupBackground(298, 337));
  data.AddBitmapEntry("lvlupbkg.pcx", PopupBackground(385, 470));
  // The pictures of skills, morale, luck and spells these screens show are the battle
  // painter's (IconArt_Skills.cpp).
}

}  // namespace

IndexedCanvas PopupCanvas(int width, int height) {
  IndexedCanvas c(width, height, kStone + 3);
  c.palette = WindowPalette();
  for (int i = 0; i < 4; ++i) c.FrameRect(i, i, width - 2 * i, height - 2 * i, static_cast<uint8_t>(kPlayer + 12 + 4 * i));
  c.FrameRect(4, 4, width - 8, height - 8, kGold + 6);
  return c;
}

PaletteColours WindowPalette() {
  PaletteColours p{};
  p[kWhite] = {250, 250, 240};
  auto ramp = [&](int first, Rgb dark, Rgb light) {
    for (int i = 0; i < 10; ++i) p[first + i] = Lerp(dark, light, i / 9.0);
  };
  ramp(kStone, {30, 32, 36}, {170, 172, 178});
  ramp(kWood, {40, 24, 12}, {170, 120, 70});
  ramp(kGold, {110, 80, 20}, {255, 230, 120});
  ramp(kGreen, {10, 60, 20}, {110, 230, 120});
  ramp(kBlue, {10, 30, 90}, {120, 170, 255});
  for (int h = 0; h < 16; ++h)
    for (int s = 0; s < 4; ++s) p[kHue + 4 * h + s] = InterfaceHueColour(h, s);
  for (int i = 0; i < 32; ++i) p[kPlayer + i] = {static_cast<uint8_t>(60 + i * 6), static_cast<uint8_t>(8 + i * 2),
                                                 static_cast<uint8_t>(8 + i * 2)};
  return p;
}


// The adventure options' background: beside each of its five buttons (49 x 51, at x 25, from
// y 24 every 58 pixels) the name of what the button does; the dialog itself draws no captions.
std::vector<uint8_t> AdventureOptionsBackground() {
  IndexedCanvas c = PopupCanvas(289, 387);
  static const char* const kCaptions[5] = {"View the World", "Puzzle Map", "Dig for the Grail", "Scenario Info",
                                           "Replay Last Turns"};
  constexpr int size = 15;
  for (int row = 0; row < 5; ++row) {
    const int y = 24 + 58 * row + (51 - size) / 2 - 1;
    c.FillRect(84, 24 + 58 * row + 6, 190, 39, kStone + 1);
    c.FrameRect(84, 24 + 58 * row + 6, 190, 39, kGold + 2);
    const int x = 84 + std::max(2, (190 - TextWidth(size, kCaptions[row], true)) / 2);
    c.Text(x + 1, y + 1, size, kCaptions[row], kBlack, true);
    c.Text(x, y, size, kCaptions[row], kGold + 9, true);
  }
  return WritePicture8(c);
}

void AddDialogAndQuickViewArt(DataSet& data) {
  AddFrames(data, "itmcl.def", 38, 38, NamedPlates({"Fort", "Cit", "Cas", "-"}, 38, 38, 9));
  AddButtonSprite(data, "iViewCr.def", 32, 32, 6, "Cr");
  AddButtonSprite(data, "iViewCr2.def", 32, 32, 7, "Cr");
  data.AddBitmapEntry("heroqvbk.pcx", PopupBackground(194, 186));
  data.AddBitmapEntry("aishield.pcx", ComputerTurnCover(144));
  data.AddBitmapEntry("townqvbk.pcx", PopupBackground(194, 186));
  AddCreatureScreenArt(data);
  // The adventure options dialog: its background and its six buttons.
  data.AddBitmapEntry("AdvOpts.pcx", AdventureOptionsBackground());
  AddButtonSprite(data, "AdvView.def", 49, 51, 2, "View");
  AddButtonSprite(data, "AdvPuz.def", 49, 51, 4, "Puz");
  AddButtonSprite(data, "AdvDig.def", 49, 51, 8, "Dig");
  AddButtonSprite(data, "AdvInfo.def", 49, 51, 10, "Info");
  AddButtonSprite(data, "AdvTurn.def", 49, 51, 12, "Turn");
  AddButtonSprite(data, "iOk6432.def", 64, 32, 5, "OK");
}

void AddAdventureWindowArt(DataSet& data) {
  data.AddBitmapEntry("AdvMap.pcx", AdventureFrame());
  data.AddBitmapEntry("hpsxxx.pcx", EmptyHeroRow());
  data.AddBitmapEntry("hpsyyy.pcx", HeroSelectionFrame());
  datagen::combatart::AddHeroPortraits(data);

  struct Button {
    const char* name;
    int width, height, hue;
    const char* label;
  };
  static const Button BUTTONS[] = {
      {"iam000.def", 64, 32, 2, "Next"}, {"iam001.def", 64, 32, 0, "End"},  {"iam002.def", 32, 32, 4, "K"},
      {"iam003.def", 32, 32, 10, "Dn"},  {"iam004.def", 32, 32, 6, "Q"},    {"iam005.def", 32, 32, 11, "Zz"},
      {"iam006.def", 32, 32, 5, "Go"},   {"iam007.def", 32, 32, 12, "Sp"},  {"iam008.def", 32, 32, 8, "Adv"},
      {"iam009.def", 32, 32, 9, "Sys"},  {"iam010.def", 32, 32, 10, "Up"},  {"iam011.def", 32, 32, 3, "Wk"},
      {"iam012.def", 64, 16, 7, "^"},    {"iam013.def", 64, 16, 7, "v"},    {"iam014.def", 48, 16, 7, "^"},
      {"iam015.def", 48, 16, 7, "v"},
  };
  for (const Button& b : BUTTONS) AddButtonSprite(data, b.name, b.width, b.height, b.hue, b.label);
  AddFrames(data, "imobil.def", 8, 32, Bars(kGreen));
  AddFrames(data, "imana.def", 8, 32, Bars(kBlue));
  AddFrames(data, "itpa.def", 48, 32, TownRows());
}
