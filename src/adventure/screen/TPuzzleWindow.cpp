/*
 * Loads the piece pictures of one town type, paints them over the screen buffer on request and
 * closes on OK, Enter or Escape. The constructor prepares controls, pieces and resource bar and
 * draws the window without updating the display. DrawPieces can then be called to cover the map,
 * going through the pieces in reveal order and finishing with the resource bar. The pieces belong
 * to the resource manager and are released in the destructor.
 */
#include "adventure/screen/TPuzzleWindow.h"

#include <algorithm>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_TITLE = 464;

}  // namespace

// The type is clamped because it indexes the prefix, order and position tables without further
// checks.
TPuzzleWindow::TPuzzleWindow(int type) : TStandardDialog(0, 0, 800, 600, 0), townType(std::clamp(type, 0, NUM_PUZZLE_TYPES - 1)) {
  auto* background = Own(new TPicture(0, 0, 800, 600, BACKGROUND, "puzzle.pcx", 0));
  if (game) background->SetPlayerColour(game->GetLocalPlayer().colour);
  Own(new TPicture(607, 3, 190, 71, -1, "puzzlogo.pcx", 0));
  Own(new TTextWidget(607, 73, 190, 40, GeneralText(TEXT_TITLE), "BigFont.fnt", 7, -1, 1 | 4, 0));
  Own(new TPicture(669, 537, 68, 34, -1, "box66x32.pcx", 0));
  auto* ok = Own(new TButton(670, 538, 66, 32, OK, "iOkay32.def", 0, 1, false, SCAN_ENTER, 0));
  ok->AddHotKey(SCAN_ESCAPE);
  AttachAllWidgets();
  if (soundManager) soundManager->StopAllSamples(true);
  for (int p = 0; p < PUZZLE_PIECES; ++p)
    pieces[static_cast<size_t>(p)] =
        ResourceManager::GetBitmap8(FormatString("puz%s%02d.pcx", PUZZLE_PREFIXES[townType], p).c_str());
  resourceBar = std::make_unique<TResourceBar>(this, false);
  Redraw(false, -ALL_IDS, ALL_IDS);
}

TPuzzleWindow::~TPuzzleWindow() {
  for (Bitmap8*& piece : pieces) {
    if (piece) ResourceManager::Release(piece);
    piece = nullptr;
  }
  // The bar was built on this window, so it goes before the window's widgets are deleted.
  resourceBar.reset();
  DeleteWidgets();
}

int TPuzzleWindow::DrawPieces(bool all) {
  const uint64_t revealed = game ? game->puzzleRevealed : 0;
  int drawn = 0;
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  for (int i = 0; i < PUZZLE_PIECES; ++i) {
    // Bit i stands for a place in the reveal order, not for a piece number. A mask of 5 (bits 0
    // and 2) skips the first and third pieces in that order and leaves 46 of 48. Without a game
    // the mask is 0 and no piece is skipped.
    if (!all && ((revealed >> i) & 1)) continue;
    const int p = PuzzlePieceOrder[townType][i];
    const Bitmap8* piece = pieces[static_cast<size_t>(p)];
    // Each type's position row holds all x values first, then all y values: piece 3 takes x from
    // entry 3 and y from entry 51.
    if (piece && screen)
      piece->BlitTo(0, 0, piece->width, piece->height, *screen, PuzzlePiecePositions[townType][p],
                    PuzzlePiecePositions[townType][PUZZLE_PIECES + p], true);
    ++drawn;
  }
  if (resourceBar) resourceBar->Update(true, false);
  return drawn;
}

int TPuzzleWindow::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  IdleTick();
  const bool key = event.type == EVENT_KEY_DOWN && (event.subtype == SCAN_ESCAPE || event.subtype == SCAN_ENTER);
  const bool ok = event.type == EVENT_COMMAND && event.subtype == CMD_RELEASED && event.item == OK;
  if (!key && !ok) return EVENT_USED;
  if (heroWindowManager) heroWindowManager->resultId = OK;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}
