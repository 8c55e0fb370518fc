// Recruitment: prices and the most creatures the player can buy, the dialog's controls as the
// choice changes, buying into an army or as war machines, the refusals, and the purchases that
// are checked again when they are made.
#include "screens/Recruitment.h"

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEditBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TStandardDialog.h"
#include "engine/ui/TTextWidget.h"
#include "screens/ArmyExchange.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/TurnNetwork.h"
#include "world/tables/ArtifactTraits.h"

namespace {

// These ids match the town table checked below: row 0 holds 4 at dwelling 2 and 6 at dwelling 3,
// which is why the tests on the town open dwelling 2 to get pikemen.
constexpr int PIKEMAN = 4;  // town type 0, dwelling 2
constexpr int ARCHER = 6;
// The order differs from that of the matching artifacts: 119 pairs with 4, 120 with 6 and 121 with
// 5.
constexpr int BALLISTA = 119, FIRST_AID = 120, AMMO_CART = 121;

// Each row has 14 entries, and the last seven are the first seven plus one. Row 3 entry 2 is 14 *
// 3 + 4 = 46 and row 6 entry 13 is 84 + 13 = 97, but row 7 is not in ascending order (104, 106,
// 102), so a formula cannot replace the table.
TEST(RecruitTables, DwellingCreaturesAndWarMachineArtifacts) {
  const std::array<int32_t, 14> first = {0, 2, 4, 6, 8, 10, 12, 1, 3, 5, 7, 9, 11, 13};
  EXPECT_EQ(townDwellingCreatures[0], first);
  EXPECT_EQ(townDwellingCreatures[3][2], 46);
  EXPECT_EQ(townDwellingCreatures[6][13], 97);
  const std::array<int32_t, 14> last = {98, 100, 104, 106, 102, 108, 110, 99, 101, 105, 107, 103, 109, 111};
  EXPECT_EQ(townDwellingCreatures[7], last);
  // Adding 115 to the artifact works for 3 and 4 only; 5 and 6 are crossed, so the pairs are
  // checked in both directions.
  for (auto [artifact, creature] : {std::pair{3, 118}, {4, 119}, {5, 121}, {6, 120}}) {
    EXPECT_EQ(GetOfferedCreatureType(artifact), creature);
    EXPECT_EQ(GetWarMachineArtifact(creature), artifact);
  }
  // The ids just outside the ranges 3..6 and 118..121 must give -1, not a neighbour's match.
  for (int other : {-1, 2, 7, 140}) EXPECT_EQ(GetOfferedCreatureType(other), -1) << other;
  for (int other : {-1, 0, 117, 122}) EXPECT_EQ(GetWarMachineArtifact(other), -1) << other;
}

// Opens the real recruitment manager on a town or army, sends it commands as its controls would,
// and records message texts and creature information requests through hooks in place of the
// screens.
class RecruitmentTest : public ScreensTest {
 protected:
  // The base set-up comes first, since the prices and gold set here go into the tables and player
  // it prepares. With 1000 gold and pikemen at 200 the most is 5, below the 12 available, so gold
  // is the bound.
  void SetUp() override {
    ScreensTest::SetUp();
    town_.Init();
    town_.townType = 0;
    town_.townOwner = 0;
    town_.available[2] = 12;
    Creature(PIKEMAN, {0, 0, 0, 0, 0, 0, 200});
    Creature(ARCHER, {0, 0, 0, 2, 0, 3, 300}, "Archer", "Archers");
    Gold(1000);
    // Both hooks capture the fixture, so TearDown has to replace them before it is destroyed.
    messageBoxHooks.shown = [this](const std::string& text) { shownTexts_.push_back(text); };
    creatureWindowCalls.showCreatureType = [this](int type, bool modal) { infoShown_.push_back({type, modal}); };
  }
  // The manager is closed while the hooks and base fixture still stand. Some tests have already
  // closed it themselves, so Close must bear a second call.
  void TearDown() override {
    if (manager_) manager_->Close();
    manager_.reset();
    messageBoxHooks = MessageBoxHooks{};
    creatureWindowCalls = CreatureWindowCalls{};
    standardDialogHooks = StandardDialogHooks{};
    networkGameFlag = false;
    ScreensTest::TearDown();
  }
  // Takes ownership of the manager and destroys the previous one. A test that opens several in a
  // loop closes each first, because the dialog is reached through the one global recruitDialog.
  RecruitManager& Open(RecruitManager* m) {
    manager_.reset(m);
    EXPECT_EQ(m->Open(5), 0);
    return *m;
  }
  // Main may rewrite the event it is given, so the event is stored after the call; Closed depends
  // on the rewritten type.
  int Send(int subCode, int id, int modifiers = 0) {
    InputEvent e{EVENT_COMMAND, subCode, id, modifiers, 0, 0, 0, nullptr};
    lastAnswer_ = manager_->Main(e);
    lastEvent_ = e;
    return lastAnswer_;
  }
  int Release(int id) { return Send(CMD_RELEASED, id); }
  std::string TextOf(int id) {
    auto* w = dynamic_cast<TTextWidget*>(recruitDialog->FindWidget(id));
    return w ? w->Text() : "<none>";
  }
  // A missing control also counts as not enabled, so an expectation of false does not prove that
  // the control exists.
  bool Enabled(int id) {
    TWidget* w = recruitDialog->FindWidget(id);
    return w && !(w->flags & WIDGET_DISABLED);
  }
  bool Visible(int id) {
    TWidget* w = recruitDialog->FindWidget(id);
    return w && (w->flags & WIDGET_VISIBLE);
  }
  // Setting the text does not go through the manager; the command sent after it makes the manager
  // read the field.
  void Type(const char* text) {
    dynamic_cast<TEditBox*>(recruitDialog->FindWidget(RECRUIT_AMOUNT))->SetText(text);
    Send(CMD_PRESSED, RECRUIT_AMOUNT);
  }
  // Judges the last Send alone: the answer must say the event was rewritten and the event must now
  // ask for an exit. Direct calls of Main do not update it.
  bool Closed() const { return lastAnswer_ == EVENT_REWRITTEN && lastEvent_.type == EVENT_EXIT_REQUEST; }

