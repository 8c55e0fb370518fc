// The map's markets and schools: a trading post and an artifact merchant open the marketplace,
// a university its skills and a hill fort its upgrades, for a human player's hero at this
// machine; the university and the hill fort are then marked visited for the player's team.
// A computer player's hero buys, learns and upgrades by the computer's own answers and sees no
// screen; so does the university's visitor while the computer plays for the human.
#include "adventure/actions/Visits.h"
#include "engine/ui/AutoPlay.h"
#include "screens/MarketState.h"
#include "screens/THillFortDialog.h"
#include "screens/TUniversityDialog.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/ComputerPlayer.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"

namespace {
constexpr int ARTIFACT_MERCHANT_CLASS = 7;
constexpr int TRADING_POST_CLASS = 99;
constexpr int HILL_FORT_CLASS = 35;
constexpr int UNIVERSITY_CLASS = 104;
// The visited-kind bytes of the two.
constexpr int HILL_FORT_KIND = 14;
constexpr int UNIVERSITY_KIND = 24;

// The university's record: object data bits 13-24; null when the data names none.
const UniversitySkills* UniversityOf(const MapCell& cell) {
  const size_t index = ObjectDataBits(cell.data, 13, 12);
  return index < game->universities.size() ? &game->universities[index] : nullptr;
}

// A computer player's hero at a merchant, a hill fort or a university: the computer's answers.
void AnswerForComputer(Hero& hero, MapCell& cell) {
  switch (cell.objectClass) {
    case ARTIFACT_MERCHANT_CLASS:
      if (cell.data >= 0 && static_cast<size_t>(cell.data) < game->merchantStocks.size())
        Computer().BuyAtArtifactMerchant(hero, game->merchantStocks[static_cast<size_t>(cell.data)]);
      break;
    case HILL_FORT_CLASS:
      Computer().BuyUpgrades(hero);
      MarkKindVisitedByTeam(*game, HILL_FORT_KIND, currentPlayerIndex);
      break;
    case UNIVERSITY_CLASS:
      if (UniversityOf(cell)) Computer().LearnSkills(cell, hero);
      break;
    default:
      break;
  }
}

}  // namespace

void VisitHandlers::VisitKnowledgeSite(Hero& hero, MapCell& cell, uint32_t, bool withMessages) {
  if (!game || !currentPlayer) return;
  if (!withMessages) {
    if (!hero.IsOwnedByHuman()) AnswerForComputer(hero, cell);
    return;
  }
  if (!currentPlayer->IsLocalHuman()) return;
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
      const UniversitySkills* university = UniversityOf(cell);
      if (!university) return;
      if (autoPlayFlag) {
        Computer().LearnSkills(cell, hero);
        break;
      }
      VisitUniversity(hero, university->skills);
      MarkKindVisitedByTeam(*game, UNIVERSITY_KIND, currentPlayerIndex);
      break;
    }
    case HILL_FORT_CLASS:
      VisitHillFort(hero);
      MarkKindVisitedByTeam(*game, HILL_FORT_KIND, currentPlayerIndex);
      break;
    default:
      return;
  }
  RedrawAfterVisitChange(withMessages);
}
