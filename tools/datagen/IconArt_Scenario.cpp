// The pictures of the scenario list, its options and the heroes' specialties:
// - "scnrmpsz.def" (29x23): the map sizes, small to extra large, as an island that grows in its
//   sea; frame 4 (any other size) a compass over open water;
// - "scnrvict.def" (32x24): the special victory conditions 0-10 (an artifact, an army, a chest of
//   riches, a capitol, the grail, a hero's helm, a castle to take, a monster, a dwelling, a heap
//   of ore for the mines, an artifact to carry) on gold; frame 11, the standard victory, crossed
//   swords;
// - "scnrloss.def" (32x24): losing a town, a hero, running out of time; frame 3, the standard
//   loss, a broken sword; on dark red;
// - "ScnrStar.def" (48x32): the starting bonuses: frames 0-7 the town type's resource (wood and
//   ore where the type has no rare one), 8 gold, 9 an artifact, 10 a pair of dice for a random one;
// - "un44.def" (44x44) and "un32.def" (32x32): each hero's specialty: its creature's portrait,
//   its skill's emblem, its resource or its spell's emblem on its school's colour;
// - the option rows' pictures "hpsrand*.pcx" (48x32) of a random choice (dice), a random town
//   (a castle), a random hero (a helm) and no hero (a barred circle), and "adopflg?.pcx" (40x40),
//   each colour's flag, and the handicap buttons "adopb2?.def" (50x24): a pair of scales
//   engraved in the colour's face;
// - the scenario list's sort buttons: the players (two figures), the size, victory and loss, and
//   its size filters (the islands);
//   the difficulty buttons (a gauge of five bars) and the high scores' campaign and standard
//   buttons (a map with its road, crossed swords).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IconArtKit.h"
#include "PictureWriter.h"
#include "InterfacePictures.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace datagen::combatart {

namespace {

enum : int { SEA, LAND, SAND, STEEL, GOLDEN, DARK_INK, WHITE_INK, RED_INK };
const std::vector<Colour> SCENARIO_INKS = {{40, 90, 160}, {70, 140, 60}, {215, 195, 130}, {190, 195, 210},
                                           {232, 186, 62}, {45, 40, 40}, {240, 236, 222}, {190, 40, 35}};

LargeDrawing Draw(const std::function<void(Painter&)>& draw) { return DrawCentred(SCENARIO_INKS, 5, draw); }

// An island of size 0-3 in a sea of fixed extent, so the island's size shows.
void Island(Painter& p, int size) {
  p.Shape({{-40, -30}, {40, -30}, {40, 30}, {-40, 30}}, SEA, 0.55);
  const double r = 8 + 8 * size;
  p.Ball(0, 0, r * 1.2 + 2, r + 2, SAND);
  p.Ball(0, 0, r * 1.2, r, LAND);
  for (int k = 0; k < size + 1; ++k) p.Ball(-r * 0.5 + k * r * 0.35, -r * 0.2 + (k % 2) * r * 0.3, 3, 3, DARK_INK);
}

void OpenSea(Painter& p) {
  p.Shape({{-40, -30}, {40, -30}, {40, 30}, {-40, 30}}, SEA, 0.55);
  for (int k = 0; k < 8; ++k) {
    const double a = k * PI / 4, r = k % 2 ? 10 : 22;
    p.Shape({{0, 0}, {r * std::cos(a - 0.25), r * std::sin(a - 0.25)}, {r * 1.05 * std::cos(a), r * 1.05 * std::sin(a)},
             {r * std::cos(a + 0.25), r * std::sin(a + 0.25)}},
            k == 6 ? RED_INK : WHITE_INK, 0.6);
  }
  p.Ball(0, 0, 3, 3, GOLDEN);
}

void Blade(Painter& p, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
  p.Limb(x0 + dx * 0.22, y0 + dy * 0.22, x1, y1, 3.2, 0.8, STEEL);
  p.Limb(x0 + dx * 0.2 + nx * 9, y0 + dy * 0.2 + ny * 9, x0 + dx * 0.2 - nx * 9, y0 + dy * 0.2 - ny * 9, 2, 2, GOLDEN);
  p.Limb(x0, y0, x0 + dx * 0.2, y0 + dy * 0.2, 2, 2, DARK_INK);
}

void CrossedSwords(Painter& p) {
  Blade(p, -22, 22, 22, -24);
  Blade(p, 22, 22, -22, -24);
}

// A pair of scales, its beam level: a handicap weighs down a strong player's income so the
// match is even.
void Scales(Painter& p) {
  p.Shape({{-12, 26}, {12, 26}, {7, 20}, {-7, 20}}, GOLDEN, 0.45);  // the foot
  p.Limb(0, 21, 0, -20, 2.2, 1.6, GOLDEN);
  p.Limb(-32, -16, 32, -16, 1.6, 1.6, GOLDEN);  // the beam
  p.Ball(0, -22, 3.2, 3.2, GOLDEN);
  for (double x : {-30.0, 30.0}) {
    p.Limb(x, -16, x - 10, 8, 0.7, 0.7, STEEL);
    p.Limb(x, -16, x + 10, 8, 0.7, 0.7, STEEL);
    p.Shape({{x - 14, 8}, {x + 14, 8}, {x + 8, 14}, {x - 8, 14}}, GOLDEN, 0.55);  // the pan
  }
}

void BrokenSword(Painter& p) {
  Blade(p, -10, 26, 2, -4);
  p.Limb(8, -10, 20, -30, 3.2, 0.8, STEEL);  // the broken-off point
}

void Dice(Painter& p) {
  const double centres[2][2] = {{-13, 4}, {13, -2}};
  for (int d = 0; d < 2; ++d) {
    const double cx = centres[d][0], cy = centres[d][1];
    p.Shape({{cx - 11, cy - 11}, {cx + 11, cy - 11}, {cx + 11, cy + 11}, {cx - 11, cy + 11}}, WHITE_INK, 0.6);
    const int pips = d == 0 ? 5 : 3;
    const double spots[5][2] = {{-6, -6}, {6, 6}, {0, 0}, {6, -6}, {-6, 6}};
    for (int k = 0; k < pips; ++k) p.Ball(cx + spots[k][0], cy + spots[k][1], 2.3, 2.3, d == 0 ? DARK_INK : RED_INK);
  }
}

void TwoFigures(Painter& p) {
  for (double x : {-12.0, 12.0}) {
    const int cloak = x < 0 ? RED_INK : SEA;
    p.Shape({{x - 10, 24}, {x + 10, 24}, {x + 7, 2}, {x - 7, 2}}, cloak, 0.5);
    p.Ball(x, -6, 7, 7, SAND);
    p.Shape({{x - 8, -8}, {x + 8, -8}, {x + 5, -16}, {x - 5, -16}}, STEEL, 0.6);  // a helm
  }
}

const Colour GOLD_RIM = {204, 160, 60};

FramePicture Plate(const LargeDrawing* d, int w, int h, Colour ground, int margin) {
  return OnPlate(d, w, h, ground, GOLD_RIM, 1, margin);
}

// Two drawings side by side on one plate.
FramePicture PlatePair(const LargeDrawing& left, const LargeDrawing& right, int w, int h, Colour ground) {
  FramePicture f = Plate(nullptr, w, h, ground, 2);
  for (int half = 0; half < 2; ++half) {
    const FramePicture part = Shrink(half ? &right : &left, {w / 2, h, w / 2, 2, false, 1.3}, nullptr);
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w / 2; ++x)
        if (part.At(x, y) != FramePicture::kTransparent) f.At(half * (w / 2) + x - (half ? 2 : 0), y) = part.At(x, y);
  }
  return f;
}

