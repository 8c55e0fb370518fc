// Free space of the file system that holds a folder.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Bytes an unprivileged program may still write on the file system holding `folder`;
// false when the system cannot tell.
bool FreeDiskBytes(const std::string& folder, uint64_t& bytes);

}  // namespace platform
