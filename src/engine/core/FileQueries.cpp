/*
 * Finds a file's length by seeking to its end, and the free space by asking the platform layer
 * about the game folder, fitting both answers into 32 bits.
 */
#include "engine/core/FileQueries.h"

#include <cstdio>
#include <limits>

#include "platform/DiskSpace.h"
#include "platform/Paths.h"

int32_t GetFileLength(const std::string& fileName) {
  FILE* f = std::fopen(fileName.c_str(), "rb");
  if (!f) return -1;
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  std::fclose(f);
  // 2147483647 bytes is the longest length reported; one byte more gives -1.
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(length);
}

uint32_t GetFreeDiskSpace() {
  uint64_t bytes = 0;
  if (!platform::FreeDiskBytes(platform::GameDirectory(), bytes)) return 0;
  return FreeSpaceAsUint32(bytes);
}

uint32_t FreeSpaceAsUint32(uint64_t bytes) {
  if (bytes > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(bytes);
}
