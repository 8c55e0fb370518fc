// Who chooses by itself (IsAutoControlled), the catapult's, the tent's and a computer stack's
// choices, and the end of the battle: the winner, the finish of a long hidden battle, the
// aftermath (counts kept, experience, raised undead, artifacts and spell announcements) and the
// darkened battlefield behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "BattleHarness.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatSideController.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/PixelFormat.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/AutoPlay.h"
#include "world/Town.h"
#include "world/tables/HeroTraits.h"

namespace {

// Creature ids used as indexes into the traits that SetUp fills in. FOOT and ARCHER are living
// troops; the other three are war machines with speed 0, whose choices each follow rules of their
// own.
constexpr int FOOT = 0;
constexpr int ARCHER = 2;
constexpr int CATAPULT = 118;
constexpr int BALLISTA = 119;
constexpr int TENT = 120;

// Fixture for tests that change global switches as well as the battle. A test may write to
// settings and autoPlayFlag freely, because TearDown puts both back whether or not the test
// passed. EndTest inherits the same creatures and the same clean-up.
class AutoTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedSettings = settings;
    // The speed of 5 is what the reach cases of the computer stack are built on: an enemy five
    // hexes away can be struck after a walk, one fourteen away cannot.
    SetCreature(FOOT, {.hitPoints = 10, .speed = 5}, STACK_LIVING);
    SetCreature(ARCHER, {.hitPoints = 10, .speed = 4, .shots = 10}, STACK_LIVING | STACK_SHOOTER);
    for (int m : {CATAPULT, BALLISTA, TENT}) SetCreature(m, {.hitPoints = 100, .speed = 0}, STACK_WAR_MACHINE);
  }
  void TearDown() override {
    // The settings are copied back as a whole, so a newly used field needs no extra line here.
    // autoPlayFlag is not saved but forced off, so a test that wants it on must set it itself.
    settings = savedSettings;
    autoPlayFlag = false;
    BattleTest::TearDown();
  }
  Settings savedSettings;
};

// Each row sets every switch, so no row inherits from the one before. Read together they give the
// precedence: a hidden battle or the auto play flag decides for a human side at once; otherwise
// troops need auto combat and the creatures setting together.
TEST_F(AutoTest, WhoChoosesByItself) {
  Hero& hero = GiveHero(0);
  struct Case {
    const char* what;
    int creature;
    // The ballista rows differ in artillery first. At level 0 it fires by itself even without auto
    // combat, except in the tactics phase; at level 1 it needs both auto combat and its own
    // setting, so switching off either leaves it to the player.
    bool hidden, human, tactics, autoCombat, creaturesSetting, ballistaSetting, artillery, autoPlay;
    bool automatic;
  } cases[] = {
      {"hidden battle", FOOT, true, true, false, false, false, false, 0, false, true},
      {"the player's stack", FOOT, false, true, false, false, false, false, 0, false, false},
      {"auto combat with creatures", FOOT, false, true, false, true, true, false, 0, false, true},
      {"auto combat without creatures", FOOT, false, true, false, true, false, false, 0, false, false},
      {"ballista of an unskilled hero", BALLISTA, false, true, false, false, false, false, 0, false, true},
      {"ballista of a skilled hero", BALLISTA, false, true, false, false, false, false, 1, false, false},
      {"ballista under auto combat", BALLISTA, false, true, false, true, false, true, 1, false, true},
      {"ballista, setting off", BALLISTA, false, true, false, true, false, false, 1, false, false},
      {"machines in the tactics phase", BALLISTA, false, true, true, false, false, false, 0, false, false},
      {"the computer plays for the player", FOOT, false, true, false, false, false, false, 0, true, true},
      {"a computer side", FOOT, false, false, false, false, false, false, 0, false, true},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    // The battle stays hidden while the stack is placed and made the acting one. The row's own
    // value is set only afterwards, just before the question is asked.
    manager->displayed = 0;
    CombatStack& s = Put(0, 0, c.creature, 1, 35);
    Acting(s);
    manager->displayed = !c.hidden;
    manager->sideIsHuman = {c.human, 0};
    manager->sideIsLocalHuman = {c.human, 0};
    manager->tacticsPhase = c.tactics;
    manager->autoCombat = c.autoCombat;
    settings.combatAutoCreatures = c.creaturesSetting;
    settings.combatBallista = c.ballistaSetting;
    // The skill is written through the reference taken before the loop, so the same hero serves
    // all the rows and only his artillery level changes.
    hero.skillLevel[SKILL_ARTILLERY] = static_cast<uint8_t>(c.artillery);
    autoPlayFlag = c.autoPlay;
    EXPECT_EQ(manager->IsAutoControlled(), c.automatic) << c.what;
  }
  manager->displayed = 0;
}

