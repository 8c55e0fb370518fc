// BinaryReader: the one reader for bytes that come from outside (archives, pictures, sprites,
// fonts, maps, saved games, network messages). Every read checks the remaining length; a short
// read, a count over its limit or an index out of range sets a sticky error that names the
// record being read, and every later read returns zeros. Callers check Ok() once at the end
// and discard what they read when it is false.
//
// BinaryWriter is its mirror: little-endian, field by field, into a growing buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

class BinaryReader {
 public:
  BinaryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit BinaryReader(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return Ok() ? size_ - pos_ : 0; }

  // Names the record that following reads belong to, for the error text.
  void SetRecord(std::string record) { record_ = std::move(record); }

  // Sets the error (the first one wins) and stops all further reads.
  void Fail(const std::string& why);
  // True when the error is that the data ended before a read.
  bool RanOut() const { return ranOut_; }

  uint8_t U8() { return ReadLE<uint8_t>(); }
  int8_t I8() { return static_cast<int8_t>(ReadLE<uint8_t>()); }
  uint16_t U16() { return ReadLE<uint16_t>(); }
  int16_t I16() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
  uint32_t U32() { return ReadLE<uint32_t>(); }
  int32_t I32() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
  float F32();

  // Copies n bytes, or zero-fills them when fewer remain.
  void Bytes(void* out, size_t n);
  // A view of the next n bytes (empty on error); the reader moves past them.
  std::span<const uint8_t> View(size_t n);
  void Skip(size_t n);
  void Seek(size_t pos);

  // A fixed-size field holding a zero-terminated (or full-length) string.
  std::string FixedString(size_t n);

  // Reads a count and checks it against [0, limit]; on failure returns 0 and sets the error.
  uint32_t Count32(uint32_t limit, const char* what);
  uint32_t Count16(uint32_t limit, const char* what);
  uint32_t Count8(uint32_t limit, const char* what);

  // Checks a value that will index a table of `size` entries.
  bool CheckIndex(int64_t index, int64_t size, const char* what);

 private:
  template <typename T>
  T ReadLE() {
    if (!Need(sizeof(T))) return T{};
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(data_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }
  bool Need(size_t n);

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::string record_;
  std::string error_;
  bool ranOut_ = false;
};

class BinaryWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v) { WriteLE(v); }
  void I16(int16_t v) { WriteLE(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) { WriteLE(v); }
  void I32(int32_t v) { WriteLE(static_cast<uint32_t>(v)); }
  void F32(float v);
  void Bytes(const void* data, size_t n);
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // Writes s into a field of n bytes, zero padded (and cut to n bytes).
  void FixedString(const std::string& s, size_t n);
  // Overwrites a 32-bit value already written at pos (for sizes and offsets known later).
  void PatchU32(size_t pos, uint32_t v);

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Data() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  template <typename T>
  void WriteLE(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};
