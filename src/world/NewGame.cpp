// The start of a new game from a map: the map is read, every player, hero and town gets its
// starting values, the map objects theirs, the grail its cell, the conditions are settled and
// the starting resources, bonuses and handicaps applied. Every draw comes from the shared
// generator in a fixed order, so machines that seed it alike build the same game.
//
// A map that cannot be read stops the start before anything of the game has changed: the
// reader refuses a damaged map as a whole, and what the start did before reading is undone.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "world/CampaignState.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/ScenarioSetup.h"
#include "world/WorldHooks.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/TavernRumours.h"

// Builds the opening position of a game, with StartNewGame as the one driver and the other
// functions as its steps. It prepares the heroes, loads the map and, once that succeeds, settles
// artifacts, random objects, the grail, towns and heroes in that order before paying out
// resources. The steps talk through Game members: heroPool records who holds each hero, setup what
// the players chose, and the owners' lists fill up as towns and heroes are placed. Defeat, taverns
// and bonuses are worked out last because they read those lists.
std::string currentMapName;

namespace {

// Rows are difficulty levels 0 to 4 and columns resources 0 to 6, gold last. Humans start with
// less at each harder level, down to nothing.
constexpr int32_t HUMAN_START[5][7] = {{30, 15, 30, 15, 15, 15, 30000},
                                       {20, 10, 20, 10, 10, 10, 20000},
                                       {15, 7, 15, 7, 7, 7, 15000},
                                       {10, 4, 10, 4, 4, 4, 10000},
                                       {0, 0, 0, 0, 0, 0, 0}};
// Computer players go the other way, and from the third row on they start with the same amounts.
constexpr int32_t COMPUTER_START[5][7] = {{5, 2, 5, 2, 2, 2, 5000},
                                          {10, 4, 10, 4, 4, 4, 7500},
                                          {15, 7, 15, 7, 7, 7, 10000},
                                          {15, 7, 15, 7, 7, 7, 10000},
                                          {15, 7, 15, 7, 7, 7, 10000}};

}  // namespace

// Picks the lowest-numbered human, or player 0 if there is none. Index, pointer and bit describe
// the same player and must be set together; player 3 has bit 8.
void SetInitialCurrentPlayer(Game& g) {
  int first = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (g.players[i].IsHuman()) {
      first = i;
      break;
    }
  currentPlayerIndex = first;
  currentPlayer = &g.players[first];
  currentPlayerBit = static_cast<uint8_t>(1 << first);
}

