/*
 * Cuts tab-separated text into rows of fields and reads single fields as text, number or mark. The
 * field readers share one lookup that answers an empty string for a column past the row's end, so
 * missing fields read as 0 or unmarked.
 */
#include "world/TableRows.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace table {

const std::string& Text(const TableRow& row, size_t column) {
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

// Text that does not start with a number gives 0, "12x" gives 12, and values beyond int32 stop at
// its limits.
int32_t Int(const TableRow& row, size_t column) {
  const std::string& s = Text(row, column);
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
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

TableRows Split(const std::string& text) {
  TableRows rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TableRow row;
    size_t f = 0;
    // Each line gives at least one field, so blank lines keep their place and row numbers match
    // line numbers.
    while (true) {
      size_t tab = line.find('\t', f);
      if (tab == std::string::npos) {
        row.push_back(line.substr(f));
        break;
      }
      row.push_back(line.substr(f, tab - f));
      f = tab + 1;
    }
    rows.push_back(std::move(row));
    pos = end + 1;
  }
  return rows;
}

}  // namespace table
