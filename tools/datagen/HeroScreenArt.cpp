#include "HeroScreenArt.h"

#include <cmath>

#include <map>

#include "AdventureWindowArt.h"
#include "CombatArtKit.h"
#include "DataSet.h"
#include "PictureWriter.h"
#include "SpritesAndFonts.h"

namespace {

// Entries of WindowPalette.
enum : uint8_t { kBlack = 0, kStone = 10, kWood = 20, kGold = 30, kPlayer = 224 };

using datagen::combatart::Inks;
using datagen::combatart::Painter;
using datagen::mapart::Colour;

// Entries of the window palette no window picture uses: a hero screen's background takes the
// figure's colours there.
constexpr int kFigureEntries = 128, kFigureEntriesEnd = 224;

// The figure that wears the hero's artifacts, facing the player, drawn in the coordinates of
// the area it stands in (282 x 334): its head, neck, chest and feet under the worn slots of the
// head, neck, torso and feet; its right arm raised toward the weapon hand's slot at the upper
// left and its left hand lowered to the shield hand's slot at the right. A quilted coat over
// mail, a cloak behind, boots; the hands and head bare, for the artifacts to lie on.
enum DollMaterial : int { SKIN, COAT, MAIL, TRIM, LEATHER, BOOTS, CLOAK, DOLL_MATERIALS };

datagen::FramePicture DrawDoll(Inks& inks) {
  datagen::FramePicture f(kDollWidth, kDollHeight);
  Painter p(f, inks);
  p.tf = {0, 0, 1, 1, 0};
  p.GroundShadow(157, 318, 78, 10);
  // The cloak behind the body, falling from the shoulders.
  p.bias = -0.15;
  p.Shape({{124, 70}, {186, 70}, {214, 306}, {180, 314}, {154, 306}, {128, 314}, {96, 306}}, CLOAK, 0.45);
  p.bias = 0;
  // Legs in breeches and tall boots turned down at the top.
  for (int side : {-1, 1}) {
    const double hip = 154 + side * 13, knee = 154 + side * 17, ankle = 154 + side * 21;
    p.Limb(hip, 186, knee, 240, 15, 11, COAT);
    p.Limb(knee, 236, ankle, 300, 11, 8.5, BOOTS);
    p.Limb(knee - side * 0.5, 238, knee, 246, 13, 12.5, BOOTS);  // the boot's cuff
    p.Ball(ankle + side * 6, 306, 15, 8, BOOTS);
  }
  // The body: mail under a coat that reaches the thighs, a belt with its buckle.
  p.Shape({{120, 74}, {188, 74}, {182, 140}, {176, 176}, {132, 176}, {126, 140}}, MAIL, 0.5);
  p.Shape({{128, 80}, {180, 80}, {176, 140}, {184, 214}, {154, 220}, {124, 214}, {132, 140}}, COAT, 0.55);
  for (int k = 0; k < 6; ++k) p.Limb(154, 86 + 22 * k, 154, 104 + 22 * k, 1.2, 1.2, TRIM);
  for (int k = 1; k < 5; ++k) {
    p.Limb(134, 80 + 26 * k, 150, 82 + 26 * k, 0.8, 0.8, LEATHER);
    p.Limb(158, 82 + 26 * k, 174, 80 + 26 * k, 0.8, 0.8, LEATHER);
  }
  p.Limb(128, 178, 180, 178, 5, 5, LEATHER);
  p.Ball(154, 178, 7, 6, TRIM);
  // The right arm raised to the side, the left hanging with the hand a little out: mail
  // sleeves, leather bracers, bare hands.
  p.Limb(124, 84, 84, 98, 12, 9.5, MAIL);
  p.Ball(84, 98, 9.5, 9.5, MAIL);
  p.Limb(84, 98, 46, 74, 9.5, 8, LEATHER);
  p.Ball(34, 66, 9, 10, SKIN, -0.6);
  p.Limb(30, 60, 24, 50, 3, 2.6, SKIN);  // the thumb up
  p.Limb(186, 84, 204, 134, 12, 9.5, MAIL);
  p.Ball(204, 134, 9.5, 9.5, MAIL);
  p.Limb(204, 134, 208, 176, 9.5, 8, LEATHER);
  p.Ball(208, 188, 9, 10.5, SKIN);
  // Shoulder plates, the neck and the head.
  for (int side : {-1, 1}) p.Ball(154 + side * 32, 80, 18, 13, MAIL, side * 0.3);
  p.Limb(154, 48, 154, 70, 8, 9, SKIN);
  p.Ball(154, 70, 16, 6, TRIM);  // the collar
  p.Ball(154, 30, 16, 20, SKIN);
  p.Ball(154, 15, 18, 10, LEATHER);  // the hair, over the brow and the ears
  for (int side : {-1, 1}) {
    p.Ball(154 + side * 15, 24, 5, 11, LEATHER);
    p.Ball(154 + side * 6, 30, 2.4, 1.8, LEATHER);  // the eyes
    p.Ball(154 + side * 16, 33, 3, 5, SKIN);        // the ears
  }
  p.Ball(154, 36, 2.5, 3.5, SKIN);  // the nose
  p.Limb(149, 43, 159, 43, 1, 1, LEATHER);
  p.Finish(true, false);
  return f;
}

}  // namespace

void PaintHeroDoll(IndexedCanvas& c, int x0, int y0) {
  const std::vector<Colour> materials = {{226, 180, 140}, {150, 40, 45}, {170, 176, 190}, {225, 185, 70},
                                         {95, 65, 40},    {110, 72, 42}, {50, 70, 140}};
  static_assert(DOLL_MATERIALS * 13 <= kFigureEntriesEnd - kFigureEntries);
  Inks inks(materials, 13);
  const datagen::FramePicture f = DrawDoll(inks);
  // The figure's inks take the free entries in the order they are met.
  std::map<uint16_t, uint8_t> entries;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint16_t v = f.At(x, y);
      if (v == datagen::combatart::SHADOW) {
        c.Put(x0 + x, y0 + y, kStone);
        continue;
      }
      if (v & datagen::FramePicture::kCodeBit) continue;
      auto it = entries.find(v);
      if (it == entries.end()) {
        const uint8_t e = static_cast<uint8_t>(kFigureEntries + entries.size());
        if (e >= kFigureEntriesEnd) continue;
        const auto& rgb = inks.Palette();
        c.palette[e] = {rgb[3 * v], rgb[3 * v + 1], rgb[3 * v + 2]};
        it = entries.emplace(v, e).first;
      }
      c.Put(x0 + x, y0 + y, it->second);
    }
}

namespace {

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
  PaintHeroDoll(c, 312, 16);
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
