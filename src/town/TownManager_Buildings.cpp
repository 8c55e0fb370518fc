// Presses on the town screen: a left press on a building runs what the building does (by its
// id and the town's type), a right-click shows its description; the panel's other controls,
// the town list and the buttons; and the building actions the town manager carries out itself
// (the hall and the grail, the shipyard, the gate, the extra creature, the transformation).
#include <string>
#include <vector>

#include "adventure/actions/MapTownDialogs.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/QuickViews.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TWidget.h"
#include "screens/TCreatureInfoDialog.h"
#include "town/TArmyStrip.h"
#include "town/TShipyardDialog.h"
#include "town/TownDialogCommon.h"
#include "town/TTownWindow.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "world/BuildingDescription.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/WorldHooks.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int GRAIL_ARTIFACT = 2;
constexpr int GRAIL_BUILDING = 26;
constexpr int RESOURCE_WOOD = 0;
constexpr int BOAT_BUILDING = 20;  // the boat waiting at the shipyard
constexpr int TEXT_GRAIL_QUESTION = 598, TEXT_GRAIL_NOT_HERE = 674, TEXT_NO_VISITOR = 127, TEXT_BOAT_LIMIT = 52;
constexpr int COMMAND_NO_EXTRA_CREATURE = 30;
constexpr int HELP_LIST_UP = 15, HELP_LIST_DOWN = 16;
constexpr int CURRENT_PLAYER_HERO_VIEW = 2, TOWN_VIEW_DETAIL = 3;

void ShowOk(const char* text) {
  ShowMessageBox(text, MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
}

}  // namespace

// The text is built into a local string that lives until the message box call has returned,
// because the box is given only a character pointer. The picture is chosen by component and index:
// building 22 in a town of type 3 is picture 22 of COMPONENT_BUILDING + 3. The style separates a
// press (OK box) from a right-click (popup). Without a town nothing is shown.
void TownManager::ShowBuildingDescription(int building, int style) {
  if (!town) return;
  const std::string text = GetBuildingDescription(*town, building, true, true);
  ShowMessageBox(text.c_str(), style, -1, -1, COMPONENT_BUILDING + town->townType, building, -1, 0, 0, -1, -1, 0);
}

// Both the entry and its text can be null; in either case no box opens, rather than an empty one.
void TownManager::ShowTownHelp(int entry, int style) {
  const HelpTextPair* help = TownHelpEntry(entry);
  if (help && help->help) ShowMessageBox(help->help, style, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
}

// The market is passed as a member pointer so that the steps after it stay the same for each kind
// of market. The bar is updated only when the market call has returned, so that it draws the
// resources the trade left, and the stack selection made before the visit is dropped.
void TownManager::Trade(void (TownManager::*market)()) {
  (this->*market)();
  if (resourceBar) resourceBar->Update(true, true);
  ClearSelection();
}

// Works in two stages. The switch handles ids with an action of their own and returns; ids that
// reach its default, such as 30 and above, go on to the dwelling tests below it. The town must be
// set: OnControlPress checks that before it calls.
void TownManager::OnBuildingPress(int building) {
  const int type = town->townType;
  switch (building) {
    case 0: case 1: case 2: case 3: case 4:
      OpenMageGuild();
      town->TeachSpells(nullptr);
      RedrawAll();
      return;
    case 5: OpenTavern(); RedrawAll(); return;
    case 6: ShipyardPurchase(); return;
    case 7: case 8: case 9: OpenFortDialog(); return;
    case 10: case 11: case 12: case 13: OnHallClick(); return;
    case 14:
      // When it is not a local human's turn the press ends here without a market and without a
      // description.
      if (CurrentPlayerIsLocalHuman()) Trade(&TownManager::OpenMarketplace);
      return;
    case 15: ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK); return;
    case 16: OpenBlacksmith(type); if (resourceBar) resourceBar->Update(true, true); return;
    case 17:
      if (type == 2 || type == 5) Trade(&TownManager::OpenArtifactMerchant);
      else ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK);
      return;
    case 21:
      if (type == 6) Trade(&TownManager::OpenCreatureMarket);
      else ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK);
      return;
    // Id 22 stands for a different building in each town type, so the type picks the action. Types
    // without a case of their own, such as 1 and 2, fall back to the description.
    case 22:
      switch (type) {
        case 0: OpenTavern(); RedrawAll(); return;
        case 3:
          // TravelToTown would switch the screen to the chosen town even with no hero to send, so
          // the visitor is required here, where -1 means that nobody is visiting.
          if (town->visitingHero != -1) TravelToTown();
          else ShowOk(GeneralText(TEXT_NO_VISITOR));
          return;
        case 4: OpenCreatureTransform(); return;
        case 5: RecruitExtraCreature(); RedrawAll(); return;
        // Passes 0 and not the town's own type 6, so this building sells what the blacksmith of a
        // type 0 town sells; id 16 passes the real type.
        case 6: OpenBlacksmith(0); if (resourceBar) resourceBar->Update(true, true); return;
        default: ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK); return;
      }
    // The return stands outside the test, so in the other town types a press on 23 ends silently
    // and never reaches the dwelling code below.
    case 23:
      if (type == 2 || type == 3 || type == 5 || type == 6) ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK);
      return;
    case 26: ShowBuildingDescription(building, MESSAGE_BOX_STYLE_OK); return;
    default: break;
  }
  // HordeDwelling gives a dwelling index, or a negative number when the building is no horde
  // building of this town type. Otherwise the index follows from the id: building 33 is dwelling
  // 33 - 30 = 3.
  if (const int horde = HordeDwelling(type, building); horde >= 0) RecruitFromDwelling(horde);
  else if (building >= 30 && building < NUM_BUILDINGS) RecruitFromDwelling(building - 30);
}

