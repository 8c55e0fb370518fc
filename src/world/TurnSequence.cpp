// The turn sequence (see TurnSequence.h).
#include "world/TurnSequence.h"

#include "world/Game.h"

int32_t viewingPlayerIndex = 0;
uint8_t viewingPlayerBit = 1;
int32_t networkTurnHolder = -1;
bool autoPlayFlag = false;
int32_t autoPlayPlayer = -1;
bool turnButtonsEnabled = false;
int32_t aiTurnCounter = 0;

namespace {

constexpr int MONSTER_CLASS = 54;
constexpr uint16_t VISIBILITY_GUARDED = 0x100;

}  // namespace

void Game::MarkMonsterGuardedCells() {
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        bool guarded = false;
        for (int dy = -1; dy <= 1 && !guarded; ++dy)
          for (int dx = -1; dx <= 1 && !guarded; ++dx) {
            if (!map.IsOnMap(x + dx, y + dy, level)) continue;
            const MapCell& c = map.Cell(x + dx, y + dy, level);
            guarded = c.objectClass == MONSTER_CLASS && (c.flags & CELL_ENTRANCE);
          }
        uint16_t& v = map.Visibility(x, y, level);
        v = static_cast<uint16_t>(guarded ? (v | VISIBILITY_GUARDED) : (v & ~VISIBILITY_GUARDED));
      }
}
