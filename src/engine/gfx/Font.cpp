// Loading ".fnt" entries, drawing glyphs, lines and wrapped texts, and measuring.
//
// Wrapping lives in one place, WrapLine, which DrawText, CountLines and GetWrappedWidth all use,
// so that the line count used for vertical centring matches what is drawn. Drawing adds two
// things the measuring calls leave out: the overhang of a first glyph with a negative A and a
// last glyph with a negative C, and, on the last line the box can hold, a cut inside a word so
// that the last visible line is filled.
//
// A word wider than the box is cut before the first character that does not fit, and that
// character starts the next line; a line always takes at least one character, so every line
// advances through the text even in a box narrower than a glyph.
#include "engine/gfx/Font.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/BinaryReader.h"

Font* tinyFont = nullptr;
Font* smallFont = nullptr;
Font* mediumFont = nullptr;
Font* bigFont = nullptr;
Font* scriptFont = nullptr;

namespace {

bool IsBrace(char c) { return c == '{' || c == '}'; }

}  // namespace

std::unique_ptr<Font> Font::Decode(const std::string& name, std::span<const uint8_t> entry, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
    if (error) *error = "font \"" + name + "\": " + why;
    return nullptr;
  };
  BinaryReader r(entry);
  r.SetRecord("header");
  auto font = std::unique_ptr<Font>(new Font(name));
  r.Bytes(font->header_.data(), font->header_.size());
  r.SetRecord("character widths");
  for (auto& w : font->widths_) w = Widths{r.I32(), r.I32(), r.I32()};
  r.SetRecord("glyph offsets");
  for (auto& o : font->offsets_) o = r.U32();
  if (!r.Ok()) return fail(r.Error());
  font->lineHeight_ = font->header_[5];
  font->verticalOffset_ = static_cast<int8_t>(font->header_[6]);
  std::span<const uint8_t> glyphs = entry.subspan(kHeaderSize);
  for (int ch = 0; ch < 256; ++ch) {
    const Widths& w = font->widths_[ch];
    if (std::abs(static_cast<int64_t>(w.a)) > kMaxWidth || std::abs(static_cast<int64_t>(w.c)) > kMaxWidth ||
        w.b < 0 || w.b > kMaxWidth) {
      return fail("widths of character " + std::to_string(ch) + " are out of range");
    }
    uint64_t bytes = static_cast<uint64_t>(w.b) * font->lineHeight_;
    if (bytes > 0 && (font->offsets_[ch] > glyphs.size() || bytes > glyphs.size() - font->offsets_[ch])) {
      return fail("glyph of character " + std::to_string(ch) + " lies outside the glyph data");
    }
  }
  font->glyphs_.assign(glyphs.begin(), glyphs.end());
  return font;
}

int Font::ColourEntry(int colour) { return (colour & 0x100) ? (colour & 0xFF) : ((colour + 9) & 0xFF); }

int Font::GetCharWidth(int ch) const {
  const Widths& w = widths_[ch & 0xFF];
  return w.a + w.b + w.c;
}

void Font::DrawGlyphClipped(int ch, const PixelTarget& target, int x, int y, int entry, int clipX0, int clipY0,
                            int clipX1, int clipY1) const {
  if (ch < 0 || ch > 255 || !target.pixels) return;
  const Widths& w = widths_[ch];
  int left = x + w.a;
  int x0 = std::max(left, clipX0), x1 = std::min(left + w.b, clipX1);
  int y0 = std::max(y, clipY0), y1 = std::min(y + lineHeight_, clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  const uint16_t text = palette_.colours[entry & 0xFF];
  const uint16_t shade = palette_.colours[kShadeEntry];
  const uint8_t* glyph = glyphs_.data() + offsets_[ch];
  for (int ty = y0; ty < y1; ++ty) {
    const uint8_t* src = glyph + static_cast<size_t>(ty - y) * w.b;
    uint16_t* dst = target.Row(ty);
    for (int tx = x0; tx < x1; ++tx) {
      uint8_t v = src[tx - left];
      if (v == 255) dst[tx] = text;
      else if (v != 0) dst[tx] = shade;
    }
  }
}

void Font::DrawGlyph(int ch, const PixelTarget& target, int x, int y, int entry) const {
  DrawGlyphClipped(ch, target, x, y, entry, 0, 0, target.width, target.height);
}

void Font::DrawLine(std::string_view line, const PixelTarget& target, int x, int y, int colour, int boxX, int boxY,
                    int boxWidth, int boxHeight, int caret) const {
  const int entry = ColourEntry(colour);
  const int highlight = (entry + 1) & 0xFF;
  auto glyph = [&](unsigned char ch, int gx, int e) { DrawGlyph(ch, target, gx, y, e); };

  if (!line.empty() && CharWidths(static_cast<unsigned char>(line[0])).a < 0) {
    x -= CharWidths(static_cast<unsigned char>(line[0])).a;
  }
  y += verticalOffset_;
  if (y < boxY || y + lineHeight_ > boxY + boxHeight) return;
  if (line.empty()) {
    if (caret != -1) glyph('_', x, entry);
    return;
  }

  bool highlighted = false;
  size_t i = 0;
  // Characters whose glyph would start left of the box are passed over.
  for (; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsBrace(line[i])) {
      highlighted = c == '{';
      continue;
    }
    if (x + CharWidths(c).a >= boxX) break;
    x += GetCharWidth(c);
  }
  for (; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsBrace(line[i])) {
      highlighted = c == '{';
      continue;
    }
    int advance = GetCharWidth(c);
    if (x + advance > boxX + boxWidth) break;
    glyph(c, x, highlighted ? highlight : entry);
    if (static_cast<int>(i) == caret) glyph('_', x, entry);
    x += advance;
  }
  if (static_cast<int>(i) == caret) glyph('_', x, highlighted ? highlight : entry);
}

