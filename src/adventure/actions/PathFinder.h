// PathFinder: route search over the adventure map. One object lives for the run (created at
// start-up, deleted at shutdown, reached through `pathFinder`); the computer players may keep
// instances of their own.
//
// It keeps a grid of PathNodes, two layers per map level (layer 0 the cells where the hero may
// end its move, layer 1 the cells it can only pass over: flying over a blocked cell, walking on
// water, passing an unexplored cell), and runs a best-first search from the hero's cell that
// spreads over the whole reachable map. The search stops once a requested destination is
// settled and resumes later from where it stopped; routes are read back from the grid by the
// parent links. The adventure screen's valid/complete flags say whether a search still holds.
//
// Mode 0 is the adventure screen's search for a human's hero. The computer players search in
// modes 1 to 5: mode 3 adds teleporters, two-level gates and town gates, mode 4 also boats,
// adventure spells (summon boat, fly, water walk, jump, town portal), the new-turn rule and the
// worth of what lies on the way; mode 5 is mode 4 without the adventure spells.
//
// A node's weighted cost (the computer players' second cost) is its cost plus the penalties of
// the ways it was reached by: boats, spells, jumps and teleporters with several exits. A node
// whose cost is below it was reached only by such means.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "adventure/screen/AdvManager.h"  // RouteProvider

struct Hero;
struct MapCell;
struct Town;

// Node flag bits.
enum PathNodeFlag : uint32_t {
  NODE_REACHED = 0x1,            // the grid slot holds a node
  NODE_ENTRANCE = 0x2,           // the cell was an object entrance when the node was added
  NODE_BOAT = 0x4,               // the hero is in a boat here
  NODE_NO_SPELL = 0x8,           // special ground 21 or 33: no adventure spell may be cast
  NODE_FLYING = 0x10,            // flying is in effect on this route
  NODE_WATER_WALKING = 0x20,     // water walking is in effect on this route
  NODE_TOWN_PORTAL = 0x40,       // reached by the town portal
  NODE_JUMP = 0x80,              // part of a jump
  NODE_TOWN_GATE = 0x100,        // reached through a town gate
  NODE_STOPPABLE = 0x200,        // the hero may end a move here (layer 0)
  NODE_PARENT_STOPPABLE = 0x400, // the parent lies in layer 0
  NODE_DIRECTION_SHIFT = 11,     // bits 11-14: the direction from the parent
  NODE_JUMP_X_SHIFT = 15,        // bits 15-19, 20-24: a jump node's offsets from its origin
  NODE_JUMP_Y_SHIFT = 20,
  NODE_DIRECTION_BITS = 0xFu << 11,
  NODE_JUMP_BITS = 0x3FFu << 15,
  NODE_SETTLED = 1u << 25,       // the node's state has been expanded
};

struct PathNode {
  uint32_t position = 0;     // packed MapPoint
  uint32_t flags = 0;        // PathNodeFlag
  uint32_t parent = 0;       // the cell this node was reached from; the start is its own parent
  uint32_t target = 0;       // the guard, hero or object the route meets (computer modes)
  int32_t value = 0;         // worth of the route so far (computer modes); higher is better
  int32_t cellValue = 0;     // the computer player's worth of the cell
  int32_t cost = 0;          // movement points from the start, across days
  int32_t weightedCost = 0;  // cost plus penalties: the ordering key, and the second cost
  int32_t movementLeft = 0;  // movement the hero still has on the day it reaches the node

  int Direction() const { return static_cast<int>((flags & NODE_DIRECTION_BITS) >> NODE_DIRECTION_SHIFT); }
  bool Stoppable() const { return (flags & NODE_STOPPABLE) != 0; }
};

// The target of a node that meets nothing: x 255, y 255, level 15.
constexpr uint32_t NO_TARGET = (255u) | (255u << 16) | (15u << 26);
// The search's mode of the adventure screen (a human's hero) and the computer players' fullest.
constexpr int SEARCH_MODE_SCREEN = 0;
constexpr int SEARCH_MODE_FULL = 4;
// The computer players' search without the adventure spells: a walk under way plans again
// with what lies on the ground.
constexpr int SEARCH_MODE_NO_SPELLS = 5;
// The size at which an open list of fixed length would have to throw candidates away; ours is
// a heap that keeps them all (the best one must never be the one lost).
constexpr int OPEN_LIST_SOFT_LIMIT = 500;

// What a route of the running game costs at the least, for the searches below the full mode
// (no spells, no town portal, no boats got on the way): every step costs at least the cheapest
// road's or ground's price, and only teleporters, two-level gates and town gates are costless
// or lead to another level. On a map without those a caller may leave out a search that cannot
// come within its cost limit of what it asks about.
struct RouteFloor {
  int leastStep = 0;  // 0 where the map has a costless shortcut: no bound
  // The least cost of a route from `from` to `to` (packed MapPoints); INT64_MAX when none joins them.
  int64_t Between(uint32_t from, uint32_t to) const;
};
RouteFloor GetRouteFloor();

