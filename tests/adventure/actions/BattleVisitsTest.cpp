// The battles and captures of the map on the adventure screen's test map: the monster's
// decision table, the threat level's boundaries, the guard split from a fixed cell, monster
// encounters with their texts, joins, payments, flights and rewards, and the captures of
// mines, lighthouses, towns, dwellings, garrisons and captive heroes with their log entries.
// Battles are fought out by a recording computer player that decides the winner.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapViewFixture.h"
#include "SiteVisitFixture.h"
#include "WorldTablesFixture.h"
#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/Captures.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "screens/Recruitment.h"
#include "world/ComputerPlayer.h"
#include "world/GameOver.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"

namespace advtest {
namespace {

// Gold's index in a player's resources and in a creature's cost. The dialogs show the same number
// for it, as in "[6 500]" for 500 gold.
constexpr int GOLD = 6;
// Object classes as a map cell stores them. The tests place objects by these numbers and compare
// objectClass with them afterwards to see whether an object is still there.
constexpr int MONSTER = 54, MINE = 53, LIGHTHOUSE = 42, TOWN = 98, DWELLING = 17, GARRISON = 33, CAPTIVE = 62;

// Fights every battle by the prepared outcome: a win empties the defenders, a loss leaves
// them as they are (after `defenderLosses` creatures of the first stack fell).
class RecordingComputer : public ComputerPlayer {
 public:
  // The defenders as they stood when each battle began, one army per battle. Its size is also how
  // the tests count battles.
  std::vector<Army> battles;
  // Runs parallel to `battles`: true where the battle was given a town, which marks a siege rather
  // than a fight in the open.
  std::vector<bool> besieged;
  bool attackerWins = true;
  int defenderLosses = 0;
  // The answer for each object a computer player weighs up. At 0 the monsters without an offer and
  // the guarded mines are left alone, at 1 such a monster is hunted.
  int objectValue = 0;
  bool pays = false;
  // The decisions asked of the computer player, in order, as short texts. Comparing the whole list
  // also shows that nothing else was asked.
  std::vector<std::string> calls;
  bool SimulateBattle(Hero&, Hero* defender, Army& defenders, Town* town, const MapCell*) override {
    // The copy has to be taken before the outcome is applied, because a win empties this same army
    // and a loss shrinks it.
    battles.push_back(defenders);
    besieged.push_back(town != nullptr);
    calls.push_back("battle" + std::string(defender ? " hero " + std::to_string(defender->id) : ""));
    if (attackerWins) {
      defenders.Clear();
    } else {
      // Losses come from the first stack that has creatures, and the loop stops there whatever the
      // other stacks hold.
      for (int s = 0; s < ARMY_SLOTS; ++s)
        if (defenders.counts[s] > 0) {
          // At least one creature of the stack survives, so a lost battle cannot empty the
          // defenders: with 5 losses a stack of 6 keeps 1, and a stack of 3 also keeps 1.
          defenders.counts[s] -= std::min(defenderLosses, defenders.counts[s] - 1);
          break;
        }
    }
    return attackerWins;
  }
  int ValueOfObjectAt(const Hero&, uint32_t) override { return objectValue; }
  bool PrefersNotToFight(Hero&, const MapCell&, int, int, int cost) override {
    calls.push_back("pay? " + std::to_string(cost));
    return pays;
  }
  void VisitOwnTown(Hero&, Town& t) override { calls.push_back("own town " + std::to_string(t.townId)); }
  void RecruitAtDwelling(Hero&, Dwelling&) override { calls.push_back("recruit"); }
  void TakeFromGarrison(Hero&, Garrison&) override { calls.push_back("garrison"); }
  void AcceptJoiningCreatures(Hero&, int type, int count) override {
    calls.push_back("no room " + std::to_string(type) + " x" + std::to_string(count));
  }
};

// Puts the recording player, the scripted dialogs and readable texts in place of the game's
// globals, and restores those globals after each test. A test sets up a hero and an object, calls
// one visit function, and then reads four traces: the dialogs shown, the computer player's calls,
// the action log and the messages sent.
class BattleVisitsTest : public MapViewFixture {
 protected:
  // The tables are loaded once for the whole suite. Tests therefore share them, and whatever SetUp
  // changes in them must be put back by TearDown.
  static void SetUpTestSuite() { ASSERT_TRUE(LoadGeneratedWorldTables()); }

  void SetUp() override {
    // The base fixture goes first, since the lines below already use its game and its adventure
    // manager.
    MapViewFixture::SetUp();
    savedTraits_ = creatureTraits;
    savedAdv_ = advManager;
    savedEvents_ = adventureEventTexts;
    advManager = &adv;
    visitDialogs = &dialogs;
    computerPlayer = &ai;
    crossFadesAllowed = false;
    gameOverChecksEnabled = false;
    game->players[0].isHuman = 0;  // battles are fought out by the recording computer player
    game->setup.difficulty = 1;
    // Starting from empty hooks leaves just the five set below active. They capture this fixture,
    // so TearDown clears them before the fixture goes away.
    worldHooks = WorldHooks{};
    worldHooks.broadcast = [this](WorldMessage kind, const std::vector<int32_t>& fields) {
      sent.push_back(Sent(kind, fields));
    };
    worldHooks.recordObjectRemoved = [this](uint32_t at, int index, int32_t, int) {
      log.push_back("removed " + std::to_string(index) + " at " + At(at));
    };
    worldHooks.recordMineOwner = [this](int mine, int owner) {
      log.push_back("mine " + std::to_string(mine) + " owner " + std::to_string(owner));
    };
    worldHooks.recordTownOwner = [this](int town, int owner) {
      log.push_back("town " + std::to_string(town) + " owner " + std::to_string(owner));
    };
    worldHooks.recordHeroPlaced = [this](const Hero& h, int owner, uint32_t at, bool aboard) {
      log.push_back("placed " + std::to_string(h.id) + " for " + std::to_string(owner) + " at " + At(at) +
                    (aboard ? " aboard" : ""));
    };
    // Texts that show their arguments.
    for (size_t i = 0; i < adventureEventTexts.size(); ++i) adventureEventTexts[i] = "e" + std::to_string(i);
    // These texts take arguments, so their placeholders have to match in number and type what the
    // visit code fills in. The others are bare numbers such as "e87", which let a test name the
    // text it expects.
    adventureEventTexts[35] = "e35 %s: %s";
    adventureEventTexts[36] = "e36 %s: %s/%s/%s/%s";
    adventureEventTexts[86] = "e86 %s";
    adventureEventTexts[88] = "e88 %s for %d";
    // The trailing space matters: this text is put in front of text 90 to make one question, "e89
    // e90 12 ... for 600".
    adventureEventTexts[89] = "e89 ";
    adventureEventTexts[90] = "e90 %d %s for %d";
    adventureEventTexts[91] = "e91 %s";
    texts_.clear();
    for (int i = 0; i < 700; ++i) texts_.push_back("g" + std::to_string(i));
    texts_[422] = "g422 %s|%s|%s";
    texts_[423] = "g423 %s";
    texts_[424] = "g424 %d %s";
    texts_[426] = "g426 %s";
    textPointers_.clear();
    // The pointers are collected only once texts_ is complete. Adding a string can move the
    // earlier ones in memory, which would leave pointers already taken dangling.
    for (const std::string& t : texts_) textPointers_.push_back(t.c_str());
    savedTexts_ = generalText;
    savedTextCount_ = generalTextCount;
    // The global now points into this fixture's vectors, so they must stay unchanged until
    // TearDown puts the old pointer back.
    generalText = textPointers_.data();
    generalTextCount = static_cast<int>(textPointers_.size());
    for (int r = 0; r < MINE_EVENT_TEXT_COUNT; ++r) {
      savedMineTexts_[r] = mineEventText[r];
      mineEventText[r] = kMineTexts[r];
    }
    // Creatures: a neutral one that never upgrades, a town's base creature and its upgrade, a
    // first-level and a higher-level one for the dwellings.
    for (int c = 0; c < NUM_CREATURES; ++c) {
      // Each search keeps the first creature that fits, since its index is no longer negative
      // afterwards. The tests thus do not depend on fixed creature numbers; the asserts below stop
      // the setup if a kind is absent from the tables.
      if (neutral < 0 && creatureTraits[c].town < 0 && !IsUpgradableCreature(c)) neutral = c;
      if (base < 0 && IsUpgradableCreature(c)) base = c;
      if (levelZero < 0 && creatureTraits[c].town >= 0 && creatureTraits[c].level == 0) levelZero = c;
      if (levelTwo < 0 && creatureTraits[c].town >= 0 && creatureTraits[c].level == 2) levelTwo = c;
    }
    ASSERT_GE(neutral, 0);
    ASSERT_GE(base, 0);
    ASSERT_GE(levelZero, 0);
    ASSERT_GE(levelTwo, 0);
    strong = levelTwo;
    // Fixed values make the expected numbers computable: 12 neutral creatures are worth 120 and
    // cost 600 gold, while 100 strong ones are worth 100000, far past the ratio of 7 where the
    // threat level has reached its top of 11.
    creatureTraits[neutral].aiValue = 10;
    creatureTraits[neutral].cost[GOLD] = 50;
    creatureTraits[strong].aiValue = 1000;
  }

