/*
 * Runs the combat screen's window: a bar of buttons at the bottom, the battle log in it, a chat
 * entry line over the log, and popups beside the battlefield. The log's history belongs to
 * TCombatWindow, while the bar only displays it, so the bar can be replaced without losing lines.
 * Permanent entries pass through AddLogText to ShowLogAt, which sets the arrows and the text;
 * hover captions go straight to the log control. recentCount and lastAddTime hold fresh entries on
 * view until CheckLogTimeout clears them. Hide deletes the bar and the popups, so code that uses
 * them tests for null first.
 */
#include "combat/TCombatWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "combat/CombatManager.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextOnBitmap.h"
#include "engine/ui/TTextWidget.h"
#include "net/ChatLog.h"
#include "platform/Clock.h"
#include "world/Game.h"
#include "world/Player.h"

TCombatWindow* combatWindow = nullptr;

namespace {

// Index into helpTexts of the section that holds the bar's captions and help.
constexpr int HELP_SECTION_COMBAT_BAR = 7;
// The help entries of the bar, in this order; the two log arrows share one.
constexpr int HELP_CONTROLS[] = {COMBAT_SURRENDER, COMBAT_RETREAT, COMBAT_OPTIONS,   COMBAT_AUTO,
                                 COMBAT_LOG_TEXT,  COMBAT_LOG_UP,  COMBAT_CAST,      COMBAT_WAIT,
                                 COMBAT_DEFEND,    COMBAT_NEXT_STACK, COMBAT_PLACEMENT_DONE};

constexpr int TEXT_COLOUR_LOG = 1;
constexpr int TEXT_COLOUR_CHAT = 13;
// The log text and the chat entry line share this rectangle, the latter shifted by the bar's top.
// Opening one therefore means hiding the other.
constexpr int LOG_X = 214, LOG_Y = 7, LOG_WIDTH = 400, LOG_HEIGHT = 32;
// Where the popups stand: left and right of the battlefield, one above the other.
constexpr int POPUP_LEFT_X = 1, POPUP_RIGHT_X = 721;
constexpr int HERO_POPUP_Y = 135, STATISTICS_POPUP_Y = 267, SPELLS_POPUP_Y = 429;


// A control's position in HELP_CONTROLS is its entry in the help section: COMBAT_AUTO gives 3, and
// both log arrows give 5. Inserting an id in the middle shifts the help of those after it.
int HelpEntry(int id) {
  if (id == COMBAT_LOG_DOWN) id = COMBAT_LOG_UP;
  for (int i = 0; i < static_cast<int>(std::size(HELP_CONTROLS)); ++i)
    if (HELP_CONTROLS[i] == id) return i;
  return -1;
}

// Null means either that the control has no help entry or that the section's texts are not loaded;
// both callers accept that.
const HelpTextPair* HelpPair(int id) {
  const int entry = HelpEntry(id);
  if (entry < 0 || !helpTexts[HELP_SECTION_COMBAT_BAR]) return nullptr;
  return &helpTexts[HELP_SECTION_COMBAT_BAR][entry];
}

void GiveHelpTexts(TWidget* widget) {
  if (const HelpTextPair* pair = widget ? HelpPair(widget->id) : nullptr)
    widget->SetTexts(pair->caption, pair->help, false);
}

}  // namespace

// --- The bars -------------------------------------------------------------------------------

