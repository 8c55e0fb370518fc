// AdventureAI: the computer players of the adventure map (a placeholder until the computer players are built).
// Created once at start-up and deleted at shutdown; reached through `adventureAI`, and by the
// game rules as their ComputerPlayer once start-up installs it.
#pragma once

#include "world/ComputerPlayer.h"

class AdventureAI : public ComputerPlayer {
 public:
  AdventureAI();
  ~AdventureAI() override;

  // Counts the land and water cells of the game's map for the computer players; called after
  // a game is started or loaded. The reachability classes come with the computer players.
  void AnalyseMap() override;
  int landCells = 0;   // cells that are neither water nor rock
  int waterCells = 0;  // water cells

  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;

  // Until the computer players weigh skills, the level-up choice is ComputerPlayer's: skillA
  // whenever there is one; until they weigh objects, ValueOfObjectAt is ComputerPlayer's
  // neutral 0 for every object.
};

extern AdventureAI* adventureAI;
