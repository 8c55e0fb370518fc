// The sites of map knowledge, keys and signs: the viewpoint hut's radius around each viewpoint
// and the view it gives back, the shroud shrine's cover over other teams, the map seller's
// terrain masks, obelisks marked for the whole team, keys held per player at barriers and
// tents, sign texts by column, the siege workshop's one shared count, the creature camp
// decided by who owns the hero, and the rows that open another screen or ask the computer.
#include <string>
#include <vector>

#include "SiteVisitFixture.h"
#include "adventure/actions/KnowledgeSites.h"
#include "adventure/actions/MapTownDialogs.h"
#include "platform/Clock.h"
#include "screens/Recruitment.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

namespace advtest {
namespace {

constexpr int GOLD = 6;

class RecordingTownDialogs : public MapTownDialogs {
 public:
  std::vector<std::string> calls;
  void VisitTavern(uint32_t point) override {
    calls.push_back("tavern " + std::to_string(mappoint::X(point)) + "," + std::to_string(mappoint::Y(point)));
  }
  void ShowRanking() override { calls.push_back("ranking"); }
};

class KnowledgeSitesTest : public SiteVisitFixture {
 protected:
  void SetUp() override {
    SiteVisitFixture::SetUp();
    // Players 0 and 1 form one team, player 2 another.
    game->scenarioHeader.team = {0, 0, 1, 2, 3, 4, 5, 6};
    adventureEventTexts[44] += " %s";
    adventureEventTexts[112] += " %s %s";
    savedSigns_ = randomSignTexts;
    for (size_t i = 0; i < randomSignTexts.size(); ++i) randomSignTexts[i] = "s" + std::to_string(i);
    savedCampName_ = objectNames[78];
    objectNames[78] = "Camp";
    mapTownDialogs = &town;
  }
  void TearDown() override {
    mapTownDialogs = nullptr;
    objectNames[78] = savedCampName_;
    randomSignTexts = savedSigns_;
    platform::SetClockSource(nullptr);
    SiteVisitFixture::TearDown();
  }
  void ClearMap(uint16_t explored) {
    std::fill(game->map.visibility.begin(), game->map.visibility.end(), explored);
  }
  uint16_t Explored(int x, int y) const { return game->map.Visibility(x, y, 0) & 0xFF; }
  void PlayAs(int player) {
    currentPlayerIndex = player;
    currentPlayer = &game->players[static_cast<size_t>(player)];
  }

  RecordingTownDialogs town;

