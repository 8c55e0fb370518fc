// The visits of map objects on the adventure screen's test map: the class dispatch to each
// family's handler, the quiet visit's price, the visit sounds, an object taken off the map,
// the pickup effect's own random numbers, the shipyard, the vortex's toll, the scholars' spell
// exchange, boats boarded and left, teleporters and gates, and map data that names nothing.
#include <map>
#include <string>
#include <vector>

#include "MapViewFixture.h"
#include "adventure/actions/ActionLogReplay.h"
#include "adventure/actions/VisitBoats.h"
#include "adventure/actions/Visits.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "net/MapMessages.h"
#include "world/ActionLog.h"
#include "world/ComputerPlayer.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace advtest {
namespace {

// Every box a visit shows, as its text; questions take the prepared answer.
class RecordingDialogs : public VisitDialogs {
 public:
  // Holds the boxes in the order they appeared, each reduced to one string, so a test can compare
  // the whole run of boxes with one expected list.
  std::vector<std::string> shown;
  bool answer = true;
  void Tell(const std::string& text, int x, int y) override {
    // The position is added only when x is not negative: a box placed at 208,40 with text 52
    // becomes "g52 @208,40", one without a position plain "g52".
    shown.push_back(text + (x >= 0 ? " @" + std::to_string(x) + "," + std::to_string(y) : ""));
  }
  bool Ask(const std::string& text) override {
    // The question is noted before the answer is given, so a declined offer still leaves its "? "
    // entry.
    shown.push_back("? " + text);
    return answer;
  }
  void TellWithComponents(const std::string& text, const std::vector<std::pair<int, int>>& components) override {
    // Keeps just the number of components, so two boxes with the same text and equally many
    // components look alike here.
    shown.push_back(text + " [" + std::to_string(components.size()) + "]");
  }
};

// The family handler each visit reaches, as "family class".
class RecordingHandlers : public VisitHandlers {
 public:
  std::vector<std::string> calls;
  // Reads the class from the cell at the moment of the call, so the note shows what the handler
  // was really given.
  void Note(const char* family, const MapCell& c) {
    calls.push_back(std::string(family) + " " + std::to_string(c.objectClass));
  }
  void EncounterMonster(Hero&, MapCell& c, uint32_t, bool) override { Note("monster", c); }
  void Capture(Hero&, MapCell& c, uint32_t, bool) override { Note("capture", c); }
  void PickUp(Hero&, MapCell& c, uint32_t, bool) override { Note("pickup", c); }
  void OpenRewardBox(Hero&, MapCell& c, uint32_t, bool) override { Note("reward", c); }
  void VisitLearningSite(Hero&, MapCell& c, uint32_t, bool) override { Note("learning", c); }
  void RaidCreatureBank(Hero&, MapCell& c, uint32_t, bool) override { Note("bank", c); }
  void VisitKnowledgeSite(Hero&, MapCell& c, uint32_t, bool) override { Note("knowledge", c); }
  void VisitSeerHut(Hero&, MapCell& c, uint32_t, bool) override { Note("seer", c); }
  // The two ids are noted in argument order: "fight 1 3" means hero 1 came first in the call and
  // hero 3 second.
  void FightHero(Hero& a, Hero& b) override {
    calls.push_back("fight " + std::to_string(a.id) + " " + std::to_string(b.id));
  }
  void RunHeroTrade(Hero& a, Hero& b) override {
    calls.push_back("trade " + std::to_string(a.id) + " " + std::to_string(b.id));
  }
  void ComputerHeroesMeet(Hero& a, Hero& b) override {
    calls.push_back("meet " + std::to_string(a.id) + " " + std::to_string(b.id));
  }
};

// Indices into a player's resources, used where the shipyard's price is checked.
constexpr int GOLD = 6, WOOD = 0;

// Puts recorders in place of the dialogs, the family handlers and three world hooks, all reached
// through globals. A test prepares cells and heroes, calls a visit function, then compares
// dialogs.shown, handlers.calls and log. Since the globals point into this object, TearDown must
// detach them before it is destroyed.
class VisitsTest : public MapViewFixture {
 protected:
  // The base set-up runs first, since the lines below build on its game and adv; TearDown undoes
  // things in the opposite order and calls the base last.
  void SetUp() override {
    MapViewFixture::SetUp();
    savedAdv_ = advManager;
    // Visit code finds the adventure screen through this global, so it has to be the fixture's own
    // screen while a test runs.
    advManager = &adv;
    // A fresh object empties the list and also sets the answer back to yes, so a case that
    // declined does not affect the next one after Restart.
    dialogs = RecordingDialogs{};
    handlers = RecordingHandlers{};
    log.clear();
    visitDialogs = &dialogs;
    visitHandlers = &handlers;
    crossFadesAllowed = false;
    worldHooks = WorldHooks{};
    // Writes a message as its kind followed by its fields, such as "message 7 1234". Messages and
    // the two recording hooks share one log, so their order relative to each other is checked too.
    worldHooks.broadcast = [this](WorldMessage kind, const std::vector<int32_t>& fields) {
      std::string s = "message " + std::to_string(static_cast<int>(kind));
      for (int32_t f : fields) s += " " + std::to_string(f);
      log.push_back(s);
    };
    // This lambda and its neighbours capture the fixture itself, which is why the hooks are
    // replaced by empty ones in TearDown.
    worldHooks.recordHeroTeleport = [this](const Hero& h, uint32_t to) {
      log.push_back("teleport " + std::to_string(h.id) + " to " + At(to));
    };
    // The last argument is left out of the log; the index, the place and the object's data are
    // what the removal tests compare.
    worldHooks.recordObjectRemoved = [this](uint32_t at, int index, int32_t data, int) {
      log.push_back("removed " + std::to_string(index) + " at " + At(at) + " data " + std::to_string(data));
    };
    texts_.clear();
    // Text number i reads "g" and i, so an expected "g135" tells directly which general text the
    // code picked.
    for (int i = 0; i < 600; ++i) texts_.push_back("g" + std::to_string(i));
    for (const std::string& t : texts_) textPointers_.push_back(t.c_str());
    savedTexts_ = generalText;
    savedTextCount_ = generalTextCount;
    generalText = textPointers_.data();
    generalTextCount = static_cast<int>(textPointers_.size());
  }
  void TearDown() override {
    // Switched off here as well, because a test that stopped in the middle of a replay would leave
    // the flag set for the tests after it.
    replayingActionLog = false;
    generalText = savedTexts_;
    generalTextCount = savedTextCount_;
    worldHooks = WorldHooks{};
    crossFadesAllowed = true;
    // Both pointers lead to members of this fixture and would dangle once it is gone.
    visitDialogs = nullptr;
    visitHandlers = nullptr;
    advManager = savedAdv_;
    MapViewFixture::TearDown();
  }
  // Gives each row of a table-driven test a new map, new players and empty recorders. References
  // to heroes, cells or boats taken before the call must be fetched again afterwards, as must
  // values a test wrote into the game.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Leaves the level out, which is enough here because P packs its points on level 0.
  static std::string At(uint32_t p) { return std::to_string(mappoint::X(p)) + "," + std::to_string(mappoint::Y(p)); }
  static uint32_t P(int x, int y) { return mappoint::Pack(x, y, 0); }

