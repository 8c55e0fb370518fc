// The town chooser: one town from a list, nine rows at a time with a scroll bar. The gate of the
// town type with town gates (gate mode) and the town portal spell (spell mode) fill and run it.
// A row is selectable when its town has no visiting hero and, in gate mode, still has the gate;
// OK stays disabled until a selectable row is chosen. The answer is the chosen town's id or -1
// (Cancel, or a close the network forced).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/TStandardDialog.h"

class TSlider;
class TTextWidget;

class TTownChooserDialog : public TStandardDialog {
 public:
  enum : int {
    X = 247,
    Y = 65,
    WIDTH = 306,
    HEIGHT = 469,
    BACKGROUND = 0,
    TITLE = 1,
    SUBTITLE = 2,
    PICTURE = 3,
    FIRST_ROW = 4,
    ROWS = 9,
    HIGHLIGHT = 13,
    SLIDER = 14,
    OK = 30722,
    CANCEL = 30721,
    ROW_COLOUR = 1,
    GREYED_COLOUR = 2,
  };

  explicit TTownChooserDialog(bool spellMode);
  ~TTownChooserDialog() override;

  void AddTown(int townId);
  // Prepares the list view (slider, rows, OK disabled) and runs the dialog modally; the answer.
  int Run();
  // The slider gets a position per first row (at least one), the highlight is hidden, the rows
  // are filled and OK is disabled.
  void PrepareView();
  void UpdateRow(int row);
  void OnScroll(int position);
  int HandleEvent(InputEvent& event) override;
  // Whether the list's entry can be chosen now.
  bool Selectable(size_t entry) const;
  // The town a window manager's result stands for: a town of the list, else -1.
  int Answer(int result) const;

  const std::vector<int>& Towns() const { return towns_; }
  int Chosen() const { return chosen_; }
  TSlider* Slider() const { return slider_; }

 private:
  // The highlight hidden, then every row filled (which shows it again on the chosen row).
  void RefreshRows();

  bool spellMode_;
  std::vector<int> towns_;
  int firstVisible_ = 0;
  int chosen_ = -1;
  TSlider* slider_ = nullptr;
};

// The chooser that runs now, for the scroll bar's routine; null outside a run.
extern TTownChooserDialog* townChooserDialog;