// Turns the map's settings into a hero, by one of two paths. A carried campaign hero is only reset
// for the new map and returns early; any other hero is built up from the map's optional parts.
void InitHeroFromMapSettings(Game& g, Hero& hero, const MapHeroSettings& s) {
  hero.placement.x = static_cast<int16_t>(mappoint::X(s.position));
  hero.placement.y = static_cast<int16_t>(mappoint::Y(s.position));
  hero.placement.level = static_cast<int16_t>(mappoint::Level(s.position));
  // An owner number beyond the players means nobody, stored as -1.
  hero.owner = static_cast<int8_t>(s.owner < MAX_PLAYERS ? s.owner : -1);
  if (campaignGameFlag && campaign::CurrentScenario(g) > 0 && g.heroPool[s.heroId] == currentPlayerIndex &&
      campaign::IsCarriedIntoScenario(g, s.heroId)) {
    // A hero carried from the previous scenario keeps its skills, spells and experience.
    hero.destX = hero.destY = -1;
    // Artifacts and army are not carried over: the artifacts are stripped and the army is set up
    // afresh.
    hero.StripArtifacts();
    g.InitHeroArmy(s.heroId);
    hero.visitMarks.fill(0);
    hero.townVisitMarks = 0;
    hero.heroFlags = 0;
    hero.movementLeft = hero.maxMovement = hero.GetMaxMovementPoints();
    hero.spellPoints = static_cast<int16_t>(hero.GetSpellPointMaximum());
    hero.spell4Level = hero.flyLevel = hero.waterWalkLevel = hero.visionsLevel = -1;
    hero.asleep = 0;
    // 255 marks a hero without a patrol point, as it does further down.
    hero.patrolX = hero.patrolY = 255;
    hero.teleportCasts = 0;
    hero.battleOptions = 2;
    return;
  }
  hero.id = s.heroId;
  hero.heroClass = heroTraits[s.heroId].heroClass;
  hero.patrolRadius = s.patrolRadius;
  hero.experience = 0;
  // A negative radius means no patrol; otherwise the patrol is centred on the starting cell, which
  // is why the placement is set first.
  bool patrol = s.patrolRadius >= 0;
  hero.patrolX = patrol ? static_cast<uint8_t>(hero.placement.x) : 255;
  hero.patrolY = patrol ? static_cast<uint8_t>(hero.placement.y) : 255;
  if (s.hasName) {
    // Clearing the whole buffer removes the tail of a longer earlier name and keeps the last byte
    // zero when the new one is cut.
    std::memset(hero.name, 0, sizeof hero.name);
    std::strncpy(hero.name, s.name, sizeof hero.name - 1);
  }
  if (s.hasPortrait) hero.portrait = s.portrait;
  if (s.hasSkills) {
    // The map's skills replace the hero's own entirely, so the old levels and slots are wiped
    // before any is added.
    hero.skillLevel.fill(0);
    hero.skillSlot.fill(0);
    hero.skillCount = 0;
    for (int i = 0; i < s.skillCount && i < 8; ++i) hero.AddSecondarySkill(s.skills[i], s.skillLevels[i]);
  }
  if (s.hasArmy)
    for (int i = 0; i < ARMY_SLOTS; ++i) {
      // A slot with no creature or no count is emptied in both fields, so type and count cannot
      // disagree.
      bool empty = s.armyCounts[i] <= 0 || s.armyTypes[i] < 0;
      hero.army.types[i] = empty ? -1 : s.armyTypes[i];
      hero.army.counts[i] = empty ? 0 : s.armyCounts[i];
    }
  if (s.hasArtifacts) {
    for (int slot = 0; slot < 18; ++slot)
      if (s.worn[slot] != 255) hero.EquipArtifact(Artifact{s.worn[slot], -1}, slot);
    for (int i = 0; i < s.backpackCount && i < 64; ++i)
      if (s.backpack[i] != 255) hero.AddToBackpack(Artifact{s.backpack[i], -1}, -1);
  }
  // Experience was zeroed above and is now granted through the normal route, so that CheckLevelUp
  // can raise the hero from it.
  hero.GainExperience(s.experience, false, false);
  hero.CheckLevelUp();
  // Spell points and movement are taken last, when skills, artifacts and levels are final; filled
  // in earlier they would miss what those add.
  hero.spellPoints = static_cast<int16_t>(hero.GetSpellPointMaximum());
  hero.movementLeft = hero.maxMovement = hero.GetMaxMovementPoints();
}

// Marks which artifacts are spoken for. StartNewGame calls it ahead of ResolveRandomObjects, so
// only artifacts the map names outright are found lying about.
void Game::ResetArtifactAvailability() {
  artifactInPlay.fill(0);
  if (campaignGameFlag)
    for (int k = 0; k < 2; ++k) {
      int a = campaign::BannedArtifact(*this, k);
      // The campaign's bans must be entered before the copy below, which carries them into
      // artifactInPlay.
      if (a >= 0 && a < NUM_ARTIFACTS) artifactBanned[a] = 1;
    }
  artifactInPlay = artifactBanned;
  for (const MapCell& c : map.cells)
    if (c.objectClass == 5 && (c.flags & CELL_ENTRANCE) && c.subtype >= 0 && c.subtype < NUM_ARTIFACTS)
      artifactInPlay[c.subtype] = 1;
}

