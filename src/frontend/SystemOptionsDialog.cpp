#include "frontend/SystemOptionsDialog.h"

int32_t RunSystemOptionsDialog() { return SYSTEM_OPTIONS_RETURN; }
