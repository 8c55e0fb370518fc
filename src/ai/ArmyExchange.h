// ArmyExchange: the computer players' engine for moving and buying stacks. A context holds the
// army that receives stacks (target), the army that gives them and takes displaced ones back
// (source, may be none), the creatures on sale and the purse that pays; it values the gain of
// putting a stack into the target (its worth, a penalty for slowing the army down, morale, the
// shooter balance, the seven-slot limit) and moves or buys the best stack while that gains.
// Trials work on copies; only the real operations change armies, purses and sellers' counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/Army.h"

struct Dwelling;
struct Hero;
struct Town;

// One creature on sale: the seller's count is written back from `onSale` when the exchange ends.
struct AiRecruitOffer {
  int32_t creature = -1;
  int16_t* count = nullptr;  // the seller's count (a town's or a dwelling's)
  int16_t onSale = 0;
  uint8_t free = 0;

  void Set(int type, int16_t* sellerCount, bool isFree);
};

class AiArmyExchange {
 public:
  Army* target = nullptr;
  Army* source = nullptr;
  int16_t morale = 0;
  int16_t factions = 0;
  std::array<uint8_t, 9> factionStacks{};  // stacks of the target by town + 1 (neutral at 0)
  int32_t valueAdded = 0;
  int16_t advantage = 0;
  int16_t player = 0;
  std::array<int32_t, 7>* purse = nullptr;
  uint8_t chargeWorth = 0;
  std::vector<AiRecruitOffer> offers;

  // Offers: the dwelling's creatures (free when of level 0).
  void InitFromDwelling(int payer, Dwelling& dwelling);
  // Offers: the town's available creatures of every level with some on sale, none free.
  void InitFromTown(int payer, Town& town);
  void InitWithOffer(int payer, int creature, int16_t* count, bool free);
  void SetTownOffers(Town& town);
  // Each offer's remaining count into its seller.
  void WriteBackOffers();

  void RecountFactions();
  int32_t GainOfAdding(int creature, int count, int& slot, bool emptiesSource);
  int WeakestSlot(bool addingShooter, bool singleFactionOnly) const;
  bool PlaceStack(int creature, int count, int slot);
  int32_t MoveBestStack(bool sourceHasOthers);
  void ReturnWeakStacks();
  int32_t BuyBestStack(bool mayTrade);

  // The hero takes the best troops of `source` (another hero's army when `other` is given).
  void TakeTroops(Hero& hero, Army& source, const Hero* other);
  // Buys the best stacks on offer into `army` from `wallet`; the offers are written back.
  void BuyTroops(Army& army, int heroMorale, Army* giver, std::array<int32_t, 7>& wallet, bool mayTrade);

  // Merges the target's equal stacks, returns its weak stacks to the source, then moves (or
  // buys) the best stack while that gains; the sum of the gains.
  int32_t MoveWhileGaining();
  int32_t BuyWhileGaining(bool mayTrade);
};

// The gain of the hero taking troops from `source`, on copies; `valueAdded` (when given)
// receives the creature value the hero's army gains by it.
int32_t AiArmyExchangeWorth(const Hero& hero, const Army& source, const Hero* other, int32_t* valueAdded = nullptr);
// The gain of buying `seller`'s offers into `army`, on copies, never trading; `valueAdded` as
// above.
int32_t AiRecruitPlan(const AiArmyExchange& seller, const Army& army, int heroMorale, const Army* giver,
                      const std::array<int32_t, 7>& wallet, int32_t* valueAdded = nullptr);

// The hero's exchange in its own town and the mage guild built for him are the plan's
// (AIPlayerPlan::ExchangeWithOwnTown, AIPlayerPlan::BuildMageGuildForHero); the danger map is
// AdventureAI::FillDangerMap. A cell a hero would lose on outright is marked with this:
constexpr int32_t AI_DEADLY_DANGER = -1000000000;
// Adds an enemy hero's estimate `gain` (below 0) to a danger entry: a fight lost outright
// (below -500000000) marks the entry deadly, a deadly entry stays so, and sums stop at the
// deadly mark instead of wrapping round to look safe.
void AiAddDanger(int32_t& entry, int32_t gain);
