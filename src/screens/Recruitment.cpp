/*
 * Runs the purchase of up to four creature types or war machines, from the offer to the payment. A
 * constructor or factory packs the offer into slots, Open builds the dialog, Main turns input into
 * a new amount, a new slot or a purchase, and Close takes the dialog down. SelectCreature is the
 * hub: after a change it recomputes price, limit, amount and totals and refreshes the controls, so
 * currentType and currentSlot must be set before it is called. The counters are pointers to the
 * caller's numbers, so a purchase lowers the dwelling's own stock.
 */
#include "screens/Recruitment.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "adventure/screen/AdvManager.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TStandardDialog.h"
#include "platform/Clock.h"
#include "screens/ArmyExchange.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/TurnNetwork.h"
#include "world/tables/CreatureTraits.h"

// Set by Open and back to null after Close. The slider callback reaches the manager through it,
// and the methods here test it before they touch a widget outside the event path.
TRecruitDialog* recruitDialog = nullptr;
uint32_t nextAnimationTime = 0;

namespace {

constexpr int ANIMATION_STEP_MS = 100;
constexpr int MAX_BACKPACK = 64;
// The widget dimmed while the dialog is open, and also the result id left behind on a forced
// close.
constexpr int SCREEN_EXIT_BUTTON = 30720;
constexpr int HELP_RECRUIT_SECTION = 13;  // "Help.txt" rows 484-486: max, buy, cancel
constexpr int TEXT_NO_ROOM_GARRISON = 18;
constexpr int TEXT_RECRUIT = 17;
constexpr int TEXT_BACKPACK_FULL = 327;
constexpr int TEXT_NO_ROOM_HERO = 426;

// Creatures of town type 7, by dwelling: its base creatures in level order, then the upgrades.
constexpr std::array<int32_t, 14> LAST_TOWN_DWELLINGS = {98, 100, 104, 106, 102, 108, 110,
                                                         99, 101, 105, 107, 103, 109, 111};

constexpr std::array<std::array<int32_t, 14>, 8> MakeDwellingTable() {
  std::array<std::array<int32_t, 14>, 8> table{};
  for (int t = 0; t < 7; ++t)
    for (int k = 0; k < 7; ++k) {
      // Base creatures have even ids and their upgrades the odd id after: for town type 1 and k =
      // 2, dwelling 2 gives 14 + 4 = 18 and dwelling 9 gives 19. The last town breaks this order
      // and has its own row.
      table[t][k] = 14 * t + 2 * k;
      table[t][7 + k] = 14 * t + 2 * k + 1;
    }
  table[7] = LAST_TOWN_DWELLINGS;
  return table;
}

// CurrentResources returns a reference, so the empty purse needs an object that outlives the call.
const std::array<int32_t, 7> NO_RESOURCES{};

const std::array<int32_t, 7>& CurrentResources() { return currentPlayer ? currentPlayer->resources : NO_RESOURCES; }

// Only the current player's own machine buys: another machine's turn in a network game only shows.
bool CurrentPlayerIsHere() {
  // Outside a network game the answer is yes at once. In one, a missing game object counts as not
  // being here.
  return !networkGameFlag || (game && game->IsLocalHumanPlayer(currentPlayerIndex));
}

// The leading decimal number of a text (anything else gives 0), at most `limit`.
int LeadingNumber(const char* text, int limit) {
  long long n = 0;
  // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
  for (const char* p = text ? text : ""; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    n = n * 10 + (*p - '0');
    // Stopping here also keeps a long row of digits from overflowing: with a limit of 40, "250"
    // goes 2, 25, 250 and returns 40, while "12x" returns 12.
    if (n > limit) return limit;
  }
  return static_cast<int>(n);
}

}  // namespace

const std::array<std::array<int32_t, 14>, 8> townDwellingCreatures = MakeDwellingTable();

