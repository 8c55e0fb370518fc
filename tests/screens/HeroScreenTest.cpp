// The hero screen: who may dismiss a hero, which biography it shows, the army rules and their
// marks, the artifacts carried between worn slots and backpack (marks on exactly the fitting
// slots, exchange, the refusals, nothing lost on closing), the values as the screen shows them,
// and the screen run with a dismissal and with a forced close.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "ScreensFixture.h"
#include "engine/res/CaptionTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/HeroScreenRules.h"
#include "screens/THeroScreen.h"
#include "world/CampaignState.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int TOWN_CLASS = 98;

using screens_test::ArmyOf;

class HeroScreen : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    for (auto load : {LoadHeroScreenTexts, LoadHeroBiographies, LoadCaptionTexts}) ASSERT_TRUE(load());
    savedArtifacts_ = artifactTraits;
    savedHeroTraits_ = heroTraits;
    // Artifact 20 is worn on the head (slot 0) alone, 21 on either hand (slots 6, 7), 22 on
    // the neck (slot 2); 3 is the catapult; 4 a war machine of slot 13.
    for (auto [artifact, slots] : {std::pair{20, 1u << 0}, {21, (1u << 6) | (1u << 7)}, {22, 1u << 2},
                                   {3, 1u << 16}, {4, 1u << 13}, {0, 1u << 17}}) {
      artifactTraits[static_cast<size_t>(artifact)].slots = slots;
      artifactTraits[static_cast<size_t>(artifact)].name = "Relic";
    }
    artifactTraits[20].primaryBonus = {2, 0, 0, 0};
    for (int id : {4, 5, 7, 8}) {
      HeroTraits& t = heroTraits[static_cast<size_t>(id)];
      t.smallPortrait = FormatString("HPS%03d%s.PCX", id, HERO_CLASS_LETTERS[id / 8]);
      t.largePortrait = FormatString("HPL%03d%s.PCX", id, HERO_CLASS_LETTERS[id / 8]);
      t.name = FormatString("Hero%d", id);
    }
    heroTraits[7].name = "Corwyn";
    Hero& h = game->heroes[7];
    h = Hero();
    h.id = 7;
    h.portrait = 7;
    h.owner = 0;
    std::strcpy(h.name, "Corwyn");
    h.army = ArmyOf({{0, 4, 10}, {2, 6, 5}});
    h.primary = {3, 2, 1, 1};
    game->players[0].AddHero(7);
    game->players[0].selectedHero = 7;
    Creature(4, {}, "Pikeman", "Pikemen");
    Creature(6, {}, "Archer", "Archers");
    heldArtifact = Artifact{};
  }
  void TearDown() override {
    artifactTraits = savedArtifacts_;
    heroTraits = savedHeroTraits_;
    heroScreenHero = nullptr;
    heroScreenViewOnly = false;
    heroScreenSplitMode = false;
    heldArtifact = Artifact{};
    messageBoxHooks.shown = [](const std::string&) {};
    standardDialogHooks.forceClose = [] { return false; };
    ScreensTest::TearDown();
  }
  Hero& Shown() { return game->heroes[7]; }

  // A built screen over hero 7, as ShowHeroScreen leaves it before the modal run.
  std::unique_ptr<THeroScreen> Open() {
    heroScreenHero = &Shown();
    heroScreenListIndex = 0;
    heroScreenNoDismiss = false;
    heroScreenSelectedSlot = -1;
    auto screen = std::make_unique<THeroScreen>();
    heroScreenWindow = screen.get();
    screen->Refresh();
    return screen;
  }
  static int Press(THeroScreen& screen, int id, int subtype = CMD_PRESSED, int modifiers = 0) {
    InputEvent e{EVENT_COMMAND, subtype, id, modifiers, 0, 0, 0, &screen};
    return screen.HandleEvent(e);
  }
  static int Frame(THeroScreen& screen, int id) {
    auto* sprite = dynamic_cast<TSpriteWidget*>(screen.FindWidget(id));
    return sprite && (sprite->flags & WIDGET_VISIBLE) ? sprite->frame : -1;
  }
  static std::string Text(THeroScreen& screen, int id) {
    auto* text = dynamic_cast<TTextWidget*>(screen.FindWidget(id));
    return text ? text->Text() : "";
  }

 private:
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
  std::array<HeroTraits, NUM_HEROES> savedHeroTraits_;
};

