// Ownership changes of towns, mines, dwellings, garrisons and flagged objects, and the
// explored cells they reveal; the daily shrouds of some towns and the reveal around
// everything owned that follows them.
//
// A dwelling's growth bonus exists while the dwelling and a town of its creature's town type
// have the same owner. A town changing hands therefore takes back the bonus of every dwelling
// of the old and the new owner and gives it again afterwards, so that no bonus is lost or
// counted twice whatever the order of captures.
#include <algorithm>
#include <memory>
#include <vector>

#include "world/ActionLog.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int HERO_CLASS = 34;
constexpr int OBJECT_REVEAL_RADIUS = 3;
constexpr int TOWN_REVEAL_RADIUS = 5;
constexpr int TOWER_REVEAL_RADIUS = 20;
constexpr int TOWN_SHROUD_RADIUS = 20;
constexpr int SHIPYARD_CLASS = 87;

bool ValidPlayer(int p) { return p >= 0 && p < MAX_PLAYERS; }

}  // namespace

namespace {

// The bits of every player in player p's team.
uint16_t TeamBits(const Game& g, int p) {
  uint16_t bits = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (g.scenarioHeader.team[i] == g.scenarioHeader.team[p]) bits |= static_cast<uint16_t>(1 << i);
  return bits;
}

// Changes the explored word of every cell whose distance from (x, y) is at most radius + 0.5
// and collects the changed cells as fog entries (several when one would overflow its count).
template <typename Change>
std::vector<std::unique_ptr<FogRevealAction>> ChangeCircle(GameMap& map, int x, int y, int level, int radius,
                                                            Change change) {
  std::vector<std::unique_ptr<FogRevealAction>> entries;
  if (level < 0 || level >= map.Levels() || map.visibility.size() != map.cells.size() || radius < 0) return entries;
  // dx^2 + dy^2 <= (radius + 0.5)^2, in whole numbers.
  const int64_t limit = (2 * int64_t{radius} + 1) * (2 * int64_t{radius} + 1);
  for (int cy = std::max(0, y - radius); cy <= std::min(map.size - 1, y + radius); ++cy)
    for (int cx = std::max(0, x - radius); cx <= std::min(map.size - 1, x + radius); ++cx) {
      if (4 * (int64_t{cx - x} * (cx - x) + int64_t{cy - y} * (cy - y)) > limit) continue;
      uint16_t& word = map.Visibility(cx, cy, level);
      const uint16_t old = word;
      word = change(old);
      if (word == old) continue;
      if (entries.empty() || entries.back()->cells.size() >= static_cast<size_t>(MAX_FOG_CELLS))
        entries.push_back(std::make_unique<FogRevealAction>());
      entries.back()->cells.push_back({mappoint::Pack(cx, cy, level), old, word});
    }
  return entries;
}

// Nothing is logged while a new game is set up, or without a current player to name.
void AppendToLog(Game& g, std::vector<std::unique_ptr<FogRevealAction>> entries) {
  if (startingNewGame || !ValidPlayer(currentPlayerIndex)) return;
  for (auto& e : entries) {
    e->player = static_cast<int8_t>(currentPlayerIndex);
    g.actionLog.Append(std::move(e));
  }
}

}  // namespace

void Game::RevealCircle(int x, int y, int level, int player, int radius, bool doNotLog) {
  if (!ValidPlayer(player)) return;
  const uint16_t bits = TeamBits(*this, player);
  auto entries = ChangeCircle(map, x, y, level, radius, [bits](uint16_t v) { return static_cast<uint16_t>(v | bits); });
  if (!doNotLog && !replayingActionLog) AppendToLog(*this, std::move(entries));
}

void Game::RevealWholeMap(int player) {
  for (int level = 0; level < map.Levels(); ++level) RevealCircle(map.size / 2, map.size / 2, level, player, map.size);
}

void Game::ShroudCircle(int x, int y, int level, int player, int radius, bool doNotLog) {
  // The team keeps its cells, and every player keeps the monster-zone bit.
  const uint16_t kept = static_cast<uint16_t>((ValidPlayer(player) ? TeamBits(*this, player) : 0) | 0xFF00);
  const uint16_t cleared = static_cast<uint16_t>(0xFF & ~kept);
  auto entries =
      ChangeCircle(map, x, y, level, radius, [cleared](uint16_t v) { return static_cast<uint16_t>(v & ~cleared); });
  if (!doNotLog) AppendToLog(*this, std::move(entries));
}

