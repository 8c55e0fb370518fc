/*
 * Works on an army's slots, where a creature type and a count sit at the same index of two arrays,
 * and derives figures from them: value, morale, luck, native terrain and the text lines that
 * explain morale and luck. Type -1 marks an empty slot, and sums of counts or values saturate
 * instead of wrapping. Morale and luck are first added up without limits and clamped to -3..3 only
 * on request, so the describing methods can recompute the raw sum and print its gap to the shown
 * figure. The functions at the end keep no state and map counts, ratios and spell ids to bands,
 * levels and factors.
 */
#include "world/Army.h"

#include <algorithm>
#include <array>

#include "engine/core/BinaryReader.h"
#include "engine/core/Saturating.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

int Clamp3(int v) { return std::clamp(v, -3, 3); }

// Any type outside the table, -1 for an empty slot included, is worth 0, so callers need no check
// of their own before indexing.
int CreatureValue(int type) {
  return type >= 0 && type < NUM_CREATURES ? creatureTraits[type].aiValue : 0;
}

// A null hero wears nothing, which lets the morale, luck and spell code pass on missing heroes
// unchecked.
bool HeroWears(const Hero* hero, int artifact) { return hero && hero->HasArtifact(artifact); }

// Explanation lines of "Arraytxt.txt": section 6 luck, section 7 morale.
constexpr int LUCK_TEXTS = 6, MORALE_TEXTS = 7;

std::string CreatureName(int type, bool plural) {
  if (type < 0 || type >= NUM_CREATURES) return {};
  return plural ? creatureTraits[type].namePlural : creatureTraits[type].nameSingular;
}

std::string ArtifactName(int id) { return id >= 0 && id < NUM_ARTIFACTS ? artifactTraits[id].name : std::string(); }

// The first of `preferred`, `other` that the army holds, or -1.
int HeldOf(const Army* army, int preferred, int other) {
  // A null army holds nothing. When both types are present only `preferred` is named, since morale
  // and luck count such a pair once.
  if (!army) return -1;
  return army->HasCreatureType(preferred) ? preferred : army->HasCreatureType(other) ? other : -1;
}

// Explanation lines go one under the other, and under the heading of the box that shows them:
// each starts with a line break, the first too.
void AddLine(std::string& text, const std::string& line) {
  // An empty line adds nothing, not even its line break, so a missing text leaves no blank row.
  if (!line.empty()) text += '\n' + line;
}
std::string Line(const std::string& line) {
  std::string text;
  AddLine(text, line);
  return text;
}

int FirstEmptySlot(const Army& a, int from = 0) {
  for (int i = from; i < ARMY_SLOTS; ++i)
    if (a.types[i] == -1) return i;
  return -1;
}

}  // namespace

// The counts must be zeroed along with the types: AddCreatures and MergeStackInto add onto the
// count already in the slot, so a leftover count would join the next stack put there.
void Army::Clear() {
  types.fill(-1);
  counts.fill(0);
}

int Army::ClearSlot(int slot) {
  types[slot] = -1;
  counts[slot] = 0;
  return slot;
}

void Army::InitEvenly(int type, int total) {
  Clear();
  for (int i = 0; i < ARMY_SLOTS && total > 0; ++i) {
    // Dividing what is left by the slots left spreads the remainder over the later slots and uses
    // up the whole total. With seven slots, 10 becomes 1, 1, 1, 1, 2, 2, 2.
    int n = total / (ARMY_SLOTS - i);
    types[i] = type;
    counts[i] = n;
    total -= n;
  }
}

bool Army::HasAnyCreature() const {
  return std::any_of(types.begin(), types.end(), [](int t) { return t != -1; });
}

bool Army::HasOnlyUndead() const {
  // Empty slots pass the test, so an army without any creature also gives true.
  return std::all_of(types.begin(), types.end(), [](int t) { return t == -1 || IsUndeadCreature(t); });
}

bool Army::HasCreatureType(int type) const { return std::find(types.begin(), types.end(), type) != types.end(); }

// An empty slot accepts any type; a full army accepts only a type it already holds.
bool Army::CanAcceptType(int type) const {
  return std::any_of(types.begin(), types.end(), [type](int t) { return t == type || t == -1; });
}

