#include "adventure/actions/AdventureActionTexts.h"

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
