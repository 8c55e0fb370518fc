// Battles begun on the map between computer sides: the battle start hands them to the battle
// simulation, which writes every consequence back; a hidden battle past round 30 is finished by
// the same simulation from the counts its stacks have left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "../combat/BattleHarness.h"
#include "LoopbackTransport.h"
#include "WorldRulesFixture.h"
#include "adventure/actions/BattleSetupMsg.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/HeroWalk.h"
#include "adventure/screen/AdvNetMsgHook.h"
#include "adventure/screen/MapActions.h"
#include "net/NetMsgCatalogue.h"
#include "net/TurnTimer.h"
#include "world/TurnScreen.h"
#include "ai/AdventureAI.h"
#include "ai/BattleSim.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatLink.h"
#include "combat/CombatManager.h"
#include "combat/HiddenBattleFinisher.h"
#include "engine/core/InputEvent.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

class BattleStartTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    ai = std::make_unique<AdventureAI>();
    computerPlayer = ai.get();
    for (int k = 0; k < NUM_CREATURES && walker < 0; ++k) {
      const CreatureTraits& c = creatureTraits[k];
      if (!(c.flags & (CREATURE_WAR_MACHINE | CREATURE_RANGED | 0x2)) && c.speed > 0) walker = k;
    }
    ASSERT_GE(walker, 0);
    for (Player& p : g->players) p.isHuman = 0;
  }
  void TearDown() override {
    computerPlayer = nullptr;
    ai.reset();
    WorldRulesTest::TearDown();
  }
  Hero& PlaceHero(int id, int player, int x, int count) {
    Hero& h = g->heroes[id];
    EXPECT_TRUE(h.GiveToPlayer(player, mappoint::Pack(x, 5, 0), true));
    h.army.Clear();
    h.army.AddCreatures(walker, count, 0);
    return h;
  }
  std::unique_ptr<AdventureAI> ai;
  int walker = -1;
};

TEST_F(BattleStartTest, TwoComputerHeroesAtATownAreResolvedByTheSimulation) {
  Hero& attacker = PlaceHero(0, 0, 3, 400);
  Hero& defender = PlaceHero(1, 1, 6, 3);
  Town town;
  town.townId = 0;
  town.townOwner = 1;
  town.townX = 6;
  town.townY = 5;
  g->towns.push_back(town);
  g->players[1].townIds[0] = 0;
  g->players[1].townCount = 1;
  const int before = attacker.army.counts[0];
  const int result = StartBattle(mappoint::Pack(6, 5, 0), &attacker, &attacker.army, 1, &g->towns[0], &defender,
                                 &defender.army, -1, true, false);
  EXPECT_EQ(result, 0);
  EXPECT_GT(attacker.army.counts[0], 0);
  EXPECT_LE(attacker.army.counts[0], before) << "the attacker's losses are written back";
  EXPECT_EQ(defender.owner, -1) << "the beaten hero leaves the game";
  EXPECT_EQ(removedLog, std::vector<int>{1});
  EXPECT_EQ(g->players[1].heroCount, 0);
  EXPECT_EQ(g->towns[0].townOwner, 0) << "the town is taken";
}

TEST_F(BattleStartTest, AHeroBeatenByMonstersLeavesTheMapAndAHumanSideIsNotSimulated) {
  Hero& attacker = PlaceHero(0, 0, 3, 2);
  Army monsters;
  monsters.AddCreatures(walker, 300, 0);
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &attacker, &attacker.army, -1, nullptr, nullptr, &monsters, 7, true,
                        false),
            1);
  EXPECT_EQ(attacker.owner, -1);
  EXPECT_GT(monsters.counts[0], 0);
  EXPECT_LE(monsters.counts[0], 300);

  // With a human side the simulation has no say: nothing is fought here.
  Hero& human = PlaceHero(2, 1, 5, 2);
  g->players[1].isHuman = 1;
  Army more = monsters;
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &human, &human.army, -1, nullptr, nullptr, &more, 7, true, false),
            -1);
  EXPECT_EQ(human.army.counts[0], 2);
  EXPECT_EQ(more, monsters);
}