// The inverse of GetWarMachineArtifact, so the two must change together. The pairs do not run in
// parallel: artifact 5 is creature 121 and artifact 6 is creature 120.
int GetOfferedCreatureType(int artifact) {
  switch (artifact) {
    case 3: return 118;
    case 4: return 119;
    case 5: return 121;
    case 6: return 120;
    default: return -1;
  }
}

int GetWarMachineArtifact(int creatureType) {
  switch (creatureType) {
    case 118: return 3;
    case 119: return 4;
    case 120: return 6;
    case 121: return 5;
    default: return -1;
  }
}

RecruitPrice GetRecruitPrice(int type) {
  std::array<int32_t, 7> costs{};
  GetCreatureCost(type, costs);
  RecruitPrice price;
  price.gold = costs[RESOURCE_GOLD];
  // The dialog has room for gold and one more resource, so the search stops at the first non-gold
  // cost. Callers read a negative otherResource as a price in gold alone.
  for (int r = 0; r < RESOURCE_GOLD; ++r)
    if (costs[static_cast<size_t>(r)] != 0) {
      price.otherResource = r;
      price.otherCost = costs[static_cast<size_t>(r)];
      break;
    }
  return price;
}

// Starts from the stock and lowers it by what each resource pays for. With 5 in stock, 1000 gold
// and 2 of the other resource, a price of 300 gold and 1 other gives 5, then 3, then 2. A cost of
// 0 sets no limit and is never divided by; a negative stock or purse counts as 0.
int MaxAffordable(const RecruitPrice& price, const std::array<int32_t, 7>& resources, int counter) {
  long long most = std::max(counter, 0);
  if (price.gold > 0) most = std::min<long long>(most, std::max(resources[RESOURCE_GOLD], 0) / price.gold);
  if (price.otherResource >= 0 && price.otherCost > 0)
    most = std::min<long long>(most, std::max(resources[static_cast<size_t>(price.otherResource)], 0) / price.otherCost);
  return static_cast<int>(most);
}

// --- Construction ---

RecruitManager::RecruitManager(Army* dest, bool garrison, int type0, int16_t* available0, int type1,
                               int16_t* available1, int type2, int16_t* available2, int type3, int16_t* available3)
    : destination(dest), isGarrison(garrison) {
  const int slotTypes[RECRUIT_SLOTS] = {type0, type1, type2, type3};
  int16_t* const counters[RECRUIT_SLOTS] = {available0, available1, available2, available3};
  SetSlots(slotTypes, counters);
}

RecruitManager* RecruitManager::RecruitManagerForHero(Hero* buyer, int type0, int16_t* available0, int type1,
                                                      int16_t* available1, int type2, int16_t* available2, int type3,
                                                      int16_t* available3) {
  // With no destination army, Buy can deliver war machines to the hero but refuses ordinary
  // creatures. The caller owns the manager returned.
  auto* m = new RecruitManager(nullptr, false, type0, available0, type1, available1, type2, available2, type3,
                               available3);
  m->hero = buyer;
  return m;
}

RecruitManager* RecruitManager::RecruitManagerForDwelling(Town* town, int dwelling) {
  auto* m = new RecruitManager();
  const bool known = town && town->townType >= 0 && town->townType < 8 && dwelling >= 0 && dwelling < TOWN_CREATURE_SLOTS;
  // An unknown town or dwelling becomes type -1, which SetSlots drops, so the offer is empty.
  const int type = known ? townDwellingCreatures[static_cast<size_t>(town->townType)][static_cast<size_t>(dwelling)] : -1;
  int16_t* counter = known ? &town->available[static_cast<size_t>(dwelling)] : nullptr;
  const int slotTypes[RECRUIT_SLOTS] = {type, -1, -1, -1};
  int16_t* const counters[RECRUIT_SLOTS] = {counter, nullptr, nullptr, nullptr};
  m->SetSlots(slotTypes, counters);
  if (town) m->destination = &town->GetGarrisonArmy();
  m->isGarrison = true;
  // A town of another player can be looked at, but BuyingAllowedHere then refuses each purchase.
  m->viewOnly = !town || town->townOwner != currentPlayerIndex;
  return m;
}