  void TearDown() override {
    // Everything borrowed goes back before the base fixture is torn down. The text pointers matter
    // most, because the strings behind them die with this object.
    for (int r = 0; r < MINE_EVENT_TEXT_COUNT; ++r) mineEventText[r] = savedMineTexts_[r];
    generalText = savedTexts_;
    generalTextCount = savedTextCount_;
    adventureEventTexts = savedEvents_;
    worldHooks = WorldHooks{};
    gameOverChecksEnabled = true;
    crossFadesAllowed = true;
    computerPlayer = nullptr;
    visitDialogs = nullptr;
    advManager = savedAdv_;
    creatureTraits = savedTraits_;
    MapViewFixture::TearDown();
  }

  // Turns a message into one line, the kind's number followed by its fields. SetUp's hook and
  // WasSent both use it, so a sent message and an expected one compare as plain strings.
  static std::string Sent(WorldMessage kind, const std::vector<int32_t>& fields) {
    std::string s = "message " + std::to_string(static_cast<int>(kind));
    for (int32_t f : fields) s += " " + std::to_string(f);
    return s;
  }
  // True if this message was sent at least once, with the same fields in the same order. Other
  // messages and the order of sending are not checked.
  bool WasSent(WorldMessage kind, const std::vector<int32_t>& fields) const {
    return std::find(sent.begin(), sent.end(), Sent(kind, fields)) != sent.end();
  }
  // A hero of `owner` who is not on the map (a town's garrison hero).
  Hero& Owned(int id, int owner) {
    // Ownership is kept in three places, the hero's owner, the hero pool and the player's hero
    // list, and all three have to agree.
    Hero& h = game->heroes[id];
    h.id = id;
    h.owner = static_cast<int8_t>(owner);
    h.army.Clear();
    game->heroPool[id] = static_cast<uint8_t>(owner);
    game->players[owner].AddHero(id);
    return h;
  }
  static std::string At(uint32_t p) { return std::to_string(mappoint::X(p)) + "," + std::to_string(mappoint::Y(p)); }
  // Packs a point on level 0, where the objects of these tests stand.
  static uint32_t P(int x, int y) { return mappoint::Pack(x, y, 0); }

  // Player 0's hero 1, selected (lifted off the map), with an army of `count` strong creatures.
  Hero& Visitor(int x, int y, int count = 0) {
    Hero& h = AddHero(1, 0, x, y);
    h.movementLeft = h.maxMovement = 1500;
    // With count 0 the hero keeps an empty army. That gives the lowest threat level, -3, which
    // several monster tests build on.
    h.army.Clear();
    if (count > 0) h.army.AddCreatures(strong, count, -1);
    // Selecting comes last, after the hero is on the map with his army. The visits that take no
    // hero, such as VisitTown and VisitLighthouse, depend on this selection.
    adv.SelectHero(1, false, false, false);
    return h;
  }
  // An object of `objectClass` at (x, y) with its data and subtype.
  MapCell& Object(int objectClass, int x, int y, int32_t data, int subtype = 0) {
    // What `data` means depends on the class: packed fields for a monster, an index for a mine,
    // dwelling or garrison, the hero's id for a captive. `subtype` carries the creature for a
    // monster.
    const int t = AddTemplate(objectClass);
    AddObject(t, x, y, 1, data);
    MapCell& c = game->map.Cell(x, y, 0);
    c.subtype = static_cast<int16_t>(subtype);
    return c;
  }
  // Packs a monster's cell data: the count in bits 0 to 11, the threshold in 12 to 16, the refusal
  // to flee in 17, and a message record's index from bit 19 with bit 31 set to say there is one.
  // The count must stay below 4096 or it spills into the threshold.
  static int32_t MonsterData(int count, int threshold, bool neverFlees = false, int record = -1) {
    // The mask keeps the threshold's low five bits, so a negative one is stored in two's
    // complement: -3 becomes 29, and MonsterThreshold reads it back as -3.
    uint32_t d = static_cast<uint32_t>(count) | (static_cast<uint32_t>(threshold & 31) << 12);
    if (neverFlees) d |= 1u << 17;
    if (record >= 0) d |= (static_cast<uint32_t>(record) << 19) | 0x80000000u;
    return static_cast<int32_t>(d);
  }
  Mine& AddMine(int x, int y, int kind, int guardType, int guardCount, int owner = -1) {
    Mine m;
    m.kind = static_cast<uint8_t>(kind);
    m.owner = static_cast<int8_t>(owner);
    m.guardType = guardType;
    m.guardCount = static_cast<uint8_t>(guardCount);
    m.x = static_cast<uint8_t>(x);
    m.y = static_cast<uint8_t>(y);
    m.level = 0;
    game->mines.push_back(m);
    // The reference holds only until the next mine is added, because the vector may move its
    // elements. Tests with two mines go through game->mines by index instead.
    return game->mines.back();
  }
  Town& AddTown(int x, int y, int owner) {
    Town t;
    // The id is the town's index in game->towns, so it must be taken before the town is added.
    t.townId = static_cast<uint8_t>(game->towns.size());
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    t.townLevel = 0;
    t.townOwner = static_cast<int8_t>(owner);
    game->towns.push_back(t);
    // An owned town also has to be in its player's list. With owner -1 the town belongs to nobody
    // and no list changes.
    if (owner >= 0) game->players[owner].townIds[game->players[owner].townCount++] = t.townId;
    return game->towns.back();
  }
  int Gold() const { return game->players[0].resources[GOLD]; }

