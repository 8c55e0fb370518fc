// The trade screen of two meeting heroes, run over the map: the visitor on the left.
#include "adventure/actions/Visits.h"
#include "engine/loop/Executive.h"
#include "screens/SwapManager.h"

void VisitHandlers::RunHeroTrade(Hero& visitor, Hero& other) {
  if (!executive) return;
  SwapManager trade(visitor, other);
  executive->RunModal(&trade);
}
