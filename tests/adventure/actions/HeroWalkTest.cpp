// The hero walk on the adventure screen's test map (grass, 100 points a step): what a step
// records when it boards or leaves a boat, that heroes never meet across the shore, the end
// of the day's movement, a flying hero over objects and guards, allied garrisons passed
// through, the walk that always ends, and the presses that show a route and then walk it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MapViewFixture.h"
#include "adventure/actions/ActionLogReplay.h"
#include "adventure/actions/HeroWalk.h"
#include "adventure/screen/MapActions.h"
#include "engine/MediaFakes.h"
#include "engine/core/Settings.h"
#include "engine/media/SoundManager.h"
#include "engine/ui/TWidget.h"
#include "platform/Clock.h"
#include "world/MapPoint.h"
#include "world/MoveCost.h"
#include "world/WorldHooks.h"

namespace advtest {
namespace {

constexpr int N = 0, E = 2, S = 4;

std::string At(uint32_t p) { return std::to_string(mappoint::X(p)) + "," + std::to_string(mappoint::Y(p)); }

// Routes without a path finder: the given directions, or else straight and diagonal steps
// from the hero to its destination.
class FixedRoute : public RouteProvider {
 public:
  std::vector<int> directions;
  std::vector<RouteStep> BuildRoute(Hero& hero, int) override {
    if (hero.destX < 0) return {};
    std::vector<int> steps = directions;
    if (steps.empty()) {
      int x = hero.placement.x, y = hero.placement.y;
      while (x != hero.destX || y != hero.destY) {
        int dx = (hero.destX > x) - (hero.destX < x), dy = (hero.destY > y) - (hero.destY < y);
        for (int d = 0; d < 8; ++d)
          if (DirectionOffsets[d][0] == dx && DirectionOffsets[d][1] == dy) steps.push_back(d);
        x += dx;
        y += dy;
      }
    }
    return RouteStepsFrom(mappoint::Pack(hero.placement.x, hero.placement.y, hero.placement.level), steps);
  }
  int StepCost(const Hero&, int, int, int, int) override { return 100; }
};

// The real steps, counted; the visits they hand over, recorded.
class RecordingActions : public HeroWalkActions {
 public:
  int steps = 0;
  std::vector<std::string> visits;
  MapCell* MoveHeroStep(int direction, bool lastStep, uint32_t& visitPoint, bool& exhausted, bool automatic,
                        bool& stoppedByGuard, bool remote) override {
    ++steps;
    return HeroWalkActions::MoveHeroStep(direction, lastStep, visitPoint, exhausted, automatic, stoppedByGuard, remote);
  }
  void VisitObject(MapCell*, uint32_t point) override { visits.push_back(At(point)); }
};

class HeroWalkTest : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    platform::SetClockSource(&clock);
    savedAdv_ = advManager;
    advManager = &adv;
    mapActions = &actions;
    adv.routeProvider = &routes;
    savedSettings_ = settings;
    settings.walkSpeed = 4;  // each step shown once, at its end
    settings.showRoute = 1;
    log.clear();
    actions = RecordingActions{};
    worldHooks = WorldHooks{};
    worldHooks.recordHeroStep = [this](const Hero& h, int d, uint32_t to) {
      log.push_back("step " + std::to_string(h.id) + " " + std::to_string(d) + " to " + At(to));
    };
    worldHooks.recordHeroRemoved = [this](const Hero& h, int owner) {
      log.push_back("hero removed " + std::to_string(h.id) + " of " + std::to_string(owner));
    };
    worldHooks.recordHeroPlaced = [this](const Hero& h, int, uint32_t at, bool aboard) {
      log.push_back("hero placed " + std::to_string(h.id) + " at " + At(at) + (aboard ? " aboard" : " ashore"));
    };
    worldHooks.recordBoatMoved = [this](const Boat& b, uint32_t to) {
      log.push_back("boat moved " + std::to_string(b.index) + " to " + At(to));
    };
    worldHooks.recordBoatRemoved = [this](const Boat& b) { log.push_back("boat removed " + std::to_string(b.index)); };
  }
  void TearDown() override {
    worldHooks = WorldHooks{};
    settings = savedSettings_;
    mapActions = nullptr;
    advManager = savedAdv_;
    platform::SetClockSource(nullptr);
    MapViewFixture::TearDown();
  }

