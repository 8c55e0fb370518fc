#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/AdventureScreenTexts.h"
#include "ai/AdventureAI.h"
#include "app/RunMain.h"
#include "app/Seams.h"
#include "app/TestBattle.h"
#include "combat/CombatManager.h"
#include "combat/SiegeWalls.h"
#include "engine/core/FormatString.h"
#include "engine/core/Settings.h"
#include "engine/loop/Executive.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/loop/MouseManager.h"
#include "engine/loop/Vuvidovi.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundArchive.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoArchive.h"
#include "engine/res/CaptionTexts.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTestDialog.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/HighScoreManager.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/PlayerDrop.h"
#include "platform/Paths.h"
#include "platform/ScriptDriver.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "screens/TKingdomOverviewWindow.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/WorldHooks.h"
#include "world/WorldLoaders.h"

namespace {

void Trace(const char* what, const char* name) {
  if (std::getenv("TARNHOLT_TRACE")) std::fprintf(stderr, "tarnholt: %s %s\n", what, name);
}

template <class T>
void Create(T*& global, const char* name) {
  global = new (std::nothrow) T();
  if (!global) FatalOutOfMemory();
  Trace("created", name);
}

template <class T>
void Delete(T*& global, const char* name) {
  if (!global) return;
  delete global;
  global = nullptr;
  Trace("deleted", name);
}

void OnOutOfMemory() {
  FatalOutOfMemory();
  // Reached only when the exit path was already running.
  throw std::bad_alloc();
}

// ---- Steps of the start-up that arrive with their own subsystems ----

// The start-up text and data tables, in their fixed order of twenty groups; the first that
// fails ends start-up.
bool LoadStartupTables() {
  using Loader = bool (*)();
  static constexpr Loader LOADERS[] = {
      LoadGeneralTexts,                                                                         // 1
      LoadCampaignButtonTexts,                                                                  // 2
      LoadSeerHutTexts,                                                                         // 3
      LoadMineEventTexts,                                                                       // 4
      LoadAdventureEventTexts, LoadArtifactEventTexts, LoadRandomSignTexts, LoadTavernRumours,  // 5
      LoadRegionTexts, LoadHighScoreDefaultTexts, LoadTerrainNames, LoadObjectNames, LoadResourceNames,
      LoadMineNames, LoadPlayerColorNames, LoadPrimarySkillNames, LoadSkillLevelNames,          // 6
      LoadCreatureBanks,                                                                        // 7
      LoadCreatureGeneratorTexts,                                                               // 8
      LoadCreatureTraits, LoadArtifactTraits, LoadSpellTraits, LoadHeroTraits, LoadHeroClassTraits,
      LoadBallistaAndMovementTables, LoadSecondarySkillTraits,                                  // 9
      LoadBuildingCosts,                                                                        // 10
      LoadVictoryTexts, LoadLossTexts, LoadTurnDurationTexts,                                   // 11
      LoadExtraInfoTexts,                                                                       // 12
      LoadSiegeWallTable,                                                                       // 13
      LoadHelpTexts,                                                                            // 14
      LoadCreatureAnimTraits,                                                                   // 15
      LoadNeutralBuildingTexts, LoadSpecialBuildingTexts, LoadDwellingTexts, LoadTownNames,     // 16
      LoadHeroSpecialties,                                                                      // 17
      LoadHeroBiographies, LoadCastleInfoTexts, LoadTavernInfoTexts, LoadHallInfoTexts, LoadTownCommandTexts,
      LoadOverviewTexts, LoadHeroScreenTexts, LoadCampaignDialogTexts, LoadCreditsTexts,        // 18
      LoadCaptionTexts,                                                                         // 19
      LoadArrayTexts,                                                                           // 20
  };
  for (Loader load : LOADERS)
    if (!load()) return false;
  return true;
}
// The computer players' artifact valuation table.
void BuildComputerPlayerTables() {}
// The video and sound archives.
bool OpenVideoAndSoundArchives() { return VideoArchive::Open() && SoundArchive::Open(); }
// The buttons' click sample, the pending game-end request, the new-game defaults and the
// shared clock deadlines.
void ResetStartupState() {
  buttonClickSample = GetSample("button.wav");
  chatLog.LoadSounds();
  pendingGameEndRequest = -1;
  if (game) {
    game->setup.mapFileName.fill(0);
    std::snprintf(game->setup.mapFileName.data(), game->setup.mapFileName.size(), "%s", "test.y7m");
  }
  startingNewGame = false;
  ClearSharedDeadlines();
}
// Starts the graphics layer on the main window.
void StartGraphicsLayer() { InitGraphics(); }

// ---- Steps of the exit path that arrive with their own subsystems ----

// The computer players' tables, the shared fonts and the player colour palette, the chat
// log's sounds, the resource cache, the video and sound archives and the game's visibility
// map are released here, in that order around the executive's stop.
void ReleaseGameTables() { ReleaseSharedFonts(); }
// The program may leave from inside a window's own loop (the script's last line, the player
// closing the window), so that loop never returns to take its window down. A window owned by
// the caller's frame is simply left behind; but the kingdom overview's rows and headings and
// the recovery notice are held in the program's own state, whose destructors would run after
// the cache is emptied and give their pictures back to it then. They are taken down here.
void CloseWindowsLeftOpen() {
  ClearKingdomOverviewControls();
  dropRecoveryHooks.notice(false);
}
void ReleaseCachesAndArchives() {
  ResourceManager::ReleaseAll();
  Trace("emptied", "resource cache");
  VideoArchive::Free();
  SoundArchive::Close();
}

// The exit path's steps, in their order: sound stops before the fatal message shows; the
// executive stops the managers, and only then does the chat log give back its sounds; the
// windows left open are taken down, then the singletons are deleted, while the cache they
// draw from still holds their pictures (a screen left in the middle of a wait gives its
// pictures back as it goes), and the cache is
// emptied after them; the display and the window go last. Added once, however often the
// managers are created.
void AddExitSteps() {
  static bool added = false;
  if (added) return;
  added = true;
  AddExitStep([] {
    if (soundManager) soundManager->Close();
  });
  AddExitStep(ShowExitMessage);
  AddExitStep(ReleaseGameTables);
  AddExitStep(LeaveNetworkSession);
  AddExitStep([] {
    if (executive) executive->Stop();
  });
  AddExitStep([] { chatLog.ReleaseSounds(); });
  AddExitStep(platform::ReleaseSingleInstance);
  AddExitStep(CloseWindowsLeftOpen);
  AddExitStep(DeleteManagers);
  AddExitStep(ReleaseCachesAndArchives);
  AddExitStep(ShutdownDisplay);
  AddExitStep(platform::DestroyMainWindow);
}

constexpr const char* kUsage =
    "usage: tarnholt [--game-dir DIR] [--script FILE] [--test-dialog NAME] [--test-battle NAME]\n"
    "                [--port PORT] [--host NAME | --join ADDRESS[:PORT] NAME] [--high-scores]\n"
    "                [--campaign 0-6] [--multiplayer]";

// A player's name for a network game: 1 to 20 characters, none of them a control character.
bool highScoresRequested = false;  // --high-scores

bool IsPlayerName(const std::string& name) {
  if (name.empty() || name.size() > SESSION_PLAYER_NAME_LENGTH) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

int requestedCampaign = -1;
bool multiplayerMenuRequested = false;

void CreateManagers() {
  AddExitSteps();
  Create(executive, "executive");
  Create(inputManager, "inputManager");
  Create(mouseManager, "mouseManager");
  Create(heroWindowManager, "heroWindowManager");
  Create(soundManager, "soundManager");
  Create(highScoreManager, "highScoreManager");
  Create(game, "game");
  Create(advManager, "advManager");
  Create(combatManager, "combatManager");
  Create(townManager, "townManager");
  Create(pathFinder, "pathFinder");
  Create(adventureAI, "adventureAI");
}

void DeleteManagers() {
  Delete(adventureAI, "adventureAI");
  Delete(pathFinder, "pathFinder");
  Delete(townManager, "townManager");
  Delete(combatManager, "combatManager");
  Delete(advManager, "advManager");
  Delete(game, "game");
  Delete(highScoreManager, "highScoreManager");
  Delete(soundManager, "soundManager");
  Delete(heroWindowManager, "heroWindowManager");
  Delete(mouseManager, "mouseManager");
  Delete(inputManager, "inputManager");
  Delete(executive, "executive");
}

bool InitializeProgram() {
  if (programInitialized) return false;
  CreateManagers();
  InstallSeams();
  // Every desktop suits the game (the display converts when it presents), so the setting
  // "Main Game Full Screen" is never forced on here.
  settings.Load();
  sessionOptions.peerTimeoutMs = static_cast<uint32_t>(settings.networkTimeout);
  if (!OpenResourceArchives()) {
    // The texts are in the archives: the reason is told in the program's own words.
    static std::string message;
    message = "Unable to initialize resources - possible disk problem.\n\n" + ResourceManager::OpenError();
    ShutdownAndExit(message.c_str());
  }
  if (!LoadStartupTables()) ShutdownAndExit("Initialization failed!");
  // The high scores: the default rows, then the file's when there is one.
  highScoreManager->SetDefaults();
  highScoreManager->Open(-1);
  BuildComputerPlayerTables();
  ResetNewGameState();
  if (!OpenVideoAndSoundArchives()) ShutdownAndExit("Unable to initialize resources - possible disk problem.");
  ResetStartupState();
  // No menu bars here: the window has none (their commands stay reachable through keys).
  LoadCampaignTexts();
  programInitialized = true;
  return true;
}

int RunProgram(int argc, char** argv) {
  std::string gameDir;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--game-dir" || arg == "--script") && i + 1 < argc) {
      (arg == "--game-dir" ? gameDir : scriptPath) = argv[++i];
    } else if (arg == "--test-dialog" && i + 1 < argc && IsTestDialogName(argv[i + 1])) {
      requestedTestDialog = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      const std::string text = argv[++i];
      char* end = nullptr;
      const long port = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end || port < 0 || port > 65535) {
        std::fprintf(stderr, "tarnholt: --port needs a port from 0 (any free one) to 65535\n");
        return 2;
      }
      sessionOptions.port = static_cast<uint16_t>(port);
    } else if (arg == "--host" && i + 1 < argc && !commandLineLobby && IsPlayerName(argv[i + 1])) {
      commandLineLobby = LobbySettings{true, "", argv[++i], 0};
    } else if (arg == "--join" && i + 2 < argc && !commandLineLobby && IsPlayerName(argv[i + 2])) {
      commandLineLobby = LobbySettings{false, argv[i + 1], argv[i + 2], 0};
      i += 2;
    } else if (arg == "--test-battle" && i + 1 < argc && IsTestBattleName(argv[i + 1])) {
      requestedTestBattle = argv[++i];
    } else if (arg == "--multiplayer") {
      multiplayerMenuRequested = true;
    } else if (arg == "--high-scores") {
      highScoresRequested = true;
    } else if (arg == "--campaign" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '0' &&
               argv[i + 1][0] <= '6') {
      requestedCampaign = argv[++i][0] - '0';
    } else {
      std::fprintf(stderr, "%s\n", kUsage);
      return 2;
    }
  }
  if (!gameDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(gameDir, ec)) {
      std::fprintf(stderr, "tarnholt: the game folder %s does not exist\n", gameDir.c_str());
      return 2;
    }
    platform::SetGameDirectory(gameDir);
  }
  if (!scriptPath.empty()) {
    std::string error;
    if (!platform::LoadScript(scriptPath, error)) {
      platform::ShowSystemMessageBox("Script error", error, platform::BoxIcon::Error);
      return 2;
    }
  }
  std::set_new_handler(OnOutOfMemory);

  if (!platform::AcquireSingleInstance()) {
    platform::ShowSystemMessageBox("Startup error", "Tarnholt is already running.", platform::BoxIcon::Error);
    return 0;
  }
  if (!InitializeProgram()) return 0;
  // The menu has no high-score button: the switch leaves the choice for the menu loop's
  // first pass, and the main menu follows.
  if (highScoresRequested) pendingGameEndRequest = CHOICE_HIGH_SCORES;
  if (requestedCampaign >= 0) pendingGameEndRequest = CHOICE_CAMPAIGN;

  platform::SetMessageHandler(MainWindowProc);
  const char* error = nullptr;
  if (!platform::CreateMainWindow(settings.mainGameX, settings.mainGameY, settings.mainGameFullScreen != 0, &error)) {
    std::fprintf(stderr, "tarnholt: cannot create the window: %s\n", error ? error : "");
    return 0;
  }
  // Until the pointer first moves over the window (never in a scripted run, not on a machine
  // whose player has not touched the mouse yet) it stands in the middle of the map view, where
  // nothing scrolls the map: at the screen's corner the map would scroll to its own corner.
  platform::SetMousePosition(AdvManager::VIEW_LEFT + AdvManager::VIEW_WIDTH / 2,
                             AdvManager::VIEW_TOP + AdvManager::VIEW_HEIGHT / 2);
  OnMainWindowCreated();
  StartGraphicsLayer();
  Trace("started", "main loop");
  RunMain();
  return 0;
}
