// The hero trade screen and its manager: the experience texts, what the screen shows, the turn
// arrows, and two machines trading over a loopback session: each change mirrored, control
// handed over, OK on one side ending both, a carried artifact and a change made while a dialog
// held the listener reaching the other machine before the end, a forged update refused.
#include <gtest/gtest.h>

#include <memory>

#include "ScreensFixture.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TButton.h"
#include "net/ChatLog.h"
#include "net/HeroTradeMessages.h"
#include "net/NetMessages.h"
#include "net/LoopbackTransport.h"
#include "net/NetMsgCatalogue.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/SwapManager.h"
#include "screens/SwapNetMsgHook.h"
#include "screens/TSwapWindow.h"
#include "world/tables/ArtifactTraits.h"

namespace {

using screens_test::ArmyOf;

constexpr int LEFT = 3, RIGHT = 9;
constexpr int HEAD_ARTIFACT = 20;  // worn on the head (slot 0)

InputEvent Command(int subtype, int item, int modifiers = 0) {
  return InputEvent{EVENT_COMMAND, subtype, item, modifiers, 0, 0, 0, nullptr};
}

bool Exits(const InputEvent& e) { return e.type == EVENT_EXIT_REQUEST && e.subtype == EXIT_END_WITH_VALUE; }

// Two heroes of players 0 and 1 in a game.
void SetUpHeroes(Game& g) {
  Hero& l = g.heroes[LEFT];
  l.id = LEFT;
  l.owner = 0;
  l.army = ArmyOf({{0, 4, 10}, {2, 6, 5}});
  l.worn[0] = Artifact{HEAD_ARTIFACT, -1};
  Hero& r = g.heroes[RIGHT];
  r.id = RIGHT;
  r.owner = 1;
  r.army = ArmyOf({{0, 6, 7}, {1, 8, 3}});
  r.GiveArtifact(Artifact{HEAD_ARTIFACT, -1}, false);
}

bool SameHeroes(const Game& a, const Game& b) {
  for (int id : {LEFT, RIGHT}) {
    const Hero& x = a.heroes[static_cast<size_t>(id)];
    const Hero& y = b.heroes[static_cast<size_t>(id)];
    if (x.army.types != y.army.types || x.army.counts != y.army.counts) return false;
    for (int s = 0; s < NUM_BODY_SLOTS; ++s)
      if (x.worn[static_cast<size_t>(s)].id != y.worn[static_cast<size_t>(s)].id) return false;
    for (size_t i = 0; i < x.backpack.size(); ++i)
      if (x.backpack[i].id != y.backpack[i].id) return false;
  }
  return true;
}

class SwapManagerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    savedArtifacts_ = artifactTraits;
    artifactTraits[HEAD_ARTIFACT].slots = 1u << 0;
    SetUpHeroes(*game);
    heldArtifact = Artifact{};
  }
  void TearDown() override {
    heldArtifact = Artifact{};
    artifactTraits = savedArtifacts_;
    ScreensTest::TearDown();
  }
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
};

TEST(TradeExperience, WholeUpTo9999ThenThousandsRoundedDown) {
  EXPECT_EQ(TradeExperienceText(0), "0");
  EXPECT_EQ(TradeExperienceText(9999), "9999");
  EXPECT_EQ(TradeExperienceText(10000), "10k");
  EXPECT_EQ(TradeExperienceText(25999), "25k");
}