 private:
  std::array<std::string, RANDOM_SIGN_TEXT_COUNT> savedSigns_;
  const char* savedCampName_ = nullptr;
};

TEST_F(KnowledgeSitesTest, TheViewpointHutExploresAroundEveryViewpointAndGivesTheViewBack) {
  ClearMap(0);
  Hero& hero = Visitor(4, 5);
  MapCell& hut = Object(37, 5, 5, 0);
  Object(27, 8, 8, 0);
  Object(27, 25, 30, 0);
  platform::ManualClock clock(1000);
  platform::SetClockSource(&clock);
  adv.viewX = 3, adv.viewY = 4, adv.viewLevel = 0;
  Visit(hero, hut, true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e61"});
  EXPECT_GE(clock.Now(), 1000u + 2 * 2000u);  // two seconds at each viewpoint
  EXPECT_EQ(adv.viewX, 3);
  EXPECT_EQ(adv.viewY, 4);
  const struct {
    int x, y;
    uint16_t explored;
  } cells[] = {
      {18, 8, 0x03},  {8, 18, 0x03}, {19, 8, 0},  // radius 10 for the team, not beyond
      {25, 20, 0x03}, {35, 30, 0x03}, {25, 19, 0}, {15, 30, 0x03}, {14, 30, 0},
  };
  for (const auto& c : cells) EXPECT_EQ(Explored(c.x, c.y), c.explored) << c.x << "," << c.y;

  // Quietly the same, without the text; on a map without viewpoints the hut shows nothing.
  ClearMap(0);
  dialogs.shown.clear();
  Visit(hero, hut, false);
  EXPECT_EQ(Explored(18, 8), 0x03);
  EXPECT_TRUE(dialogs.shown.empty());
  for (MapCell& c : game->map.cells)
    if (c.objectClass == 27) c.objectClass = 0;
  ClearMap(0);
  Visit(hero, hut, true);
  EXPECT_EQ(std::count(game->map.visibility.begin(), game->map.visibility.end(), 0),
            static_cast<std::ptrdiff_t>(game->map.visibility.size()));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e61"});
}

TEST_F(KnowledgeSitesTest, TheShroudShrineCoversOtherTeamsButNotWhatTheirOwnSee) {
  ClearMap(0x07);
  std::vector<std::string> sent;
  worldHooks.broadcast = [&](WorldMessage kind, const std::vector<int32_t>& f) {
    if (kind == WorldMessage::ObjectReveal) sent.push_back(std::to_string(f.at(1)) + " r" + std::to_string(f.at(2)));
  };
  Hero& hero = Visitor(4, 5);
  Hero& scout = AddHero(9, 2, 5, 28);
  const int sight = scout.GetScoutingRadius();
  MapCell& shrine = Object(15, 5, 5, 0);
  Visit(hero, shrine, true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"e31"});
  EXPECT_EQ(sent, std::vector<std::string>{"0 r20"});
  EXPECT_EQ(Explored(25, 5), 0x03);              // 20 away: the visitor's team keeps it
  EXPECT_EQ(Explored(26, 5), 0x07);              // beyond the radius nothing changes
  ASSERT_LT(sight, 8);
  EXPECT_EQ(Explored(5, 28 - sight), 0x07);      // the other team's hero still sees around it
  EXPECT_EQ(Explored(5, 28 - sight - 1), 0x03);  // but no further
}

TEST_F(KnowledgeSitesTest, TheMapSellerExploresItsTerrainsForTheTeamOnce) {
  const struct {
    int subtype;
    std::vector<int> terrains;
  } rows[] = {{0, {8}}, {1, {0, 1, 2, 3, 4, 5, 7}}, {2, {6}}};
  for (int t = 0; t < 10; ++t) game->map.Cell(t, 0, 0).terrain = static_cast<uint8_t>(t);
  Hero& hero = Visitor(4, 5);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.subtype);
    ClearMap(0);
    dialogs.shown.clear();
    Resource(GOLD) = 1500;
    MapCell& seller = Object(13, 6 + r.subtype, 6, 0, r.subtype);
    dialogs.answers = {false};
    Visit(hero, seller, true);  // Cancel: nothing bought
    EXPECT_EQ(Resource(GOLD), 1500);
    EXPECT_EQ(Explored(r.terrains[0], 0), 0);
    Visit(hero, seller, true);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"ok? e" + std::to_string(25 + r.subtype),
                                                       "ok? e" + std::to_string(25 + r.subtype)}));
    EXPECT_EQ(Resource(GOLD), 500);
    for (int t = 0; t < 10; ++t) {
      const bool sold = std::find(r.terrains.begin(), r.terrains.end(), t) != r.terrains.end();
      EXPECT_EQ(Explored(t, 0), sold ? 0x03 : 0) << "terrain " << t;
    }
    Visit(hero, seller, true);
    EXPECT_EQ(dialogs.Last(), "e24");
    EXPECT_EQ(Resource(GOLD), 500);
  }
  // Below the price; and a player of the team who has not bought is offered the map again.
  PlayAs(1);
  Resource(GOLD) = 999;
  game->players[1].resources[GOLD] = 999;
  MapCell& seller = game->map.Cell(6, 6, 0);
  Visit(hero, seller, true);
  EXPECT_EQ(dialogs.Last(), "e28");
  EXPECT_EQ(game->cartographerBoughtBy[0], 0x01);
}

