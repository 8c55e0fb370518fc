// The hill fort: the gold scaled by the creature's level and the other resources never, free
// level-0 upgrades, the slot and upgrade-all buttons' states and refusals, the hot keys, empty
// slots, and the close on a turn that ran out.
#include <gtest/gtest.h>

#include "ObjectScreensFixture.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TStandardDialog.h"
#include "screens/THillFortDialog.h"

namespace {

using H = THillFortDialog;
using screens_test::ArmyOf;
constexpr int CRYSTAL = 4, GOLD = 6;

class HillFort : public ObjectScreensTest {
 protected:
  void SetUp() override {
    ObjectScreensTest::SetUp();
    // Creature 2l is the base creature of level l of the first town, 2l + 1 its upgrade.
    for (int level = 0; level < 7; ++level) {
      Creature(2 * level, {0, 0, 0, 0, 0, 0, 100}, "Recruit", "Recruits");
      Creature(2 * level + 1, {0, 0, 0, 0, 0, 0, 100}, "Veteran", "Veterans");
      creatureTraits[static_cast<size_t>(2 * level)].level = level;
      creatureTraits[static_cast<size_t>(2 * level + 1)].level = level;
    }
  }
  Player& Payer() { return game->players[0]; }
  // Sends the key's press and release through the window and the routine, as the loop does.
  static void Key(H& fort, int scanCode) {
    for (int type : {EVENT_KEY_DOWN, EVENT_KEY_UP}) {
      InputEvent e{type, scanCode, 0, 0, 0, 0, 0, &fort};
      if (fort.DispatchEvent(e) == EVENT_REWRITTEN) HillFortCallback(e);
    }
  }
  static int Release(int id) {
    InputEvent e{EVENT_COMMAND, CMD_RELEASED, id, 0, 0, 0, 0, nullptr};
    return HillFortCallback(e);
  }
  static std::string SpriteOf(const H& fort, int id) {
    auto* button = dynamic_cast<TButton*>(fort.FindWidget(id));
    return button && button->sprite ? button->sprite->Name() : "";
  }
};

TEST_F(HillFort, OnlyTheGoldIsScaledByTheCreaturesLevel) {
  struct Case {
    int level;
    int goldDifference, crystalDifference;
    int gold, crystal;  // paid
    const char* goldText;
  };
  const Case cases[] = {
      {0, 80, 2, 0, 0, nullptr},  // free: nothing is paid, not even the crystal
      {1, 105, 0, 26, 0, "26"},   // 105 x 0.25 = 26.25, truncated
      {2, 105, 3, 52, 3, "52"},
      {3, 100, 0, 75, 0, "75"},
      {4, 300, 5, 300, 5, "300"},
      {6, 1000, 10, 1000, 10, "1000"},
  };
  for (const Case& c : cases) {
    const int base = 2 * c.level;
    creatureTraits[static_cast<size_t>(base + 1)].cost[GOLD] = static_cast<int16_t>(100 + c.goldDifference);
    creatureTraits[static_cast<size_t>(base + 1)].cost[CRYSTAL] = static_cast<int16_t>(c.crystalDifference);
    hero_->army = ArmyOf({{3, base, 1}});
    Payer().resources = {0, 0, 0, 0, 20, 0, 5000};
    H fort(*hero_, Payer());
    fort.Refresh(false);
    const HillFortSlot& s = fort.Slot(3);
    EXPECT_EQ(std::pair(s.costs[GOLD], s.costs[CRYSTAL]), std::pair(c.gold, c.crystal)) << c.level;
    EXPECT_EQ(s.goldText, c.goldText ? c.goldText : GeneralText(345)) << c.level;
    EXPECT_EQ(s.otherText, c.crystal ? std::to_string(c.crystal) : "") << c.level;
    EXPECT_EQ(s.state, 1);
    fort.UpgradeSlot(3, true);
    EXPECT_EQ(hero_->army.types[3], base + 1);
    EXPECT_EQ(std::pair(Payer().resources[GOLD], Payer().resources[CRYSTAL]), std::pair(5000 - c.gold, 20 - c.crystal))
        << c.level;
    EXPECT_FLOAT_EQ(HillFortGoldFactor[static_cast<size_t>(c.level)], c.level < 4 ? 0.25f * c.level : 1.0f);
  }
}

TEST_F(HillFort, UpgradeAllNeedsEveryPriceAtOnce) {
  creatureTraits[9].cost[GOLD] = 400;  // level 4: 300 gold a stack of one
  hero_->army = ArmyOf({{0, 8, 1}, {4, 8, 1}, {5, 9, 2}});
  Payer().resources[GOLD] = 500;
  H fort(*hero_, Payer());
  fort.Refresh(false);
  EXPECT_EQ(std::tuple(fort.Slot(0).state, fort.Slot(4).state, fort.Slot(5).state), std::tuple(1, 1, 0));
  EXPECT_EQ(fort.Slot(5).goldText, GeneralText(346));
  EXPECT_EQ(fort.Totals()[GOLD], 600);
  EXPECT_EQ(fort.UpgradeAllState(), 2);
  EXPECT_EQ(SpriteOf(fort, H::UPGRADE_ALL), "aphlf4r.def");
  Play("key Return");
  Release(H::UPGRADE_ALL);
  EXPECT_EQ(boxes_, std::vector<std::string>{GeneralText(317)});
  EXPECT_EQ(hero_->army, ArmyOf({{0, 8, 1}, {4, 8, 1}, {5, 9, 2}}));
  // With the whole price at hand every upgradable stack is upgraded, and nothing is left.
  Payer().resources[GOLD] = 600;
  fort.Refresh(true);
  Release(H::UPGRADE_ALL);
  EXPECT_EQ(hero_->army, ArmyOf({{0, 9, 1}, {4, 9, 1}, {5, 9, 2}}));
  EXPECT_EQ(Payer().resources[GOLD], 0);
  EXPECT_EQ(fort.TextOf(H::FIRST_TOTAL_TEXT + GOLD), "");
  EXPECT_FALSE(fort.FindWidget(H::FIRST_TOTAL_ICON + GOLD)->HasFlags(WIDGET_VISIBLE));
  EXPECT_EQ(std::pair(fort.UpgradeAllState(), SpriteOf(fort, H::UPGRADE_ALL)), std::pair(0, std::string("aphlf4y.def")));
  Play("key Return");
  Release(H::UPGRADE_ALL);
  EXPECT_EQ(boxes_.back(), GeneralText(316));
}

TEST_F(HillFort, SlotButtonsExplainWhatTheyCannotDo) {
  creatureTraits[9].cost[GOLD] = 400;
  hero_->army = ArmyOf({{0, 8, 1}, {1, 9, 1}});
  Payer().resources[GOLD] = 100;
  H fort(*hero_, Payer());
  openHillFort = &fort;
  fort.Refresh(false);
  EXPECT_EQ(std::pair(SpriteOf(fort, H::FIRST_UPGRADE), SpriteOf(fort, H::FIRST_UPGRADE + 1)),
            std::pair(std::string("aphlf1r.def"), std::string("aphlf1y.def")));
  Play("key Return\nwait 50\nkey Return");
  Release(H::FIRST_UPGRADE);
  Release(H::FIRST_UPGRADE + 1);
  EXPECT_EQ(boxes_, (std::vector<std::string>{GeneralText(315), GeneralText(314)}));
  EXPECT_EQ(hero_->army, ArmyOf({{0, 8, 1}, {1, 9, 1}}));
  // Empty slots show nothing and their buttons ignore the mouse.
  for (int id : {H::FIRST_CREATURE + 2, H::FIRST_COUNT + 2, H::FIRST_COST_ICON + 2, H::FIRST_OTHER_ICON + 2})
    EXPECT_FALSE(fort.FindWidget(id)->HasFlags(WIDGET_VISIBLE)) << id;
  EXPECT_TRUE(fort.FindWidget(H::FIRST_UPGRADE + 2)->flags & WIDGET_DIMMED);
  EXPECT_EQ(fort.Slot(2).state, 0);
}

TEST_F(HillFort, DigitKeysUpgradeTheirSlotAndAUpgradesAll) {
  hero_->army = ArmyOf({{0, 2, 5}, {2, 4, 5}, {6, 6, 5}});
  Payer().resources[GOLD] = 10000;
  H fort(*hero_, Payer());
  heroWindowManager->AddWindow(&fort, -1, false);
  fort.Refresh(false);
  Key(fort, SCAN_1 + 2);
  EXPECT_EQ(hero_->army, ArmyOf({{0, 2, 5}, {2, 5, 5}, {6, 6, 5}}));
  Key(fort, SCAN_A);
  EXPECT_EQ(hero_->army, ArmyOf({{0, 3, 5}, {2, 5, 5}, {6, 7, 5}}));
  heroWindowManager->RemoveWindow(&fort);
}

TEST_F(HillFort, ARunOutTurnClosesTheWindowAsOk) {
  hero_->army = ArmyOf({{0, 2, 5}});
  H fort(*hero_, Payer());
  standardDialogHooks.forceClose = [] { return true; };
  InputEvent e{EVENT_MOUSE_MOVE, 0, 0, 0, 0, 0, 0, &fort};
  EXPECT_EQ(HillFortCallback(e), EVENT_REWRITTEN);
  standardDialogHooks.forceClose = [] { return false; };
  EXPECT_EQ(std::tuple(e.subtype, e.item, heroWindowManager->resultId), std::tuple(int{CMD_CLOSE}, int{CLOSE_ITEM}, int{H::OK}));
}

}  // namespace

namespace {

// The words a slot's cost line may show instead of a price (free, cannot be upgraded) fit in
// the slot's 62 pixels to the right of the gold coin drawn at its left edge.
TEST_F(HillFort, TheCostLinesWordsFitBesideTheGoldCoin) {
  Font* font = ResourceManager::GetFont("smalfont.fnt");
  Sprite* coins = ResourceManager::GetSprite("smalres.def");
  ASSERT_TRUE(font && coins);
  for (int line : {345, 346}) {
    ASSERT_NE(GeneralText(line), nullptr) << line;
    EXPECT_LE(font->GetTextWidth(GeneralText(line)), 62 - coins->Width()) << GeneralText(line);
  }
  ResourceManager::Release(font);
  ResourceManager::ReleaseSprite(coins);
}

}  // namespace
