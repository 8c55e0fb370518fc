/*
 * Holds small steps shared by the town dialogs, and an adapter that forwards the adventure map's
 * requests to those same dialogs. The two helpers that read the game state do nothing, or answer
 * false, without a game. Only StatusHover carries state from call to call, so a dialog keeps one
 * object across its mouse moves.
 */
#include "town/TownDialogCommon.h"

#include "adventure/actions/MapTownDialogs.h"
#include "engine/ui/TWidget.h"
#include "screens/THeroScreen.h"
#include "town/TShipyardDialog.h"
#include "town/TTavernDialog.h"
#include "town/TThievesGuildDialog.h"
#include "town/TTownChooserDialog.h"
#include "engine/ui/TWindow.h"
#include "world/Game.h"
#include "world/Player.h"

bool CurrentPlayerIsLocalHuman() { return game && game->IsLocalHumanPlayer(currentPlayerIndex); }

void ColourForLocalPlayer(TWindow& window) {
  if (!game) return;
  const int local = game->GetLocalPlayerIndex();
  if (local < 0 || local >= MAX_PLAYERS) return;
  window.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, 0, game->players[static_cast<size_t>(local)].colour);
}

void MakeInactive(TWidget& widget) {
  widget.flags = static_cast<uint16_t>((widget.flags | WIDGET_NO_HIT) & ~WIDGET_ACTIVE);
}

void ShowHeroPopup(const Hero& hero) {
  // The flag is global, so its earlier value is put back instead of false: a popup opened over a
  // read-only screen leaves that screen read-only.
  const bool viewOnly = heroScreenViewOnly;
  heroScreenViewOnly = true;
  ShowHeroScreen(hero.id, true, true, true);
  heroScreenViewOnly = viewOnly;
}

namespace {

class TownDialogsOnMap : public MapTownDialogs {
 public:
  bool OfferBoat() override { return OpenShipyard(0) == TSmallTownDialog::BUY; }
  void VisitTavern(uint32_t point) override { OpenMapTavern(point); }
  void ShowRanking() override {
    constexpr int EVERYTHING = 99;
    TThievesGuildDialog guild(EVERYTHING);
    guild.RunModal(false);
  }
  int ChooseTownForSpell(const std::vector<int>& towns) override {
    TTownChooserDialog chooser(true);
    for (int town : towns) chooser.AddTown(town);
    return chooser.Run();
  }
};

}  // namespace

MapTownDialogs& TheMapTownDialogs() {
  static TownDialogsOnMap dialogs;
  return dialogs;
}

bool StatusHover::Changed(const TWindow& window, const InputEvent& event) {
  const int now = window.WidgetIdAt(event.x, event.y);
  // Both parts must match: with the mouse still on control 5, modifiers going from 0 to 1 count as
  // a change.
  if (now == id && event.modifiers == modifiers) return false;
  id = now;
  modifiers = event.modifiers;
  return true;
}
