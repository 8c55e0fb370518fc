/*
 * Settles joins directly through the hero's army, passing its answer back to the caller, while the
 * garrison and recruitment calls change nothing.
 */
#include "adventure/actions/DialogStandIns.h"

#include "world/Army.h"
#include "world/Hero.h"
#include "world/MapRecords.h"

bool OfferCreaturesToHero(Hero& hero, int type, int count) { return hero.army.AddCreatures(type, count, -1); }

bool OfferArmyToHero(Hero& hero, Army& army) { return hero.army.MergeFrom(army); }

void OpenMapGarrison(Hero&, Garrison&) {}

void RunDwellingRecruitment(Army&, const std::array<int32_t, 4>&, std::array<int16_t, 4>&, bool) {}
