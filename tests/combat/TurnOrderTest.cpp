// Turn order, morale and the end of a battle on a hidden battlefield: stacks are placed
// directly with the speeds and morale a case needs, and the shared generator is scripted.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "BattleHarness.h"
#include "ScriptedDraws.h"
#include "engine/MediaFakes.h"
#include "engine/core/Settings.h"
#include "combat/CombatManager.h"
#include "world/Hero.h"

namespace {

using Turn = std::pair<int, int>;  // side, slot

constexpr int PLAIN = 0;             // a creature without abilities that matter here
constexpr int SIEGE_MACHINE = 118;
constexpr int FIRST_AID = 120;       // a war machine that moves by speed
constexpr int AMMUNITION_CART = 121;
constexpr int MANA_DRAINER = 61;

// Cases here drive the turn order by hand: Add places stacks, SelectNextStack picks the next one,
// and PlayRound spends turns until none is left. Tests that involve morale script the generator,
// so a draw too many or too few shows up in DrewExactly as much as a wrong result does.
class TurnOrderTest : public BattleTest {
 protected:
  // Slots past COMBAT_ROWS wrap to the top row two columns further right, so slot 20 gets a hex of
  // its own. Speed and morale are written after Put, so the case's values stand whatever the
  // creature id brings. The returned reference lets a case set flags or effects on the stack
  // before the round starts.
  CombatStack& Add(int side, int slot, int creature, int speed, int morale = 0) {
    // Side 0 in columns 2-4, side 1 in columns 12-14, a row per slot.
    int hex = (slot % COMBAT_ROWS) * COMBAT_COLUMNS + (side == 0 ? 2 : 12) + 2 * (slot / COMBAT_ROWS);
    CombatStack& s = Put(side, slot, creature, 10, hex);
    s.traits.speed = speed;
    s.morale = morale;
    return s;
  }

  // Reads the indexes left by the last selection, so it means something only after SelectNextStack
  // has returned true or StartStackTurn has set them.
  CombatStack& Acting() { return manager->stacks[manager->actingStackSide][manager->actingStackSlot]; }

  // Gives out turns until the round is over; each stack uses its turn with `act` (by default it
  // just acts).
  std::vector<Turn> PlayRound(bool morale = false, const std::function<void(CombatStack&)>& act = {}) {
    std::vector<Turn> turns;
    // The cap turns an endless round, such as one where a stack is never marked as having acted,
    // into a failed comparison instead of a hang. It is tested first, so no further stack is
    // selected once it is reached.
    while (turns.size() < 100 && manager->SelectNextStack(morale)) {
      CombatStack& s = Acting();
      turns.emplace_back(s.side, s.slot);
      if (act)
        act(s);
      else
        s.traits.flags |= STACK_HAS_ACTED;
    }
    return turns;
  }

