// Kept apart from the transfer's boxes: the turn screen and the message box name their
// component kinds alike.
#include "engine/res/StartupTexts.h"
#include "net/GameTransfer.h"
#include "world/TurnScreen.h"

void ShowTransferStatus(int line) { Screen().SetRolloverText(line < 0 ? "" : GeneralText(line)); }
