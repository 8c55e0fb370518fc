// The network set-up room between machines in one process, each with its own game, list,
// table and session over a wire that hands every block to the addressed machines' queues (and
// may lose one), on a clock that moves only when told: the joining order and the pacing of the
// list, a lost file reference fetched again at the confirmation, a map whose file time differs
// travelling whole, the version check by numbers, a change of host while a guest is still
// receiving the list, an empty list, and hostile fields ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "MapWriter.h"
#include "TempDir.h"
#include "WorldTablesFixture.h"
#include "engine/core/BinaryReader.h"
#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioList.h"
#include "frontend/SetupRoom.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "net/NetWaitDialogs.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

// Delivers blocks with no network. A send puts a copy on the queue of each addressed session and
// returns, so nothing is handled until that machine reads its queue. A broadcast skips the sender.
// An id missing from the peer map reaches nobody, and the sender still gets SEND_OK.
class Wire : public Transport {
 public:
  SendResult Send(uint32_t, uint32_t to, bool, std::span<const uint8_t> block) override {
    NetMsg msg;
    msg.block.assign(block.begin(), block.end());
    // Logged before the tamper hook runs, so the log also holds the blocks that get lost: a count
    // taken from it says what was sent, not what arrived.
    log.push_back({self, to, msg.Type()});
    // The hook gets the copy by reference and may change it before delivery. When it returns true
    // the block is lost, yet the sender is told SEND_OK and cannot notice.
    if (tamper && tamper(msg, to)) return SEND_OK;
    for (auto& [id, session] : *peers)
      if (to == DPID_ALLPLAYERS ? id != self : id == to) session->QueueReceived(msg.block);
    return SEND_OK;
  }
  void DestroyPlayer(uint32_t) override {}

  struct Sent {
    uint32_t from, to;
    int32_t type;
  };
  uint32_t self = 0;
  // Shared by the wires of all machines. Send reads it without a null check, so the Machine
  // constructor sets it before anything can be sent.
  std::map<uint32_t, CDPlaySession*>* peers = nullptr;
  std::function<bool(NetMsg&, uint32_t)> tamper;
  // One log for the whole room, so its entries stand in the order of sending across all machines.
  std::vector<Sent>& log;
  explicit Wire(std::vector<Sent>& l) : log(l) {}
};

class TestSession : public CDPlaySession {
 public:
  using CDPlaySession::CDPlaySession;
  // Changes the role of the session alone; the kind of the set-up table stays as it is until the
  // room handles a message about the new host.
  void SetHost(bool host) { isHost = host; }
};

