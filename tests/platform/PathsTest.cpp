/*
 * Checks file access under the game directory on a real temporary folder: written paths are
 * matched to the names on disk, file names are accepted or refused, and a file is replaced as a
 * whole.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

TEST(Paths, ResolvesComponentsWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() + "/DATA");
  std::ofstream(dir.path() + "/DATA/Video.vid") << "x";
  platform::SetGameDirectory(dir.path());
  // Backslashes separate folders, and each part takes the spelling found on disk.
  EXPECT_EQ(platform::ResolveGamePath("data\\video.VID"), dir.path() + "/DATA/Video.vid");
  EXPECT_EQ(platform::ResolveGamePath(".\\DATA\\"), dir.path() + "/DATA");
  // A file that does not exist yet keeps its written name, in the folder that does exist.
  EXPECT_EQ(platform::ResolveGamePath("data\\new.gm1"), dir.path() + "/DATA/new.gm1");
  // The directory is process-wide, so it is reset before the temporary folder goes.
  platform::SetGameDirectory(".");
}

TEST(Paths, SafeFileNames) {
  // A leading ".." is refused even in a plain name such as "..evil"; a space is allowed, a control
  // character is not.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"mygame.GM1", true}, {"", false},         {".", false},        {"..", false},
      {"a/b", false},       {"a\\b", false},     {"..evil", false},   {"tab\tname", false},
      {"Save 1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsSafeFileName(c.name), c.safe) << c.name;
}

TEST(Paths, AtomicWriteReplacesWholeFile) {
  TempDir dir;
  std::string file = dir.path() + "/f.bin";
  ASSERT_TRUE(platform::WriteFileAtomically(file, "hello", 5));
  // The shorter text would leave "llo" behind if the old file were overwritten in place.
  ASSERT_TRUE(platform::WriteFileAtomically(file, "hi", 2));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hi");
  EXPECT_FALSE(platform::FileExists(file + ".tmp"));
  EXPECT_FALSE(platform::WriteFileAtomically(dir.path() + "/missing/f.bin", "x", 1));
}
