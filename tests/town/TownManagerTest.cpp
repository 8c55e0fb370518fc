// The town manager on the generated art: opening a town shows exactly its built buildings and
// paints the id map so that every pixel holds the last building drawn there; the mouse outlines
// the building under it and names it; the keys and the town list switch towns within the
// list's ends; a press where no building is drawn does nothing for a building; the turn timer
// and a network message close the screen with the exit button's id.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TownGame.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/loop/SessionLink.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TTextOnBitmap.h"
#include "net/TurnTimer.h"
#include "platform/Clock.h"
#include "town/TTownWindow.h"
#include "town/TownBuildingSprite.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "world/Game.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/TownBuildingTable.h"

namespace {

void AddTownScreenArt(DataSet& data) {
  town_test::AddTownScreenArt(data);
  // The creatures' battle sprites the town screen keeps for its dwellings: the toolkit's test
  // creature under each name (the battle's own art takes long to draw).
  for (int c = 0; c < NUM_CREATURES; ++c)
    if (*creatureTraits[static_cast<size_t>(c)].combatSprite)
      data.AddSpriteEntry(creatureTraits[static_cast<size_t>(c)].combatSprite, toolkit_test::TestCreatureSprite());
}

class SessionRecorder : public SessionLink {
 public:
  bool NetworkGame() override { return networkGame; }
  bool PollHeldMessage() override { return held; }
  bool networkGame = false;
  bool held = false;
};

class TownManagerTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddTownScreenArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadTownCommandTexts() && LoadHelpTexts() && LoadNeutralBuildingTexts() && LoadSpecialBuildingTexts() &&
                LoadDwellingTexts());
    savedGame_ = game;
    game_ = town_test::MakeTownGame(4, {0, 1, 2, 3});
    game = game_.get();
    savedBoxHook_ = messageBoxHooks.shown;
    messageBoxHooks.shown = [this](const std::string& text) { boxes.push_back(text); };
    manager = std::make_unique<TownManager>();
  }
  void TearDown() override {
    if (manager->state != MANAGER_CLOSED) manager->Close();
    manager.reset();
    messageBoxHooks.shown = savedBoxHook_;
    sessionLink = nullptr;
    game = savedGame_;
    ToolkitTest::TearDown();
  }
  void OpenOn(int townId) {
    manager->town = &game->towns[static_cast<size_t>(townId)];
    ASSERT_EQ(manager->Open(5), 0);
  }
  // The first point of a building's clickable mask, on the screen.
  bool MaskPoint(const TownBuildingSprite& s, int& x, int& y) {
    if (!s.mask) return false;
    for (int my = 0; my < s.mask->height; ++my)
      for (int mx = 0; mx < s.mask->width; ++mx)
        if (s.mask->pixels[static_cast<size_t>(my) * s.mask->width + mx]) {
          x = s.x + mx;
          y = s.y + my;
          return true;
        }
    return false;
  }
  const TownBuildingSprite* SpriteOf(int building) {
    for (auto& s : manager->buildingSprites)
      if (s->building == building) return s.get();
    return nullptr;
  }
  InputEvent MouseMove(int x, int y) { return InputEvent{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, nullptr}; }
  std::string StatusBar() {
    auto* bar = dynamic_cast<TTextOnBitmap*>(manager->window->FindWidget(TOWN_STATUS_BAR));
    return bar ? bar->Text() : "<none>";
  }

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  std::function<void(const std::string&)> savedBoxHook_;
  std::vector<std::string> boxes;
  std::unique_ptr<TownManager> manager;
};

