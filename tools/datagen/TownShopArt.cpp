#include "TownShopArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "PictureWriter.h"
#include "RecruitArt.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

constexpr uint8_t TRANSPARENT = 0;
constexpr uint8_t TITLE_INK = 10;  // light, to read on the dark boards
constexpr uint8_t PLAYER_RAMP = 224;
constexpr int HUE_GREEN = 5, HUE_TEAL = 8, HUE_BLUE = 11;

void Add(DataSet& data, const std::string& name, const IndexedCanvas& c) { data.AddBitmapEntry(name, WritePicture8(c)); }

// A strip the width of a status bar or a text, sunken into the parchment.
IndexedCanvas Strip(int width, int height) {
  IndexedCanvas c(width, height, 77);
  c.palette = GeneralPalette();
  c.FrameRect(0, 0, width, height, static_cast<uint8_t>(PLAYER_RAMP + 20));
  return c;
}

// A frame of `thickness` pixels in the player's colour, clear inside, so that what it frames
// shows through.
IndexedCanvas ClearFrame(int width, int height, int thickness) {
  IndexedCanvas c(width, height, TRANSPARENT);
  c.palette = GeneralPalette();
  c.FrameRect(0, 0, width, height, static_cast<uint8_t>(PLAYER_RAMP + 4), thickness);
  return c;
}

// A picture of its own palette: entries 1-64 blend from `top` to `bottom` down the picture.
IndexedCanvas Gradient(int width, int height, Rgb top, Rgb bottom) {
  IndexedCanvas c(width, height, 1);
  for (int i = 0; i < 64; ++i) {
    auto mix = [i](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * i / 63); };
    c.palette[static_cast<size_t>(1 + i)] = {mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)};
  }
  for (int y = 0; y < height; ++y) c.FillRect(0, y, width, 1, static_cast<uint8_t>(1 + y * 63 / std::max(1, height - 1)));
  return c;
}

void AddTavern(DataSet& data) {
  IndexedCanvas c = DialogBackground(395, 504);
  SunkenBox(c, 70, 56, 255, 124);  // where the tavern clip plays
  SunkenBox(c, 35, 188, 326, 80);  // the rumour
  SunkenBox(c, 72, 299, 58, 64);   // the two portraits
  SunkenBox(c, 162, 299, 58, 64);
  SunkenBox(c, 273, 320, 94, 20);  // the price
  Add(data, "TPTavern.pcx", c);
  Add(data, "TPTavDes.pcx", Strip(234, 36));
  Add(data, "TPTavRol.pcx", Strip(381, 19));
  Add(data, "TPTavSel.pcx", ClearFrame(62, 68, 2));
  AddButtonSprite(data, "TPTav01.def", 96, 54, HUE_GREEN, "Hire");
  AddButtonSprite(data, "TPTav02.def", 64, 30, HUE_TEAL, "Guild");
}

void AddSmithAndShipyard(DataSet& data) {
  for (const char* name : {"TPSmith.pcx", "TPShip.pcx"}) {
    IndexedCanvas c = DialogBackground(329, 388);
    SunkenBox(c, 40, 280, 249, 26);  // the prices
    Add(data, name, c);
  }
  // The forge behind the war machine: soot above, the glow of the fire below.
  Add(data, "tpsmitbk.pcx", Gradient(200, 150, {40, 30, 30}, {200, 90, 30}));
  // The slipway behind the boat: sky over water.
  IndexedCanvas sea = Gradient(128, 96, {150, 200, 240}, {20, 60, 130});
  Add(data, "tpshipbk.pcx", sea);
}

void AddChooser(DataSet& data) {
  IndexedCanvas c = DialogBackground(306, 469);
  SunkenBox(c, 78, 40, 150, 70);    // the picture
  SunkenBox(c, 14, 151, 262, 229);  // the list
  Add(data, "TPGate.pcx", c);
  Add(data, "TPGateS.pcx", ClearFrame(262, 24, 1));
}

void AddThievesGuild(DataSet& data) {
  IndexedCanvas c = DialogBackground(800, 600);
  for (int row = 0; row < 9; ++row) SunkenBox(c, 26, 42 + 32 * row, 224, 28);
  for (int y : {392, 450, 500}) SunkenBox(c, 26, y, 224, 28);
  c.Text(30, 8, 16, "Thieves' Guild", TITLE_INK, true);
  Add(data, "TPRank.pcx", c);

  // Column strips: a divider down the left edge and a tick under each ranking row.
  std::vector<FramePicture> strips;
  for (int i = 0; i < 7; ++i) {
    FramePicture p(66, 540);
    p.FillRect(0, 0, 2, 540, InterfaceHue(HUE_BLUE, 0));
    for (int row = 0; row < 9; ++row) p.FillRect(0, 66 + 32 * row, 8, 1, InterfaceHue(HUE_BLUE, 1));
    strips.push_back(p);
  }
  AddInterfaceSprite(data, "PRStrips.def", strips, 1);

}

}  // namespace

void AddTownShopArt(DataSet& data) {
  AddTavern(data);
  AddSmithAndShipyard(data);
  AddChooser(data);
  AddThievesGuild(data);
}
