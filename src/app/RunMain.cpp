#include "app/RunMain.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "adventure/screen/AdvManager.h"
#include "app/Credits.h"
#include "app/Startup.h"
#include "app/TestBattle.h"
#include "engine/core/Checksum.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Palette.h"
#include "engine/gfx/Palette24.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/Executive.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTestDialog.h"
#include "frontend/BusyCursor.h"
#include "frontend/TMainMenu.h"
#include "frontend/TMultiplayerDialog.h"
#include "frontend/TSingleSelectionWindow.h"
#include "frontend/campaign/CampaignFile.h"
#include "frontend/campaign/TCampaignWindow.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/NetWaitDialogs.h"
#include "net/TurnTimer.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/ScenarioSetup.h"

const char* const DEMO_MAP_MISSING_TEXT =
    "The demo map could not be opened.  Please reinstall the demo and try again.";
const char* const DEMO_MAP_MODIFIED_TEXT =
    "The demo map has been modified and cannot be played.  Please reinstall the demo and try again.";

namespace {

// Video table rows played at start-up and at the end.
constexpr int SPEED_TEST_CLIP = 14;
constexpr int PUBLISHER_LOGO_CLIP = 15;
constexpr int STUDIO_LOGO_CLIP = 16;
constexpr int CLOSING_CLIP = 50;

constexpr int NEW_DAY_SOUND_TIMEOUT_MS = 30000;
constexpr int NEW_DAY_SOUND_GROUP = 3;
constexpr int RANDOM_STARTING_BONUS = 3;
constexpr uint8_t NO_CHOSEN_HERO = 255;
constexpr uint8_t DEMO_SETUP_SETTING = 10;
constexpr int FADE_OUT = 1;
constexpr int TEXT_LOBBY_FAILED = 456;  // the lobby's session could not be reached

Bitmap16* menuBackdrop = nullptr;  // "credits.pcx" while the menu loop shows the menu

void ClearWholeScreen() {
  if (!heroWindowManager || !heroWindowManager->screen) return;
  heroWindowManager->screen->FillRect(0, 0, 800, 600, 0);
  heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

Bitmap16* Screen() { return heroWindowManager ? heroWindowManager->screen.get() : nullptr; }

void DrawMenuBackdrop(int x) {
  if (!menuBackdrop) menuBackdrop = ResourceManager::GetBitmap16("credits.pcx");
  if (menuBackdrop && Screen()) menuBackdrop->BlitToBitmap(0, 0, 800, 600, *Screen(), x, 0, 0);
}

void ReleaseMenuBackdrop() {
  if (menuBackdrop) ResourceManager::Release(menuBackdrop);
  menuBackdrop = nullptr;
}

void LoadSharedPalettesAndFonts() {
  gamePalette = ResourceManager::GetPalette("game.pal");
  playersPalette = ResourceManager::GetPalette("Players.pal");
  playersPalette24 = ResourceManager::LoadPalette24("Players.pal").release();
  tinyFont = ResourceManager::GetFont("tiny.fnt");
  smallFont = ResourceManager::GetFont("smalfont.fnt");
  mediumFont = ResourceManager::GetFont("medfont.fnt");
  bigFont = ResourceManager::GetFont("bigfont.fnt");
  scriptFont = ResourceManager::GetFont("Calli10R.fnt");
}

// ---- Start-up timing (reported with TARNHOLT_TRACE) ----

using SteadyClock = std::chrono::steady_clock;
SteadyClock::time_point launchTime = SteadyClock::now();
SteadyClock::duration clipTime{};  // the speed test and the logos, left out of the start-up time
bool startupReported = false;

double Milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The time from launch to the first main menu without the clips, and the time of reading the
// archives' bytes now (after the first reads, so both come from the same cache state).
void ReportStartupTime() {
  if (startupReported || !std::getenv("TARNHOLT_TRACE")) return;
  startupReported = true;
  const double startup = Milliseconds(SteadyClock::now() - launchTime - clipTime);
  SteadyClock::time_point readStart = SteadyClock::now();
  size_t bytes = 0;
  for (const char* archive : {"DATA/y7bitmap.lod", "DATA/y7sprite.lod", "DATA/Video.vid", "DATA/tarnholt.snd"}) {
    std::vector<uint8_t> data;
    if (platform::ReadWholeFile(platform::ResolveGamePath(archive), data)) bytes += data.size();
  }
  std::fprintf(stderr, "tarnholt: main menu %.1f ms after launch without the clips; reading the archives' %zu bytes: %.1f ms\n",
               startup, bytes, Milliseconds(SteadyClock::now() - readStart));
}

// ---- The menu loop's parts ----

// A one-player game of the demo map, after its whole-file test; false when it failed.
bool StartDemoGame() {
  switch (CheckDemoMap(DEMO_MAP_CRC32)) {
    case DemoMapState::Missing:
      frontEndHooks.showMessage(DEMO_MAP_MISSING_TEXT);
      return false;
    case DemoMapState::Modified:
      frontEndHooks.showMessage(DEMO_MAP_MODIFIED_TEXT);
      return false;
    case DemoMapState::Playable:
      break;
  }
  campaignGameFlag = false;
  humanPlayerCount = 1;
  gameType = 0;
  ShowLoadingBar();
  game->setup.mapFileName.fill(0);
  std::snprintf(game->setup.mapFileName.data(), game->setup.mapFileName.size(), "%s", DEMO_MAP_NAME);
  game->ResetForScenario();
  AdvanceLoadingBar(true);
  Player& first = game->players[0];
  std::snprintf(first.name, sizeof(first.name), "%s", settings.networkDefaultName);
  first.isHuman = 1;
  first.isLocal = 1;
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    game->setup.startingBonus[i] = RANDOM_STARTING_BONUS;
    game->setup.chosenHero[i] = NO_CHOSEN_HERO;
  }
  localPlayerIndex = 0;
  game->setup.frontEndSetting = DEMO_SETUP_SETTING;
  if (!frontEndHooks.startGame(false)) {
    HideLoadingBar();
    return false;
  }
  AdvanceLoadingBar(true);
  AdvanceLoadingBar(true);
  return true;
}

// The same scenario again with the same players; false when its map cannot be read again.
bool RestartScenario() {
  ShowLoadingBar();
  const auto players = game->players;
  const auto townTypes = game->setup.townType;
  game->ResetForScenario();
  game->setup.townType = townTypes;
  if (campaignGameFlag) {
    // A campaign scenario's map comes out of its campaign file again, with its settings.
    std::string error;
    if (!LoadCampaignFile(*game, true, true, nullptr, error)) {
      HideLoadingBar();
      frontEndHooks.showMessage(GeneralText(TEXT_CAMPAIGN_CANNOT_START));
      return false;
    }
    campaign::ApplyScenarioSettings(*game);
  }
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    std::memcpy(game->players[i].name, players[i].name, sizeof(players[i].name));
    game->players[i].isHuman = players[i].isHuman;
    game->players[i].isLocal = players[i].isLocal;
  }
  AdvanceLoadingBar(true);
  if (!frontEndHooks.startGame(true)) {
    HideLoadingBar();
    return false;
  }
  AdvanceLoadingBar(true);
  AdvanceLoadingBar(true);
  return true;
}

