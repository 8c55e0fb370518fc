// Player: one of the 8 player records of the game (index = colour slot): heroes and towns,
// the selected ones, the two heroes this player's taverns offer, resources and income,
// flagged objects, puzzle and grail state, network identity and the human and local flags.
// Player::Reset gives a record its start values; the saved form is 143 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader;
class BinaryWriter;

constexpr int MAX_PLAYERS = 8;
constexpr int MAX_PLAYER_HEROES = 8;
constexpr int MAX_PLAYER_TOWNS = 72;
constexpr int NUM_RESOURCES = 7;
// Gold, the last of the seven resources: prices in gold are most of the game's prices.
constexpr int RESOURCE_GOLD = 6;
constexpr size_t PLAYER_SAVED_SIZE = 143;
constexpr int PLAYER_NAME_SIZE = 21;

// The per-player store masks (visitedMarks) by object class: harvest garden (55), mana
// spring (48), remains (22), supply shelter (39); -1 for a class without one.
int PlayerObjectMaskIndex(int objectClass);

struct Town;

struct Player {
  uint8_t colour = 0;                          // 0-7, the index in the game
  int8_t heroCount = 0;                        // valid entries of heroIds, at most 8
  uint8_t selectedHero = 0;                    // hero id, 255 none
  std::array<int32_t, MAX_PLAYER_HEROES> heroIds{};  // -1 past the count
  std::array<int32_t, 2> tavernHeroIds{};      // the heroes this player's taverns offer
  uint8_t savedFlag = 0;                       // saved, unused
  int32_t personality = 0;                     // AI mode: 0-2 computer, 3 human
  uint8_t bonusPuzzlePieces = 0;               // beyond the obelisks
  uint32_t grailEstimate = 0;                  // packed MapPoint, all field bits when none
  int8_t townlessDaysLeft = -1;                // -1: no countdown running
  int8_t townCount = 0;                        // valid entries of townIds
  uint8_t selectedTown = 0;                    // town id, 255 none
  std::array<uint8_t, MAX_PLAYER_TOWNS> townIds{};  // 255 past the count
  uint8_t showBattleHint = 1;                  // 1 until the combat screen showed its notice
  std::vector<uint32_t> flaggedObjects;        // packed positions of owned flagged objects (not saved)
  std::array<int32_t, NUM_RESOURCES> resources{};  // wood, mercury, ore, sulfur, crystal, gems, gold
  std::array<int32_t, 4> visitedMarks{};       // stores taken from: PlayerObjectMaskIndex
  int32_t networkId = 0;                       // not saved
  char name[PLAYER_NAME_SIZE] = {};            // not saved
  uint8_t isLocal = 0;                         // not saved
  uint8_t isHuman = 0;                         // not saved
  int32_t networkState = 0;                    // not saved
  int32_t quickCombat = 0;                     // not saved: the "Quick Combat" setting its machine sent
  std::array<int32_t, NUM_RESOURCES> income{}; // daily income (derived, not saved)
  // The computer players' plan for this turn (not saved): the worth of one unit of each
  // resource, the truncated sum of the weights of resources 0-5 divided by 5, and the average
  // worth of an artifact to this player.
  std::array<double, NUM_RESOURCES> aiResourceWeight{};
  int32_t aiAverageWeight = 0;
  float aiAverageArtifactWorth = 0.0f;

  // Whether this player took from the very store (object data bits 0-4) of a class with a
  // per-player mask; false for any other class.
  bool HasTakenFrom(int objectClass, int32_t objectData) const;
  // Sets that mask's bit (nothing for any other class).
  void MarkTakenFrom(int objectClass, int32_t objectData);

  // Start values; resources are kept (a new game sets them).
  void Reset();

  void Write(BinaryWriter& w) const;
  // False (unchanged) on a short read or an id out of range.
  bool Read(BinaryReader& r);

  int FindHero(int heroId) const;
  int FindTown(int townId) const;
  // The town after the selected one, wrapping; the first when none is selected.
  int GetNextTown() const;
  // The player of a machine that left: the computer players' name (general text 469), no
  // network id, neither human nor local.
  void ClearNetworkIdentity();
  // The player of a person at another machine or this one: the person's name and network id;
  // the player becomes human.
  void SetNetworkIdentity(const std::string& personName, int32_t id);
  bool IsHuman() const { return isHuman != 0; }
  bool IsLocalHuman() const { return isHuman && isLocal; }
  // The name shown for the player: a computer player with the default name, or a human named
  // "Player", takes its colour's name; the first letter is upper-cased. The stored name is
  // changed in place (the hot-seat hand-over relies on that).
  const char* GetDisplayName();
  // Appends a hero; false (nothing changed) when the player already has 8.
  bool AddHero(int heroId);
  // Removes a hero from the list, later entries moving down.
  void RemoveHero(int heroId);
  // The town's visiting hero becomes its garrison hero, taking the garrison's troops into its
  // army; false (nothing changed) without a visiting hero, with a garrison hero, or when the
  // two armies need more than seven slots.
  bool MoveHeroIntoGarrison(Town& town);
  // The computer player's worth of 7 resource amounts with this player's aiResourceWeight,
  // truncated after each resource.
  int ValueOfResources(const std::array<int32_t, NUM_RESOURCES>& amounts) const;
};
