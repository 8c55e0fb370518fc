// The kingdom overview: the pieces its rows are made of (experience, skill clamps, backpack
// wrap, row ids, dwelling columns, the special creature left unchanged), the holding icons in
// collection order and their scrolling, the pages with slider and keys kept between openings,
// a hero row's army and backpack strip, a town row's columns, the town portrait's request, and
// the window run.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "ScreensFixture.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/THeroScreen.h"
#include "screens/TKingdomOverviewWindow.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"

namespace {

using W = TKingdomOverviewWindow;
using screens_test::ArmyOf;

constexpr uint64_t Bit(int b) { return uint64_t{1} << b; }

class KingdomOverview : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    for (auto load : {LoadOverviewTexts, LoadHeroScreenTexts, LoadMineNames, LoadObjectNames, LoadSpecialBuildingTexts})
      ASSERT_TRUE(load());
    savedArtifacts_ = artifactTraits;
    for (int a = 0; a < NUM_ARTIFACTS; ++a) artifactTraits[static_cast<size_t>(a)].name = "Relic" + std::to_string(a);
    kingdomOverview.page = 0;
    kingdomOverview.firstRow = {0, 0};
  }
  void TearDown() override {
    Close();
    artifactTraits = savedArtifacts_;
    ScreensTest::TearDown();
  }
  // Heroes 1..count for player 0.
  void Heroes(int count) {
    for (int i = 1; i <= count; ++i) {
      Hero& h = game->heroes[static_cast<size_t>(i)];
      h = Hero();
      h.id = i;
      h.portrait = static_cast<uint8_t>(i);
      h.owner = 0;
      std::snprintf(h.name, sizeof h.name, "Hero%hhu", static_cast<unsigned char>(i));
      h.army = ArmyOf({{0, 4, 10}});
      game->players[0].AddHero(i);
    }
  }
  // Towns 0..count-1 of type 0 for player 0, named Town0...
  void Towns(int count) {
    game->towns.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Town& t = game->towns[static_cast<size_t>(i)];
      t.Init();
      t.townId = static_cast<uint8_t>(i);
      t.townOwner = 0;
      std::snprintf(t.townName, sizeof t.townName, "Town%hhu", static_cast<unsigned char>(i));
      game->players[0].townIds[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    game->players[0].townCount = static_cast<int8_t>(count);
  }
  // The window as ShowKingdomOverview builds it, before the modal run.
  void Open(int page) {
    const Player& local = game->GetLocalPlayer();
    kingdomOverview.heroes.fill(-1);
    for (int i = 0; i < local.heroCount; ++i) kingdomOverview.heroes[static_cast<size_t>(i)] = local.heroIds[static_cast<size_t>(i)];
    kingdomOverview.rowCount = {local.heroCount, local.townCount};
    kingdomOverview.heroMode.fill(0);
    kingdomOverview.backpackOffset.fill(0);
    window_ = std::make_unique<W>();
    kingdomOverview.window = window_.get();
    SetKingdomOverviewPage(page, false);
  }
  void Close() {
    ClearKingdomOverviewControls();
    window_.reset();
    kingdomOverview.window = nullptr;
  }
  int Key(int scanCode) {
    InputEvent e{EVENT_KEY_DOWN, scanCode, 0, 0, 0, 0, 0, nullptr};
    return window_->HandleEvent(e);
  }
  int Command(int subCode, int id, int modifiers = 0) {
    InputEvent e{EVENT_COMMAND, subCode, id, modifiers, 0, 0, 0, window_.get()};
    const int answer = window_->HandleEvent(e);
    lastEvent_ = e;
    return answer;
  }
  TSpriteWidget* Sprite(int id) { return dynamic_cast<TSpriteWidget*>(window_->FindWidget(id)); }
  std::string Text(int id) {
    auto* text = dynamic_cast<TTextWidget*>(window_->FindWidget(id));
    return text ? text->Text() : "(none)";
  }
  int SliderCount() { return dynamic_cast<TSlider*>(window_->FindWidget(W::SLIDER))->count; }
  static int RowId(int row, int k) { return W::ROW_BASE + W::ROW_STRIDE * row + k; }

  std::unique_ptr<W> window_;
  InputEvent lastEvent_{};

 private:
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
};