RecruitManager::~RecruitManager() {
  // The dialog may belong to another manager, which must keep it; this one closes its own only.
  if (recruitDialog && recruitDialog->manager == this) Close();
}

void RecruitManager::SetSlots(const int* slotTypes, int16_t* const* counters) {
  // Used slots first, in the order given; a type outside the table is not offered.
  int used = 0;
  for (int i = 0; i < RECRUIT_SLOTS; ++i) {
    if (slotTypes[i] < 0 || slotTypes[i] >= NUM_CREATURES) continue;
    // Type and counter move together: types {-1, 118, -1, 119} end as 118 and 119 in slots 0 and 1
    // with their own counters. Buy and the panels rely on there being no gaps.
    types[static_cast<size_t>(used)] = slotTypes[i];
    available[static_cast<size_t>(used++)] = counters[i];
  }
  currentSlot = 0;
  currentType = types[0];
  currentAvailable = available[0];
  SetPrices();
  nextAnimationTime = platform::TimeGetTime() + ANIMATION_STEP_MS;
}

void RecruitManager::SetPrices() {
  // The price is cached for currentType, so this has to run again whenever the type changes.
  const RecruitPrice price = GetRecruitPrice(currentType);
  goldCost = price.gold;
  otherResource = price.otherResource;
  otherCost = price.otherCost;
}

int RecruitManager::TypeCount() const {
  return static_cast<int>(std::count_if(types.begin(), types.end(), [](int t) { return t >= 0; }));
}

bool RecruitManager::BuyingAllowedHere() const { return !viewOnly && CurrentPlayerIsHere(); }

// --- Open and close ---

int RecruitManager::Open(int newPriority) {
  // The dialog must exist before ShowTitle and SelectCreature, which write into its widgets. It is
  // added to the window manager after they have filled it.
  recruitDialog = new TRecruitDialog(this, otherResource < 0);
  amount = totalGold = totalOther = 0;
  recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, RECRUIT_BACKGROUND, game ? game->GetLocalPlayerIndex() : 0);
  ShowTitle();
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  SelectCreature(true, 0);
  if (heroWindowManager) {
    heroWindowManager->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, SCREEN_EXIT_BUTTON, WIDGET_DIMMED | WIDGET_UPDATE_SCREEN);
    heroWindowManager->AddWindow(recruitDialog, -1, true);
  }
  // The slider counts positions, and 0 is one of them: a limit of 5 needs 6.
  recruitDialog->slider->Reset(maxAmount + 1);
  EnableBuy(false);
  if (!currentAvailable || *currentAvailable <= 0 || CurrentResources()[RESOURCE_GOLD] < goldCost) EnableControl(RECRUIT_MAX, false);
  savedMenuBar_ = currentMenuBar;
  SetMainMenuBar(MENU_BAR_MAIN);
  priority = newPriority;
  kind = MANAGER_RECRUIT;
  state = MANAGER_OPEN;
  SetName("recruitManager");
  if (!CurrentPlayerIsHere()) EnableControl(RECRUIT_MAX, false);
  return 0;
}

void RecruitManager::Close() {
  if (recruitDialog) {
    // The window manager has to let go of the window before it is deleted. Clearing the pointer
    // afterwards keeps the destructor from closing a second time.
    if (heroWindowManager && recruitDialog->shown) heroWindowManager->RemoveWindow(recruitDialog);
    delete recruitDialog;
    recruitDialog = nullptr;
  }
  if (heroWindowManager)
    heroWindowManager->SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, SCREEN_EXIT_BUTTON, WIDGET_DIMMED | WIDGET_UPDATE_SCREEN);
  state = MANAGER_CLOSED;
  if (savedMenuBar_ != MENU_BAR_NONE) SetMainMenuBar(savedMenuBar_);
  GetArmyExchange().ClearSelection();
}

// --- What the dialog shows ---

