// The land kit (GameMapsLand.h): ground, river, towns, roads, then what lies about the land.
// The order matters: the ground and the river decide where objects may stand; the towns come
// before the roads, which run between their gates and keep clear of everything the caller put;
// the roads are reserved before the rest is placed, so nothing is put on a road.
#include "GameMapsLand.h"

#include <cmath>
#include <queue>
#include <tuple>

#include "world/MapRecords.h"

namespace datagen::gamemaps {

using namespace mapdata;

namespace {

// The kit's own sequence: a plan's seed gives the same land every time.
class Dice {
 public:
  // The multiplication spreads neighbouring seeds far apart, so plans with seeds 3 and 4 do not
  // start on similar states.
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  // The state moves on even when n is zero or negative, so a call uses up one draw whatever its
  // argument. The low eight bits are dropped because the low bits of such a generator repeat after
  // short cycles.
  int Below(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return n <= 0 ? 0 : static_cast<int>((state_ >> 8) % static_cast<uint32_t>(n));
  }
  // Both ends are included: Between(3, 5) gives 3, 4 or 5. When hi is below lo the result is lo.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  uint32_t state_;
};

// Depends on the cell and the seed alone, not on the dice, so the same cell can be asked again at
// any time. Route needs that: a cell's cost must not change while the search runs.
uint32_t CellHash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

bool IsWaterOrRock(uint8_t t) { return t == WATER || t == ROCK; }

// Cells an object's footprint closes (not its open or entrance cells), on each level.
std::vector<uint8_t> ClosedCells(const MapFileDef& m) {
  const int n = m.size;
  // One byte a cell, the surface first and the underground after it, in the same index order as
  // LandLayer::At.
  std::vector<uint8_t> closed(static_cast<size_t>(n * n * (m.underground ? 2 : 1)), 0);
  for (const MapObjectDef& o : m.objects) {
    const MapTemplateDef& t = m.templates[static_cast<size_t>(o.templateIndex)];
    const Shape s = ShapeOf(t.objectClass);
    for (int i = 0; i < s.width; ++i)
      for (int j = 0; j < s.height; ++j) {
        const uint64_t bit = MaskCell(i, j);
        // An object's position is the bottom right cell of its footprint, so i counts to the left
        // and j upwards: for an object at (10, 8), i = 2 and j = 1 mean cell (8, 7).
        const int x = o.x - i, y = o.y - j;
        // A set passability bit means the cell can be walked on, so only cells with neither bit
        // set are closed. The parts of a footprint that hang over the map's edge are skipped.
        if ((t.passability & bit) || (t.action & bit) || x < 0 || y < 0 || x >= n || y >= n) continue;
        closed[static_cast<size_t>(x + n * (y + o.level * n))] = 1;
      }
  }
  return closed;
}

// The footprint cells of a town whose gate is at (x, y), and the row in front of it.
bool InTownGround(const Point& gate, int x, int y) {
  // A block of five by five: for a gate at (10, 10), x runs from 8 to 12 and y from 7 to 11. Route
  // narrows it to the rows down to the gate, so that roads may use the row in front.
  return x >= gate.x - 2 && x <= gate.x + 2 && y >= gate.y - 3 && y <= gate.y + 1;
}

class LandLayer {
 public:
  LandLayer(MapBuilder& b, const LandPlan& plan) : b_(b), plan_(plan), n_(b.map.size), dice_(plan.seed) {}