TEST(KingdomOverviewPieces, ExperienceSkillsBackpackAndRowIds) {
  for (auto [experience, text] : {std::pair{0, "0"}, {9999, "9999"}, {10000, "10k"}, {123456, "123k"}})
    EXPECT_EQ(ExperienceText(experience), text) << experience;
  // Attack and defence show 0 and up, power and knowledge 1 and up; none above 99.
  for (auto [skill, value, shown] : {std::tuple{0, 0, 0}, {1, -3, 0}, {2, 0, 1}, {3, 0, 1}, {0, 120, 99}, {2, 7, 7}})
    EXPECT_EQ(ShownPrimarySkill(skill, value), shown) << skill << " " << value;
  // Ten artifacts wrap both ways; eight or fewer never move.
  EXPECT_EQ(NextBackpackOffset(9, 10, 1), 0);
  EXPECT_EQ(NextBackpackOffset(0, 10, -1), 9);
  EXPECT_EQ(NextBackpackOffset(3, 10, 1), 4);
  EXPECT_EQ(NextBackpackOffset(0, 8, -1), 0);
  int row = -1, k = -1;
  EXPECT_TRUE(SplitRowId(619, row, k));
  EXPECT_EQ(std::pair(row, k), std::pair(2, 19));
  EXPECT_TRUE(SplitRowId(200, row, k));
  EXPECT_EQ(std::pair(row, k), std::pair(0, 0));
  EXPECT_FALSE(SplitRowId(199, row, k));
  EXPECT_FALSE(SplitRowId(1001, row, k));
}

// Mines first (abandoned, lighthouse; working mines only counted), then dwellings by creature
// / 2 (the special dwelling as 60, its lesser kind none), garrisons by their cell's subtype,
// then one icon for the shipyards; other players' holdings and more than 100 icons left out.
TEST_F(KingdomOverview, HoldingIconsInCollectionOrder) {
  game->map.Allocate(36, false);
  auto mine = [](int owner, int kind, int guarded) {
    Mine m;
    m.owner = static_cast<int8_t>(owner);
    m.kind = static_cast<uint8_t>(kind);
    m.guarded = static_cast<uint8_t>(guarded);
    return m;
  };
  game->mines = {mine(0, 3, 0), mine(0, 100, 0), mine(1, 3, 0), mine(0, 2, 1), mine(0, 3, 0), mine(0, 6, 0)};
  auto dwelling = [](int owner, int first, int fourth) {
    Dwelling d;
    d.owner = static_cast<int8_t>(owner);
    d.creatures = {first, -1, -1, fourth};
    return d;
  };
  game->dwellings = {dwelling(0, 21, -1), dwelling(0, 112, 116), dwelling(0, 112, 110), dwelling(1, 4, -1), dwelling(0, 0, -1)};
  Garrison g1, g2;
  g1.owner = g2.owner = 0;
  g1.x = 3, g1.y = 3, g1.level = 0;
  g2.x = 5, g2.y = 5, g2.level = 0;
  game->map.Cell(3, 3, 0).subtype = 0;
  game->map.Cell(5, 5, 0).subtype = 1;
  game->garrisons = {g2, g1};
  game->players[0].flaggedObjects = {7, 8};
  KingdomOverviewState state;
  CollectHoldingIcons(*game, 0, state);
  EXPECT_EQ(state.icons, (std::vector<int32_t>{ICON_LIGHTHOUSE, ICON_ABANDONED_MINE, 10, ICON_SPECIAL_DWELLING, 0,
                                               ICON_OTHER_GARRISON, ICON_GARRISON, ICON_FLAGGED_OBJECTS}));
  EXPECT_EQ(state.mineCounts, (std::array<int32_t, 7>{0, 0, 0, 2, 0, 0, 1}));
  EXPECT_EQ(HoldingIconText(10), creatureTraits[20].namePlural);
  EXPECT_FALSE(HoldingIconText(ICON_SPECIAL_DWELLING).empty());
  game->dwellings.assign(150, dwelling(0, 2, -1));
  CollectHoldingIcons(*game, 0, state);
  EXPECT_EQ(state.icons.size(), size_t{MAX_OVERVIEW_ICONS});
}

