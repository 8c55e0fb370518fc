/*
 * Puts a number on what an artifact is worth to a hero and moves artifacts by it. A flat script is
 * first built into a table of value terms per artifact; valuing an artifact then adds up its terms
 * for the given hero, apart from a few items computed directly. Equipping does not trust those
 * sums alone: it changes a copy of the hero, measures the whole copy, and repeats the change on
 * the real hero only when the measure rises. The running worth is handed from step to step, so it
 * must match the hero's present equipment at each call.
 */
#include "ai/ArtifactValue.h"

#include <algorithm>
#include <cmath>

#include "ai/HeroValue.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

// Indexed by artifact id and owning its terms. Ids 0, 1 and 3 to 6 have no script entry, so their
// lists stay empty; ids 1 and 4 to 6 are valued directly in ValueOfArtifactForHero.
std::array<std::vector<std::unique_ptr<ArtifactValueTerm>>, 127> artifactValueTable;

// Each entry: the artifact, then its terms (kind and parameters), then -1; a last -1 ends it.
const std::vector<int32_t> artifactValueScript{
    2, 16, 5000, 6, 17, 0, 5, 17, 1, 4, 17, 2, 3, 17, 3, 2, 17, 4, 1, 17, 5, 1, 17, 6, 1, -1,
    7, 0, 1, -1,
    8, 0, 2, -1,
    9, 0, 3, -1,
    10, 0, 4, -1,
    11, 0, 5, -1,
    12, 0, 9, -1,
    13, 0, 1, -1,
    14, 0, 2, -1,
    15, 0, 3, -1,
    16, 0, 4, -1,
    17, 0, 5, -1,
    18, 0, 9, -1,
    19, 2, 1, -1,
    20, 2, 2, -1,
    21, 2, 3, -1,
    22, 2, 4, -1,
    23, 2, 5, -1,
    24, 2, 12, 1, -3, -1,
    25, 1, 1, -1,
    26, 1, 2, -1,
    27, 1, 3, -1,
    28, 1, 4, -1,
    29, 1, 5, -1,
    30, 1, 12, 2, -3, -1,
    31, 0, 2, 1, 1, 2, 1, -1,
    32, 0, 4, 1, 2, 2, 2, -1,
    33, 0, 6, 1, 3, 2, 3, -1,
    34, 0, 8, 1, 4, 2, 4, -1,
    35, 0, 10, 1, 5, 2, 5, -1,
    36, 0, 12, 1, 6, 2, 6, -1,
    37, 0, 2, -1,
    38, 0, 4, -1,
    39, 0, 6, -1,
    40, 0, 8, -1,
    41, 1, 1, 2, 1, -1,
    42, 1, 2, 2, 2, -1,
    43, 1, 3, 2, 3, -1,
    44, 1, 4, 2, 4, -1,
    45, 4, 1, 3, 1, -1,
    46, 4, 1, -1,
    47, 4, 1, -1,
    48, 4, 1, -1,
    49, 3, 1, -1,
    50, 3, 1, -1,
    51, 3, 1, -1,
    52, 5, 1, -1,
    53, 5, 1, -1,
    54, 6, 5, -1,
    55, 6, 10, -1,
    56, 6, 15, -1,
    57, 7, 1, -1,
    58, 7, 3, -1,
    59, 7, 5, -1,
    60, 7, 2, -1,
    61, 7, 5, -1,
    62, 7, 7, -1,
    63, 7, 1, -1,
    64, 7, 2, -1,
    65, 7, 3, -1,
    66, 7, 1, -1,
    67, 7, 2, -1,
    68, 7, 3, -1,
    69, 7, 5, -1,
    70, 8, 12, -1,
    71, 8, 25, -1,
    72, 8, 50, -1,
    73, 9, 2, -1,
    74, 9, 4, -1,
    75, 9, 6, -1,
    76, 10, 1, -1,
    77, 10, 2, -1,
    78, 10, 3, -1,
    79, 11, 1, 100, -1,
    80, 11, 8, 100, -1,
    81, 11, 2, 100, -1,
    82, 11, 4, 100, -1,
    83, 13, 3, -1,
    84, 14, -1,
    85, 15, -1,
    86, 12, 2, -1,
    87, 12, 1, -1,
    88, 12, 4, -1,
    89, 12, 8, -1,
    90, 7, 5, -1,
    91, 7, 5, -1,
    92, 7, 2, -1,
    93, 7, 10, -1,
    94, 7, 1, -1,
    95, 7, 1, -1,
    96, 7, 2, -1,
    97, 7, 5, -1,
    98, 8, 25, -1,
    99, 7, 10, -1,
    100, 7, 1, -1,
    101, 7, 10, -1,
    102, 7, 1, -1,
    103, 7, 5, -1,
    104, 7, 5, -1,
    105, 7, 1, -1,
    106, 7, 10, -1,
    107, 7, 1, -1,
    108, 7, 10, -1,
    109, 16, 1, 4, -1,
    110, 16, 1, 5, -1,
    111, 16, 1, 1, -1,
    112, 16, 1, 2, -1,
    113, 16, 1, 3, -1,
    114, 16, 1, 0, -1,
    115, 16, 1000, 6, -1,
    116, 16, 750, 6, -1,
    117, 16, 500, 6, -1,
    118, 17, 1, 5, -1,
    119, 17, 2, 4, -1,
    120, 17, 3, 3, -1,
    121, 17, 4, 2, -1,
    122, 17, 5, 1, -1,
    123, 8, 5, -1,
    124, 9, 20, -1,
    125, 7, 5, -1,
    126, 13, 0, -1,
    -1,
};

