// After a blow, a shot or a spell has been resolved, the stacks it touched react in one pass:
// attackers play their strike, hit stacks flinch (or defend), the dying fall, an effect
// animation runs over the stacks marked for it. Then the effects the blow left pending are
// cast and the dead leave the field. The pass also holds the flights over the battlefield
// (missiles, spell bolts, the catapult's stone) and the log line of a blow.
//
// Timing of the pass: attackers start at once; every other reaction waits until the attack is
// on its last frame, unless it would no longer fit, so a hit stack flinches as the blow lands.
// The pass lasts max(E, R, A, R + A - 1) steps of 100 ms (E effect frames, A the longest
// attack, R the longest flinch or fall), every step scaled by the combat speed.
//
// A hidden battle keeps only the rules: pending effects are cast, the dead are removed and
// the marks cleared; it draws, plays and waits for nothing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/CombatEffectTable.h"
#include "engine/core/FormatString.h"
#include "combat/CombatManager.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "platform/Clock.h"
#include "world/Hero.h"

namespace {

constexpr int REACTION_STEP_MS = 100;
constexpr int ARC_STEP_MS = 100;
constexpr int FLIGHT_STEP_MS = 33;
constexpr int MISSILE_STEP_LENGTH = 40;  // pixels of a missile step; (d + 20) / 40 steps
constexpr int BOLT_STEP_LENGTH = 31;     // (d + 15) / 31 steps
constexpr int ARC_STEP_LENGTH = 20;      // (d + 10) / 20 steps
constexpr int SHOT_ANGLE_UP = 25;        // degrees above which a shot goes up (group 14)
constexpr int MISSILE_ANGLES = 12;       // angle thresholds of a creature's missile frames

// Animation groups of the pass.
constexpr int GROUP_STANDING = 2;
constexpr int GROUP_HIT = 3;
constexpr int GROUP_DEFEND_HIT = 4;
constexpr int GROUP_DEATH = 5;
constexpr int GROUP_SHOT_UP = 14;
constexpr int GROUP_SHOT_STRAIGHT = 15;
constexpr int GROUP_SHOT_DOWN = 16;
constexpr uint8_t NO_REACTION = 255;

// Sound slots played as a reaction starts.
constexpr int SOUND_ATTACK = 1;
constexpr int SOUND_WINCE = 2;
constexpr int SOUND_KILL = 4;
constexpr int SOUND_DEFEND = 5;

// Where flights may draw: the battlefield view.
constexpr int VIEW_RIGHT = 799;
constexpr int VIEW_BOTTOM = 555;

// Log texts.
constexpr int TEXT_DAMAGE_ONE = 377;
constexpr int TEXT_DAMAGE_MANY = 378;
constexpr int TEXT_KILLED_ONE = 379;
constexpr int TEXT_KILLED_MANY = 380;
constexpr int TEXT_MACHINE_DESTROYED = 668;
constexpr int TEXT_CREATURE = 43;
constexpr int TEXT_CREATURES = 44;

// Reaction states of a stack in the pass (its reactionFrameCounter).
enum : int { REACTION_WAITING = 0, REACTION_RUNNING = 1, REACTION_FINISHED = 2 };

bool IsShotGroup(int group) { return group >= GROUP_SHOT_UP && group <= GROUP_SHOT_DOWN; }

int FrameCount(const CombatStack& s, int group) { return s.combatSprite ? s.combatSprite->FrameCount(group) : 0; }

// The picture of a set chosen by a flight's direction: angle thresholds from steep upward to
// steep downward, a picture between each two; a vertical flight takes the first going up and
// the last going down.
int PictureForAngle(double angle, const float* thresholds, int count, int pictures) {
  if (pictures <= 0) return 0;
  const int n = std::min(pictures, count);
  for (int i = 1; i < n; ++i)
    if (angle > (thresholds[i] + thresholds[i - 1]) / 2.0) return i - 1;
  return pictures - 1;
}

int PictureForFlight(int dx, int dy, const float* thresholds, int count, int pictures) {
  if (dx == 0) return dy < 1 ? 0 : std::max(0, pictures - 1);
  const double angle = std::atan(-static_cast<double>(dy) / std::abs(dx)) * 180.0 / std::numbers::pi;
  return PictureForAngle(angle, thresholds, count, pictures);
}

int Distance(int dx, int dy) { return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)); }

struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool Empty() const { return right < left || bottom < top; }
};

Rect Join(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Rect ClipToView(Rect r) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, VIEW_RIGHT);
  r.bottom = std::min(r.bottom, VIEW_BOTTOM);
  return r;
}

