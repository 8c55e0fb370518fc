#include "app/Seams.h"

#include <algorithm>
#include <memory>
#include <string>

#include "adventure/actions/HeroWalk.h"
#include "adventure/actions/AdventureSpells.h"
#include "adventure/actions/MapTownDialogs.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TerrainPaletteCycle.h"
#include "ai/AdventureAI.h"
#include "ai/BattleSim.h"
#include "ai/CombatAI.h"
#include "app/RunMain.h"
#include "combat/CombatActionMsg.h"
#include "combat/CombatBattleScreen.h"
#include "combat/CombatLink.h"
#include "combat/CombatManager.h"
#include "engine/loop/Executive.h"
#include "engine/loop/GameMediaHost.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/SessionLink.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextFrameWindow.h"
#include "frontend/BusyCursor.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/THighScoreWindow.h"
#include "frontend/TMainMenu.h"
#include "frontend/TSingleSelectionWindow.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/GameTransfer.h"
#include "net/MapMessages.h"
#include "net/NetWaitDialogs.h"
#include "net/PlayerDrop.h"
#include "net/SessionHooks.h"
#include "net/SessionTurnNetwork.h"
#include "net/TurnTimer.h"
#include "platform/ScriptDriver.h"
#include "screens/ArmyExchange.h"
#include "screens/TLevelUpDialog.h"
#include "town/TownDialogCommon.h"
#include "town/TownManager.h"
#include "world/ActionLog.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/TurnNetwork.h"
#include "world/WorldHooks.h"

// The open game screen at the head of the manager chain: its kind, or 0 when none is open.
int32_t TopGameScreenKind() {
  int32_t kind = 0;
  for (Manager* m = executive ? executive->head : nullptr; m; m = m->next)
    if (m->IsGameScreen() && m->state != MANAGER_CLOSED) kind = m->kind;
  return kind;
}

bool ScriptConditionReached(const std::string& condition) {
  if (condition == "turn")
    return TopGameScreenKind() == MANAGER_ADVENTURE && TNetWaitDialog::OpenCount() == 0 && game && currentPlayer &&
           currentPlayer->IsLocalHuman() && (!networkGameFlag || localTurnFlag);
  if (condition == "screen menu") return mainMenu != nullptr;
  if (condition == "screen selection") return selectionWindow != nullptr;
  if (condition == "screen wait") return TNetWaitDialog::OpenCount() > 0;
  if (condition == "screen adventure") return TopGameScreenKind() == MANAGER_ADVENTURE;
  if (condition == "screen town") return TopGameScreenKind() == MANAGER_TOWN;
  if (condition == "screen battle") return TopGameScreenKind() == MANAGER_COMBAT;
  // What `await turn LIMIT_MS answering` answers: a battle whose acting stack is this
  // machine's player's and waits for an order, with no window over the battle; a window or box
  // over a game screen that waits while another player has the turn.
  const bool windowOpen = heroWindowManager && heroWindowManager->modalDepth > 0;
  if (condition == "answer battle") {
    const CombatManager* m = combatManager;
    return TopGameScreenKind() == MANAGER_COMBAT && !windowOpen && m && !m->battleOver && !m->autoCombat &&
           !m->IsHidden() && m->IsActingSideLocal() && m->sideIsLocalHuman[static_cast<size_t>(m->actingSide & 1)];
  }
  // A stack of the player's waits for his order: no action chosen or running.
  if (condition == "order")
    return ScriptConditionReached("answer battle") && combatManager->currentAction.kind == ACTION_NONE &&
           !combatManager->idleGuard;
  // A box or window that waits for the player, not one that waits for the network.
  if (condition == "box") return windowOpen && TopGameScreenKind() != 0 && TNetWaitDialog::OpenCount() == 0;
  // A hero of the player's that won such a battle may rise a level: the first offered skill is
  // chosen, so that the box's OK can then answer.
  if (condition == "answer choice")
    return currentLevelUpDialog && currentLevelUpDialog->Chosen() == 0 && currentLevelUpDialog->FirstOffer() >= 0 &&
           game && currentPlayer && !currentPlayer->IsLocalHuman();
  if (condition == "answer box")
    return windowOpen && TopGameScreenKind() != 0 && game && currentPlayer && !currentPlayer->IsLocalHuman();
  return false;
}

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
  InstallMessageBoxSeams();
  InstallWorldMessageSeams();
}

// ---- The engine's own layers: what the run loop and the toolkit need of the game ----

