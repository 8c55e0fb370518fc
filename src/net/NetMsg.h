// NetMsg: one message between the machines of a network game, kept as the block that travels:
// a 20-byte header (sender index, sender id, type, total size, uncompressed size; int32,
// little-endian) and the body the type defines (NetMessages.h, NetMsgCatalogue.h). Body
// offsets count from the start of the block, so the body begins at offset 20.
//
// A message is built by its sender (InitHeader or a codec) and stamped by the send; a message
// taken off the incoming queue belongs to the taker, who drops it (DeleteNetMsg) or hands it on.
// The block always holds at least the header, and `size` is the block's length except in a
// compressed block, whose `uncompressedSize` names the length it has once inflated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

constexpr int32_t NET_MSG_HEADER_SIZE = 20;
// No block is larger than this, plain or inflated (the largest type is 2768 bytes): a peer that
// announces more is refused before anything is allocated.
constexpr int32_t NET_MSG_SIZE_CAP = 64 * 1024;
// The network id that sends to every other player.
constexpr uint32_t DPID_ALLPLAYERS = 0;

// Header offsets.
enum : size_t {
  NET_MSG_SENDER_INDEX = 0,       // player 0-7 of the sending machine; -1 in local event messages
  NET_MSG_SENDER_ID = 4,          // network id of the sender (the leaving player's in PlayerDroppedMsg)
  NET_MSG_TYPE = 8,               // 1000-1079
  NET_MSG_SIZE = 12,              // total size, header included
  NET_MSG_UNCOMPRESSED_SIZE = 16, // 0 for a plain body; else the size before compression
};

struct NetMsg {
  std::vector<uint8_t> block = std::vector<uint8_t>(NET_MSG_HEADER_SIZE);  // header and body

  // Sender index -1, sender id 0, the type and size, uncompressed size 0; the body (size - 20
  // bytes, none below 20) zeroed.
  void InitHeader(int32_t type, int32_t size);

  // The int32 at `offset` (0 when the block is shorter), and its store (ignored past the end).
  int32_t Field(size_t offset) const;
  void SetField(size_t offset, int32_t value);

  int32_t SenderIndex() const { return Field(NET_MSG_SENDER_INDEX); }
  int32_t SenderId() const { return Field(NET_MSG_SENDER_ID); }
  int32_t Type() const { return Field(NET_MSG_TYPE); }
  int32_t Size() const { return Field(NET_MSG_SIZE); }
  int32_t UncompressedSize() const { return Field(NET_MSG_UNCOMPRESSED_SIZE); }
  // A compressed body: the uncompressed size is neither 0 nor the size.
  bool IsCompressed() const { return UncompressedSize() != 0 && UncompressedSize() != Size(); }

  std::span<const uint8_t> Body() const {
    return std::span<const uint8_t>(block).subspan(NET_MSG_HEADER_SIZE);
  }
};

using NetMsgPtr = std::unique_ptr<NetMsg>;

// Frees a message taken off the incoming queue.
inline void DeleteNetMsg(NetMsgPtr& msg) { msg.reset(); }
