// TextLines: a text entry of the bitmap archive read as numbered lines. It keeps its own copy
// of the entry's bytes and cuts it in place, so every line is a pointer into that copy and
// stays valid as long as the resource lives. Start-up loaders keep such resources for the
// whole run and store the line pointers in global arrays.
//
// The .txt format: single-byte characters; a line ends with CR LF and the number of lines is
// the number of CR bytes (bytes after the last CR belong to no line). Trailing TABs are
// dropped; a line that begins with a double quote loses its first and last character; inside
// a line every run of two or more double quotes becomes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

// Splits a .txt entry into lines or rows in place. Shared by TextLines and TextTable.
namespace text_format {
// The number of CR bytes: the number of lines (rows) of the entry.
size_t CountLineEnds(const std::vector<char>& text);
// Drops the first and last character of a quoted piece and collapses runs of quotes in
// [begin, end), writing the terminating NUL. Returns the piece's start.
char* FinishPiece(char* begin, char* end, bool quoted);
// The index just past the line end at `cr` (CR LF, or a lone CR).
size_t SkipLineEnd(const std::vector<char>& text, size_t cr);
}  // namespace text_format

class TextLines : public Resource {
 public:
  // Builds the lines of type RESOURCE_TEXT under `name` from a copy of the bytes.
  TextLines(const char* name, std::span<const uint8_t> bytes);
  ~TextLines() override;

  // The cache's decoder: every byte sequence gives lines, so this never fails.
  static std::unique_ptr<TextLines> FromEntry(const char* name, std::span<const uint8_t> entry, std::string& error);

  size_t LineCount() const { return lines_.size(); }
  // Line i (0-based); the caller checks i < LineCount(). The text may be changed in place
  // (for example to upper-case a first letter) but never lengthened.
  char* Line(size_t i) const { return lines_[i]; }
  const std::vector<char*>& Lines() const { return lines_; }

 private:
  std::vector<char*> lines_;  // one pointer per CR, into text_
  std::vector<char> text_;    // the owned copy of the entry's bytes plus a final NUL, cut in place
};
