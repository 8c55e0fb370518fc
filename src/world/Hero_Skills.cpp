// The hero's secondary skills and the numbers that skills, primary skills, artifacts and the
// specialty give the rest of the game: morale and luck shares, the per-skill effects, the
// spell point maximum and the day's movement on land and at sea.
//
// A skill specialty raises the skill's table value by 5 % per hero level once the hero has the
// skill; float values stay floats and integer values are truncated after the multiplication.
#include <algorithm>
#include <cmath>

#include "world/Game.h"
#include "world/Hero.h"
#include "world/MoveCost.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"

namespace {

// Turns skill levels, worn artifacts, owned towns and the hero's specialty into the numbers used
// elsewhere, and keeps the list of learned skills in order. Most effects follow one path: the
// skill level picks a table entry, ApplySkillSpecialty raises it, WornBonus adds the artifacts,
// and a cap or a truncation finishes it. The same helpers feed the land movement, while the sea
// movement has its own sum. The tables are indexed by skill level, so a level must stay within 0
// to 3.
constexpr int LEADERSHIP[4] = {0, 1, 2, 3};
constexpr int LUCK[4] = {0, 1, 2, 3};
constexpr float NECROMANCY[4] = {0.0f, 0.1f, 0.2f, 0.3f};
// This table and the next do not start at zero: a hero without the skill still has the base value.
constexpr int MYSTICISM[4] = {1, 2, 3, 4};
constexpr int SCOUTING[4] = {5, 6, 7, 8};
constexpr float ARCHERY[4] = {0.0f, 0.1f, 0.25f, 0.5f};
constexpr float OFFENSE[4] = {0.0f, 0.1f, 0.2f, 0.3f};
constexpr float ARMORER[4] = {0.0f, 0.05f, 0.1f, 0.15f};
constexpr float EAGLE_EYE[4] = {0.0f, 0.4f, 0.5f, 0.6f};
constexpr float DIPLOMACY[4] = {0.0f, 0.2f, 0.4f, 0.6f};
constexpr float RESISTANCE[4] = {0.0f, 0.05f, 0.1f, 0.2f};
constexpr float LEARNING[4] = {0.0f, 0.05f, 0.1f, 0.15f};
constexpr float LOGISTICS[4] = {0.0f, 0.1f, 0.2f, 0.3f};
constexpr float INTELLIGENCE[4] = {0.0f, 0.25f, 0.5f, 1.0f};
constexpr float FIRST_AID[4] = {0.0f, 1.0f, 2.0f, 3.0f};

// The id is checked against the specialty table before it is used as an index, so a hero outside
// the table simply has no specialty.
bool HasSkillSpecialty(const Hero& h, int skill) {
  return h.id >= 0 && h.id < NUM_HEROES && heroSpecialties[h.id].kind == SPECIALTY_SKILL &&
         heroSpecialties[h.id].subject == skill;
}

// The table value at the hero's level of the skill, with the specialty applied.
template <typename T>
double SkillValue(const Hero& h, int skill, const T (&table)[4]) {
  return h.ApplySkillSpecialty(skill, table[h.GetSkillLevel(skill)]);
}

template <typename T>
int SkillInt(const Hero& h, int skill, const T (&table)[4]) {
  // Truncation happens after the specialty: expert Leadership at hero level 10 is 3 x 1.5 = 4.5,
  // which counts as 4.
  return static_cast<int>(SkillValue(h, skill, table));
}

// Sum of the bonuses of the listed artifacts that the hero wears (each counts once).
template <typename T, size_t N>
T WornBonus(const Hero& h, const int (&artifacts)[N], const T (&bonus)[N]) {
  // Both lists deduce the same N, so an artifact without its bonus, or the reverse, does not
  // compile. The result has the type of the bonuses: whole numbers stay whole and fractions are
  // summed as doubles.
  T sum = 0;
  for (size_t i = 0; i < N; ++i)
    if (h.HasArtifact(artifacts[i])) sum += bonus[i];
  return sum;
}

bool OwnerHasTownWith(const Hero& h, int townType, int building) {
  if (!game || h.owner < 0 || h.owner >= MAX_PLAYERS) return false;
  const Player& p = game->players[h.owner];
  for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    int t = p.townIds[i];
    if (t < static_cast<int>(game->towns.size()) && game->towns[t].townType == townType &&
        game->towns[t].TestBuildingBit(building, false))
      return true;
  }
  return false;
}

}  // namespace

// --- Secondary skills ----------------------------------------------------------------------

