// This machine's own IPv4 address, as a player would tell it to another player who wants to
// search for a game here: the first address of an interface that is up and is not the loopback.
#pragma once

#include <string>

namespace platform {

// The address in dotted form; false (and `out` untouched) when the machine has none.
bool GetOwnIpAddress(std::string& out);

}  // namespace platform
