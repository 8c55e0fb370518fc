// The combat screen's bars and battlefield marks: the control bar "cbar.pcx" and the placement
// bar "CoPlacbr.pcx" (800 x 44, their frames in the player-colour entries 224-255 that the
// battle fills with the acting side's colour), the log line's strip "cRollovr.pcx", the bar's
// buttons "icm001"-"icm007" (48 x 36) and "ICM011"/"ICM012" (198 x 36), the log's arrows
// "ComSlide.def" and the 45 x 52 mouse-hex marker "CCellMrk.pcx".
#pragma once

struct DataSet;

void AddCombatBarArt(DataSet& data);
