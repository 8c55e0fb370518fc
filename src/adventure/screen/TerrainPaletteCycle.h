// The adventure map's water, lava and rivers shimmer by palette cycling: the idle tick runs
// CycleTerrainPalettes on its palette-cycling deadline (app/Seams.cpp adds the task), every
// 110 ms while a battle screen is open and every 200 ms otherwise. The rotated colours reach
// the screen when the map is next drawn; only palettes change. Main thread only.
#pragma once

#include <cstdint>

constexpr uint32_t PALETTE_CYCLE_BATTLE_MS = 110;
constexpr uint32_t PALETTE_CYCLE_MS = 200;

// The period until the next step, by the screen shown (screenKind).
uint32_t TerrainPaletteCyclePeriod();
// One palette-cycling step on the adventure screen's animated terrain sprites (those that are
// loaded): each colour range moves one step backwards. Nothing while cycling is switched off
// (paletteCyclingEnabled) or there is no adventure manager.
void CycleTerrainPalettes();
