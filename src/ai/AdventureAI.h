// AdventureAI: the computer players of the adventure map. Created once at start-up (it builds
// the artifact value table) and deleted at shutdown (it frees it); reached through `adventureAI`, and by the
// game rules as their ComputerPlayer once start-up installs it.
#pragma once

#include <cstdint>
#include <vector>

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
  // A computer hero's army is merged, split and ordered against the enemy before a battle.
  void ArrangeArmyForBattle(Hero& hero, const Hero* enemy, const Army& enemyArmy) override;

  // The hero's worths for this turn: of a point of experience, of spell power, a round of
  // duration, a point of knowledge, and of refilling or doubling his spell points.
  static void SetupHeroForTurn(Hero& hero);
  // The start of a computer player's turn: every hero's worths, the player's average artifact
  // worth and the owner factors of the difficulty.
  static void PrepareTurn(int player);

  // A computer player's whole turn, short of ending it: the turn's worths and economic plan,
  // the heroes' walk, the town phase (buildings, hiring, gifts), then the heroes again so that
  // a hero just hired acts this turn.
  static void PlayTurn(int player);
  // The walk of the player's heroes over the adventure map, each towards its best goal. The
  // goal search and the walk are still to come: until then the heroes stay where they are,
  // and a hero standing in one of the player's towns makes his exchange with it there
  // (troops from the garrison, creatures bought, a new dwelling on a good day).
  static void MoveHeroes(int player);
  // Marks on `danger` (one entry per cell of every level, index x + size x (y + level x size))
  // what each enemy hero who would beat `hero` threatens where it can reach
  // (ArmyExchange.cpp).
  static void FillDangerMap(const Hero& hero, std::vector<int32_t>& danger);

  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;

  // Until the computer players weigh skills, the level-up choice is ComputerPlayer's: skillA
  // whenever there is one; until they weigh objects, ValueOfObjectAt is ComputerPlayer's
  // neutral 0 for every object.
};

extern AdventureAI* adventureAI;
