// The dialogs of the town's buildings: the tavern's hire limits and hero description, the
// blacksmith's and the shipyard's thresholds and the sale tested again when it is made, the
// town chooser's scroll bar and selectable rows, and the thieves' guild's ranking with its
// shared places.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecruitArt.h"
#include "TownDialogArt.h"
#include "TownShopArt.h"
#include "TownGame.h"
#include "adventure/actions/MapTownDialogs.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "town/TBlacksmithDialog.h"
#include "town/TShipyardDialog.h"
#include "town/TTavernDialog.h"
#include "town/TThievesGuildDialog.h"
#include "town/TTownChooserDialog.h"
#include "world/GameMap.h"
#include "world/Hero.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"

namespace {

void AddDialogArt(DataSet& data) {
  town_test::AddTownScreenArt(data);
  AddRecruitArt(data);
  AddTownDialogArt(data);
  AddTownShopArt(data);
  for (int c = 118; c <= 121; ++c)
    data.AddSpriteEntry(creatureTraits[static_cast<size_t>(c)].combatSprite, toolkit_test::TestCreatureSprite());
}

// A game of two towns of player 0, a local human whose turn it is, with free heroes.
class TownShopDialogsTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddDialogArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadTavernInfoTexts() && LoadTownCommandTexts() && LoadPrimarySkillNames() && LoadArrayTexts());
    savedGame_ = game;
    game_ = town_test::MakeTownGame(12, {0, 1});
    game = game_.get();
    game->heroes.resize(MAX_HEROES);
    for (int id = 0; id < MAX_HEROES; ++id) game->heroes[static_cast<size_t>(id)].id = id;
    Player& p = game->players[0];
    p.isHuman = p.isLocal = 1;
    p.heroIds.fill(-1);
    savedIndex_ = currentPlayerIndex;
    savedPlayer_ = currentPlayer;
    currentPlayerIndex = 0;
    currentPlayer = &p;
    savedPrice_ = creatureTraits[121].cost[RESOURCE_GOLD];
    creatureTraits[121].cost[RESOURCE_GOLD] = 1000;
    // The ammo cart goes to a body slot of its own.
    savedSlots_ = artifactTraits[5].slots;
    artifactTraits[5].slots = 1u << 14;
  }
  void TearDown() override {
    creatureTraits[121].cost[RESOURCE_GOLD] = savedPrice_;
    artifactTraits[5].slots = savedSlots_;
    currentPlayerIndex = savedIndex_;
    currentPlayer = savedPlayer_;
    game = savedGame_;
    mapTavernFlag = false;
    tavernSelectedHero = nullptr;
    ToolkitTest::TearDown();
  }
  Player& P() { return game->players[0]; }
  Hero& H(int id) { return game->heroes[static_cast<size_t>(id)]; }
  // Gives player 0 `n` heroes (ids 100 on).
  void GiveHeroes(int n) {
    P().heroCount = static_cast<int8_t>(n);
    for (int i = 0; i < n; ++i) P().heroIds[static_cast<size_t>(i)] = 100 + i;
  }

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  int32_t savedIndex_ = 0;
  Player* savedPlayer_ = nullptr;
  int16_t savedPrice_ = 0;
  uint32_t savedSlots_ = 0;
};

TEST_F(TownShopDialogsTest, TavernHiresForTheFullPriceWithRoomForTheHero) {
  Town& town = game->towns[0];
  struct Case {
    const char* what;
    int gold, heroes, visitor;
    bool atMapTavern, emptySlot;
    TavernRefusal expected;
  };
  const Case cases[] = {
      {"exactly the price", 2500, 0, -1, false, false, TavernRefusal::None},
      {"one gold short", 2499, 0, -1, false, false, TavernRefusal::Gold},
      {"seven heroes", 5000, 7, -1, false, false, TavernRefusal::None},
      {"eight heroes", 5000, 8, -1, false, false, TavernRefusal::HeroLimit},
      {"a hero visits the town", 5000, 0, 5, false, false, TavernRefusal::Visitor},
      {"a map tavern ignores the town", 5000, 0, 5, true, false, TavernRefusal::None},
      {"an empty slot", 5000, 0, -1, false, true, TavernRefusal::NoHero},
  };
  for (const Case& c : cases) {
    P().resources[RESOURCE_GOLD] = c.gold;
    GiveHeroes(c.heroes);
    town.visitingHero = static_cast<int8_t>(c.visitor);
    EXPECT_EQ(TavernHireRefusal(P(), c.atMapTavern ? nullptr : &town, c.emptySlot ? nullptr : &H(3)), c.expected)
        << c.what;
  }
}