TEST_F(AutoTest, TheCatapultAimsAtTheWeakestWall) {
  Hero& hero = GiveHero(0);
  CombatStack& catapult = Put(0, 0, CATAPULT, 1, 1);
  Acting(catapult);
  // No siege: it skips.
  ASSERT_TRUE(manager->AutoCatapult());
  EXPECT_EQ(manager->currentAction.kind, ACTION_SKIP);

  // A siege level alone is not enough for a shot: with every segment at 0 there is no target, and
  // the catapult must still return a usable action, which is the skip.
  manager->siegeLevel = 3;
  manager->wallHitPoints.fill(0);
  EXPECT_TRUE(manager->AutoCatapult());
  EXPECT_EQ(manager->currentAction.kind, ACTION_SKIP) << "nothing left standing";

  // Walls 1, 2, 4, 5 (segments 6, 8, 10, 12): two share the lowest points; one is drawn by lot.
  manager->wallHitPoints[6] = 3;
  manager->wallHitPoints[8] = 1;
  manager->wallHitPoints[10] = 1;
  manager->wallHitPoints[12] = 2;
  manager->wallHitPoints[14] = 2;
  // Draws works out the number the seed gives and leaves the shared generator reseeded, so the
  // catapult's own draw gives the same one. A 1 picks the first of the tied walls (segment 8, hex
  // 62), a 2 the second (segment 10, hex 130). It has to stand directly before the call, since a
  // draw in between would shift the result.
  const int draw = Draws(SEED, 1, 1, 2)[0];
  ASSERT_TRUE(manager->AutoCatapult());
  EXPECT_EQ(manager->currentAction.kind, ACTION_WALL_SHOT);
  EXPECT_EQ(manager->currentAction.param1, -1);
  // Segment 14 also stands, with 2 points, but does not enter this choice: without the skill the
  // lot is drawn between the two walls at 1 point.
  EXPECT_EQ(manager->currentAction.param2, draw == 1 ? 62 : 130);

  // A skilled hero's catapult, walls broken: the keep (target 7) first.
  hero.skillLevel[SKILL_BALLISTICS] = 1;
  // Segments 8 and 10 still have 1 point each, fewer than the keep's 2. The keep is chosen all the
  // same, so for a skilled hero the order of targets comes before the lowest points.
  manager->wallHitPoints[6] = 0;
  ASSERT_TRUE(manager->AutoCatapult());
  EXPECT_EQ(manager->currentAction.param2, HEX_ZONE_KEEP);
  manager->wallHitPoints[14] = 0;
  // With the keep at 0 and target 0 not standing either, segment 13 is next. Its 5 points are the
  // highest on the field, which shows again that weakness does not decide here.
  manager->wallHitPoints[13] = 5;
  ASSERT_TRUE(manager->AutoCatapult());
  EXPECT_EQ(manager->currentAction.param2, 183) << "then 0, then 6";

  // The player aims a skilled hero's catapult himself.
  manager->displayed = 1;
  manager->sideIsHuman = {1, 0};
  EXPECT_FALSE(manager->AutoCatapult());
  manager->displayed = 0;
}

