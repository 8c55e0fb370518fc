// The marketplace's dialogs on the generator's art and texts: the selection protocol, the
// amounts and labels of each mode, the trades (each checked again when made), the mode buttons
// and where the market was opened, the mode loop, and the gift message.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "MarketArt.h"
#include "ScreensFixture.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TSlider.h"
#include "net/NetMsgCatalogue.h"
#include "screens/MarketRates.h"
#include "screens/MarketState.h"
#include "screens/TMarketDialogs.h"
#include "world/Hero.h"
#include "world/Town.h"
#include "world/tables/ArtifactTraits.h"

namespace {

using screens_test::ArmyOf;
using D = TMarketDialog;

// These are indices into a player's resources and also offsets from the frame and label ids, so
// LEFT_FRAMES + WOOD is the wood frame on the left side.
constexpr int WOOD = 0, MERCURY = 1, ORE = 2, GOLD = 6;
constexpr int RELIC = 10;  // an artifact of cost 1000 worn on slot 4

// Shared ground for the market tests: one marketplace, a hero without an army and a relic with
// known cost and slot. Tests drive a dialog by sending it events directly, or queue a script when
// a modal loop has to run.
class MarketDialogs : public ScreensTest {
 protected:
  const std::string& FolderPath() override {
    // The folder is a function-local static, so its art is generated on the first call and reused
    // by later tests, and the returned reference stays valid between them.
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      screens_test::AddScreensArt(data);
      AddMarketArt(data);
    });
    return folder.Path();
  }
  void SetUp() override {
    ScreensTest::SetUp();
    for (auto load : {LoadResourceNames, LoadPlayerColorNames, LoadSpecialBuildingTexts}) ASSERT_TRUE(load());
    // The artifact table is global, so the whole of it is saved before the relic is changed and is
    // put back in TearDown.
    savedArtifacts_ = artifactTraits;
    artifactTraits[RELIC].cost = 1000;
    artifactTraits[RELIC].slots = 1u << 4;
    artifactTraits[RELIC].name = "Relic";
    marketState = MarketState{};
    marketState.marketCount = 1;
    // The market state holds a bare pointer to the fixture's hero. TearDown resets the state while
    // the hero still exists, so no pointer to it is left behind.
    marketState.hero = &hero_;
    hero_.army.Clear();
    // The end of a string literal's array lies past its terminator, so the closing zero is copied
    // too.
    std::copy(std::begin("Ysolde"), std::end("Ysolde"), hero_.name);
    messageBoxHooks.shown = [this](const std::string& text) { boxes_.push_back(text); };
  }
  // The box hook captures this fixture, so it has to be replaced before the fixture is destroyed.
  void TearDown() override {
    messageBoxHooks.shown = [](const std::string&) {};
    artifactTraits = savedArtifacts_;
    marketState = MarketState{};
    ScreensTest::TearDown();
  }
  // What RunMarketplace does before the modal loop.
  void Open(TMarketDialog& d) {
    marketState.amount = 0;
    marketState.backpackScroll = 0;
    marketState.offered = marketState.wanted = -1;
    marketState.tradeDone = 0;
    // Only the transfer dialog has a list of players, and it must be filled before Refresh draws
    // the places from it.
    if (auto* transfer = dynamic_cast<TMarketTransferDialog*>(&d)) transfer->ListPlayers();
    d.Refresh(false);
  }
  static int Send(TMarketDialog& d, int subtype, int id) {
    InputEvent e{EVENT_COMMAND, subtype, id, 0, 0, 0, 0, &d};
    if (subtype == CMD_RIGHT_CLICK) e.modifiers = MOD_RIGHT_BUTTON;
    return d.HandleEvent(e);
  }
  // Items are chosen when pressed, while the buttons (maximum, trade, scrolling) act on release.
  // Sending the wrong one of the two would test nothing.
  static void Press(TMarketDialog& d, int id) { Send(d, CMD_PRESSED, id); }
  static void Release(TMarketDialog& d, int id) { Send(d, CMD_RELEASED, id); }
  static void Choose(TMarketDialog& d, int left, int right) {
    Press(d, left);
    Press(d, right);
  }
  // The slider moved as the player would move it.
  static void Slide(TMarketDialog& d, int position) {
    // Setting the position moves only the control; the second call tells the dialog, which then
    // works out the amount and the labels.
    d.Slider()->SetPosition(position);
    d.OnSliderMoved(position);
  }
  // Returns a reference, so tests use it both to set the current player's stock and to read it
  // after a trade.
  int32_t& Stock(int r) { return currentPlayer->resources[static_cast<size_t>(r)]; }

  Hero hero_;
  std::vector<std::string> boxes_;

 private:
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
};

