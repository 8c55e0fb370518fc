// AdvManager: the manager of the adventure map screen. One object exists for the whole run,
// reached through `advManager`; start-up creates it after the game object. It owns the sprites
// of the map view, the view origin, the route marks of the selected hero, the lifted selected
// hero and the animation counter, and draws the map view and the radar into the window
// manager's screen bitmap.
//
// Its work is split by aspect: AdvManager.cpp (the manager, Open and Close, sprites, animation
// tick, event dispatch), AdvManager_Commands.cpp (keys, control presses and command buttons),
// AdvManager_Draw.cpp (the map view), AdvManager_Radar.cpp (the radar), AdvManager_View.cpp
// (selection, view origin, scrolling and the route display), AdvManager_Status.cpp (status
// panel modes), AdvManager_Ambient.cpp (the looping sounds of map objects near the view
// centre) and AdvTurnScreen.cpp (what the turn sequence asks of the screen).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Manager.h"
#include "engine/gfx/PixelTarget.h"
#include "adventure/screen/WorldViewLayout.h"
#include "engine/media/Sample.h"

class Bitmap16;
struct Boat;
class TAdvMapWindow;
class AdvNetMsgHook;
class GameMap;
class Sprite;
struct Hero;
struct MapPlacement;
struct MapCell;
struct Player;

// The sprites of the map view, by the slots the drawing reads. Open fills them from the
// resource cache; tests may fill them with sprites of their own.
struct MapSprites {
  std::array<Sprite*, 10> terrain{};      // by terrain type 0-9
  std::array<Sprite*, 5> rivers{};        // by river type 1-4 (slot 0 stays empty)
  std::array<Sprite*, 4> roads{};         // by road type 1-3 (slot 0 stays empty)
  Sprite* edge = nullptr;                 // "edg.def": the border around the map
  Sprite* arrows = nullptr;               // "adag.def": route arrows
  std::array<Sprite*, 4> corners{};       // view corners: upper left, upper right, lower left, lower right
  Sprite* shroud = nullptr;               // "tshrc.def": the full shroud
  Sprite* shroudEdges = nullptr;          // "tshre.def": shroud edge pieces
  Sprite* radar = nullptr;                // "radar.def": the radar's view frame
  Sprite* attack = nullptr;               // "avwattak.def": the attacked monster
  std::array<Sprite*, 16> heroes{};       // by hero class
  std::array<Sprite*, 3> boats{};         // by boat kind
  std::array<Sprite*, 3> wakes{};         // by boat kind
  std::array<Sprite*, 8> heroFlags{};     // by player colour
  std::array<std::array<Sprite*, 8>, 3> boatFlags{};  // by boat kind and player colour
};

// A figure found next to a cell for the map drawing: slot 3 x row + column.
struct FigureSlot {
  bool found = false;
  int dx = 0;        // column offset -1..1 of the figure's cell
  int dy = 0;        // row offset 0..1
  int32_t data = -1; // hero id or boat index
};
using FigureSlots = std::array<FigureSlot, 6>;

// One step of a hero's route: the direction taken, the cell entered (a packed MapPoint),
// whether the hero may end its move there, the movement spent from the start (across days)
// and the movement the hero still has on the day it arrives.
struct RouteStep {
  int direction;
  uint32_t position;
  bool stoppable;
  int cost;
  int movementLeft;
};

// The steps of a route that takes the given directions from a packed position, each
// stoppable, with no cost recorded.
std::vector<RouteStep> RouteStepsFrom(uint32_t start, const std::vector<int>& directions);

// The route display's and the walk's source of routes and step costs (the path finder).
class RouteProvider {
 public:
  virtual ~RouteProvider() = default;
  // Runs or resumes the search for the hero's destination as the screen's valid/complete
  // flags say, then the route to it, first step first, limited to `movementLimit` (59999
  // all). Empty when there is none.
  virtual std::vector<RouteStep> BuildRoute(Hero& hero, int movementLimit) = 0;
  // Movement points of a step from (x, y) in a direction.
  virtual int StepCost(const Hero& hero, int x, int y, int level, int direction) = 0;
  // The pointer's question: runs or resumes the search from the hero towards (x, y, level) as
  // the screen's flags say and gives the movement the cell costs from the hero's cell
  // (across days); false when the search does not reach the cell as a place to stop.
  virtual bool ReachCost(Hero& hero, int x, int y, int level, int& cost) {
    (void)hero, (void)x, (void)y, (void)level, (void)cost;
    return false;
  }
};

