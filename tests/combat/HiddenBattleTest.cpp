// A whole hidden battle fought to a winner: two heroes' armies with war machines, shooters,
// flyers and two-hex creatures, placed by the formation tables; a harness stands in for the turn
// loop and the action code of a later issue (every stack attacks the nearest enemy it can shoot
// or reach, walking on routes the test path search gives or flying), and the survivors are
// written back. The same cell gives the same battle twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "BattleHarness.h"
#include "TestPaths.h"
#include "combat/BattlefieldPaths.h"
#include "combat/CombatLink.h"
#include "engine/core/InputEvent.h"
#include "world/TurnNetwork.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "world/MapPoint.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int MAX_ROUNDS = 200;
constexpr int SUMMONED_SLOT = MAX_STACKS_PER_SIDE - 1;  // the 21st slot
constexpr int COPY_SLOT = MAX_STACKS_PER_SIDE - 2;

// What one battle came to.
struct Outcome {
  int winner = -1;
  int rounds = 0;
  std::vector<std::string> log;          // one line per action, with every stack after it
  std::array<Army, COMBAT_SIDES> armies; // after the write-back
  uint32_t generator = 0;                // the shared generator's state at the end
  // What the battle saw.
  int shots = 0, secondShots = 0, walks = 0, flights = 0, melees = 0, retaliations = 0, bindings = 0;
  int abilities = 0;  // poison, blindness or stone that took hold through the spell chance
};

class HiddenBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedQuickCombat = settings.quickCombat;
    settings.quickCombat = 1;
    // Attacker: shooters, a double shooter, a two-hex flyer, binders, double strikers.
    SetCreature(2, {.hitPoints = 10, .attack = 6, .defence = 3, .damageMin = 2, .damageMax = 3, .speed = 4, .shots = 12});
    SetCreature(3, {.hitPoints = 10, .attack = 6, .defence = 3, .damageMin = 2, .damageMax = 3, .speed = 6, .shots = 12});
    SetCreature(4, {.hitPoints = 25, .attack = 8, .defence = 8, .damageMin = 3, .damageMax = 6, .speed = 6});
    SetCreature(22, {.hitPoints = 50, .attack = 7, .defence = 9, .damageMin = 5, .damageMax = 8, .speed = 3});
    SetCreature(7, {.hitPoints = 35, .attack = 12, .defence = 12, .damageMin = 7, .damageMax = 10, .speed = 6});
    SetCreature(109, {.hitPoints = 30, .attack = 9, .defence = 9, .damageMin = 4, .damageMax = 7, .speed = 7});
    // Defender: a two-hex blinding aura-giver, a petrifying shooter, flyers, a two-hex
    // retaliating flyer and two-hex chargers.
    SetCreature(24, {.hitPoints = 90, .attack = 15, .defence = 14, .damageMin = 18, .damageMax = 22, .speed = 7});
    SetCreature(76, {.hitPoints = 25, .attack = 9, .defence = 9, .damageMin = 6, .damageMax = 8, .speed = 5, .shots = 8});
    SetCreature(30, {.hitPoints = 16, .attack = 6, .defence = 6, .damageMin = 2, .damageMax = 3, .speed = 6});
    SetCreature(5, {.hitPoints = 25, .attack = 9, .defence = 9, .damageMin = 3, .damageMax = 6, .speed = 9});
    SetCreature(10, {.hitPoints = 50, .attack = 10, .defence = 9, .damageMin = 8, .damageMax = 12, .speed = 7});
    SetCreature(0, {.hitPoints = 30, .attack = 1, .defence = 1, .damageMin = 1, .damageMax = 1, .speed = 0});
    for (int machine : {119, 120, 121})
      SetCreature(machine, {.hitPoints = 250, .attack = 10, .defence = 10, .damageMin = 2, .damageMax = 3, .speed = 0});
  }
  void TearDown() override {
    settings.quickCombat = savedQuickCombat;
    BattleTest::TearDown();
  }

  // The two sides as they march out: the same every time.
  void Muster() {
    for (int side = 0; side < COMBAT_SIDES; ++side) {
      Hero& h = GiveHero(side, 2 + side, 2);
      h.owner = static_cast<int8_t>(side);
      h.worn[0].id = 4;  // ballista
      h.worn[1].id = 6;  // first aid tent
      armies[side].Clear();
    }
    heroes[0].skillLevel[SKILL_ARTILLERY] = 2;
    heroes[1].worn[2].id = 5;  // the defender's shooters never run out
    const int attacker[][2] = {{2, 24}, {3, 14}, {4, 9}, {22, 6}, {7, 11}, {109, 8}};
    const int defender[][2] = {{24, 5}, {76, 10}, {30, 16}, {5, 7}, {10, 4}, {24, 3}};
    for (int k = 0; k < 6; ++k) {
      SetArmySlot(0, k, attacker[k][0], attacker[k][1]);
      SetArmySlot(1, k, defender[k][0], defender[k][1]);
    }
  }

  // Fights the battle at a cell of the adventure map.
  Outcome Fight(int x, int y) {
    Muster();
    manager->Init(mappoint::Pack(x, y, 0), &heroes[0], &armies[0], 1, nullptr, &heroes[1], &armies[1], x, y, false);
    EXPECT_TRUE(manager->IsHidden());
    manager->ResetForBattle();
    // A stack a spell summoned and a copy, both holding army slots they must not write back.
    CombatStack& summoned = At(0, SUMMONED_SLOT);
    summoned.Place(0, 40, &heroes[0], 0, SUMMONED_SLOT, 170, 0);
    summoned.traits.flags |= STACK_TEMPORARY;
    CombatStack& copy = At(0, COPY_SLOT);
    copy.Place(0, 3, &heroes[0], 0, COPY_SLOT, 136, 1);
    copy.traits.flags |= STACK_COPY;
    manager->stackCounts[0] = MAX_STACKS_PER_SIDE;
    manager->RecomputeStackStats();

    Outcome out;
    for (int round = 1; round <= MAX_ROUNDS && !manager->IsBattleOver(); ++round) {
      out.rounds = round;
      manager->round = round;
      manager->waitingPass = 0;
      for (auto& side : manager->stacks)
        for (CombatStack& s : side)
          if (s.IsAlive()) s.StartRound();
      while (!manager->IsBattleOver() && manager->SelectNextStack(true)) {
        CombatStack& s = manager->stacks[manager->actingStackSide][manager->actingStackSlot];
        Act(s, out);
        s.traits.flags |= STACK_HAS_ACTED;
        if (s.IsAlive()) manager->RollGoodMorale(s.side, s.slot);
        out.log.push_back(Snapshot(round, s));
      }
    }
    for (int side = 0; side < COMBAT_SIDES; ++side)
      if (manager->HasSideWon(side)) out.winner = side;
    for (int side = 0; side < COMBAT_SIDES; ++side) manager->WriteBackArmy(side);
    out.armies = armies;
    out.generator = SharedRandomState();
    return out;
  }

  // The harness's choice for a stack: shoot the nearest enemy, strike one next to it, or move
  // next to the nearest one it can reach (flying or walking) and strike it.
  void Act(CombatStack& s, Outcome& out) {
    if (s.IsWarMachine() && s.creatureId != 119) return;  // the tent and the cart wait
    if (s.HasFlag(STACK_TEMPORARY | STACK_COPY)) return;    // they keep to their corner
    CombatStack* target = Nearest(s);
    if (!target) return;
    if (s.CanShoot(nullptr)) {
      const int shotsBefore = s.traits.shots;
      s.AttackAt(target->hex, false);
      ++out.shots;
      if (shotsBefore - s.traits.shots == 2) ++out.secondShots;
      return;
    }
    if (!Beside(s)) {
      const int destination = Approach(s, *target);
      if (destination < 0) return;
      if (s.HasFlag(STACK_FLIES)) ++out.flights;
      else ++out.walks;
      s.MoveTo(destination, false);
    }
    if (CombatStack* enemy = Beside(s)) {
      const int lostBefore = Lost(s);
      const int retaliationsBefore = enemy->retaliations;
      s.AttackAt(enemy->hex, false);
      ++out.melees;
      if (Lost(s) > lostBefore && enemy->retaliations < retaliationsBefore) ++out.retaliations;
      if (enemy->HasEffect(EFFECT_BOUND)) ++out.bindings;
      for (int effect : {EFFECT_POISON, EFFECT_BLIND, EFFECT_STONE})
        if (enemy->HasEffect(effect) && enemy->effectRounds[effect] == 3) ++out.abilities;
    }
  }

  static int Lost(const CombatStack& s) { return (s.startCount - s.count) * s.traits.hitPoints + s.damageTaken; }

  std::vector<CombatStack*> Enemies(const CombatStack& s) {
    std::vector<CombatStack*> fighters, machines;
    for (auto& side : manager->stacks)
      for (CombatStack& e : side)
        if (e.IsAlive() && s.IsEnemyOf(&e)) (e.IsWarMachine() ? machines : fighters).push_back(&e);
    return fighters.empty() ? machines : fighters;
  }

  CombatStack* Nearest(const CombatStack& s) {
    CombatStack* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (CombatStack* e : Enemies(s)) {
      const int d = GetHexDistance(s.hex, e->hex);
      if (d < bestDistance) best = e, bestDistance = d;
    }
    return best;
  }

  CombatStack* Beside(const CombatStack& s) {
    for (CombatStack* e : Enemies(s))
      if (s.FindAttackDirection(s.hex, e) >= 0) return e;
    return nullptr;
  }

  // A hex within the stack's reach (flown over or walked) from which it strikes the target, or
  // the reachable hex nearest to it; -1 when the stack cannot move.
  int Approach(const CombatStack& s, const CombatStack& target) {
    const int speed = s.GetSpeed();
    if (speed <= 0 || s.HasEffect(EFFECT_BOUND)) return -1;
    std::array<int, NUM_COMBAT_HEXES> steps{};
    paths.MarkReachable(s, steps);
    int best = -1, bestScore = std::numeric_limits<int>::max();
    for (int h = 0; h < NUM_COMBAT_HEXES; ++h) {
      if (h == s.hex || !s.CanStandAt(h, false, nullptr)) continue;
      const int cost = s.HasFlag(STACK_FLIES) ? GetHexDistance(s.hex, h) : steps[h];
      if (cost <= 0 || cost > speed) continue;
      const int second = s.IsTwoHex() ? (s.facing == 1 ? h + 1 : h - 1) : h;
      const int distance = std::min(GetHexDistance(h, target.hex), GetHexDistance(second, target.hex));
      const int score = distance * 1000 + h;
      if (score < bestScore) best = h, bestScore = score;
    }
    return best;
  }

  std::string Snapshot(int round, const CombatStack& actor) {
    std::ostringstream line;
    line << round << ' ' << actor.side << '.' << actor.slot << ':';
    for (auto& side : manager->stacks)
      for (CombatStack& s : side)
        if (s.creatureId >= 0) line << ' ' << s.hex << '/' << s.count << '/' << s.damageTaken << '/' << s.traits.shots;
    return line.str();
  }

  TestPaths paths;
  int32_t savedQuickCombat = 0;
};

