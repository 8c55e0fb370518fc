/*
 * Turns each .txt file of a folder into one text entry of the data set. A file is read whole, cut
 * into lines and then into TAB fields, unescaped, and passed through WriteTextTable before
 * AddText. The first failure ends the run, and tables added before it stay in the data set.
 */
#include "TextTables.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TextWriter.h"
#include "platform/Paths.h"

#ifndef TARNHOLT_TABLE_SOURCE_DIR
#error "TARNHOLT_TABLE_SOURCE_DIR must name tools/datagen/tables"
#endif

std::string TextTableSourceDir() { return TARNHOLT_TABLE_SOURCE_DIR; }

namespace {

// Empty parts are kept: "a\t\tb" gives three fields, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by n is converted; other backslashes, even a last one, stay as
    // they are.
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

bool AddTextTables(const std::string& dir, DataSet& data, std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
  if (ec) {
    error = "cannot list " + dir + ": " + ec.message();
    return false;
  }
  // Directory order is unspecified, so sorting fixes the order in which tables are added.
  std::sort(sources.begin(), sources.end());
  for (const auto& path : sources) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path.string(), bytes)) {
      error = "cannot read " + path.string();
      return false;
    }
    std::string source(bytes.begin(), bytes.end());
    // Without this, "a\nb\n" would split into three rows, the last holding one empty field.
    if (!source.empty() && source.back() == '\n') source.pop_back();
    std::vector<TextRow> rows;
    // An empty file must give no rows, but Split would return one.
    if (!bytes.empty()) {
      for (std::string line : Split(source, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        TextRow row;
        for (const std::string& field : Split(line, '\t')) row.push_back(Unescape(field));
        rows.push_back(std::move(row));
      }
    }
    std::string text;
    if (!WriteTextTable(rows, text, error)) {
      error = path.filename().string() + ": " + error;
      return false;
    }
    data.AddText(path.filename().string(), text);
  }
  return true;
}
