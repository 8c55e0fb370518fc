// The town hall, the building purchase, the fort and the mage guild on the generated art: the
// hall's slots follow each line of development and show built, not yet, too dear and buyable
// states; a town that built today offers nothing; the purchase dialog lists what a building
// still needs, wrapped to its width, lays out up to seven costs, refuses another player's town
// and re-checks a purchase when it is made; the fort shows seven or eight panels and recruits
// only from standing dwellings; the guild's shelves follow its levels and the spell book is
// sold for exactly its price.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FontWriter.h"
#include "RecruitArt.h"
#include "TownDialogArt.h"
#include "TownGame.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/ResourceManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/Recruitment.h"
#include "town/TBuildingPurchaseDialog.h"
#include "town/TFortDialog.h"
#include "town/TMageGuildDialog.h"
#include "town/TTownHallDialog.h"
#include "town/TTownWindow.h"
#include "town/TownDialogs.h"
#include "town/TownManager.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"

namespace {

void AddDialogTestArt(DataSet& data) {
  town_test::AddTownScreenArt(data);
  AddTownDialogArt(data);
  AddRecruitArt(data);  // the purchase dialog's status bar
  for (int c = 0; c < NUM_CREATURES; ++c)
    if (*creatureTraits[static_cast<size_t>(c)].combatSprite)
      data.AddSpriteEntry(creatureTraits[static_cast<size_t>(c)].combatSprite, toolkit_test::TestCreatureSprite());
}

// A font whose every character is 10 pixels wide.
std::unique_ptr<Font> FixedWidthFont() {
  datagen::FontDef def;
  def.lineHeight = 8;
  for (int ch = 32; ch < 256; ++ch) {
    auto& g = def.glyphs[static_cast<size_t>(ch)];
    g.b = 9;
    g.c = 1;
    g.pixels.assign(9 * 8, 255);
  }
  std::string error;
  auto font = Font::Decode("fixed.fnt", datagen::WriteFont(def), &error);
  EXPECT_TRUE(font) << error;
  return font;
}

class TownDialogsTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddDialogTestArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadTownCommandTexts() && LoadHelpTexts() && LoadNeutralBuildingTexts() && LoadSpecialBuildingTexts() &&
                LoadDwellingTexts() && LoadHallInfoTexts() && LoadCastleInfoTexts());
    savedGame_ = game;
    game_ = town_test::MakeTownGame(9, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    game = game_.get();
    for (int id = 0; id < 9; ++id) TownAt(id).townType = static_cast<int8_t>(id % 8);
    for (Town& t : game->towns) t.allowed = buildingTables.typeBuildings[static_cast<size_t>(t.townType)];
    savedCosts_ = buildingTables.costs[0];
    game->players[0].isHuman = game->players[0].isLocal = 1;
    game->players[0].resources = {50, 50, 50, 50, 50, 50, 50000};
    currentPlayerIndex = 0;
    savedBoxHook_ = messageBoxHooks.shown;
    messageBoxHooks.shown = [this](const std::string& text) { boxes.push_back(text); };
    manager = std::make_unique<TownManager>();
    savedManager_ = townManager;
    townManager = manager.get();
  }
  void TearDown() override {
    townManager = savedManager_;
    manager.reset();
    buildingTables.costs[0] = savedCosts_;
    messageBoxHooks.shown = savedBoxHook_;
    game = savedGame_;
    ToolkitTest::TearDown();
  }
  Town& TownAt(int id) { return game->towns[static_cast<size_t>(id)]; }
  // Builds as the map's set-up does: the buildings, then what they include.
  void Build(Town& t, const std::vector<int>& buildings) {
    for (int b : buildings) t.SetBuilt(b);
    t.builtOrImplied = t.WithIncluded(t.built);
  }
  // The slot of a town type whose base building is `base`.
  static int SlotOf(int type, int base) {
    for (int j = 0; j < HallSlotCount(type); ++j)
      if (HallSlotBase(type, j).building == base) return j;
    return -1;
  }
  std::string Text(TWindow& w, int id) {
    auto* t = dynamic_cast<TTextWidget*>(w.FindWidget(id));
    return t ? t->Text() : "<none>";
  }
  int Frame(TWindow& w, int id) {
    auto* s = dynamic_cast<TSpriteWidget*>(w.FindWidget(id));
    return s ? s->frame : -1;
  }
  bool Visible(TWindow& w, int id) {
    TWidget* c = w.FindWidget(id);
    return c && (c->flags & WIDGET_VISIBLE);
  }

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  TownManager* savedManager_ = nullptr;
  std::array<std::array<int32_t, 7>, NUM_BUILDINGS> savedCosts_{};
  std::function<void(const std::string&)> savedBoxHook_;
  std::vector<std::string> boxes;
  std::unique_ptr<TownManager> manager;
};

