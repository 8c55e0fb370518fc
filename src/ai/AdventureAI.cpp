#include "ai/AdventureAI.h"

#include "world/Game.h"

AdventureAI* adventureAI = nullptr;

void AdventureAI::AnalyseMap() {
  landCells = waterCells = 0;
  if (!game) return;
  for (const MapCell& c : game->map.cells) {
    if (c.terrain == 8) ++waterCells;
    else if (c.terrain != 9) ++landCells;
  }
}

AdventureAI::AdventureAI() = default;

AdventureAI::~AdventureAI() {
  // Deleted at shutdown: the game rules must not reach it any more.
  if (computerPlayer == this) computerPlayer = nullptr;
}