Font::Line Font::WrapLine(std::string_view text, size_t p, int width, bool drawing, bool lastLine) const {
  const size_t n = text.size();
  width = std::max(width, 0);
  auto advance = [&](size_t i) { return GetCharWidth(static_cast<unsigned char>(text[i])); };

  size_t q = p;
  while (q < n && IsBrace(text[q])) ++q;
  int w = 0;
  if (drawing && q < n && text[q] != '\n') w = std::max(0, -CharWidths(static_cast<unsigned char>(text[q])).a);
  size_t i = q;
  size_t last = std::string_view::npos;  // last measured character
  for (; i < n && text[i] != '\n'; ++i) {
    if (IsBrace(text[i])) continue;
    if (w > width) break;
    w += advance(i);
    last = i;
  }
  int overhang = 0;
  if (drawing && last != std::string_view::npos) {
    overhang = std::max(0, -CharWidths(static_cast<unsigned char>(text[last])).c);
  }
  if (w + overhang <= width) {
    return {i, i < n && text[i] == '\n' ? i + 1 : i, w + overhang};
  }

  // Too wide: find the break, walking left from the last measured character.
  if (last == std::string_view::npos) return {q + 1, q + 1, w};  // the first glyph's overhang alone
  if (text[last] == ' ') return {last, last + 1, w - advance(last)};
  size_t fits = std::string_view::npos;
  int fitsWidth = 0;
  for (size_t k = last + 1; k-- > p;) {
    if (IsBrace(text[k])) continue;
    w -= advance(k);  // w is now the width of [p, k)
    if (drawing && lastLine && k > q && w <= width) return {k, k, w};
    if (fits == std::string_view::npos && w <= width) {
      fits = k;
      fitsWidth = w;
    }
    if (k > p + 1 && text[k - 1] == ' ') return {k - 1, k, w - advance(k - 1)};
  }
  if (fits != std::string_view::npos && fits > q) return {fits, fits, fitsWidth};
  // Not even one character fits: the line takes one all the same.
  return {q + 1, q + 1, advance(q)};
}

int Font::DrawText(std::string_view text, const PixelTarget& target, int x, int y, int width, int height,
                   int colour, int alignment, int caret) const {
  if (text.empty()) {
    if (caret != -1) DrawGlyph('_', target, x, y, ColourEntry(colour));
    return 0;
  }
  const int L = lineHeight_;
  int top = 0;
  if (alignment & TEXT_ALIGN_VCENTRE) {
    int lines = CountLines(text, width);
    if (lines * L < height) top = (height - lines * L) / 2;
    else if (height < 2 * L) top = (height - L) / 2;
  }
  if (alignment & TEXT_ALIGN_BOTTOM) {
    int lines = CountLines(text, width);
    if (lines * L < height) top = height - lines * L;
  }
  alignment &= ~(TEXT_ALIGN_VCENTRE | TEXT_ALIGN_BOTTOM);

  size_t p = 0;
  bool first = true;
  while (p < text.size()) {
    if (!first && top + L > height) break;
    Line line = WrapLine(text, p, width, true, top + 2 * L > height);
    int offset = 0;
    if (alignment == TEXT_ALIGN_CENTRE) offset = (width - line.width) / 2;
    else if (alignment == TEXT_ALIGN_RIGHT) offset = width - line.width;
    // A caret on the character that ends the line (newline or space) shows at the line's end; one
    // where a word was cut shows at the start of the next line.
    bool onLine = caret >= static_cast<int>(p) &&
                  (caret < static_cast<int>(line.next) || (line.next >= text.size() && caret <= static_cast<int>(line.end)));
    int lineCaret = onLine ? caret - static_cast<int>(p) : -1;
    DrawLine(text.substr(p, line.end - p), target, x + offset, y + top, colour, x, y, width, height, lineCaret);
    p = line.next;
    top += L;
    first = false;
  }
  return static_cast<int>(p);
}

int Font::GetStringWidth(std::string_view text) const {
  int w = 0;
  for (char c : text) w += GetCharWidth(static_cast<unsigned char>(c));
  return w;
}

int Font::GetTextWidth(std::string_view text) const {
  int w = 0;
  for (char c : text) {
    if (!IsBrace(c) && c != '\n') w += GetCharWidth(static_cast<unsigned char>(c));
  }
  return w;
}

int Font::GetLongestLineWidth(std::string_view text) const {
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, GetTextWidth(text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

int Font::GetLongestWordWidth(std::string_view text) const {
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find_first_of(" \n", start), text.size());
    widest = std::max(widest, GetTextWidth(text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

int Font::CountLines(std::string_view text, int width) const {
  int lines = 0;
  for (size_t p = 0; p < text.size(); p = WrapLine(text, p, width, false, false).next) ++lines;
  return lines;
}

int Font::GetWrappedWidth(std::string_view text, int width) const {
  int widest = 0;
  for (size_t p = 0; p < text.size();) {
    Line line = WrapLine(text, p, width, false, false);
    widest = std::max(widest, line.width);
    p = line.next;
  }
  return widest;
}
