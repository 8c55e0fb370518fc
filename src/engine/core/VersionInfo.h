// VersionInfo: the program's version strings, for the About box and the network set-up room.
// Our executables carry no version resource, so the strings are compiled in and every file
// name (callers pass the program's own) answers with them.
#pragma once

#include <cstddef>
#include <string>

// The version the program reports as "ProductVersion" and "FileVersion".
extern const char* const TARNHOLT_VERSION;

class VersionInfo {
 public:
  explicit VersionInfo(const std::string& fileName = std::string());

  // Copies the named string ("ProductVersion", "FileVersion", "ProductName") into out, cut to
  // fit `capacity` bytes with its terminating zero. False when there is no such string (out is
  // then left alone).
  bool GetString(const char* name, char* out, size_t capacity) const;
  bool GetString(const char* name, std::string& out) const;
};
