// The generator's sound, music and video: the sound archive "DATA/tarnholt.snd" (synthesised WAV
// samples), the video archive "DATA/Video.vid" (Smacker clips drawn here) and the MP3 tracks
// "mp3/NAME.mp3" (encoded with LAME). Every name comes from the code's own tables and calls.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "SmackerWriter.h"

struct GeneratedClip {
  std::string fileName;  // name in the video archive, "Tavern.smk"
  SmackerClip clip;      // what was drawn
};

// Pixel sizes (width, height) by clip name, for campaign scenes the game plays larger than their
// small own size.
using ClipSizes = std::map<std::string, std::pair<int, int>>;

// Every clip of the video table, drawn; the campaign scenes named in `sizes` at those sizes.
std::vector<GeneratedClip> DrawClips(const ClipSizes& sizes = {});
// The spell book's page turning over the open book, toward the right or the left
// (SpellBookClips.cpp).
SmackerClip DrawPageTurnClip(bool toRight);
// The tavern's taproom: fire, lantern and the keeper at work (TavernClip.cpp).
SmackerClip DrawTavernClip();
// The samples the code plays, by name without extension, as WAV images.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SynthesiseSamples();

// A media archive: count, then per entry a 40-byte name and the offset (and, with sizes, the
// size), then the data.
std::vector<uint8_t> WriteMediaArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                                       bool withSizes);

// A WAV image of mono samples at the rate, stored with 8 or 16 bits.
std::vector<uint8_t> WavImage(const std::vector<int16_t>& pcm, int rate, int bits);

// The sound archive (the samples above and `moreSamples`), the video archive and the music.
void AddMedia(DataSet& data, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& moreSamples = {},
              const ClipSizes& clipSizes = {});
