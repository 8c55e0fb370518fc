// TFrameWindow: a window with the standard dialog frame: its background is tiled from the
// picture "diboxbck.pcx" in pieces of up to 256x256, and its border is drawn from the sprite
// "dialgbox.def" in 64x64 pieces, so its size is always rounded up to multiples of 64. The
// background tiles have ids from 200 up to firstBorderId; the ids above lastFrameId are free for
// the window's own controls. The frame window deletes every control in its vector.
//
// TTextFrameWindow (TTextFrameWindow.h) sizes itself around one text and shows it.
#pragma once

#include "engine/ui/TWindow.h"

class TFrameWindow : public TWindow {
 public:
  static constexpr int TILE = 256;         // background tiles
  static constexpr int PIECE = 64;         // border pieces and the size step
  static constexpr int FIRST_TILE_ID = 200;
  static constexpr int TILE_TYPE = 2048;   // the type of the background pictures

  TFrameWindow(int x, int y, int width, int height, int32_t flags);
  ~TFrameWindow() override;

  // Places the window at (x, y), rounds its size up to multiples of 64 and builds the
  // background tiles and border pieces, attaching every control of the vector.
  virtual void BuildFrame(int x, int y, int width, int height);

  int32_t firstBorderId = FIRST_TILE_ID;
  int32_t lastFrameId = FIRST_TILE_ID - 1;

 protected:
  // The full-screen form whose frame is built later by the code that sizes it.
  explicit TFrameWindow(int32_t flags);
};

// A modal-loop callback that closes the window on any event that reaches it: the result id
// becomes the event's item. Returns 2.
int CloseOnUnhandledEvent(InputEvent& event);