void RecruitManager::ShowTitle() {
  if (!recruitDialog) return;
  // The count 2 merely asks for the plural name.
  const std::string title = FormatString("%s %s", GeneralText(TEXT_RECRUIT), CreatureCountName(currentType, 2).c_str());
  recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, RECRUIT_TITLE, reinterpret_cast<intptr_t>(title.c_str()));
  const std::string gold = FormatString("%d", goldCost);
  recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, RECRUIT_GOLD_COST, reinterpret_cast<intptr_t>(gold.c_str()));
  // The price boxes follow the creature shown: gold alone sits in the middle of its box.
  recruitDialog->ShowPriceLayout(otherResource < 0);
  if (otherResource >= 0) {
    const std::string other = FormatString("%d", otherCost);
    recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, RECRUIT_OTHER_COST, reinterpret_cast<intptr_t>(other.c_str()));
    recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_FRAME, RECRUIT_OTHER_ICON, otherResource);
    recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_FRAME, RECRUIT_TOTAL_OTHER_ICON, otherResource);
  }
}

void RecruitManager::SelectCreature(bool resetSlider, int slot) {
  // A slot of -1 keeps the current one. The slot picks just the counter; the price below comes
  // from currentType.
  if (slot < 0 || slot >= RECRUIT_SLOTS) slot = currentSlot;
  SetPrices();
  currentAvailable = available[static_cast<size_t>(slot)];
  ShowTitle();
  // For a hero a war machine's counter is not a stock: it is rewritten on each call, to 0 if the
  // hero owns the machine's artifact and to 1 otherwise.
  if (currentAvailable && IsWarMachine(currentType) && hero) {
    const int artifact = GetWarMachineArtifact(currentType);
    *currentAvailable = artifact >= 0 && hero->OwnsArtifact(artifact) ? 0 : 1;
  }
  const int counter = currentAvailable ? std::max<int>(*currentAvailable, 0) : 0;
  maxAmount = MaxAffordable({goldCost, otherResource, otherCost}, CurrentResources(), counter);
  // Clamped after the limit is known, because a purchase or another creature may have lowered it
  // below the amount chosen.
  amount = std::clamp(amount, 0, maxAmount);
  totalGold = amount * goldCost;
  totalOther = amount * otherCost;
  if (!recruitDialog) return;

  const bool canBuy = maxAmount > 0 && BuyingAllowedHere();
  EnableBuy(canBuy && amount != 0);
  EnableControl(RECRUIT_MAX, canBuy);
  EnableControl(RECRUIT_SLIDER, canBuy);
  // The slider's own callback passes false, so its range is not rebuilt while the player moves it.
  if (resetSlider) {
    recruitDialog->slider->Reset(maxAmount + 1);
    recruitDialog->slider->SetPosition(amount);
  }
  auto setText = [](int id, int value) {
    const std::string text = FormatString("%d", value);
    recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, id, reinterpret_cast<intptr_t>(text.c_str()));
  };
  // Shows what would remain after the purchase: a counter of 8 with 3 chosen reads 5.
  setText(RECRUIT_AVAILABLE, counter - amount);
  setText(RECRUIT_AMOUNT, amount);
  setText(RECRUIT_TOTAL_GOLD, totalGold);
  setText(RECRUIT_GOLD_COST, goldCost);
  if (otherResource >= 0) {
    setText(RECRUIT_TOTAL_OTHER, totalOther);
    setText(RECRUIT_OTHER_COST, otherCost);
  }
  recruitDialog->MarkSelectedCreature(currentSlot);
}

void RecruitManager::EnableControl(int id, bool enable) {
  if (!recruitDialog) return;
  if (TWidget* w = recruitDialog->FindWidget(id)) w->SetEnabled(enable);
}

// The permission is checked here again, so no caller can light the button on another player's
// turn.
void RecruitManager::EnableBuy(bool enable) { EnableControl(RECRUIT_BUY, enable && BuyingAllowedHere()); }

