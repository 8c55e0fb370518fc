// The town screen's window on the generated art: its controls in their places, the panel's
// texts and icons, the town list, and the building-id map painted from the buildings' masks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "TownGame.h"
#include "engine/ToolkitFixture.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "town/TTownWindow.h"
#include "world/Game.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TownBuildingTable.h"

namespace {

class TownWindowTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(town_test::AddTownScreenArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    savedGame_ = game;
    game_ = town_test::MakeTownGame(3, {0, 2});
    game = game_.get();
  }
  void TearDown() override {
    for (Bitmap8* b : held_) ResourceManager::Release(b);
    held_.clear();
    game = savedGame_;
    ToolkitTest::TearDown();
  }
  // The masks come from the generated pictures and stay held until the test ends.
  TTownWindow::Mask MaskFor(const std::string& name) {
    Bitmap8* b = ResourceManager::GetBitmap8(name.c_str());
    if (!b) return {};
    held_.push_back(b);
    return {b->pixels.data(), b->width, b->height};
  }
  TTownWindow::MaskLookup Masks() {
    return [this](const std::string& name) { return MaskFor(name); };
  }
  // A screen point where the building's own mask is clickable.
  bool MaskPoint(int type, int building, int& x, int& y) {
    const TownBuildingEntry& e = GetTownBuildingEntry(type, building);
    if (e.outlineName.empty()) return false;
    const TTownWindow::Mask m = MaskFor(TownBuildingMaskName(e.outlineName) + ".pcx");
    for (int my = 0; my < m.height; ++my)
      for (int mx = 0; mx < m.width; ++mx)
        if (m.pixels[my * m.width + mx]) {
          x = e.x + mx;
          y = e.y + my;
          return true;
        }
    return false;
  }
  std::string TextOf(const TTownWindow& w, int id) {
    auto* t = dynamic_cast<TTextWidget*>(w.FindWidget(id));
    return t ? t->Text() : "<none>";
  }

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  std::vector<Bitmap8*> held_;
};