const Colour VICTORY_GROUND = {150, 115, 45}, LOSS_GROUND = {120, 35, 35}, BONUS_GROUND = {60, 70, 90};

// The artifact slots shown: a sword to find or win, a helm for a hero, an amulet to carry.
constexpr int WEAPON_SLOT = 3, HEAD_SLOT = 0, NECK_SLOT = 2, GRAIL = 2;
// A monster to defeat, and the army to gather.
constexpr int MONSTER = 26, ARMY = 4;

LargeDrawing MonsterFigure() { return DrawFigure(MONSTER); }

void NoChoice(Painter& p) {
  for (int k = 0; k < 32; ++k) {
    const double a = k * PI / 16, b = (k + 1) * PI / 16;
    p.Limb(15 * std::cos(a), 15 * std::sin(a), 15 * std::cos(b), 15 * std::sin(b), 2.6, 2.6, RED_INK);
  }
  p.Limb(-10, 10, 10, -10, 2.6, 2.6, RED_INK);
}

// A picture as a paletted bitmap of the icon palette.
std::vector<uint8_t> Bitmap(const FramePicture& f) {
  IndexedCanvas c(f.width, f.height, 0);
  const mapart::Palette& palette = IconPalette();
  for (int i = 0; i < 256; ++i) c.palette[static_cast<size_t>(i)] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint16_t v = f.At(x, y);
      c.Put(x, y, v & FramePicture::kCodeBit ? 0 : static_cast<uint8_t>(v));
    }
  return WritePicture8(c);
}

}  // namespace

LargeDrawing DrawCrossedSwords() { return Draw(CrossedSwords); }

