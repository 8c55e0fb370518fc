// Several weeks of play on the generated demo map, every player ending its turn at once (the
// computer players' turns end straight away): the date advances in order, the turn passes
// through every player, gold grows by the income each new day, towns grow on the first day of
// a week, a creature's month brings new wandering monsters, the game ends when no rival is
// left, and the game saved afterwards loads and saves to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "MapTestFolder.h"
#include "engine/core/BinaryReader.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/res/ResourceManager.h"
#include "world/DemoMap.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/NewDay.h"
#include "world/ScenarioSetup.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MapSpriteNames.h"

namespace {

class AnsweringScreen : public TurnScreen {
 public:
  int ShowMessage(const ScreenMessage& m) override {
    shown.push_back(m.text);
    return MESSAGE_ANSWER_OK;
  }
  std::vector<std::string> shown;
};

// Saves the game and loads it into a new one, which must save to the same bytes.
std::unique_ptr<Game> SaveLoadSave(Game& g, std::vector<uint8_t>* bytes = nullptr) {
  BinaryWriter first;
  std::string error;
  EXPECT_EQ(g.WriteSavedGame(first, &error), 0) << error;
  auto loaded = std::make_unique<Game>();
  loaded->players[0].isHuman = loaded->players[0].isLocal = 1;
  EXPECT_TRUE(loaded->LoadGameFromBytes(first.Data(), &error)) << error;
  BinaryWriter second;
  EXPECT_EQ(loaded->WriteSavedGame(second, &error), 0) << error;
  EXPECT_TRUE(first.Data() == second.Data());
  if (bytes) *bytes = first.Data();
  return loaded;
}

// Open ground where a monster may appear.
bool OpenGround(const MapCell& c) {
  return (c.flags & CELL_PASSABLE) && !(c.flags & CELL_ENTRANCE) && c.terrain < 8 && c.objectClass == 0;
}

class DemoWeeksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareHeadlessTurns(screen);
  }
  void TearDown() override {
    turnScreen = nullptr;
    game = nullptr;
    gameOver = false;
  }

  // A new game on the demo map with its default set-up, player 0 the local human.
  std::unique_ptr<Game> StartDemo(int seed) {
    auto g = std::make_unique<Game>();
    std::string error;
    EXPECT_TRUE(StartDemoGame(*g, seed, &error)) << error;
    return g;
  }

  AnsweringScreen screen;
};

TEST_F(DemoWeeksTest, FiveWeeksOfEndedTurnsKeepTheRules) {
  auto g = StartDemo(2024);
  ASSERT_EQ(g->DayNumber(), 1);
  ASSERT_EQ(currentPlayerIndex, 0);
  std::vector<int> everyone;
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!g->playerDefeated[p]) everyone.push_back(p);
  ASSERT_FALSE(everyone.empty());

  std::vector<int> today{currentPlayerIndex};
  bool someTownGrew = false;
  for (int guard = 0; g->DayNumber() <= 35 && guard < 1000; ++guard) {
    const int dayNumber = g->DayNumber();
    const int day = g->day, week = g->week, month = g->month;
    std::vector<int32_t> gold;
    for (const Player& p : g->players) gold.push_back(p.resources[6]);
    std::vector<std::array<int16_t, TOWN_CREATURE_SLOTS>> available;
    std::vector<std::array<int, TOWN_CREATURE_SLOTS>> growth;
    for (const Town& t : g->towns) {
      available.push_back(t.available);
      std::array<int, TOWN_CREATURE_SLOTS> grow{};
      for (int s = 0; s < TOWN_CREATURE_SLOTS; ++s) grow[s] = t.GetWeeklyGrowth(s) / (t.townOwner < 0 ? 2 : 1);
      growth.push_back(grow);
    }

    g->EndTurn();
    ASSERT_FALSE(gameOver) << "day " << dayNumber;
    SCOPED_TRACE("day " + std::to_string(g->DayNumber()));

    // The date: the day number follows the day, week and month, and moves by one at most.
    ASSERT_GE(g->day, 1);
    ASSERT_LE(g->day, 7);
    ASSERT_GE(g->week, 1);
    ASSERT_LE(g->week, 4);
    ASSERT_GE(g->month, 1);
    ASSERT_EQ(g->DayNumber(), (g->month * 4 + g->week - 5) * 7 + g->day);
    if (g->DayNumber() == dayNumber) {
      ASSERT_EQ(g->day, day);
      today.push_back(currentPlayerIndex);
      continue;
    }
    ASSERT_EQ(g->DayNumber(), dayNumber + 1);
    if (day < 7) {
      EXPECT_EQ(g->day, day + 1);
      EXPECT_EQ(g->week, week);
      EXPECT_EQ(g->month, month);
    } else if (week < 4) {
      EXPECT_EQ(g->day, 1);
      EXPECT_EQ(g->week, week + 1);
      EXPECT_EQ(g->month, month);
    } else {
      EXPECT_EQ(g->day, 1);
      EXPECT_EQ(g->week, 1);
      EXPECT_EQ(g->month, month + 1);
    }

    // The turn went through every player in the game, once each, before the new day.
    EXPECT_EQ(today, everyone);
    today.assign(1, currentPlayerIndex);
    EXPECT_EQ(currentPlayerIndex, everyone.front());

    // Gold grows by each player's income for the new day; the demo map's events give the
    // human player more on some days, never less.
    for (int p : everyone) {
      EXPECT_GT(g->players[p].income[6], 0) << "player " << p;
      if (p == 0)
        EXPECT_GE(g->players[p].resources[6], gold[p] + g->players[p].income[6]);
      else
        EXPECT_EQ(g->players[p].resources[6], gold[p] + g->players[p].income[6]) << "player " << p;
    }

    // The owned towns grow on the first day of a week (a month's first day may bring a plague),
    // and lose nobody on the other days while no one recruits. The neutral towns' garrisons
    // take from their recruits, so those are left out.
    for (size_t i = 0; i < g->towns.size(); ++i) {
      if (g->towns[i].townOwner < 0) continue;
      for (int s = 0; s < TOWN_CREATURE_SLOTS; ++s) {
        const int before = available[i][s], after = g->towns[i].available[s];
        if (g->day != 1) {
          EXPECT_GE(after, before) << "town " << i << " slot " << s;
        } else if (g->week != 1) {
          EXPECT_GE(after, before + growth[i][s]) << "town " << i << " slot " << s;
          someTownGrew |= growth[i][s] > 0;
        }
      }
    }
  }
  EXPECT_GT(g->DayNumber(), 35);
  EXPECT_TRUE(someTownGrew);

  // Saved after the weeks, the game loads and saves to the same bytes.
  SaveLoadSave(*g);
}

