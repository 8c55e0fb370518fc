// The adventure window's pictures and sprites: the screen frame, the status line, the list
// rows (empty row, selection frame, small hero portraits, bars, town pictures) and the
// command and scroll buttons.
#pragma once

struct DataSet;

void AddAdventureWindowArt(DataSet& data);
// Stand-in art of the dialogs and quick views whose resources the adventure screen keeps
// loaded for the whole run; their own screens' art replaces it (call this first).
void AddDialogAndQuickViewArt(DataSet& data);
