// Drops and host changes between machines in one process, each with its own session over a wire
// that hands every block to the addressed machines' queues; the session's members and its host
// are what each test says. Players 0 (this machine), 2 and 5 are human: the drop of a player
// who does not hold the turn only clears its slot; the drop of the turn's player 2 gives the
// turn back to player 0, which plays it, or ends it at once when it had its turn today, whether
// this machine is the host or the host tells it; a new host repeats the decision only when the
// turn's player is gone; and the news of the game's end, won or lost, reach the game rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/GameEnd.h"
#include "net/NetMessages.h"
#include "net/NetMsgHook.h"
#include "net/PlayerDrop.h"
#include "net/SessionTurnNetwork.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

namespace {

constexpr int TEXT_AFTER_DROP_NAME = 469;

// Hands each block to the sessions it is addressed to.
class Wire : public Transport {
 public:
  SendResult Send(uint32_t, uint32_t to, bool, std::span<const uint8_t> block) override {
    for (auto& [id, session] : peers)
      if (to == DPID_ALLPLAYERS ? id != self : id == to) session->QueueReceived(block);
    return SEND_OK;
  }
  void DestroyPlayer(uint32_t) override {}
  uint32_t self = 0;
  std::map<uint32_t, CDPlaySession*> peers;
};

// A session whose members and host role the test decides.
class TestSession : public CDPlaySession {
 public:
  explicit TestSession(Transport& wire) : CDPlaySession(wire) {}
  bool EnumPlayers(PtrArray<PlayerRecord>& list) override {
    list.Clear(true);
    for (uint32_t id : members) list.Add(new PlayerRecord{"", id});
    return true;
  }
  bool IsHost() const override { return host; }
  std::set<uint32_t> members;
  bool host = false;
};

struct Machine {
  Machine(int index, uint32_t id) : index(index), id(id) { wire.self = id; }
  int index;
  uint32_t id;
  Wire wire;
  TestSession session{wire};
};

class RecordingScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage& m) override {
    shown.push_back(m);
    return MESSAGE_ANSWER_OK;
  }
  std::vector<ScreenMessage> shown;
};

class PlayerDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = world_.get();
    networkGameFlag = true;
    for (Machine* m : {&m0_, &m2_, &m5_}) {
      Player& p = world_->players[static_cast<size_t>(m->index)];
      p.networkId = static_cast<int32_t>(m->id);
      p.isHuman = 1;
      std::snprintf(p.name, sizeof p.name, "Player %d", m->index);
      for (Machine* other : {&m0_, &m2_, &m5_}) m->wire.peers[other->id] = &other->session;
      m->session.members = {m0_.id, m2_.id, m5_.id};
    }
    world_->players[0].isLocal = 1;
    events_.clear();
    saved_ = dropRecoveryHooks;
    dropRecoveryHooks.takeTurn = [this] { events_.push_back("take turn"); };
    dropRecoveryHooks.endTurn = [this] { events_.push_back("end turn"); };
    turnScreen = &screen_;
    chatLog.Clear();
    As(m0_);
    // Player 2 is in its turn.
    currentPlayerIndex = 2;
    currentPlayer = &world_->players[2];
    turnOwner = 2;
  }
  void TearDown() override {
    dropRecoveryHooks = saved_;
    turnScreen = nullptr;
    networkSession = nullptr;
    networkGameFlag = false;
    localNetworkId = 0;
    localPlayerIndex = 0;
    localTurnBegun = false;
    sendGameToAllPending = false;
    turnOwner = -1;
    currentPlayer = nullptr;
    currentPlayerIndex = 0;
    gameOver = localPlayerWon = false;
    chatLog.Clear();
    game = nullptr;
  }

  // The machine whose code runs next.
  void As(Machine& m) {
    networkSession = &m.session;
    localNetworkId = m.id;
    localPlayerIndex = m.index;
    for (int i : {0, 2, 5}) world_->players[static_cast<size_t>(i)].isLocal = i == m.index;
  }
  // Player 2's machine has left: no machine lists it any more.
  void Player2Leaves() {
    for (Machine* m : {&m0_, &m2_, &m5_}) m->session.members.erase(m2_.id);
  }
  std::vector<int32_t> Types(CDPlaySession& session) {
    std::vector<int32_t> types;
    while (NetMsgPtr msg = session.GetNextMsg()) types.push_back(msg->Type());
    return types;
  }

  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  Machine m0_{0, 101};
  Machine m2_{2, 102};
  Machine m5_{5, 105};
  DropRecoveryHooks saved_;
  RecordingScreen screen_;
  std::vector<std::string> events_;
};

