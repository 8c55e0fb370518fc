// The art of the town's building dialogs, drawn by code: the town hall's backdrops, a card per
// building of every town type (the building as the town view draws it, on its town's sky), the
// hall's state bars and marks, the purchase dialog's background and Buy button, the exit door
// of the full-screen town dialogs, the fort's backgrounds, portrait backgrounds and statistics
// icons, the mage guild's room, towers, shelves and a scroll per spell, and the thieves'
// guild's player banners.
#pragma once

struct DataSet;

void AddTownDialogArt(DataSet& data);
