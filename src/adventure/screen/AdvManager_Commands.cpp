// Keys, control presses and command buttons of the adventure screen. Keys act only while the
// chat line does not have the focus; the buttons report through their release (sub-code 13),
// the lists and the radar through their press (sub-code 12). Questions that end the game
// (Esc, new game, load) go through the game's message box and set the front end's next action
// before the exit flag ends the adventure loop.
#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapActions.h"
#include "adventure/screen/QuestLog.h"
#include "adventure/screen/QuickViews.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TAdvOptionsDialog.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/SystemOptionsDialog.h"
#include "frontend/TScenarioInfoDialog.h"
#include "frontend/TSingleSelectionWindow.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "net/CDPlaySession.h"
#include "platform/Window.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/TurnSequence.h"
#include "world/WalkRules.h"
#include "world/tables/CreatureTraits.h"

namespace {

// As a player's selectedTown or selectedHero this value means that nothing is selected.
constexpr uint8_t NONE = 255;

// Cursor keys (and the keypad's) by direction 0 up, then clockwise.
constexpr int DIRECTION_KEYS[8] = {72, 73, 77, 81, 80, 79, 75, 71};

// General texts.
constexpr int TEXT_RADAR_HELP = 55;
constexpr int TEXT_MOVE_REMINDER = 56;
constexpr int TEXT_NEW_GAME_QUESTION = 68;
constexpr int TEXT_LOAD_QUESTION = 69;
constexpr int TEXT_LEAVE_QUESTION = 70;
constexpr int TEXT_STATUS_PANEL_HELP = 110;

// The scenario information's and the adventure options' result that asks for a restart.
constexpr int RESULT_RESTART = TAdvOptionsDialog::RESTART_ASKED;

// Pixels per map cell, used to turn a column and row of the view into a screen position.
constexpr int CELL = 32;
constexpr int SKILL_DIPLOMACY = 4;
constexpr int AMBIENT_TRIM_FOR_DIALOG = 4;  // cached loops kept free for the dialog's own sounds

// Both limits belong to the range. A right press on these controls shows help, and their release
// steps the panel's mode.
constexpr int STATUS_PANEL_FIRST_ID = 2000;
constexpr int STATUS_PANEL_LAST_ID = 2200;

// Route display and hero moves are tied to this test, so they stay untouched while another
// player's turn runs or no player is current.
bool LocalTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

void ShowPopup(const char* text) {
  ShowMessageBox(text, MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

}  // namespace

// Returns true unless the answer is No or Cancel. The result is reset to -1 first so that an
// earlier dialog's answer cannot be read; a box that sets no result therefore counts as agreed. A
// negative timeout is passed on as 0.
bool AdvManager::ShowMessageBoxWith(const std::string& text, int style, int timeoutMs,
                                    const std::array<std::pair<int, int>, 3>& c) {
  if (heroWindowManager) heroWindowManager->resultId = -1;
  ShowTimedMessageBox(text.c_str(), style, timeoutMs < 0 ? 0 : timeoutMs, -1, -1, c[0].first, c[0].second, c[1].first,
                      c[1].second, -1, c[2].first, c[2].second);
  int answer = heroWindowManager ? heroWindowManager->resultId : -1;
  return answer != MESSAGE_BOX_NO && answer != MESSAGE_BOX_CANCEL;
}

// Returns 0 only when the chat line has the focus, leaving the key to it; every other key returns
// 1, even one without a command. The exit flag is set only through leaveWith, after the player
// agrees.
int AdvManager::OnKey(InputEvent& event, bool& exit) {
  if (window && window->ChatLineHasFocus()) return 0;
  if (!game) return 1;
  Player& local = game->GetLocalPlayer();
  const int key = event.subtype;
  // The request is stored together with the exit flag, because the code after the loop needs to
  // know where to go. Without an askYesNo callback the answer counts as no.
  auto leaveWith = [&](int question, int choice) {
    if (askYesNo && askYesNo(GeneralText(question))) {
      pendingGameEndRequest = choice;
      exit = true;
    }
  };
  switch (key) {
    case SCAN_ESCAPE:
      // Video stands still while the question is open and resumes after either answer.
      VideoPlayer::Pause();
      leaveWith(TEXT_LEAVE_QUESTION, CHOICE_MAIN_MENU);
      VideoPlayer::Resume();
      return 1;
    case SCAN_T: {
      if (LocalTurn()) ClearRouteDisplay(true, false, true);
      int town = local.GetNextTown();
      if (town >= 0 && town != NONE) {
        SelectTown(town, true, true);
        UpdateStatusPanel(true, true, true);
      }
      return 1;
    }
    case SCAN_I:
      SetCursorFrame(0);
      // ShowScenarioInfo can ask for a restart only in a campaign; for a single scenario it
      // returns 0 and no question follows.
      if (ShowScenarioInfo() == RESULT_RESTART) leaveWith(TEXT_NEW_GAME_QUESTION, CHOICE_RESTART);
      return 1;
    case SCAN_P: ShowPuzzleMap(); return 1;
    // A selected town comes before a selected hero. For a hero the key works in two steps: if he
    // is not lifted the first press selects him, and the next one opens his screen.
    case SCAN_ENTER:
      if (local.selectedTown != NONE) {
        OpenTownScreen();
      } else if (local.selectedHero != NONE) {
        if (selectedHeroLifted) {
          OpenHeroScreen();
        } else {
          if (LocalTurn()) ClearRouteDisplay(true, false, true);
          SelectHero(local.selectedHero, false, true, true);
        }
      }
      return 1;
    case SCAN_S: RunSaveGameDialog(); return 1;
    case SCAN_D:
      if (LocalTurn() && SelectedHero()) Dig();
      return 1;
    case SCAN_L:
      // Loading, like starting a new game with N, is ignored in a network game.
      if (!networkGameFlag) leaveWith(TEXT_LOAD_QUESTION, CHOICE_LOAD_GAME);
      return 1;
    case SCAN_V: ShowWorldView(); return 1;
    case SCAN_N:
      if (!networkGameFlag) leaveWith(TEXT_NEW_GAME_QUESTION, CHOICE_NEW_GAME);
      return 1;
    default: break;
  }
  // The position in the table is the direction: key 77 is found at index 2, a quarter turn
  // clockwise from up. With Ctrl the direction scrolls the view, otherwise it moves the hero one
  // cell.
  const int* found = std::find(std::begin(DIRECTION_KEYS), std::end(DIRECTION_KEYS), key);
  if (found == std::end(DIRECTION_KEYS)) return 1;
  int direction = static_cast<int>(found - DIRECTION_KEYS);
  if (event.modifiers & MOD_CTRL) {
    ScrollView(direction, false);
  } else {
    StepSelectedHero(direction);
  }
  return 1;
}

// Moves the selected hero one cell, then visits what lies there. CanStep is asked before anything
// changes, so a blocked step leaves the route and the selection as they were.
void AdvManager::StepSelectedHero(int direction) {
  Hero* hero = LocalTurn() ? SelectedHero() : nullptr;
  if (!hero || !CanStep(*game, *hero, direction, false)) return;
  // Kept because the selection can change during the step; the visit below goes ahead only if the
  // same hero is still selected.
  const int heroId = hero->id;
  ClearRouteDisplay(true, true, true);
  EnsureSelection(true, false, true);
  StartWalkSample(WalkSampleFor(*hero));
  // The pointer is hidden for the whole step and shown again once the hero list is redrawn, so the
  // two calls must stay paired.
  if (mouseManager) mouseManager->Hide();
  uint32_t visitPoint = mappoint::INVALID;
  bool exhausted = false, stoppedByGuard = false;
  MapCell* visit = Actions().MoveHeroStep(direction, true, visitPoint, exhausted, false, stoppedByGuard, false);
  if (window) window->RedrawHeroList(-1, true, true);
  if (mouseManager) mouseManager->Show(false);
  if (const MapCell* centre = GetMapCell(viewX + CENTRE_COLUMN, viewY + CENTRE_ROW, viewLevel))
    PlayTerrainMusic(centre->terrain);
  ResetWalkAnimation(true);
  // The hero is looked up again after the step and once more after the visit, as either may leave
  // another hero selected or none. The old pointer must not be used past these points.
  hero = SelectedHero();
  if (visit && hero && hero->id == heroId) Actions().VisitObject(visit, visitPoint);
  // The hero stands elsewhere now, so the earlier route search no longer holds and must be redone
  // before the pointer's state is refreshed.
  routeSearchValid = false;
  RefreshMouseOver();
  UpdateStatusPanel(true, true, true);
  hero = SelectedHero();
  // With no hero left, or one who cannot move any more, the selection controls and the next hero
  // button have to follow.
  if (LocalTurn() && (!hero || !hero->CanMove())) {
    ShowRoute(true, true);
    RedrawSelectionControls();
    UpdateNextHeroButton();
  }
}

// A press on a list row selects the hero or town, and a press on the one already selected opens
// its screen. A negative id from the window means there is nothing in that row. The radar, map
// view and chat history skip the status panel update at the end.
int AdvManager::OnControlPressed(InputEvent& event) {
  if (!game) return 1;
  const int id = event.item;
  Player& local = game->GetLocalPlayer();
  if (id == ADV_MAP_VIEW || id == ADV_CHAT_HISTORY) {
    OnMapViewPressed(event);
  } else if (id == ADV_RADAR) {
    OnRadarPressed(event);
  } else if (id >= ADV_HERO_PORTRAIT && id < ADV_HERO_PORTRAIT + ADV_LIST_ROWS && window) {
    int hero = window->HeroIdAtRow(id - ADV_HERO_PORTRAIT);
    if (hero >= 0) {
      if (hero == local.selectedHero) OpenHeroScreen();
      else SelectHero(hero, false, true, true);
    }
  } else if (id >= ADV_TOWN_ROW && id < ADV_TOWN_ROW + ADV_LIST_ROWS && window) {
    int town = window->TownIdAtRow(id - ADV_TOWN_ROW);
    if (town >= 0) {
      // The route on show belongs to the hero selected so far, so it is cleared before a town
      // takes over.
      if (LocalTurn()) ClearRouteDisplay(true, false, true);
      if (town == local.selectedTown) OpenTownScreen();
      else SelectTown(town, true, true);
    }
  }
  // Presses on the map view and the chat history over it pick cells: the pointer's commands.
  if ((event.modifiers & MOD_RIGHT_BUTTON) && id >= STATUS_PANEL_FIRST_ID && id <= STATUS_PANEL_LAST_ID)
    ShowPopup(GeneralText(TEXT_STATUS_PANEL_HELP));
  if (id != ADV_RADAR && id != ADV_MAP_VIEW && id != ADV_CHAT_HISTORY) UpdateStatusPanel(true, true, true);
  return 1;
}

void AdvManager::OnRadarPressed(InputEvent& event) {
  if (event.modifiers & MOD_RIGHT_BUTTON) {
    ShowPopup(GeneralText(TEXT_RADAR_HELP));
    return;
  }
  // A lifted hero is drawn at the view's centre and not as part of his cell, so he goes back on
  // the map before the view moves away from him.
  PutSelectedHeroOnMap(false, false);
  int px = event.x, py = event.y;
  // The pointer's present position, when there is a mouse manager, replaces the one in the event.
  if (mouseManager) mouseManager->GetPosition(px, py);
  MoveViewToRadarPoint(px, py);
  DragRadar();
}

// Takes screen pixels, makes the chosen cell the view's centre and redraws. It uses the game
// without a check, so callers must have made sure that one is loaded.
void AdvManager::MoveViewToRadarPoint(int px, int py) {
  const int size = game->map.size;
  // Pixels per cell: 4 for a map of 36 cells, 2 for 72, 4/3 for 108, 1 for 144 (other sizes
  // spread evenly).
  auto toCell = [size](int pixels) {
    switch (size) {
      case 36: return pixels / 4;
      case 72: return pixels / 2;
      // Multiplying before dividing keeps the fraction: pixel 7 gives 21 / 4 = 5, while dividing
      // first would give 3.
      case 108: return pixels * 3 / 4;
      default: return pixels * size / RADAR_SIZE;
    }
  };
  // The view's origin lies CENTRE_COLUMN and CENTRE_ROW before the chosen cell, so the lower
  // limits let cell 0 reach the centre. For a map of 36 cells the upper limits are 26 and 27.
  viewX = std::clamp(toCell(px - RADAR_LEFT) - CENTRE_COLUMN, -CENTRE_COLUMN, size - 10);
  viewY = std::clamp(toCell(py - RADAR_TOP) - CENTRE_ROW, -CENTRE_ROW, size - 9);
  DrawRadar(true);
  DrawMapView(false);
  UpdateMapViewOnScreen();
}

void AdvManager::DragRadar() { DragRadarWith([this](int x, int y) { MoveViewToRadarPoint(x, y); }); }

// Runs its own loop until the button is released, so the caller gets control back only when the
// drag is over. Each turn empties the event queue, reports at most one position to moveTo, tests
// for the end and then idles.
void AdvManager::DragRadarWith(const std::function<void(int x, int y)>& moveTo) {
  if (!inputManager) return;
  for (;;) {
    PumpMessages();
    // Only the last move of a burst counts; a release anywhere ends the drag.
    bool moved = false, released = false;
    int px = 0, py = 0;
    // The whole queue is drained before moving, because redrawing for each waiting event would let
    // the view fall behind the pointer.
    for (InputEvent e = inputManager->GetEvent(); e.type != EVENT_NONE; e = inputManager->GetEvent()) {
      if (e.type == EVENT_MOUSE_MOVE) {
        moved = true;
        px = e.x;
        py = e.y;
      } else if (e.type != EVENT_KEY_UP) {
        released = true;  // the release, or anything that shows the button is no longer held
      }
    }
    if (moved) {
      // A pointer dragged off the radar is held at its edge, and the real pointer is put back
      // there too, so the two do not drift apart.
      px = std::clamp(px, RADAR_LEFT, RADAR_LEFT + RADAR_SIZE - 1);
      py = std::clamp(py, RADAR_TOP, RADAR_TOP + RADAR_SIZE - 1);
      platform::SetMousePosition(px, py);
      if (mouseManager) mouseManager->DrawCursor(false);
      moveTo(px, py);
    }
    // Tested after the move so that the last position still counts. The button is also read
    // directly, which ends the drag even if no release event arrived in the queue.
    if (released || !platform::IsLeftButtonHeld()) return;
    IdleTick();
  }
}

int AdvManager::OnCommandButton(InputEvent& event, bool& exit) {
  if (!game) return 1;
  const int id = event.item;
  switch (id) {
    case ADV_KINGDOM: OpenKingdomOverview(); break;
    case ADV_LEVEL: SwitchLevel(); break;
    case ADV_QUEST_LOG: OpenQuestLog(); break;
    case ADV_SLEEP: ToggleSleep(); break;
    case ADV_MOVE: WalkSelectedHero(WALK_ALONG_ROUTE); break;
    case ADV_SPELL: OpenSpellBook(); break;
    case ADV_ADVENTURE_OPTIONS:
      OpenAdventureOptions();
      // OpenAdventureOptions puts the dialog's own result back before it returns, which is why it
      // can still be read here.
      if (heroWindowManager && heroWindowManager->resultId == RESULT_RESTART && askYesNo &&
          askYesNo(GeneralText(TEXT_NEW_GAME_QUESTION))) {
        pendingGameEndRequest = CHOICE_RESTART;
        exit = true;
      }
      break;
    // This assigns the flag either way: true when the player chose to leave the game, false when
    // the map goes on.
    case ADV_SYSTEM_OPTIONS: exit = OpenSystemOptions(); break;
    case ADV_NEXT_HERO: NextHero(); break;
    case ADV_END_TURN: EndTurnByPlayer(); break;
    case ADV_HERO_UP:
    case ADV_HERO_DOWN:
      if (window) window->ScrollHeroList(id == ADV_HERO_UP);
      break;
    case ADV_TOWN_UP:
    case ADV_TOWN_DOWN:
      if (window) window->ScrollTownList(id == ADV_TOWN_UP);
      break;
    default: break;
  }
  // From the game status a click leads to the new day and from there to the default. From the
  // default it leads to the game status, or to the new day if the panel is already showing the
  // game status.
  if (id >= STATUS_PANEL_FIRST_ID && id <= STATUS_PANEL_LAST_ID) {
    // A click on the status panel steps through new day, game status and the default.
    if (statusMode == STATUS_GAME) SetStatusPanelMode(STATUS_NEW_DAY, 3000);
    else if (statusMode != STATUS_DEFAULT) statusMode = STATUS_DEFAULT;
    else SetStatusPanelMode(statusPanelKind == STATUS_GAME ? STATUS_NEW_DAY : STATUS_GAME, 3000);
    UpdateStatusPanel(true, true, true);
  }
  return 1;
}

// The reminder is asked only if the setting is on and some hero can still move. If it is due and
// there is no askYesNo callback, the turn does not end.
void AdvManager::EndTurnByPlayer() {
  if (!currentPlayer || !currentPlayer->IsLocalHuman()) return;
  if (settings.moveReminder && NextMovableHero(*currentPlayer) >= 0 &&
      !(askYesNo && askYesNo(GeneralText(TEXT_MOVE_REMINDER))))
    return;
  EndTurn();
}

void AdvManager::NextHero() {
  if (!currentPlayer) return;
  // The view is redrawn here because the flag alone would leave the route visible on the screen,
  // also when no next hero is found.
  if (LocalTurn() && routeShown) {
    routeShown = false;
    DrawMapView(false);
    UpdateMapViewOnScreen();
  }
  int hero = NextMovableHero(*currentPlayer);
  if (hero >= 0) SelectHero(hero, false, false, true);
}

// Putting a hero to sleep moves on to the next hero who can move, if there is one; waking him
// keeps the selection.
void AdvManager::ToggleSleep() {
  Hero* hero = SelectedHero();
  if (!hero) return;
  hero->asleep = hero->asleep ? 0 : 1;
  if (hero->asleep) {
    if (LocalTurn()) ClearRouteDisplay(true, false, true);
    int next = NextMovableHero(*currentPlayer);
    if (next >= 0) SelectHero(next, false, false, true);
  }
  // Looked up again because the selection may have moved on, and the button must show the state of
  // the hero selected now.
  Hero* selected = SelectedHero();
  if (window) window->ShowSleepButton(selected && selected->asleep ? 1 : 0);
  UpdateNextHeroButton();
}

void AdvManager::SwitchLevel() {
  if (game->map.Levels() < 2) return;
  // The hero is put back while the view is still on his level; after that the level flips between
  // 0 and 1.
  PutSelectedHeroOnMap(false, false);
  viewLevel = viewLevel ? 0 : 1;
  ShowLevel(viewLevel);
  DrawScreen(true);
}

bool AdvManager::RunSaveGameDialog() {
  // The command buttons stay out of the way while the save window runs on top.
  if (window) window->SetControlsIgnoreEvents(true);
  const bool saved = RunSaveGameSelection();
  // The controls are switched on again whether or not a game was saved, otherwise the screen would
  // stay deaf to its buttons.
  if (window) window->SetControlsIgnoreEvents(false);
  DrawScreen(true);
  return saved;
}

// --- Adventure and system options --------------------------------------------------------------

// A dialog over the map: room in the ambient cache for its sounds, the plain pointer, and the
// lifted hero back on its cell while the dialog is up (selected and lifted again afterwards).
bool AdvManager::PrepareForOptionsDialog() {
  TrimAmbientSounds(AMBIENT_TRIM_FOR_DIALOG);
  SetCursorFrame(0);
  // Read before the hero is put back, since that ends the lifted state. The caller hands the value
  // to LiftHeroAgain when the dialog is done.
  const bool lifted = selectedHeroLifted;
  PutSelectedHeroOnMap(false, false);
  return lifted;
}

// Nothing is lifted if the dialog's action left no hero selected.
void AdvManager::LiftHeroAgain(bool lifted) {
  if (lifted && currentPlayer && SelectedHero()) SelectHero(currentPlayer->selectedHero, true, false, true);
}

// Returns true if the adventure loop has to end, with the reason stored in pendingGameEndRequest.
bool AdvManager::OpenSystemOptions() {
  const bool lifted = PrepareForOptionsDialog();
  const int walkSpeed = settings.walkSpeed;
  const int result = runSystemOptions ? runSystemOptions() : SYSTEM_OPTIONS_RETURN;
  int leaveWith = CHOICE_NONE;
  // Load, quit and main menu are taken over without a further question here, while a restart is
  // confirmed first. Saving runs its dialog and the map goes on.
  switch (result) {
    case CHOICE_LOAD_GAME:
    case CHOICE_QUIT:
    case CHOICE_MAIN_MENU: leaveWith = result; break;
    case SYSTEM_OPTIONS_SAVE: RunSaveGameDialog(); break;
    case CHOICE_RESTART:
      if (askYesNo && askYesNo(GeneralText(TEXT_NEW_GAME_QUESTION))) leaveWith = CHOICE_RESTART;
      break;
    default: break;
  }
  LiftHeroAgain(lifted);
  // The walk samples follow the walk speed the player may have changed.
  if (settings.walkSpeed != walkSpeed) LoadWalkSamples();
  if (leaveWith == CHOICE_NONE) return false;
  pendingGameEndRequest = leaveWith;
  return true;
}

// Returns RESULT_RESTART only when the campaign window ends with CAMPAIGN_RESTART, so callers can
// treat both kinds of game alike.
int AdvManager::ShowScenarioInfo() {
  if (!campaignGameFlag) {
    ShowScenarioInfoDialog();
    return 0;
  }
  // A campaign scenario shows its campaign's window; the map's music and picture come back after.
  const int result = RunCampaignWindow(true);
  PlayTerrainMusic(terrainMusicIndex);
  DrawScreen(true);
  return result == CAMPAIGN_RESTART ? RESULT_RESTART : 0;
}

void AdvManager::OpenAdventureOptions() {
  const bool lifted = PrepareForOptionsDialog();
  int result = -1;
  {
    // The inner block destroys the dialog before the chosen action opens a window of its own.
    TAdvOptionsDialog dialog;
    dialog.showScenarioInfo = [] { return advManager ? advManager->ShowScenarioInfo() : 0; };
    dialog.RunModal(false);
    // Copied at once, because the actions below may run dialogs that overwrite resultId.
    result = heroWindowManager ? heroWindowManager->resultId : -1;
  }
  switch (result) {
    case TAdvOptionsDialog::VIEW_WORLD: ShowWorldView(); break;
    case TAdvOptionsDialog::PUZZLE_MAP: ShowPuzzleMap(); break;
    case TAdvOptionsDialog::SCENARIO_INFO:
      if (!campaignGameFlag) ShowScenarioInfo();
      break;
    case TAdvOptionsDialog::DIG:
      if (SelectedHero()) Dig();
      break;
    case TAdvOptionsDialog::REPLAY: Actions().ReplayActionLog(); break;
    default: break;
  }
  LiftHeroAgain(lifted);
  // Puts the dialog's result back for OnCommandButton, which compares it with RESULT_RESTART.
  if (heroWindowManager) heroWindowManager->resultId = result;
}

// --- Right-click popups ------------------------------------------------------------------------

namespace {

// An owner outside the player range, such as a negative one for an unowned object, is on nobody's
// team.
bool OnLocalTeam(int owner) {
  const int local = game ? game->GetLocalPlayerIndex() : -1;
  if (owner < 0 || owner >= MAX_PLAYERS || local < 0 || local >= MAX_PLAYERS) return false;
  return game->scenarioHeader.team[owner] == game->scenarioHeader.team[local];
}

// Shows the popup centred on (x, y), kept on the screen; without `shadow` it casts none.
void PopUp(TWindow& popup, int x, int y, bool shadow) {
  auto [left, top] = PopupCorner(x, y, popup.width, popup.height);
  popup.x = left;
  popup.y = top;
  if (!shadow) popup.flags &= ~WINDOW_SHADOW;
  ShowPopupUntilRelease(&popup);
}

}  // namespace

// Returns the highest Visions level among the viewing player's heroes whose range covers the
// point, or -1 if none does. The range is tested only for a hero who would improve the result.
int AdvManager::BestVisionsLevel(uint32_t point) {
  if (!game || viewingPlayerIndex < 0 || viewingPlayerIndex >= MAX_PLAYERS) return -1;
  const Player& viewer = game->players[viewingPlayerIndex];
  int best = -1;
  for (int i = 0; i < viewer.heroCount && i < MAX_PLAYER_HEROES; ++i) {
    const Hero* hero = game->GetHero(viewer.heroIds[i]);
    if (hero && hero->visionsLevel > best && hero->IsWithinVisionsRange(point)) best = hero->visionsLevel;
  }
  return best;
}

// Level 2 shows more than level 1. Own and allied heroes get it, and so does a point covered by
// Visions of level 2 or higher.
int AdvManager::HeroPopupDetail(int owner, uint32_t point) {
  return OnLocalTeam(owner) || BestVisionsLevel(point) > 1 ? 2 : 1;
}

// Full detail, 3, needs the same team or Visions of level 3; lower Visions levels add nothing.
// Otherwise the number of towns with a thieves' guild decides, held to 2, so four guilds still
// give 2.
int AdvManager::TownPopupDetail(int owner, uint32_t point) {
  if (OnLocalTeam(owner) || BestVisionsLevel(point) == 3) return 3;
  const int guilds = game ? game->CountThievesGuildTowns(game->GetLocalPlayerIndex()) : 0;
  return std::clamp(guilds, 0, 2);
}

// The tests run in order and the first match wins. With diplomacy 1, share 1 and threat 3, a
// disposition of 6 exceeds 5 and gives 1, 3 gives 2, 4 gives 3, and 5 fits no test and gives the
// fallback.
int AdvManager::MonsterReactionCode(int disposition, int diplomacy, int share, int threat, int fallback) {
  if (disposition > diplomacy + threat + share) return 1;
  if (disposition <= diplomacy + share + 1) return 2;
  if (disposition <= share + 2 * diplomacy + 1) return 3;
  return fallback;
}

void AdvManager::OpenTownScreen(int townId) {
  if (!game) return;
  // An id of -1 stands for the local player's selected town; the range check below applies to
  // either source.
  if (townId == -1) townId = game->GetLocalPlayer().selectedTown;
  if (townId < 0 || static_cast<size_t>(townId) >= game->towns.size() || !screenOpener) return;
  screenOpener->OpenTownScreen(townId);
}

// If the opener returns true, the selection is settled anew and the whole screen redrawn.
// Otherwise the hero is selected again, but only if he is still the selected one.
void AdvManager::OpenHeroScreen() {
  if (!game || !screenOpener) return;
  const int hero = game->GetLocalPlayer().selectedHero;
  if (!game->GetHero(hero)) return;
  if (screenOpener->OpenHeroScreen(hero, false, false, false)) {
    EnsureSelection(false, true, true);
    DrawScreen(true);
  } else if (game->GetLocalPlayer().selectedHero == hero) {
    SelectHero(hero, true, true, true);
  }
}

// The overview fades the map out and leaves the display dark: a town portrait pressed there
// opens that town's screen straight away, anything else brings the map back with a fade in.
void AdvManager::OpenKingdomOverview() {
  if (!game || !screenOpener) return;
  TrimAmbientSounds(AMBIENT_TRIM_FOR_DIALOG);
  const int town = screenOpener->OpenKingdomOverview();
  if (town >= 0 && static_cast<size_t>(town) < game->towns.size()) {
    PutSelectedHeroOnMap(false, false);
    if (mouseManager) mouseManager->Show(false);
    SetCursorFrame(0);
    screenOpener->OpenTownScreen(town);
    return;
  }
  // The map is drawn first and faded in afterwards, so it does not appear before the fade.
  DrawScreen(false);
  if (heroWindowManager) heroWindowManager->Fade(0, false);
}

void AdvManager::OpenQuestLog() {
  if (game) ShowQuestLog(game->GetLocalPlayerIndex());
}

void AdvManager::ShowHeroQuickView(int heroId, int x, int y, bool shadow) {
  const Hero* hero = game ? game->GetHero(heroId) : nullptr;
  if (!hero) return;
  // The point is the hero's own place, not the pointer's, because the detail depends on whether
  // Visions reaches him.
  const uint32_t point = mappoint::Pack(hero->placement.x, hero->placement.y, hero->placement.level);
  THeroQuickView view(*hero, HeroPopupDetail(hero->owner, point));
  PopUp(view, x, y, shadow);
}

void AdvManager::ShowTownQuickView(int townId, int x, int y, bool shadow) {
  if (!game || townId < 0 || static_cast<size_t>(townId) >= game->towns.size()) return;
  Town& town = game->towns[townId];
  TTownQuickView view(town, TownPopupDetail(town.townOwner, mappoint::Pack(town.townX, town.townY, town.townLevel)));
  PopUp(view, x, y, shadow);
}

void AdvManager::ShowGarrisonQuickView(int index, int x, int y) {
  if (!game || index < 0 || static_cast<size_t>(index) >= game->garrisons.size()) return;
  const Garrison& garrison = game->garrisons[index];
  // A garrison uses the town's popup, filled from its army, and the same detail rule as a town.
  TTownQuickView view(garrison.army, TownPopupDetail(garrison.owner, mappoint::Pack(garrison.x, garrison.y, garrison.level)));
  PopUp(view, x, y, true);
}

void AdvManager::ShowMonsterQuickView(const MapCell& cell, int column, int row) {
  const int creature = cell.subtype;
  // The cell packs several values into data: bits 0 to 11 are the count, bits 12 to 16 the signed
  // disposition and bit 17 the fallback reaction. With data 0xA014 the count is 20 and the
  // disposition 10.
  const int count = cell.data & 0xFFF;
  const uint32_t point = mappoint::Pack(viewX + column, viewY + row, viewLevel);
  Player* local = game ? &game->GetLocalPlayer() : nullptr;
  const Hero* hero = local ? game->GetHero(local->selectedHero) : nullptr;
  // Only the selected hero's own Visions counts here, not the best of all heroes. The creature
  // range guards the table lookups, and a count above 0 keeps the strength used as divisor from
  // being zero through the count.
  const bool known = hero && hero->visionsLevel != -1 && hero->IsWithinVisionsRange(point) && creature >= 0 &&
                     creature < NUM_CREATURES && count > 0;
  int attitude = 0, value = 0;
  if (known) {
    // Disposition: a signed 5-bit field.
    const int disposition = static_cast<int>(static_cast<uint32_t>(cell.data) << 15) >> 27;
    const float monsterStrength = static_cast<float>(count) * creatureTraits[creature].aiValue;
    // The hero's army strength is divided by the monsters', so a stronger hero gives a larger
    // ratio.
    const int threat = RatioToThreatLevel(GetHeroArmyStrength(*hero) / monsterStrength);
    attitude = MonsterReactionCode(disposition, hero->GetSkillLevel(SKILL_DIPLOMACY), hero->GetCreatureShare(creature),
                                   threat, (cell.data >> 17) & 1);
    value = count * creatureTraits[creature].cost[6];
  }
  // Without Visions the popup still gets creature and count, but a detail of 0 and zero for
  // attitude and value.
  TCreatureQuickView view(known ? 1 : 0, creature, count, attitude, value);
  PopUp(view, column * CELL, row * CELL, true);
}
