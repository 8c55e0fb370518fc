// The status bar over the town's buildings: the town command line of each common building, the
// name of a special one, and the creatures a dwelling or horde building recruits.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/res/StartupTexts.h"
#include "town/TownStatusText.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

// Checks which text the status bar shows for a town type and building id, and which dwelling a
// horde building recruits from. SetUp fills the global text tables with lines that carry their own
// index, so an expected "command 14" shows which entry was read. Those tables point into lines_,
// so TearDown clears them before the fixture goes, and it puts back the creature names kept in
// saved_.
class TownStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < TOWN_COMMAND_TEXT_COUNT; ++i)
      townCommandText[i] = lines_.emplace_back("command " + std::to_string(i)).c_str();
    // Has to follow the loop, which gave entry 21 a numbered line; the %s takes the creature's
    // plural name.
    townCommandText[21] = "Recruit %s";
    for (int i = 0; i < SPECIAL_BUILDING_COUNT; ++i)
      specialBuildingNames[i] = lines_.emplace_back("special " + std::to_string(i)).c_str();
    for (int c = 0; c < NUM_CREATURES; ++c) {
      saved_.push_back(creatureTraits[c].namePlural);
      creatureTraits[c].namePlural = "creatures " + std::to_string(c);
    }
  }
  void TearDown() override {
    for (auto& line : townCommandText) line = nullptr;
    for (auto& name : specialBuildingNames) name = nullptr;
    for (int c = 0; c < NUM_CREATURES; ++c) creatureTraits[c].namePlural = saved_[c];
  }
  // A deque because adding at its end never moves the elements, so the c_str() pointers already
  // handed out stay valid.
  std::deque<std::string> lines_;
  std::deque<std::string> saved_;
};

TEST_F(TownStatus, EachBuildingAndControlSaysItsLine) {
  struct Case {
    int type, id;
    std::string expected;
  };
  // A dwelling's slot is its id less 30, so 43 gives slot 13. An id without a line gives an empty
  // string.
  const Case cases[] = {
      {0, 3, "command 14"},  {0, 5, "command 16"},  {0, 20, "command 17"}, {0, 7, "command 28"},
      {0, 9, "command 18"},  {0, 10, "command 20"}, {0, 13, "command 24"}, {0, 16, "command 19"},
      {2, 17, "special 22"}, {2, 26, "special 31"}, {1, 27, ""},           {1, 29, ""},
      {0, 30720, "command 8"}, {0, 999, ""},
      {0, 30, "Recruit creatures " + std::to_string(GetTownSlotCreature(0, 0))},
      {3, 43, "Recruit creatures " + std::to_string(GetTownSlotCreature(3, 13))},
      {0, 18, "Recruit creatures " + std::to_string(GetTownSlotCreature(0, 2))},  // the horde's dwelling
      {1, 25, "Recruit creatures " + std::to_string(GetTownSlotCreature(1, 11))},
  };
  for (const Case& c : cases) EXPECT_EQ(TownStatusText(c.type, c.id), c.expected) << c.type << " " << c.id;
}

TEST(HordeDwelling, EachHordeRecruitsFromItsTypesDwelling) {
  EXPECT_EQ(HordeDwelling(0, 18), 2);
  EXPECT_EQ(HordeDwelling(0, 19), 9);
  EXPECT_EQ(HordeDwelling(3, 24), 2);
  EXPECT_EQ(HordeDwelling(3, 25), 9);
  EXPECT_EQ(HordeDwelling(7, 19), 7);
  // -1 means no horde: id 18 is one for type 0 but not for type 8.
  EXPECT_EQ(HordeDwelling(0, 20), -1);
  EXPECT_EQ(HordeDwelling(8, 18), -1);
}

}  // namespace
