// The general and screen texts that start-up loads from the text tables and that every
// subsystem shows by number. Each loader keeps its text resource for the whole run; the
// arrays point into it.
#pragma once

// Lines of "genrltxt.txt", indexed by line number; null until loaded.
extern const char* const* generalText;
extern int generalTextCount;

// generalText[index], or "" when the table is not loaded or has no such line.
const char* GeneralText(int index);