void AddScenarioPictures(DataSet& data) {
  // Map sizes.
  std::vector<FramePicture> sizes;
  for (int s = 0; s < 4; ++s) {
    LargeDrawing d = Draw([s](Painter& p) { Island(p, s); });
    sizes.push_back(Plate(&d, 29, 23, {40, 90, 160}, 1));
  }
  const LargeDrawing sea = Draw(OpenSea);
  sizes.push_back(Plate(&sea, 29, 23, {40, 90, 160}, 1));
  AddPlainSprite(data, "scnrmpsz.def", IconPalette(), sizes, 71, 1);

  // Victory and loss conditions.
  const LargeDrawing swords = Draw(CrossedSwords), broken = Draw(BrokenSword);
  const LargeDrawing helm = DrawArtifactPicture(ArtifactWornOn(HEAD_SLOT));
  const LargeDrawing castle = DrawFortPicture(2);
  {
    const LargeDrawing pictures[11] = {DrawArtifactPicture(ArtifactWornOn(WEAPON_SLOT)), DrawFigure(ARMY), DrawResource(7),
                                       DrawHallPicture(3), DrawArtifactPicture(GRAIL), helm, castle, MonsterFigure(),
                                       DrawHallPicture(0), DrawResource(2), DrawArtifactPicture(ArtifactWornOn(NECK_SLOT))};
    std::vector<FramePicture> victory;
    for (const LargeDrawing& d : pictures) victory.push_back(Plate(&d, 32, 24, VICTORY_GROUND, 2));
    victory.push_back(Plate(&swords, 32, 24, VICTORY_GROUND, 2));
    AddPlainSprite(data, "scnrvict.def", IconPalette(), victory, 71, 1);
  }
  {
    const LargeDrawing hourglass = DrawHourglass();
    std::vector<FramePicture> loss;
    for (const LargeDrawing* d : {&castle, &helm, &hourglass, &broken}) loss.push_back(Plate(d, 32, 24, LOSS_GROUND, 2));
    AddPlainSprite(data, "scnrloss.def", IconPalette(), loss, 71, 1);
  }

  // Starting bonuses: the town type's rare resource, else wood and ore; gold, an artifact, dice.
  {
    static constexpr int RARE[8] = {-1, 4, 5, 1, -1, 3, -1, -1};
    const LargeDrawing wood = DrawResource(0), ore = DrawResource(2);
    std::vector<FramePicture> bonuses;
    for (int type = 0; type < 8; ++type) {
      if (RARE[type] < 0) {
        bonuses.push_back(PlatePair(wood, ore, 48, 32, BONUS_GROUND));
      } else {
        const LargeDrawing d = DrawResource(RARE[type]);
        bonuses.push_back(Plate(&d, 48, 32, BONUS_GROUND, 3));
      }
    }
    const LargeDrawing gold = DrawResource(6), artifact = DrawArtifactPicture(ArtifactWornOn(WEAPON_SLOT)), dice = Draw(Dice);
    for (const LargeDrawing* d : {&gold, &artifact, &dice}) bonuses.push_back(Plate(d, 48, 32, BONUS_GROUND, 3));
    AddPlainSprite(data, "ScnrStar.def", IconPalette(), bonuses, 71, 1);
  }

  // The heroes' specialties, at the hero screen's size and at the trade screen's and the
  // kingdom overview's.
  {
    const std::vector<int> schools = SpellSchools();
    for (const int size : {44, 32}) {
      const int rim = size > 40 ? 2 : 1, margin = size > 40 ? 5 : 3;
      std::vector<FramePicture> specialties;
      for (int hero = 0; hero < NUM_HEROES; ++hero) {
        const HeroSpecialty& s = heroSpecialties[static_cast<size_t>(hero)];
        switch (s.kind) {
          case SPECIALTY_CREATURE: {
            const int id = std::clamp<int>(s.subject, 0, NUM_CREATURES - 1);
            const LargeDrawing figure = DrawFigure(id);
            specialties.push_back(Portrait(&figure, creatureTraits[static_cast<size_t>(id)].town, size, size, size));
            break;
          }
          case SPECIALTY_RESOURCE: {
            const LargeDrawing d = DrawResource(std::clamp<int>(s.subject, 0, 6));
            specialties.push_back(OnPlate(&d, size, size, BONUS_GROUND, GOLD_RIM, rim, margin));
            break;
          }
          case SPECIALTY_SPELL: {
            const int spell = std::clamp<int>(s.subject, 0, NUM_SPELLS - 1);
            const Colour school = SchoolColour(schools[static_cast<size_t>(spell)]);
            const LargeDrawing d = DrawSpellEmblem(spell);
            specialties.push_back(OnPlate(&d, size, size, school, mapart::Mix(school, {255, 255, 255}, 0.4), rim, margin));
            break;
          }
          default: {
            const LargeDrawing d = DrawMotifLarge(std::clamp<int>(s.subject, 0, 27));
            specialties.push_back(OnPlate(&d, size, size, {60, 70, 90}, GOLD_RIM, rim, margin));
            break;
          }
        }
      }
      AddPlainSprite(data, size > 40 ? "un44.def" : "un32.def", IconPalette(), specialties, 71, 1);
    }
  }

  // The option rows' pictures of a random choice (dice; a castle and a helm for a random town
  // and hero), of no hero (a barred circle), and each colour's flag.
  {
    const Colour mystery = {80, 60, 110};
    const LargeDrawing dice = Draw(Dice), none = Draw(NoChoice), town = DrawFortPicture(2);
    data.AddBitmapEntry("hpsrand.pcx", Bitmap(Plate(&dice, 48, 32, mystery, 3)));
    data.AddBitmapEntry("hpsrand0.pcx", Bitmap(Plate(&town, 48, 32, mystery, 3)));
    data.AddBitmapEntry("hpsrand1.pcx", Bitmap(Plate(&helm, 48, 32, mystery, 3)));
    data.AddBitmapEntry("hpsrand6.pcx", Bitmap(Plate(&none, 48, 32, {60, 60, 66}, 3)));
    const char letters[] = "rbygopts";
    for (int colour = 0; colour < 8; ++colour) {
      const LargeDrawing flag = DrawColourFlag(colour);
      data.AddBitmapEntry(std::string("adopflg") + letters[colour] + ".pcx", Bitmap(Plate(&flag, 40, 40, {70, 76, 90}, 3)));
    }
  }

  // The handicap buttons of the option rows: the scales engraved in the colour's own face, faint
  // enough for the handicap's name that a network or hot-seat table writes over them.
  {
    const char letters[] = "rbygopts";
    for (int colour = 0; colour < 8; ++colour) {
      const Colour face = mapart::Mix(PlayerColour(colour), {0, 0, 0}, 0.45);
      std::vector<Colour> inks = SCENARIO_INKS;
      inks[GOLDEN] = mapart::Mix(face, {255, 255, 255}, 0.3);
      inks[STEEL] = mapart::Mix(face, {255, 255, 255}, 0.2);
      AddPictureButton(data, std::string("adopb2") + letters[colour] + ".def", DrawCentred(inks, 5, Scales), 50, 24, face,
                       false);
    }
  }

  // The scenario list's sort buttons: players, size, victory, loss (the name's keeps its word).
  const Colour face = {70, 80, 110};
  AddPictureButton(data, "scbutt1.def", Draw(TwoFigures), 31, 28, face, false);
  AddPictureButton(data, "scbutt2.def", Draw([](Painter& p) { Island(p, 2); }), 32, 28, face, false);
  AddPictureButton(data, "scbutt4.def", swords, 32, 28, face, false);
  AddPictureButton(data, "scbutt5.def", broken, 32, 28, face, false);
  // The size filters show the list's size pictures (the filter of every size keeps its word).
  const char* sizeFilters[4] = {"scsmbut.def", "scmdbut.def", "sclgbut.def", "scxlbut.def"};
  for (int s = 0; s < 4; ++s)
    AddPictureButton(data, sizeFilters[s], Draw([s](Painter& p) { Island(p, s); }), 44, 33, face, false);

  // The difficulty buttons: a gauge of five bars, as many lit as the level is hard, green for
  // the easiest to red for the hardest.
  for (int level = 0; level < 5; ++level) {
    const Colour lit = mapart::Mix(Colour{70, 190, 60}, Colour{220, 40, 30}, level / 4.0);
    const LargeDrawing gauge = DrawCentred({lit, {120, 122, 132}}, 5, [level](Painter& p) {
      for (int bar = 0; bar < 5; ++bar) {
        const double y = 30 - bar * 13, w = 7 + bar * 2;
        p.Shape({{-w, y}, {w, y}, {w, y - 9}, {-w, y - 9}}, bar <= level ? 0 : 1, 0.6);
      }
    });
    AddPictureButton(data, "gspbut" + std::to_string(3 + level) + ".def", gauge, 30, 46, {50, 54, 66}, false);
  }
  // The high scores' two tables: the campaigns (a map with its road) and the standard games.
  const LargeDrawing campaignMap = Draw([](Painter& p) {
    p.Shape({{-20, -26}, {20, -26}, {20, 26}, {-20, 26}}, SAND, 0.6);
    p.Ball(-6, -8, 10, 8, LAND);
    p.Ball(8, 12, 9, 7, LAND);
    for (int k = 0; k < 7; ++k) p.Ball(-14 + k * 4.5, 18 - k * 6 + (k % 2) * 2, 1.6, 1.6, RED_INK);
  });
  AddPictureButton(data, "HiScCam.def", campaignMap, 41, 199, {90, 60, 40}, false);
  AddPictureButton(data, "HiScSta.def", swords, 41, 199, {90, 60, 40}, false);
}

}  // namespace datagen::combatart
