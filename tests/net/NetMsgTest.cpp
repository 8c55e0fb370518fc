// Network messages without a window: the catalogue's view of the protocol, the bytes of every
// message type the network layer codes itself, and the incoming queue's two gates: blocks that
// are short, long, forged, oversized, inflate bombs or carry out-of-range fields are refused
// (logged once per sender and type) and leave the queue as it was; good blocks, plain or
// compressed, come out as they were sent.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LoopbackTransport.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Hero.h"

namespace {

// Reads hex digits in pairs, high digit first, so "d2 04" gives the bytes D2 and 04. Spaces may
// stand anywhere; any other character that is no hex digit makes std::stoi throw. A last digit
// without a partner is dropped without notice, so an expected text needs an even number of digits.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    value = value * 16 + static_cast<unsigned>(std::stoi(std::string(1, c), nullptr, 16));
    if (++digits == 2) {
      bytes.push_back(static_cast<uint8_t>(value));
      value = 0;
      digits = 0;
    }
  }
  return bytes;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The header a codec writes: sender index -1, id 0, the type, the size, plain.
std::string Header(int type, int size) {
  char text[64];
  // Numbers travel low byte first: type 1016 is 0x3F8 and becomes f8030000, size 24 becomes
  // 18000000. The two upper bytes are written as zero, which holds for values up to 65535.
  std::snprintf(text, sizeof text, "ffffffff 00000000 %02x%02x0000 %02x%02x0000 00000000", type & 0xFF, type >> 8,
                size & 0xFF, size >> 8);
  return text;
}

// Two hero records as they travel in a meeting: ids a and b.
std::vector<uint8_t> HeroPair(int a, int b) {
  BinaryWriter w;
  for (int id : {a, b}) {
    Hero hero;
    hero.id = id;
    // A record takes 1122 bytes on the wire, so the pair makes the 2244-byte body of a 2264-byte
    // meeting. The refusal cases pass ids such as -1 and 128 through here as well.
    hero.WriteWire(w);
  }
  return w.Take();
}

// Builds a block around body bytes that no codec has seen, for types without a codec here and for
// bodies a codec would not write. The size field is taken from the body, so it matches the bytes
// until a test changes it. InitHeader has to run first, because the copy writes into the room it
// makes in the block.
NetMsg Raw(int type, const std::vector<uint8_t>& body) {
  NetMsg msg;
  msg.InitHeader(type, NET_MSG_HEADER_SIZE + static_cast<int32_t>(body.size()));
  std::copy(body.begin(), body.end(), msg.block.begin() + NET_MSG_HEADER_SIZE);
  return msg;
}

TEST(NetMsgCatalogue, TheTableFollowsTheProtocol) {
  // Starting at 999 makes 1000 the lowest number the table may begin with. The strict comparison
  // below also rules out a number listed twice.
  int32_t previous = 999;
  std::vector<int32_t> localOnly, internal, unguaranteed;
  for (const NetMsgTypeInfo& info : NetMsgTypes()) {
    EXPECT_GT(info.type, previous) << "in number order";
    previous = info.type;
    // Compares addresses, not contents: the lookup must hand back the table's own entry. The loop
    // variable therefore has to stay a reference.
    EXPECT_EQ(FindNetMsgType(info.type), &info);
    EXPECT_GE(info.minSize, NET_MSG_HEADER_SIZE) << info.name;
    EXPECT_LE(info.minSize, info.maxSize) << info.name;
    EXPECT_LE(info.maxSize, NET_MSG_SIZE_CAP) << info.name;
    if (info.LocalOnly()) localOnly.push_back(info.type);
    if (info.sessionInternal) internal.push_back(info.type);
    // Local-only types are left out of this list since peers may not send them, so how they would
    // be delivered does not matter.
    if (!info.guaranteed && !info.LocalOnly()) unguaranteed.push_back(info.type);
  }
  EXPECT_EQ(previous, 1079);
  // Gaps inside the numbering, and the neighbours just outside both ends, must give null rather
  // than the nearest entry.
  for (int32_t unused : {1007, 1010, 1033, 1034, 1049, 1063, 1067, 1068, 1069, 1077, 999, 1080})
    EXPECT_EQ(FindNetMsgType(unused), nullptr) << unused;
  EXPECT_EQ(localOnly, (std::vector<int32_t>{1014, 1015, 1076}));
  EXPECT_EQ(internal, (std::vector<int32_t>{1072, 1073, 1079}));
  EXPECT_EQ(unguaranteed, (std::vector<int32_t>{1004, 1030, 1047, 1071, 1072, 1073}));
  // Sizes count the 20-byte header. Type 1019, for example, is 60 here and has 40 body bytes in
  // the byte test below.
  const struct {
    int32_t type, size;
  } sizes[] = {{1005, 2768}, {1011, 60}, {1019, 60}, {1020, 36}, {1023, 1364}, {1026, 456},
               {1039, 1940}, {1050, 28},   {1060, 32}, {1064, 2264}, {1074, 32}};
  for (auto [type, size] : sizes) EXPECT_EQ(FindNetMsgType(type)->minSize, size) << type;
}