  // The painting steps and OpenGround change only terrain_ and its sister arrays; WriteTerrain
  // copies them to the map once. Ground must therefore be opened before that call, and a change to
  // terrain_ after it would steer the roads but not show on the map.
  LandLaid Lay() {
    PaintGround();
    PaintRiver();
    for (const Point& k : plan_.keep) OpenGround(k.x, k.y, k.level);
    // Only towns with a fixed place have their ground cleared beforehand, as their gate is known
    // at this point. The loops cover the same block as InTownGround.
    for (const LandTown& t : plan_.towns)
      if (t.exact)
        for (int y = t.gate.y - 3; y <= t.gate.y + 1; ++y)
          for (int x = t.gate.x - 2; x <= t.gate.x + 2; ++x) OpenGround(x, y, t.gate.level);
    WriteTerrain();
    PutTowns();
    // The level gates have to stand before LayRoads, which uses them as road ends and counts their
    // footprints as closed.
    for (const Point& g : plan_.gates) levelGates_.push_back(b_.Place(103, 0, g.x, g.y, g.level, {}));
    LayRoads();
    PlaceTownLands();
    PlaceBetween();
    PlaceWoods();
    return laid_;
  }

 private:
  // No bounds check: callers test Inside and the level first. With n_ = 36, cell (5, 2) of level 1
  // is 5 + 36 * (2 + 36) = 1373.
  size_t At(int x, int y, int level) const { return static_cast<size_t>(x + n_ * (y + level * n_)); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < n_ && y < n_; }
  int Levels() const { return b_.map.underground ? 2 : 1; }

  void PaintGround() {
    terrain_.assign(static_cast<size_t>(n_ * n_ * Levels()), plan_.ground);
    river_.assign(terrain_.size(), 0);
    riverKind_.assign(terrain_.size(), 0);
    crossing_.assign(terrain_.size(), 0);
    // The underground is cave floor within a rim of rock one cell wide. Patches are painted after
    // it and may cover either.
    if (Levels() > 1)
      for (int y = 0; y < n_; ++y)
        for (int x = 0; x < n_; ++x)
          terrain_[At(x, y, 1)] = (x == 0 || y == 0 || x == n_ - 1 || y == n_ - 1) ? ROCK : CAVE;
    // The loops reach two cells beyond the radius because the two waves below add at most 1.2 +
    // 0.8 = 2 to it. Where patches overlap, the later one wins.
    for (const Patch& p : plan_.patches)
      for (int y = p.y - p.radius - 2; y <= p.y + p.radius + 2; ++y)
        for (int x = p.x - p.radius - 2; x <= p.x + p.radius + 2; ++x) {
          if (!Inside(x, y) || p.level >= Levels()) continue;
          const double angle = std::atan2(y - p.y, x - p.x);
          // The patch's position shifts the waves, so patches differ in outline without a draw
          // from the dice. A radius of 3 gives an edge between 1 and 5 cells from the centre.
          const double edge = p.radius + 1.2 * std::sin(angle * 3 + p.x) + 0.8 * std::cos(angle * 5 + p.y);
          if (std::hypot(x - p.x, y - p.y) <= edge) terrain_[At(x, y, p.level)] = p.terrain;
        }
  }

  void PaintRiver() {
    for (const River& r : plan_.rivers) {
      // The bits are 1 north, 2 east, 4 south and 8 west, as for the road pieces in LayRoads: 5
      // for a stream running north to south, 10 for one running west to east.
      const uint8_t along = r.northSouth ? (1 | 4) : (2 | 8);  // the stream's piece: in and out
      // A river is two cells wide, at r.at and r.at + 1, and lies on the surface. The ends are cut
      // to the map, so from and to may lie outside it.
      for (int k = std::max(r.from, 0); k <= std::min(r.to, n_ - 1); ++k)
        for (int w = 0; w < 2; ++w) {
          const int x = r.northSouth ? r.at + w : k, y = r.northSouth ? k : r.at + w;
          if (Inside(x, y)) terrain_[At(x, y, 0)] = r.ridge ? ROCK : WATER;
        }
      for (const Crossing& c : r.crossings) {
        for (int w = 0; w < 2; ++w) {
          // A crossing is one cell wide and spans both cells of the river: a north-south river at
          // 17 with a crossing at 11 opens (17, 11) and (18, 11).
          const int x = r.northSouth ? r.at + w : c.at, y = r.northSouth ? c.at : r.at + w;
          if (!Inside(x, y)) continue;
          if (r.ridge) {  // a pass: the road runs through it
            // A pass leaves crossing_ at 0, so LayRoads draws the ordinary road on it.
            terrain_[At(x, y, 0)] = plan_.ground;
            continue;
          }
          terrain_[At(x, y, 0)] = c.bridge ? plan_.ground : static_cast<uint8_t>(DIRT);
          // The cell is now land for the route search; the stream is kept apart in river_ and laid
          // over it by WriteTerrain.
          river_[At(x, y, 0)] = along;
          riverKind_[At(x, y, 0)] = r.kind;
          crossing_[At(x, y, 0)] = c.bridge ? 2 : 1;
        }
        // Passes through a ridge are recorded too, so PlaceBetween guards them like fords. The two
        // lists are read by the same index and must grow together.
        laid_.crossings.push_back(r.northSouth ? Point{r.at, c.at, 0} : Point{c.at, r.at, 0});
        laid_.crossingsNorthSouth.push_back(r.northSouth);
      }
    }
  }