TEST_F(AutoTest, TheTentHealsTheMostHurt) {
  GiveHero(0);
  CombatStack& tent = Put(0, 6, TENT, 1, 86);
  Put(1, 0, FOOT, 5, 49);
  Acting(tent);
  ASSERT_TRUE(manager->AutoFirstAidTent());
  EXPECT_EQ(manager->currentAction.kind, ACTION_DEFEND) << "nobody hurt";
  // Damages of 4, 6 and 6 on the tent's own side and 9 on the enemy's. The 4 shows that the first
  // hurt stack is not simply taken, the two sixes show the tie, and the 9 would win if sides were
  // mixed up. The action names the patient by its hex, 103, not by its slot.
  Put(0, 0, FOOT, 5, 35).damageTaken = 4;
  Put(0, 1, FOOT, 5, 69).damageTaken = 6;
  Put(0, 2, FOOT, 5, 103).damageTaken = 6;
  At(1, 0).damageTaken = 9;  // not its side
  ASSERT_TRUE(manager->AutoFirstAidTent());
  EXPECT_EQ(manager->currentAction.kind, ACTION_HEAL);
  EXPECT_EQ(manager->currentAction.param2, 103) << "the later slot on a tie";
}

TEST_F(AutoTest, AComputerStackShootsStrikesOrDefends) {
  CombatStack& archer = Put(0, 0, ARCHER, 5, 35);
  CombatStack& foot = Put(0, 1, FOOT, 5, 86);
  CombatStack& far = Put(1, 0, FOOT, 5, 49);
  Acting(archer);
  // AiChooseAction only fills in currentAction and carries nothing out. The stacks therefore stay
  // where they were put, and the later cases can go on from the same positions.
  manager->AiChooseAction();
  // A shot and a blow at a neighbour are the same action kind. The distance between the acting
  // stack and the hex in param2 tells them apart: 35 to 49 here, 86 to 87 in the next case.
  EXPECT_EQ(manager->currentAction.kind, ACTION_ATTACK);
  EXPECT_EQ(manager->currentAction.param2, 49);

  // Beside an enemy already: it strikes.
  Put(1, 1, FOOT, 5, 87);
  Acting(foot);
  manager->AiChooseAction();
  EXPECT_EQ(manager->currentAction.kind, ACTION_ATTACK);
  EXPECT_EQ(manager->currentAction.param2, 87);

  // Out of reach: it walks beside the enemy and strikes from there.
  manager->ClearStackFromHexes(At(1, 1));
  At(1, 1).Reset();
  At(1, 1).creatureId = -1;
  manager->MoveStackToHex(far, 91);  // five steps along the row
  Acting(foot);
  manager->AiChooseAction();
  ASSERT_EQ(manager->currentAction.kind, ACTION_MOVE_AND_ATTACK);
  // Which neighbouring hex is chosen is left open, and only that it touches the target is checked.
  // From 86 the near side of 91 is hex 90, four steps away and within the speed of 5.
  EXPECT_TRUE(manager->AreNeighbours(manager->currentAction.param1, 91));
  EXPECT_EQ(manager->currentAction.param2, 91);

  // Nobody within reach: it defends.
  manager->MoveStackToHex(far, 100);
  manager->AiChooseAction();
  EXPECT_EQ(manager->currentAction.kind, ACTION_DEFEND);
}

