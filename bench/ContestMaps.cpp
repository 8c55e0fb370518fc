/*
 * Generates a contest map in memory and writes it out as a map file. One pseudo-random sequence,
 * seeded from the player count, lays the patches of ground and later strews the finds; the towns
 * and heroes placed between those steps take fixed positions from the player's number. The same
 * count therefore repeats the same draws.
 */
#include "ContestMaps.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "DemoFolder.h"
#include "GameMapsKit.h"
#include "platform/Paths.h"

using namespace datagen;
using namespace datagen::gamemaps;
using namespace datagen::mapdata;

namespace {

constexpr int SIZE = 144;
constexpr int RING = 50;  // the towns' distance from the centre

MapFileDef MakeContestMap(int players) {
  MapBuilder b(SIZE, false);
  MapFileDef& m = b.map;
  m.name = "Contest of " + std::to_string(players);
  m.description = "Rivals on a ring round a wide plain, with finds and monsters between them.";
  uint32_t seed = 12345u + static_cast<uint32_t>(players);
  // Every draw advances the shared seed, so adding one changes the later ones. For 3 players the
  // seed starts at 12348, the first draw is 7593, and 7593 % 5 = 3 picks SWAMP.
  auto next = [&seed](int range) {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF) % range;
  };
  // Some ground of every kind a hero is slowed by, in patches.
  for (int patch = 0; patch < 40; ++patch) {
    const uint8_t terrain = static_cast<uint8_t>(std::array<int, 5>{DIRT, SAND, SNOW, SWAMP, ROUGH}[next(5)]);
    const int cx = 4 + next(SIZE - 8), cy = 4 + next(SIZE - 8), r = 2 + next(4);
    // A patch can reach -1 or 144 (centre 4 or 139 with r = 5); the test below drops those cells
    // and the map's outermost ones.
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if (x > 0 && y > 0 && x < SIZE - 1 && y < SIZE - 1) b.SetTerrain(x, y, 0, terrain, 20);
  }
  for (int p = 0; p < players; ++p) {
    // With 3 players, player 1 stands at 120 degrees: x = 72 - 25 = 47, y = 72 + 43 = 115.
    const double angle = 2 * 3.14159265358979 * p / players;
    const int x = SIZE / 2 + static_cast<int>(std::lround(RING * std::cos(angle)));
    const int y = SIZE / 2 + static_cast<int>(std::lround(RING * std::sin(angle)));
    m.players[p].computer = 1;
    m.players[p].human = p == 0 ? 1 : 0;
    m.players[p].townTypes = static_cast<uint8_t>(1 << (p % 3));
    TownDef town;
    town.owner = static_cast<uint8_t>(p);
    b.Place(98, p % 3, x, y, 0, Town(town));
    for (int h = 0; h < 2; ++h) {
      HeroDef hero;
      hero.owner = static_cast<uint8_t>(p);
      hero.heroId = static_cast<uint8_t>(p * 2 + h);
      hero.army = ArmyDef{{3 * (p % 3) + h, 12}};
      b.Place(34, 0, x + 2 + 2 * h, y + 3, 0, Hero(hero));
    }
  }
  for (int i = 0; i < 160; ++i) b.Place(79, next(7), 2 + next(SIZE - 4), 2 + next(SIZE - 4), 0, Resource(std::nullopt, 0));
  for (int i = 0; i < 24; ++i) b.Place(53, next(7), 2 + next(SIZE - 4), 2 + next(SIZE - 4), 0, Owned(255));
  for (int i = 0; i < 60; ++i)
    b.Place(54, next(40), 2 + next(SIZE - 4), 2 + next(SIZE - 4), 0, Monster(static_cast<int16_t>(4 + next(20)), 1));
  return m;
}

}  // namespace

std::string WriteContestMap(int players) {
  const std::string name = "b-contest" + std::to_string(players) + ".y7m";
  const MapBytes bytes = WriteMapFile(MakeContestMap(players));
  // The first Folder() call makes MAPS, so the directory is there before this write.
  platform::WriteFileAtomically(Folder().dir.path() + "/MAPS/" + name, bytes.data(), bytes.size());
  return name;
}