// The same battle run by the battle's own turn loop: the computer's choice for every stack,
// each run through ExecuteAction, on the battle's own path search.
class ExecutedBattleTest : public HiddenBattleTest {
 protected:
  void SetUp() override {
    HiddenBattleTest::SetUp();
    battlefieldPaths = nullptr;  // the battle's own search, not the test's
  }

  // Sets the manager's battle up at the cell and lets the first stack take its turn.
  void Begin(CombatManager& cm, std::array<Hero, COMBAT_SIDES>& h, std::array<Army, COMBAT_SIDES>& a, int x, int y) {
    combatManager = &cm;
    cm.Init(mappoint::Pack(x, y, 0), &h[0], &a[0], 1, nullptr, &h[1], &a[1], x, y, false);
    cm.ResetForBattle();
    cm.RecomputeStackStats();
    cm.StartNewRound();
    cm.SelectNextStack(true);
  }

  // One action of the manager's acting stack; 2 once the battle ended.
  int Step(CombatManager& cm) {
    combatManager = &cm;
    cm.AiChooseAction();
    return cm.ExecuteAction(event);
  }

  static std::string State(const CombatManager& cm) {
    std::ostringstream line;
    line << cm.round << ' ' << cm.actingStackSide << '.' << cm.actingStackSlot << ':';
    for (auto& side : cm.stacks)
      for (const CombatStack& s : side)
        if (s.creatureId >= 0)
          line << ' ' << s.hex << '/' << s.count << '/' << s.damageTaken << '/' << s.traits.shots << '/'
               << (s.traits.flags & ~STACK_TINT_HUE & ~STACK_TINT_SATURATION);
    return line.str();
  }

