// A battle recorded and its stacks placed: the seed of the battle's cell, owners and human
// flags, the siege level, terrain and background, the hidden rule, the town's bonuses for the
// defending hero and their removal, the formation and surrounded layouts, war machines, and the
// survivors written back.
#include <gtest/gtest.h>

#include <functional>

#include "BattleHarness.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/TurnNetwork.h"
#include "world/tables/BuildingTables.h"

namespace {

constexpr int MAP_SIZE = 16;

class BattleSetUpTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    g = std::make_unique<Game>();
    ASSERT_TRUE(g->map.Allocate(MAP_SIZE, true));
    for (MapCell& c : g->map.cells) {
      c.terrain = 2;
      c.flags = CELL_PASSABLE;
    }
    game = g.get();
    savedSettings = settings.quickCombat;
    settings.quickCombat = 1;
    for (Army& a : armies) a.Clear();
  }
  void TearDown() override {
    settings.quickCombat = savedSettings;
    networkGameFlag = false;
    game = nullptr;
    BattleTest::TearDown();
  }

  // Init for a battle at (x, y) between the two heroes and armies of the harness.
  void InitAt(int x, int y, int level = 0, Town* town = nullptr, int defenderOwner = -1, bool withHeroes = true,
              bool surrounded = false) {
    manager->Init(mappoint::Pack(x, y, level), withHeroes ? &heroes[0] : nullptr, &armies[0], defenderOwner, town,
                  withHeroes ? &heroes[1] : nullptr, &armies[1], x, y, surrounded);
  }
  MapCell& CellAt(int x, int y, int level = 0) { return g->map.Cell(x, y, level); }
  // An object of the class on the cell's draw list (how magic and cursed ground are found).
  void CoverWith(int x, int y, int objectClass) {
    ObjectTemplate t;
    t.objectClass = objectClass;
    g->map.templates.push_back(t);
    MapObject o;
    o.templateIndex = static_cast<uint16_t>(g->map.templates.size() - 1);
    g->map.objects.push_back(o);
    CellAt(x, y).drawEntries.push_back({static_cast<uint16_t>(g->map.objects.size() - 1), 0, 0});
  }
  static Town MakeTown(int type, int building) {
    Town t;
    t.townType = static_cast<int8_t>(type);
    t.built = t.builtOrImplied = BuildingBit(building);
    return t;
  }
  std::vector<int> Hexes(int side) {
    std::vector<int> out;
    for (int i = 0; i < manager->stackCounts[side]; ++i) out.push_back(At(side, i).hex);
    return out;
  }

  std::unique_ptr<Game> g;
  int32_t savedSettings = 0;
};

TEST_F(BattleSetUpTest, TheCellAloneSeedsTheBattle) {
  // Cells given as sign-extended 10-bit numbers may be negative.
  struct Case {
    int x, y;
  };
  for (const Case& c : {Case{5, 7}, Case{7, 5}, Case{0, 0}, Case{-3, 12}}) {
    const std::vector<int> expected = Draws(c.x * 110291 + c.y * 167801 + 81569, 6, 1, 1000);
    SeedRandom(99);
    InitAt(c.x, c.y);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(RandomInRange(1, 1000));
    EXPECT_EQ(drawn, expected) << c.x << ", " << c.y;
  }
}

