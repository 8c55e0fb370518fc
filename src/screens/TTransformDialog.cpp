/*
 * Moves stacks between the caller's army and a staging army, and turns the staged ones into other
 * creatures. A cell passes its press to the dialog, which changes the two armies directly and then
 * refreshes the cells, so the armies hold the state and the widgets mirror it. A staged stack has
 * really left the source army, which is why closing and destruction both go through the step that
 * puts stacks back. That step may run twice, because it skips columns that are already empty.
 */
#include "screens/TTransformDialog.h"

#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TCreatureInfoDialog.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int ALIGN_CENTRE = 1;
constexpr int HELP_SECTION = 16;  // the transformation's "Help.txt" rows
constexpr int SECTION_FIRST_ROW = 521;
constexpr int INFO_X = 119, INFO_Y = 32;
// Creature ids, used both as values in the target table and as the types written into a staged
// stack.
constexpr int COMMON_TARGET = 56, OTHER_TARGET = 68;

// General text lines.
enum : int {
  TEXT_SOURCE_STACK = 482,
  TEXT_SOURCE_CAPTION = 486,
  TEXT_STAGING_CAPTION = 487,
  TEXT_SOURCE_HEADING = 488,
  TEXT_STAGING_HEADING = 489,
  TEXT_TRANSFORMS = 490,
  TEXT_STAYS_ONE = 491,
  TEXT_STAYS_MANY = 492,
};

// Fills every entry with 56 first, then overrides the listed ids with 68. Entry 26 therefore holds
// 68 and entry 0 holds 56. Id 56 is the one creature left as its own target, which is how the code
// tells that it has nothing to turn into.
constexpr std::array<int32_t, TRANSFORM_TABLE_SIZE> MakeTargets() {
  std::array<int32_t, TRANSFORM_TABLE_SIZE> t{};
  for (int32_t& target : t) target = COMMON_TARGET;
  for (int id : {26, 27, 82, 83, 110, 111}) t[static_cast<size_t>(id)] = OTHER_TARGET;
  return t;
}

bool IsCreature(int type) { return type >= 0 && type < NUM_CREATURES; }

// Picks the singular for a count of exactly 1 and the plural for any other. The pointer refers to
// a string inside the traits table, so it needs no freeing; a type outside the table gives an
// empty string.
const char* NameOf(int type, int count) {
  if (!IsCreature(type)) return "";
  const CreatureTraits& t = creatureTraits[static_cast<size_t>(type)];
  return count == 1 ? t.nameSingular.c_str() : t.namePlural.c_str();
}


void ShowHelp(int row) { PopUpHelp(HELP_SECTION, SECTION_FIRST_ROW, row); }

// A stack put into an army: into `column` when that is empty, else wherever the army takes it
// (its stack of the same creature, else its first empty column).
bool PutStack(Army& army, int column, int type, int count) {
  const size_t c = static_cast<size_t>(column);
  // Passing -1 leaves the choice of column to the army. Both callers empty the origin column only
  // when this returns true, so a stack that was refused stays where it was.
  return army.AddCreatures(type, count, army.types[c] == -1 ? column : -1);
}

}  // namespace

// The function is constexpr and its result a constant, so the table is ready before any run-time
// initialiser could read it.
const std::array<int32_t, TRANSFORM_TABLE_SIZE> TransformTarget = MakeTargets();

// The range test comes before the lookup, so callers can pass the empty-column marker -1 without
// testing for it first.
bool IsTransformableCreature(int creature) {
  return creature >= 0 && creature < TRANSFORM_TABLE_SIZE && TransformTarget[static_cast<size_t>(creature)] != creature;
}

// Portrait and highlight are both of this type and differ in their frame, 0 or 1 when built. Each
// keeps its row and column, so a press on either names the same cell.
TTransformCell::TTransformCell(int left, int top, int newId, int newFrame, int newRow, int newColumn,
                               TTransformDialog& dialog)
    : TSpriteWidget(left, top, 58, 64, newId, "twcrport.def", newFrame, 0, false, 0, SPRITE_PLACE_CORNER),
      row(newRow),
      column(newColumn),
      dialog_(dialog) {}

bool TTransformCell::OnPress(bool down, bool right) {
  // A release is not taken here, so one click makes one PressCell call.
  if (!down) return false;
  dialog_.PressCell(row, column, right);
  return true;
}

