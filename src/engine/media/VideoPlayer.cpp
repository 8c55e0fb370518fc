// Clip playback. Both players decode through the same decoder; what makes a "Smacker" or a
// "Bink" clip here is the player's rules (how a clip ends, what opening closes, the summary
// kept for the speed test), not the bytes: the container is recognised from the clip itself.
// A Bink row whose ".bik" file is not in the archive plays the row's ".smk" file under the
// Bink rules, so every row plays from the clips the archive holds.
#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/media/MediaHost.h"
#include "engine/media/SoundManager.h"
#include "engine/media/VideoArchive.h"
#include "engine/media/VideoTable.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"

namespace {

constexpr int kKeyF4 = 62;  // switches full screen; never skips a clip

struct Player {
  bool bink = false;
  std::unique_ptr<platform::VideoDecoder> main;  // null once the loop clip has taken over
  std::unique_ptr<platform::VideoDecoder> loop;  // null when the row has none
  bool running = false;
  bool paused = false;
  bool advance = true;      // Smacker: frames advance by themselves
  bool frameReady = false;  // decoded and not yet shown
  bool showFrames = false;  // copy each new frame to the display
  bool keepRunning = false; // Smacker: the row's loop-at-end byte; Bink: the caller's loop flag
  int row = -1;
  int x = 0, y = 0;                          // where the clip's top-left pixel goes
  int windowX = 0, windowY = 0;              // the clip is clipped to this rectangle
  int windowWidth = 0, windowHeight = 0;
  uint32_t nextDue = 0;   // clock time the next frame is due
  uint32_t openedAt = 0;
  uint32_t blitMs = 0;

