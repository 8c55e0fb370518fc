/*
 * Creates the shared front-end state with no pending request and every hook at its default.
 */
#include "frontend/FrontEndHooks.h"

int32_t pendingGameEndRequest = CHOICE_NONE;
FrontEndHooks frontEndHooks;