// The dismiss button over its six conditions: the caller's flag, a hero in a town, the hero of
// the loss condition, the view-only screen, and the local player's towns and heroes.
TEST_F(HeroScreen, DismissalOverItsSixConditions) {
  Hero& h = Shown();
  Player& local = game->players[0];
  EXPECT_FALSE(HeroDismissAllowed(h, false, false)) << "one hero and no town";
  local.AddHero(8);
  EXPECT_TRUE(HeroDismissAllowed(h, false, false)) << "a second hero";
  EXPECT_FALSE(HeroDismissAllowed(h, true, false)) << "the caller forbids";
  EXPECT_FALSE(HeroDismissAllowed(h, false, true)) << "only shown";
  h.placement.placed = 1;
  h.placement.savedClass = TOWN_CLASS;
  EXPECT_FALSE(HeroDismissAllowed(h, false, false)) << "in a town";
  h.placement.savedClass = 0;
  game->lossCondition.type = 1;
  game->lossCondition.heroIndex = 7;
  EXPECT_FALSE(HeroDismissAllowed(h, false, false)) << "the loss condition's hero";
  game->lossCondition.heroIndex = 9;
  EXPECT_TRUE(HeroDismissAllowed(h, false, false)) << "another hero's loss";
  local.RemoveHero(8);
  local.townCount = 1;
  EXPECT_TRUE(HeroDismissAllowed(h, false, false)) << "one hero and a town";
}

TEST_F(HeroScreen, TheBiographyIsTheHerosOwnUnlessRenamedOrACampaignHero) {
  Hero& h = Shown();
  EXPECT_EQ(HeroBiographyLine(h), 7);
  std::strcpy(h.name, "Renamed");
  EXPECT_EQ(HeroBiographyLine(h), -1);
  const bool savedFlag = campaignGameFlag;
  campaignGameFlag = true;
  game->campaignState.assign(26281, 0);
  for (auto [campaignIndex, scenario, id, line] :
       {std::tuple{1, 0, 4, 129}, {3, 2, 5, 128}, {1, 0, 5, 5}, {3, 1, 5, 5}}) {
    game->campaignState[campaign::CAMPAIGN_OFFSET] = static_cast<uint8_t>(campaignIndex);
    game->campaignState[campaign::SCENARIO_OFFSET] = static_cast<uint8_t>(scenario);
    Hero other;
    other.id = id;
    std::strcpy(other.name, heroTraits[static_cast<size_t>(id)].name.c_str());
    EXPECT_EQ(HeroBiographyLine(other), line) << campaignIndex << " " << scenario << " " << id;
  }
  campaignGameFlag = savedFlag;
}

