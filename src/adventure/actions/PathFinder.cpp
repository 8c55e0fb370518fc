#include "adventure/actions/PathFinder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"

PathFinder* pathFinder = nullptr;

namespace {

constexpr int LANDING_CLASS = 3;
constexpr int BORDER_GATE_CLASS = 9;
constexpr int BOAT_CLASS = 8;
constexpr int GARRISON_CLASS = 33;
constexpr int HERO_CLASS = 34;
constexpr int ONE_WAY_ENTRANCE_CLASS = 43;
constexpr int ONE_WAY_EXIT_CLASS = 44;
constexpr int TWO_WAY_TELEPORTER_CLASS = 45;
constexpr int MONSTER_CLASS = 54;
constexpr int SANCTUARY_CLASS = 80;
constexpr int SHORE_VISIT_CLASS = 85;  // visited on water from the shore, like a boat
constexpr int TOWN_CLASS = 98;
constexpr int TWO_LEVEL_GATE_CLASS = 103;
constexpr int WHIRLPOOL_CLASS = 111;

constexpr int SPELL_SUMMON_BOAT = 0;
constexpr int SPELL_FLY = 6;
constexpr int SPELL_WATER_WALK = 7;
constexpr int SPELL_JUMP = 8;
constexpr int SPELL_TOWN_PORTAL = 9;
constexpr int SPECIAL_GROUND_CURSED = 21;
constexpr int SPECIAL_GROUND_GARRISON = 33;
constexpr int SPECIAL_GROUND_MAGIC = 46;
constexpr int SPELL_POINT_MARGIN = 20;  // the computer keeps this much over a spell's cost

constexpr int GATE_TOWN_TYPE = 3;
constexpr int TOWN_GATE_BUILDING = 22;

constexpr uint16_t CELL_BOAT_SPOT = 0x800;  // a water cell the computer player can get a boat at
constexpr uint16_t VISIBILITY_GUARDED = 0x100;

// Penalties on the weighted cost.
constexpr int PASS_PENALTY = 100;   // a cell crossed by a jump or over rock
constexpr int SPELL_PENALTY = 500;  // a spell cast or a boat got on the way
constexpr int JUMP_COLUMNS = 9, JUMP_ROWS = 8;
constexpr int ROUTE_CEILING = 3200000;

bool IsNorthward(int direction) { return direction == 7 || direction == 0 || direction == 1; }
bool IsSouthward(int direction) { return direction >= 3 && direction <= 5; }

const MapCell* CellAt(uint32_t p) { return game->GetCell(p); }

bool IsGuardedCell(uint32_t p) {
  int x = mappoint::X(p), y = mappoint::Y(p), level = mappoint::Level(p);
  return game->map.IsOnMap(x, y, level) && (game->map.Visibility(x, y, level) & VISIBILITY_GUARDED);
}

// An entrance, looking under a hero or boat standing on it, whose object may not be entered
// or left across its north side.
bool IsClosedAboveEntrance(const MapCell& cell) {
  if (cell.objectClass != HERO_CLASS && cell.objectClass != BOAT_CLASS)
    return (cell.flags & CELL_ENTRANCE) && !IsOpenAboveClass(cell.objectClass);
  return IsBaseObjectEntrance(*game, cell) && !IsOpenAboveClass(GetBaseObjectClass(*game, cell));
}

// The open list is a heap of four children a parent, best on top (shallower than a binary
// heap: fewer entries moved for each taken); stale entries are skipped when taken. Its key
// orders by the effective value (higher first), then by the weighted cost (lower first), and
// the older entry goes first among equal keys, so the order is total and the heap's shape
// never shows in a route.
template <typename Entry>
bool Before(const Entry& a, const Entry& b) {
  return a.order < b.order;
}
constexpr size_t HEAP_ARITY = 4;

// While the search is monotone and its keys carry no worth, the keys are taken in order of
// weighted cost, each at least the last one taken: the open list is then a ring of buckets, one
// per weighted cost from the last one taken, each first in, first out (the older entry first
// among equal keys, as in the heap). An entry the ring cannot hold (a worth, or a cost beyond
// the ring) moves the whole list into the heap, which takes the entries in the same order.
constexpr size_t RING_BUCKETS = 1024;  // more than any step, boat or pass-over penalty adds
constexpr uint32_t RING_KEY_HIGH = INT32_MAX;  // the high half of a key without worth
constexpr uint32_t RING_NONE = UINT32_MAX;     // no entry
static_assert(RING_BUCKETS % 64 == 0);

constexpr uint64_t UNREACHED_KEY = UINT64_MAX;
// The key of a settled node when no later candidate can be better (the search is monotone):
// every candidate for its slot is refused.
constexpr uint64_t SETTLED_KEY = 0;

uint64_t OpenKey(int32_t effectiveValue, int32_t weightedCost) {
  uint32_t high = static_cast<uint32_t>(int64_t{INT32_MAX} - effectiveValue);
  return (uint64_t{high} << 32) | static_cast<uint32_t>(std::max(weightedCost, 0));
}

const Hero* HeroOnCell(const MapCell& cell) {
  return cell.objectClass == HERO_CLASS ? game->GetHero(cell.data) : nullptr;
}

}  // namespace

// The context of one node's expansion.
struct PathFinder::Expansion {
  Hero& hero;
  const PathNode& n;
  int x, y, level;
  int remaining;
  int costLimit;
  bool guarded;
  uint32_t guard;
  int mode;
  // Worked out once for the node rather than for each direction.
  bool nStoppable, nBoat;
  bool aClosedAbove;  // A is an entrance that may not be left northwards
  bool aExplored;
  bool ordinaryWalker;  // on foot, neither jumping, flying nor walking on water
  LeaveCost leave;      // the prices of the steps out of A
  size_t slot0;         // the grid slot of A's cell in the stoppable layer
  size_t cell0;         // A's index among the map's cells
  bool inner;           // A's eight neighbours all lie on the map and in the search window
  // A walker's price of a step out of A onto open land: [diagonal][onto a road].
  int walkPrice[2][2];
};

// A candidate whose key beats its slot's, as AddNode hands it on to be stored.
struct PathFinder::Offer {
  size_t slot;
  uint64_t oldKey, key;
  uint32_t position, link, flags, target;
  int cost, weightedCost, movementLeft;
  int32_t value, cellValue;
  bool stoppable;
};

PathFinder::PathFinder() = default;
PathFinder::~PathFinder() = default;

void PathFinder::FreeNodeBuffers() {
  std::vector<PathNode>().swap(grid_);
  std::vector<uint64_t>().swap(keys_);
  std::vector<OpenEntry>().swap(open_);
  std::vector<RingEntry>().swap(ringPool_);
  std::vector<uint32_t>().swap(ringFirst_);
  std::vector<uint32_t>().swap(ringLast_);
  ringFilled_.fill(0);
  ringEntries_ = 0;
  std::vector<uint32_t>().swap(touched_);
  route.clear();
  reachedStoppable.clear();
  gridSize_ = gridLevels_ = 0;
  searchHero_ = -1;
}

void PathFinder::AllocateGrids() {
  FreeNodeBuffers();
  if (!game || game->map.size <= 0) return;
  gridSize_ = game->map.size;
  gridLevels_ = game->map.Levels();
  windowX0 = windowY0 = 0;
  windowX1 = windowY1 = gridSize_;
  grid_.assign(static_cast<size_t>(gridLevels_) * 2 * gridSize_ * gridSize_, PathNode{});
  keys_.assign(grid_.size(), UNREACHED_KEY);
}

void PathFinder::PrepareGrids() {
  if (!game || !HasGridFor(game->map.size, game->map.Levels())) return AllocateGrids();
  windowX0 = windowY0 = 0;
  windowX1 = windowY1 = gridSize_;
  searchHero_ = -1;
}

bool PathFinder::HasGridFor(int size, int levels) const {
  return !grid_.empty() && gridSize_ == size && gridLevels_ == levels;
}

size_t PathFinder::Slot(uint32_t position, bool stoppable) const {
  size_t layer = stoppable ? 0 : 1;
  size_t level = static_cast<size_t>(mappoint::Level(position));
  return ((level * 2 + layer) * gridSize_ + static_cast<size_t>(mappoint::Y(position))) * gridSize_ +
         static_cast<size_t>(mappoint::X(position));
}

bool PathFinder::OnGrid(uint32_t position) const {
  int x = mappoint::X(position), y = mappoint::Y(position), level = mappoint::Level(position);
  return level < gridLevels_ && x >= windowX0 && x < windowX1 && y >= windowY0 && y < windowY1 && x < gridSize_ &&
         y < gridSize_;
}

