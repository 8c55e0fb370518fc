// The values the creature information window shows, worked out apart from the window so that
// the rules can be checked alone: a creature type's table values, an army stack's values with
// its hero's skills and specialty, and the formats of the value lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Army;
struct Hero;
struct Player;
struct Town;

// A value as the table gives it and as it stands now.
struct BaseAndCurrent {
  int base = 0;
  int current = 0;
};

struct CreatureInfoValues {
  int creature = -1;
  int count = 0;                 // 0: no count shown
  BaseAndCurrent attack, defence, shots, hitPoints, speed;
  int damageMin = 0, damageMax = 0;
  bool battle = false;           // the battle form: health left, spell icons, a singular name for one
  int hitPointsLeft = 0;         // the top creature's, battle form only
  bool showMoraleAndLuck = false;
  int morale = 0, luck = 0;      // unclamped; the icons clamp them
  std::string moraleText, luckText;
  std::array<int, 3> spells{-1, -1, -1};  // the spell icons, -1 empty
  std::array<int, 3> rounds{};            // rounds left of each
};

// The value clamped to [low, high].
int ClampToRange(int low, int value, int high);

// "%d" when base and current agree, else "%d(%d)".
std::string FormatBaseAndCurrent(int base, int current);
// "%d" when the two agree, else "%d - %d".
std::string FormatDamageRange(int minimum, int maximum);
// Both speeds clamped to 0..20 first.
std::string FormatSpeed(int base, int current);

// The damage range of a creature record's minimum and maximum with a hero: creature 119's
// grows with the hero's attack skill (clamped to 0..99) + 1; every other's is the record's.
std::pair<int, int> CreatureDamageRange(int creature, int minimum, int maximum, const Hero* hero);

// Whether the hero's creature specialty raises this creature: its subject, or the subject's
// upgraded form unless the subject is creature 119. Only a creature specialty counts.
bool CreatureSpecialtyApplies(const Hero& hero, int creature);
// The specialty's factor: (hero level / (creature level + 1), in whole numbers) x 0.05, in
// double precision.
double CreatureSpecialtyFactor(int heroLevel, int creatureLevel);

// The type form: the table's values, no morale, luck or count.
CreatureInfoValues TypeInfoValues(int creature);
// The army form of one slot with its hero (may be null) and town (may be null): the hero's
// attack and defence skills (clamped to 0..99), the specialty, the health bonus, the stack's
// morale and luck and their explanations.
CreatureInfoValues ArmyInfoValues(const Army& army, int slot, const Hero* hero, const Town* town);

// The three spell icons of the battle form: of the effects acting on a stack, in the order
// they took hold (spell id, rounds left), the last three.
void ShowLastThreeEffects(const std::vector<std::pair<int, int>>& effects, CreatureInfoValues& values);

// The upgrade a town offers for a creature: the upgraded form when one of the town's basic
// dwellings (buildings 30-36) houses the creature and the dwelling's upgrade is built or
// implied (an upgraded horde includes it); -1 otherwise (and without a town).
int FindUpgradeTarget(const Town* town, int creature);

// The answers of the creature window that change the army.
enum : int {
  CREATURE_INFO_UPGRADE = 300,
  CREATURE_INFO_DISMISS = 30723,
};

// Whether the player can pay the price (wood, mercury, ore, sulfur, crystal, gems, gold).
bool CanAfford(const Player& player, const std::array<int32_t, 7>& price);

// What a closed army-form window asked for, carried out: UPGRADE makes the slot's creatures
// `upgradeTarget` and takes the whole stack's upgrade price from `payer`, when the payer can
// still pay it; DISMISS empties the slot; any other result changes nothing. True when the army
// changed.
bool ApplyCreatureInfoResult(int result, Army& army, int slot, int upgradeTarget, Player* payer);
