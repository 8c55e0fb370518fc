// The adventure spells: the failures each spell tells and whether it costs points, the boats
// summoned and sunk, the two teleports, the pickers of a target and the spell book opened from
// the adventure screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "SiteVisitFixture.h"
#include "adventure/actions/AdventureSpells.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/screen/TMapTargetWindow.h"
#include "engine/core/Random.h"
#include "engine/core/ScanCodes.h"
#include "engine/ui/TWidget.h"
#include "world/tables/SpellTraits.h"

using namespace advtest;

namespace {

// Terrain value that Water() writes into a cell. The objectClass of 8 that the boat tests expect
// is another field, and its equal number carries no link to this one.
constexpr int WATER = 8;

// Answers the spells' questions for a target from its fields, so a cast runs to its end without a
// window. SetUp installs it as adventureSpellTargets.
class ScriptedTargets : public AdventureSpellTargets {
 public:
  bool pickOk = true;
  uint32_t point = 0;
  int town = -1;
  std::vector<int> offered;
  int picks = 0;
  bool PickCell(uint32_t& p) override { return Pick(p); }
  bool PickBoat(uint32_t& p) override { return Pick(p); }
  // Keeps the list before answering, so a test can check which towns were offered as well as what
  // the answer led to. The default -1 is the id of no town.
  int ChooseTown(const std::vector<int>& towns) override {
    offered = towns;
    return town;
  }

 private:
  // The point is written even when pickOk is false, so a spell has to go by the answer and not by
  // a changed point.
  bool Pick(uint32_t& p) {
    ++picks;
    p = point;
    return pickOk;
  }
};

class RecordingOpener : public AdvScreenOpener {
 public:
  // By default the book is closed without a choice; a test puts a spell number here to choose one.
  int answer = 30721;
  std::vector<std::string> calls;
  // Logs one line per call: hero 1 in mode 1 gives "1 1", or "1 1 expert" when the expert flag is
  // set.
  int OpenSpellBook(Hero& hero, int mode, bool expert) override {
    calls.push_back(std::to_string(hero.id) + " " + std::to_string(mode) + (expert ? " expert" : ""));
    return answer;
  }
};

class AdventureSpellsTest : public SiteVisitFixture {
 protected:
  // The base fixture comes first, since the lines after it write to the game it prepares. The
  // spell table is global and is copied before anything in it changes, so that TearDown can put it
  // back.
  void SetUp() override {
    SiteVisitFixture::SetUp();
    game->players[0].isHuman = 1;  // the caster's owner reads the failures
    savedSpells_ = spellTraits;
    adventureSpellTargets = &targets;
    targets.pickOk = true;
    targets.point = 0;
    targets.town = -1;
    dialogs.shown.clear();
    // One cost at all four skill levels, so that a paid cast lowers the 50 points whatever the
    // level and Paid() notices it.
    for (int s = 0; s < NUM_ADVENTURE_SPELLS; ++s) {
      spellTraits[s].cost = {5, 5, 5, 5};
      spellTraits[s].sound = nullptr;
    }
    // With 100 the summon and scuttle rolls succeed; a case that wants a failed roll sets 0.
    SetValue(0, 100);
    SetValue(1, 100);
    // For spell 8 the value is the number of casts allowed in a day: a hero whose teleportCasts is
    // already 1 is refused.
    SetValue(8, 1);
    SeedRandom(7);
    hero = &Visitor(10, 10);
    hero->spellPoints = 50;
    std::strcpy(hero->name, "Ayla");
  }
  // The targets pointer is cleared because it points into this fixture, which is destroyed after
  // the test. The failure cases also call this by hand between two set-ups.
  void TearDown() override {
    adventureSpellTargets = nullptr;
    spellTraits = savedSpells_;
    SiteVisitFixture::TearDown();
  }

 public:
  // Writes the value for all four skill levels. It is static so that the case lambdas, which
  // capture nothing, can call it, and public because they reach the fixture through a plain
  // reference.
  static void SetValue(int spell, int value) { spellTraits[spell].effect = {value, value, value, value}; }
  MapCell& Cell(int x, int y) { return game->map.Cell(x, y, 0); }
  void Water(int x, int y) { Cell(x, y).terrain = WATER; }
  // Compares with the 50 points SetUp gives, so a test that looks at a second cast has to refill
  // them first.
  bool Paid() const { return hero->spellPoints < 50; }
  // Appends the town and returns its id, which is also its index in game->towns. The order of the
  // calls is thus the order of the list, which decides between towns equally far away.
  int AddTown(int owner, int x, int y) {
    Town t;
    t.townId = static_cast<uint8_t>(game->towns.size());
    t.townOwner = static_cast<int8_t>(owner);
    t.townX = static_cast<uint8_t>(x);
    t.townY = static_cast<uint8_t>(y);
    game->towns.push_back(t);
    return t.townId;
  }
  uint32_t HeroPoint() const { return P(hero->placement.x, hero->placement.y); }

