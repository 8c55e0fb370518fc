// Selection, view and route display: which hero or town a player has selected (the current
// player's selected hero is lifted off the map and drawn by the manager at the view centre),
// where the view looks, scrolling it, the whole-screen redraw and the route arrows.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

namespace {

// Keeps three things in step: the player's selection, the view's origin and the route marks.
// SelectHero and SelectTown first put a lifted hero back on the map through PutSelectedHeroOnMap,
// then change the selection, move the view with CentreOn and redraw. EnsureSelection and InitView
// choose what to select or look at when a turn or screen starts from an unsettled state. ShowRoute
// has a route built and MarkRoute turns it into one mark per cell, which GetRouteMark reads back.
// The selectedHeroLifted flag tells whether the hero is off the map, so it must change together
// with the map.
constexpr uint8_t NONE = 255;

}  // namespace

// Looks at the 3 x 3 block around the cell and skips neighbours off the map; one cell seen by one
// player in `mask` is enough.
bool IsCellOrNeighbourVisible(int x, int y, int level, uint8_t mask) {
  if (!game) return false;
  const GameMap& map = game->map;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (map.IsOnMap(x + dx, y + dy, level) && (map.visibility[map.CellIndex(x + dx, y + dy, level)] & mask))
        return true;
  return false;
}

// Starts with the hero after the selected one and wraps around, so the selected hero itself is
// tried last: with 3 heroes and the third selected, the order is 0, 1, 2. With none selected it
// begins at the first. Returns -1 when none can move and is awake.
int AdvManager::NextMovableHero(const Player& p) {
  if (p.heroCount <= 0) return -1;
  int start = p.selectedHero == NONE ? -1 : p.FindHero(p.selectedHero);
  for (int k = 1; k <= p.heroCount; ++k) {
    int id = p.heroIds[((start + k) % p.heroCount + p.heroCount) % p.heroCount];
    if (id < 0 || id >= MAX_HEROES) continue;
    const Hero& h = game->heroes[id];
    if (h.CanMove() && !h.asleep) return id;
  }
  return -1;
}

// The local player and the current player differ during someone else's turn, so callers must say
// whose selection they mean.
Player* AdvManager::SelectionPlayer(bool local) const {
  if (!game) return nullptr;
  return local ? &game->GetLocalPlayer() : currentPlayer;
}

Hero* AdvManager::SelectedHero() const {
  if (!game || !currentPlayer || currentPlayer->selectedHero >= MAX_HEROES) return nullptr;
  return &game->heroes[currentPlayer->selectedHero];
}

// The view is stored by its top left cell, which may lie off the map. Nothing is drawn here.
void AdvManager::CentreOn(int x, int y, int level) {
  viewX = x - CENTRE_COLUMN;
  viewY = y - CENTRE_ROW;
  viewLevel = level;
}

// Must run before selectedHero changes, because it finds the hero to put back through the old
// selection. It does nothing for a player who is not the current one, as the lifted hero is the
// current player's.
void AdvManager::PutSelectedHeroOnMap(bool local, bool redraw) {
  Player* p = SelectionPlayer(local);
  if (!p || p != currentPlayer || !selectedHeroLifted) return;
  selectedHeroLifted = false;
  if (Hero* hero = SelectedHero()) {
    // The walk keeps the hero's facing in walkFacing; without this copy the hero would stand on
    // the map facing the way it did when lifted.
    hero->direction = static_cast<uint8_t>(walkFacing);
    game->PlaceOnMap(hero->placement, 34, hero->id);
  }
  if (redraw) {
    DrawMapView(false);
    UpdateMapViewOnScreen();
  }
}