// Sound and video wait through the game's run loop and draw on its screen; the window procedure
// reaches the graphics layer; closing the window during a game asks first.
void InstallEngineSeams() {
  SetMediaHost(&TheGameMediaHost());
  InstallDisplayHooks();
  closeRequestHooks.confirmClose = ConfirmCloseDuringGame;
}

// ---- The world's rules: the game's own answers to the world's events ----

void InstallWorldRuleSeams() {
  InstallGameRuleHooks();
  InstallActionLogHooks();
}

// ---- Network play ----

// The world's turn rules reach the session; the run loop and the message box ask it whether a
// network game runs, and the box asks the turn timer how long the turn lasts; the idle tick
// polls the session and the turn timer.
void InstallNetSeams() {
  turnNetwork = &sessionTurnNetwork;
  // The world rules' news reach the other machines as adventure map messages.
  worldHooks.broadcast = [](WorldMessage kind, const std::vector<int32_t>& fields) {
    BroadcastMapMessage(MapMessageOf(kind, fields));
  };
  sessionLink = &NetworkSessionLink();
  messageBoxHooks.turnTimerEnabled = [] { return turnTimer.IsEnabled(); };
  messageBoxHooks.turnExpired = [] { return turnTimer.IsExpired(); };
  messageBoxHooks.turnEndsWithin = [](int ms) { return turnTimer.ExpiresWithin(static_cast<uint32_t>(std::max(ms, 0))); };
  // With TARNHOLT_TRACE the text of every box also goes to standard error.
  messageBoxHooks.shown = [](const std::string& text) { TraceMenuLoop("message: ", text.c_str()); };
  // ... and so does every line of the chat log.
  chatLog.lineAdded = [](const std::string& line) { TraceMenuLoop("chat: ", line.c_str()); };
  platform::SetSessionPlayersHook([] {
    if (!networkGameFlag || !networkSession) return -1;
    // A connection open in the multiplayer menu, not yet in a game: the others' games answer
    // in real time, so the script's waits pass real time too.
    if (!networkSession->InSession()) return 0;
    PtrArray<PlayerRecord> players;
    networkSession->EnumPlayers(players);
    return static_cast<int>(players.Count());
  });
  platform::SetScriptConditionHook([](const std::string& condition) { return ScriptConditionReached(condition); });
  platform::SetScriptPickHook([](const std::string& name) { return selectionWindow && selectionWindow->PickByName(name); });
  // Outside a network game, with no turn timer, the poll has nothing to do: the pump need not
  // wake for it.
  AddIdleTask(
      DEADLINE_NETWORK, NETWORK_POLL_MS,
      [] {
        PumpNetwork();
        turnTimer.Tick();
      },
      [] { return networkGameFlag || networkSession || turnTimer.IsEnabled(); });
  // A saved game in transit keeps the window and the session alive.
  transferHooks.pump = [] {
    PumpMessages();
    IdleTick();
  };
}

// ---- The front end: menus and the selection windows ----