  // A cell that must stay open: the river is forded there, rock and water give way.
  void OpenGround(int x, int y, int level) {
    if (!Inside(x, y) || level >= Levels()) return;
    uint8_t& t = terrain_[At(x, y, level)];
    // Ground that is already open is left alone, so a bridge or ford painted earlier keeps its
    // kind.
    if (!IsWaterOrRock(t)) return;
    const River* on = nullptr;
    for (const River& r : plan_.rivers)
      if (level == 0 && !r.ridge && (r.northSouth ? (x == r.at || x == r.at + 1) : (y == r.at || y == r.at + 1))) on = &r;
    // Underground the cell becomes cave floor, on a river's line a ford, and elsewhere, ridges
    // included, the plan's ground.
    t = level > 0 ? static_cast<uint8_t>(CAVE) : on ? static_cast<uint8_t>(DIRT) : plan_.ground;
    if (on) {
      river_[At(x, y, 0)] = on->northSouth ? (1 | 4) : (2 | 8);
      riverKind_[At(x, y, 0)] = on->kind;
      crossing_[At(x, y, 0)] = 1;
    }
  }

  // Water by the land shows its shore on the land's side; open ground varies its frame.
  void WriteTerrain() {
    // The eight neighbours clockwise from north, with y growing southwards. Even numbers are the
    // straight sides, odd ones the diagonals.
    static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int level = 0; level < Levels(); ++level)
      for (int y = 0; y < n_; ++y)
        for (int x = 0; x < n_; ++x) {
          const uint8_t t = terrain_[At(x, y, level)];
          const uint32_t h = CellHash(x, y, plan_.seed + static_cast<uint32_t>(level));
          // Frames 20 to 79 for ground and open water. The flags below take two other bits of the
          // hash, so they range from 0 to 3.
          uint8_t sprite = static_cast<uint8_t>(20 + h % 60);
          uint8_t flags = static_cast<uint8_t>(h >> 8 & 3);
          if (t == WATER) {
            int side = -1;
            // Straight sides come before diagonals and the first hit stays, so water with land to
            // the west and the north-west takes side 6, not 7. The side found serves as the frame
            // number.
            for (int d : {0, 2, 4, 6, 1, 3, 5, 7}) {
              const int nx = x + dx[d], ny = y + dy[d];
              if (side < 0 && Inside(nx, ny) && terrain_[At(nx, ny, level)] != WATER) side = d;
            }
            if (side >= 0) {
              sprite = static_cast<uint8_t>(side);
              // The shore piece was chosen for its direction, so it must not carry the random
              // flags.
              flags = 0;
            }
          }
          b_.SetTerrain(x, y, level, t, sprite);
          MapTile& tile = b_.map.Tile(x, y, level);
          // This replaces the whole flags byte, so flags set on a tile before the land is laid do
          // not survive.
          tile.flags = flags;
          if (river_[At(x, y, level)]) {
            tile.river = riverKind_[At(x, y, level)];
            tile.riverSprite = river_[At(x, y, level)];
          }
        }
  }

