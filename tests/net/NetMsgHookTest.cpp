// The listener chain and the periodic step over a loopback transport, and the opening and
// closing of a network game: a held message travels
// with the head role through a blocker and back, a poll with hold set reports a held message
// without touching the queue, a hook destroyed while head leaves no head behind, the local
// events of the session service (host only on the change, one drop per player), and the
// keep-alive of a long local turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackTransport.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "net/ChatLog.h"
#include "platform/Paths.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/NetMsgHook.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/GameOver.h"

namespace {

// A screen's hook: it acts on turn starts at once and holds everything else.
class RecordingHook : public NetMsgHook {
 public:
  const NetMsg* Handle(NetMsgPtr msg) override {
    handled.push_back(msg->Type());
    if (msg->Type() == MSG_TURN_START) return nullptr;
    SetHeldMsg(std::move(msg));
    return GetHeldMsg();
  }
  std::vector<int32_t> handled;
};

// Turns the session's protected system-message slots into calls a test can make.
class EventSession : public CDPlaySession {
 public:
  explicit EventSession(Transport& t) : CDPlaySession(t) {}
  void Host() { OnHost(); }
  void Dropped(uint32_t id) { OnDestroyPlayer(id, 1); }
  void Lost() { OnSessionLost(); }
};

class NetMsgHookTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClockSource(&clock); }
  void TearDown() override { platform::SetClockSource(nullptr); }
  platform::ManualClock clock{1000};
};

TEST_F(NetMsgHookTest, AHeldMessageTravelsWithTheHeadRoleThroughABlocker) {
  LoopbackSession net;
  RecordingHook screen;
  net.session.SetMessageHook(&screen);
  net.session.QueueLocal(EncodeNetMsg(PlayerWonMsg{2}));
  net.session.QueueLocal(EncodeNetMsg(TurnStartMsg{1}));

  bool got = false;
  screen.Poll(true, got);  // a dialog's poll: the win is held
  EXPECT_TRUE(got);
  ASSERT_TRUE(screen.GetHeldMsg());
  EXPECT_TRUE(ListenerHoldsMessage());
  screen.Poll(true, got);  // held and hold set: reported, the queue left alone
  EXPECT_TRUE(got);
  EXPECT_EQ(net.session.QueuedCount(), 1u);
  EXPECT_EQ(screen.handled, (std::vector<int32_t>{MSG_PLAYER_WON}));

  {
    NetMsgBlocker blocker;
    EXPECT_EQ(net.session.GetMessageHook(), &blocker);
    EXPECT_EQ(blocker.previousHook, &screen);
    EXPECT_FALSE(screen.GetHeldMsg());
    ASSERT_TRUE(blocker.GetHeldMsg());
    EXPECT_TRUE(blocker.holdFlag);
    blocker.Poll(false, got);  // polls by dialogs take nothing while a loop reads the queue
    EXPECT_FALSE(got);
    EXPECT_EQ(net.session.QueuedCount(), 1u);
  }
  EXPECT_EQ(net.session.GetMessageHook(), &screen);
  ASSERT_TRUE(screen.GetHeldMsg());
  EXPECT_EQ(screen.GetHeldMsg()->Type(), MSG_PLAYER_WON);

  screen.Poll(false, got);  // the screen acts on the held message first
  EXPECT_EQ(screen.handled.back(), MSG_PLAYER_WON);
  screen.SetHeldMsg(nullptr);
  screen.Poll(false, got);
  EXPECT_TRUE(got);
  EXPECT_EQ(screen.handled.back(), MSG_TURN_START);
  EXPECT_EQ(net.session.QueuedCount(), 0u);
}

TEST_F(NetMsgHookTest, AHookDestroyedWhileHeadLeavesNoHead) {
  LoopbackSession net;
  RecordingHook below;
  net.session.SetMessageHook(&below);
  {
    RecordingHook dialog;
    net.session.SetMessageHook(&dialog);
    EXPECT_EQ(net.session.GetMessageHook(), &dialog);
  }
  EXPECT_EQ(net.session.GetMessageHook(), nullptr);
  {
    NetMsgBlocker blocker;
    auto* inner = new RecordingHook;
    net.session.SetMessageHook(inner);
    delete inner;  // gone while head and under nobody
    EXPECT_EQ(net.session.GetMessageHook(), nullptr);
  }
  EXPECT_EQ(net.session.GetMessageHook(), nullptr);
}

