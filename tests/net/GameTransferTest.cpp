// The saved-game transfer between machines in one process, each with its own session over a
// wire that hands every block to the addressed machines' queues (and may lose or damage one):
// the block split at 996 bytes, a lost block fetched again, a transfer to all that ends when the
// remaining receivers confirmed, a delta rebuilt against the base copy and the whole game
// fetched once when the bases differ, a damaged game refused, the silences on both ends, and
// messages from the wrong machine ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/CDPlaySession.h"
#include "net/DeltaEncoder.h"
#include "net/GameTransfer.h"
#include "net/NetMessages.h"
#include "world/Game.h"
#include "TempDir.h"
#include "engine/core/Settings.h"
#include "platform/Paths.h"

namespace {

// Delivers each block to the machines it is addressed to. `tamper` sees every block first: it
// may change it, or answer true to lose it.
class Wire : public Transport {
 public:
  SendResult Send(uint32_t, uint32_t to, bool, std::span<const uint8_t> block) override {
    NetMsg msg;
    msg.block.assign(block.begin(), block.end());
    if (tamper && tamper(msg)) return SEND_OK;
    for (auto& [id, session] : peers)
      if (to == DPID_ALLPLAYERS ? id != self : id == to) session->QueueReceived(msg.block);
    return SEND_OK;
  }
  void DestroyPlayer(uint32_t id) override { destroyed.push_back(id); }

  uint32_t self = 0;
  std::map<uint32_t, CDPlaySession*> peers;
  std::function<bool(NetMsg&)> tamper;
  std::vector<uint32_t> destroyed;
};

struct Machine {
  Machine(int index, uint32_t id) : index(index), id(id) { wire.self = id; }
  int index;
  uint32_t id;
  Wire wire;
  CDPlaySession session{wire};
};

// A plain block's index, or -1 for other messages.
int BlockIndex(const NetMsg& msg) {
  if (msg.Type() != MSG_GAME_TRANSMIT_BLOCK || msg.IsCompressed()) return -1;
  return msg.Field(NET_MSG_HEADER_SIZE);
}

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

class GameTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = world_.get();
    networkGameFlag = true;
    for (Machine* m : {&a_, &b_, &c_}) {
      Player& p = world_->players[static_cast<size_t>(m->index)];
      p.networkId = static_cast<int32_t>(m->id);
      p.isHuman = 1;
      for (Machine* other : {&a_, &b_, &c_}) m->wire.peers[other->id] = &other->session;
    }
    savedHooks_ = transferHooks;
    transferHooks.askGoOn = [this](int line) {
      asked_.push_back(line);
      return answer_;
    };
    transferHooks.tell = [](int) {};
    transferHooks.status = [](int) {};
    As(a_);
  }
  void TearDown() override {
    transferHooks = savedHooks_;
    networkGameFlag = false;
    sendGameToAllPending = false;
    localNetworkId = 0;
    localPlayerIndex = 0;
    game = nullptr;
  }

  // The machine whose code runs next: it stamps its messages with its own player and id.
  void As(const Machine& m) {
    localNetworkId = m.id;
    localPlayerIndex = m.index;
  }

  // A sends `file` (a delta of `whole` when that is given) to `target` at time 0.
  GameSender& Send(int target, std::vector<uint8_t> file, std::vector<uint8_t> whole = {}) {
    As(a_);
    sender_.emplace(a_.session, target, std::move(file), std::move(whole), GameTransmitStartMsg{}, events_, true);
    EXPECT_TRUE(sender_->Begin(now_));
    return *sender_;
  }

  // A receiving machine takes the announcement off its queue and starts its receiver.
  GameReceiver& Receive(Machine& m, std::vector<uint8_t> base = {}) {
    As(m);
    NetMsgPtr announcement = m.session.GetNextMsg();
    EXPECT_NE(announcement, nullptr);
    GameTransmitStartMsg start;
    EXPECT_TRUE(announcement && DecodeNetMsg(*announcement, start));
    receivers_[m.id] = std::make_unique<GameReceiver>(m.session, start, announcement->SenderIndex(),
                                                      static_cast<uint32_t>(announcement->SenderId()), std::move(base),
                                                      now_);
    return *receivers_[m.id];
  }

  // Each machine in turn handles what waits for it, until nothing does.
  void Run() {
    for (bool any = true; any;) {
      any = false;
      for (auto& [id, receiver] : receivers_) {
        Machine& m = id == b_.id ? b_ : c_;
        if (mute_.count(id)) continue;
        As(m);
        while (NetMsgPtr msg = m.session.GetNextMsg()) {
          receiver->OnMessage(*msg, now_);
          any = true;
        }
      }
      As(a_);
      while (NetMsgPtr msg = a_.session.GetNextMsg()) {
        if (sender_) sender_->OnMessage(*msg, now_);
        any = true;
      }
    }
  }

  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  Machine a_{0, 100}, b_{1, 200}, c_{2, 300};
  std::optional<GameSender> sender_;
  std::map<uint32_t, std::unique_ptr<GameReceiver>> receivers_;
  std::set<uint32_t> mute_;  // machines that stopped answering
  GameTransmitEndMsg events_{2, 31, 1, 44};
  uint32_t now_ = 0;
  TransferHooks savedHooks_;
  std::vector<int> asked_;
  bool answer_ = true;
};

