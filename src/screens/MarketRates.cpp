/*
 * Works out marketplace prices from the value and efficiency tables. The trading rules look up an
 * efficiency by market count, divide one side's worth by the other's and round the quotient into a
 * TradeRate. The functions that take a hero first find the artifact or creature stack, then hand
 * its cost to the matching sale rule. AmountsOfTrade and TradeAllowed apply a finished rate to a
 * chosen amount. Bad resource numbers, empty places and zero efficiency give rate 0, which
 * TradeAllowed refuses.
 */
#include "screens/MarketRates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/Army.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

const std::array<uint16_t, 7> resourceTradeValue = {250, 500, 250, 500, 500, 500, 1};
const std::array<uint16_t, 7> artifactPurchaseValue = {125, 250, 125, 250, 250, 250, 1};
// Entry 0 is zero in the three efficiency tables, so a player without a marketplace gets no trade.
const std::array<float, MAX_MARKET_COUNT + 1> resourceMarketEfficiency = {
    0.0f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.50f};
const std::array<float, MAX_MARKET_COUNT + 1> artifactMarketEfficiency = {
    0.0f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.55f, 0.60f, 0.60f};
const std::array<float, MAX_MARKET_COUNT + 1> creatureMarketEfficiency = {
    0.0f, 0.30f, 0.45f, 0.50f, 0.65f, 0.70f, 0.85f, 0.90f, 1.0f, 1.0f, 1.0f};

