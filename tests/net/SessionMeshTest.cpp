// Two or three sessions in one process on 127.0.0.1, each on a port of its own that the system
// chooses: the search by address (never telling the password), joining with the right and the
// wrong password, a closed session, the same player ids everywhere, guaranteed order, a guest
// leaving, the host leaving (the first joiner takes over, the third keeps its links), the last
// link lost, and the session's own messages from the wrong sender. Waits are on conditions
// with generous limits, never fixed sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SessionMesh.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/SessionPackets.h"
#include "platform/NetHost.h"

namespace {

class SessionMeshTest : public SessionMeshFixture {};

TEST_F(SessionMeshTest, TheSearchByAddressDescribesTheSessionButNeverItsPassword) {
  CDPlaySession& host = Host("amber-gate", DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE);
  CDPlaySession& guest = NewSession();
  guest.InitializeConnection(ConnectionRecord{"TCP/IP Connection", "127.0.0.1:" + std::to_string(host.Port())});

  PtrArray<SessionEntry> found;
  ASSERT_TRUE(guest.EnumSessions(found, 300, DPENUMSESSIONS_ALL | DPENUMSESSIONS_PASSWORDREQUIRED));
  ASSERT_EQ(found.Count(), 1u);
  const SessionEntry& e = *found.Get(0);
  EXPECT_EQ(e.name, "Meadows\xFA" "Ayla");
  EXPECT_EQ(e.flags, DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_PASSWORDREQUIRED);
  EXPECT_EQ(e.maxPlayers, 8u);
  EXPECT_EQ(e.currentPlayers, 1u);
  EXPECT_EQ(e.address.port, host.Port());

  // Without asking for sessions that need a password, none is listed.
  ASSERT_TRUE(guest.EnumSessions(found, 200, DPENUMSESSIONS_ALL));
  EXPECT_EQ(found.Count(), 0u);

  // The answer itself does not carry the password.
  std::string error;
  auto socket = platform::DatagramSocket::Open(error);
  ASSERT_TRUE(socket) << error;
  platform::NetAddress hostAddress;
  ASSERT_TRUE(platform::ResolveNetAddress("127.0.0.1:" + std::to_string(host.Port()), 1, hostAddress));
  ASSERT_TRUE(socket->SendTo(hostAddress, WriteSessionQuery(SessionQuery{TARNHOLT_APPLICATION_ID, 77})));
  platform::NetAddress from;
  std::vector<uint8_t> answer;
  ASSERT_TRUE(WaitUntil([&] { return socket->Receive(from, answer); }));
  const std::string bytes(answer.begin(), answer.end());
  EXPECT_EQ(bytes.find("amber-gate"), std::string::npos);
  SessionAnswer parsed;
  std::string why;
  EXPECT_TRUE(ReadSessionAnswer(answer, parsed, why)) << why;
  EXPECT_EQ(parsed.nonce, 77u);

  // A query for another program gets no answer.
  SessionGuid other = TARNHOLT_APPLICATION_ID;
  other[0] ^= 0xFF;
  ::testing::internal::CaptureStderr();
  socket->SendTo(hostAddress, WriteSessionQuery(SessionQuery{other, 78}));
  for (int i = 0; i < 40; ++i) CDPlay::ServiceAll(5);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(socket->Receive(from, answer));
  EXPECT_NE(log.find("another program"), std::string::npos) << log;
}

TEST_F(SessionMeshTest, AWrongPasswordIsRefusedAndTheRightOneAdmits) {
  CDPlaySession& host = Host("amber-gate");
  CDPlaySession& guest = NewSession();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Join(guest, host, "amber-gale"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(guest.lastResult, DPERR_INVALIDPASSWORD);
  EXPECT_EQ(CDPlay::GetErrorText(guest.lastResult), "Invalid password");
  EXPECT_FALSE(guest.IsHost());
  EXPECT_FALSE(guest.InSession());
  EXPECT_EQ(log.find("amber"), std::string::npos) << "the password is never logged";

  EXPECT_TRUE(Join(guest, host, "amber-gate"));
  EXPECT_FALSE(guest.IsHost());
  EXPECT_TRUE(host.IsHost());
  EXPECT_EQ(guest.HostId(), host.LocalId());
}

TEST_F(SessionMeshTest, AClosedSessionTakesNoNewcomers) {
  CDPlaySession& host = Host();
  std::unique_ptr<SessionDesc> desc = host.GetSessionDesc();
  ASSERT_TRUE(desc);
  desc->flags |= DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED;
  ASSERT_TRUE(host.SetSessionDesc(*desc));

  CDPlaySession& guest = NewSession();
  guest.InitializeConnection(ConnectionRecord{"TCP/IP Connection", "127.0.0.1:" + std::to_string(host.Port())});
  PtrArray<SessionEntry> found;
  ASSERT_TRUE(guest.EnumSessions(found, 300, DPENUMSESSIONS_AVAILABLE));
  EXPECT_EQ(found.Count(), 0u) << "a closed session is not available";
  ASSERT_TRUE(guest.EnumSessions(found, 300, DPENUMSESSIONS_ALL));
  ASSERT_EQ(found.Count(), 1u);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(guest.JoinSession(found.Get(0)->instance, ""));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(guest.lastResult, DPERR_NONEWPLAYERS);
}

TEST_F(SessionMeshTest, EveryMachineKnowsTheSameIdsAndGuaranteedMessagesKeepTheirOrder) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(b, a));
  b.CreatePlayer("Bren");
  ASSERT_TRUE(Join(c, a));
  c.CreatePlayer("Cass");

