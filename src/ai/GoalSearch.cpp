// The goal search of a computer hero: the targets his route search reaches (objects worth a
// visit, unexplored cells, the grail estimate, an enemy at a threatened town), their worth
// spread over the cells around them, and the choice of the best under the rules that prefer
// near targets and keep to the remembered goal unless another is clearly better.
#include <algorithm>
#include <limits>

#include "adventure/actions/PathFinder.h"
#include "adventure/screen/AdvManager.h"
#include "ai/AdventureAI.h"
#include "ai/AiKept.h"
#include "ai/AiMapQueries.h"
#include "ai/ArtifactValue.h"
#include "ai/ObjectWorth.h"
#include "ai/PlayerPlan.h"
#include "engine/core/Random.h"
#include "world/Game.h"
#include "world/MoveCost.h"

namespace {

constexpr int HERO_CLASS = 34;
constexpr int TOWN_CLASS = 98;
constexpr int NO_STEP_OFF_CLASS = 80;  // a hero standing on it stays there
constexpr int GRAIL_ARTIFACT = 2;
constexpr int VICTORY_BUILD_GRAIL = 4;
// A cell danger below this bound would sink even a goal of objective worth, so ScoreGoal swaps it
// for RISKED_DANGER when the score has reached OBJECTIVE_WORTH. Lesser goals keep the full
// penalty.
constexpr int32_t DEADLY_DANGER = -499999999;
constexpr int32_t RISKED_DANGER = -2500000;
// Bounds the search around each goal. At this cost beyond the base, the share is still 300 / 800
// of the worth, so the spread stops at a step and does not fade to nothing.
constexpr int VALUE_SPREAD_LIMIT = 500;
constexpr int UNEXPLORED_WORTH = 100;
constexpr int UNEXPLORED_REPLAN_WORTH = 100000;

// Sums and products of worths are kept in 64 bits and brought down here. A plain cast would wrap a
// huge worth into a negative one and turn a good goal into a danger.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const MapCell* CellOf(uint32_t p) {
  int x = mappoint::X(p), y = mappoint::Y(p), level = mappoint::Level(p);
  return game->map.IsOnMap(x, y, level) ? &game->map.Cell(x, y, level) : nullptr;
}

// Does no range check of its own: the caller must know that the point is on the map. The same slot
// indexes the visibility, the spread worths and the friends' costs.
size_t CellSlot(uint32_t p) {
  return static_cast<size_t>(game->map.CellIndex(mappoint::X(p), mappoint::Y(p), mappoint::Level(p)));
}

bool Explored(uint32_t p) { return AiExploredByCurrentPlayer(p); }

bool IsEntrance(uint32_t p) {
  const MapCell* c = CellOf(p);
  return c && (c->flags & CELL_ENTRANCE) != 0;
}

int ClassAt(uint32_t p) {
  const MapCell* c = CellOf(p);
  return c ? c->objectClass : 0;
}

// A node the search reached only by a boat, a spell, a jump or a teleporter with several
// exits: its second (weighted) cost is above its cost.
bool ReachedByDetour(const PathNode& n) { return n.cost < n.weightedCost; }

bool Claimable(int cls) { return cls >= 0 && cls < static_cast<int>(aiClaimableClass.size()) && aiClaimableClass[static_cast<size_t>(cls)]; }

// The node of a reached cell in the stoppable layer; null when the search did not get there.
const PathNode* ReachedNode(const PathFinder& f, uint32_t p) {
  const PathNode* n = f.NodeAt(mappoint::X(p), mappoint::Y(p), mappoint::Level(p), 0);
  return n && (n->flags & NODE_REACHED) && mappoint::Equals(n->position, p) ? n : nullptr;
}

// The hero standing at a packed point, other than `except`.
const Hero* HeroAt(uint32_t p, const Hero* except) {
  for (const Hero& h : game->heroes)
    if (&h != except && h.owner >= 0 && mappoint::Equals(AiHeroPoint(h), p)) return &h;
  return nullptr;
}

bool StartsOnWater(uint32_t p) {
  const MapCell* c = CellOf(p);
  return c && c->terrain == TERRAIN_WATER;
}

bool CurrentPlayerOwnsTown() {
  return currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS && game->players[currentPlayerIndex].townCount > 0;
}

void ForgetScreenSearch() {
  if (advManager) advManager->routeSearchValid = false;
}

