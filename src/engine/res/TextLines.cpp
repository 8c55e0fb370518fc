#include "engine/res/TextLines.h"

#include <algorithm>

namespace text_format {

size_t CountLineEnds(const std::vector<char>& text) {
  // The copy carries one extra NUL at the end, which is never a CR.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
}

char* FinishPiece(char* begin, char* end, bool quoted) {
  if (quoted && end > begin) --end;  // the closing quote
  *end = '\0';
  // Collapse every run of two or more quotes into one.
  char* out = begin;
  for (char* in = begin; in < end; ++in) {
    if (*in == '"' && out > begin && out[-1] == '"' && in > begin && in[-1] == '"') continue;
    *out++ = *in;
  }
  *out = '\0';
  return begin;
}

size_t SkipLineEnd(const std::vector<char>& text, size_t cr) {
  // A CR is meant to be followed by LF; a lone CR still ends the line without eating the
  // next line's first byte.
  return (cr + 1 < text.size() && text[cr + 1] == '\n') ? cr + 2 : cr + 1;
}

}  // namespace text_format

TextLines::TextLines(const char* name, std::span<const uint8_t> bytes)
    : Resource(name, RESOURCE_TEXT), text_(bytes.begin(), bytes.end()) {
  text_.push_back('\0');
  const size_t count = text_format::CountLineEnds(text_);
  lines_.reserve(count);
  const size_t size = text_.size() - 1;
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t cr = pos;
    while (cr < size && text_[cr] != '\r') ++cr;
    const bool quoted = pos < cr && text_[pos] == '"';
    char* begin = &text_[quoted ? pos + 1 : pos];
    char* end = &text_[cr];
    while (end > begin && end[-1] == '\t') --end;  // trailing TABs
    lines_.push_back(text_format::FinishPiece(begin, end, quoted));
    pos = text_format::SkipLineEnd(text_, cr);
  }
}

TextLines::~TextLines() = default;

std::unique_ptr<TextLines> TextLines::FromEntry(const char* name, std::span<const uint8_t> entry, std::string&) {
  return std::make_unique<TextLines>(name, entry);
}
