// The turn loop of a shown battle driven by its events: the cursor kind of each hex, the attack
// sectors, what the other machine's messages may do, a fixture battle played through Main with
// mouse, presses and the bar's controls, and two machines on a loopback link that end alike.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "BattleHarness.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clock.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/TWidget.h"
#include "net/NetMessages.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/TurnNetwork.h"

namespace {

constexpr int FOOT = 0;
constexpr int ARCHER = 2;
constexpr int FLYER = 5;
constexpr int OGRE = 10;  // two hexes
constexpr int BALLISTA = 119;
constexpr int TENT = 120;

// A link whose messages the test delivers by hand.
struct QueueLink : CombatLink {
  bool Send(int playerIndex, const std::vector<uint8_t>& message) override {
    sent.push_back({playerIndex, message});
    return true;
  }
  NetMsgPtr Receive() override {
    if (inbox.empty()) return nullptr;
    NetMsgPtr m = std::move(inbox.front());
    inbox.pop_front();
    return m;
  }
  void Deliver(std::vector<uint8_t> block, int senderIndex) {
    auto m = std::make_unique<NetMsg>();
    m->block = std::move(block);
    m->SetField(NET_MSG_SENDER_INDEX, senderIndex);
    inbox.push_back(std::move(m));
  }
  std::vector<std::pair<int, std::vector<uint8_t>>> sent;
  std::deque<NetMsgPtr> inbox;
};

void IgnoreResourceMessage(const char*, const char*) {}

InputEvent MouseAt(int x, int y) { return InputEvent{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, nullptr}; }
InputEvent PressAt(int x, int y) { return InputEvent{EVENT_LEFT_PRESS, 0, 0, 0, x, y, 0, nullptr}; }
InputEvent Released(int control) { return InputEvent{EVENT_COMMAND, CMD_RELEASED, control, 0, 0, 0, 0, nullptr}; }

// The screen point at the middle of a hex.
std::pair<int, int> Centre(int hex) {
  const int row = hex / COMBAT_COLUMNS, column = hex % COMBAT_COLUMNS;
  return {44 * column + (row % 2 ? 14 : 36) + 22, 42 * row + 112};
}

class TurnLoopTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    savedSettings = settings;
    savedNetwork = networkGameFlag;
    SetCreature(FOOT, {.hitPoints = 10, .attack = 4, .defence = 4, .speed = 5}, STACK_LIVING);
    SetCreature(ARCHER, {.hitPoints = 10, .attack = 4, .defence = 4, .speed = 4, .shots = 12}, STACK_LIVING | STACK_SHOOTER);
    SetCreature(FLYER, {.hitPoints = 10, .speed = 9}, STACK_LIVING | STACK_FLIES);
    SetCreature(OGRE, {.hitPoints = 40, .speed = 5}, STACK_LIVING | STACK_TWO_HEX);
    SetCreature(BALLISTA, {.hitPoints = 250, .attack = 10, .defence = 10, .damageMin = 2, .damageMax = 3, .speed = 0,
                           .shots = 24},
                STACK_WAR_MACHINE | STACK_SHOOTER);
    SetCreature(TENT, {.hitPoints = 75, .speed = 0}, STACK_WAR_MACHINE);
    manager->displayed = 1;
    manager->sideIsHuman = {1, 0};
    manager->sideIsLocalHuman = {1, 0};
    manager->owners = {0, -1};
    combatLink = &link;
    // Shown battles pause between their steps: on a clock of the test's own, at once.
    platform::SetClockSource(&clock);
    savedHook = ResourceManager::SetMessageHook(IgnoreResourceMessage);
  }
  void TearDown() override {
    ResourceManager::SetMessageHook(savedHook);
    platform::SetClockSource(nullptr);
    combatLink = nullptr;
    settings = savedSettings;
    networkGameFlag = savedNetwork;
    autoPlayFlag = false;
    BattleTest::TearDown();
  }
  int KindAt(int hex) { return manager->GetHexCursorKind(hex); }
  // A network battle of two players: this machine plays side 0 (player 0), the other machine
  // side 1 (player 1). A stack for each; the other side's is returned.
  CombatStack& TwoPlayersOverTheNetwork() {
    networkGameFlag = true;
    manager->owners = {0, 1};
    manager->sideIsHuman = {1, 1};
    manager->sideIsLocalHuman = {1, 0};
    manager->sidePlayers = {0, 1};
    Put(0, 0, FOOT, 10, 35);
    CombatStack& theirs = Put(1, 0, FOOT, 10, 49);
    return theirs;
  }

  QueueLink link;
  platform::ManualClock clock{1000};
  ResourceManager::MessageHook savedHook = nullptr;
  Settings savedSettings;
  bool savedNetwork = false;
  InputEvent event;
};