  // Declared before the manager, which points into its garrison and counters, so that it is
  // destroyed after it.
  Town town_;
  std::unique_ptr<RecruitManager> manager_;
  std::vector<std::string> shownTexts_;
  // The creature type asked about, and whether its window was to be modal.
  std::vector<std::pair<int, bool>> infoShown_;
  int lastAnswer_ = 0;
  InputEvent lastEvent_{};
};

TEST_F(RecruitmentTest, PricesAreGoldAndTheFirstOtherResourceAndBoundTheMaximum) {
  Creature(10, {0, 0, 0, 0, 4, 0, 0});  // no gold cost: bounded by crystal and the counter
  Creature(11, {0, 0, 0, 0, 0, 0, 0});  // free: bounded by the counter alone
  // An expected `other` of -1 means that the price is gold alone; `most` is the smallest of the
  // counter and what each priced resource pays for.
  struct Case {
    int type;
    std::array<int32_t, 7> resources;
    int counter;
    int gold, other, otherCost, most;
  } cases[] = {
      {PIKEMAN, {0, 0, 0, 0, 0, 0, 1000}, 50, 200, -1, 0, 5},
      {PIKEMAN, {0, 0, 0, 0, 0, 0, 1000}, 3, 200, -1, 0, 3},
      {PIKEMAN, {0, 0, 0, 0, 0, 0, 199}, 50, 200, -1, 0, 0},
      {ARCHER, {0, 0, 0, 5, 0, 0, 10000}, 50, 300, 3, 2, 2},  // gems cost 3 but are not asked
      {10, {0, 0, 0, 0, 9, 0, 0}, 50, 0, 4, 4, 2},
      {11, {0, 0, 0, 0, 0, 0, 0}, 7, 0, -1, 0, 7},
      {PIKEMAN, {0, 0, 0, 0, 0, 0, -500}, 50, 200, -1, 0, 0},
      {PIKEMAN, {0, 0, 0, 0, 0, 0, 1000}, -4, 200, -1, 0, 0},
  };
  // The archer row gives 10000 / 300 = 33 by gold and 5 / 2 = 2 by sulfur, so 2, even with no gems
  // in stock. A stock of 199 against 200 gives 0, and a negative stock or counter gives 0 rather
  // than a negative maximum.
  for (const Case& c : cases) {
    const RecruitPrice p = GetRecruitPrice(c.type);
    EXPECT_EQ(p.gold, c.gold) << c.type;
    EXPECT_EQ(p.otherResource, c.other) << c.type;
    EXPECT_EQ(p.otherCost, c.otherCost) << c.type;
    EXPECT_EQ(MaxAffordable(p, c.resources, c.counter), c.most) << c.type << " counter " << c.counter;
  }
  EXPECT_EQ(GetRecruitPrice(122).gold, 0);
  EXPECT_EQ(CreatureCountName(122, 2), "");
  EXPECT_EQ(CreatureCountName(PIKEMAN, 1), "Pikeman");
  // Zero takes the plural name; the singular is for exactly one.
  EXPECT_EQ(CreatureCountName(PIKEMAN, 0), "Pikemen");
}

TEST_F(RecruitmentTest, OneDwellingBuysTheMaximumIntoTheGarrisonAndCloses) {
  RecruitManager& m = Open(RecruitManager::RecruitManagerForDwelling(&town_, 2));
  EXPECT_EQ(m.currentType, PIKEMAN);
  EXPECT_TRUE(m.isGarrison);
  EXPECT_FALSE(m.viewOnly);
  EXPECT_EQ(m.destination, &town_.garrison);
  EXPECT_EQ(TextOf(RECRUIT_TITLE), std::string(GeneralText(17)) + " Pikemen");
  EXPECT_EQ(TextOf(RECRUIT_AVAILABLE), "12");
  EXPECT_EQ(m.maxAmount, 5);
  EXPECT_FALSE(Enabled(RECRUIT_BUY));  // nothing chosen yet
  EXPECT_TRUE(Enabled(RECRUIT_MAX));
  // Gold only: the gold moves right and the other resource is hidden.
  EXPECT_EQ(recruitDialog->FindWidget(RECRUIT_GOLD_ICON)->x, 74 + 24);
  EXPECT_FALSE(Visible(RECRUIT_OTHER_ICON));
  EXPECT_FALSE(Visible(RECRUIT_TOTAL_OTHER));

  // Max only chooses the amount and moves the slider; gold and creatures change hands at Buy.
  EXPECT_EQ(Release(RECRUIT_MAX), EVENT_USED);
  EXPECT_EQ(m.amount, 5);
  EXPECT_EQ(recruitDialog->slider->position, 5);
  EXPECT_EQ(TextOf(RECRUIT_AVAILABLE), "7");  // the counter less the chosen amount
  EXPECT_EQ(TextOf(RECRUIT_TOTAL_GOLD), "1000");
  EXPECT_TRUE(Enabled(RECRUIT_BUY));

  Release(RECRUIT_BUY);
  EXPECT_TRUE(Closed());  // one type: the purchase closes the screen
  EXPECT_EQ(town_.garrison.types[0], PIKEMAN);
  EXPECT_EQ(town_.garrison.counts[0], 5);
  EXPECT_EQ(currentPlayer->resources[6], 0);
  // The town's own counter drops from 12 to 7, since the manager works on it directly and not on a
  // copy.
  EXPECT_EQ(town_.available[2], 7);
  EXPECT_TRUE(shownTexts_.empty());
}

TEST_F(RecruitmentTest, TheAmountFieldTakesItsLeadingNumberClampedToTheMaximum) {
  Open(RecruitManager::RecruitManagerForDwelling(&town_, 2));
  EXPECT_EQ(dynamic_cast<TEditBox*>(recruitDialog->FindWidget(RECRUIT_AMOUNT))->maximumLength, 10);
  const std::pair<const char*, int> cases[] = {{"3", 3}, {"4 more", 4}, {"12abc", 5}, {"abc", 0},
                                               {"", 0},  {"999999999", 5}, {"-2", 0}, {"0002", 2}};
  // The leading number is read first and clamped to 0..5 after: "12abc" reads as 12 and becomes 5,
  // "-2" becomes 0, and text without a number is 0. The slider and the Buy button follow each
  // time.
  for (auto [typed, amount] : cases) {
    Type(typed);
    EXPECT_EQ(manager_->amount, amount) << typed;
    EXPECT_EQ(recruitDialog->slider->position, amount) << typed;
    EXPECT_EQ(Enabled(RECRUIT_BUY), amount != 0) << typed;
  }
  // A buy with nothing chosen closes a single dwelling's screen and buys nothing.
  Type("0");
  // Buy is disabled at zero, but the command is sent directly, so this reaches the manager's own
  // handling of an empty purchase.
  Release(RECRUIT_BUY);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(town_.available[2], 12);
  EXPECT_EQ(currentPlayer->resources[6], 1000);
}

TEST_F(RecruitmentTest, AnArmyWithoutRoomRefusesWithTheTextOfItsKindAndNothingChanges) {
  Army full;
  // Every slot gets a different type and none is a pikeman, so there is neither a free slot nor a
  // stack to join.
  for (int i = 0; i < ARMY_SLOTS; ++i) full.AddCreatures(20 + i, 1, i);
  struct Case {
    bool garrison;
    const char* typed;
    std::string text;
  } cases[] = {{true, "2", GeneralText(18)},
               {false, "1", FormatTextWith(GeneralText(426), {"Pikeman"})},
               {false, "2", FormatTextWith(GeneralText(426), {"Pikemen"})}};
  // A garrison has one fixed text, while an army's text names the creature, singular for 1 and
  // plural for 2. Each round starts from a fresh copy of the full army.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Army army = full;
    int16_t counter = 9;
    Open(new RecruitManager(&army, c.garrison, PIKEMAN, &counter, ARCHER, &counter));
    Type(c.typed);
    // The texts collect across rounds, so they are cleared for the count of one below to hold.
    shownTexts_.clear();
    // The key is queued before Buy because the message box waits for input inside that call;
    // queued later, it would come too late to close it.
    Play("key Return");
    Release(RECRUIT_BUY);
    ASSERT_EQ(shownTexts_.size(), 1u);
    EXPECT_EQ(shownTexts_[0], c.text);
    EXPECT_EQ(army, full);
    EXPECT_EQ(counter, 9);
    EXPECT_EQ(currentPlayer->resources[6], 1000);
    // Drops the finished script so that the next round starts its own.
    platform::UnloadScript();
    manager_->Close();
  }
}