bool Game::ApplyTownShrouds() {
  bool any = false;
  for (const Town& t : towns)
    if (t.townType == 4 && t.TestBuildingBit(17, true)) {
      ShroudCircle(t.townX, t.townY, t.townLevel, t.townOwner, TOWN_SHROUD_RADIUS);
      any = true;
    }
  return any;
}

void Game::RevealOwnedAreas(bool doNotLog) {
  for (const Hero& h : heroes)
    if (ValidPlayer(h.owner))
      RevealCircle(h.placement.x, h.placement.y, h.placement.level, h.owner, h.GetScoutingRadius(), doNotLog);
  for (const Town& t : towns) {
    if (!ValidPlayer(t.townOwner)) continue;
    bool tower = t.townType == 2 && t.TestBuildingBit(21, true);
    RevealCircle(t.townX, t.townY, t.townLevel, t.townOwner, tower ? TOWER_REVEAL_RADIUS : TOWN_REVEAL_RADIUS,
                 doNotLog);
    if (DayNumber() == 1 && t.townType == 2 && t.TestBuildingBit(26, true)) RevealWholeMap(t.townOwner);
  }
  for (const Mine& m : mines) RevealCircle(m.x, m.y, m.level, m.owner, OBJECT_REVEAL_RADIUS, doNotLog);
  for (const Dwelling& d : dwellings) RevealCircle(d.x, d.y, d.level, d.owner, OBJECT_REVEAL_RADIUS, doNotLog);
  for (const Garrison& g : garrisons) RevealCircle(g.x, g.y, g.level, g.owner, OBJECT_REVEAL_RADIUS, doNotLog);
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        const MapCell& cell = map.Cell(x, y, level);
        if (GetBaseObjectClass(*this, cell) != SHIPYARD_CLASS || !IsBaseObjectEntrance(*this, cell)) continue;
        RevealCircle(x, y, level, static_cast<int8_t>(GetBaseObjectData(*this, cell) & 0xFF), OBJECT_REVEAL_RADIUS,
                     doNotLog);
      }
}

void Game::SetTownOwner(int townIndex, int newOwner, bool quiet, bool testVictory) {
  if (townIndex < 0 || townIndex >= static_cast<int>(towns.size())) return;
  if (!ValidPlayer(newOwner)) newOwner = -1;
  Town& town = towns[townIndex];
  const int oldOwner = town.townOwner;
  if (oldOwner == newOwner) return;
  if (!startingNewGame && !quiet) RecordTownOwner(townIndex, newOwner);
  town.ownerChangeMark = 0;
  auto dwellingBonuses = [&](int amount) {
    for (const Dwelling& d : dwellings)
      if (d.owner >= 0 && (d.owner == oldOwner || d.owner == newOwner)) d.AddGrowthToOwnerTowns(*this, amount);
  };
  if (!quiet) dwellingBonuses(-1);
  if (ValidPlayer(oldOwner)) {
    if (!TeamHasHumanPlayer(scenarioHeader.team[oldOwner]) && newOwner >= 0 &&
        TeamHasHumanPlayer(scenarioHeader.team[newOwner]))
      town.builtToday = 0;
    town.RemoveFromOwner();
  }
  town.townOwner = static_cast<int8_t>(newOwner);
  if (quiet) return;
  town.GetGarrisonArmy().Clear();
  if (newOwner >= 0) {
    Player& p = players[newOwner];
    if (p.FindTown(townIndex) < 0 && p.townCount >= 0 && p.townCount < MAX_PLAYER_TOWNS)
      p.townIds[p.townCount++] = static_cast<uint8_t>(townIndex);
    if (testVictory) TestVictory(VictoryTest::TownCaptured, townIndex);
    RevealCircle(town.townX, town.townY, town.townLevel, newOwner, TOWN_REVEAL_RADIUS);
    if (town.townType == 2 && town.TestBuildingBit(21, false))
      RevealCircle(town.townX, town.townY, town.townLevel, newOwner, TOWER_REVEAL_RADIUS);
    if (town.townType == 2 && town.TestBuildingBit(26, false)) RevealWholeMap(newOwner);
  }
  dwellingBonuses(+1);
}

