#include "StatusPanelArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "CombatPopupArt.h"
#include "DataSet.h"
#include "DisplayPictures.h"
#include "PortraitArt.h"
#include "SpritesAndFonts.h"

namespace {

using datagen::FramePicture;

// Entries of the general palette (DisplayPictures.cpp): browns 250-255, a 6x6x6 cube from 34.
constexpr uint8_t BROWN_DARK = 250, BROWN = 252, BROWN_LIGHT = 254, PARCHMENT = 255;
constexpr uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(34 + 36 * r + 6 * g + b); }
constexpr uint8_t INK = Cube(1, 0, 0);
constexpr uint8_t SLOT = Cube(1, 1, 1);
constexpr uint8_t GOLD_EDGE = Cube(5, 4, 1);
constexpr int PLAYER_RAMP = 224;  // 32 entries that the game recolours by player

IndexedCanvas PanelCanvas() {
  IndexedCanvas c(176, 166, BROWN);
  c.palette = GeneralPalette();
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if ((x * 5 + y * 11) % 37 == 0) c.Put(x, y, BROWN_LIGHT);
  c.FrameRect(0, 0, 176, 166, BROWN_DARK, 2);
  c.FrameRect(2, 2, 172, 162, GOLD_EDGE);
  return c;
}

// A sunken box for a control, with an optional caption just above it.
void Box(IndexedCanvas& c, int x, int y, int w, int h, const std::string& caption = "") {
  c.FillRect(x, y, w, h, SLOT);
  c.FrameRect(x - 1, y - 1, w + 2, h + 2, BROWN_DARK);
  if (!caption.empty()) c.Text(x, y - 12, 10, caption, PARCHMENT, true);
}

// The seven army slots with their count lines.
void ArmySlots(IndexedCanvas& c) {
  const int slots[7][2] = {{36, 73}, {72, 73}, {108, 73}, {18, 121}, {54, 121}, {90, 121}, {126, 121}};
  for (const auto& s : slots) {
    Box(c, s[0], s[1], 32, 32);
    c.FillRect(s[0], s[1] + 34, 32, 13, BROWN_DARK);
  }
}

void AddPanelBackgrounds(DataSet& data) {
  data.AddBitmapEntry("AdStatOt.pcx", WritePicture8(PanelCanvas()));
  {
    IndexedCanvas c = PanelCanvas();
    for (int k = 0; k < 4; ++k) {
      int x = 7 + 42 * k;
      Box(c, x - 1, 11, 38, 38);
      c.FillRect(x, 56, 37, 17, BROWN_DARK);
    }
    for (int row : {102, 133}) c.FillRect(66, row - 1, 106, 22, BROWN_DARK);
    data.AddBitmapEntry("AdStatin.pcx", WritePicture8(c));
  }
  {
    IndexedCanvas c = PanelCanvas();
    Box(c, 3, 2, 58, 64);
    Box(c, 67, 31, 34, 34);
    Box(c, 105, 31, 34, 34);
    Box(c, 144, 54, 28, 12, "Gold");
    Box(c, 149, 76, 22, 30);
    Box(c, 6, 75, 20, 30);
    ArmySlots(c);
    data.AddBitmapEntry("AdStatCs.pcx", WritePicture8(c));
  }
  {
    IndexedCanvas c = PanelCanvas();
    Box(c, 20, 51, 58, 64);
    Box(c, 98, 51, 58, 64);
    data.AddBitmapEntry("AdStatNx.pcx", WritePicture8(c));
  }
  {  // the marker of a garrison hero in the town panel: a small figure with a shield
    IndexedCanvas c(22, 30, BROWN_DARK);
    c.palette = GeneralPalette();
    c.FillRect(8, 3, 6, 6, Cube(5, 4, 3));
    c.FillRect(6, 10, 10, 12, Cube(1, 2, 5));
    c.FillRect(7, 22, 3, 6, Cube(1, 1, 1));
    c.FillRect(12, 22, 3, 6, Cube(1, 1, 1));
    c.FillRect(2, 12, 6, 8, GOLD_EDGE);
    data.AddBitmapEntry("townqkgh.pcx", WritePicture8(c));
  }
}

// The captions of the plain hero panel: the skill's or the spell points' short name over the box.
void HeroPanelCaption(IndexedCanvas& c, int what, int x, int y, int, int h) {
  const char* captions[5] = {"Att", "Def", "Pow", "Kno", "SP"};
  c.Text(x, y + h - 12, 10, captions[what], PARCHMENT, true);
}

