/*
 * Builds one fixed game in memory by writing its records straight into a `Game`. Each object goes
 * in twice, as a record in its list and as a map object whose cell carries a data word, for many
 * classes the record's position in that list. Ownership is likewise repeated in the players, so
 * related values must change together. The resets come first, then terrain, objects, heroes and
 * loose records; the guard marking and the current-player globals follow once the map is filled.
 */
#include "SampleGame.h"

#include <cstring>

#include "world/Game.h"
#include "world/MapPoint.h"

namespace {

// Adds a one-cell object of `cls` at (x, y, level) and makes it the cell's main object.
int AddObject(Game& g, int x, int y, int level, int cls, int subtype, int32_t data, bool entrance) {
  ObjectTemplate t;
  t.spriteName = "obj" + std::to_string(cls) + ".def";
  t.width = t.height = 1;
  t.masks[3] = entrance ? uint64_t{1} << ObjectTemplate::MaskBit(0, 0) : 0;
  t.objectClass = cls;
  t.subclass = subtype;
  g.map.templates.push_back(t);
  MapObject o;
  o.x = static_cast<uint8_t>(x);
  o.y = static_cast<uint8_t>(y);
  o.level = static_cast<uint8_t>(level);
  // Each object gets a template of its own, so the one just appended is always the last. The first
  // call yields template 0 and object 0.
  o.templateIndex = static_cast<uint16_t>(g.map.templates.size() - 1);
  g.map.objects.push_back(o);
  MapCell& c = g.map.Cell(x, y, level);
  int index = static_cast<int>(g.map.objects.size() - 1);
  c.drawEntries.push_back(DrawEntry{static_cast<uint16_t>(index), 0, static_cast<uint8_t>(cls % 4)});
  c.objectIndex = static_cast<int16_t>(index);
  c.objectClass = cls;
  c.subtype = static_cast<int16_t>(subtype);
  c.data = data;
  if (entrance) c.flags |= CELL_ENTRANCE;
  return index;
}

Town MakeTown(int id, int owner, int type, int x, int y, const char* name) {
  Town t;
  t.Init();
  t.townId = static_cast<uint8_t>(id);
  t.townOwner = static_cast<int8_t>(owner);
  t.townType = static_cast<int8_t>(type);
  t.townX = static_cast<uint8_t>(x);
  t.townY = static_cast<uint8_t>(y);
  t.townLevel = 0;
  std::strncpy(t.townName, name, TOWN_NAME_SIZE - 1);
  // Type 0 with id 0 gives 10 of creature 0; type 1 with id 1 gives 11 of creature 2. Slot -1
  // leaves the choice of slot to the army.
  t.garrison.AddCreatures(2 * type, 10 + id, -1);
  t.available[0] = 7;
  return t;
}

void GiveHero(Game& g, int heroId, int owner, int x, int y) {
  Hero& h = g.heroes[heroId];
  // The owner is kept in three places that must agree: the hero, `heroPool` and the player's hero
  // list. The placement is filled in before `PlaceOnMap`, which takes it as its argument.
  h.owner = static_cast<int8_t>(owner);
  h.placement.x = static_cast<int16_t>(x);
  h.placement.y = static_cast<int16_t>(y);
  h.placement.level = 0;
  h.army.AddCreatures(1, 12, -1);
  g.heroPool[heroId] = static_cast<uint8_t>(owner);
  g.players[owner].AddHero(heroId);
  g.PlaceOnMap(h.placement, 34, heroId);
}

}  // namespace

