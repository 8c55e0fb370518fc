// The shown battle drawn into the screen bitmap (or a test's bitmap): the background with the
// hex grid, the shading of the acting stack's reach and the mouse-hex marker; the heroes and
// their banners; the corpses and stacks row by row and layer by layer, so that nearer things
// cover farther ones; the idle animations; the effect animations over stacks and hexes; and
// the status texts that say what a click would do, with the damage an attack is expected to do.
//
// Drawing is incremental: the background is composed once and copied; a frame of the idle
// animations copies and draws only the dirty rectangle of the stacks marked for redraw.
//
// Everything random here is for the eye alone and comes from LocalRandomInRange: the two
// machines of a network battle draw frames at different times, and the shared generator must
// see the same draws on both.
#include <algorithm>
#include <cstdlib>

#include "combat/CombatEffectTable.h"
#include "combat/CombatManager.h"
#include "combat/TCombatWindow.h"
#include "combat/BattlefieldPaths.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/PixelTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// The battlefield's coordinates run from 0 to 799 across and 0 to 555 down. Rectangles in this
// code hold their last pixel inclusively, which is why widths are worked out as right - left + 1.
constexpr int FIELD_WIDTH = 800, FIELD_HEIGHT = 556;
// The grid area ends below the battlefield: 86 + 472 = 558, two rows past 556. Whoever copies from
// it must cut the height to 470, as ComposeBackground does.
constexpr int GRID_X = 58, GRID_Y = 86, GRID_WIDTH = 683, GRID_HEIGHT = 472;
constexpr int HEX_PICTURE_WIDTH = 45, HEX_PICTURE_HEIGHT = 52;
// The layers run from 0 to 7. A stack whose drawLayer lies outside that range is not met by the
// loop in DrawBattlefield and so is not drawn.
constexpr int DRAW_LAYERS = 8;
constexpr int CORPSE_LAYER = 1;
constexpr int SIEGE_LAYER = 4;
constexpr int MIDDLE_ROW = 5;   // the gate's row; below it a siege is drawn right to left

// Shading marks.
constexpr uint8_t SHADE_NONE = 0, SHADE_STACK = 1, SHADE_REACH = 3;

// The heroes and their banners.
constexpr int LEFT_BANNER_X = 29, RIGHT_BANNER_X = 755, BANNER_Y = 20;
constexpr int LEFT_HERO_X = -43, RIGHT_HERO_X = 693, HERO_Y = -19;
constexpr int HERO_REST_GROUP = 0, HERO_POSE_GROUP = 1;
constexpr uint32_t HERO_REST_MS = 4500;

// The idle animations.
constexpr uint32_t IDLE_STEP_MS = 100;
constexpr int IDLE_FRAME_CHANCE = 7;   // a breathing stack moves on when 0-100 comes out above it
constexpr int CYCLE_FIRST = 96, CYCLE_LAST = 103;
constexpr int CYCLE2_FIRST = 112, CYCLE2_LAST = 119;

// Effect animations at a hex.
constexpr int HEX_HEIGHT = 52;
constexpr int CENTRE_RAISE = 37;
// This bit shares the placement field of the effect table with the position codes below.
// PlayAnimationAtHex tests it on its own and masks it off before it looks at the code.
constexpr int EFFECT_MIRROR = 0x100;
constexpr int AT_HEX_FOOT = 0, AT_HEX_CENTRE = 1, AT_HEX_LEFT = 4;
constexpr int HIT_GROUP = 3;
constexpr uint32_t CAST_FRAME_MS = 100;

// Texts of the general table.
enum : int {
  TEXT_CAST_ON = 28,
  TEXT_MELEE = 37,
  TEXT_SHOOT_LAST = 38,
  TEXT_TOWER = 157,
  TEXT_CANNOT_AFFECT = 181,
  TEXT_PLAIN_TARGET = 221,
  TEXT_WALK = 295,
  TEXT_FLY = 296,
  TEXT_SHOOT = 297,
  TEXT_INFORMATION = 298,
  TEXT_NO_SHOTS = 299,
  TEXT_ABILITY_13 = 300,
  TEXT_ABILITY_51 = 301,
  TEXT_ABILITY_37 = 302,
  TEXT_OWN_HERO = 418,
  TEXT_ENEMY_HERO = 419,
  TEXT_FIRST_AID = 420,
  TEXT_NO_CHARGES_ONE = 697,
  TEXT_NO_CHARGES_MANY = 698,
  TEXT_FIELD_BLOCKS = 699,
  TEXT_ARTIFACT_BLOCKS = 700,
  TEXT_NOT_LIVING = 702,
  TEXT_NOTHING_TO_RAISE_ONE = 703,
  TEXT_NOTHING_TO_RAISE_MANY = 704,
  TEXT_CANNOT_REVIVE = 705,
  TEXT_NOTHING_TO_REVIVE_ONE = 706,
  TEXT_NOTHING_TO_REVIVE_MANY = 707,
};

// The creatures with an ability on a hex, and what their abilities touch.
constexpr int CREATURE_REVIVER = 13;     // brings back fallen creatures of a living stack
constexpr int CREATURE_RAISER = 51;      // raises the fallen as creature 48
constexpr int CREATURE_RAISED = 48;
constexpr int CREATURE_ABILITY_37 = 37;
constexpr int CREATURE_CASTER = 91;      // casts spell 43 on a stack
constexpr int CASTER_SPELL = 43;
constexpr int ARTIFACT_NO_MAGIC = 126;
constexpr int CREATURE_BALLISTA = 119;

// These are the creatures for which GetAbilityRefusalText has a case. Creature 37 has a text for
// its ability cursor but no refusal rule, so it is left out; a creature added here needs a case
// there as well.
bool IsAbilityCreature(int creature) {
  return creature == CREATURE_REVIVER || creature == CREATURE_RAISER || creature == CREATURE_CASTER;
}

// The battlefield part of a surface, cut further to a rectangle.
PixelTarget ClippedTarget(Bitmap16& surface, const CombatManager::DirtyRect* clip) {
  // The returned target starts at the clip's top-left corner, so a caller must subtract that
  // corner from its field coordinates. Without a clip, or with an empty one, the target is the
  // whole battlefield part of the surface and nothing is to be subtracted.
  PixelTarget t = PixelTarget::Of(surface);
  t.width = std::min(t.width, FIELD_WIDTH);
  t.height = std::min(t.height, FIELD_HEIGHT);
  if (!clip || clip->Empty()) return t;
  // The clip's right and bottom are inclusive, hence the + 1 below: a clip from 100 to 149 gives a
  // width of 50. Clamping the far edge to no less than the near one keeps the width and height
  // from going negative when the clip lies outside the surface.
  const int left = std::clamp(clip->left, 0, t.width), top = std::clamp(clip->top, 0, t.height);
  const int right = std::clamp(clip->right + 1, left, t.width), bottom = std::clamp(clip->bottom + 1, top, t.height);
  t.pixels = t.Row(top) + left;
  t.width = right - left;
  t.height = bottom - top;
  return t;
}

