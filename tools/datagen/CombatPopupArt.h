// The battle screen's side popups and its options dialog: the hero popup "CHrPop.pcx" (78 x
// 202), the stack popups "CCrPop.pcx" (78 x 288) and "SpellInf.pcx" (78 x 126), the small morale
// and luck marks "imrls.def" and "ilcks.def" (seven frames, -3 to +3, 22 x 12), the options
// dialog's background "comopbck.pcx" (481 x 431) and its defaults button "codefaul.def"
// (100 x 48, frame 1 up, frame 0 pressed). Frames in the player-colour entries 224-255, which
// the battle fills with the side's colour.
#pragma once

#include <vector>

#include "SpriteWriter.h"

struct DataSet;

void AddCombatPopupArt(DataSet& data);
// The small morale (arrows) or luck (clover leaves) marks, frame v + 3 for v of -3..+3, 22 x 12;
// the status panel's hero page shows them too.
std::vector<datagen::FramePicture> MoraleLuckMarks(bool luck);