TEST_F(TurnLoopTest, CursorKindOfEachHex) {
  GiveHero(0);
  CombatStack& foot = Put(0, 0, FOOT, 10, 35);        // row 2, column 1
  Put(0, 1, ARCHER, 10, 69);                          // row 4, column 1
  CombatStack& hurt = Put(0, 2, FOOT, 5, 103);
  Put(1, 0, FOOT, 10, 40);                            // within a walk and a strike
  Put(1, 1, FOOT, 10, 117);                           // row 6, column 15: far away
  Acting(foot);
  struct Case {
    int hex, kind;
    const char* what;
  } walker[] = {
      {34, 0, "edge column"},      {37, 1, "an empty hex within reach"}, {100, 0, "an empty hex out of reach"},
      {69, 5, "an own stack"},     {35, 5, "the acting stack"},          {40, 7, "an enemy within a walk"},
      {117, 0, "an enemy out of reach"}, {HEX_ZONE_LEFT_HERO, 4, "the own hero"},
      {HEX_ZONE_RIGHT_HERO, 0, "no enemy hero"}, {HEX_ZONE_KEEP, 0, "no siege"}, {-1, 0, "off the field"},
  };
  for (const Case& c : walker) EXPECT_EQ(KindAt(c.hex), c.kind) << c.what;
  EXPECT_EQ(foot.targetHex, -1) << "no target is kept from an enemy out of reach";
  KindAt(40);
  EXPECT_EQ(foot.targetSlot, 0);
  EXPECT_EQ(foot.targetHex, 40);
  GiveHero(1);
  EXPECT_EQ(KindAt(HEX_ZONE_RIGHT_HERO), 21);

  Acting(At(0, 1));
  EXPECT_EQ(KindAt(40), 3) << "a shot";
  EXPECT_EQ(KindAt(117), 15) << "a shot from afar";
  EXPECT_EQ(KindAt(71), 1);

  CombatStack& flyer = Put(0, 3, FLYER, 3, 137);
  Acting(flyer);
  EXPECT_EQ(KindAt(141), 2);

  CombatStack& tent = Put(0, 4, TENT, 1, 171);
  Acting(tent);
  EXPECT_EQ(KindAt(103), 5) << "nobody to tend";
  hurt.damageTaken = 4;
  EXPECT_EQ(KindAt(103), 17);

  // Placing stacks: every stack only shows its information; empty hexes outside the side's
  // columns do nothing.
  Acting(foot);
  manager->tacticsPhase = 1;
  manager->tacticsDifference = 2;
  EXPECT_EQ(KindAt(40), 5);
  EXPECT_EQ(KindAt(69), 5);
  EXPECT_EQ(KindAt(37), 1) << "column 3 is within 2 x 2 + 1";
  EXPECT_EQ(KindAt(41), 0) << "column 7 is not";
  manager->tacticsPhase = 0;

  // While the other machine chooses, the player can only look.
  networkGameFlag = true;
  manager->owners = {0, 1};
  manager->sideIsHuman = {1, 1};
  manager->sideIsLocalHuman = {0, 1};
  EXPECT_EQ(KindAt(37), 6);
  EXPECT_EQ(KindAt(40), 5);
}

TEST_F(TurnLoopTest, TheAnimationTickFollowsTheSpeedAndIsNeverCaughtUp) {
  for (auto [speed, period] : {std::pair{0, 100}, {1, 63}, {2, 40}}) {
    settings.combatSpeed = speed;
    manager->nextAnimationTick = clock.Now();
    manager->RunAnimationTicks();
    EXPECT_EQ(manager->nextAnimationTick, clock.Now() + period) << speed;
  }
  // Half a second late: the next tick is measured from the late one.
  clock.Advance(500);
  manager->RunAnimationTicks();
  EXPECT_EQ(manager->nextAnimationTick, clock.Now() + 40);
}

