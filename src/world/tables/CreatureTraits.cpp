/*
 * Owns the creature table and answers questions about ids, costs and flags. During static
 * initialisation the compiled-in rows fill one part of every record; parsing "crtraits.txt" later
 * overlays the remaining columns on a copy of what is there, so the built-in part survives. Both
 * parse entry points share one row routine that validates before it commits. The lookups below
 * read the live table or work on id arithmetic alone, so costs stay zero until the text table has
 * been loaded.
 */
#include "world/tables/CreatureTraits.h"

namespace {

struct BuiltInCreature {
  int32_t town;
  int32_t level;
  const char* soundPrefix;
  const char* combatSprite;
  int32_t flags;
};

// The position in this list is the creature id, so rows must not be reordered or inserted in the
// middle: the table row mapping, the upgrade pairing and the war machine range all count on it.
// The level field is stored separately because position does not always follow it. In town 7, ids
// 102-103 have level 4, 104-105 level 2 and 106-107 level 3.
constexpr BuiltInCreature BUILT_IN[NUM_CREATURES] = {
    {0, 0, "pike", "cpkman.def", 0x10},
    {0, 0, "halb", "chalbd.def", 0x10},
    {0, 1, "lcrs", "clcbow.def", 0x14},
    {0, 1, "hcrs", "chcbow.def", 0x8014},
    {0, 2, "grif", "cgriff.def", 0x13},
    {0, 2, "rgrf", "crgrif.def", 0x13},
    {0, 3, "swrd", "csword.def", 0x10},
    {0, 3, "crus", "ccrusd.def", 0x8010},
    {0, 4, "monk", "cmonkk.def", 0x14},
    {0, 4, "zelt", "czealt.def", 0x1014},
    {0, 5, "cava", "ccavlr.def", 0x11},
    {0, 5, "chmp", "cchamp.def", 0x11},
    {0, 6, "angl", "cangel.def", 0x112},
    {0, 6, "aagl", "crangl.def", 0x113},
    {1, 0, "cntr", "ccentr.def", 0x11},
    {1, 0, "ecnt", "cecent.def", 0x11},
    {1, 1, "dwrf", "cdwarf.def", 0x10},
    {1, 1, "bdrf", "cbdwar.def", 0x10},
    {1, 2, "welf", "celf.def", 0x14},
    {1, 2, "gelf", "cgrelf.def", 0x8014},
    {1, 3, "pega", "cpegas.def", 0x13},
    {1, 3, "apeg", "capegs.def", 0x13},
    {1, 4, "tree", "ctree.def", 0x10},
    {1, 4, "btre", "cbtree.def", 0x10},
    {1, 5, "unic", "cunico.def", 0x11},
    {1, 5, "wunc", "cwunic.def", 0x11},
    {1, 6, "grdr", "cgdrag.def", 0x9b},
    {1, 6, "godr", "cddrag.def", 0x9b},
    {2, 0, "agrm", "cgrema.def", 0x10},
    {2, 0, "mgrm", "cgremm.def", 0x14},
    {2, 1, "sgrg", "cgargo.def", 0x2},
    {2, 1, "ogrg", "cogarg.def", 0x2},
    {2, 2, "sglm", "csgole.def", 0x20400},
    {2, 2, "iglm", "cigole.def", 0x20400},
    {2, 3, "mage", "cmage.def", 0x1014},
    {2, 3, "amag", "camage.def", 0x1814},
    {2, 4, "geni", "cgenie.def", 0x12},
    {2, 4, "calf", "csulta.def", 0x12},
    {2, 5, "nsen", "cnaga.def", 0x10011},
    {2, 5, "ngrd", "cnagag.def", 0x10011},
    {2, 6, "ltit", "cltita.def", 0x610},
    {2, 6, "gtit", "cgtita.def", 0x1614},
    {3, 0, "impp", "cimp.def", 0x10},
    {3, 0, "fmlr", "cfamil.def", 0x10},
    {3, 1, "gogg", "cgog.def", 0x14},
    {3, 1, "mgog", "cmagog.def", 0x100014},
    {3, 2, "hhnd", "chhoun.def", 0x11},
    {3, 2, "cerb", "ccerbu.def", 0x90011},
    {3, 3, "shdm", "cohdem.def", 0x10},
    {3, 3, "dhdm", "cthdem.def", 0x10},
    {3, 4, "pfnd", "cpfien.def", 0x10},
    {3, 4, "pfoe", "cpfoe.def", 0x10},
    {3, 5, "efrt", "cefree.def", 0x4012},
    {3, 5, "esul", "cefres.def", 0x4012},
    {3, 6, "devl", "cdevil.def", 0x10110},
    {3, 6, "advl", "cadevl.def", 0x10110},
    {4, 0, "skel", "cskele.def", 0x60400},
    {4, 0, "sklw", "cwskel.def", 0x60400},
    {4, 1, "zomb", "czombi.def", 0x60400},
    {4, 1, "zmbl", "czomlo.def", 0x60400},
    {4, 2, "wght", "cwight.def", 0x60402},
    {4, 2, "wrth", "cwrait.def", 0x60402},
    {4, 3, "vamp", "cvamp.def", 0x70402},
    {4, 3, "nosf", "cnosfe.def", 0x70402},
    {4, 4, "lich", "clich.def", 0x160404},
    {4, 4, "plch", "cplich.def", 0x160404},
    {4, 5, "bknt", "cbknig.def", 0x60401},
    {4, 5, "blrd", "cblord.def", 0x60401},
    {4, 6, "bodr", "cndrgn.def", 0x60483},
    {4, 6, "ghdr", "chdrgn.def", 0x60483},
    {5, 0, "trog", "ctrogl.def", 0x10},
    {5, 0, "itrg", "citrog.def", 0x10},
    {5, 1, "harp", "charpy.def", 0x12},
    {5, 1, "hhag", "charph.def", 0x10012},
    {5, 2, "bhdr", "cbehol.def", 0x1814},
    {5, 2, "evli", "ceveye.def", 0x1814},
    {5, 3, "medu", "cmedus.def", 0x1015},
    {5, 3, "medq", "cmeduq.def", 0x1015},
    {5, 4, "mino", "cminot.def", 0x10},
    {5, 4, "mink", "cminok.def", 0x10},
    {5, 5, "mant", "cmcore.def", 0x13},
    {5, 5, "scrp", "ccmcor.def", 0x13},
    {5, 6, "rddr", "crdrgn.def", 0x9b},
    {5, 6, "bkdr", "cbdrgn.def", 0x9b},
    {6, 0, "gbln", "cgobli.def", 0x10},
    {6, 0, "hgob", "chgobl.def", 0x10},
    {6, 1, "gwrd", "cbwlfr.def", 0x11},
    {6, 1, "hgwr", "cuwlfr.def", 0x8011},
    {6, 2, "oorc", "corc.def", 0x14},
    {6, 2, "orcc", "corcch.def", 0x14},
    {6, 3, "ogre", "cogre.def", 0x10},
    {6, 3, "ogrm", "cogmag.def", 0x10},
    {6, 4, "rocc", "croc.def", 0x13},
    {6, 4, "tbrd", "ctbird.def", 0x13},
    {6, 5, "ccyc", "ccyclr.def", 0x34},
    {6, 5, "cycl", "ccycllor.def", 0x34},
    {6, 6, "ybmh", "cybehe.def", 0x91},
    {6, 6, "bmth", "cabehe.def", 0x91},
    {7, 0, "gnol", "cgnoll.def", 0x10},
    {7, 0, "gnlm", "cgnolm.def", 0x10},
    {7, 1, "pliz", "cpliza.def", 0x14},
    {7, 1, "aliz", "caliza.def", 0x14},
    {7, 4, "cgor", "ccgorg.def", 0x11},
    {7, 4, "bgor", "cbgog.def", 0x11},
    {7, 2, "dfly", "cdrfly.def", 0x12},
    {7, 2, "fdfl", "cdrfir.def", 0x12},
    {7, 3, "basl", "cbasil.def", 0x11},
    {7, 3, "gbas", "cgbasi.def", 0x11},
    {7, 5, "wyvn", "cwyver.def", 0x13},
    {7, 5, "wyvm", "cwyvmn.def", 0x13},
    {7, 6, "hydr", "chydra.def", 0x90091},
    {7, 6, "chyd", "cchydr.def", 0x90091},
    {-1, 3, "aelm", "caelem.def", 0x20000},
    {-1, 4, "eelm", "ceelem.def", 0x20000},
    {-1, 3, "felm", "cfelem.def", 0x24000},
    {-1, 3, "welm", "cwelem.def", 0x20001},
    {-1, 4, "gglm", "cggole.def", 0x20400},
    {-1, 5, "dglm", "cdgole.def", 0x20400},
    {-1, 0, "cata", "smcata.def", 0x20465},
    {-1, 4, "ball", "smbal.def", 0x31445},
    {-1, 0, "faid", "smtent.def", 0x20441},
    {-1, 0, "cart", "smcart.def", 0x20440},
};

// Sets the five built-in fields and leaves the others at their member defaults, for example 1 hit
// point and an AI value of 1. The pointers refer to string literals, so copying a record needs no
// care about their lifetime.
std::array<CreatureTraits, NUM_CREATURES> MakeBuiltIn() {
  std::array<CreatureTraits, NUM_CREATURES> t{};
  for (int i = 0; i < NUM_CREATURES; ++i) {
    t[i].town = BUILT_IN[i].town;
    t[i].level = BUILT_IN[i].level;
    t[i].soundPrefix = BUILT_IN[i].soundPrefix;
    t[i].combatSprite = BUILT_IN[i].combatSprite;
    t[i].flags = BUILT_IN[i].flags;
  }
  return t;
}

bool ParseRowInto(CreatureTraits& c, const TableRow& row) {
  using table::Int;
  // Begins as a copy of the current record so that town, level, soundPrefix, combatSprite and
  // flags, which no column supplies, are carried through the final move into c.
  CreatureTraits n = c;
  n.nameSingular = table::Text(row, 0);
  n.namePlural = table::Text(row, 1);
  n.abilityText = table::Text(row, 22);
  for (int r = 0; r < 7; ++r) {
    // Each number is checked as an int before it is narrowed to 16 bits. A cost of 40000 is
    // refused here instead of turning negative in the cast.
    int v = Int(row, 2 + r);
    if (v < 0 || v > INT16_MAX) return false;
    n.cost[r] = static_cast<int16_t>(v);
  }
  int fight = Int(row, 9), ai = Int(row, 10), c12 = Int(row, 12);
  // The AI value has a lower limit of 1 while the fight value may be 0. Column 12 may be negative
  // and just has to fit in 16 bits.
  if (fight < 0 || fight > INT16_MAX || ai < 1 || ai > INT16_MAX || c12 < INT16_MIN || c12 > INT16_MAX) return false;
  n.fightValue = static_cast<int16_t>(fight);
  n.aiValue = static_cast<int16_t>(ai);
  n.column12 = static_cast<int16_t>(c12);
  n.growth = Int(row, 11);
  n.hitPoints = Int(row, 13);
  n.speed = Int(row, 14);
  n.attack = Int(row, 15);
  n.defence = Int(row, 16);
  n.damageMin = Int(row, 17);
  n.damageMax = Int(row, 18);
  n.shots = Int(row, 19);
  n.monsterCountMin = Int(row, 20);
  n.monsterCountMax = Int(row, 21);
  // These fields are already stored in n, which is harmless because n is discarded on failure. The
  // last limit is an integer division: 4095 / 2 is 2047, so a group maximum of 2047 passes
  // (doubled 4094) and 2048 fails (doubled 4096).
  if (n.growth < 0 || n.growth > INT16_MAX || n.hitPoints < 1 || n.speed < 0 || n.speed > MAX_CREATURE_SPEED ||
      n.attack < 0 || n.defence < 0 || n.damageMin < 0 || n.damageMax < n.damageMin || n.shots < 0 ||
      n.monsterCountMin < 0 || n.monsterCountMax < n.monsterCountMin || n.monsterCountMax > 4095 / 2)
    return false;
  // The one write to the caller's record, reached after all checks have passed.
  c = std::move(n);
  return true;
}

}  // namespace

