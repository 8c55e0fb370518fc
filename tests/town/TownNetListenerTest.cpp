// The town screen's listener: while the town screen is open it heads the session's listeners,
// taking over what the adventure screen's listener held and giving it back when the screen
// closes; it holds what needs the adventure screen while the town screen polls with its hold
// flag; a dialog's own resource bar takes the gifts while it is open; a resource gift counts
// only from the machine of the player it names, with a resource kind and an amount that exist.
#include "town/TownNetMsgHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adventure/screen/AdvNetMsgHook.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "world/Game.h"

namespace {

class NoWire : public Transport {
 public:
  SendResult Send(uint32_t, uint32_t, bool, std::span<const uint8_t>) override { return SEND_OK; }
  void DestroyPlayer(uint32_t) override {}
};

class TownNetListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = world_.get();
    for (int i = 0; i < 2; ++i) {
      world_->players[static_cast<size_t>(i)].networkId = 100 * (i + 1);
      world_->players[static_cast<size_t>(i)].isHuman = 1;
    }
    world_->players[0].isLocal = 1;
    localPlayerIndex = 0;
    networkGameFlag = true;
    networkSession = &session_;
    session_.SetMessageHook(&adventure_);
  }
  void TearDown() override {
    session_.UnlinkMessageHook();
    networkSession = nullptr;
    networkGameFlag = false;
    game = nullptr;
  }

  // A gift of `amount` of resource `kind` in the name of player `giver`, sent by player `from`.
  static NetMsgPtr Gift(int from, int giver, int kind, int amount) {
    auto msg = std::make_unique<NetMsg>();
    msg->InitHeader(MSG_RESOURCES_SENT, NET_MSG_HEADER_SIZE + 12);
    msg->SetField(NET_MSG_SENDER_INDEX, from);
    msg->SetField(NET_MSG_SENDER_ID, 100 * (from + 1));
    msg->SetField(NET_MSG_HEADER_SIZE, giver);
    msg->SetField(NET_MSG_HEADER_SIZE + 4, kind);
    msg->SetField(NET_MSG_HEADER_SIZE + 8, amount);
    return msg;
  }

  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  NoWire wire_;
  CDPlaySession session_{wire_};
  AdvNetMsgHook adventure_;
};

TEST_F(TownNetListenerTest, TheTownScreenHeadsTheListenersWhileOpenAndGivesBackWhatItHolds) {
  auto battle = std::make_unique<NetMsg>();
  battle->InitHeader(MSG_BATTLE_SETUP, NET_MSG_HEADER_SIZE);
  adventure_.SetHeldMsg(std::move(battle));
  adventure_.holdFlag = true;
  {
    TownNetListener town(nullptr);
    ASSERT_NE(town.Hook(), nullptr);
    EXPECT_EQ(session_.GetMessageHook(), town.Hook());
    ASSERT_NE(town.Hook()->GetHeldMsg(), nullptr) << "the held battle travels with the head role";
    EXPECT_EQ(adventure_.GetHeldMsg(), nullptr);

    // A polled hold keeps it; the town screen closes and the adventure screen acts on it.
    bool got = false;
    town.Hook()->Poll(true, got);
    EXPECT_TRUE(got);
  }
  EXPECT_EQ(session_.GetMessageHook(), &adventure_);
  ASSERT_NE(adventure_.GetHeldMsg(), nullptr);
  EXPECT_EQ(adventure_.GetHeldMsg()->Type(), MSG_BATTLE_SETUP);
}

TEST_F(TownNetListenerTest, ADialogsOwnResourceBarTakesTheGiftsWhileItIsOpen) {
  // Only the pointers matter here; no bar is drawn.
  auto* screenBar = reinterpret_cast<TResourceBar*>(0x10);
  auto* dialogBar = reinterpret_cast<TResourceBar*>(0x20);
  TownNetListener town(screenBar);
  {
    TownGiftBarScope scope(&town, dialogBar);
    EXPECT_EQ(town.Hook()->resourceBar, dialogBar);
  }
  EXPECT_EQ(town.Hook()->resourceBar, screenBar);
  TownGiftBarScope outside(nullptr, dialogBar);  // outside a network game: nothing to do
}

TEST_F(TownNetListenerTest, OutsideANetworkGameNoListenerIsInstalled) {
  networkGameFlag = false;
  TownNetListener town(nullptr);
  EXPECT_EQ(town.Hook(), nullptr);
  EXPECT_EQ(session_.GetMessageHook(), &adventure_);
}

TEST_F(TownNetListenerTest, AGiftCountsOnlyFromItsGiversMachineAndWithinRange) {
  TownNetListener town(nullptr);
  struct Case {
    int from, giver, kind, amount;
    const char* why;
  };
  for (const Case& c : {Case{1, 0, 6, 100, "another player's name"}, Case{0, 1, 6, 100, "another player's name"},
                        Case{1, 1, 7, 100, "out of range"}, Case{1, 1, -1, 100, "out of range"},
                        Case{1, 1, 6, -5, "out of range"}, Case{1, 9, 6, 100, "out of range"}}) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.giver << " " << c.kind << " " << c.amount);
    ::testing::internal::CaptureStderr();
    town.Hook()->Handle(Gift(c.from, c.giver, c.kind, c.amount));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.why), std::string::npos);
    for (int r = 0; r < NUM_RESOURCES; ++r) EXPECT_EQ(world_->players[0].resources[static_cast<size_t>(r)], 0);
  }
}

}  // namespace
