/*
 * Checks what a computer player's hero decides at the places he visits: the worth of a skill, the
 * pick at a level-up, whether to fight or take joiners, and what he buys from universities,
 * merchants and towns. Each test sets the hero's army, skills or weights and the player's purse by
 * hand, runs a decision routine and reads the outcome from its answer or from what changed in
 * hero, town and purse. Many tests call a routine again on the same hero, so the order of steps
 * matters: skills learned and gold spent stay for the next call. The town tests add one town of
 * the player's own, with a guild that knows a single spell.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ComputerHeroFixture.h"
#include "ai/SkillWorth.h"
#include "ai/VisitAnswers.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

class VisitAnswersTest : public ComputerHeroTest {
 protected:
  // Gives one level of each listed skill, so a skill the hero lacks starts at Basic and takes up
  // one of his eight places.
  void GiveSkills(std::initializer_list<int> skills) {
    for (int s : skills) hero->AddSecondarySkill(s, 1);
  }
};

// The order matters: the table of worths needs a hero who knows none of these skills, and the
// limits are reached afterwards by filling him up.
TEST_F(VisitAnswersTest, RoughSkillWorthsAndTheirLimits) {
  struct Case {
    int skill;
    int32_t worth;
  };
  const Case cases[] = {
      {SKILL_LOGISTICS, 100}, {SKILL_SCOUTING, 50}, {SKILL_DIPLOMACY, 10},  {SKILL_LEADERSHIP, 20},
      {SKILL_BALLISTICS, 125}, {SKILL_OFFENSE, 70}, {SKILL_RESISTANCE, 25}, {SKILL_ESTATES, 725},
      {SKILL_ARCHERY, 80},     {SKILL_FIRE_MAGIC, 0}, {SKILL_EARTH_MAGIC, 30}, {SKILL_FIRST_AID, 250},
  };
  for (const Case& c : cases) EXPECT_EQ(SkillWorthForHero(*hero, c.skill, false), c.worth) << c.skill;
  // Full: the army's value joins the base; the first aid tent must be worn.
  const int32_t army = hero->army.GetTotalValue();
  // The rough worth of Logistics was 1000 / 10 = 100. With an army worth 3000 the full one would
  // be 4000 / 10 = 400.
  EXPECT_EQ(SkillWorthForHero(*hero, SKILL_LOGISTICS, true), (1000 + army) / 10);
  EXPECT_EQ(SkillWorthForHero(*hero, SKILL_FIRST_AID, true), 0);
  // Ids on either side of the skill list weigh nothing rather than being looked up.
  EXPECT_EQ(SkillWorthForHero(*hero, 28, false), 0);
  EXPECT_EQ(SkillWorthForHero(*hero, -1, false), 0);
  // Expert: nothing more to learn; eight skills: no new one.
  hero->AddSecondarySkill(SKILL_LOGISTICS, 3);
  EXPECT_EQ(SkillWorthForHero(*hero, SKILL_LOGISTICS, false), 0);
  GiveSkills({SKILL_PATHFINDING, SKILL_ARCHERY, SKILL_SCOUTING, SKILL_DIPLOMACY, SKILL_LEADERSHIP, SKILL_LUCK,
              SKILL_TACTICS});
  // Expert Logistics and the seven Basic skills fill every place.
  ASSERT_EQ(hero->skillCount, 8);
  // Estates weighed 725 while there was room for it. Archery, already known, needs no new place
  // and still weighs 500 x 7 / 100 = 35, against 80 as a new skill.
  EXPECT_EQ(SkillWorthForHero(*hero, SKILL_ESTATES, false), 0);
  EXPECT_EQ(SkillWorthForHero(*hero, SKILL_ARCHERY, false), 500 * 7 / 100) << "raised from Basic";
}

// Seven skills leave a single free place, where a new skill is accepted only if no other that the
// class may learn is worth more.
TEST_F(VisitAnswersTest, TheLastPlaceGoesOnlyToTheMostValuableSkill) {
  hero->heroClass = 0;
  GiveSkills({SKILL_PATHFINDING, SKILL_SCOUTING, SKILL_DIPLOMACY, SKILL_LEADERSHIP, SKILL_LUCK, SKILL_TACTICS,
              SKILL_LEARNING});
  ASSERT_EQ(hero->skillCount, 7);
  // The most valuable skill the class may still learn (rough worths): find it independently.
  int best = -1;
  int32_t bestWorth = -1;
  for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s) {
    // Known skills and those with a zero chance for class 0 cannot compete for the place. The
    // strict comparison below keeps the first of several equal worths.
    if (hero->skillLevel[s] || heroClassTraits[0].skillChance[s] == 0) continue;
    const int32_t w = SkillWorthForHero(*hero, s, false);
    if (w > bestWorth) {
      best = s;
      bestWorth = w;
    }
  }
  ASSERT_GE(best, 0);
  EXPECT_TRUE(SkillCanBeLearned(*hero, best, false)) << best;
  int refused = -1;
  for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s) {
    // Skills as worthy as the best are left out, because this test does not settle how a tie for
    // the last place ends. Each weaker one must be turned down, and the last of them serves as the
    // refused offer further on.
    if (hero->skillLevel[s] || s == best || SkillWorthForHero(*hero, s, false) >= bestWorth) continue;
    EXPECT_FALSE(SkillCanBeLearned(*hero, s, false)) << s;
    refused = s;
  }
  ASSERT_GE(refused, 0);
  EXPECT_TRUE(SkillCanBeLearned(*hero, SKILL_SCOUTING, false)) << "a skill he has can always be raised";

  // At a level-up: a new skill only if it may be learned, else the known one.
  const int weak = SKILL_DIPLOMACY;  // known
  // Diplomacy is already known and could be raised, yet the new skill wins because it may take the
  // last place. In the next call the new skill may not, so the known one is taken although it
  // comes second.
  EXPECT_EQ(AiChooseLevelUpSkill(*hero, weak, best, false), best);
  EXPECT_EQ(AiChooseLevelUpSkill(*hero, refused, weak, false), weak);
  // Both known: the worthier (B on a tie).
  EXPECT_EQ(AiChooseLevelUpSkill(*hero, SKILL_DIPLOMACY, SKILL_SCOUTING, false), SKILL_SCOUTING);
  // The same pair the other way round gives the same answer, so worth decides and not position. An
  // offer of -1 means there is no second skill, and the first is taken.
  EXPECT_EQ(AiChooseLevelUpSkill(*hero, SKILL_SCOUTING, SKILL_DIPLOMACY, false), SKILL_SCOUTING);
  EXPECT_EQ(AiChooseLevelUpSkill(*hero, SKILL_SCOUTING, -1, false), SKILL_SCOUTING);
}

TEST_F(VisitAnswersTest, SmallAnswers) {
  hero->aiPowerWorth = hero->aiKnowledgeWorth = 40;
  EXPECT_EQ(AiChooseBetweenTwo(*hero), 2) << "equal: power";
  hero->aiPowerWorth = 39;
  EXPECT_EQ(AiChooseBetweenTwo(*hero), 3);

  // The loss is in whole creatures: a single one survives, a pair loses one and ten lose three.
  Army army = MakeArmy({{0, 1}, {2, 2}, {4, 10}});
  const int32_t experience = AiLoseThirtyPercent(*hero, army);
  EXPECT_EQ(army.counts[0], 1);
  EXPECT_EQ(army.counts[1], 1);
  EXPECT_EQ(army.counts[2], 7);
  // Only the dead count for experience: one of type 2 and three of type 4. Type 0 lost nobody and
  // adds nothing. The learning factor is applied to the sum before it is cut to a whole number.
  EXPECT_EQ(experience, static_cast<int32_t>((creatureTraits[2].hitPoints + 3 * creatureTraits[4].hitPoints) *
                                             static_cast<double>(hero->GetLearningFactor())));

  // 1000 gold at 0.5 weighs 500: 1000 experience at 0.5 just pays, 999 does not.
  hero->aiExperienceWeight = 0.5f;
  EXPECT_FALSE(AiCostExceedsGain(*hero, RESOURCE_GOLD, 1000, 1000));
  EXPECT_TRUE(AiCostExceedsGain(*hero, RESOURCE_GOLD, 1000, 999));
  hero->aiExperienceWeight = 0.0f;
  EXPECT_TRUE(AiCostExceedsGain(*hero, RESOURCE_GOLD, 2, 1000000)) << "experience worth nothing to him";
  // Cost and gain are both 0 here, so comparing them would not refuse. The answer has to come from
  // the resource number, which lies outside 0-6.
  EXPECT_TRUE(AiCostExceedsGain(*hero, 9, 0, 0)) << "no such resource: refuse";
}

TEST_F(VisitAnswersTest, PaysForJoinersOnlyWhenFightingIsWorse) {
  MapCell& cell = g->map.Cell(4, 4, 0);
  // One creature of type 0 faces 500 of type 100, a battle he cannot win. Below, the sides are
  // turned: his 500 meet two, so winning costs him next to nothing and no huge price is worth
  // paying.
  hero->army = MakeArmy({{0, 1}});
  EXPECT_TRUE(AiPrefersNotToFight(*hero, cell, 100, 500, 0)) << "a lost battle against free joiners";
  EXPECT_TRUE(AiPrefersNotToFight(*hero, cell, 100, 500, 100000000)) << "even dear joiners beat a lost battle";
  hero->army = MakeArmy({{100, 500}});
  EXPECT_FALSE(AiPrefersNotToFight(*hero, cell, 0, 2, 100000000)) << "a price beyond any gain";
  EXPECT_FALSE(AiPrefersNotToFight(*hero, cell, 999, 5, 0)) << "no such creature";
}

TEST_F(VisitAnswersTest, UniversityWithFiveThousandNineHundredNinetyNineGoldTeachesTwo) {
  hero->heroClass = 0;
  UniversitySkills u;
  int n = 0;
  // Picks the first four skills that class 0 has a chance to learn, so that gold alone limits how
  // many are taught.
  for (int s = 0; s < NUM_SECONDARY_SKILLS && n < 4; ++s)
    if (heroClassTraits[0].skillChance[s] > 0) u.skills[n++] = s;
  ASSERT_EQ(n, 4);
  g->universities.push_back(u);
  MapCell& cell = g->map.Cell(4, 4, 0);
  cell.objectClass = 104;
  // The cell's data selects the university, and 0 leads to the one just added.
  cell.data = 0;
  Ai().resources[RESOURCE_GOLD] = 5999;
  AiLearnSkills(cell, *hero);
  // Each lesson costs 2000: 5999 falls to 3999, then to 1999, one gold short of a third.
  EXPECT_EQ(hero->skillCount, 2);
  EXPECT_EQ(Ai().resources[RESOURCE_GOLD], 1999);
  // Eight skills: nothing is learned or paid.
  Ai().resources[RESOURCE_GOLD] = 100000;
  // The two skills learned above may be among these six, which would leave fewer than eight. The
  // loop below then adds others until all the places are taken.
  GiveSkills({SKILL_SCOUTING, SKILL_DIPLOMACY, SKILL_LEADERSHIP, SKILL_LUCK, SKILL_TACTICS, SKILL_LEARNING});
  while (hero->skillCount < 8) GiveSkills({SKILL_RESISTANCE, SKILL_OFFENSE, SKILL_ARMORER});
  AiLearnSkills(cell, *hero);
  EXPECT_EQ(Ai().resources[RESOURCE_GOLD], 100000);
  cell.data = 5 << 13;  // no such university
  AiLearnSkills(cell, *hero);
  EXPECT_EQ(Ai().resources[RESOURCE_GOLD], 100000);
}

// The share of the gold price grows with the creature's level: nothing at level 0 and three
// quarters at level 3. The other resources are paid in full.
TEST_F(VisitAnswersTest, UpgradesPayTheGoldScaledByLevel) {
  const int low = GetTownCreatureType(0, 0), high = GetTownCreatureType(0, 3);
  hero->army = MakeArmy({{low, 10}, {high, 2}});
  std::array<int32_t, 7> cost{};
  GetCreatureUpgradeCost(high, 2, cost);
  Ai().resources = cost;
  // The purse holds exactly the reduced price of the two level 3 creatures plus 5 gold. Any gold
  // charged for the ten of level 0, or a full price for the others, would leave a stack without
  // its upgrade or a different remainder.
  Ai().resources[6] = static_cast<int32_t>(cost[6] * 0.75) + 5;
  AiBuyUpgrades(*hero);
  EXPECT_EQ(hero->army.types[0], low + 1) << "level 0: no gold";
  EXPECT_EQ(hero->army.types[1], high + 1);
  EXPECT_EQ(Ai().resources[6], 5);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Ai().resources[r], 0) << r;
}

// A sold offer is overwritten with -1, so counting -1 in the list counts the purchases.
TEST_F(VisitAnswersTest, MerchantSellsOneArtifactToANearlyFullBackpack) {
  for (int i = 0; i < 63; ++i) hero->backpack[i] = Artifact{20, -1};
  hero->backpackCount = 63;
  Ai().resources.fill(100000);
  std::array<int32_t, 7> offers{21, 22, 23, 24, 25, 26, 27};
  AiBuyArtifacts(*hero, offers, 5);
  // With 63 of 64 places taken there is room for one artifact, however rich the player. With the
  // last place filled as well, every offer must stay.
  EXPECT_LE(std::count(offers.begin(), offers.end(), -1), 1);
  hero->backpackCount = 64;
  hero->backpack[63] = Artifact{20, -1};
  std::array<int32_t, 7> more{21, 22, 23, 24, 25, 26, 27};
  AiBuyArtifacts(*hero, more, 5);
  EXPECT_EQ(std::count(more.begin(), more.end(), -1), 0);
}

// Puts one town of type 0 into both the world's list and the player's own, with a first-level
// guild holding only spell 15.
class OwnTownVisitTest : public VisitAnswersTest {
 protected:
  void SetUp() override {
    VisitAnswersTest::SetUp();
    Town t;
    t.Init();
    t.townId = 0;
    t.townOwner = AI;
    t.townType = 0;
    t.allowed = buildingTables.typeBuildings[0];
    t.Build(0, false, false);  // the mage guild
    t.guildLevel = 1;
    t.guildSpellCount[0] = 1;
    t.guildSpells[0][0] = 15;
    g->towns.push_back(t);
    Ai().townIds[0] = 0;
    Ai().townCount = 1;
    // With no spell known beforehand, spell 15 can only have come from the guild.
    hero->learned.fill(0);
    hero->inBook.fill(0);
  }
  Town& town() { return g->towns[0]; }
};

// Artifact 0 is the spell book. One gold short, the hero leaves without it; with exactly 500 he
// buys it and learns spell 15 in the same visit, which leaves nothing in the purse.
TEST_F(OwnTownVisitTest, ASpellBookCostsFiveHundredGoldAndTheGuildTeaches) {
  Ai().resources[RESOURCE_GOLD] = 499;
  AiVisitOwnTown(*hero, town());
  EXPECT_FALSE(hero->HasArtifact(0));
  Ai().resources[RESOURCE_GOLD] = 500;
  AiVisitOwnTown(*hero, town());
  EXPECT_TRUE(hero->HasArtifact(0));
  EXPECT_TRUE(hero->learned[15]);
  EXPECT_LE(Ai().resources[RESOURCE_GOLD], 0);
}

// With 5000 gold the hero could easily pay for a book, so only the owner of the town holds him
// back. Artifact 2 is the grail and building 26 the one it becomes.
TEST_F(OwnTownVisitTest, AnAllysTownSellsNothingAndTakesNoGrail) {
  town().townOwner = 2;
  Ai().resources[RESOURCE_GOLD] = 5000;
  hero->GiveArtifact(Artifact{2, -1}, false);
  AiVisitOwnTown(*hero, town());
  EXPECT_FALSE(hero->HasArtifact(0));
  EXPECT_TRUE(hero->OwnsArtifact(2));
  EXPECT_FALSE(town().TestBuildingBit(26, false));
  EXPECT_EQ(Ai().resources[RESOURCE_GOLD], 5000);
  // In his own town the grail becomes the town's.
  town().townOwner = AI;
  // The hand-over needs a town type that may have building 26. It moves the grail: the hero loses
  // it as the building appears.
  if (town().IsAllowed(26)) {
    AiVisitOwnTown(*hero, town());
    EXPECT_FALSE(hero->OwnsArtifact(2));
    EXPECT_TRUE(town().TestBuildingBit(26, false));
  }
}

// The visit without movement comes first, because an upgraded stack could not serve for the
// opposite case.
TEST_F(OwnTownVisitTest, UpgradedDwellingsUpgradeTheHerosStacksWhileHeHasMovement) {
  const int basic = GetTownCreatureType(0, 1);
  hero->army = MakeArmy({{basic, 4}});
  town().Build(38, false, false);  // the upgraded dwelling of level 1
  ASSERT_TRUE(town().TestBuildingBit(38, true));
  Ai().resources.fill(100000);
  hero->movementLeft = 0;  // no movement: no upgrades
  AiVisitOwnTown(*hero, town());
  EXPECT_EQ(hero->army.types[0], basic);
  hero->movementLeft = 100;
  AiVisitOwnTown(*hero, town());
  // Counted over the whole army, so the slot in which the four end up does not matter.
  EXPECT_EQ(hero->army.CountOfType(basic + 1), 4);
}

}  // namespace
