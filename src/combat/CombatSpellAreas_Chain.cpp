// The chained bolt of spell 19: it strikes the stack it is cast on, then jumps to the nearest
// stack on the screen that it can affect and has not struck yet, with half the damage at every
// jump, 4 stacks in all at school levels 0 and 1 and 5 at levels 2 and 3. Also the drawing of
// a lightning bolt between two points, which a creature's lightning attack shares.
//
// Which stack the bolt jumps to is a rule: it is measured between the stacks' hex points (not
// their pictures, which a hidden battle does not load), so both machines of a network battle and
// a hidden battle choose alike. The bolt's jagged path is decoration and draws from this
// machine's own generator.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/PixelFormat.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "platform/Clock.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr std::array<int, 4> CHAIN_JUMPS = {4, 4, 5, 5};
constexpr int REACTING_TARGETS = 3;      // the first targets that make their own hero react
constexpr int ANIMATION_FIRST_STRIKE = 37;
constexpr int CHAIN_PAUSE_MS = 100;
constexpr int NO_DISTANCE = 999999;
constexpr int MIN_SEGMENT = 8, MAX_SEGMENT = 30;
constexpr int THICK_SEGMENT = 20;        // longer segments draw a thicker bolt
constexpr int VIEW_RIGHT = 799, VIEW_BOTTOM = 555;
constexpr int BOLT_BUFFER_BYTES = 3000;  // the most path a bolt may have
constexpr int BRANCH_SPREAD_DEGREES = 45;
constexpr double PI = 3.14159265358979323846;

// One straight piece of a bolt, drawn at `step` of the progressive drawing.
struct BoltSegment {
  int16_t x0, y0, x1, y1;
  uint8_t step;
  uint8_t branch;  // 0 the main path, else a branch (drawn thinner)
};
constexpr size_t MAX_BOLT_SEGMENTS = BOLT_BUFFER_BYTES / sizeof(BoltSegment);

int IntDistance(int dx, int dy) {
  return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// A jagged run from (x, y) along the angle for `length` pixels in pieces of `segment`; each
// joint swerves sideways by up to swerve % of a piece, drawing back toward the straight line so
// the run keeps its course. With a target the last joint is the target itself.
void AddRun(std::vector<BoltSegment>& path, double x, double y, double angle, double length, int segment,
            int swerve, int firstStep, int branch, const int* targetX, const int* targetY) {
  const int pieces = std::max(1, static_cast<int>(length / segment));
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double limit = segment * swerve / 100.0;
  double offset = 0.0;
  double px = x, py = y;
  for (int i = 1; i <= pieces && path.size() < MAX_BOLT_SEGMENTS; ++i) {
    offset = offset / 2 + LocalRandomInRange(-static_cast<int>(limit), static_cast<int>(limit));
    double nx = x + dx * length * i / pieces - dy * offset;
    double ny = y + dy * length * i / pieces + dx * offset;
    if (i == pieces && targetX) {
      nx = *targetX;
      ny = *targetY;
    }
    path.push_back({static_cast<int16_t>(std::lround(px)), static_cast<int16_t>(std::lround(py)),
                    static_cast<int16_t>(std::lround(nx)), static_cast<int16_t>(std::lround(ny)),
                    static_cast<uint8_t>(std::min(255, firstStep + i - 1)), static_cast<uint8_t>(branch)});
    px = nx;
    py = ny;
  }
}

// A square brush of `size` pixels along the line, clipped to the surface and the view.
void DrawThickLine(Bitmap16& surface, int x0, int y0, int x1, int y1, int size, uint16_t colour) {
  const int right = std::min(surface.width - 1, VIEW_RIGHT), bottom = std::min(surface.height - 1, VIEW_BOTTOM);
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const int half = size / 2;
  for (int i = 0; i <= steps; ++i) {
    const int cx = steps ? x0 + (x1 - x0) * i / steps : x0, cy = steps ? y0 + (y1 - y0) * i / steps : y0;
    for (int y = cy - half; y < cy - half + size; ++y) {
      if (y < 0 || y > bottom) continue;
      for (int x = cx - half; x < cx - half + size; ++x)
        if (x >= 0 && x <= right) *surface.PixelAddress(x, y) = colour;
    }
  }
}

}  // namespace

