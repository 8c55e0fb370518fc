// The adventure map's exchange dialogs: the strips they show, what they ask of the army
// exchange as the mouse moves and presses, the split button, the stack information on a
// right-click, and what happens to offered creatures when the dialog closes.
#include "screens/GarrisonDialogs.h"

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/ArmyExchange.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/MapRecords.h"

namespace {

// Stand-in rules that record what the dialog asks: a hovered slot is selected by a press; with a
// selection, a press moves (or swaps) the selected stack onto the slot under the pointer.
class RecordingExchange : public ArmyExchange {
 public:
  void DescribeSlot(TArmyStrip* strip, int slot, bool exchangeFlag) override {
    ArmyExchange::DescribeSlot(strip, slot, exchangeFlag);
    State().statusText = "describe " + std::to_string(slot);
    State().pendingAction = EXCHANGE_SELECT;
    calls.push_back("slot " + std::to_string(slot) + (exchangeFlag ? " exchange" : ""));
  }
  void DescribeSlotExchange(bool split, bool exchangeFlag) override {
    State().statusText = "move";
    State().pendingAction = EXCHANGE_MOVE_OR_SWAP;
    calls.push_back(std::string("exchange") + (split ? " split" : "") + (exchangeFlag ? " flag" : ""));
  }
  void DoExchangeAction(int action, bool dialogForm, TWindow* window) override {
    ArmyExchangeState& s = State();
    calls.push_back("action " + std::to_string(action) + (dialogForm && window ? " dialog" : ""));
    if (action == EXCHANGE_SELECT) {
      s.sourceStrip = s.hoverStrip;
      s.sourceSlot = s.hoverSlot;
    } else if (action == EXCHANGE_MOVE_OR_SWAP && s.sourceStrip && s.targetStrip) {
      s.sourceStrip->army->SwapSlots(s.sourceSlot, *s.targetStrip->army, s.targetSlot);
      ClearSelection();
    }
  }
  std::vector<std::string> calls;
};

class GarrisonDialogTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    InstallArmyExchange(&exchange_);
    exchange_.State() = ArmyExchangeState{};
    Creature(4, {0, 0, 0, 0, 0, 0, 60}, "Pikeman", "Pikemen");
    Creature(30, {0, 0, 0, 0, 0, 0, 60}, "Gremlin", "Gremlins");
    hero_.id = 5;
    hero_.portrait = 9;  // a portrait of another hero: the dialogs still name hero 5
    hero_.owner = 0;
    hero_.army.AddCreatures(30, 12, 0);
    creatureWindowCalls.showStackPopup = [this](Army& army, int slot, Hero* hero) {
      popups_.push_back({army.types[static_cast<size_t>(slot)], hero ? hero->id : -1});
    };
  }
  void TearDown() override {
    InstallArmyExchange(nullptr);
    creatureWindowCalls = CreatureWindowCalls{};
    ScreensTest::TearDown();
  }
  static int MarkX(int slot) { return TGarrisonDialog::X + 92 + 62 * slot + 20; }
  static constexpr int UPPER_Y = TGarrisonDialog::Y + 126 + 20, LOWER_Y = TGarrisonDialog::Y + 222 + 20;
  void Move(TGarrisonDialog& d, int x, int y, int modifiers = 0) {
    InputEvent e{EVENT_MOUSE_MOVE, x, y, modifiers, x, y, 0, &d};
    d.HandleEvent(e);
  }
  void Command(TGarrisonDialog& d, int subCode, int id, int modifiers = 0) {
    InputEvent e{EVENT_COMMAND, subCode, id, modifiers, 0, 0, 0, &d};
    d.HandleEvent(e);
  }
  std::string Status(TGarrisonDialog& d) {
    return dynamic_cast<TTextWidget*>(d.FindWidget(GARRISON_STATUS_BAR))->Text();
  }

  RecordingExchange exchange_;
  Hero hero_;
  std::vector<std::pair<int, int>> popups_;
};

