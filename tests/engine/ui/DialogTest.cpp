// Dialogs: the status bar under the mouse, help texts on right clicks, closing from a button,
// the standard dialog's forced close, and the test dialog run modally from script input.
#include "engine/ui/TDialog.h"

#include "ToolkitFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TStandardDialog.h"
#include "engine/ui/TTestDialog.h"
#include "engine/ui/TTextWidget.h"

namespace {

using DialogTest = ToolkitTest;

TEST_F(DialogTest, StatusBarShowsTheCaptionUnderTheMouseAndChangesOnlyWithTheControl) {
  TTestDialog dialog;
  TTextWidget* bar = dialog.GetStatusBar();
  TWidget* ok = dialog.FindWidget(TTestDialog::ID_OK);
  // Control positions are relative to the dialog while mouse events carry screen positions, so the
  // two are added; 5 pixels further in lands inside the button.
  const int okX = dialog.x + ok->x + 5, okY = dialog.y + ok->y + 5;
  auto move = [&](int x, int y) {
    InputEvent e{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, &dialog};
    return dialog.OnEvent(e);
  };
  EXPECT_EQ(move(okX, okY), 1);
  EXPECT_EQ(bar->Text(), "Accept the test");
  EXPECT_EQ(mouse.cursorFrame, 1);  // over a control
  // Plants a marker: if the next move rewrote the bar, the caption would replace it.
  bar->SetText("changed by someone");
  move(okX + 1, okY);  // the same control: nothing is redone
  EXPECT_EQ(bar->Text(), "changed by someone");
  move(dialog.x + 2, dialog.y + 100);  // the background pictures have no caption
  EXPECT_EQ(bar->Text(), "");
  move(5, 5);  // outside every control
  EXPECT_EQ(mouse.cursorFrame, 0);
  // The pointer returns to the OK button, but the search passes over it while dimmed and finds the
  // background beneath.
  ok->flags |= WIDGET_DIMMED;  // a dimmed control counts as none
  move(okX, okY);
  EXPECT_EQ(dialog.hoveredId, TTestDialog::ID_BACKGROUND);
}

TEST_F(DialogTest, RightClicksOpenHelpOnlyWhereThereIsText) {
  TTestDialog dialog;
  // A caption without a help text is still enough to open the popup; an empty caption without one
  // is not.
  dialog.FindWidget(TTestDialog::ID_CANCEL)->SetTexts("Only a caption", nullptr, false);
  dialog.FindWidget(TTestDialog::ID_OK)->SetTexts("", nullptr, false);
  struct Case {
    int id;
    int answer;
  } cases[] = {{TTestDialog::ID_CREST, 1}, {TTestDialog::ID_CANCEL, 1}, {TTestDialog::ID_OK, 0},
               {TTestDialog::ID_TITLE, 0}, {999, 0}};
  // The popup runs inside OnEvent, so the click that ends it must be queued beforehand. Unloading
  // the script afterwards drops that click where no popup opened, keeping it out of the next case.
  for (const Case& c : cases) {
    Play("click 5 5");  // closes the popup
    InputEvent e{EVENT_COMMAND, CMD_RIGHT_CLICK, c.id, MOD_RIGHT_BUTTON, 0, 0, 0, &dialog};
    EXPECT_EQ(dialog.OnEvent(e), c.answer) << c.id;
    platform::UnloadScript();
  }
  InputEvent leftPress{EVENT_COMMAND, CMD_PRESSED, TTestDialog::ID_CREST, 0, 0, 0, 0, &dialog};
  EXPECT_EQ(dialog.OnEvent(leftPress), 0);
}

class ClosingDialog : public TStandardDialog {
 public:
  ClosingDialog() : TStandardDialog(0, 0, 100, 100, 0) {}
  int OnButtonClick(int id, bool* close) override {
    *close = id == 7;
    return 0;
  }
};

TEST_F(DialogTest, ButtonClicksAndTheForcedCloseEndTheDialog) {
  ClosingDialog dialog;
  InputEvent other{EVENT_COMMAND, CMD_RELEASED, 6, 0, 0, 0, 0, &dialog};
  EXPECT_EQ(dialog.OnEvent(other), 0);
  // The handler rewrites this event in place: the release of button 7 comes back as CMD_CLOSE for
  // CLOSE_ITEM, with answer 2.
  InputEvent closing{EVENT_COMMAND, CMD_RELEASED, 7, 0, 0, 0, 0, &dialog};
  EXPECT_EQ(dialog.OnEvent(closing), 2);
  EXPECT_EQ(closing.subtype, CMD_CLOSE);
  EXPECT_EQ(closing.item, CLOSE_ITEM);

  wm.resultId = -1;
  InputEvent idle{};
  EXPECT_EQ(dialog.OnEvent(idle), 0);  // nothing forces a close
  // The hooks outlive this dialog, so they are reset right after the one call that needs them;
  // left in place, this one would force later standard dialogs to close.
  standardDialogHooks.forceClose = [] { return true; };
  EXPECT_EQ(dialog.OnEvent(idle), 2);
  standardDialogHooks = StandardDialogHooks{};
  EXPECT_EQ(idle.type, EVENT_COMMAND);
  EXPECT_EQ(idle.subtype, CMD_CLOSE);
  EXPECT_EQ(wm.resultId, TStandardDialog::DEFAULT_RESULT);
}

TEST_F(DialogTest, ModalLoopEndsWithTheIdOfTheButtonPressedByClickOrHotKey) {
  // In the last script neither the clicks nor the letter key ends the loop, so the result comes
  // from Escape.
  struct Case {
    std::string input;
    int result;
  } cases[] = {{"move 300 300\nclick 330 345", TTestDialog::ID_OK},
               {"click 500 345", TTestDialog::ID_CANCEL},
               {"key Return", TTestDialog::ID_OK},
               {"key Escape", TTestDialog::ID_CANCEL},
               {"click 330 200\nclick 600 100\nkey a\nkey Escape", TTestDialog::ID_CANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Input is queued before RunModal because that call returns only once the dialog has closed.
    Play(c.input);
    TTestDialog dialog;
    dialog.RunModal(false);
    EXPECT_EQ(wm.resultId, c.result);
    EXPECT_FALSE(dialog.shown);
    platform::UnloadScript();
  }
}

}  // namespace
