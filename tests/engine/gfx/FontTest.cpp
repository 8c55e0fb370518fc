// Text layout with a test font whose glyphs can be read back from the pixels: every printable
// glyph is 4 wide (advance 5) and 6 high, column 0 a full bar in the drawing colour, columns 1
// and 2 the character's code in bits, and one shade byte at the bottom of column 3. Reading a
// line back gives its characters, with "{" "}" around those drawn in the highlight colour.
#include "engine/gfx/Font.h"

#include <gtest/gtest.h>

#include "FontWriter.h"

namespace {

constexpr int L = 6;

std::unique_ptr<Font> TestFont() {
  datagen::FontDef def;
  def.lineHeight = L;
  for (int ch = 32; ch < 127; ++ch) {
    auto& g = def.glyphs[ch];
    g.a = 0;
    g.b = 4;
    g.c = 1;
    g.pixels.assign(4 * L, 0);
    int bits = ch - 32;
    for (int y = 0; y < L; ++y) {
      g.pixels[y * 4] = 255;
      if (bits & (1 << y)) g.pixels[y * 4 + 1] = 255;
    }
    if (bits & 64) g.pixels[2] = 255;
    g.pixels[(L - 1) * 4 + 3] = 100;
  }
  std::vector<uint8_t> bytes = datagen::WriteFont(def);
  std::string error;
  auto font = Font::Decode("test.fnt", bytes, &error);
  EXPECT_TRUE(font) << error;
  Palette palette;
  for (int i = 0; i < 256; ++i) palette.colours[i] = static_cast<uint16_t>(0x1000 + i);
  font->SetPalette(palette);
  return font;
}

uint16_t Entry(int e) { return static_cast<uint16_t>(0x1000 + e); }

struct Screen {
  Screen(int w = 120, int h = 40) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  PixelTarget Target() { return PixelTarget{pixels.data(), width, height, width * 2}; }
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Lit(int x, int y) const { return At(x, y) != 0 && At(x, y) != Entry(Font::kShadeEntry); }

  // The characters of the line whose glyph rows start at y; firstX gets the first glyph's column.
  std::string Read(int y, int textEntry = 9, int* firstX = nullptr) const {
    std::string s;
    bool highlighted = false;
    for (int x = 0; x + 3 < width; ++x) {
      bool bar = true;
      for (int r = 0; r < L; ++r) bar = bar && Lit(x, y + r);
      if (!bar) continue;
      if (s.empty() && firstX) *firstX = x;
      bool hl = At(x, y) != Entry(textEntry);
      if (hl != highlighted) s += hl ? '{' : '}';
      highlighted = hl;
      int bits = 0;
      for (int r = 0; r < L; ++r) bits |= Lit(x + 1, y + r) << r;
      bits |= Lit(x + 2, y) << 6;
      s += static_cast<char>(bits + 32);
      x += 3;
    }
    if (highlighted) s += '}';
    return s;
  }
  std::vector<std::string> Lines(int y, int count) const {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(Read(y + i * L));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  int width, height;
  std::vector<uint16_t> pixels;
};

TEST(Font, MeasuresAdvancesBracesAndNewlines) {
  auto font = TestFont();
  EXPECT_EQ(font->LineHeight(), L);
  EXPECT_EQ(font->GetCharWidth('a'), 5);
  EXPECT_EQ(font->GetCharWidth('a' + 256), 5);
  EXPECT_EQ(font->GetCharWidth('\n'), 0);
  EXPECT_EQ(font->GetStringWidth("a{b}\n"), 20);  // braces count as glyphs here
  EXPECT_EQ(font->GetTextWidth("a{bc}d"), 20);    // four glyphs
  EXPECT_EQ(font->GetTextWidth("ab\ncde"), 25);
  EXPECT_EQ(font->GetLongestLineWidth("ab\n{cde}\nf"), 15);
  EXPECT_EQ(font->GetLongestWordWidth("a {bcd}\nef gh"), 15);
}

TEST(Font, HighlightColoursAndShadeBytes) {
  auto font = TestFont();
  Screen s;
  font->DrawText("a{bc}d", s.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, -1);
  EXPECT_EQ(s.Read(0), "a{bc}d");
  EXPECT_EQ(s.At(0, 0), Entry(9));    // colour 0 is entry 9
  EXPECT_EQ(s.At(5, 0), Entry(10));   // its highlight the next entry
  EXPECT_EQ(s.At(3, L - 1), Entry(Font::kShadeEntry));  // glyph bytes 1..254

  Screen direct;
  font->DrawText("a{b}", direct.Target(), 0, 0, 100, 20, 0x105, TEXT_ALIGN_LEFT, -1);
  EXPECT_EQ(direct.At(0, 0), Entry(5));  // 0x100 names the entry itself
  EXPECT_EQ(direct.At(5, 0), Entry(6));

  Screen lines;  // the highlight starts off on every line
  font->DrawText("a{b\nc}d", lines.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, -1);
  EXPECT_EQ(lines.Lines(0, 3), (std::vector<std::string>{"a{b}", "cd"}));
}

TEST(Font, WrapsAtSpacesCutsLongWordsAndAgreesWithCountLines) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
    int wrappedWidth;
  };
  const std::vector<Case> cases = {
      {"hello world", 40, {"hello", "world"}, 25},
      {"hello world", 55, {"hello world"}, 55},
      {"a b", 5, {"a", "b"}, 5},            // the space at the break belongs to no line
      {"ab\ncd", 100, {"ab", "cd"}, 10},
      {"abcdefghij", 22, {"abcd", "efgh", "ij"}, 20},  // a word wider than the box is cut
      {"one two three", 45, {"one two", "three"}, 35},
      {"{hi} there", 20, {"{hi}", "ther", "e"}, 20},   // braces take no room
  };
  auto font = TestFont();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Screen s(120, 40);
    int laid = font->DrawText(c.text, s.Target(), 0, 0, c.width, 40, 0, TEXT_ALIGN_LEFT, -1);
    EXPECT_EQ(laid, static_cast<int>(std::string(c.text).size()));
    EXPECT_EQ(s.Lines(0, 6), c.lines);
    EXPECT_EQ(font->CountLines(c.text, c.width), static_cast<int>(c.lines.size()));
    EXPECT_EQ(font->GetWrappedWidth(c.text, c.width), c.wrappedWidth);
  }
  // A box narrower than one glyph still moves through the text, one character a line.
  EXPECT_EQ(font->CountLines("ab", 3), 2);
}

