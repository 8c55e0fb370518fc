/*
 * Turns a transfer's fraction into a picture, a text and a screen update. A TransferDisplay places
 * one TransferProgress, its own corner one or the one inside a dialog window, starts it, and then
 * hooks itself into transferHooks.progress, so that a reported fraction runs through SetFraction
 * to Draw. The decoded frames sit in one static clip that all instances share, and drawing goes
 * straight into the window manager's screen bitmap. Place has to come before SaveBackground and
 * Start, since both use the position it sets.
 */
#include "net/TransferProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/res/StartupTexts.h"
#include "net/GameTransfer.h"
#include "platform/VideoDecoder.h"

namespace {

constexpr const char* PROGRESS_CLIP = "ProgressBar";
constexpr int TEXT_COLOUR = 1;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int DIALOG_SIZE = 192;  // 160 of progress and the frame around it, in 64-pixel steps
// (192 - 160) / 2 = 16 pixels of frame on each side of the picture.
constexpr int DIALOG_INSET = (DIALOG_SIZE - TransferProgress::SIZE) / 2;

TransferProgress::ClipOpener clipOpener;

struct DecodedClip {
  bool decoded = false;
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint16_t>> frames;
};

DecodedClip& Clip() {
  static DecodedClip clip;
  return clip;
}

Bitmap16* Screen() { return heroWindowManager ? heroWindowManager->screen.get() : nullptr; }

}  // namespace

// ---- SavedScreenArea ----

SavedScreenArea::SavedScreenArea(int width, int height) : bitmap_(std::make_unique<Bitmap16>(width, height)) {}

SavedScreenArea::~SavedScreenArea() = default;

void SavedScreenArea::Save(int x, int y) {
  Bitmap16* screen = Screen();
  if (!screen) return;
  x_ = x;
  y_ = y;
  screen->BlitToBitmap(x, y, bitmap_->width, bitmap_->height, *bitmap_, 0, 0, 0);
  saved_ = true;
}

void SavedScreenArea::Restore(bool updateScreen) {
  Bitmap16* screen = Screen();
  // saved_ is cleared below, so a second Restore without a new Save does nothing.
  if (!saved_ || !screen) return;
  bitmap_->BlitToBitmap(0, 0, bitmap_->width, bitmap_->height, *screen, x_, y_, 0);
  if (updateScreen) heroWindowManager->UpdateScreenRect(x_, y_, bitmap_->width, bitmap_->height);
  saved_ = false;
}

// ---- TransferProgress ----

void TransferProgress::SetClipOpener(ClipOpener opener) { clipOpener = std::move(opener); }

const std::vector<std::vector<uint16_t>>& TransferProgress::Frames() {
  DecodedClip& clip = Clip();
  if (clip.decoded) return clip.frames;
  // Set before the clip is opened, so that a failure counts as done and the message below is not
  // repeated for each transfer.
  clip.decoded = true;
  std::unique_ptr<platform::VideoDecoder> decoder =
      clipOpener ? clipOpener() : VideoPlayer::OpenSilent(PROGRESS_CLIP);
  if (!decoder) {
    std::fprintf(stderr, "Video: the clip %s cannot be opened; transfers show no picture\n", PROGRESS_CLIP);
    return clip.frames;
  }
  clip.width = decoder->Width();
  clip.height = decoder->Height();
  const size_t pixels = static_cast<size_t>(clip.width) * static_cast<size_t>(clip.height);
  // Each frame is copied out, as the decoder ends with this function. Decoding stops at 21 frames
  // even if the clip has more.
  while (clip.frames.size() <= static_cast<size_t>(LAST_FRAME) && decoder->NextFrame())
    clip.frames.emplace_back(decoder->Pixels(), decoder->Pixels() + pixels);
  // A short clip is still used: Draw holds its last frame for the pictures that are absent.
  if (clip.frames.size() <= static_cast<size_t>(LAST_FRAME))
    std::fprintf(stderr, "Video: the clip %s has %zu frames of %d\n", PROGRESS_CLIP, clip.frames.size(), LAST_FRAME + 1);
  return clip.frames;
}

void TransferProgress::ForgetFrames() { Clip() = DecodedClip{}; }

