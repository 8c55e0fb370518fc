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

const char* CreatureName(int creature, bool plural) {
  if (creature < 0 || creature > LAST_NAMED_CREATURE || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

std::string Command(int line) { return TownCommandText(line); }
std::string Command(int line, const char* a) { return FormatText(TownCommandText(line), a); }
std::string Command(int line, const char* a, const char* b) { return FormatText(TownCommandText(line), a, b); }

bool LocalHumanTurn() { return game && game->IsLocalHumanPlayer(currentPlayerIndex); }

int SlotType(const TArmyStrip* strip, int slot) {
  if (!strip || !strip->army || slot < 0 || slot >= ARMY_SLOTS) return -1;
  return strip->army->counts[static_cast<size_t>(slot)] > 0 ? strip->army->types[static_cast<size_t>(slot)] : -1;
}

}  // namespace

Hero* TownManager::GarrisonHero() const { return game && town ? game->GetHero(town->garrisonHero) : nullptr; }
Hero* TownManager::VisitingHero() const { return game && town ? game->GetHero(town->visitingHero) : nullptr; }

void TownManager::BuildArmyStrips() {
  if (!town || !game) return;
  delete garrisonStrip;
  delete visitorStrip;
  hoverStrip = sourceStrip = targetStrip = nullptr;
  hoverSlot = sourceSlot = targetSlot = STRIP_NONE;
  visitorStrip = nullptr;
  garrisonStrip = new TArmyStrip;
  if (Hero* hero = GarrisonHero())
    garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_PORTRAIT, hero->portrait, town->townOwner, &hero->army,
                        false, window, hero->id);
  else
    garrisonStrip->Init(GARRISON_X, GARRISON_Y, 0, STRIP_OWNER_CREST, town->townOwner, town->townOwner,
                        &town->GetGarrisonArmy(), false, window);
  MakeVisitorStrip();
  if (VisitingHero() && town->TestBuildingBit(0, true)) town->TeachSpells(nullptr);
}

bool TownManager::DescribeStripControl(int id, int modifiers) {
  if (!town || !garrisonStrip || !visitorStrip) return false;
  const Hero* garrison = GarrisonHero();
  const Hero* visitor = VisitingHero();
  if (id == TOWN_GARRISON_CREST || id == TOWN_GARRISON_PORTRAIT || id == TOWN_GARRISON_PORTRAIT_MARK) {
    if (sourceStrip && sourceSlot == STRIP_OWNER_SLOT) {
      targetStrip = garrisonStrip;
      targetSlot = STRIP_OWNER_SLOT;
      DescribeHeroExchange();
    } else {
      hoverStrip = garrisonStrip;
      hoverSlot = STRIP_OWNER_SLOT;
      if (!garrison) {
        statusText = Command(11);
      } else {
        statusText = Command(12, garrison->name);
        pendingAction = EXCHANGE_SELECT;
      }
    }
    return true;
  }
  if (id == TOWN_VISITOR_PORTRAIT || id == TOWN_VISITOR_PORTRAIT_MARK) {
    const int local = game ? game->GetLocalPlayerIndex() : -1;
    if (sourceStrip && sourceSlot == STRIP_OWNER_SLOT && visitorStrip->ownerPlayer == local) {
      targetStrip = visitorStrip;
      targetSlot = STRIP_OWNER_SLOT;
      DescribeHeroExchange();
    } else if (!visitor) {
      statusText = Command(11);
    } else {
      hoverStrip = visitorStrip;
      hoverSlot = STRIP_OWNER_SLOT;
      statusText = Command(32, visitor->name);
      pendingAction = EXCHANGE_SELECT;
    }
    return true;
  }
  const bool upper = id >= 115 && id <= 121, lower = id >= 140 && id <= 146;
  if (upper || lower) {
    TArmyStrip* strip = upper ? garrisonStrip : visitorStrip;
    const int slot = id - (upper ? 115 : 140);
    if (!strip->army) {
      statusText.clear();
      return true;
    }
    if (sourceStrip && sourceSlot >= 0 && sourceStrip->ownerPlayer == currentPlayerIndex) {
      targetStrip = strip;
      targetSlot = slot;
      DescribeSlotExchange(splitMode || (modifiers & 3) != 0, false);
    } else {
      DescribeSlot(strip, slot, false);
    }
    return true;
  }
  if (id == TOWN_SPLIT) {
    const int moving = SlotType(sourceStrip, sourceSlot);
    statusText = moving < 0 ? Command(3) : Command(0, CreatureName(moving, true));
    return true;
  }
  return false;
}

void TownManager::DescribeSlot(TArmyStrip* strip, int slot, bool exchange) {
  hoverStrip = strip;
  hoverSlot = slot;
  const int type = SlotType(strip, slot);
  if (type < 0) {
    statusText = Command(11);
    pendingAction = EXCHANGE_NONE;
    return;
  }
  const bool lower = strip->layout == 1;
  const int line = exchange ? (lower ? 34 : 33) : (lower ? 32 : 12);
  statusText = Command(line, CreatureName(type, strip->army->counts[static_cast<size_t>(slot)] != 1));
  pendingAction = EXCHANGE_SELECT;
}

