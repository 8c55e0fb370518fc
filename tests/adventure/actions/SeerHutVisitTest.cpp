// The seer's talk: the quest on a player's first visit (only Yes takes it) with the offer in
// the same visit when the hero already carries the artifact; a visit without it; the offer
// accepted (artifact taken, reward paid, hut done for everybody) or declined (all kept); a
// reward the hero cannot take, refused before the artifact is taken; the reward kinds'
// pictures and payments; damaged records and a damaged saved section.
#include <string>
#include <vector>

#include "SiteVisitFixture.h"
#include "adventure/actions/SeerHutVisit.h"
#include "engine/core/BinaryReader.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/SeerHut.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

constexpr int SEER_HUT_CLASS = 83, WANTED = 12, GOLD = 6;

class SeerHutVisitTest : public SiteVisitFixture {
 protected:
  void SetUp() override {
    SiteVisitFixture::SetUp();
    saved_ = seerHutTexts;
    for (int v = 0; v < SEER_TEXT_VARIANTS; ++v) {
      const std::string n = std::to_string(v);
      seerHutTexts.done[v] = "done" + n + " %s";
      seerHutTexts.rewardOffer[v] = "offer" + n;
      seerHutTexts.returnedWithout[v] = "without" + n + " %s";
      seerHutTexts.afterAccepting[v] = "offer-now" + n + " %s";
      seerHutTexts.question[v] = "quest" + n + " %s";
      seerHutTexts.stillLacking[v] = "lacking" + n;
      seerHutTexts.declined[v] = "declined" + n;
    }
    seerHutTexts.names[4] = "Maren";
    seerHutTexts.cannotPay = "cannot %s %s";
  }
  void TearDown() override {
    seerHutTexts = saved_;
    SiteVisitFixture::TearDown();
  }

  // A hut of text variant 1 named Maren asking for WANTED, with the reward.
  MapCell& Hut(int x, int kind, int value, int amount = 0) {
    SeerHut h;
    h.wantedArtifact = WANTED;
    h.rewardKind = kind;
    h.rewardValue1 = value;
    h.rewardValue2 = amount;
    h.textVariant = 1;
    h.seerName = 4;
    game->map.seerHuts.push_back(h);
    return Object(SEER_HUT_CLASS, x, 5, static_cast<int32_t>(game->map.seerHuts.size() - 1));
  }
  SeerHut& Record(const MapCell& cell) { return game->map.seerHuts[static_cast<size_t>(cell.data)]; }
  static const std::string& Wanted() { return artifactTraits[WANTED].name; }

  SeerHutTexts saved_;
};

TEST_F(SeerHutVisitTest, TheQuestIsToldOnTheFirstVisitAndItsRewardOfferedWithTheArtifact) {
  Hero& hero = Visitor();
  MapCell& cell = Hut(8, SEER_REWARD_RESOURCE, GOLD, 2500);
  SeerHut& hut = Record(cell);

  // First visit without the artifact: the quest taken, the hero told to come back.
  Visit(hero, cell, true);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0], "? quest1 " + Wanted() + " [8 12]");
  EXPECT_EQ(dialogs.shown[1], "lacking1");
  EXPECT_EQ(hut.visitedBy, 1);
  EXPECT_EQ(hut.questGivenTo, 1);
  // Back without it.
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "without1 " + Wanted() + " [8 12]");

  // Back with it in the backpack: the offer declined keeps the artifact and the hut open.
  hero.AddToBackpack(Artifact{WANTED, -1}, -1);
  dialogs.answers = {false};
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 2], "? offer1 [6 2500]");
  EXPECT_EQ(dialogs.Last(), "declined1");
  EXPECT_TRUE(hero.OwnsArtifact(WANTED));
  EXPECT_FALSE(hut.done);

  // Accepted: the artifact for the reward, the hut done by player 0.
  Resource(GOLD) = 0;
  Visit(hero, cell, true);
  EXPECT_FALSE(hero.OwnsArtifact(WANTED));
  EXPECT_EQ(Resource(GOLD), 2500);
  EXPECT_TRUE(hut.done);
  EXPECT_EQ(hut.completedBy, 0);

  // Another player's hero finds the seer's thanks, whatever it carries.
  Hero& other = AddHero(2, 1, 6, 6);
  other.AddToBackpack(Artifact{WANTED, -1}, -1);
  Visit(other, cell, true);
  EXPECT_EQ(dialogs.Last(), "done1 Maren");
  EXPECT_EQ(hut.visitedBy, 3);
  EXPECT_TRUE(other.OwnsArtifact(WANTED));
}

