#include "engine/core/FormatString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string FormatString(const char* format, ...) {
  char buffer[FORMAT_STRING_MAX];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return std::string();
  return std::string(buffer);
}

namespace {

// True when the format's conversions are exactly `expected` in order, each 'd' or 's' ('d'
// also takes 'i').
bool HasConversions(const char* format, const char* expected) {
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    p += std::strspn(p, "-+ #0123456789.");
    if (!*expected || (*p != *expected && !(*expected == 'd' && *p == 'i'))) return false;
    ++expected;
  }
  return *expected == '\0';
}

}  // namespace

std::string FormatTableNumber(const char* format, int value) {
  if (!format) return std::string();
  return HasConversions(format, "d") ? FormatString(format, value) : std::string(format);
}

std::string FormatTableText(const char* format, const char* text) {
  if (!format) return std::string();
  return HasConversions(format, "s") ? FormatString(format, text ? text : "") : std::string(format);
}

std::string FormatTableTexts(const char* format, const char* first, const char* second) {
  if (!format) return std::string();
  return HasConversions(format, "ss") ? FormatString(format, first ? first : "", second ? second : "")
                                      : std::string(format);
}
