// The spell book: the order of its entries, how they fall into spreads, the tab strip's key
// order, the page it remembers between openings, and the dialog in battle, on the map and when
// only read (choosing a spell, a spell the hero cannot pay for, a description).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TSpellBookDialog.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int AIR = SCHOOL_AIR, FIRE = SCHOOL_FIRE, WATER = SCHOOL_WATER, EARTH = SCHOOL_EARTH;

// Replaces the spell table by spells of the test's own, and puts it back afterwards.
class SpellTable {
 public:
  SpellTable() : saved_(spellTraits) {
    for (SpellTraits& t : spellTraits) t = SpellTraits{};
  }
  ~SpellTable() { spellTraits = saved_; }
  static void Set(int id, const char* name, int level, int schools, int flags, int cost = 5) {
    SpellTraits& t = spellTraits[static_cast<size_t>(id)];
    t.name = name;
    t.level = level;
    t.schools = schools;
    t.flags = flags;
    t.cost = {cost, cost, cost, cost};
    for (std::string& d : t.description) d = std::string(name) + " strikes.\nAnd more.";
  }

 private:
  std::array<SpellTraits, NUM_SPELLS> saved_;
};

Hero HeroKnowing(std::initializer_list<int> spells) {
  Hero h;
  h.id = 5;
  h.owner = 0;
  for (int s : spells) h.inBook[static_cast<size_t>(s)] = 1;
  return h;
}

std::vector<int> Spells(const std::vector<SpellBookEntry>& entries) {
  std::vector<int> ids;
  for (const SpellBookEntry& e : entries) ids.push_back(e.spell);
  return ids;
}

TEST(SpellBookEntries, SortByLevelThenSchoolThenNameWithoutCase) {
  SpellTable table;
  SpellTable::Set(10, "zephyr", 1, AIR, 1);
  SpellTable::Set(11, "Blaze", 1, FIRE, 1);
  SpellTable::Set(12, "avalanche", 2, EARTH, 1);
  SpellTable::Set(13, "Ash", 1, FIRE, 1);
  SpellTable::Set(14, "ashen", 1, FIRE, 1);
  SpellTable::Set(15, "Breeze", 1, AIR, 1);
  const Hero h = HeroKnowing({10, 11, 12, 13, 14, 15});
  // Level 1 air (Breeze, zephyr), level 1 fire (Ash, ashen, Blaze), then level 2.
  EXPECT_EQ(Spells(ListSpellBookEntries(h, SPELL_TAB_ALL, SPELL_KIND_COMBAT, false)),
            (std::vector<int>{15, 10, 13, 14, 11, 12}));
  EXPECT_EQ(Spells(ListSpellBookEntries(h, FIRE, SPELL_KIND_COMBAT, false)), (std::vector<int>{13, 14, 11}));
}

TEST(SpellBookEntries, KindAndTabFilterAndATwoSchoolSpellIsListedOnce) {
  SpellTable table;
  SpellTable::Set(2, "Farsight", 2, WATER, 2);
  SpellTable::Set(20, "Hoarfrost", 3, WATER | FIRE, 1);
  SpellTable::Set(21, "Kindle", 3, FIRE, 1);
  Hero h = HeroKnowing({2, 20, 21});
  h.skillLevel[SKILL_WATER_MAGIC] = 2;
  h.skillLevel[SKILL_FIRE_MAGIC] = 1;
  auto all = ListSpellBookEntries(h, SPELL_TAB_ALL, SPELL_KIND_COMBAT, false);
  ASSERT_EQ(Spells(all), (std::vector<int>{21, 20}));  // fire (2) before water (4)
  // Under all schools the spell takes the hero's best school; its level follows that school.
  EXPECT_EQ(std::tuple(all[1].school, all[1].schoolLevel), std::tuple(WATER, 2));
  // Under a single school it takes the tab's bit, its level still the best school's.
  auto fire = ListSpellBookEntries(h, FIRE, SPELL_KIND_COMBAT, false);
  ASSERT_EQ(Spells(fire), (std::vector<int>{20, 21}));
  EXPECT_EQ(std::tuple(fire[0].school, fire[0].schoolLevel), std::tuple(FIRE, 2));
  EXPECT_EQ(ListSpellBookEntries(h, FIRE, SPELL_KIND_COMBAT, true)[1].schoolLevel, 3) << "expert casting";
  EXPECT_EQ(Spells(ListSpellBookEntries(h, SPELL_TAB_ALL, SPELL_KIND_ADVENTURE, false)), (std::vector<int>{2}));
  EXPECT_TRUE(ListSpellBookEntries(h, AIR, SPELL_KIND_COMBAT, false).empty());
}

