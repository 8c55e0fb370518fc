// Battle actions run through ExecuteAction: each kind, the turn they use, the defend bonus,
// surrender and retreat, first aid, stacks added in the battle, and the combat action message
// with the checks a received one goes through.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "world/Game.h"

namespace {

constexpr int FOOT = 0;
constexpr int ARCHER = 2;
constexpr int RETURNER = 72;  // strikes and goes back to where it stood
constexpr int TENT = 120;
constexpr int ARTIFACT_NO_ESCAPE = 125;

class ActionsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(FOOT, {.hitPoints = 10, .attack = 5, .defence = 10, .speed = 5}, STACK_LIVING);
    SetCreature(ARCHER, {.hitPoints = 10, .attack = 5, .defence = 4, .speed = 4, .shots = 10},
                STACK_LIVING | STACK_SHOOTER);
    SetCreature(RETURNER, {.hitPoints = 10, .attack = 5, .defence = 4, .speed = 6}, STACK_LIVING);
    SetCreature(TENT, {.hitPoints = 75, .speed = 0}, STACK_WAR_MACHINE);
    creatureTraits[FOOT].cost[6] = 30;
    creatureTraits[ARCHER].cost[6] = 100;
    savedGame = game;
    ownGame = std::make_unique<Game>();
    game = ownGame.get();
  }
  void TearDown() override {
    game = savedGame;
    BattleTest::TearDown();
  }

  int Run(int kind, int p1 = 0, int p2 = 0, int p3 = 0) {
    manager->currentAction = {kind, p1, p2, p3};
    return manager->ExecuteAction(event);
  }
  CombatStack* ActingStack() { return manager->GetStack(manager->actingStackSide, manager->actingStackSlot); }
  // A network battle of two humans seen from the machine of side 0 (player 0); side 1's player
  // 3 plays on the other machine, and its stack acts.
  CombatStack& RemoteSideActs() {
    CombatStack& s = Put(1, 0, FOOT, 5, 49);
    Put(0, 0, FOOT, 5, 35);
    manager->owners = {0, 3};
    manager->sidePlayers = {0, 3};
    manager->sideIsHuman = {1, 1};
    manager->sideIsLocalHuman = {1, 0};
    Acting(s);
    return s;
  }

  // Side 0's army of two towns' creatures: its spirits come to nothing (no hero, +1 for one
  // town and -1 for each further one).
  void ArmyOfTwoTowns(int second) {
    creatureTraits[FOOT].town = 0;
    creatureTraits[second].town = 1;
    SetArmySlot(0, 0, FOOT, 5);
    SetArmySlot(0, 1, second, 5);
  }

  InputEvent event;
  Game* savedGame = nullptr;
  std::unique_ptr<Game> ownGame;
};

TEST_F(ActionsTest, DefendAddsAFifthOfTheDefenceOnce) {
  struct Case {
    int defence;
    bool tactics;
    int bonus;
  } cases[] = {{4, false, 1}, {10, false, 2}, {0, false, 1}, {27, false, 5}, {10, true, 0}};
  for (const Case& c : cases) {
    manager->ClearBattleState();
    CombatStack& s = Put(0, 0, FOOT, 5, 35);
    Put(1, 0, FOOT, 5, 49);
    s.traits.defence = c.defence;
    manager->tacticsPhase = c.tactics;
    Acting(s);
    EXPECT_EQ(Run(ACTION_DEFEND), 1);
    EXPECT_EQ(s.traits.defence, c.defence + c.bonus) << c.defence;
    EXPECT_EQ(s.HasFlag(STACK_DEFENDING), !c.tactics);
    if (!c.tactics) { EXPECT_TRUE(s.HasFlag(STACK_HAS_ACTED)) << "the round goes on"; }
  }
  EXPECT_EQ(CombatManager::DefendBonus(4), 1);
  EXPECT_EQ(CombatManager::DefendBonus(10), 2);
}

TEST_F(ActionsTest, ADefendThatChangesNothingStillUsesTheTurn) {
  // A stack already defending (its acted mark cleared by a bonus turn, say) defends again: no
  // second bonus, and the turn passes on instead of coming back to it for ever.
  CombatStack& s = Put(0, 0, FOOT, 5, 35);
  CombatStack& other = Put(1, 0, FOOT, 5, 49);
  s.traits.flags |= STACK_DEFENDING;
  s.defendBonus = 2;
  s.turnStarted = 1;
  Acting(s);
  Run(ACTION_DEFEND);
  EXPECT_EQ(s.traits.defence, 10);
  EXPECT_EQ(ActingStack(), &other);
  Run(ACTION_SKIP);
  EXPECT_EQ(manager->round, 1) << "both have had their turn: a new round";
}

