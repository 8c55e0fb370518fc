// The learning and bonus sites: every member against its row (benefit, flag or mask, the kind
// marked for the team, the first and the again text), the choices of the training ground and
// the tutors, the day rules, the spell-point formulas, the level shrine's prices, the blood
// rock, the stable, spell shrines and the skill hut, the weekly renewal and the bonuses that
// the next battle clears.
#include <string>
#include <vector>

#include "SiteVisitFixture.h"
#include "adventure/actions/LearningSites.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

// These index both Resource() and the strings the test AI records, so "cost 6 1000" in the tutor
// test is a price of 1000 in gold.
constexpr int GOLD = 6, GEMS = 5;

// The sites are placed by Object(class, x, y, data) and run by Visit, whose last argument is true
// with messages and false quietly. Expected boxes are strings: "e39" is event text 39, "[31 1]" a
// picture's type and value, a leading "?" a question and "choose10" a choice between pictures.
class LearningSitesTest : public SiteVisitFixture {
 protected:
  // Reads bit 0 of the kind's mask, which is player 0's. An ally's bit is not looked at, so a true
  // result does not show that the whole team was marked.
  bool KindVisited(int kind) const { return game->kindVisitedBy[static_cast<size_t>(kind)] & 1; }
};

// Each row takes three visits to the same cell: the first gives the bonus, the second gives only
// the again text, and the third, quiet one adds no box.
TEST_F(LearningSitesTest, EveryFixedBonusByItsRow) {
  struct Row {
    int cls;
    // A site with a flag remembers the visit as one bit in heroFlags. With 0 here the visit is
    // looked up by class and object number through HasUsedObject instead.
    uint32_t flag;  // 0: the hero's mask
    int attack, defense, power, knowledge, morale, luck, movement;
    // True for a site that takes the rest of the day's movement: movementLeft drops to 0 while
    // maxMovement stays at 1500.
    bool movementEnds;
    std::string first, again;
    int kind;
  };
  // The again text cannot be worked out from the first: it is usually the next number, but for
  // classes 52, 56 and 64 it is the one before. A row that gives two bonuses, such as 64, expects
  // two pictures, morale before luck.
  const Row rows[] = {
      {23, 0, 0, 1, 0, 0, 0, 0, 0, false, "e39 [31 1]", "e40", 7},
      {32, 0, 0, 0, 0, 1, 0, 0, 0, false, "e59 [33 1]", "e60", 4},
      {51, 0, 1, 0, 0, 0, 0, 0, 0, false, "e80 [30 1]", "e81", 8},
      {61, 0, 0, 0, 1, 0, 0, 0, 0, false, "e100 [32 1]", "e101", 11},
      {11, SITE_MORALE_BEACON, 0, 0, 0, 0, 1, 0, 0, false, "e21 [14 0]", "e22", 0},
      {14, SITE_LUCK_POOL, 0, 0, 0, 0, 0, 2, 0, true, "e29 [11 0]", "e30", 1},
      {28, SITE_LUCK_GLADE, 0, 0, 0, 0, 0, 1, 0, false, "e49 [11 0]", "e50", 2},
      {52, SITE_LUCK_ROCK, 0, 0, 0, 0, 0, 1, 0, false, "e83 [11 0]", "e82", 16},
      {31, SITE_VIGOUR_SPRING, 0, 0, 0, 0, 1, 0, 400, false, "e57 [14 0]", "e58", 13},
      {56, SITE_REST_SPRING, 0, 0, 0, 0, 1, 0, 800, false, "e95 [14 0]", "e94", 26},
      {110, SITE_DRINKING_POOL, 0, 0, 0, 0, 1, 0, 400, false, "e166 [14 0]", "e167", 27},
      {64, SITE_WAR_BANNER, 0, 0, 0, 0, 1, 1, 400, false, "e111 [14 0] [11 0]", "e110", 17},
  };
  Hero& hero = Visitor();
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cls);
    // One hero serves all the rows, so whatever a row changes is put back here. Left over, an
    // earlier row's flag would break the exact comparison of heroFlags below. The used-object
    // record is not reset, which does no harm because no class appears twice.
    hero.primary = {1, 1, 1, 1};
    hero.tempMorale = hero.tempLuck = 0;
    hero.heroFlags = 0;
    hero.maxMovement = hero.movementLeft = 1500;
    game->kindVisitedBy.fill(0);
    dialogs.shown.clear();
    MapCell& cell = Object(r.cls, x++, 5, 3);
    Visit(hero, cell, true);
    EXPECT_EQ(hero.primary, (std::array<int8_t, 4>{static_cast<int8_t>(1 + r.attack), static_cast<int8_t>(1 + r.defense),
                                                   static_cast<int8_t>(1 + r.power),
                                                   static_cast<int8_t>(1 + r.knowledge)}));
    EXPECT_EQ(hero.tempMorale, r.morale);
    EXPECT_EQ(hero.tempLuck, r.luck);
    EXPECT_EQ(hero.maxMovement, 1500 + r.movement);
    EXPECT_EQ(hero.movementLeft, r.movementEnds ? 0 : 1500 + r.movement);
    // Compares the whole word, not one bit, so a row with flag 0 also proves that its site leaves
    // heroFlags untouched.
    EXPECT_EQ(hero.heroFlags, r.flag);
    if (!r.flag) {
      EXPECT_TRUE(hero.HasUsedObject(r.cls, 3));
    }
    EXPECT_TRUE(KindVisited(r.kind));
    EXPECT_EQ(dialogs.Last(), r.first);
    // Again: the text, and nothing more.
    Visit(hero, cell, true);
    EXPECT_EQ(dialogs.Last(), r.again);
    EXPECT_EQ(hero.tempMorale, r.morale);
    EXPECT_EQ(hero.primary[0], 1 + r.attack);
    // Quietly a used site says nothing.
    const size_t boxes = dialogs.shown.size();
    Visit(hero, cell, false);
    EXPECT_EQ(dialogs.shown.size(), boxes);
  }
}