TEST_F(TownShopDialogsTest, TavernDimsTheHireButtonAndSaysWhy) {
  P().tavernHeroIds = {3, -1};
  mapTavernFlag = true;
  struct Case {
    int gold, heroes, slot;
    bool dimmed;
    std::string status;
  };
  const Case cases[] = {
      {2500, 0, 0, false, FormatText(tavernInfoText[3], H(3).name, "")},
      {2499, 0, 0, true, tavernInfoText[0]},
      {5000, 8, 0, true, FormatText(tavernInfoText[1], 8)},
      {5000, 0, 1, true, ""},  // the empty slot: no hero, no hire
  };
  game->tavernHeroes = {3, -1};
  for (const Case& c : cases) {
    P().resources[RESOURCE_GOLD] = c.gold;
    GiveHeroes(c.heroes);
    TTavernDialog dialog(TTavernDialog::X, TTavernDialog::Y);
    dialog.Select(c.slot);
    EXPECT_EQ((dialog.FindWidget(TTavernDialog::HIRE)->flags & WIDGET_DIMMED) != 0, c.dimmed) << c.gold << " " << c.slot;
    EXPECT_EQ(dialog.StatusText(TTavernDialog::HIRE), c.status) << c.gold << " " << c.slot;
    EXPECT_EQ(tavernSelectedHero, c.slot == 0 ? &H(3) : nullptr);
  }
}

TEST_F(TownShopDialogsTest, TavernDescriptionTakesTheSingularForOneArtifact) {
  Hero& hero = H(3);
  std::snprintf(hero.name, sizeof hero.name, "Orrin");
  hero.heroLevel = 4;
  const std::string none = TavernHeroDescription(hero);
  ASSERT_GE(none.size(), 2u);
  hero.backpack[0] = Artifact{20, -1};
  const std::string one = TavernHeroDescription(hero);
  EXPECT_EQ(one, FormatText(GeneralText(216), "Orrin", 4, "", 1).substr(0, none.size() - 2) + ".");
  hero.backpack[1] = Artifact{21, -1};
  hero.backpack[2] = Artifact{4, -1};  // a war machine is no artifact here
  EXPECT_EQ(TavernHeroDescription(hero), FormatText(GeneralText(216), "Orrin", 4, "", 2));
}

TEST_F(TownShopDialogsTest, TavernHireIsTestedAgainWhenItIsMade) {
  Town& town = game->towns[0];
  town.townOwner = 0;
  mapTavernFlag = false;
  P().tavernHeroIds = {3, 4};
  tavernSelectedHero = &H(3);
  P().resources[RESOURCE_GOLD] = 2499;  // spent while the dialog was open
  EXPECT_FALSE(HireTavernHero(&town, 0));
  P().resources[RESOURCE_GOLD] = 2500;
  town.townOwner = 1;  // the town changed hands
  EXPECT_FALSE(HireTavernHero(&town, 0));
  town.townOwner = 0;
  tavernSelectedHero = &H(9);  // no longer offered
  EXPECT_FALSE(HireTavernHero(&town, 0));
  currentPlayerIndex = 1;  // another player's turn
  tavernSelectedHero = &H(3);
  EXPECT_FALSE(HireTavernHero(&town, 0));
  EXPECT_EQ(P().resources[RESOURCE_GOLD], 2500);
  EXPECT_EQ(P().heroCount, 0);
}

