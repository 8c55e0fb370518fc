// TextWriter: writes a .txt text table as the game reads it: rows of TAB-separated fields, each
// row ended by CR LF. A field that begins with a double quote, or any field when every field
// is to be quoted, is written between quotes with its inner quotes doubled, which the reader
// turns back into the same text. A bare LF inside a field is kept (the fonts break lines there).
#pragma once

#include <string>
#include <vector>

using TextRow = std::vector<std::string>;

// Builds the table's bytes into `out`. False, with the reason in `error`, for a field that
// the format cannot hold: one with a TAB or CR, or with two quotes in a row (the reader would
// make them one).
bool WriteTextTable(const std::vector<TextRow>& rows, std::string& out, std::string& error, bool quoteAll = false);
