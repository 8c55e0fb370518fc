// The set-up table's rules: people at the table, default colours, hero candidates by town,
// town, hero, bonus and handicap cycling, the colour-flag rotation, and the record's form.
#include <gtest/gtest.h>

#include <memory>

#include "WorldTablesFixture.h"
#include "engine/core/BinaryReader.h"
#include "frontend/PlayerSetup.h"
#include "world/Game.h"

namespace {

class PlayerSetupTest : public ::testing::Test {
 protected:
  // The world tables are loaded once for the whole class, while each test gets a new Game and can
  // change its header and setup freely.
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    g = std::make_unique<Game>();
    // Eight heroes per class, in id order: town 0 (classes 0 and 1) has heroes 0-15.
    for (int h = 0; h < MAX_HEROES; ++h) g->heroes[static_cast<size_t>(h)].heroClass = h / 8;
    // All heroes start free; a test takes one out by giving its pool entry another value.
    g->heroPool.fill(HERO_POOL_FREE);
    // Colours that a test never sets up keep 255 here. Colour() replaces it with 0 for a
    // human-capable colour and 10 for a computer-only one.
    for (int i = 0; i < 8; ++i) g->setup.seat[i] = 255;
  }
  // Colour i takes part with the given capabilities and town types.
  ScenarioPlayer& Colour(int i, bool human, bool computer, uint8_t towns, bool randomTown = false) {
    ScenarioPlayer& p = g->scenarioHeader.players[i];
    p.human = human;
    p.computer = computer;
    // Bit n allows town type n, so 0x0C allows towns 2 and 3.
    p.allowedTownTypes = towns;
    p.randomTown = randomTown;
    g->setup.seat[i] = human ? 0 : 10;
    // Returning the reference lets a test add to the colour in the same line, as the hero tests do
    // with hasMainTown.
    return p;
  }

  std::unique_ptr<Game> g;
};

TEST_F(PlayerSetupTest, PeopleJoinOnceAndANinthIsRefused) {
  PlayerSetup t(*g, TABLE_NETWORK_HOST, false);
  for (int id = 100; id < 108; ++id) EXPECT_TRUE(t.AddSetupPlayer(id, "p" + std::to_string(id)));
  // A second join under a known id succeeds without taking a slot, and the first name stays.
  EXPECT_TRUE(t.AddSetupPlayer(103, "again"));
  EXPECT_EQ(t.FindSlotById(103)->name, "p103");
  EXPECT_FALSE(t.AddSetupPlayer(200, "ninth"));
  // Slots fill in joining order, so id 105, the sixth to join, sits at index 5.
  EXPECT_EQ(t.SlotIndexById(105), 5);
  EXPECT_EQ(t.SlotIndexById(200), -1);
  EXPECT_EQ(t.FindSlotById(0), nullptr);
  EXPECT_EQ(t.players[7].ordinal, 7);
  // People carry their slot number as ordinal; the records kept per colour have -1 because no
  // person stands behind them.
  EXPECT_EQ(t.colourRecords[3].ordinal, -1);
}

TEST_F(PlayerSetupTest, SinglePlayerTakesTheFirstHumanOnlyColourWithItsTown) {
  Colour(0, true, true, 1);
  // Colour 0 comes earlier but a computer could play it too, so the colour open to people only is
  // preferred. Its town comes from the setup: the mask allows 2 and 3, and 3 was chosen.
  Colour(2, true, false, 0x0C);
  g->setup.townType[2] = 3;
  PlayerSetup t(*g, TABLE_SINGLE, false);
  t.FillSinglePlayer("Me");
  t.AssignDefaultColours();
  EXPECT_EQ(t.LocalSlot()->colour, 2);
  EXPECT_EQ(t.LocalSlot()->townChoice, 3);

  // Only computers: the local player takes the first and it becomes a human colour.
  for (auto& p : g->scenarioHeader.players) p = ScenarioPlayer{};
  Colour(4, false, true, 1);
  Colour(6, false, true, 1);
  t.AssignDefaultColours();
  EXPECT_EQ(t.LocalSlot()->colour, 4);
  // Giving the colour to a person changes the scenario header itself, not only the table.
  EXPECT_TRUE(g->scenarioHeader.players[4].human);
}

