// The besieged town's works for each town type: stone walls that run down the battlefield with
// battlements on their outer face, the gatehouse with its arch, the drawbridge down, half down,
// raised and broken, the moat and its banks, the back wall, the round arrow towers and the keep
// with the parapets their archers stand behind, and the ruins the catapult leaves. Every piece
// is drawn in screen coordinates and cut out at the corner the battle draws it at
// (combat/SiegeLayout.h), so the pieces meet. Then the two explosions of a wall shot: a burst
// of fire and stone ("SGEXPL.DEF") and a puff of dust ("CSGRCK.DEF").
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "CombatArt.h"
#include "CombatArtKit.h"
#include "PictureWriter.h"
#include "combat/SiegeLayout.h"

namespace datagen::combatart {

namespace {

constexpr int FIELD_H = 556;
constexpr int LIFT = siege::WALL_LIFT;
constexpr int HALF = siege::WALL_HALF_THICKNESS;
constexpr int MOAT_HALF = 20;
// A tower's archer stands this far below its platform's rim, so that his chest shows.
constexpr int PLATFORM_BELOW_FEET = 28;

// Palette: 0 clear, 1 deep shadow; ramps of stone, wood, water, roof, earth.
struct Ramp {
  int first, count;
};
constexpr Ramp STONE{16, 48}, WOOD{64, 24}, WATER{88, 24}, ROOF{112, 24}, EARTH{136, 24}, IRON{160, 12};

struct TownLook {
  Colour stone, roof, water, earth;
};
constexpr TownLook LOOKS[siege::TOWN_TYPES] = {
    {{170, 165, 155}, {60, 90, 190}, {60, 110, 170}, {110, 95, 60}},   // grey stone, blue roofs
    {{185, 175, 140}, {60, 150, 60}, {60, 130, 150}, {100, 110, 60}},  // pale sandstone, green roofs
    {{215, 215, 225}, {150, 90, 190}, {0, 0, 0}, {170, 170, 185}},     // white marble, violet roofs
    {{120, 80, 70}, {190, 40, 30}, {200, 80, 20}, {80, 55, 45}},       // red rock, lava in the ditch
    {{130, 135, 125}, {70, 110, 80}, {60, 90, 70}, {95, 85, 60}},      // mossy grey, green slime
    {{105, 95, 110}, {120, 60, 150}, {50, 60, 100}, {80, 70, 75}},     // dark stone
    {{160, 120, 80}, {200, 120, 40}, {0, 0, 0}, {140, 110, 70}},       // rough clay and timber
    {{140, 145, 110}, {40, 140, 130}, {70, 100, 60}, {90, 95, 55}},    // marsh stone, swamp water
};

Rgb ToRgb(Colour c) { return {mapart::Byte(c.r), mapart::Byte(c.g), mapart::Byte(c.b)}; }

void SetRamp(PaletteColours& p, Ramp r, Colour dark, Colour mid, Colour light) {
  for (int i = 0; i < r.count; ++i) {
    double t = i / double(r.count - 1);
    Colour c = t < 0.5 ? mapart::Mix(dark, mid, t * 2) : mapart::Mix(mid, light, (t - 0.5) * 2);
    p[r.first + i] = ToRgb(c);
  }
}

uint8_t Shade(Ramp r, double v) {
  return static_cast<uint8_t>(r.first + std::clamp(static_cast<int>(v * (r.count - 1) + 0.5), 0, r.count - 1));
}

PaletteColours TownPalette(int t) {
  const TownLook& l = LOOKS[t];
  PaletteColours p{};
  p[1] = {20, 18, 16};
  auto scale = [](Colour c, double f) { return Colour{c.r * f, c.g * f, c.b * f}; };
  SetRamp(p, STONE, scale(l.stone, 0.25), l.stone, mapart::Mix(l.stone, {255, 255, 245}, 0.55));
  SetRamp(p, WOOD, {50, 30, 15}, {130, 85, 45}, {205, 160, 105});
  const Colour water = t == 2 || t == 6 ? Colour{60, 100, 150} : l.water;
  SetRamp(p, WATER, scale(water, 0.35), water, mapart::Mix(water, {230, 240, 255}, 0.5));
  SetRamp(p, ROOF, scale(l.roof, 0.3), l.roof, mapart::Mix(l.roof, {255, 255, 235}, 0.5));
  SetRamp(p, EARTH, scale(l.earth, 0.35), l.earth, mapart::Mix(l.earth, {240, 230, 200}, 0.4));
  SetRamp(p, IRON, {25, 25, 30}, {80, 80, 90}, {170, 170, 180});
  return p;
}

double WallX(double y) { return siege::WallFootX(y); }

// A picture cut out at a piece's corner; pixels are set in screen coordinates.
struct Piece {
  Piece(int x, int y, int w, int h) : x0(x), y0(y), canvas(w, h, 0) {}
  void Put(int x, int y, uint8_t v) {
    if (x >= x0 && y >= y0 && x < x0 + canvas.width && y < y0 + canvas.height) canvas.Put(x - x0, y - y0, v);
  }
  uint8_t At(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + canvas.width || y >= y0 + canvas.height) return 0;
    return canvas.indices[static_cast<size_t>(y - y0) * canvas.width + (x - x0)];
  }
  int x0, y0;
  IndexedCanvas canvas;
};

// Stone in courses of blocks with mortar between them; `light` 0..1 shades it.
uint8_t StoneAt(int x, int y, double light, int seed) {
  const int course = 7, block = 13;
  const int row = (y + 1000) / course;
  const int bx = (x + 1000 + (row % 2) * 6) / block;
  const bool mortar = (y + 1000) % course == 0 || (x + 1000 + (row % 2) * 6) % block == 0;
  double v = light + 0.12 * (mapart::Noise(bx, row, seed) - 0.5) + 0.05 * (mapart::Noise(x, y, seed + 1) - 0.5);
  if (mortar) v -= 0.22;
  return Shade(STONE, std::clamp(v, 0.02, 0.98));
}

// The wall band between screen rows y0 and y1: the walkway in the middle, the outer face with
// its battlements on the left, the inner edge on the right. A damaged wall is cracked and has
// bites taken out of it.
void DrawWall(Piece& p, int y0, int y1, bool damaged, int seed) {
  for (int y = y0; y < y1 && y < FIELD_H; ++y) {
    const double c = WallX(y + LIFT);
    for (int x = static_cast<int>(c) - HALF - 7; x <= static_cast<int>(c) + HALF; ++x) {
      const double d = x - c;  // -HALF outer face .. HALF inner edge
      const bool merlon = ((y + 1000) / 8) % 2 == 0;
      if (d < -HALF && !(merlon && d >= -HALF - 6)) continue;
      double light;
      if (d < -HALF + 8) light = d < -HALF ? 0.62 : 0.38;  // merlons lit on top, the face in shade
      else if (d > HALF - 3) light = 0.3;                    // the inner edge
      else light = 0.6 + 0.15 * (d / HALF);
      uint8_t v = StoneAt(x, y, light, seed);
      if (damaged) {
        const double bite = mapart::Noise(x / 9, y / 9, seed + 5);
        const bool hole = d < -HALF + 10 && bite > 0.72;
        const double crack = std::abs(SmoothNoise(x, y * 0.5, 18, seed + 6) - 0.5);
        if (hole) continue;
        if (crack < 0.025) v = 1;
      }
      p.Put(x, y, v);
    }
  }
}

// A round tower: a cylinder of stone between x-r and x+r from `top` down to `bottom`, with a
// roofless top ring. `ruin` leaves a broken stump.
void DrawTowerBody(Piece& p, double cx, int top, int bottom, double r, bool ruin, int seed) {
  const int stump = ruin ? bottom - static_cast<int>((bottom - top) * 0.45) : top;
  for (int y = top; y < bottom && y < FIELD_H; ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double u = (x - cx) / r;  // -1 .. 1 round the cylinder
      if (std::abs(u) > 1) continue;
      if (ruin) {
        const int edge = stump + static_cast<int>(10 * mapart::Noise(x / 4, 0, seed + 3));
        if (y < edge) continue;
      }
      double light = 0.7 - 0.45 * (u + 1) / 2 + 0.15 * std::sqrt(std::max(0.0, 1 - u * u));
      if (!ruin && y < top + 10) light += 0.1;  // the ring at the top
      p.Put(x, y, StoneAt(static_cast<int>(cx + std::asin(u) * r), y, light, seed));
    }
  if (!ruin) {
    // A slit window and the dark floor of the platform.
    for (int y = top + 26; y < std::min(top + 42, bottom); ++y)
      for (int x = static_cast<int>(cx) - 2; x <= static_cast<int>(cx) + 2; ++x) p.Put(x, y, 1);
  } else {
    for (int k = 0; k < 18; ++k) {  // rubble at the foot
      const double rx = cx + (mapart::Noise(k, 1, seed) - 0.5) * r * 2.4;
      const double ry = bottom - 6 - mapart::Noise(k, 2, seed) * 10;
      for (int y = static_cast<int>(ry) - 3; y <= static_cast<int>(ry) + 3; ++y)
        for (int x = static_cast<int>(rx) - 4; x <= static_cast<int>(rx) + 4; ++x)
          if ((x - rx) * (x - rx) / 16 + (y - ry) * (y - ry) / 9 <= 1) p.Put(x, y, StoneAt(x, y, 0.5, seed + 9));
    }
  }
}

// The parapet in front of a tower's archer: a ring of merlons round the platform.
void DrawParapet(Piece& p, double cx, int y, double r, int seed) {
  for (int yy = y - 14; yy < y + 6; ++yy)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double u = (x - cx) / r;
      if (std::abs(u) > 1) continue;
      const bool gap = yy < y - 6 && ((x + 1000) / 7) % 2 == 1;
      if (gap) continue;
      p.Put(x, yy, StoneAt(x, yy, 0.72 - 0.35 * (u + 1) / 2, seed));
    }
}