// A rectangle of the hex picture's size at the hex's top-left, cut to the battlefield.
struct HexBox {
  int x, y, width, height;
};
HexBox HexPictureBox(const CombatHex& h) {
  // A full picture of 52 rows fits down to a top of 504. From 505 on the rest of the field is
  // taken instead: a top of 520 leaves 556 - 520 = 36 rows, and a top beyond the field gives 0,
  // not a negative height.
  const int height = h.top >= FIELD_HEIGHT - HEX_PICTURE_HEIGHT + 1 ? FIELD_HEIGHT - h.top : HEX_PICTURE_HEIGHT;
  return {h.left, h.top, HEX_PICTURE_WIDTH, std::max(0, height)};
}

// The outermost columns get neither grid lines nor the mouse marker. The hex must not be negative:
// -1 % COMBAT_COLUMNS is -1, which would pass as an inner column, so callers test the range first.
bool IsEdgeColumn(int hex) {
  const int column = hex % COMBAT_COLUMNS;
  return column == 0 || column == COMBAT_COLUMNS - 1;
}

std::string StackName(const CombatStack& s) { return GetCreatureName(s.creatureId, s.count); }

std::string CreatureSingular(int creature) {
  // An empty stack slot carries creature -1, so the number is checked before it is used as an
  // index.
  return creature >= 0 && creature < NUM_CREATURES ? creatureTraits[creature].nameSingular : std::string();
}

std::string Line(int line, std::initializer_list<TextArg> args) { return FormatTextWith(GeneralText(line), args); }

}  // namespace

// --- Damage ranges ----------------------------------------------------------------------------

std::string FormatDamageNumber(int value, int high) {
  // The unit is chosen by the high end of the range and not by the value itself, so that both ends
  // of a range are written alike. With a high end below 1000 the value is written out in full.
  if (high < 1000) return FormatString("%d", value);
  // From 10000 on, whole thousands are shown, rounded half up: 12499 gives 12k and 12500 gives
  // 13k.
  if (high > 9999) return FormatString("%dk", (value + 500) / 1000);
  // Between 1000 and 9999 the value is rounded to the nearest hundred. Both divisions add the same
  // 50, so a carry reaches the thousands too: 1449 gives 1.4k, while 1960 becomes 2010, has no
  // tenths left and gives 2k.
  const int tenths = ((value + 50) / 100) % 10;
  if (tenths == 0) return FormatString("%dk", (value + 50) / 1000);
  return FormatString("%d.%dk", (value + 50) / 1000, tenths);
}

std::string FormatDamageRange(const CombatStack& attacker, const CombatStack& defender, bool ranged, int distance) {
  // The products are formed in 64 bits because a large count times the damage of one creature,
  // times up to 100 for the ballista, can exceed an int. They are cut back to the int range before
  // ComputeDamage gets them.
  int64_t low = 0, high = 0;
  if (attacker.HasEffect(EFFECT_DAMAGE_RAISE) || attacker.HasEffect(EFFECT_DAMAGE_CUT)) {
    // Under a fixed-damage effect every blow does the effect's damage.
    low = high = attacker.RollDamage(true);
  } else {
    const int64_t count = std::max(0, attacker.count);
    low = count * attacker.traits.damageMin;
    high = count * attacker.traits.damageMax;
    if (attacker.creatureId == CREATURE_BALLISTA) {
      const Hero* hero = attacker.GetControllingHero();
      // The hero's value is held to 0-99 and works as a factor of one more: 5 multiplies both ends
      // by 6, and no hero multiplies them by 1, which leaves the creature's own damage.
      const int64_t a = std::clamp(hero ? hero->GetPrimary(0) : 0, 0, 99);
      low *= a + 1;
      high *= a + 1;
    }
  }
  auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)); };
  const int lo = attacker.ComputeDamage(&defender, clampInt(low), ranged, true, distance, nullptr);
  const int hi = attacker.ComputeDamage(&defender, clampInt(high), ranged, true, distance, nullptr);
  // The two ends can coincide, as under a fixed-damage effect, and then one number is shown.
  // Otherwise the high end sets the unit of both: 950 and 1450 read 1k-1.5k.
  if (lo == hi) return FormatDamageNumber(lo, hi);
  return FormatDamageNumber(lo, hi) + "-" + FormatDamageNumber(hi, hi);
}

// --- Status texts -----------------------------------------------------------------------------

std::string CombatManager::GetAbilityRefusalText(const CombatStack& caster, int hex) const {
  // An empty result means that no reason against the ability was found. Reasons that hold for the
  // caster anywhere (no charges, blocked spells, the artifact) are tested first, so they win over
  // reasons that depend on the target.
  const CombatStack* target = const_cast<CombatManager*>(this)->GetStackOnHex(hex);
  // With no stack standing on the hex, the last corpse in its list stands in as the target, since
  // raising and reviving work on the fallen.
  if (!target && hex >= 0 && hex < NUM_COMBAT_HEXES && hexes[hex].corpseCount > 0) {
    const CombatCorpse& c = hexes[hex].corpses[static_cast<size_t>(hexes[hex].corpseCount - 1)];
    target = GetStack(c.side, c.slot);
  }
  const std::string casterName = StackName(caster);
  if (caster.traits.shots <= 0)
    return Line(caster.count == 1 ? TEXT_NO_CHARGES_ONE : TEXT_NO_CHARGES_MANY, {casterName});
  if (spellsBlocked) return GeneralText(TEXT_FIELD_BLOCKS);
  for (const Hero* h : heroes)
    if (h && h->HasArtifact(ARTIFACT_NO_MAGIC))
      return Line(TEXT_ARTIFACT_BLOCKS, {artifactTraits[ARTIFACT_NO_MAGIC].name});
  if (!target) return {};
  // A stack that has been wiped out has a count of 0; it is named as if one creature were left.
  const std::string targetName = GetCreatureName(target->creatureId, std::max(1, target->count));
  // Something to bring back: fallen creatures or a wounded top creature.
  const bool somethingLost = target->count < target->startCount || target->damageTaken > 0;
  const bool living = target->HasFlag(STACK_LIVING);
  switch (caster.creatureId) {
    case CREATURE_RAISER:
      // The raised creature is named with a count of 2 to get the form for several, whatever
      // number would really rise.
      if (!living) return Line(TEXT_NOT_LIVING, {GetCreatureName(CREATURE_RAISED, 2)});
      if (!somethingLost)
        return Line(target->count == 1 ? TEXT_NOTHING_TO_RAISE_ONE : TEXT_NOTHING_TO_RAISE_MANY,
                    {targetName, GetCreatureName(CREATURE_RAISED, 2)});
      return {};
    case CREATURE_REVIVER:
      if (!living) return GeneralText(TEXT_CANNOT_REVIVE);
      if (!somethingLost)
        return Line(caster.count == 1 ? TEXT_NOTHING_TO_REVIVE_ONE : TEXT_NOTHING_TO_REVIVE_MANY,
                    {casterName, targetName});
      return {};
    case CREATURE_CASTER:
      // A chance of nothing, for instance through immunity, is what counts as refusal here. Any
      // chance above 0 leaves the result empty, even though the spell may still fail.
      if (GetSpellEffectChance(CASTER_SPELL, caster.GetControllingSide(), target, false, true) <= 0.0)
        return Line(TEXT_CANNOT_AFFECT, {targetName, spellTraits[CASTER_SPELL].name});
      return {};
    default:
      return {};
  }
}