TEST_F(GameTransferTest, AFileTravelsInBlocksOf996BytesAndIsConfirmed) {
  for (size_t size : {size_t{0}, size_t{996}, size_t{997}, size_t{2500}}) {
    SCOPED_TRACE(size);
    std::vector<int> blocks;
    a_.wire.tamper = [&](NetMsg& msg) {
      if (msg.Type() == MSG_GAME_TRANSMIT_BLOCK) blocks.push_back(static_cast<int>(msg.block.size()) - 28);
      return false;
    };
    const std::vector<uint8_t> file = Bytes(size, 3);
    Send(1, file);
    GameReceiver& receiver = Receive(b_);
    Run();
    EXPECT_EQ(receiver.GetState(), GameReceiver::DONE);
    EXPECT_EQ(receiver.Game(), file);
    EXPECT_EQ(receiver.Events().weekEventArgument, 44);
    EXPECT_EQ(sender_->GetState(), GameSender::DONE);
    std::vector<int> expected;
    for (size_t left = size; left > 0; left -= std::min<size_t>(left, 996)) expected.push_back(int(std::min<size_t>(left, 996)));
    EXPECT_EQ(blocks, expected);
    receivers_.clear();
  }
}

TEST_F(GameTransferTest, ALostBlockIsAskedForAfterTheEndAndTheConfirmationFollowsIt) {
  bool lost = false;
  int requests = 0;
  a_.wire.tamper = [&](NetMsg& msg) {
    if (BlockIndex(msg) == 1 && !lost) return lost = true;
    return false;
  };
  b_.wire.tamper = [&](NetMsg& msg) {
    requests += msg.Type() == MSG_GAME_TRANSMIT_RESEND;
    return false;
  };
  const std::vector<uint8_t> file = Bytes(3000, 9);
  Send(1, file);
  GameReceiver& receiver = Receive(b_);
  Run();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(receiver.GetState(), GameReceiver::DONE);
  EXPECT_EQ(receiver.Game(), file);
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);
}

TEST_F(GameTransferTest, ATransferToAllEndsWhenTheRemainingReceiversConfirmed) {
  Send(NET_ALL_PLAYERS, Bytes(1500, 1));
  EXPECT_EQ(sender_->Pending(), (std::set<int>{1, 2}));
  Receive(b_);
  Receive(c_);
  mute_.insert(c_.id);
  Run();
  EXPECT_EQ(sender_->GetState(), GameSender::SERVING) << "C has not confirmed";
  EXPECT_EQ(sender_->Pending(), std::set<int>{2});
  a_.session.QueueDropped(c_.id);
  Run();
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);
  EXPECT_FALSE(sendGameToAllPending);
}

TEST_F(GameTransferTest, TheReceiverOfAOnePlayerTransferDroppingInterruptsIt) {
  Send(1, Bytes(100, 1));
  a_.session.QueueDropped(b_.id);
  Run();
  EXPECT_EQ(sender_->GetState(), GameSender::FAILED);
  EXPECT_TRUE(sendGameToAllPending) << "the next hand-over goes to everyone";
}