TCombatBar::TCombatBar(TWindow* window, const char* backgroundName, int playerColour) {
  SetArea(0, TOP, 800, HEIGHT, window);
  auto* background = Place(new TPicture(0, 0, 800, HEIGHT, COMBAT_BAR_BACKGROUND, backgroundName, 0));
  // A negative colour, which BarColour returns when it finds no player, leaves the background as
  // loaded.
  if (playerColour >= 0) background->SetPlayerColour(playerColour);
  AddButton(COMBAT_SURRENDER, 54, 5, 48, 36, "icm001.def", {SCAN_S});
  AddButton(COMBAT_RETREAT, 105, 5, 48, 36, "icm002.def", {SCAN_R});
  AddButton(COMBAT_OPTIONS, 3, 5, 48, 36, "icm003.def", {SCAN_O});
  AddButton(COMBAT_AUTO, 156, 5, 48, 36, "icm004.def", {SCAN_A});
  AddButton(COMBAT_CAST, 645, 5, 48, 36, "icm005.def", {SCAN_C});
  AddButton(COMBAT_WAIT, 696, 5, 48, 36, "icm006.def", {SCAN_W});
  AddButton(COMBAT_DEFEND, 747, 5, 48, 36, "icm007.def", {SCAN_D, SCAN_SPACE});
  // With two human sides nobody can hand a side to the computer.
  if (combatManager && combatManager->sideIsHuman[0] && combatManager->sideIsHuman[1])
    if (TWidget* automatic = Control(COMBAT_AUTO)) automatic->flags |= WIDGET_NO_HIT;
}

TCombatBar::~TCombatBar() { DeleteControls(); }

// Further hot keys can follow the first, as with COMBAT_DEFEND. Help is looked up by id, so a new
// button needs an entry in HELP_CONTROLS to get any.
TButton* TCombatBar::AddButton(int id, int bx, int by, int w, int h, const char* sprite,
                              std::initializer_list<int> hotKeys) {
  auto* button = Place(new TButton(bx, by, w, h, id, sprite, 0, 1, false, 0, 0));
  for (int key : hotKeys) button->AddHotKey(key);
  GiveHelpTexts(button);
  return button;
}

// Null when this bar lacks the control, as the two kinds of bar carry different ones.
TWidget* TCombatBar::Control(int id) const {
  for (TWidget* w : controls)
    if (w && w->id == id) return w;
  return nullptr;
}

// Sparing the background and the log text keeps messages readable. On the control bar a later
// SetLogPosition can clear these flags again on the two log arrows.
void TCombatBar::DisableButtons() {
  for (TWidget* w : controls)
    if (w && w->id != COMBAT_BAR_BACKGROUND && w->id != COMBAT_LOG_TEXT) w->flags |= WIDGET_DIMMED | WIDGET_NO_HIT;
  if (owner && owner->shown) RedrawBar(true);
}

// The base bar has no arrows to adjust, so ShowLogAt can call this on whichever bar is present.
void TCombatBar::SetLogPosition(int, int) {}

void TCombatBar::RedrawBar(bool update) { Redraw(update, -TWindow::ALL_IDS, TWindow::ALL_IDS); }

TCombatControlBar::TCombatControlBar(TWindow* window, int playerColour) : TCombatBar(window, "cbar.pcx", playerColour) {
  logText = Place(new TTextOnBitmap(LOG_X, LOG_Y, LOG_WIDTH, LOG_HEIGHT, "", "smalfont.fnt", "cRollovr.pcx",
                                    TEXT_COLOUR_LOG, COMBAT_LOG_TEXT, TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE));
  GiveHelpTexts(logText);
  // The inner lambda captures delta by value because the button calls it long after this
  // constructor has returned. It acts on release only, ignores the right button, and finds the
  // window through combatWindow.
  auto scroller = [](int delta) {
    return [delta](InputEvent& event) {
      if (event.subtype == CMD_RELEASED && !(event.modifiers & MOD_RIGHT_BUTTON) && combatWindow)
        combatWindow->ScrollLog(delta);
      return EVENT_USED;
    };
  };
  // Each tuple holds id, y, normal frame and scroll step. The pressed frame is the next one, so
  // the up arrow uses frames 0 and 1 and the down arrow 2 and 3.
  for (auto [id, by, normal, delta] : {std::tuple{COMBAT_LOG_UP, 5, 0, -1}, std::tuple{COMBAT_LOG_DOWN, 24, 2, 1}}) {
    auto* arrow = Place(new TCallbackButton(624, by, 18, 17, id, "ComSlide.def", scroller(delta), normal, normal + 1));
    arrow->AddHotKey(id == COMBAT_LOG_UP ? SCAN_UP : SCAN_DOWN);
    GiveHelpTexts(arrow);
    arrow->flags |= WIDGET_DIMMED | WIDGET_NO_HIT;  // nothing to scroll yet
  }
}

