// The creature information window: the value rules and formats, the three forms, the help
// rows, and what OpenCreatureInfo does with the window's answer.
#include <gtest/gtest.h>

#include <tuple>

#include "ScreensFixture.h"
#include "engine/core/FormatString.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWidget.h"
#include "screens/MoraleLuckExplanation.h"
#include "screens/TCreatureInfoDialog.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

// Checks the creature window from its pure helpers up to a scripted run. The first tests pin how
// numbers are formatted, which help row a control gets and which spell effects are kept. The
// fixture tests then follow a stack from the creature table, hero and army into a
// CreatureInfoValues, from there into the dialog's widgets and texts, and last through the result
// code that upgrades or dismisses it. They share the global creature and specialty tables and the
// game's players, so a test fills its table entries before it builds a window.
TEST(CreatureInfoFormats, LinesShowOneNumberOrBaseAndCurrent) {
  EXPECT_EQ(FormatBaseAndCurrent(7, 7), "7");
  EXPECT_EQ(FormatBaseAndCurrent(7, 10), "7(10)");
  EXPECT_EQ(FormatDamageRange(3, 3), "3");
  EXPECT_EQ(FormatDamageRange(2, 5), "2 - 5");
  // Both numbers are limited to 0..20 before they are compared: 25 and 25 become a single 20,
  // while 9 and 25 stay two numbers, and -2 is shown as 0.
  EXPECT_EQ(FormatSpeed(25, 25), "20");
  EXPECT_EQ(FormatSpeed(9, 25), "9(20)");
  EXPECT_EQ(FormatSpeed(-2, 3), "0(3)");
  // Read the arguments as low, value, high: 5 comes down to 3, and below -9 comes up to -3.
  EXPECT_EQ(ClampToRange(-3, 5, 3), 3);
  EXPECT_EQ(ClampToRange(-3, -9, 3), -3);
}

TEST(CreatureInfoFormats, HelpRowsOfTheControls) {
  // Each pair is a control id and its expected help row. Neighbouring ids such as 205 and 206
  // share one row, so pointing at either gives the same help; -1 means the control has no row.
  const std::tuple<int, int> rows[] = {{203, 0},  {204, 1},  {205, 2},  {206, 2},    {207, 3}, {208, 3},
                                       {209, 4},  {210, 4},  {211, 5},  {212, 5},    {213, 6}, {214, 6},
                                       {215, 7},  {216, 7},  {217, 8},  {218, 8},    {219, 9}, {220, 10},
                                       {221, 11}, {223, 11}, {30723, 12}, {300, 13}, {30722, 14},
                                       {200, -1}, {224, -1}, {225, -1}, {202, -1}};
  for (auto [id, row] : rows) EXPECT_EQ(TCreatureInfoDialog::GetHelpIndex(id), row) << id;
}

TEST(CreatureInfoFormats, TheLastThreeEffectsGetTheIcons) {
  CreatureInfoValues v;
  // With five effects the first two are dropped and the rest keep their order, so the icons hold
  // 12, 13, 14 and not the reverse.
  ShowLastThreeEffects({{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}}, v);
  EXPECT_EQ(v.spells, (std::array<int, 3>{12, 13, 14}));
  EXPECT_EQ(v.rounds, (std::array<int, 3>{3, 4, 5}));
  // The same v is filled again on purpose: the places without an effect must be reset to -1, or 13
  // and 14 would remain from the call before.
  ShowLastThreeEffects({{47, 255}}, v);
  EXPECT_EQ(v.spells, (std::array<int, 3>{47, -1, -1}));
}