// The screens of higher layers that the adventure screen opens in its place (the town screen).
// Silent until app/ installs the game's own.
class AdvScreenOpener {
 public:
  virtual ~AdvScreenOpener() = default;
  // Runs the town's screen in place of the adventure screen and returns when it closes.
  virtual void OpenTownScreen(int townId) { (void)townId; }
  // Runs the hero screen of a hero over the adventure screen; true when the player dismissed
  // the hero.
  virtual bool OpenHeroScreen(int heroId, bool forbidDismissal, bool skipMapRedraw, bool popup) {
    (void)heroId, (void)forbidDismissal, (void)skipMapRedraw, (void)popup;
    return false;
  }
  // Runs the spell book of a hero over the adventure screen in a mode of the book (1 casting
  // on the map, 2 only read), every spell at expert level when `expert`; answers the chosen
  // spell id, or 30721 when the book closed without a choice.
  virtual int OpenSpellBook(Hero& hero, int mode, bool expert) {
    (void)hero, (void)mode, (void)expert;
    return 30721;
  }
  // Runs the local player's kingdom overview over the adventure screen and returns when it
  // closes: the town whose screen the player asked for there (a town portrait), or -1.
  virtual int OpenKingdomOverview() { return -1; }
};

// The movement limit of a route that is not cut at today's movement.
constexpr int WHOLE_ROUTE = 59999;

class AdvManager : public Manager {
 public:
  static constexpr int VIEW_COLUMNS = 19;     // view columns 0-18
  static constexpr int VIEW_ROWS = 17;        // view rows 0-16
  static constexpr int VIEW_LEFT = 8;         // the map view on the screen
  static constexpr int VIEW_TOP = 8;
  static constexpr int VIEW_WIDTH = 592;
  static constexpr int VIEW_HEIGHT = 544;
  static constexpr int CENTRE_COLUMN = 9;     // the view centre: origin + (9, 8)
  static constexpr int CENTRE_ROW = 8;
  static constexpr int RADAR_LEFT = 630;
  static constexpr int RADAR_TOP = 26;
  static constexpr int RADAR_SIZE = 144;

  AdvManager();
  ~AdvManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
  // The adventure screen stands still under a screen run in its place: it keeps its state and
  // its window, and only stops taking events. Resuming draws it again.
  bool SuspendInPlace() override;
  void ResumeInPlace() override;
  bool IsGameScreen() const override { return true; }

  // Sprites: loads every map-view sprite from the resource cache, or gives them back.
  void LoadMapSprites();
  void ReleaseMapSprites();
  MapSprites sprites;
  std::vector<Sprite*> templateSprites;   // by object template of the map
  std::array<uint16_t, 9> ownerColours{}; // "game.pal" entries 63-71: no owner, players 0-7

  // --- Map view (AdvManager_Draw.cpp) ---
  // Draws the view with its origin at (x, y, level) into the screen bitmap; 0 when it decided
  // not to draw.
  int DrawMapViewAt(int x, int y, int level, bool force, bool updatePanel);
  int DrawMapView(bool force);
  // Draws again only the view cells whose map cell `which` picks (with whatever of other cells
  // reaches into them), each row's run of such cells cut to its own rectangle, and shows what
  // changed. The palette cycling uses it for the cells of water, lava and rivers. False, with
  // nothing drawn, when the view cannot be drawn in part now (another window covers it, the
  // selected hero is lifted for a walk, the map is hidden or not drawn at all).
  bool RedrawMapViewCells(const std::function<bool(const MapCell&)>& which);
  // The cell at a point, or the map's first cell when the point is off the map.
  MapCell* GetMapCell(int x, int y, int level);
  int GetShroudEdgeCode(int x, int y, int level) const;
  bool FindNearbyFigures(int x, int y, int level, int objectClass, FigureSlots& slots) const;
  void DrawMapViewCorners();
  // The lifted selected hero whole at the view centre (over the passes, half see-through),
  // cut to the map; then the walk frame advances while walking.
  void DrawWalkingHero();
  // One 32 x 32 piece (column 0-2, row 0-1) of the lifted selected hero, or only its shadow
  // pixels, so that the map drawing can interleave the hero with the objects of its cells.
  void DrawSelectedHero(int column, int row);
  void DrawSelectedHeroShadow(int column, int row);
  // Copies the map view to the display, advances the animation tick and pumps messages.
  void UpdateMapViewOnScreen();
  // The 180 ms animation tick.
  void AnimationTick();
  // The tick's counter alone: one frame on when the tick is due (and the hold is clear), the
  // next tick at least 180 ms on.
  void AdvanceAnimationCounter();

