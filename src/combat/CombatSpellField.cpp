// The spells that change the battlefield rather than a stack: quicksand and land mines scattered
// over free hexes, the force field and the fire wall put up where the caster points, the removal
// of an obstacle, and what a mine or a fire wall does to a stack that steps into it. Spell
// obstacles live in the same list as the field's own obstacles and mark their hexes the same way;
// every draw comes from the shared generator, shown or hidden, so both machines of a network
// battle lay the same traps.
#include <algorithm>

#include "combat/CombatEffectTable.h"
#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "combat/ObstacleTables.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/SoundManager.h"
#include "platform/Clock.h"
#include "engine/res/ResourceManager.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr int32_t HEX_QUICKSAND = 0x4;
constexpr int32_t HEX_MINE = 0x8;
constexpr int32_t HEX_FIRE_WALL = 0x10;
constexpr int32_t HEX_FORCE_FIELD = 0x22;

constexpr int TRAPS_BY_LEVEL[4] = {4, 4, 6, 8};
constexpr int ANIM_FORCE_FIELD = 32, ANIM_WIDE_FORCE_FIELD = 33;
constexpr int ANIM_MINE_BLAST = 57;
constexpr int REMOVE_QUICKSAND = 58, REMOVE_MINE = 59, REMOVE_FORCE_FIELD = 60, REMOVE_WIDE_FORCE_FIELD = 61;
constexpr int REMOVE_FIRE_WALL = 66;
constexpr int WALL_DURATION = 2;
constexpr int SOUND_MOVE = 0;  // the stack's own movement sample
constexpr int SOUND_WAIT_MS = 3000;
constexpr int EFFECT_STEP_MS = 100;
constexpr int CROSS_FADE_STEPS = 8;
constexpr int FADE_MS = 150;
// The obstacle list is indexed by a byte in the hexes; 255 marks none.
constexpr size_t MAX_OBSTACLES = 255;

void PlayAndWait(const CombatManager& cm, const char* name) {
  if (cm.IsHidden() || !name) return;
  const SoundPlay sound = PlaySound(name);
  if (sound.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, sound.sample, sound.handle);
}

const SpellTraits& Spell(int id) { return spellTraits[static_cast<size_t>(id)]; }

}  // namespace

// --- Laying spell obstacles -------------------------------------------------------------------------------

bool CombatManager::IsFreeTrapHex(int hex) const {
  if (!IsFieldHex(hex) || IsInEdgeColumn(hex)) return false;
  const CombatHex& cell = hexes[static_cast<size_t>(hex)];
  return !(cell.flags & HEX_TAKEN_MASK) && cell.corpseCount == 0 && cell.occupantSide == HEX_NONE;
}

int CombatManager::AddSpellObstacle(int spell, int level, int hex, int side, int damage) {
  if (!IsFieldHex(hex)) return -1;
  Obstacle o;
  int32_t bits = 0;
  switch (spell) {
    case SPELL_QUICKSAND:
      o.kind = &QUICKSAND_KIND, bits = HEX_QUICKSAND, o.removalAnimation = REMOVE_QUICKSAND;
      break;
    case SPELL_LAND_MINES:
      o.kind = &MOAT_MINE_KIND, bits = HEX_MINE, o.removalAnimation = REMOVE_MINE;
      break;
    case SPELL_FORCE_FIELD:
      o.kind = &FORCE_FIELD_KINDS[level >= 2 ? 1 : 0], bits = HEX_FORCE_FIELD;
      o.removalAnimation = level >= 2 ? REMOVE_WIDE_FORCE_FIELD : REMOVE_FORCE_FIELD;
      o.duration = WALL_DURATION;
      break;
    case SPELL_FIRE_WALL:
      o.kind = &FIRE_WALL_KIND, bits = HEX_FIRE_WALL, o.removalAnimation = REMOVE_FIRE_WALL;
      o.duration = WALL_DURATION;
      break;
    default:
      return -1;
  }
  o.anchor = static_cast<uint8_t>(hex);
  o.owner = static_cast<uint8_t>(side & 1);
  // A trap stays hidden from the enemy unless the enemy fights on its own ground.
  o.visible = spell == SPELL_QUICKSAND || spell == SPELL_LAND_MINES ? nativeTerrain[static_cast<size_t>(1 - (side & 1))] : 1;
  o.damage = damage;
  o.spell = spell;
  o.sprite = IsHidden() ? nullptr : ResourceManager::GetSprite(o.kind->sprite);
  // A removed obstacle's place is taken again before the list grows past what a hex can name.
  size_t index = 0;
  while (index < obstacles.size() && !obstacles[index].removed) ++index;
  if (index == obstacles.size()) {
    if (obstacles.size() >= MAX_OBSTACLES) {
      if (o.sprite) ResourceManager::ReleaseSprite(o.sprite);
      return -1;
    }
    obstacles.push_back(o);
  } else {
    obstacles[index] = o;
  }
  MarkObstacleHexes(obstacles[index], static_cast<int>(index), hex, bits);
  backgroundDrawn = 0;
  return static_cast<int>(index);
}

