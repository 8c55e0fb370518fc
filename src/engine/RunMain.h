// RunMain: the main control routine. RunProgram calls it once everything is initialised; it
// never returns: the program ends through ShutdownAndExit.
#pragma once

#include <cstdint>

[[noreturn]] void RunMain();

struct VideoSummary;

// What the first-run speed test concludes from the test clip's playback: how long decoding,
// drawing and reading took as percentages of the playing time, and whether this machine is
// fast enough for the alternative clips.
struct SpeedTestOutcome {
  int32_t decompPercent = 0;
  int32_t blitPercent = 0;
  int32_t readPercent = 0;
  bool binkVideo = false;
};
SpeedTestOutcome ChooseSpeedTestOutcome(const VideoSummary& summary);

// Plays the speed-test clip and stores its outcome in the settings ("Bink Video" and the
// three percentages); the caller saves them.
void RunSpeedTest();
// Plays the publisher's logo and, when it was not skipped, the studio's.
void PlayLogos();
