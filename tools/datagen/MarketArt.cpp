/*
 * Paints the marketplace's pictures in memory and stores them in the DataSet under fixed entry
 * names. A background starts as the canvas from Frame, receives sunken boxes at tabled positions
 * and is encoded by WritePicture8; the selection rings are encoded the same way from a nearly
 * empty canvas. Buttons take another path: a pictogram function draws on a blank picture, and
 * AddButton copies that on to the face frames. The box positions, insets and ring sizes depend on
 * one another, so a change to one needs the others checked. Nothing is kept between calls except
 * what goes into the DataSet.
 */
#include "MarketArt.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "DataSet.h"
#include "RecruitArt.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

constexpr int W = 601, H = 593;
// Gold outside entries 224-255, which the game gives the player's colours: the text colours'
// (255, 200, 0) and the cube's (204, 153, 0).
constexpr uint8_t GOLD = 26;
// The cube starts at entry 34 and counts red in 36s, green in 6s and blue in 1s, each level worth
// 51. Red 4 (204), green 3 (153) and blue 0 give 34 + 144 + 18 = 196, which stays below 224.
constexpr uint8_t GOLD_DARK = 34 + 4 * 36 + 3 * 6 + 0;
constexpr uint8_t DIVIDER = GOLD_DARK, DIVIDER_LIGHT = GOLD;

// The places of the lists: where each item's sunken box stands.
constexpr int LEFT_FRAME_X[7] = {37, 120, 203, 37, 120, 203, 120};
// Shared by both lists: index i picks the same item in the X and Y tables. The rows hold three,
// three and one, with the seventh item in the middle column.
constexpr int FRAME_Y[7] = {180, 180, 180, 259, 259, 259, 338};
constexpr int RIGHT_FRAME_X[7] = {325, 408, 491, 325, 408, 491, 408};

// The box is set in by 4 from the tabled place. With that margin on both sides, 66 x 62 becomes 74
// x 70, the size of the first selection ring.
void ResourcePlaces(IndexedCanvas& c, const int* xs) {
  for (int i = 0; i < 7; ++i) SunkenBox(c, xs[i] + 4, FRAME_Y[i] + 4, 66, 62);
}

void Disc(IndexedCanvas& c, int cx, int cy, int r, uint8_t ink) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) c.Put(cx + x, cy + y, ink);
}

// The column between the two lists: a gilded rod with a stack of coins at its foot.
void Divider(IndexedCanvas& c, int x, int top, int bottom) {
  c.FillRect(x, top, 2, bottom - top, DIVIDER);
  c.FillRect(x + 2, top, 1, bottom - top, DIVIDER_LIGHT);
  // The coins go from the bottom up in steps of 4, so each overlaps the one below it. The gold
  // disc is smaller and one pixel higher than the dark one: their tops meet, and a dark rim two
  // pixels deep shows underneath.
  for (int i = 0; i < 4; ++i) {
    Disc(c, x + 1, bottom + 8 - 4 * i, 7, GOLD_DARK);
    Disc(c, x + 1, bottom + 7 - 4 * i, 6, GOLD);
  }
}

// The panels of the previewed trade: what is given (left) and what is received (right).
void PreviewPanels(IndexedCanvas& c, int top, int height) {
  SunkenBox(c, 110, top, 94, height);
  SunkenBox(c, 398, top, 94, height);
}

// hintX chooses the side of the upper box, which covers rows 47 to 123. Mode 1 needs it on the
// left, because its right-hand places already begin at row 81; the other modes put it on the
// right.
IndexedCanvas Frame(int hintX) {
  IndexedCanvas c = DialogBackground(W, H);
  SunkenBox(c, hintX, 47, 250, 77);
  return c;
}

