// The description of a town's building, as the town screen's right-click popup, the left-press
// description box and the fort dialog show it.
#pragma once

#include <string>

struct Town;

// The description of building 0-43 of the town's type, from the building text tables. With
// title, the building's name goes in front as "{name}\n\n" (never for dwellings, whose text
// stands alone). With state, the second type's pond and fountain (17 and 21) add what the
// pond gives this week. "" for an id the tables do not describe.
std::string GetBuildingDescription(const Town& town, int building, bool withTitle, bool withState);
