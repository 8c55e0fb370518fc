#include "ObjectScreensArt.h"

#include <string>
#include <vector>

#include "DataSet.h"
#include "DisplayPictures.h"
#include "RecruitArt.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Entries of the general palette's colour cube (levels 0-5 per channel) and its greys.
constexpr uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(34 + 36 * r + 6 * g + b); }
constexpr uint8_t INK = 10;  // the light ink of the general palette, to read on the dark boards
constexpr uint8_t STATUS_FILL = 251, STATUS_EDGE = 250, STATUS_LIGHT = 253;

// A heading written straight on the parchment.
void Label(IndexedCanvas& c, int x, int y, const std::string& text) { c.Text(x, y, 11, text, INK, true); }

// The strip behind a status line.
IndexedCanvas StatusStrip(int width, int height) {
  IndexedCanvas bar(width, height, STATUS_FILL);
  bar.palette = GeneralPalette();
  bar.FrameRect(0, 0, width, height, STATUS_EDGE);
  bar.FillRect(1, 1, width - 2, 1, STATUS_LIGHT);
  return bar;
}

// --- The university ---

constexpr int BAR_X[4] = {26, 130, 234, 338};

void AddUniversityPages(DataSet& data) {
  IndexedCanvas main = DialogBackground(465, 388);
  SunkenBox(main, 175, 36, 114, 80);
  SunkenBox(main, 27, 129, 410, 70);
  for (int x : BAR_X) SunkenBox(main, x + 26, 232, 48, 48);  // behind the skill icons
  SunkenBox(main, 8, 362, 448, 18);
  data.AddBitmapEntry("univers1.pcx", WritePicture8(main));

  IndexedCanvas purchase = DialogBackground(465, 388);
  SunkenBox(purchase, 179, 27, 100, 16);
  SunkenBox(purchase, 208, 48, 48, 48);
  SunkenBox(purchase, 179, 97, 100, 16);
  SunkenBox(purchase, 28, 133, 409, 67);
  SunkenBox(purchase, 196, 259, 69, 17);
  Label(purchase, 201, 243, "Price");
  SunkenBox(purchase, 8, 362, 448, 18);
  data.AddBitmapEntry("univers2.pcx", WritePicture8(purchase));
}

// A hall of learning under a dome: steps, columns, a pediment and open books at the door.
void AddUniversityBuilding(DataSet& data) {
  IndexedCanvas c(114, 80, Cube(3, 4, 5));
  c.palette = GeneralPalette();
  c.FillRect(0, 62, 114, 18, Cube(2, 3, 1));                     // the lawn
  c.FillRect(22, 58, 70, 4, Cube(4, 4, 4));                      // the steps
  c.FillRect(26, 54, 62, 4, Cube(5, 5, 4));
  c.FillRect(30, 30, 54, 24, Cube(5, 5, 4));                     // the hall
  for (int x = 32; x < 84; x += 10) c.FillRect(x, 32, 4, 22, Cube(5, 5, 5));  // the columns
  for (int row = 0; row < 8; ++row) c.FillRect(30 + 3 * row, 22 + row, 54 - 6 * row, 1, Cube(4, 4, 3));  // pediment
  for (int y = 0; y < 12; ++y) {                                 // the dome
    const int half = 14 - (y * y) / 10;
    c.FillRect(57 - half, 10 + y, 2 * half, 1, Cube(1, 3, 3));
  }
  c.FillRect(56, 4, 2, 6, Cube(5, 4, 0));                        // the spire
  c.FillRect(52, 44, 10, 10, Cube(2, 1, 0));                     // the door
  c.Text(40, 66, 9, "SCHOLA", Cube(5, 5, 5), true);
  data.AddBitmapEntry("univbldg.pcx", WritePicture8(c));
}

