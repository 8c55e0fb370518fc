// The hero walk on the screen: the walk along the selected hero's route (each step is the map
// actions' MoveHeroStep), the press on the map view that shows a route or starts the walk, the
// step animation (the map slides under the hero, who stays at the view centre), the walk
// state of the lifted hero and the looping walk samples.
#include <cstdio>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapActions.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/Settings.h"
#include "engine/ui/TWidget.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/TurnSequence.h"
#include "world/MoveCost.h"

namespace {

// Drives a walk from the press to the last redraw. OnMapViewPressed turns a press into a
// destination and either shows the route or calls WalkSelectedHero, which takes the route step by
// step and stops for a visit, a guard, spent movement or the player's input. StartStepAnimation
// moves the hero's placement and slides the view after it, using the direction and frame state
// that the lifted hero is drawn from. The sample methods keep at most one looping walk sound,
// which ResetWalkAnimation stops. Presses that are no walk go to the selection methods, to a
// popup, or to RunPendingCommand for what the pointer offered.
constexpr int CELL = 32;
constexpr int GARRISON_CLASS = 33, HERO_CLASS = 34, MONSTER_CLASS = 54, SHIPYARD_CLASS = 87, TOWN_CLASS = 98;
constexpr uint8_t NONE = 255;

// Walking sprite groups by direction: 5 N, 6 NE, 7 E, 8 SE, 9 S; the westward directions use
// the groups of their eastward mirror images.
constexpr int kWalkGroups[8] = {5, 6, 7, 8, 9, 8, 7, 6};

// Whether the player's press or key asks the walk to stop: whatever the ring holds is taken,
// so that it does not act once the walk is over.
bool InputInterruptsWalk() {
  if (!inputManager) return false;
  // Input still waiting in the message queue has to reach the ring first, or a fresh press would
  // go unseen until the next step.
  PumpMessages();
  bool interrupt = false;
  for (InputEvent e = inputManager->GetEvent(); e.type != EVENT_NONE; e = inputManager->GetEvent()) {
    if (e.type == EVENT_KEY_DOWN || e.type == EVENT_LEFT_PRESS || e.type == EVENT_RIGHT_PRESS ||
        e.type == EVENT_COMMAND)
      interrupt = true;
  }
  return interrupt;
}

// The town a cell of a town's picture belongs to (every cell of it carries the town's index,
// not only the entrance); -1 for any other cell.
int TownOfCell(const MapCell& cell) {
  if (cell.objectClass != TOWN_CLASS || cell.data < 0 || static_cast<size_t>(cell.data) >= game->towns.size()) return -1;
  return cell.data;
}

}  // namespace

// At speeds 1 to 3 the entries add up to one cell of 32 pixels (4 * 8, 10 + 12 + 10, 2 * 16), so
// the slide ends exactly on the cell. Fewer entries make a faster walk; a speed outside 1 to 5
// uses the list of speed 2.
const std::vector<int>& AdvManager::StepFramePixels(int speed) {
  static const std::vector<int> kSpeeds[6] = {{}, {8, 8, 8, 8}, {10, 12, 10}, {16, 16}, {}, {}};
  return kSpeeds[speed >= 1 && speed <= 5 ? speed : 2];
}

// Searches the 3 x 3 block around the point, the point included, column by column, and stops at
// the first monster's entrance. The `excluded` cell is passed over. When nothing is found, `out`
// is left untouched.
bool AdvManager::FindGuardingMonster(uint32_t point, uint32_t& out, uint32_t excluded) {
  if (!game) return false;
  const GameMap& map = game->map;
  int x = mappoint::X(point), y = mappoint::Y(point), level = mappoint::Level(point);
  for (int cx = x - 1; cx <= x + 1; ++cx)
    for (int cy = y - 1; cy <= y + 1; ++cy) {
      if (!map.IsOnMap(cx, cy, level)) continue;
      const MapCell& cell = map.Cell(cx, cy, level);
      if (cell.objectClass != MONSTER_CLASS || !(cell.flags & CELL_ENTRANCE)) continue;
      if (mappoint::Equals(mappoint::Pack(cx, cy, level), excluded)) continue;
      // The packed position replaces just the position fields; the other bits the caller had in
      // `out` are kept.
      out = (out & ~mappoint::FIELD_BITS) | mappoint::Pack(cx, cy, level);
      return true;
    }
  return false;
}

