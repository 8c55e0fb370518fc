// The two pickers of a map target laid over the adventure screen while a spell waits for one:
// a free cell (TCellTargetWindow) or a boat without a hero (TBoatTargetWindow). They draw
// nothing; the pointer shows over which cells a press would be taken, and the map keeps
// animating underneath. The window manager's result is 1 when a target was pressed, else 0
// (Escape, or a close the network forced).
#pragma once

#include <cstdint>

#include "engine/ui/TStandardDialog.h"

class TCellTargetWindow : public TStandardDialog {
 public:
  static constexpr int CELL_CURSOR = 41;
  static constexpr int BOAT_CURSOR = 42;
  TCellTargetWindow();
  ~TCellTargetWindow() override;
  int HandleEvent(InputEvent& event) override;
  // Whether the map cell at the packed point may be picked.
  virtual bool IsTarget(uint32_t point) const;
  // The cursor frame shown over a valid target.
  virtual int TargetCursor() const { return CELL_CURSOR; }
  // Whether a release of the Cancel control closes the picker.
  virtual bool ClosesOnCancel() const { return true; }
  int Result() const { return result_; }

 protected:
  int Close(InputEvent& event, int result);
  int result_ = 0;
};

class TBoatTargetWindow : public TCellTargetWindow {
 public:
  int HandleEvent(InputEvent& event) override;
  bool IsTarget(uint32_t point) const override;
  int TargetCursor() const override { return BOAT_CURSOR; }
  bool ClosesOnCancel() const override { return false; }
};

// Runs the picker of a boat (`boat`) or a free cell and gives the cell under the pointer when
// it closed; true when a valid target was pressed and the cell lies on the map.
bool PickMapTarget(bool boat, uint32_t& point);
