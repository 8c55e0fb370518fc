// Pickups and reward records on the adventure screen's test map: the artifact's condition
// kinds and guards, resource piles, scrolls, chests, the stores and their weekly refills, and
// reward boxes and map events with their pages of components. Battles are fought out by the
// scripted computer player.
#include <algorithm>
#include <string>
#include <vector>

#include "SiteVisitFixture.h"
#include "adventure/actions/Pickups.h"
#include "adventure/actions/RewardRecords.h"
#include "adventure/screen/AdvManager.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

// These numbers index a player's resources and a reward record's resource array, and they come
// back as the first number of a resource picture in the expected texts, so "[6 300]" is 300 gold.
constexpr int GOLD = 6, WOOD = 0, ORE = 2, GEMS = 5;
constexpr int ARTIFACT = 5, RESOURCE_PILE = 79, SCROLL = 93, CHEST = 101, REWARD_BOX = 6, EVENT = 26;
constexpr int ART = 20;  // a plain artifact of the generated tables
constexpr int COMPONENT_EXPERIENCE_KIND = 17;

// Packs an artifact cell's data: the condition kind in bits 0 to 3, the guard creature in bits 4
// to 11, the resource in bits 12 to 15 and the guard count from bit 16. ArtifactData(6, 0, 10, 25)
// is 6 + 160 + 25 * 65536 = 1638566. The count has to stay below 32768, because bit 31 is what
// marks a record in RecordData.
int32_t ArtifactData(int kind, int resource = 0, int creature = 0, int count = 0) {
  return static_cast<int32_t>(static_cast<uint32_t>(kind) | (static_cast<uint32_t>(resource & 15) << 12) |
                              (static_cast<uint32_t>(creature & 0xFF) << 4) | (static_cast<uint32_t>(count) << 16));
}
// Bit 31 says that the cell points at a guard record, whose index starts at bit 19. The low 19
// bits stay free, which lets a resource pile keep its amount next to the index. The packing is
// done unsigned because bit 31 is the sign bit of the result.
int32_t RecordData(int index) { return static_cast<int32_t>(0x80000000u | (static_cast<uint32_t>(index) << 19)); }

// The tests place objects on the map, send a hero to them and compare what the fakes recorded. A
// box is recorded as its text followed by its pictures, each "[kind value]", with "? " in front of
// a question. The scripted dialogs supply the player's answers and the scripted ai decides
// battles. Guard and reward records have to be added to the map before a cell's data can name
// their index.
class PickupVisitsTest : public SiteVisitFixture {
 protected:
  void SetUp() override {
    SiteVisitFixture::SetUp();
    // The copy is made after the base class has set up and written back before it tears down, so a
    // change a test makes to the global creature table does not reach the next test.
    savedCreatures_ = creatureTraits;
  }
  void TearDown() override {
    creatureTraits = savedCreatures_;
    SiteVisitFixture::TearDown();
  }
  // Appends the record and returns its index for RecordData. hasGuards follows from the army, so
  // an empty Army gives a record that carries nothing but its message.
  int AddGuardRecord(const std::string& message, const Army& guards) {
    GuardRecord g;
    g.message = message;
    g.hasGuards = guards.HasAnyCreature() ? 1 : 0;
    g.guards = guards;
    game->map.guardRecords.push_back(g);
    return static_cast<int>(game->map.guardRecords.size()) - 1;
  }
  int AddReward(const RewardRecord& r) {
    game->map.rewardRecords.push_back(r);
    return static_cast<int>(game->map.rewardRecords.size()) - 1;
  }
  // The hero and the treasury as new for the next row of a table.
  void Fresh(Hero& hero) {
    // Experience, learned spells, the army and the objects of earlier rows are left as they are.
    // That is why a table test puts each row's object on a new cell.
    for (Artifact& a : hero.worn) a = Artifact{};
    for (Artifact& a : hero.backpack) a = Artifact{};
    hero.backpackCount = 0;
    hero.skillLevel.fill(0);
    hero.skillSlot.fill(0);
    hero.skillCount = 0;
    game->players[0].resources.fill(0);
    dialogs.shown.clear();
  }
  std::array<CreatureTraits, NUM_CREATURES> savedCreatures_;
};

// ---------------------------------------------------------------------------------------------
// Artifacts