TEST_F(SeerHutVisitTest, OnlyYesTakesTheQuestAndACarriedArtifactIsOfferedAtOnce) {
  Hero& hero = Visitor();
  hero.AddToBackpack(Artifact{WANTED, -1}, -1);
  MapCell& cell = Hut(8, SEER_REWARD_EXPERIENCE, 1000);
  SeerHut& hut = Record(cell);
  // No (or any close but Yes): not taken; the next visit asks again.
  dialogs.answers = {false};
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "declined1");
  EXPECT_EQ(hut.questGivenTo, 0);
  // Yes: taken, and the artifact offered in the same visit.
  dialogs.shown.clear();
  const int before = hero.experience;
  Visit(hero, cell, true);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0], "? quest1 " + Wanted() + " [8 12]");
  const int gain = static_cast<int>(1000 * static_cast<double>(hero.GetLearningFactor()));
  EXPECT_EQ(dialogs.shown[1], "? offer-now1 " + Wanted() + " [17 " + std::to_string(gain) + "]");
  EXPECT_EQ(hero.experience, before + gain);
  EXPECT_TRUE(hut.done);
  // A quiet visit speaks with no seer.
  MapCell& quiet = Hut(9, SEER_REWARD_EXPERIENCE, 1000);
  Visit(hero, quiet, false);
  EXPECT_EQ(Record(quiet).visitedBy, 0);
}

TEST_F(SeerHutVisitTest, RewardKindsPayByTheirRules) {
  int level2 = 0;
  while (spellTraits[static_cast<size_t>(level2)].level != 2) ++level2;
  struct Row {
    int kind, value, amount;
    std::string component;  // " [kind value]"
  };
  const Row rows[] = {
      {SEER_REWARD_SPELL_POINTS, 50, 0, " [34 50]"},
      {SEER_REWARD_MORALE, 255, 0, " [14 -1]"},
      {SEER_REWARD_LUCK, 2, 0, " [11 2]"},
      {SEER_REWARD_PRIMARY_SKILL, 2, 3, " [32 3]"},
      {SEER_REWARD_SECONDARY_SKILL, 5, 3, " [20 20]"},
      {SEER_REWARD_ARTIFACT, 20, 0, " [8 20]"},
      {SEER_REWARD_SPELL, level2, 0, " [9 " + std::to_string(level2) + "]"},
      {SEER_REWARD_CREATURES, 3, 7, " [21 " + std::to_string(7 * 65536 + 3) + "]"},
  };
  Hero& hero = Visitor();
  hero.spellPoints = 990;
  hero.primary = {1, 1, 1, 1};
  hero.AddSecondarySkill(5, 1);
  hero.worn[17] = Artifact{0, -1};
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    hero.AddToBackpack(Artifact{WANTED, -1}, -1);
    MapCell& cell = Hut(x++, r.kind, r.value, r.amount);
    Record(cell).questGivenTo = 1;
    Visit(hero, cell, true);
    EXPECT_EQ(dialogs.Last(), "? offer1" + r.component);
    EXPECT_TRUE(Record(cell).done);
  }
  EXPECT_EQ(hero.spellPoints, 999) << "990 + 50 stops at 999";
  EXPECT_EQ(hero.tempMorale, -1);
  EXPECT_EQ(hero.tempLuck, 2);
  EXPECT_EQ(hero.primary[2], 4);
  EXPECT_EQ(hero.GetSkillLevel(5), 3) << "level 1 raised by 2";
  EXPECT_TRUE(hero.OwnsArtifact(20));
  EXPECT_TRUE(hero.learned[static_cast<size_t>(level2)]);
  EXPECT_EQ(hero.army.CountOfType(3), 7);
}

