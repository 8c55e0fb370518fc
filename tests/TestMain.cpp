// The main of every test program: tests run headless (SDL's dummy drivers) and keep their
// settings in a folder of their own, whoever starts them (ctest, a developer, a debugger).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TARNHOLT_CONFIG_DIR", TARNHOLT_TEST_CONFIG_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
