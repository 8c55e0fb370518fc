// Hero rules: set-up from the tables, giving, hiring and removing, the tavern pool, experience
// and level-ups, skills, artifacts, the backpack and the spell book, movement and spells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "WorldRulesFixture.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/CampaignState.h"
#include "world/ComputerPlayer.h"
#include "world/TurnScreen.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

// The invariants every rule keeps: skills numbered 1..skillCount, the backpack packed from 0,
// the spell book holding every learned spell.
void ExpectInvariants(const Hero& h) {
  std::vector<int> positions;
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) {
    EXPECT_LE(h.skillLevel[k], 3);
    if (h.skillLevel[k] > 0) {
      positions.push_back(h.skillSlot[k]);
    } else {
      EXPECT_EQ(h.skillSlot[k], 0) << "skill " << k;
    }
  }
  std::sort(positions.begin(), positions.end());
  std::vector<int> expected(positions.size());
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(h.skillCount, static_cast<int>(positions.size()));
  for (int i = 0; i < BACKPACK_SIZE; ++i) EXPECT_EQ(h.backpack[i].id != -1, i < h.backpackCount) << "entry " << i;
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) EXPECT_TRUE(!h.learned[s] || h.inBook[s]) << "spell " << s;
}

int SkillOfFrame(int frame) { return frame < 0 ? -1 : (frame - 3) / 3; }

// The local human's level-up choice: records the offers and gives `answer`.
struct LevelUpScreen : TurnScreen {
  int ChooseLevelUpSkill(const Hero&, int, int frameA, int frameB, const std::string&) override {
    lastFrameA = frameA;
    lastFrameB = frameB;
    ++runs;
    return answer;
  }
  int lastFrameA = -2, lastFrameB = -2, runs = 0, answer = LEVEL_UP_OFFER_A;
};

// The computer's level-up choice: counts the questions and takes the first offer.
struct CountingComputer : ComputerPlayer {
  int ChooseLevelUpSkill(const Hero&, int skillA, int, bool, bool) override {
    ++asked;
    return skillA;
  }
  int asked = 0;
};

using HeroRules = WorldRulesTest;

TEST_F(HeroRules, SetUpFromTraits) {
  for (int id : {0, 9, 64, 127}) {
    const Hero& h = g->heroes[id];
    const HeroTraits& t = heroTraits[id];
    EXPECT_EQ(h.id, id);
    EXPECT_EQ(h.owner, -1);
    EXPECT_EQ(h.portrait, id);
    EXPECT_EQ(std::string(h.name), t.name.substr(0, 12));
    EXPECT_EQ(h.heroClass, t.heroClass);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.primary[i], heroClassTraits[t.heroClass].primaryStart[i]);
    if (t.skill1 >= 0) {
      EXPECT_GE(h.skillLevel[t.skill1], std::min(3, t.skill1Level));
    }
    EXPECT_EQ(h.worn[16].id, 3);
    EXPECT_EQ(h.worn[17].id, t.hasSpellBook ? 0 : -1);
    if (t.startSpell >= 0) {
      EXPECT_TRUE(h.learned[t.startSpell] && h.inBook[t.startSpell]);
    }
    EXPECT_EQ(h.spellPoints, h.GetSpellPointMaximum());
    EXPECT_EQ(h.heroLevel, 1);
    EXPECT_EQ(h.battleOptions, 2);
    EXPECT_EQ(h.direction, 2);
    EXPECT_EQ(h.destX, -1);
    EXPECT_EQ(h.patrolX, 255);
    EXPECT_EQ(h.placement.level, -1);
    ExpectInvariants(h);
  }
}

