// The right-click quick views and the adventure options dialog: where a popup goes, what each
// detail level shows, how a concealed army looks, the monster's count line and attitude, the
// detail levels the adventure screen chooses, and the options dialog's enabling and hover text.
#include "AdventureWindowArt.h"
#include "PanelFixture.h"
#include "adventure/screen/AdvManager.h"
#include "adventure/screen/QuickViews.h"
#include "adventure/screen/TAdvOptionsDialog.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Army.h"
#include "world/CampaignState.h"
#include "world/MapPoint.h"
#include "world/tables/CreatureTraits.h"

namespace {

// Both coordinates as one value for a single comparison. The widget must exist, as the pointer is
// not checked.
std::pair<int, int> Where(const TWidget* w) { return {w->x, w->y}; }

class QuickViewTest : public PanelTest {
 protected:
  // These windows need their own art on top of the panels'. The static folder is built on the
  // first call and shared by the tests that follow.
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      AddStatusPanelArt(data);
      AddDialogAndQuickViewArt(data);
    });
    return folder.Path();
  }
  // Gives null both for an id that is missing and for a widget of another type. A test for absence
  // therefore uses the plain TWidget form, which no type mismatch can satisfy.
  template <class T = TWidget>
  static T* In(TWindow& view, int id) {
    return dynamic_cast<T*>(view.FindWidget(id));
  }
  // Fills one of the game's own heroes and returns a reference to it. It sets the owner but does
  // not enter the hero in the player's list; a test that needs that calls AddHero. The skills 120
  // and -2 lie outside the displayed range on purpose.
  Hero& MakeHero(int id, int owner) {
    Hero& hero = game->heroes[id];
    hero.id = id;
    hero.owner = static_cast<int8_t>(owner);
    std::snprintf(hero.name, sizeof hero.name, "Aldric");
    hero.primary = {120, 0, -2, 7};
    hero.army.Clear();
    return hero;
  }
};

TEST_F(QuickViewTest, PopupsStayOnTheScreen) {
  // The popup is centred on the point and then pushed back inside the screen. For (10, 590) and
  // 194 by 186, centring gives (-87, 497); the left edge is held at 0 and the top at 599 - 186 =
  // 413. In the middle nothing is moved: 400 - 97 = 303 and 300 - 93 = 207.
  struct Case {
    int x, y, width, height, left, top;
  } cases[] = {{10, 590, 194, 186, 0, 413},  {400, 300, 194, 186, 303, 207}, {799, 0, 194, 186, 605, 0},
               {-50, 700, 256, 256, 0, 343}, {600, 100, 188, 182, 506, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PopupCorner(c.x, c.y, c.width, c.height), std::make_pair(c.left, c.top));
  }
  // The same point as in the first row, this time with the size taken from a real window.
  THeroQuickView view(MakeHero(1, 0), 0);
  view.CentreOn(10, 590);
  EXPECT_EQ(std::make_pair(view.x, view.y), std::make_pair(0, 413));
}

