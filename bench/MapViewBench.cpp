// The adventure map view: a whole view (all passes, shroud, corners) of a 72 x 72 map drawn
// with the generator's map art, at several origins, beside memcpy of one 800 x 600 screen in
// the same run. The aim is a whole frame in under 2 ms on one core.
//
// The idle adventure screen: one second of its work at rest (the 180 ms map animation tick
// drawn and shown, the 200 ms palette cycling of water, lava and rivers), through the graphics
// layer's screen updates, beside memcpy of one whole screen for each frame it presents. The
// counters give the frames presented and the share of the screen's pixels they carried.
//
// The world view: the reduced map of a 144 x 144 map at each of its three zooms, beside the
// same memcpy of one screen.
//
// With TARNHOLT_MAPVIEW_PNG=FILE set, the picture at origin (20, 20) (and the radar) is also
// written as a PNG, to look at the art.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "AdventureArt.h"
#include "WorldViewArt.h"
#include "DataSet.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/Checksum.h"
#include "engine/gfx/Sprite.h"
#include "adventure/screen/TerrainPaletteCycle.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/Vuvidovi.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "world/Game.h"

namespace {

// The generator's art, decoded once.
struct Art {
  OwnedFrameStore store;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  Art() {
    DataSet data;
    AddAdventureArt(data);
    for (const auto& [name, bytes] : data.spriteArchive) {
      std::string error;
      if (auto s = Sprite::Decode(name, bytes, store, &error)) sprites[name] = std::move(s);
      else std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    }
  }
  Sprite* Get(const std::string& name) { return sprites.count(name) ? sprites[name].get() : nullptr; }
};

void UseArt(AdvManager& adv, Art& art) {
  static const char* const kTerrain[10] = {"dirttl", "sandtl", "grastl", "snowtl", "swmptl",
                                           "rougtl", "subbtl", "lavatl", "watrtl", "rocktl"};
  static const char* const kRivers[4] = {"clrrvr", "icyrvr", "mudrvr", "lavrvr"};
  static const char* const kRoads[3] = {"dirtrd", "gravrd", "cobbrd"};
  static const char* const kCorners[4] = {"agemul", "agemur", "agemll", "agemlr"};
  char name[32];
  for (int i = 0; i < 10; ++i) adv.sprites.terrain[i] = art.Get(std::string(kTerrain[i]) + ".def");
  for (int i = 0; i < 4; ++i) adv.sprites.rivers[i + 1] = art.Get(std::string(kRivers[i]) + ".def");
  for (int i = 0; i < 3; ++i) adv.sprites.roads[i + 1] = art.Get(std::string(kRoads[i]) + ".def");
  for (int i = 0; i < 4; ++i) adv.sprites.corners[i] = art.Get(std::string(kCorners[i]) + ".def");
  adv.sprites.edge = art.Get("edg.def");
  adv.sprites.arrows = art.Get("adag.def");
  adv.sprites.shroud = art.Get("tshrc.def");
  adv.sprites.shroudEdges = art.Get("tshre.def");
  adv.sprites.radar = art.Get("radar.def");
  adv.sprites.attack = art.Get("avwattak.def");
  for (int c = 0; c < 16; ++c) {
    std::snprintf(name, sizeof name, "ah%02d_.def", c);
    adv.sprites.heroes[c] = art.Get(name);
  }
  for (int p = 0; p < 8; ++p) {
    std::snprintf(name, sizeof name, "af%02d.def", p);
    adv.sprites.heroFlags[p] = art.Get(name);
  }
  for (int k = 0; k < 3; ++k) {
    std::snprintf(name, sizeof name, "ab%02d_.def", k + 1);
    adv.sprites.boats[k] = art.Get(name);
    std::snprintf(name, sizeof name, "abm%02d_.def", k + 1);
    adv.sprites.wakes[k] = art.Get(name);
    for (int p = 0; p < 8; ++p) {
      std::snprintf(name, sizeof name, "abf%02d%c.def", k + 1, "lgrdbpwk"[p]);
      adv.sprites.boatFlags[k][p] = art.Get(name);
    }
  }
  adv.ownerColours = {0x8410, 0xE8E4, 0x329C, 0xCD4D, 0x3547, 0xF463, 0x91F7, 0x2D55, 0xE3D5};
}

// A map (72 x 72 unless asked) of every terrain in patches, a river, a road, monsters, heroes,
// a boat, a route and an unexplored corner.
void BuildMap(Game& g, AdvManager& adv, Art& art, int size = 72) {
  GameMap& map = g.map;
  map.Allocate(size, false);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      MapCell& c = map.Cell(x, y, 0);
      int patch = ((x / 9) * 7 + (y / 8) * 3) % 10;
      c.terrain = static_cast<uint8_t>(patch);
      c.terrainSprite = static_cast<uint8_t>(TERRAIN_EDGE_FRAMES + (x * 7 + y * 13) % (TERRAIN_FRAMES - TERRAIN_EDGE_FRAMES));
      c.flags = CELL_PASSABLE | static_cast<uint16_t>((x + y) % 4);
      map.Visibility(x, y, 0) = (x + y < 40 || x > 30) ? 1 : 0;
    }
  for (int x = 2; x < 60; ++x) {
    map.Cell(x, 12, 0).road = 1 + x % 3;
    map.Cell(x, 12, 0).roadSprite = 2 | 8;
  }
  for (int y = 0; y < 40; ++y) {
    map.Cell(20, y, 0).river = 1 + y / 10;
    map.Cell(20, y, 0).riverSprite = 1 | 4;
  }
  // Monsters (2 x 2 objects) drawn with the attacked-monster sprite.
  ObjectTemplate t;
  t.width = t.height = 2;
  t.objectClass = 54;
  t.masks[0] = t.masks[2] = ~uint64_t(0) >> 16;
  t.masks[3] = uint64_t(1) << ObjectTemplate::MaskBit(0, 0);
  map.templates.push_back(t);
  adv.templateSprites.push_back(art.Get("avwattak.def"));
  for (int k = 0; k < 40; ++k) {
    int x = 3 + (k * 11) % (size - 6), y = 3 + (k * 17) % (size - 6);
    MapObject o;
    o.x = static_cast<uint8_t>(x);
    o.y = static_cast<uint8_t>(y);
    o.randomByte = static_cast<uint8_t>(k * 37);
    map.objects.push_back(o);
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i)
        map.Cell(x - i, y - j, 0).drawEntries.push_back(
            {static_cast<uint16_t>(k), static_cast<uint8_t>((j << 4) | i), static_cast<uint8_t>(1 + k % 3)});
  }
  for (int p = 0; p < 8; ++p) g.players[p].Reset();
  for (int h = 0; h < 12; ++h) {
    Hero& hero = g.heroes[h];
    hero.id = h;
    hero.owner = static_cast<int8_t>(h % 8);
    hero.heroClass = h;
    hero.direction = static_cast<uint8_t>(h % 8);
    hero.placement.x = static_cast<int16_t>(6 + (h * 5) % 60);
    hero.placement.y = static_cast<int16_t>(5 + (h * 7) % 60);
    hero.placement.level = 0;
    g.PlaceOnMap(hero.placement, 34, h);
  }
  g.players[0].isHuman = g.players[0].isLocal = 1;
  currentPlayer = &g.players[0];
  currentPlayerIndex = 0;
  Hero& walker = g.heroes[0];
  walker.movementLeft = 500;
  adv.MarkRoute(walker, RouteStepsFrom(mappoint::Pack(walker.placement.x, walker.placement.y, 0), {2, 2, 3, 4, 4, 5, 6}),
                [](uint32_t, int, int) { return 100; });
}

