// TSingleSelectionWindow: the full-screen (800x600) window in which the player picks a scenario
// map for a new game, picks a saved game to load, or names the file under which the running
// game is saved. The left side shows the list (ScenarioList) or the player options
// (PlayerSetup), never both; the right side the selected entry's details, the difficulty
// buttons, the main button (begin, load or save) and Back.
//
// The caller builds it on the stack, runs it once and destroys it; only one exists at a time,
// and `selectionWindow` points to it meanwhile. In save mode the window keeps the running
// game's header blocks aside (the list reads saved-game headers into the game object) and puts
// them back when it is destroyed, before the caller saves. In new-game and load mode a
// successful start or load closes it with the main button's (or the double-clicked row's) id
// as the window manager's result; Back and Esc close it with 30721. Main thread only.
//
// In a network game the window is the set-up room (SetupRoom.h): the window hands the room every
// message and runs its header pump on every event; the room shows its effects through the
// window (TSingleSelectionWindow_Network.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Bitmap16.h"
#include "engine/ui/TStandardDialog.h"
#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioList.h"
#include "net/NetMsg.h"

class SetupRoom;
class SetupRoomView;
class TEditBox;
class TSlider;
class Sprite;
class Bitmap8;
class Bitmap16;

// The control ids of the selection window.
enum : int32_t {
  SEL_DECORATION = 100,          // the backgrounds, some labels
  SEL_LIST_PANEL = 101,          // "SCSelBck.pcx"
  SEL_OPTIONS_PANEL = 102,       // "AdvOptBk.pcx"
  SEL_DIFFICULTY_FIRST = 105,    // 105..109: difficulty 0..4
  SEL_ALLY_FLAG_FIRST = 110,     // 110..117
  SEL_ENEMY_FLAG_FIRST = 118,    // 118..125
  SEL_SHOW_LIST = 126,           // hot key S
  SEL_SHOW_OPTIONS = 127,        // hot key A
  SEL_CHAT_TOGGLE = 128,         // network game only
  SEL_DIFFICULTY_LABEL = 129,
  SEL_RATING_LABEL = 130,
  SEL_MAP_DIFFICULTY_LABEL = 131,
  SEL_SIZE_FILTER_FIRST = 134,   // 134..138: sizes 36, 72, 108, 144, all
  SEL_ROW_FIRST = 139,           // 139..: the list rows
  SEL_SAVE_NAME = 157,           // the save-name field (save mode)
  SEL_MAIN_BUTTON = 183,         // begin, load or save
  SEL_BACK = 185,                // hot key Esc
  SEL_SIZE_ICON = 186,           // "scnrmpsz.def"
  SEL_SORT_FIRST = 187,          // 187..191: players, size, name, victory, loss
  SEL_INFO_HEADING = 104,        // the second heading of the right panel
  SEL_LIST_SLIDER = 276,
  SEL_TITLE = 299,
  SEL_ENEMIES_LABEL = 324,
  SEL_TEAMS_AREA = 325,          // right-click help on the allies and enemies
  SEL_NAME_STRIP = 326,          // "gsstrip.pcx" (save mode)
  SEL_HERO_HELP_FIRST = 300,     // 300..307 heroes, 308..315 towns, 316..323 bonuses of the rows
  SEL_TOWN_HELP_FIRST = 308,
  SEL_BONUS_HELP_FIRST = 316,
  SEL_CAPABILITY_FIRST = 195,    // 195..202: human or computer, per colour
  SEL_TURN_SLIDER = 277,
  SEL_OPTION_LABEL_FIRST = 278,  // 278..282: the options panel's column labels
  SEL_NAME_FIRST = 283,          // 283..290: the name of each colour's player
};
// The option buttons of each colour (flags 259.., handicaps 203.., arrows 211..258) are
// PlayerSetup's ids.