  // --- Radar (AdvManager_Radar.cpp) ---
  void DrawRadarAt(int originX, int originY, int level, bool updateScreen, bool showMines, bool showHeroes,
                   bool showTowns);
  void DrawRadar(bool updateScreen, bool showMines = false, bool showHeroes = false, bool showTowns = false);
  // The world view's state that chooses the radar frame: open, and its pixels per cell.
  bool worldViewOpen = false;
  int worldViewZoom = 0;

  // --- Selection, view and route (AdvManager_View.cpp) ---
  bool SelectHero(int heroId, bool keepRoute, bool local, bool update);
  void SelectTown(int townId, bool local, bool update);
  void EnsureSelection(bool keepRoute, bool local, bool update);
  void ClearHeroSelection(bool local);
  void ClearTownSelection(bool local);
  void PutSelectedHeroOnMap(bool local, bool redraw);
  void CentreOn(int x, int y, int level);
  void InitView();
  // One scroll step in a direction 0-7; false when the origin did not change.
  bool ScrollView(int direction, bool showArrow);
  void DrawScreen(bool updateDisplay);
  // Marks the route of the selected hero, paying each step from the hero's movement left
  // (stepCost: from a packed position, in a direction, with the movement still left);
  // answers whether a step can be made this turn.
  bool MarkRoute(const Hero& hero, const std::vector<RouteStep>& route,
                 const std::function<int(uint32_t position, int direction, int movementLeft)>& stepCost);
  void ShowRoute(bool redraw, bool setMoveButton);
  void ClearRouteDisplay(bool redraw, bool clearDestination, bool dimMoveButton);
  uint16_t GetRouteMark(int x, int y, int level) const;
  void UpdateNextHeroButton();
  // The hero after the player's selected one (wrapping) that can still move and is not
  // asleep; -1 when none.
  static int NextMovableHero(const Player& p);
  void PlayTerrainMusic(int terrain);
  void InvalidateRouteSearch() { routeSearchValid = false; }
  // Raised while a battle runs in place of the screen on a machine with memory to spare (1 or
  // 2): Close then keeps the map's hero, boat and flag sprites loaded.
  int32_t spriteKeepLevel = 0;
  RouteProvider* routeProvider = nullptr;

  // The view: origin (top-left cell), level, and the walk's sub-cell pixel offsets.
  int viewX = 0;
  int viewY = 0;
  int viewLevel = 0;
  int viewShiftX = 0;
  int viewShiftY = 0;
  int mouseColumn = -1;  // the pointer's cell in the view; -1 evaluates the next move afresh
  int mouseRow = -1;

  // Animation.
  int32_t animationFrame = 0;
  bool animationHold = false;

  // Route display.
  std::vector<uint16_t> routeMarks;  // per cell of every level; 0 none, 1 destination, 2 + shape, + 25 later turns
  bool routeShown = false;
  bool routeSearchValid = false;     // the last route search from the selected hero still holds
  bool routeSearchComplete = false;  // ... and it reached every cell it can (no search is needed)
  bool moveButtonEnabled = false;    // the move button's state (dimmed while false)
  bool nextHeroButtonEnabled = false;
  int shownLevel = 0;                // the level the level button shows
  uint32_t scrollClock = 0;          // edge scrolling: time of the last step

  // The lifted selected hero and the walk's drawing state.
  bool selectedHeroLifted = false;
  int walkClass = 34;     // 34 hero, 8 boat
  int walkFacing = 2;
  int walkGroup = 2;
  int walkFrame = 0;
  bool walking = false;

  // The attacked monster of a monster encounter.
  int32_t attackedObject = -1;
  int32_t attackedCreature = 0;
  int32_t attackedSide = 0;

  int32_t terrainMusicIndex = -1;
  // When the turn-start music of a network turn began (0: none); the terrain music follows
  // 6 s later.
  uint32_t jingleTime = 0;
  static constexpr uint32_t JINGLE_MS = 6000;
  bool computerCoverDrawn = false;

  // --- The window (TAdvMapWindow.h): built by Open, deleted by Close ---
  TAdvMapWindow* window = nullptr;

