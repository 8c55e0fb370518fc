/*
 * Runs the sale of a war machine from opening to payment. OpenBlacksmith builds the modal dialog,
 * reads the answer left in the window manager and hands a Buy to SellWarMachine, which tests the
 * sale afresh before changing the hero and the treasury. Dialog and sale share CanBuyWarMachine
 * and the two tables below, so the machine shown, its price and the artifact given agree. A town
 * type passes through ValidType before it indexes a table.
 */
#include "town/TBlacksmithDialog.h"

#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TownDialogCommon.h"
#include "town/TownStatusText.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"

// Both tables are indexed by town type and must stay in step: creature 119 goes with artifact 4,
// 120 with 6 and 121 with 5 in all eight columns.
const std::array<int, BLACKSMITH_TOWN_TYPES> blacksmithCreature = {119, 120, 121, 121, 120, 119, 121, 120};
const std::array<int, BLACKSMITH_TOWN_TYPES> blacksmithArtifact = {4, 6, 5, 5, 6, 4, 5, 6};

namespace {

constexpr int TEXT_NO_HERO = 274, TEXT_TITLE = 275, TEXT_BUY = 596, TEXT_CANCEL = 597;
constexpr int COMMAND_MACHINE_BOUGHT = 31;
constexpr int BLACKSMITH_BUILDING = 16;
constexpr int CAPTIONS = 25;
constexpr int PICTURE_TYPE = 0x800;
constexpr int HELP_Y = 28;

// Falls back to type 0 for an index outside 0 to 7, so -1 and 8 both select the first entry
// instead of reading past the tables.
int ValidType(int townTypeIndex) { return townTypeIndex >= 0 && townTypeIndex < BLACKSMITH_TOWN_TYPES ? townTypeIndex : 0; }

const CreatureTraits& Machine(int townTypeIndex) {
  return creatureTraits[static_cast<size_t>(blacksmithCreature[static_cast<size_t>(ValidType(townTypeIndex))])];
}

const char* MachineName(int townTypeIndex) { return Machine(townTypeIndex).nameSingular.c_str(); }

}  // namespace

int WarMachinePrice(int townTypeIndex) { return Machine(townTypeIndex).cost[RESOURCE_GOLD]; }

bool CanBuyWarMachine(const Player& player, const Hero* hero, int townTypeIndex) {
  // The null test comes first because the later terms read the hero. Gold equal to the price is
  // enough and leaves the treasury at 0.
  return hero && player.resources[RESOURCE_GOLD] >= WarMachinePrice(townTypeIndex) &&
         !hero->OwnsArtifact(blacksmithArtifact[static_cast<size_t>(ValidType(townTypeIndex))]);
}

TBlacksmithDialog::TBlacksmithDialog(int heroId, int townTypeIndex)
    : TSmallTownDialog("TPSmith.pcx"), townType_(ValidType(townTypeIndex)) {
  const CreatureTraits& machine = Machine(townType_);
  Own(new TTextWidget(0, 15, WIDTH, 30, FormatText(GeneralText(TEXT_TITLE), MachineName(townType_)).c_str(),
                      "bigfont.fnt", 7, TITLE, 1, 0));
  Own(new TTextWidget(0, 210, WIDTH, 30, "", "medfont.fnt", 1, TEXT_LINE, 1, 0));
  Own(new TTextWidget(129, 284, 69, 17, FormatString("%d", WarMachinePrice(townType_)).c_str(), "smalfont.fnt", 1,
                      PRICE, 5, 0));
  Own(new TSpriteWidget(147, 244, 32, 32, GOLD_ICON, "resource.def", RESOURCE_GOLD, 0, false, 0, SPRITE_PLACE_CORNER));
  Own(new TPicture(64, 50, 200, 150, FRAME, "tpsmitbk.pcx", PICTURE_TYPE));
  auto* sprite = Own(new TSpriteWidget(64, 50, 200, 150, ANIMATION, machine.combatSprite, 0, 2, false, 0,
                                       SPRITE_PLACE_STANDING));
  bool open = false;
  // Without a game the flag stays false, and so it does for an id that yields no hero, since
  // CanBuyWarMachine then answers false.
  if (game) {
    Hero* hero = game->GetHero(heroId);
    open = CanBuyWarMachine(game->GetLocalPlayer(), hero, townType_);
  }
  Finish(sprite, CAPTIONS, open);
}

std::string TBlacksmithDialog::StatusTextFor(int id) const {
  if (id == BUY) return FormatText(GeneralText(TEXT_BUY), MachineName(townType_));
  if (id == CANCEL) return FormatText(GeneralText(TEXT_CANCEL), MachineName(townType_));
  return "";
}

void TBlacksmithDialog::OnRightClick(int id) {
  (void)id;
  ShowArtifactHelp();
}

void TBlacksmithDialog::ShowArtifactHelp() const {
  // The constructor brought townType_ into range, so it can index the table directly.
  const Artifact artifact{blacksmithArtifact[static_cast<size_t>(townType_)], -1};
  ShowMessageBox(artifact.GetDescription().c_str(), MESSAGE_BOX_STYLE_POPUP, -1, HELP_Y, -1, 0, -1, 0, 0, -1, -1, 0);
}

bool SellWarMachine(Hero& hero, int townTypeIndex) {
  if (!game || !CurrentPlayerIsLocalHuman() || hero.owner != currentPlayerIndex) return false;
  const int type = ValidType(townTypeIndex);
  Player& player = game->players[static_cast<size_t>(currentPlayerIndex)];
  if (!CanBuyWarMachine(player, &hero, type)) return false;
  const int artifact = blacksmithArtifact[static_cast<size_t>(type)];
  // The artifact goes to the hero before any gold is taken. CanBuyWarMachine has just shown that
  // the hero lacked it, so owning it afterwards proves that this call placed it.
  hero.GiveArtifact(Artifact{artifact, -1}, true);
  // A machine that found no place on the hero is not paid for.
  if (!hero.OwnsArtifact(artifact)) return false;
  player.resources[RESOURCE_GOLD] -= WarMachinePrice(type);
  return true;
}

void OpenBlacksmith(int heroId, int townTypeIndex) {
  if (!game) return;
  Hero* hero = game->GetHero(heroId);
  if (!hero) {
    ShowMessageBox(FormatText(GeneralText(TEXT_NO_HERO), neutralBuildingNames[BLACKSMITH_BUILDING] ? neutralBuildingNames[BLACKSMITH_BUILDING] : "").c_str(),
                   MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
    return;
  }
  const int type = ValidType(townTypeIndex);
  // Cancel is the default, so without a window manager nothing is sold. The inner block destroys
  // the dialog before the sale and its message box begin.
  int result = TSmallTownDialog::CANCEL;
  {
    TBlacksmithDialog dialog(heroId, type);
    dialog.RunModal(false);
    if (heroWindowManager) result = heroWindowManager->resultId;
  }
  if (result != TSmallTownDialog::BUY || !SellWarMachine(*hero, type)) return;
  ShowMessageBox(FormatText(TownCommandText(COMMAND_MACHINE_BOUGHT), MachineName(type)).c_str(), MESSAGE_BOX_STYLE_OK,
                 -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
}