TEST_F(PlayerSetupTest, HotSeatGivesHumanColoursInOrderAndLoadSkipsDefeated) {
  Colour(1, true, true, 1);
  Colour(3, true, true, 1);
  Colour(5, true, true, 1);
  PlayerSetup t(*g, TABLE_HOT_SEAT, false);
  t.FillHotSeat({"Ann", "Bob"});
  t.AssignDefaultColours();
  // Hot-seat people get ids from 1 in the order of their names: Ann is 1 and Bob is 2.
  EXPECT_EQ(t.FindSlotById(1)->colour, 1);
  EXPECT_EQ(t.FindSlotById(2)->colour, 3);
  EXPECT_EQ(t.FindSlotByColour(5), nullptr);

  PlayerSetup load(*g, TABLE_HOT_SEAT, true);
  load.FillHotSeat({"Ann", "Bob"});
  g->playerDefeated[1] = 1;
  // The save marks colours 1 and 5 as human. Colour 1 is defeated, so Ann gets 5; Bob then falls
  // back to 3, which is not marked but still in the game.
  savedGameHumanFlags = {0, 1, 0, 0, 0, 1, 0, 0};
  load.AssignDefaultColours();
  EXPECT_EQ(load.FindSlotById(1)->colour, 5);
  EXPECT_EQ(load.FindSlotById(2)->colour, 3);
  EXPECT_FALSE(load.TakesPart(1));
  // This is a global, so it is cleared to keep the flags away from the next test.
  savedGameHumanFlags = {};
}

TEST_F(PlayerSetupTest, CandidatesAreFreeHeroesOfTheTownsClassesInIdOrder) {
  Colour(0, true, false, 1 << 1);
  g->heroPool[17] = 3;  // owned
  PlayerSetup t(*g, TABLE_SINGLE, false);
  t.FillSinglePlayer("Me");
  t.AssignDefaultColours();
  t.ComputeHeroCandidates();
  const SetupPlayerSlot& s = *t.LocalSlot();
  // Town 1: classes 3 and 2, heroes 16-31 less hero 17.
  ASSERT_EQ(s.candidateCount, 15);
  // The two classes cover 16 heroes, and the owned one leaves a gap in the ids: index 1 holds 18,
  // and index 14 holds 31.
  EXPECT_EQ(s.heroCandidates[0], 16);
  EXPECT_EQ(s.heroCandidates[1], 18);
  EXPECT_EQ(s.heroCandidates[14], 31);
  EXPECT_EQ(TownHeroClasses(3), (std::array<int, 2>{6, 7}));
}

TEST_F(PlayerSetupTest, HeroCyclingSkipsAHeroAnotherColourChose) {
  Colour(0, true, true, 1).hasMainTown = 1;
  Colour(1, true, true, 1).hasMainTown = 1;
  PlayerSetup t(*g, TABLE_HOT_SEAT, false);
  t.FillHotSeat({"Ann", "Bob"});
  t.AssignDefaultColours();
  t.ComputeHeroCandidates();
  // These refer to slots inside the table, so changes made through them are what the following
  // calls see.
  SetupPlayerSlot& ann = *t.FindSlotByColour(0);
  SetupPlayerSlot& bob = *t.FindSlotByColour(1);
  ann.candidateCount = bob.candidateCount = 3;
  // A hero choice is an index into the slot's own candidates. Both colours have the same town and
  // so the same list, which makes index 1 the same hero for both.
  bob.heroChoice = 1;
  ASSERT_TRUE(t.IsHeroTakenByOther(ann.heroCandidates[1], 0));
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    t.CycleHero(0, true);
    seen.push_back(ann.heroChoice);
  }
  // The cycle starts at -1, the random hero, and skips Bob's index 1: -1, 0, 2 and back to -1.
  EXPECT_EQ(seen, (std::vector<int>{0, 2, -1}));
  t.CycleHero(0, false);
  EXPECT_EQ(ann.heroChoice, 2);
  t.CycleHero(0, false);
  EXPECT_EQ(ann.heroChoice, 0);
  // A conflict is resolved by the higher colour stepping on.
  ann.heroChoice = 1;
  // Both slots now hold index 1. Ann has the lower colour and keeps it; Bob moves to 2, the next
  // one free.
  t.ResolveHeroConflicts();
  EXPECT_EQ(bob.heroChoice, 2);
  EXPECT_EQ(ann.heroChoice, 1);
}