TEST_F(TownManagerTest, OnlyBuiltBuildingsShowAndEachPixelOfTheMapHoldsTheLastBuildingDrawnThere) {
  Town& town = game->towns[0];
  for (int b : {7, 5, 14, 15, 30, 31, 32, 33, 34, 35, 36, 37, 16, 17, 18, 21}) town.SetBuilt(b);
  OpenOn(0);
  EXPECT_EQ(manager->state, MANAGER_OPEN);
  EXPECT_EQ(manager->loadedType, 0);
  EXPECT_EQ(selectedTownIndex, 0);
  ASSERT_EQ(manager->buildingSprites.size(), TownDrawingOrder(0).size());
  // Entering gave the first type its fixed building 23, which has no outline.
  EXPECT_TRUE(town.TestBuildingBit(23, false));

  std::vector<uint16_t> expected(static_cast<size_t>(800) * 600, 0);
  for (auto& s : manager->buildingSprites) {
    const bool built = town.TestBuildingBit(s->building, false);
    EXPECT_EQ(s->visible, built) << s->building;
    ASSERT_NE(s->clickArea, nullptr);
    EXPECT_EQ((s->clickArea->flags & WIDGET_ACTIVE) != 0, built) << s->building;
    if (!built || !s->mask) continue;
    for (int my = 0; my < s->mask->height; ++my)
      for (int mx = 0; mx < s->mask->width; ++mx) {
        const int x = s->x + mx, y = s->y + my;
        if (s->mask->pixels[static_cast<size_t>(my) * s->mask->width + mx] && x < 800 && y < 600)
          expected[static_cast<size_t>(y) * 800 + x] = static_cast<uint16_t>(s->building + 1);
      }
  }
  int mismatches = 0, covered = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      mismatches += manager->window->buildingMap.Entry(x, y) != expected[static_cast<size_t>(y) * 800 + x];
      covered += expected[static_cast<size_t>(y) * 800 + x] != 0;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(covered, 1000);
  // Building 23 is drawn but never on the map; the unbuilt mage guild neither.
  const TownBuildingSprite* fixed = SpriteOf(23);
  ASSERT_NE(fixed, nullptr);
  EXPECT_TRUE(fixed->visible);
  EXPECT_EQ(fixed->mask, nullptr);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      ASSERT_NE(manager->window->buildingMap.Entry(x, y), 24);
      ASSERT_NE(manager->window->buildingMap.Entry(x, y), 1);
    }
  // A press resolves through the map: on the mask the building, elsewhere in its rectangle none.
  const TownBuildingSprite* fort = SpriteOf(7);
  int x = 0, y = 0;
  ASSERT_TRUE(fort && MaskPoint(*fort, x, y));
  EXPECT_EQ(manager->ResolveBuilding(7, x, y), manager->window->buildingMap.BuildingAt(x, y));
  EXPECT_EQ(manager->ResolveBuilding(147, x, y), 147);

  manager->Close();
  EXPECT_EQ(manager->state, MANAGER_CLOSED);
  EXPECT_EQ(manager->window, nullptr);
  EXPECT_TRUE(manager->buildingSprites.empty());
  EXPECT_EQ(manager->background, nullptr);
}

TEST_F(TownManagerTest, TheMouseOutlinesAndNamesTheBuildingUnderItAndAPressOffEveryBuildingDoesNothing) {
  Town& town = game->towns[0];
  town.SetBuilt(7);
  town.SetBuilt(30);
  OpenOn(0);
  int x = 0, y = 0;
  const TownBuildingSprite* dwelling = SpriteOf(30);
  ASSERT_TRUE(dwelling && MaskPoint(*dwelling, x, y));
  const int under = manager->window->buildingMap.BuildingAt(x, y);
  ASSERT_GE(under, 0);
  InputEvent move = MouseMove(x, y);
  manager->Main(move);
  EXPECT_EQ(outlinedBuilding, under);
  EXPECT_EQ(StatusBar(), TownStatusText(0, under));
  EXPECT_FALSE(StatusBar().empty());

  // Off every building (the sky of the town view): no outline, no text.
  InputEvent sky = MouseMove(5, 5);
  manager->Main(sky);
  EXPECT_EQ(outlinedBuilding, -1);
  EXPECT_EQ(StatusBar(), "");
  // Over the exit button and the income.
  for (auto [id, text] : {std::pair{TOWN_EXIT, std::string(townCommandText[8])}, {TOWN_INCOME, GeneralText(256)}}) {
    const TWidget* c = manager->window->FindWidget(id);
    ASSERT_NE(c, nullptr);
    InputEvent over = MouseMove(c->x + 2, c->y + 2);
    manager->Main(over);
    EXPECT_EQ(StatusBar(), text) << id;
  }

  // A press inside the fort's rectangle where the map holds no building: nothing for a building
  // (no box), nothing pending.
  const TownBuildingSprite* fort = SpriteOf(7);
  ASSERT_NE(fort, nullptr);
  int px = -1, py = -1;
  for (int j = 0; j < fort->height && px < 0; ++j)
    for (int i = 0; i < fort->width; ++i)
      if (manager->window->buildingMap.BuildingAt(fort->x + i, fort->y + j) == -1) {
        px = fort->x + i;
        py = fort->y + j;
        break;
      }
  ASSERT_GE(px, 0);
  InputEvent press{EVENT_COMMAND, CMD_PRESSED, 7, 0, px, py, 0, nullptr};
  EXPECT_EQ(manager->Main(press), EVENT_USED);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(manager->exchangeState.pendingAction, -2);
}

