#include "app/Seams.h"

#include "adventure/actions/PathFinder.h"
#include "ai/AdventureAI.h"
#include "net/SessionTurnNetwork.h"
#include "world/ComputerPlayer.h"
#include "world/TurnNetwork.h"
#include "world/WorldHooks.h"

void InstallSeams() {
  InstallEngineSeams();
  InstallWorldRuleSeams();
  InstallNetSeams();
  InstallFrontEndSeams();
  InstallAdventureScreenSeams();
  InstallScreensSeams();
  InstallAdventureActionsSeams();
  InstallTownSeams();
  InstallCombatSeams();
  InstallComputerPlayerSeams();
}

// ---- The engine's own layers: what the run loop and the toolkit need of the game ----

void InstallEngineSeams() {}

// ---- The world's rules: the game's own answers to the world's events ----

void InstallWorldRuleSeams() { InstallGameRuleHooks(); }

// ---- Network play ----

void InstallNetSeams() { turnNetwork = &sessionTurnNetwork; }

// ---- The front end: menus and the selection windows ----

void InstallFrontEndSeams() {}

// ---- The adventure screen ----

void InstallAdventureScreenSeams() {}

// ---- The dialogs of screens/ ----

void InstallScreensSeams() {}

// ---- The adventure actions: routes, walks and visits ----

void InstallAdventureActionsSeams() {
  // The route search's node buffers are sized by the map.
  worldHooks.mapResized = [] {
    if (pathFinder) pathFinder->FreeNodeBuffers();
  };
}

// ---- The town screen ----

void InstallTownSeams() {}

// ---- Battles ----

void InstallCombatSeams() {}

// ---- The computer players ----

void InstallComputerPlayerSeams() { computerPlayer = adventureAI; }
