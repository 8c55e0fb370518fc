// The shown battle: the expected damage written on the status line, the status text of each
// cursor kind, the order in which the battlefield is drawn, the mouse-hex marker at the bottom
// edge, and the idle animations, which never move the shared generator however often a machine
// draws its frames.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "TestSprites.h"
#include "combat/CombatManager.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "platform/Clock.h"

namespace {

using testart::TestSprites;

// The second argument picks the scale and the first is the number written. So 980 stays "980"
// beside a high end of 990 but becomes "1k" beside 1500.
TEST(DamageNumberTest, EachEndIsWrittenInTheScaleOfTheHighEnd) {
  struct Case {
    int low, high;
    const char* text;
  };
  // Thousands are rounded to one decimal and a zero decimal is dropped: 1049 gives 1.049, then
  // 1.0, then "1k", while 9949 gives "9.9k" and 9999 rounds up to "10k".
  const Case cases[] = {
      {1234, 5678, "1.2k-5.7k"}, {980, 990, "980-990"},  {12000, 15000, "12k-15k"},
      {1000, 1049, "1k-1k"},     {980, 1500, "1k-1.5k"}, {9949, 9999, "9.9k-10k"},
      {10000, 10000, "10k-10k"}, {0, 999, "0-999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDamageNumber(c.low, c.high) + "-" + FormatDamageNumber(c.high, c.high), c.text)
        << c.low << " " << c.high;
}

// Swaps in a small text table and named creatures, so that an expected status line can be spelled
// out in full. The wording differs from line to line, which shows which table entry was picked.
class BattleScreenTest : public BattleTest {
 protected:
  static constexpr int ARCHER = 6, GOBLIN = 7, RAISER = 51, RAISED = 48;

  void SetUp() override {
    // The base runs first because it copies the creature table that the rows below overwrite.
    BattleTest::SetUp();
    savedTexts = generalText;
    savedCount = generalTextCount;
    // Lines not listed below stay empty strings and not null pointers, so formatting one of them
    // still has a string to read.
    texts.fill("");
    const std::pair<int, const char*> lines[] = {
        {28, "Cast %s on %s"},       {37, "Melee %s (%s)"},        {38, "Last shot %s (%s)"},
        {157, "Towers"},             {181, "Untouchable %s by %s"}, {221, "Attack %s"},
        {295, "Walk %s"},            {296, "Fly %s"},              {297, "Shoot %s, %d left (%s)"},
        {298, "Look at %s"},         {299, "No shots"},            {301, "Raise %s"},
        {418, "Own hero"},           {419, "Enemy hero"},          {420, "Heal %s"},
        {697, "%s is spent"},        {698, "%s are spent"},        {699, "Field forbids"},
        {702, "Only the living become %s"}, {703, "%s has none to raise as %s"},
        {704, "%s have none to raise as %s"},
    };
    for (auto [n, text] : lines) texts[static_cast<size_t>(n)] = text;
    // The global now points into this fixture, so TearDown has to put the old table back before
    // the fixture is destroyed.
    generalText = texts.data();
    generalTextCount = static_cast<int>(texts.size());
    savedInfo = settings.combatArmyInfoLevel;
    settings.combatArmyInfoLevel = 1;
    // The numbers are hit points, attack, defence, least and greatest damage, speed and shots.
    // Attack equals defence in these rows, so neither side gains a damage bonus from skill.
    SetCreature(ARCHER, {10, 5, 5, 2, 4, 5, 5}, STACK_SHOOTER | STACK_LIVING);
    SetCreature(GOBLIN, {6, 5, 5, 1, 2, 5, 0}, STACK_LIVING);
    SetCreature(RAISER, {20, 5, 5, 1, 2, 5, 2}, 0);
    for (auto [id, one, many] : {std::tuple{ARCHER, "Archer", "Archers"}, std::tuple{GOBLIN, "Goblin", "Goblins"},
                                 std::tuple{RAISER, "Necromancer", "Necromancers"},
                                 std::tuple{RAISED, "Ghoul", "Ghouls"}}) {
      creatureTraits[id].nameSingular = one;
      creatureTraits[id].namePlural = many;
    }
  }
  void TearDown() override {
    settings.combatArmyInfoLevel = savedInfo;
    generalText = savedTexts;
    generalTextCount = savedCount;
    BattleTest::TearDown();
  }
  std::string Status(int kind, int hex, bool& forced) const { return manager->GetStatusText(kind, hex, forced); }

  // Larger than the 700 lines of the harness's own text table, because the lines set here run up
  // to index 704.
  std::array<const char*, 710> texts{};
  const char* const* savedTexts = nullptr;
  int savedCount = 0;
  int32_t savedInfo = 0;
};

TEST_F(BattleScreenTest, ExpectedDamageOfAShotABlowAndAFixedDamageEffect) {
  CombatStack& archers = Put(0, 0, ARCHER, 10, 35);
  CombatStack& goblins = Put(1, 0, GOBLIN, 4, 40);
  // Ten archers at 2 to 4 damage each give 20 to 40. The range is not capped by the target, whose
  // four goblins have only 24 hit points together.
  EXPECT_EQ(FormatDamageRange(archers, goblins, true, 0), "20-40");
  EXPECT_EQ(FormatDamageRange(archers, goblins, false, 0), "10-20") << "a shooter strikes at half damage";
  archers.count = 1000;
  EXPECT_EQ(FormatDamageRange(archers, goblins, true, 0), "2k-4k");
  archers.count = 10;
  archers.effectRounds[EFFECT_DAMAGE_RAISE] = 3;
  // With the effect running, both ends become 10 * (4 + 2) = 60, the greatest damage plus the
  // raise. Equal ends are written as one number.
  archers.params.damageRaise = 2;
  EXPECT_EQ(FormatDamageRange(archers, goblins, true, 0), "60") << "every blow does the effect's damage";
}

TEST_F(BattleScreenTest, StatusTextOfEachCursorKind) {
  CombatStack& archers = Put(0, 0, ARCHER, 10, 35);
  Put(1, 0, GOBLIN, 4, 40);
  Put(1, 1, GOBLIN, 1, 42);
  // The walk, fly and shoot lines are about the acting stack, so one has to be set before asking
  // for a text.
  Acting(archers);
  struct Case {
    int kind, hex, infoLevel, shots;
    const char* text;
    bool forced;
  };
  // Info level 0 reduces shots and blows to the plain attack line. The target's name follows its
  // count, singular for the lone goblin on hex 42, but the look line stays singular even for four.
  // Hexes 252 to 254 stand for the heroes and the towers, not for places on the field.
  const Case cases[] = {
      {0, 52, 1, 5, "", false},
      {1, 52, 1, 5, "Walk Archers", false},
      {2, 52, 1, 5, "Fly Archers", false},
      {3, 40, 1, 5, "Shoot Goblins, 5 left (20-40)", true},
      {15, 40, 1, 5, "Shoot Goblins, 5 left (20-40)", true},
      {3, 40, 1, 1, "Last shot Goblins (20-40)", true},
      {3, 42, 1, 1, "Last shot Goblin (20-40)", true},
      {3, 40, 0, 5, "Attack Goblins", true},
      {7, 40, 1, 5, "Melee Goblins (10-20)", true},
      {12, 40, 1, 5, "Melee Goblins (10-20)", true},  // a direction frame of the melee cursor
      {7, 40, 0, 5, "Attack Goblins", true},
      {5, 40, 1, 5, "Look at Goblin", false},
      {0, 40, 1, 0, "No shots", false},
      {4, 252, 1, 5, "Own hero", false},
      {21, 253, 1, 5, "Enemy hero", false},
      {22, 254, 1, 5, "Towers", false},
      {17, 40, 1, 5, "Heal Goblins", false},
  };
  for (const Case& c : cases) {
    settings.combatArmyInfoLevel = c.infoLevel;
    // Shots are set on the placed stack, since the creature's table row was already used when it
    // was placed.
    archers.traits.shots = c.shots;
    // Starts as the opposite of what is expected, so the check passes only if the call really
    // writes the flag.
    bool forced = !c.forced;
    EXPECT_EQ(Status(c.kind, c.hex, forced), c.text) << c.kind << " over " << c.hex;
    EXPECT_EQ(forced, c.forced) << c.kind << " over " << c.hex;
  }
}

// The refusals belong to the look cursor over a friendly stack. The cases go from no shots left,
// to a target that is not living, to a target without losses, and end where no refusal applies.
TEST_F(BattleScreenTest, AnAbilityCreatureOverItsOwnSideSaysWhyItCannotAct) {
  CombatStack& raisers = Put(0, 0, RAISER, 3, 35);
  CombatStack& archers = Put(0, 1, ARCHER, 10, 69);
  CombatStack& goblins = Put(0, 2, GOBLIN, 5, 103);
  Put(1, 0, GOBLIN, 4, 40);
  Acting(raisers);
  bool forced = false;
  raisers.traits.shots = 0;
  EXPECT_EQ(Status(5, 69, forced), "Necromancers are spent");
  EXPECT_TRUE(forced);
  // The verb follows the raiser's own count: one creature picks the singular line, three the
  // plural.
  raisers.count = 1;
  EXPECT_EQ(Status(5, 69, forced), "Necromancer is spent");
  raisers.traits.shots = 2;
  // Only the living bit is cleared, so the target is refused for its kind while the raiser has
  // shots again.
  archers.traits.flags &= ~STACK_LIVING;
  EXPECT_EQ(Status(5, 69, forced), "Only the living become Ghouls");
  // Start count and count are both 5, so nobody has fallen. Lowering the count to 3 below leaves
  // two to raise and the refusal disappears.
  goblins.startCount = 5;
  EXPECT_EQ(Status(5, 103, forced), "Goblins have none to raise as Ghouls");
  goblins.count = 3;
  EXPECT_EQ(Status(5, 103, forced), "Look at Goblin") << "with fallen to raise, nothing refuses";
  EXPECT_FALSE(forced);
  EXPECT_EQ(Status(5, 40, forced), "Look at Goblin") << "an enemy is no business of the refusal";
  // The block is reported even for the walking cursor, in place of the usual walk line.
  manager->spellsBlocked = 1;
  EXPECT_EQ(Status(1, 103, forced), "Field forbids");
  EXPECT_TRUE(forced);
}

// Rows are 17 hexes long, so 86 is row 5, column 1. From there a speed of 2 reaches 87, and the
// goblins on 88 are marked because they can be struck from that hex.
TEST_F(BattleScreenTest, ShadingMarksTheStacksHexesTheEnemiesItReachesAndTheEmptyHexesItCanReach) {
  const int32_t saved = settings.combatShadeLevel;
  settings.combatShadeLevel = 1;
  SetCreature(9, {6, 5, 5, 1, 2, 2, 0}, STACK_LIVING);  // speed 2
  CombatStack& slow = Put(0, 0, 9, 5, 86);
  Put(1, 0, GOBLIN, 3, 88);  // beside a hex it can reach
  Put(1, 1, GOBLIN, 3, 96);  // far away
  Put(0, 1, GOBLIN, 3, 69);  // its own side
  manager->ShadeReach(&slow);
  const auto& marks = manager->movementShade;
  EXPECT_EQ(marks[86], 1);
  EXPECT_EQ(marks[87], 3);
  EXPECT_EQ(marks[88], 1);
  EXPECT_EQ(marks[96], 0);
  EXPECT_EQ(marks[69], 0);
  EXPECT_EQ(marks[92], 0) << "beyond its speed";
  EXPECT_EQ(marks[85], 0) << "an edge column";
  settings.combatShadeLevel = 0;
  // The first call's marks are wiped by hand, so a mark on 87 could only come from the second
  // call.
  manager->movementShade.fill(0);
  manager->ShadeReach(&slow);
  EXPECT_EQ(marks[87], 0) << "no shading while it is switched off";
  settings.combatShadeLevel = saved;
}

// --- Drawing ----------------------------------------------------------------------------------------

constexpr uint16_t WHITE = 0xFFFF;
constexpr int FRAME_WIDTH = 220, FRAME_HEIGHT = 280;  // the reference point at (196, 267)

// Draws real frames into a plain surface. Each stack is a block of one flat colour, so a single
// pixel tells which stack was drawn on top there.
class BattlefieldDrawTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Messages from the resource manager are swallowed here, and the old hook returns in TearDown.
    savedHook = ResourceManager::SetMessageHook([](const char*, const char*) {});
    manager->drawTarget = &surface;
    manager->displayed = 1;
    manager->backdrop = std::make_unique<Bitmap16>(800, 556);
    // White means the backdrop was drawn and no stack covers the spot, while 0 means the surface
    // was never drawn on.
    manager->backdrop->FillRect(0, 0, 800, 556, WHITE);
    manager->backgroundDrawn = 1;
    SetCreature(6, {});
    // A block round the reference point, wide enough that neighbours in a row overlap.
    for (int i = 0; i < 2; ++i)
      squares[i] = art.MakeGroups(SPRITE_TYPE_CREATURE, FRAME_WIDTH, FRAME_HEIGHT, {1, 1, 4, 1, 1, 1},
                            [i](int, int, int x, int y) -> uint16_t {
                              // Against the reference point at (196, 267) the block runs from 46
                              // pixels left to 53 right and from 47 above to 2 below. The two
                              // sprites use palette entries 40 and 90.
                              return x >= 150 && x < 250 && y >= 220 && y < 270 ? uint16_t(40 + 50 * i)
                                                                               : datagen::FramePicture::kTransparent;
                            });
  }
  void TearDown() override {
    ResourceManager::SetMessageHook(savedHook);
    BattleTest::TearDown();
  }
  CombatStack& Square(int side, int slot, int hex, int which) {
    CombatStack& s = Put(side, slot, 6, 5, hex);
    s.combatSprite = squares[which];
    s.moving = 1;  // no count box over the squares
    return s;
  }
  // Must use the same index formula as the picture made in SetUp, or the comparisons would look up
  // the wrong colour.
  uint16_t Colour(int which) const { return squares[which]->GetPaletteColours()[40 + 50 * which]; }
  int X(int hex) const { return manager->hexes[hex].x; }
  int Y(int hex) const { return manager->hexes[hex].y; }

  TestSprites art;
  std::array<Sprite*, 2> squares{};
  Bitmap16 surface{800, 600};
  ResourceManager::MessageHook savedHook = nullptr;
};

TEST_F(BattlefieldDrawTest, NearerRowsAndHigherLayersCoverTheOthers) {
  // Row 4 above row 5: the lower row is nearer and covers where the two meet.
  Square(0, 0, 69, 0);
  // Both blocks cover the upper stack's reference point, so that pixel shows who wins. Twenty
  // pixels higher only the upper block reaches.
  Square(1, 0, 86, 1);
  ASSERT_TRUE(manager->DrawBattlefield(false));
  EXPECT_EQ(surface.Pixel(X(69), Y(69)), Colour(1));
  EXPECT_EQ(surface.Pixel(X(69), Y(69) - 20), Colour(0));

  // One row: from left to right, unless a layer lifts the left one.
  manager->ClearBattleState();
  // The spot sampled below, 22 pixels right of this stack's reference point, lies inside both
  // blocks.
  CombatStack& left = Square(0, 0, 86, 0);
  Square(1, 0, 87, 1);
  manager->DrawBattlefield(false);
  EXPECT_EQ(surface.Pixel(X(86) + 22, Y(86) - 10), Colour(1));
  // The layer outranks the place in the row, so the left stack is now drawn after its right
  // neighbour.
  left.drawLayer = 6;
  manager->DrawBattlefield(false);
  EXPECT_EQ(surface.Pixel(X(86) + 22, Y(86) - 10), Colour(0));
  // The spot 30 pixels to the left is covered by this block alone. Turning white also shows that
  // each draw starts again from the backdrop, leaving nothing of the earlier picture.
  left.excluded = 1;
  manager->DrawBattlefield(false);
  EXPECT_EQ(surface.Pixel(X(86) - 30, Y(86) - 10), WHITE) << "a stack left out of a capture";
}

// Drawing from the right puts the left one of two neighbours on top. Row 6 is turned round by the
// siege while row 5 keeps its usual order, so the change falls between them.
TEST_F(BattlefieldDrawTest, ASiegeDrawsItsLowerRowsFromTheRight) {
  Square(0, 0, 103, 0);  // row 6
  Square(1, 0, 104, 1);
  Square(0, 1, 86, 0);   // row 5: still from the left
  Square(1, 1, 87, 1);
  manager->siegeLevel = 1;
  manager->DrawBattlefield(false);
  EXPECT_EQ(surface.Pixel(X(103) + 22, Y(103) - 10), Colour(0));
  EXPECT_EQ(surface.Pixel(X(86) + 22, Y(86) - 30), Colour(1));
  // The same stacks change order once the level is 0, so the order is decided at each draw and not
  // when stacks are placed.
  manager->siegeLevel = 0;
  manager->DrawBattlefield(false);
  EXPECT_EQ(surface.Pixel(X(103) + 22, Y(103) - 10), Colour(1));
}

TEST_F(BattlefieldDrawTest, NothingIsDrawnHiddenOrOnceTheBattleIsOver) {
  Square(0, 0, 86, 0);
  // The two conditions are tried one at a time, so each has to stop the drawing by itself.
  manager->battleOver = 1;
  EXPECT_FALSE(manager->DrawBattlefield(false));
  manager->battleOver = 0;
  manager->displayed = 0;
  EXPECT_FALSE(manager->DrawBattlefield(false));
  EXPECT_EQ(surface.Pixel(X(86) - 30, Y(86) - 10), 0) << "the surface is untouched";
}

// The placement's shading is taken off the field when the tactics phase ends, also when the
// player has switched both the shading and the grid off.
TEST_F(BattlefieldDrawTest, ThePlacementsShadingGoesWithTheTacticsPhase) {
  const int32_t savedShade = settings.combatShadeLevel, savedGrid = settings.showCombatGrid;
  settings.combatShadeLevel = settings.showCombatGrid = 0;
  constexpr uint16_t SHADE = 0x1234;
  std::array<uint16_t, 256> colours{};
  colours[1] = SHADE;
  // Each pixel of the shade uses palette entry 1, so wherever it is laid the backdrop takes the
  // SHADE colour.
  const std::vector<uint8_t> ones(44 * 52, 1);
  Bitmap8 shade(nullptr, 44, 52, ones.data(), Palette(colours));
  manager->cellShade = &shade;
  manager->gridClean = std::make_unique<Bitmap16>(683, 472);
  // The clean copy is what a mark is erased with. White makes the erased spot easy to tell from
  // the shade.
  manager->gridClean->FillRect(0, 0, 683, 472, WHITE);
  const int hex = 86;
  // The middle of the hex, half of the shade's 44 by 52 pixels.
  const int x = manager->hexes[hex].left + 22, y = manager->hexes[hex].top + 26;

  // The tactics phase draws the marks although both settings are off.
  manager->tacticsPhase = 1;
  manager->movementShade[hex] = 1;
  EXPECT_TRUE(manager->DrawGridAndShading(false, false));
  EXPECT_EQ(manager->backdrop->Pixel(x, y), SHADE);
  // With phase, marks and settings all off, the next call still has the old shade to remove. It
  // reports true for that work, and only the call after it reports false.
  manager->tacticsPhase = 0;
  manager->movementShade.fill(0);
  EXPECT_TRUE(manager->DrawGridAndShading(false, false));
  EXPECT_EQ(manager->backdrop->Pixel(x, y), WHITE) << "the mark is erased";
  EXPECT_FALSE(manager->DrawGridAndShading(false, false)) << "nothing left to draw";

  // The shade is a local bitmap and the manager outlives this function, so the pointer must not
  // stay behind.
  manager->cellShade = nullptr;
  settings.combatShadeLevel = savedShade;
  settings.showCombatGrid = savedGrid;
}

TEST_F(BattlefieldDrawTest, TheMouseMarkerIsCutAtTheBattlefieldsBottom) {
  const int32_t saved = settings.showCombatMouseHex;
  settings.showCombatMouseHex = 1;
  manager->MarkMouseHex(171, true);  // row 10: its picture would reach below the battlefield
  EXPECT_EQ(manager->markedHex, 171);
  ASSERT_TRUE(manager->markerSlots[0].under);
  // The saved background is only as high as the part of the marker above the battlefield's bottom
  // at 556, so saving and restoring stay inside the picture.
  EXPECT_EQ(manager->markerSlots[0].under->height, 556 - manager->hexes[171].top);
  // A hex in the middle of the field gets the full 52 pixels. The earlier mark is removed first,
  // which frees slot 0 for this one.
  manager->MarkMouseHex(86, true);
  EXPECT_EQ(manager->markerSlots[0].under->height, 52);
  EXPECT_EQ(manager->markerSlots[0].hex, 86);
  EXPECT_EQ(manager->markerSlots[1].hex, -1) << "the old mark's slot is given back";
  // Hex 85 is 5 * 17, column 0, where no marker is shown. Moving there also takes away the mark on
  // 86.
  manager->MarkMouseHex(85, true);  // an edge column
  EXPECT_EQ(manager->markedHex, -1);
  EXPECT_EQ(manager->markerSlots[0].hex, -1);
  settings.showCombatMouseHex = saved;
}

// Two machines draw their idle frames at their own pace; the rule draws that follow must come
// out the same on both, or the battle would go apart.
TEST_F(BattlefieldDrawTest, TwoManagersAtDifferentFrameRatesDrawTheSameRuleNumbers) {
  // The clock moves only when told to, and it starts at the stacks' first idle time, so they are
  // due from the first step.
  platform::ManualClock clock(1000);
  platform::SetClockSource(&clock);
  for (int slot = 0; slot < 4; ++slot) {
    // Hexes 35, 52, 69 and 86, with the stacks going to the two sides in turn.
    CombatStack& s = Square(slot % 2, slot / 2, 35 + 17 * slot, slot % 2);
    // Square marks its stacks as moving. That is undone here so that they count as idle.
    s.moving = 0;
    s.idleInterval = 300;
    s.nextIdleTime = 1000;
  }
  // The other machine's manager: the same battle drawn into a surface of its own.
  Bitmap16 otherSurface(800, 600);
  auto other = std::make_unique<CombatManager>();
  other->LayOutHexes();
  other->BuildNeighbourTable();
  other->displayed = 1;
  other->drawTarget = &otherSurface;
  other->backdrop = std::make_unique<Bitmap16>(800, 556);
  other->backgroundDrawn = 1;
  // Copying the stacks does not fill the other manager's hexes, so each living copy is then put on
  // its hexes there.
  other->stacks = manager->stacks;
  for (auto& side : other->stacks)
    for (CombatStack& s : side)
      if (s.creatureId >= 0) other->PutStackOnHexes(s, s.hex);

  auto play = [&](CombatManager& m, int steps, uint32_t pace) {
    // The global names the manager being played, for code that reaches the battle through it. The
    // seed is set afresh so both runs start from the same point.
    combatManager = &m;
    SeedRandom(SEED);
    for (int i = 0; i < steps; ++i) {
      clock.Advance(pace);
      m.RunIdleAnimationStep();
    }
    std::vector<int> next;
    for (int i = 0; i < 6; ++i) next.push_back(RandomInRange(1, 1000));
    return next;
  };
  // Forty steps of 100 cover 4000 milliseconds and seven of 370 cover 2590, so both the number of
  // frames and the time passed differ. The clock runs on between them, and the second run begins
  // at 5000.
  const std::vector<int> here = play(*manager, 40, 100);
  const std::vector<int> there = play(*other, 7, 370);
  // The other manager is destroyed at the end of this test, so the global goes back to the
  // fixture's own.
  combatManager = manager.get();
  // The clock is a local too and has to be let go before it disappears.
  platform::SetClockSource(nullptr);
  EXPECT_EQ(here, there);
  // Equal runs alone could both have used up the same number of draws. Matching a freshly seeded
  // sequence shows that the idle steps took none.
  EXPECT_EQ(here, Draws(SEED, 6, 1, 1000));
  EXPECT_GT(manager->idleSteps, other->idleSteps);
  // The stacks did breathe on both: a finished breath draws the next one's time.
  auto breathed = [](const CombatManager& m) {
    // A next idle time other than the starting 1000 is the sign that a breath was finished.
    // Without this check the test would also pass if nothing had moved.
    for (const auto& side : m.stacks)
      for (const CombatStack& s : side)
        if (s.creatureId >= 0 && s.nextIdleTime != 1000) return true;
    return false;
  };
  EXPECT_TRUE(breathed(*manager));
  EXPECT_TRUE(breathed(*other));
  other->stacks = {};
}

}  // namespace
