// The one place where the static-table loaders reach the resource archive.
#include <algorithm>
#include <span>

#include "engine/res/ResourceManager.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"
#include "world/tables/TableRows.h"

namespace {

TableTextSource textSource = nullptr;

// Copies every field into its own string, so the rows stay valid after the TextTable is released
// or destroyed.
TableRows RowsOf(const TextTable& t) {
  TableRows rows;
  rows.reserve(t.RowCount());
  for (const auto& row : t.Rows()) {
    TableRow fields;
    fields.reserve(row.size());
    for (const char* f : row) fields.emplace_back(f);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// This is a view, not a copy: text must outlive whatever reads the span.
std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void SetTableTextSource(TableTextSource source) { textSource = source; }

namespace table {

TableRows Split(const std::string& text) { return RowsOf(TextTable("table", BytesOf(text))); }

}  // namespace table

std::optional<TableRows> FetchTable(const std::string& name) {
  // An installed source replaces the resource manager entirely: when it has no text for the name,
  // there is no fallback.
  if (textSource) {
    auto text = textSource(name);
    if (!text) return std::nullopt;
    return table::Split(*text);
  }
  TextTable* t = ResourceManager::GetResourceTable(name.c_str());
  if (!t) return std::nullopt;
  // The rows must be copied before Release, after which t may no longer be used.
  TableRows rows = RowsOf(*t);
  ResourceManager::Release(t);
  return rows;
}

std::optional<std::vector<std::string>> FetchLines(const std::string& name) {
  if (textSource) {
    auto text = textSource(name);
    if (!text) return std::nullopt;
    TextLines lines(name.c_str(), BytesOf(*text));
    return std::vector<std::string>(lines.Lines().begin(), lines.Lines().end());
  }
  // The rumours stay loaded for the whole run: the reference is kept.
  TextLines* lines = ResourceManager::GetResource(name.c_str());
  if (!lines) return std::nullopt;
  return std::vector<std::string>(lines->Lines().begin(), lines->Lines().end());
}

bool FetchLinesInto(const std::string& name, std::string* out, size_t count, size_t first) {
  auto lines = FetchLines(name);
  // With first 2 and count 3 the resource needs at least 5 lines. The test comes before the copy,
  // so out is not left half filled; it must have room for count strings.
  if (!lines || lines->size() < first + count) return false;
  std::copy_n(lines->begin() + static_cast<ptrdiff_t>(first), count, out);
  return true;
}
