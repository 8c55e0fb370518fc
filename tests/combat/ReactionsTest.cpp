// The reaction pass after a blow (its rules in a hidden battle, its steps in a shown one), the
// shot geometry, the missile's flight drawn into a bitmap at the fastest combat speed, and the
// log line of a blow.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "BattleHarness.h"
#include "LodWriter.h"
#include "ResourceTestArchive.h"
#include "TestSprites.h"
#include "combat/SiegeLayout.h"
#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/StartupTexts.h"
#include "platform/Clock.h"
#include "world/tables/CreatureAnimTraits.h"

namespace {

constexpr int PLAIN = 0;
constexpr int BALLISTA = 119;

// A clock that moves only while the code under test waits, and looks at the battle each
// millisecond it lets pass.
class WatchingClock : public platform::ManualClock {
 public:
  std::function<void(uint32_t)> watch;
  void Sleep(uint32_t ms) override {
    ManualClock::Sleep(ms);
    if (watch) watch(Now());
  }
};

class ReactionsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedAnim = creatureAnimTraits;
    savedSpeed = settings.combatSpeed;
    SetCreature(PLAIN, {.hitPoints = 10, .damageMin = 1, .damageMax = 1}, STACK_LIVING);
    platform::SetClockSource(&clock);
  }
  void TearDown() override {
    platform::SetClockSource(nullptr);
    for (auto& side : manager->stacks)
      for (CombatStack& s : side) s.combatSprite = nullptr;
    creatureAnimTraits = savedAnim;
    settings.combatSpeed = savedSpeed;
    BattleTest::TearDown();
  }

  // A creature sprite of one-pixel frames: group g gets framesPerGroup[g] of them.
  Sprite* Frames(const std::vector<int>& framesPerGroup) {
    return sprites.MakeGroups(SPRITE_TYPE_CREATURE, 1, 1, framesPerGroup, [](int, int, int, int) { return uint16_t(1); });
  }

  testart::TestSprites sprites;
  WatchingClock clock;
  std::array<CreatureAnimTraits, NUM_CREATURES> savedAnim;
  int savedSpeed = 0;
};

TEST_F(ReactionsTest, HiddenPassCastsPendingEffectsOnTheLivingAndRemovesTheDead) {
  Hero& hero = GiveHero(1);
  hero.worn[0].id = 4;  // the ballista's artifact
  CombatStack& survivor = Put(0, 0, PLAIN, 10, 69);
  CombatStack& victim = Put(0, 1, PLAIN, 1, 71);
  CombatStack& ballista = Put(1, 0, BALLISTA, 1, 67);
  survivor.pendingEffect = EFFECT_SLOW;
  victim.pendingEffect = EFFECT_SLOW;
  victim.TakeDamage(100);
  ballista.TakeDamage(10000);
  survivor.wasHit = survivor.attackPending = 1;

  manager->PlayReactions(-1);
  EXPECT_TRUE(survivor.HasEffect(EFFECT_SLOW));
  EXPECT_EQ(survivor.effectRounds[EFFECT_SLOW], 3) << "a creature's cast: power 3";
  EXPECT_FALSE(victim.HasEffect(EFFECT_SLOW)) << "not cast on a stack that died in the blow";
  EXPECT_EQ(victim.pendingEffect, -1);
  EXPECT_TRUE(victim.IsDead());
  EXPECT_EQ(manager->GetStackOnHex(71), nullptr);
  EXPECT_TRUE(ballista.IsDead());
  EXPECT_FALSE(hero.HasArtifact(4)) << "the destroyed machine leaves its hero";
  EXPECT_EQ(survivor.wasHit, 0);
  EXPECT_EQ(survivor.attackPending, 0);
}