TEST_F(PickupVisitsTest, EveryConditionKindOfAnArtifact) {
  struct Row {
    const char* what;
    int32_t data;
    int wisdom, leadership, gold, ore;
    bool answer;
    bool taken;
    int goldAfter, oreAfter;
    std::string text;  // the last box
  };
  // The ending of a box that also pictures the artifact: kind 8 is an artifact and the value is
  // its number, here 20.
  const std::string bought = " [8 " + std::to_string(ART) + "]";
  // The price rows sit on both sides of the limit: 2500 gold pays 2000 and leaves 500, while 1999
  // is refused although the answer is yes. Where two resources are asked, being short of one takes
  // neither: 2500 gold with 2 ore leaves both untouched.
  const Row rows[] = {
      {"free", ArtifactData(0), 0, 0, 0, 0, true, true, 0, 0, "a20 [8 20]"},
      {"2000 gold, paid", ArtifactData(1), 0, 0, 2500, 0, true, true, 500, 0, "? e5 " + artifactTraits[ART].name + bought},
      {"2000 gold, refused", ArtifactData(1), 0, 0, 2500, 0, false, false, 2500, 0, "e13"},
      {"2000 gold, short", ArtifactData(1), 0, 0, 1999, 0, true, false, 1999, 0, "e12"},
      {"Wisdom, had", ArtifactData(2), 1, 0, 0, 0, true, true, 0, 0, "a20 [8 20]"},
      {"Wisdom, lacking", ArtifactData(2), 0, 1, 0, 0, true, false, 0, 0, "e3 " + artifactTraits[ART].name},
      {"Leadership, had", ArtifactData(3), 0, 2, 0, 0, true, true, 0, 0, "a20 [8 20]"},
      {"Leadership, lacking", ArtifactData(3), 3, 0, 0, 0, true, false, 0, 0, "e4 " + artifactTraits[ART].name},
      {"2500 gold and 3 ore", ArtifactData(4, ORE), 0, 0, 2500, 3, true, true, 0, 0,
       "? e6 " + artifactTraits[ART].name + " ore" + bought},
      {"2500 gold and 3 ore, short of ore", ArtifactData(4, ORE), 0, 0, 2500, 2, true, false, 2500, 2, "e12"},
      {"3000 gold and 5 ore", ArtifactData(5, ORE), 0, 0, 3100, 6, true, true, 100, 1,
       "? e7 " + artifactTraits[ART].name + " ore" + bought},
      {"a resource the game does not have", ArtifactData(5, 9), 0, 0, 3100, 6, true, false, 3100, 6, ""},
  };
  Hero& hero = Visitor();
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Fresh(hero);
    // Index 7 is Wisdom and 6 is Leadership. Each "lacking" row gives the hero the other skill, so
    // a check that read the wrong one would hand over the artifact and fail the row.
    hero.skillLevel[7] = static_cast<uint8_t>(r.wisdom);
    hero.skillLevel[6] = static_cast<uint8_t>(r.leadership);
    Resource(GOLD) = r.gold;
    Resource(ORE) = r.ore;
    MapCell& cell = Object(ARTIFACT, x++, 5, r.data, ART);
    // Assigning the list, instead of adding to it, drops an answer that the row before did not use
    // up, such as that of a free artifact, which asks nothing.
    dialogs.answers = {r.answer};
    Visit(hero, cell, true);
    EXPECT_EQ(hero.OwnsArtifact(ART), r.taken);
    EXPECT_EQ(Removed(cell), r.taken);
    EXPECT_EQ(Resource(GOLD), r.goldAfter);
    EXPECT_EQ(Resource(ORE), r.oreAfter);
    EXPECT_EQ(dialogs.Last(), r.text);
  }
}

TEST_F(PickupVisitsTest, KindsSevenToFifteenAndAFullBackpackLeaveTheArtifact) {
  Hero& hero = Visitor();
  // These are the remaining values of the four-bit kind. They must leave the object in place
  // without a box, which is checked below before the full backpack adds its own.
  for (int kind = 7; kind <= 15; ++kind) {
    MapCell& cell = Object(ARTIFACT, 2 + kind, 8, ArtifactData(kind), ART);
    Visit(hero, cell, true);
    EXPECT_FALSE(Removed(cell)) << kind;
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(hero.OwnsArtifact(ART));
  // The count and the slots are filled together, so the backpack is full whichever of the two is
  // consulted.
  hero.backpackCount = BACKPACK_SIZE;
  for (int i = 0; i < BACKPACK_SIZE; ++i) hero.backpack[static_cast<size_t>(i)] = Artifact{30, -1};
  MapCell& free = Object(ARTIFACT, 8, 10, ArtifactData(0), ART);
  Visit(hero, free, true);
  EXPECT_EQ(dialogs.Last(), "e2");
  EXPECT_FALSE(Removed(free));
  // A scroll stops the same way.
  MapCell& scroll = Object(SCROLL, 9, 10, 3);
  Visit(hero, scroll, true);
  EXPECT_FALSE(Removed(scroll));
}

TEST_F(PickupVisitsTest, CreatureGuardsAreAskedAboutFoughtAndKeptWhenTheyWin) {
  Hero& hero = Visitor();
  const int wolves = 10;
  MapCell& cell = Object(ARTIFACT, 8, 5, ArtifactData(6, 0, wolves, 25), ART);
  // One answer is queued and the first visit uses it up. The later visits find none and go on to
  // battle, so an unanswered question counts as yes.
  dialogs.answers = {false};
  Visit(hero, cell, true);
  const std::string& plural = creatureTraits[wolves].namePlural;
  // With one kind of guard the creature's plural name fills both the second and the third field of
  // the text. A mixed army fills them differently, as the guard record test shows.
  EXPECT_EQ(dialogs.shown[0], "? g421 " + std::string(GetArmySizeText(25, 2)) + "|" + plural + "|" + plural);
  EXPECT_EQ(dialogs.Last(), "e11");
  EXPECT_EQ(ai.battles, 0);
  // A lost battle keeps the whole count for the next try.
  ai.attackerWins = false;
  Visit(hero, cell, true);
  EXPECT_EQ(ai.battles, 1);
  EXPECT_FALSE(Removed(cell));
  // The count lives in the cell's own data, so an unchanged value means that all 25 still stand
  // guard.
  EXPECT_EQ(cell.data, ArtifactData(6, 0, wolves, 25));
  ai.attackerWins = true;
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "e8 " + artifactTraits[ART].name + " [8 20]");
  EXPECT_TRUE(Removed(cell));
  EXPECT_TRUE(hero.OwnsArtifact(ART));
  // A computer hero fights only for an object worth something to it.
  ai.objectValue = 0;
  MapCell& other = Object(ARTIFACT, 9, 5, ArtifactData(6, 0, wolves, 5), ART + 1);
  Visit(hero, other, false);
  EXPECT_FALSE(Removed(other));
  // Guards of no creatures stand for nothing; a creature the game does not have, for no visit.
  MapCell& none = Object(ARTIFACT, 10, 5, ArtifactData(6, 0, wolves, 0), ART + 2);
  Visit(hero, none, false);
  EXPECT_TRUE(Removed(none));
  MapCell& bad = Object(ARTIFACT, 11, 5, ArtifactData(6, 0, 200, 5), ART + 3);
  Visit(hero, bad, false);
  EXPECT_FALSE(Removed(bad));
}