// --- The generated pictures ---

TEST_F(TownDialogsTest, TheGeneratedSpritesHaveTheFramesAndSizesTheDialogsDraw) {
  struct Need {
    std::string name;
    int frames, width, height;
  };
  std::vector<Need> needs = {{"TPTHBar.def", 4, 150, 17}, {"TPTHChk.def", 3, 16, 16}, {"spellscr.def", 80, 83, 61},
                             {"TPMageS.def", 2, 83, 61},  {"TPMage1.def", 2, 48, 40}, {"iBUY30.def", 2, 64, 30}};
  for (int type = 0; type < 8; ++type) needs.push_back({HallPictureName(type), 44, 150, 70});
  for (const Need& n : needs) {
    SCOPED_TRACE(n.name);
    Sprite* sprite = ResourceManager::GetSprite(n.name.c_str());
    ASSERT_TRUE(sprite);
    EXPECT_GE(sprite->FrameCount(0), n.frames);
    EXPECT_EQ(sprite->Width(), n.width);
    EXPECT_EQ(sprite->Height(), n.height);
    ResourceManager::Release(sprite);
  }
}

// --- The town hall ---

TEST_F(TownDialogsTest, EachTypeHasItsSlotsOnTheGridWithTheDwellingsFirst) {
  const int counts[8] = {16, 17, 18, 18, 18, 18, 18, 17};
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    ASSERT_EQ(HallSlotCount(type), counts[type]);
    std::vector<std::pair<int, int>> places;
    for (int j = 0; j < counts[type]; ++j) {
      const HallSlotPlace p = HallSlotBase(type, j);
      if (j < 7) {
        EXPECT_EQ(p.building, 30 + j);
      }
      EXPECT_TRUE(p.column >= 0 && p.column < 7 && p.row >= 0 && p.row < 5);
      // No two slots share a place.
      EXPECT_EQ(std::count(places.begin(), places.end(), std::make_pair(p.column, p.row)), 0);
      places.emplace_back(p.column, p.row);
    }
  }
  EXPECT_EQ(HallSlotCount(8), 0);
  EXPECT_EQ(HallColumnX(6), 616);
  EXPECT_EQ(HallRowY(4), 453);
}

TEST_F(TownDialogsTest, SlotsShowTheNextStepOfEachLine) {
  struct Case {
    int type;
    std::vector<int> built;
    int base;      // the slot's base building
    int expected;  // the building it shows
  };
  const std::vector<Case> cases = {
      {0, {}, 0, 0},     {0, {0}, 0, 1},    {0, {3}, 0, 3},  // the first type has four guild levels
      {6, {2}, 0, 2},    {7, {2}, 0, 2},    {2, {2}, 0, 3},        {2, {4}, 0, 4},        {1, {7}, 7, 8},
      {1, {8}, 7, 9},    {1, {9}, 7, 9},    {3, {11}, 10, 12},     {3, {12}, 10, 13},     {3, {13}, 10, 13},
      {4, {14}, 14, 15}, {5, {30}, 30, 37}, {5, {30, 37}, 30, 37}, {1, {17}, 17, 21},     {1, {21}, 17, 21},
      {0, {5}, 5, 22},   {0, {6}, 6, 17},   {0, {32, 39}, 18, 19}, {3, {30, 37}, 18, 19}, {3, {32, 39}, 24, 25},
      {7, {21}, 21, 22}, {7, {22}, 21, 22},
  };
  for (const Case& c : cases) {
    Town& t = TownAt(c.type);
    t.Init();
    t.townType = static_cast<int8_t>(c.type);
    t.allowed = buildingTables.typeBuildings[static_cast<size_t>(c.type)];
    Build(t, c.built);
    const int slot = SlotOf(c.type, c.base);
    ASSERT_GE(slot, 0) << c.type << " " << c.base;
    EXPECT_EQ(HallSlotBuilding(t, slot), c.expected) << "type " << c.type << " base " << c.base;
  }
}