// Takes the place of the window and keeps what the room asks of it, so that messages, replayed
// presses and departures can be checked afterwards.
class RecordingRoomView : public SetupRoomView {
 public:
  // A machine that is given the host's controls needs a list to offer, so one is built here from
  // the map folder.
  void ShowHostControls() override {
    if (list) list->BuildList();
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ReplayPress(int id) override { presses.push_back(id); }
  void LeaveSession() override { ++left; }
  ScenarioList* list = nullptr;
  std::vector<std::string> messages;
  std::vector<int> presses;
  int left = 0;
};

// One player's whole set-up. Members are built in the order of their declaration, and the later
// ones take references to the earlier: session to wire, list and setup to world, room to world,
// list, setup and view. Moving a declaration can hand out a reference to something not yet built.
struct Machine {
  Machine(uint32_t id, bool host, std::vector<Wire::Sent>& log, std::map<uint32_t, CDPlaySession*>& peers)
      : id(id), wire(log), session(wire), list(world, SELECT_NEW_GAME, true, true),
        setup(world, host ? TABLE_NETWORK_HOST : TABLE_NETWORK_GUEST, false), room(world, list, setup, &view) {
    wire.self = id;
    wire.peers = &peers;
    // The map keeps a plain pointer to the session, so a Machine must stay at its address while it
    // is registered.
    peers[id] = &session;
    session.SetHost(host);
    setup.localId = static_cast<int32_t>(id);
    list.SetPlayerSetup(&setup);
    view.list = &list;
    // The version both sides have unless a test sets another; it has to be in place before a join
    // is announced or handled.
    room.productVersion = "1.0";
  }
  uint32_t id;
  Wire wire;
  TestSession session;
  Game world;
  ScenarioList list;
  PlayerSetup setup;
  RecordingRoomView view;
  SetupRoom room;
};

// Builds the bytes of a map that three colours can play, each open to a human or a computer. The
// name is the part that differs between the test's maps, so a mixed-up list entry shows.
std::vector<uint8_t> MapBytes(const std::string& name, int size) {
  datagen::MapFileDef m;
  m.version = 14;
  m.flag = 1;
  m.size = size;
  m.name = name;
  m.description = "About " + name;
  m.FillTiles(2, 20);
  for (int i = 0; i < 3; ++i) {
    m.players[i].human = 1;
    m.players[i].computer = 1;
    m.players[i].townTypes = 1;
  }
  return datagen::WriteMapFile(m);
}

class SetupRoomTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    // The folder and its maps must exist before BuildList below. All machines share this one
    // folder, so a guest finds the host's maps among its own files unless a test changes an entry
    // in memory.
    platform::SetGameDirectory(dir_.path());
    platform::MakeDirectories(dir_.path() + "/MAPS");
    // Seven maps are more than one pass of the pump sends: five go in the first pass and two are
    // left for the next.
    for (int i = 0; i < 7; ++i) {
      const std::string file = "room" + std::to_string(i) + ".y7m";
      const auto bytes = MapBytes("Map " + std::to_string(i), 36);
      ASSERT_TRUE(platform::WriteFileAtomically(dir_.path() + "/MAPS/" + file, bytes.data(), bytes.size()));
    }
    platform::SetClockSource(&clock_);
    // Kept because As() points the global game at one machine after another.
    previousGame_ = game;
    networkGameFlag = true;
    a_ = Add(100, true);
    // The globals must point at A while its table and list are filled.
    As(*a_);
    a_->setup.AddSetupPlayer(100, "Ayla");
    a_->list.BuildList();
    ASSERT_EQ(a_->list.fileCount, 7);
  }
  // Runs before the fixture's members are destroyed, so no global is left pointing at the clock, a
  // session or a game that is about to go.
  void TearDown() override {
    platform::SetClockSource(nullptr);
    networkSession = nullptr;
    networkGameFlag = false;
    localNetworkId = 0;
    game = previousGame_;
  }

  // Each machine is held by pointer, so the addresses in peers_ and in the tests stay valid when
  // the vector grows.
  Machine* Add(uint32_t id, bool host) {
    machines_.push_back(std::make_unique<Machine>(id, host, log_, peers_));
    return machines_.back().get();
  }
  // The room's code works on process-wide globals, and the machines share one process. Call this
  // before acting for a machine, or its code would run with another machine's session, id and
  // game.
  void As(Machine& m) {
    networkSession = &m.session;
    localNetworkId = m.id;
    localPlayerIndex = 0;
    game = &m.world;
  }
  // A guest opens its window: it waits for the list and announces itself.
  Machine* Join(uint32_t id, const std::string& name, const std::string& version = "1.0") {
    Machine* m = Add(id, false);
    As(*m);
    m->setup.AddSetupPlayer(static_cast<int32_t>(id), name);
    // The two flags go together: the list is not there yet, and its entries are awaited. Both are
    // set before the announcement, so the host's answer meets a guest that is already waiting.
    m->list.listLoaded = false;
    m->room.headersPending = true;
    // Set before AnnounceJoin, so that the host judges the joiner by this version.
    m->room.productVersion = version;
    // This leaves the announcement on the host's queue; the host does not act on it until Run() or
    // a loop in the test reads that queue.
    m->room.AnnounceJoin(name);
    return m;
  }
  // Every machine pumps and handles what waits for it, 75 ms at a time, until all is quiet.
  void Run(int rounds = 200) {
    // The limit ends an exchange that never settles: 200 rounds of 75 ms are 15 seconds on the
    // test's clock. Reaching it is no failure here; the checks after the call find what is
    // missing.
    for (int i = 0; i < rounds; ++i) {
      bool any = false;
      for (auto& m : machines_) {
        // A machine that has left neither pumps nor reads its queue.
        if (gone_.count(m->id)) continue;
        As(*m);
        m->room.PumpHeaders(clock_.Now());
        // The queue is emptied within the round. What a handler sends to a machine later in the
        // vector is handled in this same round, and what goes to an earlier one waits for the
        // next.
        while (NetMsgPtr msg = m->session.GetNextMsg()) {
          any = true;
          bool close = false;
          // An entry appears in closed_ only if a dispatch returned true, and it then holds the
          // close flag of the last such message. A missing entry therefore differs from a false
          // one.
          if (m->room.DispatchSetupMsg(std::move(msg), close)) closed_[m->id] = close;
        }
      }
      // Empty queues alone do not mean quiet: a header sender may just be waiting for its next 75
      // ms, so one that still exists keeps the loop going.
      bool senders = false;
      for (auto& m : machines_)
        for (auto& s : m->room.headerSenders) senders = senders || s;
      if (!any && !senders) return;
      clock_.Advance(HEADER_PUMP_INTERVAL_MS);
    }
  }
  // Lists what one machine sent to another in order of sending, with broadcasts counted as
  // addressed to it and lost blocks included.
  std::vector<int32_t> TypesFromTo(uint32_t from, uint32_t to) const {
    std::vector<int32_t> types;
    for (const Wire::Sent& s : log_)
      if (s.from == from && (s.to == to || s.to == DPID_ALLPLAYERS)) types.push_back(s.type);
    return types;
  }
  static void ExpectSameList(const Machine& host, const Machine& guest) {
    // The counts are compared first because the loop indexes the guest's entries by the host's
    // count. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(guest.list.fileCount, host.list.fileCount);
    for (int i = 0; i < host.list.fileCount; ++i) {
      SCOPED_TRACE(i);
      // The guest's order must be 0, 1, 2 and so on: it shows the entries as they lie, in the
      // host's sequence, with no sorting of its own.
      EXPECT_EQ(guest.list.order[static_cast<size_t>(i)], i);
      EXPECT_EQ(guest.list.entries[static_cast<size_t>(i)].FileName(), host.list.entries[static_cast<size_t>(i)].FileName());
      EXPECT_EQ(guest.list.entries[static_cast<size_t>(i)].name, host.list.entries[static_cast<size_t>(i)].name);
    }
  }

  // Members are destroyed in reverse order. The machines refer to log_ and peers_, so they are
  // declared after them and go first; the folder goes last.
  TempDir dir_;
  platform::ManualClock clock_{1000};
  Game* previousGame_ = nullptr;
  std::vector<Wire::Sent> log_;
  std::map<uint32_t, CDPlaySession*> peers_;
  std::vector<std::unique_ptr<Machine>> machines_;
  std::set<uint32_t> gone_;
  std::map<uint32_t, bool> closed_;
  Machine* a_ = nullptr;
};