TEST_F(TownManagerTest, UpAndDownSwitchTownsWithinTheListAndStopAtItsEnds) {
  game->towns[2].townType = 3;
  OpenOn(0);
  EXPECT_EQ(manager->window->firstVisibleTown, 0);
  InputEvent up{EVENT_KEY_UP, SCAN_UP, 0, 0, 0, 0, 0, nullptr};
  manager->Main(up);
  EXPECT_EQ(selectedTownIndex, 0);
  EXPECT_EQ(manager->town, &game->towns[0]);

  InputEvent down{EVENT_KEY_UP, SCAN_DOWN, 0, 0, 0, 0, 0, nullptr};
  const struct {
    int town, first;
  } steps[] = {{1, 1}, {2, 1}, {3, 1}, {3, 1}};  // the list shows three rows of four towns
  for (const auto& step : steps) {
    InputEvent key = down;
    manager->Main(key);
    EXPECT_EQ(selectedTownIndex, step.town);
    EXPECT_EQ(manager->town, &game->towns[static_cast<size_t>(step.town)]);
    EXPECT_EQ(manager->window->firstVisibleTown, step.first);
    EXPECT_EQ(manager->loadedType, manager->town->townType);
  }
  // Pressing the list row of the town shown does nothing; another row switches to its town.
  InputEvent same{EVENT_COMMAND, CMD_PRESSED, TOWN_LIST_FIRST_ROW + 2, 0, 760, 500, 0, nullptr};
  manager->Main(same);
  EXPECT_EQ(selectedTownIndex, 3);
  InputEvent other{EVENT_COMMAND, CMD_PRESSED, TOWN_LIST_FIRST_ROW, 0, 760, 440, 0, nullptr};
  manager->Main(other);
  EXPECT_EQ(selectedTownIndex, 1);
  EXPECT_EQ(manager->town, &game->towns[1]);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TownManagerTest, AHeldNetworkMessageOrTheTurnTimerClosesTheScreenWithTheExitId) {
  OpenOn(0);
  SessionRecorder session;
  sessionLink = &session;
  InputEvent idle{};
  EXPECT_EQ(manager->Main(idle), EVENT_USED);  // a network game with nothing held goes on
  session.networkGame = true;
  EXPECT_EQ(manager->Main(idle), EVENT_USED);

  session.held = true;
  heroWindowManager->resultId = -1;
  InputEvent event{};
  EXPECT_EQ(manager->Main(event), EVENT_REWRITTEN);
  EXPECT_EQ(event.type, EVENT_EXIT_REQUEST);
  EXPECT_EQ(event.subtype, EXIT_END_LOOP);
  EXPECT_EQ(event.value, TOWN_EXIT_VALUE);
  EXPECT_EQ(heroWindowManager->resultId, TOWN_EXIT);

  session.held = false;
  session.networkGame = false;
  turnTimer.SetLength(60000);
  turnTimer.Start();
  InputEvent running{};
  EXPECT_EQ(manager->Main(running), EVENT_USED);
  clock.Advance(61000);
  InputEvent late{};
  EXPECT_EQ(manager->Main(late), EVENT_REWRITTEN);
  EXPECT_EQ(late.type, EVENT_EXIT_REQUEST);
  turnTimer.Reset();
  turnTimer.SetLength(0);
}

