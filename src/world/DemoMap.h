// The demo map: the scenario the game plays by itself from the main menu's demo start. The
// main control routine checks the file's whole-file CRC-32 before it plays it, so a changed or
// damaged demo map is not started. The data generator writes the map; when the map is changed
// on purpose, this checksum changes with it.
#pragma once

#include <cstdint>

constexpr const char* DEMO_MAP_NAME = "y7demo.y7m";
constexpr uint32_t DEMO_MAP_CRC32 = 0xa20333aa;
