/*
 * Serves general texts by number; an absent table, line or entry gives "", not null.
 */
#include "engine/StartupTexts.h"

const char* const* generalText = nullptr;
int generalTextCount = 0;

const char* GeneralText(int index) {
  if (!generalText || index < 0 || index >= generalTextCount || !generalText[index]) return "";
  return generalText[index];
}
