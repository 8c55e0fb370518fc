// The besieged town's arrow towers: the keep from the second fortification level, the lower
// and the upper tower at the third. At the end of each round every tower that still stands
// shoots once at an attacking stack that the side controller picks; each shot rolls dice of
// 2-4 by the town's building count.
#include <algorithm>

#include "combat/CombatManager.h"
#include "combat/CombatSideController.h"
#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "platform/Clock.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int TEXT_TOWER_SHOOTER = 376;
constexpr int DIE_LOW = 2, DIE_HIGH = 4;
constexpr int GROUP_STANDING = 2;
constexpr int SHOT_FRAME_MS = 100;
constexpr int TOWER_TARGET_SIDE = 0;

}  // namespace

// Can be called again for a new siege: the old sprites are released before the entries are reset.
void CombatManager::SetUpTowers() {
  for (SiegeTower& t : towers) {
    if (t.sprite) ResourceManager::ReleaseSprite(t.sprite);
    if (t.missile) ResourceManager::ReleaseSprite(t.missile);
    t = SiegeTower{};
  }
  if (siegeLevel < 2 || !town || surrounded) return;
  const siege::TownTowers& kind = siege::TOWN_TOWERS[siege::ClampTownType(town->townType)];
  // Level 2 fills only entry 0, the keep.
  const int built = siegeLevel >= 3 ? siege::TOWERS : 1;
  for (int i = 0; i < built; ++i) {
    SiegeTower& t = towers[i];
    t.creature = kind.creature;
    t.x = kind.x[i];
    t.y = kind.y[i];
    t.group = GROUP_STANDING;
    // A hidden battle still needs the creature, which FireTowers tests, but no sprites.
    if (IsHidden()) continue;
    const char* sprite = creatureTraits[kind.creature].combatSprite;
    t.sprite = ResourceManager::GetSprite(sprite ? sprite : "");
    t.missile = ResourceManager::GetSprite(kind.missile);
  }
}

// The keep rolls one die per building, the outer towers half as many, rounded up: 7 buildings give
// 7 and 4 dice. The result is at least 1, also without a town.
int CombatManager::TowerDice(int tower) const {
  int count = 0, second = 0;
  if (town) town->CountBuiltBuildings(count, second);
  if (tower != 0) count = (count + 1) / 2;
  return std::max(count, 1);
}

void CombatManager::FireTowers() {
  if (siegeLevel < 2) return;
  for (int i = 0; i < siege::TOWERS; ++i) {
    if (towers[i].creature >= 0 && wallHitPoints[siege::TOWER_PIECES[i]] > 0) FireTower(i);
  }
}

// Chooses the target, shows the shot, and only then rolls and deals the damage.
void CombatManager::FireTower(int tower) {
  if (tower < 0 || tower >= siege::TOWERS || towers[tower].creature < 0 || !town) return;
  SiegeTower& t = towers[tower];
  int count = 0, second = 0;
  town->CountBuiltBuildings(count, second);
  const int dice = TowerDice(tower);
  // A die of 2 to 4 averages 3, so the controller is told the expected damage: 21 for 7 dice.
  const int slot = SideController().ChooseTowerTarget(*this, TOWER_TARGET_SIDE, second, 3 * dice);
  CombatStack* target = GetStack(TOWER_TARGET_SIDE, slot);
  // Without a living target the tower ends its turn before any damage dice are rolled.
  if (!target || !target->IsAlive()) return;

  // This block only shows the shot; the dice stay outside it, so a hidden battle rolls them too.
  if (!IsHidden()) {
    const ShotGeometry shot =
        ComputeShotGeometry(t.creature, t.x, t.y, false, target->GetCentreX(), target->GetCentreY(), t.missile);
    const char* prefix = creatureTraits[t.creature].soundPrefix;
    const std::string sound = FormatText("%sshot.82m", prefix ? prefix : "");
    PlayCombatSound(sound.c_str());
    t.group = shot.group;
    const int frames = t.sprite ? t.sprite->FrameCount(t.group) : 0;
    for (int f = 0; f < frames; ++f) {
      // The time is taken before drawing, so the drawing counts toward the frame's 100 ms (at
      // speed factor 1).
      const uint32_t start = platform::TimeGetTime();
      t.frame = f;
      DrawBattlefield(true);
      WaitUntil(start + static_cast<uint32_t>(SHOT_FRAME_MS * CombatSpeedFactor()));
    }
    // Redraws the field with the shooter's last frame and keeps it as the background for the
    // missile's flight.
    SaveFlightBackground();
    AnimateMissile(shot.x, shot.y, target->GetCentreX(), target->GetCentreY(),
                   creatureAnimTraits[t.creature].animFloats.data(), t.missile);
  }

  int damage = 0;
  // Each die is rolled on its own, so 7 dice give 14 to 28.
  for (int i = 0; i < dice; ++i) damage += RandomInRange(DIE_LOW, DIE_HIGH);
  damage = std::max(damage, 1);
  const int killed = target->TakeDamage(damage);
  LogDamage(GeneralText(TEXT_TOWER_SHOOTER), 1, damage, target, killed);
  PlayReactions(-1);

  // The shooter goes back to standing before the last redraw, since DrawSiegePieces shows whatever
  // group and frame are set here.
  t.group = GROUP_STANDING;
  t.frame = 0;
  if (!IsHidden()) DrawBattlefield(true);
}