void TownManager::DescribeSlotExchange(bool split, bool exchange) {
  if (!sourceStrip || !targetStrip || !sourceStrip->army) return;
  const int source = SlotType(sourceStrip, sourceSlot);
  const int target = SlotType(targetStrip, targetSlot);
  const bool sourceIsHero = sourceStrip == visitorStrip || (sourceStrip == garrisonStrip && GarrisonHero());
  const bool lastStack = sourceStrip->army->CountStacks() == 1 && sourceIsHero && targetStrip != sourceStrip;
  const bool sameOwner = sourceStrip->ownerPlayer == targetStrip->ownerPlayer;
  // Onto the same creature or an empty slot: the split when asked, nothing for a hero's last
  // stack, else the merge or the move.
  auto offer = [&](int splitLine, int lastLine, int line, bool plural, int action) {
    if (split) {
      statusText = Command(splitLine, CreatureName(source, false));
      pendingAction = EXCHANGE_SPLIT;
    } else if (lastStack) {
      statusText = Command(lastLine);
    } else {
      statusText = Command(line, CreatureName(source, plural));
      pendingAction = action;
    }
  };
  pendingAction = -1;
  if (targetStrip == sourceStrip && targetSlot == sourceSlot) {
    statusText = Command(4, CreatureName(source, true));
    pendingAction = EXCHANGE_CREATURE_INFO;
  } else if (sourceStrip->ownerPlayer != currentPlayerIndex) {
    DescribeSlot(targetStrip, targetSlot, exchange);
  } else if (target == source && sameOwner) {
    offer(0, 1, 2, false, EXCHANGE_MERGE);
  } else if (target < 0) {
    offer(3, 5, 6, true, EXCHANGE_MOVE_OR_SWAP);
  } else if (!sameOwner) {
    DescribeSlot(targetStrip, targetSlot, exchange);
  } else {
    statusText = Command(7, CreatureName(source, true), CreatureName(target, true));
    pendingAction = EXCHANGE_MOVE_OR_SWAP;
  }
}

void TownManager::DescribeHeroExchange() {
  if (!sourceStrip || !targetStrip || !town) return;
  const Hero* garrison = GarrisonHero();
  const Hero* visitor = VisitingHero();
  pendingAction = -1;
  if (sourceStrip == targetStrip) {
    const Hero* hero = sourceStrip == visitorStrip ? visitor : garrison;
    statusText = Command(4, hero ? hero->name : "");
    pendingAction = EXCHANGE_HERO_SCREEN;
  } else if (sourceStrip == visitorStrip) {
    if (!visitor || visitor->owner != town->townOwner) {
      statusText = Command(9);
    } else if (!garrison) {
      statusText = Command(6, visitor->name);
      pendingAction = EXCHANGE_VISITOR_INTO_GARRISON;
    } else {
      statusText = Command(7, visitor->name, garrison->name);
      pendingAction = EXCHANGE_SWAP_HEROES;
    }
  } else if (garrison) {
    if (!visitor) {
      statusText = Command(6, garrison->name);
      pendingAction = EXCHANGE_GARRISON_HERO_OUT;
    } else if (garrison->owner != visitor->owner) {
      statusText = Command(9);
    } else {
      statusText = Command(7, garrison->name, visitor->name);
      pendingAction = EXCHANGE_SWAP_HEROES;
    }
  }
}

