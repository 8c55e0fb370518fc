// The grail estimate. The uncovered part of the puzzle is read cell by cell from the map (what
// lies under the hidden pieces stays unknown), then laid over every place of the map where it
// could lie; the cells the player has explored must show the same thing. Only a unique (or
// nearly unique) fit gives an answer, and the answer is the nearest diggable cell the picture
// leaves open around the centre it points to, or the grail's own cell when it is uncovered.
#include "world/GrailEstimate.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/res/ResourceManager.h"
#include "world/Game.h"
#include "world/MapPoint.h"

namespace {

// The share of the 48 pieces a player must have uncovered before it gets an estimate, by
// difficulty 0-4 (at the easiest level never).
constexpr double REQUIRED_SHARE[5] = {1.1, 0.5, 0.25, 0, 0};
constexpr int CENTRE_COLUMN = 9;
constexpr int CENTRE_ROW = 8;

bool Explored(const Game& game, int x, int y, int level, int playerIndex) {
  if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) return false;
  return (game.map.visibility[game.map.CellIndex(x, y, level)] >> playerIndex) & 1;
}

}  // namespace

void PuzzleCellInfo::Set(const Game& game, const MapCell& cell, uint32_t point) {
  known = true;
  objectOffset = 255;
  objectClass = 0;
  terrain = cell.terrain;
  river = cell.river;
  road = cell.road;
  diggable = IsDiggable(game, cell);
  grailHere = game.grailX == mappoint::X(point) && game.grailY == mappoint::Y(point) &&
              game.grailLevel == mappoint::Level(point);
  const GameMap& map = game.map;
  if (cell.objectIndex >= 0 && static_cast<size_t>(cell.objectIndex) < map.objects.size()) {
    const MapObject& object = map.objects[static_cast<size_t>(cell.objectIndex)];
    if (object.templateIndex < map.templates.size())
      objectClass = static_cast<uint16_t>(map.templates[object.templateIndex].objectClass & 0x3FF);
    const int dx = (object.x - mappoint::X(point)) & 15;
    const int dy = (object.y - mappoint::Y(point)) & 15;
    objectOffset = static_cast<uint8_t>(dx | (dy << 4));
  }
}

bool PuzzleCellInfo::SameLook(const PuzzleCellInfo& o) const {
  return objectClass == o.objectClass && objectOffset == o.objectOffset && terrain == o.terrain &&
         river == o.river && road == o.road && diggable == o.diggable;
}

int PuzzleTypeOf(const Game& game, int playerIndex) {
  if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) return 0;
  const int type = game.setup.townType[static_cast<size_t>(playerIndex)];
  return type >= 0 && type < NUM_PUZZLE_TYPES ? type : 0;
}

uint32_t PuzzleViewPoint(uint32_t origin, int column, int row) {
  return mappoint::Pack(mappoint::X(origin) + column, mappoint::Y(origin) + row, mappoint::Level(origin));
}

uint32_t LocatePuzzleView(const Game& game, int playerIndex, const PuzzleGrid& grid) {
  const GameMap& map = game.map;
  auto at = [&grid](int k, int j) -> const PuzzleCellInfo& { return grid[static_cast<size_t>(j * PUZZLE_COLUMNS + k)]; };
  // The known records' bounds, and the anchor: the first known record column by column.
  int kmin = PUZZLE_COLUMNS, jmin = PUZZLE_ROWS, kmax = 0, jmax = 0, ka = -1, ja = -1;
  for (int k = 0; k < PUZZLE_COLUMNS; ++k)
    for (int j = 0; j < PUZZLE_ROWS; ++j) {
      if (!at(k, j).known) continue;
      if (ka < 0) ka = k, ja = j;
      kmin = std::min(kmin, k);
      jmin = std::min(jmin, j);
      kmax = std::max(kmax, k + 1);
      jmax = std::max(jmax, j + 1);
    }
  if (ka < 0) return mappoint::INVALID;
  const int w = map.size, h = map.size;
  const int x0 = std::max({0, ka - kmin, ka - CENTRE_COLUMN}), x1 = std::min({w, w - kmax + ka, w + ka - CENTRE_COLUMN});
  const int y0 = std::max({0, ja - jmin, ja - CENTRE_ROW}), y1 = std::min({h, h - jmax + ja, h + ja - CENTRE_ROW});
  uint32_t answer = mappoint::INVALID;
  int best = 0, ties = 0;
  PuzzleCellInfo seen;
  for (int level = 0; level < map.Levels(); ++level)
    for (int ay = y0; ay < y1; ++ay)
      for (int ax = x0; ax < x1; ++ax) {
        const int ox = ax - ka, oy = ay - ja;
        int count = 0;
        bool rejected = false;
        for (int j = ja; j < PUZZLE_ROWS && !rejected; ++j)
          for (int k = 0; k < PUZZLE_COLUMNS; ++k) {
            const int x = ox + k, y = oy + j;
            const PuzzleCellInfo& record = at(k, j);
            if (!record.known || !map.IsOnMap(x, y, level) || !Explored(game, x, y, level, playerIndex)) continue;
            seen.Set(game, map.Cell(x, y, level), mappoint::Pack(x, y, level));
            if (!seen.SameLook(record)) {
              rejected = true;
              break;
            }
            ++count;
          }
        if (rejected || count == 0 || count < best) continue;
        if (count == best) {
          ++ties;
          continue;
        }
        // A better fit: it counts as one more near tie unless it beats the best by far.
        ties = count > 2 * best ? 1 : ties + 1;
        best = count;
        answer = mappoint::Pack(ox + CENTRE_COLUMN, oy + CENTRE_ROW, level);
      }
  return ties > 2 ? mappoint::INVALID : answer;
}

