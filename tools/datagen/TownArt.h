// The town screen's art, drawn by code: the panel under the town view ("townscrn.pcx", framed
// in the player colours), the eight town views, every building sprite of the town building
// table with its outline and clickable-mask pictures, the status bar and the split and exit
// buttons.
#pragma once

struct DataSet;

void AddTownArt(DataSet& data);