TEST_F(NetMsgHookTest, TheServicesEventsBecomeLocalMessages) {
  LoopbackTransport transport;
  EventSession session(transport);
  networkGameFlag = true;
  session.Host();
  session.Host();  // already host: nothing more
  session.Dropped(42);
  session.Lost();
  std::vector<int32_t> types;
  while (NetMsgPtr m = session.GetNextMsg()) {
    types.push_back(m->Type());
    EXPECT_EQ(m->SenderIndex(), -1);
    EXPECT_EQ(m->UncompressedSize(), 0);
    if (m->Type() == MSG_PLAYER_DROPPED) {
      EXPECT_EQ(m->SenderId(), 42);
      EXPECT_EQ(m->Size(), 24);
    }
  }
  networkGameFlag = false;
  EXPECT_EQ(types, (std::vector<int32_t>{MSG_NEW_HOST, MSG_PLAYER_DROPPED, MSG_SESSION_LOST}));
  EXPECT_TRUE(session.IsHost());
}

TEST_F(NetMsgHookTest, ALongLocalTurnSendsAKeepAliveEveryTenMinutes) {
  LoopbackSession net;
  Player local;
  local.isHuman = true;
  local.isLocal = true;
  Player remote;
  remote.isHuman = true;
  currentPlayer = &local;
  gameOver = false;
  lastKeepAliveTime = 0;

  PumpNetwork();  // the first tick only arms it
  EXPECT_EQ(lastKeepAliveTime, 1000u);
  clock.Advance(CDPlaySession::KEEP_ALIVE_MS);
  PumpNetwork();  // not more than ten minutes yet
  EXPECT_TRUE(net.transport.delivered.empty());
  clock.Advance(1);
  PumpNetwork();
  ASSERT_EQ(net.transport.delivered.size(), 1u);
  const NetMsg sent = net.transport.Last();
  EXPECT_EQ(sent.Type(), MSG_KEEP_ALIVE);
  EXPECT_EQ(sent.Size(), 20);
  EXPECT_EQ(net.transport.delivered[0].to, DPID_ALLPLAYERS);
  EXPECT_FALSE(net.transport.delivered[0].guaranteed);

  currentPlayer = &remote;  // another player's turn resets it
  PumpNetwork();
  EXPECT_EQ(lastKeepAliveTime, 0u);
  currentPlayer = nullptr;
}

}  // namespace

namespace {

// Beginning a network game forgets the copies an earlier one left (they would otherwise be
// taken for this game's during a drop recovery) and keeps the base copy; leaving outside a
// network game only resets the connection kind and the chat.
TEST_F(NetMsgHookTest, BeginningANetworkGameDeletesTheEarlierGamesCopies) {
  TempDir dir;
  const std::string before = platform::GameDirectory();
  platform::SetGameDirectory(dir.path());
  std::filesystem::create_directories(dir.path() + "/DATA");
  std::snprintf(settings.networkSentCopyName, sizeof settings.networkSentCopyName, "RMTABCSC.BIN");
  for (const char* name : {"RMTABCSC.BIN", "diff.dat", "orig.dat"}) std::ofstream(dir.path() + "/DATA/" + name) << "x";

  ConnectionType = CONNECTION_TCPIP;
  chatLog.Add("%s", "hello");
  LeaveNetworkSession();  // no network game: nothing else changes
  EXPECT_EQ(ConnectionType, CONNECTION_NONE);
  EXPECT_EQ(chatLog.Count(), 0);

  EXPECT_TRUE(BeginNetworkSession(0, "A name longer than twenty"));
  EXPECT_TRUE(networkGameFlag);
  EXPECT_STREQ(localNetworkName, "A name longer than t");
  EXPECT_STREQ(settings.networkDefaultName, "A name longer than t");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/DATA/RMTABCSC.BIN"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/DATA/diff.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/DATA/orig.dat"));
  LeaveNetworkSession();
  EXPECT_FALSE(networkGameFlag);
  EXPECT_STREQ(localNetworkName, "");
  platform::SetGameDirectory(before);
}

TEST(SessionTextsTest, ResultCodesHaveTheirTexts) {
  struct Case {
    DpResult code;
    const char* text;
  } cases[] = {{DPERR_INVALIDPASSWORD, "Invalid password"},
               {DPERR_INVALIDPLAYER, "Invalid player"},
               {DPERR_NONEWPLAYERS, "No new players"},
               {DPERR_GENERIC, "Generic"},
               {DpError(2080), "Logon denied"},
               {DpError(7), "Unknown error?"},
               {DP_OK, "Unknown error?"}};
  for (const Case& c : cases) EXPECT_EQ(CDPlay::GetErrorText(c.code), c.text) << c.code;
}

}  // namespace