// The five army rules: information (full or pop-up), selection, the view-only selection, and a
// second press that splits, merges or swaps.
TEST(HeroArmyRules, APressOnASlotDoesWhatTheSelectionAndTheModeAsk) {
  const Army army = ArmyOf({{0, 4, 10}, {1, 6, 5}, {3, 4, 2}});
  using A = HeroArmyAction;
  struct Case {
    const char* what;
    int slot, selected;
    bool right, split, shift, viewOnly;
    A action;
  };
  const Case cases[] = {
      {"right on a stack", 1, 0, true, false, false, false, A::CREATURE_INFO_POPUP},
      {"right on an empty slot", 2, -1, true, false, false, false, A::NONE},
      {"the selected slot again", 0, 0, false, false, false, false, A::CREATURE_INFO},
      {"a stack, nothing selected", 1, -1, false, false, false, false, A::SELECT},
      {"an empty slot, nothing selected", 2, -1, false, false, false, false, A::NONE},
      {"view only, another stack", 1, 0, false, false, false, true, A::SELECT},
      {"view only, an empty slot", 2, 0, false, false, false, true, A::NONE},
      {"the same creature", 3, 0, false, false, false, false, A::MERGE},
      {"another creature", 1, 0, false, false, false, false, A::SWAP},
      {"an empty slot", 2, 0, false, false, false, false, A::SWAP},
      {"split mode, an empty slot", 2, 0, false, true, false, false, A::SPLIT},
      {"split mode, the same creature", 3, 0, false, true, false, false, A::SPLIT},
      {"split mode, another creature", 1, 0, false, true, false, false, A::SWAP},
      {"Shift, an empty slot", 2, 0, false, false, true, false, A::SPLIT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideHeroArmyPress(army, c.slot, c.selected, c.right, c.split, c.shift, c.viewOnly), c.action) << c.what;

  // Marks: the selected stack alone; in split mode every slot it may split onto.
  auto marks = [&](int selected, bool split) {
    std::string m;
    for (int s = 0; s < ARMY_SLOTS; ++s) m += HeroArmyMarkShown(army, s, selected, split) ? 'x' : '.';
    return m;
  };
  EXPECT_EQ(marks(-1, false), ".......");
  EXPECT_EQ(marks(0, false), "x......");
  EXPECT_EQ(marks(0, true), "..xxxxx");
  EXPECT_EQ(marks(1, true), "..x.xxx");
}

TEST_F(HeroScreen, ASwapKeepsSplitModeAndAMergeOrSplitTargetEndsTheSelection) {
  auto screen = Open();
  Army& army = Shown().army;
  Press(*screen, THeroScreen::ARMY_MARK + 0);
  EXPECT_EQ(heroScreenSelectedSlot, 0);
  EXPECT_FALSE(screen->FindWidget(THeroScreen::SPLIT)->flags & WIDGET_DIMMED);
  Press(*screen, THeroScreen::SPLIT, CMD_RELEASED);
  EXPECT_TRUE(heroScreenSplitMode);
  EXPECT_EQ(Frame(*screen, THeroScreen::ARMY_MARK + 1), 1) << "an empty slot is a split target";
  EXPECT_EQ(Frame(*screen, THeroScreen::ARMY_MARK + 2), -1) << "another creature is not";
  // Onto the archers: a swap, and split mode stays.
  Press(*screen, THeroScreen::ARMY_MARK + 2);
  EXPECT_EQ(std::tuple(army.types[0], army.types[2]), std::tuple(6, 4));
  EXPECT_TRUE(heroScreenSplitMode);
  EXPECT_EQ(heroScreenSelectedSlot, -1);
  EXPECT_TRUE(screen->FindWidget(THeroScreen::SPLIT)->flags & WIDGET_DIMMED);
  // Without split mode a press on the same creature merges.
  heroScreenSplitMode = false;
  army = ArmyOf({{0, 4, 10}, {3, 4, 2}});
  Press(*screen, THeroScreen::ARMY_MARK + 0);
  Press(*screen, THeroScreen::ARMY_MARK + 3);
  EXPECT_EQ(army, ArmyOf({{3, 4, 12}}));
  EXPECT_EQ(Text(*screen, THeroScreen::ARMY_COUNT + 3), "12");
}

TEST_F(HeroScreen, ValuesAreShownWithinTheirLimits) {
  Hero& h = Shown();
  h.primary = {120, -5, 0, -3};
  h.heroLevel = 12;
  h.experience = 21000;
  h.skillLevel[SKILL_TACTICS] = 0;
  h.battleOptions = 1;
  auto screen = Open();
  for (auto [k, shown] : {std::pair{0, "99"}, {1, "0"}, {2, "1"}, {3, "1"}})
    EXPECT_EQ(Text(*screen, THeroScreen::PRIMARY_VALUE + k), shown) << k;
  EXPECT_EQ(Text(*screen, THeroScreen::SPELL_POINTS_VALUE), "0/10");
  EXPECT_EQ(Frame(*screen, THeroScreen::FLAG), 0);
  EXPECT_TRUE(screen->FindWidget(THeroScreen::GROUPED)->flags & WIDGET_HIGHLIGHTED);
  EXPECT_FALSE(screen->FindWidget(THeroScreen::SPREAD)->flags & WIDGET_HIGHLIGHTED);
  EXPECT_TRUE(screen->FindWidget(THeroScreen::TACTICS)->flags & WIDGET_DIMMED);
  EXPECT_TRUE(screen->FindWidget(THeroScreen::DISMISS)->flags & WIDGET_DIMMED) << "one hero, no town";
  h.owner = -1;
  screen->Refresh();
  EXPECT_EQ(Frame(*screen, THeroScreen::FLAG), 8);
  // The status lines name what a press would do.
  EXPECT_EQ(screen->StatusText(THeroScreen::ARMY_MARK + 0), FormatText(heroScreenText[10], "Pikeman"));
  heroScreenSelectedSlot = 0;
  EXPECT_EQ(screen->StatusText(THeroScreen::ARMY_MARK + 2), FormatText(heroScreenText[13], "Pikeman", "Archer"));
  EXPECT_EQ(screen->StatusText(THeroScreen::ARMY_MARK + 1), FormatText(heroScreenText[12], "Pikemen"));
}

// Carrying an artifact marks exactly the worn slots it fits; a put-down elsewhere does nothing,
// on a fitting occupied slot the two change places, and the bonuses follow at once.
TEST_F(HeroScreen, ACarriedArtifactMarksExactlyTheSlotsItFits) {
  Hero& h = Shown();
  ASSERT_TRUE(h.EquipArtifact(Artifact{21, -1}, 6));
  ASSERT_TRUE(h.EquipArtifact(Artifact{20, -1}, 0));
  auto screen = Open();
  Press(*screen, THeroScreen::WORN_UPPER + 6);
  ASSERT_EQ(heldArtifact.id, 21);
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) {
    const bool fits = s == 6 || s == 7;
    EXPECT_EQ(Frame(*screen, THeroScreen::WORN_UPPER + s), fits ? ARTIFACT_SLOT_MARK : h.worn[s].id) << s;
    EXPECT_EQ(Frame(*screen, THeroScreen::WORN_LOWER + s), -1) << s;  // both hands are empty now
  }
  EXPECT_EQ(Frame(*screen, THeroScreen::WORN_LOWER + 0), -1);
  Press(*screen, THeroScreen::WORN_UPPER + 0);  // the head: does not fit
  EXPECT_EQ(std::tuple(heldArtifact.id, h.worn[0].id), std::tuple(21, 20));
  Press(*screen, THeroScreen::WORN_UPPER + 7);
  EXPECT_EQ(std::tuple(heldArtifact.id, h.worn[7].id), std::tuple(-1, 21));
  EXPECT_EQ(Frame(*screen, THeroScreen::WORN_UPPER + 7), 21);

  // The helmet's attack bonus leaves with it; an exchange on the head brings it back.
  EXPECT_EQ(Text(*screen, THeroScreen::PRIMARY_VALUE), "5");
  Press(*screen, THeroScreen::WORN_UPPER + 0);
  EXPECT_EQ(Text(*screen, THeroScreen::PRIMARY_VALUE), "3");
  Press(*screen, THeroScreen::BACKPACK + 0);
  ASSERT_EQ(h.backpack[0].id, 20);
  h.backpack[1] = Artifact{22, -1};  // a second head piece for the exchange
  artifactTraits[22].slots = 1u << 0;
  h.backpackCount = 2;
  ASSERT_TRUE(h.EquipArtifact(Artifact{20, -1}, 0));
  h.RemoveBackpackItem(0);
  Press(*screen, THeroScreen::BACKPACK + 0);
  ASSERT_EQ(heldArtifact.id, 22);
  EXPECT_EQ(Frame(*screen, THeroScreen::WORN_LOWER + 0), 20) << "the worn helmet under the mark";
  Press(*screen, THeroScreen::WORN_UPPER + 0);
  EXPECT_EQ(std::tuple(heldArtifact.id, h.worn[0].id), std::tuple(20, 22));
  EXPECT_EQ(Text(*screen, THeroScreen::PRIMARY_VALUE), "3");
}