// One flight: a picture drawn at `steps` points, each over the background restored under the
// previous one, the changed area copied to the display, each step lasting `stepMs` from its
// start; the last position is restored at the end.
struct Flight {
  const Sprite* sprite = nullptr;
  int group = 0;
  int steps = 0;
  int stepMs = 0;
  bool mirror = false;
  bool cycleFrames = false;  // the frames cycle step by step; otherwise `frame` throughout
  int frame = 0;
};

}  // namespace

// --- The reaction pass ------------------------------------------------------------------------

CombatManager::ReactionPlan CombatManager::PrepareReactions(int effect) {
  int attack = 0, flinch = 0, effectFrames = 0;
  bool marked = false;
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      if (s.creatureId < 0 || s.IsDead()) continue;
      s.shooting = IsShotGroup(s.animGroup);
      s.reactionGroup = NO_REACTION;
      s.reactionFrameCounter = REACTION_WAITING;
      if (s.effectMarker) marked = true;
      int group = -1;
      if (s.attackPending) {
        group = s.attackGroup;
        attack = std::max(attack, FrameCount(s, group));
      } else if (s.wasHit) {
        group = s.died ? GROUP_DEATH : s.HasFlag(STACK_DEFENDING) ? GROUP_DEFEND_HIT : GROUP_HIT;
        if (group != GROUP_DEFEND_HIT) flinch = std::max(flinch, FrameCount(s, group));
      }
      if (group < 0) continue;
      s.reactionGroup = static_cast<uint8_t>(group);
      s.reactionFrames = static_cast<uint8_t>(std::clamp(FrameCount(s, group) - (s.animGroup == group ? 1 : 0), 0, 255));
    }
  if (effect != -1 && marked && LoadEffectAnimation(effect) && effectSprite) effectFrames = effectSprite->FrameCount(0);
  return {std::max({effectFrames, flinch, attack, flinch + attack - 1}), attack};
}

bool CombatManager::LoadEffectAnimation(int effect) {
  if (effectSprite) ResourceManager::ReleaseSprite(effectSprite);
  effectSprite = nullptr;
  effectId = -1;
  effectFrame = 0;
  const CombatEffectAnimation* entry = GetCombatEffectAnimation(effect);
  if (!entry || IsHidden()) return false;
  effectSprite = ResourceManager::GetSprite(entry->sprite);
  if (!effectSprite) return false;
  effectId = effect;
  return true;
}

namespace {

// Shows the next frame of the stack's group; after the last one it stands again (group 2)
// and answers true, except that a dying stack stays on its last frame.
bool AdvanceFrame(CombatStack& s) {
  if (s.animFrame + 1 < FrameCount(s, s.animGroup)) {
    ++s.animFrame;
    return false;
  }
  if (s.animGroup != GROUP_DEATH) {
    s.animGroup = GROUP_STANDING;
    s.animFrame = 0;
  }
  return true;
}

void StartReaction(CombatStack& s) {
  s.animGroup = s.reactionGroup;
  s.animFrame = 0;
  s.reactionFrameCounter = REACTION_RUNNING;
  const int sound = s.attackPending             ? SOUND_ATTACK
                    : s.animGroup == GROUP_HIT   ? SOUND_WINCE
                    : s.animGroup == GROUP_DEATH ? SOUND_KILL
                                                 : SOUND_DEFEND;
  s.PlaySound(sound);
}

}  // namespace

