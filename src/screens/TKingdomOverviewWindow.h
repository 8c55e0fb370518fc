// The kingdom overview: the full-screen view of everything the local player owns. The hero page
// has a row per hero (portrait, primary skills, luck and morale, the army, experience, spell
// points, specialty, secondary skills and a strip of artifacts in one of three modes), the town
// page a row per town (portrait, hall and fort, income, the garrison and visiting armies, the
// weekly growth and the creatures waiting in each dwelling). Four rows show at a time under a
// slider; a column on the right shows the other holdings (dwellings, lighthouses, garrisons,
// abandoned mines, shipyards), a strip along the bottom counts the mines of each resource and
// the daily gold. Presses open the hero screen, the creature window, the recruitment and the
// descriptions; a town portrait closes the overview with a request for that town's screen.
//
// ShowKingdomOverview builds, runs and deletes the window. The state below outlives it: the
// page and each page's first row are kept from one opening to the next. The overview only
// looks: it changes no game record by itself (what the dialogs it opens change is theirs).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"

class Game;
class TResourceBar;
class TWidget;
struct Hero;
struct Town;

class TKingdomOverviewWindow;

constexpr int OVERVIEW_ROWS = 4;         // rows shown at a time
constexpr int OVERVIEW_ICON_SLOTS = 7;   // holding icons shown at a time
constexpr int MAX_OVERVIEW_ICONS = 100;  // holding icons kept; a larger kingdom keeps the first

// Holding icon codes (frames of "FlagPort.def") besides a dwelling's first creature / 2.
enum : int32_t {
  ICON_LIGHTHOUSE = 56,
  ICON_GARRISON = 57,          // a garrison whose map object has subtype 0
  ICON_OTHER_GARRISON = 58,
  ICON_ABANDONED_MINE = 59,
  ICON_SPECIAL_DWELLING = 60,  // a dwelling of the special creatures (first 112 or more, fourth 116 or more)
  ICON_FLAGGED_OBJECTS = 61,   // once, for the owned shipyards
};

struct KingdomOverviewState {
  int32_t page = 0;                                // 0 heroes, 1 towns; kept between openings
  std::array<int32_t, 2> firstRow{};               // per page, the list position on row 0; kept
  std::array<int32_t, 2> rowCount{};               // per page: hero count, town count at opening
  std::array<int32_t, 8> heroes{};                 // the local player's hero ids at opening
  std::array<uint8_t, 8> heroMode{};               // per hero: 0 worn 0-8, 1 worn 9-17, 2 backpack
  std::array<uint8_t, 8> backpackOffset{};         // per hero: the backpack entry shown first
  std::vector<int32_t> icons;                      // holding icon codes, at most MAX_OVERVIEW_ICONS
  std::array<int32_t, 7> mineCounts{};             // working mines per resource
  int32_t firstIcon = 0;                           // the icon shown in control 40
  int32_t townScreenRequest = -1;                  // 2 after a town portrait, else -1
  int32_t requestedTown = -1;                      // that town's id, else -1
  TKingdomOverviewWindow* window = nullptr;        // while it runs
  TResourceBar* resourceBar = nullptr;             // while it runs
  std::vector<std::unique_ptr<TWidget>> headings;  // the shown page's headings (ids 110-112)
  std::array<std::vector<std::unique_ptr<TWidget>>, OVERVIEW_ROWS> rows;  // each row's controls
};
extern KingdomOverviewState kingdomOverview;

class TKingdomOverviewWindow : public TStandardDialog {
 public:
  enum : int {
    BACKGROUND = 0,
    SLIDER = 10,
    ICONS_FIRST = 12,
    ICONS_LAST = 13,
    ICONS_UP = 15,
    ICONS_DOWN = 16,
    MINE_COUNT = 20,   // 20-26 by resource
    GOLD_INCOME = 27,
    INCOME_AREA = 28,
    MINE_ICON = 29,    // 29-35 by resource
    STATUS_BAR = 36,
    STATUS_LINE = 37,
    ICON_BACK = 39,
    ICON = 40,         // 40-46
    HEADING = 110,     // 110-112
    HERO_PAGE = 195,
    TOWN_PAGE = 196,
    TITLE = 197,
    ROW_BASE = 200,    // a row's controls: 200 + 200 r + k
    ROW_STRIDE = 200,
    CLOSE = 30720,
  };
  // Offsets k of a row's controls (id = ROW_BASE + ROW_STRIDE x row + k).
  enum : int {
    ROW_SLOT = 1,           // the empty row's sprite (fixed)
    ROW_FRAME = 2,
    // the hero row
    HERO_PORTRAIT = 103,
    HERO_ARMY = 105,        // 105-111, counts 112-118
    HERO_ARMY_COUNT = 112,
    HERO_WORN = 119,        // 119-127
    HERO_MODE_WORN_LOW = 128,
    HERO_MODE_WORN_HIGH = 129,
    HERO_BACKPACK = 130,    // 130-137
    HERO_MODE_BACKPACK = 138,
    HERO_LABEL = 139,
    HERO_PRIMARY_VALUE = 154,  // 154-157
    HERO_SKILL = 158,          // 158-165
    HERO_PRIMARY_ICON = 182,   // 182-185
    HERO_NAME = 186,
    HERO_LUCK = 187,
    HERO_MORALE = 188,
    HERO_EXPERIENCE_ICON = 189,
    HERO_EXPERIENCE = 190,
    HERO_SPELL_POINTS_ICON = 191,
    HERO_SPELL_POINTS = 192,
    HERO_SPECIALTY = 193,
    HERO_BACKPACK_BACK = 194,
    HERO_BACKPACK_FORWARD = 195,
    // the town row
    TOWN_NAME = 3,
    TOWN_PORTRAIT = 4,
    TOWN_GARRISON = 5,          // 5-11, counts 12-18
    TOWN_GARRISON_COUNT = 12,
    TOWN_AVAILABLE = 19,        // 19-32, counts 33-46, by dwelling 0-13
    TOWN_AVAILABLE_COUNT = 33,
    TOWN_AVAILABLE_LABEL = 47,
    TOWN_VISITOR_PORTRAIT = 48,
    TOWN_HALL = 51,
    TOWN_FORT = 52,
    TOWN_GARRISON_PORTRAIT = 53,
    TOWN_VISITOR_ARMY = 54,     // 54-60, counts 61-67
    TOWN_VISITOR_COUNT = 61,
    TOWN_INCOME = 68,
    TOWN_GROWTH = 69,           // 69-82, counts 83-96, by dwelling 0-13
    TOWN_GROWTH_COUNT = 83,
    TOWN_GROWTH_LABEL = 97,
    TOWN_SPECIAL_GROWTH = 99,
    TOWN_SPECIAL_GROWTH_COUNT = 100,
    TOWN_SPECIAL = 101,
    TOWN_SPECIAL_COUNT = 102,
  };