  ScriptedDialogs dialogs;
  RecordingComputer ai;
  std::vector<std::string> log;   // the action log's records
  std::vector<std::string> sent;  // the messages to the other machines
  int neutral = -1, base = -1, levelZero = -1, levelTwo = -1, strong = -1;

 private:
  static constexpr const char* kMineTexts[MINE_EVENT_TEXT_COUNT] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"};
  std::array<CreatureTraits, NUM_CREATURES> savedTraits_;
  std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> savedEvents_;
  AdvManager* savedAdv_ = nullptr;
  std::vector<std::string> texts_;
  std::vector<const char*> textPointers_;
  const char* const* savedTexts_ = nullptr;
  int savedTextCount_ = 0;
  std::array<const char*, MINE_EVENT_TEXT_COUNT> savedMineTexts_{};
};

// ---------------------------------------------------------------------------------------------
// The decision and the threat level

TEST(MonsterDecisionTest, ThresholdAgainstTheHerosStanding) {
  // In the notes beside the rows S is share, D is diplomacy and K is threshold. A, the hero's
  // standing, is the sum of share, threat and diplomacy.
  struct Row {
    int share, threat, diplomacy, threshold;
    MonsterOffer offer;
    bool exact;
  };
  const Row rows[] = {
      {0, 0, 0, 1, MonsterOffer::Fight, false},      // K above A
      {0, -3, 0, -2, MonsterOffer::Fight, false},
      {0, 1, 0, 1, MonsterOffer::FreeJoin, true},    // K == A and within S + D + 1
      {1, 2, 0, 2, MonsterOffer::FreeJoin, false},
      {0, -3, 0, -4, MonsterOffer::FreeJoin, false},  // a threshold below zero (map value 28)
      {0, 11, 2, 3, MonsterOffer::FreeJoin, false},
      {0, 11, 2, 4, MonsterOffer::PaidJoin, false},   // S + D + 1 < K <= S + 2D + 1
      {0, 11, 2, 5, MonsterOffer::PaidJoin, false},
      {2, 0, 1, 3, MonsterOffer::FreeJoin, true},
      {0, 3, 1, 3, MonsterOffer::PaidJoin, false},
      {0, 2, 1, 3, MonsterOffer::PaidJoin, true},
      {0, 11, 2, 6, MonsterOffer::None, false},       // beyond both offers
      {0, 11, 2, 13, MonsterOffer::None, true},
      {0, 11, 2, 14, MonsterOffer::Fight, false},
      {2, 11, 3, 15, MonsterOffer::None, false},
  };
  for (const Row& r : rows) {
    // The row {0, 11, 2, 4} gives A = 13, so the monster does not fight at once. K = 4 is past S +
    // D + 1 = 3 but within S + 2D + 1 = 5, hence a paid join. With K = 14 it exceeds A and the
    // monster fights.
    const MonsterDecision d = DecideMonsterEncounter(r.share, r.threat, r.diplomacy, r.threshold);
    EXPECT_EQ(d.offer, r.offer) << r.share << " " << r.threat << " " << r.diplomacy << " " << r.threshold;
    // `exact` means that K equals A. The encounter needs it later, since a monster at the exact
    // threshold fights where another would flee.
    EXPECT_EQ(d.exact, r.exact) << r.share << " " << r.threat << " " << r.diplomacy << " " << r.threshold;
  }
}

TEST(MonsterDecisionTest, ThreatLevelBoundaries) {
  const std::pair<float, int> rows[] = {{100.0f, 11}, {7.0f, 11}, {6.99f, 11}, {6.49f, 10}, {1.5f, 1},
                                        {1.0f, 0},    {0.999f, -1}, {0.51f, -1}, {0.5f, -2}, {0.334f, -2},
                                        {0.333f, -3}, {0.0f, -3}};
  // From 1 upward each half step adds a level and fractions are dropped: 6.49 is 5.49 above 1,
  // which is 10 full halves, so 10. The level stops at 11. Below 1 there are three bands, with 0.5
  // already in the lower one and 0.333 in the lowest.
  for (auto [ratio, level] : rows) EXPECT_EQ(RatioToThreatLevel(ratio), level) << ratio;
}

TEST(MonsterDecisionTest, CellFieldsDecodeTheSignedThreshold) {
  MapCell c;
  // Fills the count to its maximum and sets all the other fields as well, so that a field read
  // with a wrong mask or shift would pick up a neighbour's bits. The threshold's 28 is 11100 in
  // five bits, which is -4 signed.
  c.data = static_cast<int32_t>(4095u | (28u << 12) | (1u << 17) | (5u << 19) | 0x80000000u);
  EXPECT_EQ(MonsterCount(c), 4095);
  EXPECT_EQ(MonsterThreshold(c), -4);
  EXPECT_TRUE(MonsterNeverFlees(c));
  EXPECT_EQ(MonsterRecordIndex(c), 5);
  c.data = static_cast<int32_t>(7u | (15u << 12));
  EXPECT_EQ(MonsterThreshold(c), 15);
  EXPECT_FALSE(MonsterNeverFlees(c));
  // Without bit 31 there is no record. The answer is then -1 and not 0, because 0 is a valid
  // index.
  EXPECT_EQ(MonsterRecordIndex(c), -1);
  c.data = static_cast<int32_t>(16u << 12);
  EXPECT_EQ(MonsterThreshold(c), -16);
}

// ---------------------------------------------------------------------------------------------
// The guard split

TEST_F(BattleVisitsTest, GuardSeedComesFromTheCell) {
  // The level, x and y each have their own factor, so swapping the coordinates or changing the
  // level gives another seed. For the point (2, 3, 1) the sum is 1791323.
  EXPECT_EQ(GuardBattleSeed(mappoint::Pack(2, 3, 1)), 310111 + 248071 * 2 + 276589 * 3 + 155303);
  EXPECT_EQ(GuardBattleSeed(mappoint::Pack(0, 0, 0)), 155303);
}

TEST_F(BattleVisitsTest, GuardSplitsAreEvenTheSameForTheSameCellAndNeverEmpty) {
  // The arguments are the attacker's army value, the creature, its count and the cell. Equal
  // arguments must give an equal army, so that a guard looks the same at each visit.
  const Army a = BuildGuardArmy(0, neutral, 10, P(4, 7));
  RandomInRange(1, 100);  // the generator moves on in between
  EXPECT_EQ(BuildGuardArmy(0, neutral, 10, P(4, 7)), a);
  // One creature makes one stack; three against a weak hero make three.
  const Army one = BuildGuardArmy(0, neutral, 1, P(4, 7));
  EXPECT_EQ(one.CountStacks(), 1);
  EXPECT_EQ(one.counts[0], 1);
  for (int x = 0; x < 20; ++x) {
    // Against an army value of 0 the guard would split into more stacks than it has creatures. The
    // count limits it, leaving three stacks of one whatever the cell draws.
    const Army three = BuildGuardArmy(0, neutral, 3, P(x, 2));
    EXPECT_EQ(three.CountStacks(), 3) << x;
    EXPECT_EQ(three.GetTotalCount(), 3) << x;
  }
  // Ten creatures in three stacks: 4, 3, 3, in slot order (q = 1.7 makes three stacks unless
  // the cell's draw adds or takes one).
  bool seenThree = false;
  for (int x = 0; x < 30 && !seenThree; ++x) {
    // Ten neutral creatures are worth 100, and 170 / 100 is the 1.7 named above. The cell's draw
    // can shift the number of stacks, so the loop looks for a cell that gives exactly three. Then
    // 10 / 3 is 3 with 1 left over, and the first slot takes the extra one.
    const Army ten = BuildGuardArmy(170, neutral, 10, P(x, 5));
    EXPECT_EQ(ten.GetTotalCount(), 10);
    if (ten.CountStacks() != 3) continue;
    seenThree = true;
    EXPECT_EQ(ten.counts[0], 4);
    EXPECT_EQ(ten.counts[1], 3);
    EXPECT_EQ(ten.counts[2], 3);
  }
  EXPECT_TRUE(seenThree);
  // A guard of no creatures, or fewer, is no army at all.
  EXPECT_FALSE(BuildGuardArmy(0, neutral, 0, P(4, 7)).HasAnyCreature());
  EXPECT_FALSE(BuildGuardArmy(0, neutral, -5, P(4, 7)).HasAnyCreature());
}

TEST_F(BattleVisitsTest, TheUpgradedStackStandsInTheMiddle) {
  const int upgraded = GetUpgradedCreature(base);
  int seen = 0;
  for (int x = 0; x < 40; ++x) {
    const Army a = BuildGuardArmy(0, base, 70, P(x, 9));
    const int stacks = a.CountStacks();
    for (int s = 0; s < ARMY_SLOTS; ++s)
      if (a.types[s] == upgraded) {
        ++seen;
        // The middle is the number of stacks halved and rounded down: slot 2 of five stacks, slot
        // 3 of six or seven. The upgrade changes a stack's type but not the total of 70.
        EXPECT_EQ(s, stacks / 2) << x;
        EXPECT_EQ(a.CountOfType(base) + a.CountOfType(upgraded), 70) << x;
      }
  }
  EXPECT_GT(seen, 0);  // about half the cells upgrade a stack
}

TEST_F(BattleVisitsTest, SecondAndThirdCreaturesTakeTheirPlacesByTable) {
  // One stack of M with two of S (no T): M lands in slot 3.
  Army a = BuildGuardArmy(0, neutral, 1, P(3, 3), levelZero, 20, 2);
  EXPECT_EQ(a.types[3], neutral);
  EXPECT_EQ(a.counts[3], 1);
  EXPECT_EQ(a.CountOfType(levelZero), 20);
  EXPECT_EQ(a.types[0], levelZero);
  EXPECT_EQ(a.types[1], levelZero);
  // One of each: S, T, then M.
  a = BuildGuardArmy(0, neutral, 1, P(3, 3), levelZero, 5, 1, levelTwo, 2, 1);
  EXPECT_EQ(a.types[0], levelZero);
  EXPECT_EQ(a.types[1], levelTwo);
  EXPECT_EQ(a.types[2], neutral);
  // Never more than seven stacks, however many are asked for.
  a = BuildGuardArmy(0, neutral, 30, P(3, 3), levelZero, 30, 7, levelTwo, 30, 7);
  EXPECT_LE(a.CountStacks(), ARMY_SLOTS);
  // Although the other two kinds ask for fourteen stacks between them, the main creature must
  // still get a place.
  EXPECT_GE(a.CountOfType(neutral), 1);
}

TEST_F(BattleVisitsTest, FightGuardsCountsTheUpgradedSurvivorsAsTheMonsters) {
  Hero& hero = Visitor(5, 5, 1);
  MapCell cell;
  int x = 0;
  for (; x < 40; ++x) {
    // The search passes the hero's own army value because the split depends on it. FightGuards
    // will then build this same army for the cell found, with an upgraded stack in it.
    const Army a = BuildGuardArmy(hero.army.GetTotalValue(), base, 70, P(x, 9));
    if (a.CountOfType(GetUpgradedCreature(base)) > 0) break;
  }
  ASSERT_LT(x, 40);
  ai.attackerWins = false;
  int count = 70;
  // The result is 1 for a lost battle and 0 for a won one, and `count` is updated to the
  // survivors. No creature falls here, so 70 must come back, which it would not if the upgraded
  // stack were left out.
  EXPECT_EQ(FightGuards(hero, base, count, cell, P(x, 9)), 1);
  EXPECT_EQ(count, 70);
  ai.attackerWins = true;
  EXPECT_EQ(FightGuards(hero, base, count, cell, P(x, 9)), 0);
  EXPECT_EQ(count, 0);
  // No guards: no battle.
  ai.battles.clear();
  count = 0;
  EXPECT_EQ(FightGuards(hero, base, count, cell, P(x, 9)), 0);
  EXPECT_TRUE(ai.battles.empty());
}

// ---------------------------------------------------------------------------------------------
// Monster encounters

TEST_F(BattleVisitsTest, AStrongMonsterFightsAndLeavesTheMapWithItsReward) {
  Hero& hero = Visitor(5, 5);
  MonsterMessage record;
  record.message = "Hear me";
  record.resources[GOLD] = 500;
  record.resources[0] = 3;
  record.artifact = 12;
  game->map.monsterMessages.push_back(record);
  // The last argument of MonsterData links the cell to record 0. The threshold of 15 is far above
  // the empty army's standing of -3, so the monster fights without any offer.
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(40, 15, false, 0), neutral);
  // Taken now because winning removes the object from the cell, and the log names it by this
  // index.
  const int index = cell.objectIndex;
  EncounterMonster(hero, cell, P(6, 5), true);
  ASSERT_EQ(ai.battles.size(), 1u);
  EXPECT_EQ(ai.battles[0].CountOfType(neutral), 40);
  // The order is part of the test: the message first, then the artifact, then the resources by
  // ascending index. Resources the record does not hold show nothing.
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{"Hear me", " [8 12]", " [0 3]", " [6 500]"}));
  EXPECT_EQ(Gold(), 500);
  EXPECT_EQ(game->players[0].resources[0], 3);
  EXPECT_TRUE(hero.OwnsArtifact(12));
  EXPECT_EQ(log, std::vector<std::string>{"removed " + std::to_string(index) + " at 6,5"});
  EXPECT_TRUE(WasSent(WorldMessage::ObjectPickup, {static_cast<int32_t>(P(6, 5))}));
  EXPECT_NE(game->map.Cell(6, 5, 0).objectClass, MONSTER);
}

