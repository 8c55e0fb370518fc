// Every clip the generator writes is decoded with FFmpeg, through the same path the game uses
// (a byte range of the video archive), and compared pixel by pixel with what was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "MediaData.h"
#include "TempDir.h"
#include "engine/media/MediaArchive.h"
#include "platform/Paths.h"
#include "platform/VideoDecoder.h"

namespace {

// Campaign scenes drawn at the sizes the campaign screen plays them at, beside the small ones.
const ClipSizes LARGE_SCENES = {{"Good1A", {800, 600}}, {"Evil2D", {800, 400}}};

uint16_t Expected565(const SmackerClip& clip, uint8_t index) {
  const uint8_t* rgb = clip.palette[index];
  return static_cast<uint16_t>((SmackerLevel(rgb[0]) >> 3) << 11 | (SmackerLevel(rgb[1]) >> 2) << 5 |
                               SmackerLevel(rgb[2]) >> 3);
}

TEST(ClipDecode, EveryGeneratedClipDecodesToWhatWasDrawn) {
  std::vector<GeneratedClip> clips = DrawClips(LARGE_SCENES);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  for (const auto& c : clips) entries.emplace_back(c.fileName, WriteSmacker(c.clip));
  TempDir dir;
  std::string path = dir.path() + "/Video.vid";
  auto archiveBytes = WriteMediaArchive(entries, false);
  ASSERT_TRUE(platform::WriteFileAtomically(path, archiveBytes.data(), archiveBytes.size()));
  MediaArchive archive(false);
  std::string error;
  ASSERT_TRUE(archive.Open(path, &error)) << error;

  for (const auto& generated : clips) {
    SCOPED_TRACE(generated.fileName);
    const SmackerClip& drawn = generated.clip;
    const MediaArchiveEntry* entry = archive.Find(generated.fileName);
    ASSERT_NE(entry, nullptr);
    auto decoder = platform::OpenVideo({path, entry->offset, entry->size}, 0, &error);
    ASSERT_NE(decoder, nullptr) << error;
    EXPECT_EQ(decoder->Format(), "smk");
    EXPECT_EQ(decoder->Width(), drawn.width);
    EXPECT_EQ(decoder->Height(), drawn.height);
    EXPECT_EQ(decoder->FrameCount(), static_cast<int>(drawn.frames.size()));
    EXPECT_DOUBLE_EQ(decoder->FrameRate(), 1000.0 / drawn.frameMs);
    for (size_t f = 0; f < drawn.frames.size(); ++f) {
      ASSERT_TRUE(decoder->NextFrame()) << "frame " << f;
      int wrong = 0;
      for (size_t i = 0; i < drawn.frames[f].size(); ++i) {
        if (decoder->Pixels()[i] != Expected565(drawn, drawn.frames[f][i])) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << "pixels differ in frame " << f;
    }
    EXPECT_FALSE(decoder->NextFrame()) << "more frames than were drawn";
    // Rewinding starts again from the first frame.
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->NextFrame());
    EXPECT_EQ(decoder->FrameNumber(), 0);
    EXPECT_EQ(decoder->Pixels()[0], Expected565(drawn, drawn.frames[0][0]));
  }
}

// The transfer's progress shows pictures 0 to 20 of "ProgressBar" at 160x160.
TEST(ClipDecode, TheProgressClipHoldsTwentyOnePicturesOf160x160) {
  for (const GeneratedClip& c : DrawClips()) {
    if (c.fileName != "ProgressBar.smk") continue;
    EXPECT_EQ(c.clip.width, 160);
    EXPECT_EQ(c.clip.height, 160);
    EXPECT_EQ(c.clip.frames.size(), 21u);
    return;
  }
  ADD_FAILURE() << "no ProgressBar clip";
}

// Clips are made at the size asked for them: the campaign scenes named at their sizes, the other
// scenes of their family small, a battle's end as large as the frame on the results window, and
// the closing clip, played over the whole screen, as large as the screen.
TEST(ClipDecode, ClipsAreMadeAtTheSizesTheirPlacesAsk) {
  std::map<std::string, std::pair<int, int>> made;
  for (const GeneratedClip& c : DrawClips(LARGE_SCENES)) made[c.fileName] = {c.clip.width, c.clip.height};
  EXPECT_EQ(made["Good1A.smk"], std::make_pair(800, 600));
  EXPECT_EQ(made["Evil2D.smk"], std::make_pair(800, 400));
  EXPECT_EQ(made["Good1B.smk"], std::make_pair(128, 96));
  for (const char* name : {"Win3.smk", "lbstart.smk", "lbloop.smk", "LoseCslp.smk"})
    EXPECT_EQ(made[name], std::make_pair(256, 120)) << name;
  EXPECT_EQ(made["Endgame.smk"], std::make_pair(128, 96));
  EXPECT_EQ(made["buynow.smk"], std::make_pair(800, 600));
}

// Every clip is a drawn, moving scene: its frames change, and no one colour covers half of a
// picture the way a plain ground with a label on it would. The progress ring (whose middle stays
// plain for the game's text) and the page turns (a blank leaf over the book) are plain by design.
TEST(ClipDecode, EveryClipIsAMovingPictureRatherThanAPlainGround) {
  for (const GeneratedClip& c : DrawClips(LARGE_SCENES)) {
    if (c.fileName == "ProgressBar.smk" || c.fileName.rfind("PgTrn", 0) == 0) continue;
    SCOPED_TRACE(c.fileName);
    const auto& frames = c.clip.frames;
    ASSERT_GE(frames.size(), 2u);
    bool moves = false;
    for (const auto& frame : frames) moves = moves || frame != frames.front();
    EXPECT_TRUE(moves) << "every frame is the same";
    std::map<uint8_t, size_t> counts;
    for (uint8_t index : frames[frames.size() / 2]) ++counts[index];
    size_t most = 0;
    for (const auto& [index, count] : counts) most = std::max(most, count);
    EXPECT_LT(most * 2, frames[frames.size() / 2].size()) << "one colour covers half the picture";
  }
}

}  // namespace