TEST_F(MarketDialogs, ResourcesTradeAtTheRateWithinTheSlidersReach) {
  struct Case {
    int wood, wanted;
    int sliderCount;
    int traded;
    int woodAfter, wantedAfter;
  };
  // 9 wood buy no mercury; 40 buy 2; 3 wood bring 25 gold each.
  const Case cases[] = {{9, MERCURY, 1, 0, 9, 0}, {40, MERCURY, 3, 2, 0, 2}, {3, GOLD, 4, 3, 0, 75}};
  // The slider has one position more than the largest amount, since 0 is a position too. At 20
  // wood for one mercury, 40 wood buy 2 and give 3 positions; 9 wood buy none and leave 1.
  for (const Case& c : cases) {
    // Clearing the stock makes the wanted amount after the trade exactly what the trade brought
    // in.
    currentPlayer->resources = {};
    Stock(WOOD) = c.wood;
    TMarketResourceDialog d(100, 3);
    Open(d);
    Choose(d, D::LEFT_FRAMES + WOOD, D::RIGHT_FRAMES + c.wanted);
    EXPECT_EQ(d.Slider()->count, c.sliderCount) << c.wood;
    Release(d, D::MAXIMUM);
    EXPECT_EQ(marketState.amount, c.traded);
    Release(d, D::TRADE);
    EXPECT_EQ(std::tuple(Stock(WOOD), Stock(c.wanted)), std::tuple(c.woodAfter, c.wantedAfter)) << c.wood;
    // A trade clears the selection and says so; a trade of nothing changes nothing.
    EXPECT_EQ(std::tuple(marketState.offered, marketState.wanted), c.traded ? std::tuple(-1, -1)
                                                                            : std::tuple(WOOD, c.wanted));
    if (c.traded) {
      EXPECT_EQ(d.TextOf(D::HINT), GeneralText(163));
    }
  }
}

TEST_F(MarketDialogs, ResourceLabelsHintAndTheSameResourceOnBothSides) {
  Stock(WOOD) = 100;
  Stock(MERCURY) = 50;
  TMarketResourceDialog d(100, 3);
  Open(d);
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + MERCURY), "");
  Press(d, D::LEFT_FRAMES + WOOD);
  // A label of the form 1/20 means one unit for 20 of the offered resource; a plain 25 means that
  // one offered unit brings 25. With nothing chosen on the left there is no rate, so the label is
  // empty.
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + MERCURY), "1/20");
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + ORE), "1/10");
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + GOLD), "25");
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + WOOD), GeneralText(165));
  EXPECT_EQ(d.TextOf(D::LEFT_LABELS + WOOD), "100");
  EXPECT_TRUE(d.Visible(D::LEFT_FRAMES + WOOD));
  EXPECT_FALSE(d.Visible(D::LEFT_FRAMES + MERCURY));

  // The same resource on both sides is no trade.
  Press(d, D::RIGHT_FRAMES + WOOD);
  EXPECT_FALSE(d.Clickable(D::TRADE));
  EXPECT_FALSE(d.Clickable(D::MAXIMUM));
  EXPECT_EQ(d.Slider()->position, 0);
  // The events go straight to the dialog although both buttons are off, so the trade itself has to
  // refuse, not just the look of the button.
  Release(d, D::MAXIMUM);
  Release(d, D::TRADE);
  EXPECT_EQ(Stock(WOOD), 100);

  // Without a marketplace nothing trades: no rates, no amount.
  marketState.marketCount = 0;
  Press(d, D::RIGHT_FRAMES + MERCURY);
  EXPECT_EQ(std::tuple(marketState.rate, marketState.maxAmount, d.Slider()->count), std::tuple(0, 0, 1));
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + GOLD), "");
  marketState.marketCount = 1;
  // Choosing a different item makes the dialog read the new market count; pressing the item
  // already chosen would leave the old rates in place.
  Press(d, D::RIGHT_FRAMES + WOOD);

  // Mercury for wood: one wood, in the singular, against five mercury, in the plural.
  Press(d, D::LEFT_FRAMES + MERCURY);
  EXPECT_TRUE(d.Clickable(D::TRADE));
  EXPECT_EQ(d.TextOf(D::HINT),
            FormatText(GeneralText(158), 1, GeneralText(162), "Wood", 5, GeneralText(161), "Mercury"));
}

