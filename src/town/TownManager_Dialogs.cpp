// The screens the town's buildings open, each in the one place where the building's own dialog
// takes over once the game has it. Until then a building shows what it is: its description in
// an OK box (its right-click popup for a dwelling's creature information), so a press is never
// lost without a word. Also the two army strips and the town manager's own building step.
#include <algorithm>

#include "adventure/actions/VisitBoats.h"
#include "engine/ui/MessageBox.h"
#include "town/TArmyStrip.h"
#include "town/TTownWindow.h"
#include "town/TownBuildingSprite.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Town.h"

namespace {

constexpr int ACTION_NONE = -2;
constexpr int ACTION_SWAP_HEROES = 9;
constexpr int GARRISON_X = 241, GARRISON_Y = 387, VISITOR_Y = 483;

// The highest of the buildings first..last the town has built; `fallback` when none.
int HighestBuilt(const Town& town, int first, int last, int fallback) {
  for (int b = last; b >= first; --b)
    if (town.TestBuildingBit(b, true)) return b;
  return fallback;
}

}  // namespace

void TownManager::OpenMageGuild() { ShowBuildingDescription(HighestBuilt(*town, 0, 4, 0), MESSAGE_BOX_STYLE_OK); }

void TownManager::OpenTavern() {
  ShowBuildingDescription(town->TestBuildingBit(5, true) || town->townType != 0 ? 5 : 22, MESSAGE_BOX_STYLE_OK);
}

void TownManager::OpenFortDialog() {
  ShowBuildingDescription(HighestBuilt(*town, 7, 9, 7), MESSAGE_BOX_STYLE_OK);
  townDialogActive = 0;
  RedrawAll();
}

void TownManager::OpenTownHall() {
  ShowBuildingDescription(HighestBuilt(*town, 10, 13, 10), MESSAGE_BOX_STYLE_OK);
  if (pendingBuilding != -1) BuildWithAnimation(pendingBuilding);
  if (window) window->UpdateTownList(selectedTownIndex);
  RedrawAll();
}

void TownManager::OpenMarketplace() { ShowBuildingDescription(14, MESSAGE_BOX_STYLE_OK); }

void TownManager::OpenBlacksmith(int townTypeIndex) {
  ShowBuildingDescription(townTypeIndex == 0 && town->townType == 6 ? 22 : 16, MESSAGE_BOX_STYLE_OK);
}

void TownManager::OpenArtifactMerchant() { ShowBuildingDescription(17, MESSAGE_BOX_STYLE_OK); }

void TownManager::OpenCreatureMarket() { ShowBuildingDescription(21, MESSAGE_BOX_STYLE_OK); }

void TownManager::RecruitFromDwelling(int dwelling) {
  ShowBuildingDescription(30 + dwelling, MESSAGE_BOX_STYLE_OK);
  RedrawAll();
}

void TownManager::ShowDwellingCreatureInfo(int dwelling) {
  ShowBuildingDescription(30 + dwelling, MESSAGE_BOX_STYLE_POPUP);
}

void TownManager::RecruitIntoGarrison(int creature) {
  (void)creature;
  ShowBuildingDescription(22, MESSAGE_BOX_STYLE_OK);
}

void TownManager::TransformCreatures(Army& army) {
  (void)army;
  ShowBuildingDescription(22, MESSAGE_BOX_STYLE_OK);
}

int TownManager::RunShipyardDialog() {
  ShowBuildingDescription(6, MESSAGE_BOX_STYLE_OK);
  return MESSAGE_BOX_CANCEL;
}

int TownManager::ChooseGateTown(const std::vector<int>& towns) {
  (void)towns;
  ShowBuildingDescription(22, MESSAGE_BOX_STYLE_OK);
  return -1;
}

void TownManager::TeleportToTown(Hero& hero, const Town& destination) {
  TeleportHero(hero, mappoint::Pack(destination.townX, destination.townY, destination.townLevel), nullptr, false,
               false, false);
}

void TownManager::BuildWithAnimation(int building) {
  town->Build(building, true, true);
  pendingBuilding = -1;
  for (auto& sprite : buildingSprites) sprite->SetShown(town->TestBuildingBit(sprite->building, false));
  RedrawAll();
}

void TownManager::BuildArmyStrips() {
  if (!town || !game) return;
  delete garrisonStrip;
  delete visitorStrip;
  garrisonStrip = new TArmyStrip;
  visitorStrip = new TArmyStrip;
  if (Hero* hero = game->GetHero(town->garrisonHero))
    garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_PORTRAIT, hero->portrait, town->townOwner, &hero->army,
                        false, window, hero->id);
  else
    garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_CREST, town->townOwner, town->townOwner,
                        &town->GetGarrisonArmy(), false, window);
  if (Hero* hero = game->GetHero(town->visitingHero)) {
    visitorStrip->Init(GARRISON_X, VISITOR_Y, 1, STRIP_OWNER_PORTRAIT, hero->portrait, hero->owner, &hero->army, false,
                       window, hero->id);
    if (town->TestBuildingBit(0, true)) town->TeachSpells(nullptr);
  } else {
    visitorStrip->Init(GARRISON_X, VISITOR_Y, 1, STRIP_OWNER_CREST, -1, game->GetLocalPlayerIndex(), nullptr, false,
                       window);
  }
}

void TownManager::DoExchangeAction(int action) {
  if (action == ACTION_NONE || action < 0 || action > ACTION_SWAP_HEROES) return;
  if (action == ACTION_SWAP_HEROES) {
    if (!game || !game->IsLocalHumanPlayer(currentPlayerIndex)) {
      lastHoverId = -1;
      return;
    }
    town->SwapHeroes();
    BuildArmyStrips();
  }
  ClearSelection();
  lastHoverId = -1;
}
