// The garrison and visitor strips of the town screen: the two strips built for the town, the
// status text that tells what the next press on a stack or a hero portrait will do (and the
// action it leaves pending), and the actions themselves: select, creature information, merge,
// move or swap, hero screen, split, and the heroes moving between the garrison and the gate.
// The exchange dialogs of the map use the same descriptions and actions with their own flags.
#include <string>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/TSplitStackDialog.h"
#include "town/TArmyStrip.h"
#include "town/TTownWindow.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int GARRISON_X = 241, GARRISON_Y = 387;
constexpr int TEXT_HERO_LIMIT = 19, TEXT_NO_TROOPS_LEFT = 20, TEXT_GARRISON_REFUSED = 276;
constexpr int LAST_NAMED_CREATURE = 121;

// Returns an empty string for ids outside the named range, so callers may pass the -1 of an empty
// slot. The pointer otherwise leads into the creature table and is not the caller's to free.
const char* CreatureName(int creature, bool plural) {
  if (creature < 0 || creature > LAST_NAMED_CREATURE || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

std::string Command(int line) { return TownCommandText(line); }
std::string Command(int line, const char* a) { return FormatText(TownCommandText(line), a); }
std::string Command(int line, const char* a, const char* b) { return FormatText(TownCommandText(line), a, b); }

bool LocalHumanTurn() { return game && game->IsLocalHumanPlayer(currentPlayerIndex); }

// A slot counts as empty when its count is zero, even if a type is still stored in it: type 5 with
// count 0 gives -1. A missing strip or army and a slot outside the army give -1 too, so callers
// need a single test.
int SlotType(const TArmyStrip* strip, int slot) {
  if (!strip || !strip->army || slot < 0 || slot >= ARMY_SLOTS) return -1;
  return strip->army->counts[static_cast<size_t>(slot)] > 0 ? strip->army->types[static_cast<size_t>(slot)] : -1;
}

}  // namespace

Hero* TownManager::GarrisonHero() const { return game && town ? game->GetHero(town->garrisonHero) : nullptr; }
Hero* TownManager::VisitingHero() const { return game && town ? game->GetHero(town->visitingHero) : nullptr; }

// Needed again whenever a hero enters or leaves the garrison, because a strip points at the army
// it shows and carries its hero's id. The old strips are deleted here, so pointers to them must
// not be kept across this call.
void TownManager::BuildArmyStrips() {
  if (!town || !game) return;
  delete exchangeState.garrisonStrip;
  delete exchangeState.visitorStrip;
  // These may point at the strips just deleted, so hover, source and target are all reset with
  // them; a selection does not survive the rebuilding.
  exchangeState.hoverStrip = exchangeState.sourceStrip = exchangeState.targetStrip = nullptr;
  exchangeState.hoverSlot = exchangeState.sourceSlot = exchangeState.targetSlot = STRIP_NONE;
  // Cleared before the new strips are made, so that nothing can follow the deleted visitor strip
  // until MakeVisitorStrip has run.
  exchangeState.visitorStrip = nullptr;
  exchangeState.garrisonStrip = new TArmyStrip;
  // With a hero in the garrison the strip shows the hero's portrait, army and id; without one it
  // shows the owner's crest and the town's garrison army. The id matters later: heroId >= 0 is how
  // the exchange code knows that an army must keep a stack.
  if (Hero* hero = GarrisonHero())
    exchangeState.garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_PORTRAIT, hero->portrait, town->townOwner,
                                      &hero->army, false, window, hero->id);
  else
    exchangeState.garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_CREST, town->townOwner, town->townOwner,
                                      &town->GetGarrisonArmy(), false, window);
  MakeVisitorStrip();
  if (VisitingHero() && town->TestBuildingBit(0, true)) town->TeachSpells(nullptr);
}

