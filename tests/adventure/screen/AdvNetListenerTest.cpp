// The adventure screen's listener on the session: while a dialog is open (the hold flag) the
// messages that open a screen, pass the turn or end the game wait, and a drop waits only when
// it is the turn owner's; the rest is applied at once: chat lines, quick-combat settings, turn
// starts (a human's is announced and becomes the turn owner), and the map messages, which go to
// the map actions whole. A turn start comes only from a machine that may announce that turn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "adventure/screen/AdvNetMsgHook.h"
#include "adventure/screen/MapActions.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/MapMessages.h"
#include "net/NetMessages.h"
#include "world/Game.h"

namespace {

class RecordingActions : public MapActions {
 public:
  void OnRemoteMessage(const uint8_t* bytes, size_t size, int sender) override {
    NetMsg msg;
    msg.block.assign(bytes, bytes + size);
    received.push_back({msg.Type(), sender});
  }
  std::vector<std::pair<int, int>> received;  // type, sender
};

class AdvNetListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = world_.get();
    for (int i = 0; i < 3; ++i) {
      world_->players[static_cast<size_t>(i)].networkId = 100 * (i + 1);
      world_->players[static_cast<size_t>(i)].isHuman = i != 2;
    }
    world_->players[0].isLocal = 1;
    std::snprintf(world_->players[1].name, sizeof world_->players[1].name, "Bren");
    localPlayerIndex = 0;
    currentPlayerIndex = 0;
    currentPlayer = &world_->players[0];
    networkGameFlag = true;
    mapActions = &actions_;
    chatLog.Clear();
  }
  void TearDown() override {
    mapActions = nullptr;
    networkGameFlag = false;
    turnOwner = -1;
    currentPlayer = nullptr;
    currentPlayerIndex = 0;
    chatLog.Clear();
    game = nullptr;
  }

  // A message as player `from` sent it.
  template <class T>
  static NetMsgPtr From(int from, const T& body) {
    auto msg = std::make_unique<NetMsg>(EncodeNetMsg(body));
    msg->SetField(NET_MSG_SENDER_INDEX, from);
    msg->SetField(NET_MSG_SENDER_ID, 100 * (from + 1));
    return msg;
  }

  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  RecordingActions actions_;
  AdvNetMsgHook hook_;
};

TEST_F(AdvNetListenerTest, WhileADialogIsOpenOnlyTheMessagesThatChangeTheScreenWait) {
  hook_.holdFlag = true;
  EXPECT_TRUE(IsHeldAdventureMessage(MSG_BATTLE_SETUP));
  EXPECT_TRUE(IsHeldAdventureMessage(MSG_GAME_TRANSMIT_START));
  EXPECT_FALSE(IsHeldAdventureMessage(MSG_CHAT));

  // A battle set-up waits for the adventure screen's next event.
  auto battle = std::make_unique<NetMsg>();
  battle->InitHeader(MSG_BATTLE_SETUP, NET_MSG_HEADER_SIZE);
  battle->SetField(NET_MSG_SENDER_ID, 200);
  ASSERT_NE(hook_.Handle(std::move(battle)), nullptr);
  EXPECT_EQ(hook_.GetHeldMsg()->Type(), MSG_BATTLE_SETUP);
  hook_.TakeHeldMsg();

  // A chat line and a quick-combat setting apply at once; a turn start changes the current
  // player, tells the chat and sets the turn owner, without touching the screen.
  EXPECT_EQ(hook_.Handle(From(1, ChatMsg{"hello"})), nullptr);
  EXPECT_EQ(chatLog.Count(), 1);
  EXPECT_EQ(hook_.Handle(From(1, QuickCombatSettingMsg{1})), nullptr);
  EXPECT_EQ(world_->players[1].quickCombat, 1);
  EXPECT_EQ(hook_.Handle(From(1, TurnStartMsg{1})), nullptr);
  EXPECT_EQ(currentPlayerIndex, 1);
  EXPECT_EQ(currentPlayer, &world_->players[1]);
  EXPECT_EQ(turnOwner, 1);
  EXPECT_EQ(chatLog.Count(), 2);
  EXPECT_FALSE(localTurnFlag) << "player 1 plays at another machine";
  // A computer player's turn start adds no line and keeps the turn owner.
  EXPECT_EQ(hook_.Handle(From(1, TurnStartMsg{2})), nullptr);
  EXPECT_EQ(currentPlayerIndex, 2);
  EXPECT_EQ(turnOwner, 1);
  EXPECT_EQ(chatLog.Count(), 2);

  // The turn owner's drop waits; another player's is handled at once.
  auto dropped = [](uint32_t id) {
    auto msg = std::make_unique<NetMsg>(EncodeNetMsg(PlayerDroppedMsg{static_cast<int32_t>(id)}));
    msg->SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(id));
    return msg;
  };
  EXPECT_EQ(hook_.Handle(dropped(300)), nullptr);
  ASSERT_NE(hook_.Handle(dropped(200)), nullptr);
  EXPECT_EQ(hook_.GetHeldMsg()->Type(), MSG_PLAYER_DROPPED);
}