// Gives every test a hero with id 5, level 10, owned by player 0, and puts the specialty table
// back afterwards, because tests overwrite entry 5 of that global table.
class CreatureInfo : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    savedSpecialties_ = heroSpecialties;
    hero_.id = 5;
    hero_.owner = 0;
    hero_.heroLevel = 10;
    // A skill specialty is the neutral start: it raises no creature's values until a test sets a
    // creature specialty itself.
    heroSpecialties[5] = {SPECIALTY_SKILL, 0, {}};
  }
  void TearDown() override {
    heroSpecialties = savedSpecialties_;
    ScreensTest::TearDown();
  }
  static std::string TextOf(const TWindow& w, int id) {
    auto* t = dynamic_cast<TTextWidget*>(w.FindWidget(id));
    return t ? t->Text() : "<none>";
  }
  Army OneStack(int type, int count) {
    Army a;
    a.AddCreatures(type, count, 0);
    return a;
  }

  Hero hero_;
  std::array<HeroSpecialty, NUM_HEROES> savedSpecialties_;
};

TEST_F(CreatureInfo, TheArmyFormAddsTheHerosSkillsClampedAndTheSpecialty) {
  // The numbers after the id are attack 9, defence 6, damage 2 to 3, hit points 10 and speed 5.
  SetCreature(4, 9, 6, 2, 3, 10, 5);  // a level 2 creature
  creatureTraits[4].level = 2;
  hero_.primary = {3, 120, 0, 0};
  Army army = OneStack(4, 10);
  CreatureInfoValues v = ArmyInfoValues(army, 0, &hero_, nullptr);
  EXPECT_EQ(FormatBaseAndCurrent(v.attack.base, v.attack.current), "9(12)");
  EXPECT_EQ(FormatBaseAndCurrent(v.defence.base, v.defence.current), "6(105)");  // 120 adds 99
  EXPECT_EQ(v.speed.current, 5);
  // Without a hero the current value stays at the table's 9.
  EXPECT_EQ(ArmyInfoValues(army, 0, nullptr, nullptr).attack.current, 9);

  // A creature specialist of level 10 with a level-2 creature: H = 3, f = 0.15, so attack 9
  // gains ceiling(1.35) = 2 and defence 6 ceiling(0.9) = 1, and the speed one.
  EXPECT_DOUBLE_EQ(CreatureSpecialtyFactor(10, 2), 0.15000000000000002);
  heroSpecialties[5] = {SPECIALTY_CREATURE, 4, {}};
  v = ArmyInfoValues(army, 0, &hero_, nullptr);
  EXPECT_EQ(v.attack.current, 9 + 3 + 2);
  // The defence shows that the percentage is taken from the table's value: 15% of 6 rounds up to
  // 1, whereas 15% of the raised 105 would add 16.
  EXPECT_EQ(v.defence.current, 6 + 99 + 1);
  EXPECT_EQ(FormatSpeed(v.speed.base, v.speed.current), "5(6)");
  // The specialty also raises the subject's upgraded form.
  EXPECT_TRUE(CreatureSpecialtyApplies(hero_, 5));
  // The upgraded form is the subject's id plus one, so 5 gains from subject 4 and 6 does not.
  EXPECT_FALSE(CreatureSpecialtyApplies(hero_, 6));
  // Another kind of specialty whose subject happens to be that number raises nothing.
  for (int kind : {SPECIALTY_SKILL, SPECIALTY_RESOURCE, SPECIALTY_SPELL}) {
    heroSpecialties[5] = {kind, 4, {}};
    EXPECT_FALSE(CreatureSpecialtyApplies(hero_, 4)) << kind;
    EXPECT_FALSE(CreatureSpecialtyApplies(hero_, 5)) << kind;
  }
  // Creature 119's specialty serves creature 119 alone.
  heroSpecialties[5] = {SPECIALTY_CREATURE, 119, {}};
  // By the plus-one rule 120 would count as the upgraded form of 119, so this subject needs its
  // own exception.
  EXPECT_TRUE(CreatureSpecialtyApplies(hero_, 119));
  EXPECT_FALSE(CreatureSpecialtyApplies(hero_, 120));
}