  void PutTowns() {
    for (const LandTown& t : plan_.towns) {
      TownDef town;
      town.owner = static_cast<uint8_t>(t.owner);
      town.name = t.name;
      town.garrison = t.garrison;
      town.hasFort = t.fort ? 1 : 0;
      // The town object stands one cell to the right of its gate; the point that comes back is
      // used as the gate from here on.
      const Point at = t.exact ? b_.Put(98, t.type, t.gate.x + 1, t.gate.y, t.gate.level, Town(town))
                               : b_.Place(98, t.type, t.gate.x + 1, t.gate.y, t.gate.level, Town(town));
      // One entry for each town, in the plan's order: PlaceTownLands pairs gates and towns by
      // index.
      laid_.gates.push_back(at);
    }
  }

  // Roads join every town and gate of a level to the first, along the cheapest way: an
  // existing road costs less than open ground, so the roads merge into one network.
  void LayRoads() {
    // Taken once, with the towns, the level gates and the caller's own objects standing. The
    // search does not see objects placed later; the reserved cells keep those off the roads.
    const std::vector<uint8_t> closed = ClosedCells(b_.map);
    path_.assign(terrain_.size(), 0);
    for (int level = 0; level < Levels(); ++level) {
      std::vector<Point> ends;
      for (const Point& g : laid_.gates)
        if (g.level == level) ends.push_back(g);
      for (const Point& g : levelGates_)
        if (g.level == level && g.x >= 0) ends.push_back(g);
      // With no end or a single one on the level there is nothing to join. Towns come first in the
      // list, so a level gate is the hub only on a level without towns.
      for (size_t k = 1; k < ends.size(); ++k) Route(closed, ends[0], ends[k], level);
      for (const Point& e : ends) {
        path_[At(e.x, e.y, level)] = 2;  // a piece leads into the gate; no road is drawn on it
        // The cell below an end becomes road even if no route reached it, unless it is water or
        // rock. The maximum keeps a 2 already there.
        if (Inside(e.x, e.y + 1) && !IsWaterOrRock(terrain_[At(e.x, e.y + 1, level)]))
          path_[At(e.x, e.y + 1, level)] = std::max<uint8_t>(path_[At(e.x, e.y + 1, level)], 1);
      }
    }
    // Drawing waits until all routes are marked, since a cell's piece depends on its neighbours,
    // which a later route may still add.
    for (int level = 0; level < Levels(); ++level)
      for (int y = 0; y < n_; ++y)
        for (int x = 0; x < n_; ++x) {
          if (!path_[At(x, y, level)]) continue;
          // Comes before the skip below, so gates and fords are reserved although no road is drawn
          // on them.
          b_.Reserve(x, y, level);
          if (path_[At(x, y, level)] == 2 || crossing_[At(x, y, level)] == 1) continue;  // gates and fords
          int sides = 0;
          // Gates and fords count as neighbours, so the road points into them. A straight road
          // from west to east gets 2 + 8 = 10, a bend from south to east 4 + 2 = 6.
          if (y > 0 && path_[At(x, y - 1, level)]) sides |= 1;
          if (x < n_ - 1 && path_[At(x + 1, y, level)]) sides |= 2;
          if (y < n_ - 1 && path_[At(x, y + 1, level)]) sides |= 4;
          if (x > 0 && path_[At(x - 1, y, level)]) sides |= 8;
          MapTile& tile = b_.map.Tile(x, y, level);
          tile.road = crossing_[At(x, y, level)] == 2 ? 3 : plan_.roadKind;  // bridges are paved
          tile.roadSprite = static_cast<uint8_t>(sides);
          tile.flags &= static_cast<uint8_t>(~0x30);
        }
  }