void WritePng(const char* path, const Bitmap16& screen) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < 600; ++y) {
    raw.push_back(0);
    for (int x = 0; x < 800; ++x) {
      uint16_t p = screen.Pixel(x, y);
      raw.push_back(static_cast<uint8_t>((p >> 11) * 255 / 31));
      raw.push_back(static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63));
      raw.push_back(static_cast<uint8_t>((p & 31) * 255 / 31));
    }
  }
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), raw.size());
  packed.resize(size);
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  auto chunk = [f](const char* type, const std::vector<uint8_t>& body) {
    uint8_t len[4] = {uint8_t(body.size() >> 24), uint8_t(body.size() >> 16), uint8_t(body.size() >> 8), uint8_t(body.size())};
    std::fwrite(len, 1, 4, f);
    std::vector<uint8_t> all(type, type + 4);
    all.insert(all.end(), body.begin(), body.end());
    std::fwrite(all.data(), 1, all.size(), f);
    uint32_t c = Crc32OfBuffer(all.data(), all.size());
    uint8_t crc[4] = {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    std::fwrite(crc, 1, 4, f);
  };
  std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, f);
  chunk("IHDR", {0, 0, 3, 32, 0, 0, 2, 88, 8, 2, 0, 0, 0});
  chunk("IDAT", packed);
  chunk("IEND", {});
  std::fclose(f);
}

