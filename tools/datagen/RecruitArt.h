// The art of the recruitment window, the creature cost popup and the adventure map's garrison
// and creature exchange dialogs, drawn by code: the three backgrounds framed in the player
// colours, the status bar, the button frame, the nine creature backgrounds by town, the four
// buttons of their own and the garrison picture (OK is the dialogs' common one).
#pragma once

#include "PictureWriter.h"

struct DataSet;

void AddRecruitArt(DataSet& data);

// The dialogs' panelling of dark boards in a frame of the player's colour (entries 224-255,
// which the game recolours; the boards keep to entries below them), and a sunken box on it for
// a text or a picture.
IndexedCanvas DialogBackground(int width, int height);
void SunkenBox(IndexedCanvas& c, int x, int y, int w, int h);
// The boards alone, over a rectangle of a picture that uses the general palette.
void PaintBoards(IndexedCanvas& c, int left, int top, int width, int height);