// Where the hero steps off the object he stands on: the cheapest free neighbour that is no
// entrance, not beside a wandering monster, reached and out of danger.
bool StepOffObject(Hero& h, const PathFinder& f, uint32_t& out) {
  // The hero is lifted off the map so that the flags and class read below are those of the object
  // under him, not his own. He must be put back afterwards, so nothing between may return early.
  const bool placed = h.placement.placed != 0;
  if (placed) game->RemoveFromMap(h.placement);
  const uint32_t at = AiHeroPoint(h);
  bool found = false;
  if (IsEntrance(at) && ClassAt(at) != TOWN_CLASS && ClassAt(at) != NO_STEP_OFF_CLASS) {
    // Only a strictly cheaper neighbour replaces the choice, so among equal costs the earlier
    // entry of DirectionOffsets wins. If none qualifies, out stays untouched and only the result
    // tells the caller.
    int bestCost = std::numeric_limits<int>::max();
    for (const auto& d : DirectionOffsets) {
      uint32_t n = mappoint::Pack(h.placement.x + d[0], h.placement.y + d[1], h.placement.level);
      if (!game->map.IsOnMap(h.placement.x + d[0], h.placement.y + d[1], h.placement.level) || IsEntrance(n)) continue;
      if (game->map.visibility[CellSlot(n)] & 0x100) continue;  // a wandering monster's guard
      const PathNode* node = ReachedNode(f, n);
      if (!node || node->cellValue < 0 || node->cost >= bestCost) continue;
      bestCost = node->cost;
      out = n;
      found = true;
    }
  }
  if (placed) game->PlaceOnMap(h.placement, HERO_CLASS, h.id);
  return found;
}

// The goals' worths spread over the map, one entry a cell, kept from one goal search to the
// next. Between searches every entry is 0: a search clears only the cells it spread to, not
// the map.
class SpreadWorths {
 public:
  // The map-sized entries, all 0, for the running game's map.
  std::vector<int32_t>& Prepare() {
    const size_t cells = game->map.cells.size();
    // A change in the number of cells drops the old list of written slots too, as those slots
    // could lie outside the new arrays. With an unchanged number nothing is wiped here, so the
    // zeros depend on Clear having run after the last search.
    if (value_.size() != cells) {
      value_.assign(cells, 0);
      sum_.assign(cells, 0);
      spread_.clear();
    }
    return value_;
  }
  void Add(size_t slot, int64_t worth) {
    // A slot is noted when its sum leaves zero. Shares that cancel out and then grow again note it
    // twice, which does no harm because Finish and Clear only assign.
    if (sum_[slot] == 0 && worth != 0) spread_.push_back(slot);
    sum_[slot] += worth;
  }
  // Each cell's sum into its entry, held within 32 bits.
  void Finish() {
    for (size_t slot : spread_) value_[slot] = Clamp32(sum_[slot]);
  }
  void Clear() {
    for (size_t slot : spread_) value_[slot] = 0, sum_[slot] = 0;
    spread_.clear();
  }

 private:
  std::vector<int32_t> value_;
  std::vector<int64_t> sum_;
  std::vector<size_t> spread_;  // the cells given a share (some may repeat)
};