TEST_F(SetupRoomTest, AGuestJoinsInTheFixedOrderAndTakesTheHostsList) {
  Machine* b = Join(200, "Bren");
  // The first pass of the pump sends five entries, the next one waits 75 ms.
  As(*a_);
  while (NetMsgPtr msg = a_->session.GetNextMsg()) {
    bool close = false;
    a_->room.DispatchSetupMsg(std::move(msg), close);
  }
  a_->room.PumpHeaders(clock_.Now());
  // One millisecond short of the interval, 74 of 75, so this second call must send nothing.
  a_->room.PumpHeaders(clock_.Now() + HEADER_PUMP_INTERVAL_MS - 1);
  int files = 0;
  for (int32_t t : TypesFromTo(100, 200)) files += t == MSG_GAME_FILE;
  EXPECT_EQ(files, HEADERS_PER_PASS);
  Run();

  std::vector<int32_t> types = TypesFromTo(100, 200);
  // The file references are taken out because their number depends on the list; the order of the
  // remaining messages is what is fixed.
  types.erase(std::remove(types.begin(), types.end(), MSG_GAME_FILE), types.end());
  const std::vector<int32_t> expected{MSG_GAME_HEADER_COUNT, MSG_PLAYER_TABLE,     MSG_CONFIRM_REQUEST,
                                      MSG_HEADERS_COMPLETE,  MSG_LIST_FILTER,      MSG_LIST_SELECT,
                                      MSG_GAME_SETUP,        MSG_SETUP_CONTROL,    MSG_PLAYER_TABLE,
                                      MSG_PLAYER_SLOT};
  EXPECT_EQ(types, expected);
  // Two messages are all the guest needs: its announcement and its confirmation. A missing entry
  // would have added a request between them.
  EXPECT_EQ(TypesFromTo(200, 100), (std::vector<int32_t>{MSG_NEW_PLAYER, MSG_HEADER_CONFIRM}));
  EXPECT_TRUE(b->list.listLoaded);
  EXPECT_FALSE(b->room.headersPending);
  ExpectSameList(*a_, *b);
  // Both tables hold both people, each with a colour of its own.
  for (Machine* m : {a_, b}) {
    ASSERT_NE(m->setup.FindSlotById(100), nullptr);
    ASSERT_NE(m->setup.FindSlotById(200), nullptr);
    EXPECT_GE(m->setup.FindSlotById(200)->colour, 0);
    EXPECT_NE(m->setup.FindSlotById(200)->colour, m->setup.FindSlotById(100)->colour);
  }
  // The host's difficulty reaches the guest as a replayed button press, whose id is 105 plus the
  // difficulty.
  EXPECT_EQ(b->view.presses, std::vector<int>{105 + a_->world.setup.difficulty});
  for (auto& s : a_->room.headerSenders) EXPECT_FALSE(s);
}