TEST_F(BattleVisitsTest, ALostFightLeavesTheSurvivorsOnTheMap) {
  Hero& hero = Visitor(5, 5);
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(40, 15), neutral);
  ai.attackerWins = false;
  ai.defenderLosses = 5;
  EncounterMonster(hero, cell, P(6, 5), true);
  // The survivors are written back into the cell's packed count: 40 less the 5 that fell in the
  // first stack. The next visitor meets 35.
  EXPECT_EQ(MonsterCount(cell), 35);
  EXPECT_EQ(cell.objectClass, MONSTER);
  EXPECT_TRUE(log.empty());
}

TEST_F(BattleVisitsTest, AFullBackpackLosesTheMonstersArtifact) {
  Hero& hero = Visitor(5, 5);
  for (int i = 0; i < BACKPACK_SIZE; ++i) hero.AddToBackpack(Artifact{20, -1}, -1);
  MonsterMessage record;
  record.artifact = 12;
  game->map.monsterMessages.push_back(record);
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(40, 15, false, 0), neutral);
  EncounterMonster(hero, cell, P(6, 5), true);
  // The record has no message text, so the only dialog is the one for the full backpack. The
  // artifact's own picture is not shown and the artifact is gone with the monster.
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e2"});
  EXPECT_FALSE(hero.OwnsArtifact(12));
}