// Takes the index of the first visible line and the number of stored lines, and disables an arrow
// at its end of the log.
void TCombatControlBar::SetLogPosition(int first, int count) {
  auto dim = [this](int id, bool dimmed) {
    TWidget* w = Control(id);
    if (!w) return;
    if (dimmed)
      w->flags |= WIDGET_DIMMED | WIDGET_NO_HIT;
    else
      w->flags &= static_cast<uint16_t>(~(WIDGET_DIMMED | WIDGET_NO_HIT));
  };
  dim(COMBAT_LOG_UP, first <= 0);
  // If two lines are shown, first 3 of count 5 is the end, since 3 + 2 >= 5, while first 2 still
  // leaves a line below.
  dim(COMBAT_LOG_DOWN, first + TCombatWindow::LOG_LINES_SHOWN >= count);
}

TCombatPlacementBar::TCombatPlacementBar(TWindow* window, int playerColour)
    : TCombatBar(window, "CoPlacbr.pcx", playerColour) {
  // Space is also a hot key of COMBAT_DEFEND, which the loop below dims for the placement phase.
  AddButton(COMBAT_NEXT_STACK, 213, 4, 198, 36, "ICM011.def", {SCAN_SPACE});
  AddButton(COMBAT_PLACEMENT_DONE, 419, 4, 198, 36, "ICM012.def", {SCAN_ENTER});
  // Spells, waiting and defending belong to the rounds.
  for (int id : {COMBAT_CAST, COMBAT_WAIT, COMBAT_DEFEND})
    if (TWidget* w = Control(id)) w->flags |= WIDGET_DIMMED;
}

// --- The chat entry line ---------------------------------------------------------------------

TCombatChatInput::TCombatChatInput(TCombatWindow* window)
    : TChatInput(LOG_X, TCombatBar::TOP + LOG_Y, LOG_WIDTH, LOG_HEIGHT, MAX_LENGTH, "", "smalfont.fnt", 4, 0,
                 "cRollovr.pcx", COMBAT_CHAT_LINE, 0, 0, 0, 0),
      window_(window) {
  EnableCaret(true);
}

// While the line is closed, keys other than Tab are returned unused, so they stay available to the
// rest of the window. Once it is open, the base class gets every key.
int TCombatChatInput::HandleKey(InputEvent& event) {
  if (active) return TChatInput::HandleKey(event);
  if (MapKeypadKey(event) != SCAN_TAB) return EVENT_UNUSED;
  // Draw paints nothing while inactive, so this is set before the line is drawn at the end.
  active = true;
  // The log occupies the same spot and would show through or paint over the entry line.
  if (window_ && window_->bar)
    if (TTextOnBitmap* log = window_->bar->LogControl()) log->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
  TEditBox::SetFocus(true);
  if (window_) window_->SetFocus(COMBAT_CHAT_LINE);
  DrawToDisplay();
  return EVENT_USED;
}

// A closed entry line leaves the log beneath it untouched.
void TCombatChatInput::Draw() {
  if (active) TChatInput::Draw();
}

// Undoes what Tab did in HandleKey: releases the focus, makes the log visible and redraws the bar
// over the spot where the line stood. The typed text is left as it is.
void TCombatChatInput::Close() {
  active = false;
  if (window_) window_->SetFocus(-1);
  TEditBox::SetFocus(false);
  if (window_ && window_->bar) {
    if (TTextOnBitmap* log = window_->bar->LogControl()) log->flags |= WIDGET_VISIBLE;
    window_->bar->RedrawBar(true);
  }
}

// Empties the text first, so the next Tab opens a blank line.
void TCombatChatInput::ClearLine() {
  SetText("");
  Close();
}

void TCombatChatInput::SendText(const std::string& text, int playerIndex) {
  // Cleared before sending: should the window be redrawn during the send, Redraw no longer draws
  // the entry line on top.
  active = false;
  SendChatText(text, playerIndex);
  Close();
}

// --- The window ------------------------------------------------------------------------------