TransferProgress::TransferProgress() = default;

TransferProgress::~TransferProgress() = default;

void TransferProgress::Place(int x, int y, int textLine, bool drawText) {
  x_ = x;
  y_ = y;
  textLine_ = textLine;
  drawText_ = drawText;
}

void TransferProgress::Start() {
  Frames();
  // Must be set before SetFraction, which ignores calls while not running.
  running_ = true;
  SetFraction(0.0);
}

void TransferProgress::SetFraction(double fraction) {
  if (!running_) return;
  // clamp would let a NaN through, and converting that to int is undefined; NaN and infinities
  // count as 0.
  const double f = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
  // The picture truncates while the percentage rounds: 0.996 gives frame 19 (19.92) but the text
  // "100%". Frame 20 appears only at 1.0.
  frame_ = static_cast<int>(f * LAST_FRAME);
  char percent[16];
  std::snprintf(percent, sizeof percent, "\n%0.0f%%", f * 100.0);
  text_ = std::string(GeneralText(textLine_)) + percent;
  Draw();
}

void TransferProgress::Draw() {
  Bitmap16* screen = Screen();
  if (!screen) return;
  const DecodedClip& clip = Clip();
  if (!clip.frames.empty()) {
    std::vector<uint16_t>& pixels = Clip().frames[std::min(static_cast<size_t>(frame_), clip.frames.size() - 1)];
    Bitmap16 picture(0, 0);
    // The row pitch is in bytes, two for each 16-bit pixel. The bitmap only borrows the shared
    // frame's memory for this blit.
    picture.AttachPixels(clip.width, clip.height, clip.width * 2, pixels.data());
    picture.BlitToBitmap(0, 0, std::min(clip.width, SIZE), std::min(clip.height, SIZE), *screen, x_, y_, 0);
  }
  if (drawText_ && bigFont)
    bigFont->DrawText(text_, *screen, x_, y_, SIZE, SIZE, TEXT_COLOUR,
                      TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, -1);
  heroWindowManager->UpdateScreenRect(x_, y_, SIZE, SIZE);
}

void TransferProgress::SaveBackground() {
  if (!background_) background_ = std::make_unique<SavedScreenArea>(SIZE, SIZE);
  background_->Save(x_, y_);
}

void TransferProgress::RestoreBackground() {
  if (background_) background_->Restore(true);
}

// ---- TTransferProgressDialog ----

TTransferProgressDialog::TTransferProgressDialog(int textLine)
    : TFrameWindow((SCREEN_WIDTH - DIALOG_SIZE) / 2, (SCREEN_HEIGHT - DIALOG_SIZE) / 2, DIALOG_SIZE, DIALOG_SIZE,
                   WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  // The window's corner (304, 204) plus the inset puts the picture at (320, 220).
  progress.Place(x + DIALOG_INSET, y + DIALOG_INSET, textLine, true);
}

// ---- TransferDisplay ----

TransferDisplay::TransferDisplay(int textLine, bool corner) : previousHook_(transferHooks.progress) {
  if (corner) {
    corner_.Place(CORNER_X, CORNER_Y, textLine, false);
    // Must precede Start, whose first drawing would otherwise end up in the kept background.
    corner_.SaveBackground();
  } else {
    dialog_ = std::make_unique<TTransferProgressDialog>(textLine);
    if (heroWindowManager && heroWindowManager->screen) heroWindowManager->AddWindow(dialog_.get(), -1, true);
  }
  Progress().Start();
  // The hook holds `this`, so the object must stay where it is until the destructor; the previous
  // hook still hears each fraction.
  transferHooks.progress = [this](double fraction) {
    Progress().SetFraction(fraction);
    if (previousHook_) previousHook_(fraction);
  };
}

TransferDisplay::~TransferDisplay() {
  // Nested displays have to end in reverse order, since each puts back the hook it found when it
  // was built.
  transferHooks.progress = previousHook_;
  Progress().Stop();
  if (dialog_) {
    // Without a screen the dialog was never added, so there is nothing to remove.
    if (heroWindowManager && dialog_->shown) heroWindowManager->RemoveWindow(dialog_.get());
  } else {
    corner_.RestoreBackground();
  }
}