  platform::VideoDecoder* Current() const { return main ? main.get() : loop.get(); }
  bool IsOpen() const { return Current() != nullptr; }
};

Player smacker;
Player bink = [] {
  Player p;
  p.bink = true;
  return p;
}();
int pauseCount = 0;
bool inService = false;
VideoSummary summary;
VideoPlayer::DecoderFactory factory;

std::unique_ptr<platform::VideoDecoder> DecodeFromArchive(const MediaArchiveEntry& entry, int gain) {
  std::string error;
  auto decoder = platform::OpenVideo({VideoArchive::File().Path(), entry.offset, entry.size}, gain, &error);
  if (!decoder) std::fprintf(stderr, "Video: %s: %s\n", entry.name.c_str(), error.c_str());
  return decoder;
}

bool WithSound() {
  return soundManager && !soundManager->SoundClosed() && soundManager->HasDriver() &&
         settings.soundVolume != 0;
}

int AudioGain() { return WithSound() ? std::min(settings.soundVolume * 3640, 32768) : 0; }

std::unique_ptr<platform::VideoDecoder> OpenClip(const std::string& name, bool binkPlayer) {
  const MediaArchiveEntry* entry = VideoArchive::Find(name + (binkPlayer ? ".bik" : ".smk"));
  if (!entry && binkPlayer) entry = VideoArchive::Find(name + ".smk");
  if (!entry) return nullptr;
  VideoPlayer::ServiceSound();
  return factory ? factory(*entry, AudioGain()) : DecodeFromArchive(*entry, AudioGain());
}

struct Rect {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

// The part of the screen the clip's picture covers: its own rectangle cut to its window and
// to the screen.
Rect VisibleRect(const Player& p, const MediaScreen& screen) {
  const platform::VideoDecoder* d = p.Current();
  Rect r{p.x, p.y, p.x + d->Width(), p.y + d->Height()};
  r.left = std::max({r.left, p.windowX, 0});
  r.top = std::max({r.top, p.windowY, 0});
  r.right = std::min({r.right, p.windowX + p.windowWidth, screen.width});
  r.bottom = std::min({r.bottom, p.windowY + p.windowHeight, screen.height});
  return r;
}

void Draw(Player& p) {
  platform::VideoDecoder* d = p.Current();
  MediaScreen screen = Host().Screen();
  if (!d || !screen.pixels) return;
  uint32_t started = platform::TimeGetTime();
  Rect r = VisibleRect(p, screen);
  if (!r.Empty()) {
    const uint16_t* source = d->Pixels();
    for (int row = r.top; row < r.bottom; ++row) {
      const uint16_t* from = source + static_cast<size_t>(row - p.y) * d->Width() + (r.left - p.x);
      std::copy(from, from + (r.right - r.left), screen.pixels + static_cast<size_t>(row) * screen.pitch + r.left);
    }
  }
  p.blitMs += platform::TimeGetTime() - started;
}

void ClosePlayer(Player& p) {
  bool wasBink = p.bink;
  p = Player{};
  p.bink = wasBink;
  platform::Audio().ClearClipAudio();
}

void Schedule(Player& p) {
  platform::VideoDecoder* d = p.Current();
  uint32_t period = static_cast<uint32_t>(1000.0 / std::max(d->FrameRate(), 1.0));
  uint32_t now = platform::TimeGetTime();
  p.nextDue += period;
  // Far behind (the program was busy): take up the pace from now instead of racing.
  if (platform::TimeReached(now, p.nextDue + period)) p.nextDue = now + period;
}

void StartClock(Player& p) {
  p.openedAt = platform::TimeGetTime();
  p.nextDue = p.openedAt;
}

void KeepSummary(const Player& p) {
  const platform::VideoDecoder* d = p.Current();
  platform::VideoDecodeTimes times = d->Times();
  summary.totalTimeMs = platform::TimeGetTime() - p.openedAt;
  summary.frameRate = d->FrameRate();
  summary.frameCount = d->FrameCount();
  summary.blitTimeMs = p.blitMs;
  summary.readTimeMs = times.readMs;
  summary.decompressTimeMs = times.decodeMs > times.readMs ? times.decodeMs - times.readMs : 0;
  summary.valid = true;
}

void AdvanceFrame(Player& p) {
  if (!p.running) {
    p.frameReady = false;
    return;
  }
  // A frame that is not due yet leaves one decoded earlier ready: the message pump serves the
  // clip too, and its call must not hide that frame from the loop that shows it.
  if (!platform::TimeReached(platform::TimeGetTime(), p.nextDue) || (!p.bink && !p.advance)) return;
  p.frameReady = true;
  if (p.paused) return;
  const VideoTableEntry& row = videoTable[p.row];
  platform::VideoDecoder* d = p.Current();
  bool decoded = d->NextFrame();
  if (!decoded && d->FrameNumber() < 0) {  // nothing decodable at all
    ClosePlayer(p);
    return;
  }
  if (decoded) Draw(p);
  Schedule(p);
  bool last = !decoded || d->FrameNumber() >= d->FrameCount() - 1;
  if (last) {
    if (!p.keepRunning) {
      if (p.bink) KeepSummary(p);
      ClosePlayer(p);
      if (row.fadeAtEnd) {
        Host().FadeOut();
      } else {
        Host().UpdateScreenRect(0, 0, 800, 600);
      }
      return;
    }
    if (p.main && p.loop) {
      if (row.fadeAtEnd) Host().FadeOut();
      VideoPlayer::ServiceSound();
      p.main.reset();  // the loop clip goes on alone
      if (row.showLoop) {
        if (p.loop->NextFrame()) Draw(p);
        Host().FadeIn();
      }
    } else {
      d->Rewind();  // start over
    }
  }
  if (p.showFrames) VideoPlayer::ShowFrame();
}

bool OpenSmacker(int row, int x, int y, int width, int height, bool showFrames, bool advance) {
  while (pauseCount > 0) VideoPlayer::Resume();
  ClosePlayer(smacker);
  const VideoTableEntry& entry = videoTable[row];
  smacker.row = row;
  smacker.paused = false;
  smacker.advance = advance;
  if (*entry.loopClip) {
    smacker.loop = OpenClip(entry.loopClip, false);
    if (!smacker.loop) {
      ClosePlayer(smacker);
      return false;
    }
  }
  smacker.main = OpenClip(entry.clip, false);
  if (!smacker.main) {
    while (pauseCount > 0) VideoPlayer::Resume();
    VideoPlayer::ServiceSound();
    ClosePlayer(smacker);
    ClosePlayer(bink);
    return false;
  }
  smacker.showFrames = showFrames;
  smacker.keepRunning = entry.loopAtEnd != 0;
  smacker.x = smacker.windowX = x;
  smacker.y = smacker.windowY = y;
  smacker.windowWidth = width < 1 ? smacker.main->Width() : width;
  smacker.windowHeight = height < 1 ? smacker.main->Height() : height;
  smacker.running = true;
  StartClock(smacker);
  return true;
}

bool OpenBink(int row, int x, int y, int width, int height, bool loop, bool showFrames) {
  VideoPlayer::Close();
  const VideoTableEntry& entry = videoTable[row];
  bink.row = row;
  bink.paused = false;
  if (*entry.loopClip) {
    bink.loop = OpenClip(entry.loopClip, true);
    if (!bink.loop) {
      ClosePlayer(bink);
      return false;
    }
  }
  bink.main = OpenClip(entry.clip, true);
  if (!bink.main) {
    ClosePlayer(bink);
    return false;
  }
  bink.showFrames = showFrames;
  bink.keepRunning = loop;
  bink.x = bink.windowX = x;
  bink.y = bink.windowY = y;
  bink.windowWidth = width < 1 ? bink.main->Width() : width;
  bink.windowHeight = height < 1 ? bink.main->Height() : height;
  bink.running = true;
  StartClock(bink);
  return true;
}

Player* OpenPlayer() {
  if (bink.IsOpen()) return &bink;
  if (smacker.IsOpen()) return &smacker;
  return nullptr;
}

}  // namespace

void VideoPlayer::SetDecoderFactory(DecoderFactory newFactory) { factory = std::move(newFactory); }

std::unique_ptr<platform::VideoDecoder> VideoPlayer::OpenSilent(const std::string& name) {
  const MediaArchiveEntry* entry = VideoArchive::Find(name + ".smk");
  if (!entry) return nullptr;
  return factory ? factory(*entry, 0) : DecodeFromArchive(*entry, 0);
}

bool VideoPlayer::Open(int row, int x, int y, int width, int height, bool loop, bool showFrames, bool advance) {
  if (row < 0 || row >= VIDEO_TABLE_ROWS) return false;
  if (VideoRowUsesBink(row, (settings.binkVideo & 1))) return OpenBink(row, x, y, width, height, loop, showFrames);
  return OpenSmacker(row, x, y, width, height, showFrames, advance);
}

bool VideoPlayer::Play(int row, int x, int y, int width, int height) {
  if (soundManager) soundManager->AllowSounds();
  if (!Open(row, x, y, width, height, false, false, true)) return false;
  Player& p = bink.IsOpen() ? bink : smacker;
  Host().HideCursor();
  platform::VideoDecoder* d = p.Current();
  if (width < 0) width = d->Width();
  if (height < 0) height = d->Height();
  p.windowX = x;
  p.windowY = y;
  p.windowWidth = width;
  p.windowHeight = height;
  p.x = x + (width - d->Width()) / 2;
  p.y = y + (height - d->Height()) / 2;
  Host().FlushInput();
  const int fadeAtEnd = videoTable[row].fadeAtEnd;
  bool skipped = false;
  while (p.IsOpen()) {
    Host().IdleAndPump();
    Service();
    InputEvent event = Host().GetEvent();
    bool skipKey = (event.type == EVENT_KEY_DOWN && event.subtype != kKeyF4) || event.type == EVENT_LEFT_PRESS ||
                   event.type == EVENT_RIGHT_PRESS;
    if ((skipKey && !(settings.firstTime & 1)) || Host().ShuttingDown()) {
      skipped = true;
      break;
    }
    if (IsFrameReady()) ShowFrame();
    platform::SleepMs(1);
  }
  Rect shown{p.windowX, p.windowY, p.windowX + p.windowWidth, p.windowY + p.windowHeight};
  ClosePlayer(p);
  if (skipped && fadeAtEnd) {
    Host().FadeOut();
  } else {
    Host().UpdateScreenRect(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
  }
  Host().ShowCursor();
  return !skipped;
}

void VideoPlayer::Close() {
  while (pauseCount > 0) Resume();
  ClosePlayer(smacker);
  ClosePlayer(bink);
}

void VideoPlayer::Shutdown() {
  Close();
  VideoArchive::Free();
}

void VideoPlayer::Service() {
  if (inService) return;
  inService = true;
  if (smacker.IsOpen() && !smacker.paused) AdvanceFrame(smacker);
  if (bink.IsOpen() && !bink.paused) AdvanceFrame(bink);
  // A clip that plays keeps the pump's rests short, so that no frame is late.
  if (IsRunning()) platform::WakeBy(platform::TimeGetTime());
  inService = false;
}

void VideoPlayer::Pause() {
  if (++pauseCount == 1) {
    smacker.paused = true;
    bink.paused = true;
    ServiceSound();
  }
}

void VideoPlayer::Resume() {
  if (pauseCount <= 0) return;
  if (--pauseCount == 0) {
    uint32_t now = platform::TimeGetTime();
    for (Player* p : {&smacker, &bink}) {
      p->paused = false;
      p->nextDue = now;
    }
  }
}

void VideoPlayer::Rewind() {
  Player* p = OpenPlayer();
  if (!p) return;
  platform::VideoDecoder* d = p->Current();
  if (d->Rewind() && d->NextFrame()) Draw(*p);
  p->nextDue = platform::TimeGetTime();
  Schedule(*p);
}

void VideoPlayer::DecodeFrame() {
  Player* p = OpenPlayer();
  if (!p) return;
  if (p->Current()->FrameNumber() < 0 && !p->Current()->NextFrame()) return;
  Draw(*p);
}

void VideoPlayer::ShowFrame() {
  MediaScreen screen = Host().Screen();
  for (Player* p : {&smacker, &bink}) {
    if (!p->IsOpen()) continue;
    Rect r = VisibleRect(*p, screen);
    if (!r.Empty()) Host().UpdateScreenRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    p->frameReady = false;
  }
}

void VideoPlayer::SeekFrame(int frame) {
  if (!smacker.IsOpen()) return;
  platform::VideoDecoder* d = smacker.Current();
  if (!d->Rewind()) return;
  for (int i = 0; i <= frame; ++i) {
    if (!d->NextFrame()) break;
  }
  Draw(smacker);
}

bool VideoPlayer::IsFrameReady() {
  return (smacker.frameReady && !smacker.paused) || (bink.frameReady && !bink.paused);
}

bool VideoPlayer::IsRunning() {
  return (smacker.IsOpen() && !smacker.paused) || (bink.IsOpen() && !bink.paused);
}

void VideoPlayer::ServiceSound() {
  if ((smacker.IsOpen() || bink.IsOpen()) && soundManager) soundManager->Service();
}

int VideoPlayer::PauseCount() { return pauseCount; }
bool VideoPlayer::SmackerOpen() { return smacker.IsOpen(); }
bool VideoPlayer::BinkOpen() { return bink.IsOpen(); }
int VideoPlayer::CurrentFrame() {
  Player* p = OpenPlayer();
  return p ? p->Current()->FrameNumber() : -1;
}
const VideoSummary& VideoPlayer::LastSummary() { return summary; }
