// The one place where the static-table loaders reach the resource archive.
#include "world/TableRows.h"

namespace {

TableTextSource textSource = nullptr;

std::optional<std::string> DefaultSource(const std::string&) {
  // The resource manager is not built yet: no table can be fetched.
  return std::nullopt;
}

std::optional<std::string> FetchText(const std::string& name) {
  return textSource ? textSource(name) : DefaultSource(name);
}

}  // namespace

void SetTableTextSource(TableTextSource source) { textSource = source; }

std::optional<TableRows> FetchTable(const std::string& name) {
  auto text = FetchText(name);
  if (!text) return std::nullopt;
  return table::Split(*text);
}

std::optional<std::vector<std::string>> FetchLines(const std::string& name) {
  auto text = FetchText(name);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  for (auto& row : table::Split(*text)) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
    lines.push_back(std::move(line));
  }
  return lines;
}
