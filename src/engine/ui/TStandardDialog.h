// TStandardDialog: the base of the game's dialogs. Besides what a dialog does, it closes itself
// with its default result when the local player's turn runs out or when the network session
// holds a message that the screen underneath must handle.
#pragma once

#include <functional>

#include "engine/ui/TDialog.h"

// What a standard dialog asks on each event its controls leave: whether it must close at once
// (the turn timer ran out, or the session's listener holds a message). app/Seams.cpp installs
// network play's answer; until then nothing forces a close.
struct StandardDialogHooks {
  std::function<bool()> forceClose = [] { return false; };
};
extern StandardDialogHooks standardDialogHooks;

class TStandardDialog : public TDialog {
 public:
  static constexpr int32_t DEFAULT_RESULT = 30721;

  TStandardDialog(int x, int y, int width, int height, int32_t flags);

  int HandleEvent(InputEvent& event) override;
  // The window manager's result becomes the default result and the event the close command.
  // Returns 2. A dialog that holds game objects outside their records gives them back first.
  virtual int ForceClose(InputEvent& event);

  int32_t closeType = EVENT_COMMAND;
  int32_t closeSubCode = CMD_CLOSE;
  int32_t defaultResult = DEFAULT_RESULT;
};