TEST_F(HeroRules, GivenHiredAndRemoved) {
  const uint32_t at = mappoint::Pack(3, 4, 0);
  Hero& h = g->heroes[10];
  ASSERT_TRUE(h.GiveToPlayer(2, at, true));
  EXPECT_EQ(h.owner, 2);
  EXPECT_EQ(g->heroPool[10], 2);
  EXPECT_EQ(g->players[2].FindHero(10), 0);
  EXPECT_EQ(g->map.Cell(3, 4, 0).objectClass, 34);
  EXPECT_EQ(g->map.Cell(3, 4, 0).data, 10);
  EXPECT_EQ(placedLog, std::vector<int>{10});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, WorldMessage::HeroGiven);
  // The message names the new owner (player 2), not the current player (0).
  EXPECT_EQ(messages[0].fields, (std::vector<int32_t>{10, static_cast<int32_t>(at), 2}));

  // A ninth hero is refused and nothing changes.
  for (int id = 20; id < 27; ++id) ASSERT_TRUE(g->heroes[id].GiveToPlayer(2, mappoint::Pack(id - 15, 9, 0), false));
  EXPECT_FALSE(g->heroes[30].GiveToPlayer(2, mappoint::Pack(1, 1, 0), false));
  EXPECT_EQ(g->heroPool[30], HERO_POOL_FREE);
  EXPECT_EQ(g->heroes[30].owner, -1);
  EXPECT_EQ(placedLog.size(), 8u);

  // Hiring costs exactly 2500 gold and refills the slot from the free heroes.
  Player& buyer = g->players[1];
  buyer.resources[6] = 3000;
  buyer.tavernHeroIds = {40, 41};
  g->heroPool[40] = g->heroPool[41] = HERO_POOL_RESERVED;
  ASSERT_TRUE(g->heroes[41].HireFromTavern(1, mappoint::Pack(6, 6, 0)));
  EXPECT_EQ(buyer.resources[6], 500);
  EXPECT_EQ(g->heroes[41].owner, 1);
  EXPECT_EQ(g->heroPool[41], 1);
  EXPECT_EQ(buyer.tavernHeroIds[0], 40);
  int refill = buyer.tavernHeroIds[1];
  ASSERT_GE(refill, 0);
  EXPECT_NE(refill, 41);
  EXPECT_EQ(g->heroPool[refill], HERO_POOL_RESERVED);

  // Dismissed: off the map and the list, free, a fresh army and full spell points.
  h.army.Clear();
  h.spellPoints = 0;
  h.RemoveFromGame(true, false);
  EXPECT_EQ(removedLog, std::vector<int>{10});
  EXPECT_EQ(messages.back().kind, WorldMessage::HeroRemove);
  EXPECT_EQ(g->heroPool[10], HERO_POOL_FREE);
  EXPECT_EQ(h.owner, -1);
  EXPECT_EQ(g->players[2].FindHero(10), -1);
  EXPECT_EQ(g->players[2].heroCount, 7);
  EXPECT_EQ(g->map.Cell(3, 4, 0).objectClass, 0);
  EXPECT_FALSE(h.placement.placed);
  EXPECT_TRUE(h.army.HasAnyCreature());
  EXPECT_EQ(h.spellPoints, h.GetSpellPointMaximum());
  EXPECT_GT(h.maxMovement, 0);
  EXPECT_EQ(h.movementLeft, h.maxMovement);

  // After a surrender the hero keeps army and spell points and waits in its owner's tavern.
  Player& owner = g->players[2];
  owner.tavernHeroIds = {50, 51};
  g->heroPool[50] = g->heroPool[51] = HERO_POOL_RESERVED;
  Hero& s = g->heroes[20];
  s.army.Clear();
  s.army.AddCreatures(5, 7, 2);
  s.spellPoints = 3;
  heroSurrendered = true;
  s.RemoveFromGame(true, false);
  EXPECT_EQ(s.army.CountOfType(5), 7);
  EXPECT_EQ(s.spellPoints, 3);
  EXPECT_TRUE(s.heroFlags & HERO_IN_TAVERN);
  EXPECT_EQ(g->heroPool[20], HERO_POOL_RESERVED);
  ASSERT_TRUE(owner.tavernHeroIds[0] == 20 || owner.tavernHeroIds[1] == 20);
  int displaced = owner.tavernHeroIds[0] == 20 ? 50 : 51;
  EXPECT_EQ(g->heroPool[displaced], HERO_POOL_FREE);

  // A second retreat never displaces the hero already waiting there; a slot holding no hero
  // is simply taken.
  heroSurrendered = false;
  heroRetreated = true;
  owner.tavernHeroIds[owner.tavernHeroIds[0] == 20 ? 1 : 0] = -1;
  g->heroes[21].RemoveFromGame(false, false);
  EXPECT_TRUE(owner.tavernHeroIds[0] == 21 || owner.tavernHeroIds[1] == 21);
  EXPECT_TRUE(owner.tavernHeroIds[0] == 20 || owner.tavernHeroIds[1] == 20);

  // A hero lost at sea takes its boat with it.
  heroRetreated = false;
  Hero& sailor = g->heroes[22];
  int boat = g->AddBoat(12, 12, 0, 2, true, 0);
  ASSERT_GE(boat, 0);
  g->boats[boat].heroAboard = 22;
  g->boats[boat].occupied = 1;
  sailor.heroFlags |= HERO_ABOARD;
  sailor.RemoveFromGame(false, false);
  EXPECT_FALSE(g->boats[boat].present);
  EXPECT_FALSE(sailor.heroFlags & HERO_ABOARD);
  EXPECT_EQ(removedLog.size(), 2u);  // the quiet and unannounced removals log nothing
}

