// The engine's own fonts and interface sprites: every ".fnt" the code names, rendered from
// DejaVu, and the cursors, dialog frame pieces, buttons, slider buttons and message-box icons,
// drawn by code. Each sprite has the group and frame counts its users expect.
#pragma once

struct DataSet;

void AddSpritesAndFonts(DataSet& data);

// The two halves, in GameFonts.cpp and InterfaceSprites.cpp.
void AddGameFonts(DataSet& data);
void AddInterfaceSprites(DataSet& data);
