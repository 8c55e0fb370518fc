// The pieces the world table writers share (WorldTables.cpp and its WorldTables_*.cpp parts):
// the text-table builder and number formats of the tables, the facts more than one table uses,
// and the table makers of each part. Private to the generator.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace datagen::worldtables {

// A text table being built: a fixed number of rows, each a list of fields.
class TextTableBuilder {
 public:
  explicit TextTableBuilder(size_t rows) : rows_(rows) {}
  std::vector<std::string>& Row(size_t i) { return rows_.at(i); }
  void Set(size_t row, std::vector<std::string> fields) { rows_.at(row) = std::move(fields); }
  std::string Text() const {
    std::string out;
    for (const auto& row : rows_) {
      for (size_t i = 0; i < row.size(); ++i) out += (i ? "\t" : "") + row[i];
      out += "\r\n";
    }
    return out;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

inline std::string Num(long long v) { return std::to_string(v); }
inline std::string Flt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// The rare resource a town's top creature costs (1 mercury, 3 sulfur, 4 crystal, 5 gems).
inline constexpr int TOWN_RARE[8] = {4, 5, 1, 1, 3, 3, 4, 5};

// WorldTables_Creatures.cpp. CreaturePlural takes a valid creature id.
const char* CreaturePlural(int id);
std::string MakeCreatureTraits();
std::string MakeCreatureAnim();
std::string MakeCreatureBanks();
std::string MakeBallista();

// WorldTables_Artifacts.cpp.
std::string MakeArtifactTraits();
std::string MakeArtifactSlots();

// WorldTables_Spells.cpp. SpellName and SpellSchools (the school bits) take a valid spell id.
const char* SpellName(int id);
int SpellSchools(int id);
std::string MakeSpellTraits();

// WorldTables_Heroes.cpp.
std::string MakeHeroTraits();
std::string MakeHeroSpecialties();
std::string MakeHeroClassTraits();
std::string MakeSecondarySkills();
std::string MakeMovement();

// WorldTables_Towns.cpp.
std::string MakeBuildingCosts();
std::string MakeTavernRumours();

}  // namespace datagen::worldtables