TEST_F(SwapManagerTest, TheScreenShowsBothHeroesAndAStackMovesAcross) {
  SwapManager trade(game->heroes[LEFT], game->heroes[RIGHT]);
  ASSERT_EQ(trade.Open(-1), 0);
  ASSERT_NE(trade.window, nullptr);
  EXPECT_EQ(trade.kind, MANAGER_HERO_TRADE);
  EXPECT_STREQ(trade.name, "swapManager");
  // A local trade with another player's hero on the right: the one right-pointing arrow.
  EXPECT_EQ(trade.window->leftArrow, nullptr);
  EXPECT_NE(trade.window->rightArrow, nullptr);
  EXPECT_EQ(trade.window->handOver, nullptr);
  auto visible = [&](int id) {
    TWidget* w = trade.window->FindWidget(id);
    return w && (w->flags & WIDGET_VISIBLE);
  };
  EXPECT_TRUE(visible(SWAP_LEFT_ARMY));
  EXPECT_FALSE(visible(SWAP_LEFT_ARMY + 1));
  EXPECT_TRUE(visible(SWAP_LEFT_WORN));
  EXPECT_FALSE(visible(SWAP_LEFT_WORN + SWAP_WORN_LOWER));

  // Picked up, the head artifact marks the head slots of both heroes.
  InputEvent e = Command(CMD_PRESSED, SWAP_LEFT_WORN);
  trade.Main(e);
  EXPECT_EQ(heldArtifact.id, HEAD_ARTIFACT);
  for (int worn : {int{SWAP_LEFT_WORN}, int{SWAP_RIGHT_WORN}}) EXPECT_TRUE(visible(worn)) << worn;
  // Onto the right hero's empty head slot, then the left hero's second stack into an empty slot.
  e = Command(CMD_PRESSED, SWAP_RIGHT_WORN);
  trade.Main(e);
  EXPECT_EQ(game->heroes[RIGHT].worn[0].id, HEAD_ARTIFACT);
  for (int id : {SWAP_LEFT_ARMY + 2, SWAP_RIGHT_ARMY + 4}) {
    e = Command(CMD_PRESSED, id);
    trade.Main(e);
  }
  EXPECT_EQ(game->heroes[RIGHT].army.types[4], 6);
  EXPECT_EQ(game->heroes[LEFT].army.types[2], -1);
  EXPECT_TRUE(visible(SWAP_RIGHT_ARMY + 4));
  e = Command(CMD_CLOSE, SWAP_OK);
  EXPECT_EQ(trade.Main(e), EVENT_REWRITTEN);
  EXPECT_TRUE(Exits(e));
  trade.Close();
  EXPECT_EQ(trade.window, nullptr);
}

TEST_F(SwapManagerTest, TheTurnArrowsShowWhoseOwnerActs) {
  TSwapWindow window(true, false);
  ASSERT_NE(window.leftArrow, nullptr);
  ASSERT_NE(window.rightArrow, nullptr);
  ASSERT_NE(window.handOver, nullptr);
  struct Case {
    bool control, ownsLeft, left, right, enabled;
  };
  for (const Case c : {Case{true, true, false, true, true}, Case{true, false, true, false, true},
                       Case{false, true, true, false, false}, Case{false, false, false, true, false}}) {
    window.UpdateTurnArrows(c.control, c.ownsLeft);
    EXPECT_EQ((window.leftArrow->flags & WIDGET_VISIBLE) != 0, c.left) << c.control << c.ownsLeft;
    EXPECT_EQ((window.rightArrow->flags & WIDGET_VISIBLE) != 0, c.right) << c.control << c.ownsLeft;
    EXPECT_EQ((window.handOver->flags & WIDGET_DISABLED) == 0, c.enabled) << c.control << c.ownsLeft;
  }
}

// --- Two machines -------------------------------------------------------------------------------

// One machine of a network game: its own game (player 0 at network id 100, player 1 at 200),
// its session over a loopback wire, and its trade screen. Use() makes it the machine the
// globals speak for.
struct Machine {
  explicit Machine(int local) : localPlayer(local) {
    SetUpHeroes(world);
    for (int p : {0, 1}) {
      world.players[static_cast<size_t>(p)].isHuman = 1;
      world.players[static_cast<size_t>(p)].networkId = 100 * (p + 1);
    }
    world.players[static_cast<size_t>(local)].isLocal = 1;
  }
  void Use() {
    game = &world;
    networkSession = &session;
    networkGameFlag = true;
    localNetworkId = static_cast<uint32_t>(100 * (localPlayer + 1));
    localPlayerIndex = localPlayer;
    currentSwapManager = trade.get();
  }
  // One event through the manager, as the executive would give it.
  InputEvent Send(InputEvent e) {
    Use();
    trade->Main(e);
    return e;
  }
  // Events until every message that came in was taken (one is taken per event), or the
  // screen ends.
  InputEvent Idle() {
    InputEvent e;
    do {
      e = Send(InputEvent{EVENT_NONE, 0, 0, 0, 0, 0, 0, nullptr});
    } while (session.QueuedCount() > 0 && !Exits(e));
    return e;
  }

