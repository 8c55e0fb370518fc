/*
 * Returns exit code 0 at once and ignores its arguments.
 */
#include "engine/Startup.h"

int RunProgram(int, char**) { return 0; }
