// PC set-1 scan codes: the key numbers the game works with, on a US keyboard layout. The
// table from SDL's key positions lives here; the game never sees an SDL code.
#pragma once

namespace platform {

// The set-1 scan code of an SDL scancode, or 0 for a key the game has no code for.
int ScanCodeFromSdl(int sdlScancode);

// The set-1 scan code of a key by its SDL name ("Return", "Escape", "F4", "a", ...);
// 0 when the name is unknown or the key has no code.
int ScanCodeFromKeyName(const char* name);

// The key that types `c` on a US keyboard, and whether Shift is needed; false when no key
// types it.
bool ScanCodeForCharacter(char c, int& scanCode, bool& shift);

}  // namespace platform