// A battle screen that fights nothing and reports the outcome the test chose.
class FakeBattleScreen : public BattleScreen {
 public:
  BattleOutcome Fight(const BattleRequest& request) override {
    requests.push_back(request);
    return outcome;
  }
  std::vector<BattleRequest> requests;
  BattleOutcome outcome{true, 0, 0, -1, false, false};
};

class RecordingScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage& m) override {
    messages.push_back(m);
    return MESSAGE_ANSWER_OK;
  }
  // The messages of the battle start (the game-over evaluation of the small test game adds
  // its own).
  std::vector<ScreenMessage> Of(std::initializer_list<int> ids) const {
    std::vector<ScreenMessage> found;
    for (const ScreenMessage& m : messages)
      if (std::find(ids.begin(), ids.end(), m.textId) != ids.end()) found.push_back(m);
    return found;
  }
  std::vector<ScreenMessage> messages;
};
constexpr std::initializer_list<int> BATTLE_TEXTS = {48, 146, 147, 416, 417};

class ScreenBattleTest : public BattleStartTest {
 protected:
  void SetUp() override {
    BattleStartTest::SetUp();
    battleScreen = &fake;
    turnScreen = &screen;
  }
  void TearDown() override {
    battleScreen = nullptr;
    BattleStartTest::TearDown();
  }
  void Human(int player, bool local) {
    g->players[player].isHuman = 1;
    g->players[player].isLocal = local ? 1 : 0;
  }
  FakeBattleScreen fake;
  RecordingScreen screen;
};

TEST_F(ScreenBattleTest, AHumanSideFightsOnTheScreenAndTheLoserLeavesTheMap) {
  Human(0, true);
  Hero& attacker = PlaceHero(0, 0, 3, 20);
  Army monsters;
  monsters.AddCreatures(walker, 30, 0);
  fake.outcome.winner = 1;
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &attacker, &attacker.army, -1, nullptr, nullptr, &monsters, -1, true,
                        false),
            1);
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_GE(fake.requests[0].seed, 1) << "a fresh seed 1-1000";
  EXPECT_LE(fake.requests[0].seed, 1000);
  EXPECT_EQ(fake.requests[0].position, mappoint::Pack(4, 5, 0));
  EXPECT_EQ(attacker.owner, -1) << "the beaten attacker leaves the game";
  EXPECT_FALSE(turnTimer.IsPaused());
  EXPECT_TRUE(screen.Of(BATTLE_TEXTS).empty()) << "no notice for the attacker's own battle";

  // Not applied to the map (a battle fought for another machine): nobody is removed.
  Hero& other = PlaceHero(2, 0, 6, 20);
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &other, &other.army, -1, nullptr, nullptr, &monsters, 9, false, false),
            1);
  EXPECT_EQ(other.owner, 0);
  EXPECT_EQ(fake.requests.back().seed, 9);
}

TEST_F(ScreenBattleTest, RaisedUndeadAreAnnouncedToALocalWinner) {
  Human(0, true);
  Hero& attacker = PlaceHero(0, 0, 3, 20);
  Army monsters;
  monsters.AddCreatures(walker, 3, 0);
  fake.outcome = {true, 0, 5, 56, false, false};
  EXPECT_EQ(StartBattle(mappoint::Pack(4, 5, 0), &attacker, &attacker.army, -1, nullptr, nullptr, &monsters, 3, true,
                        false),
            0);
  ASSERT_EQ(screen.Of(BATTLE_TEXTS).size(), 1u);
  const ScreenMessage m = screen.Of(BATTLE_TEXTS)[0];
  EXPECT_EQ(m.textId, 146);
  ASSERT_EQ(m.components.size(), 1u);
  EXPECT_EQ(m.components[0].kind, 21);
  EXPECT_EQ(m.components[0].value, 5 * 65536 + 56);
  EXPECT_EQ(attacker.owner, 0);

  // One raised: the singular text; a computer winner hears nothing.
  fake.outcome.raisedCount = 1;
  StartBattle(mappoint::Pack(4, 5, 0), &attacker, &attacker.army, -1, nullptr, nullptr, &monsters, 3, true, false);
  EXPECT_EQ(screen.Of(BATTLE_TEXTS).back().textId, 147);
  g->players[0].isLocal = 0;
  g->players[0].isHuman = 0;
  Human(1, true);
  Hero& defender = PlaceHero(1, 1, 5, 4);
  const size_t shown = screen.Of(BATTLE_TEXTS).size();
  StartBattle(mappoint::Pack(5, 5, 0), &attacker, &attacker.army, 1, nullptr, &defender, &defender.army, 3, true, false);
  ASSERT_EQ(screen.Of(BATTLE_TEXTS).size(), shown + 1) << "only the defender's notice";
  EXPECT_EQ(screen.Of(BATTLE_TEXTS).back().textId, 48);
}

