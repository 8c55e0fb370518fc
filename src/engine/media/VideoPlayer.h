// VideoPlayer: plays the clips of the video table, one at a time, with an optional loop clip
// that takes over when the main clip ends. A clip plays either modally (Play: the caller waits,
// a key or click skips) or inside a screen (Open: the message pump advances it through
// Service). Rows play with the Smacker or the Bink player as the table and the "Bink Video"
// setting say; the two differ in how a clip ends (the row's loop-at-end byte for Smacker, the
// caller's loop flag for Bink) and in what opening closes.
//
// Frames are drawn into the host's screen bitmap, clipped to the clip's window and to the
// screen. Process-wide state, main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/media/MediaArchive.h"
#include "platform/VideoDecoder.h"

// What the Bink player keeps of a clip that played to its natural end (the first-run speed
// test reads it). Times are clock milliseconds.
struct VideoSummary {
  uint32_t totalTimeMs = 0;   // from opening to the end
  double frameRate = 0;       // frames per second
  int32_t frameCount = 0;
  uint32_t blitTimeMs = 0;    // copying frames into the screen bitmap
  uint32_t readTimeMs = 0;    // reading the clip
  uint32_t decompressTimeMs = 0;
  bool valid = false;         // a clip has ended naturally since start-up
};

class VideoPlayer {
 public:
  // Builds the decoder for a clip of the archive (tests put a fake here; null restores FFmpeg).
  using DecoderFactory =
      std::function<std::unique_ptr<platform::VideoDecoder>(const MediaArchiveEntry& entry, int audioGain)>;
  static void SetDecoderFactory(DecoderFactory factory);
  // A decoder of the Smacker clip `name` (without extension) of the archive, without sound, for
  // a caller that reads its frames itself; null when the archive has no such clip.
  static std::unique_ptr<platform::VideoDecoder> OpenSilent(const std::string& name);

  // Plays a row modally, centred in the rectangle (a negative width or height means the
  // clip's own). True when it played to its end; false when skipped or not opened.
  static bool Play(int row, int x, int y, int width, int height);
  // Opens a row for playback inside a screen at (x, y); width or height below 1 mean the
  // clip's own. `loop` applies to Bink rows, `advance` (frames advance by themselves) to
  // Smacker rows. False when nothing was opened.
  static bool Open(int row, int x, int y, int width, int height, bool loop, bool showFrames, bool advance);
  static void Close();
  // Closes every clip and the video archive (when sound closes at shutdown).
  static void Shutdown();
  // Advances the open clip when its next frame is due (the pump calls it).
  static void Service();
  static void Pause();
  static void Resume();
  static void Rewind();
  // Draws the current frame into the screen bitmap again, without advancing.
  static void DecodeFrame();
  // Copies the current frame's rectangle to the display and clears frame-ready.
  static void ShowFrame();
  // Shows frame n of the open Smacker clip (the progress animation steps it this way).
  static void SeekFrame(int frame);
  static bool IsFrameReady();
  static bool IsRunning();
  // Display format changes need nothing: the screen bitmap is always 5-6-5.
  static void SetPixelFormat() {}
  static void ServiceSound();

  // State for callers and tests.
  static int PauseCount();
  static bool SmackerOpen();
  static bool BinkOpen();
  static int CurrentFrame();  // of the open clip, -1 when none
  static const VideoSummary& LastSummary();
};
