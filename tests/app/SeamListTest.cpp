// The game's own installation leaves no listed seam at its default: the start-up's managers
// are created and InstallSeams runs as at start-up, in a fresh run of this program that runs
// only the one test ("threadsafe" death tests start the program anew): neither what other tests
// of the program installed before nor what this one installs reaches another test.
#include "app/SeamList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/Seams.h"
#include "app/Startup.h"

namespace {

// Writes each listed seam left at its default; exits with 0 only when there is none.
void InstallAndReport() {
  CreateManagers();
  InstallSeams();
  int faults = 0;
  const std::vector<std::string> left = SeamsLeftAtDefault();
  for (const std::string& name : left) {
    std::fprintf(stderr, "left at its default: %s\n", name.c_str());
    ++faults;
  }
  std::fflush(stderr);
  std::_Exit(faults == 0 ? 0 : 1);
}

TEST(SeamListTest, TheGamesInstallationLeavesNoListedSeamAtItsDefault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(InstallAndReport(), ::testing::ExitedWithCode(0), "");
}

// Before the installation every listed seam is at its default, so the check above sees each
// installation line: a list entry whose test cannot tell would pass unseen.
TEST(SeamListTest, EveryListedSeamStartsAtItsDefault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CreateManagers();
        const std::vector<std::string> left = SeamsLeftAtDefault();
        std::set<std::string> names(left.begin(), left.end());
        int installed = 0;
        for (const GameSeam& seam : GameSeams())
          if (!names.count(seam.name)) {
            std::fprintf(stderr, "installed before InstallSeams: %s\n", seam.name);
            ++installed;
          }
        std::fflush(stderr);
        std::_Exit(installed == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
