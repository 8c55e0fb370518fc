// ScenarioList: the list of the scenario selection window: the scenario maps of MAPS for a new
// game, or the saved games of GAMES to load or to overwrite. It reads each file's header (and
// only the header) into a ScenarioListEntry, sorts the entries by one of five columns, filters
// them by map size, keeps the scroll position and the selection, copies the selected entry
// into the game, deletes saved games and checks a typed save name.
//
// The selection window owns one ScenarioList for its whole life and gives it a view: the list
// reports through the view what the window's controls must show (slider, size icon, main
// button, save-name field, difficulty buttons), asks its questions and sends the host's
// messages; every view call has a default that does nothing, so the list also runs without a
// window. Reading the headers never changes the running game: the files are read into a
// scratch game. Only applying a selection writes into the game; in save mode the running
// game's header blocks are kept in `savedGameCopy` and put back when nothing is selected and
// when the list is destroyed, before the caller saves.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/ScenarioListEntry.h"

class Game;
class PlayerSetup;

enum SelectionMode {
  SELECT_NEW_GAME = 0,
  SELECT_LOAD_GAME = 1,
  SELECT_SAVE_GAME = 2,
};

constexpr int LIST_ROWS = 18;             // rows of the list
constexpr int LIST_ROWS_SAVE = 16;        // rows in save mode (the name field takes the bottom)
constexpr int HEADER_VERSION_OK = 14;     // header version of a list entry that can be started
constexpr size_t LAST_NAME_SIZE = 260;    // lastMapName, lastSaveName
constexpr size_t SAVE_NAME_BUFFER = 100;  // a typed save name is cut to 99 characters
constexpr size_t SAVE_EXTENSION_SIZE = 8;
constexpr size_t SAVE_BASE_NAME_SIZE = 351;
constexpr uint64_t MIN_FREE_SAVE_SPACE = 1048576;  // bytes a save needs on the disk
constexpr int DOUBLE_CLICK_MS = 400;

// The sort columns.
constexpr int SORT_BY_NAME = 1;
constexpr int SORT_BY_SIZE = 2;
constexpr int SORT_BY_PLAYERS = 3;
constexpr int SORT_BY_VICTORY = 4;
constexpr int SORT_BY_LOSS = 5;

// General text lines the list shows.
constexpr int TEXT_STANDARD_ALSO = 5;
constexpr int TEXT_AUTOSAVE = 77;
constexpr int TEXT_UNREADABLE_NAME = 431;
constexpr int TEXT_OVERWRITE_SAVE = 494;       // "%s" the name
constexpr int TEXT_NO_SCENARIO_DESCRIPTION = 506;
constexpr int TEXT_NO_DESCRIPTION = 507;
constexpr int TEXT_NO_ENTRY = 508;
constexpr int TEXT_UNNAMED = 509;
constexpr int TEXT_SIZE_SMALL = 512;           // 513 medium, 514 large, 515 extra large
constexpr int TEXT_NO_SAVED_GAMES = 686;
constexpr int TEXT_DELETE_SAVE = 688;          // "%s" the file name
constexpr int TEXT_DISK_FULL = 709;