double Hero::ApplySkillSpecialty(int skill, double value) const {
  // Without the skill the value passes through unchanged, so a specialist who has not learned it
  // gets only the base. At hero level 10, a value of 0.2 becomes 0.3.
  if (GetSkillLevel(skill) >= 1 && HasSkillSpecialty(*this, skill)) value *= 1.0 + 0.05 * heroLevel;
  return value;
}

// Returns the levels really gained, which may be fewer than asked: 2 plus 3 stops at 3 and returns
// 1. A hero with all skill places taken can still raise a known skill, but a new one is refused
// with 0.
int Hero::AddSecondarySkill(int skill, int levels) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS || levels <= 0) return 0;
  if (skillLevel[skill] == 0) {
    if (skillCount >= MAX_HERO_SKILLS) return 0;
    // Places count from 1, since 0 marks a skill the hero does not have.
    skillSlot[skill] = static_cast<uint8_t>(++skillCount);
  }
  int before = skillLevel[skill];
  skillLevel[skill] = static_cast<uint8_t>(std::min(3, before + levels));
  return skillLevel[skill] - before;
}

int Hero::RemoveSecondarySkillLevels(int skill, int levels) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS || levels <= 0 || skillLevel[skill] == 0) return 0;
  int removed = std::min<int>(levels, skillLevel[skill]);
  skillLevel[skill] = static_cast<uint8_t>(skillLevel[skill] - removed);
  if (skillLevel[skill] == 0) {
    // Closes the gap so that the places stay 1 to skillCount without holes: when place 2 of 3 is
    // lost, the skill in place 3 moves to 2. Unlearned skills have place 0 and are not touched by
    // the loop.
    int position = skillSlot[skill];
    for (uint8_t& slot : skillSlot)
      if (slot > position) --slot;
    skillSlot[skill] = 0;
    --skillCount;
  }
  return removed;
}

// Changes to or from level 0 go through the add and remove methods, which keep the places and the
// count right. Only a change between levels 1 and 3 may write the level directly.
void Hero::SetSecondarySkillLevel(int skill, int level) {
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS) return;
  level = std::clamp(level, 0, 3);
  if (level == 0)
    RemoveSecondarySkillLevels(skill, 3);
  else if (skillLevel[skill] == 0)
    AddSecondarySkill(skill, level);
  else
    skillLevel[skill] = static_cast<uint8_t>(level);
}

// n counts from 0 while the stored places count from 1, so n = 0 finds place 1. A place beyond the
// last skill gives -1.
int Hero::GetSkillInSlot(int n) const {
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k)
    if (skillLevel[k] > 0 && skillSlot[k] == n + 1) return k;
  return -1;
}

// --- Morale and luck -------------------------------------------------------------------------

int Hero::GetMoraleBonus(bool blocked, bool clamp) const {
  if (blocked) return 0;
  int m = SkillInt(*this, SKILL_LEADERSHIP, LEADERSHIP);
  if (HasArtifact(108)) m += 3;
  for (int a : {45, 49, 50, 51})
    if (HasArtifact(a)) m += 1;
  if (OwnerHasTownWith(*this, 0, 26)) m += 2;
  m += tempMorale;
  // Large enough to outweigh ordinary penalties: -5 + 500 still clamps to 3. Without the clamp the
  // caller sees the raw sum, the 500 included.
  if (heroFlags & HERO_MORALE_FORCED) m += 500;
  return clamp ? std::clamp(m, -3, 3) : m;
}

int Hero::GetLuckBonus(const Hero* other, bool blocked, bool clamp) const {
  // The forced flag is tested first and so overrides both the block and artifact 85. Otherwise
  // that artifact cancels luck whichever of the two heroes wears it; `other` may be null.
  if (!(heroFlags & HERO_LUCK_FORCED) && (blocked || HasArtifact(85) || (other && other->HasArtifact(85)))) return 0;
  int l = SkillInt(*this, SKILL_LUCK, LUCK);
  if (HasArtifact(108)) l += 3;
  for (int a : {45, 46, 47, 48})
    if (HasArtifact(a)) l += 1;
  if (OwnerHasTownWith(*this, 1, 26)) l += 2;
  l += tempLuck;
  if (heroFlags & HERO_LUCK_FORCED) l += 500;
  return clamp ? std::clamp(l, -3, 3) : l;
}

// --- Skill effects ---------------------------------------------------------------------------

