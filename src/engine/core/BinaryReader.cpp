/*
 * Moves a bounds-checked position through a byte buffer, and builds such buffers on the writing
 * side. Reads go through Need, which either confirms that the bytes are there or records the error
 * through Fail; only after a yes does the read advance pos_. A non-empty error_ is the failed
 * state, so from the first failure on pos_ stays put. pos_ never passes size_, and the length test
 * in Need relies on that.
 */
#include "engine/core/BinaryReader.h"

#include <algorithm>

void BinaryReader::Fail(const std::string& why) {
  if (!error_.empty()) return;
  error_ = record_.empty() ? why : record_ + ": " + why;
  // Ok() tests for an empty text, so a failure without any reason still needs some words to count.
  if (error_.empty()) error_ = "read error";
}

bool BinaryReader::Need(size_t n) {
  if (!Ok()) return false;
  // The subtraction cannot wrap, while pos_ + n could for a huge n. With size_ 10 and pos_ 8, n =
  // 3 fails because 3 > 2.
  if (n > size_ - pos_) {
    ranOut_ = true;
    Fail("data ends at byte " + std::to_string(size_) + ", needed " + std::to_string(n) + " more at byte " +
         std::to_string(pos_));
    return false;
  }
  return true;
}

float BinaryReader::F32() {
  uint32_t bits = U32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void BinaryReader::Bytes(void* out, size_t n) {
  if (!Need(n)) {
    if (n) std::memset(out, 0, n);
    return;
  }
  if (n) std::memcpy(out, data_ + pos_, n);
  pos_ += n;
}

std::span<const uint8_t> BinaryReader::View(size_t n) {
  if (!Need(n)) return {};
  std::span<const uint8_t> v(data_ + pos_, n);
  pos_ += n;
  return v;
}

void BinaryReader::Skip(size_t n) {
  if (Need(n)) pos_ += n;
}

void BinaryReader::Seek(size_t pos) {
  if (!Ok()) return;
  if (pos > size_) {
    Fail("offset " + std::to_string(pos) + " is past the end (" + std::to_string(size_) + " bytes)");
    return;
  }
  pos_ = pos;
}

std::string BinaryReader::FixedString(size_t n) {
  if (!Need(n)) return {};
  const char* p = reinterpret_cast<const char*>(data_ + pos_);
  size_t len = std::find(p, p + n, '\0') - p;
  // The whole field is consumed whatever the string's length: "AB" in an 8-byte field still moves
  // on by 8.
  pos_ += n;
  return std::string(p, len);
}

static uint32_t CheckCount(BinaryReader& r, uint32_t value, uint32_t limit, const char* what) {
  if (!r.Ok()) return 0;
  if (value > limit) {
    r.Fail(std::string(what) + " count " + std::to_string(value) + " exceeds " + std::to_string(limit));
    return 0;
  }
  return value;
}

uint32_t BinaryReader::Count32(uint32_t limit, const char* what) { return CheckCount(*this, U32(), limit, what); }
uint32_t BinaryReader::Count16(uint32_t limit, const char* what) { return CheckCount(*this, U16(), limit, what); }
uint32_t BinaryReader::Count8(uint32_t limit, const char* what) { return CheckCount(*this, U8(), limit, what); }

bool BinaryReader::CheckIndex(int64_t index, int64_t size, const char* what) {
  if (!Ok()) return false;
  if (index < 0 || index >= size) {
    Fail(std::string(what) + " " + std::to_string(index) + " is outside 0.." + std::to_string(size - 1));
    return false;
  }
  return true;
}

void BinaryWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void BinaryWriter::Bytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void BinaryWriter::FixedString(const std::string& s, size_t n) {
  size_t len = std::min(s.size(), n);
  Bytes(s.data(), len);
  Zeros(n - len);
}

void BinaryWriter::PatchU32(size_t pos, uint32_t v) {
  // Lowest byte first; bytes that would fall past the end are dropped, so patching never grows the
  // buffer.
  for (size_t i = 0; i < 4 && pos + i < bytes_.size(); ++i) bytes_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}
