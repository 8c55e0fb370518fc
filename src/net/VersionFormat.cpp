/*
 * Decides whether a received text can serve as a format for two strings, and supplies the fallback
 * when it cannot.
 */
#include "net/VersionFormat.h"

#include <cstring>

bool IsTwoStringFormat(const char* text, size_t size) {
  if (!text) return false;
  // The search stops at `size`, so a field filled without a terminator is refused, not read past
  // its end.
  const void* end = std::memchr(text, '\0', size);
  if (!end) return false;
  const size_t length = static_cast<size_t>(static_cast<const char*>(end) - text);
  int strings = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= length || text[i + 1] != 's') return false;
    ++strings;
    ++i;
  }
  return strings == 2;
}

std::string VersionFormatOrDefault(const char* text, size_t size, const std::string& fallback) {
  return IsTwoStringFormat(text, size) ? std::string(text) : fallback;
}