TEST_F(BattleVisitsTest, AFreeJoinAddsTheWholeCountWithoutABattle) {
  Hero& hero = Visitor(5, 5, 100);
  hero.skillLevel[4] = 2;
  // The hero's standing is 11 + 2 = 13 and the free limit is 0 + 2 + 1 = 3, so a threshold of 3 is
  // the last one that still joins free.
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(12, 3), neutral);
  EncounterMonster(hero, cell, P(6, 5), true);
  EXPECT_TRUE(ai.battles.empty());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"? e86 " + creatureTraits[neutral].namePlural});
  EXPECT_EQ(hero.army.CountOfType(neutral), 12);
  EXPECT_NE(cell.objectClass, MONSTER);
}

TEST_F(BattleVisitsTest, ARefusedOfferAtTheExactThresholdFights) {
  // An empty army: threat -3, no kin, no Diplomacy: A = -3 = K.
  Hero& hero = Visitor(5, 5);
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(12, -3), neutral);
  // Scripted answers are used up one by one, and a question without one is answered with yes. This
  // single no refuses the offer.
  dialogs.answers = {false};
  EncounterMonster(hero, cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"? e86 " + creatureTraits[neutral].namePlural, "e87"}));
  // Refusing leads to a fight because K equals A. Away from the exact threshold a refused monster
  // leaves instead.
  EXPECT_EQ(ai.battles.size(), 1u);
}

TEST_F(BattleVisitsTest, APaidJoinAsksTheGoldAndTakesIt) {
  Hero& hero = Visitor(5, 5, 100);
  hero.skillLevel[4] = 2;
  game->players[0].resources[GOLD] = 1000;
  // A threshold of 4 is one past the free limit of 3 and within the paid limit of 0 + 2 * 2 + 1 =
  // 5. The price is 12 creatures at 50 gold, so 600, leaving 400 of the 1000.
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(12, 4), neutral);
  EncounterMonster(hero, cell, P(6, 5), true);
  const std::string plural = creatureTraits[neutral].namePlural;
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"? e89 e90 12 " + plural + " for 600 [6 600]"});
  EXPECT_EQ(Gold(), 400);
  EXPECT_EQ(hero.army.CountOfType(neutral), 12);
  EXPECT_TRUE(ai.battles.empty());
  // One creature names its price alone; too little gold makes no offer and the monster flees
  // when the hero lets it go. (The joined creatures leave first: kin would make it join free.)
  Hero& again = hero;
  auto dismissKin = [&] {
    for (int s = 0; s < ARMY_SLOTS; ++s)
      if (hero.army.types[s] == neutral) hero.army.ClearSlot(s);
  };
  dismissKin();
  MapCell& one = Object(MONSTER, 8, 5, MonsterData(1, 4), neutral);
  dialogs.shown.clear();
  EncounterMonster(again, one, P(8, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"? e88 " + creatureTraits[neutral].nameSingular + " for 50 [6 50]"});
  // The price would again be 600, so with 10 gold the paid offer is skipped and the question
  // becomes whether to chase the monster. The scripted no lets it go, and the gold stays at 10.
  game->players[0].resources[GOLD] = 10;
  dismissKin();
  MapCell& poor = Object(MONSTER, 10, 5, MonsterData(12, 4), neutral);
  dialogs.shown.clear();
  dialogs.answers = {false};
  EncounterMonster(again, poor, P(10, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"? e91 " + plural});
  EXPECT_NE(poor.objectClass, MONSTER);
  EXPECT_EQ(Gold(), 10);
}

TEST_F(BattleVisitsTest, AMonsterWithoutAnOfferFleesOrFights) {
  Hero& hero = Visitor(5, 5, 100);
  hero.skillLevel[4] = 2;
  // Flight refused: the monster goes.
  MapCell& flees = Object(MONSTER, 6, 5, MonsterData(12, 10), neutral);
  dialogs.answers = {false};
  EncounterMonster(hero, flees, P(6, 5), true);
  EXPECT_TRUE(ai.battles.empty());
  EXPECT_NE(flees.objectClass, MONSTER);
  // Hunted down: a battle.
  MapCell& hunted = Object(MONSTER, 8, 5, MonsterData(12, 10), neutral);
  EncounterMonster(hero, hunted, P(8, 5), true);
  EXPECT_EQ(ai.battles.size(), 1u);
  // One that never flees, and one at the exact threshold, fight without a question.
  dialogs.shown.clear();
  MapCell& stubborn = Object(MONSTER, 10, 5, MonsterData(12, 10, true), neutral);
  EncounterMonster(hero, stubborn, P(10, 5), true);
  // A threshold of 13 equals the standing of 13. Together with the stubborn one above this makes
  // two more battles, three in all, without a dialog.
  MapCell& exact = Object(MONSTER, 12, 5, MonsterData(12, 13), neutral);
  EncounterMonster(hero, exact, P(12, 5), true);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(ai.battles.size(), 3u);
  // A computer player hunts it only when it is worth it.
  MapCell& quiet = Object(MONSTER, 14, 5, MonsterData(12, 10), neutral);
  // The last argument is false for a computer player's visit, which shows no dialogs. The object's
  // value of 0 then decides against the hunt.
  EncounterMonster(hero, quiet, P(14, 5), false);
  EXPECT_EQ(ai.battles.size(), 3u);
  ai.objectValue = 1;
  MapCell& worth = Object(MONSTER, 16, 5, MonsterData(12, 10), neutral);
  EncounterMonster(hero, worth, P(16, 5), false);
  EXPECT_EQ(ai.battles.size(), 4u);
}