TEST_F(SetupRoomTest, ALostFileReferenceIsAskedForAgainAtTheConfirmation) {
  // The fourth file reference is lost on the way (it travels without guaranteed delivery).
  int dropped = 0;
  // The type is tested first, so the counter moves for file references alone. The values 0, 1 and
  // 2 pass, 3 is lost, and whatever follows passes again.
  a_->wire.tamper = [&](NetMsg& msg, uint32_t) { return msg.Type() == MSG_GAME_FILE && dropped++ == 3; };
  Machine* b = Join(200, "Bren");
  Run();
  const std::vector<int32_t> fromGuest = TypesFromTo(200, 100);
  // One request for the one missing entry, one full header in answer, and then a second
  // confirmation request that finds the list complete.
  EXPECT_EQ(std::count(fromGuest.begin(), fromGuest.end(), MSG_HEADER_REQUEST), 1);
  const std::vector<int32_t> toGuest = TypesFromTo(100, 200);
  EXPECT_EQ(std::count(toGuest.begin(), toGuest.end(), MSG_GAME_HEADER), 1);
  EXPECT_EQ(std::count(toGuest.begin(), toGuest.end(), MSG_CONFIRM_REQUEST), 2);
  EXPECT_TRUE(b->list.listLoaded);
  ExpectSameList(*a_, *b);
}

TEST_F(SetupRoomTest, AMapWithAnotherFileTimeTravelsWhole) {
  // This changes the host's entry in memory while the file on disk stays the same, so the guest's
  // own copy no longer matches. The changed name exists nowhere on disk and can have reached the
  // guest only from the host.
  a_->list.entries[2].fileTime += 10000000;  // one second later on the host
  a_->list.entries[2].name = "Host's own";
  Machine* b = Join(200, "Bren");
  Run();
  const std::vector<int32_t> toGuest = TypesFromTo(100, 200);
  // The guest asks at once and again at the confirmation when the answer is still on its way.
  EXPECT_GE(std::count(toGuest.begin(), toGuest.end(), MSG_GAME_HEADER), 1);
  EXPECT_EQ(b->list.entries[2].name, "Host's own");
  EXPECT_EQ(b->list.entries[2].fileTime, a_->list.entries[2].fileTime);
  ExpectSameList(*a_, *b);
}

TEST_F(SetupRoomTest, VersionsAreComparedNumberByNumber) {
  struct Case {
    const char* host;
    const char* joiner;
    bool rejected;
  };
  // Compared as text, 1.10 would come before 1.9; by numbers 10 is above 9. An older joiner is not
  // refused in every case: a host at 0.9 accepts 0.1. With equal numbers the letter decides, and
  // an empty version is refused.
  const Case cases[] = {
      {"1.9", "1.10", false}, {"1.10", "1.9", true}, {"1.0", "0.9", true}, {"1.0", "1.0", false},
      {"1.0", "1.01", false}, {"0.9", "0.1", false}, {"2.0b", "2.0A", true}, {"1.0", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " / " + c.joiner);
    EXPECT_EQ(VersionRejected(c.host, c.joiner), c.rejected);
  }
  EXPECT_GT(CompareVersions("1.10", "1.9"), 0);
  // A part that is absent counts as zero.
  EXPECT_EQ(CompareVersions("1.0", "1"), 0);
}