TEST_F(PickupVisitsTest, AGuardRecordNamesItsStacksAndItsMessageStandsForThePickupText) {
  Hero& hero = Visitor();
  Army guards;
  guards.AddCreatures(10, 30, 0);
  guards.AddCreatures(12, 4, 1);
  guards.AddCreatures(14, 60, 2);
  MapCell& guarded = Object(ARTIFACT, 8, 5, RecordData(AddGuardRecord("", guards)), ART);
  dialogs.answers = {false};
  Visit(hero, guarded, true);
  // The first stack is named without its size, since that size is already the text's first field.
  // The later stacks carry theirs, giving "A, size B and size C", and the last field becomes the
  // general word "creatures" because the stacks differ.
  const std::string names = creatureTraits[10].namePlural + ", " + GetArmySizeText(4, 2) + " " +
                            creatureTraits[12].namePlural + " and " + GetArmySizeText(60, 2) + " " +
                            creatureTraits[14].namePlural;
  EXPECT_EQ(dialogs.Last(), "? g421 " + std::string(GetArmySizeText(30, 2)) + "|" + names + "|creatures");
  EXPECT_FALSE(Removed(guarded));
  ai.attackerWins = false;
  Visit(hero, guarded, true);
  EXPECT_FALSE(Removed(guarded));
  ai.attackerWins = true;
  Visit(hero, guarded, true);
  EXPECT_EQ(dialogs.Last(), "e8 " + artifactTraits[ART].name + " [8 20]");
  EXPECT_TRUE(Removed(guarded));
  // Without guards the record's message is the pickup's text; an index past the list, no visit.
  MapCell& message = Object(ARTIFACT, 9, 5, RecordData(AddGuardRecord("left behind", Army{})), ART + 1);
  Visit(hero, message, true);
  EXPECT_EQ(dialogs.Last(), "left behind [8 21]");
  EXPECT_TRUE(hero.OwnsArtifact(ART + 1));
  MapCell& broken = Object(ARTIFACT, 10, 5, RecordData(99), ART + 2);
  Visit(hero, broken, true);
  EXPECT_FALSE(Removed(broken));
}

// ---------------------------------------------------------------------------------------------
// Resources, scrolls, chests

TEST_F(PickupVisitsTest, AResourcePileShowsInTheStatusPanelForFiveSeconds) {
  Hero& hero = Visitor();
  // A gold pile counts in hundreds, so 9 stands for 900. Other resources count single units, as
  // the 4 ore below show.
  MapCell& gold = Object(RESOURCE_PILE, 8, 5, 9, GOLD);
  Visit(hero, gold, true);
  EXPECT_EQ(Resource(GOLD), 900);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(adv.statusMode, AdvManager::STATUS_RESOURCE_MESSAGE);
  EXPECT_EQ(adv.statusText, "e113 gold");
  EXPECT_EQ(adv.statusAmount, 900);
  EXPECT_TRUE(Removed(gold));
  // A guarded pile asks only with its record's message, and fights.
  Army wolves;
  wolves.AddCreatures(10, 5, 0);
  // The amount 4 is set in the low bits beside the record's index. The record has an empty
  // message, so the hero goes into battle without a prompt and gets the ore after winning.
  MapCell& ore = Object(RESOURCE_PILE, 9, 5,
                        static_cast<int32_t>(static_cast<uint32_t>(RecordData(AddGuardRecord("", wolves))) | 4u), ORE);
  Visit(hero, ore, true);
  EXPECT_EQ(ai.battles, 1);
  EXPECT_EQ(Resource(ORE), 4);
  EXPECT_TRUE(Removed(ore));
  MapCell& wood = Object(RESOURCE_PILE, 10, 5,
                         static_cast<int32_t>(static_cast<uint32_t>(RecordData(AddGuardRecord("Mine!", wolves))) | 7u), WOOD);
  // The refusal has to leave the wood with its guards. The message itself serves as the question.
  dialogs.answers = {false};
  Visit(hero, wood, true);
  EXPECT_EQ(dialogs.Last(), "? Mine!");
  EXPECT_EQ(Resource(WOOD), 0);
}

