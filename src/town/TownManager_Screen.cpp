// The town screen's set-up and drawing: the building sprites of the town's type, the full
// redraw that paints the building-id map, the animation step, the panel, and the status bar's
// text as the mouse moves.
#include <algorithm>
#include <string>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TWidget.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "town/TArmyStrip.h"
#include "town/TTownWindow.h"
#include "town/TownBuildingSprite.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TownBuildingTable.h"

namespace {

constexpr int FADE_OUT = 1, FADE_IN = 0;
constexpr int VIEW_WIDTH = 800, VIEW_HEIGHT = 374;
constexpr int TEXT_TOWN_STATUS = 51;
constexpr int STATUS_X = 7, STATUS_Y = 555, STATUS_WIDTH = 734, STATUS_HEIGHT = 19;
constexpr int COMMAND_VISIT_TOWN = 4;
// The status lines of the hall icon (hall, town hall, city hall built; else the capitol's)
// and of the fort icon (fort, citadel, castle).
constexpr int HALL_TEXTS[4] = {20, 22, 23, 24};
// Both tables repeat the lines TownStatusText gives for buildings 10-13 and 7-9, so an icon and
// its building say the same; change them together.
constexpr int FORT_TEXTS[3] = {28, 29, 18};

}  // namespace

// Readies the screen for the current town. If the sprites of its type are already loaded, just
// their visibility is refreshed; otherwise the old set is freed and a new one loaded. The turn
// timer stands still from here to the last line, so an early return added in between would have to
// resume it.
void TownManager::SetUpScreen(bool fade) {
  if (!town || !window) return;
  turnTimer.Pause();
  town->UpdateBoatBuilding();
  const int local = game ? game->GetLocalPlayerIndex() : 0;

  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_NAME, reinterpret_cast<intptr_t>(town->townName));
  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_STATUS_BAR, reinterpret_cast<intptr_t>(GeneralText(TEXT_TOWN_STATUS)));
  window->SendEvent(EVENT_COMMAND, CMD_SET_FRAME, TOWN_PORTRAIT, town->GetPortraitFrame(false));
  window->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, TOWN_SPLIT, WIDGET_NO_HIT);
  window->SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, TOWN_PANEL, local);
  if (!fade) window->Redraw(false, TOWN_PANEL, TOWN_PORTRAIT);

  // Called at a different point on each path below: for a new type it waits until the background
  // and sprites are loaded, so the loading happens before the screen goes dark.
  auto fadeOut = [fade] {
    if (fade && heroWindowManager && !heroWindowManager->holdDark) heroWindowManager->Fade(FADE_OUT, true);
  };
  if (town->townType == loadedType) {
    for (auto& sprite : buildingSprites) sprite->SetShown(town->TestBuildingBit(sprite->building, false));
    fadeOut();
    // The strips belong to the previous visit, even when the town type is the same; they are freed
    // here because BuildArmyStrips runs again below.
    delete exchangeState.garrisonStrip;
    delete exchangeState.visitorStrip;
    exchangeState.garrisonStrip = exchangeState.visitorStrip = nullptr;
  } else {
    // loadedType is -1 while no town's pictures are held, so there is nothing to free the first
    // time.
    if (loadedType != -1) FreeScreen();
    if (resourceBar) resourceBar->Update(false, false);
    background = new TPicture16(0, 0, VIEW_WIDTH, VIEW_HEIGHT, TOWN_VIEW,
                                (TownBackgroundName(town->townType) + ".pcx").c_str(), 0);
    for (int8_t building : TownDrawingOrder(town->townType)) {
      auto sprite = std::make_unique<TownBuildingSprite>(town->townType, building);
      sprite->SetShown(town->TestBuildingBit(building, false));
      // The window also gets the click area, which is why FreeScreen has to take it out again
      // before the sprites go.
      if (sprite->clickArea) window->AddWidget(sprite->clickArea, -1);
      buildingSprites.push_back(std::move(sprite));
    }
    fadeOut();
    if (heroWindowManager) heroWindowManager->AddWindow(window, 0, false);
  }

  window->UpdateTownList(selectedTownIndex);
  if (soundManager) soundManager->PlayMusic("StrongHold", 0, true);
  BuildArmyStrips();
  // From here on, another town of this type takes the short path above.
  loadedType = town->townType;
  // These could still point at the strips deleted above, so they are reset before anything is
  // drawn.
  exchangeState.hoverStrip = exchangeState.sourceStrip = exchangeState.targetStrip = nullptr;
  exchangeState.hoverSlot = exchangeState.sourceSlot = exchangeState.targetSlot = STRIP_NONE;

  // Must come before the loop, which reads dwellingShown to pick the creature of each level.
  UpdateDwellingsShown();
  for (int level = 0; level < DWELLING_LEVELS; ++level) {
    // A reference to the array's own element, so that releasing and clearing act on the stored
    // pointer. On the short path the previous town's sprites are still held here.
    Sprite*& sprite = creatureSprites[static_cast<size_t>(level)];
    if (sprite) ResourceManager::ReleaseSprite(sprite);
    sprite = nullptr;
    const int creature = GetTownSlotCreature(town->townType, dwellingShown[static_cast<size_t>(level)]);
    // A creature outside the table, or one whose sprite name is empty, leaves the level without a
    // sprite.
    if (creature >= 0 && creature < NUM_CREATURES && *creatureTraits[static_cast<size_t>(creature)].combatSprite)
      sprite = ResourceManager::GetSprite(creatureTraits[static_cast<size_t>(creature)].combatSprite);
  }

  RedrawAll();
  if (fade && heroWindowManager) heroWindowManager->Fade(FADE_IN, false);
  turnTimer.Resume();
}

