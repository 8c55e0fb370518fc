// The one gzip file reader of maps and saved games: exactly one stream, nothing after it, no
// file that is not gzip; inflating stops at the limit; a header is read by inflating no more
// than it needs.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "platform/Paths.h"

namespace {

std::vector<uint8_t> Packed(const std::vector<uint8_t>& data, int level = 6) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(GzipCompress(data, level, out));
  return out;
}

class GzipFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir.path() + "/" + name;
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes.data(), bytes.size()));
    return path;
  }
  TempDir dir;
};

TEST_F(GzipFileTest, OneStreamIsReadAndEveryOtherContainerRefused) {
  const std::vector<uint8_t> data(5000, 7);
  std::vector<uint8_t> out;
  std::string error;
  for (int level : {0, 6}) {
    ASSERT_TRUE(ReadGzipFile(Write("good", Packed(data, level)), 1 << 20, 1 << 20, out, error)) << error;
    EXPECT_EQ(out, data);
  }
  std::vector<uint8_t> two = Packed(data);
  std::vector<uint8_t> second = Packed({1, 2, 3});
  two.insert(two.end(), second.begin(), second.end());
  std::vector<uint8_t> trailing = Packed(data);
  trailing.push_back(0);
  std::vector<uint8_t> flipped = Packed(data);
  flipped[flipped.size() / 2] ^= 0x40;
  std::vector<uint8_t> cut = Packed(data);
  cut.resize(cut.size() - 5);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t maxPacked, maxSize;
  } cases[] = {
      {"not gzip (stored as it stands)", data, 1 << 20, 1 << 20},
      {"two streams", two, 1 << 20, 1 << 20},
      {"bytes after the stream", trailing, 1 << 20, 1 << 20},
      {"damaged", flipped, 1 << 20, 1 << 20},
      {"cut short", cut, 1 << 20, 1 << 20},
      {"empty", {}, 1 << 20, 1 << 20},
      {"inflates past the limit", Packed(data), 1 << 20, 4999},
      {"file too large", Packed(data), 10, 1 << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    error.clear();
    EXPECT_FALSE(ReadGzipFile(Write("bad", c.bytes), c.maxPacked, c.maxSize, out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
  }
  EXPECT_FALSE(ReadGzipFile(dir.path() + "/missing", 1 << 20, 1 << 20, out, error));
}

// The size a stream states in its trailer decides before anything is inflated: a stream that
// states more than the limit is refused at once, and one that inflates past what it states is
// stopped there (a bomb whose trailer lies costs no more than the size it claims).
TEST_F(GzipFileTest, TheStatedSizeIsCheckedFirstAndInflatingStopsAtIt) {
  const std::vector<uint8_t> data(5000, 7);
  auto stating = [&](uint32_t size) {
    std::vector<uint8_t> b = Packed(data);
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"states more than the limit", stating(4097), "states it inflates to 4097 bytes, more than the 4096 allowed"},
      {"states 4 GB less a byte", stating(0xFFFFFFFFu), "states it inflates to 4294967295 bytes"},
      {"inflates past what it states", stating(1000), "more than the 1000 bytes it states"},
  };
  std::vector<uint8_t> out;
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GzipInflate(c.bytes, 4096, out, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(out.empty()) << c.what;
  }
  std::string error;
  EXPECT_TRUE(GzipInflate(Packed(data), 5000, out, error)) << error;
  EXPECT_EQ(out, data);
}

// A small file that inflates to a great deal: the header is read from the first part alone,
// and the whole file is refused once the inflated data passes the limit.
TEST_F(GzipFileTest, AHeaderIsReadWithoutInflatingTheRest) {
  std::vector<uint8_t> data(48u << 20, 0);
  data[0] = 42;
  const std::string path = Write("bomb", Packed(data, 9));
  size_t seen = 0;
  int32_t first = 0;
  std::string error;
  ASSERT_TRUE(ReadGzipFileHeader(path, 1 << 20, 1 << 20, [&](BinaryReader& r) {
    seen = r.Size();
    first = r.I32();
    return r.Ok();
  }, error)) << error;
  EXPECT_EQ(first, 42);
  EXPECT_LE(seen, size_t{16} << 10);

  // A header longer than the first part: larger parts, up to the header's limit.
  size_t need = 100000;
  ASSERT_TRUE(ReadGzipFileHeader(path, 1 << 20, 1 << 20, [&](BinaryReader& r) {
    seen = r.Size();
    r.Skip(need);
    return r.Ok();
  }, error)) << error;
  EXPECT_GE(seen, need);
  EXPECT_LT(seen, size_t{1} << 20);
  need = 2u << 20;
  EXPECT_FALSE(ReadGzipFileHeader(path, 1 << 20, 1 << 20, [&](BinaryReader& r) {
    r.Skip(need);
    return r.Ok();
  }, error));
  EXPECT_NE(error.find("data ends"), std::string::npos) << error;

  std::vector<uint8_t> out;
  EXPECT_FALSE(ReadGzipFile(path, 1 << 20, 1 << 20, out, error));
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

}  // namespace

namespace {

// A compressor kept for many messages makes each one a whole stream of its own, the bytes a
// fresh zlib makes, also after a message that did not fit its room; each inflates alone.
TEST(ZlibCompressorTest, EachMessageIsTheStreamAFreshZlibMakes) {
  std::vector<uint8_t> text;
  for (int i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("the garrison holds "[i % 19]));
  std::vector<uint8_t> noise(2000);
  uint32_t s = 1;
  for (uint8_t& b : noise) b = static_cast<uint8_t>((s = s * 214013u + 2531011u) >> 16);
  struct Case {
    std::vector<uint8_t> data;
    size_t room;
    bool fits;
  };
  const Case cases[] = {
      {text, text.size(), true},
      {noise, noise.size() / 2, false},  // noise does not shrink: no room for it
      {text, text.size(), true},         // the same again after the failure
      {{}, 16, true},
      {noise, noise.size() + 64, true},
      {std::vector<uint8_t>(text.begin(), text.begin() + 40), 48, true},
  };
  ZlibCompressor kept(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.data.size() << " bytes into " << c.room);
    std::vector<uint8_t> packed, fresh;
    ASSERT_EQ(kept.CompressBounded(c.data, c.room, packed), c.fits);
    ASSERT_EQ(ZlibCompressBounded(c.data, 6, c.room, fresh), c.fits);
    EXPECT_EQ(packed, fresh);
    if (!c.fits) {
      EXPECT_TRUE(packed.empty());
      continue;
    }
    std::vector<uint8_t> back;
    ASSERT_TRUE(ZlibInflateExact(packed, c.data.size(), back));
    EXPECT_EQ(back, c.data);
  }
}

}  // namespace
