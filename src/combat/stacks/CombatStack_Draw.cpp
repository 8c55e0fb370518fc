// How a stack is shown: its creature frame drawn round its hex's reference point with the
// outline and tint of its state, the box with its count, the frame of an effect animation over
// it, and the loops that play a group of frames over a saved background.
//
// A creature frame holds the hex's reference point at (196, 267) from its top-left corner;
// facing left, the frame is mirrored about that point. Tints go to the sprite's palette for one
// draw and are taken back at once: the sprite is shared by every stack of the creature.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "combat/CombatEffectTable.h"
#include "combat/CombatManager.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "platform/Clock.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int REFERENCE_X = 196;
constexpr int REFERENCE_Y = 267;
constexpr int FIELD_WIDTH = 800;   // the battlefield area, 0, 0 to 799, 555
constexpr int FIELD_HEIGHT = 556;

// Outline colours (entries of the game palette).
constexpr int OUTLINE_TARGET = 112;
constexpr int OUTLINE_ACTING = 96;

// One step of a walk is drawn in frames of group 0 moving this far.
constexpr int STEP_HEIGHT = 42;
constexpr int STEP_WIDTH = 44;

// The count box: its place beside the creature, the tinted inside and the text box.
constexpr int COUNT_BOX_WIDTH = 30;
constexpr int COUNT_BOX_HEIGHT = 15;
constexpr int COUNT_TINT_WIDTH = 28;
constexpr int COUNT_TINT_HEIGHT = 9;
constexpr float COUNT_TINT_SATURATION = 0.8f;
constexpr float HUE_NO_EFFECT = 0.75f;  // violet
constexpr float HUE_STEP = 0.1667f;     // harmful 0 red, mixed yellow, beneficial green
constexpr int COUNT_TEXT_COLOUR = 4;
constexpr int HALF_HEX = 22;            // a two-hex stack's middle lies this far toward its front

constexpr int ANIMATION_FRAME_MS = 100;
constexpr int ANIMATION_MARGIN = 17;    // the dirty rectangle's widening on either side

struct Box {
  int left, top, right, bottom;  // inclusive
};

Box Union(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The battlefield part of the surface: every stack drawing clips to it.
PixelTarget FieldTarget(Bitmap16& surface) {
  PixelTarget t = PixelTarget::Of(surface);
  t.width = std::min(t.width, FIELD_WIDTH);
  t.height = std::min(t.height, FIELD_HEIGHT);
  return t;
}

uint16_t GameColour(int entry) { return entry && gamePalette ? gamePalette->colours[entry & 0xFF] : 0; }

// The tint of the stack's state on a copy of the palette; false when it has none.
bool TintPalette(const CombatStack& s, Palette& palette) {
  const float t = s.tintValue;
  if (s.HasFlag(STACK_TINT_HUE)) {
    palette.AdjustHsv(0.0f, t, t + 1.0f, t + 1.0f);
  } else if (s.HasFlag(STACK_TINT_SATURATION)) {
    palette.AdjustSaturation(t);
  } else if (s.HasEffect(EFFECT_STONE)) {
    palette.MakeGrey();
  } else if (s.HasFlag(STACK_COPY)) {
    palette.AdjustHsv(0.67f, 1.0f, 2.0f, 2.0f);
  } else {
    return false;
  }
  return true;
}

// Hue of the count box: violet without effects, else from red (all harmful) through yellow to
// green (all beneficial) by the effects' kinds.
float CountBoxHue(const CombatStack& s) {
  int active = 0, sum = 0, magnitude = 0;
  for (int id = 0; id < NUM_STACK_EFFECTS; ++id) {
    if (s.effectRounds[id] <= 0) continue;
    ++active;
    sum += spellTraits[id].kind;
    magnitude += std::abs(spellTraits[id].kind);
  }
  if (active == 0) return HUE_NO_EFFECT;
  const float a = magnitude ? static_cast<float>(sum) / static_cast<float>(magnitude) : 0.0f;
  return (a + 1.0f) * HUE_STEP;
}

}  // namespace

// --- Drawing ------------------------------------------------------------------------------

