// The main menu's art: its backdrop "credits.pcx" (the display pictures' night sky with a
// walled town on its hill) and its three large buttons (new game, load game, quit), 250 x 140
// each, painted plaques with a picture and a name.
#pragma once

struct DataSet;

void AddMainMenuArt(DataSet& data);
