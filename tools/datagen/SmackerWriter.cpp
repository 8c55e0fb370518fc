// Layout written (little-endian):
//   header (104 bytes): "SMK2", width, height, frame count, frame time in ms, flags 0,
//     largest sound piece per track (7), tree bytes, the four tree sizes (mono map, mono colour,
//     full, type), sound rate and flags per track (7), 0;
//   frame sizes (bit 0 marks the key frame), frame flags (bit 0 palette, bit 1 sound track 0),
//   the tree bits, then the frames.
// A frame holds its palette (first frame only), its sound piece, then the block bits.
//
// Bits are packed from the lowest bit of each byte up. A tree is written in prefix order: 1 for
// a node followed by its two halves, 0 for a leaf followed by its value; the path to a leaf
// (0 first half, 1 second half) is its code. The 16-bit trees code each leaf value with two
// byte trees (low byte, high byte), here both complete over 0-255, so each byte costs 8 bits.
#include "SmackerWriter.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/BinaryReader.h"

namespace {

class BitWriter {
 public:
  void Bit(int bit) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() |= static_cast<uint8_t>(1 << (count_ % 8));
    ++count_;
  }
  void Bits(uint32_t value, int n) {
    for (int i = 0; i < n; ++i) Bit((value >> i) & 1);
  }
  void Code(const std::vector<int>& path) {
    for (int bit : path) Bit(bit);
  }
  std::vector<uint8_t> Take(size_t padTo) {
    while (bytes_.size() % padTo != 0) bytes_.push_back(0);
    return std::move(bytes_);
  }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

// A complete byte tree: the code of v is its 8 bits, highest first.
void WriteByteTree(BitWriter& out, int first, int count) {
  if (count == 1) {
    out.Bit(0);
    out.Bits(static_cast<uint32_t>(first), 8);
    return;
  }
  out.Bit(1);
  WriteByteTree(out, first, count / 2);
  WriteByteTree(out, first + count / 2, count / 2);
}

void WriteByteCode(BitWriter& out, int value) {
  for (int i = 7; i >= 0; --i) out.Bit((value >> i) & 1);
}

// A balanced 16-bit tree over a set of values.
class BigTree {
 public:
  explicit BigTree(const std::set<uint16_t>& values) : values_(values.begin(), values.end()) {}

  bool Empty() const { return values_.empty(); }
  // Entries the decoder allots for it (nodes and leaves), times four, as the header states.
  uint32_t HeaderSize() const { return static_cast<uint32_t>(4 * (2 * values_.size() + 3)); }

  void Write(BitWriter& out) {
    out.Bit(1);  // low byte tree present
    WriteByteTree(out, 0, 256);
    out.Bit(0);
    out.Bit(1);  // high byte tree present
    WriteByteTree(out, 0, 256);
    out.Bit(0);
    // Three escape values no leaf uses, so that no leaf becomes a recent-value slot.
    int written = 0;
    for (uint32_t v = 0xFFFF; written < 3; --v) {
      if (!std::binary_search(values_.begin(), values_.end(), static_cast<uint16_t>(v))) {
        out.Bits(v, 16);
        ++written;
      }
    }
    std::vector<int> path;
    WriteNode(out, 0, values_.size(), path);
    out.Bit(0);
  }

  const std::vector<int>& CodeOf(uint16_t value) const { return codes_.at(value); }

 private:
  void WriteNode(BitWriter& out, size_t first, size_t count, std::vector<int>& path) {
    if (count == 1) {
      out.Bit(0);
      uint16_t v = values_[first];
      WriteByteCode(out, v & 0xFF);
      WriteByteCode(out, v >> 8);
      codes_[v] = path;
      return;
    }
    out.Bit(1);
    size_t half = count / 2;
    path.push_back(0);
    WriteNode(out, first, half, path);
    path.back() = 1;
    WriteNode(out, first + half, count - half, path);
    path.pop_back();
  }

  std::vector<uint16_t> values_;
  std::map<uint16_t, std::vector<int>> codes_;
};

enum BlockType : uint16_t { BLOCK_FULL = 1, BLOCK_SKIP = 2, BLOCK_FILL = 3 };

struct Block {
  uint16_t type;                // type tree value (run length 1)
  std::vector<uint16_t> pairs;  // full blocks: the 8 pixel pairs in coding order
};

std::vector<Block> CodeFrame(const SmackerClip& clip, size_t index) {
  const auto& frame = clip.frames[index];
  const std::vector<uint8_t>* previous = index > 0 ? &clip.frames[index - 1] : nullptr;
  std::vector<Block> blocks;
  for (int by = 0; by < clip.height / 4; ++by) {
    for (int bx = 0; bx < clip.width / 4; ++bx) {
      auto at = [&](const std::vector<uint8_t>& f, int x, int y) {
        return f[static_cast<size_t>(by * 4 + y) * clip.width + bx * 4 + x];
      };
      bool same = previous != nullptr, flat = true;
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          if (previous && at(frame, x, y) != at(*previous, x, y)) same = false;
          if (at(frame, x, y) != at(frame, 0, 0)) flat = false;
        }
      }
      if (same) {
        blocks.push_back({BLOCK_SKIP, {}});
      } else if (flat) {
        blocks.push_back({static_cast<uint16_t>(at(frame, 0, 0) << 8 | BLOCK_FILL), {}});
      } else {
        Block block{BLOCK_FULL, {}};
        for (int y = 0; y < 4; ++y) {
          block.pairs.push_back(static_cast<uint16_t>(at(frame, 2, y) | at(frame, 3, y) << 8));
          block.pairs.push_back(static_cast<uint16_t>(at(frame, 0, y) | at(frame, 1, y) << 8));
        }
        blocks.push_back(block);
      }
    }
  }
  return blocks;
}

}  // namespace