// Sets the status text and, where a press would do something, the pending action that
// DoExchangeAction later carries out. It returns true when the id belongs to the strips or the
// split button, and false to leave the control to the caller.
bool TownManager::DescribeStripControl(int id, int modifiers) {
  if (!town || !exchangeState.garrisonStrip || !exchangeState.visitorStrip) return false;
  const Hero* garrison = GarrisonHero();
  const Hero* visitor = VisitingHero();
  if (id == TOWN_GARRISON_CREST || id == TOWN_GARRISON_PORTRAIT || id == TOWN_GARRISON_PORTRAIT_MARK) {
    // When a portrait is already selected, this one becomes the target of a hero exchange;
    // otherwise it is only described as something to select.
    if (exchangeState.sourceStrip && exchangeState.sourceSlot == STRIP_OWNER_SLOT) {
      exchangeState.targetStrip = exchangeState.garrisonStrip;
      exchangeState.targetSlot = STRIP_OWNER_SLOT;
      DescribeHeroExchange();
    } else {
      exchangeState.hoverStrip = exchangeState.garrisonStrip;
      exchangeState.hoverSlot = STRIP_OWNER_SLOT;
      if (!garrison) {
        exchangeState.statusText = Command(11);
      } else {
        exchangeState.statusText = Command(12, garrison->name);
        exchangeState.pendingAction = EXCHANGE_SELECT;
      }
    }
    return true;
  }
  if (id == TOWN_VISITOR_PORTRAIT || id == TOWN_VISITOR_PORTRAIT_MARK) {
    const int local = game ? game->GetLocalPlayerIndex() : -1;
    // The exchange also needs the visitor strip to belong to the local player. Another player's
    // visitor can still be selected through the last branch, but is not offered as a target.
    if (exchangeState.sourceStrip && exchangeState.sourceSlot == STRIP_OWNER_SLOT &&
        exchangeState.visitorStrip->ownerPlayer == local) {
      exchangeState.targetStrip = exchangeState.visitorStrip;
      exchangeState.targetSlot = STRIP_OWNER_SLOT;
      DescribeHeroExchange();
    } else if (!visitor) {
      exchangeState.statusText = Command(11);
    } else {
      exchangeState.hoverStrip = exchangeState.visitorStrip;
      exchangeState.hoverSlot = STRIP_OWNER_SLOT;
      exchangeState.statusText = Command(32, visitor->name);
      exchangeState.pendingAction = EXCHANGE_SELECT;
    }
    return true;
  }
  const bool upper = id >= 115 && id <= 121, lower = id >= 140 && id <= 146;
  if (upper || lower) {
    TArmyStrip* strip = upper ? exchangeState.garrisonStrip : exchangeState.visitorStrip;
    const int slot = id - (upper ? 115 : 140);
    if (!strip->army) {
      exchangeState.statusText.clear();
      return true;
    }
    // A stack selected from the current player's strip turns this slot into a target. With no
    // stack selected, with a portrait selected, or with another player's stack selected, the slot
    // is only described as a new choice.
    if (exchangeState.sourceStrip && exchangeState.sourceSlot >= 0 &&
        exchangeState.sourceStrip->ownerPlayer == currentPlayerIndex) {
      exchangeState.targetStrip = strip;
      exchangeState.targetSlot = slot;
      // A split is asked for by the split button or by either of the two lowest modifier bits:
      // modifiers 2 gives 2 & 3 = 2 and splits, modifiers 4 gives 0 and does not.
      DescribeSlotExchange(exchangeState.splitMode || (modifiers & 3) != 0, false);
    } else {
      DescribeSlot(strip, slot, false);
    }
    return true;
  }
  if (id == TOWN_SPLIT) {
    // A selected portrait is not a stack, so SlotType gives -1 for it and the text is the one for
    // no selection.
    const int moving = SlotType(exchangeState.sourceStrip, exchangeState.sourceSlot);
    exchangeState.statusText = moving < 0 ? Command(3) : Command(0, CreatureName(moving, true));
    return true;
  }
  return false;
}