bool AdvManager::SelectHero(int heroId, bool keepRoute, bool local, bool update) {
  if (heroId < 0 || heroId >= MAX_HEROES || !game) return walking;
  Player* p = SelectionPlayer(local);
  if (!p) return walking;
  bool isCurrent = p == currentPlayer;
  bool localHumanPlays = currentPlayer && currentPlayer->IsLocalHuman();
  Hero& hero = game->heroes[heroId];
  if (isCurrent && update && localHumanPlays) {
    SetMoveButtonEnabled(false);
    routeShown = false;
  }
  p->selectedTown = NONE;
  // The old hero has to be back on the map before the next line replaces the selection.
  PutSelectedHeroOnMap(local, false);
  p->selectedHero = static_cast<uint8_t>(heroId);
  if (isCurrent) {
    selectedHeroLifted = true;
    walkClass = (hero.heroFlags & HERO_ABOARD) ? 8 : 34;
    walkFacing = hero.direction;
    walkGroup = Hero::SpriteGroupOfFacing(hero.direction);
    walkFrame = 0;
    bool remoteTurn = currentPlayer->IsHuman() ? !currentPlayer->IsLocalHuman()
                                               : !soloPlay && !game->NoHumanPlayerAfter(game->GetLocalPlayerIndex());
    // For a turn played on another machine, the selection and walk state are set, but the hero is
    // not taken off the map and the view does not move.
    if (networkGameFlag && !replayingActionLog && remoteTurn) return walking;
    game->RemoveFromMap(hero.placement);
  }
  int x = hero.placement.x, y = hero.placement.y, level = hero.placement.level;
  // The view follows the hero only when the viewer may see its surroundings and a computer's moves
  // are not blacked out.
  if (!(!p->IsLocalHuman() && settings.blackoutComputer) && IsCellOrNeighbourVisible(x, y, level, viewerMask)) {
    if (update) showMoves = true;
    if (isCurrent) stepVisible = true;
    int oldLevel = viewLevel;
    CentreOn(x, y, level);
    ShowLevel(level);
    // On a change of level the whole screen is redrawn, but not yet shown; the update further down
    // does that.
    if (oldLevel != level) DrawScreen(false);
  }
  if (local || (update && localHumanPlays)) RedrawSelectionControls();
  if (update && !keepRoute && (state == MANAGER_OPEN || localHumanPlays)) {
    // A search made for the previous hero does not hold for this one, so it is dropped before the
    // route is built.
    routeSearchValid = false;
    ShowRoute(false, true);
  }
  if (p->IsLocalHuman() && update) UpdateStatusPanel(true, true, false);
  if (update && showMoves) {
    DrawRadar(false);
    DrawMapView(false);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  }
  UpdateAmbientSoundsAtViewCentre(true);
  if (game->map.IsOnMap(x, y, level)) {
    int terrain = game->map.Cell(x, y, level).terrain;
    if (terrain != terrainMusicIndex && update) PlayTerrainMusic(terrain);
  }
  if (!walking && update) {
    if (inputManager) inputManager->PostMouseMove();
    mouseColumn = 0;
  }
  return walking;
}

void AdvManager::SelectTown(int townId, bool local, bool update) {
  if (!game || townId < 0 || static_cast<size_t>(townId) >= game->towns.size()) return;
  Player* p = SelectionPlayer(local);
  if (!p) return;
  // As in SelectHero, the lifted hero goes back while it is still the selected one.
  PutSelectedHeroOnMap(local, false);
  p->selectedHero = NONE;
  p->selectedTown = static_cast<uint8_t>(townId);
  const Town& town = game->towns[townId];
  CentreOn(town.townX, town.townY, town.townLevel);
  ShowLevel(town.townLevel);
  bool localHumanPlays = currentPlayer && currentPlayer->IsLocalHuman();
  if (local || localHumanPlays) RedrawSelectionControls();
  if (localHumanPlays) {
    SetMoveButtonEnabled(false);
    routeShown = false;
  }
  DrawScreen(update);
  UpdateAmbientSoundsAtViewCentre(true);
  if (game->map.IsOnMap(town.townX, town.townY, town.townLevel)) {
    int terrain = game->map.Cell(town.townX, town.townY, town.townLevel).terrain;
    if (terrain != terrainMusicIndex) PlayTerrainMusic(terrain);
  }
  if (inputManager) inputManager->PostMouseMove();
  mouseColumn = 0;
}

// Tries in turn the hero already selected, the next one able to move, and a town. A hero already
// lifted needs nothing; one that is selected but not lifted is selected again, which lifts it.
void AdvManager::EnsureSelection(bool keepRoute, bool local, bool update) {
  Player* p = SelectionPlayer(local);
  if (!p) return;
  if (p == currentPlayer && selectedHeroLifted) return;
  if (p->selectedHero < MAX_HEROES) {
    SelectHero(p->selectedHero, keepRoute, local, update);
    return;
  }
  int hero = NextMovableHero(*p);
  if (hero >= 0) {
    SelectHero(hero, keepRoute, local, update);
    return;
  }
  int town = p->GetNextTown();
  if (town >= 0 && town != NONE) SelectTown(town, local, update);
}

