// A hero's bust, facing the viewer: shoulders dressed by the hero's class (plate, robe, leather,
// fur or scales), neck and head with ears, eyes, brows, nose and mouth, hair or a beard, and the
// class's headgear (a hood, a hat, a helm, a wreath...). The class gives the dress and its
// colours; the hero's number picks the skin, hair, eyes, the hair's cut, the beard and the
// proportions of the face, so that no two heroes look alike; women wear no beard.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PortraitArt.h"
#include "world/tables/HeroTraits.h"

namespace datagen::combatart {

namespace {

// The inks of a bust.
enum Ink : int { SKIN, HAIR, CLOTH, TRIM, METAL, IRIS, WHITE, LIPS, HIDE, INKS };

// DrawTorso picks the body's parts by this value, then often looks at the headgear as well to tell
// apart two classes with the same body.
enum Body { ROBE, PLATE, LEATHER, FUR, SCALES };
// The headgear also stands in for the class in DrawTorso and DrawCollar: PLATE with BARE gets the
// tabard, LEATHER with BARE the cloak. Giving a class another hat therefore changes its clothes
// too.
enum Headgear { BARE, HOOD, WREATH, GOGGLES, TALL_HAT, HORNS, HELM, SPIKED_CROWN, CIRCLET, FEATHERS, PELT, BRIMMED_HAT };
// MakeLook gives women LONG, BOB, BRAIDS or BUN and men the rest, with LONG shared by both.
// TOPKNOT is kept for class 12.
enum HairCut { SHORT, CROPPED, SWEPT, BALD, LONG, TOPKNOT, BOB, BRAIDS, BUN };
// LONG_BEARD is in no list of choices; MakeLook puts it in place of another beard for classes 3
// and 5.
enum Beard { NO_BEARD, MOUSTACHE, GOATEE, SHORT_BEARD, FULL_BEARD, LONG_BEARD };

// The dress of a class: the cut of the body and head, and the colours of cloth, trim, metal
// and hide (leather, fur or horn).
struct Outfit {
  Body body;
  Headgear head;
  // These colours also steer the drawing: among the hooded classes, DrawTorso tests the red of
  // trim and cloth to choose a pendant or a skull clasp, so recolouring a row can add or remove an
  // ornament.
  Colour cloth, trim, metal, hide;
};

// By class, in the order of the class letters: two classes per town type.
const Outfit OUTFITS[NUM_HERO_CLASSES] = {
    {PLATE, BARE, {45, 75, 160}, {225, 185, 70}, {150, 156, 170}, {120, 80, 45}},            // warden
    {ROBE, HOOD, {226, 220, 204}, {220, 175, 60}, {230, 190, 80}, {120, 80, 45}},             // chaplain
    {LEATHER, BARE, {60, 108, 50}, {160, 120, 60}, {170, 175, 180}, {128, 86, 50}},           // strider
    {ROBE, WREATH, {120, 96, 62}, {90, 165, 60}, {180, 150, 80}, {110, 80, 50}},              // druid
    {ROBE, GOGGLES, {120, 58, 88}, {90, 190, 175}, {205, 165, 80}, {112, 76, 45}},            // artificer
    {ROBE, TALL_HAT, {55, 62, 170}, {240, 220, 110}, {200, 200, 215}, {100, 80, 60}},         // magus
    {PLATE, HORNS, {70, 24, 24}, {230, 110, 40}, {128, 66, 56}, {215, 198, 165}},              // reaver
    {ROBE, HOOD, {155, 30, 24}, {50, 34, 30}, {215, 160, 60}, {100, 60, 40}},                 // hexer
    {PLATE, HELM, {40, 38, 48}, {205, 198, 180}, {96, 102, 118}, {80, 70, 60}},               // grave knight
    {ROBE, HOOD, {46, 38, 64}, {215, 210, 190}, {140, 140, 150}, {80, 70, 60}},               // bonecaller
    {PLATE, SPIKED_CROWN, {84, 40, 112}, {210, 60, 70}, {100, 84, 126}, {90, 60, 50}},        // overseer
    {ROBE, CIRCLET, {72, 40, 108}, {200, 40, 80}, {228, 190, 80}, {90, 60, 50}},              // shadowcaster
    {FUR, BARE, {112, 76, 46}, {190, 44, 32}, {160, 160, 165}, {138, 106, 70}},               // warlord
    {LEATHER, FEATHERS, {146, 88, 52}, {200, 70, 40}, {170, 170, 175}, {110, 72, 42}},        // shaman
    {SCALES, PELT, {72, 102, 72}, {180, 145, 80}, {108, 142, 100}, {140, 134, 122}},          // beastkeeper
    {ROBE, BRIMMED_HAT, {46, 72, 52}, {150, 96, 170}, {210, 175, 80}, {92, 72, 50}},          // fen witch
};

// MakeLook steps through the seven skins by threes, so the first seven heroes of a class differ
// and the eighth has the skin of the first.
const Colour SKINS[7] = {{240, 202, 172}, {228, 184, 148}, {212, 160, 120}, {190, 144, 100},
                         {166, 116, 80},  {134, 88, 60},   {100, 66, 48}};
const Colour PALE_SKINS[3] = {{216, 212, 204}, {200, 208, 196}, {224, 206, 200}};
// Nine entries and a step of four share no factor, which is what lets eight heroes in a row land
// on eight different colours.
const Colour HAIRS[9] = {{30, 26, 26},    {66, 44, 30},    {112, 74, 44},   {142, 76, 40},  {168, 72, 36},
                         {220, 184, 114}, {186, 172, 142}, {150, 148, 146}, {234, 232, 226}};
const Colour EYES[5] = {{96, 60, 36}, {122, 100, 52}, {70, 112, 182}, {72, 128, 82}, {116, 122, 132}};

// All that the drawing functions know of a hero. MakeLook fills it once and they only read it;
// lengths are in the bust's units, and eyeGap is the distance from the middle of the face to one
// eye.
struct Look {
  Outfit dress;
  bool female;
  bool elfEars, warPaint, glowingEyes;
  Colour skin, hair, eyes;
  HairCut cut;
  Beard beard;
  double headW, headH, jaw;  // half width and height of the head; jaw 0 narrow .. 1 square
  double eyeGap, brow, nose, mouth, smile;
};

// The salt keeps one hero's traits apart. MakeLook uses 1 to 7, so a new trait needs an unused
// number or it would move in step with an old one.
double Unit(int hero, int salt) { return mapart::Noise(hero, salt, 4141); }

Look MakeLook(int hero) {
  // Eight heroes in a row share a class: hero 19 is number 3 of class 2. The class indexes OUTFITS
  // unchecked, and the class numbers tested below refer to its rows, so reordering the rows means
  // changing these tests as well.
  const int cls = hero / 8, i = hero % 8;
  Look L{};
  L.dress = OUTFITS[cls];
  L.female = heroTraits[hero].battleVariant != 0;
  L.elfEars = cls == 2;
  L.warPaint = cls == 12 && i % 2 == 0;
  L.glowingEyes = cls == 7;
  const bool undead = cls == 8 || cls == 9;
  // Hero 19 (class 2, number 3) gets skin (9 + 2) % 7 = 4, hair (12 + 4) % 9 = 7 and eyes (6 + 2)
  // % 5 = 3.
  L.skin = undead ? PALE_SKINS[i % 3] : SKINS[(i * 3 + cls) % 7];
  // Hair colours step through the list so the eight heroes of a class differ.
  L.hair = HAIRS[(i * 4 + cls * 2) % 9];
  L.eyes = EYES[(i * 2 + cls) % 5];
  const double u = Unit(hero, 1), v = Unit(hero, 2), w = Unit(hero, 3);
  if (L.female) {
    // LONG stands in the list twice and so comes up twice as often as each other cut.
    static const HairCut cuts[5] = {LONG, BOB, BRAIDS, BUN, LONG};
    L.cut = cuts[(i + cls) % 5];
    L.beard = NO_BEARD;
    L.headW = 10.4 + 0.7 * u;
    L.headH = 13.9 + 0.6 * v;
    L.jaw = 0.25 * w;
    L.mouth = 2.5 + 0.5 * v;
  } else {
    static const HairCut cuts[6] = {SHORT, CROPPED, SWEPT, BALD, LONG, SHORT};
    L.cut = cls == 12 && i % 3 == 1 ? TOPKNOT : cuts[(i * 5 + cls) % 6];
    // The step of 3 through six entries reaches only two of them, so the men of a class alternate
    // between two styles: class 0 between no beard and a short one, class 5 between a full beard
    // and a goatee, both of which then become long.
    static const Beard beards[6] = {NO_BEARD, FULL_BEARD, MOUSTACHE, SHORT_BEARD, GOATEE, NO_BEARD};
    L.beard = beards[(i * 3 + cls * 5) % 6];
    if ((cls == 3 || cls == 5) && L.beard != NO_BEARD) L.beard = LONG_BEARD;
    L.headW = 11.0 + 0.9 * u;
    L.headH = 14.2 + 0.9 * v;
    // The base of 0.35 keeps men's jaws squarer than women's: with w = 0.5 a man has 0.675 and a
    // woman 0.125.
    L.jaw = 0.35 + 0.65 * w;
    L.mouth = 2.9 + 0.7 * v;
  }
  L.eyeGap = 4.2 + 0.6 * Unit(hero, 4);
  L.brow = Unit(hero, 5);
  L.nose = 0.85 + 0.4 * Unit(hero, 6);
  // May fall below zero, which turns the corners of the mouth down: a draw of 0.5 gives 0.2, a
  // draw of 0.1 gives -0.28.
  L.smile = Unit(hero, 7) * 1.2 - 0.4;
  return L;
}

// The painter's shade for this part, restored when the part is done.
struct Shade {
  // A positive bias lightens and a negative one darkens. The bias is added to the one in force, so
  // nested shades add up and each destructor puts back what it found. It must be a named variable
  // in its own block, since an unnamed one would end before anything is drawn.
  Painter& p;
  double keep;
  Shade(Painter& painter, double bias) : p(painter), keep(painter.bias) { p.bias = keep + bias; }
  ~Shade() { p.bias = keep; }
};

// Points round an ellipse from angle a0 to a1 (radians; 0 right, pi/2 down).
std::vector<Point> Arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps = 24) {
  // Yields steps + 1 points with both ends included. As y grows downward, going from PI to 2 * PI
  // runs from the left over the top to the right.
  std::vector<Point> out;
  for (int k = 0; k <= steps; ++k) {
    double a = a0 + (a1 - a0) * k / steps;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

// A band between an outer and an inner arc over the same angles: a hood's or helm's rim.
void Crescent(Painter& p, Point outer, double orx, double ory, Point inner, double irx, double iry, double spread,
              int ink, double shade) {
  // The spread carries both ends below the centre line, so the band hangs down at the sides. The
  // inner arc is appended backwards, from right to left; in the same direction as the outer one
  // the outline would cross itself.
  std::vector<Point> pts = Arc(outer.first, outer.second, orx, ory, PI - spread, 2 * PI + spread);
  std::vector<Point> in = Arc(inner.first, inner.second, irx, iry, PI - spread, 2 * PI + spread);
  pts.insert(pts.end(), in.rbegin(), in.rend());
  p.Shape(pts, ink, shade);
}

// Head and face placement: the middle of the head.
constexpr double HY = -32;

void DrawTorso(Painter& p, const Look& L) {
  const Outfit& d = L.dress;
  // Chest and shoulders form a base for every class, and the switch lays the class's own parts
  // over it. The origin is the base of the neck, with y growing downward, and loops over s draw
  // the left and right sides as mirror images.
  p.Ball(0, 22, 38, 34, d.body == SCALES ? METAL : CLOTH);
  for (int s : {-1, 1}) p.Ball(s * 21, -4, 14, 8.5, d.body == SCALES ? METAL : CLOTH);
  switch (d.body) {
    case PLATE:
      p.Ball(0, 17, 23, 24, METAL);
      if (L.dress.head == BARE) {  // the warden's tabard with its cross
        p.Shape({{-12, -5}, {12, -5}, {14, 24}, {-14, 24}}, CLOTH, 0.5);
        p.Limb(0, 0, 0, 18, 1.6, 1.6, TRIM);
        p.Limb(-7, 6, 7, 6, 1.6, 1.6, TRIM);
      }
      for (int s : {-1, 1}) {
        // The lower shoulder plate is slightly darker, so the upper one laid over it reads as a
        // separate piece.
        Shade lower(p, -0.08);
        p.Ball(s * 25, 2, 12, 7, METAL);
      }
      for (int s : {-1, 1}) {
        p.Ball(s * 23, -4, 13, 8.5, METAL);
        p.Ball(s * 23, -8, 1.2, 1.2, TRIM);
        if (d.head == HORNS || d.head == SPIKED_CROWN)  // spikes on the pauldrons
          p.Shape({{s * 17.0, -8}, {s * 21.0, -20}, {s * 24.0, -9}}, d.head == HORNS ? HIDE : METAL, 0.55);
      }
      p.Ball(0, -10, 9.5, 4, METAL);
      break;
    case ROBE:
      // A triangle of bare skin makes the open neckline, and the two trim bands cover its slanting
      // edges.
      p.Shape({{-6.5, -11}, {6.5, -11}, {0, -1}}, SKIN, 0.35);
      p.Limb(-7.5, -10, 0, 1, 1.7, 1.5, TRIM);
      p.Limb(7.5, -10, 0, 1, 1.7, 1.5, TRIM);
      // The red of the trim tells the hooded classes apart: 220 and 215 pass and get a pendant,
      // while the hexer's 50 does not.
      if (d.head == HOOD && d.trim.r > 200) p.Ball(0, 8, 2.6, 2.6, METAL);  // a pendant
      if (d.head == GOGGLES) {                                             // the artificer's apron
        p.Shape({{-11, 4}, {11, 4}, {13, 30}, {-13, 30}}, HIDE, 0.5);
        p.Limb(-10, 4, -8, -9, 1.2, 1.2, HIDE);
        p.Limb(10, 4, 8, -9, 1.2, 1.2, HIDE);
      }
      break;
    case LEATHER:
      p.Ball(0, 18, 26, 24, HIDE);
      p.Limb(-19, -5, 15, 24, 1.7, 1.7, CLOTH);
      if (d.head == BARE) {  // the strider's cloak, its hood down round the neck
        p.Ball(0, -8, 15, 6, CLOTH);
        p.Ball(-11, -3, 2.2, 2.2, METAL);
      }
      break;
    case FUR:
      // The chest stays bare under a strap; the fur itself comes after the switch, so that it lies
      // over the strap's upper end.
      p.Ball(0, 18, 25, 24, SKIN);
      p.Limb(-22, -4, 16, 26, 2.0, 2.0, CLOTH);
      break;
    case SCALES:
      // Odd rows shift by half the spacing of 3.6, so that scales sit over the gaps of the row
      // above. The ellipse test keeps them on the chest: in row 0, y = -5 gives ey * ey = 0.77,
      // which leaves room for columns -3 to 3 only.
      for (int row = 0; row < 9; ++row)
        for (int col = -9; col <= 9; ++col) {
          const double x = col * 3.6 + (row % 2) * 1.8, y = -5 + row * 3.2;
          const double ex = x / 36, ey = (y - 24) / 33;
          if (ex * ex + ey * ey < 0.92) p.Ball(x, y, 2.2, 2.0, METAL);
        }
      break;
  }
  if (d.body == FUR)  // a mantle of fur on the shoulders: tufts of uneven size and shade
    for (int k = 0; k < 90; ++k) {
      // The position t runs across the shoulders, and 8 * t * t lowers the tufts away from the
      // neck: t = 0.5 gives x = 18.5 and a highest y of -9. The noise takes the tuft's number and
      // not the hero's, so the mantle does not vary from hero to hero.
      const double t = 2 * mapart::Noise(k, 1, 77) - 1;
      const double x = 37 * t, y = -11 + 8 * t * t + 10 * mapart::Noise(k, 2, 77);
      Shade tuft(p, 0.3 * (mapart::Noise(k, 3, 77) - 0.5));
      p.Limb(x, y, x + 3 * (mapart::Noise(k, 4, 77) - 0.5), y + 3.5, 2.2 + 1.5 * mapart::Noise(k, 5, 77), 0.8, HIDE);
    }
  if (d.head == FEATHERS)  // a necklace of teeth
    for (int k = -4; k <= 4; ++k) {
      // The string sags in a parabola: the middle tooth hangs from y = -1.5 and the outermost, at
      // x = 10.4, from about -4.9.
      const double x = k * 2.6, y = -6 + 4.5 * (1 - (x / 12) * (x / 12));
      p.Limb(x, y, x * 1.05, y + 2.4, 0.9, 0.5, WHITE);
    }
  // The second colour test narrows the pendant's condition to the bonecaller, whose cloth has red
  // 46 against the chaplain's 226.
  if (d.head == HOOD && d.trim.r > 200 && d.cloth.r < 60) p.Ball(0, -3, 2.8, 3, WHITE);  // a skull clasp
}

// Collars that stand behind the head.
void DrawCollar(Painter& p, const Look& L) {
  // Only the shadowcaster and the overseer have a standing collar. It is drawn before the face,
  // which then covers its inner edge.
  if (L.dress.head != CIRCLET && L.dress.head != SPIKED_CROWN) return;
  const int ink = L.dress.head == CIRCLET ? CLOTH : METAL;
  for (int s : {-1, 1}) {
    p.Shape({{s * 7.0, -6}, {s * 19.0, -30}, {s * 15.0, -12}, {s * 13.0, -4}}, ink, 0.4);
    Shade edge(p, 0.1);
    p.Limb(s * 7.5, -6, s * 18.5, -29, 0.9, 0.6, L.dress.head == CIRCLET ? TRIM : METAL);
  }
}

void DrawBackHair(Painter& p, const Look& L) {
  // Only the hair that shows behind the head is drawn here, darker for depth; the cap and front
  // locks follow in DrawHairTop. The short cuts, TOPKNOT and BALD need nothing behind.
  Shade shade(p, -0.12);
  const double w = L.headW, h = L.headH;
  switch (L.cut) {
    case LONG:
      p.Ball(0, HY - 1.5, w + 2.5, h + 2, HAIR);
      for (int s : {-1, 1}) p.Limb(s * (w - 1), HY - 2, s * (w + 2.5), -8, 4.5, 5.5, HAIR);
      break;
    case BOB:
      p.Ball(0, HY + 0.5, w + 2.8, h + 1.2, HAIR);
      break;
    case BRAIDS:
    case BUN:
      p.Ball(0, HY - 1.5, w + 1.5, h + 1, HAIR);
      if (L.cut == BUN) p.Ball(0, HY - h - 1.5, 5, 4.5, HAIR);
      break;
    default:
      break;
  }
}

void DrawHood(Painter& p, const Look& L) {
  const double w = L.headW, h = L.headH;
  // The back half of the hood: a drape on the shoulders, the outer shell, and a much darker inside
  // that leaves 3 units of shell at each side. The face goes on top, and DrawHeadgear closes the
  // hood with its front rim.
  p.Ball(0, -8, 23, 9, CLOTH);
  p.Ball(0, HY - 2, w + 6.5, h + 7, CLOTH);
  Shade inside(p, -0.4);
  p.Ball(0, HY + 0.5, w + 3.5, h + 3.5, CLOTH);
}

void DrawEars(Painter& p, const Look& L) {
  const Headgear g = L.dress.head;
  // These three cover the sides of the head, so ears would stick out through them.
  if (g == HOOD || g == HELM || g == PELT) return;
  for (int s : {-1, 1}) {
    if (L.elfEars) p.Shape({{s * (L.headW - 1), HY - 1}, {s * (L.headW + 5.5), HY - 9}, {s * (L.headW - 0.5), HY + 4}}, SKIN, 0.55);
    // The ear is centred on the edge of the head, so DrawFace must come later to cover its inner
    // half. It also hides the root of an elf's pointed tip.
    p.Ball(s * L.headW, HY + 1, 2.3, 3.6, SKIN);
  }
}

void DrawFace(Painter& p, const Look& L) {
  const double w = L.headW, h = L.headH;
  p.Ball(0, HY, w, h, SKIN);
  // The jaw value widens the lower face only: with w = 11 and jaw 0.5 the half width is 11 * 0.76
  // = 8.36. The ellipse ends at 0.96 * h, so the head gets no longer.
  p.Ball(0, HY + h * 0.5, w * (0.66 + 0.2 * L.jaw), h * 0.46, SKIN);  // jaw and chin
  if (L.warPaint)
    for (int s : {-1, 1}) {
      Shade paint(p, -0.05);
      p.Limb(s * 2.5, HY + 2.6, s * (w - 1.5), HY + 1.6, 0.8, 0.6, TRIM);
    }
  // Eyes: the white, the iris and its pupil, a lid line above.
  const double browY = HY - 3.2 - 0.9 * L.brow;
  // Each part of the eye is laid over the one before: socket, white, iris, pupil, lid and brow.
  // The inner blocks end each shade before the next part begins.
  for (int s : {-1, 1}) {
    const double x = s * L.eyeGap;
    {
      Shade socket(p, -0.1);
      p.Ball(x, HY - 0.4, 3.0, 2.0, SKIN);
    }
    {
      // Glowing eyes have no iris or pupil. Their colour comes from DrawHeroBust, which sets the
      // WHITE ink to orange for such heroes.
      Shade bright(p, L.glowingEyes ? 0.35 : 0.15);
      p.Ball(x, HY, 2.4, 1.3, WHITE);
    }
    if (!L.glowingEyes) {
      p.Ball(x, HY, 1.25, 1.25, IRIS);
      // The pupil has no ink of its own; it is the iris colour darkened.
      Shade pupil(p, -0.6);
      p.Ball(x, HY, 0.6, 0.6, IRIS);
    }
    {
      Shade lid(p, -0.5);
      // Two strokes meet above the middle of the eye to form the arch. Women's lids are thicker at
      // the outer ends of both strokes, like lashes.
      p.Limb(x - 2.5, HY - 0.2, x, HY - 1.35, L.female ? 0.55 : 0.4, 0.45, HAIR);
      p.Limb(x, HY - 1.35, x + 2.5, HY - 0.2, 0.45, L.female ? 0.55 : 0.4, HAIR);
    }
    {
      Shade brow(p, -0.25);
      const double r = L.female ? 0.55 : 0.85;
      p.Limb(s * 1.8, browY + 0.3, s * 4.5, browY - 0.5, r, r, HAIR);
      p.Limb(s * 4.5, browY - 0.5, s * 7.2, browY + 0.4, r, r * 0.7, HAIR);
    }
  }
  // The nose: a ridge, its tip and the shadow of the nostrils.
  const double n = L.nose;
  {
    Shade ridge(p, 0.08);
    p.Limb(0, HY - 0.5, 0, HY + 3.6 * n, 0.7, 1.1 * n, SKIN);
  }
  {
    Shade nostrils(p, -0.3);
    p.Ball(0, HY + 4.9 * n, 1.9 * n, 0.8, SKIN);
  }
  // The tip comes after the nostrils and covers most of them, leaving a thin shadow at its sides
  // and below. The factor n scales the nose in length and width together.
  p.Ball(0, HY + 4.3 * n, 1.6 * n, 1.3 * n, SKIN);
}

void DrawMouth(Painter& p, const Look& L) {
  // The mouth lies 0.64 of the half height below the middle of the head. DrawBeard and
  // DrawMoustache repeat this figure, so all three must change together. A smile of 0.5 raises the
  // corners by 0.3, as up is negative.
  const double y = HY + L.headH * 0.64, m = L.mouth, corner = y - 0.6 * L.smile;
  p.Ball(0, y + 0.9, m * 0.7, L.female ? 1.0 : 0.8, LIPS);
  if (L.female) p.Ball(0, y - 0.4, m * 0.75, 0.7, LIPS);
  // The dark line between the lips is drawn last, over the place where they meet.
  Shade line(p, -0.6);
  p.Limb(-m, corner, 0, y, 0.5, 0.55, LIPS);
  p.Limb(0, y, m, corner, 0.55, 0.5, LIPS);
}

void DrawBeard(Painter& p, const Look& L) {
  const double w = L.headW, h = L.headH, mouthY = HY + h * 0.64;
  switch (L.beard) {
    case FULL_BEARD:
    case SHORT_BEARD: {
      const double drop = L.beard == FULL_BEARD ? 5.5 : 2.5;
      // The outline goes down one cheek, under the chin and up the other, then back along an upper
      // edge 1.8 above the mouth. It therefore covers the mouth, which is why DrawHeroBust draws
      // the mouth afterwards.
      p.Shape({{-w + 0.3, HY + 2.5}, {-w + 1.5, HY + 9}, {-5, HY + h + drop - 1}, {0, HY + h + drop}, {5, HY + h + drop - 1},
               {w - 1.5, HY + 9}, {w - 0.3, HY + 2.5}, {w - 3, HY + 7}, {3.5, mouthY - 1.8}, {-3.5, mouthY - 1.8}, {-w + 3, HY + 7}},
              HAIR, 0.55);
      break;
    }
    case LONG_BEARD:
      // The tip reaches below the base of the neck: with h = 14.5 it lies at y = 1.5, on the
      // chest, so the torso has to be there first.
      p.Shape({{-w + 0.3, HY + 2.5}, {-w + 1, HY + 9}, {-6, HY + h + 10}, {0, HY + h + 19}, {6, HY + h + 10}, {w - 1, HY + 9},
               {w - 0.3, HY + 2.5}, {w - 3, HY + 7}, {3.5, mouthY - 1.8}, {-3.5, mouthY - 1.8}, {-w + 3, HY + 7}},
              HAIR, 0.6);
      break;
    case GOATEE:
      p.Ball(0, mouthY + 4.2, 3.2, 3.6, HAIR);
      break;
    default:
      break;
  }
}

void DrawMoustache(Painter& p, const Look& L) {
  // MOUSTACHE is drawn here alone, as DrawBeard has no case for it; goatees, full and long beards
  // get a moustache as well. It follows DrawMouth so that it overlaps the upper lip.
  if (L.beard == NO_BEARD || L.beard == SHORT_BEARD) return;
  const double y = HY + L.headH * 0.64 - 1.4;
  for (int s : {-1, 1}) p.Limb(s * 0.5, y, s * (L.mouth + 1.6), y + 1.6, 1.2, 0.6, HAIR);
}

void DrawHairTop(Painter& p, const Look& L) {
  const Headgear g = L.dress.head;
  // A helm or pelt covers the whole crown. Under a hood the hair is still drawn, since its front
  // shows in the opening.
  if (g == HELM || g == PELT) return;
  const double w = L.headW, h = L.headH;
  if (L.cut == BALD) {
    for (int s : {-1, 1}) p.Shape({{s * (w + 0.4), HY - 5}, {s * (w + 0.6), HY + 1}, {s * (w - 2), HY - 1}}, HAIR, 0.5);
    return;
  }
  // The cap of hair: the head's outline above a hairline, the hairline by the cut.
  const double out = L.cut == CROPPED || L.cut == TOPKNOT ? 0.4 : 1.0;
  // The arc runs from left to right over the crown, so each hairline below lists its points from
  // right to left to close the outline without crossing it.
  std::vector<Point> pts = Arc(0, HY - 0.3, w + out, h + out, PI + 0.28, 2 * PI - 0.28);
  // CROPPED and TOPKNOT have a hairline 2 units higher in the middle and a thinner cap, so the
  // hair looks close-cut.
  const double temple = HY - 3.5, mid = L.cut == CROPPED || L.cut == TOPKNOT ? HY - 9.5 : HY - 7.5;
  switch (L.cut) {
    case SWEPT:
      // The uneven heights sweep the hair to one side: the line starts high at the right and drops
      // to the left temple.
      pts.insert(pts.end(), {{w - 2.5, temple - 4}, {3, HY - 9}, {-4, HY - 7}, {-w + 2.5, temple}});
      break;
    case BOB:
      pts.insert(pts.end(), {{w - 2, HY - 4.5}, {0, HY - 5.5}, {-w + 2, HY - 4.5}});
      break;
    case LONG:
    case BRAIDS:
    case BUN:
      // The small notch in the middle, 1.5 units above the points beside it, makes a centre
      // parting.
      pts.insert(pts.end(), {{w - 2.5, temple}, {1, mid + 0.5}, {0, mid - 1}, {-1, mid + 0.5}, {-w + 2.5, temple}});
      break;
    default:
      pts.insert(pts.end(), {{w - 2.2, temple}, {4, mid + 0.5}, {0, mid}, {-4, mid + 0.5}, {-w + 2.2, temple}});
      break;
  }
  p.Shape(pts, HAIR, 0.55);
  {
    Shade shine(p, 0.22);
    p.Limb(-w * 0.55, HY - h + 2.2, -w * 0.1, HY - h + 0.9, 0.7, 0.5, HAIR);
  }
  if (L.cut == LONG || L.cut == BRAIDS)
    for (int s : {-1, 1}) {
      if (L.cut == LONG) {
        // These locks fall in front of the ears and cheeks, joining the back hair to the cap, so
        // they need the face beneath them.
        p.Limb(s * (w - 0.6), HY - 5, s * (w + 1.8), HY + 12, 2.0, 2.8, HAIR);
      } else {
        // A braid is six overlapping beads, each 4.2 lower and 0.5 further out than the last; the
        // final one ends near the shoulder at HY + 23.
        for (int k = 0; k < 6; ++k) p.Ball(s * (w + 0.4 + 0.5 * k), HY + 2 + 4.2 * k, 2.0, 2.4, HAIR);
      }
    }
  if (L.cut == BOB)
    for (int s : {-1, 1}) p.Limb(s * (w - 0.3), HY - 6, s * (w + 0.9), HY + 8, 2.2, 2.4, HAIR);
  if (L.cut == TOPKNOT) p.Limb(0, HY - h, -2, HY - h - 10, 2.4, 1.4, HAIR);
}

void DrawHeadgear(Painter& p, const Look& L) {
  const double w = L.headW, h = L.headH;
  switch (L.dress.head) {
    case HOOD:
      // The outer arc has the centre and radii of the shell in DrawHood, so front and back meet;
      // change them together. The opening's centre lies 4 units lower, which makes the rim
      // thickest at the top.
      Crescent(p, {0, HY - 2}, w + 6.5, h + 7, {0, HY + 2}, w + 1.2, h + 1.6, 0.5, CLOTH, 0.55);
      {
        // The trim is a cord of 16 short strokes along the opening, set 0.4 outside its edge so
        // that it hides the seam.
        const std::vector<Point> rim = Arc(0, HY + 2, w + 1.6, h + 2.0, PI - 0.45, 2 * PI + 0.45, 16);
        for (size_t k = 0; k + 1 < rim.size(); ++k)
          p.Limb(rim[k].first, rim[k].second, rim[k + 1].first, rim[k + 1].second, 0.9, 0.9, TRIM);
      }
      break;
    case HELM: {
      // The opening's upper edge is at HY + 7 - 11.5 = HY - 4.5, just above the eyes, and the wide
      // spread brings the sides down as cheek guards.
      Crescent(p, {0, HY - 2.5}, w + 2.4, h + 3.2, {0, HY + 7}, w - 1.6, 11.5, 0.85, METAL, 0.6);
      Shade shine(p, 0.3);
      for (const Point& q : Arc(0, HY - 2.5, w + 0.8, h + 1.8, PI + 0.5, PI + 1.3, 6)) p.Ball(q.first, q.second, 0.8, 0.8, METAL);
      // Crest and nose guard end up 0.1 lighter than the helm, the shine's 0.3 less 0.2. The
      // shine's destructor restores the bias from before both changes.
      p.bias -= 0.2;
      p.Limb(0, HY - h - 5, 0, HY - 6, 1.4, 1.4, METAL);  // the crest
      p.Limb(0, HY - 6, 0, HY + 3.5, 1.3, 1.0, METAL);    // the nose guard
      break;
    }
    case WREATH:
      for (const Point& q : Arc(0, HY - 2.5, w + 0.8, h * 0.75, PI + 0.1, 2 * PI - 0.1, 10)) {
        // Each leaf is turned along the band: the direction from the centre plus a quarter turn.
        // At the top that is -PI/2 + PI/2 = 0, a leaf lying flat, while near the temples the
        // leaves stand almost upright.
        const double turn = std::atan2(q.second - (HY - 2.5), q.first) + PI / 2;
        p.Ball(q.first, q.second, 2.4, 1.3, TRIM, turn);
      }
      break;
    case GOGGLES:
      p.Limb(-w - 0.4, HY - 8.5, w + 0.4, HY - 8.5, 1.3, 1.3, HIDE);
      for (int s : {-1, 1}) {
        p.Ball(s * 4.4, HY - 9, 3.1, 3.1, METAL);
        Shade glass(p, 0.1);
        p.Ball(s * 4.4, HY - 9, 2.1, 2.1, TRIM);
      }
      break;
    case TALL_HAT:
    case BRIMMED_HAT: {
      const bool witch = L.dress.head == BRIMMED_HAT;
      // The magus's tall hat droops to the side; the witch's leans back to a sharp point.
      if (witch)
        p.Shape({{-w + 2, HY - 10}, {-5, HY - 19}, {-11, HY - 23}, {-1, HY - 19.5}, {w - 2, HY - 10}}, CLOTH, 0.45);
      else
        p.Shape({{-w + 0.5, HY - 10}, {-3, HY - 19}, {2, HY - 22.5}, {8, HY - 21}, {w + 5, HY - 15}, {5, HY - 17.5}, {w - 0.5, HY - 10}},
                CLOTH, 0.5);
      // The brim comes after the crown of the hat so that it covers the crown's lower edge; the
      // band then goes over both.
      p.Ball(0, HY - 10, w + (witch ? 12 : 8), witch ? 3.6 : 3.0, CLOTH, witch ? 0.06 : 0);
      p.Limb(-w + (witch ? 1.5 : 0.8), HY - 12, w - (witch ? 1.5 : 0.8), HY - 12, 1.4, 1.4, TRIM);
      if (witch) {
        p.Ball(0, HY - 12, 1.8, 1.8, METAL);
      } else {
        Shade star(p, 0.2);
        p.Shape({{0, HY - 20}, {0.8, HY - 17}, {3.5, HY - 16.2}, {0.8, HY - 15.4}, {0, HY - 12.8}, {-0.8, HY - 15.4},
                 {-3.5, HY - 16.2}, {-0.8, HY - 17}},
                TRIM, 0.7);
      }
      break;
    }
    case HORNS:
      for (int s : {-1, 1}) {
        // The horn is two strokes sharing a point and a radius of 1.3, so the bend has no step:
        // outward first, then inward to a thin tip.
        p.Limb(s * 5, HY - h + 3, s * 10, HY - h - 4, 1.9, 1.3, HIDE);
        p.Limb(s * 10, HY - h - 4, s * 8.5, HY - h - 10, 1.3, 0.4, HIDE);
      }
      break;
    case SPIKED_CROWN: {
      std::vector<Point> crown = {{-w + 0.5, HY - 7}, {-w + 0.2, HY - 12}};
      for (int k = 0; k < 5; ++k) {
        // Five points are spread evenly between the temples: with w = 11 they stand at -9, -4.5,
        // 0, 4.5 and 9. The middle one, k = 2, rises 4 units above the others.
        const double x = -w + 2 + (2 * w - 4) * k / 4.0;
        crown.push_back({x - 1.5, HY - 12});
        crown.push_back({x, HY - (k == 2 ? 22 : 18)});
        crown.push_back({x + 1.5, HY - 12});
      }
      crown.insert(crown.end(), {{w - 0.2, HY - 12}, {w - 0.5, HY - 7}, {0, HY - 8.5}});
      p.Shape(crown, METAL, 0.55);
      p.Ball(0, HY - 9.5, 1.5, 1.5, TRIM);
      break;
    }
    case CIRCLET:
      p.Limb(-w + 0.2, HY - 7, 0, HY - 9, 0.8, 0.8, METAL);
      p.Limb(0, HY - 9, w - 0.2, HY - 7, 0.8, 0.8, METAL);
      {
        Shade gem(p, 0.15);
        p.Ball(0, HY - 9.2, 1.6, 1.9, TRIM);
      }
      break;
    case FEATHERS:
      p.Limb(-w - 0.2, HY - 8, w + 0.2, HY - 8, 1.2, 1.2, TRIM);
      for (int k = 0; k < 3; ++k) {
        // The feathers fan out from the right temple: each one starts 2.2 further out, leans 2
        // more and ends 2 lower.
        const double x = w - 3 + 2.2 * k, lean = 2.5 + 2 * k;
        p.Shape({{x - 1.2, HY - 8}, {x - 1.4 + lean * 0.5, HY - 16}, {x + lean, HY - 24 + k * 2}, {x + 1.5, HY - 14}, {x + 1.2, HY - 8}},
                WHITE, 0.6);
        p.Limb(x + lean * 0.8, HY - 22 + k * 2, x + lean, HY - 24 + k * 2, 1.0, 0.5, TRIM);
      }
      break;
    case PELT: {  // a wolf's head worn as a hood, its muzzle over the brow
      Crescent(p, {0, HY - 1}, w + 2.5, h + 3, {0, HY + 5}, w - 0.5, 11.5, 0.55, HIDE, 0.55);
      for (int s : {-1, 1}) {
        p.Shape({{s * 5, HY - h}, {s * 12, HY - h - 7}, {s * 12, HY - h + 3}}, HIDE, 0.5);
        Shade inner(p, -0.35);
        p.Shape({{s * 7, HY - h}, {s * 11, HY - h - 4.5}, {s * 11, HY - h + 1.5}}, HIDE, 0.5);
      }
      p.Ball(0, HY - h + 2.5, 5.2, 4.2, HIDE);
      // This shade lasts to the end of the case, so the wolf's nose and eyes are both the hide
      // colour made nearly black.
      Shade dark(p, -0.7);
      p.Ball(0, HY - h + 5.2, 1.8, 1.3, HIDE);
      for (int s : {-1, 1}) p.Ball(s * 4.4, HY - h - 0.8, 0.9, 0.8, HIDE);
      break;
    }
    case BARE:
      break;
  }
}

}  // namespace

LargeDrawing DrawHeroBust(int hero) {
  // The look is settled before any drawing, since the inks depend on it as well as the shapes.
  const Look L = MakeLook(hero);
  // The orange affects only the eyes: the one class with glowing eyes wears neither teeth,
  // feathers nor a clasp, the other parts drawn in WHITE.
  Colour white = L.glowingEyes ? Colour{255, 170, 40} : Colour{238, 234, 226};
  Colour lips = mapart::Mix(L.skin, {175, 55, 55}, L.female ? 0.5 : 0.35);
  // The order must match the Ink enum, because the drawing functions pass those values as
  // positions in this list.
  const std::vector<Colour> inks = {L.skin, L.hair, L.dress.cloth, L.dress.trim, L.dress.metal, L.eyes, white, lips, L.dress.hide};
  return DrawLarge(inks, BUST_SCALE, [&L](Painter& p) {
    // Moves the origin to the base of the neck, the point from which all the functions above
    // measure.
    p.tf.x = BUST_X;
    p.tf.y = BUST_Y;
    // The order runs from back to front. Back hair lies behind everything, the hood's shell goes
    // before the ears and face, the beard before the mouth, and the headgear comes last, over the
    // hair.
    DrawBackHair(p, L);
    {
      Shade shadow(p, -0.15);
      // The neck starts behind the chin and ends under the collar, so it precedes both torso and
      // face, which hide its ends.
      p.Limb(0, HY + 8, 0, -4, 5.8, 6.8, SKIN);  // the neck
    }
    DrawTorso(p, L);
    DrawCollar(p, L);
    if (L.dress.head == HOOD) DrawHood(p, L);
    DrawEars(p, L);
    DrawFace(p, L);
    DrawBeard(p, L);
    DrawMouth(p, L);
    DrawMoustache(p, L);
    DrawHairTop(p, L);
    DrawHeadgear(p, L);
  });
}

}  // namespace datagen::combatart
