// LearningSites: objects that stay on the map and improve the visiting hero: primary skills
// (free once per hero, or chosen for a price), morale, luck and movement until the hero's next
// battle, spell points, experience, a level, secondary skills and spells. Each tests whether
// this hero (or this hero since its last battle) has had the benefit already, tells a visit
// that finds it used up, gives the benefit with its text and pictured components, and marks
// the object's kind as visited by the player's team.
//
// The per-hero marks are the hero's object masks (one bit per object of ten classes, kept for
// the game) and bits of the hero's flags word, which the next battle clears with the temporary
// morale and luck (Hero::ClearBattleBonuses). The weekly renewal refills the mana springs,
// draws the chance wells anew and takes the stables' movement bonus back.
//
// Main thread only.
#pragma once

#include <cstdint>

struct Hero;
struct MapCell;

// The hero flags the sites set.
enum SiteFlag : uint32_t {
  SITE_MANA_WELL = 0x1,
  SITE_STABLE = 0x2,
  SITE_MORALE_BEACON = 0x4,
  SITE_LUCK_POOL = 0x8,
  SITE_WEEKDAY_LUCK = 0x10,
  SITE_CHANCE_WELL_BAD = 0x20,
  SITE_DRINKING_POOL = 0x40,
  SITE_REST_SPRING = 0x80,
  SITE_TEMPLE = 0x100,
  SITE_LUCK_GLADE = 0x2000,
  SITE_VIGOUR_SPRING = 0x4000,
  SITE_LUCK_ROCK = 0x8000,
  SITE_WAR_BANNER = 0x10000,
  SITE_BLOOD_ROCK = 0x100000,
  SITE_WEEKDAY_MORALE = 0x2000000,
  SITE_TEMPLE_HOLY_DAY = 0x4000000,
  SITE_CHANCE_WELL_1 = 0x8000000,
  SITE_CHANCE_WELL_2 = 0x10000000,
  SITE_CHANCE_WELL_3 = 0x20000000,
};

// The visit of a learning or bonus site of the cell's class (4, 11, 14, 23, 28, 30, 31, 32,
// 38, 41, 47, 48, 49, 51, 52, 56, 61, 64, 88-90, 92, 94, 96, 100, 102, 107, 110, 113).
void VisitLearningSiteObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);

// The members with a rule of their own.
void VisitTrainingGround(Hero& hero, MapCell& cell, bool withMessages);
void VisitTutor(Hero& hero, MapCell& cell, uint32_t point, bool withMessages);  // magic (47) and war (107)
void VisitSageHall(Hero& hero, MapCell& cell, bool withMessages);
void VisitChanceWell(Hero& hero, MapCell& cell, bool withMessages);
void VisitTemple(Hero& hero, bool withMessages);
void VisitWeekdayShrine(Hero& hero, bool withMessages);
void VisitManaSpring(Hero& hero, MapCell& cell, bool withMessages);
void VisitManaWell(Hero& hero, MapCell& cell, bool withMessages);
void VisitExperienceStone(Hero& hero, MapCell& cell, bool withMessages);
void VisitLevelShrine(Hero& hero, MapCell& cell, bool withMessages);
void VisitBloodRock(Hero& hero, bool withMessages);
void VisitStable(Hero& hero, bool withMessages);
void VisitSpellShrine(Hero& hero, MapCell& cell, bool withMessages);
void VisitSkillHut(Hero& hero, MapCell& cell, bool withMessages);
