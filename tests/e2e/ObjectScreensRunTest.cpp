// The hill fort, the altar of sacrifice and the university as a player meets them on the demo
// map: a new game from the main menu; the first hero walks south to the hill fort, whose 1 key
// upgrades his first stack (creatures of the first level, upgraded for nothing); on to the
// altar, where the artifact in his backpack is laid on the altar and given (the level it brings
// is chosen); on towards the university, which he reaches the next day: its main page, a skill
// chosen, the purchase page, Buy. The games saved along the way show the stack upgraded, the
// artifact gone for its experience, 2000 gold paid and the skill learnt.
#include <string>

#include "GameRun.h"
#include "SavedGames.h"
#include "screens/AltarRules.h"
#include "world/Hero.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"

namespace {

using e2e::GameRun;
using e2e::Shot;
using e2e::WriteScript;

// The view centres on the hero; the cell (dx, dy) from him is at this point of the screen.
std::string Cell(int dx, int dy) { return std::to_string(312 + 32 * dx) + " " + std::to_string(280 + 32 * dy); }
// A press shows the route to a cell, a second walks it.
std::string WalkTo(const std::string& cell) { return "click " + cell + "\nwait 500\nclick " + cell + "\nwait 6000\n"; }

constexpr int KNIGHT = 1;
constexpr int FORT_X = 11, FORT_Y = 11, ALTAR_X = 11, ALTAR_Y = 14, UNIVERSITY_X = 10, UNIVERSITY_Y = 20;
constexpr int HILL_FORT_KIND = 14, UNIVERSITY_KIND = 24, ALTAR_KIND = 28;
constexpr int BACKPACK_ARTIFACT = 12;
// The altar's window, centred: the first backpack place, the first place on the altar, and
// Sacrifice.
constexpr int ALTAR_LEFT = 100, ALTAR_TOP = 3;
constexpr const char* ALTAR_BACKPACK = "165 377";
constexpr const char* ALTAR_FIRST_OFFER = "436 75";
constexpr const char* ALTAR_SACRIFICE = "401 539";
// The university's window, centred: its first offer and Buy.
constexpr int UNIVERSITY_LEFT = 167, UNIVERSITY_TOP = 106;
constexpr const char* FIRST_OFFER = "243 362";
constexpr const char* BUY = "347 422";

TEST(ObjectScreensRun, TheFirstHeroUpgradesAtTheHillFortGivesAtTheAltarAndLearnsAtTheUniversity) {
  TempDir dir;
  GameRun game(dir);
  e2e::PrepareDemoGame(dir);
  const std::string s = dir.path() + "/";
  std::string script = std::string(e2e::NEW_DEMO_GAME) + e2e::SaveAs("before") + "move 700 500\nwait 300\nshot " + s +
                       "map.bmp\n";
  // The hill fort three cells south and one east; the first stack upgraded, the window closed.
  script += WalkTo(Cell(1, 3)) + "shot " + s + "fort.bmp\nkey 1\nwait 500\nkey Return\nwait 1500\n";
  // The altar three cells further south: the backpack's artifact onto the altar, given; the
  // level it brings, and the first of its two skills.
  script += WalkTo(Cell(0, 3)) + "click " + ALTAR_BACKPACK + "\nwait 500\nclick " + ALTAR_FIRST_OFFER +
            "\nwait 500\nmove 30 300\nwait 300\nshot " + s + "altar.bmp\nclick " + ALTAR_SACRIFICE +
            "\nwait 2000\nkey 1\nwait 300\nkey Return\nwait 1000\nmove 30 300\nwait 300\nshot " + s +
            "given.bmp\nkey Return\nwait 1500\n";
  // Towards the university, six cells south and one west: the day ends a step short of it.
  script += WalkTo(Cell(-1, 6)) + "key e\nwait 300\nkey Return\nwait 2000\nawait turn 60000\nwait 500\n" +
            e2e::SaveAs("day2");
  script += WalkTo(Cell(-1, 0)) + "move 700 560\nwait 300\nshot " + s + "university.bmp\nclick " + FIRST_OFFER +
            "\nwait 500\nmove 700 560\nwait 300\nshot " + s + "purchase.bmp\nclick " + BUY +
            "\nwait 500\nmove 700 560\nwait 300\nshot " + s + "learnt.bmp\nkey Return\nwait 1500\n" + e2e::SaveAs("after");
  ASSERT_EQ(game.Run({"--script", WriteScript(dir, script)}), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ResourceManager"), std::string::npos) << game.Stderr();

  const auto before = e2e::LoadSaved(dir, "before.GM1");
  const auto day2 = e2e::LoadSaved(dir, "day2.GM1");
  const auto after = e2e::LoadSaved(dir, "after.GM1");
  ASSERT_TRUE(before && day2 && after);
  ASSERT_EQ(before->map.Cell(FORT_X, FORT_Y, 0).objectClass, 35);
  ASSERT_EQ(before->map.Cell(ALTAR_X, ALTAR_Y, 0).objectClass, 2);
  const MapCell& university = before->map.Cell(UNIVERSITY_X, UNIVERSITY_Y, 0);
  ASSERT_EQ(university.objectClass, 104);
  const Hero& was = before->heroes[KNIGHT];
  const Hero& noon = day2->heroes[KNIGHT];
  const Hero& is = after->heroes[KNIGHT];
  // The hill fort: the first stack upgraded for nothing, the second as it was.
  ASSERT_EQ(was.army.types[0], 0);
  EXPECT_EQ(is.army.types[0], 1);
  EXPECT_EQ(is.army.counts[0], was.army.counts[0]);
  EXPECT_EQ(is.army.types[1], was.army.types[1]);
  EXPECT_TRUE(after->kindVisitedBy[HILL_FORT_KIND] & 1);
  // The altar: the backpack's artifact is gone for its experience; the worn ones stay.
  ASSERT_EQ(was.backpack[0].id, BACKPACK_ARTIFACT);
  EXPECT_FALSE(noon.OwnsArtifact(BACKPACK_ARTIFACT));
  EXPECT_EQ(noon.worn, was.worn);
  const int32_t gain = ArtifactSacrificeExperience(BACKPACK_ARTIFACT, was.GetLearningFactor());
  ASSERT_GT(gain, 0);
  EXPECT_EQ(noon.experience, was.experience + gain);
  EXPECT_GT(noon.heroLevel, was.heroLevel);
  EXPECT_FALSE(before->kindVisitedBy[ALTAR_KIND] & 1);
  EXPECT_TRUE(noon.owner == 0 && (day2->kindVisitedBy[ALTAR_KIND] & 1));
  // The university: the first offer learnt at the basic level for 2000 gold.
  const size_t index = ObjectDataBits(university.data, 13, 12);
  ASSERT_LT(index, after->universities.size());
  const int skill = after->universities[index].skills[0];
  ASSERT_GE(skill, 0);
  EXPECT_EQ(noon.skillLevel[static_cast<size_t>(skill)], 0);
  EXPECT_EQ(is.skillLevel[static_cast<size_t>(skill)], 1);
  EXPECT_EQ(after->players[0].resources[6], day2->players[0].resources[6] - 2000);
  EXPECT_TRUE(after->kindVisitedBy[UNIVERSITY_KIND] & 1);

  const Shot map(s + "map.bmp"), fort(s + "fort.bmp"), altar(s + "altar.bmp"), given(s + "given.bmp"),
      main(s + "university.bmp"), purchase(s + "purchase.bmp"), learnt(s + "learnt.bmp");
  for (const Shot* shot : {&map, &fort, &altar, &given, &main, &purchase, &learnt}) ASSERT_TRUE(shot->Valid());
  // Each window covers the map; the artifact lies on the altar, then is gone from it.
  EXPECT_GT(fort.Differences(map, 74, 126, 652, 348), 652 * 348 / 2);
  EXPECT_GT(altar.Differences(map, ALTAR_LEFT, ALTAR_TOP + 8, 500, 540), 500 * 540 / 2);
  EXPECT_GT(given.Differences(altar, ALTAR_LEFT + 314, ALTAR_TOP + 50, 44, 44), 100);
  EXPECT_GT(main.Differences(map, UNIVERSITY_LEFT, UNIVERSITY_TOP, 465, 388), 465 * 388 / 2);
  // The purchase page replaces the main page; Buy brings the main page back.
  EXPECT_GT(purchase.Differences(main, UNIVERSITY_LEFT + 28, UNIVERSITY_TOP + 133, 409, 67), 500);
  EXPECT_GT(learnt.Differences(purchase, UNIVERSITY_LEFT + 28, UNIVERSITY_TOP + 133, 409, 67), 500);
}

}  // namespace