TEST_F(GarrisonDialogTest, TheStripsShowTheOwnersCrestOrTheHerosArmyAndNameTheHeroById) {
  Army garrison;
  garrison.AddCreatures(4, 7, 2);
  {
    TMapGarrisonDialog d(&hero_, 3, &garrison);
    EXPECT_EQ(exchange_.State().garrisonStrip, &d.upperStrip);
    EXPECT_EQ(exchange_.State().visitorStrip, &d.lowerStrip);
    EXPECT_EQ(dynamic_cast<TSpriteWidget*>(d.FindWidget(100))->frame, 3);  // the garrison owner's crest
    EXPECT_EQ(d.upperStrip.ownerPlayer, 3);
    EXPECT_EQ(d.lowerStrip.ownerPlayer, 0);
    EXPECT_EQ(d.lowerStrip.heroId, 5);
    EXPECT_EQ(d.lowerStrip.portrait, 9);
    EXPECT_EQ(dynamic_cast<TTextWidget*>(d.FindWidget(110))->Text(), "7");
    EXPECT_EQ(dynamic_cast<TTextWidget*>(d.FindWidget(133))->Text(), "12");
    EXPECT_EQ(dynamic_cast<TTextWidget*>(d.FindWidget(GARRISON_TITLE))->Text(), GeneralText(595));
    EXPECT_TRUE(d.FindWidget(GARRISON_SPLIT)->flags & WIDGET_DIMMED);  // dimmed until a stack is chosen
    EXPECT_FALSE(d.exchangeFlag);
  }
  EXPECT_EQ(exchange_.State().garrisonStrip, nullptr);  // released with the dialog
  EXPECT_EQ(exchange_.State().visitorStrip, nullptr);

  Army offered;
  offered.AddCreatures(4, 1, 0);
  TCreatureExchangeDialog d(&hero_, &offered);
  EXPECT_TRUE(d.exchangeFlag);
  EXPECT_EQ(d.upperStrip.ownerPlayer, 0);  // the hero owner's crest
  EXPECT_EQ(dynamic_cast<TTextWidget*>(d.FindWidget(GARRISON_TITLE))->Text(),
            FormatTextWith(GeneralText(36), {"Pikeman"}));
}

TEST_F(GarrisonDialogTest, TheStatusBarAsksTheExchangeAndAPressPerformsThePendingAction) {
  Army offered;
  offered.AddCreatures(4, 9, 0);
  TCreatureExchangeDialog d(&hero_, &offered);
  ArmyExchangeState& s = exchange_.State();

  Move(d, MarkX(0), UPPER_Y);  // nothing selected: the slot describes itself
  EXPECT_EQ(Status(d), "describe 0");
  Move(d, MarkX(0) + 3, UPPER_Y);  // the same control and modifiers: not asked again
  EXPECT_EQ(exchange_.calls, (std::vector<std::string>{"slot 0 exchange"}));
  Command(d, CMD_PRESSED, 115);
  EXPECT_EQ(s.sourceStrip, &d.upperStrip);
  EXPECT_EQ(s.sourceSlot, 0);

  Move(d, MarkX(3), LOWER_Y);
  EXPECT_EQ(s.targetStrip, &d.lowerStrip);
  EXPECT_EQ(s.targetSlot, 3);
  EXPECT_EQ(exchange_.calls.back(), "exchange flag");
  Move(d, MarkX(3), LOWER_Y, MOD_SHIFT);  // shift held offers the split
  EXPECT_EQ(exchange_.calls.back(), "exchange split flag");
  Command(d, CMD_PRESSED, 143);
  EXPECT_EQ(exchange_.calls[exchange_.calls.size() - 2], "action 3 dialog");
  EXPECT_EQ(hero_.army.counts[3], 9);
  EXPECT_FALSE(offered.HasAnyCreature());

  // The hero's portrait opens the hero screen; the split button explains itself.
  Move(d, TGarrisonDialog::X + 40, LOWER_Y);
  EXPECT_EQ(s.pendingAction, EXCHANGE_HERO_SCREEN);
  EXPECT_EQ(s.targetSlot, STRIP_OWNER_SLOT);
  Move(d, TGarrisonDialog::X + 100, TGarrisonDialog::Y + 320);
  EXPECT_EQ(Status(d), townCommandText[3]);
  s.sourceStrip = &d.lowerStrip;
  s.sourceSlot = 3;
  Command(d, CMD_RELEASED, GARRISON_SPLIT);
  EXPECT_TRUE(s.splitMode);
  EXPECT_TRUE(d.FindWidget(115)->flags & WIDGET_VISIBLE);  // empty slots are targets now
  d.lastStatusId = -1;
  Move(d, TGarrisonDialog::X + 100, TGarrisonDialog::Y + 320);
  EXPECT_EQ(Status(d), FormatTextWith(townCommandText[0], {"Pikemen"}));
}