// The window's side of the list. Every call does nothing by default.
class ScenarioListView {
 public:
  virtual ~ScenarioListView() = default;
  // The list scroll bar: number of positions, and the thumb's position.
  virtual void SetSliderRange(int /*positions*/) {}
  virtual void SetSliderPosition(int /*position*/) {}
  // The map-size icon: frame 0-3 for sizes 36-144, 4 for any other.
  virtual void SetSizeIcon(int /*frame*/) {}
  virtual void SetMainButtonEnabled(bool /*enabled*/) {}
  virtual void SetSaveNameText(const std::string& /*text*/) {}
  virtual void ShowDifficulty(int /*difficulty*/) {}
  virtual void SetTurnDurationThumb(int /*index*/) {}
  // The handicap buttons show the records' handicaps again (load mode).
  virtual void ShowHandicaps() {}
  // The allies and enemies flags are drawn again.
  virtual void RedrawTeamFlags() {}
  // Redraws the window (whole) or only the list panel, and then the list.
  virtual void RedrawList(bool /*whole*/) {}
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& /*text*/) { return false; }
  virtual void ShowMessage(const std::string& /*text*/) {}
  // The network: this machine's part, and the host's messages to the other players.
  virtual bool IsNetworkGuest() const { return false; }
  virtual bool IsNetworkHost() const { return false; }
  virtual bool HeadersBeingSent() const { return false; }
  virtual void SendListSort(int /*column*/, int /*descending*/) {}
  virtual void SendListFilter(int /*size*/) {}
  virtual void SendListSelect(int /*selected*/, int /*scrollTop*/) {}
  virtual void SendPlayerTable() {}
};

// What one list row shows.
struct ListRowCells {
  std::string players;     // "playable/human-capable"
  int sizeText = 0;        // general text 512-515
  std::string name;        // new game: the scenario name; load and save: the file name
  int victoryFrame = 11;   // "scnrvict.def" frame: the type, 11 none
  int lossFrame = 3;       // "scnrloss.def" frame: the type, 3 none
};

class ScenarioList {
 public:
  // `multiplayer`: a network or hot-seat game (only maps for two or more humans are listed,
  // saved games may not be deleted outside save mode in a network game). In save mode the
  // running game's header blocks are copied into `savedGameCopy`.
  ScenarioList(Game& game, SelectionMode mode, bool multiplayer, bool network);
  ~ScenarioList();
  ScenarioList(const ScenarioList&) = delete;
  ScenarioList& operator=(const ScenarioList&) = delete;

  void SetView(ScenarioListView* view);
  // The player-option records that a new selection resets and gives default colours.
  void SetPlayerSetup(PlayerSetup* setup) { playerSetup = setup; }

  // Reads the folder, sorts by name and selects the last name used (or the first entry).
  void BuildList();
  // Reads one file's header into `entry`: 0 usable, 1 skip.
  int ReadEntry(const std::string& fileName, ScenarioListEntry& entry, Game& scratch) const;
  // Sorts by column 1-5 (another column keeps the order), filters, selects position 0.
  void SortList(int column, bool send, bool redraw);
  // A sort button, 0-4 from left to right (players, size, name, victory, loss): the current
  // column again turns the order round.
  void SortByButton(int button);
  // 0 (all) or a map size.
  void FilterBySize(int size);
  // A list position, or -1 to clear the selection.
  void SelectEntry(int position, bool redraw);
  void ApplySelectedEntry();
  // The selection into the game, then the people's default colours from it.
  void AssignDefaultColours();
  // Selects the first position whose file name is `name` (without regard to case), or whose
  // name without extension is `name`; false (nothing changed) when there is none.
  bool FindEntryByName(const std::string& name);
  // Asks and deletes the selected saved game; true when it was deleted.
  bool DeleteSelectedSave();
  // True when the game may be saved under the typed name; sets saveBaseName and lastSaveName.
  bool ConfirmSaveName(const std::string& typed);

  // Scrolling by the window's keys.
  void SelectPrevious();
  void SelectNext();
  void PageUp();
  void PageDown();
  // The list scroll bar moved.
  void ScrollTo(int position);

  // The entry shown at a list position, or null for a slot beyond the list.
  const ScenarioListEntry* EntryAt(int position) const;
  const ScenarioListEntry* SelectedEntry() const { return EntryAt(selected); }
  // The name the details panel shows for the selection (the game's own with none).
  std::string GetEntryDisplayName() const;
  // The row of a list position; false for a slot that holds no entry.
  bool RowCells(int position, ListRowCells& cells) const;
  // The turn-duration slider moved: the index goes into the game's set-up too.
  void SetTurnDuration(int index);