TEST_F(MarketDialogs, PressingTheChosenItemAgainChangesNothing) {
  Stock(WOOD) = 100;
  TMarketResourceDialog d(100, 3);
  Open(d);
  Choose(d, D::LEFT_FRAMES + WOOD, D::RIGHT_FRAMES + MERCURY);
  // Three mercury at 20 wood each make the 60 shown as given.
  Slide(d, 3);
  EXPECT_EQ(d.TextOf(D::GIVEN), "60");
  Press(d, D::LEFT_FRAMES + WOOD);
  Press(d, D::RIGHT_FRAMES + MERCURY);
  EXPECT_EQ(marketState.amount, 3);
  EXPECT_EQ(d.Slider()->position, 3);
  // Another item starts the amount afresh.
  Press(d, D::RIGHT_FRAMES + ORE);
  EXPECT_EQ(marketState.amount, 0);
  // 100 wood at 10 for one ore buy at most 10, so the slider has 11 positions.
  EXPECT_EQ(d.Slider()->count, 11);
}

TEST_F(MarketDialogs, AGiftGoesToAPlayerStillInTheGameAndChangesBothRecords) {
  // A nonzero entry means out of the game. That leaves players 0, 1 and 3; the giver, player 0, is
  // not listed, so place 0 is player 1 and place 1 is player 3.
  game->playerDefeated = {0, 0, 1, 0, 1, 1, 1, 1};
  Stock(GOLD) = 1000;
  game->players[3].resources[GOLD] = 10;
  TMarketTransferDialog d(100, 3);
  Open(d);
  ASSERT_EQ(d.PlayerCount(), 2);
  EXPECT_EQ(std::tuple(d.ListedPlayer(0), d.ListedPlayer(1)), std::tuple(1, 3));
  EXPECT_TRUE(d.Visible(TMarketTransferDialog::PLAYER_FLAGS + 1));
  EXPECT_FALSE(d.Visible(TMarketTransferDialog::PLAYER_FLAGS + 2));
  EXPECT_FALSE(d.Clickable(TMarketTransferDialog::PLAYER_FRAMES + 2));
  Press(d, TMarketTransferDialog::PLAYER_FRAMES + 2);  // no one there
  EXPECT_EQ(marketState.wanted, -1);
  // The frame number is a place in the list, not a player number: place 1 sends the gold to player
  // 3. Resources pass one for one, so 1000 gold give 1001 positions.
  Choose(d, D::LEFT_FRAMES + GOLD, TMarketTransferDialog::PLAYER_FRAMES + 1);
  EXPECT_EQ(d.Slider()->count, 1001);
  Slide(d, 100);
  Release(d, D::TRADE);
  EXPECT_EQ(std::tuple(Stock(GOLD), game->players[3].resources[GOLD]), std::tuple(900, 110));
  EXPECT_EQ(d.TextOf(D::HINT), GeneralText(167));
  // The maximum is everything held.
  Choose(d, D::LEFT_FRAMES + GOLD, TMarketTransferDialog::PLAYER_FRAMES + 0);
  Release(d, D::MAXIMUM);
  Release(d, D::TRADE);
  EXPECT_EQ(std::tuple(Stock(GOLD), game->players[1].resources[GOLD]), std::tuple(0, 900));
}