  // --- Network play (AdvManager_Network.cpp) ---
  // The screen's listener on the session: created by Open in a network game (the head of the
  // session's listeners), deleted by Close; polled once per event.
  std::unique_ptr<AdvNetMsgHook> netListener;
  void OpenNetListener();
  void CloseNetListener();
  // Takes the held network message back (or the next one), once per event.
  void PollNetListener();
  // A whole game arrived: loaded in place of the running one (the month's and week's events
  // kept), kept as the base copy when asked, and this machine's turn taken up.
  void TakeReceivedGame(bool saveBaseCopy);
  // This machine's turn begins after a received game: the others are told, the timer starts
  // and the player is called.
  void TakeTurnFromNetwork();
  // A local human's network turn begins with the turn-start music, except on the first day of
  // a week after the first (the new week has its own); the time is recorded for the terrain
  // music to follow.
  void PlayTurnStartMusic();
  // The terrain music (and the ambient sounds round the view centre) once the turn-start music
  // has had its time; run on every event.
  void ResumeMusicAfterJingle();
  // The local human's network turn has used its time: the player is told (general text 202, a
  // box that closes itself after 15 s), the timer is reset and the turn ends. False when the
  // turn still has time.
  bool EndTurnWhenTimeIsUp();
  // Redraws the window's controls (lists, buttons, status line) over the screen frame.
  void RedrawWindowControls();

  // --- Keys, control presses and command buttons (AdvManager_Commands.cpp) ---
  // A key down; 0 when the chat line has the focus (the key is left for it), else 1. Sets
  // exit when the game is to be left.
  int OnKey(InputEvent& event, bool& exit);
  // A control pressed (sub-code 12), or right-clicked and not answered by the window's help.
  int OnControlPressed(InputEvent& event);
  // A command button released (sub-code 13).
  int OnCommandButton(InputEvent& event, bool& exit);
  void OnRadarPressed(InputEvent& event);
  // The end-turn button: asks first when a hero can still move and "Move Reminder" is on.
  void EndTurnByPlayer();
  void NextHero();
  void ToggleSleep();
  void SwitchLevel();
  // Shows the game's message box (style, time-out in ms or -1, up to three components as
  // kind and value, kind -1 for none); false when it was answered No or Cancel.
  static bool ShowMessageBoxWith(const std::string& text, int style, int timeoutMs,
                                 const std::array<std::pair<int, int>, 3>& components);
  // Asks a yes-or-no question through the game's message box; true on yes.
  std::function<bool(const char* text)> askYesNo;
  // The adventure options dialog, then the action it chose; the window manager's result is
  // the dialog's (111: the campaign's scenario information asked for a restart).
  void OpenAdventureOptions();
  // The system options dialog, then the command it chose: load, quit, main menu and an agreed
  // restart leave the game (true, with the menu loop's next choice set); save saves and plays
  // on. The walk samples are loaded again when "Walk Speed" changed.
  bool OpenSystemOptions();
  // Runs the system options dialog and answers its result (RunSystemOptionsDialog; tests put
  // their own answer here).
  std::function<int()> runSystemOptions;
  // One step of the selected hero by a cursor key, then the visit it brings.
  void StepSelectedHero(int direction);
  // While the left button stays down after a press on the radar, the view follows the
  // pointer (kept inside the radar); the release ends it.
  void DragRadar();
  // The same drag loop with the point handed to `moveTo` (the world view's radar).
  void DragRadarWith(const std::function<void(int x, int y)>& moveTo);
  void MoveViewToRadarPoint(int x, int y);

  // --- Right-click popups (AdvManager_Commands.cpp, the windows in QuickViews.h) ---
  // Each is shown centred on (x, y), kept on the screen, until the button is released.
  void ShowHeroQuickView(int heroId, int x, int y, bool shadow);
  void ShowTownQuickView(int townId, int x, int y, bool shadow);
  void ShowGarrisonQuickView(int garrison, int x, int y);
  void ShowMonsterQuickView(const MapCell& cell, int column, int row);
  // The highest Visions level among the viewing player's heroes whose Visions reach the
  // packed point; -1 when none.
  static int BestVisionsLevel(uint32_t point);
  // What the local player may see of a hero (1-2) or of a town or garrison (0-3) of `owner`
  // at the packed point.
  static int HeroPopupDetail(int owner, uint32_t point);
  static int TownPopupDetail(int owner, uint32_t point);
  // How a monster of disposition `disposition` meets a hero of Diplomacy `diplomacy`, kin
  // share `share` and threat level `threat`: 1 it fights, 2 it joins, 3 it joins for gold,
  // else `fallback` (0 or 1, the monster's own flag).
  static int MonsterReactionCode(int disposition, int diplomacy, int share, int threat, int fallback);