TEST_F(ReactionsTest, PassLengthIsTheLongerOfAttackThenFlinchAndTheEffect) {
  manager->displayed = 1;
  Sprite* sprite = Frames({0, 0, 1, 3, 0, 6, 0, 0, 0, 0, 0, 0, 4});
  struct Case {
    bool dies;
    int steps;
  };
  for (const Case c : {Case{false, 4 + 3 - 1}, Case{true, 4 + 6 - 1}}) {
    CombatStack& attacker = Put(0, 0, PLAIN, 5, 69);
    CombatStack& target = Put(1, 0, PLAIN, 5, 70);
    attacker.combatSprite = target.combatSprite = sprite;
    attacker.attackPending = 1;
    attacker.attackGroup = 12;
    target.wasHit = 1;
    target.died = c.dies;
    const CombatManager::ReactionPlan plan = manager->PrepareReactions(-1);
    EXPECT_EQ(plan.attackFrames, 4);
    EXPECT_EQ(plan.steps, c.steps) << c.dies;
    EXPECT_EQ(target.reactionGroup, c.dies ? 5 : 3);
    manager->ClearBattleState();
  }
}

TEST_F(ReactionsTest, TheFlinchEndsWithTheAttackAndTheDeadStayDown) {
  manager->displayed = 1;
  settings.combatSpeed = 0;
  Sprite* sprite = Frames({0, 0, 1, 3, 0, 2, 0, 0, 0, 0, 0, 0, 4});
  CombatStack& attacker = Put(0, 0, PLAIN, 5, 69);
  CombatStack& hit = Put(1, 0, PLAIN, 5, 70);
  CombatStack& dying = Put(1, 1, PLAIN, 1, 53);
  for (CombatStack* s : {&attacker, &hit, &dying}) s->combatSprite = sprite;
  attacker.attackPending = 1;
  attacker.attackGroup = 12;
  hit.wasHit = 1;
  dying.TakeDamage(100);

  // Per step of 100 ms: the attacker's and the hit stack's group and frame.
  std::vector<std::array<int, 4>> steps;
  const uint32_t start = clock.Now();
  clock.watch = [&](uint32_t now) {
    if ((now - start) % 100 == 0)
      steps.push_back({attacker.animGroup, attacker.animFrame, hit.animGroup, hit.animFrame});
  };
  manager->PlayReactions(-1);
  // N = 4 + 3 - 1 = 6 steps: the attack's frames 0-3; the flinch starts as late as it can and
  // still stand again on the pass's last step, so no step follows the pass.
  const std::vector<std::array<int, 4>> expected = {
      {12, 0, 2, 0}, {12, 1, 2, 0}, {12, 2, 3, 0}, {12, 3, 3, 1}, {2, 0, 3, 2}, {2, 0, 2, 0},
  };
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(dying.IsDead());
  EXPECT_EQ(dying.animGroup, 5);
  EXPECT_EQ(dying.animFrame, 1) << "its last death frame";
  EXPECT_EQ(manager->GetStackOnHex(53), nullptr);
}

TEST_F(ReactionsTest, ShotGeometryByTheAngleToTheTarget) {
  CreatureAnimTraits& anim = creatureAnimTraits[2];
  anim.animValues = {10, -40, 20, -30, 15, -10};  // upward, straight, downward origins
  anim.animFloats = {90, 45, 0, -45, -90};
  Sprite* missile = sprites.Solid(SPRITE_TYPE_SPRITE, 1, 1, 5, 1);
  struct Case {
    bool facingRight;
    int targetX, targetY;
    int x, y, group, frame;
  };
  const Case cases[] = {
      {true, 500, 270, 120, 270, 15, 2},   // level: straight origin, middle frame
      {true, 200, 100, 110, 260, 14, 1},   // 64.8 degrees up: upward origin
      {true, 300, 500, 115, 290, 16, 3},   // 50.8 degrees down
      {false, 0, 270, 80, 270, 15, 2},     // facing left the origins are mirrored
      {true, 120, 0, 110, 260, 14, 0},     // straight up: 90 degrees, the first frame
      {true, 120, 600, 115, 290, 16, 4},   // straight down: the last frame
  };
  for (const Case& c : cases) {
    const auto shot = CombatManager::ComputeShotGeometry(2, 100, 300, c.facingRight, c.targetX, c.targetY, missile);
    EXPECT_EQ(shot.x, c.x) << c.targetX << "," << c.targetY;
    EXPECT_EQ(shot.y, c.y) << c.targetX << "," << c.targetY;
    EXPECT_EQ(shot.group, c.group) << c.targetX << "," << c.targetY;
    EXPECT_EQ(shot.frame, c.frame) << c.targetX << "," << c.targetY;
  }
  EXPECT_EQ(CombatManager::ComputeShotGeometry(2, 100, 300, true, 500, 270, nullptr).frame, 0);
  EXPECT_EQ(CombatManager::ComputeShotGeometry(-1, 100, 300, true, 500, 270, nullptr).group, 15);
}