// The horde test comes first, so that a building which belongs to a dwelling shows that dwelling's
// creature before the general ranges are tried. Ids 20 and 27 to 29, and 23 in the types where a
// press on it does nothing either, show no popup; what remains gets its description.
void TownManager::OnBuildingRightClick(int building) {
  const int type = town->townType;
  if (const int horde = HordeDwelling(type, building); horde >= 0) {
    ShowDwellingCreatureInfo(horde);
  } else if (building >= 30 && building < NUM_BUILDINGS) {
    ShowDwellingCreatureInfo(building - 30);
  } else if (building == 20 || (building >= 27 && building <= 29)) {
    return;
  } else if (building == 23 && !(type == 2 || type == 3 || type == 5 || type == 6)) {
    return;
  } else {
    ShowBuildingDescription(building, MESSAGE_BOX_STYLE_POPUP);
  }
}

void TownManager::OnControlPress(int id, bool right, const InputEvent& event) {
  if (!town || !window) return;
  // The resolved id replaces the control's id for the whole method, so this must come before the
  // range tests. Those tests run from buildings to strips, list, icons, creatures and resource
  // bar, and a branch that recognises the id returns.
  id = ResolveBuilding(id, event.x, event.y);
  outlinedBuilding = -1;
  if (id >= 0 && id < NUM_BUILDINGS) {
    if (right) OnBuildingRightClick(id);
    else OnBuildingPress(id);
    return;
  }
  // Each strip has seven consecutive ids, so a slot is the id less the first one: 143 is visitor
  // slot 143 - 140 = 3, and 117 is garrison slot 2.
  const bool garrisonSlot = id >= 115 && id <= 121, visitorSlot = id >= 140 && id <= 146;
  if (garrisonSlot || visitorSlot || id == TOWN_GARRISON_CREST || (id >= 122 && id <= 125)) {
    if (!right) {
      // The press does not work out an action itself. It carries out the one that the last hover
      // left pending, which is also the one the status bar announced.
      DoExchangeAction(exchangeState.pendingAction);
      // The pointer still rests on the strip: describe it again, so that the status bar and the
      // next press follow the new selection even when the mouse has not moved (a second press
      // on a selected stack opens its information).
      InputEvent hover = event;
      hover.item = id;
      OnHover(hover);
    } else if (garrisonSlot || visitorSlot) {
      TArmyStrip* strip = garrisonSlot ? exchangeState.garrisonStrip : exchangeState.visitorStrip;
      const int slot = id - (garrisonSlot ? 115 : 140);
      // An empty slot shows nothing: it needs both a valid type and a count above zero. The window
      // opened here never offers to dismiss the stack, unlike the one opened by a second left
      // press.
      if (strip && strip->army && strip->army->types[static_cast<size_t>(slot)] >= 0 &&
          strip->army->counts[static_cast<size_t>(slot)] > 0)
        ::OpenCreatureInfo(*strip->army, slot, visitorSlot ? VisitingHero() : nullptr, town, TOWN_CREATURE_INFO_X,
                           TOWN_CREATURE_INFO_Y, false, true);
    } else if ((id == TOWN_GARRISON_PORTRAIT_MARK || id == TOWN_VISITOR_PORTRAIT_MARK) && game) {
      // The hero's quick view, by the hero's id (never its portrait number).
      const Hero* hero = game->GetHero(id == TOWN_GARRISON_PORTRAIT_MARK ? town->garrisonHero : town->visitingHero);
      if (hero) {
        THeroQuickView view(*hero, CURRENT_PLAYER_HERO_VIEW);
        view.CentreOn(320, 370);
        ShowPopupUntilRelease(&view);
      }
    }
    return;
  }
  // A left press on an arrow does nothing yet: the list scrolls in OnRelease. The return keeps the
  // press from reaching the pending exchange at the end of this method.
  if (id == TOWN_LIST_UP || id == TOWN_LIST_DOWN) {
    if (right) ShowTownHelp(id == TOWN_LIST_UP ? HELP_LIST_UP : HELP_LIST_DOWN, MESSAGE_BOX_STYLE_POPUP);
    return;
  }
  if (id >= TOWN_LIST_FIRST_ROW && id < TOWN_LIST_FIRST_ROW + TTownWindow::LIST_ROWS) {
    // A row counts from the top of the visible part: with firstVisibleTown at 2, the second row
    // (offset 1) is town 3 of the player's list. Rows past the player's last town are ignored.
    const int index = window->firstVisibleTown + id - TOWN_LIST_FIRST_ROW;
    const Player* local = game ? &game->GetLocalPlayer() : nullptr;
    if (!local || index >= local->townCount) return;
    if (right) {
      TTownQuickView view(game->towns[static_cast<size_t>(local->townIds[static_cast<size_t>(index)])], TOWN_VIEW_DETAIL);
      view.CentreOn(520, 370);
      ShowPopupUntilRelease(&view);
    } else if (index != selectedTownIndex) {
      SelectListTown(index);
    }
    return;
  }
  if (id == TOWN_HALL_ICON) {
    if (!right) return;
    // The lowest id among 10 to 12 whose bit is set wins; with none of them set, 13 is shown
    // without a test, so the icon has a description in each case.
    int hall = 13;
    for (int b = 10; b <= 12; ++b)
      if (town->TestBuildingBit(b, false)) {
        hall = b;
        break;
      }
    ShowBuildingDescription(hall, MESSAGE_BOX_STYLE_POPUP);
    return;
  }
  if (id == TOWN_FORT_ICON) {
    if (!right) return;
    // Unlike the hall there is no fallback: a town with none of 7, 8 and 9 shows nothing.
    for (int b = 7; b <= 9; ++b)
      if (town->TestBuildingBit(b, false)) {
        ShowBuildingDescription(b, MESSAGE_BOX_STYLE_POPUP);
        break;
      }
    return;
  }
  // A creature has two controls, its picture and its growth text, and both lead to the same slot
  // index. The popup is placed at the right edge of the picture whichever of the two was pressed,
  // while its text is the help of the pressed control, or empty if that has none.
  const bool picture = id >= TOWN_CREATURE_FIRST_PICTURE && id < TOWN_CREATURE_FIRST_PICTURE + 7;
  const bool growth = id >= TOWN_CREATURE_FIRST_TEXT && id < TOWN_CREATURE_FIRST_TEXT + 7;
  if (picture || growth) {
    const int slot = id - (picture ? TOWN_CREATURE_FIRST_PICTURE : TOWN_CREATURE_FIRST_TEXT);
    const int creature = window->creatureTypes[static_cast<size_t>(slot)];
    const TWidget* w = window->creaturePictures[static_cast<size_t>(slot)];
    if (!right || creature < 0 || !w) return;
    const TWidget* text = window->FindWidget(id);
    ShowMessageBox(text && text->Help() ? text->Help() : "", MESSAGE_BOX_STYLE_POPUP, w->x + w->width, w->y,
                   COMPONENT_CREATURE, creature, -1, 0, 0, -1, -1, 0);
    return;
  }
  if (const int entry = ResourceBarHelpEntry(id); entry >= 0) {
    ShowTownHelp(entry, right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK);
    return;
  }
  // Unlike the strip branch, the copied event keeps its own item for the new description.
  if (!right) {
    // A press where no building is drawn, or on any other control: the pending exchange.
    DoExchangeAction(exchangeState.pendingAction);
    InputEvent hover = event;
    OnHover(hover);
  }
}

