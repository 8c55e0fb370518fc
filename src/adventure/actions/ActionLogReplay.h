// ActionLogReplay: the adventure options' replay of what the other players did: every entry
// of the game's action log undone newest first, then redone oldest first, the other players'
// entries with the map view's animation (a key or press ends the animation), and the player
// who watched made current again with its selection. Also the notice that a player is out,
// which the replay and the other machines' message show alike.
#pragma once

class LoggedAction;

// Redoes one entry on the map, animated when asked.
void RedoLoggedAction(const LoggedAction& entry, bool animate);
// Undoes one entry: the game's records, and the adventure screen forgets a lifted hero that
// left the current player.
void UndoLoggedAction(const LoggedAction& entry);
// The whole replay; nothing happens without a game or an adventure screen.
void ReplayActionLog();
// The 5-second notice naming a player (general text 6 with the player's flag).
void ShowPlayerNotice(int player);
