// The world's static tables, gathered by archive name; each part file (WorldTables_*.cpp) writes
// the tables of one topic.
#include "WorldTables.h"

#include "DataSet.h"
#include "WorldTablesKit.h"

// Calls each table maker once and gathers the finished texts in a map keyed by archive name, which
// AddWorldTables walks to hand them to the data set.
std::map<std::string, std::string> MakeWorldTables() {
  using namespace datagen::worldtables;
  return {
      {"crtraits.txt", MakeCreatureTraits()},    {"cranim.txt", MakeCreatureAnim()},
      {"crbanks.txt", MakeCreatureBanks()},      {"artraits.txt", MakeArtifactTraits()},
      {"artslots.txt", MakeArtifactSlots()},     {"sptraits.txt", MakeSpellTraits()},
      {"hotraits.txt", MakeHeroTraits()},        {"HeroSpec.txt", MakeHeroSpecialties()},
      {"hctraits.txt", MakeHeroClassTraits()},   {"sstraits.txt", MakeSecondarySkills()},
      {"ballist.txt", MakeBallista()},           {"movement.txt", MakeMovement()},
      {"building.txt", MakeBuildingCosts()},     {"randtvrn.txt", MakeTavernRumours()},
  };
}

void AddWorldTables(DataSet& data) {
  // The map walks its keys in byte order, so HeroSpec.txt, with its capital, goes in before the
  // lowercase names, whatever the order of the list above.
  for (const auto& [name, text] : MakeWorldTables()) data.AddText(name, text);
}
