/*
 * Plays the game's action log back on the live game state rather than on a copy. ReplayActionLog
 * takes the entries newest first through UndoLoggedAction, which leads the world back to where the
 * log begins, then oldest first through RedoLoggedAction, which picks the matching change by the
 * entry's kind. Whatever was undone has to be redone, so a stopped replay still runs to the end,
 * only without drawing. The current player, the selection and two settings change on the way and
 * are put back at the end, and replayingActionLog stays set while entries are undone and redone.
 */
#include "adventure/actions/ActionLogReplay.h"

#include <array>
#include <utility>

#include "adventure/actions/VisitBoats.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/FormatString.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Settings.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/ActionLog.h"
#include "world/Game.h"
#include "world/MapPoint.h"

namespace {

constexpr int HERO_CLASS = 34;
constexpr int BOAT_CLASS = 8;
constexpr int TEXT_PLAYER_NOTICE = 6;
constexpr int PLAYER_NOTICE_MS = 5000;
constexpr int REPLAY_MAX_WALK_SPEED = 4;


// Makes a player current, clearing the screen's selections when the player changes.
void MakeCurrent(int player) {
  // Asking for the player who is already current changes nothing, so the selection survives a run
  // of entries by one player. The clearing below runs while the old player is still current; after
  // that the index, the pointer and the bit have to change together.
  if (player < 0 || player >= MAX_PLAYERS || player == currentPlayerIndex) return;
  if (advManager) {
    advManager->ClearHeroSelection(false);
    advManager->ClearTownSelection(false);
  }
  currentPlayerIndex = player;
  currentPlayer = &game->players[player];
  currentPlayerBit = static_cast<uint8_t>(1u << player);
}

// The map view drawn again and shown, only when animating and, for a named cell, only when
// the players this screen shows have explored it.
void Redraw(bool animate, const uint32_t* cell = nullptr) {
  if (!animate || !advManager) return;
  if (cell) {
    const GameMap& map = game->map;
    const int x = mappoint::X(*cell), y = mappoint::Y(*cell), level = mappoint::Level(*cell);
    // The visibility words are read only when there is one for each cell, as the same index serves
    // both arrays. The cell counts as explored when its word shares a bit with viewerMask: word 4
    // against mask 3 gives 0, so nothing is drawn.
    if (!map.IsOnMap(x, y, level) || map.visibility.size() != map.cells.size() ||
        !(map.visibility[map.CellIndex(x, y, level)] & viewerMask))
      return;
  }
  advManager->DrawMapView(false);
  advManager->UpdateMapViewOnScreen();
}

// A lifted hero that no longer belongs to the current player is forgotten by the screen.
void ForgetLiftedHero(int owner) {
  if (advManager && owner == currentPlayerIndex) advManager->selectedHeroLifted = false;
}

void RedoStep(const HeroStepAction& e, bool animate) {
  Hero* h = game->GetHero(e.hero);
  if (!h) return;
  MakeCurrent(e.player);
  AdvManager& adv = *advManager;
  // Successive steps of one hero find it already selected and lifted, so it is selected again only
  // when another hero or player came between.
  if (!(currentPlayer->selectedHero == e.hero && adv.selectedHeroLifted)) adv.SelectHero(e.hero, false, false, animate);
  // The mask keeps the facing within 0 to 7 whatever the entry holds.
  const int d = e.newFacing & 7;
  h->direction = static_cast<uint8_t>(d);
  adv.stepVisible = animate && adv.IsStepVisible(*h, d);
  adv.SetWalkDirection(d);
  // The offset is taken from the entry; the hero starts where the entry says.
  h->placement.MoveTo(e.from);
  // A step from (10, 5) to (11, 4) passes the offset 1, -1.
  adv.StartStepAnimation(h->placement, d, mappoint::X(e.to) - mappoint::X(e.from),
                         mappoint::Y(e.to) - mappoint::Y(e.from));
}

// The teleport again, without sound, record or message.
void RedoTeleport(const HeroStepAction& e, bool animate) {
  Hero* h = game->GetHero(e.hero);
  if (!h) return;
  MakeCurrent(e.player);
  TeleportHero(*h, e.to, nullptr, false, animate, true);
}

// The object taken off its cell again, unrecorded, the selection made sure of quietly and the
// selected hero put back afterwards. An entry whose cell holds another object does nothing.
void RedoObjectRemoved(const ObjectRemovedAction& e, bool animate) {
  MapCell* cell = game->GetCell(e.cell);
  // The index comparison keeps a different object that now stands on the cell from being removed
  // by mistake.
  if (!cell || cell->objectIndex != e.objectIndex) return;
  AdvManager& adv = *advManager;
  adv.EnsureSelection(true, false, false);
  RemoveMapObjectUnrecorded(cell, e.cell);
  Redraw(animate, &e.cell);
  adv.PutSelectedHeroOnMap(false, false);
}

}  // namespace

