// AdventureAI: the computer players of the adventure map (a placeholder until the computer players are built).
// Created once at start-up and deleted at shutdown; reached through `adventureAI`.
#pragma once

class AdventureAI {
 public:
  AdventureAI();
  ~AdventureAI();

  // Counts the land and water cells of the game's map for the computer players; called after
  // a game is started or loaded. The reachability classes come with the computer players.
  void AnalyseMap();
  int landCells = 0;   // cells that are neither water nor rock
  int waterCells = 0;  // water cells

  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;
};

extern AdventureAI* adventureAI;