// Chooses the grail's cell and sets grailPresent only when it has one. An exact position from the
// map is taken as it is, without a draw.
void Game::PlaceGrail() {
  if (grailRadius == 0 && grailX != -1) {
    grailPresent = 1;
    return;
  }
  int cx = grailX, cy = grailY, level = grailLevel;
  if (grailX == -1) {
    // With neither a position nor an obelisk the map has no grail, and nothing is drawn.
    if (obeliskCount == 0) return;
    // Without a position the search covers the map from its centre, on a level drawn at random,
    // with a radius that reaches every edge margin.
    cx = cy = map.size / 2;
    level = RandomInRange(1, map.Levels()) - 1;
    grailRadius = 127;
  }
  // The search square is cut to stay 10 columns and 9 rows away from the edges. On a map of size
  // 36 searched from the centre this gives columns 10 to 26 and rows 9 to 27.
  int x0 = std::max(cx - grailRadius, 10), x1 = std::min(cx + grailRadius, map.size - 10);
  int y0 = std::max(cy - grailRadius, 9), y1 = std::min(cy + grailRadius, map.size - 9);
  grailX = static_cast<int16_t>(cx);
  grailY = static_cast<int16_t>(cy);
  grailLevel = static_cast<uint8_t>(level);
  for (int tries = 0; tries < map.Levels(); ++tries) {
    if (level < 0 || level >= map.Levels()) level = 0;
    // The first pass counts the diggable cells and the second walks them in the same order to the
    // drawn one. Both must use the same bounds and test, or the drawn number could miss.
    int count = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (IsDiggable(*this, map.Cell(x, y, level))) ++count;
    if (count > 0) {
      int k = RandomInRange(0, count - 1);
      for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
          if (IsDiggable(*this, map.Cell(x, y, level)) && k-- == 0) {
            grailX = static_cast<int16_t>(x);
            grailY = static_cast<int16_t>(y);
            grailLevel = static_cast<uint8_t>(level);
            grailPresent = 1;
            return;
          }
    }
    // No diggable cell here, so the other level is tried: 0 becomes 1 and 1 becomes 0. The loop
    // allows one try per level, so a one-level map stops now.
    level = 1 - level;
  }
}

// Creates a town for each map definition and fills it from the cell that refers to it. Names and
// random types are drawn in cell order.
void Game::InitTowns() {
  std::vector<RandomBag> bags;
  // One bag of 16 name numbers for each town type; drawing from a bag keeps two towns from getting
  // the same name.
  for (int t = 0; t < 8; ++t) bags.emplace_back(0, 15);
  towns.assign(mapTownDefinitions.size(), Town());
  GameMap& m = map;
  for (int level = 0; level < m.Levels(); ++level)
    for (int y = 0; y < m.size; ++y)
      for (int x = 0; x < m.size; ++x) {
        MapCell& c = m.Cell(x, y, level);
        // Class 98 is a town with a known type and 77 one whose type is still to be settled; the
        // entrance cell makes sure each is met once.
        if (!(c.flags & CELL_ENTRANCE) || (c.objectClass != 98 && c.objectClass != 77)) continue;
        if (c.data < 0 || static_cast<size_t>(c.data) >= towns.size()) continue;
        MapTownDefinition& d = mapTownDefinitions[c.data];
        Town& t = towns[c.data];
        t.townId = static_cast<uint8_t>(c.data);
        t.townX = static_cast<uint8_t>(x);
        t.townY = static_cast<uint8_t>(y);
        t.townLevel = static_cast<uint8_t>(level);
        std::memset(t.townName, 0, sizeof t.townName);
        if (d.hasName) {
          std::strncpy(t.townName, d.name, sizeof t.townName - 1);
        } else {
          // The bag of the recorded type; while it is empty, one of a type drawn at random.
          // When every bag is empty the town gets a numbered name.
          int type = std::min<int>(d.townType, 7);
          int draw = -1;
          bool anyLeft = std::any_of(bags.begin(), bags.end(), [](const RandomBag& b) { return b.Remaining() > 0; });
          if (anyLeft) {
            while (bags[type].Remaining() == 0) type = RandomInRange(0, 7);
            draw = bags[type].Draw();
          }
          // The name table holds 16 entries per type, so draw 5 of type 2 is entry 37. A null
          // entry falls through to the numbered name.
          const char* name = draw >= 0 ? townNames[type * 16 + draw] : nullptr;
          // The number is the town's index plus one, kept to three digits; the fifth town becomes
          // "Town 5".
          if (name) std::strncpy(t.townName, name, sizeof t.townName - 1);
          else std::snprintf(t.townName, sizeof t.townName, "Town %u", static_cast<unsigned>(c.data + 1) % 1000u);
        }
        if (c.objectClass == 77) {
          c.objectClass = 98;
          int owner = d.owner < MAX_PLAYERS ? d.owner : -1;
          // A random town takes the type its owner chose if that is 0 to 7; otherwise one of the
          // eight bits of 255 is drawn.
          int type = owner >= 0 && setup.townType[owner] >= 0 && setup.townType[owner] <= 7 ? setup.townType[owner]
                                                                                         : PickRandomSetBit(255, false);
          c.subtype = static_cast<int16_t>(type);
          // The definition is updated too, because InitFromMap reads it below and must see the
          // settled type.
          d.townType = static_cast<uint8_t>(type);
          t.townType = static_cast<int8_t>(type);
          RefreshObjectTemplate(c);
        }
        t.InitFromMap(d);
        RefreshObjectTemplate(c);
      }
}

