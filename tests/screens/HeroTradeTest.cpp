// The hero trade's rules on two heroes of a bare game: who may act, the stack moves, the
// artifact moves through the carried artifact, and the trade's network messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BinaryReader.h"
#include "net/CDPlaySession.h"
#include "net/HeroTradeMessages.h"
#include "net/MapMessages.h"
#include "net/NetMsgCatalogue.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/HeroTradeRules.h"
#include "world/Game.h"
#include "world/tables/ArtifactTraits.h"

namespace {

// Builds an army from {slot, creature type, count} triples. Slots that are not named keep the
// defaults of a fresh Army, so two armies built here compare equal when the same slots hold the
// same stacks. A slot named twice keeps the last triple.
Army ArmyOf(std::initializer_list<std::tuple<int, int, int>> stacks) {
  Army a;
  for (auto [slot, type, count] : stacks) {
    a.types[static_cast<size_t>(slot)] = type;
    a.counts[static_cast<size_t>(slot)] = count;
  }
  return a;
}

// Gives each test a fresh Game with two heroes of different owners. The trade rules read
// process-wide globals, so whatever SetUp overwrites is saved first and put back in TearDown.
// Changes to heroes, players or teams need no restoring, because they live in the fixture's own
// Game and go away with it.
class HeroTrade : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGame_ = game;
    savedArtifacts_ = artifactTraits;
    savedIndex_ = currentPlayerIndex;
    savedLocal_ = localPlayerIndex;
    savedConnection_ = ConnectionType;
    savedNetwork_ = networkGameFlag;
    game_ = std::make_unique<Game>();
    // The global has to point at the new game before the lines below, since Left() and Right()
    // look their heroes up through it.
    game = game_.get();
    // Both owners are human but only player 0 is local, so a test turns the meeting into a network
    // trade just by setting networkGameFlag.
    for (int p : {0, 1}) game->players[static_cast<size_t>(p)].isHuman = 1;
    game->players[0].isLocal = 1;
    currentPlayerIndex = localPlayerIndex = 0;
    ConnectionType = CONNECTION_NONE;
    networkGameFlag = false;
    // Artifact 20 is worn on the head (slot 0), 21 on either hand (6, 7); 3 is the catapult.
    for (auto [artifact, slots] : {std::pair{20, 1u << 0}, {21, (1u << 6) | (1u << 7)}, {3, 1u << 16}, {0, 1u << 17}})
      artifactTraits[static_cast<size_t>(artifact)].slots = slots;
    Hero& l = Left();
    l.id = 3;
    l.owner = 0;
    // Creature 6 stands in both armies, in slot 2 here and slot 0 of the right hero, which gives
    // the merge cases a matching pair. Creature 4 is on the left only.
    l.army = ArmyOf({{0, 4, 10}, {2, 6, 5}});
    Hero& r = Right();
    r.id = 9;
    r.owner = 1;
    r.army = ArmyOf({{0, 6, 7}});
    heldArtifact = Artifact{};
  }
  void TearDown() override {
    // A test that stops while an artifact is carried would otherwise hand it on to the next test
    // through this global.
    heldArtifact = Artifact{};
    artifactTraits = savedArtifacts_;
    currentPlayerIndex = savedIndex_;
    localPlayerIndex = savedLocal_;
    ConnectionType = savedConnection_;
    networkGameFlag = savedNetwork_;
    game = savedGame_;
  }
  Hero& Left() { return game->heroes[3]; }
  Hero& Right() { return game->heroes[9]; }
  // Clicks a stack, then a target slot.
  TradePressResult Move(SwapRules& trade, int side, int slot, int toSide, int toSlot, bool shift = false) {
    // The first press only selects and its result is dropped; the second one acts. This holds only
    // if no selection is pending, otherwise the first press would itself count as the target.
    trade.OnArmySlot(side, slot, false, false);
    return trade.OnArmySlot(toSide, toSlot, false, shift);
  }

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  // The whole table is copied because SetUp rewrites the slot masks of four of its entries.
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
  int32_t savedIndex_ = 0, savedLocal_ = 0, savedConnection_ = 0;
  bool savedNetwork_ = false;
};

