// The screens that a visit opens on a human's turn and that come with the recruitment and
// exchange dialogs: until those are built, each does the least its callers need so that the
// visit goes on. Each keeps the name and arguments of the real screen.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct Army;
struct Garrison;
struct Hero;

// The creature exchange dialog, offered when `count` creatures of `type` join a hero whose
// army has no free slot: for now they join only where the army has room for them (true).
bool OfferCreaturesToHero(Hero& hero, int type, int count);
// The same for a whole army joining a hero: the stacks move over when all of them fit (true).
bool OfferArmyToHero(Hero& hero, Army& army);
// The garrison's exchange screen between a hero and a garrison of his side: for now nothing
// moves.
void OpenMapGarrison(Hero& hero, Garrison& garrison);
// The recruitment screen (RecruitManager) of a dwelling: up to four creature types (-1 none) with their
// available counts, recruited into `army`; `foreignDwelling` for another player's dwelling.
// For now nothing is recruited.
void RunDwellingRecruitment(Army& army, const std::array<int32_t, 4>& types, std::array<int16_t, 4>& available,
                            bool foreignDwelling);
