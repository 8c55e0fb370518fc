// The pieces the battle art writers share (CombatArt*.cpp): palettes of shading ramps, a painter
// that draws lit, rounded shapes (balls, limbs, flat shapes) through a transform onto a sprite
// frame, and the sprite writer for one-group sprites. Private to the generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "MapArtKit.h"
#include "PictureWriter.h"
#include "SpriteWriter.h"

namespace datagen::combatart {

using mapart::Colour;
using Point = std::pair<double, double>;

constexpr uint16_t CLEAR = FramePicture::kTransparent;
constexpr uint16_t SHADOW = FramePicture::Code(4);
constexpr uint16_t OUTLINE = FramePicture::Code(5);         // the selection outline, else clear
constexpr uint16_t OUTLINE_SHADOW = FramePicture::Code(6);  // the selection outline, else shadow
constexpr double PI = mapart::PI;

// Sprite types of the battle art.
constexpr int TYPE_PLAIN = 64, TYPE_CREATURE = 66, TYPE_COMBAT_HERO = 73;

using mapart::Hash;
using mapart::Noise;
// Smooth value noise with a cell of `cell` pixels, 0..1.
double SmoothNoise(double x, double y, double cell, int seed);


// A palette of shading ramps, one per material, in entries 10-255. Entries 96-103 and 112-119
// are kept out of the ramps: they hold the two outline colour cycles (blue and gold) that the
// battlefield turns round, so a creature's own colours never cycle.
class Inks {
 public:
  // `shades` per material, at most as many as fit.
  Inks(const std::vector<Colour>& materials, int shades);
  // The entry of a material at shade 0 (darkest) .. 1 (lightest).
  uint16_t Ink(int material, double shade) const;
  // The same material, its shade scaled by `factor` (for edges); codes stay as they are.
  uint16_t Darker(uint16_t index, double factor) const;
  const mapart::Palette& Palette() const { return rgb_; }

 private:
  mapart::Palette rgb_{};
  std::vector<uint8_t> slots_;
  std::array<int16_t, 256> slotOf_{};
  int shades_ = 1;
  int materials_ = 1;
};

// Where a drawing's local coordinates land in the frame: scaled, squashed sideways (a turning
// figure), turned about the local origin, then moved to (x, y).
struct Transform {
  double x = 0, y = 0;
  double scale = 1, squash = 1;
  double angle = 0;  // radians, clockwise on the screen
  Point Apply(double px, double py) const;
};

// Draws lit shapes onto a frame. Light falls from the upper left and the front.
class Painter {
 public:
  Painter(FramePicture& picture, const Inks& inks) : pic_(picture), inks_(inks) {}

  Transform tf;
  double bias = 0;  // added to every shade: parts behind the body are drawn a little darker

  // An ellipsoid with radii rx, ry turned by `turn` radians.
  void Ball(double x, double y, double rx, double ry, int material, double turn = 0);
  // A tapered tube from (x0, y0) radius r0 to (x1, y1) radius r1.
  void Limb(double x0, double y0, double x1, double y1, double r0, double r1, int material);
  // A flat shape, lighter at its top.
  void Shape(const std::vector<Point>& points, int material, double shade);
  // A ground shadow in frame coordinates, only where nothing is drawn yet.
  void GroundShadow(double cx, double cy, double rx, double ry);
  // Darkens the silhouette's edge and puts the selection outline around it.
  void Finish(bool edge = true, bool ring = true);

  // The right and bottom edge (exclusive) of everything drawn so far; (0, 0) when nothing.
  Point Reach() const { return {right_ + 1.0, bottom_ + 1.0}; }

 private:
  void Touch(int x0, int y0, int x1, int y1);
  // The pixels of a rectangle that lie in the frame, noted as drawn; false when none do.
  bool Box(double left, double top, double right, double bottom, int& x0, int& y0, int& x1, int& y1);
  void Plot(int x, int y, double nx, double ny, double nz, int material);
  FramePicture& pic_;
  const Inks& inks_;
  int left_ = 1 << 20, top_ = 1 << 20, right_ = -1, bottom_ = -1;  // what was drawn
};

// A one-group sprite of the given frames (all in one format), frames named stem_N.
void AddPlainSprite(DataSet& data, const std::string& name, const mapart::Palette& palette,
                    const std::vector<FramePicture>& frames, int type = TYPE_PLAIN, int format = 1);
// The sprite name without ".def", for frame names.
std::string Stem(const std::string& spriteName);

// The art of each part (CombatArt_*.cpp).
void AddBackgrounds(DataSet& data);
// The land of a town type painted as the battlefields are (sky or cave roof, distant scenery,
// textured ground from `horizon` down), for the town view behind the buildings.
IndexedCanvas DrawTownLand(int townType, int width, int height, int horizon);
void AddCreatureSprites(DataSet& data);
void AddMissiles(DataSet& data);
void AddEffectAnimations(DataSet& data);
void AddCombatHeroes(DataSet& data);
void AddBanners(DataSet& data);
void AddSiegeArt(DataSet& data);
// The creature portraits of the army slots and lists, the artifact and the resource pictures
// (IconArt_*.cpp).
void AddCreaturePortraits(DataSet& data);
void AddArtifactPictures(DataSet& data);
void AddResourcePictures(DataSet& data);
// The pictures of primary and secondary skills, morale and luck (IconArt_Skills.cpp).
void AddSkillPictures(DataSet& data);
// A picture of each spell: its emblem on a plate of its school's colour (IconArt_Skills.cpp).
void AddSpellPictures(DataSet& data);

}  // namespace datagen::combatart