TEST_F(RecruitmentTest, WarMachinesAreOneEachForAHeroWithoutThemAndGoToItsArtifacts) {
  Creature(BALLISTA, {0, 0, 0, 0, 0, 0, 250}, "Ballista", "Ballistas");
  Creature(FIRST_AID, {0, 0, 0, 0, 0, 0, 150}, "First aid tent", "First aid tents");
  Creature(AMMO_CART, {0, 0, 0, 0, 0, 0, 100}, "Ammunition cart", "Ammunition carts");
  creatureTraits[BALLISTA].flags = creatureTraits[FIRST_AID].flags = creatureTraits[AMMO_CART].flags = CREATURE_WAR_MACHINE;
  const auto savedArtifacts = artifactTraits;
  // Artifacts 3 to 6 get bits 13 to 16, so no machine competes with another for a slot.
  for (int a : {3, 4, 5, 6}) artifactTraits[static_cast<size_t>(a)].slots = 1u << (10 + a);  // a body slot each
  Hero hero;
  hero.GiveArtifact(Artifact{6, -1}, true);  // already has a first aid tent
  // All three kinds share this counter. The manager overwrites it for the selected machine: 1 if
  // the hero lacks it, 0 if he has it, whatever was offered before.
  int16_t counter = 4000;
  RecruitManager& m =
      Open(RecruitManager::RecruitManagerForHero(&hero, BALLISTA, &counter, FIRST_AID, &counter, AMMO_CART, &counter));
  EXPECT_EQ(m.maxAmount, 1);
  EXPECT_EQ(counter, 1);
  Release(RECRUIT_MAX);
  EXPECT_EQ(Release(RECRUIT_BUY), EVENT_USED);  // three kinds offered: the screen stays
  EXPECT_TRUE(hero.OwnsArtifact(4));
  EXPECT_EQ(currentPlayer->resources[6], 750);
  EXPECT_EQ(m.maxAmount, 0);  // now it has one
  EXPECT_FALSE(Enabled(RECRUIT_MAX));

  Send(CMD_PRESSED, RECRUIT_OUTLINE + 1);  // the tent it has
  EXPECT_EQ(m.currentType, FIRST_AID);
  EXPECT_EQ(counter, 0);
  EXPECT_FALSE(Enabled(RECRUIT_BUY));

  // A backpack that holds 64 takes no more.
  Send(CMD_PRESSED, RECRUIT_OUTLINE + 2);
  // Starts from the current count, so the backpack ends at 64 wherever the earlier artifacts went.
  for (int i = hero.CountBackpackArtifacts(true); i < 64; ++i) hero.AddToBackpack(Artifact{7, -1}, -1);
  ASSERT_EQ(hero.CountBackpackArtifacts(true), 64);
  Release(RECRUIT_MAX);
  Play("key Return");
  Release(RECRUIT_BUY);
  ASSERT_EQ(shownTexts_.size(), 1u);
  EXPECT_EQ(shownTexts_[0], GeneralText(327));
  EXPECT_FALSE(hero.OwnsArtifact(5));
  EXPECT_EQ(currentPlayer->resources[6], 750);
  artifactTraits = savedArtifacts;
}