std::string CombatManager::GetStatusText(int kind, int hex, bool& forced) const {
  // The caller hands this flag on to the combat window along with the text. It is set for shooting
  // and melee forecasts and for ability refusals, and stays false for the other texts.
  forced = false;
  auto* self = const_cast<CombatManager*>(this);
  const CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
  const CombatStack* onHex = self->GetStackOnHex(hex);
  const int infoLevel = settings.combatArmyInfoLevel;
  std::string text;
  // The melee cursors, one for each direction of the strike, form one unbroken run in the cursor
  // enumeration and share one text. A new cursor placed inside that run would be treated as melee
  // too.
  if (kind >= CURSOR_MELEE && kind <= CURSOR_STRIKE_DOWN) kind = CURSOR_MELEE;
  switch (kind) {
    case CURSOR_NONE:
      // The cursor that allows nothing normally has no text, but over a stack it explains itself
      // when the acting shooter has run out of shots.
      if (acting && onHex && acting->HasFlag(STACK_SHOOTER) && acting->traits.shots <= 0)
        text = GeneralText(TEXT_NO_SHOTS);
      break;
    case CURSOR_WALK:
    case CURSOR_FLY:
      if (acting) text = Line(kind == CURSOR_WALK ? TEXT_WALK : TEXT_FLY, {StackName(*acting)});
      break;
    case CURSOR_SHOOT:
    case CURSOR_WEAK_SHOT:
      if (!acting || !onHex) break;
      forced = true;
      // At level 0 the player has turned the detailed information off, so the target is named
      // without the expected damage.
      if (infoLevel == 0) {
        text = Line(TEXT_PLAIN_TARGET, {StackName(*onHex)});
      } else {
        const std::string range = FormatDamageRange(*acting, *onHex, true, 0);
        // The text for the last shot takes two arguments and has no place for a number of shots;
        // the other takes three. The argument lists must keep to the conversions of their texts.
        text = acting->traits.shots == 1 ? Line(TEXT_SHOOT_LAST, {StackName(*onHex), range})
                                         : Line(TEXT_SHOOT, {StackName(*onHex), acting->traits.shots, range});
      }
      break;
    case CURSOR_OWN_HERO: text = GeneralText(TEXT_OWN_HERO); break;
    case CURSOR_INFO:
      if (onHex) text = Line(TEXT_INFORMATION, {CreatureSingular(onHex->creatureId)});
      break;
    case CURSOR_MELEE:
      if (!acting || !onHex) break;
      forced = true;
      text = infoLevel == 0 ? Line(TEXT_PLAIN_TARGET, {StackName(*onHex)})
                            : Line(TEXT_MELEE, {StackName(*onHex), FormatDamageRange(*acting, *onHex, false, 0)});
      break;
    case CURSOR_FIRST_AID:
      if (onHex) text = Line(TEXT_FIRST_AID, {StackName(*onHex)});
      break;
    case CURSOR_ABILITY: {
      if (!acting) break;
      const CombatStack* target = onHex;
      if (!target && hex >= 0 && hex < NUM_COMBAT_HEXES && hexes[hex].corpseCount > 0) {
        const CombatCorpse& c = hexes[hex].corpses[static_cast<size_t>(hexes[hex].corpseCount - 1)];
        target = GetStack(c.side, c.slot);
      }
      const std::string name = target ? GetCreatureName(target->creatureId, std::max(1, target->count)) : std::string();
      switch (acting->creatureId) {
        case CREATURE_REVIVER: text = Line(TEXT_ABILITY_13, {name}); break;
        case CREATURE_RAISER: text = Line(TEXT_ABILITY_51, {name}); break;
        case CREATURE_ABILITY_37: text = Line(TEXT_ABILITY_37, {name}); break;
        case CREATURE_CASTER: text = Line(TEXT_CAST_ON, {spellTraits[CASTER_SPELL].name, name}); break;
        default: break;
      }
      break;
    }
    case CURSOR_ENEMY_HERO: text = GeneralText(TEXT_ENEMY_HERO); break;
    case CURSOR_TOWER_INFO: text = GeneralText(TEXT_TOWER); break;
    default: break;
  }
  // Over its own side's stack or corpse, a creature whose ability cannot be used there says why.
  if ((kind == CURSOR_NONE || kind == CURSOR_WALK || kind == CURSOR_FLY || kind == CURSOR_INFO) && acting &&
      IsAbilityCreature(acting->creatureId) && hex >= 0 && hex < NUM_COMBAT_HEXES) {
    // Control decides what counts as own, not the side in whose slots the stack stands. If the
    // stack on the hex is not under the same control, one corpse of the acting side among those on
    // the hex is enough.
    const int side = acting->GetControllingSide();
    bool own = onHex && onHex->GetControllingSide() == side;
    for (int i = 0; i < std::min(hexes[hex].corpseCount, MAX_CORPSES_PER_HEX) && !own; ++i)
      own = hexes[hex].corpses[static_cast<size_t>(i)].side == side;
    if (own) {
      std::string refusal = GetAbilityRefusalText(*acting, hex);
      // A refusal replaces whatever text the switch produced. An empty one means the ability would
      // work or no reason is known, and the ordinary text stands.
      if (!refusal.empty()) {
        forced = true;
        return refusal;
      }
    }
  }
  return text;
}

void CombatManager::ShowStatusText(int kind, int hex) {
  if (!combatWindow) return;
  bool forced = false;
  const std::string text = GetStatusText(kind, hex, forced);
  combatWindow->AddLogText(text, false, forced);
}

// --- The log ------------------------------------------------------------------------------------

void CombatManager::AddLogText(const std::string& line) {
  if (IsHidden() || !combatWindow) return;
  combatWindow->AddLogText(line, true, false);
}

void CombatManager::AddLogLine(int line, const std::string& first, const std::string& second) {
  if (IsHidden() || !combatWindow) return;
  // The line takes the names its conversions ask for: both, the first, or none.
  const std::string format = GeneralText(line);
  // The three results are tried in order, and one equal to the format is taken to mean that the
  // arguments did not fit. A format without any '%' is the exception, since there an unchanged
  // text is the right one. If none is accepted, nothing is logged.
  for (const std::string& text :
       {FormatText(format.c_str(), first, second), FormatText(format.c_str(), first), FormatText(format.c_str())})
    if (text != format || format.find('%') == std::string::npos) {
      AddLogText(text);
      return;
    }
}