void CombatManager::PlayReactions(int effect) {
  const bool shown = !IsHidden();
  if (shown) {
    const ReactionPlan plan = PrepareReactions(effect);
    const int steps = plan.steps;
    for (auto& side : stacks)
      for (CombatStack& s : side)
        if (s.IsAlive() && (s.attackPending || s.wasHit || s.shooting)) redrawMarks[s.side][s.slot] = 1;

    for (int i = 0; i < steps; ++i) {
      const uint32_t stepStart = platform::TimeGetTime();
      for (auto& side : stacks)
        for (CombatStack& s : side) {
          if (s.creatureId < 0 || s.IsDead()) continue;
          if (s.shooting && IsShotGroup(s.animGroup) && AdvanceFrame(s)) s.shooting = 0;
          if (s.reactionGroup == NO_REACTION || s.reactionFrameCounter == REACTION_FINISHED) continue;
          if (s.reactionFrameCounter == REACTION_RUNNING) {
            if (AdvanceFrame(s)) s.reactionFrameCounter = REACTION_FINISHED;
            continue;
          }
          const bool fitsLater = s.reactionFrames < steps - 1 - i;
          if (s.attackPending || i >= plan.attackFrames - 1 || !fitsLater) StartReaction(s);
        }
      if (effectSprite && i < effectSprite->FrameCount(0)) effectFrame = i;
      DrawBattlefield(true);
      WaitUntil(stepStart + static_cast<uint32_t>(REACTION_STEP_MS * CombatSpeedFactor()));
    }
  }

  // Displayed or not: the effects the blow left pending take hold on the stacks still standing.
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      const int pending = s.pendingEffect;
      if (pending < 0) continue;
      s.pendingEffect = -1;
      if (s.IsAlive()) CastSpell(pending, s.hex, true, -1, 0, 3);
    }

  if (shown) {
    // Everyone back to standing; the dead stay on their last frame.
    for (int guard = 0; guard < 256; ++guard) {
      bool moving = false;
      const uint32_t stepStart = platform::TimeGetTime();
      for (auto& side : stacks)
        for (CombatStack& s : side) {
          if (s.creatureId < 0 || s.IsDead() || s.animGroup == GROUP_STANDING || s.animGroup == GROUP_DEATH) continue;
          AdvanceFrame(s);
          moving = true;
        }
      if (!moving) break;
      DrawBattlefield(true);
      WaitUntil(stepStart + static_cast<uint32_t>(REACTION_STEP_MS * CombatSpeedFactor()));
    }
    LoadEffectAnimation(-1);
  }

  for (auto& marks : removedMarks) marks.fill(0);
  anyRemoved = 0;
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      if (!s.died) continue;
      s.Kill();
      if (s.IsWarMachine() && s.side >= 0 && s.side < COMBAT_SIDES && heroes[s.side]) heroes[s.side]->RemoveWarMachine(s.creatureId);
    }
  if (anyRemoved) FadeOutKilledStacks();
  for (auto& side : stacks)
    for (CombatStack& s : side) {
      s.shooting = 0;
      s.wasHit = 0;
      s.attackPending = 0;
      s.countShown = -1;
      s.effectMarker = 0;
    }
  DrawBattlefield(true);
}

// --- Shots and flights ------------------------------------------------------------------------

CombatManager::ShotGeometry CombatManager::ComputeShotGeometry(int creature, int x, int y, bool facingRight,
                                                               int targetX, int targetY, const Sprite* missile) {
  ShotGeometry shot;
  if (creature < 0 || creature >= NUM_CREATURES) return shot;
  const CreatureAnimTraits& anim = creatureAnimTraits[creature];
  auto launch = [&](int aim) {
    shot.x = facingRight ? x + anim.MissileOriginX(aim) : x - anim.MissileOriginX(aim);
    shot.y = y + anim.MissileOriginY(aim);
  };
  launch(1);
  const int dx = targetX - shot.x;
  const double angle = dx == 0 ? (targetY < shot.y ? 90.0 : -90.0)
                               : std::atan(-static_cast<double>(targetY - shot.y) / std::abs(dx)) * 180.0 / std::numbers::pi;
  // animFloats holds the creature's missile angle thresholds.
  shot.frame = missile ? PictureForAngle(angle, anim.animFloats.data(), MISSILE_ANGLES, missile->FrameCount(0)) : 0;
  const int aim = angle > SHOT_ANGLE_UP ? 0 : angle > -SHOT_ANGLE_UP ? 1 : 2;
  shot.group = GROUP_SHOT_UP + aim;
  launch(aim);
  return shot;
}

namespace {

void FlyOver(CombatManager& cm, const Flight& flight, int x0, int y0, int x1, int y1, int (*lift)(int dx, int step, int steps)) {
  Bitmap16* surface = cm.DrawSurface();
  Rect previous;
  auto restore = [&](const Rect& r) {
    if (!surface || !cm.battlefieldBuffer || r.Empty()) return;
    cm.battlefieldBuffer->BlitToBitmap(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, *surface, r.left, r.top, 0);
  };
  auto show = [&](const Rect& r) {
    if (r.Empty() || !heroWindowManager || surface != heroWindowManager->screen.get()) return;
    heroWindowManager->UpdateScreenRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
  };
  const int frames = flight.sprite ? flight.sprite->FrameCount(flight.group) : 0;
  const int dx = x1 - x0, dy = y1 - y0;
  for (int i = 0; i < flight.steps; ++i) {
    const uint32_t stepStart = platform::TimeGetTime();
    const int frame = flight.cycleFrames && frames > 0 ? i % frames : flight.frame;
    const SpriteFrame* picture = flight.sprite ? flight.sprite->Frame(flight.group, frame) : nullptr;
    const int w = picture ? picture->FullWidth() : 0, h = picture ? picture->FullHeight() : 0;
    const int x = x0 + dx * i / flight.steps;
    const int y = y0 + dy * i / flight.steps - (lift ? lift(dx, i, flight.steps) : 0);
    restore(previous);
    Rect now;
    if (picture && surface) {
      now = ClipToView({x - w / 2, y - h / 2, x - w / 2 + w - 1, y - h / 2 + h - 1});
      flight.sprite->DrawFrameToBitmap(flight.group, frame, 0, 0, w, h, *surface, x - w / 2, y - h / 2, flight.mirror, true);
    }
    show(ClipToView(Join(previous, now)));
    previous = now;
    WaitUntil(stepStart + static_cast<uint32_t>(flight.stepMs));
  }
  restore(previous);
  show(previous);
}

int StepTime(int ms) { return static_cast<int>(ms * CombatSpeedFactor()); }

// The height of an arc's step i of n above the straight line: its top is |dx| / 2 above it.
int ArcLift(int dx, int i, int n) { return static_cast<int>(2LL * std::abs(dx) * i * (n - i) / (static_cast<long long>(n) * n)); }

}  // namespace

