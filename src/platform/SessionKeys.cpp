#include "platform/SessionKeys.h"

#include <sodium.h>

#include <cstdlib>

namespace platform {

namespace {

void EnsureSodium() {
  // sodium_init is safe to call again; it fails only when no source of randomness exists, and
  // then nothing of the session can be trusted.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();
}

}  // namespace

void RandomBytes(std::span<uint8_t> out) {
  EnsureSodium();
  randombytes_buf(out.data(), out.size());
}

Hmac256 HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message) {
  EnsureSodium();
  crypto_auth_hmacsha256_state state;
  Hmac256 mac{};
  // An empty span may hold a null pointer, which the library must never be given: an empty
  // key or message is passed as a pointer to nothing.
  static const uint8_t nothing = 0;
  crypto_auth_hmacsha256_init(&state, key.empty() ? &nothing : key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, message.empty() ? &nothing : message.data(), message.size());
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  return mac;
}

bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  EnsureSodium();
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace platform
