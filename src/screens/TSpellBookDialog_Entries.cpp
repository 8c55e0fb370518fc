// The spell book's listing: which spells a tab shows and in what order, how the list falls into
// spreads, the tab order of the strip, the page the book remembers between openings, and the
// spells' descriptions.
#include <algorithm>
#include <cctype>

#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "screens/TSpellBookDialog.h"
#include "world/Hero.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SCHOOL_PICTURE_SLOTS = 2;  // the places the school's picture covers on spread 0
constexpr int TEXT_LEVEL_NAME = 172;     // + level 1-5: the name of the spell's level
constexpr int TEXT_DAMAGE = 344;
constexpr int FLAG_DAMAGE = 0x200;
constexpr int PRIMARY_POWER = 2;
// The tab strip from the top.
constexpr int TAB_ORDER[5] = {SCHOOL_AIR, SCHOOL_EARTH, SCHOOL_FIRE, SCHOOL_WATER, SPELL_TAB_ALL};

// Any value other than the all-schools tab counts as a single school, which reserves the picture's
// two places on the first spread.
bool SingleSchool(int tab) { return tab != SPELL_TAB_ALL; }

int CompareWithoutCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  // The cast matters: std::tolower is undefined for negative values, which accented letters have
  // where char is signed. If one name is the beginning of the other, the shorter comes first.
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

SpellBook::RememberedPage remembered;

}  // namespace

// Under a single school all entries carry the same school, so only level and name decide there.
bool CompareSpellBookEntries(const SpellBookEntry& a, const SpellBookEntry& b) {
  const SpellTraits& ta = spellTraits[static_cast<size_t>(a.spell)];
  const SpellTraits& tb = spellTraits[static_cast<size_t>(b.spell)];
  if (ta.level != tb.level) return ta.level < tb.level;
  if (a.school != b.school) return a.school < b.school;
  return CompareWithoutCase(ta.name, tb.name) < 0;
}

std::vector<SpellBookEntry> ListSpellBookEntries(const Hero& hero, int tab, int kind, bool expert) {
  std::vector<SpellBookEntry> entries;
  for (int spell = 0; spell < NUM_CASTABLE_SPELLS; ++spell) {
    const SpellTraits& t = spellTraits[static_cast<size_t>(spell)];
    // The all-schools tab, 15, has all four school bits set and so matches a spell of any school.
    if (!hero.inBook[static_cast<size_t>(spell)] || !(t.schools & tab) || !(t.flags & kind)) continue;
    SpellBookEntry e;
    e.spell = spell;
    e.school = SingleSchool(tab) ? tab : hero.GetBestSchool(t.schools);
    // The level comes from the hero's best school for the spell even under a single school's tab.
    // A spell of air and fire listed under fire gets the fire frame, but the level of whichever of
    // the two is better.
    e.schoolLevel = hero.GetSchoolLevel(hero.GetBestSchool(t.schools), expert);
    entries.push_back(e);
  }
  std::stable_sort(entries.begin(), entries.end(), CompareSpellBookEntries);
  return entries;
}

// All schools start their spreads at entries 0, 12 and 24; a single school at 0, 10 and 22,
// because its first spread holds two fewer.
int FirstEntryOfSpread(int spread, int tab) {
  if (spread <= 0) return 0;
  return SPELL_BOOK_SLOTS * spread - (SingleSchool(tab) ? SCHOOL_PICTURE_SLOTS : 0);
}

int FirstSlotOfSpread(int spread, int tab) { return spread == 0 && SingleSchool(tab) ? SCHOOL_PICTURE_SLOTS : 0; }

int EntryInSlot(int spread, int tab, int slot, int entryCount) {
  const int first = FirstSlotOfSpread(spread, tab);
  if (slot < first || slot >= SPELL_BOOK_SLOTS) return -1;
  // On spread 0 of a single school, place 2 holds entry 0 and place 11 entry 9; on spread 1, place
  // 0 goes on with entry 10.
  const int entry = FirstEntryOfSpread(spread, tab) + slot - first;
  return entry < entryCount ? entry : -1;
}