TEST_F(ScreenBattleTest, TheLocalDefenderIsToldAndAGarrisonHeroLosesItsTown) {
  Human(1, true);
  Hero& attacker = PlaceHero(0, 0, 3, 20);
  Hero& defender = PlaceHero(1, 1, 6, 4);
  Town town;
  town.townId = 0;
  town.townOwner = 1;
  town.townX = 6;
  town.townY = 5;
  town.garrisonHero = 1;
  g->towns.push_back(town);
  fake.outcome.winner = 0;
  EXPECT_EQ(StartBattle(mappoint::Pack(6, 5, 0), &attacker, &attacker.army, 1, &g->towns[0], &defender, &defender.army,
                        5, true, false),
            0);
  ASSERT_EQ(screen.Of(BATTLE_TEXTS).size(), 1u);
  const ScreenMessage notice = screen.Of(BATTLE_TEXTS)[0];
  EXPECT_EQ(notice.textId, 48);
  ASSERT_EQ(notice.components.size(), 1u);
  EXPECT_EQ(notice.components[0].kind, COMPONENT_PLAYER_FLAG);
  EXPECT_EQ(notice.components[0].value, 1);
  EXPECT_EQ(defender.owner, -1) << "the garrison hero is removed";
  EXPECT_EQ(attacker.owner, 0);
}

// A computer attacker against a human of another machine: the set-up cannot be sent (no
// network game runs here), which is told and counts as that player leaving: the attacker wins
// without a battle on this machine.
TEST_F(ScreenBattleTest, ASetUpThatCannotBeSentCountsAsTheDefenderLeaving) {
  Human(1, false);
  Hero& attacker = PlaceHero(0, 0, 3, 20);
  Hero& defender = PlaceHero(1, 1, 6, 4);
  EXPECT_EQ(StartBattle(mappoint::Pack(6, 5, 0), &attacker, &attacker.army, 1, nullptr, &defender, &defender.army, 5,
                        true, false),
            0);
  EXPECT_TRUE(fake.requests.empty());
  ASSERT_EQ(screen.Of(BATTLE_TEXTS).size(), 1u);
  EXPECT_EQ(screen.Of(BATTLE_TEXTS)[0].textId, 417) << "the defending player has left";
  EXPECT_EQ(defender.owner, -1);
  EXPECT_EQ(battlePlayers[1], 1);
}

// The set-up player 2's machine sends for a battle at (6,5) against player 4's hero.
BattleSetup RemoteSetUp(const Hero& attacker, const Hero& defender, int seed) {
  BattleSetup s;
  s.position = mappoint::Pack(6, 5, 0);
  s.seed = seed;
  s.attackerOwner = 2;
  s.defenderOwner = 4;
  s.attackerArmy = attacker.army;
  s.defenderArmy = defender.army;
  s.attacker = attacker;
  s.defender = defender;
  return s;
}

