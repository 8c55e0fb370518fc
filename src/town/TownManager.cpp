// The town manager's life: opening the town screen, closing it, and the event handler that
// animates the buildings and sends keys, mouse moves and presses where they belong.
#include "town/TownManager.h"

#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/Executive.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/SessionLink.h"
#include "engine/ui/TWidget.h"
#include "frontend/BusyCursor.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "town/TArmyStrip.h"
#include "town/TTownWindow.h"
#include "town/TownNetMsgHook.h"
#include "town/TownBuildingSprite.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"

TownManager* townManager = nullptr;
int32_t outlinedBuilding = -1;
int32_t selectedTownIndex = 0;
int32_t townDialogActive = 0;

namespace {

constexpr int FADE_OUT = 1;
constexpr int COMMAND_CLOSE = 10;
constexpr int COMMAND_NOTHING = 11;

Player* LocalPlayer() { return game ? &game->GetLocalPlayer() : nullptr; }

}  // namespace

void AddFixedBuildings(Town& town) {
  if (town.townType == 0 || town.townType == 7) town.SetBuilt(23);
  if (town.townType == 6) town.SetBuilt(27);
}

uint32_t NextTownAnimationTime(uint32_t due, uint32_t now) {
  // The signed difference stays right when the millisecond clock wraps past zero. With due 1000, a
  // step at 1040 is 40 late and the next is due at 1150; a step at 1400 is 400 late and the next
  // is due at 1400.
  const int32_t late = static_cast<int32_t>(now - due);
  return due + static_cast<uint32_t>(std::max(late, TOWN_ANIMATION_MS));
}

TownManager::TownManager() = default;

TownManager::~TownManager() {
  if (state != MANAGER_CLOSED) Close();
  // Uninstalls itself only while it is the installed exchange, so that no reference to a deleted
  // manager remains and another exchange is left in place.
  if (&GetArmyExchange() == this) InstallArmyExchange(nullptr);
  // The strips are the manager's own even when no screen was set up around them.
  delete exchangeState.garrisonStrip;
  delete exchangeState.visitorStrip;
}

int TownManager::Open(int newPriority) {
  if (inputManager) inputManager->Flush();
  StartBusyCursor();
  IdleTick();
  Player* local = LocalPlayer();
  // A town missing from the local player's list gives a negative index, which becomes 0.
  selectedTownIndex = local && town ? std::max(0, local->FindTown(town->townId)) : 0;
  // The window comes before the resource bar and SetUpScreen, because both put their parts into
  // it.
  window = new TTownWindow(local, selectedTownIndex);
  nextAnimationTime = platform::TimeGetTime() + TOWN_ANIMATION_MS;

  pendingBuilding = -1;
  // No town type is -1, so SetUpScreen sees a changed type and makes the building sprites afresh.
  loadedType = -1;
  // This overwrites the strip pointers without deleting the strips; FreeScreen has to have
  // released those of the previous visit, which Close sees to.
  exchangeState = ArmyExchangeState{};
  lastHoverId = -1;
  lastHoverModifiers = 0;
  townDialogActive = 0;
  outlinedBuilding = -1;

  // The fixed buildings are set before SetUpScreen, which decides from the town record what to
  // show.
  if (town) AddFixedBuildings(*town);
  resourceBar = new TResourceBar(window, false);
  SetUpScreen(true);
  StopBusyCursor();

  state = MANAGER_OPEN;
  priority = newPriority;
  kind = MANAGER_TOWN;
  SetName("townManager");
  // Flushed a second time, so that keys and clicks made while the screen loaded do not act on it.
  if (inputManager) inputManager->Flush();

  if (town && game) {
    if (Hero* hero = game->GetHero(town->garrisonHero)) town->GrantVisitBonuses(*hero);
    if (Hero* hero = game->GetHero(town->visitingHero)) town->GrantVisitBonuses(*hero);
  }
  netListener = std::make_unique<TownNetListener>(resourceBar);
  return 0;
}

void TownManager::Close() {
  // The listener goes before the resource bar it refreshes; the previous head takes back what
  // it holds.
  netListener.reset();
  // The strips were initialised with the window, so they are released while it still exists.
  FreeScreen();
  if (window) {
    if (heroWindowManager) heroWindowManager->RemoveWindow(window);
    // The bar's controls live in the window: the bar goes first.
    delete resourceBar;
    resourceBar = nullptr;
    delete window;
    window = nullptr;
  }
  if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);
  state = MANAGER_CLOSED;
}