TEST_F(TurnLoopTest, PointsAroundAHexPickTheTwelveSectors) {
  const int hex = 93;  // row 5, column 8
  const auto [cx, cy] = Centre(hex);
  const struct {
    int dx, dy, sector;
  } cases[] = {{0, -20, 0},  {10, -20, 0}, {20, -20, 1}, {30, -10, 2}, {30, 0, 3},    {20, 20, 4},  {5, 20, 5},
               {-5, 20, 6},  {-20, 20, 7}, {-30, 5, 8},  {-30, -5, 9}, {-20, -20, 10}, {-5, -20, 11}, {0, 0, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(CombatManager::PickAttackSector(cx + c.dx, cy + c.dy, hex), c.sector) << c.dx << ", " << c.dy;
}

TEST_F(TurnLoopTest, EmptySectorsTakeTheNearestEntryAtTheTime) {
  using Sectors = CombatManager::AttackSectors;
  auto make = [](std::initializer_list<std::pair<int, int>> filled) {
    Sectors s;
    s.fill({-1, 0});
    for (auto [sector, hex] : filled) s[sector] = {hex, 7};
    return s;
  };
  struct Case {
    Sectors in;
    std::array<int, 12> hexes;
  } cases[] = {
      {make({{4, 50}}), {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
      // Sectors filled before count; on equal distance the lower sector wins.
      {make({{2, 20}, {8, 80}}), {20, 20, 20, 20, 20, 20, 20, 20, 80, 80, 80, 20}},
      {make({{0, 1}, {6, 6}}), {1, 1, 1, 1, 1, 1, 6, 6, 6, 6, 6, 1}},
      {make({}), {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (Case& c : cases) {
    CombatManager::FillEmptySectors(c.in);
    std::array<int, 12> got{};
    for (int i = 0; i < 12; ++i) got[i] = c.in[i].hex;
    EXPECT_EQ(got, c.hexes);
  }
}

TEST_F(TurnLoopTest, AttackSectorsAroundATarget) {
  // A target reachable from one side only: every sector strikes from that hex.
  CombatStack& foot = Put(0, 0, FOOT, 10, 88);  // row 5, column 3
  Put(1, 0, FOOT, 10, 93);                       // row 5, column 8
  int slot = 1;
  for (int d = 0; d < 6; ++d)
    if (d != 4) Put(1, slot++, FOOT, 1, manager->neighbours[93][d]);
  Acting(foot);
  ASSERT_EQ(KindAt(93), 7);
  manager->ComputeAttackSectors(93);
  const int left = manager->neighbours[93][4];
  for (int s = 0; s < 12; ++s) {
    EXPECT_EQ(manager->attackSectors[s].hex, left) << s;
    EXPECT_EQ(manager->attackSectors[s].cursor, 8) << "a strike to the right";
  }

  // In the open each sector strikes from its own side; the mouse picks the sector.
  manager->ClearSide(1);
  Put(1, 0, FOOT, 10, 90);  // row 5, column 5
  ASSERT_EQ(KindAt(90), 7);
  manager->ComputeAttackSectors(90);
  for (int s = 0; s < 12; ++s) {
    const int d = s / 2;
    EXPECT_EQ(manager->attackSectors[s].hex, manager->neighbours[90][d]) << s;
    EXPECT_EQ(manager->attackSectors[s].cursor, 7 + (d + 3) % 6) << s;
  }
  const auto [cx, cy] = Centre(90);
  manager->UpdateAttackDirection(cx + 5, cy - 30, 90);
  EXPECT_EQ(manager->attackFromHex, manager->neighbours[90][0]);
  EXPECT_EQ(manager->cursorFrame, 10) << "a strike down to the left";
  manager->UpdateAttackDirection(cx - 30, cy + 2, 90);
  EXPECT_EQ(manager->attackFromHex, manager->neighbours[90][4]);

  // A two-hex stack facing right strikes from above with both hexes over the target.
  manager->ClearSide(0);
  CombatStack& ogre = Put(0, 0, OGRE, 2, 86);
  Acting(ogre);
  ASSERT_EQ(KindAt(90), 7);
  manager->ComputeAttackSectors(90);
  const int upperRight = manager->neighbours[90][0];
  EXPECT_EQ(manager->attackSectors[0].hex, upperRight) << "the outer placement";
  EXPECT_EQ(manager->attackSectors[0].cursor, 14);
  EXPECT_EQ(manager->attackSectors[1].hex, upperRight - 1) << "the placement one hex along";
  EXPECT_EQ(manager->attackSectors[1].cursor, 10);
  EXPECT_EQ(manager->attackSectors[8].hex, manager->neighbours[90][4] - 1) << "behind the left neighbour";
}

TEST_F(TurnLoopTest, OnlyTheLatestMouseMoveAndAClickChooseTheAction) {
  GiveHero(0);
  CombatStack& foot = Put(0, 0, FOOT, 10, 35);
  Put(1, 0, FOOT, 10, 40);
  manager->StartStackTurn(0, 0);
  const auto [x, y] = Centre(37);
  event = MouseAt(x, y);
  EXPECT_EQ(manager->Main(event), EVENT_USED);
  EXPECT_EQ(manager->hoveredHex, 37);
  EXPECT_EQ(manager->hoveredCursorKind, 1);
  EXPECT_EQ(manager->shownStatusKind, 1);
  EXPECT_EQ(manager->cursorFrame, 1);
  // A move with another one queued behind it is passed over: only the latest counts.
  InputManager queue;
  inputManager = &queue;
  const auto [fx, fy] = Centre(40);
  queue.ring[0] = MouseAt(fx, fy);
  queue.writeIndex = 1;
  event = MouseAt(fx, fy);
  manager->Main(event);
  EXPECT_EQ(manager->hoveredHex, 37);
  inputManager = nullptr;
  event = PressAt(x, y);
  EXPECT_EQ(manager->Main(event), EVENT_USED);
  EXPECT_EQ(foot.hex, 37) << "walked";
  EXPECT_EQ(manager->hoveredHex, -1) << "the next move computes cursor and status again";
}

// The other machine's messages: only from the machine that controls the acting stack, only with
// what a stack could choose; a departure only when this machine's session queued it.
TEST_F(TurnLoopTest, MessagesFromTheOtherMachine) {
  GiveHero(0);
  GiveHero(1);
  CombatStack& theirs = TwoPlayersOverTheNetwork();
  Acting(theirs);
  ASSERT_FALSE(manager->IsActingSideLocal());

  const struct {
    const char* what;
    CombatAction action;
    int sender;
    bool taken;
  } cases[] = {
      {"from this machine's own player", {ACTION_DEFEND, 0, 0, 0}, 0, false},
      {"from a player outside the battle", {ACTION_DEFEND, 0, 0, 0}, 5, false},
      {"an unknown kind", {13, 0, 0, 0}, 1, false},
      {"a move off the field", {ACTION_MOVE, -1, 190, 0}, 1, false},
      {"the acting side's machine", {ACTION_DEFEND, 0, 0, 0}, 1, true},
  };
  for (const auto& c : cases) {
    link.Deliver(EncodeCombatActionMsg(c.action, 77), c.sender);
    event = InputEvent{};
    manager->Main(event);
    EXPECT_EQ(theirs.HasFlag(STACK_DEFENDING), c.taken) << c.what;
  }

  // A departure notice that came over the wire is a forgery.
  game = std::make_unique<Game>().release();
  game->players[1].networkId = 4242;
  auto dropped = [](int senderIndex) {
    NetMsg m = EncodeNetMsg(PlayerDroppedMsg{4242});
    m.SetField(NET_MSG_SENDER_INDEX, senderIndex);
    return m.block;
  };
  link.Deliver(dropped(1), 1);
  event = InputEvent{};
  manager->Main(event);
  EXPECT_FALSE(manager->retreated[1]);
  link.Deliver(dropped(-1), -1);
  event = InputEvent{};
  autoPlayFlag = true;  // the box that names the winner answers by itself
  EXPECT_EQ(manager->Main(event), EVENT_REWRITTEN);
  EXPECT_TRUE(manager->retreated[1]);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
  delete game;
  game = nullptr;
}

TEST_F(TurnLoopTest, TheTacticsEndOnlyFromThePlacingMachine) {
  CombatStack& theirs = TwoPlayersOverTheNetwork();
  manager->tacticsPhase = 1;
  manager->tacticsDifference = -2;
  Acting(theirs);
  link.Deliver(EncodeTacticsPhaseEndMsg(), 3);
  manager->Main(event);
  EXPECT_EQ(manager->tacticsPhase, 1);
  link.Deliver(EncodeTacticsPhaseEndMsg(), 1);
  manager->Main(event);
  EXPECT_EQ(manager->tacticsPhase, 0);
  EXPECT_EQ(manager->round, 1);
}

TEST_F(TurnLoopTest, TheBarFollowsTheActingStack) {
  Hero& hero = GiveHero(0);
  GiveHero(1);
  CombatStack& foot = Put(0, 0, FOOT, 10, 35);
  Put(1, 0, FOOT, 10, 49);
  Acting(foot);
  auto enabled = [&] {
    std::set<int> on;
    for (auto [id, state] : manager->ControlBarStates())
      if (state) on.insert(id);
    return on;
  };
  EXPECT_EQ(enabled(), (std::set<int>{2001, 2002, 2003, 2004, 2006, 2007, 2009, 2010}));
  hero.worn[17].id = 0;  // a spell book
  EXPECT_TRUE(enabled().count(2008));
  manager->heroHasCast[0] = 1;
  EXPECT_FALSE(enabled().count(2008));
  manager->waitingPass = 1;
  EXPECT_FALSE(enabled().count(2009));
  manager->tacticsPhase = 1;
  EXPECT_EQ(enabled(), (std::set<int>{2001, 2002, 2003, 2004, 2300, 30722}));
  manager->tacticsPhase = 0;
  settings.combatAutoCreatures = 1;
  manager->autoCombat = 1;
  EXPECT_EQ(enabled(), (std::set<int>{2004})) << "only auto combat stays, to stop it";
  manager->autoCombat = 0;
  Acting(At(1, 0));
  EXPECT_TRUE(enabled().empty()) << "the computer's stack";
}

// The fixture battle: a hero with a ballista and shooters against a neutral stack, played
// through Main as the window hands on the player's input.
class FixtureBattleTest : public TurnLoopTest {
 protected:
  static constexpr int NEUTRAL = 7;
  void SetUp() override {
    TurnLoopTest::SetUp();
    settings.combatAutoCreatures = 1;
    SetCreature(FOOT, {.hitPoints = 10, .attack = 5, .defence = 4, .damageMin = 1, .damageMax = 3, .speed = 7},
                STACK_LIVING);
    SetCreature(NEUTRAL, {.hitPoints = 30, .attack = 3, .defence = 3, .damageMin = 1, .damageMax = 2, .speed = 3},
                STACK_LIVING);
    Hero& hero = GiveHero(0, 2, 2);
    hero.owner = 0;
    hero.worn[1].id = 4;  // the ballista
    for (Army& a : armies) a.Clear();
    SetArmySlot(0, 0, ARCHER, 12);
    SetArmySlot(0, 1, FOOT, 20);
    SetArmySlot(1, 0, NEUTRAL, 14);
    At(0, 0).Place(ARCHER, 12, &hero, 0, 0, 69, 0);    // row 4, column 1
    At(0, 1).Place(FOOT, 20, &hero, 0, 1, 86, 1);      // row 5, column 1
    At(0, 2).Place(BALLISTA, 1, &hero, 0, 2, 18, -1);  // row 1, column 1
    At(1, 0).Place(NEUTRAL, 14, nullptr, 1, 0, 93, 0); // row 5, column 8
    manager->stackCounts = {3, 1};
    manager->RecomputeStackStats();
    manager->StartNewRound();
    manager->SelectNextStack(true);
  }
  int Send(InputEvent e) {
    event = e;
    return manager->Main(event);
  }
  CombatStack* Acting() { return manager->GetStack(manager->actingStackSide, manager->actingStackSlot); }
  // Lets the computer's stacks (the neutral stack, the ballista) act until the player's turn.
  void UntilThePlayersTurn() {
    for (int i = 0; i < 20 && !(manager->actingSide == 0 && !manager->IsAutoControlled()); ++i) Send(InputEvent{});
    ASSERT_EQ(manager->actingSide, 0);
    ASSERT_FALSE(manager->IsAutoControlled());
  }
};

TEST_F(FixtureBattleTest, ThePlayerWalksShootsStrikesDefendsWaitsAndAutoCombatEndsIt) {
  CombatStack& archers = At(0, 0);
  CombatStack& foot = At(0, 1);
  CombatStack& ballista = At(0, 2);
  CombatStack& enemy = At(1, 0);
  const auto [ex, ey] = Centre(93);
  auto health = [&] { return enemy.GetTotalHitPoints(false); };

  // Round 1. The foot soldiers: over the enemy the melee cursor; they walk two hexes instead.
  UntilThePlayersTurn();
  ASSERT_EQ(Acting(), &foot);
  Send(MouseAt(ex, ey));
  EXPECT_EQ(manager->hoveredCursorKind, 7);
  EXPECT_EQ(manager->shownStatusKind, 7);
  EXPECT_GE(manager->cursorFrame, 7);
  EXPECT_LE(manager->cursorFrame, 14);
  const auto [wx, wy] = Centre(88);
  Send(MouseAt(wx, wy));
  EXPECT_EQ(manager->hoveredCursorKind, 1);
  Send(PressAt(wx, wy));
  EXPECT_EQ(foot.hex, 88);
  EXPECT_TRUE(foot.HasFlag(STACK_HAS_ACTED));

  // The archers shoot.
  UntilThePlayersTurn();
  ASSERT_EQ(Acting(), &archers);
  Send(MouseAt(ex, ey));
  EXPECT_EQ(manager->hoveredCursorKind, 3);
  EXPECT_EQ(manager->cursorFrame, 3);
  int before = health();
  Send(PressAt(ex, ey));
  EXPECT_EQ(archers.traits.shots, 11);
  EXPECT_LT(health(), before);

  // The neutral stack cannot reach anybody and holds; the ballista shoots by itself.
  before = health();
  UntilThePlayersTurn();
  EXPECT_TRUE(enemy.HasFlag(STACK_DEFENDING));
  EXPECT_EQ(ballista.traits.shots, 23);
  EXPECT_LT(health(), before);

  // Round 2. The foot soldiers strike from the left: the mouse on the target's left side.
  ASSERT_EQ(Acting(), &foot);
  Send(MouseAt(ex - 20, ey + 2));
  EXPECT_EQ(manager->hoveredCursorKind, 7);
  EXPECT_EQ(manager->attackFromHex, 92);
  EXPECT_EQ(manager->cursorFrame, 8) << "a strike to the right";
  before = health();
  Send(PressAt(ex - 20, ey + 2));
  EXPECT_EQ(foot.hex, 92);
  EXPECT_LT(health(), before);

  // The archers wait, and once everybody else has acted they defend.
  UntilThePlayersTurn();
  ASSERT_EQ(Acting(), &archers);
  Send(Released(2009));
  EXPECT_TRUE(archers.HasFlag(STACK_WAITING));
  UntilThePlayersTurn();
  ASSERT_EQ(Acting(), &archers);
  Send(Released(2010));
  EXPECT_TRUE(archers.HasFlag(STACK_DEFENDING));

  // Round 3: auto combat plays the rest.
  UntilThePlayersTurn();
  Send(Released(2004));
  EXPECT_EQ(manager->autoCombat, 1);
  autoPlayFlag = true;  // the box that names the winner answers by itself
  int result = EVENT_USED;
  for (int i = 0; i < 2000 && result != EVENT_REWRITTEN; ++i) result = Send(InputEvent{});
  ASSERT_EQ(result, EVENT_REWRITTEN);
  EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_EQ(armies[1].types[0], -1) << "the neutral stack is gone";
  EXPECT_EQ(armies[0].types[0], ARCHER) << "written back";
  EXPECT_EQ(armies[0].counts[0], archers.count);
  EXPECT_EQ(armies[0].types[1], FOOT);
  EXPECT_EQ(armies[0].counts[1], foot.count);
  EXPECT_GT(heroes[0].experience, 0);
}

TEST_F(FixtureBattleTest, AKeyDuringAutoCombatGivesTheStackBack) {
  UntilThePlayersTurn();
  CombatStack* mine = Acting();
  manager->autoCombat = 1;
  Send(InputEvent{EVENT_KEY_DOWN, 30, 0, 0, 0, 0, 0, nullptr});
  EXPECT_EQ(manager->autoCombat, 0);
  EXPECT_EQ(Acting(), mine) << "the player has the same stack";
  EXPECT_EQ(manager->currentAction.kind, ACTION_NONE);
}

// Two machines of a network battle, each playing through Main: the acting machine's choice goes
// over the link and the other runs it on the same seed. They end alike, whether the battle is
// shown or fought hidden (both players chose Quick Combat): the hidden battle, too, waits for
// and takes the other machine's choices.
TEST_F(TurnLoopTest, TwoMachinesOnALoopbackLinkEndAlikeShownOrHidden) {
  networkGameFlag = true;
  autoPlayFlag = true;  // the computer plays for both players
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    CombatManager other;
    other.LayOutHexes();
    other.BuildNeighbourTable();
    other.terrain = manager->terrain;
    std::array<Hero, COMBAT_SIDES> otherHeroes;
    std::array<Army, COMBAT_SIDES> otherArmies;
    for (int side = 0; side < COMBAT_SIDES; ++side) {
      Hero& h = GiveHero(side, 1 + side, 2);
      h.owner = static_cast<int8_t>(side);
      h.worn[1].id = 4;
      armies[side].Clear();
      SetArmySlot(side, 0, ARCHER, 10 + side);
      SetArmySlot(side, 1, FOOT, 15);
      SetArmySlot(side, 2, FLYER, 6);
    }
    otherHeroes = heroes;
    otherArmies = armies;
    QueueLink otherLink;
    std::array<CombatManager*, 2> machines = {manager.get(), &other};
    std::array<QueueLink*, 2> links = {&link, &otherLink};
    for (int m = 0; m < 2; ++m) {
      CombatManager& cm = *machines[m];
      combatManager = &cm;
      auto& h = m ? otherHeroes : heroes;
      auto& a = m ? otherArmies : armies;
      cm.Init(mappoint::Pack(5, 7, 0), &h[0], &a[0], 1, nullptr, &h[1], &a[1], 5, 7, false);
      cm.displayed = shown ? 1 : 0;
      cm.owners = {0, 1};
      cm.sideIsHuman = {1, 1};
      cm.sideIsLocalHuman = {m == 0, m == 1};
      cm.sidePlayers = {0, 1};
      cm.ResetForBattle();
      cm.RecomputeStackStats();
      cm.StartNewRound();
      cm.SelectNextStack(true);
    }
    auto state = [](const CombatManager& cm) {
      std::ostringstream line;
      line << cm.round << ' ' << cm.actingStackSide << '.' << cm.actingStackSlot << ':';
      for (auto& side : cm.stacks)
        for (const CombatStack& s : side)
          if (s.creatureId >= 0) line << ' ' << s.hex << '/' << s.count << '/' << s.damageTaken << '/' << s.traits.shots;
      return line.str();
    };
    std::array<int, 2> result = {1, 1};
    for (int step = 0; step < 3000 && result[0] != EVENT_REWRITTEN && result[1] != EVENT_REWRITTEN; ++step) {
      const int chooser = manager->IsActingSideLocal() ? 0 : 1;
      const int follower = 1 - chooser;
      combatManager = machines[chooser];
      combatLink = links[chooser];
      links[chooser]->sent.clear();
      InputEvent e;
      result[chooser] = machines[chooser]->Main(e);
      // A hidden battle still running past round 30 is finished by the simulation on each
      // machine alike, with nothing sent; every other step sends the action it ran.
      const bool finished = !shown && result[chooser] == EVENT_REWRITTEN && machines[chooser]->round > 30;
      ASSERT_EQ(links[chooser]->sent.size(), finished ? 0u : 1u) << "every action goes to the other machine";
      if (!finished) links[follower]->Deliver(links[chooser]->sent[0].second, machines[chooser]->sidePlayers[chooser]);
      combatManager = machines[follower];
      combatLink = links[follower];
      InputEvent f;
      result[follower] = machines[follower]->Main(f);
      ASSERT_EQ(state(*manager), state(other)) << "after step " << step;
    }
    combatLink = &link;
    combatManager = manager.get();
    EXPECT_EQ(result[0], EVENT_REWRITTEN);
    EXPECT_EQ(result[1], EVENT_REWRITTEN);
    EXPECT_EQ(manager->battleResult, other.battleResult);
    for (int side = 0; side < COMBAT_SIDES; ++side) {
      EXPECT_EQ(armies[side].types, otherArmies[side].types);
      EXPECT_EQ(armies[side].counts, otherArmies[side].counts);
      EXPECT_EQ(heroes[side].experience, otherHeroes[side].experience);
    }
  }
}

}  // namespace