  // PlayRound ends with waitingPass at 1, so a second round in the same battle must set it back to
  // 0 or selection would start among the waiting stacks. Slots without creatures are passed over.
  void NewRound() {
    for (auto& side : manager->stacks)
      for (CombatStack& s : side)
        if (s.count > 0) s.StartRound();
    manager->waitingPass = 0;
  }

};

TEST_F(TurnOrderTest, FastestFirstAndEqualSpeedsAlternateSides) {
  Add(0, 0, PLAIN, 5);
  Add(0, 1, PLAIN, 5);
  Add(0, 2, PLAIN, 3);
  Add(1, 0, PLAIN, 5);
  Add(1, 1, PLAIN, 5);
  Add(1, 2, PLAIN, 7);
  // After side 1's fast stack the speed-5 stacks take turns, the side that did not act last
  // first each time.
  EXPECT_EQ(PlayRound(), (std::vector<Turn>{{1, 2}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}));
  // The last turn went to side 0's slot 2, yet the finished round leaves actingSide on the other
  // side. The waiting pass has been entered too, although no stack chose to wait.
  EXPECT_EQ(manager->actingSide, 1);
  EXPECT_EQ(manager->waitingPass, 1);
}

TEST_F(TurnOrderTest, WaitingStacksGoLastSlowestFirstWithoutBadMorale) {
  Add(0, 0, PLAIN, 8, -3);
  Add(0, 20, PLAIN, 4, -3);  // the last slot of a side takes part like any other
  Add(1, 0, PLAIN, 6);
  manager->sideIsHuman = {1, 1};
  // erase returns 1 the first time a stack is met and 0 afterwards, so each listed stack waits on
  // its first turn and acts on its second. Without that memory it would keep asking to wait.
  std::set<Turn> toWait = {{0, 0}, {0, 20}};
  auto waitOnce = [&](CombatStack& s) {
    if (toWait.erase({s.side, s.slot}))
      s.traits.flags |= STACK_WAITING;
    else
      s.traits.flags |= STACK_HAS_ACTED;
  };
  // Pass 1 without morale; the waiting pass is asked with morale allowed, and draws nothing.
  std::vector<Turn> turns;
  // Exactly the three turns of the speed pass, 8, 6 and 4, are given out here with morale off. The
  // count is tested before the call, so the first selection of the waiting pass is left to
  // PlayRound, which asks with morale on.
  for (int i = 0; i < 3 && manager->SelectNextStack(false); ++i) {
    turns.emplace_back(Acting().side, Acting().slot);
    waitOnce(Acting());
  }
  ScriptedDraws draws;
  // An empty script means that any draw at all is one too many. Both waiting stacks have morale
  // -3, so a roll for bad morale in the waiting pass would be noticed.
  ASSERT_TRUE(draws.Script({}));
  std::vector<Turn> rest = PlayRound(true, waitOnce);
  turns.insert(turns.end(), rest.begin(), rest.end());
  EXPECT_EQ(turns, (std::vector<Turn>{{0, 0}, {1, 0}, {0, 20}, {0, 20}, {0, 0}}));
  EXPECT_TRUE(draws.DrewExactly());
  // waitOnce never clears the waiting flag, so it must have been dropped when the stack was given
  // its second turn.
  EXPECT_FALSE(manager->stacks[0][0].HasFlag(STACK_WAITING));
}

// The speeds are chosen against the outcome: side 0's machine has speed 0 and still opens the
// round, while the cart has speed 20 and gets no turn. The second round shows that the opening
// turn comes back after StartRound.
TEST_F(TurnOrderTest, SiegeMachineOpensEveryRoundAndTheCartNeverActs) {
  Add(0, 0, AMMUNITION_CART, 20);
  Add(0, 3, SIEGE_MACHINE, 0);
  Add(1, 0, PLAIN, 10);
  Add(1, 1, SIEGE_MACHINE, 2);  // only side 0's goes first; this one waits for its speed
  const std::vector<Turn> expected = {{0, 3}, {1, 0}, {1, 1}};
  EXPECT_EQ(PlayRound(), expected);
  NewRound();
  EXPECT_EQ(PlayRound(), expected);
}

TEST_F(TurnOrderTest, StacksThatCannotActAreSkipped) {
  struct Case {
    const char* what;
    std::function<void(CombatStack&)> hold;
  };
  const Case cases[] = {
      {"blinded", [](CombatStack& s) { s.effectRounds[EFFECT_BLIND] = 2; }},
      {"turned to stone", [](CombatStack& s) { s.effectRounds[EFFECT_STONE] = 1; }},
      {"paralysed", [](CombatStack& s) { s.effectRounds[EFFECT_PARALYSIS] = 3; }},
      {"dead", [](CombatStack& s) { s.traits.flags |= STACK_DEAD; }},
      {"empty", [](CombatStack& s) { s.count = 0; }},
  };
  for (const Case& c : cases) {
    // GoogleTest calls SetUp once per test, not per case, so the loop calls it again to start from
    // an empty battlefield. The held stack has speed 9 against 4 and would come first if it were
    // not skipped.
    SetUp();
    c.hold(Add(0, 0, PLAIN, 9));
    Add(1, 0, PLAIN, 4);
    EXPECT_EQ(PlayRound(), (std::vector<Turn>{{1, 0}})) << c.what;
  }
}

TEST_F(TurnOrderTest, GoodMoraleTurnComesBeforeTheSpeedOrder) {
  Add(0, 0, PLAIN, 5, 3);
  Add(1, 0, PLAIN, 5);
  ASSERT_TRUE(manager->SelectNextStack(false));
  ASSERT_EQ(Acting().side, 0);
  Acting().traits.flags |= STACK_HAS_ACTED;
  ScriptedDraws draws;
  // Each scripted draw gives the range asked for and the number handed back. Here 3 out of 1 to 24
  // does not exceed morale 3, so the bonus turn is granted.
  ASSERT_TRUE(draws.Script({{1, 24, 3}}));
  manager->RollGoodMorale(0, 0);
  ASSERT_TRUE(draws.DrewExactly());
  // By speed side 1 would be next; the bonus turn goes first, and only once a round.
  EXPECT_EQ(PlayRound(), (std::vector<Turn>{{0, 0}, {1, 0}}));
  // A second try in the same round must stop before it reaches the generator, not merely roll and
  // refuse.
  ASSERT_TRUE(draws.Script({}));
  manager->RollGoodMorale(0, 0);
  EXPECT_TRUE(draws.DrewExactly());
}

TEST_F(TurnOrderTest, BadMoraleInTheSpeedPassHandsTheTurnOn) {
  Add(0, 0, PLAIN, 9, -2);
  Add(1, 0, PLAIN, 4);
  // Side 0 is human, so its lost turn is final after one draw; a computer side would draw again
  // from 1 to 4 for an escape. Side 1 is a computer but loses nothing at morale 0, so two draws
  // are the whole script.
  manager->sideIsHuman = {1, 0};
  ScriptedDraws draws;
  // Side 0's stack loses its turn on a 2; side 1's is rolled for too, and morale 0 keeps it.
  ASSERT_TRUE(draws.Script({{1, 12, 2}, {1, 12, 1}}));
  ASSERT_TRUE(manager->SelectNextStack(true));
  EXPECT_EQ(Turn(Acting().side, Acting().slot), Turn(1, 0));
  // The lost turn counts as used, which keeps the stack from being picked again later in the
  // round.
  EXPECT_TRUE(manager->stacks[0][0].HasFlag(STACK_HAS_ACTED));
  EXPECT_TRUE(draws.DrewExactly());
}

// Of side 1's stacks, slot 0 (speed 4) and slot 3 (speed 2) move, in speed order even though slot
// 3 has a bonus turn pending. The war machine and the stack with speed 0 stay out, as do both
// stacks of side 0, including its siege machine. Morale is allowed, yet nothing is drawn for the
// stack at -3.
TEST_F(TurnOrderTest, TacticsPhaseMovesOnlyTheBetterSidesStacks) {
  manager->tacticsPhase = 1;
  manager->tacticsDifference = -1;  // side 1 has the better tactics
  manager->sideIsHuman = {0, 0};
  Add(0, 0, PLAIN, 9);
  Add(1, 0, PLAIN, 4, -3);
  Add(1, 1, FIRST_AID, 5);
  Add(1, 2, PLAIN, 0);
  Add(0, 1, SIEGE_MACHINE, 1);
  Add(1, 3, PLAIN, 2, 3).traits.flags |= STACK_BONUS_TURN;
  ScriptedDraws draws;
  ASSERT_TRUE(draws.Script({}));
  EXPECT_EQ(PlayRound(true), (std::vector<Turn>{{1, 0}, {1, 3}}));
  EXPECT_TRUE(draws.DrewExactly());
  EXPECT_EQ(manager->waitingPass, 0);
  // Outside this phase a good morale roll draws even at morale -3, so the unused script shows that
  // the phase itself stops it.
  manager->RollGoodMorale(1, 0);
  EXPECT_TRUE(draws.DrewExactly());
}

TEST_F(TurnOrderTest, GoodMoraleRollsOneToTwentyFourWhateverTheMorale) {
  struct Case {
    int morale, roll;
    bool bonus;
  };
  const Case cases[] = {
      {3, 3, true}, {3, 4, false}, {7, 4, false},  // clamped to +3: 1 in 8
      {1, 1, true}, {0, 1, false}, {-3, 1, false},
  };
  for (const Case& c : cases) {
    // The same slot is filled anew for each case. The cases depend on Put starting it afresh: a
    // bonus flag left from the case before would suppress the draw.
    CombatStack& s = Add(0, 0, PLAIN, 5, c.morale);
    s.traits.flags |= STACK_HAS_ACTED;
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script({{1, 24, c.roll}}));
    manager->RollGoodMorale(0, 0);
    EXPECT_TRUE(draws.DrewExactly()) << c.morale << " " << c.roll;
    EXPECT_EQ(s.HasFlag(STACK_BONUS_TURN), c.bonus) << c.morale << " " << c.roll;
    // The bonus gives the turn back by clearing the acted flag, so the two flags are opposites
    // after the roll.
    EXPECT_EQ(s.HasFlag(STACK_HAS_ACTED), !c.bonus) << c.morale << " " << c.roll;
  }
}

