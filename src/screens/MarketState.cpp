/*
 * Opens the marketplace from a town, a trading post or an artifact merchant, and runs its dialogs
 * one after another. The entry points fill the shared marketState and then call RunMarketplace.
 * That loop builds the dialog for the current mode and takes the next mode from the window
 * manager's resultId, until it is MARKET_LEAVE or out of range. Two separate helpers list who can
 * receive a gift and build the message about sent resources.
 */
#include "screens/MarketState.h"

#include <memory>

#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TPicture.h"
#include "net/NetMsgCatalogue.h"
#include "screens/MarketRates.h"
#include "screens/TMarketDialogs.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"

// Values from the last visit stay here, so an entry point has to set town, hero, stock,
// marketCount, source and mode before running the marketplace.
MarketState marketState;

namespace {

constexpr int MARKETPLACE = 14;
constexpr int TEXT_NO_VISITOR = 274;
constexpr int MERCHANT_BUILDING = 0, CREATURE_MARKET_BUILDING = 4;  // within a town type's special buildings
constexpr int SPECIAL_BUILDINGS_PER_TYPE = 11;

Hero* VisitingHero(const Town& town) { return game ? game->GetHero(town.visitingHero) : nullptr; }

// Fills what every town entry point sets and runs the marketplace.
int OpenInTown(Town& town, Hero* hero, int mode) {
  MarketState& m = marketState;
  m.town = &town;
  m.hero = hero;
  m.stock = game ? &game->townMerchantStock : nullptr;
  // Counts the current player's marketplaces in all towns, not only in the one being visited.
  m.marketCount = CountMarketplaces(currentPlayerIndex);
  m.source = MARKET_FROM_TOWN;
  m.mode = mode;
  return RunMarketplace();
}

// A building that needs a visiting hero: the box that says none is in town.
void TellNoVisitor(const Town& town, int building) {
  // Names are stored 11 per town type, so building 4 of type 2 is entry 26. An entry outside the
  // table or without a name becomes an empty string, so the formatter does not get a null pointer.
  const int entry = SPECIAL_BUILDINGS_PER_TYPE * town.townType + building;
  const char* name = entry >= 0 && entry < SPECIAL_BUILDING_COUNT && specialBuildingNames[entry]
                         ? specialBuildingNames[entry]
                         : "";
  ShowMessageBox(FormatText(GeneralText(TEXT_NO_VISITOR), name).c_str(), MESSAGE_BOX_STYLE_OK, -1, -1,
                 COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

std::unique_ptr<TMarketDialog> MakeDialog(int mode, int x, int y) {
  switch (mode) {
    case MARKET_RESOURCES: return std::make_unique<TMarketResourceDialog>(x, y);
    case MARKET_TRANSFER: return std::make_unique<TMarketTransferDialog>(x, y);
    case MARKET_BUY_ARTIFACT: return std::make_unique<TMarketBuyArtifactDialog>(x, y);
    case MARKET_SELL_ARTIFACT: return std::make_unique<TMarketSellArtifactDialog>(x, y);
    // RunMarketplace rejects modes out of range before calling this. A new mode needs its own
    // case, or it would open the creature dialog.
    default: return std::make_unique<TMarketSellCreatureDialog>(x, y);
  }
}

}  // namespace

int CountMarketplaces(int player) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return 0;
  int count = 0;
  for (const Town& town : game->towns)
    if (town.townOwner == player && town.TestBuildingBit(MARKETPLACE, true)) ++count;
  return ClampMarketCount(count);
}

// The hero may be null here: trading resources needs no visitor, unlike the two buildings below.
int OpenTownMarketplace(Town& town) { return OpenInTown(town, VisitingHero(town), MARKET_RESOURCES); }

int OpenTownArtifactMerchant(Town& town) {
  Hero* hero = VisitingHero(town);
  if (!hero) {
    TellNoVisitor(town, MERCHANT_BUILDING);
    // Returns without touching marketState, as no dialog has run.
    return MARKET_LEAVE;
  }
  return OpenInTown(town, hero, MARKET_BUY_ARTIFACT);
}

int OpenTownCreatureMarket(Town& town) {
  Hero* hero = VisitingHero(town);
  if (!hero) {
    TellNoVisitor(town, CREATURE_MARKET_BUILDING);
    return MARKET_LEAVE;
  }
  return OpenInTown(town, hero, MARKET_SELL_CREATURE);
}

int OpenTradingPost() {
  MarketState& m = marketState;
  // No hero and no town: whatever was visited before, a trading post offers only its own modes.
  m.town = nullptr;
  m.hero = nullptr;
  m.stock = game ? &game->townMerchantStock : nullptr;
  // Places on the map trade at a fixed count, whatever the player owns.
  m.marketCount = MAP_MARKET_COUNT;
  m.source = MARKET_FROM_TRADING_POST;
  m.mode = MARKET_RESOURCES;
  return RunMarketplace();
}

int OpenArtifactMarket(Hero& hero, ArtifactStock& stock) {
  MarketState& m = marketState;
  m.town = nullptr;
  m.hero = &hero;
  // Only the addresses of the hero and the stock are kept, so both must stay alive while the
  // marketplace runs.
  m.stock = &stock;
  m.marketCount = MAP_MARKET_COUNT;
  m.source = MARKET_FROM_MERCHANT;
  m.mode = MARKET_BUY_ARTIFACT;
  return RunMarketplace();
}

int RunMarketplace() {
  MarketState& m = marketState;
  // The position is set once per visit, outside the loop, so switching modes does not reset it.
  m.dialogX = 100;
  m.dialogY = 3;
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
    mouseManager->Show(true);
  }
  int result = m.mode;
  while (m.mode != MARKET_LEAVE) {
    if (m.mode < 0 || m.mode >= MARKET_MODE_COUNT) {
      m.mode = MARKET_LEAVE;
      break;
    }
    std::unique_ptr<TMarketDialog> dialog = MakeDialog(m.mode, m.dialogX, m.dialogY);
    if (game) {
      const int local = game->GetLocalPlayerIndex();
      if (local >= 0 && local < MAX_PLAYERS)
        if (auto* background = dynamic_cast<TPicture*>(dialog->Control(TMarketDialog::BACKGROUND)))
          background->SetPlayerColour(game->players[static_cast<size_t>(local)].colour);
    }
    // The selection is cleared for each new dialog, so an amount or a choice from one mode does
    // not carry over into the next. This and the player list come before the first Refresh.
    m.amount = 0;
    m.backpackScroll = 0;
    m.offered = m.wanted = -1;
    m.tradeDone = 0;
    if (auto* transfer = dynamic_cast<TMarketTransferDialog*>(dialog.get())) transfer->ListPlayers();
    dialog->Refresh(false);
    // Set beforehand so that a dialog which closes without choosing another mode ends the visit.
    if (heroWindowManager) heroWindowManager->resultId = MARKET_LEAVE;
    dialog->RunModal(false);
    // The old dialog is destroyed before the next one is made. The result can still be read
    // because it is kept in the window manager.
    dialog.reset();
    result = heroWindowManager ? heroWindowManager->resultId : MARKET_LEAVE;
    m.mode = result;
  }
  return result;
}

int ListGiftRecipients(int giver, std::array<int32_t, 8>& players) {
  players.fill(-1);
  int count = 0;
  if (!game) return 0;
  // Recipients are packed to the front and the rest stays -1. With players 0 to 3 still in the
  // game except 2, and 1 giving, the list starts 0, 3 and the count is 2.
  for (int i = 0; i < MAX_PLAYERS && count < 7; ++i)
    if (i != giver && !game->playerDefeated[static_cast<size_t>(i)]) players[static_cast<size_t>(count++)] = i;
  return count;
}

NetMsg MakeResourcesSentMsg(int giver, int resource, int32_t amount) {
  NetMsg msg;
  // The 12 bytes are the three four-byte fields set below at offsets 0, 4 and 8 after the header.
  // Another field would need a larger size.
  msg.InitHeader(MSG_RESOURCES_SENT, NET_MSG_HEADER_SIZE + 12);
  msg.SetField(NET_MSG_HEADER_SIZE, giver);
  msg.SetField(NET_MSG_HEADER_SIZE + 4, resource);
  msg.SetField(NET_MSG_HEADER_SIZE + 8, amount);
  return msg;
}
