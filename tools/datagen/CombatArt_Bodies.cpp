// The creatures' bodies, drawn by code from rounded, lit shapes: figures that stand on two legs
// (with their heads, weapons, shields, robes, capes, wings and tails), riders, four-legged
// beasts, birds, winged insects, dragons and hydras, serpent-bodied figures, floating spirits,
// the floating eye and the four war machines. Every figure faces right with its feet on the
// transform's origin; the pose moves its limbs.
#include <algorithm>
#include <cmath>

#include "CombatCreatureArt.h"

namespace datagen::combatart {

namespace {

// A direction by its angle from straight down, turning toward the front (pi/2 forward, pi up).
Point Dir(double a) { return {std::sin(a), std::cos(a)}; }
// Adds b to a after scaling b by k, so a unit direction from Dir becomes an offset of any length.
// Y grows downward, so a negative second value means higher up.
Point Add(Point a, Point b, double k = 1) { return {a.first + b.first * k, a.second + b.second * k}; }

// The angle a blow or a shot takes toward its aim.
double AimAngle(int aim) { return aim < 0 ? 2.15 : aim > 0 ? 1.05 : 1.6; }

// The pole weapons that stab instead of swinging. DrawUpper uses this to hold them almost upright
// at rest and to line the weapon up with the arm in a blow.
bool Thrusts(int gear) { return gear == G_SPEAR || gear == G_HALBERD || gear == G_TRIDENT; }

// One walk cycle is q.walk running from 0 to 1, and an offset of 0.5 gives the opposite leg, since
// the sine changes sign. A standing figure gets 0.
double Swing(const Pose& q, double offset = 0) { return q.moving ? std::sin(2 * PI * (q.walk + offset)) : 0; }
// The cosine is the rate of change of Swing's sine, so with the negative half cut off a foot is in
// the air while it travels forward and on the ground while it travels back.
double Lift(const Pose& q, double offset = 0) {
  return q.moving ? std::max(0.0, std::cos(2 * PI * (q.walk + offset))) : 0;
}

// ---- Heads ----

void Eye(Painter& p, double x, double y, double r = 0.9) {
  // The eye sets its own bias instead of shifting the current one, so it comes out equally dark on
  // a shaded far limb and on a brightened part. The caller's value is put back afterwards.
  double keep = p.bias;
  p.bias = -0.6;
  p.Ball(x, y, r, r, M_DARK);
  p.bias = keep;
}

// Draws the head centred on (x, y), with sizes given as multiples of r so that one recipe fits
// each body. Later shapes cover earlier ones, which makes the order of calls part of the drawing.
// Several cases change the bias, and the last line of the function restores it for them.
void DrawHead(Painter& p, const Look& L, double x, double y, double r) {
  const double keep = p.bias;
  switch (L.head) {
    case H_SKULL:
      p.Ball(x, y, r, r * 1.05, M_SKIN);
      p.Ball(x + r * 0.35, y + r * 0.55, r * 0.6, r * 0.35, M_SKIN);
      Eye(p, x + r * 0.45, y - r * 0.05, r * 0.28);
      break;
    case H_BULL:
      p.Ball(x, y, r * 1.1, r, M_SKIN);
      p.Ball(x + r * 0.9, y + r * 0.35, r * 0.7, r * 0.55, M_SKIN);
      p.Limb(x - r * 0.2, y - r * 0.7, x - r * 0.9, y - r * 1.7, r * 0.35, r * 0.12, M_TRIM);
      p.Limb(x + r * 0.3, y - r * 0.8, x + r * 0.8, y - r * 1.8, r * 0.35, r * 0.12, M_TRIM);
      Eye(p, x + r * 0.5, y - r * 0.2);
      break;
    case H_LIZARD:
    case H_DOG: {
      // A head with a long snout and a crest (the lizard's) or a pointed ear (the dog's).
      const bool lizard = L.head == H_LIZARD;
      p.Ball(x, y, r, r * (lizard ? 0.85 : 0.9), M_SKIN);
      p.Ball(x + r * 0.95, y + r * (lizard ? 0.25 : 0.3), r * (lizard ? 0.9 : 0.8), r * 0.45, M_SKIN);
      if (lizard) p.Shape({{x - r * 0.8, y - r * 0.5}, {x - r * 0.2, y - r * 1.5}, {x + r * 0.3, y - r * 0.7}}, M_TRIM, 0.55);
      else p.Shape({{x - r * 0.6, y - r * 0.4}, {x - r * 0.4, y - r * 1.7}, {x + r * 0.1, y - r * 0.6}}, M_SKIN, 0.45);
      Eye(p, x + r * (lizard ? 0.4 : 0.45), y - r * 0.25);
      break;
    }
    case H_BEAK:
      p.Ball(x, y, r, r * 0.9, M_TRIM);
      p.Shape({{x + r * 0.6, y - r * 0.4}, {x + r * 1.9, y + r * 0.25}, {x + r * 0.6, y + r * 0.5}}, M_METAL, 0.6);
      Eye(p, x + r * 0.35, y - r * 0.3);
      break;
    case H_BLOCK:
      p.Shape({{x - r, y - r}, {x + r, y - r * 1.1}, {x + r * 1.1, y + r}, {x - r * 0.9, y + r * 0.9}}, M_SKIN, 0.55);
      // This face gets a bright inlay in the trim colour instead of the dark dot from Eye, hence
      // the raised bias.
      p.bias = 0.5;
      p.Ball(x + r * 0.55, y - r * 0.1, r * 0.25, r * 0.18, M_TRIM);
      break;
    case H_BARK:
      p.Ball(x, y, r, r * 1.2, M_SKIN);
      p.Ball(x - r * 0.3, y - r * 1.3, r * 1.3, r * 0.8, M_CLOTH);
      p.Ball(x + r * 0.7, y - r * 1.0, r * 0.8, r * 0.6, M_CLOTH);
      Eye(p, x + r * 0.55, y - r * 0.1, r * 0.2);
      break;
    case H_EYE:
      p.Ball(x, y, r, r, M_SKIN);
      // The iris is lit independently of the layer the head is on. Eye then saves and restores
      // this 0.35, and the function's end brings back the caller's bias.
      p.bias = 0.35;
      p.Ball(x + r * 0.45, y - r * 0.15, r * 0.42, r * 0.42, M_TRIM);
      Eye(p, x + r * 0.62, y - r * 0.15, r * 0.2);
      break;
    case H_FLAME:
      p.bias = 0.25;
      // Four tongues step forward by half a radius, their tips alternating between 1.8 and 2.1
      // radii above the centre. They are drawn before the head ball, which hides their lower ends.
      for (int k = 0; k < 4; ++k)
        p.Shape({{x - r * 0.9 + k * r * 0.5, y - r * 0.3}, {x - r * 1.2 + k * r * 0.45, y - r * (1.8 + 0.3 * (k % 2))},
                 {x - r * 0.3 + k * r * 0.5, y - r * 0.5}},
                M_TRIM, 0.7);
      p.bias = keep;
      p.Ball(x, y, r, r, M_SKIN);
      Eye(p, x + r * 0.5, y - r * 0.2);
      break;
    default: {
      // The hair falling down the back must come before the head ball, so that the skull overlaps
      // its root.
      if (L.Has(X_LONG_HAIR)) {
        p.bias = keep - 0.1;
        p.Limb(x - r * 0.5, y - r * 0.2, x - r * 1.1, y + r * 2.0, r * 0.85, r * 0.5, M_DARK);
        p.bias = keep;
      }
      p.Ball(x, y, r, r, M_SKIN);
      if (L.head == H_EARS) {
        p.Shape({{x - r * 0.4, y - r * 0.2}, {x - r * 1.9, y - r * 0.9}, {x - r * 0.3, y + r * 0.3}}, M_SKIN, 0.5);
      }
      // Heads that show hair get a dark cap set back from the face. The bearded head is in the
      // list too, but its helmet is drawn later over the same place.
      if (L.head == H_BARE || L.head == H_CROWN || L.head == H_HALO || L.head == H_BEARD || L.head == H_EARS) {
        p.bias = keep - 0.1;
        p.Ball(x - r * 0.4, y - r * 0.55, r * 0.72, r * 0.5, M_DARK, -0.3);  // hair
        p.bias = keep;
      }
      Eye(p, x + r * 0.5, y - r * 0.15);
      if (L.head == H_BEARD) p.Ball(x + r * 0.35, y + r * 0.75, r * 0.75, r * 0.75, M_TRIM);
      // The bearded head shares the helmet and nose guard with the two helmeted ones, so a change
      // here alters three kinds of head.
      if (L.head == H_HELM || L.head == H_PLUME || L.head == H_BEARD) {
        p.Ball(x - r * 0.1, y - r * 0.35, r * 1.1, r * 0.8, M_METAL);
        p.Limb(x + r * 0.7, y - r * 0.5, x + r * 0.75, y + r * 0.3, r * 0.18, r * 0.15, M_METAL);
      }
      if (L.head == H_PLUME) {
        p.Limb(x - r * 0.1, y - r * 1.0, x - r * 1.4, y - r * 1.9, r * 0.45, r * 0.25, M_TRIM);
        p.Limb(x - r * 1.4, y - r * 1.9, x - r * 2.2, y - r * 1.2, r * 0.25, r * 0.1, M_TRIM);
      }
      // The hood's cloth ball covers the face and the eye drawn above, so a smaller patch of skin
      // and a second eye are laid over it.
      if (L.head == H_HOOD) {
        p.Ball(x - r * 0.35, y - r * 0.2, r * 1.1, r * 1.15, M_CLOTH);
        p.Ball(x + r * 0.45, y + r * 0.05, r * 0.55, r * 0.65, M_SKIN);
        Eye(p, x + r * 0.65, y - r * 0.1);
      }
      if (L.head == H_HAT) {
        p.Ball(x, y - r * 0.7, r * 1.5, r * 0.35, M_CLOTH);
        p.Shape({{x - r * 0.9, y - r * 0.8}, {x - r * 0.6, y - r * 3.0}, {x + r * 0.9, y - r * 0.8}}, M_CLOTH, 0.5);
        p.Ball(x - r * 0.6, y - r * 3.0, r * 0.3, r * 0.3, M_TRIM);
      }
      if (L.head == H_CROWN) {
        // The crown is one zigzag outline with three points, the middle one tallest at 1.7 radii.
        // It is drawn over the hair and slightly brighter.
        p.bias = keep + 0.15;
        p.Shape({{x - r * 0.9, y - r * 0.5}, {x - r * 0.9, y - r * 1.5}, {x - r * 0.45, y - r * 1.0}, {x, y - r * 1.7},
                 {x + r * 0.45, y - r * 1.0}, {x + r * 0.9, y - r * 1.5}, {x + r * 0.9, y - r * 0.5}},
                M_METAL, 0.7);
      }
      if (L.head == H_HALO) {
        // The ring is made of two flat ellipses: a bright one, then a smaller and darker one
        // inside it that reads as the hole. Swapping them would leave a solid disc.
        p.bias = keep + 0.4;
        p.Ball(x - r * 0.2, y - r * 1.6, r * 1.0, r * 0.3, M_METAL);
        p.bias = keep - 0.3;
        p.Ball(x - r * 0.2, y - r * 1.62, r * 0.65, r * 0.14, M_METAL);
      }
      if (L.head == H_HORNS) {
        p.Limb(x - r * 0.3, y - r * 0.7, x - r * 1.0, y - r * 1.9, r * 0.32, r * 0.1, M_TRIM);
        p.Limb(x + r * 0.4, y - r * 0.75, x + r * 0.5, y - r * 2.0, r * 0.32, r * 0.1, M_TRIM);
      }
      if (L.head == H_SNAKES) {
        for (int k = 0; k < 5; ++k) {
          // The five angles run from 2.2 to 4.0 in steps of 0.45. Straight up is about 3.14, so
          // the snakes fan from the front of the crown over to the back.
          double a = 2.2 + k * 0.45;
          Point tip = Add({x - r * 0.2, y - r * 0.3}, Dir(a), r * 1.9);
          p.Limb(x - r * 0.2, y - r * 0.3, tip.first, tip.second, r * 0.3, r * 0.18, M_TRIM);
        }
      }
      break;
    }
  }
  p.bias = keep;
}

// ---- Weapons ----

void DrawWeapon(Painter& p, const Look& L, int gear, Point h, double psi, double glow) {
  // With psi at pi the weapon points up, d is (0, -1) and n is (-1, 0), so a negative `across`
  // lies toward the front. That is why the axe, halberd and scythe blades use negative values:
  // they face the enemy when the weapon is upright.
  Point d = Dir(psi), n = {d.second, -d.first};  // along and across the weapon
  // Turns weapon coordinates into figure coordinates, with the hand at (0, 0). Negative `along`
  // values are the part of the grip or shaft behind the hand.
  auto at = [&](double along, double across) { return Add(Add(h, d, along), n, across); };
  auto limb = [&](double a0, double a1, double r0, double r1, int m) {
    Point s = at(a0, 0), e = at(a1, 0);
    p.Limb(s.first, s.second, e.first, e.second, r0, r1, m);
  };
  switch (gear) {
    case G_SWORD:
      limb(-3, 1, 0.9, 0.9, M_DARK);
      p.Limb(at(1, -3).first, at(1, -3).second, at(1, 3).first, at(1, 3).second, 0.8, 0.8, M_TRIM);
      limb(1, 18, 1.5, 0.6, M_METAL);
      break;
    case G_AXE:
      limb(-4, 15, 0.9, 0.9, M_DARK);
      p.Shape({at(9, 0), at(8, -6), at(16, -7), at(15, 0)}, M_METAL, 0.6);
      break;
    case G_CLUB:
      limb(-3, 15, 1.3, 3.6, M_HIDE);
      break;
    case G_HAMMER:
      limb(-4, 14, 0.9, 0.9, M_DARK);
      p.Ball(at(14, 0).first, at(14, 0).second, 4.5, 2.6, M_METAL, psi);
      break;
    case G_SPEAR:
    case G_HALBERD:
    case G_TRIDENT:
      // The shaft runs 12 behind the hand and 20 ahead of it; the heads below start at or before
      // 20 so that they overlap its end without a gap.
      limb(-12, 20, 0.8, 0.8, M_DARK);
      if (gear == G_SPEAR) p.Shape({at(19, -1.8), at(27, 0), at(19, 1.8)}, M_METAL, 0.65);
      if (gear == G_HALBERD) {
        p.Shape({at(19, -1.5), at(28, 0), at(19, 1.5)}, M_METAL, 0.65);
        p.Shape({at(13, 0), at(12, -6), at(19, -6), at(18, 0)}, M_METAL, 0.55);
      }
      if (gear == G_TRIDENT)
        for (double c : {-3.0, 0.0, 3.0}) {
          limb(19, 20, 0.7, 0.7, M_METAL);
          // The prongs stand at -3, 0 and 3 across the shaft; the crossbar drawn after the loop
          // joins their feet at 19.
          p.Limb(at(19, c).first, at(19, c).second, at(26, c).first, at(26, c).second, 0.7, 0.3, M_METAL);
        }
      if (gear == G_TRIDENT) p.Limb(at(19, -3).first, at(19, -3).second, at(19, 3).first, at(19, 3).second, 0.7, 0.7, M_METAL);
      break;
    case G_SCYTHE:
      limb(-8, 22, 0.8, 0.8, M_DARK);
      p.Shape({at(22, 0), at(20, -3), at(13, -12), at(19, -2)}, M_METAL, 0.65);
      break;
    case G_FLAIL: {
      limb(-3, 7, 1.0, 1.0, M_DARK);
      // The ball hangs 9 from the end of the shaft, turned 1.2 radians back toward the ground. In
      // the resting grip psi is 2.5, so the chain points at 1.3, a little below straight ahead.
      Point b = Add(at(7, 0), Dir(psi - 1.2), 9);
      Point a = at(7, 0);
      // Three links at one, two and three quarters of the way; the ends are left out because the
      // shaft and the ball cover them.
      for (int k = 1; k < 4; ++k) p.Ball(a.first + (b.first - a.first) * k / 4, a.second + (b.second - a.second) * k / 4, 0.7, 0.7, M_METAL);
      p.Ball(b.first, b.second, 3, 3, M_METAL);
      break;
    }
    case G_STAFF: {
      limb(-10, 20, 0.9, 0.9, M_DARK);
      double keep = p.bias;
      // Glow runs with the shot, so the staff's head swells from radius 2.4 toward 4.4 and
      // brightens as the cast goes on. The bias is put back so that the hand drawn next is not lit
      // as well.
      p.bias = keep + 0.2 + 0.4 * glow;
      p.Ball(at(21, 0).first, at(21, 0).second, 2.4 + 2 * glow, 2.4 + 2 * glow, M_TRIM);
      p.bias = keep;
      break;
    }
    case G_ORB: {
      double keep = p.bias;
      p.bias = keep + 0.3 + 0.4 * glow;
      p.Ball(at(2.5, 0).first, at(2.5, 0).second, 2.8 + 2.5 * glow, 2.8 + 2.5 * glow, M_TRIM);
      p.bias = keep;
      break;
    }
    case G_THROW:
      // A figure with the single-eyed head throws a rounded lump; other throwers use a small axe.
      if (L.head == H_EYE)
        p.Ball(at(2, 0).first, at(2, 0).second, 5, 4.5, M_HIDE);
      else {
        limb(-2, 7, 0.8, 0.8, M_DARK);
        p.Shape({at(4, 0), at(3, -4), at(8, -5), at(8, 0)}, M_METAL, 0.6);
      }
      break;
    default:
      break;
  }
}

// A bow held in hand h toward angle a; the string drawn back to `pull` when drawn.
void DrawBow(Painter& p, Point h, double a, bool drawn, Point pull) {
  // The tips sit 11 to either side and 2 behind the hand, while the grip is 2.5 ahead of it, and
  // that difference gives the bow its curve.
  Point d = Dir(a), n = {d.second, -d.first};
  Point top = Add(Add(h, n, 11), d, -2), bottom = Add(Add(h, n, -11), d, -2);
  Point grip = Add(h, d, 2.5);
  p.Limb(top.first, top.second, grip.first, grip.second, 0.7, 1.2, M_HIDE);
  p.Limb(grip.first, grip.second, bottom.first, bottom.second, 1.2, 0.7, M_HIDE);
  // At rest the middle of the string is on the straight line between the tips, since all three
  // points are 2 behind the hand. When drawn, it bends to the pulling hand.
  Point mid = drawn ? pull : Add(h, d, -2);
  p.Limb(top.first, top.second, mid.first, mid.second, 0.3, 0.3, M_TRIM);
  p.Limb(mid.first, mid.second, bottom.first, bottom.second, 0.3, 0.3, M_TRIM);
  // The arrow starts at the string and runs 14 along the aim, so it appears just while the bow is
  // drawn.
  if (drawn) p.Limb(mid.first, mid.second, Add(mid, d, 14).first, Add(mid, d, 14).second, 0.4, 0.4, M_METAL);
}

// ---- Wings and tails ----

void DrawWings(Painter& p, const Look& L, const Pose& q, Point root, double span) {
  // The wings' rise above the level (radians): beating while moving, half raised at rest.
  double rise = q.moving ? 0.35 + 0.95 * std::sin(2 * PI * q.walk) : 0.75 + 0.08 * q.breathe;
  // These three tests run in rising priority: a fall overrides a recoil, which overrides a guard,
  // and each of them overrides the beat. During a fall the wings sink from 0.75 to -0.25, which is
  // below the level.
  if (q.guard > 0) rise = 0.2;
  if (q.recoil > 0) rise = 1.1;
  if (q.fall > 0) rise = 0.75 - 1.0 * q.fall;
  double keep = p.bias;
  // Feathers choose the material, the number of notches and the bones. The bat-wing trait is not
  // read here: whatever lacks feathers gets a membrane, so callers must decide whether there are
  // wings at all.
  const bool feathers = L.Has(X_FEATHERS);
  const int material = feathers ? M_TRIM : M_CLOTH;
  for (int side = 0; side < 2; ++side) {
    // The far wing a little higher and darker, behind the near one.
    p.bias = keep + (side == 0 ? -0.22 : 0);
    double e = rise + (side == 0 ? 0.18 : 0);
    Point r = Add(root, {side == 0 ? 2 : 0, 0});
    // Wings reach back and up from the root. For span 44 and a rise of 0.75, the tip is about 37
    // behind and 25 above it. The fixed quarter span keeps the wing from folding to a line when it
    // points almost straight up.
    Point tip = Add(r, {-span * 0.8 * std::cos(e) - span * 0.25, -span * 0.85 * std::sin(e)});
    // The elbow is a little under halfway to the tip and pushed up by a tenth of the span, so the
    // leading edge bends instead of running straight.
    Point elbow = Add(r, {(tip.first - r.first) * 0.45 + span * 0.05, (tip.second - r.second) * 0.45 - span * 0.1});
    // The trailing edge hangs behind and below the leading edge.
    Point chord = {-std::sin(e) * 0.35, std::cos(e)};
    // Scaled to length 1 so that the depths below are true distances. The sine and cosine of one
    // angle cannot both be zero, so the division is sound.
    double c = std::hypot(chord.first, chord.second);
    chord = {chord.first / c, chord.second / c};
    std::vector<Point> outline = {r, elbow, tip};
    const int notches = feathers ? 5 : 4;
    // The outline has gone root, elbow, tip; this loop comes back from the tip to the root along
    // the trailing edge. Counting down matters, because the other direction would make the polygon
    // cross itself.
    for (int k = notches; k >= 0; --k) {
      double t = k / double(notches);
      // Finds the point a share t along the bent leading edge: the first half of t covers root to
      // elbow and the second half elbow to tip.
      Point lead = t < 0.5 ? Add(r, {(elbow.first - r.first) * t * 2, (elbow.second - r.second) * t * 2})
                           : Add(elbow, {(tip.first - elbow.first) * (t - 0.5) * 2, (tip.second - elbow.second) * (t - 0.5) * 2});
      // The wing is deepest at the root and narrows toward the tip: with span 44 the depth goes
      // from about 18.5 at t = 0 to 5.3 at t = 1.
      double depth = span * (0.42 - 0.3 * t * t);
      outline.push_back(Add(lead, chord, depth));
      if (k > 0) {
        double tn = (k - 0.5) / notches;
        Point leadN = tn < 0.5 ? Add(r, {(elbow.first - r.first) * tn * 2, (elbow.second - r.second) * tn * 2})
                               : Add(elbow, {(tip.first - elbow.first) * (tn - 0.5) * 2, (tip.second - elbow.second) * (tn - 0.5) * 2});
        // A shallower point between two deep ones scallops the edge. The membrane is cut back to
        // 0.62 of the depth, while feathers keep 0.82 and look fuller.
        outline.push_back(Add(leadN, chord, depth * (feathers ? 0.82 : 0.62)));
      }
    }
    p.Shape(outline, material, feathers ? 0.7 : 0.45);
    // Bones along the leading edge; feather lines across.
    p.Limb(r.first, r.second, elbow.first, elbow.second, span * 0.06, span * 0.045, feathers ? material : M_DARK);
    p.Limb(elbow.first, elbow.second, tip.first, tip.second, span * 0.045, span * 0.02, feathers ? material : M_DARK);
    if (!feathers)
      for (int k = 1; k <= 3; ++k) {
        // The three fingers start at the elbow and end below the quarter points of the outer wing,
        // with lengths of 0.32, 0.24 and 0.16 of the span, following the narrowing membrane.
        Point a = Add(elbow, {(tip.first - elbow.first) * k / 4.0, (tip.second - elbow.second) * k / 4.0});
        Point b = Add(a, chord, span * (0.4 - 0.08 * k));
        p.Limb(elbow.first, elbow.second, b.first, b.second, span * 0.02, span * 0.012, M_DARK);
      }
  }
  p.bias = keep;
}

// Chains six limbs backward from the root, each starting at the end and with the radius of the one
// before, so the taper shows no steps. The last radius is 0.28 of r. Sway is a phase in radians,
// so callers can feed it the walk cycle.
void DrawTail(Painter& p, const Look& L, Point root, double length, double r, double sway) {
  Point prev = root;
  for (int k = 1; k <= 6; ++k) {
    double t = k / 6.0;
    // With length 16 and no sway, the middle of the tail is about 3 above the root and its end
    // about 3 below it.
    Point next = {root.first - length * t, root.second - length * 0.35 * std::sin(t * PI * 0.9 + sway) + length * 0.3 * t};
    p.Limb(prev.first, prev.second, next.first, next.second, r * (1 - 0.12 * (k - 1)), r * (1 - 0.12 * k), M_SKIN);
    prev = next;
  }
  // The sting sits on the last point the loop reached, so it follows the sway.
  if (L.Has(X_STINGER)) p.Shape({prev, Add(prev, {-r * 1.5, -r * 3}), Add(prev, {r * 1.2, -r * 1.2})}, M_TRIM, 0.6);
}

// ---- The upper body: torso, arms, head, weapon and shield from the hips up ----

struct UpperBody {
  // The hip is in the figure's own coordinates, where the ground is y = 0 and heights are
  // negative.
  Point hip;
  double torso = 18;  // hip to shoulder
  double lean = 0;    // forward tilt (radians)
  // Scales widths and limb thickness, not the torso's length.
  double girth = 1;
  double headR = 6;
  // Set for the walking humanoid alone; riders, half-beasts, serpents and spirits clear it, so
  // their arms stay steady while the body moves.
  bool legs = true;   // walking legs swing the arms
};

// Works out the arm angles first and draws afterwards, from back to front: back arm, torso, head,
// shield, front arm, weapon, front hand. The angles start at rest and are overwritten by a strike,
// a shot, a guard and a recoil in that order, so the last one active wins. The two hand points
// follow from the final angles.
void DrawUpper(Painter& p, const Look& L, const Pose& q, const UpperBody& u) {
  const double g = u.girth;
  // Up is pi, and taking the lean away from it turns the torso toward the front, so a positive
  // lean carries the shoulder over the toes.
  Point shoulder = Add(u.hip, Dir(PI - u.lean), u.torso);
  double swing = u.legs ? Swing(q) : 0;
  // Arm angles: front (weapon) arm and back arm.
  double front = 0.45 + 0.35 * swing + 0.06 * q.breathe, back = -0.2 - 0.35 * swing;
  // Poles and staffs are carried almost upright at 3.0; shorter weapons tip forward at 2.5.
  double psi = Thrusts(L.gear) || L.gear == G_STAFF ? 3.0 : 2.5;
  double reach = 14;
  bool melee = q.strike > 0, shooting = q.shot > 0;
  if (melee) {
    double aim = AimAngle(q.aim);
    if (Thrusts(L.gear)) {
      // A thrust has three stages: up to 0.6 the hand is drawn in to a reach of 8, then it goes
      // out to 13, and past 0.9 to the full 16. The weapon keeps the arm's angle throughout, so it
      // travels along its own length.
      front = q.strike < 0.6 ? 1.25 : aim;
      reach = q.strike < 0.6 ? 8 : q.strike > 0.9 ? 16 : 13;
      psi = front;
    } else if (q.strike < 0.6) {
      // The wind-up holds the arm high, with the weapon tipped past vertical (3.5 is more than pi)
      // so that it hangs behind the shoulder.
      front = 2.75;
      psi = 3.5;
    } else {
      front = q.strike > 0.9 ? aim : aim - 0.35;
      psi = front + (q.strike > 0.9 ? 0.15 : -0.2);
    }
    // Bare hands strike together, the back arm 0.3 radians lower than the front. With a weapon the
    // back arm swings behind as a counterweight.
    back = melee && L.gear == G_NONE ? front - 0.3 : -0.5;
  }
  if (shooting) {
    double aim = AimAngle(q.aim);
    // A throw is cocked overhead until 0.75 and then goes to the aim. Bows, staffs and other gear
    // point at the aim for the whole shot.
    if (L.gear == G_THROW) {
      front = q.shot < 0.75 ? 2.9 : aim;
      psi = front;
    } else {
      front = aim;
      psi = aim;
      back = aim + 0.3;
    }
  }
  // Guarding brings both arms before the body and sets the weapon almost upright, whatever the
  // strike or shot stages chose.
  if (q.guard > 0) {
    front = 1.1 + 0.4 * q.guard;
    psi = 2.9;
    back = 1.0 * q.guard;
  }
  // A recoil replaces both arm angles but leaves psi alone, so the weapon keeps the direction it
  // had from the pose underneath.
  if (q.recoil > 0) {
    front = 0.45 + 0.8 * q.recoil;
    back = 0.2 + 0.9 * q.recoil;
  }
  double keep = p.bias;
  Point backShoulder = Add(shoulder, {-2.2 * g, 2});
  Point frontShoulder = Add(shoulder, {1.8 * g, 2.5});
  // The back arm (holding a bow string, or a shield).
  p.bias = keep - 0.2;
  Point backHand = Add(backShoulder, Dir(back), reach * 0.95);
  // The string counts as drawn from 0.9 on; earlier in the shot the back hand waits 7 from the
  // front shoulder, between it and the bow.
  bool bowDrawn = L.gear == G_BOW && shooting && q.shot >= 0.9;
  Point frontHand = Add(frontShoulder, Dir(front), reach);
  // The hand goes on the line of aim, and the same point is later given to DrawBow as the pull, so
  // string and fingers meet. When drawn, the hand is 2 from the shoulder and the arrow 14 long, so
  // its tip reaches 16, just past the bow hand at 14.
  if (L.gear == G_BOW && shooting) backHand = bowDrawn ? Add(frontShoulder, Dir(front), 2) : Add(frontShoulder, Dir(front), 7);
  p.Limb(backShoulder.first, backShoulder.second, backHand.first, backHand.second, 2.4 * g, 1.6 * g, L.Has(X_BONY) ? M_SKIN : M_CLOTH);
  p.Ball(backHand.first, backHand.second, 1.8 * g, 1.8 * g, M_SKIN);
  p.bias = keep;
  // Torso.
  Point mid = Add(u.hip, Dir(PI - u.lean), u.torso * 0.5);
  // A bony body is a thin spine with a rib cage ball and three dark ribs. Others get one ellipse
  // that reaches 3 past both hip and shoulder, so the joints are hidden.
  if (L.Has(X_BONY)) {
    p.Limb(u.hip.first, u.hip.second, shoulder.first, shoulder.second, 1.6, 1.6, M_SKIN);
    p.Ball(mid.first + 0.5, mid.second - u.torso * 0.15, 5.5 * g, u.torso * 0.35, M_SKIN);
    for (int k = 0; k < 3; ++k) {
      double y = mid.second - u.torso * 0.3 + k * 3;
      p.Limb(mid.first - 4 * g, y, mid.first + 4.5 * g, y + 0.5, 0.5, 0.5, M_DARK);
    }
  } else {
    p.Ball(mid.first, mid.second, 7 * g, u.torso * 0.5 + 3, L.head == H_BARK || L.head == H_BLOCK ? M_SKIN : M_CLOTH, -u.lean);
    // Bark and block bodies wear no clothes, and a robe covers the waist, so neither gets a belt.
    if (L.head != H_BARK && L.head != H_BLOCK && !L.Has(X_ROBE))
      p.Limb(u.hip.first - 6 * g, u.hip.second - 1, u.hip.first + 6.5 * g, u.hip.second - 1.5, 1.2, 1.2, M_DARK);
    if (L.head == H_HELM || L.head == H_PLUME || L.head == H_BEARD)  // a breastplate
      p.Ball(mid.first + 1.5, mid.second - 2, 5.5 * g, u.torso * 0.32, M_METAL, -u.lean);
  }
  // Head.
  Point head = Add(shoulder, {1.5 + 0.2 * u.lean * 10, -u.headR * 0.95});
  if (q.recoil > 0) head = Add(head, {-1.5 * q.recoil, -0.5});
  DrawHead(p, L, head.first, head.second, u.headR);
  // Shield on the far arm, held before the body.
  if (L.Has(X_SHIELD)) {
    // At full guard the shield moves 4 forward and 5 up from its place at mid torso.
    Point s = Add(mid, {5 * g + 4 * q.guard, 1 - 5 * q.guard});
    p.Ball(s.first, s.second, 3.2 * g + 1, 8.5 * g, M_METAL);
    p.bias = keep + 0.05;
    p.Ball(s.first + 0.6, s.second, 2.2 * g + 0.5, 6.5 * g, M_TRIM);
    p.bias = keep;
  }
  // Front arm, then what it holds.
  p.Limb(frontShoulder.first, frontShoulder.second, frontHand.first, frontHand.second, 2.6 * g, 1.8 * g,
         L.Has(X_BONY) ? M_SKIN : M_CLOTH);
  if (L.gear == G_BOW) {
    DrawBow(p, frontHand, shooting ? front : 2.9, bowDrawn, backHand);
  } else if (!(L.gear == G_THROW && shooting && q.shot >= 0.75 && q.shot < 0.9)) {
    // Glow stays 0 outside a shot, so a staff or orb is at its smallest during strikes and at
    // rest.
    double glow = shooting ? q.shot : 0;
    // A thrown weapon is drawn during a shot alone, and the test above also leaves it out between
    // 0.75 and 0.9, when it is out of the hand.
    if (L.gear != G_THROW || shooting) DrawWeapon(p, L, L.gear, frontHand, psi, glow);
  }
  // The hand comes after the weapon so that it closes over the grip.
  p.Ball(frontHand.first, frontHand.second, 2.0 * g, 2.0 * g, M_SKIN);
  if (L.gear == G_NONE && (L.head == H_BARK || L.head == H_BLOCK || L.head == H_HORNS))
    for (int c = -1; c <= 1; ++c) {  // claws or twigs
      // Three claws spread 0.4 radians apart around the direction of the arm, so they turn with
      // it.
      Point t = Add(frontHand, Dir(front + 0.4 * c), 4.5 * g);
      p.Limb(frontHand.first, frontHand.second, t.first, t.second, 0.9 * g, 0.3, M_TRIM);
    }
}

// ---- Two legs ----

void DrawLeg(Painter& p, const Look& L, Point hip, double swing, double lift, double crouch, double g) {
  // The foot's height is measured from the ground, not from the hip. The hip can bob or crouch
  // while the planted foot stays at 0, and the knee takes up the difference. The stride shortens
  // with the leg factor.
  Point foot = {hip.first + 7.5 * swing * L.legs, -3 * lift};
  // The knee is the midpoint of hip and foot pushed 3 forward, and up to 2 more per unit of
  // crouch, so a lowered hip shows as bent legs.
  Point knee = {(hip.first + foot.first) / 2 + 3 + 2 * crouch, (hip.second + foot.second) / 2 - 1.5 * lift};
  int m = L.Has(X_BONY) ? M_SKIN : (L.head == H_BARK || L.head == H_BLOCK ? M_SKIN : M_HIDE);
  double r = L.Has(X_BONY) ? 1.4 : 3.0 * g;
  p.Limb(hip.first, hip.second, knee.first, knee.second, r, r * 0.8, m);
  p.Limb(knee.first, knee.second, foot.first, foot.second - 1, r * 0.8, r * 0.65, m);
  p.Ball(foot.first + 1.5, foot.second - 1.4, 3.2 * std::max(0.8, g * 0.9), 1.8, M_DARK);
}

// Layers the figure from back to front: wings, cape, tail, far leg, near leg, robe, then the upper
// body. The hip is set first from the leg length and the pose, and the other parts hang from it or
// from the shoulder.
void DrawHumanoid(Painter& p, const Look& L, const Pose& q) {
  const double g = L.girth, legLen = 22 * L.legs;
  // The body is highest when the legs pass each other (walk 0 or 0.5) and lowest when they are
  // furthest apart. At rest, breathing lifts it slightly.
  double bob = q.moving ? -1.5 * std::abs(std::cos(2 * PI * q.walk)) : -0.6 * q.breathe;
  double crouch = q.guard + 0.3 * q.recoil;
  // With a leg factor of 1 the hip stands 22 above the ground. A full guard lowers it by 3, and a
  // blow past 0.9 carries it 2.5 forward.
  Point hip = {-1.5 * q.recoil + (q.strike > 0.9 ? 2.5 : 0), -legLen + bob + 3 * crouch};
  double lean = 0.08 + (q.strike > 0.9 ? 0.15 : 0) - 0.2 * q.recoil + 0.12 * q.guard;
  double keep = p.bias;
  // Short legs shrink the torso far less: a leg factor of 0.5 gives 16.2 instead of 18. Head size
  // grows slowly with girth, from 6 at girth 1 up to a cap of 7.5.
  UpperBody u{hip, 18 * (0.8 + 0.2 * L.legs), lean, g, 6 * std::min(1.25, 0.85 + 0.15 * g), true};
  // The same sum DrawUpper makes from hip, lean and torso. The two must agree, or the wings and
  // cape would come loose from the back.
  Point shoulder = Add(hip, Dir(PI - lean), u.torso);
  if (L.Has(X_FEATHERS) || L.Has(X_BAT_WINGS)) DrawWings(p, L, q, Add(shoulder, {-2, 3}), 36 * (L.Has(X_SMALL_WINGS) ? 0.5 : 1));
  if (L.Has(X_CAPE)) {
    p.bias = keep - 0.1;
    double flow = q.moving ? 4 : 2;
    // The upper edge follows the shoulder while the hem keeps its height near the ground, trailing
    // further back during a walk.
    p.Shape({Add(shoulder, {-3 * g, 1}), Add(shoulder, {2 * g, 1}), {hip.first - 4, -4}, {hip.first - 8 - flow, -3}}, M_TRIM, 0.35);
    p.bias = keep;
  }
  if (L.Has(X_TAIL) || L.Has(X_STINGER)) DrawTail(p, L, Add(hip, {-3, 2}), 16, 1.6, q.walk * 2 * PI);
  // Legs: the far one first, a little darker.
  if (!L.Has(X_ROBE) || q.moving) {
    // A standing robe reaches almost to the ground, so legs under it are skipped; in a walk they
    // are drawn so that the feet show below the hem.
    p.bias = keep - 0.2;
    // The far leg takes the negated swing and a lift half a cycle later, so one foot is down while
    // the other is raised.
    DrawLeg(p, L, Add(hip, {-1.5 * g, 0}), -Swing(q), Lift(q, 0.5), crouch, g);
    p.bias = keep;
    DrawLeg(p, L, Add(hip, {1.5 * g, 0}), Swing(q), Lift(q), crouch, g);
  }
  if (L.Has(X_ROBE)) {
    double sway = 2 * Swing(q);
    p.Shape({{hip.first - 6 * g, hip.second - 3}, {hip.first + 6 * g, hip.second - 3}, {hip.first + 9 * g + sway, -0.5},
             {hip.first - 9 * g + sway, -0.5}},
            M_CLOTH, 0.5);
  }
  DrawUpper(p, L, q, u);
}

// ---- Four legs ----

struct BeastShape {
  // Length and height are used as the body ellipse's half-axes, so the trunk is twice these
  // numbers across. These defaults serve any kind that ShapeOf does not list.
  double length = 20, height = 10, leg = 17, neck = 12, headR = 5.5;
};

BeastShape ShapeOf(uint8_t kind, double girth, double legs) {
  BeastShape s;
  switch (kind) {
    case B_HORSE: s = {21, 9, 20, 15, 5}; break;
    case B_DOG: s = {17, 8, 14, 8, 5.5}; break;
    case B_CAT: s = {19, 9, 14, 8, 6}; break;
    case B_BULL: s = {21, 12, 13, 6, 7}; break;
    case B_LIZARD: s = {22, 7, 7, 7, 5.5}; break;
    case B_DEER: s = {18, 8.5, 21, 13, 4.8}; break;
    case B_BEHEMOTH: s = {22, 14, 14, 6, 8}; break;
  }
  // Girth thickens the body without lengthening it, and the leg factor changes leg length alone.
  // Both come after the switch so that they apply to the defaults too.
  s.height *= girth;
  s.leg *= legs;
  return s;
}

// Draws a beast; answers its back (where a rider or torso sits) in local coordinates.
Point DrawBeastBody(Painter& p, const Look& L, const Pose& q, int hide, bool rider) {
  // Draws from back to front: wings, tail, far legs, trunk, armour, near legs, then neck and head
  // unless a half-man's torso takes their place. The returned point moves with the bob, recoil and
  // collapse, so whatever sits there stays attached.
  BeastShape s = ShapeOf(L.beast, L.girth, L.legs);
  double keep = p.bias;
  // The legs have given way completely at a fall of about 0.83, a little before the pose ends.
  // They then keep a quarter of their length: a horse's 20 becomes 5.
  double collapse = std::min(1.0, q.fall * 1.2);
  double legLen = s.leg * (1 - 0.75 * collapse) * (1 - 0.12 * q.guard);
  double bob = q.moving ? -1.2 * std::abs(std::cos(2 * PI * q.walk)) : -0.4 * q.breathe;
  // The trunk's centre is set by the legs: for a horse of normal build, 20 of leg plus 0.8 of the
  // half-height 9 puts it about 27 above the ground.
  Point body = {-2.5 * q.recoil + (q.strike > 0.9 ? 2 : 0), -legLen - s.height * 0.8 + bob};
  // The head first draws back (-0.4), then goes out to 0.6 and to the full 1 past 0.9. The aim
  // adds its tilt once the lunge is positive, so the wind-up looks the same for any target.
  double lunge = q.strike > 0.6 ? (q.strike > 0.9 ? 1 : 0.6) : (q.strike > 0 ? -0.4 : 0);
  Point neckBase = Add(body, {s.length * 0.75, -s.height * 0.35});
  double up = q.aim < 0 ? -1 : q.aim > 0 ? 1 : 0;
  Point head = Add(neckBase, {s.neck * 0.55 + 6 * lunge, -s.neck * 0.85 + (q.strike > 0 ? up * 6 * std::max(0.0, lunge) : 0)});
  // These kinds carry the head low and forward instead of high on the neck.
  if (L.beast == B_LIZARD || L.beast == B_BULL || L.beast == B_BEHEMOTH) head = Add(head, {3, s.neck * 0.5});
  head = Add(head, {-2 * q.recoil - 2 * q.guard, -2 * q.recoil + 2 * q.guard + 10 * collapse});
  if (L.Has(X_FEATHERS) || L.Has(X_BAT_WINGS)) DrawWings(p, L, q, Add(body, {2, -s.height * 0.6}), 42);
  // Tail.
  {
    Point root = Add(body, {-s.length * 0.9, -s.height * 0.2});
    if (L.beast == B_LIZARD || L.Has(X_STINGER))
      DrawTail(p, L, root, L.beast == B_LIZARD ? 24 : 20, s.height * 0.45, q.walk * 2 * PI);
    else if (L.beast == B_HORSE || L.beast == B_DEER) {
      p.bias = keep - 0.05;
      p.Limb(root.first, root.second, root.first - 6, root.second + s.height * 1.6, 2.4, 1.4, M_DARK);
      p.bias = keep;
    } else {
      p.Limb(root.first, root.second, root.first - 7, root.second - 5, 1.4, 0.9, hide);
      if (L.beast == B_CAT) p.Ball(root.first - 7.5, root.second - 5.5, 2.2, 2.2, M_DARK);
    }
  }
  // Legs: far pair first.
  auto leg = [&](double x, double phase, bool far) {
    // The bias is left changed after a leg, so the code resets it once the far pair is done.
    p.bias = keep - (far ? 0.22 : 0);
    double swing = Swing(q, phase), lift = Lift(q, phase);
    Point top = Add(body, {x, s.height * 0.3});
    double spread = 1 + collapse;
    // In a collapse the front feet slide forward and the hind feet back by up to 6. The sign of x
    // tells front from hind, and the far pair's shift of 3 is too small to change it.
    Point foot = {top.first + 5 * swing * spread + (collapse > 0 ? 6 * collapse * (x > 0 ? 1 : -1) : 0), -2.5 * lift};
    if (L.beast == B_LIZARD) foot.first += x > 0 ? 3 : -3;
    // Front knees bend backward and hind knees forward, which gives the legs of a beast instead of
    // two pairs alike.
    Point knee = {(top.first + foot.first) / 2 + (x > 0 ? -1.5 : 2), (top.second + foot.second) / 2};
    double r = (L.beast == B_BULL || L.beast == B_BEHEMOTH ? 3.8 : L.beast == B_HORSE || L.beast == B_DEER ? 2.4 : 2.8) * L.girth;
    p.Limb(top.first, top.second, knee.first, knee.second, r * 1.25, r * 0.85, hide);
    p.Limb(knee.first, knee.second, foot.first, foot.second - 1, r * 0.85, r * 0.7, hide);
    p.Ball(foot.first + 0.5, foot.second - 1, r * 0.95, 1.5, M_DARK);
  };
  // Diagonal legs share a phase: the far front goes with the near hind (0.5), and the far hind
  // with the near front (0), which makes a trot.
  leg(s.length * 0.6 + 3, 0.5, true);
  leg(-s.length * 0.6 + 3, 0.0, true);
  p.bias = keep;
  // Body.
  p.Ball(body.first, body.second, s.length, s.height, hide);
  if (L.beast == B_BEHEMOTH || L.Has(X_SPIKES))
    for (int k = -2; k <= 2; ++k) {
      // Five spikes along the back, each step from the middle set 1.5 lower to follow the curve of
      // the trunk.
      Point b = Add(body, {k * s.length * 0.3, -s.height * 0.85 + std::abs(k) * 1.5});
      p.Shape({Add(b, {-2.5, 1}), Add(b, {-1, -6}), Add(b, {2.5, 1})}, M_TRIM, 0.55);
    }
  // On a beast the shield trait becomes a plate over the flank, drawn before the near legs so that
  // they stand in front of it.
  if (L.Has(X_SHIELD)) p.Ball(body.first + 2, body.second + 1, s.length * 0.7, s.height * 0.75, M_METAL);
  leg(s.length * 0.6, 0.0, false);
  leg(-s.length * 0.6, 0.5, false);
  // Neck and head (a torso instead for the half-men).
  if (!L.Has(X_TORSO)) {
    // Draws one neck and head, with b shifting the shade. It is called twice for two-headed
    // beasts, so the parts are placed from its arguments and not from the outer head point.
    auto neckAndHead = [&](Point base, Point h, double b) {
      p.bias = keep + b;
      p.Limb(base.first, base.second, h.first - 1, h.second + 1, s.height * 0.55, s.headR * 0.7, hide);
      if (L.Has(X_MANE)) {
        // The mane goes on before the head, so the face sits in its middle like a ruff.
        p.Ball(base.first + 2, base.second - 2, s.height * 0.75, s.height * 0.8, M_TRIM);
        p.Ball(h.first - 2, h.second, s.headR * 1.3, s.headR * 1.3, M_TRIM);
      } else if (L.beast == B_HORSE && !rider) {
        p.Limb(base.first - 1, base.second - s.height * 0.5, h.first - 3, h.second - 3, 1.6, 1.2, M_DARK);
      }
      double r = s.headR;
      // A beaked beast borrows the head of the upright figures; other beasts are given a head in
      // the colour of their hide.
      if (L.head == H_BEAK) {
        DrawHead(p, L, h.first, h.second, r);
      } else {
        p.Ball(h.first, h.second, r, r * 0.85, hide);
        double snout = L.beast == B_HORSE ? 1.2 : L.beast == B_DEER ? 0.9 : L.beast == B_CAT ? 0.45 : 0.8;
        // One number sets both how far the muzzle sticks out and how long it is: a horse's 1.2
        // gives a half-width of 0.81 radii, a cat's 0.45 about 0.59.
        p.Ball(h.first + r * snout, h.second + r * 0.35, r * (0.45 + 0.3 * snout), r * 0.5, hide);
        Eye(p, h.first + r * 0.3, h.second - r * 0.25);
        if (L.beast == B_DOG || L.beast == B_CAT || L.beast == B_HORSE || L.beast == B_DEER)
          p.Shape({Add(h, {-r * 0.5, -r * 0.4}), Add(h, {-r * 0.6, -r * 1.5}), Add(h, {r * 0.05, -r * 0.6})}, hide, 0.45);
        if (L.Has(X_HORNS) || L.beast == B_BULL) {
          p.Limb(h.first - r * 0.1, h.second - r * 0.6, h.first + r * 0.4, h.second - r * 1.9, r * 0.3, r * 0.1, M_TRIM);
          p.Limb(h.first - r * 0.5, h.second - r * 0.5, h.first - r * 1.2, h.second - r * 1.6, r * 0.3, r * 0.1, M_TRIM);
        }
        if (L.Has(X_TUSKS))
          p.Limb(h.first + r * 1.0, h.second + r * 0.6, h.first + r * 1.9, h.second - r * 0.3, r * 0.25, r * 0.1, M_TRIM);
        if (L.Has(X_ANTLERS))
          for (int side = 0; side < 2; ++side) {
            Point a = Add(h, {-r * 0.2 - side * 1.5, -r * 0.7});
            Point t = Add(a, {-3 + side * 2, -r * 2.4});
            p.Limb(a.first, a.second, t.first, t.second, 0.9, 0.5, M_TRIM);
            for (int k = 1; k <= 2; ++k) {
              // The two tines branch off at one third and two thirds of the antler.
              Point b = Add(a, {(t.first - a.first) * k / 3, (t.second - a.second) * k / 3});
              p.Limb(b.first, b.second, b.first + 3.5, b.second - 2.5, 0.6, 0.3, M_TRIM);
            }
          }
      }
    };
    // The second head is drawn first, higher, further back and darker, so that the main one
    // overlaps it.
    if (L.Has(X_TWO_HEADS)) neckAndHead(Add(neckBase, {-2, -2}), Add(head, {-4, -7}), -0.2);
    neckAndHead(neckBase, head, 0);
  }
  p.bias = keep;
  // For a half-man the point moves over the front legs, where the neck would have been; a rider
  // sits near the middle. Both are three quarters of the half-height above the trunk's centre.
  return Add(body, {L.Has(X_TORSO) ? s.length * 0.55 : -1, -s.height * 0.75});
}

void DrawBeast(Painter& p, const Look& L, const Pose& q) {
  Point back = DrawBeastBody(p, L, q, M_SKIN, false);
  if (L.Has(X_TORSO)) {
    // A slimmer torso with a smaller head is set on the returned point, and its arms do not swing
    // because the beast's legs do the walking.
    UpperBody u{back, 15, 0.05 + (q.strike > 0.9 ? 0.12 : 0) - 0.15 * q.recoil, L.girth * 0.9, 5.5, false};
    DrawUpper(p, L, q, u);
  }
}

void DrawRider(Painter& p, const Look& L, const Pose& q) {
  // The mount is drawn in the hide material, which leaves the skin material for the rider's face
  // and hands.
  Point seat = DrawBeastBody(p, L, q, M_HIDE, true);
  seat = Add(seat, {1, 1});
  // The rider's near leg over the mount's flank.
  Pose still = q;
  // The copy stops the walk for the rider's upper body while strike, shot, guard and recoil still
  // pass through; the mount has already been drawn with the moving pose.
  still.moving = false;
  Point knee = Add(seat, {4, 6}), foot = Add(seat, {2, 14});
  p.Limb(seat.first, seat.second, knee.first, knee.second, 2.6, 2.2, M_CLOTH);
  p.Limb(knee.first, knee.second, foot.first, foot.second, 2.2, 1.8, M_CLOTH);
  p.Ball(foot.first + 1, foot.second, 2.6, 1.6, M_DARK);
  UpperBody u{seat, 15, 0.05 + (q.strike > 0.9 ? 0.2 : 0) - 0.2 * q.recoil, L.girth, 5.5, false};
  if (L.Has(X_CAPE)) {
    double keep = p.bias;
    p.bias = keep - 0.1;
    // Stands in for the shoulder, 15 above the seat to match the torso length just set, with the
    // small lean left out.
    Point sh = Add(seat, {0, -15});
    p.Shape({Add(sh, {-2, 0}), Add(sh, {2, 0}), Add(seat, {-6, 8}), Add(seat, {-14 - (q.moving ? 4 : 0), 5})}, M_TRIM, 0.35);
    p.bias = keep;
  }
  DrawUpper(p, L, still, u);
}

// ---- Flyers ----

void DrawBird(Painter& p, const Look& L, const Pose& q) {
  double bob = q.moving ? -3 * std::sin(2 * PI * q.walk) : -0.5 * q.breathe;
  // The bird's body hangs 22 above the ground, and its bob follows the same sine as the wingbeat,
  // so it is highest when the wings are.
  Point body = {-2 * q.recoil + (q.strike > 0.9 ? 3 : 0), -22 + bob + 4 * q.guard};
  DrawWings(p, L, q, Add(body, {0, -6}), 44);
  double keep = p.bias;
  // Tail feathers, legs with talons.
  p.Shape({Add(body, {-10, -2}), Add(body, {-26, 4}), Add(body, {-24, 9}), Add(body, {-9, 4})}, M_TRIM, 0.45);
  for (int side = 0; side < 2; ++side) {
    p.bias = keep - 0.2 * (1 - side);
    Point hip = Add(body, {-1 + side * 3, 7});
    // In flight the feet are tucked up and back from the hip; at rest they are planted just above
    // the ground, whatever the body's height.
    Point foot = q.moving ? Add(hip, {-5, 6}) : Point{hip.first + 1, -1};
    p.Limb(hip.first, hip.second, foot.first, foot.second, 2.2, 1.2, M_METAL);
    for (int c = -1; c <= 1; ++c) p.Limb(foot.first, foot.second, foot.first + 3 + c * 1.5, foot.second + 1.2, 0.8, 0.4, M_DARK);
  }
  p.bias = keep;
  p.Ball(body.first, body.second, 14, 9, M_SKIN, -0.15);
  p.Ball(body.first + 4, body.second + 2, 8, 6, M_CLOTH, -0.15);
  double lunge = q.strike > 0.6 ? 5 : q.strike > 0 ? -2 : 0;
  // The aim is multiplied in directly, so an aim of -1 lifts the head by 4 and an aim of 1 drops
  // it by 4, once the strike is past 0.6.
  Point head = Add(body, {14 + lunge, -9 + (q.strike > 0.6 ? 4 * q.aim : 0) - 2 * q.recoil});
  p.Limb(body.first + 8, body.second - 3, head.first, head.second, 5, 4, M_SKIN);
  p.Ball(head.first, head.second, 5.5, 5, M_SKIN);
  p.Shape({Add(head, {3, -2.5}), Add(head, {12, 1}), Add(head, {3.5, 2.5})}, M_METAL, 0.6);
  Eye(p, head.first + 1.8, head.second - 1.5);
  if (L.Has(X_GLOW)) {
    p.bias = keep + 0.35;
    for (int k = 0; k < 3; ++k) p.Limb(body.first - 8 + k * 6, body.second - 2, body.first - 5 + k * 6, body.second + 4, 0.8, 0.5, M_TRIM);
    p.bias = keep;
  }
}

void DrawInsect(Painter& p, const Look&, const Pose& q) {
  // The sine runs twice per walk cycle here, so the insect flutters at double the pace of a bird.
  // The unnamed Look parameter means that girth and traits do not change its shape.
  double bob = q.moving ? -2 * std::sin(4 * PI * q.walk) : -1.0 * q.breathe;
  Point thorax = {-1.5 * q.recoil + (q.strike > 0.9 ? 3 : 0), -24 + bob + 3 * q.guard};
  double keep = p.bias;
  // Four thin wings, beating fast.
  double beat = q.moving ? std::sin(4 * PI * q.walk) : 0.3;
  for (int k = 0; k < 4; ++k) {
    p.bias = keep + (k < 2 ? 0.1 : 0.25);
    // Even numbers are the upper wings and odd ones the lower; the first two belong to the far
    // side. The second pair beats at 0.8 of the width, so the four do not move as one.
    double a = (k % 2 ? -0.5 : 0.3) + 0.7 * beat * (k < 2 ? 1 : 0.8);
    Point root = Add(thorax, {k < 2 ? -1.5 : 1.5, -3});
    Point tip = Add(root, {-20 * std::cos(a) - (k % 2 ? 6 : 0), -22 * std::sin(a + 0.6)});
    // Each wing is a thin ellipse centred between root and tip and turned along the line joining
    // them.
    p.Ball((root.first + tip.first) / 2, (root.second + tip.second) / 2, 13, 3.5, M_CLOTH,
           std::atan2(tip.second - root.second, tip.first - root.first));
  }
  p.bias = keep;
  // Abdomen, legs, head with great eyes.
  for (int k = 0; k < 6; ++k)
    p.Ball(thorax.first - 6 - k * 4.2, thorax.second + 1 + k * 0.9 + (q.fall > 0 ? k * 0.5 : 0), 3.0 - k * 0.25, 2.4 - k * 0.2, k % 2 ? M_TRIM : M_SKIN);
  for (int k = 0; k < 3; ++k) {
    Point a = Add(thorax, {-2 + k * 2.5, 3});
    // The legs end at a fixed height by the ground, so they stretch and shorten as the body
    // hovers.
    p.Limb(a.first, a.second, a.first + 2 - k, -1, 0.7, 0.5, M_DARK);
  }
  p.Ball(thorax.first, thorax.second, 5, 4.2, M_SKIN);
  double lunge = q.strike > 0.6 ? 4 : 0;
  Point head = Add(thorax, {5.5 + lunge, -1 + (q.strike > 0.6 ? 3 * q.aim : 0)});
  p.Ball(head.first, head.second, 3.6, 3.4, M_SKIN);
  p.bias = keep + 0.2;
  p.Ball(head.first + 1.2, head.second - 1, 2.3, 2.6, M_TRIM);
  p.bias = keep;
}

// ---- Dragons and hydras ----

void DrawDragon(Painter& p, const Look& L, const Pose& q) {
  // Draws wings, tail, far legs, trunk, near legs and then the necks with their heads, one after
  // another. The legs give way in a fall as they do on other beasts, keeping 0.3 of their length.
  double collapse = std::min(1.0, q.fall * 1.2);
  bool twoLegs = L.Has(X_TWO_LEGS);
  double legLen = 15 * (1 - 0.7 * collapse) * (1 - 0.12 * q.guard);
  double bob = q.moving ? -2 * std::abs(std::cos(2 * PI * q.walk)) : -0.5 * q.breathe;
  Point body = {-2 * q.recoil + (q.strike > 0.9 ? 2 : 0), -legLen - 11 * L.girth + bob};
  double keep = p.bias;
  // Many-headed bodies get no wings. A head count of 0 is treated as 1 here and again where the
  // necks are drawn.
  if (L.heads <= 1) DrawWings(p, L, q, Add(body, {4, -9 * L.girth}), 52);
  // Breathing is added to the sway, so the tail stirs even when the dragon stands still.
  DrawTail(p, L, Add(body, {-16, 0}), 30, 5 * L.girth, q.walk * 2 * PI + q.breathe);
  auto leg = [&](double x, double phase, bool far) {
    p.bias = keep - (far ? 0.22 : 0);
    double swing = Swing(q, phase);
    Point top = Add(body, {x, 4});
    Point foot = {top.first + 5 * swing + 6 * collapse * (x > 0 ? 1 : -1), -2.5 * Lift(q, phase)};
    Point knee = {(top.first + foot.first) / 2 + 3, (top.second + foot.second) / 2 - 1};
    p.Limb(top.first, top.second, knee.first, knee.second, 4.5, 3.2, M_SKIN);
    p.Limb(knee.first, knee.second, foot.first, foot.second - 1, 3.2, 2.4, M_SKIN);
    for (int c = 0; c < 3; ++c) p.Limb(foot.first, foot.second - 1, foot.first + 2 + c * 1.5, foot.second, 0.9, 0.4, M_TRIM);
  };
  // Two-legged dragons lose the front pair at 12 and stand on the pair at -9; the trunk stays
  // where it is.
  if (!twoLegs) leg(12, 0.5, true);
  leg(-9, 0.0, true);
  p.bias = keep;
  p.Ball(body.first, body.second, 20, 11 * L.girth, M_SKIN);
  p.Ball(body.first + 3, body.second + 4 * L.girth, 14, 6 * L.girth, M_CLOTH);  // belly
  if (L.Has(X_BONY))
    for (int k = 0; k < 4; ++k)
      p.Limb(body.first - 9 + k * 6, body.second - 8, body.first - 7 + k * 6, body.second + 8, 0.9, 0.9, M_DARK);
  if (!twoLegs) leg(12, 0.0, false);
  leg(-9, 0.5, false);
  // Necks and heads.
  int heads = std::max(1, L.heads);
  double lunge = q.strike > 0.6 ? (q.strike > 0.9 ? 1 : 0.6) : (q.strike > 0 ? -0.5 : 0);
  for (int hN = 0; hN < heads; ++hN) {
    double fan = heads == 1 ? 0 : (hN - (heads - 1) / 2.0) / std::max(1.0, heads - 1.0);  // -0.5 .. 0.5
    // With several heads the shade differs between odd and even ones and fades toward the ends of
    // the fan, so that crossing necks can be told apart.
    p.bias = keep + (heads > 1 ? -0.25 + 0.4 * (hN % 2 ? 0.3 : 0.8) * (1 - std::abs(fan)) : 0);
    Point base = Add(body, {15, -6});
    // One head reaches forward and up; many fan out from behind to the front.
    double a = heads > 1 ? 0.35 + 2.6 * fan : 0.6;
    // With three resting heads the angles are -0.95, 0.35 and 1.65: the first head is about 9
    // behind the base and 22 above it, the last about 24 ahead and 13 above. A single head uses
    // 0.6, about 16 ahead and 26 up.
    Point h = Add(base, {6 + 18 * std::sin(a) + 10 * lunge, -14 - 14 * std::cos(a) - 2 * q.recoil + 14 * collapse});
    if (q.strike > 0.6) h = Add(h, {0, 8 * q.aim});
    // The bend point of the neck, nearly straight above the base, which makes the neck rise before
    // it reaches out.
    Point ctrl = Add(base, {2, -12 + 8 * fan});
    Point prev = base;
    for (int k = 1; k <= 4; ++k) {
      double t = k / 4.0;
      // A quadratic curve from base to head cut into four limbs. At t = 1 it lands exactly on h,
      // so neck and head join however far the head has lunged.
      Point pt = {(1 - t) * (1 - t) * base.first + 2 * t * (1 - t) * ctrl.first + t * t * h.first,
                  (1 - t) * (1 - t) * base.second + 2 * t * (1 - t) * ctrl.second + t * t * h.second};
      double r = (heads > 1 ? 3.2 : 5.2) * (1 - 0.15 * t);
      p.Limb(prev.first, prev.second, pt.first, pt.second, r, r * 0.9, M_SKIN);
      prev = pt;
    }
    double hr = heads > 1 ? 4 : 5.5;
    p.Ball(h.first, h.second, hr * 1.2, hr, M_SKIN);
    // Past 0.6 of a strike the jaws part: the upper one lifts by 0.6, the lower drops by 1.2, and
    // they tilt in opposite directions.
    double open = q.strike > 0.6 ? 1.2 : 0;
    p.Ball(h.first + hr * 1.1, h.second + hr * 0.1 - open * 0.5, hr * 0.9, hr * 0.45, M_SKIN, -0.1 * open);
    p.Ball(h.first + hr * 0.9, h.second + hr * 0.6 + open, hr * 0.8, hr * 0.3, M_CLOTH, 0.2 * open);
    Eye(p, h.first + hr * 0.3, h.second - hr * 0.35);
    p.Limb(h.first - hr * 0.5, h.second - hr * 0.6, h.first - hr * 1.6, h.second - hr * 1.4, hr * 0.25, hr * 0.1, M_TRIM);
  }
  p.bias = keep;
}

// ---- Serpent bodies, spirits, the eye ----

void DrawNaga(Painter& p, const Look& L, const Pose& q) {
  double sway = q.moving ? std::sin(2 * PI * q.walk) : 0.2 * q.breathe;
  double keep = p.bias;
  // The coils: along the ground behind, rising into the waist.
  Point prev = {-30 + 2 * sway, -3};
  for (int k = 1; k <= 8; ++k) {
    double t = k / 8.0;
    // The body lies along the ground up to t = 0.7 and then climbs 12 over the rest. With no sway
    // it ends at x = 0, 15 above the ground, which becomes the waist.
    Point pt = {-30 + 30 * t + 3 * sway * std::sin(t * PI * 2), -3 - 2.5 * std::sin(t * PI * 3 + sway) - (t > 0.7 ? (t - 0.7) * 40 : 0)};
    // The alternating shade marks the segments as bands.
    p.bias = keep + (k % 2 ? 0 : -0.05);
    double r = 2.5 + 4.5 * t;
    p.Limb(prev.first, prev.second, pt.first, pt.second, r - 0.5, r, M_SKIN);
    prev = pt;
  }
  p.bias = keep;
  // The hip is the last point of the coils, so the upper body rides on their sway without a gap.
  UpperBody u{Add(prev, {0, 0}), 15, 0.05 + (q.strike > 0.9 ? 0.15 : 0) - 0.2 * q.recoil + 0.1 * q.guard, L.girth, 5.8, false};
  p.Ball(prev.first, prev.second - 2, 6.5, 5, M_CLOTH);
  DrawUpper(p, L, q, u);
}

// A floating upper body on a tail of six overlapping ellipses. Waist, swirl and torso share one
// hover offset, so they rise and sink together.
void DrawSpirit(Painter& p, const Look& L, const Pose& q) {
  double hover = q.moving ? -3 * std::sin(2 * PI * q.walk) : -1.5 * q.breathe;
  double wide = L.girth;
  Point waist = {-1.5 * q.recoil, -24 + hover + 3 * q.guard};
  double keep = p.bias;
  // A tapering swirl down to the ground.
  for (int k = 0; k < 6; ++k) {
    double t = k / 5.0;
    double wobble = std::sin(t * PI * 2 + 2 * PI * q.walk + q.breathe) * 3;
    p.bias = keep + 0.1 * t + (L.Has(X_GLOW) ? 0.15 : 0);
    // The ellipses shrink from half-width 7 at the waist to 2.5 near the ground. The wobble is
    // multiplied by t, so the top stays fixed to the waist while the tip sways the most.
    p.Ball(waist.first - 3 * t + wobble * t, waist.second + 4 + t * 17, (7 - 4.5 * t) * wide, 4.5, M_SKIN);
  }
  if (L.head == H_FLAME) {
    p.bias = keep + 0.3;
    for (int k = 0; k < 4; ++k)
      p.Shape({Add(waist, {-6.0 + k * 4, 4}), Add(waist, {-8.0 + k * 4 - 4 * std::sin(q.walk * 6 + k), -6}), Add(waist, {-2.0 + k * 4, 4})},
              M_TRIM, 0.65);
  }
  p.bias = keep;
  UpperBody u{waist, 15, 0.05 + (q.strike > 0.9 ? 0.15 : 0) - 0.2 * q.recoil, wide, 5.5, false};
  DrawUpper(p, L, q, u);
}

void DrawEye(Painter& p, const Look& L, const Pose& q) {
  double hover = q.moving ? -3 * std::sin(2 * PI * q.walk) : -1.5 * q.breathe;
  Point c = {-2 * q.recoil + (q.strike > 0.9 ? 3 : 0), -30 + hover + 3 * q.guard};
  double keep = p.bias;
  // Tentacles below, stalks with small eyes above.
  for (int k = 0; k < 4; ++k) {
    p.bias = keep - 0.15;
    // Adding k to the phase makes the tentacles wag one after another instead of in step.
    double wag = std::sin(2 * PI * q.walk + k) * 3;
    p.Limb(c.first - 6 + k * 4, c.second + 12, c.first - 8 + k * 4 + wag, c.second + 26, 2.2, 0.8, M_HIDE);
  }
  for (int k = 0; k < 4; ++k) {
    p.bias = keep - 0.05 * k;
    // The stalks fan over the top from about 2.7 to 3.8 radians, to either side of straight up.
    // The body ball comes later and hides their roots.
    double a = 2.4 + k * 0.35 + 0.1 * q.breathe;
    Point tip = Add(c, Dir(a + PI * 0.1), 24);
    p.Limb(c.first, c.second - 8, tip.first, tip.second, 1.4, 1.0, M_HIDE);
    p.Ball(tip.first, tip.second, 2.4, 2.4, M_SKIN);
    Eye(p, tip.first + 0.8, tip.second, 1.0);
  }
  p.bias = keep;
  p.Ball(c.first, c.second, 16 * L.girth, 15, M_SKIN);
  double glow = q.shot > 0 ? q.shot : 0;
  // The gaze shifts up or down by 3 per unit of aim, and only during a shot or a strike. White,
  // iris and pupil use the same shift, so they move as one.
  double look = q.shot > 0 || q.strike > 0 ? q.aim * 3.0 : 0;
  p.bias = keep + 0.25;
  p.Ball(c.first + 8, c.second - 1 + look, 7.5, 7.5, M_CLOTH);
  p.bias = keep + 0.1 + 0.5 * glow;
  // The iris grows and brightens as the shot goes on.
  p.Ball(c.first + 11, c.second - 1 + look, 3.8 + 1.5 * glow, 4.2 + 1.5 * glow, M_TRIM);
  Eye(p, c.first + 12.5, c.second - 1 + look, 1.8);
  // The mouth.
  p.bias = keep - 0.5;
  // The mouth drops and opens once a strike passes 0.6.
  p.Ball(c.first + 8, c.second + 9 + (q.strike > 0.6 ? 1.5 : 0), 6, 1.5 + (q.strike > 0.6 ? 2 : 0), M_DARK);
  p.bias = keep;
}

// ---- War machines ----

void Wheel(Painter& p, double x, double y, double r, double turn) {
  p.Ball(x, y, r, r, M_DARK);
  p.Ball(x, y, r * 0.75, r * 0.75, M_HIDE);
  for (int k = 0; k < 3; ++k) {
    // Each pass draws a full diameter, so three of them, 60 degrees apart, make six spokes. The
    // callers give fixed turns, so wheels do not roll.
    Point d = Dir(turn + k * PI / 3);
    p.Limb(x - d.first * r * 0.75, y - d.second * r * 0.75, x + d.first * r * 0.75, y + d.second * r * 0.75, 0.8, 0.8, M_DARK);
  }
  p.Ball(x, y, r * 0.22, r * 0.22, M_METAL);
}

void DrawMachine(Painter& p, const Look& L, const Pose& q) {
  // A hit shoves parts sideways and destruction sinks them. Each machine decides which of its
  // points take these offsets, and leaving some fixed is what makes it look broken and not just
  // moved.
  double shake = q.recoil * 2, sink = 8 * q.fall;
  double keep = p.bias;
  switch (L.machine) {
    case 0: {  // catapult: a frame on wheels, an arm with a cup
      p.bias = keep - 0.2;
      Wheel(p, -14, -7 + sink * 0.2, 7, 0);
      p.bias = keep;
      p.Limb(-24 + shake, -10 + sink, 20 + shake, -10 + sink, 3, 3, M_HIDE);
      p.Limb(-4, -10 + sink, 2, -30 + sink, 2.5, 2.2, M_HIDE);
      p.Limb(8, -10 + sink, 2, -30 + sink, 2.5, 2.2, M_HIDE);
      // Angle of the arm away from upright, leaning back: 0.6 at rest and up to 1.2 in a strike,
      // with set positions for the stages of a shot.
      double arm = q.shot > 0 ? (q.shot >= 0.9 ? 0.25 : q.shot >= 0.75 ? 2.2 : 0.8) : 0.6 + 0.6 * q.strike;
      Point pivot = {2 + shake, -26 + sink};
      Point cup = Add(pivot, Dir(PI + arm), 26);
      // Dir(arm) is the exact opposite of Dir(PI + arm), so the short end and the cup lie on one
      // straight beam through the pivot.
      Point tail = Add(pivot, Dir(arm), 8);
      p.Limb(tail.first, tail.second, cup.first, cup.second, 2.2, 1.8, M_HIDE);
      p.Ball(cup.first, cup.second, 4.5, 2.5, M_DARK);
      // The stone leaves the cup at 0.75 of the shot.
      if (q.shot == 0 || q.shot < 0.75) p.Ball(cup.first, cup.second - 2.5, 3, 3, M_METAL);
      p.Ball(pivot.first, pivot.second, 2, 2, M_METAL);
      Wheel(p, 10, -7 + sink * 0.2, 7, 0.5);
      break;
    }
    case 1: {  // bolt thrower: a stand, a bow across, a bolt
      p.Limb(-10, -2, -2, -16 + sink, 2, 2, M_HIDE);
      p.Limb(8, -2, -2, -16 + sink, 2, 2, M_HIDE);
      double a = AimAngle(q.aim);
      // When idle the weapon lies level, even if the pose still carries an aim.
      if (q.shot == 0 && q.strike == 0) a = 1.6;
      // From 0.75 of a shot the whole upper part jumps back by 2. The bow, string and bolt are
      // built from the pivot, so they follow.
      Point pivot = {-2 + shake - 2 * (q.shot >= 0.75 ? 1 : 0), -18 + sink};
      Point d = Dir(a), n = {d.second, -d.first};
      Point front = Add(pivot, d, 14), back = Add(pivot, d, -12);
      p.Limb(back.first, back.second, front.first, front.second, 2.6, 2.2, M_HIDE);
      Point tipA = Add(Add(front, n, 13), d, -4), tipB = Add(Add(front, n, -13), d, -4);
      p.Limb(front.first, front.second, tipA.first, tipA.second, 1.8, 1.0, M_METAL);
      p.Limb(front.first, front.second, tipB.first, tipB.second, 1.8, 1.0, M_METAL);
      // The string is back at -6 when idle and from 0.9 on, and forward at 4 for the rest of a
      // shot. The bolt is laid from the string, so it moves with it.
      Point string = q.shot >= 0.9 || q.shot == 0 ? Add(pivot, d, -6) : Add(pivot, d, 4);
      p.Limb(tipA.first, tipA.second, string.first, string.second, 0.4, 0.4, M_DARK);
      p.Limb(tipB.first, tipB.second, string.first, string.second, 0.4, 0.4, M_DARK);
      if (!(q.shot >= 0.75 && q.shot < 0.9)) {
        Point tip = Add(string, d, 22);
        p.Limb(string.first, string.second, tip.first, tip.second, 0.9, 0.9, M_DARK);
        p.Shape({Add(tip, n, 2), Add(tip, d, 4), Add(tip, n, -2)}, M_METAL, 0.6);
      }
      p.Ball(pivot.first, pivot.second, 2.2, 2.2, M_METAL);
      break;
    }
    case 2: {  // healer's tent: a pitched canvas with a cross
      double sag = sink;
      // The lower corners stay on the ground while the peak sinks, from 34 high to 26 at a full
      // fall, so the canvas sags instead of dropping through the floor.
      p.Shape({{-20, 0}, {-2 + shake, -34 + sag}, {20, 0}}, M_CLOTH, 0.6);
      p.bias = keep - 0.25;
      p.Shape({{-20, 0}, {-2 + shake, -34 + sag}, {-10, 0}}, M_CLOTH, 0.5);
      p.bias = keep - 0.5;
      p.Shape({{-3, 0}, {-1 + shake, -14 + sag * 0.5}, {3, 0}}, M_DARK, 0.3);
      p.bias = keep + 0.1;
      // Twelve corners of a cross 9 wide and 9 high, listed in order around its edge. It sinks
      // with the canvas.
      p.Shape({{4, -20 + sag}, {7, -20 + sag}, {7, -23 + sag}, {10, -23 + sag}, {10, -20 + sag}, {13, -20 + sag}, {13, -17 + sag},
               {10, -17 + sag}, {10, -14 + sag}, {7, -14 + sag}, {7, -17 + sag}, {4, -17 + sag}},
              M_TRIM, 0.55);
      p.bias = keep;
      p.Limb(-2 + shake, -34 + sag, -2 + shake, -40 + sag, 0.8, 0.8, M_DARK);
      p.Shape({{-2 + shake, -40 + sag}, {6 + shake, -38 + sag}, {-2 + shake, -36 + sag}}, M_TRIM, 0.6);
      break;
    }
    default: {  // supply wagon: a box on wheels under a canvas hood
      // Any machine number other than 0, 1 or 2 ends up here. The far wheels come first and
      // darker, then the box and hood, then the near wheels; the wheels stay put while the box
      // sinks.
      p.bias = keep - 0.2;
      Wheel(p, -12, -7, 7, 0.3);
      Wheel(p, 14, -7, 7, 0.9);
      p.bias = keep;
      p.Shape({{-22 + shake, -9 + sink}, {22 + shake, -9 + sink}, {21 + shake, -20 + sink}, {-21 + shake, -20 + sink}}, M_HIDE, 0.5);
      p.Ball(0 + shake, -21 + sink, 21, 12, M_CLOTH);
      p.Limb(22 + shake, -12 + sink, 32 + shake, -6 + sink, 1.2, 1.2, M_DARK);
      p.bias = keep;
      Wheel(p, -10, -6, 7.5, 0);
      Wheel(p, 16, -6, 7.5, 0.6);
      break;
    }
  }
  p.bias = keep;
}

}  // namespace

// The way in for the whole set. It adjusts the painter's transform for a fall, passes to the
// plan's own function, and restores the transform at the end so that the next figure starts clean.
void DrawCreature(Painter& p, const Look& look, const Pose& pose) {
  Transform base = p.tf;
  bool topples = look.plan == Plan::Humanoid || look.plan == Plan::Naga || look.plan == Plan::Spirit ||
                 look.plan == Plan::Eye || look.plan == Plan::Bird || look.plan == Plan::Insect;
  if (topples && pose.fall > 0) {
    // Falls backward onto the ground and lies there.
    p.tf.angle = base.angle - pose.fall * 1.45;
    // The shift forward by 14 keeps the lying body nearer its old place, since turning about the
    // feet would throw it wholly behind them. The lift grows with girth because a thicker body
    // needs more room above the ground.
    p.tf.x = base.x + pose.fall * 14 * base.scale;
    p.tf.y = base.y - pose.fall * 5 * base.scale * look.girth;
  } else if (pose.fall > 0) {
    // Beasts, riders, dragons and machines show the fall in their own functions by folding legs or
    // sinking parts, so the transform adds just a slight tilt.
    p.tf.angle = base.angle + pose.fall * 0.12;
  }
  // There is no default case, so a new plan draws nothing until it is added here; it also needs a
  // decision in the topple test above.
  switch (look.plan) {
    case Plan::Humanoid: DrawHumanoid(p, look, pose); break;
    case Plan::Rider: DrawRider(p, look, pose); break;
    case Plan::Beast: DrawBeast(p, look, pose); break;
    case Plan::Bird: DrawBird(p, look, pose); break;
    case Plan::Insect: DrawInsect(p, look, pose); break;
    case Plan::Dragon: DrawDragon(p, look, pose); break;
    case Plan::Naga: DrawNaga(p, look, pose); break;
    case Plan::Spirit: DrawSpirit(p, look, pose); break;
    case Plan::Eye: DrawEye(p, look, pose); break;
    case Plan::Machine: DrawMachine(p, look, pose); break;
  }
  p.tf = base;
}

}  // namespace datagen::combatart