  InputEvent event;
};

TEST_F(ExecutedBattleTest, TheComputerFightsAHiddenBattleToItsEnd) {
  Muster();
  Begin(*manager, heroes, armies, 5, 7);
  std::vector<std::string> log;
  int result = 1;
  for (int actions = 0; result == 1 && actions < 5000; ++actions) {
    result = Step(*manager);
    log.push_back(State(*manager));
  }
  ASSERT_EQ(result, 2) << "the battle ended";
  // Stacks that reach nobody hold their ground, so this battle runs past round 30 and is finished
  // from the counts as they stand: nobody comes back with more than it had.
  for (auto& side : manager->stacks)
    for (const CombatStack& s : side)
      if (s.creatureId >= 0) { EXPECT_LE(s.count, s.startCount) << s.side << '.' << s.slot; }
  EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
  EXPECT_TRUE(manager->battleOver);
  const int winner = manager->battleResult;
  ASSERT_TRUE(winner == 0 || winner == 1);
  EXPECT_TRUE(manager->HasSideWon(winner));
  EXPECT_TRUE(armies[winner].HasAnyCreature()) << "the winner's army was written back";
  EXPECT_GT(heroes[winner].experience, 0);

  // The same cell, the same battle.
  const std::array<Army, COMBAT_SIDES> first = armies;
  Muster();
  Begin(*manager, heroes, armies, 5, 7);
  std::vector<std::string> again;
  for (int actions = 0; Step(*manager) == 1 && actions < 5000; ++actions) again.push_back(State(*manager));
  again.push_back(State(*manager));
  EXPECT_EQ(again, log);
  EXPECT_EQ(armies[0].counts, first[0].counts);
  EXPECT_EQ(armies[1].counts, first[1].counts);
}