TEST_F(MarketDialogs, TheGiftMessageIsThirtyTwoBytes) {
  // The whole block is compared, so a change of field order, width or byte order fails. Its last
  // twelve bytes are the call's three arguments, 2, 6 and 100, each in four bytes with the low
  // byte first.
  NetMsg msg = MakeResourcesSentMsg(2, GOLD, 100);
  const std::vector<uint8_t> expected = {
      0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x32, 0x04, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
      2,    0,    0,    0,    6, 0, 0, 0, 100,  0,    0, 0};
  EXPECT_EQ(msg.block, expected);
  EXPECT_EQ(msg.Type(), MSG_RESOURCES_SENT);
}

TEST_F(MarketDialogs, PricesOfTheStockAndAPurchaseThatCannotBeMade) {
  // An entry of -1 is an empty place. The relic also stands at place 2, so its price label can be
  // checked on a place other than the chosen one.
  ArtifactStock stock = {RELIC, -1, RELIC, -1, -1, -1, -1};
  marketState.stock = &stock;
  struct Case {
    const char* what;
    int marketCount, gold;
    bool backpackFull;
    const char* label;
    int amount;
    bool bought;
  };
  // With one marketplace the relic costs 5000 gold, so 4999 buy nothing. Without a marketplace the
  // price shows as 0, yet the amount stays 0 as well, which keeps the trade button off.
  const Case cases[] = {
      {"affordable", 1, 6000, false, "1/5000", 1, true},
      {"too little gold", 1, 4999, false, "1/5000", 0, false},
      {"no marketplace: no price, no gift", 0, 6000, false, "1/0", 0, false},
      {"nowhere to put it", 1, 6000, true, "1/5000", 1, false},
  };
  for (const Case& c : cases) {
    // The first case empties this place by buying from it, so it is filled again for each case.
    stock[0] = RELIC;
    Stock(GOLD) = c.gold;
    marketState.marketCount = c.marketCount;
    // The relic fits only slot 4, so both that slot and the whole backpack must be taken before
    // there is nowhere to put it. The amount is still 1 then; the refusal comes with a box when
    // the trade is made, and gold and stock stay as they were.
    hero_.worn[4] = c.backpackFull ? Artifact{RELIC, -1} : Artifact{};
    hero_.backpackCount = c.backpackFull ? BACKPACK_SIZE : 0;
    for (Artifact& a : hero_.backpack) a = c.backpackFull ? Artifact{RELIC, -1} : Artifact{};
    boxes_.clear();
    TMarketBuyArtifactDialog d(100, 3);
    Open(d);
    EXPECT_FALSE(d.Visible(TMarketBuyArtifactDialog::STOCK + 1)) << c.what;
    EXPECT_FALSE(d.Clickable(D::RIGHT_FRAMES + 1)) << c.what;
    Choose(d, D::LEFT_FRAMES + GOLD, D::RIGHT_FRAMES + 0);
    EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + 2), c.label) << c.what;
    EXPECT_EQ(marketState.amount, c.amount) << c.what;
    EXPECT_EQ(d.Clickable(D::TRADE), c.amount != 0) << c.what;
    // Enter is queued only for the case that puts up a box, and before the trade that opens it.
    if (c.backpackFull) Play("key Return");
    Release(d, D::TRADE);
    EXPECT_EQ(Stock(GOLD), c.bought ? c.gold - 5000 : c.gold) << c.what;
    EXPECT_EQ(stock[0], c.bought ? -1 : RELIC) << c.what;
    EXPECT_EQ(hero_.worn[4].id, (c.bought || c.backpackFull) ? RELIC : -1) << c.what;
    EXPECT_EQ(boxes_, c.backpackFull ? std::vector<std::string>{GeneralText(153)} : std::vector<std::string>{})
        << c.what;
  }
}