TEST_F(ActionsTest, MovesAttacksWaitsAndSkips) {
  CombatStack& s = Put(0, 0, FOOT, 20, 35);
  CombatStack& enemy = Put(1, 0, FOOT, 20, 40);
  enemy.traits.speed = 3;  // acts after s
  Acting(s);
  Run(ACTION_MOVE, -1, 39);
  EXPECT_EQ(s.hex, 39);
  EXPECT_TRUE(s.HasFlag(STACK_HAS_ACTED));
  EXPECT_EQ(ActingStack(), &enemy);

  // The enemy waits: it acts again once everyone else has.
  Run(ACTION_WAIT);
  EXPECT_TRUE(enemy.HasFlag(STACK_WAITING) || manager->waitingPass);
  EXPECT_EQ(ActingStack(), &enemy) << "the waiting pass comes back to it";
  Run(ACTION_SKIP);
  EXPECT_EQ(manager->round, 1);

  // A new round: s strikes the enemy standing beside it.
  Acting(s);
  const int before = enemy.GetTotalHitPoints(false);
  Run(ACTION_ATTACK, -1, 40);
  EXPECT_LT(enemy.GetTotalHitPoints(false), before);

  // Move and attack from the hex where it stands (p1 its own hex).
  Acting(s);
  s.traits.flags &= ~STACK_HAS_ACTED;
  const int before2 = enemy.GetTotalHitPoints(false);
  Run(ACTION_MOVE_AND_ATTACK, s.hex, 40);
  EXPECT_EQ(s.hex, 39);
  EXPECT_LT(enemy.GetTotalHitPoints(false), before2);
}

TEST_F(ActionsTest, StrikersOfKind72GoBackWhereTheyStood) {
  CombatStack& s = Put(0, 0, RETURNER, 20, 35);
  CombatStack& enemy = Put(1, 0, FOOT, 3, 40);
  Acting(s);
  const int before = enemy.GetTotalHitPoints(false);
  Run(ACTION_MOVE_AND_ATTACK, 39, 40);
  EXPECT_LT(enemy.GetTotalHitPoints(false), before);
  EXPECT_EQ(s.hex, 35);
  EXPECT_EQ(s.facing, 1);
  EXPECT_TRUE(s.HasFlag(STACK_HAS_ACTED));
}

TEST_F(ActionsTest, RetreatAndSurrenderEndTheBattleUnlessBarred) {
  for (bool surrender : {false, true}) {
    manager->ClearBattleState();
    manager->retreated.fill(0);
    manager->surrendered.fill(0);
    manager->battleOver = 0;
    GiveHero(0);
    GiveHero(1);
    manager->owners = {0, 1};
    game->players[0].resources[6] = 10000;
    game->players[1].resources[6] = 500;
    CombatStack& s = Put(0, 0, ARCHER, 7, 35);
    Put(0, 1, FOOT, 3, 69);
    Put(1, 0, FOOT, 5, 49);
    Acting(s);

    // Artifact 125 on either hero: nothing happens and the stack keeps its turn.
    heroes[1].worn[0].id = ARTIFACT_NO_ESCAPE;
    EXPECT_EQ(Run(surrender ? ACTION_SURRENDER : ACTION_RETREAT, 999999), 1);
    EXPECT_EQ(ActingStack(), &s);
    EXPECT_FALSE(manager->battleOver);
    heroes[1].worn[0].id = -1;

    // The price is worked out here; the action's p1 (a forged sum) counts for nothing.
    const int cost = manager->GetSurrenderCost(0);
    EXPECT_EQ(cost, (7 * 100 + 3 * 30) / 2);
    EXPECT_EQ(Run(surrender ? ACTION_SURRENDER : ACTION_RETREAT, -999999), 2);
    EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
    EXPECT_EQ(manager->battleResult, 1);
    EXPECT_EQ(game->players[0].resources[6], surrender ? 10000 - cost : 10000);
    EXPECT_EQ(game->players[1].resources[6], surrender ? 500 + cost : 500);
  }
  // A side that cannot pay the whole price pays what it has.
  manager->ClearBattleState();
  manager->surrendered.fill(0);
  manager->battleOver = 0;
  game->players[0].resources[6] = 100;
  game->players[1].resources[6] = 0;
  CombatStack& s = Put(0, 0, ARCHER, 7, 35);
  Put(1, 0, FOOT, 5, 49);
  Acting(s);
  EXPECT_EQ(Run(ACTION_SURRENDER, 350), 2);
  EXPECT_EQ(game->players[0].resources[6], 0);
  EXPECT_EQ(game->players[1].resources[6], 100);
}