  // The scenario information: outside a campaign the read-only scenario information dialog;
  // answers the window's result (111: a campaign's asks for a restart).
  int ShowScenarioInfo();
  // The screens and actions of other parts of the game, not built yet: each does nothing.
  // The kingdom overview through screenOpener; a town portrait pressed there opens that
  // town's screen, else the map comes back.
  void OpenKingdomOverview();
  // The quest log of the local player.
  void OpenQuestLog();
  // --- Adventure spells (AdvManager_Spells.cpp) ---
  // The current player's selected hero opens the spell book through screenOpener and casts the
  // spell chosen there, unless the ground under it forbids spells.
  void OpenSpellBook();
  // The cast of adventure spell 0-9 by the current player's selected hero; app/ installs the
  // actions' own.
  std::function<void(int spell)> castAdventureSpell = [](int) {};
  // A box with OK telling why nothing is cast; the game's message box unless a test records it.
  std::function<void(const char* text)> tellSpellRefused;
  // The hero screen of the local player's selected hero, through screenOpener; afterwards the
  // hero is selected again, or after a dismissal the next hero or town.
  void OpenHeroScreen();
  // The town screen of a town (-1: the local player's selected town), through screenOpener.
  void OpenTownScreen(int townId = -1);
  AdvScreenOpener* screenOpener = nullptr;
  // The save command: the save window, then the save; true when the game was saved.
  bool RunSaveGameDialog();

  // --- World view, puzzle map and dig (AdvManager_WorldView.cpp, AdvManager_Puzzle.cpp) ---
  // The world view window: spell 0 (level 0) the plain view, 3 and 5 the view spells at the
  // caster's school level 0-3.
  void ShowWorldView(int spell = 0, int schoolLevel = 0);
  // Draws the world view's reduced map with its top-left cell at (x, y, level) into the screen.
  void DrawWorldViewAt(int x, int y, int level, int columns, int rows);
  WorldViewState worldView;
  // The puzzle map of the local player, over the map around the grail as far as uncovered.
  void ShowPuzzleMap();
  // The current player's selected hero digs at (x, y, level), or at its own cell for -1.
  int Dig(int x = -1, int y = -1, int level = -1);

  // --- The pointer over the map (AdvManager_Pointer.cpp) ---
  // What a press on the cell under the mouse does, besides the walk commands above; the
  // pointer sets it, a press carries it out.
  enum MapCommand : int {
    NO_COMMAND = -1,
    OPEN_HERO_SCREEN = 2,   // the local player's selected hero
    OPEN_TOWN_SCREEN = 3,   // the local player's selected town
    SELECT_HERO_HERE = 4,   // the hero on the cell under the mouse
    SELECT_TOWN_HERE = 5,   // the town on the cell under the mouse
    OPEN_VISITED_TOWN = 6,  // the town the selected hero stands in
    VISIT_SHIPYARD = 8,     // the shipyard on the cell under the mouse
  };
  // The pointer moved to (x, y) on the screen: over the map view the cursor frame tells what a
  // press would do (and the pending command is set to it) and the bottom line describes the
  // cell; elsewhere the bottom line shows the control's status text.
  void OnMouseMove(int x, int y);
  // On a local human's turn, evaluates the pointer again where it is (after a walk, a
  // selection or a screen over this one).
  void RefreshMouseOver();
  // The base cursor frame of a reachable cell of the running game for a hero on land or in a
  // boat: move, attack (next to a wandering monster), visit an entrance, or their boat forms.
  static int CursorForCell(int x, int y, int level, bool inBoat);
  // The days beyond today that a cell costing `cost` takes, at most 3.
  static int TurnsToReach(int cost, int movementLeft, int fullMovement);
  // Writes the text into the bottom line (control 200).
  void SetRolloverText(const std::string& text);
  // The right-click information on the cell at view (column, row) on a level: a popup of
  // the cell's description near the cell, until the right button is released.
  void ShowCellInfo(int column, int row, int level);
  // Its text, and where a popup of that size stands for the cell (AdvManager_CellInfo.cpp).
  std::string CellInfoText(int column, int row, int level);
  static void PlaceCellInfo(int column, int row, int width, int height, int& x, int& y);
  int pendingCommand = NO_COMMAND;
  uint32_t cellUnderMouse = 0;   // packed MapPoint of the cell last found under the pointer