TEST_F(DemoWeeksTest, SpawnedMonstersAndHolesTakeTheirLookFromTheirKind) {
  auto g = StartDemo(7);
  std::vector<std::array<int, 2>> ground;
  for (int y = 0; y < g->map.size; ++y)
    for (int x = 0; x < g->map.size; ++x)
      if (OpenGround(g->map.Cell(x, y, 0))) ground.push_back({x, y});
  ASSERT_GE(ground.size(), 4u);
  // Every look a new object takes must come from the generated sprites.
  ResourceManager::SetStrict(true);
  auto oldHook = ResourceManager::SetStrictFailureHook([](const std::string& text) { ADD_FAILURE() << text; });

  const size_t objects = g->map.objects.size();
  const int creature = 10;
  int first = g->SpawnMapObject(ground[0][0], ground[0][1], 0, 71, creature, 0);
  ASSERT_EQ(first, static_cast<int>(objects));
  const MapCell& monster = g->map.Cell(ground[0][0], ground[0][1], 0);
  EXPECT_EQ(monster.objectClass, 54);
  EXPECT_EQ(monster.subtype, creature);
  EXPECT_TRUE(monster.flags & CELL_ENTRANCE);
  const uint16_t t = g->map.objects[first].templateIndex;
  EXPECT_EQ(g->map.templates[t].spriteName, creatureMapSprites[creature]);
  EXPECT_NE(g->map.sprites[t].get(), nullptr);
  // A second monster of the creature shares the template.
  const size_t templates = g->map.templates.size();
  ASSERT_GE(g->SpawnMapObject(ground[1][0], ground[1][1], 0, 54, creature, 0), 0);
  EXPECT_EQ(g->map.templates.size(), templates);

  // A hole looks like the ground it is dug in and leaves the cell open.
  const MapCell& holeCell = g->map.Cell(ground[2][0], ground[2][1], 0);
  int hole = g->SpawnMapObject(ground[2][0], ground[2][1], 0, 124, 0, 0);
  ASSERT_GE(hole, 0);
  EXPECT_EQ(g->map.templates[g->map.objects[hole].templateIndex].spriteName, holeMapSprites[holeCell.terrain]);
  EXPECT_EQ(holeCell.objectClass, 124);
  EXPECT_TRUE(holeCell.flags & CELL_PASSABLE);
  EXPECT_FALSE(holeCell.flags & CELL_ENTRANCE);
  ResourceManager::SetStrictFailureHook(oldHook);
  ResourceManager::SetStrict(false);

  // No hole in water, no other kind of object, nothing off the map.
  int waterX = -1, waterY = -1;
  for (int y = 0; y < g->map.size && waterX < 0; ++y)
    for (int x = 0; x < g->map.size && waterX < 0; ++x)
      if (g->map.Cell(x, y, 0).terrain == 8) waterX = x, waterY = y;
  ASSERT_GE(waterX, 0);
  const size_t placed = g->map.objects.size();
  EXPECT_EQ(g->SpawnMapObject(waterX, waterY, 0, 124, 0, 0), -1);
  EXPECT_EQ(g->SpawnMapObject(ground[3][0], ground[3][1], 0, 5, 1, 0), -1);
  EXPECT_EQ(g->SpawnMapObject(g->map.size, 0, 0, 54, creature, 0), -1);
  EXPECT_EQ(g->SpawnMapObject(ground[3][0], ground[3][1], 0, 54, NUM_CREATURE_MAP_SPRITES, 0), -1);
  EXPECT_EQ(g->map.objects.size(), placed);
  // Saved with the guarded cells marked (as the monthly spawn leaves them), the new objects
  // load and save to the same bytes.
  g->MarkMonsterGuardedCells();
  SaveLoadSave(*g);
}