// With 10 icons the last-icons button shows 3-9 and never moves back; up and down stop at the
// ends; with 7 or fewer nothing scrolls.
TEST_F(KingdomOverview, IconColumnScrolls) {
  Open(0);
  for (int count : {10, 6}) {
    SCOPED_TRACE(count);
    kingdomOverview.icons.clear();
    for (int i = 0; i < count; ++i) kingdomOverview.icons.push_back(i);
    kingdomOverview.firstIcon = 0;
    window_->RefreshIcons();
    Command(CMD_RELEASED, W::ICONS_LAST);
    const int last = count > 7 ? count - 7 : 0;
    EXPECT_EQ(kingdomOverview.firstIcon, last);
    EXPECT_EQ(Sprite(W::ICON)->frame, last);
    EXPECT_EQ(Sprite(W::ICON + 6)->flags & WIDGET_VISIBLE, count > 6 ? WIDGET_VISIBLE : 0);
    Command(CMD_RELEASED, W::ICONS_DOWN);
    EXPECT_EQ(kingdomOverview.firstIcon, last);
    Command(CMD_RELEASED, W::ICONS_UP);
    EXPECT_EQ(kingdomOverview.firstIcon, std::max(last - 1, 0));
    Command(CMD_RELEASED, W::ICONS_FIRST);
    EXPECT_EQ(kingdomOverview.firstIcon, 0);
  }
}

// No heroes: one slider position and the keys leave row 0. Five towns: two positions, Page Down
// shows rows 1-4, Home, End and Page Up move within; each page keeps its first row, and a new
// opening returns to them (clamped to the new counts).
TEST_F(KingdomOverview, PagesSliderAndKeys) {
  Towns(5);
  Open(0);
  EXPECT_EQ(SliderCount(), 1);
  EXPECT_EQ(Text(RowId(0, W::HERO_NAME)), "(none)");
  for (int key : {79, 81}) {
    Key(key);
    EXPECT_EQ(kingdomOverview.firstRow[0], 0) << key;
  }
  Command(CMD_RELEASED, W::TOWN_PAGE);
  EXPECT_EQ(kingdomOverview.page, 1);
  EXPECT_EQ(SliderCount(), 2);
  EXPECT_TRUE(window_->FindWidget(W::TOWN_PAGE)->flags & WIDGET_DIMMED);
  EXPECT_FALSE(window_->FindWidget(W::HERO_PAGE)->flags & WIDGET_DIMMED);
  struct Step {
    int key, first;
  } steps[] = {{81, 1}, {81, 1}, {71, 0}, {79, 1}, {73, 0}, {73, 0}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(kingdomOverview.firstRow[1], s.first) << s.key;
    EXPECT_EQ(Text(RowId(0, W::TOWN_NAME)), "Town" + std::to_string(s.first));
    EXPECT_EQ(Text(RowId(3, W::TOWN_NAME)), "Town" + std::to_string(s.first + 3));
  }
  Key(81);
  Command(CMD_RELEASED, W::HERO_PAGE);
  Command(CMD_RELEASED, W::TOWN_PAGE);
  EXPECT_EQ(kingdomOverview.firstRow[1], 1);
  Close();
  Towns(4);
  Open(kingdomOverview.page);
  EXPECT_EQ(std::pair(kingdomOverview.page, kingdomOverview.firstRow[1]), std::pair(1, 0));
  EXPECT_EQ(SliderCount(), 1);
}

