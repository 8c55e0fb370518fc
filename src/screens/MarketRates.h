// The marketplace's prices: the trade value of each resource, the efficiencies that grow with
// the number of marketplaces a player owns, and the rates of the four kinds of trade (resources
// for resources, artifacts bought, artifacts sold, creatures sold) with the gift's one for one.
// The dialogs apply them to their selection; the computer players use the same tables.
#pragma once

#include <array>
#include <cstdint>

struct Army;
struct Hero;

constexpr int MAX_MARKET_COUNT = 10;  // more marketplaces than this trade no better
constexpr int MAP_MARKET_COUNT = 5;   // a trading post or an artifact merchant on the map

// Trade value per resource (wood, mercury, ore, sulfur, crystal, gems, gold).
extern const std::array<uint16_t, 7> resourceTradeValue;
// What one unit of a resource counts for when it pays for an artifact.
extern const std::array<uint16_t, 7> artifactPurchaseValue;
// Efficiencies by market count 0..10, kept in single precision: the rounding of several rates
// depends on the stored value (0.2f is a little above 0.2) being widened exactly.
extern const std::array<float, MAX_MARKET_COUNT + 1> resourceMarketEfficiency;
extern const std::array<float, MAX_MARKET_COUNT + 1> artifactMarketEfficiency;
extern const std::array<float, MAX_MARKET_COUNT + 1> creatureMarketEfficiency;

// The market count a player's marketplaces give: the number itself, at most 10.
int ClampMarketCount(int marketplaces);
// The efficiency of `table` at `marketCount` (clamped to 0..10), widened to double.
double MarketEfficiency(const std::array<float, MAX_MARKET_COUNT + 1>& table, int marketCount);

// The result of a rate rule. Direction 0: `rate` offered units buy one wanted unit, and a trade
// of `amount` gives `amount` wanted units. Direction 1: one offered unit brings `rate` wanted
// units, and a trade of `amount` takes `amount` offered units. `maxAmount` is the largest
// `amount` the player can afford; rate 0 means no trade is possible.
struct TradeRate {
  int32_t rate = 0;
  int32_t rateDirection = 0;
  int32_t maxAmount = 0;
  bool operator==(const TradeRate&) const = default;
};

// What a trade of `amount` takes from the offered side and gives on the wanted side.
struct TradeAmounts {
  int64_t given = 0;
  int64_t received = 0;
  bool operator==(const TradeAmounts&) const = default;
};
TradeAmounts AmountsOfTrade(const TradeRate& rate, int32_t amount);
// A trade is made only when the rate allows one, 1 <= amount <= maxAmount, and the offered
// units it takes are held: the dialogs check again when the trade is made.
bool TradeAllowed(const TradeRate& rate, int32_t amount, int64_t held);

// The trade value of `resource`; 0 for a number outside 0..6.
uint16_t GetResourceValue(int resource);
// The computer players' rule: the offered units per wanted unit, rounded up (unless within
// 0.001 above a whole number) when at least 1, else 1/n. 0 when the efficiency is 0.
double GetTradeRate(int offered, int wanted, double efficiency);

// One resource for another at `marketCount`, the player holding `held` units of the offered
// one. Computed even when both are the same resource (the dialog then offers no trade).
TradeRate ResourceTradeRate(int offered, int wanted, int marketCount, int32_t held);
// A gift to another player: one for one, up to everything held.
TradeRate ResourceGiftRate(int32_t held);
// The price in units of `resource` of an artifact costing `artifactCost`; direction 0.
TradeRate ArtifactPurchaseRate(int resource, int32_t artifactCost, int marketCount, int32_t held);
// Selling an artifact costing `artifactCost` for `resource`: at least 1 unit, one at a time.
TradeRate ArtifactSaleRate(int32_t artifactCost, int resource, int marketCount);
// Selling up to `sellable` creatures of gold cost `goldCost` for `resource`.
TradeRate CreatureSaleRate(int32_t goldCost, int32_t sellable, int resource, int marketCount);

// The creatures of army slot `slot` the hero may sell: all of them, less one when the slot is
// the army's only stack (a hero never sells his last creature).
int32_t SellableCreatures(const Army& army, int slot);
// The artifact at `position` of the hero's lists: worn slots 0..17, then 18 + backpack entry;
// -1 when the place is empty or outside the lists.
int32_t ArtifactAtPosition(const Hero& hero, int position);
// Selling the hero's artifact at `position` for `resource`; no trade for an empty place.
TradeRate GetArtifactTradeRate(const Hero& hero, int position, int resource, int marketCount);
// Selling creatures of the hero's army slot `slot` for `resource`.
TradeRate GetCreatureTradeRate(const Hero& hero, int slot, int resource, int marketCount);
// Whether a bought artifact reaches the hero: a free worn slot it fits, or room in the backpack.
// The merchant takes no payment otherwise.
bool HeroCanTakeArtifact(const Hero& hero, int artifact);
