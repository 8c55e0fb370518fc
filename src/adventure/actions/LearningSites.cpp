/*
 * Applies the bonuses a hero gains at learning and refreshing sites: primary skills, luck, morale,
 * movement, spell points, experience, spells and secondary skills. VisitLearningSiteObject looks
 * the cell's class up in a table of uniform sites handled by VisitFixedSite, then falls back to a
 * switch of special handlers. Repeat visits are mostly refused through a bit in heroFlags or the
 * hero's used-object mask, and a refused or cancelled offer returns before that mark is set. With
 * withMessages false no dialogs appear, and where a choice is needed a computed answer replaces
 * the player's.
 */
#include "adventure/actions/LearningSites.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/Visits.h"
#include "engine/core/FormatString.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

using Components = std::vector<std::pair<int, int>>;

// The values index hero.primary and are also added to COMPONENT_PRIMARY_SKILL for the picture, and
// the sage hall loops from the first to the last, so they must stay consecutive.
constexpr int ATTACK = 0, DEFENSE = 1, POWER = 2, KNOWLEDGE = 3;
constexpr int RESOURCE_GEMS = 5;
constexpr int TUTOR_PRICE = 1000;
constexpr int HOLY_DAY = 7;
constexpr int STABLE_CREATURE = 10, STABLE_UPGRADE = 11;
// Testing this combined mask finds a hero who carries the mark of any of the four outcomes.
constexpr uint32_t CHANCE_WELL_FLAGS = SITE_CHANCE_WELL_BAD | SITE_CHANCE_WELL_1 | SITE_CHANCE_WELL_2 | SITE_CHANCE_WELL_3;
// The bit of the cell's data that says the spring still has something to give; a visit that
// refills the hero clears it.
constexpr uint32_t MANA_SPRING_FULL = 0x40;

// The values are compared with cell.objectClass, so they must match the map's class numbers. The
// middle spell shrine has no name of its own and is reached as SPELL_SHRINE_1 + 1, which is 89.
enum Class : int {
  TRAINING_GROUND = 4, MORALE_BEACON = 11, LUCK_POOL = 14, DEFENSE_SHRINE = 23, LUCK_GLADE = 28, CHANCE_WELL = 30,
  VIGOUR_SPRING = 31, KNOWLEDGE_SHRINE = 32, WEEKDAY_SHRINE = 38, SAGE_HALL = 41, MAGIC_TUTOR = 47,
  MANA_SPRING = 48, MANA_WELL = 49, ATTACK_SHRINE = 51, LUCK_ROCK = 52, REST_SPRING = 56, POWER_SHRINE = 61,
  WAR_BANNER = 64, SPELL_SHRINE_1 = 88, SPELL_SHRINE_3 = 90, BLOOD_ROCK = 92, STABLE = 94, TEMPLE = 96,
  EXPERIENCE_STONE = 100, LEVEL_SHRINE = 102, WAR_TUTOR = 107, DRINKING_POOL = 110, SKILL_HUT = 113,
};