  // Dijkstra's search in four directions over one level. It leaves its result in path_, where the
  // next call finds it as cheap ground, so the order of the calls shapes the network.
  void Route(const std::vector<uint8_t>& closed, const Point& from, const Point& to, int level) {
    // The search runs between the cells below the two ends, because the gate's own row is shut to
    // roads by the test below. On the bottom row the end itself is used.
    const Point start{from.x, std::min(from.y + 1, n_ - 1), level}, goal{to.x, std::min(to.y + 1, n_ - 1), level};
    auto open = [&](int x, int y) {
      if (!Inside(x, y) || IsWaterOrRock(terrain_[At(x, y, level)]) || closed[At(x, y, level)]) return false;
      for (const Point& g : laid_.gates)  // round the towns, not through them
        if (g.level == level && InTownGround(g, x, y) && y <= g.y) return false;
      return true;
    };
    // The start value is far above any real cost, and back stays -1 for cells not reached and for
    // the start.
    std::vector<int> cost(static_cast<size_t>(n_ * n_), 1 << 30), back(static_cast<size_t>(n_ * n_), -1);
    using Step = std::pair<int, int>;
    // Lowest cost first; equal costs are settled by cell number, so the same plan always gives the
    // same roads.
    std::priority_queue<Step, std::vector<Step>, std::greater<Step>> queue;
    cost[static_cast<size_t>(start.x + n_ * start.y)] = 0;
    queue.push({0, start.x + n_ * start.y});
    static const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    while (!queue.empty()) {
      const auto [c, cell] = queue.top();
      queue.pop();
      // A cell is queued again when a cheaper way to it turns up; this drops the older, dearer
      // entries.
      if (c != cost[static_cast<size_t>(cell)]) continue;
      if (cell == goal.x + n_ * goal.y) break;
      for (int d = 0; d < 4; ++d) {
        const int x = cell % n_ + dx[d], y = cell / n_ + dy[d];
        if (!open(x, y)) continue;
        // Roads keep a cell off the water but where they cross it, and wind a little.
        int step = path_[At(x, y, level)] ? 1 : 3 + static_cast<int>(CellHash(x, y, plan_.seed) % 2);
        // Open ground costs 3 or 4, and 6 or 7 beside water; an existing road costs 1, or 4 beside
        // water. Crossings are spared the extra cost, or the routes would shun them.
        if (!crossing_[At(x, y, level)] && NextToWater(x, y, level)) step += 3;
        const size_t next = static_cast<size_t>(x + n_ * y);
        if (c + step < cost[next]) {
          cost[next] = c + step;
          back[next] = cell;
          queue.push({c + step, static_cast<int>(next)});
        }
      }
    }
    int cell = goal.x + n_ * goal.y;
    // An end that cannot be reached is reported and left without a route; the rest of the land is
    // still laid.
    if (back[static_cast<size_t>(cell)] < 0 && cell != start.x + n_ * start.y) {
      std::fprintf(stderr, "datagen: no road from %d,%d to %d,%d\n", from.x, from.y, to.x, to.y);
      return;
    }
    // Follows the links from the goal to the start, whose link of -1 ends the loop.
    for (; cell >= 0; cell = back[static_cast<size_t>(cell)]) {
      uint8_t& p = path_[At(cell % n_, cell / n_, level)];
      p = std::max<uint8_t>(p, 1);
    }
  }

