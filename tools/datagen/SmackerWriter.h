// SmackerWriter: writes palette clips in the Smacker format ("SMK2"), the format of the game's
// clips. Each frame is coded in 4x4 blocks: a block unchanged since the previous frame is
// skipped, a block of one colour is filled, any other block is stored pixel by pixel through
// the file's Huffman trees. The trees are balanced over the values the clip actually uses, so
// every clip codes exactly what was drawn. Optional sound: 16-bit mono PCM, one piece per frame.
#pragma once

#include <cstdint>
#include <vector>

struct SmackerClip {
  int width = 0;                              // multiple of 4
  int height = 0;                             // multiple of 4
  int frameMs = 100;                          // milliseconds per frame
  uint8_t palette[256][3] = {};               // 6-bit levels (0-63) of red, green, blue
  std::vector<std::vector<uint8_t>> frames;   // width x height palette indices each
  int audioRate = 0;                          // 0: no sound
  std::vector<std::vector<int16_t>> audio;    // per frame, when audioRate is set
};

// The 8-bit value a 6-bit Smacker palette level stands for.
uint8_t SmackerLevel(int level);

std::vector<uint8_t> WriteSmacker(const SmackerClip& clip);
