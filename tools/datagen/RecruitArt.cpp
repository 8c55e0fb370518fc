#include "RecruitArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "MapArtKit.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

constexpr uint8_t PLAYER_RAMP = 224;  // entries the game recolours by player
constexpr uint8_t SUNKEN = 77;        // the dark fill of the boxes that hold texts and pictures
constexpr int STATUS_BAR_WIDTH = 585;
constexpr uint8_t PAPER = 33, DARK_LINE = 250, LIGHT_LINE = 255;

IndexedCanvas Background(int width, int height) { return DialogBackground(width, height); }
void Box(IndexedCanvas& c, int x, int y, int w, int h) { SunkenBox(c, x, y, w, h); }

void AddRecruitBackground(DataSet& data) {
  IndexedCanvas c = Background(485, 395);
  for (int x : {28, 138, 248, 358, 30, 193, 356, 133, 253}) Box(c, x, 65, 100, 130);
  Box(c, 64, 222, 99, 76);
  Box(c, 322, 222, 99, 76);
  Box(c, 172, 222, 67, 42);
  Box(c, 246, 222, 67, 42);
  Box(c, 176, 279, 135, 16);
  data.AddBitmapEntry("TPrcrt.pcx", WritePicture8(c));
}

void AddCostPopupBackground(DataSet& data) {
  IndexedCanvas c = Background(161, 324);
  Box(c, 30, 44, 100, 130);
  Box(c, 32, 218, 96, 74);
  data.AddBitmapEntry("crtoinfo.pcx", WritePicture8(c));
}

void AddGarrisonBackground(DataSet& data) {
  IndexedCanvas c = Background(549, 392);
  Box(c, 190, 50, 128, 64);
  for (int y : {126, 222}) {
    Box(c, 28, y, 58, 64);
    for (int i = 0; i < 7; ++i) Box(c, 92 + 62 * i, y, 58, 64);
  }
  data.AddBitmapEntry("garrison.pcx", WritePicture8(c));
}

void AddBarAndFrame(DataSet& data) {
  // The dialogs' status bar, shared by all of them: as wide as the widest (the marketplace's),
  // and drawn without a right end, since the narrower dialogs show only its left part.
  IndexedCanvas bar(STATUS_BAR_WIDTH, 19, 251);
  bar.palette = GeneralPalette();
  bar.FillRect(0, 0, STATUS_BAR_WIDTH, 1, DARK_LINE);
  bar.FillRect(0, 18, STATUS_BAR_WIDTH, 1, DARK_LINE);
  bar.FillRect(0, 0, 1, 19, DARK_LINE);
  bar.FillRect(1, 1, STATUS_BAR_WIDTH - 1, 1, 253);
  bar.FillRect(1, 17, STATUS_BAR_WIDTH - 1, 1, 253);
  bar.FillRect(1, 1, 1, 17, 253);
  data.AddBitmapEntry("StatBar.pcx", WritePicture8(bar));

  IndexedCanvas frame(66, 34, PAPER);
  frame.palette = GeneralPalette();
  frame.FrameRect(0, 0, 66, 34, DARK_LINE, 2);
  frame.FrameRect(2, 2, 62, 30, LIGHT_LINE, 1);
  data.AddBitmapEntry("Box64x32.pcx", WritePicture8(frame));
}