namespace {

constexpr int SPELL_SCROLL = 1;
constexpr int BALLISTA = 4;
constexpr int AMMO_CART = 5;
constexpr int FIRST_AID_TENT = 6;
constexpr int WORN_TRIAL_SLOTS = 17;  // slots 0-16: every slot but the spell book's

// Widened to 64 bits so that multiplying by a weight before dividing does not overflow.
int64_t ArmyValue(const Hero& hero) { return hero.army.GetTotalValue(); }

int32_t Worth64(int64_t v) { return TruncateWorth(static_cast<double>(v)); }

bool ValidArtifact(int id) { return id >= 0 && id < NUM_ARTIFACTS; }

bool IsWarMachineArtifact(int id) { return id >= 3 && id <= 6; }

// The range check comes before the shift. It also lets callers without a giver pass NUM_BODY_SLOTS
// as the slot, since that is refused for every artifact.
bool MayWear(int artifact, int slot) {
  return ValidArtifact(artifact) && slot >= 0 && slot < NUM_BODY_SLOTS && (artifactTraits[artifact].slots & (1u << slot));
}

// The creature of the town's dwelling of level d: upgraded when the upgrade is built.
int DwellingCreature(const Town& town, int d) {
  // Bits 30 to 36 stand for the basic dwellings and 37 to 43 for their upgrades, so d must be 0 to
  // 6. Adding 1 relies on each upgraded creature following its basic one in the creature table.
  int basic = GetTownCreatureType(town.townType, d);
  return town.TestBuildingBit(37 + d, false) ? basic + 1 : basic;
}

int32_t CreatureWorth(int creature, int32_t count) {
  if (creature < 0 || creature >= NUM_CREATURES) return 0;
  return Worth64(static_cast<int64_t>(creatureTraits[creature].aiValue) * count);
}

// A term of one kind; `rule` computes its value.
template <int K>
class Term : public ArtifactValueTerm {
 public:
  using ArtifactValueTerm::ArtifactValueTerm;
  // Declared without a general body: each kind needs its own specialization below, and adding a
  // kind to the maker table without one fails at link time.
  int32_t Value(const Hero& hero, bool worn, bool nonCombatOnly) const override;
  int Kind() const override { return K; }
};

// Kinds 14 and 15: what a level of +2 (from 0) is worth, plus what cancelling the hero's own
// positive level costs when the artifact's effect is the enemy's loss.
int32_t NeutraliseWorth(int64_t a, int level, bool nonCombatOnly, double (*change)(int, int)) {
  int32_t r = TruncateWorth(a * change(0, 2));
  // With no positive level of the hero's own there is nothing to lose, so the first part stands
  // alone.
  if (nonCombatOnly || level <= 0) return r;
  return TruncateWorth(a * change(level, -level) + r);
}

// Kind 11: the best gain (the smallest for a negative percent) of the school's spells when
// the power rises (falls) by the percent.
int32_t PowerPercentWorth(const Hero& hero, bool worn, int mask, int percent) {
  HeroSpellModel model(hero);
  if (model.power == 0 || percent + 100 == 0) return 0;
  int k = hero.GetPrimary(2);
  // A worn artifact is taken to be in k already, so the power without it is found by undoing the
  // percent. With k = 10 and 100 percent, worn compares 5 with 10, and not worn compares 10 with
  // 20.
  int lower = worn ? k * 100 / (percent + 100) : k;
  int higher = worn ? k : k * (percent + 100) / 100;
  int32_t result = 0;
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
    if (!hero.inBook[s] || !(spellTraits[s].schools & mask) || !(spellTraits[s].flags & 0x200)) continue;
    model.power = higher;
    int32_t high = model.SpellValue(s);
    model.power = lower;
    int32_t gain = high - model.SpellValue(s);
    // Starting from 0 means a positive percent never yields a loss and a negative one never a
    // gain. One spell decides; gains are not added up.
    result = percent < 0 ? std::min(result, gain) : std::max(result, gain);
  }
  return result;
}