  TKingdomOverviewWindow();
  ~TKingdomOverviewWindow() override;

  int HandleEvent(InputEvent& event) override;
  // Writes the status line for the control `id` (empty for a control without one).
  void ShowStatusText(int id);
  // The status line's text for the control `id`.
  std::string StatusText(int id) const;
  // Shows icons firstIcon .. firstIcon + 6 in controls 40-46, hiding those past the list.
  void RefreshIcons();

 private:
  // The release of a button (sub-code 13).
  void OnRelease(int id);
  // Runs a key: Home, Page Up, End, Page Down.
  void OnKey(int scanCode);
};

// Opens the overview for the local player and returns when it closes. Afterwards
// kingdomOverview.townScreenRequest is 2 when a town's screen was asked for, with the town in
// requestedTown.
void ShowKingdomOverview();
// Shows a page (0 heroes, 1 towns): the first row clamped, slider, page buttons, headings and
// the rows; with redraw the window is drawn again.
void SetKingdomOverviewPage(int page, bool redraw);
// Builds the four rows of the current page again.
void FillKingdomOverviewRows(bool redraw);
// A press (or right-click) on a control; true asks the overview to close.
bool OnKingdomOverviewClick(int id, bool right);
// The slider's routine.
void KingdomOverviewSliderMoved(int position);
// Takes the rows and headings out of the window and deletes them (before the window goes).
void ClearKingdomOverviewControls();
// A hero row's backpack strip after its offset changed.
void RefreshKingdomOverviewBackpack(int row);

// --- Pieces the rows are made of, apart from the window ---
// Line `line` of "Overview.txt", or "" when the table lacks it.
const char* OverviewLine(int line);
// The adventure window's help entry of a resource bar control (1001-1015): its status text, or
// its right-click text.
const char* ResourceBarHelp(int id, bool status);
// The status line of offset k of row r of the current page (empty past the page's rows).
std::string KingdomOverviewRowStatus(int row, int k);
// Collects the local player's holding icons and working mines into the state (mines, then
// dwellings, then garrisons, then the shipyards' one icon).
void CollectHoldingIcons(const Game& game, int player, KingdomOverviewState& state);
// The text of a holding icon in the status line.
std::string HoldingIconText(int icon);
// Experience as the hero row shows it: "%d", or "%dk" of whole thousands above 9999.
std::string ExperienceText(int32_t experience);
// A primary skill as the hero row shows it: at most 99, at least 0 (attack, defence) or 1.
int ShownPrimarySkill(int skill, int value);
// The dwellings a town row shows, in order: dwelling 0-13 (a level, or its upgrade when that
// is built too).
std::vector<int> TownRowDwellings(const Town& town);
// The hall and fort frames of a town row ("itmtl.def", "itmcl.def").
int TownHallFrame(const Town& town);
int TownFortFrame(const Town& town);
// The special creature a town of the special dwelling shows: its own, or while it has none yet
// the one of the owner's first dwelling (for display only); -1 when none is shown.
int ShownSpecialCreature(const Town& town);
// Splits a row control id (200-999) into row and offset; false outside.
bool SplitRowId(int id, int& row, int& k);
// The backpack offset after a press on an arrow: back (-1) or forward (+1) round the count;
// unchanged with 8 artifacts or fewer.
int NextBackpackOffset(int offset, int count, int step);

// The spell book of a hero, only to read (a press on the spell book in a hero row). It goes
// through the hero screen's spell book hook, which app/ gives the battles' spell book.
void OpenOverviewSpellBook(Hero& hero);