// A hero row: values clamped, experience in thousands, the army packed to the left with each
// picture standing for its own slot, skills side by side, and the backpack strip turning round
// ten artifacts.
TEST_F(KingdomOverview, HeroRowValuesArmyAndBackpack) {
  Heroes(1);
  Hero& h = game->heroes[1];
  h.primary = {0, 120, 0, 5};
  h.experience = 12345;
  h.army = ArmyOf({{1, 4, 10}, {4, 6, 3}});
  h.AddSecondarySkill(2, 1);
  h.AddSecondarySkill(5, 2);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(h.AddToBackpack(Artifact{20 + i, -1}, -1));
  h.worn[0] = Artifact{40, -1};
  Creature(6, {}, "Archer", "Archers");
  Open(0);
  EXPECT_EQ(Text(RowId(0, W::HERO_NAME)), "Hero1");
  EXPECT_EQ(Text(RowId(0, W::HERO_EXPERIENCE)), "12k");
  EXPECT_EQ(Text(RowId(0, W::HERO_PRIMARY_VALUE)), "0");
  EXPECT_EQ(Text(RowId(0, W::HERO_PRIMARY_VALUE + 1)), "99");
  EXPECT_EQ(Text(RowId(0, W::HERO_PRIMARY_VALUE + 2)), "1");
  EXPECT_EQ(Sprite(RowId(0, W::HERO_ARMY))->x, 28);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_ARMY + 1))->x, 64);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_ARMY + 1))->frame, 8);
  EXPECT_EQ(Text(RowId(0, W::HERO_ARMY_COUNT + 1)), "3");
  EXPECT_EQ(Sprite(RowId(0, W::HERO_ARMY + 2)), nullptr);
  EXPECT_NE(window_->StatusText(RowId(0, W::HERO_ARMY + 1)).find("Archers"), std::string::npos);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_SKILL + 1))->x, 469);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_SKILL + 1))->frame, 3 * 5 + 2 + 2);
  // Worn slots: slot 0 shown, empty slots hidden.
  EXPECT_EQ(Sprite(RowId(0, W::HERO_WORN))->frame, 40);
  EXPECT_FALSE(Sprite(RowId(0, W::HERO_WORN + 1))->flags & WIDGET_VISIBLE);
  EXPECT_TRUE(window_->FindWidget(RowId(0, W::HERO_MODE_WORN_LOW))->flags & WIDGET_HIGHLIGHTED);
  // The backpack: mode 2 from its button, then back from offset 0 to 9.
  Command(CMD_RELEASED, RowId(0, W::HERO_MODE_BACKPACK));
  EXPECT_EQ(kingdomOverview.heroMode[0], 2);
  EXPECT_EQ(Sprite(RowId(0, W::ROW_FRAME))->frame, 5);
  Command(CMD_RELEASED, RowId(0, W::HERO_BACKPACK_BACK));
  EXPECT_EQ(kingdomOverview.backpackOffset[0], 9);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_BACKPACK))->frame, 29);
  EXPECT_EQ(Sprite(RowId(0, W::HERO_BACKPACK + 1))->frame, 20);
  EXPECT_EQ(window_->StatusText(RowId(0, W::HERO_BACKPACK + 1)), game->heroes[1].backpack[0].FormatName());
  Command(CMD_RELEASED, RowId(0, W::HERO_BACKPACK_FORWARD));
  EXPECT_EQ(kingdomOverview.backpackOffset[0], 0);
  // Mode buttons mean nothing on the town page.
  Towns(1);
  Command(CMD_RELEASED, W::TOWN_PAGE);
  Command(CMD_RELEASED, RowId(0, W::HERO_MODE_WORN_LOW));
  EXPECT_EQ(kingdomOverview.heroMode[0], 2);
}

