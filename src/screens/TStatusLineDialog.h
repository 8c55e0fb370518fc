// TStatusLineDialog: the base of the screens a hero meets at a map object or a town building
// (the university, the creature transformation, the altar): a standard dialog with a status
// line of its own that shows the status text of the control under the mouse. The modal loop
// hands mouse moves to the window only through the dialog's event handler, so the handler
// passes every mouse move the dialog leaves on to the window manager, and the controls then
// report the hover themselves.
//
// A dialog that closes itself (or is closed by the network layer or the turn timer) may end
// with a result of its own: CloseWith rewrites the event into the close command and makes sure
// that result, not the closing control's id, is what the window manager keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/res/StartupTexts.h"
#include "engine/ui/TStandardDialog.h"

class TPicture;
class TTextWidget;

class TStatusLineDialog : public TStandardDialog {
 public:
  TStatusLineDialog(int x, int y, int width, int height, int32_t flags);

  // The standard handling first; a mouse move it leaves goes to the window manager. The close
  // command that CloseWith wrote sets the result it asked for.
  int HandleEvent(InputEvent& event) override;
  // The control's status text (none: empty) into the status line, and the whole window drawn.
  void OnWidgetHover(TWidget* widget) override;

  // Rewrites the event into the dialog's close command with `result` as the window manager's
  // result id. Returns 2.
  int CloseWith(InputEvent& event, int32_t result);

  // Shows or hides a page of controls (active and visible, or neither).
  void ShowPage(const std::vector<TWidget*>& page, bool show);

  TTextWidget* statusLine = nullptr;  // owned by the control vector like every control

 private:
  bool closing_ = false;
  int32_t closeResult_ = 0;
};

// Row `row` of a "Help.txt" section whose first row is `firstRow`: its status text and its
// right-click text, both empty outside the section or before the table is read.
HelpTextPair HelpRow(int section, int firstRow, int row);

// Shows or hides a control (nothing for none); a hidden control still takes presses.
void SetWidgetVisible(TWidget* widget, bool visible);

// The events a button's routine answers: the right-click that asks for its help, and the left
// release that acts.
bool IsHelpClick(const InputEvent& event);
bool IsLeftRelease(const InputEvent& event);
// The right-click text of a "Help.txt" row as a pop-up.
void PopUpHelp(int section, int firstRow, int row);

// Recolours a picture of a screen for the local player (nothing without a game or a picture).
void RecolourForLocalPlayer(TPicture* picture);
