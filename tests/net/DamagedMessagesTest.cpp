// Damaged and forged network messages against real sessions on 127.0.0.1: a host A and two
// guests B and C. For each message type of the catalogue, C receives from the sender the type
// allows (A for the host's types, B for the rest) and from one it does not (B for the host's
// types; B naming A as its sender for the rest), copies cut short, grown past the type's size,
// and seeded damaged copies (counts, indexes and sizes overwritten, bytes flipped, cut or
// inserted). What passes the session is handed on as the game hands it on: an announced game
// to the check of who may send one, a transfer's blocks to a receiver, the session's own
// messages to the session. Nothing may crash or show a forged ping answer; the sender the type
// allows gets through, every other one is refused. The tallies are printed per type.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DamagedCopies.h"
#include "SessionMesh.h"
#include "net/ChatLog.h"
#include "net/GameTransfer.h"
#include "net/NetMsgCatalogue.h"

namespace {

using namespace damaged;

// The tallies' printer of the damaged-input tests.
struct Tallied : DamagedCopiesTest {
  using DamagedCopiesTest::TearDownTestSuite;
};

class DamagedMessagesTest : public SessionMeshFixture {
 protected:
  static void TearDownTestSuite() { Tallied::TearDownTestSuite(); }

  // A marker that ends each batch: C has seen everything before it once the marker is out.
  static NetMsg Marker(uint32_t senderId) {
    NetMsg m = EncodeNetMsg(ChatMsg{"end of the batch"});
    m.SetField(NET_MSG_SENDER_INDEX, 1);
    m.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(senderId));
    return m;
  }
};

TEST_F(DamagedMessagesTest, EveryTypeFromAllowedAndForgedSendersCutGrownAndDamaged) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(b, a));
  ASSERT_TRUE(Join(c, a));
  chatLog.Allocate(ChatLog::CAPACITY);
  chatLog.Clear();
  Damager damager(static_cast<uint32_t>(Option("damaged-seed", "TARNHOLT_DAMAGED_SEED", DEFAULT_SEED)));
  const int damagedCopies = std::max(4, Copies() / 4);

  ::testing::internal::CaptureStderr();
  for (const NetMsgTypeInfo& info : NetMsgTypes()) {
    SCOPED_TRACE(info.name);
    const bool hostType = info.senders == NetSenders::HOST;
    CDPlaySession& allowed = hostType ? a : b;
    // The type at its largest size, body zeros: every field 0, every count 0.
    NetMsg good;
    good.InitHeader(info.type, info.maxSize);
    good.SetField(NET_MSG_SENDER_INDEX, hostType ? 0 : 1);
    good.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(allowed.LocalId()));

    struct Copy {
      std::vector<uint8_t> block;
      CDPlaySession* from;
      int expect;  // 1 passes the session, 0 refused, -1 either
    };
    std::vector<Copy> copies;
    std::string why;
    const bool bodyOk = CheckWireBody(good, why);
    copies.push_back({good.block, &allowed, info.LocalOnly() ? 0 : (bodyOk ? 1 : -1)});
    NetMsg forged = good;
    if (hostType) {
      forged.SetField(NET_MSG_SENDER_INDEX, 1);
      forged.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(b.LocalId()));
      copies.push_back({forged.block, &b, 0});
    } else {
      forged.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(a.LocalId()));  // B speaking for A
      copies.push_back({forged.block, &b, 0});
    }
    if (info.minSize > NET_MSG_HEADER_SIZE) {
      NetMsg cut = good;
      cut.block.resize(static_cast<size_t>(info.minSize - 1));
      cut.SetField(NET_MSG_SIZE, info.minSize - 1);
      copies.push_back({cut.block, &allowed, 0});
    }
    NetMsg grown = good;
    grown.block.resize(static_cast<size_t>(info.maxSize + 1), 0);
    grown.SetField(NET_MSG_SIZE, info.maxSize + 1);
    copies.push_back({grown.block, &allowed, 0});
    for (int i = 0; i < damagedCopies; ++i) {
      NetMsg bad = good;
      Bytes body(bad.block.begin() + NET_MSG_HEADER_SIZE, bad.block.end());
      if (i % 3 == 2) {
        bad.block = damager.DamageBytes(bad.block, i);  // the header too
      } else {
        body = damager.DamageBytes(body, i);
        bad.block.resize(NET_MSG_HEADER_SIZE);
        bad.block.insert(bad.block.end(), body.begin(), body.end());
        if (i % 3 == 1) bad.SetField(NET_MSG_SIZE, static_cast<int32_t>(bad.block.size()));
      }
      if (bad.block.empty()) bad.block.push_back(0);
      copies.push_back({bad.block, &allowed, -1});
    }

    // Sent as they are, unstamped, then the markers.
    Received(c).clear();
    for (const Copy& copy : copies)
      ASSERT_EQ(copy.from->Send(copy.from->LocalId(), c.LocalId(), true, copy.block), Transport::SEND_OK);
    // Each sender's marker follows its copies on its own link.
    for (CDPlaySession* sender : {&a, &b})
      ASSERT_EQ(sender->Send(sender->LocalId(), c.LocalId(), true, Marker(sender->LocalId()).block), Transport::SEND_OK);
    std::vector<NetMsgPtr>& out = Received(c);
    auto markerSeen = [&](const CDPlaySession& sender) {
      return std::any_of(out.begin(), out.end(),
                         [&](const NetMsgPtr& m) { return m->block == Marker(sender.LocalId()).block; });
    };
    ASSERT_TRUE(WaitUntil([&] { return markerSeen(a) && markerSeen(b); }));

    // Each copy is refused, or comes out as it went in; then the game's own checks follow.
    Tally& tally = Tallies()[std::string("net ") + std::to_string(info.type) + " " + info.name];
    for (const Copy& copy : copies) {
      ++tally.read;
      const bool through = std::any_of(out.begin(), out.end(), [&](const NetMsgPtr& m) {
        if (m->block == Marker(a.LocalId()).block || m->block == Marker(b.LocalId()).block) return false;
        return m->block.size() <= copy.block.size() &&
               std::equal(m->block.begin(), m->block.end(), copy.block.begin());
      }) || (info.sessionInternal && copy.expect == 1);
      bool refused = !through;
      if (through && info.type == MSG_GAME_TRANSMIT_START) {
        NetMsg announcement;
        announcement.block = copy.block;
        // In the set-up room the host alone sends the game; in play the turn's machine.
        networkSession = &c;
        localNetworkId = c.LocalId();
        refused = !MaySendGame(announcement, false);
        networkSession = nullptr;
        localNetworkId = 0;
      }
      if (!refused && through && copy.expect == 0) ADD_FAILURE() << "a refused copy came through";
      if (copy.expect == 1 && !info.sessionInternal && !through) ADD_FAILURE() << "the allowed sender was refused";
      tally.refused += refused;
    }
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  // No forged ping answer reached the chat: this machine sent no ping.
  for (int i = 0; i < chatLog.Count(); ++i) EXPECT_EQ(chatLog.LineText(i).find("-"), std::string::npos) << chatLog.LineText(i);
  EXPECT_EQ(chatLog.Count(), 0);
  EXPECT_FALSE(c.Removed()) << "only the host removes a player";
  EXPECT_NE(log.find("only the host sends the game in the set-up room"), std::string::npos);
  chatLog.Clear();
}

}  // namespace