int TownManager::Main(InputEvent& event) {
  // Each way out of the screen goes through here: the caller's own event becomes the exit request,
  // and the answer says that it was rewritten.
  auto exitRequest = [&event] {
    event.type = EVENT_EXIT_REQUEST;
    event.subtype = EXIT_END_LOOP;
    event.value = TOWN_EXIT_VALUE;
    return EVENT_REWRITTEN;
  };
  // The turn ran out, or the network holds a message that needs the screen: leave at once.
  if (turnTimer.IsExpired() || (Session().NetworkGame() && Session().PollHeldMessage())) {
    if (heroWindowManager) heroWindowManager->resultId = TOWN_EXIT;
    return exitRequest();
  }
  // Animation has no timer of its own; it advances when an event arrives and the step is due. The
  // signed difference survives the clock's wrap: due at 0xFFFFFFF0 and now 0x10 gives 32, so the
  // step runs.
  if (static_cast<int32_t>(platform::TimeGetTime() - nextAnimationTime) >= 0) AnimateBuildings();
  if (!town || !window) return EVENT_USED;

  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  switch (event.type) {
    case EVENT_KEY_UP: {
      Player* local = LocalPlayer();
      const int count = local ? local->townCount : 0;
      if (event.subtype == SCAN_SPACE) {
        if (town->garrisonHero != -1 && town->visitingHero != -1) DoExchangeAction(EXCHANGE_SWAP_HEROES);
      } else if (event.subtype == SCAN_UP) {
        if (selectedTownIndex > 0) {
          // The list scrolls before the town changes, because SelectListTown sets the list up
          // again from firstVisibleTown. From first row 2 and selection 3, Up gives 1 and 2.
          if (window->firstVisibleTown > 0) --window->firstVisibleTown;
          SelectListTown(selectedTownIndex - 1);
        }
      } else if (event.subtype == SCAN_DOWN) {
        if (selectedTownIndex < count - 1) {
          // The first row stops at count - LIST_ROWS, so scrolling leaves no empty rows below the
          // last town.
          if (window->firstVisibleTown < count - TTownWindow::LIST_ROWS) ++window->firstVisibleTown;
          SelectListTown(selectedTownIndex + 1);
        }
      }
      break;
    }
    case EVENT_MOUSE_MOVE: {
      const int answer = heroWindowManager ? heroWindowManager->DispatchEvent(event) : EVENT_UNUSED;
      InputEvent hover = event;
      // The item is meaningful only when the dispatch rewrote the event; otherwise the mouse is
      // over no control.
      hover.item = answer == EVENT_REWRITTEN ? event.item : -1;
      const int id = ResolveBuilding(hover.item, event.x, event.y);
      // The resolved id is compared, since click areas are rectangles that can overlap: the
      // building can change while the control stays the same. OnHover gets the unresolved item and
      // the position, and resolves them itself.
      if (id != lastHoverId || event.modifiers != lastHoverModifiers) {
        lastHoverId = id;
        lastHoverModifiers = event.modifiers;
        OnHover(hover);
      }
      break;
    }
    case EVENT_COMMAND:
      switch (event.subtype) {
        case COMMAND_CLOSE: return exitRequest();
        case COMMAND_NOTHING: break;
        case CMD_PRESSED:
        case CMD_RIGHT_CLICK: OnControlPress(event.item, right, event); break;
        case CMD_RELEASED:
          // The exit button acts on release, and only with the left button; a right release goes
          // on to OnRelease.
          if (event.item == TOWN_EXIT && !right) return exitRequest();
          OnRelease(event.item, right);
          break;
        default: break;
      }
      break;
    default: break;
  }
  return EVENT_USED;
}

int TownManager::ResolveBuilding(int id, int x, int y) const {
  if (id < 0 || id >= 44 || !window) return id;
  return window->buildingMap.BuildingAt(x, y);
}

void TownManager::SelectListTown(int index) {
  Player* local = LocalPlayer();
  if (!local || !game || index < 0 || index >= local->townCount) return;
  const int id = local->townIds[static_cast<size_t>(index)];
  // The id is checked before anything is stored, so a bad list entry leaves the shown town and the
  // selection as they were.
  if (id < 0 || static_cast<size_t>(id) >= game->towns.size()) return;
  selectedTownIndex = index;
  town = &game->towns[static_cast<size_t>(id)];
  SwitchTown();
}

void TownManager::SwitchTown() {
  BusyCursorGuard busy;
  if (town) AddFixedBuildings(*town);
  SetUpScreen(true);
  // An event with item -1 stands for no control, which clears the outline and status text left
  // from the former town.
  InputEvent none{EVENT_COMMAND, 0, -1, 0, 0, 0, 0, nullptr};
  OnHover(none);
}

void OpenTownScreen(Town& town) {
  if (!townManager || !executive) return;
  // Open reads the town, so it is stored before the manager runs.
  townManager->town = &town;
  executive->RunInPlaceOfCurrent(townManager);
  // The town screen may have changed towns: the adventure screen selects the visiting hero of
  // the town it was left in.
  Town* left = townManager->town;
  if (left && game && advManager && game->GetHero(left->visitingHero)) advManager->SelectHero(left->visitingHero, false, true, true);
}

namespace {

// The adventure screen's way into the town screen.
class TownScreenOpener : public AdvScreenOpener {
 public:
  void OpenTownScreen(int townId) override {
    // The leading :: is needed because the method hides the free function of the same name. Ids
    // outside the town list do nothing.
    if (game && townId >= 0 && static_cast<size_t>(townId) < game->towns.size())
      ::OpenTownScreen(game->towns[static_cast<size_t>(townId)]);
  }
};

}  // namespace

AdvScreenOpener& TheTownScreenOpener() {
  static TownScreenOpener opener;
  return opener;
}
