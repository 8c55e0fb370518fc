/*
 * Turns a sprite definition into the bytes of its entry, encoding each distinct frame on the way.
 * WriteSprite lays out header, palette and group blocks with zero offsets, then appends the frames
 * and patches their positions in. For each frame EncodeFrame picks the box to store, builds the
 * body as a table of offsets followed by pixel runs (format 0 has raw pixels instead), and puts
 * the header in front. Input that a format cannot hold ends the process instead of returning an
 * error.
 */
#include "SpriteWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/BinaryReader.h"

namespace datagen {

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "datagen: %s\n", why.c_str());
  std::abort();
}

struct Box {
  int left, top, width, height;
};

// Scans each row inwards from both ends and widens the bounds; x1 and y1 are exclusive. Only
// Code(0) counts as empty, so other codes keep their place in the box.
Box OpaqueBox(const FramePicture& p) {
  int x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
  const uint16_t* row = p.pixels.data();
  for (int y = 0; y < p.height; ++y, row += p.width) {
    int first = 0, last = p.width - 1;
    while (first < p.width && row[first] == FramePicture::kTransparent) ++first;
    // Skipping empty rows here also guarantees that the backward scan for last meets a pixel and
    // stops.
    if (first == p.width) continue;
    while (row[last] == FramePicture::kTransparent) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  // With no opaque pixel x0 is still the full width and x1 is 0. The empty box then yields a frame
  // with a header and no data.
  if (x1 <= x0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool IsCode(uint16_t v) { return (v & FramePicture::kCodeBit) != 0; }

// Runs of pixels [x0, x1) of row y: same-code runs, and literal runs of indices. maxRun is 256
// for format 1 and 32 for the packed formats.
void EncodeRuns(BinaryWriter& w, const FramePicture& p, int y, int x0, int x1, bool byteCodes) {
  // Lengths are stored as n - 1, so 256 fits a whole byte and 32 fits the five low bits of a
  // packed byte.
  const int maxRun = byteCodes ? 256 : 32;
  int x = x0;
  while (x < x1) {
    uint16_t v = p.At(x, y);
    int n = 1;
    if (IsCode(v)) {
      while (x + n < x1 && n < maxRun && p.At(x + n, y) == v) ++n;
      int code = v & 0xFF;
      if (byteCodes) {
        // 255 is the marker that opens a literal run, so a code with that value could not be told
        // apart.
        if (code == 0xFF) Die("code 255 cannot be a run code");
        w.U8(static_cast<uint8_t>(code));
        w.U8(static_cast<uint8_t>(n - 1));
      } else {
        if (code > 6) Die("packed frames carry codes 0 to 6 only");
        // The code takes the top three bits: five pixels of code 3 give (3 << 5) | 4 = 100. The
        // value 7 there marks a literal run.
        w.U8(static_cast<uint8_t>((code << 5) | (n - 1)));
      }
    } else {
      while (x + n < x1 && n < maxRun && !IsCode(p.At(x + n, y))) ++n;
      if (byteCodes) {
        w.U8(0xFF);
        w.U8(static_cast<uint8_t>(n - 1));
      } else {
        w.U8(static_cast<uint8_t>((7 << 5) | (n - 1)));
      }
      for (int i = 0; i < n; ++i) w.U8(static_cast<uint8_t>(p.At(x + i, y)));
    }
    x += n;
  }
}

}  // namespace

void FramePicture::FillRect(int x, int y, int w, int h, uint16_t v) {
  // Set drops pixels outside the picture, so the rectangle may hang over an edge.
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) Set(i, j, v);
  }
}

void FramePicture::FrameRect(int x, int y, int w, int h, uint16_t v) {
  FillRect(x, y, w, 1, v);
  FillRect(x, y + h - 1, w, 1, v);
  FillRect(x, y, 1, h, v);
  FillRect(x + w - 1, y, 1, h, v);
}