TEST_F(CreatureInfo, Creature119sDamageGrowsWithTheHerosAttack) {
  hero_.primary = {4, 0, 0, 0};
  // The damage is multiplied by the hero's attack plus one: with attack 4, 2 to 3 becomes 10 to
  // 15. No hero, or any neighbouring creature such as 118, leaves it unchanged.
  EXPECT_EQ(CreatureDamageRange(119, 2, 3, &hero_), std::make_pair(10, 15));
  EXPECT_EQ(CreatureDamageRange(119, 2, 3, nullptr), std::make_pair(2, 3));
  EXPECT_EQ(CreatureDamageRange(118, 2, 3, &hero_), std::make_pair(2, 3));
  // The attack is limited to 99 before the one is added, so 127 multiplies by 100 and not by 128.
  hero_.primary = {127, 0, 0, 0};
  EXPECT_EQ(CreatureDamageRange(119, 2, 3, &hero_), std::make_pair(200, 300));
}

TEST_F(CreatureInfo, TheWindowShowsItsLinesAndButtonsByForm) {
  SetCreature(4, 9, 6, 2, 2, 10, 25);
  creatureTraits[4].abilityText = "Strikes twice.";
  creatureTraits[4].flags |= CREATURE_RANGED;
  creatureTraits[4].shots = 12;
  // Index 6 is gold. The upgrade price is the difference of the two costs times the count: (130 -
  // 100) * 10 = 300.
  creatureTraits[4].cost = {0, 0, 0, 0, 0, 0, 100};
  creatureTraits[5].cost = {0, 0, 0, 0, 0, 0, 130};
  hero_.primary = {3, 0, 0, 0};
  Army army = OneStack(4, 10);
  {
    // Here 5 is the creature to upgrade to, the first flag offers dismissal and the second asks
    // for the form with buttons.
    TCreatureInfoDialog w(army, 0, &hero_, nullptr, 119, 20, 5, true, true);
    EXPECT_EQ(TextOf(w, 203), creatureTraits[4].namePlural);
    EXPECT_EQ(TextOf(w, 204), "10");
    EXPECT_EQ(TextOf(w, 206), "9(12)");
    EXPECT_EQ(TextOf(w, 210), "12");
    EXPECT_EQ(TextOf(w, 212), "2");
    // The table's speed of 25 passes through the same limit of 20 as in the format test.
    EXPECT_EQ(TextOf(w, 218), "20");
    EXPECT_EQ(TextOf(w, 216), "<none>");  // health left: battles only
    EXPECT_NE(w.FindWidget(219), nullptr);
    EXPECT_NE(w.FindWidget(300), nullptr);
    EXPECT_NE(w.FindWidget(30723), nullptr);
    // The ability text gives way when the upgrade and dismiss buttons are shown; the two windows
    // below without those buttons do have it.
    EXPECT_FALSE(w.HasAbilityText());
    // Upgrading ten costs 300 gold, more than the treasury holds: the button is dimmed.
    EXPECT_TRUE(w.FindWidget(300)->HasFlags(WIDGET_DIMMED));
  }
  // Exactly the price must be enough, so this catches a comparison that demands more than 300.
  game->players[0].resources[6] = 300;
  {
    TCreatureInfoDialog w(army, 0, &hero_, nullptr, 119, 20, 5, true, true);
    EXPECT_FALSE(w.FindWidget(300)->HasFlags(WIDGET_DIMMED));
  }
  {
    // An upgrade target of -1 means there is none, and the button is then left out altogether, not
    // dimmed.
    TCreatureInfoDialog w(army, 0, &hero_, nullptr, 119, 20, -1, false, true);
    EXPECT_EQ(w.FindWidget(300), nullptr);
    EXPECT_TRUE(w.HasAbilityText());
  }
  {  // The pop-up has no buttons, even when an upgrade and dismissal are offered.
    TCreatureInfoDialog w(army, 0, &hero_, nullptr, 119, 20, 5, true, false);
    for (int id : {300, 30723, 30722, 225}) EXPECT_EQ(w.FindWidget(id), nullptr) << id;
    EXPECT_TRUE(w.HasAbilityText());
  }
  {  // The type form: the table's values, no morale, luck or count.
    TCreatureInfoDialog w(4, 119, 32, true);
    // The type form takes no hero, so the attack is the plain 9 where the army form above showed
    // 9(12).
    EXPECT_EQ(TextOf(w, 206), "9");
    EXPECT_EQ(w.FindWidget(204), nullptr);
    EXPECT_EQ(w.FindWidget(219), nullptr);
    EXPECT_TRUE(w.HasAbilityText());
  }
  {  // An id past the table: an empty name, nothing read out of it.
    TCreatureInfoDialog w(122, 119, 32, false);
    EXPECT_EQ(TextOf(w, 203), "");
  }
}

