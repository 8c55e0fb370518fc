/*
 * Runs the adventure screen as one manager of the game's loop: it loads the map's sprites and
 * window, takes each event, and releases everything on closing. Open must come before Main, and
 * Close undoes it; SuspendInPlace and ResumeInPlace only pause the screen, keeping its window and
 * sprites. Each pass of Main tests for the end of the game, an expired turn and a computer
 * player's turn before it looks at the event. Idle passes draw the map when its next frame is due,
 * then tell the platform how long it may sleep. The drawing, the scrolling and that rest share the
 * due times held in the manager, so a change to one clock affects all three.
 */
#include "adventure/screen/AdvManager.h"

#include <cstdio>

#include "adventure/screen/AdvNetMsgHook.h"
#include "adventure/screen/AdvTurnScreen.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TWidget.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/SystemOptionsDialog.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

AdvManager* advManager = nullptr;

namespace {

constexpr int FADE_OUT = 1;
constexpr int FADE_IN = 0;
// Control id of the button that switches map levels; Open dims it on a map with a single level.
constexpr int LEVEL_BUTTON = 4;

bool AskThroughMessageBox(const char* text) { return frontEndHooks.askOkCancel(text); }

}  // namespace

// The hooks get working defaults here and can be replaced afterwards. The endTurn default tests
// `game` when it is called, not now, so the manager may be built before a game exists.
AdvManager::AdvManager() {
  showMoves = true;
  endTurn = [] {
    if (game) game->EndTurn();
  };
  askYesNo = AskThroughMessageBox;
  runSystemOptions = [] { return static_cast<int>(RunSystemOptionsDialog()); };
}

// Also serves when Close has already run: the window is then null and ReleaseMapSprites returns at
// once, so nothing is released twice.
AdvManager::~AdvManager() {
  if (window) {
    if (heroWindowManager && window->shown) heroWindowManager->RemoveWindow(window);
    delete window;
    window = nullptr;
  }
  ReleaseMapSprites();
}

// Runs once per process, however often the screen is opened, because the static flag outlives the
// manager.
void AdvManager::PreloadResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static const char* const NAMES[] = {
      "diboxbck.pcx", "dialgbox.def", "iokay.def",    "icancel.def",  "resource.def", "artifact.def", "spells.def",
      "crest58.def",  "pskill.def",   "twcrport.def", "secskill.def", "imrlb.def",    "ilckb.def",    "heroqvbk.pcx",
      "ilck22.def",   "imrl22.def",   "cprsmall.def", "townqvbk.pcx", "itpt.def",     "itmtl.def",    "itmcl.def",
      "CrStkPu.pcx",  "iViewCr.def",  "iViewCr2.def", "resour82.def", "spellScr.def", "pskill.def",   "secsk82.def",
      "imrl82.def",   "ilck82.def",   "HALLcstl.def", "HALLNECR.def", "HALLdung.def"};
  // The references are kept for the rest of the run: quick views and dialogs open at once.
  int n = 0;
  for (const char* name : NAMES) {
    std::string lower(name);
    // The suffix chooses the loader, and the comparison is case-sensitive: a picture added to the
    // list needs ".pcx" in lower case or it would be loaded as a sprite.
    bool picture = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".pcx") == 0);
    if (picture) ResourceManager::GetBitmap8(name);
    else ResourceManager::GetSprite(name);
    // The loading bar moves twice in all: after the 17th of the 33 entries, about halfway, and
    // once more after the loop.
    if (++n == 17) AdvanceLoadingBar(false);
  }
  AdvanceLoadingBar(false);
}

// Main answers EVENT_UNUSED as long as the state is suspended, so the map neither animates nor
// plays turns while another screen runs over it.
bool AdvManager::SuspendInPlace() {
  state = MANAGER_SUSPENDED;
  if (window) window->SetControlsIgnoreEvents(true);
  computerCoverDrawn = false;
  return true;
}

void AdvManager::ResumeInPlace() {
  state = MANAGER_OPEN;
  if (window) {
    window->SetControlsIgnoreEvents(false);
    // The screen that ran in its place (a town's, say) may have spent or gained resources.
    window->UpdateResourceBar(false, false);
    DrawScreen(true);
    if (turnScreen) turnScreen->RefreshMouseOver();
    SetStatusPanelMode(STATUS_DEFAULT, -1);
    UpdateStatusPanel(true, true, true);
    // Brought back from dark only after the screen and panel above are drawn, so no stale picture
    // shows during the fade.
    if (heroWindowManager && heroWindowManager->holdDark) heroWindowManager->Fade(0, false);
  }
  SetMainMenuBar(MENU_BAR_MAIN);
}