const PathNode* PathFinder::NodeAt(int x, int y, int level, int layer) const {
  if (x < 0 || y < 0 || x >= gridSize_ || y >= gridSize_ || level < 0 || level >= gridLevels_) return nullptr;
  return &grid_[Slot(mappoint::Pack(x, y, level), layer == 0)];
}

int32_t PathFinder::EffectiveValue(const PathNode& node) const {
  return node.value + (node.cost > movementAtStart_ ? node.cellValue : 0);
}

void PathFinder::ResetSearch() {
  open_.clear();
  if (ringEntries_ > 0) {
    std::fill(ringFirst_.begin(), ringFirst_.end(), RING_NONE);
    std::fill(ringLast_.begin(), ringLast_.end(), RING_NONE);
    ringFilled_.fill(0);
  }
  ringPool_.clear();
  ringEntries_ = 0;
  ringBase_ = 0;
  ringUsed_ = monotone_;
  if (ringUsed_ && ringFirst_.empty()) {
    ringFirst_.assign(RING_BUCKETS, RING_NONE);
    ringLast_.assign(RING_BUCKETS, RING_NONE);
  }
  route.clear();
  reachedStoppable.clear();
  // Only the slots the last searches reached hold anything: a search limited to a day's walk
  // clears a day's walk, not the map.
  for (uint32_t slot : touched_) {
    grid_[slot] = PathNode{};
    keys_[slot] = UNREACHED_KEY;
  }
  touched_.clear();
  sequence_ = 0;
}

bool PathFinder::CanCast(const Hero& hero, int spell) const {
  bool forced = hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC;
  return hero.inBook[static_cast<size_t>(spell)] &&
         hero.GetSpellCost(spell, nullptr, forced) + SPELL_POINT_MARGIN <= hero.spellPoints;
}

void PathFinder::MakeJump(const Hero& hero, PathNode& m, int& stepCost) const {
  m.flags |= NODE_JUMP;
  bool forced = hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC;
  stepCost = hero.GetSpellSchoolLevel(SPELL_JUMP, forced) == 3 ? 200 : 300;
}

size_t PathFinder::OpenEntries() const { return open_.size() + ringEntries_; }

void PathFinder::PushOpen(const OpenEntry& entry) {
  if (ringUsed_) {
    const uint64_t key = entry.Key();
    const uint32_t weighted = static_cast<uint32_t>(key);
    if ((key >> 32) == RING_KEY_HIGH && weighted >= ringBase_ && weighted - ringBase_ < RING_BUCKETS) {
      const size_t b = weighted % RING_BUCKETS;
      const uint32_t at = static_cast<uint32_t>(ringPool_.size());
      ringPool_.push_back({entry.GridSlot(), entry.Sequence(), RING_NONE});
      if (ringLast_[b] == RING_NONE) {
        ringFirst_[b] = at;
        ringFilled_[b / 64] |= uint64_t{1} << (b % 64);
      } else
        ringPool_[ringLast_[b]].next = at;
      ringLast_[b] = at;
      ++ringEntries_;
      return;
    }
    LeaveRing();
  }
  PushHeap(entry);
}

PathFinder::OpenEntry PathFinder::RingTake(size_t bucket, uint32_t weighted) {
  const RingEntry& e = ringPool_[ringFirst_[bucket]];
  ringFirst_[bucket] = e.next;
  if (e.next == RING_NONE) {
    ringLast_[bucket] = RING_NONE;
    ringFilled_[bucket / 64] &= ~(uint64_t{1} << (bucket % 64));
  } else {
    // The next node to be taken, most likely: fetched while this one is expanded.
    const uint32_t next = ringPool_[e.next].slot;
    __builtin_prefetch(&keys_[next]);
    __builtin_prefetch(&grid_[next]);
  }
  --ringEntries_;
  const uint64_t key = (uint64_t{RING_KEY_HIGH} << 32) | weighted;
  return {(static_cast<unsigned __int128>(key) << 64) | (uint64_t{e.sequence} << 32) | e.slot};
}

void PathFinder::LeaveRing() {
  ringUsed_ = false;
  for (uint32_t weighted = ringBase_; ringEntries_ > 0; ++weighted) {
    const size_t b = weighted % RING_BUCKETS;
    while (ringFirst_[b] != RING_NONE) PushHeap(RingTake(b, weighted));
  }
  ringPool_.clear();
}

PathFinder::OpenEntry PathFinder::TakeOpen() {
  if (ringEntries_ == 0) return TakeHeap();
  // The first filled bucket from the base on, round the ring, a word of buckets at a time.
  static_assert(std::tuple_size_v<decltype(ringFilled_)> * 64 == RING_BUCKETS);
  size_t b = ringBase_ % RING_BUCKETS;
  uint64_t word = ringFilled_[b / 64] >> (b % 64);
  while (word == 0) {
    ringBase_ += 64 - static_cast<uint32_t>(b % 64);
    b = ringBase_ % RING_BUCKETS;
    word = ringFilled_[b / 64];
  }
  const unsigned skip = static_cast<unsigned>(__builtin_ctzll(word));
  ringBase_ += skip;
  return RingTake(b + skip, ringBase_);
}