TEST_F(ActionsTest, FirstAidHealsTheTopCreatureUpToItsDamage) {
  Hero& hero = GiveHero(0);
  CombatStack& tent = Put(0, 6, TENT, 1, 86);
  CombatStack& hurt = Put(0, 0, FOOT, 5, 35);
  Put(1, 0, FOOT, 5, 49);
  hurt.damageTaken = 9;
  Acting(tent);
  const std::vector<int> draws = Draws(SEED, 1, 1, 25);
  Run(ACTION_HEAL, -1, 35);
  EXPECT_EQ(hurt.damageTaken, std::max(0, 9 - draws[0]));
  EXPECT_TRUE(tent.HasFlag(STACK_HAS_ACTED));

  // Nobody on the hex: nothing is healed and nothing is drawn.
  hurt.damageTaken = 3;
  tent.traits.flags &= ~STACK_HAS_ACTED;
  Acting(tent);
  const uint32_t state = SharedRandomState();
  manager->currentAction = {ACTION_HEAL, -1, 36, 0};
  manager->ExecuteHeal(tent);
  EXPECT_EQ(SharedRandomState(), state);
  EXPECT_EQ(hurt.damageTaken, 3);
  (void)hero;
}

TEST_F(ActionsTest, AHeroCastKeepsTheStacksTurn) {
  CombatStack& s = Put(0, 0, FOOT, 5, 35);
  Put(1, 0, FOOT, 5, 49);
  Acting(s);
  Run(ACTION_CAST_SPELL, 15, 49, -1);
  EXPECT_EQ(ActingStack(), &s);
  EXPECT_TRUE(manager->actionRan);
  // Wall shots and abilities use the turn.
  for (int kind : {ACTION_WALL_SHOT, ACTION_CREATURE_ABILITY}) {
    manager->actingStackSide = 0;
    manager->actingStackSlot = 0;
    s.traits.flags &= ~STACK_ROUND_MARKS;
    Run(kind, -1, 49);
    EXPECT_TRUE(s.HasFlag(STACK_HAS_ACTED)) << kind;
  }
}

TEST_F(ActionsTest, AddedStacksTakeFreeSlotsOrDeadSummonedOnes) {
  for (int k = 0; k < 5; ++k) Put(0, k, FOOT, 1, 35 + k);
  CombatStack* added = manager->AddStack(0, ARCHER, 4, 120, 0, true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->slot, 5);
  EXPECT_EQ(manager->stackCounts[0], 6);
  EXPECT_EQ(manager->GetStackOnHex(120), added);
  EXPECT_EQ(manager->AddStack(0, ARCHER, 4, 36, 0, false), nullptr) << "the hex is taken";

  // Every slot full, the 21st too: a dead summoned stack's slot is reused.
  for (int k = 6; k < MAX_STACKS_PER_SIDE; ++k) Put(0, k, FOOT, 1, 52 + k);
  At(0, 3).Kill();
  At(0, 3).count = 0;
  EXPECT_EQ(manager->AddStack(0, ARCHER, 4, 140, STACK_TEMPORARY, false), nullptr) << "not summoned";
  At(0, 3).traits.flags |= STACK_TEMPORARY;
  CombatStack* reused = manager->AddStack(0, ARCHER, 4, 140, STACK_TEMPORARY, false);
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->slot, 3);
  EXPECT_TRUE(reused->HasFlag(STACK_TEMPORARY));
  EXPECT_EQ(manager->AddStack(0, ARCHER, 4, 141, 0, false), nullptr);
  EXPECT_EQ(manager->AddStack(2, ARCHER, 4, 141, 0, false), nullptr);
  EXPECT_EQ(manager->AddStack(1, 500, 4, 141, 0, false), nullptr);
}

