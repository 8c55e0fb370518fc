// The rules of the altar of sacrifice, apart from its window: which screens a hero's class
// opens, what an artifact or a number of creatures is worth in experience, how many creatures
// of a stack may be offered, and how an artifact laid on the altar goes back to the hero.
//
// While the altar is open, every artifact on it (and the one in the hand) is out of the hero's
// records. So that every way out of the altar can give them all back, a put-down on the hero
// is tested first with AltarOffersReturn: one that would leave any of them without a place is
// refused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "world/Army.h"
#include "world/Hero.h"

// A whole number with a comma between each group of three digits counted from the right:
// "999", "1,000", "1,234,567", "-1,100".
std::string FormatWithThousands(long long n);

constexpr int ALTAR_OFFER_SLOTS = 22;
constexpr int ALTAR_FROM_BACKPACK = 18;  // the source of an artifact taken from the backpack

// An artifact off the hero: on the altar or in the hand.
struct AltarOffer {
  Artifact artifact;          // id -1: empty
  int32_t source = -1;        // 0-17 the worn slot it came from, 18 the backpack
  int32_t experience = 0;     // what it gives when sacrificed

  bool Empty() const { return artifact.id < 0; }
};
using AltarOffers = std::array<AltarOffer, ALTAR_OFFER_SLOTS>;

// What the hero's class may offer: artifacts (town types 0-2), creatures (3-5) or both (6-7).
struct AltarScreens {
  bool artifacts = false;
  bool creatures = false;
};
AltarScreens AltarScreensFor(const Hero& hero);

// The experience of an artifact: 1000, 1500, 3000 or 6000 by its class (treasure, minor, major,
// relic; nothing for any other), times the learning factor, truncated.
int32_t ArtifactSacrificeExperience(int artifact, float learningFactor);
// The experience of `count` creatures of a type: trunc(value / 40) x 5 each, times the learning
// factor, the whole truncated; nothing for a creature worth less than 40.
int32_t CreatureSacrificeExperience(int creature, int count, float learningFactor);

// The most creatures of army slot `slot` that may lie on the altar beside the counts already
// offered: the whole stack, or all but one when every other stack lies on the altar whole
// (the hero never gives his last creature); 0 for an empty slot.
int32_t AltarCreatureMaximum(const Army& army, const std::array<int32_t, ARMY_SLOTS>& offered, int slot);

// Gives an artifact off the altar back: into the worn slot it came from, else any free worn
// slot that fits it, else the end of the backpack. Empties the offer when it found a place.
bool ReturnAltarOffer(Hero& hero, AltarOffer& offer);
// True when every offer and then the artifact in the hand would find a place on the hero,
// given back in that order.
bool AltarOffersReturn(const Hero& hero, const AltarOffers& offers, const AltarOffer& held);
