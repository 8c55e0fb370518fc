/*
 * Turns presses on the two heroes' army, worn and backpack slots into changes to their records,
 * and answers each with a result for the screen. Army presses work in pairs: the first stores a
 * selection, the second chooses between information, a split, a reset and MoveStack, then clears
 * it. Artifact presses go through heldArtifact: with nothing carried they pick up, otherwise they
 * drop or exchange. heldFrom and heldFromSlot follow the carried artifact so that ReturnHeld can
 * hand it back.
 */
#include "screens/HeroTradeRules.h"

#include "net/CDPlaySession.h"
#include "screens/HeroArtifactSlots.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int SPELL_BOOK_ARTIFACT = 0;

bool ValidSide(int side) { return side == 0 || side == 1; }

TradePressResult Press(TradePress what, int side = -1, int slot = -1, int targetSide = -1, int targetSlot = -1) {
  TradePressResult r;
  r.what = what;
  r.side = side;
  r.slot = slot;
  r.targetSide = targetSide;
  r.targetSlot = targetSlot;
  return r;
}

}  // namespace

SwapRules::SwapRules(Game& game, Hero& left, Hero& right) : leftHero(&left), rightHero(&right), game_(game) {
  // Control matters only between two different human owners in a network game, and starts on the
  // machine that owns the left hero. In other trades hasControl keeps its default of true.
  if (networkGameFlag && left.owner != right.owner && game.IsHumanPlayer(left.owner) &&
      game.IsHumanPlayer(right.owner)) {
    networkTrade = true;
    hasControl = LocalOwnsLeft();
  }
}

bool SwapRules::LocalOwnsLeft() const { return game_.GetLocalPlayerIndex() == leftHero->owner; }

Hero& SwapRules::GetOtherHero() { return LocalOwnsLeft() ? *rightHero : *leftHero; }

// Hot-seat play goes by team, so an ally's hero passes too. Otherwise the hero must belong to the
// local player, who must also have control in a network trade.
bool SwapRules::MayActFor(const Hero& hero) const {
  const int local = game_.GetLocalPlayerIndex();
  // Players of a map without teams each have a team of their own (see ScenarioHeader), so
  // equal team bytes mean allies.
  if (ConnectionType == CONNECTION_HOTSEAT) return SameTeam(game_, hero.owner, local);
  return (!networkTrade || hasControl) && hero.owner == local;
}

void SwapRules::ResetSelection() {
  selectedSide = targetSide = selectedSlot = targetSlot = selectionState = -1;
  splitMode = false;
}

TradePressResult SwapRules::OnArmySlot(int side, int slot, bool rightClick, bool shift) {
  TradePressResult result;
  if (!ValidSide(side) || slot < 0 || slot >= ARMY_SLOTS) return result;
  Hero& hero = HeroOf(side);
  const bool occupied = hero.army.types[static_cast<size_t>(slot)] != -1;
  if (rightClick) {
    if (occupied) result = Press(TradePress::CREATURE_INFO_POPUP, side, slot);
    return result;
  }
  if (selectionState == -1) {
    // An empty slot, or a hero the player may not act for, cannot start a selection. The reset
    // also ends split mode.
    if (!occupied || !MayActFor(hero)) {
      ResetSelection();
      return Press(TradePress::SELECTION_RESET);
    }
    selectedSide = side;
    selectedSlot = slot;
    selectionState = 0;
    targetSide = targetSlot = -1;
    return Press(TradePress::SELECTED, side, slot);
  }
  targetSide = side;
  targetSlot = slot;
  // The slots are copied into the result now because ResetSelection clears them before the screen
  // sees them. The branches below replace STACK_MOVED where MoveStack does not run.
  result = Press(TradePress::STACK_MOVED, selectedSide, selectedSlot, side, slot);
  Hero& source = HeroOf(selectedSide);
  const int sourceType = source.army.types[static_cast<size_t>(selectedSlot)];
  const int targetType = hero.army.types[static_cast<size_t>(slot)];
  if (side == selectedSide && slot == selectedSlot) {
    result.what = TradePress::CREATURE_INFO;
    // Dismissal is offered only while another stack remains, so the hero keeps an army.
    result.dismissable = source.army.CountStacks() > 1;
  } else if (source.owner != currentPlayerIndex) {
    result.what = TradePress::SELECTION_RESET;
  } else if ((splitMode || shift) && (targetType == -1 || targetType == sourceType)) {
    splitMode = false;
    result.what = MayActFor(hero) ? TradePress::SPLIT_DIALOG : TradePress::SELECTION_RESET;
  } else {
    MoveStack();
  }
  ResetSelection();
  return result;
}