void RecruitManager::Redraw() {
  if (recruitDialog && recruitDialog->shown) recruitDialog->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

void RecruitManager::SetAmount(int newAmount, bool setSlider) {
  // clamp needs its upper bound not below the lower one, hence the max with 0.
  amount = std::clamp(newAmount, 0, std::max(maxAmount, 0));
  if (setSlider && recruitDialog) recruitDialog->slider->SetPosition(amount);
  EnableBuy(amount != 0);
  SelectCreature(false, -1);
}

void RecruitAmountChanged(int position) {
  if (!recruitDialog || !recruitDialog->manager) return;
  RecruitManager* m = recruitDialog->manager;
  // The upper limit is applied by SelectCreature, which computes it afresh.
  m->amount = std::max(position, 0);
  m->SelectCreature(false, -1);
  if (recruitDialog->shown) recruitDialog->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

void RecruitManager::UpdateStatusBar(int id) {
  int row = -1;
  if (id == RECRUIT_MAX) row = 0;
  if (id == RECRUIT_BUY) row = 1;
  if (id == RECRUIT_CANCEL) row = 2;
  const HelpTextPair* section = helpTexts[HELP_RECRUIT_SECTION];
  // An id without a help row gives an empty text, which wipes the bar when the pointer leaves a
  // button.
  const char* text = row >= 0 && section && section[row].caption ? section[row].caption : "";
  recruitDialog->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, RECRUIT_STATUS_BAR, reinterpret_cast<intptr_t>(text));
  if (!recruitDialog->shown) return;
  // Only the bar is drawn and copied to the screen; the rectangle repeats its place in the
  // dialog's constructor.
  recruitDialog->Redraw(false, RECRUIT_STATUS_BAR_PICTURE, RECRUIT_STATUS_BAR);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(recruitDialog->x + 8, recruitDialog->y + 370, 468, 18);
}

// --- Events ---

int RecruitManager::RequestExit(InputEvent& event) {
  // Overwrites the caller's event, so whoever calls this must return its result for the exit
  // request to be passed on.
  event = InputEvent{EVENT_EXIT_REQUEST, EXIT_END_WITH_VALUE, 0, 0, 0, 0, 0, nullptr};
  return EVENT_REWRITTEN;
}

int RecruitManager::Main(InputEvent& event) {
  if (standardDialogHooks.forceClose()) {
    if (heroWindowManager) heroWindowManager->resultId = SCREEN_EXIT_BUTTON;
    return RequestExit(event);
  }
  if (!recruitDialog) return EVENT_USED;
  const uint32_t now = platform::TimeGetTime();
  if (platform::TimeReached(now, nextAnimationTime)) {
    // Late by less than a step, the rhythm is kept: due at 1000 and run at 1030, the next is 1100.
    // Later than that, the missed steps are dropped: run at 1250, the next is due from 1250 on.
    nextAnimationTime += std::max<uint32_t>(now - nextAnimationTime, ANIMATION_STEP_MS);
    recruitDialog->AnimateCreatures();
    Redraw();
  }

  if (event.type == EVENT_MOUSE_MOVE) {
    // The dialog rewrites the event to name the widget under the pointer, so it is given a copy.
    // No widget gives -1, and the bar is updated just when the id changes.
    InputEvent probe = event;
    const int id = recruitDialog->DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
    if (heroWindowManager && id != heroWindowManager->hoverId) {
      heroWindowManager->hoverId = id;
      UpdateStatusBar(id);
    }
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;

  const bool right = event.modifiers & MOD_RIGHT_BUTTON;
  if (event.subtype == CMD_RELEASED && !right) {
    switch (event.item) {
      case RECRUIT_MAX:
        if (BuyingAllowedHere()) SetAmount(maxAmount, true);
        Redraw();
        return EVENT_USED;
      case RECRUIT_CANCEL:
        amount = 0;
        EnableBuy(false);
        return RequestExit(event);
      case RECRUIT_BUY:
        return Buy(event);
      default:
        return EVENT_USED;
    }
  }
  if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) {
    OnPress(event);
    Redraw();
  }
  return EVENT_USED;
}

void RecruitManager::OnPress(InputEvent& event) {
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) || event.subtype == CMD_RIGHT_CLICK;
  if (event.item == RECRUIT_AMOUNT && !right) {
    const char* text = nullptr;
    if (auto* box = dynamic_cast<TEditBox*>(recruitDialog->FindWidget(RECRUIT_AMOUNT))) text = box->Text().c_str();
    // Typed text is cut to what can be bought, and text that does not start with a digit gives 0.
    const int typed = LeadingNumber(text, maxAmount);
    SetAmount(typed, true);
    return;
  }
  const int slot = event.item - RECRUIT_OUTLINE;
  if (slot < 0 || slot >= TypeCount()) return;
  // A left press on another creature selects it. A left press on the selected one, or a right
  // press on any, falls through to the creature window.
  if (!right && slot != currentSlot) {
    // Slot and type change before anything is recomputed, and the amount chosen for the old
    // creature is dropped.
    currentSlot = slot;
    currentType = types[static_cast<size_t>(slot)];
    amount = 0;
    recruitDialog->slider->SetPosition(0);
    EnableBuy(false);
    SelectCreature(true, slot);
    return;
  }
  creatureWindowCalls.showCreatureType(types[static_cast<size_t>(slot)], !right);
}