int Army::CountStacks() const {
  return static_cast<int>(std::count_if(types.begin(), types.end(), [](int t) { return t != -1; }));
}

int Army::GetTotalCount() const {
  int sum = 0;
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (types[i] != -1) sum = AddSaturated(sum, counts[i]);
  return sum;
}

int Army::CountOfType(int type) const {
  int sum = 0;
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (types[i] == type) sum = AddSaturated(sum, counts[i]);
  return sum;
}

// Each stack is worth its creature's AI value times its count. Both the product and the running
// sum saturate, so huge stacks cannot wrap to a negative value.
int Army::GetTotalValue() const {
  int sum = 0;
  for (int i = 0; i < ARMY_SLOTS; ++i)
    if (types[i] != -1) sum = AddSaturated(sum, MultiplySaturated(CreatureValue(types[i]), counts[i]));
  return sum;
}

// Returns how many different groups are present, not how many stacks. A caller's `perTown` must
// have room for 9 bytes; it is zeroed here and receives the number of stacks in each group.
int Army::CountFactions(uint8_t* perTown) const {
  uint8_t local[9] = {};
  uint8_t* f = perTown ? perTown : local;
  std::fill(f, f + 9, 0);
  for (int t : types) {
    if (t < 0 || t >= NUM_CREATURES || CreatureHasFlag(t, CREATURE_WAR_MACHINE)) continue;
    // The shift by one gives creatures whose town is -1 their own group at index 0, with towns 0
    // to 7 at 1 to 8. Creatures of no town therefore count together as one more faction for
    // morale.
    ++f[creatureTraits[t].town + 1];
  }
  return static_cast<int>(std::count_if(f, f + 9, [](uint8_t n) { return n != 0; }));
}

// A negative `slot` means choose one: the stack of the same type first, else the first empty slot,
// and false when there is neither. A given slot is used as it is, its type replaced and its count
// kept in the sum, so it should be empty or hold the same type.
bool Army::AddCreatures(int type, int count, int slot) {
  if (slot < 0) {
    auto it = std::find(types.begin(), types.end(), type);
    slot = it != types.end() ? static_cast<int>(it - types.begin()) : FirstEmptySlot(*this);
    if (slot < 0) return false;
  }
  types[slot] = type;
  counts[slot] = AddSaturated(std::max(counts[slot], 0), count);
  return true;
}

void Army::SwapSlots(int slot, Army& other, int otherSlot) {
  std::swap(types[slot], other.types[otherSlot]);
  std::swap(counts[slot], other.counts[otherSlot]);
}

void Army::MergeStackInto(int slot, Army& target, int targetSlot) {
  if (slot < 0 || slot >= ARMY_SLOTS || targetSlot < 0 || targetSlot >= ARMY_SLOTS) return;
  // Without the same-slot test a stack merged into itself would be doubled and then cleared,
  // losing it. An empty source is ignored so that it cannot overwrite the target's type with -1.
  if ((this == &target && slot == targetSlot) || types[slot] < 0) return;
  target.types[targetSlot] = types[slot];
  target.counts[targetSlot] = AddSaturated(target.counts[targetSlot], counts[slot]);
  types[slot] = -1;
  counts[slot] = 0;
}

// All or nothing: the merge is made on a copy, and only when every stack of `other` has found a
// place is the copy stored and `other` emptied. On false both armies are as they were.
bool Army::MergeFrom(Army& other) {
  Army mine = *this;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    int type = other.types[s];
    if (type == -1) continue;
    // Each pass either places the stack, fails, or joins two slots of one type. A join frees a
    // slot, so the next pass finds it empty and the loop ends.
    while (true) {
      auto same = std::find(mine.types.begin(), mine.types.end(), type);
      if (same != mine.types.end()) {
        int32_t& count = mine.counts[same - mine.types.begin()];
        count = AddSaturated(count, other.counts[s]);
        break;
      }
      int empty = FirstEmptySlot(mine);
      if (empty >= 0) {
        mine.types[empty] = type;
        mine.counts[empty] = other.counts[s];
        break;
      }
      // Join the first pair of slots that hold one type, then try this stack again.
      bool joined = false;
      for (int i = 0; i < ARMY_SLOTS && !joined; ++i)
        for (int j = i + 1; j < ARMY_SLOTS && !joined; ++j)
          if (mine.types[i] == mine.types[j]) {
            mine.counts[i] = AddSaturated(mine.counts[i], mine.counts[j]);
            mine.ClearSlot(j);
            joined = true;
          }
      if (!joined) return false;
    }
  }
  *this = mine;
  other.Clear();
  return true;
}