  bool NextToWater(int x, int y, int level) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Inside(x + dx, y + dy) && terrain_[At(x + dx, y + dy, level)] == WATER) return true;
    return false;
  }

  // Keeps two cells free along each edge: 2 to 33 on a map of 36. The map must be at least 5 wide,
  // or the lower bound would pass the upper one.
  Point Clamp(int x, int y, int level) const { return Point{std::clamp(x, 2, n_ - 3), std::clamp(y, 2, n_ - 3), level}; }

  // A creature of town type `type` at dwelling level `level` (0-6, the base form).
  static int Creature(int type, int level) { return type * 14 + 2 * level; }

  // The one-creature dwelling that holds this creature, -1 when none does.
  static int DwellingOf(int creature) {
    // Sub-types are tried in order and only the first creature slot is compared, so the lowest
    // match wins.
    for (int sub = 0; sub < 64; ++sub)
      if (GetDwellingCreature(17, sub, 0) == creature) return sub;
    return -1;
  }

  ArmyDef Guards(int strength) {
    // The creature's level is strength or one more, held to 0-6. Stronger creatures come in
    // smaller numbers: 22 to 27 at level 0, 4 to 9 from level 3 up.
    const int type = dice_.Below(8), level = std::clamp(strength + dice_.Below(2), 0, 6);
    return ArmyDef{{Creature(type, level), 4 + 6 * (3 - std::min(level, 3)) + dice_.Below(6)}};
  }

  void PlaceMonster(int x, int y, int level, int strength) {
    const ArmyDef g = Guards(strength);
    b_.Place(54, g[0].type, x, y, level, Monster(static_cast<int16_t>(g[0].count), 2));
  }

  // Round each town: a sawmill and an ore pit, a third mine, a dwelling of its own creatures and
  // a pile of wood to start with; a neutral town's mines wait behind a monster.
  void PlaceTownLands() {
    for (size_t k = 0; k < plan_.towns.size() && k < laid_.gates.size(); ++k) {
      const LandTown& t = plan_.towns[k];
      const Point g = laid_.gates[k];
      // Both signs point from the gate towards the middle of the map, so most of the town's lands
      // have room. On a map of 36, a gate at (7, 7) asks for mines at (2, 11), (12, 10) and (8,
      // 14).
      const int side = g.x < n_ / 2 ? 1 : -1, down = g.y < n_ / 2 ? 1 : -1;
      const int rare = 1 + (t.type + static_cast<int>(k)) % 5;  // mercury, ore's cousins, gold
      // Kind 2 is already the second mine, so a third one of that kind turns into 6: town type 4
      // at k = 2 gives 1 + 6 % 5 = 2, hence 6.
      const int mines[3] = {0, 2, rare == 2 ? 6 : rare};
      const int offsets[3][2] = {{-5 * side, 4 * down}, {5 * side, 3 * down}, {1, 7 * down}};
      for (int m = 0; m < 3; ++m) {
        const Point at = Clamp(g.x + offsets[m][0], g.y + offsets[m][1], g.level);
        b_.Place(53, mines[m], at.x, at.y, at.level, Owned(255));
        if (t.owner == 255 && m == 2) PlaceMonster(at.x + 1, at.y + 1, at.level, plan_.guardLevel);
      }
      const int sub = DwellingOf(Creature(t.type, 1));
      // The dwelling goes to the other side of the town from the mines, towards the nearer top or
      // bottom edge.
      const Point d = Clamp(g.x + 4 * side, g.y - 3 * down, g.level);
      if (sub >= 0) b_.Place(17, sub, d.x, d.y, d.level, Owned(255));
      const Point pile = Clamp(g.x - 3 * side, g.y + 2 * down, g.level);
      b_.Place(79, k % 2 ? 2 : 0, pile.x, pile.y, pile.level, Resource(std::nullopt, 5));
    }
  }

  // A cell on `level` away from every town.
  Point OpenSpot(int level) {
    // A spot is refused only if it is less than 7 cells from a town both across and down. Terrain
    // and other objects are not looked at. Each try takes two draws, so a change here shifts
    // whatever is drawn afterwards.
    for (int tries = 0; tries < 200; ++tries) {
      const Point p{dice_.Between(3, n_ - 4), dice_.Between(3, n_ - 4), level};
      bool far = true;
      for (const Point& g : laid_.gates)
        if (g.level == level && std::abs(g.x - p.x) < 7 && std::abs(g.y - p.y) < 7) far = false;
      if (far) return p;
    }
    // After 200 failures the middle of the map is used, even if a town is near.
    return Point{n_ / 2, n_ / 2, level};
  }

  // Between the towns: monsters at every crossing, guarded treasure, a dwelling of stronger
  // creatures, wanderers, the sights and the signs.
  void PlaceBetween() {
    static const char* const TREASURE_WORDS[] = {
        "Bones and broken shields lie round a chest. Its keepers are still here.",
        "A wagon lies on its side, its load spilled. Whoever turned it over is waiting nearby.",
        "Someone has heaped ore in a hollow and left guards to watch it.",
    };
    for (size_t k = 0; k < laid_.crossings.size(); ++k) {
      const Point& c = laid_.crossings[k];
      // The guard stands beyond the river's two cells, on the east or south bank: crossing (17,
      // 11) of a north-south river gives (20, 13), crossing (8, 17) of the other kind gives (8,
      // 20).
      const int off = laid_.crossingsNorthSouth[k] ? 3 : 0;
      // A negative crossingGuard asks for random guards, one step stronger than the plan's level.
      if (plan_.crossingGuard >= 0)
        b_.Place(54, plan_.crossingGuard, c.x + off, c.y + (off ? 2 : 3), 0, Monster(static_cast<int16_t>(10 + 5 * plan_.guardLevel), 2));
      else
        PlaceMonster(c.x + off, c.y + (off ? 2 : 3), 0, plan_.guardLevel + 1);
    }
    for (int k = 0; k < plan_.riches; ++k) {
      // With an underground the finds alternate between the levels; without one, k % 1 keeps them
      // on the surface.
      const Point p = OpenSpot(k % Levels());
      const ArmyDef guards = Guards(plan_.guardLevel + 1);
      const GuardDef guard{TREASURE_WORDS[k % 3], guards};
      switch (k % 3) {
        case 0: b_.Place(66, 0, p.x, p.y, p.level, Guarded(guard)); break;
        case 1: b_.Place(79, 1 + dice_.Below(5), p.x, p.y, p.level, Resource(guard, 6)); break;
        default:
          b_.Place(53, 6, p.x, p.y, p.level, Owned(255));
          PlaceMonster(p.x - 1, p.y + 2, p.level, plan_.guardLevel + 1);
          break;
      }
    }
    {
      const Point p = OpenSpot(0);
      const int sub = DwellingOf(Creature(dice_.Below(8), 3));
      if (sub >= 0) b_.Place(17, sub, p.x, p.y, 0, Owned(255));
      PlaceMonster(p.x + 2, p.y + 2, 0, plan_.guardLevel + 1);
    }
    const int wanderers = 2 + n_ / 24;
    for (int k = 0; k < wanderers; ++k) {
      const Point p = OpenSpot(k % Levels());
      PlaceMonster(p.x, p.y, p.level, plan_.guardLevel);
    }
    const std::vector<std::pair<int, int>> sights = LandObjectKinds();
    for (int k = 0; k < plan_.sights; ++k) {
      const Point p = OpenSpot(k % Levels());
      // Steps of 5 through 12 entries share no factor, so the first twelve sights all differ: seed
      // 3 takes entries 3, 8, 1, 6 and so on.
      const auto [cls, sub] = sights[static_cast<size_t>((static_cast<int>(plan_.seed) + 5 * k) % kSightCount)];
      b_.Place(cls, sub, p.x, p.y, p.level, {});
    }
    for (size_t k = 0; k < plan_.signs.size(); ++k) {
      // The first sign goes to the first crossing if there is one; the others go round the towns
      // in turn, or to the middle when there are none.
      const Point near = k == 0 && !laid_.crossings.empty() ? laid_.crossings[0]
                         : laid_.gates.empty()             ? Point{n_ / 2, n_ / 2, 0}
                                                           : laid_.gates[k % laid_.gates.size()];
      b_.Place(59, 0, near.x - 2, near.y + 2, 0, Sign(plan_.signs[k]));
    }
  }

  void PlaceWoods() {
    for (int k = 0; k < plan_.woods; ++k) {
      // Every fourth wood goes underground where there is one.
      const int level = Levels() > 1 && k % 4 == 3 ? 1 : 0;
      const Point p = OpenSpot(level);
      if (k % 6 == 5) b_.Place(119, k % 2, p.x, p.y, level, {});
      else b_.Place(118, k % 3, p.x, p.y, level, {});
    }
  }

 public:
  // Must match the number of sights at the head of LandObjectKinds, or other objects would be
  // drawn as sights.
  static constexpr int kSightCount = 12;

 private:
  MapBuilder& b_;
  // Held by reference, like the builder: both must outlive the layer, as they do in LayOutLand.
  const LandPlan& plan_;
  const int n_;
  Dice dice_;
  std::vector<uint8_t> terrain_, river_, riverKind_, crossing_, path_;  // crossing 1 ford, 2 bridge; path 2 a gate
  LandLaid laid_;
  std::vector<Point> levelGates_;
};

}  // namespace