// A morale or luck spell counts from the action that cast it: the statistics are computed again
// after every action, so the next roll reads the spell.
TEST_F(ActionsTest, MoraleAndLuckSpellsCountFromTheActionThatCastThem) {
  constexpr int SPELL_BOOK_SLOT = 17;
  struct Case {
    int spell;
    bool onOwnStack;
    int moraleChange;
    int luckChange;
  } cases[] = {{49, true, 2, 0}, {50, false, -2, 0}, {51, true, 0, 2}, {52, false, 0, -2}};
  ArmyOfTwoTowns(ARCHER);
  for (const Case& c : cases) {
    manager->ClearBattleState();
    GiveHero(0);
    heroes[0].worn[SPELL_BOOK_SLOT].id = 0;
    heroes[0].spellPoints = 50;
    manager->heroSpellPower = {3, 0};
    SetSpellValues(c.spell, {2, 2, 2, 2});
    CombatStack& own = Put(0, 0, FOOT, 5, 35);
    CombatStack& enemy = Put(1, 0, FOOT, 5, 49);
    manager->RecomputeStackStats();
    CombatStack& target = c.onOwnStack ? own : enemy;
    const int morale = target.morale, luck = target.luck;
    Acting(own);
    Run(ACTION_CAST_SPELL, c.spell, target.hex, -1);
    ASSERT_TRUE(target.HasEffect(c.spell)) << c.spell;
    EXPECT_EQ(target.morale, morale + c.moraleChange) << c.spell;
    EXPECT_EQ(target.luck, luck + c.luckChange) << c.spell;
  }
  // The raised morale gives the bonus turn that the old one would not: the roll after the
  // stack's move draws 1-24 and meets the morale of 2.
  int seed = 1;
  while (Draws(seed, 1, 1, 24)[0] != 2) ++seed;
  manager->ClearBattleState();
  GiveHero(0);
  heroes[0].worn[SPELL_BOOK_SLOT].id = 0;
  heroes[0].spellPoints = 50;
  CombatStack& own = Put(0, 0, FOOT, 5, 35);
  Put(1, 0, FOOT, 5, 49);
  manager->RecomputeStackStats();
  ASSERT_EQ(own.morale, 0);
  Acting(own);
  Run(ACTION_CAST_SPELL, 49, 35, -1);
  Draws(seed, 1, 1, 24);  // reseeds
  Run(ACTION_MOVE, -1, 37);
  EXPECT_TRUE(own.HasFlag(STACK_BONUS_TURN));
  EXPECT_FALSE(own.HasFlag(STACK_HAS_ACTED));
}

// A stack added during the battle (summoned, copied, raised) has the morale and luck of its own
// creature and side, never those its slot's earlier occupant left: a dead summon of this battle
// or a stack of an earlier one.
TEST_F(ActionsTest, AStackAddedInTheBattleHasItsOwnMoraleAndLuck) {
  constexpr int ALWAYS_BRAVE = 78;  // its morale is never below 1
  SetCreature(ALWAYS_BRAVE, {.hitPoints = 10}, STACK_LIVING);
  struct Case {
    int creature;
    int staleMorale;
    int staleLuck;
    int morale;
  } cases[] = {{FOOT, 3, 2, 0}, {FOOT, -3, -1, 0}, {ALWAYS_BRAVE, 3, 3, 1}, {ALWAYS_BRAVE, -2, -3, 1}};
  ArmyOfTwoTowns(ALWAYS_BRAVE);
  for (const Case& c : cases) {
    manager->ClearBattleState();
    for (int k = 0; k < 3; ++k) Put(0, k, FOOT, 2, 35 + k);
    CombatStack& gone = At(0, 1);
    gone.traits.flags |= STACK_TEMPORARY;
    gone.Kill();
    gone.count = 0;
    gone.morale = c.staleMorale;
    gone.luck = c.staleLuck;
    // An earlier battle's values in the first empty slot too.
    At(0, 3).morale = c.staleMorale;
    At(0, 3).luck = c.staleLuck;
    CombatStack* reused = manager->AddStack(0, c.creature, 4, 120, STACK_TEMPORARY, false);
    ASSERT_EQ(reused, &gone);
    EXPECT_EQ(reused->morale, c.morale) << c.creature << " " << c.staleMorale;
    EXPECT_EQ(reused->luck, 0) << c.staleLuck;
    CombatStack* fresh = manager->AddStack(0, c.creature, 4, 121, 0, false);
    ASSERT_EQ(fresh, &At(0, 3));
    EXPECT_EQ(fresh->morale, c.morale);
    EXPECT_EQ(fresh->luck, 0);
  }
  // Clearing a side and setting a record up again start from nothing.
  At(1, 2).morale = 3;
  At(1, 2).luck = -3;
  manager->ClearSide(1);
  EXPECT_EQ(At(1, 2).morale, 0);
  EXPECT_EQ(At(1, 2).luck, 0);
  CombatStack record;
  record.morale = -2;
  record.luck = 2;
  record.Init(FOOT, 3, nullptr, 0, 0, 60);
  EXPECT_EQ(record.morale, 0);
  EXPECT_EQ(record.luck, 0);
}