  // A fresh map for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Player 0's hero 1 at (x, y), selected (so lifted off the map) with its movement.
  Hero& Walker(int x, int y, int movement, bool aboard = false) {
    Hero& h = AddHero(1, 0, x, y);
    h.movementLeft = h.maxMovement = movement;
    h.flyLevel = h.waterWalkLevel = -1;  // no spells in effect
    if (aboard) {
      h.heroFlags |= HERO_ABOARD;
      Water(x, y);
      Boat& b = AddBoat(x, y, false);
      b.heroAboard = 1;
      b.occupied = 1;
      b.owner = 0;
    }
    adv.SelectHero(1, false, false, true);
    return h;
  }
  MapCell& Water(int x, int y) {
    MapCell& c = game->map.Cell(x, y, 0);
    c.terrain = TERRAIN_WATER;
    return c;
  }
  Boat& AddBoat(int x, int y, bool place) {
    Boat& b = game->boats.emplace_back();
    b.present = 1;
    b.index = static_cast<uint8_t>(game->boats.size() - 1);
    b.placement.x = static_cast<int16_t>(x);
    b.placement.y = static_cast<int16_t>(y);
    b.placement.level = 0;
    if (place) game->PlaceOnMap(b.placement, 8, b.index);
    return b;
  }
  MapCell& Entrance(int x, int y, int objectClass, int32_t data = 0) {
    MapCell& c = game->map.Cell(x, y, 0);
    c.objectClass = objectClass;
    c.data = data;
    c.flags |= CELL_ENTRANCE;
    return c;
  }
  // One step of the selected hero; the visit point as "x,y" when a visit is due.
  std::string Step(int direction, bool last = true) {
    uint32_t point = 0;
    bool exhausted = false, guard = false;
    MapCell* visit = MoveHeroStep(direction, last, point, exhausted, false, guard, false);
    return visit ? At(point) : "";
  }
  void Walk(Hero& h, int x, int y, std::vector<int> directions = {}) {
    h.destX = x;
    h.destY = y;
    h.destLevel = 0;
    routes.directions = std::move(directions);
    adv.WalkSelectedHero(AdvManager::WALK_ALONG_ROUTE);
  }
  std::string Where(const Hero& h) { return std::to_string(h.placement.x) + "," + std::to_string(h.placement.y); }
  // An event of a left press on the map cell (x, y) as the view shows it now.
  InputEvent Press(int x, int y, int modifiers = 0) {
    InputEvent e;
    e.type = EVENT_COMMAND;
    e.subtype = CMD_PRESSED;
    e.item = 0;
    e.modifiers = modifiers;
    e.x = 32 * (x - adv.viewX) + 16;
    e.y = 8 + 32 * (y - adv.viewY) + 16;
    return e;
  }

  platform::ManualClock clock{1000};
  FixedRoute routes;
  RecordingActions actions;
  std::vector<std::string> log;

 private:
  AdvManager* savedAdv_ = nullptr;
  Settings savedSettings_;
};

TEST_F(HeroWalkTest, BoardingAndLandingAreRecordedAsTheHeroAndBoatChangingPlacesWithoutAStep) {
  {
    SCOPED_TRACE("boarding");
    Hero& h = Walker(5, 5, 1000);
    Water(6, 5);
    AddBoat(6, 5, true);
    Step(E);
    EXPECT_EQ(log, (std::vector<std::string>{"hero removed 1 of 0", "boat removed 0", "hero placed 1 at 6,5 aboard"}));
    EXPECT_EQ(Where(h), "6,5");
  }
  Restart();
  {
    SCOPED_TRACE("landing");
    Hero& h = Walker(5, 5, 1000, true);
    game->map.Cell(6, 5, 0).objectClass = 3;  // a landing cell
    EXPECT_EQ(Step(E), "6,5");                // the landing is the visit of the landing cell
    EXPECT_EQ(log, (std::vector<std::string>{"hero removed 1 of 0", "boat moved 0 to 5,5", "hero placed 1 at 6,5 ashore"}));
    EXPECT_EQ(Where(h), "6,5");
    // The boat waits at the shore, empty.
    EXPECT_EQ(game->map.Cell(5, 5, 0).objectClass, 8);
    EXPECT_EQ(game->boats[0].occupied, 0);
  }
  Restart();
  {
    SCOPED_TRACE("a plain step");
    Walker(5, 5, 1000);
    Step(S);
    EXPECT_EQ(log, (std::vector<std::string>{"step 1 4 to 5,6"}));
  }
}

