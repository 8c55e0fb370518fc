/*
 * Passes messages from the session's queue to the head hook and hands the head role over when
 * hooks come and go. A poll serves a held message before it touches the queue, so a held message
 * is not overtaken. Blockers remember the hook they replaced, and a hook's destructor clears those
 * memories as well as its own link to the session.
 */
#include "net/NetMsgHook.h"

#include <algorithm>
#include <vector>

#include "net/CDPlaySession.h"

namespace {

// The blockers alive, so that a hook destroyed under one is not handed the head back.
std::vector<NetMsgBlocker*>& LiveBlockers() {
  static std::vector<NetMsgBlocker*> live;
  return live;
}

}  // namespace

NetMsgHook::~NetMsgHook() {
  if (networkSession && networkSession->GetMessageHook() == this) networkSession->UnlinkMessageHook();
  for (NetMsgBlocker* b : LiveBlockers())
    if (b->previousHook == this) b->previousHook = nullptr;
}

const NetMsg* NetMsgHook::Poll(bool hold, bool& got) {
  holdFlag = hold;
  got = false;
  if (heldMsg_) {
    if (hold) {
      got = true;
      return nullptr;
    }
    return Handle(std::move(heldMsg_));
  }
  NetMsgPtr next = networkSession ? networkSession->GetNextMsg() : nullptr;
  if (!next) return nullptr;
  got = true;
  return Handle(std::move(next));
}

void NetMsgHook::TakeOver(NetMsgHook* previous) {
  if (!previous || previous == this) return;
  holdFlag = previous->holdFlag;
  heldMsg_ = previous->TakeHeldMsg();
}

NetMsgBlocker::NetMsgBlocker() {
  LiveBlockers().push_back(this);
  if (!networkSession) return;
  previousHook = networkSession->GetMessageHook();
  networkSession->SetMessageHook(this);
}

NetMsgBlocker::~NetMsgBlocker() {
  auto& live = LiveBlockers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // A blocker that is no longer head changes nothing, so a hook installed over it stays in place.
  if (!networkSession || networkSession->GetMessageHook() != this) return;
  if (previousHook) {
    networkSession->SetMessageHook(previousHook);
  } else {
    networkSession->UnlinkMessageHook();
  }
}