struct Scene {
  Art art;
  Game g;
  HeroWindowManager windows;
  AdvManager adv;
  Scene() {
    game = &g;
    windows.screen = std::make_unique<Bitmap16>(800, 600);
    heroWindowManager = &windows;
    UseArt(adv, art);
    BuildMap(g, adv, art);
    viewerMask = 1;
    showMoves = true;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_MapViewFrame(benchmark::State& state) {
  Scene& s = TheScene();
  int x = static_cast<int>(state.range(0)), y = static_cast<int>(state.range(1));
  for (auto _ : state) {
    s.adv.DrawMapViewAt(x, y, 0, true, false);
    s.adv.animationFrame++;
    benchmark::DoNotOptimize(s.windows.screen->pixels);
  }
  if (const char* png = std::getenv("TARNHOLT_MAPVIEW_PNG"); png && x == 20 && y == 20) {
    s.adv.animationFrame = 0;
    s.adv.DrawMapViewAt(x, y, 0, true, false);
    s.adv.DrawRadarAt(x, y, 0, false, false, false, false);
    WritePng(png, *s.windows.screen);
  }
  state.SetLabel("one whole map view");
}
BENCHMARK(BM_MapViewFrame)->Args({0, 0})->Args({20, 20})->Args({-9, -8})->Args({62, 63})->Unit(benchmark::kMicrosecond);

void BM_RadarFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.adv.DrawRadarAt(10, 10, 0, false, false, false, false);
    benchmark::DoNotOptimize(s.windows.screen->pixels);
  }
}
BENCHMARK(BM_RadarFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOneScreen(benchmark::State& state) {
  std::vector<uint16_t> from(800 * 600, 0x4321), to(800 * 600);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_MemcpyOneScreen)->Unit(benchmark::kMicrosecond);

// A display that counts what it is given, and hands it on to the window's display when it
// has one.
class CountingDisplay : public platform::Display {
 public:
  explicit CountingDisplay(std::unique_ptr<platform::Display> inner = nullptr) : inner_(std::move(inner)) {}
  void Present(const uint16_t* frame, int x, int y, int width, int height) override {
    const platform::DisplayRect rect{x, y, width, height};
    PresentRects(frame, &rect, 1);
  }
  void PresentRects(const uint16_t* frame, const platform::DisplayRect* rects, int count) override {
    ++presents;
    int left = 800, top = 600, right = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
      pixels += static_cast<int64_t>(rects[i].width) * rects[i].height;
      left = std::min(left, rects[i].x), top = std::min(top, rects[i].y);
      right = std::max(right, rects[i].x + rects[i].width), bottom = std::max(bottom, rects[i].y + rects[i].height);
    }
    if (right > left) boundingPixels += static_cast<int64_t>(right - left) * (bottom - top);
    if (inner_) inner_->PresentRects(frame, rects, count);
  }
  bool SetFullScreen(bool) override { return true; }
  bool IsMinimized() override { return false; }
  int64_t presents = 0;
  int64_t pixels = 0;
  int64_t boundingPixels = 0;  // of one rectangle round each present's parts

 private:
  std::unique_ptr<platform::Display> inner_;
};

// The screen as the game has it: the window manager's screen is the graphics layer's back
// buffer, and the view at (20, 20) has been shown once.
struct IdleScreen {
  CountingDisplay* display = nullptr;
  explicit IdleScreen(std::unique_ptr<platform::Display> window = nullptr) {
    Scene& s = TheScene();
    auto counting = std::make_unique<CountingDisplay>(std::move(window));
    display = counting.get();
    InitGraphics(std::move(counting));
    s.windows.screen->AttachPixels(800, 600, 1600, BackBufferPixels());
    s.adv.state = MANAGER_OPEN;
    s.adv.viewX = s.adv.viewY = 20;
    s.adv.viewLevel = 0;
    advManager = &s.adv;
    paletteCyclingEnabled = true;
    screenKind = SCREEN_KIND_MAP;
    s.adv.DrawMapView(true);
    s.windows.UpdateScreenRect(0, 0, 800, 600);
  }
  ~IdleScreen() {
    advManager = nullptr;
    ShutdownGraphics();
  }
};

// One second at rest, in game time: the map's animation tick every 180 ms (the view drawn and
// shown) and the palette cycling every 200 ms.
constexpr int IDLE_SECOND_MS = 1000;
constexpr int IDLE_SECOND_FRAMES = (IDLE_SECOND_MS + MAP_ANIMATION_TICK_MS - 1) / MAP_ANIMATION_TICK_MS +
                                   (IDLE_SECOND_MS + PALETTE_CYCLE_MS - 1) / PALETTE_CYCLE_MS;