// The members that give a fixed bonus once: per hero for good (a primary skill, the hero's
// mask) or until the next battle (a flag).
struct FixedSite {
  int objectClass;
  uint32_t flag;    // 0: the hero's object mask
  int primary;      // -1 none
  // Zero leaves the value alone; a nonzero morale or luck also adds its picture to the message.
  int morale, luck, movement;
  bool endsMovement;
  // The first two are text lines for a successful and a repeated visit; kind is the index passed
  // to MarkKindVisitedByTeam.
  int firstText, againText, kind;
};
// Each row has either a primary skill and flag 0, or a flag and primary -1. VisitFixedSite tests
// use by the flag but records it by the primary skill, so a row with neither could be used without
// end and one with both would not set its flag.
constexpr FixedSite kFixedSites[] = {
    {DEFENSE_SHRINE, 0, DEFENSE, 0, 0, 0, false, 39, 40, 7},
    {KNOWLEDGE_SHRINE, 0, KNOWLEDGE, 0, 0, 0, false, 59, 60, 4},
    {ATTACK_SHRINE, 0, ATTACK, 0, 0, 0, false, 80, 81, 8},
    {POWER_SHRINE, 0, POWER, 0, 0, 0, false, 100, 101, 11},
    {MORALE_BEACON, SITE_MORALE_BEACON, -1, 1, 0, 0, false, 21, 22, 0},
    {LUCK_POOL, SITE_LUCK_POOL, -1, 0, 2, 0, true, 29, 30, 1},
    {LUCK_GLADE, SITE_LUCK_GLADE, -1, 0, 1, 0, false, 49, 50, 2},
    {LUCK_ROCK, SITE_LUCK_ROCK, -1, 0, 1, 0, false, 83, 82, 16},
    {VIGOUR_SPRING, SITE_VIGOUR_SPRING, -1, 1, 0, 400, false, 57, 58, 13},
    {REST_SPRING, SITE_REST_SPRING, -1, 1, 0, 800, false, 95, 94, 26},
    {DRINKING_POOL, SITE_DRINKING_POOL, -1, 1, 0, 400, false, 166, 167, 27},
    {WAR_BANNER, SITE_WAR_BANNER, -1, 1, 1, 400, false, 111, 110, 17},
};

int SignedBits(int32_t data, int first, int count) { return SignedObjectDataBits(data, first, count); }

// The sum is made as an int and then limited, so repeated bonuses stop at the end of the range
// instead of wrapping: 126 + 2 gives 127, not -128.
int8_t AddToByte(int8_t value, int change) { return static_cast<int8_t>(std::clamp(value + change, -128, 127)); }
void RaisePrimary(Hero& hero, int which, int amount) {
  hero.primary[static_cast<size_t>(which)] = AddToByte(hero.primary[static_cast<size_t>(which)], amount);
}
// Raising both makes the bonus usable at once: a hero with 300 of 1500 left who gains 400 has 700
// of 1900.
void AddMovement(Hero& hero, int amount) {
  hero.maxMovement += amount;
  hero.movementLeft += amount;
}

void Tell(int line, bool withMessages) {
  if (withMessages) Dialogs().Tell(AdventureEventText(line));
}
void TellWith(const std::string& text, const Components& components, bool withMessages) {
  if (withMessages) Dialogs().TellWithComponents(text, components);
}
void TellLineWith(int line, const Components& components, bool withMessages) {
  TellWith(AdventureEventText(line), components, withMessages);
}

void MarkKind(const Hero& hero, int kind) { MarkKindVisitedByTeam(*game, kind, hero.owner); }

// The lower of attack and defense (clamped to 0-99), attack when they are equal.
int LowerOfAttackAndDefense(const Hero& hero) { return hero.GetPrimary(DEFENSE) < hero.GetPrimary(ATTACK) ? DEFENSE : ATTACK; }

// The fraction is cut off: knowledge 5 with a factor of 1.25 gives 62.5, so 62 points.
int MaximumSpellPoints(const Hero& hero) {
  return static_cast<int>(static_cast<float>(hero.GetPrimary(KNOWLEDGE)) * 10.0f * hero.GetIntelligenceFactor());
}

void VisitFixedSite(Hero& hero, MapCell& cell, const FixedSite& site, bool withMessages) {
  // Sites with a flag are spent as a group, so a second site of the same class is refused while
  // the flag stands. The others are looked up by class and the cell's data.
  const bool used = site.flag ? (hero.heroFlags & site.flag) != 0 : hero.HasUsedObject(site.objectClass, cell.data);
  if (used) {
    Tell(site.againText, withMessages);
    return;
  }
  Components components;
  if (site.primary >= 0) {
    RaisePrimary(hero, site.primary, 1);
    components.push_back({COMPONENT_PRIMARY_SKILL + site.primary, 1});
    hero.MarkObjectUsed(site.objectClass, cell.data);
  } else {
    hero.heroFlags |= site.flag;
  }
  if (site.morale) {
    hero.tempMorale = AddToByte(hero.tempMorale, site.morale);
    components.push_back({COMPONENT_MORALE, 0});
  }
  if (site.luck) {
    hero.tempLuck = AddToByte(hero.tempLuck, site.luck);
    components.push_back({COMPONENT_LUCK, 0});
  }
  if (site.movement) AddMovement(hero, site.movement);
  // This comes after the movement bonus so that nothing is left to walk with; maxMovement is not
  // touched.
  if (site.endsMovement) hero.movementLeft = 0;
  // A repeated visit returned above, so the kind is marked at a successful visit.
  MarkKind(hero, site.kind);
  TellLineWith(site.firstText, components, withMessages);
  RedrawAfterVisitChange(withMessages);
}

}  // namespace

