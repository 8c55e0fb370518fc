// TTestDialog: developer-only dialogs that show the toolkit's controls on an otherwise empty
// screen, so that scripted end-to-end runs (and a developer trying a control) can move the
// mouse over them, press them and look at the result. `tarnholt --test-dialog NAME` runs one
// after start-up; its answer (the window manager's result id) goes to standard error as
// "tarnholt: test dialog NAME answered ID", and the program then goes on as usual. Nothing of
// the game reaches these dialogs. Besides the "controls" dialog, the names "box1" to "box10"
// show a message box of that style with components, "timeout" a box in automatic play, "list"
// ten components in boxes of eight, and "fileerror" the file error box.
#pragma once

#include <string>

#include "engine/ui/TDialog.h"

class TEditBox;
class TTextWidget;

class TTestDialog : public TDialog {
 public:
  // Control ids of the "controls" dialog.
  enum ControlId : int {
    ID_TITLE = 1,       // the heading
    ID_CREST = 2,       // a sprite control with a caption and help text
    ID_OK = 3,          // closes with its id; hot key Enter
    ID_CANCEL = 4,      // closes with its id; hot key Esc
    ID_STATUS = 5,      // the status bar
    ID_EDIT = 6,        // an edit box of at most 9 characters
    ID_SLIDER = 7,      // a keyboard slider of 11 positions, page step 5
    ID_BACKGROUND = 100,  // the parchment tiles (100, 101)
    ID_BORDER = 102,    // the outline
  };
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 240;

  TTestDialog();
  ~TTestDialog() override;

  TTextWidget* GetStatusBar() override { return statusBar_; }

  int sliderPosition = 0;  // as the slider last reported it
  TEditBox* edit = nullptr;

 private:
  TTextWidget* statusBar_ = nullptr;
};

// The dialog the command line asked for ("" for none).
extern std::string requestedTestDialog;
// True for a name RunTestDialog knows.
bool IsTestDialogName(const std::string& name);
// Runs the named test dialog modally and reports its answer on standard error.
void RunTestDialog(const std::string& name);
