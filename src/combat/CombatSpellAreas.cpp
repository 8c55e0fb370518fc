// Spells that reach more than one stack: which hexes an area covers, which stacks stand on them,
// and the area-damage cast of spells 20-23. The chained bolt of spell 19 is in
// CombatSpellAreas_Chain.cpp.
//
// Distances use skewed coordinates (u, v): the rows are shifted by half a hex in turn, and in
// (u, v) the six neighbours of a hex are (±1, 0), (0, ±1) and (±1, ±1) with equal signs, so the
// distance is the larger offset when both point the same way and their sum otherwise.
//
// The collectors walk u, then v, over the square around the centre and keep the hexes within
// the radius; the stacks are then taken from the last hex to the first, each once. That order
// decides which stack the log names first and the order of the rolls, so it never changes.
#include <algorithm>
#include <cstdlib>

#include "combat/CombatManager.h"
#include "combat/CombatSpellIds.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

using namespace combat_spell;

namespace {

constexpr std::array<int, 4> SHAPE_RADIUS = {0, 0, 1, 2};
constexpr int ANIMATION_DELAY = 100;

}  // namespace

// --- Skewed coordinates -----------------------------------------------------------------------

CombatManager::SkewedHex CombatManager::ToSkewed(int hex) {
  const int row = hex / COMBAT_COLUMNS, column = hex % COMBAT_COLUMNS;
  return {column - (row + 1) / 2, row / 2 + column};
}

int CombatManager::FromSkewed(SkewedHex at) {
  const int row = at.v - at.u;
  const int column = (at.v + 1 + at.u) / 2;
  if (row < 0 || row >= COMBAT_ROWS || column < 0 || column >= COMBAT_COLUMNS) return -1;
  // Off the grid the division can round onto it: only a point that maps back is a hex.
  const int hex = row * COMBAT_COLUMNS + column;
  const SkewedHex back = ToSkewed(hex);
  return back.u == at.u && back.v == at.v ? hex : -1;
}

int CombatManager::SkewedDistance(SkewedHex a, SkewedHex b) {
  const int du = a.u - b.u, dv = a.v - b.v;
  if ((du < 0) == (dv < 0)) return std::max(std::abs(du), std::abs(dv));
  return std::abs(du) + std::abs(dv);
}

int GetHexDistance(int a, int b) {
  return CombatManager::SkewedDistance(CombatManager::ToSkewed(a), CombatManager::ToSkewed(b));
}

// --- Collectors -------------------------------------------------------------------------------

void CombatManager::CollectAreaHexes(int centre, int radius, bool includeCentre, std::vector<int>& out) const {
  if (!IsFieldHex(centre) || radius < 0) return;
  const SkewedHex c = ToSkewed(centre);
  for (int u = c.u - radius; u <= c.u + radius; ++u)
    for (int v = c.v - radius; v <= c.v + radius; ++v) {
      const SkewedHex at{u, v};
      if (SkewedDistance(at, c) > radius) continue;
      const int hex = FromSkewed(at);
      if (hex < 0) continue;
      const int column = hex % COMBAT_COLUMNS;
      if (column < 1 || column > COMBAT_COLUMNS - 2) continue;
      if (includeCentre || hex != centre) out.push_back(hex);
    }
}

void CombatManager::CollectShapeHexes(int centre, int level, std::vector<int>& out) const {
  CollectAreaHexes(centre, SHAPE_RADIUS[static_cast<size_t>(std::clamp(level, 0, 3))], true, out);
}

namespace {

// The living stacks standing on the hexes, from the last hex to the first, each once.
void TakeStacksOnHexes(CombatManager& cm, const std::vector<int>& hexes, std::vector<CombatStack*>& out) {
  cm.ClearStackMarks();
  for (auto it = hexes.rbegin(); it != hexes.rend(); ++it) {
    CombatStack* s = cm.GetStackOnHex(*it);
    if (!s || !s->IsAlive()) continue;
    uint8_t& mark = cm.stackMarks[static_cast<size_t>(s->side)][static_cast<size_t>(s->slot)];
    if (mark) continue;
    mark = 1;
    out.push_back(s);
  }
}

}  // namespace

void CombatManager::CollectStacksInArea(int centre, int radius, bool includeCentre, std::vector<CombatStack*>& out) {
  std::vector<int> area;
  CollectAreaHexes(centre, radius, includeCentre, area);
  TakeStacksOnHexes(*this, area, out);
}

void CombatManager::CollectStacksInShape(int centre, int level, std::vector<CombatStack*>& out) {
  std::vector<int> area;
  CollectShapeHexes(centre, level, area);
  TakeStacksOnHexes(*this, area, out);
}

void CombatManager::CollectStacksHitBySpell(int spell, int centre, int level, std::vector<CombatStack*>& out) {
  TakeStacksOnHexes(*this, SpellAreaHexes(spell, centre, level), out);
}

void CombatManager::ClearStackMarks() {
  for (auto& marks : stackMarks) marks.fill(0);
}

// --- Area damage ------------------------------------------------------------------------------

void CombatManager::CastAreaDamage(int centre, int spell, int level, int power) {
  if (spell < SPELL_FIRST_AREA || spell > SPELL_LAST_AREA || !IsFieldHex(centre)) return;
  const SpellTraits& traits = spellTraits[static_cast<size_t>(spell)];
  const int side = actingSide & 1;
  const Hero* caster = heroes[static_cast<size_t>(side)];
  if (!IsHidden()) PlayAnimationAtHex(traits.animation, centre, ANIMATION_DELAY, false);

  std::vector<CombatStack*> reached;
  CollectStacksHitBySpell(spell, centre, level, reached);
  const int amount = GetSpellDamage(spell, power, level, nullptr, nullptr, nullptr, false);
  CombatStack* first = nullptr;
  bool several = false;
  int firstDamage = 0, firstKilled = 0, totalKilled = 0;
  for (auto it = reached.rbegin(); it != reached.rend(); ++it) {
    CombatStack& s = **it;
    if (!RollSpellEffect(spell, side, &s, false)) {
      stackMarks[static_cast<size_t>(s.side)][static_cast<size_t>(s.slot)] = 0;
      continue;
    }
    const int damage = GetModifiedSpellDamage(amount, spell, caster, s.GetControllingHero(), &s, false);
    const int killed = s.TakeDamage(damage);
    totalKilled += killed;
    if (!first) {
      first = &s;
      firstDamage = damage;
      firstKilled = killed;
    } else {
      several = true;
    }
  }
  if (!first) return;
  if (several)
    LogDamage(traits.name, 1, amount, nullptr, totalKilled);
  else
    LogDamage(traits.name, 1, firstDamage, first, firstKilled);
  // The spell's picture has played at the centre; the stacks hit flinch or fall.
  PlayReactions(-1);
}
