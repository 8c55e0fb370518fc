// A transport that stands in for the network in the tests: it answers each send from a list of
// scripted results (success once the list is empty), records what it delivered and when (on the
// test's clock), and hands each delivered block to a peer session's incoming queue, as the wire
// would. A session over it is the network session while the fixture lives.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "net/CDPlaySession.h"
#include "net/NetMsg.h"
#include "net/Transport.h"
#include "platform/Clock.h"

class LoopbackTransport : public Transport {
 public:
  struct Delivery {
    uint32_t from = 0;
    uint32_t to = 0;
    bool guaranteed = false;
    std::vector<uint8_t> block;
  };

  SendResult Send(uint32_t from, uint32_t to, bool guaranteed, std::span<const uint8_t> block) override {
    attemptTimes.push_back(platform::TimeGetTime());
    SendResult result = SEND_OK;
    if (!results.empty()) {
      result = results.front();
      results.pop_front();
    }
    if (result == SEND_OK) {
      delivered.push_back({from, to, guaranteed, std::vector<uint8_t>(block.begin(), block.end())});
      if (peer) peer->QueueReceived(block);
    }
    return result;
  }
  void DestroyPlayer(uint32_t id) override { destroyed.push_back(id); }

  // The last delivered block as a message.
  NetMsg Last() const {
    NetMsg msg;
    if (!delivered.empty()) msg.block = delivered.back().block;
    return msg;
  }

  std::deque<SendResult> results;     // the answers to the next sends
  std::vector<uint32_t> attemptTimes;  // clock time of every attempt
  std::vector<Delivery> delivered;
  std::vector<uint32_t> destroyed;
  CDPlaySession* peer = nullptr;       // receives every delivered block
};

// This machine in a network game over a loopback transport: the network game flag, the
// session, this machine's player 0 with network id 100.
class LoopbackSession {
 public:
  static constexpr uint32_t LOCAL_ID = 100;

  LoopbackSession() : session(transport) {
    networkSession = &session;
    networkGameFlag = true;
    localNetworkId = LOCAL_ID;
  }
  ~LoopbackSession() {
    networkSession = nullptr;
    networkGameFlag = false;
    localNetworkId = 0;
  }

  LoopbackTransport transport;
  CDPlaySession session;
};
