/*
 * Copies exactly the first 256 lines into the global array after checking the count, so extra
 * lines in the resource are ignored.
 */
#include "world/tables/TavernRumours.h"

#include "world/tables/TableRows.h"

std::array<std::string, NUM_TAVERN_RUMOURS> tavernRumours;

bool ParseTavernRumours(const std::vector<std::string>& lines) {
  if (lines.size() < NUM_TAVERN_RUMOURS) return false;
  for (int i = 0; i < NUM_TAVERN_RUMOURS; ++i) tavernRumours[i] = lines[i];
  return true;
}

bool LoadTavernRumours() {
  auto lines = FetchLines("randtvrn.txt");
  return lines && ParseTavernRumours(*lines);
}