uint32_t EstimateGrailPosition(Game& game, int playerIndex) {
  const int shown = game.UpdatePuzzle(playerIndex, true);
  const int difficulty = std::clamp<int>(game.setup.difficulty, 0, 4);
  if (shown / static_cast<double>(PUZZLE_PIECES) < REQUIRED_SHARE[difficulty]) return mappoint::INVALID;
  const int type = PuzzleTypeOf(game, playerIndex);
  if (game.grailX < 0 || !game.grailPresent || game.UpdatePuzzle(playerIndex, false) == 0) return mappoint::INVALID;

  // The view cells no hidden piece covers.
  uint8_t open[PUZZLE_COLUMNS * PUZZLE_ROWS];
  std::fill(std::begin(open), std::end(open), uint8_t{1});
  for (int i = 0; i < PUZZLE_PIECES; ++i) {
    if ((game.puzzleRevealed >> i) & 1) continue;
    const int piece = PuzzlePieceOrder[type][i];
    const std::string name = FormatString("puz%s%02d.pcx", PUZZLE_PREFIXES[type], piece);
    if (Bitmap8* picture = ResourceManager::GetBitmap8(name.c_str())) {
      picture->MarkCoveredCells(open, PuzzlePiecePositions[type][piece] - PUZZLE_LEFT,
                                PuzzlePiecePositions[type][PUZZLE_PIECES + piece] - PUZZLE_TOP);
      ResourceManager::Release(picture);
    }
  }
  const uint32_t origin = game.GetPuzzleMapOrigin();
  PuzzleGrid grid{};
  for (int j = 0; j < PUZZLE_ROWS; ++j)
    for (int k = 0; k < PUZZLE_COLUMNS; ++k) {
      const uint32_t p = PuzzleViewPoint(origin, k, j);
      const int x = mappoint::X(p), y = mappoint::Y(p), level = game.grailLevel;
      if (open[j * PUZZLE_COLUMNS + k] && game.map.IsOnMap(x, y, level))
        grid[static_cast<size_t>(j * PUZZLE_COLUMNS + k)].Set(game, game.map.Cell(x, y, level),
                                                             mappoint::Pack(x, y, level));
    }

  const uint32_t g = LocatePuzzleView(game, playerIndex, grid);
  if (g == mappoint::INVALID) return mappoint::INVALID;
  const int gx = mappoint::X(g), gy = mappoint::Y(g), level = mappoint::Level(g);
  uint32_t best = mappoint::INVALID;
  int bestDistance = 0;
  for (int x = gx - 2; x <= gx + 2; ++x)
    for (int y = gy - 2; y <= gy + 2; ++y) {
      if (!game.map.IsOnMap(x, y, level) || !IsDiggable(game, game.map.Cell(x, y, level))) continue;
      const PuzzleCellInfo& record =
          grid[static_cast<size_t>((y - gy + CENTRE_ROW) * PUZZLE_COLUMNS + (x - gx + CENTRE_COLUMN))];
      if (record.terrain >= 16) {
        const int distance = std::abs(x - gx) + std::abs(y - gy);
        if (best == mappoint::INVALID || distance < bestDistance) {
          best = mappoint::Pack(x, y, level);
          bestDistance = distance;
        }
      } else if (record.grailHere) {
        return mappoint::Pack(x, y, level);
      }
    }
  return best;
}

void Game::UpdatePlayerGrailEstimate(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= MAX_PLAYERS) return;
  players[static_cast<size_t>(playerIndex)].grailEstimate = EstimateGrailPosition(*this, playerIndex);
}
