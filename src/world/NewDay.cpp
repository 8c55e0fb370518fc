// New day, week and month, the start of a local human's turn and the map events.
//
// The order of the random draws is part of the rules: every machine of a network game runs
// the same days from the same generator state, so each step draws exactly where the rules
// say, in cell and record order.
#include "world/NewDay.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FormatString.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/TurnScreen.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/MapSpriteNames.h"
#include "world/tables/TavernRumours.h"

// Advances the shared game state day by day and presents what a local human meets when a turn
// opens. NewDay drives the clock: it calls NewWeek when a seventh day ends, then NewMonth when
// that week was the fourth, so a month theme is settled with the new week theme already known.
// Both themes are kept in these four globals, written while the date moves and read later by
// WeekAnnouncement. BeginLocalTurn is a separate entry: it checks the end conditions, applies the
// dated events, then shows messages. Growth, refills, map renewal and rumours all draw from one
// generator, so their order matters as much as their results.
int32_t weekThemeKind = 0;
int32_t weekThemeArgument = 0;
int32_t monthThemeKind = 0;
int32_t monthThemeArgument = 0;

namespace {

constexpr int MONSTER_CLASS = 54;
constexpr int RANDOM_MONSTER_CLASS = 71;
constexpr int HOLE_CLASS = 124;
constexpr int EVENT_CLASS = 26;
constexpr int MONSTER_COUNT_BITS = 0xFFF;
// The weekly growth cap, kept below the 4095 that the twelve count bits can hold, so a grown
// monster count cannot spill into the bits above it.
constexpr int MAX_MONSTER_COUNT = 4000;
// The base and upgraded creature of a week of kind 2. The growth of the base one serves as the
// bonus in NewWeek and is the number quoted in the announcement.
constexpr int FORCED_WEEK_CREATURE = 42;
constexpr int FORCED_WEEK_UPGRADE = 43;
// NewMonth indexes this with RandomInRange(0, 11), so the length and that range must change
// together.
constexpr int MONTH_CREATURES[12] = {0, 94, 16, 92, 90, 20, 62, 86, 14, 30, 24, 64};

// "Arraytxt.txt" line 123 is entry 0 of section 8.
const char* AnnouncementText(int line) { return ArrayText(8, line - 123); }
const char* MonthName(int i) { return ArrayText(4, i); }
const char* WeekName(int i) { return ArrayText(5, i); }
constexpr int ARRAY_TERRAIN_WORDS = 12;

// An id outside the table gives an empty name, so an announcement prints a gap and does not read
// beyond the traits.
std::string CreatureName(int id) {
  return id >= 0 && id < NUM_CREATURES ? creatureTraits[id].nameSingular : std::string();
}

std::string Capitalised(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented letters give where char is signed.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

bool EventDueOn(const TimedEvent& e, int dayNumber) {
  if (dayNumber == e.firstDay) return true;
  // With firstDay 3 and repeatInterval 7 the event falls on days 3, 10, 17 and so on; an interval
  // of 0 means once. The test for a later day matters, since day -4 would also leave remainder 0.
  return e.repeatInterval > 0 && dayNumber > e.firstDay && (dayNumber - e.firstDay) % e.repeatInterval == 0;
}

// Picks the k-th (from 1) unmarked entry, marking it; all entries become unmarked first when
// none is left.
template <typename IsTold, typename SetTold>
int PickUntold(int count, IsTold isTold, SetTold setTold) {
  int untold = 0;
  for (int i = 0; i < count; ++i) untold += isTold(i) ? 0 : 1;
  if (untold == 0) {
    for (int i = 0; i < count; ++i) setTold(i, false);
    untold = count;
  }
  // The draw is over the untold entries alone, so each is equally likely. With four entries and
  // entry 1 told, k runs from 1 to 3; k = 2 passes entry 0, skips entry 1 and picks entry 2.
  int k = RandomInRange(1, untold);
  for (int i = 0; i < count; ++i)
    if (!isTold(i) && --k == 0) {
      setTold(i, true);
      return i;
    }
  // Reached with an empty list; the callers turn -1 into an empty rumour.
  return -1;
}

}  // namespace

// The themes are globals and not members of Game, so replacing or resetting the Game object leaves
// them standing; this call is what clears them.
void Game::ResetThemes() { weekThemeKind = weekThemeArgument = monthThemeKind = monthThemeArgument = 0; }

// Runs the whole day change in a fixed order: date, week and month, daily counters, income, then
// spell points. Later steps read what earlier ones settled, such as the day number that decides
// the weekly resources.
void Game::NewDay() {
  ++day;
  if (!gameOver) {
    // Day 8 becomes day 1 of the next week. NewWeek raises the week itself, which is why the month
    // test comes after it: week 5 then becomes week 1 of the next month.
    if (day > 7) {
      day = 1;
      NewWeek();
    }
    if (week > 4) {
      week = 1;
      NewMonth();
    }
  }
  // Towns wait to build again: computer-only towns count down at the two easiest levels.
  for (Town& t : towns) {
    int team = t.townOwner >= 0 ? scenarioHeader.team[t.townOwner] : -1;
    // The whole team is tested, not just the owner, so a computer player allied with a human gets
    // no waiting days.
    bool counts = setup.difficulty <= 1 && !TeamHasHumanPlayer(team);
    // A counting town goes from 2 to 1 to 0 over two days, while any other town is free to build
    // again the next day.
    t.builtToday = counts && t.builtToday > 0 ? static_cast<uint8_t>(t.builtToday - 1) : 0;
  }
  // Adventure spells last one day.
  for (Hero& h : heroes) {
    h.heroFlags &= ~(0x1u | HERO_IN_TAVERN);
    h.teleportCasts = 0;
    // A level of -1 marks the spell as not in effect; 0 cannot serve because it is itself a level.
    h.spell4Level = h.flyLevel = h.waterWalkLevel = h.visionsLevel = -1;
  }
  // Owned areas are revealed only after the shrouds have been applied, and only when
  // ApplyTownShrouds reports true.
  if (ApplyTownShrouds()) RevealOwnedAreas();
  if (day == 1)
    for (Town& t : towns) {
      if (t.townType == 1 && t.TestBuildingBit(17, true)) {
        // The drawn kinds are resources 1, 3, 4 and 5; resources 0, 2 and 6 cannot come up. Kind
        // is drawn before amount, and only a qualifying town draws at all.
        static constexpr int KINDS[4] = {1, 3, 4, 5};
        t.weeklyResourceKind = KINDS[RandomInRange(0, 3)];
        t.weeklyResourceAmount = RandomInRange(1, 4);
      } else {
        t.weeklyResourceKind = -1;
        t.weeklyResourceAmount = 0;
      }
    }
  // Must come before the loop below, which adds the income figures as they stand.
  UpdatePlayerIncome();
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!playerDefeated[p])
      for (int k = 0; k < NUM_RESOURCES; ++k) players[p].resources[k] = AddSaturated(players[p].resources[k], players[p].income[k]);
  // Checked after the income is paid, so a resource goal reached by today's income counts today.
  if (victoryCondition.CheckResources(*this)) CheckGameOver(GAME_OVER_EVALUATE);
  // Spell points come back by the day, up to the maximum; they never fall here.
  for (Hero& h : heroes) {
    int most = h.GetSpellPointMaximum();
    // With 10 points, a regeneration of 3 and a maximum of 12 the hero ends at 12. A hero already
    // holding 20 gets 12 here, fails the next test and keeps the 20.
    int gained = std::min(h.spellPoints + h.GetMysticismRegeneration(), most);
    if (gained > h.spellPoints) h.spellPoints = static_cast<int16_t>(gained);
  }
  for (Town& t : towns) {
    // Both heroes of a town with building 0 are filled to their maximum at once. Taking the larger
    // value keeps any points above the maximum, and an empty place gives no hero and is passed
    // over.
    if (!t.TestBuildingBit(0, true)) continue;
    for (int id : {static_cast<int>(t.visitingHero), static_cast<int>(t.garrisonHero)})
      if (Hero* h = GetHero(id)) h->spellPoints = static_cast<int16_t>(std::max<int>(h->spellPoints, h->GetSpellPointMaximum()));
  }
  grailNoticeShown = 0;
}