TCombatWindow::TCombatWindow(bool placementBar) : TWindow(0, 0, 800, 600, WINDOW_BASE) {
  combatWindow = this;
  // The click area ends where the bar begins, so the two do not compete for the mouse.
  fieldArea = Own(new TClickArea(0, 0, 800, TCombatBar::TOP, COMBAT_FIELD_AREA, 0));
  chatOverlay = Own(new TTextWidget(75, 100, 520, 440, "", "medfont.fnt", TEXT_COLOUR_CHAT, COMBAT_CHAT_OVERLAY,
                                    TEXT_ALIGN_BOTTOM, 0));
  // The overlay lies across the battlefield; without this flag it would take the mouse from the
  // field area.
  chatOverlay->flags |= WIDGET_NO_HIT;
  chatInput = Own(new TCombatChatInput(this));
  // Runs once the window's own controls exist and before the bar and the popups, which are held
  // separately, are made.
  for (TWidget* w : controls) AddWidget(w, -1);
  if (placementBar)
    bar = std::make_unique<TCombatPlacementBar>(this, BarColour());
  else
    bar = std::make_unique<TCombatControlBar>(this, BarColour());
  for (int side = 0; side < 2; ++side) {
    const int px = side == 0 ? POPUP_LEFT_X : POPUP_RIGHT_X;
    heroPopups[side] = std::make_unique<TCombatHeroPopup>(this, px, HERO_POPUP_Y);
    // The first index is the layout less one and the second the side, so layout 1 stands at y 267
    // and layout 2 at y 429 in the same column.
    creaturePopups[0][side] = std::make_unique<TCombatCreaturePopup>(this, px, STATISTICS_POPUP_Y, 1);
    creaturePopups[1][side] = std::make_unique<TCombatCreaturePopup>(this, px, SPELLS_POPUP_Y, 2);
  }
}

void TCombatWindow::DeletePopups() {
  for (auto& popup : heroPopups) popup.reset();
  for (auto& layout : creaturePopups)
    for (auto& popup : layout) popup.reset();
}

// The bar and popups were built with a pointer to this window, so they go while it is still whole.
// The controls are then detached before being deleted.
TCombatWindow::~TCombatWindow() {
  bar.reset();
  DeletePopups();
  for (TWidget* w : controls) RemoveWidget(w);
  DeleteWidgets();
  if (combatWindow == this) combatWindow = nullptr;
}

// Afterwards the window has no bar until RebuildControlBar makes one, and the functions that show
// popups return without effect.
void TCombatWindow::Hide(bool update) {
  bar.reset();
  DeletePopups();
  TWindow::Hide(update);
}

// Prefers the owner of the acting side; a side with a negative owner falls back to the local
// player.
int TCombatWindow::BarColour() {
  if (!combatManager) return -1;
  // The mask keeps the index at 0 or 1 whatever actingSide holds; -1 becomes 1.
  const int owner = combatManager->owners[combatManager->actingSide & 1];
  if (owner >= 0) return owner;
  return game ? game->GetLocalPlayerIndex() : -1;
}

// Entries that arrive while this is false are dropped by AddLogText, not queued.
bool TCombatWindow::AcceptsLog() const {
  return combatManager && !combatManager->IsHidden() && !combatManager->IsDrawingSuspended() &&
         combatManager->logActive && bar && bar->LogControl();
}

void TCombatWindow::ShowInLogControl(const std::string& text) {
  // The log is hidden under the open chat line, and drawing it would overwrite what is being
  // typed.
  if (chatInput && chatInput->active) return;
  TTextOnBitmap* log = bar ? bar->LogControl() : nullptr;
  if (!log) return;
  log->SetText(text.c_str());
  if (shown) {
    log->Draw();
    log->UpdateScreen();
  }
}

std::string TCombatWindow::LogAreaText() const {
  TTextOnBitmap* log = bar ? bar->LogControl() : nullptr;
  return log ? log->Text() : std::string();
}

