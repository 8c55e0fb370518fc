// The puzzle map and the dig for the grail. The puzzle shows the local player's pieces over
// the map around the grail: first every piece, then (when the map has obelisks) the map drawn
// beneath in an old map's brown with the grail's mark, the still hidden pieces over it, and a
// slow blend from the full puzzle to that picture. The dig leaves a hole wherever it happens,
// gives the grail to the hero on its cell, and refreshes every player's grail estimate.
#include <cmath>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "adventure/screen/TPuzzleWindow.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Sprite.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/Game.h"
#include "world/GrailEstimate.h"
#include "world/MapPoint.h"
#include "world/tables/ArtifactTraits.h"

namespace {

constexpr int TEXT_HERO_HAS_MOVED = 57;
constexpr int TEXT_GRAIL_FOUND = 59;
constexpr int TEXT_NOTHING_HERE = 60;
constexpr int TEXT_CANNOT_DIG_WATER = 61;
constexpr int TEXT_CANNOT_DIG_HERE = 98;
constexpr int TEXT_BACKPACK_FULL = 248;
constexpr int HOLE_CLASS = 124;
constexpr int GRAIL_ARTIFACT = 2;
constexpr int TERRAIN_WATER_CODE = 8;
constexpr int ULTIMATE_SOUND_GROUP = 3;
// The map under the puzzle in an old map's brown, its colour much reduced.
constexpr float PUZZLE_MAP_HUE = 0.1f;
constexpr float PUZZLE_MAP_SATURATION = 0.625f;
// The blend from the full puzzle to the uncovered map: each of its steps lasts this long.
constexpr int REVEAL_STEP_MS = 220;

void Tell(const std::string& text, int componentKind = COMPONENT_NONE, int value = 0) {
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_OK, -1, -1, componentKind, value, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
}

// A coordinate of a packed puzzle origin, which may lie a few cells off the map's top or left.
int SignedField(int value) { return value >= 512 ? value - 1024 : value; }

}  // namespace

void AdvManager::ShowPuzzleMap() {
  if (!game || !heroWindowManager || !heroWindowManager->screen) return;
  SetCursorFrame(0);
  PutSelectedHeroOnMap(false, true);
  const int local = game->GetLocalPlayerIndex();
  game->UpdatePuzzle(local, false);
  TPuzzleWindow window(PuzzleTypeOf(*game, local));
  SoundPlay obelisk = PlaySound("Obelisk.wav");
  // The pictures go over the window once it is shown, or its background would cover them.
  auto drawPuzzle = [&](InputEvent&) {
    Bitmap16& screen = *heroWindowManager->screen;
    window.DrawPieces(true);
    DrawMapViewCorners();
    heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
    if (game->obeliskCount == 0) return EVENT_USED;
    heroWindowManager->SaveRegion(VIEW_LEFT, VIEW_TOP, VIEW_WIDTH, VIEW_HEIGHT);
    const uint32_t origin = game->GetPuzzleMapOrigin();
    const int ox = SignedField(mappoint::X(origin)), oy = SignedField(mappoint::Y(origin));
    const int level = game->grailLevel;
    const bool wasTerrainOnly = terrainOnlyView;
    const int shiftX = viewShiftX, shiftY = viewShiftY;
    terrainOnlyView = true;
    viewShiftX = viewShiftY = 0;
    DrawMapViewAt(ox, oy, level, true, false);
    terrainOnlyView = wasTerrainOnly;
    viewShiftX = shiftX;
    viewShiftY = shiftY;
    if (sprites.arrows)
      sprites.arrows->DrawTile(0, 0, 0, 32, 32, Target(), VIEW_LEFT + 32 * (game->grailX - ox),
                               VIEW_TOP + 32 * (game->grailY - oy), false, false);
    screen.SetHueSaturation(VIEW_LEFT, VIEW_TOP, VIEW_WIDTH, VIEW_HEIGHT, PUZZLE_MAP_HUE, PUZZLE_MAP_SATURATION);
    const int hidden = window.DrawPieces(false);
    DrawMapViewCorners();
    if (hidden == PUZZLE_PIECES) heroWindowManager->DropSavedRegion();
    else heroWindowManager->CrossFadeRegion(VIEW_LEFT, VIEW_TOP, VIEW_WIDTH, VIEW_HEIGHT, REVEAL_STEP_MS);
    return EVENT_USED;
  };
  heroWindowManager->RunModalWithRefresh(
      &window, [&window](InputEvent& event) { return window.OnEvent(event); }, drawPuzzle, false);
  StopSoundAndRelease(obelisk.sample, obelisk.handle);
  if (worldViewOpen) return;
  DrawScreen(true);
  if (terrainMusicIndex >= 0 && soundManager) soundManager->PlayTerrainMusic(terrainMusicIndex);
  UpdateAmbientSoundsAtViewCentre(true);
}