// Kind 17 as the garrison hero of the town he stands in, or over the owner's towns.
int32_t DwellingGrowthWorth(const Hero& hero, bool nonCombatOnly, int d, int extra) {
  if (!game || d < 0 || d > 6) return 0;
  if (nonCombatOnly) {
    int t = game->FindTownAt(hero.placement.x, hero.placement.y, hero.placement.level);
    if (t < 0 || t >= static_cast<int>(game->towns.size())) return 0;
    const Town& town = game->towns[t];
    if (!town.TestBuildingBit(30 + d, false)) return 0;
    // A hero in the town who is not its garrison hero gets a token 1: still better than nothing,
    // yet far below the creatures' real worth.
    if (town.garrisonHero != hero.id) return 1;
    return CreatureWorth(DwellingCreature(town, d), extra);
  }
  if (hero.owner < 0 || hero.owner >= MAX_PLAYERS) return 0;
  const Player& player = game->players[hero.owner];
  int32_t best = 0;
  for (int i = 0; i < player.townCount && i < MAX_PLAYER_TOWNS; ++i) {
    int t = player.townIds[i];
    if (t >= static_cast<int>(game->towns.size())) continue;
    const Town& town = game->towns[t];
    // The best single town counts, not the sum over towns. Five extra creatures worth 80 each give
    // 400 however many towns have that dwelling.
    if (town.TestBuildingBit(30 + d, false)) best = std::max(best, CreatureWorth(DwellingCreature(town, d), extra));
  }
  return best;
}