uint8_t SmackerLevel(int level) {
  // The 6-bit levels spread over 0-255 in four runs of 16, each run starting one higher.
  level &= 63;
  return static_cast<uint8_t>(level * 4 + level / 16);
}

std::vector<uint8_t> WriteSmacker(const SmackerClip& clip) {
  const uint32_t frameCount = static_cast<uint32_t>(clip.frames.size());
  std::vector<std::vector<Block>> coded;
  std::set<uint16_t> typeValues, fullValues;
  for (size_t i = 0; i < clip.frames.size(); ++i) {
    coded.push_back(CodeFrame(clip, i));
    for (const Block& b : coded.back()) {
      typeValues.insert(b.type);
      fullValues.insert(b.pairs.begin(), b.pairs.end());
    }
  }
  BigTree typeTree(typeValues), fullTree(fullValues);
  BitWriter trees;
  trees.Bit(0);  // no mono map tree
  trees.Bit(0);  // no mono colour tree
  trees.Bit(fullTree.Empty() ? 0 : 1);
  if (!fullTree.Empty()) fullTree.Write(trees);
  trees.Bit(1);
  typeTree.Write(trees);
  std::vector<uint8_t> treeBytes = trees.Take(4);
  treeBytes.insert(treeBytes.end(), 4, 0);

  // Frames.
  std::vector<std::vector<uint8_t>> frameBytes;
  uint32_t largestSound = 0;
  for (uint32_t i = 0; i < frameCount; ++i) {
    BinaryWriter out;
    if (i == 0) {
      out.U8(193);  // (1 + 768 + 3) / 4: the palette's length in units of 4 bytes
      for (const auto& rgb : clip.palette) out.Bytes(rgb, 3);
      out.Zeros(3);
    }
    if (clip.audioRate > 0) {
      const auto& piece = clip.audio[i];
      uint32_t size = static_cast<uint32_t>(4 + piece.size() * 2);
      largestSound = std::max(largestSound, size - 4);
      out.U32(size);
      for (int16_t s : piece) out.I16(s);
    }
    BitWriter bits;
    for (const Block& b : coded[i]) {
      bits.Code(typeTree.CodeOf(b.type));
      for (uint16_t pair : b.pairs) bits.Code(fullTree.CodeOf(pair));
    }
    std::vector<uint8_t> video = bits.Take(1);
    video.insert(video.end(), 4, 0);
    out.Bytes(video.data(), video.size());
    while (out.Size() % 4 != 0) out.U8(0);
    frameBytes.push_back(out.Take());
  }

  BinaryWriter file;
  file.Bytes("SMK2", 4);
  file.U32(static_cast<uint32_t>(clip.width));
  file.U32(static_cast<uint32_t>(clip.height));
  file.U32(frameCount);
  file.I32(clip.frameMs);
  file.U32(0);  // flags
  file.U32(largestSound);
  file.Zeros(6 * 4);
  file.U32(static_cast<uint32_t>(treeBytes.size()));
  file.U32(0);  // mono map tree size
  file.U32(0);  // mono colour tree size
  file.U32(fullTree.Empty() ? 0 : fullTree.HeaderSize());
  file.U32(typeTree.HeaderSize());
  uint32_t soundTrack = clip.audioRate > 0 ? (static_cast<uint32_t>(clip.audioRate) & 0xFFFFFF) | 0x60u << 24 : 0;
  file.U32(soundTrack);  // 16-bit mono, uncompressed
  file.Zeros(6 * 4);
  file.U32(0);
  for (uint32_t i = 0; i < frameCount; ++i) file.U32(static_cast<uint32_t>(frameBytes[i].size()) | (i == 0 ? 1 : 0));
  for (uint32_t i = 0; i < frameCount; ++i) file.U8(static_cast<uint8_t>((i == 0 ? 1 : 0) | (clip.audioRate > 0 ? 2 : 0)));
  file.Bytes(treeBytes.data(), treeBytes.size());
  for (const auto& f : frameBytes) file.Bytes(f.data(), f.size());
  return file.Take();
}
