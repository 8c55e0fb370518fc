// The adventure map's water, lava and rivers shimmer by palette cycling: the idle tick runs
// CycleTerrainPalettes on its palette-cycling deadline (app/Seams.cpp adds the task), every
// 110 ms while a battle screen is open and every 200 ms otherwise. Each step draws again only
// the view cells that show the rotated colours, and only what changed reaches the screen;
// where the view cannot be drawn in part (another window covers it, a hero walks), the
// colours show with the map's next drawing. Main thread only.
#pragma once

#include <cstdint>

constexpr uint32_t PALETTE_CYCLE_BATTLE_MS = 110;
constexpr uint32_t PALETTE_CYCLE_MS = 200;

// The period until the next step, by the screen shown (screenKind).
uint32_t TerrainPaletteCyclePeriod();
// One palette-cycling step on the adventure screen's animated terrain sprites (those that are
// loaded): each colour range moves one step backwards, and the cells of water, lava and the
// cycling rivers in the view are drawn again. Nothing while cycling is switched off
// (paletteCyclingEnabled) or there is no adventure manager.
void CycleTerrainPalettes();
