// The action log: each kind's saved bytes, the reader's refusals of damaged logs, the drop at a
// turn start, the fog entries of reveals and shrouds, the record hooks, and undo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "WorldRulesFixture.h"
#include "engine/core/BinaryReader.h"
#include "world/ActionLog.h"
#include "world/MapPoint.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian helpers for the fixture byte arrays.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes I32(uint32_t v) {
  Bytes b;
  Put32(b, v);
  return b;
}

constexpr uint32_t P(int x, int y) { return mappoint::Pack(x, y, 0); }

class ActionLogTest : public WorldRulesTest {
 protected:
  void SetUp() override {
    WorldRulesTest::SetUp();
    g->mines.resize(3);
    g->towns.resize(2);
    g->boats.resize(2);
    for (size_t i = 0; i < g->boats.size(); ++i) g->boats[i].index = static_cast<uint8_t>(i);
    g->map.objects.resize(4);
  }
  void TearDown() override {
    replayingActionLog = false;
    WorldRulesTest::TearDown();
  }

  // Reads a whole saved log; the reader's error when it fails.
  std::string ReadLog(const Bytes& bytes, ActionLog& log) {
    BinaryReader r(bytes);
    if (!log.Read(r, *g, 0)) return r.Error().empty() ? "failed without a reason" : r.Error();
    return r.Remaining() == 0 ? "" : "bytes left";
  }
  static Bytes WriteLog(const ActionLog& log) {
    BinaryWriter w;
    EXPECT_TRUE(log.Write(w));
    return w.Take();
  }
};

// Each kind against its saved body (after the type byte), and back.
TEST_F(ActionLogTest, EachKindWritesItsBodyAndReadsItBack) {
  struct Case {
    int type;
    std::function<void(LoggedAction&)> fill;
    Bytes body;
  };
  const Case cases[] = {
      {1,
       [](LoggedAction& a) {
         auto& e = static_cast<HeroStepAction&>(a);
         e.player = 2, e.hero = 7, e.oldFacing = 1, e.newFacing = 5, e.from = P(3, 4), e.to = P(2, 5);
       },
       Cat({{2}, I32(7), {5}, I32(P(3, 4)), I32(P(2, 5))})},
      {2,
       [](LoggedAction& a) {
         auto& e = static_cast<HeroStepAction&>(a);
         e.player = 1, e.hero = 127, e.oldFacing = e.newFacing = 3, e.from = P(0, 0), e.to = P(23, 23);
       },
       Cat({{1}, I32(127), {3}, I32(P(0, 0)), I32(P(23, 23))})},
      // Mines and towns: old owner first.
      {3,
       [](LoggedAction& a) {
         auto& e = static_cast<MineOwnerAction&>(a);
         e.player = 3, e.index = 2, e.newOwner = 3, e.oldOwner = -1;
       },
       Cat({{3}, I32(2), {0xFF, 3}})},
      {4,
       [](LoggedAction& a) {
         auto& e = static_cast<MineOwnerAction&>(a);
         e.player = 0, e.index = 1, e.newOwner = 0, e.oldOwner = 6;
       },
       Cat({{0}, I32(1), {6, 0}})},
      {5, [](LoggedAction& a) { a.player = 4, static_cast<BoatRemovedAction&>(a).boat = 1; }, {4, 1}},
      {6,
       [](LoggedAction& a) {
         auto& e = static_cast<BoatMovedAction&>(a);
         e.player = 5, e.boat = 0, e.newPosition = P(9, 8), e.oldPosition = P(10, 8);
       },
       Cat({{5, 0}, I32(P(9, 8)), I32(P(10, 8))})},
      {7,
       [](LoggedAction& a) {
         auto& e = static_cast<ObjectRemovedAction&>(a);
         e.player = 6, e.cell = P(4, 4), e.objectIndex = 3, e.oldData = -5, e.oldSubtype = 300;
       },
       Cat({{6}, I32(P(4, 4)), I32(3), I32(static_cast<uint32_t>(-5)), I32(300)})},
      // Heroes: new owner first.
      {8,
       [](LoggedAction& a) {
         auto& e = static_cast<HeroRemovedAction&>(a);
         e.player = 7, e.hero = 9, e.newOwner = -1, e.oldOwner = 7;
       },
       Cat({{7}, I32(9), {0xFF, 7}})},
      {9,
       [](LoggedAction& a) {
         auto& e = static_cast<HeroPlacedAction&>(a);
         e.player = 1, e.hero = 0, e.newOwner = 1, e.oldOwner = 2, e.newPosition = P(1, 2), e.oldPosition = P(3, 4);
         e.newAboard = 1, e.oldAboard = 0;
       },
       Cat({{1}, I32(0), {1, 2}, I32(P(1, 2)), I32(P(3, 4)), {1, 0}})},
      {10, [](LoggedAction& a) { a.player = 2, static_cast<PlayerNoticeAction&>(a).noticed = 5; }, {2, 5}},
      {11,
       [](LoggedAction& a) {
         auto& e = static_cast<FogRevealAction&>(a);
         e.player = 0, e.cells = {{P(1, 1), 0x0100, 0x0101}, {P(2, 1), 0, 0x03}};
       },
       Cat({{0, 2, 0}, I32(P(1, 1)), {0x00, 0x01, 0x01, 0x01}, I32(P(2, 1)), {0, 0, 3, 0}})},
  };
  const size_t sizes[] = {14, 14, 7, 7, 2, 10, 17, 7, 17, 2, 3 + 8 * 2};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.type);
    ASSERT_EQ(c.body.size(), sizes[i]);
    auto entry = MakeLoggedAction(c.type);
    ASSERT_TRUE(entry);
    EXPECT_EQ(static_cast<int>(entry->GetType()), c.type);
    c.fill(*entry);
    ActionLog log;
    log.Append(std::move(entry));
    const Bytes expected = Cat({I32(1), {static_cast<uint8_t>(c.type)}, c.body});
    EXPECT_EQ(WriteLog(log), expected);

    ActionLog back;
    ASSERT_EQ(ReadLog(expected, back), "");
    ASSERT_EQ(back.Size(), 1u);
    EXPECT_EQ(WriteLog(back), expected);
  }
  // The old facing of a step is not saved: an entry read back turns the hero to its new one.
  ActionLog back;
  ASSERT_EQ(ReadLog(Cat({I32(1), {1, 2}, I32(7), {5}, I32(P(3, 4)), I32(P(2, 5))}), back), "");
  EXPECT_EQ(static_cast<const HeroStepAction&>(*back.Entries()[0]).oldFacing, 5);
}