// Keeps a pointer to the source army, which must outlive the dialog because the destructor may
// still add stacks to it. The widgets are all created before they are attached, and the button
// states are set last.
TTransformDialog::TTransformDialog(Army& source)
    : TStatusLineDialog(100, 67, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), rows_{&source, &staging_} {
  const char* font = "smalfont.fnt";
  staging_.Clear();
  RecolourForLocalPlayer(Own(new TPicture(0, 0, WIDTH, HEIGHT, NextId(), "SkTrnBk.pcx", PICTURE_TYPE)));
  Own(new TTextWidget(25, 21, 257, 18, GeneralText(TEXT_SOURCE_CAPTION), font, 7, -1, ALIGN_CENTRE, 0));
  Own(new TTextWidget(320, 21, 257, 18, GeneralText(TEXT_STAGING_CAPTION), font, 7, -1, ALIGN_CENTRE, 0));
  Own(new TTextWidget(25, 55, 257, 42, GeneralText(TEXT_SOURCE_HEADING), "medfont.fnt", 7, -1, ALIGN_CENTRE, 0));
  Own(new TTextWidget(320, 55, 257, 42, GeneralText(TEXT_STAGING_HEADING), "medfont.fnt", 7, -1, ALIGN_CENTRE, 0));
  // Each army has seven cells: columns 0 to 5 in a 3 by 2 block, and column 6 alone beneath the
  // middle one. The offsets follow the grid steps: 45 + 83 = 128 across and 109 + 2 x 98 = 305
  // down.
  BuildGrid(45, 109, 3, 2, 0, 0);
  BuildGrid(128, 305, 1, 1, 0, 6);
  BuildGrid(334, 109, 3, 2, 1, 0);
  BuildGrid(417, 305, 1, 1, 1, 6);
  const HelpTextPair moveAllHelp = HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_MOVE_ALL);
  moveAll_ = Own(new TCallbackButton(146, 416, 64, 32, NextId(), "AltArmy.def",
                                     [this](InputEvent& e) { return OnMoveAll(e); }, 0, 1));
  moveAll_->SetTexts(moveAllHelp.caption, nullptr, true);
  transform_ = Own(new TCallbackButton(269, 416, 64, 32, NextId(), "AltSacr.def",
                                       [this](InputEvent& e) { return OnTransform(e); }, 0, 1));
  transform_->SetTexts(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_TRANSFORM).caption, nullptr, true);
  auto* cancel = Own(new TCallbackButton(392, 416, 64, 32, NextId(), "iCancel.def",
                                         [this](InputEvent& e) { return OnCancel(e); }, 0, 1));
  cancel->SetTexts(HelpRow(HELP_SECTION, SECTION_FIRST_ROW, HELP_CANCEL).caption, nullptr, true);
  statusLine = Own(new TTextWidget(8, 459, 585, 19, "", font, 1, NextId(), ALIGN_CENTRE, 0));
  for (int column = 0; column < ARMY_SLOTS; ++column) RefreshCell(0, column);
  AttachAllWidgets();
  // The staging army starts empty, so there is nothing to transform yet.
  transform_->SetEnabled(false);
  moveAll_->SetEnabled(source.HasAnyCreature());
}

TTransformDialog::~TTransformDialog() {
  // Should the dialog end by any other way than its own close, nothing staged is lost.
  ReturnStaged();
  for (auto& [sample, handle] : sounds_) {
    // Playback is stopped before the sample is released, so that no sound is left playing from
    // data given back.
    if (soundManager) soundManager->StopSample(handle);
    ResourceManager::Release(sample);
  }
  // The cells hold a reference to this dialog and the buttons call into it, so they are deleted
  // while it still exists.
  DeleteWidgets();
}

// The army column runs on from one grid line to the next. For the grid at 45, 109 with three
// columns, gr = 1 and gc = 1 give column 4 at x = 128, y = 207.
void TTransformDialog::BuildGrid(int x0, int y0, int columns, int gridRows, int row, int firstColumn) {
  int column = firstColumn;
  for (int gr = 0; gr < gridRows; ++gr)
    for (int gc = 0; gc < columns; ++gc, ++column) {
      const int x = x0 + 83 * gc, y = y0 + 98 * gr;
      Cell& cell = cells_[Index(row, column)];
      cell.count = Own(new TTextWidget(x - 5, y + 68, 66, 16, "", "smalfont.fnt", 1, NextId(), ALIGN_CENTRE, 0));
      cell.portrait = Own(new TTransformCell(x, y, NextId(), 0, row, column, *this));
      cell.highlight = Own(new TTransformCell(x, y, NextId(), 1, row, column, *this));
      // The highlight stays hidden until PressCell selects the cell.
      cell.highlight->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    }
}

