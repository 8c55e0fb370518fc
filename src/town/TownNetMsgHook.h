// TownNetMsgHook: the town screen's listener on the network session. It handles every message
// as the adventure screen's listener does (the town screen runs over it, and the same messages
// are held while a dialog is open, so that the town screen closes and the adventure screen acts
// on them); a resource gift also refreshes the resource bar the town screen shows. While the
// town hall, the fort or the mage guild is open, the bar is that dialog's own (their code
// points `resourceBar` at it and back). The town manager installs it as the head of the
// session's listeners while the screen is open and gives the head back when it closes.
// Main thread only.
#pragma once

#include <memory>

#include "adventure/screen/AdvNetMsgHook.h"

class NetMsgHook;
class TResourceBar;

class TownNetMsgHook : public AdvNetMsgHook {
 public:
  explicit TownNetMsgHook(TResourceBar* bar) : resourceBar(bar) {}
  void OnResourceGift(const NetMsg& msg) override;

  TResourceBar* resourceBar;
};

// The town screen's listener for its life: installed as the head of the session's listeners
// (in a network game only), the previous head given back, with what the town's hook holds, at
// the end.
class TownNetListener {
 public:
  explicit TownNetListener(TResourceBar* bar);
  ~TownNetListener();
  TownNetListener(const TownNetListener&) = delete;
  TownNetListener& operator=(const TownNetListener&) = delete;

  TownNetMsgHook* Hook() { return hook_.get(); }

 private:
  std::unique_ptr<TownNetMsgHook> hook_;
  NetMsgHook* previousHook_ = nullptr;
};

// While a town dialog with its own resource bar is open (the town hall, the fort, the mage
// guild), a gift refreshes that bar; the town screen's own comes back when the dialog closes.
class TownGiftBarScope {
 public:
  TownGiftBarScope(TownNetListener* listener, TResourceBar* bar);
  ~TownGiftBarScope();
  TownGiftBarScope(const TownGiftBarScope&) = delete;
  TownGiftBarScope& operator=(const TownGiftBarScope&) = delete;

 private:
  TownNetMsgHook* hook_ = nullptr;
  TResourceBar* previous_ = nullptr;
};
