// The garrison and visitor strips: what the status bar offers over a stack or a hero portrait
// with something selected (and the action a press then performs), and the actions on the
// armies and heroes themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "engine/res/StartupTexts.h"
#include "town/TArmyStrip.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/CreatureTraits.h"

namespace {

// Sets up a town with a garrison and a visiting hero, then checks what an exchange between their
// strips offers and does. Select writes source and target into the manager's exchangeState, a
// Describe call turns them into a status text and a pending action, and DoExchangeAction changes
// the armies. The action is handed over directly, so describing first is not required. The last
// test leaves the strips aside and calls the player's garrison move itself.
constexpr int A = 10, B = 20, C = 30;

// Replaces global state (the game, the current player, command texts and three creatures' names)
// for each test, so tests using it must not run side by side in one process.
class TownExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<int, const char*> lines[] = {{0, "split %s"}, {1, "last stack"}, {2, "merge %s"},
                                                 {3, "split into %s"}, {4, "look at %s"}, {5, "last stack moves"},
                                                 {6, "move %s"}, {7, "swap %s with %s"}, {9, "not yours"},
                                                 {11, "empty"}, {12, "select %s"}, {32, "select visiting %s"}};
    for (auto [line, text] : lines) townCommandText[line] = text;
    for (int c : {A, B, C}) {
      // Saved in the order A, B, C; TearDown walks the same order by index, so both loops must
      // list the same creatures.
      saved_.push_back({creatureTraits[c].nameSingular, creatureTraits[c].namePlural});
      creatureTraits[c].nameSingular = "one" + std::to_string(c);
      creatureTraits[c].namePlural = "many" + std::to_string(c);
    }
    savedGame_ = game;
    savedCurrent_ = currentPlayerIndex;
    game_ = std::make_unique<Game>();
    // The global must point at the new game before anything below runs, since town() and the
    // manager's work go through it.
    game = game_.get();
    currentPlayerIndex = 0;
    game->players[0].isHuman = game->players[0].isLocal = 1;
    game->towns.resize(1);
    town().Init();
    town().townOwner = 0;
    // The garrison starts with 10 of A in slot 0 and 5 of B in slot 1; the visitor gets only 3 of
    // A, which makes that stack its last.
    town().garrison = Army();
    town().garrison.AddCreatures(A, 10, 0);
    town().garrison.AddCreatures(B, 5, 1);
    // Hero 4 is prepared but placed nowhere; the portrait test later puts it into the garrison.
    for (int id : {3, 4}) {
      Hero& h = game->heroes[static_cast<size_t>(id)];
      h.id = id;
      h.owner = 0;
      std::snprintf(h.name, sizeof h.name, "Hero%d", id);
      h.army = Army();
    }
    game->heroes[3].army.AddCreatures(A, 3, 0);
    town().visitingHero = 3;
    manager.town = &town();
    // Comes last because the strips are built from the town and its heroes, which have to be in
    // place by now.
    manager.BuildArmyStrips();
  }
  void TearDown() override {
    for (auto& line : townCommandText) line = nullptr;
    int i = 0;
    for (int c : {A, B, C}) {
      creatureTraits[c].nameSingular = saved_[static_cast<size_t>(i)].first;
      creatureTraits[c].namePlural = saved_[static_cast<size_t>(i++)].second;
    }
    currentPlayerIndex = savedCurrent_;
    // The global is put back before the fixture's members are destroyed, so it never points at a
    // freed game.
    game = savedGame_;
  }
  Town& town() { return game->towns[0]; }
  // Sets only the selection and the target; the hover fields and each strip's selectedSlot stay as
  // they were.
  void Select(TArmyStrip* source, int sourceSlot, TArmyStrip* target, int targetSlot) {
    manager.exchangeState.sourceStrip = source;
    manager.exchangeState.sourceSlot = sourceSlot;
    manager.exchangeState.targetStrip = target;
    manager.exchangeState.targetSlot = targetSlot;
  }

  TownManager manager;
  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  int savedCurrent_ = 0;
  std::deque<std::pair<std::string, std::string>> saved_;
};