TEST_F(BattleSetUpTest, OwnersAndHumanFlags) {
  for (auto& p : g->players) p.Reset();
  g->players[2].isHuman = g->players[2].isLocal = 1;
  g->players[4].isHuman = 1;  // a human at another machine
  struct Case {
    int attackerOwner, defenderOwner;
    bool withHeroes;
    std::array<int, 2> owners;
    std::array<int, 2> human, local;
  };
  const Case cases[] = {
      {2, -1, true, {2, -1}, {1, 0}, {1, 0}},   // a neutral defender is nobody's
      {2, 4, true, {2, 4}, {1, 1}, {1, 0}},
      {3, 2, true, {3, 2}, {0, 1}, {0, 1}},
      {2, 9, true, {2, -1}, {1, 0}, {1, 0}},    // an owner that is no player counts as none
      {2, 4, false, {-1, 4}, {0, 1}, {0, 0}},   // without its hero the attacker has no owner
  };
  for (const Case& c : cases) {
    heroes[0].owner = static_cast<int8_t>(c.attackerOwner);
    InitAt(3, 3, 0, nullptr, c.defenderOwner, c.withHeroes);
    EXPECT_EQ(manager->owners[0], c.owners[0]);
    EXPECT_EQ(manager->owners[1], c.owners[1]);
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(manager->sideIsHuman[side], c.human[side]) << c.attackerOwner << " " << c.defenderOwner;
      EXPECT_EQ(manager->sideIsLocalHuman[side], c.local[side]) << c.attackerOwner << " " << c.defenderOwner;
    }
  }
}