TEST_F(PickupVisitsTest, AScrollCarriesItsSpell) {
  Hero& hero = Visitor();
  MapCell& scroll = Object(SCROLL, 8, 5, 12);
  Visit(hero, scroll, true);
  EXPECT_EQ(dialogs.Last(), "e135 " + spellTraits[12].name + " [9 12]");
  // A scroll is artifact 1 with its spell in the second field, where the ordinary artifacts of
  // these tests hold -1. It goes straight to a worn slot.
  EXPECT_TRUE(std::find(hero.worn.begin(), hero.worn.end(), Artifact{1, 12}) != hero.worn.end());
  EXPECT_TRUE(Removed(scroll));
}

TEST_F(PickupVisitsTest, AChestOffersGoldOrExperienceAndNeverALossOfExperience) {
  Hero& hero = Visitor();
  // The experience offered is 500 less than the gold, times the hero's learning factor. This value
  // is the offer that goes with 1500 gold; half of it goes with 1000 gold and is used for the
  // computer's call below.
  const int learning = static_cast<int>(hero.GetLearningFactor() * 1000);
  // The value starts at bit 9 and counts units of 500 gold: 3 units are 1500 gold or 1000
  // experience before the learning factor. No choice is queued, and the gold is what the hero
  // receives.
  MapCell& gold = Object(CHEST, 8, 5, 3 << 9);  // 1500
  Visit(hero, gold, true);
  EXPECT_EQ(dialogs.Last(), "choose7 footer e146 [6 1500] [17 " + std::to_string(learning) + "]");
  EXPECT_EQ(Resource(GOLD), 1500);
  EXPECT_TRUE(Removed(gold));
  MapCell& experience = Object(CHEST, 9, 5, 2 << 9);
  // Choices are numbered from MESSAGE_BOX_CHOICE in picture order, so + 1 takes the second
  // picture, the experience. The gold total must then stay at 1500.
  dialogs.choices = {MESSAGE_BOX_CHOICE + 1};
  Visit(hero, experience, true);
  EXPECT_EQ(Resource(GOLD), 1500);
  EXPECT_EQ(hero.experience, static_cast<int>(hero.GetLearningFactor() * 500));
  // A chest of no value offers no experience, not a loss of it.
  const int before = hero.experience;
  // With 0 units the usual sum would be 0 - 500, so the offer has to be held at 0.
  MapCell& empty = Object(CHEST, 10, 5, 0);
  dialogs.choices = {MESSAGE_BOX_CHOICE + 1};
  Visit(hero, empty, true);
  EXPECT_EQ(dialogs.Last(), "choose7 footer e146 [6 0] [17 0]");
  EXPECT_EQ(hero.experience, before);
  // An artifact chest with a full backpack offers 1000 gold instead; the computer weighs it.
  hero.backpackCount = BACKPACK_SIZE;
  // Bit 8 marks an artifact chest and the low bits hold the artifact's number: 256 + 20 = 276.
  MapCell& artifact = Object(CHEST, 11, 5, (1 << 8) | ART);
  // This makes the computer prefer the gold: 1500 from before plus 1000 is the 2500 checked below.
  ai.costExceedsGain = true;
  Visit(hero, artifact, false);
  EXPECT_EQ(ai.calls.back(), "cost 6 1000 " + std::to_string(learning / 2));
  EXPECT_EQ(Resource(GOLD), 2500);
  hero.backpackCount = 0;
  MapCell& room = Object(CHEST, 12, 5, (1 << 8) | ART);
  Visit(hero, room, true);
  EXPECT_EQ(dialogs.Last(), "e145 " + artifactTraits[ART].name + " [8 20]");
  EXPECT_TRUE(hero.OwnsArtifact(ART));
}

// ---------------------------------------------------------------------------------------------
// The other members of the family, each visited quietly once and against its row

