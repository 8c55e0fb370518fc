// An adventure screen on generated art for the tests of its windows: the panels' game (player 0
// a local human), a 36-cell map of explored grass, and an adventure manager with its window
// shown as the base window. Each test program gives the game folder with its art.
#pragma once

#include <algorithm>

#include "PanelFixture.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapViewTables.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/Manager.h"
#include "engine/res/StartupTexts.h"

class AdvScreenTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    game->map.Allocate(36, false);
    for (MapCell& c : game->map.cells) {
      c.terrain = 2;
      c.flags = CELL_PASSABLE;
    }
    std::fill(game->map.visibility.begin(), game->map.visibility.end(), 1);
    viewerMask = 1;
    mapHidden = false;
    savedAdvManager_ = advManager;
    advManager = &adv;
    adv.state = MANAGER_OPEN;
    adv.routeMarks.assign(36 * 36, 0);
    TAdvMapWindow::shownLevel = TAdvMapWindow::shownSleep = TAdvMapWindow::lastHoverId = -1;
    adv.window = new TAdvMapWindow();
    heroWindowManager->AddWindow(adv.window, 0, false);
  }
  void TearDown() override {
    heroWindowManager->RemoveWindow(adv.window);
    delete adv.window;
    adv.window = nullptr;
    advManager = savedAdvManager_;
    PanelTest::TearDown();
  }

  AdvManager adv;

 private:
  AdvManager* savedAdvManager_ = nullptr;
};
