/*
 * Moves and buys troops for computer players by greedy steps: each round values the possible moves
 * or purchases, carries out the best one and stops when none gains. GainOfAdding prices a stack
 * and picks its slot, PlaceStack puts it there and hands back what it displaced, and the two loops
 * repeat this after merging equal stacks and returning weak ones. Target, source, morale,
 * advantage and purse are shared state that must be set before a loop starts. The same loops run
 * on real armies or on copies, so an estimate follows the rules of the real exchange. The rest
 * applies them to towns and weighs new dwellings, mage guilds and the danger from enemy heroes.
 */
#include "ai/ArmyExchange.h"

#include <algorithm>
#include <limits>

#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "ai/ArmyManagement.h"
#include "ai/BattleSim.h"
#include "ai/HeroValue.h"
#include "ai/PlayerPlan.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapRecords.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"

namespace {

bool ValidType(int type) { return type >= 0 && type < NUM_CREATURES; }

// The value is 64-bit so that multiplying it by a stack's count cannot overflow; an invalid type
// is worth 0.
int64_t CreatureValue(int type) { return ValidType(type) ? creatureTraits[type].aiValue : 0; }

bool Occupied(const Army& army, int slot) { return army.types[slot] >= 0 && army.counts[slot] > 0; }

int64_t StackWorth(const Army& army, int slot) { return CreatureValue(army.types[slot]) * army.counts[slot]; }

// Morale counts for the creature: not unaffected by morale and not one of the two creatures
// that always keep their spirit.
bool FeelsMorale(int type) {
  return ValidType(type) && !CreatureHasFlag(type, CREATURE_NOT_ALIVE) && type != 78 && type != 79;
}

int LandMovement(int speed) { return movementTable.landBySpeed[std::clamp(speed, 0, MAX_CREATURE_SPEED)]; }

// Only the type decides, so a slot that still names a creature is not empty even at count 0.
int FirstEmptySlot(const Army& army) {
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (army.types[s] < 0) return s;
  return -1;
}

}  // namespace

// The stock is copied into onSale, and purchases reduce only the copy. The seller's own count
// changes when WriteBackOffers runs; a null pointer gives an empty offer.
void AiRecruitOffer::Set(int type, int16_t* sellerCount, bool isFree) {
  creature = type;
  count = sellerCount;
  onSale = sellerCount ? *sellerCount : 0;
  free = isFree ? 1 : 0;
}

void AiArmyExchange::SetTownOffers(Town& town) {
  offers.clear();
  for (int level = 0; level < TOWN_CREATURE_SLOTS; ++level) {
    if (town.available[level] <= 0) continue;
    AiRecruitOffer offer;
    offer.Set(GetTownSlotCreature(town.townType, level), &town.available[level], false);
    if (ValidType(offer.creature)) offers.push_back(offer);
  }
}

// Creatures of level 0 are offered free. With chargeWorth set, BuyBestStack sets the price of the
// others against their gain.
void AiArmyExchange::InitFromDwelling(int payer, Dwelling& dwelling) {
  player = static_cast<int16_t>(payer);
  offers.clear();
  for (size_t k = 0; k < dwelling.creatures.size(); ++k) {
    const int type = dwelling.creatures[k];
    if (!ValidType(type)) continue;
    AiRecruitOffer offer;
    offer.Set(type, &dwelling.available[k], creatureTraits[type].level == 0);
    offers.push_back(offer);
  }
  chargeWorth = 1;
}

void AiArmyExchange::InitFromTown(int payer, Town& town) {
  player = static_cast<int16_t>(payer);
  SetTownOffers(town);
  chargeWorth = 1;
}

void AiArmyExchange::InitWithOffer(int payer, int creature, int16_t* count, bool free) {
  player = static_cast<int16_t>(payer);
  offers.clear();
  AiRecruitOffer offer;
  offer.Set(creature, count, free);
  offers.push_back(offer);
  chargeWorth = 1;
}

// The pointers lead into the seller's own counts, so the seller must still exist when this runs.
// Offers with a null pointer are skipped, which is how trial runs leave the seller untouched.
void AiArmyExchange::WriteBackOffers() {
  for (const AiRecruitOffer& offer : offers)
    if (offer.count) *offer.count = offer.onSale;
}

