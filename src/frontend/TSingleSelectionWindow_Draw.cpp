// The selection window's refresh routine: the details of the selected entry on the right and
// the rows of the list on the left, drawn straight into the screen bitmap over the panels'
// pictures, then the whole screen goes to the display.
#include <string>

#include "engine/Bitmap16.h"
#include "engine/Font.h"
#include "engine/FormatString.h"
#include "engine/HeroWindowManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/StartupTexts.h"
#include "frontend/TSingleSelectionWindow.h"
#include "net/CDPlaySession.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_WAITING_FOR_HOST = 510;
constexpr int TEXT_LIST_COLUMNS = 511;
constexpr int COLOUR_HEADING = 2;
constexpr int COLOUR_TEXT = 4;
constexpr int COLOUR_SELECTED = 5;
constexpr int COLOUR_NAME = 8;
// List row r has its top at 123 + 25 * r, so row 0 starts at y 123 and row 4 at 223. The row texts
// are drawn one pixel higher than the icons.
constexpr int ROW_TOP = 123;
constexpr int ROW_HEIGHT = 25;
constexpr int CENTRED = TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE;
constexpr int LEFT_CENTRED = TEXT_ALIGN_LEFT | TEXT_ALIGN_VCENTRE;

// The fonts of one refresh, released at its end.
struct Fonts {
  // Takes both fonts from the resource manager; the destructor gives each back once, on whatever
  // path the drawing function returns.
  Fonts() : small(ResourceManager::GetFont("smalfont.fnt")), big(ResourceManager::GetFont("bigfont.fnt")) {}
  ~Fonts() {
    ResourceManager::Release(small);
    ResourceManager::Release(big);
  }
  // A copy would release the same two fonts a second time, so copying is forbidden.
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  Font* small;
  Font* big;
};

// A font that is null draws nothing, so callers pass the resource on without a check.
void Text(Font* font, Bitmap16& screen, const std::string& text, int x, int y, int w, int h, int colour, int align) {
  if (font) font->DrawText(text, screen, x, y, w, h, colour, align, -1);
}

// Draws the whole frame with its top left corner at x, y, and skips a null sprite.
void Frame(Sprite* sprite, Bitmap16& screen, int frame, int x, int y) {
  if (sprite) sprite->DrawFrameToBitmap(0, frame, 0, 0, sprite->Width(), sprite->Height(), screen, x, y, false, true);
}

}  // namespace

// Paints over what the screen bitmap already holds and does not restore the panels behind the
// texts. Handlers that change controls therefore call Redraw first and this afterwards.
void TSingleSelectionWindow::DrawList() {
  Bitmap16* screen = heroWindowManager && heroWindowManager->screen ? heroWindowManager->screen.get() : nullptr;
  if (!screen) return;
  if (!list->listLoaded) {
    // Until the list is loaded there are no details or rows to draw. A network guest sees the
    // waiting text; otherwise the function returns without touching the display.
    if (networkGameFlag && !IsHost()) {
      Fonts fonts;
      Text(fonts.small, *screen, GeneralText(TEXT_WAITING_FOR_HOST), 433, 104, 210, 23, COLOUR_TEXT,
           TEXT_ALIGN_VCENTRE);
      heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
    }
    return;
  }
  DrawDetails();
  if (listShown) DrawRows();
  heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

// Relies on DrawList having checked the window manager and its screen, which are dereferenced here
// unchecked.
void TSingleSelectionWindow::DrawRows() {
  Bitmap16& screen = *heroWindowManager->screen;
  Fonts fonts;
  Text(fonts.small, screen, GeneralText(TEXT_LIST_COLUMNS), 58, 54, 100, 30, COLOUR_HEADING, CENTRED);
  for (int row = 0; row < list->visibleRows; ++row) {
    const int position = list->scrollTop + row;
    ListRowCells cells;
    // A position for which the list gives no cells leaves its row blank, and the loop goes on to
    // the next one.
    if (!list->RowCells(position, cells)) continue;
    const int y = ROW_TOP + ROW_HEIGHT * row;
    // The selection is a position in the list, not a screen row: with scrollTop 10 and selected
    // 12, the third visible row is highlighted.
    const int colour = position == list->selected ? COLOUR_SELECTED : COLOUR_TEXT;
    Text(fonts.small, screen, cells.players, 58, y - 1, 30, ROW_HEIGHT, colour, CENTRED);
    Text(fonts.small, screen, GeneralText(cells.sizeText), 90, y - 1, 30, ROW_HEIGHT, colour, CENTRED);
    Text(fonts.small, screen, cells.name, 124, y - 1, 184, ROW_HEIGHT, colour, CENTRED);
    Frame(sprites_.size() > 0 ? sprites_[0] : nullptr, screen, cells.victoryFrame, 309, y);
    Frame(sprites_.size() > 1 ? sprites_[1] : nullptr, screen, cells.lossFrame, 342, y);
  }
}

// Draws the right side for the selected entry. With no entry, description and map difficulty come
// from the game's own scenario header, and the victory and loss parts are left out.
void TSingleSelectionWindow::DrawDetails() {
  Bitmap16& screen = *heroWindowManager->screen;
  Fonts fonts;
  const ScenarioListEntry* entry = list->SelectedEntry();
  Text(fonts.big, screen, list->GetEntryDisplayName(), 422, 46, 324, 30, COLOUR_NAME, TEXT_ALIGN_LEFT);
  if (entry && !list->NewGameMode())
    Text(fonts.small, screen, FormatFileTime(entry->fileTime), 422, 28, 278, 18, COLOUR_TEXT, TEXT_ALIGN_RIGHT);
  const bool chatShown = false;  // the network chat panel comes with network play
  if (!chatShown) {
    const std::string& description = entry ? entry->description : game->scenarioHeader.description;
    Text(fonts.small, screen, description, 422, 136, 300, 134, COLOUR_TEXT, TEXT_ALIGN_LEFT);
  }
  const int mapDifficulty = entry ? entry->header.difficulty : game->scenarioHeader.difficulty;
  Text(fonts.small, screen, ArrayText(ARRAY_SECTION_DIFFICULTIES, mapDifficulty), 414, 454, 89, 48, COLOUR_TEXT,
       CENTRED);
  // The difficulty indexes the ratings table, so a value of 5 or more falls back to 0: 4 stays 4,
  // 7 becomes 0.
  const int difficulty = game->setup.difficulty < 5 ? game->setup.difficulty : 0;
  Text(fonts.small, screen, FormatString("%d%%", difficultyRatings[static_cast<size_t>(difficulty)]), 666, 454, 83,
       48, COLOUR_TEXT, CENTRED);
  if (chatShown || !entry) return;
  Text(fonts.small, screen, VictoryText(*entry), 456, 305, 288, 32, COLOUR_TEXT, LEFT_CENTRED);
  Text(fonts.small, screen, LossText(*entry), 456, 364, 288, 32, COLOUR_TEXT, LEFT_CENTRED);
  // Condition types outside the known range get the frame after the last known one: a victory type
  // of -1 gives frame 11, a loss type of -1 frame 3.
  const int victory = entry->victory.type >= 0 && entry->victory.type <= 10 ? entry->victory.type : 11;
  const int loss = entry->loss.type >= 0 && entry->loss.type <= 2 ? entry->loss.type : 3;
  Frame(sprites_.size() > 0 ? sprites_[0] : nullptr, screen, victory, 420, 308);
  Frame(sprites_.size() > 1 ? sprites_[1] : nullptr, screen, loss, 420, 365);
}