void AdvManager::ClearHeroSelection(bool local) {
  // Clearing the selection first would leave the lifted hero missing from the map.
  PutSelectedHeroOnMap(local, false);
  if (Player* p = SelectionPlayer(local)) p->selectedHero = NONE;
}

void AdvManager::ClearTownSelection(bool local) {
  if (Player* p = SelectionPlayer(local)) p->selectedTown = NONE;
}

void AdvManager::InitView() {
  mouseColumn = mouseRow = 0;
  if (currentPlayer && currentPlayer->IsLocalHuman()) {
    if (currentPlayer->selectedTown != NONE && currentPlayer->selectedTown < game->towns.size()) {
      const Town& t = game->towns[currentPlayer->selectedTown];
      CentreOn(t.townX, t.townY, t.townLevel);
    } else {
      EnsureSelection(false, false, false);
    }
  } else {
    // While another player moves, the view rests on the local player's first hero, else the first
    // town, else the map's corner; no selection is changed.
    Player& local = game->GetLocalPlayer();
    if (local.heroCount > 0 && local.heroIds[0] >= 0 && local.heroIds[0] < MAX_HEROES) {
      const Hero& h = game->heroes[local.heroIds[0]];
      CentreOn(h.placement.x, h.placement.y, h.placement.level);
    } else if (local.townCount > 0 && local.townIds[0] < game->towns.size()) {
      const Town& t = game->towns[local.townIds[0]];
      CentreOn(t.townX, t.townY, t.townLevel);
    } else {
      viewX = viewY = 0;
    }
  }
  ShowLevel(viewLevel);
  const MapCell* centre = GetMapCell(viewX + CENTRE_COLUMN, viewY + CENTRE_ROW, viewLevel);
  if (centre) PlayTerrainMusic(centre->terrain);
  UpdateAmbientSoundsAtViewCentre(true);
  routeSearchValid = false;
  UpdateNextHeroButton();
}

bool AdvManager::ScrollView(int direction, bool showArrow) {
  int speed = std::clamp(settings.windowScrollSpeed, 0, 2);
  // A stored speed out of range is corrected in the settings too, so 7 becomes 2 and is saved as
  // 2.
  if (speed != settings.windowScrollSpeed) {
    settings.windowScrollSpeed = speed;
    settings.Save();
  }
  int step = speed + 1;
  scrollClock = platform::TimeGetTime();
  int dx = DirectionOffsets[direction & 7][0], dy = DirectionOffsets[direction & 7][1];
  int size = game->map.size;
  // The left and top limits let the view centre reach the first column and row. On a map of 72,
  // three cells east from viewX 61 gives 64, cut to 62; a further scroll that way returns false
  // and draws nothing.
  int x = std::clamp(viewX + step * dx, -CENTRE_COLUMN, size - 10);
  int y = std::clamp(viewY + step * dy, -CENTRE_ROW, size - 9);
  if (showArrow) SetCursorFrame(32 + (direction & 7));
  if (x == viewX && y == viewY) return false;
  // Once the view moves off, its centre is no longer the hero's cell, so the hero must be drawn as
  // a map object again.
  PutSelectedHeroOnMap(false, false);
  viewX = x;
  viewY = y;
  DrawRadar(true);
  DrawMapView(false);
  UpdateMapViewOnScreen();
  return true;
}