// Rolls the week theme, grows the towns, refills taverns and dwellings, renews the map and picks a
// rumour. It is called with the old week number still in place.
void Game::NewWeek() {
  weekThemeKind = 0;
  // The week name is drawn even when a creature's week replaces it below, so this draw takes place
  // every week.
  weekThemeArgument = RandomInRange(0, 14);
  // The week still has its old value here, so 4 means a month is about to begin. No creature week
  // is rolled then and no draw is made, which leaves the first week's announcement to the month
  // theme.
  if (week != 4 && RandomInRange(1, 4) == 1) {
    weekThemeKind = 1;
    weekThemeArgument = RandomInRange(0, 111);
  }
  // One such town anywhere overrides whatever was rolled. Further ones add nothing, hence the
  // break, and no draw is spent on it.
  for (const Town& t : towns)
    if (t.townType == 3 && t.TestBuildingBit(26, true)) {
      weekThemeKind = 2;
      weekThemeArgument = FORCED_WEEK_CREATURE;
      break;
    }
  int weekCreature = weekThemeKind == 0 ? -1 : weekThemeArgument;
  int weekUpgrade = weekThemeKind == 2 ? FORCED_WEEK_UPGRADE : -1;
  // A rolled creature week adds 5, a forced week the growth of the forced creature. In an ordinary
  // week the 5 has no creature to apply to, since weekCreature is -1.
  int bonus = weekThemeKind == 2 ? creatureTraits[FORCED_WEEK_CREATURE].growth : 5;
  for (Town& t : towns) t.ApplyWeeklyGrowth(weekCreature, weekUpgrade, bonus);
  for (Town& t : towns) t.weeklyBonusReady = 1;
  // Raised only now because the theme roll above tests the old number.
  ++week;
  // All tavern offers are released before the first refill, so every refill chooses from the same
  // full pool and not from one still missing other players' unsold heroes.
  for (Player& p : players) ReleaseTavernHeroes(p.tavernHeroIds);
  ReleaseTavernHeroes(tavernHeroes);
  for (int p = 0; p < MAX_PLAYERS; ++p)
    if (!playerDefeated[p]) RefillTavern(players[p].tavernHeroIds, setup.townType[p]);
  RefillTavern(tavernHeroes, -1);
  for (Dwelling& d : dwellings) d.Refresh();
  RenewMapObjects();
  // The gardens and springs are full again for everyone.
  for (Player& p : players) {
    p.visitedMarks[PlayerObjectMaskIndex(55)] = 0;
    p.visitedMarks[PlayerObjectMaskIndex(48)] = 0;
  }
  for (Hero& h : heroes) h.heroFlags &= ~HERO_STABLES;
  // Out of 100 values, 1 to 32 give a general rumour, 33 to 65 one from the map and 66 to 100 the
  // weekly kind.
  int roll = RandomInRange(1, 100);
  if (roll <= 32)
    PickGeneralRumour();
  else if (roll >= 66)
    PickWeeklyRumour();
  else
    PickMapRumour();
  for (size_t i = 0; i < towns.size(); ++i) {
    const Town& t = towns[i];
    if (t.townOwner != -1) continue;
    bool fort = t.TestBuildingBit(7, true) || t.TestBuildingBit(8, true) || t.TestBuildingBit(9, true);
    // The range includes both ends and so has 101 values: the chance is 80 in 101 with any of the
    // three buildings and 40 in 101 without. Owned towns are skipped before the draw.
    if (RandomInRange(0, 100) < (fort ? 80 : 40)) GrowNeutralTownGarrison(static_cast<int>(i));
  }
  for (Town& t : towns)
    if (t.townOwner >= 0 && t.townOwner < MAX_PLAYERS && !playerDefeated[t.townOwner] && t.townType == 5 &&
        t.TestBuildingBit(22, true))
      t.PickOwnedDwellingCreature();
}

