// The seams of the dialogs of screens/, apart from Seams.cpp: the adventure screen's turn
// screen names the world's message-box constants, which the toolkit's message box names too.
#include "adventure/screen/AdvTurnScreen.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "app/SeamList.h"
#include "app/Seams.h"
#include "screens/ArmyExchange.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/THeroScreen.h"
#include "screens/TKingdomOverviewWindow.h"
#include "screens/TLevelUpDialog.h"
#include "screens/TSpellBookDialog.h"
#include "town/TownManager.h"
#include "world/WorldHooks.h"

namespace {

// The adventure screen's way into the screens over it: the town screen in its place, the hero
// screen on top.
class GameScreenOpener : public AdvScreenOpener {
 public:
  void OpenTownScreen(int townId) override { TheTownScreenOpener().OpenTownScreen(townId); }
  bool OpenHeroScreen(int heroId, bool forbidDismissal, bool skipMapRedraw, bool popup) override {
    return ShowHeroScreen(heroId, forbidDismissal, skipMapRedraw, popup);
  }
  int OpenSpellBook(Hero& hero, int mode, bool expert) override { return RunSpellBook(hero, mode, nullptr, expert); }
  int OpenKingdomOverview() override {
    ShowKingdomOverview();
    return kingdomOverview.townScreenRequest == 2 ? kingdomOverview.requestedTown : -1;
  }
};

}  // namespace

bool LevelUpChoiceInstalled() { return static_cast<bool>(adventureTurnScreen.chooseLevelUp); }

AdvScreenOpener& TheGameScreenOpener() {
  static GameScreenOpener opener;
  return opener;
}

// A local human's hero that gains a level chooses its skill in the level-up dialog; the
// recruitment and the exchange dialogs show creatures in the creature window (recruitment's
// at (119, 32), an army slot's at (119, 20)).
void InstallScreensSeams() {
  adventureTurnScreen.chooseLevelUp = RunLevelUpDialog;
  creatureWindowCalls.showCreatureType = [](int type, bool modal) { ShowCreatureTypeInfo(type, 119, 32, !modal); };
  // A dismissed hero vanishes from the map with the visits' effect.
  heroScreenCalls.playVanishEffect = [] { PlayVanishEffect(0); };
  // A new game opens the spell book at its first page.
  worldHooks.scenarioReset = SpellBook::ResetRememberedPage;
  creatureWindowCalls.showStackPopup = [](Army& army, int slot, Hero* hero) {
    OpenCreatureInfo(army, slot, hero, nullptr, 119, 20, false, true);
  };
}