std::array<CreatureTraits, NUM_CREATURES> creatureTraits = MakeBuiltIn();

// Each town block takes 17 rows, 14 of them creatures, and the first block starts at row 2. Id 14
// is therefore at 2 + 17 + 0 = 19 and id 111 at 2 + 119 + 13 = 134. Neutral ids 112-117 use rows
// 138-143 and war machines 147-150, which is why a table needs at least 151 rows. The id is not
// checked here, so callers must pass 0 to NUM_CREATURES - 1.
int CreatureTableRow(int id) {
  if (id < NUM_TOWN_CREATURES) return 2 + (id / 14) * 17 + id % 14;
  if (id < NUM_MAP_CREATURES) return 138 + (id - NUM_TOWN_CREATURES);
  return 147 + (id - NUM_MAP_CREATURES);
}

// Replaces one live record directly; the other creatures are untouched whether or not the row is
// accepted.
bool ParseCreatureTraitsRow(int id, const TableRow& row) {
  if (id < 0 || id >= NUM_CREATURES) return false;
  return ParseRowInto(creatureTraits[id], row);
}

bool ParseCreatureTraits(const TableRows& rows) {
  if (rows.size() < CREATURE_TABLE_MIN_ROWS) return false;
  // The copy carries the built-in fields into the new table and keeps a failure halfway through
  // from leaving old and new rows mixed.
  auto scratch = creatureTraits;
  for (int id = 0; id < NUM_CREATURES; ++id)
    if (!ParseRowInto(scratch[id], rows[CreatureTableRow(id)])) return false;
  creatureTraits = std::move(scratch);
  return true;
}

