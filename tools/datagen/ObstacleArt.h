// The battlefield's obstacles drawn by code: a sprite for each of the obstacle kinds and a
// picture for each fixed layout, painted over exactly the hexes the battle blocks for them
// (rocks, trees, bones, pools, craters, wrecks and the like), and the moat mine.
#pragma once

#include "DataSet.h"

void AddObstacleArt(DataSet& data);
