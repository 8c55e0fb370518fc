// The raw file: opening for writing keeps what an existing file holds, reading needs the file,
// the position and size operations, deleting, and a closed file that does nothing.
#include "platform/RawFile.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/Paths.h"

namespace {

using platform::RawFile;

TEST(RawFile, WritingKeepsTheBytesBeyondWhatIsWritten) {
  TempDir dir;
  const std::string path = dir.path() + "/orig.dat";
  RawFile file;
  EXPECT_FALSE(file.Open(path, RawFile::READ)) << "a missing file cannot be read";
  ASSERT_TRUE(file.Open(path, RawFile::WRITE)) << "but is created for writing";
  EXPECT_EQ(file.Write("abcdefgh", 8), 8u);
  ASSERT_TRUE(file.Close());
  // Opening an existing file for writing must not cut it: the size is still 8, and the position
  // starts at 0, so "XY" replaces only "ab" and the other six bytes stay.
  ASSERT_TRUE(file.Open(path, RawFile::WRITE));
  EXPECT_EQ(file.GetSize(), 8);
  EXPECT_EQ(file.Write("XY", 2), 2u);
  EXPECT_EQ(file.Tell(), 2);
  ASSERT_TRUE(file.Open(path, RawFile::READ));  // closes the other first
  char text[16] = {};
  // The read asks for 16 bytes and gets the 8 there are; the zeroed rest of the buffer ends the
  // string.
  EXPECT_EQ(file.Read(text, sizeof text), 8u);
  EXPECT_EQ(std::string(text), "XYcdefgh");
  EXPECT_EQ(file.Write("z", 1), 0u) << "opened for reading";

  // The two arguments add up: 2 + 3 = 5, where "fg" lies. Reading it leaves the position at 7,
  // from which the relative step of -4 gives 3.
  EXPECT_EQ(file.Seek(2, 3), 5);
  EXPECT_EQ(file.Read(text, 2), 2u);
  EXPECT_EQ(std::string(text, 2), "fg");
  EXPECT_EQ(file.SeekRelative(-4), 3);
  EXPECT_EQ(file.GetSize(), 8);
  EXPECT_EQ(file.Tell(), 3) << "GetSize keeps the position";
  EXPECT_EQ(file.SeekToEnd(), 8);
  EXPECT_EQ(file.Read(text, 4), 0u);
  EXPECT_EQ(file.SeekToStart(), 0);
  file.Close();

  EXPECT_TRUE(RawFile::DeleteIfExists(path));
  // The result tells whether a file was removed, so the second call on the same path is false.
  EXPECT_FALSE(RawFile::DeleteIfExists(path));
  EXPECT_FALSE(platform::FileExists(path));
  EXPECT_FALSE(file.Open(dir.path(), RawFile::READ)) << "a folder is not a file";
}

TEST(RawFile, AClosedFileDoesNothing) {
  RawFile file;
  char byte = 0;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_EQ(file.Write(&byte, 1), 0u);
  EXPECT_EQ(file.Seek(5, 0), 0);
  EXPECT_EQ(file.SeekToEnd(), 0);
  EXPECT_EQ(file.SeekRelative(3), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.GetSize(), 0);
}

}  // namespace