// Copies one army slot into its widgets, and must be called for each slot that changes. It leaves
// the visibility of the highlight alone, since that belongs to the selection.
void TTransformDialog::RefreshCell(int row, int column) {
  Cell& cell = cells_[Index(row, column)];
  const Army& army = Row(row);
  const int type = army.types[static_cast<size_t>(column)];
  const int count = army.counts[static_cast<size_t>(column)];
  if (type == -1) {
    // The cell stays pressable: an empty cell can be chosen to move a stack into.
    cell.portrait->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    cell.count->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
    for (TWidget* w : {static_cast<TWidget*>(cell.portrait), static_cast<TWidget*>(cell.highlight),
                       static_cast<TWidget*>(cell.count)})
      w->SetTexts("", nullptr, true);
    return;
  }
  const char* name = NameOf(type, count);
  // Creature frames start at 2, after the two frames the cells are built with: creature 0 shows
  // frame 2 and creature 56 frame 58.
  cell.portrait->SetFrame(type + 2);
  cell.count->SetText(FormatString("%d", count).c_str());
  cell.portrait->flags |= WIDGET_VISIBLE;
  cell.count->flags |= WIDGET_VISIBLE;
  std::string status;
  // The source row just names the stack, while the staging row tells what Transform would do to
  // it. A staged stack of type 26 names creature 68 as its result, in the singular or plural that
  // fits the count.
  if (row == 0)
    status = FormatText(GeneralText(TEXT_SOURCE_STACK), name);
  else if (IsTransformableCreature(type))
    status = FormatText(GeneralText(TEXT_TRANSFORMS), name, NameOf(TransformTarget[static_cast<size_t>(type)], count));
  else
    status = FormatText(GeneralText(count == 1 ? TEXT_STAYS_ONE : TEXT_STAYS_MANY), name);
  cell.portrait->SetTexts(status.c_str(), nullptr, true);
  // A selected cell has its highlight over the portrait, so both need the same text.
  cell.highlight->SetTexts(status.c_str(), nullptr, true);
  cell.count->SetTexts(FormatText("%d %s", count, name).c_str(), nullptr, true);
}

// Works out both buttons from the armies, so it has to run after each change to either row. With
// nothing but type 56 staged, Transform is disabled.
void TTransformDialog::UpdateButtons() {
  bool transformable = false;
  for (int column = 0; column < ARMY_SLOTS; ++column)
    transformable |= IsTransformableCreature(staging_.types[static_cast<size_t>(column)]);
  transform_->SetEnabled(transformable);
  moveAll_->SetEnabled(rows_[0]->HasAnyCreature());
}

void TTransformDialog::RedrawAll() {
  // Without a screen the drawing is skipped, but the change to the armies stands.
  if (TWidget::Screen()) Redraw(true, -ALL_IDS, ALL_IDS);
}

// The first left press selects a cell, and a press on another cell moves, merges or swaps and ends
// the selection. A right press, or a second press on the selected cell, shows the creature and
// leaves the selection as it is.
void TTransformDialog::PressCell(int row, int column, bool right) {
  if (row < 0 || row >= ROWS || column < 0 || column >= ARMY_SLOTS) return;
  Army& army = Row(row);
  const size_t c = static_cast<size_t>(column);
  const int type = army.types[c];
  const bool selectedHere = row == selectedRow_ && column == selectedColumn_;
  if (right || selectedHere) {
    if (type != -1 && IsCreature(type)) ShowCreatureTypeInfo(type, INFO_X, INFO_Y, right);
    return;
  }
  // An empty cell can be selected too; pressing a stack next then swaps that stack into it.
  if (selectedRow_ < 0) {
    selectedRow_ = row;
    selectedColumn_ = column;
    cells_[Index(row, column)].highlight->flags |= WIDGET_VISIBLE;
    RedrawAll();
    return;
  }
  // Both references may name the same army, when the two cells are in one row. The slots still
  // differ, because a press on the selected cell has returned above.
  Army& other = Row(selectedRow_);
  const size_t s = static_cast<size_t>(selectedColumn_);
  if (type == other.types[s] && type != -1) {
    // The count is read from the selected slot, so that slot is cleared afterwards. With 5
    // selected and 3 in the pressed cell, 5 are added to the 3. Two empty cells hold equal types
    // as well, but the -1 test sends them to the swap.
    army.AddCreatures(type, other.counts[s], column);
    other.ClearSlot(selectedColumn_);
  } else {
    army.SwapSlots(column, other, selectedColumn_);
  }
  cells_[Index(selectedRow_, selectedColumn_)].highlight->flags &= static_cast<uint16_t>(~WIDGET_VISIBLE);
  RefreshCell(row, column);
  RefreshCell(selectedRow_, selectedColumn_);
  // Reset after the refreshes, which still use the old position as an index.
  selectedRow_ = selectedColumn_ = -1;
  UpdateButtons();
  RedrawAll();
}