TEST_F(TownDialogsTest, ATownThatBuiltTodayOffersNothingInAnyType) {
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    Town& t = TownAt(type);
    Build(t, {7, 30});
    t.builtToday = 1;
    manager->town = &t;
    TTownHallDialog hall(type);
    manager->FillTownHall(hall);
    EXPECT_EQ(manager->buildableMask, 0u);
    for (int j = 0; j < hall.slotCount; ++j) {
      const int b = hall.hallSlotBuildings[static_cast<size_t>(j)];
      ASSERT_TRUE(Visible(hall, HALL_MARK + j));
      if (t.TestBuildingBit(b, true)) {
        EXPECT_EQ(Frame(hall, HALL_MARK + j), HALL_STATE_BUILT);
        EXPECT_EQ(Frame(hall, HALL_BAR + j), HALL_BAR_BUILT);
      } else {
        EXPECT_EQ(Frame(hall, HALL_MARK + j), HALL_STATE_NOT_BUILDABLE) << b;
        EXPECT_TRUE(Frame(hall, HALL_BAR + j) == HALL_BAR_LATER || Frame(hall, HALL_BAR + j) == HALL_BAR_NEVER) << b;
      }
    }
    // Every slot says the town has built today.
    hall.UpdateStatusText(HALL_NAME + 0);
    EXPECT_EQ(Text(hall, HALL_STATUS), GeneralText(224));
  }
}

TEST_F(TownDialogsTest, StatesAndBarsFollowWhatCanBeBuiltAndPaidFor) {
  Town& t = TownAt(0);
  Build(t, {7, 30});
  manager->town = &t;
  buildingTables.costs[0][31] = {0, 0, 0, 0, 0, 0, 60000};  // too dear
  buildingTables.costs[0][16] = {0, 0, 0, 0, 0, 0, 1000};
  TTownHallDialog hall(0);
  manager->FillTownHall(hall);
  auto slot = [](int base) { return SlotOf(0, base); };
  // Built (the first dwelling's upgrade is next), buyable (no mark), too dear, not yet.
  EXPECT_EQ(hall.hallSlotBuildings[static_cast<size_t>(slot(30))], 37);
  const int smith = slot(16), second = slot(31), fourth = slot(33);
  EXPECT_FALSE(Visible(hall, HALL_MARK + smith));
  EXPECT_EQ(Frame(hall, HALL_BAR + smith), HALL_BAR_BUYABLE);
  EXPECT_EQ(Frame(hall, HALL_MARK + second), HALL_STATE_NOT_AFFORDABLE);
  EXPECT_EQ(Frame(hall, HALL_BAR + second), HALL_BAR_LATER);
  EXPECT_EQ(Frame(hall, HALL_MARK + fourth), HALL_STATE_NOT_BUILDABLE);
  EXPECT_EQ(Frame(hall, HALL_BAR + fourth), HALL_BAR_LATER);
  // The shipyard of a town with no boat spot can never be built; its text says why.
  const int dock = slot(6);
  EXPECT_EQ(Frame(hall, HALL_BAR + dock), HALL_BAR_NEVER);
  EXPECT_EQ(Frame(hall, HALL_MARK + dock), HALL_STATE_NOT_BUILDABLE);
  hall.UpdateStatusText(HALL_PICTURE + dock);
  EXPECT_EQ(Text(hall, HALL_STATUS), HallInfo(HALL_INFO_NO_BOAT_SPOT));
  // The names and the texts of the other states.
  EXPECT_EQ(Text(hall, HALL_NAME + smith), GetBuildingName(0, 16));
  hall.UpdateStatusText(HALL_MARK + second);
  EXPECT_EQ(Text(hall, HALL_STATUS), FormatText(HallInfo(HALL_INFO_TOO_DEAR), GetBuildingName(0, 31)));
  hall.UpdateStatusText(HALL_NAME + smith);
  EXPECT_EQ(Text(hall, HALL_STATUS), FormatText(HallInfo(HALL_INFO_BUYABLE), GetBuildingName(0, 16)));
  hall.UpdateStatusText(TOWN_EXIT);
  EXPECT_EQ(Text(hall, HALL_STATUS), HallInfo(HALL_INFO_EXIT));
}