// Adds one week's growth of a single creature to a neutral town's garrison. The level is drawn so
// that stronger creatures become likelier as the game goes on.
void Game::GrowNeutralTownGarrison(int townIndex) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= towns.size()) return;
  Town& t = towns[townIndex];
  // Ranges from 1 in the first days to a ceiling of 9 from day 56 on; day 30 gives 5.
  int w = std::min(DayNumber() / 7, 8) + 1;
  // Three draws added together favour the middle of 0 to 3w, where a single draw would be flat.
  int s = RandomInRange(0, w) + RandomInRange(0, w) + RandomInRange(0, w);
  // Each weight is the width of a level's band in s. For s = 10 the loop takes off 2, 3 and 4,
  // leaving 1, and stops at level 3. The six weights sum to 21, so only an s above 21 reaches
  // level 6, which needs w of at least 8.
  static constexpr int WEIGHTS[6] = {2, 3, 4, 5, 4, 3};
  int level = 0;
  while (level < 6 && WEIGHTS[level] < s) s -= WEIGHTS[level++];
  Army& army = t.garrison;
  int base = GetTownSlotCreature(t.townType, level), upgraded = GetTownSlotCreature(t.townType, level + 7);
  // Slots 0 to 6 hold the base creatures and 7 to 13 their upgrades. Recruits join an upgraded
  // stack if there is one, which saves a slot.
  int creature = upgraded >= 0 && army.HasCreatureType(upgraded) ? upgraded : base;
  if (creature < 0 || creature >= NUM_CREATURES) return;
  int n = creatureTraits[creature].growth;
  if (!army.HasCreatureType(creature) && army.CountStacks() >= ARMY_SLOTS) {
    // A full garrison makes room only by dropping a weaker stack.
    int weakest = -1;
    // Stacks compare by count times value, in 64 bits so large stacks cannot overflow. Newcomers
    // worth 400 push out a stack worth 300, but not one worth exactly 400.
    int64_t weakestValue = int64_t{n} * creatureTraits[creature].aiValue;
    for (int i = 0; i < ARMY_SLOTS; ++i) {
      int type = army.types[i];
      if (type < 0 || type >= NUM_CREATURES) continue;
      int64_t value = int64_t{creatureTraits[type].aiValue} * army.counts[i];
      if (value < weakestValue) {
        weakestValue = value;
        weakest = i;
      }
    }
    // Nothing weaker was found, so the town stays as it is: its stock is not reduced and the
    // upgrade draw below is not made.
    if (weakest < 0) return;
    army.ClearSlot(weakest);
  }
  army.AddCreatures(creature, n, -1);
  // The recruits are taken from the base and the upgraded stock alike, each stopping at 0.
  for (int slot : {level, level + 7}) t.available[slot] = static_cast<int16_t>(std::max(t.available[slot] - n, 0));
  // A 5 percent chance, drawn only when base creatures were added and an upgrade exists. It
  // converts every base stack in the garrison, including those there before.
  if (creature == base && upgraded >= 0 && RandomInRange(1, 100) <= 5)
    for (int i = 0; i < ARMY_SLOTS; ++i)
      if (army.types[i] == base) army.types[i] = upgraded;
}