TEST_F(TurnOrderTest, GoodMoraleDrawsNothingWhereItCannotApply) {
  struct Case {
    const char* what;
    int side, slot;
    std::function<void(CombatStack&)> setUp;
  };
  const Case cases[] = {
      {"defending", 0, 0, [](CombatStack& s) { s.traits.flags |= STACK_DEFENDING; }},
      {"bonus already pending", 0, 0, [](CombatStack& s) { s.traits.flags |= STACK_BONUS_TURN; }},
      {"no creatures", 0, 0, [](CombatStack& s) { s.count = 0; }},
      {"no side", -1, 0, [](CombatStack&) {}},
      {"no slot", 0, -1, [](CombatStack&) {}},
      {"past the last slot", 0, MAX_STACKS_PER_SIDE, [](CombatStack&) {}},
  };
  for (const Case& c : cases) {
    CombatStack& s = Add(0, 0, PLAIN, 5, 3);
    c.setUp(s);
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script({}));
    manager->RollGoodMorale(c.side, c.slot);
    EXPECT_TRUE(draws.DrewExactly()) << c.what;
    // These arguments are out of range in each case: a negative side or slot is passed on as it
    // is, otherwise the slot becomes MAX_STACKS_PER_SIDE. RollBadMorale must answer false without
    // touching a stack.
    EXPECT_FALSE(manager->RollBadMorale(c.side < 0 ? c.side : 0, c.slot < 0 ? c.slot : MAX_STACKS_PER_SIDE))
        << c.what;
  }
}