// A network game begins when every machine is ready; each then tells the others its "Quick
// Combat" setting, which decides whether a battle between two of them is shown.
void StartNetworkGame() {
  WaitForAllPlayersReady();
  const int local = game->GetLocalPlayerIndex();
  if (local >= 0 && local < MAX_PLAYERS) game->players[static_cast<size_t>(local)].quickCombat = settings.quickCombat;
  NetMsg msg = EncodeNetMsg(QuickCombatSettingMsg{settings.quickCombat});
  SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
}

// Plays one started game on the executive's loop until the game screen ends it.
void PlayGame(int32_t choice) {
  Manager* screen = frontEndHooks.gameScreen();
  UpdateLocalTurnFlag();
  if (soundManager) soundManager->StopAllSamples(true);
  if (executive->AddManager(screen, -1) != ADD_MANAGER_OK) ShutdownAndExit(GeneralText(1));
  HideLoadingBar();
  if (networkGameFlag) StartNetworkGame();
  if (choice == CHOICE_NEW_GAME || choice == CHOICE_RESTART || choice == CHOICE_CAMPAIGN || lobbyGamePending) {
    lobbyGamePending = false;
    PlaySoundAndForget("newday.wav", NEW_DAY_SOUND_TIMEOUT_MS, NEW_DAY_SOUND_GROUP);
    game->RunTimedEvents();
    game->RunTownEvents();
  }
  turnTimer.Start();
  TraceMenuLoop("game started on ", currentMapName.c_str());
  executive->MainLoop();
  TraceMenuLoop("game ended");
  if (gameOver && localPlayerWon && campaignGameFlag && !networkGameFlag) {
    // A won campaign scenario is completed, and the save that follows carries its heroes and
    // artifact into the next scenario.
    campaign::MarkCurrentCompleted(*game);
    RunSaveGameSelection();
  }
  if (soundManager) {
    soundManager->AllowSounds();
    soundManager->StopAllSamples(true);
  }
  executive->RemoveManager(screen);
  if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, false);
  if (pendingGameEndRequest != CHOICE_RESTART) LeaveNetworkSession();
}

}  // namespace

