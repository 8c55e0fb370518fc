// THighScoreWindow: the full-screen high-score screen. It shows one of the two tables of
// `highScoreManager` over its own background, with each row's creature (picked by the row's
// score) animating beside it; the two table buttons (keys C and S) switch tables, Reset puts
// the default rows back into the tables and into "HiScore.dat", Exit (Enter, Esc) leaves.
// ShowHighScores builds, runs and destroys it; `highScoreWindow` points to it meanwhile. The
// modal loop's free callback, HighScoreWindowCallback, does the work. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/TWindow.h"
#include "frontend/HighScoreManager.h"

class Bitmap16;
class TSpriteWidget;

// The control ids of the high-score screen.
enum : int32_t {
  HIGH_SCORE_SHOW_CAMPAIGN = 1001,   // hot key C
  HIGH_SCORE_SHOW_STANDARD = 1002,   // hot key S
  HIGH_SCORE_RESET = 1003,
  HIGH_SCORE_STANDARD_ROW = 1004,    // 1004..1014: the creatures of the standard rows
  HIGH_SCORE_CAMPAIGN_ROW = 1015,    // 1015..1025: the creatures of the campaign rows
  HIGH_SCORE_EXIT = 30722,           // hot keys Enter and Esc
};

// General texts of the screen.
constexpr int TEXT_HIGH_SCORE_RANK = 434;
constexpr int TEXT_HIGH_SCORE_NAME = 435;
constexpr int TEXT_HIGH_SCORE_SCENARIO = 436;
constexpr int TEXT_HIGH_SCORE_DAYS = 437;
constexpr int TEXT_HIGH_SCORE_SCORE = 76;
constexpr int TEXT_HIGH_SCORE_CAMPAIGN = 673;
constexpr int TEXT_HIGH_SCORE_RESET_QUESTION = 667;

class THighScoreWindow : public TWindow {
 public:
  static constexpr uint32_t ANIMATION_STEP_MS = 200;

  THighScoreWindow();
  ~THighScoreWindow() override;

  // The shown table's background, headings and rows into the screen bitmap, and the
  // highlight of its button.
  void Draw();
  // Shows the table (HIGH_SCORE_CAMPAIGN or HIGH_SCORE_STANDARD) and draws the whole screen.
  void ShowTable(int table);
  // One animation step of the shown table's creatures once 200 ms have passed.
  void Animate(uint32_t now);
  // Gives every row sprite the creature of its row's score, at frame 0.
  void RefreshCreatures();
  // Draws the window and copies the whole screen to the display.
  void DrawAndShow();

  int shownTable = HIGH_SCORE_STANDARD;
  uint32_t lastStep = 0;
  std::array<Bitmap16*, 2> backgrounds{};  // "hiscore2.pcx", "hiscore.pcx"
  std::array<std::array<TSpriteWidget*, HIGH_SCORE_ROWS>, 2> rowSprites{};
  std::array<std::array<int, HIGH_SCORE_ROWS>, 2> rowFrames{};
};

extern THighScoreWindow* highScoreWindow;

// Builds the screen, runs it until Exit and destroys it.
void ShowHighScores();
int HighScoreWindowCallback(InputEvent& event);
// The reset: asks general text 667; on OK the tables take their defaults and are written to
// "HiScore.dat" (a file that cannot be written is reported with the file error box). True
// when the tables were reset.
bool ResetHighScores();
// The texts of a row as the screen shows them: rank, name, title, then the second value and
// score (standard table) or the score alone (campaign table).
std::array<std::string, 5> HighScoreRowTexts(int table, int row);
