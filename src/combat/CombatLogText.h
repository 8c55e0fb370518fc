// The combat log's texts: lines of the general text table with names and numbers put into
// their conversions. A table line is data: it is formatted only when its conversions are
// exactly the arguments given, in order (%s a name, %d a number; flags, width and precision
// allowed, %% kept); any other line is used as it stands.
#pragma once

#include <initializer_list>
#include <string>

// One argument of a log text: a name or a number.
struct LogArg {
  LogArg(const std::string& text) : isNumber(false), text(text) {}
  LogArg(const char* text) : isNumber(false), text(text ? text : "") {}
  LogArg(int number) : isNumber(true), number(number) {}

  bool isNumber;
  std::string text;
  int number = 0;
};

std::string FormatLogText(const char* format, std::initializer_list<LogArg> args);
