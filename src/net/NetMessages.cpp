/*
 * Turns message bodies into bytes and back for EncodeNetMsg and DecodeNetMsg, which handle the
 * 20-byte header around them. Nothing in the bytes names a field, so a WriteBody and its ReadBody
 * must go through the same fields at the same widths and in the same order. A ReadBody has no
 * result: a bad value marks the reader as failed, and DecodeNetMsg then throws away the partly
 * filled body.
 */
#include "net/NetMessages.h"

#include <algorithm>
#include <cstring>

void GameTransmitStartMsg::WriteBody(BinaryWriter& w) const {
  w.I32(fileSize);
  w.U32(crc);
  w.I32(continueTurn);
  w.U8(delta);
  w.U8(newBase);
  w.Zeros(2);
}

void GameTransmitStartMsg::ReadBody(BinaryReader& r) {
  fileSize = r.I32();
  crc = r.U32();
  continueTurn = r.I32();
  delta = r.U8();
  newBase = r.U8();
  r.Skip(2);
  if (r.Ok() && (fileSize < 0 || fileSize > MAX_TRANSMIT_FILE_SIZE))
    r.Fail("file size " + std::to_string(fileSize) + " out of range");
}

void GameTransmitBlockMsg::WriteBody(BinaryWriter& w) const {
  // A longer vector is cut to 996 bytes, so the length field matches the bytes that follow and
  // stays within the limit ReadBody sets.
  const size_t length = std::min<size_t>(bytes.size(), TRANSMIT_BLOCK_BYTES);
  w.I32(index);
  w.I32(static_cast<int32_t>(length));
  w.Bytes(bytes.data(), length);
}

void GameTransmitBlockMsg::ReadBody(BinaryReader& r) {
  index = r.I32();
  // The highest index is itself valid, hence the + 1.
  if (r.Ok()) r.CheckIndex(index, int64_t{MAX_TRANSMIT_BLOCK_INDEX} + 1, "block index");
  const uint32_t length = r.Count32(TRANSMIT_BLOCK_BYTES, "block length");
  std::span<const uint8_t> data = r.View(length);
  bytes.assign(data.begin(), data.end());
}

void GameTransmitEndMsg::WriteBody(BinaryWriter& w) const {
  for (int32_t v : {monthEventKind, monthEventArgument, weekEventKind, weekEventArgument}) w.I32(v);
}

void GameTransmitEndMsg::ReadBody(BinaryReader& r) {
  for (int32_t* v : {&monthEventKind, &monthEventArgument, &weekEventKind, &weekEventArgument}) *v = r.I32();
}

void ChatMsg::WriteBody(BinaryWriter& w) const {
  // The text ends at its first NUL, if any, as the receiver will read it.
  const size_t length = std::min<size_t>(strnlen(text.c_str(), text.size()), CHAT_TEXT_LENGTH);
  w.Bytes(text.data(), length);
  w.U8(0);
}

void ChatMsg::ReadBody(BinaryReader& r) {
  const size_t stored = r.Remaining();
  std::span<const uint8_t> data = r.View(stored);
  if (!r.Ok()) return;
  if (stored == 0 || data.back() != 0) return r.Fail("chat text without its terminating NUL");
  // What is left of the message is the text and one NUL: "hello" arrives as 6 bytes and gives
  // length 5.
  const size_t length = stored - 1;
  if (length > static_cast<size_t>(CHAT_TEXT_LENGTH)) return r.Fail("chat text longer than 127 characters");
  // A NUL inside the text is refused, so the message size and the C string length agree.
  if (std::memchr(data.data(), 0, length)) return r.Fail("chat text shorter than its message");
  text.assign(reinterpret_cast<const char*>(data.data()), length);
}

void VictoryConditionMetMsg::WriteBody(BinaryWriter& w) const {
  w.I32(winner);
  condition.Write(w);
}

void VictoryConditionMetMsg::ReadBody(BinaryReader& r) {
  winner = r.I32();
  if (r.Ok()) r.CheckIndex(winner, MAX_NET_PLAYER + 1, "winner");
  if (!condition.Read(r) && r.Ok()) r.Fail("victory condition out of range");
}

void LossConditionMetMsg::WriteBody(BinaryWriter& w) const {
  w.I32(condition.loser);
  condition.Write(w);
}

void LossConditionMetMsg::ReadBody(BinaryReader& r) {
  r.Skip(4);
  if (!condition.Read(r) && r.Ok()) r.Fail("loss condition out of range");
}
