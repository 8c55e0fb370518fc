// The earthquake: the battlefield shakes, and the spell's hits are shared out one by one over the
// eight wall sections that can still take one, each drawn evenly among them, so that no hit is
// lost on a section already down and none that stands is out of reach. A shown battle lets each
// hit section explode and take its hits at the sixth frame of its explosion; a hidden one takes
// them all at once.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "engine/core/Random.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr int SECTIONS = siege::TARGETS;
constexpr int SHAKE_ROUNDS = 3;
constexpr int SHAKE_STEP_MS = 15;
constexpr int SHAKE_OFFSETS[][2] = {{2, 2},  {4, 1},  {3, -2},  {0, -6},  {2, -2},  {-1, 3},  {-5, 4}, {-8, 6},
                                    {-4, 2}, {-1, 1}, {-3, -3}, {-7, -5}, {-5, -7}, {-2, -3}, {0, 0}};
constexpr int EXPLOSION_FRAME_MS = 100;
constexpr int DAMAGE_FRAME = 5;
constexpr int SOUND_WAIT_MS = 3000;
constexpr int SHAKE_WIDTH = 800, SHAKE_HEIGHT = 556;

}  // namespace

std::array<int, 8> CombatManager::DistributeEarthquakeHits(int hits) {
  std::array<int, 8> given{};
  auto open = [&](int s) { return given[static_cast<size_t>(s)] < wallHitPoints[siege::TARGET_TABLE[s].piece]; };
  for (int i = 0; i < hits; ++i) {
    int n = 0;
    for (int s = 0; s < SECTIONS; ++s) n += open(s) ? 1 : 0;
    if (n == 0) break;
    int r = RandomInRange(1, n);
    for (int s = 0; s < SECTIONS; ++s)
      if (open(s) && --r == 0) {
        ++given[static_cast<size_t>(s)];
        break;
      }
  }
  return given;
}

void CombatManager::Earthquake(int level) {
  Bitmap16* surface = DrawSurface();
  if (!IsHidden() && surface && surface->width >= SHAKE_WIDTH && surface->height >= SHAKE_HEIGHT) {
    // The picture as it stands, put down again and again a few pixels off.
    DrawBattlefield(false);
    Bitmap16 still(SHAKE_WIDTH, SHAKE_HEIGHT);
    surface->BlitToBitmap(0, 0, SHAKE_WIDTH, SHAKE_HEIGHT, still, 0, 0, 0);
    const int hold = std::max(1, static_cast<int>(SHAKE_STEP_MS * CombatSpeedFactor()));
    for (int round = 0; round < SHAKE_ROUNDS; ++round)
      for (const auto& offset : SHAKE_OFFSETS) {
        const int dx = offset[0], dy = offset[1];
        still.BlitToBitmap(std::max(0, -dx), std::max(0, -dy), SHAKE_WIDTH - std::abs(dx), SHAKE_HEIGHT - std::abs(dy),
                           *surface, std::max(0, dx), std::max(0, dy), 0);
        UpdateBattlefieldRect();
        WaitFor(hold);
      }
    DrawBattlefield(true);
  }

  const int hits = spellTraits[SPELL_EARTHQUAKE].effect[static_cast<size_t>(std::clamp(level, 0, 3))];
  const std::array<int, 8> given = DistributeEarthquakeHits(hits);
  std::vector<std::pair<int, int>> points;
  std::vector<int> hitSections;
  for (int s = 0; s < SECTIONS; ++s)
    if (given[static_cast<size_t>(s)] > 0) {
      hitSections.push_back(s);
      points.emplace_back(siege::TARGET_TABLE[s].aimX, siege::TARGET_TABLE[s].aimY);
    }
  if (hitSections.empty()) return;

  bool damaged = false;
  auto strike = [&]() {
    for (int s : hitSections) DamageWall(s, given[static_cast<size_t>(s)]);
    damaged = true;
  };
  if (!IsHidden()) {
    const SoundPlay sound = PlaySound("WallHit.82m");
    int frames = 0;
    if (Sprite* probe = ResourceManager::GetSprite("SGEXPL.DEF")) {
      frames = probe->FrameCount(0);
      ResourceManager::ReleaseSprite(probe);
    }
    const int damageFrame = std::min(DAMAGE_FRAME, std::max(frames - 1, 0));
    PlaySpriteAtPoints("SGEXPL.DEF", false, points, EXPLOSION_FRAME_MS, [&](int f) {
      if (f == damageFrame && !damaged) strike();
    });
    if (sound.sample) WaitForSoundAndRelease(SOUND_WAIT_MS, sound.sample, sound.handle);
  }
  if (!damaged) strike();
  if (!IsHidden()) DrawBattlefield(true);
}
