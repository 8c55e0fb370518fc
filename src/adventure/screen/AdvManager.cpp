#include "adventure/screen/AdvManager.h"

#include <cstdio>

#include "adventure/screen/MapViewTables.h"
#include "engine/HeroWindowManager.h"
#include "engine/MainWindow.h"
#include "engine/Palette.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "net/CDPlaySession.h"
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
  ReleaseAmbientSounds();
  ReleaseMapSprites();
  routeMarks.clear();
  selectedHeroLifted = false;
  state = MANAGER_CLOSED;
}

int AdvManager::Main(InputEvent& event) {
  if (state == MANAGER_SUSPENDED) return EVENT_UNUSED;
  auto exitRequest = [&event] {
    event.type = EVENT_EXIT_REQUEST;
    event.subtype = EXIT_END_LOOP;
    return EVENT_REWRITTEN;
  };
  if (gameOver) return exitRequest();
  // A computer player's turn (or the solo player's) is played here whole, then ended.
  if (game && currentPlayer) {
    bool solo = soloPlay && currentPlayerIndex == soloPlayer;
    if (!currentPlayer->IsHuman() || solo) {
      if (!networkGameFlag || game->NoHumanPlayerAfter(game->GetLocalPlayerIndex()) || solo) {
        Player& player = *currentPlayer;
        if (solo) player.isHuman = player.isLocal = 0;
        playComputerTurn(currentPlayerIndex);
        if (solo) {
          player.isHuman = player.isLocal = 1;
          viewerMask = 0xFF;
        }
        EndTurn();
        return gameOver ? exitRequest() : EVENT_USED;
      }
    }
  }
  if (applicationActive) EdgeScroll(pointerX, pointerY);
  int result = EVENT_USED;
  switch (event.type) {
    case EVENT_NONE: AnimationTick(); break;
    case EVENT_MOUSE_MOVE:
      pointerX = event.x;
      pointerY = event.y;
      break;
    default: break;
  }
  if (gameOver) return exitRequest();
  return result;
}

void AdvManager::EdgeScroll(int x, int y) {
  uint32_t now = platform::TimeGetTime();
  bool outside = x < 0 || y < 0 || x >= 800 || y >= 600;
  if (outside || (x >= 16 && x <= 784 && y >= 16 && y <= 584)) {
    scrollClock = now;
    return;
  }
  int direction = x < 16 ? (y < 16 ? 7 : y > 584 ? 5 : 6) : x > 784 ? (y < 16 ? 1 : y > 584 ? 3 : 2) : (y < 16 ? 0 : 4);
  int32_t since = static_cast<int32_t>(now - scrollClock);
  if (since < 70) return;
  scrollClock = since >= 140 ? now - 70 : scrollClock + 70;
  bool moved = ScrollView(direction, true);
  // At the map's edge the scroll arrow turns back into the plain pointer.
  if (!moved && cursorFrame >= 32 && cursorFrame <= 39) SetCursorFrame(0);
}

void AdvManager::EndTurn() { endTurn(); }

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
void AdvManager::SetMoveButtonEnabled(bool enabled) { moveButtonEnabled = enabled; }
void AdvManager::SetControlDimmed(int, bool) {}
void AdvManager::ShowLevel(int level) { shownLevel = level; }
void AdvManager::RedrawSelectionControls() {}
void AdvManager::RedrawWindowControls() {}
void AdvManager::SetCursorFrame(int frame) { cursorFrame = frame; }
