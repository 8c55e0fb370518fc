/*
 * Switches a chat entry between closed and open, with the active flag deciding whether keys and
 * drawing reach the base input. Activate takes the focus in both the edit box and the window.
 * Deactivate and ClearLine give both back and then have the window repaint the covered status
 * controls. A sent line runs through SendLine, which checks for the solo command first, passes the
 * text on as chat and closes the line.
 */
#include "adventure/screen/TAdvChatLine.h"

#include "adventure/screen/MapViewTables.h"
#include "engine/core/Settings.h"
#include "engine/loop/InputManager.h"
#include "engine/ui/TWindow.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "world/Game.h"

namespace {

constexpr const char* SOLO_COMMAND = "gosolo";

// The computer plays the local player from now on, as fast as the game goes.
void GoSolo() {
  viewerMask = 0xFF;
  soloPlay = true;
  // Without a game the index falls back to player 0.
  soloPlayer = game ? game->GetLocalPlayerIndex() : 0;
  using S = Settings;
  // Each entry pairs a pointer to a Settings member with its value, so one loop can set them all.
  const std::pair<int32_t S::*, int32_t> runValues[] = {
      {&S::walkSpeed, 4},           {&S::computerWalkSpeed, 4}, {&S::combatAutoCreatures, 1},
      {&S::combatAutoSpells, 1},    {&S::combatCatapult, 1},    {&S::combatBallista, 1},
      {&S::combatFirstAidTent, 1},  {&S::combatSpeed, 2},
  };
  for (auto [field, value] : runValues) settings.SetForThisRun(field, value);
}

}  // namespace

TAdvChatLine::TAdvChatLine(TWindow* owner)
    : TAdvChatLine(owner, 8, 556, 592, 18, "AdRollvr.pcx", ID, STATUS_LINE_ID, STATUS_LINE_ID) {}

TAdvChatLine::TAdvChatLine(TWindow* owner, int x, int y, int width, int height, const char* background, int id,
                           int statusFirst, int statusLast)
    : TChatInput(x, y, width, height, 127, "", "smalfont.fnt", 4, 0, background, id, 0, 0, 0, 0),
      window_(owner),
      statusFirst_(statusFirst),
      statusLast_(statusLast) {
  EnableCaret(true);
}

// The base's owner wins once it is set; until then the window given to the constructor stands in.
TWindow* TAdvChatLine::Window() const { return owner ? owner : window_; }

int TAdvChatLine::HandleKey(InputEvent& event) {
  if (active) return TChatInput::HandleKey(event);
  if (MapKeypadKey(event) != SCAN_TAB) return EVENT_UNUSED;
  Activate();
  return EVENT_USED;
}

void TAdvChatLine::Draw() {
  if (active) TChatInput::Draw();
}

void TAdvChatLine::Activate() {
  active = true;
  TEditBox::SetFocus(true);
  if (TWindow* window = Window()) window->SetFocus(id);
  DrawToDisplay();
}

void TAdvChatLine::Deactivate() {
  if (TWindow* window = Window()) window->SetFocus(-1);
  TEditBox::SetFocus(false);
  active = false;
  ShowStatusLine();
}

void TAdvChatLine::ClearLine() {
  active = false;
  if (TWindow* window = Window()) window->SetFocus(-1);
  TEditBox::SetFocus(false);
  TChatInput::ClearLine();
  ShowStatusLine();
}

void TAdvChatLine::ShowStatusLine() {
  TWindow* window = Window();
  // A window that lacks the first status control gets no redraw at all.
  if (!window || !window->FindWidget(statusFirst_)) return;
  window->Redraw(false, statusFirst_, statusLast_);
  UpdateScreen();
}

void TAdvChatLine::SendLine(const std::string& text, int playerIndex) {
  // Only where no other player could be affected: in a network game the line is plain chat.
  if (text == SOLO_COMMAND && !networkGameFlag) GoSolo();
  // The solo command is not swallowed: it goes out as chat like other text.
  SendChatText(text, playerIndex);
  Deactivate();
}
