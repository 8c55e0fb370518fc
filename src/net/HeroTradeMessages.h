// HeroTradeMessages: the messages by which two machines share one hero trade screen: the
// update of both heroes after each change (1066, the two whole records as in the meeting
// message 1064), the end of the trade (1065) and the hand-over of control (1070), both header
// only.
//
// A received message is checked whole before a byte is applied: its exact size, its type, the
// sender (the owner of the hero on the other machine's side of the trade), and for an update
// both records: the ids of this trade in their order, owners unchanged, and every creature,
// count, skill, artifact and spell in range. Anything else is refused with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Hero;

constexpr size_t HERO_TRADE_SIGNAL_SIZE = 20;

// Message 1066 with both records, the left hero first.
std::vector<uint8_t> EncodeHeroTradeUpdate(const Hero& left, const Hero& right);
// Message 1065 or 1070: the header alone.
std::vector<uint8_t> EncodeHeroTradeSignal(int32_t type);

// Reads an update from `sender` for the trade of `left` and `right` (this machine's records).
// `expectedSender` is the owner of the hero this machine does not act for. On success the two
// received records are in `newLeft` and `newRight`; on failure nothing is written.
bool DecodeHeroTradeUpdate(const uint8_t* bytes, size_t size, int sender, int expectedSender, const Hero& left,
                           const Hero& right, Hero& newLeft, Hero& newRight, std::string& error);
// Checks a done (1065) or control (1070) message of type `type` from `sender`.
bool DecodeHeroTradeSignal(const uint8_t* bytes, size_t size, int32_t type, int sender, int expectedSender,
                           std::string& error);