  // Turns a plain cell into an object's entrance by writing the cell alone. No template or object
  // is made and objectIndex keeps its value, so tests about removal or drawing use AddObject
  // instead. Other flags stay, since the entrance bit is added to them.
  MapCell& Entrance(int x, int y, int objectClass, int32_t data = 0, int subtype = 0) {
    MapCell& c = game->map.Cell(x, y, 0);
    c.objectClass = objectClass;
    c.data = data;
    c.subtype = static_cast<int16_t>(subtype);
    c.flags |= CELL_ENTRANCE;
    return c;
  }
  // Player 0's hero 1, selected (lifted off the map).
  Hero& Visitor(int x, int y) {
    Hero& h = AddHero(1, 0, x, y);
    // Both values get 1500, so a visit that uses up movement shows as a difference from a full
    // day.
    h.movementLeft = h.maxMovement = 1500;
    adv.SelectHero(1, false, false, false);
    return h;
  }
  // The game returns an index into its boats, and the reference is looked up from that.
  Boat& AddBoat(int x, int y) {
    int index = game->AddBoat(x, y, 0, -1, true, 0);
    return game->boats[index];
  }

  RecordingDialogs dialogs;
  RecordingHandlers handlers;
  std::vector<std::string> log;

 private:
  AdvManager* savedAdv_ = nullptr;
  std::vector<std::string> texts_;
  std::vector<const char*> textPointers_;
  const char* const* savedTexts_ = nullptr;
  int savedTextCount_ = 0;
};

TEST_F(VisitsTest, DispatchReachesEachClassFamilysHandler) {
  // The families of the visit table; the rows built here (boats, teleporters, texts, towers,
  // heroes, the shipyard) reach no family handler, nor do classes without a visit.
  const std::map<std::string, std::vector<int>> families = {
      {"monster", {54}},
      {"capture", {17, 20, 33, 42, 53, 62, 98}},
      {"pickup", {5, 12, 22, 29, 39, 55, 79, 81, 82, 86, 93, 101, 105, 109, 112}},
      {"reward", {6}},
      {"learning", {4, 11, 14, 23, 28, 30, 31, 32, 38, 41, 47, 48, 49, 51, 52, 56, 61, 64, 88, 89, 90, 92, 94, 96,
                    100, 102, 107, 110, 113}},
      {"bank", {16, 24, 25, 63, 84, 85, 108}},
      {"knowledge", {2, 7, 9, 10, 13, 15, 35, 37, 57, 59, 78, 91, 95, 99, 104, 106}},
      {"seer", {83}},
  };
  // Turns the table round, from family lists to one expected note per class. A class that is
  // absent here must reach no handler, so a new handler row in the dispatch needs a new entry in
  // the table above.
  std::map<int, std::string> expected;
  for (const auto& [family, classes] : families)
    for (int cls : classes) expected[cls] = family + " " + std::to_string(cls);
  Hero& hero = Visitor(5, 5);
  // Starts below zero and runs well past the highest class in the table, 113, so numbers outside
  // the known classes go through the dispatch as well.
  for (int cls = -1; cls < 170; ++cls) {
    handlers.calls.clear();
    // The same cell is rewritten for each class with data -1, so nothing left by the previous
    // class can steer the next visit.
    MapCell& cell = Entrance(6, 5, cls, -1);
    DispatchVisit(hero, &cell, P(6, 5), false);
    if (expected.count(cls)) {
      EXPECT_EQ(handlers.calls, std::vector<std::string>{expected[cls]}) << "class " << cls;
    } else {
      // The front() in the message is evaluated only when the check fails, that is when the list
      // has an entry; on an empty list it would be undefined.
      EXPECT_TRUE(handlers.calls.empty()) << "class " << cls << ": " << handlers.calls.front();
    }
  }
  EXPECT_TRUE(dialogs.shown.empty());  // quiet visits show nothing
}

TEST_F(VisitsTest, TextOnlyRowsShowTheirTextWithMessagesAndNothingQuietly) {
  Hero& hero = Visitor(5, 5);
  // The quiet visit comes first and must leave the list empty; the same cell visited with messages
  // then adds exactly one box. The list is emptied at the end so the next class starts from
  // nothing.
  for (int cls : {27, 44, 80}) {
    MapCell& cell = Entrance(6, 5, cls);
    DispatchVisit(hero, &cell, P(6, 5), false);
    EXPECT_TRUE(dialogs.shown.empty()) << cls;
    DispatchVisit(hero, &cell, P(6, 5), true);
    EXPECT_EQ(dialogs.shown.size(), 1u) << cls;
    dialogs.shown.clear();
  }
}

TEST_F(VisitsTest, AWatchtowerRevealsRadius20ForTheTeamAndTellsTheOtherMachines) {
  // Everything is hidden first; otherwise a cell already visible would pass the check without the
  // tower having done anything.
  std::fill(game->map.visibility.begin(), game->map.visibility.end(), 0);
  Hero& hero = Visitor(5, 5);
  MapCell& tower = Entrance(6, 5, 58);
  DispatchVisit(hero, &tower, P(6, 5), false);
  // The fields are the tower's packed position, 0 and the radius 20. The whole log is compared, so
  // a second message would fail as well.
  EXPECT_EQ(log, std::vector<std::string>{"message 8 " + std::to_string(P(6, 5)) + " 0 20"});
  // Bit 0 belongs to player 0. Cell 25,5 lies 19 columns from the tower at 6,5 and so within 20,
  // while 30,30 is 24 columns and 25 rows away and must stay hidden.
  EXPECT_TRUE(game->map.visibility[game->map.CellIndex(25, 5, 0)] & 1);
  EXPECT_FALSE(game->map.visibility[game->map.CellIndex(30, 30, 0)] & 1);
}

TEST_F(VisitsTest, AQuietVisitClearsAReachedDestinationAndCostsOnePoint) {
  // From 500 points one is taken, leaving 499; from 0 nothing is taken, so movement does not go
  // negative. The third hero is bound for column 9, not for the visited column 6, and keeps his
  // destination although he pays his last point.
  struct Case {
    int movement, destX, left;
    bool cleared;
  } cases[] = {{500, 6, 499, true}, {0, 6, 0, true}, {1, 9, 0, false}};
  for (const Case& c : cases) {
    Restart();
    Hero& hero = Visitor(5, 5);
    hero.movementLeft = c.movement;
    hero.destX = c.destX;
    hero.destY = 5;
    hero.destLevel = 0;
    MapCell& cell = Entrance(6, 5, 27);
    VisitObjectQuietly(hero, &cell, P(6, 5));
    EXPECT_EQ(hero.movementLeft, c.left);
    // A destX of -1 stands for no destination.
    EXPECT_EQ(hero.destX, c.cleared ? -1 : c.destX);
  }
}

TEST_F(VisitsTest, VisitSoundsByClassAndAMinesByItsGuards) {
  // Mine 0 gets four guards and mine 1 is left as created, which gives the two different sounds.
  // Index 77 is beyond these two entries and must sound like an unguarded mine instead of being
  // looked up.
  game->mines.resize(2);
  game->mines[0].guardType = 3;
  game->mines[0].guardCount = 4;
  const struct {
    int cls;
    int32_t data;
    const char* sample;
  } cases[] = {
      {53, 0, "mystery.wav"}, {53, 1, "flagmine.wav"}, {53, 77, "flagmine.wav"},  // a mine index beyond the list
      {111, 0, "Danger.wav"}, {87, 0, "Store.wav"},    {103, 0, "Cavehead.wav"},
      {3, 0, ""},             {114, 0, ""},            {-5, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VisitSoundFor(c.cls, c.data), c.sample) << c.cls << " " << c.data;
}

TEST_F(VisitsTest, RemovingAnObjectTakesItsFirstEntryFromEveryCellOnTheMapAndTellsTheLogAndPeers) {
  // A 3 x 2 object whose anchor stands in column 1: its left column lies off the map.
  int t = AddTemplate(12, 3, 2);
  // The anchor is the object's lower right cell: at 1,4 a 3 x 2 object covers columns -1 to 1 and
  // rows 3 to 4. Four of its six cells are therefore on the map, and the removal must step over
  // the other two.
  int index = AddObject(t, 1, 4, 2, 77);
  MapCell& anchor = game->map.Cell(1, 4, 0);
  // A second entry of the same object in the anchor cell stays.
  anchor.drawEntries.push_back(anchor.drawEntries.front());
  RemoveMapObject(&anchor, P(1, 4), true);
  EXPECT_EQ(anchor.data, -1);
  // The anchor held two entries of this object and one is taken, so one remains. Removing by index
  // alone, without stopping at the first match, would leave none.
  EXPECT_EQ(std::count_if(anchor.drawEntries.begin(), anchor.drawEntries.end(),
                          [&](const DrawEntry& e) { return e.objectIndex == index; }),
            1);
  for (auto [x, y] : {std::pair{0, 4}, {0, 3}, {1, 3}}) {
    const auto& e = game->map.Cell(x, y, 0).drawEntries;
    EXPECT_TRUE(std::none_of(e.begin(), e.end(), [&](const DrawEntry& d) { return d.objectIndex == index; }))
        << x << "," << y;
  }
  // The log entry comes before the message, and it carries data 77, the value from before the
  // removal set it to -1. An undo needs that old value.
  EXPECT_EQ(log, (std::vector<std::string>{"removed " + std::to_string(index) + " at 1,4 data 77",
                                           "message 7 " + std::to_string(P(1, 4))}));

  // An object index beyond the list does nothing.
  log.clear();
  // Data 5 is there so that a removal that went ahead would be seen, since it would turn the value
  // into -1.
  MapCell& bad = Entrance(9, 9, 12, 5);
  bad.objectIndex = 999;
  RemoveMapObject(&bad, P(9, 9), true);
  EXPECT_EQ(bad.data, 5);
  EXPECT_TRUE(log.empty());
}

// The replay takes a picked-up object off its cell again through the same removal, unrecorded;
// an entry whose cell now holds another object changes nothing.
TEST_F(VisitsTest, APickupUndoneAndRedoneLeavesTheCellAsThePickupDid) {
  // The fixture's recording hooks write strings, but this test needs real entries in the action
  // log. The hooks are therefore emptied and installed anew, with just the broadcast recorder
  // carried over.
  const auto broadcast = worldHooks.broadcast;
  worldHooks = WorldHooks{};
  worldHooks.broadcast = broadcast;
  InstallActionLogHooks();
  Visitor(5, 5);
  // Two cells wide and anchored at 7,5, so it is also drawn on 6,5. That second cell shows whether
  // undo and redo treat the whole object or merely its anchor.
  const int pile = AddObject(AddTemplate(79, 2, 1), 7, 5, 1, 42);
  MapCell& cell = game->map.Cell(7, 5, 0);
  // Drops whatever the set-up recorded, so that the single entry counted below can only come from
  // the pickup.
  game->actionLog.Clear();
  RemoveObjectWithEffect(&cell, P(7, 5), 1);
  ASSERT_EQ(game->actionLog.Size(), 1u);
  // A reference into the log, used for the rest of the test. It relies on the replay adding
  // nothing to the log.
  const LoggedAction& entry = *game->actionLog.Entries()[0];
  ASSERT_EQ(entry.GetType(), ActionKind::ObjectRemoved);
  EXPECT_EQ(cell.data, -1);

  // Has to be on before the first undo, since undo and redo change the map through the usual code,
  // which would otherwise record those changes as new actions.
  replayingActionLog = true;
  // Undo must bring back the object index, the data 42 and the drawing on both cells, because the
  // redo below removes the object on the strength of them.
  UndoLoggedAction(entry);
  EXPECT_EQ(cell.objectIndex, pile);
  EXPECT_EQ(cell.data, 42);
  EXPECT_FALSE(game->map.Cell(6, 5, 0).drawEntries.empty());
  RedoLoggedAction(entry, false);
  EXPECT_EQ(cell.data, -1);
  EXPECT_TRUE(cell.drawEntries.empty());
  EXPECT_TRUE(game->map.Cell(6, 5, 0).drawEntries.empty());

  UndoLoggedAction(entry);
  // The entry remembers which object was taken. With a different index in the cell the redo must
  // stop before changing anything, so data 42 and the drawing on 6,5 survive.
  cell.objectIndex = static_cast<int16_t>(pile + 1);  // another object stands there now
  RedoLoggedAction(entry, false);
  replayingActionLog = false;
  EXPECT_EQ(cell.data, 42);
  EXPECT_FALSE(game->map.Cell(6, 5, 0).drawEntries.empty());
  EXPECT_EQ(game->actionLog.Size(), 1u) << "the replay records nothing";
}

TEST_F(VisitsTest, ThePickupEffectLeavesTheSharedGeneratorAlone) {
  // Only the machines that show a move play its effect, so its sample is drawn by the local
  // generator: the shared sequence goes on the same with or without the effect.
  showMoves = true;
  SeedRandom(4242);
  // Values in a braced list are evaluated from left to right, so the three draws have a fixed
  // order and can be compared one by one below.
  const int expected[3] = {RandomInRange(0, 1000), RandomInRange(0, 1000), RandomInRange(0, 1000)};
  // The same seed again starts the same sequence; a single shared draw made by the effects would
  // shift it, and the comparison below would fail.
  SeedRandom(4242);
  for (int effect : {1, 0, 1, 5}) PlayVanishEffect(effect);
  for (int e : expected) EXPECT_EQ(RandomInRange(0, 1000), e);
}

TEST_F(VisitsTest, ShipyardFlagsQuietlyAndSellsABoatOnlyWhenOneCanBeAdded) {
  // One row per outcome. Rows with gold 5000 can afford the boat, so a refusal there must come
  // from the spot, the number of boats or the answer; 999 is one short of the 1000 gold asked.
  struct Case {
    const char* name;
    uint32_t spotX;
    bool spotBoat;
    int boats;
    int gold;
    bool answer;
    bool withMessages;
    std::vector<std::string> shown;
    bool bought;
  };
  // The description pointer may be null, and adding a null pointer to a string is undefined, so an
  // empty text takes its place.
  const std::string offer = std::string("? ") + (neutralBuildingDescriptions[6] ? neutralBuildingDescriptions[6] : "");
  const Case cases[] = {
      {"quiet", 12, false, 0, 5000, true, false, {}, false},
      {"no spot", 255, false, 0, 5000, true, true, {"g135"}, false},
      {"spot off the map", 200, false, 0, 5000, true, true, {"g135"}, false},
      {"spot holds a boat", 12, true, 0, 5000, true, true, {"g52 @208,40"}, false},
      {"64 boats, spot free", 12, false, 64, 5000, true, true, {"g52 @208,40"}, false},
      {"too poor", 12, false, 0, 999, true, true, {"g330"}, false},
      {"declined", 12, false, 0, 5000, false, true, {offer}, false},
      {"bought", 12, false, 0, 5000, true, true, {offer}, true},
  };
  for (const Case& c : cases) {
    Restart();
    Visitor(5, 5);
    dialogs.answer = c.answer;
    game->players[0].resources[GOLD] = c.gold;
    game->players[0].resources[WOOD] = 20;
    // Player 1 is put on another team and given the yard, so the visit has to change the owner and
    // not just flag a yard nobody holds.
    game->scenarioHeader.team[1] = 1;
    game->players[1].flaggedObjects.push_back(P(10, 10));
    // Lays the boats out in rows of ten from 20,20; the 64th stands at 23,26. None of them is on
    // the spot 12,10, so in that row the number of boats alone forbids the sale.
    for (int i = 0; i < c.boats; ++i) AddBoat(20 + i % 10, 20 + i / 10);
    if (c.spotBoat) AddBoat(c.spotX, 10);
    // Counted after the row's own boats are placed, so the check below measures what the visit
    // added.
    const int boatsBefore = game->CountBoats();
    // The yard's data holds the owner in the low byte, the boat spot's column in the next and its
    // row in the third. Spot 12,10 with owner 1 gives 1 + 12 * 256 + 10 * 65536 = 658433. A column
    // of 255 or 200 gives no usable spot.
    MapCell& yard = Entrance(10, 10, 87, static_cast<int32_t>(1 | (c.spotX << 8) | (10u << 16)));
    VisitShipyard(yard, P(10, 10), c.withMessages);
    EXPECT_EQ(yard.data & 0xFF, 0) << c.name;  // the current player's, quiet or not
    EXPECT_EQ(game->players[0].flaggedObjects.size(), 1u) << c.name;
    EXPECT_EQ(dialogs.shown, c.shown) << c.name;
    EXPECT_EQ(game->CountBoats(), boatsBefore + (c.bought ? 1 : 0)) << c.name;
    // A sale costs 1000 gold and 10 wood, so 5000 and 20 become 4000 and 10. In the other rows
    // both must be untouched.
    EXPECT_EQ(game->players[0].resources[GOLD], c.gold - (c.bought ? 1000 : 0)) << c.name;
    EXPECT_EQ(game->players[0].resources[WOOD], c.bought ? 10 : 20) << c.name;
    if (c.bought) {
      // Class 8 marks a boat, so the new one must stand on the spot named by the yard's data.
      EXPECT_EQ(game->map.Cell(12, 10, 0).objectClass, 8) << c.name;
    }
  }
}

TEST_F(VisitsTest, VortexTollHalvesTheWeakestStackOfAHumansHero) {
  creatureTraits[1].fightValue = 10;
  creatureTraits[2].fightValue = 100;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> army;  // type, count
    bool computer, ward, withMessages;
    std::vector<std::pair<int, int>> after;
    bool told;
  };
  // Nine of creature 1 make 9 * 10 = 90 against 100 for one of creature 2, so the first stack
  // pays. Half is rounded down: 9 becomes 4 and 7 becomes 3. One creature becomes 0, which empties
  // its slot to type -1, unless it is the hero's last stack; then it stays, but the box is still
  // shown.
  const Case cases[] = {
      {"weakest halved", {{1, 9}, {2, 1}}, false, false, true, {{1, 4}, {2, 1}}, true},
      {"lone creature among stacks emptied", {{2, 5}, {1, 1}}, false, false, true, {{2, 5}, {-1, 0}}, true},
      {"lone stack of one stays", {{1, 1}}, false, false, true, {{1, 1}}, true},
      {"lone stack halved", {{2, 7}}, false, false, true, {{2, 3}}, true},
      {"first of equal worth", {{1, 10}, {2, 1}, {1, 10}}, false, false, true, {{1, 5}, {2, 1}, {1, 10}}, true},
      {"quiet: no box", {{1, 9}, {2, 1}}, false, false, false, {{1, 4}, {2, 1}}, false},
      {"computer pays nothing", {{1, 9}, {2, 1}}, true, false, true, {{1, 9}, {2, 1}}, false},
      {"the ward protects", {{1, 9}, {2, 1}}, false, true, true, {{1, 9}, {2, 1}}, false},
      {"a creature beyond the table", {{500, 9}, {2, 1}}, false, false, true, {{500, 4}, {2, 1}}, true},
  };
  for (const Case& c : cases) {
    Restart();
    // Written after Restart, so these worths hold for the row whatever the set-up does to the
    // table.
    creatureTraits[1].fightValue = 10;
    creatureTraits[2].fightValue = 100;
    Hero& hero = Visitor(5, 5);
    game->players[0].isHuman = c.computer ? 0 : 1;
    // The ward works from a worn slot; here it is put in slot 3.
    if (c.ward) hero.worn[3].id = VORTEX_WARD_ARTIFACT;
    // Clears the army AddHero may have given him, so the row's stacks are the only ones weighed.
    hero.army = Army{};
    for (size_t i = 0; i < c.army.size(); ++i) {
      hero.army.types[i] = c.army[i].first;
      hero.army.counts[i] = c.army[i].second;
    }
    PayVortexToll(hero, c.withMessages);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(hero.army.types[i], c.after[i].first) << c.name << " slot " << i;
      EXPECT_EQ(hero.army.counts[i], c.after[i].second) << c.name << " slot " << i;
    }
    EXPECT_EQ(dialogs.shown.size(), c.told ? 1u : 0u) << c.name;
  }
}

