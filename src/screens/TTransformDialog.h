// TTransformDialog: the town building where a player turns creatures into other creatures at no
// cost. The source army (the visiting hero's, or the town's garrison) is row 0; row 1 is a
// staging army of the dialog's own. Stacks move between the cells by selection (select one
// cell, then press another: the two merge when they hold the same creature, else they swap),
// or all at once into the staging row; Transform turns every staged stack into its target, the
// count unchanged. The staged stacks reach the source army again only when the dialog closes,
// through Cancel or a forced close (and, should it be deleted otherwise, its destructor): a
// closed dialog never keeps a creature.
//
// OpenCreatureTransform builds it for one army, runs it and deletes it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/media/Sample.h"
#include "engine/ui/TSpriteWidget.h"
#include "screens/TStatusLineDialog.h"
#include "world/Army.h"

class TCallbackButton;
class TTextWidget;
class TTransformDialog;

// The creature each creature 0-117 turns into; the war machines have no entry.
constexpr int TRANSFORM_TABLE_SIZE = 118;
extern const std::array<int32_t, TRANSFORM_TABLE_SIZE> TransformTarget;
// True when the creature has a target other than itself; ids outside the table never do.
bool IsTransformableCreature(int creature);

// A cell of the dialog (a portrait, or the highlight over it) that hands presses to the dialog.
class TTransformCell : public TSpriteWidget {
 public:
  TTransformCell(int x, int y, int id, int frame, int row, int column, TTransformDialog& dialog);

  bool OnPress(bool down, bool right) override;

  int32_t row;
  int32_t column;

 private:
  TTransformDialog& dialog_;
};

class TTransformDialog : public TStatusLineDialog {
 public:
  enum : int {
    WIDTH = 600,
    HEIGHT = 485,
    ROWS = 2,
    // "Help.txt" rows of move-all, transform and Cancel.
    HELP_MOVE_ALL = 521,
    HELP_TRANSFORM = 522,
    HELP_CANCEL = 523,
  };

  explicit TTransformDialog(Army& source);
  ~TTransformDialog() override;

  // Shows a cell's creature and count with their status texts.
  void RefreshCell(int row, int column);
  // A press on a cell: selection, merge or swap (left), or the creature's information.
  void PressCell(int row, int column, bool right);

  int OnMoveAll(InputEvent& event);
  int OnTransform(InputEvent& event);
  int OnCancel(InputEvent& event);
  // The network or the turn timer closes the dialog: every staged stack goes back first.
  int ForceClose(InputEvent& event) override;

  Army& Row(int row) const { return *rows_[static_cast<size_t>(row)]; }
  std::pair<int, int> Selected() const { return {selectedRow_, selectedColumn_}; }
  TCallbackButton* TransformButton() const { return transform_; }
  TCallbackButton* MoveAllButton() const { return moveAll_; }
  TTransformCell* Portrait(int row, int column) const { return cells_[Index(row, column)].portrait; }
  TTransformCell* Highlight(int row, int column) const { return cells_[Index(row, column)].highlight; }
  TTextWidget* CountText(int row, int column) const { return cells_[Index(row, column)].count; }
  size_t SoundCount() const { return sounds_.size(); }

 private:
  struct Cell {
    TTextWidget* count = nullptr;
    TTransformCell* portrait = nullptr;
    TTransformCell* highlight = nullptr;
  };
  static size_t Index(int row, int column) { return static_cast<size_t>(row * ARMY_SLOTS + column); }
  void BuildGrid(int x0, int y0, int columns, int rows, int row, int firstColumn);
  void UpdateButtons();
  void RedrawAll();
  // Every staged stack back into the source army.
  void ReturnStaged();
  int NextId() { return nextId_++; }

  Army staging_;
  std::array<Army*, ROWS> rows_;
  std::array<Cell, ROWS * ARMY_SLOTS> cells_;
  int32_t selectedRow_ = -1;
  int32_t selectedColumn_ = -1;
  TCallbackButton* moveAll_ = nullptr;
  TCallbackButton* transform_ = nullptr;
  std::vector<std::pair<Sample*, SoundHandle>> sounds_;  // kept, and stopped, until the end
  int nextId_ = 100;
};

// The creature transformation for an army: the dialog built, run modally and deleted.
// Nothing without a window manager.
void OpenCreatureTransform(Army& army);