// Another machine's set-up: refused from a player whose turn it is not; else fought here on
// copies (the map is left to the sender) and, for a computer attacker, answered; a reply that
// cannot be sent is told as the attacking player leaving.
TEST_F(ScreenBattleTest, ARemoteSetUpIsFoughtOnCopiesAndAnswered) {
  Human(4, true);
  currentPlayerIndex = 2;
  Hero& attacker = PlaceHero(0, 2, 3, 20);
  Hero& defender = PlaceHero(1, 4, 6, 4);
  BattleSetup s = RemoteSetUp(attacker, defender, 77);
  NetMsg msg;
  msg.block = EncodeBattleSetup(s);
  EXPECT_EQ(OnRemoteBattleStart(msg, 3), 1);
  EXPECT_TRUE(fake.requests.empty()) << "player 3 does not hold the turn";

  fake.outcome.winner = 0;
  EXPECT_EQ(OnRemoteBattleStart(msg, 2), 1);
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_EQ(fake.requests[0].seed, 77);
  EXPECT_NE(fake.requests[0].defender, &defender) << "a copy";
  EXPECT_EQ(defender.owner, 4) << "the sender removes the beaten hero";
  EXPECT_EQ(battlePlayers[0], 2);
  ASSERT_EQ(screen.Of(BATTLE_TEXTS).size(), 2u);
  EXPECT_EQ(screen.Of(BATTLE_TEXTS)[0].textId, 48) << "the defender is told of the attack";
  EXPECT_EQ(screen.Of(BATTLE_TEXTS)[1].textId, 416) << "the reply could not be sent";
}

// This machine plays player 4 in a network game over a loopback session, the adventure
// listener at the head of its listeners; player 2's machine (network id 300) holds the turn.
class ListenedBattleTest : public ScreenBattleTest {
 protected:
  void SetUp() override {
    ScreenBattleTest::SetUp();
    net = std::make_unique<LoopbackSession>();
    net->session.SetMessageHook(&listener);
    savedLocal_ = localPlayerIndex;
    mapActions = &heroWalkActions;
    Human(4, true);
    localPlayerIndex = 4;
    currentPlayerIndex = 2;
    g->players[2].networkId = 300;
    g->players[3].networkId = 400;
    g->players[4].networkId = LoopbackSession::LOCAL_ID;
  }
  void TearDown() override {
    net->session.UnlinkMessageHook();
    net.reset();
    localPlayerIndex = savedLocal_;
    mapActions = nullptr;
    ScreenBattleTest::TearDown();
  }
  // A message as the machine of player `index` (network id `id`) sent it, on the queue.
  void Arrive(std::vector<uint8_t> block, int index = 2, int32_t id = 300) {
    NetMsg msg;
    msg.block = std::move(block);
    msg.SetField(NET_MSG_SENDER_INDEX, index);
    msg.SetField(NET_MSG_SENDER_ID, id);
    ASSERT_TRUE(net->session.QueueReceived(msg.block));
  }
  std::unique_ptr<LoopbackSession> net;
  AdvNetMsgHook listener;

 private:
  int savedLocal_ = 0;
};

// A set-up that arrives on the session while the map is on the screen reaches the battle
// through the adventure listener, its sender known by the network id the transport vouched
// for: from the machine of the player whose turn it is, the battle is fought here (after a
// dialog that was open when it came has closed) and a computer attacker's machine gets the
// outcome back; the same bytes from another machine fight nothing.
TEST_F(ListenedBattleTest, ASetUpArrivingOnTheSessionIsFoughtThroughTheAdventureListener) {
  Hero& attacker = PlaceHero(0, 2, 3, 20);
  Hero& defender = PlaceHero(1, 4, 6, 4);
  BattleSetup s = RemoteSetUp(attacker, defender, 41);
  auto arrive = [&](int index, int32_t id) { Arrive(EncodeBattleSetup(s), index, id); };
  fake.outcome.winner = 1;
  bool got = false;

  // Another machine's player names the turn holder in its header: refused.
  arrive(2, 400);
  listener.Poll(false, got);
  EXPECT_TRUE(got);
  EXPECT_TRUE(fake.requests.empty());
  EXPECT_TRUE(net->transport.delivered.empty());

  // While a dialog polls, the set-up waits; the map's next event fights it.
  arrive(2, 300);
  listener.Poll(true, got);
  EXPECT_TRUE(got);
  EXPECT_TRUE(fake.requests.empty());
  ASSERT_NE(listener.GetHeldMsg(), nullptr);
  listener.Poll(false, got);
  EXPECT_EQ(listener.GetHeldMsg(), nullptr);
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_EQ(fake.requests[0].seed, 41);
  EXPECT_EQ(battlePlayers[0], 2);
  EXPECT_EQ(battlePlayers[1], 4);
  // The reply goes to the attacking machine alone, with the winner.
  ASSERT_EQ(net->transport.delivered.size(), 1u);
  EXPECT_EQ(net->transport.delivered[0].to, 300u);
  EXPECT_TRUE(net->transport.delivered[0].guaranteed);
  NetMsg reply = net->transport.Last();
  EXPECT_EQ(reply.Type(), MSG_BATTLE_SETUP);
  EXPECT_EQ(reply.Field(32) & 0xFF, 1);
}

