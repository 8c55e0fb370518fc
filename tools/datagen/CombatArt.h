// The battle's art and sounds, drawn and synthesised by code: the battlefield backgrounds and
// the hex grid and shade pictures, the count box, every creature's battle sprite, the
// missiles, the effect animations the battle plays, the heroes on the battlefield and their
// banners (CombatArt*.cpp); the creatures' sounds and the battle's samples (CombatSounds.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "PictureWriter.h"

void AddCombatArt(DataSet& data);

// The battle's samples, by name without extension, as WAV images.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SynthesiseCombatSamples();

// One picture of a besieged town's works: the piece and picture slot it shows, the screen
// corner the battle draws it at, and the picture.
struct SiegePicture {
  int piece, slot, x, y;
  IndexedCanvas canvas;
};
// Every picture of the town type's works (tests compare the battlefield with them).
std::vector<SiegePicture> DrawSiegeWorks(int townType);