  const std::vector<uint32_t> ids = {a.LocalId(), b.LocalId(), c.LocalId()};
  EXPECT_NE(ids[0], 0u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  ASSERT_TRUE(WaitUntil([&] { return PlayerIds(a) == ids && PlayerIds(b) == ids && PlayerIds(c) == ids; }));
  PtrArray<PlayerRecord> players;
  ASSERT_TRUE(WaitUntil([&] {
    a.EnumPlayers(players);
    return players.Count() == 3 && players.Get(2)->name == "Cass";
  }));

  // C's link to B is its own (not through the host): 100 guaranteed messages arrive in order.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(SendFrom(c, EncodeNetMsg(TurnStartMsg{i % 8}), b.LocalId()));
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_TURN_START) == 100; }));
  int i = 0;
  for (const NetMsgPtr& m : Received(b)) {
    if (m->Type() != MSG_TURN_START) continue;
    EXPECT_EQ(m->Field(20), i % 8);
    EXPECT_EQ(static_cast<uint32_t>(m->SenderId()), c.LocalId());
    ++i;
  }
  // A message to everybody reaches both others once.
  ASSERT_TRUE(SendFrom(a, EncodeNetMsg(PlayerWonMsg{2}), DPID_ALLPLAYERS));
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_PLAYER_WON) == 1 && Count(c, MSG_PLAYER_WON) == 1; }));
  EXPECT_EQ(Count(a, MSG_PLAYER_WON), 0);
}

TEST_F(SessionMeshTest, AGuestLeavingIsOneDropEverywhere) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(b, a));
  ASSERT_TRUE(Join(c, a));
  const uint32_t leaving = c.LocalId();
  c.Close();
  ASSERT_TRUE(WaitUntil([&] { return Count(a, MSG_PLAYER_DROPPED) == 1 && Count(b, MSG_PLAYER_DROPPED) == 1; }));
  // Well past the peer time-out: still one each, and nobody else changed role.
  const auto start = std::chrono::steady_clock::now();
  WaitUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2500); });
  for (CDPlaySession* s : {&a, &b}) {
    EXPECT_EQ(Count(*s, MSG_PLAYER_DROPPED), 1);
    EXPECT_EQ(Count(*s, MSG_NEW_HOST), 0);
    EXPECT_EQ(Count(*s, MSG_SESSION_LOST), 0);
    for (const NetMsgPtr& m : Received(*s))
      if (m->Type() == MSG_PLAYER_DROPPED) {
        EXPECT_EQ(static_cast<uint32_t>(m->SenderId()), leaving);
        EXPECT_EQ(static_cast<uint32_t>(m->Field(20)), leaving);
        EXPECT_EQ(m->SenderIndex(), -1);
      }
  }
  EXPECT_TRUE(a.IsHost());
}

