// Damaged archives, samples and clips are refused with a reason and never read out of bounds.
#include <gtest/gtest.h>

#include "MediaData.h"
#include "MediaFakes.h"
#include "TempDir.h"
#include "engine/core/BinaryReader.h"
#include "engine/media/MediaArchive.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundArchive.h"
#include "engine/media/VideoArchive.h"
#include "platform/Paths.h"
#include "platform/VideoDecoder.h"

namespace {

// Builds archive directories, WAV images and clips in memory, damages them one way at a time and
// checks that the loaders refuse them. Directory writes the count exactly as given, apart from the
// entries that follow, so a test can promise more than it delivers. A name is padded with zeros or
// cut to 40 bytes, which makes an entry 48 bytes with its size and 44 without. The parser is
// tested on bytes alone, then the archives, samples and decoder on files in a temporary game
// directory.
std::vector<uint8_t> Directory(uint32_t count, const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& entries,
                               bool sizes) {
  BinaryWriter w;
  w.U32(count);
  for (const auto& [name, offset, size] : entries) {
    std::string field = name;
    field.resize(40, '\0');
    w.Bytes(field.data(), 40);
    w.U32(offset);
    if (sizes) w.U32(size);
  }
  return w.Take();
}

// Two sound entries fill 4 + 2 * 48 = 100 bytes, so data at 100 is the earliest legal offset, and
// 110 + 20 ends exactly at the file size of 130. The short directory promises 4 + 3 * 48 = 148
// bytes, which the 200-byte file could hold but the 52 bytes supplied cannot, so both limits
// matter. Data at 100 with length 101 is one byte too long.
TEST(MediaArchive, DirectoriesAreCheckedAgainstTheFile) {
  const std::string longName(40, 'x');
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint64_t fileSize;
    bool sizes, ok;
  } cases[] = {
      {"valid sound", Directory(2, {{"a", 100, 10}, {"b", 110, 20}}, true), 130, true, true},
      {"valid video", Directory(2, {{"a.smk", 100, 0}, {"b.smk", 200, 0}}, false), 300, false, true},
      {"count past the file", Directory(1000, {{"a", 100, 10}}, true), 200, true, false},
      {"count absurd", Directory(0xFFFFFFFF, {}, true), 200, true, false},
      {"short directory", Directory(3, {{"a", 200, 10}}, true), 200, true, false},
      {"name not terminated", Directory(1, {{longName, 100, 10}}, true), 200, true, false},
      {"empty name", Directory(1, {{"", 100, 10}}, true), 200, true, false},
      {"offset inside directory", Directory(1, {{"a", 10, 10}}, true), 200, true, false},
      {"data past the end", Directory(1, {{"a", 100, 101}}, true), 200, true, false},
      {"offset past the end", Directory(1, {{"a.smk", 300, 0}}, false), 200, false, false},
      {"empty file", {}, 0, true, false},
  };
  for (const Case& c : cases) {
    std::vector<MediaArchiveEntry> entries;
    std::string error;
    EXPECT_EQ(MediaArchive::ParseDirectory(c.bytes, c.fileSize, c.sizes, entries, &error), c.ok) << c.what;
    // A refusal must give a reason and leave no half-parsed entries behind.
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_TRUE(entries.empty()) << c.what;
    }
  }
  // Video entries run to the next larger offset, or to the end of the file.
  std::vector<MediaArchiveEntry> entries;
  // The offsets are out of order on purpose: b runs from 300 to 350, a from 200 to 300, and c from
  // 350 to the file's end at 500. The entries keep the directory's order, and a null error pointer
  // is accepted.
  ASSERT_TRUE(MediaArchive::ParseDirectory(Directory(3, {{"b", 300, 0}, {"a", 200, 0}, {"c", 350, 0}}, false), 500,
                                           false, entries, nullptr));
  EXPECT_EQ(entries[0].size, 50u);
  EXPECT_EQ(entries[1].size, 100u);
  EXPECT_EQ(entries[2].size, 150u);
}

