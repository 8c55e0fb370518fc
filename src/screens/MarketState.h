// The marketplace: one 601x593 screen in five modes (resources for resources, gifts to other
// players, artifacts bought from a merchant, a hero's artifacts sold, a hero's creatures sold).
// An entry point fills `marketState` with where the market was opened, whose stock and hero it
// serves and how many marketplaces set its rates; RunMarketplace then shows one dialog after
// another until the player leaves. Every trade is made on `currentPlayer`'s purse.
//
// The town's entry points are given the town whose screen is open; the map's entry points clear
// it, so that a trading post never offers the modes of a town visited before.
#pragma once

#include <array>
#include <cstdint>

#include "net/NetMsg.h"

struct Hero;
struct Town;
class TMarketDialog;

// Seven artifact ids a merchant offers; -1 marks a place whose artifact has been sold.
using ArtifactStock = std::array<int32_t, 7>;

enum MarketMode : int32_t {
  MARKET_RESOURCES = 0,      // TMarketResourceDialog
  MARKET_TRANSFER = 1,       // TMarketTransferDialog
  MARKET_BUY_ARTIFACT = 2,   // TMarketBuyArtifactDialog
  MARKET_SELL_ARTIFACT = 3,  // TMarketSellArtifactDialog
  MARKET_SELL_CREATURE = 4,  // TMarketSellCreatureDialog
  MARKET_MODE_COUNT = 5,
  MARKET_LEAVE = 30722,      // ends the visit
};

enum MarketSource : int32_t {
  MARKET_FROM_TOWN = 0,
  MARKET_FROM_TRADING_POST = 1,
  MARKET_FROM_MERCHANT = 2,  // an artifact merchant on the map
};

struct MarketState {
  ArtifactStock* stock = nullptr;   // the stock mode 2 offers
  Hero* hero = nullptr;             // whose artifacts and army modes 2-4 use; null at a trading post
  const Town* town = nullptr;       // the town whose buildings decide the mode buttons; null on the map
  int32_t marketCount = 0;          // 0-10, the index into the efficiency tables
  int32_t source = MARKET_FROM_TOWN;
  int32_t mode = MARKET_RESOURCES;  // the mode to show next, or MARKET_LEAVE
  int32_t dialogX = 100;            // where every market dialog stands
  int32_t dialogY = 3;
  uint8_t backpackScroll = 0;       // first backpack entry shown in mode 3
  int32_t tradeDone = 0;            // a trade was made since the dialog opened (picks the hint)
  int32_t offered = -1;             // selected item of the left-hand list, -1 none
  int32_t wanted = -1;              // selected item of the right-hand list, -1 none
  int32_t rate = 0;                 // the rate of the selection (MarketRates.h)
  int32_t rateDirection = 0;
  int32_t maxAmount = 0;
  int32_t amount = 0;               // chosen for the next trade
  std::array<TMarketDialog*, MARKET_MODE_COUNT> dialogs{};  // the dialog shown in each mode
};

extern MarketState marketState;

// The marketplaces `player` owns (towns with building 14 built or implied), at most 10.
int CountMarketplaces(int player);

// The town's marketplace: its visiting hero (or none), the towns' shared stock, mode 0.
int OpenTownMarketplace(Town& town);
// The town's artifact merchant (mode 2) and the creature market of building 21 (mode 4): both
// need a visiting hero; without one a box says so and nothing opens.
int OpenTownArtifactMerchant(Town& town);
int OpenTownCreatureMarket(Town& town);
// A trading post on the map: modes 0 and 1 at 5 marketplaces, no hero.
int OpenTradingPost();
// An artifact merchant on the map: mode 2 only, with the visiting hero and that merchant's stock.
int OpenArtifactMarket(Hero& hero, ArtifactStock& stock);
// Shows the dialogs from `marketState.mode` on until one closes with anything but a mode;
// returns that last result.
int RunMarketplace();

// The players a gift can go to: every other player of the game not defeated, in order.
int ListGiftRecipients(int giver, std::array<int32_t, 8>& players);
// ResourcesSentMsg (1074): the 20-byte header and the giver, resource and amount.
NetMsg MakeResourcesSentMsg(int giver, int resource, int32_t amount);