// The idle second shown nowhere (argument 0), or in the main window through the display's own
// choice of way (1) or through the renderer's texture, the whole window presented each time
// (2, the way it was done before the window surface). Under Xvfb the CPU time per second is
// the share of a core it takes (the X server's own work not counted).
void BM_IdleAdventureSecond(benchmark::State& state) {
  Scene& s = TheScene();
  std::unique_ptr<platform::Display> window;
  if (state.range(0) >= 1) {
    const char* error = nullptr;
    if (!platform::CreateMainWindow(0, 0, false, &error)) {
      state.SkipWithError("no window");
      return;
    }
    window = platform::CreateWindowDisplay(state.range(0) == 1 ? platform::PresentPath::AUTOMATIC
                                                                : platform::PresentPath::TEXTURE);
  }
  IdleScreen screen(std::move(window));
  int64_t seconds = 0;
  for (auto _ : state) {
    for (int ms = 0; ms < IDLE_SECOND_MS; ++ms) {
      if (ms % MAP_ANIMATION_TICK_MS == 0) {
        s.adv.DrawMapView(false);
        s.windows.UpdateScreenRect(0, AdvManager::VIEW_TOP, 608, AdvManager::VIEW_HEIGHT);
        s.adv.animationFrame++;
      }
      if (ms % PALETTE_CYCLE_MS == 0) CycleTerrainPalettes();
    }
    ++seconds;
  }
  state.counters["presents_per_second"] = static_cast<double>(screen.display->presents) / static_cast<double>(seconds);
  state.counters["screens_carried_per_second"] =
      static_cast<double>(screen.display->pixels) / (800.0 * 600.0) / static_cast<double>(seconds);
  state.counters["bounding_screens_per_second"] =
      static_cast<double>(screen.display->boundingPixels) / (800.0 * 600.0) / static_cast<double>(seconds);
  static const char* const LABELS[] = {"one second of the idle adventure screen",
                                       "one second of the idle adventure screen, in a window",
                                       "one second of the idle adventure screen, in a window through the texture"};
  state.SetLabel(LABELS[state.range(0)]);
}
BENCHMARK(BM_IdleAdventureSecond)->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MemcpyOneScreenPerFrame(benchmark::State& state) {
  std::vector<uint16_t> from(800 * 600, 0x4321), to(800 * 600);
  for (auto _ : state) {
    for (int frame = 0; frame < IDLE_SECOND_FRAMES; ++frame) {
      std::memcpy(to.data(), from.data(), from.size() * 2);
      benchmark::DoNotOptimize(to.data());
    }
  }
  state.SetLabel("memcpy of one screen for each frame of the idle second");
}
BENCHMARK(BM_MemcpyOneScreenPerFrame)->Unit(benchmark::kMillisecond);

// The world view's own scene on a 144 map, every cell explored; the screen and the game are
// its own while it is measured.
struct WorldScene {
  Game g;
  HeroWindowManager windows;
  AdvManager adv;
  OwnedFrameStore store;
  std::unique_ptr<Sprite> symbols;
  explicit WorldScene(Art& art) {
    Game* savedGame = game;
    game = &g;
    windows.screen = std::make_unique<Bitmap16>(800, 600);
    UseArt(adv, art);
    BuildMap(g, adv, art, 144);
    std::fill(g.map.visibility.begin(), g.map.visibility.end(), uint16_t{1});
    DataSet data;
    AddWorldViewArt(data);
    std::string error;
    symbols = Sprite::Decode("VWsymbol.def", data.spriteArchive["VWsymbol.def"], store, &error);
    adv.worldView.symbols = symbols.get();
    game = savedGame;
  }
};

void BM_WorldViewFrame(benchmark::State& state) {
  static WorldScene scene(TheScene().art);
  Game* savedGame = game;
  HeroWindowManager* savedWindows = heroWindowManager;
  game = &scene.g;
  heroWindowManager = &scene.windows;
  WorldViewState& v = scene.adv.worldView;
  v.layout = WorldViewLayout::For(WORLD_VIEW_ZOOMS[state.range(0)], 144);
  for (auto _ : state) {
    scene.adv.DrawWorldViewAt(40, 40, 0, v.layout.columns, v.layout.rows);
    benchmark::DoNotOptimize(scene.windows.screen->pixels);
  }
  game = savedGame;
  heroWindowManager = savedWindows;
  state.SetLabel(std::to_string(v.layout.cellPixels) + " pixels per cell");
}
BENCHMARK(BM_WorldViewFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