// The rectangle the stack's current frame covers with the reference point at (x, y).
static Box FrameBox(const CombatStack& s, int x, int y) {
  const SpriteFrame* f = s.combatSprite ? s.combatSprite->Frame(s.animGroup, s.animFrame) : nullptr;
  const int width = f ? f->FullWidth() : 2 * REFERENCE_X;
  const int height = f ? f->FullHeight() : REFERENCE_Y;
  const int left = s.facing == 1 ? x - REFERENCE_X : x + REFERENCE_X - width;
  return {left, y - REFERENCE_Y, left + width - 1, y - REFERENCE_Y + height - 1};
}

// Moves (x, y) along the step being animated; answers the vertical part.
static int StepOffset(const CombatStack& s, int& x, int& y) {
  if (s.animGroup != ANIM_GROUP_MOVING || s.HasFlag(STACK_FLIES) || !s.combatSprite) return 0;
  const int n = s.combatSprite->FrameCount(ANIM_GROUP_MOVING);
  if (n <= 0) return 0;
  const int dy = s.animFrame * STEP_HEIGHT / n;
  const int dx = s.animFrame * STEP_WIDTH / n;
  static constexpr int X_PART[8] = {1, 2, 1, -1, -2, -1, 0, 0};  // in halves of dx
  static constexpr int Y_PART[8] = {-1, 0, 1, 1, 0, -1, -1, 1};
  const int d = s.stepDirection & 7;
  x += X_PART[d] * dx / 2;
  y += Y_PART[d] * dy;
  return Y_PART[d] * dy;
}

static void DrawCreature(CombatStack& s, CombatManager& cm, const PixelTarget& target, int x, int y) {
  Sprite* sprite = s.combatSprite;
  const SpriteFrame* frame = sprite ? sprite->Frame(s.animGroup, s.animFrame) : nullptr;
  if (!frame) return;
  int outline = 0;
  if (cm.targetHighlighted && cm.targetOutlineHex == s.hex) outline = OUTLINE_TARGET;
  if (cm.actingOutline && cm.actingOutlineHex == s.hex) outline = OUTLINE_ACTING;
  if (s.hovered) outline = OUTLINE_TARGET;
  if (s.side >= 0 && s.side < COMBAT_SIDES && s.slot >= 0 && s.slot < MAX_STACKS_PER_SIDE && cm.previewMarks[s.side][s.slot])
    outline = OUTLINE_TARGET;  // an area spell's preview

  uint16_t* colours = sprite->GetPaletteColours();
  std::array<uint16_t, 256> saved{};
  bool tinted = false;
  if (colours) {
    std::copy(colours, colours + 256, saved.begin());
    Palette palette{std::span<const uint16_t, 256>(saved)};
    tinted = TintPalette(s, palette);
    if (tinted) std::copy(palette.colours.begin(), palette.colours.end(), colours);
  }
  const Box box = FrameBox(s, x, y);
  sprite->DrawFrameWithShadow(s.animGroup, s.animFrame, 0, 0, frame->FullWidth(), frame->FullHeight(), target,
                              box.left, box.top, s.facing == 0, GameColour(outline));
  if (tinted) std::copy(saved.begin(), saved.end(), colours);
}

