// Town: the record of one town on the map, kept by the game in map order (the id is the index).
// The in-memory layout is a wire format (the siege's battle message carries the whole 352
// bytes): WriteWire/ReadWire keep every offset, padding written as zero. A saved game writes
// the record field by field in another order (Write/Read, 393 bytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "world/Army.h"

class BinaryReader;
class BinaryWriter;
struct Hero;
struct HordeInfo;
struct MapTownDefinition;
struct TownEvent;

constexpr size_t TOWN_WIRE_SIZE = 352;
constexpr size_t TOWN_SAVED_SIZE = 393;
constexpr int TOWN_NAME_SIZE = 13;
constexpr int TOWN_CREATURE_SLOTS = 14;
constexpr int32_t MAX_EXTRA_GROWTH = 32767;  // extra weekly growth of a slot, at most
constexpr int MAX_TOWNS = 255;

struct Town {
  uint8_t townId = 0;                         // 0: index in the game's vector
  int8_t townOwner = -1;                      // 1: player 0-7, -1 unowned
  uint8_t builtToday = 0;                     // 2: nonzero when nothing more may be bought today
  uint8_t savedByte = 0;                      // 3: saved, unused
  int8_t townType = 0;                        // 4: 0-7
  uint8_t townX = 0;                          // 5: entrance cell
  uint8_t townY = 0;                          // 6
  uint8_t townLevel = 0;                      // 7
  uint8_t boatX = 255;                        // 8: shipyard boat cell, 255 none
  uint8_t boatY = 255;                        // 9
  int8_t garrisonHero = -1;                   // 10: hero id, -1 none
  int8_t visitingHero = -1;                   // 11: hero id, -1 none
  uint8_t guildLevel = 0;                     // 12: mage guild levels built, 0-5
  std::array<int16_t, TOWN_CREATURE_SLOTS> available{};  // 14: recruits per slot (7 levels, then upgrades)
  uint8_t ownerChangeMark = 0;                // 42
  uint8_t weeklyBonusReady = 1;               // 43
  int32_t weeklyResourceAmount = 0;           // 44: 0-4
  int32_t weeklyResourceKind = -1;            // 48: resource, -1 none
  int32_t featuredCreature = -1;              // 52: -1 none
  int16_t featuredGrowth = 0;                 // 56
  std::array<std::array<int32_t, 6>, 5> guildSpells;  // 60: per guild level, -1 empty
  std::array<uint8_t, 5> guildSpellCount{};   // 180
  char townName[TOWN_NAME_SIZE] = {};         // 185: at most 12 characters
  std::array<uint32_t, 3> bannedSpells{};     // 200: bits 0-69
  Army garrison;                              // 212
  std::array<int32_t, TOWN_CREATURE_SLOTS> extraGrowth{};  // 268
  uint64_t built = 0;                         // 328: each chain by its highest member
  uint64_t builtOrImplied = 0;                // 336: built plus what it includes
  uint64_t allowed = 0;                       // 344: may ever be built here
  // The computer players' count of enemy heroes that could take the town next turn, for the
  // player whose turn runs. Neither saved nor sent: each computer turn counts it again.
  uint8_t aiThreatCount = 0;

  Town();
  // The reset of a town record: only the hall (10) built.
  void Init();

  // --- Record (Town.cpp) ---
  // The set-up at game start from the map's definition; townId and the position are set.
  void InitFromMap(const MapTownDefinition& definition);
  // Bit `building` of `built`, or of `builtOrImplied` when whichMask is set.
  bool TestBuildingBit(int building, bool whichMask) const;
  bool HasBoatSpot() const { return boatX != 255; }
  // The garrison hero's army when there is one, else the town's own garrison.
  Army& GetGarrisonArmy();
  bool HasDefenders();
  int GetPortraitFrame(bool large) const;
  int GetNativeTerrain() const;
  const char* GetTypeName() const;
  // Takes the town out of its owner's list; the town is then unowned.
  void RemoveFromOwner();
  // Chooses the weekly featured creature among the owner's dwellings.
  void PickOwnedDwellingCreature();

  // --- Heroes and the mage guild (Town_Heroes.cpp) ---
  void MoveGarrisonHeroOut();
  void SwapHeroes();
  bool GiveHeroHere(int heroId, int player, bool clearFlags);
  // Hires a tavern hero for the player in this town and teaches it the guild's spells.
  bool HireHero(int heroId, int player);
  // Chooses the guild's spells for all five levels (once, at set-up) and counts them.
  void BuildMageGuild();
  // The spells of each built guild level a hero may see (trailing empty slots not counted).
  void CountGuildSpells();
  // Teaches the guild's spells to `hero`, or to the visiting and garrison heroes when null.
  void TeachSpells(Hero* hero);
  void GrantVisitBonuses(Hero& hero);

  // --- Buildings and growth (Town_Buildings.cpp) ---
  bool IsAllowed(int building) const;
  // Both answer the building that now stands for the one asked for: itself, or the upgraded
  // horde that a horde and its upgraded dwelling become together; -1 for no building id.
  int SetBuilt(int building);
  int Build(int building, bool markToday, bool bonus);
  void EnforceSingleCapitol();
  void UpdateBoatBuilding();
  bool CanBuild(int building) const;
  bool CanEverBuild(int building) const;
  uint64_t GetBuildableMask() const;
  // Pays and builds; false for an unowned town, a building it cannot build today, or too few
  // resources (nothing is paid then).
  bool BuyBuilding(int building);
  // Each of the current player's 7 resources covers the building's cost in it.
  bool CanAffordBuilding(int building) const;
  const std::array<int32_t, 7>& GetBuildingCost(int building) const;
  // The resources with a cost above 0 and their amounts, in resource order; the count.
  int ListBuildingCostItems(int building, int* resources, int* amounts) const;
  const HordeInfo* GetHordeInfo(int building) const;
  void CountBuiltBuildings(int& count, int& second) const;
  int GetFortGrowthBonus(int creature) const;
  int GetHordeBuilding(int slot) const;
  int GetHordeGrowth(int slot) const;
  int GetArtifactGrowthBonus(int slot) const;
  int GetWeeklyGrowth(int slot) const;
  void ApplyWeeklyGrowth(int creatureA, int creatureB, int bonus);
  // Halls 500-4000, silo gold when asked, + 5000 with the grail structure.
  int GetGoldIncome(bool withSilo) const;
  // The 7 daily resources of the town type's silo.
  const std::array<int32_t, 7>& GetSiloProduction() const;
  // The slot of `creature` in the type's creature table (and, for a basic slot, its upgraded
  // slot too) gets `amount` more weekly growth.
  void AddExtraGrowth(int creature, int amount);
  // `mask` plus every building that its buildings include.
  uint64_t WithIncluded(uint64_t mask) const;
  void SetUpBuildings(const MapTownDefinition& definition);
  bool FindBoatCell(int x, int y);
  void ApplyEvent(const TownEvent& event);
  bool OwnerHasCapitol() const;

  void Write(BinaryWriter& w) const;      // saved form, 393 bytes
  bool Read(BinaryReader& r);            // false (unchanged) on a short read or bad values
  void WriteWire(BinaryWriter& w) const;  // 352 bytes
  bool ReadWire(BinaryReader& r);
};