void TownManager::OnRelease(int id, bool right) {
  (void)right;
  if (!window) return;
  const Player* local = game ? &game->GetLocalPlayer() : nullptr;
  const int count = local ? local->townCount : 0;
  if (id == TOWN_LIST_UP) {
    if (window->firstVisibleTown > 0) --window->firstVisibleTown;
    window->UpdateTownList(selectedTownIndex);
    RedrawAll();
  } else if (id == TOWN_LIST_DOWN) {
    // The bound keeps the last page full: with LIST_ROWS + 2 towns the first visible index stops
    // at 2. With no more towns than rows the bound is zero or less and the list stays where it is.
    if (window->firstVisibleTown < count - TTownWindow::LIST_ROWS) ++window->firstVisibleTown;
    window->UpdateTownList(selectedTownIndex);
    RedrawAll();
  } else if (id == TOWN_SPLIT) {
    // From here DescribeSlotExchange offers a split instead of a move or merge, until the split is
    // carried out or the selection is cleared. The strips are redrawn with the type of the
    // selected stack, or -1 when no stack is selected.
    exchangeState.splitMode = true;
    const int moving = exchangeState.sourceStrip && exchangeState.sourceStrip->army && exchangeState.sourceSlot >= 0
                           ? exchangeState.sourceStrip->army->types[static_cast<size_t>(exchangeState.sourceSlot)]
                           : -1;
    if (exchangeState.garrisonStrip) exchangeState.garrisonStrip->Refresh(moving);
    if (exchangeState.visitorStrip) exchangeState.visitorStrip->Refresh(moving);
  }
}


