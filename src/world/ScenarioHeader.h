// ScenarioHeader: the header of a scenario as the game keeps it (in the game, in the scenario
// lists and in campaign files): size, players, teams, name and description. The victory and
// loss conditions live in the game's own records; the saved form of the header carries them.
// The map-file form is read with the map reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/MapPoint.h"

class BinaryReader;
class BinaryWriter;
struct VictoryCondition;
struct LossCondition;

constexpr int MAIN_HERO_NAME_SIZE = 14;
constexpr size_t MAX_SCENARIO_TEXT = 32767;

struct ScenarioPlayer {
  uint8_t human = 0;             // a human may play this colour
  uint8_t computer = 0;          // a computer may play this colour
  int32_t aiBehaviour = -1;      // sign-extended from the file's byte
  uint8_t allowedTownTypes = 0;  // bit t for town type t
  uint8_t randomTown = 0;
  uint8_t hasMainTown = 0;
  uint32_t mainTown = 0;         // packed MapPoint; set only with a main town
  uint8_t heroAtMainTown = 0;    // map file only; not saved
  int8_t mainHero = -1;          // hero id, -1 none
  uint8_t mainHeroPortrait = 255;
  char mainHeroName[MAIN_HERO_NAME_SIZE] = {};  // at most 13 characters
};

struct ScenarioHeader {
  int32_t version = 0;           // 14 for a valid map file
  uint8_t flag = 0;
  uint8_t difficulty = 0;
  uint8_t playableCount = 0;     // blocks where a human or a computer may play
  uint8_t humanOnlyCount = 0;    // at least 1 after reading
  uint8_t humanCapableCount = 0;
  uint8_t teamCount = 0;         // 0 without teams
  std::array<uint8_t, 8> team{0, 1, 2, 3, 4, 5, 6, 7};  // team of each player
  int32_t size = 0;              // width and height in cells
  uint8_t underground = 0;
  std::array<ScenarioPlayer, 8> players;
  std::string name;
  std::string description;

  // Recounts the three player counts from the blocks (human-only at least 1).
  void CountPlayers();

  // Saved form: int32 version, flag, int32 size, underground, short strings name and
  // description, difficulty, 8 player blocks, the victory and loss conditions, teams.
  void WriteSaved(BinaryWriter& w, const VictoryCondition& victory, const LossCondition& loss) const;
  // False (nothing changed) on a short read or a value out of range.
  bool ReadSaved(BinaryReader& r, VictoryCondition& victory, LossCondition& loss);
};
