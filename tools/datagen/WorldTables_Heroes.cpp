// The hero tables of the world: heroes and their starting armies, specialties, classes,
// secondary skills, and the movement table a hero's army travels by.
#include "WorldTablesKit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace datagen::worldtables {

namespace {

// Writes five tables, for heroes, their specialties, classes, secondary skills and movement. Each
// maker fills a TextTableBuilder with a title row and a heading row, then its data rows from row 2
// on. Hero armies and specialties come from heroTraits and heroSpecialties, with creature and
// spell names fetched through CreaturePlural and SpellName; the other values stand in arrays here.
// Those arrays are indexed by shared class, skill and resource numbers, so reordering one breaks
// its match with the rest.
const char* const NAME_STARTS[16] = {"Al", "Bran", "Cor", "Dar", "El", "Fen", "Gar", "Hal",
                                     "Is", "Jor", "Kel", "Lor", "Mar", "Nor", "Or", "Per"};
const char* const NAME_ENDS[8] = {"a", "en", "ric", "wyn", "dor", "iel", "mund", "ara"};

// Sixteen beginnings times eight endings give 128 different names, and an id of 128 or more would
// read past NAME_ENDS. Id 17 takes index 1 of both lists: Branen.
std::string HeroName(int id) { return std::string(NAME_STARTS[id % 16]) + NAME_ENDS[id / 16]; }

// Two classes per town in town order, a might class at the even index and a magic class at the odd
// one. MakeHeroClassTraits relies on this for c % 2 and c / 2.
const char* const CLASS_NAMES[NUM_HERO_CLASSES] = {
    "Warden", "Chaplain", "Strider", "Druid", "Artificer", "Magus", "Reaver", "Hexer",
    "Grave Knight", "Bonecaller", "Overseer", "Shadowcaster", "Warlord", "Shaman", "Beastkeeper", "Fen Witch"};

const char* const SKILL_NAMES[NUM_SECONDARY_SKILLS] = {
    "Pathfinding", "Archery", "Logistics", "Scouting", "Diplomacy", "Navigation", "Leadership", "Wisdom",
    "Mysticism", "Luck", "Ballistics", "Eagle Eye", "Necromancy", "Estates", "Fire Magic", "Air Magic",
    "Water Magic", "Earth Magic", "Scholar", "Tactics", "Artillery", "Learning", "Offense", "Armorer",
    "Intelligence", "Sorcery", "Resistance", "First Aid"};

// Parallel to SKILL_NAMES; each entry is a clause without capital or full stop, as
// MakeSecondarySkills puts it in mid-sentence.
const char* const SKILL_EFFECTS[NUM_SECONDARY_SKILLS] = {
    "rough ground slows the hero less", "archers deal more damage", "the hero travels further over land",
    "the hero sees further", "some monsters join the hero, and surrender costs less",
    "the hero sails further", "the army's morale rises", "the hero can learn spells of higher circles",
    "more spell points return each day", "the army's luck rises", "the siege engine aims better",
    "the hero may learn spells seen in battle", "fallen foes rise as skeletons",
    "the hero brings gold each day", "fire spells grow stronger", "air spells grow stronger",
    "water spells grow stronger", "earth spells grow stronger", "heroes teach each other spells",
    "the army may be placed before battle", "the bolt thrower strikes harder", "the hero gains more experience",
    "melee attacks strike harder", "the army takes less damage", "the hero holds more spell points",
    "the hero's spells deal more damage", "enemy spells may fail against the army",
    "the healer's tent heals more"};

const char* const RESOURCE_NAMES[7] = {"Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold"};

// Starting stack size range by the creature's level.
std::pair<int, int> StackRange(int creature) {
  // Handled before creatureTraits is read, because a negative id would index before the start of
  // the array.
  if (creature < 0 || IsWarMachine(creature)) return {1, 1};
  static constexpr int RANGES[7][2] = {{10, 20}, {4, 7}, {2, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 1}};
  int l = std::clamp(creatureTraits[creature].level, 0, 6);
  return {RANGES[l][0], RANGES[l][1]};
}

}  // namespace

std::string MakeHeroTraits() {
  TextTableBuilder t(HERO_TABLE_MIN_ROWS);
  t.Set(0, {"Heroes"});
  t.Set(1, {"Name", "First fewest", "First most", "First creature", "Second fewest", "Second most", "Second creature",
           "Third fewest", "Third most"});
  for (int id = 0; id < NUM_HEROES; ++id) {
    std::vector<std::string> row = {HeroName(id)};
    for (int s = 0; s < 3; ++s) {
      int c = heroTraits[id].armyTypes[s];
      auto [lo, hi] = StackRange(c);
      row.push_back(Num(lo));
      row.push_back(Num(hi));
      // The third stack gets no creature name, which keeps the row to the nine fields of the
      // heading. A negative creature leaves the name empty.
      if (s < 2) row.push_back(c >= 0 && c < NUM_CREATURES ? CreaturePlural(c) : "");
    }
    t.Set(id + 2, row);
  }
  return t.Text();
}

