// The art of the recruitment window, the creature cost popup and the adventure map's garrison
// and creature exchange dialogs, drawn by code: the three backgrounds framed in the player
// colours, the status bar, the button frame, the nine creature backgrounds by town, the four
// buttons of their own and the garrison picture (OK is the dialogs' common one).
#pragma once

#include "PictureWriter.h"

struct DataSet;

void AddRecruitArt(DataSet& data);

// The dialogs' parchment in a frame of the player's colour (entries 224-255, which the game
// recolours), and a sunken box on it for a text or a picture.
IndexedCanvas DialogBackground(int width, int height);
void SunkenBox(IndexedCanvas& c, int x, int y, int w, int h);