// Moves over the best stack of `other` one at a time until no move gains value. Stacks that fit
// are added; when there is no room, the best one is exchanged for the weakest stack here, which
// goes to `other`.
void Army::AbsorbStrongestFrom(Army& other) {
  while (true) {
    int weakest = -1, weakestValue = 0;
    // Stopping at the first empty slot is enough: the weakest stack matters only when nothing more
    // can be accepted, and then there is no empty slot. On equal values the later slot is chosen.
    for (int i = 0; i < ARMY_SLOTS && types[i] != -1; ++i) {
      int v = MultiplySaturated(CreatureValue(types[i]), counts[i]);
      if (weakest < 0 || v <= weakestValue) {
        weakest = i;
        weakestValue = v;
      }
    }
    int best = -1, bestGain = 0;
    for (int s = 0; s < ARMY_SLOTS; ++s) {
      if (other.types[s] == -1) continue;
      int gain = MultiplySaturated(CreatureValue(other.types[s]), other.counts[s]);
      // A stack that needs an exchange gains only the difference. Against a weakest stack worth
      // 300, one worth 500 gains 200 and one worth 300 gains 0, which is not taken; demanding a
      // gain above 0 keeps equal stacks from being swapped back and forth.
      if (!CanAcceptType(other.types[s])) gain = AddSaturated(gain, -int64_t{weakestValue});
      if (gain > bestGain) {
        best = s;
        bestGain = gain;
      }
    }
    if (best < 0) return;
    if (CanAcceptType(other.types[best])) {
      AddCreatures(other.types[best], other.counts[best], -1);
      other.ClearSlot(best);
    } else {
      if (weakest < 0) return;
      SwapSlots(weakest, other, best);
    }
  }
}

// Gives the one terrain shared by the creatures' towns, or -1 when they differ or none has a town.
// Creatures without a town are skipped and do not spoil the match. Towns 0 and 1 both map to
// terrain 2, so mixing those two still gives 2.
int Army::GetNativeTerrain() const {
  static constexpr int TOWN_TERRAIN[8] = {2, 2, 3, 7, 0, 6, 5, 4};
  int terrain = -1;
  for (int t : types) {
    if (t < 0 || t >= NUM_CREATURES) continue;
    int town = creatureTraits[t].town;
    if (town < 0 || town > 7) continue;
    if (terrain != -1 && terrain != TOWN_TERRAIN[town]) return -1;
    terrain = TOWN_TERRAIN[town];
  }
  return terrain;
}

// All types come first, then all counts; Read depends on this order.
void Army::Write(BinaryWriter& w) const {
  for (int32_t t : types) w.I32(t);
  for (int32_t c : counts) w.I32(c);
}

// Fills a local army and copies it only after every check has passed, so a failed read leaves this
// army unchanged.
bool Army::Read(BinaryReader& r) {
  Army a;
  for (int32_t& t : a.types) t = r.I32();
  for (int32_t& c : a.counts) c = r.I32();
  // Types index the creature table; counts are never negative (sums of them saturate).
  for (int i = 0; i < ARMY_SLOTS && r.Ok(); ++i)
    if (a.types[i] < -1 || a.types[i] >= NUM_CREATURES || a.counts[i] < 0)
      r.Fail("army slot " + std::to_string(i) + " holds creature " + std::to_string(a.types[i]) + " x " +
             std::to_string(a.counts[i]));
  if (!r.Ok()) return false;
  *this = a;
  return true;
}

// For example " 12x5 13x20", each entry being type x count with a leading space, or " none" for an
// empty army.
std::string Army::ListSlots() const {
  std::string text;
  for (int slot = 0; slot < ARMY_SLOTS; ++slot)
    if (types[slot] >= 0) text += " " + std::to_string(types[slot]) + "x" + std::to_string(counts[slot]);
  return text.empty() ? " none" : text;
}

