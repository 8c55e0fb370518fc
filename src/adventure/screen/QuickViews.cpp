/*
 * Builds the popup windows for heroes, towns, garrisons and monsters from the detail level the
 * caller passes. The hero and town views lay a background, then the status panel's summary, then
 * an army row when the detail allows it and the army has stacks. The monster view is a framed
 * window with a picture and lines of text. A caller constructs a view, places it, runs
 * ShowPopupUntilRelease and then deletes it.
 */
#include "adventure/screen/QuickViews.h"

#include <algorithm>

#include "adventure/screen/ArmyRow.h"
#include "adventure/screen/StatusModePanels.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600;
constexpr int32_t POPUP_FLAGS = WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW;
constexpr int VIEW_WIDTH = 194, VIEW_HEIGHT = 186;
constexpr int GARRISON_WIDTH = 188, GARRISON_HEIGHT = 182;
constexpr int GARRISON_CLASS = 33;
constexpr int CONCEALMENT_ALL_ALIKE = 3;  // every stack shown as the best creature of the owner's town
constexpr int COUNTS_HIDDEN_FROM = 2;     // concealment levels that hide the counts
constexpr int LAST_TOWN_CREATURE = 117;

// General texts of the monster's attitude: 0 and 1 by the first two, 2 and 3 by the next two.
constexpr int ATTITUDE_TEXTS[4] = {246, 247, 244, 245};

int LocalColour() { return game ? game->GetLocalPlayer().colour : 0; }

// An owner outside the player range, such as -1 for nobody, gets the local player's colour, and
// colour 0 when there is no game.
int OwnerColour(int owner) {
  return game && owner >= 0 && owner < MAX_PLAYERS ? game->players[owner].colour : LocalColour();
}

const CreatureTraits* Traits(int creature) {
  return creature >= 0 && creature < NUM_CREATURES ? &creatureTraits[creature] : nullptr;
}

// The first creature of the highest value among the candidates (-1 when none qualify).
template <class Candidate>
int BestCreature(int first, int last, Candidate isCandidate) {
  // Only a strictly higher value replaces the best, so ties keep the lower creature number. The
  // loop also stops at the table's end, whatever last is.
  int best = -1;
  for (int c = first; c <= last && c < NUM_CREATURES; ++c)
    if (isCandidate(c) && (best < 0 || creatureTraits[c].aiValue > creatureTraits[best].aiValue)) best = c;
  return best;
}

}  // namespace

// The centre is clamped so that half the popup fits on either side. A 194 x 186 view asked for at
// (10, 590) has its centre moved to (97, 506) and its corner at (0, 413). The inner max keeps the
// clamp's upper bound from falling below its lower one for a popup larger than the screen.
std::pair<int, int> PopupCorner(int x, int y, int width, int height) {
  const int halfWidth = width / 2, halfHeight = height / 2;
  int cx = std::clamp(x, halfWidth, std::max(halfWidth, SCREEN_WIDTH - 1 - halfWidth));
  int cy = std::clamp(y, halfHeight, std::max(halfHeight, SCREEN_HEIGHT - 1 - halfHeight));
  return {cx - halfWidth, cy - halfHeight};
}

// --- TQuickView --------------------------------------------------------------------------------

TQuickView::TQuickView(int width, int height)
    : TWindow(200, 200, width, height, POPUP_FLAGS),
      content(this, CONTENT_X, CONTENT_Y, width - CONTENT_X, height - CONTENT_Y) {}

void TQuickView::CentreOn(int cx, int cy) {
  auto [left, top] = PopupCorner(cx, cy, width, height);
  x = left;
  y = top;
}

void TQuickView::AddBackground(const char* name, int playerColour) {
  // Positions in the content panel count from its own origin, so the negative offsets bring the
  // picture back to the window's corner.
  TPicture* background = content.AddPicture(-CONTENT_X, -CONTENT_Y, VIEW_WIDTH, VIEW_HEIGHT, 2000, name);
  if (playerColour >= 0) background->SetPlayerColour(playerColour);
}

// --- THeroQuickView ----------------------------------------------------------------------------

int THeroQuickView::ConcealedCreature(const Hero& hero) {
  const Army& army = hero.army;
  // Levels 0-2 show every stack as the most valuable creature really in the army; level 3 no
  // longer looks at the army but takes the best creature of the owner's town type. Any other
  // level, negative ones included, leaves the stacks as they are.
  if (hero.spell4Level >= 0 && hero.spell4Level < CONCEALMENT_ALL_ALIKE)
    return BestCreature(0, NUM_CREATURES - 1, [&](int c) { return army.HasCreatureType(c); });
  if (hero.spell4Level == CONCEALMENT_ALL_ALIKE) {
    int townType = -1;
    if (game && hero.owner >= 0 && hero.owner < MAX_PLAYERS) townType = game->setup.townType[hero.owner];
    return BestCreature(0, LAST_TOWN_CREATURE, [&](int c) { return creatureTraits[c].town == townType; });
  }
  return -1;
}

