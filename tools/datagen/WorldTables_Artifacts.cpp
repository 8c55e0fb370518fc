// The artifact tables of the world: every artifact's name, cost, body slots, class and
// description, and the names of the body slots.
#include "WorldTablesKit.h"

#include <string>
#include <vector>

#include "world/tables/ArtifactTraits.h"

namespace datagen::worldtables {

namespace {

// Builds two text tables, one with a row per artifact and one with a row per body slot.
// MakeArtifactTraits writes two heading rows, then asks ArtifactRow for the fields of each id.
// ArtifactRow takes the name and description from NAMED_ARTIFACTS or composes them from the word
// lists, while slots, class and cost follow from the id alone. Slot numbers are indexes into
// SLOT_NAMES, but the artifact table lists them from 17 down to 0, so its heading and its marks
// must be reversed alike.
const char* const SLOT_NAMES[NUM_BODY_SLOTS] = {
    "Head", "Shoulders", "Neck", "Right hand", "Left hand", "Torso", "Right ring", "Left ring", "Feet",
    "First pocket", "Second pocket", "Third pocket", "Fourth pocket", "First war machine", "Second war machine",
    "Third war machine",
    "Catapult", "Spell book"};

// A hand-written name and description for one artifact id. An id without an entry, such as 7 or
// 72, gets composed words in ArtifactRow.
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

// ArtifactRow picks an adjective by id % 12 and an owner by (id / 12) % 10, so the lengths of
// these lists are tied to those literals. The pair of picks is different for all ids below 120.
const char* const ARTIFACT_ADJECTIVES[] = {"Gleaming", "Old", "Carved", "Silver", "Runed", "Polished", "Ancient",
                                           "Gilded", "Blackened", "Jade", "Ivory", "Amber"};
// Indexed by id % 10. Entries 0 to 8 line up with body slots 0 to 8, and entry 9 covers the four
// pockets.
const char* const ARTIFACT_NOUNS_BY_SLOT[] = {"Helm", "Pauldrons", "Amulet", "Sword", "Shield", "Breastplate",
                                              "Ring", "Ring", "Boots", "Charm"};
const char* const ARTIFACT_OWNERS[] = {"the Watch", "the Dawn", "the Deep", "the Wanderer", "the North Wind",
                                       "the Fallen King", "the Old Oak", "the Ember", "the Tide", "the Stone"};

// The body slot an artifact fits, by its id.
int ArtifactSlotGroup(int id) { return id % 10; }

// Returns the 22 fields of one artifact: name, cost, 18 slot marks, class and description. A slot
// field left empty means the artifact does not fit there.
std::vector<std::string> ArtifactRow(int id) {
  std::vector<std::string> row(22, "");
  std::string name, description;
  for (const NamedArtifact& a : NAMED_ARTIFACTS)
    if (a.id == id) {
      name = a.name;
      description = a.description;
    }
  int group = ArtifactSlotGroup(id);
  // No entry was found, so the words are composed. Id 72 gives group 2, adjective 0 and owner 6,
  // "Gleaming Amulet of the Old Oak", and it sharpens attack because 72 % 4 is 0.
  if (name.empty()) {
    name = std::string(ARTIFACT_ADJECTIVES[id % 12]) + " " + ARTIFACT_NOUNS_BY_SLOT[group] + " of " +
           ARTIFACT_OWNERS[(id / 12) % 10];
    static const char* const BONUS[] = {"attack", "defense", "spell power", "knowledge"};
    description = "A prized " + std::string(ARTIFACT_NOUNS_BY_SLOT[group]) + " said to sharpen its bearer's " +
                  BONUS[id % 4] + ".";
  }
  // Slots: column 2 + k marks body slot 17 - k.
  auto mark = [&row](int slot) { row[2 + (17 - slot)] = "x"; };
  // These defaults stay for ids 0 to 6, except that the cost of the war machines 4 to 6 is set
  // near the end.
  char cls = 'S';
  int cost = 0;
  if (id == 0) {
    mark(17);
  } else if (id == 1) {
    // A scroll may go in any of the four pockets, slots 9 to 12.
    for (int s = 9; s <= 12; ++s) mark(s);
  } else if (id == 2) {
    // The grail is carried, never worn.
  } else if (id == 3) {
    mark(16);
  } else if (id >= 4 && id <= 6) {
    // Ids 4, 5 and 6 take the war machine slots 13, 14 and 15 in turn; the siege engine has the
    // catapult slot, 16, to itself.
    mark(13 + (id - 4));
  } else {
    // Both ring groups mark both ring slots, so a ring fits either hand; group 9 likewise fits any
    // pocket. The other groups mark the single slot of their own number.
    switch (group) {
      case 6: case 7: mark(6); mark(7); break;
      case 9: for (int s = 9; s <= 12; ++s) mark(s); break;
      default: mark(group); break;
    }
    // Classes are consecutive id ranges, and the cost climbs within each: T runs from 500 at id 7
    // to 1660 at id 36, N from 1800 to 3840, J from 4500 to 7800, and R starts at 10000 with id
    // 106. The ranges of cost do not overlap, so a later class costs more than any artifact of an
    // earlier one.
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
  // These equal the gold costs in the creature table, where the tent comes before the wagon: 2500
  // for the bolt thrower, 1000 for the wagon, 750 for the tent.
  if (id >= 4 && id <= 6) cost = id == 4 ? 2500 : id == 5 ? 1000 : 750;
  row[0] = name;
  row[1] = Num(cost);
  row[20] = std::string(1, cls);
  row[21] = description;
  return row;
}

}  // namespace

// An artifact sits in row id + 2, below the two headings. ARTIFACT_TABLE_MIN_ROWS must therefore
// be at least NUM_ARTIFACTS + 2, or Set throws std::out_of_range; surplus rows come out as blank
// lines.
std::string MakeArtifactTraits() {
  TextTableBuilder t(ARTIFACT_TABLE_MIN_ROWS);
  std::vector<std::string> heading = {"Name", "Cost"};
  // Reversed like the marks in ArtifactRow: column 2 is slot 17, Spell book, and column 19 is slot
  // 0, Head.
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
  // This table has no heading rows: row number and slot number are the same.
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) t.Set(s, {SLOT_NAMES[s]});
  return t.Text();
}

}  // namespace datagen::worldtables