TEST_F(GameTransferTest, ADeltaIsRebuiltAgainstTheBaseAndADifferentBaseFetchesTheWholeGame) {
  const std::vector<uint8_t> base = Bytes(5000, 5);
  std::vector<uint8_t> game = base;
  for (size_t i = 1000; i < 1100; ++i) game[i] ^= 0x5A;
  const std::vector<uint8_t> delta = DeltaEncoder(base.data(), base.size(), game.data(), game.size()).Encode();
  ASSERT_LT(delta.size(), 996u);

  Send(1, delta, game);
  GameReceiver& same = Receive(b_, base);
  Run();
  EXPECT_EQ(same.GetState(), GameReceiver::DONE);
  EXPECT_EQ(same.Game(), game);

  std::vector<uint8_t> otherBase = base;
  otherBase[10] ^= 1;
  int wholeAsked = 0;
  b_.wire.tamper = [&](NetMsg& msg) {
    GameTransmitResendMsg ask;
    wholeAsked += DecodeNetMsg(msg, ask) && ask.value == RESEND_WHOLE_GAME;
    return false;
  };
  receivers_.clear();
  Send(1, delta, game);
  GameReceiver& differs = Receive(b_, otherBase);
  Run();
  EXPECT_EQ(wholeAsked, 1);
  EXPECT_EQ(differs.GetState(), GameReceiver::DONE);
  EXPECT_EQ(differs.Game(), game);
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);
}

TEST_F(GameTransferTest, AGameDamagedOnTheWayIsRefused) {
  a_.wire.tamper = [](NetMsg& msg) {
    if (BlockIndex(msg) == 0) msg.block.back() ^= 0xFF;
    return false;
  };
  Send(1, Bytes(1200, 2));
  GameReceiver& receiver = Receive(b_);
  ::testing::internal::CaptureStderr();
  Run();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(receiver.GetState(), GameReceiver::FAILED);
  EXPECT_EQ(receiver.FailureText(), 329);
  EXPECT_TRUE(receiver.Game().empty());
  EXPECT_EQ(sender_->GetState(), GameSender::SERVING) << "no confirmation";
}

// The sender: the first silence sends the end message again, every further one asks (82);
// Cancel removes the silent receiver from the game.
TEST_F(GameTransferTest, SilentReceiversAreAskedAboutFromTheSecondSilenceAndCancelRemovesThem) {
  Send(1, Bytes(10, 1));
  int ends = 0, removals = 0;
  a_.wire.tamper = [&](NetMsg& msg) {
    ends += msg.Type() == MSG_GAME_TRANSMIT_END;
    removals += msg.Type() == MSG_REMOVE_PLAYER;
    return false;
  };
  sender_->OnIdle(30000);
  EXPECT_EQ(ends, 0) << "not yet silent";
  sender_->OnIdle(30001);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(asked_.empty());
  sender_->OnIdle(60002);
  EXPECT_EQ(asked_, std::vector<int>{82});
  EXPECT_EQ(ends, 2) << "OK: the end message again";
  answer_ = false;
  sender_->OnIdle(90003);
  EXPECT_EQ(sender_->GetState(), GameSender::FAILED);
  EXPECT_EQ(a_.wire.destroyed, std::vector<uint32_t>{b_.id});
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(world_->players[1].networkId, 0);
  EXPECT_FALSE(world_->players[1].IsHuman());
  EXPECT_TRUE(sendGameToAllPending);
}

// The receiver: after 30 s of silence it asks again for what it misses; when it misses
// nothing (only the end message was lost) it confirms at once.
TEST_F(GameTransferTest, ASilentSenderIsAskedForTheMissingBlocksOrConfirmedWhenNoneIsMissing) {
  a_.wire.tamper = [](NetMsg& msg) { return BlockIndex(msg) == 2 || msg.Type() == MSG_GAME_TRANSMIT_END; };
  const std::vector<uint8_t> file = Bytes(2500, 4);
  Send(1, file);
  a_.wire.tamper = nullptr;
  GameReceiver& receiver = Receive(b_);
  Run();
  EXPECT_FALSE(receiver.Silent(30000));
  ASSERT_TRUE(receiver.Silent(30001));
  now_ = 30001;
  As(b_);
  receiver.AskAgain(now_);
  EXPECT_EQ(receiver.MissingCount(), 1u);
  Run();
  EXPECT_EQ(receiver.GetState(), GameReceiver::DONE);
  EXPECT_EQ(receiver.Game(), file);
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);

  receivers_.clear();
  a_.wire.tamper = [](NetMsg& msg) { return msg.Type() == MSG_GAME_TRANSMIT_END; };
  Send(1, file);
  a_.wire.tamper = nullptr;
  GameReceiver& endLost = Receive(b_);
  Run();
  As(b_);
  endLost.AskAgain(now_ + 30001);
  Run();
  EXPECT_EQ(endLost.GetState(), GameReceiver::DONE);
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);
}