// Places the heroes that the map itself puts somewhere, in order of id.
void Game::PlaceMapHeroes() {
  const bool carriedList = campaignGameFlag && campaign::CurrentScenario(*this) > 0 &&
                           campaign::CarriedHeroCount(*this, campaign::InSlot(*this)) > 0;
  for (int id = 0; id < MAX_HEROES; ++id) {
    MapHeroSettings& s = mapHeroSettings[id];
    // When heroes were carried over, the current player's own heroes that did not come along are
    // left out unless the map gives them at least 1000 experience.
    if (carriedList && heroPool[id] == currentPlayerIndex && !campaign::IsCarriedIntoScenario(*this, id) &&
        s.experience < 1000)
      continue;
    // An entry without a position, or one whose id does not match its index, describes no hero to
    // place.
    if (s.position == mappoint::INVALID || s.heroId != id) continue;
    int x = mappoint::X(s.position), y = mappoint::Y(s.position), level = mappoint::Level(s.position);
    if (map.IsOnMap(x - 1, y, level) && heroPool[id] != HERO_POOL_IN_OBJECT) {
      const MapCell& left = map.Cell(x - 1, y, level);
      // A hero one cell to the right of a town entrance is moved onto it. The settings are
      // changed, not the hero, because the call below reads the position from them.
      if ((left.flags & CELL_ENTRANCE) && left.objectClass == 98) s.position = mappoint::Pack(x - 1, y, level);
    }
    Hero& hero = heroes[id];
    InitHeroFromMapSettings(*this, hero, s);
    // A hero held inside a map object gets his values but no place on the map and no entry in an
    // owner's list.
    if (heroPool[id] == HERO_POOL_IN_OBJECT) continue;
    int owner = hero.owner;
    if (owner >= 0) {
      // A ninth hero of one owner has no place in the owner's list: it goes back to the pool.
      if (!players[owner].AddHero(id)) {
        hero.owner = -1;
        heroPool[id] = HERO_POOL_FREE;
        continue;
      }
    }
    PlaceOnMap(hero.placement, 34, id);
    if (owner >= 0) RevealCircle(hero.placement.x, hero.placement.y, hero.placement.level, owner, hero.GetScoutingRadius());
  }
}

// Gives each player with a main town a hero there, unless the town cannot be found, has no owner
// or cannot take one.
void Game::PlaceMainTownHeroes() {
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    ScenarioPlayer& p = scenarioHeader.players[i];
    if (!p.hasMainTown) continue;
    int t = FindTownAt(mappoint::X(p.mainTown), mappoint::Y(p.mainTown), mappoint::Level(p.mainTown));
    if (t < 0) continue;
    Town& town = towns[t];
    int owner = town.townOwner;
    if (owner < 0 || owner >= MAX_PLAYERS) continue;
    int hero = -1;
    if (campaignGameFlag && campaign::CurrentCampaign(*this) == 2 && campaign::CurrentScenario(*this) == 0) {
      int choice = setup.frontEndChoice[i];
      // In this one scenario the player's choice fixes the hero: 0 gives 117, 1 gives 123 and
      // anything else one for town type 7. A hero who is already taken is dropped again.
      hero = choice == 0 ? 117 : choice == 1 ? 123 : PickHeroForTownType(7, i, -1);
      if (hero >= 0 && heroPool[hero] != HERO_POOL_FREE) hero = -1;
    } else {
      hero = PickHeroForTownType(setup.townType[owner], i, -1);
      // 255 means that no hero was chosen, so the one found is recorded; an earlier choice is left
      // alone.
      if (hero >= 0 && !campaignGameFlag && setup.chosenHero[i] == 255) setup.chosenHero[i] = static_cast<uint8_t>(hero);
    }
    if (hero < 0) continue;  // no free hero of the town's type
    // The hero leaves the free pool before being handed over, so the next player's pick cannot
    // find him.
    heroPool[hero] = static_cast<uint8_t>(owner);
    if (!town.GiveHeroHere(hero, i, true)) continue;
    town.visitingHero = static_cast<int8_t>(hero);
    town.TeachSpells(&heroes[hero]);
  }
}

