// Program start-up and the single exit path.
#pragma once

// Parses the command line, makes sure only one copy runs, initialises everything and runs the
// game. Returns the process exit code.
int RunProgram(int argc, char** argv);
