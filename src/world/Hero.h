// Hero: one of the 128 heroes of a game, held by the game in an array indexed by hero id
// (owned, waiting in a tavern or free). The in-memory layout is a wire format: battle and
// meeting messages carry its first 1120 bytes, so WriteWire/ReadWire keep every offset. In a
// saved game the record is written field by field in a different order (Write/Read).
//
// MapPlacement is the head of a Hero and of a Boat: where it stands and the cell's own
// object fields kept while it stands there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/Army.h"

class BinaryReader;
class BinaryWriter;
class Game;
struct Boat;
struct Player;
struct Town;

constexpr int MAX_HERO_SKILLS = 8;
constexpr int BACKPACK_SIZE = 64;
constexpr int HERO_NAME_SIZE = 13;
// The most spell points a hero may be given; one already above keeps what he has.
constexpr int HERO_MAX_SPELL_POINTS = 999;
constexpr size_t HERO_WIRE_SIZE = 1122;
constexpr size_t HERO_MESSAGE_SIZE = 1120;
constexpr size_t HERO_SAVED_SIZE = 1065;
constexpr size_t MAP_PLACEMENT_SAVED_SIZE = 20;

struct MapPlacement {
  int16_t x = -1;              // map column
  int16_t y = -1;              // map row
  int16_t level = -1;          // map level
  uint8_t placed = 0;          // 1 while class and index are written into the cell
  uint32_t cellPosition = 0;   // packed MapPoint of the cell it is placed on
  int32_t savedClass = 0;      // object class the cell held before
  uint8_t savedEntrance = 0;   // the cell's entrance flag before, 0 or 1
  int32_t savedData = 0;       // the cell's data word before (a town index on a town entrance)

  void Reset() { *this = MapPlacement{}; }
  // Takes the position of a packed MapPoint (the cell is not touched).
  void MoveTo(uint32_t point);
  // Saved form, 20 bytes: x, y, level (2 each), placed, cellPosition, savedClass,
  // savedEntrance, savedData.
  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);
  bool operator==(const MapPlacement&) const = default;
};

// The price of a hero in a tavern, in gold.
constexpr int32_t heroHireCost = 2500;

struct Artifact {
  int32_t id = -1;     // artifact id, -1 empty
  int32_t spell = -1;  // the scroll's spell for artifact 1, else -1

  // The hero screen's name ("empty slot", "spell book" or the formatted artifact name) and the
  // description (a scroll's "[...]" part replaced by its spell's name).
  std::string FormatName() const;
  std::string GetDescription() const;
  bool operator==(const Artifact&) const = default;
};

// heroFlags bits with a meaning outside the morale and luck sources.
enum HeroFlag : uint32_t {
  HERO_STABLES = 0x2,
  HERO_IN_TAVERN = 0x20000,
  HERO_ABOARD = 0x40000,
  HERO_LUCK_FORCED = 0x400000,
  HERO_MORALE_FORCED = 0x800000,
  HERO_UNLIMITED_MOVEMENT = 0x1000000,
};

// The per-hero object masks (visitMarks) by object class: experience stone, defense shrine,
// knowledge shrine, attack shrine, power shrine, level shrine, sage hall, training ground,
// magic tutor, war tutor; -1 for a class without one.
int HeroObjectMaskIndex(int objectClass);

struct Hero {
  MapPlacement placement;                 // offsets 0-23
  int16_t spellPoints = 0;                // 24
  int32_t id = -1;                        // 26: hero id 0-127, -1 empty record
  int8_t owner = -1;                      // 30: player 0-7, -1 none
  char name[HERO_NAME_SIZE] = {};         // 31: at most 12 characters
  int32_t heroClass = 0;                  // 44: class 0-15
  uint8_t portrait = 0;                   // 48
  int32_t destX = -1;                     // 49: destination column, -1 none
  int32_t destY = -1;                     // 53
  int16_t destLevel = 0;                  // 57
  int16_t lastSchoolOfferLevel = 0;       // 59
  uint16_t routeShortfall = 0;            // 61: computer players
  uint8_t routeMark = 0;                  // 63: computer players; not saved
  uint8_t patrolX = 255;                  // 64: 255 none
  uint8_t patrolY = 255;                  // 65
  int8_t patrolRadius = -1;               // 66: below 0 none
  uint8_t direction = 2;                  // 67: facing 0-7
  uint8_t battleOptions = 0;              // 68: bit 0 grouped formation, bit 1 tactics wanted
  int32_t maxMovement = 0;                // 69
  int32_t movementLeft = 0;               // 73
  int32_t experience = 0;                 // 77
  int16_t heroLevel = 1;                  // 81
  std::array<int32_t, 14> visitMarks{};   // 83: once-per-hero visit sets
  uint8_t levelUpSeed = 0;                // 139
  uint8_t lastWisdomOfferLevel = 0;       // 140
  Army army;                              // 141
  std::array<uint8_t, 28> skillLevel{};   // 197: level 0-3 per secondary skill
  std::array<uint8_t, 28> skillSlot{};    // 225: display position 1-8, 0 not learned
  int32_t skillCount = 0;                 // 253: 0-8
  uint32_t heroFlags = 0;                 // 257: HeroFlag and visit bits
  float aiExperienceWeight = 0.0f;        // 261: computer players' worth of a point of experience; not saved
  uint8_t teleportCasts = 0;              // 265: casts of adventure spell 8 today
  int32_t spell4Level = -1;               // 266
  int32_t flyLevel = -1;                  // 270
  int32_t waterWalkLevel = -1;            // 274
  int32_t visionsLevel = -1;              // 278
  int8_t tempMorale = 0;                  // 282
  int8_t tempLuck = 0;                    // 283
  uint8_t asleep = 0;                     // 284
  int32_t aiThreatValue = 0;              // 285: computer players; not saved
  uint64_t townVisitMarks = 0;            // 289: bit t for town t (saved: t < 48)
  std::array<Artifact, 18> worn;          // 297: body slots; 16 catapult, 17 spell book
  std::array<Artifact, BACKPACK_SIZE> backpack;  // 441
  uint8_t backpackCount = 0;              // 953
  std::array<uint8_t, 70> learned{};      // 954
  std::array<uint8_t, 70> inBook{};       // 1024
  std::array<int8_t, 4> primary{};        // 1094: attack, defense, power, knowledge
  float aiAggression = 0.0f;              // 1098: computer players; not saved
  // 1102: the computer players' worths for this turn of a point of power, of a round of spell
  // duration, of a point of knowledge, of twice and of all the spell points; not saved.
  int32_t aiPowerWorth = 0;
  int32_t aiDurationWorth = 0;
  int32_t aiKnowledgeWorth = 0;
  int32_t aiDoubleManaWorth = 0;
  int32_t aiRestoreManaWorth = 0;

