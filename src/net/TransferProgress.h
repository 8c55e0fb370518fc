// TransferProgress: how far a saved game in transit is, shown as the 21 pictures 0-20 of the
// "ProgressBar" clip (160x160) with, when asked, the line "Sending the game" or "Receiving the
// game" and the percentage drawn over it. The clip's frames are decoded once for the run and
// then drawn straight from memory, so that stepping the display never seeks in the clip.
//
// A transfer shows it in one of two places: the set-up room and every whole-game transfer in a
// small framed window in the middle of the screen (TTransferProgressDialog, which draws the
// text), a turn's delta in the adventure screen's lower right corner, where the picture under it
// is kept (SavedScreenArea) and put back at the end. TransferDisplay does the choosing and ties
// the display to the transfer's progress for the transfer's life.
//
// Without a screen (headless tests) nothing is drawn, but the frame and the text still follow
// the fraction. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TFrameWindow.h"

class Bitmap16;
namespace platform {
class VideoDecoder;
}

// A rectangle of the screen bitmap kept aside and put back later.
class SavedScreenArea {
 public:
  SavedScreenArea(int width, int height);
  ~SavedScreenArea();
  // Keeps the screen's rectangle at (x, y); nothing without a screen.
  void Save(int x, int y);
  // Puts it back (and copies it to the display when asked); it is then no longer kept.
  void Restore(bool updateScreen);
  bool IsSaved() const { return saved_; }

 private:
  std::unique_ptr<Bitmap16> bitmap_;
  int x_ = 0;
  int y_ = 0;
  bool saved_ = false;
};

class TransferProgress {
 public:
  static constexpr int SIZE = 160;       // the clip's picture, square
  static constexpr int LAST_FRAME = 20;  // the picture of a whole transfer

  // Opens the progress clip; tests put a fake here, null restores the video archive's clip.
  using ClipOpener = std::function<std::unique_ptr<platform::VideoDecoder>()>;
  static void SetClipOpener(ClipOpener opener);
  // The clip's frames, decoded at the first call (and never again, even when it failed).
  static const std::vector<std::vector<uint16_t>>& Frames();
  // Forgets the decoded frames (tests).
  static void ForgetFrames();

  TransferProgress();
  ~TransferProgress();
  // Where it shows, which text (general text 99 or 100) and whether the text is drawn.
  void Place(int x, int y, int textLine, bool drawText);
  // Decodes the frames when not done yet and shows the first.
  void Start();
  // Frame trunc(f x 20) and the text "LINE\n%0.0f%%" of f x 100, drawn and copied to the display.
  void SetFraction(double fraction);
  void Stop() { running_ = false; }
  // The picture under it, kept and put back (the corner form).
  void SaveBackground();
  void RestoreBackground();

  int Frame() const { return frame_; }
  const std::string& Text() const { return text_; }
  bool Running() const { return running_; }

 private:
  void Draw();

  int x_ = 0;
  int y_ = 0;
  int textLine_ = 0;
  bool drawText_ = false;
  bool running_ = false;
  int frame_ = 0;
  std::string text_;
  std::unique_ptr<SavedScreenArea> background_;
};

// The framed window of a whole-game transfer: 160x160 of progress in the frame's middle, the
// screen's centre, always with its text.
class TTransferProgressDialog : public TFrameWindow {
 public:
  explicit TTransferProgressDialog(int textLine);

  TransferProgress progress;
};

// One transfer's display: the dialog (`corner` clear) or the adventure screen's corner, shown
// from construction to destruction, following the transfer's progress meanwhile (it takes over
// the transfer's progress hook and gives the previous one back).
class TransferDisplay {
 public:
  static constexpr int CORNER_X = 622;
  static constexpr int CORNER_Y = 403;

  TransferDisplay(int textLine, bool corner);
  ~TransferDisplay();
  TransferDisplay(const TransferDisplay&) = delete;
  TransferDisplay& operator=(const TransferDisplay&) = delete;

  TransferProgress& Progress() { return dialog_ ? dialog_->progress : corner_; }
  bool InCorner() const { return !dialog_; }

 private:
  std::unique_ptr<TTransferProgressDialog> dialog_;
  TransferProgress corner_;
  std::function<void(double)> previousHook_;
};