TEST_F(KnowledgeSitesTest, AnObeliskIsMarkedForTheWholeTeam) {
  Hero& hero = Visitor(4, 5);
  MapCell& obelisk = Object(57, 5, 5, 3);
  game->obeliskCount = 4;
  AdvManager* adv = advManager;
  advManager = nullptr;  // no puzzle window in this test
  Visit(hero, obelisk, true);
  EXPECT_EQ(dialogs.Last(), "e96");
  EXPECT_EQ(game->obeliskVisitedBy[3], 0x03);
  PlayAs(1);  // the ally has seen it already
  Visit(hero, obelisk, true);
  EXPECT_EQ(dialogs.Last(), "e97");
  advManager = adv;
  // Quietly another team marks itself and shows nothing; an index past the list does nothing.
  PlayAs(2);
  hero.owner = 2;
  dialogs.shown.clear();
  Visit(hero, obelisk, false);
  EXPECT_EQ(game->obeliskVisitedBy[3], 0x07);
  MapCell& broken = Object(57, 6, 5, 48);
  Visit(hero, broken, true);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(KnowledgeSitesTest, KeysAreHeldPerPlayerAndOpenOnlyTheirColour) {
  Hero& hero = Visitor(4, 5);
  MapCell& tent = Object(10, 5, 5, 0, 3);
  MapCell& barrier = Object(9, 6, 5, 0, 3);
  MapCell& other = Object(9, 7, 5, 0, 5);
  MapCell& second = Object(9, 8, 5, 0, 3);
  const struct {
    int player;
    MapCell* cell;
    bool withMessages, answer;
    std::string shown;
    uint8_t keys;  // of colour 3 afterwards
    bool removed;
  } steps[] = {
      {1, &barrier, true, true, "e18", 0x00, false},   // no key yet
      {0, &tent, true, true, "e19", 0x01, false},      // player 0 gets it
      {0, &tent, true, true, "e20", 0x01, false},      // and has it
      {1, &barrier, true, true, "e18", 0x01, false},   // the ally does not share it
      {0, &other, true, true, "e18", 0x01, false},     // another colour
      {0, &barrier, true, false, "ok? e17", 0x01, false},  // Cancel
      {0, &barrier, true, true, "ok? e17", 0x01, true},
      {1, &tent, false, true, "", 0x03, false},        // quietly, without a text
      {1, &second, false, true, "", 0x03, true},       // and the barrier goes at once
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(&s - steps);
    PlayAs(s.player);
    dialogs.shown.clear();
    dialogs.answers = {s.answer};
    Visit(hero, *s.cell, s.withMessages);
    EXPECT_EQ(dialogs.Last(), s.shown);
    EXPECT_EQ(game->keymasterVisitedBy[3], s.keys);
    EXPECT_EQ(Removed(*s.cell), s.removed);
  }
  EXPECT_FALSE(Removed(other));
  EXPECT_TRUE(HoldsBarrierKey(1, 3));
  EXPECT_FALSE(HoldsBarrierKey(1, 8));
  EXPECT_FALSE(HoldsBarrierKey(8, 3));
}

TEST_F(KnowledgeSitesTest, SignsShowTheirMessageOrTheTextOfTheirColumn) {
  game->signs = {MapSign{1, "Mind the bridge."}, MapSign{0, ""}};
  Hero& hero = Visitor(4, 5);
  const struct {
    int x, y;
    int32_t data;
    std::string shown;
  } rows[] = {
      {7, 7, 0, "Mind the bridge."}, {7, 8, 1, "s7"}, {32, 9, -1, "s7"}, {3, 10, 99, "s3"}, {25, 11, 1, "s0"},
  };
  for (const auto& r : rows) {
    MapCell& sign = Object(91, r.x, r.y, r.data);
    Visit(hero, sign, false);
    EXPECT_TRUE(dialogs.shown.empty());
    Visit(hero, sign, true);
    EXPECT_EQ(dialogs.Last(), r.shown) << r.x << "," << r.y;
    EXPECT_EQ(sign.data, r.data);  // a sign stays
    dialogs.shown.clear();
  }
  // A floating message says its text once and is gone; quietly it stays.
  MapCell& floating = Object(59, 12, 12, 0);
  Visit(hero, floating, false);
  EXPECT_FALSE(Removed(floating));
  Visit(hero, floating, true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Mind the bridge."});
  EXPECT_TRUE(Removed(floating));
}

TEST_F(KnowledgeSitesTest, TheSiegeWorkshopSellsItsThreeMachinesFromOneCount) {
  Hero& hero = Visitor(4, 5);
  int16_t count = SIEGE_WORKSHOP_STOCK;
  RecruitManager* workshop = NewSiegeWorkshopRecruitment(hero, count);
  EXPECT_EQ(workshop->types, (std::array<int32_t, RECRUIT_SLOTS>{119, 120, 121, -1}));
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(workshop->available[static_cast<size_t>(slot)], &count);
  *workshop->available[0] -= 10;  // ten of the first bought
  EXPECT_EQ(*workshop->available[1], 3990);
  EXPECT_EQ(*workshop->available[2], 3990);
  delete workshop;

  MapCell& site = Object(106, 5, 5, 0);
  dialogs.answers = {false};
  Visit(hero, site, true);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"ok? e157"});
  EXPECT_TRUE(ai.calls.empty());
  Visit(hero, site, false);
  EXPECT_EQ(ai.calls, std::vector<std::string>{"war machines"});
}