float Hero::GetNecromancyFraction(bool cap) const {
  // Without the skill, neither the artifacts nor the towns count.
  if (GetSkillLevel(SKILL_NECROMANCY) < 1) return 0.0f;
  double f = SkillValue(*this, SKILL_NECROMANCY, NECROMANCY);
  f += WornBonus(*this, {54, 55, 56}, {0.05, 0.1, 0.15});
  if (game && owner >= 0 && owner < MAX_PLAYERS) {
    const Player& p = game->players[owner];
    for (int i = 0; i < p.townCount && i < MAX_PLAYER_TOWNS; ++i) {
      int t = p.townIds[i];
      if (t >= static_cast<int>(game->towns.size()) || game->towns[t].townType != 4) continue;
      // The two buildings add up, and each town of the type counts again. An expert with all three
      // artifacts has 0.6; two towns with both buildings bring it to 1.2, or 1.0 when capped.
      if (game->towns[t].TestBuildingBit(21, false)) f += 0.1;
      if (game->towns[t].TestBuildingBit(26, false)) f += 0.2;
    }
  }
  return static_cast<float>(cap ? std::min(f, 1.0) : f);
}

// Does not use SkillInt, because a specialist gets one extra point after the truncation: level 1
// of the skill at hero level 5 gives 2 x 1.25 = 2.5, cut to 2, plus 1 = 3. The artifacts work even
// without the skill.
int Hero::GetMysticismRegeneration() const {
  int value = MYSTICISM[GetSkillLevel(SKILL_MYSTICISM)];
  if (GetSkillLevel(SKILL_MYSTICISM) >= 1 && HasSkillSpecialty(*this, SKILL_MYSTICISM))
    value = static_cast<int>(value * (1.0 + 0.05 * heroLevel)) + 1;
  return value + WornBonus(*this, {73, 74, 75}, {1, 2, 3});
}

int Hero::GetScoutingRadius() const {
  return SkillInt(*this, SKILL_SCOUTING, SCOUTING) + WornBonus(*this, {52, 53}, {1, 1});
}

float Hero::GetArcheryBonus() const {
  // The artifacts only strengthen a skill the hero has; alone they give nothing.
  if (GetSkillLevel(SKILL_ARCHERY) < 1) return 0.0f;
  return static_cast<float>(SkillValue(*this, SKILL_ARCHERY, ARCHERY) + WornBonus(*this, {60, 61, 62}, {0.05, 0.1, 0.15}));
}

float Hero::GetOffenseBonus() const { return static_cast<float>(SkillValue(*this, SKILL_OFFENSE, OFFENSE)); }

float Hero::GetArmorerFactor() const {
  // This is the share that remains, so smaller is better: an expert specialist at hero level 20
  // has 0.15 x 2 = 0.3 and gets 0.7. The cap keeps the factor from going below zero at very high
  // hero levels.
  return static_cast<float>(1.0 - std::min(SkillValue(*this, SKILL_ARMORER, ARMORER), 1.0));
}

float Hero::GetEagleEyeChance() const {
  if (GetSkillLevel(SKILL_EAGLE_EYE) < 1) return 0.0f;
  double c = SkillValue(*this, SKILL_EAGLE_EYE, EAGLE_EYE) + WornBonus(*this, {63, 64, 65}, {0.05, 0.1, 0.15});
  return static_cast<float>(std::min(c, 1.0));
}

float Hero::GetSurrenderCostFactor() const {
  double bonus = SkillValue(*this, SKILL_DIPLOMACY, DIPLOMACY) + WornBonus(*this, {66, 67, 68}, {0.1, 0.1, 0.1});
  // At least a tenth of the cost always remains. Expert Diplomacy and all three artifacts reach
  // that limit exactly with 0.6 + 0.3; the artifacts also count without the skill.
  return static_cast<float>(1.0 - std::min(bonus, 0.9));
}

float Hero::GetResistanceChance() const {
  // Unlike archery and eagle eye, this needs no skill: the three artifacts alone give 0.3.
  double r = SkillValue(*this, SKILL_RESISTANCE, RESISTANCE) + WornBonus(*this, {57, 58, 59}, {0.05, 0.1, 0.15});
  return static_cast<float>(std::min(r, 1.0));
}

float Hero::GetLearningFactor() const { return static_cast<float>(1.0 + SkillValue(*this, SKILL_LEARNING, LEARNING)); }

