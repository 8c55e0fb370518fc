/*
 * Answers version queries from a small compiled-in table, matched by exact, case-sensitive name.
 * Both GetString overloads go through Find, and the constructor ignores its argument.
 */
#include "engine/core/VersionInfo.h"

#include <cstring>

const char* const TARNHOLT_VERSION = "1.0";

namespace {

struct VersionString {
  const char* name;
  const char* value;
};

const VersionString versionStrings[] = {
    {"FileVersion", TARNHOLT_VERSION},
    {"ProductName", "Tarnholt"},
    {"ProductVersion", TARNHOLT_VERSION},
};

const char* Find(const char* name) {
  for (const VersionString& s : versionStrings)
    if (std::strcmp(s.name, name) == 0) return s.value;
  return nullptr;
}

}  // namespace

VersionInfo::VersionInfo(const std::string&) {}

bool VersionInfo::GetString(const char* name, char* out, size_t capacity) const {
  const char* value = Find(name);
  if (!value || capacity == 0) return false;
  size_t n = std::strlen(value);
  // Leaves room for the terminator: "1.0" with capacity 3 is cut to "1.", still reported as true.
  // Capacity 0 has no room even for that, hence the earlier false.
  if (n >= capacity) n = capacity - 1;
  std::memcpy(out, value, n);
  out[n] = '\0';
  return true;
}

bool VersionInfo::GetString(const char* name, std::string& out) const {
  const char* value = Find(name);
  if (!value) return false;
  out = value;
  return true;
}