TEST_F(TownShopDialogsTest, BlacksmithSellsTheTownTypesMachineForExactlyItsPrice) {
  const int artifactByType[8] = {4, 6, 5, 5, 6, 4, 5, 6};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(blacksmithArtifact[static_cast<size_t>(t)], artifactByType[t]) << t;
  Hero& hero = H(3);
  hero.owner = 0;
  P().resources[RESOURCE_GOLD] = 1000;
  EXPECT_TRUE(CanBuyWarMachine(P(), &hero, 2));
  EXPECT_FALSE(CanBuyWarMachine(P(), nullptr, 2));
  {
    TBlacksmithDialog dialog(3, 2);
    EXPECT_TRUE(dialog.BuyOpen());
  }
  P().resources[RESOURCE_GOLD] = 999;
  EXPECT_FALSE(CanBuyWarMachine(P(), &hero, 2));
  {
    TBlacksmithDialog dialog(3, 2);
    EXPECT_FALSE(dialog.BuyOpen());
  }
  // A machine in the backpack is a machine owned.
  P().resources[RESOURCE_GOLD] = 5000;
  hero.backpack[0] = Artifact{5, -1};
  EXPECT_FALSE(CanBuyWarMachine(P(), &hero, 3));
  EXPECT_FALSE(SellWarMachine(hero, 3));
  EXPECT_EQ(P().resources[RESOURCE_GOLD], 5000);
}

TEST_F(TownShopDialogsTest, BlacksmithSaleIsTestedAgainWhenItIsMade) {
  Hero& hero = H(3);
  hero.owner = 0;
  P().resources[RESOURCE_GOLD] = 999;
  EXPECT_FALSE(SellWarMachine(hero, 2));
  P().resources[RESOURCE_GOLD] = 1000;
  hero.owner = 1;
  EXPECT_FALSE(SellWarMachine(hero, 2));
  hero.owner = 0;
  currentPlayerIndex = 1;
  EXPECT_FALSE(SellWarMachine(hero, 2));
  currentPlayerIndex = 0;
  // A machine that finds no place on the hero is not sold.
  artifactTraits[5].slots = 0;
  EXPECT_FALSE(SellWarMachine(hero, 2));
  EXPECT_EQ(P().resources[RESOURCE_GOLD], 1000);
  artifactTraits[5].slots = 1u << 14;
  EXPECT_TRUE(SellWarMachine(hero, 2));
  EXPECT_TRUE(hero.OwnsArtifact(5));
  EXPECT_EQ(P().resources[RESOURCE_GOLD], 0);
}

TEST_F(TownShopDialogsTest, ShipyardOpensBuyForExactlyTheBoatsPrice) {
  struct Case {
    int gold, wood;
    bool open;
  };
  for (const Case& c : {Case{1000, 10, true}, Case{999, 10, false}, Case{1000, 9, false}}) {
    P().resources[RESOURCE_GOLD] = c.gold;
    P().resources[0] = c.wood;
    EXPECT_EQ(CanAffordBoat(P()), c.open) << c.gold << " " << c.wood;
    TShipyardDialog dialog(1);  // a type without a boat sprite of its own
    EXPECT_EQ(dialog.BuyOpen(), c.open) << c.gold << " " << c.wood;
  }
  // Another player's turn: Buy is disabled whatever the purse.
  currentPlayerIndex = 1;
  TShipyardDialog dialog(1);
  EXPECT_FALSE(dialog.BuyOpen());
}

TEST_F(TownShopDialogsTest, ShipyardSpotHoldingABoatOrAHeroIsTaken) {
  MapCell cell{};
  EXPECT_FALSE(BoatSpotTaken(cell));
  cell.flags = CELL_ENTRANCE;
  for (int cls : {8, 34}) {
    cell.objectClass = static_cast<uint8_t>(cls);
    EXPECT_TRUE(BoatSpotTaken(cell)) << cls;
  }
  cell.objectClass = 5;
  EXPECT_FALSE(BoatSpotTaken(cell));
}