// Remembers the slot as hovered, since EXCHANGE_SELECT takes its source from hoverStrip and
// hoverSlot and not from the control that is pressed.
void TownManager::DescribeSlot(TArmyStrip* strip, int slot, bool exchange) {
  exchangeState.hoverStrip = strip;
  exchangeState.hoverSlot = slot;
  const int type = SlotType(strip, slot);
  if (type < 0) {
    exchangeState.statusText = Command(11);
    exchangeState.pendingAction = EXCHANGE_NONE;
    return;
  }
  const bool lower = strip->layout == 1;
  // The text line depends on the strip and on the exchange flag: the lower strip uses 32, or 34 in
  // an exchange, and the upper one 12 or 33. The creature's name is singular for a count of
  // exactly 1.
  const int line = exchange ? (lower ? 34 : 33) : (lower ? 32 : 12);
  exchangeState.statusText = Command(line, CreatureName(type, strip->army->counts[static_cast<size_t>(slot)] != 1));
  exchangeState.pendingAction = EXCHANGE_SELECT;
}

// Works out what moving the selected stack onto the target slot would mean. The order of the tests
// matters: the stack's own slot comes first, so that pressing it again opens its information, and
// the current player's ownership of the source is settled before a merge or move is offered.
void TownManager::DescribeSlotExchange(bool split, bool exchange) {
  if (!exchangeState.sourceStrip || !exchangeState.targetStrip || !exchangeState.sourceStrip->army) return;
  const int source = SlotType(exchangeState.sourceStrip, exchangeState.sourceSlot);
  const int target = SlotType(exchangeState.targetStrip, exchangeState.targetSlot);
  const bool sourceIsHero = exchangeState.sourceStrip->heroId >= 0;
  // Applies only to a hero's single stack going to the other strip. Within its own strip the stack
  // stays with the hero, so it may be moved freely.
  const bool lastStack = exchangeState.sourceStrip->army->CountStacks() == 1 && sourceIsHero &&
                         exchangeState.targetStrip != exchangeState.sourceStrip;
  const bool sameOwner = exchangeState.sourceStrip->ownerPlayer == exchangeState.targetStrip->ownerPlayer;
  // Onto the same creature or an empty slot: the split when asked, nothing for a hero's last
  // stack, else the merge or the move.
  auto offer = [&](int splitLine, int lastLine, int line, bool plural, int action) {
    // The split is tested before the last stack because part of that stack can stay behind,
    // whereas a full move or merge would leave the hero with no troops.
    if (split) {
      exchangeState.statusText = Command(splitLine, CreatureName(source, false));
      exchangeState.pendingAction = EXCHANGE_SPLIT;
    } else if (lastStack) {
      exchangeState.statusText = Command(lastLine);
    } else {
      exchangeState.statusText = Command(line, CreatureName(source, plural));
      exchangeState.pendingAction = action;
    }
  };
  exchangeState.pendingAction = -1;
  if (exchangeState.targetStrip == exchangeState.sourceStrip && exchangeState.targetSlot == exchangeState.sourceSlot) {
    exchangeState.statusText = Command(4, CreatureName(source, true));
    exchangeState.pendingAction = EXCHANGE_CREATURE_INFO;
  } else if (exchangeState.sourceStrip->ownerPlayer != currentPlayerIndex) {
    DescribeSlot(exchangeState.targetStrip, exchangeState.targetSlot, exchange);
  } else if (target == source && sameOwner) {
    offer(0, 1, 2, false, EXCHANGE_MERGE);
  } else if (target < 0) {
    offer(3, 5, 6, true, EXCHANGE_MOVE_OR_SWAP);
  } else if (!sameOwner) {
    DescribeSlot(exchangeState.targetStrip, exchangeState.targetSlot, exchange);
  } else {
    // A hero's last stack may be swapped, since another stack comes back in its place; that is why
    // lastStack is not looked at here.
    exchangeState.statusText = Command(7, CreatureName(source, true), CreatureName(target, true));
    exchangeState.pendingAction = EXCHANGE_MOVE_OR_SWAP;
  }
}

