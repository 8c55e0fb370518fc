/*
 * Keeps the seer huts' quest records and the texts spoken at them. A shared bag of name numbers
 * gives each hut its name number, and the records then travel to and from a saved game. Loading
 * the texts fills a separate global set, whose arrays are indexed by the text variant and name
 * number that a hut stores.
 */
#include "world/SeerHut.h"

#include <memory>

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/TableRows.h"

namespace {

std::unique_ptr<RandomBag> seerNames;

}  // namespace

void SeerHut::ResetSeerNames() { seerNames = std::make_unique<RandomBag>(0, SEER_NAME_COUNT - 1); }

void SeerHut::AssignSeerName(SeerHut& hut) {
  // A missing or used-up bag is replaced here, so no reset is needed beforehand and a 49th hut
  // starts a second round of the 48 names.
  if (!seerNames || seerNames->Remaining() == 0) ResetSeerNames();
  hut.seerName = static_cast<uint8_t>(seerNames->Draw());
}

void SeerHut::Write(BinaryWriter& w) const {
  w.I32(wantedArtifact);
  w.I32(rewardKind);
  w.I32(rewardValue1);
  w.I32(rewardValue2);
  for (uint8_t b : {done, completedBy, visitedBy, questGivenTo, textVariant, seerName}) w.U8(b);
}

void CheckSeerTextVariant(BinaryReader& r, int variant) {
  if (r.Ok() && (variant < 0 || variant >= SEER_TEXT_VARIANTS))
    r.Fail("seer text variant " + std::to_string(variant) + " is outside 0.." + std::to_string(SEER_TEXT_VARIANTS - 1));
}

// Fills a copy, so a failed read leaves this hut as it was. The field order must match Write: four
// 32-bit values, then six bytes.
bool SeerHut::Read(BinaryReader& r) {
  SeerHut h;
  h.wantedArtifact = r.I32();
  h.rewardKind = r.I32();
  h.rewardValue1 = r.I32();
  h.rewardValue2 = r.I32();
  for (uint8_t* b : {&h.done, &h.completedBy, &h.visitedBy, &h.questGivenTo, &h.textVariant, &h.seerName}) *b = r.U8();
  if (r.Ok() && h.seerName >= SEER_NAME_COUNT) r.Fail("seer name out of range");
  CheckSeerTextVariant(r, h.textVariant);
  if (r.Ok() && h.rewardKind != -1 && (h.rewardKind < 1 || h.rewardKind > SEER_REWARD_KINDS))
    r.Fail("seer reward kind out of range");
  if (r.Ok() && (h.wantedArtifact < -1 || h.wantedArtifact >= NUM_ARTIFACTS)) r.Fail("seer's artifact out of range");
  if (!r.Ok()) return false;
  *this = h;
  return true;
}

int WriteSeerHuts(BinaryWriter& w, const std::vector<SeerHut>& huts) {
  w.U16(static_cast<uint16_t>(huts.size()));
  for (const SeerHut& h : huts) h.Write(w);
  return 0;
}

int ReadSeerHuts(BinaryReader& r, std::vector<SeerHut>& huts) {
  uint32_t n = r.U16();
  std::vector<SeerHut> list(n);
  for (SeerHut& h : list)
    if (!h.Read(r)) return -1;
  // With a count of 0 the loop reads nothing, so a failed read of the count itself is caught here.
  if (!r.Ok()) return -1;
  huts = std::move(list);
  return 0;
}

SeerHutTexts seerHutTexts;

namespace {

// "seerhut.txt": seven blocks of five lines whose lines 1-3 are the variants, from line 1;
// the seer names from line 36.
constexpr size_t SEER_BLOCK_LINES = 5;
constexpr size_t SEER_NAMES_FIRST_LINE = 36;
constexpr size_t SEER_CANNOT_PAY_LINE = SEER_NAMES_FIRST_LINE + SEER_NAME_COUNT;

}  // namespace

bool LoadSeerHutTexts() {
  auto lines = FetchLines("seerhut.txt");
  // The highest index read is 36 + 48 = 84, so at least 85 lines are needed.
  if (!lines || lines->size() <= SEER_CANNOT_PAY_LINE) return false;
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
  texts.cannotPay = (*lines)[SEER_CANNOT_PAY_LINE];
  seerHutTexts = std::move(texts);
  return true;
}