TEST_F(VisitsTest, ScholarsShareTheSpellsTheirLevelsAllow) {
  // Gives the first five spells one level each, so a list of known spells is also a list of levels
  // when the limits are checked.
  for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) spellTraits[s].level = 1 + s % 5;
  struct Case {
    const char* name;
    int scholarA, wisdomA, scholarB, wisdomB;
    bool bookA, bookB;
    std::vector<int> aKnows, bKnows;
    std::vector<int> aLearns, bLearns;
  };
  // Spell s has level 1 + s % 5: spells 0-4 are levels 1-5.
  const Case cases[] = {
      {"no scholar", 0, 3, 0, 3, true, true, {0}, {1}, {}, {}},
      {"no book", 3, 3, 0, 3, true, false, {0}, {1}, {}, {}},
      // B, the better scholar (advanced), could teach up to level 3, but each hero learns only
      // up to its Wisdom + 2 = 2.
      {"advanced B", 0, 0, 2, 0, true, true, {0, 2, 3}, {1, 2, 4}, {1}, {0}},
      // An expert scholar with expert wisdom shares everything up to level 4.
      {"expert A", 3, 3, 0, 3, true, true, {3, 4}, {0, 1, 2}, {0, 1, 2}, {3}},
  };
  for (const Case& c : cases) {
    Restart();
    for (int s = 0; s < NUM_CASTABLE_SPELLS; ++s) spellTraits[s].level = 1 + s % 5;
    Hero& a = AddHero(3, 0, 8, 8);
    Hero& b = AddHero(4, 0, 9, 8);
    // Entry 18 of the skills is Scholar and entry 7 is Wisdom; 0 means untrained and 3 expert.
    a.skillLevel[18] = static_cast<uint8_t>(c.scholarA);
    a.skillLevel[7] = static_cast<uint8_t>(c.wisdomA);
    b.skillLevel[18] = static_cast<uint8_t>(c.scholarB);
    b.skillLevel[7] = static_cast<uint8_t>(c.wisdomB);
    // Slot 17 holds the spell book, and any valid id there counts as having one. Both heroes need
    // it for an exchange.
    if (c.bookA) a.worn[17].id = 0;
    if (c.bookB) b.worn[17].id = 0;
    for (int s : c.aKnows) a.LearnSpell(s);
    for (int s : c.bKnows) b.LearnSpell(s);
    ExchangeScholarSpells(a, b);
    // Looks at spells 0 to 4 alone and returns them in ascending order, the form in which with()
    // builds its expectation.
    auto known = [](const Hero& h) {
      std::vector<int> out;
      for (int s = 0; s < 5; ++s)
        if (h.learned[s]) out.push_back(s);
      return out;
    };
    // Takes the first list by value and sorts the joined copy, so the row's own lists stay as
    // written.
    auto with = [](std::vector<int> v, const std::vector<int>& more) {
      v.insert(v.end(), more.begin(), more.end());
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(known(a), with(c.aKnows, c.aLearns)) << c.name;
    EXPECT_EQ(known(b), with(c.bKnows, c.bLearns)) << c.name;
    // What both heroes learned goes into a single box, and an exchange in which nobody learns
    // anything shows none.
    EXPECT_EQ(dialogs.shown.size(), c.aLearns.empty() && c.bLearns.empty() ? 0u : 1u) << c.name;
  }
}