void Game::SetMineOwner(int mineIndex, int newOwner, int logMode) {
  if (mineIndex < 0 || mineIndex >= static_cast<int>(mines.size())) return;
  if (!ValidPlayer(newOwner)) newOwner = -1;
  Mine& mine = mines[mineIndex];
  if (logMode == 1) RecordMineOwner(mineIndex, newOwner);
  mine.owner = static_cast<int8_t>(newOwner);
  if (newOwner >= 0) RevealCircle(mine.x, mine.y, mine.level, newOwner, OBJECT_REVEAL_RADIUS);
  if (logMode != 0) TestVictory(VictoryTest::MinesFlagged, -1);
}

void Game::SetDwellingOwner(int dwellingIndex, int newOwner) {
  if (dwellingIndex < 0 || dwellingIndex >= static_cast<int>(dwellings.size())) return;
  if (!ValidPlayer(newOwner)) newOwner = -1;
  Dwelling& d = dwellings[dwellingIndex];
  int first = d.creatures[0];
  if (first < 0 || first >= NUM_CREATURES || creatureTraits[first].town < 0) {
    d.owner = -1;  // neutral creatures cannot be owned
    return;
  }
  worldHooks.broadcast(WorldMessage::DwellingOwner, {dwellingIndex, newOwner});
  if (newOwner != d.owner) {
    d.AddGrowthToOwnerTowns(*this, -1);
    d.owner = static_cast<int8_t>(newOwner);
    d.AddGrowthToOwnerTowns(*this, +1);
  }
  if (newOwner >= 0) RevealCircle(d.x, d.y, d.level, newOwner, OBJECT_REVEAL_RADIUS);
  TestVictory(VictoryTest::DwellingsFlagged, -1);
}

void Game::SetGarrisonOwner(int garrisonIndex, int newOwner) {
  if (garrisonIndex < 0 || garrisonIndex >= static_cast<int>(garrisons.size())) return;
  if (!ValidPlayer(newOwner)) newOwner = -1;
  Garrison& g = garrisons[garrisonIndex];
  worldHooks.broadcast(WorldMessage::GarrisonOwner, {garrisonIndex, newOwner});
  g.owner = static_cast<int8_t>(newOwner);
  if (newOwner >= 0) RevealCircle(g.x, g.y, g.level, newOwner, OBJECT_REVEAL_RADIUS);
}

void Game::SetFlaggedObjectOwner(uint32_t position, int newOwner) {
  MapCell* cell = GetCell(position);
  if (!cell) return;
  if (!ValidPlayer(newOwner)) newOwner = -1;
  // A hero standing on the object hides its data: take it off while the data changes.
  Hero* standing = nullptr;
  if (cell->objectClass == HERO_CLASS && cell->data >= 0 && cell->data < MAX_HEROES) {
    standing = &heroes[cell->data];
    RemoveFromMap(standing->placement);
  }
  int current = static_cast<int8_t>(cell->data & 0xFF);
  if (current != newOwner) {
    if (ValidPlayer(current)) {
      auto& list = players[current].flaggedObjects;
      auto it = std::find_if(list.begin(), list.end(), [position](uint32_t p) { return mappoint::Equals(p, position); });
      if (it != list.end()) list.erase(it);
    }
    if (newOwner >= 0) {
      RevealCircle(mappoint::X(position), mappoint::Y(position), mappoint::Level(position), newOwner, OBJECT_REVEAL_RADIUS);
      players[newOwner].flaggedObjects.push_back(position);
    }
    cell->data = static_cast<int32_t>((static_cast<uint32_t>(cell->data) & ~0xFFu) | static_cast<uint8_t>(newOwner));
    worldHooks.broadcast(WorldMessage::FlaggedObjectOwner, {static_cast<int32_t>(position), newOwner});
  }
  if (standing) PlaceOnMap(standing->placement, HERO_CLASS, standing->id);
}