TEST_F(BattleVisitsTest, TheEasiestDifficultyLendsAHumanADiplomacyLevel) {
  // Empty army: A = -3 + D. Threshold -2 fights unless Diplomacy rises by one (then it joins).
  Hero& hero = Visitor(5, 5);
  game->setup.difficulty = 0;
  MapCell& quiet = Object(MONSTER, 6, 5, MonsterData(12, -2), neutral);
  // The computer's visit has to come first. It ends in a battle and leaves the army empty, whereas
  // the human's visit adds 12 creatures, after which the standing of -3 would no longer hold.
  EncounterMonster(hero, quiet, P(6, 5), false);
  EXPECT_EQ(ai.battles.size(), 1u);
  MapCell& shown = Object(MONSTER, 8, 5, MonsterData(12, -2), neutral);
  // For the human D becomes 1, so A = -2 equals the threshold, and the free limit of 0 + 1 + 1 = 2
  // covers it. The monster joins and the number of battles stays at 1.
  EncounterMonster(hero, shown, P(8, 5), true);
  EXPECT_EQ(ai.battles.size(), 1u);
  EXPECT_EQ(hero.army.CountOfType(neutral), 12);
}

TEST_F(BattleVisitsTest, CreaturesWithoutRoomGoToTheComputersChoice) {
  Hero& hero = Visitor(5, 5);
  // Seven stacks of different creatures fill the army, so a newcomer finds no empty slot.
  for (int s = 0; s < ARMY_SLOTS; ++s) hero.army.AddCreatures(s == 0 ? strong : 100 + s, 1, s);
  hero.skillLevel[4] = 3;
  // The threat level is at least -3, so with D = 3 the standing is at least 0, above the threshold
  // of -3. The free limit of 4 or more covers it too, so the join is certain whatever the army is
  // worth.
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(12, -3), neutral);
  EncounterMonster(hero, cell, P(6, 5), false);
  EXPECT_EQ(ai.calls, std::vector<std::string>{"no room " + std::to_string(neutral) + " x12"});
  EXPECT_NE(cell.objectClass, MONSTER);
}

TEST_F(BattleVisitsTest, AGuardingMonsterIsDrawnAsAttackedOnlyWhileTheEncounterRuns) {
  Hero& hero = Visitor(5, 5);
  MapCell& cell = Object(MONSTER, 6, 5, MonsterData(12, 15), neutral);
  ai.attackerWins = false;
  // The lost battle returns -1. The object and creature marked as attacked must be reset on this
  // path as well, or the map would go on drawing the fight; the side alone keeps its last value.
  EXPECT_EQ(EncounterGuardingMonster(cell, hero, P(6, 5), true), -1);
  EXPECT_EQ(adv.attackedObject, -1);
  EXPECT_EQ(adv.attackedCreature, -1);
  EXPECT_EQ(adv.attackedSide, 1);  // the hero stands left of it
  EXPECT_EQ(ai.battles.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Captures

TEST_F(BattleVisitsTest, AGuardedMineIsFoughtForThenFlagged) {
  Hero& hero = Visitor(5, 5);
  AddMine(6, 5, 3, neutral, 20);
  MapCell& cell = Object(MINE, 6, 5, 0);
  VisitMine(cell, hero, P(6, 5), true);
  ASSERT_EQ(ai.battles.size(), 1u);
  EXPECT_EQ(ai.battles[0].CountOfType(neutral), 20);
  // The question comes before the battle, one text follows the victory, and the mine's own text
  // comes last, chosen by the mine's kind, here 3.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"? e84", "e85", "m3 [3 -1]"}));
  EXPECT_EQ(game->mines[0].owner, 0);
  // The guards are removed together with the change of owner, so the next visitor meets an
  // unguarded mine.
  EXPECT_EQ(game->mines[0].guardType, -1);
  EXPECT_EQ(log, std::vector<std::string>{"mine 0 owner 0"});
  EXPECT_TRUE(WasSent(WorldMessage::MineOwner, {0, 0}));
}

TEST_F(BattleVisitsTest, AMineKeepsItsSurvivingGuardsAndIsNotTakenWhenTheHeroLoses) {
  Hero& hero = Visitor(5, 5);
  AddMine(6, 5, 6, neutral, 20);
  MapCell& cell = Object(MINE, 6, 5, 0);
  ai.attackerWins = false;
  ai.defenderLosses = 3;
  VisitMine(cell, hero, P(6, 5), true);
  // The 17 survivors are stored in the mine itself and not in the cell, whose data is only the
  // mine's index.
  EXPECT_EQ(game->mines[0].guardCount, 17);
  EXPECT_EQ(game->mines[0].owner, -1);
  // Declined: nothing happens.
  dialogs.answers = {false};
  VisitMine(cell, hero, P(6, 5), true);
  EXPECT_EQ(ai.battles.size(), 1u);
  // A computer player attacks only where it is worth it.
  VisitMine(cell, hero, P(6, 5), false);
  EXPECT_EQ(ai.battles.size(), 1u);
}

TEST_F(BattleVisitsTest, MinesOfTheTeamCostNothingAndEmptyGuardsAreNoBattle) {
  Hero& hero = Visitor(5, 5);
  // The mine has 20 guards but already belongs to the visitor's player. Ownership is thus checked
  // before the guards, and the visit does nothing at all.
  AddMine(6, 5, 6, neutral, 20, 0);
  MapCell& own = Object(MINE, 6, 5, 0);
  VisitMine(own, hero, P(6, 5), true);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(ai.battles.empty());
  // A guard creature with no count: no battle, the mine is taken.
  AddMine(8, 5, 6, neutral, 0);
  MapCell& empty = Object(MINE, 8, 5, 1);
  VisitMine(empty, hero, P(8, 5), true);
  EXPECT_TRUE(ai.battles.empty());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"m6 [6 -1000]"});
  EXPECT_EQ(game->mines[1].owner, 0);
}

