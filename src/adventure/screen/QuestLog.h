// The quest log: the window that lists a player's open seer-hut quests, one line each (the
// wanted artifact and the seer), sixteen lines at a time with a slider. The adventure screen's
// quest log button, the hero screen and the hero trade screen open it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"

struct SeerHut;

// The indexes, in list order, of the huts whose quest `player` (0-7) took and that nobody has
// completed.
std::vector<int32_t> OpenQuestsOf(const std::vector<SeerHut>& huts, int player);
// The log's line of a hut: general text 465 with the wanted artifact's and the seer's names.
std::string QuestLine(const SeerHut& hut);

class TQuestLogWindow : public TStandardDialog {
 public:
  enum : int {
    X = 205,
    Y = 32,
    WIDTH = 389,
    HEIGHT = 535,
    BACKGROUND = 0,
    FIRST_ROW = 1,  // rows 1-16
    ROWS = 16,
    SLIDER = 17,
    EXIT = 30722,
  };

  // The window over the map's huts `quests` lists (indexes into the map's seer-hut list).
  explicit TQuestLogWindow(std::vector<int32_t> quests);
  ~TQuestLogWindow() override;

  int HandleEvent(InputEvent& event) override;
  // The slider's routine: the quest on row 1 becomes the one at `position`; the rows are
  // written again and the window redrawn.
  void OnScroll(int position);
  // Writes the quests from the first shown one into rows 1-16 (rows past the list keep what
  // they hold).
  void FillRows();
  // The slider's positions: one per first row that still fills the sixteen rows, at least one.
  int SliderPositions() const;

  std::vector<int32_t> quests;
  int firstShown = 0;
};

// The open log, for the slider's routine; null while none is open.
extern TQuestLogWindow* questLogWindow;

// Builds and runs the quest log window of player `player` (0-7) and deletes it.
void ShowQuestLog(int player);