TEST_F(AdvNetListenerTest, MapMessagesAndMeetingsGoToTheMapActionsFromTheirSender) {
  for (bool hold : {false, true}) {
    hook_.holdFlag = hold;
    MapMessage step;
    step.type = MSG_HERO_STEP;
    auto msg = std::make_unique<NetMsg>();
    msg->block = EncodeMapMessage(step);
    msg->SetField(NET_MSG_SENDER_ID, 200);
    EXPECT_EQ(hook_.Handle(std::move(msg)), nullptr) << "map messages never wait";
  }
  EXPECT_EQ(actions_.received, (std::vector<std::pair<int, int>>{{MSG_HERO_STEP, 1}, {MSG_HERO_STEP, 1}}));
  // A gift out of range, or of nothing, changes nothing and shows nothing.
  for (auto [kind, amount] : {std::pair{9, 500}, {6, 0}}) {
    auto gift = std::make_unique<NetMsg>();
    gift->InitHeader(MSG_RESOURCES_SENT, NET_MSG_HEADER_SIZE + 12);
    gift->SetField(NET_MSG_HEADER_SIZE, 1);
    gift->SetField(NET_MSG_HEADER_SIZE + 4, kind);
    gift->SetField(NET_MSG_HEADER_SIZE + 8, amount);
    ::testing::internal::CaptureStderr();
    hook_.Handle(std::move(gift));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("out of range"), std::string::npos) << amount;
    EXPECT_EQ(world_->players[0].resources[6], 0);
  }
}

// Gifts come only from allies, in amounts above 0: a computer ally's come from the machine
// that plays its turns; an enemy computer's or an empty one are refused.
TEST_F(AdvNetListenerTest, GiftsFromEnemiesOrOfNothingAreRefused) {
  auto gift = [](int giver, int amount) {
    auto msg = std::make_unique<NetMsg>();
    msg->InitHeader(MSG_RESOURCES_SENT, NET_MSG_HEADER_SIZE + 12);
    msg->SetField(NET_MSG_SENDER_ID, 200);
    msg->SetField(NET_MSG_HEADER_SIZE, giver);
    msg->SetField(NET_MSG_HEADER_SIZE + 4, 6);
    msg->SetField(NET_MSG_HEADER_SIZE + 8, amount);
    return msg;
  };
  world_->scenarioHeader.team.fill(0);
  world_->scenarioHeader.team[2] = 1;
  struct Case {
    const char* name;
    int giver, amount;
  };
  for (const Case& c : {Case{"an enemy computer", 2, 500}, Case{"nothing", 1, 0}}) {
    ::testing::internal::CaptureStderr();
    hook_.Handle(gift(c.giver, c.amount));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("refused"), std::string::npos) << c.name;
    EXPECT_EQ(world_->players[0].resources[6], 0) << c.name;
  }
}

// A human's turn is announced by that human's machine, which takes it from the network; a
// computer player's by the machine that holds the turn and plays it after its own player. A turn
// start from any other machine is refused and changes nothing.
TEST_F(AdvNetListenerTest, TurnStartsComeOnlyFromTheMachineThatTakesOrHoldsTheTurn) {
  world_->players[3].networkId = 400;  // a third human, at a machine of its own
  world_->players[3].isHuman = 1;
  struct Case {
    const char* name;
    int holder;     // the turn owner before the message
    int sender;     // the sending machine's player
    int announced;  // the player whose turn it announces
    bool taken;
  };
  for (const Case& c : {Case{"a human's own machine", 0, 1, 1, true},
                        Case{"another human's machine for him", 1, 3, 1, false},
                        Case{"the turn's machine for the next human", 1, 1, 3, false},
                        Case{"the turn's machine for a computer", 1, 1, 2, true},
                        Case{"another machine for a computer", 1, 3, 2, false}}) {
    turnOwner = c.holder;
    currentPlayerIndex = c.holder;
    currentPlayer = &world_->players[static_cast<size_t>(c.holder)];
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hook_.Handle(From(c.sender, TurnStartMsg{c.announced})), nullptr) << c.name;
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(currentPlayerIndex, c.taken ? c.announced : c.holder) << c.name;
    EXPECT_EQ(log.find("refused") == std::string::npos, c.taken) << c.name << ": " << log;
  }
}

}  // namespace
