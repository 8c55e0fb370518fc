// PlayerPlan: each computer player's economic plan for its turn. What it has (stock plus two
// days of income), what it would like to spend (the dearest building and the three most
// valuable stacks on offer), what it keeps back for recruiting, and from these the worth of one
// unit of each resource. Those weights are the computer players' common currency; the plan
// also trades at the marketplace to cover a shortage, shares surplus with allies, counts the
// enemy heroes that could take each town, and runs the town phase (buildings, hiring).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class PathFinder;
struct Hero;
struct Town;

using AiResources = std::array<int32_t, 7>;

// Recruit blocks: 1 for each creature type whose dwellings are not worth building.
constexpr int AI_BLOCK_TYPES = 118;
using AiRecruitBlocks = std::array<uint8_t, AI_BLOCK_TYPES>;

// One computer player's economic plan; 8 records indexed by player. Not saved: every computer
// turn rebuilds it from the game.
struct AIPlayerPlan {
  int16_t player = 0;
  int32_t scoutingValue = 0;
  AiResources reserve{};    // kept back for recruiting
  AiResources available{};  // stock plus two days of income
  AiResources desired{};    // what the player would like to spend this turn
  std::array<double, 7> weight{};  // worth of one unit of each resource

  // --- The plan (PlayerPlan.cpp) ---
  // The start of the player's turn: heroes wake and are no longer held to a goal, income,
  // scouting value, threatened garrisons reinforced and threats counted, the reserve and the
  // weights.
  void StartTurn();
  // Available, desired and the weights, copied into the player record with the average weight.
  void UpdateResourceWeights();
  // The two most valuable stacks on offer in each town, the largest town's cost per resource.
  void ComputeRecruitReserve();
  static int32_t ComputeScoutingValue(int player, bool boost);
  void Refresh();
  // Shares surplus resources with ally `ally`: a computer ally up to its own desire, a human
  // ally with a box at this machine or a message to its machine.
  void GiveResourcesToAlly(int ally);

  // --- Trading (PlayerTrade.cpp) ---
  // worth x 1000 over the weighted cost; -1 when the cost cannot be met even by trading; 0 for
  // a cost that weighs nothing.
  int32_t ScoreCost(int32_t worth, const AiResources& cost);
  // What can be sold (above 0) and what is short (below 0) for `count` units of `cost`, with
  // the unit counts at which a resource runs short; false without both a shortage and a
  // surplus.
  bool ComputeTradeBalance(const AiResources& cost, int count, AiResources& balance, std::vector<int32_t>& counts) const;
  // Whether selling the surplus covers the shortage of the first unit count at least; the
  // shortage is then cut to what the proceeds cover.
  bool CanCoverByTrade(const AiResources& cost, AiResources& balance, const std::vector<int32_t>& counts) const;
  // Sells surplus at the marketplace towards `count` units of `cost`.
  void TradeFor(const AiResources& cost, int count);
  bool BuildMarketplaces(const AiResources& balance);
  void ExecuteTrades(AiResources& balance);

  // --- The town phase (TownPhase.cpp) ---
  void RunTownPhase();
  // Buys the building with the best worth per cost; true when one was bought.
  bool BuildBestBuilding(const AiRecruitBlocks& blocks);
  bool ConsiderHiringHero();
  bool HireHero(int playerIndex, Hero& hero);

  // --- A hero in its own town (ArmyExchange.cpp) ---
  // Troops from the garrison, creatures bought, and on a good day a new dwelling whose first
  // week's creatures are worth most.
  void ExchangeWithOwnTown(Hero& hero, Town& town);
  // The next mage guild level for a hero who will use it.
  void BuildMageGuildForHero(Hero& hero, Town& town);
};
extern std::array<AIPlayerPlan, 8> aiPlayerPlans;

// Shows the boxes of a gift to a human ally at this machine: ShowMessageBoxList unless a test
// records them instead.
using AiGiftBoxShower = void (*)(const char* text, const std::vector<std::pair<int, int>>& items, int timeOut);
extern AiGiftBoxShower aiShowGiftBox;