TEST_F(TownShopDialogsTest, ChooserScrollBarCountsFirstRowsAndGreysTownsThatCannotBeChosen) {
  // Every town has its gate but the third.
  for (int id = 0; id < 12; ++id)
    if (id != 2) game->towns[static_cast<size_t>(id)].builtOrImplied |= uint64_t{1} << 22;
  game->towns[1].visitingHero = 7;
  {
    TTownChooserDialog chooser(false);
    for (int id : {0, 1, 2}) chooser.AddTown(id);
    chooser.PrepareView();
    EXPECT_EQ(chooser.Slider()->count, 1);
    auto row = [&](int r) { return dynamic_cast<TTextWidget*>(chooser.FindWidget(TTownChooserDialog::FIRST_ROW + r)); };
    EXPECT_EQ(row(0)->colour, TTownChooserDialog::ROW_COLOUR);
    EXPECT_EQ(row(1)->colour, TTownChooserDialog::GREYED_COLOUR);  // a hero visits it
    EXPECT_FALSE(row(1)->flags & WIDGET_ACTIVE);
    EXPECT_EQ(row(2)->colour, TTownChooserDialog::GREYED_COLOUR);  // its gate is gone
    for (int r = 3; r < TTownChooserDialog::ROWS; ++r) EXPECT_FALSE(row(r)->flags & WIDGET_VISIBLE) << r;
    EXPECT_TRUE(chooser.FindWidget(TTownChooserDialog::OK)->flags & WIDGET_DISABLED);

    // A press on the greyed row chooses nothing; on the first row it chooses, and OK comes.
    InputEvent press{EVENT_COMMAND, CMD_PRESSED, TTownChooserDialog::FIRST_ROW + 1, 0, 0, 0, 0, nullptr};
    chooser.HandleEvent(press);
    EXPECT_EQ(chooser.Chosen(), -1);
    press.item = TTownChooserDialog::FIRST_ROW;
    chooser.HandleEvent(press);
    EXPECT_EQ(chooser.Chosen(), 0);
    EXPECT_FALSE(chooser.FindWidget(TTownChooserDialog::OK)->flags & WIDGET_DISABLED);
    // Cancel after a choice answers no town; so does a close the network forced.
    InputEvent cancel{EVENT_COMMAND, CMD_RELEASED, TTownChooserDialog::CANCEL, 0, 0, 0, 0, nullptr};
    chooser.HandleEvent(cancel);
    EXPECT_EQ(chooser.Answer(heroWindowManager->resultId), -1);
    EXPECT_EQ(chooser.Answer(30720), -1);
    EXPECT_EQ(chooser.Answer(0), 0);
  }
  TTownChooserDialog chooser(true);
  for (int id = 0; id < 12; ++id) chooser.AddTown(id);
  chooser.PrepareView();
  EXPECT_EQ(chooser.Slider()->count, 4);
  // The spell asks no gate of a town.
  EXPECT_TRUE(chooser.Selectable(2));
  EXPECT_FALSE(chooser.Selectable(1));
  // Scrolling moves the highlight with the chosen town and hides it out of view.
  InputEvent press{EVENT_COMMAND, CMD_PRESSED, TTownChooserDialog::FIRST_ROW + 3, 0, 0, 0, 0, nullptr};
  chooser.HandleEvent(press);
  TWidget* highlight = chooser.FindWidget(TTownChooserDialog::HIGHLIGHT);
  EXPECT_TRUE(highlight->flags & WIDGET_VISIBLE);
  EXPECT_EQ(highlight->y, 151 + 25 * 3);
  chooser.OnScroll(2);
  EXPECT_EQ(highlight->y, 151 + 25 * 1);
  chooser.OnScroll(3);
  EXPECT_TRUE(highlight->flags & WIDGET_VISIBLE);
  chooser.OnScroll(3 + 1);
  EXPECT_FALSE(highlight->flags & WIDGET_VISIBLE);
}

