// TCombatWindow: the full-screen window of a shown battle. The battlefield area above is one
// click area (control 0); the bar along the bottom holds the command buttons and the battle's
// two-line message log, or, while the stacks are placed before the first round, the placement
// buttons. Over the battlefield lies the chat overlay (the chat log's recent lines) and over
// the log line the chat entry line, opened with Tab.
//
// The window owns the battle's message log: every part of the battle writes to it through
// AddLogText. The same two-line area shows the pointer's status texts and the controls' hover
// texts; new log lines keep those away for LOG_HOLD_MS unless a status text is forced.
//
// One window exists while the battle screen is open, reached through `combatWindow`; the
// combat manager creates and deletes it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/TCombatPopups.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TWindow.h"
#include "net/TChatInput.h"

class TButton;
class TClickArea;
class TPicture;
class TTextOnBitmap;
class TTextWidget;

// Control ids of the combat window and its bars.
enum CombatControlId : int {
  COMBAT_FIELD_AREA = 0,
  COMBAT_BAR_BACKGROUND = 2000,
  COMBAT_SURRENDER = 2001,
  COMBAT_RETREAT = 2002,
  COMBAT_OPTIONS = 2003,
  COMBAT_AUTO = 2004,
  COMBAT_LOG_TEXT = 2005,
  COMBAT_LOG_UP = 2006,
  COMBAT_LOG_DOWN = 2007,
  COMBAT_CAST = 2008,
  COMBAT_WAIT = 2009,
  COMBAT_DEFEND = 2010,
  COMBAT_NEXT_STACK = 2300,
  COMBAT_PLACEMENT_DONE = 30722,
  COMBAT_CHAT_OVERLAY = 2400,
  COMBAT_CHAT_LINE = 2401,
};

// The bar along the bottom (0, 556, 800x44): its background picture (control 2000) in the
// colour of the acting side's owner and the buttons every bar has (2001-2004, 2008-2010).
// The window owns the bar; the bar owns its controls and takes them out of the window when
// it goes.
class TCombatBar : public TPanel {
 public:
  static constexpr int TOP = 556;
  static constexpr int HEIGHT = 44;

  TCombatBar(TWindow* owner, const char* backgroundName, int playerColour);
  ~TCombatBar() override;

  // Dims every button of the bar (a computer's or the other machine's turn).
  virtual void DisableButtons();
  // The log control, or null for a bar without one.
  virtual TTextOnBitmap* LogControl() const { return nullptr; }
  // The log shows lines first .. first + 1 of `count`: the arrows are dimmed where the log
  // cannot go further.
  virtual void SetLogPosition(int first, int count);
  // Redraws the bar's controls; with update its rectangle goes to the display.
  void RedrawBar(bool update);
  // The bar's control with that id, or null.
  TWidget* Control(int id) const;

 protected:
  TButton* AddButton(int id, int x, int y, int width, int height, const char* sprite,
                     std::initializer_list<int> hotKeys);
};

// The bar of the battle's rounds, with the log line and its two arrows.
class TCombatControlBar : public TCombatBar {
 public:
  TCombatControlBar(TWindow* owner, int playerColour);
  TTextOnBitmap* LogControl() const override { return logText; }
  void SetLogPosition(int first, int count) override;

  TTextOnBitmap* logText = nullptr;
};

// The bar of the placement before the first round: "next stack" and "done" besides the
// buttons every bar has, of which cast spell, wait and defend stay dimmed.
class TCombatPlacementBar : public TCombatBar {
 public:
  TCombatPlacementBar(TWindow* owner, int playerColour);
};

class TCombatWindow;

// The chat entry line over the log line: closed until Tab opens it; then Enter sends to all
// players, F1-F8 to one, Esc cancels; sending or cancelling closes it and gives the area back
// to the log. At most 127 characters.
class TCombatChatInput : public TChatInput {
 public:
  static constexpr int MAX_LENGTH = 127;

  explicit TCombatChatInput(TCombatWindow* window);

