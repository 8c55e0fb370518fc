// The walk of a computer hero: the flight and water walking a route needs, the jump over a
// stretch the route cannot walk or that a jump shortens enough, and the dig for the grail.
// Routes are written by hand along row 2 of the small grass map.
#include <gtest/gtest.h>

#include <vector>

#include "ComputerHeroFixture.h"
#include "adventure/actions/AdventureSpells.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int FLY = 6, WATER_WALK = 7, JUMP = 8;
constexpr int GRAIL = 2;
constexpr int SHRINE_CLASS = 48;

class GoalWalkTest : public ComputerHeroTest {
 protected:
  void SetUp() override {
    ComputerHeroTest::SetUp();
    savedTraits = spellTraits;
    // Flight and water walking give half the hero's movement untrained; two jumps a day.
    spellTraits[FLY].effect = {50, 60, 70, 80};
    spellTraits[WATER_WALK].effect = {50, 60, 70, 80};
    spellTraits[JUMP].effect = {2, 2, 3, 4};
    hero->placement = MapPlacement{};
    hero->placement.x = hero->placement.y = 2;
    hero->placement.level = 0;
    hero->destX = hero->destY = -1;
    hero->flyLevel = hero->waterWalkLevel = -1;
    hero->teleportCasts = 0;
    hero->inBook.fill(0);
    for (int s : {FLY, WATER_WALK, JUMP}) hero->inBook[s] = 1;
    hero->spellPoints = 500;
    Ai().selectedHero = static_cast<uint8_t>(hero->id);
  }
  void TearDown() override {
    spellTraits = savedTraits;
    ComputerHeroTest::TearDown();
  }

  // A node at (x, 2): stoppable (with a stoppable parent) unless `pass`, with extra flags.
  static PathNode Node(int x, int cost, uint32_t flags = 0, bool pass = false) {
    PathNode n;
    n.position = mappoint::Pack(x, 2, 0);
    n.parent = mappoint::Pack(x - 1, 2, 0);
    n.cost = cost;
    n.flags = NODE_REACHED | NODE_PARENT_STOPPABLE | flags | (pass ? 0u : uint32_t{NODE_STOPPABLE});
    return n;
  }
  // Steps of 100 from x = 3 on, `count` of them.
  static std::vector<PathNode> Straight(int count) {
    std::vector<PathNode> route;
    for (int i = 0; i < count; ++i) route.push_back(Node(3 + i, 100 * (i + 1)));
    return route;
  }
  void AffordJumps(int casts) {
    hero->spellPoints = static_cast<int16_t>(20 + casts * GetSpellCostHere(*hero, JUMP));
  }
  int HeroX() const { return hero->placement.x; }

  std::array<SpellTraits, NUM_SPELLS> savedTraits;
};

