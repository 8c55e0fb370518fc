// The threads the program starts besides the main one, and the one way the process ends. A
// subsystem that starts a thread adds how to stop it; every path that ends the process (the
// exit path, a missing resource under strict resources) stops them all first, so no thread
// still draws or polls while the exit frees what it uses.
#pragma once

// Adds a routine that stops (and joins) a thread kind; a routine added twice runs once.
void AddThreadStop(void (*stop)());
// Runs every routine added, in the reverse order of adding.
void StopAllThreads();
// Stops every thread, then ends the process with `code`.
[[noreturn]] void ExitProcess(int code);
