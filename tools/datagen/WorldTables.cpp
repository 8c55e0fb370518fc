#include "WorldTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "DataSet.h"
#include "world/CreatureBank.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"

namespace {

// A text table being built: a fixed number of rows, each a list of fields.
class TextTableBuilder {
 public:
  explicit TextTableBuilder(size_t rows) : rows_(rows) {}
  std::vector<std::string>& Row(size_t i) { return rows_.at(i); }
  void Set(size_t row, std::vector<std::string> fields) { rows_.at(row) = std::move(fields); }
  std::string Text() const {
    std::string out;
    for (const auto& row : rows_) {
      for (size_t i = 0; i < row.size(); ++i) out += (i ? "\t" : "") + row[i];
      out += "\r\n";
    }
    return out;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

std::string Num(long long v) { return std::to_string(v); }
std::string Flt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// ---------------------------------------------------------------------------------------------
// Creatures

struct CreatureName {
  const char* singular;
  const char* plural;
};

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
constexpr int LEVEL_ATTACK[7] = {4, 6, 8, 11, 14, 18, 24};
constexpr int LEVEL_DMG_MIN[7] = {1, 2, 3, 6, 10, 15, 30};
constexpr int LEVEL_DMG_MAX[7] = {3, 4, 6, 9, 18, 25, 45};
constexpr int LEVEL_GOLD[7] = {60, 100, 200, 350, 600, 1100, 2500};
constexpr int LEVEL_GROWTH[7] = {14, 9, 7, 5, 3, 2, 1};
constexpr int LEVEL_AI[7] = {80, 140, 340, 600, 1100, 2000, 5000};
constexpr int LEVEL_GROUP[7][2] = {{20, 50}, {16, 32}, {12, 25}, {10, 20}, {6, 14}, {4, 10}, {2, 6}};
// The rare resource a town's top creature costs (1 mercury, 3 sulfur, 4 crystal, 5 gems).
constexpr int TOWN_RARE[8] = {4, 5, 1, 1, 3, 3, 4, 5};

std::vector<std::string> CreatureRow(int id) {
  const CreatureTraits& c = creatureTraits[id];
  std::vector<std::string> row(23);
  row[0] = CREATURE_NAMES[id].singular;
  row[1] = CREATURE_NAMES[id].plural;
  std::array<int, 7> cost{};
  int hp, attack, defence, dmin, dmax, growth, ai, speed, shots = 0, gmin, gmax;
  if (IsWarMachine(id)) {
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
    int l = std::clamp(c.level, 0, 6);
    bool upgraded = id < NUM_TOWN_CREATURES && (id % 2) == 1;
    int t = c.town < 0 ? 3 : c.town;
    hp = LEVEL_HP[l] * (upgraded ? 6 : 5) / 5;
    attack = LEVEL_ATTACK[l] + (t % 3) - 1 + (upgraded ? 2 : 0);
    defence = LEVEL_ATTACK[l] + ((t + 1) % 3) - 1 + (upgraded ? 2 : 0);
    dmin = LEVEL_DMG_MIN[l];
    dmax = LEVEL_DMG_MAX[l] + (upgraded ? l + 1 : 0);
    cost[6] = LEVEL_GOLD[l] * (upgraded ? 5 : 4) / 4 / 5 * 5;
    if (l == 6 && c.town >= 0) cost[TOWN_RARE[c.town]] = upgraded ? 2 : 1;
    growth = LEVEL_GROWTH[l];
    ai = LEVEL_AI[l] * (upgraded ? 13 : 10) / 10;
    speed = std::min(3 + l + (upgraded ? (l >= 5 ? 2 : 1) : 0), MAX_CREATURE_SPEED);
    if (c.flags & CREATURE_RANGED) shots = upgraded ? 24 : 12;
    gmin = LEVEL_GROUP[l][0];
    gmax = LEVEL_GROUP[l][1];
  }
  for (int r = 0; r < 7; ++r) row[2 + r] = Num(cost[r]);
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
  for (int town = 0; town < 8; ++town) t.Set(CreatureTableRow(14 * town) - 1, {TOWN_NAMES[town]});
  t.Set(137, {"Neutral"});
  t.Set(146, {"War machines"});
}

std::string MakeCreatureTraits() {
  TextTableBuilder t(CREATURE_TABLE_MIN_ROWS);
  CreatureHeadings(t, {"Singular", "Plural", "Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold",
                       "Fight value", "AI value", "Growth", "Reserved", "Hit points", "Speed", "Attack",
                       "Defence", "Damage low", "Damage high", "Shots", "Group low", "Group high", "Abilities"});
  for (int id = 0; id < NUM_CREATURES; ++id) t.Set(CreatureTableRow(id), CreatureRow(id));
  return t.Text();
}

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
    static constexpr int INTS[6] = {24, -36, 30, -40, 18, -20};
    for (int i = 0; i < 6; ++i) row[4 + i] = Num(INTS[i] + (id % 3));
    for (int i = 0; i < 12; ++i) row[10 + i] = Flt((i % 4) * 0.25);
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
  t.Set(1, {"Name", "", "Chance", "Guards", "", "Upgrade", "Guards 2", "", "Guards 3", "", "Guards 4", "", "",
            "Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold", "Creatures", "", "Treasure", "Minor",
            "Major", "Relic"});
  for (int k = 0; k < NUM_BANK_KINDS; ++k)
    for (int l = 0; l < NUM_BANK_LEVELS; ++l) {
      std::vector<std::string> row(26, "0");
      row[0] = l == 0 ? NAMES[k] : "";
      row[1] = "";
      row[2] = Num(CHANCE[l]);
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
      row[22] = Num(k == 3 || k == 9 ? 1 : 0);
      row[23] = Num(l >= 1 && k != 2 ? 1 : 0);
      row[24] = Num(l >= 2 ? 1 : 0);
      row[25] = Num(l == 3 && k == 10 ? 1 : 0);
      t.Set(2 + 4 * k + l, row);
    }
  return t.Text();
}

// ---------------------------------------------------------------------------------------------
// Artifacts and body slots

const char* const SLOT_NAMES[NUM_BODY_SLOTS] = {
    "Head", "Shoulders", "Neck", "Right hand", "Left hand", "Torso", "Right ring", "Left ring", "Feet",
    "Pocket 1", "Pocket 2", "Pocket 3", "Pocket 4", "War machine 1", "War machine 2", "War machine 3",
    "Catapult", "Spell book"};

struct NamedArtifact {
  int id;
  const char* name;
  const char* description;
};

// Artifacts whose names follow what the rules give them.
constexpr NamedArtifact NAMED_ARTIFACTS[] = {
    {0, "Spell Book", "A leather-bound book that holds every spell its owner has learned."},
    {1, "Spell Scroll", "A scroll that lets its bearer cast [the spell] while carrying it."},
    {2, "Grail", "The lost cup of the old kings. Raise a shrine for it in a town."},
    {3, "Siege Engine", "Hurls stones at town walls during a siege."},
    {4, "Bolt Thrower", "Fires heavy bolts at the enemy from behind the lines."},
    {5, "Supply Wagon", "Keeps archers supplied with arrows for the whole battle."},
    {6, "Healer's Tent", "Tends the wounds of the first stack each round."},
    {45, "Twin Clover Brooch", "Raises morale and luck by one."},
    {46, "Lucky Copper", "Raises luck by one."},
    {47, "Four-Leaf Pendant", "Raises luck by one."},
    {48, "Hare's Foot Charm", "Raises luck by one."},
    {49, "Banner Pin", "Raises morale by one and wards off some spells."},
    {50, "Rallying Horn", "Raises morale by one."},
    {51, "Captain's Sash", "Raises morale by one."},
    {52, "Brass Spyglass", "Lets the hero see one cell further."},
    {53, "Eagle Feather Cap", "Lets the hero see one cell further."},
    {54, "Bone Rattle", "Raises more of the fallen after a battle."},
    {55, "Grave Lantern", "Raises more of the fallen after a battle."},
    {56, "Shroud of the Barrow", "Raises many more of the fallen after a battle."},
    {57, "Warding Charm", "Gives the army a small chance to shrug off enemy spells."},
    {58, "Warding Cloak", "Gives the army a chance to shrug off enemy spells."},
    {59, "Warding Aegis", "Gives the army a good chance to shrug off enemy spells."},
    {60, "Fletcher's Thimble", "Archers deal a little more damage."},
    {61, "Hawk-Eye Bracer", "Archers deal more damage."},
    {62, "Bowyer's Crown", "Archers deal much more damage."},
    {63, "Scholar's Lens", "Better chance to learn spells seen in battle."},
    {64, "Scholar's Quill", "Better chance to learn spells seen in battle."},
    {65, "Scholar's Mantle", "Much better chance to learn spells seen in battle."},
    {66, "Envoy's Seal", "Makes surrendering cheaper."},
    {67, "Envoy's Ribbon", "Makes surrendering cheaper."},
    {68, "Envoy's Chain", "Makes surrendering cheaper."},
    {69, "Quicksilver Band", "Every creature of the army moves one hex further."},
    {70, "Trailblazer Boots", "The hero travels further over land each day."},
    {71, "Sailor's Compass", "The hero sails further each day."},
    {73, "Mana Pebble", "Regains one more spell point each day."},
    {74, "Mana Stone", "Regains two more spell points each day."},
    {75, "Mana Crystal", "Regains three more spell points each day."},
    {76, "Hourglass Pin", "Spells last one round longer."},
    {77, "Hourglass Amulet", "Spells last two rounds longer."},
    {78, "Hourglass Crown", "Spells last three rounds longer."},
    {84, "Sullen Mask", "Friendly troops never gain morale."},
    {85, "Cursed Horseshoe", "Neither side has any luck in battle."},
    {86, "Tome of Flame", "Its bearer can cast every spell of fire."},
    {87, "Tome of Wind", "Its bearer can cast every spell of air."},
    {88, "Tome of Tides", "Its bearer can cast every spell of water."},
    {89, "Tome of Stone", "Its bearer can cast every spell of earth."},
    {92, "Unweaving Ward", "The army cannot be unwoven by enemy magic."},
    {93, "Piercing Rod", "The hero's spells ignore creature resistance."},
    {94, "Vigour Ring", "Every creature has one more hit point."},
    {95, "Vigour Belt", "Every creature has one more hit point."},
    {96, "Vigour Girdle", "Every creature has two more hit points."},
    {97, "Swift Spurs", "Every creature moves one hex further."},
    {98, "Pathfinder's Staff", "The hero travels further over land each day."},
    {99, "Windrunner Greaves", "Every creature moves two hexes further."},
    {100, "Calm Heart Locket", "Protects the army from madness."},
    {101, "Clear Sight Goggles", "Protects the army from blindness."},
    {102, "Hexbreaker Ring", "Protects the army from hexes."},
    {103, "Soulguard Amulet", "Protects the army from soul rending."},
    {104, "Gravesalt Pouch", "Protects undead troops from grave breath."},
    {105, "Iron Will Circlet", "Protects the army from enthralment."},
    {106, "Grounding Rod", "Protects the army from lightning."},
    {107, "Memory Stone", "Protects archers from oblivion."},
    {108, "Crown of the Bold", "Raises morale and luck by three."},
    {109, "Crystal Geode", "Yields one crystal each day."},
    {110, "Gem Cluster", "Yields one gem each day."},
    {111, "Quicksilver Flask", "Yields one mercury each day."},
    {112, "Ore Cart Charm", "Yields one ore each day."},
    {113, "Brimstone Jar", "Yields one sulfur each day."},
    {114, "Woodcutter's Token", "Yields one wood each day."},
    {115, "Royal Purse", "Yields 1000 gold each day."},
    {116, "Merchant's Purse", "Yields 750 gold each day."},
    {117, "Pedlar's Purse", "Yields 500 gold each day."},
    {118, "Hearth Banner", "Every dwelling of the third level grows faster."},
    {119, "Harvest Banner", "Every dwelling of the fourth level grows faster."},
    {120, "Forge Banner", "Every dwelling of the fifth level grows faster."},
    {121, "Citadel Banner", "Every dwelling of the sixth level grows faster."},
    {122, "Sovereign Banner", "Every dwelling of the seventh level grows faster."},
    {123, "Mariner's Charter", "Grants the ship spells and a faster passage at sea."},
    {124, "Archmage's Codex", "Its bearer can cast every spell of the highest circle."},
};

const char* const ARTIFACT_ADJECTIVES[] = {"Gleaming", "Old", "Carved", "Silver", "Runed", "Polished", "Ancient",
                                           "Gilded", "Blackened", "Jade", "Ivory", "Amber"};
const char* const ARTIFACT_NOUNS_BY_SLOT[] = {"Helm", "Pauldrons", "Amulet", "Sword", "Shield", "Breastplate",
                                              "Ring", "Ring", "Boots", "Charm"};
const char* const ARTIFACT_OWNERS[] = {"the Watch", "the Dawn", "the Deep", "the Wanderer", "the North Wind",
                                       "the Fallen King", "the Old Oak", "the Ember", "the Tide", "the Stone"};

// The body slot an artifact fits, by its id.
int ArtifactSlotGroup(int id) { return id % 10; }

std::vector<std::string> ArtifactRow(int id) {
  std::vector<std::string> row(22, "");
  std::string name, description;
  for (const NamedArtifact& a : NAMED_ARTIFACTS)
    if (a.id == id) {
      name = a.name;
      description = a.description;
    }
  int group = ArtifactSlotGroup(id);
  if (name.empty()) {
    name = std::string(ARTIFACT_ADJECTIVES[id % 12]) + " " + ARTIFACT_NOUNS_BY_SLOT[group] + " of " +
           ARTIFACT_OWNERS[(id / 12) % 10];
    static const char* const BONUS[] = {"attack", "defense", "spell power", "knowledge"};
    description = "A prized " + std::string(ARTIFACT_NOUNS_BY_SLOT[group]) + " said to sharpen its bearer's " +
                  BONUS[id % 4] + ".";
  }
  // Slots: column 2 + k marks body slot 17 - k.
  auto mark = [&row](int slot) { row[2 + (17 - slot)] = "x"; };
  char cls = 'S';
  int cost = 0;
  if (id == 0) {
    mark(17);
  } else if (id == 1) {
    for (int s = 9; s <= 12; ++s) mark(s);
  } else if (id == 2) {
    // The grail is carried, never worn.
  } else if (id == 3) {
    mark(16);
  } else if (id >= 4 && id <= 6) {
    mark(13 + (id - 4));
  } else {
    switch (group) {
      case 6: case 7: mark(6); mark(7); break;
      case 9: for (int s = 9; s <= 12; ++s) mark(s); break;
      default: mark(group); break;
    }
    if (id <= 36) {
      cls = 'T';
      cost = 500 + 40 * (id - 7);
    } else if (id <= 71) {
      cls = 'N';
      cost = 1800 + 60 * (id - 37);
    } else if (id <= 105) {
      cls = 'J';
      cost = 4500 + 100 * (id - 72);
    } else {
      cls = 'R';
      cost = 10000 + 400 * (id - 106);
    }
  }
  if (id >= 4 && id <= 6) cost = id == 4 ? 2500 : id == 5 ? 1000 : 750;
  row[0] = name;
  row[1] = Num(cost);
  row[20] = std::string(1, cls);
  row[21] = description;
  return row;
}

std::string MakeArtifactTraits() {
  TextTableBuilder t(ARTIFACT_TABLE_MIN_ROWS);
  std::vector<std::string> heading = {"Name", "Cost"};
  for (int k = 0; k < NUM_BODY_SLOTS; ++k) heading.push_back(SLOT_NAMES[17 - k]);
  heading.push_back("Class");
  heading.push_back("Description");
  t.Set(0, {"Artifacts"});
  t.Set(1, heading);
  for (int id = 0; id < NUM_ARTIFACTS; ++id) t.Set(id + 2, ArtifactRow(id));
  return t.Text();
}

std::string MakeArtifactSlots() {
  TextTableBuilder t(SLOT_TABLE_MIN_ROWS);
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) t.Set(s, {SLOT_NAMES[s]});
  return t.Text();
}

// ---------------------------------------------------------------------------------------------
// Spells

struct SpellDef {
  const char* name;
  const char* shortName;
  int level;
  int schools;  // 8 Earth, 4 Water, 2 Fire, 1 Air
  const char* effect;
};

constexpr SpellDef SPELLS[NUM_SPELLS] = {
    {"Summon Ship", "Summon Ship", 1, 4, "Calls the nearest free ship to the hero's shore."},
    {"Scuttle Ship", "Scuttle", 1, 4, "Sinks a ship near the hero."},
    {"Farsight", "Farsight", 2, 4, "Shows the armies on the map around the hero."},
    {"Survey Land", "Survey Land", 1, 8, "Shows the land and its riches."},
    {"Masquerade", "Masquerade", 2, 4, "Hides the true size of the hero's army."},
    {"Survey Sky", "Survey Sky", 2, 1, "Shows the map and every object on it."},
    {"Skyride", "Skyride", 5, 1, "The hero flies over land and water."},
    {"Tidewalk", "Tidewalk", 4, 4, "The hero walks on water."},
    {"Homeward", "Homeward", 4, 8, "Carries the hero to a town of its owner."},
    {"Far Step", "Far Step", 5, 1, "Moves the hero a few cells in a blink."},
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

std::string MakeSpellTraits() {
  TextTableBuilder t(SPELL_TABLE_MIN_ROWS);
  t.Set(0, {"Spells"});
  t.Set(1, {"Name", "Short name", "Level", "Earth", "Water", "Fire", "Air", "Cost", "Basic", "Advanced",
            "Expert", "Power", "Effect"});
  t.Set(4, {"Adventure spells"});
  t.Set(17, {"Combat spells"});
  t.Set(80, {"Creature abilities"});
  static constexpr int BASE_COST[6] = {0, 5, 8, 12, 18, 24};
  // Each town type favours one school in its mage guild.
  static constexpr int FAVOURED[8] = {4, 8, 1, 2, 8, 2, 1, 4};
  static const char* const LEVEL_WORDS[4] = {"", "Basic: ", "Advanced: ", "Expert: "};
  for (int id = 0; id < NUM_SPELLS; ++id) {
    const SpellDef& s = SPELLS[id];
    std::vector<std::string> row(32, "");
    row[0] = s.name;
    row[1] = s.shortName;
    row[2] = Num(s.level);
    if (s.schools & 8) row[3] = "x";
    if (s.schools & 4) row[4] = "x";
    if (s.schools & 2) row[5] = "x";
    if (s.schools & 1) row[6] = "x";
    bool castable = id < NUM_CASTABLE_SPELLS;
    for (int lv = 0; lv < 4; ++lv) {
      row[7 + lv] = Num(castable ? std::max(1, BASE_COST[s.level] - (lv ? lv : 0)) : 0);
      row[12 + lv] = Num(id == 2 ? lv + 1 : castable ? 10 * s.level * (lv + 1) : 5 * (lv + 1));
      row[24 + lv] = Num(castable ? 5 * s.level * (lv + 2) : 0);
      row[28 + lv] = std::string(LEVEL_WORDS[lv]) + s.effect;
    }
    row[11] = Num(castable ? 10 * s.level : 0);
    for (int town = 0; town < 8; ++town)
      row[16 + town] = Num(castable ? 10 + ((s.schools & FAVOURED[town]) ? 5 : 0) : 0);
    t.Set(SpellTableRow(id), row);
  }
  return t.Text();
}

// ---------------------------------------------------------------------------------------------
// Heroes, classes, specialties and skills

const char* const NAME_STARTS[16] = {"Al", "Bran", "Cor", "Dar", "El", "Fen", "Gar", "Hal",
                                     "Is", "Jor", "Kel", "Lor", "Mar", "Nor", "Or", "Per"};
const char* const NAME_ENDS[8] = {"a", "en", "ric", "wyn", "dor", "iel", "mund", "ara"};

std::string HeroName(int id) { return std::string(NAME_STARTS[id % 16]) + NAME_ENDS[id / 16]; }

const char* const CLASS_NAMES[NUM_HERO_CLASSES] = {
    "Warden", "Chaplain", "Strider", "Druid", "Artificer", "Magus", "Reaver", "Hexer",
    "Grave Knight", "Bonecaller", "Overseer", "Shadowcaster", "Warlord", "Shaman", "Beastkeeper", "Fen Witch"};

const char* const SKILL_NAMES[NUM_SECONDARY_SKILLS] = {
    "Pathfinding", "Archery", "Logistics", "Scouting", "Diplomacy", "Navigation", "Leadership", "Wisdom",
    "Mysticism", "Luck", "Ballistics", "Eagle Eye", "Necromancy", "Estates", "Fire Magic", "Air Magic",
    "Water Magic", "Earth Magic", "Scholar", "Tactics", "Artillery", "Learning", "Offense", "Armorer",
    "Intelligence", "Sorcery", "Resistance", "First Aid"};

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
  if (creature < 0 || IsWarMachine(creature)) return {1, 1};
  static constexpr int RANGES[7][2] = {{10, 20}, {4, 7}, {2, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 1}};
  int l = std::clamp(creatureTraits[creature].level, 0, 6);
  return {RANGES[l][0], RANGES[l][1]};
}

std::string MakeHeroTraits() {
  TextTableBuilder t(HERO_TABLE_MIN_ROWS);
  t.Set(0, {"Heroes"});
  t.Set(1, {"Name", "Low 1", "High 1", "Creature 1", "Low 2", "High 2", "Creature 2", "Low 3", "High 3"});
  for (int id = 0; id < NUM_HEROES; ++id) {
    std::vector<std::string> row = {HeroName(id)};
    for (int s = 0; s < 3; ++s) {
      int c = heroTraits[id].armyTypes[s];
      auto [lo, hi] = StackRange(c);
      row.push_back(Num(lo));
      row.push_back(Num(hi));
      if (s < 2) row.push_back(c >= 0 && c < NUM_CREATURES ? CREATURE_NAMES[c].plural : "");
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
        shortText = SKILL_NAMES[std::clamp(s.subject, 0, NUM_SECONDARY_SKILLS - 1)];
        longText = "Raises the effect of " + shortText + " by 5% per level.";
        break;
      case SPECIALTY_CREATURE:
        shortText = CREATURE_NAMES[std::clamp(s.subject, 0, NUM_CREATURES - 1)].plural;
        longText = "Leads " + shortText + " with extra attack and defense.";
        break;
      case SPECIALTY_RESOURCE:
        shortText = RESOURCE_NAMES[std::clamp(s.subject, 0, 6)];
        longText = s.subject == 6 ? "Brings 350 gold each day." : "Brings one " + shortText + " each day.";
        break;
      default:
        shortText = SPELLS[std::clamp(s.subject, 0, NUM_SPELLS - 1)].name;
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
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? START_MAGIC[i] : START_MIGHT[i]));
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? LOW_MAGIC[i] : LOW_MIGHT[i]));
    for (int i = 0; i < 4; ++i) row.push_back(Num(magic ? HIGH_MAGIC[i] : HIGH_MIGHT[i]));
    for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s) {
      int chance = 4;
      for (int f : FAVOURED[c])
        if (f == s) chance = 9;
      if (s == SKILL_NECROMANCY && c / 2 != 4) chance = 0;
      row.push_back(Num(chance));
    }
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

