// The map's markets: a trading post and an artifact merchant open the marketplace for a human
// player's hero at this machine. Computer players trade by their own rules and see no screen.
#include "adventure/actions/Visits.h"
#include "screens/MarketState.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/Player.h"

namespace {
constexpr int ARTIFACT_MERCHANT_CLASS = 7;
constexpr int TRADING_POST_CLASS = 99;
}  // namespace

void VisitHandlers::VisitKnowledgeSite(Hero& hero, MapCell& cell, uint32_t, bool withMessages) {
  if (!game || !withMessages || !currentPlayer || !currentPlayer->IsLocalHuman()) return;
  switch (cell.objectClass) {
    case TRADING_POST_CLASS:
      ShowAdventureCursor();
      OpenTradingPost();
      break;
    case ARTIFACT_MERCHANT_CLASS:
      if (cell.data < 0 || static_cast<size_t>(cell.data) >= game->merchantStocks.size()) return;
      ShowAdventureCursor();
      OpenArtifactMarket(hero, game->merchantStocks[static_cast<size_t>(cell.data)]);
      break;
    default:
      return;
  }
  RedrawAfterVisitChange(withMessages);
}
