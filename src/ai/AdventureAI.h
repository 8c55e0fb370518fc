// AdventureAI: the computer players of the adventure map (a placeholder until the computer players are built).
// Created once at start-up and deleted at shutdown; reached through `adventureAI`.
#pragma once

struct Hero;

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

  // The computer's pick between two secondary skills offered at a level-up (a computer's hero,
  // a hero being set up, or a level-up dialog that timed out): skillA or skillB. Until the
  // computer players weigh skills it takes skillA whenever there is one.
  static int ChooseLevelUpSkill(const Hero& hero, int skillA, int skillB, bool firstFlag, bool secondFlag);
};

extern AdventureAI* adventureAI;