// The first player, then the new game from the map named in the set-up.
bool StartGameFromSetup(bool withChosenHeroes) {
  std::array<int32_t, MAX_PLAYERS> heroes;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    heroes[i] = game->setup.chosenHero[i] == NO_CHOSEN_HERO ? -1 : game->setup.chosenHero[i];
  SetInitialCurrentPlayer(*game);
  return game->StartNewGame(game->setup.mapFileName.data(), withChosenHeroes ? &heroes : nullptr);
}

void TraceMenuLoop(const char* what, const char* detail) {
  if (std::getenv("TARNHOLT_TRACE")) std::fprintf(stderr, "tarnholt: %s%s\n", what, detail);
}

void ReleaseSharedFonts() {
  for (Font** font : {&scriptFont, &bigFont, &smallFont}) {
    if (*font) ResourceManager::Release(*font);
    *font = nullptr;
  }
  delete playersPalette24;
  playersPalette24 = nullptr;
}

bool ResetNewGameState() {
  currentMapName = GeneralText(101);
  return true;
}

int32_t TakeMenuChoice(const std::function<int32_t()>& runMainMenu) {
  const int32_t pending = pendingGameEndRequest;
  pendingGameEndRequest = CHOICE_NONE;
  if (pending != CHOICE_NONE && pending != CHOICE_MAIN_MENU) return pending;
  return runMainMenu();
}

DemoMapState CheckDemoMap(uint32_t expectedCrc) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(platform::ResolveGamePath(std::string("MAPS/") + DEMO_MAP_NAME), bytes))
    return DemoMapState::Missing;
  return Crc32OfBuffer(bytes.data(), bytes.size()) == expectedCrc ? DemoMapState::Playable : DemoMapState::Modified;
}

SpeedTestOutcome ChooseSpeedTestOutcome(const VideoSummary& summary) {
  SpeedTestOutcome outcome;
  // A clip that never played to its end measured nothing: keep the plain clips.
  if (!summary.valid || summary.totalTimeMs == 0) return outcome;
  const uint64_t total = summary.totalTimeMs;
  outcome.decompPercent = static_cast<int32_t>(uint64_t{summary.decompressTimeMs} * 100 / total);
  outcome.blitPercent = static_cast<int32_t>(uint64_t{summary.blitTimeMs} * 100 / total);
  outcome.readPercent = static_cast<int32_t>(uint64_t{summary.readTimeMs} * 100 / total);
  const int64_t rate = static_cast<int64_t>(summary.frameRate);
  if (rate <= 0) return outcome;
  const int64_t allowedMs = (summary.frameCount / rate) * 1000 + 500;
  outcome.binkVideo = static_cast<int64_t>(total) <= allowedMs && outcome.decompPercent < 40 &&
                      outcome.blitPercent < 25 && outcome.readPercent < 10;
  return outcome;
}

void RunSpeedTest() {
  settings.binkVideo = 0;
  VideoPlayer::Play(SPEED_TEST_CLIP, 0, 0, 800, 600);
  SpeedTestOutcome outcome = ChooseSpeedTestOutcome(VideoPlayer::LastSummary());
  settings.testDecomp = outcome.decompPercent;
  settings.testBlit = outcome.blitPercent;
  settings.testRead = outcome.readPercent;
  settings.binkVideo = outcome.binkVideo ? 1 : 0;
}

void PlayLogos() {
  TraceMenuLoop("publisher logo");
  if (!VideoPlayer::Play(PUBLISHER_LOGO_CLIP, 0, 0, 800, 600)) return;
  TraceMenuLoop("studio logo");
  VideoPlayer::Play(STUDIO_LOGO_CLIP, 0, 0, 800, 600);
}

// After a lobby game's new-game set-up: the set-up's map is the running game's map. On a guest
// the set-up came with the game from the host; the map may hold computer players beside the
// humans: it is the game's map all the same.
void TakeLobbyMapName() {
  const auto& field = game->setup.mapFileName;
  const std::string name(field.data(), strnlen(field.data(), field.size()));
  if (!name.empty()) currentMapName = name;
}

// The pass of a lobby launch: connect the lobby's session; the host chooses from the main menu
// between a new and a loaded game, a guest goes straight to the new-game selection. False when
// the program is to end (no session, or a choice other than a game).
bool SetUpLobbyGame() {
  lobbyGamePending = true;
  VideoPlayer::Pause();
  bool connected;
  {
    BusyCursorGuard busy;
    connected = ConnectLobbySession();
  }
  if (!connected) {
    LeaveNetworkSession();
    exitStatus = 1;  // the game asked for could not start
    frontEndHooks.showMessage(GeneralText(TEXT_LOBBY_FAILED));
    return false;
  }
  TraceMenuLoop(networkSession && networkSession->IsHost() ? "hosting the network game on port "
                                                           : "joined the network game on port ",
                std::to_string(networkSession ? networkSession->Port() : 0).c_str());
  int32_t result = SELECTION_CANCELLED;
  bool newGame = false;
  if (networkSession && networkSession->IsHost()) {
    VideoPlayer::Resume();
    const int32_t menu = frontEndHooks.runMainMenu();
    VideoPlayer::Pause();
    if (menu == CHOICE_LOAD_GAME) {
      result = frontEndHooks.runLoadSelection();
    } else if (menu == CHOICE_NEW_GAME) {
      newGame = true;
      result = frontEndHooks.runNewGameSelection();
    } else {
      return false;
    }
  } else {
    newGame = true;
    result = frontEndHooks.runNewGameSelection();
  }
  if (newGame && result == SELECTION_OK) TakeLobbyMapName();
  if (result == SELECTION_CANCELLED) return false;
  VideoPlayer::Resume();
  return true;
}

