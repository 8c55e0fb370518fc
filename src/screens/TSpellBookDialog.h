// TSpellBookDialog: a hero's known spells in a book of two facing pages, filtered by kind
// (combat or adventure spells) and by school tab, twelve to a spread (ten on the first spread of
// a single school, where the school's picture takes two places). In battle and on the map a
// press on a spell the hero can pay for closes the book with the spell's id; opened only to be
// read, a press shows the spell's description instead.
//
// The book remembers, for the whole run, the hero it was last opened for and that hero's mode,
// tab and spread, so a reopened book shows the same page; SpellBook::ResetRememberedPage forgets
// them when a game starts. One book is open at a time (spellBookDialog). RunSpellBook builds,
// runs and deletes it; callers never keep the dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TStandardDialog.h"

struct Army;
struct Hero;

// How the book was opened.
enum SpellBookMode : int {
  SPELL_BOOK_BATTLE = 0,  // the acting hero casts in battle
  SPELL_BOOK_MAP = 1,     // the selected hero casts on the adventure map
  SPELL_BOOK_VIEW = 2,    // only read (the hero screen)
};

// The kind of spells shown: the spell flag bit each kind carries.
enum SpellBookKind : int {
  SPELL_KIND_COMBAT = 1,
  SPELL_KIND_ADVENTURE = 2,
};

// The all-schools tab; the other tabs are the school bits 1, 2, 4 and 8.
constexpr int SPELL_TAB_ALL = 15;
// Places on a spread: 0-5 the left page, 6-11 the right, row by row.
constexpr int SPELL_BOOK_SLOTS = 12;

// One spell listed in the book.
struct SpellBookEntry {
  int32_t spell = 0;        // spell id 0-69
  int32_t school = 0;       // the tab's school bit, or under all schools the hero's best school of the spell
  int32_t schoolLevel = 0;  // 0-3: the hero's level in the spell's best school (3 with expert casting)
};

// True when a comes first: by level, then school bit, then name without regard to case.
bool CompareSpellBookEntries(const SpellBookEntry& a, const SpellBookEntry& b);
// The spells of the hero's book of the kind and tab, sorted.
std::vector<SpellBookEntry> ListSpellBookEntries(const Hero& hero, int tab, int kind, bool expert);
// The entry shown first on a spread, and the place it takes (2 on spread 0 of a single school,
// under the school's picture, else 0).
int FirstEntryOfSpread(int spread, int tab);
int FirstSlotOfSpread(int spread, int tab);
// The entry in a place of a spread; -1 when the place stays empty.
int EntryInSlot(int spread, int tab, int slot, int entryCount);
// Whether entries remain after the spread.
bool EntriesAfterSpread(int spread, int tab, int entryCount);
// The tab above (up) or below the current one in the strip, whose order from the top is the
// school bits 1, 8, 2, 4 and then all schools; each end wraps to the other.
int NeighbourTab(int tab, bool up);
// The tab's place in the strip from the top, 0-4 (an unknown tab counts as all schools).
int TabStripPosition(int tab);
// The tab strip's frame: 4 for all schools, else the index of the tab's bit.
int TabFrame(int tab);

namespace SpellBook {

// What the book remembers between openings.
struct RememberedPage {
  int heroId = -1;  // -1 none
  int mode = -1;    // SpellBookMode, -1 none
  int tab = 0;      // 0 none
  int spread = -1;  // -1 none
};
RememberedPage& Remembered();
// Forgets the remembered hero, mode, tab and spread (a game starts).
void ResetRememberedPage();

// The kind, tab and spread a book opened for the hero in the mode starts at; updates what is
// remembered as opening does.
struct Opening {
  int kind = SPELL_KIND_COMBAT;
  int tab = SPELL_TAB_ALL;
  int spread = 0;
};
Opening OpenFor(int heroId, int mode);

}  // namespace SpellBook

class TSpellBookDialog : public TStandardDialog {
 public:
  enum : int {
    X = 90,
    Y = 2,
    WIDTH = 620,
    HEIGHT = 595,
    BACKGROUND = 200,
    LEVEL_FRAME = 201,   // 201-212: places 0-11
    SPELL_ICON = 213,    // 213-224: places 0-11
    TAB_STRIP = 225,
    TAB_AIR = 226,
    TAB_FIRE = 227,
    TAB_WATER = 228,
    TAB_EARTH = 229,
    TAB_ALL = 230,
    COMBAT_SPELLS = 231,
    ADVENTURE_SPELLS = 232,
    SPELL_POINTS = 233,
    LEFT_CORNER = 234,
    RIGHT_CORNER = 235,
    SCHOOL_PICTURE = 236,
    SPELL_TEXT = 237,    // 237-248: places 0-11
    STATUS_BAR = 249,
    STATUS_BACK = 250,   // the status bar's picture under its text
    CLOSE = 30721,
    CLIP_LEFT = 22,      // the video table's page-turn clips
    CLIP_RIGHT = 23,
    CLIP_X = 13,         // where the clips play, from the dialog's corner
    CLIP_Y = 14,
  };

  // `enemy`: the army the costs are reckoned against (null outside battle).
  TSpellBookDialog(Hero& hero, const Army* enemy, int mode, bool expert);
  ~TSpellBookDialog() override;

  int HandleEvent(InputEvent& event) override;
  TTextWidget* GetStatusBar() override;

  // Rebuilds the entry list and shows the spread.
  void FillPages(int spread);
  // The spell's description at the hero's school level in it (level 0 without a hero): its
  // first line with the level's name in brackets, or the whole text, for a damage spell with
  // the damage the hero would deal.
  static std::string GetSpellDescription(int spell, const Hero* hero, bool firstLineOnly);

  int Kind() const { return kind_; }
  int Tab() const { return tab_; }
  int Spread() const { return spread_; }
  const std::vector<SpellBookEntry>& Entries() const { return entries_; }
  // The entry shown in a place; -1 for an empty place.
  int EntryIndexInSlot(int slot) const;
  // Whether the place's text is dimmed: its spell costs more than the hero's spell points.
  bool SlotDimmed(int slot) const;
  // What a press on the place's spell does: the spell id that closes the book, or -1 (the
  // book stays open and shows a message).
  int PressSpell(int slot);

 private:
  void SetKind(int kind);
  void SetTab(int tab);
  void ShowSpread(int spread);
  // What a control's release (or its key) does; the answer of HandleEvent.
  int RunControl(int id, InputEvent& event);
  void TurnPage(bool toRight);
  void ShowSpellPoints();
  void SetHelpTexts();
  bool ShowsCastableKind() const;

  Hero& hero_;
  const Army* enemy_;
  int mode_;
  bool expert_;
  int kind_ = SPELL_KIND_COMBAT;
  int tab_ = SPELL_TAB_ALL;
  int spread_ = 0;
  std::vector<SpellBookEntry> entries_;
  std::vector<std::string> shortTexts_;  // the spell icons' status texts, kept for the controls
};

// The open book; null while none is open.
extern TSpellBookDialog* spellBookDialog;

// Opens the book for the hero in the mode, runs it modally and deletes it. `enemy` prices the
// spells in battle; `expert` casts every spell at expert level. Answers the chosen spell id, or
// 30721 when the book was closed without a choice (always in viewing mode).
int RunSpellBook(Hero& hero, int mode, const Army* enemy = nullptr, bool expert = false);