// Walks levels, rows and columns in a fixed order, which fixes the order of the draws in
// RenewMapObject.
void Game::RenewMapObjects() {
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        MapCell& cell = map.Cell(x, y, level);
        // A hero standing on the cell holds the cell's own object meanwhile.
        int heroId = cell.objectClass == 34 ? cell.data : -1;
        Hero* hero = GetHero(heroId);
        // Lifting the hero off puts the cell's own object back under the same reference, so the
        // renewal sees it. The hero is put back straight after, or the cell would lose him.
        if (hero) RemoveFromMap(hero->placement);
        // Only entrance cells are renewed, so a large object is not rolled again for each cell it
        // covers.
        if (cell.flags & CELL_ENTRANCE) RenewMapObject(cell);
        if (hero) PlaceOnMap(hero->placement, 34, heroId);
      }
}

// Works on an unsigned copy of the packed data so shifts and masks are well defined. A class not
// listed returns early, leaving the cell untouched and drawing nothing.
void Game::RenewMapObject(MapCell& cell) {
  uint32_t d = static_cast<uint32_t>(cell.data);
  switch (cell.objectClass) {
    case 30: {
      int v = RandomInRange(0, 3);
      // Bits 13 to 16 take 1, 2 or 3 as drawn, while a 0 is stored as 15.
      d = (d & ~(0xFu << 13)) | (static_cast<uint32_t>(v == 0 ? 15 : v) << 13);
      break;
    }
    case 48: d |= 1u << 6; break;
    case MONSTER_CLASS:
      // Bit 18 marks a monster that does not grow. Others gain a fifth, rounded down: 12 become
      // 14, and groups under 5 stay as they are.
      if (!(d & (1u << 18))) {
        int n = static_cast<int>(d & 0xFFF);
        d = (d & ~0xFFFu) | static_cast<uint32_t>(std::min(n + n / 5, MAX_MONSTER_COUNT));
      }
      break;
    case 55: d = (d & ~(0xFu << 6)) | (static_cast<uint32_t>(RandomInRange(0, 1) == 1 ? 6 : 5) << 6) | (1u << 10); break;
    case 78: {
      int creature = RandomInRange(0, NUM_MAP_CREATURES - 1);
      cell.subtype = static_cast<int16_t>(creature);
      // The whole word is replaced, not masked, so nothing of the previous creature's data
      // remains.
      d = static_cast<uint32_t>(creatureTraits[creature].growth);
      break;
    }
    // Clearing bits 0, 2, 3 and 4 and setting bit 1 leaves the low five bits at exactly 2.
    case 109: d = (d & ~0x1Du) | 0x2u; break;
    case 112: {
      // The two draws stand in separate statements because C++ does not fix the order of calls
      // inside one expression, and here the high field must be drawn first.
      uint32_t high = static_cast<uint32_t>(RandomInRange(3, 6));
      uint32_t low = static_cast<uint32_t>(RandomInRange(1, 5));
      d = (d & ~(0xFu << 13) & ~0xFu) | (high << 13) | low;
      break;
    }
    default: return;
  }
  cell.data = static_cast<int32_t>(d);
}