// Describes the press on a portrait while a portrait is selected. The same portrait twice means
// the hero screen; two different ones mean a move when one place is empty, or a swap when both are
// taken. A refusal sets the text and leaves no action pending.
void TownManager::DescribeHeroExchange() {
  if (!exchangeState.sourceStrip || !exchangeState.targetStrip || !town) return;
  const Hero* garrison = GarrisonHero();
  const Hero* visitor = VisitingHero();
  exchangeState.pendingAction = -1;
  if (exchangeState.sourceStrip == exchangeState.targetStrip) {
    const Hero* hero = exchangeState.sourceStrip == exchangeState.visitorStrip ? visitor : garrison;
    exchangeState.statusText = Command(4, hero ? hero->name : "");
    exchangeState.pendingAction = EXCHANGE_HERO_SCREEN;
  } else if (exchangeState.sourceStrip == exchangeState.visitorStrip) {
    // Only a visitor who belongs to the town's owner may enter the garrison; the swap from the
    // garrison's side likewise needs both heroes to have one owner.
    if (!visitor || visitor->owner != town->townOwner) {
      exchangeState.statusText = Command(9);
    } else if (!garrison) {
      exchangeState.statusText = Command(6, visitor->name);
      exchangeState.pendingAction = EXCHANGE_VISITOR_INTO_GARRISON;
    } else {
      exchangeState.statusText = Command(7, visitor->name, garrison->name);
      exchangeState.pendingAction = EXCHANGE_SWAP_HEROES;
    }
  } else if (garrison) {
    if (!visitor) {
      exchangeState.statusText = Command(6, garrison->name);
      exchangeState.pendingAction = EXCHANGE_GARRISON_HERO_OUT;
    } else if (garrison->owner != visitor->owner) {
      exchangeState.statusText = Command(9);
    } else {
      exchangeState.statusText = Command(7, garrison->name, visitor->name);
      exchangeState.pendingAction = EXCHANGE_SWAP_HEROES;
    }
  }
}