TEST_F(RecruitmentTest, SeveralKindsStayOpenAndPressesSelectOrShowInformation) {
  Gold(3000);
  currentPlayer->resources[3] = 10;
  Army army;
  int16_t pikemen = 6, archers = 8;
  RecruitManager& m = Open(new RecruitManager(&army, false, PIKEMAN, &pikemen, ARCHER, &archers));
  EXPECT_EQ(m.TypeCount(), 2);
  EXPECT_EQ(recruitDialog->FindWidget(RECRUIT_OUTLINE)->x, 133 - 1);
  EXPECT_EQ(recruitDialog->FindWidget(RECRUIT_OUTLINE + 1)->x, 253 - 1);

  Send(CMD_PRESSED, RECRUIT_OUTLINE + 1);
  EXPECT_EQ(m.currentSlot, 1);
  EXPECT_EQ(m.currentType, ARCHER);
  // Gold would pay for 3000 / 300 = 10 and 8 are on offer, so sulfur is the bound.
  EXPECT_EQ(m.maxAmount, 5);  // sulfur 10 / 2
  EXPECT_EQ(m.otherResource, 3);
  EXPECT_TRUE(Visible(RECRUIT_OTHER_ICON));
  EXPECT_EQ(TextOf(RECRUIT_OTHER_COST), "2");
  // A right click asks for a window that is not modal and leaves the selection on the archers;
  // pressing the kind already selected asks for a modal one.
  Send(CMD_RIGHT_CLICK, RECRUIT_OUTLINE, MOD_RIGHT_BUTTON);  // information without a change
  Send(CMD_PRESSED, RECRUIT_OUTLINE + 1);                    // the selected one: its information
  EXPECT_EQ(m.currentSlot, 1);
  ASSERT_EQ(infoShown_.size(), 2u);
  EXPECT_EQ(infoShown_[0], std::make_pair(PIKEMAN, false));
  EXPECT_EQ(infoShown_[1], std::make_pair(ARCHER, true));

  Type("3");
  EXPECT_EQ(TextOf(RECRUIT_TOTAL_OTHER), "6");
  EXPECT_EQ(Release(RECRUIT_BUY), EVENT_USED);
  EXPECT_EQ(army.types[0], ARCHER);
  EXPECT_EQ(army.counts[0], 3);
  EXPECT_EQ(archers, 5);
  EXPECT_EQ(currentPlayer->resources[3], 4);
  EXPECT_EQ(currentPlayer->resources[6], 2100);
  EXPECT_EQ(m.amount, 0);
  // After 3 archers, 4 sulfur pays for 2, 2100 gold for 7, and 5 are left, so the maximum is 2.
  // The slider has one position more, for zero.
  EXPECT_EQ(m.maxAmount, 2);  // the slider starts again from the new maximum
  EXPECT_EQ(recruitDialog->slider->count, 3);
  EXPECT_FALSE(Enabled(RECRUIT_BUY));

  Release(RECRUIT_CANCEL);
  EXPECT_TRUE(Closed());
}

