// The frame blitters. One clipping routine and one run walker serve all of them; what a
// blitter does with a literal run and with each special code is a small "op" type, so each
// blitter is the walker instantiated with its op.
//
// Which blitter decodes which format, and where the others hand a frame on:
//
//   blitter               format 0         format 1               format 2        format 3
//   Draw                  DrawTile         itself                 DrawTile        DrawObject, no outline
//   DrawWithShadow        DrawTile         itself                 DrawTile        DrawObject, same outline
//   DrawObject            DrawTile         DrawWithShadow         DrawTile        itself
//   DrawTile              itself           Draw, transparent      itself          DrawObject, no outline
//   DrawTileShadow        nothing          nothing                itself          nothing
//   DrawTranslucent       DrawTile         itself                 DrawTile        DrawObjectTranslucent
//
// Hand-ons other than DrawTile's own drop the vertical flip. DrawObjectTranslucent and
// DrawObjectShadow are meant for format 3 but walk any format the same way.
#include "engine/gfx/SpriteFrame.h"

#include <algorithm>

namespace {

// Ops: Literal(dst, step, indices, n) draws n literal pixels; Code(dst, step, code, n) a run.

struct LiteralOp {  // literal runs through the palette; every code leaves the target
  const uint16_t* palette;
  void Literal(uint16_t* d, int step, const uint8_t* s, int n) const {
    if (step == 1) {
      for (int i = 0; i < n; ++i) d[i] = palette[s[i]];
    } else {
      for (int i = 0; i < n; ++i, d += step) *d = palette[s[i]];
    }
  }
  void Code(uint16_t*, int, int, int) const {}
};

inline void Fill(uint16_t* d, int step, int n, uint16_t c) {
  for (int i = 0; i < n; ++i, d += step) *d = c;
}
inline void Halve(uint16_t* d, int step, int n) {
  for (int i = 0; i < n; ++i, d += step) *d = ShadeHalf(*d);
}
inline void Darken(uint16_t* d, int step, int n) {
  for (int i = 0; i < n; ++i, d += step) *d = ShadeThreeQuarters(*d);
}

struct OpaqueOp : LiteralOp {  // Draw without transparency: a code draws its own palette entry
  void Code(uint16_t* d, int step, int code, int n) const { Fill(d, step, n, palette[code]); }
};

struct ShadowOp : LiteralOp {  // DrawWithShadow
  uint16_t outline;
  void Code(uint16_t* d, int step, int code, int n) const {
    switch (code) {
      case SPRITE_LIGHT_SHADOW: Darken(d, step, n); break;
      case SPRITE_SHADOW: Halve(d, step, n); break;
      case SPRITE_OUTLINE:
        if (outline) Fill(d, step, n, outline);
        break;
      case SPRITE_OUTLINE_SHADOW:
        if (outline) Fill(d, step, n, outline);
        else Halve(d, step, n);
        break;
      case SPRITE_OUTLINE_LIGHT_SHADOW:
        if (outline) Fill(d, step, n, outline);
        else Darken(d, step, n);
        break;
      default: break;
    }
  }
};

struct ObjectOp : LiteralOp {  // DrawObject: the outline only
  uint16_t outline;
  void Code(uint16_t* d, int step, int code, int n) const {
    if (code == SPRITE_OUTLINE && outline) Fill(d, step, n, outline);
  }
};

struct BlendOp {  // DrawObjectTranslucent and DrawTranslucent: half source, half target
  const uint16_t* palette;
  uint16_t outline;  // 0: none (DrawTranslucent never has one)
  void Literal(uint16_t* d, int step, const uint8_t* s, int n) const {
    for (int i = 0; i < n; ++i, d += step) *d = Blend(palette[s[i]], *d);
  }
  void Code(uint16_t* d, int step, int code, int n) const {
    if (code == SPRITE_OUTLINE && outline) {
      for (int i = 0; i < n; ++i, d += step) *d = Blend(outline, *d);
    }
  }
};

struct ObjectShadowOp {  // DrawObjectShadow: shadows only
  void Literal(uint16_t*, int, const uint8_t*, int) const {}
  void Code(uint16_t* d, int step, int code, int n) const {
    if (code == SPRITE_LIGHT_SHADOW) Darken(d, step, n);
    else if (code == SPRITE_SHADOW) Halve(d, step, n);
  }
};

struct TileShadowOp {  // DrawTileShadow: 1 and 2 light, 3 and 4 dark
  void Literal(uint16_t*, int, const uint8_t*, int) const {}
  void Code(uint16_t* d, int step, int code, int n) const {
    if (code == 1 || code == 2) Darken(d, step, n);
    else if (code == 3 || code == 4) Halve(d, step, n);
  }
};

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool SpriteFrame::Clip(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                       bool mirror, bool flip, Span& span) const {
  if (!target.pixels) return false;
  int64_t sx = srcX, sy = srcY, w = width, h = height, tx = x, ty = y;
  // Against the target.
  if (tx < 0) { sx -= tx; w += tx; tx = 0; }
  if (ty < 0) { sy -= ty; h += ty; ty = 0; }
  w = std::min<int64_t>(w, target.width - tx);
  h = std::min<int64_t>(h, target.height - ty);
  // Against the stored rectangle, as it lies in the mirrored or flipped frame.
  int64_t left = mirror ? fullWidth_ - left_ - storedWidth_ : left_;
  int64_t top = flip ? fullHeight_ - top_ - storedHeight_ : top_;
  if (sx < left) { tx += left - sx; w -= left - sx; sx = left; }
  if (sy < top) { ty += top - sy; h -= top - sy; sy = top; }
  w = std::min<int64_t>(w, left + storedWidth_ - sx);
  h = std::min<int64_t>(h, top + storedHeight_ - sy);
  if (w <= 0 || h <= 0) return false;

  // Columns sx - left .. of the view are stored columns; a mirrored view reads them backwards.
  int64_t viewCol = sx - left;
  span.col0 = static_cast<int>(mirror ? storedWidth_ - viewCol - w : viewCol);
  span.col1 = span.col0 + static_cast<int>(w);
  span.dstStep = mirror ? -1 : 1;
  span.rows = static_cast<int>(h);
  int64_t viewRow = sy - top;
  span.row = static_cast<int>(flip ? storedHeight_ - 1 - viewRow : viewRow);
  span.rowStep = flip ? -1 : 1;
  span.pitch = target.pitch;
  span.dst = target.Row(static_cast<int>(ty)) + tx + (mirror ? w - 1 : 0);
  return true;
}

template <class Op>
void SpriteFrame::BlitRuns(const uint8_t* p, int pos, int col0, int col1, uint16_t* dst, int step,
                           Op& op) const {
  const bool byteCodes = format_ == 1;
  while (pos < col1) {
    int code, length;
    bool literal;
    if (byteCodes) {
      code = p[0];
      length = p[1] + 1;
      literal = code == 0xFF;
      p += 2;
    } else {
      code = p[0] >> 5;
      length = (p[0] & 0x1F) + 1;
      literal = code == 7;
      p += 1;
    }
    int a = std::max(pos, col0);
    int b = std::min(pos + length, col1);
    if (a < b) {
      uint16_t* d = dst + static_cast<ptrdiff_t>(a - col0) * step;
      if (literal) op.Literal(d, step, p + (a - pos), b - a);
      else op.Code(d, step, code, b - a);
    }
    if (literal) p += length;
    pos += length;
  }
}

template <class Op>
void SpriteFrame::BlitRow(int row, int col0, int col1, uint16_t* dst, int step, Op& op) const {
  const uint8_t* data = data_.data();
  switch (format_) {
    case 0:
      op.Literal(dst, step, data + static_cast<size_t>(row) * rowStride_ + col0, col1 - col0);
      break;
    case 1:
      BlitRuns(data + ReadU32(data + 4 * row), 0, col0, col1, dst, step, op);
      break;
    case 2:
      BlitRuns(data + ReadU16(data + 2 * row), 0, col0, col1, dst, step, op);
      break;
    case 3: {
      // Each segment starts from its own table entry, so a clipped row starts decoding at
      // most 31 pixels before its first visible column.
      int segments = storedWidth_ / kSegment;
      const uint8_t* table = data + 2 * static_cast<size_t>(row) * segments;
      for (int s = col0 / kSegment; s * kSegment < col1; ++s) {
        int start = s * kSegment;
        int a = std::max(start, col0);
        int b = std::min(start + kSegment, col1);
        BlitRuns(data + ReadU16(table + 2 * s), start, a, b, dst + static_cast<ptrdiff_t>(a - col0) * step, step,
                 op);
      }
      break;
    }
  }
}

template <class Op>
void SpriteFrame::Blit(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                       bool mirror, bool flip, Op& op) const {
  Span s;
  if (!Clip(srcX, srcY, width, height, target, x, y, mirror, flip, s)) return;
  uint8_t* line = reinterpret_cast<uint8_t*>(s.dst);
  for (int i = 0, row = s.row; i < s.rows; ++i, row += s.rowStep, line += s.pitch) {
    BlitRow(row, s.col0, s.col1, reinterpret_cast<uint16_t*>(line), s.dstStep, op);
  }
}

void SpriteFrame::Draw(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                       const uint16_t* palette, bool mirror, bool transparent) const {
  switch (format_) {
    case 1:
      if (transparent) {
        LiteralOp op{palette};
        Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
      } else {
        OpaqueOp op{{palette}};
        Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
      }
      break;
    case 3:
      DrawObject(srcX, srcY, width, height, target, x, y, palette, mirror, 0);
      break;
    default:
      DrawTile(srcX, srcY, width, height, target, x, y, palette, mirror, false);
      break;
  }
}

void SpriteFrame::DrawWithShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                                 int y, const uint16_t* palette, bool mirror, uint16_t outline) const {
  switch (format_) {
    case 1: {
      ShadowOp op{{palette}, outline};
      Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
      break;
    }
    case 3:
      DrawObject(srcX, srcY, width, height, target, x, y, palette, mirror, outline);
      break;
    default:
      DrawTile(srcX, srcY, width, height, target, x, y, palette, mirror, false);
      break;
  }
}