TEST_F(TownWindowTest, ControlsStandInTheirPlacesAndThePanelShowsTheTown) {
  Town& town = game->towns[0];
  std::snprintf(town.townName, sizeof town.townName, "%s", "Eastwatch");
  town.SetBuilt(11);  // town hall
  town.SetBuilt(7);   // fort
  TTownWindow w(&game->players[0], 0);
  for (auto [id, x, y, width, height] :
       {std::tuple{147, 0, 0, 800, 375}, {148, 0, 374, 800, 226}, {157, 744, 494, 48, 32}, {171, 187, 507, 32, 32},
        {179, 187, 539, 32, 20}, {107, 677, 387, 58, 64}, {139, 677, 532, 58, 20}, {146, 677, 483, 58, 64},
        {30720, 744, 544, 48, 30}, {151, 7, 555, 734, 19}, {149, 85, 387, 147, 20}}) {
    TWidget* c = w.FindWidget(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(std::tuple(c->x, c->y, c->width, c->height), std::tuple(x, y, width, height)) << id;
  }
  w.UpdatePanel(town);
  EXPECT_EQ(TextOf(w, TOWN_NAME), "Eastwatch");
  EXPECT_EQ(TextOf(w, TOWN_INCOME), "1000");
  EXPECT_EQ(TownHallIconFrame(town), 1);
  EXPECT_EQ(TownFortIconFrame(town), 0);
  EXPECT_EQ(TownFortIconFrame(game->towns[2]), 3);

  // Two towns: the third row is inactive with frame 0, the mark stands on the shown town's row
  // and both arrows are dimmed out of reach.
  w.UpdateTownList(1);
  EXPECT_TRUE(w.FindWidget(156)->flags & WIDGET_ACTIVE);
  EXPECT_FALSE(w.FindWidget(157)->flags & WIDGET_ACTIVE);
  EXPECT_TRUE(w.FindWidget(TOWN_LIST_MARK)->flags & WIDGET_VISIBLE);
  EXPECT_EQ(w.FindWidget(TOWN_LIST_MARK)->y, 462);
  EXPECT_TRUE(w.FindWidget(TOWN_LIST_UP)->flags & WIDGET_DIMMED);
  EXPECT_TRUE(w.FindWidget(TOWN_LIST_DOWN)->flags & WIDGET_DIMMED);

  // Drawn into the screen: the panel covers what was black below the town view.
  w.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  int lit = 0;
  for (int x = 0; x < 800; x += 8) lit += Back(x, 380) != 0;
  EXPECT_GT(lit, 50);
}

TEST_F(TownWindowTest, TheIdMapHoldsTheTopBuildingAndLeavesOutUnbuiltAndOutlineless) {
  Town& town = game->towns[0];  // type 0: its building 23 has no outline
  // The hall (10) is drawn after the other three.
  for (int b : {10, 7, 23, 0}) town.SetBuilt(b);
  TTownWindow w(&game->players[0], 0);
  w.PaintBuildingMap(town, Masks());

  int x = 0, y = 0;
  ASSERT_TRUE(MaskPoint(0, 10, x, y));
  EXPECT_EQ(w.buildingMap.BuildingAt(x, y), 10);
  // Every painted entry is a built building with an outline.
  for (int sy = 0; sy < TTownWindow::VIEW_HEIGHT; sy += 3)
    for (int sx = 0; sx < 800; sx += 3) {
      const int b = w.buildingMap.BuildingAt(sx, sy);
      if (b < 0) continue;
      EXPECT_TRUE(town.TestBuildingBit(b, false)) << b;
      EXPECT_NE(b, 23);
    }
  // Where a built building's mask is clickable, the map holds it or one drawn after it.
  for (int b : {7, 0}) {
    ASSERT_TRUE(MaskPoint(0, b, x, y)) << b;
    EXPECT_GE(w.buildingMap.BuildingAt(x, y), 0) << b;
  }
  // A building taken down leaves the map on the next paint.
  town.built &= ~BuildingBit(10);
  town.builtOrImplied &= ~BuildingBit(10);
  w.PaintBuildingMap(town, Masks());
  for (int sy = 0; sy < TTownWindow::VIEW_HEIGHT; sy += 3)
    for (int sx = 0; sx < 800; sx += 3) EXPECT_NE(w.buildingMap.BuildingAt(sx, sy), 10);
}

TEST_F(TownWindowTest, TheCreaturePanelFillsFromTheLeftInLevelOrderAndExplainsTheGrowth) {
  Town& town = game->towns[0];
  // Three dwellings, the first upgraded, and a castle.
  for (int b : {30, 31, 33, 37, 9}) {
    town.built |= BuildingBit(b);
    town.builtOrImplied |= BuildingBit(b);
  }
  const int upgraded = GetTownSlotCreature(0, 7), second = GetTownSlotCreature(0, 1), fourth = GetTownSlotCreature(0, 3);
  const auto saved = creatureTraits;
  creatureTraits[static_cast<size_t>(upgraded)].growth = 6;
  creatureTraits[static_cast<size_t>(upgraded)].nameSingular = "Lancer";
  creatureTraits[static_cast<size_t>(second)].growth = 4;
  creatureTraits[static_cast<size_t>(fourth)].growth = 2;
  TTownWindow w(&game->players[0], 0);
  w.UpdateCreaturePanel(town);

  EXPECT_EQ(w.creatureTypes[0], upgraded);
  EXPECT_EQ(w.creatureTypes[1], second);
  EXPECT_EQ(w.creatureTypes[2], fourth);
  for (auto [slot, growth] : {std::pair{0, 12}, {1, 8}, {2, 4}}) {
    EXPECT_TRUE(w.FindWidget(TOWN_CREATURE_FIRST_PICTURE + slot)->flags & WIDGET_VISIBLE) << slot;
    EXPECT_EQ(TextOf(w, TOWN_CREATURE_FIRST_TEXT + slot), "+" + std::to_string(growth)) << slot;
  }
  for (int slot = 3; slot < TTownWindow::CREATURE_SLOTS; ++slot) {
    EXPECT_FALSE(w.FindWidget(TOWN_CREATURE_FIRST_PICTURE + slot)->flags & WIDGET_VISIBLE) << slot;
    EXPECT_EQ(w.creatureTypes[static_cast<size_t>(slot)], -1);
    EXPECT_EQ(TextOf(w, TOWN_CREATURE_FIRST_TEXT + slot), "");
  }
  // The castle doubles the growth: the help gives the base and the castle's share.
  const std::string help = CreatureGrowthHelp(town, 7);
  EXPECT_EQ(help.rfind(FormatText(GeneralText(590), "Lancer", 12), 0), 0u) << help;
  EXPECT_NE(help.find(FormatText(GeneralText(591), 6)), std::string::npos) << help;
  EXPECT_EQ(help.substr(help.size() - 3), " +6") << help;
  EXPECT_EQ(std::string(w.FindWidget(TOWN_CREATURE_FIRST_PICTURE)->Caption()), FormatText(GeneralText(589), "Lancer"));
  creatureTraits = saved;
}

}  // namespace