TEST_F(PlayerSetupTest, TownCyclingFollowsTheAllowedTypes) {
  struct Case {
    uint8_t mask;
    bool randomTown;
    int from;
    bool right;
    int to;
  };
  // Mask 0x4A allows towns 1, 3 and 6. With all eight allowed, a step right from 7 reaches random
  // (-1), but with 0x4A a step right from 6 goes straight to 1, and a step left from 1 goes to 6.
  const Case cases[] = {
      {0xFF, true, -1, true, 0}, {0xFF, true, 3, true, 4}, {0xFF, true, 7, true, -1},
      {0xFF, true, -1, false, 7}, {0xFF, true, 0, false, -1},
      {0x4A, true, -1, false, 6}, {0x4A, true, -1, true, 1}, {0x4A, true, 6, true, 1}, {0x4A, true, 1, false, 6},
      {0x81, false, 7, true, 0}, {0x81, false, 0, false, 7},
  };
  for (const Case& c : cases) {
    Colour(0, true, true, c.mask, c.randomTown);
    PlayerSetup t(*g, TABLE_SINGLE, false);
    t.FillSinglePlayer("Me");
    // The colour is set by hand because AssignDefaultColours would also choose a town and hide the
    // starting point under test.
    t.LocalSlot()->colour = 0;
    t.LocalSlot()->townChoice = c.from;
    t.CycleTown(0, c.right);
    EXPECT_EQ(t.LocalSlot()->townChoice, c.to) << int(c.mask) << " from " << c.from << (c.right ? " right" : " left");
  }
  // One town and no random choice: the town is fixed.
  Colour(0, true, true, 1 << 4, false);
  PlayerSetup t(*g, TABLE_SINGLE, false);
  t.FillSinglePlayer("Me");
  t.LocalSlot()->colour = 0;
  EXPECT_FALSE(t.MayChangeTown(0));
  // No choice was made, so the town shown comes from the only bit in the mask.
  EXPECT_EQ(t.RowTown(0), 4);
  // An empty mask keeps a random town.
  Colour(0, true, true, 0, true);
  // The table was made before the mask changed; it works on the same Game and so sees the new one.
  t.CycleTown(0, true);
  EXPECT_EQ(t.LocalSlot()->townChoice, -1);
}

TEST_F(PlayerSetupTest, BonusCyclingSkipsArtifactWithoutAHeroAndResourceOnARandomTown) {
  Colour(0, true, true, 1);
  PlayerSetup t(*g, TABLE_SINGLE, false);
  t.FillSinglePlayer("Me");
  t.LocalSlot()->colour = 0;
  auto cycle = [&](bool right, int steps) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      t.CycleBonus(0, right);
      seen.push_back(t.LocalSlot()->startingBonus);
    }
    return seen;
  };
  // The order is artifact 0, gold 1, resource 2, random 3, and a new slot starts at random.
  // Without a hero the artifact is passed over, so 3 steps right to 1.
  EXPECT_EQ(cycle(true, 4), (std::vector<int>{1, 2, 3, 1}));
  t.LocalSlot()->startingBonus = BONUS_RANDOM;
  EXPECT_EQ(cycle(false, 4), (std::vector<int>{2, 1, 3, 2}));
  g->scenarioHeader.players[0].hasMainTown = 1;
  t.LocalSlot()->startingBonus = BONUS_RANDOM;
  EXPECT_EQ(cycle(true, 4), (std::vector<int>{0, 1, 2, 3}));
  // A random town offers no resource.
  Colour(0, true, true, 0x03, true);
  t.LocalSlot()->townChoice = -1;
  t.LocalSlot()->startingBonus = BONUS_GOLD;
  // Resource is skipped, so gold steps right to random; below, random steps left to gold for the
  // same reason.
  EXPECT_EQ(cycle(true, 1), (std::vector<int>{3}));
  t.LocalSlot()->startingBonus = BONUS_RANDOM;
  EXPECT_EQ(cycle(false, 1), (std::vector<int>{1}));
}