// Attack or defence points.
template <>
int32_t Term<0>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  // Each point is worth a fortieth of the army: 2 points for an army of 10000 give 500.
  return nonCombatOnly ? 0 : Worth64(ArmyValue(hero) * weight / 40);
}
// Spell power points.
template <>
int32_t Term<1>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return nonCombatOnly ? 0 : Worth64(static_cast<int64_t>(hero.aiPowerWorth) * weight);
}
// Knowledge points.
template <>
int32_t Term<2>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return nonCombatOnly ? 0 : Worth64(static_cast<int64_t>(hero.aiKnowledgeWorth) * weight);
}
// Morale.
template <>
int32_t Term<3>::Value(const Hero& hero, bool worn, bool nonCombatOnly) const {
  if (nonCombatOnly) return 0;
  // For a worn artifact its own bonus is taken off first, so the change is measured from the level
  // without it. A hero at 2 wearing a +1 is valued as going from 1 to 2, the same as before he put
  // it on.
  int m = hero.GetMoraleBonus(false, false) - (worn ? weight : 0);
  return TruncateWorth(ArmyValue(hero) * MoraleChangeValue(m, weight));
}
// Luck.
template <>
int32_t Term<4>::Value(const Hero& hero, bool worn, bool nonCombatOnly) const {
  if (nonCombatOnly) return 0;
  int m = hero.GetLuckBonus(nullptr, false, false) - (worn ? weight : 0);
  return TruncateWorth(ArmyValue(hero) * LuckChangeValue(m, weight));
}
// Movement, in percent of the maximum.
template <>
int32_t Term<5>::Value(const Hero& hero, bool, bool) const {
  return Worth64(static_cast<int64_t>(hero.GetMaxMovementPoints()) * weight / 100);
}
// Necromancy percent, up to what is still free.
template <>
int32_t Term<6>::Value(const Hero& hero, bool worn, bool) const {
  if (hero.GetSkillLevel(SKILL_NECROMANCY) < 1) return 0;
  // The percent still free below the full fraction, negative when the hero is beyond it. Not worn,
  // a fraction of 0.9375 leaves 6, so a weight of 10 counts as 6; worn, a fraction of 1.0625 gives
  // -6, so the same weight counts as 4.
  int h = static_cast<int>((1.0f - hero.GetNecromancyFraction(false)) * 100.0f);
  int k = worn ? weight + std::min(h, 0) : std::min(weight, h);
  return k <= 0 ? 0 : Worth64(ArmyValue(hero) * k / 250);
}
// A share of the army's value.
template <>
int32_t Term<7>::Value(const Hero& hero, bool, bool) const {
  return Worth64(ArmyValue(hero) * weight / 100);
}
// A share of the army's value and a hero's price.
template <>
int32_t Term<8>::Value(const Hero& hero, bool, bool) const {
  // The fixed 2500 keeps the worth above zero for a hero without troops: a weight of 25 still
  // gives 625.
  return Worth64((ArmyValue(hero) + 2500) * weight / 100);
}
// Spell point regeneration, for a hero whose spells count and who has Wisdom.
template <>
int32_t Term<9>::Value(const Hero& hero, bool, bool) const {
  if (hero.aiPowerWorth == 0 || hero.GetSkillLevel(SKILL_WISDOM) < 1) return 0;
  return Worth64(ArmyValue(hero) * weight / 100);
}
// Rounds of spell duration.
template <>
int32_t Term<10>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return nonCombatOnly ? 0 : Worth64(static_cast<int64_t>(hero.aiDurationWorth) * weight);
}
// A school's spells cast at a percent more power (weight: school mask, second: percent).
template <>
int32_t Term<11>::Value(const Hero& hero, bool worn, bool nonCombatOnly) const {
  return nonCombatOnly ? 0 : PowerPercentWorth(hero, worn, weight, second);
}
// The school's spells the hero would gain (weight: school mask).
template <>
int32_t Term<12>::Value(const Hero& hero, bool worn, bool nonCombatOnly) const {
  if (nonCombatOnly) return 0;
  HeroSpellModel model(hero);
  if (model.power == 0) return 0;
  int32_t best = 0;
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) {
    // A learned spell stays without the artifact, so it is no gain. A spell in the book but not
    // learned counts only when the artifact is worn, because then the artifact may be what
    // supplies it.
    if (!(spellTraits[s].schools & weight) || hero.learned[s] || (!worn && hero.inBook[s])) continue;
    best = std::max(best, model.SpellValue(s));
  }
  return best;
}
// Spells blocked in battle: a share of the army, less the hero's own spells when he wears it.
template <>
int32_t Term<13>::Value(const Hero& hero, bool worn, bool nonCombatOnly) const {
  int64_t r = weight == 0 ? ArmyValue(hero) / 5 : ArmyValue(hero) / 8;
  // The cost of losing his own spells grows with the hero's power. With an army of 10000, power 10
  // and weight 0, this is 2000 - 500 = 1500; a strong caster with a small army can go below 0.
  if (worn && !nonCombatOnly) r -= (weight == 0 ? 50 : 25) * static_cast<int64_t>(hero.GetPrimary(2));
  return Worth64(r);
}
// The enemy's morale held at 0.
template <>
int32_t Term<14>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return NeutraliseWorth(ArmyValue(hero), hero.GetMoraleBonus(false, true), nonCombatOnly, MoraleChangeValue);
}
// The enemy's luck held at 0.
template <>
int32_t Term<15>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return NeutraliseWorth(ArmyValue(hero), hero.GetLuckBonus(nullptr, false, true), nonCombatOnly, LuckChangeValue);
}
// Daily income (weight: amount, second: resource), three days of it.
template <>
int32_t Term<16>::Value(const Hero& hero, bool, bool) const {
  if (hero.owner < 0 || hero.owner >= 8 || second < 0 || second >= 7) return 0;
  // The plan's resource weight is read at each valuation, not when the table is built, so later
  // changes to it take effect. At a weight of 1, an income of 1000 a day counts as 3000.
  return TruncateWorth(aiPlayerPlans[hero.owner].weight[second] * weight * 3);
}
// Extra weekly creatures (weight: dwelling level, second: creatures).
template <>
int32_t Term<17>::Value(const Hero& hero, bool, bool nonCombatOnly) const {
  return DwellingGrowthWorth(hero, nonCombatOnly, weight, second);
}

