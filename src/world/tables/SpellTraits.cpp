/*
 * Builds the spell records from two sources. The built-in half is copied into spellTraits during
 * static initialisation; the text half is laid over it later, row by row, when the table is
 * loaded. Parsing works on copies and replaces a record, or the whole array, only after the checks
 * pass. The target query reads only built-in flags, so its answers do not depend on the text
 * table.
 */
#include "world/tables/SpellTraits.h"

namespace {

struct BuiltInSpell {
  int32_t kind;
  const char* sound;
  int32_t animation;
  int32_t flags;
};

// The position in this list is the spell id, the same id that SpellTableRow maps to a text row, so
// entries cannot be reordered or inserted without moving every later spell.
constexpr BuiltInSpell BUILT_IN[NUM_SPELLS] = {
    {0, "SummBoat.wav", -1, 0x80002},
    {0, "ScutBoat.wav", -1, 0x2},
    {0, "Visions.wav", -1, 0x2},
    {0, nullptr, -1, 0x2},
    {0, "Disguise.wav", -1, 0x2},
    {0, nullptr, -1, 0x2},
    {0, "FlySpell.wav", -1, 0x80002},
    {0, "WatrWalk.wav", -1, 0x80002},
    {0, "Telptout.wav", -1, 0x80002},
    {0, "Telptout.wav", -1, 0x80002},
    {0, nullptr, 55, 0x81},
    {0, nullptr, 47, 0x81},
    {0, "Forcefld.wav", -1, 0x81},
    {0, "Firewall.wav", 65, 0x81},
    {0, "Erthquak.wav", -1, 0x80001},
    {-1, "MagicBlt.wav", 64, 0x4211},
    {-1, "IceRay.wav", 46, 0x4211},
    {-1, "LightBlt.wav", 49, 0x4211},
    {-1, "Decay.wav", 10, 0x5211},
    {0, "Chainlte.wav", 38, 0x8211},
    {0, "Frosting.wav", 45, 0x4281},
    {0, "Spontcomb.wav", 53, 0x4281},
    {0, "Fireblst.wav", 9, 0x8281},
    {0, "Meteor.wav", 16, 0x4281},
    {0, "Deathrip.wav", 8, 0x11201},
    {0, "Sacbreth.wav", 29, 0x10201},
    {0, "Firestrm.wav", 12, 0x10201},
    {1, "Shield.wav", 27, 0x22845},
    {1, "Airsheld.wav", 2, 0x22845},
    {1, "Fireshld.wav", 11, 0x22815},
    {1, "Protecta.wav", 22, 0x22845},
    {1, "Protectf.wav", 24, 0x22845},
    {1, "Protectw.wav", 23, 0x22845},
    {1, "Protecte.wav", 26, 0x22845},
    {1, "Antimagk.wav", 5, 0x22815},
    {0, "Dispell.wav", 41, 0x20041},
    {1, "Backlash.wav", 3, 0x22815},
    {1, "Cure.wav", 39, 0x20841},
    {1, "Resurect.wav", 50, 0x41011},
    {1, "Animdead.wav", 4, 0x41011},
    {1, "Sacrif1.wav", 52, 0x1011},
    {1, "Bless.wav", 36, 0x20845},
    {-1, "Curse", 40, 0x20045},
    {1, "BloodLus.wav", -1, 0x21845},
    {1, "Precison.wav", 25, 0x20845},
    {-1, "Weakness.wav", 56, 0x20045},
    {1, "Tuffskin.wav", 54, 0x22845},
    {-1, "Disruptr.wav", 14, 0x20011},
    {1, "Prayer.wav", 0, 0x20845},
    {1, "Mirth.wav", 20, 0x20c45},
    {-1, "Sorrow.wav", 30, 0x20445},
    {1, "Fortune.wav", 18, 0x20845},
    {-1, "Misfort.wav", 48, 0x20045},
    {1, "Tailwind.wav", 31, 0x21845},
    {-1, "Muckmire.wav", 19, 0x21045},
    {1, "Slayer.wav", 28, 0x20815},
    {1, "Frenzy.wav", 17, 0x20c15},
    {-1, "Fear.wav", 15, 0x20415},
    {1, "Cntrstrk.wav", 7, 0x23845},
    {-1, "Berserk.wav", 35, 0x21485},
    {-1, "Hypnotiz.wav", 21, 0x41415},
    {-1, "Forget.wav", 42, 0x1425},
    {-1, "Blind.wav", 6, 0x21415},
    {1, "TelptOut.wav", -1, 0x21011},
    {0, "Removeob.wav", 34, 0x101},
    {1, "Clone.wav", -1, 0x21011},
    {0, "SumnElm.wav", -1, 0x40001},
    {0, "SumnElm.wav", -1, 0x40001},
    {0, "SumnElm.wav", -1, 0x40001},
    {0, "SumnElm.wav", -1, 0x40001},
    {-1, "Paralyze.wav", -1, 0x101c},
    {-1, "Poison.wav", 67, 0x101c},
    {-1, "Bind.wav", 68, 0x1018},
    {-1, "Disease.wav", 69, 0x101c},
    {-1, "Paralyze.wav", 70, 0x101c},
    {-1, "Age.wav", 71, 0x101c},
    {0, "Deathcld.wav", 72, 0x18},
    {-1, "LightBlt.wav", 49, 0x218},
    {-1, "Dispell.wav", 41, 0x18},
    {-1, "Deathstr.wav", 80, 0x18},
};

std::array<SpellTraits, NUM_SPELLS> MakeBuiltIn() {
  std::array<SpellTraits, NUM_SPELLS> t{};
  for (int i = 0; i < NUM_SPELLS; ++i) {
    t[i].kind = BUILT_IN[i].kind;
    t[i].sound = BUILT_IN[i].sound;
    t[i].animation = BUILT_IN[i].animation;
    t[i].flags = BUILT_IN[i].flags;
  }
  return t;
}

bool ParseRowInto(SpellTraits& s, const TableRow& row) {
  using table::Int;
  // Starting from a copy carries over kind, sound, animation and flags, which the row does not
  // supply, and leaves s untouched if a check below fails.
  SpellTraits n = s;
  n.name = table::Text(row, 0);
  n.shortName = table::Text(row, 1);
  n.level = Int(row, 2);
  // A missing or non-numeric level reads as 0 and is rejected here, whereas an empty cost or
  // effect also reads as 0 but is accepted.
  if (n.level < 1 || n.level > 5) return false;
  // The columns run from Earth down to Air, the reverse of the bit order: marks in columns 3 and 6
  // give 8 | 1 = 9.
  n.schools = (table::IsMark(row, 3) ? SCHOOL_EARTH : 0) | (table::IsMark(row, 4) ? SCHOOL_WATER : 0) |
              (table::IsMark(row, 5) ? SCHOOL_FIRE : 0) | (table::IsMark(row, 6) ? SCHOOL_AIR : 0);
  for (int i = 0; i < 4; ++i) {
    n.cost[i] = Int(row, 7 + i);
    n.effect[i] = Int(row, 12 + i);
    n.aiValue[i] = Int(row, 24 + i);
    n.description[i] = table::Text(row, 28 + i);
    if (n.cost[i] < 0 || n.effect[i] < 0) return false;
  }
  // Neither power nor the AI values are range-checked, so negative numbers are accepted for both.
  n.power = Int(row, 11);
  for (int t = 0; t < 8; ++t) {
    n.guildChance[t] = Int(row, 16 + t);
    if (n.guildChance[t] < 0) return false;
  }
  s = std::move(n);
  return true;
}

}  // namespace

