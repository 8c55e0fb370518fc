// The measures every object rule is built from, taken once per valuation for one hero: what a
// level is worth to him, his army scaled by his primary skills (the base of morale and luck
// gains), the owner's resource weights and the average artifact worths. Within the object
// valuation only.
#pragma once

#include <array>
#include <cstdint>

struct Army;
struct Hero;
struct MapCell;
struct Player;

struct AiMeasures {
  explicit AiMeasures(const Hero& hero);

  const Hero& hero;
  int owner;                        // the hero's owner (0-7)
  int current;                      // the player whose turn runs
  const Player* ownerPlayer;
  const Player* currentPlayer;
  const std::array<double, 7>& w;   // the owner's worth of a unit of each resource
  double art;                       // the current player's average artifact worth
  double ownerArt;                  // the owner's
  int morale, luck;                 // the hero's, within -3..+3
  double rawLevelWorth = 0;         // experience to the next level x its worth, untruncated
  int64_t levelWorth = 0;           // the same, truncated
  int64_t armyFactor = 0;           // army value x (primary skill total + 40) / 40

  // What n more points of morale (nothing for an army of undead only) or luck are worth.
  int64_t Morale(int n) const;
  int64_t Luck(int n) const;
  // The route's cost is within the hero's movement left.
  bool Reachable(int32_t routeCost) const;
  bool BackpackFull() const;
  // The estimate of the hero beating `army` at the cell; at or below FORBIDDEN_WORTH he loses.
  int64_t Battle(const Army& army, const MapCell& cell) const;
  // The same against the cell's guard record, 0 when it has no guards.
  int64_t GuardBattle(const MapCell& cell) const;
};
