#include "engine/core/Checksum.h"

#include <zlib.h>

uint32_t Crc32OfBuffer(const void* data, size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const Bytef* p = static_cast<const Bytef*>(data);
  // zlib takes an unsigned int length: longer buffers go in pieces.
  while (length > 0) {
    uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = crc32(crc, p, chunk);
    p += chunk;
    length -= chunk;
  }
  return static_cast<uint32_t>(crc);
}
