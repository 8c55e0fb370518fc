// The art of the town's shops and lists, drawn by code: the tavern (background, the hero
// selection frame, the strips behind the description and the status bar, the hire and guild
// buttons), the blacksmith and the shipyard (backgrounds and the pictures behind the war machine
// and the boat), the town chooser (background and row highlight) and the thieves' guild
// (background and column strips).
#pragma once

struct DataSet;

void AddTownShopArt(DataSet& data);