// A battle fought here for another machine's set-up leaves this machine's records as the
// battle left its copies: the attacker as the sender had it (the movement it paid to get there)
// with what the battle gave it, both armies as they came out. A hero whose removal arrived while
// the battle ended is not brought back.
TEST_F(ScreenBattleTest, ARemoteSetUpLeavesTheBattlesOutcomeOnThisMachinesHeroes) {
  Human(2, false);
  Human(4, true);
  currentPlayerIndex = 2;
  Hero& attacker = PlaceHero(0, 2, 3, 20);
  Hero& defender = PlaceHero(1, 4, 6, 4);
  attacker.movementLeft = 900;
  BattleSetup s = RemoteSetUp(attacker, defender, 12);
  s.attacker->movementLeft = 700;  // the sender's hero paid for the steps and the attack
  attacker.experience = 0;
  NetMsg msg;
  msg.block = EncodeBattleSetup(s);

  class EndingScreen : public FakeBattleScreen {
   public:
    BattleOutcome Fight(const BattleRequest& r) override {
      r.attacker->experience += 350;
      r.attackerArmy->counts[0] = 17;
      r.defenderArmy->counts[0] = 1;
      if (whileEnding) whileEnding();
      return FakeBattleScreen::Fight(r);
    }
    std::function<void()> whileEnding;
  } ending;
  battleScreen = &ending;
  ending.outcome.winner = 1;
  EXPECT_EQ(OnRemoteBattleStart(msg, 2), 1);
  EXPECT_EQ(attacker.movementLeft, 700);
  EXPECT_EQ(attacker.experience, 350);
  EXPECT_EQ(attacker.army.counts[0], 17);
  EXPECT_EQ(defender.army.counts[0], 1);
  EXPECT_EQ(defender.owner, 4);

  // The beaten attacker's removal came first: he stays removed.
  ending.whileEnding = [&] { attacker.RemoveFromGame(false, true); };
  EXPECT_EQ(OnRemoteBattleStart(msg, 2), 1);
  EXPECT_EQ(attacker.owner, -1);
  EXPECT_EQ(defender.army.counts[0], 1);
}

// The attacking machine's side acts first: its orders reach this machine while the defender's
// notice of the attack is still open, and the adventure listener takes them off the queue as the
// notice polls it. They are kept for the battle, which reads them, in order, once it opens.
TEST_F(ListenedBattleTest, OrdersThatArriveWhileTheDefenderIsToldAreKeptForTheBattle) {
  Human(2, false);
  Hero& attacker = PlaceHero(0, 2, 3, 20);
  Hero& defender = PlaceHero(1, 4, 6, 4);

  class NoticeScreen : public RecordingScreen {
   public:
    int ShowMessage(const ScreenMessage& m) override {
      if (m.textId == 48 && whileOpen) whileOpen();
      return RecordingScreen::ShowMessage(m);
    }
    std::function<void()> whileOpen;
  } notice;
  turnScreen = &notice;  // the fixture's tear-down clears it
  notice.whileOpen = [&] {
    Arrive(EncodeCombatActionMsg({ACTION_MOVE, -1, 89, 0}, 4321));
    Arrive(EncodeTacticsPhaseEndMsg());
    bool got = false;
    for (int i = 0; i < 3; ++i) listener.Poll(true, got);
  };
  class ReadingScreen : public FakeBattleScreen {
   public:
    BattleOutcome Fight(const BattleRequest& r) override {
      while (NetMsgPtr msg = BattleLink().Receive()) read.push_back(*msg);
      return FakeBattleScreen::Fight(r);
    }
    std::vector<NetMsg> read;
  } battle;
  battleScreen = &battle;

  Arrive(EncodeBattleSetup(RemoteSetUp(attacker, defender, 5)));
  bool got = false;
  listener.Poll(false, got);
  ASSERT_EQ(notice.Of(BATTLE_TEXTS).size(), 1u) << "the defender was told";
  ASSERT_EQ(battle.read.size(), 2u);
  EXPECT_EQ(battle.read[0].Type(), MSG_COMBAT_ACTION);
  CombatActionMsg order;
  std::string error;
  ASSERT_TRUE(DecodeCombatActionMsg(battle.read[0].block, order, error)) << error;
  EXPECT_EQ(order.seed, 4321);
  EXPECT_EQ(battle.read[1].Type(), MSG_TACTICS_PHASE_END);
}

