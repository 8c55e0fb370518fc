// Shots at the town's walls: the catapult and the two creatures that hurl rocks at walls aim at
// one of the eight wall targets. The catapult row of "ballist.txt" gives the number of shots,
// the chance to hit by the kind of target and the chances of 0, 1 or 2 damage; a shot that
// misses lands on the nearest standing wall of the miss list, and the next shot looks for the
// nearest standing target once its own has fallen.
//
// The table's numbers are used as chances only within 0-100, and index nothing.
#include <algorithm>
#include <cstdlib>

#include "combat/CombatManager.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"
#include "world/Hero.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"

namespace {

constexpr int CATAPULT = 118;
constexpr int WALL_BREAKER = 94;
constexpr int WALL_BREAKER_UPGRADED = 95;
// The fields of a catapult row.
constexpr int FIELD_KEEP_CHANCE = 0, FIELD_TOWER_CHANCE = 1, FIELD_GATE_CHANCE = 2, FIELD_WALL_CHANCE = 3;
constexpr int FIELD_SHOTS = 4, FIELD_NO_DAMAGE = 5, FIELD_ONE_DAMAGE = 6;
// Every target, for a shot whose own target has fallen; the walls a missed shot lands on.
constexpr int ALL_TARGETS[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int MISS_TARGETS[] = {1, 2, 5, 6};
constexpr int MAX_TARGET_DISTANCE = 50;
constexpr int EXPLOSION_DAMAGE_FRAME = 5;
constexpr int EXPLOSION_FRAME_MS = 100;
constexpr int SOUND_SHOT = 3;
constexpr int GROUP_STANDING = 2;
constexpr int SOUND_WAIT_MS = 2000;

int Chance(int value) { return std::clamp(value, 0, 100); }

}  // namespace

int CombatManager::WallShotRow(const CombatStack& stack) const {
  switch (stack.creatureId) {
    case WALL_BREAKER: return 1;
    case WALL_BREAKER_UPGRADED: return 2;
    case CATAPULT: {
      const Hero* hero = heroes[stack.GetControllingSide() & 1];
      return std::clamp(hero ? hero->GetSkillLevel(SKILL_BALLISTICS) : 0, 0, 3);
    }
    default: return -1;
  }
}

int CombatManager::FindStandingNeighbourPart(std::span<const int> parts, int target) {
  int best = -1, bestDistance = MAX_TARGET_DISTANCE + 1;
  for (int p : parts) {
    if (p == target || !IsWallTargetStanding(p)) continue;
    const int d = std::abs(p - target);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    } else if (d == bestDistance && RandomInRange(1, 100) <= 50) {
      best = p;
    }
  }
  return best;
}

void CombatManager::ShootWall(CombatStack& stack, int target) { AttackWall(stack, target); }

void CombatManager::AttackWall(CombatStack& stack, int hex) {
  int target = WallTargetAtHex(hex);
  const int row = WallShotRow(stack);
  if (target < 0 || row < 0 || siegeLevel <= 0) return;
  ClearTargetHighlight(true);
  const int shots = ballistaTable[row][FIELD_SHOTS];
  for (int i = 1; i <= shots; ++i) {
    FireAtWall(stack, target, row);
    if (i == shots) break;
    if (!IsWallTargetStanding(target)) {
      target = FindStandingNeighbourPart(ALL_TARGETS, target);
      if (target < 0) break;
    }
  }
}

void CombatManager::FireAtWall(CombatStack& stack, int target, int row) {
  if (row < 0 || row >= static_cast<int>(ballistaTable.size()) || target < 0 || target >= siege::TARGETS) return;
  const auto& fields = ballistaTable[row];
  const int noDamage = Chance(fields[FIELD_NO_DAMAGE]);
  const int oneDamage = std::min(Chance(fields[FIELD_ONE_DAMAGE]), 100 - noDamage);
  const int r = RandomInRange(1, 100);
  const int damage = r <= noDamage ? 0 : r <= noDamage + oneDamage ? 1 : 2;

  const int field = target == siege::TARGET_KEEP                                    ? FIELD_KEEP_CHANCE
                    : target == siege::TARGET_UPPER_TOWER || target == siege::TARGET_LOWER_TOWER ? FIELD_TOWER_CHANCE
                    : target == siege::TARGET_GATE                                    ? FIELD_GATE_CHANCE
                                                                                      : FIELD_WALL_CHANCE;
  int hit = target;
  if (RandomInRange(1, 100) > Chance(fields[field])) {
    const int other = FindStandingNeighbourPart(MISS_TARGETS, target);
    if (other >= 0) hit = other;
  }
  AnimateWallShot(stack, hit, damage);
}