TEST_F(PickupVisitsTest, TheStoresGiveByTheirRows) {
  struct Row {
    const char* what;
    int cls, subtype;
    int32_t data;
    int gold, wood, gems;  // what the visit gives
    bool removed;
    int32_t dataAfter;     // when kept
  };
  // Each class packs its data its own way. The supply cache has the resource in bits 0 to 3 and
  // the amount from bit 4: 5 * 16 + 5 = 85 is 5 gems, and 500 gold comes on top. In the shelter
  // the low bits number the site, the amount starts at bit 6 and the resource at bit 10, so a
  // visit reduces 196 to the bare number 4. A resource mill holding 4 + 1 in its fields for 4
  // gems, 32773, becomes 37: the resource stays, the amount goes and bit 5 records the visit.
  const Row rows[] = {
      {"supply cache: 5 gems", 12, 0, 5 * 16 + GEMS, 500, 0, 5, true, 0},
      {"driftwood 0", 29, 0, 0, 0, 0, 0, true, 0},
      {"driftwood 1", 29, 0, 1, 0, 5, 0, true, 0},
      {"driftwood 2", 29, 0, 2, 200, 5, 0, true, 0},
      {"driftwood 3", 29, 0, 3, 500, 10, 0, true, 0},
      {"floating chest, empty", 82, 0, 0, 0, 0, 0, true, 0},
      {"floating chest, gold", 82, 0, 1, 1500, 0, 0, true, 0},
      {"floating chest, artifact", 82, 0, 2 | (ART << 3), 1000, 0, 0, true, 0},
      {"shelter: 3 wood", 39, 0, 4 | (3 << 6) | (WOOD << 10), 0, 3, 0, false, 4},
      {"shelter, empty", 39, 0, 4, 0, 0, 0, false, 4},
      {"garden, gold", 55, 0, 2 | (GOLD << 6) | (1 << 10), 500, 0, 0, false, 2 | (GOLD << 6)},
      {"garden, gems", 55, 0, 2 | (GEMS << 6) | (1 << 10), 0, 0, 5, false, 2 | (GEMS << 6)},
      {"garden, empty", 55, 0, 2 | (GOLD << 6), 0, 0, 0, false, 2 | (GOLD << 6)},
      {"gold mill, 2 units", 109, 0, 2, 1000, 0, 0, false, 1 << 5},
      {"gold mill, empty", 109, 0, 0, 0, 0, 0, false, 1 << 5},
      {"resource mill, 4 gems", 112, 0, GEMS | (4 << 13), 0, 0, 4, false, GEMS | (1 << 5)},
      {"resource mill, empty", 112, 0, GEMS, 0, 0, 0, false, GEMS | (1 << 5)},
      {"cart, resource", 105, 0, (1 << 13) | (GEMS << 23) | 3, 0, 0, 3, false, (1 << 5) | (GEMS << 23) | 3},
      {"cart, empty", 105, 0, (GEMS << 23) | 3, 0, 0, 0, false, (1 << 5) | (GEMS << 23) | 3},
  };
  Hero& hero = Visitor();
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Fresh(hero);
    MapCell& cell = Object(r.cls, x++, 5, r.data, r.subtype);
    // The visit is made as the computer's, which has to open no box for a store, whether it is
    // full or empty.
    Visit(hero, cell, false);
    EXPECT_EQ(Resource(GOLD), r.gold);
    EXPECT_EQ(Resource(WOOD), r.wood);
    EXPECT_EQ(Resource(GEMS), r.gems);
    EXPECT_EQ(Removed(cell), r.removed);
    // dataAfter has a meaning just for sites that remain on the map, so the rows of removed
    // objects carry a plain 0 that is not compared.
    if (!r.removed) {
      EXPECT_EQ(cell.data, r.dataAfter);
    }
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

TEST_F(PickupVisitsTest, RemainsCartsAndCastawaysTurnAnArtifactIntoTheirOtherReward) {
  Hero& hero = Visitor();
  // The low bits number the site (3), the artifact starts at bit 6 and bit 13 says that something
  // is left. After the visit just the 3 remains, and the player's record for class 22 marks that
  // number as taken.
  MapCell& remains = Object(22, 8, 5, 3 | (ART << 6) | (1 << 13));
  Visit(hero, remains, true);
  EXPECT_EQ(dialogs.Last(), "e37 " + artifactTraits[ART].name + " [8 20]");
  EXPECT_TRUE(hero.OwnsArtifact(ART));
  EXPECT_EQ(remains.data, 3);
  EXPECT_TRUE(game->players[0].HasTakenFrom(22, 3));
  Visit(hero, remains, true);
  EXPECT_EQ(dialogs.Last(), "e38");
  hero.backpackCount = BACKPACK_SIZE;
  // A different site number is needed, because number 3 is already marked as taken for this
  // player. With no room in the backpack, the artifact turns into 1000 gold.
  MapCell& full = Object(22, 9, 5, 4 | (ART << 6) | (1 << 13));
  Visit(hero, full, true);
  EXPECT_EQ(dialogs.Last(), "g47. [6 1000]");
  EXPECT_EQ(Resource(GOLD), 1000);
  // Bit 13 says the cart is full and bit 14 that it holds an artifact, numbered from bit 15. The
  // resource from bit 23 and the amount in the low bits are set as well, and the full backpack
  // makes the visit fall back on them: 2 gems.
  MapCell& cart = Object(105, 10, 5, (1 << 13) | (1 << 14) | ((ART + 1) << 15) | (GEMS << 23) | 2);
  Visit(hero, cart, true);
  EXPECT_EQ(dialogs.Last(), "e154 [5 2]");
  EXPECT_EQ(Resource(GEMS), 2);
  MapCell& castaway = Object(86, 11, 5, ART + 2);
  Visit(hero, castaway, true);
  EXPECT_EQ(dialogs.Last(), "e126");
  // The castaway leaves the map even though the full backpack keeps the hero from getting the
  // artifact.
  EXPECT_TRUE(Removed(castaway));
  EXPECT_FALSE(hero.OwnsArtifact(ART + 2));
}

TEST_F(PickupVisitsTest, AWanderingTeacherFallsBackOnItsPrimarySkill) {
  Hero& hero = Visitor();
  // Slot 17 holds the spell book, artifact 0, which the hero needs for the spell lesson further
  // down.
  hero.worn[17] = Artifact{0, -1};
  const int spell = 3;
  hero.learned[spell] = 1;
  // A spell the hero knows: knowledge (3) instead.
  MapCell& known = Object(81, 8, 5, 2 | (3 << 3) | (spell << 13));
  const int knowledge = hero.primary[3];
  Visit(hero, known, true);
  EXPECT_EQ(hero.primary[3], knowledge + 1);
  EXPECT_EQ(dialogs.Last(), "e115 [33 1]");
  EXPECT_TRUE(Removed(known));
  // A secondary skill it can add.
  MapCell& skill = Object(81, 9, 5, 1 | (21 << 6));
  Visit(hero, skill, true);
  EXPECT_EQ(hero.GetSkillLevel(21), 1);
  // A skill picture's value is skill * 3 + level + 2: skill 21 at level 1 gives 63 + 1 + 2 = 66.
  EXPECT_EQ(dialogs.Last(), "e115 [20 66]");
  // A new spell within Wisdom.
  int newSpell = -1;
  // The hero has no Wisdom, which limits him to levels 1 and 2. Known spells are skipped because
  // they would bring the primary skill instead.
  for (int s = 0; s < NUM_CASTABLE_SPELLS && newSpell < 0; ++s)
    if (spellTraits[s].level <= 2 && !hero.learned[s]) newSpell = s;
  ASSERT_GE(newSpell, 0);
  MapCell& teach = Object(81, 10, 5, 2 | (newSpell << 13));
  Visit(hero, teach, true);
  EXPECT_TRUE(hero.learned[newSpell]);
  EXPECT_EQ(dialogs.Last(), "e115 [9 " + std::to_string(newSpell) + "]");
}

TEST_F(PickupVisitsTest, TheWeeklyRenewalRefillsMillsGardensAndTheirMasks) {
  Visitor();
  MapCell& mill = Object(109, 8, 5, 1 << 5);
  MapCell& resourceMill = Object(112, 9, 5, 0);
  MapCell& garden = Object(55, 10, 5, 3);
  Player& p = game->players[0];
  // Of the four marks set here, the new week has to clear those of classes 55 and 48 and keep
  // those of 22 and 39, whose sites can be taken from once per player.
  p.MarkTakenFrom(55, 3);
  p.MarkTakenFrom(48, 1);
  p.MarkTakenFrom(22, 2);
  p.MarkTakenFrom(39, 4);
  game->week = 1;
  game->NewWeek();
  EXPECT_EQ(mill.data & 0x1F, 2);
  EXPECT_EQ(mill.data & (1 << 5), 1 << 5);  // the visits stay known
  const int resource = resourceMill.data & 0xF, amount = (resourceMill.data >> 13) & 0xF;
  EXPECT_GE(resource, 1);
  // The refill is drawn at random, so ranges are checked. Resources 1 to 5 leave out wood (0) and
  // gold (6).
  EXPECT_LE(resource, 5);
  EXPECT_GE(amount, 3);
  EXPECT_LE(amount, 6);
  EXPECT_TRUE(garden.data & (1 << 10));
  const int crop = (garden.data >> 6) & 0xF;
  EXPECT_TRUE(crop == GOLD || crop == GEMS) << crop;
  EXPECT_FALSE(p.HasTakenFrom(55, 3));
  EXPECT_FALSE(p.HasTakenFrom(48, 1));
  EXPECT_TRUE(p.HasTakenFrom(22, 2));
  EXPECT_TRUE(p.HasTakenFrom(39, 4));
}

// ---------------------------------------------------------------------------------------------
// Reward records

TEST_F(PickupVisitsTest, SpellPointRewardsStayWithinZeroAndNineHundredNinetyNine) {
  struct Row {
    int have, reward, after;
    std::string text;
  };
  // The picture shows the change that really took place, not the reward asked for: 20 - 50 stops
  // at 0 and shows -20, and 700 + 500 stops at 999 and shows 299.
  const Row rows[] = {
      {20, -50, 0, "e176 "},
      {700, 500, 999, "e177 "},
      {100, -30, 70, "e177 "},
      {1200, 100, 1200, ""},   // above the ceiling a reward adds nothing and takes nothing
      {999, 1, 999, ""},
  };
  Hero& hero = Visitor();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.have);
    dialogs.shown.clear();
    hero.spellPoints = static_cast<int16_t>(r.have);
    RewardRecord record;
    record.spellPoints = r.reward;
    MapCell cell;
    const bool gave = GiveRewardRecord("", hero, cell, P(1, 1), true, record);
    EXPECT_EQ(hero.spellPoints, r.after);
    // The return value tells whether the record changed anything, so a reward lost entirely to the
    // ceiling counts as nothing given and opens no box.
    EXPECT_EQ(gave, r.have != r.after);
    if (r.text.empty())
      EXPECT_TRUE(dialogs.shown.empty());
    else
      EXPECT_EQ(dialogs.Last(), r.text + hero.name + " [34 " + std::to_string(r.after - r.have) + "]");
  }
}

