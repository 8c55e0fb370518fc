// The PC set-1 scan codes that the game names. Key events carry these codes (the platform
// layer maps its own key codes to them), whatever the keyboard's layout.
#pragma once

#include <cstdint>

enum : int32_t {
  SCAN_ESCAPE = 1,
  SCAN_2 = 3,
  SCAN_5 = 6,
  SCAN_8 = 9,
  SCAN_TAB = 15,
  SCAN_T = 20,
  SCAN_ENTER = 28,
  SCAN_A = 30,
  SCAN_S = 31,
  SCAN_L = 38,
  SCAN_GRAVE = 41,  // the key left of 1
  SCAN_BACKSLASH = 43,
  SCAN_B = 48,
  SCAN_N = 49,
  SCAN_FULL_STOP = 52,
  SCAN_SLASH = 53,
  SCAN_F1 = 59,
  SCAN_F4 = 62,
  SCAN_F5 = 63,
  SCAN_F6 = 64,
  SCAN_F7 = 65,
  SCAN_F8 = 66,
  SCAN_UP = 72,
  SCAN_PAGE_UP = 73,
  SCAN_DOWN = 80,
  SCAN_PAGE_DOWN = 81,
  SCAN_DELETE = 83,
};