  // --- The hero walk (AdvManager_Walk.cpp) ---
  // What a press on the map or the move button asks of the walk: walk to the cell just made
  // the destination, or along the route to the destination.
  enum WalkCommand : int { WALK_TO_PRESSED_CELL = 1, WALK_ALONG_ROUTE = 7 };
  // Walks the current player's selected hero along its route, step by step through the map
  // actions, until the destination, a visit, a guard, the end of its movement or the player's
  // key or press (after a step on which the hero could stop); then the visit that is due.
  void WalkSelectedHero(int command);
  // A left press on the map view: on a reachable cell the first press shows the route, a
  // second press on the same cell walks (a press walks at once when "Show Route" is off).
  // A right press shows the quick view of a garrison, hero, monster or town seen there (the
  // lifted hero counts at the view centre), else the cell information; a left press without a
  // selected hero on that level selects or opens a hero or town of the player's.
  void OnMapViewPressed(const InputEvent& event);
  void OnMapPressedWithoutHero(int x, int y, int level);
  void ShowMapPopup(int x, int y, int level, int column, int row, bool seen);
  // Carries out the pending command 2-6 or 8 on the cell under the mouse (the walk's are
  // WalkSelectedHero's) once: the command and the mouse cell are cleared. Answers the cell
  // whose visit is due (the shipyard), or null.
  MapCell* RunPendingCommand();
  // One step's movement on the screen: the placement moves by (dx, dy), the view follows it,
  // and when the step is visible the map slides under the hero at the walk speed.
  void StartStepAnimation(MapPlacement& placement, int direction, int dx, int dy);
  // The walk is over for now: the walk frame 0, the walk samples silenced and (when asked) the
  // standing sprite group of the selected hero's facing.
  void ResetWalkAnimation(bool resetGroup);
  void SetWalkDirection(int direction);
  // A step onto a cell of the shown route takes that cell's arrow away.
  void ClearRouteMark(int x, int y, int level);
  // Whether a step of the hero is shown: the hero's or the target's cell or a neighbour is
  // explored by the players this screen shows (a computer's steps only without "Blackout
  // Computer"), and the network listener is not holding messages.
  bool IsStepVisible(const Hero& hero, int direction) const;
  // A wandering monster's entrance in the 3 x 3 cells around a packed point (columns outer,
  // rows inner), other than `excluded`: true with its position in `out` (level kept).
  static bool FindGuardingMonster(uint32_t point, uint32_t& out, uint32_t excluded);
  // The walk sample (0-9 by terrain under the hero, 10 flying); it starts at once when the walk
  // frame is 0, else at the walk frame's next wrap.
  static int WalkSampleFor(const Hero& hero);
  void ChooseWalkSample(int sample);
  void StartWalkSample(int sample);
  void LoadWalkSamples();
  void ReleaseWalkSamples();
  // The map slides under the walking hero by these pixels per frame, 50 ms a frame; speed 4
  // shows only the step's end and speed 5 nothing.
  static const std::vector<int>& StepFramePixels(int speed);
  static constexpr int WALK_SAMPLES = 11;
  static constexpr int FLYING_WALK_SAMPLE = 10;
  static constexpr int STEP_FRAME_MS = 50;
  std::array<Sample*, WALK_SAMPLES> walkSamples{};
  int walkSample = -1;         // the walk sample playing, -1 none
  int pendingWalkSample = -1;  // started at the next wrap of the walk frame, -1 none
  SoundHandle walkSoundHandle;
  int walkDirection = 2;       // of the current or last step
  bool heroDrawnByWalk = false;  // the step is shown with the hero apart from the map
  bool stepVisible = true;     // the lifted hero is drawn (the current step is shown)
  bool eventStop = false;      // the last step ended on an event that fired

  // --- Ambient loops of map objects near the view centre (AdvManager_Ambient.cpp) ---
  static constexpr int AMBIENT_CHANNELS = 4;
  static constexpr int AMBIENT_SOUNDS = 70;
  struct AmbientChannel {
    int32_t sound = -1;      // ambient sound index 0-69, -1 none
    int32_t distance = 127;  // rings from the centre to the nearest source; 127 idle
    bool volumeDue = false;  // its volume must be set again (derived)
    SoundHandle handle;      // where its loop plays
  };
  // Follows the sources within 3 rings of a cell (x < 0: none; restart stops every loop first).
  void UpdateAmbientSounds(int x, int y, int level, bool restart);
  void UpdateAmbientSoundsAtViewCentre(bool restart);
  void ConsiderAmbientCell(int x, int y, int level, int distance, int pass);
  // Releases cached loops that no channel plays beyond a limit that grows with extraSlots.
  void TrimAmbientSounds(int extraSlots);
  // Stops every loop and empties the cache.
  void ReleaseAmbientSounds();
  std::array<AmbientChannel, AMBIENT_CHANNELS> ambientChannels{};
  std::array<Sample*, AMBIENT_SOUNDS> ambientCache{};

