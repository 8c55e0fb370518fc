// TableRows: a TAB-separated text table as the static-table parsers read it: rows of fields,
// both counted from 0. Parsers take a TableRows value, so start-up hands them the resource
// table and tests hand them tables made by hand. A missing field reads as empty text.
//
// The loaders that fetch a table by name go through FetchTable/FetchLines, the one place that
// asks the resource manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using TableRow = std::vector<std::string>;
using TableRows = std::vector<TableRow>;

namespace table {

// The field, or an empty string when the row is shorter.
const std::string& Text(const TableRow& row, size_t column);
// A decimal integer at the start of the field (leading blanks and a sign allowed); text that
// is not a number gives 0. Values beyond int32 are clamped.
int32_t Int(const TableRow& row, size_t column);
// A floating-point number at the start of the field; 0 when it is not one.
float Float(const TableRow& row, size_t column);
// A mark: the field's first character is neither the end of the field nor a blank.
bool IsMark(const TableRow& row, size_t column);
// Splits a text resource into rows exactly as the resource manager's text tables do.
TableRows Split(const std::string& text);

}  // namespace table

// The named text table of the bitmap archive as rows, or nothing when it is missing.
std::optional<TableRows> FetchTable(const std::string& name);
// The named text resource as lines, or nothing when it is missing.
std::optional<std::vector<std::string>> FetchLines(const std::string& name);

// Lines first .. first + count - 1 of the named text resource into out; false (out unchanged)
// when it is missing or shorter.
bool FetchLinesInto(const std::string& name, std::string* out, size_t count, size_t first = 0);

// Where FetchTable and FetchLines get their text: by default the resource manager's text
// resources; tests and tools may put another source in place (nullptr restores the default).
using TableTextSource = std::optional<std::string> (*)(const std::string& name);
void SetTableTextSource(TableTextSource source);