// Two separate reasons block buying: another owner makes the screen view-only, while in a network
// game the player's own town is not view-only but the player is not local to this machine.
TEST_F(RecruitmentTest, NothingIsBoughtInAnotherPlayersTownOrOnAnotherMachinesTurn) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network" : "other owner");
    town_.townOwner = network ? 0 : 1;
    networkGameFlag = network;
    game->players[0].isLocal = network ? 0 : 1;
    Open(RecruitManager::RecruitManagerForDwelling(&town_, 2));
    EXPECT_EQ(manager_->viewOnly, !network);
    EXPECT_EQ(TextOf(RECRUIT_AVAILABLE), "12");  // prices and counts still show
    EXPECT_FALSE(Enabled(RECRUIT_BUY));
    EXPECT_FALSE(Enabled(RECRUIT_MAX));
    // Even an amount set behind the controls' back is not bought.
    manager_->amount = 2;
    // The command bypasses the disabled button, so the refusal has to come from the manager's
    // check at the purchase.
    Release(RECRUIT_BUY);
    EXPECT_EQ(town_.available[2], 12);
    EXPECT_EQ(currentPlayer->resources[6], 1000);
    EXPECT_FALSE(town_.garrison.HasAnyCreature());
    manager_->Close();
  }
}

TEST_F(RecruitmentTest, AForcedCloseEndsTheScreenAndKeepsWhatWasBought) {
  Army army;
  int16_t pikemen = 6, archers = 8;
  Open(new RecruitManager(&army, false, PIKEMAN, &pikemen, ARCHER, &archers));
  Type("2");
  Release(RECRUIT_BUY);
  // The creatures step every 100 ms; a late step does not catch up.
  const uint32_t due = nextAnimationTime;
  // Brings the clock to 250 ms past the due step. If that was due at 1000, the time is 1250: the
  // next step would fall at 1100, already past, so it is set to 1250, and the second call then
  // sets 1350.
  clock.Advance(due - platform::TimeGetTime() + 250);
  InputEvent tick{};
  manager_->Main(tick);
  EXPECT_EQ(nextAnimationTime, platform::TimeGetTime());
  manager_->Main(tick);
  EXPECT_EQ(nextAnimationTime, platform::TimeGetTime() + 100);
  standardDialogHooks.forceClose = [] { return true; };
  InputEvent idle{};
  // Main is called directly here, so the answer and the rewritten event are checked by hand
  // instead of through Closed.
  EXPECT_EQ(manager_->Main(idle), EVENT_REWRITTEN);
  EXPECT_EQ(idle.type, EVENT_EXIT_REQUEST);
  EXPECT_EQ(wm.resultId, 30720);
  manager_->Close();
  // Close clears the global dialog pointer; the purchase stays, with 6 - 2 = 4 pikemen left on
  // offer.
  EXPECT_EQ(recruitDialog, nullptr);
  EXPECT_EQ(army.counts[0], 2);
  EXPECT_EQ(pikemen, 4);
}