TEST_F(MarketDialogs, AMapMerchantSellsOnly) {
  ArtifactStock stock = {RELIC, -1, -1, -1, -1, -1, -1};
  marketState.stock = &stock;
  // The source alone decides here: from a town the other modes are on offer and the title is the
  // building's name; from a merchant on the map those buttons are hidden and the title is a
  // general text.
  for (int source : {MARKET_FROM_TOWN, MARKET_FROM_MERCHANT}) {
    marketState.source = source;
    TMarketBuyArtifactDialog d(100, 3);
    Open(d);
    for (int id : {D::TO_RESOURCES, D::TO_TRANSFER, D::TO_SELL_ARTIFACT})
      EXPECT_EQ(d.Visible(id), source == MARKET_FROM_TOWN) << id;
    EXPECT_EQ(d.TextOf(D::TITLE), source == MARKET_FROM_TOWN ? specialBuildingNames[22] : GeneralText(350));
  }
}

TEST_F(MarketDialogs, SoldArtifactsComeFromTheWornSlotsOrTheBackpackPlacesShown) {
  // Seven entries scrolled to 5: the places show 5, 6, 0, 1, 2; four entries show 0-3.
  Hero h;
  h.backpackCount = 7;
  for (int scroll : {0, 5}) {
    std::vector<int> shown;
    // Places 18 to 22 are the five backpack places. The entry is the place's offset plus the
    // scroll, wrapped at the backpack count: place 20 at scroll 5 gives 2 + 5 = 7, which is entry
    // 0 of seven.
    for (int place = 18; place < 23; ++place) shown.push_back(TMarketSellArtifactDialog::BackpackEntryAt(h, place, scroll));
    EXPECT_EQ(shown, scroll ? std::vector<int>({5, 6, 0, 1, 2}) : std::vector<int>({0, 1, 2, 3, 4}));
  }
  h.backpackCount = 4;
  std::vector<int> four;
  // With fewer entries than places the scroll of 3 is ignored, and the place left over answers -1.
  for (int place = 18; place < 23; ++place) four.push_back(TMarketSellArtifactDialog::BackpackEntryAt(h, place, 3));
  EXPECT_EQ(four, std::vector<int>({0, 1, 2, 3, -1}));

  // Selling the third backpack place at scroll 5 takes entry 0.
  for (int i = 0; i < 7; ++i) hero_.backpack[static_cast<size_t>(i)] = Artifact{20 + i, -1};
  hero_.backpack[0] = Artifact{RELIC, -1};
  hero_.backpackCount = 7;
  hero_.worn[14] = Artifact{4, -1};
  TMarketSellArtifactDialog d(100, 3);
  Open(d);
  // Each release moves the strip on by one entry, so five of them reach scroll 5.
  for (int i = 0; i < 5; ++i) Release(d, TMarketSellArtifactDialog::SCROLL_ON);
  EXPECT_EQ(marketState.backpackScroll, 5);
  Choose(d, TMarketSellArtifactDialog::PLACE_FRAMES + 20, D::RIGHT_FRAMES + GOLD);
  // The relic of cost 1000 brings 200 gold with one marketplace, far below the 5000 it costs to
  // buy.
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + GOLD), "200");
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + WOOD), "1");  // worth less than one wood: still one
  EXPECT_EQ(d.TextOf(D::HINT), FormatText(GeneralText(269), 200, GeneralText(161), "Gold", "Relic"));
  Release(d, D::TRADE);
  EXPECT_EQ(Stock(GOLD), 200);
  EXPECT_EQ(hero_.backpackCount, 6);
  // Removing entry 0 moves the later ones down, so the artifact that was second is now first.
  EXPECT_EQ(hero_.backpack[0].id, 21);

  // Worn slots 13-17 are not for sale: a box, nothing chosen.
  Play("key Return");
  Press(d, TMarketSellArtifactDialog::PLACE_FRAMES + 14);
  EXPECT_EQ(marketState.offered, -1);
  EXPECT_EQ(boxes_, std::vector<std::string>{GeneralText(22)});
}