// Cancel and Close must both leave the ground unused, or the hero would lose the choice without
// gaining anything. Choices count from MESSAGE_BOX_CHOICE, so + 1 is the second picture, defense,
// which goes from 3 to 5.
TEST_F(LearningSitesTest, TheTrainingGroundTakesAChoiceAndCancelLeavesItUnused) {
  Hero& hero = Visitor();
  hero.primary = {3, 3, 1, 1};
  MapCell& ground = Object(4, 8, 5, 2);
  dialogs.choices = {MESSAGE_BOX_CANCEL};
  Visit(hero, ground, true);
  EXPECT_EQ(dialogs.Last(), "choose10 e0 [30 2] [31 2]");
  EXPECT_EQ(hero.primary[0], 3);
  EXPECT_FALSE(hero.HasUsedObject(4, 2));
  dialogs.choices = {MESSAGE_BOX_CLOSE};
  Visit(hero, ground, true);
  EXPECT_FALSE(hero.HasUsedObject(4, 2));
  dialogs.choices = {MESSAGE_BOX_CHOICE + 1};
  Visit(hero, ground, true);
  EXPECT_EQ(hero.primary[1], 5);
  EXPECT_TRUE(hero.HasUsedObject(4, 2));
  Visit(hero, ground, true);
  EXPECT_EQ(dialogs.Last(), "e1");
  // A computer hero raises the lower of the two, attack when they are equal.
  MapCell& other = Object(4, 9, 5, 4);
  // Attack is 3 and defense 5 here, so attack is raised to 5. The third ground then finds 5 and 5,
  // and the tie takes attack to 7.
  Visit(hero, other, false);
  EXPECT_EQ(hero.primary[0], 5);
  EXPECT_EQ(hero.primary[1], 5);
  MapCell& third = Object(4, 10, 5, 5);
  Visit(hero, third, false);
  EXPECT_EQ(hero.primary[0], 7);
}

