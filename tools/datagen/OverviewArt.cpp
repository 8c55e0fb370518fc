#include "OverviewArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "AdventureWindowArt.h"
#include "DataSet.h"
#include "HeroScreenArt.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

using datagen::FramePicture;

namespace {

// Entries of WindowPalette.
enum : uint8_t { kBlack = 0, kWhite = 1, kStone = 10, kWood = 20, kGold = 30, kGreen = 40, kBlue = 50, kPlayer = 224 };

// The overview's wood with its compartments: the rows, the holdings column's place, the mine
// strip and the gold income, the page buttons' recess and the status line.
std::vector<uint8_t> OverviewBackground() {
  IndexedCanvas c = WoodPanel(800, 600);
  FramedRecess(c, 22, 24, 703, 466);   // the four rows
  FramedRecess(c, 4, 4, 16, 482);      // the slider's groove
  FramedRecess(c, 731, 45, 66, 398);   // the holdings column (its own picture lies over it)
  for (int r = 0; r < 7; ++r) FramedRecess(c, 18 + 80 * r, 492, 72, 62);
  FramedRecess(c, 588, 492, 130, 62);  // the gold income
  // A stack of coins over the income's figure.
  for (int k = 0; k < 5; ++k) {
    c.FillRect(640, 524 - 4 * k, 22, 4, static_cast<uint8_t>(kGold + 5 + (k % 2) * 3));
    c.FrameRect(640, 524 - 4 * k, 22, 4, kGold + 1);
  }
  c.Text(602, 497, 11, "Daily gold", kGold + 8, true);
  FramedRecess(c, 746, 491, 52, 106);  // the page and close buttons
  FramedRecess(c, 8, 554, 732, 21);
  return WritePicture8(c);
}

// The title band behind the page headings, in the player's colour.
std::vector<uint8_t> TitleBand() {
  IndexedCanvas c(702, 20, kPlayer + 10);
  c.palette = WindowPalette();
  for (int y = 0; y < 20; ++y) c.FillRect(0, y, 702, 1, static_cast<uint8_t>(kPlayer + 6 + std::abs(10 - y)));
  c.FrameRect(0, 0, 702, 20, kGold + 6);
  return WritePicture8(c);
}

std::vector<uint8_t> HoldingsColumn() {
  IndexedCanvas c(66, 398, kStone + 1);
  c.palette = WindowPalette();
  c.FrameRect(0, 0, 66, 398, kGold + 4);
  for (int i = 0; i < 7; ++i) {
    c.FillRect(7, 1 + 57 * i, 52, 52, kStone);
    c.FrameRect(7, 1 + 57 * i, 52, 52, kGold + 2);
  }
  return WritePicture8(c);
}

// The quest log: a sheet of parchment on wood, its title, sixteen ruled lines and the
// slider's groove.
std::vector<uint8_t> QuestLogPicture() {
  IndexedCanvas c = WoodPanel(389, 535);
  c.FillRect(30, 60, 300, 400, kGold + 9);
  for (int y = 60; y < 460; y += 3) c.FillRect(30, y, 300, 1, kGold + 8);
  c.FrameRect(30, 60, 300, 400, kWood + 2, 2);
  c.Text(130, 22, 22, "Quest Log", kGold + 9, true);
  c.Text(60, 82, 13, "Quests you have taken", kWood + 1, false);
  for (int row = 1; row <= 16; ++row) c.FillRect(45, 121 + 20 * row, 285, 1, kWood + 6);
  FramedRecess(c, 335, 112, 16, 343);
  FramedRecess(c, 322, 468, 36, 36);
  return WritePicture8(c);
}

// A row sprite's compartments, in the interface palette.
void Compartment(FramePicture& p, int x, int y, int w, int h) {
  p.FillRect(x, y, w, h, INK_BLACK);
  p.FrameRect(x, y, w, h, INK_DARK_GOLD);
}

FramePicture RowBase(uint16_t fill) {
  FramePicture p(701, 113, fill);
  p.FrameRect(0, 0, 701, 113, INK_GOLD);
  p.FrameRect(1, 1, 699, 111, INK_DARK_GOLD);
  return p;
}

// Frames 0-3: rows with nobody in them, a faint inlay each; 4 and 5 a hero's row (worn
// artifacts or the backpack); 6 a town's row.
std::vector<FramePicture> RowFrames() {
  std::vector<FramePicture> frames;
  for (int i = 0; i < 4; ++i) {
    FramePicture p = RowBase(INK_DARK);
    for (int x = 20 + 40 * (i % 2); x < 690; x += 80) p.FrameRect(x, 46, 20, 20, INK_GREY);
    frames.push_back(p);
  }
  for (bool backpack : {false, true}) {
    FramePicture p = RowBase(InterfaceHue(11, 0));
    Compartment(p, 4, 5, 60, 66);      // portrait
    Compartment(p, 74, 5, 190, 22);    // name
    Compartment(p, 76, 25, 146, 56);   // primary skills
    Compartment(p, 222, 26, 34, 52);   // luck and morale
    Compartment(p, 4, 74, 262, 37);    // army
    Compartment(p, 270, 4, 104, 42);   // spell points and experience
    Compartment(p, 374, 4, 38, 38);    // specialty
    Compartment(p, 409, 3, 290, 36);   // secondary skills
    Compartment(p, 268, 64, 431, 48);  // the artifact strip
    if (backpack) {
      Compartment(p, 268, 64, 24, 48);
      Compartment(p, 674, 64, 25, 48);
    }
    frames.push_back(p);
  }
  FramePicture town = RowBase(InterfaceHue(5, 0));
  Compartment(town, 4, 5, 60, 66);     // portrait
  Compartment(town, 73, 7, 136, 22);   // name
  Compartment(town, 68, 30, 84, 42);   // hall and fort
  Compartment(town, 156, 52, 66, 22);  // income
  Compartment(town, 242, 5, 60, 66);   // garrison hero
  Compartment(town, 312, 2, 148, 72);  // garrison army
  Compartment(town, 474, 5, 60, 66);   // visiting hero
  Compartment(town, 544, 2, 152, 72);  // visiting army
  Compartment(town, 2, 76, 344, 36);   // growth
  Compartment(town, 349, 76, 350, 36);  // available
  frames.push_back(town);
  return frames;
}

// An arrow on a button face: up or down, one or two heads.
void Arrow(FramePicture& p, int cx, int cy, bool up, bool doubled, uint16_t ink) {
  for (int head = 0; head < (doubled ? 2 : 1); ++head) {
    const int tip = cy + (up ? -5 : 5) + (up ? 4 : -4) * head - (doubled ? (up ? -2 : 2) : 0);
    for (int row = 0; row < 5; ++row) {
      const int y = up ? tip + row : tip - row;
      p.FillRect(cx - row, y, 2 * row + 1, 1, ink);
    }
  }
}

std::vector<FramePicture> IconScrollButtons() {
  std::vector<FramePicture> frames;
  const bool up[4] = {true, false, true, false};
  const bool doubled[4] = {true, true, false, false};
  for (int b = 0; b < 4; ++b) {
    std::vector<FramePicture> face = ButtonSpriteFrames(61, 18, 8, "");
    for (int pressed = 0; pressed < 2; ++pressed) {
      FramePicture p = face[static_cast<size_t>(pressed)];
      Arrow(p, 30 + pressed, 9 + pressed, up[b], doubled[b], INK_WHITE);
      frames.push_back(p);
    }
  }
  return frames;
}

// "OvButn1.def": the hero page (0, 1, dimmed 2) and the close button (3, 4).
std::vector<FramePicture> HeroPageAndCloseButtons() {
  std::vector<FramePicture> heroes = ButtonSpriteFrames(48, 32, 11, "Heroes");
  std::vector<FramePicture> close = ButtonSpriteFrames(48, 32, 5, "OK");
  return {heroes[0], heroes[1], heroes[2], close[0], close[1]};
}

}  // namespace

void AddOverviewArt(DataSet& data) {
  data.AddBitmapEntry("OvCast.pcx", OverviewBackground());
  data.AddBitmapEntry("OvTitle.pcx", TitleBand());
  data.AddBitmapEntry("FlagBack.pcx", HoldingsColumn());
  data.AddBitmapEntry("QuestLog.pcx", QuestLogPicture());
  AddInterfaceSprite(data, "OVSlot.def", RowFrames(), 1);
  AddInterfaceSprite(data, "OvButn4.def", IconScrollButtons(), 1);
  AddInterfaceSprite(data, "OvButn1.def", HeroPageAndCloseButtons(), 1);
  AddButtonSprite(data, "OvButn6.def", 48, 32, 2, "Towns");
  AddButtonSprite(data, "OvButn3.def", 108, 16, 3, "");
  AddButtonSprite(data, "QLexit.def", 32, 32, 5, "OK");
}
