// Two sessions in one process on 127.0.0.1 (each on a port the system chooses): 10,000
// guaranteed messages of 1 KiB (saved-game blocks) from the guest to the host, sent and drained
// until the host's queue has taken every one, in messages and bytes per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "net/CDPlaySession.h"
#include "net/NetMessages.h"

namespace {

constexpr int MESSAGES = 10000;

void BM_GuaranteedKiBMessages(benchmark::State& state) {
  sessionOptions.port = 0;
  sessionOptions.loopbackOnly = true;
  auto host = std::make_unique<CDPlaySession>();
  auto guest = std::make_unique<CDPlaySession>();
  if (!host->HostSession("Bench", DPSESSION_MIGRATEHOST, 8, "")) {
    state.SkipWithError("cannot host");
    return;
  }
  guest->InitializeConnection(ConnectionRecord{"TCP/IP Connection", "127.0.0.1:" + std::to_string(host->Port())});
  PtrArray<SessionEntry> found;
  if (!guest->EnumSessions(found, 300, DPENUMSESSIONS_ALL) || found.Count() != 1 ||
      !guest->JoinSession(found.Get(0)->instance, "")) {
    state.SkipWithError("cannot join");
    return;
  }
  networkGameFlag = true;
  GameTransmitBlockMsg block;
  block.bytes.assign(TRANSMIT_BLOCK_BYTES, 0x5A);
  NetMsg msg = EncodeNetMsg(block);  // 1024 bytes
  for (auto _ : state) {
    int received = 0;
    localNetworkId = guest->LocalId();
    for (int i = 0; i < MESSAGES; ++i) {
      msg.SetField(NET_MSG_SENDER_INDEX, 1);
      guest->SendToId(msg, host->LocalId(), false, true);
    }
    localNetworkId = host->LocalId();
    while (received < MESSAGES) {
      CDPlay::ServiceAll(1);
      host->PumpReceive();
      while (NetMsgPtr m = host->GetNextMsg()) ++received;
    }
  }
  localNetworkId = 0;
  networkGameFlag = false;
  state.SetItemsProcessed(state.iterations() * MESSAGES);
  state.SetBytesProcessed(state.iterations() * MESSAGES * static_cast<int64_t>(msg.block.size()));
}

}  // namespace

BENCHMARK(BM_GuaranteedKiBMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