void VisitTrainingGround(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.HasUsedObject(TRAINING_GROUND, cell.data)) {
    Tell(1, withMessages);
    return;
  }
  // The skill is settled before anything changes, so that cancelling can simply return.
  int skill;
  if (withMessages) {
    ShowDefaultStatusPanel(withMessages);
    const int answer = Dialogs().Choose(AdventureEventText(0), MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL,
                                        COMPONENT_PRIMARY_SKILL + ATTACK, 2, COMPONENT_PRIMARY_SKILL + DEFENSE, 2, false);
    // Cancel or a box closed from outside leaves the ground unused.
    if (answer == MESSAGE_BOX_CHOICE)
      skill = ATTACK;
    else if (answer == MESSAGE_BOX_CHOICE + 1)
      skill = DEFENSE;
    else
      return;
  } else {
    // A silent visit strengthens the weaker side: attack 5 and defense 3 become 5 and 5, while
    // equal values raise attack.
    skill = LowerOfAttackAndDefense(hero);
  }
  RaisePrimary(hero, skill, 2);
  hero.MarkObjectUsed(TRAINING_GROUND, cell.data);
  RedrawAfterVisitChange(withMessages);
}

void VisitTutor(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const bool magic = cell.objectClass == MAGIC_TUTOR;
  if (hero.HasUsedObject(cell.objectClass, cell.data)) {
    Tell(magic ? 72 : 159, withMessages);
    return;
  }
  // This stands before the gold check, so a hero who cannot pay still marks the kind for the team.
  MarkKind(hero, magic ? 9 : 10);
  Player* owner = hero.GetOwner();
  // A hero without an owner has no gold to draw on and gets the same refusal as a poor one.
  // Checking here means the price can be taken later without going below zero.
  if (!owner || owner->resources[RESOURCE_GOLD] < TUTOR_PRICE) {
    Tell(magic ? 73 : 160, withMessages);
    return;
  }
  // One body serves both tutors; the pair of skills on offer is the difference, along with the
  // text lines and the kind.
  const int first = magic ? POWER : ATTACK, second = magic ? KNOWLEDGE : DEFENSE;
  int skill;
  if (withMessages) {
    const int answer = Dialogs().Choose(AdventureEventText(magic ? 71 : 158), MESSAGE_BOX_STYLE_CHOOSE_OR_CANCEL,
                                        COMPONENT_PRIMARY_SKILL + first, 1, COMPONENT_PRIMARY_SKILL + second, 1, false);
    if (answer == MESSAGE_BOX_CHOICE)
      skill = first;
    else if (answer == MESSAGE_BOX_CHOICE + 1)
      skill = second;
    else
      return;
  } else if (magic) {
    // A silent visitor pays just when the computer player sees positive value in the object. Its
    // choice is narrowed to the two skills sold here: an answer other than knowledge becomes
    // power.
    if (Computer().ValueOfObjectAt(hero, point) <= 0) return;
    skill = Computer().ChooseBetweenTwo(hero) == KNOWLEDGE ? KNOWLEDGE : POWER;
  } else {
    // The war tutor's worth is measured by the experience still needed for the next level, limited
    // because the comparison takes an int.
    const int64_t gain = std::min<int64_t>(ExperienceToNextLevel(hero.heroLevel), INT32_MAX);
    if (Computer().CostExceedsGain(hero, RESOURCE_GOLD, TUTOR_PRICE, static_cast<int>(gain))) return;
    skill = LowerOfAttackAndDefense(hero);
  }
  // Payment, skill and mark come after the last possible refusal, so a hero never pays without
  // gaining the point.
  owner->resources[RESOURCE_GOLD] -= TUTOR_PRICE;
  RaisePrimary(hero, skill, 1);
  hero.MarkObjectUsed(cell.objectClass, cell.data);
  RedrawAfterVisitChange(withMessages);
}

