// The town screen tests' data and game: the art the screen draws, and a game whose player 0
// owns a few plain towns of the first type.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>

#include "AdventureWindowArt.h"
#include "StatusPanelArt.h"
#include "TownArt.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/Town.h"

namespace town_test {

inline void AddTownScreenArt(DataSet& data) {
  AddDialogAndQuickViewArt(data);
  AddStatusPanelArt(data);
  AddAdventureWindowArt(data);
  AddTownArt(data);
}

// `towns` towns (ids 0 on, named "Town A" on), each with only its hall, owned by player 0,
// whose town list holds the ids `listed` in that order.
inline std::unique_ptr<Game> MakeTownGame(int towns, std::initializer_list<int> listed) {
  auto g = std::make_unique<Game>();
  g->towns.resize(static_cast<size_t>(towns));
  for (int id = 0; id < towns; ++id) {
    Town& t = g->towns[static_cast<size_t>(id)];
    t.Init();
    t.townId = static_cast<uint8_t>(id);
    t.townOwner = 0;
    std::snprintf(t.townName, sizeof t.townName, "Town %c", 'A' + id);
  }
  Player& p = g->players[0];
  p.townCount = static_cast<int8_t>(listed.size());
  p.townIds.fill(255);
  int i = 0;
  for (int id : listed) p.townIds[static_cast<size_t>(i++)] = static_cast<uint8_t>(id);
  return g;
}

}  // namespace town_test
