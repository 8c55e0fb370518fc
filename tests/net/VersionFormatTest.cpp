// The refusal text from another machine serves as a format only with exactly two plain "%s".
#include "net/VersionFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionFormat, OnlyTwoPlainStringConversionsPass) {
  struct Case {
    std::string text;
    bool passes;
  };
  for (const Case& c : {Case{"Your version %s is not the host's %s.", true}, Case{"%s%s", true},
                        Case{"Only %s here.", false}, Case{"%s %s %s", false}, Case{"%s %d", false},
                        Case{"%s %n", false}, Case{"%s 100%% %s", false}, Case{"%10s %s", false},
                        Case{"%.3s %s", false}, Case{"%s %-s", false}, Case{"%s %s %", false}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsTwoStringFormat(c.text.c_str(), c.text.size() + 1), c.passes);
  }
  // A text that fills its field without a terminator is not taken.
  const char field[8] = {'%', 's', ' ', '%', 's', '!', '!', '!'};
  EXPECT_FALSE(IsTwoStringFormat(field, sizeof field));
  EXPECT_EQ(VersionFormatOrDefault(field, sizeof field, "mine %s %s"), "mine %s %s");
}

}  // namespace
