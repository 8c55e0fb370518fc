/*
 * Routes a hero's visit by the object class of the cell and applies the result to the shared game
 * state: explored areas, per-player bit masks, gold, and the stock held in the cell.
 * VisitKnowledgeObject lets the computer player answer first where that applies, then picks one
 * handler; its result says whether the class was served, not whether anything changed. The
 * withMessages flag separates a shown visit, with dialogs and redrawing, from a silent one, which
 * several handlers treat as nothing to do. Handlers that index a table by the cell's subtype or
 * data check the range first.
 */
#include "adventure/actions/KnowledgeSites.h"

#include <algorithm>
#include <new>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/MapTownDialogs.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/AdvNetMsgHook.h"
#include "engine/core/FormatString.h"
#include "engine/loop/Executive.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "platform/Clock.h"
#include "screens/Recruitment.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/MapPoint.h"
#include "world/ObjectDataBits.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"

namespace {

// The classes served here.
constexpr int ARTIFACT_MERCHANT = 7, BARRIER = 9, KEY_TENT = 10, MAP_SELLER = 13, SHROUD_SHRINE = 15,
              VIEWPOINT = 27, HILL_FORT = 35, VIEWPOINT_HUT = 37, OBELISK = 57, FLOATING_MESSAGE = 59,
              CREATURE_CAMP = 78, SIGN = 91, TAVERN = 95, THIEVES_DEN = 97, UNIVERSITY = 104, SIEGE_WORKSHOP = 106;

// advevent.txt lines.
constexpr int TEXT_BARRIER_OPEN = 17, TEXT_BARRIER_LOCKED = 18, TEXT_KEY_GIVEN = 19, TEXT_KEY_HELD = 20,
              TEXT_MAP_BOUGHT = 24, TEXT_MAP_OFFER = 25, TEXT_MAP_NO_GOLD = 28, TEXT_SHROUD_SHRINE = 31,
              TEXT_CAMP_EMPTY = 44, TEXT_VIEWPOINT_HUT = 61, TEXT_OBELISK = 96, TEXT_OBELISK_AGAIN = 97,
              TEXT_CAMP_OFFER = 112, TEXT_SIEGE_WORKSHOP = 157;

// The index under which MarkKindVisitedByTeam records the fort, a different numbering from the
// object class 35 above.
constexpr int HILL_FORT_KIND = 14;
// These bound the cell subtypes that index keymasterVisitedBy and the two cartographer arrays, so
// they must not exceed the lengths of those arrays.
constexpr int KEY_COLOURS = 8, MAP_SELLER_KINDS = 3;
constexpr int VIEWPOINT_WAIT_MS = 2000;
constexpr int PICKUP_EFFECT = 1;
constexpr int WORKSHOP_MACHINES[] = {119, 120, 121};

bool ValidPlayer(int p) { return p >= 0 && p < MAX_PLAYERS; }
// The player must be in range before the shift, as a negative count is undefined and a bit above 7
// is lost in the cast. Callers test ValidPlayer first or loop below MAX_PLAYERS.
uint8_t Bit(int player) { return static_cast<uint8_t>(1u << player); }

// The bits of every player on the player's team.
uint8_t TeamBits(int player) {
  // Collects one bit for each player that SameTeam accepts: if players 0 and 2 are the team, the
  // mask is 1 | 4 = 5.
  uint8_t bits = 0;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (SameTeam(*game, p, player)) bits |= Bit(p);
  return bits;
}

const char* ObjectName(int objectClass) {
  // A class outside the table and a null entry both end as an empty string, so the result can go
  // straight into the text formatting.
  const char* name = objectClass >= 0 && objectClass < OBJECT_NAME_COUNT ? objectNames[objectClass] : nullptr;
  return name ? name : "";
}

// A question with OK and Cancel; true for OK.
bool Confirm(int line) { return Dialogs().Confirm(AdventureEventText(line)); }

void RedrawMapView(bool withMessages) {
  if (!withMessages || !advManager) return;
  advManager->DrawMapView(false);
  advManager->UpdateMapViewOnScreen();
}

// The computer player's answers at the objects whose screens only a human sees.
bool AnswerForComputer(Hero& hero, MapCell& cell) {
  // True means the visit is finished, even when the merchant's stock index is out of range and
  // nothing was bought. False sends the class on to the ordinary handlers.
  switch (cell.objectClass) {
    case ARTIFACT_MERCHANT:
      if (cell.data >= 0 && static_cast<size_t>(cell.data) < game->merchantStocks.size())
        Computer().BuyAtArtifactMerchant(hero, game->merchantStocks[static_cast<size_t>(cell.data)]);
      return true;
    case HILL_FORT:
      Computer().BuyUpgrades(hero);
      MarkKindVisitedByTeam(*game, HILL_FORT_KIND, currentPlayerIndex);
      return true;
    case UNIVERSITY:
      Computer().LearnSkills(cell, hero);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool VisitKnowledgeObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Without a game the visit counts as served, so the caller does not try another handler. The
  // visit functions below that use game unchecked rely on this test when called from here.
  if (!game) return true;
  // A university visited while the computer plays for the human learns as the computer does.
  const bool computerAnswers =
      (!withMessages && !hero.IsOwnedByHuman()) || (cell.objectClass == UNIVERSITY && autoPlayFlag);
  // A computer's hero at a class AnswerForComputer does not know still reaches the switch, where
  // the handlers apply their own silent rules.
  if (computerAnswers && AnswerForComputer(hero, cell)) return true;
  switch (cell.objectClass) {
    case VIEWPOINT_HUT:
      VisitViewpointHut(withMessages);
      return true;
    case SHROUD_SHRINE:
      VisitShroudShrine(hero, cell, point, withMessages);
      return true;
    case MAP_SELLER:
      VisitMapSeller(cell, withMessages);
      return true;
    case OBELISK:
      VisitObelisk(hero, cell, withMessages);
      return true;
    case BARRIER:
      VisitBarrier(cell, point, withMessages);
      return true;
    case KEY_TENT:
      VisitKeyTent(cell, withMessages);
      return true;
    case SIGN:
    case FLOATING_MESSAGE:
      VisitSign(cell, point, cell.objectClass == FLOATING_MESSAGE, withMessages);
      return true;
    case SIEGE_WORKSHOP:
      VisitSiegeWorkshop(hero, withMessages);
      return true;
    case CREATURE_CAMP:
      VisitCreatureCamp(hero, cell, withMessages);
      return true;
    case TAVERN:
      // The tavern is purely a screen, so a silent visit changes nothing but still reports the
      // class as served.
      if (withMessages) {
        ShowAdventureCursor();
        TownDialogs().VisitTavern(point);
        RedrawAfterVisitChange(withMessages);
      }
      return true;
    case THIEVES_DEN:
      // Its text comes first, with the visit's own rows.
      if (withMessages) {
        ShowAdventureCursor();
        TownDialogs().ShowRanking();
        if (advManager) advManager->DrawScreen(true);
      }
      return true;
    default:
      return false;
  }
}

void VisitViewpointHut(bool withMessages) {
  ShowAdventureEventText(TEXT_VIEWPOINT_HUT, withMessages);
  AdvManager* adv = advManager;
  // The view travels while the turn's player watches: the network listener stops holding
  // the other machines' messages meanwhile.
  if (networkGameFlag && adv && adv->netListener && currentPlayerIndex == game->GetLocalPlayerIndex())
    adv->netListener->holdFlag = false;
  const bool showing = withMessages && adv;
  int savedX = 0, savedY = 0, savedLevel = 0;
  if (adv) {
    // The tour below overwrites the view position, so it is kept here and put back after the last
    // viewpoint.
    savedX = adv->viewX, savedY = adv->viewY, savedLevel = adv->viewLevel;
    adv->PutSelectedHeroOnMap(false, false);
  }
  GameMap& map = game->map;
  for (int level = 0; level < map.Levels(); ++level)
    for (int x = 0; x < map.size; ++x)
      for (int y = 0; y < map.size; ++y) {
        const MapCell& cell = map.Cell(x, y, level);
        // An object can cover several cells; taking just its entrance reveals one circle per
        // viewpoint, centred on that cell, and makes the tour stop there once.
        if (GetBaseObjectClass(*game, cell) != VIEWPOINT || !IsBaseObjectEntrance(*game, cell)) continue;
        game->RevealCircle(x, y, level, currentPlayerIndex, VIEWPOINT_REVEAL_RADIUS);
        // The reveal above is done for silent visits too; just the travelling view is skipped.
        if (!showing) continue;
        // The view position is the map cell at the top left of the view, so subtracting the centre
        // column and row puts the viewpoint in the middle. Near the map's edge the result can be
        // negative.
        adv->viewX = x - AdvManager::CENTRE_COLUMN;
        adv->viewY = y - AdvManager::CENTRE_ROW;
        adv->viewLevel = level;
        adv->DrawMapView(true);
        adv->DrawRadar(false);
        adv->UpdateMapViewOnScreen();
        WaitUntil(platform::TimeGetTime() + VIEWPOINT_WAIT_MS);
      }
  if (!adv) return;
  adv->viewX = savedX, adv->viewY = savedY, adv->viewLevel = savedLevel;
  if (showing) {
    adv->DrawMapView(true);
    adv->UpdateMapViewOnScreen();
  }
}

void CastShroud(uint32_t point, int player, int radius, bool remote) {
  // Bad arguments are dropped without effect, which matters because the values can come from
  // another machine's message.
  if (!game || !ValidPlayer(player) || radius < 0) return;
  const int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
  if (!game->map.IsOnMap(x, y, level)) return;
  // The order matters: the cover also falls on areas the other teams' own heroes and towns can
  // see, and the second call opens those again. Reversed, they would stay dark.
  game->ShroudCircle(x, y, level, player, radius, remote);
  game->RevealOwnedAreas(remote);
}

void VisitShroudShrine(Hero& /*hero*/, MapCell& /*cell*/, uint32_t point, bool withMessages) {
  ShowAdventureEventText(TEXT_SHROUD_SHRINE, withMessages);
  // The message carries the same point, player and radius that CastShroud takes below, so another
  // machine can repeat the same cover. The local cast passes remote as false because it originates
  // here.
  worldHooks.broadcast(WorldMessage::ObjectReveal,
                       {static_cast<int32_t>(point), currentPlayerIndex, SHROUD_SHRINE_RADIUS});
  CastShroud(point, currentPlayerIndex, SHROUD_SHRINE_RADIUS, false);
  RedrawMapView(withMessages);
}

void VisitMapSeller(MapCell& cell, bool withMessages) {
  // A silent visit buys nothing, because the sale depends on an answered question. The subtype
  // check protects the array accesses and the choice of text below.
  if (!withMessages || !currentPlayer || !ValidPlayer(currentPlayerIndex) || cell.subtype < 0 ||
      cell.subtype >= MAP_SELLER_KINDS)
    return;
  const size_t kind = static_cast<size_t>(cell.subtype);
  // The purchase is remembered for the buyer alone although the terrain is revealed for the whole
  // team, so a teammate is still offered the same map.
  if (game->cartographerBoughtBy[kind] & Bit(currentPlayerIndex)) {
    ShowAdventureEventText(TEXT_MAP_BOUGHT, withMessages);
    return;
  }
  // A reference, so the subtraction after the confirmation changes the player's own gold.
  int32_t& gold = currentPlayer->resources[RESOURCE_GOLD];
  if (gold < MAP_SELLER_PRICE) {
    ShowAdventureEventText(TEXT_MAP_NO_GOLD, withMessages);
    return;
  }
  // The offers are consecutive lines: subtypes 0, 1 and 2 give 25, 26 and 27. Cancel returns
  // before any gold is taken.
  if (!Confirm(TEXT_MAP_OFFER + cell.subtype)) return;
  gold -= MAP_SELLER_PRICE;
  game->RevealTerrainForTeam(currentPlayerIndex, static_cast<uint16_t>(game->cartographerTerrainMask[kind]));
  game->cartographerBoughtBy[kind] |= Bit(currentPlayerIndex);
  RedrawMapView(withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitObelisk(Hero& hero, MapCell& cell, bool withMessages) {
  if (cell.data < 0 || cell.data >= MAX_OBELISKS || !ValidPlayer(currentPlayerIndex)) return;
  // A reference into the game's array, so setting bits below records the visit directly.
  uint8_t& visited = game->obeliskVisitedBy[static_cast<size_t>(cell.data)];
  if (!withMessages) {
    // A silent visit sets the bits again without harm, shows no puzzle, and instead refreshes the
    // hero owner's estimate of the grail's place.
    visited |= TeamBits(currentPlayerIndex);
    if (ValidPlayer(hero.owner)) game->UpdatePlayerGrailEstimate(hero.owner);
    return;
  }
  if (visited & Bit(currentPlayerIndex)) {
    ShowAdventureEventText(TEXT_OBELISK_AGAIN, withMessages);
    return;
  }
  // The whole team is credited, so a teammate who comes later gets the "again" text. The bits are
  // set before the puzzle map opens.
  visited |= TeamBits(currentPlayerIndex);
  ShowAdventureEventText(TEXT_OBELISK, withMessages);
  if (advManager) advManager->ShowPuzzleMap();
}

bool HoldsBarrierKey(int player, int colour) {
  if (!game || !ValidPlayer(player) || colour < 0 || colour >= KEY_COLOURS) return false;
  return game->keymasterVisitedBy[static_cast<size_t>(colour)] & Bit(player);
}

void VisitBarrier(MapCell& cell, uint32_t point, bool withMessages) {
  if (cell.subtype < 0 || cell.subtype >= KEY_COLOURS) return;
  // An invalid current player also fails this test and finds the barrier locked.
  if (!HoldsBarrierKey(currentPlayerIndex, cell.subtype)) {
    ShowAdventureEventText(TEXT_BARRIER_LOCKED, withMessages);
    return;
  }
  if (!withMessages) {
    // With the key, a silent visit opens the barrier without a question or effect. In a shown
    // visit Cancel leaves it standing.
    RemoveMapObject(&cell, point, true);
    return;
  }
  if (Confirm(TEXT_BARRIER_OPEN)) RemoveObjectWithEffect(&cell, point, PICKUP_EFFECT);
}

void VisitKeyTent(MapCell& cell, bool withMessages) {
  if (cell.subtype < 0 || cell.subtype >= KEY_COLOURS || !ValidPlayer(currentPlayerIndex)) return;
  if (HoldsBarrierKey(currentPlayerIndex, cell.subtype)) {
    ShowAdventureEventText(TEXT_KEY_HELD, withMessages);
    return;
  }
  ShowAdventureEventText(TEXT_KEY_GIVEN, withMessages);
  // Just the visitor's bit is set, unlike at an obelisk: teammates must visit a tent of this
  // colour themselves.
  game->keymasterVisitedBy[static_cast<size_t>(cell.subtype)] |= Bit(currentPlayerIndex);
}

std::string SignText(const MapCell& cell, int x) {
  if (game && cell.data >= 0 && static_cast<size_t>(cell.data) < game->signs.size()) {
    const MapSign& sign = game->signs[static_cast<size_t>(cell.data)];
    // A sign marked as having a message but holding an empty one falls through to the random text.
    if (sign.hasMessage && !sign.message.empty()) return sign.message;
  }
  // The column picks the text, so a sign reads the same on each visit and two such signs in one
  // column agree. A negative column counts as 0, keeping the index in range.
  return randomSignTexts[static_cast<size_t>(std::max(x, 0) % RANDOM_SIGN_TEXT_COUNT)];
}

void VisitSign(MapCell& cell, uint32_t point, bool floating, bool withMessages) {
  if (!withMessages) return;
  Dialogs().Tell(SignText(cell, mappoint::X(point)));
  // Removal follows the reading, and since silent visits return above, a floating message nobody
  // was shown stays on the map.
  if (floating) RemoveObjectWithEffect(&cell, point, PICKUP_EFFECT);
}

RecruitManager* NewSiegeWorkshopRecruitment(Hero& hero, int16_t& count) {
  // All three offers point to the same count, so they draw on one stock. The caller must keep
  // count alive as long as the screen, and must delete the returned object.
  auto* recruitment = RecruitManager::RecruitManagerForHero(&hero, WORKSHOP_MACHINES[0], &count, WORKSHOP_MACHINES[1],
                                                            &count, WORKSHOP_MACHINES[2], &count);
  if (!recruitment) FatalOutOfMemory();
  return recruitment;
}

void VisitSiegeWorkshop(Hero& hero, bool withMessages) {
  if (!withMessages) {
    Computer().BuyWarMachines(hero);
    return;
  }
  if (!Confirm(TEXT_SIEGE_WORKSHOP) || !executive) return;
  ShowAdventureCursor();
  // The stock is a local value that is never written back, so each visit starts again with 4000.
  int16_t count = SIEGE_WORKSHOP_STOCK;
  RecruitManager* recruitment = NewSiegeWorkshopRecruitment(hero, count);
  executive->RunModal(recruitment);
  delete recruitment;
  RedrawAfterVisitChange(withMessages);
}

void VisitCreatureCamp(Hero& hero, MapCell& cell, bool withMessages) {
  const int type = cell.subtype;
  if (type < 0 || type >= NUM_CREATURES) return;
  // The screen works with a 16-bit count, so the stock is limited first: data of 40000 becomes
  // 32767, and a negative value becomes 0, an empty camp.
  int16_t count = static_cast<int16_t>(std::clamp<int32_t>(cell.data, 0, INT16_MAX));
  if (count == 0) {
    if (withMessages)
      Dialogs().Tell(FormatText(AdventureEventText(TEXT_CAMP_EMPTY).c_str(), ObjectName(CREATURE_CAMP)));
    return;
  }
  // Who owns the hero decides, not whether the visit is shown.
  if (!hero.IsOwnedByHuman()) {
    Computer().AcceptCreatureOffer(hero, type, count);
    // Whatever is left in count becomes the camp's stock for the next visitor.
    cell.data = std::max<int16_t>(count, 0);
    return;
  }
  // A silent visit by a human's hero leaves the camp as it was, since nobody can choose how many
  // to recruit.
  if (!withMessages) return;
  const std::string offer = FormatText(AdventureEventText(TEXT_CAMP_OFFER).c_str(), ObjectName(CREATURE_CAMP),
                                       creatureTraits[static_cast<size_t>(type)].namePlural.c_str());
  if (!Dialogs().Confirm(offer) || !executive) return;
  ShowAdventureCursor();
  // The screen gets pointers to the hero's army and the local count, so it must be run and deleted
  // before the count goes out of scope.
  auto* recruitment = new (std::nothrow) RecruitManager(&hero.army, false, type, &count);
  if (!recruitment) FatalOutOfMemory();
  executive->RunModal(recruitment);
  delete recruitment;
  cell.data = std::max<int16_t>(count, 0);
  RedrawAfterVisitChange(withMessages);
}
