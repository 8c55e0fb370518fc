// The campaign narration screen: the scenario's clip plays while its narration is spoken over
// the campaign music and, with the "Video Subtitles" setting on, its text slides into a band
// at the bottom of the screen and scrolls up one pixel per 125 ms step. A key (other than F4)
// or a mouse press ends it at once. The caller opens the clip before and closes the video
// player after. Main thread only.
#pragma once

#include <cstdint>

struct InputEvent;

constexpr int NARRATION_BAND_X = 96;
constexpr int NARRATION_BAND_Y = 510;
constexpr int NARRATION_BAND_WIDTH = 608;
constexpr int NARRATION_BAND_HEIGHT = 82;
constexpr int NARRATION_STEP_MS = 125;

// What the screen does when: the stages of its sound, the text's slide and scroll, and the
// end. Kept apart from the drawing and the sound so that the rules can be followed step by step.
class NarrationProgress {
 public:
  enum class Action { None, StartMusic, StartSample, End };
  // Where the band's rows come from: rows of the text picture from sourceY, drawn at targetY.
  struct Band {
    int sourceY = 0;
    int rows = 0;
    int targetY = NARRATION_BAND_Y;
  };

  NarrationProgress(bool subtitles, int textHeight, int lineHeight);

  // A 125 ms step is due. `musicPlaying`: the music stream still plays (the caller's track is
  // fading out); `samplePlaying`: the narration sample still plays.
  Action Step(bool musicPlaying, bool samplePlaying);
  // The clip has a new frame: the text moves when an advance is pending. The band to draw, or
  // false without subtitles.
  bool Frame(Band& band);
  // Where the band's rows come from now.
  Band CurrentBand() const;
  // True while a step has asked the text to move and no frame has drawn it yet.
  bool AdvancePending() const { return advancePending_; }
  // The last step moved the text itself, because no clip frame came since the one before.
  bool MovedByStep() const { return movedByStep_; }
  int Scroll() const { return scroll_; }
  int Slide() const { return slide_; }
  bool Ended() const { return stage_ == Stage::Ended; }

  // A key other than F4 or a left or right press ends the narration.
  static bool EndsOn(const InputEvent& event);

 private:
  enum class Stage { WaitingForMusic, MusicStarted, SampleStarted, Ended };
  void Advance();
  bool TextThrough() const;

  bool subtitles_;
  int textHeight_;
  int slide_;
  int scroll_ = 0;
  bool advancePending_;
  bool movedByStep_ = false;
  Stage stage_ = Stage::WaitingForMusic;
};

// Plays narration k (the campaign's first narration index plus the scenario): its text from
// "CampDiag.txt", its sample and its campaign music. The "Music Volume" setting is halved
// while it runs and restored before it returns.
void PlayCampaignNarration(int narration);
