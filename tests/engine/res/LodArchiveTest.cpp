/*
 * Builds small archives in memory, writes them to a temporary file and opens them with LodArchive,
 * so a test controls the exact bytes that the reader meets. Well-formed archives check lookup,
 * selection and reading in pieces. Others have single fields patched at known offsets: a broken
 * layout must be refused by Open with a matching error text, while a broken compressed stream
 * opens and fails only when it is read. The last test turns to the writer and the names it must
 * reject.
 */
#include "engine/res/LodArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LodWriter.h"
#include "TempDir.h"
#include "platform/Paths.h"

namespace {

// The sequence repeats only after 251 bytes, because 7 and 251 have no common factor, so a read
// from a slightly wrong offset gives different bytes. Pattern(3, 9) is 9, 16, 23.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + seed) % 251);
  return bytes;
}

// The check is non-fatal: if the writer refuses the entries, the test is marked as failed but
// still goes on with whatever bytes came back.
std::vector<uint8_t> BuildArchive(std::vector<LodWriterEntry> entries) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildLodArchive(std::move(entries), bytes, error)) << error;
  return bytes;
}

class LodArchiveTest : public ::testing::Test {
 protected:
  // Each call replaces the same file, so a test has one archive on disk at a time.
  std::string Write(const std::vector<uint8_t>& bytes) {
    std::string path = dir_.path() + "/test.lod";
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes.data(), bytes.size()));
    return path;
  }
  // Declared before archive_, and members are destroyed in reverse order, so the archive goes
  // first while the directory object still exists.
  TempDir dir_;
  LodArchive archive_;
};