TEST_F(SeerHutVisitTest, ARewardTheHeroCannotTakeIsNotOfferedAndTheArtifactStays) {
  Hero& hero = Visitor();
  hero.AddSecondarySkill(5, 3);
  hero.AddToBackpack(Artifact{WANTED, -1}, -1);
  struct Row {
    int kind, value, amount;
  };
  const Row rows[] = {
      {SEER_REWARD_SECONDARY_SKILL, 5, 3},  // already at that level
      {SEER_REWARD_SPELL, 0, 0},            // no spell book
      {SEER_REWARD_ARTIFACT, 20, 0},        // backpack full (below)
  };
  int x = 8;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    if (r.kind == SEER_REWARD_ARTIFACT)
      while (hero.CountBackpackArtifacts(true) < 64) hero.AddToBackpack(Artifact{30, -1}, -1);
    MapCell& cell = Hut(x++, r.kind, r.value, r.amount);
    Record(cell).questGivenTo = 1;
    Visit(hero, cell, true);
    EXPECT_EQ(dialogs.Last(), "cannot Maren " + Wanted());
    EXPECT_TRUE(hero.OwnsArtifact(WANTED));
    EXPECT_FALSE(Record(cell).done);
  }
}

TEST_F(SeerHutVisitTest, DamagedRecordsNeverCrashAndADamagedSectionFailsTheLoad) {
  Hero& hero = Visitor();
  hero.AddToBackpack(Artifact{WANTED, -1}, -1);
  // A cell naming no record: nothing.
  MapCell& stray = Object(SEER_HUT_CLASS, 8, 5, 99);
  Visit(hero, stray, true);
  EXPECT_TRUE(dialogs.shown.empty());
  // Out-of-range fields in memory: a usable text, no reward paid, no artifact taken.
  MapCell& cell = Hut(9, 77, 5);
  SeerHut& hut = Record(cell);
  hut.textVariant = 9;
  hut.seerName = 200;
  hut.questGivenTo = 1;
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "cannot " + seerHutTexts.names[0] + " " + Wanted());
  EXPECT_TRUE(hero.OwnsArtifact(WANTED));
  hut.wantedArtifact = 500;
  Visit(hero, cell, true);
  EXPECT_EQ(dialogs.Last(), "done0 " + seerHutTexts.names[0]);

  // The saved section: a record out of range fails the read and keeps the list.
  auto section = [](const SeerHut& h) {
    BinaryWriter w;
    WriteSeerHuts(w, {h});
    return w.Take();
  };
  SeerHut good;
  good.wantedArtifact = WANTED;
  good.rewardKind = SEER_REWARD_LUCK;
  std::vector<SeerHut> list{good, good};
  for (auto damage : {+[](SeerHut& h) { h.textVariant = 3; }, +[](SeerHut& h) { h.rewardKind = 11; },
                      +[](SeerHut& h) { h.wantedArtifact = NUM_ARTIFACTS; }, +[](SeerHut& h) { h.seerName = 48; }}) {
    SeerHut bad = good;
    damage(bad);
    const std::vector<uint8_t> bytes = section(bad);
    BinaryReader r(bytes);
    EXPECT_EQ(ReadSeerHuts(r, list), -1);
    EXPECT_EQ(list.size(), 2u);
  }
  const std::vector<uint8_t> bytes = section(good);
  BinaryReader r(bytes);
  EXPECT_EQ(ReadSeerHuts(r, list), 0);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace advtest
