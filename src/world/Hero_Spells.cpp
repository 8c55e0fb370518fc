// The hero's spells: the learned spells and the spell book, school levels and costs, the
// damage bonuses of orbs, Sorcery and a spell specialty, and the adventure spells that live on
// the hero (flying, walking on water, visions, summoning a boat).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/Game.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// Keeps the hero's spell book, works out school levels, costs and damage, and handles the
// adventure spells. Learned spells are the lasting record, and the book is derived from them and
// the worn artifacts. A spell's school bits pick the hero's best matching skill, and that level
// then picks the cost or the effect from the spell table. Adventure spells first ask what ground
// the hero stands on, since magic ground forces the expert level.
constexpr int SPECIAL_GROUND_MAGIC = 46;  // every school counts as expert here
constexpr int SPELL_SUMMON_BOAT = 0;
constexpr int SPELL_VISIONS = 2;
constexpr int SPELL_FLY = 6;

constexpr float SORCERY[4] = {0.0f, 0.05f, 0.1f, 0.15f};

// The school bits of the four magic skills, in the order the best school is sought.
constexpr struct {
  int bit;
  int skill;
  int orb;
} SCHOOLS[4] = {{SCHOOL_AIR, SKILL_AIR_MAGIC, 79},
                {SCHOOL_FIRE, SKILL_FIRE_MAGIC, 81},
                {SCHOOL_EARTH, SKILL_EARTH_MAGIC, 80},
                {SCHOOL_WATER, SKILL_WATER_MAGIC, 82}};

bool ValidSpell(int spell) { return spell >= 0 && spell < NUM_SPELLS; }

}  // namespace

void Hero::LearnSpell(int spell) {
  if (spell < 0 || spell >= NUM_CASTABLE_SPELLS) return;
  // Both are set so that the spell shows at once, without a rebuild of the book.
  learned[spell] = inBook[spell] = 1;
}

void Hero::RebuildSpellBook() {
  // Starting again from the learned spells drops those that came from artifacts no longer worn.
  // The book therefore has to be rebuilt after `worn` changes.
  inBook = learned;
  auto addWhere = [this](auto test) {
    for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s)
      if (test(spellTraits[s])) inBook[s] = 1;
  };
  for (const Artifact& a : worn) {
    switch (a.id) {
      case 1:
        // This artifact carries a single spell of its own, and the range check skips one that
        // holds none.
        if (a.spell >= 0 && a.spell < NUM_CASTABLE_SPELLS) inBook[a.spell] = 1;
        break;
      case 86: addWhere([](const SpellTraits& t) { return (t.schools & SCHOOL_FIRE) != 0; }); break;
      case 87: addWhere([](const SpellTraits& t) { return (t.schools & SCHOOL_AIR) != 0; }); break;
      case 88: addWhere([](const SpellTraits& t) { return (t.schools & SCHOOL_WATER) != 0; }); break;
      case 89: addWhere([](const SpellTraits& t) { return (t.schools & SCHOOL_EARTH) != 0; }); break;
      case 123: inBook[0] = inBook[1] = 1; break;
      case 124: addWhere([](const SpellTraits& t) { return t.level == 5; }); break;
      default: break;
    }
  }
}

void Hero::SpendSpellPoints(int n) { spellPoints = static_cast<int16_t>(std::max(0, spellPoints - n)); }

// With several school bits the best of their skills counts. No bits give level 0 unless the level
// is forced.
int Hero::GetSchoolLevel(int schools, bool forced) const {
  if (forced) return 3;
  int level = 0;
  for (const auto& s : SCHOOLS)
    if (schools & s.bit) level = std::max(level, GetSkillLevel(s.skill));
  return level;
}

int Hero::GetSpellSchoolLevel(int spell, bool forced) const {
  return GetSchoolLevel(ValidSpell(spell) ? spellTraits[spell].schools : 0, forced);
}

int Hero::GetBestSchool(int schools) const {
  int best = -1, bestLevel = -1;
  for (const auto& s : SCHOOLS)
    if ((schools & s.bit) && GetSkillLevel(s.skill) > bestLevel) {
      best = s.bit;
      bestLevel = GetSkillLevel(s.skill);
    }
  return best < 0 ? schools : best;
}

int Hero::GetSpellCost(int spell, const Army* enemy, bool forced) const {
  if (!ValidSpell(spell)) return 1;
  int cost = spellTraits[spell].cost[GetSpellSchoolLevel(spell, forced)];
  // The army effects apply only when an enemy is given; adventure casts pass null. Having both
  // creature types of a pair changes the cost just once.
  if (enemy) {
    if (enemy->HasCreatureType(20) || enemy->HasCreatureType(21)) cost += 2;
    if (army.HasCreatureType(34) || army.HasCreatureType(35)) cost -= 2;
  }
  return std::max(cost, 1);
}