THeroQuickView::THeroQuickView(const Hero& hero, int detail) : TQuickView(VIEW_WIDTH, VIEW_HEIGHT) {
  AddBackground("heroqvbk.pcx", OwnerColour(hero.owner));
  PlaceHeroSummary(content, hero, detail > 1);
  // The summary is already placed, so a hero without stacks still gets portrait and name.
  if (detail <= 0 || hero.army.CountStacks() == 0) return;
  ArmyRowStyle style{.packed = true, .counts = detail > 1 ? ArmyRowStyle::EXACT : ArmyRowStyle::WORDS};
  style.shownCreature = ConcealedCreature(hero);
  // Hidden counts are passed on as 0 rather than left out: at level 2 the row prints 0, or the
  // size word for 0 at detail 1.
  style.hideCounts = hero.spell4Level >= COUNTS_HIDDEN_FROM;
  AddArmyRow(content, hero.army, 2011, style);
}

// --- TTownQuickView ----------------------------------------------------------------------------

TTownQuickView::TTownQuickView(Town& town, int detail) : TQuickView(VIEW_WIDTH, VIEW_HEIGHT) {
  AddBackground("townqvbk.pcx", OwnerColour(town.townOwner));
  PlaceTownSummary(content, town, detail >= 3);
  ShowArmy(town.GetGarrisonArmy(), detail);
}

// A garrison has no summary, so its name is placed by hand in the smaller window. The background
// keeps its own colours because no player colour is passed.
TTownQuickView::TTownQuickView(const Army& garrisonArmy, int detail) : TQuickView(GARRISON_WIDTH, GARRISON_HEIGHT) {
  AddBackground("townqvbk.pcx", -1);
  const char* name = GARRISON_CLASS < OBJECT_NAME_COUNT && objectNames[GARRISON_CLASS] ? objectNames[GARRISON_CLASS] : "";
  // 77 and 13 are measured from the window's corner; taking off the content offset gives (68, 2)
  // within the panel.
  content.AddText(77 - CONTENT_X, 13 - CONTENT_Y, 110, 24, name, "smalfont.fnt", 4, 2002, 0);
  ShowArmy(garrisonArmy, detail);
}

void TTownQuickView::ShowArmy(const Army& army, int detail) {
  if (detail < 1 || army.CountStacks() == 0) return;
  ArmyRowStyle style{.packed = true};
  // Detail 1 gives pictures only, 2 adds size words and 3 or more exact counts.
  style.counts = detail >= 3 ? ArmyRowStyle::EXACT : detail > 1 ? ArmyRowStyle::WORDS : ArmyRowStyle::NO_COUNTS;
  AddArmyRow(content, army, 2009, style);
}

// --- TCreatureQuickView ------------------------------------------------------------------------

std::string TCreatureQuickView::CountLine(bool known, int creature, int count) {
  // A creature number outside the table gives empty names instead of a read past its end.
  const CreatureTraits* traits = Traits(creature);
  const char* singular = traits ? traits->nameSingular.c_str() : "";
  const char* plural = traits ? traits->namePlural.c_str() : "";
  if (!known) return FormatString("%s %s", GetArmySizeText(count, 1), plural);
  // The division drops the rest, so 2999 prints as 2k. The limit is 1000 here, while the army row
  // shortens only counts above 9999.
  if (count >= 1000) return FormatString("%dk %s", count / 1000, plural);
  return FormatString("%d %s", count, count == 1 ? singular : plural);
}

std::string TCreatureQuickView::AttitudeLine(int attitude, int value) {
  // The range test guards the table index below; attitude 2, for instance, picks general text 244.
  if (attitude < 0 || attitude > 3) return std::string();
  return FormatText(GeneralText(ATTITUDE_TEXTS[attitude]), value);
}

TCreatureQuickView::TCreatureQuickView(int known, int creature, int count, int attitude, int value)
    : TFrameWindow(0, 0, 256, 256, POPUP_FLAGS) {
  auto add = [this](TWidget* widget) { AddWidget(Own(widget), -1); };
  add(new TSpriteWidget(99, 26, 58, 64, 1000, "TwCrPort.def", creature + 2, 0, false, 0, SPRITE_PLACE_CORNER));
  add(new TTextWidget(16, 110, 224, 36, CountLine(known != 0, creature, count).c_str(), "smalfont.fnt", 1, 1001, 1, 0));
  // An unknown monster gets no attitude line at all, so the popup does not give away what the
  // caller withheld.
  if (known)
    add(new TTextWidget(16, 156, 224, 74, AttitudeLine(attitude, value).c_str(), "smalfont.fnt", 1, 1001, 1, 0));
}

// With no window or no window manager it returns at once, without waiting.
void ShowPopupUntilRelease(TWindow* window) {
  if (window && heroWindowManager) heroWindowManager->WaitForClick(window);
}