TEST_F(TownDialogsTest, ASecondCapitolAndABuildingTheTownMayNotHaveAreRefusedWithTheirReasons) {
  Town& first = TownAt(0);
  Town& second = TownAt(8);  // also of the first type
  Build(first, {13});
  Build(second, {5, 10, 11, 12, 9, 16, 0, 14});
  EXPECT_EQ(HallInfoRefusal(second, 13), HALL_INFO_CAPITOL);
  second.allowed &= ~BuildingBit(16);
  EXPECT_EQ(HallInfoRefusal(second, 16), HALL_INFO_NOT_ALLOWED);
  EXPECT_EQ(HallInfoRefusal(second, 5), -1);
  TBuildingPurchaseDialog dialog(202, 40, second, 13);
  EXPECT_EQ(Text(dialog, PURCHASE_REQUIREMENTS), HallInfo(HALL_INFO_CAPITOL));
}

// --- The building purchase ---

TEST_F(TownDialogsTest, CostItemsAreLaidOutInOneOrTwoRows) {
  const std::vector<std::vector<std::pair<int, int>>> expected = {
      {{164, 340}},
      {{124, 340}, {204, 340}},
      {{84, 340}, {164, 340}, {244, 340}},
      {{44, 340}, {124, 340}, {204, 340}, {284, 340}},
      {{84, 303}, {164, 303}, {244, 303}, {124, 377}, {204, 377}},
      {{84, 303}, {164, 303}, {244, 303}, {84, 377}, {164, 377}, {244, 377}},
      {{44, 303}, {124, 303}, {204, 303}, {284, 303}, {84, 377}, {164, 377}, {244, 377}},
  };
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(PurchaseCostPlaces(n), expected[static_cast<size_t>(n - 1)]) << n;
  EXPECT_TRUE(PurchaseCostPlaces(0).empty());
  EXPECT_TRUE(PurchaseCostPlaces(8).empty());

  // Five costs on the dialog: the icons at the places, 18 to the right, the amounts below.
  buildingTables.costs[0][16] = {5, 0, 5, 2, 0, 1, 3000};
  TBuildingPurchaseDialog dialog(202, 40, TownAt(0), 16);
  dialog.AddCostItems(TownAt(0));
  std::vector<std::pair<int, int>> icons;
  std::vector<std::string> amounts;
  for (TWidget* w : dialog.controls) {
    if (w->id != -1) continue;
    if (auto* s = dynamic_cast<TSpriteWidget*>(w)) icons.emplace_back(s->x - 18, s->y);
    if (auto* t = dynamic_cast<TTextWidget*>(w)) amounts.push_back(t->Text());
  }
  EXPECT_EQ(icons, PurchaseCostPlaces(5));
  EXPECT_EQ(amounts, (std::vector<std::string>{"5", "5", "2", "1", "3000"}));
}

