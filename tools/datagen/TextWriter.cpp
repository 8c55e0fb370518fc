/*
 * Checks and appends the fields one by one in a single pass, so a bad field met midway clears the
 * output already built.
 */
#include "TextWriter.h"

bool WriteTextTable(const std::vector<TextRow>& rows, std::string& out, std::string& error, bool quoteAll) {
  out.clear();
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t f = 0; f < rows[r].size(); ++f) {
      const std::string& field = rows[r][f];
      if (field.find_first_of("\t\r") != std::string::npos || field.find("\"\"") != std::string::npos) {
        // Both numbers count from zero.
        error = "row " + std::to_string(r) + ", field " + std::to_string(f) +
                ": a TAB, a CR or two quotes in a row cannot be written";
        out.clear();
        return false;
      }
      if (f > 0) out += '\t';
      // By default a"b is written unchanged, because its quote is not first, while "a becomes
      // """a".
      if (quoteAll || (!field.empty() && field[0] == '"')) {
        out += '"';
        for (char c : field) {
          out += c;
          if (c == '"') out += '"';
        }
        out += '"';
      } else {
        out += field;
      }
    }
    out += "\r\n";
  }
  return true;
}