TEST_F(QuickViewTest, HeroViewShowsMoreWithEachDetailLevel) {
  Hero& hero = MakeHero(1, 0);
  hero.spellPoints = 14;
  // The stacks go into slots 2 and 6, with gaps around them, so that the view has to close up the
  // empty slots.
  hero.army.AddCreatures(3, 12000, 2);
  hero.army.AddCreatures(8, 30, 6);
  {
    THeroQuickView view(hero, 0);
    EXPECT_EQ(In<TTextWidget>(view, 2002)->Text(), "Aldric");
    EXPECT_EQ(In(view, 2003), nullptr);
    EXPECT_EQ(In(view, 2011), nullptr);
  }
  {
    // The middle level adds the army but gives each stack's size in words, and still leaves the
    // skills out.
    THeroQuickView view(hero, 1);
    EXPECT_EQ(In(view, 2003), nullptr);
    EXPECT_EQ(In<TTextWidget>(view, 2012)->Text(), GetArmySizeText(12000, 0));
  }
  THeroQuickView view(hero, 2);
  // Shown skills are held in range: 120 becomes 99, and the third, -2, becomes 1. The second stays
  // 0, so the lower limit is not the same for all four.
  const char* skills[] = {"99", "0", "1", "7"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(In<TTextWidget>(view, 2003 + k)->Text(), skills[k]);
  EXPECT_EQ(In<TTextWidget>(view, 2010)->Text(), "14");
  EXPECT_EQ(Where(In(view, 2002)), std::make_pair(75, 13));
  // Slots 2 and 6 take the first two positions.
  EXPECT_EQ(Where(In(view, 2011)), std::make_pair(45, 84));
  // Neighbouring positions are 36 pixels apart.
  EXPECT_EQ(Where(In(view, 2013)), std::make_pair(81, 84));
  // Large counts are shortened to thousands, so 12000 reads 12k, while 30 is written out.
  EXPECT_EQ(In<TTextWidget>(view, 2012)->Text(), "12k");
  EXPECT_EQ(In<TTextWidget>(view, 2014)->Text(), "30");
}

TEST_F(QuickViewTest, ConcealmentDisguisesTheArmy) {
  // Two creatures of one town, the second worth more; a third of another town worth most.
  const int cheap = 0, dear = 1, foreign = 15;
  // The table is global. The copy is put back on the last line, so the test has to run through to
  // its end, which is why the checks here do not stop it.
  auto saved = creatureTraits;
  creatureTraits[cheap].aiValue = 10;
  creatureTraits[dear].aiValue = 50;
  creatureTraits[foreign].aiValue = 900;
  // Level 3 picks its creature from the town type of the hero's owner, which is set to the town of
  // the two creatures in the army.
  game->setup.townType[0] = creatureTraits[cheap].town;
  Hero& hero = MakeHero(1, 0);
  hero.army.AddCreatures(cheap, 20, 0);
  hero.army.AddCreatures(dear, 5, 1);
  // The expected disguise for level 3: the creature of that town with the highest value among ids
  // 0 to 117. On equal values the lowest id wins. The foreign creature is worth more but belongs
  // to another town, so choosing it would fail the test.
  int bestOfTown = -1;
  for (int c = 0; c <= 117; ++c)
    if (creatureTraits[c].town == creatureTraits[cheap].town &&
        (bestOfTown < 0 || creatureTraits[c].aiValue > creatureTraits[bestOfTown].aiValue))
      bestOfTown = c;
  // Without the spell (-1) the army shows as it is. At level 1 both stacks look like the army's
  // most valuable creature with their true counts; level 2 also turns the counts to 0; level 3
  // shows the town's best creature instead. Level 4 shows the real pictures with counts of 0.
  struct Case {
    int level, first, second;
    const char *firstCount, *secondCount;
  } cases[] = {{-1, cheap, dear, "20", "5"},
               {1, dear, dear, "20", "5"},
               {2, dear, dear, "0", "0"},
               {3, bestOfTown, bestOfTown, "0", "0"},
               {4, cheap, dear, "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    hero.spell4Level = c.level;
    THeroQuickView view(hero, 2);
    // A creature's picture is its id plus 2 in the sprite, so the first frames are not creatures.
    EXPECT_EQ(In<TSpriteWidget>(view, 2011)->frame, c.first + 2);
    EXPECT_EQ(In<TSpriteWidget>(view, 2013)->frame, c.second + 2);
    EXPECT_EQ(In<TTextWidget>(view, 2012)->Text(), c.firstCount);
    EXPECT_EQ(In<TTextWidget>(view, 2014)->Text(), c.secondCount);
  }
  creatureTraits = saved;
}

TEST_F(QuickViewTest, TownViewDetailLevelsAndGarrisonForm) {
  game->towns.assign(1, Town());
  Town& town = game->towns[0];
  town.townOwner = 0;
  std::snprintf(town.townName, sizeof town.townName, "Ashford");
  town.garrison.Clear();
  town.garrison.AddCreatures(3, 10000, 4);
  // Each level adds to the one before: pictures of the garrison at 1, their sizes in words at 2,
  // and at 3 the exact number together with the hall and widget 2006.
  struct Case {
    int detail;
    bool hall, army, count;
    std::string countText;
  } cases[] = {{0, false, false, false, ""},
               {1, false, true, false, ""},
               {2, false, true, true, GetArmySizeText(10000, 0)},
               {3, true, true, true, "10k"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    TTownQuickView view(town, c.detail);
    EXPECT_EQ(In<TTextWidget>(view, 2002)->Text(), "Ashford");
    EXPECT_NE(In(view, 2004), nullptr);  // the fort at every level
    EXPECT_EQ(In(view, 2003) != nullptr, c.hall);
    EXPECT_EQ(In(view, 2006) != nullptr, c.hall);
    // These two checks stop the test on failure, because the lines after them use the widget.
    ASSERT_EQ(In(view, 2009) != nullptr, c.army);
    if (c.army) { EXPECT_EQ(Where(In(view, 2009)), std::make_pair(45, 84)); }  // packed
    auto* count = In<TTextWidget>(view, 2010);
    ASSERT_EQ(count != nullptr, c.count);
    if (count) { EXPECT_EQ(count->Text(), c.countText); }
  }
  Army guards;
  guards.AddCreatures(5, 40, 3);
  // An army without a town gets a smaller window, 188 by 182. Creature 5 shows as frame 5 + 2 = 7,
  // as in the hero view.
  TTownQuickView garrison(guards, 3);
  EXPECT_EQ(std::make_pair(garrison.width, garrison.height), std::make_pair(188, 182));
  EXPECT_EQ(In<TSpriteWidget>(garrison, 2009)->frame, 7);
  EXPECT_EQ(In<TTextWidget>(garrison, 2010)->Text(), "40");
}

TEST_F(QuickViewTest, MonsterCountLineAndAttitude) {
  // Names come from the loaded table, so the expected lines hold whatever the data calls the
  // creature.
  const std::string one = creatureTraits[10].nameSingular, many = creatureTraits[10].namePlural;
  // A known count is a number, cut down to whole thousands from some point above 999: 1500 reads
  // 1k. An unknown one is a size in words. The singular is used only for exactly one.
  struct Case {
    bool known;
    int creature, count;
    std::string line;
  } cases[] = {{true, 10, 1, "1 " + one},
               {true, 10, 999, "999 " + many},
               {true, 10, 1500, "1k " + many},
               {false, 10, 30, std::string(GetArmySizeText(30, 1)) + " " + many},
               // Outside the table (121 is the last creature) the name is empty.
               {true, 122, 2, "2 "},
               {true, -1, 1, "1 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TCreatureQuickView::CountLine(c.known, c.creature, c.count), c.line);
  }
  EXPECT_EQ(TCreatureQuickView::AttitudeLine(3, 4500), FormatText(GeneralText(245), 4500));
  // The comparison above would also pass if the text had no place for the number, so the price is
  // looked for by itself.
  EXPECT_NE(TCreatureQuickView::AttitudeLine(3, 4500).find("4500"), std::string::npos);
  EXPECT_EQ(TCreatureQuickView::AttitudeLine(0, 1), GeneralText(246));
  EXPECT_EQ(TCreatureQuickView::AttitudeLine(2, 1), GeneralText(244));
  // A code without a text of its own gives an empty line.
  EXPECT_EQ(TCreatureQuickView::AttitudeLine(7, 1), "");

  TCreatureQuickView known(1, 10, 1500, 3, 4500);
  int lines = 0;
  // The count and the attitude share the id 1001, and a search by id returns a single widget, so
  // the window's list is walked to count both.
  for (TWidget* w = known.topWidget; w; w = w->down) lines += w->id == 1001;
  EXPECT_EQ(lines, 2);
  // Detail 0 gives the size in words even though the exact count is passed in.
  TCreatureQuickView plain(0, 10, 1500, 3, 4500);
  EXPECT_EQ(In<TTextWidget>(plain, 1001)->Text(), TCreatureQuickView::CountLine(false, 10, 1500));
}

TEST(MonsterReaction, CodeByDispositionDiplomacyShareAndThreat) {
  // The test for fighting comes first: in the last row -2 is above -3, so the monster fights
  // although -2 would also pass the joining test. Joining is tried before joining for gold, and if
  // none applies the fallback is returned as it is. For 4, 1, 1 the joining limit is 3 and the
  // gold limit 1 + 2 + 1 = 4, hence code 3.
  struct Case {
    int a, d, s, t, fallback, code;
  } cases[] = {
      {5, 0, 0, 4, 0, 1},   // a > d + t + s: it fights
      {4, 0, 0, 4, 0, 0},   // not above, but too proud to join: its own flag
      {4, 0, 0, 4, 1, 1},
      {1, 0, 0, 4, 0, 2},   // a <= d + s + 1: it joins
      {3, 1, 1, 4, 0, 2},
      {4, 1, 1, 4, 0, 3},   // a <= s + 2d + 1: it joins for gold
      {5, 2, 0, 4, 0, 3},
      {-3, 0, 0, -3, 0, 2}, // a negative disposition joins even a weak hero
      {-2, 0, 0, -3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.d << " " << c.s << " " << c.t);
    EXPECT_EQ(AdvManager::MonsterReactionCode(c.a, c.d, c.s, c.t, c.fallback), c.code);
  }
  // From 1 up, the rows fit twice the excess over 1, cut to a whole number and held at 11: 3.5
  // gives 5, 6.9 gives 11.8 and so 11, and 7.0 would be 12. Below 1 the level falls in three
  // steps, with 0.5 already at -2 and 0.333 at -3.
  struct Ratio {
    float r;
    int level;
  } ratios[] = {{7.0f, 11}, {100.0f, 11}, {6.9f, 11}, {1.0f, 0}, {3.5f, 5}, {0.99f, -1}, {0.5f, -2}, {0.34f, -2},
                {0.333f, -3}, {0.0f, -3}};
  for (const Ratio& r : ratios) {
    SCOPED_TRACE(r.r);
    EXPECT_EQ(RatioToThreatLevel(r.r), r.level);
  }
}

TEST_F(QuickViewTest, CreatureShareCountsTheUpgradePartner) {
  Hero& hero = MakeHero(1, 0);
  hero.army.AddCreatures(0, 10, 0);
  hero.army.AddCreatures(1, 11, 1);  // 0 and 1 are a base and its upgrade
  // The counts put the two groups just either side of half the army: 21 of 41 is above it, 20 of
  // 41 below. Asking for 21 finds the stack of 20, its partner, although the army holds no 21.
  hero.army.AddCreatures(20, 20, 2);
  EXPECT_EQ(hero.GetCreatureShare(0), 2);   // 21 of 41
  EXPECT_EQ(hero.GetCreatureShare(1), 2);
  EXPECT_EQ(hero.GetCreatureShare(21), 1);  // 20 of 41
  EXPECT_EQ(hero.GetCreatureShare(5), 0);
  // An id far outside the creature table gives no share.
  EXPECT_EQ(hero.GetCreatureShare(500), 0);
}

TEST_F(QuickViewTest, DetailLevelsFollowTeamsVisionsAndThievesGuilds) {
  game->towns.assign(3, Town());
  for (int t = 0; t < 3; ++t) {
    game->towns[t].townId = static_cast<uint8_t>(t);
    game->towns[t].townOwner = 1;
  }
  // No hero with visions stands near this point yet, so at first only ownership, teams and guilds
  // decide the detail.
  const uint32_t far = mappoint::Pack(30, 30, 0);
  EXPECT_EQ(AdvManager::HeroPopupDetail(1, far), 1);
  EXPECT_EQ(AdvManager::HeroPopupDetail(0, far), 2);
  EXPECT_EQ(AdvManager::HeroPopupDetail(-1, far), 1);
  EXPECT_EQ(AdvManager::TownPopupDetail(0, far), 3);
  EXPECT_EQ(AdvManager::TownPopupDetail(1, far), 0);
  // Thieves' guilds in the local player's towns.
  for (int owned = 1; owned <= 3; ++owned) {
    // Each pass hands one more town with bit 5 built to player 0, and the earlier ones stay. The
    // detail follows the number of guilds, 1 then 2, and a third adds nothing.
    game->towns[owned - 1].townOwner = 0;
    game->towns[owned - 1].built |= 1ull << 5;
    EXPECT_EQ(AdvManager::TownPopupDetail(1, far), std::min(owned, 2));
  }
  // Allies by the team table.
  game->scenarioHeader.team[1] = game->scenarioHeader.team[0];
  EXPECT_EQ(AdvManager::HeroPopupDetail(1, far), 2);
  EXPECT_EQ(AdvManager::TownPopupDetail(1, far), 3);
  // Player 1 is a stranger again, otherwise the alliance would give full detail and hide the
  // effect of the visions below.
  game->scenarioHeader.team[1] = 1;
  // Visions of the viewing player's hero near the point.
  Hero& seer = MakeHero(2, 0);
  seer.primary = {0, 0, 5, 1};
  // One cell west of the point and on the same level.
  seer.placement.x = 29;
  seer.placement.y = 30;
  seer.placement.level = 0;
  // The owner field alone does not enter the hero in its player's list.
  game->players[0].AddHero(2);
  for (int level : {-1, 1, 2, 3}) {
    SCOPED_TRACE(level);
    seer.visionsLevel = level;
    EXPECT_EQ(AdvManager::BestVisionsLevel(far), level);
    EXPECT_EQ(AdvManager::BestVisionsLevel(mappoint::Pack(29, 30, 1)), -1);  // another level
    // Visions raise the hero view only from level 2. The town view already stands at 2 through the
    // guilds set up above, so only level 3 shows there.
    EXPECT_EQ(AdvManager::HeroPopupDetail(1, far), level > 1 ? 2 : 1);
    EXPECT_EQ(AdvManager::TownPopupDetail(1, far), level == 3 ? 3 : 2);
  }
}

class OptionsDialogTest : public QuickViewTest {
 protected:
  void SetUp() override {
    QuickViewTest::SetUp();
    // A fatal failure here keeps the test body from running, so the tests can rely on the captions
    // being loaded.
    ASSERT_TRUE(LoadHelpTexts());
  }
  // The widget must exist, since the result of the search is used unchecked.
  static bool Dimmed(TWindow& dialog, int id) { return (dialog.FindWidget(id)->flags & WIDGET_DIMMED) != 0; }
};

TEST_F(OptionsDialogTest, DigAndReplayNeedAHeroAndALocalTurn) {
  game->players[0].selectedHero = 255;
  {
    TAdvOptionsDialog dialog;
    EXPECT_TRUE(Dimmed(dialog, TAdvOptionsDialog::DIG));
    EXPECT_TRUE(Dimmed(dialog, TAdvOptionsDialog::REPLAY));  // nothing in the log
    EXPECT_FALSE(Dimmed(dialog, TAdvOptionsDialog::VIEW_WORLD));
    EXPECT_FALSE(Dimmed(dialog, TAdvOptionsDialog::SCENARIO_INFO));
  }
  MakeHero(1, 0);
  game->players[0].AddHero(1);
  game->players[0].selectedHero = 1;
  {
    TAdvOptionsDialog dialog;
    EXPECT_FALSE(Dimmed(dialog, TAdvOptionsDialog::DIG));
  }
  // During a computer's turn.
  SetCurrent(1);
  // The computer has a selected hero too, so a missing hero cannot be what dims the buttons; only
  // the turn is left as the reason.
  game->players[1].selectedHero = 1;
  TAdvOptionsDialog dialog;
  EXPECT_TRUE(Dimmed(dialog, TAdvOptionsDialog::DIG));
  EXPECT_TRUE(Dimmed(dialog, TAdvOptionsDialog::REPLAY));
}

TEST_F(OptionsDialogTest, ButtonsKeysAndResults) {
  TAdvOptionsDialog dialog;
  EXPECT_EQ(std::make_tuple(dialog.x, dialog.y, dialog.width, dialog.height), std::make_tuple(255, 106, 289, 387));
  // The rows run from the top down, 58 pixels apart. The ids do not follow that order: 4 stands
  // above 3.
  struct Case {
    int id, key, y;
  } cases[] = {{1, 47, 24}, {2, 25, 82}, {4, 32, 140}, {3, 23, 198}, {5, 19, 256}};
  for (const Case& c : cases) {
    auto* button = In<TButton>(dialog, c.id);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->hotKeys, std::vector<int32_t>{c.key});
    EXPECT_EQ(button->y, c.y);
  }
  auto* ok = In<TButton>(dialog, TAdvOptionsDialog::OK);
  EXPECT_EQ(ok->hotKeys, (std::vector<int32_t>{28, 1}));
  EXPECT_TRUE(ok->closeFlag);
  // A release closes the dialog with the button's id as the result.
  for (int id : {1, 2, 3, 4, 5}) {
    // Cleared each time, so that the result of the button before cannot pass for this one's.
    heroWindowManager->resultId = -1;
    // The dialog rewrites the event it is given: the release comes back as a close command, which
    // the checks below read from the same object.
    InputEvent release{EVENT_COMMAND, CMD_RELEASED, id, 0, 0, 0, 0, &dialog};
    EXPECT_EQ(dialog.HandleEvent(release), EVENT_REWRITTEN);
    EXPECT_EQ(release.subtype, CMD_CLOSE);
    EXPECT_EQ(heroWindowManager->resultId, id);
  }
  // In a campaign the scenario information runs from inside the dialog; 111 comes back.
  campaignGameFlag = true;
  // The callback's return value replaces the button's own id, 3, as the dialog's result.
  dialog.showScenarioInfo = [] { return 111; };
  InputEvent info{EVENT_COMMAND, CMD_RELEASED, 3, 0, 0, 0, 0, &dialog};
  dialog.HandleEvent(info);
  EXPECT_EQ(heroWindowManager->resultId, 111);
  campaignGameFlag = false;
}

TEST_F(OptionsDialogTest, AFreshDialogWritesTheFirstHoverText) {
  // Sends a pointer move straight to the dialog and returns what the status bar says afterwards.
  auto hover = [](TAdvOptionsDialog& dialog, int x, int y) {
    InputEvent move{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, &dialog};
    dialog.HandleEvent(move);
    return dialog.GetStatusBar()->Text();
  };
  // The dialog's corner is at (255, 106); 30 pixels in and down falls on the first button, whose
  // top is at 24.
  const int overView = 255 + 30, overViewY = 106 + 30;
  const std::string caption = helpTexts[6][0].caption;
  // With an empty caption the checks could not tell a written text from a cleared one.
  ASSERT_FALSE(caption.empty());
  {
    TAdvOptionsDialog dialog;
    dialog.Show(-1, false);
    EXPECT_EQ(hover(dialog, overView, overViewY), caption);
    // Off the buttons the text is cleared, and coming back writes it again.
    EXPECT_EQ(hover(dialog, 255 + 150, 106 + 30), "");
    EXPECT_EQ(hover(dialog, overView, overViewY), caption);
    dialog.Hide(false);
  }
  // Opened again with the pointer already over the same button: the text still shows.
  TAdvOptionsDialog dialog;
  dialog.Show(-1, false);
  // The very first move of the new dialog must count as a change, even though the last dialog also
  // ended over this button.
  EXPECT_EQ(hover(dialog, overView, overViewY), caption);
  EXPECT_EQ(In<TTextWidget>(dialog, TAdvOptionsDialog::STATUS_TEXT)->Text(), caption);
  dialog.Hide(false);
}

// The status text lies on the dialog's background: a new text replaces the old one on the
// screen rather than being written over it.
TEST_F(OptionsDialogTest, ANewHoverTextReplacesTheOldOnTheScreen) {
  auto hover = [](TAdvOptionsDialog& dialog, int x, int y) {
    InputEvent move{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, &dialog};
    dialog.HandleEvent(move);
  };
  // Copies the strip of the screen under the status text, 275 by 20 pixels, so that it can be
  // compared after the dialog is hidden.
  auto statusPixels = [] {
    std::vector<uint16_t> pixels;
    for (int y = 106 + 360; y < 106 + 380; ++y)
      for (int x = 255 + 6; x < 255 + 281; ++x) pixels.push_back(*heroWindowManager->screen->PixelAddress(x, y));
    return pixels;
  };
  // 150 pixels down lies on the third button, whose top is at 140.
  const int overView = 255 + 30, overDig = 106 + 150;
  std::vector<uint16_t> digAfterView, digAlone;
  {
    TAdvOptionsDialog dialog;
    dialog.Show(-1, false);
    // The first dialog shows one text and then another, the second only the latter. Any remains of
    // the first text would make the two strips differ.
    hover(dialog, overView, 106 + 30);
    hover(dialog, overView, overDig);
    digAfterView = statusPixels();
    dialog.Hide(false);
  }
  TAdvOptionsDialog dialog;
  dialog.Show(-1, false);
  hover(dialog, overView, overDig);
  digAlone = statusPixels();
  dialog.Hide(false);
  EXPECT_TRUE(digAfterView == digAlone);
}

}  // namespace
