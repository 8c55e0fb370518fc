// The town tables of the world: the building costs and the tavern rumours.
#include "WorldTablesKit.h"

#include <array>
#include <string>
#include <vector>

#include "world/tables/BuildingTables.h"

namespace datagen::worldtables {

// Writes two texts from fixed numbers and phrases: a cost table laid out by row number, and a list
// of tavern rumours. The cost table holds town buildings, common buildings and dwellings in
// separate row ranges, and its readers must use the same row arithmetic. The two functions share
// no state and can run in either order.
std::string MakeBuildingCosts() {
  TextTableBuilder t(BUILDING_TABLE_MIN_ROWS);
  t.Set(0, {"Building costs"});
  t.Set(1, {"Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold"});
  t.Set(3, {"Town buildings"});
  auto row = [](std::array<int, 7> c) {
    std::vector<std::string> r;
    for (int v : c) r.push_back(Num(v));
    return r;
  };
  for (int type = 0; type < 8; ++type) {
    // A column index into the seven costs, in the order of the heading row, so it must lie between
    // 0 and 6.
    int rare = TOWN_RARE[type];
    for (int b = 17; b <= 25; ++b) {
      std::array<int, 7> c{5, 0, 0, 0, 0, 0, 1000 + 250 * (b - 17)};
      if (b == 22 || b == 23) c[rare] = 5;
      // Nine rows per town and a stride of 11 leave two rows between towns: town 0 fills 4 to 12,
      // town 1 starts at 15, and town 7 ends at 89, before the next heading at 91.
      t.Set(4 + 11 * type + (b - 17), row(c));
    }
    for (int level = 0; level < 7; ++level) {
      static constexpr int BASE_GOLD[7] = {400, 1000, 1200, 1600, 2500, 4000, 15000};
      static constexpr int UP_GOLD[7] = {1000, 1000, 1500, 2000, 3000, 5000, 20000};
      std::array<int, 7> base{5 + level, 0, 5 + level, 0, 0, 0, BASE_GOLD[level]};
      std::array<int, 7> up{5, 0, 5, 0, 0, 0, UP_GOLD[level]};
      // The rare resource starts at the fourth dwelling with 2, 4, 6, 8. Upgrades need it one
      // level sooner, with 3, 6, 9, 12, 15.
      if (level >= 3) base[rare] = 2 * (level - 2);
      if (level >= 2) up[rare] = 3 * (level - 1);
      t.Set(114 + 16 * type + level, row(base));
      // Upgrades follow the seven base dwellings of the same town: town 0 has its base rows at 114
      // to 120 and its upgrades at 121 to 127.
      t.Set(114 + 16 * type + 7 + level, row(up));
    }
  }
  t.Set(91, {"Common buildings"});
  // Indexed by building number 0 to 16. Number 10 costs nothing but still needs its entry to keep
  // later ones in place.
  static constexpr std::array<int, 7> GENERAL[17] = {
      {5, 0, 5, 0, 0, 0, 2000},  {5, 4, 5, 4, 4, 4, 1000},  {5, 6, 5, 6, 6, 6, 1000}, {5, 8, 5, 8, 8, 8, 1000},
      {5, 10, 5, 10, 10, 10, 1000}, {5, 0, 0, 0, 0, 0, 500}, {20, 0, 0, 0, 0, 0, 2000}, {20, 0, 20, 0, 0, 0, 5000},
      {0, 0, 5, 0, 0, 0, 2500},  {10, 0, 10, 0, 0, 0, 5000}, {0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 2500},
      {0, 0, 0, 0, 0, 0, 5000},  {0, 0, 0, 0, 0, 0, 10000},  {5, 0, 0, 0, 0, 0, 500},   {0, 0, 5, 0, 0, 0, 5000},
      {5, 0, 0, 0, 0, 0, 1000}};
  for (int b = 0; b <= 16; ++b) t.Set(93 + b, row(GENERAL[b]));
  t.Set(112, {"Dwellings"});
  return t.Text();
}

std::string MakeTavernRumours() {
  static const char* const OPENERS[16] = {
      "They say", "A trader swore", "The miller's boy heard", "An old soldier claims", "Word from the coast is",
      "The priest whispers", "A drunk bard sang", "The ferryman believes", "Scouts report", "Rumour has it",
      "The blacksmith insists", "A pilgrim told me", "The innkeeper's cat knows", "Folk in the hills say",
      "A wandering seer said", "The night watch swears"};
  static const char* const ENDINGS[16] = {
      "that a dragon sleeps beneath the northern hills.", "that gold can be found where two rivers meet.",
      "that the old king's crown was never buried.", "that wolves have learned to open gates.",
      "that the swamp lights are lost souls.", "that a hero once drank this whole tavern dry.",
      "that the grail shines only for the patient.", "that the mountain giants trade in riddles.",
      "that the sea serpents fear the sound of bells.", "that an army of bones marches at new moon.",
      "that the eastern roads are safe this week.", "that no mage has ever read the whole codex.",
      "that the best ale is brewed in the Hold.", "that a sunken crypt guards a fortune.",
      "that the stars fell once and may fall again.", "that the obelisks point the way to the grail."};
  std::string text;
  for (int i = 0; i < 256; ++i)
    text += std::string(OPENERS[i % 16]) + " " + ENDINGS[(i / 16 + i) % 16] + "\r\n";
  return text;
}

}  // namespace datagen::worldtables
