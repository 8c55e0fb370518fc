// TLevelUpDialog: the dialog in which a hero who gained a level sees the raised primary skill
// and picks one of up to two secondary skills. Until the hero screens are built, the world
// rules run it through RunLevelUpDialog, whose runner answers at once (tests replace it).
#pragma once

#include <string>

struct Hero;

enum : int {
  LEVEL_UP_OFFER_A = 2010,
  LEVEL_UP_OFFER_B = 2011,
  LEVEL_UP_TIMED_OUT = 9999,
};

// Picks an offer when no dialog can be shown: offer A when it exists, else offer B.
int DefaultLevelUpChoice(int offerA, int offerB);

// Shows the level-up dialog modally: the hero, the raised primary skill 0-3, the picture frames
// of offers A and B (-1 none) and the message text; returns the window manager's result id.
using LevelUpDialogRunner = int (*)(const Hero& hero, int primarySkill, int frameA, int frameB,
                                    const std::string& message);
int RunLevelUpDialog(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string& message);
// Replaces the runner; null restores the default (DefaultLevelUpChoice on the frames).
void SetLevelUpDialogRunner(LevelUpDialogRunner runner);
