// ObjectWorth: what visiting a map object is worth to a computer player's hero now, in the
// computer players' common unit of worth. The goal search weighs every object it can reach by
// it, the route search weighs guards and targets, and the visit handlers ask whether a visit
// is worth making at all.
//
// The worth is a signed 32-bit number. At or below FORBIDDEN_WORTH it is a battle the hero
// would lose, and the rules that fight pass it on unchanged so the goal search can refuse it;
// OBJECTIVE_WORTH marks an object that the scenario's victory or loss condition names.
//
// The route cost is the movement the walk to the object takes; some objects read it (can the
// hero get there today) and objects that restore movement rewrite it, lowering what the rest
// of the route counts. Object data comes from the map file: any id, index or bit out of range
// makes the object worth 0. Nothing is changed by a valuation. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

struct Army;
struct Hero;
struct MapCell;
struct Town;

// The worth of an objective of the scenario.
constexpr int32_t OBJECTIVE_WORTH = 5000000;

// The worth of visiting the object whose entrance is at the packed point; `routeCost` is read
// and may be rewritten.
int32_t AiValueOfMapObject(const Hero& hero, int32_t& routeCost, uint32_t point);

// While one is alive, AdventureAI::ValueOfObjectAt works out each object's worth for its hero
// once: a route search asks for the same guard from every cell the guard watches, and nothing
// on the map changes within one search (a valuation changes nothing). Another hero's worths
// are worked out as ever; one made while another is alive holds its own until it ends.
class AiSearchWorths {
 public:
  explicit AiSearchWorths(const Hero& hero);
  ~AiSearchWorths();
  AiSearchWorths(const AiSearchWorths&) = delete;
  AiSearchWorths& operator=(const AiSearchWorths&) = delete;

  // The innermost one alive for the hero; null when none is.
  static AiSearchWorths* HeldFor(const Hero& hero);
  // The worth of the object at the packed point (with a route cost of 0), worked out once.
  int32_t Of(uint32_t point);

 private:
  const Hero& hero_;
  AiSearchWorths* outer_;
  std::unordered_map<uint32_t, int32_t> worths_;
};

// Whether the object's data holds the visited bit (5 + player) of a player 0-7.
bool ObjectVisitedByPlayer(const MapCell& cell, int player);
// The price of an artifact at a merchant of `markets` market places (0-9), in the resource the
// current player can pay most cheaply by his weights (gold, or twice the gold price's worth of
// another resource that he has); the resource goes to `resource`.
int32_t ArtifactPriceForAi(int artifact, int markets, int& resource);
// What learning the spell adds to the hero: 0 when its level is above his Wisdom level + 2,
// when he knows it already or when he has no spell book.
int32_t SpellWorthForHero(const Hero& hero, int spell);
// The hero of the player with the highest primary skill total (the later on a tie); null for
// a player without heroes.
const Hero* StrongestHeroOfPlayer(int player);

// The worth of the dwelling at the point: its guards, the creatures bought and the scenario's
// aim of owning every dwelling.
int32_t DwellingWorth(const Hero& hero, uint32_t point, const MapCell& cell, int32_t routeCost);
// The worth of taking the mine of the cell from its owner.
int32_t MineWorth(const Hero& hero, const MapCell& cell);
// The worth of taking `town` from its owner after the siege: income, silo, the creatures
// waiting there at arrival and the scenario's aims, plus the siege's battle worth.
int32_t TownCaptureWorth(const Hero& hero, const Town& town, int32_t routeCost, const MapCell& cell);
// The worth of visiting the town at the point (the hero's own, an ally's or an enemy's).
int32_t TownWorth(const Hero& hero, uint32_t point, int32_t routeCost);
// The worth of the creatures the hero's own town gives him: the garrison's troops (halved) and
// those bought with the owner's resources.
int32_t OwnTownVisitWorth(const Hero& hero, const Town& town, int32_t routeCost);

// Upgrades, slot by slot, every stack whose upgrade `wallet` still covers, paying from it; the
// gold part of a price is scaled by the creature's level (AiUpgradeGoldFactor). The gain in
// creature value. Valuations run it on copies.
int32_t AiUpgradeArmy(Army& army, std::array<int32_t, 7>& wallet);
// The share of the gold of an upgrade that a computer player pays, by creature level 0-6.
double AiUpgradeGoldFactor(int level);