  int localPlayer;
  Game world;
  LoopbackTransport transport;
  CDPlaySession session{transport};
  std::unique_ptr<SwapManager> trade;
};

class SwapNetworkTest : public SwapManagerTest {
 protected:
  void SetUp() override {
    SwapManagerTest::SetUp();
    savedGame_ = game;
    a_.transport.peer = &b_.session;
    b_.transport.peer = &a_.session;
    currentPlayerIndex = 0;  // the turn of player 0, who moved the left hero
    for (Machine* m : {&a_, &b_}) {
      m->Use();
      m->trade = std::make_unique<SwapManager>(m->world.heroes[LEFT], m->world.heroes[RIGHT]);
      ASSERT_EQ(m->trade->Open(-1), 0);
    }
  }
  void TearDown() override {
    // Closed in the reverse order of opening, as nested screens close: each gives the chat log
    // back the control it had before.
    for (Machine* m : {&b_, &a_}) {
      m->Use();
      m->trade.reset();
    }
    EXPECT_EQ(chatLog.TextControl(), nullptr);
    currentSwapManager = nullptr;
    networkSession = nullptr;
    networkGameFlag = false;
    localNetworkId = 0;
    game = savedGame_;
    SwapManagerTest::TearDown();
  }
  int32_t LastTypeSentBy(Machine& m) { return m.transport.delivered.empty() ? 0 : m.transport.Last().Type(); }

  Machine a_{0};  // the moving hero's owner
  Machine b_{1};
  Game* savedGame_ = nullptr;
};

TEST_F(SwapNetworkTest, MovesAreMirroredControlPassesAndDoneEndsBoth) {
  ASSERT_TRUE(a_.trade->networkTrade);
  EXPECT_TRUE(a_.trade->hasControl);
  EXPECT_FALSE(b_.trade->hasControl);
  EXPECT_NE(a_.trade->window->handOver, nullptr);

  // The machine without control moves nothing.
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_ARMY));
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_ARMY + 5));
  EXPECT_EQ(b_.world.heroes[RIGHT].army.types[0], 6);

  // A moves its second stack onto B's hero's empty slot; B mirrors it at its next event.
  a_.Send(Command(CMD_PRESSED, SWAP_LEFT_ARMY + 2));
  a_.Send(Command(CMD_PRESSED, SWAP_RIGHT_ARMY + 5));
  EXPECT_EQ(LastTypeSentBy(a_), MSG_HERO_TRADE_UPDATE);
  b_.Idle();
  EXPECT_EQ(b_.world.heroes[RIGHT].army.types[5], 6);
  EXPECT_TRUE(SameHeroes(a_.world, b_.world));

  // The hand-over: A loses control, B gains it and moves a stack of its own hero.
  a_.Send(Command(CMD_RELEASED, SWAP_HAND_OVER));
  EXPECT_FALSE(a_.trade->hasControl);
  EXPECT_EQ(LastTypeSentBy(a_), MSG_HERO_TRADE_CONTROL);
  b_.Idle();
  EXPECT_TRUE(b_.trade->hasControl);
  // B may now move its own hero's artifacts, but not the stacks: it is not B's turn.
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_ARMY + 1));
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_ARMY + 6));
  EXPECT_EQ(b_.world.heroes[RIGHT].army.types[6], -1);
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_BACKPACK));
  b_.Send(Command(CMD_PRESSED, SWAP_RIGHT_WORN));
  a_.Idle();
  EXPECT_EQ(a_.world.heroes[RIGHT].worn[0].id, HEAD_ARTIFACT);
  EXPECT_TRUE(SameHeroes(a_.world, b_.world));

  // OK on B: done goes out, A leaves at its next event and answers, as the left hero's owner.
  const InputEvent okB = b_.Send(Command(CMD_CLOSE, SWAP_OK));
  EXPECT_TRUE(Exits(okB));
  EXPECT_EQ(LastTypeSentBy(b_), MSG_HERO_TRADE_DONE);
  const InputEvent endA = a_.Idle();
  EXPECT_TRUE(Exits(endA));
  EXPECT_EQ(LastTypeSentBy(a_), MSG_HERO_TRADE_DONE);
  EXPECT_TRUE(SameHeroes(a_.world, b_.world));
}

