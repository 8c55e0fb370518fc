/*
 * Pairs the name of each connection point between the layers with a small test that looks at the
 * live global behind it, and reports the names whose test fails. The tests take three forms: a
 * hook is compared with the same member of a freshly built table, an interface pointer is checked
 * for null, and the rest have a test written out by hand. Nothing is installed or remembered here,
 * so an answer holds only for the moment of the call. Tests that go through a manager check first
 * that it exists, and count the connection as not made while it doesn't.
 */
#include "app/SeamList.h"

#include <functional>

#include "adventure/actions/BattleStart.h"
#include "adventure/actions/MapTownDialogs.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapActions.h"
#include "combat/CombatLink.h"
#include "combat/CombatSideController.h"
#include "combat/HiddenBattleFinisher.h"
#include "engine/loop/GameMediaHost.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/SessionLink.h"
#include "engine/media/MediaHost.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "engine/ui/TStandardDialog.h"
#include "frontend/FrontEndHooks.h"
#include "net/ChatLog.h"
#include "net/GameTransfer.h"
#include "net/PlayerDrop.h"
#include "net/SessionHooks.h"
#include "platform/ScriptDriver.h"
#include "screens/ArmyExchange.h"
#include "screens/THeroScreen.h"
#include "town/TownManager.h"
#include "world/ComputerPlayer.h"
#include "world/TurnNetwork.h"
#include "world/WorldHooks.h"

namespace {

// A hook table's member holds something other than what the table starts with: a filled
// member where it starts empty, a function of another type where it starts with its silent
// lambda (each default member initialiser is a type of its own).
template <class Signature>
bool Replaced(const std::function<Signature>& now, const std::function<Signature>& initial) {
  // An empty `now` counts as not replaced, even where the default was filled. With an empty
  // default any target will do; otherwise the stored types are compared, because std::function
  // offers no comparison of the targets themselves. This works because a default lambda has the
  // same type in every instance of its table: an untouched member matches the one in Type{}, while
  // a lambda written elsewhere differs. A filled default must therefore be a lambda: two plain
  // functions of one signature share a pointer type and would look the same here.
  return now && (!initial || now.target_type() != initial.target_type());
}

// An AdvManager service that holds the plain function app/ installs there.
template <class Signature>
bool HoldsFunction(const std::function<Signature>& now) {
  // target gives a non-null pointer only when the stored object has exactly the type Signature*,
  // so an empty member and one holding a lambda both answer false. CastAdventureSpell passes
  // because it is assigned directly; the same function wrapped in a lambda would be listed as
  // still at its default. Whoever changes such an installation must change its test too.
  return now.template target<Signature*>() != nullptr;
}

}  // namespace

