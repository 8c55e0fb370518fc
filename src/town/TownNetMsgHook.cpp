/*
 * Refreshes the visible resource bar when a gift arrives, and ties the hook's place in the
 * session, and the choice of bar, to the lives of two scope objects.
 */
#include "town/TownNetMsgHook.h"

#include <memory>

#include "adventure/screen/TResourceBar.h"
#include "net/CDPlaySession.h"

void TownNetMsgHook::OnResourceGift(const NetMsg& msg) {
  // The base handler goes first, so the bar is refreshed after the gift has been handled.
  AdvNetMsgHook::OnResourceGift(msg);
  if (resourceBar) resourceBar->Update(true, true);
}

TownNetListener::TownNetListener(TResourceBar* bar) {
  if (!networkGameFlag || !networkSession) return;
  hook_ = std::make_unique<TownNetMsgHook>(bar);
  previousHook_ = networkSession->GetMessageHook();
  networkSession->SetMessageHook(hook_.get());
}

TownNetListener::~TownNetListener() {
  if (!hook_) return;
  if (networkSession && networkSession->GetMessageHook() == hook_.get()) {
    if (previousHook_) {
      // The previous head takes back whatever the town's hook holds.
      networkSession->SetMessageHook(previousHook_);
    } else {
      networkSession->UnlinkMessageHook();
    }
  }
  hook_.reset();
}

TownGiftBarScope::TownGiftBarScope(TownNetListener* listener, TResourceBar* bar)
    : hook_(listener ? listener->Hook() : nullptr) {
  // Without a network game there is no hook, and both ends of the scope do nothing.
  if (!hook_) return;
  previous_ = hook_->resourceBar;
  hook_->resourceBar = bar;
}

TownGiftBarScope::~TownGiftBarScope() {
  if (hook_) hook_->resourceBar = previous_;
}