TEST(ThievesGuildRanking, SortsDownwardSwappingPairInTurn) {
  std::array<int32_t, MAX_PLAYERS> values{5, 9, 5, -1, 9, 0, 5, -1};
  std::array<int32_t, MAX_PLAYERS> order{0, 1, 2, 3, 4, 5, 6, 7};
  SortPlayerRanking(values, order);
  EXPECT_EQ(values, (std::array<int32_t, MAX_PLAYERS>{9, 9, 5, 5, 5, 0, -1, -1}));
  // Equal values are never swapped with each other, but the swaps with greater values move
  // them: the three players with 5 end in the order 2, 0, 6.
  EXPECT_EQ(order, (std::array<int32_t, MAX_PLAYERS>{1, 4, 2, 0, 6, 5, 3, 7}));
}

TEST(ThievesGuildRanking, EqualValuesShareAPlaceWithTheirFlagsSideBySide) {
  std::array<bool, MAX_PLAYERS> inGame{true, true, true, false, false, false, false, false};
  // Players 0 and 2 share the most gold; player 1 comes second; player 3 is out of the game.
  std::array<int32_t, MAX_PLAYERS> values{7000, 7000, 300, -1, -1, -1, -1, -1};
  std::array<int32_t, MAX_PLAYERS> order{0, 2, 1, 3, 4, 5, 6, 7};
  const auto flags = PlaceRankingFlags(2, values, order, inGame);
  ASSERT_EQ(flags.size(), 3u);
  const int y = 40 + 32 * 2 + 1;
  EXPECT_EQ(flags[0].player, 0);
  EXPECT_EQ(flags[0].x, 259 + 12);
  EXPECT_EQ(flags[1].player, 2);
  EXPECT_EQ(flags[1].x, 259 + 24);
  EXPECT_EQ(flags[2].player, 1);
  EXPECT_EQ(flags[2].x, 259 + 66 + 18);
  for (const auto& f : flags) EXPECT_EQ(f.y, y);

  // Six players tied: four flags in a row, the other two below.
  std::array<bool, MAX_PLAYERS> six{true, true, true, true, true, true, false, false};
  std::array<int32_t, MAX_PLAYERS> equal{1, 1, 1, 1, 1, 1, -1, -1};
  std::array<int32_t, MAX_PLAYERS> slots{0, 1, 2, 3, 4, 5, 6, 7};
  const auto tied = PlaceRankingFlags(0, equal, slots, six);
  ASSERT_EQ(tied.size(), 6u);
  const int dx[6] = {0, 12, 24, 36, 18, 30}, dy[6] = {1, 1, 1, 1, 5, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tied[static_cast<size_t>(i)].x, 259 + dx[i]) << i;
    EXPECT_EQ(tied[static_cast<size_t>(i)].y, 40 + dy[i]) << i;
  }
}

TEST(ThievesGuildRanking, InformationLevelGivesTheRowsShown) {
  const std::pair<int, int> rows[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 9}, {99, 9}};
  for (auto [level, count] : rows) EXPECT_EQ(RankingRowsForLevel(level), count) << level;
}

TEST_F(TownShopDialogsTest, ThievesGuildGivesColumnsToThePlayersInTheGameOnly) {
  for (int p = 0; p < MAX_PLAYERS; ++p) game->playerDefeated[static_cast<size_t>(p)] = p >= 3;
  GiveHeroes(1);
  H(100).owner = 0;
  H(100).army.types[0] = 10;
  H(100).army.counts[0] = 5;
  TThievesGuildDialog guild(1);
  EXPECT_EQ(guild.columnPlayer[0], 0);
  EXPECT_EQ(guild.columnPlayer[1], 1);
  EXPECT_EQ(guild.columnPlayer[2], 2);
  EXPECT_EQ(guild.columnPlayer[3], -1);
  // Five players out: the last five columns' backgrounds go.
  EXPECT_TRUE(guild.FindWidget(TThievesGuildDialog::FIRST_BACKGROUND + 2)->flags & WIDGET_VISIBLE);
  EXPECT_FALSE(guild.FindWidget(TThievesGuildDialog::FIRST_BACKGROUND + 3)->flags & WIDGET_VISIBLE);
  // Level 1: the best hero's portrait, but not its skills.
  EXPECT_EQ(guild.bestHero[0], 100);
  EXPECT_EQ(guild.FindWidget(1), nullptr);
  EXPECT_EQ(guild.bestHero[1], -1);
}

}  // namespace