class PathFinder : public RouteProvider {
 public:
  PathFinder();
  ~PathFinder() override;
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  // Frees the node buffers so that they are made again for the next map size.
  void FreeNodeBuffers();
  // Sizes the grid for the running game's map and sets the search window to the whole map.
  void AllocateGrids();
  // The same for a finder kept from search to search: the grid is made again only when it
  // does not fit the running game's map (a reset clears what the last search reached).
  void PrepareGrids();

  // Runs the search from `start` (a packed MapPoint) towards `destination`, or resumes the
  // previous search of the same hero without clearing the grid. Candidates whose cost passes
  // a positive cost limit are refused (cutByLimit tells). Puts the hero back on its cell
  // before returning when it was placed.
  void SearchFromHero(Hero& hero, uint32_t start, uint32_t destination, int costLimit, bool startsInBoat,
                      int mode, int movementLeft, bool continueSearch);
  // Fills `route` for the hero's destination, destination first, the start excluded, keeping
  // the nodes whose cost is within the limit; the number of route nodes, 0 when there is none.
  int BuildHeroRoute(const Hero& hero, int movementLimit);

  // The stoppable cells a search of mode 3 (no worths, no spells) reaches from
  // the hero's cell, in the order a search reached them. The cells are kept from one call to
  // the next: on a map with a route floor the search is made again only when the hero or the
  // ground it could have seen changed (every cell within its cost limit's reach and two beyond,
  // with what stands on them and what its owner explored of them); the kept search of a higher
  // cost limit answers a lower one. After a kept answer the grid holds whatever it held before;
  // the answer holds until the next call.
  // `floor` is GetRouteFloor() of the running game, asked once for a run of such calls.
  const std::vector<uint32_t>& ReachedCellsKept(Hero& hero, int costLimit, int movementLeft, int mode,
                                                const RouteFloor& floor);

  // The grid node of a cell in a layer (0 stoppable, 1 pass-over); null off the grid.
  const PathNode* NodeAt(int x, int y, int level, int layer) const;

  // RouteProvider: the adventure screen's mode-0 search and routes.
  std::vector<RouteStep> BuildRoute(Hero& hero, int movementLimit) override;
  int StepCost(const Hero& hero, int x, int y, int level, int direction) override;
  bool ReachCost(Hero& hero, int x, int y, int level, int& cost) override;

  std::vector<const PathNode*> route;              // destination first
  std::vector<const PathNode*> reachedStoppable;   // layer-0 nodes in the order first reached
  bool cutByLimit = false;
  // Optional worth per cell set by a computer player: index (level x height + y) x width + x.
  const int32_t* cellValues = nullptr;
  // Nodes are added only inside [windowX0, windowX1) x [windowY0, windowY1); AllocateGrids
  // sets the whole map, a caller may narrow it afterwards.
  int windowX0 = 0, windowY0 = 0, windowX1 = 0, windowY1 = 0;

  // Search statistics: nodes expanded since the last fresh search, and the open list's peak.
  int64_t settledCount = 0;
  size_t peakOpenEntries = 0;

 private:
  // An open-list entry: the key above the insertion sequence above the slot, so that one
  // comparison orders by the key (lower first), then the older entry (sequences never repeat).
  struct OpenEntry {
    unsigned __int128 order;
    uint64_t Key() const { return static_cast<uint64_t>(order >> 64); }
    uint32_t GridSlot() const { return static_cast<uint32_t>(order); }
    uint32_t Sequence() const { return static_cast<uint32_t>(order >> 32); }
  };
  // An entry of the ring's bucket lists: its key is the bucket's.
  struct RingEntry {
    uint32_t slot, sequence;
    uint32_t next;  // the next entry of the bucket in ringPool_, RING_NONE at the end
  };
  struct Expansion;