TEST_F(PlayerSetupTest, HandicapCyclesOnlyForAHostOrAHotSeatTable) {
  Colour(0, true, true, 1);
  PlayerSetup single(*g, TABLE_SINGLE, false);
  single.CycleHandicap(0);
  // Nobody holds colour 0 in these tables, so the handicap is read from the record kept for the
  // colour itself.
  EXPECT_EQ(single.RecordOfColour(0).handicap, 0);
  PlayerSetup host(*g, TABLE_NETWORK_HOST, false);
  for (int expected : {1, 2, 0}) {
    host.CycleHandicap(0);
    EXPECT_EQ(host.RecordOfColour(0).handicap, expected);
  }
  PlayerSetup load(*g, TABLE_NETWORK_HOST, true);
  load.CycleHandicap(0);
  EXPECT_EQ(load.RecordOfColour(0).handicap, 0);
}

TEST_F(PlayerSetupTest, ClickingAFlagHandsTheColourToEachPersonInTurnThenFreesIt) {
  for (int i = 0; i < 3; ++i) Colour(i, true, true, 1);
  PlayerSetup t(*g, TABLE_NETWORK_HOST, false);
  t.AddSetupPlayer(11, "A");
  t.AddSetupPlayer(12, "B");
  t.AddSetupPlayer(13, "C");
  t.players[0].colour = 0;
  t.players[1].colour = 1;
  t.players[2].colour = 2;
  auto colours = [&]() { return std::vector<int>{t.players[0].colour, t.players[1].colour, t.players[2].colour}; };
  t.ClickColourFlag(0);
  // The colour moves from A to B, and A is left with none, because B's former colour is not handed
  // over in exchange.
  EXPECT_EQ(colours(), (std::vector<int>{-1, 0, 2}));
  t.ClickColourFlag(0);
  // Next C takes colour 0 and B goes back to 1. One more click frees it: C returns to 2 and nobody
  // holds 0, so the click after that starts again with A.
  EXPECT_EQ(colours(), (std::vector<int>{-1, 1, 0}));
  t.ClickColourFlag(0);
  EXPECT_EQ(colours(), (std::vector<int>{-1, 1, 2}));
  EXPECT_EQ(t.FindSlotByColour(0), nullptr);
  t.ClickColourFlag(0);
  EXPECT_EQ(colours(), (std::vector<int>{0, 1, 2}));
  // A guest changes nothing.
  PlayerSetup guest(*g, TABLE_NETWORK_GUEST, false);
  guest.AddSetupPlayer(11, "A");
  guest.players[0].colour = 0;
  guest.ClickColourFlag(1);
  EXPECT_EQ(guest.players[0].colour, 0);
}