// Returns false, with the reason in error and shown to the player, if the map cannot be loaded;
// otherwise the game is ready to play.
bool Game::StartNewGame(const std::string& mapName, std::array<int32_t, MAX_PLAYERS>* chosenHeroes,
                        std::string* error) {
  // What the start changes before the map is read, kept so that a map that cannot be read
  // leaves the game as it was.
  const uint32_t randomState = SharedRandomState();
  auto keptHeroes = heroes;
  auto keptPool = heroPool;
  GameSetup keptSetup = setup;
  auto keptChoices = playerHeroChoices;
  const uint8_t keptRanking = rankingSize, keptByte2 = savedByte2;

  startingNewGame = true;
  for (int id = 0; id < MAX_HEROES; ++id) {
    Hero& h = heroes[id];
    // Every hero starts with 40 to 90 experience. These draws are made for all heroes in id order,
    // whether or not the map uses them.
    h.experience = RandomInRange(0, 50) + 40;
    InitHeroArmy(id);
    h.movementLeft = h.maxMovement = h.GetMaxMovementPoints();
    h.levelUpSeed = static_cast<uint8_t>(RandomInRange(1, 255));
    h.lastWisdomOfferLevel = 0;
    h.lastSchoolOfferLevel = 0;
  }
  rankingSize = 8;
  savedByte2 = 0;
  playerHeroChoices.fill(-1);
  if (chosenHeroes) {
    playerHeroChoices = *chosenHeroes;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
      int h = (*chosenHeroes)[i];
      if (!players[i].IsHuman() || !scenarioHeader.players[i].hasMainTown || h < 0 || h >= MAX_HEROES) continue;
      // Chosen heroes are reserved before the map is read, so they are already marked as taken
      // during loading.
      heroPool[h] = static_cast<uint8_t>(i);
      if (setup.chosenHero[i] == 255) setup.chosenHero[i] = static_cast<uint8_t>(h);
    }
  }
  std::string why;
  if (LoadMapFile(mapName, &why) != 0) {
    // Puts back all that was changed above, including the generator state, so a failed attempt
    // does not shift later draws.
    heroes = std::move(keptHeroes);
    heroPool = keptPool;
    setup = keptSetup;
    playerHeroChoices = keptChoices;
    rankingSize = keptRanking;
    savedByte2 = keptByte2;
    SeedRandom(static_cast<int>(randomState));
    startingNewGame = false;
    if (error) *error = why;
    worldHooks.showMessage(why);
    return false;
  }
  currentMapName = mapName;
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    Player& p = players[i];
    p.colour = static_cast<uint8_t>(i);
    // The lists are emptied before towns and heroes are placed, because those steps append to
    // them.
    p.heroCount = 0;
    p.heroIds.fill(-1);
    p.selectedHero = 255;
    p.townCount = 0;
    p.townIds.fill(255);
    p.selectedTown = 255;
  }
  // The order of these calls is fixed by what they need: artifacts in play before random objects
  // are resolved, settled objects before the grail looks for free ground, and towns before any
  // hero is set into one.
  ResetArtifactAvailability();
  ResolveRandomObjects();
  InitMapObjects();
  LinkTwoLevelGates();
  PlaceGrail();
  InitTowns();
  Computer().AnalyseMap();
  PlaceMapHeroes();
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    int h = playerHeroChoices[i];
    ScenarioPlayer& sp = scenarioHeader.players[i];
    if (!chosenHeroes || !players[i].IsHuman() || !sp.hasMainTown || h < 0 || h >= MAX_HEROES) continue;
    int t = FindTownAt(mappoint::X(sp.mainTown), mappoint::Y(sp.mainTown), mappoint::Level(sp.mainTown));
    if (t < 0 || !towns[t].GiveHeroHere(h, i, true)) continue;
    towns[t].TeachSpells(&heroes[h]);
    // Clearing hasMainTown makes PlaceMainTownHeroes skip this player, who would otherwise get a
    // second hero.
    sp.hasMainTown = 0;
    playerHeroChoices[i] = -1;
    if (setup.chosenHero[i] == 255) setup.chosenHero[i] = static_cast<uint8_t>(h);
  }
  PlaceMainTownHeroes();
  // Only now is it known who has anything: a player with neither hero nor town is out from the
  // start and gets no tavern and no resources.
  for (int i = 0; i < MAX_PLAYERS; ++i) playerDefeated[i] = (players[i].heroCount == 0 && players[i].townCount == 0) ? 1 : 0;
  week = 1;
  // The shared offers are emptied first, so the release below does not act on ids left from
  // before.
  tavernHeroes = {-1, -1};
  for (Player& p : players) ReleaseTavernHeroes(p.tavernHeroIds);
  ReleaseTavernHeroes(tavernHeroes);
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (!playerDefeated[i]) RefillTavern(players[i].tavernHeroIds, setup.townType[i]);
  RefillTavern(tavernHeroes, -1);
  PrepareVictoryCondition(true);

  const int difficulty = std::min<int>(setup.difficulty, 4);
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    if (playerDefeated[i]) continue;
    Player& p = players[i];
    bool human = p.IsHuman();
    p.personality = human ? 3 : RandomInRange(0, 2);
    for (int r = 0; r < NUM_RESOURCES; ++r) p.resources[r] = (human ? HUMAN_START : COMPUTER_START)[difficulty][r];
    if (!campaignGameFlag) {
      int bonus = setup.startingBonus[i];
      if (bonus == 3) {
        // Bonus 3 means random. A player without a hero draws only from 1 and 2, as 0 is the
        // artifact. The result is stored so that setup shows what was given.
        bonus = p.heroCount > 0 ? RandomInRange(0, 2) : RandomInRange(1, 2);
        setup.startingBonus[i] = static_cast<uint8_t>(bonus);
      }
      // An artifact needs a hero to carry it; without one the player gets gold instead.
      if (bonus == 0 && p.heroCount == 0) bonus = 1;
      if (bonus == 0) {
        int a = PickRandomArtifact(2);
        if (a >= 0) heroes[p.heroIds[0]].GiveArtifact(Artifact{a, -1}, true);
      } else if (bonus == 1) {
        // Gives 500 to 1000 gold in steps of 100.
        p.resources[6] += RandomInRange(5, 10) * 100;
      } else if (bonus == 2) {
        static constexpr int RARE[8] = {-1, 4, 5, 1, -1, 3, -1, -1};  // crystal, gems, mercury, sulfur
        int type = setup.townType[i];
        int rare = type >= 0 && type < 8 ? RARE[type] : -1;
        if (rare >= 0) {
          p.resources[rare] += RandomInRange(3, 6);
        } else {
          // One draw serves both resources, so their amounts are equal.
          int n = RandomInRange(5, 10);
          p.resources[0] += n;
          p.resources[2] += n;
        }
      }
    }
    if (setup.handicap[i] == 1 || setup.handicap[i] == 2) {
      // Applied after the bonus, which is therefore reduced as well. Fractions are dropped: 15
      // becomes 12 at 0.85 and 10 at 0.7.
      double f = setup.handicap[i] == 1 ? 0.85 : 0.7;
      for (int32_t& v : p.resources) v = static_cast<int32_t>(v * f);
    }
  }
  MarkMonsterGuardedCells();
  int r = RandomInRange(1, 100);
  if (r <= 32) PickGeneralRumour();
  else if (r >= 66) PickWeeklyRumour();
  else PickMapRumour();
  static constexpr int MERCHANT_BITS[7] = {2, 2, 2, 4, 4, 4, 8};
  for (int i = 0; i < 7; ++i) townMerchantStock[i] = PickRandomArtifact(MERCHANT_BITS[i]);
  // Comes after the handicaps, so a campaign bonus is granted in full.
  if (campaignGameFlag) campaign::GrantStartingBonus(*this);
  startingNewGame = false;
  return true;
}