TEST_F(SetupRoomTest, AnOlderJoinerIsToldAndLeavesWithoutARecordOnTheHost) {
  // Set before the join is handled, because the host compares versions when the announcement
  // arrives.
  a_->room.productVersion = "1.10";
  Machine* b = Join(200, "Bren", "1.9");
  Run();
  // The refusal is the host's whole answer: no table and no part of the list goes to a joiner it
  // turns away.
  EXPECT_EQ(TypesFromTo(100, 200), std::vector<int32_t>{MSG_INCOMPATIBLE_VERSION});
  EXPECT_EQ(a_->setup.FindSlotById(200), nullptr);
  for (auto& s : a_->room.headerSenders) EXPECT_FALSE(s);
  EXPECT_EQ(b->view.left, 1);
  // Checked before the lookup, since operator[] on a map would add a false entry for a missing id.
  ASSERT_TRUE(closed_.count(200));
  EXPECT_TRUE(closed_[200]);
  ASSERT_EQ(b->view.messages.size(), 1u);
}

TEST_F(SetupRoomTest, TheRefusalTextTakesOnlyTwoPlainStringsFromThePeer) {
  // The peer's text serves as a format if it holds exactly two plain %s, filled in the order of
  // the arguments. Any other conversion or count would not fit the two strings passed, so the
  // local text is used instead.
  EXPECT_EQ(IncompatibleVersionText("yours %s, mine %s", "L %s %s", "0.9", "1.0"), "yours 0.9, mine 1.0");
  for (const char* bad : {"%s %n", "%d %s", "%s", "%s %s %s", "%%s %s", "%10s %s"})
    EXPECT_EQ(IncompatibleVersionText(bad, "L %s %s", "0.9", "1.0"), "L 0.9 1.0") << bad;
}

TEST_F(SetupRoomTest, AHostChangeMidListRestartsTheTransferFromTheNewHost) {
  Machine* b = Join(200, "Bren");
  Run();
  ASSERT_TRUE(b->list.listLoaded);
  Machine* c = Join(300, "Cai");
  // C has only part of the list when A leaves.
  As(*a_);
  while (NetMsgPtr msg = a_->session.GetNextMsg()) {
    bool close = false;
    a_->room.DispatchSetupMsg(std::move(msg), close);
  }
  // One pass gives C five of the seven entries, which leaves it in the middle of the transfer.
  a_->room.PumpHeaders(clock_.Now());
  As(*c);
  while (NetMsgPtr msg = c->session.GetNextMsg()) {
    bool close = false;
    c->room.DispatchSetupMsg(std::move(msg), close);
  }
  ASSERT_FALSE(c->list.listLoaded);
  // B reads what is waiting for it, so that it knows of C before it takes over.
  As(*b);
  while (NetMsgPtr msg = b->session.GetNextMsg()) {
    bool close = false;
    b->room.DispatchSetupMsg(std::move(msg), close);
  }
  // Both steps are needed: the first stops A from acting, and the second makes blocks sent to it
  // reach nobody.
  gone_.insert(100);
  peers_.erase(100);
  b->session.SetHost(true);
  As(*b);
  // B hears first that A is gone and then that it hosts now. C is told just of the departure and
  // must learn of the new host from B.
  b->session.QueueDropped(100);
  NetMsg newHost;
  newHost.InitHeader(MSG_NEW_HOST, NET_MSG_HEADER_SIZE);
  b->session.QueueLocal(newHost);
  As(*c);
  c->session.QueueDropped(100);
  Run();
  // The session flag was set by hand above, but the table's kind changes only through B's handling
  // of the message.
  EXPECT_EQ(b->setup.kind, TABLE_NETWORK_HOST);
  EXPECT_TRUE(c->list.listLoaded);
  EXPECT_FALSE(c->room.headersPending);
  EXPECT_EQ(c->setup.FindSlotById(100), nullptr);
  ExpectSameList(*b, *c);
  const std::vector<int32_t> fromB = TypesFromTo(200, 300);
  EXPECT_NE(std::find(fromB.begin(), fromB.end(), MSG_SETUP_NEW_HOST), fromB.end());
  EXPECT_NE(std::find(fromB.begin(), fromB.end(), MSG_HEADERS_COMPLETE), fromB.end());
}