// Builds the screen while it is dark: window and sprites first, then the view, then either the
// hand-over screen or the fade in. The state becomes open only near the end, and the network
// listener starts last, when everything a message could touch exists.
int AdvManager::Open(int newPriority) {
  statusPanelKind = 0;
  FollowViewingPlayer();
  computerCoverDrawn = false;
  showMoves = false;
  if (game) {
    const GameMap& map = game->map;
    // One mark for each cell of each level: a map of size 36 with two levels gets 36 * 36 * 2 =
    // 2592. The cast comes first so that the product is computed in size_t.
    routeMarks.assign(static_cast<size_t>(map.size) * map.size * map.Levels(), 0);
  }
  routeShown = routeSearchValid = false;
  animationHold = false;
  if (!window) {
    window = new TAdvMapWindow();
    // The callbacks look the manager up when they fire instead of capturing it, so they do nothing
    // once the global pointer is null.
    window->showHeroQuickInfo = [](int heroId, int x, int y) {
      if (advManager) advManager->ShowHeroQuickView(heroId, x, y, true);
    };
    window->showTownQuickInfo = [](int townId, int x, int y) {
      if (advManager) advManager->ShowTownQuickView(townId, x, y, true);
    };
    if (heroWindowManager) heroWindowManager->AddWindow(window, 0, false);
  }
  if (game && game->map.Levels() < 2) window->SetControlDimmed(LEVEL_BUTTON, true);
  PreloadResources();
  LoadMapSprites();
  LoadWalkSamples();
  // The first frame change is due one full tick from now; without this, a stale due time from an
  // earlier opening would count as late.
  nextMapAnimationTime = platform::TimeGetTime() + MAP_ANIMATION_TICK_MS;
  bool localTurn = currentPlayer && currentPlayer->IsLocalHuman();
  showMoves = localTurn;
  if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, true);
  turnScreen = &adventureTurnScreen;
  bool hotSeat = gameType == GAME_TYPE_HOT_SEAT;
  if (hotSeat) showMoves = true;
  statusPanelKind = statusMode = 0;
  if (game) {
    game->RevealOwnedAreas();  // a loaded or new game shows what everything owned can see
    InitView();
    window->ColourCommandButtons(false, false);
    DrawScreen(false);
  }
  // Only a person at this machine is called to the turn: in a hot-seat game loaded with fewer
  // people than it had, the colour to move may have gone to the computer.
  if (hotSeat && localTurn && game) {
    showMoves = localTurn;
    adventureTurnScreen.ShowHandOver(FormatText(GeneralText(TEXT_HOT_SEAT_TURN), currentPlayer->GetDisplayName()),
                                     currentPlayerIndex);
    SetStatusPanelMode(STATUS_NEW_DAY, -1);
  } else if (heroWindowManager) {
    heroWindowManager->Fade(FADE_IN, false);
  }
  window->UpdateResourceBar(true, false);
  priority = newPriority;
  kind = MANAGER_ADVENTURE;
  state = MANAGER_OPEN;
  SetName("advManager");
  SetCursorFrame(0);
  if (currentPlayer && currentPlayer->heroCount > 0) SelectHero(currentPlayer->heroIds[0], false, false, true);
  UpdateStatusPanel(true, true, true);
  OpenNetListener();
  return 0;
}

// The listener goes first, so no message arrives for a half-closed screen. The window's status
// panel is deleted while the window still exists.
void AdvManager::Close() {
  CloseNetListener();
  if (window) window->DeleteStatusPanel();
  statusPanelKind = 0;
  ReleaseAmbientSounds();
  ReleaseWalkSamples();
  if (soundManager) soundManager->StopAllSamples(true);
  // A battle on a machine with memory to spare keeps them for the screen's return (Open loads
  // them again, giving the kept ones back first).
  if (spriteKeepLevel == 0) ReleaseMapSprites();
  if (window) {
    if (heroWindowManager && window->shown) heroWindowManager->RemoveWindow(window);
    delete window;
    window = nullptr;
  }
  // Cleared only if it is still this screen's own; a turn screen that another part has installed
  // stays.
  if (turnScreen == &adventureTurnScreen) turnScreen = nullptr;
  routeMarks.clear();
  selectedHeroLifted = false;
  statusPanelKind = 0;
  state = MANAGER_CLOSED;
}

