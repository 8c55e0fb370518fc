/*
 * ShowQuestLog here accepts any player number and returns without opening a window.
 */
#include "adventure/screen/QuestLog.h"

void ShowQuestLog(int player) { (void)player; }