void ShowPlayerNotice(int player) {
  if (!game || player < 0 || player >= MAX_PLAYERS) return;
  AdvManager::ShowMessageBoxWith(FormatTableText(GeneralText(TEXT_PLAYER_NOTICE), game->GetPlayerName(player)), 1,
                                 PLAYER_NOTICE_MS,
                                 {std::pair{COMPONENT_PLAYER_FLAG, player}, std::pair{COMPONENT_NONE, 0},
                                  std::pair{COMPONENT_NONE, 0}});
}

void RedoLoggedAction(const LoggedAction& entry, bool animate) {
  // The helpers use advManager without a check of their own, so this test has to stay ahead of
  // them.
  if (!game || !advManager) return;
  // The kind decides which class the entry is cast to, and the casts are unchecked: a kind paired
  // with the wrong class would read foreign memory.
  switch (entry.GetType()) {
    case ActionKind::HeroStep:
      RedoStep(static_cast<const HeroStepAction&>(entry), animate);
      break;
    case ActionKind::HeroTeleport:
      RedoTeleport(static_cast<const HeroStepAction&>(entry), animate);
      break;
    case ActionKind::MineOwner: {
      const auto& e = static_cast<const MineOwnerAction&>(entry);
      if (e.index < 0 || static_cast<size_t>(e.index) >= game->mines.size()) break;
      game->SetMineOwner(e.index, e.newOwner, 0);
      const Mine& m = game->mines[e.index];
      const uint32_t cell = mappoint::Pack(m.x, m.y, m.level);
      Redraw(animate, &cell);
      break;
    }
    case ActionKind::TownOwner: {
      // Town entries use the same class as mine entries; here the index counts into the towns.
      const auto& e = static_cast<const MineOwnerAction&>(entry);
      if (e.index < 0 || static_cast<size_t>(e.index) >= game->towns.size()) break;
      game->SetTownOwner(e.index, e.newOwner, true, false);
      const Town& t = game->towns[e.index];
      const uint32_t cell = mappoint::Pack(t.townX, t.townY, t.townLevel);
      Redraw(animate, &cell);
      break;
    }
    case ActionKind::BoatRemoved:
      if (Boat* b = game->GetBoat(static_cast<const BoatRemovedAction&>(entry).boat)) {
        game->RemoveFromMap(b->placement);
        // No cell is named here, so the view is redrawn whether or not the watching players have
        // explored the place.
        Redraw(animate);
      }
      break;
    case ActionKind::BoatMoved: {
      const auto& e = static_cast<const BoatMovedAction&>(entry);
      if (Boat* b = game->GetBoat(e.boat)) {
        // The boat leaves its old cell first, because RemoveFromMap is given the placement and
        // MoveTo overwrites the position in it.
        game->RemoveFromMap(b->placement);
        b->placement.MoveTo(e.newPosition);
        game->PlaceOnMap(b->placement, BOAT_CLASS, b->index);
        Redraw(animate, &e.newPosition);
      }
      break;
    }
    case ActionKind::ObjectRemoved:
      RedoObjectRemoved(static_cast<const ObjectRemovedAction&>(entry), animate);
      break;
    case ActionKind::HeroRemoved: {
      const auto& e = static_cast<const HeroRemovedAction&>(entry);
      Hero* h = game->GetHero(e.hero);
      if (!h) break;
      MakeCurrent(e.player);
      game->RemoveFromMap(h->placement);
      h->owner = e.newOwner;
      ForgetLiftedHero(e.oldOwner);
      Redraw(animate);
      break;
    }
    case ActionKind::HeroPlaced: {
      const auto& e = static_cast<const HeroPlacedAction&>(entry);
      Hero* h = game->GetHero(e.hero);
      if (!h) break;
      MakeCurrent(e.player);
      // Same order as for a boat: off the old cell, then the new position, then back on the map.
      game->RemoveFromMap(h->placement);
      h->placement.MoveTo(e.newPosition);
      game->PlaceOnMap(h->placement, HERO_CLASS, h->id);
      h->owner = e.newOwner;
      // Only the aboard bit is set or cleared; the hero's other flags stay as they are.
      h->heroFlags = e.newAboard ? (h->heroFlags | HERO_ABOARD) : (h->heroFlags & ~HERO_ABOARD);
      Redraw(animate, &e.newPosition);
      break;
    }
    case ActionKind::PlayerNotice:
      if (animate) ShowPlayerNotice(static_cast<const PlayerNoticeAction&>(entry).noticed);
      break;
    case ActionKind::FogReveal: {
      const auto& e = static_cast<const FogRevealAction&>(entry);
      GameMap& map = game->map;
      if (map.visibility.size() != map.cells.size()) break;
      bool shown = false;
      // The list is walked backwards, so if a point occurs twice, the word from its earlier entry
      // is the one that remains.
      for (auto it = e.cells.rbegin(); it != e.cells.rend(); ++it) {
        const int x = mappoint::X(it->point), y = mappoint::Y(it->point), level = mappoint::Level(it->point);
        if (!map.IsOnMap(x, y, level)) continue;
        uint16_t& word = map.Visibility(x, y, level);
        // The exclusive or leaves the bits that change, and only those in viewerMask call for a
        // redraw. Going from 1 to 5 changes bit 4, so a mask of 2 sees no difference. The word is
        // stored either way.
        if ((word ^ it->newWord) & viewerMask) shown = true;
        word = it->newWord;
      }
      if (shown) Redraw(animate);
      break;
    }
  }
}

