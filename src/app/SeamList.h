// The one list of every seam the game installs at start-up (InstallSeams), each with the test
// of whether it is still at its silent default. A seam added to a lower layer for the game
// belongs here, beside its installation; a hook that only lets tests stand in for a piece
// (its default is the real behaviour) does not (docs/seams.md names those).
#pragma once

#include <string>
#include <vector>

struct GameSeam {
  const char* name;
  bool (*installed)();
};

// Every seam the game installs, by the name it has in the code.
const std::vector<GameSeam>& GameSeams();

// Whether the adventure screen's turn screen has the level-up dialog (ScreensSeams.cpp: the turn
// screen names the world's message-box constants, which the toolkit's message box names too).
bool LevelUpChoiceInstalled();

// The names of the listed seams that are still at their defaults (empty once InstallSeams ran
// after the managers were created).
std::vector<std::string> SeamsLeftAtDefault();
