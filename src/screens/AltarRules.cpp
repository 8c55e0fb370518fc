/*
 * Works out what the altar accepts and pays, and puts artifacts back on a hero. Experience for
 * artifacts and creatures starts from the trait tables and passes through one shared integer
 * scaling step, so both truncate and clamp alike. Returning an offer changes the hero it is given;
 * the check for a whole altar runs that same step on a copy, so the check and the real return
 * cannot disagree. No state is kept between calls.
 */
#include "screens/AltarRules.h"

#include <algorithm>
#include <cmath>

#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

// The learning factor in ten-thousandths. A factor of 1.05 is held as the nearest float
// (1.0499999...); taken as it stands, a treasure would give 1049 instead of 1050.
int64_t LearningTenThousandths(float learningFactor) {
  return std::llround(static_cast<double>(learningFactor) * 10000.0);
}

int32_t Scaled(int64_t amount, float learningFactor) {
  // Multiplying before dividing keeps the fraction until the end: 1000 * 10500 / 10000 = 1050.
  const int64_t scaled = amount * LearningTenThousandths(learningFactor) / 10000;
  return static_cast<int32_t>(std::clamp<int64_t>(scaled, 0, INT32_MAX));
}

}  // namespace

// The lowest long long has no positive counterpart, so n + 1 is negated and the 1 added back as
// unsigned.
std::string FormatWithThousands(long long n) {
  // The digits are grouped without the sign, so that a negative number never reads "-,100".
  const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ull : static_cast<unsigned long long>(n));
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 1234567, before the 2 and
    // the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

AltarScreens AltarScreensFor(const Hero& hero) {
  const int heroClass = std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1);
  const int townType = heroClassTraits[static_cast<size_t>(heroClass)].townType;
  AltarScreens screens;
  screens.artifacts = (townType >= 0 && townType <= 2) || townType == 6 || townType == 7;
  screens.creatures = townType >= 3 && townType <= 7;
  return screens;
}

int32_t ArtifactSacrificeExperience(int artifact, float learningFactor) {
  if (artifact < 0 || artifact >= NUM_ARTIFACTS) return 0;
  int64_t base = 0;
  switch (artifactTraits[static_cast<size_t>(artifact)].artifactClass) {
    case ARTIFACT_TREASURE: base = 1000; break;
    case ARTIFACT_MINOR: base = 1500; break;
    case ARTIFACT_MAJOR: base = 3000; break;
    case ARTIFACT_RELIC: base = 6000; break;
    default: break;
  }
  return Scaled(base, learningFactor);
}

int32_t CreatureSacrificeExperience(int creature, int count, float learningFactor) {
  if (creature < 0 || creature >= NUM_CREATURES || count <= 0) return 0;
  // The division truncates first: a value of 79 gives 1 * 5 = 5, not 9.
  const int64_t each = creatureTraits[static_cast<size_t>(creature)].aiValue / 40 * 5;
  return Scaled(each * count, learningFactor);
}

int32_t AltarCreatureMaximum(const Army& army, const std::array<int32_t, ARMY_SLOTS>& offered, int slot) {
  if (slot < 0 || slot >= ARMY_SLOTS) return 0;
  const size_t s = static_cast<size_t>(slot);
  if (army.types[s] == -1 || army.counts[s] <= 0) return 0;
  for (size_t j = 0; j < ARMY_SLOTS; ++j) {
    if (j == s) continue;
    const int32_t count = army.types[j] == -1 ? 0 : army.counts[j];
    // One creature left in another stack is enough to let this one go whole. With stacks of 10 and
    // 5, offering 4 of the 5 allows all 10, and offering all 5 allows 9.
    if (offered[j] < count) return army.counts[s];
  }
  return army.counts[s] - 1;
}

bool ReturnAltarOffer(Hero& hero, AltarOffer& offer) {
  if (offer.Empty()) return true;
  const bool fromWornSlot = offer.source >= 0 && offer.source < NUM_BODY_SLOTS;
  // The places are tried in order and the first success stops the search. When none takes it, the
  // offer stays as it was.
  const bool placed = (fromWornSlot && hero.EquipArtifact(offer.artifact, offer.source)) ||
                      hero.EquipArtifact(offer.artifact, -1) || hero.AddToBackpack(offer.artifact, -1);
  if (placed) offer = AltarOffer{};
  return placed;
}

bool AltarOffersReturn(const Hero& hero, const AltarOffers& offers, const AltarOffer& held) {
  // Each artifact placed on the copy takes up room for those after it, so the offers are tested
  // together, not one by one.
  Hero after = hero;
  for (AltarOffer offer : offers)
    if (!ReturnAltarOffer(after, offer)) return false;
  AltarOffer inHand = held;
  return ReturnAltarOffer(after, inHand);
}