void VisitSageHall(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.HasUsedObject(SAGE_HALL, cell.data)) {
    Tell(67, withMessages);
    return;
  }
  // Each level of diplomacy stands in for two hero levels: level 4 with diplomacy 3 gives 4 + 6 =
  // 10 and is admitted, level 9 without it is not. A refused hero is not marked and may return
  // later.
  if (hero.heroLevel + 2 * hero.GetSkillLevel(SKILL_DIPLOMACY) < 10) {
    Tell(68, withMessages);
    return;
  }
  Components components;
  for (int k = ATTACK; k <= KNOWLEDGE; ++k) {
    RaisePrimary(hero, k, 2);
    components.push_back({COMPONENT_PRIMARY_SKILL + k, 2});
  }
  hero.MarkObjectUsed(SAGE_HALL, cell.data);
  MarkKind(hero, 6);
  TellLineWith(66, components, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitChanceWell(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.heroFlags & CHANCE_WELL_FLAGS) {
    Tell(56, withMessages);
    return;
  }
  // The outcome is stored in the cell's data, starting at bit 13, so it belongs to the well and is
  // not rolled at the visit.
  const int change = SignedBits(cell.data, 13, 4);
  hero.tempLuck = AddToByte(hero.tempLuck, change);
  switch (change) {
    case -1: hero.heroFlags |= SITE_CHANCE_WELL_BAD; break;
    case 1: hero.heroFlags |= SITE_CHANCE_WELL_1; break;
    case 2: hero.heroFlags |= SITE_CHANCE_WELL_2; break;
    case 3: hero.heroFlags |= SITE_CHANCE_WELL_3; break;
    default: break;  // a well of no change can be used again at once
  }
  MarkVisitedByTeam(*game, cell, hero.owner);
  MarkKind(hero, 3);
  // An outcome of zero or less shows the third picture of the luck group, a positive one the
  // first.
  TellLineWith(55, {{change <= 0 ? COMPONENT_LUCK + 2 : COMPONENT_LUCK, 0}}, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitTemple(Hero& hero, bool withMessages) {
  // Either flag blocks a further visit, so a blessing of 1 cannot be topped up on the seventh day.
  if (hero.heroFlags & (SITE_TEMPLE | SITE_TEMPLE_HOLY_DAY)) {
    Tell(141, withMessages);
    return;
  }
  Components components{{COMPONENT_MORALE, 0}};
  // Day 7 gives 2 morale and shows the picture twice; other days give 1 and show it once. The
  // separate flags keep the two amounts apart.
  if (game->day == HOLY_DAY) {
    hero.tempMorale = AddToByte(hero.tempMorale, 2);
    hero.heroFlags |= SITE_TEMPLE_HOLY_DAY;
    components.push_back({COMPONENT_MORALE, 0});
  } else {
    hero.tempMorale = AddToByte(hero.tempMorale, 1);
    hero.heroFlags |= SITE_TEMPLE;
  }
  MarkKind(hero, 23);
  TellLineWith(140, components, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitWeekdayShrine(Hero& hero, bool withMessages) {
  if (hero.heroFlags & (SITE_WEEKDAY_LUCK | SITE_WEEKDAY_MORALE)) {
    Tell(63, withMessages);
    return;
  }
  // Odd days give luck and even days morale, while day 7 gives both: day 3 is luck alone, day 4
  // morale alone. The day 7 test changes the result for morale, as 7 is already odd.
  const bool luck = game->day == HOLY_DAY || game->day % 2 == 1;
  const bool morale = game->day == HOLY_DAY || game->day % 2 == 0;
  Components components;
  if (luck) {
    hero.tempLuck = AddToByte(hero.tempLuck, 1);
    hero.heroFlags |= SITE_WEEKDAY_LUCK;
    components.push_back({COMPONENT_LUCK, 0});
  }
  if (morale) {
    hero.tempMorale = AddToByte(hero.tempMorale, 1);
    hero.heroFlags |= SITE_WEEKDAY_MORALE;
    components.push_back({COMPONENT_MORALE, 0});
  }
  MarkKind(hero, 22);
  TellLineWith(62, components, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitManaSpring(Hero& hero, MapCell& cell, bool withMessages) {
  // The kind and the owner's record are updated before the checks, so visiting an empty spring or
  // arriving with full points also counts.
  MarkKind(hero, 15);
  if (Player* owner = hero.GetOwner()) owner->MarkTakenFrom(MANA_SPRING, cell.data);
  if (!(static_cast<uint32_t>(cell.data) & MANA_SPRING_FULL)) {
    Tell(75, withMessages);
    return;
  }
  // The spring fills to twice the normal maximum: a hero whose maximum is 60 leaves with 120. One
  // who already has that much returns below without emptying it.
  const int most = 2 * MaximumSpellPoints(hero);
  if (hero.spellPoints >= most) {
    Tell(76, withMessages);
    return;
  }
  // Spell points are 16 bits wide, so the value is limited before the cast.
  hero.spellPoints = static_cast<int16_t>(std::min(most, 32767));
  // Just the one bit is cleared; the rest of the cell's data keeps its meaning.
  cell.data = static_cast<int32_t>(static_cast<uint32_t>(cell.data) & ~MANA_SPRING_FULL);
  Tell(74, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitManaWell(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.heroFlags & SITE_MANA_WELL) {
    Tell(78, withMessages);
    return;
  }
  // Unlike the spring, the well fills to the normal maximum, and a hero who is above it is never
  // lowered, because he is turned away here.
  const int most = MaximumSpellPoints(hero);
  cell.data = 0;
  if (hero.spellPoints >= most) {
    Tell(79, withMessages);  // already full: the hero may come back once he has spent some
    return;
  }
  hero.spellPoints = static_cast<int16_t>(std::min(most, 32767));
  hero.heroFlags |= SITE_MANA_WELL;
  MarkKind(hero, 25);
  Tell(77, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitExperienceStone(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.HasUsedObject(EXPERIENCE_STONE, cell.data)) {
    Tell(144, withMessages);
    return;
  }
  // The hero's learning bonus is included here, so the message shows the amount handed to
  // GainExperience: a factor of 1.5 gives 1500.
  const int amount = static_cast<int>(1000.0f * hero.GetLearningFactor());
  // The stone is marked used before the experience is granted, and the text is shown before the
  // gain takes effect.
  hero.MarkObjectUsed(EXPERIENCE_STONE, cell.data);
  MarkKind(hero, 5);
  TellLineWith(143, {{COMPONENT_EXPERIENCE, amount}}, withMessages);
  hero.GainExperience(amount, true, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitLevelShrine(Hero& hero, MapCell& cell, bool withMessages) {
  if (hero.HasUsedObject(LEVEL_SHRINE, cell.data)) {
    Tell(147, withMessages);
    return;
  }
  MarkVisitedByTeam(*game, cell, hero.owner);
  const int price = SignedBits(cell.data, 13, 3);
  // Exactly enough for the next level, worked out from the level before the visit and limited to
  // what GainExperience can take as an int.
  const int64_t experience = std::min<int64_t>(ExperienceToNextLevel(hero.heroLevel), INT32_MAX);
  if (price == 0) {
    TellLineWith(148, {{COMPONENT_EXPERIENCE, -1}}, withMessages);
  } else if (price == 1 || price == 2) {
    // Price 1 means 2000 gold and price 2 means 10 gems; price 0 is free and asks nothing.
    const int resource = price == 1 ? RESOURCE_GOLD : RESOURCE_GEMS;
    const int cost = price == 1 ? 2000 : 10;
    if (withMessages) {
      // A human is asked before the purse is checked, so accepting without enough ends in the
      // refusal text. Both ways out leave the shrine unused for this hero.
      if (!Dialogs().AskWithComponent(AdventureEventText(price == 1 ? 149 : 151), COMPONENT_EXPERIENCE, -1)) return;
    } else if (Computer().CostExceedsGain(hero, resource, cost, static_cast<int>(experience))) {
      return;
    }
    Player* owner = hero.GetOwner();
    if (!owner || owner->resources[resource] < cost) {
      Tell(price == 1 ? 150 : 152, withMessages);
      return;
    }
    owner->resources[resource] -= cost;
  }
  hero.MarkObjectUsed(LEVEL_SHRINE, cell.data);
  MarkKind(hero, 18);
  hero.GainExperience(static_cast<int>(experience), true, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitBloodRock(Hero& hero, bool withMessages) {
  if (hero.heroFlags & SITE_BLOOD_ROCK) {
    Tell(133, withMessages);
    return;
  }
  int64_t hitPoints = 0;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = hero.army.types[s], count = hero.army.counts[s];
    // A stack of one is passed over, because keeping seven tenths of it would round to none and
    // wipe it out.
    if (type < 0 || type >= NUM_CREATURES || count <= 1) continue;
    // Three tenths are given up, rounded in the rock's favour: 10 keeps 7, 3 keeps 2, 2 keeps 1.
    // The product is made in 64 bits so that a large count cannot overflow.
    const int kept = static_cast<int>(int64_t{count} * 7 / 10);
    // Losses are valued by hit points: 3 creatures of 10 hit points add 30, before the learning
    // factor is applied.
    hitPoints += int64_t{count - kept} * creatureTraits[static_cast<size_t>(type)].hitPoints;
    hero.army.counts[s] = kept;
  }
  // The flag is set even when no stack was large enough to give anything, so that visit is spent
  // as well.
  hero.heroFlags |= SITE_BLOOD_ROCK;
  // The result is limited as a double before the cast, since converting a value too large for an
  // int would be undefined.
  const int experience =
      static_cast<int>(std::min<double>(static_cast<double>(hitPoints) * hero.GetLearningFactor(), INT32_MAX));
  if (experience <= 0) {
    Tell(134, withMessages);
    return;
  }
  TellLineWith(132, {{COMPONENT_EXPERIENCE, experience}}, withMessages);
  hero.GainExperience(experience, true, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitStable(Hero& hero, bool withMessages) {
  bool movement = false, upgrade = false;
  // The movement bonus is guarded by the flag, but the upgrade below is not: a hero who returns
  // with new creatures of that type still has them upgraded.
  if (!(hero.heroFlags & SITE_STABLE)) {
    AddMovement(hero, movementTable.stablesBonus);
    hero.heroFlags |= SITE_STABLE;
    movement = true;
  }
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (hero.army.types[s] == STABLE_CREATURE && hero.army.counts[s] > 0) {
      // The type changes in place and the count stays, so the stack keeps its slot and is not
      // joined with an upgraded stack elsewhere in the army.
      hero.army.types[s] = STABLE_UPGRADE;
      upgrade = true;
    }
  // The four results have their own lines: 139 for both gains, 137 for movement alone, 138 for the
  // upgrade alone, 136 for neither.
  const int line = movement ? (upgrade ? 139 : 137) : (upgrade ? 138 : 136);
  if (upgrade)
    TellLineWith(line, {{COMPONENT_CREATURE, STABLE_UPGRADE}}, withMessages);
  else
    Tell(line, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitSpellShrine(Hero& hero, MapCell& cell, bool withMessages) {
  const int spell = SignedBits(cell.data, 13, 10);
  // A shrine whose stored spell is outside the table does nothing and is not marked as visited.
  if (spell < 0 || spell >= NUM_CASTABLE_SPELLS) return;
  // Classes 88, 89 and 90 become 0, 1 and 2, which select texts 127 to 129 and kinds 19 to 21.
  const int level = cell.objectClass - SPELL_SHRINE_1;
  MarkVisitedByTeam(*game, cell, hero.owner);
  MarkKind(hero, 19 + level);
  std::string text = FormatString("%s'%s'.", AdventureEventText(127 + level).c_str(),
                                  spellTraits[static_cast<size_t>(spell)].name.c_str());
  // The first obstacle found is the one told: spell already known, artifact 0 missing, then too
  // little wisdom. Wisdom 0 allows spells up to level 2, wisdom 1 up to level 3. No use is
  // recorded on the hero, so he can come back once the obstacle is gone.
  if (hero.learned[static_cast<size_t>(spell)]) {
    text += AdventureEventText(174);
  } else if (!hero.HasArtifact(0)) {
    text += AdventureEventText(131);
  } else if (spellTraits[static_cast<size_t>(spell)].level > hero.GetSkillLevel(SKILL_WISDOM) + 2) {
    text += AdventureEventText(130);
  } else {
    hero.LearnSpell(spell);
    TellWith(text, {{COMPONENT_SPELL, spell}}, withMessages);
    return;
  }
  TellWith(text, {}, withMessages);
}

void VisitSkillHut(Hero& hero, MapCell& cell, bool withMessages) {
  const int skill = SignedBits(cell.data, 13, 7);
  if (skill < 0 || skill >= NUM_SECONDARY_SKILLS) return;
  MarkVisitedByTeam(*game, cell, hero.owner);
  MarkKind(hero, 12);
  const std::string& name = secondarySkillTraits[static_cast<size_t>(skill)].name;
  if (hero.GetSkillLevel(skill) > 0) {
    if (withMessages) Dialogs().Tell(FormatText(AdventureEventText(172).c_str(), name));
  } else if (hero.skillCount >= MAX_HERO_SKILLS || hero.AddSecondarySkill(skill, 1) <= 0) {
    if (withMessages) Dialogs().Tell(FormatText(AdventureEventText(173).c_str(), name));
  } else {
    // The pictures are numbered three to a skill, starting at 3, so skill 5 learned at the first
    // level uses 18.
    TellWith(FormatText(AdventureEventText(171).c_str(), name), {{COMPONENT_SECONDARY_SKILL, 3 * skill + 3}},
             withMessages);
    RedrawAfterVisitChange(withMessages);
  }
}

void VisitLearningSiteObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  if (!game) return;
  // The table is searched first, so a class listed there never reaches the switch; a site added to
  // both would have its switch handler ignored.
  for (const FixedSite& site : kFixedSites)
    if (site.objectClass == cell.objectClass) {
      VisitFixedSite(hero, cell, site, withMessages);
      return;
    }
  switch (cell.objectClass) {
    case TRAINING_GROUND: VisitTrainingGround(hero, cell, withMessages); break;
    case MAGIC_TUTOR: case WAR_TUTOR: VisitTutor(hero, cell, point, withMessages); break;
    case SAGE_HALL: VisitSageHall(hero, cell, withMessages); break;
    case CHANCE_WELL: VisitChanceWell(hero, cell, withMessages); break;
    case TEMPLE: VisitTemple(hero, withMessages); break;
    case WEEKDAY_SHRINE: VisitWeekdayShrine(hero, withMessages); break;
    case MANA_SPRING: VisitManaSpring(hero, cell, withMessages); break;
    case MANA_WELL: VisitManaWell(hero, cell, withMessages); break;
    case EXPERIENCE_STONE: VisitExperienceStone(hero, cell, withMessages); break;
    case LEVEL_SHRINE: VisitLevelShrine(hero, cell, withMessages); break;
    case BLOOD_ROCK: VisitBloodRock(hero, withMessages); break;
    case STABLE: VisitStable(hero, withMessages); break;
    case SPELL_SHRINE_1: case SPELL_SHRINE_1 + 1: case SPELL_SHRINE_3: VisitSpellShrine(hero, cell, withMessages); break;
    case SKILL_HUT: VisitSkillHut(hero, cell, withMessages); break;
    default: break;
  }
}