// The resource bar strips: a band in the player ramp with a box per resource, its picture
// drawn by `icon`, and a frame for the date.
void AddResourceBar(DataSet& data, const char* name, int width, int areaX, int areaWidth, int step, int dateX,
                    int dateWidth, const ResourceBarIcon& icon) {
  IndexedCanvas c(width, 22, PLAYER_RAMP + 10);
  c.palette = GeneralPalette();
  PaletteColours players = PlayersPalette();
  for (int i = 0; i < 32; ++i) c.palette[PLAYER_RAMP + i] = players[i];
  c.FillRect(0, 0, width, 2, PLAYER_RAMP + 20);
  c.FillRect(0, 20, width, 2, PLAYER_RAMP + 4);
  for (int i = 0; i < 7; ++i) {
    int x = areaX + step * i;
    icon(c, i, x, 3, areaWidth, 18);
    c.FrameRect(x, 3, areaWidth, 18, BROWN_DARK);
    c.FillRect(x + areaWidth, 3, step - areaWidth - 4, 18, PLAYER_RAMP + 5);
  }
  c.FillRect(dateX, 3, dateWidth, 18, PLAYER_RAMP + 5);
  c.FrameRect(dateX - 1, 2, dateWidth + 2, 20, GOLD_EDGE);
  data.AddBitmapEntry(name, WritePicture8(c));
}

// The plain boxes of data sets made of the panels alone: the resource's initial on its colour.
void ResourceLetter(IndexedCanvas& c, int resource, int x, int y, int w, int h) {
  const char* letters[7] = {"W", "M", "O", "S", "C", "G", "$"};
  const uint8_t hues[7] = {Cube(3, 2, 1), Cube(4, 1, 4), Cube(2, 2, 2), Cube(5, 5, 0), Cube(5, 1, 1), Cube(1, 5, 3),
                           Cube(5, 4, 0)};
  c.FillRect(x, y, w, h, hues[resource]);
  c.Text(x + w / 2 - 4, y + 1, 13, letters[resource], BROWN_DARK, true);
}

// Sprites of the panels ---------------------------------------------------------------------

template <class Inside>
void Fill(FramePicture& p, Inside inside, uint16_t ink) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (inside(x, y)) p.At(x, y) = ink;
}

// A sun that swells over the horizon and spreads its rays. The panel draws each frame over the
// one before without clearing it, so every frame holds all of the one before.
std::vector<FramePicture> NewDayFrames() {
  std::vector<FramePicture> frames;
  for (int f = 0; f < NEW_DAY_FRAMES; ++f) {
    FramePicture p(175, 166);
    double t = f / double(NEW_DAY_FRAMES - 1);
    int cx = 87, cy = 134, radius = 8 + static_cast<int>(14 * t);
    int rays = static_cast<int>(12 * t);
    for (int k = 0; k < rays; ++k) {
      double a = k * 3.14159265 / 6;
      for (int r = 26; r < 26 + 14 * t + 4; ++r) {
        const int y = cy - static_cast<int>(r * std::sin(a));
        if (y < 158) p.Set(cx + static_cast<int>(r * std::cos(a)), y, InterfaceHue(2, 3));
      }
    }
    Fill(p, [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && y < 158; },
         InterfaceHue(1, 3));
    p.FillRect(10, 158, 155, 3, INK_DARK_GOLD);
    frames.push_back(p);
  }
  return frames;
}

// A banner that rises on its pole, bearing the week's number.
std::vector<FramePicture> NewWeekFrames(int week) {
  std::vector<FramePicture> frames;
  for (int f = 0; f < NEW_DAY_FRAMES; ++f) {
    FramePicture p(175, 166);
    double t = f / double(NEW_DAY_FRAMES - 1);
    int top = static_cast<int>(150 - 90 * t);
    p.FillRect(60, top, 3, 160 - top, INK_BROWN);
    p.FillRect(63, top + 2, 54, 40, InterfaceHue(4 * week, 2));
    p.FrameRect(63, top + 2, 54, 40, INK_BLACK);
    DrawInterfaceLabel(p, 90, top + 22, std::to_string(week), INK_WHITE);
    p.FillRect(10, 158, 155, 3, INK_DARK_GOLD);
    frames.push_back(p);
  }
  return frames;
}

// An hourglass frame and its sand: the glass at fill level `level` of `levels - 1`.
bool InGlass(int x, int y) {
  int dy = y - 32;
  int half = 4 + std::abs(dy) * 20 / 26;
  return y >= 6 && y < 58 && std::abs(x - 29) <= half;
}

std::vector<FramePicture> HourGlassFrames() {
  std::vector<FramePicture> frames;
  for (int level = 0; level < HOURGLASS_GLASS_FRAMES; ++level) {
    FramePicture p(58, 64);
    double t = level / double(HOURGLASS_GLASS_FRAMES - 1);
    int upperTop = 8 + static_cast<int>(22 * t);   // the upper bulb empties from the top
    int lowerTop = 56 - static_cast<int>(22 * t);  // the lower one fills from the bottom
    Fill(p, [&](int x, int y) { return InGlass(x, y) && !InGlass(x - 1, y) ; }, INK_LIGHT);
    Fill(p, [&](int x, int y) { return InGlass(x, y) && !InGlass(x + 1, y); }, INK_LIGHT);
    Fill(p, [&](int x, int y) { return InGlass(x, y) && ((y >= upperTop && y < 30) || (y >= lowerTop && y < 57)); },
         InterfaceHue(2, 3));
    p.FillRect(8, 2, 42, 4, INK_BROWN);
    p.FillRect(8, 58, 42, 4, INK_BROWN);
    frames.push_back(p);
  }
  return frames;
}