TEST_F(PickupVisitsTest, RewardsComeInTheirOrderInPagesOfEight) {
  Hero& hero = Visitor();
  hero.worn[17] = Artifact{0, -1};  // the spell book
  hero.skillLevel[7] = 3;           // Expert Wisdom: every level
  Resource(GOLD) = 20;
  RewardRecord record;
  record.experience = 1;
  // The -2 is stored as the byte 254 but must be read as signed, or the hero would gain 254 power.
  record.primary = {1, 0, static_cast<uint8_t>(-2), 3};
  record.skills = {{3, 2}};
  record.morale = 1;
  record.luck = -1;
  record.resources = {5, 0, 0, 0, 0, 0, -50};
  // Ten spells are two more than one page holds, which forces the split into 8 and 2.
  for (int s = 0; s < 10; ++s) record.spells.push_back(s);
  record.creatures.AddCreatures(20, 1, 0);
  record.creatures.AddCreatures(22, 2, 1);
  const int attack = hero.primary[0], power = hero.primary[2];
  MapCell cell;
  EXPECT_TRUE(GiveRewardRecord("first", hero, cell, P(1, 1), true, record));
  const std::string xp = std::to_string(static_cast<int>(hero.GetLearningFactor()));
  const std::string name = hero.name;
  // Experience, primary skills, the secondary skill, morale and luck share the first page, which
  // bears the caller's text. Resources, spells and creatures each start a page of their own. A
  // negative amount is pictured as itself minus 100000, so -50 becomes -100050, and it is the full
  // loss although the hero had just 20 gold. A creature's value is count * 65536 + type: 2 * 65536
  // + 22 = 131094.
  const std::vector<std::string> expected = {
      "first [17 " + xp + "] [30 1] [33 3] [20 13] [14 1] [13 -1]",
      "e183 " + name + " [0 5] [6 -100050]",
      "e184 " + name + " [9 0] [9 1] [9 2] [9 3] [9 4] [9 5] [9 6] [9 7]",
      "e184 " + name + " [9 8] [9 9]",
      "e185 " + name + " [21 65556] [21 131094]",  // the page takes its first creature's text
  };
  EXPECT_EQ(dialogs.shown, expected);
  EXPECT_EQ(hero.heroLevel, 1);
  EXPECT_EQ(hero.primary[0], attack + 1);
  EXPECT_EQ(hero.primary[2], power);  // a value of 0 or below is no reward
  EXPECT_EQ(hero.GetSkillLevel(3), 2);
  EXPECT_EQ(hero.tempMorale, 1);
  EXPECT_EQ(hero.tempLuck, -1);
  EXPECT_EQ(Resource(WOOD), 5);
  EXPECT_EQ(Resource(GOLD), 0);  // never below 0
  for (int s = 0; s < 10; ++s) EXPECT_TRUE(hero.learned[s]) << s;
  EXPECT_EQ(hero.army.CountOfType(20), 1);
  EXPECT_EQ(hero.army.CountOfType(22), 2);
  EXPECT_EQ(hero.experience, static_cast<int>(hero.GetLearningFactor()));
}