TEST_F(LearningSitesTest, TutorsSellAPointForGold) {
  Hero& hero = Visitor();
  // Attack starts below defense so that the quiet visit to the war tutor has a lower skill to
  // pick. The magic tutor changes only the last two values.
  hero.primary = {1, 2, 1, 1};
  MapCell& magic = Object(47, 8, 5, 1);
  // One short of the price of 1000: the tutor refuses without offering the choice, but the kind is
  // marked all the same.
  Resource(GOLD) = 999;
  Visit(hero, magic, true);
  EXPECT_EQ(dialogs.Last(), "e73");
  EXPECT_TRUE(KindVisited(9));  // marked by a hero that has not used it, bought or not
  Resource(GOLD) = 1500;
  dialogs.choices = {MESSAGE_BOX_CANCEL};
  Visit(hero, magic, true);
  EXPECT_EQ(dialogs.Last(), "choose10 e71 [32 1] [33 1]");
  EXPECT_EQ(Resource(GOLD), 1500);
  dialogs.choices = {MESSAGE_BOX_CHOICE + 1};
  Visit(hero, magic, true);
  EXPECT_EQ(hero.primary[3], 2);
  EXPECT_EQ(Resource(GOLD), 500);
  Visit(hero, magic, true);
  EXPECT_EQ(dialogs.Last(), "e72");
  // The war tutor quietly: the computer weighs 1000 gold against a level's experience.
  Resource(GOLD) = 2000;
  MapCell& war = Object(107, 9, 5, 1);
  // The test AI's answer is set by hand: true makes the hero walk away with all 2000 gold, false
  // makes the same visit buy. The refusal must not mark the tutor used, or the second visit would
  // do nothing.
  ai.costExceedsGain = true;
  Visit(hero, war, false);
  EXPECT_EQ(ai.calls.back(), "cost 6 1000 " + std::to_string(ExperienceToNextLevel(hero.heroLevel)));
  EXPECT_EQ(Resource(GOLD), 2000);
  ai.costExceedsGain = false;
  Visit(hero, war, false);
  EXPECT_EQ(hero.primary[0], 2);  // attack was the lower
  EXPECT_EQ(Resource(GOLD), 1000);
  EXPECT_TRUE(KindVisited(10));
}

// Level 9 alone is refused, while level 8 with one step of skill 4 is let in, so a step weighs
// more than a level: 8 + 2 makes 10. Unlike a tutor, a hall that refuses leaves its kind unmarked.
TEST_F(LearningSitesTest, TheSageHallWantsLevelAndDiplomacyToMakeTen) {
  Hero& hero = Visitor();
  hero.primary = {1, 1, 1, 1};
  hero.heroLevel = 9;
  MapCell& hall = Object(41, 8, 5, 0);
  Visit(hero, hall, true);
  EXPECT_EQ(dialogs.Last(), "e68");
  EXPECT_FALSE(KindVisited(6));
  hero.heroLevel = 8;
  hero.skillLevel[4] = 1;
  Visit(hero, hall, true);
  EXPECT_EQ(dialogs.Last(), "e66 [30 2] [31 2] [32 2] [33 2]");
  EXPECT_EQ(hero.primary, (std::array<int8_t, 4>{3, 3, 3, 3}));
  EXPECT_TRUE(KindVisited(6));
  Visit(hero, hall, true);
  EXPECT_EQ(dialogs.Last(), "e67");
}

