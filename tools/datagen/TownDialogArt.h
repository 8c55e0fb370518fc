// The art of the town's smaller dialogs, drawn by code: the tavern (background, the hero
// selection frame, the strips behind the description and the status bar, the hire and guild
// buttons), the blacksmith and the shipyard (backgrounds and the pictures behind the war machine
// and the boat, the shared Buy button), the town chooser (background and row highlight) and the
// thieves' guild (background, column strips, the eight player pictures, its exit button).
#pragma once

struct DataSet;

void AddTownDialogArt(DataSet& data);