void CombatManager::AnimateArc(int x0, int y0, int x1, int y1, const Sprite* sprite) {
  if (IsHidden()) return;
  Flight flight;
  flight.sprite = sprite;
  flight.steps = (Distance(x1 - x0, y1 - y0) + ARC_STEP_LENGTH / 2) / ARC_STEP_LENGTH;
  flight.stepMs = StepTime(ARC_STEP_MS);
  flight.cycleFrames = true;
  FlyOver(*this, flight, x0, y0, x1, y1, ArcLift);
}

void CombatManager::AnimateBolt(int x0, int y0, int x1, int y1, const float* angles, int pictures,
                                const char* const* names) {
  if (IsHidden() || !angles || !names || pictures <= 0) return;
  const int k = PictureForFlight(x1 - x0, y1 - y0, angles, pictures, pictures);
  Sprite* sprite = ResourceManager::GetSprite(names[k]);
  Flight flight;
  flight.sprite = sprite;
  flight.steps = std::max(1, (Distance(x1 - x0, y1 - y0) + BOLT_STEP_LENGTH / 2) / BOLT_STEP_LENGTH);
  flight.stepMs = StepTime(FLIGHT_STEP_MS);
  flight.cycleFrames = true;
  FlyOver(*this, flight, x0, y0, x1, y1, nullptr);
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

void CombatManager::AnimateMissile(int x0, int y0, int x1, int y1, const float* angles, const Sprite* sprite) {
  if (IsHidden()) return;
  Flight flight;
  flight.sprite = sprite;
  flight.steps = (Distance(x1 - x0, y1 - y0) + MISSILE_STEP_LENGTH / 2) / MISSILE_STEP_LENGTH;
  flight.stepMs = StepTime(FLIGHT_STEP_MS);
  flight.mirror = x1 < x0;
  flight.frame = angles && sprite ? PictureForFlight(x1 - x0, y1 - y0, angles, MISSILE_ANGLES, sprite->FrameCount(0)) : 0;
  FlyOver(*this, flight, x0, y0, x1, y1, nullptr);
}

void CombatManager::DrawRay(int, int, int, int, int, int) {}

// --- The log line of a blow -------------------------------------------------------------------

std::string CombatManager::FormatDamageLine(const std::string& name, int count, int damage, const CombatStack* target,
                                            int killed) {
  std::string line = FormatText(GeneralText(count == 1 ? TEXT_DAMAGE_ONE : TEXT_DAMAGE_MANY), name, damage);
  if (killed <= 0) return line;
  std::string dead;
  if (target && target->IsWarMachine()) {
    dead = FormatText(GeneralText(TEXT_MACHINE_DESTROYED), GetCreatureName(target->creatureId, killed));
  } else {
    const std::string noun = target ? GetCreatureName(target->creatureId, killed)
                                    : GeneralText(killed == 1 ? TEXT_CREATURE : TEXT_CREATURES);
    dead = killed == 1 ? FormatText(GeneralText(TEXT_KILLED_ONE), noun)
                       : FormatText(GeneralText(TEXT_KILLED_MANY), killed, noun);
  }
  return line + dead;
}

void CombatManager::LogDamage(const std::string& name, int count, int damage, const CombatStack* target, int killed) {
  if (IsHidden()) return;
  AddLogText(FormatDamageLine(name, count, damage, target, killed));
}

// --- Outlines, pauses and places --------------------------------------------------------------

void CombatManager::SetActingOutline(bool on) { actingOutline = on ? 1 : 0; }

void CombatManager::ClearTargetHighlight(bool redraw) {
  const bool was = targetHighlighted != 0;
  targetHighlighted = 0;
  targetOutlineHex = -1;
  if (was && redraw) DrawBattlefield(true);
}

void CombatManager::Pause(int ms) {
  if (!IsHidden()) WaitFor(StepTime(ms));
}

void CombatManager::MoveStackToHex(CombatStack& stack, int hex) {
  if (hex < 0 || hex >= NUM_COMBAT_HEXES) return;
  ClearStackFromHexes(stack);
  stack.hex = hex;
  PutStackOnHexes(stack, hex);
}