// A step counts as visible when the surroundings of either its start or its end can be seen, so a
// hero is shown walking out of the fog as well as into it.
bool AdvManager::IsStepVisible(const Hero& hero, int direction) const {
  if (NetworkListenerHolds()) return false;
  if (!(currentPlayer && currentPlayer->IsLocalHuman()) && settings.blackoutComputer) return false;
  int x = hero.placement.x, y = hero.placement.y, level = hero.placement.level;
  const auto& step = DirectionOffsets[direction & 7];
  return IsCellOrNeighbourVisible(x, y, level, viewerMask) ||
         IsCellOrNeighbourVisible(x + step[0], y + step[1], level, viewerMask);
}

void AdvManager::SetWalkDirection(int direction) {
  walkDirection = direction & 7;
  // walkFacing is what PutSelectedHeroOnMap later writes to the hero, so it has to follow every
  // turn.
  walkFacing = walkDirection;
}

void AdvManager::ClearRouteMark(int x, int y, int level) {
  const GameMap& map = game->map;
  if (!map.IsOnMap(x, y, level)) return;
  size_t index = static_cast<size_t>((level * map.size + y) * map.size + x);
  if (index < routeMarks.size()) routeMarks[index] = 0;
}

void AdvManager::StartStepAnimation(MapPlacement& placement, int direction, int dx, int dy) {
  viewShiftX = viewShiftY = 0;
  SetWalkDirection(direction);
  walkGroup = kWalkGroups[walkDirection];
  walking = true;
  // The hero is at its new cell before the first picture is drawn; the shift below only makes the
  // map catch up.
  placement.x = static_cast<int16_t>(placement.x + dx);
  placement.y = static_cast<int16_t>(placement.y + dy);
  // An unseen step changes the placement and the walk state, but neither the view nor the screen.
  if (stepVisible) {
    bool localHuman = currentPlayer && currentPlayer->IsLocalHuman();
    int speed = localHuman ? settings.walkSpeed : settings.computerWalkSpeed;
    CentreOn(placement.x, placement.y, placement.level);
    // Speed 4 has no slide: one picture at the new cell.
    if (speed == 4) {
      DrawMapViewAt(viewX, viewY, viewLevel, true, false);
      if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
    } else {
      // The first picture would show the old view: the map starts a whole cell back.
      viewShiftX = CELL * dx;
      viewShiftY = CELL * dy;
      // The shift falls to zero: one step east at speed 2 goes 32, 22, 10, 0.
      for (int pixels : StepFramePixels(speed)) {
        // The time is taken before drawing, so the drawing counts as part of the frame and the
        // pace does not depend on how long it takes.
        uint32_t start = platform::TimeGetTime();
        viewShiftX -= pixels * dx;
        viewShiftY -= pixels * dy;
        DrawMapViewAt(viewX, viewY, viewLevel, true, false);
        if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
        AdvanceAnimationCounter();
        WaitUntil(start + STEP_FRAME_MS);
      }
    }
  }
  walking = false;
}

// Returns the animation to its first frame and silences the walk. With resetGroup the hero also
// goes back to the standing picture for its facing, or to group 2 when no hero is selected.
void AdvManager::ResetWalkAnimation(bool resetGroup) {
  if (resetGroup) {
    Hero* hero = SelectedHero();
    walkGroup = hero ? Hero::SpriteGroupOfFacing(hero->direction) : 2;
  }
  walkFrame = 0;
  if (walkSample >= 0 && soundManager) soundManager->StopSample(walkSoundHandle);
  walkSample = pendingWalkSample = -1;
  walkSoundHandle = {};
}

// Flight has a sample of its own; on the ground the terrain under the hero is the index. A missing
// cell or a terrain past the ground samples falls back to 0.
int AdvManager::WalkSampleFor(const Hero& hero) {
  if (GetHeroMoveLevels(hero).fly >= 0) return FLYING_WALK_SAMPLE;
  const MapCell* cell = game ? game->GetCell(mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level))
                             : nullptr;
  return cell && cell->terrain < FLYING_WALK_SAMPLE ? cell->terrain : 0;
}

void AdvManager::StartWalkSample(int sample) {
  if (walkSample >= 0 && soundManager) soundManager->StopSample(walkSoundHandle);
  walkSample = pendingWalkSample = -1;
  walkSoundHandle = {};
  // The old sound is already stopped, so a sample that is out of range or not loaded means
  // silence, with walkSample left at -1.
  if (sample < 0 || sample >= WALK_SAMPLES || !walkSamples[sample] || !soundManager) return;
  walkSamples[sample]->loops = 0;  // until the walk animation is reset
  walkSoundHandle = soundManager->PlaySample(walkSamples[sample]);
  walkSample = sample;
}