// One hero is considered for the grail: the visitor, or the garrison hero when there is no
// visitor. A yes builds the grail and returns; a no, or a town that may not have it, goes on to
// the ordinary hall screen.
void TownManager::OnHallClick() {
  Hero* hero = game ? game->GetHero(town->visitingHero) : nullptr;
  if (!hero && game) hero = game->GetHero(town->garrisonHero);
  if (hero && hero->OwnsArtifact(GRAIL_ARTIFACT) && !town->TestBuildingBit(GRAIL_BUILDING, false) &&
      CurrentPlayerIsLocalHuman()) {
    if (town->IsAllowed(GRAIL_BUILDING)) {
      ShowMessageBox(GeneralText(TEXT_GRAIL_QUESTION), MESSAGE_BOX_STYLE_YES_NO, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
      if (heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES) {
        // The artifact is taken first, then the building goes up, and victory is tested last, when
        // the grail already stands in the town.
        hero->RemoveArtifact(GRAIL_ARTIFACT);
        BuildWithAnimation(GRAIL_BUILDING);
        TestVictory(VictoryTest::GrailBuilt, town->townId);
        return;
      }
    } else if (!game->grailNoticeShown) {
      // The flag is kept in the game and not in this screen, so the notice appears once and later
      // presses go straight to the hall.
      game->grailNoticeShown = 1;
      ShowOk(GeneralText(TEXT_GRAIL_NOT_HERE));
    }
  }
  OpenTownHall();
}

void TownManager::ShipyardPurchase() {
  // The exit button is dimmed for the whole purchase and restored on the last line. There is no
  // return in between; one added there would leave the button dimmed.
  if (heroWindowManager) heroWindowManager->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, TOWN_EXIT, TOWN_DIM_FLAGS);
  // A boat or a hero on the water cell leaves no room for a new boat, as the boat limit does.
  const MapCell* spot =
      game && town->HasBoatSpot() ? game->GetCell(mappoint::Pack(town->boatX, town->boatY, town->townLevel)) : nullptr;
  if (game && (game->CountBoats() >= MAX_BOATS || (spot && BoatSpotTaken(*spot)))) {
    ShowMessageBox(GeneralText(TEXT_BOAT_LIMIT), MESSAGE_BOX_STYLE_OK, 208, 40, -1, 0, -1, 0, 0, -1, -1, 0);
  } else if (game && RunShipyardDialog() == MESSAGE_BOX_OK) {
    const int local = game->GetLocalPlayerIndex();
    Player& player = game->players[static_cast<size_t>(local)];
    // The purchase is tested again when it is made: whose turn and town it is, and the price.
    if (CurrentPlayerIsLocalHuman() && town->townOwner == local && CanAffordBoat(player) &&
        game->AddBoat(town->boatX, town->boatY, town->townLevel, local, false, 0) != -1) {
      // AddBoat is the last test of the condition, so the earlier ones refuse before a boat is
      // placed, and its -1 leaves the resources untouched. Payment therefore follows only a boat
      // that is already on the map.
      BuildWithAnimation(BOAT_BUILDING);
      player.resources[RESOURCE_GOLD] -= BOAT_PRICE_GOLD;
      player.resources[RESOURCE_WOOD] -= BOAT_PRICE_WOOD;
      if (resourceBar) resourceBar->Update(true, true);
    }
  }
  if (heroWindowManager) heroWindowManager->SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, TOWN_EXIT, TOWN_DIM_FLAGS);
}