  // --- Turn flow and edge scrolling (AdvManager.cpp) ---
  // One scroll step toward the screen edge the pointer rests at (x, y; -1 outside the screen),
  // at most one per 70 ms.
  void EdgeScroll(int x, int y);
  // Whether (x, y) lies in the band along the screen's edges where the view scrolls.
  static bool AtScrollEdge(int x, int y);
  // The end of an idle pass: the pump's rest ends in time for the screen's timed work (the
  // map's next frame, the status panel's, the end of a status message and of a jingle), and
  // may last the long time unless the view scrolls at an edge or a network session runs,
  // whose messages do not end a rest.
  void RestUntilTimedWork();
  // Ends the current player's turn through the game's turn sequence.
  void EndTurn();
  // Whether the current player's turn is one this machine plays by itself: a computer
  // player's (in a network game only when no human player follows this machine's), or the
  // solo player's.
  bool ComputerPlaysHere() const;
  // The screen's own game-over flag or the game rules' one (a condition met here or news of
  // the game's end from another machine).
  bool GameIsOver() const;
  // The services of other subsystems the manager drives; they do nothing until installed.
  std::function<void(int player)> playComputerTurn = [](int) {};  // a computer player's whole turn
  std::function<void()> endTurn;                                  // the game's end of turn (Game::EndTurn)
  bool gameOver = false;         // the game has ended: every event becomes an exit request
  bool applicationActive = true; // the main window has the focus
  int pointerX = -1;             // the pointer's last position, -1 outside the screen
  int pointerY = -1;
  int cursorFrame = 0;           // frame of the adventure cursor set now shown

  // --- Status panel modes (AdvManager_Status.cpp) ---
  enum StatusPanel : int {
    STATUS_DEFAULT = 0,
    STATUS_NEW_DAY = 1,
    STATUS_GAME = 2,
    STATUS_HERO = 3,
    STATUS_TOWN = 4,
    STATUS_TURN_WAIT = 5,
    STATUS_RESOURCE_MESSAGE = 6,
    STATUS_TEXT_MESSAGE = 7,
    STATUS_LOCKED = 8,
  };
  // Sets the wanted panel; a negative duration takes the mode's own.
  void SetStatusPanelMode(int mode, int durationMs);
  // Brings the shown panel in step with the mode; true when a panel was rebuilt.
  bool UpdateStatusPanel(bool force, bool redraw, bool updateDisplay);
  void ShowResourceMessage(const std::string& text, int resource, int amount);
  void ShowStatusText(const std::string& text);
  int statusPanelKind = 0;       // the panel shown
  int statusMode = 0;            // the panel wanted
  uint32_t statusModeEnd = 0;    // clock time at which a timed mode lapses
  bool handOverMessageShown = false;  // the hot-seat hand-over message is up
  std::string statusText;        // of the resource and text message panels
  int statusResource = 0;
  int statusAmount = 0;