// Between frames the change is put off in pendingWalkSample, so the sound does not switch in the
// middle of the walk cycle.
void AdvManager::ChooseWalkSample(int sample) {
  if (walkFrame == 0) StartWalkSample(sample);
  else pendingWalkSample = sample;
}

void AdvManager::LoadWalkSamples() {
  // Samples from an earlier load are given back first, or their references would be lost when the
  // array is filled again.
  ReleaseWalkSamples();
  if (!soundManager) return;
  char name[16];
  for (int i = 0; i < WALK_SAMPLES; ++i) {
    std::snprintf(name, sizeof name, "horse%02d.wav", i);
    walkSamples[i] = soundManager->Samples().Get(name);
  }
}

void AdvManager::ReleaseWalkSamples() {
  // The looping sound must stop before its sample is released.
  ResetWalkAnimation(false);
  for (Sample*& sample : walkSamples) {
    if (sample && soundManager) soundManager->Samples().Release(sample);
    sample = nullptr;
  }
}

void AdvManager::WalkSelectedHero(int command) {
  if (!game || !currentPlayer) return;
  Hero* hero = SelectedHero();
  if (!hero || hero->destX < 0) return;
  const bool localHuman = currentPlayer->IsLocalHuman();
  // Kept apart from the pointer, because a step can change which hero is selected; the loop
  // compares against it.
  const int heroId = hero->id;

  StartWalkSample(WalkSampleFor(*hero));
  // A flying or water-walking hero's route is cut where today's movement ends: beyond it the
  // hero could be left over water or somewhere it cannot stop.
  HeroMoveLevels levels = GetHeroMoveLevels(*hero);
  bool spellWalk = levels.fly >= 0 || levels.waterWalk >= 0;
  std::vector<RouteStep> route;
  if (routeProvider) route = routeProvider->BuildRoute(*hero, spellWalk ? hero->movementLeft : WHOLE_ROUTE);
  hero->asleep = 0;
  if (window) window->ShowSleepButton(0);
  if (route.empty()) {
    ResetWalkAnimation(false);  // the walk sound stops with the walk that did not start
    return;
  }
  // Lifts the hero if it is not lifted yet and keeps its route; the step animation draws the hero
  // from the lifted state.
  EnsureSelection(true, false, true);
  if (settings.showRoute || routeShown) ShowRoute(true, true);
  if (mouseManager) mouseManager->Hide();
  // Without this, the press or key that started the walk could also end it after the first step.
  if (inputManager) inputManager->Flush();

  uint32_t visitPoint = mappoint::INVALID;
  MapCell* visit = nullptr;
  bool interrupted = false;
  eventStop = false;
  for (size_t i = 0; i < route.size(); ++i) {
    const MapPlacement before = hero->placement;
    const int32_t movementBefore = hero->movementLeft;
    bool exhausted = false, stoppedByGuard = false;
    visit = Actions().MoveHeroStep(route[i].direction, i + 1 == route.size(), visitPoint, exhausted, false,
                                   stoppedByGuard, false);
    // A step can lead to a fight, so the hero is looked up again before it is used.
    hero = SelectedHero();
    if (window) window->RedrawHeroList(-1, true, true);
    if (!hero || hero->id != heroId) break;  // the hero left the player (a lost fight)
    // A step that neither moved the hero nor cost anything changed nothing: the route no
    // longer fits the map (or the step was refused), and the next steps would go astray.
    bool stuck = hero->placement.x == before.x && hero->placement.y == before.y &&
                 hero->placement.level == before.level && hero->movementLeft == movementBefore;
    if (visit || exhausted || stoppedByGuard || eventStop || stuck) break;
    if (i + 1 == route.size()) break;
    // A hero moving by spell may be stopped by the player only where it is able to stand. Until
    // then the input is not even read, so a press made over water still counts at the next cell
    // that allows a stop.
    bool mayStop = !spellWalk || hero->CanStopOnCurrentCell();
    if (mayStop && InputInterruptsWalk()) {
      interrupted = true;
      ResetWalkAnimation(true);
      break;
    }
  }

  routeSearchValid = false;
  hero = SelectedHero();
  bool arrived = hero && hero->placement.x == hero->destX && hero->placement.y == hero->destY &&
                 hero->placement.level == hero->destLevel;
  // The destination is used up on arrival, on a visit, or on an interrupt when routes are not
  // shown. In the other cases it stays, and the rest of the route is drawn again.
  if (arrived || (interrupted && !settings.showRoute) || visit) {
    if (localHuman) {
      SetMoveButtonEnabled(false);
      if (hero) hero->destX = hero->destY = -1;
      routeShown = false;
    }
  } else if (command == WALK_ALONG_ROUTE || settings.showRoute) {
    ShowRoute(true, true);
  }
  ResetWalkAnimation(true);
  if (visit) {
    Actions().VisitObject(visit, visitPoint);
    // The visit may have changed the map or the hero, so an earlier search result can no longer be
    // used.
    routeSearchValid = false;
  }
  if (!localHuman) return;
  RefreshMouseOver();
  if (mouseManager) mouseManager->Show(false);
  if (const MapCell* centre = GetMapCell(viewX + CENTRE_COLUMN, viewY + CENTRE_ROW, viewLevel))
    PlayTerrainMusic(centre->terrain);
  // The visit may also have cost the player this hero, so the selection is read once more.
  hero = SelectedHero();
  if (!hero || !hero->CanMove()) {
    ShowRoute(true, true);
    RedrawSelectionControls();
  }
  DrawMapView(false);
  UpdateMapViewOnScreen();
}