TEST_F(TurnOrderTest, BadMoraleRollsOneToTwelveAndComputersMayEscape) {
  struct Case {
    int morale;
    bool human;
    // The second draw belongs to a computer side that has just failed the first. At morale -1 a
    // roll of 2 already keeps the turn, so that case lists one draw.
    std::vector<ScriptedDraw> draws;
    bool lost;
  };
  const Case cases[] = {
      {-3, true, {{1, 12, 3}}, true},
      {-3, true, {{1, 12, 4}}, false},
      {-9, true, {{1, 12, 4}}, false},  // clamped to -3: 1 in 4
      {-3, false, {{1, 12, 3}, {1, 4, 1}}, false},  // a computer side escapes on a 1 ...
      {-3, false, {{1, 12, 3}, {1, 4, 2}}, true},   // ... of 1-4: 3 in 16 in all
      {-1, false, {{1, 12, 2}}, false},
      {0, true, {{1, 12, 1}}, false},
      {2, false, {{1, 12, 1}}, false},
  };
  for (const Case& c : cases) {
    CombatStack& s = Add(1, 4, PLAIN, 5, c.morale);
    manager->sideIsHuman[1] = c.human ? 1 : 0;
    ScriptedDraws draws;
    ASSERT_TRUE(draws.Script(c.draws));
    EXPECT_EQ(manager->RollBadMorale(1, 4), c.lost) << c.morale << (c.human ? " human" : " computer");
    EXPECT_TRUE(draws.DrewExactly()) << c.morale;
    EXPECT_EQ(s.HasFlag(STACK_HAS_ACTED), c.lost) << c.morale;
  }
}