// A member of a hook table: `table` the instance, `Type` its struct.
#define TARNHOLT_HOOK(table, Type, member) \
  GameSeam { #table "." #member, [] { return Replaced(table.member, Type{}.member); } }
// An installed interface pointer, null until installed.
#define TARNHOLT_POINTER(pointer) \
  GameSeam { #pointer, [] { return pointer != nullptr; } }

// The list is built at the first call and can be built before anything is installed, since its
// entries hold tests and not results. The tests capture nothing, which lets them convert to the
// plain function pointer in GameSeam; they reach their objects as globals. The macros make the
// name from the code itself: worldHooks with broadcast gives "worldHooks.broadcast". In the
// InstallArmyExchange entry the cast turns the town manager into its ArmyExchange part, so that
// both sides of the comparison point to the same kind of object.
const std::vector<GameSeam>& GameSeams() {
  static const std::vector<GameSeam> seams = {
      // The engine: sound and video, the window procedure, the close question.
      GameSeam{"SetMediaHost", [] { return &Host() == &TheGameMediaHost(); }},
      TARNHOLT_HOOK(displayHooks, DisplayHooks, toggleFullScreen),
      TARNHOLT_HOOK(displayHooks, DisplayHooks, leaveFullScreen),
      TARNHOLT_HOOK(displayHooks, DisplayHooks, hasScreen),
      TARNHOLT_HOOK(displayHooks, DisplayHooks, paint),
      TARNHOLT_HOOK(displayHooks, DisplayHooks, shutdown),
      TARNHOLT_HOOK(closeRequestHooks, CloseRequestHooks, confirmClose),
      // The world's rules: victory, game over and the action log.
      TARNHOLT_HOOK(worldHooks, WorldHooks, victoryTest),
      TARNHOLT_HOOK(worldHooks, WorldHooks, checkGameOver),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordTownOwner),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordMineOwner),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordHeroPlaced),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordHeroRemoved),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordHeroStep),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordBoatMoved),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordBoatRemoved),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordHeroTeleport),
      TARNHOLT_HOOK(worldHooks, WorldHooks, recordObjectRemoved),
      // Network play.
      TARNHOLT_POINTER(turnNetwork),
      TARNHOLT_HOOK(worldHooks, WorldHooks, broadcast),
      TARNHOLT_POINTER(sessionLink),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, turnTimerEnabled),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, turnExpired),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, turnEndsWithin),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, shown),
      GameSeam{"chatLog.lineAdded", [] { return static_cast<bool>(chatLog.lineAdded); }},
      GameSeam{"SetSessionPlayersHook", [] { return platform::SessionPlayersHookSet(); }},
      GameSeam{"SetScriptConditionHook", [] { return platform::ScriptConditionHookSet(); }},
      GameSeam{"AddIdleTask(DEADLINE_NETWORK)", [] { return IdleTaskSet(DEADLINE_NETWORK); }},
      TARNHOLT_HOOK(transferHooks, TransferHooks, pump),
      TARNHOLT_POINTER(combatLink),
      // The front end.
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, runMainMenu),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, runLoadSelection),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, runNewGameSelection),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, showHighScores),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, showMessage),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, askOkCancel),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, showPopup),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, startGame),
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, runCampaign),
      TARNHOLT_HOOK(sessionHooks, SessionHooks, lastMapPath),
      // The adventure screen.
      TARNHOLT_HOOK(frontEndHooks, FrontEndHooks, gameScreen),
      TARNHOLT_HOOK(dropRecoveryHooks, DropRecoveryHooks, notice),
      TARNHOLT_HOOK(dropRecoveryHooks, DropRecoveryHooks, takeTurn),
      GameSeam{"AddIdleTask(DEADLINE_PALETTE_CYCLE)", [] { return IdleTaskSet(DEADLINE_PALETTE_CYCLE); }},
      TARNHOLT_HOOK(sessionHooks, SessionHooks, sessionBegun),
      TARNHOLT_HOOK(transferHooks, TransferHooks, quietSounds),
      TARNHOLT_HOOK(transferHooks, TransferHooks, resumeMusic),
      // The dialogs of screens/.
      GameSeam{"adventureTurnScreen.chooseLevelUp", LevelUpChoiceInstalled},
      TARNHOLT_HOOK(creatureWindowCalls, CreatureWindowCalls, showCreatureType),
      TARNHOLT_HOOK(creatureWindowCalls, CreatureWindowCalls, showStackPopup),
      TARNHOLT_HOOK(heroScreenCalls, HeroScreenCalls, playVanishEffect),
      TARNHOLT_HOOK(worldHooks, WorldHooks, scenarioReset),
      // The adventure actions.
      TARNHOLT_POINTER(mapActions),
      GameSeam{"advManager->routeProvider", [] { return advManager && advManager->routeProvider; }},
      GameSeam{"advManager->castAdventureSpell",
               [] { return advManager && HoldsFunction(advManager->castAdventureSpell); }},
      TARNHOLT_HOOK(worldHooks, WorldHooks, mapResized),
      // The town screen.
      GameSeam{"advManager->screenOpener", [] { return advManager && advManager->screenOpener; }},
      GameSeam{"InstallArmyExchange",
               [] { return townManager && &GetArmyExchange() == static_cast<ArmyExchange*>(townManager); }},
      TARNHOLT_POINTER(mapTownDialogs),
      // Battles.
      TARNHOLT_POINTER(battleScreen),
      // The computer players.
      TARNHOLT_POINTER(computerPlayer),
      GameSeam{"advManager->playComputerTurn", [] { return advManager && HoldsFunction(advManager->playComputerTurn); }},
      TARNHOLT_POINTER(combatSideController),
      TARNHOLT_POINTER(hiddenBattleFinisher),
      // The message box and the standard dialogs.
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, artifactName),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, artifactDescription),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, spellName),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, spellDescription),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, secondarySkillName),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, secondarySkillDescription),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, creatureName),
      TARNHOLT_HOOK(messageBoxItemTexts, MessageBoxItemTexts, buildingName),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, gameOver),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, localPlayerColour),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, animateAdventureScreen),
      TARNHOLT_HOOK(messageBoxHooks, MessageBoxHooks, captionShown),
      TARNHOLT_HOOK(standardDialogHooks, StandardDialogHooks, forceClose),
      // The world's messages and the adventure screen's refreshes.
      TARNHOLT_HOOK(worldHooks, WorldHooks, showMessage),
      TARNHOLT_HOOK(worldHooks, WorldHooks, heroLeftPlayer),
      TARNHOLT_HOOK(worldHooks, WorldHooks, townListChanged),
      TARNHOLT_HOOK(worldHooks, WorldHooks, townPictureChanged),
      TARNHOLT_HOOK(transferHooks, TransferHooks, chatShown),
  };
  // The reference stays valid until the program's static objects are destroyed, so callers may
  // keep it and run the tests again later.
  return seams;
}

#undef TARNHOLT_HOOK
#undef TARNHOLT_POINTER

// This is where an installation skipped for want of a manager shows up, because the installers
// pass over a null advManager or townManager silently. With both null and all else in place, five
// names come back: the route provider, the spell casting, the screen opener and the computer turn
// of advManager, and InstallArmyExchange.
std::vector<std::string> SeamsLeftAtDefault() {
  std::vector<std::string> left;
  // The tests run afresh on each call, and the names come out in the order of the list, copied
  // into strings that the caller owns.
  for (const GameSeam& seam : GameSeams())
    if (!seam.installed()) left.emplace_back(seam.name);
  return left;
}
