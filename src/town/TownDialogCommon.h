// What the dialogs of the town's buildings share: whose turn it is, the picture recoloured to
// the local player, and a button made inactive (out of the hit test and not active, so that no
// press reaches it).
#pragma once

struct InputEvent;
class TWidget;
class TWindow;

// True when the current player is a human at this machine.
bool CurrentPlayerIsLocalHuman();
// Control 0 of the window takes the local player's colour.
void ColourForLocalPlayer(TWindow& window);
void MakeInactive(TWidget& widget);

struct Hero;
// The hero's screen as a popup until a click, showing the hero without letting anything change.
void ShowHeroPopup(const Hero& hero);

// The town's dialogs as the map's shipyards, taverns and thieves' guilds open them (installed
// by app/).
class MapTownDialogs;
MapTownDialogs& TheMapTownDialogs();

// The control and modifier bits under the mouse that a dialog's status bar last described.
struct StatusHover {
  int id = -1;
  int modifiers = -1;
  // For a mouse move over the window: true, remembering both, when the control or the
  // modifiers under the mouse differ from the last ones.
  bool Changed(const TWindow& window, const InputEvent& event);
};