void BuildSampleGame(Game& g) {
  g.ResetForScenario();
  g.ResetState();
  ScenarioHeader& h = g.scenarioHeader;
  h.version = 14;
  h.size = SAMPLE_SIZE;
  h.underground = 1;
  h.name = "Sample";
  h.description = "A small game for the tests.";
  for (int i = 0; i < 3; ++i) {
    h.players[i].human = i == 0;
    h.players[i].computer = 1;
    h.players[i].allowedTownTypes = 0xFF;
  }
  h.CountPlayers();
  g.setup.difficulty = 1;
  g.setup.handicap = {0, 0, 0, 255, 255, 255, 255, 255};
  g.setup.townType = {0, 1, 2, -1, -1, -1, -1, -1};
  std::strcpy(g.setup.mapFileName.data(), "sample.y7m");
  g.players[0].isHuman = g.players[0].isLocal = 1;
  for (int i = 3; i < MAX_PLAYERS; ++i) g.playerDefeated[i] = 1;
  for (int i = 0; i < 3; ++i) {
    g.players[i].resources = {20, 5, 20, 5, 5, 5, 7500};
    // Gives personalities 3, 1 and 2 to players 0, 1 and 2.
    g.players[i].personality = i == 0 ? 3 : i;
  }

  g.map.Allocate(SAMPLE_SIZE, true);
  for (int level = 0; level < 2; ++level)
    for (int y = 0; y < SAMPLE_SIZE; ++y)
      for (int x = 0; x < SAMPLE_SIZE; ++x) {
        MapCell& c = g.map.Cell(x, y, level);
        // Column 11 is terrain 8 and not passable; the boat is added there. Elsewhere terrain
        // cycles through 0 to 7: (3, 4) on level 1 gives 8 % 8 = 0.
        c.terrain = static_cast<uint8_t>(x == 11 ? 8 : (x + y + level) % 8);
        c.terrainSprite = static_cast<uint8_t>(x * 3 + y);
        c.flags = x == 11 ? 0 : CELL_PASSABLE;
        // Bit 0 belongs to player 0, who therefore sees columns 0 to 5 on both levels. This
        // assigns the whole word, so marks kept in higher bits must be added later.
        g.map.Visibility(x, y, level) = static_cast<uint16_t>(x < 6 ? 1 : 0);
      }
  g.map.Cell(2, 2, 0).river = 1;
  g.map.Cell(2, 3, 0).road = 2;

  g.towns.push_back(MakeTown(0, 0, 0, 3, 3, "Firstford"));
  g.towns.push_back(MakeTown(1, 1, 1, 8, 8, "Secondholm"));
  // The data word is the town's index in `towns`, which also equals its `townId` and the entry in
  // its owner's `townIds`.
  AddObject(g, 3, 3, 0, 98, 0, 0, true);
  AddObject(g, 8, 8, 0, 98, 1, 1, true);
  g.players[0].townCount = 1;
  g.players[0].townIds[0] = 0;
  g.players[1].townCount = 1;
  g.players[1].townIds[0] = 1;

  Mine m;
  m.owner = 0;
  m.kind = 6;
  m.x = 1, m.y = 1, m.level = 0;
  g.mines.push_back(m);
  AddObject(g, 1, 1, 0, 53, 6, 0, true);
  Dwelling d;
  d.objectClass = 17;
  d.subtype = 2;
  d.x = 5, d.y = 1, d.level = 0;
  d.InitFromObject(1, g);
  g.dwellings.push_back(d);
  AddObject(g, 5, 1, 0, 17, 2, 0, true);
  Garrison gar;
  gar.owner = 2;
  gar.army.AddCreatures(30, 15, -1);
  gar.x = 7, gar.y = 1, gar.level = 1;
  g.garrisons.push_back(gar);
  AddObject(g, 7, 1, 1, 33, 0, 0, true);
  MapSign sign;
  sign.message = "Beware the ford.";
  sign.hasMessage = 1;
  g.signs.push_back(sign);
  AddObject(g, 2, 6, 0, 59, 0, 0, true);
  // Here the data word is the owning player, 2, not a list index. Loading a save rebuilds that
  // player's `flaggedObjects` from the map.
  AddObject(g, SAMPLE_SHIPYARD_X, SAMPLE_SHIPYARD_Y, 0, 87, 0, 2, true);
  AddObject(g, SAMPLE_MONSTER_X, SAMPLE_MONSTER_Y, 0, 54, 10, 25, true);
  g.AddBoat(11, 5, 0, 1, true, 0);

  GiveHero(g, SAMPLE_HERO_OF_PLAYER_0, 0, 4, 5);
  GiveHero(g, SAMPLE_HERO_OF_PLAYER_1, 1, 9, 9);
  g.heroes[SAMPLE_HERO_OF_PLAYER_0].experience = 1234;
  g.players[0].tavernHeroIds = {30, 31};
  // Heroes offered in a tavern are also marked reserved in the pool, so that both records agree.
  g.heroPool[30] = g.heroPool[31] = HERO_POOL_RESERVED;
  g.tavernHeroes = {40, -1};
  g.heroPool[40] = HERO_POOL_RESERVED;

  RewardRecord rr;
  rr.hasMessage = 1;
  rr.message = "A chest of gold.";
  rr.experience = 500;
  rr.resources[6] = 1000;
  rr.skills.push_back({3, 1});
  rr.creatures.AddCreatures(4, 3, 0);
  rr.creatures.AddCreatures(6, 2, 1);
  g.map.rewardRecords.push_back(rr);
  GuardRecord gr;
  gr.message = "Guarded.";
  gr.hasGuards = 1;
  gr.guards.AddCreatures(8, 20, -1);
  g.map.guardRecords.push_back(gr);
  MonsterMessage mm;
  mm.message = "Grr.";
  mm.artifact = 12;
  g.map.monsterMessages.push_back(mm);
  TimedEvent e;
  e.message = "A gift of gold.";
  e.resources[6] = 500;
  // Takes away 30 where player 0 starts with only 20, so the event asks for more than the starting
  // stock.
  e.resources[0] = -30;
  e.playerMask = 0x01;
  e.firstDay = 3;
  e.repeatInterval = 7;
  g.map.timedEvents.push_back(e);
  TownEvent te;
  te.event.message = "The smiths arrive.";
  te.event.resources[2] = 5;
  // One bit for each player: 0x03 names players 0 and 1, and town 1 below belongs to player 1.
  te.event.playerMask = 0x03;
  te.event.firstDay = 2;
  te.townIndex = 1;
  te.creatures[0] = 4;
  g.map.townEvents.push_back(te);

  g.rumours.push_back(MapRumour{"The ford is guarded.", 0});
  g.rumours.push_back(MapRumour{"Gold lies in the hills.", 1});
  std::strcpy(g.currentRumour.data(), "Nothing new.");
  g.rumourUsed[4] = 1;
  g.merchantStocks.push_back({1, 2, 3, 4, 5, 6, 7});
  g.townMerchantStock = {10, 11, 12, 13, 14, 15, 16};
  UniversitySkills u;
  u.skills = {1, 2, 3, 4};
  g.universities.push_back(u);
  CreatureBank bank;
  bank.guards.AddCreatures(40, 12, -1);
  bank.rewardResources[6] = 2500;
  bank.rewardArtifacts = {7, 8};
  g.creatureBanks.push_back(bank);
  // The two ends lie on different levels, packed into one integer each.
  g.teleporterLists[0] = {static_cast<int32_t>(mappoint::Pack(1, 8, 0)), static_cast<int32_t>(mappoint::Pack(9, 3, 1))};
  g.obeliskCount = 2;
  g.obeliskVisitedBy[0] = 0x01;
  g.grailX = 6;
  g.grailY = 4;
  g.grailLevel = 0;
  g.grailPresent = 1;
  g.kindVisitedBy[3] = 0x05;
  // Needs the monster's object in its cell and the visibility words already set, because it adds
  // bit 0x100 to them. With the monster at (6, 9), cell (7, 8) is marked and (8, 9) is not.
  g.MarkMonsterGuardedCells();
  g.day = 2;
  g.week = 1;
  g.month = 1;
  // These three globals must name the same player. The pointer leads into `g`, so building another
  // game redirects it, and it is valid only while that game exists.
  currentPlayerIndex = 0;
  currentPlayer = &g.players[0];
  currentPlayerBit = 1;
}
