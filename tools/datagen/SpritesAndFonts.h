// The engine's own fonts and interface sprites: every ".fnt" the code names, rendered from
// DejaVu, and the cursors, dialog frame pieces, buttons, slider buttons and message-box icons,
// drawn by code. Each sprite has the group and frame counts its users expect.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "SpriteWriter.h"

struct DataSet;

void AddSpritesAndFonts(DataSet& data);

// The two halves, in GameFonts.cpp and InterfaceSprites.cpp.
void AddGameFonts(DataSet& data);
void AddInterfaceSprites(DataSet& data);

// A push button drawn like the interface's own: frames 0 normal, 1 pressed, 2 disabled and
// 3 highlighted, a face of one of the 16 hues and a centred label.
void AddButtonSprite(DataSet& data, const std::string& name, int width, int height, int hue, const std::string& label);
// The four frames of such a button, for sprites that order or reuse them otherwise.
std::vector<datagen::FramePicture> ButtonSpriteFrames(int width, int height, int hue, const std::string& label);

// A one-group interface sprite of `count` icons (alternately a plate and a disc, hues from
// `hue` on) with a short label each.
void AddIconSprite(DataSet& data, const std::string& name, int count, int width, int height, int hue,
                   const std::function<std::string(int)>& label);
// A one-group interface sprite of frames drawn by the caller with the interface palette
// (InterfaceInk gives its entries).
void AddInterfaceSprite(DataSet& data, const std::string& name, const std::vector<datagen::FramePicture>& frames,
                        int format);
// Entries of the interface palette: one of 16 hues (0 red, 5 green, 8 teal, 11 blue) in shades
// 0-3, dark to light; and the plain inks.
uint16_t InterfaceHue(int hue, int shade);
// The colour of that entry: the hues go round the colour wheel, each shade a little lighter.
Rgb InterfaceHueColour(int hue, int shade);
enum InterfaceInk : uint16_t { INK_BLACK = 10, INK_DARK, INK_GREY, INK_LIGHT, INK_WHITE, INK_GOLD, INK_DARK_GOLD, INK_BROWN };
// A label in the interface's small bold face, centred on (cx, cy).
void DrawInterfaceLabel(datagen::FramePicture& p, int cx, int cy, const std::string& text, uint16_t ink);