static void DrawCountBox(const CombatStack& s, CombatManager& cm, Bitmap16& surface, int x, int y) {
  int dx = s.facing == 1 ? 22 : 52;
  int dy = s.facing == 1 ? -15 : -30;
  int ahead = 1;
  if (s.IsTwoHex()) {
    dx += 44;
    ahead = 2;
  }
  // The hex ahead of the stack in its row: a stack standing there (or a wall) pushes the box
  // under the creature.
  const int column = s.hex % COMBAT_COLUMNS + (s.facing == 1 ? ahead : -ahead);
  const int aheadHex = s.hex >= 0 && column >= 0 && column < COMBAT_COLUMNS ? s.hex - s.hex % COMBAT_COLUMNS + column : -1;
  const CombatStack* other = cm.GetStackOnHex(aheadHex);
  const bool blocked = aheadHex >= 0 && (cm.hexes[aheadHex].flags & HEX_BLOCKED);
  if ((other && !other->moving) || blocked) {
    dx -= 37;
    dy = -15;
  } else {
    dx += s.animTraits.CountBoxOffset();
  }
  if (s.facing == 0) dx = -dx;
  const int bx = x + dx, by = y + dy;
  if (bx < 0 || bx >= FIELD_WIDTH || by < 0 || by >= FIELD_HEIGHT) return;

  if (cm.numberBox) cm.numberBox->BlitTo(0, 0, COUNT_BOX_WIDTH, COUNT_BOX_HEIGHT, surface, bx, by, false);
  surface.SetHueSaturation(bx + 1, by + 1, COUNT_TINT_WIDTH, COUNT_TINT_HEIGHT, CountBoxHue(s), COUNT_TINT_SATURATION);
  if (tinyFont) {
    const std::string text = std::to_string(s.countShown == -1 ? s.count : s.countShown);
    tinyFont->DrawText(text, surface, bx, by, COUNT_BOX_WIDTH, COUNT_BOX_HEIGHT, COUNT_TEXT_COLOUR, TEXT_ALIGN_CENTRE,
                       -1);
  }
}

static void DrawEffectFrame(const CombatStack& s, const CombatManager& cm, const PixelTarget& target, int x, int y) {
  const CombatEffectAnimation* effect = GetCombatEffectAnimation(cm.effectId);
  const SpriteFrame* frame = cm.effectSprite ? cm.effectSprite->Frame(0, cm.effectFrame) : nullptr;
  if (!effect || !frame) return;
  const int c = effect->placement;
  const int w = frame->FullWidth(), h = frame->FullHeight();
  const int cx = x + (s.IsTwoHex() ? (s.facing == 1 ? HALF_HEX : -HALF_HEX) : 0);
  const int cy = y;
  int ex = c, ey = c;
  switch (c & EFFECT_PLACEMENT_MASK) {
    case EFFECT_AT_FEET: ex = cx - w / 2, ey = cy - h; break;
    case EFFECT_ON_CREATURE: ex = cx - w / 2, ey = cy - h / 2 - s.spriteTop / 2; break;
    case EFFECT_ABOVE: ex = cx - w / 2, ey = cy - h - s.spriteTop; break;
    case EFFECT_BESIDE: {
      const SpriteFrame* standing = s.combatSprite ? s.combatSprite->Frame(ANIM_GROUP_STANDING, 0) : nullptr;
      const int right = standing ? standing->Left() + standing->StoredWidth() : REFERENCE_X;
      ex = s.facing == 1 ? x - REFERENCE_X + right : x + REFERENCE_X - right - w;
      ey = cy - h / 2 - s.spriteTop / 2;
      break;
    }
    default: break;
  }
  cm.effectSprite->DrawFrameTranslucent(0, cm.effectFrame, 0, 0, w, h, target, ex, ey, s.facing == 0,
                                        (c & EFFECT_SEE_THROUGH) != 0);
}

void CombatStack::Draw(int x, int y, bool countOnly) {
  CombatManager* cm = combatManager;
  if (!cm || cm->IsHidden() || cm->IsDrawingSuspended() || creatureId < 0) return;
  Bitmap16* surface = cm->DrawSurface();
  if (!surface) return;
  const PixelTarget target = FieldTarget(*surface);
  x += drawOffsetX;
  y += drawOffsetY;
  cm->stepOffsetY = StepOffset(*this, x, y);

  if (!countOnly) DrawCreature(*this, *cm, target, x, y);
  const bool standing = animGroup == ANIM_GROUP_STANDING || animGroup == ANIM_GROUP_MOUSE_OVER;
  if (cm->singleStackDrawing || (!IsDead() && !IsWarMachine() && !moving && standing))
    DrawCountBox(*this, *cm, *surface, x, y);
  if (effectMarker && !countOnly) DrawEffectFrame(*this, *cm, target, x, y);
}

