// Transport: what the session needs of the network under it to send a block: delivery to one
// player's network id (or DPID_ALLPLAYERS for every other player), guaranteed or not, and the
// removal of a player the network reports gone. The session over the real network implements
// it; tests use a loopback one. Main thread only.
#pragma once

#include <cstdint>
#include <span>

class Transport {
 public:
  enum SendResult {
    SEND_OK = 0,
    SEND_PLAYER_GONE,   // the receiving player is no longer in the session
    SEND_BAD_ARGUMENT,  // the network refused the call itself; trying again cannot help
    SEND_FAILED,        // anything else (busy, no route): worth another try
  };

  virtual ~Transport() = default;
  // Sends the block from this machine's player `fromId` to `toId`.
  virtual SendResult Send(uint32_t fromId, uint32_t toId, bool guaranteed, std::span<const uint8_t> block) = 0;
  // Forgets a player that the network reported gone.
  virtual void DestroyPlayer(uint32_t id) = 0;
};

// A short text for a result, for the log.
inline const char* SendResultText(Transport::SendResult result) {
  switch (result) {
    case Transport::SEND_OK: return "sent";
    case Transport::SEND_PLAYER_GONE: return "the player is gone";
    case Transport::SEND_BAD_ARGUMENT: return "bad argument";
    case Transport::SEND_FAILED: break;
  }
  return "the send failed";
}