// A guest cannot speak for the host: its game announcement and its word that it hosts now are
// refused at the other guest, whose room goes on as it was; a ping answer nobody asked for
// shows nothing.
TEST_F(SetupRoomTest, AGuestCannotSendTheGameOrNameItselfHost) {
  Machine* b = Join(200, "Bren");
  Run();
  Machine* c = Join(300, "Cara");
  Run();
  ASSERT_TRUE(c->list.listLoaded);
  c->session.hostId = 100;  // C knows the host, as a session over the network does
  // The chat log is global, so it is allocated here, compared by its line count and cleared again
  // before the test ends.
  chatLog.Allocate(ChatLog::CAPACITY);
  const int chatLines = chatLog.Count();
  As(*b);
  NetMsg announcement = EncodeNetMsg(GameTransmitStartMsg{0, 0, 0, 0, 1});
  ASSERT_TRUE(b->session.SendToId(announcement, 300, false, true));
  NetMsg newHost;
  newHost.InitHeader(MSG_SETUP_NEW_HOST, 24);
  // The field after the header names the new host, and B puts its own id there.
  newHost.SetField(NET_MSG_HEADER_SIZE, 200);
  ASSERT_TRUE(b->session.SendToId(newHost, 300, false, true));
  NetMsg reply;
  reply.InitHeader(MSG_SETUP_PING_REPLY, 24);
  reply.SetField(NET_MSG_HEADER_SIZE, -33924820);
  ASSERT_TRUE(b->session.SendToId(reply, 300, false, true));
  Run();
  EXPECT_EQ(c->view.left, 0) << "the room is not left";
  EXPECT_TRUE(c->view.messages.empty());
  // No message handled at C made its room return true.
  EXPECT_FALSE(closed_.count(300)) << "the window is not closed";
  EXPECT_TRUE(c->list.listLoaded) << "the list is not dropped";
  EXPECT_FALSE(c->room.headersPending);
  EXPECT_EQ(chatLog.Count(), chatLines) << "no forged ping answer is shown";
  chatLog.Clear();
  EXPECT_EQ(c->setup.kind, TABLE_NETWORK_GUEST);
}

TEST_F(SetupRoomTest, AnEmptyListIsConfirmedAtOnce) {
  // The entries and their count are separate fields and have to be emptied together.
  a_->list.entries.clear();
  a_->list.fileCount = 0;
  Machine* b = Join(200, "Bren");
  Run();
  EXPECT_TRUE(b->list.listLoaded);
  // The guest's count is 1 here, not the host's 0, so ExpectSameList cannot serve in this test.
  EXPECT_EQ(b->list.fileCount, 1);
}

TEST_F(SetupRoomTest, FieldsOutOfRangeAndForeignPressesChangeNothing) {
  Machine* b = Join(200, "Bren");
  Run();
  As(*b);
  // Hands a message straight to B's room, past the wire and the log. The values follow the header
  // as fields of four bytes each, and the sender is written by hand because no session does it
  // here.
  auto deliver = [&](int32_t type, std::initializer_list<int32_t> values, uint32_t from) {
    NetMsg msg;
    msg.InitHeader(type, NET_MSG_HEADER_SIZE + 4 * static_cast<int32_t>(values.size()));
    size_t at = NET_MSG_HEADER_SIZE;
    for (int32_t v : values) msg.SetField(at, v), at += 4;
    msg.SetField(NET_MSG_SENDER_INDEX, 0);
    msg.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(from));
    bool close = false;
    return b->room.DispatchSetupMsg(std::make_unique<NetMsg>(msg), close);
  };
  const auto records = b->setup.colourRecords;
  // All of these come from 100, the host, so they are refused for their values and not for their
  // sender. Some name a colour outside 0 to 7; others name a valid colour, 3 or 2, with a choice
  // that is out of range.
  deliver(MSG_SETUP_CONTROL, {183}, 100);
  deliver(MSG_SETUP_CONTROL, {185}, 100);
  deliver(MSG_PLAYER_OPTION, {8, 1}, 100);
  deliver(MSG_PLAYER_OPTION, {-1, 1}, 100);
  deliver(MSG_PLAYER_OPTION, {3, 7}, 100);
  deliver(MSG_PLAYER_START_OPTION, {9, 0}, 100);
  deliver(MSG_PLAYER_START_OPTION, {2, 8}, 100);
  deliver(MSG_LIST_SELECT, {-5, 99999}, 100);
  deliver(MSG_LIST_FILTER, {50}, 100);
  EXPECT_TRUE(b->view.presses.size() == 1);  // only the difficulty replayed at the join
  EXPECT_EQ(b->setup.colourRecords[3].startingBonus, records[3].startingBonus);
  EXPECT_EQ(b->setup.colourRecords[2].townChoice, records[2].townChoice);
  // A list shorter than the window gives a limit of 0, so it cannot be scrolled at all.
  EXPECT_LE(b->list.scrollTop, std::max(0, b->list.entryCount - listRowCount));
  EXPECT_EQ(b->list.sizeFilter, 0);
  // The host ignores requests for entries it does not have.
  As(*a_);
  a_->room.AddHeaderSender(200);
  // The host has entries 0 to 6, so -1 and 7 are the nearest indexes outside on either side.
  a_->room.QueueHeaderRequest(200, -1);
  a_->room.QueueHeaderRequest(200, 7);
  for (auto& s : a_->room.headerSenders)
    if (s) { EXPECT_EQ(s->requested.Count(), 0u); }
}