// GainOfAdding reads these counts, so they must be renewed whenever a stack has entered or left
// the target.
void AiArmyExchange::RecountFactions() {
  factionStacks.fill(0);
  factions = target ? static_cast<int16_t>(target->CountFactions(factionStacks.data())) : 0;
}

// The gain is the stack's worth, less the loss from slowing the army, less the stack it would
// replace. The chosen slot comes back in slot, -1 when there is none. With emptiesSource the move
// would take the source's last stack, so only an exchange is allowed.
int32_t AiArmyExchange::GainOfAdding(int creature, int count, int& slot, bool emptiesSource) {
  slot = -1;
  if (!target || !ValidType(creature) || count <= 0) return 0;
  const CreatureTraits& t = creatureTraits[creature];
  int64_t w = CreatureValue(creature) * count;

  bool hurtsMorale = false;
  // Only a faction new to a non-empty army can lower morale. The newcomer is then judged harmful
  // if the stacks that feel morale, itself included, are worth at least ten times as much: a stack
  // worth 500 is held back once that sum reaches 5000.
  if (factionStacks[static_cast<size_t>(t.town + 1)] == 0 && target->HasAnyCreature()) {
    const int limit = t.town == 4 ? 2 : 1;
    if (target->GetMorale(nullptr, nullptr, nullptr, false, false) + morale < limit) {
      int64_t s = FeelsMorale(creature) ? w : 0;
      for (int k = 0; k < ARMY_SLOTS; ++k)
        if (Occupied(*target, k) && FeelsMorale(target->types[k])) s += StackWorth(*target, k);
      hurtsMorale = s >= 10 * w;
    }
  }

  int slowest = MAX_CREATURE_SPEED;
  for (int k = 0; k < ARMY_SLOTS; ++k)
    if (Occupied(*target, k) && ValidType(target->types[k]))
      slowest = std::min(slowest, creatureTraits[target->types[k]].speed);
  // A slower stack costs the army a share of its value equal to the movement lost. With 4500 of
  // army value the base is 5000; if land movement fell from 1700 to 1530, the gain would drop by
  // 500.
  if (t.speed < slowest && LandMovement(slowest) > 0) {
    const double base = static_cast<double>(target->GetTotalValue()) + 500.0;
    w += static_cast<int64_t>(base * LandMovement(t.speed) / LandMovement(slowest) - base);
  }

  for (int k = 0; k < ARMY_SLOTS; ++k) {
    if (target->types[k] != creature) continue;
    slot = k;
    // Joining an equal stack would give the source nothing back, so it is refused when the source
    // would be left empty.
    return emptiesSource ? -1 : ClampWorth(w);
  }
  // With a source to trade with, an empty slot is used only below six stacks; beyond that a
  // newcomer has to replace a weaker one.
  if (!hurtsMorale && !emptiesSource && (target->CountStacks() < 6 || !source)) {
    slot = FirstEmptySlot(*target);
    if (slot >= 0) return ClampWorth(w);
  }
  slot = WeakestSlot(CreatureHasFlag(creature, CREATURE_RANGED), hurtsMorale);
  if (slot < 0) return 0;
  return ClampWorth(w - StackWorth(*target, slot));
}

int AiArmyExchange::WeakestSlot(bool addingShooter, bool singleFactionOnly) const {
  return target ? AiWeakestSlot(*target, addingShooter, singleFactionOnly) : -1;
}

// Whatever held the slot goes back to the source if it can. When the source is full, its weakest
// stack is given up for a more valuable one: a displaced 800 pushes out a 300. Without a source
// the displaced stack is lost.
bool AiArmyExchange::PlaceStack(int creature, int count, int slot) {
  if (!target || slot < 0 || slot >= ARMY_SLOTS) return false;
  valueAdded = ClampWorth(valueAdded + CreatureValue(creature) * count);
  const int displaced = target->types[slot];
  if (displaced >= 0 && displaced != creature) {
    const int displacedCount = target->counts[slot];
    const int64_t displacedWorth = StackWorth(*target, slot);
    valueAdded = ClampWorth(valueAdded - displacedWorth);
    if (source && !source->AddCreatures(displaced, displacedCount, -1)) {
      // No room in the source: its weakest stack gives way when it is worth less.
      int weakest = -1;
      for (int k = 0; k < ARMY_SLOTS; ++k)
        if (Occupied(*source, k) && (weakest < 0 || StackWorth(*source, k) < StackWorth(*source, weakest)))
          weakest = k;
      if (weakest >= 0 && StackWorth(*source, weakest) < displacedWorth) {
        source->ClearSlot(weakest);
        source->AddCreatures(displaced, displacedCount, weakest);
      }
    }
    target->ClearSlot(slot);
  }
  return target->AddCreatures(creature, count, slot);
}

