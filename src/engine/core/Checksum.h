// Checksum: the CRC-32 (zlib's, the one of gzip and PNG) of a buffer. The demo map check, the
// network game's copies and the tools all use this one.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 of `length` bytes at `data` (0 for an empty buffer); any length, even beyond 4 GB.
uint32_t Crc32OfBuffer(const void* data, size_t length);