// Carries out the action that the last description left pending. A selection returns early and
// stays in force; the other actions, when they run to the end, clear it. With dialogForm set it
// serves dialogs other than the town screen, and heroes are then found through the strips' ids.
void TownManager::DoExchangeAction(int action, bool dialogForm, TWindow*) {
  // Depends on the order of the action values: EXCHANGE_SELECT must stay the lowest and
  // EXCHANGE_SWAP_HEROES the highest. The -1 of a refused exchange falls out here.
  if (action < EXCHANGE_SELECT || action > EXCHANGE_SWAP_HEROES) return;
  // The map's dialogs work without a town (the town screen may be closed); the heroes' moves
  // between garrison and gate need one.
  if (!town && (!dialogForm || action >= EXCHANGE_VISITOR_INTO_GARRISON)) return;
  if (action == EXCHANGE_SELECT) {
    if (!exchangeState.hoverStrip) return;
    exchangeState.sourceStrip = exchangeState.hoverStrip;
    exchangeState.sourceSlot = exchangeState.hoverSlot;
    // Both strips lose their mark before the new one is set, so that one slot at most is marked,
    // and they are redrawn only after that.
    for (TArmyStrip* strip : {exchangeState.garrisonStrip, exchangeState.visitorStrip})
      if (strip) strip->selectedSlot = STRIP_NONE;
    exchangeState.sourceStrip->selectedSlot = exchangeState.sourceSlot;
    for (TArmyStrip* strip : {exchangeState.garrisonStrip, exchangeState.visitorStrip})
      if (strip) strip->Refresh(-1);
    // The split button is enabled only for a stack of the current player; a selected portrait sits
    // in STRIP_OWNER_SLOT and leaves it dimmed.
    const bool canSplit =
        exchangeState.sourceStrip->ownerPlayer == currentPlayerIndex && exchangeState.sourceSlot > STRIP_OWNER_SLOT;
    if (heroWindowManager)
      heroWindowManager->SendEvent(EVENT_COMMAND, canSplit ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, TOWN_SPLIT, TOWN_DIM_FLAGS);
    return;
  }
  // Looking at a creature or a hero is allowed at any time; what changes armies needs a local
  // human's turn. A refused change returns before ClearSelection, so the selection stays.
  const bool changesArmies = action != EXCHANGE_CREATURE_INFO && action != EXCHANGE_HERO_SCREEN;
  if (changesArmies && !LocalHumanTurn()) {
    lastHoverId = -1;
    return;
  }
  switch (action) {
    case EXCHANGE_CREATURE_INFO: {
      if (!exchangeState.targetStrip || !exchangeState.targetStrip->army) return;
      Hero* hero = nullptr;
      bool dismiss;
      if (!dialogForm) {
        hero = exchangeState.targetStrip == exchangeState.visitorStrip ? VisitingHero() : GarrisonHero();
        // A hero's last stack cannot be dismissed: with one stack the flag is false, with two it
        // is true. A garrison without a hero may be emptied, and an active town dialog forbids
        // dismissal altogether.
        dismiss = !townDialogActive && (!hero || exchangeState.targetStrip->army->CountStacks() > 1);
      } else {
        // In the dialogs a hero is looked up only for the strip of layout 1; stacks of a layout 0
        // strip may be dismissed down to the last one.
        hero = exchangeState.targetStrip->layout == 1 && exchangeState.visitorStrip
                   ? game->GetHero(exchangeState.visitorStrip->heroId)
                   : nullptr;
        dismiss = !townDialogActive &&
                  (exchangeState.targetStrip->layout == 0 || exchangeState.targetStrip->army->CountStacks() > 1);
      }
      // The town screen's window offers the town's upgrade; the map's dialogs have no town.
      ::OpenCreatureInfo(*exchangeState.targetStrip->army, exchangeState.targetSlot, hero, dialogForm ? nullptr : town,
                         TOWN_CREATURE_INFO_X, TOWN_CREATURE_INFO_Y, dismiss, false);
      if (!dialogForm && resourceBar) resourceBar->Update(true, true);
      break;
    }
    case EXCHANGE_MERGE: {
      if (!exchangeState.sourceStrip || !exchangeState.targetStrip || !exchangeState.sourceStrip->army ||
          !exchangeState.targetStrip->army)
        return;
      Army& from = *exchangeState.sourceStrip->army;
      Army& to = *exchangeState.targetStrip->army;
      const int type = from.types[static_cast<size_t>(exchangeState.sourceSlot)];
      int slot = exchangeState.targetSlot;
      // If the target slot of the other strip holds a different type, the first slot with the same
      // creature is used: aiming at slot 4 while slot 2 has the type merges into 2. With no match
      // the slot stays as it was.
      if (exchangeState.sourceStrip != exchangeState.targetStrip && to.types[static_cast<size_t>(slot)] != type)
        for (int k = 0; k < ARMY_SLOTS; ++k)
          if (to.types[static_cast<size_t>(k)] == type) {
            slot = k;
            break;
          }
      from.MergeStackInto(exchangeState.sourceSlot, to, slot);
      break;
    }
    case EXCHANGE_MOVE_OR_SWAP:
      if (!exchangeState.sourceStrip || !exchangeState.targetStrip || !exchangeState.sourceStrip->army ||
          !exchangeState.targetStrip->army)
        return;
      // One call serves both the move and the swap: moving onto an empty slot is a swap with
      // nothing in it.
      exchangeState.sourceStrip->army->SwapSlots(exchangeState.sourceSlot, *exchangeState.targetStrip->army,
                                                 exchangeState.targetSlot);
      break;
    case EXCHANGE_HERO_SCREEN: {
      Hero* hero = nullptr;
      if (!dialogForm)
        hero = exchangeState.sourceStrip == exchangeState.garrisonStrip ? GarrisonHero() : VisitingHero();
      else if (exchangeState.targetStrip)
        hero = game->GetHero(exchangeState.targetStrip->heroId);
      if (hero) ShowHeroScreen(*hero);
      break;
    }
    case EXCHANGE_SPLIT: {
      if (!exchangeState.sourceStrip || !exchangeState.targetStrip || !exchangeState.sourceStrip->army ||
          !exchangeState.targetStrip->army)
        return;
      // Split mode lasts for one split, so it is switched off before the dialog opens, whatever is
      // chosen there.
      exchangeState.splitMode = false;
      // A hero's army keeps a stack: the strips of heroes carry the hero's id.
      ::OpenSplitDialog(*exchangeState.sourceStrip->army, exchangeState.sourceSlot, *exchangeState.targetStrip->army,
                        exchangeState.targetSlot, exchangeState.sourceStrip->heroId >= 0,
                        exchangeState.targetStrip->heroId >= 0);
      break;
    }
    case EXCHANGE_VISITOR_INTO_GARRISON: MoveVisitorIntoGarrison(); break;
    case EXCHANGE_GARRISON_HERO_OUT: MoveGarrisonHeroOut(); break;
    case EXCHANGE_SWAP_HEROES:
      // The strips still point at the armies from before the swap, so they are rebuilt at once.
      // The two hero moves above do the same themselves, and only when the move succeeds.
      town->SwapHeroes();
      BuildArmyStrips();
      break;
    default: break;
  }
  // Reached when an action has run its course; the early returns above skip it. The selected slot
  // may now be empty or hold another stack, so keeping it as the source would make the next press
  // act on the wrong one.
  ClearSelection();
  lastHoverId = -1;
}