std::vector<int> CombatManager::CastQuicksandOrMines(int spell, int level, int side, int amount) {
  std::vector<int> laid;
  if (spell != SPELL_QUICKSAND && spell != SPELL_LAND_MINES) return laid;
  const int wanted = TRAPS_BY_LEVEL[std::clamp(level, 0, 3)];
  const int damage = spell == SPELL_LAND_MINES ? GetModifiedSpellDamage(amount, SPELL_LAND_MINES, nullptr, nullptr, nullptr, false) : 0;
  const char* sound = spell == SPELL_QUICKSAND ? "Quiksand.wav" : "landmine.wav";
  RandomBag bag(0, NUM_COMBAT_HEXES - 1);
  while (static_cast<int>(laid.size()) < wanted) {
    const int hex = bag.Draw();
    if (hex < 0) break;
    if (!IsFreeTrapHex(hex)) continue;
    PlayAndWait(*this, sound);
    PlayEffectAnimationAtHex(Spell(spell).animation, hex);
    if (AddSpellObstacle(spell, level, hex, side, damage) < 0) break;
    laid.push_back(hex);
  }
  if (!IsHidden()) DrawBattlefield(true);
  return laid;
}

void CombatManager::PlaceForceField(int hex, int level, int side) {
  if (!IsFieldHex(hex)) return;
  PlayEffectAnimationAtHex(level < 2 ? ANIM_FORCE_FIELD : ANIM_WIDE_FORCE_FIELD, hex);
  AddSpellObstacle(SPELL_FORCE_FIELD, level, hex, side, 0);
  if (!IsHidden()) DrawBattlefield(true);
}

void CombatManager::PlaceFireWall(int hex, int level, int side, int amount) {
  if (!IsFieldHex(hex)) return;
  const int damage = GetModifiedSpellDamage(amount, SPELL_FIRE_WALL, nullptr, nullptr, nullptr, false);
  for (int segment : SpellWallHexes(SPELL_FIRE_WALL, level, hex, side)) {
    PlayEffectAnimationAtHex(Spell(SPELL_FIRE_WALL).animation, hex);
    if (IsFieldHex(segment)) AddSpellObstacle(SPELL_FIRE_WALL, level, segment, side, damage);
    if (!IsHidden()) DrawBattlefield(true);
  }
}

void CombatManager::RemoveObstacleAt(int hex) {
  if (!IsFieldHex(hex)) return;
  const int index = hexes[static_cast<size_t>(hex)].obstacle;
  if (index == HEX_NONE || index >= static_cast<int>(obstacles.size())) return;
  Obstacle& o = obstacles[static_cast<size_t>(index)];
  const int removal = o.removalAnimation;
  PlayEffectAnimationAtHex(Spell(64).animation, hex);
  if (removal >= 0 || IsHidden()) {
    RemoveObstacle(index);
    PlayEffectAnimationAtHex(removal, hex);
    if (!IsHidden()) DrawBattlefield(true);
    return;
  }
  // No animation of its own: the obstacle's picture blends into the battlefield without it.
  const CombatHex& anchor = hexes[o.anchor];
  const SpriteFrame* f = o.sprite ? o.sprite->Frame(0, 0) : nullptr;
  const int w = f ? f->FullWidth() : OBSTACLE_FRAME_WIDTH, h = f ? f->FullHeight() : OBSTACLE_FRAME_HEIGHT;
  const int x = std::max(0, anchor.x - OBSTACLE_ORIGIN_X), y = std::max(0, anchor.y - OBSTACLE_ORIGIN_Y);
  const bool toScreen = !drawTarget && heroWindowManager;
  if (toScreen) heroWindowManager->SaveRegion(x, y, w, h);
  RemoveObstacle(index);
  DrawBattlefield(false);
  if (toScreen)
    heroWindowManager->CrossFadeRegion(x, y, w, h, std::max(1, static_cast<int>(FADE_MS * CombatSpeedFactor() / CROSS_FADE_STEPS)));
}

void CombatManager::AgeSpellObstacles() {
  bool gone = false;
  for (size_t i = 0; i < obstacles.size(); ++i) {
    Obstacle& o = obstacles[i];
    if (o.removed || o.duration <= 0 || --o.duration > 0) continue;
    RemoveObstacle(static_cast<int>(i));
    gone = true;
  }
  if (gone && !IsHidden()) DrawBattlefield(true);
}

// --- Stepping into a trap ---------------------------------------------------------------------------------