// A pointed roof over a tower's ruin-free top, behind its archer.
void DrawRoofPoint(Piece& p, double cx, int top, double r) {
  for (int y = top - 22; y < top; ++y) {
    const double half = (y - (top - 22)) / 22.0 * (r * 0.5);
    for (int x = static_cast<int>(cx + r * 0.4 - half); x <= static_cast<int>(cx + r * 0.4 + half); ++x)
      p.Put(x, y, Shade(ROOF, 0.35 + 0.4 * (cx + r * 0.4 - x + half) / (2 * half + 1)));
  }
}

void Keep(std::vector<SiegePicture>& out, int town, int piece, int slot, const Piece& p) {
  if (siege::PictureName(town, piece, slot)[0]) out.push_back({piece, slot, p.x0, p.y0, p.canvas});
}

Piece MakePiece(int town, int piece, int w, int h) {
  const siege::PieceLayout at = siege::PieceAt(town, piece);
  Piece p(at.x, at.y, w, h);
  p.canvas.palette = TownPalette(town);
  return p;
}

// The planks of the drawbridge between x0 and x1 across rows y0..y1.
void DrawPlanks(Piece& p, int x0, int x1, int y0, int y1, bool broken, int seed) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (broken && mapart::Noise(x / 6, y / 5, seed) > 0.55) continue;
      const bool seam = (x - x0) % 9 == 0;
      const double v = 0.5 + 0.15 * (mapart::Noise(x, y / 3, seed + 1) - 0.5) - (seam ? 0.25 : 0) -
                       (y == y0 || y == y1 - 1 ? 0.2 : 0);
      p.Put(x, y, Shade(WOOD, v));
    }
}