bool EntriesAfterSpread(int spread, int tab, int entryCount) {
  // Ten entries of a single school just fill spread 0, as 10 < 10 fails; an eleventh opens spread
  // 1.
  return FirstEntryOfSpread(spread + 1, tab) < entryCount;
}

int TabStripPosition(int tab) {
  int at = 0;
  while (at < 4 && TAB_ORDER[at] != tab) ++at;
  return at;
}

// Adding 4 modulo 5 is a step back without going negative: up from position 0 leads to 4, and down
// from 4 leads to 0.
int NeighbourTab(int tab, bool up) { return TAB_ORDER[(TabStripPosition(tab) + (up ? 4 : 1)) % 5]; }

int TabFrame(int tab) {
  switch (tab) {
    case SCHOOL_AIR: return 0;
    case SCHOOL_FIRE: return 1;
    case SCHOOL_WATER: return 2;
    case SCHOOL_EARTH: return 3;
    default: return 4;
  }
}

namespace SpellBook {

RememberedPage& Remembered() { return remembered; }

void ResetRememberedPage() { remembered = RememberedPage{}; }

Opening OpenFor(int heroId, int mode) {
  RememberedPage& r = remembered;
  // Another hero clears the page first, so the code below treats this as a first opening.
  if (heroId != r.heroId) {
    r = RememberedPage{};
    r.heroId = heroId;
  }
  Opening o;
  // Viewing follows the page last remembered in either mode and does not change the mode, unless
  // nothing is remembered yet.
  if (mode == SPELL_BOOK_VIEW) {
    if (r.mode != -1) {
      o.kind = r.mode == SPELL_BOOK_MAP ? SPELL_KIND_ADVENTURE : SPELL_KIND_COMBAT;
      o.tab = r.tab;
      o.spread = r.spread;
    } else {
      o.kind = SPELL_KIND_ADVENTURE;
      r.mode = SPELL_BOOK_MAP;
      r.tab = o.tab = SPELL_TAB_ALL;
      r.spread = o.spread = 0;
    }
  } else {
    if (r.mode == mode) {
      o.tab = r.tab;
      o.spread = r.spread;
    } else {
      r.mode = mode;
      r.tab = o.tab = SPELL_TAB_ALL;
      r.spread = o.spread = 0;
    }
    // Outside viewing the kind comes from the mode alone; only tab and spread are taken from
    // memory.
    o.kind = mode == SPELL_BOOK_MAP ? SPELL_KIND_ADVENTURE : SPELL_KIND_COMBAT;
  }
  // A page remembered before it was ever filled opens at the start.
  if (o.tab == 0) o.tab = SPELL_TAB_ALL;
  if (o.spread < 0) o.spread = 0;
  return o;
}

}  // namespace SpellBook

std::string TSpellBookDialog::GetSpellDescription(int spell, const Hero* hero, bool firstLineOnly) {
  if (spell < 0 || spell >= NUM_SPELLS) return "";
  const SpellTraits& t = spellTraits[static_cast<size_t>(spell)];
  const int level = hero ? std::clamp(hero->GetSpellSchoolLevel(spell, false), 0, 3) : 0;
  const std::string& text = t.description[static_cast<size_t>(level)];
  if (firstLineOnly) {
    // If the text has no line break, find answers npos and substr returns the whole text.
    const std::string first = text.substr(0, text.find('\n'));
    return first + " (" + GeneralText(TEXT_LEVEL_NAME + std::clamp(t.level, 1, 5)) + ")";
  }
  if (!(t.flags & FLAG_DAMAGE) || !hero) return text;
  // With power 10, a primary value of 5 and an effect of 20, 70 goes into the hero's bonuses. A
  // primary value of 0 counts as 1.
  const int damage = hero->ApplySpellDamageBonuses(
      spell, t.power * std::clamp(hero->GetPrimary(PRIMARY_POWER), 1, 99) + t.effect[static_cast<size_t>(level)], -1);
  return text + FormatText(GeneralText(TEXT_DAMAGE), damage);
}
