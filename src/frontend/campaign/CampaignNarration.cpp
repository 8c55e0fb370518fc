/*
 * Runs the narration as one polling loop around a small state machine. PlayCampaignNarration draws
 * the whole text into an off-screen picture once, then on each pass feeds clip frames, due time
 * steps and input to NarrationProgress. That class only decides: Step returns the sound action to
 * carry out, and Frame and CurrentBand say which rows of the picture are visible. The loop ends
 * when the progress reaches its last stage or when an input event breaks it off, and both ways
 * lead through the same clean-up.
 */
#include "frontend/campaign/CampaignNarration.h"

#include <memory>
#include <string>

#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/Sample.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "frontend/campaign/CampaignFile.h"
#include "platform/Clock.h"

namespace {

constexpr int BAND_SCROLL_STOP = 76;  // the text is through when it has scrolled to its height - 76
constexpr int NARRATION_COLOUR = 287;
constexpr int ALIGN_CENTRED = 1;

// The signed difference keeps the test right when the 32-bit millisecond clock wraps: with at =
// 0xFFFFFFFB and now = 5 the difference is 10, so the time is due. The two times must lie less
// than 2^31 ms apart.
bool Due(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

}  // namespace

// The slide starts one line height below the resting place. With subtitles an advance is pending
// from the start, so the first clip frame moves the text without waiting for a step.
NarrationProgress::NarrationProgress(bool subtitles, int textHeight, int lineHeight)
    : subtitles_(subtitles), textHeight_(textHeight), slide_(lineHeight), advancePending_(subtitles) {}

// A text 200 pixels high is through at scroll 124. One of 76 pixels or less counts as through from
// the start, even while it still slides in.
bool NarrationProgress::TextThrough() const { return scroll_ >= textHeight_ - BAND_SCROLL_STOP; }

// One pixel per call: the slide is used up first, and only then does the scroll begin, stopping
// once the text is through.
void NarrationProgress::Advance() {
  if (slide_ > 0) --slide_;
  else if (!TextThrough()) ++scroll_;
}

// Moves on by one stage per call at most, so the sample starts one step after the music and never
// in the same step.
NarrationProgress::Action NarrationProgress::Step(bool musicPlaying, bool samplePlaying) {
  Action action = Action::None;
  switch (stage_) {
    case Stage::WaitingForMusic:
      // The caller's track fades out first; the campaign music follows it.
      if (!musicPlaying) {
        stage_ = Stage::MusicStarted;
        action = Action::StartMusic;
      }
      break;
    case Stage::MusicStarted:
      stage_ = Stage::SampleStarted;
      action = Action::StartSample;
      break;
    case Stage::SampleStarted:
      // With subtitles the later of voice and text decides the end. Without them, a sample that
      // never started ends the narration on the step after StartSample.
      if (!samplePlaying && !(subtitles_ && !TextThrough())) {
        stage_ = Stage::Ended;
        return Action::End;
      }
      break;
    case Stage::Ended: return Action::End;
  }
  movedByStep_ = false;
  if (subtitles_) {
    // With no clip frame since the last step (no clip, or one that has ended) the text still
    // moves, so a long text gets through and the narration ends by itself.
    if (advancePending_) {
      Advance();
      movedByStep_ = true;
    }
    // Each step leaves one pixel of movement to be claimed, either by the next clip frame or,
    // failing that, by the next step. The text speed therefore follows the steps and not the
    // clip's frame rate.
    advancePending_ = true;
  }
  return action;
}

// During the slide the band is cut at the top and its lower edge stays put: with slide 10, 72 rows
// are drawn from y 520, ending at 592 just as the full 82 rows from 510 do.
NarrationProgress::Band NarrationProgress::CurrentBand() const {
  if (slide_ > 0) return Band{0, NARRATION_BAND_HEIGHT - slide_, NARRATION_BAND_Y + slide_};
  return Band{scroll_, NARRATION_BAND_HEIGHT, NARRATION_BAND_Y};
}

// Further frames within the same step get the same band again, because the first one has taken the
// pending advance.
bool NarrationProgress::Frame(Band& band) {
  if (!subtitles_) return false;
  if (advancePending_) {
    Advance();
    advancePending_ = false;
  }
  band = CurrentBand();
  return true;
}

bool NarrationProgress::EndsOn(const InputEvent& event) {
  return (event.type == EVENT_KEY_DOWN && event.subtype != SCAN_F4) || event.type == EVENT_LEFT_PRESS ||
         event.type == EVENT_RIGHT_PRESS;
}

void PlayCampaignNarration(int narration) {
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  if (!screen || narration < 0 || narration >= CAMPAIGN_NARRATION_COUNT) return;
  // Kept before the loop halves the setting. Doubling it afterwards would not do, as an odd value
  // loses its half: 7 becomes 3.
  const int savedMusicVolume = settings.musicVolume;
  const char* line = campaignDialogText[narration];
  const std::string text = line ? line : "";
  Font* font = ResourceManager::GetFont("bigfont.fnt");
  const int lineHeight = font ? font->LineHeight() : 0;
  const int textHeight = font ? font->CountLines(text.c_str(), NARRATION_BAND_WIDTH) * lineHeight : 0;
  const bool subtitles = settings.videoSubtitles != 0 && font;

  screen->FillRect(0, 0, screen->width, screen->height, 0);
  std::unique_ptr<Bitmap16> picture;
  if (subtitles) {
    // The extra line leaves blank rows below the text for the end of the scroll. A 200-pixel text
    // stops at scroll 124, where the band reads rows 124 to 205, six past the text.
    picture = std::make_unique<Bitmap16>(NARRATION_BAND_WIDTH, textHeight + lineHeight);
    picture->FillRect(0, 0, picture->width, picture->height, 0);
    font->DrawText(text.c_str(), *picture, 0, 0, picture->width, picture->height, NARRATION_COLOUR, ALIGN_CENTRED, -1);
  }
  if (font) ResourceManager::Release(font);
  NarrationProgress progress(subtitles, textHeight, lineHeight);

  Sample* sample = soundManager ? soundManager->Samples().Get(campaignNarrationSamples[static_cast<size_t>(narration)]) : nullptr;
  SoundHandle handle{};
  // Guards the handle: it is only asked about or stopped once PlaySample has filled it.
  bool samplePlays = false;
  // Input queued before this point, such as the click that led here, would otherwise end the
  // narration at once.
  if (inputManager) inputManager->Flush();
  heroWindowManager->UpdateScreenRect(0, 0, screen->width, screen->height);

  auto drawBand = [&](const NarrationProgress::Band& band, bool toDisplay) {
    // The whole band is cleared first because a sliding band covers only its lower rows.
    screen->FillRect(NARRATION_BAND_X, NARRATION_BAND_Y, NARRATION_BAND_WIDTH, NARRATION_BAND_HEIGHT, 0);
    picture->BlitToBitmap(0, band.sourceY, NARRATION_BAND_WIDTH, band.rows, *screen, NARRATION_BAND_X, band.targetY, 0);
    if (toDisplay) heroWindowManager->UpdateScreenRect(NARRATION_BAND_X, NARRATION_BAND_Y, NARRATION_BAND_WIDTH,
                                                       NARRATION_BAND_HEIGHT);
  };

  uint32_t nextStep = platform::TimeGetTime() + NARRATION_STEP_MS;
  while (!progress.Ended()) {
    IdleTick();
    PumpMessages();
    if (VideoPlayer::IsFrameReady()) {
      // Must be read before Frame, which clears it; it tells whether this frame moves the text and
      // the band has to go to the display.
      const bool pending = progress.AdvancePending();
      NarrationProgress::Band band;
      if (picture && progress.Frame(band)) drawBand(band, pending);
      VideoPlayer::ShowFrame();
    }
    const uint32_t now = platform::TimeGetTime();
    if (Due(now, nextStep)) {
      const bool musicPlaying = soundManager && soundManager->IsMusicPlaying();
      const bool samplePlaying = samplePlays && soundManager && soundManager->IsPlaying(handle);
      switch (progress.Step(musicPlaying, samplePlaying)) {
        case NarrationProgress::Action::StartMusic:
          settings.musicVolume /= 2;
          if (soundManager) soundManager->PlayMusic(campaignMusicTracks[static_cast<size_t>(narration)], 0, true);
          break;
        case NarrationProgress::Action::StartSample:
          if (soundManager && sample) {
            handle = soundManager->PlaySample(sample);
            samplePlays = true;
          }
          break;
        default: break;
      }
      // A step that moved the text itself (no frame came) shows the band now.
      if (progress.MovedByStep() && picture) drawBand(progress.CurrentBand(), true);
      // Counted from now and not from the missed time, so a pass that comes 300 ms late makes one
      // step and not a burst.
      nextStep = now + NARRATION_STEP_MS;
    }
    const InputEvent event = inputManager ? inputManager->GetEvent() : InputEvent{};
    if (NarrationProgress::EndsOn(event)) break;
  }
  // The voice may still be speaking when a key or mouse press breaks the loop. The campaign music
  // is left playing.
  if (soundManager && samplePlays) soundManager->StopSample(handle);
  if (sample && soundManager) soundManager->Samples().Release(sample);
  settings.musicVolume = savedMusicVolume;
}