TEST_F(SessionMeshTest, TheFirstJoinerTakesOverWhenTheHostLeavesAndTheThirdKeepsItsLinks) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(b, a));
  ASSERT_TRUE(Join(c, a));
  const uint32_t oldHost = a.LocalId();
  a.Close();
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_NEW_HOST) == 1 && Count(c, MSG_PLAYER_DROPPED) == 1; }));
  EXPECT_TRUE(b.IsHost());
  EXPECT_FALSE(c.IsHost());
  EXPECT_EQ(Count(c, MSG_NEW_HOST), 0);
  EXPECT_EQ(b.HostId(), b.LocalId());
  EXPECT_EQ(c.HostId(), b.LocalId());
  // On the new host the drop comes before the host change.
  std::vector<int32_t> order;
  for (const NetMsgPtr& m : Received(b)) order.push_back(m->Type());
  EXPECT_EQ(order, (std::vector<int32_t>{MSG_PLAYER_DROPPED, MSG_NEW_HOST}));
  EXPECT_EQ(static_cast<uint32_t>(Received(b)[0]->SenderId()), oldHost);

  ASSERT_TRUE(SendFrom(c, EncodeNetMsg(TurnStartMsg{5}), b.LocalId()));
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_TURN_START) == 1; }));
  // The new host answers the search now.
  CDPlaySession& d = NewSession();
  EXPECT_TRUE(Join(d, b));
  ASSERT_TRUE(WaitUntil([&] { return PlayerIds(c).size() == 3; }));
}

TEST_F(SessionMeshTest, AGuestLeftAloneByTheHostBecomesTheHost) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  ASSERT_TRUE(Join(b, a));
  const uint32_t oldHost = a.LocalId();
  a.Close();
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_NEW_HOST) == 1; }));
  std::vector<int32_t> order;
  for (const NetMsgPtr& m : Received(b)) order.push_back(m->Type());
  EXPECT_EQ(order, (std::vector<int32_t>{MSG_PLAYER_DROPPED, MSG_NEW_HOST}));
  EXPECT_EQ(static_cast<uint32_t>(Received(b)[0]->SenderId()), oldHost);
  EXPECT_TRUE(b.IsHost());
  EXPECT_EQ(b.HostId(), b.LocalId());
  // The session lives on: the new host answers the search and takes a new joiner.
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(c, b));
  ASSERT_TRUE(WaitUntil([&] { return PlayerIds(b).size() == 2 && PlayerIds(c).size() == 2; }));
  EXPECT_EQ(c.HostId(), b.LocalId());
  EXPECT_EQ(Count(b, MSG_SESSION_LOST), 0);
}