// Spreads each goal's worth over the cells from which it is reached within a short walk.
void SpreadGoalWorths(Hero& h, const std::vector<AiGoalEntry>& goals, SpreadWorths& sum) {
  // Works in a second path finder, because FindBestGoal still reads the nodes of the shared one
  // after the spread. Each goal is searched outwards from its own cell, and the shares of
  // overlapping goals add up, so a cell close to several goals is worth more than one close to a
  // single goal.
  AiKept<PathFinder> kept;
  PathFinder& local = *kept;
  local.PrepareGrids();
  const int size = game->map.size;
  for (const AiGoalEntry& g : goals) {
    const uint32_t t = g.position;
    if (!Explored(t)) {
      sum.Add(CellSlot(t), g.worth);
      continue;
    }
    MapCell& cell = game->map.Cell(mappoint::X(t), mappoint::Y(t), mappoint::Level(t));
    const bool beside = IsVisitFromBesideClass(cell.objectClass) && (cell.flags & CELL_ENTRANCE);
    // The entrance mark is lifted only for the search from this cell and set again right after it.
    // Leaving the loop body between the two would leave the map changed for everyone.
    if (beside) cell.flags &= static_cast<uint16_t>(~CELL_ENTRANCE);
    local.windowX0 = std::max(0, mappoint::X(t) - 5);
    local.windowX1 = std::min(size, mappoint::X(t) + 6);
    local.windowY0 = std::max(0, mappoint::Y(t) - 5);
    local.windowY1 = std::min(size, mappoint::Y(t) + 6);
    local.SearchFromHero(h, t, NO_TARGET, VALUE_SPREAD_LIMIT, StartsOnWater(t), 1, 59999, false);
    int base = 0;
    if (beside) {
      cell.flags |= CELL_ENTRANCE;
      // The base is the dearest reached cell of the 3 by 3 square around the target. The cells
      // from which the object can be visited thus all get its full worth, and the fall-off begins
      // beyond them.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (const PathNode* n = ReachedNode(local, mappoint::Pack(mappoint::X(t) + dx, mappoint::Y(t) + dy, mappoint::Level(t))))
            base = std::max(base, n->cost);
    }
    auto add = [&](const PathNode& n) {
      int64_t w = g.worth;
      // The share halves at 300 beyond the base: with worth 1000, base 100 and cost 400 it is 1000
      // * 300 / 600 = 500. The product is taken in 64 bits, since a large worth times 300 would
      // overflow 32.
      if (n.cost > base) w = w * 300 / (n.cost - base + 300);
      sum.Add(CellSlot(n.position), w);
    };
    // The goal's own cell gets a share even if the search holds no node for it. The loop below
    // skips that cell so that it is not counted twice.
    if (const PathNode* start = ReachedNode(local, t)) add(*start);
    else sum.Add(CellSlot(t), g.worth);
    for (const PathNode* n : local.reachedStoppable)
      if (mappoint::Differs(n->position, t)) add(*n);
  }
  sum.Finish();
}

}  // namespace

// The saving asked of a jump, as a percentage of the hero's full movement: the fewer casts he can
// pay for, the more each must save. With a maximum of 1500, three casts ask for 1500 and six for
// 375. The casts are held to 1..6, so entry 0 is never read.
int JumpThresholdPercent(int casts) {
  static constexpr int kThreshold[7] = {0, 1000, 150, 100, 75, 50, 25};
  return kThreshold[std::clamp(casts, 1, 6)];
}

// Searches first for the hero himself, leaving the result in finder for the caller, then for each
// friendly hero whose cell that search reached. friendlyCost ends up with the least cost at which
// one of them gets to each cell, 0xFFFF where none does. The result is the danger at the hero's
// own cell, negative when he is threatened.
int32_t AdventureAI::FloodFriendlyReach(Hero& hero, int radius, PathFinder& finder, FriendlyCosts& friendlyCost,
                                        int mode) {
  const uint32_t home = AiHeroPoint(hero);
  {
    AiSearchWorths worths(hero);
    finder.SearchFromHero(hero, home, NO_TARGET, radius, (hero.heroFlags & HERO_ABOARD) != 0, mode, hero.movementLeft,
                          false);
  }
  // FindBestGoal hands in the shared path finder, so the search above has overwritten what the
  // screen may have left there.
  ForgetScreenSearch();
  const PathNode* own = ReachedNode(finder, home);
  const int32_t danger = finder.cellValues ? finder.cellValues[CellSlot(home)] : (own ? own->cellValue : 0);

  const size_t size = static_cast<size_t>(game->map.size);
  std::vector<uint16_t>& least = friendlyCost.cost;
  if (least.size() != size * size * 2 * static_cast<size_t>(game->map.Levels())) {
    least.assign(size * size * 2 * static_cast<size_t>(game->map.Levels()), 0xFFFF);
  } else {
    // Only the entries written last time are reset, which spares a pass over the whole map. Every
    // write below must therefore note its slot first.
    for (size_t slot : friendlyCost.written) least[slot] = 0xFFFF;
  }
  friendlyCost.written.clear();
  std::vector<Hero*> others;
  for (Hero* d : AiHeroesOf(currentPlayerIndex))
    if (d != &hero && ReachedNode(finder, AiHeroPoint(*d))) others.push_back(d);
  if (others.empty()) return danger;
  AiKept<PathFinder> kept;
  PathFinder& local = *kept;
  local.PrepareGrids();
  for (Hero* d : others) {
    uint32_t source = AiHeroPoint(*d);
    int base = 0;
    if (d->destX >= 0 && game->map.IsOnMap(d->destX, d->destY, d->destLevel)) {
      source = mappoint::Pack(d->destX, d->destY, d->destLevel);
      // A friend is reckoned from his remembered goal, with the movement he should have left there
      // taken off. With no shortfall and 600 left the base is -600, so a cell costing 800 from his
      // goal counts as 200, and one costing 400 is held at 0.
      if (d->routeShortfall <= d->movementLeft) base = d->routeShortfall - d->movementLeft;
    }
    const int maxMove = d->GetMaxMovementPoints();
    local.SearchFromHero(*d, source, NO_TARGET, maxMove, StartsOnWater(source), 2, maxMove, false);
    for (const PathNode* n : local.reachedStoppable) {
      if (!d->IsWithinPatrolArea(n->position)) continue;
      const size_t cell = CellSlot(n->position);
      if (least[cell] == 0xFFFF) friendlyCost.written.push_back(cell);
      uint16_t& slot = least[cell];
      slot = std::min<uint16_t>(slot, static_cast<uint16_t>(std::clamp(n->cost + base, 0, 0xFFFF)));
    }
  }
  return danger;
}