TEST_F(TurnOrderTest, ManaDrainerTakesTwoPointsFromTheEnemyHero) {
  Hero& attacker = GiveHero(0);
  Hero& defender = GiveHero(1);
  struct Case {
    const char* what;
    int creature;
    int before;
    std::function<void(CombatManager&, CombatStack&)> setUp;
    int attackerAfter, defenderAfter;
  };
  const Case cases[] = {
      {"drains two", MANA_DRAINER, 5, {}, 5, 3},
      {"not below zero", MANA_DRAINER, 1, {}, 1, 0},
      {"nothing to drain", MANA_DRAINER, 0, {}, 0, 0},
      {"under the enemy's control it drains its own hero", MANA_DRAINER, 5,
       [](CombatManager&, CombatStack& s) { s.effectRounds[EFFECT_CONTROL] = 2; }, 3, 5},
      {"not in the waiting pass", MANA_DRAINER, 5, [](CombatManager& m, CombatStack&) { m.waitingPass = 1; },
       5, 5},
      {"not in the tactics phase", MANA_DRAINER, 5, [](CombatManager& m, CombatStack&) { m.tacticsPhase = 1; },
       5, 5},
      {"other creatures do not", PLAIN, 5, {}, 5, 5},
  };
  for (const Case& c : cases) {
    // Two of the cases change these fields, and the drain happens only with both at 0, so they are
    // reset before each case.
    manager->waitingPass = manager->tacticsPhase = 0;
    attacker.spellPoints = defender.spellPoints = static_cast<int16_t>(c.before);
    CombatStack& s = Add(0, 2, c.creature, 5);
    // Cases without a setup hold an empty std::function, which would throw bad_function_call if
    // called.
    if (c.setUp) c.setUp(*manager, s);
    manager->StartStackTurn(0, 2);
    EXPECT_EQ(manager->actingStackSide, 0);
    EXPECT_EQ(manager->actingStackSlot, 2);
    // actingStackSide names the side the stack stands on, while actingSide follows whoever
    // controls it. They differ in the control case, where the drain therefore hits side 0's own
    // hero, 5 to 3.
    EXPECT_EQ(manager->actingSide, s.GetControllingSide()) << c.what;
    EXPECT_EQ(attacker.spellPoints, c.attackerAfter) << c.what;
    EXPECT_EQ(defender.spellPoints, c.defenderAfter) << c.what;
  }
  manager->heroes = {nullptr, nullptr};
  manager->StartStackTurn(0, 2);  // no enemy hero: nothing to drain
  // A side and slot out of range are ignored, and the previous acting stack stays in place.
  manager->StartStackTurn(5, 50);
  EXPECT_EQ(manager->actingStackSlot, 2);
}

