// The video table: every clip the program plays, by row number. A constant of the program; the
// clips themselves live in the video archive under "NAME.smk" or "NAME.bik".
#pragma once

#include <cstdint>

struct VideoTableEntry {
  const char* clip;      // main clip, without extension
  const char* loopClip;  // takes over when the main clip ends, "" for none
  uint8_t bink;          // 1: the clip also exists as a Bink file
  uint8_t showLoop;      // 1: show the loop clip's first frame at once when it takes over
  uint8_t fadeAtEnd;     // 1: fade the screen out at the end (or on a skip) instead of redrawing
  uint8_t openFlag;      // 1: open the main clip with the player's extra open flag
  uint8_t loopAtEnd;     // 1: a Smacker clip keeps running at its end instead of closing
};

constexpr int VIDEO_TABLE_ROWS = 51;
constexpr int FIRST_SMACKER_ROW = 15;  // rows below this always play with Bink
constexpr int SPEED_TEST_ROW = 14;
constexpr int CLOSING_CLIP_ROW = 50;

extern const VideoTableEntry videoTable[VIDEO_TABLE_ROWS];

// True when `row` plays with the Bink player: rows below 15 always, later rows whose bink byte
// is set when the "Bink Video" setting is on.
bool VideoRowUsesBink(int row, bool binkSetting);
