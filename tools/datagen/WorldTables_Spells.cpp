// The spell table of the world: names, circles, schools, costs, powers and effects of every
// spell and creature ability.
#include "WorldTablesKit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "world/tables/SpellTraits.h"

namespace datagen::worldtables {

namespace {

// Turns a fixed list of spell definitions into the text of one table, and answers name and school
// queries from the same list. An entry's position in the list is its spell id, and every lookup
// and special case here relies on that. MakeSpellTraits walks the ids in order, derives the
// numbers from level and schools with exceptions for a few ids, and hands each finished row to a
// TextTableBuilder. No state is kept between calls, so they can come in any order.
struct SpellDef {
  const char* name;
  const char* shortName;
  // Runs from 1 to 5 in the list below and indexes BASE_COST, which has six slots, so a level
  // above 5 would read past its end.
  int level;
  int schools;  // 8 Earth, 4 Water, 2 Fire, 1 Air
  const char* effect;
};

// Order matters: inserting or moving an entry shifts the ids after it and breaks the tests for ids
// 2, 45 and 47. Creature abilities must stay behind the castable spells, because MakeSpellTraits
// separates the two by id alone. Each id below NUM_SPELLS needs an entry, as a missing one would
// leave null names that cannot become strings.
constexpr SpellDef SPELLS[NUM_SPELLS] = {
    {"Summon Ship", "Summon Ship", 1, 4, "Calls the nearest free ship to the hero's shore."},
    {"Scuttle Ship", "Scuttle", 1, 4, "Sinks a ship near the hero."},
    {"Farsight", "Farsight", 2, 4, "Shows the armies on the map around the hero."},
    {"Survey Land", "Survey Land", 1, 8, "Shows the land and its riches."},
    {"Masquerade", "Masquerade", 2, 4, "Hides the true size of the hero's army."},
    {"Survey Sky", "Survey Sky", 2, 1, "Shows the map and every object on it."},
    {"Skyride", "Skyride", 5, 1, "The hero flies over land and water."},
    {"Tidewalk", "Tidewalk", 4, 4, "The hero walks on water."},
    {"Far Step", "Far Step", 5, 1, "Moves the hero a few cells in a blink."},
    {"Homeward", "Homeward", 4, 8, "Carries the hero to a town of its owner."},
    {"Sinking Sand", "Sinking Sand", 2, 8, "Hidden sand traps around the field."},
    {"Snare", "Snare", 3, 2, "Hidden fire traps around the field."},
    {"Stone Wall", "Stone Wall", 2, 8, "Raises a wall that blocks movement."},
    {"Flame Wall", "Flame Wall", 2, 2, "Raises a wall of fire that burns those who cross."},
    {"Tremor", "Tremor", 3, 8, "Shakes the walls of a besieged town."},
    {"Arcane Bolt", "Arcane Bolt", 1, 15, "Strikes one stack with pure force."},
    {"Frost Lance", "Frost Lance", 2, 4, "Strikes one stack with bitter cold."},
    {"Storm Bolt", "Storm Bolt", 2, 1, "Strikes one stack with lightning."},
    {"Blight", "Blight", 2, 8, "Withers an enemy stack."},
    {"Arc Chain", "Arc Chain", 4, 1, "Lightning that leaps from stack to stack."},
    {"Hoarfrost", "Hoarfrost", 3, 4, "A ring of frost around the target."},
    {"Kindle", "Kindle", 3, 2, "Sets the target ablaze."},
    {"Flame Burst", "Flame Burst", 3, 2, "An explosion of fire around the target."},
    {"Starfall", "Starfall", 4, 8, "Stones fall from the sky on the target and its neighbours."},
    {"Soul Rend", "Soul Rend", 4, 8, "Harms every living creature on the field."},
    {"Grave Breath", "Grave Breath", 3, 1, "Harms every undead creature on the field."},
    {"Firestorm", "Firestorm", 5, 2, "Fire rains on the whole field."},
    {"Ward", "Ward", 1, 8, "Reduces melee damage taken."},
    {"Wind Ward", "Wind Ward", 3, 1, "Reduces ranged damage taken."},
    {"Ember Ward", "Ember Ward", 4, 2, "Burns those who strike the stack."},
    {"Guard from Air", "Guard Air", 2, 1, "Shields a stack from air spells."},
    {"Guard from Fire", "Guard Fire", 3, 2, "Shields a stack from fire spells."},
    {"Guard from Water", "Guard Water", 3, 4, "Shields a stack from water spells."},
    {"Guard from Earth", "Guard Earth", 4, 8, "Shields a stack from earth spells."},
    {"Null Field", "Null Field", 3, 8, "Makes a stack immune to spells."},
    {"Unweave", "Unweave", 1, 4, "Removes the spells on a stack."},
    {"Recoil", "Recoil", 5, 2, "Turns enemy spells back on their caster."},
    {"Mend", "Mend", 3, 4, "Heals a stack and lifts harmful spells."},
    {"Revive", "Revive", 4, 8, "Brings fallen creatures of a stack back to life."},
    {"Raise Bones", "Raise Bones", 3, 8, "Raises fallen undead creatures."},
    {"Offering", "Offering", 5, 2, "Gives one stack's life to another."},
    {"Blessing", "Blessing", 1, 4, "The stack deals its highest damage."},
    {"Hex", "Hex", 1, 2, "The stack deals its lowest damage."},
    {"Battle Fury", "Battle Fury", 1, 2, "Raises a stack's attack."},
    {"True Aim", "True Aim", 2, 1, "Raises the ranged attack of archers."},
    {"Enfeeble", "Enfeeble", 2, 4, "Lowers a stack's attack."},
    {"Ironhide", "Ironhide", 1, 8, "Raises a stack's defense."},
    {"Shatter Armor", "Shatter Armor", 2, 1, "Lowers a stack's defense for the battle."},
    {"Invocation", "Invocation", 4, 4, "Raises attack, defense and speed."},
    {"Cheer", "Cheer", 3, 4, "Raises a stack's morale."},
    {"Gloom", "Gloom", 4, 8, "Lowers a stack's morale."},
    {"Good Omen", "Good Omen", 2, 1, "Raises a stack's luck."},
    {"Ill Omen", "Ill Omen", 3, 2, "Lowers a stack's luck."},
    {"Swiftness", "Swiftness", 1, 1, "The stack moves further."},
    {"Bog Grip", "Bog Grip", 1, 8, "The stack moves less far."},
    {"Giantbane", "Giantbane", 4, 2, "The stack strikes hardest against the mightiest foes."},
    {"Rage", "Rage", 4, 2, "Trades defense for attack."},
    {"Dread", "Dread", 3, 8, "The stack may cower instead of acting."},
    {"Riposte", "Riposte", 4, 1, "The stack strikes back at every attacker."},
    {"Madness", "Madness", 4, 2, "The stack attacks the nearest creature."},
    {"Enthrall", "Enthrall", 5, 1, "The enemy stack fights for the caster."},
    {"Oblivion", "Oblivion", 2, 4, "Archers forget how to shoot."},
    {"Blindness", "Blindness", 2, 2, "The stack cannot act until struck."},
    {"Shift", "Shift", 3, 4, "Moves a friendly stack anywhere on the field."},
    {"Clear Field", "Clear Field", 2, 4, "Removes an obstacle from the field."},
    {"Mirror Image", "Mirror Image", 4, 4, "Makes a copy of a friendly stack."},
    {"Call Air Spirits", "Air Spirits", 5, 1, "Summons spirits of air."},
    {"Call Earth Spirits", "Earth Spirits", 5, 8, "Summons spirits of earth."},
    {"Call Fire Spirits", "Fire Spirits", 5, 2, "Summons spirits of fire."},
    {"Call Water Spirits", "Water Spirits", 5, 4, "Summons spirits of water."},
    {"Stun", "Stun", 1, 0, "The creature's touch leaves its foe unable to act."},
    {"Venom", "Venom", 1, 0, "The creature's bite poisons."},
    {"Entangle", "Entangle", 1, 0, "The creature holds its foe in place."},
    {"Plague", "Plague", 1, 0, "The creature's touch spreads sickness."},
    {"Petrify", "Petrify", 1, 0, "The creature's gaze turns foes to stone."},
    {"Wither", "Wither", 1, 0, "The creature's touch ages its foe."},
    {"Death Chill", "Death Chill", 1, 0, "A cold breath that harms the living."},
    {"Thunderclap", "Thunderclap", 1, 0, "Lightning follows the creature's blows."},
    {"Purge", "Purge", 1, 0, "The creature's strike removes spells."},
    {"Death Strike", "Death Strike", 1, 0, "The creature may slay outright."},
};

// The spells that lower a stack's attack or defence take off at most 20 points: the computer's
// estimates of them assume that a stack keeps part of its strength.
bool IsSmallPenalty(int id) { return id == 45 || id == 47; }

}  // namespace

// The id must lie between 0 and NUM_SPELLS - 1. The returned text is a string literal, so it stays
// valid for the whole run and the caller must not free it.
const char* SpellName(int id) { return SPELLS[id].name; }
// Gives a bit mask rather than a single school: 15 for Arcane Bolt, which belongs to all four, and
// 0 for creature abilities. Test it with &, not with ==. The id has the same range as for
// SpellName.
int SpellSchools(int id) { return SPELLS[id].schools; }

// Builds the heading rows first, then one row of 32 cells per spell: 0-2 names and level, 3-6
// schools, 7-10 costs, 11 power, 12-15 effect, 16-23 one figure per town type, 24-27 a further
// figure per school level, 28-31 descriptions.
std::string MakeSpellTraits() {
  TextTableBuilder t(SPELL_TABLE_MIN_ROWS);
  t.Set(0, {"Spells"});
  // The groups of four are named only in part: "Cost" heads the untrained column 7, and "Effect"
  // heads column 12, the first of its four. The columns from 13 on have no heading.
  t.Set(1, {"Name", "Short name", "Level", "Earth", "Water", "Fire", "Air", "Cost", "Basic", "Advanced",
            "Expert", "Power", "Effect"});
  // The three section headings sit at fixed rows, while the spell rows come from SpellTableRow.
  // Change them together, or a heading and a spell may claim the same row.
  t.Set(4, {"Adventure spells"});
  t.Set(17, {"Combat spells"});
  t.Set(80, {"Creature abilities"});
  // Indexed by spell level. Slot 0 only keeps the index equal to the level, since no entry in the
  // list has level 0.
  static constexpr int BASE_COST[6] = {0, 5, 8, 12, 18, 24};
  // Each town type favours one school in its mage guild.
  static constexpr int FAVOURED[8] = {4, 8, 1, 2, 8, 2, 1, 4};
  // A description per school level: the spell's effect on its first line (the spell book's
  // status line), then what the caster's training in the school makes of it.
  static const char* const LEVEL_WORDS[4] = {
      "\nCast without training in its school, the spell works at its weakest.",
      "\nBasic training in its school makes the spell stronger and a little cheaper.",
      "\nAdvanced training in its school makes the spell stronger still and cheaper.",
      "\nAn expert in its school casts the spell at its strongest and cheapest."};
  for (int id = 0; id < NUM_SPELLS; ++id) {
    const SpellDef& s = SPELLS[id];
    // A fresh row of empty cells for each spell, so the marks of the previous spell cannot carry
    // over and schools that do not apply stay blank.
    std::vector<std::string> row(32, "");
    row[0] = s.name;
    row[1] = s.shortName;
    row[2] = Num(s.level);
    // Each school bit has its own column, so a spell can be marked more than once: mask 15 fills
    // columns 3 to 6, and mask 0 leaves them all empty.
    if (s.schools & 8) row[3] = "x";
    if (s.schools & 4) row[4] = "x";
    if (s.schools & 2) row[5] = "x";
    if (s.schools & 1) row[6] = "x";
    // Decides most of the row: a creature ability gets zeros for cost, power and the town figures,
    // and a description without the training line.
    bool castable = id < NUM_CASTABLE_SPELLS;
    // lv is the caster's training in the school: 0 none, 1 basic, 2 advanced, 3 expert. It picks
    // the column within each group of four.
    for (int lv = 0; lv < 4; ++lv) {
      // Each step of training takes one point off: level 1 costs 5, 4, 3, 2 and level 5 costs 24,
      // 23, 22, 21. The floor of 1 keeps a castable spell from becoming free if the base costs are
      // lowered.
      row[7 + lv] = Num(castable ? std::max(1, BASE_COST[s.level] - (lv ? lv : 0)) : 0);
      // The first matching case wins. Farsight (id 2) gets 1 to 4. Enfeeble, Shatter Armor and the
      // creature abilities get 5, 10, 15, 20. The others scale with level, so a level 3 spell gets
      // 30, 60, 90, 120. Without its exception, Enfeeble at level 2 would reach 80 instead of the
      // 20 it is limited to.
      row[12 + lv] = Num(id == 2 ? lv + 1 : IsSmallPenalty(id) || !castable ? 5 * (lv + 1) : 10 * s.level * (lv + 1));
      // Starts at twice the step, so even the untrained value is above one step: level 3 gives 30,
      // 45, 60, 75.
      row[24 + lv] = Num(castable ? 5 * s.level * (lv + 2) : 0);
      row[28 + lv] = castable ? std::string(s.effect) + LEVEL_WORDS[lv] : std::string(s.effect);
    }
    row[11] = Num(castable ? 10 * s.level : 0);
    // A castable spell gets 10, or 15 where it shares a school with the town's favourite. Frost
    // Lance (water, 4) gets 15 for towns 0 and 7 only, while Arcane Bolt matches every town.
    for (int town = 0; town < 8; ++town)
      row[16 + town] = Num(castable ? 10 + ((s.schools & FAVOURED[town]) ? 5 : 0) : 0);
    t.Set(SpellTableRow(id), row);
  }
  return t.Text();
}

}  // namespace datagen::worldtables