// ---------------------------------------------------------------------------------------------
// Ballista, movement, buildings, rumours

std::string MakeBallista() {
  TextTableBuilder t(BALLISTA_TABLE_MIN_ROWS);
  t.Set(0, {"Bolt thrower"});
  t.Set(1, {"Level", "", "Low", "High", "Aim", "Reach", "Shots", "Crit", "Wall", "Spare"});
  static constexpr int ROWS[4][8] = {
      {2, 3, 50, 10, 1, 0, 0, 0}, {2, 4, 60, 12, 2, 5, 0, 0}, {3, 5, 70, 14, 2, 10, 1, 0}, {3, 6, 80, 16, 3, 15, 1, 0}};
  for (int l = 0; l < 4; ++l) {
    std::vector<std::string> row = {Num(l), ""};
    for (int j = 0; j < 8; ++j) row.push_back(Num(ROWS[l][j]));
    t.Set(l + 2, row);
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
  for (int s = 0; s <= 20; ++s) {
    std::vector<std::string> row(6, "");
    row[0] = Num(s);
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

std::string MakeBuildingCosts() {
  TextTableBuilder t(BUILDING_TABLE_MIN_ROWS);
  t.Set(0, {"Building costs"});
  t.Set(1, {"Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold"});
  t.Set(3, {"Town buildings"});
  auto row = [](std::array<int, 7> c) {
    std::vector<std::string> r;
    for (int v : c) r.push_back(Num(v));
    return r;
  };
  for (int type = 0; type < 8; ++type) {
    int rare = TOWN_RARE[type];
    for (int b = 17; b <= 25; ++b) {
      std::array<int, 7> c{5, 0, 0, 0, 0, 0, 1000 + 250 * (b - 17)};
      if (b == 22 || b == 23) c[rare] = 5;
      t.Set(4 + 11 * type + (b - 17), row(c));
    }
    for (int level = 0; level < 7; ++level) {
      static constexpr int BASE_GOLD[7] = {400, 1000, 1200, 1600, 2500, 4000, 15000};
      static constexpr int UP_GOLD[7] = {1000, 1000, 1500, 2000, 3000, 5000, 20000};
      std::array<int, 7> base{5 + level, 0, 5 + level, 0, 0, 0, BASE_GOLD[level]};
      std::array<int, 7> up{5, 0, 5, 0, 0, 0, UP_GOLD[level]};
      if (level >= 3) base[rare] = 2 * (level - 2);
      if (level >= 2) up[rare] = 3 * (level - 1);
      t.Set(114 + 16 * type + level, row(base));
      t.Set(114 + 16 * type + 7 + level, row(up));
    }
  }
  t.Set(91, {"Common buildings"});
  static constexpr std::array<int, 7> GENERAL[17] = {
      {5, 0, 5, 0, 0, 0, 2000},  {5, 4, 5, 4, 4, 4, 1000},  {5, 6, 5, 6, 6, 6, 1000}, {5, 8, 5, 8, 8, 8, 1000},
      {5, 10, 5, 10, 10, 10, 1000}, {5, 0, 0, 0, 0, 0, 500}, {20, 0, 0, 0, 0, 0, 2000}, {20, 0, 20, 0, 0, 0, 5000},
      {0, 0, 5, 0, 0, 0, 2500},  {10, 0, 10, 0, 0, 0, 5000}, {0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 2500},
      {0, 0, 0, 0, 0, 0, 5000},  {0, 0, 0, 0, 0, 0, 10000},  {5, 0, 0, 0, 0, 0, 500},   {0, 0, 5, 0, 0, 0, 5000},
      {5, 0, 0, 0, 0, 0, 1000}};
  for (int b = 0; b <= 16; ++b) t.Set(93 + b, row(GENERAL[b]));
  t.Set(112, {"Dwellings"});
  return t.Text();
}

std::string MakeTavernRumours() {
  static const char* const OPENERS[16] = {
      "They say", "A trader swore", "The miller's boy heard", "An old soldier claims", "Word from the coast is",
      "The priest whispers", "A drunk bard sang", "The ferryman believes", "Scouts report", "Rumour has it",
      "The blacksmith insists", "A pilgrim told me", "The innkeeper's cat knows", "Folk in the hills say",
      "A wandering seer said", "The night watch swears"};
  static const char* const ENDINGS[16] = {
      "that a dragon sleeps beneath the northern hills.", "that gold can be found where two rivers meet.",
      "that the old king's crown was never buried.", "that wolves have learned to open gates.",
      "that the swamp lights are lost souls.", "that a hero once drank this whole tavern dry.",
      "that the grail shines only for the patient.", "that the mountain giants trade in riddles.",
      "that the sea serpents fear the sound of bells.", "that an army of bones marches at new moon.",
      "that the eastern roads are safe this week.", "that no mage has ever read the whole codex.",
      "that the best ale is brewed in the Hold.", "that a sunken crypt guards a fortune.",
      "that the stars fell once and may fall again.", "that the obelisks point the way to the grail."};
  std::string text;
  for (int i = 0; i < 256; ++i)
    text += std::string(OPENERS[i % 16]) + " " + ENDINGS[(i / 16 + i) % 16] + "\r\n";
  return text;
}

}  // namespace

std::map<std::string, std::string> MakeWorldTables() {
  return {
      {"crtraits.txt", MakeCreatureTraits()},    {"cranim.txt", MakeCreatureAnim()},
      {"crbanks.txt", MakeCreatureBanks()},      {"artraits.txt", MakeArtifactTraits()},
      {"artslots.txt", MakeArtifactSlots()},     {"sptraits.txt", MakeSpellTraits()},
      {"hotraits.txt", MakeHeroTraits()},        {"HeroSpec.txt", MakeHeroSpecialties()},
      {"hctraits.txt", MakeHeroClassTraits()},   {"sstraits.txt", MakeSecondarySkills()},
      {"ballist.txt", MakeBallista()},           {"movement.txt", MakeMovement()},
      {"building.txt", MakeBuildingCosts()},     {"randtvrn.txt", MakeTavernRumours()},
  };
}

void AddWorldTables(DataSet& data) {
  for (const auto& [name, text] : MakeWorldTables()) data.AddText(name, text);
}
