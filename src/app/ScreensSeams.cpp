// The seams of the dialogs of screens/, apart from Seams.cpp: the adventure screen's turn
// screen names the world's message-box constants, which the toolkit's message box names too.
#include "adventure/screen/AdvTurnScreen.h"
#include "app/Seams.h"
#include "screens/TLevelUpDialog.h"

// A local human's hero that gains a level chooses its skill in the level-up dialog.
void InstallScreensSeams() { adventureTurnScreen.chooseLevelUp = RunLevelUpDialog; }
