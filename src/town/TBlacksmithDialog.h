// The blacksmith: sells the visiting hero the war machine of the town's type for the machine's
// gold cost. OpenBlacksmith refuses without a hero, runs the dialog, and makes the purchase
// after it has gone, testing once more that the sale still holds (a human at this machine
// plays, the town is the player's, the hero is the player's and lacks the machine, the gold is
// there).
#pragma once

#include <array>

#include "town/TSmallTownDialog.h"

struct Hero;
struct Player;

constexpr int BLACKSMITH_TOWN_TYPES = 8;
// The war machine creature each town type's blacksmith shows (its name, sprite and price)...
extern const std::array<int, BLACKSMITH_TOWN_TYPES> blacksmithCreature;
// ...and the artifact the hero receives.
extern const std::array<int, BLACKSMITH_TOWN_TYPES> blacksmithArtifact;

// The machine's price: the creature's gold cost.
int WarMachinePrice(int townTypeIndex);
// Whether `player` may buy the machine of the town type for `hero` (none: never): enough gold
// and the hero does not own the artifact already.
bool CanBuyWarMachine(const Player& player, const Hero* hero, int townTypeIndex);

class TBlacksmithDialog : public TSmallTownDialog {
 public:
  enum : int { PRICE = 3, GOLD_ICON = 4, FRAME = 5 };

  TBlacksmithDialog(int heroId, int townTypeIndex);

  std::string StatusTextFor(int id) const override;
  // Any right-click: the artifact's description as a popup.
  void OnRightClick(int id) override;
  void ShowArtifactHelp() const;

 private:
  int townType_;
};

// The sale after the dialog, tested once more: a human at this machine plays, the hero is the
// current player's and may buy (CanBuyWarMachine). True when the hero got the machine.
bool SellWarMachine(Hero& hero, int townTypeIndex);
// The blacksmith of a town type for a hero (-1: none, refused with a message).
void OpenBlacksmith(int heroId, int townTypeIndex);
