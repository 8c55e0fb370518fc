// The computer player's trading at its marketplaces: the score of a cost in resource worth, and
// the sale of surplus resources to cover what a purchase lacks.
#include <algorithm>

#include "ai/PlayerPlan.h"
#include "screens/MarketRates.h"
#include "world/Game.h"
#include "world/Town.h"

namespace {

constexpr int MARKETPLACE = 14;

// Counts finished marketplaces only, and stops at 10 to stay inside the range AiMarketFactor is
// defined for. A result of 0 means no trading, so callers must test for it before asking for the
// factor.
int CountMarketplaces(int player) {
  int m = 0;
  for (const Town* t : AiTownsOf(player)) m += t->TestBuildingBit(MARKETPLACE, true) ? 1 : 0;
  return std::min(m, 10);
}

}  // namespace

int32_t AIPlayerPlan::ScoreCost(int32_t worth, const AiResources& cost) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return -1;
  const Player& p = game->players[player];
  for (int i = 0; i < 7; ++i) {
    // Only a resource that is short and brings no income forces the trade check; a shortage with
    // income is left to fill up over the coming days.
    if (p.resources[i] >= cost[i] || p.income[i] != 0) continue;
    AiResources balance{};
    std::vector<int32_t> counts;
    if (!ComputeTradeBalance(cost, 1, balance, counts) || !CanCoverByTrade(cost, balance, counts)) return -1;
    // One check is enough, because the balance already covers all seven resources together.
    break;
  }
  int32_t sum = 0;
  // The sum is cut to a whole number after each resource, so small fractions of weight are lost
  // along the way.
  for (int i = 0; i < 7; ++i) sum = static_cast<int32_t>(std::clamp(sum + cost[i] * weight[i], -2147483648.0, 2147483647.0));
  // A cost that weighs nothing scores nothing rather than dividing by zero.
  if (sum <= 0) return 0;
  return static_cast<int32_t>(int64_t{worth} * 1000 / sum);
}

// The requested count always stays the largest entry of counts: a resource is short only when
// stock < cost x count, so its own entry can't exceed count. CanCoverByTrade relies on this and on
// the ascending order.
bool AIPlayerPlan::ComputeTradeBalance(const AiResources& cost, int count, AiResources& balance,
                                       std::vector<int32_t>& counts) const {
  counts.assign(1, count);
  balance.fill(0);
  if (!game || player < 0 || player >= MAX_PLAYERS) return false;
  const Player& p = game->players[player];
  bool shortage = false, surplus = false;
  for (int i = 0; i < 7; ++i) {
    int64_t b = int64_t{p.resources[i]} - int64_t{cost[i]} * count;
    if (b < 0 && cost[i] > 0) {
      // With 10 in stock and a cost of 4, two units can be paid and the third can't, so the entry
      // is 10 / 4 + 1 = 3.
      counts.push_back(p.resources[i] / cost[i] + 1);
      shortage = true;
    } else {
      b -= std::max(reserve[i], 20);
      // A surplus must pass both limits. With 100 in stock, 20 needed, no reserve, 120 available
      // and 90 desired, the first limit leaves 60 but only 120 - 90 = 30 may be sold.
      b = std::min<int64_t>(b, int64_t{available[i]} - desired[i]);
      if (b > 0) surplus = true;
      else b = 0;
    }
    balance[i] = static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX));
  }
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return shortage && surplus;
}