TEST_F(VisitsTest, AlliesMeetAndTradeEnemiesFightAndAHeroThatIsNotThereIsNotMet) {
  Hero& hero = Visitor(5, 5);
  AddHero(2, 0, 6, 5);
  Hero& enemy = AddHero(3, 1, 7, 7);
  // Sets player 1 against player 0; hero 2 shares the visitor's owner and needs no such setting.
  game->scenarioHeader.team[1] = 1;
  // Between friends the flag decides: with messages the trade screen's handler is called, without
  // them the one for computer heroes. An enemy is fought in the quiet visit as well.
  VisitHero(hero, &game->map.Cell(6, 5, 0), P(6, 5), true);
  VisitHero(hero, &game->map.Cell(6, 5, 0), P(6, 5), false);
  VisitHero(hero, &game->map.Cell(7, 7, 0), P(7, 7), false);
  for (int32_t bad : {-1, 200, 50}) {  // no hero, beyond the table, an empty record
    MapCell& cell = Entrance(9, 9, 34, bad);
    VisitHero(hero, &cell, P(9, 9), true);
  }
  // Three notes for six visits: the three cells with bad hero numbers must have added nothing.
  EXPECT_EQ(handlers.calls, (std::vector<std::string>{"trade 1 2", "meet 1 2", "fight 1 3"}));
  (void)enemy;
}