// --- Dirty rectangle ------------------------------------------------------------------------------

void CombatManager::ResetDirtyRect() { dirtyRect = DirtyRect{}; }

void CombatManager::AddDirtyRect(int left, int top, int right, int bottom) {
  // The rectangle is cut to the field before it is merged. One that lies wholly outside, say from
  // 810 to 850, ends up with right 799 below left 810 and is dropped, so it cannot stretch the
  // area.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, FIELD_WIDTH - 1);
  bottom = std::min(bottom, FIELD_HEIGHT - 1);
  if (right < left || bottom < top) return;
  // The area is one bounding box, so two small changes at opposite ends of the field make
  // everything between them dirty as well. It grows until ResetDirtyRect empties it.
  dirtyRect.left = std::min(dirtyRect.left, left);
  dirtyRect.top = std::min(dirtyRect.top, top);
  dirtyRect.right = std::max(dirtyRect.right, right);
  dirtyRect.bottom = std::max(dirtyRect.bottom, bottom);
}

void CombatManager::UpdateBattlefieldRect() {
  Bitmap16* surface = DrawSurface();
  // A test's bitmap is not on the screen, so there is nothing to bring up to date for it.
  if (!heroWindowManager || !surface || surface != heroWindowManager->screen.get()) return;
  // An empty area stands for the whole battlefield and not for nothing to do. DrawBattlefield
  // relies on this when it wants a full update.
  if (dirtyRect.Empty()) {
    heroWindowManager->UpdateScreenRect(0, 0, FIELD_WIDTH, FIELD_HEIGHT);
    return;
  }
  heroWindowManager->UpdateScreenRect(dirtyRect.left, dirtyRect.top, dirtyRect.right - dirtyRect.left + 1,
                                      dirtyRect.bottom - dirtyRect.top + 1);
}

void CombatManager::AddRedrawRectOfStacks() {
  // A stack's frame reaches 196 pixels either side of its reference point and 267 above it
  // (the frames of the creature sprites); a two-hex stack one hex further.
  constexpr int REACH_X = 196, REACH_UP = 267, REACH_DOWN = 30, HEX_STEP = 44;
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
      if (!redrawMarks[side][slot]) continue;
      const CombatStack& s = stacks[side][slot];
      if (s.hex < 0 || s.hex >= NUM_COMBAT_HEXES) continue;
      const CombatHex& h = hexes[s.hex];
      // The extra hex is added on both sides, so the facing need not be known. A two-hex stack at
      // x 400, y 300 marks 160 to 640 across and 33 to 330 down.
      const int extra = s.IsTwoHex() ? HEX_STEP : 0;
      AddDirtyRect(h.x - REACH_X - extra, h.y - REACH_UP, h.x + REACH_X + extra, h.y + REACH_DOWN);
    }
  // extraRedraw holds the banners of the two sides at 0 and 1 and their heroes at 2 and 3. The
  // rectangles may reach past the field (the left hero starts at x -43), because AddDirtyRect cuts
  // them.
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    if (extraRedraw[static_cast<size_t>(side)])  // the banner
      AddDirtyRect(side == 0 ? LEFT_BANNER_X : RIGHT_BANNER_X - 30, BANNER_Y, (side == 0 ? LEFT_BANNER_X : RIGHT_BANNER_X) + 40,
                   BANNER_Y + 80);
    if (extraRedraw[static_cast<size_t>(side) + 2])  // the hero
      AddDirtyRect(side == 0 ? LEFT_HERO_X : RIGHT_HERO_X, HERO_Y, (side == 0 ? LEFT_HERO_X : RIGHT_HERO_X) + 150,
                   HERO_Y + 160);
  }
}

// --- Primitives ---------------------------------------------------------------------------------

void CombatManager::DrawSpriteClipped(Sprite* sprite, int group, int frame, int x, int y, bool mirror) {
  Bitmap16* surface = DrawSurface();
  const SpriteFrame* f = sprite ? sprite->Frame(group, frame) : nullptr;
  if (!surface || !f) return;
  const PixelTarget target = ClippedTarget(*surface, clipToDirty ? &dirtyRect : nullptr);
  // ClippedTarget moved the origin to the corner of the dirty area, so the position is shifted by
  // the same amount: with the area starting at x 100, a sprite at x 130 is drawn at 30. The
  // condition here must match the one that applies the clip, or pictures land in the wrong place.
  const int dx = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.left, 0) : 0;
  const int dy = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.top, 0) : 0;
  sprite->DrawFrame(group, frame, 0, 0, f->FullWidth(), f->FullHeight(), target, x - dx, y - dy, mirror, true);
  // The area collected is the full frame in field coordinates, not the part that survived the
  // clip, so a later frame can cover all of it.
  if (collectDirty) AddDirtyRect(x, y, x + f->FullWidth() - 1, y + f->FullHeight() - 1);
}

void CombatManager::DrawBitmapClipped(Bitmap8* picture, int x, int y) {
  Bitmap16* surface = DrawSurface();
  if (!surface || !picture) return;
  const PixelTarget target = ClippedTarget(*surface, clipToDirty ? &dirtyRect : nullptr);
  // The target starts at the corner of the dirty area, so the same shift applies as in
  // DrawSpriteClipped.
  const int dx = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.left, 0) : 0;
  const int dy = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.top, 0) : 0;
  picture->Blit(0, 0, picture->width, picture->height, target.pixels, x - dx, y - dy, target.width, target.height,
                target.pitch, true);
  if (collectDirty) AddDirtyRect(x, y, x + picture->width - 1, y + picture->height - 1);
}

void CombatManager::DrawBitmapClipped(const Bitmap16& picture, int x, int y) {
  Bitmap16* surface = DrawSurface();
  if (!surface) return;
  const PixelTarget target = ClippedTarget(*surface, clipToDirty ? &dirtyRect : nullptr);
  const int dx = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.left, 0) : 0;
  const int dy = clipToDirty && !dirtyRect.Empty() ? std::max(dirtyRect.top, 0) : 0;
  picture.BlitTo(0, 0, picture.width, picture.height, target.pixels, x - dx, y - dy, target.width, target.height,
                 target.pitch, 0);
  if (collectDirty) AddDirtyRect(x, y, x + picture.width - 1, y + picture.height - 1);
}

// --- Background, grid and shading ------------------------------------------------------------------