int RecruitManager::Buy(InputEvent& event) {
  // With a single type the dialog has done its work after one purchase, so buying closes it, even
  // with an amount of 0. With several it stays open.
  const bool oneType = types[1] < 0;
  if (amount == 0) return oneType ? RequestExit(event) : EVENT_USED;
  // The buttons are dimmed when a purchase is not possible; it is checked again here.
  const int counter = currentAvailable ? *currentAvailable : 0;
  if (!BuyingAllowedHere() || amount < 0 ||
      amount > MaxAffordable({goldCost, otherResource, otherCost}, CurrentResources(), counter) || !currentPlayer) {
    SelectCreature(true, currentSlot);
    return EVENT_USED;
  }
  if (IsWarMachine(currentType)) {
    const int artifact = GetWarMachineArtifact(currentType);
    if (!hero || artifact < 0) return EVENT_USED;
    // Counts the whole purchase at once: 63 held plus 1 fits, 64 plus 1 is refused before anything
    // is given.
    if (hero->CountBackpackArtifacts(true) + amount > MAX_BACKPACK) {
      ShowMessageBox(GeneralText(TEXT_BACKPACK_FULL), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, -1, 0, -1, 0);
      return EVENT_USED;
    }
    for (int i = 0; i < amount; ++i) hero->GiveArtifact(Artifact{artifact, -1}, true);
  } else if (!destination || !destination->CanAcceptType(currentType)) {
    const std::string text =
        isGarrison ? GeneralText(TEXT_NO_ROOM_GARRISON)
                   : FormatTextWith(GeneralText(TEXT_NO_ROOM_HERO), {CreatureCountName(currentType, amount)});
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, -1, 0, -1, 0);
    return EVENT_USED;
  } else {
    destination->AddCreatures(currentType, amount, -1);
  }
  // Payment follows delivery, so each refusal above leaves purse and stock untouched. Buying 4 at
  // 300 from 2000 gold and a stock of 6 leaves 800 and 2. The counter pointer cannot be null here:
  // an amount above 0 passed the check, which needs a counter of at least 1.
  currentPlayer->resources[RESOURCE_GOLD] -= goldCost * amount;
  if (otherResource >= 0) currentPlayer->resources[static_cast<size_t>(otherResource)] -= otherCost * amount;
  *currentAvailable = static_cast<int16_t>(counter - amount);
  amount = 0;
  recruitDialog->slider->SetPosition(0);
  EnableBuy(false);
  if (oneType) return RequestExit(event);
  // Works out the limit again from the smaller purse and stock for the next purchase.
  SelectCreature(true, currentSlot);
  if (advManager) advManager->UpdateStatusPanel(true, true, true);
  Redraw();
  return EVENT_USED;
}
