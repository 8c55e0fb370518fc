// The scenario selection window's art: the two backgrounds, the right-hand panel, the list and
// options panels, the save-name strip, its buttons (size filters, sort columns, difficulties,
// panel switches, begin, load, save and back), the condition, size, bonus and specialty icons,
// the random-choice pictures, the option rows' panels and flags per colour, and the small
// creature portraits of the town pop-up.
#pragma once

struct DataSet;

void AddSelectionWindowArt(DataSet& data);