// A sound device of fakes for one test: the samples asked for are counted by name.
class FakeSound {
 public:
  FakeSound() {
    platform::SetAudioMixer(&mixer_);
    SetMediaHost(&host_);
    savedBudget_ = memoryBudget;
    memoryBudget = 8000;
    settings.soundVolume = 9;
    sound_ = std::make_unique<SoundManager>();
    sound_->SetWorkers(std::make_unique<TestWorkers>());
    sound_->SetSampleSource(&samples);
    soundManager = sound_.get();
    opened = sound_->Open(-1) == 0;
    sound_->AllowSounds();
  }
  ~FakeSound() {
    sound_.reset();  // before the mixer it plays on goes
    soundManager = nullptr;
    memoryBudget = savedBudget_;
    SetMediaHost(nullptr);
    platform::SetAudioMixer(nullptr);
  }
  int Asked(const std::string& name) const {
    int n = 0;
    for (const auto& [sample, count] : samples.gets)
      if (sample.find(name) != std::string::npos) n += count;
    return n;
  }
  TestSamples samples;
  bool opened = false;

 private:
  FakeMixer mixer_;
  TestHost host_;
  std::unique_ptr<SoundManager> sound_;
  int32_t savedBudget_ = 0;
};

// Boarding fades the hero from the shore into the boat, with the vanish sound; a plain step
// and a landing do not.
TEST_F(HeroWalkTest, BoardingPlaysTheVanishEffect) {
  const struct {
    const char* what;
    bool aboard;
    int objectClass;  // of the cell ahead, east
    int fades;
  } cases[] = {{"boarding", false, 8, 1}, {"a plain step", false, 0, 0}, {"landing", true, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    FakeSound sound;
    ASSERT_TRUE(sound.opened);
    Walker(5, 5, 1000, c.aboard);
    if (c.objectClass == 8) {
      Water(6, 5);
      AddBoat(6, 5, true);
    } else {
      game->map.Cell(6, 5, 0).objectClass = c.objectClass;
    }
    Step(E);
    EXPECT_EQ(sound.Asked("killfade"), c.fades);
    adv.ReleaseAmbientSounds();  // while the device they play on is there
  }
}

// The landing as the action log keeps it: undone, the hero is back aboard at sea and the boat
// off the map; redone (and replayed whole), the hero stands ashore and the boat waits.
TEST_F(HeroWalkTest, ALandingUndoneAndRedoneRestoresHeroAndBoat) {
  worldHooks = WorldHooks{};
  InstallActionLogHooks();
  Hero& h = Walker(5, 5, 1000, true);
  game->map.Cell(6, 5, 0).objectClass = 3;
  game->actionLog.Clear();
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), uint16_t{0});
  const uint16_t fogBefore = game->map.Visibility(8, 5, 0);
  Step(E);
  const auto& entries = game->actionLog.Entries();
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[0]->GetType(), ActionKind::HeroRemoved);
  EXPECT_EQ(entries[1]->GetType(), ActionKind::BoatMoved);
  EXPECT_EQ(entries[2]->GetType(), ActionKind::HeroPlaced);
  adv.PutSelectedHeroOnMap(false, false);
  const uint16_t fogAfter = game->map.Visibility(8, 5, 0);
  ASSERT_NE(fogBefore, fogAfter);

  // (The landing cell's visit, not the step, takes the hero's in-boat flag away.)
  h.heroFlags &= ~HERO_ABOARD;
  auto landed = [&] {
    EXPECT_EQ(Where(h), "6,5");
    EXPECT_FALSE(h.heroFlags & HERO_ABOARD);
    EXPECT_EQ(game->map.Cell(6, 5, 0).objectClass, 34);
    EXPECT_EQ(game->map.Cell(5, 5, 0).objectClass, 8);
    EXPECT_EQ(game->map.Visibility(8, 5, 0), fogAfter);
  };
  landed();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) UndoLoggedAction(**it);
  EXPECT_EQ(Where(h), "5,5");
  EXPECT_TRUE(h.heroFlags & HERO_ABOARD);
  EXPECT_EQ(h.owner, 0);
  EXPECT_FALSE(game->boats[0].placement.placed);
  EXPECT_EQ(game->map.Cell(5, 5, 0).objectClass, 34);
  EXPECT_EQ(game->map.Cell(6, 5, 0).objectClass, 3);
  EXPECT_EQ(game->map.Visibility(8, 5, 0), fogBefore);
  for (const auto& e : entries) RedoLoggedAction(*e, false);
  landed();

  // The whole replay of the player's own entries ends as it began, with the hero selected.
  const size_t size = entries.size();
  EXPECT_FALSE(game->ActionLogHasOtherPlayers());
  ReplayActionLog();
  adv.PutSelectedHeroOnMap(false, false);
  landed();
  EXPECT_EQ(game->actionLog.Size(), size) << "a replay records nothing";
  EXPECT_EQ(game->players[0].selectedHero, 1);
  EXPECT_FALSE(replayingActionLog);
}