bool LoadCreatureTraits() {
  auto rows = FetchTable("crtraits.txt");
  // The fetched result is tested before it is dereferenced, so a failed fetch returns false with
  // the table as it was.
  return rows && ParseCreatureTraits(*rows);
}

// Pure id arithmetic that yields the base form; the level field is not consulted. Town 3, level 2
// gives 42 + 4 = 46. The fallback 0 is itself a valid creature id, so a caller cannot tell bad
// arguments from town 0, level 0.
int GetTownCreatureType(int townType, int level) {
  if (townType < 0 || townType > 7 || level < 0 || level > 6) return 0;
  return 14 * townType + 2 * level;
}

// The upper bound matters as much as the parity test: 112 is even too, but neutral creatures have
// no upgraded form at id + 1.
bool IsUpgradableCreature(int id) { return id >= 0 && id < NUM_TOWN_CREATURES && id % 2 == 0; }
int GetUpgradedCreature(int id) { return IsUpgradableCreature(id) ? id + 1 : -1; }
// Tests the id range, not the flag; the same four ids are the ones that carry CREATURE_WAR_MACHINE
// in the built-in rows.
bool IsWarMachine(int id) { return id >= 118 && id <= 121; }

void GetCreatureCost(int type, std::array<int32_t, 7>& costs) {
  // Cleared before the range check so that an id outside the table leaves zeros, not the caller's
  // earlier contents.
  costs.fill(0);
  if (type < 0 || type >= NUM_CREATURES) return;
  for (int r = 0; r < 7; ++r) costs[r] = creatureTraits[type].cost[r];
}

void GetCreatureUpgradeCost(int type, int count, std::array<int32_t, 7>& costs) {
  costs.fill(0);
  // Checks type + 1 because that record is read as well, which excludes the last id, 121. Whether
  // type really is a base form is not tested; IsUpgradableCreature answers that.
  if (type < 0 || type + 1 >= NUM_CREATURES) return;
  const auto& from = creatureTraits[type].cost;
  const auto& to = creatureTraits[type + 1].cost;
  // With gold costs of 60 and 75 and a count of 10, the gold entry is (75 - 60) * 10 = 150. A
  // resource that the upgraded form needs less of comes out negative, as nothing is clamped.
  for (int r = 0; r < 7; ++r) costs[r] = (to[r] - from[r]) * count;
}

bool CreatureHasFlag(int id, int32_t flag) {
  // The range test comes first and guards the array access. For a mask of several bits, one
  // matching bit is enough to return true.
  return id >= 0 && id < NUM_CREATURES && (creatureTraits[id].flags & flag) != 0;
}
bool IsUndeadCreature(int id) { return CreatureHasFlag(id, CREATURE_UNDEAD); }