// A permanent entry joins the history and starts a new hold. A passing text is only displayed, and
// gives way to entries still being held unless it is forced.
void TCombatWindow::AddLogText(const std::string& text, bool permanent, bool forced) {
  if (!AcceptsLog()) return;
  const uint32_t now = platform::TimeGetTime();
  if (!permanent) {
    // Unsigned subtraction keeps the elapsed time right when the clock wraps past zero.
    if (recentCount > 0 && now - lastAddTime < LOG_HOLD_MS && !forced) return;
    ShowInLogControl(text);
    return;
  }
  lastAddTime = now;
  ++recentCount;
  // Scripted runs read the battle's story from standard error, one line per entry.
  if (std::getenv("TARNHOLT_TRACE")) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "tarnholt: battle log: %s\n", line.c_str());
  }
  // A two-line entry is stored as one line when it fits the log's width after its first newline
  // becomes a space; otherwise its halves become separate lines. Without a font to measure with,
  // it stays one.
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) {
    logLines.push_back(text);
  } else {
    std::string joined = text;
    joined[newline] = ' ';
    const TTextOnBitmap* log = bar->LogControl();
    const Font* font = log->font ? log->font : smallFont;
    if (font && font->CountLines(joined, log->width) > 1) {
      // The second half counts as a recent line of its own, so both halves come into view
      // together.
      ++recentCount;
      logLines.push_back(text.substr(0, newline));
      logLines.push_back(text.substr(newline + 1));
    } else {
      logLines.push_back(joined);
    }
  }
  // With a limit of 2, an entry after a pause that makes 10 lines is shown alone from index 9. The
  // next makes 11 with two recent, again index 9, so both appear; a third moves on to index 10.
  recentCount = std::min(recentCount, LOG_LINES_SHOWN);
  ShowLogAt(static_cast<int>(logLines.size()) - recentCount);
}

// Shows the line at `index` and the one after it, if there is one. An index outside the log is
// ignored, which also covers an empty log.
void TCombatWindow::ShowLogAt(int index) {
  const int count = static_cast<int>(logLines.size());
  if (index < 0 || index >= count) return;
  firstVisible = index;
  std::string text = logLines[static_cast<size_t>(index)];
  if (index + 1 < count) text += "\n" + logLines[static_cast<size_t>(index) + 1];
  if (bar) {
    bar->SetLogPosition(index, count);
    // The id range covers the arrows, whose dimming has just changed.
    if (shown) bar->Redraw(true, COMBAT_LOG_UP, COMBAT_LOG_DOWN);
  }
  ShowInLogControl(text);
  // Scrolling restarts the clock too, so while lines are held, a player reading back gets the full
  // time again.
  lastAddTime = platform::TimeGetTime();
}

void TCombatWindow::ScrollLog(int delta) {
  // The last starting position that still fills the view; it is 0 when the log is shorter than
  // that.
  const int last = std::max(0, static_cast<int>(logLines.size()) - LOG_LINES_SHOWN);
  ShowLogAt(std::clamp(firstVisible + delta, 0, last));
}

void TCombatWindow::CheckLogTimeout() {
  if (recentCount == 0 || platform::TimeGetTime() - lastAddTime < LOG_HOLD_MS) return;
  // Ends the hold, so this function does nothing more until another permanent entry arrives, and
  // that entry begins on its own. The empty passing text then blanks the log.
  recentCount = 0;
  AddLogText(std::string(), false, false);
}

void TCombatWindow::RebuildControlBar() {
  // The old bar is destroyed before the new one is constructed, so the window does not carry two
  // at once.
  bar.reset();
  bar = std::make_unique<TCombatControlBar>(this, BarColour());
  // The new bar starts with an empty log and dimmed arrows; this brings back the latest lines and
  // sets the arrows to match.
  if (!logLines.empty()) ShowLogAt(std::max(0, static_cast<int>(logLines.size()) - LOG_LINES_SHOWN));
  if (shown) {
    bar->RedrawBar(false);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
  }
}

void TCombatWindow::OnWidgetHover(TWidget* widget) {
  if (!widget) return;
  const char* caption = widget->Caption();
  const bool holding = recentCount > 0;
  // During a hold, controls without a caption and the two arrows leave the entries in place, while
  // other captions may still replace them. With no hold, a control without a caption blanks the
  // log.
  if (holding && (!caption || !*caption || widget->id == COMBAT_LOG_UP || widget->id == COMBAT_LOG_DOWN)) return;
  if (!bar || !bar->LogControl()) return;
  ShowInLogControl(caption ? caption : "");
}