int32_t AdventureAI::CollectGoals(Hero& hero, PathFinder& finder, std::vector<AiGoalEntry>& goals, int radius,
                                  bool fixedDistance, int mode, bool replan) {
  goals.clear();
  if (!game || hero.owner < 0 || hero.owner >= MAX_PLAYERS) return 0;
  AiKept<FriendlyCosts> keptFriendly;
  // The first search of a move counts on the hero's spells; a walk under way plans again
  // without them.
  const int32_t danger =
      FloodFriendlyReach(hero, radius, finder, *keptFriendly, mode ? SEARCH_MODE_FULL : SEARCH_MODE_NO_SPELLS);
  const std::vector<uint16_t>& friendly = keptFriendly->cost;
  const int owner = hero.owner;
  const bool hasTown = CurrentPlayerOwnsTown();
  const uint32_t home = AiHeroPoint(hero);

  bool defend = false;
  const int townIndex = game->FindTownAt(hero.placement.x, hero.placement.y, hero.placement.level);
  if (townIndex >= 0 && townIndex < static_cast<int>(game->towns.size())) {
    const int threats = game->towns[static_cast<size_t>(townIndex)].aiThreatCount;
    if (threats > 1) return danger;  // the hero stays to hold the town
    // With a single threat the hero may leave only to strike: just enemy heroes within his
    // remaining movement become goals. Their accept mark makes FindBestGoal stop at the first one
    // it takes and keeps MoveTowardsGoal from planning again on the way.
    defend = threats > 0;
  }

  AiKept<std::vector<const PathNode*>> keptReached;
  std::vector<const PathNode*>& reached = *keptReached;
  reached = finder.reachedStoppable;
  for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
    const PathNode& n = **it;
    // A walk under way does not turn to a target only a boat, a spell or a teleporter reaches.
    if (mode == 0 && ReachedByDetour(n)) continue;
    const uint32_t t = n.position;
    const MapCell* cell = CellOf(t);
    if (!cell || !hero.IsWithinPatrolArea(t)) continue;
    const bool explored = Explored(t);
    const bool entrance = (cell->flags & CELL_ENTRANCE) != 0;
    // Plain cells count only as unexplored ground, and only while the player has a town. Without a
    // town, an unexplored cell must be an entrance and is valued below like a known object.
    if (!entrance && (explored || !hasTown)) continue;
    PumpWhileBusy(false);
    if (mappoint::Equals(t, home)) continue;
    uint8_t accept = 0;
    if (defend) {
      const Hero* enemy = cell->objectClass == HERO_CLASS && entrance ? HeroAt(t, &hero) : nullptr;
      if (!enemy || SameTeam(*game, enemy->owner, owner) || n.cost > hero.movementLeft) continue;
      accept = 1;
    }
    // A claimable object is left to a friend who gets there for strictly less; on equal costs this
    // hero keeps it as a goal.
    if (Claimable(cell->objectClass) && friendly[CellSlot(t)] < n.cost) continue;
    int32_t distance = fixedDistance ? 10000 : n.weightedCost;
    int32_t worth;
    if (explored || !hasTown) {
      worth = ValueOfMapObject(hero, distance, t);
      // Worthless places are dropped unless the hero stands in danger. Then they stay as refuges,
      // which FindBestGoal weighs by their safety.
      if (worth < 0 || (worth == 0 && danger >= 0)) continue;
    } else {
      worth = replan ? UNEXPLORED_REPLAN_WORTH : UNEXPLORED_WORTH;
    }
    goals.push_back({t, worth, distance, accept});
  }

  const Player& p = game->players[static_cast<size_t>(owner)];
  const uint32_t grail = p.grailEstimate;
  if (mappoint::Differs(grail, mappoint::INVALID) && CellOf(grail)) {
    const PathNode* n = ReachedNode(finder, grail);
    if (n && !HeroAt(grail, &hero) && hero.IsWithinPatrolArea(grail) && friendly[CellSlot(grail)] >= n->cost) {
      const int32_t worth = game->victoryCondition.type == VICTORY_BUILD_GRAIL
                                ? OBJECTIVE_WORTH
                                : ValueOfArtifactForPlayer(Artifact{GRAIL_ARTIFACT, -1}, owner);
      // The distance is capped so that a far grail is not divided down to nothing: a cost of 5000
      // with a maximum of 1500 and 700 left counts as 2200.
      const int32_t distance = std::min<int32_t>(n->cost, hero.GetMaxMovementPoints() + hero.movementLeft);
      if (worth > 0) goals.push_back({grail, worth, distance, 0});
    }
  }
  return danger;
}