TEST_F(BattleVisitsTest, ALighthouseChangesFlagWithItsText) {
  Visitor(5, 5);
  // Lighthouses are kept in the same list as mines and share the log entry for a new owner. Kind
  // 100 lies outside the eight mine texts, so the message has to be the lighthouse's own.
  AddMine(6, 5, 100, -1, 0, 1);
  MapCell& cell = Object(LIGHTHOUSE, 6, 5, 0);
  VisitLighthouse(cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e69"});
  EXPECT_EQ(game->mines[0].owner, 0);
  EXPECT_EQ(log, std::vector<std::string>{"mine 0 owner 0"});
}

TEST_F(BattleVisitsTest, AnUndefendedTownIsTakenAndItsGarrisonHeroLeavesTheGame) {
  Hero& hero = Visitor(5, 5);
  Town& town = AddTown(6, 5, 1);
  // The hero in the garrison has no creatures and neither has the town, so there is nobody to
  // fight even though a hero is present.
  Owned(9, 1);
  town.garrisonHero = 9;
  town.garrison.Clear();
  MapCell& cell = Object(TOWN, 6, 5, 0);
  VisitTown(cell, P(6, 5), false);
  EXPECT_TRUE(ai.battles.empty());
  EXPECT_EQ(game->towns[0].townOwner, 0);
  EXPECT_EQ(game->towns[0].garrisonHero, -1);
  // The garrison hero goes back to the pool instead of staying with the beaten player, and the
  // town's slot for him is emptied.
  EXPECT_EQ(game->heroPool[9], HERO_POOL_FREE);
  // Once the town has changed hands the computer player goes on to use it as its own within the
  // same visit.
  EXPECT_EQ(ai.calls, std::vector<std::string>{"own town 0"});
  EXPECT_EQ(log.back(), "town 0 owner 0");
  (void)hero;
}

TEST_F(BattleVisitsTest, ADefendedTownIsBesiegedAndTakenOnlyWhenWon) {
  Visitor(5, 5, 10);
  Town& town = AddTown(6, 5, -1);
  town.garrison.Clear();
  town.garrison.AddCreatures(neutral, 30, -1);
  MapCell& cell = Object(TOWN, 6, 5, 0);
  ai.attackerWins = false;
  VisitTown(cell, P(6, 5), true);
  ASSERT_EQ(ai.battles.size(), 1u);
  EXPECT_TRUE(ai.besieged[0]);
  EXPECT_EQ(game->towns[0].townOwner, -1);
  ai.attackerWins = true;
  // The garrison lost nobody in the first battle, so the same visit leads to a second siege. Only
  // this victory changes the owner.
  VisitTown(cell, P(6, 5), true);
  EXPECT_EQ(game->towns[0].townOwner, 0);
  EXPECT_EQ(currentPlayer->selectedTown, 255);  // no town screen after a siege
}

TEST_F(BattleVisitsTest, ATownWithTwoHeroesSendsTheVisitingOneOutToFight) {
  Visitor(5, 5, 10);
  Town& town = AddTown(6, 5, 1);
  Hero& visiting = AddHero(8, 1, 6, 5);
  visiting.army.AddCreatures(neutral, 5, -1);
  Owned(9, 1).army.AddCreatures(neutral, 5, -1);
  town.visitingHero = 8;
  town.garrisonHero = 9;
  MapCell& cell = game->map.Cell(6, 5, 0);
  VisitTown(cell, P(6, 5), true);
  EXPECT_EQ(ai.calls, std::vector<std::string>{"battle hero 8"});
  // The visiting hero stands outside the walls, so the battle is given no town and is no siege.
  EXPECT_FALSE(ai.besieged[0]);
  // Beating the hero outside does not take the town, because the second hero is still in the
  // garrison.
  EXPECT_EQ(game->towns[0].townOwner, 1);
}

// The screen that opens is the entered town's, whatever town the player had selected before:
// none (as after loading a game) or another one of his.
TEST_F(BattleVisitsTest, AnOwnTownOpensItsScreenAndKeepsTheHeroSelected) {
  struct RecordingOpener : AdvScreenOpener {
    std::vector<int> towns;
    void OpenTownScreen(int townId) override { towns.push_back(townId); }
  } opener;
  adv.screenOpener = &opener;
  Visitor(5, 5);
  AddTown(2, 2, 0);
  const int entered = AddTown(6, 5, 0).townId;
  // The cell's data is 0 although the town entered has id 1, so the visit has to find the town by
  // its place on the map. Going by the data would open the wrong town.
  MapCell& cell = Object(TOWN, 6, 5, 0);
  // 255 means that no town is selected, and 0 is the player's other town. Both visits must open
  // the town at the cell.
  for (int selected : {255, 0}) {
    game->players[0].selectedTown = static_cast<uint8_t>(selected);
    VisitTown(cell, P(6, 5), true);
  }
  // The opener is a local object, so the manager must not keep a pointer to it beyond this test.
  adv.screenOpener = nullptr;
  EXPECT_EQ(opener.towns, (std::vector<int>{entered, entered}));
  EXPECT_TRUE(ai.battles.empty());
  EXPECT_TRUE(ai.calls.empty());  // a human's visit: the screen, not the computer's choice
  EXPECT_EQ(currentPlayer->selectedHero, 1);
  VisitTown(cell, P(6, 5), false);
  EXPECT_EQ(ai.calls, std::vector<std::string>{"own town " + std::to_string(entered)});
}

TEST_F(BattleVisitsTest, DwellingsAreFoughtForThenFirstLevelCreaturesJoinFree) {
  Hero& hero = Visitor(5, 5, 1);
  Dwelling d;
  d.objectClass = DWELLING;
  d.subtype = 0;
  // Entries of -1 are empty places. `available` uses the same positions, so 14 creatures of the
  // first kind are waiting.
  d.creatures = {levelZero, -1, -1, -1};
  d.available = {14, 0, 0, 0};
  d.x = 6;
  d.y = 5;
  d.level = 0;
  d.guards.AddCreatures(neutral, 9, -1);
  game->dwellings.push_back(d);
  MapCell& cell = Object(DWELLING, 6, 5, 0);
  VisitDwelling(hero, cell, P(6, 5), true);
  ASSERT_EQ(ai.battles.size(), 1u);
  const std::string name = oneCreatureDwellingNames[0];
  const std::string plural = creatureTraits[levelZero].namePlural;
  const std::string size = GetArmySizeText(9, 2);
  // Two questions are asked: whether to fight the guards, whose number is given only as a size
  // word, and after the victory whether to take the creatures in. The last text reports how many
  // joined.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"? g422 " + name + "|" + size + "|" + creatureTraits[neutral].namePlural,
                                                     "? e35 " + name + ": " + plural, "g424 14 " + plural}));
  EXPECT_EQ(game->dwellings[0].owner, 0);
  EXPECT_EQ(hero.army.CountOfType(levelZero), 14);
  EXPECT_EQ(game->dwellings[0].available[0], 0);
  // Again: nobody is waiting.
  dialogs.shown.clear();
  // The guards are gone and the dwelling is owned, so the first question is left out. The count of
  // 0 then leads to the text that nobody is waiting.
  VisitDwelling(hero, cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"? e35 " + name + ": " + plural, "g423 " + plural}));
  // No room: the creatures stay.
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (hero.army.types[s] < 0) hero.army.AddCreatures(100 + s, 1, s);
  // An existing stack of the dwelling's creature would take the newcomers even in a full army. It
  // is therefore replaced by another creature, which leaves seven stacks, none of them of that
  // kind.
  hero.army.ClearSlot(hero.army.types[0] == levelZero ? 0 : 1);
  hero.army.AddCreatures(99, 1, -1);
  game->dwellings[0].available[0] = 3;
  dialogs.shown.clear();
  VisitDwelling(hero, cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown.back(), "g426 " + plural);
  EXPECT_EQ(game->dwellings[0].available[0], 3);
}