TEST_F(HeroRules, TavernPool) {
  std::array<int32_t, 2> pair{-1, -1};
  // No free hero: the slots stay empty and nothing past the 128 heroes is touched.
  g->heroPool.fill(HERO_POOL_RESERVED);
  g->RefillTavern(pair, 0);
  g->RefillTavernSlot(pair, 1, 0);
  EXPECT_EQ(pair, (std::array<int32_t, 2>{-1, -1}));

  // Two free heroes fill both slots; a wearable backpack artifact is put on.
  g->heroPool[60] = g->heroPool[61] = HERO_POOL_FREE;
  Hero& h = g->heroes[60];
  ASSERT_TRUE(h.AddToBackpack(Artifact{10, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{2, -1}, -1));  // the grail cannot be worn
  g->RefillTavern(pair, 3);
  EXPECT_TRUE((pair == std::array<int32_t, 2>{60, 61}) || (pair == std::array<int32_t, 2>{61, 60}));
  EXPECT_EQ(g->heroPool[60], HERO_POOL_RESERVED);
  EXPECT_TRUE(h.HasArtifact(10));
  EXPECT_EQ(h.backpackCount, 1);
  EXPECT_EQ(h.backpack[0].id, 2);
  ExpectInvariants(h);

  // The weekly release keeps a hero that waits after a retreat, and ignores bad slots.
  g->heroes[61].heroFlags |= HERO_IN_TAVERN;
  g->ReleaseTavernHeroes(pair);
  EXPECT_EQ(std::count(pair.begin(), pair.end(), 61), 1);
  EXPECT_EQ(std::count(pair.begin(), pair.end(), -1), 1);
  EXPECT_EQ(g->heroPool[60], HERO_POOL_FREE);
  EXPECT_EQ(g->heroPool[61], HERO_POOL_RESERVED);
  std::array<int32_t, 2> bad{-1, 300};
  g->ReleaseTavernHeroes(bad);
  EXPECT_EQ(bad[1], 300);
}

TEST_F(HeroRules, ExperienceTable) {
  EXPECT_EQ(ExperienceForLevel(1), 0);
  EXPECT_EQ(ExperienceForLevel(2), 1000);
  EXPECT_EQ(ExperienceForLevel(12), 20600);
  EXPECT_EQ(ExperienceForLevel(13), 20600 + 3720);
  EXPECT_EQ(ExperienceToNextLevel(12), 3720);
  EXPECT_EQ(ExperienceToNextLevel(13), 4464);
  EXPECT_EQ(ExperienceForLevel(MAX_HERO_LEVEL), 1810034207);
  EXPECT_GT(ExperienceForLevel(MAX_HERO_LEVEL + 1), INT32_MAX);
  EXPECT_EQ(LevelForExperience(999), 1);
  EXPECT_EQ(LevelForExperience(1000), 2);  // exactly the threshold reaches the level
  EXPECT_EQ(LevelForExperience(INT32_MAX), MAX_HERO_LEVEL);

  // The experience never wraps, and the level stops at the cap.
  Hero& h = g->heroes[5];
  h.experience = INT32_MAX - 10;
  h.GainExperience(1000, false, false);
  EXPECT_EQ(h.experience, INT32_MAX);
}

// The one spell-point maximum of every screen: 10 x knowledge (held within 1..99) x (1 + f),
// f by the Intelligence level, raised 5 % per hero level by the Intelligence specialty in single
// precision, truncated.
TEST_F(HeroRules, SpellPointMaximumWithIntelligenceAndItsSpecialty) {
  Hero& h = g->heroes[5];
  const HeroSpecialty saved = heroSpecialties[5];
  struct Case {
    int knowledge, intelligence, level;
    bool specialty;
    int maximum;
  };
  const Case cases[] = {
      {0, 0, 1, false, 10},     {-4, 0, 1, false, 10},     {120, 0, 1, false, 990}, {5, 1, 1, false, 62},
      {5, 2, 1, false, 75},     {5, 3, 1, false, 100},     {4, 3, 10, true, 100},  {7, 1, 3, true, 90},
      {10, 0, 10, true, 100},   {3, 2, 20, true, 60},
  };
  for (const Case& c : cases) {
    heroSpecialties[5].kind = c.specialty ? SPECIALTY_SKILL : SPECIALTY_RESOURCE;
    heroSpecialties[5].subject = SKILL_INTELLIGENCE;
    h.primary[3] = static_cast<int8_t>(std::clamp(c.knowledge, -128, 127));
    h.skillLevel[SKILL_INTELLIGENCE] = static_cast<uint8_t>(c.intelligence);
    h.heroLevel = static_cast<int16_t>(c.level);
    EXPECT_EQ(h.GetSpellPointMaximum(), c.maximum) << c.knowledge << " " << c.intelligence << " " << c.level;
  }
  heroSpecialties[5] = saved;
}

// The hero screen's experience box: levels up to 11 read the table, later levels add 1.2
// times the step before, truncated.
TEST_F(HeroRules, ExperienceForTheNextLevelBeyondTheTable) {
  const std::pair<int, int64_t> next[] = {{1, 1000}, {10, 17500}, {11, 20600}, {12, 24320}, {13, 28784}, {14, 34140}};
  for (auto [level, experience] : next) EXPECT_EQ(ExperienceForLevel(level + 1), experience) << level;
}

// Dropping past the last artifact puts it right after it: the backpack never gets a hole, so
// its count stays the number of entries.
TEST_F(HeroRules, TheBackpackStaysWithoutHoles) {
  Hero& h = g->heroes[6];
  h.backpack.fill(Artifact{});
  h.backpackCount = 0;
  ASSERT_TRUE(h.AddToBackpack(Artifact{11, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{12, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{13, -1}, 4));
  EXPECT_EQ(h.backpack[2].id, 13);
  EXPECT_EQ(h.backpack[3].id, -1);
  EXPECT_EQ(h.GetLastBackpackIndex() + 1, h.backpackCount);
  // Into the middle: the later entries move back one place.
  ASSERT_TRUE(h.AddToBackpack(Artifact{14, -1}, 1));
  EXPECT_EQ((std::array<int, 4>{h.backpack[0].id, h.backpack[1].id, h.backpack[2].id, h.backpack[3].id}),
            (std::array<int, 4>{11, 14, 12, 13}));
  // A saved backpack with a hole before a taken last place: nothing is pushed off its end.
  h.backpack.fill(Artifact{});
  h.backpack[63] = Artifact{20, -1};
  h.backpackCount = 1;
  EXPECT_FALSE(h.AddToBackpack(Artifact{21, -1}, 63));
  EXPECT_EQ(h.backpack[63].id, 20);
}

TEST_F(HeroRules, LevelUpsFollowTheSeed) {
  Hero once = g->heroes[3];
  once.levelUpSeed = 77;
  Hero stepwise = once;
  int before = once.GetPrimarySkillTotal();
  EXPECT_EQ(once.GainExperience(static_cast<int>(ExperienceForLevel(10)), true, false), 9);
  EXPECT_EQ(once.heroLevel, 10);
  for (int level = 2; level <= 10; ++level) {
    SeedRandom(level * 31);  // whatever ran in between does not matter
    EXPECT_EQ(stepwise.GainExperience(static_cast<int>(ExperienceForLevel(level)) - stepwise.experience, true, false), 1);
  }
  EXPECT_EQ(once.primary, stepwise.primary);
  EXPECT_EQ(once.skillLevel, stepwise.skillLevel);
  EXPECT_EQ(once.skillSlot, stepwise.skillSlot);
  EXPECT_EQ(once.lastWisdomOfferLevel, stepwise.lastWisdomOfferLevel);
  EXPECT_EQ(once.GetPrimarySkillTotal(), before + 9);
  ExpectInvariants(once);

  // The saved form carries the grown hero, and the town marks it has room for (0-47).
  once.SetTownVisitMark(47);
  once.SetTownVisitMark(130);
  BinaryWriter w;
  once.Write(w);
  std::vector<uint8_t> bytes = w.Take();
  ASSERT_EQ(bytes.size(), HERO_SAVED_SIZE);
  Hero back = g->heroes[3];
  BinaryReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.primary, once.primary);
  EXPECT_EQ(back.skillSlot, once.skillSlot);
  EXPECT_EQ(back.heroLevel, 10);
  EXPECT_TRUE(back.HasTownVisitMark(47));
  EXPECT_FALSE(back.HasTownVisitMark(130));

  // Without the run flag only the number of levels is reported.
  Hero later = g->heroes[4];
  EXPECT_EQ(later.GainExperience(2000, false, false), 2);
  EXPECT_EQ(later.heroLevel, 1);
}

TEST_F(HeroRules, SkillOfferRules) {
  auto savedClasses = heroClassTraits;
  for (auto& c : heroClassTraits) c.skillChance[SKILL_WISDOM] = 0;  // Wisdom only by its own rule
  struct Case {
    int heroClass, level, lastWisdom, wisdomLevel, excluded;
    bool wisdom;
  } cases[] = {
      {0, 6, 0, 0, -1, true},  {0, 5, 0, 0, -1, false}, {1, 3, 0, 0, -1, true}, {1, 2, 0, 0, -1, false},
      {1, 9, 6, 0, -1, true},  {1, 9, 7, 0, -1, false}, {0, 6, 0, 3, -1, false}, {0, 6, 0, 0, 7, false},
  };
  for (const Case& c : cases) {
    Hero h = g->heroes[0];
    h.heroClass = c.heroClass;
    h.heroLevel = static_cast<int16_t>(c.level);
    h.lastWisdomOfferLevel = static_cast<uint8_t>(c.lastWisdom);
    h.lastSchoolOfferLevel = static_cast<int16_t>(c.level);
    h.SetSecondarySkillLevel(SKILL_WISDOM, c.wisdomLevel);
    int offer = h.ChooseSkillOffer(0, 3, c.excluded);
    EXPECT_EQ(offer == SKILL_WISDOM, c.wisdom) << "class " << c.heroClass << " level " << c.level;
  }

  // A magic school as the first offer is never followed by a second school: with the schools'
  // general chances at 0, only the school rule could offer one.
  for (auto& c : heroClassTraits)
    for (int s = SKILL_FIRE_MAGIC; s <= SKILL_EARTH_MAGIC; ++s) c.skillChance[s] = 0;
  g->players[0].isHuman = g->players[0].isLocal = 1;
  LevelUpScreen screen;
  turnScreen = &screen;
  for (int seed = 1; seed < 20; ++seed) {
    Hero h = g->heroes[0];
    for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) h.SetSecondarySkillLevel(k, 0);
    h.AddSecondarySkill(SKILL_FIRE_MAGIC, 1);
    h.owner = 0;
    h.levelUpSeed = static_cast<uint8_t>(seed);
    h.lastWisdomOfferLevel = 10;
    h.lastSchoolOfferLevel = -10;
    h.GainExperience(1000, true, false);
    EXPECT_EQ(SkillOfFrame(screen.lastFrameA), SKILL_FIRE_MAGIC);
    int b = SkillOfFrame(screen.lastFrameB);
    EXPECT_TRUE(b < SKILL_FIRE_MAGIC || b > SKILL_EARTH_MAGIC) << "second offer " << b;
    EXPECT_EQ(h.lastSchoolOfferLevel, 2);
  }
  heroClassTraits = savedClasses;
  turnScreen = nullptr;

  // With 8 skills only those below expert are offered; with all 8 at expert, none.
  Hero full = g->heroes[0];
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) full.SetSecondarySkillLevel(k, 0);
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7}) full.SetSecondarySkillLevel(k, 3);
  ASSERT_EQ(full.skillCount, 8);
  EXPECT_EQ(full.ChooseSkillOffer(0, 1, -1), -1);
  EXPECT_EQ(full.ChooseSkillOffer(0, 3, -1), -1);
  full.SetSecondarySkillLevel(4, 2);
  EXPECT_EQ(full.ChooseSkillOffer(0, 3, -1), 4);

}

