// The art of the recruitment window, the creature cost popup and the adventure map's garrison
// and creature exchange dialogs, drawn by code: the three backgrounds framed in the player
// colours, the status bar, the button frame, the nine creature backgrounds by town, the four
// buttons of their own and the garrison picture (OK is the dialogs' common one).
#pragma once

struct DataSet;

void AddRecruitArt(DataSet& data);