// The game's own handler: an enemy met on open ground is fought, through the battle start (here
// two computers, whose battle the simulation decides and writes back); before, nothing happened
// and a computer hero attacked again and again until his day ended.
TEST_F(VisitsTest, AnEnemyMetOnOpenGroundIsFought) {
  // Stands in for the battle simulation and notes who fought whom. It leaves both armies as they
  // are, so the test is about the battle being reached, not about its result.
  class Referee : public ComputerPlayer {
   public:
    bool SimulateBattle(Hero& attacker, Hero* defender, Army&, Town* town, const MapCell*) override {
      fights.push_back(std::to_string(attacker.id) + " vs " + (defender ? std::to_string(defender->id) : "none") +
                       (town ? " in town" : ""));
      return true;
    }
    std::vector<std::string> fights;
  } referee;
  ComputerPlayer* savedComputer = computerPlayer;
  // The fixture does not look after this global, so the test saves it here and puts it back
  // itself.
  computerPlayer = &referee;
  // With no handlers installed the visit falls back on the game's own, which is what this test is
  // about.
  visitHandlers = nullptr;
  // With both sides played by the computer the battle goes to SimulateBattle and needs no battle
  // screen.
  for (Player& p : game->players) p.isHuman = 0;
  Hero& hero = Visitor(5, 5);
  Hero& enemy = AddHero(3, 1, 6, 5);
  VisitHero(hero, &game->map.Cell(6, 5, 0), P(6, 5), false);
  // Put back before the check, since the referee is a local object and the global must not outlive
  // it.
  computerPlayer = savedComputer;
  // Exactly one fight, with the visitor as attacker and no town named, as the enemy stands on open
  // ground.
  EXPECT_EQ(referee.fights, std::vector<std::string>{"1 vs 3"});
  (void)enemy;
}