int Hero::ApplySpellDamageBonuses(int spell, int damage, int targetLevel) const {
  double d = damage;
  int schools = ValidSpell(spell) ? spellTraits[spell].schools : 0;
  // Orbs in the order air, earth, fire, water; only the first that matches counts.
  for (int i : {0, 2, 1, 3})
    if ((schools & SCHOOLS[i].bit) && HasArtifact(SCHOOLS[i].orb)) {
      d *= 1.5;
      break;
    }
  d *= 1.0 + ApplySkillSpecialty(SKILL_SORCERY, SORCERY[GetSkillLevel(SKILL_SORCERY)]);
  // 100 damage with a matching orb and expert Sorcery, no specialty in it, gives 100 x 1.5 x 1.15
  // = 172.5, cut to 172. The spell specialty then works on this whole number, and a negative
  // target level leaves it out.
  int result = static_cast<int>(d);
  if (targetLevel >= 0) result += GetSpecialtySpellBonus(spell, targetLevel, result);
  return result;
}

int Hero::GetSpecialtySpellBonus(int spell, int creatureLevel, int value) const {
  if (id < 0 || id >= NUM_HEROES || heroSpecialties[id].kind != SPECIALTY_SPELL || heroSpecialties[id].subject != spell)
    return 0;
  int level = std::clamp(creatureLevel, 0, 6);
  static constexpr int BY_LEVEL[7] = {3, 3, 2, 2, 1, 1, 0};
  static constexpr int SPELL55[7] = {4, 3, 2, 1, 0, 0, 0};
  switch (spell) {
    case 43: case 44: case 45: case 46: case 48: case 53: return BY_LEVEL[level];
    case 55: return SPELL55[level];
    // Added to the value by ApplySpellDamageBonuses, this makes the result exactly 3.
    case 51: return 3 - value;
    // The inner division is on whole numbers, so the bonus grows in steps: hero level 10 against
    // creature level 2 gives 10 / 3 = 3, and a value of 50 yields 4.5, rounded up to 5. A hero
    // level below the divisor gives nothing.
    default: return static_cast<int>(std::ceil(0.03 * value * (heroLevel / (level + 1))));
  }
}

void Hero::CastFly(int level) {
  flyLevel = level;
  SpendSpellPoints(GetSpellCost(SPELL_FLY, nullptr, GetSpecialGround() == SPECIAL_GROUND_MAGIC));
}

bool Hero::IsWithinVisionsRange(uint32_t position) const {
  int schoolLevel = GetSpellSchoolLevel(SPELL_VISIONS, GetSpecialGround() == SPECIAL_GROUND_MAGIC);
  int range = std::max(3, GetPrimary(2) * spellTraits[SPELL_VISIONS].effect[schoolLevel]);
  if (mappoint::Level(position) != placement.level) return false;
  int dx = mappoint::X(position) - placement.x, dy = mappoint::Y(position) - placement.y;
  // Compares squares to avoid a root, and the edge itself is outside: with range 3, an offset of
  // (2, 2) is seen but (3, 0) is not.
  return dx * dx + dy * dy < range * range;
}

Boat* Hero::FindBoatToSummon() const {
  if (!game) return nullptr;
  if (Boat* own = game->FindBoat(id, 0)) return own;
  Boat* nearest = nullptr;
  int best = 0;
  for (Boat& b : game->boats) {
    if (!b.present || b.occupied || (b.owner != -1 && b.owner != currentPlayerIndex)) continue;
    int d = std::abs(b.placement.x - placement.x) + std::abs(b.placement.y - placement.y);
    // Because of the `<=`, the later of two equally distant boats in the list is taken.
    if (!nearest || d <= best) {
      nearest = &b;
      best = d;
    }
  }
  return nearest;
}

bool Hero::CanSummonBoat() const {
  if (!inBook[SPELL_SUMMON_BOAT]) return false;
  if (spellPoints < GetSpellCost(SPELL_SUMMON_BOAT, nullptr, GetSpecialGround() == SPECIAL_GROUND_MAGIC)) return false;
  if (FindBoatToSummon()) return true;
  // With no boat to fetch, a new one needs school level 2 or more and room in the list, either
  // below the limit or in an entry no longer present.
  if (!game || GetSpellSchoolLevel(SPELL_SUMMON_BOAT, false) < 2) return false;
  return game->boats.size() < MAX_BOATS ||
         std::any_of(game->boats.begin(), game->boats.end(), [](const Boat& b) { return !b.present; });
}
