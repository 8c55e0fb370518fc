// printf-style formatting into a string. A formatted text holds at most FORMAT_STRING_MAX - 1
// characters; anything longer is cut there (never written past the buffer).
//
// FormatString takes a format written in the code (a literal the compiler checks). Never pass
// a text from the text tables, a file or another machine as its format: a table line is data,
// and it goes through FormatText.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

constexpr int FORMAT_STRING_MAX = 512;  // buffer size, terminating zero included

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One argument of a table text: a name (%s), a whole number (%d or %i) or a real number (%f).
struct TextArg {
  TextArg(const std::string& s) : conversion('s'), text(s.c_str()) {}
  TextArg(const char* s) : conversion('s'), text(s ? s : "") {}
  template <std::integral T>
  TextArg(T n) : conversion('d'), number(static_cast<long long>(n)) {}
  template <std::floating_point T>
  TextArg(T r) : conversion('f'), real(static_cast<double>(r)) {}

  char conversion;
  const char* text = "";
  long long number = 0;
  double real = 0;
};

// Formats a line of a text table (or any text that is data) with `args`. The line is
// formatted only when its conversions are exactly the arguments given, in order: %s a name,
// %d or %i a whole number, %f a real number (flags, width and precision allowed, %% kept).
// Any other line, %n above all, is used as it stands; no line can read an argument that was
// not passed or write anywhere. A null line gives "".
std::string FormatTextWith(const char* format, std::span<const TextArg> args);
inline std::string FormatTextWith(const char* format, std::initializer_list<TextArg> args) {
  return FormatTextWith(format, std::span<const TextArg>(args.begin(), args.size()));
}

template <typename... Args>
std::string FormatText(const char* format, const Args&... args) {
  const TextArg list[sizeof...(Args) + 1] = {TextArg(args)..., TextArg("")};
  return FormatTextWith(format, std::span<const TextArg>(list, sizeof...(Args)));
}