TEST_F(HeroRules, LevelUpDialogAndComputerChoice) {
  g->players[0].isHuman = g->players[0].isLocal = 1;
  LevelUpScreen screen;
  turnScreen = &screen;
  CountingComputer computer;
  computerPlayer = &computer;
  struct Case {
    int answer;
    bool takesB;
    bool computerAsked;
  } cases[] = {{LEVEL_UP_OFFER_A, false, false}, {LEVEL_UP_OFFER_B, true, false}, {LEVEL_UP_TIMED_OUT, false, true}};
  for (const Case& c : cases) {
    Hero& h = g->heroes[12];
    h.InitFromTraits(12);
    h.owner = 0;
    screen.runs = computer.asked = 0;
    screen.answer = c.answer;
    Hero before = h;
    h.GainExperience(1000, true, false);
    ASSERT_EQ(screen.runs, 1);
    EXPECT_EQ(computer.asked, c.computerAsked ? 1 : 0);
    ASSERT_GE(screen.lastFrameB, 0) << "a fresh hero is offered two skills";
    int taken = SkillOfFrame(c.takesB ? screen.lastFrameB : screen.lastFrameA);
    int other = SkillOfFrame(c.takesB ? screen.lastFrameA : screen.lastFrameB);
    EXPECT_EQ(h.skillLevel[taken], before.skillLevel[taken] + 1);
    EXPECT_EQ(h.skillLevel[other], before.skillLevel[other]);
  }
  // While a game is being set up, or for a computer's hero, no dialog runs: the computer picks.
  screen.runs = computer.asked = 0;
  startingNewGame = true;
  g->heroes[12].GainExperience(1000, true, false);
  startingNewGame = false;
  g->heroes[12].owner = 1;
  g->heroes[12].GainExperience(2000, true, false);
  EXPECT_EQ(screen.runs, 0);
  EXPECT_EQ(computer.asked, 2);
  EXPECT_EQ(g->heroes[12].heroLevel, 4);
}

