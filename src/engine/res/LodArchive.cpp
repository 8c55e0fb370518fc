/*
 * Checks an archive's header and directory before accepting it, then looks up names and serves
 * bytes through the one file handle it keeps open. Open builds its results in locals and moves
 * them into the members at the end, so a refused file leaves the object as Close left it.
 * SeekEntry picks an entry through Search, and Read then copies from it in sequence: straight from
 * the file when stored as is, or from a buffer inflated on the first Read when compressed.
 * ReadEntry combines the two and so moves the current entry. Search relies on the strict name
 * order that Open has checked with the same CompareNames.
 */
#include "engine/res/LodArchive.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"

namespace {

// zlib's deflate never gains more than about 1032:1, so a compressed entry that claims more is
// damaged; refusing it up front keeps a bad size from allocating gigabytes.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

// Works on ASCII ranges rather than the C locale, so the order that Open checks and Search follows
// does not shift with a locale setting.
unsigned char FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

// Folding to lower case decides where the characters between 'Z' and 'a' sort: '_' (95) comes
// before 'a' (97), while folding to upper case would put it after 'A' (65). A name that is a
// prefix of another sorts first, because its NUL is the lowest byte.
int LodArchive::CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = FoldCase(static_cast<unsigned char>(*a));
    unsigned char cb = FoldCase(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

LodArchive::LodArchive() = default;

LodArchive::~LodArchive() { Close(); }

// Leaves path_ and error_ alone, so the reason of a failure can still be read after the archive is
// closed.
void LodArchive::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  directory_.clear();
  inflated_.clear();
  inflatedValid_ = false;
  currentEntry_ = -1;
  readPosition_ = -1;
  fileSize_ = 0;
}

bool LodArchive::Fail(const std::string& why) {
  error_ = path_ + ": " + why;
  return false;
}

LodArchive::OpenResult LodArchive::Open(const std::string& path) {
  Close();
  // Set before the file is opened because Fail puts path_ in front of its text.
  path_ = path;
  error_.clear();
  // Read-only: nothing is ever written to an archive, and an install may be read-only.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    Fail("cannot open the file");
    return OPEN_CANNOT_OPEN;
  }
  // file_ does not own the handle yet, so each refusal after this point has to close the local
  // one.
  auto refuse = [&](const std::string& why) {
    std::fclose(file);
    Fail(why);
    return OPEN_DAMAGED;
  };
  if (std::fseek(file, 0, SEEK_END) != 0) return refuse("cannot find the file's length");
  long length = std::ftell(file);
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return refuse("cannot find the file's length");
  const uint64_t fileSize = static_cast<uint64_t>(length);

  uint8_t header[HEADER_SIZE];
  if (fileSize < HEADER_SIZE || std::fread(header, 1, HEADER_SIZE, file) != HEADER_SIZE)
    return refuse("the file is shorter than the 92-byte archive header");
  BinaryReader headerReader(header, HEADER_SIZE);
  headerReader.Skip(8);  // magic and format value: not checked
  const uint32_t count = headerReader.U32();
  // The sum is done in 64 bits: a count of 134217728 times 32 is 2^32, which would wrap to 0 in 32
  // bits and pass. The check also bounds the two allocations below by the file's real length.
  if (HEADER_SIZE + uint64_t{count} * LodEntry::SIZE > fileSize)
    return refuse("truncated: the directory of " + std::to_string(count) + " entries ends past the end of the file");

  std::vector<uint8_t> bytes(size_t{count} * LodEntry::SIZE);
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return refuse("cannot read the directory");

