// TAdvChatLine: the adventure screen's chat entry line (control 38 of the adventure window), in
// the status line's rectangle. It stays closed until Tab opens it; every other key passes it by
// while it is closed, so the adventure manager's keys keep working. While open it edits, sends
// (Enter to all, F1-F8 to one player) and then closes; Esc empties and closes it. It is drawn
// only while open, so the status line under it shows otherwise.
//
// The typed line "gosolo" (exactly so) hands the local player to the computer for the rest of
// the run, at full speed with every combat choice automatic; those setting changes last for
// this run only and never reach the settings file. In a network game it is an ordinary line.
//
// The adventure window builds it and adds it to itself; the window owns it. The hero trade
// screen has the same line over its own status line (the placed form).
#pragma once

#include <string>

#include "net/TChatInput.h"

class TWindow;

class TAdvChatLine : public TChatInput {
 public:
  static constexpr int ID = 38;
  static constexpr int STATUS_LINE_ID = 200;  // the control the line covers

  explicit TAdvChatLine(TWindow* owner);
  // The line at another place of another window, over that window's status line (the
  // controls statusFirst to statusLast, redrawn when the line closes).
  TAdvChatLine(TWindow* owner, int x, int y, int width, int height, const char* background, int id, int statusFirst,
               int statusLast);

  int HandleKey(InputEvent& event) override;
  void Draw() override;
  void ClearLine() override;
  void SendText(const std::string& text, int playerIndex) override { SendLine(text, playerIndex); }

  // Acts on a typed line (gosolo), echoes and sends it, and closes the line.
  void SendLine(const std::string& text, int playerIndex);
  // Opens the line for typing: focus, caret, drawn.
  void Activate();
  // Closes the line, keeping its text.
  void Deactivate();

  bool active = false;  // open for typing

 private:
  TWindow* Window() const;
  // Gives the rectangle back to the status line.
  void ShowStatusLine();

  TWindow* window_;  // the window the line stands in
  int statusFirst_ = STATUS_LINE_ID;
  int statusLast_ = STATUS_LINE_ID;
};
