// WorldTables: the static game tables of the world model as text tables of the bitmap
// archive: creatures, creature banks and animation values, artifacts and body slots, spells,
// heroes, classes, specialties, skills, the ballista and movement tables, the building costs
// and the tavern rumours. Numbers, names and descriptions are our own.
#pragma once

#include <map>
#include <string>

struct DataSet;

// Every table by its archive name, as the text the archive stores (TAB-separated, CR LF).
std::map<std::string, std::string> MakeWorldTables();

// Adds every table of MakeWorldTables to the data set.
void AddWorldTables(DataSet& data);