// The backpack refuses a war machine (line 154 with its name) and a full backpack (line 153):
// the artifact stays carried. The spell book and the catapult cannot be picked up.
TEST_F(HeroScreen, TheBackpackRefusesWarMachinesAndAFullBackpack) {
  Hero& h = Shown();
  ASSERT_TRUE(h.EquipArtifact(Artifact{4, -1}, 13));
  ASSERT_TRUE(h.EquipArtifact(Artifact{3, -1}, 16));
  ASSERT_TRUE(h.EquipArtifact(Artifact{0, -1}, 17));
  std::vector<std::string> boxes;
  messageBoxHooks.shown = [&](const std::string& text) { boxes.push_back(text); };
  auto screen = Open();
  Play("key Return\nwait 50\nkey Return\nwait 50\nkey Return");
  Press(*screen, THeroScreen::WORN_UPPER + 16);
  EXPECT_EQ(h.worn[16].id, 3);
  Press(*screen, THeroScreen::WORN_UPPER + 13);
  ASSERT_EQ(heldArtifact.id, 4);
  Press(*screen, THeroScreen::BACKPACK + 2);
  EXPECT_EQ(heldArtifact.id, 4);
  EXPECT_EQ(h.backpackCount, 0);
  Press(*screen, THeroScreen::WORN_UPPER + 13);
  while (h.backpackCount < BACKPACK_SIZE) ASSERT_TRUE(h.AddToBackpack(Artifact{21, -1}, -1));
  h.UnequipArtifact(17);
  heldArtifact = Artifact{0, -1};  // the spell book on the cursor, as a trade might leave it
  Press(*screen, THeroScreen::BACKPACK + 0);
  EXPECT_EQ(heldArtifact.id, 0);
  messageBoxHooks.shown = [](const std::string&) {};
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], GeneralText(313));
  EXPECT_EQ(boxes[1], FormatText(GeneralText(154), "Relic"));
  EXPECT_EQ(boxes[2], GeneralText(153));
}