// A shown battle at the fastest combat speed drawing into a bitmap of one colour, over a
// background of the same colour.
class FlightTest : public ReactionsTest {
 protected:
  static constexpr uint16_t FIELD = 0x1234;
  void SetUp() override {
    ReactionsTest::SetUp();
    manager->displayed = 1;
    settings.combatSpeed = 2;
    screen.FillRect(0, 0, 800, 600, FIELD);
    manager->drawTarget = &screen;
    manager->battlefieldBuffer = std::make_unique<Bitmap16>(800, 600);
    manager->battlefieldBuffer->FillRect(0, 0, 800, 600, FIELD);
  }
  void TearDown() override {
    manager->drawTarget = nullptr;
    ReactionsTest::TearDown();
  }
  // An 8 x 8 missile of one colour, and that colour on the screen.
  Sprite* Missile() {
    Sprite* missile = sprites.Solid(SPRITE_TYPE_SPRITE, 8, 8, 1, 200);
    colour = missile->GetPaletteColours()[200];
    return missile;
  }
  Bitmap16 screen{800, 600};
  uint16_t colour = 0;
};

TEST_F(FlightTest, AMissileFliesInStepsOfFortyPixelsAtTheFastestSpeed) {
  Sprite* missile = Missile();

  // Where the missile is drawn on its row, each millisecond.
  std::vector<std::pair<uint32_t, int>> seen;
  const uint32_t start = clock.Now();
  clock.watch = [&](uint32_t now) {
    int left = -1;
    for (int x = 0; x < 800 && left < 0; ++x)
      if (screen.Pixel(x, 300) == colour) left = x;
    if (seen.empty() || seen.back().second != left) seen.emplace_back(now - start, left);
  };
  manager->AnimateMissile(100, 300, 500, 300, nullptr, missile);

  ASSERT_EQ(seen.size(), 10u) << "(400 + 20) / 40 steps";
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(seen[i].second, 100 + 40 * i - 4) << "centred on the step's point";
    EXPECT_EQ(seen[i].first, 1u + 13u * i) << "trunc(0.40 x 33) = 13 ms a step";
  }
  EXPECT_EQ(clock.Now() - start, 130u);
  for (int x = 0; x < 800; ++x) ASSERT_EQ(screen.Pixel(x, 300), FIELD) << "the last position is restored";
}

TEST_F(FlightTest, AStoneFliesInAnArcHalfItsWidthHigh) {
  Sprite* stone = Missile();

  // The stone's top-left corner right after each step is drawn (steps of trunc(0.40 x 100) ms).
  std::vector<std::pair<int, int>> seen;
  const uint32_t start = clock.Now();
  clock.watch = [&](uint32_t now) {
    if ((now - start) % 40 != 1) return;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (screen.Pixel(x, y) == colour) {
          seen.emplace_back(x, y);
          return;
        }
  };
  manager->AnimateArc(100, 300, 500, 300, stone);
  ASSERT_EQ(seen.size(), 20u) << "(400 + 10) / 20 steps";
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(seen[i].first, 100 + 20 * i - 4);
    EXPECT_EQ(seen[i].second, 300 - 2 * i * (20 - i) - 4) << "the arc's top is 200 above the line";
  }
  EXPECT_EQ(clock.Now() - start, 800u);
}