TEST_F(TownDialogsTest, MissingBuildingsAreReducedToTheTopmostAndWrappedToTheWidth) {
  Town& t = TownAt(0);
  // Building 12 (the third hall level) needs 11, 16, 0 and 14 (and what they need: 5, 10).
  const uint64_t missing = MissingRequirements(t, 12);
  EXPECT_EQ(missing, BuildingBit(0) | BuildingBit(11) | BuildingBit(14) | BuildingBit(16));
  Build(t, {5, 11});
  EXPECT_EQ(MissingRequirements(t, 12), BuildingBit(0) | BuildingBit(14) | BuildingBit(16));
  Build(t, {0, 14, 16});
  EXPECT_EQ(MissingRequirements(t, 12), 0u);

  auto font = FixedWidthFont();
  ASSERT_TRUE(font);
  Town& fresh = TownAt(8);
  const std::string text = RequirementsList(fresh, missing, *font, 332);
  // The names in id order, each line at most 33 characters unless one name alone is longer.
  const std::vector<std::string> names = {GetBuildingName(0, 0), GetBuildingName(0, 11), GetBuildingName(0, 14),
                                          GetBuildingName(0, 16)};
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ",  ") + n;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], GeneralText(53));
  // Each line holds whole names; a line is too wide only when it holds a single name, and a
  // line that could have taken the next name (and the separator after it) did.
  std::string body;
  size_t name = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    body += (i > 1 ? " " : "") + lines[i];
    std::string rest = lines[i];
    int onLine = 0;
    while (name < names.size() && rest.rfind(names[name], 0) == 0) {
      rest = rest.substr(names[name].size());
      ++name;
      ++onLine;
      if (rest.rfind(",  ", 0) == 0)
        rest = rest.substr(3);
      else if (rest == ", ")
        rest.clear();
    }
    EXPECT_EQ(rest, "") << lines[i];
    EXPECT_GE(onLine, 1) << lines[i];
    if (onLine > 1) {
      EXPECT_LE(font->GetStringWidth(lines[i]), 332) << lines[i];
    }
    if (name < names.size()) {
      // (A name followed by another also needs room for the separator after it.)
      const std::string separator = name + 1 < names.size() ? ",  " : "";
      EXPECT_GT(font->GetStringWidth(lines[i] + " " + names[name] + separator), 332) << lines[i];
    }
  }
  EXPECT_EQ(name, names.size());
  // Breaking a line replaced the blank before a name: nothing was lost or added.
  EXPECT_EQ(body, joined);
  EXPECT_GT(lines.size(), 2u);  // four names of these lengths do not fit one line of 33
  // Nothing missing: no list.
  EXPECT_EQ(RequirementsList(fresh, 0, *font, 332), "");
}

TEST_F(TownDialogsTest, ThePurchaseDialogSaysWhenNothingIsMissingAndRefusesAnotherPlayersTown) {
  Town& t = TownAt(0);
  TBuildingPurchaseDialog mine(202, 40, t, 16);
  EXPECT_EQ(Text(mine, PURCHASE_REQUIREMENTS), GeneralText(220));
  EXPECT_EQ(Text(mine, PURCHASE_TITLE), FormatText(GeneralText(596), GetBuildingName(0, 16)));
  EXPECT_FALSE(mine.FindWidget(PURCHASE_BUY)->flags & WIDGET_DISABLED);
  t.townOwner = 1;
  TBuildingPurchaseDialog theirs(202, 40, t, 16);
  EXPECT_TRUE(theirs.FindWidget(PURCHASE_BUY)->flags & WIDGET_DISABLED);
  // Missing buildings are listed.
  TBuildingPurchaseDialog dwelling(202, 40, t, 33);
  EXPECT_EQ(Text(dwelling, PURCHASE_REQUIREMENTS).rfind(GeneralText(53), 0), 0u);
}

TEST_F(TownDialogsTest, APurchaseIsCheckedAgainWhenItIsMade) {
  Town& t = TownAt(0);
  manager->town = &t;
  buildingTables.costs[0][16] = {0, 0, 0, 0, 0, 0, 1000};
  EXPECT_TRUE(manager->PurchaseStillAllowed(16));
  // Buy pressed although the town has built today since the hall was filled: nothing is
  // paid or pending.
  t.builtToday = 1;
  Play("key Return\nwait 50\nkey Escape");
  EXPECT_FALSE(manager->OpenBuildingPurchase(16, false, false));
  EXPECT_EQ(manager->pendingBuilding, -1);
  EXPECT_EQ(game->players[0].resources[6], 50000);
  t.builtToday = 0;
  // Too little gold, another player's town, a building whose requirements are missing.
  game->players[0].resources[6] = 999;
  EXPECT_FALSE(manager->PurchaseStillAllowed(16));
  game->players[0].resources[6] = 50000;
  t.townOwner = 1;
  EXPECT_FALSE(manager->PurchaseStillAllowed(16));
  t.townOwner = 0;
  EXPECT_FALSE(manager->PurchaseStillAllowed(33));
  // A real purchase: paid, and the building waits for the hall to close.
  Play("key Return\nwait 50\nkey Escape");
  EXPECT_TRUE(manager->OpenBuildingPurchase(16, false, false));
  EXPECT_EQ(manager->pendingBuilding, 16);
  EXPECT_EQ(game->players[0].resources[6], 49000);
  EXPECT_FALSE(t.TestBuildingBit(16, false));
}