TEST_F(ActionLogTest, DamagedLogsAreRefused) {
  const Bytes step = Cat({{1, 0}, I32(7), {5}, I32(P(3, 4)), I32(P(2, 5))});
  auto one = [](const Bytes& entry) { return Cat({I32(1), entry}); };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no count", {1, 0}},
      {"negative count", I32(static_cast<uint32_t>(-1))},
      {"count over the bytes left", Cat({I32(2), step})},
      {"count over the cap", Cat({I32(MAX_LOGGED_ACTIONS + 1), step})},
      {"type 0", one({0, 0, 0})},
      {"type 12", one({12, 0, 0})},
      {"cut body", one(Bytes(step.begin(), step.end() - 1))},
      {"player 8", one(Cat({{1, 8}, I32(7), {5}, I32(P(3, 4)), I32(P(2, 5))}))},
      {"hero 128", one(Cat({{1, 0}, I32(128), {5}, I32(P(3, 4)), I32(P(2, 5))}))},
      {"hero -2", one(Cat({{8, 0}, I32(static_cast<uint32_t>(-2)), {0, 0}}))},
      {"facing 8", one(Cat({{2, 0}, I32(7), {8}, I32(P(3, 4)), I32(P(2, 5))}))},
      {"point off the map", one(Cat({{1, 0}, I32(7), {5}, I32(P(24, 4)), I32(P(2, 5))}))},
      {"underground point on a one-level map", one(Cat({{1, 0}, I32(7), {5}, I32(P(3, 4)), I32(mappoint::Pack(2, 5, 1))}))},
      {"mine past the list", one(Cat({{3, 0}, I32(3), {0, 0}}))},
      {"town past the list", one(Cat({{4, 0}, I32(2), {0, 0}}))},
      {"negative town", one(Cat({{4, 0}, I32(static_cast<uint32_t>(-1)), {0, 0}}))},
      {"owner 8", one(Cat({{3, 0}, I32(0), {8, 0}}))},
      {"owner -2", one(Cat({{9, 0}, I32(1), {0xFE, 0}, I32(P(1, 1)), I32(P(1, 1)), {0, 0}}))},
      {"boat past the list", one({5, 0, 2})},
      {"moved boat past the list", one(Cat({{6, 0, 9}, I32(P(1, 1)), I32(P(1, 1))}))},
      {"object past the list", one(Cat({{7, 0}, I32(P(1, 1)), I32(4), I32(0), I32(0)}))},
      {"subtype over 16 bits", one(Cat({{7, 0}, I32(P(1, 1)), I32(0), I32(0), I32(40000)}))},
      {"in-boat flag 2", one(Cat({{9, 0}, I32(1), {0, 0}, I32(P(1, 1)), I32(P(1, 1)), {2, 0}}))},
      {"noticed player -1", one({10, 0, 0xFF})},
      {"fog count negative", one({11, 0, 0xFF, 0xFF})},
      {"fog count over the bytes", one(Cat({{11, 0, 2, 0}, I32(P(1, 1)), {0, 0, 1, 0}}))},
      {"fog cell off the map", one(Cat({{11, 0, 1, 0}, I32(P(1, 30)), {0, 0, 1, 0}}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ActionLog log;
    EXPECT_NE(ReadLog(c.bytes, log), "");
  }
}

TEST_F(ActionLogTest, DropUpToPlayerKeepsWhatCameAfterThePlayersRun) {
  const struct {
    std::vector<int> players, dropFor, left;
  } cases[] = {
      {{1, 2, 3}, {5}, {1, 2, 3}},           // no entry of the player: unchanged
      {{}, {0}, {}},                         // empty log
      {{0, 0, 1, 2}, {0}, {1, 2}},           // the run at the front goes
      {{1, 2, 0, 0, 3, 0}, {0}, {3, 0}},     // everything up to the end of the first run
      {{1, 2, 3, 3}, {3}, {}},               // the log ends with the player's run
      {{2, 1, 2, 1}, {1, 2}, {1}},           // one turn after another
  };
  for (const auto& c : cases) {
    ActionLog log;
    for (int p : c.players) {
      auto e = std::make_unique<PlayerNoticeAction>();
      e->player = static_cast<int8_t>(p);
      log.Append(std::move(e));
    }
    for (int p : c.dropFor) log.DropUpToPlayer(p);
    std::vector<int> left;
    for (const auto& e : log.Entries()) left.push_back(e->player);
    EXPECT_EQ(left, c.left);
  }
  ActionLog log;
  EXPECT_FALSE(log.HasOtherPlayers(0));
  auto e = std::make_unique<PlayerNoticeAction>();
  e->player = 3;
  log.Append(std::move(e));
  EXPECT_FALSE(log.HasOtherPlayers(3));
  EXPECT_TRUE(log.HasOtherPlayers(0));
}

TEST_F(ActionLogTest, RevealsLogTheCellsTheyChanged) {
  currentPlayerIndex = 2;
  // Radius 2: distance at most 2.5, so (2, 1) away is in and (2, 2) away is out.
  g->RevealCircle(10, 10, 0, 1, 2);
  ASSERT_EQ(g->actionLog.Size(), 1u);
  const auto& fog = static_cast<const FogRevealAction&>(*g->actionLog.Entries()[0]);
  EXPECT_EQ(fog.player, 2);
  EXPECT_EQ(fog.cells.size(), 21u);  // 25 cells of the square less the 4 corners
  EXPECT_EQ(g->map.Visibility(12, 11, 0), 0x02);
  EXPECT_EQ(g->map.Visibility(12, 12, 0), 0);
  for (const auto& c : fog.cells) {
    EXPECT_EQ(c.oldWord, 0);
    EXPECT_EQ(c.newWord, 0x02);
  }

  // Nothing new, while replaying, or with do-not-log: no entry.
  g->RevealCircle(10, 10, 0, 1, 2);
  g->RevealCircle(3, 3, 0, 1, 1, true);
  replayingActionLog = true;
  g->RevealCircle(20, 20, 0, 1, 1);
  replayingActionLog = false;
  EXPECT_EQ(g->actionLog.Size(), 1u);
  EXPECT_EQ(g->map.Visibility(3, 3, 0), 0x02);
  EXPECT_EQ(g->map.Visibility(20, 20, 0), 0x02);

  // A shroud clears the others' bits and keeps the monster-zone bit; undo puts the words back.
  g->map.Visibility(10, 10, 0) = 0x0103;
  g->ShroudCircle(10, 10, 0, 0, 0);
  ASSERT_EQ(g->actionLog.Size(), 2u);
  EXPECT_EQ(g->map.Visibility(10, 10, 0), 0x0101);
  g->actionLog.Entries()[1]->Undo(*g);
  EXPECT_EQ(g->map.Visibility(10, 10, 0), 0x0103);
  g->actionLog.Entries()[0]->Undo(*g);
  EXPECT_EQ(g->map.Visibility(12, 11, 0), 0);

  // A fog entry too long for its 16-bit count reports the failed write.
  FogRevealAction big;
  big.cells.resize(MAX_FOG_CELLS + 1);
  BinaryWriter w;
  EXPECT_FALSE(big.Write(w));
  ActionLog log;
  log.Append(std::make_unique<FogRevealAction>(big));
  EXPECT_FALSE(log.Write(w));
}

TEST_F(ActionLogTest, RecordHooksLogAndOwnershipIsBroadcast) {
  worldHooks = WorldHooks{};
  worldHooks.broadcast = [this](WorldMessage k, const std::vector<int32_t>& f) { messages.push_back({k, f}); };
  InstallActionLogHooks();
  currentPlayerIndex = 1;
  g->mines[1].owner = 4;
  g->mines[1].x = g->mines[1].y = 5, g->mines[1].level = 0;
  g->SetMineOwner(1, 1, 1);
  g->SetTownOwner(0, 1, true, false);  // quiet: neither logged nor sent
  Hero& h = g->heroes[7];
  h.owner = 1, h.direction = 6;
  h.placement.x = 3, h.placement.y = 4, h.placement.level = 0;
  g->RecordHeroStep(h, 5, P(2, 5));
  replayingActionLog = true;
  g->RecordHeroStep(h, 5, P(2, 5));
  replayingActionLog = false;

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, WorldMessage::MineOwner);
  EXPECT_EQ(messages[0].fields, (std::vector<int32_t>{1, 1}));
  std::vector<ActionKind> kinds;
  for (const auto& e : g->actionLog.Entries()) kinds.push_back(e->GetType());
  // The new owner's reveal around the mine is logged after the owner change.
  EXPECT_EQ(kinds, (std::vector<ActionKind>{ActionKind::MineOwner, ActionKind::FogReveal, ActionKind::HeroStep}));
  const auto& mine = static_cast<const MineOwnerAction&>(*g->actionLog.Entries()[0]);
  EXPECT_EQ(mine.oldOwner, 4);
  EXPECT_EQ(mine.newOwner, 1);
  const auto& step = static_cast<const HeroStepAction&>(*g->actionLog.Entries()[2]);
  EXPECT_EQ(step.oldFacing, 6);
  EXPECT_EQ(step.from, P(3, 4));

  // Undo of the step puts the hero back where it was, facing as before.
  g->PlaceOnMap(h.placement, 34, h.id);
  g->RemoveFromMap(h.placement);
  h.placement.x = 2, h.placement.y = 5, h.direction = 5;
  g->PlaceOnMap(h.placement, 34, h.id);
  step.Undo(*g);
  EXPECT_EQ(h.placement.x, 3);
  EXPECT_EQ(h.placement.y, 4);
  EXPECT_EQ(h.direction, 6);
  EXPECT_EQ(g->map.Cell(3, 4, 0).objectClass, 34);
  EXPECT_NE(g->map.Cell(2, 5, 0).objectClass, 34);
  mine.Undo(*g);
  EXPECT_EQ(g->mines[1].owner, 4);
}

// A hero that stood on no cell (one a tavern offers) given to a player: the entry logs him as
// coming from nowhere, the saved log reads back, and undo leaves him on no cell again.
TEST_F(ActionLogTest, AHeroFromNowhereIsSavedLoadedAndUndone) {
  worldHooks = WorldHooks{};
  InstallActionLogHooks();
  currentPlayerIndex = 1;
  Hero& h = g->heroes[9];
  h.id = 9;
  h.placement = MapPlacement{};
  ASSERT_TRUE(h.GiveToPlayer(1, P(6, 7), true));
  ASSERT_EQ(g->actionLog.Entries().size(), 1u);
  const auto& placed = static_cast<const HeroPlacedAction&>(*g->actionLog.Entries()[0]);
  EXPECT_TRUE(mappoint::Equals(placed.oldPosition, mappoint::INVALID));
  EXPECT_EQ(placed.newPosition, P(6, 7));

  ActionLog back;
  ASSERT_EQ(ReadLog(WriteLog(g->actionLog), back), "");
  ASSERT_EQ(back.Entries().size(), 1u);
  ASSERT_EQ(back.Entries()[0]->GetType(), ActionKind::HeroPlaced);
  back.Entries()[0]->Undo(*g);
  EXPECT_EQ(h.placement, MapPlacement{});
  EXPECT_NE(g->map.Cell(6, 7, 0).objectClass, 34);

  // Only the old place may be nowhere: a hero is never put on no cell.
  ActionLog refused;
  EXPECT_NE(ReadLog(Cat({I32(1), {9, 0}, I32(9), {1, 0xFF}, I32(mappoint::INVALID), I32(P(1, 1)), {0, 0}}), refused), "");
}

}  // namespace
