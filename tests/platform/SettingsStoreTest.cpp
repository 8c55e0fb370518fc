/*
 * Checks where the settings file lies by default, how names and values survive being written and
 * read again, and how odd, unusable or oversized files are treated. Apart from the path test,
 * which only changes environment variables, each test works in its own temporary folder and opens
 * a store before it reads or sets values. Values set are held in the store and reach the file with
 * Commit, so the round trip is proved by a second store on the same path.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable, which is a different case from an empty one. The old value
  // is copied before the change, because the pointer from getenv may not outlive it.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // Undone newest first, so that a name set twice ends with its first value: going from 1 to 2
    // to 3 saves 1 and 2, and putting back 2, then 1, restores the start.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  // Each name with its earlier value, or no value if the variable was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(SettingsStore, DefaultPath) {
  // The variables are tried in the order of the columns, and an empty one counts as unset. The
  // first is used as the folder itself, while the other two get a tarnholt folder below them.
  struct Case {
    const char* configDir;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/t/cfg", "/x", "/h", "/t/cfg/tarnholt.ini"},
      {nullptr, "/x", "/h", "/x/tarnholt/tarnholt.ini"},
      {"", "", "/h", "/h/.config/tarnholt/tarnholt.ini"},
      {nullptr, nullptr, "/h", "/h/.config/tarnholt/tarnholt.ini"},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so its destructor restores the environment before the next one.
    ScopedEnv env;
    env.Set("TARNHOLT_CONFIG_DIR", c.configDir);
    env.Set("XDG_CONFIG_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(platform::SettingsStore::DefaultPath(), c.expected);
  }
}

TEST(SettingsStore, ValuesSurviveCommitAndOpen) {
  TempDir dir;
  std::string path = dir.path() + "/sub/tarnholt.ini";
  {
    platform::SettingsStore store(path);
    ASSERT_TRUE(store.Open());  // makes the folder
    // The lowest 32-bit value, written as a difference because 2147483648 does not fit an int
    // literal.
    store.SetInt("Music Volume", -2147483647 - 1);
    // The backslash, line breaks, control character and equals sign could each upset a file of
    // name=value lines, so they must come back unchanged.
    store.SetString("Network Default Name", "a\\b\nc\rd\x01=e");
    store.SetInt("Walk Speed", 3);
    store.SetInt("Walk Speed", 4);
    ASSERT_TRUE(store.Commit());
  }
  platform::SettingsStore store(path);
  ASSERT_TRUE(store.Open());
  int32_t v = 0;
  ASSERT_TRUE(store.GetInt("Music Volume", v));
  EXPECT_EQ(v, -2147483647 - 1);
  ASSERT_TRUE(store.GetInt("Walk Speed", v));
  EXPECT_EQ(v, 4);
  char text[32];
  ASSERT_TRUE(store.GetString("Network Default Name", text, sizeof text));
  EXPECT_STREQ(text, "a\\b\nc\rd\x01=e");
}

TEST(SettingsStore, ReadingIsBoundedAndForgiving) {
  TempDir dir;
  std::string path = dir.path() + "/tarnholt.ini";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // store opens it. 4294967296 is 2^32, which a careless conversion to 32 bits would turn into 0.
  std::ofstream(path, std::ios::binary) << "# comment\r\n"
                                           "  Walk Speed =  3 \r\n"
                                           "Sound Volume=3x\n"
                                           "Music Volume=4294967296\n"
                                           "no equals sign\n"
                                           "Name=Abcdefghijklmnopqrstuvwxyz\n"
                                           "Bad Escape=\\x4\\q";
  platform::SettingsStore store(path);
  ASSERT_TRUE(store.Open());
  int32_t v = 77;
  EXPECT_TRUE(store.GetInt("Walk Speed", v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(store.GetInt("Sound Volume", v));
  EXPECT_FALSE(store.GetInt("Music Volume", v));
  EXPECT_FALSE(store.GetInt("no equals sign", v));
  EXPECT_FALSE(store.GetInt("Name", v));
  // The four failed reads left the variable as the last good one set it, so a caller can put a
  // default there first.
  EXPECT_EQ(v, 3);

  // Filled with question marks to show that the terminator is written: six bytes hold five
  // characters and the null.
  char small[6] = "?????";
  ASSERT_TRUE(store.GetString("Name", small, sizeof small));
  EXPECT_STREQ(small, "Abcde");
  char text[16];
  ASSERT_TRUE(store.GetString("Bad Escape", text, sizeof text));
  // An incomplete or unknown escape is kept as it stands in the file.
  EXPECT_STREQ(text, "\\x4\\q");
  EXPECT_FALSE(store.GetString("Missing", text, sizeof text));
}

TEST(SettingsStore, UnusableFolderFailsOpenAndCommit) {
  TempDir dir;
  // A plain file stands where the folder should be, so the folder cannot be made.
  std::ofstream(dir.path() + "/blocker") << "x";
  platform::SettingsStore store(dir.path() + "/blocker/tarnholt.ini");
  EXPECT_FALSE(store.Open());
  EXPECT_FALSE(store.Error().empty());
  store.SetInt("Music Volume", 5);
  EXPECT_FALSE(store.Commit());
  EXPECT_FALSE(store.Error().empty());
}

// A long file is read by name lookups, not by searching the lines read so far: every name
// keeps its last value, each lookup finds it. A file beyond the limit is refused with a
// message and left untouched.
TEST(SettingsStore, LongFilesReadByNameAndOversizedFilesAreRefused) {
  TempDir dir;
  const std::string path = dir.path() + "/tarnholt.ini";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 20000; ++i) out << "Value " << i << "=" << i << "\n";
    out << "Value 7=70\n";
  }
  platform::SettingsStore store(path);
  ASSERT_TRUE(store.Open()) << store.Error();
  const std::pair<const char*, int32_t> expected[] = {{"Value 0", 0}, {"Value 7", 70}, {"Value 19999", 19999}};
  for (const auto& [name, value] : expected) {
    int32_t v = -1;
    EXPECT_TRUE(store.GetInt(name, v)) << name;
    EXPECT_EQ(v, value) << name;
  }
  // The new value is readable at once, without a Commit.
  store.SetInt("Value 19999", 5);
  int32_t v = -1;
  EXPECT_TRUE(store.GetInt("Value 19999", v));
  EXPECT_EQ(v, 5);

  // One byte over the limit. The text is a single comment line, so its size is the only reason to
  // refuse it.
  const std::string big(static_cast<size_t>(platform::SettingsStore::MAX_FILE_BYTES) + 1, '#');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << big;
  platform::SettingsStore oversized(path);
  EXPECT_FALSE(oversized.Open());
  EXPECT_NE(oversized.Error().find("more than the 1048576"), std::string::npos) << oversized.Error();
  EXPECT_FALSE(oversized.GetInt("Value 0", v));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).size(), big.size()) << "the file is left alone";
}
