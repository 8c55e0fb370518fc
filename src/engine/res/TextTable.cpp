/*
 * Counts the CRs to size the row list, then scans each row once to count its TABs and again to cut
 * its fields in place, using the helpers it shares with TextLines.
 */
#include "engine/res/TextTable.h"

#include "engine/res/TextLines.h"

TextTable::TextTable(const char* name, std::span<const uint8_t> bytes)
    : Resource(name, RESOURCE_TEXT), text_(bytes.begin(), bytes.end()) {
  text_.push_back('\0');
  const size_t count = text_format::CountLineEnds(text_);
  rows_.resize(count);
  const size_t size = text_.size() - 1;
  size_t pos = 0;
  for (size_t r = 0; r < count; ++r) {
    size_t cr = pos;
    size_t tabs = 0;
    while (cr < size && text_[cr] != '\r') {
      if (text_[cr] == '\t') ++tabs;
      ++cr;
    }
    std::vector<char*>& row = rows_[r];
    row.reserve(tabs + 1);
    for (size_t f = 0; f <= tabs; ++f) {
      // Quoting does not protect a TAB: a quoted field still ends at the next TAB or CR.
      const bool quoted = pos < cr && text_[pos] == '"';
      size_t end = quoted ? pos + 1 : pos;
      while (end < cr && text_[end] != '\t') ++end;
      char* begin = &text_[quoted ? pos + 1 : pos];
      if (begin > &text_[end]) begin = &text_[end];
      row.push_back(text_format::FinishPiece(begin, &text_[end], quoted));
      // Steps over the TAB that ended this field; after the last field the value is replaced
      // below.
      pos = end + 1;
    }
    // FinishPiece may already have put a NUL over the CR, but SkipLineEnd reads just the byte
    // after it.
    pos = text_format::SkipLineEnd(text_, cr);
  }
}

TextTable::~TextTable() = default;

std::unique_ptr<TextTable> TextTable::FromEntry(const char* name, std::span<const uint8_t> entry, std::string&) {
  return std::make_unique<TextTable>(name, entry);
}
