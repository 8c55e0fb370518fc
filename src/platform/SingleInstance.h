// The mark that one copy of the game runs: an exclusive lock on a file in the user's runtime
// folder ($XDG_RUNTIME_DIR, else /tmp). The system drops the lock when the process ends, so
// a crashed copy never blocks the next start.
#pragma once

namespace platform {

// Takes the lock. False when another copy holds it, or when the lock file cannot be opened.
bool AcquireSingleInstance();
// Gives the lock back; nothing happens when it is not held.
void ReleaseSingleInstance();

}  // namespace platform
