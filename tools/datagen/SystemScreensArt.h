// The art of the system screens: the system options dialog (its background in the player's
// colours, the six command buttons, the speed, scroll and video buttons, the volume bars and
// the check boxes) and the high-score screen (the two table backgrounds and its four buttons).
#pragma once

struct DataSet;

void AddSystemScreensArt(DataSet& data);
