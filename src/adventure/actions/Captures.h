// Captures: the visits that change who owns something on the map: a town (entered, taken
// undefended, or besieged), a mine, a lighthouse, a creature dwelling (with its free joins and
// recruitment), a garrison, and a hero freed from captivity. Each may first need a battle
// against the object's defenders. Objects of the current player's team are not captured
// again: his towns open their screen, his dwellings and garrisons serve him.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct Dwelling;
struct Hero;
struct MapCell;
class RecruitManager;

// The capture visit of the cell's class: 17 and 20 dwellings, 33 garrison, 42 lighthouse, 53
// mine, 62 captive hero, 98 town, and 34 (an enemy hero met in its town).
void CaptureObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The current player's selected hero at the town at the packed point.
void VisitTown(MapCell& cell, uint32_t point, bool withMessages);
void VisitMine(MapCell& cell, Hero& hero, uint32_t point, bool withMessages);
void VisitLighthouse(MapCell& cell, uint32_t point, bool withMessages);
void VisitDwelling(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// The free joins of the dwelling's first-level creatures, then its recruitment screen.
void RecruitAtDwelling(Hero& hero, MapCell& cell, uint32_t point);
// The dwelling's recruitment screen for the hero's army (the caller runs and deletes it), or
// null when the dwelling offers no creature. Another player's dwelling lets the visitor look but
// not buy.
RecruitManager* NewDwellingRecruitment(Hero& hero, Dwelling& dwelling);
void VisitGarrison(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
void VisitCaptiveHero(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The first-level creatures of a dwelling join the hero for free; `message` collects what the
// player is told (with `tellJoins` also the joins themselves). True when the dwelling offers
// creatures of a higher level, which only its recruitment screen sells.
bool JoinFirstLevelCreatures(Hero& hero, Dwelling& dwelling, bool tellJoins, std::string& message);