TEST_F(MarketDialogs, CreaturesSellButTheHeroKeepsOne) {
  Creature(4, {0, 0, 0, 0, 0, 0, 60});
  hero_.army = ArmyOf({{2, 4, 10}});
  TMarketSellCreatureDialog d(100, 3);
  Open(d);
  EXPECT_TRUE(d.Visible(TMarketSellCreatureDialog::SLOT_PORTRAITS + 2));
  EXPECT_FALSE(d.Visible(TMarketSellCreatureDialog::SLOT_PORTRAITS + 0));
  Choose(d, TMarketSellCreatureDialog::SLOT_FRAMES + 2, D::RIGHT_FRAMES + GOLD);
  // The only stack holds 10 creatures and one must stay, so at most 9 can be sold, which gives 10
  // slider positions. At 18 gold each they bring 162.
  EXPECT_EQ(d.Slider()->count, 10);
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + WOOD), "1/14");
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + GOLD), "18");
  Release(d, D::MAXIMUM);
  Release(d, D::TRADE);
  EXPECT_EQ(std::tuple(hero_.army.counts[2], Stock(GOLD)), std::tuple(1, 162));
  // With another stack, the whole slot goes and the slot empties.
  hero_.army = ArmyOf({{2, 4, 10}, {5, 4, 1}});
  Choose(d, TMarketSellCreatureDialog::SLOT_FRAMES + 2, D::RIGHT_FRAMES + GOLD);
  Release(d, D::MAXIMUM);
  Release(d, D::TRADE);
  EXPECT_EQ(std::tuple(hero_.army.types[2], hero_.army.counts[2]), std::tuple(-1, 0));
  EXPECT_FALSE(d.Visible(TMarketSellCreatureDialog::SLOT_PORTRAITS + 2));
  // Wood at 14 creatures each: a single creature buys none.
  Choose(d, TMarketSellCreatureDialog::SLOT_FRAMES + 5, D::RIGHT_FRAMES + WOOD);
  EXPECT_EQ(marketState.maxAmount, 0);
  // A creature that cost nothing sells for nothing.
  Creature(4, {0, 0, 0, 0, 0, 0, 0});
  hero_.army = ArmyOf({{2, 4, 10}, {5, 4, 1}});
  Choose(d, TMarketSellCreatureDialog::SLOT_FRAMES + 2, D::RIGHT_FRAMES + GOLD);
  // A price of zero has to end in rate 0 and amount 0, and the gold label stays empty.
  EXPECT_EQ(std::tuple(marketState.rate, marketState.maxAmount), std::tuple(0, 0));
  EXPECT_EQ(d.TextOf(D::RIGHT_LABELS + GOLD), "");
}

class MarketTowns : public MarketDialogs {
 protected:
  // The town is appended and its id is its index. The returned reference points into the vector,
  // so adding another town can invalidate it. Both building masks are set alike, so no building is
  // merely implied.
  Town& AddTown(int owner, int type, std::initializer_list<int> buildings) {
    Town& t = game->towns.emplace_back();
    t.townId = static_cast<uint8_t>(game->towns.size() - 1);
    t.townOwner = static_cast<int8_t>(owner);
    t.townType = static_cast<int8_t>(type);
    for (int b : buildings) t.built |= uint64_t{1} << b;
    t.builtOrImplied = t.built;
    return t;
  }
};

