// ArmyExchange: the rules by which a player moves, swaps, merges and splits stacks between two
// army strips with two presses: the town screen's garrison and visitor, and the adventure
// map's garrison and creature exchange dialogs, which install their strips in the same state.
// The town screen owns the rules; this layer declares what the dialogs ask of them and the
// town installs its answer (app/Seams.cpp). Until one is installed, descriptions are empty
// and presses change nothing.
//
// Also here: the creature and hero windows that the dialogs open for a stack or a type, as
// named calls that the creature and hero screens answer.
#pragma once

#include <functional>
#include <string>

class TArmyStrip;
class TWindow;
struct Army;
struct Hero;

// Pending actions of a press.
enum : int {
  EXCHANGE_NONE = -2,
  EXCHANGE_SELECT = 0,
  EXCHANGE_CREATURE_INFO = 1,
  EXCHANGE_MERGE = 2,
  EXCHANGE_MOVE_OR_SWAP = 3,
  EXCHANGE_HERO_SCREEN = 4,
  EXCHANGE_SPLIT = 5,
  EXCHANGE_VISITOR_INTO_GARRISON = 7,
  EXCHANGE_GARRISON_HERO_OUT = 8,
  EXCHANGE_SWAP_HEROES = 9,
};

// The selection and the pending action shared by both strips. Slots: 0-6 a stack, -1 the
// strip's owner picture, -2 none.
struct ArmyExchangeState {
  TArmyStrip* garrisonStrip = nullptr;  // upper
  TArmyStrip* visitorStrip = nullptr;   // lower
  TArmyStrip* sourceStrip = nullptr;
  int sourceSlot = -2;
  TArmyStrip* targetStrip = nullptr;
  int targetSlot = -2;
  TArmyStrip* hoverStrip = nullptr;
  int hoverSlot = -2;
  int pendingAction = EXCHANGE_NONE;
  bool splitMode = false;
  std::string statusText;
};

class ArmyExchange {
 public:
  virtual ~ArmyExchange() = default;
  // The one state both the town screen and the dialogs work on.
  virtual ArmyExchangeState& State();
  // Writes statusText and pendingAction for a slot when no exchange applies (hover only).
  virtual void DescribeSlot(TArmyStrip* strip, int slot, bool exchangeFlag);
  // Writes statusText and pendingAction for the target slot with a stack selected.
  virtual void DescribeSlotExchange(bool split, bool exchangeFlag);
  // Performs an action; the dialogs pass dialogForm true and themselves.
  virtual void DoExchangeAction(int action, bool dialogForm, TWindow* window);
  // Clears marks, selection and split mode, and dims the split button.
  virtual void ClearSelection();
};

// The installed rules, or the silent ones.
ArmyExchange& GetArmyExchange();
void InstallArmyExchange(ArmyExchange* exchange);

// The creature and hero windows the recruitment and the exchange dialogs open.
struct CreatureWindowCalls {
  // The information window of a creature type at (119, 32): modal, or shown until release.
  std::function<void(int type, bool modal)> showCreatureType = [](int, bool) {};
  // The information of an army slot, shown until release, without dismissal; hero may be null.
  std::function<void(Army& army, int slot, Hero* hero)> showStackPopup = [](Army&, int, Hero*) {};
};
extern CreatureWindowCalls creatureWindowCalls;