TEST_F(PlayerDropTest, ADropOfAPlayerOutOfTurnOnlyClearsItsSlotAndSaysSo) {
  m0_.session.host = true;
  for (Machine* m : {&m0_, &m2_, &m5_}) m->session.members.erase(m5_.id);
  HandlePlayerDrop(m5_.id);

  const Player& gone = world_->players[5];
  EXPECT_STREQ(gone.name, GeneralText(TEXT_AFTER_DROP_NAME));
  EXPECT_EQ(gone.networkId, 0);
  EXPECT_FALSE(gone.isHuman);
  EXPECT_FALSE(gone.isLocal);
  EXPECT_EQ(networkPlayerCount, 2);
  EXPECT_EQ(currentPlayerIndex, 2) << "the turn stays with player 2";
  EXPECT_EQ(turnOwner, 2);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(Types(m2_.session).empty()) << "nobody is told to take over";
  EXPECT_EQ(chatLog.Count(), 1);
  // An id that names no player changes nothing.
  HandlePlayerDrop(999);
  HandlePlayerDrop(0);
  EXPECT_EQ(chatLog.Count(), 1);
}

TEST_F(PlayerDropTest, SlotsWithoutALiveSessionIdLoseTheirNetworkIdentity) {
  world_->players[3].isHuman = 1;  // a human slot that never had an id
  m0_.session.members = {m0_.id, m5_.id, 777};
  SyncPlayersWithSession();
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    const Player& p = world_->players[static_cast<size_t>(i)];
    const bool live = i == 0 || i == 5;
    EXPECT_EQ(p.IsHuman(), live) << i;
    if (!live) {
      EXPECT_STREQ(p.name, GeneralText(TEXT_AFTER_DROP_NAME)) << i;
      EXPECT_EQ(p.networkId, 0) << i;
      EXPECT_FALSE(p.isLocal) << i;
    }
  }
  EXPECT_EQ(networkPlayerCount, 3);
}

// The turn's player 2 drops; this machine (player 0) is the host and takes the turn over itself:
// it plays the turn, or, when it already had its turn today, ends it with the game sent to all.
TEST_F(PlayerDropTest, TheTurnOfADroppedPlayerGoesBackToThePreviousHumanAtTheHost) {
  for (bool begun : {false, true}) {
    SCOPED_TRACE(begun ? "player 0 had its turn today" : "player 0 has not played today");
    SetUp();
    m0_.session.host = true;
    localTurnBegun = begun;
    Player2Leaves();
    HandlePlayerDrop(m2_.id);

    EXPECT_EQ(currentPlayerIndex, 0);
    EXPECT_EQ(currentPlayer, &world_->players[0]);
    EXPECT_EQ(currentPlayerBit, 1u);
    EXPECT_EQ(turnOwner, 0);
    EXPECT_EQ(viewingPlayerIndex, 0);
    EXPECT_FALSE(world_->players[2].IsHuman());
    EXPECT_EQ(events_, std::vector<std::string>{begun ? "end turn" : "take turn"});
    EXPECT_EQ(sendGameToAllPending, begun) << "an ended turn hands the game to every player";
    EXPECT_TRUE(Types(m5_.session).empty());
    TearDown();
  }
}