TEST_F(TownExchange, AStackOverAnotherSlotOffersWhatThePressWillDo) {
  TArmyStrip* g = manager.exchangeState.garrisonStrip;
  TArmyStrip* v = manager.exchangeState.visitorStrip;
  // The same pair of slots gives a merge or move without the split flag and a split with it. The
  // visitor's only stack may move inside its own army, but taking it out is refused with action
  // -1.
  struct Case {
    const char* what;
    TArmyStrip* source;
    int sourceSlot;
    TArmyStrip* target;
    int targetSlot;
    bool split;
    std::string text;
    int action;
  } const cases[] = {
      {"the selected stack again", g, 0, g, 0, false, "look at many10", EXCHANGE_CREATURE_INFO},
      {"onto the same creature", g, 0, v, 0, false, "merge one10", EXCHANGE_MERGE},
      {"onto the same creature, split", g, 0, v, 0, true, "split one10", EXCHANGE_SPLIT},
      {"a hero's last stack onto its kind", v, 0, g, 0, false, "last stack", -1},
      {"a hero's last stack to an empty slot", v, 0, g, 2, false, "last stack moves", -1},
      {"a hero's last stack within its army", v, 0, v, 3, false, "move many10", EXCHANGE_MOVE_OR_SWAP},
      {"to an empty slot", g, 0, g, 2, false, "move many10", EXCHANGE_MOVE_OR_SWAP},
      {"to an empty slot, split", g, 0, g, 2, true, "split into one10", EXCHANGE_SPLIT},
      {"onto another creature", g, 0, g, 1, false, "swap many10 with many20", EXCHANGE_MOVE_OR_SWAP},
  };
  for (const Case& c : cases) {
    // All rows share one manager, and neighbouring rows expect different texts, so a status text
    // left over from the row before would fail the check.
    Select(c.source, c.sourceSlot, c.target, c.targetSlot);
    manager.DescribeSlotExchange(c.split, false);
    EXPECT_EQ(manager.exchangeState.statusText, c.text) << c.what;
    EXPECT_EQ(manager.exchangeState.pendingAction, c.action) << c.what;
  }
  // Another player's selected stack only describes the slot under the mouse.
  g->ownerPlayer = 1;
  // Only the strip's owner was changed while the town still belongs to player 0, so the strip's
  // own field decides here. Slot 1 holds B, and slot 3, tried next, is empty.
  Select(g, 0, g, 1);
  manager.DescribeSlotExchange(false, false);
  EXPECT_EQ(manager.exchangeState.statusText, "select many20");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_SELECT);
  Select(g, 0, g, 3);
  manager.DescribeSlotExchange(false, false);
  EXPECT_EQ(manager.exchangeState.statusText, "empty");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_NONE);
}

TEST_F(TownExchange, APortraitOverTheOtherOffersTheHeroesMovesOnlyBetweenOnePlayersHeroes) {
  TArmyStrip* g = manager.exchangeState.garrisonStrip;
  TArmyStrip* v = manager.exchangeState.visitorStrip;
  Select(v, STRIP_OWNER_SLOT, v, STRIP_OWNER_SLOT);
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "look at Hero3");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_HERO_SCREEN);
  // No hero is in the garrison yet, so the visitor is offered a move; once hero 4 stands there,
  // the same two portraits offer a swap.
  Select(v, STRIP_OWNER_SLOT, g, STRIP_OWNER_SLOT);
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "move Hero3");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_VISITOR_INTO_GARRISON);

  town().garrisonHero = 4;
  manager.BuildArmyStrips();
  // The strips have just been rebuilt, so they are read from exchangeState again instead of
  // through the earlier pointers.
  Select(manager.exchangeState.garrisonStrip, STRIP_OWNER_SLOT, manager.exchangeState.visitorStrip, STRIP_OWNER_SLOT);
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "swap Hero4 with Hero3");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_SWAP_HEROES);
  game->heroes[3].owner = 1;  // a visitor of another player
  // Neither the strips nor the selection were renewed after the owner changed, yet the swap is now
  // refused: the heroes' owners are looked up at the time of the call.
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "not yours");
  EXPECT_EQ(manager.exchangeState.pendingAction, -1);
  Select(manager.exchangeState.visitorStrip, STRIP_OWNER_SLOT, manager.exchangeState.garrisonStrip, STRIP_OWNER_SLOT);
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "not yours");

  game->heroes[3].owner = 0;
  town().visitingHero = -1;
  manager.BuildArmyStrips();
  Select(manager.exchangeState.garrisonStrip, STRIP_OWNER_SLOT, manager.exchangeState.visitorStrip, STRIP_OWNER_SLOT);
  manager.DescribeHeroExchange();
  EXPECT_EQ(manager.exchangeState.statusText, "move Hero4");
  EXPECT_EQ(manager.exchangeState.pendingAction, EXCHANGE_GARRISON_HERO_OUT);
}