void AdvManager::DrawScreen(bool updateDisplay) {
  if (!game || !heroWindowManager || !heroWindowManager->screen) return;
  if (Bitmap8* frame = ResourceManager::GetBitmap8("AdvMap.pcx")) {
    ApplyPlayerColours(frame->palette.colours, game->GetLocalPlayer().colour);
    frame->BlitTo(0, 0, 800, 600, *heroWindowManager->screen, 0, 0, false);
    ResourceManager::Release(frame);
  }
  // The background has just covered the radar; with the flag still set, DrawRadar would return
  // early on a computer's turn and leave the square empty.
  computerCoverDrawn = false;
  RedrawWindowControls();
  DrawMapViewAt(viewX, viewY, viewLevel, false, false);
  DrawRadar(false);
  if (updateDisplay) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

uint16_t AdvManager::GetRouteMark(int x, int y, int level) const {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return 0;
  // Cells are stored level by level, then row by row: on a map of 36, cell (5, 2) of level 1 is
  // (36 + 2) * 36 + 5 = 1373. MarkRoute and ClearRouteMark use the same order.
  size_t index = static_cast<size_t>((level * map.size + y) * map.size + x);
  return index < routeMarks.size() ? routeMarks[index] : 0;
}

std::vector<RouteStep> RouteStepsFrom(uint32_t start, const std::vector<int>& directions) {
  std::vector<RouteStep> route;
  int x = mappoint::X(start), y = mappoint::Y(start), level = mappoint::Level(start);
  for (int d : directions) {
    x += DirectionOffsets[static_cast<size_t>(d & 7)][0];
    y += DirectionOffsets[static_cast<size_t>(d & 7)][1];
    // The position stored is the cell the step reaches, so the start cell is not in the route.
    route.push_back({d & 7, mappoint::Pack(x, y, level), true, 0, 0});
  }
  return route;
}

// Leaves one mark in each route cell: 1 at the destination, elsewhere 2 plus the shape of the turn
// from this step into the next. Returns whether at least one step can be paid for with the
// movement left.
bool AdvManager::MarkRoute(const Hero& hero, const std::vector<RouteStep>& route,
                           const std::function<int(uint32_t, int, int)>& stepCost) {
  const GameMap& map = game->map;
  routeMarks.assign(static_cast<size_t>(map.size) * map.size * map.Levels(), 0);
  routeShown = true;
  uint32_t from = mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level);
  int left = hero.movementLeft;
  bool movable = false;
  for (size_t i = 0; i < route.size(); ++i) {
    int direction = route[i].direction & 7;
    left -= stepCost(from, direction, left);
    from = route[i].position;
    uint16_t mark = i + 1 == route.size() ? 1 : static_cast<uint16_t>(2 + TurnShape(direction, route[i + 1].direction & 7));
    // With 250 movement and three steps of 100, the rest runs 150, 50, -50: the third cell is out
    // of reach today and its mark goes from 1 to 26.
    if (left < 0) mark += 25;
    else movable = true;
    int x = mappoint::X(from), y = mappoint::Y(from), level = mappoint::Level(from);
    if (map.IsOnMap(x, y, level)) routeMarks[static_cast<size_t>((level * map.size + y) * map.size + x)] = mark;
  }
  return movable;
}

void AdvManager::ShowRoute(bool redraw, bool setMoveButton) {
  if (!currentPlayer || !currentPlayer->IsLocalHuman()) return;
  Hero* hero = SelectedHero();
  std::vector<RouteStep> route;
  if (hero && hero->destX >= 0 && routeProvider) route = routeProvider->BuildRoute(*hero, WHOLE_ROUTE);
  // With no route, old marks are hidden and the map is redrawn only if some were showing.
  if (route.empty()) {
    SetMoveButtonEnabled(false);
    if (routeShown) {
      routeShown = false;
      if (redraw) {
        DrawMapView(false);
        UpdateMapViewOnScreen();
      }
    }
    return;
  }
  bool movable = MarkRoute(*hero, route, [&](uint32_t position, int direction, int movementLeft) {
    return GetHeroStepCost(*hero, direction, position, movementLeft);
  });
  if (setMoveButton) SetMoveButtonEnabled(movable);
  if (redraw) {
    DrawMapView(false);
    UpdateMapViewOnScreen();
  }
}

void AdvManager::ClearRouteDisplay(bool redraw, bool clearDestination, bool dimMoveButton) {
  if (!currentPlayer || !currentPlayer->IsLocalHuman()) return;
  if (dimMoveButton) SetMoveButtonEnabled(false);
  // A destination of -1 makes ShowRoute find no route, so the marks do not return at the next
  // call.
  if (clearDestination)
    if (Hero* hero = SelectedHero()) hero->destX = hero->destY = -1;
  if (routeShown) {
    routeShown = false;
    if (redraw) {
      DrawMapView(false);
      UpdateMapViewOnScreen();
    }
  }
}

void AdvManager::UpdateNextHeroButton() {
  bool enabled = currentPlayer && currentPlayer->IsLocalHuman() && NextMovableHero(*currentPlayer) >= 0;
  nextHeroButtonEnabled = enabled;
  SetControlDimmed(11, !enabled);
}

void AdvManager::PlayTerrainMusic(int terrain) {
  static constexpr int kMusic[10] = {8, 7, 3, 4, 5, 9, 10, 6, 2, 0};
  // The terrain is remembered even when the table has no music for it (an entry below 2), so
  // SelectHero and SelectTown do not ask for it again while it stays the same.
  terrainMusicIndex = terrain;
  if (soundManager && terrain >= 0 && terrain < 10 && kMusic[terrain] >= 2) soundManager->PlayTerrainMusic(kMusic[terrain]);
}