TEST_F(LearningSitesTest, AChanceWellOfNoChangeCanBeUsedAgainAtOnce) {
  Hero& hero = Visitor();
  MapCell& well = Object(30, 8, 5, 0);
  Visit(hero, well, true);
  EXPECT_EQ(dialogs.Last(), "e55 [13 0]");
  EXPECT_EQ(hero.heroFlags, 0u);
  EXPECT_EQ(well.data & (1 << 5), 1 << 5);  // the cell is known to the team
  Visit(hero, well, true);
  EXPECT_EQ(dialogs.Last(), "e55 [13 0]");
  // The change is stored in four bits from bit 13 up, as a signed number: 15 stands for -1, and 1
  // to 3 for themselves. Each value has its own flag, and the flag is what stops the second visit
  // from adding the luck again.
  const std::pair<int, uint32_t> rows[] = {{15, SITE_CHANCE_WELL_BAD}, {1, SITE_CHANCE_WELL_1},
                                           {2, SITE_CHANCE_WELL_2}, {3, SITE_CHANCE_WELL_3}};
  int x = 9;
  for (auto [stored, flag] : rows) {
    hero.heroFlags = 0;
    hero.tempLuck = 0;
    MapCell& w = Object(30, x++, 5, stored << 13);
    Visit(hero, w, false);
    EXPECT_EQ(hero.heroFlags, flag) << stored;
    EXPECT_EQ(hero.tempLuck, stored == 15 ? -1 : stored);
    Visit(hero, w, false);
    EXPECT_EQ(hero.tempLuck, stored == 15 ? -1 : stored);
  }
}

TEST_F(LearningSitesTest, TheTempleAndTheWeekdayShrineGoByTheDay) {
  struct Row {
    int day;
    int templeMorale;
    uint32_t templeFlag;
    int shrineMorale, shrineLuck;
    uint32_t shrineFlags;
  };
  const Row rows[] = {
      {1, 1, SITE_TEMPLE, 0, 1, SITE_WEEKDAY_LUCK},
      {2, 1, SITE_TEMPLE, 1, 0, SITE_WEEKDAY_MORALE},
      {6, 1, SITE_TEMPLE, 1, 0, SITE_WEEKDAY_MORALE},
      {7, 2, SITE_TEMPLE_HOLY_DAY, 1, 1, SITE_WEEKDAY_LUCK | SITE_WEEKDAY_MORALE},
  };
  Hero& hero = Visitor();
  MapCell& temple = Object(96, 8, 5, 0);
  MapCell& shrine = Object(38, 9, 5, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.day);
    // Both sites stay in place through all the days. Their use is kept in the hero's flags, so
    // clearing those opens them again, and the second clearing below keeps the temple's morale out
    // of the shrine's figures. On day 7 the temple sets its holy day flag in place of the usual
    // one, not beside it.
    game->day = static_cast<int16_t>(r.day);
    hero.heroFlags = 0;
    hero.tempMorale = hero.tempLuck = 0;
    Visit(hero, temple, true);
    EXPECT_EQ(hero.tempMorale, r.templeMorale);
    EXPECT_EQ(hero.heroFlags, r.templeFlag);
    EXPECT_EQ(dialogs.Last(), r.templeMorale == 2 ? "e140 [14 0] [14 0]" : "e140 [14 0]");
    Visit(hero, temple, true);
    EXPECT_EQ(dialogs.Last(), "e141");
    hero.heroFlags = 0;
    hero.tempMorale = hero.tempLuck = 0;
    Visit(hero, shrine, false);
    EXPECT_EQ(hero.tempMorale, r.shrineMorale);
    EXPECT_EQ(hero.tempLuck, r.shrineLuck);
    EXPECT_EQ(hero.heroFlags, r.shrineFlags);
  }
}

