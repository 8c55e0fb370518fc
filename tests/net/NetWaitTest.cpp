// The rules of the network waits on a loopback session and a clock that moves only when told:
// the ready wait's signals every second, its quiet first three seconds, the host closing when
// all are ready and a guest waiting for the host's word, a drop that completes the table; the
// battle waits ending on their message or the awaited player's drop, other drops handed back
// to the queue; the creature never 54 or 55 and drawn without moving the shared sequence.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LoopbackTransport.h"
#include "engine/core/Random.h"
#include "net/NetMessages.h"
#include "net/NetWaitDialogs.h"
#include "platform/Clock.h"
#include "world/Game.h"

namespace {

class NetWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource(&clock_);
    previous_ = game;
    game = world_.get();
    for (int i : {0, 2, 5}) {
      world_->players[static_cast<size_t>(i)].isHuman = 1;
      world_->players[static_cast<size_t>(i)].networkId = 100 + i;
    }
    localPlayerIndex = 0;
  }
  void TearDown() override {
    platform::SetClockSource(nullptr);
    game = previous_;
  }
  // A message from another machine's player, as it arrives from the wire.
  void Arrive(int32_t type, int sender, int32_t size = NET_MSG_HEADER_SIZE) {
    NetMsg msg;
    msg.InitHeader(type, size);
    msg.SetField(NET_MSG_SENDER_INDEX, sender);
    msg.SetField(NET_MSG_SENDER_ID, 100 + sender);
    net_.session.QueueReceived(msg.block);
  }
  int Sent(int32_t type) const {
    int n = 0;
    for (const auto& d : net_.transport.delivered) {
      NetMsg m;
      m.block = d.block;
      n += m.Type() == type;
    }
    return n;
  }

  platform::ManualClock clock_{5000};
  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  Game* previous_ = nullptr;
  LoopbackSession net_;
};

TEST_F(NetWaitTest, AGameWithOneHumanNeedsNoWait) {
  for (int i : {2, 5}) world_->players[static_cast<size_t>(i)].isHuman = 0;
  ReadyWait wait(clock_.Now());
  wait.MarkReady(0);
  EXPECT_TRUE(wait.AllReady());
}

TEST_F(NetWaitTest, AGuestSignalsEverySecondAndLeavesTheQueueAloneForThreeSeconds) {
  ReadyWait wait(clock_.Now());
  wait.MarkReady(0);
  Arrive(MSG_ALL_PLAYERS_READY, 2);
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_EQ(Sent(MSG_PLAYER_READY), 1);
  clock_.Advance(999);
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_EQ(Sent(MSG_PLAYER_READY), 1);
  clock_.Advance(2);
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_EQ(Sent(MSG_PLAYER_READY), 2);
  clock_.Advance(1990);  // 2991 ms: still quiet
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_EQ(net_.session.QueuedCount(), 1u);
  clock_.Advance(10);
  EXPECT_TRUE(wait.Step(clock_.Now(), false));
}

TEST_F(NetWaitTest, AGuestThatSeesEveryoneReadyStillWaitsForTheHost) {
  ReadyWait wait(clock_.Now());
  wait.MarkReady(0);
  clock_.Advance(READY_QUIET_MS);
  Arrive(MSG_PLAYER_READY, 2);
  Arrive(MSG_PLAYER_READY, 5);
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
  EXPECT_TRUE(wait.AllReady());
  EXPECT_FALSE(wait.Step(clock_.Now(), false));
}

TEST_F(NetWaitTest, TheHostClosesWhenEveryHumanIsReadyOrTheMissingOneDrops) {
  {
    ReadyWait wait(clock_.Now());
    wait.MarkReady(0);
    clock_.Advance(READY_QUIET_MS);
    Arrive(MSG_PLAYER_READY, 2);
    Arrive(MSG_PLAYER_READY, 5);
    EXPECT_FALSE(wait.Step(clock_.Now(), true));
    EXPECT_TRUE(wait.Step(clock_.Now(), true));
    EXPECT_EQ(Sent(MSG_PLAYER_READY), 0);  // the host never says it is ready
  }
  {
    ReadyWait wait(clock_.Now());
    wait.MarkReady(0);
    clock_.Advance(READY_QUIET_MS);
    Arrive(MSG_PLAYER_READY, 2);
    net_.session.QueueDropped(105);
    EXPECT_FALSE(wait.Step(clock_.Now(), true));
    EXPECT_TRUE(wait.Step(clock_.Now(), true));
    EXPECT_FALSE(world_->players[5].IsHuman());
  }
}

TEST_F(NetWaitTest, ABattleWaitEndsOnItsMessageOrTheAwaitedPlayersDrop) {
  {
    PlayerMessageWait wait(MSG_TACTICS_PHASE_END, 2);
    net_.session.QueueDropped(105);  // another player: the wait goes on
    Arrive(MSG_TACTICS_PHASE_END, 5);  // the right type from the wrong player
    Arrive(MSG_TACTICS_PHASE_END, 2);
    EXPECT_FALSE(wait.Step());
    EXPECT_FALSE(wait.Step());
    EXPECT_TRUE(wait.Step());
    ASSERT_NE(wait.received, nullptr);
    EXPECT_EQ(wait.received->SenderIndex(), 2);
    EXPECT_FALSE(wait.dropped);
    ASSERT_EQ(wait.putBack.size(), 1u);  // the drop goes back to the screens afterwards
    EXPECT_EQ(wait.putBack[0].Type(), MSG_PLAYER_DROPPED);
  }
  {
    PlayerMessageWait wait(MSG_TACTICS_PHASE_END, 2);
    net_.session.QueueDropped(102);
    EXPECT_TRUE(wait.Step());
    EXPECT_TRUE(wait.dropped);
    EXPECT_EQ(wait.received, nullptr);
  }
}

TEST_F(NetWaitTest, TheCreatureIsAVisualChoice) {
  SeedRandom(77);
  const int expected = RandomInRange(0, 1000);
  SeedRandom(77);
  for (int i = 0; i < 500; ++i) {
    const int c = PickWaitCreature(false);
    EXPECT_TRUE(c >= 0 && c < 112 && c != 54 && c != 55) << c;
  }
  EXPECT_EQ(RandomInRange(0, 1000), expected);
}

}  // namespace
