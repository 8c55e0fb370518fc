/*
 * Assembles a dialog frame from ordinary controls: background pictures first, then border sprites.
 * One running id numbers them all, which yields firstBorderId and lastFrameId, and the finished
 * set is attached to the window at the end.
 */
#include "engine/ui/TFrameWindow.h"

#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"

namespace {

// Border frames of "dialgbox.def".
enum : int {
  FRAME_TOP_LEFT = 0,
  FRAME_TOP_RIGHT = 1,
  FRAME_BOTTOM_LEFT = 2,
  FRAME_BOTTOM_RIGHT = 3,
  FRAME_LEFT = 4,
  FRAME_RIGHT = 5,
  FRAME_TOP = 6,
  FRAME_BOTTOM = 7,
};

// With a step of 64, 300 becomes 320, while 320 stays as it is.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

TFrameWindow::TFrameWindow(int left, int top, int w, int h, int32_t windowFlags)
    : TWindow(left, top, w, h, windowFlags) {
  BuildFrame(left, top, w, h);
}

TFrameWindow::TFrameWindow(int32_t windowFlags) : TWindow(0, 0, 800, 600, windowFlags) {}

TFrameWindow::~TFrameWindow() { DeleteWidgets(); }

void TFrameWindow::BuildFrame(int left, int top, int w, int h) {
  x = left;
  y = top;
  // Whole tiles are counted from the requested size, but the remainders below reach to the rounded
  // size. A width of 300 gives one tile, a rounded width of 320 and a remainder of 64.
  const int tilesAcross = w / TILE, tilesDown = h / TILE;
  width = RoundUp(w, PIECE);
  height = RoundUp(h, PIECE);
  const int cols = width / PIECE, rows = height / PIECE;
  int id = FIRST_TILE_ID;
  auto tile = [&](int tx, int ty, int tw, int th) {
    Own(new TPicture(tx, ty, tw, th, id++, "diboxbck.pcx", TILE_TYPE));
  };
  for (int r = 0; r < tilesDown; ++r)
    for (int i = 0; i < tilesAcross; ++i) tile(TILE * i, TILE * r, TILE, TILE);
  const int restX = width - TILE * tilesAcross, restY = height - TILE * tilesDown;
  if (restX > 0 && tilesDown > 0)
    for (int r = 0; r < tilesDown; ++r) tile(TILE * tilesAcross, TILE * r, restX, TILE);
  if (restY >= 1 && tilesAcross > 0)
    for (int i = 0; i < tilesAcross; ++i) tile(TILE * i, TILE * tilesDown, TILE, restY);
  if (restX > 0 && restY >= 1) tile(TILE * tilesAcross, TILE * tilesDown, restX, restY);

  firstBorderId = id;
  auto piece = [&](int px, int py, int frame) {
    Own(new TSpriteWidget(px, py, PIECE, PIECE, id++, "dialgbox.def", frame, 0, false, 0, SPRITE_PLACE_CORNER));
  };
  piece(0, 0, FRAME_TOP_LEFT);
  piece(width - PIECE, 0, FRAME_TOP_RIGHT);
  piece(0, height - PIECE, FRAME_BOTTOM_LEFT);
  piece(width - PIECE, height - PIECE, FRAME_BOTTOM_RIGHT);
  // The corners already fill the first and last column, so a width of 320, five pieces, needs edge
  // pieces only at columns 1 to 3.
  for (int c = 1; c < cols - 1; ++c) {
    piece(PIECE * c, 0, FRAME_TOP);
    piece(PIECE * c, height - PIECE, FRAME_BOTTOM);
  }
  for (int r = 1; r < rows - 1; ++r) {
    piece(0, PIECE * r, FRAME_LEFT);
    piece(width - PIECE, PIECE * r, FRAME_RIGHT);
  }
  lastFrameId = id - 1;
  AttachAllWidgets();
}

int CloseOnUnhandledEvent(InputEvent& event) {
  // The item must be saved first, because the next statement overwrites the event with CLOSE_ITEM.
  if (heroWindowManager) heroWindowManager->resultId = event.item;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, event.window};
  return EVENT_REWRITTEN;
}
