// The ten spells a hero casts on the adventure map: boats summoned and sunk, visions, the two
// views, disguise, flight, water walking and the two teleports; the failures each one tells;
// and the order in which a site that teaches several spells at once lists them.
#pragma once

#include <cstdint>
#include <vector>

struct Hero;

constexpr int NUM_ADVENTURE_SPELLS = 10;
constexpr int EXPERT_GROUND = 46;      // every spell is cast at Expert here
constexpr int NO_SPELL_GROUNDS[] = {21, 33};
constexpr int NO_SPELL_GROUND_TEXT = 538;

// The targets the two picking spells ask the player for, and the town the town teleport asks
// for. The game's own pickers and town chooser answer; tests install their own.
class AdventureSpellTargets {
 public:
  virtual ~AdventureSpellTargets() = default;
  // A free cell to teleport to; false when the player cancelled or clicked off the map.
  virtual bool PickCell(uint32_t& point);
  // A boat without a hero to sink; false when the player cancelled.
  virtual bool PickBoat(uint32_t& point);
  // One of `towns` (ids); -1 for Cancel.
  virtual int ChooseTown(const std::vector<int>& towns);
};
extern AdventureSpellTargets* adventureSpellTargets;
AdventureSpellTargets& SpellTargets();

// Casts adventure spell 0-9 for the current player's selected hero; nothing without one.
void CastAdventureSpell(int spell);
void CastSummonBoat(Hero& hero, int level);
void CastScuttleBoat(Hero& hero, int level);
void CastTeleportToCell(Hero& hero, int level);
void CastTeleportToTown(Hero& hero, int level);
// Walking on water: out of a boat, with the spell active or the boots worn.
bool HasWaterWalk(const Hero& hero);
// The spell points the spell costs on the ground the hero stands on now.
int GetSpellCostHere(const Hero& hero, int spell);

// The screen rectangle that fades when a boat appears or sinks on a cell (dx, dy) cells from the
// view origin: a few cells around it, kept inside the map view.
struct FadeRect {
  int x, y, width, height;
};
FadeRect BoatFadeRectangle(int dx, int dy);

// Higher spell levels first; equal levels by name, byte by byte (upper case before lower).
bool CompareSpellsByLevelAndName(int a, int b);