TEST_F(GarrisonDialogTest, AStackOfAnotherPlayerIsOnlyDescribedAndRightClicksShowStacks) {
  Army garrison;
  garrison.AddCreatures(4, 7, 0);
  TMapGarrisonDialog d(&hero_, 2, &garrison);
  ArmyExchangeState& s = exchange_.State();
  s.sourceStrip = &d.upperStrip;  // a stack of player 2 selected
  s.sourceSlot = 0;
  Move(d, MarkX(1), LOWER_Y);
  EXPECT_EQ(exchange_.calls.back(), "slot 1");

  Command(d, CMD_RIGHT_CLICK, 116, MOD_RIGHT_BUTTON);  // empty: nothing
  Command(d, CMD_RIGHT_CLICK, 115, MOD_RIGHT_BUTTON);
  Command(d, CMD_RIGHT_CLICK, 140, MOD_RIGHT_BUTTON);
  EXPECT_EQ(popups_, (std::vector<std::pair<int, int>>{{4, -1}, {30, 5}}));
  EXPECT_EQ(s.hoverStrip, &d.lowerStrip);
  EXPECT_EQ(s.hoverSlot, 0);
}

TEST_F(GarrisonDialogTest, OfferedCreaturesLeftBehindAreGoneAndACallersArmyKeepsThem) {
  // Take the offered stack into the hero's third slot, then OK.
  const std::string takeOne = "move " + std::to_string(MarkX(0)) + " " + std::to_string(UPPER_Y) + "\nclick " +
                              std::to_string(MarkX(0)) + " " + std::to_string(UPPER_Y) + "\nmove " +
                              std::to_string(MarkX(2)) + " " + std::to_string(LOWER_Y) + "\nclick " +
                              std::to_string(MarkX(2)) + " " + std::to_string(LOWER_Y) + "\nclick " +
                              std::to_string(TGarrisonDialog::X + 420) + " " + std::to_string(TGarrisonDialog::Y + 325);
  Play(takeOne);
  OfferCreaturesToHero(&hero_, 4, 6);
  platform::UnloadScript();
  EXPECT_EQ(hero_.army.types[2], 4);
  EXPECT_EQ(hero_.army.counts[2], 6);

  Army reward;
  reward.AddCreatures(4, 3, 0);
  reward.AddCreatures(30, 2, 1);
  Play(takeOne);
  OfferArmyToHero(&hero_, &reward);
  platform::UnloadScript();
  EXPECT_EQ(reward.types[0], 4);  // the swap brought the hero's pikemen back up
  EXPECT_EQ(reward.counts[0], 6);
  EXPECT_EQ(reward.counts[1], 2);  // untouched, still the caller's
  EXPECT_EQ(hero_.army.counts[2], 3);

  Garrison g;
  g.owner = 1;
  g.army.AddCreatures(30, 4, 0);
  Play("click " + std::to_string(TGarrisonDialog::X + 420) + " " + std::to_string(TGarrisonDialog::Y + 325));
  OpenMapGarrison(&hero_, &g);
  OpenMapGarrison(nullptr, &g);  // nothing to open
  EXPECT_EQ(g.army.counts[0], 4);
}

}  // namespace
