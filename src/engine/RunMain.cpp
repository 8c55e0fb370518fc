#include "engine/RunMain.h"

#include <cstdlib>

#include "engine/Executive.h"
#include "engine/HeroWindowManager.h"
#include "engine/MainWindow.h"
#include "engine/Settings.h"
#include "engine/SoundManager.h"
#include "engine/Startup.h"
#include "engine/StartupTexts.h"
#include "engine/TTestDialog.h"
#include "engine/VideoPlayer.h"

namespace {

// Video table rows played at start-up.
constexpr int SPEED_TEST_CLIP = 14;
constexpr int PUBLISHER_LOGO_CLIP = 15;
constexpr int STUDIO_LOGO_CLIP = 16;

void ClearWholeScreen() {
  if (!heroWindowManager || !heroWindowManager->screen) return;
  heroWindowManager->screen->FillRect(0, 0, 800, 600, 0);
  heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

}  // namespace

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
  if (VideoPlayer::Play(PUBLISHER_LOGO_CLIP, 0, 0, 800, 600)) VideoPlayer::Play(STUDIO_LOGO_CLIP, 0, 0, 800, 600);
}

void RunMain() {
  executive->Start();
  SetMainMenuBar(MENU_BAR_MAIN);
  if (soundManager && soundManager->Open(-1) != 0) ShutdownAndExit(GeneralText(132));
  // The shared palettes and fonts, the player records and the chat sounds come here with
  // their subsystems.
  // A developer's test dialog comes first, so scripted runs reach it without the clips.
  if (!requestedTestDialog.empty()) RunTestDialog(requestedTestDialog);
  const bool lobbyLaunched = false;  // no lobby launches this program yet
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
  // The menu loop that starts and ends games comes here with the front end. Until then the
  // executive's loop runs until the player closes the window or a script ends.
  executive->MainLoop();
  ShutdownAndExit(nullptr);
  std::abort();  // not reached: the exit path ends the process
}