// When the source has only one stack, two ways are compared: exchanging all of it, or moving all
// but one creature, so 19 of 20. Either way the source keeps some troops.
int32_t AiArmyExchange::MoveBestStack(bool sourceHasOthers) {
  if (!target || !source) return 0;
  RecountFactions();
  int64_t best = 0;
  int bestFrom = -1, bestTo = -1, bestCount = 0;
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    if (!Occupied(*source, i)) continue;
    const int type = source->types[i];
    int count = source->counts[i];
    int slot = -1;
    int64_t g;
    if (sourceHasOthers) {
      g = GainOfAdding(type, count, slot, false);
    } else {
      g = GainOfAdding(type, count, slot, true);
      if (count > 1) {
        int slotLeaving = -1;
        const int64_t g2 = GainOfAdding(type, count - 1, slotLeaving, false);
        if (g < g2) {
          g = g2;
          slot = slotLeaving;
          --count;
        }
      }
    }
    // The gain is scaled by the hero's lead in primary skills: 400 at a lead of 10 counts as 100.
    // At a lead of 0 nothing is moved, since troops gain nothing by changing to an equal leader.
    const int64_t h = g * advantage / 40;
    if (h > best && slot >= 0) {
      best = h;
      bestFrom = i;
      bestTo = slot;
      bestCount = count;
    }
  }
  if (best <= 0) return ClampWorth(best);
  const int type = source->types[bestFrom];
  // The troops leave the source before they are placed, so that the freed slot can take the stack
  // they displace. If placing fails they are put back.
  if (bestCount >= source->counts[bestFrom]) source->ClearSlot(bestFrom);
  else source->counts[bestFrom] -= bestCount;
  if (!PlaceStack(type, bestCount, bestTo)) source->AddCreatures(type, bestCount, -1);
  return ClampWorth(best);
}

// Each stack is taken out and valued as if it were new. One that would not be added again goes to
// the source; otherwise it returns to its old slot. The target keeps at least one stack.
void AiArmyExchange::ReturnWeakStacks() {
  if (!target || !source) return;
  for (int k = 0; k < ARMY_SLOTS; ++k) {
    if (source->CountStacks() >= ARMY_SLOTS || target->CountStacks() <= 1) return;
    if (!Occupied(*target, k)) continue;
    const int type = target->types[k], count = target->counts[k];
    target->ClearSlot(k);
    // The removed stack may have been the last of its faction, and the morale test must see the
    // army without it.
    RecountFactions();
    int slot = -1;
    if (GainOfAdding(type, count, slot, false) > 0 || !source->AddCreatures(type, count, -1))
      target->AddCreatures(type, count, k);
  }
}

