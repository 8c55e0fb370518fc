// VideoDecoder: one open video clip, decoded frame by frame into 5-6-5 pixels. It stands where
// the original platform had its Smacker and Bink players. A clip is read from a byte range of
// a file (a clip inside the video archive); its container is recognised from its contents, not
// from its name. When opened with sound, the clip's audio goes to the mixer's clip stream
// (platform::Audio) as frames are decoded.
//
// The game decodes with FFmpeg; tests may put a fake behind the same interface. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct VideoSource {
  std::string path;     // real path of the file holding the clip
  uint64_t offset = 0;  // where the clip starts in it
  uint64_t size = 0;    // clip bytes from there
};

// Time spent inside the decoder since the clip was opened, in clock milliseconds.
struct VideoDecodeTimes {
  uint32_t readMs = 0;    // reading the clip's bytes
  uint32_t decodeMs = 0;  // decoding and converting frames
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int FrameCount() const = 0;
  virtual double FrameRate() const = 0;  // frames per second
  // Decodes the next frame. False at the end of the clip or when a frame cannot be decoded.
  virtual bool NextFrame() = 0;
  // Number of the last decoded frame from 0, -1 before the first.
  virtual int FrameNumber() const = 0;
  // The last decoded frame: Width() x Height() pixels, rows packed, black before the first.
  virtual const uint16_t* Pixels() const = 0;
  // Goes back to before the first frame.
  virtual bool Rewind() = 0;
  // The container's short name as recognised ("smk", "bink", ...).
  virtual std::string Format() const = 0;
  virtual VideoDecodeTimes Times() const = 0;
};

// Opens a clip. `audioGain` 0 plays it silently; 32768 plays its sound at full volume.
// Null, with the reason in `error`, when the bytes are not a clip FFmpeg can decode.
std::unique_ptr<VideoDecoder> OpenVideo(const VideoSource& source, int audioGain, std::string* error);

}  // namespace platform