// --- The chain --------------------------------------------------------------------------------

int CombatManager::FindNearestChainTarget(const CombatStack& from, bool roll) {
  if (!IsFieldHex(from.hex)) return -1;
  const int fromX = from.GetCentreX(), fromY = hexes[static_cast<size_t>(from.hex)].y;
  int best = NO_DISTANCE;
  const CombatStack* found = nullptr;
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (const CombatStack& c : stacks[static_cast<size_t>(side)]) {
      if (c.creatureId < 0 || !IsFieldHex(c.hex) || stackMarks[static_cast<size_t>(side)][static_cast<size_t>(c.slot)])
        continue;
      const bool takes = roll ? RollSpellEffect(SPELL_CHAIN, 1 - side, &c, false)
                              : GetSpellEffectChance(SPELL_CHAIN, 1 - side, &c, false, true) > 0.0;
      if (!takes) continue;
      const int distance = IntDistance(c.GetCentreX() - fromX, hexes[static_cast<size_t>(c.hex)].y - fromY);
      if (distance < best) {
        best = distance;
        found = &c;
      }
    }
  return found ? found->hex : -1;
}

void CombatManager::CastChainDamage(int firstHex, int level, int power) {
  const SpellTraits& traits = spellTraits[SPELL_CHAIN];
  const int schoolLevel = std::clamp(level, 0, 3);
  const int side = actingSide & 1;
  const Hero* caster = heroes[static_cast<size_t>(side)];
  const bool shown = !IsHidden();
  ClearStackMarks();
  if (shown && mouseManager) mouseManager->Hide();

  const int firstDamage = GetSpellDamage(SPELL_CHAIN, power, schoolLevel, nullptr, nullptr, nullptr, false);
  int damage = firstDamage;
  int killed = 0;
  int hex = firstHex;
  const CombatStack* previous = nullptr;
  for (int jump = 0; jump < CHAIN_JUMPS[static_cast<size_t>(schoolLevel)] && IsFieldHex(hex); ++jump) {
    CombatStack* s = GetStackOnHex(hex);
    if (!s) break;
    if (shown) {
      if (!previous) {
        PlayAnimationOnStack(ANIMATION_FIRST_STRIKE, s, 0, false);
      } else {
        const int x0 = previous->GetCentreX(), y0 = previous->GetCentreY();
        const int x1 = s->GetCentreX(), y1 = s->GetCentreY();
        const int segment = std::clamp(IntDistance(x1 - x0, y1 - y0) / 10, MIN_SEGMENT, MAX_SEGMENT);
        DrawLightningBolt(false, x0, y0, x1, y1, LightningShape{}, segment, segment > THICK_SEGMENT ? 3 : 2);
        WaitFor(static_cast<int>(CHAIN_PAUSE_MS * CombatSpeedFactor()));
        DrawBattlefield(true);
      }
    }
    if (jump < REACTING_TARGETS && s->side == side) heroReactionMarks[LOSS_REACTION][static_cast<size_t>(side)] = 1;
    const int dealt = GetModifiedSpellDamage(damage, SPELL_CHAIN, caster, s->GetControllingHero(), s, false);
    killed += s->TakeDamage(dealt);
    stackMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)] = 1;
    previous = s;
    hex = FindNearestChainTarget(*s, true);
    if (hex < 0) break;
    damage /= 2;
  }

  for (auto& sideStacks : stacks)
    for (CombatStack& s : sideStacks)
      if (s.creatureId >= 0 && stackMarks[static_cast<size_t>(s.side)][static_cast<size_t>(s.slot)]) {
        s.wasHit = 1;
        s.effectMarker = 1;
      }
  if (previous)
    LogDamage(traits.name, 1,
              GetModifiedSpellDamage(firstDamage, SPELL_CHAIN, caster, heroes[static_cast<size_t>(1 - side)], nullptr, false),
              nullptr, killed);
  PlayReactions(traits.animation);
  if (shown) {
    DrawBattlefield(true);
    if (mouseManager) mouseManager->Show(false);
  }
}

