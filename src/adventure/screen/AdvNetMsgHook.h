// AdvNetMsgHook: the adventure screen's listener on the network session. While it heads the
// session's listener chain every message reaches Handle, which applies it at once, or, for the
// kinds that open a screen, change whose turn it is or end the game, holds it while a dialog
// polls over the adventure screen (the hold flag); the adventure manager takes the held message
// back at its next event. A battle's orders that come before the battle here has opened (the
// other machine's side acted first) are kept in the session for that battle. The adventure
// manager owns it while a network game is on the screen. Main thread only.
#pragma once

#include <cstdint>

#include "net/NetMsgHook.h"

class AdvNetMsgHook : public NetMsgHook {
 public:
  // Applies or holds one message (it takes it over); the held message, or null.
  const NetMsg* Handle(NetMsgPtr msg) override;
  // Another player gave resources to this machine's player (1074): the notice, then the
  // resources.
  virtual void OnResourceGift(const NetMsg& msg);
  // A gift notice alone (1075).
  void OnGiftNotice(const NetMsg& msg);
};

// Whether a message of this type waits while a dialog is open over the adventure screen.
bool IsHeldAdventureMessage(int32_t type);