// Handles one pass of the loop. The end of the game is tested again after each step that can bring
// it about, and the event is then rewritten into an exit request that ends the loop.
int AdvManager::Main(InputEvent& event) {
  if (state == MANAGER_SUSPENDED) return EVENT_UNUSED;
  auto exitRequest = [&event] {
    event.type = EVENT_EXIT_REQUEST;
    event.subtype = EXIT_END_LOOP;
    return EVENT_REWRITTEN;
  };
  if (GameIsOver()) return exitRequest();
  // A network turn whose time ran out ends here.
  if (EndTurnWhenTimeIsUp()) return GameIsOver() ? exitRequest() : EVENT_UNUSED;
  // A message held while a dialog was open, or the next one, is taken now.
  PollNetListener();
  if (GameIsOver()) return exitRequest();
  // A computer player's turn (or the solo player's) is played here whole, then ended.
  if (ComputerPlaysHere()) {
    Player& player = *currentPlayer;
    const bool solo = soloPlay && currentPlayerIndex == soloPlayer;
    // The solo player's flags are cleared so that the turn code sees a computer player, and are
    // set again before EndTurn, which must find the human owner. ComputerPlaysHere recognises this
    // player by its index, not by these flags.
    if (solo) player.isHuman = player.isLocal = 0;
    playComputerTurn(currentPlayerIndex);
    if (solo) {
      player.isHuman = player.isLocal = 1;
      viewerMask = 0xFF;
    }
    EndTurn();
    return GameIsOver() ? exitRequest() : EVENT_USED;
  }
  // Called on every pass with the last known pointer position, so the map goes on scrolling while
  // the mouse rests at the edge.
  if (applicationActive) EdgeScroll(pointerX, pointerY);
  ResumeMusicAfterJingle();
  int result = EVENT_USED;
  bool exit = false;
  switch (event.type) {
    case EVENT_NONE:
      AnimationTick();
      if (!UpdateStatusPanel(false, true, true) && statusPanelKind != STATUS_NEW_DAY) AnimateStatusPanel();
      RestUntilTimedWork();
      break;
    case EVENT_KEY_DOWN: result = OnKey(event, exit); break;
    case EVENT_MOUSE_MOVE:
      pointerX = event.x;
      pointerY = event.y;
      OnMouseMove(event.x, event.y);
      break;
    case EVENT_COMMAND:
      if (event.subtype == CMD_PRESSED) {
        result = OnControlPressed(event);
      } else if (event.subtype == CMD_RELEASED) {
        // A release with the right button runs no command. A right click shows the control's help
        // if there is any, and otherwise goes to the same handler as a press.
        if (!(event.modifiers & MOD_RIGHT_BUTTON)) result = OnCommandButton(event, exit);
      } else if (event.subtype == CMD_RIGHT_CLICK && (event.modifiers & MOD_RIGHT_BUTTON)) {
        if (!window || !window->ShowRightClickHelp(event)) result = OnControlPressed(event);
      }
      break;
    default: break;
  }
  if (GameIsOver() || exit) return exitRequest();
  return result;
}

// True in the 16-pixel border of the 800x600 screen: x = 784 is still inside, x = 785 is at the
// edge. A pointer outside the screen does not scroll.
bool AdvManager::AtScrollEdge(int x, int y) {
  bool outside = x < 0 || y < 0 || x >= 800 || y >= 600;
  return !outside && !(x >= 16 && x <= 784 && y >= 16 && y <= 584);
}

void AdvManager::EdgeScroll(int x, int y) {
  uint32_t now = platform::TimeGetTime();
  if (!AtScrollEdge(x, y)) {
    // Restarted while the pointer is away from the edge, so the first step comes 70 ms after it
    // arrives there.
    scrollClock = now;
    return;
  }
  // Directions run clockwise from 0 at the top: 2 is right, 4 down, 6 left, and the odd numbers
  // are the corners. The last branch can take "not the top" as the bottom only because
  // AtScrollEdge has held.
  int direction = x < 16 ? (y < 16 ? 7 : y > 584 ? 5 : 6) : x > 784 ? (y < 16 ? 1 : y > 584 ? 3 : 2) : (y < 16 ? 0 : 4);
  // The signed difference stays right when the 32-bit millisecond clock wraps.
  int32_t since = static_cast<int32_t>(now - scrollClock);
  if (since < 70) return;
  // Keeps the 70 ms rhythm but carries over at most one step. After 100 ms the clock moves on 70
  // and 30 ms count towards the next step; after 300 ms it is set to now - 70, so one more step is
  // due at once and the rest is dropped.
  scrollClock = since >= 140 ? now - 70 : scrollClock + 70;
  bool moved = ScrollView(direction, true);
  // At the map's edge the scroll arrow turns back into the plain pointer.
  if (!moved && cursorFrame >= 32 && cursorFrame <= 39) SetCursorFrame(0);
}