namespace {

// The message box (traced through messageBoxHooks.shown).
int Box(const char* text, int style) {
  ShowMessageBox(text, style, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
  return heroWindowManager ? heroWindowManager->resultId : -1;
}

}  // namespace

// The main menu window is built, run and destroyed for each visit.
void InstallFrontEndSeams() {
  frontEndHooks.runMainMenu = [] {
    TraceMenuLoop("main menu");
    TMainMenu menu;
    return menu.Run();
  };
  frontEndHooks.runLoadSelection = RunLoadGameSelection;
  frontEndHooks.runNewGameSelection = RunNewGameSelection;
  frontEndHooks.showHighScores = ShowHighScores;
  frontEndHooks.showMessage = [](const char* text) { Box(text, MESSAGE_BOX_STYLE_OK); };
  frontEndHooks.askOkCancel = [](const char* text) {
    return Box(text, MESSAGE_BOX_STYLE_YES_NO) == MESSAGE_BOX_YES;
  };
  frontEndHooks.showPopup = [](const char* text) { Box(text, MESSAGE_BOX_STYLE_POPUP); };
  frontEndHooks.startGame = StartGameFromSetup;
  frontEndHooks.runCampaign = RunCampaignSelection;
  // A lobby launch takes the map started last as its set-up's map.
  sessionHooks.lastMapPath = [] { return lastMapPath; };
}

// ---- The adventure screen ----

namespace {

// The notice in the middle of the screen while this machine reloads the game after a drop.
std::unique_ptr<TTextFrameWindow> recoveryNotice;

void ShowRecoveryNotice(bool shown) {
  if (!shown) {
    StopBusyCursor();
    if (recoveryNotice && heroWindowManager && recoveryNotice->shown) heroWindowManager->RemoveWindow(recoveryNotice.get());
    recoveryNotice.reset();
    return;
  }
  if (heroWindowManager && heroWindowManager->screen) {
    recoveryNotice = std::make_unique<TTextFrameWindow>(WINDOW_SAVE_BACKGROUND);
    recoveryNotice->LayoutText(GeneralText(TEXT_RECOVERING), "bigfont.fnt");
    heroWindowManager->AddWindow(recoveryNotice.get(), -1, true);
  }
  StartBusyCursor();
}

}  // namespace

// The adventure screen plays a started game; its water, lava and rivers cycle their colours; a
// network session clears its start-up flag; after a drop it takes up the recovered turn.
void InstallAdventureScreenSeams() {
  frontEndHooks.gameScreen = []() -> Manager* { return advManager; };
  dropRecoveryHooks.notice = ShowRecoveryNotice;
  dropRecoveryHooks.takeTurn = [] {
    if (advManager) advManager->TakeTurnFromNetwork();
  };
  AddIdleTask(DEADLINE_PALETTE_CYCLE, TerrainPaletteCyclePeriod, CycleTerrainPalettes);
  sessionHooks.sessionBegun = [] { advStartUpFlag = false; };
  // A game in transit keeps few ambient samples in memory and plays no terrain music; the music
  // of the adventure screen comes back after a reception.
  transferHooks.quietSounds = [] {
    if (!advManager) return -1;
    advManager->TrimAmbientSounds(4);
    if (soundManager) soundManager->FadeOutMusic();
    return advManager->state == MANAGER_CLOSED ? -1 : advManager->terrainMusicIndex;
  };
  transferHooks.resumeMusic = [](int terrain) {
    if (advManager && terrain >= 0 && advManager->state != MANAGER_CLOSED) advManager->PlayTerrainMusic(terrain);
  };
}

// ---- The dialogs of screens/ (ScreensSeams.cpp) ----

// ---- The adventure actions: routes, walks and visits ----

namespace {

// The map actions, with the replay of the action log traced (how many entries, how many of
// them the other players'), so that a scripted run can tell that it ran.
class TracedMapActions : public HeroWalkActions {
 public:
  void ReplayActionLog() override {
    if (game) {
      const auto& entries = game->actionLog.Entries();
      const auto others = std::count_if(entries.begin(), entries.end(),
                                        [](const auto& e) { return e->player != currentPlayerIndex; });
      const std::string what = std::to_string(entries.size()) + " logged actions, " + std::to_string(others) +
                               " of other players";
      TraceMenuLoop("replay of ", what.c_str());
    }
    HeroWalkActions::ReplayActionLog();
  }
};

TracedMapActions tracedMapActions;

}  // namespace

void InstallAdventureActionsSeams() {
  // The screen's walk steps the hero through the map actions; its routes come from the
  // route search, whose node buffers are sized by the map.
  mapActions = &tracedMapActions;
  if (advManager) advManager->routeProvider = pathFinder;
  // The spell book's choice is cast by the adventure spells.
  if (advManager) advManager->castAdventureSpell = CastAdventureSpell;
  worldHooks.mapResized = [] {
    if (pathFinder) pathFinder->FreeNodeBuffers();
  };
}

// ---- The town screen ----

// The adventure screen opens the town screen in its place; the map's garrison and exchange
// dialogs move stacks by the town screen's exchange rules; the map's shipyards, taverns and
// thieves' guilds open the town's dialogs.
void InstallTownSeams() {
  if (advManager) advManager->screenOpener = &TheGameScreenOpener();
  if (townManager) InstallArmyExchange(townManager);
  mapTownDialogs = &TheMapTownDialogs();
}

// ---- Battles ----

// Battles begun on the map with a human side are fought on the battle screen; a battle of two
// humans on two machines exchanges its actions through the network session.
void InstallCombatSeams() {
  battleScreen = &combatBattleScreen;
  combatLink = &sessionCombatLink;
}

// ---- The computer players ----

// The computer players answer the game rules, fight the stacks and heroes of the sides they
// control in battle, and their battle simulation finishes a hidden battle that runs past round 30.
// The adventure screen hands them a computer player's turn, which it ends when they return.
void InstallComputerPlayerSeams() {
  computerPlayer = adventureAI;
  if (advManager) advManager->playComputerTurn = AdventureAI::PlayTurn;
  combatSideController = &combatAIController;
  hiddenBattleFinisher = &simulatedBattleFinisher;
}
