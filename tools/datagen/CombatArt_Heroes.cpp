// The heroes on the battlefield and their banners. "CH00"-"CH07" are eight riders (a knight, a
// ranger, a wizard and a warlock, each as a man and as a woman), drawn with the creatures' rider
// body at the top-left of the field; their five groups are standing, shifting at rest, flinching
// at a loss, raising the weapon at a gain, and casting. "CmFlagL" and "CmFlagR" are the two
// sides' banners, waving, with their cloth in the player-colour entries 224-255 that the battle
// fills with the owner's colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CombatCreatureArt.h"
#include "DisplayPictures.h"

namespace datagen::combatart {

namespace {

// The hero picture is drawn at (-43, -19) for the attacker (mirrored at 693 for the defender);
// its clickable area is frame x 43-100, y 35-146: the rider stands on that area's bottom.
constexpr int HERO_W = 150, HERO_H = 160;
constexpr double HERO_X = 74, HERO_FEET = 146, HERO_SCALE = 1.45;

struct HeroLook {
  uint8_t head, gear;
  uint32_t extras;
  Colour skin, cloth, trim, metal, mount;
};

std::vector<HeroLook> Heroes() {
  const Colour fair{232, 190, 150}, tan{200, 150, 110}, pale{225, 215, 210};
  const Colour steel{175, 182, 196}, gold{228, 186, 70}, dark{80, 70, 80};
  return {
      {H_PLUME, G_SWORD, X_CAPE | X_SHIELD, fair, {50, 80, 170}, {200, 40, 40}, steel, {140, 92, 52}},          // knight
      {H_HELM, G_SWORD, X_CAPE | X_SHIELD | X_LONG_HAIR, fair, {230, 228, 235}, {60, 90, 200}, gold, {232, 228, 220}},
      {H_HOOD, G_SPEAR, X_CAPE, tan, {70, 110, 55}, {140, 90, 40}, steel, {110, 80, 50}},                      // ranger
      {H_EARS, G_SPEAR, X_CAPE | X_LONG_HAIR, fair, {110, 140, 60}, {200, 170, 70}, steel, {170, 130, 80}},
      {H_HAT, G_STAFF, X_CAPE, fair, {100, 60, 160}, {120, 200, 255}, gold, {225, 225, 230}},                  // wizard
      {H_CROWN, G_ORB, X_CAPE | X_LONG_HAIR, fair, {40, 60, 150}, {150, 220, 255}, gold, {90, 90, 100}},
      {H_HORNS, G_STAFF, X_CAPE, pale, {40, 30, 40}, {255, 110, 40}, dark, {60, 45, 45}},                     // warlock
      {H_HOOD, G_SCYTHE, X_CAPE | X_LONG_HAIR, pale, {30, 60, 50}, {120, 255, 150}, dark, {150, 150, 140}},
  };
}

Pose HeroPose(const std::string& key) {
  Pose q;
  if (key == "b1") q.breathe = 0.5;
  if (key == "b2") q.breathe = 1;
  if (key == "h1") q.recoil = 0.5;
  if (key == "h2") q.recoil = 1;
  if (key == "a0") q.strike = 0.5;
  if (key == "u1") {
    q.strike = 1;
    q.aim = -1;
  }
  if (key == "c0") q.shot = 0.5;
  if (key == "c1" || key == "c2") {
    q.shot = key == "c1" ? 1 : 0.8;
    q.aim = -1;
  }
  return q;
}

void AddHero(DataSet& data, int index, const HeroLook& h) {
  Look look;
  look.plan = Plan::Rider;
  look.head = h.head;
  look.gear = h.gear;
  look.extras = h.extras;
  look.colours[M_SKIN] = h.skin;
  look.colours[M_CLOTH] = h.cloth;
  look.colours[M_METAL] = h.metal;
  look.colours[M_TRIM] = h.trim;
  look.colours[M_DARK] = mapart::Mix(h.mount, {30, 25, 25}, 0.7);
  look.colours[M_HIDE] = h.mount;
  std::vector<Colour> materials(std::begin(look.colours), std::end(look.colours));
  Inks inks(materials, 24);
  const std::vector<std::pair<int, std::vector<std::string>>> groups = {
      {0, {"s0"}},
      {1, {"s0", "b1", "b2", "b1", "s0"}},
      {2, {"h1", "h2", "h2", "h1"}},
      {3, {"a0", "u1", "u1", "u1", "a0"}},
      {4, {"c0", "c1", "c1", "c2", "c0"}},
  };
  char stem[16];
  std::snprintf(stem, sizeof stem, "ch%02d", index);
  SpriteDef def;
  def.type = TYPE_COMBAT_HERO;
  def.width = HERO_W;
  def.height = HERO_H;
  def.palette = inks.Palette();
  std::map<std::string, FramePicture> drawn;
  for (const auto& [g, keys] : groups) {
    SpriteGroupDef group{g, {}};
    for (const std::string& key : keys) {
      auto it = drawn.find(key);
      if (it == drawn.end()) {
        FramePicture f(HERO_W, HERO_H);
        Painter p(f, inks);
        p.tf = {HERO_X, HERO_FEET, HERO_SCALE, 1, 0};
        DrawCreature(p, look, HeroPose(key));
        p.GroundShadow(HERO_X, HERO_FEET + 1, 30, 5);
        p.Finish();
        it = drawn.emplace(key, f).first;
      }
      group.frames.push_back({std::string(stem) + "_" + key, it->second, 1});
    }
    def.groups.push_back(std::move(group));
  }
  char name[32];
  std::snprintf(name, sizeof name, "CH%02d.def", index);
  data.AddSpriteEntry(name, WriteSprite(def));
}

// A banner on a pole: cloth in entries 224-255 (32 shades of the owner's colour), a wooden pole
// with a gold knob. `left`: the attacker's, the pole on the left and the cloth flying right.
void AddBanner(DataSet& data, const std::string& name, bool left) {
  constexpr int FW = 34, FH = 62, FRAMES = 8;
  Inks inks({{130, 90, 50}, {230, 190, 70}}, 24);
  PaletteColours players = PlayersPalette();
  mapart::Palette palette = inks.Palette();
  for (int i = 0; i < 32; ++i) mapart::SetEntry(palette, 224 + i, {double(players[i].red), double(players[i].green), double(players[i].blue)});
  std::vector<FramePicture> frames;
  for (int f = 0; f < FRAMES; ++f) {
    FramePicture pic(FW, FH);
    Painter p(pic, inks);
    double pole = left ? 4 : FW - 5;
    p.Limb(pole, 4, pole, FH - 2, 1.4, 1.4, 0);
    p.Ball(pole, 3, 2.4, 2.4, 1);
    // The cloth: 24 x 18 pixels, its waves running away from the pole.
    for (int u = 0; u < 25; ++u)
      for (int v = 0; v < 18; ++v) {
        double phase = (u * 0.42 - f * 2 * PI / FRAMES);
        double wave = 2.2 * std::sin(phase) * u / 24.0;
        double slope = std::cos(phase);
        int x = static_cast<int>(left ? pole + 2 + u : pole - 2 - u);
        int y = static_cast<int>(7 + v + wave + (v > 14 && u > 20 ? 2 : 0));
        bool tail = u > 18 && std::abs(v - 8.5) < (u - 18) * 0.9;  // a swallowtail notch
        if (tail || x < 0 || x >= FW || y < 0 || y >= FH) continue;
        double shade = 0.55 + 0.35 * slope * (left ? 1 : -1) * 0.8 - (v == 0 || v == 17 ? 0.25 : 0);
        pic.At(x, y) = static_cast<uint16_t>(224 + std::clamp(static_cast<int>(shade * 31), 0, 31));
      }
    frames.push_back(pic);
  }
  AddPlainSprite(data, name, palette, frames);
}

}  // namespace

void AddCombatHeroes(DataSet& data) {
  std::vector<HeroLook> heroes = Heroes();
  for (int i = 0; i < static_cast<int>(heroes.size()); ++i) AddHero(data, i, heroes[i]);
}

void AddBanners(DataSet& data) {
  AddBanner(data, "CmFlagL.def", true);
  AddBanner(data, "CmFlagR.def", false);
}

}  // namespace datagen::combatart
