// Building descriptions: the row each id reads, the title in front (never for dwellings), and
// the pond's weekly resource line of the second town type.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/res/StartupTexts.h"
#include "world/BuildingDescription.h"
#include "world/Town.h"

namespace {

// Fills the building tables with texts that name their own row, and restores them afterwards.
class BuildingDescriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(neutralBuildingNames, NEUTRAL_BUILDING_NAME_COUNT, "neutral name ");
    Fill(neutralBuildingDescriptions, NEUTRAL_BUILDING_DESCRIPTION_COUNT, "neutral ");
    Fill(specialBuildingNames, SPECIAL_BUILDING_COUNT, "special name ");
    Fill(specialBuildingDescriptions, SPECIAL_BUILDING_COUNT, "special ");
    Fill(dwellingNames, DWELLING_COUNT, "dwelling name ");
    Fill(dwellingDescriptions, DWELLING_COUNT, "dwelling ");
    Fill(resourceNames, RESOURCE_NAME_COUNT, "resource ");
    // Rows other than the two set below stay empty strings, not null, so reading the wrong row
    // shows up as missing text in the comparison.
    general_.assign(700, "");
    general_[678] = "Nothing this week.";
    // The amount fills the first placeholder and the resource's name the second: amount 3 and kind
    // 4 give "It gives 3 resource 4."
    general_[679] = "It gives %d %s.";
    savedGeneral_ = generalText;
    savedGeneralCount_ = generalTextCount;
    // The global now points into general_, so the vector must not grow until TearDown has put the
    // old pointer back.
    generalText = general_.data();
    generalTextCount = static_cast<int>(general_.size());
  }
  void TearDown() override {
    // The tables outlive the fixture but strings_ does not, so each filled entry is nulled before
    // its text is destroyed.
    for (auto& [table, count] : filled_)
      for (int i = 0; i < count; ++i) table[i] = nullptr;
    generalText = savedGeneral_;
    generalTextCount = savedGeneralCount_;
  }
  void Fill(const char** table, int count, const std::string& prefix) {
    // The table keeps a raw pointer into the stored string. A deque leaves its elements in place
    // as it grows at the end; a vector could move short strings and leave earlier rows dangling.
    for (int i = 0; i < count; ++i) table[i] = strings_.emplace_back(prefix + std::to_string(i)).c_str();
    filled_.push_back({table, count});
  }
  static Town OfType(int type) {
    Town t;
    t.townType = static_cast<int8_t>(type);
    return t;
  }

  std::deque<std::string> strings_;
  std::vector<std::pair<const char**, int>> filled_;
  std::vector<const char*> general_;
  const char* const* savedGeneral_ = nullptr;
  int savedGeneralCount_ = 0;
};

TEST_F(BuildingDescriptions, EachIdReadsItsRowAndOnlyNonDwellingsTakeATitle) {
  struct Case {
    int type, building;
    bool title;
    std::string expected;
  };
  // Special rows here run 11 to a type from id 17, so type 2 with id 26 reads 2 * 11 + 9 = 31.
  // Dwelling rows run 14 to a type from id 30, so id 43 reads 2 * 14 + 13 = 41.
  const Case cases[] = {
      {2, 3, false, "neutral 3"},
      {2, 16, false, "neutral 21"},  // the type's blacksmith
      {2, 15, false, "neutral 15"},
      {2, 17, false, "special 22"},
      {2, 26, false, "special 31"},
      {2, 27, false, "special 32"},
      {4, 28, false, "neutral 12"},
      {2, 30, false, "dwelling 28"},
      {2, 43, true, "dwelling 41"},  // a dwelling stands without its name
      {0, 10, true, "{neutral name 10}\n\nneutral 10"},
      {3, 17, true, "{special name 33}\n\nspecial 33"},
      {2, 44, false, ""},
      {8, 0, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetBuildingDescription(OfType(c.type), c.building, c.title, true), c.expected)
        << c.type << " " << c.building;
}

TEST_F(BuildingDescriptions, ThePondAndFountainOfTheSecondTypeTellThisWeeksResource) {
  Town t = OfType(1);
  EXPECT_EQ(GetBuildingDescription(t, 17, false, true), "special 11\n\nNothing this week.");
  t.weeklyResourceAmount = 3;
  t.weeklyResourceKind = 4;
  EXPECT_EQ(GetBuildingDescription(t, 17, false, true), "special 11\n\nIt gives 3 resource 4.");
  // Building 21 puts its own row first, then the whole text of building 17, weekly line included;
  // with the last argument false only its own row remains.
  EXPECT_EQ(GetBuildingDescription(t, 21, false, true), "special 15\n\nspecial 11\n\nIt gives 3 resource 4.");
  EXPECT_EQ(GetBuildingDescription(t, 21, false, false), "special 15");
  EXPECT_EQ(GetBuildingDescription(OfType(0), 21, false, true), "special 4");
}

}  // namespace