constexpr int SELECTION_SIZE_FILTERS[5] = {36, 72, 108, 144, 0};
constexpr int SELECTION_DOUBLE_CLICK_MS = 400;
constexpr int SELECTION_HELP_FIRST_ID = 100;  // controls 100..282 take "Help.txt" section 2
constexpr int SELECTION_HELP_END_ID = 283;

// General texts of the window.
constexpr int TEXT_SELECTION_DIFFICULTY = 493;
constexpr int TEXT_SELECTION_RATING = 219;
constexpr int TEXT_SELECTION_MAP_DIFFICULTY = 495;
constexpr int TEXT_SELECTION_HEADINGS = 496;   // 496..499
constexpr int TEXT_SELECTION_ALLIES = 391;
constexpr int TEXT_SELECTION_ENEMIES = 392;
constexpr int TEXT_SELECTION_SHOW_NEW = 501;
constexpr int TEXT_SELECTION_SHOW_LOAD = 656;
constexpr int TEXT_SELECTION_OPTIONS = 502;
constexpr int TEXT_SELECTION_READING = 503;
constexpr int TEXT_START_EMPTY_LIST = 530;
constexpr int TEXT_START_NO_COLOUR = 531;
constexpr int TEXT_START_TOO_FEW = 83;
constexpr int TEXT_LOAD_FAILED = 11;       // "%s" the file
constexpr int TEXT_SAVE_BAD_NAME = 11;     // "%s" the name
constexpr int TEXT_GAME_SAVED = 351;       // "%s" the name without its extension
// "Arraytxt.txt": the window titles by mode, and the difficulty names.
constexpr int ARRAY_SECTION_SELECTION_TITLES = 20;
constexpr int ARRAY_SECTION_DIFFICULTIES = 10;

// The results the new-game code takes from the window.
extern std::array<int32_t, 8> startHeroes;   // the hero chosen for each colour, -1 none
extern std::array<int32_t, 8> startBonuses;  // 0 artifact, 1 gold, 2 resource, 3 random
extern std::string lastMapPath;               // the map started last

class TSingleSelectionWindow : public TStandardDialog, public ScenarioListView, public PlayerSetupView {
 public:
  explicit TSingleSelectionWindow(SelectionMode mode);
  ~TSingleSelectionWindow() override;

  // Runs the window modally; the result is the window manager's result id.
  int Run();
  // True when no network game runs, else whether this machine hosts it.
  static bool IsHost();

  int HandleEvent(InputEvent& event) override;
  bool ShowHelpPopup(int id) override;
  // A released control: the window's commands. Sets *close when the window must close.
  void OnControlReleased(int id, bool* close);

  // The two left-hand panels.
  void ShowListPanel();
  void HideListPanel();
  void ToggleOptionsPanel();
  // The refresh routine: the details panel and the shown panel.
  void DrawList();

  // The options panel (TSingleSelectionWindow_Options.cpp).
  void ShowOptionsPanel();
  void HideOptionsPanel();
  // The right-click pop-up of a row's hero, town or bonus picture.
  bool ShowRowHelp(int id);
  // The mouse at a window point: a colour flag under it is highlighted where this machine may
  // change colours, and the one highlighted before loses its highlight.
  void HoverColourFlag(int x, int y);
  int lastHoveredFlag = -1;  // the id of the highlighted colour flag, -1 none

  // The main button in new-game and load mode: true when the game was started or loaded.
  bool StartGame();
  bool StartLoadedGame();
  bool StartNewGame();
  void ApplyPlayerTable(bool firstStart);

