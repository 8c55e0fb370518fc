/*
 * Builds the shipyard's window on the shared small town frame and reports the player's choice. The
 * constructor adds the price labels and icons and, for some town types, a boat animation, then
 * hands over to Finish, which has to come last. Neither wood nor gold is taken here.
 */
#include "town/TShipyardDialog.h"

#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"
#include "world/Player.h"

namespace {

constexpr int RESOURCE_WOOD = 0;
constexpr int TEXT_BUY = 599, TEXT_CANCEL = 600;
constexpr int CAPTIONS = 12;
constexpr int PICTURE_TYPE = 0x800;
constexpr int NO_ID = -1;

}  // namespace

// Both amounts must be met; holding exactly the price is enough.
bool CanAffordBoat(const Player& player) {
  return player.resources[RESOURCE_GOLD] >= BOAT_PRICE_GOLD && player.resources[RESOURCE_WOOD] >= BOAT_PRICE_WOOD;
}

const char* ShipyardBoatSprite(int townTypeIndex) {
  switch (townTypeIndex) {
    case 0: return "AB02_.def";
    case 4: return "AB01_.def";
    case 7: return "AB03_.def";
    default: return "";
  }
}

TShipyardDialog::TShipyardDialog(int townTypeIndex) : TSmallTownDialog("TPShip.pcx") {
  Own(new TTextWidget(0, 15, WIDTH, 30, "", "bigfont.fnt", 7, TITLE, 1, 0));
  Own(new TTextWidget(0, 210, WIDTH, 30, "", "medfont.fnt", 1, TEXT_LINE, 1, 0));
  // The price labels are literals, separate from the constants that CanAffordBoat tests, so a
  // change of price touches both.
  Own(new TTextWidget(84, 285, 66, 20, "1000", "smalfont.fnt", 1, GOLD_PRICE, 1, 0));
  Own(new TTextWidget(179, 285, 66, 20, "10", "smalfont.fnt", 1, WOOD_PRICE, 1, 0));
  Own(new TSpriteWidget(101, 245, 32, 32, NO_ID, "resource.def", RESOURCE_GOLD, 0, false, 0, SPRITE_PLACE_CORNER));
  Own(new TSpriteWidget(196, 245, 32, 32, NO_ID, "resource.def", RESOURCE_WOOD, 0, false, 0, SPRITE_PLACE_CORNER));
  Own(new TPicture(100, 69, 128, 96, FRAME, "tpshipbk.pcx", PICTURE_TYPE));
  const char* boat = ShipyardBoatSprite(townTypeIndex);
  // Town types without a boat get no sprite widget, and Finish takes null, which the animation
  // step tests for.
  TSpriteWidget* sprite =
      *boat ? Own(new TSpriteWidget(116, 85, 96, 64, ANIMATION, boat, 0, BOAT_GROUP, false, 0, SPRITE_PLACE_CORNER))
            : nullptr;
  // Without a game Buy is inactive.
  Finish(sprite, CAPTIONS, game && CanAffordBoat(game->GetLocalPlayer()));
}

std::string TShipyardDialog::StatusTextFor(int id) const {
  if (id == CANCEL) return GeneralText(TEXT_CANCEL);
  if (id == BUY) return GeneralText(TEXT_BUY);
  return "";
}

int OpenShipyard(int townTypeIndex) {
  TShipyardDialog dialog(townTypeIndex);
  dialog.RunModal(false);
  // Without a window manager the answer counts as a cancel, so the caller buys nothing.
  return heroWindowManager ? heroWindowManager->resultId : TSmallTownDialog::CANCEL;
}
