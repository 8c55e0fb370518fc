// The seams of the dialogs of screens/, apart from Seams.cpp: the adventure screen's turn
// screen names the world's message-box constants, which the toolkit's message box names too.
#include "adventure/screen/AdvTurnScreen.h"
#include "app/Seams.h"
#include "screens/ArmyExchange.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/TLevelUpDialog.h"

// A local human's hero that gains a level chooses its skill in the level-up dialog; the
// recruitment and the exchange dialogs show creatures in the creature window (recruitment's
// at (119, 32), an army slot's at (119, 20)).
void InstallScreensSeams() {
  adventureTurnScreen.chooseLevelUp = RunLevelUpDialog;
  creatureWindowCalls.showCreatureType = [](int type, bool modal) { ShowCreatureTypeInfo(type, 119, 32, !modal); };
  creatureWindowCalls.showStackPopup = [](Army& army, int slot, Hero* hero) {
    OpenCreatureInfo(army, slot, hero, nullptr, 119, 20, false, true);
  };
}