// Gives every kind the same signature so that the makers fit one array; kinds that need fewer
// parameters simply ignore the rest.
template <int K>
std::unique_ptr<ArtifactValueTerm> Make(int32_t weight, int32_t second) {
  return std::make_unique<Term<K>>(weight, second);
}

using TermMaker = std::unique_ptr<ArtifactValueTerm> (*)(int32_t, int32_t);
// The position is the kind number, so the order must not change. The array would accept too few
// entries and fill up with null pointers, which MakeArtifactValueTerm would then call.
constexpr std::array<TermMaker, NUM_ARTIFACT_TERM_KINDS> termMakers{
    Make<0>,  Make<1>,  Make<2>,  Make<3>,  Make<4>,  Make<5>,  Make<6>,  Make<7>,  Make<8>,
    Make<9>,  Make<10>, Make<11>, Make<12>, Make<13>, Make<14>, Make<15>, Make<16>, Make<17>,
};

}  // namespace

// Must agree with the script: a wrong count would make the builder read a parameter as the next
// kind. For example, artifact 79's `11, 1, 100` is one term with two parameters.
int ArtifactTermParameterCount(int kind) {
  if (kind < 0 || kind >= NUM_ARTIFACT_TERM_KINDS) return -1;
  if (kind == 14 || kind == 15) return 0;
  if (kind == 11 || kind == 16 || kind == 17) return 2;
  return 1;
}

std::unique_ptr<ArtifactValueTerm> MakeArtifactValueTerm(int kind, int32_t weight, int32_t second) {
  if (kind < 0 || kind >= NUM_ARTIFACT_TERM_KINDS) return nullptr;
  return termMakers[kind](weight, second);
}

// Has to run before artifacts are valued, since an empty table gives ordinary ones no worth. It
// also numbers the player plans. Running it again replaces each entry's terms rather than adding
// to them.
void BuildArtifactValueTable() {
  for (int i = 0; i < 8; ++i) aiPlayerPlans[i].player = static_cast<int16_t>(i);
  const std::vector<int32_t>& s = artifactValueScript;
  size_t p = 0;
  // A malformed entry stops the build where it is: every term read so far stays.
  while (p < s.size() && s[p] != -1) {
    int artifact = s[p++];
    if (!ValidArtifact(artifact)) return;
    auto& terms = artifactValueTable[artifact];
    terms.clear();
    // The end mark is looked for only where a kind may stand, so parameters can be negative:
    // artifact 24's `2, 12, 1, -3` reads as a term of kind 2 with weight 12 and one of kind 1 with
    // weight -3.
    while (p < s.size() && s[p] != -1) {
      int kind = s[p++];
      int count = ArtifactTermParameterCount(kind);
      if (count < 0 || p + count > s.size()) return;
      int32_t weight = count > 0 ? s[p] : 0;
      int32_t second = count > 1 ? s[p + 1] : 0;
      p += count;
      terms.push_back(MakeArtifactValueTerm(kind, weight, second));
    }
    ++p;  // the entry's -1
  }
}

void FreeArtifactValueTable() {
  for (auto& terms : artifactValueTable) terms.clear();
}