TEST(SpellBookSpreads, TwelveToASpreadTenUnderASchoolPicture) {
  struct Case {
    int spread, tab, count;
    int firstEntry, firstSlot;
    bool more;
  };
  const Case cases[] = {
      {0, SPELL_TAB_ALL, 12, 0, 0, false}, {0, SPELL_TAB_ALL, 13, 0, 0, true},
      {1, SPELL_TAB_ALL, 13, 12, 0, false}, {0, FIRE, 10, 0, 2, false},
      {0, FIRE, 11, 0, 2, true},           {1, FIRE, 11, 10, 0, false},
      {1, FIRE, 22, 10, 0, false},         {1, FIRE, 23, 10, 0, true},
      {2, EARTH, 23, 22, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstEntryOfSpread(c.spread, c.tab), c.firstEntry) << c.spread << " " << c.tab;
    EXPECT_EQ(FirstSlotOfSpread(c.spread, c.tab), c.firstSlot) << c.spread << " " << c.tab;
    EXPECT_EQ(EntriesAfterSpread(c.spread, c.tab, c.count), c.more) << c.spread << " " << c.tab << " " << c.count;
  }
  // The 11th spell of a school opens spread 1 in its first place; places past the list stay empty.
  EXPECT_EQ(EntryInSlot(1, FIRE, 0, 11), 10);
  EXPECT_EQ(EntryInSlot(1, FIRE, 1, 11), -1);
  EXPECT_EQ(EntryInSlot(0, FIRE, 1, 11), -1) << "under the school's picture";
  EXPECT_EQ(EntryInSlot(0, FIRE, 2, 11), 0);
  EXPECT_EQ(EntryInSlot(0, SPELL_TAB_ALL, 11, 12), 11);
}

TEST(SpellBookTabs, KeysWalkTheStripAndWrap) {
  std::vector<int> down{AIR}, up{AIR};
  for (int i = 0; i < 5; ++i) down.push_back(NeighbourTab(down.back(), false));
  for (int i = 0; i < 5; ++i) up.push_back(NeighbourTab(up.back(), true));
  EXPECT_EQ(down, (std::vector<int>{AIR, EARTH, FIRE, WATER, SPELL_TAB_ALL, AIR}));
  EXPECT_EQ(up, (std::vector<int>{AIR, SPELL_TAB_ALL, WATER, FIRE, EARTH, AIR}));
  EXPECT_EQ((std::vector<int>{TabFrame(AIR), TabFrame(FIRE), TabFrame(WATER), TabFrame(EARTH), TabFrame(SPELL_TAB_ALL)}),
            (std::vector<int>{0, 1, 2, 3, 4}));
}

class RememberedPage : public ::testing::Test {
 protected:
  void SetUp() override { SpellBook::ResetRememberedPage(); }
  void TearDown() override { SpellBook::ResetRememberedPage(); }
  static std::tuple<int, int, int> Open(int hero, int mode) {
    const SpellBook::Opening o = SpellBook::OpenFor(hero, mode);
    return {o.kind, o.tab, o.spread};
  }
};

TEST_F(RememberedPage, SameHeroAndModeReopenWhereTheBookWasLeft) {
  EXPECT_EQ(Open(3, SPELL_BOOK_BATTLE), std::tuple(SPELL_KIND_COMBAT, SPELL_TAB_ALL, 0));
  SpellBook::Remembered().tab = FIRE;
  SpellBook::Remembered().spread = 2;
  EXPECT_EQ(Open(3, SPELL_BOOK_BATTLE), std::tuple(SPELL_KIND_COMBAT, FIRE, 2));
  // Another mode starts afresh at all schools, and so does another hero.
  EXPECT_EQ(Open(3, SPELL_BOOK_MAP), std::tuple(SPELL_KIND_ADVENTURE, SPELL_TAB_ALL, 0));
  SpellBook::Remembered().tab = WATER;
  EXPECT_EQ(Open(4, SPELL_BOOK_MAP), std::tuple(SPELL_KIND_ADVENTURE, SPELL_TAB_ALL, 0));
  EXPECT_EQ(SpellBook::Remembered().heroId, 4);
}