TEST_F(RecruitmentTest, TheCostPopupShowsAvailabilityAndPrice) {
  for (int type : {PIKEMAN, ARCHER}) {
    TCreatureCostPopup popup(type, 9);
    const bool goldOnly = type == PIKEMAN;
    auto* available = dynamic_cast<TTextWidget*>(popup.FindWidget(RECRUIT_AVAILABLE));
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->Text(), std::string(GeneralText(218)) + " 9");
    // With gold alone the icon sits 24 pixels further right, the same shift as in the recruitment
    // dialog.
    EXPECT_EQ(popup.FindWidget(RECRUIT_GOLD_ICON)->x, goldOnly ? 64 : 40);
    EXPECT_EQ((popup.FindWidget(RECRUIT_OTHER_COST)->flags & WIDGET_VISIBLE) != 0, !goldOnly);
    EXPECT_EQ(dynamic_cast<TTextWidget*>(popup.FindWidget(RECRUIT_GOLD_COST))->Text(), goldOnly ? "200" : "300");
  }
  Town t;
  t.townType = 0;
  t.available[2] = 3;
  // Queued first, because the call below returns only after the click.
  Play("click 5 5");
  ShowDwellingCreatureInfo(t, 2);  // shown until the click; a bad dwelling shows nothing
  // Dwellings run from 0 to 13, so 14 is the first bad one. The click is already used, so a window
  // shown here would have no input to end it.
  ShowDwellingCreatureInfo(t, 14);
}

}  // namespace
