// Sending under the session, over a loopback transport and the test's clock: where a message
// goes and how it is stamped, when its body is compressed (and that the receiver gets it back
// whole), and the retries: 200 ms apart, the box of general text 82 after six failures, OK for
// six more, Cancel or silence to leave the program; a player gone becomes one local
// PlayerDroppedMsg, a refused call a logged failure.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LoopbackTransport.h"
#include "engine/ToolkitFixture.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/SessionLink.h"
#include "engine/ui/MessageBox.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "world/Game.h"

namespace {

// Sets up the globals that sending reads: the player table, the local player's index and the
// session link. Player 2 gets network id 7, which differs from the index so that a mix-up of the
// two would show.
class NetSessionTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    sessionLink = &NetworkSessionLink();  // boxes in a network game time out
    game = players.get();
    players->players[2].networkId = 7;
    localPlayerIndex = 3;
  }
  // Undoes SetUp in reverse, with the base class last. The game pointer must be cleared here
  // because the object it borrows dies with the fixture.
  void TearDown() override {
    game = nullptr;
    localPlayerIndex = 0;
    sessionLink = nullptr;
    ToolkitTest::TearDown();
  }
  std::unique_ptr<Game> players = std::make_unique<Game>();
};

TEST_F(NetSessionTest, MessagesGoToThePlayersNetworkIdStampedWithTheSender) {
  NetMsg msg = EncodeNetMsg(TurnStartMsg{1});
  // The third argument allows compression and the fourth asks for guaranteed delivery. Without a
  // network game the call fails before the stamp, so the sender index stays -1.
  EXPECT_FALSE(SendNetMsg(msg, 2, false, true)) << "no network game";
  EXPECT_FALSE(SendNetMsgToId(msg, 7, false, true));
  EXPECT_EQ(msg.SenderIndex(), -1);

  LoopbackSession net;
  // Player 2 is sent to id 7, and 127 stands for all players and goes to id 0. Player 4 has no
  // network id: nothing is sent, yet the call succeeds. Indexes 8 and -1 are outside the table and
  // fail.
  struct Case {
    int player;
    bool result;
    int deliveredTo;  // -1: nothing delivered
  } cases[] = {{2, true, 7}, {127, true, 0}, {4, true, -1}, {8, false, -1}, {-1, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    net.transport.delivered.clear();
    // Encoded afresh because the previous send left its stamp in the block.
    msg = EncodeNetMsg(TurnStartMsg{1});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SendNetMsg(msg, c.player, false, true), c.result);
    ::testing::internal::GetCapturedStderr();
    if (c.deliveredTo < 0) {
      EXPECT_TRUE(net.transport.delivered.empty());
      continue;
    }
    ASSERT_EQ(net.transport.delivered.size(), 1u);
    EXPECT_EQ(net.transport.delivered[0].to, static_cast<uint32_t>(c.deliveredTo));
    EXPECT_EQ(net.transport.delivered[0].from, LoopbackSession::LOCAL_ID);
    EXPECT_TRUE(net.transport.delivered[0].guaranteed);
    EXPECT_EQ(msg.SenderIndex(), 3);  // the caller's block is stamped
    EXPECT_EQ(msg.SenderId(), static_cast<int32_t>(LoopbackSession::LOCAL_ID));
    EXPECT_EQ(net.transport.Last().block, msg.block);
  }
  // Sends straight to a network id without looking it up among the players: none was given 12.
  ASSERT_TRUE(SendNetMsgToId(msg, 12, false, false));
  EXPECT_EQ(net.transport.delivered.back().to, 12u);
  EXPECT_FALSE(net.transport.delivered.back().guaranteed);
}

// A body goes compressed only when that makes the block smaller; the receiver inflates it back.
TEST_F(NetSessionTest, ABodyIsCompressedOnlyWhenItShrinks) {
  LoopbackSession here;
  LoopbackSession there;  // its session receives what this one sends
  // Sending and receiving work on the session this global names. With two sessions alive it has to
  // be pointed at the sender explicitly.
  networkSession = &here.session;
  here.transport.peer = &there.session;
  // The fixed seed gives the same noise in each run, so whether it shrinks does not depend on
  // chance.
  std::mt19937 random(46);
  std::vector<uint8_t> noise(1920);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> table(1920);
  // Makes 16 records of 120 bytes, each with 24 letters followed by 96 zeros, which compresses
  // well.
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i % 120 < 24 ? 'a' + i % 7 : 0);
  struct Case {
    const char* what;
    int type;
    std::vector<uint8_t> body;
    bool compressed;
  } cases[] = {
      {"header only", MSG_KEEP_ALIVE, {}, false},
      {"incompressible", MSG_PLAYER_TABLE, noise, false},
      {"player table", MSG_PLAYER_TABLE, table, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetMsg msg;
    msg.InitHeader(c.type, NET_MSG_HEADER_SIZE + static_cast<int32_t>(c.body.size()));
    std::copy(c.body.begin(), c.body.end(), msg.block.begin() + NET_MSG_HEADER_SIZE);
    ASSERT_TRUE(SendNetMsg(msg, NET_ALL_PLAYERS, true, true));
    const NetMsg wire = here.transport.Last();
    if (c.compressed) {
      EXPECT_EQ(wire.UncompressedSize(), 1940);
      // The plain block is 1940 bytes, so the sent one must be below 485.
      EXPECT_LT(wire.Size(), 1940 / 4);
      EXPECT_EQ(wire.Size(), static_cast<int32_t>(wire.block.size()));
    } else {
      EXPECT_EQ(wire.UncompressedSize(), 0);
      // When compression does not pay, the block goes out unchanged, with 0 as the mark of a plain
      // body.
      EXPECT_EQ(wire.block, msg.block);
    }
    // Switches to the receiver for one read and back at once, so that the next round sends from
    // the right side again.
    networkSession = &there.session;
    NetMsgPtr got = ReceiveNetMsg();
    networkSession = &here.session;
    ASSERT_TRUE(got);
    EXPECT_EQ(got->block.size(), msg.block.size());
    // An inflated block keeps its uncompressed size in the header, so the header may differ from
    // the original. That is why the bodies are compared and not the blocks.
    EXPECT_TRUE(got->UncompressedSize() == 0 || got->UncompressedSize() == got->Size());
    EXPECT_TRUE(std::equal(got->Body().begin(), got->Body().end(), msg.Body().begin(), msg.Body().end()));
  }
}

