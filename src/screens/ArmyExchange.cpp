/*
 * Supplies do-nothing rules as the fallback and the switch to installed ones. The state is one
 * function-local static, so the base State() gives the same selection whichever object it is
 * called on.
 */
#include "screens/ArmyExchange.h"

namespace {
ArmyExchange silentExchange;
ArmyExchange* installedExchange = nullptr;
}  // namespace

CreatureWindowCalls creatureWindowCalls;

ArmyExchangeState& ArmyExchange::State() {
  static ArmyExchangeState state;
  return state;
}

void ArmyExchange::DescribeSlot(TArmyStrip* strip, int slot, bool) {
  ArmyExchangeState& s = State();
  s.hoverStrip = strip;
  s.hoverSlot = slot;
  s.statusText.clear();
  s.pendingAction = EXCHANGE_NONE;
}

void ArmyExchange::DescribeSlotExchange(bool, bool) {
  State().statusText.clear();
  State().pendingAction = EXCHANGE_NONE;
}

void ArmyExchange::DoExchangeAction(int, bool, TWindow*) {}

void ArmyExchange::ClearSelection() {
  ArmyExchangeState& s = State();
  s.sourceStrip = s.targetStrip = nullptr;
  s.sourceSlot = s.targetSlot = -2;
  s.splitMode = false;
}

ArmyExchange& GetArmyExchange() { return installedExchange ? *installedExchange : silentExchange; }

// Only the pointer is kept, so the exchange must outlive its installation; null brings the silent
// rules back.
void InstallArmyExchange(ArmyExchange* exchange) { installedExchange = exchange; }