// Blocks and ends only from the sender, blocks only inside the announced size; confirmations
// and resend requests only from a receiver, for blocks the file has; the sender leaving ends
// the reception.
TEST_F(GameTransferTest, MessagesFromTheWrongMachineOrOutsideTheFileAreIgnored) {
  a_.wire.tamper = [](NetMsg& msg) { return msg.Type() == MSG_GAME_TRANSMIT_END; };
  Send(1, Bytes(1000, 6));
  a_.wire.tamper = nullptr;
  GameReceiver& receiver = Receive(b_);
  ::testing::internal::CaptureStderr();
  // C forges a block and the end for B; B forges nothing but asks for a block past the file.
  As(c_);
  NetMsg forged = EncodeNetMsg(GameTransmitBlockMsg{0, std::vector<uint8_t>(996, 0xEE)});
  c_.session.SendToId(forged, b_.id, false, true);
  NetMsg forgedEnd = EncodeNetMsg(GameTransmitEndMsg{});
  c_.session.SendToId(forgedEnd, a_.id, false, true);  // C is no receiver of this transfer
  As(a_);
  NetMsg outside = EncodeNetMsg(GameTransmitBlockMsg{5, std::vector<uint8_t>(10, 1)});
  a_.session.SendToId(outside, b_.id, false, true);
  As(b_);
  NetMsg past = EncodeNetMsg(GameTransmitResendMsg{7});
  b_.session.SendToId(past, a_.id, false, true);
  Run();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("not from the sender"), std::string::npos) << log;
  EXPECT_NE(log.find("not from a receiver"), std::string::npos) << log;
  EXPECT_NE(log.find("does not fit"), std::string::npos) << log;
  EXPECT_NE(log.find("not in the file"), std::string::npos) << log;
  EXPECT_EQ(sender_->GetState(), GameSender::SERVING);
  As(b_);
  receiver.AskAgain(now_);  // only the end message is missing
  Run();
  EXPECT_EQ(sender_->GetState(), GameSender::DONE);
  EXPECT_EQ(receiver.GetState(), GameReceiver::DONE);
  EXPECT_EQ(receiver.Game(), Bytes(1000, 6));

  receivers_.clear();
  a_.wire.tamper = [](NetMsg& msg) { return msg.Type() != MSG_GAME_TRANSMIT_START; };
  Send(1, Bytes(3000, 6));
  GameReceiver& left = Receive(b_);
  b_.session.QueueDropped(a_.id);
  As(b_);
  while (NetMsgPtr msg = b_.session.GetNextMsg()) left.OnMessage(*msg, now_);
  EXPECT_EQ(left.GetState(), GameReceiver::FAILED);
  EXPECT_EQ(left.FailureText(), 432);
}

// A reception quiets the adventure screen's sounds before it begins and gives the terrain music
// back when it ends, whether the game arrived or the sender left.
TEST_F(GameTransferTest, AReceptionQuietsTheSoundsAndGivesTheMusicBackHoweverItEnds) {
  TempDir dir;
  const std::string savedDir = platform::GameDirectory();
  platform::SetGameDirectory(dir.path());
  std::filesystem::create_directories(dir.path() + "/DATA");
  char savedName[sizeof settings.networkReceivedCopyName];
  std::memcpy(savedName, settings.networkReceivedCopyName, sizeof savedName);
  std::snprintf(settings.networkReceivedCopyName, sizeof settings.networkReceivedCopyName, "RMTTSTRC.BIN");
  std::vector<std::string> calls;
  transferHooks.quietSounds = [&] {
    calls.push_back("quiet");
    return 3;
  };
  transferHooks.resumeMusic = [&](int terrain) { calls.push_back("music " + std::to_string(terrain)); };
  transferHooks.pump = [] {};
  networkSession = &b_.session;

  for (bool senderLeaves : {false, true}) {
    SCOPED_TRACE(senderLeaves ? "the sender left" : "the game arrived");
    calls.clear();
    Send(1, Bytes(1500, 9));
    As(b_);
    NetMsgPtr announcement = b_.session.GetNextMsg();
    ASSERT_NE(announcement, nullptr);
    if (senderLeaves) {
      while (b_.session.GetNextMsg()) {
      }
      b_.session.QueueDropped(a_.id);
    }
    EXPECT_EQ(ReceiveSavedGame(*announcement, true), !senderLeaves);
    EXPECT_EQ(calls, (std::vector<std::string>{"quiet", "music 3"}));
    EXPECT_EQ(std::filesystem::exists(dir.path() + "/DATA/RMTTSTRC.BIN"), true);
    while (a_.session.GetNextMsg()) {
    }
  }
  networkSession = nullptr;
  std::memcpy(settings.networkReceivedCopyName, savedName, sizeof savedName);
  platform::SetGameDirectory(savedDir);
}

}  // namespace