void DrawTownWorks(int t, std::vector<SiegePicture>& out) {
  const int seed = 500 + t * 31;
  const siege::TownTowers& towers = siege::TOWN_TOWERS[t];
  // The wall's pieces: the rows of the screen each one holds.
  struct Span {
    int piece, y0, y1;
  };
  const Span spans[] = {{6, 32, 175}, {7, 175, 200}, {8, 200, 270}, {10, 340, 425}, {11, 425, 455}, {12, 455, FIELD_H}};
  for (const Span& s : spans) {
    const siege::PieceLayout at = siege::PieceAt(t, s.piece);
    const int w = 140, h = FIELD_H - at.y;
    for (int slot = 0; slot < siege::SLOTS; ++slot) {
      if (!siege::PIECES_OF_CASTLE[s.piece].slots[slot]) continue;
      if (slot >= 2 && siege::PIECES_OF_CASTLE[s.piece].slots[slot] == siege::PIECES_OF_CASTLE[s.piece].slots[slot - 1])
        continue;
      Piece p = MakePiece(t, s.piece, w, h);
      DrawWall(p, std::max<int>(s.y0, at.y), s.y1, slot == 1 && siege::PIECES_OF_CASTLE[s.piece].slots[2], seed + s.piece);
      Keep(out, t, s.piece, slot, p);
    }
  }

  // The gatehouse: the wall with two round turrets and the arch of the gate between them; the
  // passage itself is left open, so the raised bridge or the ground shows through.
  {
    Piece p = MakePiece(t, siege::PIECE_GATE, 120, 130);
    DrawWall(p, 270, 340, false, seed + 9);
    const int gx = static_cast<int>(WallX(322));
    for (int y = 294; y < 334; ++y)
      for (int x = gx - HALF - 8; x <= gx + HALF - 4; ++x) {
        // The round head of the arch, dark voussoirs round it, the passage open.
        const double head = 302 - 6 * std::sqrt(std::max(0.0, 1 - std::pow((x - (gx - 4)) / 24.0, 2)));
        if (y >= head + 3 && y < 330) p.canvas.Put(x - p.x0, y - p.y0, 0);
        else if (y >= head && y < 330) p.canvas.Put(x - p.x0, y - p.y0, StoneAt(x, y, 0.2, seed + 12));
      }
    DrawTowerBody(p, WallX(288) - 4, 250, 300, 14, false, seed + 10);
    // The nearer turret starts below the passage and has no roof, so the gate shows.
    DrawTowerBody(p, WallX(356) - 4, 332, 368, 14, false, seed + 11);
    DrawRoofPoint(p, WallX(288) - 4, 250, 14);
    Keep(out, t, siege::PIECE_GATE, 0, p);
  }

  // The drawbridge: broken (slot 0), down (1), half down (2); raised in front of the arch.
  {
    const int x1 = static_cast<int>(WallX(322)) - HALF - 2;
    for (int slot = 0; slot < 3; ++slot) {
      Piece p = MakePiece(t, siege::PIECE_DRAWBRIDGE, 142, 104);
      const int x0 = slot == 2 ? x1 - 32 : x1 - 76;
      DrawPlanks(p, x0, x1, slot == 2 ? 296 : 302, slot == 2 ? 328 : 326, slot == 0, seed + 20);
      if (slot != 0)
        for (int k = 0; k < 2; ++k)  // the chains up to the gatehouse
          for (int i = 0; i < 30; ++i) {
            const double f = i / 29.0;
            p.Put(static_cast<int>(x0 + 4 + (x1 - x0 - 4) * f), static_cast<int>((k ? 324 : 304) - 18 * f * (slot == 2 ? 1.4 : 1)),
                  Shade(IRON, 0.4 + 0.3 * (i % 2)));
          }
      Keep(out, t, siege::PIECE_DRAWBRIDGE, slot, p);
    }
    Piece cover = MakePiece(t, siege::PIECE_DRAWBRIDGE_COVER, 142, 104);
    DrawPlanks(cover, x1 - 2, x1 + 16, 298, 330, false, seed + 21);
    for (int y : {306, 320})
      for (int x = x1 - 2; x < x1 + 16; ++x) cover.Put(x, y, Shade(IRON, 0.5));
    Keep(out, t, siege::PIECE_DRAWBRIDGE_COVER, 1, cover);
  }

  // The moat: water (lava for the inferno) one hex before the wall, two for the fortress; the
  // banks are its stone edges, or a dry ditch's where there is no water.
  {
    const bool twoDitches = t == siege::DOUBLE_MOAT_TOWN;
    Piece moat = MakePiece(t, siege::PIECE_MOAT, 200, FIELD_H - 90);
    Piece bank = MakePiece(t, siege::PIECE_MOAT_BANK, 210, FIELD_H - 80);
    for (int y = 92; y < FIELD_H; ++y) {
      const double c = WallX(y) - 44 - (twoDitches ? 22 : 0);
      const double half = MOAT_HALF + (twoDitches ? 22 : 0);
      for (int x = static_cast<int>(c - half) - 4; x <= static_cast<int>(c + half) + 4; ++x) {
        const double d = std::abs(x - c);
        if (d <= half) {
          const double wave = 0.5 + 0.3 * std::sin(x * 0.3 + y * 0.15 + 3 * SmoothNoise(x, y, 20, seed));
          moat.Put(x, y, Shade(WATER, 0.35 + 0.3 * wave));
        }
        if (d > half - 2 && d <= half + 4) bank.Put(x, y, StoneAt(x, y, x < c ? 0.65 : 0.4, seed + 30));
        else if (t == 6 && d <= half - 2) bank.Put(x, y, Shade(EARTH, 0.25 + 0.1 * mapart::Noise(x, y, seed)));
      }
    }
    if (siege::HasPicture(t, siege::PIECE_MOAT)) Keep(out, t, siege::PIECE_MOAT, 0, moat);
    if (siege::HasPicture(t, siege::PIECE_MOAT_BANK)) Keep(out, t, siege::PIECE_MOAT_BANK, 0, bank);
  }

  // The back wall from the upper tower to the right, short of the hero's place.
  {
    Piece p = MakePiece(t, siege::PIECE_TOP_WALL, 140, 60);
    for (int y = 56; y < 100; ++y)
      for (int x = 600; x < 736; ++x) {
        const bool merlon = ((x + 1000) / 8) % 2 == 0;
        if (y < 62 && !merlon) continue;
        p.Put(x, y, StoneAt(x, y, y < 66 ? 0.7 : 0.5 - 0.002 * (y - 66), seed + 40));
      }
    Keep(out, t, siege::PIECE_TOP_WALL, 0, p);
  }

  // The towers: the body with the dark platform the archer stands in, and the front wall with
  // its battlements that hides him up to the chest; a ruin is a broken stump.
  struct TowerPieces {
    int tower, body, cover, w;
    double r;
  };
  const TowerPieces list[] = {{0, siege::PIECE_KEEP, siege::PIECE_KEEP_COVER, 80, 36},
                              {1, siege::PIECE_LOWER_TOWER, siege::PIECE_LOWER_TOWER_COVER, 110, 26},
                              {2, siege::PIECE_UPPER_TOWER, siege::PIECE_UPPER_TOWER_COVER, 90, 24}};
  for (const TowerPieces& tp : list) {
    const double cx = tp.tower == 0 ? towers.x[0] - 6 : towers.x[tp.tower];
    const int platform = towers.y[tp.tower] - PLATFORM_BELOW_FEET;
    const int bottom = tp.tower == 2 ? towers.y[2] + 40 : std::min(FIELD_H, platform + 220);
    for (int slot = 0; slot < 2; ++slot) {
      const siege::PieceLayout at = siege::PieceAt(t, tp.body);
      Piece p = MakePiece(t, tp.body, tp.w, std::max(1, bottom - at.y));
      DrawTowerBody(p, cx, platform - 12, bottom, tp.r, slot == 0, seed + 50 + tp.tower);
      if (slot == 1)
        for (int y = platform - 8; y <= platform; ++y)
          for (int x = static_cast<int>(cx - tp.r + 4); x <= static_cast<int>(cx + tp.r - 4); ++x)
            if (std::pow((x - cx) / (tp.r - 4), 2) + std::pow((y - platform + 4) / 5.0, 2) <= 1) p.Put(x, y, 1);
      Keep(out, t, tp.body, slot, p);
    }
    const siege::PieceLayout at = siege::PieceAt(t, tp.cover);
    Piece cover = MakePiece(t, tp.cover, tp.w + 20, std::max(1, bottom - at.y));
    DrawParapet(cover, cx, platform, tp.r, seed + 60 + tp.tower);
    DrawTowerBody(cover, cx, platform + 6, bottom, tp.r, false, seed + 50 + tp.tower);
    Keep(out, t, tp.cover, 1, cover);
  }
}

