// SessionKeys: what the network session needs of cryptography, over libsodium: unpredictable
// bytes (challenges, link tokens, session ids), HMAC-SHA-256 with a key of any length (the
// proof that a joiner knows the session's password without sending it) and a comparison whose
// time does not depend on where two values differ. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

using Hmac256 = std::array<uint8_t, 32>;

// Fills `out` with unpredictable bytes.
void RandomBytes(std::span<uint8_t> out);
// HMAC-SHA-256 of `message` under `key`.
Hmac256 HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message);
// Equal lengths and bytes, compared in constant time.
bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace platform
