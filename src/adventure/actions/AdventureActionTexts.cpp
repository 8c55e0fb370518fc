/*
 * Holds three start-up text tables, each filled from its own resource by a loader and read through
 * range-checked lookups; until the loaders have run, the lookups give empty strings.
 */
#include "adventure/actions/AdventureActionTexts.h"

#include <cctype>

#include "engine/res/StartupTexts.h"
#include "world/Player.h"
#include "world/tables/TableRows.h"

std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> adventureEventTexts;
std::array<std::string, ARTIFACT_EVENT_TEXT_COUNT> artifactEventTexts;
std::array<std::string, RANDOM_SIGN_TEXT_COUNT> randomSignTexts;

bool LoadAdventureEventTexts() {
  return FetchLinesInto("advevent.txt", adventureEventTexts.data(), ADVENTURE_EVENT_TEXT_COUNT);
}

bool LoadArtifactEventTexts() {
  return FetchLinesInto("artevent.txt", artifactEventTexts.data(), ARTIFACT_EVENT_TEXT_COUNT);
}

bool LoadRandomSignTexts() { return FetchLinesInto("randsign.txt", randomSignTexts.data(), RANDOM_SIGN_TEXT_COUNT); }

const std::string& AdventureEventText(int line) {
  // The function returns a reference, so the empty fallback must outlive the call, which a static
  // does.
  static const std::string none;
  return line >= 0 && line < ADVENTURE_EVENT_TEXT_COUNT ? adventureEventTexts[static_cast<size_t>(line)] : none;
}

const std::string& ArtifactEventText(int artifact) {
  static const std::string none;
  return artifact >= 0 && artifact < ARTIFACT_EVENT_TEXT_COUNT ? artifactEventTexts[static_cast<size_t>(artifact)]
                                                               : none;
}

std::string ResourceNameInText(int resource) {
  // An entry without a name also gives an empty string, as building a string from a null pointer
  // is undefined.
  if (resource < 0 || resource >= NUM_RESOURCES || !resourceNames[resource]) return "";
  std::string name = resourceNames[resource];
  // The cast matters because tolower is undefined for negative values other than EOF. "Wood"
  // becomes "wood".
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}
