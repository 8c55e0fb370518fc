// The engine's own fonts and interface sprites: every ".fnt" the code names, rendered from
// DejaVu, and the cursors, dialog frame pieces, buttons, slider buttons and message-box icons,
// drawn by code. Each sprite has the group and frame counts its users expect.
#pragma once

#include <string>
#include <vector>

struct DataSet;

void AddSpritesAndFonts(DataSet& data);

// The two halves, in GameFonts.cpp and InterfaceSprites.cpp.
void AddGameFonts(DataSet& data);
void AddInterfaceSprites(DataSet& data);

// A push button drawn like the interface's own: frames 0 normal, 1 pressed, 2 disabled and
// 3 highlighted, a face of one of the 16 hues and a centred label.
void AddButtonSprite(DataSet& data, const std::string& name, int width, int height, int hue, const std::string& label);
// A sprite of labelled icons, one frame per label: square plates and discs in turn, in hues
// from `hue` on.
void AddIconSprite(DataSet& data, const std::string& name, int width, int height, int hue,
                   const std::vector<std::string>& labels);