// Nothing carried is ever lost: an exchange that would leave the artifact taken off without a
// place is refused, and closing the screen gives a carried artifact back.
TEST_F(HeroScreen, ACarriedArtifactAlwaysKeepsAPlace) {
  Hero& h = Shown();
  ASSERT_TRUE(h.EquipArtifact(Artifact{20, -1}, 0));
  while (h.backpackCount < BACKPACK_SIZE - 1) ASSERT_TRUE(h.AddToBackpack(Artifact{21, -1}, -1));
  ASSERT_TRUE(h.AddToBackpack(Artifact{22, -1}, -1));
  artifactTraits[22].slots = 1u << 0;
  Artifact held{22, -1};
  h.RemoveBackpackItem(BACKPACK_SIZE - 1);
  // The backpack has one free place: the helmet taken off could go there.
  EXPECT_EQ(DropOnWornSlot(h, 0, held), WornDrop::EXCHANGED);
  EXPECT_EQ(held.id, 20);
  ASSERT_TRUE(h.AddToBackpack(Artifact{21, -1}, -1));  // now full
  EXPECT_EQ(DropOnWornSlot(h, 0, held), WornDrop::REFUSED);
  EXPECT_EQ(std::tuple(held.id, h.worn[0].id), std::tuple(20, 22));
  EXPECT_EQ(DropOnWornSlot(h, 5, held), WornDrop::IGNORED);

  // Closing with an artifact carried: a free fitting slot first, else the backpack's end.
  Hero& other = h;
  other.backpack.fill(Artifact{});
  other.backpackCount = 0;
  other.worn.fill(Artifact{});
  auto screen = Open();
  heldArtifact = Artifact{21, -1};
  screen.reset();
  EXPECT_EQ(std::tuple(heldArtifact.id, other.worn[6].id), std::tuple(-1, 21));
  other.worn[7] = Artifact{21, -1};
  screen = Open();
  heldArtifact = Artifact{21, -1};
  screen.reset();
  EXPECT_EQ(std::tuple(heldArtifact.id, other.backpack[0].id, int{other.backpackCount}), std::tuple(-1, 21, 1));
}

// The screen run: D and Yes dismiss the hero (it leaves the player); a close forced by the
// network ends with 30722, never a dismissal, and gives the carried artifact back.
TEST_F(HeroScreen, DismissalAndAForcedClose) {
  Hero& h = Shown();
  game->players[0].AddHero(8);
  game->heroes[8].id = 8;
  ASSERT_TRUE(h.EquipArtifact(Artifact{20, -1}, 0));
  standardDialogHooks.forceClose = [] { return heldArtifact.id >= 0; };
  Play("click 530 50\nwait 50\nmove 300 300");  // the helmet at (444, 22) of the screen at (64, 7)
  EXPECT_FALSE(ShowHeroScreen(7, false, true, false));
  standardDialogHooks.forceClose = [] { return false; };
  EXPECT_EQ(wm.resultId, THeroScreen::FORCED_CLOSE_RESULT);
  EXPECT_EQ(std::tuple(heldArtifact.id, h.worn[0].id), std::tuple(-1, 20));
  EXPECT_EQ(game->players[0].FindHero(7), 0);
  EXPECT_EQ(heroScreenHero, nullptr);

  Play("key d\nwait 50\nkey Return\nwait 50");
  EXPECT_TRUE(ShowHeroScreen(7, false, true, false));
  EXPECT_EQ(game->players[0].FindHero(7), -1);
  EXPECT_EQ(game->players[0].heroCount, 1);
}

}  // namespace