TEST_F(PickupVisitsTest, ArtifactsStopAtAFullBackpackAndSpellsNeedABookAndWisdom) {
  Hero& hero = Visitor();
  for (int slot = 0; slot <= 12; ++slot) hero.worn[static_cast<size_t>(slot)] = Artifact{30, -1};  // nothing more fits
  // Room for 4 more is left of the 64 places, and the 4 expected further down depends on it. The
  // two numbers have to change together if the backpack's size does.
  hero.backpackCount = 60;
  for (int i = 0; i < 60; ++i) hero.backpack[static_cast<size_t>(i)] = Artifact{30, -1};
  RewardRecord record;
  for (int a = 0; a < 10; ++a) record.artifacts.push_back(40 + a);
  int high = -1;
  for (int s = 0; s < NUM_CASTABLE_SPELLS && high < 0; ++s)
    if (spellTraits[s].level >= 3) high = s;
  ASSERT_GE(high, 0);
  record.spells = {high};
  MapCell cell;
  GiveRewardRecord("", hero, cell, P(1, 1), false, record);
  int given = 0;
  for (int a = 0; a < 10; ++a) given += hero.OwnsArtifact(40 + a);
  EXPECT_EQ(given, 4);
  EXPECT_FALSE(hero.learned[high]);  // no spell book
  hero.worn[17] = Artifact{0, -1};
  // Without this, the second and third calls would try the ten artifacts again along with the
  // spell.
  record.artifacts.clear();
  GiveRewardRecord("", hero, cell, P(1, 1), false, record);
  EXPECT_FALSE(hero.learned[high]);  // Wisdom allows level 2 only
  // A spell needs Wisdom of its level minus 2, so a level 3 spell needs level 1. This sets exactly
  // the lowest level that is enough.
  hero.skillLevel[7] = static_cast<uint8_t>(spellTraits[high].level - 2);
  GiveRewardRecord("", hero, cell, P(1, 1), false, record);
  EXPECT_TRUE(hero.learned[high]);
}