// Offsets in a written archive.
constexpr size_t COUNT_OFFSET = 8;
// Byte position of a field in a directory record. The tests use field 0 for the name, 16 for the
// data offset, 20 for the uncompressed size and 28 for the compressed size.
size_t EntryField(size_t index, size_t field) { return LodArchive::HEADER_SIZE + index * LodEntry::SIZE + field; }
// Writes the lowest byte first: 0x10000000 becomes 00 00 00 10. The vector must already hold pos +
// 4 bytes, as nothing is extended here.
void PatchU32(std::vector<uint8_t>& bytes, size_t pos, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST_F(LodArchiveTest, FindsEveryEntryOfEverySizeWithoutRegardToCase) {
  // Directories of 0 to 9 entries cover the linear scan (fewer than 5) and the halving.
  for (int count = 0; count <= 9; ++count) {
    std::vector<LodWriterEntry> entries;
    // Single-digit numbers keep the name order equal to the number order. The missing name
    // "entry10.pcx" then falls between entry1 and entry2, because '.' sorts before '0'.
    for (int i = 0; i < count; ++i) entries.push_back({"entry" + std::to_string(i) + ".pcx", Pattern(10, 0)});
    ASSERT_EQ(archive_.Open(Write(BuildArchive(entries))), LodArchive::OPEN_OK) << archive_.Error();
    ASSERT_EQ(archive_.EntryCount(), static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
      std::string upper = "ENTRY" + std::to_string(i) + ".PCX";
      const LodEntry* e = archive_.FindEntry(upper.c_str());
      ASSERT_NE(e, nullptr) << "count " << count << " entry " << i;
      // The search ignores case, but the record still holds the name in the case it was written
      // with.
      EXPECT_EQ(std::string(e->name), "entry" + std::to_string(i) + ".pcx");
    }
    // Names that sort before all, after all and between entries are not found.
    for (const char* missing : {"aaa.pcx", "zzz.pcx", "entry1.pc", "entry10.pcx", ""})
      EXPECT_EQ(archive_.FindEntry(missing), nullptr) << count << " " << missing;
    archive_.Close();
  }
}

TEST_F(LodArchiveTest, ReadsStoredAndCompressedEntriesWholeAndInPieces) {
  const std::vector<uint8_t> stored = Pattern(2000, 1);
  const std::vector<uint8_t> packed(5000, 'x');  // compresses well
  ASSERT_EQ(archive_.Open(Write(BuildArchive({{"a_first.pcx", stored, 0, false},
                                              {"m_middle.pcx", Pattern(3, 9), 0, true},
                                              {"z_last.pcx", packed, 0, true}}))),
            LodArchive::OPEN_OK);
  // A compressed size of 0 marks a stored entry. Without these two checks the loop below could
  // read two stored entries and leave the inflating path untested.
  ASSERT_NE(archive_.FindEntry("z_last.pcx")->compressedSize, 0u);
  EXPECT_EQ(archive_.FindEntry("a_first.pcx")->compressedSize, 0u);

  for (const auto& [name, expected] : {std::pair{"a_first.pcx", stored}, std::pair{"z_last.pcx", packed}}) {
    std::vector<uint8_t> whole;
    ASSERT_TRUE(archive_.ReadEntry(name, whole)) << archive_.Error();
    EXPECT_EQ(whole, expected) << name;
    // A header, the middle and a palette-sized tail, as the picture readers take them.
    ASSERT_TRUE(archive_.SeekEntry(name));
    std::vector<uint8_t> pieces(expected.size());
    const uint32_t size = static_cast<uint32_t>(expected.size());
    // Each Read continues where the last one ended. For the 2000-byte entry the pieces are 12,
    // 1220 and 768 bytes; for the 5000-byte one they are 12, 4220 and 768.
    ASSERT_EQ(archive_.Read(pieces.data(), 12), 0);
    ASSERT_EQ(archive_.Read(pieces.data() + 12, size - 12 - 768), 0);
    ASSERT_EQ(archive_.Read(pieces.data() + size - 768, 768), 0);
    EXPECT_EQ(pieces, expected) << name;
    // Nothing is left: one more byte is refused.
    uint8_t extra = 0;
    EXPECT_EQ(archive_.Read(&extra, 1), -1);
  }
}

TEST_F(LodArchiveTest, SelectingAgainRestartsAndAFailedSelectionLeavesNoEntry) {
  const std::vector<uint8_t> bytes = Pattern(100, 3);
  ASSERT_EQ(archive_.Open(Write(BuildArchive({{"one.pcx", bytes, 0, true}}))), LodArchive::OPEN_OK);
  uint8_t buf[10];
  ASSERT_TRUE(archive_.SeekEntry("one.pcx"));
  ASSERT_EQ(archive_.Read(buf, 10), 0);
  // Selecting the entry again must go back to its first byte. Had the position been kept, the next
  // ten bytes would begin with 73 (10 * 7 + 3) instead of 3.
  ASSERT_TRUE(archive_.SeekEntry("ONE.pcx"));
  ASSERT_EQ(archive_.Read(buf, 10), 0);
  EXPECT_EQ(0, std::memcmp(buf, bytes.data(), 10));
  EXPECT_FALSE(archive_.SeekEntry("two.pcx"));
  // 90 bytes of one.pcx are still unread here, so the refusal shows that the failed selection
  // dropped the earlier one.
  EXPECT_EQ(archive_.Read(buf, 1), -1);
}

TEST_F(LodArchiveTest, ClosedArchiveFindsAndReadsNothing) {
  uint8_t b;
  EXPECT_EQ(archive_.FindEntry("x"), nullptr);
  EXPECT_FALSE(archive_.SeekEntry("x"));
  EXPECT_EQ(archive_.Read(&b, 1), -1);
  // A file that is not there has its own result, distinct from OPEN_DAMAGED.
  EXPECT_EQ(archive_.Open(dir_.path() + "/absent.lod"), LodArchive::OPEN_CANNOT_OPEN);
  EXPECT_FALSE(archive_.IsOpen());
}

// Each case changes one thing in a copy of the good archive. Matching part of the error text
// proves that the intended check refused it, and not another one that happened to fail first.
TEST_F(LodArchiveTest, RefusesDamagedArchives) {
  const std::vector<uint8_t> good =
      BuildArchive({{"alpha.pcx", Pattern(64, 1), 0, false}, {"beta.pcx", Pattern(64, 2), 0, false},
                    {"gamma.pcx", std::vector<uint8_t>(4000, 'g'), 0, true}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the error text
  };
  std::vector<Case> cases;
  cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 50), "shorter than"});
  // The cut falls ten bytes into the third record, so the header is whole and still announces
  // three entries.
  cases.push_back({"directory cut short", std::vector<uint8_t>(good.begin(), good.begin() + EntryField(2, 10)),
                   "truncated"});
  {
    std::vector<uint8_t> b = good;
    // A record takes at least 32 bytes, so this count asks for a directory of 8 GiB or more. The
    // size no longer fits in 32 bits, and a wrapped product could look small enough.
    PatchU32(b, COUNT_OFFSET, 0x10000000);
    cases.push_back({"huge entry count", b, "truncated"});
  }
  {
    std::vector<uint8_t> b = good;
    // Exchanges the whole first and second records, giving the order beta, alpha, gamma.
    std::swap_ranges(b.begin() + EntryField(0, 0), b.begin() + EntryField(1, 0), b.begin() + EntryField(1, 0));
    cases.push_back({"directory out of order", b, "not sorted"});
  }
  {
    std::vector<uint8_t> b = good;
    // Ten bytes include the terminator and cover all of "beta.pcx". The name equals its neighbour
    // except for case, so the order check must be strict and ignore case.
    std::memcpy(&b[EntryField(1, 0)], "ALPHA.PCX", 10);
    cases.push_back({"the same name twice", b, "not sorted"});
  }
  {
    std::vector<uint8_t> b = good;
    // Beta's 64 bytes now start 10 before the end of the file and would run 54 past it.
    PatchU32(b, EntryField(1, 16), static_cast<uint32_t>(good.size() - 10));
    cases.push_back({"stored entry past the end", b, "past the end"});
  }
  {
    std::vector<uint8_t> b = good;
    // The data starts behind the header and directory, so a compressed size equal to the whole
    // file must run past the end.
    PatchU32(b, EntryField(2, 28), static_cast<uint32_t>(good.size()));
    cases.push_back({"compressed entry past the end", b, "past the end"});
  }
  {
    std::vector<uint8_t> b = good;
    // Gamma's short stream cannot expand to almost 4 GiB, and Open must say so without waiting for
    // a read.
    PatchU32(b, EntryField(2, 20), 0xFFFFFFF0u);
    cases.push_back({"impossible inflated size", b, "cannot inflate"});
  }
  {
    std::vector<uint8_t> b = good;
    std::memset(&b[EntryField(0, 0)], 'a', LodEntry::NAME_SIZE);
    cases.push_back({"name without terminator", b, "not terminated"});
  }
  {
    std::vector<uint8_t> b = good;
    uint32_t first = 0;
    std::memcpy(&first, &b[EntryField(0, 16)], 4);
    // Beta now starts 10 bytes into alpha's 64, so the two share 54 bytes.
    PatchU32(b, EntryField(1, 16), first + 10);
    cases.push_back({"entries sharing bytes", b, "overlap"});
  }
  {
    std::vector<uint8_t> b = good;
    PatchU32(b, EntryField(0, 16), LodArchive::HEADER_SIZE + 4);
    cases.push_back({"entry over the directory", b, "lies in the directory"});
  }
  {
    std::vector<uint8_t> b = good;
    // Gamma's record and data stay in the file but no longer belong to a counted entry.
    PatchU32(b, COUNT_OFFSET, 2);
    cases.push_back({"entry count lowered", b, "belong to no directory entry"});
  }
  {
    std::vector<uint8_t> b = good;
    // Alpha now ends one byte before beta begins, and that unclaimed byte is reported as a gap.
    PatchU32(b, EntryField(0, 20), 63);
    cases.push_back({"stored size lowered by one", b, "1 bytes at offset"});
  }
  {
    std::vector<uint8_t> b = good;
    b.insert(b.end(), 3, 0);
    cases.push_back({"bytes after the last entry", b, "3 bytes after the last entry"});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(archive_.Open(Write(c.bytes)), LodArchive::OPEN_DAMAGED) << c.what;
    EXPECT_NE(archive_.Error().find(c.reason), std::string::npos) << c.what << ": " << archive_.Error();
    EXPECT_FALSE(archive_.IsOpen()) << c.what;
    // Most of these files still contain a readable alpha record, so a null result shows that a
    // refused archive leaves no directory behind.
    EXPECT_EQ(archive_.FindEntry("alpha.pcx"), nullptr) << c.what;
  }
}

