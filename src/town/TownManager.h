// TownManager: runs the town screen of one town at a time. A town visit (OpenTownScreen) stores
// the town and runs the manager in place of the adventure screen; the manager builds the town
// window, animates the buildings, turns presses on buildings into the building's dialog or
// action, switches to another of the player's towns from the town list and the Up and Down
// keys, and leaves by the exit button, a close command, or when the turn timer runs out or the
// network needs the screen.
//
// Created once at start-up and reused for every visit; reached through `townManager`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Manager.h"
#include "screens/ArmyExchange.h"  // the exchange actions

class RecruitManager;
class Sprite;
class TArmyStrip;
class TPicture16;
class TResourceBar;
class TFortDialog;
class TMageGuildDialog;
class TTownHallDialog;
class TWindow;
class TTownWindow;
class TownNetListener;
class TownBuildingSprite;
struct Army;
struct Hero;
struct Town;

// The exit request {0x4000, 1} the town manager leaves with, and the result id it gives the
// window manager when it is forced to close.
constexpr int TOWN_EXIT_VALUE = 10;
constexpr int TOWN_ANIMATION_MS = 150;
// The flag bits sent with a set-flags command to dim a button (and show it at once), and with
// a clear-flags command to bring it back.
constexpr int TOWN_DIM_FLAGS = 0x4008;
// Where the creature information of a strip's stack opens.
constexpr int TOWN_CREATURE_INFO_X = 119, TOWN_CREATURE_INFO_Y = 20;

// Also the game's army exchange (installed by app/): the map's garrison and exchange dialogs
// describe and move stacks by the same rules as the town screen.
class TownManager : public Manager, public ArmyExchange {
 public:
  static constexpr int DWELLING_LEVELS = 7;

  TownManager();
  ~TownManager() override;

  // Enters the town screen of `town` (stored first); returns 0.
  int Open(int priority) override;
  void Close() override;
  // Answers 1 when it used the event, 2 when it rewrote it into the exit request.
  int Main(InputEvent& event) override;
  bool IsGameScreen() const override { return true; }

  // --- The screen (TownManager_Screen.cpp) ---
  // (Re)builds the screen for the current town: the panel's texts, the building sprites of the
  // town's type (made afresh when the type changed), the town list, the music, the strips, the
  // dwellings shown, then a full redraw; with fade the screen fades out first and in after.
  void SetUpScreen(bool fade);
  // Gives back what SetUpScreen made: creature sprites, strips, building sprites, background.
  void FreeScreen();
  // The full redraw: the id map cleared and painted again by every shown building, the status
  // bar, the resource bar, the strips, the panel and every control, and the whole screen shown.
  void RedrawAll();
  // The hall and fort icons, the income and the creature panel.
  void UpdatePanel();
  // The animation step: the town view drawn again with every animation one frame on (the id
  // map left as it is), and only the view shown.
  void AnimateBuildings();
  // The mouse is over control `id` (a building id is resolved through the id map at the
  // event's position): the outlined building and the status bar's text.
  void OnHover(const InputEvent& event);
  // What the status bar says over control `id` of the shown town ("" for nothing).
  std::string StatusTextFor(int id) const;
  // The steps wherever the shown town changes: the busy cursor, the fixed buildings, the set-up
  // and the hover texts afresh.
  void SwitchTown();
  // The shown town becomes entry `index` of the local player's town list.
  void SelectListTown(int index);
  // The building under screen point (x, y) for a control id of a building (0-43), else the id
  // itself: -1 where no building is drawn.
  int ResolveBuilding(int id, int x, int y) const;

  // --- Presses (TownManager_Buildings.cpp) ---
  void OnBuildingPress(int building);
  void OnBuildingRightClick(int building);
  void OnControlPress(int id, bool right, const InputEvent& event);
  void OnRelease(int id, bool right);
  // The description popup (style 4, while the button is held) or box (style 1) of a building,
  // with the building's picture.
  void ShowBuildingDescription(int building, int style);
  // A town help entry's help text as a popup (style 4) or an OK box (style 1).
  void ShowTownHelp(int entry, int style);
  void OnHallClick();
  // A market of the town (marketplace, artifact merchant, creature market), then the resource
  // bar brought up to date and the strips' selection cleared.
  void Trade(void (TownManager::*market)());
  void ShipyardPurchase();
  void TravelToTown();
  void RecruitExtraCreature();
  void OpenCreatureTransform();
  // The strip selection cleared, the split mode ended, both strips refreshed and the split
  // button dimmed (after an exchange, a market or the transformation).
  void ClearSelection() override;

  // --- The dialogs of the buildings (TownManager_Dialogs.cpp) ---
  // Each in the one place the building's own screen takes over once it is built.
  void OpenMageGuild();
  void OpenTavern();
  void OpenFortDialog();
  void OpenTownHall();
  void OpenMarketplace();
  void OpenBlacksmith(int townTypeIndex);
  void OpenArtifactMerchant();
  void OpenCreatureMarket();
  void RecruitFromDwelling(int dwelling);
  void ShowDwellingCreatureInfo(int dwelling);
  void ShowHeroScreen(Hero& hero);
  // The tavern's hiring dialog: the hero hired, -1 none.
  int RunTavernDialog();

