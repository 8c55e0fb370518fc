#include "screens/TLevelUpDialog.h"

int DefaultLevelUpChoice(int offerA, int offerB) {
  if (offerA >= 0) return LEVEL_UP_OFFER_A;
  if (offerB >= 0) return LEVEL_UP_OFFER_B;
  return LEVEL_UP_TIMED_OUT;
}