// Each coded type against its bytes on the wire; reading the bytes back writes them again.
TEST(NetMessages, EachTypeHasItsExactBytes) {
  VictoryCondition victory;
  victory.type = 6;
  victory.townX = 10;
  victory.townY = 12;
  victory.townLevel = 0;
  victory.achieved = 1;
  victory.winner = 2;
  LossCondition loss;
  loss.type = 2;
  loss.dayLimit = 30;
  loss.achieved = 1;
  loss.loser = 3;
  struct Case {
    const char* what;
    NetMsg msg;
    std::string bytes;
    std::function<bool(const NetMsg&)> rewrites;  // decodes and encodes again
  };
  // Builds the round trip for one message type. The argument only names the type to decode into;
  // its values are overwritten by the decoder. The lambda keeps its own copy and is mutable
  // because decoding writes to it. Whole blocks are compared, which works because these messages
  // still have the unstamped header that encoding writes again.
  auto same = [](auto decoded) {
    return [decoded](const NetMsg& msg) mutable { return DecodeNetMsg(msg, decoded) && EncodeNetMsg(decoded).block == msg.block; };
  };
  // Expected bytes are written by hand so that a mistake shared by encoder and decoder still
  // shows. The long chat is the case where encoding shortens its input: of 150 characters 127 are
  // kept, the NUL makes 128, and with the header the size is 148.
  const Case cases[] = {
      {"transmit start", EncodeNetMsg(GameTransmitStartMsg{1234, 0xA1B2C3D4u, 1, 1, 0}),
       Header(1000, 36) + "d2040000 d4c3b2a1 01000000 01 00 0000", same(GameTransmitStartMsg{})},
      {"transmit block", EncodeNetMsg(GameTransmitBlockMsg{2, {1, 2, 3}}), Header(1001, 31) + "02000000 03000000 010203",
       same(GameTransmitBlockMsg{})},
      {"transmit resend", EncodeNetMsg(GameTransmitResendMsg{5}), Header(1002, 24) + "05000000",
       same(GameTransmitResendMsg{})},
      {"transmit end", EncodeNetMsg(GameTransmitEndMsg{1, -2, 3, 4}),
       Header(1003, 36) + "01000000 feffffff 03000000 04000000", same(GameTransmitEndMsg{})},
      {"chat", EncodeNetMsg(ChatMsg{"hi"}), Header(1004, 23) + "686900", same(ChatMsg{})},
      {"empty chat", EncodeNetMsg(ChatMsg{""}), Header(1004, 21) + "00", same(ChatMsg{})},
      {"chat of 150", EncodeNetMsg(ChatMsg{std::string(150, 'a')}), Header(1004, 148) + Repeat("61", 127) + "00",
       same(ChatMsg{})},
      {"quick combat", EncodeNetMsg(QuickCombatSettingMsg{1}), Header(1009, 24) + "01000000", same(QuickCombatSettingMsg{})},
      {"player ready", EncodeNetMsg(PlayerReadyMsg{}), Header(1012, 20), same(PlayerReadyMsg{})},
      {"all ready", EncodeNetMsg(AllPlayersReadyMsg{}), Header(1013, 20), same(AllPlayersReadyMsg{})},
      {"dropped", EncodeNetMsg(PlayerDroppedMsg{0x11223344}), Header(1014, 24) + "44332211", same(PlayerDroppedMsg{})},
      {"new host", EncodeNetMsg(NewHostMsg{}), Header(1015, 20), same(NewHostMsg{})},
      {"turn start", EncodeNetMsg(TurnStartMsg{3}), Header(1016, 24) + "03000000", same(TurnStartMsg{})},
      {"drop update", EncodeNetMsg(PlayerDropUpdateMsg{-1}), Header(1017, 24) + "ffffffff", same(PlayerDropUpdateMsg{})},
      {"eliminated", EncodeNetMsg(PlayerEliminatedMsg{6}), Header(1018, 24) + "06000000", same(PlayerEliminatedMsg{})},
      {"victory", EncodeNetMsg(VictoryConditionMetMsg{2, victory}),
       Header(1019, 60) + "02000000 06 00 00 00 00 000000 00000000 00000000 00000000 0a0c00 00 00 ffffff ff ffffff 01 02 0000",
       same(VictoryConditionMetMsg{})},
      {"loss", EncodeNetMsg(LossConditionMetMsg{loss}),
       Header(1020, 36) + "03000000 02 ffffff ffffff ff 1e00 01 03", same(LossConditionMetMsg{})},
      {"keep-alive", EncodeNetMsg(KeepAliveMsg{}), Header(1071, 20), same(KeepAliveMsg{})},
      {"ping", EncodeNetMsg(PingMsg{0x01020304}), Header(1072, 24) + "04030201", same(PingMsg{})},
      {"ping reply", EncodeNetMsg(PingReplyMsg{0x01020304}), Header(1073, 24) + "04030201", same(PingReplyMsg{})},
      {"session lost", EncodeNetMsg(SessionLostMsg{}), Header(1076, 20), same(SessionLostMsg{})},
      {"won", EncodeNetMsg(PlayerWonMsg{7}), Header(1078, 24) + "07000000", same(PlayerWonMsg{})},
      {"remove player", EncodeNetMsg(RemovePlayerMsg{42}), Header(1079, 24) + "2a000000", same(RemovePlayerMsg{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.msg.block, Hex(c.bytes));
    // The size field and the real length are separate values; the queue refuses a block whose
    // field claims more than arrived.
    EXPECT_EQ(c.msg.Size(), static_cast<int32_t>(c.msg.block.size()));
    EXPECT_TRUE(c.rewrites(c.msg));
    std::string why;
    // This checks the body alone, so local events such as 1014 pass here although the queue
    // refuses them from a peer.
    EXPECT_TRUE(CheckWireBody(c.msg, why)) << why;
  }
  // A decoder reads its own type only.
  TurnStartMsg turn;
  EXPECT_FALSE(DecodeNetMsg(EncodeNetMsg(PlayerWonMsg{3}), turn));
}

// A peer's blocks arriving at this machine's queue.
class IncomingTest : public ::testing::Test {
 protected:
  // A block as player 1 of network id 55 sends it.
  static std::vector<uint8_t> FromPeer(NetMsg msg, int senderIndex = 1) {
    // The message is taken by value, so stamping leaves the caller's copy alone. The stamp is
    // needed because codecs write sender index -1, which the queue refuses from a peer.
    msg.SetField(NET_MSG_SENDER_INDEX, senderIndex);
    msg.SetField(NET_MSG_SENDER_ID, 55);
    return msg.block;
  }
  // The refusal lines logged while `run` runs.
  static std::vector<std::string> Logged(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    run();
    std::vector<std::string> lines;
    std::string text = ::testing::internal::GetCapturedStderr();
    // Cuts from the word "refused" to the end of its line, so what the logger puts in front does
    // not matter. Moving on by one character keeps the search from finding the same word again.
    for (size_t at = 0; (at = text.find("refused", at)) != std::string::npos; ++at) lines.push_back(text.substr(at, text.find('\n', at) - at));
    return lines;
  }
  LoopbackSession net;
};

TEST_F(IncomingTest, GoodBlocksComeOutAsTheyWereSent) {
  // Values sit at the edges of what is accepted: turn of player 7, hero 127, eight skills,
  // resource 6, amount 0. The skills body also names hero -1, which is accepted there although a
  // meeting refuses it. The step body is filler and must come out unchanged.
  const NetMsg sent[] = {EncodeNetMsg(TurnStartMsg{7}),   EncodeNetMsg(ChatMsg{"hello"}),
                         Raw(MSG_HERO_MEETING, HeroPair(5, 127)), Raw(MSG_HERO_SKILLS, Hex("ffffffff" + std::string(64, '0') + "08000000")),
                         Raw(MSG_RESOURCES_SENT, Hex("07000000 06000000 00000000")), Raw(MSG_HERO_STEP, std::vector<uint8_t>(8, 0xEE))};
  // Everything is queued before anything is read, so the loop below also proves that blocks come
  // out in the order they arrived.
  for (const NetMsg& msg : sent) ASSERT_TRUE(net.session.QueueReceived(FromPeer(msg))) << msg.Type();
  // The same meeting compressed on the way.
  NetMsgPtr packed = net.session.Compress(Raw(MSG_HERO_MEETING, HeroPair(5, 127)));
  ASSERT_TRUE(packed);
  // Compress gives a new block whose header is stamped here like that of a plain one. It is queued
  // last and so is read last.
  ASSERT_TRUE(net.session.QueueReceived(FromPeer(*packed)));
  for (const NetMsg& msg : sent) {
    NetMsgPtr got = ReceiveNetMsg();
    ASSERT_TRUE(got) << msg.Type();
    EXPECT_EQ(got->block, FromPeer(msg));
  }
  NetMsgPtr inflated = ReceiveNetMsg();
  ASSERT_TRUE(inflated);
  EXPECT_EQ(inflated->Size(), 2264);
  // After inflating, the uncompressed size stays in the header and equals the size, 20 + 2244 =
  // 2264. A block that came plain has 0 there, so code reading the field must accept both forms.
  EXPECT_EQ(inflated->UncompressedSize(), 2264);
  EXPECT_EQ(inflated->Body().size(), 2244u);
  EXPECT_EQ(std::vector<uint8_t>(inflated->Body().begin(), inflated->Body().end()), HeroPair(5, 127));
  EXPECT_EQ(ReceiveNetMsg(), nullptr);
  // Outside a network game nothing is handed out.
  ASSERT_TRUE(net.session.QueueReceived(FromPeer(EncodeNetMsg(TurnStartMsg{1}))));
  networkGameFlag = false;
  EXPECT_EQ(ReceiveNetMsg(), nullptr);
  // The message is held back, not thrown away: it still counts as queued.
  EXPECT_EQ(net.session.QueuedCount(), 1u);
}

TEST_F(IncomingTest, BadBlocksAreRefusedAndChangeNothing) {
  // Changes one 32-bit header or body field in a copy and leaves the rest as it was. The size
  // field and the real length can thus be made to disagree.
  auto withField = [](NetMsg msg, size_t offset, int32_t value) {
    msg.SetField(offset, value);
    return msg;
  };
  // Makes a compressed block that is correct except for what the caller claims. The size field is
  // set to the real compressed length, so the length check passes and the inflating step is what
  // gets tested. The claimed size includes the header: 100 zero bytes inflate to a block of 120,
  // not the 2264 claimed.
  auto packedAs = [](int type, const std::vector<uint8_t>& body, int32_t claimed) {
    NetMsg msg = Raw(type, {});
    std::vector<uint8_t> packed;
    ZlibCompressBounded(body, 6, body.size() + 64, packed);
    msg.block.insert(msg.block.end(), packed.begin(), packed.end());
    msg.SetField(NET_MSG_SIZE, static_cast<int32_t>(msg.block.size()));
    msg.SetField(NET_MSG_UNCOMPRESSED_SIZE, claimed);
    return msg;
  };
  // A valid body for hero 3 with two skills, so the one byte changed by skillsWith is the sole
  // reason for a refusal. The id is at offset 0, the skill levels start at 4 and the count is at
  // 36.
  std::vector<uint8_t> skills = Hex("03000000" + std::string(64, '0') + "02000000");
  auto skillsWith = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = skills;
    b[at] = value;
    return Raw(MSG_HERO_SKILLS, b);
  };
  NetMsg chat = EncodeNetMsg(ChatMsg{"hello"});
  NetMsg unterminated = chat;
  // Overwrites the closing NUL and keeps the length, so the size checks have nothing to object to.
  unterminated.block.back() = 'x';
  NetMsg innerNul = chat;
  // Offset 22 is the third character, the first "l" of "hello". The text still ends in its NUL, so
  // a check of the last byte alone would let it through.
  innerNul.block[22] = 0;
  VictoryCondition badVictory;
  badVictory.type = 11;
  // Starts with header faults, then inflating, then field ranges. Where a limit is tested the
  // value is usually the first one beyond it, such as player 8, hero 128, resource 7 or nine
  // skills. The compressed turn start claims 60, which is what it really inflates to, and is
  // refused because that type is 24 bytes.
  const struct {
    const char* what;
    std::vector<uint8_t> block;
  } cases[] = {
      {"shorter than a header", std::vector<uint8_t>(12, 0)},
      {"size beyond the bytes received", [&] { auto b = FromPeer(EncodeNetMsg(TurnStartMsg{1})); b.pop_back(); return b; }()},
      {"size below a header", FromPeer(withField(EncodeNetMsg(TurnStartMsg{1}), NET_MSG_SIZE, 16))},
      {"negative size", FromPeer(withField(EncodeNetMsg(TurnStartMsg{1}), NET_MSG_SIZE, -4))},
      {"unknown type", FromPeer(withField(EncodeNetMsg(TurnStartMsg{1}), NET_MSG_TYPE, 1007))},
      {"forged local event", FromPeer(EncodeNetMsg(PlayerDroppedMsg{55}))},
      {"forged session loss", FromPeer(EncodeNetMsg(SessionLostMsg{}))},
      {"sender index 8", FromPeer(EncodeNetMsg(TurnStartMsg{1}), 8)},
      {"sender index -1", FromPeer(EncodeNetMsg(TurnStartMsg{1}), -1)},
      {"fixed size plus 4", FromPeer(Raw(MSG_TURN_START, {1, 0, 0, 0, 0, 0, 0, 0}))},
      {"chat beyond 127", FromPeer(Raw(MSG_CHAT, std::vector<uint8_t>(160, 'a')))},
      {"uncompressed size over the cap", FromPeer(withField(EncodeNetMsg(ChatMsg{"hi"}), NET_MSG_UNCOMPRESSED_SIZE, 70000))},
      {"uncompressed size below a header", FromPeer(withField(EncodeNetMsg(ChatMsg{"hi"}), NET_MSG_UNCOMPRESSED_SIZE, 10))},
      {"inflate bomb", FromPeer(packedAs(MSG_HERO_MEETING, std::vector<uint8_t>(60000, 0), 2264))},
      {"inflates short", FromPeer(packedAs(MSG_HERO_MEETING, std::vector<uint8_t>(100, 0), 2264))},
      {"not zlib", FromPeer(withField(Raw(MSG_HERO_MEETING, std::vector<uint8_t>(40, 0x5A)), NET_MSG_UNCOMPRESSED_SIZE, 2264))},
      {"compressed beyond the type's size", FromPeer(packedAs(MSG_TURN_START, std::vector<uint8_t>(40, 0), 60))},
      {"turn of player 8", FromPeer(EncodeNetMsg(TurnStartMsg{8}))},
      {"player -1 eliminated", FromPeer(EncodeNetMsg(PlayerEliminatedMsg{-1}))},
      {"won by player 9", FromPeer(EncodeNetMsg(PlayerWonMsg{9}))},
      {"victory for player 8", FromPeer(EncodeNetMsg(VictoryConditionMetMsg{8, VictoryCondition{}}))},
      {"victory condition type 11", FromPeer(EncodeNetMsg(VictoryConditionMetMsg{1, badVictory}))},
      {"chat without its NUL", FromPeer(unterminated)},
      {"chat with a NUL inside", FromPeer(innerNul)},
      {"block of 997 bytes", FromPeer(Raw(MSG_GAME_TRANSMIT_BLOCK, Hex("00000000 e5030000")))},
      {"block longer than its message", FromPeer(Raw(MSG_GAME_TRANSMIT_BLOCK, Hex("00000000 05000000 0102")))},
      {"block index -1", FromPeer(Raw(MSG_GAME_TRANSMIT_BLOCK, Hex("ffffffff 00000000")))},
      {"negative file size", FromPeer(EncodeNetMsg(GameTransmitStartMsg{-1, 0, 0, 0, 0}))},
      {"skills of hero 128", FromPeer(withField(skillsWith(0, 0), NET_MSG_HEADER_SIZE, 128))},
      {"skill level 4", FromPeer(skillsWith(4 + 27, 4))},
      {"nine skills", FromPeer(skillsWith(36, 9))},
      {"meeting of hero 128", FromPeer(Raw(MSG_HERO_MEETING, HeroPair(3, 128)))},
      {"meeting of no hero", FromPeer(Raw(MSG_HERO_MEETING, HeroPair(-1, 3)))},
      {"resource 7", FromPeer(Raw(MSG_RESOURCES_SENT, Hex("01000000 07000000 05000000")))},
      {"negative amount", FromPeer(Raw(MSG_RESOURCES_SENT, Hex("01000000 06000000 ffffffff")))},
      {"gift from player 8", FromPeer(Raw(MSG_RESOURCES_SENT, Hex("08000000 06000000 05000000")))},
  };
  // Used here just to keep the expected refusal lines out of the test output; the returned lines
  // are dropped.
  Logged([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // The result is ignored on purpose: some blocks are refused on arrival and others when they
      // are read, and either will do.
      net.session.QueueReceived(c.block);
      EXPECT_EQ(ReceiveNetMsg(), nullptr);
      // A block refused while being read must also leave the queue, or it would stand in front of
      // the good messages behind it.
      EXPECT_EQ(net.session.QueuedCount(), 0u);
    }
  });
  // The queue still works after all that.
  ASSERT_TRUE(net.session.QueueReceived(FromPeer(EncodeNetMsg(TurnStartMsg{2}))));
  EXPECT_NE(ReceiveNetMsg(), nullptr);
}