  // The adventure screen's search from the hero's cell towards a packed destination, resumed
  // when the screen's flags say the last one still holds.
  void SearchForScreen(Hero& hero, uint32_t destination);
  bool HasGridFor(int size, int levels) const;
  size_t Slot(uint32_t position, bool stoppable) const;
  PathNode& GridNode(uint32_t position, bool stoppable) { return grid_[Slot(position, stoppable)]; }
  void ResetSearch();
  bool OnGrid(uint32_t position) const;
  bool AddNode(const PathNode& parent, const PathNode& candidate, int direction, int stepCost, int costLimit,
               int32_t value, uint32_t target, bool entrance);
  // The end of AddNode once the candidate's key beats the slot's: the cost limit, then the node
  // written to its slot and offered to the open list.
  struct Offer;
  bool StoreNode(const Offer& offer, int costLimit);
  // The open list's ways in and out are inline: the search's inner loop runs through them.
  [[gnu::always_inline]] inline void PushOpen(const OpenEntry& entry);
  inline OpenEntry TakeOpen();  // the best entry, off the open list (which must not be empty)
  size_t OpenEntries() const;
  void PushHeap(const OpenEntry& entry);
  OpenEntry TakeHeap();
  void LeaveRing();  // moves the ring's entries into the heap for the rest of the search
  [[gnu::always_inline]] inline OpenEntry RingTake(size_t bucket, uint32_t weighted);  // the first entry of a non-empty bucket
  inline bool PopBest(PathNode*& node);
  void ExpandNode(Hero& hero, const PathNode& node, int remaining, int costLimit, bool guarded, uint32_t guard,
                  int mode);
  void ExpandDirection(Expansion& e, int direction);
  // The step of a walker on foot, unguarded, in a search below the full mode onto a cell whose
  // rules are short: explored open land without an entrance, or a cell where such a walker adds
  // nothing. False for a cell that needs the whole rules.
  template <int direction>
  [[gnu::always_inline]] inline bool WalkOntoOpenLand(Expansion& e);
  bool IsExplored(int x, int y, int level) const;  // by the hero's owner
  // A cell's worth from cellValues for a node of the cost reached from `parent`.
  int32_t CellWorth(uint32_t position, int cost, const PathNode& parent) const;
  bool PassObjectNode(Hero& hero, PathNode& node, int costLimit, int mode);
  bool ApplyGuardValue(const Hero& hero, PathNode& node, int mode);
  bool ApplyTargetValue(const Hero& hero, PathNode& node);
  void AddTeleporterExits(const Hero& hero, const PathNode& node, int entranceClass, int costLimit, int mode);
  void AddGateExit(const PathNode& node, int costLimit);
  void AddTownGateExits(const Hero& hero, const Town& town, const PathNode& node, int costLimit, int mode);
  void AddTownPortalStarts(const Hero& hero, const PathNode& node, int costLimit);
  bool CanCast(const Hero& hero, int spell) const;
  void MakeJump(const Hero& hero, PathNode& m, int& stepCost) const;
  int32_t EffectiveValue(const PathNode& node) const;

  struct KeptReach {
    uint64_t search = 0;  // the hero and the search's settings but the cost limit; 0 for none
    int costLimit = 0;
    // What the search could have seen within each distance of the hero, up to its reach.
    std::vector<uint64_t> groundWithin;
    std::vector<uint32_t> cells;
    std::vector<int32_t> costs;  // each cell's
  };
  std::vector<KeptReach> keptReaches_;
  std::vector<uint32_t> keptAnswer_;  // an answer not kept as it stands
  std::vector<PathNode> grid_;        // levels x 2 x size x size; empty until allocated
  std::vector<uint64_t> keys_;        // per slot the open-list key of its node; all ones when empty
  std::vector<OpenEntry> open_;       // a heap, best on top
  // The open list as a ring of buckets while the search allows (see RING_BUCKETS): bucket
  // (weighted cost % size) holds the costs from ringBase_ on, a list through ringPool_ (in the
  // order pushed) from ringFirst_ to ringLast_.
  std::vector<RingEntry> ringPool_;
  std::vector<uint32_t> ringFirst_, ringLast_;
  std::array<uint64_t, 16> ringFilled_{};  // a bit per bucket: the bucket holds an entry
  size_t ringEntries_ = 0;
  uint32_t ringBase_ = 0;
  bool ringUsed_ = false;
  std::vector<uint32_t> touched_;     // the slots reached since the grid was last cleared
  uint32_t sequence_ = 0;
  int gridSize_ = 0;
  int gridLevels_ = 0;
  // The search in progress.
  int mode_ = 0;
  uint32_t start_ = 0;
  int searchHero_ = -1;
  int movementAtStart_ = 0;
  int landMovement_ = 0;
  int seaMovement_ = 0;
  int flyLevel_ = -1;
  int waterWalkLevel_ = -1;
  int pathfindingLevel_ = 0;
  int nativeTerrain_ = -1;
  bool newTurnRule_ = false;
  bool monotone_ = false;
  bool canSummonBoat_ = false;
  bool canJump_ = false;
  bool canFly_ = false;
  bool canWaterWalk_ = false;
  uint16_t ownerBit_ = 0;      // the hero's owner's explored bit (none without an owner)
  bool ownerHuman_ = false;
  bool ownerOwnsTown_ = false;
};

extern PathFinder* pathFinder;
