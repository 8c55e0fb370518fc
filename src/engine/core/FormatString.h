// printf-style formatting into a string, for texts built from the text tables and names. A
// formatted text holds at most FORMAT_STRING_MAX - 1 characters; anything longer is cut there
// (never written past the buffer). Never pass a name typed by the player or received from
// another machine as the format: pass it as an argument of "%s".
#pragma once

#include <string>

constexpr int FORMAT_STRING_MAX = 512;  // buffer size, terminating zero included

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats a text from the text tables that should hold exactly one conversion: %d for
// FormatTableNumber, %s for FormatTableText (flags, width and precision allowed, %% kept). A
// text with any other conversions is data gone wrong: it is used as it stands rather than as a
// format.
std::string FormatTableNumber(const char* format, int value);
std::string FormatTableText(const char* format, const char* text);
// The same for a text that should hold exactly two %s conversions.
std::string FormatTableTexts(const char* format, const char* first, const char* second);