// The bars under and over each offer: known (blue), can be learnt (green), cannot (red).
void AddUniversityBars(DataSet& data) {
  std::vector<FramePicture> frames;
  for (int hue : {11, 5, 0}) {
    FramePicture p(100, 18, InterfaceHue(hue, 1));
    p.FillRect(0, 0, 100, 2, InterfaceHue(hue, 3));
    p.FillRect(0, 16, 100, 2, InterfaceHue(hue, 0));
    p.FrameRect(0, 0, 100, 18, INK_BLACK);
    frames.push_back(p);
  }
  AddInterfaceSprite(data, "Univcolr.def", frames, 1);
}

// --- The hill fort ---

void AddHillFortBackground(DataSet& data) {
  IndexedCanvas c = DialogBackground(652, 348);
  SunkenBox(c, 30, 60, 58, 64);
  for (int i = 0; i < 7; ++i) {
    const int x = 104 + 76 * i;
    SunkenBox(c, x + 3, 60, 58, 64);
    SunkenBox(c, x, 128, 62, 38);
    SunkenBox(c, x, 237, 62, 20);
  }
  Label(c, 30, 130, "Hero");
  Label(c, 104, 216, "Cost of upgrading every stack");
  data.AddBitmapEntry("APhlftBk.pcx", WritePicture8(c));
  data.AddBitmapEntry("APhlftrt.pcx", WritePicture8(StatusStrip(637, 19)));
}

void AddHillFortButtons(DataSet& data) {
  // Yellow: nothing to upgrade; green: affordable; red: too dear.
  const char* suffix[3] = {"y", "g", "r"};
  const int hue[3] = {3, 5, 0};
  for (int s = 0; s < 3; ++s) {
    AddButtonSprite(data, std::string("aphlf1") + suffix[s] + ".def", 58, 29, hue[s], "Upgrade");
    AddButtonSprite(data, std::string("aphlf4") + suffix[s] + ".def", 58, 29, hue[s], "All");
  }
}

// --- The creature transformation ---

// Two grids of seven creature cells, 3 x 2 and one below, each portrait with its count under
// it (`countX` from the portrait's left).
void ArmyGrids(IndexedCanvas& c, int countX) {
  for (int x0 : {45, 334}) {
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) {
        const int x = x0 + 83 * col, y = 109 + 98 * r;
        SunkenBox(c, x, y, 58, 64);
        SunkenBox(c, x + countX, y + 68, 66, 16);
      }
    SunkenBox(c, x0 + 83, 305, 58, 64);
    SunkenBox(c, x0 + 83 + countX, 373, 66, 16);
  }
}

void AddTransformBackground(DataSet& data) {
  IndexedCanvas c = DialogBackground(600, 485);
  ArmyGrids(c, -5);
  // A line between the rows, and an arrow from the army to the staging row.
  c.FillRect(299, 100, 2, 300, Cube(2, 1, 0));
  for (int y = -6; y <= 6; ++y) c.FillRect(294, 250 + y, 12 - 2 * (y < 0 ? -y : y), 1, Cube(2, 0, 0));
  SunkenBox(c, 8, 459, 585, 19);
  data.AddBitmapEntry("SkTrnBk.pcx", WritePicture8(c));
}

// --- The altar of sacrifice ---

// A stone altar with a fire on it, its foot at (x, y) and as wide as `w`.
void DrawAltar(IndexedCanvas& c, int x, int y, int w) {
  const int h = w * 2 / 3;
  c.FillRect(x, y - h / 3, w, h / 3, Cube(2, 2, 2));                      // the foot
  c.FillRect(x + w / 8, y - h + h / 6, w - w / 4, h / 2, Cube(3, 3, 3));  // the block
  c.FillRect(x - 2, y - h, w + 4, h / 6, Cube(4, 4, 4));                  // the top slab
  c.FrameRect(x - 2, y - h, w + 4, h, Cube(1, 1, 1));
  for (int row = 0; row < h / 2; ++row) {                                 // the fire
    const int half = (w / 4) * (h / 2 - row) / (h / 2);
    const int centre = x + w / 2 + (row % 3 == 0 ? 1 : 0);
    c.FillRect(centre - half, y - h - 1 - row, 2 * half + 1, 1, row < h / 6 ? Cube(5, 2, 0) : Cube(5, 4, 0));
  }
}