void Game::NewMonth() {
  ++month;
  // Drawn even if a forced week makes it unused. Otherwise 5 values in 10 give an ordinary month,
  // 4 a creature's month and 1 a plague.
  int a = RandomInRange(1, 10);
  // A forced week also names the month's creature, so monsters of it appear on the map, but the
  // doubling of town stock below is left out.
  bool forcedWeek = weekThemeKind == 2;
  if (forcedWeek) {
    monthThemeKind = 1;
    monthThemeArgument = FORCED_WEEK_CREATURE;
  } else if (a <= 5) {
    monthThemeKind = 0;
    monthThemeArgument = RandomInRange(0, 9);
  } else if (a <= 9) {
    monthThemeKind = 1;
    monthThemeArgument = MONTH_CREATURES[RandomInRange(0, 11)];
  } else {
    monthThemeKind = 2;
  }
  for (Town& t : towns)
    for (int j = 0; j < TOWN_CREATURE_SLOTS; ++j) {
      if (!t.TestBuildingBit(30 + j, false)) continue;
      int16_t& available = t.available[j];
      if (monthThemeKind == 1 && !forcedWeek && GetTownSlotCreature(t.townType, j) == monthThemeArgument)
        available = static_cast<int16_t>(std::min(2 * available, 32767));
      // NewWeek has already added this week's growth, so it is taken off before halving: 30
      // available with a growth of 10 leaves 10. The floor of 0 covers stock smaller than the
      // growth.
      if (monthThemeKind == 2) available = static_cast<int16_t>(std::max(available - t.GetWeeklyGrowth(j), 0) / 2);
    }
  if (monthThemeKind == 1) SpawnMonthlyMonsters(monthThemeArgument);
  static constexpr int MERCHANT_CLASSES[7] = {2, 2, 2, 4, 4, 4, 8};
  for (int i = 0; i < 7; ++i) townMerchantStock[i] = PickRandomArtifact(MERCHANT_CLASSES[i]);
  Screen().RedrawMapView();
}

