// The town screen's art, drawn by code: the panel under the town view ("townscrn.pcx", framed
// in the player colours), the eight town views, every building sprite of the town building
// table with its outline and clickable-mask pictures, the status bar and the split and exit
// buttons.
#pragma once

#include <array>
#include <cstdint>

#include "SpriteWriter.h"

struct DataSet;

void AddTownArt(DataSet& data);

// The still picture of a building of a town type as the town view shows it, at the size of its
// sprite (an empty 1x1 picture for a building the type does not have), in the colours of
// TownArtPalette; and the colours of the type's sky and ground.
datagen::FramePicture DrawTownBuildingStill(int townType, int building);
std::array<uint8_t, 768> TownArtPalette();
struct TownLandColours {
  uint16_t skyTop, skyBottom, ground;
};
TownLandColours TownLand(int townType);
