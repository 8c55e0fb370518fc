// NetMsgHook: a listener on the session's incoming queue. The session keeps a chain of them of
// which only the head takes messages; a screen installs its hook as the head while it runs and
// the hook it replaced comes back when it is removed. A message the head cannot act on yet (a
// saved game, a battle, a lost session while a dialog is open) is held by the head and travels
// with the head role: whichever hook becomes head takes over the held message and the hold flag
// of the one it replaces.
//
// NetMsgBlocker is pushed where a loop reads the queue itself: while it is head, polls by
// dialogs take nothing. Its destructor gives the head role, and what it holds, back.
//
// A hook that is destroyed while it is the head unlinks itself (the session is left without a
// head, never with a dangling one). Main thread only.
#pragma once

#include "net/NetMsg.h"

class NetMsgHook {
 public:
  NetMsgHook() = default;
  virtual ~NetMsgHook();
  NetMsgHook(const NetMsgHook&) = delete;
  NetMsgHook& operator=(const NetMsgHook&) = delete;

  // Takes at most one message: the held one when `hold` is clear, otherwise the next one off
  // the session's queue, and hands it to Handle. `got` tells whether a message was there (a held
  // message polled with `hold` set counts, and stays held).
  virtual const NetMsg* Poll(bool hold, bool& got);
  const NetMsg* GetHeldMsg() const { return heldMsg_.get(); }
  // What a screen does with a message: it owns it, and keeps it (SetHeldMsg) when it cannot act
  // on it now. The result is the message it holds, or null.
  virtual const NetMsg* Handle(NetMsgPtr msg) = 0;
  void SetHeldMsg(NetMsgPtr msg) { heldMsg_ = std::move(msg); }
  NetMsgPtr TakeHeldMsg() { return std::move(heldMsg_); }
  // Takes the previous head's hold flag and held message.
  void TakeOver(NetMsgHook* previous);

  bool holdFlag = false;  // the hold request of the latest poll

 private:
  NetMsgPtr heldMsg_;
};

class NetMsgBlocker : public NetMsgHook {
 public:
  NetMsgBlocker();
  ~NetMsgBlocker() override;
  const NetMsg* Poll(bool, bool& got) override {
    got = false;
    return nullptr;
  }
  const NetMsg* Handle(NetMsgPtr) override { return nullptr; }

  NetMsgHook* previousHook = nullptr;  // the head it replaced
};