TEST_F(LearningSitesTest, SpringsAndWellsFillSpellPointsByTheirFormulas) {
  Hero& hero = Visitor();
  hero.primary = {1, 1, 1, 4};
  // Knowledge 4 times 10 times the intelligence factor, cut to a whole number: 40 at a factor of
  // 1. The well fills to this figure and the spring to twice it, 80.
  const int most = static_cast<int>(4 * 10.0f * hero.GetIntelligenceFactor());
  // The low bits are the spring's number, 2, and 0x40 says it is full. A drink clears 0x40 and
  // notes number 2 with the player.
  MapCell& spring = Object(48, 8, 5, 2 | 0x40);
  hero.spellPoints = 5;
  Visit(hero, spring, true);
  EXPECT_EQ(hero.spellPoints, 2 * most);
  EXPECT_EQ(dialogs.Last(), "e74");
  EXPECT_FALSE(spring.data & 0x40);
  EXPECT_TRUE(game->players[0].HasTakenFrom(48, 2));
  Visit(hero, spring, true);
  EXPECT_EQ(dialogs.Last(), "e75");
  // A hero at or above twice the maximum leaves the spring full.
  MapCell& full = Object(48, 9, 5, 3 | 0x40);
  Visit(hero, full, true);
  EXPECT_EQ(dialogs.Last(), "e76");
  EXPECT_TRUE(full.data & 0x40);
  // The well: at its maximum it sets no flag, so the hero may come back.
  MapCell& well = Object(49, 10, 5, 1);
  hero.spellPoints = static_cast<int16_t>(most);
  Visit(hero, well, true);
  EXPECT_EQ(dialogs.Last(), "e79");
  EXPECT_EQ(hero.heroFlags & SITE_MANA_WELL, 0u);
  hero.spellPoints = 1;
  Visit(hero, well, true);
  EXPECT_EQ(hero.spellPoints, most);
  EXPECT_EQ(dialogs.Last(), "e77");
  EXPECT_EQ(hero.heroFlags & SITE_MANA_WELL, SITE_MANA_WELL);
  // Lowered again so that the refusal can only come from the flag; at the maximum the hero would
  // get the other text, e79.
  hero.spellPoints = 1;
  Visit(hero, well, true);
  EXPECT_EQ(dialogs.Last(), "e78");
  EXPECT_EQ(hero.spellPoints, 1);
}

TEST_F(LearningSitesTest, ExperienceStoneAndLevelShrinePrices) {
  Hero& hero = Visitor();
  MapCell& stone = Object(100, 8, 5, 0);
  const int amount = static_cast<int>(1000.0f * hero.GetLearningFactor());
  Visit(hero, stone, true);
  // Looks at the first box, not the last, so that any boxes the gained experience may open after
  // it do not matter.
  EXPECT_EQ(dialogs.shown.front(), "e143 [17 " + std::to_string(amount) + "]");
  EXPECT_EQ(hero.experience, amount);
  Visit(hero, stone, true);
  EXPECT_EQ(dialogs.Last(), "e144");
  // Free, for gold, for gems; lacking the price leaves the shrine unused.
  MapCell& gold = Object(102, 9, 5, 1 | (1 << 13));
  Resource(GOLD) = 1999;
  Visit(hero, gold, true);
  EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 2], "? e149 [17 -1]");
  EXPECT_EQ(dialogs.Last(), "e150");
  EXPECT_FALSE(hero.HasUsedObject(102, 1));
  EXPECT_EQ(gold.data & (1 << 5), 1 << 5);
  Resource(GOLD) = 2000;
  int level = hero.heroLevel;
  Visit(hero, gold, true);
  EXPECT_EQ(Resource(GOLD), 0);
  EXPECT_EQ(hero.heroLevel, level + 1);
  EXPECT_TRUE(KindVisited(18));
  MapCell& gems = Object(102, 10, 5, 2 | (2 << 13));
  Resource(GEMS) = 10;
  dialogs.answers = {false};
  Visit(hero, gems, true);
  EXPECT_EQ(Resource(GEMS), 10);
  level = hero.heroLevel;
  // A quiet visit asks nothing: the gems kept by the No above are now spent and the level is
  // gained.
  Visit(hero, gems, false);
  EXPECT_EQ(Resource(GEMS), 0);
  EXPECT_EQ(hero.heroLevel, level + 1);
  MapCell& free = Object(102, 11, 5, 3);
  level = hero.heroLevel;
  Visit(hero, free, true);
  EXPECT_EQ(hero.heroLevel, level + 1);
}