TEST_F(HeroRules, CampaignExperienceCap) {
  campaignGameFlag = true;
  g->campaignState[campaign::CAMPAIGN_OFFSET] = 1;
  g->campaignState[campaign::SCENARIO_OFFSET] = 2;
  int32_t cap = 2500;
  std::memcpy(&g->campaignState[campaign::SETTINGS_OFFSET + (32 + 2) * campaign::SETTINGS_SIZE], &cap, 4);
  g->players[0].isHuman = g->players[0].isLocal = 1;
  Hero& h = g->heroes[7];
  h.owner = 0;
  EXPECT_EQ(h.GainExperience(5000, true, true), 0);
  EXPECT_EQ(h.experience, 2500);
  EXPECT_EQ(h.heroLevel, 3);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(h.GainExperience(100, true, false), 0);
  EXPECT_EQ(h.experience, 2500);
  // A computer's hero has no cap.
  h.owner = 1;
  EXPECT_EQ(h.GainExperience(1000, false, false), 1);
}

TEST_F(HeroRules, SkillsArtifactsBackpackAndSpellBook) {
  Hero h = g->heroes[0];
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) h.SetSecondarySkillLevel(k, 0);
  for (int k : {1, 3, 5, 7, 9, 11, 13, 15}) EXPECT_EQ(h.AddSecondarySkill(k, 1), 1);
  EXPECT_EQ(h.AddSecondarySkill(20, 1), 0);  // a ninth skill is not learned
  EXPECT_EQ(h.AddSecondarySkill(3, 5), 2);   // capped at expert
  EXPECT_EQ(h.RemoveSecondarySkillLevels(3, 3), 3);  // position 2 of 8: the later ones move down
  EXPECT_EQ(h.GetSkillInSlot(1), 5);
  EXPECT_EQ(h.GetSkillInSlot(6), 15);
  EXPECT_EQ(h.GetSkillInSlot(7), -1);
  ExpectInvariants(h);

  // Equipping: the first allowed empty slot; an occupied or forbidden slot is refused.
  auto savedBonus = artifactTraits[10].primaryBonus;
  artifactTraits[10].primaryBonus = {-5, 2, 0, 1};
  auto primaryBefore = h.primary;
  h.worn.fill(Artifact{});
  ASSERT_TRUE(h.EquipArtifact(Artifact{10, -1}, -1));
  EXPECT_EQ(h.worn[0].id, 10);
  EXPECT_FALSE(h.EquipArtifact(Artifact{20, -1}, 0));
  EXPECT_FALSE(h.EquipArtifact(Artifact{16, -1}, 3));
  EXPECT_EQ(h.primary[0], primaryBefore[0] - 5);
  h.UnequipArtifact(0);
  EXPECT_EQ(h.primary, primaryBefore);  // restored exactly, even through a value below 0
  artifactTraits[10].primaryBonus = savedBonus;

  // A scroll puts its spell in the book; taking it off rebuilds the book from what is learned.
  h.learned.fill(0);
  h.inBook.fill(0);
  h.LearnSpell(12);
  ASSERT_TRUE(h.EquipArtifact(Artifact{1, 30}, -1));
  EXPECT_TRUE(h.inBook[30]);
  EXPECT_EQ(h.worn[9].GetDescription(), "A scroll that lets its bearer cast " + spellTraits[30].name + " while carrying it.");
  EXPECT_FALSE(h.RemoveArtifact(1));  // scrolls go by index only
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (h.worn[s].id == 1) h.UnequipArtifact(s);
  EXPECT_FALSE(h.inBook[30]);
  EXPECT_TRUE(h.inBook[12]);
  ExpectInvariants(h);

  // Backpack: inserting at a used index moves the rest up; the 65th is refused; removal packs.
  h.backpack.fill(Artifact{});
  h.backpackCount = 0;
  EXPECT_FALSE(h.AddToBackpack(Artifact{4, -1}, -1));  // war machines never go there
  ASSERT_TRUE(h.AddToBackpack(Artifact{11, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{12, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{13, -1}, 0));
  EXPECT_EQ(h.backpack[0].id, 13);
  EXPECT_EQ(h.backpack[2].id, 12);
  h.MoveFirstBackpackItemToBack();
  EXPECT_EQ(h.backpack[2].id, 13);
  h.MoveLastBackpackItemToFront();
  EXPECT_EQ(h.backpack[0].id, 13);
  h.RemoveBackpackItem(1);
  EXPECT_EQ(h.backpack[1].id, 12);
  EXPECT_EQ(h.backpackCount, 2);
  while (h.backpackCount < BACKPACK_SIZE) ASSERT_TRUE(h.AddToBackpack(Artifact{14, -1}, -1));
  EXPECT_FALSE(h.AddToBackpack(Artifact{15, -1}, 5));
  EXPECT_EQ(h.GetBackpackAddText(15), GeneralText(153));
  ExpectInvariants(h);

  // Taking another hero's artifacts stops when the backpack is full; nothing is lost.
  Hero giver = g->heroes[1];
  giver.worn.fill(Artifact{});
  ASSERT_TRUE(giver.EquipArtifact(Artifact{0, -1}, 17));
  ASSERT_TRUE(giver.EquipArtifact(Artifact{20, -1}, -1));
  Hero taker = g->heroes[2];
  taker.TakeArtifactsFrom(giver);
  EXPECT_TRUE(taker.OwnsArtifact(20));
  EXPECT_FALSE(giver.OwnsArtifact(20));
  EXPECT_TRUE(giver.HasArtifact(0));  // the spell book stays
  ASSERT_TRUE(giver.EquipArtifact(Artifact{20, -1}, -1));
  h.TakeArtifactsFrom(giver);
  EXPECT_TRUE(giver.HasArtifact(20));
  h.StripArtifacts();
  EXPECT_EQ(h.backpackCount, 0);
  ExpectInvariants(h);
  ExpectInvariants(taker);

  // A destroyed war machine leaves the hero: creature 119 is artifact 4; the catapult stays.
  Hero armed = g->heroes[3];
  ASSERT_TRUE(armed.EquipArtifact(Artifact{4, -1}, -1));
  armed.RemoveWarMachine(118);
  EXPECT_TRUE(armed.HasArtifact(3));
  armed.RemoveWarMachine(119);
  EXPECT_FALSE(armed.HasArtifact(4));
}

TEST_F(HeroRules, LandAndSeaMovement) {
  const MovementTable& m = movementTable;
  int id = 0;
  while (heroSpecialties[id].kind != SPECIALTY_SPELL) ++id;  // a specialty that does not move the hero
  Hero h = g->heroes[id];
  h.owner = -1;
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) h.SetSecondarySkillLevel(k, 0);
  h.army.Clear();
  EXPECT_EQ(h.GetMovementPoints(false), m.landBySpeed[20]);  // an empty army moves as the fastest
  int slow = -1;
  for (int c = 0; c < NUM_MAP_CREATURES && slow < 0; ++c)
    if (creatureTraits[c].speed == 4) slow = c;
  ASSERT_GE(slow, 0);
  h.army.AddCreatures(slow, 3, 0);
  h.army.AddCreatures(slow, 0, 1);
  EXPECT_EQ(h.GetMovementPoints(false), m.landBySpeed[4]);
  h.SetSecondarySkillLevel(SKILL_LOGISTICS, 3);
  EXPECT_EQ(h.GetMovementPoints(false), static_cast<int>(m.landBySpeed[4] * 1.3));
  h.heroFlags |= HERO_STABLES;
  EXPECT_EQ(h.GetMovementPoints(false), static_cast<int>(m.landBySpeed[4] * 1.3) + m.stablesBonus);

  // At sea: Navigation, the owner's lighthouses and the artifacts.
  EXPECT_EQ(h.GetMovementPoints(true), m.seaByNavigation[0]);
  h.SetSecondarySkillLevel(SKILL_NAVIGATION, 2);
  h.owner = 3;
  g->players[3].isHuman = 1;
  Mine lighthouse;
  lighthouse.kind = LIGHTHOUSE_KIND;
  lighthouse.owner = 3;
  g->mines = {lighthouse, lighthouse};
  EXPECT_EQ(h.GetMovementPoints(true), m.seaByNavigation[2] + 2 * m.lighthouseBonus);
  h.heroFlags |= HERO_ABOARD;
  EXPECT_EQ(h.GetMaxMovementPoints(), h.GetMovementPoints(true));
  h.heroFlags |= HERO_UNLIMITED_MOVEMENT;
  EXPECT_EQ(h.GetMovementPoints(false), 1000000);
  h.heroFlags = 0;

  // A computer player on a hard level moves further.
  g->players[3].isHuman = 0;
  g->setup.difficulty = 3;
  int land = static_cast<int>(m.landBySpeed[4] * 1.3);
  EXPECT_EQ(h.GetMovementPoints(false), land + 75);
  g->players[3].personality = 2;
  EXPECT_EQ(h.GetMovementPoints(false), land + 125);

  struct Bar {
    int value, level;
  } moves[] = {{0, 0}, {-5, 0}, {99, 0}, {2299, 22}, {2300, 23}, {2499, 23}, {2500, 24}, {2800, 25}},
    mana[] = {{0, 0}, {1, 1}, {115, 23}, {116, 23}, {145, 24}, {170, 25}};
  for (const Bar& b : moves) {
    h.movementLeft = b.value;
    EXPECT_EQ(h.GetMovementBarLevel(), b.level) << b.value;
  }
  for (const Bar& b : mana) {
    h.spellPoints = static_cast<int16_t>(b.value);
    EXPECT_EQ(h.GetManaBarLevel(), b.level) << b.value;
  }
}

