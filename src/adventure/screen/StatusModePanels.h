// The status panels, one per status mode of the adventure screen: the new day or week, the
// kingdom's towns and players, the selected hero, the selected town, the wait for another
// player's turn, a message with a resource, or a plain message. The adventure manager picks the
// panel by its status mode and builds a new one whenever the mode changes or the shown state
// must be refreshed: a panel shows the game as it was when it was built. Ownership and pacing
// are the base's (TStatusPanel.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "adventure/screen/TStatusPanel.h"

struct Hero;
struct Town;
class TSpriteWidget;
class TTextWidget;
class TWindow;

// Mode 1: "Day n" or, on the first day of any week but the game's first, "Week n", over an
// animation that plays once and stays on its last frame.
class TNewDayPanel : public TStatusPanel {
 public:
  static constexpr int FRAME_DELAY_MS = 100;

  explicit TNewDayPanel(TWindow* owner);
  void Animate() override;
  bool NextFrameTime(uint32_t& time) const override;

  TTextWidget* text = nullptr;
  TSpriteWidget* sprite = nullptr;
  int32_t currentFrame = 0;
  int32_t frameDelay = FRAME_DELAY_MS;
  uint32_t lastFrameTime = 0;  // clock time of the last frame shown
  bool newWeek = false;        // the week panel (silent); else the day panel with its sound
};

// Mode 2: the current player's towns by hall level, and the players still in the game, allies
// (the viewing player's team) above and enemies below.
class TGameStatusPanel : public TStatusPanel {
 public:
  explicit TGameStatusPanel(TWindow* owner);

  // Counts of the current player's towns: village hall, town hall, city hall, capitol.
  std::array<int, 4> hallCounts{};
};

// Mode 3: the current player's selected hero.
class THeroStatusPanel : public TStatusPanel {
 public:
  explicit THeroStatusPanel(TWindow* owner);
};

// The hero panel's contents without its background and army: portrait and name, then with
// `withSkills` the primary skills, spell points, morale and luck.
void PlaceHeroSummary(TStatusPanel& panel, const Hero& hero, bool withSkills);
// The town panel's contents without its background and army: portrait, name and fort, then
// with `withDetails` the hall, the garrison hero's mark, the silo's resources and the income.
void PlaceTownSummary(TStatusPanel& panel, Town& town, bool withDetails);

// Mode 4: the current player's selected town.
class TTownStatusPanel : public TStatusPanel {
 public:
  explicit TTownStatusPanel(TWindow* owner);
};

// Mode 5: whose turn it is. While a computer player moves, its hourglass fills as its heroes
// spend their movement, by at most one frame per tick, and the sand runs.
class TTurnWaitPanel : public TStatusPanel {
 public:
  static constexpr int FRAME_DELAY_MS = 50;

  explicit TTurnWaitPanel(TWindow* owner);
  void Animate() override;
  bool NextFrameTime(uint32_t& time) const override;

  // The movement a computer player has for the turn: 1000 plus its heroes' full daily
  // movement; 0 for a human or defeated player.
  static int32_t MovementTotal(int player);
  // The glass frame for `left` of `total` movement points with `frames` frames.
  static int GlassTarget(int frames, int32_t total, int32_t left);

  TSpriteWidget* crest = nullptr;
  TSpriteWidget* hourglass = nullptr;
  TSpriteWidget* sand = nullptr;
  TTextWidget* title = nullptr;  // "the turn of" and the name, shown for a human player
  TTextWidget* name = nullptr;
  uint32_t lastFrameTime = 0;
  std::array<int32_t, 8> movementTotals{};  // by player
  int32_t playerShown = 0;
  int32_t sandFrame = 0;
  int32_t frameDelay = FRAME_DELAY_MS;
  int32_t glassLevel = 0;
};

// Mode 6: a message with a resource picture and the amount (resource -1: the text alone).
class TResourceMessagePanel : public TStatusPanel {
 public:
  TResourceMessagePanel(TWindow* owner, int resource, int amount, const std::string& text);
};

// Mode 7: a plain message.
class TTextMessagePanel : public TStatusPanel {
 public:
  TTextMessagePanel(TWindow* owner, const std::string& text);
};