TEST_F(LearningSitesTest, TheBloodRockCutsStacksToSeventyPercent) {
  Hero& hero = Visitor();
  hero.army.Clear();
  hero.army.AddCreatures(10, 10, 0);
  hero.army.AddCreatures(12, 1, 1);
  hero.army.AddCreatures(14, 5, 2);
  MapCell& rock = Object(92, 8, 5, 0);
  // Only the creatures lost count for experience. Of 10, 7 stay and 3 are lost; of 5, 3.5 is cut
  // to 3 and 2 are lost; a stack of one is kept whole and adds nothing.
  const int64_t hp = 3 * creatureTraits[10].hitPoints + 2 * creatureTraits[14].hitPoints;
  Visit(hero, rock, false);
  EXPECT_EQ(hero.army.counts[0], 7);
  EXPECT_EQ(hero.army.counts[1], 1);
  EXPECT_EQ(hero.army.counts[2], 3);
  EXPECT_EQ(hero.experience, static_cast<int>(static_cast<double>(hp) * hero.GetLearningFactor()));
  EXPECT_TRUE(hero.heroFlags & SITE_BLOOD_ROCK);
  Visit(hero, rock, true);
  EXPECT_EQ(dialogs.Last(), "e133");
  // An army of single creatures gives nothing, and the rock is used all the same.
  hero.heroFlags = 0;
  hero.army.Clear();
  hero.army.AddCreatures(10, 1, 0);
  Visit(hero, rock, true);
  EXPECT_EQ(dialogs.Last(), "e134");
  EXPECT_TRUE(hero.heroFlags & SITE_BLOOD_ROCK);
}

// The four texts follow from two separate questions, whether the movement bonus is given and
// whether type 10 turns into 11: e139 for both, e138 for the upgrade alone, e137 for the bonus
// alone and e136 for neither.
TEST_F(LearningSitesTest, TheStableGivesMovementOnceAndUpgradesOnEveryVisit) {
  Hero& hero = Visitor();
  hero.army.Clear();
  hero.army.AddCreatures(10, 6, 0);
  MapCell& stable = Object(94, 8, 5, 0);
  const int bonus = movementTable.stablesBonus;
  Visit(hero, stable, true);
  EXPECT_EQ(dialogs.Last(), "e139 [21 11]");
  EXPECT_EQ(hero.maxMovement, 1500 + bonus);
  EXPECT_EQ(hero.army.CountOfType(11), 6);
  hero.army.AddCreatures(10, 2, 3);
  Visit(hero, stable, true);
  EXPECT_EQ(dialogs.Last(), "e138 [21 11]");
  EXPECT_EQ(hero.maxMovement, 1500 + bonus);
  EXPECT_EQ(hero.army.CountOfType(11), 8);
  Visit(hero, stable, true);
  EXPECT_EQ(dialogs.Last(), "e136");
  game->week = 1;
  game->NewWeek();  // the bonus may be taken again next week
  Visit(hero, stable, true);
  EXPECT_EQ(dialogs.Last(), "e137");
}

