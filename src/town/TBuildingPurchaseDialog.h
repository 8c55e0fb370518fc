// TBuildingPurchaseDialog: one building of the current town: its picture, name, description,
// the buildings it still needs and its cost as a row of resource icons with amounts. Opened
// from a town hall slot; with a press it runs with Buy and Cancel, with a right-click it shows
// only while the button is held. Buy is refused at the moment of purchase unless the town is
// the current player's, the building can be built today and the treasury pays for it, whatever
// the buttons showed (TownManager::OpenBuildingPurchase).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/TStandardDialog.h"

class Font;
struct Town;

enum : int {
  PURCHASE_BACKGROUND = 1,
  PURCHASE_PICTURE = 2,
  PURCHASE_TITLE = 3,
  PURCHASE_DESCRIPTION = 4,
  PURCHASE_REQUIREMENTS = 5,
  PURCHASE_STATUS_PICTURE = 6,
  PURCHASE_STATUS = 7,
  PURCHASE_BUY_BOX = 8,
  PURCHASE_CANCEL_BOX = 9,
  PURCHASE_BUY = 30722,
  PURCHASE_CANCEL = 30721,
};

// The places of the cost items (the icon's left edge less 18, its top) for n costs (1-7);
// empty for any other n.
std::vector<std::pair<int, int>> PurchaseCostPlaces(int n);
// The buildings that `building` still needs in the town, reduced to the topmost of each line
// (a building another missing one requires is left out; the hordes 18 and 24 keep what they
// need), as a mask.
uint64_t MissingRequirements(const Town& town, int building);
// "Requires:" and the names of the missing buildings, joined by ",  " and broken into lines
// before the name that would make a line wider than `width` pixels in `font`; "" when nothing
// is missing.
std::string RequirementsList(const Town& town, uint64_t missing, const Font& font, int width);

class TBuildingPurchaseDialog : public TStandardDialog {
 public:
  static constexpr int WIDTH = 395, HEIGHT = 520;
  static constexpr int REQUIREMENTS_WIDTH = 332;

  // Every control but the cost items; Buy is disabled when the town is not the current
  // player's, or in a network game when the current player is not a human at this machine.
  TBuildingPurchaseDialog(int x, int y, const Town& town, int building);
  ~TBuildingPurchaseDialog() override;

  // Control 5: why the building can never be bought here, or what it still needs, or that
  // nothing is missing.
  void SetRequirementsText(const Town& town, int building);
  // Adds the amount and the icon of each cost item.
  void AddCostItems(const Town& town);
  int HandleEvent(InputEvent& event) override;

  int building;
  int lastHoverId = -1;
  std::string buildingName;
};
