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

// True when the format's only conversion is one of `allowed` ('d', 's' or 'f').
bool HasOneConversion(const char* format, char allowed) {
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    p += std::strspn(p, "-+ #0123456789.");
    if (*p != allowed && !(allowed == 'd' && *p == 'i')) return false;
    ++conversions;
  }
  return conversions == 1;
}

}  // namespace

std::string FormatTableNumber(const char* format, int value) {
  if (!format) return std::string();
  return HasOneConversion(format, 'd') ? FormatString(format, value) : std::string(format);
}

std::string FormatTableText(const char* format, const char* text) {
  if (!format) return std::string();
  return HasOneConversion(format, 's') ? FormatString(format, text ? text : "") : std::string(format);
}

std::string FormatTableReal(const char* format, double value) {
  if (!format) return std::string();
  return HasOneConversion(format, 'f') ? FormatString(format, value) : std::string(format);
}
