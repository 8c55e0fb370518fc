// The creature tables of the world: traits (names, costs, strength, growth, abilities) and
// animation values of every creature, the creature banks and the bolt thrower's table.
#include "WorldTablesKit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "world/CreatureBank.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MovementTable.h"

namespace datagen::worldtables {

namespace {

// Derives creature rows from each creature's level, town and flags in creatureTraits, and writes
// the bank and wall shot tables from small arrays. MakeCreatureTraits and MakeCreatureAnim share
// one layout: CreatureHeadings places the title, column and block heading rows, then each creature
// goes to the row CreatureTableRow gives for its id. CreatureRow holds the stat formulas, scaling
// the LEVEL arrays for upgrades and treating war machines apart. The stats are computed in
// integers, so the order of multiplying and dividing affects the results.
struct CreatureName {
  const char* singular;
  const char* plural;
};

// Indexed by creature id, so the order is fixed: 14 names per town, each basic creature followed
// by its upgrade, then six neutral ones from 112 and four war machines from 118.
constexpr CreatureName CREATURE_NAMES[NUM_CREATURES] = {
    {"Spearman", "Spearmen"}, {"Lancer", "Lancers"}, {"Bowman", "Bowmen"}, {"Longbowman", "Longbowmen"},
    {"Skyhawk", "Skyhawks"}, {"Storm Hawk", "Storm Hawks"}, {"Footknight", "Footknights"},
    {"Shieldbearer", "Shieldbearers"}, {"Friar", "Friars"}, {"Abbot", "Abbots"}, {"Outrider", "Outriders"},
    {"Paladin", "Paladins"}, {"Seraph", "Seraphs"}, {"High Seraph", "High Seraphs"},
    {"Satyr", "Satyrs"}, {"Satyr Chief", "Satyr Chiefs"}, {"Stonecutter", "Stonecutters"},
    {"Deepdelver", "Deepdelvers"}, {"Leafarcher", "Leafarchers"}, {"Thornarcher", "Thornarchers"},
    {"Windmare", "Windmares"}, {"Stormmare", "Stormmares"}, {"Oakwarden", "Oakwardens"},
    {"Elder Oak", "Elder Oaks"}, {"Moonstag", "Moonstags"}, {"Sunstag", "Sunstags"}, {"Jade Wyrm", "Jade Wyrms"},
    {"Amber Wyrm", "Amber Wyrms"},
    {"Tinker", "Tinkers"}, {"Master Tinker", "Master Tinkers"}, {"Stone Sentinel", "Stone Sentinels"},
    {"Obsidian Sentinel", "Obsidian Sentinels"}, {"Clay Golem", "Clay Golems"}, {"Bronze Golem", "Bronze Golems"},
    {"Adept", "Adepts"}, {"Archmage", "Archmages"}, {"Djinn", "Djinni"}, {"Djinn Lord", "Djinn Lords"},
    {"Serpent Warden", "Serpent Wardens"}, {"Serpent Queen", "Serpent Queens"}, {"Colossus", "Colossi"},
    {"Storm Colossus", "Storm Colossi"},
    {"Cinderling", "Cinderlings"}, {"Emberling", "Emberlings"}, {"Ashen Seer", "Ashen Seers"},
    {"Flame Seer", "Flame Seers"}, {"Hellhound", "Hellhounds"}, {"Twinfang", "Twinfangs"},
    {"Brute Fiend", "Brute Fiends"}, {"Horned Fiend", "Horned Fiends"}, {"Pit Dweller", "Pit Dwellers"},
    {"Pit Tyrant", "Pit Tyrants"}, {"Blaze Spirit", "Blaze Spirits"}, {"Sun Spirit", "Sun Spirits"},
    {"Archfiend", "Archfiends"}, {"Doom Lord", "Doom Lords"},
    {"Bonewalker", "Bonewalkers"}, {"Bone Guard", "Bone Guards"}, {"Shambler", "Shamblers"},
    {"Rotlord", "Rotlords"}, {"Wisp", "Wisps"}, {"Shade", "Shades"}, {"Bloodkin", "Bloodkin"},
    {"Blood Count", "Blood Counts"}, {"Gravecaller", "Gravecallers"}, {"High Gravecaller", "High Gravecallers"},
    {"Dread Rider", "Dread Riders"}, {"Doom Rider", "Doom Riders"}, {"Bone Wyrm", "Bone Wyrms"},
    {"Spectral Wyrm", "Spectral Wyrms"},
    {"Cave Dweller", "Cave Dwellers"}, {"Cave Stalker", "Cave Stalkers"}, {"Screecher", "Screechers"},
    {"Shrieker", "Shriekers"}, {"Gazer", "Gazers"}, {"Dread Gazer", "Dread Gazers"},
    {"Stone Witch", "Stone Witches"}, {"Stone Queen", "Stone Queens"}, {"Bull Warrior", "Bull Warriors"},
    {"Bull Chieftain", "Bull Chieftains"}, {"Stingtail", "Stingtails"}, {"Venomtail", "Venomtails"},
    {"Crimson Drake", "Crimson Drakes"}, {"Night Drake", "Night Drakes"},
    {"Raider", "Raiders"}, {"Marauder", "Marauders"}, {"Hound Rider", "Hound Riders"},
    {"Wolf Lord", "Wolf Lords"}, {"Axethrower", "Axethrowers"}, {"Axe Chief", "Axe Chiefs"}, {"Brute", "Brutes"},
    {"Brute Shaman", "Brute Shamans"}, {"Thunderwing", "Thunderwings"}, {"Stormwing", "Stormwings"},
    {"Boulder Giant", "Boulder Giants"}, {"Crag Giant", "Crag Giants"}, {"Tusker", "Tuskers"},
    {"War Tusker", "War Tuskers"},
    {"Bogling", "Boglings"}, {"Bog Warrior", "Bog Warriors"}, {"Reed Spitter", "Reed Spitters"},
    {"Marsh Spitter", "Marsh Spitters"}, {"Fen Brute", "Fen Brutes"}, {"Fen Crusher", "Fen Crushers"},
    {"Glimmerwing", "Glimmerwings"}, {"Firewing", "Firewings"}, {"Stonegaze Lizard", "Stonegaze Lizards"},
    {"Greater Stonegaze", "Greater Stonegazes"}, {"Wing Serpent", "Wing Serpents"},
    {"Wing Serpent Lord", "Wing Serpent Lords"}, {"Marsh Hydra", "Marsh Hydras"},
    {"Venom Hydra", "Venom Hydras"},
    {"Air Spirit", "Air Spirits"}, {"Earth Spirit", "Earth Spirits"}, {"Fire Spirit", "Fire Spirits"},
    {"Water Spirit", "Water Spirits"}, {"Gilded Automaton", "Gilded Automatons"},
    {"Crystal Automaton", "Crystal Automatons"},
    {"Siege Engine", "Siege Engines"}, {"Bolt Thrower", "Bolt Throwers"}, {"Healer's Tent", "Healer's Tents"},
    {"Supply Wagon", "Supply Wagons"},
};

// Per level 0-6: hit points, attack, damage min/max, gold, growth, AI value, group size.
constexpr int LEVEL_HP[7] = {6, 12, 24, 40, 70, 120, 220};
// The base of defence as well as attack; CreatureRow shifts the two differently by town.
constexpr int LEVEL_ATTACK[7] = {4, 6, 8, 11, 14, 18, 24};
constexpr int LEVEL_DMG_MIN[7] = {1, 2, 3, 6, 10, 15, 30};
constexpr int LEVEL_DMG_MAX[7] = {3, 4, 6, 9, 18, 25, 45};
constexpr int LEVEL_GOLD[7] = {60, 100, 200, 350, 600, 1100, 2500};
constexpr int LEVEL_GROWTH[7] = {14, 9, 7, 5, 3, 2, 1};
constexpr int LEVEL_AI[7] = {80, 140, 340, 600, 1100, 2000, 5000};
constexpr int LEVEL_GROUP[7][2] = {{20, 50}, {16, 32}, {12, 25}, {10, 20}, {6, 14}, {4, 10}, {2, 6}};

// Returns the 23 fields in the column order of MakeCreatureTraits. The id indexes creatureTraits
// and CREATURE_NAMES unchecked, so it must be valid.
std::vector<std::string> CreatureRow(int id) {
  const CreatureTraits& c = creatureTraits[id];
  std::vector<std::string> row(23);
  row[0] = CREATURE_NAMES[id].singular;
  row[1] = CREATURE_NAMES[id].plural;
  std::array<int, 7> cost{};
  int hp, attack, defence, dmin, dmax, growth, ai, speed, shots = 0, gmin, gmax;
  if (IsWarMachine(id)) {
    // Indexed by id - 118: siege engine, bolt thrower, tent, wagon. The bolt thrower, index 1, is
    // the one with an attack, damage and shots.
    static constexpr int HP[4] = {100, 250, 75, 100}, GOLD[4] = {0, 2500, 750, 1000}, AI[4] = {100, 300, 100, 100};
    int w = id - 118;
    hp = HP[w];
    attack = w == 1 ? 10 : 0;
    defence = 10;
    dmin = w == 1 ? 2 : 0;
    dmax = w == 1 ? 3 : 0;
    cost[6] = GOLD[w];
    growth = 0;
    ai = AI[w];
    speed = 0;
    shots = w == 1 ? 24 : 0;
    gmin = gmax = 0;
  } else {
    // Keeps a level outside 0 to 6 from indexing past the LEVEL arrays.
    int l = std::clamp(c.level, 0, 6);
    // In the town blocks the odd ids are the upgrades. Neutral creatures have no such pairs, so an
    // odd id there, such as 113, counts as basic.
    bool upgraded = id < NUM_TOWN_CREATURES && (id % 2) == 1;
    // A creature with no town (negative) is treated as town 3 in the formulas: attack one below
    // the level's base, defence equal to it.
    int t = c.town < 0 ? 3 : c.town;
    // Multiplies before dividing, since 6 / 5 alone would be 1 in integers: an upgraded level 1
    // creature gets 12 * 6 / 5 = 14 hit points.
    hp = LEVEL_HP[l] * (upgraded ? 6 : 5) / 5;
    // Attack and defence lean by town in a cycle of three. An upgraded level 0 creature of town 2
    // has attack 4 + 1 + 2 = 7 and defence 4 - 1 + 2 = 5.
    attack = LEVEL_ATTACK[l] + (t % 3) - 1 + (upgraded ? 2 : 0);
    defence = LEVEL_ATTACK[l] + ((t + 1) % 3) - 1 + (upgraded ? 2 : 0);
    dmin = LEVEL_DMG_MIN[l];
    dmax = LEVEL_DMG_MAX[l] + (upgraded ? l + 1 : 0);
    // The final / 5 * 5 rounds down to a multiple of 5: an upgrade at level 3 costs 350 * 5 / 4 =
    // 437, written as 435.
    cost[6] = LEVEL_GOLD[l] * (upgraded ? 5 : 4) / 4 / 5 * 5;
    // Tests c.town rather than t, because t turns no town into 3 and a neutral creature would then
    // cost a rare resource. TOWN_RARE gives an index into cost: 4 is crystal.
    if (l == 6 && c.town >= 0) cost[TOWN_RARE[c.town]] = upgraded ? 2 : 1;
    growth = LEVEL_GROWTH[l];
    ai = LEVEL_AI[l] * (upgraded ? 13 : 10) / 10;
    // Upgrades gain one step, or two from level 5 up: level 6 goes from 9 to 11 before the cap.
    speed = std::min(3 + l + (upgraded ? (l >= 5 ? 2 : 1) : 0), MAX_CREATURE_SPEED);
    if (c.flags & CREATURE_RANGED) shots = upgraded ? 24 : 12;
    gmin = LEVEL_GROUP[l][0];
    gmax = LEVEL_GROUP[l][1];
  }
  for (int r = 0; r < 7; ++r) row[2 + r] = Num(cost[r]);
  // Fight value is four fifths of the AI value, rounded down: 104 for an upgraded level 0 creature
  // gives 83.
  row[9] = Num(ai * 4 / 5);
  row[10] = Num(ai);
  row[11] = Num(growth);
  row[12] = "0";
  row[13] = Num(hp);
  row[14] = Num(speed);
  row[15] = Num(attack);
  row[16] = Num(defence);
  row[17] = Num(dmin);
  row[18] = Num(dmax);
  row[19] = Num(shots);
  row[20] = Num(gmin);
  row[21] = Num(gmax);
  std::string ability;
  if (c.flags & CREATURE_UNDEAD) ability = "Undead. ";
  if (c.flags & CREATURE_RANGED) ability += "Ranged attack. ";
  if (c.flags & 0x2) ability += "Flies. ";
  if (c.flags & CREATURE_NOT_ALIVE && !(c.flags & CREATURE_UNDEAD)) ability += "Not a living creature. ";
  // Assigned, not appended: a war machine shows this text alone, whatever its flags added above.
  if (IsWarMachine(id)) ability = "War machine. ";
  if (!ability.empty()) ability.pop_back();
  row[22] = ability;
  return row;
}

const char* const TOWN_NAMES[8] = {"Bastion", "Grove", "Spire", "Furnace", "Barrow", "Warren", "Hold", "Mire"};

// Heading rows for the blocks of the creature tables.
void CreatureHeadings(TextTableBuilder& t, const std::vector<std::string>& columns) {
  t.Set(0, {"Creature table"});
  t.Set(1, columns);
  // A town's name goes in the row just above its first creature. Creature rows are written after
  // the headings and Set replaces a whole row, so the two must not share a row number.
  for (int town = 0; town < 8; ++town) t.Set(CreatureTableRow(14 * town) - 1, {TOWN_NAMES[town]});
  t.Set(137, {"Neutral"});
  t.Set(146, {"War machines"});
}

}  // namespace

const char* CreaturePlural(int id) { return CREATURE_NAMES[id].plural; }

std::string MakeCreatureTraits() {
  TextTableBuilder t(CREATURE_TABLE_MIN_ROWS);
  CreatureHeadings(t, {"Singular", "Plural", "Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold",
                       "Fight value", "AI value", "Growth", "Reserved", "Hit points", "Speed", "Attack",
                       "Defence", "Damage low", "Damage high", "Shots", "Group low", "Group high", "Abilities"});
  for (int id = 0; id < NUM_CREATURES; ++id) t.Set(CreatureTableRow(id), CreatureRow(id));
  return t.Text();
}

// Shares the row layout of MakeCreatureTraits. Its rows have 24 fields, of which the heading names
// the first ten.
std::string MakeCreatureAnim() {
  TextTableBuilder t(CREATURE_TABLE_MIN_ROWS);
  CreatureHeadings(t, {"Move", "Idle", "Attack", "Fly", "Missile x", "Missile y", "Top x", "Top y", "Low x",
                       "Low y"});
  for (int id = 0; id < NUM_CREATURES; ++id) {
    const CreatureTraits& c = creatureTraits[id];
    std::vector<std::string> row(24);
    row[0] = Flt(0.1 + 0.01 * (id % 5));
    row[1] = Flt(1.0);
    row[2] = Flt(1.0 + 0.05 * c.level);
    row[3] = Flt(c.flags & 0x2 ? 1.5 : 1.0);
    // Three x and y pairs: missile, top and low. All six move by the same id % 3, so id 4 gives
    // 25, -35, 31, -39, 19, -19.
    static constexpr int INTS[6] = {24, -36, 30, -40, 18, -20};
    for (int i = 0; i < 6; ++i) row[4 + i] = Num(INTS[i] + (id % 3));
    // The angles (degrees) of the 12 missile frames, from straight up to straight down: a shot
    // shows the frame whose angle is nearest its own.
    for (int i = 0; i < 12; ++i) row[10 + i] = Flt(90.0 - i * 180.0 / 11);
    row[22] = Num(c.flags & CREATURE_RANGED ? 1 : 0);
    row[23] = Num(0);
    t.Set(CreatureTableRow(id), row);
  }
  return t.Text();
}

// ---------------------------------------------------------------------------------------------
// Creature banks: 11 kinds, levels 0-3.

std::string MakeCreatureBanks() {
  static constexpr const char* NAMES[NUM_BANK_KINDS] = {
      "Giants' Quarry", "Delvers' Hoard", "Hawk Roost", "Cinder Pit", "Petrified Garden", "Serpent Vault",
      "Firewing Nest", "Haunted Chapel", "Drowned Shrine", "Sunken Crypt", "Wyrm Hollow"};
  static constexpr int CHANCE[4] = {30, 30, 30, 10};
  // Guard count of slot 0 at level 0 per kind (the four-slot kinds use it for each slot).
  static constexpr int GUARDS[NUM_BANK_KINDS] = {6, 40, 12, 50, 8, 8, 10, 12, 6, 12, 1};
  TextTableBuilder t(BANK_TABLE_MIN_ROWS);
  t.Set(0, {"Creature banks"});
  t.Set(1, {"Name", "", "Chance", "Guards", "", "Upgrade", "Second guards", "", "Third guards", "", "Fourth guards", "", "",
            "Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold", "Creatures", "", "Treasure", "Minor",
            "Major", "Relic"});
  for (int k = 0; k < NUM_BANK_KINDS; ++k)
    for (int l = 0; l < NUM_BANK_LEVELS; ++l) {
      std::vector<std::string> row(26, "0");
      row[0] = l == 0 ? NAMES[k] : "";
      row[1] = "";
      row[2] = Num(CHANCE[l]);
      // Grows by half the base count per level, rounded down: 6 gives 6, 9, 12, 15, while the
      // single guard of the last kind gives 1, 1, 2, 2.
      int guards = GUARDS[k] * (l + 2) / 2;
      row[3] = Num(guards);
      row[5] = Num(30);
      bool fourSlots = k >= 9;
      for (int c : {6, 8, 10}) row[c] = fourSlots ? Num(guards) : "0";
      for (int c : {4, 7, 9, 11, 12, 21}) row[c] = "";
      int gold = 2000 * (l + 1) + 500 * k;
      row[19] = Num(gold);
      if (k == 1 || k == 7) row[17] = Num(2 + l);  // crystal
      if (k == 5 || k == 8) row[18] = Num(2 + l);  // gems
      if (k == 0 || k == 4) row[13] = Num(5 * (l + 1));  // wood
      int rewardCreatures = (k == 2 || k == 6) ? l + 1 : 0;
      row[20] = Num(rewardCreatures);
      // Artifact counts by class: treasure at all levels of kinds 3 and 9, minor from level 1
      // except in kind 2, major from level 2, relic for kind 10 at level 3 alone.
      row[22] = Num(k == 3 || k == 9 ? 1 : 0);
      row[23] = Num(l >= 1 && k != 2 ? 1 : 0);
      row[24] = Num(l >= 2 ? 1 : 0);
      row[25] = Num(l == 3 && k == 10 ? 1 : 0);
      // Four rows per kind below the two headings, so kind 10 at level 3 is row 45. The 4 must
      // stay equal to NUM_BANK_LEVELS, or kinds would overlap or leave gaps.
      t.Set(2 + 4 * k + l, row);
    }
  return t.Text();
}

std::string MakeBallista() {
  // The wall shots by Ballistics level (the catapult) or row (the two rock throwers): the hit
  // chances against the keep, the outer towers, the gate and the walls, the shots, and the
  // chances of no damage and of one point (the rest does two).
  TextTableBuilder t(BALLISTA_TABLE_MIN_ROWS);
  t.Set(0, {"Wall shots"});
  t.Set(1, {"Level", "", "Keep", "Tower", "Gate", "Wall", "Shots", "None", "One", "Spare"});
  // At level 0 the chances of no damage and of one point are 10 and 60, which leaves 30 for two
  // points; at level 3 they are 0 and 40, leaving 60.
  static constexpr int ROWS[4][8] = {
      {5, 10, 25, 50, 1, 10, 60, 0}, {7, 15, 30, 60, 1, 5, 55, 0}, {10, 20, 40, 70, 2, 0, 50, 0}, {15, 25, 50, 80, 2, 0, 40, 0}};
  for (int l = 0; l < 4; ++l) {
    std::vector<std::string> row = {Num(l), ""};
    for (int j = 0; j < 8; ++j) row.push_back(Num(ROWS[l][j]));
    t.Set(l + 2, row);
  }
  return t.Text();
}

}  // namespace datagen::worldtables
