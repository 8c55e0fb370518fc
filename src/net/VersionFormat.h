// The text that a host refusing a joiner's version sends along (IncompatibleVersionMsg) is shown
// as a format filled with the two versions. It comes from another machine, so it serves as the
// format only when it is terminated inside its field and its only conversions are exactly two
// plain "%s" (no "%%", flags, width, precision or other conversions); otherwise the joiner's
// own text is used. Main thread only.
#pragma once

#include <cstddef>
#include <string>

// Whether the `size` bytes at `text` hold a terminated text whose only conversions are two
// plain "%s".
bool IsTwoStringFormat(const char* text, size_t size);
// The received format when it passes, else `fallback`.
std::string VersionFormatOrDefault(const char* text, size_t size, const std::string& fallback);
