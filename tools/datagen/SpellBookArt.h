// The spell book's art: the open book in the owner's colour, its page corners, tab strip and
// status bar, the level frames of the four schools, the school pictures and the spell icons.
#pragma once

struct DataSet;

void AddSpellBookArt(DataSet& data);
// "spells.def": an emblem per spell id in the colour of its school.
void AddSpellIcons(DataSet& data);
