// TextTables: the game's text tables. Each table is kept as a source file in
// tools/datagen/tables/ named as its archive entry ("genrltxt.txt", "Help.txt"): one line per
// row with the fields separated by TABs, "\n" standing for a line break inside a field. The
// generator turns each into the game's .txt form (CR LF, quoting where needed) and adds it to
// the bitmap archive. A later part of the game adds its tables by adding files there.
#pragma once

#include <string>

#include "DataSet.h"

// The folder of the table sources, compiled in.
std::string TextTableSourceDir();

// Adds every table of `dir` to the data set. False, with the reason in `error`, when a source
// cannot be read or holds a field that the .txt form cannot hold.
bool AddTextTables(const std::string& dir, DataSet& data, std::string& error);