void PathFinder::PushHeap(const OpenEntry& entry) {
  size_t at = open_.size();
  open_.push_back(entry);
  OpenEntry* heap = open_.data();
  while (at > 0) {
    const size_t parent = (at - 1) / HEAP_ARITY;
    if (!Before(entry, heap[parent])) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = entry;
}

PathFinder::OpenEntry PathFinder::TakeHeap() {
  OpenEntry* heap = open_.data();
  const OpenEntry best = heap[0];
  const OpenEntry last = open_.back();
  open_.pop_back();
  const size_t count = open_.size();
  if (count == 0) return best;
  size_t at = 0;
  for (;;) {
    const size_t first = at * HEAP_ARITY + 1;
    if (first >= count) break;
    const size_t end = std::min(first + HEAP_ARITY, count);
    size_t child = first;
    for (size_t c = first + 1; c < end; ++c)
      if (Before(heap[c], heap[child])) child = c;
    if (!Before(heap[child], last)) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = last;
  return best;
}

bool PathFinder::PopBest(PathNode*& node) {
  while (OpenEntries() > 0) {
    const OpenEntry entry = TakeOpen();
    if (keys_[entry.GridSlot()] != entry.Key()) continue;  // the node has a better state since, or is settled
    node = &grid_[entry.GridSlot()];
    return true;
  }
  return false;
}

int32_t PathFinder::CellWorth(uint32_t position, int cost, const PathNode& parent) const {
  int32_t f = cellValues[static_cast<size_t>(
      game->map.CellIndex(mappoint::X(position), mappoint::Y(position), mappoint::Level(position)))];
  return cost > movementAtStart_ ? std::min(f, parent.cellValue) : f;
}

bool PathFinder::AddNode(const PathNode& parent, const PathNode& candidate, int direction, int stepCost,
                         int costLimit, int32_t value, uint32_t target, bool entrance) {
  int newCost = parent.cost + stepCost;
  int newWeighted = candidate.weightedCost - candidate.cost + newCost;
  uint32_t position = candidate.position;
  if (!OnGrid(position)) return false;
  bool stoppable = candidate.Stoppable();
  int32_t f = 0;
  if (cellValues) {
    f = CellWorth(position, newCost, parent);
    if (f <= FORBIDDEN_WORTH) return false;
  }
  int32_t effective = value + (newCost > movementAtStart_ ? f : 0);

  // The slot keeps its node unless the candidate has a higher effective value, or an equal one
  // and a strictly lower weighted cost: the order of the open list.
  size_t slotIndex = Slot(position, stoppable);
  uint64_t key = OpenKey(effective, newWeighted);
  uint64_t oldKey = keys_[slotIndex];
  if (oldKey <= key) return false;

  uint32_t link = parent.position;
  uint32_t flags = (candidate.flags & ~(NODE_PARENT_STOPPABLE | NODE_SETTLED | NODE_JUMP_BITS)) |
                   (parent.Stoppable() ? NODE_PARENT_STOPPABLE : 0u);
  if (flags & NODE_JUMP) {
    // Every node of a jump links to the stoppable cell where the jump began.
    if (stoppable && entrance) return false;
    if (!parent.Stoppable()) {
      link = parent.parent;
      flags |= NODE_PARENT_STOPPABLE;
    }
    int dx = mappoint::X(position) - mappoint::X(link), dy = mappoint::Y(position) - mappoint::Y(link);
    if (std::abs(dx) > JUMP_COLUMNS || std::abs(dy) > JUMP_ROWS) return false;
    flags |= ((static_cast<uint32_t>(dx) & 31u) << NODE_JUMP_X_SHIFT) | ((static_cast<uint32_t>(dy) & 31u) << NODE_JUMP_Y_SHIFT);
  }
  flags = (flags & ~(NODE_DIRECTION_BITS | NODE_ENTRANCE)) |
          (static_cast<uint32_t>(direction & 7) << NODE_DIRECTION_SHIFT) | (entrance ? NODE_ENTRANCE : 0u);
  const Offer offer{slotIndex, oldKey,  key,         position, link,   flags, target, newCost, newWeighted,
                    candidate.movementLeft, value, f, stoppable};
  return StoreNode(offer, costLimit);
}

bool PathFinder::StoreNode(const Offer& offer, int costLimit) {
  bool wasReached = offer.oldKey != UNREACHED_KEY;
  bool betterByValue = wasReached && (offer.oldKey >> 32) > (offer.key >> 32);
  if (costLimit > 0 && offer.cost > costLimit && !betterByValue) {
    cutByLimit = true;
    return false;
  }
  PathNode& slot = grid_[offer.slot];
  uint32_t flags = offer.flags;
  if (wasReached) {
    flags = (flags & ~NODE_NO_SPELL) | (slot.flags & NODE_NO_SPELL);
  } else {
    flags &= ~NODE_NO_SPELL;
    if (canSummonBoat_ || canJump_ || canFly_ || canWaterWalk_) {
      int ground = GetSpecialGroundClass(*game, *CellAt(offer.position));
      if (ground == SPECIAL_GROUND_CURSED || ground == SPECIAL_GROUND_GARRISON) flags |= NODE_NO_SPELL;
    }
    touched_.push_back(static_cast<uint32_t>(offer.slot));
    if (offer.stoppable) reachedStoppable.push_back(&slot);
  }
  slot.position = offer.position;
  slot.parent = offer.link;
  slot.flags = flags | NODE_REACHED;
  slot.cost = offer.cost;
  slot.value = offer.value;
  slot.cellValue = offer.cellValue;
  slot.weightedCost = offer.weightedCost;
  slot.target = offer.target;
  slot.movementLeft = offer.movementLeft;
  keys_[offer.slot] = offer.key;
  PushOpen({(static_cast<unsigned __int128>(offer.key) << 64) | (uint64_t{++sequence_} << 32) | offer.slot});
  peakOpenEntries = std::max(peakOpenEntries, OpenEntries());
  return true;
}

// ---- The search ----

void PathFinder::SearchFromHero(Hero& hero, uint32_t start, uint32_t destination, int costLimit, bool startsInBoat,
                                int mode, int movementLeft, bool continueSearch) {
  if (!game) return;
  // 1. The hero leaves its cell for the search, so that its own cell does not block.
  movementAtStart_ = movementLeft;
  bool wasPlaced = hero.placement.placed != 0;
  if (wasPlaced) game->RemoveFromMap(hero.placement);

  // 2-3. What the hero can do on the way.
  cutByLimit = newTurnRule_ = false;
  canSummonBoat_ = canJump_ = canFly_ = canWaterWalk_ = false;
  mode_ = mode;
  // Below mode 4 and without cell values every worth stays 0 and the weighted cost never falls
  // along a route: a settled node is final.
  monotone_ = mode < SEARCH_MODE_FULL && !cellValues;
  landMovement_ = hero.GetMovementPoints(false);
  seaMovement_ = hero.GetMovementPoints(true);
  flyLevel_ = hero.HasArtifact(ARTIFACT_FLYING) ? 3 : hero.flyLevel;
  waterWalkLevel_ = hero.HasArtifact(ARTIFACT_WATER_WALKING) ? 3 : hero.waterWalkLevel;
  pathfindingLevel_ = GetHeroMoveLevels(hero).pathfinding;
  nativeTerrain_ = hero.army.GetNativeTerrain();
  bool owned = hero.owner >= 0 && hero.owner < MAX_PLAYERS;
  ownerBit_ = owned ? static_cast<uint16_t>(1u << hero.owner) : 0;
  ownerHuman_ = owned && game->players[static_cast<size_t>(hero.owner)].IsHuman();
  ownerOwnsTown_ = owned && game->players[static_cast<size_t>(hero.owner)].townCount > 0;
  bool flyUsable = flyLevel_ != -1 && !startsInBoat;
  bool waterWalkUsable = waterWalkLevel_ != -1 && !startsInBoat;
  if (mode >= SEARCH_MODE_FULL) newTurnRule_ = true;
  // Only the full search counts on the spells the hero could cast.
  if (mode == SEARCH_MODE_FULL) {
    bool forced = hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC;
    canJump_ = CanCast(hero, SPELL_JUMP);
    canSummonBoat_ = hero.CanSummonBoat();
    for (const auto& offset : DirectionOffsets) {
      const MapCell* c = CellAt(mappoint::Pack(hero.placement.x + offset[0], hero.placement.y + offset[1],
                                               hero.placement.level));
      if (c && c->objectClass == BOAT_CLASS && (c->flags & CELL_ENTRANCE)) canSummonBoat_ = false;
    }
    auto spellMovement = [&](int artifact, int spell, int& level, int effect) {
      if (hero.HasArtifact(artifact)) return true;
      if (!CanCast(hero, spell)) return false;
      level = hero.GetSpellSchoolLevel(spell, forced);
      if (effect != -1 && effect < level) level = effect;
      return true;
    };
    canFly_ = spellMovement(ARTIFACT_FLYING, SPELL_FLY, flyLevel_, hero.flyLevel);
    canWaterWalk_ = spellMovement(ARTIFACT_WATER_WALKING, SPELL_WATER_WALK, waterWalkLevel_, hero.waterWalkLevel);
  }

  // 4-5. The grid, fresh unless the previous search of this hero goes on.
  if (!HasGridFor(game->map.size, game->map.Levels())) {
    AllocateGrids();
    continueSearch = false;
  }
  if (grid_.empty()) {
    if (wasPlaced) game->PlaceOnMap(hero.placement, HERO_CLASS, hero.id);
    return;
  }
  if (searchHero_ != hero.id || !mappoint::Equals(start_, start)) continueSearch = false;
  if (!continueSearch) {
    if (advManager) advManager->routeSearchComplete = false;
    ResetSearch();
    settledCount = 0;
    peakOpenEntries = 0;
  }
  if (!monotone_ && ringUsed_) LeaveRing();  // a search resumed without its order
  if (advManager) advManager->routeSearchValid = true;
  searchHero_ = hero.id;
  start_ = start;

  // 6. The start node, its own parent.
  if (!continueSearch && OnGrid(start)) {
    PathNode s;
    s.position = s.parent = start;
    s.flags = NODE_STOPPABLE | (startsInBoat ? NODE_BOAT : 0u) | (flyUsable ? NODE_FLYING : 0u) |
              (waterWalkUsable ? NODE_WATER_WALKING : 0u);
    s.target = NO_TARGET;
    s.movementLeft = movementLeft;
    AddNode(s, s, 2, 0, costLimit, 0, NO_TARGET, false);
    if (mode >= 3) {
      int town = game->FindTownAt(mappoint::X(start), mappoint::Y(start), mappoint::Level(start));
      if (town >= 0) AddTownGateExits(hero, game->towns[static_cast<size_t>(town)], GridNode(start, true), costLimit, mode);
    }
    if (mode == SEARCH_MODE_FULL) AddTownPortalStarts(hero, GridNode(start, true), costLimit);
  }

  // 7-9. Best first until the destination is settled or nothing is left.
  int dx = mappoint::X(destination), dy = mappoint::Y(destination), dl = mappoint::Level(destination);
  const PathNode* goal = game->map.IsOnMap(dx, dy, dl) && OnGrid(destination) ? &GridNode(destination, true) : nullptr;
  PathNode* taken = nullptr;
  // In a search whose settled nodes are final and that weighs nothing, a walker's node on
  // unguarded ground with no object to pass is expanded from its slot as it stands: nothing
  // changes it on the way.
  const bool plainSearch = monotone_ && mode < SEARCH_MODE_FULL;
  constexpr uint32_t NOT_PLAIN = NODE_ENTRANCE | NODE_BOAT | NODE_JUMP | NODE_FLYING | NODE_WATER_WALKING |
                                 NODE_TOWN_PORTAL | NODE_TOWN_GATE;
  const GameMap& map = game->map;
  while (!(goal && (goal->flags & NODE_SETTLED)) && PopBest(taken)) {
    const uint32_t flags = taken->flags;
    if (plainSearch && (flags & (NOT_PLAIN | NODE_STOPPABLE)) == NODE_STOPPABLE) {
      const uint32_t p = taken->position;
      const size_t cell = static_cast<size_t>(map.CellIndex(mappoint::X(p), mappoint::Y(p), mappoint::Level(p)));
      if (!(map.visibility[cell] & VISIBILITY_GUARDED) || mappoint::Equals(p, start)) {
        taken->flags = flags | NODE_SETTLED;
        keys_[static_cast<size_t>(taken - grid_.data())] = SETTLED_KEY;
        ++settledCount;
        ExpandNode(hero, *taken, movementAtStart_ - taken->cost, costLimit, false, NO_TARGET, mode);
        continue;
      }
    }
    // The node is read whole before its flags are written, not the other way round (a read
    // across a fresh narrow write waits for the write).
    PathNode n = *taken;
    n.flags |= NODE_SETTLED;
    taken->flags = n.flags;
    if (monotone_) keys_[static_cast<size_t>(taken - grid_.data())] = SETTLED_KEY;
    ++settledCount;
    n.flags &= ~(NODE_TOWN_PORTAL | NODE_TOWN_GATE);
    int remaining = movementAtStart_ - n.cost;
    if ((n.flags & NODE_ENTRANCE) && !PassObjectNode(hero, n, costLimit, mode)) continue;
    if ((n.flags & NODE_BOAT) && CellAt(n.position)->terrain != TERRAIN_WATER) continue;
    bool guarded = false;
    uint32_t guard = NO_TARGET;
    if (!(n.flags & (NODE_JUMP | NODE_FLYING | NODE_BOAT)) && mode < SEARCH_MODE_FULL && IsGuardedCell(n.position) &&
        !mappoint::Equals(n.position, start))
      guarded = AdvManager::FindGuardingMonster(n.position, guard, n.target);
    ExpandNode(hero, n, remaining, costLimit, guarded, guard, mode);
  }
  if (OpenEntries() == 0 && advManager) advManager->routeSearchComplete = true;
  if (wasPlaced) game->PlaceOnMap(hero.placement, HERO_CLASS, hero.id);
}

void PathFinder::ExpandNode(Hero& hero, const PathNode& node, int remaining, int costLimit, bool guarded,
                            uint32_t guard, int mode) {
  int x = mappoint::X(node.position), y = mappoint::Y(node.position), level = mappoint::Level(node.position);
  const MapCell& a = game->map.Cell(x, y, level);
  const LeaveCost leave = GetLeaveCost(a, pathfindingLevel_, nativeTerrain_);
  const bool ordinaryWalker = !(node.flags & (NODE_JUMP | NODE_FLYING | NODE_WATER_WALKING | NODE_BOAT));
  // Most steps of a walker go onto open land: those take the short way, at prices worked out
  // here (every member is given, so that nothing is cleared first).
  const bool plainWalk = ordinaryWalker && mode < SEARCH_MODE_FULL && !guarded;
  int walkPrice[2][2] = {};
  if (plainWalk)
    for (int diagonal = 0; diagonal < 2; ++diagonal)
      for (int road = 0; road < 2; ++road) walkPrice[diagonal][road] = leave.Step(diagonal, remaining, road, -1, -1);
  Expansion e{hero,
              node,
              x,
              y,
              level,
              remaining,
              costLimit,
              guarded,
              guard,
              mode,
              node.Stoppable(),
              (node.flags & NODE_BOAT) != 0,
              IsClosedAboveEntrance(a),
              IsExplored(x, y, level),
              ordinaryWalker,
              leave,
              Slot(node.position, true),
              static_cast<size_t>(game->map.CellIndex(x, y, level)),
              x > windowX0 && y > windowY0 && x + 1 < windowX1 && y + 1 < windowY1 && x + 1 < game->map.size &&
                  y + 1 < game->map.size,
              {{walkPrice[0][0], walkPrice[0][1]}, {walkPrice[1][0], walkPrice[1][1]}}};
  if (!plainWalk) {
    for (int direction = 0; direction < 8; ++direction) ExpandDirection(e, direction);
    return;
  }
  // The eight steps one after the other, each with its direction known.
  [&]<int... direction>(std::integer_sequence<int, direction...>) {
    ((WalkOntoOpenLand<direction>(e) || (ExpandDirection(e, direction), true)), ...);
  }(std::make_integer_sequence<int, 8>{});
}

template <int direction>
bool PathFinder::WalkOntoOpenLand(Expansion& e) {
  const GameMap& map = game->map;
  constexpr auto offset = DirectionOffsets[static_cast<size_t>(direction)];
  if (!e.inner) {
    const int x = e.x + offset[0], y = e.y + offset[1];
    // Off the map or outside the window nothing is added, whatever lies there.
    if (x < 0 || y < 0 || x >= map.size || y >= map.size || x < windowX0 || y < windowY0 || x >= windowX1 ||
        y >= windowY1)
      return true;
  }
  // The same step in the map's cells and in the grid's slots.
  const ptrdiff_t delta = offset[1] * map.size + offset[0];
  // Whatever such a walker adds from here lies in the stoppable layer: once that node is
  // settled in a search where no later node can be better, the cell need not be looked at.
  const size_t slot = e.slot0 + delta;
  const uint64_t oldKey = keys_[slot];
  if (oldKey == SETTLED_KEY) return true;  // every key is refused there
  const size_t cell = e.cell0 + delta;
  const MapCell& d = map.cells[cell];
  // Nothing in such a search jumps, flies, walks on water or summons a boat: rock, water
  // without an entrance or a boat to be had, and blocked land that is no entrance add nothing.
  if (d.terrain >= TERRAIN_WATER)
    return d.terrain == TERRAIN_ROCK ||
           (d.terrain == TERRAIN_WATER && !(d.flags & (CELL_ENTRANCE | CELL_BOAT_SPOT)));
  if ((d.flags & (CELL_BLOCKED | CELL_ENTRANCE)) == CELL_BLOCKED) return true;
  const PathNode& n = e.n;
  const int s = e.walkPrice[IsDiagonalDirection(direction) ? 1 : 0][d.road > 0 ? 1 : 0];
  if ((d.flags & CELL_ENTRANCE) || d.objectClass == HERO_CLASS || d.objectClass == BOAT_CLASS ||
      !(map.visibility[cell] & ownerBit_)) {
    // Whatever the whole rules make of such land for this walker lies in the stoppable layer,
    // at this step's price and, without cell worths, at the walker's worth: a slot that holds
    // as good a key refuses it.
    return !cellValues && oldKey <= OpenKey(n.value, n.weightedCost + s);
  }
  // What follows is ExpandDirection's way for such a cell, which no entrance closes, and
  // AddNode's for the node it offers.
  if (e.aClosedAbove && IsNorthward(direction)) return true;
  const uint32_t position = mappoint::Pack(e.x + offset[0], e.y + offset[1], e.level);
  int movementLeft;
  if (s <= n.movementLeft) {
    movementLeft = n.movementLeft - s;
  } else {
    if (!e.nStoppable) return true;
    movementLeft = landMovement_;
  }
  const int cost = n.cost + s;
  int32_t f = 0;
  if (cellValues) {
    f = CellWorth(position, cost, n);
    if (f <= FORBIDDEN_WORTH) return true;
  }
  const int weighted = n.weightedCost + s;
  const uint64_t key = OpenKey(n.value + (cost > movementAtStart_ ? f : 0), weighted);
  if (oldKey <= key) return true;
  const uint32_t flags =
      ((n.flags | NODE_STOPPABLE) &
       ~(NODE_PARENT_STOPPABLE | NODE_SETTLED | NODE_JUMP_BITS | NODE_DIRECTION_BITS | NODE_ENTRANCE)) |
      (e.nStoppable ? NODE_PARENT_STOPPABLE : 0u) | (static_cast<uint32_t>(direction) << NODE_DIRECTION_SHIFT);
  StoreNode({slot, oldKey, key, position, n.position, flags, n.target, cost, weighted, movementLeft, n.value, f, true},
            e.costLimit);
  return true;
}

bool PathFinder::IsExplored(int x, int y, int level) const {
  return (game->map.visibility[static_cast<size_t>(game->map.CellIndex(x, y, level))] & ownerBit_) != 0;
}

void PathFinder::ExpandDirection(Expansion& e, int direction) {
  const GameMap& map = game->map;
  const PathNode& n = e.n;
  const auto& offset = DirectionOffsets[static_cast<size_t>(direction)];
  int x = e.x + offset[0], y = e.y + offset[1];
  // 1. On the map; a guarded hero may only attack its guard.
  if (x < 0 || y < 0 || x >= map.size || y >= map.size) return;
  uint32_t position = mappoint::Pack(x, y, e.level);
  if (e.guarded && !mappoint::Equals(position, e.guard)) return;
  const MapCell& d = map.Cell(x, y, e.level);
  // A walker's step onto land (not onto another hero) ends in the stoppable layer or nowhere;
  // when that node is settled and no later node can be better, nothing is to be done.
  if (monotone_ && e.ordinaryWalker &&
      keys_[e.slot0 + static_cast<size_t>(offset[1] * gridSize_ + offset[0])] == SETTLED_KEY &&
      d.terrain < TERRAIN_WATER && d.objectClass != HERO_CLASS)
    return;
  // 8 (first half). Entrances closed on their north side are not entered from above.
  if (IsSouthward(direction) && IsClosedAboveEntrance(d)) return;
  const bool nStoppable = e.nStoppable, nBoat = e.nBoat;
  PathNode m = n;
  m.position = position;
  m.flags |= NODE_STOPPABLE;
  // 2. A jump that has landed ends.
  if ((n.flags & NODE_JUMP) && nStoppable) m.flags &= ~NODE_JUMP;

  // 3. The step's cost.
  bool stop = false, needsJump = false, ontoWater = false;
  auto walkCost = [&](bool spells) {
    return e.leave.Step(direction, e.remaining, d.road, spells && (m.flags & NODE_FLYING) ? flyLevel_ : -1,
                        spells && (m.flags & NODE_WATER_WALKING) ? waterWalkLevel_ : -1);
  };
  // Boats and boarding heed no native terrain.
  auto sailCost = [&] { return e.leave.Step(direction, e.remaining, 0, -1, -1, false); };
  int s;
  if (d.terrain == TERRAIN_ROCK) {
    m.flags &= ~NODE_STOPPABLE;
    s = 0;
    m.weightedCost += PASS_PENALTY;
    needsJump = true;
  } else if (m.flags & NODE_JUMP) {
    s = 0;
    m.weightedCost += PASS_PENALTY;
  } else if (nBoat) {
    s = sailCost();
  } else {
    s = walkCost(true);
  }
  // 4. A step that does not fit starts a new day with the full allowance; spells end with the day.
  bool fits = s <= n.movementLeft;
  if (fits) {
    m.movementLeft = n.movementLeft - s;
  } else {
    if (!nStoppable) return;
    m.movementLeft = nBoat ? seaMovement_ : landMovement_;
    if (m.flags & (NODE_FLYING | NODE_WATER_WALKING)) {
      m.flags &= ~(NODE_FLYING | NODE_WATER_WALKING);
      s = walkCost(false);
    }
  }
  bool dEntrance = (d.flags & CELL_ENTRANCE) != 0;
  bool explored = IsExplored(x, y, e.level);
  // A walker's step onto explored open land that is no entrance, in a search without worths:
  // of the rules below only the north side of the entrance it leaves applies (and nothing in
  // such a search flies or jumps over what stops a walker).
  if (e.ordinaryWalker && e.mode < SEARCH_MODE_FULL && explored && d.terrain < TERRAIN_WATER &&
      !(d.flags & (CELL_BLOCKED | CELL_ENTRANCE))) {
    if (!(e.aClosedAbove && IsNorthward(direction))) AddNode(n, m, direction, s, e.costLimit, m.value, m.target, false);
    return;
  }
  // 5-7. Blocked and unexplored cells are passed over at best.
  if (d.flags & CELL_BLOCKED) stop = true;
  if (e.mode != 3 && !explored && (ownerHuman_ || (!e.aExplored && ownerOwnsTown_))) stop = true;
  if (e.mode == 3 && dEntrance && d.objectClass == SANCTUARY_CLASS) stop = true;
  if (stop) m.flags &= ~NODE_STOPPABLE;
  auto passOver = [&m] { m.flags &= ~NODE_STOPPABLE; };
  // 8. Leaving an entrance closed above northwards stops a walker.
  if (e.aClosedAbove && IsNorthward(direction)) stop = true;
  // 9. Water and boats.
  bool dWater = d.terrain == TERRAIN_WATER;
  if (dWater && nBoat) {
    if (dEntrance && d.objectClass == BOAT_CLASS) {
      passOver();
      needsJump = true;
    }
    if (IsDiagonalDirection(direction)) {
      // No cutting of corners by boat: both side cells must be water.
      const MapCell* side1 = CellAt(mappoint::Pack(e.x + offset[0], e.y, e.level));
      const MapCell* side2 = CellAt(mappoint::Pack(e.x, e.y + offset[1], e.level));
      if (!side1 || !side2 || side1->terrain != TERRAIN_WATER || side2->terrain != TERRAIN_WATER) needsJump = true;
    }
  } else if (dWater) {
    int cls = d.objectClass;
    if (!(dEntrance && (cls == BOAT_CLASS || cls == HERO_CLASS || cls == SHORE_VISIT_CLASS))) {
      passOver();
      ontoWater = true;
    }
    if (n.flags & NODE_JUMP) {
      passOver();
      needsJump = true;
    }
  } else if (nBoat) {
    if ((n.flags & NODE_JUMP) || d.objectClass != LANDING_CLASS) {
      passOver();
      needsJump = true;
    } else if (m.Stoppable() && newTurnRule_) {
      // Landing takes the rest of the day.
      s = fits ? n.movementLeft : seaMovement_ + n.movementLeft;
      m.movementLeft = landMovement_;
      m.flags &= ~(NODE_BOAT | NODE_FLYING | NODE_WATER_WALKING);
    }
  }
  // 10. Nobody stops on another player's hero in a sanctuary.
  if (d.objectClass == HERO_CLASS && dEntrance) {
    const Hero* other = HeroOnCell(d);
    if (other && GetBaseObjectClass(*game, d) == SANCTUARY_CLASS && other->owner != e.hero.owner) {
      passOver();
      stop = true;
    }
  }
  // 11. The computer weighs the heroes, garrisons and monsters it meets.
  if (e.mode >= SEARCH_MODE_FULL && dEntrance &&
      (d.objectClass == HERO_CLASS || d.objectClass == GARRISON_CLASS || d.objectClass == MONSTER_CLASS) &&
      !ApplyTargetValue(e.hero, m)) {
    passOver();
    stop = true;
  }
  // 12. Only a jump crosses rock, another boat or a corner.
  if (needsJump && !(m.flags & NODE_JUMP)) {
    if (!canJump_ || !nStoppable || (n.flags & NODE_NO_SPELL)) return;
    m.weightedCost += SPELL_PENALTY;
    MakeJump(e.hero, m, s);
  }
  // 13. A cell that stops a walker is jumped or flown over, or not entered.
  auto resolveStop = [&] {
    if (m.flags & (NODE_JUMP | NODE_FLYING)) {
      passOver();
      return true;
    }
    if (!nStoppable || (n.flags & NODE_NO_SPELL) || !(canJump_ || canFly_)) return false;
    if (!canJump_ && nBoat) return false;
    m.weightedCost += SPELL_PENALTY;
    if (canJump_) {
      MakeJump(e.hero, m, s);
    } else {
      m.flags |= NODE_FLYING;
      s = walkCost(true);
      m.movementLeft = landMovement_ - s;
    }
    return true;
  };
  if (stop && !resolveStop()) return;
  // 14. The computer weighs the guards next to the cell.
  if (e.mode >= SEARCH_MODE_FULL && !stop && !needsJump && !ApplyGuardValue(e.hero, m, e.mode)) {
    passOver();
    if (!resolveStop()) return;
  }
  // 15. Onto water: a boat got there, or a spell.
  if (ontoWater && !(m.flags & (NODE_JUMP | NODE_FLYING | NODE_WATER_WALKING))) {
    if (!nStoppable) return;
    bool summon = canSummonBoat_ && !(n.flags & NODE_NO_SPELL);
    if (!dEntrance && (summon || (d.flags & CELL_BOAT_SPOT))) {
      PathNode boat = m;
      boat.flags |= NODE_BOAT | NODE_STOPPABLE;
      int boarding = sailCost();
      boat.weightedCost += SPELL_PENALTY;
      if (!summon) boat.value += e.hero.AiOwnSiteCost(position);
      bool boardingFits = boarding <= n.movementLeft;
      if (newTurnRule_) {
        boarding = boardingFits ? n.movementLeft : landMovement_ + n.movementLeft;
        boat.movementLeft = seaMovement_;
        boat.flags &= ~(NODE_FLYING | NODE_WATER_WALKING);
      } else {
        boat.movementLeft = boardingFits ? n.movementLeft - boarding : seaMovement_;
      }
      AddNode(n, boat, direction, boarding, e.costLimit, boat.value, boat.target, false);
    }
    if (n.flags & NODE_NO_SPELL) return;
    if (canJump_) {
      m.weightedCost += SPELL_PENALTY;
      MakeJump(e.hero, m, s);
    } else if (!nBoat && (canFly_ || canWaterWalk_)) {
      bool fly = canFly_ && (!canWaterWalk_ || flyLevel_ > waterWalkLevel_);
      if (!e.hero.HasArtifact(fly ? ARTIFACT_FLYING : ARTIFACT_WATER_WALKING)) m.weightedCost += SPELL_PENALTY;
      m.flags |= fly ? NODE_FLYING : NODE_WATER_WALKING;
      s = walkCost(true);
      m.movementLeft = landMovement_ - s;
    } else {
      return;
    }
  }
  // 16. Offer the node; a pass-over node is only entered into an object visited from beside
  // (or a town) from a cell where the hero may stand.
  if (nStoppable || !dEntrance || (!IsVisitFromBesideClass(d.objectClass) && d.objectClass != TOWN_CLASS))
    AddNode(n, m, direction, s, e.costLimit, m.value, m.target, dEntrance);
  if ((m.flags & (NODE_JUMP | NODE_FLYING)) && dEntrance && m.Stoppable()) {
    // A flying or jumping hero may also pass over the object without visiting it.
    PathNode over = m;
    over.flags &= ~NODE_STOPPABLE;
    AddNode(n, over, direction, s, e.costLimit, over.value, over.target, false);
  }
}

// ---- Objects on the way ----

bool PathFinder::PassObjectNode(Hero& hero, PathNode& node, int costLimit, int mode) {
  const MapCell& cell = *CellAt(node.position);
  int cls = cell.objectClass;
  bool computerModes = mode >= 3;
  switch (cls) {
    case BOAT_CLASS: {
      if (mode < SEARCH_MODE_FULL || (node.flags & NODE_BOAT)) return false;
      node.flags |= NODE_BOAT;
      if (newTurnRule_) {
        node.cost += std::max(node.movementLeft, 0);
        node.weightedCost += std::max(node.movementLeft, 0);
        node.movementLeft = seaMovement_;
        node.flags &= ~(NODE_FLYING | NODE_WATER_WALKING);
      }
      size_t index = Slot(node.position, node.Stoppable());
      PathNode& slot = grid_[index];
      uint32_t kept = slot.flags & (NODE_SETTLED | NODE_REACHED);
      slot = node;
      slot.flags |= kept;
      keys_[index] = OpenKey(EffectiveValue(slot), slot.weightedCost);
      return true;
    }
    case BORDER_GATE_CLASS: {
      if (mode < SEARCH_MODE_FULL || hero.owner < 0 || hero.owner >= MAX_PLAYERS || cell.subtype < 0 ||
          static_cast<size_t>(cell.subtype) >= game->keymasterVisitedBy.size())
        return false;
      return (game->keymasterVisitedBy[static_cast<size_t>(cell.subtype)] >> hero.owner) & 1;
    }
    case GARRISON_CLASS: {
      for (const Garrison& g : game->garrisons)
        if (mappoint::Equals(mappoint::Pack(g.x, g.y, g.level), node.position)) return SameTeam(*game, g.owner, hero.owner) || mode >= SEARCH_MODE_FULL;
      return mode >= SEARCH_MODE_FULL;
    }
    case MONSTER_CLASS:
      return mode >= SEARCH_MODE_FULL;
    case HERO_CLASS: {
      const Hero* other = HeroOnCell(cell);
      if (other && SameTeam(*game, other->owner, hero.owner)) return false;
      return computerModes;
    }
    case ONE_WAY_ENTRANCE_CLASS:
    case TWO_WAY_TELEPORTER_CLASS:
    case WHIRLPOOL_CLASS:
      if (computerModes) AddTeleporterExits(hero, node, cls, costLimit, mode);
      return false;
    case TOWN_CLASS: {
      if (!computerModes || !ApplyGuardValue(hero, node, mode)) return false;
      int town = game->FindTownAt(mappoint::X(node.position), mappoint::Y(node.position), mappoint::Level(node.position));
      if (town >= 0) AddTownGateExits(hero, game->towns[static_cast<size_t>(town)], node, costLimit, mode);
      return true;
    }
    case TWO_LEVEL_GATE_CLASS:
      if (computerModes && ApplyGuardValue(hero, node, mode)) AddGateExit(node, costLimit);
      return false;
    default:
      return mode != SEARCH_MODE_SCREEN && !IsVisitFromBesideClass(cls);
  }
}

bool PathFinder::ApplyGuardValue(const Hero& hero, PathNode& node, int mode) {
  uint32_t guard = NO_TARGET;
  if (!IsGuardedCell(node.position) || !AdvManager::FindGuardingMonster(node.position, guard, node.target)) return true;
  if (mode == 3) return false;
  int worth = Computer().ValueOfObjectAt(hero, guard);
  if (worth <= FORBIDDEN_WORTH) return false;
  if (worth < 0) {
    node.target = guard;
    node.value += worth;
  }
  return true;
}

bool PathFinder::ApplyTargetValue(const Hero& hero, PathNode& node) {
  if (mappoint::Equals(node.target, node.position)) return true;
  int worth = Computer().ValueOfObjectAt(hero, node.position);
  if (worth <= FORBIDDEN_WORTH) return false;
  if (worth < 0) {
    node.value += worth;
    node.target = node.position;
  }
  return true;
}

void PathFinder::AddTeleporterExits(const Hero& hero, const PathNode& node, int entranceClass, int costLimit,
                                    int mode) {
  const MapCell& cell = *CellAt(node.position);
  size_t subtype = static_cast<size_t>(std::clamp<int>(cell.subtype, 0, 2));
  size_t list = entranceClass == WHIRLPOOL_CLASS ? 6 : entranceClass == ONE_WAY_ENTRANCE_CLASS ? 3 + subtype : subtype;
  int exitClass = entranceClass == ONE_WAY_ENTRANCE_CLASS ? ONE_WAY_EXIT_CLASS : entranceClass;
  const std::vector<int32_t>& exits = game->teleporterLists[list];
  int spread = static_cast<int>(exits.size()) - 1;
  int64_t lowest = 0;
  if (mode >= SEARCH_MODE_FULL)
    for (int32_t exit : exits) {
      uint32_t guard;
      if (AdvManager::FindGuardingMonster(static_cast<uint32_t>(exit), guard, NO_TARGET))
        lowest = std::min<int64_t>(lowest, Computer().ValueOfObjectAt(hero, guard));
    }
  if (lowest <= FORBIDDEN_WORTH) return;
  for (int32_t exit : exits) {
    uint32_t at = static_cast<uint32_t>(exit);
    const MapCell* c = CellAt(at);
    if (!c || mappoint::Equals(at, node.position) || !(c->flags & CELL_ENTRANCE)) continue;
    bool open = c->objectClass == exitClass;
    if (const Hero* other = HeroOnCell(*c))
      open = GetBaseObjectClass(*game, *c) == exitClass && !SameTeam(*game, other->owner, hero.owner);
    if (!open) continue;
    if (entranceClass == WHIRLPOOL_CLASS) lowest -= 500;
    PathNode candidate = node;
    candidate.position = at;
    candidate.weightedCost = node.weightedCost + (entranceClass == WHIRLPOOL_CLASS ? 16 : 100) * spread;
    uint32_t target = node.target, guard;
    if (mode >= SEARCH_MODE_FULL && AdvManager::FindGuardingMonster(at, guard, NO_TARGET)) target = guard;
    int32_t value = static_cast<int32_t>(std::max<int64_t>(node.value + lowest, FORBIDDEN_WORTH));
    AddNode(node, candidate, node.Direction(), 0, costLimit, value, target, true);
  }
}

void PathFinder::AddGateExit(const PathNode& node, int costLimit) {
  uint32_t exit = game->GetLinkedGateExit(*CellAt(node.position));
  const MapCell* c = CellAt(exit);
  if (!c) return;
  PathNode candidate = node;
  candidate.position = exit;
  AddNode(node, candidate, node.Direction(), 0, costLimit, node.value, node.target, (c->flags & CELL_ENTRANCE) != 0);
}

void PathFinder::AddTownGateExits(const Hero& hero, const Town& town, const PathNode& node, int costLimit, int mode) {
  if (town.townType != GATE_TOWN_TYPE || !SameTeam(*game, town.townOwner, hero.owner)) return;
  const Player& owner = game->players[static_cast<size_t>(hero.owner)];
  const auto& cost = town.GetBuildingCost(TOWN_GATE_BUILDING);
  int32_t worth = owner.ValueOfResources(cost);
  int affordable = 0;
  if (mode >= SEARCH_MODE_FULL) {
    affordable = 2;
    for (size_t r = 0; r < cost.size(); ++r)
      if (cost[r] > 0) affordable = std::min(affordable, owner.resources[r] / cost[r]);
  }
  int32_t value = node.value;
  if (!town.TestBuildingBit(TOWN_GATE_BUILDING, true)) {
    if (!town.CanBuild(TOWN_GATE_BUILDING) || affordable <= 0) return;
    value -= worth;
    --affordable;
  }
  for (int i = 0; i < owner.townCount; ++i) {
    size_t id = owner.townIds[static_cast<size_t>(i)];
    if (id >= game->towns.size() || id == town.townId) continue;
    const Town& other = game->towns[id];
    if (other.townType != GATE_TOWN_TYPE || other.visitingHero != -1) continue;
    int32_t offer = value;
    if (!other.TestBuildingBit(TOWN_GATE_BUILDING, true)) {
      if (!other.CanBuild(TOWN_GATE_BUILDING) || affordable <= 0) continue;
      offer -= worth;
      --affordable;
    }
    PathNode candidate = node;
    candidate.position = mappoint::Pack(other.townX, other.townY, other.townLevel);
    candidate.flags |= NODE_TOWN_GATE;
    AddNode(node, candidate, 0, 0, costLimit, offer, node.target, true);
  }
}

void PathFinder::AddTownPortalStarts(const Hero& hero, const PathNode& node, int costLimit) {
  if (!CanCast(hero, SPELL_TOWN_PORTAL) || (node.flags & NODE_BOAT) || hero.owner < 0 || hero.owner >= MAX_PLAYERS)
    return;
  const Player& owner = game->players[static_cast<size_t>(hero.owner)];
  int school = hero.GetSpellSchoolLevel(SPELL_TOWN_PORTAL, hero.GetSpecialGround() == SPECIAL_GROUND_MAGIC);
  int nx = mappoint::X(node.position), ny = mappoint::Y(node.position), nl = mappoint::Level(node.position);
  std::vector<const Town*> destinations;
  const Town* nearest = nullptr;
  int nearestDistance = 0;
  for (int i = 0; i < owner.townCount; ++i) {
    size_t id = owner.townIds[static_cast<size_t>(i)];
    if (id >= game->towns.size()) continue;
    const Town& t = game->towns[id];
    if (school >= 2) {
      if (t.visitingHero == -1) destinations.push_back(&t);
    } else if (t.townLevel == nl) {
      int distance = (t.townX - nx) * (t.townX - nx) + (t.townY - ny) * (t.townY - ny);
      if (!nearest || distance < nearestDistance) {
        nearest = &t;
        nearestDistance = distance;
      }
    }
  }
  if (nearest && nearest->visitingHero == -1) destinations.push_back(nearest);
  int cost = school == 3 ? 200 : 300;
  int size = game->map.size;
  for (const Town* t : destinations) {
    int far = std::abs(t->townX - nx) + std::abs(t->townY - ny) + std::abs(t->townLevel - nl) * (size + size) / 2;
    PathNode candidate = node;
    candidate.position = mappoint::Pack(t->townX, t->townY, t->townLevel);
    candidate.flags |= NODE_TOWN_PORTAL;
    candidate.weightedCost += (far + 4) * 50;
    candidate.movementLeft = std::max(node.movementLeft - cost, 0);
    AddNode(node, candidate, node.Direction(), cost, costLimit, node.value, node.target, true);
  }
}

// ---- The least cost of a route ----

RouteFloor GetRouteFloor() {
  RouteFloor floor;
  if (!game) return floor;
  for (const std::vector<int32_t>& list : game->teleporterLists)
    if (!list.empty()) return floor;
  for (const Town& t : game->towns)
    if (t.townType == GATE_TOWN_TYPE) return floor;
  // A step costs at least the cheapest ground at the best pathfinding (or the native ground's
  // 100), a flight's or a walk on water's price, or the cheapest road on the map.
  int least = 100;
  for (int t = 0; t < TERRAIN_ROCK; ++t) least = std::min(least, TerrainMoveCost[static_cast<size_t>(t)].back());
  for (int cost : SpellWalkCost) least = std::min(least, cost);
  for (const MapCell& c : game->map.cells) {
    if (c.objectClass == TWO_LEVEL_GATE_CLASS) return floor;
    if (c.road > 0 && c.road < 4) least = std::min(least, TerrainMoveCost[static_cast<size_t>(RoadCostRow[c.road])][0]);
  }
  floor.leastStep = least;
  return floor;
}

int64_t RouteFloor::Between(uint32_t from, uint32_t to) const {
  if (leastStep <= 0) return 0;
  if (mappoint::Level(from) != mappoint::Level(to)) return INT64_MAX;
  const int columns = std::abs(mappoint::X(from) - mappoint::X(to)), rows = std::abs(mappoint::Y(from) - mappoint::Y(to));
  return int64_t{std::max(columns, rows)} * leastStep;
}

// ---- Reached cells kept ----

namespace {

// A 64-bit mix of what is fed to it, word by word.
struct Mix {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  void Add(uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
  }
};

}  // namespace

const std::vector<uint32_t>& PathFinder::ReachedCellsKept(Hero& hero, int costLimit, int movementLeft, int mode,
                                                          const RouteFloor& floor) {
  keptAnswer_.clear();
  if (!game) return keptAnswer_;
  const GameMap& map = game->map;
  const uint32_t start = mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level);
  const bool aboard = (hero.heroFlags & HERO_ABOARD) != 0;
  const bool owned = hero.owner >= 0 && hero.owner < MAX_PLAYERS;
  // A grid not yet made for this map gets the whole map as its window.
  const bool sized = HasGridFor(map.size, map.Levels());
  const int wx0 = sized ? windowX0 : 0, wy0 = sized ? windowY0 : 0;
  const int wx1 = sized ? windowX1 : map.size, wy1 = sized ? windowY1 : map.size;
  // The search's settings but its cost limit: a search with a higher limit answers one with a
  // lower (below).
  Mix search;
  for (int64_t v : {int64_t{hero.id}, int64_t{hero.owner}, int64_t{start}, int64_t{movementLeft},
                    int64_t{mode}, int64_t{aboard}, int64_t{hero.GetMovementPoints(false)},
                    int64_t{hero.GetMovementPoints(true)}, int64_t{hero.HasArtifact(ARTIFACT_FLYING)},
                    int64_t{hero.flyLevel}, int64_t{hero.HasArtifact(ARTIFACT_WATER_WALKING)},
                    int64_t{hero.waterWalkLevel}, int64_t{GetHeroMoveLevels(hero).pathfinding},
                    int64_t{hero.army.GetNativeTerrain()}, int64_t{owned && game->players[static_cast<size_t>(hero.owner)].IsHuman()},
                    int64_t{owned && game->players[static_cast<size_t>(hero.owner)].townCount > 0}, int64_t{map.size},
                    int64_t{map.Levels()}, int64_t{wx0}, int64_t{wy0}, int64_t{wx1}, int64_t{wy1}})
    search.Add(static_cast<uint64_t>(v));
  // The ground within reach: a route never leaves the start's level nor gets farther than the
  // floor lets it; each node reached looks at its neighbours and their guards.
  const bool bounded = floor.leastStep > 0 && map.IsOnMap(hero.placement.x, hero.placement.y, hero.placement.level) &&
                       costLimit > 0 && mode == 3 && !cellValues;
  if (!bounded) {
    // Nothing bounds what such a search sees: made every time.
    SearchFromHero(hero, start, NO_TARGET, costLimit, aboard, mode, movementLeft, false);
    keptAnswer_.clear();
    for (const PathNode* n : reachedStoppable) keptAnswer_.push_back(n->position);
    return keptAnswer_;
  }
  const int hx = hero.placement.x, hy = hero.placement.y, level = hero.placement.level;
  // Of what the players explored the search reads only what the hero's owner did, and the
  // guards' marks.
  const uint16_t seen = static_cast<uint16_t>(VISIBILITY_GUARDED | (owned ? 1u << hero.owner : 0u));
  // A boat got at a boat spot is priced by the owner's means, which no cell holds: not kept.
  bool boatSpot = false;
  // The ground is told by each cell's mix with its place, summed over the square of cells
  // within a reach of the hero, and so is each garrison's owner; `add` takes each with its
  // distance from the hero.
  auto forGround = [&](int reach, auto&& add) {
    const int x0 = std::max(0, hx - reach), x1 = std::min(map.size - 1, hx + reach);
    const int y0 = std::max(0, hy - reach), y1 = std::min(map.size - 1, hy + reach);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const MapCell& c = map.Cell(x, y, level);
        boatSpot = boatSpot || (c.flags & CELL_BOAT_SPOT);
        // Three words a cell: its place with what was explored of it and the owner of a hero
        // standing there; its ground; its object with the objects drawn over it, folded.
        uint64_t drawn = c.drawEntries.size();
        for (const DrawEntry& e : c.drawEntries)
          drawn = (drawn ^ ((uint64_t{e.objectIndex} << 16) | (uint64_t{e.offsets} << 8) | e.layer)) * 0x100000001B3ull;
        uint64_t standing = 0;
        if (c.objectClass == HERO_CLASS)
          if (const Hero* other = HeroOnCell(c)) standing = 0x100u | static_cast<uint8_t>(other->owner);
        Mix cell;
        cell.Add((uint64_t{static_cast<uint16_t>(x)} << 48) | (uint64_t{static_cast<uint16_t>(y)} << 32) |
                 (uint64_t{static_cast<uint16_t>(map.visibility[static_cast<size_t>(map.CellIndex(x, y, level))] & seen)} << 16) |
                 standing);
        cell.Add((uint64_t{c.terrain} << 56) | (uint64_t{c.road} << 48) | (uint64_t{c.flags} << 32) |
                 static_cast<uint32_t>(c.data));
        cell.Add(((static_cast<uint64_t>(static_cast<uint32_t>(c.objectClass)) << 32) |
                  (uint64_t{static_cast<uint16_t>(c.subtype)} << 16) | static_cast<uint16_t>(c.objectIndex)) ^
                 (drawn * 0x9E3779B97F4A7C15ull));
        add(std::max(std::abs(x - hx), std::abs(y - hy)), cell.h);
      }
    for (const Garrison& g : game->garrisons)
      if (g.level == level && g.x >= x0 && g.x <= x1 && g.y >= y0 && g.y <= y1) {
        Mix garrison;
        garrison.Add((uint64_t{static_cast<uint8_t>(g.owner)} << 32) | mappoint::Pack(g.x, g.y, g.level));
        add(std::max(std::abs(g.x - hx), std::abs(g.y - hy)), garrison.h);
      }
  };
  // The cells of a search reached at no more than this call's cost limit.
  auto answer = [&](const KeptReach& k) -> const std::vector<uint32_t>& {
    if (k.costLimit == costLimit) return k.cells;
    keptAnswer_.clear();
    for (size_t i = 0; i < k.cells.size(); ++i)
      if (k.costs[i] <= costLimit) keptAnswer_.push_back(k.cells[i]);
    return keptAnswer_;
  };
  const int reach = costLimit / floor.leastStep + 2;
  KeptReach* kept = nullptr;
  for (KeptReach& k : keptReaches_)
    if (k.search == search.h) kept = &k;
  // A search with a limit at least this one's answers it while the ground within this one's
  // reach is as it was: the cells this one reaches are those it reached at no more than this
  // cost (every cost is paid in movement alone, none lower than the one before it).
  if (kept && costLimit <= kept->costLimit) {
    uint64_t ground = 0;
    forGround(reach, [&ground](int, uint64_t h) { ground += h; });
    if (ground == kept->groundWithin[static_cast<size_t>(reach)]) return answer(*kept);
  }
  // A search made again keeps the higher limit, for the caller who asked with it. A new one
  // takes the place and the memory of the oldest once there are enough.
  const int limit = kept ? std::max(costLimit, kept->costLimit) : costLimit;
  if (!kept) {
    constexpr size_t MOST_KEPT = 64;
    if (keptReaches_.size() >= MOST_KEPT) std::rotate(keptReaches_.begin(), keptReaches_.begin() + 1, keptReaches_.end());
    else keptReaches_.emplace_back();
    kept = &keptReaches_.back();
  }
  kept->search = 0;  // until it is made
  kept->costLimit = limit;
  SearchFromHero(hero, start, NO_TARGET, limit, aboard, mode, movementLeft, false);
  kept->cells.clear();
  kept->costs.clear();
  kept->cells.reserve(reachedStoppable.size());
  kept->costs.reserve(reachedStoppable.size());
  for (const PathNode* n : reachedStoppable) {
    kept->cells.push_back(n->position);
    kept->costs.push_back(n->cost);
  }
  std::vector<uint64_t>& within = kept->groundWithin;
  within.assign(static_cast<size_t>(limit / floor.leastStep + 2) + 1, 0);
  boatSpot = false;
  forGround(limit / floor.leastStep + 2, [&within](int distance, uint64_t h) { within[static_cast<size_t>(distance)] += h; });
  for (size_t r = 1; r < within.size(); ++r) within[r] += within[r - 1];
  // With a boat spot within reach the answer is not kept.
  if (!boatSpot) kept->search = search.h;
  return answer(*kept);
}