// `worn` tells whether the hero's figures already include this artifact, which lets the terms
// measure the same difference from either side. `nonCombatOnly` leaves out effects that a measure
// of fighting strength has counted already.
int32_t ValueOfArtifactForHero(const Hero& hero, bool worn, const Artifact& artifact, bool nonCombatOnly) {
  int id = artifact.id;
  if (!ValidArtifact(id)) return 0;
  int64_t a = ArmyValue(hero);
  switch (id) {
    case SPELL_SCROLL: {
      int s = artifact.spell;
      if (s < 0 || s >= NUM_CASTABLE_SPELLS || hero.learned[s] || (!worn && hero.inBook[s])) return 0;
      return HeroSpellGain(hero, s);
    }
    case BALLISTA: {
      int attack = hero.GetPrimary(0) + 1;
      int64_t g = static_cast<int64_t>(std::sqrt(static_cast<double>(attack)) * 500.0);
      g += g * hero.GetSkillLevel(SKILL_ARTILLERY) / 2;
      int64_t e = a * (hero.GetPrimarySkillTotal() + 40) / 40;
      // Combining the two this way stays below the smaller one, so a strong machine adds little to
      // a weak army and the reverse. Attack 8 gives 3 * 500 = 1500, Artillery level 2 doubles it
      // to 3000; an army of 3000 with 40 primary points gives 6000, and the result is 2000.
      return g + e > 0 ? Worth64(g * e / (g + e)) : 0;
    }
    case AMMO_CART: {
      int64_t sum = 0;
      for (int slot = 0; slot < 7; ++slot) {
        int k = hero.army.types[slot];
        if (k >= 0 && k < NUM_CREATURES && (creatureTraits[k].flags & CREATURE_RANGED))
          sum += static_cast<int64_t>(creatureTraits[k].aiValue) * hero.army.counts[slot] / 40;
      }
      return Worth64(sum);
    }
    case FIRST_AID_TENT: {
      // Worth is at most one creature of the best stack. With h = 25, a creature of 50 hit points
      // valued at 400 counts as 200, while one of 25 or fewer counts in full.
      int h = static_cast<int>(hero.GetFirstAidFactor() * 25.0f);
      int32_t best = 0;
      for (int slot = 0; slot < 7; ++slot) {
        int k = hero.army.types[slot];
        if (k < 0 || k >= NUM_CREATURES || hero.army.counts[slot] <= 0) continue;
        const CreatureTraits& c = creatureTraits[k];
        int hp = std::max(1, static_cast<int>(c.hitPoints));
        best = std::max(best, h >= hp ? c.aiValue : c.aiValue * h / hp);
      }
      return best;
    }
    default:
      break;
  }
  int64_t sum = 0;
  // An artifact the victory condition asks for gets a sum meant to outweigh ordinary worth, even
  // when only non-combat value is wanted.
  if (game && (game->victoryCondition.type == 0 || game->victoryCondition.type == 10) &&
      game->victoryCondition.artifact == id)
    sum = 5000000;
  for (const auto& term : artifactValueTable[id]) sum += term->Value(hero, worn, nonCombatOnly);
  return Worth64(sum);
}

// The gain over what the hero wears now. A free fitting slot gives the full value; otherwise the
// artifact in the last fitting slot is the one compared, so 900 against a worn 600 gives 300. The
// answer is never negative.
int32_t ArtifactGainForHero(const Hero& hero, bool nonCombatOnly, const Artifact& artifact) {
  int32_t v = std::max(0, ValueOfArtifactForHero(hero, false, artifact, nonCombatOnly));
  if (!ValidArtifact(artifact.id)) return v;
  int last = -1;
  for (int slot = 0; slot < NUM_BODY_SLOTS; ++slot) {
    if (!MayWear(artifact.id, slot)) continue;
    if (hero.worn[slot].id == -1) return v;
    last = slot;
  }
  if (last < 0) return v;
  int32_t u = ValueOfArtifactForHero(hero, true, hero.worn[last], nonCombatOnly);
  return std::max<int32_t>(0, Worth64(static_cast<int64_t>(v) - u));
}