TEST_F(IncomingTest, ARefusalIsLoggedOncePerSenderAndType) {
  // Player 9 is out of range, so this block is refused whenever it is sent.
  const std::vector<uint8_t> badTurn = FromPeer(EncodeNetMsg(TurnStartMsg{9}));
  NetMsg other = EncodeNetMsg(TurnStartMsg{9});
  other.SetField(NET_MSG_SENDER_INDEX, 2);
  other.SetField(NET_MSG_SENDER_ID, 66);
  const std::vector<std::string> lines = Logged([&] {
    for (int i = 0; i < 3; ++i) {
      net.session.QueueReceived(badTurn);
      // Reading belongs to the attempt, since a refusal may come only at this second gate.
      ReceiveNetMsg();
    }
    net.session.QueueReceived(FromPeer(EncodeNetMsg(PlayerWonMsg{9})));
    ReceiveNetMsg();
    net.session.QueueReceived(other.block);
    ReceiveNetMsg();
  });
  // Five bad blocks give three lines: the three equal ones share a line, while a new type from 55
  // and the same type from 66 get their own. The lines name the sender by network id, not by
  // player index.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("1016 from 55"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("1078 from 55"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("1016 from 66"), std::string::npos) << lines[2];
}

TEST_F(IncomingTest, HostOnlyTypesAreRefusedFromOthersOnceTheHostIsKnown) {
  NetMsg table = Raw(MSG_PLAYER_TABLE, std::vector<uint8_t>(1920, 0));
  EXPECT_TRUE(net.session.QueueReceived(FromPeer(table)));  // no host known yet
  // From here the sender id is compared with a known host. The peer of FromPeer has id 55, so the
  // same table that was accepted above is now refused on arrival.
  net.session.hostId = 77;
  Logged([&] { EXPECT_FALSE(net.session.QueueReceived(FromPeer(table))); });
  table.SetField(NET_MSG_SENDER_INDEX, 0);
  table.SetField(NET_MSG_SENDER_ID, 77);
  EXPECT_TRUE(net.session.QueueReceived(table.block));
  EXPECT_TRUE(net.session.QueueReceived(FromPeer(EncodeNetMsg(TurnStartMsg{1}))));  // anyone may send this
  // Only the host says who hosts next: a guest's word would make the host step down.
  NetMsg newHost = Raw(MSG_SETUP_NEW_HOST, std::vector<uint8_t>(4, 0));
  Logged([&] { EXPECT_FALSE(net.session.QueueReceived(FromPeer(newHost))); });
  newHost.SetField(NET_MSG_SENDER_INDEX, 0);
  newHost.SetField(NET_MSG_SENDER_ID, 77);
  EXPECT_TRUE(net.session.QueueReceived(newHost.block));
}