// The same drop when player 5's machine is the host: it tells player 0's machine, which has
// seen the drop itself but waits for the host's word before it takes the turn.
TEST_F(PlayerDropTest, TheHostTellsThePreviousHumansMachineToTakeTheTurnOver) {
  m5_.session.host = true;
  Player2Leaves();
  As(m0_);
  HandlePlayerDrop(m2_.id);
  EXPECT_TRUE(events_.empty()) << "not the host: no recovery of its own";
  EXPECT_EQ(currentPlayerIndex, 0);

  // Back to player 2's turn on the host's copy of the world.
  currentPlayerIndex = 2;
  turnOwner = 2;
  world_->players[2].networkId = static_cast<int32_t>(m2_.id);
  world_->players[2].isHuman = 1;
  As(m5_);
  HandlePlayerDrop(m2_.id);
  EXPECT_TRUE(events_.empty()) << "the host is not the one to take over";

  As(m0_);
  NetMsgPtr update = m0_.session.GetNextMsg();
  ASSERT_NE(update, nullptr);
  PlayerDropUpdateMsg body;
  ASSERT_TRUE(DecodeNetMsg(*update, body));
  EXPECT_EQ(body.value, static_cast<int32_t>(m2_.id));
  EXPECT_EQ(update->SenderId(), static_cast<int32_t>(m5_.id));
  OnPlayerDropUpdateMsg(body.value);
  EXPECT_EQ(events_, std::vector<std::string>{"take turn"});
  EXPECT_EQ(currentPlayerIndex, 0);
  EXPECT_EQ(turnOwner, 0);
}