// The explosions: frames of a burst growing and fading, with stones flying out.
void AddExplosion(DataSet& data, const char* name, int frames, bool fire) {
  const Colour main = fire ? Colour{240, 140, 40} : Colour{150, 140, 125};
  const Colour second = fire ? Colour{250, 220, 120} : Colour{185, 175, 160};
  Inks inks({main, second, {90, 80, 70}, {255, 250, 230}}, 24);
  std::vector<FramePicture> pictures;
  for (int f = 0; f < frames; ++f) {
    FramePicture pic(110, 100);
    Painter p(pic, inks);
    p.tf = {55, 55, 1, 1, 0};
    const double t = (f + 1.0) / frames;
    for (int k = 0; k < 10; ++k) {  // the cloud
      const double a = k * 2 * PI / 10 + mapart::Noise(k, 0, 77) * 0.6;
      const double r = (fire ? 28 : 22) * t;
      p.bias = -0.35 * t;
      p.Ball(std::cos(a) * r, std::sin(a) * r * 0.7 - 6 * t, 10 + 8 * t, 8 + 6 * t, k % 2 ? 0 : 1);
    }
    if (fire && t < 0.7) p.Ball(0, 0, 14 * (1 - t) + 4, 12 * (1 - t) + 3, 3);
    for (int k = 0; k < 8; ++k) {  // stones flying out
      const double a = k * 2 * PI / 8 + 0.3;
      const double r = 10 + 40 * t;
      p.bias = 0;
      p.Ball(std::cos(a) * r, std::sin(a) * r * 0.6 - 20 * t * (1 - t) * 4, 2.5, 2.2, 2);
    }
    p.Finish(false, false);
    pictures.push_back(pic);
  }
  AddPlainSprite(data, name, inks.Palette(), pictures);
}

}  // namespace

void AddSiegeArt(DataSet& data) {
  for (int t = 0; t < siege::TOWN_TYPES; ++t)
    for (const SiegePicture& p : DrawSiegeWorks(t))
      data.AddBitmapEntry(siege::PictureName(t, p.piece, p.slot).data(), WritePicture8(p.canvas));
  AddExplosion(data, "SGEXPL.DEF", 8, true);
  AddExplosion(data, "CSGRCK.DEF", 6, false);
}

}  // namespace datagen::combatart

std::vector<SiegePicture> DrawSiegeWorks(int townType) {
  std::vector<SiegePicture> out;
  datagen::combatart::DrawTownWorks(siege::ClampTownType(townType), out);
  return out;
}
