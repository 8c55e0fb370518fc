// A building appearing on the town screen: built in the town record, cross-faded in over the
// old picture while the build sound plays, its outline then blinking through seven colours;
// and a hero hired in the tavern stepping into the visitor strip the same way.
#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/gfx/Palette.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MainWindow.h"
#include "engine/media/SoundManager.h"
#include "engine/ui/TPicture16.h"
#include "engine/ui/TWidget.h"
#include "platform/Clock.h"
#include "town/TArmyStrip.h"
#include "town/TTavernDialog.h"
#include "town/TTownWindow.h"
#include "town/TownBuildingSprite.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Town.h"

namespace {

constexpr const char* BUILD_SOUND = "buildtwn.wav";
constexpr int SINGLE_FADE_STEP_MS = 66;
constexpr int DEFAULT_FADE_STEP = -1;  // the window manager's own step time
constexpr int BLINK_STEPS = 7, BLINK_STEP_MS = 100;
constexpr int BLINK_FIRST_COLOUR = 128;
constexpr int OUTLINE_ENTRY = 96;
constexpr int VISITOR_X = 241, VISITOR_Y = 483, STRIP_WIDTH = 494, STRIP_HEIGHT = 64;

struct Rect {
  int x, y, w, h;
};

// The smallest rectangle holding both: {10, 20, 30, 40} and {35, 10, 20, 15} reach right to 55 and
// down to 60, giving {10, 10, 45, 50}.
Rect Union(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

}  // namespace

void TownManager::DrawTownView(bool paintMap) {
  Bitmap16* screen = heroWindowManager ? heroWindowManager->screen.get() : nullptr;
  if (!town || !window) return;
  if (paintMap) window->buildingMap.Clear();
  if (background && screen) background->DrawAbsolute();
  // The list order is the drawing order: later buildings cover earlier ones, and their masks do
  // the same in the id map, so a press reaches the building seen on top.
  for (auto& sprite : buildingSprites) {
    if (screen)
      sprite->Draw(*town, *screen, true, paintMap ? &window->buildingMap : nullptr, outlinedBuilding,
                   settings.townOutlines != 0);
    IdleTick();
  }
}

void TownManager::UpdateDwellingsShown() {
  // Slots 0 to 6 hold the plain dwelling's number or, when the upgraded one stands, that number
  // plus 7. For level 2, building 39 decides between 2 and 9. The town must be set.
  for (int level = 0; level < DWELLING_LEVELS; ++level)
    dwellingShown[static_cast<size_t>(level)] =
        static_cast<uint8_t>(town->TestBuildingBit(37 + level, true) ? level + 7 : level);
}

void TownManager::BuildWithAnimation(int building) {
  if (!town || town->TestBuildingBit(building, true)) return;
  // The view is drawn while the town record is still unchanged, so the screen holds the old
  // picture for the fade to start from.
  DrawTownView(false);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, TTownWindow::VIEW_HEIGHT);
  // The town may report another building than the one asked for (a horde and its upgraded
  // dwelling become the upgraded horde): that one is shown going up.
  const int built = town->Build(building, true, true);
  // Passing false keeps each animation at its current frame, so buildings already standing do not
  // jump back to frame 0 during the fade.
  for (auto& sprite : buildingSprites) sprite->SetShown(town->TestBuildingBit(sprite->building, false), false);

  // Stays -1 when no sprite stands for the building; the fade, sound and blinking are then
  // skipped, but the clean-up and full redraw below still run.
  int shown = -1;
  for (size_t i = 0; i < buildingSprites.size(); ++i)
    if (buildingSprites[i]->building == built) shown = static_cast<int>(i);
  SoundPlay sound;
  if (shown >= 0) {
    const TownBuildingSprite& s = *buildingSprites[static_cast<size_t>(shown)];
    Rect region{s.x, s.y, s.width, s.height};
    int stepTime = SINGLE_FADE_STEP_MS;
    const int type = town->townType;
    // Building 12 built as 12 pairs with 27 + 12 - 11 = 28. The region grows to cover both,
    // because the fade works on a single rectangle.
    if ((type == 1 || type == 4) && building >= 11 && building <= 13) {
      // The hall of these towns grows a wing of its own (27-29) beside it: both fade in.
      for (auto& other : buildingSprites)
        if (other->building == 27 + built - 11) region = Union(region, {other->x, other->y, other->width, other->height});
      stepTime = DEFAULT_FADE_STEP;
    } else if (type == 5 && built == 4 && town->TestBuildingBit(21, false)) {
      for (auto& other : buildingSprites)
        if (other->building == 21) other->animationFrame += 10;
    }
    // The order matters: the old pixels are saved, the new view is drawn over them in the screen
    // buffer, and the cross-fade then goes from the saved picture to the drawn one.
    if (heroWindowManager) heroWindowManager->SaveRegion(region.x, region.y, region.w, region.h);
    DrawTownView(true);
    // Started before the fade so that it plays along with the fade and the blinking; the sample is
    // waited for and released further down.
    sound = PlaySound(BUILD_SOUND);
    if (heroWindowManager) heroWindowManager->CrossFadeRegion(region.x, region.y, region.w, region.h, stepTime);
    BlinkOutline(shown, region.x, region.y, region.w, region.h);
  }
  if (sound.sample) WaitForSoundAndRelease(-1, sound.sample, sound.handle);
  IdleTick();
  // BlinkOutline leaves the new building outlined, so this is cleared before RedrawAll draws the
  // view again.
  outlinedBuilding = -1;
  pendingBuilding = -1;
  if (heroWindowManager) heroWindowManager->SendEvent(EVENT_COMMAND, CMD_CLEAR_FLAGS, TOWN_EXIT, TOWN_DIM_FLAGS);
  // The dwelling numbers are renewed before RedrawAll, so that the redraw works with the new
  // state.
  UpdateDwellingsShown();
  RedrawAll();
}