std::string MakeHeroSpecialties() {
  TextTableBuilder t(HERO_TABLE_MIN_ROWS);
  t.Set(0, {"Hero specialties"});
  t.Set(1, {"Short", "Long", "Detail"});
  for (int id = 0; id < NUM_HEROES; ++id) {
    const HeroSpecialty& s = heroSpecialties[id];
    std::string shortText, longText;
    switch (s.kind) {
      case SPECIALTY_SKILL:
        // Clamping keeps a subject outside the list from reading past it; such a subject shows the
        // first or last skill.
        shortText = SKILL_NAMES[std::clamp(s.subject, 0, NUM_SECONDARY_SKILLS - 1)];
        longText = "Raises the effect of " + shortText + " by 5% per level.";
        break;
      case SPECIALTY_CREATURE:
        shortText = CreaturePlural(std::clamp(s.subject, 0, NUM_CREATURES - 1));
        longText = "Leads " + shortText + " with extra attack and defense.";
        break;
      case SPECIALTY_RESOURCE:
        shortText = RESOURCE_NAMES[std::clamp(s.subject, 0, 6)];
        // Resource 6, gold, has its own sentence, with an amount of 350 instead of one.
        longText = s.subject == 6 ? "Brings 350 gold each day." : "Brings one " + shortText + " each day.";
        break;
      // For any kind other than the three above, the subject is read as a spell id.
      default:
        shortText = SpellName(std::clamp(s.subject, 0, NUM_SPELLS - 1));
        longText = "Casts " + shortText + " with greater effect.";
        break;
    }
    t.Set(id + 2, {shortText, longText, HeroName(id) + ": " + longText});
  }
  return t.Text();
}

std::string MakeHeroClassTraits() {
  TextTableBuilder t(CLASS_TABLE_MIN_ROWS);
  t.Set(0, {"Hero classes"});
  t.Set(1, {"Name", "Aggression", "Attack", "Defense", "Power", "Knowledge"});
  // Favoured skills of each class (three each).
  static constexpr int FAVOURED[NUM_HERO_CLASSES][3] = {
      {6, 22, 23}, {7, 24, 27}, {0, 1, 3}, {7, 16, 8}, {20, 10, 13}, {7, 15, 25}, {22, 19, 23}, {14, 25, 7},
      {12, 22, 23}, {12, 7, 17}, {3, 0, 23}, {7, 14, 24}, {22, 19, 6}, {17, 7, 8}, {23, 0, 22}, {16, 7, 26}};
  for (int c = 0; c < NUM_HERO_CLASSES; ++c) {
    bool magic = c % 2 == 1;
    std::vector<std::string> row = {CLASS_NAMES[c], Flt(magic ? 0.9 : 1.2)};
    static constexpr int START_MIGHT[4] = {2, 2, 1, 1}, START_MAGIC[4] = {1, 0, 2, 2};
    static constexpr int LOW_MIGHT[4] = {35, 35, 15, 15}, LOW_MAGIC[4] = {10, 10, 40, 40};
    static constexpr int HIGH_MIGHT[4] = {30, 30, 20, 20}, HIGH_MAGIC[4] = {20, 20, 30, 30};
    // Twelve numbers follow: starting skills, then two sets of weights, in the order attack,
    // defense, power, knowledge. The LOW and HIGH sets each add up to 100 for either kind of
    // class.
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? START_MAGIC[i] : START_MIGHT[i]));
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? LOW_MAGIC[i] : LOW_MIGHT[i]));
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? HIGH_MAGIC[i] : HIGH_MIGHT[i]));
    for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s) {
      int chance = 4;
      for (int f : FAVOURED[c])
        if (f == s) chance = 9;
      // Comes after the favoured skills so that zero wins. Classes 8 and 9, where c / 2 is 4, keep
      // their favoured chance of 9; for the others it is 0.
      if (s == SKILL_NECROMANCY && c / 2 != 4) chance = 0;
      row.push_back(Num(chance));
    }
    // A class weighs 8 in its own town and 3 in the other seven.
    for (int town = 0; town < 8; ++town) row.push_back(Num(town == c / 2 ? 8 : 3));
    t.Set(c + 2, row);
  }
  return t.Text();
}

std::string MakeSecondarySkills() {
  TextTableBuilder t(SKILL_TABLE_MIN_ROWS);
  t.Set(0, {"Secondary skills"});
  t.Set(1, {"Name", "Basic", "Advanced", "Expert"});
  for (int k = 0; k < NUM_SECONDARY_SKILLS; ++k) {
    std::string effect = SKILL_EFFECTS[k];
    t.Set(k + 2, {SKILL_NAMES[k], "Basic " + std::string(SKILL_NAMES[k]) + ": " + effect + ".",
                  "Advanced " + std::string(SKILL_NAMES[k]) + ": " + effect + ", more so.",
                  "Expert " + std::string(SKILL_NAMES[k]) + ": " + effect + ", greatly so."});
  }
  return t.Text();
}

std::string MakeMovement() {
  TextTableBuilder t(MOVEMENT_TABLE_MIN_ROWS);
  t.Set(0, {"Movement"});
  t.Set(1, {"Speed", "Land", "Navigation", "Sea", "Bonus", "Value"});
  static constexpr int SEA[4] = {1500, 2000, 2500, 3000};
  static const char* const BONUS_NAMES[6] = {"Trailblazer Boots", "Pathfinder's Staff", "Sailor's Compass",
                                             "Spare", "Stables", "Lighthouse"};
  static constexpr int BONUS[6] = {600, 300, 1000, 0, 400, 500};
  // Three independent lists share these rows: land movement by speed, sea movement by Navigation
  // level in the first four, and bonuses in the first six. Fields past the end of a shorter list
  // stay empty.
  for (int s = 0; s <= 20; ++s) {
    std::vector<std::string> row(6, "");
    row[0] = Num(s);
    // Land movement rises by 70 per point of speed and reaches its cap at speed 10: 1300 + 700 =
    // 2000.
    row[1] = Num(std::min(1300 + 70 * s, 2000));
    if (s < 4) {
      row[2] = Num(s);
      row[3] = Num(SEA[s]);
    }
    if (s < 6) {
      row[4] = BONUS_NAMES[s];
      row[5] = Num(BONUS[s]);
    }
    t.Set(2 + s, row);
  }
  return t.Text();
}

}  // namespace datagen::worldtables