std::array<SpellTraits, NUM_SPELLS> spellTraits = MakeBuiltIn();

// The text table has three separate blocks with three skipped rows between them: ids 0-9 are rows
// 5-14, ids 10-69 are rows 18-77 and ids 70-79 are rows 81-90. The last row, 90, is why 91 rows
// are the minimum. The id is not checked here; callers pass 0-79.
int SpellTableRow(int id) {
  if (id < 10) return 5 + id;
  if (id < 70) return 18 + (id - 10);
  return 81 + (id - 70);
}

bool ParseSpellTraitsRow(int id, const TableRow& row) {
  return id >= 0 && id < NUM_SPELLS && ParseRowInto(spellTraits[id], row);
}

bool ParseSpellTraits(const TableRows& rows) {
  if (rows.size() < SPELL_TABLE_MIN_ROWS) return false;
  // All 80 rows are parsed into this copy first, so one bad row near the end cannot leave a mix of
  // old and new spells.
  auto scratch = spellTraits;
  for (int id = 0; id < NUM_SPELLS; ++id)
    if (!ParseRowInto(scratch[id], rows[SpellTableRow(id)])) return false;
  spellTraits = std::move(scratch);
  return true;
}

bool LoadSpellTraits() {
  auto rows = FetchTable("sptraits.txt");
  return rows && ParseSpellTraits(*rows);
}

bool SpellNeedsTargetAtLevel(int spell, int schoolLevel) {
  if (spell < 0 || spell >= NUM_SPELLS) return false;
  int32_t f = spellTraits[spell].flags;
  // Bit 0x10 asks for a target at every level, 0x40 only below level 3 and 0x20 only below level
  // 2. Spell 27 (0x22845) has 0x40 without 0x10, so it needs a target at level 2 but not at 3;
  // spell 61 (0x1425) has only 0x20 and already stops needing one at level 2.
  return (f & 0x10) || ((f & 0x40) && schoolLevel < 3) || ((f & 0x20) && schoolLevel < 2);
}