// The player's towns and heroes, in list order (none for an index outside 0-7).
std::vector<Town*> AiTownsOf(int player);
std::vector<Hero*> AiHeroesOf(int player);

// How much more than its trade value a resource is worth to a player who has `have` and wants
// `want`, with market factor f: up to 1/f when short, tending to f when plentiful, f when not
// wanted at all.
double AiResourceRatio(double have, double want, double f);

// The trade efficiency of `markets` marketplaces, counted from 1 to 10.
double AiMarketFactor(int markets);

// The unexplored cells (and the explore weights of the unexplored entrances) within `radius`
// + 0.5 of the centre, for `player`.
int32_t AiUnexploredValueAround(int player, int radius, uint32_t centre);

// Extra worth per object class of an unexplored entrance, and the classes whose objects a
// nearer friendly hero claims. Filled by InitAiObjectClassTables at start-up.
extern std::array<int32_t, 165> aiExploreWeight;
extern std::array<uint8_t, 165> aiClaimableClass;
void InitAiObjectClassTables();

// Whether hero `hero` would take `town` against its garrison (the hero helped by 1.25, the
// garrison held back by 0.75).
bool AiCanHeroTakeTown(Hero& hero, Town& town);

// Goes over the heroes of every enemy of `player` and calls back for each of the player's
// towns such a hero could reach and take.
class AiTownThreatWalker {
 public:
  explicit AiTownThreatWalker(int walkerPlayer) : player(walkerPlayer) {}
  virtual ~AiTownThreatWalker() = default;
  int32_t player;

  virtual void Reset() {}
  virtual bool Skip(Town&) { return false; }
  virtual void OnThreat(Town& town) = 0;

  // Runs the walkers one after the other over the same enemy heroes (the walkers are all of
  // one player), searching each hero's reach once for all of them.
  static void RunAll(std::span<AiTownThreatWalker* const> walkers);
  // Calls back for each of the player's `towns` that `reached` (per town) says the hero gets
  // to and could take.
  void CheckReach(Hero& hero, const std::vector<Town*>& towns, const std::vector<uint8_t>& reached);
};

// Sets every town's aiThreatCount to the enemy heroes that could take it.
class AiTownThreatCounter : public AiTownThreatWalker {
 public:
  using AiTownThreatWalker::AiTownThreatWalker;
  void Reset() override;
  void OnThreat(Town& town) override;
};

// Buys creatures into the garrison of each threatened town.
class AiGarrisonReinforcer : public AiTownThreatWalker {
 public:
  using AiTownThreatWalker::AiTownThreatWalker;
  void OnThreat(Town& town) override;
};

// The garrisons' reinforcement and then the threat count for `player`, sharing one route
// search per enemy hero.
void AiRunTownThreatWalkers(int player);

// --- The town phase's parts (TownPhase.cpp) ---
void AiComputeRecruitBlocks(int player, AiRecruitBlocks& blocks);
int32_t AiWorthOfDwelling(const Town& town, int level, const AiRecruitBlocks& blocks, AiResources& cost);
int32_t AiWorthOfDwellingUpgrade(const Town& town, int level, AiResources& cost);
int32_t AiWorthOfFortLevel(const Town& town, AiResources& cost);
int32_t AiWorthOfHorde(const Town& town, int building, const AiRecruitBlocks& blocks, AiResources& cost);
int32_t AiWorthOfSecondHorde(const Town& town, int building, const AiRecruitBlocks& blocks, AiResources& cost);
// The worth of stationing `hero` in `town`, with the garrison's troops and what the town
// sells: what he would find from there (every target at one distance; those behind a guard
// only for what they are worth beyond it) plus the best meeting with a hero of the player,
// shared among the player's heroes that get to the town. A trial undone afterwards, the
// hero's place included (his worth of experience stays 0).
int32_t AiWorthOfHeroInTown(Town& town, Hero& hero, PathFinder& finder);
// The artifact worth of a hero to the player: every worn and carried artifact.
int32_t AiArtifactWorthOfHero(const Hero& hero, int player);

