/*
 * Finds the backdrop picture for a creature id through its town type.
 */
#include "screens/CreatureBackground.h"

#include "world/tables/CreatureTraits.h"

const char* const CreatureBackgroundPictures[CREATURE_BACKGROUND_COUNT] = {
    "CrBkgNeu.pcx", "CrBkgCas.pcx", "CrBkgRam.pcx", "CrBkgTow.pcx", "CrBkgInf.pcx",
    "CrBkgNec.pcx", "CrBkgDun.pcx", "CrBkgStr.pcx", "CrBkgFor.pcx"};

const char* CreatureBackgroundPicture(int creature) {
  if (creature < 0 || creature >= NUM_CREATURES) return CreatureBackgroundPictures[0];
  const int town = creatureTraits[creature].town;
  // Town 7 takes entry 8, the last; a negative town or 8 and above takes entry 0.
  return CreatureBackgroundPictures[town >= 0 && town < CREATURE_BACKGROUND_COUNT - 1 ? town + 1 : 0];
}
