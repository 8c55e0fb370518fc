// What the scripted battle runs share: a script's mouse line at a point of the screen, and the
// middle of a hex of the battlefield on the screen.
#pragma once

#include <string>
#include <utility>

namespace e2e {

// The mouse line `command` at x, y, for example "click 10 20\n".
inline std::string At(const char* command, int x, int y) {
  return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The middle of a hex on the screen (hexes count 17 to a row; odd rows sit half a hex left).
inline std::pair<int, int> HexCentre(int hex) {
  const int row = hex / 17, column = hex % 17;
  return {44 * column + (row % 2 ? 14 : 36) + 22, 42 * row + 112};
}

}  // namespace e2e