// Undoes the loading part of SetUpScreen and leaves null pointers and a loadedType of -1, so the
// next SetUpScreen loads everything afresh.
void TownManager::FreeScreen() {
  for (Sprite*& sprite : creatureSprites) {
    if (sprite) ResourceManager::ReleaseSprite(sprite);
    sprite = nullptr;
  }
  delete exchangeState.garrisonStrip;
  delete exchangeState.visitorStrip;
  exchangeState.garrisonStrip = exchangeState.visitorStrip = exchangeState.hoverStrip = exchangeState.sourceStrip =
      exchangeState.targetStrip = nullptr;
  // The click areas leave the window while the sprites that hold their pointers still exist.
  for (auto& sprite : buildingSprites)
    if (sprite->clickArea && window) window->RemoveWidget(sprite->clickArea);
  buildingSprites.clear();
  delete background;
  background = nullptr;
  loadedType = -1;
}

void TownManager::RedrawAll() {
  if (!town || !window) return;
  DrawTownView(true);
  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_STATUS_BAR,
                    reinterpret_cast<intptr_t>(exchangeState.statusText.c_str()));
  if (resourceBar) resourceBar->Update(false, false);
  // While a stack is being split, this is the creature type in the source slot, and both strips
  // are told of it; otherwise it is -1. The slot is tested for being negative before it is used as
  // an index.
  const int moving = exchangeState.splitMode && exchangeState.sourceStrip && exchangeState.sourceStrip->army &&
                             exchangeState.sourceSlot >= 0
                         ? exchangeState.sourceStrip->army->types[static_cast<size_t>(exchangeState.sourceSlot)]
                         : -1;
  if (exchangeState.garrisonStrip) exchangeState.garrisonStrip->Update(false, moving);
  if (exchangeState.visitorStrip) exchangeState.visitorStrip->Update(false, moving);
  UpdatePanel();
  window->Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void TownManager::UpdatePanel() {
  if (!town || !window) return;
  window->UpdatePanel(*town);
  window->UpdateCreaturePanel(*town);
}