TEST_F(PickupVisitsTest, CreaturesWithoutRoomGoToTheComputerPlayerOrTheExchange) {
  Hero& hero = Visitor();
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    // The slots hold types that differ from each other and from 40, so the new creatures can
    // neither join a stack nor find a free slot.
    hero.army.types[s] = s;
    hero.army.counts[s] = 1;
  }
  RewardRecord record;
  record.creatures.AddCreatures(40, 3, 0);
  MapCell cell;
  // The result is true although the hero's army stays as it was: handing the creatures on to the
  // computer player counts as giving.
  EXPECT_TRUE(GiveRewardRecord("", hero, cell, P(1, 1), false, record));
  EXPECT_EQ(ai.calls.back(), "join 40 x3");
  EXPECT_EQ(hero.army.CountOfType(40), 0);
}

TEST_F(PickupVisitsTest, ARewardBoxAsksFightsGivesAndVanishes) {
  Hero& hero = Visitor();
  RewardRecord empty;
  empty.message = "a box";
  // A box's data is the index of its reward record.
  MapCell& box = Object(REWARD_BOX, 8, 5, AddReward(empty));
  dialogs.answers = {false};
  Visit(hero, box, true);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"a box", "? e14"}));
  EXPECT_FALSE(Removed(box));
  dialogs.shown.clear();
  // The queued refusal is used up, so this visit opens the box. The message and the question come
  // again, and e15 follows because the record gives nothing.
  Visit(hero, box, true);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"a box", "? e14", "e15"}));
  EXPECT_TRUE(Removed(box));
  // Guards: a lost battle stops before any reward; the box stays.
  RewardRecord guarded;
  guarded.hasGuards = 1;
  guarded.guards.AddCreatures(10, 5, 0);
  guarded.resources[GOLD] = 700;
  MapCell& second = Object(REWARD_BOX, 9, 5, AddReward(guarded));
  ai.attackerWins = false;
  Visit(hero, second, false);
  EXPECT_EQ(Resource(GOLD), 0);
  EXPECT_FALSE(Removed(second));
  ai.attackerWins = true;
  dialogs.shown.clear();
  Visit(hero, second, true);
  // This record has no message, so the question is entry 0 and the text after the won battle is
  // entry 1.
  EXPECT_EQ(dialogs.shown[1], "e16");
  EXPECT_EQ(Resource(GOLD), 700);
  EXPECT_TRUE(Removed(second));
  // A record the map does not hold: nothing happens.
  MapCell& broken = Object(REWARD_BOX, 10, 5, 500);
  Visit(hero, broken, true);
  EXPECT_FALSE(Removed(broken));
}

TEST_F(PickupVisitsTest, AnEventGivesOnEveryFiringUnlessItIsOneTime) {
  Hero& hero = Visitor();
  RewardRecord words;
  words.message = "only words";
  // The record's index takes the low bits of an event's data. Firing it twice must show the
  // message twice and leave the event on the map.
  MapCell& lasting = Object(EVENT, 8, 5, AddReward(words) | (1 << 10));
  RunCellEvent(hero, lasting, P(8, 5), true);
  RunCellEvent(hero, lasting, P(8, 5), true);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"only words", "only words"}));
  EXPECT_EQ(lasting.objectClass, EVENT);
  RewardRecord gift;
  gift.message = "gift";
  gift.resources[GOLD] = 300;
  // Bit 19 makes the event one-time. After firing, the class, the data and the entrance flag are
  // all cleared, so the cell no longer acts as an event.
  MapCell& once = Object(EVENT, 9, 5, AddReward(gift) | (1 << 10) | (1 << 19));
  RunCellEvent(hero, once, P(9, 5), true);
  EXPECT_EQ(dialogs.Last(), "gift [6 300]");
  EXPECT_EQ(Resource(GOLD), 300);
  EXPECT_EQ(once.objectClass, 0);
  EXPECT_EQ(once.data, 0);
  EXPECT_FALSE(once.flags & CELL_ENTRANCE);
  // With guards the message comes before the battle and not again with the rewards.
  RewardRecord guarded = gift;
  guarded.hasGuards = 1;
  guarded.guards.AddCreatures(10, 2, 0);
  MapCell& fight = Object(EVENT, 10, 5, AddReward(guarded) | (1 << 10));
  dialogs.shown.clear();
  RunCellEvent(hero, fight, P(10, 5), true);
  // The message was already shown before the battle, so the reward page gets the general resource
  // text with the hero's name instead.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"gift", "e183 " + std::string(hero.name) + " [6 300]"}));
  EXPECT_EQ(ai.battles, 1);
}

}  // namespace
}  // namespace advtest