// ---- Routes ----

int PathFinder::BuildHeroRoute(const Hero& hero, int movementLimit) {
  route.clear();
  if (!game || !HasGridFor(game->map.size, game->map.Levels())) return 0;
  uint32_t current = mappoint::Pack(hero.destX, hero.destY, hero.destLevel);
  uint32_t home = mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level);
  bool stoppable = true;
  int64_t ceiling = ROUTE_CEILING;
  // Each node of a route is a different grid slot: a walk longer than the grid is a loop.
  for (size_t guard = 0; mappoint::Differs(current, home); ++guard) {
    bool ok = guard < grid_.size() && game->map.IsOnMap(mappoint::X(current), mappoint::Y(current), mappoint::Level(current)) &&
              OnGrid(current);
    const PathNode* node = ok ? &GridNode(current, stoppable) : nullptr;
    ok = ok && node->weightedCost <= ceiling && (node->flags & NODE_REACHED) && mappoint::Equals(node->position, current) &&
         !mappoint::Equals(node->parent, node->position);
    if (!ok) {
      route.clear();
      return 0;
    }
    ceiling = node->weightedCost;
    if (node->cost <= movementLimit) route.push_back(node);
    current = node->parent;
    stoppable = (node->flags & NODE_PARENT_STOPPABLE) != 0;
  }
  return static_cast<int>(route.size());
}

