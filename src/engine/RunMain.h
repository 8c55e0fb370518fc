// RunMain: the main control routine. RunProgram calls it once everything is initialised; it
// never returns: the program ends through ShutdownAndExit.
#pragma once

[[noreturn]] void RunMain();