TEST_F(TownExchange, MergeFindsTheStackOfItsKindMovesSwapAndOnlyTheLocalHumanChangesArmies) {
  Army& garrison = town().garrison;
  Army& hero = game->heroes[3].army;
  hero.AddCreatures(C, 2, 1);  // the hero: A in slot 0, C in slot 1
  manager.BuildArmyStrips();
  TArmyStrip* g = manager.exchangeState.garrisonStrip;
  TArmyStrip* v = manager.exchangeState.visitorStrip;

  // Dropped on the hero's C, the garrison's A joins the hero's own A.
  Select(g, 0, v, 1);
  manager.DoExchangeAction(EXCHANGE_MERGE);
  EXPECT_EQ(hero.types[0], A);
  // The hero's own 3 plus the garrison's 10. The target slot held C, whose count of 2 must stay
  // untouched.
  EXPECT_EQ(hero.counts[0], 13);
  EXPECT_EQ(hero.counts[1], 2);
  // An emptied slot has both type -1 and count 0.
  EXPECT_EQ(garrison.types[0], -1);
  EXPECT_EQ(garrison.counts[0], 0);
  // The common end: nothing selected, the status to be told afresh.
  EXPECT_EQ(manager.exchangeState.sourceStrip, nullptr);
  EXPECT_EQ(manager.exchangeState.sourceSlot, STRIP_NONE);
  EXPECT_EQ(manager.lastHoverId, -1);

  Select(g, 1, v, 1);  // B onto C: the two stacks swap
  manager.DoExchangeAction(EXCHANGE_MOVE_OR_SWAP);
  EXPECT_EQ(garrison.types[1], C);
  EXPECT_EQ(hero.types[1], B);

  currentPlayerIndex = 1;  // another player's turn: nothing changes, the selection stays
  Select(g, 1, v, 1);
  // Any value other than -1 would do; it shows that the hover is reset even when the exchange is
  // refused.
  manager.lastHoverId = 5;
  manager.DoExchangeAction(EXCHANGE_MOVE_OR_SWAP);
  // The swap before this left C here, so a second swap carried out by mistake would bring B back.
  EXPECT_EQ(garrison.types[1], C);
  EXPECT_EQ(manager.exchangeState.sourceStrip, g);
  EXPECT_EQ(manager.lastHoverId, -1);
  currentPlayerIndex = 0;

  // Selecting marks the hovered slot on its strip only.
  manager.exchangeState.hoverStrip = v;
  manager.exchangeState.hoverSlot = 1;
  // Selecting takes the hovered strip and slot, not the target, and replaces the garrison
  // selection that the refused action left behind.
  manager.DoExchangeAction(EXCHANGE_SELECT);
  EXPECT_EQ(manager.exchangeState.sourceStrip, v);
  EXPECT_EQ(v->selectedSlot, 1);
  EXPECT_EQ(g->selectedSlot, STRIP_NONE);
}

TEST_F(TownExchange, TheVisitorEntersTheGarrisonWithItsTroopsUnlessTheyNeedMoreThanSevenSlots) {
  Player& owner = game->players[0];
  // The hero list is filled by hand to agree with the visitor, so that the count can be seen to
  // fall from 1 to 0 when hero 3 enters the garrison.
  owner.heroCount = 1;
  owner.heroIds.fill(-1);
  owner.heroIds[0] = 3;
  Army& hero = game->heroes[3].army;
  for (int k = 1; k < 7; ++k) hero.AddCreatures(40 + k, 1, k);  // seven kinds: no room for the garrison's
  // The garrison's A could join slot 0, but its B would need an eighth slot. The refusal must
  // leave both hero fields as they were.
  EXPECT_FALSE(owner.MoveHeroIntoGarrison(town()));
  EXPECT_EQ(town().visitingHero, 3);
  EXPECT_EQ(town().garrisonHero, -1);

  // Leaves A and creature 41, so B finds a free slot and A grows from 3 to 13.
  for (int k = 2; k < 7; ++k) hero.ClearSlot(k);
  ASSERT_TRUE(owner.MoveHeroIntoGarrison(town()));
  EXPECT_EQ(town().garrisonHero, 3);
  EXPECT_EQ(town().visitingHero, -1);
  EXPECT_EQ(owner.heroCount, 0);
  EXPECT_EQ(hero.CountOfType(A), 13);
  EXPECT_EQ(hero.CountOfType(B), 5);
  // The garrison's troops have gone into the hero's army, so none may remain in the town's own, or
  // they would exist twice.
  EXPECT_FALSE(town().garrison.HasAnyCreature());
  EXPECT_FALSE(owner.MoveHeroIntoGarrison(town()));  // no visitor left
}

}  // namespace