void TownManager::AnimateBuildings() {
  // The next time is set before the early return, so the schedule moves on even when nothing can
  // be drawn.
  nextAnimationTime = NextTownAnimationTime(nextAnimationTime, platform::TimeGetTime());
  if (!town || !background || !heroWindowManager) return;
  DrawTownView(false);
  // Just the view, the top 374 rows, is brought to the screen; the panel below it is not touched
  // by the animation.
  heroWindowManager->UpdateScreenRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
}

// Tries the kinds of control one after another and takes the first that claims the id: town list,
// hall icon, fort icon, creature panel, resource bar, and last the buildings and the remaining
// controls in TownStatusText.
std::string TownManager::StatusTextFor(int id) const {
  if (!town) return "";
  const Town& t = *town;
  if (id >= TOWN_LIST_FIRST_ROW && id < TOWN_LIST_FIRST_ROW + TTownWindow::LIST_ROWS) {
    const Player* local = game ? &game->GetLocalPlayer() : nullptr;
    // The row is counted from the first visible town: with firstVisibleTown 2, the second row
    // gives index 2 + 1 = 3. A row past the player's last town says nothing.
    const int index = (window ? window->firstVisibleTown : 0) + id - TOWN_LIST_FIRST_ROW;
    if (!local || index < 0 || index >= local->townCount) return "";
    const int townId = local->townIds[static_cast<size_t>(index)];
    if (townId < 0 || static_cast<size_t>(townId) >= game->towns.size()) return "";
    return FormatText(TownCommandText(COMMAND_VISIT_TOWN), game->towns[static_cast<size_t>(townId)].townName);
  }
  if (id == TOWN_HALL_ICON) {
    for (int k = 0; k < 3; ++k)
      if (t.TestBuildingBit(10 + k, false)) return TownCommandText(HALL_TEXTS[k]);
    return TownCommandText(HALL_TEXTS[3]);
  }
  if (id == TOWN_FORT_ICON) {
    for (int k = 0; k < 3; ++k)
      if (t.TestBuildingBit(7 + k, false)) return TownCommandText(FORT_TEXTS[k]);
    return "";
  }
  // The creature panel's first seven slots (the eighth, the extra creature's, says nothing).
  const bool picture = id >= TOWN_CREATURE_FIRST_PICTURE && id < TOWN_CREATURE_FIRST_PICTURE + 7;
  const bool growth = id >= TOWN_CREATURE_FIRST_TEXT && id < TOWN_CREATURE_FIRST_TEXT + 7;
  if (picture || growth) {
    const TWidget* w = window ? window->FindWidget(id) : nullptr;
    // Both the picture and the text of a slot answer with their own widget's caption, so the words
    // are whatever the panel last put there.
    return w && w->Caption() ? w->Caption() : "";
  }
  if (const int entry = ResourceBarHelpEntry(id); entry >= 0) {
    const HelpTextPair* help = TownHelpEntry(entry);
    return help && help->caption ? help->caption : "";
  }
  return TownStatusText(t.townType, id);
}

void TownManager::OnHover(const InputEvent& event) {
  int id = event.item;
  if (id >= 0 && id < NUM_BUILDINGS) {
    // For a building the item id is not trusted: the building-id map decides by the pixel under
    // the mouse, and its answer is also the building to outline.
    id = window ? window->buildingMap.BuildingAt(event.x, event.y) : -1;
    outlinedBuilding = id;
  } else {
    outlinedBuilding = -1;
  }
  exchangeState.pendingAction = EXCHANGE_NONE;
  // DescribeStripControl has the first say and the general text is looked up only when it returns
  // false. The pending action is reset before it runs, so none is left over from the last hover.
  if (!DescribeStripControl(id, event.modifiers)) exchangeState.statusText = StatusTextFor(id);
  if (!window) return;
  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, TOWN_STATUS_BAR,
                    reinterpret_cast<intptr_t>(exchangeState.statusText.c_str()));
  window->Redraw(false, TOWN_STATUS_BAR, TOWN_STATUS_BAR);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(STATUS_X, STATUS_Y, STATUS_WIDTH, STATUS_HEIGHT);
}
