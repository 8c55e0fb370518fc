#include "MainMenuArt.h"

#include "DataSet.h"
#include "SpritesAndFonts.h"

void AddMainMenuArt(DataSet& data) {
  constexpr int kWidth = 250;
  constexpr int kHeight = 140;
  // Distinct hues: green for a new game, blue for loading, red for quitting.
  AddButtonSprite(data, "mmenung.def", kWidth, kHeight, 5, "New Game");
  AddButtonSprite(data, "mmenulg.def", kWidth, kHeight, 10, "Load Game");
  AddButtonSprite(data, "mmenuqt.def", kWidth, kHeight, 0, "Quit");
}