int AdvManager::Dig(int x, int y, int level) {
  Hero* hero = SelectedHero();
  if (!game || !currentPlayer || !hero) return 1;
  const bool human = currentPlayer->IsHuman();
  auto refuse = [&](int text) {
    if (human) Tell(GeneralText(text));
    else currentPlayer->grailEstimate = mappoint::INVALID;
    return 1;
  };
  if (hero->movementLeft != hero->maxMovement) return refuse(TEXT_HERO_HAS_MOVED);
  if (hero->CountBackpackArtifacts(false) >= BACKPACK_SIZE) return refuse(TEXT_BACKPACK_FULL);
  EnsureSelection(false, false, true);
  if (x == -1) {
    x = hero->placement.x;
    y = hero->placement.y;
    level = hero->placement.level;
  }
  if (!game->map.IsOnMap(x, y, level)) return 1;
  const MapCell& cell = game->map.Cell(x, y, level);
  if (!IsDiggable(*game, cell))
    return refuse(cell.terrain == TERRAIN_WATER_CODE ? TEXT_CANNOT_DIG_WATER : TEXT_CANNOT_DIG_HERE);

  SoundPlay dig{};
  if (human) dig = PlaySound("DIGSOUND.82M");
  if (game->SpawnMapObject(x, y, level, HOLE_CLASS, 0, 0) >= 0 && ownSprites_)
    while (templateSprites.size() < game->map.templates.size())
      templateSprites.push_back(
          ResourceManager::GetSprite(game->map.templates[templateSprites.size()].spriteName.c_str()));
  const bool grail = game->grailPresent && game->grailX == x && game->grailY == y && game->grailLevel == level;
  if (grail) {
    if (human) {
      PlaySoundAndForget("UltimateArtifact.wav", -1, ULTIMATE_SOUND_GROUP);
      Tell(FormatString("%s%s", GeneralText(TEXT_GRAIL_FOUND), artifactTraits[GRAIL_ARTIFACT].name.c_str()));
      Tell(artifactTraits[GRAIL_ARTIFACT].description, COMPONENT_ARTIFACT, GRAIL_ARTIFACT);
      if (terrainMusicIndex >= 0 && soundManager) soundManager->PlayTerrainMusic(terrainMusicIndex);
    }
    hero->GiveArtifact(Artifact{GRAIL_ARTIFACT, -1}, true);
    game->grailPresent = 0;
  } else if (human) {
    Tell(GeneralText(TEXT_NOTHING_HERE));
  }
  if (human) WaitForSoundAndRelease(-1, dig.sample, dig.handle);
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!game->playerDefeated[static_cast<size_t>(p)]) game->UpdatePlayerGrailEstimate(p);
  hero->movementLeft = 0;
  UpdateStatusPanel(true, true, true);
  if (currentPlayer->IsLocalHuman() && !hero->CanMove()) {
    ShowRoute(true, true);
    if (window) window->RedrawHeroList(-1, true, true);
    UpdateNextHeroButton();
  }
  InvalidateRouteSearch();
  return 1;
}