TEST_F(PlayerSetupTest, SinglePlayerFlagMovesTheLocalColourAndTheTeamsFollow) {
  Colour(0, true, true, 1);
  Colour(1, true, true, 1);
  Colour(2, false, true, 1);
  // Colours 1 and 2 share a team and colour 0 stands alone, so moving the local player from 0 to 1
  // swaps the two lists. The local colour counts among its own allies.
  g->scenarioHeader.team = {0, 1, 1, 3, 4, 5, 6, 7};
  PlayerSetup t(*g, TABLE_SINGLE, false);
  t.FillSinglePlayer("Me");
  t.AssignDefaultColours();
  ASSERT_EQ(t.LocalSlot()->colour, 0);
  std::vector<int> allies, enemies;
  t.ComputeTeamFlags(allies, enemies);
  EXPECT_EQ(allies, (std::vector<int>{0}));
  EXPECT_EQ(enemies, (std::vector<int>{1, 2}));
  t.ClickColourFlag(2);  // computer only: not clickable
  EXPECT_EQ(t.LocalSlot()->colour, 0);
  t.ClickColourFlag(1);
  EXPECT_EQ(t.LocalSlot()->colour, 1);
  t.ComputeTeamFlags(allies, enemies);
  EXPECT_EQ(allies, (std::vector<int>{1, 2}));
  EXPECT_EQ(enemies, (std::vector<int>{0}));
}

TEST_F(PlayerSetupTest, OptionButtonsReachTheirColoursCommand) {
  Colour(0, true, true, 1);
  Colour(1, true, true, 0x03, true);
  PlayerSetup t(*g, TABLE_HOT_SEAT, false);
  t.FillHotSeat({"Ann", "Bob"});
  t.AssignDefaultColours();
  EXPECT_TRUE(HandleOptionButton(t, ID_BONUS_RIGHT + 0));
  EXPECT_EQ(t.FindSlotByColour(0)->startingBonus, BONUS_GOLD);
  EXPECT_TRUE(HandleOptionButton(t, ID_TOWN_RIGHT + 1));
  EXPECT_EQ(t.FindSlotByColour(1)->townChoice, 0);
  EXPECT_TRUE(HandleOptionButton(t, ID_HANDICAP + 1));
  EXPECT_EQ(t.FindSlotByColour(1)->handicap, 1);
  // Button ids are a base plus the colour 0-7; base plus 8 belongs to no colour and is reported as
  // not handled.
  EXPECT_FALSE(HandleOptionButton(t, ID_COLOUR_FLAG + 8));
  EXPECT_EQ(t.RowName(1), "Bob");
}

TEST_F(PlayerSetupTest, RecordKeepsItsFixedFormAndRefusesBadValues) {
  SetupPlayerSlot s;
  s.playerId = 0x01020304;
  // The name field takes 24 bytes from offset 4, so 30 letters are cut to 23 and the last byte is
  // the terminator.
  s.name = std::string(30, 'x');
  s.candidateCount = 2;
  s.heroCandidates[1] = 77;
  s.heroChoice = 1;
  s.colour = 5;
  s.handicap = 2;
  BinaryWriter w;
  s.Write(w);
  ASSERT_EQ(w.Size(), SETUP_PLAYER_SLOT_SIZE);
  EXPECT_EQ(w.Data()[0], 0x04);
  EXPECT_EQ(w.Data()[4 + 23], 0);
  // Candidates start at offset 40 with 4 bytes each, so index 1 is at 44. Numbers are stored low
  // byte first, which is why single bytes can be checked.
  EXPECT_EQ(w.Data()[40 + 4], 77);
  EXPECT_EQ(w.Data()[108], 5);
  EXPECT_EQ(w.Data()[116], 2);
  SetupPlayerSlot back;
  BinaryReader r(w.Data());
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.ChosenHero(), 77);
  EXPECT_EQ(back.name, std::string(23, 'x'));
  std::vector<uint8_t> bad = w.Data();
  bad[36] = 17;  // more candidates than the record holds
  BinaryReader badReader(bad);
  SetupPlayerSlot untouched;
  EXPECT_FALSE(untouched.Read(badReader));
  // The id comes before the bad count in the record and was readable, yet the slot is unchanged: a
  // refused record leaves no partial values behind.
  EXPECT_EQ(untouched.playerId, 0);
}

}  // namespace
