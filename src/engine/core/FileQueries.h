// Two questions about files that the network transfer and the save screens ask: how long a
// file is, and how much room is left where the game keeps its files.
#pragma once

#include <cstdint>
#include <string>

// The length in bytes of a file, opened for reading; -1 when it cannot be opened or its
// length does not fit in 32 bits. The caller reports the failure (ShowFileError) and must not
// go on to send the file.
int32_t GetFileLength(const std::string& fileName);

// Free bytes on the drive that holds the game folder; 0 when the system cannot tell, and
// 0xFFFFFFFF when there are more than that. The main menu warns below 5 MB, the save window
// below 1 MB.
uint32_t GetFreeDiskSpace();
// The free space as GetFreeDiskSpace answers it: more than 32 bits hold is 0xFFFFFFFF (plenty),
// never the count wrapped around.
uint32_t FreeSpaceAsUint32(uint64_t bytes);
