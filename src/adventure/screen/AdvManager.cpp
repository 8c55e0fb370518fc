#include "adventure/screen/AdvManager.h"

#include <cstdio>

#include "adventure/screen/MapViewTables.h"
#include "engine/HeroWindowManager.h"
#include "engine/MainWindow.h"
#include "engine/Palette.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "platform/Clock.h"
#include "world/Game.h"

AdvManager* advManager = nullptr;

AdvManager::AdvManager() { showMoves = true; }

AdvManager::~AdvManager() { ReleaseMapSprites(); }

int AdvManager::Open(int newPriority) {
  showMoves = false;
  computerCoverDrawn = false;
  if (game) {
    const GameMap& map = game->map;
    routeMarks.assign(static_cast<size_t>(map.size) * map.size * map.Levels(), 0);
  }
  routeShown = routeSearchValid = false;
  animationHold = false;
  LoadMapSprites();
  nextMapAnimationTime = platform::TimeGetTime() + MAP_ANIMATION_TICK_MS;
  showMoves = currentPlayer && currentPlayer->IsLocalHuman();
  if (game) {
    InitView();
    DrawScreen(true);
  }
  priority = newPriority;
  kind = MANAGER_ADVENTURE;
  state = MANAGER_OPEN;
  SetName("advManager");
  if (currentPlayer && currentPlayer->heroCount > 0) SelectHero(currentPlayer->heroIds[0], false, false, true);
  return 0;
}

void AdvManager::Close() {
  ReleaseMapSprites();
  routeMarks.clear();
  selectedHeroLifted = false;
  state = MANAGER_CLOSED;
}

int AdvManager::Main(InputEvent& event) {
  if (state == MANAGER_SUSPENDED) return EVENT_UNUSED;
  if (event.type == 0) {
    AnimationTick();
    return EVENT_USED;
  }
  return EVENT_UNUSED;
}

void AdvManager::LoadMapSprites() {
  ReleaseMapSprites();
  auto get = [](const char* name) { return ResourceManager::GetSprite(name); };
  static const char* const kTerrain[10] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                           "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
  static const char* const kRivers[4] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def"};
  static const char* const kRoads[3] = {"dirtrd.def", "gravrd.def", "cobbrd.def"};
  static const char* const kCorners[4] = {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"};
  static const char kColourLetters[9] = "lgrdbpwk";
  char name[32];
  sprites.attack = get("avwattak.def");
  for (int i = 0; i < 10; ++i) sprites.terrain[i] = get(kTerrain[i]);
  for (int i = 0; i < 4; ++i) sprites.rivers[i + 1] = get(kRivers[i]);
  for (int i = 0; i < 3; ++i) sprites.roads[i + 1] = get(kRoads[i]);
  sprites.edge = get("edg.def");
  sprites.arrows = get("adag.def");
  for (int i = 0; i < 4; ++i) sprites.corners[i] = get(kCorners[i]);
  sprites.shroud = get("tshrc.def");
  sprites.shroudEdges = get("tshre.def");
  for (int i = 0; i < 16; ++i) {
    std::snprintf(name, sizeof name, "ah%02d_.def", i);
    sprites.heroes[i] = get(name);
  }
  for (int kind = 0; kind < 3; ++kind) {
    std::snprintf(name, sizeof name, "ab%02d_.def", kind + 1);
    sprites.boats[kind] = get(name);
    std::snprintf(name, sizeof name, "abm%02d_.def", kind + 1);
    sprites.wakes[kind] = get(name);
    for (int c = 0; c < 8; ++c) {
      std::snprintf(name, sizeof name, "abf%02d%c.def", kind + 1, kColourLetters[c]);
      sprites.boatFlags[kind][c] = get(name);
    }
  }
  for (int c = 0; c < 8; ++c) {
    std::snprintf(name, sizeof name, "af%02d.def", c);
    sprites.heroFlags[c] = get(name);
  }
  sprites.radar = get("radar.def");
  if (game)
    for (const ObjectTemplate& t : game->map.templates) templateSprites.push_back(get(t.spriteName.c_str()));
  if (Palette* palette = ResourceManager::GetPalette("game.pal")) {
    for (int i = 0; i < 9; ++i) ownerColours[i] = palette->colours[63 + i];
    ResourceManager::Release(palette);
  }
  ownSprites_ = true;
}

void AdvManager::ReleaseMapSprites() {
  if (!ownSprites_) return;
  auto release = [](Sprite*& s) {
    if (s) ResourceManager::ReleaseSprite(s);
    s = nullptr;
  };
  for (auto& s : sprites.terrain) release(s);
  for (auto& s : sprites.rivers) release(s);
  for (auto& s : sprites.roads) release(s);
  release(sprites.edge);
  release(sprites.arrows);
  for (auto& s : sprites.corners) release(s);
  release(sprites.shroud);
  release(sprites.shroudEdges);
  release(sprites.radar);
  release(sprites.attack);
  for (auto& s : sprites.heroes) release(s);
  for (auto& s : sprites.boats) release(s);
  for (auto& s : sprites.wakes) release(s);
  for (auto& s : sprites.heroFlags) release(s);
  for (auto& kind : sprites.boatFlags)
    for (auto& s : kind) release(s);
  for (auto& s : templateSprites) release(s);
  templateSprites.clear();
  ownSprites_ = false;
}

void AdvManager::AnimationTick() {
  uint32_t now = platform::TimeGetTime();
  if (static_cast<int32_t>(now - nextMapAnimationTime) < 0) return;
  if (!walking) walkFrame = 0;
  DrawMapView(false);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
  now = platform::TimeGetTime();
  int32_t late = static_cast<int32_t>(now - nextMapAnimationTime);
  if (late >= 0 && !animationHold) {
    ++animationFrame;
    nextMapAnimationTime += static_cast<uint32_t>(std::max<int32_t>(MAP_ANIMATION_TICK_MS, late));
  }
  PumpMessages();
}

void AdvManager::UpdateMapViewOnScreen() {
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, VIEW_TOP, 608, VIEW_HEIGHT);
  AnimationTick();
}

// Hooks to the adventure window and the network listener; they do nothing until those exist.
bool AdvManager::NetworkListenerHolds() const { return false; }
void AdvManager::RedrawChatHistory() {}
void AdvManager::UpdateStatusPanel(bool) {}
void AdvManager::SetMoveButtonEnabled(bool enabled) { moveButtonEnabled = enabled; }
void AdvManager::SetControlDimmed(int, bool) {}
void AdvManager::ShowLevel(int level) { shownLevel = level; }
void AdvManager::RedrawSelectionControls() {}
void AdvManager::RedrawWindowControls() {}
void AdvManager::SetCursorFrame(int) {}