// Tries to stage each source stack at its own column number. A stack the staging army refuses
// stays in the source row, and the others still move.
int TTransformDialog::OnMoveAll(InputEvent& event) {
  if (IsHelpClick(event)) return ShowHelp(HELP_MOVE_ALL), EVENT_USED;
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  Army& source = *rows_[0];
  for (int column = 0; column < ARMY_SLOTS; ++column) {
    const size_t c = static_cast<size_t>(column);
    if (source.types[c] == -1) continue;
    if (PutStack(staging_, column, source.types[c], source.counts[c])) source.ClearSlot(column);
  }
  // All cells are refreshed because a stack can land in a different column from the one it left.
  for (int row = 0; row < ROWS; ++row)
    for (int column = 0; column < ARMY_SLOTS; ++column) RefreshCell(row, column);
  UpdateButtons();
  RedrawAll();
  return EVENT_USED;
}

// Changes the type of each staged stack in place and keeps its count. Stacks that become the same
// creature stay in their separate columns here.
int TTransformDialog::OnTransform(InputEvent& event) {
  if (IsHelpClick(event)) return ShowHelp(HELP_TRANSFORM), EVENT_USED;
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  for (int column = 0; column < ARMY_SLOTS; ++column) {
    int32_t& type = staging_.types[static_cast<size_t>(column)];
    if (!IsTransformableCreature(type)) continue;
    // Built from the old type, so it must come before the type is overwritten below.
    const std::string name = FormatString("%skill.82M", creatureTraits[static_cast<size_t>(type)].soundPrefix);
    if (Sample* sample = GetSample(name.c_str())) {
      const SoundHandle handle = soundManager ? soundManager->PlaySample(sample) : SoundHandle{};
      // Recorded even without a sound manager, with an empty handle, so that the destructor still
      // releases the sample.
      sounds_.emplace_back(sample, handle);
    }
    type = TransformTarget[static_cast<size_t>(type)];
    RefreshCell(1, column);
  }
  UpdateButtons();
  RedrawAll();
  return EVENT_USED;
}

// Prefers the column a stack is staged in, and lets the source army choose when that column is
// occupied. A staged slot is cleared only once its stack has been accepted.
void TTransformDialog::ReturnStaged() {
  Army& source = *rows_[0];
  for (int column = 0; column < ARMY_SLOTS; ++column) {
    const size_t c = static_cast<size_t>(column);
    if (staging_.types[c] == -1) continue;
    if (PutStack(source, column, staging_.types[c], staging_.counts[c])) staging_.ClearSlot(column);
  }
}

int TTransformDialog::OnCancel(InputEvent& event) {
  if (IsHelpClick(event)) return ShowHelp(HELP_CANCEL), EVENT_USED;
  if (!IsLeftRelease(event)) return EVENT_UNUSED;
  // Runs before the close, so the stacks are handed back before control returns to the caller.
  ReturnStaged();
  return CloseWith(event, 0);
}

// Unlike Cancel it tests for no click, since the close does not come from a button.
int TTransformDialog::ForceClose(InputEvent& event) {
  ReturnStaged();
  return CloseWith(event, 0);
}

void OpenCreatureTransform(Army& army) {
  if (!heroWindowManager) return;
  // A local object, so its destructor returns anything still staged before this function ends.
  TTransformDialog dialog(army);
  dialog.RunModal(false);
}