// --- The bolt ---------------------------------------------------------------------------------

void CombatManager::DrawLightningBolt(bool hideCursor, int x0, int y0, int x1, int y1, const LightningShape& shape,
                                      int segmentLength, int thickness) {
  Bitmap16* surface = DrawSurface();
  if (IsHidden() || !surface || !surface->pixels) return;
  const int segment = std::max(1, segmentLength);
  const double length = std::max(1, IntDistance(x1 - x0, y1 - y0));
  const double angle = std::atan2(static_cast<double>(y1 - y0), static_cast<double>(x1 - x0));

  std::vector<BoltSegment> path;
  path.reserve(MAX_BOLT_SEGMENTS);
  AddRun(path, x0, y0, angle, length, segment, shape.swerve, 0, 0, &x1, &y1);
  // Branches split off the main path at random joints and fork away from its course.
  const size_t mainPieces = path.size();
  int branches = 0;
  for (size_t i = 0; i + 1 < mainPieces && branches < shape.maxBranches; ++i) {
    if (LocalRandomInRange(1, 100) > shape.branchChance) continue;
    const double fork = LocalRandomInRange(-BRANCH_SPREAD_DEGREES, BRANCH_SPREAD_DEGREES) * PI / 180.0;
    const double reach = std::min<double>(shape.branchLength, length / 2) * LocalRandomInRange(50, 100) / 100.0;
    ++branches;
    AddRun(path, path[i].x1, path[i].y1, angle + fork, reach, segment, shape.swerve, path[i].step + 1, branches,
           nullptr, nullptr);
  }

  if (hideCursor && mouseManager) mouseManager->Hide();
  const PixelFormat& format = DisplayPixelFormat();
  const uint8_t halo = static_cast<uint8_t>(255 * std::clamp(shape.glow, 0, 100) / 100);
  const uint16_t haloColour = format.FromRgb(halo / 2, halo / 2, halo);
  const uint16_t coreColour = format.FromRgb(235, 240, 255);
  const bool toScreen = heroWindowManager && surface == heroWindowManager->screen.get();
  int lastStep = 0;
  for (const BoltSegment& s : path) lastStep = std::max<int>(lastStep, s.step);
  for (int step = 0; step <= lastStep; ++step) {
    const uint32_t stepStart = platform::TimeGetTime();
    int left = VIEW_RIGHT, top = VIEW_BOTTOM, right = 0, bottom = 0;
    for (const BoltSegment& s : path) {
      if (s.step != step) continue;
      const int size = s.branch ? std::max(1, thickness - 1) : thickness;
      DrawThickLine(*surface, s.x0, s.y0, s.x1, s.y1, size + 2, haloColour);
      DrawThickLine(*surface, s.x0, s.y0, s.x1, s.y1, size, coreColour);
      const int reach = size / 2 + 2;
      left = std::min({left, s.x0 - reach, s.x1 - reach});
      top = std::min({top, s.y0 - reach, s.y1 - reach});
      right = std::max({right, s.x0 + reach, s.x1 + reach});
      bottom = std::max({bottom, s.y0 + reach, s.y1 + reach});
    }
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, VIEW_RIGHT), bottom = std::min(bottom, VIEW_BOTTOM);
    if (toScreen && right >= left && bottom >= top)
      heroWindowManager->UpdateScreenRect(left, top, right - left + 1, bottom - top + 1);
    WaitUntil(stepStart + static_cast<uint32_t>(std::max(0, shape.stepMs)));
  }
  if (hideCursor && mouseManager) mouseManager->Show(false);
}
