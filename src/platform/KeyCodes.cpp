/*
 * Turns SDL scancodes, SDL key names and typed characters into the set-1 key codes the game works
 * with. Scancodes and names share one path: a name is resolved to an SDL scancode, which then
 * indexes a lookup array built from the first list. Characters are searched for in a second list
 * that holds set-1 codes directly, so both lists must agree on the code of a key. Code 0 means "no
 * such key" on the first path, while the character search reports failure through its return
 * value.
 */
#include "platform/KeyCodes.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

// One SDL key and its set-1 code. Several SDL keys may share a code (keypad 7 and Home both give
// 71), so the mapping cannot be reversed to a single SDL key.
struct SdlToSet1 {
  SDL_Scancode sdl;
  int set1;
};

// Keys that share a set-1 code with a keypad key (the arrows, Home, End, ...) arrive on a PC
// with the same code and an "extended" flag the game never reads, so they map to that code.
constexpr SdlToSet1 kSdlToSet1[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_KP_ENTER, 28},
    {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_RCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_DIVIDE, 53}, {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_RALT, 56}, {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_HOME, 71},
    {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_UP, 72},
    {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_DOWN, 80},
    {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
};

// The pair list spread into an array indexed by scancode, built on the first call and kept, so
// each key event costs one array read instead of a search.
const std::array<int, SDL_NUM_SCANCODES>& Table() {
  static const std::array<int, SDL_NUM_SCANCODES> table = [] {
    // The braces zero every slot, which is what makes a key absent from the list come out as 0.
    std::array<int, SDL_NUM_SCANCODES> t{};
    for (const SdlToSet1& e : kSdlToSet1) t[e.sdl] = e.set1;
    return t;
  }();
  return table;
}

// A key's set-1 code with its character without and with Shift. Where both are the same, as for
// the brackets and the space, Shift makes no difference.
struct CharacterKey {
  int set1;
  char plain;
  char shifted;
};

// The characters the game's own key translation produces, and the key that makes each.
constexpr CharacterKey kCharacterKeys[] = {
    {2, '1', '!'}, {3, '2', '@'}, {4, '3', '#'}, {5, '4', '$'}, {6, '5', '%'},
    {7, '6', '^'}, {8, '7', '&'}, {9, '8', '*'}, {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'}, {13, '=', '+'},
    {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'}, {19, 'r', 'R'}, {20, 't', 'T'},
    {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'}, {24, 'o', 'O'}, {25, 'p', 'P'},
    {26, '[', '['}, {27, ']', ']'},
    {30, 'a', 'A'}, {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'},
    {35, 'h', 'H'}, {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'},
    {39, ';', ':'}, {40, '\'', '"'}, {43, '\\', '|'},
    {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'}, {47, 'v', 'V'}, {48, 'b', 'B'},
    {49, 'n', 'N'}, {50, 'm', 'M'},
    {51, ',', '<'}, {52, '.', '>'}, {53, '/', '?'}, {57, ' ', ' '},
};

}  // namespace

int ScanCodeFromSdl(int sdlScancode) {
  // The argument is a plain int, so it is checked against both ends of the array before it is used
  // as an index.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return Table()[sdlScancode];
}

// Gives 0 both for a name SDL does not know and for a known key without a set-1 code, such as
// "F13". For example, "Left" and "Keypad 4" both give 75.
int ScanCodeFromKeyName(const char* name) {
  SDL_Scancode sdl = SDL_GetScancodeFromName(name);
  return sdl == SDL_SCANCODE_UNKNOWN ? 0 : ScanCodeFromSdl(sdl);
}

// Finds the key and Shift state that type `c`. When no entry has the character, as for '{' or a
// tab, it answers false and leaves both outputs as they were.
bool ScanCodeForCharacter(char c, int& scanCode, bool& shift) {
  for (const CharacterKey& k : kCharacterKeys) {
    if (k.plain == c || k.shifted == c) {
      scanCode = k.set1;
      // Comparing with the plain character means Shift is asked only when needed: 'A' gives code
      // 30 with Shift, 'a' gives 30 without, and '[' matches as plain, so it gives 26 without.
      shift = k.plain != c;
      return true;
    }
  }
  return false;
}

}  // namespace platform
