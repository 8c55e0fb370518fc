/*
 * Fills a printf-style format from typed arguments, checking each conversion against its argument
 * before snprintf sees it. Any mismatch returns the raw format.
 */
#include "combat/CombatLogText.h"

#include <cstdio>
#include <cstring>

std::string FormatLogText(const char* format, std::initializer_list<LogArg> args) {
  if (!format) return std::string();
  std::string out;
  const LogArg* arg = args.begin();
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
    // One conversion: its flags, width and precision, then d, i or s for the next argument.
    const size_t length = 1 + std::strspn(p + 1, "-+ #0123456789.");
    const char conversion = p[length];
    const bool number = conversion == 'd' || conversion == 'i';
    // A lone % at the end also lands here, its conversion being the terminating zero.
    if (length > 16 || arg == args.end() || (!number && conversion != 's') || number != arg->isNumber)
      return format;
    const std::string spec(p, length + 1);
    // Each converted argument is cut at 511 characters.
    char buffer[512];
    if (number)
      std::snprintf(buffer, sizeof buffer, spec.c_str(), arg->number);
    else
      std::snprintf(buffer, sizeof buffer, spec.c_str(), arg->text.c_str());
    out += buffer;
    ++arg;
    p += length;
  }
  // Leftover arguments count as a mismatch too.
  return arg == args.end() ? out : std::string(format);
}