int32_t ValueOfArtifactForPlayer(const Artifact& artifact, int player) {
  if (artifact.id == -1) return 0;
  // Any artifact is worth at least 10, even to a player without heroes or when no hero gains from
  // it.
  int32_t best = 10;
  if (!game || player < 0 || player >= MAX_PLAYERS) return best;
  const Player& p = game->players[player];
  for (int i = 0; i < p.heroCount && i < MAX_PLAYER_HEROES; ++i) {
    int id = p.heroIds[i];
    if (id < 0 || id >= static_cast<int>(game->heroes.size())) continue;
    best = std::max(best, ArtifactGainForHero(game->heroes[id], false, artifact));
  }
  return best;
}

// The yardstick for all equipment trials: the army's value adjusted for morale, luck and the
// hero's strength, plus his best spells, plus what his artifacts do outside battle. It changes
// nothing, so it can be run on copies freely.
int32_t AiEquipmentWorth(const Hero& hero) {
  HeroSpellModel model(hero);
  int32_t s = 0;
  for (int slot = 0; slot < 7; ++slot) {
    int k = hero.army.types[slot];
    if (k < 0 || k >= NUM_CREATURES || hero.army.counts[slot] <= 0) continue;
    int morale = hero.army.GetStackMorale(slot, &hero, nullptr, false, true);
    int luck = ComputeStackLuck(slot, &hero, nullptr, false, true);
    // Both changes are fractions of the stack's value, so 0.1 for morale and 0.05 for luck
    // multiply it by 1.1 * 1.05 = 1.155.
    double factor = (MoraleChangeValue(0, morale) + 1.0) * (LuckChangeValue(0, luck) + 1.0);
    s = TruncateWorth(factor * creatureTraits[k].aiValue * hero.army.counts[slot] + s);
  }
  int64_t worth = static_cast<int64_t>(model.BestSpellValue(SPELL_CATEGORY_BATTLEFIELD)) +
                  TruncateWorth(static_cast<double>(hero.GetCombatStrengthFactor()) * s) +
                  model.BestSpellValue(0x7c000);
  // Only non-combat value is added here, because combat bonuses already show in the strength
  // factor, morale, luck and spells; counting them again would favour them twice.
  for (const Artifact& a : hero.worn) worth += ValueOfArtifactForHero(hero, true, a, true);
  return Worth64(worth);
}

// Takes off, one at a time, artifacts the hero is better off without, and returns his worth
// afterwards. Callers use that as the starting worth for AiTryEquip. Each removal raises the bar
// for the next, and a tie leaves the artifact on.
int32_t AiShedWorseArtifacts(Hero& hero) {
  int32_t r = AiEquipmentWorth(hero);
  if (hero.backpackCount >= BACKPACK_SIZE) return r;
  for (int slot = 0; slot < WORN_TRIAL_SLOTS; ++slot) {
    Artifact a = hero.worn[slot];
    if (a.id == -1 || IsWarMachineArtifact(a.id)) continue;  // a war machine cannot go into the backpack
    Hero trial = hero;
    trial.UnequipArtifact(slot);
    int32_t without = AiEquipmentWorth(trial);
    if (without <= r) continue;
    hero.UnequipArtifact(slot);
    hero.AddToBackpack(a, -1);
    r = without;
    if (hero.backpackCount >= BACKPACK_SIZE) return r;
  }
  return r;
}