// Behind a creature: the sky and ground of its town's land (neutral creatures stand on grey
// stone).
void AddCreatureBackgrounds(DataSet& data) {
  struct Land {
    const char* name;
    Rgb sky, ground;
  };
  const Land lands[] = {{"CrBkgNeu.pcx", {150, 150, 160}, {90, 90, 95}},   {"CrBkgCas.pcx", {120, 160, 230}, {90, 140, 60}},
                        {"CrBkgRam.pcx", {130, 190, 220}, {70, 130, 50}},  {"CrBkgTow.pcx", {190, 210, 245}, {220, 220, 230}},
                        {"CrBkgInf.pcx", {140, 40, 20}, {70, 40, 30}},     {"CrBkgNec.pcx", {70, 80, 90}, {70, 80, 70}},
                        {"CrBkgDun.pcx", {40, 25, 60}, {50, 45, 60}},      {"CrBkgStr.pcx", {220, 170, 100}, {170, 130, 80}},
                        {"CrBkgFor.pcx", {130, 150, 110}, {80, 100, 50}}};
  // Each picture has its own palette: entries 1-64 blend the sky from its colour to white,
  // 65-128 the ground from its colour to half of it (entry 0 would be transparent).
  auto blend = [](Rgb a, Rgb b, double t) {
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return Rgb{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
  };
  for (const Land& l : lands) {
    IndexedCanvas c(100, 130, 1);
    for (int i = 0; i < 64; ++i) {
      c.palette[static_cast<size_t>(1 + i)] = blend(l.sky, {255, 255, 255}, i / 100.0);
      c.palette[static_cast<size_t>(65 + i)] = blend(l.ground, {0, 0, 0}, i / 128.0);
    }
    for (int y = 0; y < 130; ++y) {
      const uint8_t index = y < 90 ? static_cast<uint8_t>(1 + y * 63 / 89) : static_cast<uint8_t>(65 + (y - 90) * 63 / 39);
      c.FillRect(0, y, 100, 1, index);
    }
    data.AddBitmapEntry(l.name, WritePicture8(c));
  }
}

// A walled gate with a tower on each side, as the map shows a garrison.
void AddGarrisonPicture(DataSet& data) {
  FramePicture p(128, 64);
  const uint16_t stone = InterfaceHue(8, 1), light = InterfaceHue(8, 3), dark = InterfaceHue(8, 0);
  p.FillRect(0, 24, 128, 40, stone);
  for (int x = 0; x < 128; x += 12) p.FillRect(x, 18, 7, 6, stone);
  p.FillRect(8, 4, 24, 60, light);
  p.FillRect(96, 4, 24, 60, light);
  p.FillRect(50, 30, 28, 34, dark);
  p.FrameRect(0, 18, 128, 46, dark);
  AddInterfaceSprite(data, "AVCgar10.def", {p}, 1);
}

void AddButtons(DataSet& data) {
  AddButtonSprite(data, "ircbtns.def", 64, 32, 5, "Max");
  AddButtonSprite(data, "iBY6432.def", 64, 32, 11, "Buy");
  AddButtonSprite(data, "iCN6432.def", 64, 32, 0, "Cancel");
  AddButtonSprite(data, "iDv6432.def", 64, 32, 8, "Split");
}

}  // namespace

void PaintBoards(IndexedCanvas& c, int left, int top, int width, int height) {
  // Entries of the general palette below the player's colours, dark to light: the seams, the
  // dark grain, the wood and its sheen.
  constexpr uint8_t SEAM = 4, DARK = 32, WOOD = 112, LIGHT = 33, SHEEN = 155;
  constexpr int BOARD = 30;
  static constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < height; ++y) {
    const int board = y / BOARD, row = y % BOARD;
    for (int x = 0; x < width; ++x) {
      // Butt joints stagger from board to board.
      const int joint = (x + board * 211) % 347;
      if (row == 0 || joint == 0) {
        c.Put(left + x, top + y, SEAM);
        continue;
      }
      if (row == 1 || joint == 1) {
        c.Put(left + x, top + y, SHEEN);
        continue;
      }
      // Grain: bands that wander along the board, roughened by fine noise.
      const double wander = 3.0 * std::sin(x / 53.0 + board * 1.7) + 1.5 * std::sin(x / 17.0 + board);
      const double band = std::sin((row + wander) * 0.8 + board * 2.3);
      const double shade = 0.5 + 0.3 * band + 0.25 * (datagen::mapart::Noise(x / 4, y, board) - 0.5) -
                           (row == BOARD - 1 ? 0.3 : 0.0);
      const double level = std::clamp(shade, 0.0, 0.999) * 3 + BAYER[y % 4][x % 4] / 16.0 - 0.5;
      static constexpr uint8_t RAMP[4] = {DARK, WOOD, LIGHT, LIGHT};
      c.Put(left + x, top + y, RAMP[std::clamp(static_cast<int>(level), 0, 3)]);
    }
  }
}

IndexedCanvas DialogBackground(int width, int height) {
  IndexedCanvas c(width, height, PAPER);
  c.palette = GeneralPalette();
  PaintBoards(c, 0, 0, width, height);
  for (int t = 0; t < 4; ++t)
    c.FrameRect(t, t, width - 2 * t, height - 2 * t, static_cast<uint8_t>(PLAYER_RAMP + 8 + 6 * t));
  return c;
}

void SunkenBox(IndexedCanvas& c, int x, int y, int w, int h) {
  c.FillRect(x, y, w, h, SUNKEN);
  c.FrameRect(x - 1, y - 1, w + 2, h + 2, static_cast<uint8_t>(PLAYER_RAMP + 20));
}

void AddRecruitArt(DataSet& data) {
  AddRecruitBackground(data);
  AddCostPopupBackground(data);
  AddGarrisonBackground(data);
  AddBarAndFrame(data);
  AddCreatureBackgrounds(data);
  AddGarrisonPicture(data);
  AddButtons(data);
}
