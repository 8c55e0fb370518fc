// What the town screen's status bar says over its buildings and panel controls, and which
// dwelling a horde building recruits from.
#pragma once

#include <string>

struct HelpTextPair;

// Line `line` of the town command texts ("" out of range).
const char* TownCommandText(int line);
// Town help entry `entry` (0-26: the caption and the help text), null out of range.
const HelpTextPair* TownHelpEntry(int entry);
// The town help entry of a resource bar control (amounts 1001-1007, date 1008, areas
// 1009-1015); -1 for any other id.
int ResourceBarHelpEntry(int id);

// The dwelling (0-13: levels 0-6, then their upgrades) whose creatures horde building 18, 19,
// 24 or 25 of a town type recruits; -1 for any other building or type.
int HordeDwelling(int townType, int building);

// The status text over building 0-43 of a town type, or over the panel's income (160) and exit
// button (30720); "" where the bar says nothing.
std::string TownStatusText(int townType, int id);
