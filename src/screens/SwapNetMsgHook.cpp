/*
 * Routes incoming network messages to the running hero trade, the chat or the shared default
 * handler. Handle resolves the sender and the other hero's owner first, because the trade decoders
 * check messages against both before the trade is touched. While holdFlag is set, a player's drop
 * or a valid trade end is stored with SetHeldMsg instead of acted on; updates are still applied,
 * with the flag passed on inverted.
 */
#include "screens/SwapNetMsgHook.h"

#include <cstdio>
#include <string>

#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/HeroTradeMessages.h"
#include "net/NetMessages.h"
#include "net/NetMsgCatalogue.h"
#include "net/PlayerDrop.h"
#include "screens/SwapManager.h"
#include "world/Game.h"

void SwapNetMsgHook::Refuse(const NetMsg& msg, const std::string& why) {
  // insert().second is true just for the first refusal of a type, so a stream of bad messages
  // prints one line per type.
  if (refusedTypes_.insert(msg.Type()).second) std::fprintf(stderr, "hero trade: dropped %s\n", why.c_str());
}

const NetMsg* SwapNetMsgHook::Handle(NetMsgPtr msg) {
  SwapManager* trade = currentSwapManager;
  if (!msg || !game || !trade) return GetHeldMsg();
  const int32_t type = msg->Type();
  const int sender = game->FindPlayerByNetworkId(msg->SenderId());
  const int otherOwner = trade->GetOtherHero().owner;
  const std::vector<uint8_t>& block = msg->block;
  std::string error;
  switch (type) {
    case MSG_CHAT: {
      ChatMsg chat;
      if (DecodeNetMsg(*msg, chat)) ShowChatLine(chat.text.c_str(), sender);
      break;
    }
    case MSG_PLAYER_DROPPED: {
      if (holdFlag) {
        // This gives the message away, so nothing later in the case may read msg.
        SetHeldMsg(std::move(msg));
        break;
      }
      PlayerDroppedMsg dropped;
      if (!DecodeNetMsg(*msg, dropped)) break;
      // The message carries a network id, which must become a player index before it can be
      // compared with an owner.
      if (game->FindPlayerByNetworkId(dropped.value) == otherOwner) otherSideDone = true;
      HandlePlayerDrop(static_cast<uint32_t>(dropped.value));
      break;
    }
    case MSG_HERO_TRADE_DONE:
      if (!DecodeHeroTradeSignal(block.data(), block.size(), type, sender, otherOwner, error)) {
        Refuse(*msg, error);
      } else if (holdFlag) {
        SetHeldMsg(std::move(msg));
      } else {
        otherSideDone = true;
      }
      break;
    case MSG_HERO_TRADE_CONTROL:
      if (DecodeHeroTradeSignal(block.data(), block.size(), type, sender, otherOwner, error))
        trade->TakeControl();
      else
        Refuse(*msg, error);
      break;
    case MSG_HERO_TRADE_UPDATE: {
      Hero left, right;
      if (DecodeHeroTradeUpdate(block.data(), block.size(), sender, otherOwner, *trade->leftHero, *trade->rightHero,
                                left, right, error))
        trade->ApplyUpdate(left, right, !holdFlag);
      else
        Refuse(*msg, error);
      break;
    }
    default:
      if (NetMsgPtr rest = HandleNewHost(*this, std::move(msg)); rest == nullptr) return GetHeldMsg();
      break;
  }
  return GetHeldMsg();
}
