// The art of the adventure screen's status panels and resource bar, drawn by code: the five
// panel backgrounds with frames where their controls go, the new-day and new-week animations,
// the hourglass, the hall, fort, flag, morale, luck, resource and creature icons, the town
// pictures, the heroes' large portraits and the two resource bar strips (in player 0's colours,
// entries 224-255, which the game recolours for the viewing player).
#pragma once

#include <functional>

struct DataSet;
struct IndexedCanvas;

// Frames of the two hourglass sprites: the falling sand, and the glass by fill level.
constexpr int HOURGLASS_SAND_FRAMES = 6;
constexpr int HOURGLASS_GLASS_FRAMES = 12;
// Frames of the new-day and new-week animations.
constexpr int NEW_DAY_FRAMES = 10;

void AddStatusPanelArt(DataSet& data);
// The small player flags "itgflags.def" (one frame per colour), shown by the status panels and
// the scenario selection window.
void AddPlayerFlagIcons(DataSet& data);
// The resource bars "aresbar.pcx" (adventure screen) and "kresbar.pcx" (kingdom overview), each
// resource's box (x, y, w, h) drawn by `icon` in the bar's palette (the general palette with
// the player ramp at 224-255). The panels' own bars show the resources' initials; the game's
// data draws the resources' pictures there (IconArt_Resources.cpp).
using ResourceBarIcon = std::function<void(IndexedCanvas& c, int resource, int x, int y, int w, int h)>;
void AddResourceBars(DataSet& data, const ResourceBarIcon& icon);
// The hero's status panel "AdStatHr.pcx"; over the boxes of attack, defense, power and
// knowledge (0-3) and of the spell points (4) `picture` marks each in the area (x, y, w, h):
// the plain panel with short captions, the game's data with the skills' pictures
// (IconArt_Skills.cpp).
using PanelPicture = std::function<void(IndexedCanvas& c, int what, int x, int y, int w, int h)>;
void AddHeroPanel(DataSet& data, const PanelPicture& picture);
// The same marks where a hero's summary (as the panel places it) stands (dx, dy) inside another
// picture: the hero quick view's background.
void PaintHeroSummaryPictures(IndexedCanvas& c, int dx, int dy, const PanelPicture& picture);
