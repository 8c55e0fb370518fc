/*
 * Fills three fixed-size global string tables from text resources, one array element per line.
 * Each loader reports failure through its result.
 */
#include "adventure/screen/AdventureScreenTexts.h"

#include "world/tables/TableRows.h"

std::array<std::string, ONE_CREATURE_DWELLING_COUNT> oneCreatureDwellingNames;
std::array<std::string, FOUR_CREATURE_DWELLING_COUNT> fourCreatureDwellingNames;
std::array<std::string, EXTRA_INFO_TEXT_COUNT> extraInfoTexts;

// The second resource is fetched only if the first succeeded, so after a failure the four-creature
// names may be unfilled.
bool LoadCreatureGeneratorTexts() {
  return FetchLinesInto("crgen1.txt", oneCreatureDwellingNames.data(), ONE_CREATURE_DWELLING_COUNT) &&
         FetchLinesInto("crgen4.txt", fourCreatureDwellingNames.data(), FOUR_CREATURE_DWELLING_COUNT);
}

bool LoadExtraInfoTexts() { return FetchLinesInto("xtrainfo.txt", extraInfoTexts.data(), EXTRA_INFO_TEXT_COUNT); }