TEST_F(LodArchiveTest, CompressedEntryThatDoesNotInflateToItsSizeIsNotRead) {
  std::vector<uint8_t> bytes = BuildArchive({{"gamma.pcx", std::vector<uint8_t>(4000, 'g'), 0, true}});
  PatchU32(bytes, EntryField(0, 20), 4001);  // one byte more than the stream holds
  std::vector<uint8_t> broken = bytes;
  broken[broken.size() - 3] ^= 0x55;  // a damaged stream (its checksum no longer matches)
  // The size is set back to the true one, so this copy fails because of its stream alone.
  PatchU32(broken, EntryField(0, 20), 4000);
  for (const auto& archiveBytes : {bytes, broken}) {
    // Open accepts both archives: the layout is sound, and the stream is not tested until it is
    // read.
    ASSERT_EQ(archive_.Open(Write(archiveBytes)), LodArchive::OPEN_OK);
    std::vector<uint8_t> out(4001, 0xEE);
    ASSERT_TRUE(archive_.SeekEntry("gamma.pcx"));
    // The stream holds far more than 100 good bytes in the first archive, yet nothing is handed
    // out: the entry must inflate to its full size before the first piece is copied.
    EXPECT_EQ(archive_.Read(out.data(), 100), -1);
    EXPECT_EQ(out[0], 0xEE) << "nothing is copied";
    EXPECT_NE(archive_.Error().find("does not inflate"), std::string::npos) << archive_.Error();
    EXPECT_EQ(archive_.Read(out.data(), 1), -1) << "the entry stays unreadable";
    EXPECT_FALSE(archive_.ReadEntry("gamma.pcx", out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(LodWriter, RefusesNamesTheGameCannotTellApart) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(BuildLodArchive({{"averylongname.pcx", {}}}, out, error));
  EXPECT_FALSE(BuildLodArchive({{"", {}}}, out, error));
  // Both names share the 12 characters "abcdefghijkl" when case is ignored. The first call fails
  // for another reason: its 17 characters cannot fit in front of the field at byte 16 of a record.
  EXPECT_FALSE(BuildLodArchive({{"abcdefghijkl.a", {}}, {"ABCDEFGHIJKL.b", {}}}, out, error));
  EXPECT_NE(error.find("first 12"), std::string::npos);
  EXPECT_TRUE(out.empty());
}