// The controller's questions for one stack come inside one decision: it begins before the
// hero's spell and ends after the stack's action, or after the spell when one is cast, or after
// the wish to leave; a leave that asks a human comes after the decision has ended.
TEST_F(AutoTest, TheQuestionsForOneStackAreOneDecision) {
  // Stands in for the controller and writes down the order in which it is called. Its yes or no
  // answers come from the row, so each path through AiChooseAction can be forced and compared as
  // one string.
  struct Recorder : CombatSideController {
    bool ChooseStackAction(CombatManager&) override { return Note("action", false); }
    bool ShouldRetreat(CombatManager&) override { return Note("leave?", leave); }
    bool TryHeroSpell(CombatManager&) override { return Note("spell?", cast); }
    void BeginDecision() override { Note("begin", false); }
    void EndDecision() override { Note("end", false); }
    bool Note(const char* what, bool answer) {
      if (!calls.empty()) calls += ' ';
      calls += what;
      return answer;
    }
    bool cast = false, leave = false;
    std::string calls;
  } recorder;
  combatSideController = &recorder;
  GiveHero(0);
  GiveHero(1);
  Put(1, 0, FOOT, 5, 49);
  Acting(Put(0, 0, FOOT, 5, 35));
  struct Case {
    bool cast, leave, human;
    const char* calls;
  } cases[] = {
      {false, false, false, "begin spell? leave? action end"},
      {true, false, false, "begin spell? end"},
      {false, true, false, "begin spell? leave? end"},
      // Declined (a hidden battle asks nobody): the stack acts after all, on its own.
      {false, true, true, "begin spell? leave? end action"},
  };
  for (const Case& c : cases) {
    recorder.calls.clear();
    recorder.cast = c.cast;
    recorder.leave = c.leave;
    // Only the last row makes the side human. There the wish to leave closes the decision before
    // the human is asked, so the action that follows a refusal is chosen outside it and "action"
    // comes after "end".
    manager->sideIsHuman = {c.human, false};
    manager->AiChooseAction();
    EXPECT_EQ(recorder.calls, c.calls) << "cast " << c.cast << " leave " << c.leave << " human " << c.human;
  }
  // The recorder lives on this test's stack, so the global pointer must be cleared before the test
  // returns or later battles would call a dead object.
  combatSideController = nullptr;
}

class EndTest : public AutoTest {};

TEST_F(EndTest, WhoWins) {
  struct Case {
    const char* what;
    bool retreat1, kill0, kill1, summonedOnly0;
    int winner;
  } cases[] = {
      {"a side that retreats loses", true, false, false, false, 0},
      {"the last fighter falls", false, false, true, false, 0},
      {"both sides wiped out", false, true, true, false, -1},
      {"a summoned stack keeps a side alive but does not win", false, false, true, true, -1},
  };
  for (const Case& c : cases) {
    manager->ClearBattleState();
    // The retreat marks and battleOver are reset by hand for each row besides ClearBattleState, so
    // an earlier row's outcome cannot decide the next one.
    manager->retreated.fill(0);
    manager->battleOver = 0;
    // Both heroes start with artifact 2, the grail, so the loop below can tell winner from loser.
    // With a winner of -1 neither side matches, and both must have lost it.
    GiveHero(0).worn[0].id = 2;
    GiveHero(1).worn[0].id = 2;
    CombatStack& a = Put(0, 0, FOOT, 5, 35);
    CombatStack& b = Put(1, 0, FOOT, 5, 49);
    if (c.summonedOnly0) a.traits.flags |= STACK_TEMPORARY;
    if (c.kill0) a.Kill();
    if (c.kill1) b.Kill();
    manager->retreated[1] = c.retreat1;
    InputEvent event;
    ASSERT_EQ(manager->CheckBattleEnd(event), 1) << c.what;
    EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
    EXPECT_EQ(manager->battleResult, c.winner) << c.what;
    for (int side = 0; side < COMBAT_SIDES; ++side)
      EXPECT_EQ(heroes[side].HasArtifact(2), side == c.winner) << c.what << ": the grail stays with the winner only";
  }
  // A battle with fighters on both sides goes on.
  manager->ClearBattleState();
  manager->retreated.fill(0);
  Put(0, 0, FOOT, 5, 35);
  Put(1, 0, FOOT, 5, 49);
  InputEvent event;
  EXPECT_EQ(manager->CheckBattleEnd(event), 0);
  // The untouched event matters as much as the 0: an exit request left in it would ask for the end
  // of a battle that still goes on.
  EXPECT_EQ(event.type, 0);
}

