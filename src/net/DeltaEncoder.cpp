/*
 * Turns two buffers into a chain of copy and literal records, and replays such a chain against the
 * old buffer. Encode keeps one position in each buffer: equal bytes become a copy, and at a
 * mismatch FindResync says how far each position jumps. ApplyDelta tracks only the old position,
 * because the size of what it has built is the new one, and must move it exactly as Encode did.
 */
#include "net/DeltaEncoder.h"

#include <cstring>

#include "engine/core/BinaryReader.h"

namespace {

enum : uint8_t { RECORD_COPY = 0, RECORD_LITERAL = 1 };

void WriteHead(BinaryWriter& w, size_t length, size_t skip, uint8_t kind) {
  w.I32(static_cast<int32_t>(length));
  w.I32(static_cast<int32_t>(skip));
  w.U8(kind);
  w.Zeros(3);
}

}  // namespace

std::vector<uint8_t> DeltaEncoder::Encode() const {
  BinaryWriter w;
  w.I32(static_cast<int32_t>(newLength_));
  size_t o = 0;
  size_t n = 0;
  for (;;) {
    if (o < oldLength_ && n < newLength_ && old_[o] == new_[n]) {
      size_t run = 0;
      while (o + run < oldLength_ && n + run < newLength_ && old_[o + run] == new_[n + run]) ++run;
      WriteHead(w, run, 0, RECORD_COPY);
      o += run;
      n += run;
      continue;
    }
    size_t oldAdvance = 0;
    size_t newAdvance = 0;
    if (!FindResync(o, n, oldAdvance, newAdvance)) break;
    WriteHead(w, newAdvance, oldAdvance, RECORD_LITERAL);
    w.Bytes(new_ + n, newAdvance);
    n += newAdvance;
    o += oldAdvance;
  }
  // Two equal 100-byte buffers give 28 bytes: the length, one copy head and this empty literal's
  // head, which ApplyDelta leaves unread because it stops at N.
  const size_t rest = newLength_ - n;
  WriteHead(w, rest, 0, RECORD_LITERAL);
  w.Bytes(new_ + n, rest);
  return w.Take();
}

bool DeltaEncoder::FindResync(size_t oldPos, size_t newPos, size_t& oldAdvance, size_t& newAdvance) const {
  // The bytes at oldPos and newPos differ, so the search starts one further on both sides.
  for (size_t bo = oldPos + 1, bn = newPos + 1;; bo += WINDOW, bn += WINDOW) {
    for (size_t i = 0; i < WINDOW; ++i) {
      for (size_t j = 0; j < WINDOW; ++j) {
        // Also ends the search at once when Encode has used up either buffer, which sends the
        // remainder out as the final literal.
        if (bo + j + RESYNC_BYTES >= oldLength_ || bn + i + RESYNC_BYTES >= newLength_) return false;
        if (std::memcmp(old_ + bo + j, new_ + bn + i, RESYNC_BYTES) == 0) {
          // If the old bytes match again 1 further on and the new ones 3 further on, then j is 0
          // and i is 2: a 3-byte literal with skip 1.
          oldAdvance = bo - oldPos + j;
          newAdvance = bn - newPos + i;
          return true;
        }
      }
    }
  }
}

bool ApplyDelta(std::span<const uint8_t> delta, std::span<const uint8_t> oldData, std::vector<uint8_t>& out,
                std::string& error, size_t maxOutput) {
  out.clear();
  BinaryReader r(delta);
  r.SetRecord("delta");
  const int32_t total = r.I32();
  if (r.Ok() && (total < 0 || static_cast<size_t>(total) > maxOutput))
    r.Fail("new length " + std::to_string(total) + " out of range");
  std::vector<uint8_t> built;
  if (r.Ok()) built.reserve(static_cast<size_t>(total));
  size_t oldPos = 0;
  while (r.Ok() && built.size() < static_cast<size_t>(total)) {
    const int32_t length = r.I32();
    const int32_t skip = r.I32();
    const uint8_t kind = r.U8();
    r.Skip(3);
    if (!r.Ok()) break;
    if (length < 0 || skip < 0) {
      r.Fail("record with length " + std::to_string(length) + " and skip " + std::to_string(skip));
      break;
    }
    const size_t count = static_cast<size_t>(length);
    // The loop condition keeps built shorter than total, so the subtraction cannot wrap: with 90
    // of 100 bytes built, a record of 11 is refused.
    if (count > static_cast<size_t>(total) - built.size()) {
      r.Fail("record of " + std::to_string(length) + " bytes past the new length");
      break;
    }
    if (kind == RECORD_COPY) {
      // A literal's skip may carry oldPos past the old buffer; testing that first keeps the
      // subtraction from wrapping.
      if (oldPos > oldData.size() || count > oldData.size() - oldPos) {
        r.Fail("copy of " + std::to_string(length) + " bytes past the old buffer");
        break;
      }
      built.insert(built.end(), oldData.begin() + static_cast<ptrdiff_t>(oldPos),
                   oldData.begin() + static_cast<ptrdiff_t>(oldPos + count));
      oldPos += count;
    } else {
      std::span<const uint8_t> literal = r.View(count);
      built.insert(built.end(), literal.begin(), literal.end());
      oldPos += static_cast<size_t>(skip);
    }
  }
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  out = std::move(built);
  return true;
}
