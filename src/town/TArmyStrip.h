// The army strip serves the town screen and the exchange dialogs of the adventure map alike, so
// it lives with the dialogs in screens/.
#pragma once

#include "screens/TArmyStrip.h"