// Makes one purchase, the offer with the best gain, and returns that gain. All offers are valued
// again in the next call, because both the army and the purse have changed.
int32_t AiArmyExchange::BuyBestStack(bool mayTrade) {
  if (!target || !purse) return 0;
  RecountFactions();
  int64_t best = 0;
  int bestOffer = -1, bestSlot = -1, bestCount = 0;
  for (size_t o = 0; o < offers.size(); ++o) {
    const AiRecruitOffer& offer = offers[o];
    if (offer.onSale <= 0 || !ValidType(offer.creature)) continue;
    int count = offer.onSale;
    AiResources cost{};
    if (!offer.free) {
      GetCreatureCost(offer.creature, cost);
      if (mayTrade && player >= 0 && player < MAX_PLAYERS) aiPlayerPlans[player].TradeFor(cost, offer.onSale);
      // The scarcest resource sets the count: 2500 gold at 400 each pays for 6.
      for (int i = 0; i < 7; ++i)
        if (cost[i] > 0) count = std::min(count, (*purse)[i] > 0 ? (*purse)[i] / cost[i] : 0);
    }
    if (count <= 0) continue;
    int slot = -1;
    int64_t g = GainOfAdding(offer.creature, count, slot, false);
    if (g > 0 && chargeWorth && !offer.free && game && player >= 0 && player < MAX_PLAYERS) {
      const int64_t paid = static_cast<int64_t>(count) * game->players[player].ValueOfResources(cost);
      // The price may take at most three quarters of the gain, so a gainful purchase stays
      // positive: a gain of 1000 with 900 paid keeps 250. The price ranks the offers but does not
      // rule one out.
      g -= std::min(3 * g / 4, paid);
    }
    if (g > best && slot >= 0) {
      best = g;
      bestOffer = static_cast<int>(o);
      bestSlot = slot;
      bestCount = count;
    }
  }
  if (best <= 0) return ClampWorth(best);
  AiRecruitOffer& offer = offers[static_cast<size_t>(bestOffer)];
  AiResources cost{};
  if (!offer.free) {
    // A trade made for a later offer may have spent what this count was reckoned on: buy only
    // what the purse still pays for, so that no stock falls below 0.
    GetCreatureCost(offer.creature, cost);
    for (int i = 0; i < 7; ++i)
      if (cost[i] > 0) bestCount = std::min(bestCount, (*purse)[i] > 0 ? (*purse)[i] / cost[i] : 0);
    if (bestCount <= 0) return 0;
  }
  if (!PlaceStack(offer.creature, bestCount, bestSlot)) return 0;
  // A free offer still has a cost of zero throughout, so the purse is unchanged.
  for (int i = 0; i < 7; ++i) (*purse)[i] -= bestCount * cost[i];
  offer.onSale = static_cast<int16_t>(offer.onSale - bestCount);
  return ClampWorth(best);
}

// Both target and source must be set. Merging comes first because it frees slots, and the number
// of source stacks is asked again each round, since every move can change it. The bound of 64 ends
// the loop even if two stacks keep changing places.
int32_t AiArmyExchange::MoveWhileGaining() {
  AiMergeEqualStacks(*target);
  ReturnWeakStacks();
  int64_t total = 0;
  for (int guard = 0; guard < 64; ++guard) {
    const int32_t g = MoveBestStack(source->CountStacks() > 1);
    if (g <= 0) break;
    total += g;
  }
  return ClampWorth(total);
}

// Works without a source too: ReturnWeakStacks then does nothing, and displaced stacks are
// dropped.
int32_t AiArmyExchange::BuyWhileGaining(bool mayTrade) {
  AiMergeEqualStacks(*target);
  ReturnWeakStacks();
  int64_t total = 0;
  for (int guard = 0; guard < 256; ++guard) {
    const int32_t g = BuyBestStack(mayTrade);
    if (g <= 0) break;
    total += g;
  }
  return ClampWorth(total);
}

void AiArmyExchange::TakeTroops(Hero& hero, Army& giver, const Hero* other) {
  target = &hero.army;
  source = &giver;
  morale = static_cast<int16_t>(hero.GetMoraleBonus(false, false));
  // A lead below 0 counts as 0, so a weaker hero takes nothing from a stronger one. Without
  // another hero the full skill total counts.
  advantage = static_cast<int16_t>(
      std::max(0, hero.GetPrimarySkillTotal() - (other ? other->GetPrimarySkillTotal() : 0)));
  MoveWhileGaining();
  AiArrangeArmy(hero.army);
}

// The wallet is held by reference and paid from directly; the seller's stock is updated once at
// the end.
void AiArmyExchange::BuyTroops(Army& army, int heroMorale, Army* giver, std::array<int32_t, 7>& wallet,
                               bool mayTrade) {
  target = &army;
  source = giver;
  morale = static_cast<int16_t>(heroMorale);
  purse = &wallet;
  BuyWhileGaining(mayTrade);
  WriteBackOffers();
}

// Both armies are copied, so the question can be asked about a meeting that never takes place.
int32_t AiArmyExchangeWorth(const Hero& hero, const Army& source, const Hero* other, int32_t* valueAdded) {
  Army army = hero.army, giver = source;
  AiArmyExchange e;
  e.target = &army;
  e.source = &giver;
  e.morale = static_cast<int16_t>(hero.GetMoraleBonus(false, false));
  e.advantage = static_cast<int16_t>(
      std::max(0, hero.GetPrimarySkillTotal() - (other ? other->GetPrimarySkillTotal() : 0)));
  const int32_t gain = e.MoveWhileGaining();
  if (valueAdded) *valueAdded = e.valueAdded;
  return gain;
}