TEST_F(NetSessionTest, FiveFailuresThenSuccessTakeASecondWithoutABox) {
  LoopbackSession net;
  // The transport uses up one result per attempt and succeeds when the list is empty.
  net.transport.results.assign(5, Transport::SEND_FAILED);
  NetMsg msg = EncodeNetMsg(PlayerWonMsg{3});
  // A marker value: a box would replace it with its own answer.
  wm.resultId = 12345;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(SendNetMsg(msg, NET_ALL_PLAYERS, false, true));
  ::testing::internal::GetCapturedStderr();
  const std::vector<uint32_t>& times = net.transport.attemptTimes;
  ASSERT_EQ(times.size(), 6u);
  // Six attempts have five gaps of 200 ms, one second in all.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 200u) << i;
  EXPECT_EQ(net.transport.delivered.size(), 1u);
  EXPECT_EQ(wm.resultId, 12345) << "no box was shown";
}

TEST_F(NetSessionTest, SixFailuresAskThePlayerAndOkTriesSixMore) {
  LoopbackSession net;
  // Six failures end the first series and five more fall in the second, so the twelfth attempt is
  // the one that succeeds.
  net.transport.results.assign(11, Transport::SEND_FAILED);
  // The input is scheduled beforehand because SendNetMsg does not return while the box is open.
  Play("wait 1500\nkey Return");  // the box opens after the first series, a second on
  NetMsg msg = EncodeNetMsg(PlayerWonMsg{3});
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(SendNetMsg(msg, NET_ALL_PLAYERS, false, true));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(net.transport.attemptTimes.size(), 12u);
  EXPECT_EQ(wm.resultId, MESSAGE_BOX_YES);
  EXPECT_EQ(net.transport.delivered.size(), 1u);
}

TEST_F(NetSessionTest, CancelOrNoAnswerLeavesTheProgram) {
  // The box opens after the first series, a second after the send began.
  const struct {
    // Escape comes at 1.5 s, which whole-second division prints as 1. Without an answer the box
    // times out 15 s after opening, which gives 16. The "$" demands that nothing follows, so a
    // send that returned and printed "went on" would fail the test.
    const char* answer;
    const char* leaves;
  } cases[] = {{"wait 1500\nkey Escape", "leaving after 1 s\n$"}, {"wait 30000", "leaving after 16 s\n$"}};
  // Static so that the exit step can read it without a capture.
  static uint32_t start = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The block runs in a child process, so leaving the program there does not end the test run.
    EXPECT_EXIT(
        {
          LoopbackSession net;
          net.transport.results.assign(6, Transport::SEND_FAILED);
          ClearExitSteps();
          AddExitStep([] { std::fprintf(stderr, "leaving after %u s\n", (platform::TimeGetTime() - start) / 1000); });
          Play(c.answer);
          NetMsg msg = EncodeNetMsg(PlayerWonMsg{3});
          start = platform::TimeGetTime();
          SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
          std::fprintf(stderr, "went on\n");
        },
        ::testing::ExitedWithCode(0), c.leaves);
  }
}

TEST_F(NetSessionTest, APlayerGoneIsDroppedOnceAndTheSendCountsAsDone) {
  LoopbackSession net;
  net.transport.results = {Transport::SEND_PLAYER_GONE};
  NetMsg msg = EncodeNetMsg(PlayerWonMsg{3});
  EXPECT_TRUE(SendNetMsg(msg, 2, false, true));
  EXPECT_EQ(net.transport.attemptTimes.size(), 1u);
  // The failed send removes the player by network id, 7, not by index 2.
  EXPECT_EQ(net.transport.destroyed, std::vector<uint32_t>{7});
  ASSERT_EQ(net.session.QueuedCount(), 1u);
  NetMsgPtr dropped = ReceiveNetMsg();
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->block.size(), 24u);
  EXPECT_EQ(dropped->Type(), MSG_PLAYER_DROPPED);
  EXPECT_EQ(dropped->SenderIndex(), -1);
  EXPECT_EQ(dropped->SenderId(), 7);
  // The id is carried twice, in the header as sender and in the body. Sender index -1 marks the
  // message as made on this machine.
  EXPECT_EQ(dropped->Field(NET_MSG_HEADER_SIZE), 7);
  EXPECT_EQ(net.session.QueuedCount(), 0u);
}

TEST_F(NetSessionTest, ACallTheNetworkRefusesIsLoggedAndFails) {
  LoopbackSession net;
  net.transport.results = {Transport::SEND_BAD_ARGUMENT};
  NetMsg msg = EncodeNetMsg(PlayerWonMsg{3});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SendNetMsg(msg, 2, false, true));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("bad argument"), std::string::npos) << log;
  // Repeating a refused call would not help, so there is one attempt; the player is not treated as
  // gone either, and no drop message is queued.
  EXPECT_EQ(net.transport.attemptTimes.size(), 1u);
  EXPECT_EQ(net.session.QueuedCount(), 0u);
}

}  // namespace