  int HandleKey(InputEvent& event) override;
  void Draw() override;
  void ClearLine() override;
  void SendText(const std::string& text, int playerIndex) override;

  bool active = false;

 private:
  // Leaves the line: no focus, hidden, the log control shown again and the bar redrawn.
  void Close();

  TCombatWindow* window_;
};

class TCombatWindow : public TWindow {
 public:
  static constexpr uint32_t LOG_HOLD_MS = 3000;
  static constexpr int LOG_LINES_SHOWN = 2;

  // Builds the window with the control bar, or with the placement bar for a battle that starts
  // with the placement of stacks. Sets `combatWindow`.
  explicit TCombatWindow(bool placementBar);
  ~TCombatWindow() override;

  // Deletes the bar first, then hides.
  void Hide(bool update) override;
  int OnEvent(InputEvent&) override { return 0; }
  void OnWidgetHover(TWidget* widget) override;
  // Draws the window, then the open chat line.
  void Redraw(bool update, int firstId, int lastId) override;

  // A log line (permanent) or a status text. Log lines: a text with a newline is one line with
  // a space when it fits the log's width, else the two parts; the newest lines come into view.
  // Status texts give way to log lines added less than LOG_HOLD_MS ago unless forced. Nothing
  // while the battle is hidden or over, or while the bar has no log.
  void AddLogText(const std::string& text, bool permanent, bool forced);
  // Shows lines index and index + 1.
  void ShowLogAt(int index);
  // Moves the view by delta lines, within 0 .. line count - 2.
  void ScrollLog(int delta);
  // Ends the hold of recent lines once LOG_HOLD_MS have passed.
  void CheckLogTimeout();
  // The placement is over: the control bar replaces the placement bar.
  void RebuildControlBar();
  // The right-click help of a bar control as a box; false for a control without one.
  bool ShowControlHelp(const InputEvent& event);
  // Puts the chat log's recent lines into the overlay; with update the overlay goes to the
  // display.
  void RefreshChatOverlay(bool update);
  // A chat line from another machine: the sender is the player the transport received it from
  // (0-7), the text what the body holds up to its first NUL, its end or 127 characters. False,
  // with the reason, for a sender outside 0-7 or an empty text.
  static bool AcceptChatMessage(int senderPlayer, std::span<const uint8_t> body, std::string& error);

  // The log area's text as the log control shows it now.
  std::string LogAreaText() const;

  // The popups beside the battlefield: the side's hero popup, or its stack popup in layout 1
  // (statistics) or 2 (spells); any other popup is hidden first.
  void ShowHeroPopup(int side, const Hero& hero, const Hero* enemy, bool cursedGround);
  void ShowCreaturePopup(int side, int layout, const CombatStack& stack, const Hero* hero);
  void HidePopups();
  // The battlefield was drawn again inside the screen rectangle (inclusive edges): the shown
  // popup comes back over it (see TCombatPopup::Refresh).
  void RefreshPopups(int left, int top, int right, int bottom, bool battlefieldUnder);
  // The acting side's owner (this machine's player when that side has none).
  static int BarColour();

  TClickArea* fieldArea = nullptr;
  TTextWidget* chatOverlay = nullptr;
  TCombatChatInput* chatInput = nullptr;
  std::unique_ptr<TCombatBar> bar;
  std::array<std::unique_ptr<TCombatHeroPopup>, 2> heroPopups;  // by side
  // By layout (1 and 2, at index 0 and 1), then by side.
  std::array<std::array<std::unique_ptr<TCombatCreaturePopup>, 2>, 2> creaturePopups;

  std::vector<std::string> logLines;  // oldest first
  int firstVisible = 0;
  int recentCount = 0;                // lines added within the hold, 0-2
  uint32_t lastAddTime = 0;           // clock time of the last addition

 private:
  // Shows a text in the log control unless the chat line is open.
  void ShowInLogControl(const std::string& text);
  void DeletePopups();
  bool AcceptsLog() const;
};

extern TCombatWindow* combatWindow;
