// The multiplayer menus' art: the menu's background with the list's well, the map shown instead
// of the list, the two-field and hot-seat dialogs' backgrounds, the menu's buttons (pictures,
// no words: three players at a table, the network machines, the globe, the handset, the cable,
// the online globe, a tower for hosting, a gate for joining, a magnifying glass, a cross and a
// tick) and the session rows' three states.
#pragma once

struct DataSet;

void AddMultiplayerArt(DataSet& data);