void AdvManager::OnMapViewPressed(const InputEvent& event) {
  if (!game || !currentPlayer) return;
  const GameMap& map = game->map;
  // Rounds down where plain division would round toward zero: -5 pixels is column -1, not 0.
  // Without it, presses just left of or above the grid would count as its first cell.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Taking off the shift keeps the press on the cell drawn there while the map is in mid-slide.
  const int column = floorDiv(event.x - viewShiftX, CELL);
  const int row = floorDiv(event.y - VIEW_TOP - viewShiftY, CELL);
  int x = viewX + column;
  int y = viewY + row;
  int level = viewLevel;
  if (!map.IsOnMap(x, y, level)) return;
  int local = game->GetLocalPlayerIndex();
  if (local < 0 || local >= MAX_PLAYERS) return;
  const bool seen = map.visibility[map.CellIndex(x, y, level)] & (1 << local);
  Player& player = game->GetLocalPlayer();
  // Handled before the fog test, since a popup also answers for unseen cells; ShowMapPopup gets
  // `seen` to hold back what they contain.
  if (event.modifiers & MOD_RIGHT_BUTTON) {
    ShowMapPopup(x, y, level, column, row, seen);
    return;
  }
  if (!seen) return;
  Hero* selected = game->GetHero(player.selectedHero);
  if (!selected || selected->placement.level != level) {
    OnMapPressedWithoutHero(x, y, level);
    return;
  }
  Hero& hero = *selected;
  if (hero.placement.x == x && hero.placement.y == y) {
    OpenHeroScreen();
    return;
  }
  // Outside the player's own turn a press can look and select, but not set a destination.
  if (!currentPlayer->IsLocalHuman() || &player != currentPlayer || !routeProvider) return;
  // The press makes the cell the destination when a route leads there.
  const int oldX = hero.destX, oldY = hero.destY;
  const int16_t oldLevel = hero.destLevel;
  hero.destX = x;
  hero.destY = y;
  hero.destLevel = static_cast<int16_t>(level);
  // The destination was set on trial, because the route is built from the hero's own fields; when
  // no route leads there, the old one is put back.
  if (routeProvider->BuildRoute(hero, WHOLE_ROUTE).empty()) {
    hero.destX = oldX;
    hero.destY = oldY;
    hero.destLevel = oldLevel;
    // No route: what the pointer offered there (a town to select, a shipyard to visit) runs.
    if (MapCell* visit = RunPendingCommand()) Actions().VisitObject(visit, mappoint::Pack(x, y, level));
    return;
  }
  // With routes shown, the first press on a cell draws the route and a second press on the same
  // cell walks it. With routes off, the first press walks at once. Holding Ctrl shows the route in
  // either case.
  bool sameCell = oldX == x && oldY == y;
  if (hero.CanMove() && !(event.modifiers & MOD_CTRL) && (!settings.showRoute || sameCell)) WalkSelectedHero(WALK_TO_PRESSED_CELL);
  else ShowRoute(true, true);
}