// The recruitment screen of a dwelling offers its creatures to the visitor's army; only the
// visitor's own or an unowned dwelling sells them, another player's lets him look.
TEST_F(BattleVisitsTest, ADwellingOfAnotherPlayerShowsItsCreaturesWithoutSellingThem) {
  Hero& hero = Visitor(5, 5, 1);
  Dwelling d;
  d.creatures = {levelTwo, -1, levelZero, -1};
  d.available = {4, 0, 6, 0};
  for (const auto& [owner, viewOnly] : std::vector<std::pair<int, bool>>{{0, false}, {-1, false}, {1, true}}) {
    d.owner = static_cast<int8_t>(owner);
    // The caller owns the new screen, hence the unique_ptr. The screen points into both the hero
    // and the dwelling, so these must live longer than it does.
    std::unique_ptr<RecruitManager> recruitment(NewDwellingRecruitment(hero, d));
    ASSERT_NE(recruitment, nullptr);
    EXPECT_EQ(recruitment->viewOnly, viewOnly) << "owner " << owner;
    EXPECT_EQ(recruitment->destination, &hero.army);
    EXPECT_EQ(recruitment->types[0], levelTwo);
    // The empty place between the two creatures is closed up: the dwelling's third entry becomes
    // the screen's second.
    EXPECT_EQ(recruitment->types[1], levelZero);
    // The screen holds a pointer to the dwelling's own count, so it works on the number stored
    // there and not on a copy. The pointer must follow the closed-up order, with entry 1 leading
    // to available[2].
    EXPECT_EQ(recruitment->available[1], &d.available[2]);
  }
  d.creatures = {-1, -1, -1, -1};
  // With no creature to offer there is no screen, so callers have to check for null.
  EXPECT_EQ(NewDwellingRecruitment(hero, d), nullptr);
}

TEST_F(BattleVisitsTest, AGarrisonIsFoughtForAndChangesHands) {
  Hero& hero = Visitor(5, 5, 10);
  Garrison g;
  g.owner = 1;
  g.army.AddCreatures(neutral, 8, -1);
  g.x = 6;
  g.y = 5;
  g.level = 0;
  game->garrisons.push_back(g);
  MapCell& cell = Object(GARRISON, 6, 5, 0);
  ai.attackerWins = false;
  VisitGarrison(hero, cell, P(6, 5), false);
  EXPECT_EQ(game->garrisons[0].owner, 1);
  ai.attackerWins = true;
  // The eight defenders survived the lost attack and must be fought again. After the win the owner
  // changes and the computer player then deals with the garrison as its own, which is the third
  // call.
  VisitGarrison(hero, cell, P(6, 5), false);
  EXPECT_EQ(game->garrisons[0].owner, 0);
  EXPECT_EQ(ai.calls, (std::vector<std::string>{"battle", "battle", "garrison"}));
}

TEST_F(BattleVisitsTest, ACaptiveBecomesTheSeventhHerosNeighbourButNotANinthHero) {
  Hero& hero = Visitor(5, 5);
  for (int id = 20; id < 26; ++id) AddHero(id, 0, id - 10, 20);  // seven heroes with the visitor
  Hero& captive = game->heroes[40];
  captive.id = 40;
  game->heroPool[40] = HERO_POOL_IN_OBJECT;
  // A captive's cell data is the hero's id. The pool entry above says that he is still held in an
  // object; without it the visit finds the prison empty.
  MapCell& cell = Object(CAPTIVE, 6, 5, 40);
  const int index = cell.objectIndex;
  VisitCaptiveHero(hero, cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e102"});
  // Seven heroes plus the captive make eight, the most the visits allow a player.
  EXPECT_EQ(game->players[0].heroCount, 8);
  EXPECT_EQ(captive.owner, 0);
  EXPECT_EQ(game->heroPool[40], 0);
  EXPECT_EQ(captive.direction, 2);
  EXPECT_EQ(captive.placement.x, 6);
  EXPECT_EQ(captive.movementLeft, captive.GetMaxMovementPoints());
  // The captive stands where his prison was, and the cell now has the class of a hero on the map.
  EXPECT_EQ(game->map.Cell(6, 5, 0).objectClass, 34);
  // The order matters: the prison leaves the cell before the hero is placed on it, and the log
  // keeps the two steps in that order.
  EXPECT_EQ(log, (std::vector<std::string>{"removed " + std::to_string(index) + " at 6,5", "placed 40 for 0 at 6,5"}));
  EXPECT_TRUE(WasSent(WorldMessage::HeroGiven, {40, static_cast<int32_t>(P(6, 5)), 0}));
  // An eighth hero's owner frees no more.
  Hero& second = game->heroes[41];
  second.id = 41;
  game->heroPool[41] = HERO_POOL_IN_OBJECT;
  MapCell& other = Object(CAPTIVE, 8, 5, 41);
  dialogs.shown.clear();
  // The player now has eight heroes, so the captive is refused before anything changes: his pool
  // entry and the prison both stay as they were.
  VisitCaptiveHero(hero, other, P(8, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e103"});
  EXPECT_EQ(game->heroPool[41], HERO_POOL_IN_OBJECT);
  EXPECT_EQ(other.objectClass, CAPTIVE);
}

TEST_F(BattleVisitsTest, AnEmptyPrisonIsTakenAway) {
  Hero& hero = Visitor(5, 5);
  // The entry names an owning player instead of the captive state, so there is nobody to free. The
  // prison is still removed, after its own text.
  game->heroPool[40] = 3;  // the hero is free elsewhere
  MapCell& cell = Object(CAPTIVE, 6, 5, 40);
  VisitCaptiveHero(hero, cell, P(6, 5), true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e104"});
  EXPECT_NE(cell.objectClass, CAPTIVE);
}

}  // namespace
}  // namespace advtest
