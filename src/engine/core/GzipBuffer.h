// Compressed data held in memory, and the one place that calls zlib. The saved games (and the
// game copies that travel to other machines) and the map files are one gzip stream each; the
// compressed entries of the resource archives and the compressed bodies of network messages are
// zlib streams. Compressing in memory lets the caller write the file
// through a temporary file and a rename, so a failed save never harms the previous file.
//
// The gzip header carries no time stamp or file name, so the same bytes always compress to
// the same stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Paths.h"

// Compresses `data` into one gzip stream at zlib level 0-9 (0 stores). False only when zlib
// fails (out of memory).
bool GzipCompress(std::span<const uint8_t> data, int level, std::vector<uint8_t>& out);

// Inflates one gzip stream. False, with the reason, when the stream is damaged, cut short,
// followed by other bytes, or inflates to more than maxSize bytes; `out` is then empty.
bool GzipInflate(std::span<const uint8_t> stream, size_t maxSize, std::vector<uint8_t>& out, std::string& error);

// Inflates only the first `size` bytes of a gzip stream (fewer when the stream ends or is cut
// short first): enough to read a file's header without inflating the whole file. False, with
// the reason, when the part inflated is damaged; `out` is then empty.
bool GzipInflatePrefix(std::span<const uint8_t> stream, size_t size, std::vector<uint8_t>& out, std::string& error);

// The one reader of the gzip files, maps and saved games alike: the file holds at most
// `maxPacked` bytes and is exactly one gzip stream (a file that is not gzip, a second stream
// or other bytes after it are refused) that inflates to at most `maxSize` bytes, inflating
// no further than that. False, with the reason, otherwise; `out` is then empty.
// `problem`, when given, says why in the player's terms: missing, no permission, too large,
// not gzip (NOT_OURS), damaged.
bool ReadGzipFile(const std::string& realPath, size_t maxPacked, size_t maxSize, std::vector<uint8_t>& out,
                  std::string& error, platform::FileProblem* problem = nullptr);

class BinaryReader;
// Reads the header at the start of a gzip file with `read`, inflating only as far as the
// header needs (first a small part, then larger parts up to `maxHeader` bytes while `read`
// runs out of data). False, with the reason, when the file cannot be read or `read` fails.
bool ReadGzipFileHeader(const std::string& realPath, size_t maxPacked, size_t maxHeader,
                        const std::function<bool(BinaryReader&)>& read, std::string& error);

// Compresses `data` into one zlib stream at `level` 0-9 in at most `capacity` bytes (a network
// message body). False when zlib fails or the stream does not fit; `out` is then empty.
bool ZlibCompressBounded(std::span<const uint8_t> data, int level, size_t capacity, std::vector<uint8_t>& out);

// A zlib compressor kept for many messages (a network session's). Each call still makes one
// whole zlib stream of its own, the same bytes ZlibCompressBounded makes, since a receiver
// inflates every message alone; only zlib's state is set up once and reset between calls
// instead of allocated and cleared anew for every message. One thread at a time.
class ZlibCompressor {
 public:
  explicit ZlibCompressor(int level);
  ~ZlibCompressor();
  ZlibCompressor(const ZlibCompressor&) = delete;
  ZlibCompressor& operator=(const ZlibCompressor&) = delete;
  // As ZlibCompressBounded, at the level given when made.
  bool CompressBounded(std::span<const uint8_t> data, size_t capacity, std::vector<uint8_t>& out);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

// Inflates one zlib stream that must give exactly `size` bytes (a compressed archive entry or
// network message body).
// False when the stream is damaged or gives another size; `out` is then empty.
bool ZlibInflateExact(std::span<const uint8_t> stream, size_t size, std::vector<uint8_t>& out);