// Tries x in each slot it fits and puts it where the hero and the giver together gain most,
// provided that beats `requiredGain`. On entry `worth` must be the hero's current
// AiEquipmentWorth; on success it is updated, and on failure nothing changes. The caller must take
// x away from wherever it came from.
bool AiTryEquip(Hero& hero, int32_t& worth, const Artifact& x, Hero* giver, int giverSlot, int32_t* giverWorth,
                int32_t requiredGain) {
  // A full backpack refuses at once, even when a slot is free, since a displaced artifact might
  // need room there.
  if (hero.backpackCount >= BACKPACK_SIZE || !ValidArtifact(x.id)) return false;
  int best = -1;
  int32_t bestWorth = 0, bestGiverWorth = 0;
  bool bestToGiver = false;
  int64_t q = requiredGain;
  for (int i = 0; i < WORN_TRIAL_SLOTS; ++i) {
    if (!MayWear(x.id, i)) continue;
    Artifact o = hero.worn[i];
    Hero trial = hero;
    int64_t giverGain = 0;
    int32_t giverMeasured = 0;
    bool toGiver = false;
    if (o.id != -1) {
      trial.UnequipArtifact(i);
      // The giver takes the displaced artifact only if it fits his slot and that slot is empty, so
      // the caller has to unequip x from him first and measure him without it.
      if (giver && giver != &hero && giverWorth && MayWear(o.id, giverSlot) && giver->worn[giverSlot].id == -1) {
        Hero giverTrial = *giver;
        giverTrial.EquipArtifact(o, giverSlot);
        giverMeasured = AiEquipmentWorth(giverTrial);
        if (giverMeasured > *giverWorth) {
          giverGain = giverMeasured - *giverWorth;
          toGiver = true;
        }
      }
      // The displaced artifact must have somewhere to go: a war machine cannot be carried.
      if (!toGiver && IsWarMachineArtifact(o.id)) continue;
    }
    if (!trial.EquipArtifact(x, i)) continue;
    int32_t e = AiEquipmentWorth(trial);
    // The bar starts at the required gain and rises to the best found, so ties keep the earlier
    // slot. With worth 5000, a trial at 5200 and a giver gaining 150, the total of 350 passes a
    // requirement of 300.
    if (giverGain + e - worth > q) {
      q = giverGain + e - worth;
      best = i;
      bestWorth = e;
      bestGiverWorth = giverMeasured;
      bestToGiver = toGiver;
    }
    // An empty slot displaces nothing, so once x has been tried there the remaining slots are
    // skipped.
    if (o.id == -1) break;
  }
  if (best < 0) return false;
  Artifact o = hero.worn[best];
  if (o.id != -1) {
    hero.UnequipArtifact(best);
    if (bestToGiver) {
      giver->EquipArtifact(o, giverSlot);
      *giverWorth = bestGiverWorth;
    } else {
      hero.AddToBackpack(o, -1);
    }
  }
  hero.EquipArtifact(x, best);
  worth = bestWorth;
  return true;
}

void AiEquipFromBackpack(Hero& hero) {
  int32_t t = AiShedWorseArtifacts(hero);
  for (int i = hero.GetLastBackpackIndex(); i >= 0; --i) {
    Artifact item = hero.backpack[i];
    if (item.id == -1) continue;
    // The item leaves the backpack only after it has been put on, so its place is still taken
    // while a displaced artifact is being stored.
    if (AiTryEquip(hero, t, item, nullptr, NUM_BODY_SLOTS, nullptr, 0)) hero.RemoveBackpackItem(i);
  }
}

// Artifacts offered go from a to b only; a receives at most what b displaces. The other direction
// needs a second call with the heroes swapped.
void AiTradeArtifacts(Hero& a, Hero& b) {
  if (&a == &b) return;
  int32_t wa = AiShedWorseArtifacts(a);
  int32_t wb = AiShedWorseArtifacts(b);
  for (int i = 0; i < WORN_TRIAL_SLOTS; ++i) {
    Artifact x = a.worn[i];
    if (x.id == -1) continue;
    Hero before = a;  // restored whole when the artifact stays, so the trial leaves no trace
    a.UnequipArtifact(i);
    int32_t t = AiEquipmentWorth(a);
    // What a loses by giving x up is the gain required. If a falls from 8000 to 7600, b's gain and
    // any gain of a from the displaced artifact must together exceed 400. On success t already
    // includes a's share, so it becomes his new worth.
    if (AiTryEquip(b, wb, x, &a, i, &t, wa - t))
      wa = t;
    else
      a = before;
  }
  for (int i = a.GetLastBackpackIndex(); i >= 0; --i) {
    Artifact item = a.backpack[i];
    if (item.id == -1) continue;
    // Something in the backpack adds nothing to a's measured worth, so any gain for b is enough.
    // No giver is passed, and what b displaces goes into his own backpack.
    if (AiTryEquip(b, wb, item, nullptr, NUM_BODY_SLOTS, nullptr, 0)) a.RemoveBackpackItem(i);
  }
}