// Army, giver, purse and offers are all copies. Trading is off because it goes through the
// player's real plan, which a mere estimate must not touch.
int32_t AiRecruitPlan(const AiArmyExchange& seller, const Army& army, int heroMorale, const Army* giver,
                      const std::array<int32_t, 7>& wallet, int32_t* valueAdded) {
  AiArmyExchange e = seller;
  for (AiRecruitOffer& offer : e.offers) offer.count = nullptr;  // nothing goes back to the seller
  Army target = army, source = giver ? *giver : Army();
  std::array<int32_t, 7> purse = wallet;
  e.target = &target;
  e.source = giver ? &source : nullptr;
  e.morale = static_cast<int16_t>(heroMorale);
  e.purse = &purse;
  e.valueAdded = 0;
  const int32_t gain = e.BuyWhileGaining(false);
  if (valueAdded) *valueAdded = e.valueAdded;
  return gain;
}

// Troops already in the garrison are taken before money is spent. Then, if the town has not built
// today, the dwelling whose first creatures would gain the hero most is built and bought from.
void AIPlayerPlan::ExchangeWithOwnTown(Hero& hero, Town& town) {
  if (!game || town.townOwner != hero.owner || hero.owner < 0 || hero.owner >= MAX_PLAYERS) return;
  Player& owner = game->players[hero.owner];
  Army& garrison = town.GetGarrisonArmy();
  const Hero* garrisonHero = town.garrisonHero >= 0 ? game->GetHero(town.garrisonHero) : nullptr;
  const int heroMorale = hero.GetMoraleBonus(false, false);

  AiArmyExchange e;
  e.InitFromTown(hero.owner, town);
  e.TakeTroops(hero, garrison, garrisonHero);
  // For the town's existing stock the price is not weighed: whatever improves the army and can be
  // paid for is bought.
  e.chargeWorth = 0;
  e.BuyTroops(hero.army, heroMorale, &garrison, owner.resources, true);

  if (town.builtToday) return;
  if (game->setup.difficulty == 0 && !game->TeamHasHumanPlayer(game->scenarioHeader.team[currentPlayerIndex & 7]))
    return;

  // A new dwelling whose first week's creatures would gain most, tried on copies.
  const uint64_t buildable = town.GetBuildableMask();
  int bestBuilding = -1;
  int32_t bestGain = 0;
  // Buildings 30 to 36 match creature slots 0 to 6. The trial purse has already paid for the
  // dwelling, so from 5000 gold and a dwelling at 3000 only 2000 is left for creatures. Here their
  // price is weighed against the gain.
  for (int b = 30; b <= 36; ++b) {
    if (!(buildable & BuildingBit(b))) continue;
    const auto& cost = town.GetBuildingCost(b);
    std::array<int32_t, 7> purse = owner.resources;
    bool affordable = true;
    for (int i = 0; i < 7; ++i) {
      affordable &= purse[i] >= cost[i];
      purse[i] -= cost[i];
    }
    if (!affordable) continue;
    const int creature = GetTownSlotCreature(town.townType, b - 30);
    if (creature < 0) continue;
    int16_t weekly = static_cast<int16_t>(std::min(creatureTraits[creature].growth, int32_t{32767}));
    AiArmyExchange trial;
    trial.InitWithOffer(hero.owner, creature, &weekly, false);
    const int32_t gain = AiRecruitPlan(trial, hero.army, heroMorale, &garrison, purse);
    if (gain > bestGain) {
      bestGain = gain;
      bestBuilding = b;
    }
  }
  if (bestBuilding < 0) return;
  const auto& cost = town.GetBuildingCost(bestBuilding);
  town.Build(bestBuilding, true, true);
  for (int i = 0; i < 7; ++i) owner.resources[i] -= cost[i];
  // The first exchange copied the stock before the dwelling stood, so the offers are read from the
  // town again.
  AiArmyExchange buy;
  buy.InitFromTown(hero.owner, town);
  buy.BuyTroops(hero.army, heroMorale, &garrison, owner.resources, true);
}