TEST_F(SwapNetworkTest, ACarriedArtifactAndAHeldBackChangeReachTheOtherMachineBeforeTheEnd) {
  // A dialog over the screen polled with the hold flag and left a message held: a change made
  // meanwhile waits (the trade is dirty) ...
  a_.Use();
  auto held = std::make_unique<NetMsg>(EncodeNetMsg(ChatMsg{"hello"}));
  held->SetField(NET_MSG_SENDER_ID, 200);
  a_.trade->listener->SetHeldMsg(std::move(held));
  const size_t sentBefore = a_.transport.delivered.size();
  a_.trade->selectedSide = 0;
  a_.trade->selectedSlot = 2;
  a_.trade->targetSide = 1;
  a_.trade->targetSlot = 5;
  a_.trade->MoveStack();
  a_.trade->SendUpdate();
  EXPECT_TRUE(a_.trade->dirty);
  EXPECT_EQ(a_.transport.delivered.size(), sentBefore);
  // ... and goes out as soon as the screen takes the held message.
  a_.Idle();
  EXPECT_FALSE(a_.trade->dirty);
  EXPECT_EQ(LastTypeSentBy(a_), MSG_HERO_TRADE_UPDATE);
  b_.Idle();
  EXPECT_EQ(b_.world.heroes[RIGHT].army.types[5], 6);
  EXPECT_TRUE(SameHeroes(a_.world, b_.world));

  // A picks up its hero's head artifact and presses OK: it goes back to the head, and B gets
  // the last state before the end.
  a_.Send(Command(CMD_PRESSED, SWAP_LEFT_WORN));
  EXPECT_EQ(heldArtifact.id, HEAD_ARTIFACT);
  a_.Send(Command(CMD_CLOSE, SWAP_OK));
  EXPECT_EQ(heldArtifact.id, -1);
  EXPECT_EQ(a_.world.heroes[LEFT].worn[0].id, HEAD_ARTIFACT);
  EXPECT_TRUE(Exits(b_.Idle()));
  EXPECT_EQ(b_.world.heroes[LEFT].worn[0].id, HEAD_ARTIFACT);
  EXPECT_TRUE(SameHeroes(a_.world, b_.world));
}

TEST_F(SwapNetworkTest, UpdatesFromTheWrongPlayerOrWithAChangedOwnerChangeNothing) {
  Hero left = a_.world.heroes[LEFT], right = a_.world.heroes[RIGHT];
  right.army = ArmyOf({{0, 12, 99}});
  // Player 1 may send an update, but not one that gives its hero to player 0 ...
  Hero stolen = right;
  stolen.owner = 0;
  NetMsg forged;
  forged.block = EncodeHeroTradeUpdate(left, stolen);
  b_.Use();
  SendNetMsg(forged, 0, true, true);
  a_.Idle();
  EXPECT_EQ(a_.world.heroes[RIGHT].owner, 1);
  EXPECT_EQ(a_.world.heroes[RIGHT].army.types[0], 6);
  // ... nor one whose records stand in the other order.
  NetMsg swapped;
  swapped.block = EncodeHeroTradeUpdate(right, left);
  SendNetMsg(swapped, 0, true, true);
  a_.Idle();
  EXPECT_EQ(a_.world.heroes[RIGHT].army.types[0], 6);
  // A well-formed update from B goes through.
  NetMsg good;
  good.block = EncodeHeroTradeUpdate(left, right);
  b_.Use();
  SendNetMsg(good, 0, true, true);
  a_.Idle();
  EXPECT_EQ(a_.world.heroes[RIGHT].army.types[0], 12);
}

}  // namespace
