/*
 * Creates the one shared sessionHooks object with its struct's defaults.
 */
#include "net/SessionHooks.h"

SessionHooks sessionHooks;