  std::vector<LodEntry> directory(count);
  BinaryReader reader(bytes);
  for (uint32_t i = 0; i < count; ++i) {
    LodEntry& e = directory[i];
    reader.SetRecord("directory entry " + std::to_string(i));
    reader.Bytes(e.name, LodEntry::NAME_SIZE);
    e.offset = reader.U32();
    e.size = reader.U32();
    e.type = reader.U32();
    e.compressedSize = reader.U32();
    const std::string where = "directory entry " + std::to_string(i);
    // Must come before the name is used as a C string, in the messages and in CompareNames.
    if (std::memchr(e.name, '\0', LodEntry::NAME_SIZE) == nullptr) return refuse(where + ": the name is not terminated");
    const std::string quoted = " ('" + std::string(e.name) + "')";
    // Equal names are refused as well, so a name leads Search to one entry at most.
    if (i > 0 && CompareNames(directory[i - 1].name, e.name) >= 0)
      return refuse("the directory is not sorted: entry " + std::to_string(i) + quoted + " does not come after '" +
                    directory[i - 1].name + "'");
    const uint64_t stored = e.compressedSize ? e.compressedSize : e.size;
    if (uint64_t{e.offset} + stored > fileSize)
      return refuse(where + quoted + " points past the end of the file");
    // With 10 compressed bytes the largest size accepted is 10 * 1032 + 64 = 10384. ReadEntry and
    // Read later allocate by these sizes.
    if (e.compressedSize && uint64_t{e.size} > uint64_t{e.compressedSize} * MAX_INFLATE_RATIO + 64)
      return refuse(where + quoted + ": a compressed entry cannot inflate to its stated size");
  }
  if (!reader.Ok()) return refuse(reader.Error());
  // Each entry's data lies after the directory and apart from every other entry's: a
  // directory whose entries share bytes (or cover the directory itself) is damaged.
  const uint64_t directoryEnd = HEADER_SIZE + uint64_t{count} * LodEntry::SIZE;
  std::vector<std::pair<uint64_t, uint32_t>> ranges;  // start, entry
  for (uint32_t i = 0; i < count; ++i) {
    const LodEntry& e = directory[i];
    const uint64_t stored = e.compressedSize ? e.compressedSize : e.size;
    // An entry without data takes up no bytes, so its offset plays no part in the overlap and gap
    // checks.
    if (stored == 0) continue;
    if (e.offset < directoryEnd)
      return refuse("directory entry " + std::to_string(i) + " ('" + e.name + "') lies in the directory");
    ranges.emplace_back(e.offset, i);
  }
  // The directory is in name order, which says nothing about offsets. Once sorted by start,
  // comparing neighbours is enough to find an overlap.
  std::sort(ranges.begin(), ranges.end());
  for (size_t k = 1; k < ranges.size(); ++k) {
    const LodEntry& before = directory[ranges[k - 1].second];
    const uint64_t end = ranges[k - 1].first + (before.compressedSize ? before.compressedSize : before.size);
    if (end > ranges[k].first)
      return refuse(std::string("directory entries '") + before.name + "' and '" + directory[ranges[k].second].name +
                    "' overlap");
  }
  // The entries' data fills the file from the directory's end to the file's end, each right
  // after the one before: bytes that no entry claims mean a count, an offset or a size was
  // damaged (entries silently missing, an entry cut short) or the file has something appended.
  uint64_t expected = directoryEnd;
  // The checks above guarantee that start is not below expected, so the unsigned difference in the
  // message cannot wrap.
  for (const auto& [start, i] : ranges) {
    if (start != expected)
      return refuse(std::to_string(start - expected) + " bytes at offset " + std::to_string(expected) +
                    " belong to no directory entry (before '" + directory[i].name + "')");
    const LodEntry& e = directory[i];
    expected = start + (e.compressedSize ? e.compressedSize : e.size);
  }
  if (expected != fileSize)
    return refuse(std::to_string(fileSize - expected) + " bytes after the last entry's data");

  file_ = file;
  fileSize_ = fileSize;
  directory_ = std::move(directory);
  return OPEN_OK;
}