  ScriptedTargets targets;
  Hero* hero = nullptr;

 private:
  std::array<SpellTraits, NUM_SPELLS> savedSpells_;
};

// One refused or failed cast: setUp spoils a single condition of a fresh fixture, and the rest
// says what must follow.
struct FailureCase {
  const char* name;
  int spell;
  std::function<void(AdventureSpellsTest&, Hero&)> setUp;
  const char* told;  // "" when nothing is told
  bool paid;
};

// Only the two failed rolls cost points; the other cases are turned down before payment. The
// portal case with 299 movement lies one below the 300 the spell takes at this level.
TEST_F(AdventureSpellsTest, FailuresTellTheirTextAndPayOnlyWhereTheCastWasTried) {
  const std::vector<FailureCase> cases = {
      {"fly in a boat", 6, [](auto&, Hero& h) { h.heroFlags |= HERO_ABOARD; }, "g193", false},
      {"fly already active", 6, [](auto&, Hero& h) { h.flyLevel = 0; }, "", false},
      {"water walk already active", 7, [](auto&, Hero& h) { h.waterWalkLevel = 1; }, "", false},
      {"summon on water", 0, [](AdventureSpellsTest& t, Hero&) { t.Water(10, 10); }, "g334", false},
      {"summon without water near", 0, [](auto&, Hero&) {}, "g335", false},
      {"summon roll failed", 0,
       [](AdventureSpellsTest& t, Hero&) {
         // Water is near, so the failure comes from the roll. No boat exists either, yet the text
         // is g337 and not g336, which shows that the roll is decided before a boat is looked for.
         t.Water(11, 9);
         SetValue(0, 0);
       },
       "g337", true},
      {"summon below level 2 without a boat", 0, [](AdventureSpellsTest& t, Hero&) { t.Water(11, 9); }, "g336", false},
      {"scuttle picker cancelled", 1, [](AdventureSpellsTest& t, Hero&) { t.targets.pickOk = false; }, "", false},
      {"scuttle roll failed", 1, [](auto&, Hero&) { SetValue(1, 0); }, "g338", true},
      {"teleport without movement", 8, [](auto&, Hero& h) { h.movementLeft = 0; }, "g126", false},
      {"teleport count reached", 8, [](auto&, Hero& h) { h.teleportCasts = 1; }, "g339", false},
      {"teleport picker cancelled", 8, [](AdventureSpellsTest& t, Hero&) { t.targets.pickOk = false; }, "", false},
      {"portal movement below the cost", 9, [](auto&, Hero& h) { h.movementLeft = 299; }, "g126", false},
      {"portal without a team town", 9, [](AdventureSpellsTest& t, Hero&) { t.AddTown(1, 3, 3); }, "g125", false},
      {"portal from a boat", 9,
       [](AdventureSpellsTest& t, Hero& h) {
         // The town is there so that the boat is the only obstacle; without it the answer would be
         // g125, as in the case above.
         t.AddTown(0, 3, 3);
         h.heroFlags |= HERO_ABOARD;
       },
       "g136", false},
      {"portal to an occupied town", 9,
       [](AdventureSpellsTest& t, Hero&) { game->towns[static_cast<size_t>(t.AddTown(0, 3, 3))].visitingHero = 5; }, "g124", false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fixture of its own inside one test. The calls stay paired, because the
    // framework ran SetUp before the first case and runs TearDown after the last. The hero pointer
    // is set anew, so it is read only after this.
    TearDown();
    SetUp();
    // Puts player 1 in another team than the hero's, so that a town of player 1 does not count for
    // the portal.
    game->scenarioHeader.team[1] = 1;
    c.setUp(*this, *hero);
    const uint32_t at = HeroPoint();
    CastAdventureSpell(c.spell);
    EXPECT_EQ(dialogs.Last(), c.told);
    EXPECT_EQ(Paid(), c.paid);
    EXPECT_EQ(HeroPoint(), at);
  }
}

// The same lack of movement tells a human player g126 in the table above.
TEST_F(AdventureSpellsTest, ComputerPlayersFailSilently) {
  game->players[0].isHuman = 0;
  hero->movementLeft = 0;
  CastAdventureSpell(8);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(Paid());
}

// The hero stands on land and the target is water. The attempt is charged in full, 300 movement,
// points and one cast of the day, although the hero does not move.
TEST_F(AdventureSpellsTest, TeleportOntoTheWrongShorePaysMovementAndACastButStays) {
  Water(20, 20);
  targets.point = P(20, 20);
  const int movement = hero->movementLeft;
  CastTeleportToCell(*hero, 0);
  EXPECT_EQ(dialogs.Last(), "g71");
  EXPECT_TRUE(Paid());
  EXPECT_EQ(hero->movementLeft, movement - 300);
  EXPECT_EQ(hero->teleportCasts, 1);
  EXPECT_EQ(HeroPoint(), P(10, 10));
}

TEST_F(AdventureSpellsTest, TeleportMovesTheHeroAndCostsLessAtExpert) {
  targets.point = P(20, 18);
  // Half of what the teleport takes at level 0, and still enough for the cast to go through here.
  hero->movementLeft = 150;
  CastTeleportToCell(*hero, 3);
  EXPECT_EQ(HeroPoint(), P(20, 18));
  EXPECT_EQ(hero->movementLeft, 0);  // never below zero
  EXPECT_TRUE(Paid());
  EXPECT_EQ(hero->teleportCasts, 1);
  // The count of the day is reached now.
  hero->movementLeft = 500;
  // Movement is back at 500, so the refusal can only come from the day's count.
  CastTeleportToCell(*hero, 3);
  EXPECT_EQ(dialogs.Last(), "g339");
  EXPECT_EQ(HeroPoint(), P(20, 18));
}

TEST_F(AdventureSpellsTest, TownPortalGoesToTheNearestTeamTownEarlierInTheListOnTies) {
  game->scenarioHeader.team[1] = 0;  // player 1 is an ally
  AddTown(2, 11, 11);  // an enemy town nearest of all
  // This town and the next both lie 4 cells from the hero at (10,10). The ally's was added first
  // and wins, although the other belongs to the hero's own player.
  AddTown(1, 14, 10);
  AddTown(0, 6, 10);
  CastTeleportToTown(*hero, 0);
  EXPECT_EQ(HeroPoint(), P(14, 10));
  EXPECT_TRUE(Paid());
  EXPECT_EQ(hero->movementLeft, 1500 - 300);
}

TEST_F(AdventureSpellsTest, TownPortalFailsWhenTheNearestTownHasAVisitor) {
  game->towns.clear();
  // AddTown grows the list before the index is applied, so the visitor is set on the new town. The
  // free town at (30,30) must not be taken in its place: below level 2 only the nearest one is
  // tried.
  game->towns[AddTown(0, 12, 10)].visitingHero = 7;
  AddTown(0, 30, 30);
  CastTeleportToTown(*hero, 1);
  EXPECT_EQ(dialogs.Last(), "g124");
  EXPECT_EQ(HeroPoint(), P(10, 10));
  EXPECT_FALSE(Paid());
}

TEST_F(AdventureSpellsTest, TownPortalAtLevelTwoOffersTheFreeTownsAndCancelsOnAnythingElse) {
  game->towns[AddTown(0, 12, 10)].visitingHero = 7;
  const int free = AddTown(0, 30, 30);
  // None of these ids is on the offered list; the free town's is at least 1, since another was
  // added before it. A refused answer costs nothing, so the loop needs no reset.
  for (int answer : {-1, 0, 9}) {
    targets.town = answer;
    CastTeleportToTown(*hero, 2);
    EXPECT_EQ(targets.offered, std::vector<int>{free});
    EXPECT_EQ(HeroPoint(), P(10, 10));
    EXPECT_FALSE(Paid());
  }
  targets.town = free;
  CastTeleportToTown(*hero, 2);
  EXPECT_EQ(HeroPoint(), P(30, 30));
  EXPECT_EQ(hero->movementLeft, 1500 - 300);
}

TEST_F(AdventureSpellsTest, SummonMovesTheHerosOwnBoatToTheFirstFreeWaterNeighbour) {
  Water(10, 9);   // north, but a boat is in the way
  Water(11, 11);  // south-east: the first free one
  Water(30, 30);
  ASSERT_GE(game->AddBoat(10, 9, 0, 1, true, 0), 0);
  const int own = game->AddBoat(30, 30, 0, 0, true, 0);
  ASSERT_GE(own, 0);
  // This link makes the boat the hero's own. At level 0 no boat is built, so the cast can only
  // succeed by finding this one.
  game->boats[own].heroAboard = hero->id;
  CastSummonBoat(*hero, 0);
  EXPECT_EQ(game->boats[own].placement.x, 11);
  EXPECT_EQ(game->boats[own].placement.y, 11);
  EXPECT_EQ(Cell(11, 11).objectClass, 8);
  EXPECT_EQ(Cell(30, 30).objectClass, 0);
  EXPECT_TRUE(Paid());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AdventureSpellsTest, SummonAtLevelTwoBuildsABoatUnlessSixtyFourExist) {
  Water(11, 10);
  CastSummonBoat(*hero, 2);
  EXPECT_EQ(Cell(11, 10).objectClass, 8);
  EXPECT_TRUE(Paid());
  ASSERT_EQ(game->CountBoats(), 1);
  EXPECT_EQ(game->boats[0].owner, 0);

  // The list full of other players' boats: none may be summoned and none built.
  game->boats[0].owner = 1;
  // Refilled so that Paid() speaks of the second cast alone.
  hero->spellPoints = 50;
  // The boat built before occupies (11,10). This free water rules out the refusal for want of
  // water, g335.
  Water(9, 10);
  // Starts at 1 because one boat exists already. The cells run in rows of 30 from row 25, so none
  // is used twice: i = 29 gives (32,25), i = 30 gives (3,26).
  for (int i = 1; i < MAX_BOATS_ON_MAP; ++i) {
    Water(i % 30 + 3, 25 + i / 30);
    ASSERT_GE(game->AddBoat(i % 30 + 3, 25 + i / 30, 0, 1, true, 0), 0);
  }
  ASSERT_EQ(game->CountBoats(), MAX_BOATS_ON_MAP);
  dialogs.shown.clear();
  CastSummonBoat(*hero, 3);
  EXPECT_EQ(dialogs.Last(), "g336");
  EXPECT_FALSE(Paid());
  EXPECT_EQ(Cell(9, 10).objectClass, 0);
}

// The boat belongs to player 1: the caster may sink a boat of another player.
TEST_F(AdventureSpellsTest, ScuttleSinksThePickedBoat) {
  Water(14, 14);
  const int boat = game->AddBoat(14, 14, 0, 1, true, 0);
  ASSERT_GE(boat, 0);
  targets.point = P(14, 14);
  CastScuttleBoat(*hero, 0);
  EXPECT_EQ(game->boats[boat].present, 0);
  EXPECT_EQ(Cell(14, 14).objectClass, 0);
  EXPECT_TRUE(Paid());
}

TEST_F(AdventureSpellsTest, BoatFadeRectangleStaysInsideTheMapView) {
  const FadeRect middle = BoatFadeRectangle(5, 5);
  // Cells are 32 pixels wide and the rectangle begins one cell before the boat's: 5 * 32 - 32 =
  // 128.
  EXPECT_EQ(middle.x, AdvManager::VIEW_LEFT + 128);
  EXPECT_EQ(middle.y, AdvManager::VIEW_TOP + 128);
  EXPECT_EQ(middle.width, 129);
  EXPECT_EQ(middle.height, 97);
  // By the same sum column 0 would begin 32 pixels left of the view, and row 16 would run past its
  // lower edge; both sides are trimmed to the view.
  const FadeRect corner = BoatFadeRectangle(0, 16);
  EXPECT_EQ(corner.x, AdvManager::VIEW_LEFT);
  EXPECT_EQ(corner.y + corner.height, AdvManager::VIEW_TOP + AdvManager::VIEW_HEIGHT);
}

// The higher level comes first. Names compare by character code, so capitals precede small
// letters: Arc, Bolt, arc, and then Ash of level 1.
TEST_F(AdventureSpellsTest, SpellsSortByLevelThenByName) {
  spellTraits[20].level = 3, spellTraits[20].name = "Bolt";
  spellTraits[21].level = 1, spellTraits[21].name = "Ash";
  spellTraits[22].level = 3, spellTraits[22].name = "Arc";
  spellTraits[23].level = 3, spellTraits[23].name = "arc";
  std::vector<int> spells{20, 21, 23, 22};
  std::sort(spells.begin(), spells.end(), CompareSpellsByLevelAndName);
  EXPECT_EQ(spells, (std::vector<int>{22, 20, 23, 21}));
}

TEST_F(AdventureSpellsTest, SpellBookCastsTheChoiceUnlessCancelledOrTheGroundForbidsIt) {
  RecordingOpener opener;
  adv.screenOpener = &opener;
  std::vector<int> cast;
  adv.castAdventureSpell = [&](int spell) { cast.push_back(spell); };
  std::vector<std::string> boxes;
  adv.tellSpellRefused = [&](const char* text) { boxes.push_back(text); };

  adv.OpenSpellBook();  // cancelled
  opener.answer = 2;
  adv.OpenSpellBook();
  EXPECT_EQ(cast, std::vector<int>{2});
  EXPECT_EQ(opener.calls, (std::vector<std::string>{"1 1", "1 1"}));

  // The object is placed under the hero. Its class alone decides here: 21 refuses the cast with
  // g538, and changing the same template to 46 below opens the book as expert.
  const int ground = AddTemplate(21);
  MapViewFixture::AddObject(ground, 10, 10, 0, 0, false);
  adv.OpenSpellBook();
  EXPECT_EQ(boxes, std::vector<std::string>{"g538"});
  EXPECT_EQ(cast, std::vector<int>{2});
  game->map.templates[static_cast<size_t>(ground)].objectClass = 46;
  adv.OpenSpellBook();
  EXPECT_EQ(cast, (std::vector<int>{2, 2}));
  EXPECT_EQ(opener.calls.back(), "1 1 expert");
  // The opener is a local variable, so the pointer must not outlive this test.
  adv.screenOpener = nullptr;
}

// The pickers: a target under the pointer, the cursor it shows, and the closes.
TEST_F(AdventureSpellsTest, PickersTakeOnlyTheirTargetsAndCloseWithNothingOtherwise) {
  // With the view at the map's origin, a cell's screen place is 32 times its coordinates, which is
  // what move() counts on.
  adv.viewX = adv.viewY = 0;
  Cell(3, 2).flags |= CELL_BLOCKED;
  Water(5, 5);
  ASSERT_GE(game->AddBoat(5, 5, 0, 1, true, 0), 0);
  // Points 5 pixels inside the cell and returns what the window then holds: 1 over a target, 0
  // otherwise.
  auto move = [](TCellTargetWindow& w, int x, int y) {
    InputEvent e{EVENT_MOUSE_MOVE, 0, 0, 0, AdvManager::VIEW_LEFT + 32 * x + 5, AdvManager::VIEW_TOP + 32 * y + 5};
    w.HandleEvent(e);
    return w.Result();
  };
  auto press = [](TCellTargetWindow& w, int sub, int item) {
    InputEvent e{EVENT_COMMAND, sub, item};
    return w.HandleEvent(e);
  };
  TCellTargetWindow cells;
  EXPECT_EQ(move(cells, 3, 2), 0);
  EXPECT_EQ(adv.cursorFrame, 0);
  EXPECT_EQ(press(cells, CMD_PRESSED, 0), EVENT_USED);  // no target: the press is ignored
  EXPECT_EQ(move(cells, 4, 2), 1);
  EXPECT_EQ(adv.cursorFrame, TCellTargetWindow::CELL_CURSOR);
  EXPECT_EQ(move(cells, 5, 5), 0);  // an object's entrance
  // The release of Cancel is rewritten into a close, and the result 0 tells the caller that
  // nothing was picked.
  EXPECT_EQ(press(cells, CMD_RELEASED, 30721), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, 0);

  TBoatTargetWindow boats;
  EXPECT_EQ(move(boats, 4, 2), 0);
  EXPECT_EQ(move(boats, 5, 5), 1);
  EXPECT_EQ(adv.cursorFrame, TCellTargetWindow::BOAT_CURSOR);
  EXPECT_EQ(press(boats, CMD_RELEASED, 30721), EVENT_USED);  // the boat picker has no Cancel
  EXPECT_EQ(press(boats, CMD_PRESSED, 0), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, 1);

  // The pointer still rests on the boat, so Escape has to clear a target that was valid.
  InputEvent escape{EVENT_KEY_DOWN, SCAN_ESCAPE};
  EXPECT_EQ(boats.HandleEvent(escape), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, 0);

  // A close forced by the network picks nothing.
  auto savedForce = standardDialogHooks.forceClose;
  standardDialogHooks.forceClose = [] { return true; };
  // Set to 1 beforehand, so that the 0 below is known to be written by the forced close.
  heroWindowManager->resultId = 1;
  InputEvent idle{EVENT_MOUSE_MOVE, 0, 0, 0, 700, 500};
  EXPECT_EQ(cells.HandleEvent(idle), EVENT_REWRITTEN);
  EXPECT_EQ(heroWindowManager->resultId, 0);
  EXPECT_EQ(idle.subtype, CMD_CLOSE);
  // The hook is global; left in place it would close the windows of later tests too.
  standardDialogHooks.forceClose = savedForce;
}

}  // namespace