TEST_F(HeroRules, StoppingAndSpecialGround) {
  Hero& h = g->heroes[9];
  ASSERT_TRUE(h.GiveToPlayer(0, mappoint::Pack(5, 5, 0), true));
  EXPECT_TRUE(h.CanStopOnCurrentCell());
  h.heroFlags |= HERO_ABOARD;
  EXPECT_FALSE(h.CanStopOnCurrentCell());  // a boat on land
  h.heroFlags = 0;
  g->RemoveFromMap(h.placement);
  MapCell& cell = g->map.Cell(5, 5, 0);
  cell.objectClass = 54;  // a monster's entrance
  cell.flags |= CELL_ENTRANCE;
  g->PlaceOnMap(h.placement, 34, 9);
  EXPECT_FALSE(h.CanStopOnCurrentCell());
  EXPECT_EQ(h.GetSpecialGround(), 0);
}

TEST_F(HeroRules, SpellCostsAndSchools) {
  Hero h = g->heroes[0];
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) h.SetSecondarySkillLevel(k, 0);
  h.SetSecondarySkillLevel(SKILL_FIRE_MAGIC, 1);
  h.SetSecondarySkillLevel(SKILL_WATER_MAGIC, 2);
  EXPECT_EQ(h.GetSchoolLevel(SCHOOL_FIRE | SCHOOL_WATER, false), 2);
  EXPECT_EQ(h.GetSchoolLevel(SCHOOL_AIR, false), 0);
  EXPECT_EQ(h.GetSchoolLevel(SCHOOL_AIR, true), 3);
  EXPECT_EQ(h.GetBestSchool(SCHOOL_FIRE | SCHOOL_WATER), SCHOOL_WATER);
  EXPECT_EQ(h.GetBestSchool(SCHOOL_AIR | SCHOOL_FIRE), SCHOOL_FIRE);
  EXPECT_EQ(h.GetBestSchool(SCHOOL_AIR | SCHOOL_EARTH), SCHOOL_AIR);  // a tie keeps the earlier
  EXPECT_EQ(h.GetBestSchool(0), 0);

  // The cost never falls below 1, even after the enemy's and the army's adjustments.
  int spell = 0;
  while (spellTraits[spell].level != 1 || !(spellTraits[spell].schools & SCHOOL_FIRE)) ++spell;
  h.SetSecondarySkillLevel(SKILL_FIRE_MAGIC, 3);
  int cost = spellTraits[spell].cost[3];
  ASSERT_LE(cost, 2);
  Army enemy;
  h.army.Clear();
  h.army.AddCreatures(34, 1, 0);
  EXPECT_EQ(h.GetSpellCost(spell, nullptr, false), cost);
  EXPECT_EQ(h.GetSpellCost(spell, &enemy, false), 1);
  enemy.AddCreatures(20, 1, 0);
  EXPECT_EQ(h.GetSpellCost(spell, &enemy, false), cost);

  // Casting flight spends its cost, never below 0.
  h.spellPoints = 1;
  h.CastFly(2);
  EXPECT_EQ(h.flyLevel, 2);
  EXPECT_EQ(h.spellPoints, 0);
}

}  // namespace