TEST_F(DemoWeeksTest, ACreaturesMonthBringsWanderingMonstersAndTheGameEndsWithoutRivals) {
  auto started = StartDemo(2024);
  for (int guard = 0; started->DayNumber() < 28 && guard < 1000; ++guard) started->EndTurn();
  ASSERT_EQ(started->DayNumber(), 28);
  ASSERT_EQ(currentPlayerIndex, 0);
  std::vector<uint8_t> lastDay;
  SaveLoadSave(*started, &lastDay);

  // The month's theme is drawn: play the last day of the month from the same game until a
  // creature's month comes.
  std::unique_ptr<Game> g;
  size_t objects = 0;
  for (int seed = 1; seed < 100 && !g; ++seed) {
    auto candidate = std::make_unique<Game>();
    candidate->players[0].isHuman = candidate->players[0].isLocal = 1;
    std::string error;
    ASSERT_TRUE(candidate->LoadGameFromBytes(lastDay, &error)) << error;
    game = candidate.get();
    objects = candidate->map.objects.size();
    SeedRandom(seed);
    screen.shown.clear();
    for (int guard = 0; candidate->DayNumber() == 28 && guard < 100; ++guard) candidate->EndTurn();
    if (monthThemeKind == 1) g = std::move(candidate);
  }
  ASSERT_TRUE(g) << "no creature's month in 99 draws";
  ASSERT_EQ(g->DayNumber(), 29);
  ASSERT_EQ(g->month, 2);
  const int creature = monthThemeArgument;
  const CreatureTraits& traits = creatureTraits[creature];

  // New monsters of the month's creature on open land, with their numbers in range, and the
  // cells around them marked as guarded.
  ASSERT_GT(g->map.objects.size(), objects);
  for (size_t i = objects; i < g->map.objects.size(); ++i) {
    const MapObject& o = g->map.objects[i];
    SCOPED_TRACE("monster at " + std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.level));
    const MapCell& c = g->map.Cell(o.x, o.y, o.level);
    EXPECT_EQ(c.objectClass, 54);
    EXPECT_EQ(c.subtype, creature);
    EXPECT_TRUE(c.flags & CELL_ENTRANCE);
    EXPECT_LT(c.terrain, 8);
    const int count = c.data & 0xFFF, mood = (c.data >> 12) & 0x1F;
    EXPECT_GE(count, 2 * traits.monsterCountMin);
    EXPECT_LE(count, 2 * traits.monsterCountMax);
    EXPECT_GE(mood, 1);
    EXPECT_LE(mood, 10);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (g->map.IsOnMap(o.x + dx, o.y + dy, o.level)) {
          EXPECT_TRUE(g->map.Visibility(o.x + dx, o.y + dy, o.level) & 0x100);
        }
  }
  // The first local turn of the month announces it.
  EXPECT_NE(std::find(screen.shown.begin(), screen.shown.end(), g->WeekAnnouncement()), screen.shown.end());
  SaveLoadSave(*g);

  // The rivals lose their towns and heroes: each is out at the next check, and with nobody
  // left outside player 0's team player 0 wins and the turns stop.
  ASSERT_EQ(currentPlayerIndex, 0);
  for (size_t t = 0; t < g->towns.size(); ++t)
    if (g->towns[t].townOwner > 0) g->SetTownOwner(static_cast<int>(t), 0, false, false);
  for (Hero& h : g->heroes)
    if (h.owner > 0) h.RemoveFromGame(false, true);
  g->EndTurn();
  for (int p = 1; p < MAX_PLAYERS; ++p) EXPECT_TRUE(g->playerDefeated[p]) << "player " << p;
  EXPECT_TRUE(gameOver);
  EXPECT_TRUE(localPlayerWon);
  EXPECT_TRUE(wonByConquest);
  const int dayNumber = g->DayNumber();
  g->EndTurn();
  EXPECT_EQ(g->DayNumber(), dayNumber);
  EXPECT_EQ(currentPlayerIndex, 0);
}

}  // namespace
