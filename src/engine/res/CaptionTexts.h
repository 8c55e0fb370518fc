// The control captions that some screens set from "jktext.txt" rather than from their own
// tables: a fixed list of (screen category, control id, line) records whose texts start-up
// fills in. A screen sends each record of its category to its controls as a set-text command
// (ShowCaptionTexts, engine/ui/TWindow.h).
#pragma once

#include <cstdint>

struct CaptionText {
  uint8_t category;    // the screen: 6 hero screen, 9 kingdom overview, 12 shipyard, 14 thieves'
                       // guild rankings, 22 tavern, 24 town gate, 25 blacksmith
  uint16_t controlId;  // the control that shows the text
  uint16_t line;       // its line in "jktext.txt"
  const char* text;    // the line's text; null until LoadCaptionTexts has run
};

constexpr int CAPTION_TEXT_COUNT = 37;
constexpr int CAPTION_TEXT_LINES = 44;  // lines 0-43; 0, 10, 12, 15, 36, 39 and 42 are not used
extern CaptionText captionTexts[CAPTION_TEXT_COUNT];

// Reads "jktext.txt" as lines and points every record at its line. False when the table is
// missing or too short (start-up then fails).
bool LoadCaptionTexts();
// Forgets the texts (with the other start-up texts, when the cache is emptied).
void ClearCaptionTexts();