TEST_F(LearningSitesTest, SpellShrinesAndTheSkillHut) {
  Hero& hero = Visitor();
  int spell = -1;
  for (int s = 0; s < NUM_CASTABLE_SPELLS && spell < 0; ++s)
    if (spellTraits[s].level == 3) spell = s;
  // Stops the test if no level 3 spell was found, since -1 would then be shifted into the cell and
  // used as an index.
  ASSERT_GE(spell, 0);
  MapCell& shrine = Object(90, 8, 5, spell << 13);
  const std::string named = "e129'" + spellTraits[spell].name + "'.";
  Visit(hero, shrine, true);
  EXPECT_EQ(dialogs.Last(), named + "e131");
  EXPECT_TRUE(KindVisited(21));
  // The shrine checks in a fixed order, and each step here lifts one obstacle: artifact 0 in slot
  // 17 turns e131 into e130, then skill 7 lets the spell be learned. The kind was already marked
  // by the first visit, which taught nothing.
  hero.worn[17] = Artifact{0, -1};
  Visit(hero, shrine, true);
  EXPECT_EQ(dialogs.Last(), named + "e130");
  hero.skillLevel[7] = 1;
  Visit(hero, shrine, true);
  EXPECT_EQ(dialogs.Last(), named + " [9 " + std::to_string(spell) + "]");
  EXPECT_TRUE(hero.learned[spell]);
  Visit(hero, shrine, true);
  EXPECT_EQ(dialogs.Last(), named + "e174");
  // The hut teaches its skill at Basic, to a hero with room for it.
  MapCell& hut = Object(113, 9, 5, 21 << 13);
  Visit(hero, hut, true);
  EXPECT_EQ(hero.GetSkillLevel(21), 1);
  EXPECT_EQ(dialogs.Last().substr(0, 5), "e171 ");
  EXPECT_NE(dialogs.Last().find("[20 66]"), std::string::npos);
  Visit(hero, hut, true);
  EXPECT_EQ(dialogs.Last().substr(0, 5), "e172 ");
  // Fills the hero's skills but passes over 22, so that the last hut is refused for want of room
  // and not because its skill is already known.
  for (int s = 0; hero.skillCount < MAX_HERO_SKILLS; ++s)
    if (s != 22) hero.AddSecondarySkill(s, 1);
  MapCell& full = Object(113, 10, 5, 22 << 13);
  Visit(hero, full, true);
  EXPECT_EQ(dialogs.Last().substr(0, 5), "e173 ");
  EXPECT_EQ(hero.GetSkillLevel(22), 0);
}

TEST_F(LearningSitesTest, TheWeekRefillsSpringsDrawsWellsAndTheBattleClearsTheBonuses) {
  Hero& hero = Visitor();
  MapCell& spring = Object(48, 8, 5, 1);
  MapCell& well = Object(30, 9, 5, 0);
  game->week = 1;
  game->NewWeek();
  EXPECT_TRUE(spring.data & 0x40);
  // The same four bits the chance well reads. The draw may give -1 or 1 to 3 but not 0, so a well
  // of no change does not come out of a new week.
  const int change = (well.data >> 13) & 0xF;
  EXPECT_TRUE(change == 15 || (change >= 1 && change <= 3)) << change;
  // Every flag but the well's and the stable's goes with the next battle, with the temporary
  // morale and luck.
  for (uint32_t flag : {SITE_MANA_WELL, SITE_STABLE, SITE_MORALE_BEACON, SITE_LUCK_POOL, SITE_WEEKDAY_LUCK,
                        SITE_CHANCE_WELL_BAD, SITE_DRINKING_POOL, SITE_REST_SPRING, SITE_TEMPLE, SITE_LUCK_GLADE,
                        SITE_VIGOUR_SPRING, SITE_LUCK_ROCK, SITE_WAR_BANNER, SITE_BLOOD_ROCK, SITE_WEEKDAY_MORALE,
                        SITE_TEMPLE_HOLY_DAY, SITE_CHANCE_WELL_1, SITE_CHANCE_WELL_2, SITE_CHANCE_WELL_3})
    hero.heroFlags |= flag;
  // One value above zero and one below, to show that both directions are set back to 0.
  hero.tempMorale = 2;
  hero.tempLuck = -1;
  hero.ClearBattleBonuses();
  EXPECT_EQ(hero.heroFlags, SITE_MANA_WELL | SITE_STABLE);
  EXPECT_EQ(hero.tempMorale, 0);
  EXPECT_EQ(hero.tempLuck, 0);
}

}  // namespace
}  // namespace advtest