TEST_F(MarketTowns, MarketsCountUpToTen) {
  // Building 14 is the one counted. The other player's town and the town without it are left out
  // of the 6; six more would make 12, and the count stops at 10.
  for (int i = 0; i < 6; ++i) AddTown(0, 0, {14});
  AddTown(1, 0, {14});
  AddTown(0, 0, {});
  EXPECT_EQ(CountMarketplaces(0), 6);
  for (int i = 0; i < 6; ++i) AddTown(0, 0, {14});
  EXPECT_EQ(CountMarketplaces(0), 10);
  EXPECT_EQ(CountMarketplaces(1), 1);
}

TEST_F(MarketTowns, ModeButtonsFollowTheTownsBuildingsAndATradingPostOffersTwoModes) {
  // The visiting hero is an index into this table, so the table must be long enough before a town
  // names hero 3.
  if (game->heroes.size() < MAX_HEROES) game->heroes.resize(MAX_HEROES);
  Town& rampart = AddTown(0, 6, {14, 21});
  rampart.visitingHero = 3;
  marketState.town = &rampart;
  {
    TMarketResourceDialog d(100, 3);
    Open(d);
    EXPECT_TRUE(d.Visible(D::TO_SELL_CREATURE));
    EXPECT_FALSE(d.Visible(D::TO_BUY_ARTIFACT));
  }
  // A trading post after that town: the market closes at once and forgets the town and hero.
  Play("key Escape");
  EXPECT_EQ(OpenTradingPost(), MARKET_LEAVE);
  EXPECT_EQ(std::tuple(marketState.town, marketState.hero, marketState.marketCount),
            std::tuple(nullptr, nullptr, MAP_MARKET_COUNT));
  // This dialog is built on the state OpenTradingPost left behind. With no town or hero in it,
  // only the modes that need neither remain.
  TMarketResourceDialog d(100, 3);
  Open(d);
  EXPECT_FALSE(d.Visible(D::TO_SELL_CREATURE));
  EXPECT_FALSE(d.Visible(D::TO_BUY_ARTIFACT));
  EXPECT_TRUE(d.Visible(D::TO_TRANSFER));
  EXPECT_EQ(d.TextOf(D::TITLE), GeneralText(160));
}

TEST_F(MarketTowns, TheModeLoopEndsOnAnythingButAMode) {
  if (game->heroes.size() < MAX_HEROES) game->heroes.resize(MAX_HEROES);
  Town& town = AddTown(0, 2, {14, 17});
  // The gift button (18, 521 in the dialog at 100, 3) opens mode 1, where all the gold goes to
  // the first player listed (gold, the first place, the maximum, give); Esc ends the visit.
  Stock(GOLD) = 700;
  // The first click falls at (50, 537) inside the dialog, on the gift button. The wait after it
  // lets the second dialog open before the next clicks reach it.
  Play("click 150 540\nwait 200\nclick 257 376\nwait 50\nclick 462 129\nwait 50\nclick 360 539\nwait 50\n"
       "click 438 539\nwait 50\nkey Escape");
  EXPECT_EQ(OpenTownMarketplace(town), MARKET_LEAVE);
  // The mode keeps the last result, so it shows that the loop ended by leaving and not by going on
  // to another mode.
  EXPECT_EQ(marketState.mode, MARKET_LEAVE);
  EXPECT_EQ(std::tuple(Stock(GOLD), game->players[1].resources[GOLD]), std::tuple(0, 700));
  // A close forced by the network ends it with the default result.
  standardDialogHooks.forceClose = [] { return true; };
  Play("move 10 10");
  EXPECT_EQ(OpenTownMarketplace(town), TStandardDialog::DEFAULT_RESULT);
  // TearDown does not reset this hook; left in place, it would force later dialogs to close as
  // well.
  standardDialogHooks.forceClose = [] { return false; };
  // Without a visiting hero, the merchant only says so.
  Play("key Return");
  EXPECT_EQ(OpenTownArtifactMerchant(town), MARKET_LEAVE);
  // The recorded boxes cover the whole test, so a single text also shows that neither marketplace
  // visit put up a box.
  EXPECT_EQ(boxes_, std::vector<std::string>{FormatText(GeneralText(274), specialBuildingNames[22])});
}

}  // namespace
