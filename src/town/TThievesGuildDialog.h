// The thieves' guild: ranks the players still in the game in up to nine categories (towns,
// heroes, gold, wood and ore, the rare resources, obelisks, artifacts, army strength, income)
// and, as far as the viewer may know, shows each player's best hero with its skills, its
// personality and its strongest creature. What the viewer may know is an information level:
// -1 for the level the local player has earned (its towns with a thieves' guild), 99 for all.
// The screen changes nothing; a right-click on the local player's own best hero or creature
// shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"
#include "town/TownDialogCommon.h"
#include "world/Army.h"
#include "world/Player.h"

class TResourceBar;

constexpr int RANKING_CATEGORIES = 9;

// The value of each player slot in a ranking category (-1 for a player out of the game), and
// the slots in order 0-7.
void RankPlayersByCategory(int category, std::array<int32_t, MAX_PLAYERS>& values,
                           std::array<int32_t, MAX_PLAYERS>& order);
// Sorts the values downward, the order with them: each pair i < j is swapped when value i is
// below value j, so that equal values keep their order.
void SortPlayerRanking(std::array<int32_t, MAX_PLAYERS>& values, std::array<int32_t, MAX_PLAYERS>& order);
// The ranking rows an information level shows: 9 from level 5, 8, 6, 4, and 2 from level 1 down.
int RankingRowsForLevel(int level);

// One flag of a ranking row: the player and its place on the screen.
struct RankingFlag {
  int player, x, y;
};
// The flags of row `row` for sorted values and order: a place per group of equal values, side
// by side within the place, for the players in the game.
std::vector<RankingFlag> PlaceRankingFlags(int row, const std::array<int32_t, MAX_PLAYERS>& values,
                                           const std::array<int32_t, MAX_PLAYERS>& order,
                                           const std::array<bool, MAX_PLAYERS>& inGame);

class TThievesGuildDialog : public TStandardDialog {
 public:
  enum : int {
    BACKGROUND = 0,
    STATUS_PICTURE = 40,
    STATUS_LINE = 41,
    FIRST_LABEL = 604,
    FIRST_STRIP = 700,
    FIRST_PORTRAIT = 750,
    FIRST_HEADER = 800,
    FIRST_CREATURE = 850,
    FIRST_BACKGROUND = 900,
    EXIT = 30720,
  };

  // Builds and fills the screen for an information level; the caller runs and deletes it.
  explicit TThievesGuildDialog(int level);
  ~TThievesGuildDialog() override;

  void FillRankings(int level);
  int HandleEvent(InputEvent& event) override;
  void UpdateStatusText(int id);
  std::string StatusText(int id) const;

  // Per column: the player (-1 none), its best hero (-1 none), and its best creature.
  std::array<int32_t, MAX_PLAYERS> columnPlayer{};
  std::array<int32_t, MAX_PLAYERS> bestHero{};
  std::array<Army, MAX_PLAYERS> bestArmy{};
  std::array<int32_t, MAX_PLAYERS> bestSlot{};

 private:
  void OnRightClick(int id);

  TResourceBar* resourceBar_ = nullptr;
  StatusHover hover_;
};