 private:
  // Map view passes, each for one cell at view (column, row).
  struct Piece;
  // The part of the view drawn into: x from the screen's left edge, y from the view's top.
  struct ViewClip {
    int left;
    int top;
    int right;
    int bottom;
  };
  static constexpr ViewClip WHOLE_VIEW{VIEW_LEFT, 0, VIEW_LEFT + VIEW_WIDTH, VIEW_HEIGHT};
  ViewClip viewClip_ = WHOLE_VIEW;
  bool drawingView_ = false;  // a whole view is being drawn
  // While the world view composes one cell, the map view's cell passes draw that cell whole
  // into this target at its corner instead of into the screen (AdvManager_WorldView.cpp).
  PixelTarget cellTarget_{};
  using CellPass = void (AdvManager::*)(int, int, int, int, int);
  void ReduceWorldViewCell(CellPass pass, int x, int y, int level, int screenX, int screenY);
  void DrawWorldViewSymbol(int x, int y, int level, int screenX, int screenY);
  // The origin and sliding offsets of the last whole view drawn: what the screen shows.
  int drawnX_ = 0, drawnY_ = 0, drawnLevel_ = -1, drawnShiftX_ = 0, drawnShiftY_ = 0;
  // Every pass over the view cells of columns and rows first-last, at origin (x, y, level).
  void DrawViewPasses(int x, int y, int level, int firstColumn, int lastColumn, int firstRow, int lastRow);
  PixelTarget Target() const;
  bool ClipPiece(int column, int row, int yOffset, Piece& piece) const;
  int AnimatedFrame(const Sprite* sprite, int phase) const;
  void DrawCellTerrain(int x, int y, int level, int column, int row);
  void DrawCellRiver(int x, int y, int level, int column, int row);
  void DrawCellRoad(int x, int y, int level, int column, int row);
  void DrawCellFlatObjects(int x, int y, int level, int column, int row);
  void DrawCellShadows(int x, int y, int level, int column, int row);
  void DrawCellRouteShadow(int x, int y, int level, int column, int row);
  void DrawCellObjects(int x, int y, int level, int column, int row);
  void DrawCellRoute(int x, int y, int level, int column, int row);
  void DrawCellShroud(int x, int y, int level, int column, int row);
  void DrawObjectPiece(const MapCell& cell, size_t entry, int level, const Piece& piece, bool shadow);
  void DrawFigurePieces(const FigureSlots& heroes, const FigureSlots& boats, int first, int last,
                        const Piece& piece, bool shadow);
  void DrawHeroPiece(int slot, const FigureSlot& found, const Piece& piece, bool shadow);
  void DrawBoatPiece(int slot, const FigureSlot& found, const Piece& piece, bool shadow);
  void DrawSelectedHeroPiece(int column, int row, bool shadow);
  // The lifted hero's 96 x 64 sprite rectangle cut to the map and the view, in screen pixels.
  bool LiftedHeroClip(int& srcX, int& srcY, int& x, int& y, int& width, int& height) const;
  void DrawLiftedHeroOnCell(int column, int row, int pieceRow, const Piece& piece, bool shadow);
  // Whether the view draws the lifted hero apart, at its centre: only a hero taken off its
  // cells. Another machine's turn marks its hero lifted but leaves it standing on the map,
  // which draws it where it stands (at the centre it would cover this player's own hero).
  bool LiftedHeroDrawnApart() const;
  void DrawBoatFigure(const Boat& boat, int facing, bool withFlag, int srcX, int srcY, const Piece& piece,
                      bool shadow, int liftedFrame);
  uint16_t OwnerColour(int owner) const;
  bool IsExplored(int x, int y, int level) const;

  Player* SelectionPlayer(bool local) const;
  Hero* SelectedHero() const;
  void RedrawViewAndRadar();

  // Hooks to the rest of the screen: the network listener's hold, the chat history and the
  // status panel redrawn after the map view.
  bool NetworkListenerHolds() const;
  void RedrawChatHistory();
  // The panel of a kind built and handed to the window, or only animated (the new-day panel).
  void BuildStatusPanel(int kind);
  void AnimateStatusPanel();
  void RedrawStatusPanel(bool updateDisplay);
  void SetMoveButtonEnabled(bool enabled);
  void SetControlDimmed(int id, bool dimmed);
  void ShowLevel(int level);
  void RedrawSelectionControls();
  void SetCursorFrame(int frame);
  // Around the options dialogs: answers whether the selected hero was lifted (it is put back
  // on its cell), and lifts it again after.
  bool PrepareForOptionsDialog();
  void LiftHeroAgain(bool lifted);
  // The pointer's steps (AdvManager_Pointer.cpp).
  void ShowPointer(int frame, int command);
  void WriteRollover(int x, int y, int level);
  void PointAtCellOnLocalTurn(int x, int y, int level);
  void PointAtCellOnOtherTurn(int x, int y, int level);
  // Takes one extra reference to each dialog and quick-view resource, once for the run.
  static void PreloadResources();
  uint16_t RadarColour(int x, int y, int level, int heroX, int heroY, bool showMines, bool showHeroes,
                       bool showTowns);
  void DrawComputerTurnCover();

  bool ownSprites_ = false;  // the sprites came from the resource cache
};

extern AdvManager* advManager;

// True when the cell or one of its 8 neighbours inside the map is explored by a player of
// `mask` (visibility bits 0-7).
bool IsCellOrNeighbourVisible(int x, int y, int level, uint8_t mask);

// The ambient loop (0-69) a cell of the running game sounds, or -1 for none.
int AmbientSoundForCell(int x, int y, int level);