std::vector<uint8_t> EncodeFrame(const FramePicture& p, int format) {
  Box box = format == 0 ? Box{0, 0, p.width, p.height} : OpaqueBox(p);
  if (format == 3 && box.width > 0) {
    // Rounds up to whole 32-pixel segments, so 33 becomes 64. The left edge then moves back if
    // needed: in a picture 58 wide, a box at 40 of width 10 becomes 26 to 58 and still covers its
    // pixels.
    int w = (box.width + 31) / 32 * 32;
    if (w > p.width) Die("format 3 frame is narrower than its rounded width");
    box.left = std::min(box.left, p.width - w);
    box.width = w;
  }

  BinaryWriter data;
  switch (format) {
    case 0:
      for (uint16_t v : p.pixels) data.U8(static_cast<uint8_t>(v));
      break;
    case 1:
    case 2: {
      // Row table, then the runs of each row.
      size_t tableSize = static_cast<size_t>(box.height) * (format == 1 ? 4 : 2);
      BinaryWriter runs;
      for (int row = 0; row < box.height; ++row) {
        // Offsets count from the start of the table, not of the header; with 10 rows in format 1
        // the first is 40.
        size_t offset = tableSize + runs.Size();
        if (format == 1) {
          data.U32(static_cast<uint32_t>(offset));
        } else {
          if (offset > 0xFFFF) Die("packed frame is too large for 16-bit row offsets");
          data.U16(static_cast<uint16_t>(offset));
        }
        EncodeRuns(runs, p, box.top + row, box.left, box.left + box.width, format == 1);
      }
      data.Bytes(runs.Data().data(), runs.Size());
      break;
    }
    case 3: {
      int segments = box.width / 32;
      std::vector<uint16_t> table;
      BinaryWriter runs;
      size_t tableSize = static_cast<size_t>(box.height) * segments * 2;
      for (int row = 0; row < box.height; ++row) {
        for (int s = 0; s < segments; ++s) {
          size_t offset = tableSize + runs.Size();
          if (offset > 0xFFFF) Die("segmented frame is too large for 16-bit offsets");
          table.push_back(static_cast<uint16_t>(offset));
          int x0 = box.left + 32 * s;
          // Each segment is encoded on its own, so no run crosses its border and every table entry
          // points at the start of a run.
          EncodeRuns(runs, p, box.top + row, x0, x0 + 32, false);
        }
      }
      for (uint16_t o : table) data.U16(o);
      data.Bytes(runs.Data().data(), runs.Size());
      break;
    }
    default:
      Die("unknown frame format " + std::to_string(format));
  }

  BinaryWriter w;
  // The size covers the data alone, without these 32 header bytes.
  w.U32(static_cast<uint32_t>(data.Size()));
  w.U32(static_cast<uint32_t>(format));
  w.U32(static_cast<uint32_t>(p.width));
  w.U32(static_cast<uint32_t>(p.height));
  w.U32(static_cast<uint32_t>(box.width));
  w.U32(static_cast<uint32_t>(box.height));
  w.U32(static_cast<uint32_t>(box.left));
  w.U32(static_cast<uint32_t>(box.top));
  w.Bytes(data.Data().data(), data.Size());
  return w.Take();
}

std::vector<uint8_t> WriteSprite(const SpriteDef& sprite) {
  BinaryWriter w;
  w.U32(static_cast<uint32_t>(sprite.type));
  w.U32(static_cast<uint32_t>(sprite.width));
  w.U32(static_cast<uint32_t>(sprite.height));
  w.U32(static_cast<uint32_t>(sprite.groups.size()));
  w.Bytes(sprite.palette.data(), sprite.palette.size());

  // Group blocks first, with the frame offsets patched in once the frames are placed after them.
  std::vector<std::pair<size_t, const SpriteFrameDef*>> patches;
  for (const auto& g : sprite.groups) {
    w.U32(static_cast<uint32_t>(g.index));
    w.U32(static_cast<uint32_t>(g.frames.size()));
    w.U32(0);
    w.U32(0);
    for (const auto& f : g.frames) {
      if (f.name.size() > 12) Die("frame name \"" + f.name + "\" is longer than 12 characters");
      w.FixedString(f.name, 13);
    }
    for (const auto& f : g.frames) {
      // Remembers where the placeholder sits. The pointer refers into sprite.groups, which stays
      // unchanged throughout.
      patches.push_back({w.Size(), &f});
      w.U32(0);
    }
  }
  std::map<std::string, size_t> placed;
  for (const auto& [pos, frame] : patches) {
    // Only names are compared, so a repeated name reuses the first frame's offset and its own
    // picture is not encoded.
    auto it = placed.find(frame->name);
    if (it == placed.end()) {
      it = placed.emplace(frame->name, w.Size()).first;
      std::vector<uint8_t> bytes = EncodeFrame(frame->picture, frame->format);
      w.Bytes(bytes.data(), bytes.size());
    }
    w.PatchU32(pos, static_cast<uint32_t>(it->second));
  }
  return w.Take();
}

}  // namespace datagen