TEST(StartWaitTest, TheHostsNextMessageOrItsDepartureEndsTheWait) {
  auto msg = [](int32_t type, int32_t index, uint32_t id) {
    NetMsg m;
    m.InitHeader(type, NET_MSG_HEADER_SIZE);
    m.SetField(NET_MSG_SENDER_INDEX, index);
    m.SetField(NET_MSG_SENDER_ID, static_cast<int32_t>(id));
    return m;
  };
  // The host's id is 100. An ordinary message or a departure ends the wait if it concerns that id;
  // the loss of the session and a new host end it whatever id they carry.
  EXPECT_TRUE(StartWaitTakes(msg(MSG_MAP_HEADER, 0, 100), 100));
  EXPECT_FALSE(StartWaitTakes(msg(MSG_CHAT, 1, 200), 100));
  EXPECT_TRUE(StartWaitTakes(msg(MSG_PLAYER_DROPPED, -1, 100), 100));
  EXPECT_FALSE(StartWaitTakes(msg(MSG_PLAYER_DROPPED, -1, 200), 100));
  EXPECT_TRUE(StartWaitTakes(msg(MSG_SESSION_LOST, -1, 0), 100));
  EXPECT_TRUE(StartWaitTakes(msg(MSG_NEW_HOST, -1, 0), 100));
}

}  // namespace

TEST(SetupRoomSessionTest, AStartThatFailedOpensTheRoomAgain) {
  const SessionOptions saved = sessionOptions;
  // Port 0 lets the system choose a free port, which host.Port() then reports to the guest. This
  // test uses real sessions on the loopback address, not the wire above.
  sessionOptions.port = 0;
  sessionOptions.loopbackOnly = true;
  networkGameFlag = true;
  {
    CDPlaySession host;
    // The literal is split because the A of the name is a hex digit and would otherwise be read as
    // part of the escape.
    ASSERT_TRUE(host.HostSession("Room\xFA" "Ayla", DPSESSION_MIGRATEHOST, 8, ""));
    host.CreatePlayer("Ayla");
    // CloseToNewcomers is static and takes no session, so it reaches the host through this global.
    networkSession = &host;
    CDPlaySession guest;
    guest.InitializeConnection(ConnectionRecord{"TCP/IP Connection", "127.0.0.1:" + std::to_string(host.Port())});
    auto available = [&] {
      PtrArray<SessionEntry> found;
      EXPECT_TRUE(guest.EnumSessions(found, 300, DPENUMSESSIONS_AVAILABLE));
      return found.Count() == 1;
    };
    // This first search shows that the guest can find the session at all; without it, the failure
    // to find it below would prove nothing.
    EXPECT_TRUE(available());
    SetupRoom::CloseToNewcomers(true);
    EXPECT_FALSE(available());
    SetupRoom::CloseToNewcomers(false);
    EXPECT_TRUE(available());
    // Cleared before the block ends, because host is a local object and the pointer would outlive
    // it.
    networkSession = nullptr;
  }
  networkGameFlag = false;
  localNetworkId = 0;
  sessionOptions = saved;
}
