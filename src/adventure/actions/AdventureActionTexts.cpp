#include "adventure/actions/AdventureActionTexts.h"

#include "world/tables/TableRows.h"

SeerHutTexts seerHutTexts;
std::array<std::string, ADVENTURE_EVENT_TEXT_COUNT> adventureEventTexts;
std::array<std::string, ARTIFACT_EVENT_TEXT_COUNT> artifactEventTexts;
std::array<std::string, RANDOM_SIGN_TEXT_COUNT> randomSignTexts;

namespace {

// "seerhut.txt": seven blocks of five lines whose lines 1-3 are the variants, from line 1;
// the seer names from line 36.
constexpr size_t SEER_BLOCK_LINES = 5;
constexpr size_t SEER_NAMES_FIRST_LINE = 36;

}  // namespace

bool LoadSeerHutTexts() {
  auto lines = FetchLines("seerhut.txt");
  if (!lines || lines->size() < SEER_NAMES_FIRST_LINE + SEER_NAME_COUNT) return false;
  auto block = [&](size_t index, std::array<std::string, SEER_TEXT_VARIANTS>& out) {
    for (size_t v = 0; v < SEER_TEXT_VARIANTS; ++v) out[v] = (*lines)[1 + SEER_BLOCK_LINES * index + v];
  };
  SeerHutTexts texts;
  block(0, texts.done);
  block(1, texts.rewardOffer);
  block(2, texts.returnedWithout);
  block(3, texts.afterAccepting);
  block(4, texts.question);
  block(5, texts.stillLacking);
  block(6, texts.declined);
  for (size_t i = 0; i < SEER_NAME_COUNT; ++i) texts.names[i] = (*lines)[SEER_NAMES_FIRST_LINE + i];
  seerHutTexts = std::move(texts);
  return true;
}

bool LoadAdventureEventTexts() {
  return FetchLinesInto("advevent.txt", adventureEventTexts.data(), ADVENTURE_EVENT_TEXT_COUNT);
}

bool LoadArtifactEventTexts() {
  return FetchLinesInto("artevent.txt", artifactEventTexts.data(), ARTIFACT_EVENT_TEXT_COUNT);
}

bool LoadRandomSignTexts() { return FetchLinesInto("randsign.txt", randomSignTexts.data(), RANDOM_SIGN_TEXT_COUNT); }