TEST_F(SessionMeshTest, OnlyTheHostRemovesAPlayerAndNobodySpeaksForAnother) {
  CDPlaySession& a = Host();
  CDPlaySession& b = NewSession();
  CDPlaySession& c = NewSession();
  ASSERT_TRUE(Join(b, a));
  ASSERT_TRUE(Join(c, a));

  ::testing::internal::CaptureStderr();
  // A guest's removal of another guest is refused.
  NetMsg forged = EncodeNetMsg(RemovePlayerMsg{static_cast<int32_t>(c.LocalId())});
  forged.SetField(NET_MSG_SENDER_INDEX, 1);
  ASSERT_TRUE(SendFrom(b, forged, DPID_ALLPLAYERS));
  // A block that names the host as its sender but comes from a guest is refused.
  NetMsg claimed = EncodeNetMsg(TurnStartMsg{1});
  claimed.SetField(NET_MSG_SENDER_INDEX, 1);
  claimed.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(a.LocalId()));
  ASSERT_EQ(b.Send(b.LocalId(), c.LocalId(), true, claimed.block), Transport::SEND_OK);
  // The host's removal of C reaches B as one drop.
  NetMsg removal = EncodeNetMsg(RemovePlayerMsg{static_cast<int32_t>(c.LocalId())});
  ASSERT_TRUE(SendFrom(a, removal, b.LocalId()));
  ASSERT_TRUE(WaitUntil([&] { return Count(b, MSG_PLAYER_DROPPED) == 1; }));
  ASSERT_TRUE(SendFrom(b, EncodeNetMsg(TurnStartMsg{2}), c.LocalId()));
  ASSERT_TRUE(WaitUntil([&] { return Count(c, MSG_TURN_START) == 1; }));
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(Count(a, MSG_PLAYER_DROPPED), 0);
  EXPECT_EQ(Count(c, MSG_PLAYER_DROPPED), 0);
  EXPECT_FALSE(c.Removed());
  EXPECT_EQ(Received(c).size(), 1u) << "the block that claimed the host's id is not queued";
  EXPECT_EQ(Received(c)[0]->Field(20), 2);
  EXPECT_NE(log.find("only the host may remove a player"), std::string::npos) << log;
  EXPECT_NE(log.find("as its sender"), std::string::npos) << log;
  EXPECT_EQ(PlayerIds(b).size(), 3u) << "the removal leaves the link alone";
}

// Session packets that break their limits are refused whole.
TEST(SessionPacketsTest, PacketsOutsideTheirLimitsAreRefused) {
  WelcomePacket w;
  w.desc.name = "Meadows";
  w.yourId = 5;
  w.hostId = 9;
  w.members.push_back(SessionMember{9, 0, "Ayla", 0, 1});
  const std::vector<uint8_t> good = WriteWelcome(w);
  std::span<const uint8_t> body;
  ASSERT_EQ(ReadSessionPacketKind(good, body), SessionPacket::WELCOME);
  WelcomePacket read;
  std::string why;
  ASSERT_TRUE(ReadWelcome(body, read, why)) << why;
  EXPECT_EQ(read.members[0].name, "Ayla");

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"cut short", [](std::vector<uint8_t>& p) { p.resize(p.size() - 3); }},
      {"a byte too many", [](std::vector<uint8_t>& p) { p.push_back(0); }},
      {"nine members", [&](std::vector<uint8_t>& p) {
         WelcomePacket many = w;
         many.members.assign(9, SessionMember{9, 0, "Ayla", 0, 1});
         p = WriteWelcome(many);
       }},
      {"eleven of eight players", [&](std::vector<uint8_t>& p) {
         WelcomePacket over = w;
         over.desc.currentPlayers = 11;
         p = WriteWelcome(over);
       }},
      {"a 21-character name", [&](std::vector<uint8_t>& p) {
         // The writer cuts names; the length byte is set by hand past the limit.
         const size_t at = p.size() - 6 - 4 - 1;  // the member's name length, before its 4 characters
         p[at] = 21;
         p.insert(p.begin() + static_cast<long>(at) + 1, 17, 'x');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> p = good;
    c.damage(p);
    std::span<const uint8_t> b;
    ASSERT_EQ(ReadSessionPacketKind(p, b), SessionPacket::WELCOME);
    EXPECT_FALSE(ReadWelcome(b, read, why));
  }
  std::vector<uint8_t> otherVersion = good;
  otherVersion[4] = 2;
  EXPECT_FALSE(ReadSessionPacketKind(otherVersion, body).has_value());
  EXPECT_FALSE(ReadSessionPacketKind(std::vector<uint8_t>{'T', 'H'}, body).has_value());
}

}  // namespace