// 1 + f, f = 0.25, 0.5 or 1.0 by the Intelligence level; the specialty raises f by 5 % per
// hero level. Worked in single precision, so that every screen shows the same maximum.
float Hero::GetIntelligenceFactor() const {
  const int level = GetSkillLevel(SKILL_INTELLIGENCE);
  float f = INTELLIGENCE[level];
  if (level > 0 && HasSkillSpecialty(*this, SKILL_INTELLIGENCE)) f *= 1.0f + 0.05f * static_cast<float>(heroLevel);
  return 1.0f + f;
}

float Hero::GetFirstAidFactor() const { return static_cast<float>(1.0 + SkillValue(*this, SKILL_FIRST_AID, FIRST_AID)); }

int Hero::GetSpellDurationBonus() const { return WornBonus(*this, {76, 77, 78}, {1, 2, 3}); }
int Hero::GetSpeedBonus() const { return WornBonus(*this, {97, 69, 99}, {1, 1, 2}); }
int Hero::GetHealthBonus() const { return WornBonus(*this, {94, 95, 96}, {1, 1, 2}); }

// 10 x knowledge (held within 1..99) x the Intelligence factor, truncated: the one maximum the
// hero screen, the trade, the altar and the overview show.
int Hero::GetSpellPointMaximum() const {
  // Knowledge 7 with basic Intelligence and no specialty gives 70 x 1.25 = 87.5, shown as 87.
  return static_cast<int>(static_cast<float>(10 * GetPrimary(3)) * GetIntelligenceFactor());
}

// The mask keeps the index within the four values. The first two may fall to 0, but the last two
// count as at least 1, so the spell point maximum never drops below 10.
int Hero::GetPrimary(int which) const {
  int v = primary[which & 3];
  return which < 2 ? std::clamp(v, 0, 99) : std::clamp(v, 1, 99);
}

int Hero::GetPrimarySkillTotal() const { return GetPrimary(0) + GetPrimary(1) + GetPrimary(2) + GetPrimary(3); }

float Hero::GetCombatStrengthFactor() const {
  // The geometric mean of two factors, each rising by 5 % per point: 10 and 10 give 1.5, while 10
  // and 0 give about 1.22.
  return static_cast<float>(std::sqrt((1.0 + 0.05 * GetPrimary(0)) * (1.0 + 0.05 * GetPrimary(1))));
}

int Hero::GetCreatureShare(int type) const {
  if (type < 0 || type >= NUM_CREATURES) return 0;
  // Town creatures come in pairs of an even id and the odd one after it, so 12 and 13 count as one
  // kind. A type without a town has no partner, and -1 cannot match because empty slots are
  // skipped.
  const int partner = creatureTraits[type].town < 0 ? -1 : (type % 2 ? type - 1 : type + 1);
  int64_t total = 0, same = 0;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot) {
    if (army.types[slot] < 0 || army.counts[slot] <= 0) continue;
    total += army.counts[slot];
    if (army.types[slot] == type || army.types[slot] == partner) same += army.counts[slot];
  }
  if (same == 0) return 0;
  // 2 means more than half of all the troops, 1 means some: 6 of 10 gives 2, but 5 of 10 gives 1.
  return total < 2 * same ? 2 : 1;
}

int32_t GetHeroArmyStrength(const Hero& hero) { return GetArmyStrength(&hero, hero.army); }

int32_t GetArmyStrength(const Hero* hero, const Army& army) {
  if (!hero) return army.GetTotalValue();
  const double strength = static_cast<double>(army.GetTotalValue()) * hero->GetCombatStrengthFactor();
  // Clamped before the cast, because converting a double outside the range of int32_t is
  // undefined.
  return static_cast<int32_t>(std::clamp(strength, -2147483648.0, 2147483647.0));
}

// --- Movement --------------------------------------------------------------------------------