TEST_F(HeroWalkTest, HeroesMeetInBoatsOrOnLandButNeverAcrossTheShore) {
  struct Case {
    const char* name;
    bool otherAboard;
    std::string visit;
  } cases[] = {{"the other on a landing cell", false, ""}, {"both in boats", true, "6,5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero& h = Walker(5, 5, 1000, true);
    Hero& other = AddHero(2, 1, 6, 5);
    if (c.otherAboard) {
      other.heroFlags |= HERO_ABOARD;
      Water(6, 5);
    } else {
      game->map.Cell(6, 5, 0).objectClass = 34;
      other.placement.savedClass = 3;  // the landing cell under the other hero
    }
    EXPECT_EQ(Step(E), c.visit);
    EXPECT_EQ(Where(h), "5,5");  // a meeting does not move the hero either
    EXPECT_TRUE(log.empty());
    Restart();
  }
}

TEST_F(HeroWalkTest, MovementEndsWhenWhatIsLeftCannotPayTheCheapestStepOn) {
  // A step on grass costs 100; on a road (type 1) the next step costs 75.
  struct Case {
    int movement;
    bool road;
    int left;
  } cases[] = {{250, false, 150}, {199, false, 0}, {200, false, 100}, {180, true, 80}, {160, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.movement << (c.road ? " to a road" : ""));
    Hero& h = Walker(5, 5, c.movement);
    if (c.road) game->map.Cell(6, 5, 0).road = 1;
    Step(E, false);
    EXPECT_EQ(h.movementLeft, c.left);
    Restart();
  }
  // With nothing left the next step is not paid and the hero stays.
  Hero& h = Walker(5, 5, 0);
  uint32_t point = 0;
  bool exhausted = false, guard = false;
  EXPECT_EQ(MoveHeroStep(E, false, point, exhausted, false, guard, false), nullptr);
  EXPECT_TRUE(exhausted);
  EXPECT_EQ(Where(h), "5,5");
}

TEST_F(HeroWalkTest, ARouteBeyondTodaysMovementStopsWhereTheMovementEndsAndShowsTheRestForLater) {
  Hero& h = Walker(5, 5, 250);
  Walk(h, 10, 5);
  EXPECT_EQ(Where(h), "7,5");
  EXPECT_EQ(h.movementLeft, 0);
  EXPECT_EQ(h.destX, 10);
  EXPECT_TRUE(adv.routeShown);
  EXPECT_EQ(adv.GetRouteMark(8, 5, 0), 2 + TurnShape(E, E) + 25);
  EXPECT_EQ(adv.GetRouteMark(10, 5, 0), 1 + 25);
  EXPECT_FALSE(adv.moveButtonEnabled);
}

TEST_F(HeroWalkTest, AFlyingHeroPassesObjectsAndGuardsUntilItsDestination) {
  struct Case {
    const char* name;
    bool flying;
    std::string end;
    std::vector<std::string> visits;
  } cases[] = {{"walking", false, "5,5", {"6,5"}}, {"flying", true, "8,5", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero& h = Walker(5, 5, 1000);
    if (c.flying) h.flyLevel = 3;
    Entrance(6, 5, 79);  // visited from beside
    Entrance(7, 6, 54);  // a wandering monster guards (6..8, 5..7)
    game->MarkMonsterGuardedCells();
    Walk(h, 8, 5, {E, E, E});
    EXPECT_EQ(Where(h), c.end);
    EXPECT_EQ(actions.visits, c.visits);
    EXPECT_EQ(h.destX, -1);  // reached and stopped by the guard, or visiting
    Restart();
  }
}

TEST_F(HeroWalkTest, AHumansHeroWalksThroughItsOwnSidesGarrisonOnItsWayElsewhere) {
  struct Case {
    const char* name;
    int owner;
    int destination;
    std::string end;
    std::vector<std::string> visits;
  } cases[] = {{"own, on the way", 0, 7, "7,5", {}},
               {"enemy, on the way", 1, 7, "6,5", {"6,5"}},
               {"own, the destination", 0, 6, "6,5", {"6,5"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero& h = Walker(5, 5, 1000);
    game->garrisons.resize(1);
    game->garrisons[0].owner = static_cast<int8_t>(c.owner);
    Entrance(6, 5, 33, 0);
    Walk(h, c.destination, 5);
    EXPECT_EQ(Where(h), c.end);
    EXPECT_EQ(actions.visits, c.visits);
    Restart();
  }
}

TEST_F(HeroWalkTest, AWalkEndsAtTheFirstStepThatNeitherMovesNorCosts) {
  // The route no longer fits the map: its first step runs into a blocked cell. The steps
  // after it would take the hero somewhere it never meant to go.
  Hero& h = Walker(5, 5, 1000);
  game->map.Cell(6, 5, 0).flags |= CELL_BLOCKED;
  Walk(h, 6, 7, {E, S, S});
  EXPECT_EQ(actions.steps, 1);
  EXPECT_EQ(Where(h), "5,5");
  EXPECT_EQ(h.movementLeft, 1000);

  // Without map actions no step does anything either.
  mapActions = nullptr;
  Walk(h, 6, 7, {S, S});
  EXPECT_EQ(Where(h), "5,5");
}

TEST_F(HeroWalkTest, AFirstPressShowsTheRouteAndASecondOnTheSameCellWalksIt) {
  Hero& h = Walker(5, 5, 1000);
  adv.OnMapViewPressed(Press(8, 6));
  EXPECT_EQ(Where(h), "5,5");
  EXPECT_EQ(h.destX, 8);
  EXPECT_TRUE(adv.routeShown);
  EXPECT_EQ(adv.GetRouteMark(8, 6, 0), 1);
  adv.OnMapViewPressed(Press(8, 6, MOD_CTRL));  // Ctrl only aims
  EXPECT_EQ(Where(h), "5,5");
  adv.OnMapViewPressed(Press(8, 6));
  EXPECT_EQ(Where(h), "8,6");
  EXPECT_EQ(h.destX, -1);
  EXPECT_FALSE(adv.routeShown);

  // Without "Show Route" the first press walks; an unexplored cell is not pressed at all.
  settings.showRoute = 0;
  game->map.Visibility(8, 9, 0) = 0;
  adv.OnMapViewPressed(Press(8, 9));
  EXPECT_EQ(Where(h), "8,6");
  adv.OnMapViewPressed(Press(8, 8));
  EXPECT_EQ(Where(h), "8,8");
}

}  // namespace
}  // namespace advtest