void TownManager::TravelToTown() {
  const Player* local = game ? &game->GetLocalPlayer() : nullptr;
  if (!local) return;
  std::vector<int> towns;
  for (int i = 0; i < local->townCount; ++i) {
    const int id = local->townIds[static_cast<size_t>(i)];
    if (id < 0 || static_cast<size_t>(id) >= game->towns.size() || id == town->townId) continue;
    const Town& other = game->towns[static_cast<size_t>(id)];
    // A destination must be of type 3, have building 22 and have no visitor, because the hero
    // takes the visitor's place there. The current town was passed over above.
    if (other.townType == 3 && other.TestBuildingBit(22, true) && other.visitingHero == -1) towns.push_back(id);
  }
  const int chosen = ChooseGateTown(towns);
  if (chosen < 0) {
    RedrawAll();
    return;
  }
  // The hero must be fetched before town is changed: afterwards town->visitingHero would be read
  // from the destination, which was chosen because it has no visitor.
  Hero* hero = game->GetHero(town->visitingHero);
  town = &game->towns[static_cast<size_t>(chosen)];
  if (hero) TeleportToTown(*hero, *town);
  town->TeachSpells(nullptr);
  // The list index has to match the new town before SwitchTown runs; a town that is not found
  // would give a negative index, so 0 is the floor.
  selectedTownIndex = std::max(0, local->FindTown(town->townId));
  SwitchTown();
  if (Hero* visitor = game->GetHero(town->visitingHero)) town->GrantVisitBonuses(*visitor);
}

void TownManager::RecruitExtraCreature() {
  // A creature already picked is kept; a new pick is made only when there is none. The pick can
  // fail as well, hence the second test.
  if (town->featuredCreature < 0) town->PickOwnedDwellingCreature();
  if (town->featuredCreature < 0) {
    ShowOk(TownCommandText(COMMAND_NO_EXTRA_CREATURE));
    return;
  }
  RecruitIntoGarrison(town->featuredCreature);
}

void TownManager::OpenCreatureTransform() {
  Army* army = &town->GetGarrisonArmy();
  Hero* visitor = game ? game->GetHero(town->visitingHero) : nullptr;
  // The garrison is used when its strip holds the selection or when there is no visitor. With
  // nothing selected sourceStrip is null, which differs from the garrison strip, so a visiting
  // hero's army is taken.
  if (exchangeState.sourceStrip != exchangeState.garrisonStrip && visitor) army = &visitor->army;
  TransformCreatures(*army);
  ClearSelection();
  RedrawAll();
}
