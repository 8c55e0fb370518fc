// The heroes' portraits, painted: each hero's head and shoulders drawn large with the battle
// painter from a look made of the hero's number, class and sex (PortraitArt_Bust.cpp), then
// shrunk into each size over a sky of the class's town and given a palette of its own
// (PortraitArt.cpp). The small portraits "HPS%03d%s.PCX" (48x32) fill the adventure screen's
// hero list and the selection screens; the large "HPL%03d%s.PCX" (58x64) the hero screen, the
// status panel, the tavern and the battle's windows. Private to the generator.
#pragma once

#include <cstdint>
#include <vector>

#include "IconArtKit.h"

struct DataSet;

namespace datagen::combatart {

constexpr int SMALL_PORTRAIT_W = 48, SMALL_PORTRAIT_H = 32;
constexpr int LARGE_PORTRAIT_W = 58, LARGE_PORTRAIT_H = 64;

// Where the bust's own units land in the scratch frame: the base of the neck at (BUST_X,
// BUST_Y), BUST_SCALE pixels to a unit. The head is about 24 units wide and 30 high, its
// middle 32 units above the base of the neck.
constexpr double BUST_X = LargeDrawing::W / 2.0, BUST_Y = 262, BUST_SCALE = 4.5;

// Hero `hero`'s bust drawn large.
LargeDrawing DrawHeroBust(int hero);
// The bust as an 8-bit picture entry, small (the head and the top of the shoulders) or large
// (the head and shoulders).
std::vector<uint8_t> HeroPortrait(LargeDrawing bust, int hero, bool large);
// Both portraits of every hero, painted once: the adventure window's art and the status
// panel's both call this, and whichever comes second finds them there.
void AddHeroPortraits(DataSet& data);

}  // namespace datagen::combatart
