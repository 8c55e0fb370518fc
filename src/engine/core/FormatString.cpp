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

std::string FormatTextWith(const char* format, std::span<const TextArg> args) {
  if (!format) return std::string();
  std::string out;
  size_t next = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    // One conversion: flags, width and precision (a few characters: no width runs into the
    // millions), then the letter the next argument needs. A name takes no flag but '-'.
    const size_t length = 1 + std::strspn(p + 1, "-+ #0123456789.");
    char conversion = p[length];
    if (conversion == 'i') conversion = 'd';
    if (length > 6 || next == args.size() || conversion != args[next].conversion) return format;
    const std::string flags(p + 1, length - 1);
    if ((conversion == 's' && flags.find_first_of("+ #0") != std::string::npos &&
         flags.find_first_of("+ #0") < flags.find_first_of("123456789.")) ||
        (conversion == 'd' && flags.find('#') != std::string::npos))
      return format;
    // The conversion is formatted on its own, with the letter and size this code chose.
    std::string spec(p, length);
    char buffer[FORMAT_STRING_MAX];
    const TextArg& arg = args[next++];
    int n;
    if (conversion == 'd') {
      spec += "lld";
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), arg.number);
    } else if (conversion == 'f') {
      spec += 'f';
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), arg.real);
    } else {
      spec += 's';
      n = std::snprintf(buffer, sizeof buffer, spec.c_str(), arg.text);
    }
    if (n < 0) return format;
    out += buffer;
    p += length;
  }
  if (next != args.size()) return format;
  if (out.size() >= FORMAT_STRING_MAX) out.resize(FORMAT_STRING_MAX - 1);
  return out;
}
