// TextTable: a text entry of the bitmap archive read as rows of TAB-separated fields (the
// game data tables and the sectioned screen texts). Like TextLines it owns one copy of the
// entry's bytes, cut in place; every field points into it and lives as long as the resource.
//
// A row has one field more than it has TABs, so an empty line is a row of one empty field, and
// trailing TABs give empty fields. A field that begins with a double quote loses its first and
// last character; quoting does not protect a TAB or a line end. Runs of double quotes collapse
// to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

class TextTable : public Resource {
 public:
  // Builds the table of type RESOURCE_TEXT under `name` from a copy of the bytes.
  TextTable(const char* name, std::span<const uint8_t> bytes);
  ~TextTable() override;

  // The cache's decoder: every byte sequence gives rows, so this never fails.
  static std::unique_ptr<TextTable> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  size_t RowCount() const { return rows_.size(); }
  size_t FieldCount(size_t row) const { return row < rows_.size() ? rows_[row].size() : 0; }
  // Field f of row r, or `fallback` when the table has no such row or field.
  const char* Field(size_t row, size_t field, const char* fallback = "") const {
    if (row >= rows_.size() || field >= rows_[row].size()) return fallback;
    return rows_[row][field];
  }
  const std::vector<std::vector<char*>>& Rows() const { return rows_; }

 private:
  std::vector<std::vector<char*>> rows_;  // one row per CR; each row's fields point into text_
  std::vector<char> text_;                // the owned copy of the entry's bytes plus a final NUL
};
