// Game paths. The game's own path strings use backslashes and mixed case (".\DATA\",
// "data\Video.vid", "mp3\%s.mp3"); every one of them goes through ResolveGamePath, which turns
// backslashes into slashes and finds each component without regard to case, relative to the
// game folder. "DATA" and "data" are the same folder.
//
// Names that come from outside (typed by the player, read from a file or a peer) are checked
// with IsSafeFileName before they are joined to a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The folder the game runs in (the current directory unless --game-dir names another).
void SetGameDirectory(const std::string& dir);
const std::string& GameDirectory();

// Turns a game path into a real path below the game folder. Components that exist are matched
// without regard to case; components that do not exist yet are kept as written (so a file can
// be created). An absolute path is resolved the same way from the root.
std::string ResolveGamePath(const std::string& gamePath);

// True for a plain file name: not empty, no '/' or '\\', not "." or "..", no NUL or control
// characters.
bool IsSafeFileName(const std::string& name);

// Why a file could not be read or written, as the player is told it.
enum class FileProblem : uint8_t {
  NONE,
  MISSING,        // no such file
  NO_PERMISSION,  // the file or its folder may not be read or written
  DISK_FULL,      // no room left on the disk
  TOO_LARGE,      // larger than any file of its kind can be
  NOT_OURS,       // not a file of the kind asked for
  DAMAGED,        // of its kind, but damaged
  OTHER,          // any other failure of the system
};
// The problem an errno value of a failed read or write stands for.
FileProblem FileProblemOfErrno(int error);

// Whole-file helpers. ReadWholeFile returns false (and leaves `out` empty) on any error; both
// leave errno as the failing call set it.
bool ReadWholeFile(const std::string& realPath, std::vector<uint8_t>& out);
// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failed write never damages what was there.
bool WriteFileAtomically(const std::string& realPath, const void* data, size_t size);
bool FileExists(const std::string& realPath);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& realPath);

}  // namespace platform
