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

  // The worth of visiting the object at the packed point; the route cost to it is read and may
  // be rewritten (ObjectWorth.h). ValueOfObjectAt asks with a route cost of 0.
  static int32_t ValueOfMapObject(const Hero& hero, int32_t& routeCost, uint32_t point);
  int ValueOfObjectAt(const Hero& hero, uint32_t position) override;
  // The level-up pick by the skills' worths (SkillWorth.h); `firstFlag` weighs them against
  // the hero as he stands.
  int ChooseLevelUpSkill(const Hero& hero, int skillA, int skillB, bool firstFlag, bool secondFlag) override;
  // The answers at visited objects (VisitAnswers.h).
  void AcceptJoiningCreatures(Hero& hero, int type, int count) override;
  bool PrefersNotToFight(Hero& hero, const MapCell& cell, int type, int count, int cost) override;
  void VisitOwnTown(Hero& hero, Town& town) override;
  void RecruitAtDwelling(Hero& hero, Dwelling& dwelling) override;
  void TakeFromGarrison(Hero& hero, Garrison& garrison) override;
  bool CostExceedsGain(const Hero& hero, int resource, int cost, int gain) override;
  int ChooseBetweenTwo(const Hero& hero) override;
  void BuyAtArtifactMerchant(Hero& hero, std::array<int32_t, 7>& offers) override;
  void BuyWarMachines(Hero& hero) override;
  void BuyUpgrades(Hero& hero) override;
  void AcceptCreatureOffer(Hero& hero, int type, int16_t& count) override;
  void LearnSkills(const MapCell& cell, Hero& hero) override;
  void HeroesMeet(Hero& a, Hero& b) override;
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

};

extern AdventureAI* adventureAI;