void AddBackgrounds(DataSet& data) {
  {  // modes 0 and 2: resources on the left, resources or the merchant's stock on the right
    IndexedCanvas c = Frame(319);
    ResourcePlaces(c, LEFT_FRAME_X);
    ResourcePlaces(c, RIGHT_FRAME_X);
    Divider(c, 299, 180, 400);
    PreviewPanels(c, 444, 74);
    data.AddBitmapEntry("TPMrkReS.pcx", WritePicture8(c));
    data.AddBitmapEntry("TPMrkAbS.pcx", WritePicture8(c));
  }
  {  // mode 1: resources and the other players' places
    IndexedCanvas c = Frame(33);
    ResourcePlaces(c, LEFT_FRAME_X);
    for (int j = 0; j < 7; ++j) {
      static constexpr int X[7] = {326, 409, 492, 326, 409, 492, 409};
      static constexpr int Y[7] = {81, 81, 81, 199, 199, 199, 317};
      // The inset of 4 again matches a ring: 64 x 83 becomes 72 x 91, the second selection ring.
      SunkenBox(c, X[j] + 4, Y[j] + 4, 64, 83);
    }
    Divider(c, 299, 180, 400);
    // The two panels differ in height here, so PreviewPanels, which takes one height for both,
    // does not fit.
    SunkenBox(c, 110, 444, 94, 74);
    SunkenBox(c, 398, 444, 94, 96);
    data.AddBitmapEntry("TPMrkPtS.pcx", WritePicture8(c));
  }
  {  // mode 3: the hero's worn slots and backpack, and the resources
    IndexedCanvas c = Frame(319);
    static constexpr int X[23] = {148, 207, 148, 22, 201, 148, 70, 249, 154, 22, 38, 54,
                                  70, 203, 249, 249, 249, 249, 42, 88, 134, 180, 226};
    static constexpr int Y[23] = {76, 288, 126, 115, 230, 177, 115, 230, 341, 189, 239, 290,
                                  341, 76, 76, 122, 168, 357, 411, 411, 411, 411, 411};
    // Must come before the slots: the last five of them, at row 411, lie on top of this strip.
    SunkenBox(c, 40, 406, 234, 54);  // the backpack's strip
    for (int k = 0; k < 23; ++k) SunkenBox(c, X[k], Y[k], 44, 44);
    ResourcePlaces(c, RIGHT_FRAME_X);
    // Stands 6 further right than in the other modes, as the worn slots on the left reach to x
    // 293.
    Divider(c, 305, 180, 400);
    SunkenBox(c, 110, 462, 94, 82);
    SunkenBox(c, 398, 470, 94, 74);
    data.AddBitmapEntry("TPMrkAsS.pcx", WritePicture8(c));
  }
  {  // mode 4: the hero's army and the resources
    IndexedCanvas c = Frame(319);
    static constexpr int X[7] = {45, 128, 211, 45, 128, 211, 128};
    static constexpr int Y[7] = {123, 123, 123, 221, 221, 221, 319};
    for (int s = 0; s < 7; ++s) SunkenBox(c, X[s] - 3, Y[s], 64, 88);
    ResourcePlaces(c, RIGHT_FRAME_X);
    Divider(c, 299, 180, 400);
    SunkenBox(c, 110, 444, 94, 96);
    SunkenBox(c, 398, 444, 94, 74);
    data.AddBitmapEntry("TPMrkCrS.pcx", WritePicture8(c));
  }
}

// A ring of gold with a clear middle: it marks the chosen item without hiding it.
std::vector<uint8_t> SelectionFrame(int width, int height) {
  IndexedCanvas c(width, height, 0);
  // The gold indexes mean nothing without the dialog's palette, so it is borrowed from a throwaway
  // 1 x 1 background.
  c.palette = DialogBackground(1, 1).palette;
  c.FrameRect(0, 0, width, height, GOLD_DARK);
  c.FrameRect(1, 1, width - 2, height - 2, GOLD, 2);
  return WritePicture8(c);
}

// --- Button faces: a pictogram on a plain face ---

void Line(FramePicture& p, int x0, int y0, int x1, int y1, uint16_t ink, int thickness = 2) {
  // Stepping along the longer axis leaves no gaps. A line of zero length has 0 steps and still
  // draws one dot; the tests below keep it from dividing by zero.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    // The pen is a square whose top-left corner is the point, so thickness grows to the right and
    // downwards.
    p.FillRect(x, y, thickness, thickness, ink);
  }
}

void Dot(FramePicture& p, int cx, int cy, int r, uint16_t ink) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) p.Set(cx + x, cy + y, ink);
}

void ArrowRight(FramePicture& p, int x0, int x1, int y, uint16_t ink) {
  Line(p, x0, y, x1, y, ink);
  Line(p, x1, y, x1 - 5, y - 5, ink);
  Line(p, x1, y, x1 - 5, y + 5, ink);
}

void ArrowLeft(FramePicture& p, int x0, int x1, int y, uint16_t ink) {
  Line(p, x0, y, x1, y, ink);
  Line(p, x0, y, x0 + 5, y - 5, ink);
  Line(p, x0, y, x0 + 5, y + 5, ink);
}

void Gem(FramePicture& p, int cx, int cy, uint16_t ink, uint16_t edge) {
  // Row widths run from 1 through 15 at the middle and back to 1, which makes a diamond.
  for (int y = -7; y <= 7; ++y) {
    const int half = 7 - std::abs(y);
    p.FillRect(cx - half, cy + y, 2 * half + 1, 1, ink);
  }
  Line(p, cx - 7, cy, cx, cy - 7, edge, 1);
  Line(p, cx, cy - 7, cx + 7, cy, edge, 1);
}

