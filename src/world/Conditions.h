// VictoryCondition and LossCondition: the scenario's one special victory condition (types
// 0-10) and one special loss condition (types 0-2). Both travel whole in network messages,
// so Write/Read keep their 36- and 12-byte layouts.
//
// The tests only record an achievement (achieved = 1 and the winner or loser) and answer
// whether they did; the game-over check turns it into a win or a loss. Each test first
// requires its own type; the victory tests (but AllowsPlayer, IsTargetTown and
// IsCaptureTarget) also a current player who is not defeated. A test "open to the current
// player" passes only when that player's team holds a human, or the condition applies to
// computer players too.
#pragma once

#include <cstddef>
#include <cstdint>

class BinaryReader;
class BinaryWriter;
class Game;
struct Hero;
struct Town;

constexpr size_t VICTORY_CONDITION_SIZE = 36;
constexpr size_t LOSS_CONDITION_SIZE = 12;

struct VictoryCondition {
  int8_t type = -1;               // 0: -1 none, 0-10
  uint8_t standardEndingWins = 0; // 1
  uint8_t appliesToComputer = 0;  // 2
  int8_t artifact = 0;            // 3: types 0 and 10
  int8_t creature = 0;            // 4: type 1 (type 7: the monster after preparation)
  int32_t creatureCount = 0;      // 8: type 1
  int32_t resource = 0;           // 12: type 2
  int32_t amount = 0;             // 16: type 2
  uint8_t townX = 255, townY = 255, townLevel = 255;  // 20: types 3, 4, 6, 10
  uint8_t hallLevel = 0;          // 23: type 3
  uint8_t fortLevel = 0;          // 24: type 3
  uint8_t heroX = 255, heroY = 255, heroLevel = 255;  // 25: type 5
  int8_t heroIndex = -1;          // 28: type 5 after preparation, -1 none
  uint8_t monsterX = 255, monsterY = 255, monsterLevel = 255;  // 29: type 7
  uint8_t achieved = 0;           // 32
  int8_t winner = -1;             // 33: player, -1 none

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);  // false (unchanged) on a short read or a type outside -1..10
  bool operator==(const VictoryCondition&) const = default;

  bool AllowsPlayer(const Game& game, int player) const;
  bool CheckArtifact(const Game& game);              // type 0
  bool CheckCreatures(const Game& game);             // type 1
  bool CheckResources(const Game& game);             // type 2
  bool CheckTownUpgrade(const Game& game);           // type 3: won by the town's owner
  bool CheckGrailBuilt(const Game& game);            // type 4
  bool CheckHeroDefeated(const Game& game, int player, const Hero& hero);  // type 5
  bool IsTargetTown(const Town& town) const;         // any type
  bool IsCaptureTarget(const Game& game, const Town& town) const;  // type 6
  bool CheckTownCaptured(const Game& game);          // type 6
  bool CheckMonsterDefeated(const Game& game, const Hero& hero, uint32_t point);  // type 7
  bool CheckDwellingsFlagged(const Game& game);      // type 8
  bool CheckMinesFlagged(const Game& game);          // type 9
  bool CheckArtifactTransported(const Game& game, const Hero& hero, uint32_t point);  // type 10

 private:
  bool Achieve(int player);
  bool CurrentPlayerActive(const Game& game) const;
  bool OpenToCurrentPlayer(const Game& game) const;
};

struct LossCondition {
  int8_t type = -1;               // 0: -1 none, 0 lose a town, 1 lose a hero, 2 time limit
  uint8_t townX = 255, townY = 255, townLevel = 255;  // 1: type 0
  uint8_t heroX = 255, heroY = 255, heroLevel = 255;  // 4: type 1
  int8_t heroIndex = -1;          // 7: type 1 after preparation
  int16_t dayLimit = 0;           // 8: type 2
  uint8_t achieved = 0;           // 10
  int8_t loser = -1;              // 11: player, -1 none

  void Write(BinaryWriter& w) const;
  bool Read(BinaryReader& r);  // false (unchanged) on a short read or a type outside -1..2
  bool operator==(const LossCondition&) const = default;

  bool CheckTownLost(int player, const Town& town);  // type 0
  // Type 1; the caller stores the hero's owner as the loser.
  bool CheckHeroLost(const Game& game, const Hero& hero);
  bool CheckTimeExpired(const Game& game);            // type 2: the day number passed the limit
};
