// The system's own message box, for what must be said before or after the game can draw its
// own (the start-up error, a fatal error, the About box). The text always goes to standard
// error as well, so that a run without a display shows it; with SDL's dummy video driver it
// goes only there. The call returns when the player has closed the box.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class BoxIcon { Error, Information };

void ShowSystemMessageBox(const std::string& title, const std::string& text, BoxIcon icon);

// Replaces the box (tests): the hook receives every title and text instead; null restores it.
void SetSystemMessageBoxHook(std::function<void(const std::string& title, const std::string& text)> hook);

}  // namespace platform