TEST(Font, LastLineOfTheBoxIsFilledEvenInsideAWord) {
  auto font = TestFont();
  Screen s;
  int laid = font->DrawText("hello world again", s.Target(), 0, 0, 40, L, 0, TEXT_ALIGN_LEFT, -1);
  EXPECT_EQ(s.Lines(0, 3), (std::vector<std::string>{"hello wo"}));
  EXPECT_EQ(laid, 8);  // the box is full after "hello wo"
}

TEST(Font, HorizontalAndVerticalAlignment) {
  auto font = TestFont();
  struct Case {
    int alignment;
    int height;
    int expectX;
    int expectY;
  };
  const std::vector<Case> cases = {
      {TEXT_ALIGN_LEFT, 3 * L, 10, 4},
      {TEXT_ALIGN_CENTRE, 3 * L, 10 + 10, 4},  // "ab" is 10 wide in a 31-wide box: (31 - 10) / 2
      {TEXT_ALIGN_RIGHT, 3 * L, 10 + 21, 4},
      {TEXT_ALIGN_VCENTRE, 3 * L, 10, 4 + L / 2},  // two lines in three: half a line down
      {TEXT_ALIGN_BOTTOM, 3 * L, 10, 4 + L},
      {TEXT_ALIGN_VCENTRE, L, 10, 4},             // more lines than room: (L - L) / 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    Screen s;
    font->DrawText("ab\nab", s.Target(), 10, 4, 31, c.height, 0, c.alignment, -1);
    int x = -1;
    EXPECT_EQ(s.Read(c.expectY, 9, &x), "ab");
    EXPECT_EQ(x, c.expectX);
    EXPECT_EQ(s.Read(c.expectY - 1), "");
  }
}

TEST(Font, CaretOverALetterAfterTheLastAndInAnEmptyText) {
  auto font = TestFont();
  Screen over, expected;
  font->DrawText("abcd", over.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, 3);
  font->DrawText("abcd", expected.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, -1);
  font->DrawGlyph('_', expected.Target(), 15, 0, 9);
  EXPECT_EQ(over.pixels, expected.pixels);

  Screen after;
  font->DrawText("abcd", after.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, 4);
  EXPECT_EQ(after.Read(0), "abcd_");

  Screen empty, underscore;
  font->DrawText("", empty.Target(), 3, 2, 100, 20, 0, TEXT_ALIGN_LEFT, 0);
  font->DrawGlyph('_', underscore.Target(), 3, 2, 9);
  EXPECT_EQ(empty.pixels, underscore.pixels);

  Screen second;  // a caret on the second line is measured from that line's start
  font->DrawText("ab\ncd", second.Target(), 0, 0, 100, 20, 0, TEXT_ALIGN_LEFT, 5);
  EXPECT_EQ(second.Lines(0, 2), (std::vector<std::string>{"ab", "cd_"}));
}

TEST(Font, DrawingStaysInsideTheTargetWhateverTheBox) {
  auto font = TestFont();
  Screen s(12, 4);  // shorter than a line and narrower than the text
  font->DrawText("abcdef", s.Target(), 0, 0, 200, 200, 0, TEXT_ALIGN_LEFT, 6);
  font->DrawGlyph('x', s.Target(), 10, 2, 9);
  font->DrawGlyph('x', s.Target(), -3, -3, 9);
  EXPECT_EQ(s.At(0, 0), Entry(9));
  EXPECT_EQ(s.At(10, 3), Entry(9));  // the glyph at the right edge is cut, not skipped
}

TEST(Font, DamagedFontsAreRefused) {
  datagen::FontDef def;
  def.lineHeight = 2;
  def.glyphs['a'] = {0, 2, 1, {255, 255, 255, 255}};
  std::vector<uint8_t> good = datagen::WriteFont(def);
  std::string error;
  ASSERT_TRUE(Font::Decode("ok.fnt", good, &error)) << error;

  auto patch32 = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> e = good;
    for (int i = 0; i < 4; ++i) e[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return e;
  };
  struct Bad {
    const char* name;
    std::vector<uint8_t> entry;
    const char* says;
  };
  const std::vector<Bad> bad = {
      {"cut inside the offsets", std::vector<uint8_t>(good.begin(), good.begin() + 4000), "glyph offsets"},
      {"glyph past the data", patch32(3104 + 4 * 'a', 2), "outside the glyph data"},
      {"negative glyph width", patch32(32 + 12 * 'a' + 4, 0xFFFFFFFFu), "out of range"},
      {"huge space before", patch32(32 + 12 * 'a', 0x40000000u), "out of range"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_FALSE(Font::Decode("bad.fnt", b.entry, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

}  // namespace