void RunMain() {
  // Preparation.
  executive->Start();
  SetMainMenuBar(MENU_BAR_MAIN);
  LoadSharedPalettesAndFonts();
  if (soundManager && soundManager->Open(-1) != 0) ShutdownAndExit(GeneralText(132));
  memoryBudget = 8000;
  for (Player& player : game->players) player.Reset();
  lobbyLaunched = RegisterWithLobby();
  // A developer's test dialog comes first, so scripted runs reach it without the clips.
  if (!requestedTestDialog.empty()) RunTestDialog(requestedTestDialog);
  if (!requestedTestBattle.empty()) RunTestBattle(requestedTestBattle);
  const SteadyClock::time_point clipsStart = SteadyClock::now();
  if (settings.firstTime) {
    RunSpeedTest();
    if (lobbyLaunched) settings.Save();
  }
  ClearWholeScreen();
  if (!lobbyLaunched) {
    PlayLogos();
    if (settings.firstTime) {
      settings.firstTime = 0;
      settings.Save();
    }
  }
  clipTime = SteadyClock::now() - clipsStart;

  // The menu loop: each pass is a menu choice, at most one game, and its end.
  bool quit = false;
  for (;;) {
    DrawMenuBackdrop(0);
    ReportStartupTime();
    // A lobby launch sets its one game up in the selection window instead of the menu.
    if (lobbyLaunched && !SetUpLobbyGame()) quit = true;
    const int32_t choice = lobbyLaunched ? int32_t{CHOICE_NONE} : TakeMenuChoice(frontEndHooks.runMainMenu);
    bool play = true;
    switch (choice) {
      case CHOICE_NEW_GAME:
        play = StartDemoGame();
        break;
      case CHOICE_LOAD_GAME:
        campaignGameFlag = false;
        humanPlayerCount = 1;
        gameType = 0;
        DrawMenuBackdrop(460);
        VideoPlayer::Pause();
        // With --multiplayer the load choice's game sub-menu goes on to the multiplayer menu,
        // whose hot-seat table or network room is the load window that follows.
        if ((multiplayerMenuRequested && !RunMultiplayerMenu()) ||
            frontEndHooks.runLoadSelection() == SELECTION_CANCELLED) {
          LeaveNetworkSession();
          gameType = 0;
          VideoPlayer::Resume();
          VideoPlayer::Rewind();
          play = false;
        } else {
          lobbyGamePending = false;
          TraceMenuLoop("loaded ", lastSaveName.c_str());
        }
        break;
      case CHOICE_HIGH_SCORES:
        VideoPlayer::Pause();
        frontEndHooks.showHighScores();
        VideoPlayer::Resume();
        VideoPlayer::Rewind();
        play = false;
        break;
      case CHOICE_CREDITS:
        VideoPlayer::DecodeFrame();
        DrawMenuBackdrop(460);
        ShowCredits();
        VideoPlayer::DecodeFrame();
        DrawMenuBackdrop(460);
        play = false;
        break;
      case CHOICE_QUIT:
        quit = true;
        break;
      case CHOICE_RESTART:
        play = RestartScenario();
        break;
      case CHOICE_CAMPAIGN:
        VideoPlayer::Pause();
        play = frontEndHooks.runCampaign(requestedCampaign) == SELECTION_OK;
        if (!play) {
          VideoPlayer::Resume();
          VideoPlayer::Rewind();
        }
        break;
      default:
        break;
    }
    if (!play) continue;

    // The game start, the game and its end.
    ReleaseMenuBackdrop();
    VideoPlayer::Close();
    if (!quit) {
      PlayGame(choice);
      if (lobbyLaunched) quit = true;
      if (gameOver) {
        LeaveNetworkSession();
        crossFadesAllowed = true;
      }
    }
    if (!quit && !networkGameFlag) continue;
    if (heroWindowManager) heroWindowManager->Fade(FADE_OUT, false);
    TraceMenuLoop("closing clip");
    VideoPlayer::Play(CLOSING_CLIP, 0, 0, 800, 600);
    ShutdownAndExit(nullptr);
    std::abort();  // not reached: the exit path ends the process
  }
}