  // Marks of the town visit bonuses for towns 64-254: a map may hold up to 255 towns, more
  // than the record's 64-bit set. In memory only (neither sent nor saved).
  std::array<uint64_t, 3> extraTownVisitMarks{};

  // The empty record (position 0, 0 on no level, every slot empty).
  Hero();
  void Clear() { *this = Hero(); }
  // The hero of `heroId` as the tables describe it, before any map changes it. Draws twice
  // from the shared generator (the computer players' aggression).
  void InitFromTraits(int heroId);

  void Write(BinaryWriter& w) const;  // saved form, 1065 bytes
  bool Read(BinaryReader& r);        // false (record unchanged) on a short read or a bad id
  void WriteWire(BinaryWriter& w) const;  // in-memory layout, 1122 bytes
  bool ReadWire(BinaryReader& r);

  // --- Owner and map (Hero_Owner.cpp) ---
  // Gives the hero to `player` at the packed position and puts it on the map. False (nothing
  // changed) for a player outside 0-7 or one who already has 8 heroes.
  bool GiveToPlayer(int player, uint32_t position, bool clearFlags);
  // Hires the hero from one of the player's (or, failing that, the game's) tavern slots for
  // heroHireCost gold and refills that slot. False when GiveToPlayer refuses.
  bool HireFromTavern(int player, uint32_t position);
  // Removes a dismissed or defeated hero from its owner and the map (after a retreat or
  // surrender into the owner's tavern).
  void RemoveFromGame(bool announce, bool quiet);
  // The town whose entrance the hero stands on; null when none.
  Town* GetTownVisited() const;
  bool IsOwnedByHuman() const;
  Player* GetOwner() const;
  void AddOwnerResource(int resource, int amount);
  bool IsWithinPatrolArea(uint32_t position) const;
  // The negated worth of what the hero's owner needs at its own town or object at a packed
  // position, for a computer player taking a boat there; NO_OWN_SITE when there is none. Until
  // the computer players weigh their sites, none is known.
  int AiOwnSiteCost(uint32_t position) const;
  static constexpr int NO_OWN_SITE = -200000;
  bool HasVisitedObject(int32_t objectData) const;
  void MarkObjectVisited(int32_t objectData);
  // Whether this hero has used the very object (object data bits 0-4) of one of the classes
  // with a per-hero mask; false for any other class.
  bool HasUsedObject(int objectClass, int32_t objectData) const;
  // Sets that mask's bit (nothing for any other class).
  void MarkObjectUsed(int objectClass, int32_t objectData);
  bool HasTownVisitMark(int town) const;
  void SetTownVisitMark(int town);
  // Clears the morale and luck sources of the visits and the temporary bonuses.
  void ClearBattleBonuses();
  int GetSpriteGroup() const { return SpriteGroupOfFacing(direction); }
  static int SpriteGroupOfFacing(int facing);

  // --- Artifacts (Hero.cpp) ---
  bool HasArtifact(int artifact) const;   // worn (artifact 0: the spell book slot)
  bool OwnsArtifact(int artifact) const;  // worn or in the backpack
  bool EquipArtifact(const Artifact& a, int slot);
  void UnequipArtifact(int slot);
  bool AddToBackpack(const Artifact& a, int index);
  void RemoveBackpackItem(int index);
  bool RemoveArtifact(int artifact);
  void GiveArtifact(const Artifact& a, bool equip);
  std::string GetBackpackAddText(int artifact) const;
  void TakeArtifactsFrom(Hero& other);
  void StripArtifacts();
  int GetLastBackpackIndex() const;
  void MoveLastBackpackItemToFront();
  void MoveFirstBackpackItemToBack();
  int CountEquippedArtifacts(bool all) const;
  int CountBackpackArtifacts(bool useCount) const;
  void RemoveWarMachine(int creature);

