#include "engine/core/GzipBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// windowBits 15 with 16 added: a gzip wrapper around the deflate data.
constexpr int GZIP_WINDOW_BITS = 15 + 16;
constexpr size_t CHUNK = 1 << 16;

}  // namespace

bool GzipCompress(std::span<const uint8_t> data, int level, std::vector<uint8_t>& out) {
  out.clear();
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // No gz_header is set, so zlib writes a fixed gzip header (time stamp 0, no name).
  size_t offset = 0;
  int flush = Z_NO_FLUSH;
  int rc = Z_OK;
  do {
    size_t take = std::min<size_t>(data.size() - offset, UINT_MAX / 2);
    z.next_in = const_cast<Bytef*>(data.data() + offset);
    z.avail_in = static_cast<uInt>(take);
    offset += take;
    flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      size_t had = out.size();
      out.resize(had + CHUNK);
      z.next_out = out.data() + had;
      z.avail_out = static_cast<uInt>(CHUNK);
      rc = deflate(&z, flush);
      out.resize(had + CHUNK - z.avail_out);
      if (rc == Z_STREAM_ERROR) {
        deflateEnd(&z);
        out.clear();
        return false;
      }
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) {
    out.clear();
    return false;
  }
  return true;
}

bool GzipInflate(std::span<const uint8_t> stream, size_t maxSize, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  z_stream z{};
  if (inflateInit2(&z, GZIP_WINDOW_BITS) != Z_OK) {
    error = "cannot start decompression";
    return false;
  }
  if (stream.size() > UINT_MAX) {
    inflateEnd(&z);
    error = "compressed data too large";
    return false;
  }
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  std::vector<uint8_t> bytes;
  int rc = Z_OK;
  while (rc == Z_OK) {
    size_t had = bytes.size();
    if (had >= maxSize + 1) break;
    size_t room = std::min(CHUNK, maxSize + 1 - had);
    bytes.resize(had + room);
    z.next_out = bytes.data() + had;
    z.avail_out = static_cast<uInt>(room);
    rc = inflate(&z, Z_NO_FLUSH);
    bytes.resize(had + room - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // no more input: cut short
  }
  size_t leftover = z.avail_in;
  inflateEnd(&z);
  if (bytes.size() > maxSize) {
    error = "the data inflates to more than " + std::to_string(maxSize) + " bytes";
    return false;
  }
  if (rc != Z_STREAM_END) {
    error = rc == Z_DATA_ERROR ? "damaged compressed data" : "compressed data cut short";
    return false;
  }
  if (leftover != 0) {
    error = "bytes after the end of the compressed data";
    return false;
  }
  out = std::move(bytes);
  return true;
}

bool ZlibCompressBounded(std::span<const uint8_t> data, int level, size_t capacity, std::vector<uint8_t>& out) {
  out.assign(capacity, 0);
  uLongf packedSize = static_cast<uLongf>(capacity);
  const int z = compress2(out.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), std::clamp(level, 0, 9));
  if (z != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(packedSize);
  return true;
}

bool ZlibInflateExact(std::span<const uint8_t> stream, size_t size, std::vector<uint8_t>& out) {
  out.assign(size, 0);
  uLongf inflatedSize = static_cast<uLongf>(size);
  const int z = uncompress(out.data(), &inflatedSize, stream.data(), static_cast<uLong>(stream.size()));
  if (z != Z_OK || inflatedSize != size) {
    out.clear();
    return false;
  }
  return true;
}