void CombatManager::AnimateWallShot(CombatStack& stack, int target, int damage) {
  if (target < 0 || target >= siege::TARGETS) return;
  if (IsHidden() || !IsFieldHex(stack.hex)) {
    DamageWall(target, damage);
    return;
  }
  const int x = siege::TARGET_TABLE[target].aimX, y = siege::TARGET_TABLE[target].aimY;
  const ShotGeometry shot =
      ComputeShotGeometry(stack.creatureId, hexes[stack.hex].x, hexes[stack.hex].y, stack.facing == 1, x, y,
                          stack.missileSprite);

  // The shot: the stack's shooting frames, then the stone's flight.
  redrawMarks[stack.side & 1][stack.slot] = 1;
  DrawBattlefield(true);
  stack.PlaySound(SOUND_SHOT);
  stack.animGroup = shot.group;
  int frames = stack.animTraits.ShotFrameCount();
  if (frames <= 0) frames = stack.combatSprite ? stack.combatSprite->FrameCount(shot.group) : 0;
  for (int f = 0; f < frames; ++f) {
    const uint32_t start = platform::TimeGetTime();
    stack.animFrame = f;
    DrawBattlefield(true);
    WaitUntil(start + static_cast<uint32_t>(CombatSpeedFactor() * stack.animTraits.AttackTime() / frames));
  }
  stack.animGroup = GROUP_STANDING;
  stack.animFrame = 0;
  SaveFlightBackground();
  Sprite* stone = stack.missileSprite;
  if (!stone && stack.creatureId == CATAPULT) stone = ResourceManager::GetSprite("SMCatx.def");
  if (stack.creatureId == CATAPULT)
    AnimateArc(shot.x, shot.y, x, y, stone);
  else
    AnimateMissile(shot.x, shot.y, x, y, creatureAnimTraits[stack.creatureId].animFloats.data(), stone);
  if (stone && stone != stack.missileSprite) ResourceManager::ReleaseSprite(stone);

  // The explosion: the wall takes the damage at its sixth frame, or at its last when it has
  // fewer, so that a shown battle damages the wall just as a hidden one does.
  const SoundPlay hitSound = PlaySound(damage > 0 ? "WallHit.82m" : "WallMiss.82m");
  wallExplosion = ResourceManager::GetSprite(damage > 0 ? "SGEXPL.DEF" : "CSGRCK.DEF");
  wallExplosionX = x;
  wallExplosionY = y;
  const int explosionFrames = wallExplosion ? wallExplosion->FrameCount(0) : 0;
  const int damageFrame = std::min(EXPLOSION_DAMAGE_FRAME, std::max(explosionFrames - 1, 0));
  bool damaged = false;
  for (int f = 0; f < explosionFrames; ++f) {
    const uint32_t start = platform::TimeGetTime();
    wallExplosionFrame = f;
    if (f == damageFrame && damage > 0) {
      DamageWall(target, damage);
      damaged = true;
    }
    DrawBattlefield(true);
    WaitUntil(start + EXPLOSION_FRAME_MS);  // a fixed pace, whatever the combat speed
  }
  if (!damaged) DamageWall(target, damage);
  if (wallExplosion) ResourceManager::ReleaseSprite(wallExplosion);
  wallExplosion = nullptr;
  DrawBattlefield(true);
  if (hitSound.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, hitSound.sample, hitSound.handle);
  if (Sample* shotSound = stack.sounds[SOUND_SHOT]; shotSound && soundManager)
    soundManager->WaitForSample(shotSound->handle, SOUND_WAIT_MS);
  stack.RemoveSpellEffect(EFFECT_BERSERK);
}