void Game::SpawnMonthlyMonsters(int creature) {
  if (creature < 0 || creature >= NUM_CREATURE_MAP_SPRITES) return;
  const CreatureTraits& traits = creatureTraits[creature];
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        const MapCell& cell = map.Cell(x, y, level);
        if (!(cell.flags & CELL_PASSABLE) || (cell.flags & CELL_ENTRANCE) || cell.terrain == 8 || cell.terrain == 9 ||
            cell.objectClass == EVENT_CLASS)
          continue;
        // One suitable cell in 200 gets a monster. Unsuitable cells are skipped before the draw,
        // so the tests above also decide how many numbers are consumed.
        if (RandomInRange(1, 200) != 1) continue;
        if (SpawnMapObject(x, y, level, RANDOM_MONSTER_CLASS, creature, 0) < 0) continue;
        // Twice the usual group: limits of 20 and 30 give 40 to 60, capped at what twelve bits
        // hold.
        int count = std::min(2 * RandomInRange(traits.monsterCountMin, traits.monsterCountMax), MONSTER_COUNT_BITS);
        // The count fills bits 0 to 11 and the second draw, 1 to 10, sits above it. A count of 50
        // with a draw of 3 gives 50 + 3 * 4096 = 12338.
        uint32_t d = static_cast<uint32_t>(std::max(count, 0)) | (static_cast<uint32_t>(RandomInRange(1, 10)) << 12);
        MapCell& spawned = map.Cell(x, y, level);
        spawned.data = static_cast<int32_t>(d);
        // The object record carries its own copy of the data, so it must be updated together with
        // the cell.
        if (spawned.objectIndex >= 0) map.objects[spawned.objectIndex].data = spawned.data;
      }
  // Done once at the end, when all the new monsters stand.
  MarkMonsterGuardedCells();
}

// Returns the index of the new object, or -1 if the cell, class or subtype does not fit or a limit
// is reached.
int Game::SpawnMapObject(int x, int y, int level, int objectClass, int subtype, int32_t data) {
  if (!map.IsOnMap(x, y, level) || map.objects.size() >= MAX_MAP_OBJECTS) return -1;
  ObjectTemplate t;
  if (objectClass == MONSTER_CLASS || objectClass == RANDOM_MONSTER_CLASS) {
    if (subtype < 0 || subtype >= NUM_CREATURE_MAP_SPRITES) return -1;
    t.spriteName = creatureMapSprites[subtype];
  } else if (objectClass == HOLE_CLASS) {
    int terrain = map.Cell(x, y, level).terrain;
    if (terrain > 7) return -1;
    t.spriteName = holeMapSprites[terrain];
  } else {
    return -1;
  }
  // The new object copies the footprint of the first template of its class. A map without one
  // still gets the object: a monster on one blocking cell that acts, a hole on one open cell.
  auto first = std::find_if(map.templates.begin(), map.templates.end(),
                            [&](const ObjectTemplate& o) { return o.objectClass == objectClass; });
  if (first != map.templates.end()) {
    // The name is moved aside first, because copying the whole template would overwrite it.
    std::string sprite = std::move(t.spriteName);
    t = *first;
    t.spriteName = std::move(sprite);
  } else {
    const uint64_t cell = uint64_t{1} << ObjectTemplate::MaskBit(0, 0);
    t.width = t.height = 1;
    t.masks = {cell, objectClass == HOLE_CLASS ? cell : 0, cell, objectClass == HOLE_CLASS ? 0 : cell};
  }
  // A random monster is stored as an ordinary one, since its creature is already chosen; the
  // random class served only to find a template.
  t.objectClass = objectClass == HOLE_CLASS ? HOLE_CLASS : MONSTER_CLASS;
  t.subclass = subtype;
  int index = map.AddSharedTemplate(t);
  if (index < 0) return -1;
  MapObject o;
  o.data = data;
  o.x = static_cast<uint8_t>(x);
  o.y = static_cast<uint8_t>(y);
  o.level = static_cast<uint8_t>(level);
  o.templateIndex = static_cast<uint16_t>(index);
  o.randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  // PlaceObject takes an index, so the object must be in the list beforehand. If placing fails it
  // is removed from the map first and then popped, while its index is still valid.
  map.objects.push_back(o);
  int objectIndex = static_cast<int>(map.objects.size() - 1);
  if (!map.PlaceObject(*this, objectIndex, true)) {
    RemoveMapObject(objectIndex);
    map.objects.pop_back();
    return -1;
  }
  return objectIndex;
}