// Flight and water walking: cast when the movement the spell gives covers the stretch to the
// next stopping place, walked on when already in effect; a route that cannot start ends the day.
TEST_F(GoalWalkTest, RouteSpellsAreCastWhenTheirMovementCoversTheStretch) {
  struct Case {
    const char* name;
    int spell;
    bool active;
    bool known;
    size_t start;
    int movement;
    bool answer;
    bool cast;
    int movementAfter;
  };
  // Stretch from the start: 100 over the water (pass-over) then 300 at the landing; from node 1:
  // 200.
  const Case cases[] = {
      {"flight covers 300 with half of 600", FLY, false, true, 0, 600, true, true, 600},
      {"flight would give 250 of 500", FLY, false, true, 0, 500, false, false, 0},
      {"already flying walks on", FLY, true, true, 0, 300, true, false, 300},
      {"from a later node the hero only stops", FLY, false, true, 1, 300, false, false, 300},
      {"unknown spell ends the day", FLY, false, false, 0, 1400, false, false, 0},
      {"water walking covers the stretch", WATER_WALK, false, true, 0, 800, true, true, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero->flyLevel = hero->waterWalkLevel = -1;
    hero->inBook[static_cast<size_t>(c.spell)] = c.known ? 1 : 0;
    hero->movementLeft = c.movement;
    hero->spellPoints = 500;
    const uint32_t flag = c.spell == FLY ? NODE_FLYING : NODE_WATER_WALKING;
    const std::vector<PathNode> route = {Node(3, 100, flag, true), Node(4, 300, flag)};
    EXPECT_EQ(AdventureAI::UseRouteSpell(*hero, route, c.start, c.spell, c.active), c.answer);
    const bool inEffect = c.spell == FLY ? hero->flyLevel >= 0 : hero->waterWalkLevel >= 0;
    EXPECT_EQ(inEffect, c.cast);
    EXPECT_EQ(hero->movementLeft, c.movementAfter);
  }
  // A route without a stopping place ahead is no stretch to cast for.
  hero->movementLeft = 1400;
  EXPECT_FALSE(AdventureAI::UseRouteSpell(*hero, {Node(3, 100, NODE_FLYING, true)}, 0, FLY, false));
}

// The jump: the saving a jump needs falls with the jumps the hero can afford; a step only a jump
// passes or a spell shrine ahead makes a single affordable jump worth it; a later start that
// saves more lets the hero walk first; the day's jumps used up stop him before a jump-only step.
TEST_F(GoalWalkTest, JumpsOnlyWhereTheyPassABarrierOrSaveEnough) {
  struct Case {
    const char* name;
    int casts;
    std::vector<PathNode> route;
    int goalClass;  // at the route's last cell, the hero's remembered goal
    bool answer;
    int landingX;   // the hero's column afterwards
  };
  std::vector<PathNode> barrier = Straight(12);
  barrier[2].flags |= NODE_JUMP;  // rock at x = 5
  std::vector<PathNode> shrine = Straight(4);
  std::vector<PathNode> swamp = Straight(14);
  for (size_t i = 9; i < swamp.size(); ++i) swamp[i].cost += 1100;  // beyond x = 11 the ground is slow
  const Case cases[] = {
      // One jump needs a saving of ten days' movement: walking the straight road is better.
      {"one jump, straight road", 1, Straight(12), 0, false, 2},
      // Two jumps need 150 % (2250): still not worth it; six need 25 % (375) and save 700.
      {"two jumps, straight road", 2, Straight(12), 0, false, 2},
      {"six jumps, straight road", 6, Straight(12), 0, true, 11},
      // A step only a jump passes: the farthest landing in reach (9 columns) wins.
      {"one jump over rock", 1, barrier, 0, true, 11},
      // Onto the cell before a spell shrine: 300 - 200 saves something.
      {"one jump before a shrine", 1, shrine, SHRINE_CLASS, true, 5},
      // From x = 3 the jump would land on slow ground at x = 12 and save far more: walk first.
      {"a later jump saves more", 6, swamp, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero->placement.x = 2;
    hero->teleportCasts = 0;
    hero->movementLeft = hero->maxMovement;
    AffordJumps(c.casts);
    const uint32_t goal = c.route.back().position;
    hero->destX = mappoint::X(goal);
    hero->destY = mappoint::Y(goal);
    hero->destLevel = 0;
    MapCell& goalCell = g->map.Cell(hero->destX, hero->destY, 0);
    goalCell.objectClass = static_cast<int16_t>(c.goalClass);
    goalCell.flags = c.goalClass ? CELL_PASSABLE | CELL_ENTRANCE : CELL_PASSABLE;
    const int16_t points = hero->spellPoints;
    EXPECT_EQ(AdventureAI::TryJumpSpell(*hero, c.route, 0), c.answer);
    EXPECT_EQ(HeroX(), c.landingX);
    EXPECT_EQ(hero->teleportCasts, c.answer ? 1 : 0);
    EXPECT_EQ(hero->spellPoints < points, c.answer) << "a jump is paid for, nothing else";
    goalCell.objectClass = 0;
    goalCell.flags = CELL_PASSABLE;
  }

  // Both of today's jumps used: a jump-only step ends the day, any other step is walked.
  hero->placement.x = 2;
  hero->teleportCasts = 2;
  AffordJumps(6);
  hero->movementLeft = 900;
  EXPECT_FALSE(AdventureAI::TryJumpSpell(*hero, Straight(12), 0));
  EXPECT_EQ(hero->movementLeft, 900);
  EXPECT_TRUE(AdventureAI::TryJumpSpell(*hero, barrier, 2));
  EXPECT_EQ(hero->movementLeft, 900) << "after walking a step the hero stops where he is";
  EXPECT_TRUE(AdventureAI::TryJumpSpell(*hero, {Node(3, 300, NODE_JUMP)}, 0));
  EXPECT_EQ(hero->movementLeft, 0);
}

// A hero who stands on his player's grail estimate, with it as his goal, digs when he has not
// moved today, and waits for the next day when he has.
TEST_F(GoalWalkTest, AHeroOnTheGrailEstimateDigsWithAFullDayOfMovement) {
  AdvManager adv;
  AdvManager* savedAdv = advManager;
  advManager = &adv;
  g->grailX = g->grailY = 2;
  g->grailLevel = 0;
  g->grailPresent = 1;
  Ai().grailEstimate = mappoint::Pack(2, 2, 0);
  hero->destX = hero->destY = 2;
  hero->destLevel = 0;
  AiGoal goal;
  int32_t value = 0;
  bool replan = false;

  hero->movementLeft = hero->maxMovement - 1;
  AdventureAI::MoveTowardsGoal(*hero, goal, value, replan);
  EXPECT_EQ(hero->movementLeft, 0);
  EXPECT_EQ(g->grailPresent, 1) << "no dig after a step";

  hero->movementLeft = hero->maxMovement;
  AdventureAI::MoveTowardsGoal(*hero, goal, value, replan);
  EXPECT_EQ(g->grailPresent, 0);
  EXPECT_TRUE(hero->OwnsArtifact(GRAIL));
  EXPECT_EQ(hero->movementLeft, 0);
  advManager = savedAdv;
}

}  // namespace
