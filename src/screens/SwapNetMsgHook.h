// SwapNetMsgHook: the hero trade screen's listener on the network session while the trade runs
// between two machines. It takes the other machine's updates of both heroes, the hand-over of
// the right to act and the end of the trade, the chat lines, and a player's drop; everything
// else goes to the listeners' common default. Updates, hand-overs and ends count only from the
// owner of the hero this machine does not act for, and an update only when it carries this
// trade's two heroes whole and in range; anything else is dropped unapplied and logged once.
#pragma once

#include <cstdint>
#include <set>

#include "net/NetMsgHook.h"

class SwapNetMsgHook : public NetMsgHook {
 public:
  const NetMsg* Handle(NetMsgPtr msg) override;

  bool otherSideDone = false;  // the other machine ended the trade, or its player left

 private:
  void Refuse(const NetMsg& msg, const std::string& why);
  std::set<int32_t> refusedTypes_;  // types already logged
};