// The explosion where a wall shot lands shows each of its frames for a tenth of a second, at
// every combat speed: unlike the creatures' animations it is not hurried by the setting.
TEST_F(FlightTest, TheWallsExplosionShowsEachFrameForATenthOfASecondAtEverySpeed) {
  constexpr int FRAMES = 8;
  auto explosion = [](const std::string& name) {
    datagen::SpriteDef def;
    def.type = SPRITE_TYPE_SPRITE;
    def.width = def.height = 8;
    def.palette = testart::TestPalette();
    datagen::SpriteGroupDef group{0, {}};
    for (int f = 0; f < FRAMES; ++f)
      group.frames.push_back({name.substr(0, 4) + std::to_string(f), datagen::FramePicture(8, 8, uint16_t(40 + f)), 1});
    def.groups.push_back(group);
    return LodWriterEntry{name, datagen::WriteSprite(def), LodEntryTypeFor(name), false};
  };
  ResourceTestArchive archive({}, {explosion("SGEXPL.DEF"), explosion("CSGRCK.DEF")});
  ASSERT_TRUE(archive.Opened());
  CombatStack& thrower = Put(0, 0, PLAIN, 1, 69);
  for (int speed : {0, 1, 2})
    for (int damage : {0, 1}) {
      settings.combatSpeed = speed;
      std::array<int, FRAMES> shown{};
      clock.watch = [&](uint32_t) {
        if (manager->wallExplosion) ++shown[static_cast<size_t>(manager->wallExplosionFrame)];
      };
      manager->AnimateWallShot(thrower, siege::TARGET_GATE, damage);
      clock.watch = nullptr;
      for (int f = 0; f < FRAMES; ++f) EXPECT_EQ(shown[static_cast<size_t>(f)], 100) << speed << " " << damage << " " << f;
    }
}

TEST_F(ReactionsTest, AShotPlaysItsFramesOverTheAttackTimeThenTheRayWaits) {
  manager->displayed = 1;
  settings.combatSpeed = 1;
  SetCreature(35, {.shots = 5}, STACK_SHOOTER | STACK_RAY | STACK_LIVING);
  CombatStack& shooter = Put(0, 0, 35, 5, 69);
  CombatStack& target = Put(1, 0, PLAIN, 5, 75);
  Sprite* sprite = Frames({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4});
  shooter.combatSprite = sprite;
  shooter.animTraits.animTime2 = 400;  // the attack time
  const uint32_t start = clock.Now();
  shooter.AnimateMissile(&target);
  EXPECT_EQ(clock.Now() - start, 4u * 63u + 72u) << "4 frames of 0.63 x 400 / 4 ms, then 0.63 x 115 ms";
  EXPECT_EQ(shooter.animGroup, 15) << "a level shot";
  EXPECT_EQ(shooter.animFrame, 3) << "it stays on the last frame";
}

TEST_F(ReactionsTest, AHiddenBattleFliesNothing) {
  const uint32_t start = clock.Now();
  manager->AnimateMissile(100, 300, 500, 300, nullptr, nullptr);
  manager->AnimateArc(100, 300, 500, 300, nullptr);
  EXPECT_EQ(clock.Now(), start);
}

class DamageLineTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    auto& texts = lines.texts;
    texts[43] = "creature";
    texts[44] = "creatures";
    texts[377] = "The %s does %d damage.";
    texts[378] = "The %s do %d damage.";
    texts[379] = " One %s perishes.";
    texts[380] = " %d %s perish.";
    texts[668] = " The %s is destroyed.";
  }
  GeneralTextsForTest lines;
};

TEST_F(DamageLineTest, WhatTheBlowDidAndWhatItKilled) {
  creatureTraits[PLAIN].nameSingular = "Pikeman";
  creatureTraits[PLAIN].namePlural = "Pikemen";
  creatureTraits[BALLISTA].nameSingular = "Ballista";
  creatureTraits[BALLISTA].namePlural = "Ballistas";
  CombatStack& pikemen = Put(1, 0, PLAIN, 10, 70);
  CombatStack& ballista = Put(1, 1, BALLISTA, 1, 67);
  struct Case {
    int count, damage;
    const CombatStack* target;
    int killed;
    const char* line;
  };
  const Case cases[] = {
      {1, 7, &pikemen, 0, "The Dragon does 7 damage."},
      {5, 40, &pikemen, 1, "The Dragon do 40 damage. One Pikeman perishes."},
      {5, 40, &pikemen, 3, "The Dragon do 40 damage. 3 Pikemen perish."},
      {5, 40, nullptr, 1, "The Dragon do 40 damage. One creature perishes."},
      {5, 40, nullptr, 4, "The Dragon do 40 damage. 4 creatures perish."},
      {5, 400, &ballista, 1, "The Dragon do 400 damage. The Ballista is destroyed."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CombatManager::FormatDamageLine("Dragon", c.count, c.damage, c.target, c.killed), c.line);
}

}  // namespace