// Once a shown battle is decided, the battlefield is darkened to half behind the windows that
// follow; a hidden battle leaves the screen as it is.
TEST_F(EndTest, TheShownBattlefieldDimsOnceTheBattleIsDecided) {
  HeroWindowManager windows;
  windows.screen = std::make_unique<Bitmap16>(800, 600);
  HeroWindowManager* savedWindows = heroWindowManager;
  heroWindowManager = &windows;
  // Halving a packed pixel by a shift pushes each channel's lowest bit into its neighbour, and the
  // mask removes those strays. In a 5-6-5 format 0xFFFF becomes 0x7FFF, then 0x7BEF.
  const uint16_t white = 0xFFFF, half = static_cast<uint16_t>((white >> 1) & DisplayPixelFormat().HalfMask());
  for (bool shown : {false, true}) {
    // Painted white on each pass, so the pixels read below show what this pass did. Two opposite
    // corners and the centre stand for the whole screen.
    windows.screen->FillRect(0, 0, 800, 600, white);
    manager->ClearBattleState();
    manager->battleOver = 0;
    manager->displayed = shown;
    Put(0, 0, FOOT, 5, 35);
    Put(1, 0, FOOT, 5, 49).Kill();
    InputEvent event;
    ASSERT_EQ(manager->CheckBattleEnd(event), 1);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}})
      EXPECT_EQ(windows.screen->Pixel(x, y), shown ? half : white) << (shown ? "shown " : "hidden ") << x << "," << y;
  }
  manager->displayed = 0;
  // The window manager is a local object, so the global pointer has to go back to the saved one
  // before the test ends.
  heroWindowManager = savedWindows;
}

TEST_F(EndTest, ALongHiddenBattleIsFinishedOnceFromItsCurrentCounts) {
  // The armies still hold the counts the sides came with; the stacks have lost most of them.
  SetArmySlot(0, 0, FOOT, 100);
  SetArmySlot(1, 0, FOOT, 100);
  SetArmySlot(1, 1, FOOT, 100);
  CombatStack& a = Put(0, 0, FOOT, 30, 35);
  // The link from a stack to its army slot is what lets the survivors be written back, so it is
  // set for each stack that came with an army. The summoned one gets none.
  a.armySlot = 0;
  CombatStack& b = Put(1, 0, FOOT, 2, 49);
  b.armySlot = 0;
  CombatStack& c = Put(1, 1, FOOT, 3, 83);
  c.armySlot = 1;
  CombatStack& summoned = Put(1, 2, FOOT, 5, 117);
  summoned.traits.flags |= STACK_TEMPORARY;
  manager->round = 30;
  InputEvent event;
  EXPECT_EQ(manager->CheckBattleEnd(event), 0) << "round 30 is still fought";
  manager->round = 31;
  EXPECT_EQ(manager->CheckBattleEnd(event), 0) << "the summoned stack fights on";
  EXPECT_TRUE(manager->finishedBySimulation);
  EXPECT_EQ(a.count, 30) << "never more than it had";
  EXPECT_FALSE(b.IsAlive());
  EXPECT_FALSE(c.IsAlive());
  EXPECT_EQ(summoned.count, 5) << "a stack made during the battle keeps its count";
  summoned.count = 0;
  EXPECT_EQ(manager->CheckBattleEnd(event), 1);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_EQ(armies[0].counts[0], 30);
  EXPECT_EQ(armies[1].counts, Army().counts) << "the beaten army keeps nobody";

  // Run once: a later test changes nothing by simulation again.
  manager->battleOver = 0;
  manager->ClearBattleState();
  // One creature against ninety at round 40 would hardly survive a second simulation. That its
  // count stays 1 shows that the mark of the first run outlasts ClearBattleState.
  Put(0, 0, FOOT, 1, 35);
  Put(1, 0, FOOT, 90, 49);
  manager->round = 40;
  EXPECT_EQ(manager->CheckBattleEnd(event), 0);
  EXPECT_EQ(At(0, 0).count, 1);
}

