// The CRC-32 that the demo map check and the tools share: the standard check values.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Checksum.h"

TEST(Checksum, StandardCheckValues) {
  const struct {
    std::string text;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xe8b7be43u},
      {"123456789", 0xcbf43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414fa339u},
  };
  for (const auto& c : cases) EXPECT_EQ(Crc32OfBuffer(c.text.data(), c.text.size()), c.crc) << '"' << c.text << '"';
  // No bytes are read when the length is 0.
  EXPECT_EQ(Crc32OfBuffer(nullptr, 0), 0u);
}
