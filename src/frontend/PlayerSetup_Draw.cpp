// Drawing of the option rows into the screen bitmap: the colour's panel, then the town, hero
// and bonus pictures with their names, as the set-up table decides them.
#include <string>

#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/StartupTexts.h"
#include "frontend/PlayerSetup.h"
#include "frontend/ScenarioList.h"

namespace {

constexpr int ROW_TOP = 128;     // y of row 0, five pixels above its controls
constexpr int ROW_STEP = 50;
constexpr int TEXT_COLOUR = 1;
constexpr int STAR_ARTIFACT = 9;
constexpr int STAR_GOLD = 8;
constexpr int STAR_RANDOM = 10;

// A null picture is skipped, so one missing image leaves a gap and the rest of the row is still
// drawn.
void Picture(Bitmap8* picture, Bitmap16& screen, int x, int y) {
  if (picture) picture->BlitTo(0, 0, picture->width, picture->height, screen, x, y, false);
}

void Frame(Sprite* sprite, Bitmap16& screen, int frame, int x, int y) {
  if (sprite) sprite->DrawWholeFrame(frame, PixelTarget::Of(screen), x, y, false, true);
}

void Caption(const OptionArt& art, Bitmap16& screen, const std::string& text, int x, int y) {
  if (art.tiny) art.tiny->DrawText(text, screen, x, y, 71, 16, TEXT_COLOUR, TEXT_ALIGN_CENTRE, -1);
}

}  // namespace

void DrawOptionRow(const PlayerSetup& setup, Bitmap16& screen, const OptionArt& art, int colour, int row) {
  // The colour indexes the panels below, so anything outside 0 to 7 draws nothing. The row is not
  // checked here.
  if (colour < 0 || colour >= 8) return;
  // Row 2 gives 128 + 50 * 2 = 228, which puts its pictures at 230 and its captions at 262. The
  // row sets the place on screen, while the colour picks the panel and the choices shown.
  const int y = ROW_TOP + ROW_STEP * row;
  Picture(art.panels[static_cast<size_t>(colour)], screen, 57, y);

  const int town = setup.RowTown(colour);
  if (town >= 0) {
    // Each town takes two frames, counted from frame 2, and the first of the pair is drawn: town 0
    // uses frame 2, town 3 uses frame 8.
    Frame(art.towns, screen, 2 * town + 2, 176, y + 2);
    Caption(art, screen, ArrayTextLine(ARRAY_TEXT_TOWN + town), 164, y + 34);
  } else {
    Picture(art.randomTown, screen, 176, y + 2);
    Caption(art, screen, GeneralText(TEXT_RANDOM), 164, y + 34);
  }

  const int hero = setup.RowHero(colour);
  // A hero number past the end of the portraits falls through to the random or no-hero picture, as
  // a negative one does.
  if (hero >= 0 && static_cast<size_t>(hero) < art.portraits.size()) Picture(art.portraits[static_cast<size_t>(hero)], screen, 252, y + 2);
  else Picture(setup.RowOffersRandomHero(colour) ? art.randomHero : art.noHero, screen, 252, y + 2);
  Caption(art, screen, setup.RowHeroName(colour), 240, y + 34);

  const int bonus = setup.RowBonus(colour);
  Frame(art.bonuses, screen, StartingBonusFrame(bonus, town), 328, y + 2);
  Caption(art, screen, StartingBonusName(bonus), 316, y + 34);
}

int StartingBonusFrame(int bonus, int townType) {
  switch (bonus) {
    case BONUS_ARTIFACT: return STAR_ARTIFACT;
    case BONUS_GOLD: return STAR_GOLD;
    // The picture of a resource bonus follows the town: town 5 draws frame 5, and an undecided
    // town (-1) draws frame 0.
    case BONUS_RESOURCE: return townType < 0 ? 0 : townType;
    default: return STAR_RANDOM;
  }
}

std::string StartingBonusName(int bonus) {
  // The bonus is an offset into the array texts. BONUS_RANDOM and values outside the range take
  // the general text instead.
  return bonus >= BONUS_ARTIFACT && bonus < BONUS_RANDOM ? ArrayTextLine(ARRAY_TEXT_BONUS + bonus)
                                                          : GeneralText(TEXT_RANDOM);
}