namespace {

// Who may send this machine a game. Machine A (player 0, id 100) receives; B (player 1, 200)
// and C (player 2, 300) are the other humans; player 3 is a computer player.
TEST_F(GameTransferTest, OnlyTheHostInTheRoomAndTheMachineHoldingTheTurnInPlayMaySendAGame) {
  world_->players[3].isHuman = 0;
  world_->players[3].networkId = 0;
  const int32_t savedOwner = turnOwner;
  const int32_t savedCurrent = currentPlayerIndex;
  const struct {
    const char* what;
    bool inGame;
    uint32_t host;        // the session's host as this machine knows it
    int32_t owner;        // turnOwner
    int32_t current;      // currentPlayerIndex
    uint32_t announcer;   // the sender of the last turn start
    uint32_t sender;
    bool accepted;
  } cases[] = {
      {"the host in the room", false, 200, -1, 0, 0, 200, true},
      {"a guest in the room", false, 200, -1, 0, 0, 300, false},
      {"a guest when this machine hosts", false, 100, -1, 0, 0, 300, false},
      {"the machine whose human holds the turn", true, 100, 1, 1, 200, 200, true},
      {"another machine during that turn", true, 200, 1, 1, 200, 300, false},
      {"the host during another machine's turn", true, 300, 1, 1, 200, 300, false},
      {"a human's machine playing the computer player after its turn", true, 100, 1, 3, 200, 200, true},
      {"a guest that announced the computer player's turn", true, 100, 2, 3, 200, 200, true},
      {"a guest that did not announce it", true, 100, 2, 3, 200, 0x999, false},
      {"the machine of the player whose turn follows the drop", true, 100, 2, 2, 0, 300, true},
      {"the machine before the turn's owner, which takes over if it drops", true, 100, 2, 2, 0, 200, true},
      {"this machine's own id", true, 100, 0, 0, 100, 100, false},
      {"no sender id", true, 100, 1, 1, 200, 0, false},
  };
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    a_.session.hostId = c.host;
    turnOwner = c.owner;
    currentPlayerIndex = c.current;
    turnAnnouncerId = c.announcer;
    NetMsg start = EncodeNetMsg(GameTransmitStartMsg{});
    start.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(c.sender));
    networkSession = &a_.session;
    EXPECT_EQ(MaySendGame(start, c.inGame), c.accepted) << c.what;
    networkSession = nullptr;
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("only the host sends the game in the set-up room"), std::string::npos) << log;
  EXPECT_NE(log.find("only the machine that holds the turn sends the game"), std::string::npos) << log;
  turnOwner = savedOwner;
  currentPlayerIndex = savedCurrent;
  turnAnnouncerId = 0;
}

// An announcement of the largest size reserves nothing by itself: the buffer follows the
// blocks, and a block past the announced size is not taken.
TEST_F(GameTransferTest, AnAnnouncedSizeIsReservedOnlyAsTheBlocksArrive) {
  GameTransmitStartMsg start;
  start.fileSize = MAX_TRANSMIT_FILE_SIZE;
  As(b_);
  GameReceiver receiver(b_.session, start, a_.index, a_.id, {}, now_);
  EXPECT_LT(receiver.BufferedBytes(), 4096u);
  As(a_);
  GameTransmitBlockMsg block;
  block.index = 2;
  block.bytes.assign(TRANSMIT_BLOCK_BYTES, 7);
  NetMsg msg = EncodeNetMsg(block);
  msg.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(a_.id));
  As(b_);
  receiver.OnMessage(msg, now_);
  EXPECT_GE(receiver.BufferedBytes(), 3u * TRANSMIT_BLOCK_BYTES);
  EXPECT_LT(receiver.BufferedBytes(), 64u * TRANSMIT_BLOCK_BYTES);
  EXPECT_EQ(receiver.MissingCount(), static_cast<size_t>(GameSender::BlockCount(MAX_TRANSMIT_FILE_SIZE)) - 1);
}

}  // namespace
