// TLevelUpDialog: the dialog in which a hero who gained a level picks one of two skills.
// Until the hero screens are built, only its result ids exist.
#pragma once

enum : int {
  LEVEL_UP_OFFER_A = 2010,
  LEVEL_UP_OFFER_B = 2011,
  LEVEL_UP_TIMED_OUT = 9999,
};

// Picks an offer when no dialog can be shown: offer A when it exists, else offer B.
int DefaultLevelUpChoice(int offerA, int offerB);
