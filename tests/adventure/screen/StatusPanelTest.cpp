// The status panels: new day against new week, the hero's skills and army, the town's icons
// and packed garrison, the kingdom's halls and flags, the hourglass of a computer player's turn
// and its hand-over to a human, and the resource message.
#include <cstdio>

#include "PanelFixture.h"
#include "adventure/screen/ArmyRow.h"
#include "adventure/screen/StatusModePanels.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Sprite.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"

namespace {

constexpr int PX = TStatusPanel::X, PY = TStatusPanel::Y;

std::pair<int, int> Where(const TWidget* w) { return {w->x, w->y}; }

TEST_F(PanelTest, NewDayOrNewWeekAndTheAnimationPlaysOnce) {
  struct Case {
    int day, week, month;
    bool newWeek;
    const char* sprite;
    int textLine, number;
  } cases[] = {{1, 1, 1, false, "NewDay.def", 65, 1},  // the game's first day is a day
               {1, 3, 1, true, "NewWeek3.def", 64, 3},
               {1, 1, 2, true, "NewWeek1.def", 64, 1},
               {5, 2, 1, false, "NewDay.def", 65, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    game->day = c.day;
    game->week = c.week;
    game->month = c.month;
    TNewDayPanel panel(window.get());
    EXPECT_EQ(panel.newWeek, c.newWeek);
    ASSERT_TRUE(panel.sprite->sprite);
    EXPECT_STREQ(panel.sprite->sprite->Name(), c.sprite);
    EXPECT_EQ(panel.text->Text(), FormatString("%s %d", GeneralText(c.textLine), c.number));
  }
  TNewDayPanel panel(window.get());
  int last = panel.sprite->sprite->FrameCount(0) - 1;
  ASSERT_GT(last, 1);
  clock.Advance(99);
  panel.Animate();
  EXPECT_EQ(panel.currentFrame, 0);
  for (int f = 1; f <= last + 3; ++f) {
    clock.Advance(100);
    panel.Animate();
    panel.Animate();  // again at once: no second step
    EXPECT_EQ(panel.currentFrame, std::min(f, last));
  }
  EXPECT_EQ(panel.sprite->frame, last);
}

// The time of a panel's next frame, by which the pump's rest ends: the day's animation until it
// has played, the hourglass always, a still panel never.
TEST_F(PanelTest, APanelTellsWhenItsNextFrameIsDue) {
  uint32_t due = 0;
  TNewDayPanel day(window.get());
  const int last = day.sprite->sprite->FrameCount(0) - 1;
  for (int f = 0; f < last; ++f) {
    ASSERT_TRUE(day.NextFrameTime(due));
    EXPECT_EQ(due, clock.Now() + TNewDayPanel::FRAME_DELAY_MS);
    clock.Advance(TNewDayPanel::FRAME_DELAY_MS);
    day.Animate();
  }
  EXPECT_EQ(day.currentFrame, last);
  EXPECT_FALSE(day.NextFrameTime(due));

  SetCurrent(1);
  TTurnWaitPanel wait(window.get());
  clock.Advance(20);
  ASSERT_TRUE(wait.NextFrameTime(due));
  EXPECT_EQ(due, clock.Now() - 20 + TTurnWaitPanel::FRAME_DELAY_MS);

  TResourceMessagePanel still(window.get(), -1, 0, "a message");
  EXPECT_FALSE(still.NextFrameTime(due));
}

TEST_F(PanelTest, StackCountsShowThousandsAboveFourDigits) {
  EXPECT_EQ(FormatStackCount(9999), "9999");
  EXPECT_EQ(FormatStackCount(10000), "10k");
  EXPECT_EQ(FormatStackCount(123456), "123k");
  EXPECT_EQ(FormatStackCount(1), "1");
}

TEST_F(PanelTest, HeroPanelClampsSkillsAndKeepsSlotPositions) {
  Hero& hero = game->heroes[5];
  hero.id = 5;
  hero.owner = 0;
  std::snprintf(hero.name, sizeof hero.name, "Aldric");
  hero.primary = {120, 0, -2, 7};
  hero.spellPoints = 14;
  hero.army.Clear();
  hero.army.AddCreatures(3, 10000, 0);
  hero.army.AddCreatures(8, 9999, 5);
  game->players[0].AddHero(5);
  game->players[0].selectedHero = 5;
  THeroStatusPanel panel(window.get());
  EXPECT_EQ(Find<TTextWidget>(2002)->Text(), "Aldric");
  const char* skills[] = {"99", "0", "1", "7"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Find<TTextWidget>(2003 + k)->Text(), skills[k]);
  EXPECT_EQ(Find<TTextWidget>(2010)->Text(), "14");
  EXPECT_EQ(Find<TSpriteWidget>(2008)->frame, 3);  // no morale bonus: the middle frame
  // Slot 0 and slot 5 at their own positions, the gap left open.
  auto* first = Find<TSpriteWidget>(2011);
  auto* second = Find<TSpriteWidget>(2013);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->frame, 5);
  EXPECT_EQ(Where(first), std::make_pair(PX + 36, PY + 73));
  EXPECT_EQ(Where(second), std::make_pair(PX + 90, PY + 121));
  EXPECT_EQ(Find<TTextWidget>(2012)->Text(), "10k");
  EXPECT_EQ(Find<TTextWidget>(2014)->Text(), "9999");
  EXPECT_EQ(Find(2014)->y, PY + 121 + 34);
}

class TownPanel : public PanelTest {
 protected:
  Town& MakeTown(int type) {
    game->towns.assign(1, Town());
    Town& town = game->towns[0];
    town.townId = 0;
    town.townOwner = 0;
    town.townType = static_cast<int8_t>(type);
    std::snprintf(town.townName, sizeof town.townName, "Ashford");
    game->players[0].townCount = 1;
    game->players[0].townIds[0] = 0;
    game->players[0].selectedTown = 0;
    return town;
  }
  int Count(int id) {
    int n = 0;
    for (TWidget* w = window->topWidget; w; w = w->down) n += w->id == id;
    return n;
  }
};

TEST_F(TownPanel, GarrisonIsPackedAndSiloShowsItsResources) {
  Town& town = MakeTown(0);  // wood and ore from the silo
  town.garrison.Clear();
  town.garrison.AddCreatures(3, 10000, 0);
  town.garrison.AddCreatures(8, 9999, 5);
  town.built |= 1ull << 15 | 1ull << 12;
  town.builtOrImplied |= 1ull << 15;
  {
    TTownStatusPanel panel(window.get());
    EXPECT_EQ(Find<TTextWidget>(2002)->Text(), "Ashford");
    EXPECT_EQ(Find<TSpriteWidget>(2003)->frame, 2);  // city hall
    auto* second = Find<TSpriteWidget>(2011);
    ASSERT_TRUE(second);
    EXPECT_EQ(Where(second), std::make_pair(PX + 72, PY + 73));
    EXPECT_EQ(Find<TTextWidget>(2012)->Text(), "9999");
    EXPECT_EQ(Count(2007), 2);
    EXPECT_EQ(Find(2008), nullptr);  // no garrison hero
  }
  MakeTown(1).built |= 1ull << 15;  // crystal only
  game->towns[0].builtOrImplied |= 1ull << 15;
  TTownStatusPanel panel(window.get());
  ASSERT_EQ(Count(2007), 1);
  EXPECT_EQ(Find<TSpriteWidget>(2007)->frame, 4);
  EXPECT_EQ(Find(2007)->y, PY + 81);
  EXPECT_EQ(Find(2009), nullptr);  // an empty garrison shows no row
}

TEST_F(TownPanel, KingdomPanelCountsHallsAndSortsFlagsByTeam) {
  MakeTown(0).built |= 1ull << 13;
  game->scenarioHeader.team = {0, 1, 0, 1, 1, 1, 1, 1};
  TGameStatusPanel panel(window.get());
  EXPECT_EQ(panel.hallCounts, (std::array<int, 4>{0, 0, 0, 1}));
  // Players 0 and 2 are allies of the viewing player, 1 an enemy; 3-7 are out of the game.
  std::vector<std::tuple<int, int, int>> flags;
  for (int id = 2005; TSpriteWidget* flag = Find<TSpriteWidget>(id); ++id) flags.emplace_back(flag->frame, flag->x, flag->y);
  EXPECT_EQ(flags, (std::vector<std::tuple<int, int, int>>{
                       {0, PX + 67, PY + 102}, {1, PX + 67, PY + 133}, {2, PX + 82, PY + 102}}));
}

TEST_F(PanelTest, HourglassTargets) {
  struct Case {
    int frames, total, left, target;
  } cases[] = {{12, 1000, 0, 11}, {12, 2000, 1000, 5}, {12, 0, 40, 11}, {12, 1000, 5000, 0}, {0, 1000, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TTurnWaitPanel::GlassTarget(c.frames, c.total, c.left), c.target);
  EXPECT_EQ(TTurnWaitPanel::MovementTotal(1), 1000);  // a computer player without heroes
  EXPECT_EQ(TTurnWaitPanel::MovementTotal(0), 0);     // a human
  EXPECT_EQ(TTurnWaitPanel::MovementTotal(4), 0);     // out of the game
}

TEST_F(PanelTest, HourglassFillsOneFramePerTickAndHidesForAHuman) {
  SetCurrent(1);
  TTurnWaitPanel panel(window.get());
  EXPECT_EQ(panel.movementTotals[1], 1000);
  int last = panel.hourglass->sprite->FrameCount(0) - 1;
  ASSERT_GT(last, 2);
  clock.Advance(49);
  panel.Animate();
  EXPECT_EQ(panel.glassLevel, 0);
  for (int tick = 1; tick <= last + 2; ++tick) {
    clock.Advance(50);
    panel.Animate();
    EXPECT_EQ(panel.glassLevel, std::min(tick, last));
    EXPECT_EQ(panel.hourglass->frame, panel.glassLevel);
  }
  // The turn passes to the human: the crest changes and the hourglass goes.
  SetCurrent(0);
  clock.Advance(50);
  panel.Animate();
  EXPECT_EQ(panel.crest->frame, 0);
  EXPECT_FALSE(panel.hourglass->flags & WIDGET_VISIBLE);
  EXPECT_FALSE(panel.sand->flags & WIDGET_VISIBLE);
  // And back to a computer: shown again, the glass starting empty.
  SetCurrent(2);
  clock.Advance(50);
  panel.Animate();
  EXPECT_EQ(panel.crest->frame, 2);
  EXPECT_TRUE(panel.hourglass->flags & WIDGET_VISIBLE);
  EXPECT_EQ(panel.glassLevel, 1);
}

// The name under the crest is the name of the player the crest shows: when the turn passes from
// one human to another (two machines, the panel staying up) the name follows, and a computer's
// turn shows none.
TEST_F(PanelTest, TheWaitingPanelNamesThePlayerWhoseCrestItShows) {
  std::snprintf(game->players[1].name, sizeof game->players[1].name, "Bren");
  std::snprintf(game->players[2].name, sizeof game->players[2].name, "Cara");
  game->players[1].isHuman = game->players[2].isHuman = 1;
  SetCurrent(1);
  TTurnWaitPanel panel(window.get());
  ASSERT_TRUE(panel.name && panel.title);
  EXPECT_EQ(panel.name->Text(), "Bren");
  EXPECT_FALSE(panel.title->Text().empty());
  SetCurrent(2);
  clock.Advance(50);
  panel.Animate();
  EXPECT_EQ(panel.crest->frame, 2);
  EXPECT_EQ(panel.name->Text(), "Cara");
  game->players[2].isHuman = 0;
  SetCurrent(1);
  clock.Advance(50);
  panel.Animate();
  EXPECT_EQ(panel.name->Text(), "Bren");
  SetCurrent(2);
  clock.Advance(50);
  panel.Animate();
  EXPECT_EQ(panel.name->Text(), "");
  EXPECT_EQ(panel.title->Text(), "");
}

TEST_F(PanelTest, ResourceMessageCentresThePictureAndAmount) {
  {
    TResourceMessagePanel panel(window.get(), -1, 50, "Nothing here");
    EXPECT_EQ(Find<TTextWidget>(2100)->Text(), "Nothing here");
    EXPECT_EQ(Find(2103), nullptr);
    EXPECT_EQ(Find(2102), nullptr);
  }
  TResourceMessagePanel panel(window.get(), 6, 250, "You found gold");
  auto* picture = Find<TSpriteWidget>(2103);
  auto* amount = Find<TTextWidget>(2102);
  ASSERT_TRUE(picture && amount && picture->sprite);
  EXPECT_EQ(picture->frame, 6);
  EXPECT_EQ(picture->x, PX + (176 - picture->sprite->Width()) / 2);
  EXPECT_EQ(amount->Text(), "250");
  EXPECT_EQ(amount->y, PY + picture->sprite->Height() + 55);
  EXPECT_EQ(amount->alignment, 1);  // centred on the panel
  EXPECT_EQ(amount->width, 176);
}

}  // namespace