void CombatManager::ComposeBackground() {
  // The composed background is kept until backgroundDrawn is cleared, as ExecuteAction does before
  // an action runs. After that the next frame builds it anew.
  if (IsHidden() || (backgroundDrawn && backdrop)) return;
  backdrop = std::make_unique<Bitmap16>(FIELD_WIDTH, FIELD_HEIGHT);
  ResourceManager::GetBackdrop(backgroundName.c_str(), *backdrop);
  DrawGroundObstacles(*backdrop);
  // This copy is taken after the ground obstacles are drawn and before any shade or grid. Erasing
  // a mark from it therefore brings the obstacles back; taken later, it would bring old marks back
  // too.
  gridClean = std::make_unique<Bitmap16>(GRID_WIDTH, GRID_HEIGHT);
  backdrop->BlitToBitmap(GRID_X, GRID_Y, GRID_WIDTH, std::min(GRID_HEIGHT, FIELD_HEIGHT - GRID_Y), *gridClean, 0, 0, 0);
  // A new backdrop carries no shading, so the record of what is drawn must be empty as well.
  // Otherwise marks that did not change would be passed over and not appear on it.
  previousShade.fill(SHADE_NONE);
  backgroundDrawn = 1;
  DrawGridAndShading(true, false);
}

void CombatManager::ShadeReach(const CombatStack* stack) {
  if (!settings.combatShadeLevel && !tacticsPhase) return;
  movementShade.fill(SHADE_NONE);
  if (!stack || stack->hex < 0 || stack->hex >= NUM_COMBAT_HEXES || !stack->IsAlive()) return;
  BattlefieldPaths& paths = BattlePaths();
  const int own = stack->GetControllingSide();
  // This call fills the path finder with the hexes the stack can reach, and IsReachable in the
  // loop reads that result. Another search in between would replace it.
  paths.MarkCombatReachable(*stack, own, -1, tacticsPhase != 0, -1);
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    if (!paths.IsReachable(h)) continue;
    const CombatStack* there = GetStackOnHex(h);
    // A free hex is marked as reach and one held by the enemy as a stack. A hex held by the acting
    // side's own stacks gets no mark here.
    if (!there)
      movementShade[static_cast<size_t>(h)] = SHADE_REACH;
    else if (there->GetControllingSide() != own)
      movementShade[static_cast<size_t>(h)] = SHADE_STACK;
  }
  // Enemies next to a reachable hex can be attacked from there.
  for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
    const CombatStack* there = GetStackOnHex(h);
    if (!there || there->GetControllingSide() == own || movementShade[static_cast<size_t>(h)]) continue;
    for (int d = 0; d < HEX_DIRECTIONS; ++d) {
      const int n = neighbours[static_cast<size_t>(h)][static_cast<size_t>(d)];
      // The neighbour must carry the reach mark; just any mark would not do, because the loop
      // itself adds stack marks and an enemy standing behind a marked enemy would then be marked
      // in turn. The stack's own hex counts too, since from there it can strike without moving.
      if (n >= 0 && (movementShade[static_cast<size_t>(n)] == SHADE_REACH || n == stack->hex)) {
        movementShade[static_cast<size_t>(h)] = SHADE_STACK;
        break;
      }
    }
  }
  // The loops above leave own stacks unmarked, so the acting stack's hexes are set at the end.
  // GetSecondHex is range-checked because a stack of one hex has no second one.
  movementShade[static_cast<size_t>(stack->hex)] = SHADE_STACK;
  const int tail = stack->GetSecondHex();
  if (tail >= 0 && tail < NUM_COMBAT_HEXES) movementShade[static_cast<size_t>(tail)] = SHADE_STACK;
}

bool CombatManager::DrawGridAndShading(bool resetGrid, bool recompute) {
  // The marks are cleared first and filled again only for a stack that a local human controls by
  // hand. On a computer's or a remote player's turn they stay empty, and the code below then
  // erases the old shading.
  if (recompute) {
    movementShade.fill(SHADE_NONE);
    const CombatStack* acting = GetStack(actingStackSide, actingStackSlot);
    const int owner = owners[actingSide & 1];
    const bool localHuman = owner >= 0 && sideIsLocalHuman[actingSide & 1];
    if (!IsAutoControlled() && localHuman) ShadeReach(acting);
  }
  if (!backdrop || !gridClean) return false;
  const bool shading = settings.combatShadeLevel || tacticsPhase;
  // With neither shading nor grid there is nothing to draw, but marks left from before (the
  // placement's, once the tactics phase is over) are still erased below.
  if (!shading && !settings.showCombatGrid && movementShade == previousShade) return false;
  bool changed = false;
  if (shading || movementShade != previousShade) {
    // Erase the hexes whose marks changed from the clean copy, then shade every marked hex.
    DirtyRect erase;
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
      // Hexes whose mark stayed the same do not widen the area to erase, so an unchanged set of
      // marks costs no copying.
      if (movementShade[static_cast<size_t>(h)] == previousShade[static_cast<size_t>(h)]) continue;
      const HexBox b = HexPictureBox(hexes[static_cast<size_t>(h)]);
      erase.left = std::min(erase.left, b.x);
      erase.top = std::min(erase.top, b.y);
      erase.right = std::max(erase.right, b.x + b.width - 1);
      erase.bottom = std::max(erase.bottom, b.y + b.height - 1);
    }
    if (!erase.Empty()) {
      changed = true;
      // The clean copy covers the grid area alone, so the rectangle is cut to it and then shifted
      // by its origin: field point (102, 138) is (44, 52) in the copy.
      const int left = std::max(erase.left, GRID_X), top = std::max(erase.top, GRID_Y);
      const int right = std::min(erase.right, GRID_X + GRID_WIDTH - 1), bottom = std::min(erase.bottom, FIELD_HEIGHT - 1);
      if (right >= left && bottom >= top)
        gridClean->BlitToBitmap(left - GRID_X, top - GRID_Y, right - left + 1, bottom - top + 1, *backdrop, left, top, 0);
      if (cellShade)
        for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
          if (!movementShade[static_cast<size_t>(h)]) continue;
          const HexBox b = HexPictureBox(hexes[static_cast<size_t>(h)]);
          cellShade->BlitTo(0, 0, b.width, b.height, *backdrop, b.x, b.y, true);
        }
    }
  }
  // Erasing from the clean copy also removes the grid lines inside the rectangle, so the grid must
  // be drawn again after a change, on top of the shading.
  if (settings.showCombatGrid && cellGrid && (resetGrid || changed))
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
      if (IsEdgeColumn(h)) continue;
      const HexBox b = HexPictureBox(hexes[static_cast<size_t>(h)]);
      cellGrid->BlitTo(0, 0, b.width, b.height, *backdrop, b.x, b.y, true);
    }
  previousShade = movementShade;
  return changed || resetGrid;
}

// --- The mouse-hex marker ----------------------------------------------------------------------------

void CombatManager::MarkMouseHex(int hex, bool force) {
  // ExecuteAction holds idleGuard while an action runs, and the marker then stays as it is unless
  // the caller insists.
  if (idleGuard && !force) return;
  if (hex < 0 || hex >= NUM_COMBAT_HEXES || IsEdgeColumn(hex)) {
    ClearMouseHexMarker();
    return;
  }
  const int marks[1] = {hex};
  DrawMouseHexMarker(hex, marks);
}