// --- The fort ---

TEST_F(TownDialogsTest, TheFortShowsSevenPanelsOrTheDungeonsEighth) {
  Town& castle = TownAt(0);
  Build(castle, {7, 30, 37, 31});
  castle.available[7] = 6;
  manager->town = &castle;
  manager->UpdateDwellingsShown();
  {
    TFortDialog fort;
    manager->FillFortDialog(fort);
    EXPECT_FALSE(fort.hasExtraPanel);
    EXPECT_EQ(fort.fortBuilding, 7);
    EXPECT_EQ(fort.FindWidget(FORT_PANEL + 7), nullptr);
    // The seventh panel is centred at the bottom.
    EXPECT_EQ(fort.FindWidget(FORT_PANEL + 6)->x, 196 + 10);
    // The upgraded first dwelling: its creature, picture and count; no count and no growth for
    // a dwelling that does not stand.
    const int upgraded = townDwellingCreatures[0][7];
    EXPECT_EQ(Text(fort, FORT_CREATURE_NAME + 0), creatureTraits[static_cast<size_t>(upgraded)].namePlural);
    EXPECT_EQ(Frame(fort, FORT_PICTURE + 0), 37);
    EXPECT_EQ(Text(fort, FORT_AVAILABLE + 0), FormatText("%s %d", GeneralText(218), 6));
    EXPECT_EQ(Text(fort, FORT_AVAILABLE + 3), "");
    EXPECT_EQ(Text(fort, FORT_GROWTH + 3), "");
    EXPECT_NE(Text(fort, FORT_ATTACK + 3), "");
    EXPECT_EQ(townDialogActive, 1);
    // A press on a dwelling that does not stand does nothing; the status bar is quiet there.
    const auto before = castle.available;
    fort.RecruitFromPanel(3);
    EXPECT_EQ(castle.available, before);
    fort.UpdateStatusBar(FORT_PANEL + 3);
    EXPECT_EQ(Text(fort, FORT_STATUS), "");
    fort.UpdateStatusBar(FORT_PANEL + 0);
    EXPECT_EQ(Text(fort, FORT_STATUS),
              FormatText("%s %s", GeneralText(17), creatureTraits[static_cast<size_t>(upgraded)].namePlural.c_str()));
    fort.UpdateStatusBar(FORT_LABEL + 8 * 2 + 1);
    EXPECT_EQ(Text(fort, FORT_STATUS), castleInfoText[2]);
  }
  townDialogActive = 0;

  Town& dungeon = TownAt(5);
  Build(dungeon, {7, 22, 30});
  dungeon.featuredCreature = 20;
  dungeon.featuredGrowth = 4;
  manager->town = &dungeon;
  manager->UpdateDwellingsShown();
  TFortDialog fort;
  manager->FillFortDialog(fort);
  EXPECT_TRUE(fort.hasExtraPanel);
  EXPECT_NE(fort.FindWidget(FORT_PANEL + 7), nullptr);
  EXPECT_EQ(Frame(fort, FORT_PICTURE + 7), 22);
  EXPECT_EQ(Text(fort, FORT_CREATURE_NAME + 7), creatureTraits[20].namePlural);
  EXPECT_EQ(Text(fort, FORT_AVAILABLE + 7), FormatText("%s %d", GeneralText(218), 4));
  EXPECT_EQ(Text(fort, FORT_GROWTH + 7), "0");
  townDialogActive = 0;
}

TEST_F(TownDialogsTest, DamageShowsOneNumberOrARangeAndEveryPanelControlBelongsToItsPanel) {
  EXPECT_EQ(FortDamageText(3, 3), "3");
  EXPECT_EQ(FortDamageText(2, 4), "2-4");
  for (int k = 0; k < 8; ++k) {
    for (int base : {FORT_PICTURE, FORT_BUILDING_NAME, FORT_PANEL, FORT_CREATURE_NAME, FORT_AVAILABLE, FORT_ATTACK,
                     FORT_DEFENCE, FORT_DAMAGE, FORT_HEALTH, FORT_SPEED, FORT_GROWTH})
      EXPECT_EQ(FortPanelOfControl(base + k), k) << base;
    for (int s = 0; s < FORT_STATISTIC_ROWS; ++s) EXPECT_EQ(FortPanelOfControl(FORT_LABEL + 8 * s + k), k);
  }
  for (int other : std::initializer_list<int>{0, FORT_STATUS_PICTURE, FORT_STATUS, TOWN_EXIT, 1001})
    EXPECT_EQ(FortPanelOfControl(other), -1);
}

