/*
 * Feeds short byte strings to the line reader and the table reader and compares the output with
 * literal lists, so each case pins down one rule about CR, TAB or quote handling. The helpers turn
 * parser output into plain string vectors for the comparison. The last test closes the loop: rows
 * go through WriteTextTable and back through the table reader, and fields that could not survive
 * the trip must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextWriter.h"
#include "engine/res/TextLines.h"
#include "engine/res/TextTable.h"

namespace {

// The span borrows the string's storage, so it is valid only while that string lives; a temporary
// argument lasts just until the parser's constructor returns.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> LinesOf(const std::string& text) {
  TextLines lines("t.txt", Bytes(text));
  return {lines.Lines().begin(), lines.Lines().end()};
}

// Copies the fields out before the local table is destroyed, so the result owns its strings.
std::vector<std::vector<std::string>> RowsOf(const std::string& text) {
  TextTable table("t.txt", Bytes(text));
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.Rows()) rows.emplace_back(row.begin(), row.end());
  return rows;
}

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

}  // namespace

TEST(TextLines, SplitsLinesAsTheGameReadsThem) {
  struct Case {
    const char* what;
    std::string text;
    Lines expected;
  };
  const Case cases[] = {
      {"no CR gives no lines", "abc", {}},
      {"bytes after the last CR belong to no line", "abc\r\ndef", {"abc"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"trailing TABs are dropped", "x\t\t\r\n", {"x"}},
      {"quotes around a line are dropped", "\"quoted, text\"\r\n", {"quoted, text"}},
      {"TABs after the closing quote go first", "\"q\"\t\t\r\n", {"q"}},
      {"doubled quotes give one", "say \"\"hi\"\"\r\n", {"say \"hi\""}},
      {"four quotes give one", "a\"\"\"\"b\r\n", {"a\"b"}},
      {"a lone quote", "\"\r\n", {""}},
      {"a bare LF stays inside the line", "one\ntwo\r\nthree\r\n", {"one\ntwo", "three"}},
      {"a CR without LF still ends its line", "a\rb\r\n", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.text), c.expected) << c.what;
  TextLines lines("Some.TXT", Bytes("x\r\n"));
  EXPECT_EQ(lines.Type(), RESOURCE_TEXT);
  EXPECT_STREQ(lines.Name(), "Some.TXT");
}

TEST(TextTable, SplitsRowsIntoFields) {
  struct Case {
    const char* what;
    std::string text;
    Rows expected;
  };
  // A field that opens with a quote loses its first byte and its last. In the case with a TAB
  // inside quotes, the first field is a quote and an a, which leaves nothing; the second opens
  // with b, so it keeps its closing quote.
  const Case cases[] = {
      {"no CR gives no rows", "a\tb", {}},
      {"an empty line is one empty field", "\r\n", {{""}}},
      {"trailing TABs give empty fields", "x\t\t\r\n", {{"x", "", ""}}},
      {"a, b and two empty fields", "a\tb\t\t\r\n", {{"a", "b", "", ""}}},
      {"empty fields in the middle", "\t\tc\r\n", {{"", "", "c"}}},
      {"quoted fields lose their quotes", "\"a b\"\t\"c\"\r\n", {{"a b", "c"}}},
      {"doubled quotes inside a field", "\"say \"\"hi\"\"\"\tx\r\n", {{"say \"hi\"", "x"}}},
      {"a TAB inside quotes still ends the field", "\"a\tb\"\r\n", {{"", "b\""}}},
      {"rows in order, last without CR ignored", "1\t2\r\n3\t4\r\n5", {{"1", "2"}, {"3", "4"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(RowsOf(c.text), c.expected) << c.what;
  // "a, TAB, b": the quoted first field ends at the TAB, dropping the byte before it.
  EXPECT_EQ(RowsOf("\"ab\tc\r\n"), (Rows{{"a", "c"}}));
}

TEST(TextWriter, WritesWhatTheReaderReadsBack) {
  const std::vector<TextRow> rows = {
      {"plain", "", "with \"quotes\" inside"},
      {"\"starts with a quote", "ends with a quote\""},
      {"two\nlines"},
      {""},
  };
  for (bool quoteAll : {false, true}) {
    std::string text, error;
    ASSERT_TRUE(WriteTextTable(rows, text, error, quoteAll)) << error;
    // The reader ignores text after the last CR, so the final row needs its line ending too.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    Rows expected(rows.begin(), rows.end());
    EXPECT_EQ(RowsOf(text), expected) << "quoteAll " << quoteAll;
  }
  std::string text, error;
  // Read back, the TAB would split the field, the CR would end the row, and the doubled quote
  // would shrink to one.
  for (const char* bad : {"a\tb", "a\rb", "a\"\"b"}) {
    EXPECT_FALSE(WriteTextTable({{bad}}, text, error)) << bad;
    EXPECT_TRUE(text.empty());
  }
}