// A ping answer is shown only for a ping this machine sent, with the time since it went; a
// forged answer (a stamp never sent, or one from the future) shows nothing.
TEST_F(IncomingTest, OnlyAnswersToThisMachinesPingsAreShown) {
  auto world = std::make_unique<Game>();
  // The global only borrows the object; world owns it and must outlive its use.
  game = world.get();
  // The replies below carry sender index 1, and that index picks the name shown in the chat line.
  std::snprintf(world->players[1].name, sizeof world->players[1].name, "Bren");
  chatLog.Allocate(ChatLog::CAPACITY);
  // Read once, so that the noted ping and the three answers are measured from the same moment.
  const uint32_t now = platform::TimeGetTime();
  // Records the stamp as sent without sending a ping. Without this record the first answer would
  // be treated like a stamp never sent.
  NotePingSent(now - 40);
  const struct {
    const char* what;
    uint32_t stamp;
    bool shown;
  } answers[] = {
      {"an answer to this machine's ping", now - 40, true},
      {"a stamp never sent", now - 33924820u, false},
      {"a stamp from the future", now + 50000, false},
  };
  for (const auto& a : answers) {
    chatLog.Clear();
    NetMsg reply = EncodeNetMsg(PingReplyMsg{static_cast<int32_t>(a.stamp)});
    reply.SetField(NET_MSG_SENDER_INDEX, 1);
    reply.SetField(NET_MSG_SENDER_ID, 55);
    // True means the message was dealt with, not that it was shown: the two answers that show
    // nothing return true as well.
    Logged([&] { EXPECT_TRUE(net.session.HandleInternalMsg(reply)); });
    ASSERT_EQ(chatLog.Count(), a.shown ? 1 : 0) << a.what;
    if (a.shown) {
      EXPECT_EQ(chatLog.LineText(0).find("Bren: "), 0u) << chatLog.LineText(0);
      // The name holds no dash, so a dash in the line could only come from a negative time.
      EXPECT_EQ(chatLog.LineText(0).find('-'), std::string::npos) << chatLog.LineText(0);
    }
  }
  int32_t elapsed = -1;
  // The same stamp was already answered in the loop and is still accepted, so an answer does not
  // use it up. The time is now - (now - 40) = 40; starting from -1 shows that the function really
  // wrote it.
  EXPECT_TRUE(PingAnswerTime(now - 40, now, elapsed));
  EXPECT_EQ(elapsed, 40);
  chatLog.Clear();
  // Cleared before world is destroyed at the end of the scope, so that later tests do not find a
  // dangling pointer.
  game = nullptr;
}

}  // namespace
