#include "world/SeerHut.h"

#include <memory>

#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"

namespace {

std::unique_ptr<RandomBag> seerNames;

}  // namespace

void SeerHut::ResetSeerNames() { seerNames = std::make_unique<RandomBag>(0, SEER_NAME_COUNT - 1); }

void SeerHut::AssignSeerName(SeerHut& hut) {
  if (!seerNames || seerNames->Remaining() == 0) ResetSeerNames();
  hut.seerName = static_cast<uint8_t>(seerNames->Draw());
}

void SeerHut::Write(BinaryWriter& w) const {
  w.I32(wantedArtifact);
  w.I32(rewardKind);
  w.I32(rewardValue1);
  w.I32(rewardValue2);
  for (uint8_t b : {done, spare, visitedBy, questGivenTo, textVariant, seerName}) w.U8(b);
}

bool SeerHut::Read(BinaryReader& r) {
  SeerHut h;
  h.wantedArtifact = r.I32();
  h.rewardKind = r.I32();
  h.rewardValue1 = r.I32();
  h.rewardValue2 = r.I32();
  for (uint8_t* b : {&h.done, &h.spare, &h.visitedBy, &h.questGivenTo, &h.textVariant, &h.seerName}) *b = r.U8();
  if (r.Ok() && h.seerName >= SEER_NAME_COUNT) r.Fail("seer name out of range");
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
  if (!r.Ok()) return -1;
  huts = std::move(list);
  return 0;
}