void TownManager::MoveVisitorIntoGarrison() {
  // The owner is used as an index into the players, so a town without an owner must be turned away
  // before the lookup.
  if (!LocalHumanTurn() || town->townOwner < 0 || town->townOwner >= MAX_PLAYERS) return;
  // A false result means that the move was refused; the message is shown and the strips are kept,
  // as the heroes have not changed places.
  if (!game->players[static_cast<size_t>(town->townOwner)].MoveHeroIntoGarrison(*town)) {
    ShowMessageBox(GeneralText(TEXT_GARRISON_REFUSED), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
    return;
  }
  BuildArmyStrips();
}

void TownManager::MoveGarrisonHeroOut() {
  if (!LocalHumanTurn() || town->townOwner < 0 || town->townOwner >= MAX_PLAYERS) return;
  const Player& owner = game->players[static_cast<size_t>(town->townOwner)];
  // A hero who leaves the garrison counts against the limit of heroes outside it, so a full count
  // refuses the move first. Next comes a garrison without stacks, since a hero may not go out with
  // no troops. The strips are rebuilt only after an actual move.
  if (owner.heroCount >= MAX_PLAYER_HEROES) {
    const std::string text = FormatText(GeneralText(TEXT_HERO_LIMIT), static_cast<int>(owner.heroCount));
    ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
  } else if (town->GetGarrisonArmy().CountStacks() == 0) {
    ShowMessageBox(GeneralText(TEXT_NO_TROOPS_LEFT), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
  } else {
    town->MoveGarrisonHeroOut();
    BuildArmyStrips();
  }
}

// Marks and split mode are reset before the strips are redrawn, or they would be drawn with the
// old selection. The hovered slot is left alone. Safe to call with no strips at all, because each
// pointer is tested first.
void TownManager::ClearSelection() {
  for (TArmyStrip* strip : {exchangeState.garrisonStrip, exchangeState.visitorStrip})
    if (strip) strip->selectedSlot = STRIP_NONE;
  exchangeState.splitMode = false;
  for (TArmyStrip* strip : {exchangeState.garrisonStrip, exchangeState.visitorStrip})
    if (strip) strip->Refresh(-1);
  exchangeState.sourceStrip = exchangeState.targetStrip = nullptr;
  exchangeState.sourceSlot = exchangeState.targetSlot = STRIP_NONE;
  // Only a screen that shows strips has the split button (the recruitment also clears the
  // selection when it closes on the adventure map).
  const bool stripsShown = exchangeState.garrisonStrip || exchangeState.visitorStrip;
  if (heroWindowManager && stripsShown)
    heroWindowManager->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, TOWN_SPLIT, TOWN_DIM_FLAGS);
}