// Registers each pending due time as a wake-up, then allows a long rest. A network game, or a
// pointer at the scroll edge, returns before that, since both need the loop to keep turning.
void AdvManager::RestUntilTimedWork() {
  // A time already past is work this pass did not take up (held, or with the music off): the
  // next pass would not take it up either, and waking for it would only spin.
  const uint32_t now = platform::TimeGetTime();
  auto wakeBy = [now](uint32_t time) {
    if (!platform::TimeReached(now, time)) platform::WakeBy(time);
  };
  if (!animationHold) wakeBy(nextMapAnimationTime);
  if (statusMode != STATUS_DEFAULT && statusMode != STATUS_LOCKED) wakeBy(statusModeEnd);
  uint32_t panelFrame = 0;
  if (window && window->StatusPanelNextFrame(panelFrame)) wakeBy(panelFrame);
  if (jingleTime != 0) wakeBy(jingleTime + JINGLE_MS + 1);
  if (networkGameFlag || (applicationActive && AtScrollEdge(pointerX, pointerY))) return;
  platform::AllowLongRest();
}

// In a network game a computer player's turn is played on this machine only if NoHumanPlayerAfter
// holds for the local player, so that the machines do not all play it. The solo player's turn is
// played here in either case.
bool AdvManager::ComputerPlaysHere() const {
  if (!game || !currentPlayer) return false;
  const bool solo = soloPlay && currentPlayerIndex == soloPlayer;
  if (currentPlayer->IsHuman() && !solo) return false;
  return !networkGameFlag || game->NoHumanPlayerAfter(game->GetLocalPlayerIndex()) || solo;
}

void AdvManager::EndTurn() {
  endTurn();
  // The next computer player's turn follows at the loop's next step: the loop's look at its
  // messages between the two is no rest, and shows nothing that is not overdue.
  if (!GameIsOver() && ComputerPlaysHere()) ContinueBusy();
}

// Either flag ends the screen: the manager's own or the global one.
bool AdvManager::GameIsOver() const { return gameOver || ::gameOver; }

