// The shipyard: offers a boat for 1000 gold and 10 wood. The dialog only asks; its callers (the
// town's shipyard and the shipyard on the map) test the boat's water cell and the boat limit
// first, and place the boat and take the price on Buy.
#pragma once

#include "adventure/actions/VisitBoats.h"  // the boat's price
#include "town/TSmallTownDialog.h"

struct Player;

// True when the player holds the boat's price.
bool CanAffordBoat(const Player& player);
// The boat sprite a town type's shipyard shows; "" for the types without one.
const char* ShipyardBoatSprite(int townTypeIndex);

class TShipyardDialog : public TSmallTownDialog {
 public:
  enum : int { GOLD_PRICE = 3, WOOD_PRICE = 4, FRAME = 5, BOAT_GROUP = 7 };

  explicit TShipyardDialog(int townTypeIndex);

  std::string StatusTextFor(int id) const override;
};

// Runs the shipyard dialog of a town type (the map passes 0): TSmallTownDialog::BUY or CANCEL.
int OpenShipyard(int townTypeIndex);
