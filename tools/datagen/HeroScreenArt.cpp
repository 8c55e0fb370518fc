#include "HeroScreenArt.h"

#include <cmath>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

// Entries of WindowPalette.
enum : uint8_t { kBlack = 0, kStone = 10, kWood = 20, kGold = 30, kPlayer = 224 };

// Dark panels on wood where the screen's values, slots and lists stand, framed in the player's
// colour.
std::vector<uint8_t> HeroScreenBackground() {
  IndexedCanvas c = WoodPanel(672, 586);
  // The hero's portrait, name and level; the primary skills; specialty, experience, spell
  // points, morale and luck; the secondary skills.
  FramedRecess(c, 19, 19, 58, 64);
  FramedRecess(c, 82, 26, 220, 58);
  FramedRecess(c, 14, 88, 284, 94);
  FramedRecess(c, 14, 178, 284, 92);
  FramedRecess(c, 14, 274, 284, 196);
  // The worn slots' figure and the backpack row; the quest log and dismiss buttons' captions.
  FramedRecess(c, 312, 16, 282, 334);
  c.Text(410, 180, 16, "ARMS", kGold + 5, true);
  FramedRecess(c, 312, 352, 280, 54);
  FramedRecess(c, 312, 424, 270, 48);
  // The hero column and the flag.
  FramedRecess(c, 605, 7, 58, 64);
  FramedRecess(c, 607, 83, 56, 432);
  // The army and the formation buttons.
  FramedRecess(c, 12, 480, 466, 74);
  FramedRecess(c, 478, 480, 118, 74);
  c.FillRect(8, 559, 656, 19, kBlack);
  return WritePicture8(c);
}

std::vector<uint8_t> StatusBar() {
  IndexedCanvas c(656, 19, kStone + 1);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 656, 19, kGold + 3);
  return WritePicture8(c);
}

}  // namespace

void FramedRecess(IndexedCanvas& c, int x, int y, int w, int h) {
  c.FillRect(x, y, w, h, kStone + 1);
  c.FrameRect(x, y, w, h, kStone);
  c.FrameRect(x - 1, y - 1, w + 2, h + 2, kGold + 4);
}

IndexedCanvas WoodPanel(int w, int h) {
  IndexedCanvas c(w, h, kWood + 3);
  c.palette = WindowPalette();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double grain = 0.5 + 0.35 * std::sin(y * 0.8 + std::sin(x * 0.04 + y * 0.2) * 2.0);
      c.Put(x, y, static_cast<uint8_t>(kWood + 2 + static_cast<int>(grain * 4)));
    }
  for (int i = 0; i < 4; ++i) c.FrameRect(i, i, w - 2 * i, h - 2 * i, static_cast<uint8_t>(kPlayer + 10 + 5 * i));
  return c;
}

void AddHeroScreenArt(DataSet& data) {
  data.AddBitmapEntry("heroscr3.pcx", HeroScreenBackground());
  data.AddBitmapEntry("HeroBar.pcx", StatusBar());
  AddButtonSprite(data, "hsbtns.def", 52, 36, 5, "OK");
  AddButtonSprite(data, "hsbtns2.def", 52, 36, 0, "Dism");
  AddButtonSprite(data, "hsbtns3.def", 22, 46, 8, "<");
  AddButtonSprite(data, "hsbtns4.def", 52, 36, 2, "Quest");
  AddButtonSprite(data, "hsbtns5.def", 22, 46, 8, ">");
  AddButtonSprite(data, "hsbtns6.def", 54, 32, 11, "Open");
  AddButtonSprite(data, "hsbtns7.def", 54, 32, 11, "Tight");
  AddButtonSprite(data, "hsbtns8.def", 54, 32, 13, "Tact");
  AddButtonSprite(data, "hsbtns9.def", 54, 32, 6, "Split");
  AddTradeScreenArt(data);
}