int Army::GetMorale(const Hero* hero, const Town* town, const Army* enemy, bool skip, bool clamp) const {
  if (skip) return 0;
  int m = hero ? hero->GetMoraleBonus(false, false) : 0;
  // One faction gives +1, two give 0, three give -1, and so on down.
  m += 2 - CountFactions();
  // Undead cost 1 once, however many stacks of them there are.
  if (std::any_of(types.begin(), types.end(), [](int t) { return IsUndeadCreature(t); })) m -= 1;
  if (HasCreatureType(12) || HasCreatureType(13)) m += 1;
  if (enemy && (enemy->HasCreatureType(68) || enemy->HasCreatureType(69))) m -= 1;
  if (town) {
    if (town->TestBuildingBit(5, false)) m += 1;
    if (town->townType == 0 && town->TestBuildingBit(22, true)) m += 2;
  }
  return clamp ? Clamp3(m) : m;
}

// Builds on the unclamped army morale, without any enemy's effect, and adds the rules that depend
// on the creature. `slot` indexes the array directly and must be in range.
int Army::GetStackMorale(int slot, const Hero* hero, const Town* town, bool skip, bool clamp) const {
  if (skip || CreatureHasFlag(types[slot], CREATURE_NOT_ALIVE)) return 0;
  int m = GetMorale(hero, town, nullptr, false, false);
  // The order matters: artifact 84 first cuts positive morale to 0, then types 78 and 79 are
  // raised to at least 1. At +2 with the artifact worn, such a stack ends at 1; the other way
  // round it would end at 0.
  if (HeroWears(hero, 84) && m > 0) m = 0;
  if (types[slot] == 78 || types[slot] == 79) m = std::max(m, 1);
  return clamp ? Clamp3(m) : m;
}

// Follows the steps of GetMorale and GetStackMorale, adding a line for each effect. A change to a
// bonus there needs the same change here, or the lines stop matching the figure.
std::string Army::DescribeMorale(int creatureType, int shown, const Hero* hero, const Town* town, const Army* enemy,
                                 bool skip) const {
  auto text = [](int entry) { return ArrayText(MORALE_TEXTS, entry); };
  if (skip) return Line(text(27));
  if (CreatureHasFlag(creatureType, CREATURE_NOT_ALIVE)) return Line(text(28));
  int m = GetMorale(hero, town, enemy, false, false);
  std::string out = hero ? hero->DescribeMorale() : std::string();
  int factions = CountFactions();
  if (factions > 2) AddLine(out, FormatText(text(29), factions, factions < 5 ? 2 - factions : -3));
  if (factions == 1) AddLine(out, text(30));
  if (std::any_of(types.begin(), types.end(), [](int t) { return IsUndeadCreature(t); })) AddLine(out, text(31));
  if (int c = HeldOf(this, 13, 12); c >= 0) AddLine(out, FormatText(text(32), CreatureName(c, false).c_str()));
  if (int c = HeldOf(enemy, 69, 68); c >= 0) AddLine(out, FormatText(text(33), CreatureName(c, false).c_str()));
  if (town) {
    if (town->TestBuildingBit(5, false)) AddLine(out, FormatString("%s +1", GetBuildingName(town->townType, 5)));
    if (town->townType == 0 && town->TestBuildingBit(22, true))
      AddLine(out, FormatString("%s +2", GetBuildingName(0, 22)));
  }
  if (HeroWears(hero, 84) && m > 0) {
    AddLine(out, FormatText(text(34), ArtifactName(84).c_str()));
    m = 0;
  }
  if ((creatureType == 78 || creatureType == 79) && m <= 0) {
    AddLine(out, FormatText(text(35), CreatureName(creatureType, true).c_str()));
    m = 1;
  }
  // Whatever the lines above do not explain, clamping included, goes into a last line. If the
  // effects add up to 5 and 3 is shown, it reads -2.
  if (shown != m) AddLine(out, FormatText(text(36), shown - m));
  return out;
}

