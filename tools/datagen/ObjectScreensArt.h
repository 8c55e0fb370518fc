// The art of the screens a hero meets at a university, a hill fort, an altar of sacrifice and a
// town's creature transformation, drawn by code: their backgrounds (framed in the player colours where the game
// recolours them), the university's building and its bars, and the buttons of their own.
#pragma once

struct DataSet;

void AddObjectScreensArt(DataSet& data);
