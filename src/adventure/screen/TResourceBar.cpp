/*
 * Builds the bar's controls once from one of two layout tables and refills their texts on request.
 * The constructor leaves each text empty, so Update or ShowDateOnly has to run before an amount or
 * date shows. Both refills share the helpers for the background colour and the date and differ in
 * what they do with the amounts. They follow viewingPlayerIndex, while the constructor colours the
 * background for the local player.
 */
#include "adventure/screen/TResourceBar.h"

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWindow.h"
#include "world/Game.h"
#include "world/TurnSequence.h"

namespace {

// Where the two layouts put their controls, relative to the bar's origin.
struct BarLayout {
  int x, y, width;         // the bar on the screen
  const char* picture;     // its background
  int amountX, step;       // amount text of resource i at amountX + step x i
  int areaX, areaWidth;    // click area of resource i at areaX + step x i
  int dateX, dateWidth;
};

// The numbers fit together: a click area ends where its amount begins (7 + 30 = 37, and 3 + 26 =
// 29 in the kingdom layout). The last amount starts at 37 + 84 x 6 = 541 and is 50 wide, so it
// ends at 591, before the date at 607.
constexpr BarLayout ADVENTURE_LAYOUT = {3, 575, 794, "aresbar.pcx", 37, 84, 7, 30, 607, 180};
constexpr BarLayout KINGDOM_LAYOUT = {7, 575, 738, "kresbar.pcx", 29, 76, 3, 26, 555, 178};
constexpr int BAR_HEIGHT = 22;
constexpr int ROW_Y = 3, ROW_HEIGHT = 18;
constexpr int TEXT_COLOUR = 4;
constexpr const char* FONT = "smalfont.fnt";

// General texts of the date.
constexpr int TEXT_MONTH = 63, TEXT_WEEK = 64, TEXT_DAY = 65;

// Null without a game or for an index outside the player array, so callers test the result before
// using it.
Player* PlayerAt(int index) {
  return game && index >= 0 && index < MAX_PLAYERS ? &game->players[index] : nullptr;
}

}  // namespace

TResourceBar::TResourceBar(TWindow* window, bool kingdom) : kingdomLayout(kingdom ? 1 : 0) {
  const BarLayout& l = kingdom ? KINGDOM_LAYOUT : ADVENTURE_LAYOUT;
  SetArea(l.x, l.y, l.width, BAR_HEIGHT, window);
  background = new TPicture(0, 0, l.width, BAR_HEIGHT, RESOURCE_BAR_BACKGROUND, l.picture, 0x800);
  if (game) background->SetPlayerColour(game->GetLocalPlayer().colour);
  Place(background);
  for (int i = 0; i < NUM_RESOURCES; ++i) {
    amountTexts[i] = Place(new TTextWidget(l.amountX + l.step * i, ROW_Y, 50, ROW_HEIGHT, "", FONT, TEXT_COLOUR,
                                           RESOURCE_BAR_AMOUNT + i, 0, 0));
    resourceAreas[i] = Place(new TClickArea(l.areaX + l.step * i, ROW_Y, l.areaWidth, ROW_HEIGHT, RESOURCE_BAR_AREA + i, 1));
  }
  dateText = Place(new TTextWidget(l.dateX, ROW_Y, l.dateWidth, ROW_HEIGHT, "", FONT, TEXT_COLOUR, RESOURCE_BAR_DATE, 1, 0));
}

TResourceBar::~TResourceBar() { DeleteControls(); }

// Without a valid viewing player the background keeps the colour it had.
void TResourceBar::ColourBackground() {
  if (Player* viewer = PlayerAt(viewingPlayerIndex)) background->SetPlayerColour(viewer->colour);
}

void TResourceBar::FillDate() {
  if (!game) return;
  // The casts make month, week and day print as unsigned 16-bit values. The formatted string is a
  // temporary that lives until SetText returns.
  dateText->SetText(FormatString("%s: %d, %s: %d, %s: %d", GeneralText(TEXT_MONTH), static_cast<uint16_t>(game->month),
                                 GeneralText(TEXT_WEEK), static_cast<uint16_t>(game->week), GeneralText(TEXT_DAY),
                                 static_cast<uint16_t>(game->day))
                        .c_str());
}

void TResourceBar::Update(bool redraw, bool update) {
  ColourBackground();
  Player* viewer = PlayerAt(viewingPlayerIndex);
  // Without a viewing player the amounts are emptied, so no earlier player's figures stay behind.
  for (int i = 0; i < NUM_RESOURCES; ++i)
    amountTexts[i]->SetText(viewer ? FormatString("%d", viewer->resources[i]).c_str() : "");
  FillDate();
  // The update flag counts only together with redraw; with redraw false just the controls'
  // contents change.
  if (redraw) Redraw(update, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

void TResourceBar::ShowDateOnly() {
  ColourBackground();
  for (TTextWidget* text : amountTexts) text->SetText("");
  FillDate();
  Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}