// The end conditions are settled before any event is applied, so resources from today's events do
// not count in this check.
void Game::BeginLocalTurn() {
  if (!IsLocalHumanPlayer(currentPlayerIndex)) return;
  lossCondition.CheckTimeExpired(*this);
  victoryCondition.CheckResources(*this);
  CheckGameOver(GAME_OVER_EVALUATE);
  RunTimedEvents();
  RunTownEvents();
  Screen().ShowLocalTurn();
  Player& p = players[currentPlayerIndex];
  if (p.townlessDaysLeft >= 0) {
    std::string name = p.GetDisplayName();
    ScreenMessage m;
    m.text = p.townlessDaysLeft == 1 ? FormatText(AnnouncementText(124), name.c_str())
                                     : FormatText(AnnouncementText(123), name.c_str(), p.townlessDaysLeft);
    m.components.push_back({COMPONENT_PLAYER_FLAG, 0, currentPlayerIndex});
    Screen().ShowMessage(m);
  }
  Screen().SelectNextHeroOrTown();
  // The announcement belongs to day 1 of a week. The very first day is left out because no theme
  // has been rolled by then.
  if (day != 1 || (month == 1 && week == 1)) return;
  Screen().PlayWeekSound(week == 1);
  ScreenMessage m;
  m.text = WeekAnnouncement();
  Screen().ShowMessage(m);
}

std::string Game::WeekAnnouncement() const {
  // The month theme is announced in a first week unless the week was forced; a rolled creature
  // week cannot occur there.
  if (week == 1 && weekThemeKind == 0) {
    switch (monthThemeKind) {
      case 0: return FormatText(AnnouncementText(125), MonthName(monthThemeArgument));
      case 1: {
        std::string name = CreatureName(monthThemeArgument);
        return FormatText(AnnouncementText(126), name.c_str(), Capitalised(name).c_str());
      }
      default: return AnnouncementText(127);
    }
  }
  switch (weekThemeKind) {
    case 0: return FormatText(AnnouncementText(128), WeekName(weekThemeArgument));
    case 1: {
      std::string name = CreatureName(weekThemeArgument);
      return FormatText(AnnouncementText(129), name.c_str(), name.c_str());
    }
    default: {
      std::string base = CreatureName(FORCED_WEEK_CREATURE), upgraded = CreatureName(FORCED_WEEK_UPGRADE);
      int growth = creatureTraits[FORCED_WEEK_CREATURE].growth;
      return FormatText(AnnouncementText(130), base.c_str(), base.c_str(), growth, upgraded.c_str(), growth);
    }
  }
}