TEST_F(CreatureInfo, TheBattleFormShowsLiveValuesAndTheSpellsStatusTexts) {
  SetCreature(4, 9, 6, 2, 3, 10, 5);
  // Starts from the table's values and then overwrites the live ones, so base and current hit
  // points differ and appear as 10(14).
  CreatureInfoValues v = TypeInfoValues(4);
  v.count = 1;
  v.hitPoints.current = 14;
  v.hitPointsLeft = 4;
  v.morale = 5;
  v.luck = -1;
  // Five effects go in and the last three get icons 221 to 223, in the order 47, 59, 30.
  ShowLastThreeEffects({{1, 2}, {2, 2}, {47, 255}, {59, 1}, {30, 3}}, v);
  TCreatureInfoDialog w(v, 1, 251, 144, true);
  EXPECT_EQ(TextOf(w, 203), creatureTraits[4].nameSingular);  // one creature
  EXPECT_EQ(TextOf(w, 214), "10(14)");
  EXPECT_EQ(TextOf(w, 216), "4");
  auto* morale = dynamic_cast<TSpriteWidget*>(w.FindWidget(219));
  auto* luck = dynamic_cast<TSpriteWidget*>(w.FindWidget(220));
  ASSERT_TRUE(morale && luck);
  // The frame is the clamped value plus 3: morale 5 counts as 3 and gives frame 6, luck -1 gives
  // frame 2.
  EXPECT_EQ(morale->frame, 6);
  EXPECT_EQ(luck->frame, 2);
  for (int k = 0; k < 3; ++k) ASSERT_NE(w.FindWidget(221 + k), nullptr) << k;
  // A duration of 255 or 1 is worded by a text of its own, 683 or 682, inside text 680; other
  // durations, like the 3 below, go as a number into text 611.
  EXPECT_EQ(w.StatusText(221), FormatText(GeneralText(680), spellTraits[47].name, GeneralText(683)));
  EXPECT_EQ(w.StatusText(222), FormatText(GeneralText(680), spellTraits[59].name, GeneralText(682)));
  EXPECT_EQ(w.StatusText(223), FormatText(GeneralText(611), spellTraits[30].name, 3));
  EXPECT_EQ(w.StatusText(205), helpTexts[9][2].caption);
  // A control whose help row is -1 gives an empty status line, so the row must be tested before it
  // is used as an index.
  EXPECT_EQ(w.StatusText(200), "");
  // The morale's right-click: the good heading (from the clamped value), the icon, the lines.
  int kind = -1;
  const std::string text = w.RightClickText(219, kind);
  EXPECT_EQ(kind, 14);
  EXPECT_EQ(text, FormatText(ArrayText(7, 3), ArrayText(7, 0)) + ArrayText(7, 23));
  // No explanation was supplied in v, so a stock line stands under the heading: 23 for morale, 18
  // for luck.
  EXPECT_EQ(w.RightClickText(220, kind), FormatText(ArrayText(6, 3), ArrayText(6, 2)) + ArrayText(6, 18));
  EXPECT_EQ(kind, 13);
  EXPECT_EQ(w.RightClickText(211, kind), helpTexts[9][5].help);
  // Must be reset to -1 for a control without an icon; otherwise the 13 from the luck call would
  // still be there.
  EXPECT_EQ(kind, -1);
}

