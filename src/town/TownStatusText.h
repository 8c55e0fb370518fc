// What the town screen's status bar says over its buildings and panel controls, and which
// dwelling a horde building recruits from.
#pragma once

#include <string>

// The dwelling (0-13: levels 0-6, then their upgrades) whose creatures horde building 18, 19,
// 24 or 25 of a town type recruits; -1 for any other building or type.
int HordeDwelling(int townType, int building);

// The status text over building 0-43 of a town type, or over the panel's income (160) and exit
// button (30720); "" where the bar says nothing.
std::string TownStatusText(int townType, int id);