TEST_F(VisitsTest, BoardingAndLandingSetTheBoatAndTheHero) {
  Hero& hero = Visitor(5, 5);
  // Flying and water walking are given levels first, so that boarding can be seen to end both by
  // setting them to -1.
  hero.flyLevel = 2;
  hero.waterWalkLevel = 1;
  Boat& boat = AddBoat(6, 5);
  MapCell& cell = game->map.Cell(6, 5, 0);
  // Links the two records to each other: the hero gets the aboard flag, the boat his id and owner.
  // His movement for the day is gone, which the landing below has to allow for.
  BoardBoat(hero, cell);
  EXPECT_TRUE(hero.heroFlags & HERO_ABOARD);
  EXPECT_EQ(hero.flyLevel, -1);
  EXPECT_EQ(hero.waterWalkLevel, -1);
  EXPECT_EQ(hero.movementLeft, 0);
  EXPECT_EQ(boat.heroAboard, 1);
  EXPECT_EQ(boat.occupied, 1);
  EXPECT_EQ(boat.owner, 0);
  EXPECT_NE(cell.objectClass, 8);  // the boat left its cell

  MapCell& landing = Entrance(7, 5, 3);
  hero.heroFlags |= HERO_UNLIMITED_MOVEMENT;
  // Boarding left him with 0 points, so he gets 700 here; otherwise keeping and losing movement
  // would look the same.
  hero.movementLeft = 700;
  LandFromBoat(hero, landing, P(7, 5));
  EXPECT_FALSE(hero.heroFlags & HERO_ABOARD);
  EXPECT_EQ(hero.movementLeft, 700);  // unlimited movement is kept

  // A boat cell naming no boat, and a boat already carrying a hero, board nothing.
  Hero& other = AddHero(2, 0, 9, 9);
  for (int32_t data : {-1, 64, 0}) {
    MapCell& bad = Entrance(10, 9, 8, data);
    BoardBoat(other, bad);
    EXPECT_FALSE(other.heroFlags & HERO_ABOARD) << data;
  }
}