TEST_F(TurnOrderTest, BattleEndsWhenASideHasNoFighterLeft) {
  // NONE and GOES_ON both mean that neither side has won; they differ in IsBattleOver, which is
  // true for NONE and false for GOES_ON.
  enum Winner { NONE = -1, SIDE_0 = 0, SIDE_1 = 1, GOES_ON = 2 };
  auto kill = [](CombatStack& s) {
    s.count = 0;
    s.traits.flags |= STACK_DEAD;
  };
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Winner result;
  };
  const Case cases[] = {
      {"both sides fight on", [] {}, GOES_ON},
      {"side 1 wiped out", [&] { kill(manager->stacks[1][0]); }, SIDE_0},
      {"both wiped out together",
       [&] {
         kill(manager->stacks[0][0]);
         kill(manager->stacks[0][20]);
         kill(manager->stacks[1][0]);
       },
       NONE},
      {"side 1 has only a war machine",
       [&] {
         kill(manager->stacks[1][0]);
         Add(1, 5, FIRST_AID, 0);
       },
       SIDE_0},
      {"side 0's last fighter stands in slot 20", [&] { kill(manager->stacks[0][0]); },
       GOES_ON},
      {"side 0 has only a summoned stack left",
       [&] {
         // Side 1 is wiped out as well, so the result rests on the summoned stack alone. If it
         // counted as a fighter side 0 would win; it does not, so nobody does.
         kill(manager->stacks[0][0]);
         manager->stacks[0][20].traits.flags |= STACK_TEMPORARY;
         kill(manager->stacks[1][0]);
       },
       NONE},
      {"side 1 retreated", [this] { manager->retreated[1] = 1; }, SIDE_0},
      {"side 0 surrendered", [this] { manager->surrendered[0] = 1; }, SIDE_1},
  };
  for (const Case& c : cases) {
    SetUp();
    Add(0, 0, PLAIN, 5);
    Add(0, 20, PLAIN, 5);
    Add(1, 0, PLAIN, 5);
    // Runs after the three stacks are placed, since the setups kill or change them. The lambdas
    // look up manager when called, so they reach the battlefield this pass has just set up.
    c.setUp();
    EXPECT_EQ(manager->IsBattleOver(), c.result != GOES_ON) << c.what;
    EXPECT_EQ(manager->HasSideWon(0), c.result == SIDE_0) << c.what;
    EXPECT_EQ(manager->HasSideWon(1), c.result == SIDE_1) << c.what;
  }
  EXPECT_FALSE(manager->HasSideWon(-1));
  EXPECT_FALSE(manager->HasSideWon(2));
}

TEST_F(TurnOrderTest, ClearStackMarkersReachesEverySlot) {
  manager->stacks[0][0].hitMarker = 1;
  manager->stacks[1][MAX_STACKS_PER_SIDE - 1].hitMarker = 1;
  manager->ClearStackMarkers();
  for (const auto& side : manager->stacks)
    for (const CombatStack& s : side) EXPECT_EQ(s.hitMarker, 0);
}

// In a shown battle the drain's sound is heard out before the stack's turn goes on. The fake
// mixer's samples last half a second of the virtual clock; a sound left to play by itself would
// be given back by a worker, which here waits its turn.
TEST_F(TurnOrderTest, TheManaDrainWaitsForItsSound) {
  platform::ManualClock clock(1000);
  platform::SetClockSource(&clock);
  FakeMixer mixer;
  mixer.chunkMs = 500;
  platform::SetAudioMixer(&mixer);
  const int savedVolume = settings.soundVolume;
  settings.soundVolume = 5;
  TestSamples samples;
  // Held in an optional so that the manager can be destroyed at a chosen point, while the fake
  // mixer and the clock are still installed.
  std::optional<SoundManager> sound;
  sound.emplace();
  auto workers = std::make_unique<TestWorkers>();
  workers->deferred = true;
  sound->SetWorkers(std::move(workers));
  sound->SetSampleSource(&samples);
  soundManager = &*sound;
  ASSERT_EQ(sound->Open(-1), 0);
  sound->AllowSounds();

  GiveHero(0);
  Hero& defender = GiveHero(1);
  defender.spellPoints = 5;
  manager->displayed = 1;
  Add(0, 2, MANA_DRAINER, 5);
  const uint32_t start = clock.Now();
  manager->StartStackTurn(0, 2);
  EXPECT_EQ(defender.spellPoints, 3);
  EXPECT_EQ(samples.gets["ManaDrai.wav"], 1);
  EXPECT_GE(clock.Now() - start, 500u) << "the sound was heard out";
  // The workers are deferred and are not run here, so the single release must come from the turn
  // that waited for the sound.
  EXPECT_EQ(std::count(samples.released.begin(), samples.released.end(), "ManaDrai.wav"), 1) << "and given back";

  manager->displayed = 0;
  // The global pointer is cleared before the object goes, so it never points at a destroyed
  // manager. The mixer and clock are taken out last, because both are locals of this test and must
  // not stay installed after it.
  soundManager = nullptr;
  sound.reset();
  settings.soundVolume = savedVolume;
  platform::SetAudioMixer(nullptr);
  platform::SetClockSource(nullptr);
}

}  // namespace
