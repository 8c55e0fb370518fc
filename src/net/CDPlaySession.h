// CDPlaySession: the network game's session. Until network play is built this holds only what
// the rest of the game asks of it: whether a network game runs, leaving the session, the lobby
// test and the CRC helper.
#pragma once

#include <cstddef>
#include <cstdint>

extern bool networkGameFlag;  // true while a network game runs

// Clears the chat log and the connection type; in a network game also leaves the session.
void LeaveNetworkSession();
// Drains the session into its queue and sends the keep-alive when due; nothing outside a
// network game.
void PumpNetwork();
// True when a lobby launched the program (never, until network play is built).
bool RegisterWithLobby();
// zlib CRC-32 of a buffer.
uint32_t Crc32OfBuffer(const void* data, size_t length);