// A town row: hall and fort frames, the income, the growth and available columns by the
// dwellings built (an upgrade in its level's place), and in a town of the special dwelling its
// creature after them, shown without choosing it for the town.
TEST_F(KingdomOverview, TownRowColumnsAndTheSpecialCreature) {
  Towns(1);
  Town& t = game->towns[0];
  t.built = t.builtOrImplied = Bit(10) | Bit(12) | Bit(8) | Bit(30) | Bit(31) | Bit(38) | Bit(32);
  t.available[8] = 7;
  t.garrison = ArmyOf({{4, 4, 10}});
  EXPECT_EQ(TownRowDwellings(t), (std::vector<int>{0, 8, 2}));
  EXPECT_EQ(std::pair(TownHallFrame(t), TownFortFrame(t)), std::pair(2, 1));
  Open(1);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_HALL))->frame, 2);
  EXPECT_EQ(Text(RowId(0, W::TOWN_INCOME)), std::to_string(t.GetGoldIncome(true)));
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_GROWTH + 0))->x, 78);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_GROWTH + 8))->x, 115);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_GROWTH + 8))->frame, GetTownSlotCreature(0, 8) + 2);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_AVAILABLE + 2))->x, 155 + 350);
  EXPECT_EQ(Text(RowId(0, W::TOWN_AVAILABLE_COUNT + 8)), "7");
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_GROWTH + 1)), nullptr);
  // The garrison keeps its places: slot 4 in the lower line.
  const TSpriteWidget* lower = Sprite(RowId(0, W::TOWN_GARRISON + 4));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->x, 354);
  EXPECT_EQ(lower->y, 64);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_SPECIAL)), nullptr);
  Close();

  t.townType = 5;
  t.built = t.builtOrImplied = Bit(10) | Bit(22) | Bit(30);
  t.featuredCreature = -1;
  Dwelling d;
  d.owner = 0;
  d.creatures = {30, -1, -1, -1};
  game->dwellings = {d};
  EXPECT_EQ(ShownSpecialCreature(t), 30);
  Open(1);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_SPECIAL))->frame, 32);
  EXPECT_EQ(Sprite(RowId(0, W::TOWN_SPECIAL_GROWTH))->x, 115);
  EXPECT_EQ(Text(RowId(0, W::TOWN_SPECIAL_GROWTH_COUNT)), "+0");
  EXPECT_EQ(t.featuredCreature, -1) << "looking changes nothing";
  t.townType = 0;
  EXPECT_EQ(ShownSpecialCreature(t), -1);
}

// A town portrait closes the overview with the request for that town; other presses leave no
// request.
TEST_F(KingdomOverview, TownPortraitAsksForTheTownScreen) {
  Towns(6);
  kingdomOverview.firstRow[1] = 1;
  Open(1);
  kingdomOverview.townScreenRequest = kingdomOverview.requestedTown = -1;
  EXPECT_EQ(Command(CMD_PRESSED, RowId(0, W::TOWN_NAME)), EVENT_USED);
  EXPECT_EQ(kingdomOverview.townScreenRequest, -1);
  EXPECT_EQ(Command(CMD_PRESSED, RowId(1, W::TOWN_PORTRAIT)), EVENT_REWRITTEN);
  EXPECT_EQ(std::tuple(lastEvent_.subtype, lastEvent_.item), std::tuple(CMD_CLOSE, CLOSE_ITEM));
  EXPECT_EQ(std::pair(kingdomOverview.townScreenRequest, kingdomOverview.requestedTown), std::pair(2, 2));
  // A row past the list does nothing.
  kingdomOverview.townScreenRequest = -1;
  Close();
  Towns(3);
  Open(1);
  EXPECT_FALSE(OnKingdomOverviewClick(RowId(3, W::TOWN_PORTRAIT), false));
  EXPECT_EQ(kingdomOverview.townScreenRequest, -1);
}

// The run: T shows the towns, Enter closes; the next opening starts on the town page.
TEST_F(KingdomOverview, OpensAndClosesKeepingThePage) {
  Heroes(2);
  Towns(2);
  Play("wait 1000\nkey t\nwait 200\nkey Return");
  ShowKingdomOverview();
  EXPECT_EQ(kingdomOverview.page, 1);
  EXPECT_EQ(kingdomOverview.window, nullptr);
  EXPECT_EQ(kingdomOverview.townScreenRequest, -1);
  Play("wait 1000\nkey Return");
  ShowKingdomOverview();
  EXPECT_EQ(kingdomOverview.page, 1);
}

}  // namespace
