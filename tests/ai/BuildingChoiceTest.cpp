#include <gtest/gtest.h>

#include "ai/BuildingChoice.h"

namespace {

constexpr uint64_t Bit(int b) { return uint64_t{1} << b; }

// Fort 7 needs the tavern 5; dwelling 30 needs the fort; dwelling 31 needs dwelling 30.
std::array<uint64_t, AI_BUILDINGS> Requirements() {
  std::array<uint64_t, AI_BUILDINGS> r{};
  r[7] = Bit(5);
  r[30] = Bit(7);
  r[31] = Bit(30);
  return r;
}

constexpr uint64_t ALL = (uint64_t{1} << AI_BUILDINGS) - 1;

TEST(BuildingChoice, RequirementClosureFollowsMissingRequirements) {
  const auto req = Requirements();
  struct Case {
    const char* name;
    int building;
    uint64_t allowed, built, expected;
  };
  const Case cases[] = {
      {"nothing built", 31, ALL, 0, Bit(31) | Bit(30) | Bit(7) | Bit(5)},
      {"built requirements drop out", 31, ALL, Bit(5) | Bit(7), Bit(31) | Bit(30)},
      {"all requirements met", 31, ALL, Bit(5) | Bit(7) | Bit(30), Bit(31)},
      {"a requirement not allowed", 31, ALL & ~Bit(5), 0, 0},
      {"the building not allowed", 31, ALL & ~Bit(31), 0, 0},
      {"outside the buildings", 44, ALL, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AiRequirementClosure(c.building, req, c.allowed, c.built), c.expected) << c.name;
}

TEST(BuildingChoice, ScoresGoToTheBuildingAndItsRequirements) {
  const auto req = Requirements();
  const AiBuildingCost thousandGold{0, 0, 0, 0, 0, 0, 1000};
  const auto costs = [&](int) -> const AiBuildingCost& { return thousandGold; };
  const auto perGold = [](int32_t worth, const AiBuildingCost& c) { return worth * 1000 / c[6]; };
  const uint64_t built = Bit(5);

  std::array<int32_t, AI_BUILDINGS> worth;
  worth.fill(-1);
  worth[31] = 90;  // closure 31, 30, 7: 3000 gold, score 30 each
  worth[30] = 50;  // closure 30, 7: 2000 gold, score 25 each
  std::array<int32_t, AI_BUILDINGS> score{};
  AiSpreadBuildingScores(worth, req, ALL, built, costs, perGold, score);
  EXPECT_EQ(score[7], 55);
  EXPECT_EQ(score[30], 55);
  EXPECT_EQ(score[31], 30);
  EXPECT_EQ(score[5], 0);

  // Only the fort can be bought now: it is chosen for the dwellings it leads to.
  int32_t best = 0;
  int choice = -1;
  EXPECT_TRUE(AiPickBuilding(score, Bit(7), best, choice));
  EXPECT_EQ(choice, 7);
  EXPECT_EQ(best, 55);
  // A second town with the same score does not take the choice over; a higher one does.
  EXPECT_FALSE(AiPickBuilding(score, Bit(30), best, choice));
  EXPECT_EQ(choice, 7);
  std::array<int32_t, AI_BUILDINGS> higher{};
  higher[3] = higher[4] = 56;  // equal scores: the earlier building
  EXPECT_TRUE(AiPickBuilding(higher, Bit(3) | Bit(4), best, choice));
  EXPECT_EQ(choice, 3);

  // A requirement that is not allowed leaves both buildings unscored; so does a negative score.
  std::array<int32_t, AI_BUILDINGS> none{};
  AiSpreadBuildingScores(worth, req, ALL & ~Bit(7), built, costs, perGold, none);
  EXPECT_EQ(none, (std::array<int32_t, AI_BUILDINGS>{}));
  AiSpreadBuildingScores(worth, req, ALL, built, costs, [](int32_t, const AiBuildingCost&) { return -1; }, none);
  EXPECT_EQ(none, (std::array<int32_t, AI_BUILDINGS>{}));
}

TEST(BuildingChoice, HallWorth) {
  struct Case {
    int building;
    bool threatened, winsGame;
    double goldWeight;
    int32_t expected;
  };
  const Case cases[] = {
      {10, false, false, 1.0, 3500},   {11, false, false, 0.5, 1750},     {12, false, false, 1.0, 7000},
      {13, false, false, 0.25, 3500},  {13, false, true, 1.0, 5014000},  {12, true, true, 1.0, -1},
      {10, false, false, 0.0001, 0},  // truncated
  };
  for (const Case& c : cases)
    EXPECT_EQ(AiWorthOfHall(c.building, c.threatened, c.winsGame, c.goldWeight), c.expected) << c.building;
}

}  // namespace
