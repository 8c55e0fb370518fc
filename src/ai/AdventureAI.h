// AdventureAI: the computer players of the adventure map. Created once at start-up (it builds
// the artifact value table) and deleted at shutdown (it frees it); reached through `adventureAI`, and by the
// game rules as their ComputerPlayer once start-up installs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/AiGoal.h"
#include "world/ComputerPlayer.h"

class PathFinder;
struct PathNode;

class AdventureAI : public ComputerPlayer {
 public:
  AdventureAI();
  ~AdventureAI() override;

  // The map statistics the skill worths read (aiMapFractions): the share of water among the
  // passable cells, and of cells a plain step cannot enter at each Pathfinding level. Called
  // after a game is started or loaded.
  void AnalyseMap() override;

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
  // a hero just hired acts this turn (AdventureTurn.cpp).
  static void PlayTurn(int player);
  // The next hero to move: awake with movement left, heroes without a patrol area first, the
  // weaker (smaller primary skill sum) first; failing any, a garrison hero with troops comes
  // out while the player has fewer than 8 heroes. `onlyOne` tells whether he was the only
  // candidate.
  static Hero* ChooseNextHero(int player, bool& onlyOne);
  // One move of a hero: his own town visited, the danger map of an enemy who would beat him,
  // the boat marks, the goal search and walk, and the hand-over to a town's garrison.
  static void MoveHero(Hero& hero, std::vector<int32_t>& danger, bool& onlyOne, bool& replan);
  // Told of each hero whose move changed nothing (no step, no movement spent, still awake), so
  // that his day was ended for him lest he be chosen again and again; the long runs of
  // computer games watch it. None is set in the game.
  static inline std::function<void(const Hero&)> onStalledMove;
  // The goal search with a growing radius, sleep when there is nothing to do, then the walk;
  // a walk that reveals its target lets every hero plan again (once a turn, by `replan`).
  static void FollowBestGoal(Hero& hero, bool onlyOne, bool& replan);
  // The radius the first goal search of a hero covers, and the most his patrol area allows.
  static int FirstSearchRadius(const Hero& hero, bool onlyOne);
  static int PatrolSearchLimit(const Hero& hero);
  // On the last day of the week a hero in a town whose best goal is worth little waits there
  // for the new week's troops.
  static bool WaitsForNewWeek(const Hero& hero, int32_t worth);

  // --- The goal search and the walk (GoalSearch.cpp, GoalWalk.cpp) ---
  // What the player's other heroes reach more cheaply: per cell the least route cost, 0xFFFF
  // where none gets; and the cells written, so that the next search clears only those.
  struct FriendlyCosts {
    std::vector<uint16_t> cost;
    std::vector<size_t> written;
  };
  // Searches routes from the hero (answers the danger at his cell) and notes in `friendlyCost`
  // what the player's other heroes reach more cheaply. `friendlyCost` is kept from one call to
  // the next: each call starts by clearing what the last one wrote.
  static int32_t FloodFriendlyReach(Hero& hero, int radius, PathFinder& finder, FriendlyCosts& friendlyCost,
                                    int mode);
  // The targets worth a visit within the radius: objects, unexplored cells, the grail
  // estimate, an enemy hero to stop at a threatened town. Answers the danger at the hero.
  // Mode 0 (a walk under way, or a hero only thought of) searches without the hero's spells
  // and leaves out what only a boat, a spell or a teleporter reaches; each target's distance
  // is its route's second (weighted) cost, or 10000 with `fixedDistance`.
  static int32_t CollectGoals(Hero& hero, PathFinder& finder, std::vector<AiGoalEntry>& goals, int radius,
                              bool fixedDistance, int mode, bool replan);
  // The best goal within the radius into `goal`, remembered in the hero record; its score.
  // A goal reached only by a boat, a spell or a teleporter is never a near one.
  static int32_t FindBestGoal(Hero& hero, int radius, AiGoal& goal, int32_t& value, int mode, bool replan);
  // A goal's score from the worth spread around it, the route's penalty and danger and a
  // random share; the remembered goal scores half again plus 20.
  static int32_t ScoreGoal(const Hero& hero, AiGoalEntry& goal, const std::vector<int32_t>& valueMap,
                           const PathNode* node, const PathFinder& finder);
  // The walk towards the goal, re-planning on the way where the hero could stop.
  static void MoveTowardsGoal(Hero& hero, AiGoal& goal, int32_t& value, bool& replan);
  // A spell the route needs from node `start` to its next stopping place (flight, water
  // walking): walked on when `active`, else cast when the movement the spell gives covers that
  // stretch. False when the walk must stop; a route that cannot start ends the hero's day.
  static bool UseRouteSpell(Hero& hero, const std::vector<PathNode>& route, size_t start, int spell, bool active);
  // A jump from just before route node `i` to a later stopping place within reach, when a step
  // only a jump passes lies ahead or the jump saves enough movement for the jumps the hero can
  // afford, and walking on first would not save more. True when the walk stops here.
  static bool TryJumpSpell(Hero& hero, const std::vector<PathNode>& route, size_t i);
  // A boat at the player's town shipyard or owned boat site at (x, y, level), bought with its
  // shipyard when the town has none.
  static void BuyBoatAt(Hero& hero, int x, int y, int level);
  // Marks on `danger` (one entry per cell of every level, index x + size x (y + level x size))
  // what each enemy hero who would beat `hero` threatens where it can reach
  // (ArmyExchange.cpp).
  static void FillDangerMap(const Hero& hero, std::vector<int32_t>& danger);

  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;

};

extern AdventureAI* adventureAI;

// The keep-alive of long computer-player computations: the message pump and idle tick at most
// every 15 ms, or when the map's 180 ms animation tick is due (which also resets the walk frame
// of the selected hero unless `keepWalkFrame`).
void PumpWhileBusy(bool keepWalkFrame);