// The present guild level doubles as the building number of the next one, so level 0 asks for
// building 0. A skill of 0 gives a reach of 2, which allows growth up to the second level and no
// further.
void AIPlayerPlan::BuildMageGuildForHero(Hero& hero, Town& town) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  constexpr int WISDOM = 7;
  const int level = town.guildLevel;
  const int reach = hero.skillLevel[WISDOM] + 2;
  if (level >= 5 || level >= reach || !town.CanBuild(level)) return;
  auto enough = [](int v) { return v >= 3; };
  // A hero with less than 3 in either skill has little use for a guild: he gets only the first
  // level, and only while his book lacks both entries 35 and 37.
  if (!enough(hero.GetPrimary(2)) || !enough(hero.GetPrimary(3))) {
    if (level > 0 || hero.inBook[35] || hero.inBook[37]) return;
  }
  constexpr int WOOD = 0, ORE = 2;
  // A first level with enough wood and ore in stock is built without comparing towns.
  if (level > 0 || available[WOOD] < desired[WOOD] || available[ORE] < desired[ORE]) {
    // Another town whose guild stands higher is the better place to grow.
    const Player& p = game->players[player];
    for (int i = 0; i < p.townCount; ++i) {
      if (p.townIds[i] >= game->towns.size()) continue;
      const Town& other = game->towns[p.townIds[i]];
      if (&other == &town) continue;
      const int n = other.guildLevel;
      if (level < n && n < reach && other.CanBuild(n)) return;
    }
  }
  AiResources cost = town.GetBuildingCost(level);
  // Trading comes before the affordability test, because it may bring in the resources that are
  // lacking.
  TradeFor(cost, 1);
  if (town.CanAffordBuilding(level) && !town.builtToday) town.BuyBuilding(level);
}

// A cell that is already deadly stays so whatever is added. Other gains add up, -300 and -200
// giving -500, in 64 bits so that the sum cannot wrap before it is held at the floor.
void AiAddDanger(int32_t& entry, int32_t gain) {
  if (gain < -500000000 || entry <= -500000000) entry = AI_DEADLY_DANGER;
  else entry = static_cast<int32_t>(std::max<int64_t>(int64_t{entry} + gain, AI_DEADLY_DANGER));
}

// Adds the expected loss against each enemy hero to the cells he can reach, so ground covered by
// two enemies counts both. Allies, defeated players, heroes off the map and fights this hero would
// not lose by add nothing. The caller zeroes the grid beforehand.
void AdventureAI::FillDangerMap(const Hero& hero, std::vector<int32_t>& danger) {
  if (!game || !pathFinder || hero.owner < 0 || hero.owner >= MAX_PLAYERS) return;
  const int size = game->map.size;
  const size_t cells = static_cast<size_t>(size) * size * game->map.Levels();
  if (danger.size() < cells) danger.assign(cells, 0);
  const RouteFloor floor = GetRouteFloor();
  for (int q = 0; q < MAX_PLAYERS; ++q) {
    if (SameTeam(*game, q, hero.owner) || game->playerDefeated[q]) continue;
    const Player& enemy = game->players[q];
    for (int i = 0; i < enemy.heroCount && i < MAX_PLAYER_HEROES; ++i) {
      Hero* x = game->GetHero(enemy.heroIds[i]);
      if (!x || x->placement.level < 0) continue;
      const int32_t g = EstimateBattleGain(hero, x, x->army, nullptr, nullptr);
      if (g >= 0) continue;
      // The same enemy's reach serves every hero of every player until the ground near it changes.
      for (const uint32_t p : pathFinder->ReachedCellsKept(*x, x->GetMaxMovementPoints() + 300, x->GetMaxMovementPoints(), 3, floor)) {
        // Cells lie row by row, then level by level: at size 72 the point (5, 2) on level 1 has
        // index 5 + 72 * (2 + 72) = 5333.
        const size_t index = static_cast<size_t>(mappoint::X(p)) +
                             static_cast<size_t>(size) * (mappoint::Y(p) + static_cast<size_t>(mappoint::Level(p)) * size);
        if (index >= danger.size()) continue;
        AiAddDanger(danger[index], g);
      }
    }
  }
}
