// The map's markets and schools: a trading post and an artifact merchant open the marketplace,
// a university its skills, a hill fort its upgrades and an altar of sacrifice its offerings,
// for a human player's hero at this machine; the university, the hill fort and the altar are
// then marked visited for the player's team.
// Computer players trade, learn and upgrade by their own rules and see no screen.
#include "adventure/actions/KnowledgeSites.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "engine/ui/AutoPlay.h"
#include "screens/MarketState.h"
#include "screens/TAltarDialog.h"
#include "screens/THillFortDialog.h"
#include "screens/TUniversityDialog.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"

namespace {
constexpr int ALTAR_CLASS = 2;
constexpr int ARTIFACT_MERCHANT_CLASS = 7;
constexpr int TRADING_POST_CLASS = 99;
constexpr int HILL_FORT_CLASS = 35;
constexpr int UNIVERSITY_CLASS = 104;
// The visited-kind bytes of the three.
constexpr int HILL_FORT_KIND = 14;
constexpr int UNIVERSITY_KIND = 24;
constexpr int ALTAR_KIND = 28;
}  // namespace

void VisitHandlers::VisitKnowledgeSite(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  if (VisitKnowledgeObject(hero, cell, point, withMessages)) return;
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
    case UNIVERSITY_CLASS: {
      // The university's record: object data bits 13-24.
      const size_t index = ObjectDataBits(cell.data, 13, 12);
      if (autoPlayFlag || index >= game->universities.size()) return;
      VisitUniversity(hero, game->universities[index].skills);
      MarkKindVisitedByTeam(*game, UNIVERSITY_KIND, currentPlayerIndex);
      break;
    }
    case ALTAR_CLASS:
      if (autoPlayFlag) return;
      VisitAltar(hero);
      MarkKindVisitedByTeam(*game, ALTAR_KIND, currentPlayerIndex);
      // The army may have changed: the route is searched again.
      if (advManager) advManager->InvalidateRouteSearch();
      break;
    case HILL_FORT_CLASS:
      VisitHillFort(hero);
      MarkKindVisitedByTeam(*game, HILL_FORT_KIND, currentPlayerIndex);
      break;
    default:
      return;
  }
  RedrawAfterVisitChange(withMessages);
}