TEST_F(RememberedPage, ReadingShowsTheLastCastingPageOrTheAdventureSpells) {
  // Nothing remembered: adventure spells, and the map mode is remembered.
  EXPECT_EQ(Open(3, SPELL_BOOK_VIEW), std::tuple(SPELL_KIND_ADVENTURE, SPELL_TAB_ALL, 0));
  EXPECT_EQ(SpellBook::Remembered().mode, SPELL_BOOK_MAP);
  Open(3, SPELL_BOOK_BATTLE);
  SpellBook::Remembered().tab = EARTH;
  SpellBook::Remembered().spread = 1;
  EXPECT_EQ(Open(3, SPELL_BOOK_VIEW), std::tuple(SPELL_KIND_COMBAT, EARTH, 1));
  // A new game forgets it all.
  SpellBook::ResetRememberedPage();
  EXPECT_EQ(SpellBook::Remembered().heroId, -1);
  EXPECT_EQ(SpellBook::Remembered().mode, -1);
  EXPECT_EQ(Open(3, SPELL_BOOK_BATTLE), std::tuple(SPELL_KIND_COMBAT, SPELL_TAB_ALL, 0));
}

class SpellBookDialog : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    SpellBook::ResetRememberedPage();
    savedAnimate_ = settings.animateSpellBook;
    settings.animateSpellBook = 0;
    SpellTable::Set(0, "Summon Ship", 1, WATER, 2, 8);
    SpellTable::Set(15, "Arcane Bolt", 1, AIR, 0x211, 5);
    SpellTable::Set(16, "Frost Lance", 2, WATER, 0x211, 40);
    hero_ = HeroKnowing({0, 15, 16});
    hero_.spellPoints = 20;
    messageBoxHooks.shown = [this](const std::string& text) { boxes_.push_back(text); };
  }
  void TearDown() override {
    messageBoxHooks.shown = [](const std::string&) {};
    settings.animateSpellBook = savedAnimate_;
    SpellBook::ResetRememberedPage();
    ScreensTest::TearDown();
  }
  // The middle of a place's icon on the screen.
  static std::string ClickSlot(int slot) {
    const int column = slot / 6 * 2 + slot % 2, row = slot % 6 / 2;
    const int xs[4] = {117, 203, 333, 419}, ys[3] = {89, 185, 281};
    return "click " + std::to_string(TSpellBookDialog::X + xs[column] + 39) + " " +
           std::to_string(TSpellBookDialog::Y + ys[row] + 32);
  }
  static const TWidget* Find(const TWindow& w, int id) { return w.FindWidget(id); }

  SpellTable table_;
  Hero hero_;
  std::vector<std::string> boxes_;
  int32_t savedAnimate_ = 0;
};

TEST_F(SpellBookDialog, OpensAndClosesInEveryMode) {
  for (int mode : {SPELL_BOOK_BATTLE, SPELL_BOOK_MAP, SPELL_BOOK_VIEW}) {
    Play("key Escape");
    EXPECT_EQ(RunSpellBook(hero_, mode), TStandardDialog::DEFAULT_RESULT) << mode;
    EXPECT_EQ(spellBookDialog, nullptr);
  }
  Play("click 585 430");  // the close ribbon
  EXPECT_EQ(RunSpellBook(hero_, SPELL_BOOK_BATTLE), TStandardDialog::DEFAULT_RESULT);
}

TEST_F(SpellBookDialog, ShowsTheKindOfItsModeWithCostsAndDimsWhatTheHeroCannotPay) {
  TSpellBookDialog book(hero_, nullptr, SPELL_BOOK_BATTLE, false);
  EXPECT_EQ(spellBookDialog, &book);
  ASSERT_EQ(book.Entries().size(), 2u);
  auto text = [&](int slot) { return static_cast<const TTextWidget*>(Find(book, TSpellBookDialog::SPELL_TEXT + slot)); };
  EXPECT_EQ(text(0)->Text(), std::string("{Arcane Bolt}\n") + GeneralText(173) + "\n" + GeneralText(388) + ": 5");
  EXPECT_FALSE(book.SlotDimmed(0));
  EXPECT_TRUE(book.SlotDimmed(1)) << "40 points with 20";
  EXPECT_FALSE(Find(book, TSpellBookDialog::SPELL_ICON + 2)->HasFlags(WIDGET_VISIBLE));
  EXPECT_FALSE(Find(book, TSpellBookDialog::LEFT_CORNER)->HasFlags(WIDGET_VISIBLE));
  EXPECT_FALSE(Find(book, TSpellBookDialog::RIGHT_CORNER)->HasFlags(WIDGET_VISIBLE));
  EXPECT_FALSE(Find(book, TSpellBookDialog::SCHOOL_PICTURE)->HasFlags(WIDGET_VISIBLE));
  // The adventure key turns to the adventure spells and remembers the map mode.
  InputEvent key{EVENT_KEY_DOWN, SCAN_A, 0, 0, 0, 0, 0, &book};
  book.HandleEvent(key);
  EXPECT_EQ(book.Kind(), SPELL_KIND_ADVENTURE);
  EXPECT_EQ(book.Entries().size(), 1u);
  EXPECT_EQ(SpellBook::Remembered().mode, SPELL_BOOK_MAP);
  // Tab keys walk the strip: down from all schools wraps to air, whose spread 0 has the picture.
  key.subtype = SCAN_DOWN;
  book.HandleEvent(key);
  EXPECT_EQ(book.Tab(), AIR);
  EXPECT_TRUE(Find(book, TSpellBookDialog::SCHOOL_PICTURE)->HasFlags(WIDGET_VISIBLE));
  key.subtype = SCAN_UP;
  book.HandleEvent(key);
  EXPECT_EQ(book.Tab(), SPELL_TAB_ALL);
  EXPECT_EQ(SpellBook::Remembered().tab, SPELL_TAB_ALL);
}