TEST_F(VisitsTest, TeleportersGatesAndVorticesMoveTheHeroAndRecordIt) {
  Hero& hero = Visitor(5, 5);
  // Two two-way teleporters of subtype 0, told apart by their data.
  Entrance(6, 5, 45, 0, 0);
  Entrance(20, 20, 45, 1, 0);
  // The list for subtype 0 names both entrances. Entering at 6,5 leaves one other choice, so the
  // destination is certain even if it is drawn at random.
  game->teleporterLists[0] = {static_cast<int32_t>(P(6, 5)), static_cast<int32_t>(P(20, 20))};
  DispatchVisit(hero, &game->map.Cell(6, 5, 0), P(6, 5), true);
  EXPECT_EQ(hero.placement.x, 20);
  EXPECT_EQ(hero.placement.y, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"message 6 1 " + std::to_string(P(20, 20)), "teleport 1 to 20,20"}));

  // A lone gate: its text with messages, nothing quietly; the hero stays.
  log.clear();
  MapCell& gate = Entrance(21, 20, 103, 0);
  // List 7 holds the gates' positions and list 8, entry for entry, the index of each gate's
  // partner; -1 means it has none.
  game->teleporterLists[7] = {static_cast<int32_t>(P(21, 20))};
  game->teleporterLists[8] = {-1};
  DispatchVisit(hero, &gate, P(21, 20), false);
  EXPECT_TRUE(dialogs.shown.empty());
  DispatchVisit(hero, &gate, P(21, 20), true);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(hero.placement.x, 20);
  EXPECT_TRUE(log.empty());

  // Linked gates.
  Entrance(30, 30, 103, 1);
  game->teleporterLists[7].push_back(static_cast<int32_t>(P(30, 30)));
  // The new gate is entry 1, so gate 0 now leads to 1 and gate 1 back to 0. The two lists must be
  // kept equally long and in step.
  game->teleporterLists[8] = {1, 0};
  DispatchVisit(hero, &gate, P(21, 20), false);
  EXPECT_EQ(hero.placement.x, 30);

  // A vortex whose only partner holds an enemy hero: the toll is paid, nobody is moved.
  game->players[1].isHuman = 0;
  // Stands on the vortex's only other exit, and as an enemy he blocks it.
  AddHero(9, 1, 3, 30);
  game->scenarioHeader.team[1] = 1;
  hero.army = Army{};
  hero.army.types[0] = 1;
  // A lone stack of eight is halved to four, which proves the toll was taken although the journey
  // failed.
  hero.army.counts[0] = 8;
  MapCell& vortex = Entrance(31, 30, 111, 0);
  game->teleporterLists[6] = {static_cast<int32_t>(P(31, 30)), static_cast<int32_t>(P(3, 30))};
  // The trip through the gates was logged, so the log is emptied to show that the blocked vortex
  // adds nothing.
  log.clear();
  DispatchVisit(hero, &vortex, P(31, 30), false);
  EXPECT_EQ(hero.army.counts[0], 4);
  EXPECT_EQ(hero.placement.x, 30);
  EXPECT_TRUE(log.empty());
}