  // ScenarioListView.
  void SetSliderRange(int positions) override;
  void SetSliderPosition(int position) override;
  void SetSizeIcon(int frame) override;
  void SetMainButtonEnabled(bool enabled) override;
  void SetSaveNameText(const std::string& text) override;
  void ShowDifficulty(int difficulty) override;
  void RedrawTeamFlags() override;
  void RedrawList(bool whole) override;
  bool AskYesNo(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  // The network hooks of the list and the option rows (TSingleSelectionWindow_Network.cpp).
  bool IsNetworkGuest() const override;
  bool IsNetworkHost() const override;
  bool HeadersBeingSent() const override;
  void SendListSort(int column, int descending) override;
  void SendListFilter(int size) override;
  void SendListSelect(int selected, int scrollTop) override;
  void SendPlayerTable() override;
  void SendPlayerStartOption(int colour, int town) override;
  void SendPlayerSlot(int colour, int heroChoice) override;
  void SendPlayerSlotRequest(int colour, int step) override;
  void SendPlayerOption(int colour, int bonus) override;

  // The set-up room of a network game: built with the window, null otherwise.
  void OpenSetupRoom();
  // The room's part of an event: the header pump, then at most one message. True when the
  // window must end; `result` is its result id then.
  bool RunSetupRoom(int& result);
  // A guest's reception of the game at the start; false when it failed.
  bool ReceiveGame(const NetMsg& announcement);
  // The chat or the game information on the right side.
  void ShowChatPanel(bool chat, bool redraw);
  // Hands an option press to the other machines where the host mirrors it.
  void MirrorPress(int id);

  bool LoadMode() const { return loadMode; }
  bool SaveMode() const { return saveMode; }
  // A network or hot-seat game: the options panel exists in load mode too.
  bool Multiplayer() const;
  bool HotSeat() const;
  // New game, and load in a network or hot-seat game.
  bool OptionsPanelExists() const;

  bool loadMode = false;
  bool saveMode = false;
  bool listShown = false;
  bool optionsShown = false;
  bool listRequested = false;      // the list has been read
  bool noSavedGamesTold = false;   // the empty-folder message was shown
  int turnDurationIndex = 10;      // 0..10
  std::string productVersion;
  TEditBox* saveNameField = nullptr;
  TSlider* listSlider = nullptr;
  TSlider* turnSlider = nullptr;  // the options panel's turn duration
  std::unique_ptr<PlayerSetup> playerSetup;
  std::unique_ptr<ScenarioList> list;
  std::unique_ptr<SetupRoomView> roomView;
  std::unique_ptr<SetupRoom> room;

  // Selects the list's file `name` (with or without its extension) as a press on its row
  // would; false when the list has no such file or this machine may not choose.
  bool PickByName(const std::string& name);
 private:
  void BuildControls(SelectionMode mode);
  void LoadResources();
  void ReleaseResources();
  // Sends the command to the control and redraws it.
  void SetControlFlags(int id, uint16_t bits, bool set);
  void ShowControls(int firstId, int lastId, bool show);
  void EnableControl(int id, bool enable);
  void OnRowClicked(int row);
  void BuildOptionControls();
  void PlaceOptionRow(int colour, int row);
  void OnTurnDurationMoved(int position);
  void DrawOptionsPanel(Bitmap16& screen);
  void ScrollListTo(int position);
  bool AcceptSaveName();

  int closeResult = -1;          // the result id of a close the released control asks for
  bool closeRequested_ = false;  // a double click started the game
  ListArt listArt_;
  OptionArt optionArt_;
  Sprite* specialties_ = nullptr;          // "un44.def"
  Bitmap8* randomPicture_ = nullptr;       // "hpsrand.pcx"
  std::array<Bitmap8*, 8> flagPictures_{};  // "adopflg%c.pcx" by colour
  std::unique_ptr<Bitmap16> teamStripSave;  // the background under the allies and enemies flags
};

// The window while it exists, else null.
extern TSingleSelectionWindow* selectionWindow;

// The status and right-click texts of the controls 100-282 ("Help.txt" rows 17-199), which the
// selection window and the scenario information dialog share.
void ApplySelectionHelpTexts(TWindow& window);

// The load window of the main menu's load choice: SELECTION_CANCELLED, or the chosen saved
// game has been loaded and the game is ready to run.
int32_t RunLoadGameSelection();
// The window in new-game mode, for the set-up of a network game.
int32_t RunNewGameSelection();
// The adventure screen's save command: asks for a name in the save window and saves the game
// under it; true when the game was saved.
bool RunSaveGameSelection();