void CombatManager::ClearMouseHexMarker() { DrawMouseHexMarker(-1, {}); }

void CombatManager::DrawMouseHexMarker(int hex, std::span<const int> marks) {
  Bitmap16* surface = DrawSurface();
  if (IsHidden() || !surface) return;
  const bool wanted = settings.showCombatMouseHex != 0;
  // An unmoved mouse needs no work while the marker is wanted. When the player has switched it
  // off, the code goes on even for the same hex, so that a marker still on the field is removed.
  if (hex == markedHex && wanted) return;
  DirtyRect changed;
  auto widen = [&changed](const HexBox& b) {
    changed.left = std::min(changed.left, b.x);
    changed.top = std::min(changed.top, b.y);
    changed.right = std::max(changed.right, b.x + b.width - 1);
    changed.bottom = std::max(changed.bottom, b.y + b.height - 1);
  };
  // Put back what lay under the old marks.
  for (MarkerSlot& slot : markerSlots) {
    if (slot.hex < 0) continue;
    const HexBox b = HexPictureBox(hexes[static_cast<size_t>(slot.hex)]);
    // All old marks are taken off before new ones are placed. In the other order the pixels saved
    // for a new mark could contain part of an old one, which would come back later.
    if (slot.under) slot.under->BlitToBitmap(0, 0, b.width, b.height, *surface, b.x, b.y, 0);
    widen(b);
    slot.hex = -1;
  }
  markedHex = wanted ? hex : -1;
  if (wanted)
    for (int m : marks) {
      if (m < 0 || m >= NUM_COMBAT_HEXES || IsEdgeColumn(m)) continue;
      auto free = std::find_if(markerSlots.begin(), markerSlots.end(), [](const MarkerSlot& s) { return s.hex < 0; });
      // There are as many marks as slots; further ones are left out, since without a slot the
      // pixels beneath could not be put back.
      if (free == markerSlots.end()) break;
      const HexBox b = HexPictureBox(hexes[static_cast<size_t>(m)]);
      if (b.height <= 0) continue;
      free->under = std::make_unique<Bitmap16>(b.width, b.height);
      // The pixels must be saved before the marker goes on top of them, or removing it would
      // restore the marker itself.
      surface->BlitToBitmap(b.x, b.y, b.width, b.height, *free->under, 0, 0, 0);
      free->hex = m;
      if (markerPicture) markerPicture->BlitTo(0, 0, b.width, b.height, *surface, b.x, b.y, true);
      widen(b);
    }
  // The marker reports its own small rectangle straight to the screen and leaves dirtyRect alone,
  // which belongs to the frames of the battlefield.
  if (changed.Empty() || drawTarget) return;
  if (heroWindowManager && surface == heroWindowManager->screen.get())
    heroWindowManager->UpdateScreenRect(changed.left, changed.top, changed.right - changed.left + 1,
                                        changed.bottom - changed.top + 1);
}

// --- A frame of the battlefield ---------------------------------------------------------------------------

bool CombatManager::DrawBattlefield(bool update, bool dirtyOnly, bool force, int delay, bool copyBackground,
                                    bool waitTick) {
  (void)force;  // every call draws; the callers' wish to force a frame needs nothing more
  if (IsHidden() || IsDrawingSuspended() || drawingSuppressed) return false;
  if (!drawTarget && !combatWindow) return false;
  Bitmap16* surface = DrawSurface();
  if (!surface) return false;
  // The rectangles of the marked stacks, banners and heroes are added first, because the next line
  // decides by the result whether to clip. If nothing is marked and the area is empty, the whole
  // field is drawn.
  if (dirtyOnly) AddRedrawRectOfStacks();
  clipToDirty = dirtyOnly && !dirtyRect.Empty() ? 1 : 0;
  bool fullUpdate = !dirtyOnly;

  // The background: the chat overlay's place is refreshed while chat lines show.
  const bool chatShowing = combatWindow && chatLog.Count() > 0;
  bool backgroundUnder = true;  // the frame starts from the background everywhere it draws
  if (!backgroundDrawn || !backdrop) {
    ComposeBackground();
    if (backdrop) backdrop->BlitToBitmap(0, 0, FIELD_WIDTH, FIELD_HEIGHT, *surface, 0, 0, 0);
  } else if (chatShowing) {
    // Chat lines lie over the battlefield and change apart from the stacks, so while some show,
    // the whole background is copied and a request for the dirty area alone becomes a full frame.
    backdrop->BlitToBitmap(0, 0, FIELD_WIDTH, FIELD_HEIGHT, *surface, 0, 0, 0);
    fullUpdate = true;
    clipToDirty = 0;
  } else if (!copyBackground) {
    backgroundUnder = false;
  } else {
    if (clipToDirty)
      backdrop->BlitToBitmap(dirtyRect.left, dirtyRect.top, dirtyRect.right - dirtyRect.left + 1,
                             dirtyRect.bottom - dirtyRect.top + 1, *surface, dirtyRect.left, dirtyRect.top, 0);
    else
      backdrop->BlitToBitmap(0, 0, FIELD_WIDTH, FIELD_HEIGHT, *surface, 0, 0, 0);
  }

  // The heroes and their banners; the defender's side mirrored.
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    const bool right = side == 1;
    // An empty group is skipped because the remainder by a frame count of 0 is undefined. The
    // remainder also keeps the frame in range if the sprite has fewer frames than the counter
    // reached.
    if (flagSprites[side] && flagSprites[side]->FrameCount(0) > 0)
      DrawSpriteClipped(flagSprites[side], 0, flagFrames[side] % flagSprites[side]->FrameCount(0),
                        right ? RIGHT_BANNER_X : LEFT_BANNER_X, BANNER_Y, false);
    if (heroSprites[side])
      DrawSpriteClipped(heroSprites[side], heroAnimGroup[side], heroAnimFrame[side], right ? RIGHT_HERO_X : LEFT_HERO_X,
                        HERO_Y, right);
  }

  // Row by row from the top; within a row layer by layer: the corpses under everything that
  // stands, and each stack on the layer it is drawn in (a stack stepping or striking rises
  // above its neighbours). A siege draws its lower rows from the right, so that the stacks
  // beside the wall overlap its pieces as they should.
  DrawSiegePieces(siege::HEX_BEHIND);
  for (int row = 0; row < COMBAT_ROWS; ++row) {
    // In a siege the rows from 6 down run from the last column to the first: i = 0 takes column
    // COMBAT_COLUMNS - 1. Rows 0 to 5 keep the usual order.
    const bool reversed = siegeLevel > 0 && row > MIDDLE_ROW;
    DrawStandingObstacles(row);
    for (int layer = 0; layer < DRAW_LAYERS; ++layer)
      for (int i = 0; i < COMBAT_COLUMNS; ++i) {
        const int column = reversed ? COMBAT_COLUMNS - 1 - i : i;
        const int h = row * COMBAT_COLUMNS + column;
        const CombatHex& cell = hexes[static_cast<size_t>(h)];
        if (layer == CORPSE_LAYER)
          for (int c = 0; c < std::min(cell.corpseCount, MAX_CORPSES_PER_HEX); ++c) {
            CombatStack* dead = GetStack(cell.corpses[static_cast<size_t>(c)].side, cell.corpses[static_cast<size_t>(c)].slot);
            // The corpse list names a slot and not a creature, and AddStack can give the slot of a
            // dead temporary stack to a new one. The test for death keeps a living stack from
            // being drawn as a corpse.
            if (dead && dead->IsDead() && !dead->excluded) dead->Draw(cell.x, cell.y, false);
          }
        // A wall piece stands among the stacks of its row, on their usual layer.
        if (layer == SIEGE_LAYER && siegeLevel > 0) DrawSiegePieces(h);
        CombatStack* s = GetStackOnHex(h);
        // GetStackOnHex finds a two-hex stack on both of its hexes. Comparing with its main hex
        // makes sure it is drawn once.
        if (s && s->hex == h && s->drawLayer == layer && !s->excluded) s->Draw(cell.x, cell.y, false);
      }
    // Keep the cursor, the palette and the network going while a whole frame is drawn.
    if (!drawTarget) IdleTick();
  }

  DrawSiegePieces(siege::HEX_LOWER_TOWER);
  DrawFieldSpellOverlay();

  if (combatWindow && chatShowing) combatWindow->RefreshChatOverlay(false);
  // The popup beside the battlefield stays over it.
  if (combatWindow && !drawTarget) {
    if (clipToDirty)
      combatWindow->RefreshPopups(dirtyRect.left, dirtyRect.top, dirtyRect.right, dirtyRect.bottom, backgroundUnder);
    else
      combatWindow->RefreshPopups(0, 0, FIELD_WIDTH - 1, FIELD_HEIGHT - 1, backgroundUnder);
  }

  if (waitTick) {
    // The wait comes after drawing and before the screen update, so the finished frame appears on
    // its beat. The clock then moves on by the step but not behind the present: due at 1100 with
    // the time already 1300, it becomes 1300, and late frames are not made up for in a rush.
    WaitUntil(animationClock);
    const uint32_t step = static_cast<uint32_t>(delay * CombatSpeedFactor());
    animationClock = std::max(animationClock + step, platform::TimeGetTime());
  }
  if (update) {
    if (fullUpdate || dirtyRect.Empty()) {
      // UpdateBattlefieldRect reads an empty area as the whole field, so the area is emptied for
      // the call and put back afterwards for whoever is still collecting in it.
      const DirtyRect saved = dirtyRect;
      dirtyRect = DirtyRect{};
      UpdateBattlefieldRect();
      dirtyRect = saved;
    } else {
      UpdateBattlefieldRect();
    }
  }
  // Drawing outside a frame, as PlayAnimationAtHex does right after one, must not be cut to this
  // frame's dirty area.
  clipToDirty = 0;
  return true;
}

