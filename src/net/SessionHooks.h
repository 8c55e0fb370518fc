// SessionHooks: what beginning a network session asks of the layers above the network code.
// The front end knows the map started last, which a lobby launch takes as the set-up's map;
// the adventure screen keeps a flag that stays set from start-up until the first network
// session begins. app/Seams.cpp installs both; until then there is no map and nothing to
// clear. Tests install recorders. Main thread only.
#pragma once

#include <functional>
#include <string>

struct SessionHooks {
  // The map file the front end started last; empty when none.
  std::function<std::string()> lastMapPath = [] { return std::string(); };
  // A network session begins at this machine (hosted, joined or launched by the lobby).
  std::function<void()> sessionBegun = [] {};
};
extern SessionHooks sessionHooks;
