// The adventure map messages: each type's bytes at their offsets, the refusal of malformed or
// misdirected messages, and the changes of one game sent through the session over a loopback
// transport and applied on a second game, which records and sends nothing back; another
// machine's steps onto and off a boat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "LoopbackTransport.h"
#include "MapViewFixture.h"
#include "adventure/actions/ActionLogReplay.h"
#include "adventure/actions/AdventureSpells.h"
#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/RemoteMapMessages.h"
#include "adventure/screen/MapActions.h"
#include "net/CDPlaySession.h"
#include "net/MapMessages.h"
#include "world/MapPoint.h"
#include "world/TurnNetwork.h"
#include "world/ActionLog.h"
#include "world/WorldHooks.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(int type, int size) {
  Bytes b;
  for (int32_t v : {-1, 0, type, size, 0})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}
Bytes With(Bytes b, std::initializer_list<uint8_t> body) {
  b.insert(b.end(), body);
  return b;
}

constexpr uint32_t P(int x, int y) { return mappoint::Pack(x, y, 0); }

class MapMessagesTest : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    savedAdv_ = advManager;
    advManager = &adv;
    mapActions = &heroWalkActions;
    networkGameFlag = false;  // set by the test where a network game runs
    worldHooks = WorldHooks{};
    worldHooks.broadcast = [](WorldMessage k, const std::vector<int32_t>& f) { BroadcastMapMessage(MapMessageOf(k, f)); };
    InstallActionLogHooks();
    for (Game* g : {game, &other}) {
      g->mines.resize(2);
      g->towns.resize(1);
      g->dwellings.resize(1);
      g->garrisons.resize(1);
      for (auto& p : g->players) p.Reset();
    }
    ASSERT_TRUE(other.map.Allocate(36, false));
  }
  void TearDown() override {
    localTurnFlag = replayingActionLog = false;
    mapActions = nullptr;
    worldHooks = WorldHooks{};
    advManager = savedAdv_;
    MapViewFixture::TearDown();
  }
  // The types of the messages the session has sent, in order.
  std::vector<int> SentTypes() const {
    std::vector<int> types;
    for (const auto& d : net.transport.delivered) types.push_back(d.block[8] | d.block[9] << 8);
    return types;
  }
  // A message as the other machine's session would send it.
  void Queue(const MapMessage& m) {
    NetMsg msg;
    msg.block = EncodeMapMessage(m);
    ASSERT_TRUE(net.session.SendToId(msg, DPID_ALLPLAYERS, false, true));
  }
  // The messages sent to every other player, applied on `to` as the machine of player 0's turn
  // sent them.
  void Deliver(Game& to) {
    Game* sender = game;
    game = &to;
    networkGameFlag = true;
    localTurnFlag = false;  // the receiving machine does not hold the turn
    auto& sent = net.transport.delivered;
    const size_t end = sent.size();
    for (size_t i = delivered_; i < end; ++i) {
      EXPECT_EQ(sent[i].to, DPID_ALLPLAYERS);
      EXPECT_TRUE(sent[i].guaranteed);
      EXPECT_TRUE(OnRemoteMapMsg(sent[i].block.data(), sent[i].block.size(), 0));
    }
    EXPECT_EQ(sent.size(), end) << "the receiver sends nothing back";
    delivered_ = end;
    game = sender;
    localTurnFlag = true;
  }

  LoopbackSession net;
  Game other;

 private:
  AdvManager* savedAdv_ = nullptr;
  size_t delivered_ = 0;
};