void SwapRules::MoveStack() {
  if (!ValidSide(selectedSide) || !ValidSide(targetSide) || selectedSlot < 0 || selectedSlot >= ARMY_SLOTS ||
      targetSlot < 0 || targetSlot >= ARMY_SLOTS)
    return;
  Army& from = HeroOf(selectedSide).army;
  Hero& targetHero = HeroOf(targetSide);
  Army& to = targetHero.army;
  const auto s = static_cast<size_t>(selectedSlot), t = static_cast<size_t>(targetSlot);
  if (&from == &to && s == t) return;
  // Counted before anything moves, since a merge or a swap between heroes can change the number of
  // stacks.
  const bool onlyStack = from.CountStacks() == 1;
  if (from.types[s] != -1 && to.types[t] == from.types[s]) {
    // If 10 of type 3 are the hero's only stack, they stay where they are even when the target
    // holds 5 of type 3. With a second stack in the source army, the target becomes 15 and the
    // source slot is emptied. Merging gives creatures away, so it asks no right over the target
    // hero.
    if (onlyStack) return;
    to.counts[t] += from.counts[s];
    from.types[s] = -1;
    from.counts[s] = 0;
  } else if (&from == &to) {
    // Within one army even the only stack may move to an empty slot, as the hero still has it
    // afterwards.
    from.SwapSlots(selectedSlot, to, targetSlot);
  } else if (onlyStack && to.types[t] == -1) {
    return;
  } else if (MayActFor(targetHero) || to.types[t] == -1) {
    from.SwapSlots(selectedSlot, to, targetSlot);
  }
}

TradePressResult SwapRules::OnWornSlot(int side, int slot, bool rightClick) {
  TradePressResult result;
  if (!ValidSide(side) || slot < 0 || slot >= NUM_BODY_SLOTS) return result;
  Hero& hero = HeroOf(side);
  const Artifact worn = hero.worn[static_cast<size_t>(slot)];
  if (heldArtifact.id == -1) {
    if (worn.id == -1) return result;
    // Information comes before the locked-slot and ownership tests, so the worn artifacts of
    // either hero can be inspected.
    if (rightClick) {
      result.what = worn.id == SPELL_BOOK_ARTIFACT ? TradePress::SPELL_BOOK_POPUP : TradePress::ARTIFACT_INFO;
      result.artifact = worn;
      return result;
    }
    if (slot == CATAPULT_SLOT || slot == SPELL_BOOK_SLOT) return Press(TradePress::SLOT_LOCKED);
    if (!MayActFor(hero)) return result;
    heldArtifact = worn;
    heldFrom = &hero;
    heldFromSlot = slot;
    hero.UnequipArtifact(slot);
    ResetSelection();
    result.what = TradePress::PICKED_UP;
    return result;
  }
  if (rightClick) return result;
  // An occupied slot of a hero this machine may not act for takes nothing in exchange.
  if (worn.id != -1 && !MayActFor(hero)) return result;
  // A refused drop returns early and keeps both the carried artifact and the army selection. After
  // an exchange the origin becomes this slot, because the artifact now carried came from here.
  switch (DropOnWornSlot(hero, slot, heldArtifact)) {
    case WornDrop::IGNORED:
    case WornDrop::REFUSED:
      return result;
    case WornDrop::EQUIPPED:
      heldFrom = nullptr;
      result.what = TradePress::PUT_DOWN;
      break;
    case WornDrop::EXCHANGED:
      heldFrom = &hero;
      heldFromSlot = slot;
      result.what = TradePress::EXCHANGED;
      break;
  }
  ResetSelection();
  return result;
}

TradePressResult SwapRules::OnBackpackSlot(int side, int index, bool rightClick) {
  TradePressResult result;
  if (!ValidSide(side) || index < 0 || index >= BACKPACK_SIZE) return result;
  Hero& hero = HeroOf(side);
  if (heldArtifact.id == -1) {
    const Artifact entry = hero.backpack[static_cast<size_t>(index)];
    // Unlike for worn slots, ownership is tested before the right-click, so a hero the player may
    // not act for does not show his backpack entries.
    if (entry.id == -1 || !MayActFor(hero)) return result;
    if (rightClick) {
      result.what = TradePress::ARTIFACT_INFO;
      result.artifact = entry;
      return result;
    }
    heldArtifact = entry;
    heldFrom = &hero;
    // With -1 ReturnHeld skips the worn slot and looks for a free place instead.
    heldFromSlot = -1;
    hero.RemoveBackpackItem(index);
    result.what = TradePress::PICKED_UP;
    return result;
  }
  if (rightClick) return result;
  // No ownership test stands before the drop, so an artifact can be handed to the other player's
  // hero.
  if (!DropInBackpack(hero, index, heldArtifact)) {
    result.what = TradePress::BACKPACK_REFUSED;
    result.artifact = heldArtifact;
    return result;
  }
  heldFrom = nullptr;
  result.what = TradePress::PUT_DOWN;
  return result;
}

bool SwapRules::ReturnHeld() {
  // Without a known origin the left hero is tried first.
  Hero& first = heldFrom ? *heldFrom : *leftHero;
  Hero& second = &first == leftHero ? *rightHero : *leftHero;
  // Only EQUIPPED ends the return here. After any other outcome heldArtifact still has to find a
  // place below.
  if (heldFrom && heldFromSlot >= 0 && DropOnWornSlot(first, heldFromSlot, heldArtifact) == WornDrop::EQUIPPED) {
    heldFrom = nullptr;
    return true;
  }
  // The second hero is asked only when the first had no place. The cursor is cleared in either
  // case.
  const bool back = ReturnHeldArtifact(first, heldArtifact) || ReturnHeldArtifact(second, heldArtifact);
  heldArtifact = Artifact{};
  heldFrom = nullptr;
  return back;
}
