// The screens the town's buildings open, each in the one place where the building's own dialog
// takes over once the game has it. Until then a building shows what it is: its description in
// an OK box (its right-click popup for a dwelling's creature information), so a press is never
// lost without a word. Also the two army strips and the town manager's own building step.
#include <algorithm>

#include "adventure/actions/VisitBoats.h"
#include "screens/THeroScreen.h"
#include "engine/ui/MessageBoxLayout.h"
#include "engine/loop/Executive.h"
#include "engine/ui/MessageBox.h"
#include "screens/MarketState.h"
#include "screens/Recruitment.h"
#include "screens/TTransformDialog.h"
#include "adventure/screen/TResourceBar.h"
#include "town/TArmyStrip.h"
#include "town/TBlacksmithDialog.h"
#include "town/TShipyardDialog.h"
#include "town/TTavernDialog.h"
#include "town/TTownChooserDialog.h"
#include "town/TownDialogCommon.h"
#include "town/TTownWindow.h"
#include "town/TownBuildingSprite.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/MapPoint.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {
constexpr int GATE_CAPTIONS = 24;
}  // namespace

int TownManager::RunTavernDialog() {
  mapTavernFlag = false;
  if (!::RunTavernDialog() || !tavernSelectedHero) return -1;
  return tavernSelectedHero->id;
}

void TownManager::OpenMarketplace() { OpenTownMarketplace(*town); }

void TownManager::OpenBlacksmith(int townTypeIndex) { ::OpenBlacksmith(town->visitingHero, townTypeIndex); }

void TownManager::OpenArtifactMerchant() { OpenTownArtifactMerchant(*town); }

void TownManager::OpenCreatureMarket() { OpenTownCreatureMarket(*town); }

void TownManager::RecruitFromDwelling(int dwelling) {
  RunRecruitment(RecruitManager::RecruitManagerForDwelling(town, dwelling));
  RedrawAll();
}

void TownManager::ShowDwellingCreatureInfo(int dwelling) { ::ShowDwellingCreatureInfo(*town, dwelling); }

void TownManager::RecruitIntoGarrison(int creature) {
  auto* recruit = new RecruitManager(&town->GetGarrisonArmy(), true, creature, &town->featuredGrowth);
  // Another player's town shows its creature but sells nothing to the current player.
  recruit->viewOnly = town->townOwner != currentPlayerIndex;
  RunRecruitment(recruit);
}

void TownManager::RunRecruitment(RecruitManager* recruit) {
  if (!recruit || !executive) return;
  executive->RunModal(recruit);
  delete recruit;
}

void TownManager::TransformCreatures(Army& army) { ::OpenCreatureTransform(army); }

int TownManager::RunShipyardDialog() {
  const int result = OpenShipyard(town->townType);
  if (resourceBar) resourceBar->Update(true, true);
  return result == TSmallTownDialog::BUY ? MESSAGE_BOX_OK : MESSAGE_BOX_CANCEL;
}

int TownManager::ChooseGateTown(const std::vector<int>& towns) {
  TTownChooserDialog chooser(false);
  ShowCaptionTexts(&chooser, GATE_CAPTIONS);
  for (int id : towns) chooser.AddTown(id);
  return chooser.Run();
}

void TownManager::TeleportToTown(Hero& hero, const Town& destination) {
  TeleportHero(hero, mappoint::Pack(destination.townX, destination.townY, destination.townLevel), nullptr, false,
               false, false);
}

// A hero of the town's garrison or at its gate: its hero screen, which the town forbids to
// dismiss it from.
void TownManager::ShowHeroScreen(Hero& hero) { ::ShowHeroScreen(hero.id, true, false, false); }