// Two machines of a network battle: each chooses for its own side and sends the action; the
// other runs it on the seed that came with it. One of them runs its idle animations far more
// often, as a faster machine would; they still end alike.
TEST_F(ExecutedBattleTest, TwoMachinesOnALoopbackLinkEndAlike) {
  struct Loopback : CombatLink {
    bool Send(int playerIndex, const std::vector<uint8_t>& message) override {
      sent.push_back({playerIndex, message});
      return true;
    }
    std::vector<std::pair<int, std::vector<uint8_t>>> sent;
  } link;
  combatLink = &link;
  const bool savedNetwork = networkGameFlag;
  networkGameFlag = true;

  CombatManager other;
  other.LayOutHexes();
  other.BuildNeighbourTable();
  other.terrain = manager->terrain;
  std::array<Hero, COMBAT_SIDES> otherHeroes;
  std::array<Army, COMBAT_SIDES> otherArmies;
  Muster();
  otherHeroes = heroes;
  otherArmies = armies;
  other.armies = {&otherArmies[0], &otherArmies[1]};
  for (CombatManager* cm : {manager.get(), &other}) {
    SeedRandom(99);
    Begin(*cm, cm == &other ? otherHeroes : heroes, cm == &other ? otherArmies : armies, 5, 7);
    cm->owners = {0, 1};
    cm->sideIsHuman = {1, 1};
    cm->sidePlayers = {0, 1};
    for (auto& side : cm->stacks)
      for (CombatStack& s : side) s.idleInterval = 400;
  }
  manager->sideIsLocalHuman = {1, 0};
  other.sideIsLocalHuman = {0, 1};

  int result = 1, otherResult = 1;
  int actions = 0;
  for (; result == 1 && otherResult == 1 && actions < 5000; ++actions) {
    CombatManager& chooser = manager->IsActingSideLocal() ? *manager : other;
    CombatManager& follower = &chooser == manager.get() ? other : *manager;
    link.sent.clear();
    (&chooser == manager.get() ? result : otherResult) = Step(chooser);
    ASSERT_EQ(link.sent.size(), 1u) << "every action goes to the other machine";
    const int playerOfChooser = chooser.sidePlayers[chooser.actingSide & 1];
    (void)playerOfChooser;
    combatManager = &follower;
    std::string error;
    const int sender = link.sent[0].first == 1 ? 0 : 1;
    ASSERT_TRUE(follower.AcceptActionMessage(sender, link.sent[0].second, error)) << error;
    (&follower == manager.get() ? result : otherResult) = follower.ExecuteAction(event);
    // The faster machine animates more often in between; its own generator only.
    combatManager = manager.get();
    for (int i = 0; i < 3; ++i) manager->RandomizeIdleAnimations();
    ASSERT_EQ(State(*manager), State(other)) << "after action " << actions;
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(otherResult, 2);
  EXPECT_EQ(manager->battleResult, other.battleResult);
  EXPECT_EQ(armies[0].counts, otherArmies[0].counts);
  EXPECT_EQ(armies[1].counts, otherArmies[1].counts);

  networkGameFlag = savedNetwork;
  combatLink = nullptr;
  combatManager = manager.get();
}

TEST_F(HiddenBattleTest, FoughtToAWinnerAndTheSameTwiceFromOneCell) {
  const Outcome first = Fight(5, 7);
  ASSERT_NE(first.winner, -1) << "after " << first.rounds << " rounds";
  EXPECT_LT(first.rounds, MAX_ROUNDS);
  EXPECT_TRUE(manager->HasSideWon(first.winner));
  EXPECT_FALSE(manager->HasSideWon(1 - first.winner));

  // Everything the battle was to show happened.
  EXPECT_GT(first.shots, 0);
  EXPECT_GT(first.secondShots, 0) << "double shots and the ballista's second shot";
  EXPECT_GT(first.walks, 0);
  EXPECT_GT(first.flights, 0);
  EXPECT_GT(first.melees, 0);
  EXPECT_GT(first.retaliations, 0);
  EXPECT_GT(first.bindings, 0) << "the binders hold what they strike";
  EXPECT_GT(first.abilities, 0);

  // Survivors went back into their army slots; war machines, the summoned stack and the copy
  // (both standing to the end, on slots 0 and 1 of the army) did not, nor did anything of the
  // beaten side.
  ASSERT_EQ(first.winner, 0);
  EXPECT_TRUE(At(0, SUMMONED_SLOT).IsAlive());
  EXPECT_TRUE(At(0, COPY_SLOT).IsAlive());
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    Army expected;
    for (const CombatStack& s : manager->stacks[side])
      if (s.IsAlive() && !s.IsWarMachine() && !s.HasFlag(STACK_TEMPORARY | STACK_COPY) && s.armySlot >= 0) {
        expected.types[s.armySlot] = s.creatureId;
        expected.counts[s.armySlot] = s.count;
      }
    EXPECT_EQ(first.armies[side].types, expected.types) << side;
    EXPECT_EQ(first.armies[side].counts, expected.counts) << side;
    if (side != first.winner) { EXPECT_EQ(first.armies[side].types, Army().types) << "the beaten side keeps nobody"; }
    // A destroyed ballista left its hero.
    const CombatStack& ballista = manager->stacks[side][6];
    const bool ballistaStands = ballista.creatureId == 119 && ballista.IsAlive();
    EXPECT_EQ(heroes[side].HasArtifact(4), ballistaStands) << side;
  }

  const Outcome again = Fight(5, 7);
  EXPECT_EQ(again.log, first.log);
  EXPECT_EQ(again.winner, first.winner);
  EXPECT_EQ(again.generator, first.generator);
  for (int side = 0; side < COMBAT_SIDES; ++side) {
    EXPECT_EQ(again.armies[side].types, first.armies[side].types);
    EXPECT_EQ(again.armies[side].counts, first.armies[side].counts);
  }

  const Outcome elsewhere = Fight(9, 2);
  EXPECT_NE(elsewhere.log, first.log) << "another cell, other draws";
}

}  // namespace
