// The town hall and the building purchase as the town manager runs them: the hall's slots
// filled from the town's buildings and the current player's purse, the purchase dialog built
// for one building, and the building the player bought built once the hall has closed.
#include "adventure/screen/TResourceBar.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TWidget.h"
#include "town/TBuildingPurchaseDialog.h"
#include "town/TTownHallDialog.h"
#include "town/TTownWindow.h"
#include "town/TownManager.h"
#include "town/TownNetMsgHook.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int PURCHASE_X = 202, PURCHASE_Y = 40;

int LocalPlayerIndex() { return game ? game->GetLocalPlayerIndex() : 0; }

}  // namespace

// Works in three passes: the slots get their buildings, the affordable mask is gathered from those
// slots, and then the widgets are set. The masks come before the last pass because HallSlotState
// is handed both.
void TownManager::FillTownHall(TTownHallDialog& dialog) {
  if (!town) return;
  dialog.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, HALL_BACKDROP, LocalPlayerIndex());
  for (int j = 0; j < dialog.slotCount; ++j)
    dialog.hallSlotBuildings[static_cast<size_t>(j)] = static_cast<uint8_t>(HallSlotBuilding(*town, j));
  affordableMask = 0;
  // Once the town has built today the mask is 0, whatever it could otherwise build.
  buildableMask = town->builtToday ? 0 : town->GetBuildableMask();
  for (int j = 0; j < dialog.slotCount; ++j) {
    const int b = dialog.hallSlotBuildings[static_cast<size_t>(j)];
    if (town->CanAffordBuilding(b)) affordableMask |= BuildingBit(b);
  }
  for (int j = 0; j < dialog.slotCount; ++j) {
    const int b = dialog.hallSlotBuildings[static_cast<size_t>(j)];
    dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, HALL_PICTURE + j, b);
    const char* name = GetBuildingName(town->townType, b);
    // The text travels as a pointer in the message's integer argument; a building without a name
    // sends an empty string, not null.
    dialog.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, HALL_NAME + j, reinterpret_cast<intptr_t>(name ? name : ""));
    const int state = HallSlotState(*town, b, buildableMask, affordableMask);
    // A buyable slot hides its mark. For another state the mark is shown, with the state number
    // itself as its frame.
    if (state == HALL_STATE_BUYABLE) {
      dialog.SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, HALL_MARK + j, WIDGET_VISIBLE);
    } else {
      dialog.SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, HALL_MARK + j, WIDGET_VISIBLE);
      dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, HALL_MARK + j, state);
    }
    dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, HALL_BAR + j, HallBarFrame(*town, b, state));
  }
}

void TownManager::OpenTownHall() {
  if (!town) return;
  TTownHallDialog dialog(town->townType);
  // The dialog lives on this stack frame, so the pointer is cleared once the hall has closed.
  hallDialog = &dialog;
  FillTownHall(dialog);
  {
    // At the end of the block these go in reverse order: the scope gives the net hook its earlier
    // bar back before this bar is destroyed, and both go before the dialog.
    TResourceBar bar(&dialog, true);
    TownGiftBarScope giftBar(netListener.get(), &bar);
    bar.Update(false, false);
    dialog.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
    lastHoverId = -1;
    dialog.RunModal(false);
  }
  hallDialog = nullptr;
  if (resourceBar) resourceBar->Update(false, false);
  RedrawAll();
  if (pendingBuilding != -1) {
    // Copied and cleared first, so the request is already spent when the building starts; -1 means
    // nothing was bought.
    const int bought = pendingBuilding;
    pendingBuilding = -1;
    BuildWithAnimation(bought);
  }
  if (window) window->UpdateTownList(selectedTownIndex);
  RedrawAll();
}

bool TownManager::PurchaseStillAllowed(int building) const {
  return town && game && town->townOwner == currentPlayerIndex && game->IsLocalHumanPlayer(currentPlayerIndex) &&
         town->CanBuild(building) && town->CanAffordBuilding(building);
}

bool TownManager::OpenBuildingPurchase(int building, bool cannotBuy, bool rightButton) {
  if (!town || building < 0 || building >= NUM_BUILDINGS) return false;
  TBuildingPurchaseDialog dialog(PURCHASE_X, PURCHASE_Y, *town, building);
  dialog.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, PURCHASE_BACKGROUND, LocalPlayerIndex());
  dialog.AddCostItems(*town);
  // Cleared before the dialog is shown, so a right-click look, a cancel or a refused purchase
  // leaves -1 and OpenTownHall builds nothing.
  pendingBuilding = -1;
  if (rightButton) {
    // A right click only shows the building: the buttons are hidden and inactive, and the answer
    // is false.
    for (int id : {PURCHASE_BUY, PURCHASE_BUY_BOX, PURCHASE_CANCEL, PURCHASE_CANCEL_BOX})
      dialog.ClearWidgetFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE);
    if (heroWindowManager) heroWindowManager->WaitForClick(&dialog);
    return false;
  }
  if (cannotBuy) dialog.SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, PURCHASE_BUY, WIDGET_NO_HIT);
  dialog.RunModal(false);
  if (!heroWindowManager || heroWindowManager->resultId != PURCHASE_BUY) return false;
  // The buttons are not the only guard: the purchase is checked again as it is made.
  if (!PurchaseStillAllowed(building)) return false;
  pendingBuilding = building;
  Player& player = game->players[static_cast<size_t>(currentPlayerIndex)];
  const auto& cost = town->GetBuildingCost(building);
  // The price is taken now, while the building waits in pendingBuilding until the hall has closed.
  // With 20 of a resource and a cost of 5, 15 are left.
  for (size_t r = 0; r < cost.size(); ++r) player.resources[r] -= cost[r];
  return true;
}