namespace {

// The hit itself: damage through the modifiers, the log line with the spell's name, the animation
// over the stack, the movement sound held meanwhile.
void StrikeStack(CombatManager& cm, CombatStack& stack, const CombatManager::Obstacle& trap, int spell, int animation,
                 const char* sound, bool animate) {
  const Hero* caster = trap.owner < COMBAT_SIDES ? cm.heroes[trap.owner] : nullptr;
  const int side = stack.GetControllingSide();
  const Hero* victim = side == 0 || side == 1 ? cm.heroes[static_cast<size_t>(side)] : nullptr;
  const int damage = cm.GetModifiedSpellDamage(trap.damage, spell, caster, victim, &stack, true);
  const bool shown = !cm.IsHidden();
  if (animate && shown) stack.StopSound(SOUND_MOVE);
  const int killed = stack.TakeDamage(damage);
  cm.LogDamage(Spell(spell).name, 1, damage, &stack, killed);
  if (sound) cm.PlayCombatSound(sound);
  stack.effectMarker = 1;
  cm.PlayReactions(animation);
  if (animate && shown && stack.IsAlive()) stack.PlaySound(SOUND_MOVE);
}

}  // namespace

CombatManager::Obstacle* CombatManager::ObstacleOn(int hex, int32_t flag) {
  if (!IsFieldHex(hex)) return nullptr;
  const CombatHex& cell = hexes[static_cast<size_t>(hex)];
  if ((cell.flags & flag) != flag || cell.obstacle == HEX_NONE || cell.obstacle >= obstacles.size()) return nullptr;
  Obstacle& o = obstacles[cell.obstacle];
  return o.removed ? nullptr : &o;
}

const CombatManager::Obstacle* CombatManager::ObstacleOn(int hex, int32_t flag) const {
  return const_cast<CombatManager*>(this)->ObstacleOn(hex, flag);
}

bool CombatManager::MineTriggered(int hex, CombatStack& stack, bool animate) {
  if (stack.count <= 0) return false;
  Obstacle* mine = ObstacleOn(hex, HEX_MINE);
  // Its layer's own stacks know where it lies, and a mine in plain sight is stepped around.
  if (!mine || mine->owner == stack.GetControllingSide() || mine->visible) return false;
  const Obstacle trap = *mine;
  RemoveObstacle(hexes[static_cast<size_t>(hex)].obstacle);
  StrikeStack(*this, stack, trap, SPELL_LAND_MINES, ANIM_MINE_BLAST, "landkill.wav", animate);
  return true;
}

bool CombatManager::FireWallTriggered(int hex, CombatStack& stack, bool animate) {
  if (stack.count <= 0) return false;
  const Obstacle* wall = ObstacleOn(hex, HEX_FIRE_WALL);
  if (!wall) return false;
  StrikeStack(*this, stack, *wall, SPELL_FIRE_WALL, Spell(SPELL_FIRE_WALL).animation, nullptr, animate);
  return true;
}

// --- Animations at places rather than over stacks ---------------------------------------------------------

bool CombatManager::PlaySpriteAtPoints(const char* name, bool atFeet, const std::vector<std::pair<int, int>>& points,
                                       int delay, const std::function<void(int)>& onFrame) {
  Sprite* sprite = !IsHidden() && name ? ResourceManager::GetSprite(name) : nullptr;
  const int frames = sprite ? sprite->FrameCount(0) : 0;
  if (frames <= 0) {
    if (sprite) ResourceManager::ReleaseSprite(sprite);
    return false;
  }
  overlaySprite = sprite;
  overlayAtFeet = atFeet ? 1 : 0;
  overlayPoints = points;
  for (int f = 0; f < frames; ++f) {
    const uint32_t start = platform::TimeGetTime();
    overlayFrame = f;
    if (onFrame) onFrame(f);
    DrawBattlefield(true);
    WaitUntil(start + static_cast<uint32_t>(delay * CombatSpeedFactor()));
  }
  overlaySprite = nullptr;
  overlayPoints.clear();
  ResourceManager::ReleaseSprite(sprite);
  DrawBattlefield(true);
  return true;
}

void CombatManager::PlayEffectAnimationAtHex(int effect, int hex) {
  const CombatEffectAnimation* entry = GetCombatEffectAnimation(effect);
  if (IsHidden() || !entry || !IsFieldHex(hex)) return;
  const CombatHex& cell = hexes[static_cast<size_t>(hex)];
  PlaySpriteAtPoints(entry->sprite, (entry->placement & EFFECT_PLACEMENT_MASK) == EFFECT_AT_FEET, {{cell.x, cell.y}},
                     EFFECT_STEP_MS);
}

void CombatManager::DrawFieldSpellOverlay() {
  if (!overlaySprite || IsHidden()) return;
  const SpriteFrame* f = overlaySprite->Frame(0, overlayFrame);
  if (!f) return;
  const int w = f->FullWidth(), h = f->FullHeight();
  for (const auto& [x, y] : overlayPoints)
    DrawSpriteClipped(overlaySprite, 0, overlayFrame, x - w / 2, overlayAtFeet ? y - h : y - h / 2, false);
}