TEST_F(SpellBookDialog, InBattleAPaidSpellClosesTheBookAndTooFewPointsKeepItOpen) {
  Play(ClickSlot(0));
  EXPECT_EQ(RunSpellBook(hero_, SPELL_BOOK_BATTLE), 15);
  EXPECT_TRUE(boxes_.empty());
  // Frost Lance costs 40: the book says so and stays open until it is closed.
  Play(ClickSlot(1) + "\nwait 50\nkey Return\nwait 50\nkey Escape");
  EXPECT_EQ(RunSpellBook(hero_, SPELL_BOOK_BATTLE), TStandardDialog::DEFAULT_RESULT);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], FormatText(GeneralText(207), 40, 20));
}

TEST_F(SpellBookDialog, ReadingOrTheOtherKindShowsTheDescriptionInstead) {
  hero_.spellPoints = 99;
  for (int mode : {SPELL_BOOK_VIEW, SPELL_BOOK_MAP}) {
    boxes_.clear();
    SpellBook::ResetRememberedPage();
    // Reading opens on the adventure spells: the combat key shows the bolt.
    Play("key c\nwait 50\n" + ClickSlot(0) + "\nwait 50\nkey Return\nwait 50\nkey Escape");
    EXPECT_EQ(RunSpellBook(hero_, mode), TStandardDialog::DEFAULT_RESULT) << mode;
    ASSERT_EQ(boxes_.size(), 1u) << mode;
    EXPECT_EQ(boxes_[0].rfind("Arcane Bolt strikes.\nAnd more.", 0), 0u) << boxes_[0];
    EXPECT_NE(boxes_[0], "Arcane Bolt strikes.\nAnd more.") << "a damage spell tells its damage";
  }
}

TEST_F(SpellBookDialog, ReopensAtTheRememberedSpread) {
  for (int s = 17; s < 30; ++s) {
    SpellTable::Set(s, ("Spell " + std::string(1, static_cast<char>('a' + s - 17))).c_str(), 3, AIR, 1, 1);
    hero_.inBook[static_cast<size_t>(s)] = 1;
  }
  {
    TSpellBookDialog book(hero_, nullptr, SPELL_BOOK_BATTLE, false);
    ASSERT_EQ(book.Entries().size(), 15u);
    EXPECT_TRUE(Find(book, TSpellBookDialog::RIGHT_CORNER)->HasFlags(WIDGET_VISIBLE));
    InputEvent key{EVENT_KEY_DOWN, SCAN_RIGHT, 0, 0, 0, 0, 0, &book};
    book.HandleEvent(key);
    EXPECT_EQ(book.Spread(), 1);
    EXPECT_EQ(book.EntryIndexInSlot(0), 12);
    EXPECT_TRUE(Find(book, TSpellBookDialog::LEFT_CORNER)->HasFlags(WIDGET_VISIBLE));
    EXPECT_FALSE(Find(book, TSpellBookDialog::RIGHT_CORNER)->HasFlags(WIDGET_VISIBLE));
  }
  {
    TSpellBookDialog again(hero_, nullptr, SPELL_BOOK_BATTLE, false);
    EXPECT_EQ(again.Spread(), 1);
  }
  // A spread the list no longer reaches (the spells came with an artifact now taken off)
  // opens at the last spread that shows spells.
  SpellBook::Remembered().spread = 4;
  TSpellBookDialog shorter(hero_, nullptr, SPELL_BOOK_BATTLE, false);
  EXPECT_EQ(shorter.Spread(), 1);
  EXPECT_EQ(SpellBook::Remembered().spread, 1);
}

}  // namespace
