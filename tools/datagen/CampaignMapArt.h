// The campaign window's map of a campaign's lands: sea, coasts, meadows, woods, hills and
// snowy peaks on old paper in the campaign's mood, the place of every scenario (its stronghold,
// under the region picture the window lays there once the scenario may be chosen) and the
// roads that join them in the order they are played, a compass rose in the sea.
#pragma once

#include "PictureWriter.h"
#include "frontend/campaign/CampaignFile.h"

namespace datagen {

// Paints the 800 x 600 map of `layout` on `c`, with the places of its first `scenarios`
// regions, tinted toward `mood`.
void PaintCampaignMap(RgbCanvas& c, const CampaignLayout& l, int layout, int scenarios, Rgb mood);

}  // namespace datagen
