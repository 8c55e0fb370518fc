// TAdvMapWindow: the 800x600 base window of the adventure screen. It holds every control of
// the screen (map view and radar areas, command buttons, the hero and town lists with their
// scroll buttons, the status line, the chat history) and keeps the lists, buttons and status
// line current for the adventure manager, which builds it in Open, keeps it while the screen is
// up and deletes it in Close.
//
// The window itself ignores every event: the window manager hands presses to its controls,
// which report them as commands (512/12 pressed, 13 released, 14 right-click, item = id) that
// the adventure manager acts on. The lists show the LOCAL player's heroes and towns. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/TWindow.h"

struct Hero;
class TAdvChatLine;
class TResourceBar;
class TStatusPanel;
class TWidget;

// Control ids of the adventure window.
enum AdvMapControl : int {
  ADV_MAP_VIEW = 0,           // click area over the map view
  ADV_RADAR = 1,              // click area over the radar
  ADV_STATUS_AREA = 2,        // click area under the status panel
  ADV_KINGDOM = 3,            // kingdom overview (K)
  ADV_LEVEL = 4,              // surface and underground (U)
  ADV_QUEST_LOG = 5,          // quest log (Q)
  ADV_SLEEP = 6,              // sleep (Z) or wake (W)
  ADV_MOVE = 7,               // move hero along its route (M)
  ADV_SPELL = 8,              // cast an adventure spell (C)
  ADV_ADVENTURE_OPTIONS = 9,  // adventure options (A)
  ADV_SYSTEM_OPTIONS = 10,    // system options (O)
  ADV_NEXT_HERO = 11,         // next hero (H)
  ADV_END_TURN = 12,          // end turn (E)
  ADV_HERO_UP = 13,           // hero list up
  ADV_HERO_DOWN = 14,         // hero list down
  ADV_HERO_PORTRAIT = 15,     // 15-19: hero portraits of rows 0-4
  ADV_HERO_MOVEMENT = 20,     // 20-24: movement bars of rows 0-4
  ADV_HERO_MANA = 25,         // 25-29: spell-point bars of rows 0-4
  ADV_TOWN_UP = 30,           // town list up
  ADV_TOWN_DOWN = 31,         // town list down
  ADV_TOWN_ROW = 32,          // 32-36: towns of rows 0-4
  ADV_CHAT_HISTORY = 37,      // chat history over the map view
  ADV_CHAT_LINE = 38,         // chat entry line, over the status line
  ADV_STATUS_LINE = 200,      // status line under the map view
};

constexpr int ADV_LIST_ROWS = 5;

class TAdvMapWindow : public TWindow {
 public:
  static constexpr int CONTROL_COUNT = 39;

  // Builds every control and attaches it to the draw list.
  TAdvMapWindow();
  ~TAdvMapWindow() override;

  // Ignores every event: the controls report to the adventure manager.
  int OnEvent(InputEvent& event) override;

  // Every control ignores (on) or takes (off) events again.
  void SetControlsIgnoreEvents(bool on);

  // --- Lists ---
  // index >= 0 brings that list position into view. False when the local player is not human.
  bool RedrawHeroList(int index, bool redraw, bool update);
  bool RedrawTownList(int index, bool redraw, bool update);
  // row < 0: the row of the selected hero (nothing when it is not visible).
  void RedrawHeroRow(int row, bool redraw, bool update);
  void RedrawTownRow(int row, bool redraw, bool update);
  void ScrollHeroList(bool up);
  void ScrollTownList(bool up);
  void DrawSelectionFrames(bool update);
  // The hero or town id a row shows; -1 for an empty row.
  int HeroIdAtRow(int row) const;
  int TownIdAtRow(int row) const;

  // --- Buttons ---
  void UpdateQuestLogButton(bool update);
  void UpdateSleepButton(const Hero* hero);
  void UpdateSpellButton(const Hero* hero);
  // True when the button changed (the same level again does nothing).
  bool ShowLevelButton(int level);
  // 0 awake (sleep button, Z), 1 asleep (wake button, W); the same state again does nothing.
  bool ShowSleepButton(int asleep);
  void ColourCommandButtons(bool redraw, bool update);
  // Dims (or undims) a control, copying its rectangle to the display.
  void SetControlDimmed(int id, bool dimmed);
  // Dims or lights several controls and shows them to the player in one update.
  void SetControlsDimmed(const int* ids, int count, bool dimmed);
  bool IsControlDimmed(int id) const;

  // --- Status panel and resource bar ---
  // Deletes the shown panel (its controls leave the window) and shows the new one (or none).
  void SetStatusPanel(TStatusPanel* panel);
  void DeleteStatusPanel() { SetStatusPanel(nullptr); }
  TStatusPanel* StatusPanel() const { return statusPanel_.get(); }
  // Redraws the panel's controls; with update also copies its rectangle to the display.
  void RedrawStatusPanel(bool update);
  // Moves the panel's animation on; with onlyWhenMarked only while panelAnimated is set.
  void AnimateStatusPanel(bool onlyWhenMarked);
  // The clock time the status panel's next frame is due; false when it shows no more frames.
  bool StatusPanelNextFrame(uint32_t& time) const;
  // The bar's amounts and date afresh (update counts only with redraw).
  void UpdateResourceBar(bool redraw, bool update);
  TResourceBar* ResourceBar() const { return resourceBar_.get(); }

  // --- Status line, help and chat history ---
  // The entry of the adventure section of the help table for a control id; -1 for none.
  static int GetHelpIndex(int id);
  // The pointer moved outside the map view: the status line shows what lies under it.
  bool UpdateStatusLine(int x, int y);
  // Sets the status line's text (redrawn and copied to the display).
  void SetStatusLineText(const std::string& text);
  const std::string& StatusLineText() const;
  // A right-click on a control of this window; true when something was shown.
  bool ShowRightClickHelp(const InputEvent& event);
  void RedrawChatHistory(bool update);
  // Whether the chat line has the keyboard focus (it then covers the status line).
  bool ChatLineHasFocus() const;

  // The quick views a right-click on a hero or town row opens (the adventure manager's).
  void (*showHeroQuickInfo)(int heroId, int x, int y) = nullptr;
  void (*showTownQuickInfo)(int townId, int x, int y) = nullptr;

  // Kept for the whole run, across windows: the level and sleep state the buttons show and the
  // control the status line last described.
  static inline int shownLevel = -1;
  static inline int shownSleep = -1;
  static inline int lastHoverId = -1;

  TWidget* radarArea = nullptr;     // control 1
  TWidget* mapViewArea = nullptr;   // control 0
  TWidget* chatHistory = nullptr;   // control 37
  TWidget* bottomLine = nullptr;    // control 200
  TAdvChatLine* chatLine = nullptr; // control 38
  int32_t firstHeroRow = 0;         // list position shown in hero row 0
  int32_t firstTownRow = 0;         // list position shown in town row 0
  bool panelAnimated = false;       // the message box's network callback animates the panel

 private:
  std::unique_ptr<TResourceBar> resourceBar_;  // adventure layout, built last
  std::unique_ptr<TStatusPanel> statusPanel_;  // none at first
  TWidget* Control(int id) const { return FindWidget(id); }
  void SetRowActive(int id, bool active);
  void SetSpriteButton(int id, const char* sprite);
};
