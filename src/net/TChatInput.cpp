/*
 * An edit box for chat that sends its line instead of only editing it. HandleKey picks the
 * receiver, Send passes the line to SendText and empties the box, and each change is drawn to the
 * screen at once.
 */
#include "net/TChatInput.h"

namespace {

// HandleKey's subtraction needs F1 to F8 to be consecutive.
enum : int {
  KEY_ESCAPE = 1,
  KEY_ENTER = 28,
  KEY_F1 = 59,
  KEY_F8 = 66,
};

}  // namespace

TChatInput::TChatInput(int x, int y, int width, int height, int maximumLength, const char* text,
                       const char* fontName, int colour, int alignment, const char* backgroundName, int id,
                       int newDisplayMode, int borderMode, int insetX, int insetY)
    : TEditBox(x, y, width, height, maximumLength, text, fontName, colour, alignment, backgroundName, id, borderMode,
               insetX, insetY) {
  displayMode = static_cast<int16_t>(newDisplayMode);
}

int TChatInput::HandleKey(InputEvent& event) {
  if (!focused) return EVENT_UNUSED;
  const int key = MapKeypadKey(event);
  if (key == KEY_ESCAPE) {
    ClearLine();
    return EVENT_USED;
  }
  if (key == KEY_ENTER) {
    SendToAll();
    return EVENT_USED;
  }
  if (key >= KEY_F1 && key <= KEY_F8) {
    // F1 gives player 0, F3 (61 - 59) player 2 and F8 player 7.
    SendToPlayer(key - KEY_F1);
    return EVENT_USED;
  }
  int answer = TEditBox::HandleKey(event);
  DrawToDisplay();
  return answer;
}

void TChatInput::DrawToDisplay() {
  Draw();
  UpdateScreen();
}

void TChatInput::Send(int playerIndex) {
  // An empty line is not sent or redrawn, though HandleKey still reports the key as used.
  if (Text().empty()) return;
  std::string line = Text();
  SendText(line, playerIndex);
  SetText("");
  DrawToDisplay();
}

void TChatInput::SendToAll() { Send(ALL_PLAYERS); }

void TChatInput::SendToPlayer(int playerIndex) { Send(playerIndex); }

void TChatInput::ClearLine() {
  SetText("");
  DrawToDisplay();
}