TEST_F(KnowledgeSitesTest, TheCreatureCampAsksWhoeverOwnsTheHeroWithOrWithoutMessages) {
  Hero& hero = Visitor(4, 5);
  const std::string goblins = creatureTraits[70].namePlural;
  ai.hires = 5;
  const struct {
    bool human, withMessages;
    int32_t count;
    std::vector<std::string> shown, calls;
    int32_t left;
  } rows[] = {
      {true, true, 12, {"ok? e112 Camp " + goblins}, {}, 12},  // No: nothing hired
      {true, false, 12, {}, {}, 12},
      {false, true, 12, {}, {"offer 70 x12"}, 7},
      {false, false, 12, {}, {"offer 70 x12"}, 7},
      {true, true, 0, {"e44 Camp"}, {}, 0},
      {false, false, 0, {}, {}, 0},
  };
  int x = 6;
  for (const auto& r : rows) {
    SCOPED_TRACE(&r - rows);
    game->players[0].isHuman = r.human;
    dialogs.shown.clear();
    ai.calls.clear();
    dialogs.answers = {false};
    MapCell& camp = Object(78, x++, 6, r.count, 70);
    Visit(hero, camp, r.withMessages);
    EXPECT_EQ(dialogs.shown, r.shown);
    EXPECT_EQ(ai.calls, r.calls);
    EXPECT_EQ(camp.data, r.left);
  }
}

TEST_F(KnowledgeSitesTest, ScreenRowsOpenTheirScreenForAHumanOrAskTheComputer) {
  Hero& hero = Visitor(4, 5);
  game->merchantStocks = {{17, -1, -1, -1, -1, -1, -1}};
  const struct {
    int cls;
    bool withMessages;
    std::vector<std::string> town, ai;
  } rows[] = {
      {95, true, {"tavern 9,6"}, {}},
      {95, false, {}, {}},
      {97, true, {"ranking"}, {}},
      {97, false, {}, {}},
      {7, false, {}, {"merchant 17"}},
      {35, false, {}, {"upgrades"}},
      {104, false, {}, {"learn"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cls);
    town.calls.clear();
    ai.calls.clear();
    game->kindVisitedBy.fill(0);
    MapCell& site = Object(r.cls, 9, 6, 0);
    Visit(hero, site, r.withMessages);
    EXPECT_EQ(town.calls, r.town);
    EXPECT_EQ(ai.calls, r.ai);
    EXPECT_EQ(game->kindVisitedBy[14], r.cls == 35 ? 0x03 : 0);  // the hill fort, for the team
  }
}

// A human's visits of the hill fort and the altar mark their kinds visited for the whole team
// (the rollover and right-click texts read the marks), whatever was done in the screen.
TEST_F(KnowledgeSitesTest, AHumansHillFortAndAltarAreMarkedVisitedForTheTeam) {
  game->players[0].isHuman = 1;
  Hero& hero = Visitor(4, 5);
  HeroWindowManager* windows = heroWindowManager;
  heroWindowManager = nullptr;  // the screens themselves stay shut here
  const struct {
    int cls, kind, x;
  } rows[] = {{35, 14, 9}, {2, 28, 10}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cls);
    game->kindVisitedBy.fill(0);
    Visit(hero, Object(r.cls, r.x, 6, 0), true);
    EXPECT_EQ(game->kindVisitedBy[static_cast<size_t>(r.kind)], 0x03);
  }
  heroWindowManager = windows;
}

}  // namespace
}  // namespace advtest
