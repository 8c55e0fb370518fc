// RemoteMapMessages: the receiving side of the adventure map messages (1050-1062, the reveal
// 1021 and the shroud 1022): another machine's change applied quietly on this one, neither
// recorded in the action log again (except the step, which every machine records) nor sent
// back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct MapMessage;

// Checks and applies a received message; `sender` is the sending player as the transport
// knows it. A message that fails its checks changes nothing: false, with the reason written
// to the error output. Types 1049 and 1063, which reach the same place, are ignored.
bool OnRemoteMapMsg(const uint8_t* bytes, size_t size, int sender);
// The step of another machine's hero: ignored unless the hero stands where the message says;
// a boarding or landing step completes as the boat's or landing cell's quiet visit.
void OnRemoteHeroStep(const MapMessage& m);
