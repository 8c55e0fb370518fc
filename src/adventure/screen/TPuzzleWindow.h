// TPuzzleWindow: the puzzle map. Over the screen's frame it shows the 48 puzzle pieces of a
// town type that still hide the map around the grail, with the resource bar and an OK button.
// AdvManager::ShowPuzzleMap builds it, draws the map under the uncovered pieces and runs it
// modally; the window holds the 48 piece pictures while it lives.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/ui/TStandardDialog.h"
#include "world/tables/PuzzleTables.h"

class Bitmap8;
class TResourceBar;

class TPuzzleWindow : public TStandardDialog {
 public:
  enum : int {
    BACKGROUND = 200,
    OK = 30722,
  };

  // Builds the controls, stops the sounds (fading the music out), loads the type's pieces,
  // builds the resource bar and draws the window.
  explicit TPuzzleWindow(int townType);
  ~TPuzzleWindow() override;

  int HandleEvent(InputEvent& event) override;

  // Draws into the screen every piece (all) or only those whose reveal position the game's
  // reveal mask leaves clear, then fills the resource bar; answers how many pieces it drew.
  int DrawPieces(bool all);

  int townType = 0;
  std::unique_ptr<TResourceBar> resourceBar;
  std::array<Bitmap8*, PUZZLE_PIECES> pieces{};  // by piece number
};
