// The main menu's art: its three large buttons (new game, load game, quit), 250 x 140 each.
// The menu's backdrop "credits.pcx" comes with the display pictures.
#pragma once

struct DataSet;

void AddMainMenuArt(DataSet& data);