std::string Army::DescribeLuck(int shown, const Hero* hero, const Town* town, const Hero* otherHero, const Army* enemy,
                               bool skip) const {
  if (skip) return Line(ArrayText(LUCK_TEXTS, 22));
  // Artifact 85 on either hero forces luck to 0 in ComputeArmyLuck, so its line replaces all
  // others.
  for (const Hero* wearer : {hero, otherHero})
    if (HeroWears(wearer, 85)) return Line(FormatText(ArrayText(LUCK_TEXTS, 23), ArtifactName(85).c_str()));
  int l = ComputeArmyLuck(hero, town, otherHero, enemy, false, false);
  std::string out = hero ? hero->DescribeLuck() : std::string();
  // The enemy's luck-breakers share the morale section's line for an enemy creature.
  if (int c = HeldOf(enemy, 55, 54); c >= 0)
    AddLine(out, FormatText(ArrayText(MORALE_TEXTS, 33), CreatureName(c, false).c_str()));
  if (town && town->townType == 1 && town->TestBuildingBit(21, true))
    AddLine(out, FormatString("%s +2", GetBuildingName(1, 21)));
  if (shown != l) AddLine(out, FormatText(ArrayText(MORALE_TEXTS, 36), shown - l));
  return out;
}

int ComputeArmyLuck(const Hero* hero, const Town* town, const Hero* otherHero, const Army* enemy, bool skip,
                    bool clamp) {
  if (skip || HeroWears(hero, 85) || HeroWears(otherHero, 85)) return 0;
  int l = hero ? hero->GetLuckBonus(nullptr, false, false) : 0;
  if (enemy && (enemy->HasCreatureType(54) || enemy->HasCreatureType(55))) l -= 1;
  if (town && town->townType == 1 && town->TestBuildingBit(21, true)) l += 2;
  return clamp ? Clamp3(l) : l;
}

// The creature type is ignored. No opposing hero or enemy army is passed on, so only the own
// hero's artifact 85 counts and enemy types 54 and 55 take nothing off.
int ComputeStackLuck(int, const Hero* hero, const Town* town, bool skip, bool clamp) {
  int l = ComputeArmyLuck(hero, town, nullptr, nullptr, skip, false);
  return clamp ? Clamp3(l) : l;
}

// The band is the number of limits reached, 0 to 8: a count of 4 gives 0, 5 gives 1, 49 gives 3
// and 1000 gives 8.
int GetArmySizeBand(int count) {
  static constexpr int LOWER[] = {5, 10, 20, 50, 100, 250, 500, 1000};
  int band = 0;
  for (int limit : LOWER)
    if (count >= limit) ++band;
  return band;
}

const char* GetArmySizeText(int count, int form) {
  const char* const* words = arrayTexts[14];
  if (!words || form < 0 || form > 2) return "";
  // The table holds three forms per band in a row. A count of 60 is band 4, so form 1 is entry 13;
  // the highest entry used is 26. The result points into the table, so the caller must not free
  // it.
  const char* w = words[GetArmySizeBand(count) * 3 + form];
  return w ? w : "";
}

// From 1 up, each half step of the ratio adds a level: 1.0 gives 0, 2.5 gives 3, 6.5 gives 11. The
// first test holds the result at 11, where the formula would give 12 for 7.0. Ratios below 1 give
// -1 to -3, and the limits 0.5 and 0.333 themselves fall to the lower level.
int RatioToThreatLevel(float ratio) {
  if (ratio >= 7.0f) return 11;
  if (ratio >= 1.0f) return static_cast<int>(2.0f * ratio - 2.0f);
  if (ratio > 0.5f) return -1;
  if (ratio > 0.333f) return -2;
  return -3;
}