TEST_F(MapMessagesTest, EachTypeHasItsBytesAtItsOffsets) {
  const struct {
    MapMessage m;
    Bytes bytes;
  } cases[] = {
      {{.type = 1050, .hero = 9, .direction = 3, .lastStep = 1, .point = P(0x102, 7)},
       With(Header(1050, 28), {9, 3, 1, 0x02, 0x01, 7, 0, 0})},
      {{.type = 1051, .hero = 127, .point = P(5, 6)}, With(Header(1051, 28), {127, 5, 0, 6, 0, 0, 0, 0})},
      // Byte 20 is the index as before; the index goes on as an int32.
      {{.type = 1052, .index = 1, .owner = 3}, With(Header(1052, 28), {1, 0, 0, 0, 3, 0, 0, 0})},
      {{.type = 1053, .index = 200, .owner = -1}, With(Header(1053, 28), {200, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {{.type = 1054, .index = 0x0102, .owner = 7}, With(Header(1054, 28), {2, 1, 0, 0, 7, 0, 0, 0})},
      {{.type = 1055, .index = 0, .owner = 0}, With(Header(1055, 28), {0, 0, 0, 0, 0, 0, 0, 0})},
      {{.type = 1056, .owner = 2, .point = P(1, 2)}, With(Header(1056, 28), {1, 0, 2, 0, 2, 0, 0, 0})},
      {{.type = 1057, .player = 4, .point = P(3, 3)}, With(Header(1057, 28), {3, 0, 3, 0, 4, 0, 0, 0})},
      {{.type = 1058, .point = P(8, 1)}, With(Header(1058, 24), {8, 0, 1, 0})},
      {{.type = 1059, .hero = 2, .point = P(4, 4)}, With(Header(1059, 28), {2, 4, 0, 4, 0, 0, 0, 0})},
      {{.type = 1060, .hero = 2, .owner = 5, .point = P(4, 4)},
       With(Header(1060, 32), {2, 4, 0, 4, 0, 0, 0, 0, 5, 0, 0, 0})},
      {{.type = 1061, .player = 6}, With(Header(1061, 24), {6, 0, 0, 0})},
      {{.type = 1062, .hero = 100}, With(Header(1062, 24), {100, 0, 0, 0})},
      {{.type = 1021, .player = 1, .radius = 20, .point = P(9, 9)},
       With(Header(1021, 32), {9, 0, 9, 0, 1, 0, 0, 0, 20, 0, 0, 0})},
      {{.type = 1022, .player = 1, .radius = 20, .point = P(9, 9)},
       With(Header(1022, 32), {9, 0, 9, 0, 1, 0, 0, 0, 20, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m.type);
    Bytes bytes = EncodeMapMessage(c.m);
    EXPECT_EQ(bytes, c.bytes);
  }
  EXPECT_TRUE(EncodeMapMessage(MapMessage{.type = 1063}).empty());
}

TEST_F(MapMessagesTest, MalformedOrMisdirectedMessagesAreDropped) {
  game->heroes[3].placement.x = 4, game->heroes[3].placement.y = 4, game->heroes[3].placement.level = 0;
  auto msg = [](MapMessage m) { return EncodeMapMessage(m); };
  const Bytes step = msg({.type = 1050, .hero = 3, .direction = 2, .point = P(4, 4)});
  const struct {
    const char* what;
    Bytes bytes;
    int sender = 0;
  } cases[] = {
      {"too short", Bytes(step.begin(), step.end() - 1)},
      {"too long", With(step, {0})},
      {"size field wrong", [&] { Bytes b = step; b[12] = 32; return b; }()},
      {"unknown type", With(Header(1070, 28), {0, 0, 0, 0, 0, 0, 0, 0})},
      {"sender not the turn owner", step, 1},
      {"sender out of range", step, 9},
      {"hero 200", msg({.type = 1051, .hero = 200, .point = P(1, 1)})},
      {"hero to garrison -1", msg({.type = 1062, .hero = -1})},
      {"direction 8", msg({.type = 1050, .hero = 3, .direction = 8, .point = P(4, 4)})},
      {"last step 2", msg({.type = 1050, .hero = 3, .lastStep = 2, .point = P(4, 4)})},
      {"position off the map", msg({.type = 1050, .hero = 3, .point = P(40, 4)})},
      {"mine past the list", msg({.type = 1052, .index = 2, .owner = 0})},
      {"mine index as a negative byte", msg({.type = 1052, .index = -128, .owner = 0})},
      {"town past the list", msg({.type = 1053, .index = 1, .owner = 0})},
      {"dwelling past the list", msg({.type = 1054, .index = 1, .owner = 0})},
      {"garrison past the list", msg({.type = 1055, .index = 5, .owner = 0})},
      {"owner 8", msg({.type = 1055, .index = 0, .owner = 8})},
      {"owner -2", msg({.type = 1056, .owner = -2, .point = P(1, 1)})},
      {"boat for player 8", msg({.type = 1057, .player = 8, .point = P(1, 1)})},
      {"pickup off the map", msg({.type = 1058, .point = mappoint::Pack(1, 1, 1)})},
      {"hero given to nobody", msg({.type = 1060, .hero = 3, .owner = -1, .point = P(1, 1)})},
      {"player out 8", msg({.type = 1061, .player = 8})},
      {"reveal radius -1", msg({.type = 1021, .player = 0, .radius = -1, .point = P(1, 1)})},
      {"reveal radius 300", msg({.type = 1021, .player = 0, .radius = 300, .point = P(1, 1)})},
      {"shroud cast for another player", msg({.type = 1022, .player = 1, .radius = 20, .point = P(1, 1)})},
      {"shroud radius -1", msg({.type = 1022, .player = 0, .radius = -1, .point = P(1, 1)})},
      {"shroud off the map", msg({.type = 1022, .player = 0, .radius = 20, .point = P(36, 1)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(OnRemoteMapMsg(c.bytes.data(), c.bytes.size(), c.sender));
  }
  EXPECT_EQ(game->heroes[3].placement.x, 4);
  EXPECT_EQ(game->mines[0].owner, -1);
  // 1049 and 1063 reach the same place and are ignored.
  Bytes ignored = With(Header(1063, 24), {0, 0, 0, 0});
  EXPECT_TRUE(OnRemoteMapMsg(ignored.data(), ignored.size(), 0));
}

TEST_F(MapMessagesTest, HeroMeetingsCarryTwoCheckedHeroRecords) {
  Hero visitor, met;
  visitor.id = 1, visitor.owner = 0, visitor.heroClass = 3;
  visitor.army.types[0] = 121, visitor.army.counts[0] = 40;
  visitor.skillLevel[5] = 3;
  met.id = 2, met.owner = 0;
  const Bytes good = EncodeHeroMeeting(visitor, met);
  ASSERT_EQ(good.size(), HERO_MEETING_MSG_SIZE);
  Hero a, b;
  std::string error;
  ASSERT_TRUE(DecodeHeroMeeting(good.data(), good.size(), 0, {0, 0}, a, b, error)) << error;
  EXPECT_EQ(a.army.types[0], 121);
  EXPECT_EQ(a.skillLevel[5], 3);
  EXPECT_EQ(b.id, 2);

  const struct {
    const char* what;
    std::function<void(Hero& v, Hero& o)> change;
    int sender = 0;
  } cases[] = {
      {"creature 122", [](Hero& v, Hero&) { v.army.types[2] = 122; }},
      {"negative count", [](Hero&, Hero& o) { o.army.types[1] = 5, o.army.counts[1] = -3; }},
      {"skill level 4", [](Hero& v, Hero&) { v.skillLevel[0] = 4; }},
      {"class 16", [](Hero&, Hero& o) { o.heroClass = 16; }},
      {"hero 128", [](Hero&, Hero& o) { o.id = 128; }},
      {"owner 8", [](Hero&, Hero& o) { o.owner = 8; }},
      {"artifact 200", [](Hero& v, Hero&) { v.worn[0].id = 200; }},
      {"a hero meets itself", [](Hero&, Hero& o) { o.id = 1; }},
      {"the visitor is another player's", [](Hero& v, Hero&) { v.owner = 3; }},
      {"sender not the turn owner", [](Hero&, Hero&) {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hero v = visitor, o = met;
    c.change(v, o);
    const Bytes bytes = EncodeHeroMeeting(v, o);
    Hero x = met, y = met;
    EXPECT_FALSE(DecodeHeroMeeting(bytes.data(), bytes.size(), c.sender, {0, 0}, x, y, error));
    EXPECT_EQ(x.id, 2) << "nothing is written";
  }
  EXPECT_FALSE(DecodeHeroMeeting(good.data(), good.size() - 1, 0, {0, 0}, a, b, error));
}

TEST_F(MapMessagesTest, ChangesSentInTurnAreAppliedQuietlyOnTheOtherGame) {
  // Nothing leaves outside a network game, while the turn is another machine's, or while the
  // action log is replayed.
  game->SetMineOwner(0, 0, 1);
  networkGameFlag = true;
  game->SetMineOwner(0, -1, 1);
  localTurnFlag = replayingActionLog = true;
  game->SetMineOwner(0, 0, 1);
  replayingActionLog = false;
  EXPECT_TRUE(SentTypes().empty());

  game->actionLog.Clear();
  game->SetMineOwner(1, 0, 1);
  game->SetTownOwner(0, 0, false, false);
  game->dwellings[0].creatures[0] = 0;  // a creature of a town, so it can be owned
  other.dwellings[0].creatures[0] = 0;
  game->SetDwellingOwner(0, 0);
  game->SetGarrisonOwner(0, 0);
  game->AddBoat(7, 7, 0, 0, false, 0);
  game->heroes[4].id = other.heroes[4].id = 4;
  game->heroes[4].GiveToPlayer(0, P(10, 10), true);
  ASSERT_EQ(SentTypes(), (std::vector<int>{1052, 1053, 1054, 1055, 1057, 1060}));
  EXPECT_EQ(net.transport.delivered[0].block.size(), 28u);

  Deliver(other);
  EXPECT_EQ(other.mines[1].owner, 0);
  EXPECT_EQ(other.towns[0].townOwner, 0);
  EXPECT_EQ(other.dwellings[0].owner, 0);
  EXPECT_EQ(other.garrisons[0].owner, 0);
  ASSERT_EQ(other.CountBoats(), 1);
  EXPECT_EQ(other.map.Cell(7, 7, 0).objectClass, 8);
  // A hero given arrives on land facing east, whatever its state on the sender.
  other.heroes[4].heroFlags = HERO_ABOARD;
  other.heroes[4].direction = 6;
  Queue({.type = 1060, .hero = 4, .owner = 0, .point = P(10, 10)});
  Deliver(other);
  EXPECT_EQ(other.heroes[4].owner, 0);
  EXPECT_EQ(other.heroes[4].direction, 2);
  EXPECT_EQ(other.heroes[4].heroFlags, 0u);
  EXPECT_EQ(other.map.Cell(10, 10, 0).objectClass, 34);
  // The receiver records nothing.
  EXPECT_EQ(other.actionLog.Size(), 0u);
  EXPECT_GT(game->actionLog.Size(), 0u);

  // Removal only where the sender had the hero.
  Queue({.type = 1059, .hero = 4, .point = P(11, 10)});
  Deliver(other);
  EXPECT_EQ(other.map.Cell(10, 10, 0).objectClass, 34);
  Queue({.type = 1059, .hero = 4, .point = P(10, 10)});
  Deliver(other);
  EXPECT_NE(other.map.Cell(10, 10, 0).objectClass, 34);
  Queue({.type = 1021, .player = 0, .radius = 1, .point = P(20, 20)});
  Deliver(other);
  EXPECT_TRUE(other.map.Visibility(20, 21, 0) & 1);
  EXPECT_EQ(other.actionLog.Size(), 0u);
}

// A shrine's shroud from the turn's own player covers the other teams on the receiving game,
// unrecorded, and leaves explored what their heroes see; a shroud claimed for another player
// changes nothing.
TEST_F(MapMessagesTest, AShroudIsCastOnTheOtherGameOnlyForTheSendersOwnPlayer) {
  Game* mine = game;
  game = &other;
  std::fill(other.map.visibility.begin(), other.map.visibility.end(), uint16_t{0x07});
  Hero& scout = AddHero(7, 2, 20, 26);
  const int sight = scout.GetScoutingRadius();
  const Bytes foreign = EncodeMapMessage({.type = 1022, .player = 1, .radius = 20, .point = P(20, 20)});
  EXPECT_FALSE(OnRemoteMapMsg(foreign.data(), foreign.size(), 0));
  game = mine;
  EXPECT_EQ(std::count(other.map.visibility.begin(), other.map.visibility.end(), uint16_t{0x07}),
            static_cast<std::ptrdiff_t>(other.map.visibility.size()));

  Queue({.type = 1022, .player = 0, .radius = 5, .point = P(20, 20)});
  Deliver(other);
  EXPECT_EQ(other.map.Visibility(20, 15, 0), 0x01);                 // 5 away: only player 0 kept
  EXPECT_EQ(other.map.Visibility(20, 14, 0), 0x07);                 // 6 away: untouched
  EXPECT_EQ(other.map.Visibility(20, 26 - sight, 0) & 0x04, 0x04);  // the scout's own sight
  EXPECT_EQ(other.actionLog.Size(), 0u);
}

// The teleport, the pickup and the hero sent into a garrison go through the receiver's own
// teleport, object removal and map placement; a hero standing on the picked-up object's cell
// keeps its place.
TEST_F(MapMessagesTest, TeleportsPickupsAndGarrisonedHeroesAreAppliedOnTheOtherGame) {
  networkGameFlag = localTurnFlag = true;
  Game* mine = game;
  game = &other;
  for (Hero& h : other.heroes) h.id = static_cast<int>(&h - other.heroes.data());
  Hero& walker = AddHero(5, 0, 12, 12);
  std::fill(other.map.visibility.begin(), other.map.visibility.end(), uint16_t{0});
  // A 2 x 1 pile whose anchor is (9, 9), with a second entry of itself under the anchor, and a
  // hero standing on the anchor.
  const int pile = AddObject(AddTemplate(79, 2, 1), 9, 9, 1, 7);
  other.map.Cell(9, 9, 0).drawEntries.push_back({static_cast<uint16_t>(pile), 0, 2});
  Hero& guest = AddHero(6, 0, 9, 9);
  game = mine;

  Queue({.type = 1051, .hero = 5, .point = P(15, 15)});
  Queue({.type = 1058, .point = P(9, 9)});
  Queue({.type = 1062, .hero = 6});
  Deliver(other);
  EXPECT_EQ(walker.placement.x, 15);
  EXPECT_EQ(walker.placement.y, 15);
  EXPECT_EQ(other.map.Cell(15, 15, 0).objectClass, 34);
  EXPECT_NE(other.map.Cell(12, 12, 0).objectClass, 34);
  EXPECT_TRUE(other.map.Visibility(15, 16, 0) & 1) << "the hero scouts around its new cell";
  EXPECT_EQ(other.map.Cell(8, 9, 0).drawEntries.size(), 0u);
  EXPECT_EQ(other.map.Cell(9, 9, 0).drawEntries.size(), 1u) << "only the first entry goes";
  // The hero that stood on the pile went into a garrison: the cell shows the emptied pile.
  EXPECT_NE(other.map.Cell(9, 9, 0).objectClass, 34);
  EXPECT_EQ(other.map.Cell(9, 9, 0).data, -1);
  EXPECT_EQ(guest.owner, 0);
  EXPECT_EQ(other.actionLog.Size(), 0u);
}

// The boat that the scuttling picks.
class PickedBoat : public AdventureSpellTargets {
 public:
  uint32_t point = 0;
  bool PickBoat(uint32_t& p) override {
    p = point;
    return true;
  }
};

// The boat spells reach the other machine and the action log: a summoned boat leaves its cell
// and a boat waits at the new one, a scuttled boat is gone, a boat the spell builds is
// announced. The log undone and redone, as the replay does, leaves the boats as the spells did.
TEST_F(MapMessagesTest, BoatSpellsAreSentToTheOtherGameAndLogged) {
  networkGameFlag = localTurnFlag = true;
  const auto savedSpells = spellTraits;
  for (int spell : {0, 1}) {
    spellTraits[static_cast<size_t>(spell)].effect = {100, 100, 100, 100};  // never fails
    spellTraits[static_cast<size_t>(spell)].sound = nullptr;
  }
  PickedBoat picker;
  adventureSpellTargets = &picker;
  for (Game* g : {game, &other}) {
    g->map.Cell(11, 10, 0).terrain = 8;  // water east of the hero
    ASSERT_EQ(g->AddBoat(20, 20, 0, -1, true, 0), 0);
  }
  Hero& caster = AddHero(1, 0, 10, 10);
  caster.spellPoints = 100;
  game->actionLog.Clear();

  const struct {
    const char* what;
    std::function<void()> cast;
    std::vector<int> sent;
    ActionKind logged;
    bool boatAtTarget;  // on the other game, after the delivery
  } steps[] = {
      {"the far boat summoned", [&] { CastSummonBoat(caster, 0); }, {1058, 1057}, ActionKind::BoatMoved, true},
      {"that boat scuttled", [&] { picker.point = P(11, 10); CastScuttleBoat(caster, 0); }, {1058},
       ActionKind::BoatRemoved, false},
      {"a new boat built", [&] { CastSummonBoat(caster, 2); }, {1057}, ActionKind::BoatMoved, true},
  };
  size_t sentBefore = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t logBefore = game->actionLog.Size();
    step.cast();
    const std::vector<int> types = SentTypes();
    EXPECT_EQ(std::vector<int>(types.begin() + static_cast<std::ptrdiff_t>(sentBefore), types.end()), step.sent);
    sentBefore = types.size();
    ASSERT_EQ(game->actionLog.Size(), logBefore + 1);
    EXPECT_EQ(game->actionLog.Entries().back()->GetType(), step.logged);
    Deliver(other);
    EXPECT_EQ(other.map.Cell(11, 10, 0).objectClass == 8, step.boatAtTarget);
    EXPECT_NE(other.map.Cell(20, 20, 0).objectClass, 8);
    EXPECT_EQ(other.CountBoats(), step.boatAtTarget ? 1 : 0);
    EXPECT_EQ(game->CountBoats(), other.CountBoats());
  }
  EXPECT_EQ(other.actionLog.Size(), 0u);

  replayingActionLog = true;
  const auto& entries = game->actionLog.Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) UndoLoggedAction(**it);
  EXPECT_EQ(game->map.Cell(11, 10, 0).objectClass, 0) << "before the spells no boat was there";
  for (const auto& entry : entries) RedoLoggedAction(*entry, false);
  replayingActionLog = false;
  EXPECT_EQ(game->map.Cell(11, 10, 0).objectClass, 8);
  EXPECT_NE(game->map.Cell(20, 20, 0).objectClass, 8);
  EXPECT_EQ(SentTypes().size(), sentBefore) << "the replay sends nothing";

  adventureSpellTargets = nullptr;
  spellTraits = savedSpells;
}

TEST_F(MapMessagesTest, AStepIsReplayedOnlyFromWhereTheSenderHadTheHero) {
  Hero& h = AddHero(1, 0, 5, 5);
  h.movementLeft = h.maxMovement = 1000;
  h.flyLevel = h.waterWalkLevel = -1;
  networkGameFlag = true;
  const Bytes moved = EncodeMapMessage({.type = 1050, .hero = 1, .direction = 2, .lastStep = 1, .point = P(4, 5)});
  EXPECT_TRUE(OnRemoteMapMsg(moved.data(), moved.size(), 0));
  EXPECT_EQ(h.placement.x, 5) << "the hero is not where the sender had it";
  const Bytes step = EncodeMapMessage({.type = 1050, .hero = 1, .direction = 2, .lastStep = 1, .point = P(5, 5)});
  EXPECT_TRUE(OnRemoteMapMsg(step.data(), step.size(), 0));
  EXPECT_EQ(h.placement.x, 6);
  EXPECT_EQ(h.placement.y, 5);
  // Every machine records the step; the fog it lifts is not logged again.
  ASSERT_EQ(game->actionLog.Size(), 1u);
  EXPECT_EQ(game->actionLog.Entries()[0]->GetType(), ActionKind::HeroStep);
  EXPECT_TRUE(SentTypes().empty());
}

// The machine of player 1 plays the computer player 2's turn after its own: its messages about
// player 2's hero and shroud are taken; the same from any other machine, or for a player whose
// turn it is not, are dropped.
TEST_F(MapMessagesTest, TheMachineThatPlaysAComputerTurnSpeaksForThatPlayerAlone) {
  Hero& h = AddHero(1, 2, 5, 5);
  h.movementLeft = h.maxMovement = 1000;
  h.flyLevel = h.waterWalkLevel = -1;
  networkGameFlag = true;
  const int32_t savedPlayer = currentPlayerIndex, savedOwner = turnOwner;
  currentPlayerIndex = 2;
  turnOwner = 1;
  const Bytes step = EncodeMapMessage({.type = 1050, .hero = 1, .direction = 2, .lastStep = 1, .point = P(5, 5)});
  const Bytes shroud = EncodeMapMessage({.type = 1022, .player = 2, .radius = 3, .point = P(20, 20)});
  const Bytes ownShroud = EncodeMapMessage({.type = 1022, .player = 1, .radius = 3, .point = P(20, 20)});
  Hero met;
  met.id = 2, met.owner = 0;
  const Bytes meeting = EncodeHeroMeeting(h, met);
  const struct {
    const char* what;
    const Bytes& bytes;
    int sender;
    bool taken;
  } cases[] = {
      {"a step from the computer's own index", step, 2, false},
      {"a step from a machine that does not hold the turn", step, 0, false},
      {"a shroud for the turn holder's own player", ownShroud, 1, false},
      {"a shroud for the computer from another machine", shroud, 0, false},
      {"a shroud for the computer", shroud, 1, true},
      {"a step of the computer's hero", step, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(OnRemoteMapMsg(c.bytes.data(), c.bytes.size(), c.sender), c.taken) << c.what;
  EXPECT_EQ(h.placement.x, 6) << "the step was taken once";
  Hero a, b;
  std::string error;
  EXPECT_TRUE(DecodeHeroMeeting(meeting.data(), meeting.size(), 1, CurrentTurnHolder(), a, b, error)) << error;
  EXPECT_FALSE(DecodeHeroMeeting(meeting.data(), meeting.size(), 2, CurrentTurnHolder(), a, b, error));
  currentPlayerIndex = 1;  // the turn holder's own turn: the computer's hero is not his to meet with
  EXPECT_FALSE(DecodeHeroMeeting(meeting.data(), meeting.size(), 1, CurrentTurnHolder(), a, b, error));
  currentPlayerIndex = savedPlayer;
  turnOwner = savedOwner;
}

// Another machine's hero boards a boat and lands: each step ends in the quiet visit of the boat
// or the landing cell (the destination cleared), and the boat is left at the shore.
TEST_F(MapMessagesTest, AnotherMachinesBoardingAndLandingEndInTheirQuietVisits) {
  game->players[0].isLocal = 0;  // player 0 plays at the machine that sends
  networkGameFlag = true;
  Hero& h = AddHero(1, 0, 5, 5);
  h.movementLeft = h.maxMovement = 1000;
  h.flyLevel = h.waterWalkLevel = -1;
  for (int x = 6; x <= 8; ++x) game->map.Cell(x, 5, 0).terrain = 8;
  const int boat = game->AddBoat(6, 5, 0, -1, true, 0);
  ASSERT_GE(boat, 0);
  game->map.Cell(7, 6, 0).objectClass = 3;  // the landing cell, on the shore south-east
  auto step = [&](int direction, uint32_t from) {
    const Bytes m = EncodeMapMessage({.type = 1050, .hero = 1, .direction = direction, .lastStep = 1, .point = from});
    EXPECT_TRUE(OnRemoteMapMsg(m.data(), m.size(), 0));
  };

  h.destX = 6, h.destY = 5, h.destLevel = 0;
  step(2, P(5, 5));
  EXPECT_EQ(h.placement.x, 6);
  EXPECT_TRUE(h.heroFlags & HERO_ABOARD);
  EXPECT_EQ(h.destX, -1);
  EXPECT_EQ(h.movementLeft, 0);  // boarding ends the day's movement
  EXPECT_EQ(game->boats[boat].occupied, 1);
  EXPECT_EQ(game->boats[boat].heroAboard, 1);
  EXPECT_FALSE(game->boats[boat].placement.placed);
  EXPECT_EQ(game->map.Cell(6, 5, 0).objectClass, 34);

  h.destX = 7, h.destY = 6, h.destLevel = 0;
  step(3, P(6, 5));
  EXPECT_EQ(h.placement.x, 7);
  EXPECT_EQ(h.placement.y, 6);
  EXPECT_FALSE(h.heroFlags & HERO_ABOARD);
  EXPECT_EQ(h.destX, -1);
  EXPECT_EQ(game->boats[boat].occupied, 0);
  EXPECT_EQ(game->map.Cell(6, 5, 0).objectClass, 8);
  EXPECT_EQ(game->map.Cell(7, 6, 0).objectClass, 34);
  EXPECT_TRUE(SentTypes().empty());
}

}  // namespace
}  // namespace advtest