void TownManager::BlinkOutline(int spriteIndex, int x, int y, int width, int height) {
  if (spriteIndex < 0 || static_cast<size_t>(spriteIndex) >= buildingSprites.size()) return;
  TownBuildingSprite& sprite = *buildingSprites[static_cast<size_t>(spriteIndex)];
  outlinedBuilding = sprite.building;
  Bitmap8* outline = sprite.outline;
  // The palette entry belongs to the sprite's outline picture and outlasts the blinking, so its
  // colour is kept to be put back. A building without an outline still goes through the timed
  // redraws.
  const uint16_t saved = outline ? outline->palette.colours[OUTLINE_ENTRY] : 0;
  auto show = [&] {
    DrawTownView(true);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(x, y, width, height);
  };
  for (int step = 0; step < BLINK_STEPS; ++step) {
    const uint32_t start = platform::TimeGetTime();
    // Changing one palette entry recolours the outline without touching its pixels. The seven
    // steps take game colours 128 to 134.
    if (outline && gamePalette) outline->palette.colours[OUTLINE_ENTRY] = gamePalette->colours[BLINK_FIRST_COLOUR + step];
    show();
    IdleTick();
    // The wait counts from the start of the step, so drawing time is included: after 30 ms of
    // drawing, 70 ms remain.
    WaitUntil(start + BLINK_STEP_MS);
  }
  if (outline) outline->palette.colours[OUTLINE_ENTRY] = saved;
  // One more drawing shows the outline in its restored colour; outlinedBuilding stays set for the
  // caller to clear.
  show();
}

void TownManager::MakeVisitorStrip() {
  // Any other pointer to the old strip dangles from here on, so callers clear the hover, source
  // and target strips first. A strip is made even without a hero, with a crest and no army.
  delete exchangeState.visitorStrip;
  exchangeState.visitorStrip = new TArmyStrip;
  if (Hero* hero = VisitingHero())
    exchangeState.visitorStrip->Init(VISITOR_X, VISITOR_Y, 1, STRIP_OWNER_PORTRAIT, hero->portrait, hero->owner,
                                     &hero->army, false, window, hero->id);
  else
    exchangeState.visitorStrip->Init(VISITOR_X, VISITOR_Y, 1, STRIP_OWNER_CREST, -1,
                                     game ? game->GetLocalPlayerIndex() : 0, nullptr, false, window);
}

void TownManager::OpenTavern() {
  if (!town || !game) return;
  const int hired = RunTavernDialog();
  // A closed dialog or a failed hiring leaves the screen and the strips untouched.
  if (hired < 0 || !HireTavernHero(town, 0)) return;
  // Draws the town again with the old visitor strip, which is the picture saved next as the start
  // of the fade.
  RedrawAll();
  if (heroWindowManager) heroWindowManager->SaveRegion(VISITOR_X, VISITOR_Y, STRIP_WIDTH, STRIP_HEIGHT);
  // The strips point at the old visitor strip no longer.
  for (TArmyStrip** strip : {&exchangeState.hoverStrip, &exchangeState.sourceStrip, &exchangeState.targetStrip})
    if (*strip == exchangeState.visitorStrip) *strip = nullptr;
  MakeVisitorStrip();
  const SoundPlay sound = PlaySound(BUILD_SOUND);
  exchangeState.splitMode = false;
  if (window) window->Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  if (exchangeState.garrisonStrip) exchangeState.garrisonStrip->Update(false, -1);
  exchangeState.visitorStrip->Update(false, -1);
  if (heroWindowManager)
    heroWindowManager->CrossFadeRegion(VISITOR_X, VISITOR_Y, STRIP_WIDTH, STRIP_HEIGHT, DEFAULT_FADE_STEP);
  if (sound.sample) WaitForSoundAndRelease(-1, sound.sample, sound.handle);
  // Open grants these bonuses only to heroes present on entry, so a hero hired during the visit
  // gets them here.
  if (Hero* hero = VisitingHero()) town->GrantVisitBonuses(*hero);
}
