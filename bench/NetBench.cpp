// Network messages and saved-game deltas.
//
// Every message type is encoded (built, stamped, its body compressed where its senders ask:
// the set-up room's tables and the hero meetings) and decoded (the incoming queue's checks, the
// inflation and the body's checks), in messages and bytes per second. Beside each compressed
// type's encoding, the baseline of zlib set up afresh for the message (BM_EncodeFreshZlib),
// where the session keeps one compressor for all.
//
// Two saves of a new game on the open 144 x 144 test map, a day apart (every player ended one
// turn), are coded as a delta and rebuilt, beside zlib level 6 of the newer save and of the
// delta; the counters give the bytes of each. The saves are the saved game's bytes before the
// file's gzip: a delta of two gzip streams would find next to nothing in common.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "DemoGame.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "net/CDPlaySession.h"
#include "net/DeltaEncoder.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/Hero.h"

namespace {

// --- Messages ----------------------------------------------------------------------------------

class NullTransport : public Transport {
 public:
  SendResult Send(uint32_t, uint32_t, bool, std::span<const uint8_t>) override { return SEND_OK; }
  void DestroyPlayer(uint32_t) override {}
};

std::vector<uint8_t> HeroPair() {
  BinaryWriter w;
  for (int id : {12, 77}) {
    Hero hero;
    hero.InitFromTraits(id);
    hero.id = id;
    hero.WriteWire(w);
  }
  return w.Take();
}

// The set-up room's player table: 16 records of 120 bytes, names and a few numbers.
std::vector<uint8_t> PlayerTable() {
  std::vector<uint8_t> body(1920, 0);
  for (size_t r = 0; r < 16; ++r) {
    std::snprintf(reinterpret_cast<char*>(&body[r * 120]), 21, "Player %zu", r);
    body[r * 120 + 24] = static_cast<uint8_t>(r % 8);
    body[r * 120 + 28] = 0xFF;
  }
  return body;
}

// A valid message of the type, as its sender builds it.
NetMsg Sample(const NetMsgTypeInfo& info) {
  switch (info.type) {
    case MSG_GAME_TRANSMIT_START: return EncodeNetMsg(GameTransmitStartMsg{123456, 0xCAFEF00Du, 1, 1, 0});
    case MSG_GAME_TRANSMIT_BLOCK: return EncodeNetMsg(GameTransmitBlockMsg{3, std::vector<uint8_t>(TRANSMIT_BLOCK_BYTES, 0x5A)});
    case MSG_GAME_TRANSMIT_RESEND: return EncodeNetMsg(GameTransmitResendMsg{3});
    case MSG_GAME_TRANSMIT_END: return EncodeNetMsg(GameTransmitEndMsg{1, 2, 3, 4});
    case MSG_CHAT: return EncodeNetMsg(ChatMsg{"Who has the grail map?"});
    case MSG_QUICK_COMBAT_SETTING: return EncodeNetMsg(QuickCombatSettingMsg{1});
    case MSG_TURN_START: return EncodeNetMsg(TurnStartMsg{2});
    case MSG_PLAYER_ELIMINATED: return EncodeNetMsg(PlayerEliminatedMsg{5});
    case MSG_VICTORY_CONDITION_MET: return EncodeNetMsg(VictoryConditionMetMsg{1, VictoryCondition{}});
    case MSG_LOSS_CONDITION_MET: return EncodeNetMsg(LossConditionMetMsg{LossCondition{}});
    case MSG_PLAYER_WON: return EncodeNetMsg(PlayerWonMsg{1});
    default: break;
  }
  NetMsg msg;
  msg.InitHeader(info.type, info.minSize);
  std::vector<uint8_t> body;
  if (info.type == MSG_HERO_MEETING || info.type == MSG_HERO_TRADE_UPDATE) body = HeroPair();
  if (info.type == MSG_PLAYER_TABLE) body = PlayerTable();
  if (info.type == MSG_HERO_SKILLS) body.assign(40, 0);
  if (info.type == MSG_RESOURCES_SENT) body = {1, 0, 0, 0, 6, 0, 0, 0, 0xE8, 3, 0, 0};
  std::copy(body.begin(), body.end(), msg.block.begin() + NET_MSG_HEADER_SIZE);
  return msg;
}

struct NetworkGame {
  NullTransport transport;
  CDPlaySession session{transport};
  NetworkGame() {
    networkGameFlag = true;
    networkSession = &session;
  }
};

NetworkGame& Network() {
  static NetworkGame net;
  return net;
}

void BM_Encode(benchmark::State& state, const NetMsgTypeInfo* info) {
  size_t bytes = 0;
  for (auto _ : state) {
    NetMsg msg = Sample(*info);
    msg.SetField(NET_MSG_SENDER_INDEX, 1);
    msg.SetField(NET_MSG_SENDER_ID, 55);
    NetMsgPtr packed = info->compressed ? Network().session.Compress(msg) : nullptr;
    bytes += msg.block.size();
    benchmark::DoNotOptimize(packed);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The baseline of a compressed type's encoding: its body compressed the way the session did
// before it kept a compressor, zlib set up again for the one message.
void BM_EncodeFreshZlib(benchmark::State& state, const NetMsgTypeInfo* info) {
  size_t bytes = 0;
  std::vector<uint8_t> body;
  for (auto _ : state) {
    NetMsg msg = Sample(*info);
    msg.SetField(NET_MSG_SENDER_INDEX, 1);
    msg.SetField(NET_MSG_SENDER_ID, 55);
    const size_t capacity = static_cast<size_t>(static_cast<double>(msg.block.size()) * 1.2) + 12;
    ZlibCompressBounded(msg.Body(), CDPlaySession::COMPRESSION_LEVEL, capacity - NET_MSG_HEADER_SIZE, body);
    bytes += msg.block.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Decode(benchmark::State& state, const NetMsgTypeInfo* info) {
  NetworkGame& net = Network();
  NetMsg msg = Sample(*info);
  msg.SetField(NET_MSG_SENDER_INDEX, 1);
  msg.SetField(NET_MSG_SENDER_ID, 55);
  const size_t plainSize = msg.block.size();
  if (NetMsgPtr packed = info->compressed ? net.session.Compress(msg) : nullptr) msg = *packed;
  state.counters["wire bytes"] = static_cast<double>(msg.block.size());
  for (auto _ : state) {
    net.session.QueueReceived(msg.block);
    NetMsgPtr got = net.session.GetNextMsg();
    if (!got) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plainSize));
}

const bool registered = [] {
  for (const NetMsgTypeInfo& info : NetMsgTypes()) {
    const std::string name = std::to_string(info.type) + " " + info.name;
    benchmark::RegisterBenchmark(("BM_Encode/" + name).c_str(), BM_Encode, &info);
    if (info.compressed)
      benchmark::RegisterBenchmark(("BM_EncodeFreshZlib/" + name).c_str(), BM_EncodeFreshZlib, &info);
    // A local event never comes from the wire.
    if (!info.LocalOnly()) benchmark::RegisterBenchmark(("BM_Decode/" + name).c_str(), BM_Decode, &info);
  }
  return true;
}();

// --- Deltas -------------------------------------------------------------------------------------

// The open 144 x 144 plain of the test maps.
constexpr const char* OPEN_MAP_NAME = "t-open.y7m";

struct TwoSaves {
  std::vector<uint8_t> older;   // the game at its start
  std::vector<uint8_t> newer;   // a day later
  std::vector<uint8_t> delta;
  int daysApart = 0;

  TwoSaves() {
    Folder();
    auto g = std::make_unique<Game>();
    std::string error;
    if (!StartMapGame(*g, OPEN_MAP_NAME, 1, &error)) std::fprintf(stderr, "%s did not start: %s\n", OPEN_MAP_NAME, error.c_str());
    older = Save(*g);
    const int day = g->DayNumber();
    // The plain has no rival for the human, which would end the game at once.
    gameOverChecksEnabled = false;
    for (int guard = 0; g->DayNumber() == day && guard < 16; ++guard) g->EndTurn();
    gameOverChecksEnabled = true;
    daysApart = g->DayNumber() - day;
    newer = Save(*g);
    delta = DeltaEncoder(older.data(), older.size(), newer.data(), newer.size()).Encode();
    game = nullptr;
  }
  static std::vector<uint8_t> Save(Game& g) {
    BinaryWriter w;
    std::string error;
    if (g.WriteSavedGame(w, &error) != 0) std::fprintf(stderr, "the game did not save: %s\n", error.c_str());
    return w.Take();
  }
};

TwoSaves& Saves() {
  static TwoSaves saves;
  return saves;
}

// The bytes a step takes and gives; the rate counts the save's bytes.
void SetSizes(benchmark::State& state, size_t in, size_t out, size_t save) {
  state.counters["bytes in"] = static_cast<double>(in);
  state.counters["bytes out"] = static_cast<double>(out);
  state.counters["days apart"] = Saves().daysApart;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save));
}

void BM_DeltaEncode(benchmark::State& state) {
  TwoSaves& s = Saves();
  std::vector<uint8_t> delta;
  for (auto _ : state) {
    delta = DeltaEncoder(s.older.data(), s.older.size(), s.newer.data(), s.newer.size()).Encode();
    benchmark::DoNotOptimize(delta.data());
  }
  SetSizes(state, s.newer.size(), delta.size(), s.newer.size());
}

void BM_ApplyDelta(benchmark::State& state) {
  TwoSaves& s = Saves();
  std::vector<uint8_t> rebuilt;
  for (auto _ : state) {
    std::string error;
    if (!ApplyDelta(s.delta, s.older, rebuilt, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(rebuilt.data());
  }
  if (rebuilt != s.newer) state.SkipWithError("the delta did not rebuild the newer save");
  SetSizes(state, s.delta.size(), rebuilt.size(), rebuilt.size());
}

void Compress2(benchmark::State& state, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> packed;
  for (auto _ : state) {
    ZlibCompressBounded(data, CDPlaySession::COMPRESSION_LEVEL, data.size() + data.size() / 1000 + 64, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  SetSizes(state, data.size(), packed.size(), data.size());
}

void BM_Compress2NewerSave(benchmark::State& state) { Compress2(state, Saves().newer); }
void BM_Compress2Delta(benchmark::State& state) { Compress2(state, Saves().delta); }

}  // namespace

BENCHMARK(BM_DeltaEncode);
BENCHMARK(BM_ApplyDelta);
BENCHMARK(BM_Compress2NewerSave);
BENCHMARK(BM_Compress2Delta);