void SpriteFrame::DrawObject(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                             const uint16_t* palette, bool mirror, uint16_t outline) const {
  switch (format_) {
    case 3: {
      ObjectOp op{{palette}, outline};
      Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
      break;
    }
    case 1:
      DrawWithShadow(srcX, srcY, width, height, target, x, y, palette, mirror, outline);
      break;
    default:
      DrawTile(srcX, srcY, width, height, target, x, y, palette, mirror, false);
      break;
  }
}

void SpriteFrame::DrawObjectTranslucent(int srcX, int srcY, int width, int height, const PixelTarget& target,
                                        int x, int y, const uint16_t* palette, bool mirror,
                                        uint16_t outline) const {
  BlendOp op{palette, outline};
  Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
}

void SpriteFrame::DrawObjectShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                                   int y, bool mirror) const {
  ObjectShadowOp op;
  Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
}

void SpriteFrame::DrawTile(int srcX, int srcY, int width, int height, const PixelTarget& target, int x, int y,
                           const uint16_t* palette, bool mirror, bool flip) const {
  switch (format_) {
    case 1:
      Draw(srcX, srcY, width, height, target, x, y, palette, mirror, true);
      break;
    case 3:
      DrawObject(srcX, srcY, width, height, target, x, y, palette, mirror, 0);
      break;
    default: {
      LiteralOp op{palette};
      Blit(srcX, srcY, width, height, target, x, y, mirror, flip, op);
      break;
    }
  }
}

void SpriteFrame::DrawTileShadow(int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                                 int y, bool mirror, bool flip) const {
  // Only packed tiles carry tile shadows; other formats have none to draw.
  if (format_ != 2) return;
  TileShadowOp op;
  Blit(srcX, srcY, width, height, target, x, y, mirror, flip, op);
}

void SpriteFrame::DrawTranslucent(int srcX, int srcY, int width, int height, const PixelTarget& target, int x,
                                  int y, const uint16_t* palette, bool mirror, bool translucent) const {
  if (!translucent) {
    Draw(srcX, srcY, width, height, target, x, y, palette, mirror, true);
    return;
  }
  switch (format_) {
    case 1: {
      BlendOp op{palette, 0};
      Blit(srcX, srcY, width, height, target, x, y, mirror, false, op);
      break;
    }
    case 3:
      DrawObjectTranslucent(srcX, srcY, width, height, target, x, y, palette, mirror, 0);
      break;
    default:
      DrawTile(srcX, srcY, width, height, target, x, y, palette, mirror, false);
      break;
  }
}