// Gives back what it holds before loading, so calling it again, as Open does after a battle, does
// not pile up references.
void AdvManager::LoadMapSprites() {
  ReleaseMapSprites();
  auto get = [](const char* name) { return ResourceManager::GetSprite(name); };
  static const char* const kTerrain[10] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                           "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
  static const char* const kRivers[4] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def"};
  static const char* const kRoads[3] = {"dirtrd.def", "gravrd.def", "cobbrd.def"};
  static const char* const kCorners[4] = {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"};
  // The letter's position is the colour index that heroFlags also uses: boat kind 0 with colour 0
  // loads "abf01l.def".
  static const char kColourLetters[9] = "lgrdbpwk";
  char name[32];
  sprites.attack = get("avwattak.def");
  for (int i = 0; i < 10; ++i) sprites.terrain[i] = get(kTerrain[i]);
  // Rivers and roads are stored from slot 1, so slot 0 gets no sprite here.
  for (int i = 0; i < 4; ++i) sprites.rivers[i + 1] = get(kRivers[i]);
  for (int i = 0; i < 3; ++i) sprites.roads[i + 1] = get(kRoads[i]);
  sprites.edge = get("edg.def");
  sprites.arrows = get("adag.def");
  for (int i = 0; i < 4; ++i) sprites.corners[i] = get(kCorners[i]);
  sprites.shroud = get("tshrc.def");
  sprites.shroudEdges = get("tshre.def");
  for (int i = 0; i < 16; ++i) {
    std::snprintf(name, sizeof name, "ah%02d_.def", i);
    sprites.heroes[i] = get(name);
  }
  for (int kind = 0; kind < 3; ++kind) {
    std::snprintf(name, sizeof name, "ab%02d_.def", kind + 1);
    sprites.boats[kind] = get(name);
    std::snprintf(name, sizeof name, "abm%02d_.def", kind + 1);
    sprites.wakes[kind] = get(name);
    for (int c = 0; c < 8; ++c) {
      std::snprintf(name, sizeof name, "abf%02d%c.def", kind + 1, kColourLetters[c]);
      sprites.boatFlags[kind][c] = get(name);
    }
  }
  for (int c = 0; c < 8; ++c) {
    std::snprintf(name, sizeof name, "af%02d.def", c);
    sprites.heroFlags[c] = get(name);
  }
  sprites.radar = get("radar.def");
  // Pushed in the order of the map's templates, so both lists share an index; skipping a template
  // here would shift the sprites of those after it.
  if (game)
    for (const ObjectTemplate& t : game->map.templates) templateSprites.push_back(get(t.spriteName.c_str()));
  if (Palette* palette = ResourceManager::GetPalette("game.pal")) {
    // Nine consecutive palette entries, 63 to 71, read before the palette is released.
    for (int i = 0; i < 9; ++i) ownerColours[i] = palette->colours[63 + i];
    ResourceManager::Release(palette);
  }
  ownSprites_ = true;
}

// The flag makes a second call harmless, and each pointer is set to null as its reference is given
// back. A sprite added to LoadMapSprites needs its release here too.
void AdvManager::ReleaseMapSprites() {
  if (!ownSprites_) return;
  auto release = [](Sprite*& s) {
    if (s) ResourceManager::ReleaseSprite(s);
    s = nullptr;
  };
  for (auto& s : sprites.terrain) release(s);
  for (auto& s : sprites.rivers) release(s);
  for (auto& s : sprites.roads) release(s);
  release(sprites.edge);
  release(sprites.arrows);
  for (auto& s : sprites.corners) release(s);
  release(sprites.shroud);
  release(sprites.shroudEdges);
  release(sprites.radar);
  release(sprites.attack);
  for (auto& s : sprites.heroes) release(s);
  for (auto& s : sprites.boats) release(s);
  for (auto& s : sprites.wakes) release(s);
  for (auto& s : sprites.heroFlags) release(s);
  for (auto& kind : sprites.boatFlags)
    for (auto& s : kind) release(s);
  for (auto& s : templateSprites) release(s);
  templateSprites.clear();
  ownSprites_ = false;
}

// Draws only when the next frame is due. While animationHold is set the due time stands still, so
// once it has passed each call redraws the same frame.
void AdvManager::AnimationTick() {
  uint32_t now = platform::TimeGetTime();
  if (static_cast<int32_t>(now - nextMapAnimationTime) < 0) {
    platform::WakeBy(nextMapAnimationTime);  // the pump rests until the map's next frame
    return;
  }
  if (!walking) walkFrame = 0;
  DrawMapView(false);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
  AdvanceAnimationCounter();
  PumpMessages();
}

void AdvManager::AdvanceAnimationCounter() {
  uint32_t now = platform::TimeGetTime();
  int32_t late = static_cast<int32_t>(now - nextMapAnimationTime);
  if (late >= 0 && !animationHold) {
    ++animationFrame;
    // A frame late by less than a tick keeps the rhythm, as the next is counted from the due time.
    // After a longer delay the next due time becomes now: the counter rises by one, and the missed
    // frames are skipped.
    nextMapAnimationTime += static_cast<uint32_t>(std::max<int32_t>(MAP_ANIMATION_TICK_MS, late));
  }
}

void AdvManager::UpdateMapViewOnScreen() {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
  AnimationTick();
}

// Hooks to the adventure window; the network listener and the chat history come with the
// network game.
bool AdvManager::NetworkListenerHolds() const { return false; }
void AdvManager::RedrawChatHistory() {
  if (window) window->RedrawChatHistory(true);
}
// The state is remembered even without a window, while the dimming then does nothing.
void AdvManager::SetMoveButtonEnabled(bool enabled) {
  moveButtonEnabled = enabled;
  SetControlDimmed(ADV_MOVE, !enabled);
}
void AdvManager::SetControlDimmed(int id, bool dimmed) {
  if (window) window->SetControlDimmed(id, dimmed);
}
void AdvManager::ShowLevel(int level) {
  shownLevel = level;
  if (window) window->ShowLevelButton(level);
}
// With no hero selected the buttons are passed null and the sleep button shows state 0.
void AdvManager::RedrawSelectionControls() {
  if (!window) return;
  window->RedrawHeroList(-1, true, false);
  window->RedrawTownList(-1, true, false);
  Hero* hero = SelectedHero();
  window->ShowSleepButton(hero && hero->asleep ? 1 : 0);
  window->UpdateSleepButton(hero);
  window->UpdateSpellButton(hero);
  UpdateNextHeroButton();
}
// The whole window is drawn first, because the lists and buttons refreshed afterwards lie on top
// of it.
void AdvManager::RedrawWindowControls() {
  if (!window) return;
  window->Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  RedrawSelectionControls();
  window->UpdateQuestLogButton(false);
}
void AdvManager::SetCursorFrame(int frame) {
  // Remembered because EdgeScroll reads it to tell whether a scroll arrow (32 to 39) is showing.
  cursorFrame = frame;
  if (mouseManager) mouseManager->SetCursor(frame, CURSOR_SET_ADVENTURE);
}
