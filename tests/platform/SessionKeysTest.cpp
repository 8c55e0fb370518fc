#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/SessionKeys.h"

namespace {

std::string Hex(const platform::Hmac256& mac) {
  std::string s;
  char two[3];
  for (uint8_t b : mac) {
    std::snprintf(two, sizeof two, "%02x", b);
    s += two;
  }
  return s;
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Published HMAC-SHA-256 values; the empty key is the password of a session without one, and
// an empty span may carry a null pointer that must not reach the library.
TEST(SessionKeysTest, HmacOfKnownKeysAndMessages) {
  const struct {
    std::string key, message, expected;
  } cases[] = {
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
      {"key", "The quick brown fox jumps over the lazy dog",
       "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(platform::HmacSha256(Bytes(c.key), Bytes(c.message))), c.expected) << "key '" << c.key << "'";
  }
  const std::span<const uint8_t> none;
  EXPECT_EQ(Hex(platform::HmacSha256(none, none)), cases[0].expected);
}

}  // namespace
