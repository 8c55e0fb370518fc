// Pickups: objects that give the visiting hero or its owner something. Artifacts (free, sold,
// bound to a skill or guarded), resource piles, spell scrolls, chests, caches, driftwood,
// floating chests, castaways and wandering teachers vanish once taken; remains, carts and
// supply shelters stay empty for good; harvest gardens, gold mills and resource mills hand out
// what they hold until the weekly renewal of map objects (world/NewDay.cpp) refills them.
//
// A full backpack stops an artifact or a scroll before anything is asked; the other objects
// turn an artifact they cannot give into gold or their other reward. Object data that names
// no artifact, spell, resource or creature of the game makes the visit do nothing.
//
// Main thread only.
#pragma once

#include <cstdint>

struct Hero;
struct MapCell;

// The pickup visit of the cell's class (5, 12, 22, 29, 39, 55, 79, 81, 82, 86, 93, 101, 105,
// 109, 112).
void PickUpObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// Artifacts: the condition kind of object data bits 0-3, or the guard record of bit 31.
void VisitArtifact(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// Gives the artifact, takes the object off the map with the pickup effect, checks the level.
void TakeArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages);
// Kinds 1, 4 and 5: `gold` and `amount` of `resource` (-1 none) for the artifact, asked with
// advevent.txt line `question`.
void BuyArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, int gold, int resource, int amount,
                 int question, bool withMessages);
void VisitCreatureGuardedArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages);
void VisitMessageGuardedArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages);

// What a record's guards leave of a visit: no guards, beaten, or the visit stops (the
// question refused, the battle lost).
enum class GuardedVisit { Unguarded, Beaten, Stopped };
// The guards of the cell's guard record, asked about (the record's message; with
// `describeGuards` general text 421 when it has none) and fought.
GuardedVisit PassGuardRecord(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool describeGuards);

void VisitResource(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitSpellScroll(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitChest(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// Gold `gold` or the experience (gold - 500) x the learning factor, never below 0: a choice
// box with messages, the computer player's weighing without. Experience is given without the
// level-up, which the caller runs.
void OfferGoldOrExperience(Hero& hero, int gold, bool withMessages);
void VisitSupplyCache(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitDriftwood(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitRemains(Hero& hero, MapCell& cell, bool withMessages);
void VisitWanderingTeacher(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitFloatingChest(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitCastaway(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitCart(Hero& hero, MapCell& cell, bool withMessages);
void VisitSupplyShelter(Hero& hero, MapCell& cell, bool withMessages);
void VisitHarvestGarden(Hero& hero, MapCell& cell, bool withMessages);
void VisitGoldMill(Hero& hero, MapCell& cell, bool withMessages);
void VisitResourceMill(Hero& hero, MapCell& cell, bool withMessages);
