// The quest log: the window that lists a player's quests. The hero screen's quest log button
// and the adventure screen's command open it here.
#pragma once

// Builds and runs the quest log window of player `player` (0-7). The window itself comes with
// the overview screens; until then nothing opens.
void ShowQuestLog(int player);
