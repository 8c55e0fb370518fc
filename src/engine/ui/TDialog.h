// TDialog: a window that shows the caption of the control under the mouse in its status bar
// (when it has one), opens a control's help text in a popup on a right click, and offers its
// buttons' releases to OnButtonClick, which may close the dialog. The modal loop's callback
// reaches HandleEvent through OnEvent with every event the controls did not consume.
#pragma once

#include "engine/ui/TWindow.h"

class TTextWidget;

class TDialog : public TWindow {
 public:
  TDialog(int x, int y, int width, int height, int32_t flags);

  int OnEvent(InputEvent& event) override;

  virtual int HandleEvent(InputEvent& event);
  // Shows the caption of the control under the screen point in the status bar; false without
  // a status bar.
  virtual bool UpdateStatusText(int screenX, int screenY);
  // Shows the control's help (or its caption) in a popup; false when there is nothing to show.
  virtual bool ShowHelpPopup(int id);
  // A button of the dialog was released; setting *close ends the modal loop (the dialog stores
  // the result it wants first). The answer is ignored.
  virtual int OnButtonClick(int id, bool* close);
  // The control that shows status texts; null for none.
  virtual TTextWidget* GetStatusBar();

  int32_t hoveredId = -1;  // the control whose caption the status bar shows
};
