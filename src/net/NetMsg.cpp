/*
 * Fills in a message header and moves int32 fields to and from the block byte by byte, lowest
 * first, so the layout does not depend on the machine's byte order.
 */
#include "net/NetMsg.h"

#include <algorithm>

void NetMsg::InitHeader(int32_t type, int32_t size) {
  // Even a size below 20 gets a 20-byte block, so the header stores below always land.
  block.assign(static_cast<size_t>(std::max(size, NET_MSG_HEADER_SIZE)), 0);
  SetField(NET_MSG_SENDER_INDEX, -1);
  SetField(NET_MSG_TYPE, type);
  SetField(NET_MSG_SIZE, size);
}

int32_t NetMsg::Field(size_t offset) const {
  if (offset + 4 > block.size()) return 0;
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= uint32_t{block[offset + i]} << (8 * i);
  return static_cast<int32_t>(v);
}

void NetMsg::SetField(size_t offset, int32_t value) {
  if (offset + 4 > block.size()) return;
  for (size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
