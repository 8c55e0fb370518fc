// The program's entry point: everything else is wired by the engine's start-up.
#include "app/Startup.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
