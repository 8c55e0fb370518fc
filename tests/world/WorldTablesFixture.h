// Loads the generated static tables once, through the same loaders start-up calls, so the
// rules under test see a playable data set.
#pragma once

#include <map>
#include <string>

// The generator's tables by name.
const std::map<std::string, std::string>& GeneratedTables();
// Runs every world loader on the generated tables; true when all succeed.
bool LoadGeneratedWorldTables();
// Runs every world loader, in start-up order, on whatever source the tables come from.
bool RunWorldLoaders();