TEST_F(VisitsTest, AnotherMachinesTeleportIsNeitherRecordedNorSentAndAnOffMapOneDoesNothing) {
  // Added without being selected, so he still stands on the map and his old cell can be checked
  // after the move.
  Hero& hero = AddHero(2, 0, 5, 5);
  // Column 700 is beyond the map, so the call has to give up before lifting him from his cell.
  TeleportHero(hero, mappoint::Pack(700, 5, 0), nullptr, false, true, false);
  EXPECT_EQ(hero.placement.x, 5);
  TeleportHero(hero, P(12, 14), nullptr, true, true, false);
  EXPECT_EQ(hero.placement.x, 12);
  EXPECT_EQ(game->map.Cell(12, 14, 0).objectClass, 34);  // put on its new cell
  EXPECT_NE(game->map.Cell(5, 5, 0).objectClass, 34);
  EXPECT_TRUE(log.empty());
}

TEST_F(VisitsTest, HeroMeetingMessageRoundTripsAndRefusesBadRecords) {
  Hero& a = AddHero(1, 0, 5, 5);
  Hero& b = AddHero(2, 1, 6, 5);
  a.army.types[0] = 5;
  a.army.counts[0] = 12;
  std::vector<uint8_t> bytes = EncodeHeroMeeting(a, b);
  Hero x, y;
  std::string error;
  // An ASSERT, because after a failed decoding the fields compared below would mean nothing.
  ASSERT_TRUE(DecodeHeroMeeting(bytes.data(), bytes.size(), 0, {0, 0}, x, y, error)) << error;
  EXPECT_EQ(x.id, 1);
  EXPECT_EQ(y.owner, 1);
  EXPECT_EQ(x.army.counts[0], 12);

  // Both target heroes start with id 99 and must still have it afterwards: a refused message may
  // not leave a half-filled hero behind, and it must give a reason.
  auto refused = [&](std::vector<uint8_t> message) {
    Hero p, q;
    p.id = q.id = 99;
    std::string why;
    bool ok = DecodeHeroMeeting(message.data(), message.size(), 0, {0, 0}, p, q, why);
    return !ok && p.id == 99 && q.id == 99 && !why.empty();
  };
  EXPECT_TRUE(refused({}));
  // One byte short, so the decoder has to notice the end of the data inside the last record.
  EXPECT_TRUE(refused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)));
  Hero bad = a;
  // Creature type 400 lies outside the table, and the count of 1 makes the slot a filled one.
  bad.army.types[1] = 400;
  bad.army.counts[1] = 1;
  EXPECT_TRUE(refused(EncodeHeroMeeting(bad, b)));
  // Copied afresh, so the owner is the only thing wrong with this record.
  bad = a;
  bad.owner = 9;
  EXPECT_TRUE(refused(EncodeHeroMeeting(bad, b)));
  // Each record is valid by itself; the message is refused because a hero cannot meet himself.
  EXPECT_TRUE(refused(EncodeHeroMeeting(a, a)));
}

}  // namespace
}  // namespace advtest