int Hero::GetMovementPoints(bool atSea) const {
  // Leaves before any other bonus, the one for computer players included.
  if (heroFlags & HERO_UNLIMITED_MOVEMENT) return 1000000;
  const MovementTable& m = movementTable;
  const HeroSpecialty* specialty = id >= 0 && id < NUM_HEROES ? &heroSpecialties[id] : nullptr;
  int points = 0;
  if (atSea) {
    points = m.seaByNavigation[GetSkillLevel(SKILL_NAVIGATION)];
    if (specialty && specialty->kind == SPECIALTY_SKILL && specialty->subject == SKILL_NAVIGATION)
      points += heroLevel * m.seaByNavigation[0] / 20;
    if (game && owner >= 0) points += m.lighthouseBonus * game->CountMinesOfKind(owner, LIGHTHOUSE_KIND);
    if (HasArtifact(123)) points += m.lighthouseBonus;
    if (game)
      for (const Town& t : game->towns)
        if (t.townType == 0 && t.TestBuildingBit(17, false)) points += m.lighthouseBonus;
    if (HasArtifact(71)) points += m.artifact71Bonus;
  } else {
    // The slowest troop sets the pace. Starting at the maximum means that an empty army moves at
    // full speed, and that the extra point of a creature specialty cannot lead past the end of the
    // table.
    int slowest = MAX_CREATURE_SPEED;
    for (int i = 0; i < ARMY_SLOTS; ++i) {
      int type = army.types[i];
      if (type < 0 || type >= NUM_CREATURES || army.counts[i] <= 0) continue;
      int speed = creatureTraits[type].speed;
      if (specialty && specialty->kind == SPECIALTY_CREATURE &&
          (type == specialty->subject || (specialty->subject != 119 && type == GetUpgradedCreature(specialty->subject))))
        ++speed;
      slowest = std::min(slowest, speed);
    }
    slowest = std::clamp(slowest, 0, MAX_CREATURE_SPEED);
    // Logistics multiplies only the base from the army's speed; the flat bonuses below are added
    // afterwards and are not raised by it.
    points = static_cast<int>(m.landBySpeed[slowest] * (1.0 + SkillValue(*this, SKILL_LOGISTICS, LOGISTICS)));
    if (HasArtifact(98)) points += m.artifact98Bonus;
    if (HasArtifact(70)) points += m.artifact70Bonus;
    if (heroFlags & HERO_STABLES) points += m.stablesBonus;
  }
  // Computer players on the harder levels move further. Every computer colour gets the bonus.
  if (game && owner >= 0 && owner < MAX_PLAYERS && !game->players[owner].IsHuman() && game->setup.difficulty > 2) {
    points += 75;
    if (game->players[owner].personality == 2) points += 50;
  }
  return points;
}

int Hero::GetMovementBarLevel() const {
  if (movementLeft <= 0) return 0;
  // One step per 100 points, so 2299 is still step 22; above that the steps grow wider and end at
  // 25.
  if (movementLeft < 2300) return movementLeft / 100;
  if (movementLeft < 2500) return 23;
  if (movementLeft < 2800) return 24;
  return 25;
}

int Hero::GetManaBarLevel() const {
  // Rounds up, so a single point already shows step 1 and only an empty store shows 0.
  if (spellPoints < 116) return (spellPoints + 4) / 5;
  if (spellPoints < 145) return 23;
  if (spellPoints < 170) return 24;
  return 25;
}

bool Hero::CanStopOnCurrentCell() const {
  static constexpr int NO_STOP[] = {3,  5,  6,  8,  9,  11, 12, 22, 26, 29, 34, 36, 52, 54, 59, 62, 65, 66,
                                    67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 79, 81, 82, 85, 86, 92, 93, 95, 101};
  if (!game) return false;
  const MapCell* cell = game->GetCell(mappoint::Pack(placement.x, placement.y, placement.level));
  if (!cell || !game->map.IsOnMap(placement.x, placement.y, placement.level)) return false;
  // Being aboard and standing on terrain 8 must agree: a hero on foot cannot stop there, and one
  // in a boat cannot stop elsewhere.
  if ((cell->terrain == 8) != ((heroFlags & HERO_ABOARD) != 0) || !(cell->flags & CELL_PASSABLE)) return false;
  // The hero's own placement hides the object under it: look through to that object.
  if (!IsBaseObjectEntrance(*game, *cell)) return true;
  int cls = GetBaseObjectClass(*game, *cell);
  return std::find(std::begin(NO_STOP), std::end(NO_STOP), cls) == std::end(NO_STOP);
}

bool Hero::CanMove() const {
  HeroMoveLevels levels = GetHeroMoveLevels(*this);
  uint32_t cell = mappoint::Pack(placement.x, placement.y, placement.level);
  // Compares the cost of the cell the hero stands on with the points left, using the hero's own
  // pathfinding, flying and water walking levels.
  return GetCellMoveCost(cell, movementLeft, levels.pathfinding, levels.fly, levels.waterWalk) <= movementLeft;
}

int Hero::GetSpecialGround() const {
  // A hero off the map has both coordinates at -1 and gets 0, which stands for no special ground.
  if (!game || (placement.x == -1 && placement.y == -1)) return 0;
  if (!game->map.IsOnMap(placement.x, placement.y, placement.level)) return 0;
  return GetSpecialGroundClass(*game, game->map.Cell(placement.x, placement.y, placement.level));
}