// Gold from a set-up is taken only for the battle's owners that are the sender or a player of
// this machine; the battle's players become the sender and this machine's player.
TEST_F(ScreenBattleTest, UnpackingSetsOnlyTheBattleOwnersGold) {
  Human(4, true);
  g->players[2].resources[6] = 10;
  g->players[4].resources[6] = 20;
  g->players[5].resources[6] = 30;
  BattleSetup s;
  s.attackerOwner = 2;
  s.attackerGold = 1500;
  s.defenderOwner = 4;
  s.defenderGold = 800;
  Hero a = g->heroes[3];
  a.owner = 2;
  s.attacker = a;
  NetMsg msg;
  msg.block = EncodeBattleSetup(s);
  BattleSetup out;
  ASSERT_TRUE(UnpackBattleSetup(msg, 2, {2, 2}, out));
  EXPECT_EQ(g->players[2].resources[6], 1500);
  EXPECT_EQ(g->players[4].resources[6], 800);
  EXPECT_EQ(battlePlayers[0], 2);

  // Player 5 is neither the sender nor played here: his gold stays.
  s.defenderOwner = 5;
  msg.block = EncodeBattleSetup(s);
  ASSERT_TRUE(UnpackBattleSetup(msg, 2, {2, 2}, out));
  EXPECT_EQ(g->players[5].resources[6], 30);
  // From a player not expected: refused, nothing changes.
  g->players[2].resources[6] = 7;
  EXPECT_FALSE(UnpackBattleSetup(msg, 3, {2, 2}, out));
  EXPECT_EQ(g->players[2].resources[6], 7);
}

constexpr int FOOT = 0;

class HiddenBattleFinishTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetCreature(FOOT, {.hitPoints = 10, .speed = 5}, STACK_LIVING);
    creatureTraits[FOOT].fightValue = 100;
    hiddenBattleFinisher = &simulatedBattleFinisher;
  }
  void TearDown() override {
    hiddenBattleFinisher = nullptr;
    BattleTest::TearDown();
  }
};

// The armies still hold what the sides came with (the defender twice as strong); the stacks
// have fought down to 40 against 6, and the simulation goes on from there.
TEST_F(HiddenBattleFinishTest, ALongHiddenBattleEndsByTheSimulationFromItsCurrentCounts) {
  Hero& hero = GiveHero(0);
  hero.spellPoints = 12;
  SetArmySlot(0, 0, FOOT, 100);
  SetArmySlot(1, 0, FOOT, 100);
  SetArmySlot(1, 1, FOOT, 100);
  CombatStack& a = Put(0, 0, FOOT, 40, 35);
  a.armySlot = 0;
  CombatStack& b = Put(1, 0, FOOT, 2, 49);
  b.armySlot = 0;
  CombatStack& c = Put(1, 1, FOOT, 4, 83);
  c.armySlot = 1;
  manager->round = 31;
  InputEvent event;
  EXPECT_EQ(manager->CheckBattleEnd(event), 1);
  EXPECT_TRUE(manager->finishedBySimulation);
  EXPECT_EQ(manager->battleResult, 0);
  EXPECT_GT(a.count, 0);
  EXPECT_LE(a.count, 40) << "never more than it had";
  EXPECT_EQ(armies[0].counts[0], a.count);
  EXPECT_EQ(armies[1].GetTotalCount(), 0);
  EXPECT_EQ(hero.spellPoints, 12) << "a hero without a spell book keeps his points";
}

}  // namespace
