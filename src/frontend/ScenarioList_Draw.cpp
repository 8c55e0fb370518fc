// Drawing of the scenario list: the rows of the list panel and the details panel on the right,
// straight into the screen bitmap with the window's fonts and sprites. The layout (boxes,
// colours, alignments) is that of the selection window's background pictures.
#include <algorithm>

#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "frontend/ScenarioList.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_COLUMN_HEADER = 511;
constexpr int TEXT_WAITING_FOR_HOST = 510;
constexpr int ARRAY_TEXT_DIFFICULTY = 137;  // + difficulty 0-4
constexpr int COLOUR_HEADING = 2;
constexpr int COLOUR_TEXT = 4;
constexpr int COLOUR_SELECTED = 5;
constexpr int COLOUR_TITLE = 8;
constexpr int ROW_X = 58;
constexpr int ROW_Y = 123;
constexpr int ROW_HEIGHT = 25;
// The fallback frames follow the last real type: victory types run 0-10 and loss types 0-2.
constexpr int NO_VICTORY_FRAME = 11;
constexpr int NO_LOSS_FRAME = 3;
constexpr int CENTRED = TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE;

void Text(Font* font, Bitmap16& screen, const std::string& text, int x, int y, int w, int h, int colour, int align) {
  if (font) font->DrawText(text, screen, x, y, w, h, colour, align, -1);
}

void Frame(Sprite* sprite, Bitmap16& screen, int frame, int x, int y) {
  if (sprite) sprite->DrawWholeFrame(frame, PixelTarget::Of(screen), x, y, false, true);
}

}  // namespace

std::string ArrayTextLine(int line) {
  int start = ARRAY_TEXT_FIRST_LINE;
  for (int section = 0; section < ARRAY_TEXT_SECTION_COUNT; ++section) {
    int size = arrayTextSectionSizes[section];
    if (line >= start && line < start + size) {
      const char* const* texts = arrayTexts[section];
      // Both the section and the single text may be null, and a std::string must not be built from
      // a null pointer.
      return texts && texts[line - start] ? texts[line - start] : "";
    }
    start += size + ARRAY_TEXT_LINES_SKIPPED;
  }
  return "";
}

void DrawListRows(const ScenarioList& list, Bitmap16& screen, const ListArt& art) {
  Text(art.small, screen, GeneralText(TEXT_COLUMN_HEADER), ROW_X, 54, 100, 30, COLOUR_HEADING, TEXT_ALIGN_CENTRE);
  // visibleRows is bounded by the number of files, not by the filtered entries, so a short
  // filtered list leaves slots that RowCells refuses and that stay undrawn.
  for (int row = 0; row < list.visibleRows; ++row) {
    const int position = list.scrollTop + row;
    ListRowCells cells;
    if (!list.RowCells(position, cells)) continue;
    // Row 2 gets y = 123 + 25 * 2 = 173, so its texts start at 172 and its icons at 173.
    const int y = ROW_Y + ROW_HEIGHT * row;
    // The selection is a list position, not a row: with scrollTop 10, position 12 is highlighted
    // in row 2.
    const int colour = position == list.selected ? COLOUR_SELECTED : COLOUR_TEXT;
    // The text boxes start one pixel above the row.
    Text(art.small, screen, cells.players, 58, y - 1, 30, ROW_HEIGHT, colour, CENTRED);
    Text(art.small, screen, GeneralText(cells.sizeText), 90, y - 1, 30, ROW_HEIGHT, colour, CENTRED);
    Text(art.small, screen, cells.name, 124, y - 1, 184, ROW_HEIGHT, colour, CENTRED);
    Frame(art.victory, screen, cells.victoryFrame, 309, y);
    Frame(art.loss, screen, cells.lossFrame, 342, y);
  }
}

// The description, difficulty and conditions come from the game, not from the entry, so the
// selection must have been applied before this draws it. Only the file time is taken from the
// entry.
void DrawDetails(const ScenarioList& list, Bitmap16& screen, const ListArt& art, bool chatShown) {
  const Game& g = list.game;
  Text(art.big, screen, list.GetEntryDisplayName(), 422, 46, 324, 30, COLOUR_TITLE, TEXT_ALIGN_LEFT);
  if (!list.NewGameMode())
    if (const ScenarioListEntry* e = list.SelectedEntry())
      Text(art.small, screen, FormatFileTime(e->fileTime), 422, 28, 278, 18, COLOUR_TEXT, TEXT_ALIGN_RIGHT);
  if (!chatShown) Text(art.small, screen, g.scenarioHeader.description, 422, 136, 300, 134, COLOUR_TEXT, TEXT_ALIGN_LEFT);
  // Clamping keeps the text line within 137-141, whatever the header holds.
  int mapDifficulty = std::clamp<int>(g.scenarioHeader.difficulty, 0, 4);
  Text(art.small, screen, ArrayTextLine(ARRAY_TEXT_DIFFICULTY + mapDifficulty), 414, 454, 89, 48, COLOUR_TEXT, CENTRED);
  // The rating table has five values, so the index is held to 0-4.
  int rating = difficultyRatings[static_cast<size_t>(std::clamp<int>(g.setup.difficulty, 0, 4))];
  Text(art.small, screen, FormatString("%d%%", rating), 666, 454, 83, 48, COLOUR_TEXT, CENTRED);
  if (chatShown) return;
  Text(art.small, screen, VictoryText(g.victoryCondition), 456, 305, 288, 32, COLOUR_TEXT, TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE);
  Text(art.small, screen, LossText(g.lossCondition), 456, 364, 288, 32, COLOUR_TEXT, TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE);
  int victory = g.victoryCondition.type;
  int loss = g.lossCondition.type;
  // A type of -1 or one beyond the known range shows the "none" frame.
  Frame(art.victory, screen, victory >= 0 && victory <= 10 ? victory : NO_VICTORY_FRAME, 420, 308);
  Frame(art.loss, screen, loss >= 0 && loss <= 2 ? loss : NO_LOSS_FRAME, 420, 365);
}

void DrawScenarioList(const ScenarioList& list, Bitmap16& screen, const ListArt& art, bool listShown, bool networkGuest,
                      bool chatShown) {
  if (!list.listLoaded) {
    // Anyone but a guest returns here with nothing drawn and no screen update.
    if (!networkGuest) return;
    Text(art.small, screen, GeneralText(TEXT_WAITING_FOR_HOST), 433, 104, 210, 23, COLOUR_TEXT, TEXT_ALIGN_VCENTRE);
  } else {
    DrawDetails(list, screen, art, chatShown);
    if (listShown) DrawListRows(list, screen, art);
  }
  // Without a window manager the drawing stays in the bitmap and no update is requested.
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}
