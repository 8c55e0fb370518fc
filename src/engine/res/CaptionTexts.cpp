/*
 * Keeps a fixed table of captions whose texts point into one loaded set of lines instead of being
 * copied. Loading looks up each row's text by its line number, and clearing sets the texts back to
 * null. A text is therefore usable only between the two.
 */
#include "engine/res/CaptionTexts.h"

#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/res/TextLines.h"

CaptionText captionTexts[CAPTION_TEXT_COUNT] = {
    // Hero screen.
    {6, 101, 1, nullptr}, {6, 102, 2, nullptr}, {6, 103, 3, nullptr}, {6, 104, 4, nullptr},
    {6, 105, 5, nullptr}, {6, 106, 6, nullptr}, {6, 107, 7, nullptr}, {6, 108, 8, nullptr},
    {6, 109, 9, nullptr},
    // Kingdom overview.
    {9, 41, 11, nullptr},
    // Shipyard.
    {12, 1, 13, nullptr}, {12, 2, 14, nullptr},
    // Thieves' guild player rankings.
    {14, 800, 16, nullptr}, {14, 801, 17, nullptr}, {14, 802, 18, nullptr}, {14, 803, 19, nullptr},
    {14, 804, 20, nullptr}, {14, 805, 21, nullptr}, {14, 806, 22, nullptr}, {14, 807, 23, nullptr},
    {14, 604, 24, nullptr}, {14, 605, 25, nullptr}, {14, 606, 26, nullptr}, {14, 607, 27, nullptr},
    {14, 608, 28, nullptr}, {14, 609, 29, nullptr}, {14, 610, 30, nullptr}, {14, 611, 31, nullptr},
    {14, 612, 32, nullptr}, {14, 620, 33, nullptr}, {14, 621, 34, nullptr}, {14, 622, 35, nullptr},
    // Tavern.
    {22, 1, 37, nullptr}, {22, 3, 38, nullptr},
    // The town gate's choice of town.
    {24, 1, 40, nullptr}, {24, 2, 41, nullptr},
    // Blacksmith.
    {25, 2, 43, nullptr},
};

namespace {
TextLines* captionLines = nullptr;  // held for the whole run: the texts point into it
}

bool LoadCaptionTexts() {
  TextLines* lines = GetStartupLines("jktext.txt", CAPTION_TEXT_LINES);
  // A failed load returns before anything changes, so texts from an earlier load stay in place.
  if (!lines) return false;
  for (CaptionText& caption : captionTexts) caption.text = lines->Line(caption.line);
  // On a reload the old lines go only after every caption points into the new ones. If the same
  // object comes back it is kept, since the texts point into it.
  if (captionLines && captionLines != lines) ResourceManager::Release(captionLines);
  captionLines = lines;
  return true;
}

void ClearCaptionTexts() {
  // No caption may keep a pointer once the lines are forgotten.
  for (CaptionText& caption : captionTexts) caption.text = nullptr;
  captionLines = nullptr;
}