bool AIPlayerPlan::CanCoverByTrade(const AiResources& cost, AiResources& balance,
                                   const std::vector<int32_t>& counts) const {
  if (!game || player < 0 || player >= MAX_PLAYERS || counts.empty()) return false;
  const Player& p = game->players[player];
  int m = CountMarketplaces(player);
  if (balance[0] >= 0 && p.income[0] > 0)
    for (const Town* t : AiTownsOf(player)) m += !t->TestBuildingBit(MARKETPLACE, true) && t->CanBuild(MARKETPLACE);
  m = std::min(m, 10);
  if (m == 0) return false;
  const double x = AiMarketFactor(m);

  int64_t proceeds = 0;
  for (int i = 0; i < 7; ++i)
    if (balance[i] > 0) proceeds = static_cast<int64_t>(proceeds + GetResourceValue(i) * double(balance[i]) * x);

  const size_t n = counts.size();
  std::vector<int64_t> needWorth(n, 0), unitWorth(n, 0);
  // For each unit count, needWorth is the value of everything missing at that count and unitWorth
  // the value of what one further unit would add.
  for (size_t k = 0; k < n; ++k)
    for (int j = 0; j < 7; ++j) {
      if (balance[j] >= 0) continue;
      const int64_t need = int64_t{counts[k]} * cost[j];
      if (p.resources[j] < need) {
        needWorth[k] += (need - p.resources[j]) * GetResourceValue(j);
        unitWorth[k] += int64_t{GetResourceValue(j)} * cost[j];
      }
    }
  int chosen = -1;
  for (size_t k = 0; k < n; ++k)
    if (proceeds >= needWorth[k]) chosen = static_cast<int>(k);
  if (chosen < 0) return false;
  if (chosen == static_cast<int>(n) - 1) return true;
  int64_t l = counts[chosen];
  // Between two neighbouring counts the same resources are short, so each extra unit costs
  // unitWorth. Take stock 10, cost 4, value 250 and counts 3 and 8: proceeds of 2700 pay the 500
  // missing at 3 and leave 2200, enough for two more units at 1000 each, so l becomes 5.
  if (l + 1 < counts[chosen + 1] && unitWorth[chosen] > 0)
    l = std::min<int64_t>(l + (proceeds - needWorth[chosen]) / unitWorth[chosen], counts[chosen + 1] - 1);
  for (int j = 0; j < 7; ++j)
    if (balance[j] < 0)
      balance[j] = static_cast<int32_t>(std::min<int64_t>(balance[j] + cost[j] * (counts[n - 1] - l), 0));
  return true;
}

bool AIPlayerPlan::BuildMarketplaces(const AiResources& balance) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return false;
  if (balance[0] < 0 || game->players[player].income[0] == 0) return false;
  bool bought = false;
  for (Town* t : AiTownsOf(player)) {
    if (t->TestBuildingBit(MARKETPLACE, true) || !t->CanBuild(MARKETPLACE)) continue;
    // The first town that can't pay ends the search, rather than letting later towns try.
    if (!t->CanAffordBuilding(MARKETPLACE)) break;
    bought |= t->BuyBuilding(MARKETPLACE);
  }
  return bought;
}

void AIPlayerPlan::TradeFor(const AiResources& cost, int count) {
  AiResources balance{};
  std::vector<int32_t> counts;
  if (!ComputeTradeBalance(cost, count, balance, counts) || !CanCoverByTrade(cost, balance, counts)) return;
  // A purchase changes the stock the balance was worked out from, so both steps run again before
  // anything is sold.
  if (BuildMarketplaces(balance) &&
      (!ComputeTradeBalance(cost, count, balance, counts) || !CanCoverByTrade(cost, balance, counts)))
    return;
  ExecuteTrades(balance);
}

void AIPlayerPlan::ExecuteTrades(AiResources& balance) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  const int m = CountMarketplaces(player);
  if (m == 0) return;
  const double x = AiMarketFactor(m);
  Player& p = game->players[player];
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7 && balance[i] > 0; ++j) {
      if (balance[j] >= 0 || i == j) continue;
      const double rate = GetTradeRate(i, j, x);
      if (!(rate > 0.0)) continue;
      // The rate is the units of i given for one unit of j. Adding 0.99999 rounds up, so that the
      // sale isn't a fraction too small to cover the shortage.
      const int64_t wanted = static_cast<int64_t>(0.99999 + rate * -double(balance[j]));
      // Sells only what buys whole units: at a rate of 2.5 a surplus of 6 gives two units for 5,
      // and the sixth stays in stock.
      const int64_t affordable = static_cast<int64_t>(rate * static_cast<int64_t>(balance[i] / rate));
      const int32_t sell = static_cast<int32_t>(std::min(wanted, affordable));
      if (sell <= 0) continue;
      balance[i] -= sell;
      p.resources[i] -= sell;
      const int32_t got = static_cast<int32_t>(sell / rate);
      balance[j] = std::min(balance[j] + got, 0);
      p.resources[j] += got;
    }
  }
  // The stock has changed, so the weights that ScoreCost divides by must be worked out afresh.
  UpdateResourceWeights();
}