TEST_F(CreatureInfo, MoraleAndLuckHeadingsFollowTheClampedValue) {
  const std::tuple<int, int, int, int> cases[] = {{5, 0, 14, 11}, {1, 0, 14, 11}, {0, 1, 15, 12}, {-1, 2, 16, 13},
                                                  {-7, 2, 16, 13}};
  // The sign alone picks the heading word and the icon: positive 0, zero 1, negative 2, with kinds
  // counted from 14 for morale and 11 for luck. So 5 gives the same as 1, and -7 the same as -1.
  for (auto [value, word, moraleKind, luckKind] : cases) {
    int kind = -1;
    EXPECT_EQ(MoraleExplanationText(value, "\nA banner +1", kind),
              FormatText(ArrayText(7, 3), ArrayText(7, word)) + "\nA banner +1")
        << value;
    EXPECT_EQ(kind, moraleKind);
    EXPECT_EQ(LuckExplanationText(value, "", kind), FormatText(ArrayText(6, 3), ArrayText(6, word)) + ArrayText(6, 18))
        << value;
    EXPECT_EQ(kind, luckKind);
  }
}

// The boxes as the hero screen and the creature window build them: every modifier on a line of
// its own under the heading, the first one too.
TEST_F(CreatureInfo, EveryModifierOfARealExplanationStartsItsOwnLine) {
  const std::string goodMorale = FormatText(ArrayText(7, 3), ArrayText(7, 0));
  const std::string goodLuck = FormatText(ArrayText(6, 3), ArrayText(6, 0));
  hero_.AddSecondarySkill(SKILL_LEADERSHIP, 2);
  hero_.AddSecondarySkill(SKILL_LUCK, 1);
  int kind = -1;
  EXPECT_EQ(HeroMoraleExplanation(hero_, kind), goodMorale + "\n" + ArrayText(7, 21));
  EXPECT_EQ(kind, 14);
  EXPECT_EQ(HeroLuckExplanation(hero_, kind), goodLuck + "\n" + ArrayText(6, 15));
  EXPECT_EQ(kind, 11);

  // A stack of one alignment under the hero: the hero's line, then the army's.
  SetCreature(4, 9, 6, 2, 3, 10, 5);
  Army army = OneStack(4, 10);
  TCreatureInfoDialog w(army, 0, &hero_, nullptr, 119, 20, -1, false, true);
  EXPECT_EQ(w.RightClickText(219, kind), goodMorale + "\n" + ArrayText(7, 21) + "\n" + ArrayText(7, 30));
  EXPECT_EQ(w.RightClickText(220, kind), goodLuck + "\n" + ArrayText(6, 15));
}

TEST_F(CreatureInfo, ATownOffersTheUpgradeOfABuiltUpgradedDwelling) {
  Town town;
  town.Init();
  town.townType = 0;
  const int creature = GetTownSlotCreature(0, 2);
  // Nothing is built yet, and the plain dwelling 32 alone is not enough either; the upgraded
  // dwelling 39 is what opens the offer.
  EXPECT_EQ(FindUpgradeTarget(&town, creature), -1);
  town.SetBuilt(32);
  // builtOrImplied is derived from built, so it is worked out again after each SetBuilt to keep
  // the two in step.
  town.builtOrImplied = town.WithIncluded(town.built);
  EXPECT_EQ(FindUpgradeTarget(&town, creature), -1);
  town.SetBuilt(39);
  town.builtOrImplied = town.WithIncluded(town.built);
  EXPECT_EQ(FindUpgradeTarget(&town, creature), creature + 1);
  EXPECT_EQ(FindUpgradeTarget(&town, creature + 1), -1);  // already upgraded
  EXPECT_EQ(FindUpgradeTarget(nullptr, creature), -1);

  // The horde of that level joins the upgraded dwelling as the upgraded horde (19), which
  // stands in for both: the upgrade is still offered.
  ASSERT_EQ(town.SetBuilt(18), 19);
  town.builtOrImplied = town.WithIncluded(town.built);
  // Makes sure bit 39 is really gone from the set, so that the next check proves the offer comes
  // through the horde and not from a leftover bit.
  ASSERT_FALSE(town.TestBuildingBit(39, false));
  EXPECT_EQ(FindUpgradeTarget(&town, creature), creature + 1);
}