// False tells the caller that no help was shown for this control.
bool TCombatWindow::ShowControlHelp(const InputEvent& event) {
  const HelpTextPair* pair = HelpPair(event.item);
  if (!pair || !pair->help) return false;
  ShowMessageBox(pair->help, MESSAGE_BOX_STYLE_POPUP, -1, -1, -1, 0, -1, 0, -1, 0, 0, 0);
  return true;
}

void TCombatWindow::RefreshChatOverlay(bool update) {
  if (!chatOverlay) return;
  // The overlay's text is brought up to date even while the window is hidden; only the drawing
  // waits until it is shown.
  chatLog.Show(chatOverlay, true, ChatLog::SHOWN_LINES);
  if (!shown) return;
  chatOverlay->Draw();
  if (update) chatOverlay->UpdateScreen();
}

// Checks a received line before showing it. On failure it fills `error` and returns false; on
// success `error` is not touched.
bool TCombatWindow::AcceptChatMessage(int senderPlayer, std::span<const uint8_t> body, std::string& error) {
  if (senderPlayer < 0 || senderPlayer >= MAX_PLAYERS) {
    error = "a chat line from player " + std::to_string(senderPlayer);
    return false;
  }
  const size_t room = std::min(body.size(), static_cast<size_t>(TCombatChatInput::MAX_LENGTH));
  // The text ends at the first zero byte, at MAX_LENGTH or at the end of the body, whichever comes
  // first, so no terminator is needed. The bytes "hi", 0, "xx" give "hi", and a leading zero
  // counts as an empty line.
  const auto end = std::find(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(room), uint8_t{0});
  const std::string text(body.begin(), end);
  if (text.empty()) {
    error = "an empty chat line";
    return false;
  }
  ShowChatLine(text.c_str(), senderPlayer);
  if (combatWindow) combatWindow->RefreshChatOverlay(true);
  return true;
}

void TCombatWindow::Redraw(bool update, int firstId, int lastId) {
  TWindow::Redraw(update, firstId, lastId);
  // An open chat line is drawn last, whatever id range was asked for, so that it stays on top. It
  // reaches the screen even when `update` is false.
  if (chatInput && chatInput->active) {
    chatInput->Draw();
    chatInput->UpdateScreen();
  }
}

// --- The popups --------------------------------------------------------------------------------

void TCombatWindow::ShowHeroPopup(int side, const Hero& hero, const Hero* enemy, bool cursedGround) {
  TCombatHeroPopup* popup = heroPopups[side & 1].get();
  if (!popup) return;
  HidePopups();
  popup->SetHero(hero, enemy, cursedGround);
  popup->Show();
}

void TCombatWindow::ShowCreaturePopup(int side, int layout, const CombatStack& stack, const Hero* hero) {
  // Only 1 and 2 are layouts; anything else would index outside creaturePopups.
  if (layout < 1 || layout > 2) return;
  TCombatCreaturePopup* popup = creaturePopups[layout - 1][side & 1].get();
  if (!popup) return;
  HidePopups();
  popup->SetStack(stack, hero);
  popup->Show();
}

void TCombatWindow::HidePopups() {
  for (auto& popup : heroPopups)
    if (popup) popup->Hide();
  for (auto& layout : creaturePopups)
    for (auto& popup : layout)
      if (popup) popup->Hide();
}

// Passes the rectangle to each existing popup and leaves it to the popup to decide what to
// repaint.
void TCombatWindow::RefreshPopups(int left, int top, int right, int bottom, bool battlefieldUnder) {
  for (auto& popup : heroPopups)
    if (popup) popup->Refresh(left, top, right, bottom, battlefieldUnder);
  for (auto& layout : creaturePopups)
    for (auto& popup : layout)
      if (popup) popup->Refresh(left, top, right, bottom, battlefieldUnder);
}
