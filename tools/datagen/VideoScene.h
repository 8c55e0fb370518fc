// The drawn clips' common ground: a picture of colours that scenes paint on (with the map art's
// lines, ellipses and polygons), the pieces several scenes share (sky, hills, castle, banner,
// rider, marching soldier, flames, smoke, stars) and the scenes themselves, one kind per family
// of clips. A finished picture goes into the clip through a 6x6x6 colour cube, dithered by
// position. Private to the generator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MapArtKit.h"
#include "SmackerWriter.h"

namespace datagen::clipart {

using mapart::Colour;
using mapart::Mix;
using Point = std::pair<double, double>;
constexpr double TAU = 2 * mapart::PI;

// Scenes paint in units: a picture of `scale` pixels to the unit draws the same scene larger and
// as sharp, every shape rasterised at the picture's own size; `originX` units shift the scene
// right (a scene laid out for a narrower picture, centred in a wider one, sees units Left() to
// Right()). Put, At, width and height are in pixels.
class ClipPicture {
 public:
  ClipPicture(int w, int h, double unit = 1, double shift = 0)
      : width(w), height(h), scale(unit), originX(shift), pixels_(static_cast<size_t>(w) * h, Colour{0, 0, 0}) {}

  Colour& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width + x]; }
  const Colour& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width + x]; }
  void Put(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = c;
  }
  void Rect(double x0, double y0, double x1, double y1, Colour c);
  void Ellipse(double cx, double cy, double rx, double ry, Colour c) {
    mapart::FillEllipse(*this, PixelX(cx), cy * scale, rx * scale, ry * scale, c);
  }
  void Line(double x0, double y0, double x1, double y1, double w, Colour c) {
    mapart::DrawLine(*this, PixelX(x0), y0 * scale, PixelX(x1), y1 * scale, w * scale, c);
  }
  void Polygon(const std::vector<Point>& points, Colour c);
  // Rows y0 to y1 shade from `top` to `bottom`.
  void Gradient(double y0, double y1, Colour top, Colour bottom);
  // A dot of `size` units (at least a pixel) blended `amount` of the way to `c`.
  void Dot(double x, double y, double size, Colour c, double amount);
  double UnitsWide() const { return width / scale; }
  double UnitsHigh() const { return height / scale; }
  double Left() const { return -originX; }
  double Right() const { return UnitsWide() - originX; }
  double PixelX(double x) const { return (x + originX) * scale; }
  // Brightens everything within `radius` of (cx, cy) by up to `amount` of `light`, strongest at
  // the middle.
  void Glow(double cx, double cy, double radius, double amount, Colour light = {90, 50, 10});
  // Blends toward `c` inside the ellipse, `amount` at its middle and nothing at its rim: mist,
  // smoke, dust.
  void Haze(double cx, double cy, double rx, double ry, Colour c, double amount);
  // The whole picture `amount` of the way to `c` (a fade).
  void FadeTo(Colour c, double amount);
  // The picture as indices into the clip's colour cube (see UseCubePalette).
  std::vector<uint8_t> Indices() const;

  int width, height;
  double scale;    // pixels to the unit
  double originX;  // units

 private:
  std::vector<Colour> pixels_;
};

// Entries 16-231 of the clip's palette: the colour cube the pictures are written in.
void UseCubePalette(SmackerClip& clip);

// A clip of `frames` pictures drawn by `draw` (picture, frame), with the cube palette; the
// pictures have `unit` pixels to the unit and their scenes shifted `originX` units right.
SmackerClip RenderClip(int width, int height, int frames, int frameMs,
                       const std::function<void(ClipPicture&, int)>& draw, double unit = 1, double originX = 0);

// ---- Shared pieces (VideoSceneKit.cpp) ----

// A ridge of hills whose top lies about `baseY`, rising and falling by up to `amplitude`, filled
// down to the bottom with `colour` (darker toward its foot). The ridge's height at x.
double RidgeHeight(double x, double baseY, double amplitude, int seed);
void Hills(ClipPicture& p, double baseY, double amplitude, int seed, Colour colour);
// A keep between two towers standing on `groundY`, centred on `x`, `scale` 1 about 40 pixels
// wide; `lit` windows glow. The two tower tops (for banners) come back through `towerTops`.
void Castle(ClipPicture& p, double x, double groundY, double scale, Colour wall, Colour roof, bool lit,
            std::vector<Point>* towerTops = nullptr);
// A banner on a pole from (x, bottomY) up `height`, its cloth `w` x `h` waving with `phase`.
void Banner(ClipPicture& p, double x, double bottomY, double height, double w, double h, Colour cloth, double phase);
// A rider on a horse facing right (or left), hooves on `groundY`; `phase` turns the gallop.
void Rider(ClipPicture& p, double x, double groundY, double scale, Colour coat, Colour horse, double phase,
           bool facingRight = true);
// A soldier with a spear and a shield walking right, feet on `groundY`.
void Marcher(ClipPicture& p, double x, double groundY, double scale, Colour coat, Colour shield, double phase);
// A tongue of fire from (x, baseY) up to `height`, yellow inside orange inside red.
void Flame(ClipPicture& p, double x, double baseY, double height, double width, double sway);
// Puffs of smoke rising from (x, y) and spreading; `t` 0..1 runs once round.
void Smoke(ClipPicture& p, double x, double y, double t, Colour colour, double amount);
// Stars above `horizon`, twinkling with `phase`.
void Stars(ClipPicture& p, int count, double horizon, int seed, double phase);
// A bird far off: two wing strokes, flapping with `phase`.
void Bird(ClipPicture& p, double x, double y, double size, double phase, Colour colour);

// A short tune of `notes` (hertz, 0 a rest) spread over the clip's frames, as one piece of sound
// per frame.
void AddTune(SmackerClip& clip, const std::vector<double>& notes);

// ---- The scenes ----

// The two start-up emblems (VideoScene_Opening.cpp): a crest that forms and shines.
SmackerClip DrawLogoClip(bool second);
// The opening: sunrise over a castle on a hill, riders crossing below.
SmackerClip DrawIntroClip();
// The closing clip that runs until the player leaves: a camp fire under the stars.
SmackerClip DrawCampClip();
// The first-run speed test: a windmill turning over the fields.
SmackerClip DrawWindmillClip();
// Behind the credits: a candle and a quill at work on a parchment.
SmackerClip DrawScribeClip();
// The high scores: a golden cup on its plinth between torches; `loop` the glittering loop.
SmackerClip DrawTrophyClip(bool loop);

// A battle's or a game's end (VideoScene_Outcomes.cpp), by the clip's name, `width` x `height`.
SmackerClip DrawOutcomeClip(const std::string& name, int width = 128, int height = 96);

// The campaign clips (VideoScene_Campaign.cpp), by the clip's name: land, marching armies and
// towers in the mood of the campaign (good, neutral, evil, secret), `width` x `height` pixels.
SmackerClip DrawCampaignClip(const std::string& name, int width = 128, int height = 96);

}  // namespace datagen::clipart
