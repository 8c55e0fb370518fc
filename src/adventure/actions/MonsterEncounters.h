// MonsterEncounters: a hero meets a wandering monster, by visiting its cell or by stepping
// into the cells it guards. From the hero's strength, the share of the monster's kin in the
// hero's army and the hero's Diplomacy the monster fights, offers to join for free or for
// gold, or runs away. Also here the guard battle that every guarded object fights: a creature
// count split into one to seven stacks, seeded from the object's cell so that the same object
// always gives the same battle.
//
// A monster cell's data: bits 0-11 the count, 12-16 the disposition threshold (signed),
// 17 never flees, 18 does not grow, 19-30 the index of its record (monsterMessages) when bit
// 31 is set. The cell's subtype is the creature.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "world/Army.h"

struct Hero;
struct MapCell;

// What the monster does when a hero meets it: fight, offer to join for free or for gold, or
// make no offer (it then runs away unless it never flees or the threshold was met exactly).
enum class MonsterOffer { Fight, FreeJoin, PaidJoin, None };
struct MonsterDecision {
  MonsterOffer offer = MonsterOffer::Fight;
  bool exact = false;  // the threshold equals the hero's standing: a refused offer means a fight
};
// The decision for kin share `share` (0-2), threat level `threat`, Diplomacy `diplomacy` and
// the monster's threshold.
MonsterDecision DecideMonsterEncounter(int share, int threat, int diplomacy, int threshold);

// The monster cell's fields.
int MonsterCount(const MapCell& cell);
int MonsterThreshold(const MapCell& cell);
bool MonsterNeverFlees(const MapCell& cell);
// The monster's record (its message, resources and artifact), or -1.
int MonsterRecordIndex(const MapCell& cell);

// The encounter of `hero` with the monster on `cell` at the packed `point`.
void EncounterMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// A step that ends in a monster's guarded cells: the attacked monster is drawn as such while
// the encounter runs. Returns -1.
int EncounterGuardingMonster(MapCell& cell, Hero& hero, uint32_t point, bool withMessages);
// The outcomes of an encounter. The join offers return true when the creatures joined.
void FightMonster(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
bool OfferFreeJoin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool exact);
bool OfferPaidJoin(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool exact);
void OfferMonsterFlight(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);
// The artifact and resources of a monster's record, given to the hero (a full backpack loses
// the artifact). A monster without a record gives nothing.
void GiveMonsterReward(Hero& hero, const MapCell& cell, bool withMessages);

// `count` creatures of `type` join the hero: where the army has no room, the exchange dialog
// (with messages) or the computer player decides which stay.
void JoinCreaturesToHero(Hero& hero, int type, int count, bool withMessages);

// The guard army of main creature `main` (count `mainCount`) with optional second and third
// creatures (-1 absent) of `secondStacks` and `thirdStacks` stacks, against an army worth
// `heroValue`, as the battle at the packed `point` sees it. Seeds the shared generator from
// the point and draws from it. A main count of 0 or less gives an empty army.
Army BuildGuardArmy(int heroValue, int main, int mainCount, uint32_t point, int second = -1, int secondCount = 0,
                    int secondStacks = 0, int third = -1, int thirdCount = 0, int thirdStacks = 0);
// The seed of the guard battle at a packed point.
int GuardBattleSeed(uint32_t point);
// Builds the guard army and fights it: the battle's result (0 the hero won; a guard of no
// creatures is no battle and counts as won). `mainCount` becomes the survivors of the main
// creature, its upgraded stack counted with them.
int FightGuards(Hero& hero, int main, int& mainCount, MapCell& cell, uint32_t point, int second = -1,
                int secondCount = 0, int secondStacks = 0, int third = -1, int thirdCount = 0, int thirdStacks = 0);
