// For platform .cpp files and the platform tests: how one SDL event becomes a window message.
#pragma once

#include <SDL.h>

#include "platform/WindowMessages.h"

namespace platform {

// Fills `out` and returns true for an event the window procedure reacts to; false for events
// it never sees (keys without a code, system keys with Alt, the middle button, ...).
bool TranslateSdlEvent(const SDL_Event& event, WindowMessage& out);

}  // namespace platform