// --- Idle animations ------------------------------------------------------------------------------------------

void CombatManager::RunIdleAnimationStep() {
  // DrawBattlefield calls IdleTick after each row, and this step draws a frame itself. The flag
  // keeps a second step from starting inside the first, which would clear the marks that are in
  // use.
  if (IsHidden() || IsDrawingSuspended() || idleStepRunning) return;
  idleStepRunning = 1;
  const uint32_t now = platform::TimeGetTime();
  // The area and the marks are emptied at the start, so this step's frame covers just what the
  // code below marks.
  ResetDirtyRect();
  for (auto& side : redrawMarks) side.fill(0);
  extraRedraw.fill(0);
  ++idleSteps;

  // The banners wave on.
  for (int side = 0; side < COMBAT_SIDES; ++side)
    if (flagSprites[side] && flagSprites[side]->FrameCount(0) > 0) {
      flagFrames[side] = (flagFrames[side] + 1) % flagSprites[side]->FrameCount(0);
      extraRedraw[static_cast<size_t>(side)] = 1;
    }

  // The acting and the outlined stack, the hovered ones and the ones that start breathing.
  if (CombatStack* acting = GetStack(actingStackSide, actingStackSlot); acting && acting->creatureId >= 0)
    redrawMarks[acting->side][acting->slot] = 1;
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
      CombatStack& s = stacks[side][slot];
      if (!s.IsAlive() || s.hex < 0) continue;
      if (targetHighlighted && targetOutlineHex == s.hex) redrawMarks[side][slot] = 1;
      // A stack under the mouse plays its group in a loop without a pause, unlike the breathing
      // below, which advances by chance and rests between rounds.
      if (s.animGroup == ANIM_GROUP_MOUSE_OVER) {
        const int n = s.combatSprite ? s.combatSprite->FrameCount(ANIM_GROUP_MOUSE_OVER) : 0;
        if (n > 0) s.animFrame = (s.animFrame + 1) % n;
        redrawMarks[side][slot] = 1;
      } else if (s.animGroup == ANIM_GROUP_STANDING && !idlePlaying[side][slot] && s.idleInterval > 0 &&
                 static_cast<int32_t>(now - s.nextIdleTime) >= 0) {
        // The time is due when the signed difference is not negative, which holds across the wrap
        // of the millisecond clock: now 5 against a time of 0xFFFFFFF0 gives 21 and is due, while
        // a time 500 ms ahead gives -500 and is not.
        idlePlaying[side][slot] = 1;
        s.animFrame = 0;
      }
    }

  // The heroes: a hero at rest takes another pose now and then and goes back to rest at the
  // end of it.
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    Sprite* hero = heroSprites[side];
    if (!hero) continue;
    if (heroAnimGroup[side] == HERO_REST_GROUP) {
      // The unsigned difference stays right when the clock wraps. A hero whose sprite has no
      // frames for the pose stays at rest.
      if (now - heroPoseTime[side] > HERO_REST_MS && hero->FrameCount(HERO_POSE_GROUP) > 0) {
        heroAnimGroup[side] = HERO_POSE_GROUP;
        heroAnimFrame[side] = 0;
        extraRedraw[static_cast<size_t>(side) + 2] = 1;
      }
    } else if (heroAnimFrame[side] + 1 < hero->FrameCount(heroAnimGroup[side])) {
      ++heroAnimFrame[side];
      extraRedraw[static_cast<size_t>(side) + 2] = 1;
    } else {
      heroAnimGroup[side] = HERO_REST_GROUP;
      heroAnimFrame[side] = 0;
      // The rest is counted from the end of the pose, so a long pose does not shorten it.
      heroPoseTime[side] = now;
      extraRedraw[static_cast<size_t>(side) + 2] = 1;
    }
  }

  // Breathing stacks move on by chance; at the end they stand and wait a while.
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (int slot = 0; slot < MAX_STACKS_PER_SIDE; ++slot) {
      if (!idlePlaying[side][slot]) continue;
      CombatStack& s = stacks[side][slot];
      // A stack that died or took up another animation stops breathing. Its frame is left alone,
      // since it now belongs to the other group.
      if (!s.IsAlive() || s.animGroup != ANIM_GROUP_STANDING) {
        idlePlaying[side][slot] = 0;
        continue;
      }
      // Of the 101 possible draws, 0 to 7 hold the stack on its frame for this step and the other
      // 93 move it on. The small hitches keep equal stacks from breathing in step.
      if (LocalRandomInRange(0, 100) <= IDLE_FRAME_CHANCE) continue;
      redrawMarks[side][slot] = 1;
      const int n = s.combatSprite ? s.combatSprite->FrameCount(ANIM_GROUP_STANDING) : 0;
      if (s.animFrame + 1 < n) {
        ++s.animFrame;
        continue;
      }
      s.animFrame = 0;
      idlePlaying[side][slot] = 0;
      const int interval = std::max(s.idleInterval, 0);
      // The pause lies around the present: an interval of 400 gives -100 to +100 ms. A negative
      // value wraps when cast and, added to now, yields a time just past, so that stack can start
      // again at the next step.
      s.nextIdleTime = now + static_cast<uint32_t>(LocalRandomInRange(0, interval) / 2 - interval / 4);
    }

  // The outline colours pulse.
  if (gamePalette) {
    // The colours turn before the frame is drawn, so the stacks marked above are drawn with the
    // new ones.
    gamePalette->Rotate(CYCLE_FIRST, CYCLE_LAST, 1);
    gamePalette->Rotate(CYCLE2_FIRST, CYCLE2_LAST, 1);
  }
  DrawBattlefield(true, true, false, 0, true, false);
  // The next step is due 100 ms after the last due time, or at once if that has already passed;
  // steps that were missed are not repeated.
  idleAnimationClock = std::max(idleAnimationClock + IDLE_STEP_MS, now);
  idleStepRunning = 0;
}