  // --- Spells (Hero_Spells.cpp) ---
  void LearnSpell(int spell);
  void RebuildSpellBook();
  void SpendSpellPoints(int n);
  int GetSchoolLevel(int schools, bool forced) const;
  int GetSpellSchoolLevel(int spell, bool forced) const;
  int GetBestSchool(int schools) const;
  int GetSpellCost(int spell, const Army* enemy, bool forced) const;
  // Damage after the orbs, Sorcery and (with a target level 0-6) the spell specialty.
  int ApplySpellDamageBonuses(int spell, int damage, int targetLevel) const;
  int GetSpecialtySpellBonus(int spell, int creatureLevel, int value) const;
  void CastFly(int level);
  void SetWaterWalk(int level) { waterWalkLevel = level; }
  bool IsWithinVisionsRange(uint32_t position) const;
  Boat* FindBoatToSummon() const;
  bool CanSummonBoat() const;

  // --- Skills (Hero_Skills.cpp) ---
  // Levels gained (0 when nothing changed); the ninth skill is refused.
  int AddSecondarySkill(int skill, int levels);
  int RemoveSecondarySkillLevels(int skill, int levels);
  void SetSecondarySkillLevel(int skill, int level);
  int GetSkillInSlot(int n) const;
  int GetSkillLevel(int skill) const { return skill >= 0 && skill < 28 ? skillLevel[skill] : 0; }
  // A skill's table value with the specialty applied: x (1 + 0.05 x heroLevel) when the hero's
  // specialty is that skill and the hero has it.
  double ApplySkillSpecialty(int skill, double value) const;

  // Bonuses.
  int GetMoraleBonus(bool blocked, bool clamp) const;
  int GetLuckBonus(const Hero* other, bool blocked, bool clamp) const;
  float GetNecromancyFraction(bool cap) const;
  int GetMysticismRegeneration() const;
  int GetScoutingRadius() const;
  float GetArcheryBonus() const;
  float GetOffenseBonus() const;
  float GetArmorerFactor() const;
  float GetEagleEyeChance() const;
  float GetSurrenderCostFactor() const;
  float GetResistanceChance() const;
  float GetLearningFactor() const;
  float GetIntelligenceFactor() const;
  float GetFirstAidFactor() const;
  int GetSpellDurationBonus() const;
  int GetSpeedBonus() const;
  int GetHealthBonus() const;
  int GetSpellPointMaximum() const;
  int GetPrimary(int which) const;  // clamped: attack, defense 0-99; power, knowledge 1-99
  int GetPrimarySkillTotal() const;
  float GetCombatStrengthFactor() const;
  // How much of the army is kin of creature `type` (the type or its upgrade partner): 0 none,
  // 1 some, 2 more than half of the creatures.
  int GetCreatureShare(int type) const;

  // Movement.
  int GetMovementPoints(bool atSea) const;
  int GetMaxMovementPoints() const { return GetMovementPoints((heroFlags & HERO_ABOARD) != 0); }
  int GetMovementBarLevel() const;
  int GetManaBarLevel() const;
  bool CanStopOnCurrentCell() const;
  int GetSpecialGround() const;
  // Whether the movement left pays for the cheapest straight step out of the hero's cell.
  bool CanMove() const;

  // --- Experience (Hero_Experience.cpp) ---
  // Levels the new experience is worth above heroLevel (0 when a campaign cap stops it).
  int GainExperience(int amount, bool runLevelUp, bool message);
  // Raises heroLevel one level at a time until it matches the experience; the final level.
  int CheckLevelUp();
  // A secondary skill whose level lies in [lowest, bound) and is not `excluded`, or -1.
  int ChooseSkillOffer(int lowest, int bound, int excluded);
  std::string DescribeMorale() const;
  std::string DescribeLuck() const;
};

// The experience a hero needs for a level (1 from 0); levels above MAX_HERO_LEVEL would not fit
// in the 32-bit experience, so the search for a level stops there.
constexpr int MAX_HERO_LEVEL = 75;
int64_t ExperienceForLevel(int level);
int64_t ExperienceToNextLevel(int level);
// The highest level whose experience is at most `experience` (1 to MAX_HERO_LEVEL).
int LevelForExperience(int64_t experience);

// How the battle that just ended went for the losing hero; the battle sets them before the
// hero is removed (Hero::RemoveFromGame reads them) and elimination clears them.
extern bool heroRetreated;
extern bool heroSurrendered;

// Cheap strength figures of an army, shared by the computer players, the thieves' guild ranking
// and the monster quick view: the army's value times its hero's combat strength factor,
// truncated toward zero and held within int32; without a hero, the bare army value.
int32_t GetHeroArmyStrength(const Hero& hero);
int32_t GetArmyStrength(const Hero* hero, const Army& army);