void PathFinder::SearchForScreen(Hero& hero, uint32_t destination) {
  uint32_t start = mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level);
  bool valid = advManager && advManager->routeSearchValid && searchHero_ == hero.id && mappoint::Equals(start_, start) &&
               HasGridFor(game->map.size, game->map.Levels());
  if (!(valid && advManager->routeSearchComplete))
    SearchFromHero(hero, start, destination, WHOLE_ROUTE, (hero.heroFlags & HERO_ABOARD) != 0, SEARCH_MODE_SCREEN,
                   hero.movementLeft, valid);
}

bool PathFinder::ReachCost(Hero& hero, int x, int y, int level, int& cost) {
  if (!game || hero.id < 0 || !game->map.IsOnMap(x, y, level)) return false;
  SearchForScreen(hero, mappoint::Pack(x, y, level));
  const PathNode* node = NodeAt(x, y, level, 0);
  if (!node || !(node->flags & NODE_REACHED) || !mappoint::Equals(node->position, mappoint::Pack(x, y, level)))
    return false;
  cost = node->cost;
  return true;
}

std::vector<RouteStep> PathFinder::BuildRoute(Hero& hero, int movementLimit) {
  std::vector<RouteStep> steps;
  if (!game || hero.destX < 0 || hero.id < 0) return steps;
  SearchForScreen(hero, mappoint::Pack(hero.destX, hero.destY, hero.destLevel));
  BuildHeroRoute(hero, movementLimit);
  for (auto it = route.rbegin(); it != route.rend(); ++it) {
    const PathNode& node = **it;
    steps.push_back({node.Direction(), node.position, node.Stoppable(), node.cost, node.movementLeft});
  }
  return steps;
}

int PathFinder::StepCost(const Hero& hero, int x, int y, int level, int direction) {
  return GetHeroStepCost(hero, direction, mappoint::Pack(x, y, level), hero.movementLeft);
}