void Coin(FramePicture& p, int cx, int cy) {
  Dot(p, cx, cy, 6, INK_DARK_GOLD);
  Dot(p, cx, cy, 4, INK_GOLD);
}

using Pictogram = void (*)(FramePicture&, int dx, int dy);

void TradeArrows(FramePicture& p, int dx, int dy) {
  ArrowRight(p, 18 + dx, 44 + dx, 11 + dy, INK_WHITE);
  ArrowLeft(p, 18 + dx, 44 + dx, 20 + dy, INK_GOLD);
}

void GiftFlag(FramePicture& p, int dx, int dy) {
  Line(p, 24 + dx, 5 + dy, 24 + dx, 27 + dy, INK_BROWN);
  p.FillRect(26 + dx, 6 + dy, 14, 9, InterfaceHue(0, 3));
  ArrowRight(p, 30 + dx, 44 + dx, 22 + dy, INK_WHITE);
}

void BuyGem(FramePicture& p, int dx, int dy) {
  Coin(p, 20 + dx, 16 + dy);
  ArrowRight(p, 27 + dx, 36 + dx, 16 + dy, INK_WHITE);
  Gem(p, 44 + dx, 16 + dy, InterfaceHue(11, 3), INK_WHITE);
}

void SellGem(FramePicture& p, int dx, int dy) {
  Gem(p, 20 + dx, 16 + dy, InterfaceHue(11, 3), INK_WHITE);
  ArrowRight(p, 28 + dx, 37 + dx, 16 + dy, INK_WHITE);
  Coin(p, 44 + dx, 16 + dy);
}

void SellCreature(FramePicture& p, int dx, int dy) {
  Dot(p, 20 + dx, 10 + dy, 4, INK_LIGHT);
  p.FillRect(16 + dx, 15 + dy, 9, 11, INK_LIGHT);
  ArrowRight(p, 28 + dx, 37 + dx, 16 + dy, INK_WHITE);
  Coin(p, 44 + dx, 16 + dy);
}

void Resources(FramePicture& p, int dx, int dy) {
  p.FillRect(14 + dx, 12 + dy, 10, 10, INK_BROWN);
  Gem(p, 32 + dx, 16 + dy, InterfaceHue(5, 3), INK_WHITE);
  Coin(p, 48 + dx, 16 + dy);
}

void Maximum(FramePicture& p, int dx, int dy) {
  ArrowRight(p, 16 + dx, 40 + dx, 16 + dy, INK_WHITE);
  Line(p, 45 + dx, 7 + dy, 45 + dx, 25 + dy, INK_GOLD, 3);
}

void AddButton(DataSet& data, const std::string& name, int hue, Pictogram draw) {
  std::vector<FramePicture> frames = ButtonSpriteFrames(64, 32, hue, "");
  FramePicture picture(64, 32);
  // Drawn once, unshifted, on its own picture, so that the loop can move or recolour it for each
  // face without calling draw again.
  draw(picture, 0, 0);
  for (size_t f = 0; f < frames.size(); ++f) {
    // A pictogram must leave the last column and row free for this shift. The widest, Resources,
    // ends at column 54 of 63.
    const int shift = f == 1 ? 1 : 0;  // the pressed face sits a pixel lower and to the right
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        if (picture.At(x, y) != FramePicture::kTransparent)
          frames[f].Set(x + shift, y + shift, f == 2 ? static_cast<uint16_t>(INK_GREY) : picture.At(x, y));  // 2: greyed, no trade
  }
  AddInterfaceSprite(data, name, frames, 1);
}

}  // namespace

void AddMarketArt(DataSet& data) {
  AddBackgrounds(data);
  data.AddBitmapEntry("TPMrkSe1.pcx", SelectionFrame(74, 70));
  data.AddBitmapEntry("TPMrkSe2.pcx", SelectionFrame(72, 91));
  data.AddBitmapEntry("TPMrkSe3.pcx", SelectionFrame(48, 48));
  data.AddBitmapEntry("TPMrkSe4.pcx", SelectionFrame(72, 90));
  AddButton(data, "TPMrkB.def", 5, TradeArrows);
  AddButton(data, "TPMrkBu1.def", 11, GiftFlag);
  AddButton(data, "TPMrkBu2.def", 8, BuyGem);
  AddButton(data, "TPMrkBu3.def", 8, SellGem);
  AddButton(data, "TPMrkBu4.def", 2, SellCreature);
  AddButton(data, "TPMrkBu5.def", 13, Resources);
  AddButton(data, "TPMrkBu6.def", 5, Maximum);
}