void TownManager::DoExchangeAction(int action, bool dialogForm) {
  if (action < EXCHANGE_SELECT || action > EXCHANGE_SWAP_HEROES || !town) return;
  if (action == EXCHANGE_SELECT) {
    if (!hoverStrip) return;
    sourceStrip = hoverStrip;
    sourceSlot = hoverSlot;
    for (TArmyStrip* strip : {garrisonStrip, visitorStrip})
      if (strip) strip->selectedSlot = STRIP_NONE;
    sourceStrip->selectedSlot = sourceSlot;
    for (TArmyStrip* strip : {garrisonStrip, visitorStrip})
      if (strip) strip->Refresh(-1);
    const bool canSplit = sourceStrip->ownerPlayer == currentPlayerIndex && sourceSlot > STRIP_OWNER_SLOT;
    if (heroWindowManager)
      heroWindowManager->SendEvent(EVENT_COMMAND, canSplit ? CMD_CLEAR_FLAGS : CMD_SET_FLAGS, TOWN_SPLIT, TOWN_DIM_FLAGS);
    return;
  }
  const bool changesArmies = action != EXCHANGE_CREATURE_INFO && action != EXCHANGE_HERO_SCREEN;
  if (changesArmies && !LocalHumanTurn()) {
    lastHoverId = -1;
    return;
  }
  switch (action) {
    case EXCHANGE_CREATURE_INFO: {
      if (!targetStrip || !targetStrip->army) return;
      Hero* hero = nullptr;
      bool dismiss;
      if (!dialogForm) {
        hero = targetStrip == visitorStrip ? VisitingHero() : GarrisonHero();
        dismiss = !townDialogActive && (!hero || targetStrip->army->CountStacks() > 1);
      } else {
        hero = targetStrip->layout == 1 && visitorStrip ? game->GetHero(visitorStrip->heroId) : nullptr;
        dismiss = !townDialogActive && (targetStrip->layout == 0 || targetStrip->army->CountStacks() > 1);
      }
      OpenCreatureInfo(*targetStrip->army, targetSlot, hero, dismiss, false);
      if (!dialogForm && resourceBar) resourceBar->Update(true, true);
      break;
    }
    case EXCHANGE_MERGE: {
      if (!sourceStrip || !targetStrip || !sourceStrip->army || !targetStrip->army) return;
      Army& from = *sourceStrip->army;
      Army& to = *targetStrip->army;
      const int type = from.types[static_cast<size_t>(sourceSlot)];
      int slot = targetSlot;
      if (sourceStrip != targetStrip && to.types[static_cast<size_t>(slot)] != type)
        for (int k = 0; k < ARMY_SLOTS; ++k)
          if (to.types[static_cast<size_t>(k)] == type) {
            slot = k;
            break;
          }
      to.types[static_cast<size_t>(slot)] = type;
      to.counts[static_cast<size_t>(slot)] += from.counts[static_cast<size_t>(sourceSlot)];
      from.types[static_cast<size_t>(sourceSlot)] = -1;
      from.counts[static_cast<size_t>(sourceSlot)] = 0;
      break;
    }
    case EXCHANGE_MOVE_OR_SWAP:
      if (!sourceStrip || !targetStrip || !sourceStrip->army || !targetStrip->army) return;
      sourceStrip->army->SwapSlots(sourceSlot, *targetStrip->army, targetSlot);
      break;
    case EXCHANGE_HERO_SCREEN: {
      Hero* hero = nullptr;
      if (!dialogForm) hero = sourceStrip == garrisonStrip ? GarrisonHero() : VisitingHero();
      else if (targetStrip) hero = game->GetHero(targetStrip->heroId);
      if (hero) ShowHeroScreen(*hero);
      break;
    }
    case EXCHANGE_SPLIT: {
      if (!sourceStrip || !targetStrip || !sourceStrip->army || !targetStrip->army) return;
      splitMode = false;
      const bool sourceIsHero = sourceStrip == visitorStrip || (sourceStrip == garrisonStrip && GarrisonHero());
      const bool targetIsHero = targetStrip == visitorStrip || (targetStrip == garrisonStrip && GarrisonHero());
      OpenSplitDialog(*sourceStrip->army, sourceSlot, *targetStrip->army, targetSlot, sourceIsHero, targetIsHero);
      break;
    }
    case EXCHANGE_VISITOR_INTO_GARRISON: MoveVisitorIntoGarrison(); break;
    case EXCHANGE_GARRISON_HERO_OUT: MoveGarrisonHeroOut(); break;
    case EXCHANGE_SWAP_HEROES:
      town->SwapHeroes();
      BuildArmyStrips();
      break;
    default: break;
  }
  ClearSelection();
  lastHoverId = -1;
}

void TownManager::MoveVisitorIntoGarrison() {
  if (!LocalHumanTurn() || town->townOwner < 0 || town->townOwner >= MAX_PLAYERS) return;
  if (!game->players[static_cast<size_t>(town->townOwner)].MoveHeroIntoGarrison(*town)) {
    ShowMessageBox(GeneralText(TEXT_GARRISON_REFUSED), MESSAGE_BOX_STYLE_OK, -1, -1, -1, 0, -1, 0, 0, -1, -1, 0);
    return;
  }
  BuildArmyStrips();
}

void TownManager::MoveGarrisonHeroOut() {
  if (!LocalHumanTurn() || town->townOwner < 0 || town->townOwner >= MAX_PLAYERS) return;
  const Player& owner = game->players[static_cast<size_t>(town->townOwner)];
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

void TownManager::ClearSelection() {
  for (TArmyStrip* strip : {garrisonStrip, visitorStrip})
    if (strip) strip->selectedSlot = STRIP_NONE;
  splitMode = false;
  for (TArmyStrip* strip : {garrisonStrip, visitorStrip})
    if (strip) strip->Refresh(-1);
  sourceStrip = targetStrip = nullptr;
  sourceSlot = targetSlot = STRIP_NONE;
  if (heroWindowManager) heroWindowManager->SendEvent(EVENT_COMMAND, CMD_SET_FLAGS, TOWN_SPLIT, TOWN_DIM_FLAGS);
}
