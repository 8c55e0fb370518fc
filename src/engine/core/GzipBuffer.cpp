/*
 * Packs and unpacks gzip and zlib streams in memory, with a bound on the output of each inflating
 * call. The gzip file readers share ReadPacked, which loads the file and checks its size and first
 * bytes; ReadGzipFile then inflates it whole through GzipInflate, while ReadGzipFileHeader
 * inflates growing prefixes through GzipInflatePrefix. Both of those rest on InflateUpTo, which
 * reports zlib's result and leaves the verdict to its caller. The zlib functions at the end work
 * on single streams whose size limit the caller knows.
 */
#include "engine/core/GzipBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/core/BinaryReader.h"
#include "platform/Paths.h"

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
    // zlib counts input in a 32-bit unsigned field, so larger data is fed in several pieces.
    size_t take = std::min<size_t>(data.size() - offset, UINT_MAX / 2);
    z.next_in = const_cast<Bytef*>(data.data() + offset);
    z.avail_in = static_cast<uInt>(take);
    offset += take;
    // Empty data reaches Z_FINISH in the first round, with take 0, and still yields a complete
    // gzip stream.
    flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
    // A full output chunk may mean that zlib has more to write, so it is called again with the
    // same flush; room left over means this piece of input is used up.
    do {
      size_t had = out.size();
      out.resize(had + CHUNK);
      z.next_out = out.data() + had;
      z.avail_out = static_cast<uInt>(CHUNK);
      rc = deflate(&z, flush);
      // Cuts off the part of the chunk that deflate did not fill, so the next round appends
      // directly after the real output.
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

namespace {

// Inflates the one gzip stream of `stream` into `out`, at most `limit` + 1 bytes: the extra
// byte tells a stream that goes on past the limit. Returns zlib's last result; `leftover` is
// the input after the point reached.
int InflateUpTo(std::span<const uint8_t> stream, size_t limit, std::vector<uint8_t>& out, size_t& leftover,
                std::string& error) {
  out.clear();
  leftover = stream.size();
  if (stream.size() > UINT_MAX) {
    // Z_MEM_ERROR tells the callers that the error text is already filled in, and they return
    // without replacing it.
    error = "compressed data too large";
    return Z_MEM_ERROR;
  }
  z_stream z{};
  if (inflateInit2(&z, GZIP_WINDOW_BITS) != Z_OK) {
    error = "cannot start decompression";
    return Z_MEM_ERROR;
  }
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    size_t had = out.size();
    if (had >= limit + 1) break;
    // With a limit of 100000 the first round offers 65536 bytes and the second 34465, reaching
    // 100001 and no more.
    size_t room = std::min(CHUNK, limit + 1 - had);
    out.resize(had + room);
    z.next_out = out.data() + had;
    z.avail_out = static_cast<uInt>(room);
    rc = inflate(&z, Z_NO_FLUSH);
    out.resize(had + room - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // no more input: cut short
  }
  leftover = z.avail_in;
  inflateEnd(&z);
  return rc;
}

}  // namespace

bool GzipInflate(std::span<const uint8_t> stream, size_t maxSize, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  // A gzip stream ends with its inflated size (modulo 4 GB, far above every limit here): a
  // stream that states more than the limit is refused before anything is inflated, and one
  // that states less is inflated no further than it states, into room taken once.
  size_t limit = maxSize;
  // 18 bytes are the smallest gzip wrapper, a 10-byte header and an 8-byte trailer. Anything
  // shorter has no size to read, keeps maxSize as its limit and fails while inflating.
  if (stream.size() >= 18) {
    const uint8_t* end = stream.data() + stream.size() - 4;
    // The size is stored lowest byte first: 00 10 00 00 gives 4096.
    const uint64_t stated = uint64_t{end[0]} | uint64_t{end[1]} << 8 | uint64_t{end[2]} << 16 | uint64_t{end[3]} << 24;
    if (stated > maxSize) {
      error = "the data states it inflates to " + std::to_string(stated) + " bytes, more than the " +
              std::to_string(maxSize) + " allowed";
      return false;
    }
    limit = static_cast<size_t>(stated);
  }
  // Inflating into a local buffer keeps out empty on each failure path below; it is moved over
  // only at the end.
  std::vector<uint8_t> bytes;
  bytes.reserve(limit + 1);
  size_t leftover = 0;
  const int rc = InflateUpTo(stream, limit, bytes, leftover, error);
  if (rc == Z_MEM_ERROR) return false;
  // Tested before rc, because a stream stopped at the extra byte usually leaves rc at Z_OK and
  // would otherwise be reported as cut short.
  if (bytes.size() > limit) {
    error = limit < maxSize ? "the data inflates to more than the " + std::to_string(limit) + " bytes it states"
                            : "the data inflates to more than " + std::to_string(maxSize) + " bytes";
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

bool GzipInflatePrefix(std::span<const uint8_t> stream, size_t size, std::vector<uint8_t>& out, std::string& error) {
  size_t leftover = 0;
  const int rc = InflateUpTo(stream, size, out, leftover, error);
  // Z_OK means the extra byte was reached and Z_BUF_ERROR that the input ran out; both are good
  // enough for a prefix. The stream's checksum sits at its end, so it has not been checked when
  // inflating stops earlier.
  if (rc == Z_MEM_ERROR || (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)) {
    if (rc != Z_MEM_ERROR) error = "damaged compressed data";
    out.clear();
    return false;
  }
  if (out.size() > size) out.resize(size);
  return true;
}

namespace {

bool ReadPacked(const std::string& realPath, size_t maxPacked, std::vector<uint8_t>& packed, std::string& error,
                platform::FileProblem& problem) {
  if (!platform::ReadWholeFile(realPath, packed)) {
    // Saved at once, since building the message below may itself change errno.
    const int failure = errno;
    error = "cannot read " + realPath + ": " + std::strerror(failure);
    problem = platform::FileProblemOfErrno(failure);
    return false;
  }
  if (packed.size() > maxPacked) {
    error = realPath + " is larger than " + std::to_string(maxPacked) + " bytes";
    problem = platform::FileProblem::TOO_LARGE;
    return false;
  }
  // 1f 8b are the two bytes that begin a gzip stream; the length test comes first so that a file
  // of 0 or 1 bytes is not indexed.
  if (packed.size() < 2 || packed[0] != 0x1f || packed[1] != 0x8b) {
    error = realPath + " is not a gzip file";
    problem = platform::FileProblem::NOT_OURS;
    return false;
  }
  return true;
}

}  // namespace

bool ReadGzipFile(const std::string& realPath, size_t maxPacked, size_t maxSize, std::vector<uint8_t>& out,
                  std::string& error, platform::FileProblem* problem) {
  out.clear();
  std::vector<uint8_t> packed;
  platform::FileProblem why = platform::FileProblem::NONE;
  bool ok = ReadPacked(realPath, maxPacked, packed, error, why);
  // The kind of problem is read from the words "more than" in GzipInflate's messages, so rewording
  // those changes what is reported. The path is put in front only after this search, or a file
  // name containing these words would be taken for a size failure.
  if (ok && !GzipInflate(packed, maxSize, out, error)) {
    // The size checks speak of the limit; everything else is damage.
    why = error.find("more than") != std::string::npos ? platform::FileProblem::TOO_LARGE : platform::FileProblem::DAMAGED;
    error = realPath + ": " + error;
    ok = false;
  }
  if (problem) *problem = why;
  return ok;
}

bool ReadGzipFileHeader(const std::string& realPath, size_t maxPacked, size_t maxHeader,
                        const std::function<bool(BinaryReader&)>& read, std::string& error) {
  std::vector<uint8_t> packed;
  platform::FileProblem ignored;
  if (!ReadPacked(realPath, maxPacked, packed, error, ignored)) return false;
  constexpr size_t FIRST_PART = 16 << 10;
  // Tries 16384, 131072, then 1048576 bytes and so on, capped at maxHeader. Each try inflates from
  // the start and hands read a new reader at position 0, so read may run several times and must
  // overwrite what an earlier try left behind.
  for (size_t part = std::min(FIRST_PART, maxHeader);; part = std::min(part * 8, maxHeader)) {
    std::vector<uint8_t> bytes;
    if (!GzipInflatePrefix(packed, part, bytes, error)) {
      error = realPath + ": " + error;
      return false;
    }
    BinaryReader r(bytes);
    if (read(r)) return true;
    // Refused within what was inflated, or the stream (or the limit) ends here: that is all.
    if (bytes.size() < part || part == maxHeader || !r.RanOut()) {
      error = realPath + ": " + r.Error();
      return false;
    }
  }
}

bool ZlibCompressBounded(std::span<const uint8_t> data, int level, size_t capacity, std::vector<uint8_t>& out) {
  out.assign(capacity, 0);
  // Goes in as the room available and comes back as the bytes written; compress2 fails when the
  // result does not fit.
  uLongf packedSize = static_cast<uLongf>(capacity);
  const int z = compress2(out.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), std::clamp(level, 0, 9));
  if (z != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(packedSize);
  return true;
}

struct ZlibCompressor::Stream {
  z_stream z{};
  bool ready = false;  // deflateInit succeeded
};

ZlibCompressor::ZlibCompressor(int level) : stream_(std::make_unique<Stream>()) {
  stream_->ready = deflateInit(&stream_->z, std::clamp(level, 0, 9)) == Z_OK;
}

ZlibCompressor::~ZlibCompressor() {
  // Only a stream that deflateInit set up has state to release.
  if (stream_->ready) deflateEnd(&stream_->z);
}

bool ZlibCompressor::CompressBounded(std::span<const uint8_t> data, size_t capacity, std::vector<uint8_t>& out) {
  out.clear();
  z_stream& z = stream_->z;
  // The reset drops whatever the previous call left, including a stream abandoned because it did
  // not fit, and keeps the level and the allocated memory. The size tests guard the narrowing to
  // zlib's 32-bit counters below.
  if (!stream_->ready || data.size() > UINT_MAX || capacity > UINT_MAX || deflateReset(&z) != Z_OK) return false;
  out.resize(capacity);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(capacity);
  // One call with all of it: the stream ends here, or it did not fit.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
    out.clear();
    return false;
  }
  out.resize(capacity - z.avail_out);
  return true;
}

bool ZlibInflateExact(std::span<const uint8_t> stream, size_t size, std::vector<uint8_t>& out) {
  out.assign(size, 0);
  uLongf inflatedSize = static_cast<uLongf>(size);
  const int z = uncompress(out.data(), &inflatedSize, stream.data(), static_cast<uLong>(stream.size()));
  // A stream that gives fewer bytes still returns Z_OK, so the count is compared too: with size
  // 100, one that inflates to 90 is refused here.
  if (z != Z_OK || inflatedSize != size) {
    out.clear();
    return false;
  }
  return true;
}