void AddAltarBackgrounds(DataSet& data) {
  IndexedCanvas art = DialogBackground(600, 593);
  // The hero's worn slots around his shadow, his backpack with its arrows.
  const uint8_t shadow = Cube(3, 2, 2);
  for (int y = 0; y < 40; ++y) {  // the head
    const int half = 20 - (y - 20) * (y - 20) / 20;
    art.FillRect(165 - half, 20 + y, 2 * half, 1, shadow);
  }
  art.FillRect(150, 60, 30, 12, shadow);   // the neck
  art.FillRect(115, 72, 100, 16, shadow);  // the shoulders
  art.FillRect(125, 88, 80, 110, shadow);  // the body
  art.FillRect(95, 80, 20, 120, shadow);   // the arms
  art.FillRect(215, 80, 20, 120, shadow);
  art.FillRect(130, 198, 30, 120, shadow); // the legs
  art.FillRect(170, 198, 30, 120, shadow);
  static constexpr int WORN[18][2] = {{143, 18},  {202, 230}, {143, 68},  {17, 57},   {196, 172}, {143, 119},
                                      {65, 57},   {244, 172}, {149, 283}, {17, 131},  {33, 181},  {49, 232},
                                      {65, 283},  {198, 18},  {244, 18},  {244, 64},  {244, 110}, {244, 299}};
  for (const auto& p : WORN) SunkenBox(art, p[0], p[1], 44, 44);
  for (int i = 0; i < 5; ++i) SunkenBox(art, 43 + 44 * i, 352, 44, 44);
  // The altar's places, each with its value below.
  for (int k = 0; k < 22; ++k) {
    const int x = k < 20 ? 314 + 54 * (k % 5) : 395 + 54 * (k - 20), y = k < 20 ? 50 + 70 * (k / 5) : 330;
    SunkenBox(art, x, y, 44, 44);
    SunkenBox(art, x - 2, y + 47, 48, 16);
  }
  // The hand, the experience boxes and the status line.
  SunkenBox(art, 279, 440, 44, 44);
  SunkenBox(art, 269, 492, 66, 16);
  SunkenBox(art, 44, 468, 66, 16);
  SunkenBox(art, 41, 536, 66, 16);
  DrawAltar(art, 400, 512, 72);
  SunkenBox(art, 8, 567, 584, 18);
  data.AddBitmapEntry("AltarArt.pcx", WritePicture8(art));

  IndexedCanvas mon = DialogBackground(600, 593);
  ArmyGrids(mon, -4);
  // The chosen stack on both sides of the altar, the experience boxes and the status line.
  for (int x : {149, 395}) {
    SunkenBox(mon, x, 421, 58, 64);
    SunkenBox(mon, x - 4, 493, 66, 16);
  }
  DrawAltar(mon, 262, 470, 76);
  SunkenBox(mon, 44, 468, 66, 16);
  SunkenBox(mon, 41, 536, 66, 16);
  SunkenBox(mon, 8, 567, 584, 18);
  data.AddBitmapEntry("AltarMon.pcx", WritePicture8(mon));
}

void AddAltarButtons(DataSet& data) {
  AddButtonSprite(data, "AltEmBk.def", 64, 32, 3, "Pack");
  AddButtonSprite(data, "AltFill.def", 64, 32, 8, "All");
  AddButtonSprite(data, "AltSacC.def", 64, 32, 11, "Army");
  AddButtonSprite(data, "AltArt.def", 54, 32, 11, "Items");
}

}  // namespace

void AddObjectScreensArt(DataSet& data) {
  AddUniversityPages(data);
  AddUniversityBuilding(data);
  AddUniversityBars(data);
  AddHillFortBackground(data);
  AddHillFortButtons(data);
  AddTransformBackground(data);
  AddAltarBackgrounds(data);
  AddAltarButtons(data);
  // Shared with the altar: every stack at once, and the giving over itself.
  AddButtonSprite(data, "AltArmy.def", 64, 32, 8, "All");
  AddButtonSprite(data, "AltSacr.def", 64, 32, 0, "Offer");
}