TEST_F(HeroTrade, MayActForOverConnectionControlOwnersAndTeams) {
  SwapRules local(*game, Left(), Right());
  EXPECT_FALSE(local.networkTrade);
  EXPECT_TRUE(local.MayActFor(Left()));
  EXPECT_FALSE(local.MayActFor(Right()));

  // A network trade between two humans: the mover's machine starts with control.
  networkGameFlag = true;
  // A new SwapRules is built after each change of the globals, because networkTrade and the
  // starting hasControl are settled at construction.
  SwapRules mover(*game, Left(), Right());
  EXPECT_TRUE(mover.networkTrade);
  EXPECT_TRUE(mover.hasControl);
  // The current player stays 0, so this is now the machine of the player who is waiting.
  localPlayerIndex = 1;
  SwapRules other(*game, Left(), Right());
  EXPECT_FALSE(other.hasControl);
  EXPECT_FALSE(other.MayActFor(Right()));  // its own hero, but no control
  other.hasControl = true;
  EXPECT_TRUE(other.MayActFor(Right()));
  EXPECT_FALSE(other.MayActFor(Left()));
  game->players[1].isHuman = 0;  // against a computer player it is no network trade
  EXPECT_FALSE(SwapRules(*game, Left(), Right()).networkTrade);

  // Hot seat: allies may act for each other; a map without teams keeps every player alone.
  networkGameFlag = false;
  localPlayerIndex = 0;
  ConnectionType = CONNECTION_HOTSEAT;
  game->players[1].isHuman = 1;
  SwapRules seat(*game, Left(), Right());
  EXPECT_TRUE(seat.MayActFor(Left()));
  EXPECT_FALSE(seat.MayActFor(Right()));
  // The existing object is asked again without being rebuilt: the teams, and the owner changed
  // below, count at the time of the call.
  game->scenarioHeader.teamCount = 2;
  game->scenarioHeader.team = {0, 0, 1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(seat.MayActFor(Right()));
  // With owner -1 the hero belongs to no player, so the alliance just set up does not help.
  Right().owner = -1;
  EXPECT_FALSE(seat.MayActFor(Right()));
}

TEST_F(HeroTrade, MoveStackMergesSwapsAndNeverEmptiesAHero) {
  // Side 0 is the left hero and side 1 the right; slot and toSlot are army slots on those sides.
  struct Case {
    const char* what;
    Army left, right;
    int side, slot, toSide, toSlot;
    Army wantLeft, wantRight;
  };
  // In the first row the 5 of creature 6 join the 7 on the right, giving 12 in slot 0, and left
  // slot 2 becomes empty. In the second row the same merge would take the left hero's last stack,
  // so both armies stay as they were.
  const Army L = ArmyOf({{0, 4, 10}, {2, 6, 5}}), R = ArmyOf({{0, 6, 7}});
  const std::vector<Case> cases = {
      {"merge into the same creature", L, R, 0, 2, 1, 0, ArmyOf({{0, 4, 10}}), ArmyOf({{0, 6, 12}})},
      {"the only stack does not merge away", ArmyOf({{2, 6, 5}}), R, 0, 2, 1, 0, ArmyOf({{2, 6, 5}}), R},
      {"the only stack does not move to an empty slot", ArmyOf({{2, 6, 5}}), R, 0, 2, 1, 3, ArmyOf({{2, 6, 5}}), R},
      {"a move within one army", L, R, 0, 0, 0, 5, ArmyOf({{5, 4, 10}, {2, 6, 5}}), R},
      {"a move to the other hero", L, R, 0, 0, 1, 4, ArmyOf({{2, 6, 5}}), ArmyOf({{0, 6, 7}, {4, 4, 10}})},
      {"no exchange with a hero one may not act for", L, ArmyOf({{1, 8, 2}}), 0, 0, 1, 1, L, ArmyOf({{1, 8, 2}})},
  };
  for (const Case& c : cases) {
    Left().army = c.left;
    Right().army = c.right;
    SwapRules trade(*game, Left(), Right());
    // STACK_MOVED comes back even in the rows where nothing moves, so the result is no proof of a
    // change; the army comparisons below decide.
    EXPECT_EQ(Move(trade, c.side, c.slot, c.toSide, c.toSlot).what, TradePress::STACK_MOVED) << c.what;
    EXPECT_EQ(Left().army, c.wantLeft) << c.what;
    EXPECT_EQ(Right().army, c.wantRight) << c.what;
    // The selection is cleared after a refused move as well, so the next press starts afresh.
    EXPECT_EQ(trade.selectionState, -1) << c.what;
  }

  // Where one may act for both, the only stack is exchanged with another creature.
  ConnectionType = CONNECTION_HOTSEAT;
  // Players 0 and 1 share team 0, which permits taking from the right hero too. An exchange leaves
  // each hero with one stack, so the rule against emptying a hero does not stop it.
  game->scenarioHeader.team = {0, 0, 1, 1, 1, 1, 1, 1};
  Left().army = ArmyOf({{2, 6, 5}});
  Right().army = ArmyOf({{1, 8, 2}});
  SwapRules allies(*game, Left(), Right());
  Move(allies, 0, 2, 1, 1);
  EXPECT_EQ(Left().army, ArmyOf({{2, 8, 2}}));
  EXPECT_EQ(Right().army, ArmyOf({{1, 6, 5}}));
}

TEST_F(HeroTrade, ArmyPressesSelectSplitAndShowTheStack) {
  // One object serves the whole test, so every press depends on the selection the previous one
  // left behind.
  SwapRules trade(*game, Left(), Right());
  EXPECT_EQ(trade.OnArmySlot(1, 0, false, false).what, TradePress::SELECTION_RESET);  // not ours
  EXPECT_EQ(trade.OnArmySlot(0, 1, false, false).what, TradePress::SELECTION_RESET);  // empty
  EXPECT_EQ(trade.OnArmySlot(0, 0, true, false).what, TradePress::CREATURE_INFO_POPUP);
  TradePressResult twice = Move(trade, 0, 0, 0, 0);
  EXPECT_EQ(twice.what, TradePress::CREATURE_INFO);
  EXPECT_TRUE(twice.dismissable);
  // Shift on an empty slot asks for the split dialog; on another creature it swaps.
  EXPECT_EQ(Move(trade, 0, 0, 0, 4, true).what, TradePress::SPLIT_DIALOG);
  // Slot 2 holds a different creature, so even in split mode the stacks change places, and the
  // mode is switched off.
  trade.splitMode = true;
  EXPECT_EQ(Move(trade, 0, 0, 0, 2).what, TradePress::STACK_MOVED);
  EXPECT_FALSE(trade.splitMode);
  // All 10 of creature 4 arrive in slot 2, so neither the dialog request nor split mode took any
  // out of the stack.
  EXPECT_EQ(Left().army, ArmyOf({{0, 6, 5}, {2, 4, 10}}));
  // Split onto a hero one may not act for is refused.
  EXPECT_EQ(Move(trade, 0, 0, 1, 3, true).what, TradePress::SELECTION_RESET);
  EXPECT_EQ(Right().army, ArmyOf({{0, 6, 7}}));
}

TEST_F(HeroTrade, ArtifactsMoveThroughTheCarriedArtifact) {
  SwapRules trade(*game, Left(), Right());
  Left().EquipArtifact(Artifact{20, -1}, 0);
  Left().EquipArtifact(Artifact{3, -1}, 16);
  Left().EquipArtifact(Artifact{0, -1}, 17);
  Right().EquipArtifact(Artifact{21, -1}, 6);

  EXPECT_EQ(trade.OnWornSlot(0, 17, true).what, TradePress::SPELL_BOOK_POPUP);
  EXPECT_EQ(trade.OnWornSlot(0, 16, false).what, TradePress::SLOT_LOCKED);
  EXPECT_EQ(trade.OnWornSlot(0, 17, false).what, TradePress::SLOT_LOCKED);
  EXPECT_EQ(Left().worn[16].id, 3);
  // Looking at the other hero's worn artifact is allowed, while picking it up on the next line is
  // not.
  EXPECT_EQ(trade.OnWornSlot(1, 6, true).what, TradePress::ARTIFACT_INFO);
  EXPECT_EQ(trade.OnWornSlot(1, 6, false).what, TradePress::NOTHING);  // not ours to take

  EXPECT_EQ(trade.OnWornSlot(0, 0, false).what, TradePress::PICKED_UP);
  EXPECT_EQ(heldArtifact.id, 20);
  // Artifact 20 has mask 1 << 0 and slot 6 needs bit 6, so the two share no bit. The artifact
  // stays carried for the next press.
  EXPECT_EQ(trade.OnWornSlot(1, 6, false).what, TradePress::NOTHING);  // does not fit
  // Giving needs no right to act for the receiving hero, unlike taking.
  EXPECT_EQ(trade.OnWornSlot(1, 0, false).what, TradePress::PUT_DOWN);  // an empty slot takes it
  EXPECT_EQ(Right().worn[0].id, 20);
  EXPECT_EQ(heldArtifact.id, -1);

  // Into the other hero's backpack, where this machine may not take it back.
  Left().AddToBackpack(Artifact{21, -1}, -1);
  EXPECT_EQ(trade.OnBackpackSlot(0, 0, false).what, TradePress::PICKED_UP);
  EXPECT_EQ(Left().backpackCount, 0);
  EXPECT_EQ(trade.OnBackpackSlot(1, 0, false).what, TradePress::PUT_DOWN);
  EXPECT_EQ(Right().backpack[0].id, 21);
  EXPECT_EQ(trade.OnBackpackSlot(1, 0, false).what, TradePress::NOTHING);
  // The other flag value does not help here, although it opened the information for the artifact
  // worn by the same hero.
  EXPECT_EQ(trade.OnBackpackSlot(1, 0, true).what, TradePress::NOTHING);

  // War machines stay carried.
  heldArtifact = Artifact{4, -1};
  EXPECT_EQ(trade.OnBackpackSlot(0, 0, false).what, TradePress::BACKPACK_REFUSED);
  EXPECT_EQ(heldArtifact.id, 4);
  heldArtifact = Artifact{};
}

TEST_F(HeroTrade, ACarriedArtifactGoesBackToTheHeroItCameFrom) {
  ConnectionType = CONNECTION_HOTSEAT;
  game->scenarioHeader.team = {0, 0, 1, 1, 1, 1, 1, 1};
  SwapRules trade(*game, Left(), Right());
  Right().EquipArtifact(Artifact{21, -1}, 7);
  // An ASSERT, because with nothing carried the checks below would not test a return.
  ASSERT_EQ(trade.OnWornSlot(1, 7, false).what, TradePress::PICKED_UP);
  // No hero is passed, so the trade has to remember where the artifact came from. The left hero's
  // hands are free as well, which makes a return to the wrong side visible.
  EXPECT_TRUE(trade.ReturnHeld());
  EXPECT_EQ(Right().worn[7].id, 21);
  EXPECT_FALSE(Left().OwnsArtifact(21));
  EXPECT_EQ(heldArtifact.id, -1);
}

TEST(HeroTradeMessages, BytesAndTheRefusalOfShortForgedAndOutOfRangeMessages) {
  Hero left, right;
  left.id = 3;
  left.owner = 0;
  right.id = 9;
  right.owner = 1;
  right.army.types[0] = 6;
  right.army.counts[0] = 7;
  const std::vector<uint8_t> bytes = EncodeHeroTradeUpdate(left, right);
  // A 20-byte header and two hero records of 1122 bytes: 20 + 2 x 1122 = 2264. The second record
  // therefore starts at 1142.
  ASSERT_EQ(bytes.size(), 2264u);
  BinaryReader header(bytes.data(), 20);
  // The message type stands at offset 8 and the total length, header included, at offset 12.
  header.Skip(8);
  EXPECT_EQ(header.I32(), MSG_HERO_TRADE_UPDATE);
  EXPECT_EQ(header.I32(), 2264);
  EXPECT_EQ(bytes[20 + 26], 3);    // the left record's id first
  EXPECT_EQ(bytes[1142 + 26], 9);  // then the right one's

  Hero a, b;
  std::string error;
  // The receiver's own two heroes are passed along as the reference that the ids and owners in the
  // message are checked against.
  ASSERT_TRUE(DecodeHeroTradeUpdate(bytes.data(), bytes.size(), 1, 1, left, right, a, b, error)) << error;
  EXPECT_EQ(b.army, right.army);

  // A refusal must return false, give a reason and leave both output heroes alone. The id -7 is a
  // marker that shows whether a partly decoded hero reached the caller.
  auto refused = [&](const std::vector<uint8_t>& m, int sender) {
    Hero p, q;
    p.id = q.id = -7;
    std::string why;
    const bool ok = DecodeHeroTradeUpdate(m.data(), m.size(), sender, 1, left, right, p, q, why);
    return !ok && !why.empty() && p.id == -7 && q.id == -7;
  };
  EXPECT_TRUE(refused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), 1));  // short
  EXPECT_TRUE(refused(bytes, 0));                                                // forged sender
  EXPECT_TRUE(refused(EncodeHeroTradeUpdate(right, left), 1));                   // other order
  Hero stolen = right;
  stolen.owner = 0;
  EXPECT_TRUE(refused(EncodeHeroTradeUpdate(left, stolen), 1));  // owner changed
  Hero bad = right;
  bad.army.types[1] = 5000;
  EXPECT_TRUE(refused(EncodeHeroTradeUpdate(left, bad), 1));
  // Starting again from the valid hero leaves the negative count as the only thing wrong with this
  // message.
  bad = right;
  bad.army.counts[0] = -1;
  EXPECT_TRUE(refused(EncodeHeroTradeUpdate(left, bad), 1));
  // Built from the same two heroes, but a different kind of message, so matching heroes alone are
  // not enough.
  const std::vector<uint8_t> meeting = EncodeHeroMeeting(left, right);
  EXPECT_TRUE(refused(meeting, 1));

  // Signals consist of the header alone, so 19 bytes is already too short.
  for (int32_t type : {MSG_HERO_TRADE_DONE, MSG_HERO_TRADE_CONTROL}) {
    const std::vector<uint8_t> signal = EncodeHeroTradeSignal(type);
    ASSERT_EQ(signal.size(), 20u);
    EXPECT_TRUE(DecodeHeroTradeSignal(signal.data(), signal.size(), type, 1, 1, error)) << error;
    EXPECT_FALSE(DecodeHeroTradeSignal(signal.data(), signal.size(), type, 0, 1, error));
    EXPECT_FALSE(DecodeHeroTradeSignal(signal.data(), 19, type, 1, 1, error));
  }
  const std::vector<uint8_t> done = EncodeHeroTradeSignal(MSG_HERO_TRADE_DONE);
  // Length and sender are right here and only the expected type differs, so the end of a trade is
  // not taken for a handover of control.
  EXPECT_FALSE(DecodeHeroTradeSignal(done.data(), done.size(), MSG_HERO_TRADE_CONTROL, 1, 1, error));
}

}  // namespace