void UndoLoggedAction(const LoggedAction& entry) {
  if (!game) return;
  if (entry.GetType() == ActionKind::HeroPlaced) {
    const auto& e = static_cast<const HeroPlacedAction&>(entry);
    // The entry gave the hero to newOwner, so that is the player who loses it when the entry is
    // undone.
    ForgetLiftedHero(e.newOwner);
  }
  entry.Undo(*game);
}

void ReplayActionLog() {
  if (!game || !advManager || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return;
  AdvManager& adv = *advManager;
  const int watcher = currentPlayerIndex;
  Player& p = game->players[watcher];
  // An id outside the table counts as no selection. With neither a hero nor a town selected, the
  // player's first hero is taken, or else the first town, so the replay ends with something
  // selected where the player has either.
  int hero = p.selectedHero < MAX_HEROES ? p.selectedHero : -1;
  int town = p.selectedTown < game->towns.size() ? p.selectedTown : -1;
  if (hero < 0 && town < 0) {
    if (p.heroCount > 0) hero = p.heroIds[0];
    else if (p.townCount > 0) town = p.townIds[0];
  }
  // A selected hero can be lifted off the map, so it is put back before the entries start changing
  // cells.
  adv.PutSelectedHeroOnMap(false, false);
  replayingActionLog = true;

  const auto& entries = game->actionLog.Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) UndoLoggedAction(**it);
  adv.DrawMapView(false);
  adv.UpdateMapViewOnScreen();

  const int savedSpeed = settings.computerWalkSpeed;
  const int savedBlackout = settings.blackoutComputer;
  // The cap only slows the replay down: a setting of 2 stays 2, and 7 becomes 4. Both settings are
  // saved above and restored after the last selection.
  settings.computerWalkSpeed = std::min(settings.computerWalkSpeed, REPLAY_MAX_WALK_SPEED);
  settings.blackoutComputer = 0;

  bool stopped = false;
  for (const auto& entry : entries) {
    // The watcher's own entries are redone unseen. Once stopped is set, the remaining entries are
    // still applied, because leaving the loop early would strand the game in a past state.
    RedoLoggedAction(*entry, !stopped && entry->player != watcher);
    if (entry->GetType() == ActionKind::HeroStep) adv.ResetWalkAnimation(true);
    if (!inputManager) continue;
    // One event is taken after each entry, so a key or press takes effect between two entries and
    // not in the middle of one.
    const InputEvent event = inputManager->GetEvent();
    if (event.type == EVENT_KEY_DOWN || event.type == EVENT_LEFT_PRESS || event.type == EVENT_RIGHT_PRESS ||
        event.type == EVENT_COMMAND)
      stopped = true;
    else
      PumpMessages();
  }

  replayingActionLog = false;
  adv.stepVisible = true;
  // The last redone step may have left a hero lifted, so it goes back on the map while its player
  // is still current; only then does the watcher take over and get the remembered selection back.
  adv.PutSelectedHeroOnMap(false, false);
  MakeCurrent(watcher);
  if (hero >= 0) adv.SelectHero(hero, false, true, false);
  if (town >= 0) adv.SelectTown(town, true, false);
  settings.computerWalkSpeed = savedSpeed;
  settings.blackoutComputer = savedBlackout;
  adv.DrawScreen(true);
}