bool CombatStack::SetHovered(bool on) {
  if ((hovered != 0) == on) return false;
  hovered = on;
  if (combatManager && side >= 0 && side < COMBAT_SIDES && slot >= 0 && slot < MAX_STACKS_PER_SIDE)
    combatManager->redrawMarks[side][slot] = 1;
  if (on) {
    const bool hasMouseOver = combatSprite && combatSprite->FrameCount(ANIM_GROUP_MOUSE_OVER) > 0;
    if (hasMouseOver && animGroup != ANIM_GROUP_MOUSE_OVER)
      animGroup = ANIM_GROUP_MOUSE_OVER;
    else if (animGroup != ANIM_GROUP_STANDING)
      animGroup = ANIM_GROUP_STANDING;
    animFrame = 0;
  }
  return true;
}

// --- Animation ----------------------------------------------------------------------------

void CombatStack::SaveBackground() {
  CombatManager* cm = combatManager;
  if (!cm || cm->IsHidden()) return;
  Bitmap16* surface = cm->DrawSurface();
  if (!surface || !cm->battlefieldBuffer) return;
  excluded = 1;
  cm->DrawBattlefield(false);
  excluded = 0;
  surface->BlitToBitmap(0, 0, surface->width, surface->height, *cm->battlefieldBuffer, 0, 0, 0);
}

void CombatStack::PlayAnimation(int group, int frames, int first) {
  CombatManager* cm = combatManager;
  if (!cm || cm->IsHidden() || hex < 0 || hex >= NUM_COMBAT_HEXES) return;
  const int x = cm->hexes[hex].x, y = cm->hexes[hex].y;
  Box previous = FrameBox(*this, x, y);
  const int available = combatSprite ? combatSprite->FrameCount(group) : 0;
  if (frames < 0) frames = available - first;
  animGroup = group;
  const double speed = CombatSpeedFactor();
  const int moveFrames = combatSprite ? std::max(1, combatSprite->FrameCount(ANIM_GROUP_MOVING)) : 1;
  const uint32_t frameTime = static_cast<uint32_t>(
      group == ANIM_GROUP_MOVING ? speed * animTraits.MovementTime() / moveFrames : speed * ANIMATION_FRAME_MS);

  Bitmap16* surface = cm->DrawSurface();
  for (int f = first; f < first + frames && f < available; ++f) {
    animFrame = f;
    if (surface && cm->battlefieldBuffer) {
      const int width = previous.right - previous.left + 1, height = previous.bottom - previous.top + 1;
      cm->battlefieldBuffer->BlitToBitmap(previous.left, previous.top, width, height, *surface, previous.left,
                                          previous.top, 0);
    }
    cm->singleStackDrawing = 1;
    Draw(x, y, false);
    cm->singleStackDrawing = 0;
    Box now = FrameBox(*this, x, y);
    now.left -= ANIMATION_MARGIN;
    now.right += ANIMATION_MARGIN;
    WaitUntil(cm->animationClock);
    cm->animationClock = std::max(platform::TimeGetTime(), cm->animationClock + frameTime);
    const Box changed = Union(previous, now);
    if (heroWindowManager && surface == heroWindowManager->screen.get())
      heroWindowManager->UpdateScreenRect(changed.left, changed.top, changed.right - changed.left + 1,
                                          changed.bottom - changed.top + 1);
    previous = now;
  }
}

void CombatStack::TurnAround(bool animate) {
  if (animate) PlayAnimation(facing == 1 ? ANIM_GROUP_TURN_RIGHT_TO_LEFT : ANIM_GROUP_TURN_LEFT_TO_RIGHT, -1, 0);
  // A two-hex stack keeps its two hexes: its own (rear) hex becomes the other one of the pair.
  if (IsTwoHex() && combatManager && hex >= 0) {
    combatManager->ClearStackFromHexes(*this);
    hex += facing == 1 ? 1 : -1;
    facing = 1 - facing;
    combatManager->PutStackOnHexes(*this, hex);
  } else {
    facing = 1 - facing;
  }
  if (animate) {
    PlayAnimation(facing == 0 ? ANIM_GROUP_TURN_RIGHT_TO_LEFT_END : ANIM_GROUP_TURN_LEFT_TO_RIGHT_END, -1, 0);
    PlayAnimation(ANIM_GROUP_STANDING, 1, 0);
  }
}