// Adds up the worth spread to the cell where the hero would stop, the node's own value, its danger
// and the worth of a guarding monster. It may also change the goal: the distance can shrink and
// the accept mark can be set, and FindBestGoal uses both after the call.
int32_t AdventureAI::ScoreGoal(const Hero& hero, AiGoalEntry& goal, const std::vector<int32_t>& valueMap,
                               const PathNode* node, const PathFinder& finder) {
  if (!node) return 0;
  const uint32_t t = goal.position;
  const bool beside = IsEntrance(t) && IsVisitFromBesideClass(ClassAt(t));
  if (beside && Explored(t)) {
    // An object visited from beside is scored at the cell before it, where the hero really stands.
    // The parent's layer has to follow the flag, or another node of the same cell would be read. A
    // distance of 900 with costs 900 and 800 becomes 800.
    const int layer = (node->flags & NODE_PARENT_STOPPABLE) ? 0 : 1;
    const PathNode* parent = finder.NodeAt(mappoint::X(node->parent), mappoint::Y(node->parent),
                                           mappoint::Level(node->parent), layer);
    if (parent && (parent->flags & NODE_REACHED)) {
      goal.distance = goal.distance - node->cost + parent->cost;
      node = parent;
    }
  }
  const size_t slot = CellSlot(node->position);
  int64_t score = (slot < valueMap.size() ? valueMap[slot] : 0) + static_cast<int64_t>(node->value);
  // A copy: the node keeps its danger for the other goals scored at it.
  int32_t danger = node->cellValue;
  if (danger < DEADLY_DANGER && score >= OBJECTIVE_WORTH) danger = RISKED_DANGER;
  score += danger;
  if (!beside) {
    uint32_t guard = NO_TARGET;
    if (AdvManager::FindGuardingMonster(t, guard, node->target)) {
      // The valuation works on a copy, so the distance to the guard cannot replace the distance to
      // the goal.
      int32_t distance = goal.distance;
      score += ValueOfMapObject(hero, distance, guard);
    }
  }
  // Scores of zero or less return before the bonus and the random cut, which would make a bad goal
  // look better or worse for no reason.
  if (score <= 0) return Clamp32(score);
  if (hero.destX >= 0 && mappoint::Equals(t, mappoint::Pack(hero.destX, hero.destY, hero.destLevel))) {
    if (hero.routeMark) goal.accept = 1;
    // The remembered goal rises by half plus 20 while others keep 76 to 100 percent: of two goals
    // scoring 100, it gets 170 and the other at most 100. This keeps the hero from wavering
    // between near equals.
    return Clamp32(score * 3 / 2 + 20);
  }
  return Clamp32(std::max<int64_t>(1, score * (75 + RandomInRange(1, 25)) / 100));
}

