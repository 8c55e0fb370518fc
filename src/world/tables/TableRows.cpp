/*
 * Reads single fields leniently: the number and mark readers go through Text, so a column past the
 * row's end acts like an empty field, giving 0 or no mark.
 */
#include "world/tables/TableRows.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace table {

const std::string& Text(const TableRow& row, size_t column) {
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

int32_t Int(const TableRow& row, size_t column) {
  const std::string& s = Text(row, column);
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  // strtoll itself stops at the long long limits, so even longer digit strings end up clamped
  // here.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

float Float(const TableRow& row, size_t column) {
  const std::string& s = Text(row, column);
  return std::strtof(s.c_str(), nullptr);
}

bool IsMark(const TableRow& row, size_t column) {
  const std::string& s = Text(row, column);
  return !s.empty() && s[0] != ' ' && s[0] != '\t';
}

}  // namespace table