// Gives 0 when spell `s` cannot affect creature `t`, otherwise a factor reduced by the creature's
// and its hero's resistance. `sideHero` is the hero on the creature's side, whose artifacts
// protect it; both heroes may be null.
float SpellEffectivenessOnCreature(int s, int t, const Hero* caster, const Hero* sideHero) {
  if (s < 0 || s >= NUM_SPELLS || t < 0 || t >= NUM_CREATURES) return 0.0f;
  if (s == 35) return HeroWears(sideHero, 92) ? 0.0f : 1.0f;
  const SpellTraits& spell = spellTraits[s];
  const CreatureTraits& c = creatureTraits[t];
  bool undead = (c.flags & CREATURE_UNDEAD) != 0;
  if ((c.flags & CREATURE_WAR_MACHINE) && (spell.flags & 0x1000)) return 0.0f;
  bool immune = false;
  // These exclusions hold whatever the caster wears; artifact 93 lifts only the ones in the later
  // block.
  switch (s) {
    case 17: case 19: immune = HeroWears(sideHero, 106); break;
    case 24: immune = undead || HeroWears(sideHero, 103); break;
    case 25: immune = !undead || HeroWears(sideHero, 104); break;
    case 38: immune = undead; break;
    case 39: immune = !undead; break;
    case 41: immune = undead || c.damageMax == 0; break;
    case 42: immune = undead || c.damageMax == 0 || HeroWears(sideHero, 102); break;
    case 44: immune = !(c.flags & CREATURE_RANGED); break;
    case 49: case 50: immune = (c.flags & CREATURE_NOT_ALIVE) != 0; break;
    case 51: case 52: case 55: immune = c.damageMax == 0; break;
    case 59: immune = HeroWears(sideHero, 100); break;
    case 60: immune = HeroWears(sideHero, 105); break;
    case 61: immune = HeroWears(sideHero, 107) || !(c.flags & CREATURE_RANGED); break;
    case 62: immune = HeroWears(sideHero, 101) || t == 70 || t == 71 || undead; break;
    case 70: immune = t == 70 || t == 71; break;
    case 71: immune = !(c.flags & CREATURE_SPELL71_TARGET) || t == 30 || t == 31; break;
    default: break;
  }
  if (immune) return 0.0f;
  float x = 1.0f;
  // Artifact 93 on the caster skips this whole block: the flag and school immunities, the level
  // limits, the fixed factors and the hero's resistance.
  if (!HeroWears(caster, 93)) {
    if ((spell.flags & 0x400) && ((c.flags & CREATURE_IMMUNE_0X400) || HeroWears(sideHero, 49))) return 0.0f;
    if ((c.flags & CREATURE_IMMUNE_SCHOOL2) && (spell.schools & 2)) return 0.0f;
    switch (t) {
      case 16: x = 0.8f; break;
      case 17: x = 0.6f; break;
      case 26: case 82: if (spell.level <= 3) return 0.0f; break;
      case 27: if (spell.level <= 4) return 0.0f; break;
      case 83: return 0.0f;
      case 112: if (s == 23 || s == 62) return 0.0f; break;
      case 113: if (s == 17 || s == 19 || s == 26) return 0.0f; break;
      case 115: if (s == 16 || s == 20) return 0.0f; break;
      default: break;
    }
    // Resistance is subtracted, not multiplied: type 16 at 0.8 with a hero's 0.3 leaves 0.5. A
    // result below 0 is raised to 0 at the end.
    if (sideHero) x -= sideHero->GetResistanceChance();
  }
  // Spells of kind 1 ignore the reductions in x, but not the immunities, which have already
  // returned 0 above.
  if (spell.kind == 1) return 1.0f;
  return x < 0.0f ? 0.0f : x;
}

// Changes only the damage; full immunities are left to SpellEffectivenessOnCreature. Type 113, for
// instance, takes double from spell 23 here and gets factor 0 for spells 17, 19 and 26 there.
// Divisions drop the fraction, so 50 against type 32 becomes 12.
int AdjustSpellDamageForCreature(int damage, int spell, int type) {
  switch (type) {
    case 32: return damage / 4;
    case 33: return damage / 2;
    case 112: return (spell == 17 || spell == 19 || spell == 26) ? damage * 2 : damage;
    case 113: return spell == 23 ? damage * 2 : damage;
    case 114: return (spell == 16 || spell == 20) ? damage * 2 : damage;
    case 115: return (spell == 21 || spell == 22 || spell == 26) ? damage * 2 : damage;
    // Multiplying before dividing keeps small damage from vanishing: 50 gives 750 / 100 = 7, where
    // dividing first would give 0.
    case 116: return damage * 15 / 100;
    case 117: return damage / 20;
    default: return damage;
  }
}
