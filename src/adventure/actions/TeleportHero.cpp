// The teleport of a hero to a cell, for teleporters, gates, vortices, other machines'
// teleports and the replay of the action log; and the body of the hero meeting message.
#include <algorithm>

#include "adventure/actions/VisitBoats.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "net/CDPlaySession.h"
#include "net/MapMessages.h"
#include "net/NetMsg.h"
#include "net/NetMsgCatalogue.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

// The class that PlaceOnMap gives a cell when a hero is put on it.
constexpr int HERO_CLASS = 34;

bool LocalHumanPlays() { return currentPlayer && currentPlayer->IsLocalHuman(); }

// Whether a computer player's teleport is seen here: its hero's cell or the destination, or a
// neighbour of either, is explored by the players this screen shows.
bool TeleportSeen(const Hero& hero, uint32_t destination) {
  // With this setting on, no computer teleport counts as seen, however much of either end is
  // explored.
  if (settings.blackoutComputer) return false;
  return IsCellOrNeighbourVisible(hero.placement.x, hero.placement.y, hero.placement.level, viewerMask) ||
         IsCellOrNeighbourVisible(mappoint::X(destination), mappoint::Y(destination), mappoint::Level(destination),
                                  viewerMask);
}

}  // namespace

// The order matters: what needs the old cell (log record, visibility test, removal from the map)
// comes before the new placement, and the redraw after it.
void TeleportHero(Hero& hero, uint32_t destination, const char* sound, bool remote, bool show, bool unlogged) {
  // This is the only early return and it comes before showMoves is touched, so a destination off
  // the map or a bad hero id changes nothing.
  if (!game || !game->GetCell(destination) || hero.id < 0 || hero.id >= MAX_HEROES) return;
  AdvManager* adv = advManager;
  // The global is overridden for this one move and put back on the last line; a return added in
  // between would leave it changed for later moves.
  const bool savedShowMoves = showMoves;
  if (!show) showMoves = false;
  // Recorded while hero.placement still holds the cell the hero leaves.
  if (!remote && !unlogged) {
    worldHooks.broadcast(WorldMessage::HeroTeleport, {hero.id, static_cast<int32_t>(destination)});
    game->RecordHeroTeleport(hero, destination);
  }
  // Read before SelectHero, which may change it. Only a hero who was not already lifted on entry
  // is put back on the map at the end.
  const bool wasLifted = adv && adv->selectedHeroLifted;
  if (adv) adv->SelectHero(hero.id, false, false, show);
  const bool localHuman = LocalHumanPlays();
  SoundPlay played;
  if (show || localHuman) {
    if (sound) played = PlaySound(sound);
    if (adv) adv->DrawMapView(false);
    // For a computer's move the test has to run here, because it reads the old cell from the hero
    // as well as the destination.
    if (show && !localHuman) showMoves = TeleportSeen(hero, destination);
  }
  if (showMoves && adv) adv->ClearRouteDisplay(true, true, true);
  const int x = mappoint::X(destination), y = mappoint::Y(destination), level = mappoint::Level(destination);
  // The hero leaves the map at the old coordinates; PlaceOnMap below is the other half of this
  // pair and uses the new ones.
  if (remote) {
    game->RemoveFromMap(hero.placement);
  } else if ((showMoves || localHuman) && adv) {
    adv->CentreOn(x, y, level);
    adv->shownLevel = level;
  }
  hero.placement.x = static_cast<int16_t>(x);
  hero.placement.y = static_cast<int16_t>(y);
  hero.placement.level = static_cast<int16_t>(level);
  // Another machine's teleport is in its own log already.
  game->RevealCircle(x, y, level, currentPlayerIndex, hero.GetScoutingRadius(), remote);
  if ((showMoves || localHuman) && !remote) {
    // The old picture is saved first, then the new screen is drawn without being shown, then the
    // two are blended.
    if (showMoves && adv && heroWindowManager && heroWindowManager->screen) {
      heroWindowManager->SaveRegion(AdvManager::VIEW_LEFT, AdvManager::VIEW_TOP, AdvManager::VIEW_WIDTH,
                                    AdvManager::VIEW_HEIGHT);
      adv->DrawScreen(false);
      heroWindowManager->CrossFadeRegion(AdvManager::VIEW_LEFT, AdvManager::VIEW_TOP, AdvManager::VIEW_WIDTH,
                                         AdvManager::VIEW_HEIGHT, -1);
    }
    // The sample is waited for here and cut short in the other branch, so its handle is released
    // on both paths.
    if (played.sample) WaitForSoundAndRelease(-1, played.sample, played.handle);
  } else {
    if (played.sample) StopSoundAndRelease(played.sample, played.handle);
    if (adv) adv->heroDrawnByWalk = false;
    if (remote) game->PlaceOnMap(hero.placement, HERO_CLASS, hero.id);
  }
  if (!wasLifted && adv) adv->PutSelectedHeroOnMap(false, show);
  if (showMoves && adv) {
    adv->UpdateAmbientSoundsAtViewCentre(true);
    const MapCell* centre = game->GetCell(destination);
    // Music changes only when the terrain differs, so a teleport within one terrain does not
    // restart the tune.
    if (centre && centre->terrain != adv->terrainMusicIndex) adv->PlayTerrainMusic(centre->terrain);
  }
  // Routes found so far started from the old cell.
  if (adv) adv->InvalidateRouteSearch();
  if (showMoves && adv) {
    adv->DrawRadar(false);
    adv->DrawMapView(false);
    // The map moved under a resting pointer, so the last mouse position is handled again; a
    // negative pointerX is skipped.
    if (adv->pointerX >= 0) adv->OnMouseMove(adv->pointerX, adv->pointerY);
  }
  showMoves = savedShowMoves;
}

void SendHeroMeetingMsg(const Hero& visitor, const Hero& other) {
  NetMsg msg;
  msg.block = EncodeHeroMeeting(visitor, other);  // header, then both records
  SendNetMsg(msg, other.owner, true, true);
}