TEST_F(TownManagerTest, BuildingShowsTheNewBuildingBlinksItsOutlineAndLeavesWhatIsBuiltAlone) {
  Town& town = game->towns[0];
  town.SetBuilt(8);  // the citadel, which includes the fort
  town.builtOrImplied = town.WithIncluded(town.built);
  OpenOn(0);
  const uint64_t before = town.built;
  const uint32_t start = platform::TimeGetTime();
  manager->BuildWithAnimation(7);
  EXPECT_EQ(town.built, before);
  EXPECT_EQ(platform::TimeGetTime(), start);  // no blink, no wait

  ASSERT_FALSE(town.TestBuildingBit(30, true));
  manager->pendingBuilding = 30;
  manager->BuildWithAnimation(30);
  EXPECT_TRUE(town.TestBuildingBit(30, false));
  const TownBuildingSprite* dwelling = SpriteOf(30);
  ASSERT_NE(dwelling, nullptr);
  EXPECT_TRUE(dwelling->visible);
  EXPECT_TRUE(dwelling->clickArea->flags & WIDGET_ACTIVE);
  int x = 0, y = 0;
  ASSERT_TRUE(MaskPoint(*dwelling, x, y));
  EXPECT_NE(manager->window->buildingMap.BuildingAt(x, y), -1);
  // Seven blink steps of 100 ms went by; afterwards nothing is outlined or pending.
  EXPECT_GE(platform::TimeGetTime() - start, 700u);
  EXPECT_EQ(outlinedBuilding, -1);
  EXPECT_EQ(manager->pendingBuilding, -1);
  EXPECT_EQ(manager->dwellingShown[0], 0);
  manager->BuildWithAnimation(37);
  EXPECT_EQ(manager->dwellingShown[0], 7);
}

// A clock that notes which building is outlined whenever the screen waits: the blink's steps.
class OutlineWatch : public platform::ClockSource {
 public:
  explicit OutlineWatch(uint32_t start) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    if (seen.empty() || seen.back() != outlinedBuilding) seen.push_back(outlinedBuilding);
  }
  std::vector<int> seen;

 private:
  uint32_t now_;
};

TEST_F(TownManagerTest, TheUpgradedHordeThatReplacesItsDwellingIsTheBuildingShownGoingUp) {
  Town& town = game->towns[0];
  for (int b : {7, 30, 33, 32, 18}) town.SetBuilt(b);
  town.builtOrImplied = town.WithIncluded(town.built);
  OpenOn(0);
  ASSERT_NE(SpriteOf(19), nullptr);
  OutlineWatch watch(platform::TimeGetTime());
  platform::SetClockSource(&watch);
  manager->BuildWithAnimation(39);
  platform::SetClockSource(&clock);
  // The dwelling's upgrade joined the horde: the upgraded horde stands for both.
  EXPECT_TRUE(town.TestBuildingBit(19, false));
  EXPECT_FALSE(town.TestBuildingBit(39, false));
  EXPECT_TRUE(SpriteOf(19)->visible);
  EXPECT_FALSE(SpriteOf(39) && SpriteOf(39)->visible);
  // Only the upgraded horde blinked, never the hidden dwelling.
  std::vector<int> blinked;
  for (int b : watch.seen)
    if (b != -1) blinked.push_back(b);
  EXPECT_EQ(blinked, std::vector<int>{19});
  EXPECT_EQ(outlinedBuilding, -1);
}

TEST_F(TownManagerTest, TheFifthGuildLevelSwitchesTheSixthTypesBuilding21ToItsSecondFrames) {
  Town& town = game->towns[0];
  town.townType = 5;
  town.SetBuilt(21);
  town.SetBuilt(3);
  OpenOn(0);
  manager->BuildWithAnimation(4);
  const TownBuildingSprite* s = SpriteOf(21);
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->animationFrame, 10);
  EXPECT_LE(s->animationFrame, 19);
}

TEST(TownAnimationClock, StepsComeEvery150MsAndALateScreenNeverCatchesUpInABurst) {
  for (auto [due, now, next] : {std::tuple{1000u, 1000u, 1150u}, {1000u, 1040u, 1150u}, {1000u, 1600u, 1600u},
                                {0xFFFFFFF0u, 0x10u, 0xFFFFFFF0u + 150u}}) {
    EXPECT_EQ(NextTownAnimationTime(due, now), next) << due << " " << now;
  }
}

}  // namespace