TEST(MediaArchive, MissingOrDamagedArchivesAreRefusedWithTheirMessage) {
  TempDir dir;
  TestHost host;
  SetMediaHost(&host);
  platform::SetGameDirectory(dir.path());
  // Neither file exists yet, so each Open reports one message to the host.
  EXPECT_FALSE(VideoArchive::Open());
  EXPECT_FALSE(SoundArchive::Open());
  EXPECT_EQ(host.messages, 2);
  platform::MakeDirectories(dir.path() + "/DATA");
  // The count of 5 needs 4 + 5 * 48 = 244 bytes, but only 52 are written.
  auto damaged = Directory(5, {{"button", 40, 4}}, true);
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path() + "/DATA/tarnholt.snd", damaged.data(), damaged.size()));
  EXPECT_FALSE(SoundArchive::Open());
  EXPECT_EQ(host.messages, 3);
  // A good one reads its samples without regard to case.
  auto good = WriteMediaArchive(SynthesiseSamples(), true);
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path() + "/DATA/tarnholt.snd", good.data(), good.size()));
  ASSERT_TRUE(SoundArchive::Open());
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(SoundArchive::Read("BUTTON", bytes));
  std::string error;
  EXPECT_NE(Sample::FromEntry("button.wav", bytes, error), nullptr) << error;
  EXPECT_FALSE(SoundArchive::Read("nothing", bytes));
  SoundArchive::Close();
  // The host is a local of this test, so it is unregistered before it goes out of scope.
  SetMediaHost(nullptr);
}

TEST(MediaArchive, OnlyPcmWavImagesBecomeSamples) {
  auto valid = MakeWav(50);
  // Overwrites bytes in a copy, leaving the valid image intact for the other cases; the patch must
  // fit inside it. In the plain 44-byte WAV header the format tag is at 20 (1 is PCM), the bits
  // per sample at 34 and the data length at 40, low byte first.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    auto w = valid;
    std::copy(bytes.begin(), bytes.end(), w.begin() + static_cast<ptrdiff_t>(at));
    return w;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"valid 16-bit", valid, true},
      {"valid 8-bit", MakeWav(50, 8), true},
      {"not RIFF", patched(0, {'R', 'I', 'F', 'X'}), false},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), false},
      {"compressed", patched(20, {2, 0}), false},
      {"24-bit", patched(34, {24, 0}), false},
      {"data past the end", patched(40, {0xFF, 0xFF, 0, 0}), false},
      {"truncated header", std::vector<uint8_t>(valid.begin(), valid.begin() + 30), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto sample = Sample::FromEntry("x.wav", c.bytes, error);
    EXPECT_EQ(sample != nullptr, c.ok) << c.what << ": " << error;
  }
}

TEST(MediaArchive, DamagedClipsAreRefusedOrEndEarly) {
  TempDir dir;
  GeneratedClip clip = DrawClips().front();
  std::vector<uint8_t> good = WriteSmacker(clip.clip);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"garbage", std::vector<uint8_t>(500, 0x5A)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 104)},
      {"cut in its frames", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2))},
      {"huge picture", [&] {
         auto b = good;
         b[5] = 0x7F;  // width 0x7F00 + ...
         return b;
       }()},
  };
  for (const Case& c : cases) {
    std::string path = dir.path() + "/clip";
    ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes.data(), c.bytes.size()));
    std::string error;
    auto decoder = platform::OpenVideo({path, 0, c.bytes.size()}, 0, &error);
    // Damage may show when the clip is opened or only while it is decoded. Either is accepted, but
    // a refusal needs a reason.
    if (!decoder) {
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    // The limit of 100 keeps a decoder that never reports its end from hanging the test.
    int frames = 0;
    while (decoder->NextFrame() && frames < 100) ++frames;
    EXPECT_LT(frames, static_cast<int>(clip.clip.frames.size())) << c.what;
  }
}

}  // namespace