TEST_F(BattleSetUpTest, SiegeLevelMoatAndGateFromTheFortification) {
  struct Case {
    int townType, building, level, moat, doubleMoat;
  };
  const Case cases[] = {
      {0, -1, 0, 0, 0},  // a town without fortification is no siege
      {0, 7, 1, 0, 0},   {0, 8, 2, 1, 0}, {0, 9, 3, 1, 0},
      {2, 9, 3, 0, 0},   // town types 2 and 6 have no moat at any level
      {6, 8, 2, 0, 0},   {7, 8, 2, 1, 1}, // town type 7 has the double moat
      {7, 7, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Town town = MakeTown(c.townType, c.building);
    manager->gateState = 0;
    InitAt(4, 4, 0, &town);
    EXPECT_EQ(manager->siegeLevel, c.level) << c.townType << "/" << c.building;
    EXPECT_EQ(manager->hasMoat, c.moat) << c.townType << "/" << c.building;
    EXPECT_EQ(manager->doubleMoat, c.doubleMoat) << c.townType << "/" << c.building;
    EXPECT_EQ(manager->gateState, 3);
    EXPECT_EQ(manager->town, &town);
  }
  InitAt(4, 4);
  EXPECT_EQ(manager->siegeLevel, 0);
  EXPECT_EQ(manager->town, nullptr);
}

TEST_F(BattleSetUpTest, TerrainAndSpecialGroundsInTheirOrder) {
  g->mines.resize(3);
  g->mines[0].kind = 6;  // gold
  g->mines[1].kind = 2;  // ore
  g->mines[2].kind = 2;
  g->mines[2].guarded = 1;
  struct Case {
    const char* name;
    std::function<void()> prepare;
    int level;
    int terrain;
    bool ship, beach;
  };
  auto cell = [this](int objectClass, int32_t data, uint16_t flags) {
    return [=, this] {
      MapCell& c = CellAt(6, 6);
      c.objectClass = objectClass;
      c.data = data;
      c.flags = flags;
    };
  };
  const Case cases[] = {
      {"own terrain", [this] { CellAt(6, 6).terrain = 5; }, 0, 5, false, false},
      {"coast", cell(0, 0, 0x02), 0, 1, false, true},
      {"hero in a boat", [this] { heroes[1].heroFlags = HERO_ABOARD; }, 0, 8, true, false},
      {"ship object", cell(85, 0, 0x10), 0, 8, true, false},
      {"ship object not its own cell", cell(24, 0, 0x02), 0, 1, false, true},
      {"underground", [this] { CellAt(6, 6, 1).terrain = 3; }, 1, 6, false, false},
      {"gold mine", cell(53, 0, 0x10 | 0x02), 0, 6, false, false},
      {"ore mine", cell(53, 1, 0x10), 0, 2, false, false},
      {"abandoned mine", cell(53, 2, 0x10), 0, 6, false, false},
      {"bad mine index", cell(53, 40, 0x10), 0, 2, false, false},
  };
  for (const Case& c : cases) {
    CellAt(6, 6) = MapCell{};
    CellAt(6, 6).terrain = 2;
    heroes[1].heroFlags = 0;
    c.prepare();
    InitAt(6, 6, c.level);
    EXPECT_EQ(manager->terrain, c.terrain) << c.name;
    EXPECT_EQ(manager->onShip, c.ship) << c.name;
    EXPECT_EQ(manager->onBeach, c.beach) << c.name;
  }

  // A town's own terrain comes before everything else.
  heroes[1].heroFlags = HERO_ABOARD;
  Town town = MakeTown(3, -1);
  InitAt(6, 6, 0, &town);
  EXPECT_EQ(manager->terrain, 7);
  EXPECT_EQ(manager->onShip, 0);
  heroes[1].heroFlags = 0;

  CoverWith(8, 8, 46);
  CoverWith(9, 9, 21);
  InitAt(8, 8);
  EXPECT_EQ(manager->magicGround, 1);
  EXPECT_EQ(manager->cursedGround, 0);
  InitAt(9, 9);
  EXPECT_EQ(manager->magicGround, 0);
  EXPECT_EQ(manager->cursedGround, 1);
  MapCell& gate = CellAt(10, 10);
  gate.objectClass = 33;
  gate.flags = CELL_ENTRANCE;
  gate.subtype = 1;
  InitAt(10, 10);
  EXPECT_EQ(manager->spellsBlocked, 1);
  gate.subtype = 0;  // a garrison of the other orientation blocks nothing
  InitAt(10, 10);
  EXPECT_EQ(manager->spellsBlocked, 0);
}

TEST_F(BattleSetUpTest, BackgroundsInTheirOrderAndNeverPastTheTable) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* background;
  };
  auto terrain = [this](int t, int neighbourClass) {
    return [=, this] {
      CellAt(6, 6).terrain = static_cast<uint8_t>(t);
      if (neighbourClass) CellAt(8, 4).objectClass = neighbourClass;
    };
  };
  const Case cases[] = {
      {"dirt, class 119 around", terrain(0, 119), "CmBkDrDd.pcx"},
      {"dirt, class 133 around", terrain(0, 133), "CmBkDrMt.pcx"},
      {"dirt, nothing around", terrain(0, 0), "CmBkDrTr.pcx"},
      {"grass, class 157 around", terrain(2, 157), "CmBkGrMt.pcx"},
      {"snow, class 114 around", terrain(3, 114), "CmBkSnTr.pcx"},
      {"lava", terrain(7, 119), "CmBkLava.pcx"},
      // Water without a ship is a deck; rock is fought on dirt.
      {"water without a ship", terrain(8, 0), "CmBkDeck.pcx"},
      {"rock", terrain(9, 0), "CmBkDrTr.pcx"},
      {"rock, class 119 around", terrain(9, 119), "CmBkDrDd.pcx"},
      {"terrain past the table", terrain(200, 0), "CmBkDrTr.pcx"},
      {"beach", [this] { CellAt(6, 6).flags = 0x02; }, "CmBkBch.pcx"},
      {"one hero in a boat", [this] { heroes[0].heroFlags = HERO_ABOARD; }, "CmBkDeck.pcx"},
      {"both heroes in boats",
       [this] { heroes[0].heroFlags = heroes[1].heroFlags = HERO_ABOARD; }, "CmBkBoat.pcx"},
      {"cursed ground in a boat",
       [this] {
         heroes[0].heroFlags = HERO_ABOARD;
         CoverWith(6, 6, 21);
       },
       "CmBkCur.pcx"},
      {"magic ground", [this] { CoverWith(6, 6, 46); }, "CmBkMag.pcx"},
  };
  for (const Case& c : cases) {
    for (MapCell& cell : g->map.cells) cell = MapCell{};
    g->map.objects.clear();
    g->map.templates.clear();
    heroes[0].heroFlags = heroes[1].heroFlags = 0;
    c.prepare();
    InitAt(6, 6);
    EXPECT_EQ(manager->backgroundName, c.background) << c.name;
    EXPECT_EQ(manager->backgroundState, -1);
  }
  // A siege is fought before the town's walls whatever the ground.
  CoverWith(6, 6, 46);
  Town town = MakeTown(5, 8);
  InitAt(6, 6, 0, &town);
  EXPECT_EQ(manager->backgroundName, "SgDnBack.pcx");
  town = MakeTown(5, -1);  // no fortification: the town's own terrain
  InitAt(6, 6, 0, &town);
  EXPECT_EQ(manager->backgroundName, "CmBkMag.pcx");
}