// --- The mage guild ---

TEST_F(TownDialogsTest, GuildPlacesFollowTheLevelsTheTownMayHave) {
  Town& tower = TownAt(2);
  for (int level = 0; level < 5; ++level) EXPECT_EQ(GuildPlaces(tower, level), 5 - level);
  Build(tower, {0, 22});
  for (int level = 0; level < 5; ++level) EXPECT_EQ(GuildPlaces(tower, level), 6 - level);
  Town& stronghold = TownAt(6);  // levels 4 and 5 are never built there
  EXPECT_EQ(GuildPlaces(stronghold, 2), 3);
  EXPECT_EQ(GuildPlaces(stronghold, 3), 0);
  EXPECT_EQ(GuildPlaces(stronghold, 4), 0);

  // Two spells on the first level of a built guild: two scrolls, three empty places; nothing
  // on a level that may never be built.
  Town& castle = TownAt(0);
  Build(castle, {0});
  castle.guildSpells[0] = {3, 12, -1, -1, -1, -1};
  castle.guildSpellCount = {2, 0, 0, 0, 0};
  manager->town = &castle;
  TMageGuildDialog guild(castle);
  manager->ShowGuildSpells(guild);
  EXPECT_TRUE(Visible(guild, GUILD_SCROLL + 1));
  EXPECT_EQ(Frame(guild, GUILD_SCROLL + 1), 12);
  EXPECT_EQ(Frame(guild, GUILD_SHELF + 0), 0);
  EXPECT_FALSE(Visible(guild, GUILD_SCROLL + 2));
  EXPECT_TRUE(Visible(guild, GUILD_SHELF + 4));
  EXPECT_EQ(Frame(guild, GUILD_SHELF + 4), 1);
  EXPECT_FALSE(Visible(guild, GUILD_SHELF + 5));
  EXPECT_TRUE(Visible(guild, GUILD_SHELF + 6 * 3));  // the fourth level may be built here
  EXPECT_EQ(guild.SpellOfControl(GUILD_SHELF + 1), 12);
  EXPECT_EQ(guild.SpellOfControl(GUILD_SCROLL + 2), -1);
  guild.UpdateStatusText(TOWN_EXIT);
  EXPECT_EQ(Text(guild, GUILD_STATUS), GeneralText(594));
}

TEST_F(TownDialogsTest, TheSpellBookIsOfferedForExactlyItsPriceToAHumanHeroWithoutOne) {
  Town& t = TownAt(0);
  manager->town = &t;
  Hero& hero = game->heroes[5];
  hero.id = 5;
  hero.owner = 0;
  t.visitingHero = 5;
  auto& gold = game->players[0].resources[6];
  // 499 gold: the refusal, and the guild stays closed.
  gold = 499;
  boxes.clear();
  Play("key Return");
  EXPECT_FALSE(manager->OfferSpellBook());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], GeneralText(214));
  EXPECT_FALSE(hero.OwnsArtifact(0));
  // 500 gold, declined: nothing changes.
  gold = 500;
  Play("key Escape");
  EXPECT_FALSE(manager->OfferSpellBook());
  EXPECT_EQ(gold, 500);
  // Accepted: the hero has the book and the gold is gone.
  boxes.clear();
  Play("key Return");
  EXPECT_TRUE(manager->OfferSpellBook());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], GeneralText(215));
  EXPECT_TRUE(hero.OwnsArtifact(0));
  EXPECT_EQ(gold, 0);
  // A hero with the book in the backpack, or a computer player's turn: no offer at all.
  boxes.clear();
  EXPECT_TRUE(manager->OfferSpellBook());
  game->players[0].isHuman = 0;
  Hero& other = game->heroes[6];
  other.id = 6;
  other.owner = 0;
  t.visitingHero = 6;
  gold = 5000;
  EXPECT_TRUE(manager->OfferSpellBook());
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(other.OwnsArtifact(0));
}

}  // namespace