TEST_F(EndTest, ExperienceUndeadAndArtifacts) {
  Hero& winner = GiveHero(0);
  Hero& loser = GiveHero(1);
  CombatStack& beaten = Put(1, 0, FOOT, 10, 49);
  beaten.count = 0;
  beaten.Kill();
  CombatStack& machine = Put(1, 1, TENT, 1, 83);
  machine.count = 0;
  Put(0, 0, FOOT, 5, 35);
  // 10 creatures of 10 hit points, and 500 for the beaten hero.
  const float learning = winner.GetLearningFactor();
  EXPECT_EQ(manager->ComputeExperience(0), static_cast<int>(600 * learning));
  // A town held by the beaten side adds another 500: 100 + 500 + 500 = 1100. With a retreat and no
  // town only the 100 for the fallen creatures remains. The destroyed machine adds nothing to any
  // of these sums.
  Town besieged;
  manager->town = &besieged;
  EXPECT_EQ(manager->ComputeExperience(0), static_cast<int>(1100 * learning));
  manager->town = nullptr;
  manager->retreated[1] = 1;
  EXPECT_EQ(manager->ComputeExperience(0), static_cast<int>(100 * learning));
  manager->retreated[1] = 0;
  // A stack in the side's last slot (20) counts like any other.
  CombatStack& last = Put(1, 20, FOOT, 3, 117);
  // The count alone makes the loss: the stack is not yet killed when its 3 x 10 points bring 600
  // to 630.
  last.count = 0;
  EXPECT_EQ(manager->ComputeExperience(0), static_cast<int>(630 * learning));
  last.Kill();

  // Creatures have fallen by now, so the 0 comes from the missing skill; the minimum of one
  // applies only once the hero has it.
  EXPECT_EQ(manager->ComputeRaisedUndead(0), 0) << "no necromancy";
  winner.skillLevel[SKILL_NECROMANCY] = 1;
  beaten.count = 9;  // one creature lost
  EXPECT_EQ(manager->ComputeRaisedUndead(0), 1) << "at least one";
  beaten.count = 0;

  // Nine artifacts change hands; the grail and the spell book stay.
  std::vector<int> taken;
  // The ids run from 10 in slot 0 to 18 in slot 8, so the first captured id tells from which end
  // the backpack is emptied.
  for (int slot = 0; slot < 9; ++slot) loser.backpack[slot].id = 10 + slot;
  loser.backpackCount = 9;
  loser.worn[0].id = 2;
  InputEvent event;
  ASSERT_EQ(manager->CheckBattleEnd(event), 1);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_EQ(manager->capturedArtifacts.size(), 9u);
  EXPECT_EQ(manager->capturedArtifacts.front().first, 18) << "the backpack from its end";
  for (int id = 10; id < 19; ++id) {
    EXPECT_TRUE(winner.OwnsArtifact(id)) << id;
    EXPECT_FALSE(loser.OwnsArtifact(id)) << id;
  }
  EXPECT_FALSE(loser.HasArtifact(2)) << "the loser's grail is lost";
  EXPECT_FALSE(winner.HasArtifact(2));
  EXPECT_GT(winner.experience, 0);
}

TEST_F(EndTest, SpellsAreAnnouncedEightToABox) {
  Hero& hero = GiveHero(0);
  // Nine is the smallest number that overflows a box of eight: spells 0 to 7 fill the first, and
  // spell 8 stands alone in the second.
  for (int spell = 0; spell < 9; ++spell) manager->spellsToLearn[0].insert(spell);
  const std::vector<std::string> boxes = manager->FormatLearnedSpells(0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].back(), '.');
  EXPECT_NE(boxes[1].find(spellTraits[8].name), std::string::npos);
  EXPECT_EQ(boxes[1].find(spellTraits[7].name + ","), std::string::npos);
  EXPECT_TRUE(manager->FormatLearnedSpells(1).empty()) << "no hero";
  (void)hero;
}

}  // namespace