void AdvManager::OnMapPressedWithoutHero(int x, int y, int level) {
  const MapCell* cell = GetMapCell(x, y, level);
  if (!cell) return;
  Player& player = game->GetLocalPlayer();
  if (cell->objectClass == HERO_CLASS) {
    Hero* hero = game->GetHero(game->FindHeroAt(mappoint::Pack(x, y, level)));
    if (!hero) return;
    if (hero->id == player.selectedHero) OpenHeroScreen();
    else if (game->IsLocalHumanPlayer(hero->owner)) SelectHero(hero->id, false, true, true);
  } else if (cell->objectClass == TOWN_CLASS) {
    const int town = TownOfCell(*cell);
    if (town < 0) return;
    int owner = game->towns[town].townOwner;
    const auto& team = game->scenarioHeader.team;
    // The ranges are tested first because a town without an owner has no entry in the team table.
    bool viewerTeam = owner >= 0 && owner < MAX_PLAYERS && viewingPlayerIndex >= 0 && viewingPlayerIndex < MAX_PLAYERS &&
                      team[owner] == team[viewingPlayerIndex];
    if (town == player.selectedTown) OpenTownScreen();
    else if (viewerTeam) SelectTown(town, true, true);
  } else if (cell->objectClass == SHIPYARD_CLASS) {
    if (MapCell* visit = RunPendingCommand()) Actions().VisitObject(visit, mappoint::Pack(x, y, level));
  }
}

void AdvManager::ShowMapPopup(int x, int y, int level, int column, int row, bool seen) {
  const MapCell* cell = GetMapCell(x, y, level);
  if (!cell) return;
  const int px = column * CELL, py = row * CELL;
  // The lifted selected hero is drawn at the view centre, not in its cell.
  const bool centre = column == CENTRE_COLUMN && row == CENTRE_ROW;
  if (seen && centre && selectedHeroLifted && currentPlayer == &game->GetLocalPlayer() && SelectedHero()) {
    ShowHeroQuickView(SelectedHero()->id, px, py, true);
    return;
  }
  // An unseen cell becomes -1 and ends at the plain cell info, so the popup does not give away a
  // hero, town or monster in the fog.
  switch (seen ? cell->objectClass : -1) {
    case GARRISON_CLASS: ShowGarrisonQuickView(cell->data, px, py); break;
    case HERO_CLASS: ShowHeroQuickView(game->FindHeroAt(mappoint::Pack(x, y, level)), px, py, true); break;
    case MONSTER_CLASS: ShowMonsterQuickView(*cell, column, row); break;
    case TOWN_CLASS: ShowTownQuickView(TownOfCell(*cell), px, py, true); break;
    default: ShowCellInfo(column, row, level); break;
  }
}

MapCell* AdvManager::RunPendingCommand() {
  const int command = pendingCommand;
  // The command is taken and cleared before it runs, so it acts once even if the screen it opens
  // comes back here.
  pendingCommand = NO_COMMAND;
  const int x = mappoint::X(cellUnderMouse), y = mappoint::Y(cellUnderMouse), level = mappoint::Level(cellUnderMouse);
  mouseColumn = mouseRow = -1;
  if (!game || !currentPlayer) return nullptr;
  Player& local = game->GetLocalPlayer();
  const bool localHuman = currentPlayer->IsLocalHuman();
  MapCell* cell = game->map.IsOnMap(x, y, level) ? GetMapCell(x, y, level) : nullptr;
  switch (command) {
    case OPEN_HERO_SCREEN:
      if (game->GetHero(local.selectedHero)) {
        SetCursorFrame(0);
        TrimAmbientSounds(0);
        OpenHeroScreen();
        DrawScreen(true);
      }
      break;
    case OPEN_TOWN_SCREEN:
      // The hero is put back while the town screen is open, so the map holds it like any other
      // hero.
      if (localHuman) PutSelectedHeroOnMap(false, false);
      SetCursorFrame(0);
      OpenTownScreen();
      break;
    case SELECT_HERO_HERE:
      if (cell && game->GetHero(game->FindHeroAt(cellUnderMouse)))
        SelectHero(game->FindHeroAt(cellUnderMouse), false, localHuman, true);
      break;
    case SELECT_TOWN_HERE:
      if (cell && TownOfCell(*cell) >= 0) SelectTown(TownOfCell(*cell), localHuman, true);
      break;
    case OPEN_VISITED_TOWN: {
      PutSelectedHeroOnMap(false, false);
      SetCursorFrame(0);
      const Hero* hero = SelectedHero();
      const Town* visited = hero ? hero->GetTownVisited() : nullptr;
      if (visited) OpenTownScreen(visited->townId);
      break;
    }
    // The one command that returns a cell: the caller makes the visit, as it does with the cell a
    // walk ends on.
    case VISIT_SHIPYARD: return cell;
    default: break;
  }
  return nullptr;
}