TEST(CombatActionMsgTest, FortyBytesThatReadBack) {
  const std::vector<uint8_t> bytes = EncodeCombatActionMsg({ACTION_MOVE_AND_ATTACK, 38, 40, 0}, -123456);
  ASSERT_EQ(bytes.size(), 40u);
  CombatActionMsg m;
  std::string error;
  ASSERT_TRUE(DecodeCombatActionMsg(bytes, m, error)) << error;
  EXPECT_EQ(m.action.kind, ACTION_MOVE_AND_ATTACK);
  EXPECT_EQ(m.action.param1, 38);
  EXPECT_EQ(m.action.param2, 40);
  EXPECT_EQ(m.seed, -123456);
}

TEST(CombatActionMsgTest, RefusesWhatNoActionCouldBe) {
  struct Case {
    CombatAction action;
    bool valid;
  } cases[] = {
      {{0, 0, 0, 0}, false},        {{13, 0, 0, 0}, false},        {{-1, 0, 0, 0}, false},
      {{ACTION_MOVE, -1, 187, 0}, false}, {{ACTION_MOVE, -1, -1, 0}, false}, {{ACTION_MOVE, -1, 252, 0}, false},
      {{ACTION_MOVE, -1, 186, 0}, true},  {{ACTION_ATTACK, -1, 0, 0}, true}, {{ACTION_HEAL, -1, 300, 0}, false},
      {{ACTION_MOVE_AND_ATTACK, -1, 40, 0}, true}, {{ACTION_MOVE_AND_ATTACK, 200, 40, 0}, false},
      {{ACTION_WALL_SHOT, -1, 254, 0}, true}, {{ACTION_WALL_SHOT, -1, 253, 0}, false},
      {{ACTION_CAST_SPELL, 15, 252, -1}, true}, {{ACTION_CAST_SPELL, 90, 40, -1}, false},
      {{ACTION_SURRENDER, -5000, 0, 0}, true}, {{ACTION_SKIP, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidCombatAction(c.action), c.valid) << c.action.kind << " " << c.action.param1 << " " << c.action.param2;
    CombatActionMsg m;
    std::string error;
    EXPECT_EQ(DecodeCombatActionMsg(EncodeCombatActionMsg(c.action, 1), m, error), c.valid);
  }
  // Damaged messages.
  std::vector<uint8_t> bytes = EncodeCombatActionMsg({ACTION_SKIP, 0, 0, 0}, 1);
  CombatActionMsg m;
  std::string error;
  EXPECT_FALSE(DecodeCombatActionMsg(std::span(bytes).first(39), m, error));
  EXPECT_FALSE(error.empty());
  bytes[9] = 0x05;  // another type
  EXPECT_FALSE(DecodeCombatActionMsg(bytes, m, error));
  bytes = EncodeCombatActionMsg({ACTION_SKIP, 0, 0, 0}, 1);
  bytes[12] = 41;  // a total size that is not this message's
  EXPECT_FALSE(DecodeCombatActionMsg(bytes, m, error));
}

TEST_F(ActionsTest, ActionMessagesComeOnlyFromTheActingSidesMachine) {
  RemoteSideActs();
  const std::vector<uint8_t> bytes = EncodeCombatActionMsg({ACTION_MOVE, -1, 47, 0}, 777);
  std::string error;
  for (int sender : {-1, 0, 2, 5}) {
    EXPECT_FALSE(manager->AcceptActionMessage(sender, bytes, error)) << sender;
    EXPECT_EQ(manager->currentAction.kind, 0);
  }
  ASSERT_TRUE(manager->AcceptActionMessage(3, bytes, error)) << error;
  EXPECT_EQ(manager->currentAction.kind, ACTION_MOVE);
  EXPECT_EQ(manager->currentAction.param2, 47);
  const uint32_t state = SharedRandomState();
  SeedRandom(777);
  EXPECT_EQ(state, SharedRandomState()) << "reseeded with the message's seed";

  // The side this machine plays is never taken from a message.
  manager->sideIsLocalHuman = {1, 1};
  manager->currentAction = {};
  EXPECT_FALSE(manager->AcceptActionMessage(3, bytes, error));
}

TEST_F(ActionsTest, TheTacticsPhaseEndsByTheOtherMachinesMessageOnly) {
  RemoteSideActs();
  manager->tacticsPhase = 1;
  std::string error;
  std::vector<uint8_t> bytes = EncodeTacticsPhaseEndMsg();
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_FALSE(manager->AcceptTacticsEndMessage(0, bytes, error)) << "not from this machine's own side";
  EXPECT_FALSE(manager->AcceptTacticsEndMessage(3, EncodeCombatActionMsg({ACTION_SKIP, 0, 0, 0}, 1), error));
  EXPECT_TRUE(manager->tacticsPhase);
  ASSERT_TRUE(manager->AcceptTacticsEndMessage(3, bytes, error)) << error;
  EXPECT_FALSE(manager->tacticsPhase);
  EXPECT_EQ(manager->round, 1);
}

// A message of the battle that cannot reach the other machine counts as its player leaving, as
// the session's own notice of a departure does: a defender's side retreats, an attacker's
// leaves the battle to the defender. An action finds it out at once; the end of the placement
// at the battle's next step.
TEST_F(ActionsTest, APeerThatCannotBeReachedLeavesTheBattle) {
  struct DeadLink : CombatLink {
    bool Send(int, const std::vector<uint8_t>&) override { return false; }
  } link;
  combatLink = &link;
  const bool savedNetwork = networkGameFlag;
  networkGameFlag = true;
  RemoteSideActs();
  const struct {
    const char* what;
    int localSide;
    bool placement;
    int winner;
    bool defenderRetreated;
  } cases[] = {
      {"an action for the defender's machine", 0, false, 0, true},
      {"an action for the attacker's machine", 1, false, 1, false},
      {"the end of the placement for the defender's machine", 0, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager->retreated = {0, 0};
    manager->battleOver = 0;
    manager->battleResult = 3;
    manager->unreachableSide = -1;
    event = InputEvent{};
    manager->sideIsLocalHuman = {c.localSide == 0, c.localSide == 1};
    Acting(At(c.localSide, 0));  // this machine's stack acts and sends
    if (c.placement) {
      manager->tacticsPhase = 1;
      manager->EndTacticsPhase();
      EXPECT_FALSE(manager->battleOver) << "the placement ends as it would";
      EXPECT_EQ(manager->Main(event), 2) << "the next step ends the battle";
    } else {
      EXPECT_EQ(Run(ACTION_DEFEND), 2) << "the battle ends instead of the program";
    }
    EXPECT_EQ(manager->battleResult, c.winner);
    EXPECT_EQ(manager->retreated[1] != 0, c.defenderRetreated);
    EXPECT_EQ(manager->unreachableSide, -1);
  }
  networkGameFlag = savedNetwork;
  combatLink = nullptr;
}

TEST_F(ActionsTest, IdleAnimationsDrawFromThisMachinesOwnGenerator) {
  CombatStack& s = Put(0, 0, FOOT, 5, 35);
  CombatStack& still = Put(1, 0, FOOT, 5, 49);
  s.idleInterval = 400;
  still.idleInterval = 51;
  still.nextIdleTime = 7;
  const uint32_t shared = SharedRandomState();
  for (int i = 0; i < 20; ++i) {
    manager->RandomizeIdleAnimations();
    const int32_t offset = static_cast<int32_t>(s.nextIdleTime - manager->idleAnimationClock);
    EXPECT_GE(offset, 2 * 50 - 400);
    EXPECT_LE(offset, 400);
  }
  EXPECT_EQ(SharedRandomState(), shared) << "the rules' generator is untouched";
  EXPECT_EQ(still.nextIdleTime, 7u) << "51 ms or less: no idle animation";
}

}  // namespace
