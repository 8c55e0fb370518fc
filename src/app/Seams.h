// The one place that connects the layers. A lower layer declares what it needs of a higher
// one (a hook table or an interface, with silent defaults); the subsystem above implements it;
// only the functions here install the implementations. InstallSeams runs once at start-up,
// right after the managers are created, and installs each subsystem's part in the order the
// subsystems are created. Tests that need a seam install a recorder of their own instead.
// Every seam installed here has its line in SeamList.cpp, whose test runs this installation and
// names any seam it leaves at its default (docs/seams.md).
#pragma once

#include <cstdint>
#include <string>

// Every subsystem's seams, in creation order.
void InstallSeams();

// One subsystem's seams each: what the subsystem offers to the layers below it.
void InstallEngineSeams();
void InstallNetSeams();
void InstallFrontEndSeams();
void InstallAdventureScreenSeams();
void InstallScreensSeams();
void InstallAdventureActionsSeams();
void InstallTownSeams();
void InstallCombatSeams();
void InstallComputerPlayerSeams();
void InstallWorldRuleSeams();
// The message box's item texts and answers, the standard dialogs' forced close; the world's
// messages and the adventure screen's refreshes (MessageSeams.cpp).
void InstallMessageBoxSeams();
void InstallWorldMessageSeams();

// The kind of the open game screen in front (MANAGER_ADVENTURE, MANAGER_TOWN...), 0 for none.
int32_t TopGameScreenKind();

// The script driver's `await turn` and `await screen NAME`: whether the condition holds now.
bool ScriptConditionReached(const std::string& condition);

class AdvScreenOpener;
// The adventure screen's way into the town screen and the hero screen.
AdvScreenOpener& TheGameScreenOpener();