void Game::RunTimedEvents() {
  if (currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return;
  int today = DayNumber();
  for (const TimedEvent& e : map.timedEvents)
    if ((IsHumanPlayer(currentPlayerIndex) || e.appliesToComputer) && (e.playerMask & currentPlayerBit) &&
        EventDueOn(e, today))
      ApplyTimedEvent(e);
}

void Game::RunTownEvents() {
  if (currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return;
  int today = DayNumber();
  for (const TownEvent& e : map.townEvents) {
    if (e.townIndex >= towns.size()) continue;
    if (!((IsHumanPlayer(currentPlayerIndex) || e.event.appliesToComputer) && (e.event.playerMask & currentPlayerBit) &&
          EventDueOn(e.event, today)))
      continue;
    // Message and resources go only to the owner of the town.
    if (towns[e.townIndex].townOwner == currentPlayerIndex) ApplyTimedEvent(e.event);
    towns[e.townIndex].ApplyEvent(e);
  }
}

void Game::ApplyTimedEvent(const TimedEvent& e) {
  if (currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS) return;
  Player& p = players[currentPlayerIndex];
  ScreenMessage m;
  m.text = e.message;
  for (int k = 0; k < NUM_RESOURCES; ++k) {
    int change = e.resources[k];
    // A loss is limited to what the player has: with 500 in stock, a loss of 800 becomes 500 and
    // is also shown as 500.
    if (change < 0) change = std::max(change, -p.resources[k]);
    p.resources[k] = std::max(AddSaturated(p.resources[k], change), 0);
    // Losses are passed to the message with 100000 taken off, so 500 lost becomes -100500;
    // unchanged resources are not listed.
    if (change != 0) m.components.push_back({COMPONENT_RESOURCE, k, change < 0 ? change - 100000 : change});
  }
  if (p.IsLocalHuman()) Screen().ShowMessage(m);
  Screen().ResourcesChanged();
}

void Game::PickGeneralRumour() {
  int i = PickUntold(
      NUM_TAVERN_RUMOURS, [&](int k) { return rumourUsed[k] != 0; }, [&](int k, bool told) { rumourUsed[k] = told; });
  SetCurrentRumour(i >= 0 ? tavernRumours[i] : std::string());
}

void Game::PickMapRumour() {
  if (rumours.empty()) {
    PickGeneralRumour();
    return;
  }
  int i = PickUntold(
      static_cast<int>(rumours.size()), [&](int k) { return rumours[k].told != 0; },
      [&](int k, bool told) { rumours[k].told = told; });
  SetCurrentRumour(i >= 0 ? rumours[i].text : std::string());
}

void Game::PickWeeklyRumour() {
  // The ranking rumours need the thieves' guild ranking; until it exists the week falls back
  // to the grail and the general rumours.
  RandomInRange(1, 100);
  if (!grailPresent) {
    PickGeneralRumour();
    return;
  }
  // The grail's ground, named as a rumour says it ("under grass"): the array texts' terrain words.
  const char* terrain = "";
  if (map.IsOnMap(grailX, grailY, grailLevel)) terrain = ArrayText(ARRAY_TERRAIN_WORDS, map.Cell(grailX, grailY, grailLevel).terrain);
  if (RandomInRange(1, 100) > 50) {
    SetCurrentRumour(FormatText(GeneralText(213), terrain));
    return;
  }
  // The direction of the grail from the map's centre, over a 3 x 3 grid of the map.
  int column = grailX * 3 / std::max(map.size, 1), row = grailY * 3 / std::max(map.size, 1);
  static constexpr int DIRECTION[3][3] = {{0, 1, 2}, {7, 8, 3}, {6, 5, 4}};
  const char* direction = ArrayText(11, DIRECTION[std::clamp(row, 0, 2)][std::clamp(column, 0, 2)]);
  SetCurrentRumour(FormatText(GeneralText(grailLevel == 0 ? 264 : 265), direction));
}

void Game::SetCurrentRumour(const std::string& text) {
  // Zeroing first supplies the terminator, as copy adds none; longer text is cut to leave room for
  // it.
  currentRumour.fill(0);
  text.copy(currentRumour.data(), currentRumour.size() - 1);
}