// --- Effect animations ---------------------------------------------------------------------------------------

void CombatManager::PlayEffectAnimation(int effect, const CombatStack* stack) {
  if (IsHidden() || effect < 0 || effect >= NUM_COMBAT_EFFECT_ANIMATIONS || !stack) return;
  PlayAnimationOnStack(effect, const_cast<CombatStack*>(stack), static_cast<int>(CAST_FRAME_MS), false);
}

void CombatManager::PlayAnimationOnStack(int animation, CombatStack* stack, int delay, bool playCastGroup) {
  if (IsHidden() || !stack || animation < 0 || animation >= NUM_COMBAT_EFFECT_ANIMATIONS) return;
  if (!LoadEffectAnimation(animation)) return;
  // The marker singles out the stack the effect belongs to while the frames are drawn. It must be
  // cleared before the last frame, or the effect would be left on the field.
  stack->effectMarker = 1;
  const int frames = effectSprite->FrameCount(0);
  int shown = 0;
  if (playCastGroup && stack->animGroup != HIT_GROUP && stack->combatSprite) {
    // The stack's own casting frames, with the animation's first frames alongside.
    const int castFrames = stack->combatSprite->FrameCount(HIT_GROUP);
    stack->animGroup = HIT_GROUP;
    for (int f = 0; f < castFrames; ++f) {
      stack->animFrame = f;
      // The effect runs alongside the stack's frames and holds its last one if it is shorter. With
      // 6 stack frames, an effect of 10 shows 0 to 5 here and 6 to 9 in the loop below; an effect
      // of 3 shows 0, 1, 2, 2, 2, 2 and has nothing left for that loop.
      effectFrame = std::min(shown, std::max(frames - 1, 0));
      if (shown < frames) ++shown;
      DrawBattlefield(true, false, false, static_cast<int>(CAST_FRAME_MS), true, true);
    }
    // The stack must go back to standing, since RunIdleAnimationStep starts the breathing of
    // standing stacks alone.
    stack->animGroup = ANIM_GROUP_STANDING;
    stack->animFrame = 0;
  }
  for (int f = shown; f < frames; ++f) {
    effectFrame = f;
    DrawBattlefield(true, false, false, delay, true, true);
  }
  stack->effectMarker = 0;
  LoadEffectAnimation(-1);
  // With the marker cleared and the effect unloaded, this frame shows the field without the
  // effect.
  DrawBattlefield(true);
}

void CombatManager::PlayAnimationAtHex(int animation, int hex, int delay, bool keepLast) {
  const CombatEffectAnimation* entry = GetCombatEffectAnimation(animation);
  if (IsHidden() || !entry || hex < 0 || hex >= NUM_COMBAT_HEXES) return;
  Sprite* sprite = ResourceManager::GetSprite(entry->sprite);
  if (!sprite) return;
  const CombatHex& h = hexes[static_cast<size_t>(hex)];
  const bool mirror = (entry->placement & EFFECT_MIRROR) != 0;
  for (int f = 0; f < sprite->FrameCount(0); ++f) {
    const SpriteFrame* frame = sprite->Frame(0, f);
    if (!frame) continue;
    const int w = frame->FullWidth(), fh = frame->FullHeight();
    int x = 0, y = 0;
    switch (entry->placement & EFFECT_PLACEMENT_MASK) {
      // The frame is centred on the hex's reference point with its lower edge on the hex's foot:
      // with x 300, top 200 and a frame of 60 by 100, it starts at 300 - 30 = 270 and 200 + 52 -
      // 100 = 152.
      case AT_HEX_FOOT: x = h.x - w / 2, y = h.top + HEX_HEIGHT - fh; break;
      // Here the frame's middle sits 37 pixels above the middle of the hex, nearer to the body of
      // a standing creature. A hex centred at (300, 225) and a frame of 60 by 100 give 270 and 225
      // - 37 - 50 = 138.
      case AT_HEX_CENTRE: x = (h.left + h.right) / 2 - w / 2, y = (h.top + h.bottom) / 2 - CENTRE_RAISE - fh / 2; break;
      case AT_HEX_LEFT: x = h.left, y = h.top + HEX_HEIGHT - fh; break;
      default: break;  // the whole battlefield's animations start at its corner
    }
    // The field is drawn without updating the screen, then the effect goes on top and both are
    // shown together. Updating in between would make the effect flicker. The call also waits out
    // the delay between frames.
    DrawBattlefield(false, false, false, delay, true, true);
    DrawSpriteClipped(sprite, 0, f, x, y, mirror);
    UpdateBattlefieldRect();
  }
  ResourceManager::ReleaseSprite(sprite);
  // With keepLast the effect's last frame stays on the screen until something else draws the
  // field.
  if (!keepLast) DrawBattlefield(true);
}