TEST_F(BattleSetUpTest, WhetherTheBattleIsShown) {
  for (auto& p : g->players) p.Reset();
  g->players[0].isHuman = g->players[0].isLocal = 1;
  g->players[1].isHuman = 1;
  heroes[0].owner = 0;
  struct Case {
    bool everyBattle, network, defenderHuman;
    int quickHere, quick0, quick1;
    bool hidden;
  };
  const Case cases[] = {
      {false, false, true, 1, 0, 0, true},    // this machine's setting
      {false, false, true, 0, 1, 1, false},
      {true, false, true, 1, 1, 1, false},    // the show-every-battle byte wins
      {false, true, true, 1, 1, 0, false},    // two humans over the network: hidden only when both ask
      {false, true, true, 0, 1, 1, true},
      {false, true, false, 1, 0, 0, true},    // against a computer the setting here decides
  };
  for (const Case& c : cases) {
    g->showEveryBattle = c.everyBattle;
    networkGameFlag = c.network;
    settings.quickCombat = c.quickHere;
    g->players[0].quickCombat = c.quick0;
    g->players[1].quickCombat = c.quick1;
    InitAt(2, 2, 0, nullptr, c.defenderHuman ? 1 : 3);
    EXPECT_EQ(manager->IsHidden(), c.hidden) << c.everyBattle << c.network << c.quickHere << c.quick0 << c.quick1;
  }
}

TEST_F(BattleSetUpTest, TownBonusesGoAndTheDefendersOwnSkillsComeBack) {
  struct Case {
    int townType, building;
    int attack, defence, power, spellPoints;  // the hero's own values
    int bonusAttack, bonusDefence, bonusPower, bonusSpellPoints;
  };
  const Case cases[] = {
      {2, 26, 5, 5, 5, 10, 0, 0, 0, 150},
      {3, 21, 5, 5, 0, 10, 0, 0, 2, 0},     // power 0 stays 0 afterwards (not raised to 1)
      {5, 26, 5, 5, 5, 10, 0, 0, 12, 0},
      {6, 26, 120, 5, 5, 10, 7, 0, 0, 0},   // attack 120 (above 99) comes back whole; no wrap past 127
      {7, 21, 5, 5, 5, 10, 2, 0, 0, 0},
      {7, 22, 5, -4, 5, 10, 0, 2, 0, 0},    // a negative defence comes back as it was
      {7, 26, 5, 5, 5, 10, 10, 10, 0, 0},
      {1, 26, 5, 5, 5, 10, 0, 0, 0, 0},     // other town types give nothing
  };
  for (const Case& c : cases) {
    Town town = MakeTown(c.townType, c.building);
    Hero& h = GiveHero(1);
    h.primary = {static_cast<int8_t>(c.attack), static_cast<int8_t>(c.defence), static_cast<int8_t>(c.power), 1};
    h.spellPoints = static_cast<int16_t>(c.spellPoints);
    InitAt(4, 4, 0, &town);
    manager->ResetForBattle();
    const std::string label = std::to_string(c.townType) + "/" + std::to_string(c.building);
    EXPECT_EQ(h.primary[0], c.attack + c.bonusAttack) << label;
    EXPECT_EQ(h.primary[1], c.defence + c.bonusDefence) << label;
    EXPECT_EQ(h.primary[2], c.power + c.bonusPower) << label;
    EXPECT_EQ(h.spellPoints, c.spellPoints + c.bonusSpellPoints) << label;
    EXPECT_EQ(manager->heroSpellPower[1], std::clamp(c.power + c.bonusPower, 1, 99)) << label;
    manager->RestoreDefenderSkills();
    EXPECT_EQ(h.primary[0], c.attack) << label;
    EXPECT_EQ(h.primary[1], c.defence) << label;
    EXPECT_EQ(h.primary[2], c.power) << label;
    EXPECT_EQ(h.spellPoints, c.spellPoints) << label;  // spell points from the bonus are lost
  }
}