  // --- The town hall and the purchase (TownManager_Hall.cpp) ---
  // The hall's slots from the town and the current player's purse: each slot's building,
  // picture, name, mark and bar, and the affordable and buildable masks.
  void FillTownHall(TTownHallDialog& dialog);
  // The purchase dialog of a building: with the right button shown while it is held (false);
  // otherwise run with Buy (dimmed when cannotBuy) and Cancel. True when the building was
  // bought: the current player paid and pendingBuilding holds it.
  bool OpenBuildingPurchase(int building, bool cannotBuy, bool rightButton);
  // At the moment of purchase: the town is the current player's, who plays at this machine,
  // and the building can be built today and paid for.
  bool PurchaseStillAllowed(int building) const;
  // --- The fort (TFortDialog.cpp) and the mage guild (TMageGuildDialog.cpp) ---
  void FillFortDialog(TFortDialog& dialog);
  void ShowGuildSpells(TMageGuildDialog& dialog);
  // A hero of the town without a spell book is offered one (the current player a human at
  // this machine); false when the guild stays closed (too little gold, or declined).
  bool OfferSpellBook();

  // --- Construction (TownManager_Build.cpp) ---
  // Builds a building and shows it appearing (cross-fade, build sound, blinking outline);
  // nothing when the town already has it or a building that includes it.
  void BuildWithAnimation(int building);
  // The outline of building sprite `spriteIndex` blinks through seven colours, the screen
  // rectangle given shown at each step.
  void BlinkOutline(int spriteIndex, int x, int y, int width, int height);
  // The background and every shown building drawn (animations one frame on); with paintMap
  // the id map is cleared and painted again.
  void DrawTownView(bool paintMap);
  void UpdateDwellingsShown();
  // The visitor strip made afresh for the town's visiting hero (or none).
  void MakeVisitorStrip();
  // --- The garrison and visitor strips (TownManager_Exchange.cpp) ---
  // The two army strips for the town's garrison and visiting hero (the selection none).
  void BuildArmyStrips();
  // The status text and pending action over a strip control (portraits 100 and 122-125,
  // stack slots 115-121 and 140-146, the split button); false for any other control.
  bool DescribeStripControl(int id, int modifiers);
  // Over a stack slot when no exchange applies: select it (action 0), or nothing.
  void DescribeSlot(TArmyStrip* strip, int slot, bool exchange) override;
  // Over a stack slot with a stack selected: what the press does with the two stacks.
  void DescribeSlotExchange(bool split, bool exchange) override;
  // Over a hero portrait with a portrait selected.
  void DescribeHeroExchange();
  // Performs an exchange action (EXCHANGE_*); the map's exchange dialogs pass dialogForm.
  // Without a town only the dialogs' actions apply (nothing that moves a hero).
  void DoExchangeAction(int action, bool dialogForm = false, TWindow* dialog = nullptr) override;
  ArmyExchangeState& State() override { return exchangeState; }
  void MoveVisitorIntoGarrison();
  void MoveGarrisonHeroOut();
  Hero* GarrisonHero() const;
  Hero* VisitingHero() const;
  // The gate's choice of town to travel to among `towns` (ids); -1 none.
  int ChooseGateTown(const std::vector<int>& towns);
  // The shipyard's purchase dialog: MESSAGE_BOX_OK when a boat is bought.
  int RunShipyardDialog();
  // The hero moves to the town's entrance, recorded and sent as any teleport.
  void TeleportToTown(Hero& hero, const Town& destination);
  // Recruitment of one creature type into the town's garrison (the extra creature).
  void RecruitIntoGarrison(int creature);
  // Runs a recruitment over the town screen and deletes it.
  void RunRecruitment(RecruitManager* recruit);
  // The creature transformation of an army.
  void TransformCreatures(Army& army);

  Town* town = nullptr;
  TPicture16* background = nullptr;
  std::array<Sprite*, DWELLING_LEVELS> creatureSprites{};
  std::vector<std::unique_ptr<TownBuildingSprite>> buildingSprites;
  int32_t loadedType = -1;
  TTownWindow* window = nullptr;
  // The two strips, the selection, the pending action and the status text, shared with the
  // garrison and exchange dialogs of the map through the installed army exchange.
  ArmyExchangeState exchangeState;
  TResourceBar* resourceBar = nullptr;
  // The screen's listener on the network session while it is open (network games only).
  std::unique_ptr<TownNetListener> netListener;
  int32_t lastHoverId = -1;
  int32_t lastHoverModifiers = -1;
  uint64_t affordableMask = 0;
  uint64_t buildableMask = 0;
  int32_t pendingBuilding = -1;
  // The town hall while it runs.
  TTownHallDialog* hallDialog = nullptr;
  std::array<uint8_t, DWELLING_LEVELS> dwellingShown{};
  // The time of the next animation step (ms).
  uint32_t nextAnimationTime = 0;
};

extern TownManager* townManager;

// The building under the mouse (or the one being built) whose outline is drawn; -1 none.
extern int32_t outlinedBuilding;
// Index of the shown town in the local player's town list.
extern int32_t selectedTownIndex;
// Set while the tavern or fort dialog runs from the town screen: creature information then
// offers no dismissal and the hero screen is read-only.
extern int32_t townDialogActive;

// The buildings a town of some types always has, given on every entry into the town: the
// first and last types their building 23, the seventh type its building 27.
void AddFixedBuildings(Town& town);

// The town visit: the town becomes the town manager's and its screen runs in place of the
// adventure screen (which stands still meanwhile); afterwards the adventure screen selects the
// town's visiting hero, when it has one.
void OpenTownScreen(Town& town);

// The town screen as the adventure screen opens it (installed by app/).
class AdvScreenOpener;
AdvScreenOpener& TheTownScreenOpener();

// The next animation step time after a step at `now` that was due at `due`: on by the time that
// passed, and at least one step, so that a screen that fell behind never catches up in a burst.
uint32_t NextTownAnimationTime(uint32_t due, uint32_t now);