  bool LoadMode() const { return mode == SELECT_LOAD_GAME; }
  bool SaveMode() const { return mode == SELECT_SAVE_GAME; }
  bool NewGameMode() const { return mode == SELECT_NEW_GAME; }

  Game& game;
  const SelectionMode mode;
  const bool multiplayer;
  const bool network;
  std::vector<ScenarioListEntry> entries;  // one per usable file
  int fileCount = 0;                       // entries.size()
  std::vector<int32_t> order;              // list position -> entry index, -1 past the list
  int entryCount = 0;                      // list positions (entries that pass the filter)
  int visibleRows = 0;                     // min(listRowCount, fileCount)
  int scrollTop = 0;                       // list position of the first row
  int selected = -1;                       // selected list position, -1 none
  int sortColumn = SORT_BY_NAME;           // 1-5
  int sortDescending = 0;                  // 0 or 1
  int sizeFilter = 0;                      // 0 all, or 36, 72, 108, 144
  bool listLoaded = false;                 // the folder has been read
  bool noSavedGames = false;               // load mode found no file; the window tells once
  int turnDurationIndex = 10;              // 0-10, the setup's turn duration
  uint32_t lastClickTime = 0;              // clock time of the last row click (ms)

 private:
  void RebuildOrder();
  void UpdateMainButton();
  int EntryIndexAt(int position) const;

  ScenarioListView* view_;
  PlayerSetup* playerSetup = nullptr;
};

// The size icon frame of a map size (4 for all sizes or any other value).
int MapSizeIconFrame(int size);
// The general text of a size column: 512-515.
int MapSizeText(int size);
// A save name with its extension cut off: the name ends at the first "." after any leading
// dots (".x.gm1" gives ".x").
std::string CutSaveName(const std::string& name);
// Copies the header blocks of a game (header, setup, conditions, campaign progress, players,
// hero pool, last save name, defeated flags) and, around the running game, the current player.
void CopyGameHeaderBlocks(Game& target, const Game& source);
// The details panel's condition texts: the victory text (with the standard ending when that
// also wins) and the loss text.
std::string VictoryText(const VictoryCondition& victory);
std::string LossText(const LossCondition& loss);
// The file time (100-ns ticks since 1601) as the details panel shows it in local time:
// "month/day/year - hour:minute"; empty for 0.
std::string FormatFileTime(uint64_t fileTime);

// Drawing into the screen bitmap (ScenarioList_Draw.cpp). The window holds the fonts and the
// condition sprites for its whole life and passes them in.
class Bitmap16;
class Font;
class Sprite;
struct ListArt {
  Font* small = nullptr;    // "smalfont.fnt"
  Font* big = nullptr;      // "bigfont.fnt"
  Sprite* victory = nullptr;  // "scnrvict.def"
  Sprite* loss = nullptr;     // "scnrloss.def"
};
// The column header and the rows of the list panel.
void DrawListRows(const ScenarioList& list, Bitmap16& screen, const ListArt& art);
// The right-hand details of the selection (as applied to the game); without the description
// and the conditions while the network chat takes their place.
void DrawDetails(const ScenarioList& list, Bitmap16& screen, const ListArt& art, bool chatShown);
// The window's refresh of the list: the waiting text of a guest before the list came, or the
// details and, when the list panel is shown, its rows; then the whole screen is updated.
void DrawScenarioList(const ScenarioList& list, Bitmap16& screen, const ListArt& art, bool listShown,
                      bool networkGuest, bool chatShown);
// A line of "Arraytxt.txt" by its 0-based line number; "" when there is none.
std::string ArrayTextLine(int line);

extern int listRowCount;
extern std::string lastMapName;
extern std::string lastSaveName;
extern int selectedDifficulty;
extern Game* savedGameCopy;
extern std::string saveExtension;
extern std::string saveBaseName;
extern const std::array<int, 5> difficultyRatings;
