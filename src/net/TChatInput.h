// TChatInput: the base of every screen's chat entry line, a one-line edit box with the chat
// keys: Enter sends the line to all players, F1-F8 to player 0-7, Esc empties it; every other
// key edits it. It takes keys only while it has the keyboard focus, and never reports an end
// key (Tab, Enter and Esc are its own). What a sent line does is each screen's business:
// SendText is called with a non-empty text, after which the line is emptied and redrawn.
#pragma once

#include <string>

#include "engine/ui/TEditBox.h"

class TChatInput : public TEditBox {
 public:
  static constexpr int ALL_PLAYERS = 127;

  // The edit box's parameters; displayMode is the edit box's display (TEditBox::SCROLLING_DISPLAY
  // scrolls a long line sideways).
  TChatInput(int x, int y, int width, int height, int maximumLength, const char* text, const char* fontName,
             int colour, int alignment, const char* backgroundName, int id, int displayMode, int borderMode,
             int insetX, int insetY);

  int HandleKey(InputEvent& event) override;
  bool IsEndKey(const InputEvent&) override { return false; }

  // Draws the line and copies its rectangle to the display.
  virtual void DrawToDisplay();
  virtual void SendToAll();
  virtual void ClearLine();
  virtual void SendToPlayer(int playerIndex);
  // The line has the keyboard focus.
  virtual bool IsActive() const { return focused; }
  // What the screen does with a typed line (text not empty; player 127 for all).
  virtual void SendText(const std::string& text, int playerIndex) = 0;

 private:
  void Send(int playerIndex);
};
