// A computer player's hero at an artifact merchant, a hill fort and a university: the visit asks
// the installed computer player and applies its answer to the hero and the object; a human's
// hero passing quietly gets no computer answer.
#include <gtest/gtest.h>

#include "SiteVisitFixture.h"
#include "engine/ui/AutoPlay.h"

namespace advtest {
namespace {

constexpr int MERCHANT = 7, HILL_FORT = 35, UNIVERSITY = 104;
constexpr int HILL_FORT_KIND = 14;

// Buys the merchant's first offer, upgrades the first stack, learns the university's first skill.
class AnsweringComputer : public ScriptedComputer {
 public:
  void BuyAtArtifactMerchant(Hero&, std::array<int32_t, 7>& offers) override {
    calls.push_back("merchant");
    offers[0] = -1;
  }
  void BuyUpgrades(Hero& hero) override {
    calls.push_back("upgrades");
    hero.army.types[0] = 1;
  }
  void LearnSkills(const MapCell& cell, Hero& hero) override {
    calls.push_back("learn");
    hero.AddSecondarySkill(game->universities[static_cast<size_t>(cell.data >> 13)].skills[0], 1);
  }
};

class ComputerVisitAnswersTest : public SiteVisitFixture {
 protected:
  void SetUp() override {
    SiteVisitFixture::SetUp();
    computerPlayer = &answers;
    game->merchantStocks.assign(1, {10, 11, 12, -1, -1, -1, -1});
    game->universities.assign(1, UniversitySkills{{4, 5, 6, 7}});
  }
  void TearDown() override {
    autoPlayFlag = false;
    SiteVisitFixture::TearDown();
  }
  AnsweringComputer answers;
};

TEST_F(ComputerVisitAnswersTest, AComputerHeroTakesTheComputersAnswerAtEachSite) {
  struct Case {
    int objectClass;
    const char* call;
  };
  const Case cases[] = {{MERCHANT, "merchant"}, {HILL_FORT, "upgrades"}, {UNIVERSITY, "learn"}};
  Hero& hero = Visitor();
  int x = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    answers.calls.clear();
    Visit(hero, Object(c.objectClass, x++, 5, 0), false);
    ASSERT_EQ(answers.calls, std::vector<std::string>{c.call});
  }
  EXPECT_EQ(game->merchantStocks[0][0], -1) << "the bought offer left the merchant's stock";
  EXPECT_EQ(hero.army.types[0], 1);
  EXPECT_EQ(hero.GetSkillLevel(4), 1);
  EXPECT_TRUE(game->kindVisitedBy[HILL_FORT_KIND] & 1) << "the hill fort is marked visited";

  // A merchant whose stock record the map does not have asks nothing.
  answers.calls.clear();
  Visit(hero, Object(MERCHANT, 12, 5, 7), false);
  EXPECT_TRUE(answers.calls.empty());
}

TEST_F(ComputerVisitAnswersTest, AHumansHeroGetsTheComputersAnswerOnlyWhileItPlaysForHim) {
  Hero& hero = Visitor();
  game->players[0].isHuman = 1;
  Visit(hero, Object(MERCHANT, 8, 5, 0), false);
  Visit(hero, Object(HILL_FORT, 9, 5, 0), false);
  EXPECT_TRUE(answers.calls.empty());
  EXPECT_EQ(game->merchantStocks[0][0], 10);

  autoPlayFlag = true;
  Visit(hero, Object(UNIVERSITY, 10, 5, 0), true);
  EXPECT_EQ(answers.calls, std::vector<std::string>{"learn"});
}

}  // namespace
}  // namespace advtest
