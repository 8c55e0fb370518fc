/*
 * Formats printf-style arguments into a std::string, cut to FORMAT_STRING_MAX - 1 characters; a
 * formatting error gives an empty string.
 */
#include "engine/FormatString.h"

#include <cstdarg>
#include <cstdio>

std::string FormatString(const char* format, ...) {
  char buffer[FORMAT_STRING_MAX];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return std::string();
  return std::string(buffer);
}