std::vector<FramePicture> HourSandFrames() {
  std::vector<FramePicture> frames;
  for (int f = 0; f < HOURGLASS_SAND_FRAMES; ++f) {
    FramePicture p(58, 64);
    for (int y = 30 + f % 3; y < 56; y += 3) p.FillRect(28, y, 2, 2, InterfaceHue(2, 2));
    frames.push_back(p);
  }
  return frames;
}

// One small flag per player colour.
std::vector<FramePicture> FlagFrames() {
  const uint16_t colours[8] = {InterfaceHue(0, 3), InterfaceHue(11, 3), INK_GOLD,           InterfaceHue(5, 3),
                               InterfaceHue(1, 3), InterfaceHue(13, 3), InterfaceHue(8, 3), InterfaceHue(15, 3)};
  std::vector<FramePicture> frames;
  for (uint16_t colour : colours) {
    FramePicture p(15, 20);
    p.FillRect(1, 1, 2, 19, INK_BROWN);
    p.FillRect(3, 2, 11, 9, colour);
    p.FrameRect(3, 2, 11, 9, INK_BLACK);
    frames.push_back(p);
  }
  return frames;
}

std::function<std::string(int)> Names(std::vector<std::string> names) {
  return [names](int i) { return names[static_cast<size_t>(i) % names.size()]; };
}

void AddPanelSprites(DataSet& data) {
  AddInterfaceSprite(data, "NewDay.def", NewDayFrames(), 1);
  for (int week = 1; week <= 4; ++week) AddInterfaceSprite(data, "NewWeek" + std::to_string(week) + ".def", NewWeekFrames(week), 1);
  AddInterfaceSprite(data, "HourGlas.def", HourGlassFrames(), 1);
  AddInterfaceSprite(data, "HourSand.def", HourSandFrames(), 1);
  AddPlayerFlagIcons(data);
  AddIconSprite(data, "itmtl.def", 4, 38, 38, 2, Names({"Vil", "Town", "City", "Cap"}));
  AddIconSprite(data, "itmtls.def", 4, 34, 34, 2, Names({"Vil", "Town", "City", "Cap"}));
  AddIconSprite(data, "itmcls.def", 4, 34, 34, 9, Names({"Fort", "Cit", "Cast", "-"}));
  AddInterfaceSprite(data, "imrl22.def", MoraleLuckMarks(false), 1);
  AddInterfaceSprite(data, "ilck22.def", MoraleLuckMarks(true), 1);
  AddIconSprite(data, "smalres.def", 7, 20, 18, 2, Names({"W", "M", "O", "S", "C", "G", "$"}));
  // Town pictures by Town::GetPortraitFrame: two per town type (bought today or not), then
  // the same without a fort, each once more for the lists' offset of 2.
  AddIconSprite(data, "itpt.def", 36, 58, 64, 3, [](int f) {
    return "T" + std::to_string((f % 16) / 2) + (f % 32 >= 16 ? "v" : "");
  });
  // Small creature pictures: frame = creature id + 2 (in the game's data, the battle art's
  // portraits; these plates serve data sets made of the panels alone).
  AddIconSprite(data, "cprsmall.def", 124, 32, 32, 6, [](int f) { return f < 2 ? std::string() : std::to_string(f - 2); });
}

}  // namespace

void AddPlayerFlagIcons(DataSet& data) { AddInterfaceSprite(data, "itgflags.def", FlagFrames(), 1); }

namespace {
constexpr int HERO_SKILL_X[4] = {65, 92, 120, 148};
}  // namespace

void PaintHeroSummaryPictures(IndexedCanvas& c, int dx, int dy, const PanelPicture& picture) {
  for (int k = 0; k < 4; ++k) picture(c, k, dx + HERO_SKILL_X[k], dy + 22, 23, 27);
  picture(c, 4, dx + 145, dy + 74, 27, 18);
}

void AddHeroPanel(DataSet& data, const PanelPicture& picture) {
  IndexedCanvas c = PanelCanvas();
  Box(c, 3, 2, 58, 64);
  for (int x : HERO_SKILL_X) Box(c, x, 51, 23, 16);
  Box(c, 5, 74, 22, 12);
  Box(c, 5, 91, 22, 12);
  Box(c, 145, 93, 27, 14);
  PaintHeroSummaryPictures(c, 0, 0, picture);
  ArmySlots(c);
  data.AddBitmapEntry("AdStatHr.pcx", WritePicture8(c));
}

void AddResourceBars(DataSet& data, const ResourceBarIcon& icon) {
  AddResourceBar(data, "aresbar.pcx", 794, 7, 30, 84, 607, 180, icon);
  AddResourceBar(data, "kresbar.pcx", 738, 3, 26, 76, 555, 178, icon);
}

void AddStatusPanelArt(DataSet& data) {
  AddPanelBackgrounds(data);
  AddResourceBars(data, ResourceLetter);
  AddHeroPanel(data, HeroPanelCaption);
  AddPanelSprites(data);
  datagen::combatart::AddHeroPortraits(data);
}
