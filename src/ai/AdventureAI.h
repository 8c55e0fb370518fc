// AdventureAI: the computer players of the adventure map. Created once at start-up (it builds
// the artifact value table) and deleted at shutdown (it frees it); reached through `adventureAI`, and by the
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

  // A battle without a human side, by the battle simulation.
  bool SimulateBattle(Hero& attacker, Hero* defender, Army& defenderArmy, Town* town, const MapCell* cell) override;
  // An artifact won on the map is worn at once where it serves best.
  void EquipFromBackpack(Hero& hero) override;

  // The hero's worths for this turn: of a point of experience, of spell power, a round of
  // duration, a point of knowledge, and of refilling or doubling his spell points.
  static void SetupHeroForTurn(Hero& hero);
  // The start of a computer player's turn: every hero's worths, the player's average artifact
  // worth and the owner factors of the difficulty.
  static void PrepareTurn(int player);

  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;

  // Until the computer players weigh skills, the level-up choice is ComputerPlayer's: skillA
  // whenever there is one; until they weigh objects, ValueOfObjectAt is ComputerPlayer's
  // neutral 0 for every object.
};

extern AdventureAI* adventureAI;
