// Small map questions the computer players' goal search, walk and turn ask over and over.
#pragma once

#include <cstdint>

#include "world/Game.h"
#include "world/MapPoint.h"

inline uint32_t AiHeroPoint(const Hero& h) { return mappoint::Pack(h.placement.x, h.placement.y, h.placement.level); }

// Whether the current player has explored the cell at a packed point (false off the map).
inline bool AiExploredByCurrentPlayer(uint32_t p) {
  const GameMap& map = game->map;
  const int x = mappoint::X(p), y = mappoint::Y(p), level = mappoint::Level(p);
  if (!map.IsOnMap(x, y, level) || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return false;
  return (map.visibility[static_cast<size_t>(map.CellIndex(x, y, level))] & (1u << currentPlayerIndex)) != 0;
}

// The town whose entrance is at a packed point; null when none.
inline Town* AiTownAt(uint32_t p) {
  const int t = game->FindTownAt(mappoint::X(p), mappoint::Y(p), mappoint::Level(p));
  return t >= 0 && t < static_cast<int>(game->towns.size()) ? &game->towns[static_cast<size_t>(t)] : nullptr;
}