// With 10 entries the first probe is 5. A smaller name leaves [0, 5), whose probe is 2; a larger
// one then leaves [2, 5), three entries, which are scanned. An empty range gives -1 at once.
int LodArchive::Search(int low, int high, const char* name) const {
  while (low != high) {
    const unsigned n = static_cast<unsigned>(high - low);
    const int mid = low + static_cast<int>(n / 2);
    const int order = CompareNames(name, directory_[mid].name);
    if (order == 0) return mid;
    // The scan is also what ends the search: with one entry left mid equals low, and low = mid
    // would loop without progress.
    if (n <= 4) {
      for (int i = low; i < high; ++i)
        if (CompareNames(name, directory_[i].name) == 0) return i;
      return -1;
    }
    if (order < 0)
      high = mid;
    else
      low = mid;
  }
  return -1;
}

// The pointer leads into directory_, so it is good until the next Open or Close.
const LodEntry* LodArchive::FindEntry(const char* name) {
  if (!file_ || !name) return nullptr;
  const int index = Search(0, static_cast<int>(directory_.size()), name);
  return index < 0 ? nullptr : &directory_[index];
}

bool LodArchive::SeekEntry(const char* name) {
  const int index = (file_ && name) ? Search(0, static_cast<int>(directory_.size()), name) : -1;
  if (index < 0) {
    currentEntry_ = -1;
    readPosition_ = -1;
    return false;
  }
  currentEntry_ = index;
  readPosition_ = 0;
  // Selecting the same entry again also drops its inflated bytes, and the next Read inflates them
  // anew.
  inflated_.clear();
  inflated_.shrink_to_fit();
  inflatedValid_ = false;
  return true;
}

int LodArchive::Read(void* destination, uint32_t length) {
  if (!file_ || currentEntry_ < 0 || readPosition_ < 0) return -1;
  const LodEntry& e = directory_[currentEntry_];
  // A refused read leaves the position where it was: at 90 of 100 bytes, a request for 20 fails
  // and one for 10 still succeeds.
  if (uint64_t(readPosition_) + length > e.size) {
    Fail(std::string("'") + e.name + "': a read of " + std::to_string(length) + " bytes at " +
         std::to_string(readPosition_) + " runs past the entry's " + std::to_string(e.size) + " bytes");
    return -1;
  }
  if (e.compressedSize == 0) {
    // Seeks before every read because the entries share one file handle, whose position another
    // entry's read may have moved.
    if (length &&
        (std::fseek(file_, static_cast<long>(e.offset + readPosition_), SEEK_SET) != 0 ||
         std::fread(destination, 1, length, file_) != length)) {
      Fail(std::string("'") + e.name + "': cannot read the entry");
      return -1;
    }
  } else {
    if (!inflatedValid_) {
      std::vector<uint8_t> packed(e.compressedSize);
      std::vector<uint8_t> whole;
      const bool readOk = std::fseek(file_, static_cast<long>(e.offset), SEEK_SET) == 0 &&
                          std::fread(packed.data(), 1, packed.size(), file_) == packed.size();
      // Inflates into a local, so inflated_ takes over only a result of exactly the stated size.
      if (!readOk || !ZlibInflateExact(packed, e.size, whole)) {
        Fail(std::string("'") + e.name + "': the compressed entry does not inflate to its stated " +
             std::to_string(e.size) + " bytes");
        currentEntry_ = -1;  // nothing more is served from a damaged entry
        readPosition_ = -1;
        return -1;
      }
      inflated_ = std::move(whole);
      inflatedValid_ = true;
    }
    if (length) std::memcpy(destination, inflated_.data() + readPosition_, length);
  }
  readPosition_ += length;
  return 0;
}

bool LodArchive::ReadEntry(const char* name, std::vector<uint8_t>& out) {
  out.clear();
  if (!SeekEntry(name)) return false;
  // Filled locally and moved out on success, which keeps a partly read entry from reaching the
  // caller.
  std::vector<uint8_t> bytes(directory_[currentEntry_].size);
  if (Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) return false;
  out = std::move(bytes);
  return true;
}
