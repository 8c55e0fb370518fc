// The spell book's art: the open book in the owner's colour, its page corners, tab strip and
// status bar, the level frames of the four schools and the school pictures.
#pragma once

struct DataSet;

void AddSpellBookArt(DataSet& data);