LandLaid LayOutLand(MapBuilder& b, const LandPlan& plan) { return LandLayer(b, plan).Lay(); }

std::vector<std::pair<int, int>> LandObjectKinds() {
  // The sights first (the kit picks among the first twelve), then the rest it places.
  std::vector<std::pair<int, int>> kinds = {{12, 0}, {101, 0}, {55, 0}, {30, 0},  {51, 0}, {23, 0},
                                            {61, 0}, {32, 0},  {113, 0}, {100, 0}, {109, 0}, {39, 0}};
  for (int m = 0; m < 7; ++m) kinds.push_back({53, m});
  // Probes the same 64 sub-types as DwellingOf, so each dwelling that function can return is
  // listed.
  for (int sub = 0; sub < 64; ++sub)
    if (GetDwellingCreature(17, sub, 0) >= 0) kinds.push_back({17, sub});
  for (int k = 0; k < 3; ++k) kinds.push_back({118, k});
  for (int k = 0; k < 2; ++k) kinds.push_back({119, k});
  kinds.push_back({59, 0});
  kinds.push_back({66, 0});
  kinds.push_back({103, 0});
  return kinds;
}

// A breadth-first search on the surface of the finished map. Unlike Route it also steps
// diagonally, as long as the cell entered is open.
bool LandPathExists(const MapFileDef& map, Point from, Point to) {
  const int n = map.size;
  const std::vector<uint8_t> closed = ClosedCells(map);
  auto open = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= n || y >= n) return false;
    const MapTile& t = map.Tile(x, y, 0);
    return !IsWaterOrRock(t.terrain) && !closed[static_cast<size_t>(x + n * y)];
  };
  std::vector<uint8_t> seen(static_cast<size_t>(n * n), 0);
  std::queue<std::pair<int, int>> queue;
  queue.push({from.x, from.y});
  // The start must lie on the map, since it is not checked here; it need not be open.
  seen[static_cast<size_t>(from.x + n * from.y)] = 1;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop();
    if (x == to.x && y == to.y) return true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        // The goal is let through even if it is closed; the next line still rejects it when it
        // lies off the map.
        if ((nx != to.x || ny != to.y) && !open(nx, ny)) continue;
        if (nx < 0 || ny < 0 || nx >= n || ny >= n || seen[static_cast<size_t>(nx + n * ny)]) continue;
        // Marked when queued rather than when taken out, so no cell enters the queue twice.
        seen[static_cast<size_t>(nx + n * ny)] = 1;
        queue.push({nx, ny});
      }
  }
  return false;
}

}  // namespace datagen::gamemaps