// Collects the goals, spreads their worths, then scores each against the best so far, which starts
// as the goal passed in. The order matters, as scoring needs both the finder's nodes and the
// finished spread. value changes only when a goal is taken, while the result is the best score
// even if none is.
int32_t AdventureAI::FindBestGoal(Hero& hero, int radius, AiGoal& goal, int32_t& value, int mode, bool replan) {
  if (!game || !pathFinder) return 0;
  PathFinder& finder = *pathFinder;
  AiKept<std::vector<AiGoalEntry>> keptGoals;
  std::vector<AiGoalEntry>& goals = *keptGoals;
  const int32_t danger = CollectGoals(hero, finder, goals, radius, false, mode, replan);

  AiKept<SpreadWorths> keptWorths;
  // Clears the spread on every way out. It is declared after keptWorths and so is destroyed before
  // it, while the worths can still be reached.
  struct ClearAfter {
    SpreadWorths& worths;
    ~ClearAfter() { worths.Clear(); }
  } clearAfter{*keptWorths};
  const std::vector<int32_t>& valueMap = keptWorths->Prepare();
  SpreadGoalWorths(hero, goals, *keptWorths);

  // Near means within about a fifth of a full day: 1500 gives a limit of 315.
  const int nearLimit = hero.GetMaxMovementPoints() * 21 / 100;
  const bool noTown = !CurrentPlayerOwnsTown();
  const uint32_t home = AiHeroPoint(hero);
  goal.accept = 0;
  int64_t bestScore;
  int bestCost;
  if (!goal.HasTarget()) {
    goal.nearGoal = 0;
    // Without a goal, staying put is the one to beat. Worth 0 marks a hero in danger, who may take
    // a refuge; worth 1 marks a hero at ease, for whom the loop skips worthless places.
    goal.worth = danger < 0 ? 0 : 1;
    if (goal.worth == 1 && !finder.cutByLimit) {
      uint32_t off;
      if (StepOffObject(hero, finder, off)) goal.position = off;
    }
    bestScore = danger;
    bestCost = 32767;
  } else {
    bestScore = value;
    if (goal.distance > 100) bestScore = static_cast<int64_t>(value) * 100 / goal.distance;
    bestCost = goal.distance;
    const PathNode* n = ReachedNode(finder, goal.position);
    goal.nearGoal = n && (mappoint::Equals(n->parent, home) || n->cost <= nearLimit);
    if (bestScore < 0 || noTown || (n && ReachedByDetour(*n))) goal.nearGoal = 0;
  }

  for (AiGoalEntry& g : goals) {
    if (goal.worth > 0 && g.worth == 0) continue;
    const PathNode* n = ReachedNode(finder, g.position);
    if (!n) continue;
    // Judged before ScoreGoal, which may shorten the distance of a goal visited from beside.
    bool isNear = (mappoint::Equals(n->parent, home) && IsEntrance(g.position)) ||
                  (n->cost <= nearLimit && g.distance <= nearLimit);
    if (noTown || ReachedByDetour(*n)) isNear = false;
    int64_t s = ScoreGoal(hero, g, valueMap, n, finder);
    if (s > 0) {
      // The score becomes a gain per distance: 900 at distance 300 gives 300, and 30 if the cell
      // is unexplored. A positive score never drops below 1, so rounding cannot make it look like
      // no gain.
      if (g.distance > 100) s = s * 100 / g.distance;
      if (!Explored(g.position)) s /= 10;
      if (s <= 0) s = 1;
    }
    if (s < 0) isNear = false;
    if (g.worth == 0 && s <= bestScore) continue;
    const bool sameKind = (g.worth == 0 && goal.worth == 0) || (g.worth > 0 && goal.worth > 0);
    // Scores are compared only between goals of one kind. A goal with worth replaces a refuge or a
    // threatened stay outright, and an accepted one replaces anything. Within a kind, near beats
    // far whatever the scores; two near goals go by cost and then by score, two far ones by score
    // alone.
    if (!g.accept && sameKind) {
      if (!goal.nearGoal && !isNear && s <= bestScore) continue;
      if (goal.nearGoal && !isNear) continue;
      if (goal.nearGoal && isNear && (n->cost > bestCost || (n->cost == bestCost && s <= bestScore))) continue;
    }
    goal.position = g.position;
    goal.worth = g.worth;
    goal.distance = g.distance;
    goal.accept = g.accept;
    goal.nearGoal = isNear;
    bestScore = s;
    bestCost = n->cost;
    value = Clamp32(s);
    if (g.accept) break;
  }

  if (goal.HasTarget()) {
    hero.destX = mappoint::X(goal.position);
    hero.destY = mappoint::Y(goal.position);
    hero.destLevel = static_cast<int16_t>(mappoint::Level(goal.position));
    hero.routeMark = goal.accept;
    // The cost beyond today's movement, 300 for a cost of 1800 with 1500 left. FloodFriendlyReach
    // reads it, with the destination, when another hero of the player plans.
    hero.routeShortfall = static_cast<uint16_t>(std::clamp(bestCost - hero.movementLeft, 0, 0xFFFF));
  }
  return Clamp32(bestScore);
}
