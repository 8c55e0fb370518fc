// Sessions in one process on 127.0.0.1, each on a port of its own that the system chooses:
// hosting, joining by address, and servicing every session while draining each into a list of
// its own, waiting on conditions with generous limits, never fixed sleeps.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/CDPlaySession.h"
#include "net/NetMessages.h"

constexpr uint32_t WAIT_LIMIT_MS = 15000;

class SessionMeshFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = sessionOptions;
    sessionOptions.port = 0;
    sessionOptions.loopbackOnly = true;
    sessionOptions.peerTimeoutMs = 2000;
    networkGameFlag = true;
    localNetworkId = 0;
  }
  void TearDown() override {
    sessions_.clear();
    sessionOptions = saved_;
    networkGameFlag = false;
    localNetworkId = 0;
  }

  CDPlaySession& NewSession() {
    sessions_.push_back(std::make_unique<CDPlaySession>());
    return *sessions_.back();
  }

  // Hosts a session on a free port.
  CDPlaySession& Host(const std::string& password = "", uint32_t flags = DPSESSION_MIGRATEHOST) {
    CDPlaySession& s = NewSession();
    EXPECT_TRUE(s.HostSession("Meadows\xFA" "Ayla", flags, 8, password));
    s.CreatePlayer("Ayla");
    return s;
  }

  // Finds the host's session by its address and joins it.
  bool Join(CDPlaySession& guest, CDPlaySession& host, const std::string& password = "") {
    guest.InitializeConnection(ConnectionRecord{"TCP/IP Connection", "127.0.0.1:" + std::to_string(host.Port())});
    PtrArray<SessionEntry> found;
    if (!guest.EnumSessions(found, 300, DPENUMSESSIONS_ALL | DPENUMSESSIONS_PASSWORDREQUIRED) || found.Count() != 1)
      return false;
    return guest.JoinSession(found.Get(0)->instance, password);
  }

  // Services every session and drains each into its own list of messages until `done` holds.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(WAIT_LIMIT_MS)) return false;
      CDPlay::ServiceAll(5);
      Drain();
    }
    return true;
  }
  void Drain() {
    for (size_t i = 0; i < sessions_.size(); ++i) {
      if (received_.size() < sessions_.size()) received_.resize(sessions_.size());
      sessions_[i]->PumpReceive();
      while (NetMsgPtr msg = sessions_[i]->GetNextMsg()) received_[i].push_back(std::move(msg));
    }
  }
  size_t Index(const CDPlaySession& s) const {
    for (size_t i = 0; i < sessions_.size(); ++i)
      if (sessions_[i].get() == &s) return i;
    return 0;
  }
  std::vector<NetMsgPtr>& Received(const CDPlaySession& s) {
    if (received_.size() < sessions_.size()) received_.resize(sessions_.size());
    return received_[Index(s)];
  }
  int Count(const CDPlaySession& s, int32_t type) {
    int n = 0;
    for (const NetMsgPtr& m : Received(s)) n += m->Type() == type;
    return n;
  }

  // Sends from one session, stamped as that machine's player.
  bool SendFrom(CDPlaySession& s, NetMsg msg, uint32_t to, bool guaranteed = true) {
    localNetworkId = s.LocalId();
    const bool sent = s.SendToId(msg, to, false, guaranteed);
    localNetworkId = 0;
    return sent;
  }

  std::vector<uint32_t> PlayerIds(CDPlaySession& s) {
    PtrArray<PlayerRecord> players;
    s.EnumPlayers(players);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < players.Count(); ++i) ids.push_back(players.Get(i)->id);
    return ids;
  }

  SessionOptions saved_;
  std::vector<std::unique_ptr<CDPlaySession>> sessions_;
  std::vector<std::vector<NetMsgPtr>> received_;
};