TEST_F(BattleSetUpTest, DefendersSpellPointsAfterTheBattle) {
  // Spent spell points are not returned; outside a town the points stay as they are.
  Hero& h = GiveHero(1);
  h.spellPoints = 40;
  Town town = MakeTown(2, 26);
  InitAt(4, 4, 0, &town);
  manager->ResetForBattle();
  ASSERT_EQ(h.spellPoints, 190);
  h.spellPoints = 25;
  manager->RestoreDefenderSkills();
  EXPECT_EQ(h.spellPoints, 25);

  InitAt(4, 4);
  manager->heroes[0] = nullptr;
  manager->ResetForBattle();
  h.spellPoints = 70;  // restored on the way, say
  manager->RestoreDefenderSkills();
  EXPECT_EQ(h.spellPoints, 70);
  EXPECT_EQ(manager->heroSpellPower[0], 0);  // no attacking hero
}

TEST_F(BattleSetUpTest, FormationPlacesOpenAndTight) {
  struct Case {
    int n;
    std::vector<int> open, tight;  // formation places of the k-th stack
  };
  const Case cases[] = {
      {1, {3}, {3}},
      {2, {1, 5}, {2, 4}},
      {3, {1, 3, 5}, {2, 3, 4}},
      {4, {0, 2, 4, 6}, {1, 2, 4, 5}},
      {5, {0, 1, 3, 5, 6}, {1, 2, 3, 4, 5}},
      {6, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 4, 5, 6}},
      {7, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (int id : {6, 7}) SetCreature(id, {}, 0);
  auto places = [](int side, const std::vector<int>& p) {
    std::vector<int> hexes;
    for (int k : p) hexes.push_back(FORMATION[side][k]);
    return hexes;
  };
  for (const Case& c : cases) {
    for (Army& a : armies) a.Clear();
    // Filled slots spread over the army with gaps: the k-th filled slot is the k-th stack.
    for (int k = 0; k < c.n; ++k) {
      SetArmySlot(0, 6 - k, 6, 10 + k);
      SetArmySlot(1, k, 7, 20 + k);
    }
    for (bool tightBit : {false, true}) {
      for (bool human : {false, true}) {
        GiveHero(0).battleOptions = tightBit ? 3 : 2;
        GiveHero(1).battleOptions = tightBit ? 1 : 0;
        manager->sideIsHuman = {human, human};
        manager->PlaceStacks(false);
        const bool tight = tightBit && human;  // tight only for a human side
        for (int side = 0; side < 2; ++side)
          EXPECT_EQ(Hexes(side), places(side, tight ? c.tight : c.open)) << c.n << " tight " << tight;
        EXPECT_EQ(At(0, 0).armySlot, 7 - c.n);
        EXPECT_EQ(At(0, 0).count, 10 + c.n - 1);
        EXPECT_EQ(At(1, c.n - 1).armySlot, c.n - 1);
      }
    }
  }
}

TEST_F(BattleSetUpTest, SlotsWithoutCreaturesAreSkippedAndTwoHexCreaturesStandOnTwoHexes) {
  SetCreature(6, {}, 0);
  SetCreature(8, {}, STACK_TWO_HEX);
  SetArmySlot(0, 0, 8, 3);
  SetArmySlot(0, 2, 6, 0);    // a type without creatures
  SetArmySlot(0, 3, 500, 4);  // no such creature
  SetArmySlot(0, 5, 6, 9);
  SetArmySlot(1, 1, 8, 2);
  manager->PlaceStacks(false);
  ASSERT_EQ(manager->stackCounts[0], 2);
  EXPECT_EQ(Hexes(0), (std::vector<int>{35, 137}));  // two stacks: places 1 and 5
  EXPECT_EQ(At(0, 1).armySlot, 5);
  EXPECT_EQ(manager->GetStackOnHex(36), &At(0, 0));   // facing right, the second hex is ahead
  EXPECT_EQ(manager->GetStackOnHex(100), &At(1, 0));  // the defender's only stack in the middle
  EXPECT_EQ(manager->GetStackOnHex(99), &At(1, 0));
  EXPECT_EQ(At(1, 0).facing, 0);
}

TEST_F(BattleSetUpTest, WarMachinesOfTheHeroesArtifactsAndTheSiege) {
  for (int id : {6, 118, 119, 120, 121}) SetCreature(id, {}, id == 6 ? 0 : STACK_WAR_MACHINE);
  struct Case {
    const char* name;
    int siegeLevel;
    bool surrounded;
    std::vector<int> artifacts;
    std::vector<int> side0, side1;  // creatures after the army's one stack, and their hexes
    std::vector<int> hexes0, hexes1;
  };
  const Case cases[] = {
      {"no artifacts", 0, false, {}, {}, {}, {}, {}},
      {"all three", 0, false, {4, 5, 6}, {119, 120, 121}, {119, 120, 121}, {51, 153, 18}, {67, 169, 32}},
      {"siege", 2, false, {4, 6}, {118, 119, 120}, {120}, {119, 51, 153}, {169}},
      {"surrounded", 0, true, {4, 5, 6}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    for (int side = 0; side < 2; ++side) {
      Hero& h = GiveHero(side);
      for (size_t i = 0; i < c.artifacts.size(); ++i) h.worn[i].id = c.artifacts[i];
      armies[side].Clear();
      SetArmySlot(side, 0, 6, 5);
    }
    manager->siegeLevel = c.siegeLevel;
    manager->PlaceStacks(c.surrounded);
    const std::vector<int>* creatures[2] = {&c.side0, &c.side1};
    const std::vector<int>* hexes[2] = {&c.hexes0, &c.hexes1};
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(manager->stackCounts[side], 1 + static_cast<int>(creatures[side]->size())) << c.name;
      for (size_t i = 0; i < creatures[side]->size(); ++i) {
        const CombatStack& s = At(side, 1 + static_cast<int>(i));
        EXPECT_EQ(s.creatureId, (*creatures[side])[i]) << c.name;
        EXPECT_EQ(s.hex, (*hexes[side])[i]) << c.name;
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(s.armySlot, -1);
      }
    }
  }
  // Without a hero a side brings no machines, not even in a siege.
  manager->heroes = {nullptr, nullptr};
  manager->siegeLevel = 3;
  manager->PlaceStacks(false);
  EXPECT_EQ(manager->stackCounts[0], 1);
  EXPECT_EQ(manager->stackCounts[1], 1);
}

TEST_F(BattleSetUpTest, SurroundedLayoutAndEveryOldStackGone) {
  SetCreature(6, {}, 0);
  for (int k = 0; k < ARMY_SLOTS; ++k) {
    SetArmySlot(0, k, 6, 1);
    SetArmySlot(1, k, 6, 1);
  }
  // A stack of the last battle in the 21st slot, standing on a hex.
  CombatStack& old = Put(1, MAX_STACKS_PER_SIDE - 1, 6, 4, 90);
  ASSERT_EQ(manager->GetStackOnHex(90), &old);
  manager->PlaceStacks(true);
  EXPECT_EQ(Hexes(0), (std::vector<int>{57, 61, 90, 93, 96, 125, 129}));
  EXPECT_EQ(Hexes(1), (std::vector<int>{15, 185, 172, 2, 100, 87, 8}));
  EXPECT_EQ(manager->GetStackOnHex(90), &At(0, 2));
  EXPECT_EQ(old.creatureId, -1);
  EXPECT_EQ(old.count, 0);
}

TEST_F(BattleSetUpTest, ResetForBattleRebuildsEveryPerBattleField) {
  SetCreature(0, {}, 0);  // town type 0's creature fights at home on grass
  SetArmySlot(1, 0, 0, 5);
  manager->terrain = 2;
  manager->battleOver = manager->autoCombat = 1;
  manager->battleResult = 0;
  manager->summonedKind = {4, 5};
  manager->spellsToLearn[0].insert(12);
  manager->pendingHex = 40;
  manager->currentAction.kind = 3;
  manager->retreated[1] = 1;
  manager->heroReactionMarks[2][0] = 1;
  manager->ResetForBattle();
  EXPECT_EQ(manager->battleOver, 0);
  EXPECT_EQ(manager->autoCombat, 0);
  EXPECT_EQ(manager->battleResult, 3);
  EXPECT_EQ(manager->summonedKind, (std::array<int32_t, 2>{-1, -1}));
  EXPECT_TRUE(manager->spellsToLearn[0].empty());
  EXPECT_EQ(manager->pendingHex, -1);
  EXPECT_EQ(manager->currentAction.kind, 0);
  EXPECT_EQ(manager->retreated[1], 0);
  EXPECT_EQ(manager->heroReactionMarks[2][0], 0);
  EXPECT_EQ(manager->actingStackSide, 1);
  EXPECT_EQ(manager->actingSide, 1);
  EXPECT_EQ(manager->flagFrames, (std::array<int32_t, 2>{0, 3}));
  EXPECT_EQ(manager->nativeTerrain, (std::array<uint8_t, 2>{0, 1}));
  EXPECT_EQ(manager->stackCounts[1], 1);
}

TEST_F(BattleSetUpTest, SurvivorsWrittenBack) {
  struct Case {
    const char* name;
    int owner;
    std::function<void(CombatStack&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"survivor", 1, [](CombatStack& s) { s.count = 3; }, true},
      {"no creatures left", 1, [](CombatStack& s) { s.count = 0; }, false},
      {"dead", 1, [](CombatStack& s) { s.traits.flags |= STACK_DEAD; }, false},
      {"war machine", 1, [](CombatStack& s) { s.traits.flags |= STACK_WAR_MACHINE; }, false},
      {"copy", -1, [](CombatStack& s) { s.traits.flags |= STACK_COPY; }, false},
      {"made by a spell, owned side", 1, [](CombatStack& s) { s.traits.flags |= STACK_TEMPORARY; }, false},
      {"made by a spell, neutral side", -1, [](CombatStack& s) { s.traits.flags |= STACK_TEMPORARY; }, true},
      {"no army slot", 1, [](CombatStack& s) { s.armySlot = -1; }, false},
  };
  SetCreature(6, {}, 0);
  for (const Case& c : cases) {
    armies[1].Clear();
    SetArmySlot(1, 4, 6, 10);
    manager->owners[1] = c.owner;
    manager->PlaceStacks(false);
    CombatStack& s = At(1, 0);
    ASSERT_EQ(s.armySlot, 4);
    c.change(s);
    manager->WriteBackArmy(1);
    EXPECT_EQ(armies[1].types[4], c.kept ? 6 : -1) << c.name;
    EXPECT_EQ(armies[1].counts[4], c.kept ? s.count : 0) << c.name;
  }
  manager->armies[1] = nullptr;
  manager->WriteBackArmy(1);  // a side without an army, and sides that do not exist
  manager->WriteBackArmy(2);
  manager->WriteBackArmy(-1);
}

}  // namespace