namespace {

bool ValidResource(int resource) { return resource >= 0 && resource < static_cast<int>(resourceTradeValue.size()); }

// The whole part of `x + 0.5`, for a finite positive quotient; a quotient too large for a
// count (or not finite) gives 0, which every caller takes as "no trade".
int32_t RoundHalfUp(double x) {
  const double r = std::floor(x + 0.5);
  // The range is tested before the cast because converting a double that does not fit an int32_t
  // is undefined.
  if (!std::isfinite(r) || r < 0.0 || r > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(r);
}

// The rule shared by resources and creatures: x wanted per offered unit's worth. At least 1,
// `rate` offered units buy one wanted unit; below 1, one offered unit brings `rate` wanted ones.
TradeRate RateOfQuotient(double x, int32_t held) {
  TradeRate t;
  // A negative holding counts as none, which keeps maxAmount from going below 0.
  held = std::max(held, 0);
  if (x >= 1.0) {
    t.rateDirection = 0;
    t.rate = RoundHalfUp(x);
    // Resource 1 for resource 0 at one market is 500 / (250 * 0.10), a rate of 20. Holding 45
    // gives a maxAmount of 2, and the 5 left over buy nothing.
    t.maxAmount = t.rate > 0 ? held / t.rate : 0;
  } else {
    t.rateDirection = 1;
    // Resource 6 for resource 0 at five markets is 1 / (250 * 0.30), whose inverse gives a rate of
    // 75. Here maxAmount counts offered units, so it is the whole holding.
    t.rate = RoundHalfUp(1.0 / x);
    t.maxAmount = t.rate > 0 ? held : 0;
  }
  return t;
}

}  // namespace

int ClampMarketCount(int marketplaces) { return std::clamp(marketplaces, 0, MAX_MARKET_COUNT); }

double MarketEfficiency(const std::array<float, MAX_MARKET_COUNT + 1>& table, int marketCount) {
  return static_cast<double>(table[ClampMarketCount(marketCount)]);
}

TradeAmounts AmountsOfTrade(const TradeRate& rate, int32_t amount) {
  // Widened before multiplying, so the product of two 32-bit numbers cannot overflow. With rate
  // 20, an amount of 2 gives {40, 2} in direction 0 and {2, 40} in direction 1.
  const int64_t a = amount;
  if (rate.rateDirection == 0) return {a * rate.rate, a};
  return {a, a * rate.rate};
}

bool TradeAllowed(const TradeRate& rate, int32_t amount, int64_t held) {
  if (rate.rate <= 0 || amount < 1 || amount > rate.maxAmount) return false;
  return AmountsOfTrade(rate, amount).given <= held;
}

uint16_t GetResourceValue(int resource) { return ValidResource(resource) ? resourceTradeValue[resource] : 0; }

double GetTradeRate(int offered, int wanted, double efficiency) {
  // Written as a negated comparison so that a NaN efficiency is rejected too.
  if (!ValidResource(offered) || !ValidResource(wanted) || !(efficiency > 0.0)) return 0.0;
  const double x = resourceTradeValue[wanted] / (resourceTradeValue[offered] * efficiency);
  // This rounds up where ResourceTradeRate rounds to nearest: 500 / (250 * 0.45) is about 4.44,
  // which gives 5 here and 4 there.
  if (x >= 1.0) return std::floor(x + 0.999);
  // Here x is below 1, so 1 / x is above 1 and its floor is not zero.
  return 1.0 / std::floor(1.0 / x);
}

TradeRate ResourceTradeRate(int offered, int wanted, int marketCount, int32_t held) {
  const double e = MarketEfficiency(resourceMarketEfficiency, marketCount);
  if (!ValidResource(offered) || !ValidResource(wanted) || e <= 0.0) return {};
  return RateOfQuotient(resourceTradeValue[wanted] / (resourceTradeValue[offered] * e), held);
}

TradeRate ResourceGiftRate(int32_t held) { return {1, 0, std::max(held, 0)}; }

TradeRate ArtifactPurchaseRate(int resource, int32_t artifactCost, int marketCount, int32_t held) {
  if (!ValidResource(resource)) return {};
  // The price per unit and the cost are both taken in single precision, as the prices shown
  // in the merchant's stock have always been.
  const float e2 = static_cast<float>(artifactPurchaseValue[resource] *
                                      MarketEfficiency(artifactMarketEfficiency, marketCount));
  const float k = static_cast<float>(artifactCost);
  // Tested before the division: no marketplace makes e2 zero, and an artifact without a positive
  // cost is not for sale.
  if (e2 <= 0.0f || k <= 0.0f) return {};
  TradeRate t;
  // A cost of 5000 paid in resource 0 at five markets is 5000 / (125 * 0.40), a rate of 100.
  // Holding 250 then allows 2.
  t.rate = RoundHalfUp(static_cast<double>(k) / static_cast<double>(e2));
  t.maxAmount = t.rate > 0 ? std::max(held, 0) / t.rate : 0;
  return t;
}

TradeRate ArtifactSaleRate(int32_t artifactCost, int resource, int marketCount) {
  const double e = MarketEfficiency(artifactMarketEfficiency, marketCount);
  if (!ValidResource(resource) || e <= 0.0) return {};
  // A cost of 5000 at five markets brings 5000 * 0.40 / 250 = 8 units of resource 0. A cost of 500
  // at one market comes to 0.4 and is raised to 1.
  const double y = std::max(1.0, static_cast<double>(artifactCost) * e / resourceTradeValue[resource]);
  const int32_t rate = RoundHalfUp(y);
  return {rate, 1, rate > 0 ? 1 : 0};
}

TradeRate CreatureSaleRate(int32_t goldCost, int32_t sellable, int resource, int marketCount) {
  const double e = MarketEfficiency(creatureMarketEfficiency, marketCount);
  if (!ValidResource(resource) || e <= 0.0 || goldCost <= 0) return {0, 1, 0};
  // At one market a creature costing 60 counts for 18. Resource 6 gives 1 / 18, so each creature
  // brings 18; resource 0 gives 250 / 18, so 14 creatures buy one unit.
  const double x = resourceTradeValue[resource] / (goldCost * e);
  return RateOfQuotient(x, sellable);
}

int32_t SellableCreatures(const Army& army, int slot) {
  if (slot < 0 || slot >= ARMY_SLOTS || army.types[slot] < 0) return 0;
  const int32_t count = std::max(army.counts[slot], 0);
  // An only stack of 10 can sell 9, and an only stack of 1 can sell none.
  return army.CountStacks() == 1 ? std::max(count - 1, 0) : count;
}

int32_t ArtifactAtPosition(const Hero& hero, int position) {
  const int worn = static_cast<int>(hero.worn.size());
  if (position >= 0 && position < worn) return hero.worn[position].id;
  // The position must lie below both backpackCount and BACKPACK_SIZE, so a count larger than the
  // array cannot lead past its end.
  if (position >= worn && position < worn + hero.backpackCount && position - worn < BACKPACK_SIZE)
    return hero.backpack[position - worn].id;
  return -1;
}

TradeRate GetArtifactTradeRate(const Hero& hero, int position, int resource, int marketCount) {
  const int32_t a = ArtifactAtPosition(hero, position);
  if (a < 0 || a >= NUM_ARTIFACTS) return {};
  return ArtifactSaleRate(artifactTraits[a].cost, resource, marketCount);
}

TradeRate GetCreatureTradeRate(const Hero& hero, int slot, int resource, int marketCount) {
  if (slot < 0 || slot >= ARMY_SLOTS) return {0, 1, 0};
  const int type = hero.army.types[slot];
  if (type < 0 || type >= NUM_CREATURES) return {0, 1, 0};
  // Entry 6 of the cost is the gold part, following the resource order of the trade values.
  return CreatureSaleRate(creatureTraits[type].cost[6], SellableCreatures(hero.army, slot), resource, marketCount);
}

bool HeroCanTakeArtifact(const Hero& hero, int artifact) {
  if (artifact < 0 || artifact >= NUM_ARTIFACTS) return false;
  if (hero.backpackCount < BACKPACK_SIZE) return true;
  // Bit s of this mask allows worn slot s. It matters only once the backpack is full.
  const uint32_t allowed = artifactTraits[artifact].slots;
  for (int s = 0; s < NUM_BODY_SLOTS; ++s)
    if (hero.worn[s].id == -1 && (allowed & (1u << s))) return true;
  return false;
}