// The host saw player 2 go before player 0's machine did: its word names the player here, and
// the machine's own notice that follows names nobody again.
TEST_F(PlayerDropTest, TheHostsWordBeforeTheMachinesOwnNoticeStillNamesThePlayerOnce) {
  m5_.session.host = true;
  m5_.session.members.erase(m2_.id);
  As(m0_);
  OnPlayerDropUpdateMsg(static_cast<int32_t>(m2_.id));
  EXPECT_EQ(events_, std::vector<std::string>{"take turn"});
  EXPECT_FALSE(world_->players[2].IsHuman());
  ASSERT_EQ(chatLog.Count(), 1);
  EXPECT_NE(chatLog.LineText(0).find(FormatText(GeneralText(TEXT_PLAYER_LEFT), "Player 2")), std::string::npos);

  m0_.session.members.erase(m2_.id);
  HandlePlayerDrop(m2_.id);
  EXPECT_EQ(chatLog.Count(), 1);
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(PlayerDropTest, ANewHostTakesOverTheTurnOnlyWhenItsPlayerIsGone) {
  class Listener : public NetMsgHook {
   public:
    const NetMsg* Handle(NetMsgPtr msg) override {
      HandleNewHost(*this, std::move(msg));
      return GetHeldMsg();
    }
  } listener;
  auto newHost = [] {
    auto msg = std::make_unique<NetMsg>();
    msg->InitHeader(MSG_NEW_HOST, NET_MSG_HEADER_SIZE);
    return msg;
  };

  // The turn's player is still there: only the notice.
  m0_.session.host = true;
  listener.Handle(newHost());
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(currentPlayerIndex, 2);
  EXPECT_EQ(chatLog.Count(), 1);

  // While a dialog is open the news wait.
  listener.holdFlag = true;
  listener.Handle(newHost());
  EXPECT_NE(listener.GetHeldMsg(), nullptr);
  EXPECT_EQ(chatLog.Count(), 1);

  // The host left in player 2's turn, and player 2 with it: the new host (player 5's machine)
  // finds player 0 before the current player and tells it.
  listener.holdFlag = false;
  listener.TakeHeldMsg();
  Player2Leaves();
  As(m5_);
  SyncPlayersWithSession();
  listener.Handle(newHost());
  EXPECT_EQ(currentPlayerIndex, 0);
  As(m0_);
  NetMsgPtr update = m0_.session.GetNextMsg();
  ASSERT_NE(update, nullptr);
  PlayerDropUpdateMsg body;
  ASSERT_TRUE(DecodeNetMsg(*update, body));
  EXPECT_EQ(body.value, -1);
}

TEST_F(PlayerDropTest, TheSearchForTheNextHumanStopsWhenNoneIsLeft) {
  EXPECT_EQ(PreviousHumanPlayer(2), 2);
  EXPECT_EQ(PreviousHumanPlayer(1), 0);
  EXPECT_EQ(PreviousHumanPlayer(4), 2);
  EXPECT_EQ(PreviousHumanPlayer(7), 5);
  for (Player& p : world_->players) p.isHuman = 0;
  EXPECT_EQ(PreviousHumanPlayer(3), -1);
  EXPECT_EQ(PreviousHumanPlayer(-1), -1);
}

TEST_F(PlayerDropTest, TheEndOfTheGameReachesEveryMachine) {
  for (int i = 0; i < MAX_PLAYERS; ++i) world_->scenarioHeader.team[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  // Player 5 out, as this machine hears it: a 5-second notice with its flag.
  OnPlayerEliminatedMsg(5, true);
  EXPECT_TRUE(world_->playerDefeated[5]);
  ASSERT_EQ(screen_.shown.size(), 1u);
  EXPECT_EQ(screen_.shown[0].textId, TEXT_ELIMINATED);
  EXPECT_EQ(screen_.shown[0].timeoutMs, ELIMINATED_NOTICE_MS);
  ASSERT_EQ(screen_.shown[0].components.size(), 1u);
  EXPECT_EQ(screen_.shown[0].components[0].kind, COMPONENT_PLAYER_FLAG);
  EXPECT_EQ(screen_.shown[0].components[0].value, 5);
  EXPECT_FALSE(gameOver);

  // Another player won.
  NetMsg won = EncodeNetMsg(PlayerWonMsg{2});
  OnPlayerWonMsg(won);
  EXPECT_TRUE(gameOver);
  EXPECT_FALSE(localPlayerWon);
  EXPECT_EQ(screen_.shown.back().textId, TEXT_OTHER_PLAYER_WON);

  // This machine's own player is out: the game ends here and the session is left.
  gameOver = false;
  OnPlayerEliminatedMsg(0, true);
  EXPECT_TRUE(gameOver);
  EXPECT_FALSE(localPlayerWon);
  EXPECT_EQ(screen_.shown.back().textId, TEXT_LOCAL_ELIMINATED);
  EXPECT_FALSE(networkGameFlag);
}

TEST_F(PlayerDropTest, AWinnerOnThisMachinesTeamWinsHereToo) {
  NetMsg won = EncodeNetMsg(PlayerWonMsg{0});
  OnPlayerWonMsg(won);
  EXPECT_TRUE(gameOver);
  EXPECT_TRUE(localPlayerWon);
  ASSERT_FALSE(screen_.shown.empty());
  EXPECT_EQ(screen_.shown.back().textId, TEXT_TEAM_WON);
}

TEST_F(PlayerDropTest, TheTurnSequencesNewsGoToEveryMachine) {
  sessionTurnNetwork.AnnounceTurnStart(3);
  sessionTurnNetwork.AnnounceHumanOut(5);
  EXPECT_TRUE(world_->playerDefeated[5]);
  EXPECT_TRUE(screen_.shown.empty()) << "the machine that found it shows no notice";
  sessionTurnNetwork.AnnounceWinner(0);
  EXPECT_EQ(Types(m2_.session), (std::vector<int32_t>{MSG_TURN_START, MSG_PLAYER_ELIMINATED, MSG_PLAYER_WON}));
  EXPECT_EQ(Types(m5_.session), (std::vector<int32_t>{MSG_TURN_START, MSG_PLAYER_ELIMINATED, MSG_PLAYER_WON}));
}

}  // namespace
