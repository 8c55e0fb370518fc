// DeltaEncoder and ApplyDelta: a new saved game sent as its difference from a base copy that
// both machines hold. Both ends must agree on the format byte for byte (little-endian):
//
//   int32 N                 length of the new buffer
//   records until they have produced N bytes, each a 12-byte head and, for a literal, its data:
//     int32 L               output bytes of the record
//     int32 S               copy: 0; literal: how far the old position moves
//     byte  kind            0: copy L bytes of the old buffer at the old position (which moves
//                           by L); else a literal of the L bytes that follow the head
//     3 bytes padding
//
// The encoder copies runs of equal bytes; where the buffers differ it looks, in windows of
// 64 x 64 offsets, for 16 equal bytes further on in both and sends the new bytes up to there as
// a literal; when none is found the rest of the new buffer goes out as the final literal (which
// may be empty, and which always ends a delta).
//
// A delta comes from another machine: ApplyDelta checks every record against both buffers and
// refuses a damaged delta whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/SavedGame.h"

class DeltaEncoder {
 public:
  static constexpr size_t WINDOW = 64;      // offsets tried on each side before moving on
  static constexpr size_t RESYNC_BYTES = 16;  // equal bytes that count as back in step
  static constexpr size_t RECORD_HEAD = 12;

  // The buffers stay the caller's and must outlive the encoder.
  DeltaEncoder(const uint8_t* oldData, size_t oldLength, const uint8_t* newData, size_t newLength)
      : old_(oldData), new_(newData), oldLength_(oldLength), newLength_(newLength) {}

  // The delta that turns the old buffer into the new one.
  std::vector<uint8_t> Encode() const;
  // Where the buffers come back in step after the differing bytes at oldPos and newPos: the
  // advances on each side (at least 1) to 16 equal bytes that end before the last byte of each
  // buffer. False when there are none.
  bool FindResync(size_t oldPos, size_t newPos, size_t& oldAdvance, size_t& newAdvance) const;

 private:
  const uint8_t* old_;
  const uint8_t* new_;
  size_t oldLength_;
  size_t newLength_;
};

// A delta makes at most this many bytes (no saved game is larger).
constexpr size_t MAX_DELTA_OUTPUT = MAX_SAVED_GAME_BYTES;

// Rebuilds the new buffer from a delta and the old buffer into `out`. False, with the reason
// and `out` empty, when N is negative or over `maxOutput`, a length or skip is negative, a copy
// reads past the old buffer, a record writes past N, or a literal runs past the delta.
bool ApplyDelta(std::span<const uint8_t> delta, std::span<const uint8_t> oldData, std::vector<uint8_t>& out,
                std::string& error, size_t maxOutput = MAX_DELTA_OUTPUT);
