// TLevelUpDialog: the dialog in which a hero who gained a level sees the raised primary skill
// and picks one of up to two secondary skills. The game rules ask for the choice through
// TurnScreen::ChooseLevelUpSkill; the screen that answers it runs this dialog. Until the hero
// screens are built, the dialog answers at once with DefaultLevelUpChoice.
#pragma once

#include <string>

#include "world/TurnScreen.h"  // LEVEL_UP_* answers

struct Hero;

// Shows the level-up dialog modally: the hero, the raised primary skill 0-3, the picture frames
// of offers A and B (-1 none) and the message text; returns the window manager's result id
// (LEVEL_UP_OFFER_A, LEVEL_UP_OFFER_B or LEVEL_UP_TIMED_OUT).
int RunLevelUpDialog(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string& message);