TEST_F(CreatureInfo, TheResultUpgradesPaysDismissesOrChangesNothing) {
  SetCreature(4, 9, 6, 2, 3, 10, 5);
  SetCreature(5, 9, 6, 2, 3, 10, 5);
  creatureTraits[4].cost = {0, 0, 0, 0, 1, 0, 100};
  creatureTraits[5].cost = {0, 0, 0, 0, 3, 0, 150};
  Player& p = game->players[0];
  // Crystal is index 4 and gold index 6, and both are one short of the price.
  p.resources = {0, 0, 0, 0, 19, 0, 499};
  Army army = OneStack(4, 10);
  // Ten creatures cost ten times the difference: 500 gold and 20 crystal; one short refuses.
  EXPECT_FALSE(ApplyCreatureInfoResult(TCreatureInfoDialog::UPGRADE, army, 0, 5, &p));
  EXPECT_EQ(army.types[0], 4);
  p.resources = {0, 0, 0, 0, 25, 0, 600};
  EXPECT_TRUE(ApplyCreatureInfoResult(TCreatureInfoDialog::UPGRADE, army, 0, 5, &p));
  EXPECT_EQ(std::tuple(army.types[0], army.counts[0]), std::tuple(5, 10));
  // The price is taken exactly once: 25 - 20 = 5 crystal and 600 - 500 = 100 gold.
  EXPECT_EQ(p.resources, (std::array<int32_t, 7>{0, 0, 0, 0, 5, 0, 100}));
  // Closing codes and an unknown number must return false and leave the stack as it was.
  for (int result : {30722, 30721, 30720, 9999}) {
    EXPECT_FALSE(ApplyCreatureInfoResult(result, army, 0, 5, &p)) << result;
    EXPECT_EQ(std::tuple(army.types[0], army.counts[0]), std::tuple(5, 10));
  }
  EXPECT_TRUE(ApplyCreatureInfoResult(TCreatureInfoDialog::DISMISS, army, 0, -1, &p));
  // A dismissed stack leaves an empty slot, which is type -1 with count 0; both fields have to be
  // cleared.
  EXPECT_EQ(army.types[0], -1);
  EXPECT_EQ(army.counts[0], 0);
}

TEST_F(CreatureInfo, OpenCreatureInfoRunsTheWindowAndAppliesItsAnswer) {
  SetCreature(4, 9, 6, 2, 3, 10, 5);
  Army army = OneStack(4, 10);
  // The keys are queued before the call because OpenCreatureInfo does not return until the window
  // has closed.
  Play("key Return");
  EXPECT_EQ(OpenCreatureInfo(army, 0, &hero_, nullptr, 119, 20, true, false), 30722);
  EXPECT_EQ(army.types[0], 4);
  // Dismiss (D), then Yes in the box that asks.
  Play("key d\nwait 50\nkey Return");
  // The returned code is the window's answer, and the stack is already gone by then: the caller
  // must not apply the result a second time.
  EXPECT_EQ(OpenCreatureInfo(army, 0, &hero_, nullptr, 119, 20, true, false), 30723);
  EXPECT_EQ(army.types[0], -1);
}

TEST_F(CreatureInfo, OffALocalHumansTurnUpgradeAndDismissAreDisabled) {
  SetCreature(4, 9, 6, 2, 3, 10, 5);
  Army army = OneStack(4, 10);
  game->players[0].isLocal = 0;  // another machine's turn
  // The D is ignored, so the first Return closes the window itself with 30722. Were dismissal
  // still enabled, that Return would answer Yes and the result would be 30723.
  Play("key d\nwait 50\nkey Return\nwait 50\nkey Return");
  EXPECT_EQ(OpenCreatureInfo(army, 0, &hero_, nullptr, 119, 20, true, false), 30722);
  EXPECT_EQ(army.types[0], 4);
}

}  // namespace
