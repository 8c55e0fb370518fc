/*
 * Falls back to an inert static session when none is installed.
 */
#include "engine/loop/SessionLink.h"

SessionLink* sessionLink = nullptr;

SessionLink& Session() {
  static SessionLink silent;
  return sessionLink ? *sessionLink : silent;
}
